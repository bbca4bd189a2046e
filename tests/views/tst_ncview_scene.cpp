// The profile fixture and the core object rig of the machine tests.
#include "../machine/profilerig.h"
#include "../machine/scopedjob.h"

#include <core/qcmdrec.h>
#include <machine/record_length_t.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelreportbase.h>
#include <motion/devdrive.h>
#include <nc/kimport2d.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// The report as the view reaches it: what the cut-length log held at each hand-over; it
// empties the log as the statistics report does.
class LengthReport : public ZelReportBase
{
public:
    void cuttingEvent(int) override {}
    void appendLength() override
    {
        handOvers << RecordLength;
        RecordLength.clear();
    }
    QList<QVector<record_length_t>> handOvers;
};

// The core object on the fixture profile with its alarm raises, PLC procedures and unit
// recorded; everything else is the real one.
class SceneCore : public TestCore
{
public:
    int inchDisplay() const override { return inch; }
    void setSenError(unsigned code) override
    {
        if (!sensorErrorRaised(code))
            raised << code;
        ZelCNC::setSenError(code);
    }
    void directPLC(const QString &name, int parameter, bool wait) override
    {
        plc << QStringLiteral("%1 %2 %3").arg(name).arg(parameter).arg(wait ? "at once" : "queued");
    }
    LengthReport *lengthReport() const { return static_cast<LengthReport *>(report()); }

    int inch = 0;
    QList<unsigned> raised;
    QStringList plc;
};

// Soft limits X 0..500, Y 0..300 on both sides, limit control on.
const QByteArray LimitItems = "<value name=\"working-area-control\">1</value>\n"
                              "<value name=\"working-area-min-x\">0</value>\n"
                              "<value name=\"working-area-max-x\">500</value>\n"
                              "<value name=\"working-area-min-y\">0</value>\n"
                              "<value name=\"working-area-max-y\">300</value>\n";

QCmdRec *record(int code, int numNC, int line, QPointF from, QPointF to)
{
    auto *r = new QCmdRec(code);
    r->numNC = numNC;
    r->srcLine = line;
    r->start = ZelXPoint(from.x(), from.y(), 0);
    r->end = ZelXPoint(to.x(), to.y(), 0);
    return r;
}

bool sameColor(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// The 2D view's scene and interaction on the real core object loaded from the machine tests'
// fixture profile with soft limits: the scale model, the measuring ruler's step, ticks and
// labels, the mouse jog with its countdown and its refusals, teach points, the soft-limit
// alarms and bands, the highlight scene, the trace with its cut-length log, the phantom.
class TstNCViewScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scaleKeptWithoutRoom_data();
    void scaleKeptWithoutRoom();
    void fitScale_data();
    void fitScale();
    void programRectMoves();
    void rulerStep_data();
    void rulerStep();
    void rulerLabels_data();
    void rulerLabels();
    void measuringStates();
    void pickPoint();
    void mouseJogCountdown();
    void mouseJogRefused_data();
    void mouseJogRefused();
    void mouseJogNeedsSetting();
    void teachPoint_data();
    void teachPoint();
    void limitAlarms();
    void limitBand_data();
    void limitBand();
    void highlightScene_data();
    void highlightScene();
    void highlightContours();
    void highlightPainting();
    void textLayer();
    void tracePath();
    void phantom();

private:
    // The view at 1200 x 400 pixels, one pixel per unit, origin 0: pixel (px, py) is the
    // program point (px, 400 - py).
    NCView *plainView();
    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void release(Qt::MouseButton button, QPoint at);
    void tick() { QMetaObject::invokeMethod(&m_view->mouseJogTimer, "timeout"); }
    // Paints the ruler of a measurement from (0, 0) to `delta` on a 600 x 400 view at
    // `scale`, starting at pixel (100, 200).
    static void paintMeasure(NCView &view, double scale, QPointF delta);

    std::unique_ptr<ProfileRig> m_rig;
    ZelHelperFactories m_factories;
    std::unique_ptr<SceneCore> m_core;
    std::unique_ptr<NCView> m_view;
};

void TstNCViewScene::init()
{
    m_rig.reset(new ProfileRig);
    QByteArray vars = ProfileRig::variables("main");
    vars.insert(vars.lastIndexOf("</"), LimitItems);
    QVERIFY(writeTestFile(m_rig->path("cnc-variables.xml"), vars));
    ZelHelperFactories factories = zelHelperFactories();
    factories.report = [](ZelCNC *) { return new LengthReport; };
    m_factories = setZelHelperFactories(factories);
    m_core.reset(new SceneCore);
    m_core->loadXMLs();
    QCOMPARE(m_core->softLimitMax(0), 500.0);
    QCOMPARE(m_core->softLimitMax(1), 300.0);
    QVERIFY(m_core->soft_limit_control != 0);
    QCOMPARE(m_core->softLimitFlags(), 0x30003);
    RecordLength.clear();
}

void TstNCViewScene::cleanup()
{
    m_view.reset();
    m_core.reset();
    setZelHelperFactories(m_factories);
    m_rig.reset();
    RecordLength.clear();
}

NCView *TstNCViewScene::plainView()
{
    m_view.reset(new NCView(nullptr, QStringLiteral("nc-view")));
    m_view->resize(1200, 400);
    m_view->scale = 1;
    m_view->origin = QPointF(0, 0);
    return m_view.get();
}

void TstNCViewScene::press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
{
    QTest::mousePress(m_view.get(), button, modifiers, at);
}

void TstNCViewScene::release(Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(m_view.get(), button, Qt::NoModifier, at);
}

void TstNCViewScene::paintMeasure(NCView &view, double scale, QPointF delta)
{
    view.resize(600, 400);
    view.scale = scale;
    view.origin = QPointF(100 / scale, 200 / scale);
    view.measureStart = QPointF(0, 0);
    view.measureEnd = delta;
    view.measureState = 2;
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    view.paintRuler(painter);
}

void TstNCViewScene::scaleKeptWithoutRoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("dimensions");
    QTest::newRow("zero size") << QSize(0, 0) << 0;
    // The dimension margin (20 + 12 pixels) leaves no room in a 32-pixel widget.
    QTest::newRow("margin takes it all") << QSize(32, 300) << 1;
}

void TstNCViewScene::scaleKeptWithoutRoom()
{
    QFETCH(QSize, size);
    QFETCH(int, dimensions);
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(size);
    view.showDimensions = dimensions;
    view.scale = 2.5;
    view.fitScale = 2.5;
    view.origin = QPointF(3, 4);
    QSignalSpy scaled(&view, &NCView::scaleChanged);
    view.setPrgRect(0, 0, 100, 50);
    QCOMPARE(view.programRect, QRectF(0, 0, 100, 50));
    QCOMPARE(view.scale, 2.5);
    QCOMPARE(view.fitScale, 2.5);
    QCOMPARE(view.origin, QPointF(3, 4));
    QCOMPARE(scaled.count(), 0);
}

void TstNCViewScene::fitScale_data()
{
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<double>("expected");
    // 1000 x 500 pixels less 32 for the dimensions: min(468 / 50, 968 / 100).
    QTest::newRow("dimensions") << 1 << false << 9.36;
    QTest::newRow("no dimensions") << 0 << false << 10.0;
    // Previews draw no dimensions and keep the whole widget.
    QTest::newRow("preview") << 1 << true << 10.0;
}

void TstNCViewScene::fitScale()
{
    QFETCH(int, dimensions);
    QFETCH(bool, preview);
    QFETCH(double, expected);
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(1000, 500);
    view.showDimensions = dimensions;
    view.previewMode = preview;
    view.zoom = 0.5;
    view.centre = QPointF(40, 20);
    QSignalSpy scaled(&view, &NCView::scaleChanged);
    QSignalSpy viewport(&view, &NCView::viewportChanged);
    view.setPrgRect(0, 0, 100, 50);
    QCOMPARE(view.fitScale, expected);
    QCOMPARE(view.scale, 0.5 * expected);
    // The origin from the full widget: W / (2 scale) - centre.x, H / (2 scale) - centre.y.
    const double s = 0.5 * expected;
    QCOMPARE(view.origin, QPointF(1000 / (2 * s) - 40, 500 / (2 * s) - 20));
    QCOMPARE(scaled.count(), 1);
    QCOMPARE(scaled.first().first().toDouble(), s);
    QCOMPARE(viewport.count(), 1);
    QCOMPARE(viewport.first().at(1).toDouble(), -view.origin.y());
}

void TstNCViewScene::programRectMoves()
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.programRect = QRectF(10, 20, 30, 40);
    QCOMPARE(view.translatePrgRect(5, -5), QPointF(10, 20));
    QCOMPARE(view.programRect, QRectF(15, 15, 30, 40));
    QCOMPARE(view.RectNC(), QRectF(15, 15, 30, 40));
    view.showWorkArea = 1;
    QCOMPARE(view.RectNC(), QRectF(0, 0, 1000, 1000));
}

void TstNCViewScene::rulerStep_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("spacing");
    // 300 pixels hold 10 pieces of 30: the first step f with K >= 10 f or K / f >= 8.
    QTest::newRow("100 units: step 10") << 0 << 100.0 << 11 << 30;
    // 7 >= 10 x 0.5: step 0.5, 15 ticks 21.43 pixels apart.
    QTest::newRow("7 units: step 0.5") << 0 << 7.0 << 15 << 21;
    // 1 unit in mm: 1 >= 10 x 0.1; in inches 0.25 fails both, 1 / 0.125 = 8 holds.
    QTest::newRow("1 mm: step 0.1") << 0 << 1.0 << 11 << 30;
    QTest::newRow("1 inch: step 0.125") << 1 << 1.0 << 9 << 37;
    // The walk stops at its first step, 5000: 20,001 ticks.
    QTest::newRow("1e8 units: step 5000") << 0 << 1e8 << 20001 << 0;
    QTest::newRow("beyond 1e8 draws nothing") << 0 << 2e8 << 0 << 0;
}

void TstNCViewScene::rulerStep()
{
    QFETCH(int, inch);
    QFETCH(double, units);
    QFETCH(int, ticks);
    QFETCH(int, spacing);
    m_core->inch = inch;
    NCView view(nullptr, QStringLiteral("nc-view"));
    // 300 pixels long from pixel (100, 200) to the right.
    paintMeasure(view, 300 / units, QPointF(units, 0));
    QCOMPARE(view.rulerTicks.size(), ticks);
    if (ticks == 0) {
        QVERIFY(view.rulerLabels.isEmpty());
        return;
    }
    // Ticks stand 15 pixels upward (a - 90 degrees on a ruler pointing right).
    QCOMPARE(view.rulerTicks.first(), QLine(100, 200, 100, 185));
    if (spacing > 0)
        QCOMPARE(view.rulerTicks.at(1).x1() - view.rulerTicks.at(0).x1(), spacing);
}

void TstNCViewScene::rulerLabels_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("0.05 inch in mil")
        << 1 << QPointF(0.05, 0)
        << QStringList{"X: 50.0000 mil", "Y: 0.0000 mil", "Length: 50.0000 mil"};
    // Thousandths of a millimetre are micrometres, not mil.
    QTest::newRow("0.05 mm in micrometres")
        << 0 << QPointF(0.05, 0)
        << QStringList{"X: 50.0000 \u00b5m", "Y: 0.0000 \u00b5m", "Length: 50.0000 \u00b5m"};
    QTest::newRow("12.5 plain") << 0 << QPointF(12.5, 0)
                                << QStringList{"X: 12.5000", "Y: 0.0000", "Length: 12.5000"};
    // 3, 4, 5: the angle atan(4 / 3) = 53.13 degrees, up and to the right.
    QTest::newRow("3 by 4") << 1 << QPointF(3, 4)
                            << QStringList{"X: 3.0000", "Y: 4.0000", "Length: 5.0000",
                                           "Angle: 53.1"};
}

void TstNCViewScene::rulerLabels()
{
    QFETCH(int, inch);
    QFETCH(QPointF, delta);
    QFETCH(QStringList, labels);
    m_core->inch = inch;
    NCView view(nullptr, QStringLiteral("nc-view"));
    paintMeasure(view, delta.x() > 1 ? 20 : 2000, delta);
    QCOMPARE(view.rulerLabels.mid(0, labels.size()), labels);
    QCOMPARE(view.rulerLabels.size(), 4);
    QVERIFY(view.rulerLabels.last().startsWith("Angle: "));
}

void TstNCViewScene::measuringStates()
{
    NCView *view = plainView();
    view->measureMode = 1;
    press(Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    QCOMPARE(view->measureState, 1);
    QCOMPARE(view->measureStart, QPointF(100, 100));
    QCOMPARE(view->measureEnd, QPointF(100, 100));
    release(Qt::LeftButton, QPoint(100, 300));
    QCOMPARE(view->measureState, 2);
    // A right press ends the measurement and the measuring mode.
    press(Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(view->measureState, 0);
    QCOMPARE(view->measureMode, 0);
    QCOMPARE(view->lastMouseX, 10);
    QCOMPARE(view->lastMouseY, 10);
}

void TstNCViewScene::pickPoint()
{
    ScopedJob job(QStringList{"G90 G1 X100 Y0", "G1 X100 Y100"});
    NCView *view = plainView();
    m_core->setVariable(7085, 1);
    m_core->setVariable(5461, -1);
    m_core->setVariable(5462, -1);
    // Control held: the job pointer moves onto the program at the picked point, and no jog
    // starts even with Shift.
    press(Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(103, 350));
    QVERIFY(view->pickMode);
    QCOMPARE(view->mouseJogLevel, 0);
    QCOMPARE(m_core->getFVariable(5461), 100.0);
    QCOMPARE(m_core->getFVariable(5462), 50.0);
    release(Qt::LeftButton, QPoint(103, 350));
    QVERIFY(!view->pickMode);
    // Far from the program nothing is picked.
    press(Qt::LeftButton, Qt::ControlModifier, QPoint(900, 50));
    QCOMPARE(m_core->getFVariable(5461), 100.0);
    QCOMPARE(m_core->getFVariable(5462), 50.0);
}

void TstNCViewScene::mouseJogCountdown()
{
    NCView *view = plainView();
    m_core->setVariable(7085, 1);
    m_core->setVariable(7991, -1);
    m_core->setVariable(7992, -1);
    // Released after four ticks: cancelled.
    press(Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 300));
    QCOMPARE(view->mouseJogLevel, 5);
    QVERIFY(view->mouseJogTimer.isActive());
    QCOMPARE(view->mouseJogTimer.interval(), 100);
    QCOMPARE(view->mouseJogTarget, QPointF(200, 100));
    QCOMPARE(view->mouseJogPixel, QPointF(200, 300));
    for (int i = 0; i < 4; ++i)
        tick();
    QCOMPARE(view->mouseJogLevel, 1);
    release(Qt::LeftButton, QPoint(200, 300));
    QCOMPARE(view->mouseJogLevel, 0);
    QVERIFY(!view->mouseJogTimer.isActive());
    QVERIFY(m_core->plc.isEmpty());
    QCOMPARE(m_core->getFVariable(7991), -1.0);

    // Held through five ticks: the target times 100 and the jog procedure at once.
    press(Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 300));
    for (int i = 0; i < 4; ++i) {
        tick();
        QVERIFY(m_core->plc.isEmpty());
    }
    tick();
    QCOMPARE(view->mouseJogLevel, 0);
    QVERIFY(!view->mouseJogTimer.isActive());
    QCOMPARE(m_core->getFVariable(7991), 20000.0);
    QCOMPARE(m_core->getFVariable(7992), 10000.0);
    QCOMPARE(m_core->plc, QStringList{"M320 0 at once"});
    release(Qt::LeftButton, QPoint(200, 300));
    QCOMPARE(m_core->plc.size(), 1);
}

void TstNCViewScene::mouseJogRefused_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("runState");
    QTest::addColumn<double>("suspended");
    QTest::addColumn<QString>("message");
    QTest::newRow("job running") << QPoint(200, 300) << 2 << 0.0
                                 << "Jog motion blocked while g-code running.";
    QTest::newRow("beyond X max") << QPoint(600, 300) << 0 << 0.0
                                  << "Motion blocked by Working Area Control.";
    QTest::newRow("below Y min") << QPoint(200, 419) << 0 << 0.0
                                 << "Motion blocked by Working Area Control.";
    // Limit control suspended (G-variable 5525): the target is not checked.
    QTest::newRow("suspended limits") << QPoint(600, 300) << 0 << 1.0 << QString();
}

void TstNCViewScene::mouseJogRefused()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, runState);
    QFETCH(double, suspended);
    QFETCH(QString, message);
    NCView *view = plainView();
    m_core->setVariable(7085, 1);
    m_core->setVariable(5525, suspended);
    m_core->setVariable(7991, -1);
    m_core->setVariable(7992, -1);
    if (runState)
        m_core->setWorkStatus(runState);
    m_rig->messages.clear();
    press(Qt::LeftButton, Qt::ShiftModifier, pixel);
    for (int i = 0; i < 5; ++i)
        tick();
    QCOMPARE(view->mouseJogLevel, 0);
    if (message.isEmpty()) {
        QCOMPARE(m_core->plc, QStringList{"M320 0 at once"});
        QCOMPARE(m_core->getFVariable(7991), 100.0 * pixel.x());
        return;
    }
    QVERIFY(m_core->plc.isEmpty());
    QCOMPARE(m_core->getFVariable(7991), -1.0);
    QCOMPARE(m_core->getFVariable(7992), -1.0);
    QCOMPARE(m_rig->messages.texts(), QStringList{message});
    QCOMPARE(m_rig->messages.messages().first().level, 1);
}

void TstNCViewScene::mouseJogNeedsSetting()
{
    NCView *view = plainView();
    for (double setting : {0.0, 2.0}) {
        m_core->setVariable(7085, setting);
        press(Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 300));
        QCOMPARE(view->mouseJogLevel, 0);
        QVERIFY(!view->mouseJogTimer.isActive());
        release(Qt::LeftButton, QPoint(200, 300));
    }
    // Without Shift no jog either.
    m_core->setVariable(7085, 1);
    press(Qt::LeftButton, Qt::NoModifier, QPoint(200, 300));
    QCOMPARE(view->mouseJogLevel, 0);
}

void TstNCViewScene::teachPoint_data()
{
    QTest::addColumn<int>("subMode");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<bool>("added");
    QTest::newRow("same pixel") << 5 << QPoint(0, 0) << true;
    QTest::newRow("one pixel") << 5 << QPoint(0, -1) << true;
    QTest::newRow("two pixels") << 5 << QPoint(2, 0) << false;
    QTest::newRow("one each way") << 5 << QPoint(1, 1) << false;
    QTest::newRow("other sub-mode") << 3 << QPoint(0, 0) << false;
}

void TstNCViewScene::teachPoint()
{
    QFETCH(int, subMode);
    QFETCH(QPoint, moved);
    QFETCH(bool, added);
    NCView *view = plainView();
    view->scale = 2;
    view->origin = QPointF(-10, 0);
    m_core->setVariable(8714, 1);
    m_core->setVariable(8715, subMode);
    m_core->taughtPoints.clear();
    m_core->taughtPointsChanged = false;
    press(Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    release(Qt::LeftButton, QPoint(100, 300) + moved);
    QCOMPARE(m_core->taughtPoints.size(), added ? 1 : 0);
    QCOMPARE(m_core->taughtPointsChanged, added);
    if (added) {
        // The pressed pixel: (100 / 2 + 10, (400 - 300) / 2).
        const ZelXPoint p = m_core->taughtPoints.first();
        QCOMPARE(p, ZelXPoint(60, 50, 0));
        QCOMPARE(p.a + p.b + p.c + p.u + p.v + p.w, 0.0);
    }
}

void TstNCViewScene::limitAlarms()
{
    NCView *view = plainView();
    DevDrive *drive = m_core->devDrive();
    // At the limit: no alarm.
    drive->setMachinePosition(ZelXPoint(500, 300, 0));
    view->checkLimitsDisplay();
    QVERIFY(m_core->raised.isEmpty());
    QCOMPARE(view->limitFlags, 0);
    // Beyond X max: alarm 49 once, however often the position comes.
    drive->setMachinePosition(ZelXPoint(500.01, 100, 0));
    view->checkLimitsDisplay();
    view->checkLimitsDisplay();
    QCOMPARE(m_core->raised, QList<unsigned>{49});
    QVERIFY(m_core->sensorErrorRaised(49));
    QCOMPARE(view->limitFlags, 1);
    // Below X min and beyond Y max at once.
    drive->setMachinePosition(ZelXPoint(-1, 301, 0));
    view->checkLimitsDisplay();
    QVERIFY(!m_core->sensorErrorRaised(49));
    QVERIFY(m_core->sensorErrorRaised(48));
    QVERIFY(m_core->sensorErrorRaised(51));
    QCOMPARE(view->limitFlags, 2 | 4);
    // Limits suspended: every alarm cleared.
    m_core->setVariable(5525, 1);
    view->checkLimitsDisplay();
    for (unsigned code : {48u, 49u, 50u, 51u})
        QVERIFY(!m_core->sensorErrorRaised(code));
    QCOMPARE(view->limitFlags, 0);
}

void TstNCViewScene::limitBand_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("band");
    QTest::newRow("at the upper limit") << 500.0 << true;
    QTest::newRow("beyond it") << 600.0 << true;
    QTest::newRow("inside") << 499.5 << false;
}

void TstNCViewScene::limitBand()
{
    QFETCH(double, x);
    QFETCH(bool, band);
    NCView *view = plainView();
    view->resize(400, 200);
    m_core->devDrive()->setMachinePosition(ZelXPoint(x, 100, 0));
    const QImage shot = view->grab().toImage();
    const QColor bg = VisColorBg;
    const int W = shot.width();
    // Red (200, 0, 0) at the right edge fading to the background 40 pixels in; lightened over
    // the background.
    const QColor edge = shot.pixelColor(W - 1, 100);
    if (band)
        QVERIFY2(edge.red() >= 195 && sameColor(edge, QColor(edge.red(), bg.green(), bg.blue()), 2),
                 qPrintable(edge.name()));
    else
        QVERIFY2(sameColor(edge, bg, 0), qPrintable(edge.name()));
    QVERIFY(sameColor(shot.pixelColor(W - 40, 100), bg, 8));
    QVERIFY(sameColor(shot.pixelColor(W - 41, 100), bg, 0));
    // The other edges stay background.
    QVERIFY(sameColor(shot.pixelColor(0, 100), bg, 0));
    QVERIFY(sameColor(shot.pixelColor(W / 2, 0), bg, 0));
}

void TstNCViewScene::highlightScene_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("no record matches") << QList<int>{7, 9} << QList<int>{};
    // The first record of each line, in the order of the numbers; unknown numbers skipped.
    QTest::newRow("two lines") << QList<int>{12, 8, 10} << QList<int>{12, 10};
}

void TstNCViewScene::highlightScene()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, lines);
    NCView *view = plainView();
    QVector<QCmdRec *> &records = *view->ownJob->records();
    records << record(QCmdRec::CodeRapid, 1, 10, {0, 0}, {10, 0})
            << record(QCmdRec::CodeLine, 2, 10, {10, 0}, {10, 10})
            << record(QCmdRec::CodeLine, 3, 12, {10, 10}, {0, 10});
    view->listJob = view->ownJob;
    // A highlight shown before goes.
    view->highlightList->append(new Show2DCmd);
    NCViewLayer &layer = view->layers.last();
    layer.valid = true;
    layer.numbers = numbers;
    view->makeHighlightScene(&layer);
    QList<int> shown;
    for (const Show2DCmd *s : qAsConst(*view->highlightList))
        shown << s->line;
    QCOMPARE(shown, lines);
    QCOMPARE(layer.displayList, view->highlightList);
    QCOMPARE(layer.type, 8);
    QVERIFY(!layer.valid);
    if (!lines.isEmpty())
        QCOMPARE(view->highlightList->first()->code, qint16(QCmdRec::CodeLine));
}

void TstNCViewScene::highlightContours()
{
    NCView *view = plainView();
    KImport2D line;
    line.action = KImport2D::Line;
    line.end = X3Point(5, 5, 0);
    KImport2D arc;
    arc.action = KImport2D::ArcClockwise;
    arc.start = X3Point(5, 5, 0);
    arc.end = X3Point(15, 5, 0);
    arc.center = X3Point(10, 5, 0);
    QVector<KImport2D *> contours{&line, &arc};
    NCViewLayer &layer = view->layers.last();
    view->makeHighlightScene(&layer, &contours);
    QCOMPARE(view->highlightList->size(), 2);
    QCOMPARE(view->highlightList->at(1)->dir, qint16(-1));
    QCOMPARE(layer.displayList, view->highlightList);
    // Without a highlight list nothing is bound.
    NCViewLayer other(8);
    QList<Show2DCmd *> *list = view->highlightList;
    view->highlightList = nullptr;
    view->makeHighlightScene(&other, &contours);
    QVERIFY(other.displayList == nullptr);
    view->highlightList = list;
}

void TstNCViewScene::highlightPainting()
{
    NCView *view = plainView();
    view->fitScale = 1;
    view->zoom = 1;
    auto *line = new Show2DCmd;
    line->code = QCmdRec::CodeLine;
    line->x0 = 10;
    line->y0 = 50;
    line->x1 = 300;
    line->y1 = 50;
    auto *unknown = new Show2DCmd;
    unknown->code = 55;
    QList<Show2DCmd *> records{line, unknown};
    NCViewLayer &layer = view->layers.last();
    // No image: nothing to paint into.
    view->updateHighlightScene(&records, &layer);
    QVERIFY(layer.image.isNull());
    layer.image = QImage(1200, 400, QImage::Format_ARGB32_Premultiplied);
    layer.image.fill(Qt::transparent);
    LogCapture log;
    view->updateHighlightScene(&records, &layer);
    // Program y 50 is pixel row 400 - 50; the pen is 3 pixels wide.
    double width = 1;
    const QColor colour = *getColorH2D(0, width);
    QCOMPARE(layer.image.pixelColor(100, 350).rgb(), colour.rgb());
    QCOMPARE(layer.image.pixelColor(100, 50).alpha(), 0);
    QCOMPARE(layer.image.pixelColor(100, 354).alpha(), 0);
    QVERIFY(log.contains(QStringLiteral("(2)NCView::updateScene(): Unknown code( 55 )")));
    qDeleteAll(records);
}

void TstNCViewScene::textLayer()
{
    NCView *view = plainView();
    NCViewLayer layer(9);
    layer.image = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
    view->updateTextLayer(&layer);
    QVERIFY(layer.image.isNull());
    NCMessage first;
    first.text = QStringLiteral("Soft limit X+");
    first.font = view->messageFont;
    NCMessage second = first;
    second.text = QStringLiteral("Y");
    layer.messages << first << second;
    view->updateTextLayer(&layer);
    const QFontMetrics metrics(*view->messageFont);
    const QRect a = metrics.boundingRect(first.text);
    const QRect b = metrics.boundingRect(second.text);
    QCOMPARE(layer.image.size(),
             QSize(qMax(a.width(), b.width()) + 60, a.height() + b.height() + 60));
    // Transparent outside the rounded frame, the blue wash inside it.
    QCOMPARE(layer.image.pixelColor(0, 0).alpha(), 0);
    QVERIFY(layer.image.pixelColor(10, layer.image.height() / 2).blue() > 0);
}

void TstNCViewScene::tracePath()
{
    NCView *view = plainView();
    QVector<QCmdRec *> program{
        record(QCmdRec::CodeRapid, 1, 10, {0, 0}, {6, 8}),
        record(QCmdRec::CodeLine, 2, 11, {6, 8}, {9, 12}),
        record(QCmdRec::CodeTechnology, 3, 12, {9, 12}, {9, 12}),
        record(QCmdRec::CodeArc, 4, 13, {9, 12}, {9, 12}),
    };
    program.at(2)->techCode = 2003.2;
    view->traceProgram = &program;
    RecordLength << record_length_t{99, 90, 1.0};
    view->updateCutLineNumber(0, 10);
    QVERIFY(RecordLength.isEmpty());
    LengthReport *report = m_core->lengthReport();

    // Below the next record's NC number: only the start record is logged, not drawn.
    view->traceLine = 1;
    view->updateCutPath();
    QVERIFY(view->tracePaths.isEmpty());
    QCOMPARE(RecordLength.size(), 1);
    QCOMPARE(RecordLength.first().line, 10);
    QCOMPARE(RecordLength.first().code, 89);
    QCOMPARE(RecordLength.first().length, 10.0);
    QVERIFY(report->handOvers.isEmpty());

    // Equal to it: one record traced and logged, and the log handed to the report.
    view->traceLine = 2;
    view->updateCutPath();
    QCOMPARE(view->tracePaths.size(), 1);
    QCOMPARE(view->traceIndex, 1);
    QCOMPARE(view->traceIndexLine, 2);
    QCOMPARE(report->handOvers.size(), 1);
    const QVector<record_length_t> log = report->handOvers.first();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(1).line, 11);
    QCOMPARE(log.at(1).code, 90);
    QCOMPARE(log.at(1).length, 5.0);

    // A technology switch is logged by its technology code; the log starts again with the
    // record last traced.
    view->traceLine = 3;
    view->updateCutPath();
    QCOMPARE(report->handOvers.size(), 2);
    const QVector<record_length_t> next = report->handOvers.last();
    QCOMPARE(next.size(), 2);
    QCOMPARE(next.at(0).line, 2);
    QCOMPARE(next.at(0).code, 90);
    QCOMPARE(next.at(1).line, 12);
    QCOMPARE(next.at(1).code, 2003);
    QCOMPARE(next.at(1).length, 0.0);

    // Drawn again from the start, as after a scroll, resize or fit: the paths come back but no
    // record already logged is logged or handed over again; the next record is, after the
    // record logged last.
    const int pathsDrawn = view->tracePaths.size();
    view->resetTrace();
    QVERIFY(view->tracePaths.isEmpty());
    QVERIFY(view->traceProgram == nullptr);
    view->traceProgram = &program;
    view->traceLine = 3;
    view->updateCutPath();
    QCOMPARE(view->tracePaths.size(), pathsDrawn);
    QCOMPARE(view->traceIndex, 2);
    QCOMPARE(report->handOvers.size(), 2);
    QVERIFY(RecordLength.isEmpty());
    view->traceLine = 4;
    view->updateCutPath();
    QCOMPARE(report->handOvers.size(), 3);
    const QVector<record_length_t> after = report->handOvers.last();
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0).code, 2003);
    QCOMPARE(after.at(1).line, 13);

    // A new run logs from its start again.
    view->resetTrace();
    view->updateCutLineNumber(0, 10);
    view->traceProgram = &program;
    view->traceLine = 2;
    view->updateCutPath();
    QCOMPARE(report->handOvers.size(), 4);
    QCOMPARE(report->handOvers.last().size(), 2);

    view->resetTrace();
    qDeleteAll(program);
}

void TstNCViewScene::phantom()
{
    NCView *view = plainView();
    m_core->setVariable(5220, 1);
    m_core->setVariable(5221, 7);
    m_core->setVariable(5222, 3);
    QVector<QCmdRec *> program{record(QCmdRec::CodeRapid, 1, 1, {0, 0}, {-20, 5}),
                               record(QCmdRec::CodeLine, 2, 2, {-20, 5}, {80, 45})};
    view->loadPhantome(&program);
    QVERIFY(view->phantomShown);
    QCOMPARE(view->phantomProgram, &program);
    QCOMPARE(view->phantomPaths.size(), 1);
    QCOMPARE(view->viewWorkOffset, QPointF(7, 3));
    // Extents from 0 with the line's end; a rapid adds nothing.
    QCOMPARE(view->programRect, QRectF(0, 0, 80, 45));
    view->clearPhantome();
    QVERIFY(!view->phantomShown);
    QVERIFY(view->phantomProgram == nullptr);
    QVERIFY(view->phantomPaths.isEmpty());
    qDeleteAll(program);
}

ZEL_TEST(TstNCViewScene)
#include "tst_ncview_scene.moc"
