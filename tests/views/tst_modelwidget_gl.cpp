#include "renderrig.h"

#include <core/monotonicclock.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <views/cshader.h>
#include <views/lathering.h>

#include <QImage>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Whether a pixel at or next to (x, y) is pure red; whether (x, y) shows the background
// 0x20, 0x40, 0x80 that the tests set.
static bool redNear(const QImage &frame, int x, int y)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (frame.pixelColor(x + dx, y + dy) == QColor(255, 0, 0))
                return true;
    return false;
}

static bool isBackground(const QImage &frame, int x, int y)
{
    const QColor c = frame.pixelColor(x, y);
    return qAbs(c.red() - 32) <= 1 && qAbs(c.green() - 64) <= 1 && qAbs(c.blue() - 128) <= 1;
}

// A window of 800 x 400 that holds the preview alone.
struct PreviewWindow {
    PreviewWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        preview = new RecordingModelWidget(&window);
        layout->addWidget(preview);
        window.setFixedSize(800, 400);
    }
    bool show()
    {
        window.move(100, 100);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QWidget window;
    RecordingModelWidget *preview = nullptr;
};

// The preview with a GL context (Mesa under Xvfb): its shaders, the background of a frame, the
// camera in a shown window, a frame drawn in slices, and the turned stock of a lathe job.
class TstModelWidgetGL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(zelcnc);
        Q_INIT_RESOURCE(views);
    }

    void shadersCompileAndLink()
    {
        LogCapture log;
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        QVERIFY2(!log.contains("error compile"), qPrintable(log.lines().join('\n')));
        QVERIFY(!log.contains("error link shaders!"));
        QVERIFY(log.contains("GL_VERSION"));
        QVERIFY(log.contains("GL_SHADING_LANGUAGE_VERSION"));
        QVERIFY(!log.contains("no OpenGL context"));
        QVERIFY(w.preview->traceShader->isLinked());
        QVERIFY(w.preview->objectShader->isLinked());
        // The trace program has no normal matrix; the default object program has.
        QVERIFY(w.preview->traceShader->vertexLocation >= 0);
        QVERIFY(w.preview->traceShader->colLocation >= 0);
        QCOMPARE(w.preview->traceShader->imatrixLocation, -1);
        QVERIFY(w.preview->objectShader->imatrixLocation >= 0);
        QVERIFY(w.preview->objectShader->normalLocation >= 0);
        // The meshes the set-up loads.
        QCOMPARE(w.preview->programPointerMesh.meshIndex, 0);
        QCOMPARE(w.preview->currentPointerMesh.meshIndex, 1);
        QCOMPARE(w.preview->axesMesh.meshIndex, 3);
        QCOMPARE(w.preview->zeroMesh.meshIndex, 6);
        QCOMPARE(int(w.preview->extentMesh.vertexCount), 24);

        // Shift with the right button in the middle switches to the side-lit program, which
        // compiles and links too.
        QTest::mousePress(w.preview, Qt::RightButton, Qt::ShiftModifier, QPoint(400, 200));
        QCOMPARE(w.preview->objectShaderIndex, 0);
        QVERIFY(!log.contains("error compile"));
        QVERIFY(w.preview->objectShader->isLinked());
        QCOMPARE(w.preview->objectShader->imatrixLocation, -1);
        QTest::mouseRelease(w.preview, Qt::RightButton, Qt::ShiftModifier, QPoint(400, 200));
    }

    void brokenShaderIsLogged()
    {
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        const char *kept = ModelWidget::VertexShaderNames[0];
        ModelWidget::VertexShaderNames[0] = ":/test/broken.glsl";
        LogCapture log;
        w.preview->objectShaderIndex = 0;
        w.preview->ChangeObjShader(0);
        ModelWidget::VertexShaderNames[0] = kept;
        QVERIFY2(log.contains("error compile Shader"), qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(":/test/broken.glsl"));
    }

    void frameBackgroundIsTheClearColour()
    {
        const QColor kept = VisColorBg;
        VisColorBg = QColor(0x20, 0x40, 0x80);
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        VisColorBg = kept;
        w.preview->updateGL();
        const QImage frame = w.preview->grabFrameBuffer();
        QCOMPARE(frame.size(), QSize(800, 400));
        // Each channel / 256: 32 / 256 x 255 = 31.9, 64 -> 63.75, 128 -> 127.5.
        for (const QPoint &at : {QPoint(5, 5), QPoint(400, 200), QPoint(794, 394)}) {
            const QColor c = frame.pixelColor(at);
            QVERIFY2(qAbs(c.red() - 32) <= 1 && qAbs(c.green() - 64) <= 1 &&
                         qAbs(c.blue() - 128) <= 1,
                     qPrintable(c.name()));
        }
    }

    void meshesDrawInTheirColour()
    {
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        OpenModelWidget &p = *w.preview;
        p.makeCurrent();
        float red[4] = {1, 0, 0, 1};
        float green[4] = {0, 1, 0, 1};

        // The cut mask (-5 to 5) through the identity covers the whole view.
        p.matrix.setToIdentity();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QVERIFY(p.traceShader->bind());
        p.cutMaskMesh.Draw(red);
        QImage frame = p.grabFrameBuffer();
        for (const QPoint &at : {QPoint(0, 0), QPoint(400, 200), QPoint(799, 399)})
            QCOMPARE(frame.pixelColor(at), QColor(255, 0, 0));

        // The text "1" at 1/30 of a font unit: its stem stands at x = 1/30, from y = -11/30
        // to 10/30 (pixels 413 and 127 to 273), and nothing is drawn at the left.
        GLMesh text;
        text.shader = p.traceShader;
        text.matrix = &p.matrix;
        text.SetText("1");
        p.matrix.scale(1 / 30.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        text.DrawTextW(green);
        frame = p.grabFrameBuffer();
        auto isGreen = [&](int x, int y) { return frame.pixelColor(x, y) == QColor(0, 255, 0); };
        bool stem = false;
        for (int x = 411; x <= 415; ++x)
            stem = stem || (isGreen(x, 200) && isGreen(x, 140) && isGreen(x, 260));
        QVERIFY(stem);
        QVERIFY(!isGreen(413, 100));
        QVERIFY(!isGreen(200, 200));
        QVERIFY(!isGreen(600, 200));

        // A lit model draws through the object shader with its normals.
        p.matrix.setToIdentity();
        p.matrix.scale(0.5f / float(p.aspect), 0.5f, -0.1f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        QVERIFY(p.objectShader->bind());
        GLMesh model;
        model.shader = p.objectShader;
        model.matrix = &p.matrix;
        QVERIFY(model.SetMesh(4));
        model.Draw(red);
        QCOMPARE(CheckError(1), 0);
        frame = p.grabFrameBuffer();
        QVERIFY(frame.pixelColor(400, 200).red() > 100);
        QCOMPARE(frame.pixelColor(400, 200).green(), frame.pixelColor(400, 200).blue());
        QVERIFY(qAbs(frame.pixelColor(5, 5).blue() - VisColorBg.blue()) <= 1);
        p.doneCurrent();
    }

    void rectangleJobInTheTopView()
    {
        ViewFixture f;
        ZelJob job(nullptr, false);
        ZelJob *kept = KJob;
        KJob = &job;
        const QColor keptBackground = VisColorBg;
        VisColorBg = QColor(0x20, 0x40, 0x80);
        // The feed colour of a job without tools: the profile's path colour, opaque red.
        f.cnc->parseColorData(&f.cnc->view3dData, "color-g123", "1;0;0;1");
        QVector<QCmdRec *> list;
        const double corners[5][2] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            auto *r = new QCmdRec(QCmdRec::CodeLine);
            r->start = ZelXPoint(corners[i][0], corners[i][1], 0);
            r->end = ZelXPoint(corners[i + 1][0], corners[i + 1][1], 0);
            r->state.incremental = 0;
            list << r;
        }
        job.changeProgram(&list);
        qDeleteAll(list);

        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        w.preview->SetViewXY();
        w.preview->changeProgramL();
        w.preview->renderPrgStart();
        QTRY_VERIFY(!w.preview->isRendering());
        QCOMPARE(w.preview->extentSize[0], 100.0);
        QCOMPARE(w.preview->extentSize[1], 50.0);
        w.preview->updateGL();
        const QImage frame = w.preview->grabFrameBuffer();
        KJob = kept;
        VisColorBg = keptBackground;

        // 800 x 400, box 100 x 50: scale 1.6 x min(2 / 100, 1 / 50) = 0.032, so X maps to
        // 0.5 x 0.032 x (x - 50) and Y to 0.032 x (y - 25) in the view: the edges x = 0 and
        // 100 lie on the columns 80 and 720, y = 0 and 50 on the rows 360 and 40.
        auto red = [&frame](int x, int y) { return redNear(frame, x, y); };
        auto background = [&frame](int x, int y) { return isBackground(frame, x, y); };
        for (int x : {120, 400, 680}) {
            QVERIFY2(red(x, 360), qPrintable(QString("bottom edge at %1").arg(x)));
            QVERIFY2(red(x, 40), qPrintable(QString("top edge at %1").arg(x)));
        }
        for (int y : {80, 200, 320}) {
            QVERIFY2(red(80, y), qPrintable(QString("left edge at %1").arg(y)));
            QVERIFY2(red(720, y), qPrintable(QString("right edge at %1").arg(y)));
        }
        for (const QPoint &at : {QPoint(400, 200), QPoint(40, 200), QPoint(760, 200),
                                 QPoint(400, 20), QPoint(400, 380), QPoint(100, 340)})
            QVERIFY2(background(at.x(), at.y()), qPrintable(frame.pixelColor(at).name()));
    }

    void frameInSlices()
    {
        const QColor keptBackground = VisColorBg;
        VisColorBg = QColor(0x20, 0x40, 0x80);
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        VisColorBg = keptBackground;
        RecordingModelWidget &p = *w.preview;
        QTRY_VERIFY(p.drawComplete);
        // The rectangle (0, 0)-(100, 50) as four red strips, one edge each.
        static float red[4] = {1, 0, 0, 1};
        {
            QMutexLocker lock(&p.renderMutex);
            p.vertices = {0,   0,  0, 100, 0,  0, 100, 0,  0, 100, 50, 0,
                          100, 50, 0, 0,   50, 0, 0,   50, 0, 0,   0,  0};
            p.stripLengths = {2, 2, 2, 2};
            p.stripColors = {red, red, red, red};
        }
        p.extentMax[0] = 100;
        p.extentMax[1] = 50;
        p.extentMax[2] = 0;
        p.SetExtentAndDimention();
        p.showDimension = false;
        // Each strip takes 60 ms of the widget's clock: one strip a slice.
        qint64 now = 0;
        p.clock = [&now] { return now; };
        p.onCall = [&now](const PreviewDrawCall &c) {
            if (c.kind == PreviewDrawCall::Strip)
                now += 60;
        };
        QSignalSpy continued(&p.drawMoreTimer, &QTimer::timeout);
        p.calls.clear();
        const int painted = p.paintCount();
        p.updateGL();
        QVERIFY(!p.drawComplete);
        // Three paint requests while the frame is unfinished.
        p.updateGL();
        p.updateGL();
        p.updateGL();
        QCOMPARE(p.paintCount(), painted + 4);
        // The timer continues the frame three times to its swap; the requests give one more
        // frame, drawn the same way.
        QTRY_COMPARE(p.of(PreviewDrawCall::Swap).size(), 2);
        QTRY_VERIFY(p.drawComplete);
        QCOMPARE(continued.count(), 6);
        QCOMPARE(p.paintCount(), painted + 5);
        QCOMPARE(p.pendingPaints, 0);
        QVERIFY(!p.drawMoreTimer.isActive());
        QCOMPARE(p.of(PreviewDrawCall::Strip).size(), 8);
        // The first swap came after the first frame's four strips.
        int stripsBefore = 0;
        for (const PreviewDrawCall &c : p.calls) {
            if (c.kind == PreviewDrawCall::Swap)
                break;
            stripsBefore += c.kind == PreviewDrawCall::Strip;
        }
        QCOMPARE(stripsBefore, 4);

        // Every edge is in the picture (scale 0.032: x = 0 and 100 at the columns 80 and 720,
        // y = 0 and 50 at the rows 360 and 40), the inside is background.
        const QImage frame = p.grabFrameBuffer();
        QVERIFY(redNear(frame, 400, 360));
        QVERIFY(redNear(frame, 720, 200));
        QVERIFY(redNear(frame, 400, 40));
        QVERIFY(redNear(frame, 80, 200));
        QVERIFY2(isBackground(frame, 400, 200), qPrintable(frame.pixelColor(400, 200).name()));
        p.onCall = nullptr;
        p.clock = monotonicMs;
    }

    void latheStockInTheSideView()
    {
        RenderRig rig;
        // The background for the whole test: every new job sets the clear colour again.
        struct KeepBackground {
            QColor kept = VisColorBg;
            ~KeepBackground() { VisColorBg = kept; }
        } keep;
        VisColorBg = QColor(0x20, 0x40, 0x80);
        // The stock's colour is the path colour: opaque green.
        rig.cnc().parseColorData(&rig.cnc().view3dData, "color-g123", "0;1;0;1");
        rig.load({turn(25, 0, 25, -50), turn(20, 0, 20, -50)});
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        RecordingModelWidget &p = *w.preview;
        p.setModeLathe(true);
        p.SetViewXY();
        p.changeProgramL();
        p.renderPrgStart();
        QTRY_VERIFY(!p.isRendering());
        QCOMPARE(p.stockRings.size(), 2);
        QCOMPARE(p.stockRings.first()->r0, 20.0);
        QTRY_VERIFY(p.drawComplete);
        p.updateGL();
        QTRY_VERIFY(p.drawComplete);
        const QImage frame = p.grabFrameBuffer();

        // The lathe's XY view turns (0, 90, -90): Z runs to the right, X down. The path reaches
        // X 25, so the extent is X and Y -25 to 25, Z -50 to 0: scale 1.6 x min(2 / 50, 1 / 50)
        // = 0.032 about the centre (0, 0, -25). Z -50 and 0 lie on the columns 240 and 560
        // (400 +- 0.5 x 0.032 x 25 x 400), the stock's radius 20 on the rows 72 and 328
        // (200 -+ 0.032 x 20 x 200).
        // A lit pixel of the green stock: green = 0.5 + 0.8 x diffuse + 0.6 x specular (at
        // least 0.5), red = blue = 0.6 x specular.
        auto stock = [&frame](int x, int y) {
            const QColor c = frame.pixelColor(x, y);
            return qAbs(c.red() - c.blue()) <= 2 && c.green() - c.red() >= 95 && c.green() >= 125;
        };
        for (const QPoint &in :
             {QPoint(246, 78), QPoint(400, 200), QPoint(300, 120), QPoint(500, 280),
              QPoint(554, 322), QPoint(246, 322), QPoint(554, 78)})
            QVERIFY2(stock(in.x(), in.y()), qPrintable(QString("(%1, %2) %3")
                                                           .arg(in.x())
                                                           .arg(in.y())
                                                           .arg(frame.pixelColor(in).name())));
        for (const QPoint &out : {QPoint(400, 66), QPoint(400, 334), QPoint(234, 200),
                                  QPoint(566, 100), QPoint(566, 300), QPoint(300, 20)})
            QVERIFY2(isBackground(frame, out.x(), out.y()),
                     qPrintable(QString("(%1, %2) %3")
                                    .arg(out.x())
                                    .arg(out.y())
                                    .arg(frame.pixelColor(out).name())));
    }

    void cameraInAShownWindow()
    {
        PreviewWindow w;
        QVERIFY(w.show());
        QTRY_VERIFY(w.preview->initialized);
        QCOMPARE(w.preview->aspect, 0.5);
        QCOMPARE(w.preview->minSide, 400);
        QCOMPARE(w.preview->axesOrigin[0], -1.7);

        // A zoom step paints at once; one clamped at the limit does not.
        w.preview->zoom = 1.0;
        int painted = w.preview->paintCount();
        w.preview->zoomIn();
        QCOMPARE(w.preview->paintCount(), painted + 1);
        w.preview->zoom = 19.95;
        painted = w.preview->paintCount();
        w.preview->zoomIn();
        QCOMPARE(w.preview->zoom, 20.0);
        QCOMPARE(w.preview->paintCount(), painted);
        w.preview->zoom = 0.35;
        w.preview->zoomOut();
        QCOMPARE(w.preview->zoom, 0.3);
        QCOMPARE(w.preview->paintCount(), painted);

        // A press in the top-left fifth pans diagonally on every tick until release.
        QTest::mousePress(w.preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(w.preview->panTimer.isActive());
        painted = w.preview->paintCount();
        w.preview->panEvent();
        w.preview->panEvent();
        w.preview->panEvent();
        QCOMPARE(w.preview->pan[0], 12 / 400.0);
        QCOMPARE(w.preview->pan[1], -12 / 400.0);
        QCOMPARE(w.preview->paintCount(), painted + 3);
        QTest::mouseRelease(w.preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QVERIFY(!w.preview->panTimer.isActive());
        w.preview->panEvent();
        QCOMPARE(w.preview->pan[0], 12 / 400.0);

        // A drag of 5 pixels in X turns by 2 degrees; smaller moves do nothing.
        QTest::mousePress(w.preview, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        QMouseEvent small(QEvent::MouseMove, QPoint(403, 201), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        w.preview->mouseMoveEvent(&small);
        QCOMPARE(w.preview->rotation[1], 0.0);
        QMouseEvent drag(QEvent::MouseMove, QPoint(405, 200), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        w.preview->mouseMoveEvent(&drag);
        QCOMPARE(w.preview->rotation[1], 2.0);
        QTest::mouseRelease(w.preview, Qt::LeftButton, Qt::NoModifier, QPoint(405, 200));
    }
};

ZEL_TEST(TstModelWidgetGL)
#include "tst_modelwidget_gl.moc"
