/*
 * Flattens the joined raw contours of a channel, angle or H beam into one part per face, offsets
 * it by the kerf and lifts the paths back to torch height in 3D. The entry methods differ in the
 * kind number they hand to performBeam, which fills faceParts, faceOutlines and faceCutouts. Both
 * directions of the mapping have to agree: beamOutline and beamHole undo the flat Y that
 * performBeam derives from a 3D point. Splitting an H beam's end contour is separate work on 3D
 * segments.
 */
#include <tube/model/kpart3d.h>

#include <cam/contourpasses.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <nc/kimport2d.h>
#include <tube/model/tubelogging.h>

#include <algorithm>
#include <cmath>

namespace
{

KSegment3d faceLine(double x0, double y0, double z0, double x1, double y1, double z1)
{
    KSegment3d segment;
    segment.type = 1;
    segment.start = ZelXPoint(x0, y0, z0);
    segment.end = ZelXPoint(x1, y1, z1);
    return segment;
}

// The torch height over the H beam's web at the flat Y `y`: the web's own (f) between the
// fillets, along a fillet's arc (radius e, from d on) once the cut height is taken off it;
// false beyond the arc's reach.
bool webHeight(double y, double f, double d, double e, double &z)
{
    const double a = std::fabs(y);
    if (a <= d) {
        z = f;
        return true;
    }
    const double c = a - d;
    // The margin keeps c / e below 1, so asin stays in its domain, and it turns away e = 0 before
    // the division. With f = 7, d = 32 and e = 6, y = -36 has c = 4 and gets z = 7 + 6 * (1 -
    // 0.745) = 8.53, while y = 38 is refused.
    if (!(e > c + 1e-9))
        return false;
    z = f + e * (1.0 - std::cos(std::asin(c / e)));
    return true;
}

} // namespace

void KPart3d::performCBeam()
{
    performBeam(3);
}

void KPart3d::performABeam()
{
    performBeam(4);
}

void KPart3d::performHBeam()
{
    performBeam(6);
}

void KPart3d::performBeam(int kind)
{
    clearParts();
    if (kind == 3)
        qCDebug(lcTube) << "KPart3d::performCBeam()";
    // Edges have to be joined before flattening, because each raw contour becomes one part and a
    // lone edge cannot enclose a face or a hole.
    parseRawContours();
    if (rawContours.isEmpty())
        return;

    // Faces 2, 3 and 4 (toward -Y, toward +Y, the top) in groups 0, 1 and 2.
    QVector<KImportPart *> groups[3];
    for (const Kontour3d &contour : qAsConst(rawContours)) {
        auto *part = new KImportPart(0, QStringLiteral("0"));
        int group = 2;
        double zSign = 0.0;
        double ySign = 0.0;
        switch (contour.surface) {
        case 2:
            group = 0;
            zSign = 1.0;
            break;
        case 3:
            group = kind == 4 ? 2 : 1;
            zSign = -1.0;
            break;
        case 4:
            ySign = 1.0;
            break;
        default:
            if (kind == 3)
                qCDebug(lcTube) << "CHANNEL===UnknownSurface==" << contour.surface;
            else if (kind == 4)
                qCDebug(lcTube) << "ANGLE===UnknownSurface==" << contour.surface;
            groups[2].append(part);
            continue;
        }
        for (const KSegment3d &segment : contour.segments) {
            auto *line = new KImport2D();
            // On the side faces flat Y is plus or minus Z, on the top it is Y itself. For surface
            // 3 a point at z = 12 is stored as y = -12, and the way back to 3D negates it again.
            line->initLine(segment.start.x, ySign * segment.start.y + zSign * segment.start.z,
                           segment.end.x, ySign * segment.end.y + zSign * segment.end.z);
            part->appendCmd(line);
        }
        groups[group].append(part);
    }

    // The outline keeps its size on a channel and an angle; an H beam's is cut at the ends.
    const double outlineKerf = kind == 6 ? cad3d_settings.kerfoffset_out : 0.0;
    for (int g = 0; g < 3; ++g) {
        QVector<KImportPart *> &group = groups[g];
        sortContours(&group);
        fixContoursDirection(&group);
        if (group.isEmpty())
            continue;
        // After the sort the first part stands for the face and carries its holes as children. The
        // rest of the group is destroyed, so nothing may keep a pointer to those parts.
        faceParts[g] = group.takeFirst();
        qDeleteAll(group);
        group.clear();
        faceParts[g]->updatePathsK2(outlineKerf, cad3d_settings.kerfoffset, true);
    }

    for (int g = 0; g < 3; ++g) {
        KImportPart *part = faceParts[g];
        if (!part)
            continue;
        if (!part->OutContours.isEmpty()) {
            auto *outline = new Kontour3d(beamOutline(part->OutContours.first(), g, kind));
            delete faceOutlines[g];
            faceOutlines[g] = outline;
        }
        if (!part->children)
            continue;
        for (KImportPart *hole : qAsConst(*part->children)) {
            if (!hole->OutContours.isEmpty())
                faceCutouts[g].append(new Kontour3d(beamHole(hole->OutContours.first(), g, kind)));
        }
    }
}

// Segments turned away by checkSide, checkTop or the web limits are left out and the gaps are not
// closed here, so the result may be open or fall into several runs.
Kontour3d KPart3d::beamOutline(KContour *path, int face, int kind)
{
    const int surface = 2 + face;
    Kontour3d contour(surface);
    const double h = cad3d_settings.cutheight;
    const double side = effectiveWidth() / 2.0 + h;
    const bool mitre = kind != 6 && cad3d_settings.AxisB != 0;
    // The H beam's web: its torch height, the clipping limit and where the fillets begin.
    const double web = effectiveHalfWebThickness() + h;
    // An outline segment on the web may reach half way into the fillet. Width 100, flange 10,
    // fillet radius 8 and cut height 2 give g = 36, d = 32 and e = 6. A radius no larger than the
    // cut height makes e zero, and webHeight then accepts |y| up to d only.
    const double g =
        effectiveWidth() / 2.0 - effectiveFlangeThickness() - effectiveFilletRadius() / 2.0;
    const double d = effectiveWidth() / 2.0 - effectiveFlangeThickness() - effectiveFilletRadius();
    const double e = std::max(0.0, effectiveFilletRadius() - h);

    const int n = path->vertices.size();
    for (int i = 0; i < n; ++i) {
        const cavc_vertex *v0 = path->at(i);
        const cavc_vertex *v1 = path->at1(i);
        double y0 = v0->y;
        double y1 = v1->y;
        KSegment3d segment;
        if (face == 0 || face == 1) {
            if (face == 1) {
                y0 = -y0;
                y1 = -y1;
            }
            if (checkSide(y0, y1))
                continue;
            const double across = face == 0 ? -side : side;
            segment = faceLine(v0->x, across, y0, v1->x, across, y1);
        } else if (kind != 6) {
            if (checkTop(y0, y1))
                continue;
            const double top = effectiveHeight() / 2.0 + h;
            segment = faceLine(v0->x, y0, top, v1->x, y1, top);
        } else {
            // A segment on one side of the web's middle is dropped as soon as one end passes g;
            // one that crosses or touches the middle is shortened instead. With g = 36 a cut from
            // -50 to 50 becomes -36 to 36, while one from 40 to 50 disappears.
            if (y0 > 0.0 && y1 > 0.0) {
                if (y0 > g || y1 > g)
                    continue;
            } else if (y0 < 0.0 && y1 < 0.0) {
                if (y0 < -g || y1 < -g)
                    continue;
            } else {
                y0 = std::clamp(y0, -g, g);
                y1 = std::clamp(y1, -g, g);
            }
            double z0 = 0.0;
            double z1 = 0.0;
            if (!webHeight(y0, web, d, e, z0) || !webHeight(y1, web, d, e, z1))
                continue;
            segment = faceLine(v0->x, y0, z0, v1->x, y1, z1);
        }
        if (mitre)
            makeChannelMitterAngle(segment, surface);
        contour.segments.append(segment);
    }
    return contour;
}

Kontour3d KPart3d::beamHole(KContour *path, int face, int kind)
{
    Kontour3d contour(2 + face);
    const double h = cad3d_settings.cutheight;
    const double side = effectiveWidth() / 2.0 + h;
    const double top = kind == 6 ? effectiveHalfWebThickness() + h : effectiveHeight() / 2.0 + h;
    const auto onFace = [&](const cavc_vertex *v) {
        if (face == 0)
            return ZelXPoint(v->x, -side, v->y);
        if (face == 1)
            return ZelXPoint(v->x, side, -v->y);
        return ZelXPoint(v->x, v->y, top);
    };
    const int n = path->vertices.size();
    contour.segments.reserve(n);
    for (int i = 0; i < n; ++i) {
        KSegment3d segment;
        segment.type = 1;
        segment.start = onFace(path->at(i));
        segment.end = onFace(path->at1(i));
        contour.segments.append(segment);
    }
    return contour;
}

// Source is consumed: its segments move into two chains, low and high in X, and what remains in it
// fits neither. Segments are not reversed, so an end has to meet a start.
void KPart3d::splitHEndContours(Kontour3d &low, Kontour3d &high, Kontour3d *source)
{
    if (!source)
        return;
    source->updateXtrema();
    if (source->segments.isEmpty())
        return;
    const double middle = (source->minX + source->maxX) / 2.0;
    bool attached = true;
    // Segments may come out of order, so one pass is not enough: of 0-1, 2-3, 1-2 the first pass
    // takes the first and third, the second pass takes 2-3. A further pass needs a removal in the
    // one before, so the loop ends.
    while (attached && !source->segments.isEmpty()) {
        attached = false;
        int i = 0;
        while (i < source->segments.size()) {
            const KSegment3d segment = source->segments.at(i);
            // One end below the middle is enough for low. With minX = 0 and maxX = 1000, a segment
            // from 499 to 501 goes to low and one from 500 to 501 to high.
            Kontour3d &target = segment.start.x < middle || segment.end.x < middle ? low : high;
            bool taken = true;
            if (target.segments.isEmpty())
                target.segments.append(segment);
            else if (tubeSamePoint(segment.end, target.segments.first().start))
                target.segments.prepend(segment);
            else if (tubeSamePoint(segment.start, target.segments.last().end))
                target.segments.append(segment);
            else
                taken = false;
            if (taken) {
                source->segments.remove(i);
                attached = true;
            } else {
                ++i;
            }
        }
    }
}
