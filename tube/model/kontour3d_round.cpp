/*
 * Writes the plasma cuts of round tubes and computes the tilts that bevel them. In the turning
 * cuts the tube brings each point under the torch, while the non-rotating cutout holds the tube
 * still and moves the torch. Cutouts first pass through makeRoundCutOrder, which fills cutSegments
 * so that the cut begins where the lead meets the contour. The bevel methods store u and v in the
 * segments and have to run before the printing that reads them. smoothTilts serves the rectangular
 * outlines too.
 */
#include <tube/model/kontour3d.h>
#include <tube/model/tubemodelshared.h>

#include <cam/ksequencepart.h>
#include <core/kmessage.h>
#include <core/planegeometry.h>
#include <core/textformat.h>
#include <core/tubesettings.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/tubelogging.h>

#include <cmath>

namespace
{


// A tilt change between two segments from which the torch turns at the corner on a segment of
// its own.
constexpr double TiltStep = M_PI / 40.0;


// The tube rotation that brings the segment point p under the torch, u added, within half a
// turn of the running rotation a, which it becomes.
double turnTo(const ZelXPoint &p, double &a)
{
    // A point at the top (y = 0, z = 50) needs no turning and a point at the side (y = 50, z = 0)
    // needs 90 degrees. If the tube stands at 350, the top point becomes 360 rather than 0, so
    // consecutive points have to be passed in cutting order.
    double A = M_PI / 2.0 - CalcAngle(p.y, p.z) + p.u;
    attachAngle(A, a);
    a = A;
    return A;
}

// The cut line of a turning cut to the point p at rotation A and torch tilt beta on the torch
// radius R; with an orientation other than 1 and 2 an empty line.
QString turningLine(const ZelXPoint &p, double A, double beta, double R,
                    const part3d_print_data_t &d)
{
    // The rotation A already contains u, which carries the point off the top, and the torch
    // follows it there. With R = 53 and u = 30 degrees the torch goes to Y = -26.5 and Z = 45.9. R
    // has to include the cut height, as nothing is added here.
    const double X = d.xOffset + p.x;
    const int orientation = cad3d_settings.tube_pipe_orientation;
    QString line;
    if (orientation == 1) {
        line = printCoordinateS(QStringLiteral("G1 X"), X) +
               printCoordinateS(QStringLiteral(" Y"), -std::sin(p.u) * R) +
               printCoordinateS(QStringLiteral(" Z"), std::cos(p.u) * R) +
               printCoordinateS(QStringLiteral(" A"), inDegrees(A)) +
               printCoordinateS(QStringLiteral(" B"), inDegrees(beta)) + printFeed(d.cutSpeed);
    } else if (orientation == 2) {
        line = printCoordinateS(QStringLiteral("G1 Y"), X) +
               printCoordinateS(QStringLiteral(" X"), std::sin(p.u) * R) +
               printCoordinateS(QStringLiteral(" Z"), std::cos(p.u) * R) +
               printCoordinateS(QStringLiteral(" A"), inDegrees(beta)) +
               printCoordinateS(QStringLiteral(" B"), inDegrees(A)) + printFeed(d.cutSpeed);
    }
    return line + LineEnd;
}

bool writesLeads(const part3d_print_data_t &d)
{
    // The same test guards the lead-in and the lead-out, so the two are written or left out
    // together.
    return d.leadSize >= 1e-4 && d.process == 0;
}

// A piece of a segment between two points only: no centre, type or corner flag.
KSegment3d piece(const ZelXPoint &start, const ZelXPoint &end)
{
    KSegment3d s;
    s.start = start;
    s.end = end;
    return s;
}

} // namespace

// Leaves segments as they are and puts the cutting order into cutSegments, with contact as the
// point where the lead meets the contour. False means that the lead points to no segment; the
// operator is told and the caller must not write the cutout. At least one segment is needed, since
// the message divides by their number.
bool Kontour3d::makeRoundCutOrder(const ZelXPoint &contact)
{
    const int k = lead.pointer;
    const int n = segments.size();
    if (k < 0 || k >= n) {
        qCDebug(lcTube) << "ERROR===printRoundCutoutForPlasma===wrong lead pointer" << k << ">="
                        << n;
        // The mean of the segment starts names the cutout where the operator sees it.
        double x = 0.0, y = 0.0, z = 0.0;
        for (const KSegment3d &s : qAsConst(segments)) {
            x += s.start.x;
            y += s.start.y;
            z += s.start.z;
        }
        const double angle = inDegrees(tubeFullTurn(M_PI / 2.0 - CalcAngle(y / n, z / n)));
        kmessage(QStringLiteral("Tube program: the cutout at X %1, angle %2 is left out: its "
                                "lead is attached to segment %3 of its %4 segments.")
                     .arg(printCoordinateS(QString(), x / n),
                          printCoordinateS(QString(), angle))
                     .arg(k)
                     .arg(n),
                 1);
        return false;
    }
    cutSegments.clear();
    cutSegments.reserve(n + 2);
    // A lead at a vertex just changes the order: with four segments and k = 2 the cut runs 2, 3,
    // 0, 1.
    if (!lead.is_middle) {
        for (int i = k; i < n; ++i)
            cutSegments.append(segments.at(i));
        for (int i = 0; i < k; ++i)
            cutSegments.append(segments.at(i));
        return true;
    }
    // A lead inside a segment splits it in two. With four segments and k = 1 the order is contact
    // to the end of 1, then 2, 3, 0, and last the start of 1 to contact: five pieces that close
    // where they began.
    cutSegments.append(piece(contact, segments.at(k).end));
    for (int i = k + 1; i < n; ++i)
        cutSegments.append(segments.at(i));
    for (int i = 0; i < k; ++i)
        cutSegments.append(segments.at(i));
    cutSegments.append(piece(segments.at(k).start, contact));
    return true;
}

// Cuts segments in their stored order, without cutSegments, so the contour has to begin where the
// lead expects it.
void Kontour3d::printRoundContourForPlasma(QStringList &list, part3d_print_data_t *data,
                                           double &A)
{
    printData = data;
    if (!data || segments.isEmpty())
        return;
    const part3d_print_data_t &d = *data;
    if (writesLeads(d))
        printRoundLeadIn(list, nullptr, A);

    const double R = d.diameter / 2.0 + d.cutHeight;
    double beta = 0.0;
    for (const KSegment3d &s : qAsConst(segments)) {
        const double rotation = turnTo(s.end, A);
        // With a B axis the tilt follows from the rotation the tube has reached, so turnTo must
        // come first. Without one the v stored in the segment is written.
        beta = cad3d_settings.AxisB != 0 ? getMitterB(rotation) : s.end.v;
        list.append(turningLine(s.end, rotation, beta, R, d));
    }

    if (lead.is_middle) {
        // The cut ends where the lead met the contour, inside the first segment.
        const ZelXPoint p = rollXYR(lead.x2, lead.y2, unrollRadius,
                                    d.diameter / 2.0 + cad3d_settings.cutheight);
        // The closing point lies inside the first segment and so takes that segment's u. The tilt
        // beta is kept from the last cut line.
        const double u0 = segments.first().start.u;
        double rotation = M_PI / 2.0 - CalcAngle(p.y, p.z) + u0;
        attachAngle(rotation, A);
        A = rotation;
        const double r = d.diameter / 2.0 + d.cutHeight;
        const double X = d.xOffset + p.x;
        const int orientation = cad3d_settings.tube_pipe_orientation;
        QString line;
        if (orientation == 1) {
            line = printCoordinateS(QStringLiteral("G90 G1 X"), X) +
                   printCoordinateS(QStringLiteral("Y"), -std::sin(u0) * r) +
                   printCoordinateS(QStringLiteral("Z"), std::cos(u0) * r) +
                   printCoordinateS(QStringLiteral("A"), inDegrees(rotation)) +
                   printCoordinateS(QStringLiteral("B"), inDegrees(beta));
        } else if (orientation == 2) {
            line = printCoordinateS(QStringLiteral("G90 G1 Y"), X) +
                   printCoordinateS(QStringLiteral("X"), std::sin(u0) * r) +
                   printCoordinateS(QStringLiteral("Z"), std::cos(u0) * r) +
                   printCoordinateS(QStringLiteral("A"), inDegrees(beta)) +
                   printCoordinateS(QStringLiteral("B"), inDegrees(rotation));
        }
        list.append(line + LineEnd);
    }

    if (writesLeads(d))
        printRoundLeadOut(list, nullptr, A);
    else
        printCuttingOff(list, d.process);
}

void Kontour3d::printRoundCutoutForPlasma(QStringList &list, part3d_print_data_t *data,
                                          double &A)
{
    printData = data;
    if (!data || segments.isEmpty())
        return;
    const part3d_print_data_t &d = *data;

    // The lead is stored on the flat, unrolled tube. Rolling its four points onto the radius of
    // the torch path puts them on the same surface as the cut.
    const double rl = d.diameter / 2.0 + cad3d_settings.cutheight;
    KLead3 record;
    record.points[0] = rollXYR(lead.x0, lead.y0, unrollRadius, rl);
    record.points[1] = rollXYR(lead.x1, lead.y1, unrollRadius, rl);
    record.points[2] = rollXYR(lead.x2, lead.y2, unrollRadius, rl);
    record.points[3] = rollXYR(lead.x3, lead.y3, unrollRadius, rl);
    // Checked before the first line is written, so a cutout with a wrong lead leaves nothing half
    // done in the program.
    if (!makeRoundCutOrder(record.points[2]))
        return;

    if (writesLeads(d))
        printRoundLeadIn(list, &record, A);
    const double R = d.diameter / 2.0 + d.cutHeight;
    for (const KSegment3d &s : qAsConst(cutSegments)) {
        const double rotation = turnTo(s.end, A);
        list.append(turningLine(s.end, rotation, s.end.v, R, d));
    }
    if (writesLeads(d))
        printRoundLeadOut(list, &record, A);
    else
        printCuttingOff(list, d.process);
}

// Turns the tube once, so that the middle of the cutout is on top, and then makes the cut with X,
// Y and Z alone.
void Kontour3d::printRoundNRCutoutForPlasma(QStringList &list, part3d_print_data_t *data,
                                            double &A)
{
    qCDebug(lcTube) << "++printRoundNRCutoutForPlasma()" << A;
    printData = data;
    if (!data || segments.isEmpty())
        return;
    const part3d_print_data_t &d = *data;

    // The lead is rolled onto the bare tube radius here, because move adds the cut height itself;
    // adding it in both places would count it twice.
    const double rs = d.diameter / 2.0;
    KLead3 record;
    record.points[0] = rollXYR(lead.x0, lead.y0, unrollRadius, rs);
    record.points[2] = rollXYR(lead.x2, lead.y2, unrollRadius, rs);
    if (!makeRoundCutOrder(record.points[2]))
        return;

    const double base = A;
    // A centroid at y = 50, z = 0 gives 90 degrees, which is then brought within half a turn of
    // where the tube stands.
    double rotation = M_PI / 2.0 - CalcAngle(centroid.y, centroid.z);
    const double turned = attachAngle(rotation, A);
    A = rotation;
    qCDebug(lcTube) << "printRoundNRCutoutForPlasma()A==" << rotation << "Abase==" << base
                    << "An=" << turned << "CENTR==" << centroid.out(3);

    const double cs = std::cos(rotation);
    const double sn = std::sin(rotation);
    const double h = cad3d_settings.cutheight;
    const QString a = printCoordinateS(QStringLiteral(" A"), inDegrees(rotation));
    const QString b = printCoordinateS(QStringLiteral(" B"), inDegrees(rotation));
    const int orientation = cad3d_settings.tube_pipe_orientation;
    // The words of a move to the point p turned with the tube, the torch h over it.
    auto move = [&](const QString &label, const ZelXPoint &p, bool lift) {
        const double y = p.y * cs - p.z * sn;
        // A lifted move ignores the height of the point and clears the whole tube. Otherwise, on a
        // tube of diameter 100, a point 20 to the side of the top lies at 45.8, and with h = 3 the
        // torch goes to 48.8.
        const double z = lift ? d.diameter / 2.0 + d.liftHeight : p.y * sn + p.z * cs + h;
        const double X = d.xOffset + p.x;
        if (orientation == 1)
            return printCoordinateS(label + QStringLiteral(" X"), X) +
                   printCoordinateS(QStringLiteral(" Y"), y) +
                   printCoordinateS(QStringLiteral(" Z"), z) + a + QStringLiteral(" B0");
        if (orientation == 2)
            return printCoordinateS(label + QStringLiteral(" X"), y) +
                   printCoordinateS(QStringLiteral(" Y"), X) +
                   printCoordinateS(QStringLiteral(" Z"), z) + QStringLiteral(" A0") + b;
        return QString();
    };

    const ZelXPoint &pierce = record.points[0];
    list.append(move(QStringLiteral("(NON-ROTATING) G0"), pierce, true) + printFeed(d.cutSpeed) +
                LineEnd);
    list.append(printCoordinateS(QStringLiteral("(ROUND==SETZ)G92 Z"),
                                 pierce.y * sn + pierce.z * cs + h) +
                LineEnd);
    printCuttingOn(list, d.process);
    // The lead ends at the point where cutSegments begins, so the loop after it can go straight to
    // the end of the first piece.
    const ZelXPoint &contact = record.points[2];
    QString in = move(QStringLiteral("(NR) G1"), contact, false);
    if (orientation == 2) {
        // This line names the rotation before the tilt.
        in = printCoordinateS(QStringLiteral("(NR) G1 X"),
                              contact.y * cs - contact.z * sn) +
             printCoordinateS(QStringLiteral(" Y"), d.xOffset + contact.x) +
             printCoordinateS(QStringLiteral(" Z"), contact.y * sn + contact.z * cs + h) + b +
             QStringLiteral(" A0");
    }
    list.append(in + LineEnd);
    for (const KSegment3d &s : qAsConst(cutSegments))
        list.append(move(QStringLiteral("G1"), s.end, false) + printFeed(d.cutSpeed) + LineEnd);

    if (writesLeads(d))
        printRoundLeadOut(list, &record, A);
    else
        printCuttingOff(list, d.process);
}

// Lays the contour flat with x along the tube and c across it, then splits the bevel by the
// direction of each segment: u turns the tube further and moves the torch sideways, v tilts the
// torch.
void Kontour3d::addRoundBevelAngle(part3d_print_data_t *data)
{
    printData = data;
    if (!data || segments.isEmpty() || !bevel)
        return;
    const double R = data->diameter / 2.0 + data->cutHeight;
    const double beta = bevelAngle * M_PI / 180.0;
    const double t = std::tan(beta);
    ZelXPoint &first = segments.first().start;
    const double phi0 = CalcAngle(first.z, first.y);
    first.c = 0.0;
    double xp = first.x;
    double cp = 0.0;
    for (KSegment3d &s : segments) {
        const ZelXPoint &e = s.end;
        // Both angles are measured from the top, so c counts from the first point: with R = 50, a
        // point 30 degrees further round has c = 25.
        const double c = R * std::sin(CalcAngle(e.z, e.y) - phi0);
        s.start.c = cp;
        s.end.c = c;
        const double direction = CalcAngle(e.x - xp, -(c - cp));
        // With a bevel of 30 degrees a segment along +x has direction 0, giving u = -30 and v = 0.
        // One straight across with c rising has direction -90, giving u = 0 and v = 30.
        s.start.u = s.end.u = -std::atan(std::cos(direction) * t);
        s.start.v = s.end.v = -std::atan(std::sin(direction) * t);
        // x and c move on together, so that the next segment is measured from this end and gets
        // the same c at its start.
        xp = e.x;
        cp = c;
    }
    smoothRoundTilts();
}

void Kontour3d::addEndRoundBevelAngle(part3d_print_data_t *data, int side)
{
    printData = data;
    if (!data || segments.isEmpty() || !bevel)
        return;
    double beta = bevelAngle * M_PI / 180.0;
    // A wall of 6 and a cut height of 3 with a bevel of 30 degrees move the end by 4.5 along the
    // tube; side 0 gets -4.5 and -30 degrees. The shift goes into the stored segments, so each
    // further call would add to it.
    double f = (data->thickness + data->cutHeight) * std::sin(beta);
    if (side == 0) {
        f = -f;
        beta = -beta;
    }
    for (KSegment3d &s : segments) {
        s.start.v = s.end.v = beta;
        s.start.x += f;
        s.end.x += f;
    }
    smoothRoundTilts();
}

void Kontour3d::smoothRoundTilts()
{
    smoothTilts(segments, "==ROUND==SECOND==PASS==DELTA==");
}

// Makes the tilt continuous from segment to segment. Small steps are blended into the next
// segment, larger ones get a turning segment of no length, and so the list can grow.
void Kontour3d::smoothTilts(QVector<KSegment3d> &list, const char *label)
{
    if (list.isEmpty())
        return;
    // Starting from the first segment's own tilt makes its step zero, so nothing is inserted in
    // front of it.
    double up = list.first().start.u;
    double vp = list.first().start.v;
    for (int i = 0; i < list.size(); ++i) {
        KSegment3d &s = list[i];
        // The changes of both tilts are added up: 3 degrees in v and 2 in u make 5, which is over
        // the limit of 4.5 although neither is alone.
        const double delta = std::fabs(s.start.v - vp) + std::fabs(s.start.u - up);
        if (delta > 1e-4 && delta < TiltStep) {
            // Just the start is changed. The tilt at the end stays, so the torch reaches the new
            // tilt gradually along the segment.
            s.start.u = up;
            s.start.v = vp;
        } else if (delta >= TiltStep) {
            // The torch turns to the new tilt where the segment starts.
            KSegment3d turn = s;
            turn.end = s.start;
            turn.start.u = up;
            turn.start.v = vp;
            // The insertion may move the elements of the vector, so s must not be used from here
            // on; the lines below go through the index, which steps back onto the original
            // segment.
            list.insert(i, turn);
            ++i;
        }
        up = list.at(i).end.u;
        vp = list.at(i).end.v;
    }
    // Changes nothing. After the pass above, a start differs from the end before it by no more
    // than 1e-4, so a line in the log points to a joint that pass did not close.
    for (int i = 1; i < list.size(); ++i) {
        const ZelXPoint &start = list.at(i).start;
        const ZelXPoint &before = list.at(i - 1).end;
        const double delta = std::fabs(start.v - before.v) + std::fabs(start.u - before.u);
        if (delta > 1e-4)
            qCDebug(lcTube) << label << i << inDegrees(delta);
    }
}
