// The tangential knife moves of the pen/layer table's program generator: one move-list segment
// at a time with the blade angle on C.
#include <cam/gui/hpglpenswidget.h>

#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/textformat.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace knifemoves
{

// Zero-based axis number that doubles as a bit position: bit 5 of soft_limit_axes_mask, and in the
// limit flags bit 5 for the lower limit and bit 21 (16 + 5) for the upper one.
constexpr int AxisC = 5;

// Without a core the answer is false, so turnKnifeTo lets C run on past a full turn.
bool softLimitedC(const ZelCNC *cnc)
{
    return cnc && (cnc->soft_limit_axes_mask & (1 << AxisC)) != 0;
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// The G-variable of a technology's tool lift.
int liftVariable(int technology)
{
    switch (technology) {
    case 3:
        return 8662;
    case 4:
        return 8661;
    case 7:
        return 8652;
    case 8:
        return 8651;
    case 9:
    case 11:
        return 8654;
    case 10:
        return 8653;
    case 12:
        return 8655;
    case 13:
        return 8659;
    case 14:
        return 8660;
    case 15:
    case 16:
        return 8656;
    case 17:
        return 8657;
    case 18:
        return 8658;
    case 19:
        return 8664;
    // Numbers without a case of their own, 6 among them, read 8650.
    default:
        return 8650;
    }
}

// An angle above `half` brought into (-half, half], one below -half into [-half, half), by
// whole turns; what the step-by-step loops give, in one step however many turns the blade
// has made.
double wholeTurnsOff(double d, double half)
{
    const double turn = 2 * M_PI;
    // For d = 3.5 pi and half = pi the quotient is 1.25, so two turns come off and -0.5 pi is
    // left. The loops that follow only catch a rounding slip near a whole quotient.
    if (d > half) {
        d -= turn * std::ceil((d - half) / turn);
        while (d > half)
            d -= turn;
        while (d <= -half)
            d += turn;
    } else if (d < -half) {
        d += turn * std::ceil((-half - d) / turn);
        while (d < -half)
            d += turn;
        while (d >= half)
            d -= turn;
    }
    return d;
}

bool tangentialKnife(int technology)
{
    return technology == 6 || technology == 7 || technology == 8 || technology == 11 ||
           technology == 12;
}

} // namespace knifemoves

// Moves the angle by at most one turn down and then at most one up. The lower limit is tested
// last, so an angle pushed under it by the first step comes back. Each limit counts only when its
// flag bit is set.
void HPGLPensWidget::checkAngleRange(double &angle)
{
    ZelCNC *cnc = zelCore();
    if (!knifemoves::softLimitedC(cnc))
        return;
    const int flags = cnc->softLimitFlags();
    if ((flags & (1 << (16 + knifemoves::AxisC))) && angle > cnc->softLimitMax(knifemoves::AxisC))
        angle -= 2 * M_PI;
    if ((flags & (1 << knifemoves::AxisC)) && angle < cnc->softLimitMin(knifemoves::AxisC)) {
        angle += 2 * M_PI;
        qDebug() << "(((**))currentAngle<zelcnc->softLimitMin(AXISC)) "
                 << knifemoves::degrees(angle);
    }
}

// Finds the direction in which the next real cut after `index` sets off, passing over rapids and
// segments no longer than minSegmentSize in both x and y. On false `angle` is untouched, so a
// caller presets the value it wants to keep.
bool HPGLPensWidget::getNextAngle(int index, double &angle)
{
    if (!moveList)
        return false;
    for (int i = std::max(index + 1, 0); i < moveList->size(); ++i) {
        const KImport2D *s = moveList->at(i);
        if (s->action == KImport2D::Rapid ||
            std::max(std::fabs(s->end.x - s->start.x), std::fabs(s->end.y - s->start.y)) <=
                minSegmentSize)
            continue;
        double a = 0;
        // An arc sets off at right angles to the line from its start to its centre: with the
        // centre due right of the start, clockwise travel begins upwards, a quarter turn more than
        // the centre's direction.
        if (s->action == KImport2D::Line)
            a = CalcAngle(s->end.x - s->start.x, s->end.y - s->start.y);
        else if (s->action == KImport2D::ArcClockwise)
            a = CalcAngle(s->center.x - s->start.x, s->center.y - s->start.y) + M_PI / 2;
        else
            a = CalcAngle(s->center.x - s->start.x, s->center.y - s->start.y) - M_PI / 2;
        checkAngleRange(a);
        angle = a;
        return true;
    }
    return false;
}

void HPGLPensWidget::addLiftKnifeUp()
{
    if (techData && techData->knife_no_tool_lift) {
        programLines << QString::asprintf("M%02d\r\n", techData->m_knife_up);
        return;
    }
    const double lift = zelcnc ? zelcnc->getFVariable(knifemoves::liftVariable(techIndex)) : 0;
    programLines << QStringLiteral("G0 Z") + printCoordinate(lift) + QStringLiteral(" (+LIFT)\r\n");
}

void HPGLPensWidget::addLiftKnifeDown()
{
    if (techData && techData->knife_no_tool_lift) {
        programLines << QString::asprintf("M%02d\r\n", techData->m_knife_down);
        return;
    }
    QString line = QStringLiteral("G1 Z") + printCoordinate(techHeight);
    // Above 0.5 the rounded feed is at least 1, so F0 is never written.
    if (techFeedZ > 0.5)
        line += QString::asprintf(" F%d", iround(techFeedZ));
    programLines << line + QStringLiteral("\r\n");
}

// Adds the turn to knifeAngle and returns it signed. With C unlimited the shorter way is taken:
// from 350 to 10 degrees gives +20 and knifeAngle becomes 370. With a soft limit the difference
// stays -340, so that C remains at the range-checked angle.
double HPGLPensWidget::turnKnifeTo(double a)
{
    double d = a - knifeAngle;
    if (!knifemoves::softLimitedC(zelCore()))
        d = knifemoves::wholeTurnsOff(d, M_PI);
    knifeAngle += d;
    return d;
}

// Writes knifeAngle as an absolute C, so turnKnifeTo has to run first.
void HPGLPensWidget::addLiftedTurn()
{
    addLiftKnifeUp();
    programLines << QString::asprintf("G90 G0 C%1.2f\r\n", knifemoves::degrees(knifeAngle));
    addLiftKnifeDown();
}

// Writes one segment and carries knifeAngle and currentPoint over to the next call, so segments
// must come in move-list order with segmentIndex matching. A segment ending where the last one
// ended writes nothing.
void HPGLPensWidget::makeLineKnife(KImport2D *segment, double scale, int technology)
{
    if (std::fabs(currentPoint.x - segment->end.x) + std::fabs(currentPoint.y - segment->end.y) <
        1e-4)
        return;
    ZelCNC *cnc = zelCore();
    const double offsetX = cnc ? cnc->hpgl_offset_x : 0;
    const double offsetY = cnc ? cnc->hpgl_offset_y : 0;
    const double liftAngle = cnc ? cnc->knife_min_angle : 0;
    const double turnAngle = cnc ? cnc->knife_min_angle2 : 0;
    const bool glass = cnc && cnc->knife_glass;
    const double x = (segment->end.x - originX) * scale + offsetX;
    const double y = (segment->end.y - originY) * scale + offsetY;

    // Preset to the present angle, so that the blade does not turn when no cut follows.
    double ahead = knifeAngle;
    getNextAngle(segmentIndex, ahead);
    checkAngleRange(ahead);

    switch (segment->action) {
    case KImport2D::Rapid:
        // The blade turns during the travel and comes down already aligned with the next cut.
        turnKnifeTo(ahead);
        if (glass) {
            qDebug() << "ADD START GLASS//before G0";
            programLines << QStringLiteral("M46\r\n");
        }
        if (knifemoves::tangentialKnife(technology)) {
            addLiftKnifeUp();
            programLines << QString::asprintf("G0 X%1.4f Y%1.4f C%1.2f\r\n", x, y,
                                              knifemoves::degrees(knifeAngle));
            addLiftKnifeDown();
        }
        break;
    case KImport2D::Line: {
        double a = segment->noMove() ? ahead
                                     : CalcAngle(segment->end.x - segment->start.x,
                                                 segment->end.y - segment->start.y);
        checkAngleRange(a);
        const double d = std::fabs(turnKnifeTo(a));
        // With thresholds 0.5 and 0.1, a turn of 0.8 lifts the blade, 0.3 turns it in the material
        // by a separate G1 C, and 0.05 is blended into the cutting move. The first segment lifts
        // whatever its turn.
        if (d > liftAngle || segmentIndex == 0) {
            if (glass) {
                qDebug() << "ADD START GLASS ???";
                programLines << QStringLiteral("M45\r\n");
            }
            addLiftedTurn();
        } else if (d > turnAngle) {
            programLines << QString::asprintf("G1 C%1.2f\r\n", knifemoves::degrees(knifeAngle));
        }
        // One format a line: the knife writes a line for every segment.
        const double c = knifemoves::degrees(knifeAngle);
        programLines << (techFeed > 0.5
                             ? QString::asprintf("G1 X%1.4f Y%1.4f C%1.2f F%d\r\n", x, y, c,
                                                 iround(techFeed))
                             : QString::asprintf("G1 X%1.4f Y%1.4f C%1.2f\r\n", x, y, c));
        break;
    }
    case KImport2D::ArcClockwise:
    case KImport2D::ArcCounterClockwise: {
        double a = segment->getTangentAngle();
        checkAngleRange(a);
        if (std::fabs(turnKnifeTo(a)) > liftAngle || segmentIndex == 0)
            addLiftedTurn();
        // The sweep must have the sign of the arc's sense. Counter-clockwise from 350 to an end
        // tangent of 80 degrees gives -270, which becomes +90, so C ends at 440 instead of
        // unwinding.
        double e = knifemoves::wholeTurnsOff(segment->getTangentEndAngle() - knifeAngle, 2 * M_PI);
        if (std::fabs(e) > 1e-6) {
            if (segment->action == KImport2D::ArcClockwise && e > 0)
                e -= 2 * M_PI;
            else if (segment->action == KImport2D::ArcCounterClockwise && e < 0)
                e += 2 * M_PI;
        }
        knifeAngle += e;
        QString line = QString::asprintf("G%d X%1.4f Y%1.4f I%1.4f J%1.4f C%1.2f",
                                         segment->action == KImport2D::ArcClockwise ? 2 : 3, x, y,
                                         (segment->center.x - segment->start.x) * scale,
                                         (segment->center.y - segment->start.y) * scale,
                                         knifemoves::degrees(knifeAngle));
        if (techFeed > 0.5)
            line += QString::asprintf(" F%1.1f", techFeed);
        programLines << line + QStringLiteral("\r\n");
        break;
    }
    default:
        break;
    }
    currentPoint = segment->end;
}
