// The contour polyline of the CAM on one core, on contours of 10,000 vertices in millimetres:
// the rebuild of its engine polyline, and its point queries (the lock, the cache and the box
// test) beside the plain interface's own calls on the same polyline and points. Contours of
// lines (/0) and with every other piece a half circle bulging outwards (/1). Then the CAM
// segment's approximations: a spline appended to a contour, an arc flattened into a path. Last
// the CAM part: its deep copy, the nesting of its holes among themselves, and the rebuild of
// its cut paths; the joining of loose lines and the nesting of a part list; a part list taken
// from the import layers; the HPGL reader on a file of 1,000,000 points; the CorelDRAW reader's
// drawPath of 100,000 lines and cubics.
// The plasma program of a cutting sequence of 10,000 paths of 100 vertices (every other piece an
// arc), string building and joining included, and the whole job of it: extents, text and file.
// The DXF group-code readers: readRec over a drawing of 1,000,000 records in memory, in the
// text form (/0) and the binary form (/1). Then the LWPOLYLINE record: 100,000 polylines of 10
// vertices read alone (/x/0) and each record handed to the polyline it belongs to (/x/1).
// The DXF converter: 100,000 records in continuous chains made CAM parts, and a block of 100
// parts placed by 1,000 INSERTs, and a SPLINE of 10,000 control points made Bezier spans. The
// DXF file walker: a drawing file of 100,000 entities in chains on 10 layers read, text and
// binary, and the part list of its layers.
// The parts of a CAM project file: /N parts of 10 holes each, a cut path of 100 vertices on
// every one (1,100 vertex objects a part), written to binary JSON and read back with the holes
// attached to their parts. Qt's binary JSON representation holds at most 128 MiB: a project of
// 1,000 such parts (1,100,000 vertex objects) does not fit, BinaryJsonWriter refuses it and the
// run stops with an error.
// The project processing worker adding a drawing of 10,000 closed parts to an empty project, with
// the time of each of its passes.
#include "dxfwalkerdrawing.h"

#include <cam/binaryjsonwriter.h>
#include <cam/cdr/kcdrgenerator.h>
#include <cam/contourpasses.h>
#include <cam/kcamproject.h>
#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <cam/dxf/kdxf.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfblock.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kdxfinsert.h>
#include <cam/dxf/kdxfline.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <cam/kcontour.h>
#include <cam/kimport2dpaths.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cam/plasmajob.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <core/zelcncbase.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int Vertices = 10000;
constexpr double Radius = 500; // mm

// A counter-clockwise regular polygon about (1000, 1000); with arcs, every other piece a half
// circle to the outside (clockwise, bulge -1), each touching its neighbours only at vertices.
void fillContour(KContour &contour, bool arcs)
{
    for (int i = 0; i < Vertices; ++i) {
        const double a = 2 * M_PI * i / Vertices;
        contour.appendVertex(
            {1000 + Radius * std::cos(a), 1000 + Radius * std::sin(a), arcs && i % 2 ? -1.0 : 0.0});
    }
}

// Points drawn within the contour's box, so that the contour's box test rejects none and both
// sides walk the whole polyline.
std::vector<cavc_point> queryPoints()
{
    std::mt19937_64 random(1803);
    std::uniform_real_distribution<double> coordinate(1000 - Radius, 1000 + Radius);
    std::vector<cavc_point> points(256);
    for (cavc_point &p : points)
        p = {coordinate(random), coordinate(random)};
    return points;
}

void BM_RemakePline(benchmark::State &state)
{
    KContour contour(true);
    fillContour(contour, state.range(0) != 0);
    for (auto _ : state) {
        contour.remake_pline();
        benchmark::DoNotOptimize(contour.pline.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RemakePline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A rebuilt contour and the points asked of it.
struct Queries {
    explicit Queries(const benchmark::State &state) : contour(true), points(queryPoints())
    {
        fillContour(contour, state.range(0) != 0);
        contour.remake_pline();
    }
    KContour contour;
    const std::vector<cavc_point> points;
};

// Runs `ask` on the points in turn.
template <typename Ask> void runQueries(benchmark::State &state, const Queries &queries, Ask ask)
{
    std::size_t i = 0;
    for (auto _ : state) {
        ask(queries.points[i]);
        i = (i + 1) & (queries.points.size() - 1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_KContourIsInside(benchmark::State &state)
{
    Queries queries(state);
    runQueries(state, queries, [&](const cavc_point &p) {
        benchmark::DoNotOptimize(queries.contour.isInside(p.x, p.y));
    });
}
BENCHMARK(BM_KContourIsInside)->Arg(0)->Arg(1);

void BM_PlainWindingNumber(benchmark::State &state)
{
    Queries queries(state);
    const cavc_pline *pline = queries.contour.pline.get();
    runQueries(state, queries, [&](const cavc_point &p) {
        benchmark::DoNotOptimize(cavc_get_winding_number(pline, p));
    });
}
BENCHMARK(BM_PlainWindingNumber)->Arg(0)->Arg(1);

void BM_KContourDistance2point(benchmark::State &state)
{
    Queries queries(state);
    runQueries(state, queries, [&](const cavc_point &p) {
        benchmark::DoNotOptimize(queries.contour.distance2point(p.x, p.y));
    });
}
BENCHMARK(BM_KContourDistance2point)->Arg(0)->Arg(1);

void BM_PlainClosestPoint(benchmark::State &state)
{
    Queries queries(state);
    const cavc_pline *pline = queries.contour.pline.get();
    uint32_t index = 0;
    cavc_point closest{0, 0};
    double distance = 0;
    runQueries(state, queries, [&](const cavc_point &p) {
        cavc_get_closest_point(pline, p, &index, &closest, &distance);
        benchmark::DoNotOptimize(distance);
    });
}
BENCHMARK(BM_PlainClosestPoint)->Arg(0)->Arg(1);

// A clamped uniform cubic over 100 control points zigzagging 10 mm apart: 33 spans, so
// min(64 * 33, L / 0.01 + 1) = 2,112 pieces; per sample.
void BM_SplineToContour(benchmark::State &state)
{
    constexpr int Points = 100;
    K3Spline spline;
    spline.degree = 3;
    for (int i = 0; i < Points; ++i)
        spline.control_list.append({10.0 * i, i % 2 ? 10.0 : 0.0});
    spline.ncontrol = Points;
    spline.knots = {0, 0, 0};
    for (int k = 0; k <= Points - 3; ++k)
        spline.knots.append(k);
    spline.knots += {double(Points - 3), double(Points - 3), double(Points - 3)};
    spline.knotmax = Points - 3;
    spline.nb = spline.degree + Points;
    int64_t samples = 0;
    for (auto _ : state) {
        KContour contour(false);
        splineToContour(spline, &contour, 64);
        samples += contour.vertices.size() - 2;
        benchmark::DoNotOptimize(contour.vertices.data());
    }
    state.SetItemsProcessed(samples);
}
BENCHMARK(BM_SplineToContour)->Unit(benchmark::kMicrosecond);

// A full clockwise circle of radius 1000 mm at tolerance 0.01 mm in micrometres: 703 points;
// per point.
void BM_Arc2Path(benchmark::State &state)
{
    KImport2D circle(KImport2D::ArcClockwise);
    circle.start = circle.end = X3Point(1000, 0, 0);
    circle.rx = circle.ry = 1000;
    int64_t points = 0;
    Path64 path;
    for (auto _ : state) {
        path.clear();
        arc2path(circle, path, 0.01, 1e6, 1e6);
        points += int64_t(path.size());
        benchmark::DoNotOptimize(path.data());
    }
    state.SetItemsProcessed(points);
}
BENCHMARK(BM_Arc2Path);

constexpr int DxfRecords = 1000000;

void appendBinary(QByteArray &bytes, quint64 value, int n)
{
    for (int i = 0; i < n; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// 125,000 LINE entities of 8 records each: the entity name, the layer and two points of three
// doubles, as a drawing of a cut part holds them.
QByteArray dxfDrawing(bool binary)
{
    QByteArray bytes;
    std::mt19937_64 random(1907);
    std::uniform_real_distribution<double> coordinate(0, 3000);
    for (int line = 0; line < DxfRecords / 8; ++line) {
        const double values[6] = {coordinate(random), coordinate(random), 0,
                                  coordinate(random), coordinate(random), 0};
        const int codes[6] = {10, 20, 30, 11, 21, 31};
        if (binary) {
            bytes.append("\0\0LINE\0\x08\0CUT\0", 13);
            for (int i = 0; i < 6; ++i) {
                quint64 raw = 0;
                std::memcpy(&raw, &values[i], sizeof raw);
                appendBinary(bytes, quint64(codes[i]), 2);
                appendBinary(bytes, raw, 8);
            }
        } else {
            bytes.append("  0\r\nLINE\r\n  8\r\nCUT\r\n");
            for (int i = 0; i < 6; ++i) {
                bytes.append(' ');
                bytes.append(QByteArray::number(codes[i]));
                bytes.append("\r\n");
                bytes.append(QByteArray::number(values[i], 'f', 6));
                bytes.append("\r\n");
            }
        }
    }
    return bytes;
}

std::unique_ptr<dxfReader> dxfReaderOver(QBuffer *buffer, bool binary)
{
    if (binary)
        return std::unique_ptr<dxfReader>(new dxfReaderBinary(buffer));
    return std::unique_ptr<dxfReader>(new dxfReaderAscii(buffer));
}

void BM_DxfReadRec(benchmark::State &state)
{
    const bool binary = state.range(0) != 0;
    QByteArray bytes = dxfDrawing(binary);
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::unique_ptr<dxfReader> reader = dxfReaderOver(&buffer, binary);
        int code = 0;
        int records = 0;
        double sum = 0;
        while (reader->readRec(&code)) {
            ++records;
            sum += reader->doubleValue();
        }
        benchmark::DoNotOptimize(sum);
        if (records != DxfRecords)
            state.SkipWithError("the drawing did not read whole");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * DxfRecords);
}
BENCHMARK(BM_DxfReadRec)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int DxfPolylines = 100000;
constexpr int DxfPolylineVertices = 10;
// The name, layer, count, flags and width, then x, y and bulge of each vertex.
constexpr int DxfPolylineRecords = DxfPolylines * (5 + 3 * DxfPolylineVertices);

void appendGroup(QByteArray &bytes, bool binary, int code, const QByteArray &text)
{
    if (binary) {
        appendBinary(bytes, quint64(code), 2);
        bytes.append(text);
        bytes.append('\0');
    } else {
        bytes.append(QByteArray::number(code).rightJustified(3, ' '));
        bytes.append("\r\n");
        bytes.append(text);
        bytes.append("\r\n");
    }
}

void appendGroup(QByteArray &bytes, bool binary, int code, double value)
{
    if (binary) {
        quint64 raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        appendBinary(bytes, quint64(code), 2);
        appendBinary(bytes, raw, 8);
    } else {
        appendGroup(bytes, false, code, QByteArray::number(value, 'f', 6));
    }
}

// Closed polylines of 10 vertices, every other piece an arc, as a cut part's outlines.
QByteArray dxfPolylines(bool binary)
{
    QByteArray bytes;
    std::mt19937_64 random(1908);
    std::uniform_real_distribution<double> coordinate(0, 3000);
    for (int polyline = 0; polyline < DxfPolylines; ++polyline) {
        appendGroup(bytes, binary, 0, "LWPOLYLINE");
        appendGroup(bytes, binary, 8, "CUT");
        if (binary) {
            appendBinary(bytes, 90, 2);
            appendBinary(bytes, DxfPolylineVertices, 4);
            appendBinary(bytes, 70, 2);
            appendBinary(bytes, 1, 2);
        } else {
            appendGroup(bytes, false, 90, QByteArray::number(DxfPolylineVertices));
            appendGroup(bytes, false, 70, "1");
        }
        appendGroup(bytes, binary, 43, 0.0);
        for (int v = 0; v < DxfPolylineVertices; ++v) {
            appendGroup(bytes, binary, 10, coordinate(random));
            appendGroup(bytes, binary, 20, coordinate(random));
            appendGroup(bytes, binary, 42, v % 2 ? 0.0 : 0.4142);
        }
    }
    return bytes;
}

void BM_DxfLWPolyline(benchmark::State &state)
{
    const bool binary = state.range(0) != 0;
    const bool parse = state.range(1) != 0;
    QByteArray bytes = dxfPolylines(binary);
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::unique_ptr<dxfReader> reader = dxfReaderOver(&buffer, binary);
        std::unique_ptr<KDxfLWPolyline> polyline;
        int code = 0;
        int records = 0;
        size_t vertices = 0;
        double sum = 0;
        while (reader->readRec(&code)) {
            ++records;
            if (!parse) {
                sum += reader->doubleValue();
            } else if (code == 0) {
                if (polyline)
                    vertices += polyline->vertices.size();
                polyline.reset(new KDxfLWPolyline);
            } else if (polyline) {
                polyline->parseCode(code, reader.get());
            }
        }
        if (polyline)
            vertices += polyline->vertices.size();
        benchmark::DoNotOptimize(sum);
        if (records != DxfPolylineRecords ||
            (parse && vertices != size_t(DxfPolylines) * DxfPolylineVertices))
            state.SkipWithError("the drawing did not read whole");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * DxfPolylineRecords);
}
BENCHMARK(BM_DxfLWPolyline)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

constexpr int ConverterRecords = 100000;

// Lines, quarter arcs and LWPOLYLINEs of 10 vertices (every other piece a bulge), each one
// starting where the last one ended, on one layer.
struct ConverterDrawing {
    std::vector<std::unique_ptr<KDxfLine>> lines;
    std::vector<std::unique_ptr<KDxfArc>> arcs;
    std::vector<std::unique_ptr<KDxfLWPolyline>> polylines;
};

ConverterDrawing converterDrawing()
{
    ConverterDrawing drawing;
    double x = 0;
    double y = 0;
    for (int i = 0; i < ConverterRecords; ++i) {
        if (i % 3 == 0) {
            auto *line = new KDxfLine;
            line->layer = QStringLiteral("CUT");
            line->basePoint = KDxfCoord(x, y, 0);
            line->secondPoint = KDxfCoord(x + 5, y, 0);
            drawing.lines.emplace_back(line);
            x += 5;
        } else if (i % 3 == 1) {
            auto *arc = new KDxfArc;
            arc->layer = QStringLiteral("CUT");
            arc->basePoint = KDxfCoord(x, y + 5, 0);
            arc->radius = 5;
            arc->startAngle = -M_PI / 2;
            arc->endAngle = 0;
            drawing.arcs.emplace_back(arc);
            x += 5;
            y += 5;
        } else {
            auto *polyline = new KDxfLWPolyline;
            polyline->layer = QStringLiteral("CUT");
            for (int v = 0; v < 10; ++v)
                polyline->addVertex(x + v)->y = y + 0.5 * v;
            for (int v = 0; v < 10; v += 2)
                polyline->vertices[size_t(v)].bulge = 0.2;
            drawing.polylines.emplace_back(polyline);
            x += 9;
            y += 4.5;
        }
    }
    return drawing;
}

void BM_DxfConvertChains(benchmark::State &state)
{
    const ConverterDrawing drawing = converterDrawing();
    for (auto _ : state) {
        KDxfGenerator generator;
        generator.resetDXF();
        size_t l = 0, a = 0, p = 0;
        for (int i = 0; i < ConverterRecords; ++i) {
            if (i % 3 == 0)
                generator.drawLine(*drawing.lines[l++]);
            else if (i % 3 == 1)
                generator.drawArc(*drawing.arcs[a++]);
            else
                generator.drawLWPolyline(*drawing.polylines[p++]);
        }
        state.PauseTiming();
        if (ImportLayers.size() != 1)
            state.SkipWithError("the chains did not land in one layer");
        clearImportLayers();
        generator.resetDXF();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * ConverterRecords);
}
BENCHMARK(BM_DxfConvertChains)->Unit(benchmark::kMillisecond);

void BM_DxfConvertInserts(benchmark::State &state)
{
    for (auto _ : state) {
        KDxfGenerator generator;
        generator.resetDXF();
        KDxfBlock block;
        block.name = QStringLiteral("PART");
        generator.startBlock(block);
        for (int i = 0; i < 100; ++i) {
            KDxfLine line;
            line.basePoint = KDxfCoord(i, 0, 0);
            line.secondPoint = KDxfCoord(i, 10, 0);
            generator.drawLine(line);
        }
        generator.endBlock();
        for (int i = 0; i < 1000; ++i) {
            KDxfInsert insert;
            insert.blockName = block.name;
            insert.basePoint = KDxfCoord(200 * (i % 40), 20 * (i / 40), 0);
            insert.angle = 0.1 * i;
            generator.addInsert(insert);
        }
        generator.finishInserts();
        state.PauseTiming();
        if (ImportLayers.size() != 1 || ImportLayers[0]->parts.size() != 100000)
            state.SkipWithError("not every copy was placed");
        clearImportLayers();
        generator.resetDXF();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DxfConvertInserts)->Unit(benchmark::kMillisecond);

// drawSpline of one cubic SPLINE of 10,000 control points along a wave, clamped uniform knots
// and a controlCount of 10,000: sampled at n / 8 = 1,250 points and fitted with CADSpline into
// 1,250 Bezier spans. The layers' clearing is not timed.
void BM_DxfConvertSpline(benchmark::State &state)
{
    constexpr int Points = 10000;
    KDxfSpline spline;
    spline.layer = QStringLiteral("0");
    spline.degree = 3;
    spline.controlCount = Points;
    for (int i = 0; i < Points; ++i)
        spline.controlPoints.push_back(KDxfCoord(i, 20 * std::sin(i / 3.0), 0));
    for (int i = 0; i < 4; ++i)
        spline.knots.push_back(0);
    for (int i = 1; i < Points - 3; ++i)
        spline.knots.push_back(i);
    for (int i = 0; i < 4; ++i)
        spline.knots.push_back(Points - 3);
    spline.knotCount = int(spline.knots.size());
    for (auto _ : state) {
        KDxfGenerator generator;
        generator.resetDXF();
        // The knots are normalised in place; normalised once they stay as they are.
        generator.drawSpline(&spline);
        state.PauseTiming();
        const int spans = ImportLayers.isEmpty() || ImportLayers.first()->parts.isEmpty()
                              ? 0
                              : ImportLayers.first()->parts.last()->import_2d->size();
        if (spans != Points / 8)
            state.SkipWithError("the spline did not give 1,250 spans");
        clearImportLayers();
        generator.resetDXF();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DxfConvertSpline)->Unit(benchmark::kMillisecond);

// A closed square part of side a from (x, y), clockwise.
KImportPart *squarePart(double x, double y, double a)
{
    auto *p = new KImportPart(0, QString());
    const double c[5][2] = {{x, y}, {x, y + a}, {x + a, y + a}, {x + a, y}, {x, y}};
    for (int i = 0; i < 4; ++i) {
        auto *s = new KImport2D(KImport2D::Line);
        s->initLine(c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
        p->appendCmd(s);
    }
    p->closed = true;
    return p;
}

// The copy constructor of a part of 10,000 lines (the regular polygon of radius 500 mm) with
// 100 square holes of 4 lines on a 10 x 10 grid inside it.
void BM_KImportPartCopy(benchmark::State &state)
{
    KImportPart part(0, QString());
    for (int i = 0; i < Vertices; ++i) {
        const double a0 = 2 * M_PI * i / Vertices;
        const double a1 = 2 * M_PI * (i + 1) / Vertices;
        auto *s = new KImport2D(KImport2D::Line);
        s->initLine(1000 + Radius * std::cos(a0), 1000 + Radius * std::sin(a0),
                    1000 + Radius * std::cos(a1), 1000 + Radius * std::sin(a1));
        part.appendCmd(s);
    }
    part.closed = true;
    part.children = new QVector<KImportPart *>;
    for (int i = 0; i < 100; ++i)
        part.children->append(squarePart(700 + 60.0 * (i % 10), 700 + 60.0 * (i / 10), 20));
    for (auto _ : state) {
        KImportPart copy(&part);
        benchmark::DoNotOptimize(copy.import_2d->data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_KImportPartCopy)->Unit(benchmark::kMillisecond);

// checkHoles on 1,000 disjoint square holes on a 40 x 25 grid: every pair is tested both
// ways (quadratic by design), the holes' geometric contours built on their first test. A new
// part each run.
void BM_KImportPartCheckHoles(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto part = std::make_unique<KImportPart>(0, QString());
        part->children = new QVector<KImportPart *>;
        for (int i = 0; i < 1000; ++i)
            part->children->append(squarePart(30.0 * (i % 40), 30.0 * (i / 40), 20));
        state.ResumeTiming();
        part->checkHoles();
        benchmark::DoNotOptimize(part->children->size());
        state.PauseTiming();
        part.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_KImportPartCheckHoles)->Unit(benchmark::kMillisecond)->Iterations(3);

// A closed circle of 36 arcs of 10 degrees, radius r about (cx, cy), counter-clockwise.
KImportPart *roundPart(double cx, double cy, double r)
{
    auto *p = new KImportPart(0, QString());
    const double bulge = std::tan(M_PI / 180 * 10 / 4);
    for (int i = 0; i < 36; ++i) {
        const double a0 = M_PI / 180 * 10 * i;
        const double a1 = M_PI / 180 * 10 * (i + 1);
        auto *s = new KImport2D;
        s->initBulge(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                     cy + r * std::sin(a1), bulge);
        p->appendCmd(s);
    }
    p->closed = true;
    return p;
}

// updatePaths at kerf 1 of a plate of 1,230 x 780 with 1,000 round holes of diameter 20 (36
// arcs each) on a 40 x 25 grid: every contour rebuilt from its chain, oriented and offset, the
// small paths checked. The plate is made once; each run rebuilds all from the chains.
void BM_KImportPartUpdatePaths(benchmark::State &state)
{
    KImportPart plate(0, QString());
    const double corners[5][2] = {{0, 0}, {0, 780}, {1230, 780}, {1230, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        auto *s = new KImport2D(KImport2D::Line);
        s->initLine(corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]);
        plate.appendCmd(s);
    }
    plate.closed = true;
    for (int i = 0; i < 1000; ++i)
        plate.appendPart(roundPart(30 + 30.0 * (i % 40), 30 + 30.0 * (i / 40), 10));
    for (auto _ : state)
        benchmark::DoNotOptimize(plate.updatePaths(1, true));
    // Per hole.
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_KImportPartUpdatePaths)->Unit(benchmark::kMillisecond);

// checkContoursConnection2 on 10,000 open lines, the sides of 2,500 squares of side 20 on a
// 50 x 50 grid, in a shuffled order (fixed seed), every other one drawn backwards: 7,500 joins,
// each followed by a new scan (quadratic by design). A new list each run.
void BM_CheckContoursConnection2(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QVector<KImportPart *> list;
        list.reserve(10000);
        for (int i = 0; i < 2500; ++i) {
            const double x = 30.0 * (i % 50);
            const double y = 30.0 * (i / 50);
            const double c[5][2] = {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}, {x, y}};
            for (int k = 0; k < 4; ++k) {
                auto *p = new KImportPart(0, QString());
                auto *s = new KImport2D(KImport2D::Line);
                const int a = list.size() % 2 ? k + 1 : k;
                const int b = list.size() % 2 ? k : k + 1;
                s->initLine(c[a][0], c[a][1], c[b][0], c[b][1]);
                p->appendCmd(s);
                list.append(p);
            }
        }
        std::shuffle(list.begin(), list.end(), std::mt19937(1905));
        state.ResumeTiming();
        checkContoursConnection2(&list);
        benchmark::DoNotOptimize(list.size());
        state.PauseTiming();
        qDeleteAll(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_CheckContoursConnection2)->Unit(benchmark::kMillisecond)->Iterations(3);

// sortContours on 10,000 closed squares of side 20 on a 100 x 100 grid, 1,000 of them each
// inside a square of side 28 about it (the other 9,000 alone): every pair tested both ways in
// the nesting pass (quadratic by design), then the hole checks. A new list each run.
void BM_SortContours(benchmark::State &state)
{
    // The nesting writes a debug line for every hole it makes; the program runs with the
    // debug log off.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (auto _ : state) {
        state.PauseTiming();
        QVector<KImportPart *> list;
        list.reserve(10000);
        for (int i = 0; i < 9000; ++i)
            list.append(squarePart(30.0 * (i % 100), 30.0 * (i / 100), 20));
        for (int i = 0; i < 500; ++i) {
            const double x = 30.0 * (i % 100);
            const double y = 3000 + 40.0 * (i / 100);
            list.append(squarePart(x + 4, y + 4, 20));
            list.append(squarePart(x, y, 28));
        }
        state.ResumeTiming();
        sortContours(&list);
        benchmark::DoNotOptimize(list.size());
        state.PauseTiming();
        qDeleteAll(list);
        state.ResumeTiming();
    }
    qInstallMessageHandler(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_SortContours)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peak resident set of this process in kB, from /proc/self/status.
double peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    }
    return 0;
}

// createPartList with the order kept, as the import panel asks for it, of 10 layers of
// range(0) closed squares of side 20 on a grid, the clean-up of the layers included (each
// layer's parts all tried against each other for joins). The layers stay as the first call
// cleaned them; every call copies them anew. Counters: the heap the layers take, the heap the
// returned list takes and the peak resident set of the process, in MB.
void BM_CreatePartListKeepOrder(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int perLayer = int(state.range(0));
    const size_t before = mallinfo2().uordblks;
    for (int l = 0; l < 10; ++l) {
        KImportLayer *layer = addImportLayer();
        layer->parts.reserve(perLayer);
        for (int i = 0; i < perLayer; ++i)
            layer->appendContour(squarePart(30.0 * (i % 100), 30.0 * (i / 100) + 4000.0 * l, 20));
    }
    const double layers = double(mallinfo2().uordblks - before);
    QStringList names = cdrLayers();
    double copies = 0;
    for (auto _ : state) {
        const size_t held = mallinfo2().uordblks;
        QVector<KImportPart *> *list = createPartList(&names, 0.0001, true);
        benchmark::DoNotOptimize(list->size());
        state.PauseTiming();
        copies = double(mallinfo2().uordblks - held);
        if (list->size() != 10 * perLayer)
            state.SkipWithError("parts lost");
        qDeleteAll(*list);
        delete list;
        state.ResumeTiming();
    }
    state.counters["layers_MB"] = layers / (1024 * 1024);
    state.counters["list_MB"] = copies / (1024 * 1024);
    state.counters["peak_MB"] = peakResidentKb() / 1024;
    clearImportLayers();
    qInstallMessageHandler(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * 10 * perLayer);
}
BENCHMARK(BM_CreatePartListKeepOrder)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatePartListKeepOrder)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
// A project of plates, each a regular 36-gon of radius 10 mm (clockwise) cut at kerf 1, on a
// square grid 30 mm apart: 8 mm between the cut paths, less than the 16 mm that the largest
// trial outline of a lead of radius 4 reaches, so a trial facing a neighbour fails and the
// search moves on along the plate.
struct LeadProject {
    explicit LeadProject(int count)
    {
        const int side = int(std::ceil(std::sqrt(double(count))));
        plates.reserve(count);
        for (int i = 0; i < count; ++i) {
            auto *p = new KImportPart(0, QString());
            const double cx = 30.0 * (i % side);
            const double cy = 30.0 * (i / side);
            for (int k = 0; k < 36; ++k) {
                const double a0 = -2 * M_PI * k / 36;
                const double a1 = -2 * M_PI * (k + 1) / 36;
                auto *s = new KImport2D(KImport2D::Line);
                s->initLine(cx + 10 * std::cos(a0), cy + 10 * std::sin(a0),
                            cx + 10 * std::cos(a1), cy + 10 * std::sin(a1));
                p->appendCmd(s);
            }
            p->closed = true;
            p->updatePaths(1, true);
            plates.append(p);
        }
        previous = KCamProject::Parts;
        KCamProject::Parts = &plates;
    }
    ~LeadProject()
    {
        KCamProject::Parts = previous;
        qDeleteAll(plates);
    }
    QVector<KImportPart *> plates;
    QVector<KImportPart *> *previous = nullptr;
};

// updatePartLead (external, lead radius 4) of the first range(1) plates of a project of
// range(0) plates, each a search tested against the whole project. The counter `trials` is
// the number of outline trials (testExtLead) the placements made, counted by a second run.
void BM_UpdatePartLeadExternal(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    LeadProject project(int(state.range(0)));
    const int placed = int(state.range(1));
    for (auto _ : state) {
        for (int i = 0; i < placed; ++i)
            project.plates[i]->updatePartLead(4, true, true, nullptr);
    }
    // The trials: each placed lead's segments tried, found again by replaying the searches.
    int64_t trials = 0;
    for (int i = 0; i < placed; ++i) {
        KContour *path = project.plates[i]->OutContours.first();
        KLead lead(path, true);
        lead.radius0 = 4;
        const int n = path->vertices.size();
        bool found = false;
        while (!found && lead.radius0 > 1e-3) {
            for (int k = 0; k + 1 < n && !found; ++k) {
                double x = 0, y = 0, a = 0;
                lead.is_middle = true;
                lead.fillLeadAngle(&path->vertices[k], &path->vertices[k + 1], x, y, a);
                found = testExtLead(&lead, &path->vertices[k], &path->vertices[k + 1],
                                    lead.is_middle, x, y, nullptr);
                ++trials;
            }
            lead.radius0 /= 2;
        }
    }
    state.counters["trials"] = double(trials);
    state.counters["trials/s"] =
        benchmark::Counter(double(trials) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(int64_t(state.iterations()) * placed);
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_UpdatePartLeadExternal)
    ->Args({100, 100})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);


// openDxf of the drawing, text (/0) and binary (/1), the file read from the page cache.
void BM_DxfOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeWalkerDrawing(dir, state.range(0) == 1);
    if (path.isEmpty()) {
        state.SkipWithError("the drawing cannot be written");
        return;
    }
    KDxf walker;
    for (auto _ : state) {
        const bool read = walker.openDxf(path);
        state.PauseTiming();
        if (!read || ImportLayers.size() != 10)
            state.SkipWithError("the drawing was not read into its 10 layers");
        clearImportLayers();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakResidentKb() / 1024;
    state.SetItemsProcessed(int64_t(state.iterations()) * WalkerEntities);
}
BENCHMARK(BM_DxfOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// createPartList with the order kept of all layers of the drawing just read (text form), as
// the import panel asks for it: the clean-up within each layer included.
void BM_DxfPartList(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir dir;
    const QString path = writeWalkerDrawing(dir, false);
    KDxf walker;
    if (path.isEmpty() || !walker.openDxf(path)) {
        state.SkipWithError("the drawing cannot be read");
        qInstallMessageHandler(previous);
        return;
    }
    QStringList names = cdrLayers();
    for (auto _ : state) {
        QVector<KImportPart *> *list = createPartList(&names, 0.001, true);
        benchmark::DoNotOptimize(list->size());
        state.PauseTiming();
        state.counters["parts"] = double(list->size());
        qDeleteAll(*list);
        delete list;
        state.ResumeTiming();
    }
    clearImportLayers();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_DxfPartList)->Unit(benchmark::kMillisecond)->Iterations(1);
// A sequence of 10,000 closed paths of 100 vertices on layer 0, every other piece a shallow arc,
// each path with a lead; the parts in `parts`, the entries in SequenceList.
void makePlasmaSequence(std::vector<std::unique_ptr<KImportPart>> &parts)
{
    constexpr int Paths = 10000;
    constexpr int PathVertices = 100;
    parts.reserve(Paths);
    for (int p = 0; p < Paths; ++p) {
        auto part = std::make_unique<KImportPart>(1, QStringLiteral("0"));
        auto *path = new KContour(true);
        const double cx = 100.0 * (p % 100), cy = 100.0 * (p / 100);
        for (int i = 0; i < PathVertices; ++i) {
            const double a = 2 * M_PI * i / PathVertices;
            path->vertices.append({cx + 40 * std::cos(a), cy + 40 * std::sin(a), i % 2 ? 0.01 : 0.0});
        }
        auto *lead = new KLead;
        lead->radius0 = 2;
        lead->x2 = path->vertices[0].x;
        lead->y2 = path->vertices[0].y;
        lead->angle = M_PI / 2;
        lead->updateLead();
        part->OutContours.append(path);
        part->leads.append(lead);
        parts.push_back(std::move(part));
    }
    QVector<KImportPart *> list;
    for (auto &part : parts)
        list.append(part.get());
    makeSequence(&list);
}

// The plasma program of that sequence: the pierce, the lead lines, the cut and the lead-out,
// built into one text as the program writer does.
void BM_PrintPlasmaCodes(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::vector<std::unique_ptr<KImportPart>> parts;
    makePlasmaSequence(parts);
    int64_t bytes = 0;
    for (auto _ : state) {
        QStringList lines;
        KSequencePart::CurrentLayer = -1;
        for (KSequencePart *entry : qAsConst(SequenceList))
            entry->printPlasmaCodes(&lines, QPointF(0, 0));
        const QByteArray text = lines.join(QString()).toLatin1();
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(parts.size()));
    clearSequence();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_PrintPlasmaCodes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole plasma job of the same sequence as the CAM page writes it: the extents, the text
// from their corner and the write into a job folder of a temporary folder, replacing the job of
// the iteration before.
void BM_PlasmaJobWrite(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::vector<std::unique_ptr<KImportPart>> parts;
    makePlasmaSequence(parts);
    QVector<KImportPart *> list;
    for (auto &part : parts)
        list.append(part.get());
    QTemporaryDir dir;
    PlasmaJob job;
    job.jobFolder = dir.path() + QStringLiteral("/jobs");
    job.addedFiles = QStringList{QStringLiteral("bench.dxf")};
    for (auto _ : state) {
        if (job.write(SequenceList, &list).isEmpty()) {
            state.SkipWithError("the job was not written");
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(job.path).size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(parts.size()));
    clearSequence();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_PlasmaJobWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// KHpgl::openHPGL of a plotter file written once to a temporary folder, a zigzag stroke of
// 1 mm steps: /0 100,000 "PD" commands of 10 points each (goal: at most 1 s), /1 one "PD" of
// 1,000,000 points (goal: at most 2 s). Both make one part of 1,000,000 lines; the time is the
// read with the layers it fills, cleared before the next.
void BM_HpglRead(benchmark::State &state)
{
    const bool oneStroke = state.range(0) == 1;
    QByteArray drawing("IN;SP1;PU0,0;");
    drawing.reserve(16 * 1000000);
    int point = 0;
    for (int command = 0; command < (oneStroke ? 1 : 100000); ++command) {
        drawing += "PD";
        for (int k = 0; k < (oneStroke ? 1000000 : 10); ++k) {
            ++point;
            drawing += QByteArray::number(40 * point) + (point % 2 ? ",0" : ",40");
            drawing += ',';
        }
        drawing.chop(1);
        drawing += ";\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.plt"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(drawing.constData(), drawing.size());
    }
    KHpgl reader;
    for (auto _ : state) {
        if (!reader.openHPGL(path))
            state.SkipWithError("cannot read the drawing");
        benchmark::DoNotOptimize(ImportLayers.first()->parts.first()->import_2d->size());
        state.PauseTiming();
        clearImportLayers();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * drawing.size());
}
BENCHMARK(BM_HpglRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The CorelDRAW reader's drawPath of one path of 100,000 elements in millimetres after its M:
// lines and cubics by turns, each 1 mm further along X, the cubics' handles 0.3 mm up (a
// control polygon 1 mm in X: 51 steps of 0.02 mm, flattened, not an arc). The layers' clearing
// is not timed.
void BM_CdrDrawPath(benchmark::State &state)
{
    constexpr int Elements = 100000;
    librevenge::RVNGPropertyListVector path;
    const auto element = [&path](const char *action, std::initializer_list<double> values) {
        static const char *const keys[] = {"svg:x1", "svg:y1", "svg:x2", "svg:y2"};
        librevenge::RVNGPropertyList e;
        e.insert("librevenge:path-action", action);
        const double *v = values.begin();
        e.insert("svg:x", v[0], librevenge::RVNG_PERCENT);
        e.insert("svg:y", v[1], librevenge::RVNG_PERCENT);
        for (size_t k = 2; k < values.size(); ++k)
            e.insert(keys[k - 2], v[k], librevenge::RVNG_PERCENT);
        path.append(e);
    };
    element("M", {0, 0});
    for (int i = 1; i <= Elements; ++i) {
        if (i % 2)
            element("L", {double(i), 0});
        else
            element("C", {double(i), 0, i - 1 + 1.0 / 3, -0.3, i - 1 + 2.0 / 3, -0.3});
    }
    librevenge::RVNGPropertyList list;
    list.insert("svg:d", path);
    int segments = 0;
    for (auto _ : state) {
        librevenge::KCdrGenerator generator;
        generator.startDocument(librevenge::RVNGPropertyList());
        generator.startLayer(librevenge::RVNGPropertyList());
        generator.drawPath(list);
        state.PauseTiming();
        segments = 0;
        for (KImportLayer *layer : ImportLayers)
            for (KImportPart *part : layer->parts)
                segments += part->import_2d->size();
        clearImportLayers();
        state.ResumeTiming();
    }
    state.counters["segments"] = segments;
    state.counters["lines_per_cubic"] = double(segments - Elements / 2) / (Elements / 2);
    state.counters["peak_MB"] = peakResidentKb() / 1024;
}
BENCHMARK(BM_CdrDrawPath)->Unit(benchmark::kMillisecond)->Iterations(3);

// A core object for the part writer, which writes nothing without one: G-variables 0.
class BenchCore : public ZelCNCBase
{
public:
    double getFVariable(int) override { return 0.0; }
    int getIVariable(int) override { return 0; }
    void setGVariable(int, double) override {}
    void setVariable(int, double) override {}
};

// A square part of side `a` at (x, y) with a cut path of 100 vertices on its outline.
KImportPart *projectPart(double x, double y, double a, bool counterClockwise)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    const QPointF corners[] = {{x, y}, {x, y + a}, {x + a, y + a}, {x + a, y}};
    for (int i = 0; i < 4; ++i) {
        const QPointF f = corners[counterClockwise ? (4 - i) % 4 : i];
        const QPointF t = corners[counterClockwise ? (3 - i) % 4 : (i + 1) % 4];
        auto *s = new KImport2D(KImport2D::Line);
        s->initLine(f.x(), f.y(), t.x(), t.y());
        part->appendCmd(s);
    }
    part->closed = true;
    auto *path = new KContour(true);
    for (int k = 0; k < 100; ++k) {
        const double t = 2 * M_PI * k / 100;
        path->vertices.append({x + a / 2 + a / 2 * std::cos(t), y + a / 2 + a / 2 * std::sin(t),
                               k % 2 ? 0.0 : 0.01});
    }
    part->OutContours.append(path);
    return part;
}

// The project file's bytes, empty when the project does not fit binary JSON.
QByteArray binaryProject(const QJsonArray &parts)
{
    QJsonObject root;
    root.insert("parts_list", parts);
    return BinaryJsonWriter::write(QJsonDocument(root));
}
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QJsonDocument projectDocument(const QByteArray &bytes)
{
    return QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
}
QT_WARNING_POP

struct BenchProject {
    explicit BenchProject(int count)
    {
        for (int i = 0; i < count; ++i) {
            KImportPart *part = projectPart(200.0 * i, 0, 150, false);
            for (int h = 0; h < 10; ++h)
                part->appendPart(projectPart(200.0 * i + 10, 10 + 13.0 * h, 10, true));
            parts.append(part);
        }
    }
    ~BenchProject() { qDeleteAll(parts); }
    QVector<KImportPart *> parts;
};


// KImportPart::jsonSave of every part from id 1000000 and the document in binary JSON (goal:
// at most 2 s for 1,000 parts).
void BM_PartJsonSave(benchmark::State &state)
{
    BenchCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    const int count = int(state.range(0));
    BenchProject project(count);
    int64_t bytes = 0;
    for (auto _ : state) {
        QJsonArray list;
        int nextId = 1000000;
        for (KImportPart *part : qAsConst(project.parts))
            part->jsonSave(list, nextId, 0);
        const QByteArray file = binaryProject(list);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
        if (list.size() != 11 * count || file.isEmpty()) {
            state.SkipWithError("the project does not fit Qt's binary JSON");
            break;
        }
    }
    state.counters["ns_per_vertex"] = benchmark::Counter(
        1100.0 * count * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes);
    zelcnc = previous;
}
BENCHMARK(BM_PartJsonSave)->Arg(100)->Arg(500)->Arg(900)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The validated binary document read back: KImportPart::readFromJson on a fresh part for every
// object, holes attached to the top-level part their "parent_id" names (goal: at most 2 s for
// 1,000 parts).
void BM_PartJsonLoad(benchmark::State &state)
{
    BenchCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    const int count = int(state.range(0));
    QByteArray file;
    {
        BenchProject project(count);
        QJsonArray list;
        int nextId = 1000000;
        for (KImportPart *part : qAsConst(project.parts))
            part->jsonSave(list, nextId, 0);
        file = binaryProject(list);
    }
    if (file.isEmpty())
        state.SkipWithError("the project does not fit Qt's binary JSON");
    for (auto _ : state) {
        const QJsonDocument doc = projectDocument(file);
        const QJsonArray list = doc.object().value("parts_list").toArray();
        QVector<KImportPart *> parts;
        QHash<int, KImportPart *> byId;
        for (const QJsonValue &value : list) {
            QJsonObject obj = value.toObject();
            auto *part = new KImportPart(0, QStringLiteral("layer"));
            const int parentId = part->readFromJson(obj);
            if (KImportPart *parent = parentId > 0 ? byId.value(parentId) : nullptr) {
                parent->appendPart(part);
            } else {
                parts.append(part);
                byId.insert(part->part_id, part);
            }
        }
        benchmark::DoNotOptimize(parts.size());
        state.PauseTiming();
        const bool whole = parts.size() == count;
        qDeleteAll(parts);
        if (!whole) {
            state.SkipWithError("the parts did not read back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["ns_per_vertex"] = benchmark::Counter(
        1100.0 * count * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
    zelcnc = previous;
}
BENCHMARK(BM_PartJsonLoad)->Arg(100)->Arg(500)->Arg(900)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The project processing worker adding a drawing of 100,000 entities, 10,000 closed parts of 10
// each (a rounded square of side 6 on a 10 mm grid, 100 x 100: six LINEs and four quarter ARCs),
// read by the DXF walker and taken with createPartList (order kept), to an empty project, kerf
// 1, lead size 8, kerf side external: the worker's time from process() to finished() on the
// benchmark's thread (goal: at most 60 s on one core), and each pass's time: the copies, the
// joining and cleaning, the closing, nesting, orienting and ordering, the cut paths, the leads,
// the sequence with its external leads.
class WorkerCore : public BenchCore
{
public:
    double importKerf() const override { return 1.0; }
    double importLeadSize() const override { return 8.0; }
    double nestingDistance() const override { return 0.2; }
};

QByteArray roundedSquaresDrawing()
{
    DxfDrawingFiles d;
    d.str(0, "SECTION");
    d.str(2, "ENTITIES");
    auto line = [&d](double x1, double y1, double x2, double y2) {
        d.str(0, "LINE");
        d.str(8, "0");
        d.dbl(10, x1);
        d.dbl(20, y1);
        d.dbl(11, x2);
        d.dbl(21, y2);
    };
    auto arc = [&d](double cx, double cy, double a0, double a1) {
        d.str(0, "ARC");
        d.str(8, "0");
        d.dbl(10, cx);
        d.dbl(20, cy);
        d.dbl(40, 1);
        d.dbl(50, a0);
        d.dbl(51, a1);
    };
    for (int i = 0; i < 10000; ++i) {
        const double x = 10.0 * (i % 100), y = 10.0 * (i / 100);
        line(x + 1, y, x + 3, y);
        line(x + 3, y, x + 5, y);
        arc(x + 5, y + 1, 270, 360);
        line(x + 6, y + 1, x + 6, y + 5);
        arc(x + 5, y + 5, 0, 90);
        line(x + 5, y + 6, x + 3, y + 6);
        line(x + 3, y + 6, x + 1, y + 6);
        arc(x + 1, y + 5, 90, 180);
        line(x, y + 5, x, y + 1);
        arc(x + 1, y + 1, 180, 270);
    }
    d.str(0, "ENDSEC");
    d.str(0, "EOF");
    return d.text;
}

void BM_ProjectProcessAdd(benchmark::State &state)
{
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    WorkerCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("squares.dxf"));
    QFile file(path);
    const QByteArray bytes = roundedSquaresDrawing();
    KDxf walker;
    QStringList names;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        (file.close(), !walker.openDxf(path))) {
        state.SkipWithError("the drawing cannot be read");
    } else {
        names = cdrLayers();
    }
    QVector<KImportPart *> *imported = names.isEmpty() ? nullptr : createPartList(&names, 0.0001, true);
    clearImportLayers();
    if (imported && imported->size() != 10000)
        state.SkipWithError("the drawing did not give 10,000 parts");
    const int steps[] = {6, 7, 9, 14, 15, 16};
    const char *names6[] = {"copies_s", "joining_s", "nesting_s", "paths_s", "leads_s",
                            "sequence_s"};
    double passes[6] = {0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        if (!imported)
            break;
        auto *project = new QVector<KImportPart *>;
        KCamProject::Parts = project;
        QPointF min(0, 0), max(0, 0);
        KProjectProcess worker;
        worker.processSetup(1.0, project, imported, &min, &max);
        auto last = std::chrono::steady_clock::now();
        worker.stepHook = [&](int step) {
            const auto now = std::chrono::steady_clock::now();
            for (int k = 0; k < 6; ++k) {
                if (steps[k] == step)
                    passes[k] += std::chrono::duration<double>(now - last).count();
            }
            last = now;
        };
        worker.process();
        state.PauseTiming();
        if (project->size() != 10000 || SequenceList.size() != 10000)
            state.SkipWithError("the parts were not all added");
        clearSequence();
        qDeleteAll(UndoList);
        UndoList.clear();
        qDeleteAll(*project);
        delete project;
        KCamProject::Parts = nullptr;
        state.ResumeTiming();
    }
    for (int k = 0; k < 6; ++k)
        state.counters[names6[k]] = passes[k] / std::max<double>(1, state.iterations());
    if (imported)
        qDeleteAll(*imported);
    delete imported;
    zelcnc = previous;
    qInstallMessageHandler(previousHandler);
}
BENCHMARK(BM_ProjectProcessAdd)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
