/*
 * Runs the Python FTP script as a child process. The constructor blocks until it has a port or an
 * error text, the file helpers then work straight on the temporary root folder, and stop() kills
 * the child.
 */
#include "ftpfixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

FtpFixture::FtpFixture(const QString &password)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty() || !m_root.isValid()) {
        m_error = QStringLiteral("python3 or a temporary folder is missing");
        return;
    }
    // Keeps error output away from the line read below, and leaves it for the error text.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(python, {QStringLiteral(ZEL_FTP_FIXTURE_SCRIPT), m_root.path(),
                            QStringLiteral("upload"), password});
    if (!m_server.waitForStarted(10000)) {
        m_error = m_server.errorString();
        return;
    }
    // The script prints its port as soon as it listens; a failed start ends the process.
    while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(10000);
    const QByteArray line = m_server.readLine().trimmed();
    // "port 2121" gives 2121; any other line leaves m_port at 0 and becomes part of the error.
    if (line.startsWith("port "))
        m_port = line.mid(5).toInt();
    if (m_port <= 0)
        m_error = QString::fromLocal8Bit(line + m_server.readAllStandardError());
}

FtpFixture::~FtpFixture()
{
    stop();
}

bool FtpFixture::put(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QStringList FtpFixture::files() const
{
    return QDir(m_root.path()).entryList(QDir::Files, QDir::Name);
}

void FtpFixture::stop()
{
    // Covers the destructor after a test's own stop(), and a process that never started.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.kill();
    m_server.waitForFinished(10000);
}
