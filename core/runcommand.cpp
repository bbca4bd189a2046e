#include <core/runcommand.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>

namespace
{
void logRunnerLines(const QByteArray &output, const QByteArray &error, int exitCode)
{
    qDebug().noquote() << QStringLiteral("Output:\n") + QString::fromLocal8Bit(output);
    qDebug().noquote() << QStringLiteral("Error:\n") + QString::fromLocal8Bit(error);
    qDebug().noquote() << QStringLiteral("Exit code: ") + QString::number(exitCode);
}
} // namespace

void runCommand(const QString &command)
{
    QProcess process;
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    process.closeWriteChannel();
    process.waitForFinished(-1);
    logRunnerLines(process.readAllStandardOutput(), process.readAllStandardError(),
                   process.exitCode());
}

void runCommandD(const QString &command)
{
    QProcess::startDetached(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    logRunnerLines(QByteArray(), QByteArray(), 0);
}

int runCommand(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment, const QByteArray &stdinText,
               int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    int exitCode = -1;
    if (!process.waitForStarted(timeoutMs)) {
        qDebug().noquote() << "Cannot start" << program + QLatin1Char(':') << process.errorString();
    } else {
        process.write(stdinText);
        process.closeWriteChannel();
        // The limit holds for the whole run, the start included.
        if (process.waitForFinished(int(qMax<qint64>(1, timeoutMs - clock.elapsed())))) {
            if (process.exitStatus() == QProcess::NormalExit)
                exitCode = process.exitCode();
        } else {
            process.kill();
            process.waitForFinished(-1);
            qDebug().noquote() << program << "killed after" << timeoutMs << "ms";
        }
    }
    logRunnerLines(process.readAllStandardOutput(), process.readAllStandardError(), exitCode);
    return exitCode;
}
