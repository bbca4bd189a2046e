#include <nc/cprgconvert.h>
#include <nc/splitcmd.h>

#include <core/qcmdrec.h>

#include <cmath>

namespace
{

void wrap(ZelXPoint &p, double R)
{
    const double radius = std::fabs(R);
    if (radius <= 0.0)
        return; // no cylinder: x / 0 has no angle
    const double b = p.x / radius;
    if (R >= 0.0) {
        const double outer = radius + p.z;
        p.z = p.z - outer * (1.0 - std::cos(b));
        p.x = std::sin(b) * outer;
    } else {
        const double inner = radius - p.z;
        p.z = p.z + inner * (1.0 - std::cos(b));
        p.x = std::sin(b) * inner;
    }
}

} // namespace

void CPrgConvert::Convert2DToCurved(QVector<QCmdRec *> *list, double R)
{
    if (!list)
        return;
    for (QCmdRec *r : qAsConst(*list)) {
        if (r->code != QCmdRec::CodeRapid && r->code != QCmdRec::CodeLine)
            continue;
        wrap(r->start, R);
        wrap(r->end, R);
    }
}

void CPrgConvert::SplitCmd(QCmdRec *rec, QVector<QCmdRec *> *out, double step, double tolerance)
{
    Q_UNUSED(tolerance);
    if (!rec || !out)
        return;
    if (rec->code == QCmdRec::CodeRapid)
        step = RapidStep;
    step = std::max(step, MinStep);
    double length = 0.0;
    switch (rec->code) {
    case QCmdRec::CodeRapid:
    case QCmdRec::CodeLine:
        length = moveLengthXYZ(rec);
        break;
    case QCmdRec::CodeArc:
        length = rec->getArcLength();
        break;
    default:
        out->append(new QCmdRec(rec));
        return;
    }
    appendPieces(rec, int(std::lround(length / step)) + 1, out);
}
