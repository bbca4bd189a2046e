// Line and raster line blocks: the bytes worked out by hand, the step count, compiling from the
// model's position, shortening, the step-count limit, and lines of 1 to 8 axes run on the model.
#include "compilerig.h"

#include <motion/clinex.h>
#include <motion/cpwmdata.h>
#include <motion/criticalcompilerstop.h>
#include <motion/s_clinex_t.h>
#include <motion/s_pwmdata_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <limits>
#include <memory>

class TstCLineX : public QObject
{
    Q_OBJECT

private slots:
    void bytesByHand();
    void stepsFromMoveTime_data();
    void stepsFromMoveTime();
    void zeroStepsBecomeOne();
    void startFromModelPosition_data();
    void startFromModelPosition();
    void correctStart();
    void correctEndAndNumStep();
    void shorteningOutOfRange();
    void tooManySteps_data();
    void tooManySteps();
    void rasterLinePowerBlocks();
    void rasterRunsFitAByte();
    void speedOutOfRange_data();
    void speedOutOfRange();
    void badInput();
    void runOnModel_data();
    void runOnModel();
};

static QByteArray lineBytes(CLineX &line)
{
    return rawBytes(line.GetBuffer(), line.GetBuffer()[1]);
}

void TstCLineX::bytesByHand()
{
    BlockRig rig;
    // 63.5 steps of 2^-10 s: nstep = 63 + 1 = 64, T = 64 x 65 / 2 = 2080.
    cmdNodeComplex_t node = motionNode(NodeLine, 0x03, 63.5 / 1024.0);
    CLineX line(&node);
    const CFC start = point({0.0, 0.0}, {8.0, -4.0});
    const CFC end = point({1.0, -0.5});
    line.initPrivodRec(&start, nullptr, &end);
    QCOMPARE(line.nstep, 64);
    QCOMPARE(line.Compile(), 0);
    // X: d = 1024 steps, N = 1024 x 8 x 2^-10 x 2^32 = 8 x 2^32 = 00 08 00 00 00 00;
    //    P = round((1024 - 64 x 8) x 2^32 / 2080) = round(2^36 / 65) = 1057222719 = 0x3F03F03F.
    // Y: d = -512 steps, N = -4 x 2^32, low 48 bits FF FC 00 00 00 00;
    //    P = round((-512 + 64 x 4) x 2^32 / 2080) = round(-2^35 / 65) = round(-528611359.51)
    //      = -528611360, low 40 bits 2^40 - 528611360 = 0xFFE07E07E0.
    // Length 10 + 2 x 11 = 32; type 18; the number is written by the block list.
    const QByteArray expected("\x00\x20\x12\x00\x00\x00\x00"
                              "\x40\x00"
                              "\x03"
                              "\x00\x08\x00\x00\x00\x00"
                              "\x00\x3f\x03\xf0\x3f"
                              "\xff\xfc\x00\x00\x00\x00"
                              "\xff\xe0\x7e\x07\xe0",
                              32);
    QCOMPARE(lineBytes(line), expected);
    QCOMPARE(line.DriveCmd, quint8(CadrLine));
    QVERIFY(!line.rasterMode);
    QCOMPARE(line.rasterIndex, -1);
    QVERIFY(line.endAbsolute);
    QVERIFY(!line.machineCoords);
    QCOMPARE(criticalCompilerStop(), 0);
}

void TstCLineX::stepsFromMoveTime_data()
{
    QTest::addColumn<double>("steps"); // moveTime in step periods
    QTest::addColumn<int>("nstep");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no time") << 0.0 << 1 << QString();
    QTest::newRow("within the first step") << 0.75 << 1 << QString();
    QTest::newRow("just over one") << 1.25 << 2 << QString();
    QTest::newRow("62000 steps") << 61999.5 << 62000 << QString();
    QTest::newRow("above 62000") << 62000.5 << 62001 << ">62000 steps: line privodrec num=";
    QTest::newRow("negative") << -3.5 << -2 << "??nstep line";
}

void TstCLineX::stepsFromMoveTime()
{
    QFETCH(double, steps);
    QFETCH(int, nstep);
    QFETCH(QString, warning);
    BlockRig rig;
    LogCapture log;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, steps / 1024.0);
    CLineX line(&node);
    QCOMPARE(line.nstep, nstep);
    line.initPrivodRec(nullptr, nullptr, nullptr);
    QCOMPARE(line.nstep, nstep);
    if (warning.isEmpty())
        QVERIFY(!log.contains("nstep"));
    else
        QVERIFY(log.contains(warning));
}

void TstCLineX::zeroStepsBecomeOne()
{
    BlockRig rig;
    LogCapture log;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, -3.5 / 1024.0);
    CLineX line(&node);
    const CFC start = point({0.0});
    const CFC end = point({1.0 / 1024.0});
    line.initPrivodRec(&start, nullptr, &end);
    line.Compile();
    QVERIFY(log.contains("CLineX nstep -> 1"));
    QCOMPARE(line.nstep, 1);
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(line.GetBuffer());
    QCOMPARE(int(bytes->nstep), 1);
    // One step of one step: N = 0, P = 2^32.
    QCOMPARE(bytes->axis[0].increment(), qint64(1) << 32);
}

void TstCLineX::startFromModelPosition_data()
{
    QTest::addColumn<double>("gapX");
    QTest::addColumn<double>("gapY");
    QTest::addColumn<bool>("fromActual");
    QTest::newRow("0.004 + 0.005") << 0.004 << -0.005 << true;
    QTest::newRow("0.006 + 0.005") << 0.006 << 0.005 << false;
}

void TstCLineX::startFromModelPosition()
{
    QFETCH(double, gapX);
    QFETCH(double, gapY);
    QFETCH(bool, fromActual);
    RunRig rig;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x03, 0.2);
    CLineX line(&node);
    const CFC planned = point({10.0, 20.0}, {50.0, 0.0});
    const CFC end = point({20.0, 25.0}, {50.0, 50.0});
    line.initPrivodRec(&planned, nullptr, &end);
    // The model stands a little off the planned start (whole steps).
    CFC actual = point({10.0 + gapX, 20.0 + gapY}, {50.0, 0.0});
    rig.place(actual);
    line.TryCompile(actual, true);
    // The block keeps its planned start for the next steps of the compiler.
    QCOMPARE(line.startPoint.point[0].position, 10.0);
    rig.model.LineXInit(reinterpret_cast<const S_clinex_t *>(line.GetBuffer()));
    rig.model.LineXNStep(line.nstep);
    if (fromActual) {
        // On the target but for the rounding of the increment, T x 2^-33 steps at most.
        QVERIFY(rig.deviation(end) < 1e-3);
    } else {
        // Compiled from the planned start, the model keeps the gap of 6 and 5 steps.
        QVERIFY(std::fabs(rig.model.axis(0).position / RunRig::TwoPow32 - 20006.0) < 0.01);
        QVERIFY(std::fabs(rig.model.axis(1).position / RunRig::TwoPow32 - 25005.0) < 0.01);
    }
    // Without useActual the planned start counts whatever the gap.
    CLineX planned2(&node);
    planned2.initPrivodRec(&planned, nullptr, &end);
    CFC near = point({10.001, 20.0}, {50.0, 0.0});
    planned2.TryCompile(near, false);
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(planned2.GetBuffer());
    rig.place(planned);
    rig.model.LineXInit(bytes);
    rig.model.LineXNStep(planned2.nstep);
    QVERIFY(rig.deviation(end) < 0.01);
}

void TstCLineX::correctStart()
{
    BlockRig rig;
    // 100 steps: 99.5 periods. X from rest to 2 units at 1024 steps per unit.
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, 99.5 / 1024.0);
    CLineX line(&node);
    const CFC start = point({0.0}, {0.0});
    const CFC end = point({2.0});
    line.initPrivodRec(&start, nullptr, &end);
    QCOMPARE(line.nstep, 100);
    line.Compile();
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(line.GetBuffer());
    // N = 0; P = round(2048 x 2^32 / 5050).
    const qint64 p = std::llround(2048.0 * RunRig::TwoPow32 / 5050.0);
    QCOMPARE(bytes->axis[0].velocity(), qint64(0));
    QCOMPARE(bytes->axis[0].increment(), p);
    line.CorrectStart(10);
    QCOMPARE(line.nstep, 10);
    QCOMPARE(int(bytes->nstep), 10);
    // The velocity of step 90 is N + 90 P; the increment stays.
    QCOMPARE(bytes->axis[0].velocity(), 90 * p);
    QCOMPARE(bytes->axis[0].increment(), p);
}

void TstCLineX::correctEndAndNumStep()
{
    BlockRig rig;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, 99.5 / 1024.0);
    CLineX line(&node);
    const CFC start = point({0.0}, {1.0});
    const CFC end = point({100.0 / 1024.0});
    line.initPrivodRec(&start, nullptr, &end);
    line.Compile();
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(line.GetBuffer());
    const qint64 n = bytes->axis[0].velocity();
    line.CorrectEnd(30);
    QCOMPARE(line.nstep, 70);
    QCOMPARE(int(bytes->nstep), 70);
    QCOMPARE(bytes->axis[0].velocity(), n);
    line.CorrectNumStep(12);
    QCOMPARE(int(bytes->nstep), 12);
    QCOMPARE(line.nstep, 70);
}

void TstCLineX::shorteningOutOfRange()
{
    BlockRig rig;
    LogCapture log;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, 9.5 / 1024.0);
    CLineX line(&node);
    const CFC start = point({0.0}, {1.0});
    const CFC end = point({10.0 / 1024.0});
    line.initPrivodRec(&start, nullptr, &end);
    line.Compile();
    const QByteArray before = lineBytes(line);
    line.CorrectEnd(10);
    line.CorrectEnd(-1);
    line.CorrectStart(0);
    line.CorrectStart(11);
    line.CorrectNumStep(0);
    line.CorrectNumStep(70000);
    QCOMPARE(line.nstep, 10);
    QCOMPARE(lineBytes(line), before);
    QCOMPARE(log.count("CLineX::Correct"), 6);
}

void TstCLineX::tooManySteps_data()
{
    QTest::addColumn<double>("periods");
    QTest::addColumn<bool>("stops");
    QTest::newRow("65535 steps") << 65534.5 << false;
    QTest::newRow("65536 steps") << 65535.5 << true;
    // The interpreter's longest piece: 60,000 x 0.00025 s over a step period of 0.000081 s.
    QTest::newRow("longest piece") << 60000 * 0.00025 / 0.000081 << true;
}

void TstCLineX::tooManySteps()
{
    QFETCH(double, periods);
    QFETCH(bool, stops);
    BlockRig rig;
    WorkMode.stepPeriod = 0.000081;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, periods * 0.000081);
    CLineX line(&node);
    const CFC start = point({0.0}, {1.0});
    const CFC end = point({10.0});
    line.initPrivodRec(&start, nullptr, &end);
    line.Compile();
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(line.GetBuffer());
    if (!stops) {
        QCOMPARE(criticalCompilerStop(), 0);
        QCOMPARE(int(bytes->nstep), 65535);
        QCOMPARE(int(bytes->header.length), 21);
        return;
    }
    QCOMPARE(criticalCompilerStop(), int(StopTooManySteps));
    // Not the count cut to 16 bits: one step without motion.
    QCOMPARE(int(bytes->nstep), 1);
    QCOMPARE(int(bytes->mask), 0);
    QCOMPARE(int(bytes->header.length), 10);
}

void TstCLineX::rasterLinePowerBlocks()
{
    BlockRig rig;
    // 300 pixels alternating between two powers, 1 step each.
    QVector<quint8> row;
    for (int i = 0; i < 300; ++i)
        row << quint8(i % 2 ? 200 : 10);
    FakeImageToLaser laser(row);
    ImageToLaser = &laser;
    cmdNodeComplex_t node = motionNode(NodeRasterLine, 0x01, 299.5 / 1024.0, 42);
    CLineX line(&node);
    QVERIFY(line.rasterMode);
    QCOMPARE(line.rasterIndex, 42);
    QCOMPARE(line.DriveCmd, quint8(CadrRasterLine));
    const CFC start = point({5.0}, {1.0});
    const CFC end = point({5.0 + 300.0 / 1024.0}, {1.0});
    line.initPrivodRec(&start, nullptr, &end);
    QCOMPARE(line.nstep, 300);
    line.Compile();
    ImageToLaser = nullptr;
    QCOMPARE(int(line.GetBuffer()[2]), int(CadrRasterLine));
    QCOMPARE(laser.lastRow, 42);
    QCOMPARE(laser.lastStart, 5.0);
    QCOMPARE(laser.lastEnd, 5.0 + 300.0 / 1024.0);
    QList<CDataLine> &pairs = laser.dataLines();
    QCOMPARE(pairs.size(), 300);

    // 116 pairs a block: 8 + 2 x 116 = 240 bytes, the most a link frame carries.
    const int expectedCounts[3] = {116, 116, 68};
    const int expectedLeft[3] = {184, 68, 0};
    int total = 0;
    for (int b = 0; b < 3; ++b) {
        CPWMData power(&line);
        QCOMPARE(power.numNC, line.numNC);
        QCOMPARE(power.nstep, 0);
        const int steps = power.SetData(&pairs);
        const S_pwmdata_t *bytes = reinterpret_cast<const S_pwmdata_t *>(power.GetBuffer());
        QCOMPARE(int(bytes->count), expectedCounts[b]);
        QCOMPARE(steps, expectedCounts[b]);
        QCOMPARE(int(bytes->header.type), int(CadrPowerData));
        QCOMPARE(int(bytes->header.length), 8 + 2 * expectedCounts[b]);
        QVERIFY(int(bytes->header.length) <= S_cadrheader_t::MaxLength);
        QCOMPARE(pairs.size(), expectedLeft[b]);
        // The pairs keep their order: the first of the first block is pixel 0.
        if (b == 0) {
            QCOMPARE(int(bytes->pair[0].power), 10);
            QCOMPARE(int(bytes->pair[1].power), 200);
            QCOMPARE(int(bytes->pair[0].duration), 1);
        }
        total += steps;
    }
    QCOMPARE(total, line.nstep);

    // The copy sent after each power block: the same bytes with the steps its pairs cover.
    std::unique_ptr<CPrivodRec> copy(line.clone());
    QVERIFY(dynamic_cast<CLineX *>(copy.get()));
    QCOMPARE(rawBytes(copy->GetBuffer(), 21), rawBytes(line.GetBuffer(), 21));
    static_cast<CLineX *>(copy.get())->CorrectNumStep(68);
    QCOMPARE(int(reinterpret_cast<const S_clinex_t *>(copy->GetBuffer())->nstep), 68);
    QCOMPARE(int(reinterpret_cast<const S_clinex_t *>(line.GetBuffer())->nstep), 300);
}

void TstCLineX::rasterRunsFitAByte()
{
    BlockRig rig;
    // One power over 600 steps: 255 + 255 + 90.
    FakeImageToLaser laser({77});
    ImageToLaser = &laser;
    cmdNodeComplex_t node = motionNode(NodeRasterLine, 0x01, 599.5 / 1024.0, 3);
    CLineX line(&node);
    const CFC start = point({0.0}, {1.0});
    const CFC end = point({600.0 / 1024.0}, {1.0});
    line.initPrivodRec(&start, nullptr, &end);
    line.Compile();
    ImageToLaser = nullptr;
    QList<CDataLine> &pairs = laser.dataLines();
    QCOMPARE(pairs.size(), 3);
    CPWMData power(&line);
    QCOMPARE(power.SetData(&pairs), 600);
    const S_pwmdata_t *bytes = reinterpret_cast<const S_pwmdata_t *>(power.GetBuffer());
    QCOMPARE(int(bytes->pair[0].duration), 255);
    QCOMPARE(int(bytes->pair[1].duration), 255);
    QCOMPARE(int(bytes->pair[2].duration), 90);
    QCOMPARE(int(bytes->pair[2].power), 77);

    // Without an image object the raster line is still a complete block.
    LogCapture log;
    CLineX alone(&node);
    alone.initPrivodRec(&start, nullptr, &end);
    alone.Compile();
    QVERIFY(log.contains("without an image"));
    QCOMPARE(int(alone.GetBuffer()[1]), 21);
}

void TstCLineX::speedOutOfRange_data()
{
    QTest::addColumn<double>("startSpeed"); // units/s, 1 step per step each
    QTest::addColumn<double>("distance");   // units over 10 steps
    QTest::addColumn<int>("code");
    // Slowing down from 251 to about 200 steps per step: P = (2230 - 2510) / 55 = -5.09.
    QTest::newRow("start 251 steps per step") << 251.0 << 2230.0 / 1024.0 << 2;
    // From rest to 300 steps per step: 1650 steps in 10 steps.
    QTest::newRow("end 300 steps per step") << 0.0 << 1650.0 / 1024.0 << 3;
    QTest::newRow("250 steps per step") << 250.0 << 2500.0 / 1024.0 << 0;
}

void TstCLineX::speedOutOfRange()
{
    QFETCH(double, startSpeed);
    QFETCH(double, distance);
    QFETCH(int, code);
    BlockRig rig;
    cmdNodeComplex_t node = motionNode(NodeLine, 0x01, 9.5 / 1024.0);
    CLineX line(&node);
    const CFC start = point({0.0}, {startSpeed});
    const CFC end = point({distance});
    line.initPrivodRec(&start, nullptr, &end);
    QCOMPARE(line.nstep, 10);
    line.Compile();
    QCOMPARE(criticalCompilerStop(), code);
    // Written all the same, for the caller to keep or drop.
    QCOMPARE(int(line.GetBuffer()[1]), 21);
}

void TstCLineX::badInput()
{
    BlockRig rig;
    LogCapture log;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No axes: a block of the header, nstep and mask only.
    cmdNodeComplex_t empty = motionNode(NodeLine, 0x00, 0.01);
    CLineX none(&empty);
    const CFC start = point({1.0, 2.0}, {nan, 1.0});
    const CFC end = point({nan, 2.0 + 10.0 / 1024.0});
    none.initPrivodRec(&start, nullptr, &end);
    none.Compile();
    QVERIFY(log.contains("Linear Mask==0!!!"));
    QCOMPARE(int(none.GetBuffer()[1]), 10);
    // No time and positions and speeds that are not numbers: one step, finite records.
    cmdNodeComplex_t node = motionNode(NodeLine, 0x03, nan);
    CLineX line(&node);
    line.initPrivodRec(&start, nullptr, &end);
    QCOMPARE(line.nstep, 1);
    line.Compile();
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(line.GetBuffer());
    QCOMPARE(int(bytes->header.length), 32);
    QCOMPARE(bytes->axis[0].velocity(), qint64(0));
    QCOMPARE(bytes->axis[0].increment(), qint64(0));
    // Y: 10 steps in one step from 1 step per step: P = 9 x 2^32.
    QCOMPARE(bytes->axis[1].increment(), qint64(9) << 32);
}

void TstCLineX::runOnModel_data()
{
    QTest::addColumn<int>("axes");
    QTest::addColumn<double>("moveTime");
    for (int axes = 1; axes <= 8; ++axes)
        QTest::newRow(qPrintable(QStringLiteral("%1 axes").arg(axes))) << axes << 0.3 + axes * 0.01;
}

void TstCLineX::runOnModel()
{
    QFETCH(int, axes);
    QFETCH(double, moveTime);
    RunRig rig;
    const quint16 mask = quint16((1 << axes) - 1);
    cmdNodeComplex_t node = motionNode(NodeLine, mask, moveTime);
    CLineX line(&node);
    CFC start;
    CFC end;
    for (int i = 0; i < axes; ++i) {
        // Distances of both signs; speeds that accelerate some axes and slow others down.
        const double distance = (i % 2 ? -1.0 : 1.0) * (3.0 + 1.7 * i);
        start.point[i] = {1.0 + i, 0.5 * distance / moveTime};
        end.point[i] = {1.0 + i + distance, 1.5 * distance / moveTime};
    }
    line.initPrivodRec(&start, nullptr, &end);
    rig.place(start);
    line.TryCompile(start, true);
    QCOMPARE(criticalCompilerStop(), 0);
    const S_clinex_t *bytes = reinterpret_cast<const S_clinex_t *>(line.GetBuffer());
    QCOMPARE(int(bytes->header.length), 10 + 11 * axes);
    rig.model.LineXInit(bytes);
    rig.model.LineXNStep(line.nstep);
    QVERIFY2(rig.deviation(end) <= 2.0, qPrintable(QString::number(rig.deviation(end))));
}

ZEL_TEST(TstCLineX)
#include "tst_clinex.moc"
