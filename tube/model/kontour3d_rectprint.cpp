/*
 * Turns the stored contours of rectangular tubes and beams into G-code lines appended to a list.
 * The rectangular methods walk outline, the beam methods walk segments; a cut is framed by a
 * lead-in or move-in before it and a lead-out or cutting off after it. Methods handed the print
 * data store it in printData first, since printFaceEndCut reads it from there. The tube rotation
 * A, in radians, is passed by reference from contour to contour, so the order of the calls decides
 * how the tube turns. checkPlainBevel and addEndRectBevel put the bevel into the stored points
 * before they call a printing method.
 */
#include <tube/model/kontour3d.h>
#include <tube/model/tubemodelshared.h>

#include <cam/camcore.h>
#include <cam/ksequencepart.h>
#include <core/planegeometry.h>
#include <core/textformat.h>
#include <core/tubesettings.h>
#include <core/zelcncbase.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/tubelogging.h>

#include <algorithm>
#include <cmath>

// The rectangular tube and beam contour programs. The rectangular writers write the words of a
// tube along X (A turns the tube, B tilts the torch); the beam writers follow the tube's
// orientation.

namespace
{



// The section point (y, z) turned with the tube by the rotation a.
void turned(double y, double z, double a, double &Y, double &Z)
{
    // A point on the left side, y = -50 and z = 10, turned by -90 degrees gives Y = 10 and Z = 50:
    // the side face has come to the top and its old height is now the place across.
    Y = y * std::cos(a) - z * std::sin(a);
    Z = y * std::sin(a) + z * std::cos(a);
}

// How far the torch rises over an H beam's web for the rocking a (radians): the whole web ramp
// at the full web angle. No web angle, no rocking and no rise.
double webRise(double a, const part3d_print_data_t &d)
{
    // Written as a negated comparison so that a web angle that is not a number also ends here, not
    // just one near zero that would blow up the division below.
    if (!(std::fabs(d.webAngle) > 1e-9))
        return 0.0;
    // The sign of the rocking is dropped, so the torch rises alike to both sides. With a web angle
    // of 10 degrees and a webRampUp of 4, rocking by 5 or by -5 degrees gives a rise of 2.
    return std::fabs(inDegrees(a)) * d.webRampUp / std::fabs(d.webAngle);
}

} // namespace

// Expects finished machine values: x with the offset already added, y and z already turned with
// the tube, a and b in radians. With orientation 2 the tube lies along Y, so X and Y change
// places, and so do A and B: the rotation a goes out under B and the tilt b under A. With another
// orientation just the line end is appended.
void Kontour3d::addHLine(QStringList &list, double x, double y, double z, double a, double b,
                         double feed)
{
    const int orientation = cad3d_settings.tube_pipe_orientation;
    QString line;
    if (orientation == 1) {
        line = printCoordinateS(QStringLiteral("G1 X"), x) +
               printCoordinateS(QStringLiteral(" Y"), y) +
               printCoordinateS(QStringLiteral(" Z"), z) +
               printCoordinateS(QStringLiteral(" A"), inDegrees(a)) +
               printCoordinateS(QStringLiteral(" B"), inDegrees(b)) + printFeed(feed);
    } else if (orientation == 2) {
        line = printCoordinateS(QStringLiteral("G1 Y"), x) +
               printCoordinateS(QStringLiteral(" X"), y) +
               printCoordinateS(QStringLiteral(" Z"), z) +
               printCoordinateS(QStringLiteral(" A"), inDegrees(b)) +
               printCoordinateS(QStringLiteral(" B"), inDegrees(a)) + printFeed(feed);
    }
    list.append(line + LineEnd);
}

// Changes neither the outline nor a program list; it logs the first start and then the end of each
// segment.
void Kontour3d::printRect()
{
    if (outline.isEmpty())
        return;
    const ZelXPoint &s = outline.first().start;
    qCDebug(lcTube) << "==PRINT_RECT==" << s.x << s.y << s.z;
    for (int i = 0; i < outline.size(); ++i) {
        const ZelXPoint &e = outline.at(i).end;
        qCDebug(lcTube) << i << "==PRINT_RECT==" << e.x << e.y << e.z;
    }
}

// Writes the outline in its stored order and leaves A at the rotation of its last point. With
// keepStart the outline is not reordered, which addEndRectBevel relies on for a tube end. An empty
// outline writes nothing, not even the closing lift.
void Kontour3d::printRectContourForPlasma(QStringList &list, part3d_print_data_t *data,
                                          double &A, bool keepStart)
{
    printData = data;
    if (!data || outline.isEmpty())
        return;
    const part3d_print_data_t &d = *data;
    if (!keepStart && lead.pointer != 0) {
        // A cutout is cut from the vertex its lead was placed at.
        if (lead.pointer > 0) {
            // The remainder keeps the shift inside the outline: pointer 5 on four segments gives
            // 1, and the second segment becomes the first.
            const int shift = lead.pointer % outline.size();
            std::rotate(outline.begin(), outline.begin() + shift, outline.end());
        }
        // The outline itself has been reordered, so the pointer goes back to 0. Left as it was, it
        // would turn the outline a second time when the contour is printed again.
        lead.setPointer(0, nullptr);
    }
    printRectLeadIn(list, A, keepStart);

    for (const KSegment3d &s : qAsConst(outline)) {
        const ZelXPoint &p = s.end;
        double rotation = p.a;
        // Brings the rotation to within half a turn of the last one. After A = 350 degrees a point
        // at 10 degrees becomes 370, and the tube goes on by 20 degrees instead of running back by
        // 340.
        attachAngle(rotation, A);
        A = rotation;
        double Y = 0.0, Z = 0.0;
        // Turning by the attached rotation gives the same place as turning by p.a, as whole turns
        // leave sine and cosine unchanged.
        turned(p.y, p.z, rotation, Y, Z);
        list.append(printCoordinateS(QStringLiteral("G1 X"), d.xOffset + p.x) +
                    printCoordinateS(QStringLiteral(" Y"), Y) +
                    printCoordinateS(QStringLiteral(" Z"), Z) +
                    printCoordinateS(QStringLiteral(" A"), inDegrees(rotation)) +
                    printCoordinateS(QStringLiteral(" B"), inDegrees(p.b)) +
                    printFeed(s.cornerFlag ? d.cornerSpeed : d.cutSpeed) + LineEnd);
    }

    // With a process other than 0 the cut ends on the contour and no lead-out is written. The lift
    // that follows adds half the diagonal because that is how far a corner reaches from the axis:
    // diagonal 100 and lift height 20 give Z 70.
    if (d.process != 0)
        printCuttingOff(list, d.process);
    else
        printRectLeadOut(list, A);
    // Clear of the corners of the turning tube.
    list.append(printCoordinateS(QStringLiteral("(RECT)G90G0 Z"),
                                 d.liftHeight + d.diagonal / 2.0) +
                QStringLiteral(" B0") + LineEnd);
}

// Returns false, with nothing written, when there is no data, no bevel or no contour. On success
// the tilt and the shift stay in the stored outline and lead, so a second call on the same contour
// would add them once more.
bool Kontour3d::addEndRectBevel(QStringList &list, part3d_print_data_t *data, double &A,
                                double &B, int side)
{
    printData = data;
    updateXtrema();
    if (!data || !bevel || segments.isEmpty() || outline.isEmpty())
        return false;
    // The torch tilts by the bevel about the axis across the tube, and the cut and its lead move
    // along the tube by (wall + cut height) sin(bevel), as on a round tube's end: forward on the
    // left end (side 1), back on the right end. The lines carry both.
    double tilt = bevelAngle * M_PI / 180.0;
    // With a wall of 6, a cut height of 3 and a bevel of 30 degrees the shift is 9 * 0.5 = 4.5. On
    // side 0 both signs change together, to -30 degrees and -4.5.
    double shift = (data->thickness + data->cutHeight) * std::sin(tilt);
    if (side == 0) {
        tilt = -tilt;
        shift = -shift;
    }
    for (KSegment3d &s : outline) {
        s.start.b += tilt;
        s.end.b += tilt;
        s.start.x += shift;
        s.end.x += shift;
    }
    // The four lead points move by the same amount as the outline, otherwise the lead would no
    // longer meet the contour. The shift runs along the tube, so their y values stay.
    lead.x0 += shift;
    lead.x1 += shift;
    lead.x2 += shift;
    lead.x3 += shift;
    printRectContourForPlasma(list, data, A, true);
    B = outline.last().end.b;
    return true;
}

// Prints a beveled contour when it lies in one flat face. False means that nothing was written:
// there is no bevel, or the contour lies in no single plane, for example because it runs round a
// corner of the tube.
bool Kontour3d::checkPlainBevel(KLead3 *leadPoints, QStringList &list, part3d_print_data_t *data,
                                double &A, double &B)
{
    printData = data;
    updateXtrema();
    if (segments.isEmpty()) {
        // A cutout folded back from the flat model carries only its torch path: its face is
        // found from that path (on a face it lies in a plane one cut height off the face).
        for (const KSegment3d &s : qAsConst(outline)) {
            for (const ZelXPoint *p : {&s.start, &s.end}) {
                minX = std::min(minX, p->x);
                minY = std::min(minY, p->y);
                minZ = std::min(minZ, p->z);
                maxX = std::max(maxX, p->x);
                maxY = std::max(maxY, p->y);
                maxZ = std::max(maxZ, p->z);
            }
        }
    }
    if (!data || !bevel || outline.isEmpty())
        return false;
    int plane = -1;
    // The direction in which the contour has no extent is the normal of its face, and the sign of
    // that coordinate picks one of the two opposite faces. A contour with z = 53 throughout gives
    // plane 0, one with y = -43 throughout gives plane 4.
    if (maxX - minX < 0.001)
        plane = minX >= 0.0 ? 2 : 5;
    else if (maxY - minY < 0.001)
        plane = minY >= 0.0 ? 1 : 4;
    else if (maxZ - minZ < 0.001)
        plane = minZ >= 0.0 ? 0 : 3;
    if (plane < 0)
        return false;
    qCDebug(lcTube) << "RECT//CHECK//BEVEL//" << bevelAngle;
    addRectBevelAngle(data, bevelAngle * M_PI / 180.0, plane);
    printRectContourForBevelPlasma(leadPoints, list, data, A, B);
    return true;
}

// Splits the bevel, given in radians, into two tilts for each segment: v, later added to the tube
// rotation, and u, later written as the torch tilt. It works on the direction of the cut, so
// reversing the outline after this call would leave the tilts pointing the wrong way.
void Kontour3d::addRectBevelAngle(part3d_print_data_t *data, double bevel, int plane)
{
    printData = data;
    if (outline.isEmpty())
        return;
    const double t = std::tan(bevel);
    for (KSegment3d &s : outline) {
        const double dx = s.end.x - s.start.x;
        const double dy = s.end.y - s.start.y;
        const double dz = s.end.z - s.start.z;
        double across = 0.0;
        // The step across the face changes sign between opposite faces (0 and 3, 1 and 4, 2 and
        // 5), because seen from outside they are mirror images. A step dy = 5 counts as 5 on plane
        // 0 and as -5 on plane 3.
        switch (plane) {
        case 0:
            across = dy;
            break;
        case 3:
            across = -dy;
            break;
        case 1: // A face Y = const; a face X = const is tilted by the same rule.
        case 2:
            across = -dz;
            break;
        default: // 4 and 5
            across = dz;
            break;
        }
        // The quarter turn goes from the cut direction to the direction square to it, in which the
        // torch leans. On plane 0 with a bevel of 30 degrees a segment along +x has theta = 90, so
        // u = 0 and v = -30; one along +y has theta = 180, so u = 30 and v = 0. At 45 degrees
        // between them the tangent is shared, giving u = 22.2 and v = -22.2.
        const double theta = CalcAngle(dx, across) + M_PI / 2.0;
        const double u = -std::atan(std::cos(theta) * t);
        const double v = -std::atan(std::sin(theta) * t);
        s.start.u = s.end.u = u;
        s.start.v = s.end.v = v;
    }
    // Each segment has one constant tilt so far, so the tilt jumps at the joints. This comes after
    // the loop because it needs the finished tilts of neighbours and may insert segments into the
    // outline.
    smoothTilts(outline, "==SECOND==PASS==DELTA==");
}

// Needs the u and v that addRectBevelAngle sets. The share v turns the tube further and u tilts
// the torch, so both axes together make the bevel.
void Kontour3d::printRectContourForBevelPlasma(KLead3 *, QStringList &list,
                                               part3d_print_data_t *data, double &A, double &B)
{
    printData = data;
    if (!data || outline.isEmpty())
        return;
    const part3d_print_data_t &d = *data;
    const ZelXPoint &first = outline.first().start;
    // A takes the rotation of the first point, its bevel share included, before the lead-in is
    // written, so that the lead-in starts from the turned position the cut begins in.
    double start = first.a + first.v;
    attachAngle(start, A);
    A = start;
    printRectLeadIn(list, A, false);

    for (const KSegment3d &s : qAsConst(outline)) {
        const ZelXPoint &p = s.end;
        double rotation = p.a + p.v;
        // A turning segment put in by smoothTilts begins and ends at the same point with different
        // tilts. Its line repeats the X of the line before it and changes the rotation and the
        // tilt.
        attachAngle(rotation, A);
        A = rotation;
        B = p.u;
        double Y = 0.0, Z = 0.0;
        turned(p.y, p.z, rotation, Y, Z);
        list.append(printCoordinateS(QStringLiteral("G1 X"), d.xOffset + p.x) +
                    printCoordinateS(QStringLiteral(" Y"), Y + d.yOffset) +
                    printCoordinateS(QStringLiteral(" Z"), d.cutHeight + Z + d.zOffset) +
                    printCoordinateS(QStringLiteral(" A"), inDegrees(rotation)) +
                    printCoordinateS(QStringLiteral(" B"), inDegrees(p.u)) + LineEnd);
    }

    // Without a usable lead, or with a process other than 0, the cutting is switched off on the
    // contour and the torch lifted here. Sides of 60 and 80 have a diagonal of 100, so a lift
    // height of 20 gives Z 70.
    if (d.leadSize < 0.001 || d.process != 0) {
        printCuttingOff(list, d.process);
        list.append(printCoordinateS(QStringLiteral("(RECT)G90G0 Z"),
                                     d.liftHeight +
                                         std::sqrt(d.sizeA * d.sizeA + d.sizeB * d.sizeB) / 2.0) +
                    QStringLiteral(" B0") + LineEnd);
    } else {
        printRectLeadOut(list, A);
    }
}

void Kontour3d::printHBeamCutoutForPlasma(QStringList &list, part3d_print_data_t *data,
                                          double &A)
{
    printData = data;
    if (!data || segments.isEmpty())
        return;
    const part3d_print_data_t &d = *data;
    printHBeamLeadIn(list, A, 3);
    // Read after the lead-in call, which is given A, and then kept for the whole cutout: the tube
    // stands still and the torch does the moving.
    const double rotation = A;
    const int orientation = cad3d_settings.tube_pipe_orientation;
    // One cut line to the section point (y, z) at x along the tube, the tube held at rotation.
    const auto cutTo = [&](double x, double y, double z) {
        double Y = 0.0, Z = 0.0;
        turned(y, z, rotation, Y, Z);
        QString line;
        if (orientation == 1) {
            line = printCoordinateS(QStringLiteral("G1 X"), d.xOffset + x) +
                   printCoordinateS(QStringLiteral(" Y"), Y) +
                   printCoordinateS(QStringLiteral(" Z"), Z) +
                   printCoordinateS(QStringLiteral(" A"), inDegrees(rotation)) +
                   QStringLiteral(" B0") + printFeed(d.cutSpeed);
        } else if (orientation == 2) {
            line = printCoordinateS(QStringLiteral("G1 Y"), d.xOffset + x) +
                   printCoordinateS(QStringLiteral(" X"), Y) +
                   printCoordinateS(QStringLiteral(" Z"), Z) + QStringLiteral(" A0") +
                   printCoordinateS(QStringLiteral(" B"), inDegrees(rotation)) +
                   printFeed(d.cutSpeed);
        }
        list.append(line + LineEnd);
    };

    const int n = segments.size();
    // A pointer outside the segments falls back to the first one, so the index below stays valid.
    const int first = lead.pointer >= 0 && lead.pointer < n ? lead.pointer : 0;
    for (int i = 0; i < n; ++i) {
        // With four segments and first = 2 the cut runs to the ends of 2, 3, 0 and 1. On a closed
        // contour the end of 1 is the start of 2; if the lead met segment 2 inside, the piece from
        // there to the lead point is still uncut.
        const ZelXPoint &p = segments.at((first + i) % n).end;
        cutTo(p.x, p.y, p.z);
    }

    if (lead.is_middle) {
        // The lead met the contour inside a segment: the cut closes back to that point.
        double top = 0.0;
        if (d.tubeType == 6)
            top = d.halfWebThickness + d.cutHeight;
        else if (d.tubeType == 3 || d.tubeType == 4)
            top = d.sizeB / 2.0 + d.cutHeight;
        else
            qCDebug(lcTube) << "printHBeam_CutoutForPlasma()::UNKNOWN_TUBE::" << d.tubeType;
        const double side = d.sizeA / 2.0 + d.cutHeight;
        const double cy = lead.y2;
        // The signs undo the quarter turn of a side face. With surface 2 at -90 degrees and
        // surface 3 at +90 degrees, both calls come out of cutTo with Y = cy and Z = side.
        if (surface == 2)
            cutTo(lead.x2, -side, cy);
        else if (surface == 3)
            cutTo(lead.x2, side, -cy);
        else
            cutTo(lead.x2, cy, top);
    }
    printHBeamLeadOut(list);
}

// Cuts the end across the web while the tube rocks, so each short piece gets its own rotation,
// place across and height. Afterwards A holds the rocked rotation of the last point, not the level
// one.
void Kontour3d::printHBeamTopEndForPlasma(QStringList &list, part3d_print_data_t *data,
                                          double &A)
{
    printData = data;
    if (!data || segments.isEmpty())
        return;
    part3d_print_data_t &d = *data;
    // The tube is rocked about the whole turn it stands at.
    double base = 0.0;
    attachAngle(base, A);
    A = base;

    const double L = camCore().inchDisplay() != 0 ? 0.1 : 2.0;
    // The line is split before the rotations are set because each piece gets a rotation at its end
    // and moves straight between two such points; short pieces keep the torch close to the arc of
    // the turning. The size is read anew on each pass.
    for (int i = 0; i < segments.size(); ++i)
        splitTopLine(i, L);

    // The web ramp: the tube rocks by the web angle toward the start and the other way toward
    // the end of the line, and is level between.
    const double ramp = 3.0;
    // These two go into the caller's print data and remain there after the call.
    d.rampLength = ramp;
    d.rampAngle = 2.0 * d.webAngle;
    const double w = d.webAngle * M_PI / 180.0;
    const double y0 = segments.first().start.y;
    const double delta = segments.last().end.y - y0;
    double l = 0.0;
    double k = 0.0;
    double a0 = delta >= 0.0 ? w : -w;
    if (std::fabs(delta) < 1e-9) {
        // A line that does not cross the web has nothing to rock over.
        qCDebug(lcTube) << "TOP==END::NO WIDTH, NOT ROCKED" << y0;
        a0 = 0.0;
    } else if (std::fabs(delta) < ramp) {
        // On a line narrower than the ramp there is no level part. For a width of 2 and a web
        // angle of 10 degrees the slope is -10 degrees per unit, from 10 down to -10.
        k = -2.0 * w / delta;
    } else {
        // l is the distance from y = 0 at which the ramps begin, so the line has to lie evenly
        // about the middle of the web. From y = -20 to 20 it is (40 - 3) / 2 = 18.5, and each ramp
        // covers 1.5.
        l = (std::fabs(delta) - ramp) / 2.0;
        k = -(2.0 * w / ramp) * (delta >= 0.0 ? 1.0 : -1.0);
    }
    double running = a0;
    for (KSegment3d &s : segments) {
        s.start.a = running;
        const double y = s.end.y;
        double a = 0.0;
        if (l <= 0.0)
            a = std::fabs(y - y0) * k + a0;
        else if (delta > 0.0)
            a = y < -l ? (y - y0) * k + a0 : (y > l ? (y - l) * k : 0.0);
        else
            a = y > l ? (y0 - y) * k + a0 : (y < -l ? (y + l) * -k : 0.0);
        s.end.a = a;
        running = a;
    }

    const ZelXPoint &first = segments.first().start;
    qCDebug(lcTube) << "TOP==END==XYZ" << first.x << first.y << first.z << "A==" << a0 << "H2"
                    << d.halfWebThickness << d.cutHeight2;

    const double X0 = d.xOffset + first.x;
    const double H = d.halfWebThickness + d.cutHeight2;
    printMoveIn(list, X0, 0.0, H, base, 0.0, surface == 2 || surface == 3 ? 1 : 2);
    edgeProbed = 1;
    list.append(printCoordinateS(QStringLiteral("G0 X"), X0) +
                printCoordinateS(QStringLiteral(" Y"), 0.0) +
                printCoordinateS(QStringLiteral(" B"), 0.0) +
                printCoordinateS(QStringLiteral("A"), inDegrees(base)) + LineEnd);
    list.append(QStringLiteral("M171") + LineEnd);
    // G92 sets the Z reading to H without a motion, so the heights after it count from the middle
    // of the web. The next line then rises 3 above that.
    list.append(QStringLiteral("G92 Z %1").arg(tubeHeightWord(H)) + LineEnd);
    list.append(QStringLiteral("G90 G0 Z %1").arg(tubeHeightWord(H + 3.0)) + LineEnd);

    double Y = 0.0, Z = 0.0;
    // Turned by the rocking a0 alone: base is a whole number of turns and matters just for the A
    // word.
    turned(first.y, first.z, a0, Y, Z);
    const double b0 = cad3d_settings.AxisB != 0 ? first.b : 0.0;
    list.append(printCoordinateS(QStringLiteral("G0 X"), X0) +
                printCoordinateS(QStringLiteral(" Y"), Y) +
                printCoordinateS(QStringLiteral(" Z"), Z + webRise(a0, d)) +
                printCoordinateS(QStringLiteral(" A"), inDegrees(base + a0)) +
                printCoordinateS(QStringLiteral(" B"), inDegrees(b0)) + LineEnd);
    printCuttingOn(list, d.process);

    for (const KSegment3d &s : qAsConst(segments)) {
        const ZelXPoint &p = s.end;
        turned(p.y, p.z, p.a, Y, Z);
        addHLine(list, d.xOffset + p.x, Y, webRise(p.a, d) + Z, base + p.a, 0.0, d.cutSpeed);
    }
    A = base + segments.last().end.a;
    printHBeamLeadOut(list);
}

// Needs printData set and at least one segment; it checks neither, and both callers do so
// beforehand. lastX and lastY return the end of the cut, from which the side end goes on beyond
// the edge.
void Kontour3d::printFaceEndCut(QStringList &list, double rotation, double &B,
                                double &lastX, double &lastY)
{
    const part3d_print_data_t &d = *printData;
    const ZelXPoint &first = segments.first().start;
    double Y = 0.0, Z = 0.0;
    turned(first.y, first.z, rotation, Y, Z);
    double X1 = 0.0, Y1 = 0.0;
    printACHExtraCut(list, d.xOffset + first.x, Y, Z, rotation, B, X1, Y1);

    const bool tilting = cad3d_settings.AxisB != 0;
    for (int i = 0; i < segments.size(); ++i) {
        const ZelXPoint &p = segments.at(i).end;
        if (tilting)
            B = p.b;
        const double Xm = d.xOffset + p.x;
        turned(p.y, p.z, rotation, Y, Z);
        if (i == 0) {
            // A first stretch at the creep feed where the cut does not start at the edge.
            const double dx = Xm - X1;
            const double dy = Y - Y1;
            const double length = std::hypot(dx, dy);
            // The length test also keeps the division below from meeting zero. From Y1 = -50 to Y
            // = 50 at the same X the creep line ends at -49.8, and with a cut speed of 2000 and a
            // creepFactor of 0.5 it runs at 1000.
            if (length > 0.3)
                addHLine(list, X1 + 0.2 * dx / length, Y1 + 0.2 * dy / length, Z, rotation, B,
                         d.cutSpeed * d.creepFactor);
        }
        addHLine(list, Xm, Y, Z, rotation, B, d.cutSpeed);
        lastX = Xm;
        lastY = Y;
    }
}

void Kontour3d::printHBeamSideEndForPlasma(QStringList &list, part3d_print_data_t *data,
                                           double &A, int, bool)
{
    printData = data;
    if (!data || segments.isEmpty())
        return;
    const part3d_print_data_t &d = *data;
    // Surface 2 is turned by -90 degrees and surface 3 by +90 to bring the side face to the top;
    // other surfaces stay level.
    double rotation = surface == 2 ? -M_PI / 2.0 : (surface == 3 ? M_PI / 2.0 : 0.0);
    attachAngle(rotation, A);
    A = rotation;

    const double z0 = segments.first().start.z;
    const double y0 = segments.first().start.y;
    // A cut that would start at the corner of the section is reversed, so that it ends there. With
    // sizeB = 80 on surface 2 that is a start at z = 40. It has to happen before printFaceEndCut,
    // which takes its starting point from the first segment.
    if (d.tubeType == 4) {
        if (surface == 2 && std::fabs(z0 - d.sizeB / 2.0) < 0.001) {
            qCDebug(lcTube) << "printEnd::ANGLE::CORNER!!! >>REVERSE LEFT" << z0;
            reverse();
        } else if (surface == 4 && std::fabs(y0 + d.sizeA / 2.0) < 0.001) {
            qCDebug(lcTube) << "printEnd::ANGLE::CORNER!!! >>REVERSE TOP" << z0;
            reverse();
        }
    } else if (d.tubeType == 3 && (surface == 2 || surface == 3) &&
               std::fabs(z0 - d.sizeB / 2.0) < 0.001) {
        reverse();
    }

    double B = 0.0, X = 0.0, Y = 0.0;
    printFaceEndCut(list, rotation, B, X, Y);

    const double e = d.extraCut;
    // Y is the place across after turning, and its sign tells on which side the cut ended: with an
    // extra cut of 5, 50 becomes 55 and -50 becomes -55. Z is left out of the line and keeps its
    // value.
    if (e > 0.001) {
        // On beyond the edge by the extra cut.
        const double beyond = Y < 0.0 ? Y - e : Y + e;
        const int orientation = cad3d_settings.tube_pipe_orientation;
        QString line;
        if (orientation == 1)
            line = printCoordinateS(QStringLiteral("(EXTRA-OUT)G1 X"), X) +
                   printCoordinateS(QStringLiteral(" Y"), beyond) +
                   printCoordinateS(QStringLiteral(" B"), inDegrees(B)) + printFeed(d.cutSpeed);
        else if (orientation == 2)
            line = printCoordinateS(QStringLiteral("(EXTRA-OUT)G1 Y"), X) +
                   printCoordinateS(QStringLiteral(" X"), beyond) +
                   printCoordinateS(QStringLiteral(" A"), inDegrees(B)) + printFeed(d.cutSpeed);
        list.append(line + LineEnd);
    }
    printHBeamLeadOut(list);
}

// The same cut as printHBeamSideEndForPlasma makes, but with the tube level for each surface and
// without the stretch beyond the edge.
void Kontour3d::printABeamTopEndForPlasma(QStringList &list, part3d_print_data_t *data,
                                          double &A)
{
    printData = data;
    if (!data || segments.isEmpty())
        return;
    const part3d_print_data_t &d = *data;
    double rotation = 0.0;
    attachAngle(rotation, A);
    A = rotation;

    const double z0 = segments.first().start.z;
    const double y0 = segments.first().start.y;
    // As on the side end, a start at the corner is turned into the end of the cut, here at y =
    // -sizeA / 2 for tube type 4 and at z = sizeB / 2 for type 3.
    if (d.tubeType == 4) {
        if (surface == 4 && std::fabs(y0 + d.sizeA / 2.0) < 0.001)
            reverse();
    } else if (d.tubeType == 3 && (surface == 2 || surface == 3)) {
        qCDebug(lcTube) << "C-Beam::LEFT or RIGHT::  pz=" << z0 << "B/2=" << d.sizeB / 2.0;
        if (std::fabs(z0 - d.sizeB / 2.0) < 0.001) {
            qCDebug(lcTube) << "printEnd::ANGLE::CORNER!!! >>REVERSE TOP" << z0;
            reverse();
        }
    }

    double B = 0.0, X = 0.0, Y = 0.0;
    printFaceEndCut(list, rotation, B, X, Y);
    printHBeamLeadOut(list);
}
