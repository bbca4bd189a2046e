/*
 * Cuts lines and arcs of workList into shorter records when one would outlast a controller block,
 * and divides an arc in two at a given fraction. SplitLongCmd derives the duration from the path
 * length and the end speeds, pieceCount turns it into a number of parts, and placeParts writes the
 * parts into the list. The cuts lie at equal time intervals, so on a ramp the pieces differ in
 * length. A result of 0 means the move stays whole. A move needing too many parts also sets
 * m_splitRefused, which startInterpreterStep clears before splitting and tests before it sends
 * anything.
 */
#include <motion/zelinterpreter.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QVector>
#include <algorithm>
#include <cmath>

// A controller block lasts at most this many controller cycles.
static const double LongestBlockCycles = 60000.0;

double ZelInterpreter::longestPieceTime()
{
    // SplitLongCmd takes a result that is not above zero as no usable limit and leaves the move
    // whole.
    return LongestBlockCycles * shortMinimumTime();
}

// One piece of a subdivided move in execution order.
struct Cut {
    ZelXPoint point;
    double speed;
};

// Gives `rec` and the new pieces the parts between the cuts, in execution order: the new
// pieces go before the record forward, so that the cursor stays on its last part, and after
// it backward, where the record is the part the re-planning reaches last. Only the first
// part keeps the on-the-fly code. `abc` scales the A, B, C speeds of a rotary-only move.
static void placeParts(ZelInterpreter &in, int &index, QCmdRec *rec, const QVector<Cut> &cuts,
                       const double *abc)
{
    const int n = cuts.size() - 1;
    const quint16 fly = rec->state.flyCode;
    auto shape = [&](QCmdRec *piece, int part) {
        const Cut &p = cuts[part];
        const Cut &q = cuts[part + 1];
        if (abc)
            piece->setABCMoving(1, p.point, q.point, abc[0] * p.speed, abc[1] * p.speed,
                                abc[2] * p.speed, abc[0] * q.speed, abc[1] * q.speed,
                                abc[2] * q.speed);
        else
            piece->setMoving(1, p.point, q.point, p.speed, q.speed);
        piece->state.flyCode = part == 0 ? fly : 0;
    };
    // The copy is taken before shape() changes the record, so each new piece inherits the unsplit
    // move's other fields.
    const QCmdRec model(*rec);
    if (in.splitDirection > 0) {
        for (int part = 0; part < n - 1; ++part) {
            QCmdRec *piece = new QCmdRec(model);
            shape(piece, part);
            // Advancing index with each insertion keeps it on `rec`, which becomes the last part.
            in.workList.insert(index++, piece);
        }
        shape(rec, n - 1);
    } else {
        for (int part = n - 1; part >= 1; --part) {
            QCmdRec *piece = new QCmdRec(model);
            shape(piece, part);
            // Inserting the last part first at the same position leaves the list as rec, part 1,
            // part 2 and so on, with index unchanged.
            in.workList.insert(index + 1, piece);
        }
        shape(rec, 0);
    }
}

int ZelInterpreter::pieceCount(const QCmdRec *piece, double wanted)
{
    // The test comes before the conversion because a huge or NaN count must not be cast to int.
    // The fraction is dropped: callers add 1 to the time ratio, so 2.5 block times give 3.5 and
    // thus 3 pieces.
    if (wanted < double(PassLimit + 1))
        return int(wanted);
    // Refused once; the pieces the split still makes of the same move stay whole.
    if (!m_splitRefused) {
        m_splitRefused = true;
        kmessage(tr("Line %1: %2. Program Aborted")
                     .arg(piece->srcLine + 1)
                     .arg(tr("the move would be cut into more than %1 blocks").arg(PassLimit)),
                 1);
    }
    return 0;
}

int ZelInterpreter::SplitLongCmd(int &index, QCmdRec *piece)
{
    const double longest = longestPieceTime();
    if (!piece || !(longest > 0.0))
        return 0;
    // These are references into the piece, and placeParts overwrites its end points. The cuts
    // therefore hold copies, and nothing reads start or end after that call.
    const ZelXPoint &start = piece->start;
    const ZelXPoint &end = piece->end;
    // Slot 0 is used as the speed along the path for arcs and for lines that have a length.
    const double v0 = piece->startSpeeds[0];
    const double v1 = piece->endSpeeds[0];

    if (piece->code == QCmdRec::CodeLine) {
        double len = zelcnc->getCmdLength(piece, 1);
        double a0 = v0, a1 = v1;
        double abc[3] = {0.0, 0.0, 0.0};
        bool rotaryOnly = false;
        // No path length means that only other axes may move. The masked axis from 3 to 7 with the
        // longest travel then leads, and its travel and speeds stand in for the path's. The
        // negated comparison also catches NaN.
        if (!(std::fabs(len) >= 0.000000001)) {
            int lead = -1;
            double travel = 0.0;
            for (int i = 3; i < 8; ++i) {
                const double t = std::fabs(end.get(i) - start.get(i));
                if ((piece->axisMask & (1u << i)) && t > travel) {
                    travel = t;
                    lead = i;
                }
            }
            if (lead < 0 || travel < 0.000000001)
                return 0;
            len = travel;
            a0 = std::fabs(piece->startSpeeds[lead]);
            a1 = std::fabs(piece->endSpeeds[lead]);
            // A, B and C speeds are kept as shares of the leading axis: with travels of 90 and 45
            // the shares are 1 and 0.5, so a cut at speed 10 gives the second axis 5.
            for (int i = 0; i < 3; ++i)
                abc[i] = std::fabs(end.get(3 + i) - start.get(3 + i)) / travel;
            rotaryOnly = true;
        }
        len = std::fabs(len);
        // With both speeds zero the duration below would divide by zero.
        if (!(a0 + a1 > 0.0))
            return 0;
        // Under constant acceleration the mean speed is (a0 + a1) / 2, hence the factor 2.
        const double total = 2 * len / (a0 + a1);
        const int n = pieceCount(piece, total / longest + 1);
        if (n < 2)
            return 0;
        QVector<Cut> cuts;
        cuts.reserve(n + 1);
        for (int i = 0; i <= n; ++i) {
            const double q = (a1 - a0) * i / n;
            // Fraction of the path covered after i of n equal time steps. From speed 0 to 10 with
            // n = 2, the middle cut has q = 5 and s = 0.5 * 5 / 10 = 0.25: a quarter of the way at
            // half the time.
            const double s = (double(i) / n) * (2 * a0 + q) * total / 2 / len;
            ZelXPoint p;
            for (int k = 0; k < NUM_AXES_XPOINT; ++k)
                p.set(k, start.get(k) + (end.get(k) - start.get(k)) * s);
            // The last cut takes the end point itself, so rounding in s cannot shift the target of
            // the move.
            cuts.append({i == n ? end : p, a0 + q});
        }
        cuts[0].point = start;
        placeParts(*this, index, piece, cuts, rotaryOnly ? abc : nullptr);
        return n;
    }

    if (piece->code != QCmdRec::CodeArc)
        return 0;
    double travel = 0.0;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        travel += std::fabs(end.get(i) - start.get(i));
    if (travel < 0.001)
        qDebug() << "too short arc, change to line::" << travel << "Line:" << piece->srcLine;
    if (std::fabs(piece->getSRadius1() - piece->getERadius1()) > 1)
        qDebug() << "!!!REDFLAG!!!" << piece->numNC << piece->srcLine;

    // Cut in execution order; the arc's own direction is its direction of travel.
    const PlaneAxes ax = planeAxes(piece->state.plane);
    const double a0 = piece->getStartAngle(1);
    const double sweep =
        CalcDelta(a0, piece->getStartAngle(1, &end), piece->arcDir, piece->meetInPlane(start, end));
    const double rS = piece->getSRadius(1);
    const double rE = piece->getSRadius(1, &end);
    const double dR = rE - rS;
    // Measured over this sweep: a closed circle has no sweep between its end points.
    const double helix =
        (piece->axisMask & (1u << ax.helix)) ? end.get(ax.helix) - start.get(ax.helix) : 0.0;
    // Mean radius times sweep gives the length in the plane, which also covers arcs whose radius
    // changes; the helix travel is joined at a right angle.
    const double arcLen = std::hypot((rS + dR / 2) * sweep, helix);
    if (!(arcLen > 0.0) || !(v0 + v1 > 0.0))
        return 0;
    const double total = 2 * arcLen / (v0 + v1);
    // The larger of two counts wins: one by time and one by angle. A quarter turn gives 1 + 1 = 2
    // pieces and a full circle 4 + 1 = 5, even when the move is fast enough for one block.
    const int n = pieceCount(
        piece, std::max(total / longest + 1, double(iround(std::fabs(sweep) / (M_PI / 2)) + 1)));
    if (n < 2)
        return 0;
    const double lh = std::fabs((rS + dR / 2) * sweep);
    const double sgn = sweep < 0 ? -1.0 : 1.0;
    QVector<Cut> cuts;
    cuts.reserve(n + 1);
    cuts.append({start, v0});
    ZelXPoint previous = start;
    for (int j = 1; j < n; ++j) {
        const double q = (v1 - v0) * j / n;
        const double s = (double(j) / n) * (2 * v0 + q) * total / 2 / arcLen;
        ZelXPoint p = previous;
        for (int k = 0; k < 8; ++k)
            p.set(k, start.get(k) + (end.get(k) - start.get(k)) * s);
        p.set(8, start.get(8));
        if (piece->state.plane <= 2) {
            const double r = rS + dR * s;
            // Distance covered in the plane divided by the mean radius so far. With radii 10 to 20
            // over 1 rad, lh is 15 and halfway the angle is 7.5 / 12.5 = 0.6 rad, since the inner
            // part is shorter. At s = 1 it yields the full sweep.
            const double angle = a0 + sgn * lh * s / (rS + dR * s / 2);
            p.set(ax.first, piece->center.get(ax.first) + r * std::cos(angle));
            p.set(ax.second, piece->center.get(ax.second) + r * std::sin(angle));
        } else {
            qWarning() << "Error(667): Unknown plane!" << piece->state.plane;
            p.set(ax.first, previous.get(ax.first));
            p.set(ax.second, previous.get(ax.second));
        }
        cuts.append({p, v0 + q});
        previous = p;
    }
    cuts.append({end, v1});
    placeParts(*this, index, piece, cuts, nullptr);
    return n;
}

// Only the end point, start point and start speed of `second` are set here, so the caller must
// have filled its other fields. Angle and radius both change linearly with the fraction: a radius
// from 10 to 14 is 11 at 0.25.
void ZelInterpreter::divideArc(QCmdRec *arc, QCmdRec *second, double fraction)
{
    const PlaneAxes ax = planeAxes(arc->state.plane);
    const double angle = arc->getStartAngle(1) + arc->getDeltaAn() * fraction;
    const double rS = arc->getSRadius(1);
    const double rE = arc->getSRadius(1, &arc->end);
    const double r = rS + (rE - rS) * fraction;
    ZelXPoint cut = arc->start;
    // Axes outside the plane are interpolated only if the record moves them; the others keep their
    // start value.
    for (int i = 0; i < 8; ++i)
        if (i != ax.first && i != ax.second && (arc->axisMask & (1u << i)))
            cut.set(i, arc->start.get(i) + (arc->end.get(i) - arc->start.get(i)) * fraction);
    cut.set(ax.first, arc->center.get(ax.first) + r * std::cos(angle));
    cut.set(ax.second, arc->center.get(ax.second) + r * std::sin(angle));
    // The old end must be handed over before the next line replaces it with the cut.
    second->end = arc->end;
    arc->end = cut;
    second->start = cut;
    // Both sides of the joint get the same speed, so the two halves meet without a jump.
    arc->endSpeeds[0] = arc->state.feed;
    second->startSpeeds[0] = arc->state.feed;
}
