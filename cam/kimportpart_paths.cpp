// KImportPart: the cut paths, the kerf offset of one contour, the removal of small paths and
// the cleaning of near-duplicate vertices.
#include <cam/camshared.h>
#include <cam/kimportpart.h>

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/klead.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <cmath>
#include <memory>

namespace
{

// The offset engine works on coordinates scaled by this.
constexpr double EngineScale = 10000.0;

// Logs and refuses a contour at its first bad vertex. A contour without vertices passes.
bool withinCamLimits(const KContour *contour)
{
    for (const cavc_vertex &v : contour->vertices) {
        // Written as a negated <= so that NaN is refused too: a comparison with NaN is false, and
        // a plain > would let it through.
        if (!(std::fabs(v.x) <= CamCoordinateLimit) || !(std::fabs(v.y) <= CamCoordinateLimit) ||
            !std::isfinite(v.bulge)) {
            qDebug() << "KImportPart::COORDINATE BEYOND THE CAM LIMIT::" << v.x << v.y << v.bulge
                     << CamCoordinateLimit;
            return false;
        }
    }
    return true;
}

// The loop's vertices scaled back to drawing units.
QVector<cavc_vertex> loopVertices(const cavc_pline *loop)
{
    QVector<cavc_vertex> v(int(cavc_pline_vertex_count(loop)));
    cavc_pline_vertex_data(loop, v.data());
    // The bulge is a ratio and does not depend on the scale, so it stays as the engine gave it.
    for (cavc_vertex &p : v) {
        p.x /= EngineScale;
        p.y /= EngineScale;
    }
    return v;
}

// Every vertex of `loop` lies within 1e-4 of one of `first`'s and both have as many: the
// engine gave the same loop twice, whatever vertex it starts at.
bool sameLoop(const QVector<cavc_vertex> &loop, const QVector<cavc_vertex> &first)
{
    // Comparing the sizes first spares the search through all pairs of vertices for loops that
    // cannot match.
    if (loop.size() != first.size())
        return false;
    for (const cavc_vertex &v : loop) {
        bool found = false;
        for (const cavc_vertex &w : first) {
            if (std::fabs(v.x - w.x) <= 1e-4 && std::fabs(v.y - w.y) <= 1e-4) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// Rebuilds the engine polyline of a contour that lists its start twice. The rebuild merges
// neighbouring vertices, the last with the first among them, and would take the repeat away
// again: the polyline is made from the loop without it, then the repeat goes back.
void remakeKeepingRepeat(KContour *c)
{
    QVector<cavc_vertex> &v = c->vertices;
    const bool repeats = v.size() > 1 && v.first().x == v.last().x && v.first().y == v.last().y;
    if (!repeats) {
        c->remake_pline();
        return;
    }
    v.removeLast();
    c->remake_pline();
    // The copy is taken after the rebuild, so the repeat equals the first vertex exactly even if
    // the merge changed it.
    if (!v.isEmpty())
        v.append(v.first());
}

// Lets unique_ptr free an engine polyline through the engine's own delete function.
struct PlineRelease {
    void operator()(cavc_pline *p) const { cavc_pline_delete(p); }
};

} // namespace

// Builds the paths without kerf: the cut contours are made straight from the geometry. The short
// segments have to be simplified first, since the direction and the contour are both computed from
// the segment list.
void KImportPart::updatePathsPreview()
{
    clearContours();
    for (KImport2D *s : *import_2d)
        s->simplifyShort();
    checkClockwise();
    updateExtContours();
    for (KContour *c : qAsConst(ExtContours))
        OutContours.append(new KContour(c));
    if (children) {
        for (KImportPart *hole : *children)
            hole->updatePathsPreview();
    }
}

// Rebuilds the paths of the part and its holes and returns how many path lists changed in number,
// at most two per part. A contour that now splits in two adds 1. A disabled part, or one on a
// disabled layer, returns 0 at once and leaves its paths and holes as they were.
int KImportPart::updatePaths(double kerf_, bool external)
{
    if (!enabled)
        return 0;
    // The arrays hold layers 0 to 7; a number outside them has no settings of its own.
    if (layer_id > 0 && layer_id < 8) {
        if (!LayerEnabled[layer_id])
            return 0;
        // The layer's kerf replaces the caller's and is also what the holes receive, unless a
        // hole's own layer replaces it again. Process 1 cuts on the line itself, with kerf 0.
        kerf_ = LayerProcess[layer_id] == 1 ? 0.0 : LayerKerf[layer_id];
    }
    const int paths = OutContours.size();
    const int islands = OutIslands.size();
    rebuildPaths(kerf_);
    int changes = 0;
    if (children) {
        for (KImportPart *hole : *children)
            changes += hole->updatePaths(kerf_, !external);
    }
    changes += (OutContours.size() != paths ? 1 : 0) + (OutIslands.size() != islands ? 1 : 0);
    removeSmallHoles();
    return changes;
}

// Like updatePaths, but the two kerfs alternate with depth: with useA set, this part takes kerfA,
// its holes kerfB and the parts inside those kerfA again. Neither enabled nor the layer settings
// are consulted.
int KImportPart::updatePathsK2(double kerfA, double kerfB, bool useA)
{
    const int paths = OutContours.size();
    const int islands = OutIslands.size();
    rebuildPaths(useA ? kerfA : kerfB);
    int changes = 0;
    if (children) {
        for (KImportPart *hole : *children)
            changes += hole->updatePathsK2(kerfA, kerfB, !useA);
    }
    changes += (OutContours.size() != paths ? 1 : 0) + (OutIslands.size() != islands ? 1 : 0);
    removeSmallHoles();
    return changes;
}

// Makes the geometric contour and, from it, the cut paths of this part alone; the callers handle
// the holes. checkClockwise has to come first, because it may set closed and reverse the segments
// that updateExtContours reads.
void KImportPart::rebuildPaths(double kerf_)
{
    kerf = kerf_;
    clearContours();
    checkClockwise();
    updateExtContours();
    KContour *geometry = ExtContours.isEmpty() ? nullptr : ExtContours.first();
    if (geometry)
        geometry->testReverse();
    const int count = geometry ? geometry->vertices.size() : 0;
    // An offset needs a closed contour of at least three vertices. Anything else becomes a path
    // without kerf compensation.
    const bool offset = closed && count > 2;
    if (!offset) {
        if (closed)
            qDebug() << "STRANGE==CLOSED==PART" << count;
        for (KContour *c : qAsConst(ExtContours)) {
            if (withinCamLimits(c))
                OutContours.append(new KContour(c));
        }
    } else {
        inflateOutContours(geometry, kerf);
        if (external_()) {
            // An outer contour may offset into several loops. The one with the most vertices stays
            // as the contour and the rest become islands: from 12, 40 and 8 vertices, the 12 goes
            // first, then the 8, and the 40 remains. Sequence and lead code rely on one contour
            // being left beside the islands.
            while (OutContours.size() > 1) {
                const int i =
                    OutContours.at(0)->vertices.size() < OutContours.at(1)->vertices.size() ? 0 : 1;
                OutIslands.append(OutContours.takeAt(i));
            }
        }
        // The start is repeated at the end after the offset, which works on the loop without the
        // repeat.
        if (!isContourEmpty()) {
            for (QList<KContour *> *list : {&OutContours, &ExtContours, &OutIslands}) {
                for (KContour *c : qAsConst(*list)) {
                    if (!c->vertices.isEmpty())
                        c->appendVertex(c->vertices.first());
                }
            }
        }
    }
    // Vertices were added behind the engine's back, so its polylines are brought up to date last.
    for (QList<KContour *> *list : {&ExtContours, &OutContours, &OutIslands}) {
        for (KContour *c : qAsConst(*list))
            remakeKeepingRepeat(c);
    }
}

// Appends the loops found at a distance of |kerf_| from the contour to OutContours. A contour
// beyond the coordinate limits adds nothing, and a kerf of up to 1e-4 adds the contour itself.
void KImportPart::inflateOutContours(KContour *contour, double kerf_)
{
    if (!contour || !withinCamLimits(contour))
        return;
    if (std::fabs(kerf_) <= 1e-4) {
        OutContours.append(new KContour(contour));
        return;
    }

    const QVector<cavc_vertex> &source = contour->vertices;
    QVector<cavc_vertex> input;
    input.reserve(source.size());
    for (int i = 0; i < source.size(); ++i) {
        cavc_vertex v{source[i].x * EngineScale, source[i].y * EngineScale, source[i].bulge};
        if (i > 0) {
            // Bulge 1 is a half circle, the most one segment may turn, so larger values are pulled
            // just below it. Values under 0.001 become straight lines.
            if (std::fabs(v.bulge) < 0.001)
                v.bulge = 0.0;
            else if (v.bulge > 1.0)
                v.bulge = 0.999999;
            else if (v.bulge < -1.0)
                v.bulge = -0.999999;
            const cavc_vertex previous{source[i - 1].x * EngineScale, source[i - 1].y * EngineScale,
                                       0.0};
            // Coordinates are scaled here, so 0.0015 means 1.5e-7 drawing units. The later vertex
            // replaces the earlier, which folds a run of coinciding points into its last one.
            if (!input.isEmpty() && manhattan(v, previous) < 0.0015) {
                input.last() = v;
                continue;
            }
        }
        input.append(v);
    }
    // The polyline is passed as closed, so a repeated start would add a closing segment of no
    // length.
    if (input.size() > 1 && manhattan(input.last(), input.first()) < 0.001) {
        input.removeLast();
        qDebug() << "KImportPart::inflateOutContours()::CLOSING VERTEX DROPPED::" << input.size();
    }

    const std::unique_ptr<cavc_pline, PlineRelease> pline(
        cavc_pline_new(input.constData(), uint32_t(input.size()), 1));
    // Cleared before the call so that a failed offset leaves null, not the pointer of an earlier
    // run.
    offset_list = nullptr;
    // The distance is passed without sign: the side follows from the direction of the contour,
    // which checkClockwise settles.
    cavc_parallel_offset(pline.get(), std::fabs(kerf_) * EngineScale, &offset_list);
    // The list is released on every way out, an allocation failure of the engine included.
    const std::unique_ptr<cavc_pline_list, void (*)(cavc_pline_list *)> list(
        offset_list, cavc_pline_list_delete);
    offset_count = offset_list ? cavc_pline_list_count(offset_list) : 0;

    // Loops shorter than four kerfs are dropped. A kerf of 1.5 gives 60000 engine units, which is
    // 6 drawing units.
    const double shortest = 4.0 * kerf_ * EngineScale;
    bool recorded = false;
    double l0 = 0.0;
    QVector<cavc_vertex> firstLoop;
    for (unsigned i = 0; i < offset_count; ++i) {
        cavc_pline *loop = cavc_pline_list_get(offset_list, i);
        // The engine gives its loops with the closed flag clear; they are loops all the same, and
        // their lengths count the closing piece.
        cavc_pline_set_is_closed(loop, 1);
        if (cavc_pline_vertex_count(loop) <= 1)
            continue;
        const double l = cavc_get_path_length(loop);
        if (l < shortest)
            continue;
        const QVector<cavc_vertex> v = loopVertices(loop);
        if (!recorded) {
            recorded = true;
            l0 = l;
            firstLoop = v;
        } else if (l0 > 1e-4 && !OutContours.isEmpty()) {
            // With l0 at 60000, a loop of 60005 gives a ratio of about 0.00008 and goes on to the
            // vertex comparison; one of 60010 gives 0.00017 and is kept as a path of its own.
            const double ratio = std::fabs(l - l0) / l0;
            // Equal lengths alone are no repeat: a hole split into two equal lobes gives two
            // loops of one length in two places.
            if (ratio <= 1e-4 && sameLoop(v, firstLoop)) {
                qDebug() << "parallel==duplication==ratios::" << ratio << std::fabs(l - l0)
                         << "OutContours.count()" << OutContours.size() << i << "l,l0" << l << l0;
                continue;
            }
        }
        auto *path = new KContour(true);
        OutContours.append(path);
        path->vertices.reserve(v.size());
        path->vertices.append(v.first());
        for (int k = 1; k < v.size(); ++k) {
            // These vertices are back in drawing units, so 0.0015 is a far coarser limit than in
            // the input loop above. The last vertex is added without removing its neighbour.
            if (k != v.size() - 1 && manhattan(v[k], v[k - 1]) < 0.0015 &&
                !path->vertices.isEmpty())
                path->vertices.removeLast();
            path->vertices.append(v[k]);
        }
        for (int k = 1; k < path->vertices.size(); ++k) {
            // A vertex this close to the start has next to no length left to close, so its arc is
            // replaced by a line.
            if (manhattan(path->vertices[k], path->vertices.first()) < 0.01)
                path->vertices[k].bulge = 0.0;
        }
        path->remake_pline();
    }
    // The list is freed when this function ends; the member must not keep pointing to it.
    offset_list = nullptr;
}

// Deletes paths too small to cut, here and in the holes. Returns 1 if this part has no path left,
// in which case its holes are not swept from here. Leads are matched to paths by position, so they
// need rebuilding after a removal.
int KImportPart::removeSmallHoles()
{
    const double minLength = camCore().contourMinLength();
    const double minArea = camCore().contourMinArea();
    const auto sweep = [&](QList<KContour *> &list, const char *what) {
        for (int i = 0; i < list.size();) {
            KContour *c = list.at(i);
            const double length = std::fabs(c->getContourLength());
            const double area = std::fabs(c->getContourArea());
            // With a minimum length of 10 and a minimum area of 20, a path of length 30 and area
            // 15 goes, while one of length 60 and the same area stays.
            if (length < minLength || (length < 5.0 * minLength && area < minArea)) {
                qDebug() << length << area << what;
                // Taking the path out moves the next one to index i, so i does not advance.
                delete list.takeAt(i);
            } else {
                ++i;
            }
        }
    };
    sweep(OutContours, "Remove OutContour");
    sweep(OutIslands, "Remove OutIslands");
    if (OutContours.isEmpty()) {
        if (OutIslands.isEmpty())
            return 1;
        // Other code looks for the main path in OutContours, so the first surviving island moves
        // up when no contour is left.
        OutContours.append(OutIslands.takeFirst());
    }
    if (children) {
        for (KImportPart *hole : *children)
            hole->removeSmallHoles();
    }
    return 0;
}

void KImportPart::validateOverlapPoints()
{
    for (KContour *c : qAsConst(OutContours))
        validateOverlapPoints(c);
    if (children) {
        for (KImportPart *hole : *children)
            hole->validateOverlapPoints();
    }
}

// Removes vertices that nearly coincide with their successor. The first and last vertices stay, so
// the start point and a closing repeat survive.
void KImportPart::validateOverlapPoints(KContour *contour)
{
    if (!contour)
        return;
    QVector<cavc_vertex> &v = contour->vertices;
    int i = 1;
    while (i + 1 < v.size()) {
        const double d = manhattan(v[i], v[i + 1]);
        if (d < 0.01)
            v[i].bulge = 0.0;
        // The earlier vertex goes and i stays, so its replacement is compared with the next one.
        // With y equal and x at 0, 5, 5.001 and 9, the 5 is removed and 5.001 is then measured
        // against 9.
        if (d < 0.0015) {
            if (!leads.isEmpty())
                qDebug() << "OUT==validate_OverlapPoints()==THE==SAME:: X:" << v[i].x << "LEADS"
                         << leads.size() << i;
            v.remove(i);
            continue;
        }
        ++i;
    }
}
