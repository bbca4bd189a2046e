#pragma once

#include <motion/cmdnodecomplex_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/work_mode_t.h>

#include <QtGlobal>
#include <cstddef>
#include <cstring>

// Record types (cmd2core_t::type).
enum : quint16 {
    RecordCompiler = 0x9200, // for the compiler thread, on ToCompiler
    RecordCore = 0x9300,     // core records on FromCore, and core commands
    RecordBoard = 0x9400,    // board records on FromCore
};

// Record codes (cmd2core_t::num), the one table of them. The meaning depends on the queue:
//
// On ToCompiler (the compiler dispatches on num alone):
//   C_program_start  type 0x9200, length 4: a new program begins
//   C_node           type 0x9200, length node + 4: one command node
//   C_program_end    type 0x9200, length 4: the program is complete
//   C_abort          only num written: discard the program being compiled
//   C_stop           only num written, data zero: end the compiler thread
// On FromCore (the core object's drain):
//   C_core_state     0x9300, length 9: uint16 coordinator flags (CoreLinkDown), uint8 state
//   C_core_ready     0x9300, length 4: the core object answers with C_link_config
//   C_core_version   0x9300, length 12: double, the core version
//   C_pause          0x9300, length 4: the block list is full, pause the interpreter
//   C_resume         0x9300, length 4: the block list drained, resume the interpreter
//   C_progress       0x9400, length 16: int32 numNC, int32 srcLine of the executing block,
//                    int32 1 when the board's read command number is 0
//   C_board_packet   0x9400, length n + 5: uint8 n, then the n-byte board packet
// Core commands, handed to CMoving::DoCmd:
//   C_stop 275, C_reopen 276, C_poll 277 (only num written, data zero); C_link_config 516
//   (0x9300, length 212, the 208-byte work_mode_t); C_setUserConfig 517 (ignored);
//   C_post_state 769; C_device_cmd 0x6003 (0x9300, length 7 + k: bytes 0 and 1 not sent,
//   byte 2 the device command, then its k argument bytes); C_abort_stream 0x6006 (0x9300,
//   length 6); C_file_mode 0x7780 (0x9300, length 6, data byte 4 the program-file mode);
//   0x7779 and 0x8000 do nothing.
enum : quint16 {
    C_program_start = 1,
    C_core_state = 2,
    C_core_ready = 8,
    C_node = 16,
    C_core_version = 18,
    C_progress = 50,
    C_abort = 252,
    C_pause = 253,
    C_resume = 254,
    C_program_end = 255,
    C_stop = 275,
    C_reopen = 276,
    C_poll = 277,
    C_link_config = 516,
    C_setUserConfig = 517,
    C_post_state = 769,
    C_device_cmd = 0x6003,
    C_abort_stream = 0x6006,
    C_none_7779 = 0x7779,
    C_file_mode = 0x7780,
    C_none_8000 = 0x8000,
    C_board_packet = 0x800B,
};

// Bit of the coordinator flags of C_core_state.
enum : quint16 { CoreLinkDown = 0x0004 };

// The record the motion core's threads and the core object exchange: 520 bytes, packed, host
// (little-endian) order, always allocated whole with new. A record passed between threads is
// made by its sender and deleted by its receiver (the compiler thread, the core object's drain,
// CMoving::DoCmd), whether it acted on it or not; a queue owns the records it holds.
//
// A node record (type 0x9200, code 16) made by newMotionNode or newRawNode holds the program
// state its node points to (KSnapshot), so the state lives while the node is queued; the hold
// sits in the last 8 data bytes, which no node reaches, and the destructor lets it go. A record
// filled by hand holds nothing.
#pragma pack(push, 1)
struct cmd2core_t {
    static constexpr int DataSize = 512;

    qint32 length; // meaningful bytes from offset 4: 4 (type and code) + the data bytes used
    quint16 type;  // record type above
    quint16 num;   // record code above
    union {
        quint8 data[DataSize]; // only the first length - 4 bytes are meaningful
        cmdNodeHeader_t nodeHeader;
        cmdNodeComplex_t motionNode;
        cmdNodeTech_t techNode;
        cmdNodeGTech_t gtechNode;
        work_mode_t linkConfig;
    };

    // Every field zero.
    cmd2core_t();
    ~cmd2core_t();
    cmd2core_t(const cmd2core_t &) = delete;
    cmd2core_t &operator=(const cmd2core_t &) = delete;

    // A zero-filled record with only num set (the abort, stop, reopen and poll records).
    static cmd2core_t *create(quint16 num);
    // A zero-filled record with type, num and length.
    static cmd2core_t *create(quint16 type, quint16 num, qint32 length);
    // Core record 2: the coordinator flags and state, length 9.
    static cmd2core_t *newCoreState(quint16 flags, quint8 state);
    // Core record 18: the core version, length 12.
    static cmd2core_t *newCoreVersion(double version);
    // Board record 50: the block now executing, length 16.
    static cmd2core_t *newProgress(qint32 numNC, qint32 srcLine, bool readCommandZero);
    // Board record 0x800B: an n-byte board packet, length n + 5, data byte 0 = n. Null (and
    // a warning) for a packet that the one length byte cannot give, below 0 or above 255.
    static cmd2core_t *newBoardPacket(const quint8 *packet, int n);
    // Node records, type 0x9200, code 16, holding the node's program state. A motion node of
    // n entries: its 36 + 32 n meaningful bytes, length 360 + 8 n.
    static cmd2core_t *newMotionNode(const cmdNodeComplex_t &node);
    // A raw node of `nodeLength` bytes (54 for cmdNodeTech_t, 103 for cmdNodeGTech_t), length
    // nodeLength + 4. NodeFlyTech nodes carry no program state: theirs is set to null. Null
    // (and a warning) for a node shorter than its header or longer than the record.
    static cmd2core_t *newRawNode(const void *node, int nodeLength);

    // A value at `offset` of data; T() when it would reach past the data.
    template <class T> T value(int offset) const
    {
        T v{};
        if (offset >= 0 && offset + int(sizeof(T)) <= DataSize)
            std::memcpy(&v, data + offset, sizeof(T));
        return v;
    }
    template <class T> void setValue(int offset, const T &v)
    {
        if (offset >= 0 && offset + int(sizeof(T)) <= DataSize)
            std::memcpy(data + offset, &v, sizeof(T));
    }

    // Records that exist in the process (a leak check for tests).
    static int liveCount();

private:
    static constexpr int HoldOffset = DataSize - 8;
    static cmd2core_t *newNode(const void *node, int bytes, qint32 length);
};
#pragma pack(pop)

static_assert(sizeof(cmd2core_t) == 520, "cmd2core_t is 520 bytes");
static_assert(offsetof(cmd2core_t, length) == 0, "cmd2core_t layout");
static_assert(offsetof(cmd2core_t, type) == 4, "cmd2core_t layout");
static_assert(offsetof(cmd2core_t, num) == 6, "cmd2core_t layout");
static_assert(offsetof(cmd2core_t, data) == 8, "cmd2core_t layout");
// The hold of a node record lies beyond every node: the longest, 11 entries, has length
// 360 + 88, so 444 meaningful data bytes.
static_assert(356 + 8 * cmdNodeComplex_t::MaxEntries <= cmd2core_t::DataSize - 8,
              "node records keep their hold beyond the node");
