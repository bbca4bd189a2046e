#include <measure/engine/zelsurfacecorrection.h>

#include <measure/engine/measureengineshared.h>
#include <core/fileutils.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/hull.h>
#include <nc/kheightmap.h>
#include <nc/ksurfacecorrectioninput.h>
#include <nc/kpoint.h>
#include <nc/ktriangle.h>
#include <nc/splitcmd.h>
#include <nc/zeljob.h>

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// A probing grid of more positions than this is refused (a job of absurd extents).
constexpr double MaxGridPositions = 1e7;
// A line is cut into at most this many segments.
constexpr double MaxSegments = 1e6;

bool usable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= FarOut;
}

QString probeLine(double x, double y)
{
    return QString::asprintf("G90 G1 X%1.3f Y%1.3f\n", x, y);
}

struct Bounds {
    double minX = 1e12, maxX = -1e12, minY = 1e12, maxY = -1e12;
    void add(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// The grid scan of the probing job: serpentine rows from minY to maxY, the row at maxY last.
class GridScan
{
public:
    GridScan(const std::vector<KPoint> &hull, const std::vector<float> &interior, const Bounds &b,
             float sx, float sy, QStringList &lines)
        : m_hull(hull), m_interior(interior), m_b(b), m_sx(sx), m_sy(sy), m_lines(lines)
    {
    }

    void run()
    {
        const float minX = float(m_b.minX), maxX = float(m_b.maxX);
        const float maxY = float(m_b.maxY);
        float x = minX, y = float(m_b.minY);
        bool lastRow = false;
        for (int row = 0;; ++row) {
            if (row % 2 == 0) {
                do {
                    if (insideHull(m_interior, x, y)) {
                        probeAt(x, y);
                    } else {
                        const float low = lastRow ? y - m_sy : y;
                        const float high = lastRow ? y : y + m_sy;
                        for (double v : hullIntersectY(m_hull, x))
                            if (v >= low && v < high)
                                probeAt(x, v);
                    }
                    x += m_sx;
                } while (x < maxX);
                const QList<double> xs = hullIntersectX(m_hull, y);
                if (!xs.isEmpty()) {
                    const double l = *std::max_element(xs.begin(), xs.end());
                    if (l <= maxX && l >= x - m_sx)
                        probeAt(l, y);
                }
            } else {
                // Right to left down to the job's own left edge, so that a job lying at
                // negative X is probed whole.
                do {
                    if (insideHull(m_interior, x, y))
                        probeAt(x, y);
                    x -= m_sx;
                } while (!(x < minX));
            }
            y += m_sy;
            if (y <= maxY)
                continue;
            if (lastRow)
                break;
            lastRow = true;
            y = maxY;
        }
    }

private:
    void probeAt(double x, double y) { m_lines << probeLine(x, y) << QStringLiteral("M180\n"); }

    const std::vector<KPoint> &m_hull;
    const std::vector<float> &m_interior;
    const Bounds &m_b;
    const float m_sx, m_sy;
    QStringList &m_lines;
};

// The triangles of the Delaunay triangulation of `sites` within `rect`, as float sextuples.
std::vector<cv::Vec6f> delaunay(const cv::Rect &rect, const std::vector<cv::Point2f> &sites)
{
    cv::Subdiv2D subdiv(rect);
    subdiv.insert(sites);
    std::vector<cv::Vec6f> triangles;
    subdiv.getTriangleList(triangles);
    return triangles;
}

bool writeGridProbing(QVector<QCmdRec *> *records, const QString &name, ZelCNCBase &core)
{
    std::vector<KPoint> points;
    points.reserve(size_t(records->size()) + 4);
    Bounds b;
    for (const QCmdRec *r : qAsConst(*records)) {
        if (!usable(r->end.x) || !usable(r->end.y)) {
            qDebug() << "generateZMap(): point out of range:" << r->end.x << r->end.y;
            return false;
        }
        const KPoint p(iround(r->end.x), iround(r->end.y));
        points.push_back(p);
        b.add(p.x, p.y);
    }
    if (core.getIVariable(8255) == 0) {
        points.emplace_back(b.minX, b.minY);
        points.emplace_back(b.maxX, b.minY);
        points.emplace_back(b.maxX, b.maxY);
        points.emplace_back(b.minX, b.maxY);
    }
    const std::vector<KPoint> hull = convex_hull(points);

    const float sx = float(std::max(1.0, core.getFVariable(8251)));
    const float sy = float(std::max(1.0, core.getFVariable(8252)));
    const double positions = ((b.maxX - b.minX) / sx + 2.0) * ((b.maxY - b.minY) / sy + 3.0);
    if (!std::isfinite(positions) || positions > MaxGridPositions) {
        qDebug() << "generateZMap(): grid too large:" << positions;
        return false;
    }

    std::vector<cv::Point2f> corners;
    corners.reserve(hull.size());
    for (const KPoint &p : hull)
        corners.emplace_back(float(p.x), float(p.y));
    const cv::Rect rect(iround(b.minX) - 50, iround(b.minY) - 50, iround(b.maxX - b.minX) + 100,
                        iround(b.maxY - b.minY) + 100);
    std::vector<float> interior;
    for (const cv::Vec6f &t : delaunay(rect, corners)) {
        const float hiX = std::max({t[0], t[2], t[4]}), loX = std::min({t[0], t[2], t[4]});
        const float hiY = std::max({t[1], t[3], t[5]}), loY = std::min({t[1], t[3], t[5]});
        if (hiX - 4 <= b.maxX && loX + 4 >= b.minX && hiY - 4 <= b.maxY && loY + 4 >= b.minY)
            interior.insert(interior.end(), &t[0], &t[0] + 6);
    }

    QStringList lines{QStringLiteral("G21 G90 G91.1\n"),
                      QStringLiteral("G10 L80 P5740 Q1 (Start Height Map)\n")};
    GridScan(hull, interior, b, sx, sy, lines).run();
    return write2file(lines, name);
}

// Heights of the triangle's corners from the probed points: a corner takes the height of the
// point within 0.01 of it; one found corner gives its height to the two others, two found give
// the third the height along their edge. The triangles at the far corners so take the heights
// of the map's border.
void fillHeights(KTriangle *t, const QList<X3Point *> &points)
{
    double *vx[3] = {&t->x0, &t->x1, &t->x2};
    double *vy[3] = {&t->y0, &t->y1, &t->y2};
    double *vz[3] = {&t->z0, &t->z1, &t->z2};
    int found = 0;
    for (const X3Point *p : points) {
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(*vx[k] - p->x) < 0.01 && std::fabs(*vy[k] - p->y) < 0.01) {
                *vz[k] = p->z;
                found |= 1 << k;
            }
        }
        if (found == 7)
            return;
    }
    double filled = 0.0;
    switch (found) {
    case 1:
    case 2:
    case 4: {
        const int k = found == 1 ? 0 : found == 2 ? 1 : 2;
        filled = *vz[k];
        for (int o = 0; o < 3; ++o)
            *vz[o] = filled;
        break;
    }
    case 3:
    case 5:
    case 6: {
        const int missing = found == 3 ? 2 : found == 5 ? 1 : 0;
        const int i = missing == 0 ? 1 : 0;
        const int j = missing == 2 ? 1 : 2;
        filled = t->edgeZ(i, j, *vx[missing], *vy[missing]);
        *vz[missing] = filled;
        break;
    }
    default:
        break;
    }
    qDebug() << "Triangle is not fixed" << found << t->x0 << t->y0 << t->z0 << t->x1 << t->y1
             << t->z1 << t->x2 << t->y2 << t->z2 << "ZZZ=" << filled;
}

using Triangles = std::vector<std::unique_ptr<KTriangle>>;

Triangles heightTriangles(const QList<X3Point *> &points)
{
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const X3Point *p : points) {
        minX = std::min(minX, float(p->x));
        maxX = std::max(maxX, float(p->x));
        minY = std::min(minY, float(p->y));
        maxY = std::max(maxY, float(p->y));
    }
    std::vector<cv::Point2f> sites;
    sites.reserve(size_t(points.size()) + 4);
    for (const X3Point *p : points)
        sites.emplace_back(float(p->x), float(p->y));
    sites.emplace_back(minX - 1000, minY - 1000);
    sites.emplace_back(minX - 1000, maxY + 1000);
    sites.emplace_back(maxX + 1000, minY - 1000);
    sites.emplace_back(maxX + 1000, maxY + 1000);
    const cv::Rect rect(int(minX - 1001), int(minY - 1001), int(maxX - minX + 2002),
                        int(maxY - minY + 2002));
    const float loX = minX - 1001, hiX = maxX + 1001, loY = minY - 1001, hiY = maxY + 1001;
    auto in = [&](float x, float y) { return x >= loX && x <= hiX && y >= loY && y <= hiY; };
    Triangles triangles;
    for (const cv::Vec6f &v : delaunay(rect, sites)) {
        if (!in(v[0], v[1]) || !in(v[2], v[3]) || !in(v[4], v[5])) {
            qDebug() << "+++TRI OUTSIDE!!!" << v[0] << v[1] << "///" << v[2] << v[3] << "///"
                     << v[4] << v[5] << "RECT::: (" << loX << loY << ") (" << hiX << hiY << ")";
            continue;
        }
        std::unique_ptr<KTriangle> t(new KTriangle);
        t->x0 = v[0];
        t->y0 = v[1];
        t->x1 = v[2];
        t->y1 = v[3];
        t->x2 = v[4];
        t->y2 = v[5];
        fillHeights(t.get(), points);
        triangles.push_back(std::move(t));
    }
    return triangles;
}

// The triangles of the map by the cells of a grid over them: a cell lists, in map order, the
// triangles whose bounding box reaches it, so the first of them holding a point of the cell is
// the first of the whole map.
class TriangleIndex
{
public:
    explicit TriangleIndex(const QList<KTriangle *> &map) : m_map(map)
    {
        if (map.isEmpty())
            return;
        m_x0 = m_y0 = 1e300;
        double x1 = -1e300, y1 = -1e300;
        for (const KTriangle *t : map) {
            m_x0 = std::min({m_x0, t->x0, t->x1, t->x2});
            m_y0 = std::min({m_y0, t->y0, t->y1, t->y2});
            x1 = std::max({x1, t->x0, t->x1, t->x2});
            y1 = std::max({y1, t->y0, t->y1, t->y2});
        }
        m_cw = std::max((x1 - m_x0) / Cells, 1e-6);
        m_ch = std::max((y1 - m_y0) / Cells, 1e-6);
        m_cells.resize(Cells * Cells);
        for (KTriangle *t : map) {
            const int i0 = column(std::min({t->x0, t->x1, t->x2}));
            const int i1 = column(std::max({t->x0, t->x1, t->x2}));
            const int j0 = row(std::min({t->y0, t->y1, t->y2}));
            const int j1 = row(std::max({t->y0, t->y1, t->y2}));
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                    m_cells[size_t(j * Cells + i)].append(t);
        }
    }

    // Raises the point by the map exactly as fixPoint over the whole map does.
    void fix(ZelXPoint *p) const
    {
        if (!m_cells.empty()) {
            const QList<KTriangle *> &cell = m_cells[size_t(row(p->y) * Cells + column(p->x))];
            if (getTriangle(cell, p->x, p->y)) {
                fixPoint(cell, p);
                return;
            }
        }
        fixPoint(m_map, p);
    }

private:
    static constexpr int Cells = 64;
    int column(double x) const { return cell((x - m_x0) / m_cw); }
    int row(double y) const { return cell((y - m_y0) / m_ch); }
    // The cell of a position in cell widths from the grid's start, clamped before the int cast:
    // a job point far outside the map (or not a number) is outside any int.
    static int cell(double at)
    {
        if (!(at >= 0.0))
            return 0;
        return int(std::min(std::floor(at), double(Cells - 1)));
    }

    const QList<KTriangle *> &m_map;
    double m_x0 = 0.0, m_y0 = 0.0, m_cw = 1.0, m_ch = 1.0;
    std::vector<QList<KTriangle *>> m_cells;
};

// The copies of `records` with every start and end raised by the map, lines cut to `step`;
// false, the copies made so far left in `out`, once `input` is cancelled.
bool correctByMap(const QVector<QCmdRec *> &records, const QList<KTriangle *> &map, double step,
                  const KSurfaceCorrectionInput &input, QVector<QCmdRec *> &out)
{
    const TriangleIndex index(map);
    // Every corrected move names its Z: a job that never programs Z, over an even surface,
    // raises start and end alike, and a move whose Z does not change is written without it.
    auto fix = [&index](QCmdRec *r) {
        index.fix(&r->start);
        index.fix(&r->end);
        r->axisMask |= 1u << 2;
    };
    for (const QCmdRec *r : records) {
        if (input.cancelled())
            return false;
        QCmdRec *copy = new QCmdRec(r);
        if (r->code == QCmdRec::CodeLine) {
            const double l = moveLengthXYZ(r);
            if (step > 0.0 && l > step) {
                const int n = iround(std::min(l / step, MaxSegments));
                ZelXPoint from = r->start;
                for (int k = 1; k <= n; ++k) {
                    QCmdRec *piece = new QCmdRec(r);
                    piece->start = from;
                    piece->end = linearPoint(r->start, r->end, double(k) / (n + 1));
                    from = piece->end;
                    fix(piece);
                    out.append(piece);
                }
                copy->start = from;
            }
            fix(copy);
        } else if (r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeArc) {
            fix(copy);
        }
        out.append(copy);
    }
    return true;
}

bool writeMapCorrection(QVector<QCmdRec *> *records, const QString &name, ZelCNCBase &core,
                        const KSurfaceCorrectionInput &input, ZelJob *job)
{
    const QList<X3Point *> &points = input.heights.points;
    for (const X3Point *p : points) {
        if (!usable(p->x) || !usable(p->y) || !std::isfinite(p->z)) {
            qDebug() << "applyZMap(): probed point out of range:" << p->x << p->y << p->z;
            return false;
        }
    }
    const Triangles triangles = heightTriangles(points);
    QList<KTriangle *> map;
    map.reserve(int(triangles.size()));
    for (const auto &t : triangles)
        map.append(t.get());
    QVector<QCmdRec *> corrected;
    corrected.reserve(records ? records->size() : 0);
    const bool whole =
        !records || correctByMap(*records, map, input.segmentLength, input, corrected);
    const bool written = whole && !input.cancelled() &&
                         core.generateGCodes_FromPrg(&corrected, name, false, nullptr, true, job);
    qDeleteAll(corrected);
    return written;
}

} // namespace

bool ZelSurfaceCorrection::generateZMap(QVector<QCmdRec *> *records, const QString &name) const
{
    if (!records || records->isEmpty() || !zelcnc)
        return false;
    try {
        return writeGridProbing(records, name, *zelcnc);
    } catch (const cv::Exception &e) {
        qDebug() << "generateZMap(): triangulation failed:" << e.what();
        return false;
    }
}

bool ZelSurfaceCorrection::applyZMap(QVector<QCmdRec *> *records, const QString &name,
                                     const KSurfaceCorrectionInput &input, ZelJob *job) const
{
    if (!zelcnc || input.heights.points.isEmpty())
        return false;
    try {
        return writeMapCorrection(records, name, *zelcnc, input, job);
    } catch (const cv::Exception &e) {
        qDebug() << "applyZMap(): triangulation failed:" << e.what();
        return false;
    }
}
