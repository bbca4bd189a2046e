#include <core/zelendpoints.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

#ifndef ZEL_ENDPOINT_UPDATE_HOST
#define ZEL_ENDPOINT_UPDATE_HOST "update.zelcnc.invalid"
#endif
#ifndef ZEL_ENDPOINT_DOWNLOAD_HOST
#define ZEL_ENDPOINT_DOWNLOAD_HOST "download.zelcnc.invalid"
#endif
#ifndef ZEL_ENDPOINT_RELEASE_HOST
#define ZEL_ENDPOINT_RELEASE_HOST "release.zelcnc.invalid"
#endif
#ifndef ZEL_ENDPOINT_SUPPORT_FTP_HOST
#define ZEL_ENDPOINT_SUPPORT_FTP_HOST "ftp.zelcnc.invalid"
#endif
#ifndef ZEL_ENDPOINT_SUPPORT_FTP_PORT
#define ZEL_ENDPOINT_SUPPORT_FTP_PORT 21
#endif
#ifndef ZEL_ENDPOINT_SUPPORT_HOST
#define ZEL_ENDPOINT_SUPPORT_HOST "support.zelcnc.invalid"
#endif
#ifndef ZEL_ENDPOINT_SUPPORT_HOST_KEY_FILE
#define ZEL_ENDPOINT_SUPPORT_HOST_KEY_FILE ""
#endif
#ifndef ZEL_ENDPOINT_SUPPORT_LOGIN
#define ZEL_ENDPOINT_SUPPORT_LOGIN "support"
#endif
#ifndef ZEL_ENDPOINT_TUNNEL_IDENTITY_FILE
#define ZEL_ENDPOINT_TUNNEL_IDENTITY_FILE ""
#endif
#ifndef ZEL_ENDPOINT_QX15_ADDRESS
#define ZEL_ENDPOINT_QX15_ADDRESS "192.168.0.15"
#endif
#ifndef ZEL_ENDPOINT_ECAT_MASTER_ADDRESS
#define ZEL_ENDPOINT_ECAT_MASTER_ADDRESS "192.168.0.10"
#endif
#ifndef ZEL_ENDPOINT_KNOWN_HOSTS_FILE
#define ZEL_ENDPOINT_KNOWN_HOSTS_FILE ""
#endif
#ifndef ZEL_ENDPOINT_SERVICE_PASSWORD
#define ZEL_ENDPOINT_SERVICE_PASSWORD "plinthax"
#endif
#ifndef ZEL_ENDPOINT_OEM_CUTCHARTS_FOLDER
#define ZEL_ENDPOINT_OEM_CUTCHARTS_FOLDER "/home/vst/vestrumCNC/Cutcharts"
#endif
#ifndef ZEL_ENDPOINT_REMOTE_STEP_TIMEOUT_MS
#define ZEL_ENDPOINT_REMOTE_STEP_TIMEOUT_MS 60000
#endif

namespace
{
// A file of the program's configuration folder, for the file settings left empty.
QString endpointsConfigFile(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
        + name;
}

QString orConfigFile(const char *value, const char *name)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? endpointsConfigFile(QLatin1String(name)) : text;
}
} // namespace

ZelEndpoints::ZelEndpoints()
    : updateHost(QStringLiteral(ZEL_ENDPOINT_UPDATE_HOST)),
      downloadHost(QStringLiteral(ZEL_ENDPOINT_DOWNLOAD_HOST)),
      releaseHost(QStringLiteral(ZEL_ENDPOINT_RELEASE_HOST)),
      supportFtpHost(QStringLiteral(ZEL_ENDPOINT_SUPPORT_FTP_HOST)),
      supportFtpPort(ZEL_ENDPOINT_SUPPORT_FTP_PORT),
      supportHost(QStringLiteral(ZEL_ENDPOINT_SUPPORT_HOST)),
      supportHostKeyFile(orConfigFile(ZEL_ENDPOINT_SUPPORT_HOST_KEY_FILE, "support_host_key")),
      supportLogin(QStringLiteral(ZEL_ENDPOINT_SUPPORT_LOGIN)),
      tunnelIdentityFile(orConfigFile(ZEL_ENDPOINT_TUNNEL_IDENTITY_FILE, "tunnel_id")),
      qx15Address(QStringLiteral(ZEL_ENDPOINT_QX15_ADDRESS)),
      ecatMasterAddress(QStringLiteral(ZEL_ENDPOINT_ECAT_MASTER_ADDRESS)),
      knownHostsFile(orConfigFile(ZEL_ENDPOINT_KNOWN_HOSTS_FILE, "known_hosts")),
      servicePassword(QStringLiteral(ZEL_ENDPOINT_SERVICE_PASSWORD)),
      remoteStepTimeoutMs(ZEL_ENDPOINT_REMOTE_STEP_TIMEOUT_MS),
      oemCutchartsFolder(QStringLiteral(ZEL_ENDPOINT_OEM_CUTCHARTS_FOLDER))
{
}

ZelEndpoints &ZelEndpoints::instance()
{
    static ZelEndpoints endpoints;
    return endpoints;
}

QString ZelEndpoints::settingsFilePath()
{
    return endpointsConfigFile(QStringLiteral("endpoints.ini"));
}

bool ZelEndpoints::readSettingsFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    QSettings file(path, QSettings::IniFormat);
    if (!info.isFile() || file.status() != QSettings::NoError) {
        qDebug().noquote() << "Endpoints: cannot read" << path;
        return false;
    }
    const struct {
        const char *key;
        QString *field;
    } texts[] = {
        {"updateHost", &updateHost},
        {"downloadHost", &downloadHost},
        {"releaseHost", &releaseHost},
        {"supportFtpHost", &supportFtpHost},
        {"supportHost", &supportHost},
        {"supportHostKeyFile", &supportHostKeyFile},
        {"supportLogin", &supportLogin},
        {"tunnelIdentityFile", &tunnelIdentityFile},
        {"qx15Address", &qx15Address},
        {"ecatMasterAddress", &ecatMasterAddress},
        {"knownHostsFile", &knownHostsFile},
        {"servicePassword", &servicePassword},
        {"caFile", &caFile},
        {"oemCutchartsFolder", &oemCutchartsFolder},
    };
    for (const auto &text : texts) {
        const QString key = QLatin1String(text.key);
        if (file.contains(key))
            *text.field = file.value(key).toString();
    }
    const struct {
        const char *key;
        int *field;
        int largest;
    } numbers[] = {
        {"supportFtpPort", &supportFtpPort, 65535},
        {"remoteStepTimeoutMs", &remoteStepTimeoutMs, 24 * 3600 * 1000},
    };
    for (const auto &number : numbers) {
        const QString key = QLatin1String(number.key);
        if (!file.contains(key))
            continue;
        bool ok = false;
        const int value = file.value(key).toString().trimmed().toInt(&ok);
        if (ok && value > 0 && value <= number.largest)
            *number.field = value;
        else
            qDebug().noquote() << "Endpoints:" << key << "refused:" << file.value(key).toString();
    }
    if (!caFile.isEmpty())
        trustCaFile(caFile);
    return true;
}

bool ZelEndpoints::trustCaFile(const QString &path)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty()) {
        qDebug().noquote() << "Endpoints: no CA certificate in" << path;
        return false;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(configuration.caCertificates() + certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

QUrl ZelEndpoints::downloadUrl(const QString &host, const QString &path, QString *refusal)
{
    const QString address = host.trimmed();
    QString base = address.contains(QLatin1String("://")) ? address
                                                          : QStringLiteral("https://") + address;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + path, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty()
        && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        if (refusal)
            refusal->clear();
        return url;
    }
    if (refusal) {
        // A malformed address is shown as leniently read, still without its password.
        const QUrl lenient(base + path, QUrl::TolerantMode);
        const QString shown = (url.isValid() ? url : lenient).toString(QUrl::RemovePassword);
        *refusal = QCoreApplication::translate("ZelEndpoints",
                                               "Download refused: %1 is not an https address.")
                       .arg(shown);
    }
    return QUrl();
}
