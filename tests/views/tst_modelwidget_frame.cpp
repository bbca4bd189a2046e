#include "renderrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QVector3D>
#include <QtTest>
#include <cmath>

namespace
{

// A preview of 800 x 400 pixels with the GL set-up taken as done, the path given as strips of
// `lengths` vertices in `colours` (null: not drawn), and no dimensions.
void setUp(RecordingModelWidget &w, const QVector<int> &lengths, const QVector<float *> &colours)
{
    w.initialized = true;
    w.resize(800, 400);
    w.showDimension = false;
    QMutexLocker lock(&w.renderMutex);
    w.vertices.clear();
    int total = 0;
    for (int n : lengths)
        total += n;
    for (int i = 0; i < total; ++i)
        w.vertices.insert(w.vertices.end(), {float(i % 2), 0.5f, 0});
    w.stripLengths = lengths;
    w.stripColors = colours;
}

// Where a matrix puts a point in the view (normalised units).
QPointF at(const QMatrix4x4 &m, double x, double y, double z)
{
    const QVector3D p = m.map(QVector3D(float(x), float(y), float(z)));
    return {p.x(), p.y()};
}

bool near(const QPointF &got, double x, double y)
{
    return std::fabs(got.x() - x) < 1e-5 && std::fabs(got.y() - y) < 1e-5;
}

QString text(const QPointF &p)
{
    return QString("(%1, %2)").arg(p.x()).arg(p.y());
}

QVector<float> rgba(const PreviewDrawCall &c)
{
    return {c.colour[0], c.colour[1], c.colour[2], c.colour[3]};
}

QVector<float> rgba(const float *c)
{
    return {c[0], c[1], c[2], c[3]};
}

float Red[4] = {1, 0, 0, 1};
float Green[4] = {0, 1, 0, 1};

} // namespace

// The frame's draw list, recorded where it reaches GL (no GL context): slices of path strips
// continued by the 1 ms timer, the paint requests during a frame, skipped strips, the zero
// markers, the extent box, the dimensions, the cursors and the axes triad.
class TstModelWidgetFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }

    void slices_data()
    {
        QTest::addColumn<int>("strips");
        QTest::addColumn<int>("msPerStrip");
        QTest::addColumn<int>("continuations");
        // A slice goes on while the time passed and the last strip's time stay below 10 ms,
        // with at least one strip: 4 + 4 < 10 draws two strips, 8 + 4 stops.
        QTest::newRow("one slice") << 1 << 30 << 0;
        QTest::newRow("fast strips, one slice") << 100 << 0 << 0;
        QTest::newRow("two strips a slice, three slices") << 6 << 4 << 2;
        QTest::newRow("four slices") << 7 << 4 << 3;
        // 3 + 3 and 6 + 3 < 10 but 9 + 3 is not: the fourth strip waits for the next slice.
        QTest::newRow("3 ms a strip") << 4 << 3 << 1;
        QTest::newRow("one strip a slice") << 4 << 25 << 3;
    }

    void slices()
    {
        QFETCH(int, strips);
        QFETCH(int, msPerStrip);
        QFETCH(int, continuations);
        RecordingModelWidget w;
        setUp(w, QVector<int>(strips, 2), QVector<float *>(strips, Red));
        qint64 now = 1000;
        w.clock = [&now] { return now; };
        w.onCall = [&now, msPerStrip](const PreviewDrawCall &c) {
            if (c.kind == PreviewDrawCall::Strip)
                now += msPerStrip;
        };
        const int repaints = w.repaintRequests();
        w.paintGL();
        int steps = 0;
        while (!w.drawComplete) {
            QVERIFY(w.drawMoreTimer.isActive());
            QCOMPARE(w.drawMoreTimer.interval(), 1);
            QVERIFY(w.of(PreviewDrawCall::Swap).isEmpty());
            if (steps == 0) {
                // Three paint requests while the frame is unfinished draw nothing.
                const int calls = w.calls.size();
                w.paintGL();
                w.paintGL();
                w.paintGL();
                QCOMPARE(w.pendingPaints, 3);
                QCOMPARE(w.calls.size(), calls);
            }
            w.drawMore();
            QVERIFY(++steps <= strips);
        }
        QCOMPARE(steps, continuations);
        QVERIFY(!w.drawMoreTimer.isActive());
        // Every strip once, in order, and one swap at the very end.
        const QVector<PreviewDrawCall> drawn = w.of(PreviewDrawCall::Strip);
        QCOMPARE(drawn.size(), strips);
        for (int i = 0; i < strips; ++i)
            QCOMPARE(drawn[i].first, 2 * i);
        QCOMPARE(w.of(PreviewDrawCall::Swap).size(), 1);
        QCOMPARE(w.calls.last().kind, PreviewDrawCall::Swap);
        // The requests are answered by exactly one repaint after the swap.
        QCOMPARE(w.pendingPaints, 0);
        QCOMPARE(w.repaintRequests(), repaints + (continuations > 0 ? 1 : 0));
        QCOMPARE(w.paintCount(), continuations > 0 ? 4 : 1);
    }

    void aRenderAbandonsAnUnfinishedFrame()
    {
        RenderRig rig;
        RecordingModelWidget &w = rig.preview;
        setUp(w, {2, 2, 2}, {Red, Red, Red});
        qint64 now = 0;
        w.clock = [&now] { return now; };
        w.onCall = [&now](const PreviewDrawCall &c) {
            if (c.kind == PreviewDrawCall::Strip)
                now += 60;
        };
        w.paintGL();
        QVERIFY(!w.drawComplete);
        rig.load({line(QCmdRec::CodeLine, 0, 0, 1, 0), line(QCmdRec::CodeLine, 1, 0, 2, 0)});
        rig.render();
        QVERIFY(w.drawComplete);
        QVERIFY(!w.drawMoreTimer.isActive());
        // The next frame starts afresh with the new strips.
        w.calls.clear();
        w.onCall = nullptr;
        w.paintGL();
        QVERIFY(w.drawComplete);
        const QVector<PreviewDrawCall> drawn = w.of(PreviewDrawCall::Strip);
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn[0].first, 0);
        QCOMPARE(drawn[0].count, 3);
    }

    void nullColourStripsAreSkipped()
    {
        RecordingModelWidget w;
        setUp(w, {2, 3, 4, 1, 5}, {Red, nullptr, Green, nullptr, Red});
        w.paintGL();
        const QVector<PreviewDrawCall> drawn = w.of(PreviewDrawCall::Strip);
        QCOMPARE(drawn.size(), 3);
        QCOMPARE(drawn[0].first, 0);
        QCOMPARE(drawn[0].count, 2);
        QCOMPARE(drawn[1].first, 5);
        QCOMPARE(drawn[1].count, 4);
        QCOMPARE(rgba(drawn[1]), rgba(Green));
        QCOMPARE(drawn[2].first, 10);
        QCOMPARE(drawn[2].count, 5);
        QCOMPARE(w.drawnVertices, 15);
    }

    void longStripsAreDrawnInPieces()
    {
        // A strip of 40,000 vertices in calls of at most 16,384, each from the last vertex of
        // the one before (0-16,383, 16,383-32,766, 32,766-39,999), then a strip of 2. Each call
        // takes 25 ms: one call a slice, and the frame goes on in the middle of the long strip.
        RecordingModelWidget w;
        setUp(w, {40000, 2}, {Red, Green});
        qint64 now = 0;
        w.clock = [&now] { return now; };
        w.onCall = [&now](const PreviewDrawCall &c) {
            if (c.kind == PreviewDrawCall::Strip)
                now += 25;
        };
        w.paintGL();
        int continuations = 0;
        while (!w.drawComplete) {
            QCOMPARE(w.of(PreviewDrawCall::Strip).size(), continuations + 1);
            w.drawMore();
            QVERIFY(++continuations <= 4);
        }
        QCOMPARE(continuations, 3);
        const QVector<PreviewDrawCall> drawn = w.of(PreviewDrawCall::Strip);
        QCOMPARE(drawn.size(), 4);
        const QVector<QPair<int, int>> expected = {{0, 16384}, {16383, 16384}, {32766, 7234},
                                                   {40000, 2}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(drawn[i].first, expected[i].first);
            QCOMPARE(drawn[i].count, expected[i].second);
        }
        QCOMPARE(rgba(drawn[2]), rgba(Red));
        QCOMPARE(rgba(drawn[3]), rgba(Green));
        QCOMPARE(w.drawnVertices, 40002);
        QCOMPARE(w.of(PreviewDrawCall::Swap).size(), 1);
    }

    // No path: the default extent (0, 0, 0) to (1, 1, 1) fitted into 800 x 400 (scale 1.6).
    void emptyJob()
    {
        RecordingModelWidget w;
        setUp(w, {}, {});
        w.showExtent = true;
        w.paintGL();
        QVERIFY(w.drawComplete);
        QVector<const GLMesh *> order;
        for (const PreviewDrawCall &c : w.calls)
            order << c.mesh;
        QCOMPARE(order, (QVector<const GLMesh *>{&w.zeroMesh, &w.extentMesh, &w.programPointerMesh,
                                                 &w.currentPointerMesh, &w.axesMesh, &w.axesMesh,
                                                 &w.axesMesh, nullptr}));
        QCOMPARE(w.calls.last().kind, PreviewDrawCall::Swap);
        // Centred: X maps to 0.5 x 1.6 x (x - 0.5), Y to 1.6 x (y - 0.5).
        const QMatrix4x4 &box = w.calls[1].matrix;
        QVERIFY2(near(at(box, 0, 0, 0), -0.4, -0.8), qPrintable(text(at(box, 0, 0, 0))));
        QVERIFY2(near(at(box, 1, 1, 1), 0.4, 0.8), qPrintable(text(at(box, 1, 1, 1))));
        QCOMPARE(rgba(w.calls[1]), rgba(ModelWidget::ayellow));
        QCOMPARE(rgba(w.calls[0]), rgba(ModelWidget::MPNull));

        // The triad at (-0.85, -0.8) of the view, blue along Z, green along Y, red along X.
        const QVector<PreviewDrawCall> axes = w.drawing(&w.axesMesh);
        QCOMPARE(rgba(axes[0]), rgba(ModelWidget::ablue));
        QCOMPARE(rgba(axes[1]), rgba(ModelWidget::agreen));
        QCOMPARE(rgba(axes[2]), rgba(ModelWidget::ared));
        for (const PreviewDrawCall &a : axes)
            QVERIFY(near(at(a.matrix, 0, 0, 0), -0.85, -0.8));
        const QVector3D z = axes[0].matrix.map(QVector3D(0, 0, 1)) - QVector3D(-0.85f, -0.8f, 0);
        const QVector3D y = axes[1].matrix.map(QVector3D(0, 0, 1)) - QVector3D(-0.85f, -0.8f, 0);
        const QVector3D x = axes[2].matrix.map(QVector3D(0, 0, 1)) - QVector3D(-0.85f, -0.8f, 0);
        QVERIFY(std::fabs(z.x()) < 1e-6 && std::fabs(z.y()) < 1e-6 &&
                std::fabs(z.z() + 0.1) < 1e-6);
        QVERIFY(std::fabs(y.x()) < 1e-6 && std::fabs(y.y() - 1) < 1e-6);
        QVERIFY(std::fabs(x.x() - 0.5) < 1e-6 && std::fabs(x.y()) < 1e-6);
        // The arrow model points along +Z and is short enough to stay in the corner.
        GLMesh arrow;
        arrow.SetMesh(3);
        QVERIFY(arrow.vertexCount > 0);
        for (quint32 i = 0; i < arrow.vertexCount; ++i) {
            const float *v = arrow.drawVertices + 3 * i;
            QVERIFY(std::hypot(v[0], v[1]) <= 0.05f);
            QVERIFY(v[2] >= 0 && v[2] <= 0.2f);
        }
    }

    void cursors_data()
    {
        QTest::addColumn<int>("enabled");
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<int>("drawn");
        // drawn: 1 the program cursor, 2 the tool cursor, 3 both in that order.
        QTest::newRow("both") << 1 << true << true << 3;
        QTest::newRow("pointers disabled") << 0 << true << true << 0;
        QTest::newRow("no program pointer") << 1 << false << true << 2;
        QTest::newRow("no tool cursor") << 1 << true << false << 1;
    }

    void cursors()
    {
        QFETCH(int, enabled);
        QFETCH(bool, program);
        QFETCH(bool, tool);
        QFETCH(int, drawn);
        RenderRig rig;
        rig.cnc().parseColorData(&rig.cnc().view3dData, "color-current-pointer", "1;0;0;1");
        rig.cnc().parseColorData(&rig.cnc().view3dData, "color-program-pointer", "0;0;1;1");
        RecordingModelWidget &w = rig.preview;
        setUp(w, {}, {});
        w.pointersEnabled = enabled;
        w.showProgramPointer = program;
        w.showCurrentPointer = tool;
        w.currentPoint = ZelXPoint(1, 0, 0);
        w.programPoint = ZelXPoint(0, 1, 0);
        w.paintGL();
        QVector<const GLMesh *> cursors;
        for (const PreviewDrawCall &c : w.calls)
            if (c.mesh == &w.programPointerMesh || c.mesh == &w.currentPointerMesh)
                cursors << c.mesh;
        QVector<const GLMesh *> expected;
        if (drawn & 1)
            expected << &w.programPointerMesh;
        if (drawn & 2)
            expected << &w.currentPointerMesh;
        QCOMPARE(cursors, expected);
        // Each at its point, in its colour: scale 1.6, centre (0.5, 0.5, 0.5).
        for (const PreviewDrawCall &c : w.calls) {
            if (c.mesh == &w.currentPointerMesh) {
                QVERIFY(near(at(c.matrix, 0, 0, 0), 0.4, -0.8));
                QCOMPARE(rgba(c), (QVector<float>{1, 0, 0, 1}));
            } else if (c.mesh == &w.programPointerMesh) {
                QVERIFY(near(at(c.matrix, 0, 0, 0), -0.4, 0.8));
                QCOMPARE(rgba(c), (QVector<float>{0, 0, 1, 1}));
            }
        }
    }

    void zeroMarkers_data()
    {
        QTest::addColumn<ZelXPoint>("offset");
        QTest::addColumn<bool>("one");
        QTest::newRow("at the machine zero") << ZelXPoint(0, 0, 0) << true;
        QTest::newRow("all three below 0.001") << ZelXPoint(0.0009, -0.0009, 0.0009) << true;
        QTest::newRow("Z at 0.001") << ZelXPoint(0, 0, 0.001) << false;
        QTest::newRow("X 100, Y 50") << ZelXPoint(100, 50, 0) << false;
    }

    void zeroMarkers()
    {
        QFETCH(ZelXPoint, offset);
        QFETCH(bool, one);
        RenderRig rig;
        rig.cnc().setVariable(5220, 1);
        rig.cnc().setVariable(5221, offset.x);
        rig.cnc().setVariable(5222, offset.y);
        rig.cnc().setVariable(5223, offset.z);
        RecordingModelWidget &w = rig.preview;
        setUp(w, {}, {});
        w.SetPaintOffsets(true);
        w.paintGL();
        const QVector<PreviewDrawCall> zeros = w.drawing(&w.zeroMesh);
        if (one) {
            QCOMPARE(zeros.size(), 1);
            QCOMPARE(rgba(zeros[0]), rgba(ModelWidget::MPNull));
            return;
        }
        QCOMPARE(zeros.size(), 2);
        QCOMPARE(rgba(zeros[0]), rgba(ModelWidget::MachineNull));
        QCOMPARE(rgba(zeros[1]), rgba(ModelWidget::ProgramNull));
        // The machine zero at the model origin, the program zero at the offset: scale 1.6,
        // centre (0.5, 0.5, 0.5).
        QVERIFY(near(at(zeros[0].matrix, 0, 0, 0), -0.4, -0.8));
        const QPointF program = at(zeros[1].matrix, 0, 0, 0);
        QVERIFY2(near(program, 0.5 * 1.6 * (offset.x - 0.5), 1.6 * (offset.y - 0.5)),
                 qPrintable(text(program)));
    }

    void workAreaBox_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("low");
        QTest::addColumn<QPointF>("high");
        // Soft limits X 0 to 1000, Y 0 to 500 in 800 x 400: scale 1.6 x min(2 / 1000,
        // 1 / 500) = 0.0032, the camera on the unmoved area's centre (500, 250, 0.5). The box
        // moved by the program origin (100, 50): its corners at (100, 50) and (1100, 550).
        QTest::newRow("work area") << 1 << QPointF(0.5 * 0.0032 * -400, 0.0032 * -200)
                                   << QPointF(0.5 * 0.0032 * 600, 0.0032 * 300);
        // The path's extent (0, 0, 0) to (200, 100, 0) fills the view: scale 0.016.
        QTest::newRow("path extent") << 0 << QPointF(-0.8, -0.8) << QPointF(0.8, 0.8);
    }

    void workAreaBox()
    {
        QFETCH(int, mode);
        QFETCH(QPointF, low);
        QFETCH(QPointF, high);
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        cnc.setVariable(5421, 0);
        cnc.setVariable(5422, 0);
        cnc.setVariable(5431, 1000);
        cnc.setVariable(5432, 500);
        cnc.setVariable(5220, 1);
        cnc.setVariable(5221, 100);
        cnc.setVariable(5222, 50);
        RecordingModelWidget &w = rig.preview;
        setUp(w, {2}, {Red});
        w.extentMax[0] = 200;
        w.extentMax[1] = 100;
        w.extentMax[2] = 0;
        w.SetExtentAndDimention();
        w.SetPaintOffsets(true);
        w.SetShowExtent_Table(mode == 1);
        w.showExtent = true;
        w.paintGL();
        const QVector<PreviewDrawCall> box = w.drawing(&w.extentMesh);
        QCOMPARE(box.size(), 1);
        QVERIFY2(near(at(box[0].matrix, 0, 0, 0), low.x(), low.y()),
                 qPrintable(text(at(box[0].matrix, 0, 0, 0))));
        QVERIFY2(near(at(box[0].matrix, 1, 1, 1), high.x(), high.y()),
                 qPrintable(text(at(box[0].matrix, 1, 1, 1))));
        // The path's matrix: the unmoved centre in the middle of the view.
        const QMatrix4x4 path = w.of(PreviewDrawCall::Strip).first().matrix;
        if (mode == 1)
            QVERIFY(near(at(path, 500, 250, 0.5), 0, 0));
        else
            QVERIFY(near(at(path, 100, 50, 0), 0, 0));
    }

    void dimensions_data()
    {
        QTest::addColumn<bool>("lathe");
        // The extent (0, 0, 0) to (100, 50, 10); the X text below the part (above on a lathe),
        // the Z text left of it (right on a lathe), by the dimension offset.
        QTest::newRow("mill") << false;
        QTest::newRow("lathe") << true;
    }

    void dimensions()
    {
        QFETCH(bool, lathe);
        RecordingModelWidget w;
        setUp(w, {2}, {Red});
        w.extentMax[0] = 100;
        w.extentMax[1] = 50;
        w.extentMax[2] = 10;
        w.SetExtentAndDimention();
        w.showDimension = true;
        w.latheMode = lathe;
        w.dimOffsetPercent = 15;
        w.paintGL();
        const double off = w.dimOffset;
        QVERIFY(off > 0);
        // Three brackets in the dimension colour, three texts in the text colour.
        const QVector<PreviewDrawCall> brackets = w.drawing(&w.dimLineMesh);
        QCOMPARE(brackets.size(), 3);
        QCOMPARE(rgba(brackets[0]), (QVector<float>{0.8f, 0.8f, 0, 1}));
        QCOMPARE(w.of(PreviewDrawCall::Text).size(), 3);
        const QMatrix4x4 path = w.of(PreviewDrawCall::Strip).first().matrix;
        // The X bracket spans the part's width, its ticks reach the offset below it.
        QVERIFY(near(at(brackets[0].matrix, 1, -1, 0), at(path, 100, -off, 0).x(),
                     at(path, 100, -off, 0).y()));
        const QVector<PreviewDrawCall> xText = w.drawing(&w.dimTextX);
        const QPointF xAt = at(path, 50, lathe ? 50 + off : -off, 0);
        QVERIFY2(near(at(xText[0].matrix, 0, 0, 0), xAt.x(), xAt.y()),
                 qPrintable(text(at(xText[0].matrix, 0, 0, 0)) + text(xAt)));
        QCOMPARE(rgba(xText[0]), rgba(ModelWidget::aDimText));
        // The Y bracket right of the part: its ticks point along +X.
        QVERIFY(near(at(brackets[1].matrix, 0, -1, 0), at(path, 100 + off, 0, 0).x(),
                     at(path, 100 + off, 0, 0).y()));
        const QVector<PreviewDrawCall> zText = w.drawing(&w.dimTextZ);
        const QPointF zAt = at(path, lathe ? 100 + off : -off, 0, 5);
        QVERIFY(near(at(zText[0].matrix, 0, 0, 0), zAt.x(), zAt.y()));
    }

    void latheRingsInThePathColour()
    {
        RenderRig rig;
        rig.cnc().parseColorData(&rig.cnc().view3dData, "color-g123", "0;1;0;1");
        RecordingModelWidget &w = rig.preview;
        w.setModeLathe(true);
        rig.load({turn(20, 0, 20, -50), turn(10, 0, 10, -20)});
        rig.render();
        setUp(w, {}, {});
        w.calls.clear();
        w.paintGL();
        QVector<PreviewDrawCall> rings;
        for (const PreviewDrawCall &c : w.calls)
            if (w.ringMeshes.contains(c.mesh))
                rings << c;
        QCOMPARE(rings.size(), w.ringMeshes.size());
        QVERIFY(rings.size() >= 2);
        for (const PreviewDrawCall &c : rings)
            QCOMPARE(rgba(c), (QVector<float>{0, 1, 0, 1}));
    }

    void paintBeforeTheSetUpOnlyLogs()
    {
        RecordingModelWidget w;
        LogCapture log;
        w.paintGL();
        QVERIFY(log.contains("paint !initialized"));
        w.DrawPart0();
        QVERIFY(log.contains("!DirectResizeGL"));
        QVERIFY(w.calls.isEmpty());
    }
};

ZEL_TEST(TstModelWidgetFrame)
#include "tst_modelwidget_frame.moc"
