#include <machine/softwareupdate.h>

#include <core/kdownload.h>
#include <core/kmessage.h>
#include <core/zelendpoints.h>
#include <machine/zelglobals.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace
{
const QString UpdateFolder = QStringLiteral("/downloads/update/");
const QString UpdateBuildKind = QStringLiteral("win64_3d/");
const QString UpdateNotLoadable = QStringLiteral("The new version cannot be loaded. Process Aborted!");
constexpr int UpdateDefaultTestLimitMs = 30000;

QString updateProgramOverride;
int updateTestLimitMs = UpdateDefaultTestLimitMs;
SoftwareUpdate::Rename updateRenameHook;

// Everything before the first zero byte, as 8-bit text.
QString updateLatin1UpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

QString updateSupportText(const char *text)
{
    return QCoreApplication::translate("KTabSupport", text);
}
} // namespace

QUrl getLastbuildFileName(QString *refusal)
{
    return ZelEndpoints::downloadUrl(ZelEndpoints::instance().updateHost,
                                     UpdateFolder + UpdateBuildKind + QStringLiteral("lastbuild"),
                                     refusal);
}

QUrl getSoftwareFileName(QString *refusal)
{
    return ZelEndpoints::downloadUrl(ZelEndpoints::instance().updateHost,
                                     UpdateFolder + UpdateBuildKind + QStringLiteral("zelCNC"),
                                     refusal);
}

SoftwareUpdate::SoftwareUpdate(Mode mode, LogView logView, QObject *parent)
    : QObject(parent), m_mode(mode), m_logView(std::move(logView))
{
    m_testLimit.setSingleShot(true);
    connect(&m_testLimit, &QTimer::timeout, this, [this] {
        m_testTimedOut = true;
        if (m_testRun)
            m_testRun->kill();
    });
}

SoftwareUpdate::~SoftwareUpdate()
{
    if (m_testRun) {
        m_testRun->disconnect(this);
        m_testRun->kill();
        m_testRun->waitForFinished();
    }
}

QString SoftwareUpdate::readLastbuild(const QByteArray &bytes)
{
    const QStringList fields = updateLatin1UpToZero(bytes).split(QLatin1Char(' '));
    qDebug().noquote() << "l.at(4)=" << fields.value(4);
    if (fields.size() < 7)
        return QString();
    bool number = false;
    const int size = fields.at(4).toInt(&number, 10);
    SoftwareFileSize = number ? size : 0;
    QString version = fields.at(5) + QStringLiteral("  ") + fields.at(6);
    const int dot = version.indexOf(QLatin1Char('.'));
    if (dot > 0)
        version.truncate(dot);
    return version;
}

QString SoftwareUpdate::outputText(const QByteArray &output)
{
    return updateLatin1UpToZero(output).simplified();
}

bool SoftwareUpdate::outputPasses(const QString &text)
{
    return !text.contains(QLatin1String("error")) && !text.contains(QLatin1String("shared"))
        && !text.contains(QLatin1String("cannot"));
}

QByteArray SoftwareUpdate::downloadedFile(const KDownload *download)
{
    if (!download || download->failed() || download->httpStatus() != 200
        || download->url.scheme() != QLatin1String("https"))
        return QByteArray();
    return download->data;
}

QString SoftwareUpdate::programFile()
{
    return updateProgramOverride.isEmpty() ? QCoreApplication::applicationFilePath()
                                           : updateProgramOverride;
}

void SoftwareUpdate::setProgramFile(const QString &path)
{
    updateProgramOverride = path;
}

int SoftwareUpdate::testTimeLimitMs()
{
    return updateTestLimitMs;
}

void SoftwareUpdate::setTestTimeLimitMs(int ms)
{
    updateTestLimitMs = ms > 0 ? ms : UpdateDefaultTestLimitMs;
}

void SoftwareUpdate::setRenameHook(Rename rename)
{
    updateRenameHook = std::move(rename);
}

bool SoftwareUpdate::renameFile(const QString &from, const QString &to)
{
    return updateRenameHook ? updateRenameHook(from, to) : QFile::rename(from, to);
}

void SoftwareUpdate::view(const QString &line) const
{
    if (m_mode == Support && m_logView)
        m_logView(line + QLatin1Char('\n'));
}

void SoftwareUpdate::finish(Outcome outcome)
{
    m_running = false;
    emit finished(outcome);
}

void SoftwareUpdate::install(const QByteArray &received)
{
    if (m_running)
        return;
    m_running = true;
    const qint64 expected = SoftwareFileSize;
    if (received.size() != expected) {
        const QString error = QString::asprintf("Error: Wrong Size: %lld!=%lld. Download failed!",
                                                static_cast<long long>(expected),
                                                static_cast<long long>(received.size()));
        qDebug().noquote() << error;
        if (m_mode == Core)
            kmessage(error, 1);
        view(error);
        finish(WrongSize);
        return;
    }
    view(updateSupportText("DONE"));
    view(updateSupportText("Downloaded") + QStringLiteral(" %1 ").arg(received.size())
         + updateSupportText("bytes"));

    m_program = programFile();
    if (m_mode == Core && !QFileInfo::exists(m_program)) {
        qDebug().noquote() << "Software Update: no program file at" << m_program;
        finish(NoProgram);
        return;
    }

    m_testFile = m_program + QStringLiteral(".test");
    QFile test(m_testFile);
    if (!test.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug().noquote() << "Software Update Error: cannot write" << m_testFile
                           << test.errorString();
        finish(NotWritten);
        return;
    }
    const qint64 written = test.write(received);
    test.close();
    // A short write (a full disk) leaves a test copy that is not the served program: it is
    // never started, on either path.
    if (written != expected || test.error() != QFileDevice::NoError) {
        qDebug() << "Software Update Error: Size wrong:" << written << "!= expected:" << expected;
        finish(WrongWrittenSize);
        return;
    }
    // The download arrives without permissions; the test run needs its owner's execute bit.
    test.setPermissions(test.permissions() | QFileDevice::ExeOwner);

    m_testRun = new QProcess(this);
    m_testRun->setProcessChannelMode(QProcess::SeparateChannels);
    m_testRun->start(m_testFile, {QStringLiteral("-v")}, QIODevice::ReadOnly);
    if (!m_testRun->waitForStarted()) {
        qDebug().noquote() << "Error: Cannot Open Test Process" << m_testRun->errorString();
        delete m_testRun;
        m_testRun = nullptr;
        finish(NotStarted);
        return;
    }
    m_testTimedOut = false;
    connect(m_testRun, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &SoftwareUpdate::testRunEnded);
    m_testLimit.start(updateTestLimitMs);
}

void SoftwareUpdate::testRunEnded()
{
    m_testLimit.stop();
    QProcess *run = m_testRun;
    m_testRun = nullptr;
    run->deleteLater();
    const QString text = outputText(run->readAllStandardOutput());
    qDebug().noquote() << (m_mode == Core ? "(*)TEST-UPDATE:::" : "TEST-UPDATE:::") << text;

    // A copy that hangs, crashes or ends with an error has not shown that it runs, whatever
    // it printed.
    const bool ranWell = !m_testTimedOut && run->exitStatus() == QProcess::NormalExit
        && run->exitCode() == 0;
    if (!ranWell || !outputPasses(text)) {
        if (!ranWell)
            qDebug().noquote() << "Software Update: the test run"
                               << (m_testTimedOut ? "timed out" : "failed") << "exit code"
                               << run->exitCode() << "status" << run->exitStatus();
        qDebug().noquote() << UpdateNotLoadable;
        view(text);
        view(UpdateNotLoadable);
        finish(TestFailed);
        return;
    }
    finish(replaceProgram());
}

SoftwareUpdate::Outcome SoftwareUpdate::replaceProgram()
{
    const QString &program = m_program;
    const QString &testFile = m_testFile;
    if (m_mode == Support && !QFileInfo::exists(program)) {
        qDebug().noquote() << "Cannot update. file not found:" << program;
        return NoProgram;
    }

    const QString backup = program + QStringLiteral(".backup-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MMdd-HHmmss"));
    view(QStringLiteral("Backup saved: ") + backup);
    const QString last = program + QStringLiteral(".last");
    if (!QFileInfo::exists(last))
        QFile::copy(program, last);

    if (!renameFile(program, backup)) {
        qDebug().noquote() << "Software Update: cannot rename" << program << "to" << backup;
        return NotReplaced;
    }
    if (!renameFile(testFile, program)) {
        // The program is only under its backup name now: without it back in place the next
        // start would find no program at all.
        const bool restored = renameFile(backup, program);
        qDebug().noquote() << "Software Update: cannot rename" << testFile << "to" << program
                           << "; the program restored from its backup:" << restored;
        view(QStringLiteral("The software was not updated, the program is kept: ") + program);
        return NotReplaced;
    }
    if (m_mode == Core)
        qDebug() << "The software updated, please restart.";
    view(QStringLiteral("The software updated: ") + program);
    return Installed;
}
