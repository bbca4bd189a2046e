// Fuzz target: command lines of the command server, one per line, each cleaned as the server
// reads it and handed to ZelServer::CheckCmdMode (or CheckPrgMode while a program upload
// runs) of a logged-in loopback connection, against a core object that records what the
// words reach. The board mailbox may only receive the hardware set commands within their
// ranges, no item that governs the server or the settings lock may appear, the job
// transform's scale and angle stay finite (the scale not 0), and the server stays in command
// or program mode. Each input ends as its connection closes: a login still being checked
// must not hold up the next connection, and its digest's answer then goes to nobody.
#include "fuzzsupport.h"

#include <app/zelserver.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <nc/nclist.h>

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <cmath>
#include <memory>

namespace
{

// The core object with its loads and runs recorded instead of done, and its mailbox writes
// checked.
class ServerRecordingCore : public ZelCNC
{
public:
    int loads = 0;

    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        if (first == ZelServer::MailboxFirst && mask == 7 && slave == ZelServer::MailboxDevice)
            checkMailbox(values[0], values[1], values[2]);
        ZelCNC::setZelSlaveVariables(slave, first, mask, values);
    }
    void loadJobFile(const QString &, bool, bool, bool) override { ++loads; }
    void resetProgramState(bool) override {}
    bool directRun(QStringList *) override { return false; }
    void directPLC(const QString &, const QString &, bool) override {}
    void directPLC(const QString &, int, bool) override {}

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }

private:
    static void checkMailbox(unsigned code, unsigned parameter, unsigned third)
    {
        const QString detail = QStringLiteral("%1 %2 %3").arg(code).arg(parameter).arg(third);
        if (third != 0)
            zelFuzzFail("a mailbox write with a third word", detail);
        const unsigned address = parameter / 4096;
        if ((code == 46 && address > 5) || (code == 44 && address > 3))
            zelFuzzFail("a mailbox write to an address out of range", detail);
        if (code != 40 && code != 41 && code != 44 && code != 46)
            zelFuzzFail("a mailbox write of a code the server does not send", detail);
    }
};

const char *const ProtectedItems[] = {"cnc-server-password", "cnc-server-listen-address",
                                      "cnc-server-listen-port",
                                      "cnc-interface-configuration-password"};

} // namespace

ZEL_FUZZ_TARGET(commandserver)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object and one server for the process: making them starts threads.
    static std::unique_ptr<ServerRecordingCore> cnc(new ServerRecordingCore);
    static ZelServer *server = new ZelServer(cnc.get(), 0);
    // Every input on a fresh connection's state.
    server->loggedIn = true;
    server->loginFailures = 0;
    server->peerLoopback = true;
    server->mode = 0;
    server->programLines.clear();
    server->uploadBytes = 0;
    server->lineCount = 0;
    server->echoMode = 0;
    server->jobFileName.clear();
    server->transform.clear();
    cnc->keyJogStop();
    server->joggedAxes = 0;

    const QList<QByteArray> lines = zelFuzzBytes(data, size).split('\n');
    for (const QByteArray &raw : lines) {
        server->lineText = NCList::cleanLine(raw);
        if (server->lineText.isEmpty())
            continue;
        if (server->mode == 0)
            server->CheckCmdMode();
        else
            server->CheckPrgMode();
        if (server->mode != 0 && server->mode != 1)
            zelFuzzFail("a mode that is neither command nor program mode",
                        QString::number(server->mode));
        const double scale = server->transform.scale;
        if (!std::isfinite(scale) || scale == 0.0 || !std::isfinite(server->transform.angle))
            zelFuzzFail("a job transform that is not finite or of scale 0", QString::number(scale));
        for (const char *item : ProtectedItems) {
            if (cnc->getItem(QLatin1String(item)))
                zelFuzzFail("an item of the server or the lock set over the server", item);
        }
    }
    server->deleteSocket();
    if (server->loginPending())
        zelFuzzFail("a login of a closed connection holds up the next one");
    // The digest ends and its answer is delivered, as the event loop would, before the next
    // input's connection.
    while (server->digestRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return 0;
}
