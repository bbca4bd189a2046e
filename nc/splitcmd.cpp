#include <nc/splitcmd.h>

#include <core/planeaxes.h>
#include <core/qcmdrec.h>

#include <cmath>

double moveLengthXYZ(const QCmdRec *r)
{
    return std::sqrt((r->end.x - r->start.x) * (r->end.x - r->start.x) +
                     (r->end.y - r->start.y) * (r->end.y - r->start.y) +
                     (r->end.z - r->start.z) * (r->end.z - r->start.z));
}

namespace
{

ZelXPoint linearAt(const ZelXPoint &a, const ZelXPoint &b, double f)
{
    ZelXPoint p;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, a.get(i) + (b.get(i) - a.get(i)) * f);
    return p;
}

} // namespace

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
            to = linearAt(rec->start, rec->end, f);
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

void splitCmd(QVector<QCmdRec *> *records, double length)
{
    if (!records || !(length > 0.0))
        return;
    QVector<QCmdRec *> result;
    result.reserve(records->size());
    for (QCmdRec *r : qAsConst(*records)) {
        if (r->code != QCmdRec::CodeLine && r->code != QCmdRec::CodeArc) {
            result.append(r);
            continue;
        }
        const double l = r->code == QCmdRec::CodeArc ? r->getArcLength() : moveLengthXYZ(r);
        appendPieces(r, int(std::floor(l / length)) + 1, &result);
        delete r;
    }
    records->swap(result);
}
