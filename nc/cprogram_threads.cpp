/*
 * Expands lathe thread cycles into motion records. setupG76() reads either a one-block cycle or a
 * pair of blocks into g76Data, and appendG76() works out the pass depths and adds four moves for
 * each pass. setupLatheG92() fills g92ThreadData from one block, and appendG92thread() makes a
 * single pass of it. Both structures outlive the block, so an X that is left out keeps its earlier
 * value. The records reach cprog through appendThreadMove().
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>

#include <QDebug>
#include <QVector>
#include <cmath>

namespace
{

// Tangent of 30 degrees, half the angle of a 60 degree thread profile.
constexpr double Tan30 = 0.5773502691896257;
// The P field of the single-pass thread.
constexpr int SinglePassFlag = 0x80;

// False without a zelcnc object. Where it is true, callers halve X words, so the thread data holds
// X as a radius.
bool diameterProgramming()
{
    return zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
}

// The record has no source line or state yet; appendThreadMove() must add both before it goes into
// the program.
QCmdRec *threadRapid(unsigned short mask, const ZelXPoint &from, const ZelXPoint &to)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeRapid);
    record->start = from;
    record->end = to;
    record->center = to;
    record->axisMask = mask;
    return record;
}

// L is a bit set: 1 pulls in, 2 pulls out, 3 does both. The thread records carry the flags with
// the same bit values.
void setPullFlags(g76_data_t *data, int l)
{
    data->pullIn = (l & 1) != 0;
    data->pullOut = (l & 2) != 0;
}

} // namespace

// Unless g76Fusion() is on, the word is in thousandths: P1500 becomes 1.5 before unitFactor is
// applied.
double CProgram::g76Depth(const CGcodeCmd *block, char letter, bool diameter) const
{
    double v = block->GetVar(letter);
    if (!(zelcnc && zelcnc->g76Fusion())) {
        v /= 1000.0;
        if (diameter && diameterProgramming())
            v *= 2.0;
    }
    return v * unitFactor;
}

// Tells three forms apart by their words. K or D makes a complete cycle; a block without X, Z and
// F is the first line of a pair and only stores values; anything else is the second line, which
// cuts only if a first line came before it.
void CProgram::setupG76(CGcodeCmd *block)
{
    g76_data_t &d = g76Data;
    if (block->isMask('X'))
        d.x = block->GetVar('X') * unitFactor * (diameterProgramming() ? 0.5 : 1.0);

    if (block->isMask('K') || block->isMask('D')) {
        d.pullIn = d.pullOut = false;
        d.chamfer = 0.0;
        d.startAngle = 0;
        if (block->isMask('K'))
            d.height = block->GetVar('K') * unitFactor;
        // D is both the first cut and the increment, so the roughing passes grow by equal steps.
        // If just one of K and D is given, the value of the other stays from an earlier cycle.
        if (block->isMask('D'))
            d.firstCut = d.minCut = block->GetVar('D') * unitFactor;
        if (block->isMask('Q'))
            d.startAngle = iround(block->GetVar('Q'));
        d.angle = block->GetVar('A');
        d.firstLineSeen = false;
        d.z = block->GetVar('Z') * unitFactor;
        d.taper = block->GetVar('I') * unitFactor;
        d.lead = getFeed(block) * unitFactor;
        d.finishAllowance = 0.0;
        d.finishPasses = 0;
        d.infeed = iround(block->GetVar('P'));
        setPullFlags(&d, iround(block->GetVar('L')));
        d.chamfer = block->GetVar('E');
        appendG76(&d, currentPoint);
        return;
    }

    const bool secondLine = block->isMask('X') || block->isMask('Z') || block->isMask('F');
    if (!secondLine) {
        d.pullIn = d.pullOut = false;
        d.chamfer = 0.0;
        d.startAngle = 0;
        d.finishPasses = 0;
        d.angle = 0.0;
        if (block->isMask('P')) {
            // mmrraa: finishing passes, chamfer, tool angle.
            const int p = iround(block->GetVar('P'));
            // P021560 is read as 21560: 21560 / 10000 gives 2 finishing passes, 215 % 100 gives a
            // chamfer of 15, and the last two digits give an angle of 60.
            d.finishPasses = p / 10000;
            d.chamfer = (p / 100) % 100;
            if (d.chamfer > 0.0) {
                // The pull flags matter only with a chamfer; without L the default is to pull out
                // at the end and not to pull in.
                if (block->isMask('L'))
                    setPullFlags(&d, iround(block->GetVar('L')));
                else
                    d.pullOut = true;
                qDebug() << "G76data.PullIn Out" << d.pullIn << d.pullOut;
            }
            d.angle = p % 100;
        }
        // A missing Q leaves 0 here, which appendG76() raises to its smallest cut.
        d.minCut = block->isMask('Q') ? g76Depth(block, 'Q', true) : 0.0;
        d.finishAllowance = block->isMask('R') ? g76Depth(block, 'R', false) : 0.0;
        d.firstLineSeen = true;
        return;
    }

    if (d.firstLineSeen) {
        d.height = block->isMask('P') ? g76Depth(block, 'P', false) : 0.0;
        d.firstCut = block->isMask('Q') ? g76Depth(block, 'Q', true) : 0.0;
        d.z = block->GetVar('Z') * unitFactor;
        d.taper = block->GetVar('I') * unitFactor;
        d.lead = getFeed(block) * unitFactor;
        d.infeed = zelcnc ? zelcnc->latheInfeed() : 0;
        // Cleared before appendG76(), which can throw; otherwise a later block could still pair up
        // with this first line.
        d.firstLineSeen = false;
        appendG76(&d, currentPoint);
    }
    d.firstLineSeen = false;
}

// S sets the spindle limit and ends the block's work here, even if F is present. Without S, it is
// F that marks a thread; a block with neither changes nothing.
void CProgram::setupLatheG92(CGcodeCmd *block)
{
    if (block->isMask('S')) {
        cmdState.spindleLimit = block->GetVar('S');
        return;
    }
    if (!block->isMask('F'))
        return;
    g76_data_t &d = g92ThreadData;
    if (block->isMask('X'))
        d.x = block->GetVar('X') * unitFactor * (diameterProgramming() ? 0.5 : 1.0);
    d.z = block->GetVar('Z') * unitFactor;
    d.lead = getFeed(block) * unitFactor;
    d.pullIn = d.pullOut = false;
    d.chamfer = 0.0;
    d.startAngle = 0;
    d.finishPasses = 0;
    d.angle = 0.0;
    d.firstLineSeen = false;
    d.height = d.firstCut = d.minCut = d.finishAllowance = 0.0;
    setPullFlags(&d, iround(block->GetVar('L')));
    if (block->isMask('P'))
        d.chamfer = iround(block->GetVar('P'));
    d.taper = block->isMask('I') ? block->GetVar('I') * unitFactor : 0.0;
    d.infeed = zelcnc ? zelcnc->latheInfeed() : 0;
    appendG92thread(&d, currentPoint);
}

// Does not test cprog; appendG76() and appendG92thread() do so before they build a record.
void CProgram::appendThreadMove(QCmdRec *record)
{
    record->srcLine = parseLine;
    record->setState(&cmdState);
    cprog->append(record);
}

// Both cycles use technology code 76; SinglePassFlag in param2 tells the single pass apart. Angle
// and flags are narrowed to 16 bits.
void CProgram::appendThreadRecord(const ZelXPoint &from, const ZelXPoint &to,
                                  const ZelXPoint &centre, double lead, int angle, int flags,
                                  double chamfer)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeGCode);
    record->techCode = 76;
    record->techValue = lead;
    record->start = from;
    record->end = to;
    record->center = centre;
    record->param1 = qint16(angle);
    record->param2 = qint16(flags);
    record->paramValue = chamfer;
    appendThreadMove(record);
}

void CProgram::appendG76(g76_data_t *data, const ZelXPoint &start)
{
    if (!cprog)
        return;
    // The depth loop advances by minCut, so a zero would keep it at the same depth until the count
    // limit stops it. This also has to precede the next test, which falls back on minCut.
    if (data->minCut < 0.005)
        data->minCut = 0.005;
    if (data->firstCut < 0.005)
        data->firstCut = data->minCut;
    // Roughing stops short of the full height by this allowance. With no finishing pass to remove
    // it, the thread would stay too shallow.
    if (data->finishPasses <= 0)
        data->finishAllowance = 0.0;
    // A height above 50 is taken as thousandths, so 1300 becomes 1.3, and the cuts are scaled
    // along with it to keep their proportion.
    if (data->height > 50.0) {
        data->height /= 1000.0;
        data->firstCut /= 1000.0;
        data->minCut /= 1000.0;
        data->finishAllowance /= 1000.0;
    }
    // Sign of the offset from the final X back towards the start: 1 when the tool starts at or
    // above the thread's X, -1 when it starts below.
    const double l = data->x > start.x ? -1.0 : 1.0;
    const int mode = data->infeed;

    QVector<double> depths;
    // Modes 1 and 2 take the depths from the table and ignore the cut values of the block; other
    // modes compute them. For the sideways shift, 1 pairs with 3 and 2 with 4.
    if (mode == 1 || mode == 2) {
        const iso_thread_data_t *row = nullptr;
        for (const iso_thread_data_t &r : threadTable) {
            // Takes the first row that is not finer than the lead, so the rows must be in rising
            // order of pitch: between 1.0 and 1.5, a lead of 1.25 gets the 1.5 row.
            if (r.pitch >= data->lead) {
                row = &r;
                break;
            }
        }
        if (!row) {
            kmessage(tr("Error Parcing G76."), 1);
            return;
        }
        const int passes = qMin(row->passes, int(sizeof(row->passDepth) / sizeof(double)));
        for (int k = 0; k < passes; ++k)
            depths.append(row->passDepth[k]);
    } else {
        auto postPassCount = [data](int count, double b, double d) {
            const QString text = QString::asprintf(
                "ERROR:G76:npasses%d   depth(%f,%f,%f)  %f<%f (%f)", count, data->firstCut,
                data->minCut, data->finishAllowance, b, d, data->height);
            qWarning().noquote() << text;
            kmessage(text, 1);
        };
        // Depths are totals from the surface, not steps. Height 1.0, first cut 0.4, increment 0.2,
        // allowance 0.1 and two finishing passes give 0.4, 0.6, 0.8, 0.9, 1.0, 1.0.
        const double d = data->height - data->finishAllowance;
        double b = qMin(d, data->firstCut);
        // The small margin keeps a rounding remainder from adding a pass of almost no depth.
        while (d - 0.000001 > b) {
            depths.append(b);
            b = qMin(d, b + data->minCut);
            if (depths.size() >= 120) {
                postPassCount(121, b, d);
                return;
            }
        }
        // The finishing passes and the last pass must fit the pass list as well: a thread
        // beyond it is refused rather than cut with passes missing.
        const int total = depths.size() + qMax(0, data->finishPasses) + 1;
        if (total > ThreadPassLimit) {
            postPassCount(total, b, d);
            m_lineFault = CycleOutOfBounds;
            throw int(CycleOutOfBounds);
        }
        // The first finishing step removes the whole allowance; with f at 0 the passes after it
        // repeat the full depth.
        double f = data->finishAllowance;
        for (int k = 0; k < data->finishPasses; ++k) {
            depths.append(b);
            b = qMin(data->height, b + f);
            f = 0.0;
        }
        depths.append(b);
    }

    const double c = data->chamfer * data->height / 100.0;
    const bool m23 = cmdState.m23State;
    double previousV = 0.0;
    double previousU = 0.0;
    for (int k = 1; k <= depths.size(); ++k) {
        // What is left to cut after this pass, with its sign; it is 0 at full depth, where X is
        // the programmed one.
        const double v = (data->height - depths[k - 1]) * l;
        double u = 0.0;
        if (mode == 1 || mode == 3) {
            u = data->angle != 0.0 ? std::tan((data->angle - 1.0) * M_PI / 180.0) * v : Tan30 * v;
        } else if (mode == 2 || mode == 4) {
            // Alternates the side from pass to pass. For v of 0.6, 0.4 and 0.2 the shift u is
            // about 0.173, 0.231 and 0.173.
            const double s = (v - previousV) * Tan30 * 0.5;
            u = k % 2 == 1 ? previousU + s : previousU - s;
        }
        previousV = v;
        previousU = u;
        double w = 0.0;
        if (m23 && data->pullIn) {
            w = (4.0 * cmdState.spindleSpeed * 0.000128 + c) * l;
            if (diameterProgramming())
                w *= 0.5;
        }
        ZelXPoint s = start;
        s.x = data->x + v + w;
        s.z = start.z + u;
        appendThreadMove(threadRapid(MaskX | MaskZ, start, s));
        ZelXPoint e = start;
        e.x = s.x + data->taper;
        e.z = data->z;
        appendThreadRecord(s, e, ZelXPoint(), data->lead, data->startAngle / 100,
                           m23 ? int(data->pullIn) + 2 * int(data->pullOut) : 0, m23 ? c : 0.0);
        // Leaves the thread along X first and only then goes back along Z, since a direct return
        // would cross the thread. Ending at start lets the next pass begin from the same point.
        const ZelXPoint out = withZ(start, data->z);
        appendThreadMove(threadRapid(MaskX, e, out));
        appendThreadMove(threadRapid(MaskZ, out, start));
    }
}

// Runs start, a, e, b and back to start; the thread is cut from a to e, and taper is the X
// difference between these two.
void CProgram::appendG92thread(g76_data_t *data, const ZelXPoint &start)
{
    if (!cprog)
        return;
    ZelXPoint a = start;
    a.x = data->x;
    ZelXPoint b = start;
    b.z = data->z;
    ZelXPoint e = start;
    e.x = data->x + data->taper;
    e.z = data->z;

    appendThreadMove(threadRapid(MaskX, start, a));
    // The pull bits are added to the pass flag, so pulling out alone gives 0x82 and both give
    // 0x83.
    int flags = SinglePassFlag;
    double length = 0.0;
    if (cmdState.m23State) {
        flags += int(data->pullIn) + 2 * int(data->pullOut);
        // Here the chamfer is a percentage of the lead, not of the height as in appendG76(): lead
        // 2 with P50 gives 1.0.
        length = data->lead * data->chamfer / 100.0;
        qDebug() << "G92-THREAD-PULL-IN-OUT  length=" << length << "flag" << Qt::hex << flags;
    }
    appendThreadRecord(a, e, b, data->lead, 0, flags, length);
    appendThreadMove(threadRapid(MaskX, e, b));
    appendThreadMove(threadRapid(MaskX | MaskZ, b, start));
    qDebug() << "APPEND-G92-THREAD";
}
