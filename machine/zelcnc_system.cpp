// Commands of the operating system that screen items start: a command line through the
// command interpreter, or a program started directly with its arguments. Both save the state
// first, as the exit does, and wait in a local event loop that leaves out user input, with the
// progress box shown after a second.
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

// The progress box appears once a wait has lasted this long; its clock turns at this pace.
static const int ProgressDelayMs = 1000;
static const int ProgressStepMs = 250;

bool ZelCNC::waitForCommand(QProcess &process, int limitMs, const QString &program)
{
    QEventLoop loop;
    bool ended = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     end);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || e == QProcess::Crashed)
            end();
    });
    if (process.state() == QProcess::NotRunning)
        return true;

    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    bool boxShown = false;
    QTimer step;
    step.setInterval(ProgressStepMs);
    QObject::connect(&step, &QTimer::timeout, &loop, [&] {
        if (dialogs)
            dialogs->incProgress();
    });
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, [&] {
        if (!dialogs)
            return;
        dialogs->openProgressBox(program);
        boxShown = true;
        step.start();
    });
    delay.start(ProgressDelayMs);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (limitMs >= 0)
        limit.start(limitMs);

    m_commandRunning = true;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_commandRunning = false;
    if (boxShown && dialogs)
        dialogs->closeProgressBox();
    return ended;
}

void ZelCNC::systemCmd(const QString &cmd)
{
    if (cmd.trimmed().isEmpty())
        return;
    if (m_commandRunning) {
        qDebug().noquote() << "SystemCmd: refused while another command runs:" << cmd;
        return;
    }
    saveAll();
    const QString line = QString::fromLatin1(cmd.toLatin1());
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    waitForCommand(process, -1, line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    int status = 0;
    if (process.error() == QProcess::FailedToStart || process.exitStatus() == QProcess::CrashExit)
        status = -1;
    else
        status = process.exitCode();
    if (status != 0)
        qDebug().noquote() << "SystemCmd:" << cmd << "  :Error:" << status;
}

void ZelCNC::system2Cmd(const QString &cmd, KXmlItem *item)
{
    QElapsedTimer timer;
    timer.start();
    QStringList arguments = programArguments(cmd, filenameOperate());
    if (arguments.isEmpty())
        return;
    if (m_commandRunning) {
        qDebug().noquote() << "system2cmd::: refused while another command runs:" << cmd;
        return;
    }
    saveAll();
    const QString program = arguments.takeFirst();
    const bool detached =
        item && item->attribute(QStringLiteral("detached")) == QLatin1String("yes");
    qDebug() << detached << "system2cmd:::" << program << arguments;

    if (detached) {
        qint64 pid = 0;
        if (QProcess::startDetached(program, arguments, QString(), &pid))
            startedProcesses << pid;
        else
            qDebug() << "system2cmd::: cannot start" << program;
        return;
    }

    // Owned by this object while it runs past the wait; it goes once it has ended.
    auto *process = new QProcess(this);
    process->setReadChannel(QProcess::StandardOutput);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        qDebug() << "system2cmd::: cannot start" << program;
        delete process;
        return;
    }
    const bool ended = waitForCommand(*process, system2WaitMs, program);
    const QByteArray output = process->readAllStandardOutput();
    if (ended) {
        process->deleteLater();
    } else {
        startedProcesses << process->processId();
        connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                &QObject::deleteLater);
    }
    qDebug() << timer.elapsed() << "==SystemCmd2==" << output;

    bool numbered = false;
    const int n = item ? item->attribute(QStringLiteral("stdout-addr")).toInt(&numbered, 10) : 0;
    if (numbered)
        setSVariable(n, programOutputText(output));
}

QStringList ZelCNC::programArguments(const QString &cmd, const QString &fileName)
{
    QStringList parts = cmd.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 1; i < parts.size(); ++i)
        parts[i].replace(QLatin1String("#filename#"), fileName);
    return parts;
}

QString ZelCNC::programOutputText(const QByteArray &output)
{
    const int zero = output.indexOf('\0');
    return QString::fromLocal8Bit(zero >= 0 ? output.left(zero) : output).simplified();
}

void ZelCNC::confirmSystemCmd(KXmlItem *item)
{
    if (!item)
        return;
    pendingCommand = item->attribute(QStringLiteral("wcmdline"));
    confirmThen(item->confirmMessage(), &ZelCNC::systemCmdConfirmed, 0, 0);
}

void ZelCNC::systemCmdConfirmed()
{
    systemCmd(pendingCommand);
}

void ZelCNC::confirmSystem2Cmd(KXmlItem *item)
{
    if (!item)
        return;
    pendingCommand = item->attribute(QStringLiteral("wcmdline"));
    pendingCommandItem = item;
    confirmThen(item->confirmMessage(), &ZelCNC::system2CmdConfirmed, 0, 0);
}

void ZelCNC::system2CmdConfirmed()
{
    system2Cmd(pendingCommand, pendingCommandItem);
}
