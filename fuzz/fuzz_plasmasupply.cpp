// Fuzz target: received chunks of the plasma power supply through KHyperthermCom's
// messageHandler. The first byte sets the link up (bit 0 the resend setting, bits 1 and 2 the
// handshake state); the rest is a run of chunks, each a length byte and that many bytes
// (longer than the link takes, so that dropped chunks come too), each handed over
// NUL-terminated and followed by one tick. The frame being assembled and the reply log stay
// within their bounds, a reply never queues a command, a tick sends at most one frame, and
// the state stays one of the handshake's.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <process/khyperthermcom.h>

#include <memory>
#include <vector>

static constexpr size_t LargestSupplyChunk = 300;

namespace
{

// The core object as the link's transport: it counts the frames it is asked to send.
class SupplyCountingCore : public ZelCNC
{
public:
    void send2Message(quint16, const QString &text) override
    {
        ++sent;
        if (text.isEmpty())
            zelFuzzFail("the link sent an empty frame");
    }
    int sent = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

} // namespace

ZEL_FUZZ_TARGET(plasmasupply)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size == 0 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<SupplyCountingCore> cnc(new SupplyCountingCore);
    cnc->plasma_control = 3;
    cnc->setVariable(7156, 130);
    KHyperthermCom link(cnc.get());
    link.setResendIfNoReply(data[0] & 1);
    link.setLinkState(1 + ((data[0] >> 1) & 3));
    size_t pos = 1;
    while (pos < size) {
        std::vector<unsigned char> chunk = zelFuzzNextChunk(data, size, pos, LargestSupplyChunk);
        chunk.push_back(0);
        const int queued = link.queuedCount();
        link.messageHandler(reinterpret_cast<char *>(chunk.data()));
        if (link.queuedCount() > queued)
            zelFuzzFail("a reply queued a command", QString::number(link.queuedCount()));
        if (link.frameBuffer().size() > KHyperthermCom::FrameLimit)
            zelFuzzFail("the frame buffer grew beyond its bound",
                        QString::number(link.frameBuffer().size()));
        if (link.replyLog().size() > KHyperthermCom::ReplyLogLimit)
            zelFuzzFail("the reply log grew beyond its bound");
        if (link.linkState() < 1 || link.linkState() > 4)
            zelFuzzFail("the handshake state left 1 to 4", QString::number(link.linkState()));
        const int before = cnc->sent;
        link.hprCheck();
        if (cnc->sent - before > 1)
            zelFuzzFail("a tick sent more than one frame");
    }
    return 0;
}
