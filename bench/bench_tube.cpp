// The tube model's rebuild on one core, which runs on every property change on the GUI thread:
// createTubeShape of a round tube D 4, wall 0.2, length 20 (the extrusion's Boolean bore), and of a
// round tube D 4, length 100 with an array of 50 round holes, one Boolean each on the whole solid
// (reported per hole); the cut-edge extraction of that 50-hole tube (getWires: the faces sorted and
// sewn into both skins, the shared edges dropped pairwise by comparing each edge with every later
// one, the rest converted into contours; edges per shell reported); the per-profile processing
// of that tube's raw contours (performRound: the chaining, the matching to the 50 cutout records,
// the ends taken out, the cutouts flattened, nested in their frame, offset and folded back); and
// the fold of 1,000 flat lines that cross a corner of a rectangular tube 100 x 50, r 5, into
// torch-path outlines of 100 segments each. The contour display of the 50-hole tube after its
// lead pass (showContour: both compounds built, edges reported), and its cutting program
// (generateGCode: lines written per second). The property editor's layout pass, run on every
// click in the project tree, on the offscreen platform: a 30-parameter cutout node laid out
// again, and alternating with the main tube's node (rows change their widgets). The import of
// a STEP model of 20,000 faces (a rectangular tube of 2,000 segments, written by the benchmark):
// read, centred, aligned and recognised; the read alone, and the alignment and recognition
// alone, as the tube CAD screen's workers run them; the rebuild of arrays of 100 and 200 holes,
// which the screen's build worker runs. The W-shape table's reader, run at every construction of
// the tube CAD screen, on a table of the AISC layout's 2,091 rows of 166 columns (283 of them W
// rows), written by the benchmark. The tube CAD screen's job (generateTubePlasma) of 20 nested
// copies of that 50-hole tube on a core object of its own, the screen shown again outside the
// timing after each job hides it.
#include <core/kglobal.h>
#include <core/tubesettings.h>
#include <machine/zelcnc.h>
#include <tube/cad3d.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/widget3d.h>
#include <tube/cad3dproperties.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/tubemodel.h>
#include <tube/model/tubesizetables.h>
#include <tube/solid/removesameedges.h>
#include <tube/solid/steploader.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubemodel3d.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace
{

// The model's part a round tube D 4, wall 0.2.
void roundTube(TubeModel3D &model, double length)
{
    KPart3d &part = *model.getTubePart();
    part.tubeType = 0;
    part.diameter = 4.0;
    part.thickness = 0.2;
    part.length = length;
}

constexpr int holes = 50;

// The model's part a round tube D 4, wall 0.2 of `length` with an array of `count` round holes
// of diameter 1, 2 apart from X 1.
void holeArray(TubeModel3D &model, double length, int count)
{
    roundTube(model, length);
    cutout_configuration_t cfg;
    cfg.type = 0;
    cfg.diameter = 1.0;
    cfg.positionX = 1.0;
    cfg.array = 1;
    cfg.arrayNumber = count;
    cfg.offsetX = 2.0;
    CutoutsData = {cfg};
}

// The 50-hole tube, length 100.
void fiftyHoles(TubeModel3D &model)
{
    holeArray(model, 100.0, holes);
}

// The 50-hole tube built and its cut edges read back, cut height 0.06 and both kerfs 0.03.
void fiftyHolesCut(TubeModel3D &model)
{
    fiftyHoles(model);
    cad3d_settings.cutheight = 0.06;
    cad3d_settings.kerfoffset_out = 0.03;
    cad3d_settings.kerfoffset = 0.03;
    model.createTubeShape();
    model.getWires();
}

void BM_TubeRebuildRound(benchmark::State &state)
{
    TubeModel3D model;
    roundTube(model, 20.0);
    CutoutsData.clear();
    for (auto _ : state) {
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_TubeRebuildRound)->Unit(benchmark::kMillisecond);

void BM_TubeRebuildCutouts(benchmark::State &state)
{
    TubeModel3D model;
    fiftyHoles(model);
    for (auto _ : state) {
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    state.counters["s_per_hole"] = benchmark::Counter(
        holes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_TubeRebuildCutouts)->Unit(benchmark::kSecond)->Iterations(2);

// The rebuild of a round tube D 4, wall 0.2 with a long array of round holes of diameter 1, 2
// apart from X 1, the tube 2 longer per hole: one Boolean per hole on the whole solid, what an
// array of many holes costs the update that rebuilds it.
void BM_TubeHoleArray(benchmark::State &state)
{
    const int count = int(state.range(0));
    TubeModel3D model;
    holeArray(model, 2.0 * count + 2.0, count);
    for (auto _ : state) {
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    state.counters["s_per_hole"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["built"] = TubeShape.IsNull() ? 0 : 1;
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_TubeHoleArray)->Arg(100)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

void BM_GetWiresRound50Holes(benchmark::State &state)
{
    TubeModel3D model;
    fiftyHoles(model);
    // Built once: the Boolean cuts take seconds.
    model.createTubeShape();
    for (auto _ : state) {
        model.getWires();
        benchmark::DoNotOptimize(model.getTubePart()->cutoutContours.data());
    }
    for (int surface : {0, 1}) {
        int edges = 0;
        for (TopExp_Explorer it(model.surfaceShells[surface], TopAbs_EDGE); it.More(); it.Next())
            ++edges;
        state.counters[surface == 0 ? "outer_shell_edges" : "inner_shell_edges"] = edges;
    }
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_GetWiresRound50Holes)->Unit(benchmark::kMillisecond);

void BM_PerformRound50Holes(benchmark::State &state)
{
    TubeModel3D model;
    fiftyHolesCut(model);
    // The contours the edge conversion hands to the processing, unchained, as getWires makes
    // them from both sewn skins.
    KPart3d &part = *model.getTubePart();
    part.rawContours.clear();
    for (int surface : {0, 1}) {
        QVector<TopoDS_Edge> edges;
        for (TopExp_Explorer it(model.surfaceShells[surface], TopAbs_EDGE); it.More(); it.Next())
            edges.append(TopoDS::Edge(it.Current()));
        removeSameEdges(edges);
        part.edges2contour(edges, surface);
    }
    const QVector<Kontour3d> raw = part.rawContours;
    for (auto _ : state) {
        state.PauseTiming();
        part.rawContours = raw;
        part.rawContours.detach();
        state.ResumeTiming();
        part.performRound();
        benchmark::DoNotOptimize(part.faceCutouts[2].size());
    }
    state.counters["raw_contours"] = raw.size();
    state.counters["cutouts"] = part.faceCutouts[2].size();
    CutoutsData.clear();
    cad3d_settings = cad3d_settings_t{};
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_PerformRound50Holes)->Unit(benchmark::kMillisecond);

// Takes the shapes shown and counts their edges.
class CountingSink : public TubeDisplaySink
{
public:
    void displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &) override
    {
        for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
            ++edges;
    }
    int edges = 0;
};

void BM_ShowContourRound50Holes(benchmark::State &state)
{
    CountingSink sink;
    TubeModel3D model(&sink);
    fiftyHolesCut(model);
    KPart3d &part = *model.getTubePart();
    part.round4leads();
    for (auto _ : state) {
        sink.edges = 0;
        model.showContour(&part, 0.0);
        benchmark::DoNotOptimize(sink.edges);
    }
    state.counters["edges"] = sink.edges;
    state.counters["cutouts"] = part.cutoutContours.size();
    CutoutsData.clear();
    cad3d_settings = cad3d_settings_t{};
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_ShowContourRound50Holes)->Unit(benchmark::kMillisecond);

// The part's program written once per iteration from the running values 0 at X 0; the lines a
// second and the part's cutouts as counters.
void generateGCodeLoop(benchmark::State &state, KPart3d &part)
{
    qint64 lines = 0;
    for (auto _ : state) {
        QStringList list;
        double a = 0.0;
        double b = 0.0;
        part.generateGCode(list, a, b, 0.0);
        lines += list.size();
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["lines_per_s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    state.counters["cutouts"] = part.cutoutContours.size();
}

void BM_GenerateGCodeRound50Holes(benchmark::State &state)
{
    TubeModel3D model;
    fiftyHolesCut(model);
    KPart3d &part = *model.getTubePart();
    part.round4leads();
    // The print record as the tube CAD screen fills it: leads of 0.2, lift 0.5, feed 100.
    part3d_print_data_t &d = part.printData;
    d.tubeType = 0;
    d.diameter = d.diagonal = 4.0;
    d.thickness = 0.2;
    d.cutHeight = d.cutHeight2 = 0.06;
    d.leadSize = 0.2;
    d.halfLeadSize = 0.1;
    d.liftHeight = 0.5;
    d.cutSpeed = 100.0;
    d.pierceHeight = 0.15;
    d.pierceTime = 0.5;
    part.leftWeldPreparation = 1;
    part.leftBevelAngle = 37.5;
    generateGCodeLoop(state, part);
    CutoutsData.clear();
    cad3d_settings = cad3d_settings_t{};
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_GenerateGCodeRound50Holes)->Unit(benchmark::kMillisecond);

// One straight cut across a beam face at X x, from (y0, z0) to (y1, z1).
Kontour3d beamEndPiece(int surface, double x, double y0, double z0, double y1, double z1)
{
    Kontour3d piece(surface);
    KSegment3d s;
    s.type = 1;
    s.start = ZelXPoint(x, y0, z0);
    s.end = ZelXPoint(x, y1, z1);
    piece.segments.append(s);
    return piece;
}

// An H beam 10 x 10, 100 long, web top 0.25 over the axis, cut square at both ends, with 20
// round holes of 24 lines on its faces (on the web, then the -Y and the +Y flange in turn),
// written by the tube part with the settings' web rocking of 10 degrees.
void BM_GenerateGCodeHBeam(benchmark::State &state)
{
    cad3d_settings = cad3d_settings_t{};
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 1;
    KPart3d part;
    part.tubeType = 6;
    part.width = part.height = 10.0;
    part.halfWebThickness = 0.25;
    part.minX = 0.0;
    part.maxX = 100.0;
    part3d_print_data_t &d = part.printData;
    d.tubeType = 6;
    d.sizeA = d.sizeB = 10.0;
    d.diagonal = std::sqrt(200.0);
    d.cutHeight = d.cutHeight2 = 0.1;
    d.halfWebThickness = 0.25;
    d.liftHeight = 0.5;
    d.cutSpeed = 100.0;
    d.pierceHeight = 0.15;
    d.pierceTime = 0.5;
    d.extraCut = 0.25;
    d.creepFactor = 0.2;
    d.probingOffset = 0.3;
    d.webAngle = 10.0;
    d.webRampUp = 0.5;
    const double side = 5.1;
    const double top = 0.35;
    for (int end = 0; end < 2; ++end) {
        Kontour3d *pieces = end == 0 ? part.leftFaceEnds : part.rightFaceEnds;
        const double x = end == 0 ? 0.0 : 100.0;
        pieces[0] = beamEndPiece(2, x, -side, -5.0, -side, 5.0);
        pieces[1] = beamEndPiece(3, x, side, 5.0, side, -5.0);
        pieces[2] = beamEndPiece(4, x, -4.0, top, 4.0, top);
    }
    for (int i = 0; i < 20; ++i) {
        const int surface = 4 - i % 3;
        Kontour3d hole(surface);
        const double cx = 5.0 + 4.5 * i;
        for (int k = 0; k < 24; ++k) {
            const double t0 = 2.0 * M_PI * k / 24.0;
            const double t1 = 2.0 * M_PI * (k + 1) / 24.0;
            const auto at = [&](double t) {
                const double u = std::cos(t);
                const double v = std::sin(t);
                if (surface == 2)
                    return ZelXPoint(cx + u, -side, v);
                if (surface == 3)
                    return ZelXPoint(cx + u, side, -v);
                return ZelXPoint(cx + u, v, top);
            };
            KSegment3d s;
            s.type = 1;
            s.start = at(t0);
            s.end = at(t1);
            hole.segments.append(s);
        }
        hole.lead.x0 = cx;
        hole.lead.x2 = cx + 1.0;
        hole.lead.pointer = 0;
        part.cutoutContours.append(hole);
    }
    generateGCodeLoop(state, part);
    cad3d_settings = cad3d_settings_t{};
}
BENCHMARK(BM_GenerateGCodeHBeam)->Unit(benchmark::kMicrosecond);

void BM_Fold2RectCrossing(benchmark::State &state)
{
    constexpr int lines = 1000;
    for (auto _ : state) {
        Kontour3d contour(0);
        // From the upper +Y face over corner 1 onto the top face, each line a little further
        // along the tube.
        for (int i = 0; i < lines; ++i)
            contour.fold2Rect(0.01 * i, -10.0, 0.01 * i + 0.5, -40.0, 50.0, 25.0, 5.0);
        benchmark::DoNotOptimize(contour.outline.data());
    }
    state.counters["segments"] = 100.0 * lines;
}
BENCHMARK(BM_Fold2RectCrossing)->Unit(benchmark::kMillisecond);

// A round cutout with the custom depth, the array and the weld on (23 parameters, 18 rows)
// and seven more position rows: 30 parameters, 25 rows.
cad3d_properties_t largeCutout()
{
    cad3d_properties_t node;
    node.name = QStringLiteral("Cutout #1");
    node.list = cad3dNewCutoutParameters();
    for (cad3d_propertes_item_t &item : node.list) {
        if (item.type == Cad3dParameter::tube_cutout_depth)
            item.value = 2;
        if (item.type == Cad3dParameter::tube_cutout_array
            || item.type == Cad3dParameter::tube_cutout_weld)
            item.value = 1;
    }
    for (int i = 0; i < 7; ++i) {
        cad3d_propertes_item_t item;
        item.type = Cad3dParameter::tube_cutout_position_x;
        item.name = Cad3dParameter::caption(item.type);
        item.value = 1.25 * i;
        node.list.append(item);
    }
    return node;
}

void BM_PropertiesLayoutCutout(benchmark::State &state)
{
    cad3d_properties_t node = largeCutout();
    Cad3DProperties editor(nullptr);
    editor.updateProperties(&node);
    for (auto _ : state)
        editor.updateProperties();
    state.counters["rows"] = editor.shownItems.size();
}
BENCHMARK(BM_PropertiesLayoutCutout)->Unit(benchmark::kMicrosecond);

void BM_PropertiesLayoutSwitch(benchmark::State &state)
{
    cad3d_properties_t node = largeCutout();
    cad3d_properties_t project = cad3dNewProject();
    Cad3DProperties editor(nullptr);
    bool cutout = false;
    for (auto _ : state) {
        cutout = !cutout;
        editor.updateProperties(cutout ? &node : &project);
    }
}
BENCHMARK(BM_PropertiesLayoutSwitch)->Unit(benchmark::kMicrosecond);

// Writes the 20,000-face rectangular tube model of the STEP benchmarks into `dir`; its path, or
// empty when it could not be written.
QString writeSegmentedTube(const QTemporaryDir &dir)
{
    // A rectangular tube 0.2 x 0.1, wall 0.02, 580 long, drawn as 2,000 segments of 10 faces
    // each (four outer and four inner sides, two end rings) along X; its long edges outweigh
    // the rings' so that the alignment keeps it along X.
    const int segments = 2000;
    const double step = 0.29;
    BRepBuilderAPI_MakeFace ring(TubeModel3D::makeRoundedRectWire(0.2, 0.1, 0.0), Standard_True);
    ring.Add(TopoDS::Wire(TubeModel3D::makeRoundedRectWire(0.16, 0.06, 0.0).Reversed()));
    const TopoDS_Shape segment =
        BRepPrimAPI_MakePrism(ring.Face(), gp_Vec(step, 0.0, 0.0)).Shape();
    BRep_Builder builder;
    TopoDS_Compound tube;
    builder.MakeCompound(tube);
    for (int i = 0; i < segments; ++i)
        builder.Add(tube, TubeModel3D::translateShape(segment, gp_Vec(step * i, 0.0, 0.0)));
    const QString path = dir.filePath(QStringLiteral("tube.step"));
    initStepTranslator();
    Interface_Static::SetCVal("write.step.unit", "INCH");
    STEPControl_Writer writer;
    if (writer.Transfer(tube, STEPControl_AsIs) != IFSelect_RetDone
        || writer.Write(QFile::encodeName(path).constData()) != IFSelect_RetDone)
        return QString();
    return path;
}

} // namespace

void BM_StepImportAlign(benchmark::State &state)
{
    const int segments = 2000;
    QTemporaryDir dir;
    const QString path = writeSegmentedTube(dir);
    if (path.isEmpty()) {
        state.SkipWithError("the STEP model could not be written");
        return;
    }
    TubeModel3D model;
    for (auto _ : state) {
        model.openSTEPProject(path);
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    state.counters["faces"] = 10.0 * segments;
    TubeShape = TopoDS_Shape();
    STEPShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
}
BENCHMARK(BM_StepImportAlign)->Unit(benchmark::kSecond)->Iterations(1);

// The part of that import the tube CAD screen runs on its worker for a large file: the read
// alone (readSTEPModel), the screen staying live meanwhile.
void BM_StepReadModel(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeSegmentedTube(dir);
    if (path.isEmpty()) {
        state.SkipWithError("the STEP model could not be written");
        return;
    }
    bool read = true;
    for (auto _ : state) {
        const TubeModel3D::StepModel model = TubeModel3D::readSTEPModel(path);
        read = read && model.read;
        benchmark::DoNotOptimize(model.shape);
    }
    state.counters["read"] = read ? 1 : 0;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_StepReadModel)->Unit(benchmark::kSecond)->Iterations(1);

// The rest of that import after the read: the model taken (takeSTEPModel: centred), then the
// rebuild that aligns it with the tube axis and recognises its profile (createTubeShape).
void BM_StepAlignModel(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeSegmentedTube(dir);
    if (path.isEmpty()) {
        state.SkipWithError("the STEP model could not be written");
        return;
    }
    const TubeModel3D::StepModel read = TubeModel3D::readSTEPModel(path);
    if (!read.read) {
        state.SkipWithError("the STEP model could not be read");
        return;
    }
    TubeModel3D model;
    for (auto _ : state) {
        model.takeSTEPModel(path, read);
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    state.counters["built"] = TubeShape.IsNull() ? 0 : 1;
    TubeShape = TopoDS_Shape();
    STEPShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
}
BENCHMARK(BM_StepAlignModel)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AiscWShapes(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aisc.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the table could not be written");
            return;
        }
        constexpr int Rows = 2091;
        constexpr int WRows = 283;
        constexpr int Columns = 166;
        for (int row = 0; row <= Rows; ++row) {
            QByteArrayList pieces;
            for (int column = 0; column < Columns; ++column)
                pieces << QByteArray::number(0.125 * (row + column), 'f', 3);
            pieces[0] = row == 0 ? "Type" : row <= WRows ? "W" : "HSS";
            pieces[1] = "W" + QByteArray::number(row) + "X" + QByteArray::number(row % 97);
            pieces[26] = "1  3/4 ";
            pieces[27] = "\xe2\x80\x93";
            file.write(pieces.join(',') + '\n');
        }
    }
    for (auto _ : state) {
        loadAiscWShapes(path);
        benchmark::DoNotOptimize(g_aisc_w_shapes.data());
    }
    state.counters["shapes"] = g_aisc_w_shapes.size();
    g_aisc_w_shapes.clear();
}
BENCHMARK(BM_AiscWShapes)->Unit(benchmark::kMillisecond);

// The job of 20 nested copies of the 50-hole tube after its lead pass (one list entry of 20
// placements 100.4 apart), written into a temporary library folder; lines written per second.
void BM_TubeJobNested20(benchmark::State &state)
{
    QTemporaryDir home;
    const kglobal_t saved = kglobal;
    kglobal.profilesRoot = home.filePath(QStringLiteral("profiles"));
    kglobal.currentProfile = QStringLiteral("bench");
    QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile));
    {
        std::unique_ptr<ZelCNC> cnc(new ZelCNC);
        cnc->xml_cfg.lib_folder = home.filePath(QStringLiteral("lib"));
        cad3d_settings.tube_pipe_orientation = 1;
        cad3d_settings.tube_chuck_position = 1;
        CAD3D cad(nullptr, nullptr);
        cad.show();
        while (cad.tube_updates == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        cad.update_timer.stop();

        TubeModel3D model;
        fiftyHolesCut(model);
        KPart3d &part = *model.getTubePart();
        part.round4leads();
        part.updateXtrema();
        cad3d_nesting_item_t entry;
        entry.part = new KPart3d(&part);
        entry.qty = 20;
        for (int i = 0; i < entry.qty; ++i)
            entry.offsets << i * (part.maxX - part.minX + 0.4);
        NestingList.append(entry);

        qint64 lines = 0;
        for (auto _ : state) {
            cad.widget3d->nestingMode = true;
            const QString path = cad.generateTubePlasma();
            state.PauseTiming();
            QFile file(path);
            if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
                state.SkipWithError("no job written");
                break;
            }
            lines += file.readAll().count('\n');
            cad.show();
            cad.update_timer.stop();
            state.ResumeTiming();
        }
        state.counters["lines_per_s"] =
            benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
        state.counters["copies"] = entry.qty;
    }
    CutoutsData.clear();
    cad3d_settings = cad3d_settings_t{};
    TubeShape = TopoDS_Shape();
    kglobal = saved;
}
BENCHMARK(BM_TubeJobNested20)->Unit(benchmark::kMillisecond);
