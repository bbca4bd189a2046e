#include <nc/splitcmd.h>

#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

double moveLengthXYZ(const QCmdRec *r)
{
    return std::sqrt((r->end.x - r->start.x) * (r->end.x - r->start.x) +
                     (r->end.y - r->start.y) * (r->end.y - r->start.y) +
                     (r->end.z - r->start.z) * (r->end.z - r->start.z));
}

ZelXPoint linearPoint(const ZelXPoint &a, const ZelXPoint &b, double f)
{
    ZelXPoint p;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, a.get(i) + (b.get(i) - a.get(i)) * f);
    return p;
}

void appendPieces(const QCmdRec *rec, int pieces, QVector<QCmdRec *> *out)
{
    if (!rec || !out)
        return;
    if (pieces < 1)
        pieces = 1;
    const bool arc = rec->code == QCmdRec::CodeArc;
    const PlaneAxes ax = planeAxes(rec->state.plane > 2 ? 0 : rec->state.plane);
    double startAngle = 0.0, sweep = 0.0, startRadius = 0.0, endRadius = 0.0;
    if (arc) {
        startAngle = rec->getStartAn();
        sweep = rec->getDeltaAn();
        startRadius = rec->getSRadius1();
        endRadius = rec->getERadius1();
    }
    ZelXPoint from = rec->start;
    for (int i = 1; i <= pieces; ++i) {
        const double f = double(i) / pieces;
        ZelXPoint to;
        if (i == pieces) {
            to = rec->end; // no rounding drift at the end
        } else {
            to = linearPoint(rec->start, rec->end, f);
            if (arc) {
                const double a = startAngle + sweep * f;
                const double r = startRadius + (endRadius - startRadius) * f;
                to.set(ax.first, rec->center.get(ax.first) + r * std::cos(a));
                to.set(ax.second, rec->center.get(ax.second) + r * std::sin(a));
            }
        }
        QCmdRec *piece = new QCmdRec(rec);
        if (arc)
            piece->code = QCmdRec::CodeLine;
        piece->start = from;
        piece->end = to;
        for (int k = 0; k < NUM_AXES_XPOINT; ++k)
            piece->center.set(k, to.get(k) - from.get(k));
        out->append(piece);
        from = to;
    }
}

namespace
{

// A job with coordinates far beyond any table would otherwise be cut into more pieces than
// memory holds: a record is cut into at most this many.
constexpr double MaxPieces = 1e6;

double recordLength(QCmdRec *r)
{
    if (zelcnc)
        return zelcnc->getCmdLength(r, 1);
    return r->code == QCmdRec::CodeArc ? r->getArcLength() : moveLengthXYZ(r);
}

// The end of piece k of n of an arc: on its circle (a spiral from the start to the end radius)
// in its plane, the helix axis and the further axes linear.
ZelXPoint arcCut(const QCmdRec *r, double t, double a0, double sweep, double r0, double r1)
{
    const PlaneAxes ax = planeAxes(r->state.plane);
    ZelXPoint p = linearPoint(r->start, r->end, t);
    const double angle = a0 + t * sweep;
    const double radius = r0 + t * (r1 - r0);
    p.set(ax.first, r->center.get(ax.first) + radius * std::cos(angle));
    p.set(ax.second, r->center.get(ax.second) + radius * std::sin(angle));
    return p;
}

} // namespace

void splitCmd(QVector<QCmdRec *> *records, double length)
{
    if (!records || !(length > 0.0))
        return;
    QVector<QCmdRec *> result;
    result.reserve(records->size());
    for (QCmdRec *r : qAsConst(*records)) {
        const bool arc = r->code == QCmdRec::CodeArc;
        if ((r->code != QCmdRec::CodeLine && !arc)) {
            result.append(r);
            continue;
        }
        const double byLength = std::floor(recordLength(r) / length) + 1.0;
        if (!(byLength >= 2.0)) {
            result.append(r);
            continue;
        }
        double pieces = std::min(byLength, MaxPieces);
        double a0 = 0.0, sweep = 0.0, r0 = 0.0, r1 = 0.0;
        if (arc) {
            if (r->state.plane == 3) {
                qWarning() << "Error(667): Unknown plane!" << r->state.plane;
                result.append(r);
                continue;
            }
            // A closed arc sweeps a whole turn: cut along it, never into arcs that start where
            // they end (each of which would run a whole circle).
            sweep = r->getDeltaAn();
            a0 = r->getStartAngle(1);
            r0 = r->getSRadius(1);
            r1 = r->getERadius(1);
            pieces = std::max(pieces, double(iround(std::fabs(sweep) / (M_PI / 2)) + 1));
        }
        const int n = int(pieces);
        const ZelXPoint begin = r->start;
        ZelXPoint from = begin;
        for (int k = 1; k < n; ++k) {
            const double t = double(k) / n;
            QCmdRec *piece = new QCmdRec(r);
            piece->start = from;
            piece->end = arc ? arcCut(r, t, a0, sweep, r0, r1) : linearPoint(begin, r->end, t);
            if (k > 1)
                piece->state.flyCode = 0;
            result.append(piece);
            from = piece->end;
        }
        r->start = from;
        r->state.flyCode = 0;
        result.append(r);
    }
    records->swap(result);
}
