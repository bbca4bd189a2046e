// The support page's remote-access tunnels: two reverse ssh tunnels from the support server to
// this PC (its ssh service on port 22, its remote-desktop service on port 4000), started one
// after the other by the one-second tunnel timer, watched, and restarted on the next pair of
// server ports when either client stops.
#include <settings/ktabsupport.h>

#include <core/zelendpoints.h>

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>

static constexpr int TunnelSshFirstPort = 42000;
static constexpr int TunnelSshLastPort = 42900;
static constexpr int TunnelDesktopFirstPort = 41000;
static constexpr int TunnelDesktopLastPort = 41900;
static constexpr int TunnelSshLocalPort = 22;
static constexpr int TunnelDesktopLocalPort = 4000;

// What the client prints when the server holds the port already, and when the server shows a
// host key other than the known one.
static const char TunnelPortRefused[] = "Warning: remote port forwarding failed for listen port";
static const char TunnelHostKeyChanged[] = "NASTY!";

// Client output as 8-bit text up to its first zero byte.
static QString tunnelClientText(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

void KTabSupport::techSupportChanged(int state)
{
    // Closing access closes the tunnels too: the support server must not reach the PC once
    // the operator has turned the switch off.
    if (state != Qt::Unchecked)
        return;
    sshProcess->close();
    noMachineProcess->close();
    tunnelState = 1;
}

void KTabSupport::tunnelStep()
{
    if (!accessSwitch->isChecked() || tunnelState > 6)
        return;
    switch (tunnelState) {
    case 1:
        startSSH(sshPort);
        break;
    case 2:
        checkSSH(sshProcess, sshPort);
        if (sshProcess->state() == QProcess::Running)
            tunnelForwarded(3, tr("(ssh) port forwarded to %1").arg(sshPort));
        break;
    case 3:
        tunnelState = 5;
        startNoMachine(noMachinePort);
        break;
    case 5:
        checkSSH(noMachineProcess, noMachinePort);
        if (noMachineProcess->state() == QProcess::Running)
            tunnelForwarded(6, tr("(nomachine) port forwarded to %1").arg(noMachinePort));
        break;
    case 6:
        for (QProcess *client : {sshProcess, noMachineProcess})
            if (client->isOpen())
                client->readAll();
        if (sshProcess->state() != QProcess::Running) {
            tunnelState = 1;
            tunnelView->clear();
            tunnelView->append(tr("Port forwarding restarted!"));
        }
        if (noMachineProcess->state() != QProcess::Running)
            tunnelState = 1;
        break;
    default:
        break;
    }
}

void KTabSupport::tunnelForwarded(int nextState, const QString &message)
{
    tunnelState = nextState;
    tunnelView->append(message);
}

void KTabSupport::startSSH(int &port)
{
    startTunnel(sshProcess, port, TunnelSshFirstPort, TunnelSshLastPort, TunnelSshLocalPort);
    tunnelState = 2;
}

void KTabSupport::startNoMachine(int &port)
{
    startTunnel(noMachineProcess, port, TunnelDesktopFirstPort, TunnelDesktopLastPort,
                TunnelDesktopLocalPort);
    tunnelState = 5;
}

void KTabSupport::startTunnel(QProcess *process, int &port, int first, int last, int localPort)
{
    // Every start takes the next port, so a port another machine holds on the server is left.
    port = port + 1 > last ? first : port + 1;
    process->close();
    if (!prepareTunnelCommand())
        return;
    const QStringList arguments{QStringLiteral("-o"),
                                QStringLiteral("StrictHostKeyChecking=yes"),
                                QStringLiteral("-i"),
                                identityFile,
                                QStringLiteral("-N"),
                                QStringLiteral("-R"),
                                QString::asprintf("%d:localhost:%d", port, localPort),
                                destination1,
                                destination2};
    process->start(QStringLiteral("ssh"), arguments, QIODevice::ReadWrite);
}

bool KTabSupport::prepareTunnelCommand()
{
    const ZelEndpoints &endpoints = ZelEndpoints::instance();
    // The login and host reach the client's command line: a name that starts with "-" or
    // carries anything beyond a host name's characters would be read as an option.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._-]*$"));
    const QString login = endpoints.supportLogin;
    const QString host = supportHostField->text();
    if (!plainName.match(login).hasMatch() || !plainName.match(host).hasMatch()) {
        qDebug().noquote() << "KTabSupport: no tunnel: the support login" << login
                           << "and host" << host << "are not a name@host of letters, digits,"
                           << "'.', '_' and '-'";
        return false;
    }
    // The client splits the known-hosts option at blanks and expands '%' and '~' in it: the
    // file must be taken as it is named.
    const QString knownHosts = endpoints.knownHostsFile;
    static const QRegularExpression unsafePath(QStringLiteral("[\\s%~\"'\\\\]"));
    if (knownHosts.isEmpty() || knownHosts.contains(unsafePath)) {
        qDebug().noquote() << "KTabSupport: no tunnel: the known-hosts file" << knownHosts
                           << "cannot be named to the client";
        return false;
    }
    if (endpoints.tunnelIdentityFile.isEmpty()) {
        qDebug().noquote() << "KTabSupport: no tunnel: the installation names no identity file";
        return false;
    }
    identityFile = endpoints.tunnelIdentityFile;
    destination1 = QStringLiteral("-oUserKnownHostsFile=") + knownHosts;
    destination2 = login + QLatin1Char('@') + host;
    return true;
}

void KTabSupport::checkSSH(QProcess *process, int port)
{
    Q_UNUSED(port);
    // A client that never started has no channels to read.
    const bool open = process->isOpen();
    const QString errors = open ? tunnelClientText(process->readAllStandardError()) : QString();
    if (!errors.isEmpty()) {
        qDebug().noquote() << "ETEXT:::" << errors.split(QLatin1Char('\r'));
        tunnelView->append(errors);
    }
    const QString output = open ? tunnelClientText(process->readAllStandardOutput()) : QString();
    if (!output.isEmpty()) {
        // The server refused the port: the restart takes the next one.
        if (output.contains(QLatin1String(TunnelPortRefused)))
            process->terminate();
        else
            tunnelView->append(output);
    }
    // The page never changes the client's record of known hosts: a changed key ends the client.
    if (errors.contains(QLatin1String(TunnelHostKeyChanged))
        || output.contains(QLatin1String(TunnelHostKeyChanged)))
        process->close();
    if (process->state() != QProcess::Running)
        tunnelState = 1;
}
