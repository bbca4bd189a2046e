// The CAD editor's geometry on one core: distance2point from one pointer position to every
// segment of a drawing of 100,000 (40 % lines, 40 % arcs, 20 % cubic Beziers), as the
// highlight measures it on every pointer move; the interpolating spline's fillP12 over 10,000
// points; the editor polyline of a weighted spline of 1,000 control points; on the offscreen
// platform, a repaint of the drawing area over 10,000 one-segment polylines at 1280 x 800 and
// the drawing's extents over 100,000 segments; the project file's save and load of 100,000
// one-segment polylines and the undo of an importList of 10,000 in a drawing of 10,000; the
// pointer's snap to the nearest of 100,000 segments' ends and to the nearest crossing of 200
// guide lines (20,100 pairs), and the grid at 1280 x 800 at its 2-pixel floor (256,000 dots);
// the highlight under the pointer over 100,000 segments and the contour selection of a closed
// chain of 1,000 lines in drawing order and reversed; a move of 1,000 and of 10,000 selected
// segments in drawings of twice as many; the command bar's share of a pointer move on its
// rectangle page, with nothing to show anew and with all four rectangle fields and the pointer
// changed; its font list from 500 font files.
// The image tracing panel's trace of a 2000 x 1500 picture in contour mode, and in edge mode
// of pictures whose trace comes near the panel's segment bound, imported and repainted.
#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadcommandbar.h>
#include <cad/cadimage.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cad/point_angle_t.h>
#include <cam/cadspline.h>
#include <cam/kentitysegment.h>
#include <machine/cad_settings_t.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <screen/kruler.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr int Segments = 100000;

// Segments drawn in a box of 1000 mm, each up to 20 mm across; arcs of either sense about a
// centre 5 to 10 mm from their start, sweeping up to a half turn.
std::vector<KEntitySegment> drawing()
{
    std::mt19937_64 random(2011);
    std::uniform_real_distribution<double> place(0, 1000), step(-10, 10), unit(0, 1);
    std::vector<KEntitySegment> list;
    list.reserve(Segments);
    for (int i = 0; i < Segments; ++i) {
        KEntitySegment s;
        const KPoint a(place(random), place(random));
        const int kind = i % 5;
        if (kind < 2) {
            s.type = KEntitySegment::Line;
            s.setAB(a.x, a.y, a.x + step(random), a.y + step(random));
        } else if (kind < 4) {
            const double r = 5 + 5 * unit(random);
            const double a0 = 2 * M_PI * unit(random), sweep = M_PI * unit(random);
            s.type = KEntitySegment::Arc;
            s.center = a;
            s.direction = i % 2 ? 1 : -1;
            const double a1 = a0 + s.direction * sweep;
            s.setAB(a.x + r * std::cos(a0), a.y + r * std::sin(a0), a.x + r * std::cos(a1),
                    a.y + r * std::sin(a1));
        } else {
            s.type = KEntitySegment::CubicBezier;
            s.start = a;
            s.center = KPoint(a.x + step(random), a.y + step(random));
            s.knot2 = KPoint(a.x + step(random), a.y + step(random));
            s.end = KPoint(a.x + step(random), a.y + step(random));
        }
        list.push_back(s);
    }
    return list;
}

void BM_Distance2PointDrawing(benchmark::State &state)
{
    const std::vector<KEntitySegment> list = drawing();
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> place(0, 1000);
    for (auto _ : state) {
        const double x = place(random), y = place(random);
        double nearest = 1e30;
        for (const KEntitySegment &s : list)
            nearest = std::fmin(nearest, s.distance2point(x, y));
        benchmark::DoNotOptimize(nearest);
    }
    state.SetItemsProcessed(state.iterations() * Segments);
}
BENCHMARK(BM_Distance2PointDrawing)->Unit(benchmark::kMillisecond);

// 10,000 points along a wave, one every millimetre.
void BM_FillP12(benchmark::State &state)
{
    CADSpline spline;
    for (int i = 0; i < 10000; ++i) {
        spline.xs.append(i);
        spline.ys.append(50 * std::sin(i / 40.0));
    }
    for (auto _ : state) {
        spline.fillP12();
        benchmark::DoNotOptimize(spline.p2y.constData());
    }
}
BENCHMARK(BM_FillP12)->Unit(benchmark::kMillisecond);

// A cubic B-spline of 1,000 control points with unit weights over clamped uniform knots.
void BM_PolylineOfWeightedSpline(benchmark::State &state)
{
    constexpr int Controls = 1000;
    KImport2D segment(KImport2D::Spline);
    segment.spline = new K3Spline;
    K3Spline &s = *segment.spline;
    s.degree = 3;
    for (int i = 0; i < Controls; ++i)
        s.control_list.append(cavc_point{double(i), 20.0 * (i % 2)});
    s.ncontrol = Controls;
    s.weights = QVector<double>(Controls, 1.0);
    for (int i = 0; i < 4; ++i)
        s.knots.append(0.0);
    for (int i = 1; i < Controls - 3; ++i)
        s.knots.append(double(i) / (Controls - 3));
    for (int i = 0; i < 4; ++i)
        s.knots.append(1.0);
    s.nknots = s.knots.size();
    s.knotmax = 1.0;
    for (auto _ : state) {
        KEntityPolyline polyline(&segment, "cad");
        benchmark::DoNotOptimize(polyline.segments.size());
        qDeleteAll(polyline.segments);
    }
}
BENCHMARK(BM_PolylineOfWeightedSpline)->Unit(benchmark::kMillisecond);

// One-segment polylines in pixels (scale 1, no offset) over 1280 x 800: half lines up to 40
// pixels long, half arcs of radius 1 to 100 pixels sweeping up to a half turn either way.
void fillPixelDrawing(CADArea &area, int count)
{
    std::mt19937_64 random(2106);
    std::uniform_real_distribution<double> across(0, 1280), down(0, 800), step(-20, 20), unit(0, 1);
    for (int i = 0; i < count; ++i) {
        auto *s = new KEntitySegment;
        const KPoint a(across(random), down(random));
        if (i % 2 == 0) {
            s->type = KEntitySegment::Line;
            s->setAB(a.x, a.y, a.x + step(random), a.y + step(random));
        } else {
            const double r = 1 + 99 * unit(random);
            const double a0 = 2 * M_PI * unit(random), sweep = M_PI * (0.05 + 0.95 * unit(random));
            s->type = KEntitySegment::Arc;
            s->center = a;
            s->direction = i % 4 == 1 ? 1 : -1;
            s->bulge = s->direction * std::tan(sweep / 4);
            const double a1 = a0 + s->direction * sweep;
            s->setAB(a.x + r * std::cos(a0), a.y + r * std::sin(a0), a.x + r * std::cos(a1),
                     a.y + r * std::sin(a1));
        }
        auto *polyline = new KEntityPolyline(area.entityName);
        polyline->segments.append(s);
        area.polylines.append(polyline);
    }
}

// The area at 1280 x 800 over 10,000 polylines of the drawing above, one pixel a unit.
void preparePixelArea(CADArea &area)
{
    area.resize(1280, 800);
    fillPixelDrawing(area, 10000);
    area.fitScale = 1;
    area.zoom = 1;
    area.viewOffset = KPoint(0, 0);
}

// Repaints the area into an image, `change` made before each repaint.
template <typename Change> void repaintEach(benchmark::State &state, Change change)
{
    CADArea area(nullptr);
    preparePixelArea(area);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        change(area, n++);
        area.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RepaintDrawing(benchmark::State &state)
{
    repaintEach(state, [](CADArea &, int) {});
}
BENCHMARK(BM_RepaintDrawing)->Unit(benchmark::kMillisecond);

// The pointer moving over the drawing: each repaint highlights another segment.
void BM_RepaintDrawingHover(benchmark::State &state)
{
    repaintEach(state, [](CADArea &area, int n) {
        area.highlightedSegment = area.polylines[n % area.polylines.size()]->segments.first();
    });
}
BENCHMARK(BM_RepaintDrawingHover)->Unit(benchmark::kMillisecond);

// The view moved by a pixel and back: every repaint strokes the whole drawing.
void BM_RepaintDrawingPanned(benchmark::State &state)
{
    repaintEach(state, [](CADArea &area, int n) { area.viewOffset.x = n % 2; });
}
BENCHMARK(BM_RepaintDrawingPanned)->Unit(benchmark::kMillisecond);

void BM_FillCADRect(benchmark::State &state)
{
    CADArea area(nullptr);
    const std::vector<KEntitySegment> list = drawing();
    for (const KEntitySegment &segment : list) {
        auto *polyline = new KEntityPolyline(area.entityName);
        polyline->segments.append(new KEntitySegment(&segment));
        area.polylines.append(polyline);
    }
    for (auto _ : state) {
        area.fillCADRect();
        benchmark::DoNotOptimize(area.cadRect);
    }
}
BENCHMARK(BM_FillCADRect)->Unit(benchmark::kMillisecond);

// The drawing above as one-segment polylines of the area.
void fillDrawing(CADArea &area, int count)
{
    const std::vector<KEntitySegment> list = drawing();
    for (int i = 0; i < count; ++i) {
        auto *polyline = new KEntityPolyline(area.entityName);
        polyline->segments.append(new KEntitySegment(&list[size_t(i)]));
        area.polylines.append(polyline);
    }
}

void BM_SaveProject(benchmark::State &state)
{
    QTemporaryDir dir;
    CADArea area(nullptr);
    fillDrawing(area, Segments);
    const QString name = dir.filePath(QStringLiteral("drawing.ucad"));
    for (auto _ : state)
        benchmark::DoNotOptimize(area.saveJsonProject(name));
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("drawing.ucad"));
    {
        CADArea area(nullptr);
        fillDrawing(area, Segments);
        area.saveJsonProject(name);
    }
    CADArea area(nullptr);
    area.resize(1280, 800);
    for (auto _ : state)
        benchmark::DoNotOptimize(area.loadJsonProject(name));
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

void BM_UndoImportList(benchmark::State &state)
{
    CADArea area(nullptr);
    fillDrawing(area, 10000);
    CADArea source(nullptr);
    fillDrawing(source, 10000);
    for (auto _ : state) {
        state.PauseTiming();
        area.importList(&source.polylines);
        state.ResumeTiming();
        area.doUndo();
    }
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}
BENCHMARK(BM_UndoImportList)->Unit(benchmark::kMillisecond);

// The drawing of 1000 x 1000 mm shown at 1 pixel a millimetre in 1280 x 800.
void showDrawingAtOnePixel(CADArea &area)
{
    area.resize(1280, 800);
    area.fitScale = 1;
    area.zoom = 1;
    area.scale = 1;
    area.viewOffset = KPoint(0, 0);
}

void BM_SnapVertex(benchmark::State &state)
{
    CADArea area(nullptr);
    fillDrawing(area, Segments);
    showDrawingAtOnePixel(area);
    CADdata = cad_settings_t();
    CADdata.snap_vertex = 1;
    std::mt19937_64 random(109);
    std::uniform_real_distribution<double> across(0, 1280), down(0, 800);
    for (auto _ : state) {
        double x = across(random), y = down(random);
        area.snapPosition(x, y);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * Segments * 2);
}
BENCHMARK(BM_SnapVertex)->Unit(benchmark::kMillisecond);

void BM_SnapGuideLineCrossing(benchmark::State &state)
{
    CADArea area(nullptr);
    showDrawingAtOnePixel(area);
    std::mt19937_64 random(1092);
    std::uniform_real_distribution<double> place(0, 1000);
    for (int i = 0; i < 200; ++i)
        area.xlineList.append(
            cad_guideline_t{{place(random), place(random)}, {place(random), place(random)}});
    CADdata = cad_settings_t();
    CADdata.snap_xline = 1;
    for (auto _ : state) {
        double x = place(random), y = place(random) * 0.8;
        area.snapPosition(x, y);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * 200 * 201 / 2);
}
BENCHMARK(BM_SnapGuideLineCrossing)->Unit(benchmark::kMillisecond);

// Ruler step 10, grid step 0.125 doubled to 0.5, at 4 pixels a unit: 2 pixels apart, 640 x 400
// nodes and 1,040 fine lines.
void BM_DrawGridAtFloor(benchmark::State &state)
{
    CADArea area(nullptr);
    area.resize(1280, 800);
    KRuler ruler(nullptr, 0);
    ruler.stepIndex = 9;
    area.horizontalRuler = &ruler;
    area.fitScale = 4;
    area.zoom = 1;
    area.viewOffset = KPoint(0.1, 0.1);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        area.drawGrid(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawGridAtFloor)->Unit(benchmark::kMillisecond);

// highlightSegment over the 100,000 one-segment polylines of the drawing, one pointer move.
void BM_HighlightSegment(benchmark::State &state)
{
    CADArea area(nullptr);
    fillDrawing(area, Segments);
    CADdata.select_mode = 1;
    for (auto _ : state) {
        area.highlightSegment(500, 500);
        benchmark::DoNotOptimize(area.highlightedSegment);
    }
}
BENCHMARK(BM_HighlightSegment)->Unit(benchmark::kMillisecond);

// A closed chain of 1,000 one-segment lines round a regular polygon of radius 1000, in
// drawing order or reversed, selected by a contour band about the middle line alone: the
// contour grows both ways, and every restart of the scan passes some hundreds of candidates
// (about the first line, the growth backwards would always find the next line first).
void BM_SelectContourChain(benchmark::State &state)
{
    constexpr int Links = 1000;
    const bool reversed = state.range(0) != 0;
    CADArea area(nullptr);
    auto corner = [](int i) {
        const double a = 2 * M_PI * i / Links;
        return KPoint(1000 * std::cos(a), 1000 * std::sin(a));
    };
    for (int k = 0; k < Links; ++k) {
        const int i = reversed ? Links - 1 - k : k;
        auto *s = new KEntitySegment;
        const KPoint a = corner(i), b = corner(i + 1);
        s->setAB(a.x, a.y, b.x, b.y);
        auto *polyline = new KEntityPolyline(area.entityName);
        polyline->segments.append(s);
        area.polylines.append(polyline);
    }
    const KPoint a = corner(Links / 2), b = corner(Links / 2 + 1);
    for (auto _ : state) {
        area.selectStart = KPoint(std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        area.selectEnd = KPoint(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1);
        area.selectContourSegments(false);
        if (area.selectedList.size() != Links)
            state.SkipWithError("the chain was not selected whole");
    }
}
BENCHMARK(BM_SelectContourChain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A typed move of n selected one-segment polylines, every other one of a drawing of 2 n; the
// selection is found in the drawing through the grid of its end points.
void BM_MoveSelection(benchmark::State &state)
{
    const int selected = int(state.range(0));
    CADArea area(nullptr);
    fillDrawing(area, 2 * selected);
    for (int i = 0; i < 2 * selected; i += 2)
        area.selectedList.append(area.polylines.at(i)->segments.first());
    CADdata.select_mode = 2;
    for (auto _ : state) {
        area.translateXSet = area.translateYSet = 1;
        area.translateX = 0.5;
        area.translateY = 0.25;
        area.moveCopySelection(false);
        if (area.selectedList.size() != selected)
            state.SkipWithError("the selection was not moved whole");
    }
}
BENCHMARK(BM_MoveSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// doIntersectionSegment of one highlighted line of 100 mm across the middle of the drawing of
// 100,000 segments, cutting it and every segment it crosses; the drawing is made anew, untimed,
// before each run.
void BM_DoIntersectionSegment(benchmark::State &state)
{
    int pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto area = std::make_unique<CADArea>(nullptr);
        fillDrawing(*area, Segments);
        auto *line = new KEntitySegment;
        line->type = KEntitySegment::Line;
        line->setAB(450, 500.5, 550, 500.5);
        auto *polyline = new KEntityPolyline(area->entityName);
        polyline->segments.append(line);
        area->polylines.append(polyline);
        area->highlightedSegment = line;
        state.ResumeTiming();
        area->doIntersectionSegment();
        state.PauseTiming();
        pieces = area->polylines.size() - Segments - 1;
        area.reset();
        state.ResumeTiming();
    }
    state.counters["added_polylines"] = pieces;
}
BENCHMARK(BM_DoIntersectionSegment)->Unit(benchmark::kMillisecond)->Iterations(5);

// splitLineSegment of a line of 1,000 mm at 1,000 points along it in random order, sorted by
// the stable bubble sort first; the line and the points made anew, untimed, before each run.
void BM_SplitLineSegment(benchmark::State &state)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> along(1, 999);
    CADArea area(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto *line = new KEntitySegment;
        line->type = KEntitySegment::Line;
        line->setAB(0, 0, 1000, 0);
        QVector<point_angle_t *> points;
        for (int i = 0; i < 1000; ++i) {
            auto *p = new point_angle_t;
            p->point = KPoint(along(random), 0);
            points.append(p);
        }
        KCadUndoRecord *record = area.addUndo(10);
        state.ResumeTiming();
        area.splitLineSegment(line, points, record);
        state.PauseTiming();
        qDeleteAll(points);
        area.doUndo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplitLineSegment)->Unit(benchmark::kMillisecond);
// One pointer move as the bar sees it: mouseChanged and changeRect with the values shown last.
void BM_CommandBarStillPointer(benchmark::State &state)
{
    CADCommandBar bar(nullptr, nullptr, false);
    bar.resize(1316, 66);
    bar.show();
    bar.switchCommandMode(2);
    draw_rectangle_t rect;
    rect.start_x = 10;
    rect.start_y = 20;
    rect.width = 30;
    rect.height = 40;
    bar.mouseChanged(40, 60);
    bar.changeRect(&rect);
    for (auto _ : state) {
        bar.mouseChanged(40.00005, 60.00005);
        bar.changeRect(&rect);
    }
}
BENCHMARK(BM_CommandBarStillPointer)->Unit(benchmark::kMicrosecond);

// One pointer move that changes both coordinates and all four rectangle fields.
void BM_CommandBarMovingRect(benchmark::State &state)
{
    CADCommandBar bar(nullptr, nullptr, false);
    bar.resize(1316, 66);
    bar.show();
    bar.switchCommandMode(2);
    draw_rectangle_t rect;
    double step = 0;
    for (auto _ : state) {
        step += 0.25;
        rect.start_x = 10 + step;
        rect.start_y = 20 - step;
        rect.width = 30 + step;
        rect.height = 40 + step;
        bar.mouseChanged(rect.start_x, rect.start_y);
        bar.changeRect(&rect);
    }
}
BENCHMARK(BM_CommandBarMovingRect)->Unit(benchmark::kMicrosecond);

// The font list the bar rebuilds at every show, from a "fonts" folder of 500 files.
void BM_CommandBarFontList(benchmark::State &state)
{
    QTemporaryDir work;
    QDir(work.path()).mkdir(QStringLiteral("fonts"));
    for (int i = 0; i < 500; ++i) {
        QFile font(
            work.filePath(QStringLiteral("fonts/Font%1.ttf").arg(i, 3, 10, QLatin1Char('0'))));
        font.open(QIODevice::WriteOnly);
    }
    const QString old = QDir::currentPath();
    QDir::setCurrent(work.path());
    CADCommandBar bar(nullptr, nullptr, false);
    for (auto _ : state)
        bar.updateFontList();
    QDir::setCurrent(old);
}
BENCHMARK(BM_CommandBarFontList)->Unit(benchmark::kMillisecond);

} // namespace

namespace
{

// A 2000 x 1500 grey picture like a photographed sheet: a soft diagonal shading, 60 bright
// parts (rectangles and discs) and a little noise, from a fixed seed.
QImage tracePicture(int parts, bool noise)
{
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = (x + y) * 90 / 3500;
            line[x] = qRgb(v, v, v);
        }
    }
    std::mt19937 random(2014);
    std::uniform_int_distribution<int> px(20, 1900), py(20, 1400), side(20, 80), grain(0, 15);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < parts; ++i) {
        const QRect r(px(random), py(random), side(random), side(random));
        if (i % 2)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
    }
    painter.end();
    if (noise) {
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int v = std::min(255, qRed(line[x]) + grain(random));
                line[x] = qRgb(v, v, v);
            }
        }
    }
    return image;
}

struct TracePanel {
    QTemporaryDir dir;
    CADImage panel{nullptr, nullptr};
    explicit TracePanel(const QImage &picture, int sketch)
    {
        CADdata.image_sketch = sketch;
        CADdata.image_inverse = 0;
        CADdata.image_contour = 0;
        panel.fileName = dir.filePath(QStringLiteral("picture.png"));
        picture.save(panel.fileName);
        panel.resize(1366, 738);
    }
    ~TracePanel() { CADdata.image_sketch = 0; }
};

} // namespace

// The noisy picture in contour mode (0) and in edge mode (1) at the default bound.
void BM_ImageTracePhoto(benchmark::State &state)
{
    TracePanel trace(tracePicture(60, true), int(state.range(0)));
    for (auto _ : state)
        trace.panel.updateImage2();
    state.counters["polylines"] = trace.panel.previewArea->cadArea->polylines.size();
}
BENCHMARK(BM_ImageTracePhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Edge mode with the bound lifted, the trace imported and the preview repainted, for pictures
// of more and more parts: the polylines counter is the trace's size.
void BM_ImageEdgeTraceAtBound(benchmark::State &state)
{
    TracePanel trace(tracePicture(int(state.range(0)), false), 1);
    trace.panel.maxTraceSegments = 100000000;
    CADArea *area = trace.panel.previewArea->cadArea;
    area->resize(675, 578);
    QImage image(675, 578, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        trace.panel.updateImage2();
        area->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["polylines"] = area->polylines.size();
}
BENCHMARK(BM_ImageEdgeTraceAtBound)->Arg(100)->Arg(200)->Arg(400)->Arg(440)->Unit(benchmark::kMillisecond);

// The smoothing preview of a zig-zag chain of lines of length 10 at a step of 1: each line
// gives 11 points, so 9, 23 and 45 lines resample to 101, 255 and 497 points (the preview's
// cap is 500); the curve's degree is the point count less one.
void BM_SmoothSelectedContour(benchmark::State &state)
{
    CADArea area(nullptr);
    const int lines = int(state.range(0));
    for (int i = 0; i < lines; ++i) {
        auto *s = new KEntitySegment;
        s->start = KPoint(6.0 * i, (i % 2) * 8.0);
        s->end = KPoint(6.0 * (i + 1), ((i + 1) % 2) * 8.0);
        auto *polyline = new KEntityPolyline(area.entityName);
        polyline->segments.append(s);
        area.polylines.append(polyline);
        area.selectedList.append(s);
    }
    CADdata.smooth_segment = 1.0;
    area.updateSmoothBackup();
    for (auto _ : state) {
        area.smoothSelectedContour();
        benchmark::DoNotOptimize(area.selectedList.size());
    }
    state.counters["points"] = area.selectedList.size() + 1;
}
BENCHMARK(BM_SmoothSelectedContour)->Arg(9)->Arg(23)->Arg(45)->Unit(benchmark::kMillisecond);

// One text preview of a 40-character text in DejaVuSans: the font file read and checked, the
// outline rendered and laid out on the line, the painter path built and drawn.
void BM_DrawTextObject(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir(dir.path()).mkdir(QStringLiteral("fonts"));
    QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                dir.path() + QStringLiteral("/fonts/DejaVuSans.ttf"));
    QDir::setCurrent(dir.path());
    CADdata.font_name = QStringLiteral("DejaVuSans.ttf");
    CADdata.font_size = 2;
    CADdata.font_mode = 0;
    CADArea area(nullptr);
    area.resize(1280, 800);
    area.mode = 12;
    area.text = QStringLiteral("The quick brown fox jumps over a lazy do");
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        area.drawTextObject(painter);
    }
    state.counters["polylines"] = area.textPolylines.size();
    QDir::setCurrent(previous);
}
BENCHMARK(BM_DrawTextObject)->Unit(benchmark::kMillisecond);
