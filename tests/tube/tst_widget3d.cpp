// The tube 3D view before it was ever shown (offscreen, no viewer): events change nothing, the
// STEP switch, the axis lines by profile kind, the tube turned by the tube orientation, and the
// nesting view's compound and chuck.

#include <core/tubesettings.h>
#include <screen/zelitemswidget.h>
#include <support/zeltestregistry.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/steploader.h>
#include <tube/widget3d.h>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>

#include <QtTest>

namespace
{

// A tube view that keeps every shape it is asked to draw.
class RecordingView : public Widget3D
{
public:
    // A null parent makes the view a top-level widget. No test here shows it, so it is measured
    // without a viewer.
    RecordingView() : Widget3D(nullptr) {}
    // Records the call and then runs the base version, so members such as tubeObject and
    // chuckObject are still filled as in a plain Widget3D. Without the forward the tests could see
    // the shapes but not the state the view keeps.
    void displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &style) override
    {
        shown << shape;
        styles << style;
        Widget3D::displayShape(shape, style);
    }
    // Both lists grow by one in the same call, so styles[i] is the style of shown[i].
    QVector<TopoDS_Shape> shown;
    QVector<TubeDisplayStyle> styles;
};

// The box is slightly larger than the shape because the shape's tolerance is added, so callers
// compare with 1e-3 and not exactly. An empty shape gives a void box, on which Get throws.
Bnd_Box widgetBox(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    return box;
}

} // namespace

class TstWidget3D : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eventsBeforeShowChangeNothing();
    void stepSwitchClearsSizesOnce();
    void axisLines_data();
    void axisLines();
    void tubeTurnedByOrientation_data();
    void tubeTurnedByOrientation();
    void nestingWithoutPositions();
    void flexRemoveLeavesThePanel();

private:
    // Copies of the globals that the view reads and writes. Qt Test calls init and cleanup around
    // each test function and each data row, so no row sees the settings of the row before.
    cad3d_settings_t savedSettings;
    step_cfg_t savedStep;
    TopoDS_Shape savedChuck;
    TopoDS_Shape savedTube;
};

void TstWidget3D::init()
{
    savedSettings = cad3d_settings;
    savedStep = StepCfg;
    savedChuck = ChuckShape;
    savedTube = TubeShape;
    // Reset only after the copies are taken. The chuck and tube shapes are saved but not cleared,
    // so a test that depends on the chuck sets its own.
    cad3d_settings = cad3d_settings_t();
    StepCfg = step_cfg_t();
}

void TstWidget3D::cleanup()
{
    cad3d_settings = savedSettings;
    StepCfg = savedStep;
    ChuckShape = savedChuck;
    TubeShape = savedTube;
}

void TstWidget3D::eventsBeforeShowChangeNothing()
{
    Widget3D w(nullptr);
    QResizeEvent resize(QSize(400, 300), QSize(100, 100));
    // sendEvent delivers at once and takes no ownership, so the event may live on the stack.
    QApplication::sendEvent(&w, &resize);
    // The position is well away from 0, so a press that was stored would show up in lastX, lastY
    // or pressPosition.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(120.6, 80.4), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 90), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
    QVERIFY(!w.initialized);
    QVERIFY(w.view.IsNull());
    QVERIFY(w.context.IsNull());
    QCOMPARE(w.lastX, 0);
    QCOMPARE(w.lastY, 0);
    QCOMPARE(w.pressPosition[0], 0.0);
    QVERIFY(!w.animationTimer.isActive());
    // A view slot without a viewer starts no animation.
    w.animateXY();
    QVERIFY(w.cameraAnimation.IsNull());
    QVERIFY(!w.animationTimer.isActive());
}

void TstWidget3D::stepSwitchClearsSizesOnce()
{
    Widget3D w(nullptr);
    StepCfg.SizeA = 3.0;
    StepCfg.Diameter = 2.0;
    w.setSTEP(true);
    QVERIFY(w.isStep());
    QCOMPARE(StepCfg.IsStep, 1);
    QCOMPARE(StepCfg.SizeA, 0.0);
    QCOMPARE(StepCfg.Diameter, 0.0);
    // Set again by hand: after the first switch the size is 0, and a second clearing could not be
    // told from none. Neither repeating true nor switching to false may touch the 3.0.
    StepCfg.SizeA = 3.0;
    w.setSTEP(true);
    QCOMPARE(StepCfg.SizeA, 3.0);
    w.setSTEP(false);
    QCOMPARE(StepCfg.IsStep, 0);
    QCOMPARE(StepCfg.SizeA, 3.0);
}

// The expected length is 0.75 of the profile's size: the diameter for a round tube (4 gives 3),
// the larger side for a rectangular one (6 x 2 gives 4.5). A length of 0 stands for no lines at
// all.
void TstWidget3D::axisLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<double>("length");
    QTest::newRow("round D 4") << 0 << 4.0 << false << 3.0;
    QTest::newRow("round D 0.001") << 0 << 0.001 << false << 0.0;
    QTest::newRow("rectangular 6 x 2") << 1 << 0.0 << false << 4.5;
    // The part's own diameter 4 would give 3.0; the expected 1.5 comes from the imported diameter
    // 2.
    QTest::newRow("imported round D 2") << 0 << 4.0 << true << 1.5;
    QTest::newRow("imported rectangular 2 x 8") << 1 << 0.0 << true << 6.0;
    // Expects a fixed 5: the larger side 6 would give 4.5.
    QTest::newRow("channel") << 3 << 0.0 << false << 5.0;
}

void TstWidget3D::axisLines()
{
    QFETCH(int, kind);
    QFETCH(double, diameter);
    QFETCH(bool, imported);
    QFETCH(double, length);
    RecordingView w;
    KPart3d *part = w.getTubePart();
    part->tubeType = kind;
    part->diameter = diameter;
    // Part sizes and imported sizes are set in every row and differ, so a value read from the
    // wrong source gives a wrong length.
    part->width = 6.0;
    part->height = 2.0;
    StepCfg.IsStep = imported ? 1 : 0;
    StepCfg.Diameter = 2.0;
    StepCfg.SizeA = 2.0;
    StepCfg.SizeB = 8.0;
    w.showAxisLines();
    if (length == 0.0) {
        QVERIFY(w.shown.isEmpty());
        // Leaves here because the checks below index three recorded shapes.
        return;
    }
    QCOMPARE(w.shown.size(), 3);
    // X red, Y green, Z blue, each from the origin.
    const gp_Pnt ends[] = {gp_Pnt(length, 0, 0), gp_Pnt(0, length, 0), gp_Pnt(0, 0, length)};
    const int colours[] = {407, 230, 22};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.shown[i].ShapeType(), TopAbs_EDGE);
        QCOMPARE(int(w.styles[i].colour), colours[i]);
        const TopoDS_Edge edge = TopoDS::Edge(w.shown[i]);
        const gp_Pnt first = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
        const gp_Pnt last = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        QVERIFY(first.Distance(gp_Pnt(0, 0, 0)) < 1e-9);
        QVERIFY2(last.Distance(ends[i]) < 1e-9, qPrintable(QString::number(i)));
    }
}

void TstWidget3D::tubeTurnedByOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("alongY");
    QTest::addColumn<bool>("axis");
    QTest::newRow("along X") << 1 << false << true;
    QTest::newRow("along Y") << 2 << true << true;
    QTest::newRow("unset") << 0 << false << false;
    // Values other than 1 and 2 leave the tube along X, as 1 does, but without the axis line.
    QTest::newRow("bad value") << 3 << false << false;
}

void TstWidget3D::tubeTurnedByOrientation()
{
    QFETCH(int, orientation);
    QFETCH(bool, alongY);
    QFETCH(bool, axis);
    cad3d_settings.tube_pipe_orientation = orientation;
    RecordingView w;
    cad3d_properties_t root = cad3dNewProject();
    w.createGeometry(&root);
    QVERIFY(!TubeShape.IsNull());
    double x0, y0, z0, x1, y1, z1;
    // Measured on the shape handed to the presentation, so the turn has to be in that shape
    // itself.
    widgetBox(w.tubeObject->Shape()).Get(x0, y0, z0, x1, y1, z1);
    const double tubeLength = w.getTubePart()->length;
    QCOMPARE(alongY, (y1 - y0) > (x1 - x0));
    // The longer side must equal the part's length whichever way the tube lies, so turning may not
    // scale it.
    QVERIFY(std::fabs(std::max(x1 - x0, y1 - y0) - tubeLength) < 1e-3);
    QCOMPARE(!w.axisLine.IsNull(), axis);
    // Axis lines and the tube's presentation also come without a viewer.
    QVERIFY(w.shown.size() >= 3);
}

void TstWidget3D::nestingWithoutPositions()
{
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 1;
    cad3d_settings.nesting_distance = 2.0;
    // The chuck 100 x 50 x 25, drawn at 0.04: 4 x 2 x 1, turned a quarter about Z and moved
    // 10 beyond the end: X from end + 8 to end + 10.
    ChuckShape = BRepPrimAPI_MakeBox(100, 50, 25).Shape();
    KPart3d part;
    // minX and maxX repeat the X range of the solid below; the expected positions rest on the two
    // agreeing.
    part.minX = 1.0;
    part.maxX = 21.0;
    part.solid = BRepPrimAPI_MakeBox(gp_Pnt(1, -2, -2), gp_Pnt(21, 2, 2)).Shape();
    QVector<cad3d_nesting_item_t> items(1);
    // The item holds a plain pointer, so the part must outlive the items and their use by the
    // view.
    items[0].part = &part;

    RecordingView w;
    w.createNestingGeometry(&items, false);
    QVERIFY(!w.tubeObject.IsNull());
    QCOMPARE(w.tubeObject->Shape().ShapeType(), TopAbs_COMPOUND);
    // No offsets means no copies: the compound exists but is empty. It is checked with an iterator
    // because its box would be void.
    QVERIFY(!TopoDS_Iterator(w.tubeObject->Shape()).More());
    QVERIFY(!w.chuckObject.IsNull());
    double x0, y0, z0, x1, y1, z1;
    widgetBox(w.chuckObject->Shape()).Get(x0, y0, z0, x1, y1, z1);
    // With nothing placed the end is 0, so the chuck's far side is at 0 + 10.
    QVERIFY2(std::fabs(x1 - 10.0) < 1e-3, qPrintable(QString::number(x1)));

    // One copy at 5: offset 4, the copy from 5 to 25, end 20 + 2 + 4 = 26.
    items[0].offsets << 5.0;
    // The offset 4 is the position 5 less the part's minX 1, which takes the solid from 1..21 to
    // 5..25. The same view is used again, so this call must also move the chuck, from 10 to 26 +
    // 10 = 36.
    w.createNestingGeometry(&items, false);
    int copies = 0;
    for (TopoDS_Iterator it(w.tubeObject->Shape()); it.More(); it.Next())
        ++copies;
    QCOMPARE(copies, 1);
    widgetBox(w.tubeObject->Shape()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(std::fabs(x0 - 5.0) < 1e-3 && std::fabs(x1 - 25.0) < 1e-3);
    widgetBox(w.chuckObject->Shape()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(std::fabs(x1 - 36.0) < 1e-3, qPrintable(QString::number(x1)));
}

void TstWidget3D::flexRemoveLeavesThePanel()
{
    ZelItemsWidget panel;
    // Made with new because the panel is its Qt parent and deletes it. As flexRemove keeps that
    // parent, the widget is still freed with the panel.
    auto *w = new Widget3D(&panel);
    QVERIFY(panel.putFlexWidget(w, 0, 0, 40, 30, false));
    QCOMPARE(w->flexRemove(), &panel);
    // Out of the list, still the panel's child.
    QVERIFY(!panel.removeFlexWidget(w));
    QCOMPARE(w->parentWidget(), &panel);
    // Without a panel around it there is nothing to leave, and the result is null.
    Widget3D alone(nullptr);
    QCOMPARE(alone.flexRemove(), nullptr);
}

ZEL_TEST(TstWidget3D)
#include "tst_widget3d.moc"
