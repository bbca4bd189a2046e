/*
 * Unrolls the cutouts of round and rectangular tubes into a plane at torch height, offsets them
 * there by the kerf and folds the paths back onto the tube. performRound and performRectangular
 * join the raw contours, then let takeEndContours move the end contours out; what remains in
 * rawContours is treated as cutouts. nestFlatCutouts frames and offsets the flat parts and folds
 * them back through the caller's function. Unrolling and folding have to use the same torch
 * dimensions, or cutouts would come back displaced. Configurations are found by index into
 * rawContours, so the list must not change in between.
 */
#include <tube/model/kpart3d.h>

#include <cam/contourpasses.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <nc/kimport2d.h>
#include <tube/model/rectsection.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <algorithm>
#include <cmath>

namespace
{

// The round and rectangular tube processing takes an imported rectangle without inner planes
// as of this wall thickness (nothing reaches its inner skin then).
constexpr double unmeasuredThickness = 1e19;

void growBounds(double x, double y, double &minX, double &minY, double &maxX, double &maxY)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

void appendFlatLine(KImportPart *part, double x0, double y0, double x1, double y1)
{
    auto *line = new KImport2D();
    line->initLine(x0, y0, x1, y1);
    part->appendCmd(line);
}

// A part with segments closed and handed over, an empty one destroyed.
KImportPart *closedOrNothing(KImportPart *part)
{
    if (part->import_2d->isEmpty()) {
        delete part;
        return nullptr;
    }
    part->closed = true;
    return part;
}

// The wall openings of a record made empty again: a slot still holding a contour of an
// earlier processing would point at one that no longer exists.
void clearSlots(cutout_configuration_t &cfg)
{
    for (cutout2cfg_t &entry : cfg.cutouts)
        entry = cutout2cfg_t();
}

// The end contour taken from the raw list goes to the inner or the outer slot by its surface;
// the second one of an end replaces the first where both lie on the same skin.
void takeEnd(Kontour3d &&contour, Kontour3d &inner, Kontour3d &outer)
{
    if (contour.surface != 0)
        inner = std::move(contour);
    else
        outer = std::move(contour);
}

} // namespace

// An imported solid (IsStep not 0) brings its own value; otherwise the part's parameter holds.
double KPart3d::effectiveFlangeThickness() const
{
    return StepCfg.IsStep != 0 ? StepCfg.FlangeThickness : flangeThickness;
}

double KPart3d::effectiveFilletRadius() const
{
    return StepCfg.IsStep != 0 ? StepCfg.CornerRadius : filletRadius;
}

bool KPart3d::takeEndContours()
{
    // Two skins at each of two ends make four contours. Six contours leave two as cutouts, exactly
    // four leave none, and with three or fewer nothing is taken and the callers stop.
    if (rawContours.size() <= 3)
        return false;
    for (Kontour3d &contour : rawContours)
        contour.updateCentroid();

    for (cutout_configuration_t &cfg : CutoutsData)
        clearSlots(cfg);
    clearSlots(LeftEndData);
    clearSlots(RightEndData);
    // The slots get the addresses of elements in rawContours, so assigning and fillItself have to
    // be finished before the loops at the end reorder and shrink the list.
    for (cutout_configuration_t &cfg : CutoutsData) {
        for (Kontour3d &contour : rawContours)
            assignCfg(&cfg, &contour);
    }
    for (Kontour3d &contour : rawContours) {
        assignEndCfg(&LeftEndData, &contour);
        assignEndCfg(&RightEndData, &contour);
    }
    for (cutout_configuration_t &cfg : CutoutsData)
        cfg.fillItself();
    LeftEndData.fillItself();
    RightEndData.fillItself();

    // Two turns, one for each skin: the right end comes off the back of the list, the left end
    // below off the front. The bubble calls set up that order, so each has to precede its take.
    for (int i = 0; i < 2; ++i) {
        bubble1Max();
        takeEnd(rawContours.takeLast(), rightEndInner, rightEndOuter);
    }
    for (int i = 0; i < 2; ++i) {
        bubbleMin();
        takeEnd(rawContours.takeFirst(), leftEndInner, leftEndOuter);
    }
    return true;
}

void KPart3d::nestFlatCutouts(QVector<KImportPart *> &parts,
                              const QHash<KImportPart *, int> &sources, double minX, double minY,
                              double maxX, double maxY,
                              const std::function<Kontour3d(KContour *path)> &fold)
{
    // The frame lies 10 outside the bounds on each side, so that it encloses the cutouts and the
    // sort can hang them under it as children. Bounds of 100 to 300 in X and -40 to 40 in Y give a
    // frame from 90 to 310 and from -50 to 50. The frame itself is not folded back, only its
    // children are.
    auto *frame = new KImportPart(0, QStringLiteral("0"));
    const double x0 = minX - 10.0;
    const double y0 = minY - 10.0;
    const double x1 = maxX + 10.0;
    const double y1 = maxY + 10.0;
    appendFlatLine(frame, x0, y0, x1, y0);
    appendFlatLine(frame, x1, y0, x1, y1);
    appendFlatLine(frame, x1, y1, x0, y1);
    appendFlatLine(frame, x0, y1, x0, y0);
    parts.append(frame);
    sortContours(&parts);
    fixContoursDirection(&parts);
    if (parts.isEmpty())
        return;

    KImportPart *nested = parts.takeFirst();
    qDeleteAll(parts);
    parts.clear();
    faceParts[2] = nested;
    nested->updatePathsK2(cad3d_settings.kerfoffset_out, cad3d_settings.kerfoffset, true);
    if (!nested->children)
        return;
    for (KImportPart *hole : qAsConst(*nested->children)) {
        if (hole->OutContours.isEmpty())
            continue;
        auto *contour = new Kontour3d(fold(hole->OutContours.first()));
        // The configuration (bevel, motion strategy, contour base) of the contour the hole was
        // flattened from, so that the writers cut it as its cutout asks.
        const auto source = sources.constFind(hole);
        if (source != sources.constEnd())
            contour->setConfig(&rawContours[source.value()].config);
        faceCutouts[2].append(contour);
    }
}

void KPart3d::performRound()
{
    clearParts();
    parseRawContours();
    if (!takeEndContours())
        return;

    const double endKerf = cad3d_settings.kerfoffset_out;
    leftEndInner.updateEndKerf(-endKerf);
    leftEndOuter.updateEndKerf(-endKerf);
    rightEndInner.updateEndKerf(endKerf);
    rightEndOuter.updateEndKerf(endKerf);

    // The torch's radius, used here to unroll and in the lambda to fold. A diameter of 100 and a
    // cut height of 2 give 52, so a quarter turn measures 81.68 in the flat.
    const double radius = effectiveDiameter() / 2.0 + cad3d_settings.cutheight;
    // The box starts inverted, so the first point grown into it sets all four limits.
    double minX = 1e20;
    double minY = 1e20;
    double maxX = -1e20;
    double maxY = -1e20;
    QVector<KImportPart *> parts;
    QHash<KImportPart *, int> sources;
    for (int i = 0; i < rawContours.size(); ++i) {
        if (KImportPart *part =
                roundContourToPart(rawContours.at(i), radius, minX, minY, maxX, maxY)) {
            parts.append(part);
            sources.insert(part, i);
        }
    }
    qCDebug(lcTube) << "===(ROUND)ContoursT===" << rawContours.size() << parts.size();
    qCDebug(lcTube) << "MIN==" << minX << minY;
    qCDebug(lcTube) << "MAX==" << maxX << maxY;

    nestFlatCutouts(parts, sources, minX, minY, maxX, maxY, [radius](KContour *path) {
        Kontour3d contour(0);
        const int n = path->vertices.size();
        contour.segments.reserve(n);
        // The bulges are not folded: an arc of the offset path is cut as its chord.
        const auto onTorch = [radius](const cavc_vertex *v) {
            // Inverse of the unrolling, which stores y as minus the angle times the radius: with
            // radius 52, y = -81.68 gives 90 degrees and the point y = 0, z = 52.
            return ZelXPoint(v->x, radius * std::cos(-v->y / radius),
                             radius * std::sin(-v->y / radius));
        };
        for (int i = 0; i < n; ++i) {
            KSegment3d segment;
            segment.type = 1;
            segment.start = onTorch(path->at(i));
            segment.end = onTorch(path->at1(i));
            contour.segments.append(segment);
        }
        return contour;
    });
}

KImportPart *KPart3d::roundContourToPart(Kontour3d contour, double radius, double &minX,
                                         double &minY, double &maxX, double &maxY)
{
    auto *part = new KImportPart(0, QStringLiteral("0"));
    const int s = contour.surface;
    const int b = contour.config.contourBase;
    // One skin is chosen so that an opening is not flattened twice. A parametric part goes by
    // contourBase; an imported one takes the outer skin if AxisB is not 0 and the inner one
    // otherwise.
    bool accepted = false;
    if (StepCfg.IsStep == 0)
        accepted = (s == 0 && b == 0) || (s == 1 && b == 1);
    else
        accepted = cad3d_settings.AxisB != 0 ? s == 0 : s == 1;
    if (!accepted) {
        qCDebug(lcTube) << "ROUND===UnknownSurface==" << s << b;
        delete part;
        return nullptr;
    }

    // Angles run on from the previous point, so a contour crossing the seam stays in one piece.
    // After -359 degrees an end measured as -1 becomes -361, a step of -2 instead of +358, which
    // would stretch the segment across the whole flat.
    double previousEnd = 0.0;
    for (int i = 0; i < contour.segments.size(); ++i) {
        const KSegment3d &segment = contour.segments.at(i);
        double thetaStart = -CalcAngle(segment.start.y, segment.start.z);
        if (i > 0)
            thetaStart = wrapNear(thetaStart, previousEnd, 2.0 * M_PI);
        const double thetaEnd =
            wrapNear(-CalcAngle(segment.end.y, segment.end.z), thetaStart, 2.0 * M_PI);
        previousEnd = thetaEnd;
        const double y0 = thetaStart * radius;
        const double y1 = thetaEnd * radius;
        growBounds(segment.start.x, y0, minX, minY, maxX, maxY);
        growBounds(segment.end.x, y1, minX, minY, maxX, maxY);
        appendFlatLine(part, segment.start.x, y0, segment.end.x, y1);
    }
    return closedOrNothing(part);
}

void KPart3d::performRectangular()
{
    clearParts();
    parseRawContours();
    if (!takeEndContours())
        return;

    const double b = effectiveWidth() / 2.0;
    const double c = effectiveHeight() / 2.0;
    const double r = effectiveCornerRadius();
    const double t = effectiveThickness();
    const double h = cad3d_settings.cutheight;
    const double endKerf = cad3d_settings.kerfoffset_out;
    if (t >= unmeasuredThickness)
        qCDebug(lcTube) << "performRectangular()::THICKNESS_NOT_MEASURED::" << t;

    const auto rebuildEnd = [&](bool left) {
        Kontour3d &outer = left ? leftEndOuter : rightEndOuter;
        Kontour3d &inner = left ? leftEndInner : rightEndInner;
        const int contourBase = (left ? LeftEndData : RightEndData).contourBase;
        Kontour3d *rebuilt = &outer;
        if (cad3d_settings.AxisB != 0) {
            outer.initTube(2.0 * b, 2.0 * c, h, r);
            // The inner contour is lifted by the wall alone and the outer one by 0, so both lie on
            // the outer skin for the mitre. The cut height enters the outer contour with
            // updateRectContour after that.
            inner.makeRectContour(b - t, c - t, r - t, t);
            outer.makeRectContour(b, c, r, 0.0);
            if (left)
                makeRectLeftMitterAngle();
            else
                makeRectRightMitterAngle();
            outer.updateRectContour(b, c, r, h);
        } else if (contourBase == 1) {
            rebuilt = &inner;
            inner.initTube(2.0 * (b - t), 2.0 * (c - t), t + h, r - t);
            inner.makeRectContour(b - t, c - t, r - t, t + h);
        } else {
            outer.initTube(2.0 * b, 2.0 * c, h, r);
            outer.makeRectContour(b, c, r, h);
        }
        rebuilt->updateEndKerf(left ? -endKerf : endKerf);
    };
    rebuildEnd(true);
    rebuildEnd(false);

    double minX = 1e20;
    double minY = 1e20;
    double maxX = -1e20;
    double maxY = -1e20;
    QVector<KImportPart *> parts;
    QHash<KImportPart *, int> sources;
    for (int i = 0; i < rawContours.size(); ++i) {
        // rectContourToPart accepts both skins of an imported solid, so this test keeps an opening
        // from being flattened twice. A parametric part is filtered there by contourBase.
        if (StepCfg.IsStep != 0 && rawContours.at(i).surface != 1)
            continue;
        if (KImportPart *part = rectContourToPart(rawContours.at(i), minX, minY, maxX, maxY)) {
            parts.append(part);
            sources.insert(part, i);
        }
    }

    nestFlatCutouts(parts, sources, minX, minY, maxX, maxY, [b, c, r, h](KContour *path) {
        Kontour3d contour(0);
        const int n = path->vertices.size();
        for (int i = 0; i < n; ++i) {
            const cavc_vertex *v0 = path->at(i);
            const cavc_vertex *v1 = path->at1(i);
            // These are the enlarged dimensions that unfoldRect gets in rectContourToPart;
            // changing one side alone would shift the cutouts around the section.
            contour.fold2Rect(v0->x, v0->y, v1->x, v1->y, b + h, c + h, r + h);
        }
        contour.initTube(2.0 * b, 2.0 * c, h, r);
        return contour;
    });
}

KImportPart *KPart3d::rectContourToPart(Kontour3d contour, double &minX, double &minY, double &maxX,
                                        double &maxY)
{
    auto *part = new KImportPart(0, QStringLiteral("0"));
    const double b = effectiveWidth() / 2.0;
    const double c = effectiveHeight() / 2.0;
    const double r = effectiveCornerRadius();
    const double t = effectiveThickness();
    const double h = cad3d_settings.cutheight;
    const bool parametric = StepCfg.IsStep == 0;
    const int base = contour.config.contourBase;

    double sb = 0.0;
    double sc = 0.0;
    double sr = 0.0;
    double offset = 0.0;
    bool accepted = false;
    if (contour.surface == 0) {
        sb = b;
        sc = c;
        sr = r;
        offset = h;
        accepted = !parametric || base == 0;
    } else if (contour.surface == 1) {
        sb = b - t;
        sc = c - t;
        sr = r - t;
        // Lifting the inner skin by wall plus cut height lands it on the same torch surface as the
        // outer one: with b = 50, t = 4 and h = 2 that is 46 + 6 = 52 = 50 + 2.
        offset = t + h;
        accepted = !parametric || base == 1;
    }
    if (!accepted) {
        delete part;
        return nullptr;
    }

    // Both values are shared by the points of one contour, so that unfoldRect can go on from the
    // point before, and they start afresh with the next contour. Points therefore have to be
    // unrolled in path order.
    int section = 1000;
    double last = 0.0;
    const auto unrolled = [&](const ZelXPoint &p) {
        double y = 0.0;
        double z = 0.0;
        convert4rect(p.y, p.z, sb, sc, sr, offset, y, z);
        return unfoldRect(y, z, b + h, c + h, r + h, section, last);
    };
    for (const KSegment3d &segment : qAsConst(contour.segments)) {
        // Separate statements fix the order, start before end. As arguments of a single call the
        // two would be evaluated in an unspecified order, and the shared state would depend on it.
        const double y0 = unrolled(segment.start);
        const double y1 = unrolled(segment.end);
        growBounds(segment.start.x, y0, minX, minY, maxX, maxY);
        growBounds(segment.end.x, y1, minX, minY, maxX, maxY);
        appendFlatLine(part, segment.start.x, y0, segment.end.x, y1);
    }
    return closedOrNothing(part);
}
