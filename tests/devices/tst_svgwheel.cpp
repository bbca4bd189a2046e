// The rotary wheel of the on-screen pendant, offscreen: its end stops, moveStep and changeStep,
// drags by the left button around the centre (directions in degrees, clockwise on the screen),
// the hub, the commits on press and release, scrolling, and its images with their fallback.
// The wheels are 300 x 300 pixels: centre (150, 150), hub radius 50; drags run at radius 120.
#include <devices/pendant/svgwheel.h>
#include <screen/nwidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

namespace
{

// The widget point at `degrees` from the centre of a 300 px wheel, at `radius` pixels.
QPoint svgWheelPointAt(double degrees, double radius = 120)
{
    const double a = degrees * M_PI / 180.0;
    return QPoint(int(std::lround(150 + radius * std::cos(a))),
                  int(std::lround(150 + radius * std::sin(a))));
}

void svgWheelMouse(SvgWheel &wheel, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                   Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&wheel, &event);
}

void svgWheelPress(SvgWheel &wheel, const QPoint &at)
{
    svgWheelMouse(wheel, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void svgWheelDrag(SvgWheel &wheel, const QPoint &at)
{
    svgWheelMouse(wheel, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

void svgWheelRelease(SvgWheel &wheel, const QPoint &at)
{
    svgWheelMouse(wheel, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QList<int> svgWheelValues(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

// A square SVG of one colour over the whole view, and one of a dot at its top on transparency.
const char SvgWheelFullFace[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
    "viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>";
const char SvgWheelDotKnob[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
    "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"20\" r=\"10\" fill=\"#0000ff\"/></svg>";

bool svgWheelWrite(const QString &path, const char *text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) > 0;
}

} // namespace

class TstSvgWheel : public QObject
{
    Q_OBJECT

private slots:
    void clampedDrags_data();
    void clampedDrags();
    void moveStepWithinTheStops_data();
    void moveStepWithinTheStops();
    void endlessWheel();
    void hubStartsNoDrag();
    void pressCommitsThePendingSteps();
    void dragAcrossTheLeftSeam();
    void releaseCommits();
    void otherButtonsAndScrolling();
    void imagesAndTheirFallback();
};

void TstSvgWheel::clampedDrags_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("stepAngle");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QList<int>>("values");

    // 7 positions of 30 degrees at 0: two steps back are below the stop.
    QTest::newRow("7 steps at 0, to -2") << 7 << 0 << 30.0 << 0.0 << -60.0 << QList<int>{};
    // From -120 to 150 degrees are 9 steps: the stop at 6.
    QTest::newRow("7 steps at 0, to +9") << 7 << 0 << 30.0 << -120.0 << 150.0 << QList<int>{6};
    QTest::newRow("7 steps at 3, to +2") << 7 << 3 << 30.0 << 10.0 << 70.0 << QList<int>{5};
    QTest::newRow("7 steps at 3, to -5") << 7 << 3 << 30.0 << 100.0 << -50.0 << QList<int>{0};
    // The multiplier selector: 3 positions of 60 degrees.
    QTest::newRow("3 steps at 1, to +1") << 3 << 1 << 60.0 << -30.0 << 30.0 << QList<int>{2};
}

void TstSvgWheel::clampedDrags()
{
    QFETCH(int, steps);
    QFETCH(int, position);
    QFETCH(double, stepAngle);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QList<int>, values);
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 300, position, stepAngle, steps, 0);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    svgWheelPress(wheel, svgWheelPointAt(from));
    // Through each step on the way, as a hand drags.
    const int n = int(std::lround(std::fabs(to - from) / stepAngle));
    for (int i = 1; i <= n; ++i)
        svgWheelDrag(wheel, svgWheelPointAt(from + (to - from) * i / n));
    QCOMPARE(spy.isEmpty() ? QList<int>{} : QList<int>{svgWheelValues(spy).last()}, values);
    const int value = values.isEmpty() ? position : values.last();
    QCOMPARE(wheel.position() + wheel.offset(), value);
    QVERIFY(value >= 0 && value < steps);
}

void TstSvgWheel::moveStepWithinTheStops_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("3 steps at 2: +1 is beyond") << 3 << 2 << QList<int>{1} << QList<int>{};
    QTest::newRow("3 steps at 2: -5 stops at 0") << 3 << 2 << QList<int>{-5} << QList<int>{0};
    QTest::newRow("7 steps at 0: up and past the stop")
        << 7 << 0 << QList<int>{2, 3, 4, -1} << QList<int>{2, 5, 6, 5};
    QTest::newRow("0 never emits") << 7 << 3 << QList<int>{0, 0} << QList<int>{};
}

void TstSvgWheel::moveStepWithinTheStops()
{
    QFETCH(int, steps);
    QFETCH(int, position);
    QFETCH(QList<int>, moves);
    QFETCH(QList<int>, values);
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 150, position, 30.0, steps, 0);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    for (int m : moves)
        wheel.moveStep(m);
    QCOMPARE(svgWheelValues(spy), values);
    // changeStep is absolute from the committed position, within the same stops.
    wheel.changeStep(-100);
    QCOMPARE(wheel.position() + wheel.offset(), 0);
    wheel.changeStep(100);
    QCOMPARE(wheel.position() + wheel.offset(), steps - 1);
}

void TstSvgWheel::endlessWheel()
{
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 300, 25, 3.6, 100, 1);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    wheel.moveStep(1);
    wheel.moveStep(1);
    wheel.moveStep(0);
    wheel.moveStep(-300);
    wheel.changeStep(1000);
    QCOMPARE(svgWheelValues(spy), (QList<int>{26, 27, -273, 1025}));
}

void TstSvgWheel::hubStartsNoDrag()
{
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 300, 10, 3.6, 100, 1);
    wheel.moveStep(2);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    // 49 px from the centre is on the hub (300 / 6 = 50), and the moves after it do nothing.
    svgWheelPress(wheel, svgWheelPointAt(0, 49));
    svgWheelDrag(wheel, svgWheelPointAt(30));
    svgWheelDrag(wheel, svgWheelPointAt(90));
    QVERIFY(spy.isEmpty());
    // Nor was anything committed by that press.
    QCOMPARE(wheel.position(), 10);
    QCOMPARE(wheel.offset(), 2);
}

void TstSvgWheel::pressCommitsThePendingSteps()
{
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 300, 10, 3.6, 100, 1);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    wheel.moveStep(3);
    svgWheelPress(wheel, svgWheelPointAt(45));
    QCOMPARE(wheel.position(), 13);
    QCOMPARE(wheel.offset(), 0);
    QCOMPARE(svgWheelValues(spy), QList<int>{13});
    // One step clockwise of the press.
    svgWheelDrag(wheel, svgWheelPointAt(48.6));
    QCOMPARE(svgWheelValues(spy), (QList<int>{13, 14}));
}

void TstSvgWheel::dragAcrossTheLeftSeam()
{
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 300, 0, 3.6, 100, 1);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    svgWheelPress(wheel, svgWheelPointAt(172.8));
    svgWheelDrag(wheel, svgWheelPointAt(176.4));
    // Three steps on from the press lie beyond the seam: -176.4 degrees, 97 steps back.
    svgWheelDrag(wheel, svgWheelPointAt(183.6));
    QCOMPARE(svgWheelValues(spy), (QList<int>{1, 3 - 100}));
}

void TstSvgWheel::releaseCommits()
{
    SvgWheel wheel;
    wheel.configure("none/face", "none/knob", 300, 10, 3.6, 100, 1);
    QSignalSpy spy(&wheel, &SvgWheel::wheelChanged);
    svgWheelPress(wheel, svgWheelPointAt(-90));
    svgWheelDrag(wheel, svgWheelPointAt(-90 + 4 * 3.6));
    QCOMPARE(svgWheelValues(spy), QList<int>{14});
    svgWheelRelease(wheel, svgWheelPointAt(-90 + 4 * 3.6));
    QCOMPARE(wheel.position(), 14);
    QCOMPARE(wheel.offset(), 0);
    QCOMPARE(spy.size(), 1);
    // The drag is over: moving on with the button up turns nothing.
    svgWheelMouse(wheel, QEvent::MouseMove, svgWheelPointAt(0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(spy.size(), 1);
    // The next drag starts from 14.
    svgWheelPress(wheel, svgWheelPointAt(0));
    svgWheelDrag(wheel, svgWheelPointAt(-3.6));
    QCOMPARE(svgWheelValues(spy), (QList<int>{14, 13}));
}

void TstSvgWheel::otherButtonsAndScrolling()
{
    QWidget parent;
    SvgWheel *wheel = new SvgWheel(&parent);
    wheel->configure("none/face", "none/knob", 300, 10, 3.6, 100, 1);
    QSignalSpy spy(wheel, &SvgWheel::wheelChanged);
    // The right button neither starts a drag nor commits.
    wheel->moveStep(2);
    svgWheelMouse(*wheel, QEvent::MouseButtonPress, svgWheelPointAt(0), Qt::RightButton,
                  Qt::RightButton);
    svgWheelMouse(*wheel, QEvent::MouseMove, svgWheelPointAt(30), Qt::NoButton,
                  Qt::RightButton | Qt::LeftButton);
    svgWheelMouse(*wheel, QEvent::MouseButtonRelease, svgWheelPointAt(30), Qt::RightButton,
                  Qt::NoButton);
    QCOMPARE(svgWheelValues(spy), QList<int>{12});
    QCOMPARE(wheel->offset(), 2);
    // Scrolling is taken and does nothing.
    QWheelEvent scroll(QPointF(150, 150), QPointF(250, 250), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    scroll.ignore();
    QCoreApplication::sendEvent(wheel, &scroll);
    QVERIFY(scroll.isAccepted());
    QCOMPARE(spy.size(), 1);
}

void TstSvgWheel::imagesAndTheirFallback()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
    const QString art = dir.path() + "/art/buttons-no-theme/testwheel/";
    QVERIFY(svgWheelWrite(art + "face.svg", SvgWheelFullFace));
    QVERIFY(svgWheelWrite(art + "knob.svg", SvgWheelDotKnob));

    // Neither is built in: each is named in a warning and read from the art folder.
    LogCapture log;
    SvgWheel both;
    both.configure("testwheel/face", "testwheel/knob", 100, 0, 90.0, 4, 0);
    const QStringList lines = log.lines();
    for (const char *name : {"face", "knob"})
        QVERIFY2(lines.contains(QStringLiteral(":/art/buttons-no-theme/testwheel/%1.svg: Wheel "
                                               "image wasn't found in resource. Trying static "
                                               "files.")
                                    .arg(name)),
                 qPrintable(lines.join('\n')));
    QCOMPARE(both.size(), QSize(100, 100));
    // The knob's dot over the face at the top; at 1 step (90 degrees) on the right.
    QImage shot = both.grab().toImage();
    QCOMPARE(shot.pixelColor(50, 20), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(80, 50), QColor(Qt::red));
    both.moveStep(1);
    shot = both.grab().toImage();
    QCOMPARE(shot.pixelColor(50, 20), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(80, 50), QColor(Qt::blue));

    // A knob found nowhere: the face alone.
    SvgWheel faceOnly;
    faceOnly.configure("testwheel/face", "testwheel/missing", 100, 0, 90.0, 4, 0);
    shot = faceOnly.grab().toImage();
    QCOMPARE(shot.pixelColor(50, 20), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(80, 50), QColor(Qt::red));

    // A face found nowhere: what the bare styled widget shows there, and the knob's dot.
    NWidget plain;
    plain.resize(100, 100);
    const QImage background = plain.grab().toImage();
    SvgWheel knobOnly;
    knobOnly.configure("testwheel/missing", "testwheel/knob", 100, 0, 90.0, 4, 0);
    shot = knobOnly.grab().toImage();
    QCOMPARE(shot.pixelColor(50, 20), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(80, 50), background.pixelColor(80, 50));
}

ZEL_TEST(TstSvgWheel)
#include "tst_svgwheel.moc"
