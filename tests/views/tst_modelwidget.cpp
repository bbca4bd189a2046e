/*
 * Drives the 3D preview's view state through its GL hooks, event handlers and setters, then checks
 * the numbers left in its fields; nothing has to be rendered. Each test function builds its own
 * widget, so zoom, pan and rotation never carry over from one to the next. Tests that work in
 * pixels call size800x400 first, because the edge zones and the pan fractions depend on that size.
 * The mouse helpers then feed press, move and release in the order a user would cause them.
 * Repaints are checked by counting requests, not by looking at a picture.
 */
#include "modelwidgetrig.h"

#include <core/zelxpoint.h>
#include <machine/zelcnc.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

// Calls the handler directly, so the widget need not be shown and no event loop runs; the effect
// is complete when the helper returns.
static void pressMouse(OpenModelWidget &w, const QPoint &at,
                       Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // For a press Qt's convention is that the pressed button also appears in the set of held
    // buttons, hence the button twice.
    QMouseEvent event(QEvent::MouseButtonPress, at, button, button, modifiers);
    w.mousePressEvent(&event);
}

static void moveMouse(OpenModelWidget &w, const QPoint &at,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move has no button that caused it; the held ones are given in the buttons argument alone.
    QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
    w.mouseMoveEvent(&event);
}

static void releaseMouse(OpenModelWidget &w, const QPoint &at)
{
    // The released button is the cause and is no longer among the held ones, hence NoButton for
    // the state.
    QMouseEvent event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    w.mouseReleaseEvent(&event);
}

// A widget of 800 x 400 pixels as the GL hooks see it.
static void size800x400(OpenModelWidget &w)
{
    // A hidden widget takes the new geometry at once, but Qt holds back its resize event until it
    // is shown, so resizeGL has to be called by hand.
    w.resize(800, 400);
    w.resizeGL(800, 400);
}

// The preview's camera without a GL context: sizes and scale, zoom, edge pan, drag rotation,
// the preset views, the extent and its dimension texts.
class TstModelWidget : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test function. Resources linked in from a static
    // library need this explicit call to be registered.
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }

    void sizes()
    {
        OpenModelWidget w;
        size800x400(w);
        // Height over width, 400 / 800; the shorter side, 400, is the unit for pans.
        QCOMPARE(w.aspect, 0.5);
        QCOMPARE(w.minSide, 400);
        QCOMPARE(w.axesOrigin[0], -1.7);
        QCOMPARE(w.axesOrigin[1], -0.8);
        // The unit box seen from above: 1.6 x min(2 / 1, 1 / 1).
        QCOMPARE(w.baseScale, 1.6);
        QCOMPARE(w.maxProjectedExtent, 1.0);
    }

    void scaleMakesRoomForTheDimensions()
    {
        OpenModelWidget w;
        // This call brings the dimensions into play: sizes() leaves it out and gets the plain 1.6
        // for the same box.
        w.SetExtentAndDimention();
        QCOMPARE(w.dimTextX.text(), QString("1.000"));
        size800x400(w);
        // dimOffset = 15 / 1.6 / 100 = 0.09375: the box grows by twice that in X and Y.
        QCOMPARE(w.dimOffset, 0.09375);
        QCOMPARE(w.dimTextScale, 80 * 0.09375 / 3500);
        // The unit box becomes 1 + 2 x 0.09375 = 1.1875 wide, so the scale drops from 1.6 to about
        // 1.347.
        QVERIFY(std::fabs(w.baseScale - 1.6 / 1.1875) < 1e-12);

        w.SetShowDimension(false);
        w.resizeGL(800, 400);
        QCOMPARE(w.baseScale, 1.6);
    }

    // A scale of zero or infinity would make the picture vanish, so an unusable result falls back
    // to 1. For 1e12 the quotient would be 1.6e-12, for 0 a division by zero; size 10 gives 1.6 x
    // min(2 / 10, 1 / 10) = 0.16.
    void baseScaleIsNeverZero_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("huge extent") << 1e12 << 1.0;
        QTest::newRow("point extent") << 0.0 << 1.0;
        QTest::newRow("ten") << 10.0 << 0.16;
    }
    void baseScaleIsNeverZero()
    {
        QFETCH(double, size);
        QFETCH(double, scale);
        OpenModelWidget w;
        // Without dimensions the box is not enlarged, which keeps the expected scale a plain
        // quotient of the size.
        w.SetShowDimension(false);
        for (double &s : w.extentSize)
            s = size;
        w.resizeGL(800, 400);
        QVERIFY2(std::fabs(w.baseScale - scale) < 1e-12, qPrintable(QString::number(w.baseScale)));
    }

    // Steps are added, not multiplied: 0.35 - 0.1 = 0.25 is cut to 0.3, whereas 0.35 x 0.9 = 0.315
    // would still be inside. A step that hits a limit is expected to request no repaint.
    void zoomSteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("repaint");
        QTest::newRow("in") << 1.0 << "zoomIn" << 1.1 << true;
        QTest::newRow("in at 19.95 stops at 20") << 19.95 << "zoomIn" << 20.0 << false;
        QTest::newRow("out") << 1.0 << "zoomOut" << 0.9 << true;
        QTest::newRow("out at 0.35 stops at 0.3") << 0.35 << "zoomOut" << 0.3 << false;
        QTest::newRow("wheel up") << 1.0 << "wheel+" << 1.1 << true;
        QTest::newRow("wheel up at the limit") << 19.95 << "wheel+" << 20.0 << false;
        QTest::newRow("wheel down at the limit") << 0.35 << "wheel-" << 0.3 << false;
        // The capitalised pair runs opposite to zoomIn and zoomOut: ZoomOut raises the zoom value
        // and ZoomIn lowers it.
        QTest::newRow("ZoomOut grows") << 19.95 << "ZoomOut" << 20.0 << false;
        QTest::newRow("ZoomIn shrinks") << 0.35 << "ZoomIn" << 0.3 << false;
        QTest::newRow("ZoomIn inside") << 1.0 << "ZoomIn" << 0.9 << true;
    }
    void zoomSteps()
    {
        QFETCH(double, start);
        QFETCH(QString, step);
        QFETCH(double, zoom);
        QFETCH(bool, repaint);
        OpenModelWidget w;
        w.zoom = start;
        const int before = w.repaintRequests();
        bool inside = true;
        if (step == "zoomIn") {
            w.zoomIn();
        } else if (step == "zoomOut") {
            w.zoomOut();
        } else if (step == "ZoomOut") {
            inside = w.ZoomOut();
        } else if (step == "ZoomIn") {
            inside = w.ZoomIn();
        } else {
            // An angle delta of 120 is one notch of an ordinary mouse wheel; the last character of
            // the step name picks its direction.
            QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(),
                              QPoint(0, step.endsWith('+') ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            w.wheelEvent(&event);
        }
        QVERIFY(std::fabs(w.zoom - zoom) < 1e-12);
        if (zoom == 20.0 || zoom == 0.3)
            QCOMPARE(w.zoom, zoom);
        // ZoomIn and ZoomOut return whether the step stayed inside the limits and request no
        // repaint themselves; the other steps return nothing and request it.
        if (step.startsWith("Zoom")) {
            QCOMPARE(inside, repaint);
            QCOMPARE(w.repaintRequests(), before);
        } else {
            QCOMPARE(w.repaintRequests() - before, repaint ? 1 : 0);
        }
    }

    // The edge zones are the outer fifths: x below 160 or above 640, y below 80 or above 320. The
    // boundary is exclusive, so y = 80 does not pan while x = 159 and x = 641 do.
    void edgePan_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("stepX");
        QTest::addColumn<int>("stepY");
        QTest::newRow("top left") << QPoint(10, 10) << 4 << 4;
        QTest::newRow("bottom right") << QPoint(790, 390) << -4 << -4;
        QTest::newRow("left middle") << QPoint(159, 200) << 4 << 0;
        QTest::newRow("top at the fifth") << QPoint(400, 80) << 0 << 0;
        QTest::newRow("right past four fifths") << QPoint(641, 200) << -4 << 0;
    }
    void edgePan()
    {
        QFETCH(QPoint, at);
        QFETCH(int, stepX);
        QFETCH(int, stepY);
        OpenModelWidget w;
        size800x400(w);
        // Running the timer beforehand lets the middle row prove that a press away from the edges
        // stops it.
        w.panTimer.start(50);
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        w.mousePressEvent(&event);
        QCOMPARE(w.panStep[0], stepX);
        QCOMPARE(w.panStep[1], stepY);
        const bool edge = stepX || stepY;
        QCOMPARE(w.panTimer.isActive(), edge);
        QCOMPARE(w.panTimer.interval(), 50);
        // A new mouse event starts out accepted, so false means the handler ignored it and Qt
        // would offer the press to the parent widget.
        QCOMPARE(event.isAccepted(), false);

        // Each tick moves the picture by 4 pixels of the 400-pixel side, until release.
        w.panEvent();
        w.panEvent();
        QCOMPARE(w.pan[0], 2 * stepX / 400.0);
        // Pixel rows count downwards while the view's Y grows upwards, hence the minus: two ticks
        // at the top left give +0.02 in X and -0.02 in Y.
        QCOMPARE(w.pan[1], -2 * stepY / 400.0);
        releaseMouse(w, at);
        QVERIFY(!w.panTimer.isActive());
        // A tick arriving after the release must add nothing.
        w.panEvent();
        QCOMPARE(w.pan[0], 2 * stepX / 400.0);
        QCOMPARE(w.pan[1], -2 * stepY / 400.0);
    }

    void panStaysInTheView()
    {
        OpenModelWidget w;
        size800x400(w);
        // 1000 / 400 = 2.5 is cut to 1, and Y gets the opposite sign of its argument. The second
        // shift, of 10 units, crosses the whole range and is cut at -1.
        w.SetShift(1000, -1000);
        QCOMPARE(w.pan[0], 1.0);
        QCOMPARE(w.pan[1], 1.0);
        w.SetShift(-4000, 4000);
        QCOMPARE(w.pan[0], -1.0);
        QCOMPARE(w.pan[1], -1.0);
    }

    void dragWithinTheSensitivityIsGathered()
    {
        OpenModelWidget w;
        size800x400(w);
        pressMouse(w, QPoint(400, 200));
        // Without a core object the sensitivity is 4 pixels: |dx| + |dy| up to 4 is no move.
        moveMouse(w, QPoint(402, 201));
        moveMouse(w, QPoint(403, 201));
        moveMouse(w, QPoint(404, 200));
        QCOMPARE(w.rotation[0], 0.0);
        QCOMPARE(w.rotation[1], 0.0);
        // The reference point stays at the press until a move counts. If it followed each small
        // move, a slow drag would never exceed the limit.
        QCOMPARE(w.lastMouse[0], 400);
        QCOMPARE(w.lastMouse[1], 200);
        // Five pixels from the reference point: 5 / 2 = 2 degrees about Y.
        moveMouse(w, QPoint(405, 200));
        QCOMPARE(w.rotation[1], 2.0);
        QCOMPARE(w.rotation[0], 0.0);
        QCOMPARE(w.lastMouse[0], 405);

        // Upwards by 7: -7 / 2 = -3 degrees about X.
        moveMouse(w, QPoint(405, 193));
        QCOMPARE(w.rotation[0], -3.0);
        QCOMPARE(w.pan[0], 0.0);
    }

    // The limit itself still counts as no move, and two pixels more turn by half the whole
    // distance: 4 gives 6 / 2 = 3 degrees, 10 gives 6, 0 gives 1. The value -1 leaves the core
    // object's own setting untouched.
    void sensitivityOfTheCoreObject_data()
    {
        QTest::addColumn<int>("sensitivity");
        QTest::newRow("default") << -1;
        QTest::newRow("profile's 10") << 10;
        QTest::newRow("profile's 0") << 0;
    }
    void sensitivityOfTheCoreObject()
    {
        QFETCH(int, sensitivity);
        ZelCNC cnc;
        ScopedCoreObject scope(&cnc);
        if (sensitivity >= 0)
            cnc.touch_sensitivity = sensitivity;
        const int limit = sensitivity >= 0 ? sensitivity : 4;
        OpenModelWidget w;
        size800x400(w);
        pressMouse(w, QPoint(400, 200));
        moveMouse(w, QPoint(400 + limit, 200));
        QCOMPARE(w.lastMouse[0], 400);
        QCOMPARE(w.rotation[1], 0.0);
        moveMouse(w, QPoint(402 + limit, 200));
        QCOMPARE(w.lastMouse[0], 402 + limit);
        QCOMPARE(w.rotation[1], double((2 + limit) / 2));
    }

    void dragTurnsOrPans_data()
    {
        QTest::addColumn<bool>("lathe");
        QTest::addColumn<int>("button");
        QTest::addColumn<double>("rotationY");
        QTest::addColumn<double>("panX");
        QTest::newRow("left turns") << false << int(Qt::LeftButton) << 5.0 << 0.0;
        QTest::newRow("left turns the other way on a lathe")
            << true << int(Qt::LeftButton) << -5.0 << 0.0;
        QTest::newRow("right pans") << false << int(Qt::RightButton) << 0.0 << 10 / 400.0;
    }
    void dragTurnsOrPans()
    {
        QFETCH(bool, lathe);
        QFETCH(int, button);
        QFETCH(double, rotationY);
        QFETCH(double, panX);
        OpenModelWidget w;
        size800x400(w);
        w.setModeLathe(lathe);
        pressMouse(w, QPoint(400, 200), Qt::MouseButton(button));
        // Set after the press, which clears it at this central point, so that the move has a
        // pending edge pan to cancel.
        w.panStep[0] = 4;
        moveMouse(w, QPoint(410, 200), Qt::MouseButtons(button));
        QCOMPARE(w.rotation[1], rotationY);
        QCOMPARE(w.pan[0], panX);
        QCOMPARE(w.panStep[0], 0);
    }

    void rotationStaysWithinATurn()
    {
        OpenModelWidget w;
        w.rotation[1] = 359;
        // The first argument turns rotation[1] and the second rotation[0], each by half with the
        // fraction dropped: 359 + 5 = 364 becomes 4, and -359 - 4 = -363 becomes -3.
        w.SetRotationXZ(10, 0);
        QCOMPARE(w.rotation[1], 4.0);
        w.rotation[0] = -359;
        w.SetRotationXZ(0, -9);
        QCOMPARE(w.rotation[0], -3.0);
        double angle = 1085;
        ModelWidget::normalizeAngle(&angle);
        QCOMPARE(angle, 5.0);
        // Exactly one full turn is left as it is; only angles beyond it are reduced.
        angle = 360;
        ModelWidget::normalizeAngle(&angle);
        QCOMPARE(angle, 360.0);
    }

    void presetViews_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("lathe");
        QTest::addColumn<QVector<double>>("angles");
        QTest::newRow("XY") << "XY" << false << QVector<double>{0, 0, 0};
        QTest::newRow("XY on a lathe") << "XY" << true << QVector<double>{0, 90, -90};
        QTest::newRow("XZ") << "XZ" << false << QVector<double>{0, 90, 0};
        QTest::newRow("YZ") << "YZ" << false << QVector<double>{-90, 0, 0};
        QTest::newRow("ISO") << "ISO" << false << QVector<double>{-45, 0, -45};
        QTest::newRow("ISO lathe") << "ISOLathe" << true << QVector<double>{225, -225, 0};
        QTest::newRow("custom") << "custom" << false << QVector<double>{10, 20, 30};
        QTest::newRow("default keeps the angles") << "default" << false << QVector<double>{7, 8, 9};
    }
    void presetViews()
    {
        QFETCH(QString, view);
        QFETCH(bool, lathe);
        QFETCH(QVector<double>, angles);
        OpenModelWidget w;
        w.setModeLathe(lathe);
        // Zoom, pan and angles start away from their defaults, so a view that failed to reset one
        // of them would show.
        w.zoom = 3;
        w.pan[0] = 0.5;
        w.pan[1] = -0.5;
        w.rotation[0] = 7;
        w.rotation[1] = 8;
        w.rotation[2] = 9;
        if (view == "XY")
            w.SetViewXY();
        else if (view == "XZ")
            w.SetViewXZ();
        else if (view == "YZ")
            w.SetViewYZ();
        else if (view == "ISO")
            w.SetViewISO();
        else if (view == "ISOLathe")
            w.SetViewISOLathe();
        else if (view == "custom")
            static_cast<ModelWidgetBase &>(w).SetViewISO(10, 20, 30); // as the screens call it
        else
            static_cast<ModelWidgetBase &>(w).SetViewDefault();
        QCOMPARE(QVector<double>(w.rotation, w.rotation + 3), angles);
        QCOMPARE(w.zoom, 1.0);
        QCOMPARE(w.pan[0], 0.0);
        QCOMPARE(w.pan[1], 0.0);
        // Only the custom and default views store their angles in savedView; the named presets
        // leave it at its initial zeros.
        if (view == "custom" || view == "default")
            QCOMPARE(QVector<double>(w.savedView, w.savedView + 3), angles);
        else
            QCOMPARE(QVector<double>(w.savedView, w.savedView + 3), QVector<double>(3, 0.0));
    }

    void extentAndDimensions()
    {
        OpenModelWidget w;
        w.SetInitialExtent();
        // Nothing rendered: the extent is inverted and becomes the unit box.
        w.SetExtentAndDimention();
        // Parentheses matter here: QVector<double>(3, 1.0) is three ones, while braces would make
        // the two values 3 and 1.
        QCOMPARE(QVector<double>(w.extentSize, w.extentSize + 3), QVector<double>(3, 1.0));
        QCOMPARE(w.dimTextZ.text(), QString("1.000"));

        w.SetInitialExtent();
        // The spans are 20 in X, 0.0004 in Y and 10.25 in Z, which puts Y under the threshold for
        // a new text.
        ZelXPoint a(-5, 2, 0), b(15, 2.0004, 10.25);
        w.SetExtentFromPoint(a);
        w.SetExtentFromPoint(b);
        w.SetExtentAndDimention();
        QCOMPARE(w.dimTextX.text(), QString("20.000"));
        // A size below 0.001 keeps the text it had.
        QCOMPARE(w.dimTextY.text(), QString("1.000"));
        QCOMPARE(w.dimTextZ.text(), QString("10.250"));

        // On a lathe the part is framed as a body turned about Z: X and Y from -max X.
        w.setModeLathe(true);
        w.SetExtentAndDimention();
        // The largest X, 15, is the radius, so the minimum moves from -5 to -15 and the Y size
        // becomes 30.
        QCOMPARE(w.extentMin[0], -15.0);
        QCOMPARE(w.extentMin[1], -15.0);
        QCOMPARE(w.extentMax[1], 15.0);
        QCOMPARE(w.dimTextY.text(), QString("30.000"));
    }

    void toggles()
    {
        // The setters return whether the value changed, so repeating a value gives false; the
        // first call shows that the extent starts switched off.
        OpenModelWidget w;
        QVERIFY(!w.SetShowExtent(false));
        QVERIFY(w.SetShowExtent(true));
        QVERIFY(!w.SetShowExtent(true));
        QVERIFY(w.SetShModel(3));
        QVERIFY(!w.SetShModel(3));
        QCOMPARE(w.workAreaMode, 0);
        w.toggleShowExtent_Table();
        QCOMPARE(w.workAreaMode, 1);
        QVERIFY(!w.SetShowExtent_Table(true));
        QVERIFY(w.SetShowExtent_Table(false));
        QCOMPARE(w.workAreaMode, 0);
        w.setPreview();
        QVERIFY(w.previewMode);
    }

    void cursorModels()
    {
        OpenModelWidget w;
        const int before = w.repaintRequests();
        w.setCursorType(7);
        QCOMPARE(int(w.currentPointerMesh.vertexCount), 3 * 1554);
        QCOMPARE(w.repaintRequests(), before + 1);
        // Choosing the type already in use requests no second repaint.
        w.setCursorType(7);
        QCOMPARE(w.repaintRequests(), before + 1);
        w.setPrCursorType(2);
        QCOMPARE(int(w.programPointerMesh.vertexCount), 3 * 16);
    }

    void printsTheViewForTheProfile()
    {
        MessageCollector messages;
        OpenModelWidget w;
        w.SetViewISO(-45, 0.5, 123.4567);
        w.printRotXYZ();
        // Each angle has three decimals and at least six characters: 0.5 is padded with one blank,
        // 123.4567 is rounded, and longer numbers are not cut.
        QCOMPARE(messages.texts(), QStringList("3dview-custom:-45.000: 0.500:123.457"));
        QCOMPARE(messages.messages().first().level, 1);
    }

    void withoutContextNothingIsDrawn()
    {
        // Created before the widget, so that a message logged during construction is caught as
        // well.
        LogCapture log;
        OpenModelWidget w;
        // The offscreen platform draws through GLX when an X display is set.
        if (w.isValid())
            QSKIP("the offscreen platform has a GL context here");
        w.resize(200, 100);
        w.show();
        QVERIFY(!w.initialized);
        w.zoomIn();
        w.SetViewISO();
        QCOMPARE(w.paintCount(), 0);
        // Showing, zooming and changing the view must together leave a single message, not one for
        // each attempt.
        QCOMPARE(log.count("no OpenGL context"), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
ZEL_TEST(TstModelWidget)
#include "tst_modelwidget.moc"
