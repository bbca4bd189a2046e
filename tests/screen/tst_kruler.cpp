#include <screen/kruler.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QtTest>

// The ruler's step choice by the unit system, its ticks and mark probed pixel by pixel, and the
// rulers without a sensible scale or with ticks closer than a pixel.
class TstKRuler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void metricVerticalTicks();
    void shortLengthUsesFinestStep();
    void followerIndexClamped_data();
    void followerIndexClamped();
    void inchTable();
    void stepTablesNeverReachTheirZeros();
    void frameOnly_data();
    void frameOnly();
    void denseFollowerDrawsBand();
    void farOffsetKeepsPositions();
    void resizeKeepsScale();
};

namespace
{

const QColor Ground(0, 0, 80);
const QColor Ticks(255, 200, 0);

QImage paintedRuler(KRuler &ruler)
{
    QImage image(ruler.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    ruler.render(&image);
    return image;
}

// An antialiased line of one pixel across a row boundary: clearly lighter than the ground.
bool tinted(const QColor &c)
{
    return c.red() > Ground.red() + 60;
}

// Whether every pixel inside the frame is the ground.
bool groundInside(const QImage &image)
{
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixelColor(x, y) != Ground)
                return false;
    return true;
}

} // namespace

void TstKRuler::init()
{
    RulerBgColor = Ground;
    RulerColor = Ticks;
}

void TstKRuler::cleanup()
{
    RulerBgColor = QColor();
    RulerColor = QColor();
}

void TstKRuler::metricVerticalTicks()
{
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 600);
    ruler.setScaleRuler(2);
    QCOMPARE(ruler.length, 300.0);
    QCOMPARE(ruler.stepIndex, 7);
    QCOMPARE(KRuler::stepAt(ruler.stepIndex), 50.0);
    ruler.moveRef(37);

    const QImage image = paintedRuler(ruler);
    // A value v sits at row 600 - 2 v (values grow upward): majors every 50 units from the
    // middle of the thickness to its far edge, three minors between them in its last quarter.
    for (int v = 50; v <= 250; v += 50) {
        const int row = 600 - 2 * v;
        QCOMPARE(image.pixelColor(14, row), Ticks);
        QCOMPARE(image.pixelColor(14, row - 1), Ticks);
        QCOMPARE(image.pixelColor(12, row - 40), Ground);
        for (int m = 1; m <= 3; ++m) {
            const int minor = row - 25 * m;
            QVERIFY2(tinted(image.pixelColor(17, minor)) || tinted(image.pixelColor(17, minor - 1)),
                     qPrintable(QStringLiteral("minor tick at row %1").arg(minor)));
        }
        // A minor tick does not reach the middle (the values stand beside the first two).
        QCOMPARE(image.pixelColor(11, row - 75), Ground);
        // Not the nine minors of the coarse steps.
        QCOMPARE(image.pixelColor(17, row - 10), Ground);
        QCOMPARE(image.pixelColor(17, row - 12), Ground);
    }
    // No major tick on the near half.
    QCOMPARE(image.pixelColor(5, 310), Ground);
    // The frame, and the white mark across the whole thickness at row 600 - 2 x 37.
    QCOMPARE(image.pixelColor(0, 300), Ticks);
    QCOMPARE(image.pixelColor(19, 300), Ticks);
    QCOMPARE(image.pixelColor(5, 526), QColor(Qt::white));
    QCOMPARE(image.pixelColor(14, 526), QColor(Qt::white));
}

void TstKRuler::shortLengthUsesFinestStep()
{
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 600);
    // 600 / 4000 = 0.15: no step of 0.05 or more fits four times.
    ruler.setScaleRuler(4000);
    QCOMPARE(ruler.stepIndex, 16);
    QCOMPARE(KRuler::stepAt(16), 0.01);
    const QImage image = paintedRuler(ruler);
    // Majors every 0.01 x 4000 = 40 pixels and nothing between them.
    QCOMPARE(image.pixelColor(14, 560), Ticks);
    QCOMPARE(image.pixelColor(14, 520), Ticks);
    for (int row = 525; row <= 555; row += 5)
        QCOMPARE(image.pixelColor(17, row), Ground);

    ruler.setScaleRuler(2500); // 0.24: 0.05 fits more than four times
    QCOMPARE(ruler.stepIndex, 15);
}

void TstKRuler::followerIndexClamped_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("taken");
    QTest::newRow("above the table") << 20 << 16;
    QTest::newRow("the last entry, a zero") << 19 << 16;
    QTest::newRow("the first zero") << 17 << 16;
    QTest::newRow("below the table") << -3 << 0;
    QTest::newRow("inside") << 9 << 9;
}

void TstKRuler::followerIndexClamped()
{
    QFETCH(int, given);
    QFETCH(int, taken);
    KRuler ruler(nullptr, 0);
    ruler.resize(600, 20);
    ruler.setScaleRulerSlave(2, given);
    QCOMPARE(ruler.stepIndex, taken);
    QCOMPARE(ruler.length, 300.0);
    ruler.setScaleOffsetSlave(3, 7, given);
    QCOMPARE(ruler.stepIndex, taken);
    QCOMPARE(ruler.length, 200.0);
    QCOMPARE(ruler.offset, 7.0);
    // A horizontal ruler never picks a step of its own.
    ruler.setScaleRuler(1000);
    QCOMPARE(ruler.stepIndex, taken);
}

void TstKRuler::inchTable()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 600);
    // Length 0.3: 0.05 fits six times in millimetres; of the inch steps only 0.0625 fits four.
    ruler.setScaleRuler(2000);
    QCOMPARE(ruler.stepIndex, 15);
    core.inch = 1;
    QCOMPARE(KRuler::stepAt(14), 0.25);
    ruler.setScaleRuler(2000);
    QCOMPARE(ruler.stepIndex, 16);
    QCOMPARE(KRuler::stepAt(ruler.stepIndex), 0.0625);

    // An inch follower at 0.25 and 100 pixels a unit ticks every 25 pixels.
    KRuler follower(nullptr, 0);
    follower.resize(600, 20);
    follower.setScaleRulerSlave(100, 14);
    const QImage image = paintedRuler(follower);
    // Row 2, above the values.
    QCOMPARE(image.pixelColor(25, 2), Ticks);
    QCOMPARE(image.pixelColor(50, 2), Ticks);
    QCOMPARE(image.pixelColor(38, 2), Ground);
}

void TstKRuler::stepTablesNeverReachTheirZeros()
{
    QCOMPARE(KRuler::StepCount, 20);
    QCOMPARE(KRuler::LastStepIndex, 16);
    for (int i = 17; i < 20; ++i) {
        QCOMPARE(KRuler::Ruler_Steps_MM[i], 0.0);
        QCOMPARE(KRuler::Ruler_Steps_IN[i], 0.0);
    }
    QCOMPARE(KRuler::Ruler_Steps_MM[14], 0.1);
    QCOMPARE(KRuler::Ruler_Steps_IN[14], 0.25);
    QCOMPARE(KRuler::Ruler_Steps_MM[0], 10000.0);
    QCOMPARE(KRuler::Ruler_Steps_IN[16], 0.0625);
    // Indices past 16 give the finest step, never a zero.
    QCOMPARE(KRuler::stepAt(19), 0.01);
    QCOMPARE(KRuler::stepAt(17), 0.01);
    QCOMPARE(KRuler::leadingStepIndex(1e-9), 16);
    QCOMPARE(KRuler::leadingStepIndex(0), 16);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.inch = 1;
    QCOMPARE(KRuler::stepAt(14), 0.25);
    QCOMPARE(KRuler::stepAt(19), 0.0625);
}

void TstKRuler::frameOnly_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("before the first scale") << 0.0;
    QTest::newRow("negative length") << -2.0;
    QTest::newRow("length above 1e8") << 1e-6;
}

void TstKRuler::frameOnly()
{
    QFETCH(double, scale);
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 600);
    if (scale != 0.0)
        ruler.setScaleRuler(scale);
    const QImage image = paintedRuler(ruler);
    QVERIFY(groundInside(image));
    QCOMPARE(image.pixelColor(0, 300), Ticks);
    QCOMPARE(image.pixelColor(10, 0), Ticks);
    QCOMPARE(image.pixelColor(10, 599), Ticks);
}

void TstKRuler::denseFollowerDrawsBand()
{
    KRuler ruler(nullptr, 0);
    ruler.resize(1000, 20);
    ruler.setScaleRulerSlave(0.001, 16);
    QCOMPARE(ruler.length, 1e6);
    const QImage image = paintedRuler(ruler);
    // The majors' half of the thickness filled over the whole length, no values below it.
    for (int x = 10; x < 990; x += 70) {
        QCOMPARE(image.pixelColor(x, 3), Ticks);
        QCOMPARE(image.pixelColor(x, 8), Ticks);
        for (int y = 12; y < 18; ++y)
            QCOMPARE(image.pixelColor(x, y), Ground);
    }
}

void TstKRuler::farOffsetKeepsPositions()
{
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 600);
    ruler.moveRef(-1e13); // the mouse mark off the ruler
    // 1e12 + 10 drawing units of offset: ticks 10 units past every multiple of 50.
    ruler.setScaleOffset(2, 1e12 + 10);
    QCOMPARE(ruler.stepIndex, 7);
    const QImage image = paintedRuler(ruler);
    QCOMPARE(image.pixelColor(14, 480), Ticks);
    QCOMPARE(image.pixelColor(14, 380), Ticks);
    QCOMPARE(image.pixelColor(14, 500), Ground);

    // An offset of exactly one step keeps the ticks on the multiples.
    ruler.moveRef(-1000);
    ruler.setScaleOffset(2, 50);
    const QImage whole = paintedRuler(ruler);
    QCOMPARE(whole.pixelColor(14, 500), Ticks);
    QCOMPARE(whole.pixelColor(14, 100), Ticks);
    // A negative offset shifts them the other way: v + offset at 2 pixels a unit.
    ruler.setScaleOffset(2, -20);
    const QImage back = paintedRuler(ruler);
    QCOMPARE(back.pixelColor(14, 540), Ticks);
    QCOMPARE(back.pixelColor(14, 500), Ground);
}

void TstKRuler::resizeKeepsScale()
{
    KRuler ruler(nullptr, 1);
    ruler.resize(20, 600);
    ruler.setScaleOffset(2, 5);
    ruler.show();
    ruler.resize(20, 100);
    QTRY_COMPARE(ruler.length, 50.0);
    QCOMPARE(ruler.offset, 5.0);
    // 50 / 10 = 5: step 10.
    QCOMPARE(ruler.stepIndex, 9);
}

ZEL_TEST(TstKRuler)
#include "tst_kruler.moc"
