/*
 * Builds the records that threads exchange and ties a node record to the program state it points
 * to. The factories all go through create, which starts from a zeroed record, and then write their
 * data at fixed offsets. Both node factories end in newNode, which retains the state, and the
 * destructor releases it once.
 */
#include <motion/cmd2core_t.h>

#include <core/ksnapshot.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <atomic>

// One relaxed add per record, beside its 520-byte allocation.
static std::atomic<int> s_live{0};

cmd2core_t::cmd2core_t() : length(0), type(0), num(0)
{
    // Zeroing also clears the hold slot, so the destructor finds null there in a node record
    // filled by hand unless those bytes were written.
    std::memset(data, 0, sizeof data);
    s_live.fetch_add(1, std::memory_order_relaxed);
}

cmd2core_t::~cmd2core_t()
{
    // Type and code decide whether the last 8 bytes are read as a pointer; changing either on a
    // node record would leave its state retained.
    if (type == RecordCompiler && num == C_node) {
        if (const KSnapshot *held = value<const KSnapshot *>(HoldOffset))
            held->release();
    }
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

int cmd2core_t::liveCount()
{
    return s_live.load(std::memory_order_relaxed);
}

cmd2core_t *cmd2core_t::create(quint16 num)
{
    cmd2core_t *r = new cmd2core_t;
    r->num = num;
    return r;
}

cmd2core_t *cmd2core_t::create(quint16 type, quint16 num, qint32 length)
{
    cmd2core_t *r = create(num);
    r->type = type;
    r->length = length;
    return r;
}

cmd2core_t *cmd2core_t::newCoreState(quint16 flags, quint8 state)
{
    cmd2core_t *r = create(RecordCore, C_core_state, 9);
    r->setValue<quint16>(0, flags);
    r->setValue<quint8>(2, state);
    return r;
}

cmd2core_t *cmd2core_t::newCoreVersion(double version)
{
    cmd2core_t *r = create(RecordCore, C_core_version, 12);
    r->setValue(0, version);
    return r;
}

cmd2core_t *cmd2core_t::newProgress(qint32 numNC, qint32 srcLine, bool readCommandZero)
{
    cmd2core_t *r = create(RecordBoard, C_progress, 16);
    r->setValue(0, numNC);
    r->setValue(4, srcLine);
    r->setValue<qint32>(8, readCommandZero ? 1 : 0);
    return r;
}

cmd2core_t *cmd2core_t::newBoardPacket(const quint8 *packet, int n)
{
    if (n < 0 || n > 255 || (n > 0 && !packet)) {
        qWarning() << "cmd2core_t: a board packet of" << n << "bytes does not fit the record";
        return nullptr;
    }
    // The length counts 4 bytes for type and code, 1 for the count byte, then the packet: 3 bytes
    // give 8.
    cmd2core_t *r = create(RecordBoard, C_board_packet, n + 5);
    r->data[0] = quint8(n);
    if (n > 0)
        std::memcpy(r->data + 1, packet, size_t(n));
    return r;
}

cmd2core_t *cmd2core_t::newMotionNode(const cmdNodeComplex_t &node)
{
    // Bytes copied and length differ: a node of 2 entries copies 100 bytes but has length 376, and
    // the rest stays zero.
    return newNode(&node, node.meaningfulBytes(), node.queuedLength() + 4);
}

cmd2core_t *cmd2core_t::newRawNode(const void *node, int nodeLength)
{
    // The upper limit is 504, not 512, so the copy cannot reach the hold slot.
    if (!node || nodeLength < int(sizeof(cmdNodeHeader_t)) || nodeLength > HoldOffset) {
        qWarning() << "cmd2core_t: a node of" << nodeLength << "bytes does not fit the record";
        return nullptr;
    }
    return newNode(node, nodeLength, nodeLength + 4);
}

cmd2core_t *cmd2core_t::newNode(const void *node, int bytes, qint32 length)
{
    cmd2core_t *r = create(RecordCompiler, C_node, length);
    std::memcpy(r->data, node, size_t(bytes));
    // Cleared before the test below, so no state is retained; the caller's node is left as it was.
    if (r->nodeHeader.nodeCode == NodeFlyTech)
        r->nodeHeader.prgState = nullptr;
    // The writer's buffer borrowed the pointer from its program record; the queued record
    // keeps the state alive on its own.
    if (const KSnapshot *state = r->nodeHeader.prgState) {
        state->retain();
        r->setValue(HoldOffset, state);
    }
    return r;
}
