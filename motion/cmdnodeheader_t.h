#pragma once

#include <QtGlobal>
#include <cstddef>

class KPrgState;

// Node codes (cmdNodeHeader_t::nodeCode) and the block each one becomes.
enum : quint16 {
    NodeWait = 0,         // wait command (CWaitRec), no payload
    NodeWait63 = 63,      // wait command
    NodeWait71 = 71,      // the interpreter's own wait records, sent as 103-byte nodes
    NodeRapid = 89,       // G0 (CG0Rec): axis entries with accel
    NodeLine = 90,        // G1 (CLineX): axis entries, moveTime
    NodeArc = 91,         // G2, G3 (CArcX): axis entries, the three centre entries, moveTime
    NodeTech = 200,       // M functions (CTechRec of type 116): cmdNodeTech_t
    NodeGTech = 201,      // modal and G technology commands (CGTechRec): cmdNodeGTech_t
    NodeFlyTech = 209,    // on-the-fly technology command (CTechRec of type 102): cmdNodeTech_t
    NodeRasterLine = 1999 // raster laser line (CLineX in raster mode), as a line
};

// Bits of cmdNodeHeader_t::entryMask: one 32-byte entry per set bit, in bit order.
enum : quint16 {
    EntryAxes = 0x00ff,    // bits 0..7: axes X, Y, Z, A, B, C, U, V
    EntryCentreX = 0x0100, // arc centre X, Y and Z, always the three together
    EntryCentreY = 0x0200,
    EntryCentreZ = 0x0400,
    EntryCentres = 0x0700,
    EntryBits = 0x07ff // bits 11..15 are zero and carry no entry
};

// nodeFlags of a rapid (NodeRapid) and of a G10 node.
enum : quint32 {
    RapidParameter = 0x07ff,     // the G0 parameter: 0, 28, 30, 53, 285..287, 289, 382..385, 389
    RapidMachineCoords = 0x0800, // a G53 move: the targets are machine coordinates
    RapidAbsolute = 0x1000,      // the targets are absolute (clear: relative displacements)
    G10Incremental = 0x10000     // the G10 values are incremental
};

// The 36 bytes at the start of every command node, packed, host (little-endian) order. The
// interpreter thread writes nodes and queues them on ToCompiler inside a cmd2core_t of code 16;
// the compiler thread reads them there.
//
// prgState is a raw pointer inside this process. A node being written in a local buffer only
// borrows it from the program record it is written from. The record that carries the node on
// the queue holds the snapshot (cmd2core_t::newMotionNode and newRawNode take a KSnapshot
// hold, the record's destructor lets it go), so the snapshot outlives a re-parse that clears
// the parser's snapshots while nodes are queued. Whatever keeps the state longer than the record
// (a block of the block list) takes a hold of its own (KSnapshotRef).
#pragma pack(push, 1)
struct cmdNodeHeader_t {
    qint32 numNC;        // the program record's number, -1 for the interpreter's own records
    qint32 srcLine;      // the record's source line; -999 in the end-of-program node
    qint32 nodeNumber;   // the interpreter's running node counter
    quint16 nodeCode;    // node codes above
    quint32 nodeFlags;   // meaning per code
    KPrgState *prgState; // the record's program state; not filled for NodeFlyTech
    double moveTime;     // seconds; lines, arcs and raster lines
    quint16 entryMask;   // entry bits above
};
#pragma pack(pop)

static_assert(sizeof(void *) == 8, "the node carries an 8-byte pointer");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "node fields are little-endian in host order");
static_assert(sizeof(cmdNodeHeader_t) == 36, "the node header is 36 bytes");
static_assert(offsetof(cmdNodeHeader_t, numNC) == 0, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, srcLine) == 4, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, nodeNumber) == 8, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, nodeCode) == 12, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, nodeFlags) == 14, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, prgState) == 18, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, moveTime) == 26, "node header layout");
static_assert(offsetof(cmdNodeHeader_t, entryMask) == 34, "node header layout");
