// The contour output of the pen/layer table's program generator: each layer's entry (the
// technology line, header, start point, positioning and tool on or down), its segments by
// technology (the tangential knives to the knife mover, the V-knife, Knife-L180, multi-pass
// and pocket contours collected for their passes) and its exit.
#include <cam/gui/hpglpenswidget.h>

#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <cmath>

namespace contourout
{

// Bit number in soft_limit_axes_mask as well as the axis number: 1 << 5 tests the mask value 32.
constexpr int AxisC = 5;

// Without a controller object each height read through here is 0, so a program can still be
// generated but its lifts go to Z0.
double variable(int n)
{
    return zelcnc ? zelcnc->getFVariable(n) : 0;
}

// False also when there is no controller; makeFirstLine then takes the shortest way round for C.
bool softLimitedC()
{
    const ZelCNC *cnc = zelCore();
    return cnc && (cnc->soft_limit_axes_mask & (1 << AxisC)) != 0;
}

// Chooses the command set for technology 19: on a die board the tool number goes into G131 and M74
// ends the cut, otherwise G131 P1 and G131 P0 do.
bool dieBoard()
{
    const ZelCNC *cnc = zelCore();
    return cnc && cnc->laserDieBoard() != 0;
}

// Compares a wanted height with currentZ, so that a Z word is left out when the tool already
// stands there. The tolerance is absolute and only absorbs rounding.
bool differs(double a, double b)
{
    return std::fabs(a - b) > 1e-9;
}

// Entries of programLines must bring their own line end, because the job is later joined from them
// with no separator.
QString crlf(const QString &line)
{
    return line + QStringLiteral("\r\n");
}

// Pads to two digits and lets longer codes through whole: 5 gives M05, 123 gives M123.
QString mCode(int code)
{
    return QString::asprintf("M%02d\r\n", code);
}

// "G1 Z%1.4f F%d" with the plunge feed when it is above 0, else "G1 Z%1.4f".
QString plunge(double z, double feedZ)
{
    return feedZ > 0 ? QString::asprintf("G1 Z%1.4f F%d\r\n", z, iround(feedZ))
                     : QString::asprintf("G1 Z%1.4f\r\n", z);
}

// The same with "%f" for Z, as Router-S writes it.
QString plungeF(double z, double feedZ)
{
    return feedZ > 0 ? QString::asprintf("G1 Z%f F%d\r\n", z, iround(feedZ))
                     : QString::asprintf("G1 Z%f\r\n", z);
}

QString rapidZ(double z)
{
    return QString::asprintf("G0 Z%f\r\n", z);
}

// These codes have no case in makeLine's own switches, so a code added here must be handled by
// makeLineKnife, and one removed needs cases in makeLine.
bool tangentialKnife(int t)
{
    return t == 6 || t == 7 || t == 8 || t == 11 || t == 12;
}

// Only logs; the caller goes on with whatever follows its switch.
void unknownTechnology(const char *place, int t)
{
    qWarning() << place << t;
}

} // namespace contourout

// Writes a layer's entry in three stages: the technology block, the positioning in X, Y and C,
// then the tool on or down. On return index tells writeLayer where its loop starts. The first
// segment must exist, so writeLayer deals with an empty move list before it calls this.
void HPGLPensWidget::makeFirstLine(KImport2D *first, int technology, int &index)
{
    using namespace contourout;
    ZelCNC *cnc = zelCore();
    const int t = technology;
    // Stands in when there is no technology data. The lift flags set in it still work, since the
    // second switch of this same call reads them back.
    dxf_tech_data_t none;
    dxf_tech_data_t &d = techData ? *techData : none;

    // The technology block.
    switch (t) {
    // The spindle starts only after the move to the lift height. Variable 8662 is read again for
    // the rapids between contours and for the exit, so all three places must use the same number.
    case 3:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q3 (Spindle)"));
        currentZ = variable(8662);
        programLines << QString::asprintf("G0 Z%1.4f\r\n", currentZ) << crlf("M3");
        break;
    case 4:
        currentZ = variable(8661);
        programLines << QString::asprintf("G0 Z%1.4f\r\n", currentZ) << crlf("M3");
        break;
    case 5:
        currentZ = variable(8663);
        programLines << QString::asprintf("G0 Z%1.4f\r\n", currentZ) << crlf("M3");
        break;
    // 9 shares the knife's block, but its contours are collected by makeLine and cut by
    // makeFullPassK180, so the tool-down switch below has no case for it.
    case 6:
    case 9:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q10 (Knife)"));
        if (!d.knife_header.isEmpty())
            programLines << d.knife_header;
        if (d.knife_vibration && !d.knife_vibration_on.isEmpty())
            programLines << crlf(d.knife_vibration_on);
        // Two ways of lifting: an M code that raises the tool at once, or a flag that makes the
        // second switch write the Z lift just before the plunge.
        if (d.knife_no_tool_lift)
            programLines << mCode(d.m_knife_up);
        else
            d.knife_lift_pending = 1;
        break;
    case 7:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q11 (Half Knife)"));
        if (!d.hknife_header.isEmpty())
            programLines << d.hknife_header;
        d.hknife_lift_pending = 1;
        break;
    case 8:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q13 (Creasing Wheel)"));
        if (!d.creasing_header.isEmpty())
            programLines << d.creasing_header;
        // Unlike the other knives this one has no pending flag: its lift is written here, ahead of
        // the positioning.
        if (d.knife_no_tool_lift) {
            programLines << mCode(d.m_knife_up);
        } else {
            currentZ = variable(8651);
            programLines << crlf(QStringLiteral("G0 Z") + printCoordinate(currentZ));
        }
        break;
    case 10:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q12 (Knife 45 degree)"));
        if (!d.knife45_header.isEmpty())
            programLines << d.knife45_header;
        currentZ = variable(8653);
        programLines << crlf(QStringLiteral("G0 Z") + printCoordinate(currentZ));
        break;
    case 12:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q16 (Kiss Knife)"));
        if (!d.kissknife_header.isEmpty())
            programLines << d.kissknife_header;
        d.kissknife_lift_pending = 1;
        break;
    case 13:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q20 (Router S)"));
        if (d.router_no_tool_lift)
            programLines << mCode(d.m_knife_up);
        programLines << QString::asprintf("M03 S%02d\r\n", iround(d.router_s_spindle));
        if (!d.router_s_header.isEmpty())
            programLines << crlf(d.router_s_header);
        // The flag is shared with the knife; the second switch clears it and picks the height by
        // technology, 8659 for 13 and 8660 for 14.
        if (!d.router_no_tool_lift)
            d.knife_lift_pending = 1;
        break;
    case 14:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q21 (Router V)"));
        programLines << QString::asprintf("M03 S%02d\r\n", iround(d.router_v_spindle));
        if (!d.router_v_header.isEmpty())
            programLines << crlf(d.router_v_header);
        if (!d.router_no_tool_lift)
            d.knife_lift_pending = 1;
        break;
    case 15:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q99 (Camera)"))
                     << QString::asprintf("G0 Z%1.4f\r\n", 0.0);
        break;
    case 16:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q14 (Pen)")) << crlf(d.pen_header);
        // currentZ takes the lift height even when an M code raises the pen, so the later
        // comparisons with pen_z work the same in both modes.
        currentZ = variable(8656);
        if (d.pen_no_tool_lift)
            programLines << mCode(d.m_knife_up);
        else
            programLines << QString::asprintf("G0 Z%1.4f (LIFT)\r\n", currentZ);
        break;
    case 18:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q15 (Laser Pointer)"));
        currentZ = variable(8658);
        programLines << QString::asprintf("G0 Z%1.4f\r\n", currentZ);
        break;
    case 19:
        programLines << crlf(QStringLiteral("G10 L80 P5701 Q6 (Laser Cutting)"));
        break;
    case 11:
        // The S-Knife has no technology number of its own: its blade is lifted and lowered
        // after the positioning.
    case 0:
    case 1:
    case 2:
        break;
    default:
        unknownTechnology("(5)DXF/HPGL:: unknown technology:", t);
        break;
    }

    // The blade angle and the positioning on the layer's start point.
    double target = 0;
    // A leading rapid is replaced by the positioning below, so index becomes 1 and writeLayer's
    // loop skips it. Otherwise the first segment is a cut, its own tangent gives the angle, and
    // the loop must still write it.
    if (first->action == KImport2D::Rapid) {
        getNextAngle(index, target);
        index = 1;
    } else {
        target = first->getTangentAngle();
        index = 0;
    }
    // Wraps the turn into half a turn either way. From 0 to a target of 270 degrees the turn is
    // 270 - 360 = -90, so C-90 is written. With soft limits on C the turn is left as it is and
    // C270 is written, because the wrapped angle could lie outside the axis range.
    double turn = target - knifeAngle;
    if (!softLimitedC()) {
        while (turn > M_PI)
            turn -= 2 * M_PI;
        while (turn < -M_PI)
            turn += 2 * M_PI;
    }
    // The turn is added and the sum is not wrapped, so the angle may pass 180 degrees: from 170 to
    // a target of -170 the turn is 20 and the result 190.
    knifeAngle += turn;
    // The machine point is (drawing - origin) * scale + offset: 30 with origin 10, scale 2 and
    // offset 5 gives 45. makeLine and writeCameraMarkers use the same formula, and the three must
    // stay alike or markers, entries and cuts shift against each other.
    const double scale = cnc ? cnc->hpgl_scale : 1;
    const double x = (first->end.x - originX) * scale + (cnc ? cnc->hpgl_offset_x : 0);
    const double y = (first->end.y - originY) * scale + (cnc ? cnc->hpgl_offset_y : 0);
    // Four decimals: a machine point of any size reads back whole as one Q word.
    programLines << QString::asprintf("G10L80 P8691 Q%1.4f (START X)\r\n", x)
                 << QString::asprintf("G10L80 P8692 Q%1.4f (START Y)\r\n", y);
    // The start point also goes straight into the controller's variables during generation,
    // besides the G10 lines that set it when the program runs.
    if (zelcnc) {
        zelcnc->setVariable(8691, x);
        zelcnc->setVariable(8692, y);
    }
    // knifeAngle is kept in radians and written in degrees: 0.5 becomes C28.65.
    programLines << QString::asprintf("G90 G0 X%1.4f Y%1.4f C%1.2f\r\n", x, y,
                                      knifeAngle * 180.0 / M_PI);
    // Kept in drawing units, without scale or offset, because makeLine compares it with segment
    // points in the same units.
    currentPoint = first->end;

    // The tool on or down.
    switch (t) {
    case 0:
        programLines << crlf("M71");
        break;
    case 1:
        programLines << crlf("M3");
        break;
    case 2:
        programLines << crlf("M20");
        break;
    // No plunge is written: the segments of these two are only collected, and the pass functions
    // turn them into cuts.
    case 3:
    case 5:
        currentZ = 0;
        break;
    case 4:
        currentZ = d.eng_z;
        programLines << plunge(d.eng_z, d.eng_feed_z);
        break;
    case 6:
        if (d.knife_no_tool_lift) {
            programLines << mCode(d.m_knife_down);
            break;
        }
        // Clearing the flag keeps the lift to one line for each entry.
        if (d.knife_lift_pending) {
            d.knife_lift_pending = 0;
            programLines << crlf(QStringLiteral("G0 Z") + printCoordinate(variable(8650)) +
                                 QStringLiteral("(+LIFT)"));
        }
        // The F word needs more than 0.5, as a smaller feed could round to F0: 0.4 leaves it out,
        // 0.6 gives F1.
        programLines << crlf(QStringLiteral("G1 Z") + printCoordinate(techHeight) +
                             (techFeedZ > 0.5 ? QString::asprintf(" F%d", iround(techFeedZ))
                                              : QString()));
        currentZ = techHeight;
        break;
    case 7:
        if (d.hknife_lift_pending) {
            d.hknife_lift_pending = 0;
            programLines << crlf(QStringLiteral("G0 Z") + printCoordinate(variable(8652)) +
                                 QStringLiteral(" (+LIFT)"));
        }
        programLines << plunge(d.hknife_height, d.hknife_feed_z);
        currentZ = d.hknife_height;
        break;
    case 8:
        if (d.knife_no_tool_lift) {
            programLines << mCode(d.m_knife_down);
            break;
        }
        programLines << plunge(d.creasing_height, d.creasing_feed_z);
        currentZ = d.creasing_height;
        break;
    case 11:
        // Lifted first: the blade may stand low from the layer before, and the positioning
        // has not raised it.
        addLiftKnifeUp();
        addLiftKnifeDown();
        currentZ = techHeight;
        break;
    case 12:
        if (d.kissknife_lift_pending) {
            d.kissknife_lift_pending = 0;
            programLines << crlf(QStringLiteral("G0 Z") + printCoordinate(variable(8655)) +
                                 QStringLiteral(" (+LIFT)"));
        }
        programLines << plunge(d.kissknife_height, d.kissknife_feed_z);
        currentZ = d.kissknife_height;
        break;
    case 13:
    case 14: {
        if (d.router_no_tool_lift) {
            programLines << mCode(d.m_knife_down);
            break;
        }
        // Both routers share this branch and differ in lift variable, height and plunge feed.
        const bool s = t == 13;
        if (d.knife_lift_pending) {
            d.knife_lift_pending = 0;
            programLines << crlf(QStringLiteral("G0 Z") + printCoordinate(variable(s ? 8659 : 8660)) +
                                 QStringLiteral("(+LIFT)"));
        }
        if (s) {
            programLines << plungeF(d.router_s_height, d.router_s_feed_z);
            currentZ = d.router_s_height;
        } else {
            programLines << plunge(d.router_v_height, d.router_v_feed_z);
            currentZ = d.router_v_height;
        }
        break;
    }
    case 15:
        programLines << QString::asprintf("G0 Z%1.4f\r\n", 0.0);
        break;
    case 16:
        if (d.pen_no_tool_lift)
            programLines << mCode(d.m_knife_down);
        else
            programLines << QString::asprintf("G0 Z%1.4f\r\n", d.pen_z);
        // Set in M code mode too; otherwise the first line of the contour would find a different
        // height and send the pen down a second time.
        currentZ = d.pen_z;
        break;
    case 17:
        programLines << crlf("M45");
        break;
    case 18:
        programLines << crlf("M75");
        break;
    case 19:
        programLines << (dieBoard() ? QString::asprintf("G131 P%d\r\n", dieBoardTool)
                                    : crlf("G131 P1"));
        break;
    default:
        break;
    }
}

// Writes or collects one segment. A rapid becomes tool off, move, tool on in the technology's own
// commands; a line or arc is written at once or copied for later passes. The scale comes from the
// caller, while origin and offsets are read here. Apart from the knives handed on at the top,
// currentPoint ends on the segment's end in every case, also when nothing was written.
void HPGLPensWidget::makeLine(KImport2D *segment, double scale, int technology)
{
    using namespace contourout;
    const int t = technology;
    if (tangentialKnife(t)) {
        makeLineKnife(segment, scale, t);
        return;
    }
    ZelCNC *cnc = zelCore();
    dxf_tech_data_t none;
    dxf_tech_data_t &d = techData ? *techData : none;
    const double offsetX = cnc ? cnc->hpgl_offset_x : 0;
    const double offsetY = cnc ? cnc->hpgl_offset_y : 0;
    const double x = (segment->end.x - originX) * scale + offsetX;
    const double y = (segment->end.y - originY) * scale + offsetY;

    if (segment->action == KImport2D::Rapid) {
        const QString move = QString::asprintf("G0 X%f Y%f \r\n", x, y);
        switch (t) {
        // A rapid that hardly moves is dropped, so the cut is not switched off and on again on the
        // spot. The test adds both axes in drawing units: 0.0004 and 0.0005 make 0.0009 and write
        // nothing.
        case 0:
            if (std::fabs(segment->end.x - currentPoint.x) +
                    std::fabs(segment->end.y - currentPoint.y) >
                0.001)
                programLines << crlf("M74") << move << crlf("M71");
            break;
        case 1:
            programLines << crlf("M05") << move << crlf("M3");
            break;
        case 2:
            programLines << crlf("M21") << move << crlf("M20");
            break;
        // A rapid marks the end of the contour collected so far, so its passes are written before
        // the tool leaves for the next one. The last contour has no rapid after it; writeLayer
        // makes the same call once its loop is done.
        case 3: {
            make2ndPassM3C_dxf(&contourSegments, scale, originX, originY, offsetX, offsetY);
            const double lift = variable(8662);
            if (differs(currentZ, lift)) {
                currentZ = lift;
                programLines << rapidZ(currentZ);
            }
            programLines << move;
            currentZ = -d.m3c_cut_depth;
            programLines << rapidZ(currentZ);
            break;
        }
        // currentZ ends at eng_z, so the lines that follow do not write the plunge again.
        case 4: {
            const double lift = variable(8661);
            if (differs(currentZ, lift)) {
                programLines << rapidZ(lift);
                currentZ = lift;
            }
            programLines << move << QString::asprintf("G1 Z%f\r\n", d.eng_z);
            currentZ = d.eng_z;
            break;
        }
        // No X/Y move is written for the rapid itself; the collected contour only goes to the pass
        // function.
        case 5:
            make2ndPassPocket_dxf(&contourSegments, scale, originX, originY, offsetX, offsetY);
            break;
        // writeLayer sends a rapid ahead of each cut, so this call works off the cut before, and
        // the one after its loop takes the last.
        case 9:
            makeFullPassK180(scale);
            break;
        case 10:
            makeFullPassK45(scale);
            programLines << rapidZ(variable(8653));
            break;
        case 13:
        // The lift is written at each rapid, without a look at currentZ.
        case 14: {
            const bool s = t == 13;
            programLines << (d.router_no_tool_lift ? mCode(d.m_knife_up)
                                                   : rapidZ(variable(s ? 8659 : 8660)))
                         << move;
            if (d.router_no_tool_lift)
                programLines << mCode(d.m_knife_down);
            else
                programLines << plungeF(s ? d.router_s_height : d.router_v_height,
                                        s ? d.router_s_feed_z : d.router_v_feed_z);
            break;
        }
        case 15:
            programLines << rapidZ(0) << move << rapidZ(0);
            break;
        // The lift is left out when the pen is already up. currentZ then follows the pen up and
        // down in M code mode as well, although no Z is written there.
        case 16: {
            const double lift = variable(8656);
            if (d.pen_no_tool_lift)
                programLines << mCode(d.m_knife_up);
            else if (differs(currentZ, lift))
                programLines << rapidZ(lift);
            currentZ = lift;
            programLines << move;
            programLines << (d.pen_no_tool_lift ? mCode(d.m_knife_down)
                                                : QString::asprintf("G0 Z%f \r\n", d.pen_z));
            currentZ = d.pen_z;
            break;
        }
        case 17:
            programLines << crlf("M46") << move << crlf("M45");
            break;
        case 18:
            programLines << crlf("M76") << move << crlf("M75");
            break;
        // A tool number of 0, which generateCDR starts with, gives G131 P1; 3 gives G131 P3.
        case 19:
            programLines << crlf(dieBoard() ? "M74" : "G131 P0") << move
                         << (dieBoardTool <= 0 ? crlf("G131 P1")
                                               : QString::asprintf("G131 P%d\r\n", dieBoardTool));
            break;
        default:
            unknownTechnology("(3)DXF/HPGL:: unknown technology:", t);
            break;
        }
        currentPoint = segment->end;
        return;
    }

    const bool arc = segment->action == KImport2D::ArcClockwise ||
                     segment->action == KImport2D::ArcCounterClockwise;
    if (segment->action != KImport2D::Line && !arc) {
        // A spline reaches no technology here: the move lists break them into lines.
        currentPoint = segment->end;
        return;
    }
    QString text;
    if (arc) {
        text = QString::asprintf("G%d X%f Y%f I%f J%f", segment->action, x, y,
                                 (segment->center.x - segment->start.x) * scale,
                                 (segment->center.y - segment->start.y) * scale);
    } else {
        // Only reports a jump of more than 0.1 in one axis. The line is written all the same and
        // starts wherever the tool stands.
        if (std::fabs(currentPoint.x - segment->start.x) > 0.1 ||
            std::fabs(currentPoint.y - segment->start.y) > 0.1)
            qDebug() << "START-END  ERROR !!!!!!!!!!!!!!!!!" << currentPoint.x << currentPoint.y
                     << segment->start.x << segment->start.y << segment->end.x << segment->end.y;
        text = QString::asprintf("G1 X%f Y%f", x, y);
    }

    // The collecting technologies clear write, and the text built above is then dropped. A feed
    // left at 0 means no F word, so the feed already in force stays.
    bool write = true;
    double feed = 0;
    switch (t) {
    case 0:
    case 1:
    case 2:
        feed = d.plasma_feed;
        break;
    case 3:
    case 5:
        // A copy, since the caller's segment may be a local that is gone after the call. The list
        // owns it, and generateCDR deletes what is left before a new job.
        contourSegments << new KImport2D(*segment);
        write = false;
        break;
    case 4:
        // Plunges only if the tool is not yet at depth, as could be the case when no rapid of this
        // layer came before.
        if (differs(d.eng_z, currentZ)) {
            programLines << QString::asprintf("G1 Z%f\r\n", d.eng_z);
            currentZ = d.eng_z;
        }
        feed = d.eng_feed;
        break;
    case 9:
        k180Segments << new KImport2D(*segment);
        write = false;
        break;
    case 10:
        k45Segments << new KImport2D(*segment);
        write = false;
        break;
    case 13:
        feed = d.router_s_feed;
        break;
    case 14:
        feed = d.router_v_feed;
        break;
    case 15:
        break;
    case 16:
        if (differs(d.pen_z, currentZ)) {
            programLines << (d.pen_no_tool_lift ? mCode(d.m_knife_down) : rapidZ(d.pen_z));
            currentZ = d.pen_z;
        }
        feed = d.pen_feed;
        break;
    case 17:
        feed = d.marker_feed;
        break;
    case 18:
        feed = d.laser_pointer_feed;
        break;
    case 19:
        feed = arc ? d.laser_feed : 0;
        break;
    default:
        unknownTechnology(arc ? "(10)DXF/HPGL:: unknown technology:"
                              : "(3+)DXF/HPGL:: unknown technology:",
                          t);
        break;
    }
    if (write) {
        // The width of 6 pads with blanks after the F: 1200 gives F1200.0, while 800 gives F
        // 800.0.
        if (feed > 0.01)
            text += QString::asprintf(" F%6.1f", feed);
        programLines << crlf(text);
    }
    currentPoint = segment->end;
}

// Writes the layer's exit, mostly a lift. writeLayer also calls it for a layer without moves, so
// it must not count on makeFirstLine having run.
void HPGLPensWidget::makeLastLine(int technology)
{
    using namespace contourout;
    dxf_tech_data_t none;
    const dxf_tech_data_t &d = techData ? *techData : none;
    switch (technology) {
    // Nothing to lift here: writeLayer has already written the off command after its loop.
    case 0:
    case 1:
    case 2:
    case 18:
    case 19:
        break;
    case 3:
        programLines << rapidZ(variable(8662)) << crlf("M05");
        break;
    case 4:
        programLines << rapidZ(variable(8661)) << crlf("M05");
        break;
    case 5:
        programLines << rapidZ(variable(8663)) << crlf("M05");
        break;
    case 6:
        // The blade is raised before the vibration stops, the reverse of the entry, where the
        // vibration starts before the blade goes down.
        programLines << (d.knife_no_tool_lift ? mCode(d.m_knife_up) : rapidZ(variable(8650)));
        if (d.knife_vibration && !d.knife_vibration_off.isEmpty())
            programLines << crlf(d.knife_vibration_off);
        break;
    case 7:
        programLines << (d.knife_no_tool_lift ? mCode(d.m_knife_up) : rapidZ(variable(8652)));
        break;
    case 8:
        programLines << (d.knife_no_tool_lift ? mCode(d.m_knife_up) : rapidZ(variable(8651)));
        break;
    case 10:
        programLines << rapidZ(variable(8653));
        break;
    case 11:
        // Raised before the next layer positions.
        addLiftKnifeUp();
        break;
    case 12:
        programLines << (d.knife_no_tool_lift ? mCode(d.m_knife_up) : rapidZ(variable(8655)));
        break;
    // currentZ is set to the lift height in M code mode too, so the next layer does not start from
    // the cutting height.
    case 13:
    case 14: {
        const double lift = variable(technology == 13 ? 8659 : 8660);
        programLines << (d.router_no_tool_lift ? mCode(d.m_knife_up) : rapidZ(lift));
        currentZ = lift;
        break;
    }
    case 15:
        programLines << rapidZ(0);
        break;
    case 16: {
        const double lift = variable(8656);
        programLines << (d.pen_no_tool_lift ? mCode(d.m_knife_up) : rapidZ(lift));
        currentZ = lift;
        break;
    }
    default:
        unknownTechnology("(12)DXF/HPGL:: unknown technology:", technology);
        break;
    }
}
