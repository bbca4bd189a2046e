// The job preparation tools of the CAM on one core. The cutter command file reader: a cutter
// file of about 20 MB written once to a temporary folder (1,000,000 "acut" moves in runs of 100
// between pen changes, and 10,000 splines of 20 points 500 units apart, each sampled into 48
// moves), converted into its G-code job beside it; goal: at most 3 s, about 7 MB of source a
// second. Reported as source lines a second; the time includes writing the job.
//
// The pen/layer table of the drawing import, offscreen: the rows of 200 layers (180 plasma
// layers of closed contours, 20 V-Knife layers of open ones) over a drawing of 50,000 segments
// rebuilt for the drawing with the stored settings of every layer, the preview of all layers
// and the 500 V-knife contours in the side selection included; goal: at most 1 s.
//
// The tangential knife moves of the pen/layer table's generator: 100,000 lines of a dense
// 0.05 mm chain after a rapid, turning 2 degrees either way at each corner and 90 degrees (a
// lifted turn) at every tenth; goal: at least 330,000 segments a second (a 0.05 mm chain at
// 1000 mm/min is 333 segments a second at the machine). Reported as segments a second.
//
// The drawing's job written by the pen/layer table's generator: 20 layers of 1,000 closed
// squares of 10 lines each (200,000 segments), 10 layers Knife and 10 Plasma/Laser, over eight
// priorities, grouped, positioned, cut and written once to a temporary folder; goal: at most
// 2 s on one core. Reported as segments a second.
//
// The drawing import dialog choosing a DXF drawing of 100,000 entities: its share beyond the
// reader's own time at most 0.5 s on one core.
//
// The picture sampler of raster laser jobs: one row of a 4,000 pixel picture of changing
// brightness sampled into 10,000 steps (goal at most 200 us, 20 ns a step) and into 50,000
// steps (goal at most 2 ms); a 20 mm row at 1000 mm/min takes 1.2 s at the machine. Reported
// per step.
//
// The wrap of a flat job onto a cylinder (ZelJob::convert): the first 100,000 records of the
// surfacing program cut into 0.1 mm pieces and wrapped onto a radius of 100; goal at most
// 500 ms. Reported as output records a second.
//
// The flip and rotate panel's write: the first 200,000 records of the surfacing program
// mirrored in X and turned by 1.5 degrees (ZelJob::scaleXY), then written as the rotated job
// in a temporary folder; goal: at least half the records a second of BM_JobWriteSurfacing
// (bench_job, the writer alone). Reported as records a second.
//
// The shape library page's table of six columns filled from a folder of 500 shapes, on the
// page as it is laid out at 1280 x 800; goal: at most 300 ms a fill on one core.
//
// The resume-position search over the 1,000,000-line surfacing program: its batches of 1000
// records run back to back, without the 2 ms pauses between them, the reference beyond the
// program so that every record is compared; goal: at most 200 ns a record through
// ZelJob::getCmd on one core. Reported per record.
//
// The row and column nesting panel's grid: the first 20,000 records of the surfacing program
// repeated in 10 columns and 10 rows (ZelJob::rowColumnNesting, 2,000,000 records), then
// written as the grid's job in a temporary folder; goal: at least 80 % of the records a second
// of BM_JobWriteSurfacing. Reported as records a second.
#include "viewrecords.h"

#include <cam/csailfilereader.h>
#include <cam/gui/libapp.h>
#include <cam/gui/libsettings.h>
#include <cam/gui/libtablewidget.h>
#include <cam/dxf/kdxf.h>
#include <cam/gui/cimagetolaser.h>
#include <cam/gui/dxfimportdialog.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/k45sideselection.h>
#include <cam/gui/searchpositiondialog.h>
#include <cam/importlayers.h>
#include <core/kfliptransformation.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <machine/dxf_layer_cfg_t.h>
#include <machine/kgcodewriter.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/kombobox.h>
#include <views/ncview.h>

#include "dxfwalkerdrawing.h"
#include "libraryshapes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include <cmath>

namespace
{

QByteArray cutterFile(int *lines)
{
    QByteArray text;
    text.reserve(22 * 1000 * 1000);
    int count = 0;
    const auto add = [&](const QByteArray &line) {
        text += line;
        text += '\n';
        ++count;
    };
    add("start_plot");
    add("400 set_feedrate");
    int move = 0;
    for (int block = 0; block < 10000; ++block) {
        add(QByteArray::number(block % 8) + " pendown");
        for (int k = 0; k < 100; ++k, ++move)
            add(QByteArray::number(move % 40000) + ' ' + QByteArray::number((move * 7) % 30000) +
                " acut");
        add("1 penup");
        add(QByteArray::number(block % 4) + " start_spline");
        for (int p = 0; p < 20; ++p) {
            const int x = 500 * p + block % 1000;
            const int y = int(std::lround(3000 * std::sin(p * 0.3))) + block % 500;
            add(QByteArray::number(x) + ' ' + QByteArray::number(y) + " spline_pt");
        }
        add("end_spline");
    }
    add("flush_plot");
    *lines = count;
    return text;
}

void BM_CutterFileRead(benchmark::State &state)
{
    int lines = 0;
    const QByteArray text = cutterFile(&lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.uc"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("cannot write the cutter file");
            return;
        }
    }
    for (auto _ : state) {
        CSailFileReader reader(path);
        if (reader.ucfileread() != 0)
            state.SkipWithError("the conversion failed");
        benchmark::DoNotOptimize(reader.getLineNumber());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["lines"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["source MB"] = double(text.size()) / 1e6;
    state.counters["job MB"] = double(QFile(path + QStringLiteral(".nc")).size()) / 1e6;
}
BENCHMARK(BM_CutterFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 layers of 250 segments each: on the first 180 (plasma) 25 closed squares of 10 lines
// each, on the last 20 (V-Knife) 25 open zig-zags of 10 lines each.
QStringList fillPenDrawing()
{
    clearImportLayers();
    QStringList names;
    for (int l = 0; l < 200; ++l) {
        KImportLayer *layer = addImportLayer();
        layer->name = QStringLiteral("layer %1").arg(l);
        names << layer->name;
        const bool open = l >= 180;
        for (int p = 0; p < 25; ++p) {
            auto *part = new KImportPart(p, layer->name);
            const double x = 30.0 * p, y = 30.0 * l;
            for (int k = 0; k < 10; ++k) {
                auto *line = new KImport2D(KImport2D::Line);
                if (open) {
                    line->initLine(x + 2 * k, y + (k % 2) * 5, x + 2 * k + 2,
                                   y + ((k + 1) % 2) * 5);
                } else {
                    // Ten lines round a 20 x 20 square: the sides cut in halves, the top in four.
                    static const double corners[11][2] = {{0, 0},   {10, 0},  {20, 0},  {20, 10},
                                                          {20, 20}, {15, 20}, {10, 20}, {5, 20},
                                                          {0, 20},  {0, 10},  {0, 0}};
                    line->initLine(x + corners[k][0], y + corners[k][1], x + corners[k + 1][0],
                                   y + corners[k + 1][1]);
                }
                part->appendCmd(line);
            }
            part->closed = !open;
            layer->appendContour(part);
        }
    }
    return names;
}

void BM_PenTableRows(benchmark::State &state)
{
    auto core = std::make_unique<ZelCNC>();
    const QStringList names = fillPenDrawing();
    NCView view(nullptr, QStringLiteral("pens"));
    view.resize(600, 400);
    K45SideSelection sides;
    HPGLPensWidget table(nullptr, &view, &sides);
    const QString plasma = table.techNames.at(0);
    QString knife;
    for (const QString &item : table.techNames)
        if (item.startsWith(QLatin1String("K)")))
            knife = item;
    for (int l = 0; l < names.size(); ++l) {
        dxf_layer_cfg_t &entry = core->setDXFLayer(names.at(l), l % 32, l < 180 ? plasma : knife);
        entry.enable = true;
        entry.priority = l % 8;
        entry.k45_direction = l % 2;
    }
    for (auto _ : state) {
        table.updateCDR(names, QStringLiteral("/drawing.dxf"), 1);
        benchmark::DoNotOptimize(table.k45Cuts.size());
    }
    state.counters["rows"] = table.enableBoxes.size();
    state.counters["V-knife contours"] = table.k45Cuts.size();
    state.counters["preview segments"] = table.moveList ? table.moveList->size() : 0;
    clearImportLayers();
}
BENCHMARK(BM_PenTableRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KnifeMoves(benchmark::State &state)
{
    auto core = std::make_unique<ZelCNC>();
    core->knife_min_angle = core->knife_min_angle2 = 30 * M_PI / 180;
    core->setVariable(8650, 5);
    NCView view(nullptr, QStringLiteral("knife"));
    HPGLPensWidget table(nullptr, &view, nullptr);
    table.originX = table.originY = 0;
    table.techIndex = 6;
    table.techFeed = 1000;
    table.techFeedZ = 300;
    table.techHeight = -1;
    constexpr int Count = 100000;
    QVector<KImport2D *> moves;
    moves.reserve(Count + 1);
    auto *start = new KImport2D(KImport2D::Rapid);
    moves << start;
    double x = 0, y = 0, a = 0;
    for (int k = 0; k < Count; ++k) {
        a += k % 10 == 0 ? M_PI / 2 : (k % 2 ? 2 : -2) * M_PI / 180;
        auto *line = new KImport2D(KImport2D::Line);
        line->initLine(x, y, x + 0.05 * std::cos(a), y + 0.05 * std::sin(a));
        x = line->end.x;
        y = line->end.y;
        moves << line;
    }
    table.moveList = &moves;
    for (auto _ : state) {
        table.programLines.clear();
        table.currentPoint = X3Point(-1, -1, 0);
        table.knifeAngle = 0;
        for (int i = 0; i < moves.size(); ++i) {
            table.segmentIndex = i;
            table.makeLineKnife(moves.at(i), 1, 6);
        }
        benchmark::DoNotOptimize(table.programLines.size());
    }
    state.SetItemsProcessed(state.iterations() * moves.size());
    state.counters["program lines"] = table.programLines.size();
    table.moveList = nullptr;
    qDeleteAll(moves);
}
BENCHMARK(BM_KnifeMoves)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GenerateImport(benchmark::State &state)
{
    auto core = std::make_unique<ZelCNC>();
    core->dxf_plasma = core->dxf_knife = core->dxf_layers = true;
    core->knife_min_angle = core->knife_min_angle2 = 30 * M_PI / 180;
    core->setVariable(8650, 5);
    core->dxf_tech_data.knife_height = -1;
    core->dxf_tech_data.knife_feed = 1000;
    core->dxf_tech_data.plasma_feed = 1500;
    clearImportLayers();
    QStringList names;
    constexpr int Layers = 20;
    constexpr int Squares = 1000;
    static const double corners[11][2] = {{0, 0},   {10, 0},  {20, 0},  {20, 10},
                                          {20, 20}, {15, 20}, {10, 20}, {5, 20},
                                          {0, 20},  {0, 10},  {0, 0}};
    for (int l = 0; l < Layers; ++l) {
        KImportLayer *layer = addImportLayer();
        layer->name = QStringLiteral("layer %1").arg(l);
        names << layer->name;
        for (int p = 0; p < Squares; ++p) {
            auto *part = new KImportPart(p, layer->name);
            const double x = 30.0 * (p % 100), y = 30.0 * (p / 100) + 400.0 * l;
            for (int k = 0; k < 10; ++k) {
                auto *line = new KImport2D(KImport2D::Line);
                line->initLine(x + corners[k][0], y + corners[k][1], x + corners[k + 1][0],
                               y + corners[k + 1][1]);
                part->appendCmd(line);
            }
            part->closed = true;
            layer->appendContour(part);
        }
    }
    QTemporaryDir dir;
    NCView view(nullptr, QStringLiteral("job"));
    K45SideSelection sides;
    HPGLPensWidget table(nullptr, &view, &sides);
    table.updateCDR(names, dir.filePath(QStringLiteral("drawing.dxf")), 1);
    for (int l = 0; l < Layers; ++l) {
        KomboBox *technology = table.techBoxes.at(l);
        const QLatin1String prefix(l % 2 ? "E)" : "B)");
        for (int i = 0; i < technology->count(); ++i)
            if (technology->itemText(i).startsWith(prefix))
                technology->setCurrentIndex(i);
        if (KomboBox *priority = table.priorityBoxes.at(l))
            priority->setCurrentIndex(l % 8);
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString job = table.generateImport();
        bytes = QFileInfo(job).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * Layers * Squares * 10);
    state.counters["job bytes"] = double(bytes);
    clearImportLayers();
}
BENCHMARK(BM_GenerateImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The drawing import dialog choosing the DXF drawing of 100,000 entities on 10 layers (about
// 5 MB, read from the page cache): the read, the table's 10 rows and the preview of every
// layer, offscreen. The reader's own time (openDxf alone, measured beside it) is a counter;
// goal: the dialog's share, the rest, at most 0.5 s on one core.
void BM_DrawingImportSelect(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto core = std::make_unique<ZelCNC>();
    QTemporaryDir dir;
    const QString path = writeWalkerDrawing(dir, false);
    if (path.isEmpty()) {
        state.SkipWithError("the drawing cannot be written");
        qInstallMessageHandler(previous);
        return;
    }
    DXFImportDialog dialog(QString(), nullptr, true);
    dialog.preview->resize(600, 400);
    KDxf reader;
    double readerMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        dialog.showProgram(path);
        totalMs += clock.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (dialog.pensTable->layerNames.size() != 10)
            state.SkipWithError("the drawing's 10 layers are not the table's rows");
        clock.restart();
        reader.openDxf(path);
        readerMs += clock.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["reader ms"] = readerMs / runs;
    state.counters["dialog share ms"] = (totalMs - readerMs) / runs;
    state.counters["preview segments"] =
        dialog.pensTable->moveList ? double(dialog.pensTable->moveList->size()) : 0;
    clearImportLayers();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_DrawingImportSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_RasterRow(benchmark::State &state)
{
    const int steps = int(state.range(0));
    constexpr int Columns = 4000;
    QImage image(Columns, 1, QImage::Format_RGB32);
    for (int c = 0; c < Columns; ++c) {
        const int grey = (c * 37) % 256;
        image.setPixel(c, 0, qRgb(grey, grey, grey));
    }
    CImageToLaser sampler;
    sampler.setPicture(image);
    sampler.sizeX = 20.0;
    for (auto _ : state) {
        // The line of a job's row: run-up and run-out of 1 mm.
        sampler.CreatePWMData(-1.0, 21.0, steps, 0);
        benchmark::DoNotOptimize(sampler.runs.size());
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["runs"] = double(sampler.runs.size());
    state.counters["ns/step"] = benchmark::Counter(
        double(state.iterations()) * steps * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterRow)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The job's first `count` records kept, the others deleted; false, the benchmark skipped, when it
// has fewer.
bool keepFirstRecords(benchmark::State &state, ViewRecords &source, int count)
{
    QMutexLocker locker(&source.job->jobLock);
    QVector<QCmdRec *> &records = source.records();
    if (records.size() < count) {
        state.SkipWithError("the surfacing program is too short");
        return false;
    }
    qDeleteAll(records.begin() + count, records.end());
    records.resize(count);
    return true;
}

void BM_WrapConvert(benchmark::State &state)
{
    ZelCNCBase *before = zelcnc;
    ViewRecords source(102000);
    if (!keepFirstRecords(state, source, 100000)) {
        zelcnc = before;
        return;
    }
    QVector<QCmdRec *> out;
    for (auto _ : state) {
        source.job->convert(&out, 0, 100.0);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetItemsProcessed(state.iterations() * out.size());
    state.counters["output records"] = double(out.size());
    qDeleteAll(out);
    zelcnc = before;
}
BENCHMARK(BM_WrapConvert)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FlipRotateWrite(benchmark::State &state)
{
    ZelCNCBase *before = zelcnc;
    ViewRecords source(204000);
    if (!keepFirstRecords(state, source, 200000)) {
        zelcnc = before;
        return;
    }
    KFlipTransformation transform;
    transform.clear();
    transform.mirrorX = true;
    transform.setAngleSheet(1.5);
    const QString path = source.dir.filePath(QStringLiteral("surfacing.nc__rotated__.nc"));
    const KGCodeWriter writer{KGCodeWriter::Settings()};
    QVector<QCmdRec *> out;
    bool written = true;
    for (auto _ : state) {
        source.job->scaleXY(&out, &transform, true);
        written = writer.write(&out, path, false, &transform, true, source.job.get()) && written;
    }
    state.SetItemsProcessed(state.iterations() * out.size());
    state.counters["records"] = double(out.size());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["written"] = written ? 1 : 0;
    qDeleteAll(out);
    zelcnc = before;
}
BENCHMARK(BM_FlipRotateWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResumeSearch(benchmark::State &state)
{
    ZelCNCBase *before = zelcnc;
    ZelJob *beforeJob = KJob;
    ViewRecords source(1000000);
    KJob = source.job.get();
    SearchPositionDialog popup(nullptr);
    popup.referencePoint = ZelXPoint(-1e6, -1e6, 0);
    int records = 0;
    for (auto _ : state) {
        popup.findPositionStart();
        while (popup.searching())
            popup.findPositionResume();
        records = popup.nextRecord;
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = records;
    state.counters["ns/record"] = benchmark::Counter(
        double(state.iterations()) * records * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    KJob = beforeJob;
    zelcnc = before;
}
BENCHMARK(BM_ResumeSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowColumnGridWrite(benchmark::State &state)
{
    ZelCNCBase *before = zelcnc;
    ViewRecords source(20400);
    if (!keepFirstRecords(state, source, 20000)) {
        zelcnc = before;
        return;
    }
    const QString path = source.dir.filePath(QStringLiteral("surfacing.nc.row-column.nc"));
    const KGCodeWriter writer{KGCodeWriter::Settings()};
    QVector<QCmdRec *> grid;
    bool written = true;
    for (auto _ : state) {
        source.job->rowColumnNesting(&source.records(), &grid, 10, 10, 5.0, 5.0);
        written = writer.write(&grid, path, false, nullptr, true, source.job.get()) && written;
    }
    state.SetItemsProcessed(state.iterations() * grid.size());
    state.counters["records"] = double(grid.size());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["written"] = written ? 1 : 0;
    qDeleteAll(grid);
    zelcnc = before;
}
BENCHMARK(BM_RowColumnGridWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

void BM_LibPageShapeFill(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto core = std::make_unique<ZelCNC>();
    LibraryShapes library(500);
    {
        QWidget host;
        host.resize(1280, 800);
        auto *page = new LibApp(&host);
        page->setGeometry(0, 0, 1280, 800);
        host.show();
        QCoreApplication::processEvents();
        LibTableWidget *table = page->editor->table;
        for (auto _ : state) {
            table->fillShapes();
            benchmark::DoNotOptimize(table->rowCount());
        }
        state.counters["shapes"] = table->pictures().size();
        state.counters["columns"] = table->columnCount();
    }
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_LibPageShapeFill)->Unit(benchmark::kMillisecond);
