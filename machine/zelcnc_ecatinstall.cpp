#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/runcommand.h>
#include <core/zelendpoints.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{
const QString CatAccount = QStringLiteral("zelcnc");
const QString CatRemoteFolder = QStringLiteral("/home/zelcnc/");
const QString CatProgramName = QStringLiteral("zelCAT");
const QString CatDownloadPath = QStringLiteral("/downloads/firmware/zelCAT");
// ssh gives up on a computer that does not answer after this many seconds; the step's own
// time limit bounds the rest.
const QString CatConnectTimeout = QStringLiteral("ConnectTimeout=10");

// A plain dotted IPv4 address, each of the four numbers 0 to 255.
bool catDottedIPv4(const QString &address)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch match = form.match(address);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

bool catLettersAndDigits(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9]+$"));
    return form.match(text).hasMatch();
}

// A path that passes through the lftp script and ssh's options unchanged.
bool catPlainPath(const QString &path)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    return form.match(path).hasMatch();
}

// The ssh options of every remote step: host keys checked against our own file only.
QStringList catSshOptions(const QString &knownHosts)
{
    return {QStringLiteral("-o"), QStringLiteral("StrictHostKeyChecking=yes"),
            QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=") + knownHosts,
            QStringLiteral("-o"), CatConnectTimeout};
}
} // namespace

void ZelCNC::updateCATFirmware()
{
    if (m_catDownload)
        return;
    const ZelEndpoints &endpoints = ZelEndpoints::instance();
    QString refusal;
    const QUrl url = ZelEndpoints::downloadUrl(endpoints.updateHost, CatDownloadPath, &refusal);
    if (url.isEmpty()) {
        qDebug().noquote() << refusal;
        kmessage(refusal, 1);
        return;
    }
    m_catDownload = std::make_unique<KDownload>();
    qDebug() << "ZelCNC::updateCATFirmware();";
    qDebug().noquote() << "Download:" << url.toString(QUrl::RemovePassword);
    connect(m_catDownload.get(), &KDownload::finished, this, &ZelCNC::catFirmwareReady);
    m_catDownload->append(url);
}

void ZelCNC::catFirmwareReady()
{
    if (!m_catDownload)
        return;
    // The download emitted the signal that runs this slot: it is deleted once that returns.
    KDownload *download = m_catDownload.release();
    download->deleteLater();
    qDebug() << "ZelCNC::catFirmwareReady();" << download->data.size();

    if (download->failed() || download->httpStatus() != 200
        || download->url.scheme() != QLatin1String("https")) {
        qDebug().noquote() << "EtherCAT master program not installed: the download failed"
                           << download->errorString();
        return;
    }
    if (download->data.isEmpty()) {
        qDebug() << "EtherCAT master program not installed: the download is empty";
        return;
    }
    if (!catRemoteStepsAllowed())
        return;
    const QString localFile = CatProgramName + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(download->data) != download->data.size()
        || !file.commit()) {
        qDebug().noquote() << "EtherCAT master program not installed: cannot write"
                           << QDir::current().absoluteFilePath(localFile) << file.errorString();
        return;
    }
    runCatRemoteSteps(localFile);
}

bool ZelCNC::catRemoteStepsAllowed() const
{
    const ZelEndpoints &endpoints = ZelEndpoints::instance();
    const QString host = controllerAddress;
    const QString password = endpoints.servicePassword;
    // No value may change what a command line does.
    if (!catDottedIPv4(host)) {
        qDebug().noquote() << "EtherCAT master program not installed: the controller address"
                           << host << "is not a dotted IPv4 address";
        return false;
    }
    if (!catDottedIPv4(endpoints.ecatMasterAddress)) {
        qDebug().noquote() << "EtherCAT master program not installed: its address"
                           << endpoints.ecatMasterAddress << "is not a dotted IPv4 address";
        return false;
    }
    if (!catLettersAndDigits(password)) {
        qDebug() << "EtherCAT master program not installed: the service password must be"
                    " letters and digits only";
        return false;
    }
    if (!catPlainPath(endpoints.knownHostsFile)) {
        qDebug().noquote() << "EtherCAT master program not installed: the known-hosts file"
                           << endpoints.knownHostsFile << "has characters a command cannot take";
        return false;
    }

    return true;
}

void ZelCNC::runCatRemoteSteps(const QString &localFile)
{
    const ZelEndpoints &endpoints = ZelEndpoints::instance();
    const QString host = controllerAddress;
    const QString password = endpoints.servicePassword;
    const QString login = CatAccount + QLatin1Char('@') + host;
    const QString remoteProgram = CatRemoteFolder + CatProgramName;
    const int limit = endpoints.remoteStepTimeoutMs;
    // The password reaches sshpass and lftp through their environment and sudo through its
    // standard input: never a command line that others can list.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SSHPASS"), password);
    environment.insert(QStringLiteral("LFTP_PASSWORD"), password);
    const QByteArray sudoInput = password.toUtf8() + '\n';
    const QStringList ssh =
        QStringList{QStringLiteral("-e"), QStringLiteral("ssh")} + catSshOptions(endpoints.knownHostsFile);

    qDebug() << "EtherCAT master program: stopping it on" << host;
    runCommand(QStringLiteral("sshpass"),
               ssh + QStringList{login, QStringLiteral("sudo -S -p '' pkill -x ") + CatProgramName},
               environment, sudoInput, limit);

    qDebug() << "EtherCAT master program: storing" << localFile << "on" << host;
    const QString connectProgram = QStringLiteral("ssh -a -x ")
        + catSshOptions(endpoints.knownHostsFile).join(QLatin1Char(' '));
    const QString script = QStringLiteral("set sftp:connect-program \"%1\"; cd %2; put %3 -o %4; quit")
                               .arg(connectProgram, CatRemoteFolder, localFile, CatProgramName);
    runCommand(QStringLiteral("lftp"),
               {QStringLiteral("--env-password"), QStringLiteral("-u"), CatAccount,
                QStringLiteral("-e"), script, QStringLiteral("sftp://") + host},
               environment, QByteArray(), limit);

    // The program leaves the session at once: sudo starts it in the background, immune to
    // hang-ups, its input and output on the null device, so the step ends as the shell does.
    qDebug() << "EtherCAT master program: starting it on" << host;
    const QString start =
        QStringLiteral("chmod 0755 %1 && sudo -S -p '' -b sh -c 'exec nohup %1 -L %2 </dev/null "
                       ">/dev/null 2>&1'")
            .arg(remoteProgram, endpoints.ecatMasterAddress);
    runCommand(QStringLiteral("sshpass"), ssh + QStringList{login, start}, environment, sudoInput,
               limit);
}
