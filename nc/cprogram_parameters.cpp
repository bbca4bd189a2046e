/*
 * Builds the records for G10 L80, which sets a numbered variable, and applies the effects a few of
 * those variables have on the parse state. Both record builders start from the same bare record at
 * currentPoint. One serves 5409 alone, while the other sends its variable through parsePrgG10L80,
 * which may change the record's centre and mask as well as cmdState. The state is given to the
 * record last, so that it includes what the record's own variable has just changed.
 */
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>

#include <cmath>

namespace
{

// A G10 L80 record for variable n and value v at `point`, with the L, P and Q flags.
QCmdRec *newG10L80(int n, double v, const ZelXPoint &point)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeGCode);
    record->techCode = 10;
    record->param1 = 80;
    record->param2 = qint16(n);
    record->paramValue = v;
    record->start = point;
    record->end = point;
    return record;
}

} // namespace

void CProgram::parsePrgG10L80(int n, double v, QCmdRec *record, unsigned short &mask)
{
    const int t = iround(v);
    switch (n) {
    case 5400: {
        // A lathe with a diameter X gets half the X length, 15 for a length of 30, and no C
        // offset.
        const bool diameter = zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
        ZelXPoint centre;
        centre.set(0, diameter ? zelcnc->toolLengthX0(t) / 2.0 : zelcnc->toolLengthX0(t));
        centre.set(1, zelcnc->toolLengthY0(t));
        centre.set(2, zelcnc->toolLengthZ0(t));
        if (!diameter) {
            double c = 0.0;
            if (t == 0)
                c = zelcnc->toolOffsetC(0);
            else if (t >= 1 && t <= 100)
                c = zelcnc->toolOffsetC(0) + zelcnc->toolOffsetC(t);
            centre.set(5, c);
        }
        record->center = centre;
        mask |= 7;
        setKStateToolNumber(t);
        break;
    }
    case 5409:
        // Truncated, not rounded: 7.9 makes tool 7 the next one.
        setKStateToolNext(unsigned(qint32(std::trunc(v))));
        break;
    case 5701:
        newSnapshot()->technology = qint16(std::trunc(v));
        break;
    case 7005:
        if (zelcnc->knifeGcodeSupport() && t != 0) {
            cmdState.knifeMode = 1;
            cmdState.knifeJob = 1;
        } else {
            cmdState.knifeMode = 0;
        }
        break;
    case 7605:
    case 7695:
        // The rounded value decides, so 0.4 leaves the feed alone.
        if (t > 0)
            cmdState.setFeedSpeed(v);
        break;
    default:
        break;
    }
}

void CProgram::append5409(int t)
{
    QCmdRec *record = newG10L80(5409, t, currentPoint);
    setVariable(5409, t);
    setKStateToolNext(unsigned(t));
    // L (0x100), P (0x200) and Q (0x400) are marked as given, with no axis bit.
    record->axisMask = 0x700;
    record->setState(&cmdState);
    appendCProg(record);
}

QCmdRec *CProgram::addG10L80(int n, double v)
{
    QCmdRec *record = newG10L80(n, v, currentPoint);
    record->center = currentPoint;
    unsigned short mask = 0x700;
    parsePrgG10L80(n, v, record, mask);
    record->axisMask = mask;
    record->setState(&cmdState);
    return record;
}
