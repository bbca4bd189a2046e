// Fuzz target: a spline and an arc as text, through the CAM segment record and its spline the
// way the drawing readers' output reaches them. Lines:
//   "d degree perSpan swap nb"   the spline's degree, the caller's pieces per span, the flag
//   "c x y"                      a control point      "k v"  a knot      "w v"  a weight
//   "l length"                   the spline segment length of the import settings
//   "a kind x1 y1 x2 y2 cx cy r large sweep tolerance bulge"   an arc (kind 2 or 3)
// Coordinates and knots within ±1e6, weights within [1e-6, 1e6] (rational weights are
// positive), tolerances from 1e-3, degrees -2 .. 32. Whatever the lists hold (too few knots,
// falling knots, a degree of 0, weights that do not match): every approximation stays finite
// and within its piece count, every query of the arc finite.
#include "fuzzsupport.h"

#include <cam/kcontour.h>
#include <cam/kentitysegment.h>
#include <cam/kimport2dpaths.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <support/fakecorebase.h>

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <cmath>

namespace
{

constexpr double Largest = 1e6;

bool numbers(const QList<QByteArray> &words, int count, double *values)
{
    if (words.size() != count + 1)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        values[i] = words[i + 1].toDouble(&ok);
        if (!ok || !std::isfinite(values[i]) || std::fabs(values[i]) > Largest)
            return false;
    }
    return true;
}

void checkSpline(const K3Spline &spline, int perSpan)
{
    const int n = spline.control_list.size();
    const QVector<cavc_point> points = spline.contourPoints(perSpan);
    const qint64 spans = std::max(1, n / std::max(1, spline.degree));
    const qint64 most = std::max<qint64>(n, qint64(std::max(1, perSpan)) * spans + 1);
    if (n >= 2 && (points.size() < 2 || points.size() > most))
        zelFuzzFail("a contour approximation of a wrong size", QString::number(points.size()));
    for (const cavc_point &p : points)
        if (!zelFuzzFinite(p.x, p.y))
            zelFuzzFail("a contour point not finite");

    QVector<KImport2D *> lines;
    spline.splineToList(&lines, perSpan);
    const qint64 mostLines = std::max<qint64>(n, qint64(std::max(1, perSpan)) * (n - 1) + 1);
    if (lines.size() > mostLines)
        zelFuzzFail("too many lines", QString::number(lines.size()));
    for (const KImport2D *line : lines)
        if (line->action != 1 || !zelFuzzFinite(line->end.x, line->end.y))
            zelFuzzFail("a line of the approximation not finite");
    qDeleteAll(lines);

    for (double s : {0.0, 0.25, 0.5, 1.0}) {
        const cavc_point p = spline.evaluateNURBS(s);
        if (!zelFuzzFinite(p.x, p.y))
            zelFuzzFail("a curve point not finite", QString::number(s));
    }
    KContour contour(false);
    splineToContour(spline, &contour, perSpan);
    QPointF min(Largest, Largest), max(-Largest, -Largest);
    spline.fillBounds(&min, &max);
    if (!zelFuzzFinite(min.x(), min.y()) || !zelFuzzFinite(max.x(), max.y()))
        zelFuzzFail("the spline's bounds not finite");
}

void checkArc(const double *v)
{
    KImport2D arc(v[0] >= 2.5 ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise);
    arc.start = X3Point(v[1], v[2], 0);
    arc.end = X3Point(v[3], v[4], 0);
    arc.center = X3Point(v[5], v[6], 0);
    arc.rx = arc.ry = std::fabs(v[7]);
    arc.large_arc = v[8] > 0 ? 1 : 0;
    arc.sweep = v[9] > 0 ? 1 : 0;
    const double tolerance = std::max(1e-3, std::fabs(v[10]));

    Path64 path;
    arc2path(arc, path, tolerance, 1e3, 1e3);
    if (path.empty() || path.size() > 1e7)
        zelFuzzFail("an arc path of a wrong size", QString::number(path.size()));
    QPointF min(arc.start.x, arc.start.y), max = min;
    arc.updateBound(&min, &max);
    if (!zelFuzzFinite(min.x(), min.y()) || !zelFuzzFinite(max.x(), max.y()))
        zelFuzzFail("the arc's bounds not finite");
    if (!std::isfinite(arc.distance2point(v[5] + 1, v[6] - 2)) ||
        !std::isfinite(KEntitySegment(&arc).distance2point(v[1], v[6])) ||
        !std::isfinite(arc.getBulge()) || !std::isfinite(arc.getArcDeltaAngle()))
        zelFuzzFail("an arc query not finite");
    QVector<KPoint> crossings;
    arc.intersectionArcLine(KPoint(v[1], v[2]), KPoint(v[5], v[6]), &crossings);
    for (const KPoint &p : crossings)
        if (!zelFuzzFinite(p.x, p.y))
            zelFuzzFail("a crossing not finite");
    KImport2D copy(&arc);
    KImport2D other = copy;
    checkOverlay(&copy, &other);

    KImport2D filled = arc;
    filled.fillArcCenter(v[7]);
    if (!zelFuzzFinite(filled.center.x, filled.center.y))
        zelFuzzFail("fillArcCenter's centre not finite", QString::number(v[7]));
    KImport2D bulged;
    bulged.initBulge(v[1], v[2], v[3], v[4], std::max(-1.0, std::min(1.0, v[11])));
    if (!zelFuzzFinite(bulged.center.x, bulged.center.y) || !std::isfinite(bulged.rx))
        zelFuzzFail("initBulge's arc not finite", QString::number(v[11]));
    const cavc_vertex a{v[1], v[2], std::max(-1.0, std::min(1.0, v[11]))}, b{v[3], v[4], 0};
    const auto box = CheckBulgeRect(&a, &b);
    if (!zelFuzzFinite(box.first.x, box.first.y) || !zelFuzzFinite(box.second.x, box.second.y))
        zelFuzzFail("a bulge box not finite");
}

} // namespace

ZEL_FUZZ_TARGET(camsegment)(const uint8_t *data, size_t size)
{
    constexpr int MaxInputBytes = 16 * 1024;
    zelFuzzStart();
    if (size > size_t(MaxInputBytes))
        return 0;
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    K3Spline spline;
    int perSpan = 64;
    bool arcSeen = false;
    const QList<QByteArray> lines =
        QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.simplified().split(' ');
        const QByteArray key = words.value(0);
        double v[12];
        if (key == "d" && numbers(words, 4, v)) {
            spline.degree = int(std::max(-2.0, std::min(32.0, v[0])));
            perSpan = int(std::max(0.0, std::min(128.0, v[1])));
            spline.swap_flag = v[2] != 0 ? 1 : 0;
            spline.nb = int(std::max(0.0, std::min(1e4, v[3])));
        } else if (key == "c" && numbers(words, 2, v) && spline.control_list.size() < 256) {
            spline.control_list.append({v[0], v[1]});
        } else if (key == "k" && numbers(words, 1, v) && spline.knots.size() < 512) {
            spline.knots.append(v[0]);
            spline.knotmax = v[0];
        } else if (key == "w" && numbers(words, 1, v) && spline.weights.size() < 256) {
            spline.weights.append(std::max(1e-6, std::fabs(v[0])));
        } else if (key == "l" && numbers(words, 1, v)) {
            core.camSplineSegmentLength = v[0];
        } else if (key == "a" && numbers(words, 12, v)) {
            checkArc(v);
            arcSeen = true;
        }
    }
    if (!arcSeen || !spline.control_list.isEmpty())
        checkSpline(spline, perSpan);
    KImport2D segment(KImport2D::Spline);
    segment.spline = new K3Spline(&spline);
    segment.swap();
    segment.scale(-1, 2);
    const KImport2D copy(&segment);
    if (!copy.spline || copy.spline->control_list.size() != spline.control_list.size())
        zelFuzzFail("the copy lost the spline");
    return 0;
}
