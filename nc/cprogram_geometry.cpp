/*
 * Turns the axis words of a block into a target point, works out arc centres from a radius, and
 * reshapes finished records that a single arc or line would describe badly. fillGAxes reads the
 * modal state in cmdState together with currentPoint and hands back points; fillCenterPointR and
 * checkCompleteCircle then work on a QCmdRec whose start, end and plane are already set. Pieces of
 * a cut record are appended to cprog, so the record itself must be the last one there before it is
 * split. Values or moves that cannot be kept end in a thrown int code, while a radius that is too
 * small only degrades the arc to a line.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <cmath>

namespace
{

bool allFinite(const ZelXPoint &p)
{
    // NaN fails this test as well as the infinities, and the loop covers the rotary and auxiliary
    // axes too, so one bad word is enough to reject the whole point.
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
    const PlaneAxes pl = planeAxes(record->state.plane);
    ZelXPoint p;
    // Every axis is first filled linearly, then the two plane axes are overwritten with the circle
    // point. The helix axis and the rotary axes thus get their share of the move: with Z going
    // from 0 to 3 and a fraction of 1/3, the point lies at Z 1. Angle and fraction are independent
    // arguments, so the caller has to keep them in step.
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, from.get(i) + (to.get(i) - from.get(i)) * fraction);
    p.set(pl.first, record->center.get(pl.first) + radius * std::cos(angle));
    p.set(pl.second, record->center.get(pl.second) + radius * std::sin(angle));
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
    // A sweep of 60 degrees at radius 10 gives (1 - cos 30°) * 10 = 1.34, and a half circle gives
    // the radius itself. The cosine is even, so the sign of the sweep does not matter.
    return (1.0 - std::cos(sweep / 2.0)) * radius;
}

} // namespace

// The words pass through one of three branches (polar, rotated, or plain with mirroring), then the
// increments are added and the scaling is applied. `programmed` and `written` both receive the
// point before those last two steps, `target` the point after them. `mask` gains one bit per axis,
// 0 for X up to 7 for V, and keeps the bits it came with. Throws ValueNotFinite without changing
// an output.
double CProgram::fillGAxes(const CGcodeCmd *block, ZelXPoint &programmed, ZelXPoint &target,
                           ZelXPoint &written, unsigned short &mask)
{
    // Everything is worked out on copies and committed at the end: a refused block leaves the
    // current point, the rotation input and the flags as they were.
    ZelXPoint p = cmdState.absolute ? currentPoint : ZelXPoint();
    unsigned short m = mask;
    // Starts from the stored flag, so a block without axis words does not take back what was
    // already noted.
    bool axes = cmdState.axisWords;
    ZelXPoint newRotationPoint = rotationPoint;
    ZelXPoint newRotationArcCentre = rotationArcCentre;

    const bool hasX = block->isMask('X');
    const bool hasY = block->isMask('Y');
    const bool hasZ = block->isMask('Z');
    const bool diameter = zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter();
    const char letters[3] = {'X', 'Y', 'Z'};
    // An X, Y or Z word in machine units; X is halved on a lathe programmed in diameters.
    auto length = [&](int axis) {
        return block->GetVar(letters[axis]) * (axis == 0 && diameter ? 0.5 : 1.0) * unitFactor;
    };
    const bool negateZ = zelcnc && zelcnc->multicamConvert() != 0 && !zelcnc->directRunActive();
    const int plane = cmdState.plane;

    if (cmdState.polar && (hasX || hasY || hasZ)) {
        // All three bits are set even if one letter was written, because a change of radius or
        // angle moves both axes of the plane.
        m |= 0x7;
        axes = true;
        if (plane == 3) {
            qDebug() << "UNKNOWN PLANE !!!!!!!!!!!!!!!!" << plane;
        } else {
            // The radius is the word of the plane's first axis, the angle that of its second;
            // the third axis is taken as it stands.
            const PlaneAxes pl = planeAxes(plane);
            // With X and Y as first and second axis, X10 Y30 in degrees gives r = 10 and theta =
            // 30°, so p becomes (8.66, 5). Only the radius goes through the unit factor; the angle
            // has its own conversion.
            const double r = length(pl.first);
            const double theta = block->GetVar(letters[pl.second]) * CurrentDim2Rad;
            if (block->isMask(letters[pl.helix]))
                p.set(pl.helix, length(pl.helix));
            p.set(pl.first, r * std::cos(theta));
            p.set(pl.second, r * std::sin(theta));
        }
    } else if (cmdState.rotation && (hasX || hasY || hasZ)) {
        m |= 0x7;
        axes = true;
        // Axes missing from the block are filled from the last point before rotation. Taking them
        // from currentPoint would turn a coordinate that has already been turned.
        ZelXPoint q(rotationPoint.x, rotationPoint.y, rotationPoint.z);
        for (int i = 0; i < 3; ++i)
            if (block->isMask(letters[i]))
                q.set(i, length(i));
        ZelXPoint c(block->GetVar('I') * unitFactor, block->GetVar('J') * unitFactor,
                    block->GetVar('K') * unitFactor);
        // Relative I, J, K count from the start of the move, which is still the old rotationPoint
        // here; q is already its end.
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
            const PlaneAxes pl = planeAxes(plane);
            // Keeps the distance to rotationCentre and adds rotationAngle to the direction. Around
            // the origin with 90 degrees, (10, 0) becomes (0, 10). Only the two plane axes are
            // written, so the caller sets the helix axis itself.
            auto turn = [&](const ZelXPoint &from, ZelXPoint &to) {
                const double du = from.get(pl.first) - rotationCentre.get(pl.first);
                const double dv = from.get(pl.second) - rotationCentre.get(pl.second);
                const double rho = std::hypot(du, dv);
                const double alpha = CalcAngle(du, dv) + rotationAngle;
                to.set(pl.first, rotationCentre.get(pl.first) + rho * std::cos(alpha));
                to.set(pl.second, rotationCentre.get(pl.second) + rho * std::sin(alpha));
            };
            turn(q, p);
            p.set(pl.helix, q.get(pl.helix));
            if (c.x != 0.0 || c.y != 0.0 || c.z != 0.0)
                turn(c, newRotationArcCentre);
        }
    } else {
        const bool mirrorZ = cmdState.mirror & 4;
        const bool swapXY = cmdState.mirror & 8;
        const bool machine = cmdState.machineCoords;
        // X and Y: mirror bits 0 and 1; with the exchange each goes to the other axis.
        for (int i = 0; i < 2; ++i) {
            if (!block->isMask(letters[i]))
                continue;
            double v = length(i);
            int axis = i;
            // Machine coordinates bypass both mirroring and exchange. Otherwise the sign follows
            // the letter and is applied before the axis changes: with mirror = 9 (bits 0 and 3),
            // X5 becomes -5 and is stored in Y, and the mask gets bit 1 instead of bit 0.
            if (!machine) {
                if (cmdState.mirror & (1 << i))
                    v = -v;
                if (swapXY)
                    axis = 1 - i;
            }
            m |= 1u << axis;
            p.set(axis, v);
            axes = true;
        }
        if (hasZ) {
            m |= 0x4;
            double v = length(2);
            // This inversion and the mirroring below cancel each other when both are active.
            // Unlike mirroring, it also applies to machine coordinates.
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

    // A, B, C (rotary ones in the program's angle unit), U and V; with 3D printing an E word
    // stands for A.
    const bool eAsA = block->isMask('E') && zelcnc && zelcnc->printer3dEnabled();
    const char others[5] = {eAsA ? 'E' : 'A', 'B', 'C', 'U', 'V'};
    for (int k = 0; k < 5; ++k) {
        const int axis = 3 + k;
        if (!block->isMask(others[k]))
            continue;
        // Only A, B and C can be angles. One of them that is not configured as rotary is a length
        // and takes the unit factor, as U and V do.
        const bool angle = axis <= 5 && isRotaryAxis(axis);
        m |= 1u << axis;
        p.set(axis, block->GetVar(others[k]) * (angle ? CurrentDim2Rad : unitFactor));
        axes = true;
    }

    // In incremental mode p started at zero, so an axis without a word adds nothing and stays at
    // currentPoint. In absolute mode p already holds the full position.
    ZelXPoint t = p;
    if (!cmdState.absolute)
        for (int i = 0; i < NUM_AXES_XPOINT; ++i)
            t.set(i, p.get(i) + currentPoint.get(i));

    if (scaleOn) {
        const double dx = t.x - scaleCentre.x;
        const double dy = t.y - scaleCentre.y;
        // A point on the scale centre has no direction to turn, so X and Y stay as they are.
        // Elsewhere the distance is multiplied and the direction turned: with the centre at 0,
        // scale 2 and no rotation, (10, 0) becomes (20, 0). Z is scaled in either case.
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

// Finds the centre from the start point, going the length of the radius in a direction set by the
// chord. Returns 0 with the centre filled in, or -1 after turning the record into a line with
// `fallback` as its centre. A radius that is not finite throws before the record is touched.
int CProgram::fillCenterPointR(QCmdRec *record, double radius, const ZelXPoint &fallback)
{
    if (!std::isfinite(radius))
        throw int(ValueNotFinite);
    const PlaneAxes pl = planeAxes(record->state.plane);
    const ZelXPoint &s = record->start;
    const ZelXPoint &e = record->end;
    const double du = e.get(pl.first) - s.get(pl.first);
    const double dv = e.get(pl.second) - s.get(pl.second);
    const double h = std::hypot(du, dv) / 2.0;
    double t = std::fabs(radius);
    const double u = h - t;
    if (u > 0.0) {
        // A chord slightly longer than the diameter is put down to rounded coordinates, and the
        // radius grows to the half chord. With R5 and a half chord of 5.005 the gap is 0.005, so
        // 5.005 is used; with a half chord of 5.1 the gap fails both limits and the arc is
        // refused.
        if (u < 0.01 || u / t < 0.001) {
            radius += sign(radius) * u;
            t = std::fabs(radius);
        } else {
            const int line = record->srcLine >= 0 ? record->srcLine : parseLine;
            const QString text = tr("Error in R-based Arc") + QString::asprintf("(%d): ", line) +
                                 tr("Too small radius") +
                                 QString::asprintf(" (%1.5e>%1.5e)=%1.5e", h, t, std::fabs(u));
            kmessage(text, 1);
            qDebug().noquote() << "fillCenterPointR: half chord" << h << "radius" << t << "line"
                               << line;
            record->code = QCmdRec::CodeLine;
            record->center = fallback;
            return -1;
        }
    }
    // After the radius grew to the half chord, rounding may leave the ratio a hair above 1.
    const double alpha = t > 0.000000001 ? std::acos(qBound(-1.0, h / t, 1.0)) : 0.0;
    const double beta = CalcAngle(du, dv);
    // alpha is the angle at the start point between chord and centre. From (0, 0) to (10, 0) with
    // R10, h is 5 and alpha 60 degrees: counterclockwise the centre is (5, 8.66), which gives the
    // short arc. A negative radius or the clockwise direction moves it to the other side, and both
    // together bring it back.
    const double gamma = sign(radius) * (record->arcDir < 0 ? -1 : 1) * alpha + beta;
    ZelXPoint c;
    c.set(pl.first, s.get(pl.first) + t * std::cos(gamma));
    c.set(pl.second, s.get(pl.second) + t * std::sin(gamma));
    c.set(pl.helix, e.get(pl.helix));
    record->center = c;
    return 0;
}

// A full circle becomes three arcs, a nearly straight arc becomes a line, an arc of very large
// radius is cut into short pieces, and a line with a large rotary turn is cut into equal steps.
// The given record always becomes the first piece, so pointers to it stay valid unless
// refuseRotarySplit throws.
void CProgram::checkCompleteCircle(QCmdRec *record, const ZelXPoint &written)
{
    if (!record)
        return;
    // Pieces are made only when the record went into `cprog`; they go there too and carry no
    // on-the-fly code.
    auto makePiece = [record](const ZelXPoint &from, const ZelXPoint &to) {
        // The copy is taken from the record as it stands at the time of the call, so its code and
        // centre must still be the original ones while pieces are being made.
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
        // Copies, because record->end is overwritten below while the later pieces still need the
        // original end.
        const ZelXPoint start = record->start;
        const ZelXPoint end = record->end;

        if (record->completeCircle()) {
            // Done before the test for cprog, so the extents grow even when no pieces are made.
            expand2DExtrema(ZelXPoint(record->center.x - r, record->center.y - r, 0.0),
                            extentCount);
            expand2DExtrema(ZelXPoint(record->center.x + r, record->center.y + r, 0.0),
                            extentCount);
            // The cuts lie 120 and 240 degrees from the start in the direction of travel. Each
            // piece then has distinct end points, and a helix climbs a third of its height in
            // each.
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
        // At radius 10, a sweep of 2 degrees rises only 0.0015 above its chord and becomes a line.
        // The end point is kept, so the next move still joins on.
        if (s < 0.002) {
            record->code = QCmdRec::CodeLine;
            record->center = written;
            return;
        }
        if (r <= 10000.0)
            return;

        const int type = zelcnc ? zelcnc->machineType() : 0;
        const double tol = (type == 2 || type == 3) ? 0.01 : 0.001;
        // With the coarser tolerance this can round to 0: a height of 0.004 against 0.01 leaves
        // the arc whole.
        int n = iround(s / tol);
        if (n <= 0 || !cprog)
            return;
        // A height of 0.5 at tolerance 0.001 gives 501 pieces. The cap limits the records a huge
        // arc can produce.
        n = qMin(n + 1, 5000);
        auto flatten = [&](QCmdRec *piece) {
            // Tested for each piece, because the cap can leave pieces too high for a line. A half
            // circle of radius 1000000 in 5000 pieces still rises about 0.05 in each, so they stay
            // arcs.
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
            // The last piece takes the stored end instead of a computed one, so rounding cannot
            // open a gap to the next record.
            const ZelXPoint next =
                i < n ? pointOnArc(record, r, theta0 + d * step * i, start, end, double(i) / n)
                      : end;
            QCmdRec *piece = makePiece(previous, next);
            piece->center = centre;
            flatten(piece);
            appendCProg(piece);
            previous = next;
        }
        // The first piece is flattened last, since the loop copies from it and would otherwise
        // pass on its line code.
        flatten(record);
        return;
    }

    if (record->code == QCmdRec::CodeLine) {
        // The axis with the largest turn decides the number of pieces; the other axes are divided
        // in the same proportion.
        double m = 0.0;
        for (int i = 0; i < 8; ++i)
            if ((record->axisMask & (1u << i)) && isRotaryAxis(i))
                m = qMax(m, std::fabs(record->end.get(i) - record->start.get(i)));
        // The limits are 45, 11.25 and 2.25 degrees per piece. With 45, a turn of 100 degrees
        // gives floor(2.22) + 1 = 3 pieces of 33.3 degrees.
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
        // Counted in a double: a turn of some billions of degrees is more pieces than an int
        // holds. The record already stands in `cprog`.
        const double pieces = std::floor(m / limit) + 1.0;
        qDebug() << "(l>SPLIT_ROTATIONAL_AXES)" << pieces;
        if (double(cprog->size()) - 1.0 + pieces > double(m_maxRecords))
            refuseRotarySplit(record, pieces);
        // refuseRotarySplit does not return, so the conversion is reached only with a count that
        // fits the record limit.
        const int count = int(pieces);
        const ZelXPoint start = record->start;
        const ZelXPoint end = record->end;
        const bool incremental = !record->state.absolute;
        auto centreOf = [&](QCmdRec *piece) {
            // In incremental mode the centre of a line holds its distances, so each piece needs
            // its own; copies of the whole distance would add up to a multiple of the move.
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

// Reports the line, removes its records and throws, so it never returns to the caller. `record`
// itself is deleted when it stands in cprog and must not be used afterwards, which is why the
// message is built first.
void CProgram::refuseRotarySplit(QCmdRec *record, double pieces)
{
    const QString text =
        tr("Line %1: %2. Program Aborted")
            .arg(record->srcLine + 1)
            .arg(tr("the rotary move would be cut into %1 pieces, more than a job holds (%2 "
                    "records)")
                     .arg(pieces, 0, 'f', 0)
                     .arg(m_maxRecords));
    kmessage(text, 1);
    qWarning().noquote() << text;
    // The line leaves nothing behind: its record, and what it appended after it, go again.
    const int at = cprog->lastIndexOf(record);
    if (at >= 0) {
        for (int i = at; i < cprog->size(); ++i)
            delete cprog->at(i);
        // The pointers are dropped right after their records are deleted, so cprog holds no
        // dangling entry when the exception leaves.
        cprog->resize(at);
    }
    // Inside a macro the thrown code ends only the macro; the fault stops the calling line too.
    m_lineFault = MaxProgramSize;
    throw int(MaxProgramSize);
}

// An arc whose start and end coincide in X and Y is cut into two half circles. The second is
// appended to `list`, so `record` has to be its last entry for the halves to follow each other.
// Without a list the record stays whole.
void CProgram::checkDXFCompleteCircle(QVector<QCmdRec *> *list, QCmdRec *record)
{
    if (!record || record->code != QCmdRec::CodeArc)
        return;
    if (std::fabs(record->start.x - record->end.x) + std::fabs(record->start.y - record->end.y) >=
        0.000000001)
        return;
    ZelXPoint opposite;
    // Mirrors the start through the centre: from (10, 0) around (0, 0) the opposite point is (-10,
    // 0).
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        opposite.set(i,
                     record->start.get(i) + 2.0 * (record->center.get(i) - record->start.get(i)));
    if (!list)
        return;
    const ZelXPoint start = record->start;
    record->end = opposite;
    QCmdRec *half = new QCmdRec(record);
    half->start = opposite;
    half->end = start;
    list->append(half);
}
