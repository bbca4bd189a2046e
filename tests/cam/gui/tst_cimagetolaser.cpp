#include "../../motion/compilerthreadrig.h"

#include <cam/gui/cimagetolaser.h>
#include <motion/s_pwmdata_t.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <numeric>

// The picture sampler of raster laser jobs: the power of a pixel, the runs of a row (merged,
// split at 255, counts adding up to the steps, power 0 off the picture) and the power blocks
// the motion compiler makes from them on its own thread.
class TstCImageToLaser : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void power_data();
    void power();
    void runsSplitAt255_data();
    void runsSplitAt255();
    void rowReadsItsOffsets();
    void offThePictureIsDark();
    void nothingToSampleIsDark_data();
    void nothingToSampleIsDark();
    void compilerSamplesRasterLines();
    void scaledSize_data();
    void scaledSize();
    void coveringPictureBounded_data();
    void coveringPictureBounded();
};

namespace
{

// A picture of `columns` x `rows` pixels, every pixel the grey `value`.
QImage greyPicture(int columns, int rows, int value)
{
    QImage image(columns, rows, QImage::Format_RGB32);
    image.fill(qRgb(value, value, value));
    return image;
}

QList<int> runCounts(const QList<CDataLine> &runs)
{
    QList<int> counts;
    for (const CDataLine &run : runs)
        counts << run.steps;
    return counts;
}

QList<int> runPowers(const QList<CDataLine> &runs)
{
    QList<int> powers;
    for (const CDataLine &run : runs)
        powers << run.power;
    return powers;
}

int stepSum(const QList<CDataLine> &runs)
{
    int sum = 0;
    for (const CDataLine &run : runs)
        sum += run.steps;
    return sum;
}

} // namespace

void TstCImageToLaser::defaults()
{
    const CImageToLaser sampler;
    QCOMPARE(sampler.sizeX, 0.0);
    QCOMPARE(sampler.step, 1.0);
    QCOMPARE(sampler.border, 1.0);
    QCOMPARE(sampler.speed, 100.0);
    QCOMPARE(sampler.pwmMin, 10);
    QCOMPARE(sampler.pwmMax, 90);
    QCOMPARE(sampler.aspectMode, 1);
    QCOMPARE(sampler.scanAxisMask(), 1);
    QCOMPARE(sampler.runUpDistance(), 1.0);
}

void TstCImageToLaser::power_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("pwmMin");
    QTest::addColumn<int>("pwmMax");
    QTest::addColumn<int>("expected");
    // 90 x 2.55 lies just below 229.5.
    QTest::newRow("white 10-90") << qRgb(255, 255, 255) << 10 << 90 << 229;
    QTest::newRow("black 10-90") << qRgb(0, 0, 0) << 10 << 90 << 26;
    QTest::newRow("mid grey 10-90") << qRgb(128, 128, 128) << 10 << 90 << 128;
    QTest::newRow("white 10-100") << qRgb(255, 255, 255) << 10 << 100 << 255;
    // With 0 to 100 % the power is the grey value.
    QTest::newRow("red") << qRgb(255, 0, 0) << 0 << 100 << 87;
    QTest::newRow("green") << qRgb(0, 255, 0) << 0 << 100 << 127;
    QTest::newRow("blue") << qRgb(0, 0, 255) << 0 << 100 << 39;
}

void TstCImageToLaser::power()
{
    QFETCH(QRgb, colour);
    QFETCH(int, pwmMin);
    QFETCH(int, pwmMax);
    QFETCH(int, expected);
    CImageToLaser sampler;
    sampler.pwmMin = pwmMin;
    sampler.pwmMax = pwmMax;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.setPixel(2, 1, colour);
    sampler.setPicture(image);
    sampler.startColumn = 1;
    QCOMPARE(sampler.GetPWMFromImage(1, 1), expected);
}

void TstCImageToLaser::runsSplitAt255_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("255") << 255 << QList<int>{255};
    QTest::newRow("300") << 300 << QList<int>{150, 150, 0};
    QTest::newRow("510") << 510 << QList<int>{170, 170, 170, 0};
    QTest::newRow("257") << 257 << QList<int>{128, 128, 1};
    QTest::newRow("3000") << 3000 << (QList<int>() << QVector<int>(12, 250).toList() << 0);
}

void TstCImageToLaser::runsSplitAt255()
{
    QFETCH(int, count);
    QFETCH(QList<int>, counts);
    CImageToLaser sampler;
    sampler.setPicture(greyPicture(40, 2, 255));
    sampler.sizeX = 20.0;
    sampler.CreatePWMData(0.0, 20.0, count, 1);
    QCOMPARE(runCounts(sampler.runs), counts);
    QCOMPARE(stepSum(sampler.runs), count);
    QCOMPARE(runPowers(sampler.runs), QList<int>() << QVector<int>(counts.size(), 229).toList());
}

void TstCImageToLaser::rowReadsItsOffsets()
{
    CImageToLaser sampler;
    sampler.pwmMin = 0;
    sampler.pwmMax = 100;
    // Column c of row 0 has the grey (and power) 20 c + 10.
    QImage image(10, 1, QImage::Format_RGB32);
    for (int c = 0; c < 10; ++c)
        image.setPixel(c, 0, qRgb(20 * c + 10, 20 * c + 10, 20 * c + 10));
    sampler.setPicture(image);
    sampler.sizeX = 5.0;
    // A span of 10 columns in 4 steps: offsets 0, 10/4, 20/4, 30/4.
    sampler.CreatePWMData(0.0, 5.0, 4, 0);
    QCOMPARE(runPowers(sampler.runs), (QList<int>{10, 50, 110, 150}));
    QCOMPARE(runCounts(sampler.runs), (QList<int>{1, 1, 1, 1}));
    // Twice the steps of the span: every column twice, equal samples merged.
    sampler.CreatePWMData(0.0, 5.0, 20, 0);
    QCOMPARE(runCounts(sampler.runs), QList<int>() << QVector<int>(10, 2).toList());
    // From x 2.5: the row starts at column 5.
    sampler.CreatePWMData(2.5, 5.0, 5, 0);
    QCOMPARE(sampler.startColumn, 5);
    QCOMPARE(runPowers(sampler.runs), (QList<int>{110, 130, 150, 170, 190}));
}

void TstCImageToLaser::offThePictureIsDark()
{
    CImageToLaser sampler;
    sampler.setPicture(greyPicture(10, 3, 255));
    sampler.sizeX = 10.0;
    // Two columns of run-up and of run-out.
    sampler.CreatePWMData(-2.0, 12.0, 14, 2);
    QCOMPARE(runPowers(sampler.runs), (QList<int>{0, 229, 0}));
    QCOMPARE(runCounts(sampler.runs), (QList<int>{2, 10, 2}));
    // A row below or above the picture.
    sampler.CreatePWMData(0.0, 10.0, 10, 3);
    QCOMPARE(runPowers(sampler.runs), QList<int>{0});
    sampler.CreatePWMData(0.0, 10.0, 10, -1);
    QCOMPARE(runPowers(sampler.runs), QList<int>{0});
    // Far beyond the picture: no column wraps back into it.
    sampler.CreatePWMData(1e12, 2e12, 1000, 1);
    QCOMPARE(runPowers(sampler.runs), (QList<int>{0, 0, 0, 0, 0}));
    QCOMPARE(stepSum(sampler.runs), 1000);
}

void TstCImageToLaser::nothingToSampleIsDark_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<double>("sizeX");
    QTest::newRow("no picture") << false << 10.0;
    QTest::newRow("size 0") << true << 0.0;
    QTest::newRow("size negative") << true << -5.0;
}

void TstCImageToLaser::nothingToSampleIsDark()
{
    QFETCH(bool, picture);
    QFETCH(double, sizeX);
    CImageToLaser sampler;
    if (picture)
        sampler.setPicture(greyPicture(10, 3, 255));
    sampler.sizeX = sizeX;
    sampler.CreatePWMData(0.0, 10.0, 600, 1);
    QCOMPARE(runPowers(sampler.runs), (QList<int>{0, 0, 0, 0}));
    QCOMPARE(runCounts(sampler.runs), (QList<int>{200, 200, 200, 0}));
}

void TstCImageToLaser::scaledSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("scaled");
    const QSize refused;
    QTest::newRow("ignore") << QSize(30, 30) << QSize(100, 40) << 0 << QSize(100, 40);
    QTest::newRow("keep inside") << QSize(30, 30) << QSize(100, 40) << 1 << QSize(40, 40);
    QTest::newRow("cover") << QSize(30, 30) << QSize(100, 40) << 2 << QSize(100, 100);
    // 41 x 9 mm at step 0.2: 205 x 45 pixels.
    QTest::newRow("wide picture kept inside, at least a row")
        << QSize(3145735, 5) << QSize(205, 45) << 1 << QSize(205, 1);
    // 45 x 3,145,735 / 5 = 28,311,615 columns: 1.27e9 pixels.
    QTest::newRow("wide picture covering") << QSize(3145735, 5) << QSize(205, 45) << 2 << refused;
    // 205 x 63,493 / 7 = 1,859,437 rows: 3.8e8 pixels.
    QTest::newRow("tall picture covering") << QSize(7, 63493) << QSize(205, 45) << 2 << refused;
    // 5000 x 20,000 is the bound itself; 5000 x 25,000 passes it.
    QTest::newRow("covering at the bound")
        << QSize(1, 4) << QSize(5000, 5000) << 2 << QSize(5000, 20000);
    QTest::newRow("covering past the bound") << QSize(1, 5) << QSize(5000, 5000) << 2 << refused;
    // 45 x 10^8 columns: past the int range.
    QTest::newRow("covering past the int range")
        << QSize(100000000, 1) << QSize(45, 45) << 2 << refused;
    QTest::newRow("no picture") << QSize(0, 5) << QSize(45, 45) << 2 << refused;
    QTest::newRow("no target") << QSize(5, 5) << QSize(0, 45) << 0 << refused;
}

void TstCImageToLaser::scaledSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, target);
    QFETCH(int, mode);
    QFETCH(QSize, scaled);
    QCOMPARE(CImageToLaser::scaledPictureSize(picture, target.width(), target.height(), mode),
             scaled);
}

void TstCImageToLaser::coveringPictureBounded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("scaled");
    // Pictures of a few bytes (8-bit run-length BMP) claiming many pixels, onto 205 x 45.
    const QString wide = QStringLiteral(ZEL_TEST_DATA "/wide-3145735x5.bmp");
    const QString tall = QStringLiteral(ZEL_TEST_DATA "/tall-7x63493.bmp");
    QTest::newRow("wide covering") << wide << 2 << QSize();
    QTest::newRow("tall covering") << tall << 2 << QSize();
    QTest::newRow("wide kept inside") << wide << 1 << QSize(205, 1);
    QTest::newRow("tall kept inside") << tall << 1 << QSize(1, 45);
    QTest::newRow("tall ignoring the aspect") << tall << 0 << QSize(205, 45);
}

void TstCImageToLaser::coveringPictureBounded()
{
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(QSize, scaled);
    // Set against the expected answer: the read must say it.
    bool tooLarge = scaled.isValid();
    const QImage picture = CImageToLaser::readScaledPicture(file, 205, 45, mode, &tooLarge);
    QCOMPARE(picture.isNull(), !scaled.isValid());
    if (scaled.isValid())
        QCOMPARE(picture.size(), scaled);
    QCOMPARE(tooLarge, !scaled.isValid());
}

void TstCImageToLaser::compilerSamplesRasterLines()
{
    CompilerThreadRig rig;
    CImageToLaser sampler;
    // 300 columns over 3000 steps of the rig (1024 a unit): 10 steps a column. Row 1 is black
    // and white in turn, row 0 white.
    QImage image(300, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int c = 0; c < 300; c += 2)
        image.setPixel(c, 1, qRgb(0, 0, 0));
    sampler.setPicture(image);
    sampler.sizeX = 3000 / 1024.0;
    ImageToLaser = &sampler;
    QVERIFY(rig.start());
    rig.push(C_program_start);
    // Row 1 from X 0 with 100 steps of run-out past the picture's edge.
    cmdNodeComplex_t raster = lineNode(0.0, 3100, NodeRasterLine);
    raster.header.nodeFlags = 1;
    rig.push(raster);
    cmdNodeComplex_t beyond = lineNode(3100 / 1024.0, 600, NodeRasterLine);
    beyond.header.nodeFlags = 0;
    rig.push(beyond);
    QVERIFY(rig.settle());
    QList<int> powers, durations;
    int rasterSteps = 0;
    for (int n = 1; blockType(n) != -1; ++n) {
        if (blockType(n) == int(CadrPowerData)) {
            const S_pwmdata_t data = blockBytes<S_pwmdata_t>(n);
            QVERIFY(int(data.count) <= S_pwmdata_t::MaxPairs);
            for (int k = 0; k < data.count; ++k) {
                powers << data.pair[k].power;
                durations << data.pair[k].duration;
            }
        } else if (blockType(n) == int(CadrRasterLine)) {
            rasterSteps += blockBytes<S_clinex_t>(n).nstep;
        }
    }
    QCOMPARE(rasterSteps, 3700);
    QCOMPARE(std::accumulate(durations.begin(), durations.end(), 0), 3700);
    // Column 0 of row 1 is black.
    QList<int> expectedPowers, expectedDurations;
    for (int c = 0; c < 300; ++c) {
        expectedPowers << (c % 2 ? 229 : 26);
        expectedDurations << 10;
    }
    expectedPowers << 0;
    expectedDurations << 100;
    // The second line (row 0) starts past the picture: dark all along, 600 = 3 x 200 + 0.
    expectedPowers << 0 << 0 << 0 << 0;
    expectedDurations << 200 << 200 << 200 << 0;
    QCOMPARE(powers, expectedPowers);
    QCOMPARE(durations, expectedDurations);
}

ZEL_TEST(TstCImageToLaser)
#include "tst_cimagetolaser.moc"
