#include <settings/k2tabqx15.h>

#include <core/zelendpoints.h>
#include <machine/zelglobals.h>
#include <screen/kmessagebox.h>

#include <QDebug>
#include <QGridLayout>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTextEdit>
#include <QTimerEvent>

static const char Qx15FirmwarePath[] = "/releases/bin/qx15/zelCNC5";
static const char Qx15FirmwareFile[] = "zelCNC5.fmw";
static const char Qx15BoardAccount[] = "zelcnc";
static const char Qx15BoardFolder[] = "/home/zelcnc/zelCNC5";
static constexpr int Qx15StartWaitMs = 1000;
static constexpr int Qx15FinishWaitMs = 30000;
static constexpr int Qx15SshLinesPeriodMs = 300;
static constexpr int Qx15DownloadStep = 1;
static constexpr int Qx15UploadStep = 2;

K2TabQX15::K2TabQX15(QWidget *parent) : SWidget(parent)
{
    updateButton = new QPushButton(tr("Update QX15 Firmware"), page);
    updateButton->setFixedWidth(485);
    grid->addWidget(updateButton, 0, 0, 1, 2);
    logArea = new QTextEdit(page);
    logArea->setFixedSize(900, 400);
    grid->addWidget(logArea, 1, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    built = true;
    connect(updateButton, &QPushButton::pressed, this, &K2TabQX15::updateQX15);
}

K2TabQX15::~K2TabQX15()
{
    if (process) {
        // A step never outlives its wait, but a process object must not die with a child.
        process->close();
        delete process;
    }
}

void K2TabQX15::init() {}

void K2TabQX15::updateQX15()
{
    if (confirmBox)
        return;
    const QString text = tr("Download and Install the last version of the QX15 Firmware") +
                         QStringLiteral("?\n") + tr("The QX15 control board will be restarted");
    confirmBox = new KMessageBox(&text, 0, false);
    connect(confirmBox, &KMessageBox::closed, this, &K2TabQX15::updateCancel);
    connect(confirmBox, &KMessageBox::acceptedFirst, this, &K2TabQX15::updateQX15Confirmed);
    confirmBox->show();
}

void K2TabQX15::updateCancel()
{
    confirmBox = nullptr;
}

void K2TabQX15::startStep(const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The download is judged on wget's English "saved" line, whatever the operator's locale.
    if (program == QLatin1String("wget"))
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
}

void K2TabQX15::updateQX15Confirmed()
{
    confirmBox = nullptr;
    failed = false;
    if (process) {
        process->close();
    } else {
        process = new QProcess;
        process->setProcessChannelMode(QProcess::MergedChannels);
    }

    const ZelEndpoints &endpoints = ZelEndpoints::instance();
    QString refusal;
    const QUrl address =
        ZelEndpoints::downloadUrl(endpoints.releaseHost, QLatin1String(Qx15FirmwarePath), &refusal);
    if (address.isEmpty()) {
        // A firmware from a server that is not authenticated never reaches the board.
        logArea->append(refusal);
        logArea->append(tr("Download Error! Aborted"));
        return;
    }
    QStringList download{address.toString(QUrl::FullyEncoded),
                         QStringLiteral("-O") + QLatin1String(Qx15FirmwareFile)};
    if (!endpoints.caFile.isEmpty())
        download << QStringLiteral("--ca-certificate=") + endpoints.caFile;
    startStep(QStringLiteral("wget"), download);
    logArea->append(tr("Download Started..."));
    waitProcessFinished(Qx15DownloadStep);
    if (failed) {
        logArea->append(tr("Download Error! Aborted"));
        return;
    }

    // -n: without the rights sudo fails at once instead of waiting for a password nobody
    // sees; the set-up script installs the package beforehand.
    startStep(QStringLiteral("sudo"),
              {QStringLiteral("-n"), QStringLiteral("apt"), QStringLiteral("install"),
               QStringLiteral("ftp-upload")});
    waitProcessFinished(3);
    logArea->append(tr("FTP-upload updated."));

    // The password goes on standard input (-s), never into the argument list anyone sees in
    // the process table.
    startStep(QStringLiteral("ftp-upload"),
              {QStringLiteral("-h"), endpoints.qx15Address, QStringLiteral("-u"),
               QLatin1String(Qx15BoardAccount), QStringLiteral("-s"), QStringLiteral("-d"),
               QLatin1String(Qx15BoardFolder), QLatin1String(Qx15FirmwareFile)});
    waitProcessFinished(Qx15UploadStep, endpoints.servicePassword.toUtf8() + '\n');

    if (failed) {
        logArea->append(tr("Upload to the board Failed! Aborted"));
        return;
    }
    logArea->append(tr("Firmware uploaded to the QX15 board."));
    logArea->append(tr("Firmware update started. The control board will be rebooted."));
    if (sshLinesTimerId == -1)
        sshLinesTimerId = startTimer(Qx15SshLinesPeriodMs, Qt::CoarseTimer);
}

void K2TabQX15::stepFailed(int step, const QString &downloadText, const QString &uploadText)
{
    // Only the download and the upload are judged; the installation's outcome is not.
    if (step == Qx15DownloadStep || step == Qx15UploadStep) {
        logArea->append(step == Qx15DownloadStep ? downloadText : uploadText);
        failed = true;
    }
    process->close();
}

void K2TabQX15::waitProcessFinished(int step, const QByteArray &input)
{
    if (!process->waitForStarted(Qx15StartWaitMs)) {
        stepFailed(step, tr("Error: Firmware Download not started."),
                   tr("Error: Firmware Upload not started."));
        return;
    }
    // Every step gets an ended input, so none waits on the keyboard it does not have.
    if (!input.isEmpty())
        process->write(input);
    process->closeWriteChannel();
    if (!process->waitForFinished(Qx15FinishWaitMs)) {
        stepFailed(step, tr("Error: Firmware download aborted."),
                   tr("Error: Firmware upload aborted."));
        return;
    }
    const QByteArray output = process->readAll();
    if (output.isEmpty())
        return;
    if (step == Qx15DownloadStep) {
        if (output.contains(Qx15FirmwareFile) && output.contains("saved")) {
            logArea->append(tr("Firmware Downladed"));
        } else {
            // As text up to its first zero byte: a binary answer shows what it starts with.
            const int end = output.indexOf('\0');
            logArea->append(QString::fromLocal8Bit(end < 0 ? output : output.left(end)));
            failed = true;
        }
    } else if (step == Qx15UploadStep) {
        // The upload program writes nothing when it succeeds.
        failed = true;
    }
}

void K2TabQX15::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != sshLinesTimerId) {
        SWidget::timerEvent(event);
        return;
    }
    for (QStringList *lines : {&SshOut, &SshErrors}) {
        for (const QString &line : qAsConst(*lines))
            logArea->append(line);
        lines->clear();
    }
}

void K2TabQX15::waitProcess()
{
    qDebug().noquote() << QStringLiteral("K2TabQX15::waitProcess()");
    if (!process)
        return;
    if (!process->waitForReadyRead(10000)) {
        qDebug().noquote() << QStringLiteral("!UpdateProcess->waitForReadyRead(2000)");
        process->close();
    }
    const QByteArray output = process->readAllStandardOutput();
    const QByteArray errors = process->readAllStandardError();
    qDebug().noquote() << "1 ba.length()=" << output.size();
    qDebug().noquote() << "2 ba.length()=" << errors.size();
    logArea->append(QString::fromLocal8Bit(output));
    logArea->append(QString::fromLocal8Bit(errors));
}
