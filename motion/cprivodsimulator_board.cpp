// The simulator's board answers beyond the motion: the firmware version, the pause, the feed
// override, the soft limits, the tool and the work offsets.
#include <motion/cprivodsimulator.h>

#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <motion/ccoordsystem.h>
#include <motion/cprivodcore.h>
#include <motion/linkframe.h>
#include <motion/s_tech_param_t.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <cmath>
#include <cstring>

// The board variables the soft-limit records write: {axis code, low word, high word}.
static const int SoftLimitVariable = 130;
// The tool record the program writes: {tool, X low, X high, Z low, Z high} from variable 132.
static const int ToolVariable = 132;
// The main board's mailbox: setting number, low and high 16 bits of its value.
static const int MailboxVariable = 212;
static const int ClearAllLimits = 0xFFFF;
static const int MaximumCode = 4096;
// The board message of a program stopped at a soft limit.
static const quint16 SoftLimitStopMessage = 151;
// The status record of inputs, outputs and messages: its letter, its size and where its
// message code lies.
static const int BoardStatusBytes = 96;
static const int MessageCodeAt = 58;
// The version answer: the minor and major numbers at bytes 4 and 5, the board name from byte 6.
static const int VersionBytes = 18;
static const char BoardName[] = "SIMULATOR";
// G technology: the G10 code and the G-variables of its L80 records that the board keeps.
static const int G10Code = 10;
static const int SelectedToolVariable = 5409;
static const int CurrentToolVariable = 5400;
// M6 as the technology code of an M function.
static const int ToolChangeCode = 2006;
// The work-offset data: 'U' after the values marks the active system and the tool.
static const unsigned char WorkOffsetMarker = 'U';
// The program's work offsets: G-variable 5201 + 20 x system + axis.
static const int WorkOffsetVariables = 5201;
static const int SystemStride = 20;
static const int ActiveSystemVariable = 5220;

// The G10 codes that change a G-variable of the program when the run reaches them.
static bool reportsG10(int l)
{
    return l == 80 || l == 81 || (l >= 180 && l <= 186) || (l >= 190 && l <= 195) ||
           (l >= 200 && l <= 205);
}

// The board's message packet and the letters of its G10 and probed-point messages.
static const unsigned char MessagePacket = 'M';
static const unsigned char G10Message = 'G';
static const unsigned char ProbedPointMessage = 'M';

static void putLe16(unsigned char *p, quint16 value)
{
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>(value >> 8);
}

static void putLe32(unsigned char *p, qint32 value)
{
    const quint32 v = quint32(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

static qint32 le32At(const unsigned char *p)
{
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

static quint16 le16At(const unsigned char *p)
{
    return quint16(p[0] | p[1] << 8);
}

// The values of a G10 block: one 32-bit value per set bit of the mask's low 16 bits, in bit
// order: the axes, then L (bit 8), P (bit 9) and the value (bit 10); a bit the data does not
// reach is not given. False for a block of another code.
static bool readG10(const unsigned char *block, qint32 *value, bool *given)
{
    S_tech_param_t tech;
    std::memcpy(&tech, block, sizeof tech);
    if (tech.techCode != G10Code)
        return false;
    const int length = qMin(int(tech.dataLength), int(S_tech_param_t::DataSize));
    int at = 0;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(tech.mask & (1u << bit)))
            continue;
        if (at + 4 <= length) {
            value[bit] = le32At(tech.data + at);
            given[bit] = true;
        }
        at += 4;
    }
    return true;
}

// Every answer record carries one spare byte at its end: the link reader takes the last byte
// of a frame for its sequence byte, which queueAnswer numbers.
void CPrivodSimulator::queueVersion()
{
    unsigned char record[VersionBytes + 1] = {};
    record[0] = LinkDeviceAddress;
    record[1] = 'v';
    record[4] = FirmwareMinor;
    record[5] = FirmwareMajor;
    std::memcpy(record + 6, BoardName, sizeof BoardName - 1);
    queueAnswer(record, int(sizeof record));
}

void CPrivodSimulator::queueBoardMessage(quint16 code)
{
    unsigned char record[BoardStatusBytes + 1] = {};
    record[0] = LinkDeviceAddress;
    record[1] = 'H';
    record[MessageCodeAt] = static_cast<unsigned char>(code & 0xFF);
    record[MessageCodeAt + 1] = static_cast<unsigned char>(code >> 8);
    queueAnswer(record, int(sizeof record));
}

void CPrivodSimulator::queueG10Message(int l, int p, qint32 q)
{
    // P and Q are 16-bit fields: Q is a literal or the id the program keeps the value under.
    unsigned char record[2 + 7 + 1] = {};
    record[0] = LinkDeviceAddress;
    record[1] = MessagePacket;
    unsigned char *message = record + 2;
    message[0] = G10Message;
    putLe16(message + 1, quint16(p));
    putLe16(message + 3, quint16(q));
    message[6] = static_cast<unsigned char>(l);
    queueAnswer(record, int(sizeof record));
}

void CPrivodSimulator::queueProbedPoint()
{
    // The axis mask, then the step count of every axis in the mask.
    unsigned char record[2 + 2 + 4 * Axes + 1] = {};
    record[0] = LinkDeviceAddress;
    record[1] = MessagePacket;
    unsigned char *message = record + 2;
    message[0] = ProbedPointMessage;
    message[1] = static_cast<unsigned char>((1u << Axes) - 1);
    // A board reports where the probe touched in machine steps, its offsets not taken off:
    // the program takes its work offset and tool length off the report itself.
    unsigned positions[Axes];
    model->GetAllCoord(positions);
    for (int i = 0; i < Axes; ++i)
        putLe32(message + 2 + 4 * i, qint32(machineSteps(i, positions)));
    queueAnswer(record, int(sizeof record));
}

void CPrivodSimulator::queueWorkOffsets()
{
    // Byte 2 counts the axes; the work offsets and then the tool offsets of the active system,
    // four bytes each; the marker, the system and the tool.
    enum { ReportedAxes = 6 };
    unsigned char record[3 + 8 * ReportedAxes + 3 + 1] = {};
    record[0] = LinkDeviceAddress;
    record[1] = 'W';
    record[2] = ReportedAxes;
    const int system = model->currentSystem();
    // The program takes the values for the system it has active, and a system it did not
    // select is an error to it: while the two differ (a job's G54 to G59 reach the board before
    // the program follows) the board keeps its report.
    if (zelcnc && iround(zelcnc->getFVariable(ActiveSystemVariable)) != system) {
        qWarning() << "Simulator: work offsets of system" << system << "not reported, the program"
                   << "has system" << zelcnc->getFVariable(ActiveSystemVariable) << "active";
        return;
    }
    for (int i = 0; i < ReportedAxes; ++i) {
        // The simulator starts without the offsets a board keeps: an axis no G10 L2 wrote
        // since it started reports the program's own value, as a board that took it earlier,
        // and the tool offsets are the program's table of the current tool.
        const qint32 offset = programOffset(system, i);
        qint32 tool = 0;
        if (zelcnc && (i < 3 || i == 5))
            tool = iround(zelcnc->toolOffset(currentTool, i, 0) * WorkMode.stepsPerUnit[i]);
        putLe32(record + 3 + 4 * i, offset);
        putLe32(record + 3 + 4 * (ReportedAxes + i), tool);
    }
    unsigned char *marker = record + 3 + 8 * ReportedAxes;
    marker[0] = WorkOffsetMarker;
    marker[1] = static_cast<unsigned char>(system);
    marker[2] = static_cast<unsigned char>(currentTool & 0xFF);
    queueAnswer(record, int(sizeof record));
}

void CPrivodSimulator::TogglePause()
{
    if (mode != ModeRunning && !holding)
        return;
    holding = !holding;
    qWarning() << (holding ? "Simulator: pause" : "Simulator: resume");
}

void CPrivodSimulator::SetFeedOverride(quint16 value)
{
    double percent = 0;
    if (value > 65001)
        percent = (value - 65001) / 2.0;
    else if (value > 0)
        percent = 409500.0 / value;
    if (!(percent > 0) || !std::isfinite(percent)) {
        qWarning() << "Simulator: feed override of value" << value << "ignored";
        return;
    }
    feedPercent = percent;
}

void CPrivodSimulator::WriteVariables(const unsigned char *payload, int length)
{
    // Payload: the code, the slave, the length, the first variable (one byte for the slaves
    // below 16, two above), the 32-bit mask, then one 16-bit value per set bit.
    if (length < 8)
        return;
    const int slave = payload[1];
    const bool shortForm = slave < 16;
    const int first = shortForm ? payload[3] : le16At(payload + 3);
    const int maskAt = shortForm ? 4 : 5;
    if (length < maskAt + 4)
        return;
    const quint32 mask = quint32(le32At(payload + maskAt));
    int at = maskAt + 4;
    quint16 values[32] = {};
    int bits[32] = {};
    int count = 0;
    int lowest = -1;
    for (int bit = 0; bit < 32 && at + 2 <= length; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (lowest < 0)
            lowest = bit;
        bits[count] = bit;
        values[count++] = le16At(payload + at);
        at += 2;
    }
    if (slave == 2 && lowest >= 0) {
        // Each value goes to the variable of its mask bit; a mask with gaps skips variables.
        for (int i = 0; i < count; ++i)
            if (first + bits[i] < 256)
                boardVariables[first + bits[i]] = values[i];
        if (first + lowest == MailboxVariable && count == 3)
            mailboxWrites.append(std::array<quint16, 3>{{values[0], values[1], values[2]}});
    }
    if (first + lowest == ToolVariable && count >= 1) {
        // The board takes the program's tool and answers with its work-offset data.
        currentTool = values[0];
        selectedTool = currentTool;
        queueWorkOffsets();
        return;
    }
    if (first + lowest != SoftLimitVariable || count < 3)
        return;
    const int code = values[0];
    const qint32 steps = qint32(quint32(values[1]) | quint32(values[2]) << 16);
    if (code == ClearAllLimits) {
        std::memset(softLimitSet, 0, sizeof softLimitSet);
        return;
    }
    const int end = code >= MaximumCode ? 1 : 0;
    const int axis = code - end * MaximumCode;
    if (axis < 0 || axis >= Axes)
        return;
    softLimit[axis][end] = steps;
    softLimitSet[axis][end] = true;
}

void CPrivodSimulator::TakeGTech(const unsigned char *block)
{
    qint32 value[16] = {};
    bool given[16] = {};
    if (!readG10(block, value, given))
        return;
    const int l = value[8];
    const int p = value[9];
    if (given[8] && given[9] && given[10] && reportsG10(l))
        queueG10Message(l, p, value[10]);
    if (l == 2 && given[9] && p >= 1 && p < Systems) {
        for (int axis = 0; axis < 8; ++axis) {
            if (given[axis]) {
                workOffset[p][axis] = value[axis];
                workOffsetKnown[p] |= 1u << axis;
            }
        }
        if (p == model->currentSystem())
            queueWorkOffsets();
    } else if (l == 70 && given[9] && p != 0) {
        // G10 L70 of a work system (G92 too): the model has made the present position read
        // the values by moving the system's offset, not the axes. A board reports the new
        // offsets of its active system, or the program would take the position shown for
        // the machine's.
        const int n = p == 1 ? model->currentSystem() : p - 16;
        if (n < 1 || n >= Systems)
            return;
        for (int axis = 0; axis < 8; ++axis) {
            if (given[axis]) {
                workOffset[n][axis] = model->coordSystem(n).Get(quint8(axis));
                workOffsetKnown[n] |= 1u << axis;
            }
        }
        if (n == model->currentSystem())
            queueWorkOffsets();
    } else if ((l == 80 || l == 81) && p == SelectedToolVariable && given[10]) {
        selectedTool = value[10];
        if (toolChangePending) {
            toolChangePending = false;
            currentTool = selectedTool;
            queueWorkOffsets();
        }
    } else if ((l == 80 || l == 81) && p == CurrentToolVariable && given[10]) {
        currentTool = value[10];
        queueWorkOffsets();
    }
}

void CPrivodSimulator::adoptOffsetsBeforeSetting(const unsigned char *block)
{
    qint32 value[16] = {};
    bool given[16] = {};
    if (!readG10(block, value, given))
        return;
    if (!given[8] || !given[9] || value[8] != 70 || value[9] == 0)
        return;
    const int n = value[9] == 1 ? model->currentSystem() : value[9] - 16;
    if (n < 1 || n >= Systems)
        return;
    // Until then the model kept no offset of the axis and the program added its own: the
    // model takes that offset, and in the active system the axis's own position grows by it,
    // so that the reported position, and the machine's, stay.
    for (int axis = 0; axis < 8; ++axis) {
        if (!given[axis] || (workOffsetKnown[n] & (1u << axis)))
            continue;
        const qint32 offset = programOffset(n, axis);
        S_tech_param_t set{};
        set.techCode = G10Code;
        set.mask = (1u << axis) | 0x300u;
        const qint32 data[3] = {offset, 2, n};
        std::memcpy(set.data, data, sizeof data);
        set.dataLength = quint8(sizeof data);
        model->CmdGTech(&set, nullptr);
        if (n == model->currentSystem())
            model->SetCoordByIndex(axis, int(model->axis(axis).integerPosition() + offset));
        workOffset[n][axis] = offset;
        workOffsetKnown[n] |= 1u << axis;
    }
}

void CPrivodSimulator::TakeTech(int code)
{
    if (code != ToolChangeCode)
        return;
    // The program sends the tool of the line of an M6 after the M6: the change takes the tool
    // selected so far and the one selected before the next move.
    currentTool = selectedTool;
    toolChangePending = true;
    queueWorkOffsets();
}

qint32 CPrivodSimulator::programOffset(int system, int axis) const
{
    if ((workOffsetKnown[system] & (1u << axis)) || !zelcnc)
        return workOffset[system][axis];
    return iround(zelcnc->getFVariable(WorkOffsetVariables + SystemStride * system + axis) *
                  WorkMode.stepsPerUnit[axis]);
}

qint64 CPrivodSimulator::machineSteps(int axis, const unsigned *positions) const
{
    // The limits bound the machine's travel as the program sees it: the reported position plus
    // the tool offset and the work offset the program adds (its own value for an axis no
    // G10 L2 wrote since the simulator started).
    const int system = model->currentSystem();
    const qint64 systemOffset = (workOffsetKnown[system] & (1u << axis))
                                    ? qint64(model->coordSystem(system).Get(quint8(axis)))
                                    : qint64(programOffset(system, axis));
    return qint64(qint32(positions[axis])) + model->toolOffset(axis) + systemOffset;
}

bool CPrivodSimulator::putBackOnSoftLimits()
{
    unsigned positions[Axes];
    model->GetAllCoord(positions);
    bool beyond = false;
    for (int axis = 0; axis < Axes; ++axis) {
        const qint64 position = machineSteps(axis, positions);
        qint64 limit = position;
        if (softLimitSet[axis][0] && position < softLimit[axis][0])
            limit = softLimit[axis][0];
        else if (softLimitSet[axis][1] && position > softLimit[axis][1])
            limit = softLimit[axis][1];
        if (limit == position)
            continue;
        beyond = true;
        // The model's own position moves by what the machine is beyond the limit.
        const qint64 own = qint64(qint32(positions[axis])) + model->toolOffset(axis) +
                           model->coordSystem(model->currentSystem()).Get(quint8(axis));
        model->SetCoordByIndex(axis, int(own + limit - position));
        qWarning() << "Simulator: soft limit of axis" << axis << "at" << limit;
    }
    return beyond;
}

bool CPrivodSimulator::CheckSoftLimits()
{
    if (!putBackOnSoftLimits())
        return false;
    queueBoardMessage(SoftLimitStopMessage);
    endProgram();
    return true;
}

bool CPrivodSimulator::CheckManualSoftLimits()
{
    if (!putBackOnSoftLimits())
        return false;
    // The board stops every jogging axis where it stands: no ramp carries one on.
    for (int axis = 0; axis < Axes; ++axis)
        manualSpeed[axis] = 0;
    manualActive = false;
    model->ClearCurrentDeltas();
    mode = ModeStopped;
    queueBoardMessage(SoftLimitStopMessage);
    return true;
}

void CPrivodSimulator::holdAtSoftLimits()
{
    unsigned positions[Axes];
    model->GetAllCoord(positions);
    for (int axis = 0; axis < Axes; ++axis) {
        const qint64 position = machineSteps(axis, positions);
        const qint32 speed = manualSpeed[axis];
        if ((speed < 0 && softLimitSet[axis][0] && position <= softLimit[axis][0]) ||
            (speed > 0 && softLimitSet[axis][1] && position >= softLimit[axis][1]))
            manualSpeed[axis] = 0;
    }
}

void CPrivodSimulator::CheckStepSoftLimits()
{
    if (putBackOnSoftLimits())
        queueBoardMessage(SoftLimitStopMessage);
}
