#include <cam/dxf/kdxfgenerator.h>

#include <cam/camcore.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfellipse.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfpolyline.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/dxf/kimportblock.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <nc/kpoint.h>

#include <QDebug>

#include <cmath>

QList<KImportBlock *> DxfBlocks;
KImportBlock *CurrentBlock = nullptr;
KImportLayer *ImportLayer = nullptr;

namespace
{

constexpr double QuarterTurn = 1.5707963267948966;

// Numbers beyond this size are no drawing's: their products would overflow.
constexpr double LargestNumber = 1e100;

// Every value finite and within LargestNumber.
bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!(std::fabs(v) <= LargestNumber))
            return false;
    return true;
}

void dropNotFinite(const char *kind)
{
    qDebug() << "KDxfGenerator: a" << kind
             << "with a number that is not finite (or beyond 1e100) is dropped";
}

KImport2D *arcPiece(int action, double cx, double cy, double r, double a, double b)
{
    auto *piece = new KImport2D(action);
    piece->start = X3Point(cx + r * std::cos(a), cy + r * std::sin(a), 0);
    piece->end = X3Point(cx + r * std::cos(b), cy + r * std::sin(b), 0);
    piece->center = X3Point(cx, cy, 0);
    piece->rx = piece->ry = r;
    return piece;
}

// The x, y and bulge of a vertex of either polyline record.
double vertexX(const KDxfVertex2D &v)
{
    return v.x;
}
double vertexY(const KDxfVertex2D &v)
{
    return v.y;
}
double vertexBulge(const KDxfVertex2D &v)
{
    return v.bulge;
}
double vertexX(const std::unique_ptr<KDxfVertex> &v)
{
    return v->basePoint.x;
}
double vertexY(const std::unique_ptr<KDxfVertex> &v)
{
    return v->basePoint.y;
}
double vertexBulge(const std::unique_ptr<KDxfVertex> &v)
{
    return v->bulge;
}

template <typename Vertices> bool finiteVertices(const Vertices &vertices)
{
    for (const auto &v : vertices)
        if (!finite({vertexX(v), vertexY(v), vertexBulge(v)}))
            return false;
    return true;
}

} // namespace

KDxfGenerator::KDxfGenerator() : mergeTol(mergeTolerance())
{
    ImportLayer = nullptr;
    CurrentBlock = nullptr;
}

void KDxfGenerator::resetDXF()
{
    ImportLayer = nullptr;
    mergeTol = mergeTolerance();
    inBlock = false;
    // Pending INSERTs of a walk that stopped early point at the blocks deleted here.
    inserts.clear();
    CurrentBlock = nullptr;
    while (!DxfBlocks.isEmpty())
        delete DxfBlocks.takeFirst();
}

QString KDxfGenerator::getDxfColorName(int color)
{
    static const char *const named[] = {"Black", "Red",     "Yellow", "Green",    "Cyan",
                                        "Blue",  "Magenta", "White",  "DarkGrey", "LightGrey"};
    if (color >= 0 && color <= 9)
        return QLatin1String(named[color]);
    const char *family = "Color";
    if (color >= 20 && color <= 49)
        family = "Orange";
    else if (color >= 50 && color <= 59)
        family = "Yellow";
    else if (color >= 60 && color <= 110)
        family = "Green";
    else if (color >= 111 && color <= 149)
        family = "Cyan";
    else if (color >= 150 && color <= 189)
        family = "Blue";
    else if (color >= 190 && color <= 229)
        family = "Magenta";
    else if (color >= 230 && color <= 239)
        family = "Rose";
    else if (color >= 240 && color <= 249)
        family = "Red";
    return QString::asprintf("%s %02d", family, color);
}

KImportLayer *KDxfGenerator::layerByName(const QString &name)
{
    QVector<KImportLayer *> &layers = CurrentBlock ? CurrentBlock->layers : ImportLayers;
    for (KImportLayer *layer : layers) {
        if (layer->name == name) {
            ImportLayer = layer;
            return layer;
        }
    }
    ImportLayer = new KImportLayer;
    ImportLayer->name = name;
    layers.append(ImportLayer);
    return ImportLayer;
}

KImportLayer *KDxfGenerator::getLayer(QString name, int color, bool &searched)
{
    if (camCore().dxfTools() == 1)
        name = getDxfColorName(color);
    if (!searched && ImportLayer && ImportLayer->name == name)
        return ImportLayer;
    searched = true;
    return layerByName(name);
}

KImportBlock *KDxfGenerator::getBlock(const QString &name) const
{
    for (KImportBlock *block : DxfBlocks)
        if (block->name == name)
            return block;
    return nullptr;
}

KImportLayer *KDxfGenerator::getBlockLayer(KImportBlock *block)
{
    if (!block || block->layers.isEmpty())
        return nullptr;
    ImportLayer = block->layers.first();
    return ImportLayer;
}

KImportPart *KDxfGenerator::newPart(KImportLayer *layer)
{
    auto *part = new KImportPart(pathCount + 1, layer->name);
    ++pathCount;
    layer->appendContour(part, pathCount);
    return part;
}

KImportPart *KDxfGenerator::getContour(double, double, KImportLayer *layer, bool newPartWanted)
{
    if (newPartWanted || layer->parts.isEmpty() || !layer->parts.last())
        return newPart(layer);
    return layer->parts.last();
}

void KDxfGenerator::drawLine(const KDxfLine &line)
{
    const double x1 = line.basePoint.x;
    const double y1 = line.basePoint.y;
    const double x2 = line.secondPoint.x;
    const double y2 = line.secondPoint.y;
    if (!finite({x1, y1, x2, y2}))
        return dropNotFinite("LINE");
    bool changed = false;
    KImportLayer *layer = getLayer(line.layer, line.color, changed);
    KImportPart *part = getContour(x1, y1, layer, changed);
    const double t = mergeTol;
    if (!(std::fabs(x1 - lastPoint.x) < t && std::fabs(y1 - lastPoint.y) < t &&
          std::fabs(lastPoint.z) < t))
        part = newPart(layer);
    auto *segment = new KImport2D(KImport2D::Line);
    segment->start = X3Point(x1, y1, 0);
    segment->end = X3Point(x2, y2, 0);
    part->appendCmd(segment);
    lastPoint = X3Point(x2, y2, 0);
}

void KDxfGenerator::drawCircle(const KDxfCircle &circle)
{
    const double cx = circle.basePoint.x;
    const double cy = circle.basePoint.y;
    const double r = circle.radius;
    if (!finite({cx, cy, r}))
        return dropNotFinite("CIRCLE");
    bool changed = false;
    KImportLayer *layer = getLayer(circle.layer, circle.color, changed);
    KImportPart *part = newPart(layer);
    const double corners[5][2] = {
        {cx, cy - r}, {cx - r, cy}, {cx, cy + r}, {cx + r, cy}, {cx, cy - r}};
    for (int i = 0; i < 4; ++i) {
        auto *arc = new KImport2D(KImport2D::ArcClockwise);
        arc->start = X3Point(corners[i][0], corners[i][1], 0);
        arc->end = X3Point(corners[i + 1][0], corners[i + 1][1], 0);
        arc->center = X3Point(cx, cy, 0);
        arc->rx = arc->ry = r;
        part->appendCmd(arc);
    }
    part->closed = true;
    newPart(layer);
    lastPoint = X3Point(cx, cy - r, 0);
}

void KDxfGenerator::drawArc(const KDxfArc &arc)
{
    const double cx = arc.basePoint.x;
    const double cy = arc.basePoint.y;
    const double r = arc.radius;
    const double a0 = arc.startAngle;
    const double a1 = arc.endAngle;
    if (!finite({cx, cy, r, a0, a1}))
        return dropNotFinite("ARC");
    const double t = mergeTol;
    if (t > r)
        return;
    bool changed = false;
    KImportLayer *layer = getLayer(arc.layer, arc.color, changed);
    KImportPart *part = getContour(cx, cy, layer, changed);
    const double sx = cx + r * std::cos(a0);
    const double sy = cy + r * std::sin(a0);
    const bool continues = std::fabs(sx - lastPoint.x) < t && std::fabs(sy - lastPoint.y) < t &&
                           std::fabs(lastPoint.z) < t;
    if (!continues && !part->import_2d->isEmpty())
        part = newPart(layer);

    double sweep = a1 - a0;
    // Angles are directions: a difference of more than a turn counts as what is left of it.
    if (std::fabs(sweep) > 2 * M_PI)
        sweep = std::fmod(sweep, 2 * M_PI);
    if (sweep > 0 && arc.counterClockwise == 0)
        sweep -= 2 * M_PI;
    else if (sweep <= 0 && arc.counterClockwise != 0)
        sweep += 2 * M_PI;
    const int action =
        arc.counterClockwise ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise;
    double a = a0;
    if (std::fabs(sweep) > QuarterTurn) {
        const int n = int(std::floor(std::fabs(sweep) / QuarterTurn));
        const double step = sweep / (n + 1);
        for (int i = 0; i < n; ++i, a += step)
            part->appendCmd(arcPiece(action, cx, cy, r, a, a + step));
    }
    KImport2D *last = arcPiece(action, cx, cy, r, a, a1);
    const double h = std::hypot(last->end.x - last->start.x, last->end.y - last->start.y);
    const double f = r * (1 - std::cos((a - a1) / 2));
    if (h < t) {
        last->action = KImport2D::Line;
        qDebug() << "(1)ARC==CHANGED==TO==LINE" << h << f << a * 180 / M_PI << a1 * 180 / M_PI;
    }
    if (f < t) {
        last->action = KImport2D::Line;
        qDebug() << "(2)ARC==CHANGED==TO==LINE" << h << f << a * 180 / M_PI << a1 * 180 / M_PI;
    }
    const X3Point end = last->end;
    part->appendCmd(last);
    lastPoint = X3Point(end.x, end.y, 0);
}

void KDxfGenerator::drawPolylineSegment(KImportPart *part, double x1, double y1, double x2,
                                        double y2, double b)
{
    if (std::fabs(b) > 30) {
        qDebug() << "too big bulge" << b;
        b = 0;
    }
    const double length = std::fabs(x2 - x1) + std::fabs(y2 - y1);
    if (length < 1e-4)
        return;
    if (std::fabs(b) < 1e-4) {
        auto *line = new KImport2D(KImport2D::Line);
        line->start = X3Point(x1, y1, 0);
        line->end = X3Point(x2, y2, 0);
        part->appendCmd(line);
        return;
    }
    const double theta = 4 * std::atan(b);
    const int action = theta > 0 ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise;
    const double mx = (x1 + x2) / 2;
    const double my = (y1 + y2) / 2;
    const double phi = CalcAngle(x2 - x1, y2 - y1);
    const double h = std::hypot(x2 - x1, y2 - y1) / 2;
    const double rho = h / std::sin(theta / 2);
    const double r = std::fabs(rho);
    double d = std::sqrt(std::fabs(rho * rho - h * h));
    if (std::fabs(theta) > M_PI)
        d = -d;
    const double normal = b > 0 ? phi + M_PI / 2 : phi - M_PI / 2;
    const double cx = mx + d * std::cos(normal);
    const double cy = my + d * std::sin(normal);

    auto *arc = new KImport2D(action);
    arc->start = X3Point(x1, y1, 0);
    arc->end = X3Point(x2, y2, 0);
    arc->center = X3Point(cx, cy, 0);
    arc->rx = arc->ry = r;
    const double sweep = arc->getArcDeltaAngle();
    if (std::fabs(sweep) > QuarterTurn) {
        double a = CalcAngle(x1 - cx, y1 - cy);
        const int n = int(std::floor(std::fabs(sweep) / QuarterTurn));
        const double step = sweep / (n + 1);
        for (int i = 0; i < n; ++i, a += step) {
            KImport2D *piece = arcPiece(action, cx, cy, r, a, a + step);
            arc->start = piece->end;
            part->appendCmd(piece);
        }
    }
    part->appendCmd(arc);
}

template <typename Vertices>
void KDxfGenerator::drawVertices(KImportLayer *layer, KImportPart *part, const Vertices &vertices,
                                 bool closed, bool lightWeight)
{
    const size_t n = vertices.size();
    if (n == 0)
        return;
    const double t = mergeTol;
    const double x0 = vertexX(vertices[0]);
    const double y0 = vertexY(vertices[0]);
    if (!(std::fabs(lastPoint.x - x0) <= t && std::fabs(lastPoint.y - y0) <= t))
        part = newPart(layer);
    if (n == 1) {
        if (closed && lightWeight) {
            qDebug() << "IGNORE CLOSE-ONE-VERTEX-POLYLINE?????";
            return;
        }
        lastPoint.x = x0;
        lastPoint.y = y0;
        return;
    }
    for (size_t i = 1; i < n; ++i)
        drawPolylineSegment(part, vertexX(vertices[i - 1]), vertexY(vertices[i - 1]),
                            vertexX(vertices[i]), vertexY(vertices[i]),
                            vertexBulge(vertices[i - 1]));
    if (!closed) {
        lastPoint.x = vertexX(vertices[n - 1]);
        lastPoint.y = vertexY(vertices[n - 1]);
        return;
    }
    drawPolylineSegment(part, vertexX(vertices[n - 1]), vertexY(vertices[n - 1]), x0, y0,
                        vertexBulge(vertices[n - 1]));
    if (lightWeight)
        newPart(layer);
    lastPoint.x = x0;
    lastPoint.y = y0;
}

void KDxfGenerator::drawLWPolyline(const KDxfLWPolyline &polyline)
{
    if (!finiteVertices(polyline.vertices))
        return dropNotFinite("LWPOLYLINE");
    bool changed = false;
    KImportLayer *layer = getLayer(polyline.layer, polyline.color, changed);
    KImportPart *part = getContour(0, 0, layer, changed);
    drawVertices(layer, part, polyline.vertices, polyline.flags & 1, true);
}

void KDxfGenerator::drawPolyline(const KDxfPolyline &polyline)
{
    if (!finiteVertices(polyline.vertices))
        return dropNotFinite("POLYLINE");
    bool changed = false;
    KImportLayer *layer = getLayer(polyline.layer, polyline.color, changed);
    const bool closed = polyline.flags & 1;
    KImportPart *part = getContour(0, 0, layer, changed || closed);
    drawVertices(layer, part, polyline.vertices, closed, false);
}

void KDxfGenerator::drawEllipse(KDxfEllipse &ellipse)
{
    if (!finite({ellipse.basePoint.x, ellipse.basePoint.y, ellipse.secondPoint.x,
                 ellipse.secondPoint.y, ellipse.ratio, ellipse.startParam, ellipse.endParam}))
        return dropNotFinite("ELLIPSE");
    const double major = std::hypot(ellipse.secondPoint.x, ellipse.secondPoint.y);
    const double perimeter = 3 * (major + ellipse.ratio * major);
    // A perimeter beyond what an int holds still gets the most vertices.
    const double perUnit = camCore().inchDisplay() ? 50 : 2;
    const int n = perimeter * perUnit >= 1024 ? 1024 : std::max(64, iround(perimeter * perUnit));
    if (ellipse.closeNearlyFull(mergeTol))
        qDebug() << "KDxfGenerator: an ELLIPSE ending within the merge tolerance of its start"
                 << "is closed";
    KDxfPolyline temp;
    ellipse.ellipseToPolyline(&temp, n);
    drawPolyline(temp);
}

void KDxfGenerator::drawSpline(KDxfSpline *spline)
{
    if (!spline || spline->controlPoints.empty())
        return;
    for (const auto *points : {&spline->controlPoints, &spline->fitPoints})
        for (const KDxfCoord &c : *points)
            if (!finite({c.x, c.y}))
                return dropNotFinite("SPLINE");
    for (const auto *values : {&spline->knots, &spline->weights})
        for (double v : *values)
            if (!finite({v}))
                return dropNotFinite("SPLINE");

    bool changed = false;
    KImportLayer *layer = getLayer(spline->layer, spline->color, changed);
    getContour(0, 0, layer, changed);

    std::vector<double> &k = spline->knots;
    const int p = spline->degree;
    if (!k.empty() && std::fabs(k[0]) > 1e-9) {
        const double first = k[0];
        for (double &v : k)
            v -= first;
    }
    if (p >= 0 && size_t(p) + 1 < k.size() && std::fabs(k[size_t(p) + 1]) > 1e-9) {
        const double unit = k[size_t(p) + 1];
        for (double &v : k)
            v /= unit;
    }

    const std::vector<KDxfCoord> &cp = spline->controlPoints;
    const size_t n = cp.size();
    KImportPart *part = newPart(layer);
    lastPoint = X3Point(cp[0].x, cp[0].y, 0);

    // The curve needs knots 0 to n + p: without them it is its control polygon.
    if (p < 1 || qint64(k.size()) < qint64(n) + p + 1) {
        qDebug() << "KDxfGenerator::drawSpline: the SPLINE on layer" << layer->name << "of degree"
                 << p << "with" << k.size() << "knots for" << n
                 << "control points is drawn as its control polygon";
        for (size_t i = 1; i < n; ++i)
            drawPolylineSegment(part, cp[i - 1].x, cp[i - 1].y, cp[i].x, cp[i].y, 0);
        lastPoint = X3Point(cp[n - 1].x, cp[n - 1].y, 0);
        return;
    }

    QVector<KPoint> points;
    points.reserve(int(n));
    for (const KDxfCoord &c : cp)
        points.append(KPoint(c.x, c.y));
    QVector<double> knots(k.begin(), k.end());
    if (size_t(p) + 1 >= n) {
        auto *segment = new KImport2D(KImport2D::Spline);
        segment->spline = spline->cloneSpline();
        const cavc_point first = segment->spline->control_list.first();
        const cavc_point last = segment->spline->control_list.last();
        segment->start = X3Point(first.x, first.y, 0);
        segment->end = X3Point(last.x, last.y, 0);
        part->appendCmd(segment);
        lastPoint = X3Point(last.x, last.y, 0);
    } else if (p == 3 && is_bezier_spline(&knots)) {
        const int spans = int((n - 1) / 3);
        for (int j = 0; j < spans; ++j) {
            auto *segment = new KImport2D(KImport2D::Spline);
            segment->initBezier3(points[3 * j], points[3 * j + 1], points[3 * j + 2],
                                 points[3 * j + 3]);
            part->appendCmd(segment);
        }
        lastPoint.x = points[3 * spans].x;
        lastPoint.y = points[3 * spans].y;
    } else if (spline->controlCount > 99) {
        splineToBezier(spline, part);
        lastPoint.x = cp[n - 1].x;
        lastPoint.y = cp[n - 1].y;
    } else {
        auto *segment = new KImport2D(KImport2D::Spline);
        segment->start = X3Point(cp[0].x, cp[0].y, 0);
        segment->end = X3Point(cp[n - 1].x, cp[n - 1].y, 0);
        segment->spline = spline->cloneSpline(points);
        part->appendCmd(segment);
        lastPoint.x = cp[n - 1].x;
        lastPoint.y = cp[n - 1].y;
    }
}

void KDxfGenerator::drawXline(const KDxfXline &)
{
    qDebug() << "Generator:::drawXline";
}

void KDxfGenerator::addTrace(const KDxfTrace &)
{
    qDebug() << "Generator:::addTrace";
}

void KDxfGenerator::addImage(const KDxfImage &)
{
    qDebug() << "Generator:::addImage";
}

void KDxfGenerator::linkImage(const KDxfImageDef &)
{
    qDebug() << "Generator:::linkImage";
}

void KDxfGenerator::drawRay(const KDxfRay &)
{
    qDebug() << "Generator:::drawRay";
}

void KDxfGenerator::drawKnot(const KDxfEntity &)
{
    qDebug() << "Generator:::drawKnot";
}

void KDxfGenerator::addComment(const char *text)
{
    qDebug() << "Generator:::addComment" << text;
}
