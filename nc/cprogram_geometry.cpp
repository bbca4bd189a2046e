#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <cmath>

namespace
{

// The two axes of a plane and the third one; plane 3 counts as YZ.
struct Plane {
    int u;
    int v;
    int normal;
};

Plane planeOf(int plane)
{
    switch (plane) {
    case 0:
        return {0, 1, 2};
    case 1:
        return {0, 2, 1};
    default:
        return {1, 2, 0};
    }
}

bool allFinite(const ZelXPoint &p)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (!std::isfinite(p.get(i)))
            return false;
    return true;
}

// The point at `angle` on the circle of `record` in its plane; the other axes at `fraction` of
// the way from `from` to `to`.
ZelXPoint pointOnArc(const QCmdRec *record, double radius, double angle, const ZelXPoint &from,
                     const ZelXPoint &to, double fraction)
{
    const Plane pl = planeOf(record->state.plane);
    ZelXPoint p;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, from.get(i) + (to.get(i) - from.get(i)) * fraction);
    p.set(pl.u, record->center.get(pl.u) + radius * std::cos(angle));
    p.set(pl.v, record->center.get(pl.v) + radius * std::sin(angle));
    return p;
}

ZelXPoint interpolate(const ZelXPoint &from, const ZelXPoint &to, double fraction)
{
    ZelXPoint p;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, from.get(i) + (to.get(i) - from.get(i)) * fraction);
    return p;
}

// Height of an arc over its chord.
double arcHeight(double sweep, double radius)
{
    return (1.0 - std::cos(sweep / 2.0)) * radius;
}

bool rotary(int axis)
{
    return isRotaryAxis(axis);
}

} // namespace

double CProgram::fillGAxes(const CGcodeCmd *block, ZelXPoint &programmed, ZelXPoint &target,
                           ZelXPoint &written, unsigned short &mask)
{
    // Everything is worked out on copies and committed at the end: a refused block leaves the
    // current point, the rotation input and the flags as they were.
    ZelXPoint p = cmdState.absolute ? currentPoint : ZelXPoint();
    unsigned short m = mask;
    bool axes = cmdState.axisWords;
    ZelXPoint newRotationPoint = rotationPoint;
    ZelXPoint newRotationArcCentre = rotationArcCentre;

    const bool hasX = block->isMask('X');
    const bool hasY = block->isMask('Y');
    const bool hasZ = block->isMask('Z');
    const double X = block->GetVar('X');
    const double Y = block->GetVar('Y');
    const double Z = block->GetVar('Z');
    const bool diameter = zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
    const double xScale = diameter ? 0.5 : 1.0;
    const bool negateZ =
        zelcnc && zelcnc->multicamConvert() != 0 && !zelcnc->directRunActive();
    const int plane = cmdState.plane;

    if (cmdState.polar && (hasX || hasY || hasZ)) {
        m |= 0x7;
        axes = true;
        switch (plane) {
        case 0: {
            const double r = X * xScale * unitFactor;
            const double theta = Y * CurrentDim2Rad;
            if (hasZ)
                p.z = Z * unitFactor;
            p.x = r * std::cos(theta);
            p.y = r * std::sin(theta);
            break;
        }
        case 1: {
            const double r = X * xScale * unitFactor;
            const double theta = Z * CurrentDim2Rad;
            if (hasY)
                p.y = Y * unitFactor;
            p.x = r * std::cos(theta);
            p.z = r * std::sin(theta);
            break;
        }
        case 2: {
            const double r = Y * unitFactor;
            const double theta = Z * CurrentDim2Rad;
            if (hasX)
                p.x = X * unitFactor * xScale;
            p.y = r * std::cos(theta);
            p.z = r * std::sin(theta);
            break;
        }
        default:
            qDebug() << "UNKNOWN PLANE !!!!!!!!!!!!!!!!" << plane;
            break;
        }
    } else if (cmdState.rotation && (hasX || hasY || hasZ)) {
        m |= 0x7;
        axes = true;
        ZelXPoint q(rotationPoint.x, rotationPoint.y, rotationPoint.z);
        if (hasX)
            q.x = X * unitFactor * xScale;
        if (hasY)
            q.y = Y * unitFactor;
        if (hasZ)
            q.z = Z * unitFactor;
        ZelXPoint c(block->GetVar('I') * unitFactor, block->GetVar('J') * unitFactor,
                    block->GetVar('K') * unitFactor);
        if (!cmdState.arcCenterAbsolute) {
            c.x += rotationPoint.x;
            c.y += rotationPoint.y;
            c.z += rotationPoint.z;
        }
        newRotationPoint = q;
        newRotationArcCentre = c;
        if (plane == 3) {
            qDebug() << "UNKNOWN PLANE !!!!!!!!!!!!!!!!" << plane;
        } else {
            const Plane pl = planeOf(plane);
            auto turn = [&](const ZelXPoint &from, ZelXPoint &to) {
                const double du = from.get(pl.u) - rotationCentre.get(pl.u);
                const double dv = from.get(pl.v) - rotationCentre.get(pl.v);
                const double rho = std::hypot(du, dv);
                const double alpha = CalcAngle(du, dv) + rotationAngle;
                to.set(pl.u, rotationCentre.get(pl.u) + rho * std::cos(alpha));
                to.set(pl.v, rotationCentre.get(pl.v) + rho * std::sin(alpha));
            };
            turn(q, p);
            p.set(pl.normal, q.get(pl.normal));
            if (c.x != 0.0 || c.y != 0.0 || c.z != 0.0)
                turn(c, newRotationArcCentre);
        }
    } else {
        const bool mirrorX = cmdState.mirror & 1;
        const bool mirrorY = cmdState.mirror & 2;
        const bool mirrorZ = cmdState.mirror & 4;
        const bool swapXY = cmdState.mirror & 8;
        const bool machine = cmdState.machineCoords;
        if (hasX) {
            double v = X * xScale;
            int axis = 0;
            if (!machine) {
                if (mirrorX)
                    v = -v;
                if (swapXY)
                    axis = 1;
            }
            m |= 1u << axis;
            p.set(axis, v * unitFactor);
            axes = true;
        }
        if (hasY) {
            double v = Y;
            int axis = 1;
            if (!machine) {
                if (mirrorY)
                    v = -v;
                if (swapXY)
                    axis = 0;
            }
            m |= 1u << axis;
            p.set(axis, v * unitFactor);
            axes = true;
        }
        if (hasZ) {
            m |= 0x4;
            double v = Z * unitFactor;
            if (negateZ)
                v = -v;
            if (!machine && mirrorZ)
                v = -v;
            p.z = v;
            axes = true;
        }
        if (block->isMask('G') && block->isMask('R')) {
            const int g = iround(block->GetVar('G'));
            if (g == 74 || g == 84) {
                // The tapping cycles give the hole bottom as R.
                m |= 0x4;
                double v = block->GetVar('R') * unitFactor;
                if (negateZ)
                    v = -v;
                p.z = v;
                axes = true;
            }
        }
        if (!axes && (cmdState.motion == 3 || cmdState.motion == 4) &&
            (block->isMask('I') || block->isMask('J') || block->isMask('K')))
            axes = true; // a full circle from the current point
    }

    auto rotaryOrLinear = [this](int axis, double value) {
        return value * (rotary(axis) ? CurrentDim2Rad : unitFactor);
    };
    const bool eAsA = block->isMask('E') && zelcnc && zelcnc->printer3dEnabled();
    if (block->isMask('A') || eAsA) {
        m |= 0x8;
        p.a = rotaryOrLinear(3, block->GetVar(eAsA ? 'E' : 'A'));
        axes = true;
    }
    if (block->isMask('B')) {
        m |= 0x10;
        p.b = rotaryOrLinear(4, block->GetVar('B'));
        axes = true;
    }
    if (block->isMask('C')) {
        m |= 0x20;
        p.c = rotaryOrLinear(5, block->GetVar('C'));
        axes = true;
    }
    if (block->isMask('U')) {
        m |= 0x40;
        p.u = block->GetVar('U') * unitFactor;
        axes = true;
    }
    if (block->isMask('V')) {
        m |= 0x80;
        p.v = block->GetVar('V') * unitFactor;
        axes = true;
    }

    ZelXPoint t = p;
    if (!cmdState.absolute)
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            t.set(i, p.get(i) + currentPoint.get(i));

    if (scaleOn) {
        const double dx = t.x - scaleCentre.x;
        const double dy = t.y - scaleCentre.y;
        if (std::fabs(dx) + std::fabs(dy) > 0.000001) {
            const double alpha = CalcAngle(dx, dy) + scaleRotation;
            const double rho = std::hypot(dx, dy) * scale;
            t.x = scaleCentre.x + rho * std::cos(alpha);
            t.y = scaleCentre.y + rho * std::sin(alpha);
        }
        t.z = scaleCentre.z + (t.z - scaleCentre.z) * scale;
    }

    // A value beyond the double range (from a macro, or a unit or scale factor applied to a
    // huge word) must never reach a record or the current point.
    if (!allFinite(p) || !allFinite(t) || !allFinite(newRotationPoint) ||
        !allFinite(newRotationArcCentre))
        throw int(ValueNotFinite);

    programmed = p;
    target = t;
    written = p;
    mask = m;
    cmdState.axisWords = axes ? 1 : 0;
    rotationPoint = newRotationPoint;
    rotationArcCentre = newRotationArcCentre;
    return scaleOn ? t.z : 0.0;
}

int CProgram::fillCenterPointR(QCmdRec *record, double radius, const ZelXPoint &fallback)
{
    if (!std::isfinite(radius))
        throw int(ValueNotFinite);
    const Plane pl = planeOf(record->state.plane);
    const ZelXPoint &s = record->start;
    const ZelXPoint &e = record->end;
    const double du = e.get(pl.u) - s.get(pl.u);
    const double dv = e.get(pl.v) - s.get(pl.v);
    const double h = std::hypot(du, dv) / 2.0;
    double t = std::fabs(radius);
    const double u = h - t;
    if (u > 0.0) {
        if (u < 0.01 || u / t < 0.001) {
            radius += sign(radius) * u;
            t = std::fabs(radius);
        } else {
            const int line = record->srcLine >= 0 ? record->srcLine : parseLine;
            const QString text = tr("Error in R-based Arc") + QString::asprintf("(%d): ", line) +
                                 tr("Too small radius") +
                                 QString::asprintf(" (%1.5e>%1.5e)=%1.5e", h, t, std::fabs(u));
            kmessage(text, 1);
            qDebug().noquote() << "fillCenterPointR: half chord" << h << "radius" << t
                               << "line" << line;
            record->code = QCmdRec::CodeLine;
            record->center = fallback;
            return -1;
        }
    }
    // After the radius grew to the half chord, rounding may leave the ratio a hair above 1.
    const double alpha = t > 0.000000001 ? std::acos(qBound(-1.0, h / t, 1.0)) : 0.0;
    const double beta = CalcAngle(du, dv);
    const double gamma = sign(radius) * (record->arcDir < 0 ? -1 : 1) * alpha + beta;
    ZelXPoint c;
    c.set(pl.u, s.get(pl.u) + t * std::cos(gamma));
    c.set(pl.v, s.get(pl.v) + t * std::sin(gamma));
    c.set(pl.normal, e.get(pl.normal));
    record->center = c;
    return 0;
}

void CProgram::checkCompleteCircle(QCmdRec *record, const ZelXPoint &written)
{
    if (!record)
        return;
    // Pieces are made only when the record went into `cprog`; they go there too and carry no
    // on-the-fly code.
    auto makePiece = [record](const ZelXPoint &from, const ZelXPoint &to) {
        QCmdRec *piece = new QCmdRec(record);
        piece->start = from;
        piece->end = to;
        piece->state.flyCode = 0;
        return piece;
    };

    if (record->code == QCmdRec::CodeArc) {
        const double theta0 = record->getStartAngle(1, nullptr);
        const double r = record->getSRadius(1, nullptr);
        const double sweep = record->getDeltaAn();
        const int d = record->arcDir < 0 ? -1 : 1;
        const ZelXPoint start = record->start;
        const ZelXPoint end = record->end;

        if (record->completeCircle()) {
            expand2DExtrema(ZelXPoint(record->center.x - r, record->center.y - r, 0.0),
                            extentCount);
            expand2DExtrema(ZelXPoint(record->center.x + r, record->center.y + r, 0.0),
                            extentCount);
            const ZelXPoint p1 =
                pointOnArc(record, r, theta0 + d * 2.0943951023931953, start, end, 1.0 / 3.0);
            const ZelXPoint p2 =
                pointOnArc(record, r, theta0 + d * 4.1887902047863905, start, end, 2.0 / 3.0);
            if (!cprog)
                return;
            record->end = p1;
            appendCProg(makePiece(p1, p2));
            appendCProg(makePiece(p2, end));
            return;
        }

        const double s = arcHeight(sweep, r);
        if (s < 0.002) {
            record->code = QCmdRec::CodeLine;
            record->center = written;
            return;
        }
        if (r <= 10000.0)
            return;

        const int type = zelcnc ? zelcnc->machineType() : 0;
        const double tol = (type == 2 || type == 3) ? 0.01 : 0.001;
        int n = iround(s / tol);
        if (n <= 0 || !cprog)
            return;
        n = qMin(n + 1, 5000);
        auto flatten = [&](QCmdRec *piece) {
            if (arcHeight(piece->getDeltaAn(), piece->getSRadius(1, nullptr)) < tol) {
                piece->code = QCmdRec::CodeLine;
                piece->center = written;
            }
        };
        const double step = std::fabs(sweep) / n;
        ZelXPoint previous = pointOnArc(record, r, theta0 + d * step, start, end, 1.0 / n);
        const ZelXPoint centre = record->center;
        record->end = previous;
        for (int i = 2; i <= n; ++i) {
            const ZelXPoint next =
                i < n ? pointOnArc(record, r, theta0 + d * step * i, start, end, double(i) / n)
                      : end;
            QCmdRec *piece = makePiece(previous, next);
            piece->center = centre;
            flatten(piece);
            appendCProg(piece);
            previous = next;
        }
        flatten(record);
        return;
    }

    if (record->code == QCmdRec::CodeLine) {
        double m = 0.0;
        for (int i = 0; i < 8; ++i)
            if ((record->axisMask & (1u << i)) && rotary(i))
                m = qMax(m, std::fabs(record->end.get(i) - record->start.get(i)));
        double limit = 0.7853981633974483;
        switch (zelcnc ? zelcnc->getAxesConfig() : 0) {
        case 4:
            limit = 0.19634954084936207;
            break;
        case 5:
        case 6:
        case 7:
            limit = 0.039269908169872414;
            break;
        default:
            break;
        }
        if (m <= limit || !cprog)
            return;
        const int count = int(m / limit) + 1;
        qDebug() << "(l>SPLIT_ROTATIONAL_AXES)" << count;
        const ZelXPoint start = record->start;
        const ZelXPoint end = record->end;
        const bool incremental = !record->state.absolute;
        auto centreOf = [&](QCmdRec *piece) {
            if (incremental)
                for (int i = 0; i < NUM_AXES_XPOINT; ++i)
                    piece->center.set(i, piece->end.get(i) - piece->start.get(i));
        };
        record->end = interpolate(start, end, 1.0 / count);
        centreOf(record);
        ZelXPoint previous = record->end;
        for (int i = 2; i <= count; ++i) {
            const ZelXPoint next = i < count ? interpolate(start, end, double(i) / count) : end;
            QCmdRec *piece = makePiece(previous, next);
            centreOf(piece);
            appendCProg(piece);
            previous = next;
        }
    }
}

void CProgram::checkDXFCompleteCircle(QVector<QCmdRec *> *list, QCmdRec *record)
{
    if (!record || record->code != QCmdRec::CodeArc)
        return;
    if (std::fabs(record->start.x - record->end.x) + std::fabs(record->start.y - record->end.y) >=
        0.000000001)
        return;
    ZelXPoint opposite;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        opposite.set(i, record->start.get(i) +
                            2.0 * (record->center.get(i) - record->start.get(i)));
    if (!list)
        return;
    const ZelXPoint start = record->start;
    record->end = opposite;
    QCmdRec *half = new QCmdRec(record);
    half->start = opposite;
    half->end = start;
    list->append(half);
}
