#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <cstddef>

// The link configuration: 208 bytes, packed, host (little-endian) order. The core object fills
// it and sends it as the data of core command 516; the coordinator keeps it in `WorkMode`,
// which the compiler and the block list (step period, steps per unit, accelerations), the
// streaming device (buffer window, end-of-program command) and the link reader (address and
// port) read.
#pragma pack(push, 1)
struct work_mode_t {
    static constexpr int TextSize = 32;

    double stepPeriod;           // the board's interpolation step, seconds
    double stepsPerUnit[8];      // pulses per unit of axes 0..7
    double axisAccel[8];         // accelerations of axes 0..7 as the core object converts them
    quint8 axisCount;            // 8
    char serialDevice[TextSize]; // NUL-terminated ("/dev/ttyUSB0"); not used by the UDP link
    char ipAddress[TextSize];    // NUL-terminated IPv4 address of the board, dotted
    quint16 udpPort;             // UDP port of the board
    quint32 bufferSize;          // the board's buffer window, bytes, a power of two
    quint8 endOfProgramCmd;      // non-zero: device command 16 after a completely sent program

    // The values in force until the core object sends its own: step period 0.000081 s, port
    // 8420, buffer window 2048 bytes. Other fields are left as they are.
    void setDefaults();

    // A text field up to its NUL, never past the field (Latin-1).
    static QString text(const char (&field)[TextSize]);
    // Stores `text` as Latin-1, cut to 31 bytes, NUL-terminated and zero-padded.
    static void setText(char (&field)[TextSize], const QString &text);
};
#pragma pack(pop)

static_assert(sizeof(work_mode_t) == 208, "work_mode_t is 208 bytes");
static_assert(offsetof(work_mode_t, stepPeriod) == 0, "work_mode_t layout");
static_assert(offsetof(work_mode_t, stepsPerUnit) == 8, "work_mode_t layout");
static_assert(offsetof(work_mode_t, axisAccel) == 72, "work_mode_t layout");
static_assert(offsetof(work_mode_t, axisCount) == 136, "work_mode_t layout");
static_assert(offsetof(work_mode_t, serialDevice) == 137, "work_mode_t layout");
static_assert(offsetof(work_mode_t, ipAddress) == 169, "work_mode_t layout");
static_assert(offsetof(work_mode_t, udpPort) == 201, "work_mode_t layout");
static_assert(offsetof(work_mode_t, bufferSize) == 203, "work_mode_t layout");
static_assert(offsetof(work_mode_t, endOfProgramCmd) == 207, "work_mode_t layout");

// The link configuration in force; starts with the defaults (static initialisation). Written
// by the coordinator on the GUI thread, through setWorkMode.
extern work_mode_t WorkMode;
// Guards WorkMode between the GUI thread, which alone writes it, and the compiler thread, which
// holds the lock while it handles one record: a block is compiled with one whole
// configuration, never with the step period of one and the steps per unit of the next. The
// GUI thread's own readers (the streaming device, the simulator, the link reader) read it
// without the lock.
extern QMutex WorkModeLock;
// Replaces WorkMode under WorkModeLock; waits while the compiler thread handles a record.
void setWorkMode(const work_mode_t &mode);
