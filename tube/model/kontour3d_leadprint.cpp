/*
 * Builds the G-code lines that bring the torch into a cut and out again, for round, rectangular
 * and beam-like tubes. Sizes, heights and speed come from printData, the pierce and contact points
 * from a lead and the segment lists, so these must be filled before a writer runs. A lead-in moves
 * to the pierce point and on to the contact point; a lead-out switches the cut off and lifts. The
 * caller's A carries the tube rotation from one lead-in to the next, so the calls have to follow
 * the cutting order.
 */
#include <tube/model/kontour3d.h>
#include <tube/model/tubemodelshared.h>

#include <cam/ksequencepart.h>
#include <core/planegeometry.h>
#include <core/textformat.h>
#include <core/tubesettings.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/rectsection.h>
#include <tube/model/tubelogging.h>

#include <cmath>

namespace
{



// The tube rotation that brings the section point (y, z) under the torch: 0 on top, pi/2 on
// the +Y side.
double positionAngle(const ZelXPoint &p)
{
    return M_PI / 2.0 - CalcAngle(p.y, p.z);
}

// The lift to `height` over the tube axis and the tube's tilt axis back to 0, then an empty
// line; with an orientation other than 1 and 2 the lift alone.
QString liftEntry(const QString &label, double height)
{
    QString entry = label + printCoordinateS(QStringLiteral("G90 G0 Z"), height);
    const int orientation = cad3d_settings.tube_pipe_orientation;
    if (orientation == 1)
        entry += QStringLiteral(" B0") + LineEnd;
    else if (orientation == 2)
        entry += QStringLiteral(" A0") + LineEnd;
    return entry + LineEnd;
}

const char *const RoundOnly = "ERROR::ROUND PIPE NOT SUPPOSED HERE!";

// The print record a round-tube writer writes from; null, after the log line, where it writes
// nothing: no record or no segments, another kind than a round tube.
const part3d_print_data_t *roundRecord(const Kontour3d &contour, const char *writer)
{
    const part3d_print_data_t *d = contour.printData;
    if (!d || contour.segments.isEmpty()) {
        qCDebug(lcTube) << writer << "::NOTHING TO WRITE";
        return nullptr;
    }
    if (d->tubeType != 0) {
        qCDebug(lcTube) << RoundOnly;
        return nullptr;
    }
    return d;
}

// The print record a rectangular-tube writer writes from; null, after the log line, where it
// writes nothing: no record or no outline, a round tube (logged), another kind.
const part3d_print_data_t *rectRecord(const Kontour3d &contour, const char *writer)
{
    const part3d_print_data_t *d = contour.printData;
    if (!d || contour.outline.isEmpty()) {
        qCDebug(lcTube) << writer << "::NOTHING TO WRITE";
        return nullptr;
    }
    if (d->tubeType == 0)
        qCDebug(lcTube) << RoundOnly;
    return d->tubeType == 1 ? d : nullptr;
}

} // namespace

// Takes the lead either from the caller, with points already on the tube, or from the stored flat
// lead, which it rolls up first. The parameter hides the member of the same name, hence this->lead
// for the stored one. A comes in as the last rotation and leaves as that of the contact point.
void Kontour3d::printRoundLeadIn(QStringList &list, KLead3 *lead, double &A)
{
    const part3d_print_data_t *d = roundRecord(*this, "printRoundLeadIn()");
    if (!d)
        return;
    const double D = d->diameter;
    const double h = d->cutHeight;
    const double o = d->xOffset;

    ZelXPoint P;
    ZelXPoint C;
    ZelXPoint K;
    if (lead) {
        P = lead->points[0];
        C = K = lead->points[2];
        P.a = positionAngle(P);
        P.u = K.u;
        P.v = K.v;
        C.a = positionAngle(C) + K.u;
        C.b = K.v;
    } else {
        const double torch = D / 2.0 + cad3d_settings.cutheight;
        // The stored y0 and y2 are lengths along the unrolled tube, which fillRoundFlat() makes as
        // angle times radius. They are rolled up with that same unrollRadius, while the points are
        // wanted at the torch radius, so the flat contour has to exist before this branch runs.
        P = rollXYR(this->lead.x0, this->lead.y0, unrollRadius, torch);
        C = rollXYR(this->lead.x2, this->lead.y2, unrollRadius, torch);
        K = segments.first().start;
        qCDebug(lcTube) << "((p2)//s_start))" << P.out(5) << C.out(5) << K.out(9);
        qCDebug(lcTube) << "LEAD::" << this->lead.is_middle << this->lead.pointer;
        P.a = positionAngle(P) + K.u;
        P.b = K.v;
        P.u = K.u;
        P.v = K.v;
        C.a = positionAngle(C) + K.u;
    }

    list.append(tubeControllerLine(8085, D / 2.0, "Z TOP MATERIAL"));
    list.append(tubeControllerLine(8086, h, "CUT HEIGHT"));
    list.append(tubeControllerLine(8087, d->pierceHeight, "PIERCE HEIGHT"));
    list.append(tubeControllerLine(8088, d->pierceTime, "PIERCE TIME"));
    list.append(QStringLiteral("G10L80 P8089 Q0 (EDGE)") + LineEnd);

    const int orientation = cad3d_settings.tube_pipe_orientation;
    const double r = D / 2.0 + h;
    // The contact rotation includes the tilt K.u, which takes the point off the top of a circle of
    // radius r: it lies sin(u) * r to the side and cos(u) * r high. With D 100, h 2 and u 0.1, r
    // is 52, across about 5.19 and height about 51.74; at u 0 they are 0 and 52.
    const double across = std::sin(K.u) * r;
    const double lift = D / 2.0 + d->liftHeight;
    double aP = P.a;
    // The new angle is attached to the previous one before A takes it over. With the two steps
    // swapped it would be compared with itself, and the link to the last rotation would be lost.
    attachAngle(aP, A);
    A = aP;
    // Orientation 1 has the tube along X, its rotation on A and the tilt on B. Orientation 2 has
    // it along Y, with A and B swapped and the sideways offset of opposite sign. The (in) line
    // below must keep the same assignment.
    if (orientation == 1) {
        list.append(printCoordinateS(QStringLiteral("(ROUND==MOVE)G90 G0 X"), o + P.x) +
                    printCoordinateS(QStringLiteral("Y"), -across) +
                    printCoordinateS(QStringLiteral("Z"), lift) +
                    printCoordinateS(QStringLiteral("A"), inDegrees(aP)) + QStringLiteral("B0") +
                    LineEnd);
    } else if (orientation == 2) {
        list.append(printCoordinateS(QStringLiteral("(ROUND==MOVE)G90 G0 Y"), o + P.x) +
                    printCoordinateS(QStringLiteral("X"), across) +
                    printCoordinateS(QStringLiteral("Z"), lift) + QStringLiteral("A0") +
                    printCoordinateS(QStringLiteral("B"), inDegrees(aP)) + LineEnd);
    } else {
        list.append(LineEnd);
    }

    const double height = std::cos(K.u) * r;
    // G92 moves nothing; it declares the present position to be this Z. It is the same height that
    // the feed move to the contact point asks for.
    list.append(printCoordinateS(QStringLiteral("(ROUND==SETZ)G92 Z"), height) + LineEnd);
    printCuttingOn(list, d->process);

    double aC = C.a;
    attachAngle(aC, A);
    A = aC;
    double bIn = P.b;
    // The mitre tilt is looked up at the contact rotation. getMitterB() reduces the angle to one
    // turn itself, so whole turns gathered in aC do not matter, and it gives 0 for an empty mitre
    // list.
    if (cad3d_settings.AxisB != 0)
        bIn += getMitterB(aC);
    const double xIn = o + C.x;
    QString in;
    if (orientation == 1) {
        in = printCoordinateS(QStringLiteral("(in)G90 G1 X"), xIn) +
             printCoordinateS(QStringLiteral("Y"), -across) +
             printCoordinateS(QStringLiteral("Z"), height) +
             printCoordinateS(QStringLiteral("A"), inDegrees(aC)) +
             printCoordinateS(QStringLiteral("B"), inDegrees(bIn));
    } else if (orientation == 2) {
        in = printCoordinateS(QStringLiteral("(in)G90 G1 Y"), xIn) +
             printCoordinateS(QStringLiteral("X"), across) +
             printCoordinateS(QStringLiteral("Z"), height) +
             printCoordinateS(QStringLiteral("A"), inDegrees(bIn)) +
             printCoordinateS(QStringLiteral("B"), inDegrees(aC));
    }
    // With AxisB set the lead-in runs at half the cut speed: 3000 becomes 1500.
    const double feed = cad3d_settings.AxisB != 0 ? d->cutSpeed / 2.0 : d->cutSpeed;
    list.append(in + printFeed(feed) + LineEnd);
}

void Kontour3d::printRoundLeadOut(QStringList &list, KLead3 *lead, double &A)
{
    const part3d_print_data_t *d = roundRecord(*this, "printRoundLeadOut()");
    if (!d)
        return;
    ZelXPoint E;
    ZelXPoint S;
    if (lead) {
        E = lead->points[2];
        const int k = this->lead.pointer;
        // The cutout writers check the pointer before they write; one out of range turns the
        // exit the positive way.
        S = k >= 0 && k < segments.size() ? segments.at(k).start : E;
    } else {
        E = segments.last().end;
        S = segments.last().start;
    }
    // positionAngle() subtracts CalcAngle(), so S minus E is the change in tube rotation on the
    // way from S to E. tubeHalfTurn() takes the short way across the zero angle: -6.1 becomes
    // about 0.18, a positive turn.
    const double turn = tubeHalfTurn(CalcAngle(S.y, S.z) - CalcAngle(E.y, E.z));
    const double s = turn < 0.0 ? -1.0 : 1.0;
    // Half a lead past the end, as an angle on the tube; a tube of no diameter has none.
    const double past = d->diameter > 0.0 ? s * 2.0 * d->halfLeadSize / d->diameter : 0.0;
    double aE = positionAngle(E) + E.u + past;
    attachAngle(aE, A);
    A = aE;

    printCuttingOff(list, d->process);
    list.append(liftEntry(QStringLiteral("(ROUND==Lift)"), d->diameter / 2.0 + d->liftHeight));
}

// May append a closing segment to outline, so it has to run before the outline itself is written
// out. The bool is not read.
void Kontour3d::printRectLeadIn(QStringList &list, double &A, bool)
{
    const part3d_print_data_t *d = rectRecord(*this, "printRectLeadIn()");
    if (!d)
        return;

    // Half sides and corner radius all grow by cutHeight2, giving the section the torch travels on
    // instead of the tube wall: a side of 60 with cutHeight2 2 gives b 32.
    const double b = d->sizeA / 2.0 + d->cutHeight2;
    const double c = d->sizeB / 2.0 + d->cutHeight2;
    const double r2 = d->cornerRadius + d->cutHeight2;
    double yP = 0.0, zP = 0.0, yC = 0.0, zC = 0.0;
    const double aPierce = foldRect(lead.y0, b, c, r2, yP, zP);
    const double aContact = foldRect(lead.y2, b, c, r2, yC, zC);
    const double bs = outline.first().start.b;

    if (lead.is_middle) {
        qCDebug(lcTube) << "Lead.IsMiddle!!! Надо разбить соответствующий сегмент, потом "
                           "сбросить IsMiddle"
                        << true;
        if (lead.pointer != 0) {
            qCDebug(lcTube) << "ERROR==LEAD==MIDDLE== Only Pointer=0 supported";
        } else {
            // The contact point lies inside the first segment: the cut closes from the last
            // corner back to it.
            KSegment3d closing = outline.first();
            closing.start = outline.last().end;
            closing.end.x = lead.x2;
            closing.end.y = yC;
            closing.end.z = zC;
            closing.end.a = aContact;
            outline.append(closing);
            // Cleared so that a second call does not append another closing segment.
            lead.is_middle = false;
        }
    }

    const double o = d->xOffset;
    double aP = aPierce;
    attachAngle(aP, A);
    A = aP;
    // Turns the section point by the tube rotation to get its machine Y. Its height is not needed,
    // as this move runs at half the diagonal plus liftHeight, above the reach of a turning corner.
    const double y = yP * std::cos(aP) - zP * std::sin(aP);
    list.append(printCoordinateS(QStringLiteral("(RECT==MOVE)G90 G0 X"), o + lead.x0) +
                printCoordinateS(QStringLiteral("Y"), y) +
                printCoordinateS(QStringLiteral("Z"), d->diagonal / 2.0 + d->liftHeight) +
                printCoordinateS(QStringLiteral("A"), inDegrees(aP)) + QStringLiteral("B0") +
                LineEnd);

    double aC = aContact;
    attachAngle(aC, A);
    A = aC;
    // The same rotation for the contact point, now with its height: a point at (32, 0) turned by
    // pi/2 comes to Y 0, Z 32, right under the torch.
    const double yc = yC * std::cos(aC) - zC * std::sin(aC);
    const double zc = yC * std::sin(aC) + zC * std::cos(aC);
    printCuttingOn(list, d->process);
    list.append(printCoordinateS(QStringLiteral("(RECT==SETZ)G92 Z"), zc) + LineEnd);
    list.append(printCoordinateS(QStringLiteral("(in1)G90 G1 X"), o + lead.x2) +
                printCoordinateS(QStringLiteral("Y"), yc) +
                printCoordinateS(QStringLiteral("Z"), zc) +
                printCoordinateS(QStringLiteral("A"), inDegrees(aC)) +
                printCoordinateS(QStringLiteral("B"), inDegrees(bs)) + LineEnd);
}

// The unnamed parameter is not used, so the caller's rotation stays as the cut left it.
void Kontour3d::printRectLeadOut(QStringList &list, double &)
{
    const part3d_print_data_t *d = rectRecord(*this, "printRectLeadOut()");
    if (!d)
        return;
    printCuttingOff(list, d->process);
    list.append(printCoordinateS(QStringLiteral("(RECT==UP)G90 G0 Z"),
                                 d->diagonal / 2.0 + d->liftHeight) +
                QStringLiteral("B0") + LineEnd);
}

void Kontour3d::printHBeamLeadIn(QStringList &list, double &A, int type)
{
    const part3d_print_data_t *d = printData;
    if (!d || segments.isEmpty()) {
        qCDebug(lcTube) << "printHBeam_LeadIn()::NOTHING TO WRITE";
        return;
    }
    const double h = d->cutHeight;
    double top = 0.0;
    // The height of the upward face depends on the kind: 6 takes it from the web, 3 and 4 from
    // half of sizeB. Other kinds return before A or the list is touched.
    if (d->tubeType == 6) {
        top = d->halfWebThickness + h;
    } else if (d->tubeType == 3 || d->tubeType == 4) {
        top = d->sizeB / 2.0 + h;
    } else {
        qCDebug(lcTube) << "ERROR::printHBeam_LeadIn()::UNEXPECTED_TUBE_TYPE::" << d->tubeType;
        return;
    }
    const double w = d->sizeA / 2.0 + h;
    const double px = lead.x0, py = lead.y0, cx = lead.x2, cy = lead.y2;
    double pierceY = py, pierceZ = top, contactY = cy, contactZ = top, rotation = 0.0;
    // Both side surfaces end up under the torch with the flat y as machine Y. On surface 3 with w
    // 52 and py 10 the point is (52, -10), and a turn by pi/2 makes it Y 10, Z 52. Surface 2
    // mirrors this, so the signs of the coordinates and of the rotation must change together.
    if (surface == 2) {
        pierceY = -w;
        pierceZ = py;
        contactY = -w;
        contactZ = cy;
        rotation = -M_PI / 2.0;
    } else if (surface == 3) {
        pierceY = w;
        pierceZ = -py;
        contactY = w;
        contactZ = -cy;
        rotation = M_PI / 2.0;
    }
    attachAngle(rotation, A);
    A = rotation;
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    const double yP = pierceY * cs - pierceZ * sn;
    const double zP = pierceY * sn + pierceZ * cs;
    const double yC = contactY * cs - contactZ * sn;
    const double zC = contactY * sn + contactZ * cs;
    const double o = d->xOffset;
    printMoveIn(list, o + px, yP, zP, rotation, 0.0, type);
    printLeadDirect(list, zP, o + cx, yC, zC, rotation, 0.0, type);
}

void Kontour3d::printHBeamLeadOut(QStringList &list)
{
    const part3d_print_data_t *d = printData;
    if (!d || segments.isEmpty()) {
        qCDebug(lcTube) << "printHBeam_LeadOut()::NOTHING TO WRITE";
        return;
    }
    const int kind = d->tubeType;
    if (kind != 3 && kind != 4 && kind != 6 && kind != 7) {
        qCDebug(lcTube) << "ERROR::printHBeam_LeadOut()::UNEXPECTED_TUBE_TYPE::" << kind;
        return;
    }
    printCuttingOff(list, d->process);
    // Half the diagonal, because a beam turned by a quarter for its side surfaces swings its
    // corners higher than half a side.
    list.append(liftEntry(QStringLiteral("(H-Beam==Lift)"), d->diagonal / 2.0 + d->liftHeight));
}
