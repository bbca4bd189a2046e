/*
 * Turns the reference, probing, position-setting, G10 and threading codes into records.
 * appendSpecialMove switches on the G number times ten and passes the larger cases to methods of
 * their own. They share currentPoint, the parse variables that hold stored positions and offsets,
 * and cmdState. For a move the order matters: the record takes currentPoint as its start before
 * the point is moved on, and it takes cmdState after the modal flags have been changed, or it
 * would describe a different move.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <cmath>

namespace
{

// Each base is the variable of axis 0, and axis n lies at base + n: Y of the G28 position is 5162.
// Work offsets repeat every 20 variables, one block for each system.
constexpr int G28Base = 5161;
constexpr int G30Base = 5181;
constexpr int WorkOffsetBase = 5221;

// The G number of a reference or probing record, times ten (G38.2 is 382).
int tenths(double g)
{
    // Rounding matters because a code such as 38.2 has no exact binary form; plain truncation
    // could land one below the case label.
    return iround(g * 10.0);
}

bool given(unsigned short mask, int axis)
{
    return (mask & (1u << axis)) != 0;
}

// The variable of the stored position a G28.x or G30.1 code stores into or recalls from.
int storeBase(double g)
{
    // The codes work in pairs: 28.5, 28.6 and 28.7 recall what 28.2, 28.3 and 28.4 stored. 0 means
    // the code has no store.
    switch (tenths(g)) {
    case 281:
        return G28Base;
    case 301:
        return G30Base;
    case 282:
    case 285:
        return 5441;
    case 283:
    case 286:
        return 5501;
    case 284:
    case 287:
        return 5511;
    default:
        return 0;
    }
}

bool diameterLathe()
{
    return zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
}

// A value the record's 16-bit G10 field (L or P) holds once truncated; not a NaN.
bool fitsG10Field(double value)
{
    // 32767.9 passes because it truncates to 32767, while 32768 does not. A NaN fails both
    // comparisons and so does not fit.
    const double t = std::trunc(value);
    return t >= -32768.0 && t <= 32767.0;
}

// A word as written, for messages: the letter and the value with all its digits.
QString wordText(char letter, double value)
{
    return QLatin1Char(letter) + QString::number(value, 'g', 15);
}

QCmdRec *newRecord(int code, unsigned short mask, const ZelXPoint &start)
{
    // End, centre and state are left to the caller, since they often depend on steps that come
    // after the start is taken.
    QCmdRec *record = new QCmdRec(code);
    record->axisMask = mask;
    record->start = start;
    return record;
}

} // namespace

void CProgram::appendG28_8(CGcodeCmd *block)
{
    // Called before setState, so that any change it makes to cmdState reaches this record. The
    // record itself stands still: start, centre and end are all currentPoint, with X and Y marked
    // by mask 3.
    setRapidFeed(block, 2);
    QCmdRec *record = newRecord(QCmdRec::CodeRapid, 3, currentPoint);
    record->techValue = 0;
    record->center = currentPoint;
    record->end = currentPoint;
    qDebug().noquote() << "G28.8" << currentPoint.out(3);
    record->setState(&cmdState);
    appendCProg(record);
}

bool CProgram::appendSpecialMove(double g, CGcodeCmd *block, const ZelXPoint &programmed,
                                 const ZelXPoint &target, const ZelXPoint &written,
                                 unsigned short mask)
{
    switch (tenths(g)) {
    case 382:
    case 383:
    case 384:
    case 385:
    case 389: {
        // A probe without an axis makes no record and is not reported as an error, unlike G28 or
        // G92 without one.
        if (!mask)
            return true;
        QCmdRec *record = newRecord(QCmdRec::CodeRapid, mask, currentPoint);
        record->center = programmed;
        record->end = target;
        record->techValue = tenths(g);
        // The start is already in the record, so the point may move now. Parsing goes on as if the
        // probe had travelled all the way to its target.
        assignAPoint(target);
        record->setState(&cmdState);
        appendCProg(record);
        return true;
    }
    case 285:
    case 286:
    case 287: {
        if (!mask)
            return true;
        QCmdRec *record = newRecord(QCmdRec::CodeRapid, mask, currentPoint);
        const int base = storeBase(g);
        // Only the given axes take their stored value; the others stay where they are. G28.5 with
        // Z reads 5441 + 2 = 5443.
        for (int n = 0; n < NUM_AXES_XPOINT; ++n)
            if (given(mask, n))
                setAPoint_i(n, base + n <= 15999 ? getFVariable(base + n) : 0.0);
        record->center = currentPoint;
        record->end = currentPoint;
        record->techValue = tenths(g);
        record->setState(&cmdState);
        appendCProg(record);
        return true;
    }
    case 280:
    case 300:
        return appendReferenceReturn(g, target, written, mask);
    case 281:
    case 301:
    case 282:
    case 283:
    case 284:
    case 289:
        return storePosition(g, block, programmed, mask);
    case 920:
        // On a lathe this makes no record and returns false.
        return latheMachine() ? false : appendSetPosition(programmed, mask);
    case 100:
        return appendG10(block, programmed, target, mask);
    case 320:
    case 330:
        appendThreadMove(block, mask);
        return true;
    default:
        qDebug() << "CProgram: no record for G" << g;
        return true;
    }
}

// Makes up to two rapids, one to the intermediate point and one to the reference. Both start from
// currentPoint, which therefore has to move to the intermediate target between them and to the
// reference position at the end.
bool CProgram::appendReferenceReturn(double g, const ZelXPoint &programTarget,
                                     const ZelXPoint &written, unsigned short mask)
{
    if (!mask) {
        // The operator must learn that the machine did not go to its reference.
        const QString text = QStringLiteral("G-codes parser error: G28/G30 with no axis given.");
        kmessage(text, 1);
        qDebug().noquote() << text;
        return false;
    }
    ZelXPoint target = programTarget;
    // With g91WithG28 set, the written words are distances even in absolute mode: from X40, a
    // written X5 aims at X45.
    if (g91WithG28 && cmdState.absolute) {
        for (int n = 0; n < NUM_AXES_XPOINT; ++n)
            if (given(mask, n))
                target.set(n, currentPoint.get(n) + written.get(n));
    }
    bool intermediate = false;
    // A word of zero, as in G28 X0, asks for no intermediate record. One non-zero word is enough,
    // and the record then carries the whole mask.
    for (int n = 0; n < NUM_AXES_XPOINT; ++n)
        if (given(mask, n) && std::fabs(written.get(n)) > 0.000001)
            intermediate = true;
    if (intermediate) {
        QCmdRec *record = newRecord(QCmdRec::CodeRapid, mask, currentPoint);
        record->techValue = 0;
        record->end = target;
        record->center = written;
        record->setState(&cmdState);
        appendCProg(record);
    }
    for (int n = 0; n < NUM_AXES_XPOINT; ++n)
        if (given(mask, n))
            setAPoint_i(n, target.get(n));
    setAbsoluteMask(mask);

    const int base = isGCode(g, 28) ? G28Base : G30Base;
    // Without a snapshot both numbers are 0, and for system 0 no work offset is subtracted.
    const int system = cmdState.prgState ? cmdState.prgState->coordSystem : 0;
    const int tool = cmdState.prgState ? cmdState.prgState->toolNumber : 0;
    QCmdRec *record = newRecord(QCmdRec::CodeRapid, mask, currentPoint);
    ZelXPoint reference = currentPoint;
    ZelXPoint position = currentPoint;
    for (int n = 0; n < NUM_AXES_XPOINT; ++n) {
        if (!given(mask, n))
            continue;
        // The stored value is a machine position, and the program position is what remains without
        // the work and tool offsets. With 100 stored for X, 30 as the offset of system 2 (variable
        // 5241) and a tool offset of 5, the program stands at 65.
        const double machine = getFVariable(base + n);
        reference.set(n, machine);
        const double offset = (system >= 1 && system <= 10)
                                  ? zelcnc->getFVariable(WorkOffsetBase + 20 * (system - 1) + n)
                                  : 0.0;
        position.set(n, machine - offset - zelcnc->toolOffset(tool, n, 0));
    }
    // The record gets the machine position, while currentPoint gets the program position, from
    // which the next move is measured.
    record->center = reference;
    record->end = reference;
    record->techValue = iround(g);
    for (int n = 0; n < NUM_AXES_XPOINT; ++n)
        if (given(mask, n))
            setAPoint_i(n, position.get(n));
    // The end of this record is an absolute machine position, so the flags have to be set before
    // setState. They are still set in cmdState when the method returns.
    cmdState.absolute = 1;
    cmdState.incremental = 0;
    cmdState.machineCoords = 1;
    record->setState(&cmdState);
    appendCProg(record);
    return true;
}

bool CProgram::storePosition(double g, CGcodeCmd *block, const ZelXPoint &programmed,
                             unsigned short mask)
{
    if (!mask) {
        kmessage(QStringLiteral(
                     "G-codes parser error: G28.1/G28.2/G30.1/G28.5 with no axis given."),
                 1);
        return false;
    }
    const bool g289 = tenths(g) == 289;
    QCmdRec *record = newRecord(QCmdRec::CodeGCode, mask, currentPoint);
    record->end = currentPoint;
    record->techCode = tenths(g);
    // G28.9 stores nothing: its record carries the programmed point as centre, and the method
    // returns false before the variables are written.
    if (g289) {
        record->center = programmed;
        setRapidFeed(block, 4);
    }
    record->setState(&cmdState);
    appendCProg(record);
    if (g289)
        return false;
    const int base = storeBase(g);
    // Axes the block leaves out keep the value stored earlier. G30.1 with Y writes 5182.
    for (int n = 0; n < NUM_AXES_XPOINT; ++n)
        if (given(mask, n))
            setVariable(base + n, currentPoint.get(n));
    return true;
}

bool CProgram::appendSetPosition(const ZelXPoint &programmed, unsigned short mask)
{
    if (!mask) {
        kmessage(QStringLiteral("G-codes parser error: G92 with no axis given."), 1);
        return false;
    }
    for (int n = 0; n < NUM_AXES_XPOINT; ++n) {
        if (!given(mask, n))
            continue;
        setAPoint_i(n, programmed.get(n));
        double machine = getFVariable(5021 + n);
        const int type = zelcnc->axisType(n);
        if (!(type == 0 || type == 1 || type == 2 || type == 9))
            machine *= CurrentDim2Rad;
        // The offset is chosen so that the present position reads as the programmed value. With a
        // machine value of 120, 20 in 5401 and X10 programmed, 5221 becomes 90, and 120 - 20 - 90
        // gives 10 again.
        setVariable(WorkOffsetBase + n, machine - getFVariable(5401 + n) - programmed.get(n));
    }
    QCmdRec *record = newRecord(QCmdRec::CodeGCode, mask | 0x300, currentPoint);
    record->techCode = 10;
    // G92 goes out as a G10 L70 P1, the form appendG10 gives an L70 for the active system; 0x300
    // in the mask marks L and P as given.
    record->param1 = 70;
    record->param2 = 1;
    record->end = currentPoint;
    record->center = programmed;
    record->setState(&cmdState);
    // Set after setState and on the record alone, so the record is absolute even in G91 while
    // cmdState keeps its mode.
    record->state.absolute = 1;
    appendCProg(record);
    return true;
}

// Reads L, P and Q only where they are written and adds a flag to mask for each, which tells a
// missing word from a written zero. The 16-bit casts rely on the range check that appendG10 makes
// first. The mask is not put in the record here, because the caller may still add to it.
QCmdRec *CProgram::newG10Record(const CGcodeCmd *block, const ZelXPoint &programmed,
                                unsigned short &mask)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeGCode);
    record->techCode = 10;
    if (block->isMask('L')) {
        record->param1 = qint16(block->GetVar('L'));
        mask |= 0x100;
    }
    if (block->isMask('P')) {
        record->param2 = qint16(block->GetVar('P'));
        mask |= 0x200;
    }
    if (block->isMask('Q')) {
        record->paramValue = block->GetVar('Q');
        mask |= 0x400;
    }
    record->start = currentPoint;
    record->end = currentPoint;
    record->center = programmed;
    record->setState(&cmdState);
    return record;
}

bool CProgram::appendG10(CGcodeCmd *block, const ZelXPoint &programmed, const ZelXPoint &target,
                         unsigned short axes)
{
    if (!block->isMask('L') && !block->isMask('P')) {
        kmessage(QStringLiteral("G-codes parser error: G10 without axes L/P values given."), 1);
        return false;
    }
    // A value the record cannot hold would reach the machine as another one (P70936 as P5400,
    // a tool change), and L80 and L81 write the variable P names: one the parse has not got
    // must not be written by the record either.
    for (const char letter : {'L', 'P'})
        if (block->isMask(letter) && !fitsG10Field(block->GetVar(letter)))
            refuseValue(wordText(letter, block->GetVar(letter)), QStringLiteral("-32768 to 32767"));
    const int l = block->isMask('L') ? int(block->GetVar('L')) : 0;
    const bool hasP = block->isMask('P');
    const double p = block->GetVar('P');
    // L80 rounds P and the other forms truncate it: P5400.6 names 5401 under L80 but 5400 under
    // L81.
    const int variable = l == 80 ? iround(p) : int(p);
    if ((l == 80 || l == 81) && (variable < 0 || variable >= VariableCount))
        refuseValue(wordText('P', p), QStringLiteral("0 to %1").arg(VariableCount - 1));

    // Kept apart from mask, where newG10Record sets bits 8 to 10 for L, P and Q; the offset update
    // must see axis bits only.
    const unsigned short axisMask = axes;
    unsigned short mask = axes;
    QCmdRec *record = newG10Record(block, programmed, mask);

    switch (l) {
    case 2: {
        // P is truncated, so P2.7 means system 2, whose Y offset is variable 5221 + 20 + 1 = 5242.
        const int system = int(p);
        if (!hasP || system < 1 || system > 9) {
            // Offsets of a system that does not exist would land in the wrong one.
            const QString text = QStringLiteral("G10-L2: Error: Wrong P-range (1...9):") +
                                 QLatin1Char(' ') + QString::number(p);
            kmessage(text, 1);
            qDebug().noquote() << text;
            delete record;
            return false;
        }
        // Only the axes the block names change; the others keep their offset.
        ZelXPoint offsets;
        for (int n = 0; n < 8; ++n) {
            if (!given(axisMask, n))
                continue;
            // The axis reader has already halved a diameter X.
            const double value = programmed.get(n);
            offsets.set(n, value);
            setVariable(WorkOffsetBase + 20 * (system - 1) + n, value);
        }
        // The snapshot counts systems from 0. Taking a new one leaves the offsets in the earlier
        // snapshots as they were.
        if (axisMask & 0xff)
            newSnapshot()->updateOffset(unsigned(system - 1), axisMask, &offsets);
        break;
    }
    case 70:
        if (hasP) {
            static const char Letters[] = "XYZABCUVW";
            for (int n = 0; n < NUM_AXES_XPOINT; ++n) {
                // The place of a letter in Letters is also its axis index, so B is axis 4.
                if (!block->isMask(Letters[n]))
                    continue;
                double value = block->GetVar(Letters[n]);
                if (n >= 3 && n <= 5)
                    value *= ZelCNCBase::isRotaryAxisType(zelcnc->axisType(n)) ? CurrentDim2Rad
                                                                               : unitFactor;
                record->end.set(n, value);
            }
            const int system = iround(p);
            const int active = cmdState.prgState ? cmdState.prgState->coordSystem : 0;
            // The active system is written as 1 and moves currentPoint at once. Another one up to
            // 9 gets 16 added, so system 3 goes out as 19, and currentPoint stays. Above 9, P
            // stays as newG10Record stored it.
            if (system == active) {
                record->param2 = 1;
                currentPoint = record->end;
            } else if (system <= 9) {
                record->param2 = qint16(system + 16);
            }
        } else {
            record->end = target;
        }
        break;
    case 80: {
        const int n = variable;
        // The record names the variable the parse writes (P rounded, not truncated).
        if (hasP)
            record->param2 = qint16(n);
        const double q = block->GetVar('Q');
        setVariable(n, q);
        parsePrgG10L80(n, q, record, mask);
        break;
    }
    case 81: {
        const int n = variable;
        // Here Q names a variable to copy from, not a value: with 7 in variable 100, P5400 Q100
        // selects tool 7. A source above 15999 reads as 0.
        const int source = iround(block->GetVar('Q'));
        const double value = source > 15999 ? 0.0 : getFVariable(source);
        setVariable(n, value);
        if (n == 5400) {
            const int t = iround(value);
            double x = zelcnc->toolLengthX0(t);
            if (diameterLathe())
                x *= 0.5;
            record->center = ZelXPoint();
            record->center.set(0, x);
            record->center.set(1, zelcnc->toolLengthY0(t));
            record->center.set(2, zelcnc->toolLengthZ0(t));
            for (int axis = 3; axis <= 5; ++axis)
                record->center.set(axis, t);
            mask |= 7;
            setKStateToolNumber(t);
        } else if (n == 5409) {
            setKStateToolNext(unsigned(qint32(std::trunc(value))));
        }
        break;
    }
    default:
        break;
    }
    // Set after the switch, because loading 5400 through L80 or L81 adds the X, Y and Z bits to
    // mask.
    record->axisMask = mask;
    appendCProg(record);
    return true;
}

void CProgram::appendThreadMove(CGcodeCmd *block, unsigned short mask)
{
    double lead = 0.0;
    // K wins over F when both are written, and with neither the lead is 0. F goes through getFeed
    // because it may refer to a variable.
    if (block->isMask('K'))
        lead = block->GetVar('K');
    else if (block->isMask('F'))
        lead = getFeed(block);
    QCmdRec *record = newRecord(QCmdRec::CodeGCode, mask, currentPoint);
    ZelXPoint centre;
    static const char Letters[] = "XYZ";
    for (int n = 0; n < 3; ++n) {
        if (!block->isMask(Letters[n]))
            continue;
        double value = block->GetVar(Letters[n]) * unitFactor;
        if (n == 0 && diameterLathe())
            value *= 0.5;
        // The centre keeps the word as written, scaled but never added to the position. On a
        // diameter lathe in G91, X20 from 5 gives a centre of 10 and an end of 15.
        centre.set(n, value);
        if (cmdState.absolute)
            setAPoint_i(n, value);
        else
            setAPoint_i(n, currentPoint.get(n) + value);
    }
    record->center = centre;
    // Read back after the loop, so axes without a word end where they started.
    record->end = currentPoint;
    qDebug().noquote() << "G33==CPROGRAM" << record->start.out(3) << record->end.out(3)
                       << "th=" << lead;
    record->techValue = lead;
    record->techCode = 33;
    record->setState(&cmdState);
    appendCProg(record);
}
