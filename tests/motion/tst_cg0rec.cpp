// Rapid blocks: the leading axis and its speed ratio, the ramp, the parameter checks and their
// stop codes, bytes worked out by hand, and rapids run on the model.
#include "compilerig.h"

#include <motion/cg0rec.h>
#include <motion/criticalcompilerstop.h>
#include <motion/s_cg0_t.h>
#include <support/logcapture.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>

class TstCG0Rec : public QObject
{
    Q_OBJECT

private slots:
    void leadingAxisByHand();
    void slowerAxisSetsTheRatio();
    void ramp_data();
    void ramp();
    void emptyMask();
    void parameterFaults_data();
    void parameterFaults();
    void relativeDistances();
    void notANumber();
    void inchTargets_data();
    void inchTargets();
    void runOnModel_data();
    void runOnModel();
};

// A rapid node whose axes of `mask` carry `accel` (units/s^2).
static cmdNodeComplex_t rapidNode(quint16 mask, double accel, quint32 flags = RapidAbsolute)
{
    cmdNodeComplex_t node = motionNode(NodeRapid, mask, 0.0, flags);
    for (int j = 0; j < 8; ++j)
        if (mask & (1 << j))
            node.setEntry(j, PLpointSingle_t{0.0, 0.0, 0.0, accel});
    return node;
}

static const S_cg0_t *rapidBytes(CG0Rec &rapid)
{
    return reinterpret_cast<const S_cg0_t *>(rapid.GetBuffer());
}

void TstCG0Rec::leadingAxisByHand()
{
    BlockRig rig;
    CPrivodRec::setStepMode(true);
    cmdNodeComplex_t node = rapidNode(0x03, 1000.0);
    CG0Rec rapid(&node);
    QCOMPARE(rapid.nstep, -1);
    QCOMPARE(rapid.rapidAccel[0], 1000.0);
    QCOMPARE(rapid.rapidAccel[2], 0.0);
    QVERIFY(rapid.endAbsolute);
    const CFC start = point({0.0, 0.0});
    const CFC end = point({100.0, 10.0}, {1000.0, 1000.0});
    rapid.initPrivodRec(&start, nullptr, &end);
    QCOMPARE(rapid.nstep, -1);
    rapid.Compile();
    QCOMPARE(rapid.leadingAxis, 0);
    QCOMPARE(rapid.speedRatio, 1.0);
    QCOMPARE(criticalCompilerStop(), 0);
    // t_X = 0.1 s, t_Y = 0.01 s: X leads, K = 1.
    // bd = 65536 x 1000 x 1024 x 2^-10 = 65536000 = 0x03E80000;
    // ad = 2^24 x 1000 x 1024 x 2^-20 = 16384000 = 0x00FA0000; q = 65536000 x 256 / 16384000
    // = 1024, no ramp change. Targets 102400 = 0x19000 and 10240 = 0x2800 steps.
    const QByteArray expected("\x00\x1a\x1c\x00\x00\x00\x00"
                              "\x00\x10"
                              "\x00\x00\xe8\x03"
                              "\x00\x00\xfa\x00"
                              "\x03"
                              "\x00\x90\x01\x00"
                              "\x00\x28\x00\x00",
                              26);
    QCOMPARE(rawBytes(rapid.GetBuffer(), 26), expected);
}

void TstCG0Rec::slowerAxisSetsTheRatio()
{
    BlockRig rig;
    CPrivodRec::setStepMode(true);
    cmdNodeComplex_t node = rapidNode(0x03, 1000.0);
    CG0Rec rapid(&node);
    const CFC start = point({0.0, 0.0});
    const CFC end = point({100.0, 100.0}, {1000.0, 500.0});
    rapid.initPrivodRec(&start, nullptr, &end);
    rapid.Compile();
    // Equal distances: the first axis leads; o = 0.1 s, w = 0.2 s, K = 0.5, so
    // bd = 65536 x 1000 x 0.5 = 32768000.
    QCOMPARE(rapid.leadingAxis, 0);
    QCOMPARE(rapid.speedRatio, 0.5);
    QCOMPARE(rapidBytes(rapid)->peakVelocity, 32768000);
    QCOMPARE(criticalCompilerStop(), 0);
}

void TstCG0Rec::ramp_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("ad");
    // accel 1: ad = 2^24 x 1024 x 2^-20 = 16384; bd = 65536 x speed; q = bd x 256 / 16384.
    // 97.65625 units/s: bd = 6400000, q = 100000, 100000 / 62000 = 1: the word stays.
    QTest::newRow("q 100000") << 97.65625 << 16384;
    // 126.953125 units/s: bd = 8320000, q = 130000, 130000 / 62000 = 2: doubled.
    QTest::newRow("q 130000") << 126.953125 << 32768;
    // 48.828125 units/s: q = 50000, no change.
    QTest::newRow("q 50000") << 48.828125 << 16384;
}

void TstCG0Rec::ramp()
{
    QFETCH(double, speed);
    QFETCH(int, ad);
    BlockRig rig;
    cmdNodeComplex_t node = rapidNode(0x01, 1.0);
    CG0Rec rapid(&node);
    const CFC start = point({0.0});
    const CFC end = point({50.0}, {speed});
    rapid.initPrivodRec(&start, nullptr, &end);
    rapid.Compile();
    QCOMPARE(rapidBytes(rapid)->acceleration, ad);
    QCOMPARE(rapidBytes(rapid)->peakVelocity, int(std::lround(65536 * speed)));
    QCOMPARE(criticalCompilerStop(), 0);
}

void TstCG0Rec::emptyMask()
{
    BlockRig rig;
    cmdNodeComplex_t node = rapidNode(0x00, 1.0);
    CG0Rec rapid(&node);
    const CFC start = point({0.0});
    const CFC end = point({50.0}, {100.0});
    rapid.initPrivodRec(&start, nullptr, &end);
    rapid.Compile();
    QCOMPARE(criticalCompilerStop(), 6);
    QCOMPARE(rawBytes(rapid.GetBuffer() + 9, 8), QByteArray("\x14\x00\x00\x00\xe8\x03\x00\x00", 8));
    QCOMPARE(int(rapid.GetBuffer()[1]), 18);
    QCOMPARE(int(rapid.GetBuffer()[2]), int(CadrRapid));
    QCOMPARE(int(rapid.GetBuffer()[17]), 0);
}

void TstCG0Rec::parameterFaults_data()
{
    QTest::addColumn<quint16>("mask");
    QTest::addColumn<double>("speedX");
    QTest::addColumn<double>("speedY");
    QTest::addColumn<double>("accel");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("bd");
    // The leading axis Y (1) with 50 units against X's 10.
    QTest::newRow("no speed: bd 0") << quint16(0x03) << 100.0 << 0.0 << 1.0 << 256 + 8 << 20;
    // A moving axis without speed would take for ever: K = 0, no NaN, the same stop.
    QTest::newRow("other axis without speed")
        << quint16(0x03) << 0.0 << 100.0 << 1.0 << 256 + 8 << 20;
    QTest::newRow("negative speed")
        << quint16(0x03) << 100.0 << -100.0 << 1.0 << 256 + 8 << -6553600;
    // 300 steps per step above the normal mode's 250.
    QTest::newRow("bd above MaxBDelta")
        << quint16(0x03) << 300.0 << 300.0 << 1.0 << 256 + 9 << 19660800;
    // 2^24 x 20000 x 2^-10 = 327680000: 19 steps per step per step above 16.
    QTest::newRow("ad above MaxADelta")
        << quint16(0x03) << 100.0 << 100.0 << 20000.0 << 256 + 10 << 6553600;
}

void TstCG0Rec::parameterFaults()
{
    QFETCH(quint16, mask);
    QFETCH(double, speedX);
    QFETCH(double, speedY);
    QFETCH(double, accel);
    QFETCH(int, code);
    QFETCH(int, bd);
    BlockRig rig;
    LogCapture log;
    cmdNodeComplex_t node = rapidNode(mask, accel);
    CG0Rec rapid(&node);
    const CFC start = point({0.0, 0.0});
    const CFC end = point({10.0, 50.0}, {speedX, speedY});
    rapid.initPrivodRec(&start, nullptr, &end);
    rapid.Compile();
    QCOMPARE(rapid.leadingAxis, 1);
    QVERIFY(std::isfinite(rapid.speedRatio));
    QCOMPARE(criticalCompilerStop(), code);
    QVERIFY(log.contains("G0-VALIDATE::: bd="));
    QCOMPARE(rapidBytes(rapid)->peakVelocity, bd);
    // The bytes are complete all the same.
    QCOMPARE(int(rapid.GetBuffer()[1]), 26);
    QCOMPARE(rapidBytes(rapid)->target[1], 51200);
}

void TstCG0Rec::relativeDistances()
{
    BlockRig rig;
    // A relative rapid carries displacements: X -30 (30 units), Y +20 from a start far away.
    cmdNodeComplex_t node = rapidNode(0x03, 1.0, 0);
    CG0Rec rapid(&node);
    QVERIFY(!rapid.endAbsolute);
    const CFC start = point({500.0, 500.0});
    const CFC end = point({-30.0, 20.0}, {100.0, 100.0});
    rapid.initPrivodRec(&start, nullptr, &end);
    rapid.Compile();
    QCOMPARE(rapid.leadingAxis, 0);
    QCOMPARE(rapid.speedRatio, 1.0);
    QCOMPARE(rapidBytes(rapid)->target[0], -30720);
    QCOMPARE(copyOf(rapidBytes(rapid)->word), quint16(0));
}

void TstCG0Rec::notANumber()
{
    BlockRig rig;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A target that is not a number is no target of 0: the job stops.
    cmdNodeComplex_t node = rapidNode(0x03, nan);
    CG0Rec rapid(&node);
    const CFC start = point({0.0, 0.0});
    const CFC end = point({nan, 5.0}, {100.0, 100.0});
    rapid.initPrivodRec(&start, nullptr, &end);
    rapid.Compile();
    QCOMPARE(criticalCompilerStop(), 8);
    QCOMPARE(rapidBytes(rapid)->target[0], 0);
    QCOMPARE(rapidBytes(rapid)->target[1], 5120);
    // Y leads at bd = 6553600. The acceleration is no number: the smallest word, 4, and the
    // ramp q = bd x 64 = 419430400 makes it 4 x (419430400 / 62000) = 4 x 6765 = 27060.
    QCOMPARE(rapid.leadingAxis, 1);
    QCOMPARE(rapidBytes(rapid)->acceleration, 27060);

    // The leading axis Y without a speed: bd 0, stop 256 + 8, and the placeholder words.
    clearCriticalCompilerStop();
    CG0Rec slow(&node);
    const CFC there = point({2.0, 5.0}, {100.0, nan});
    slow.initPrivodRec(&start, nullptr, &there);
    slow.Compile();
    QCOMPARE(slow.leadingAxis, 1);
    QVERIFY(std::isfinite(slow.speedRatio));
    QCOMPARE(criticalCompilerStop(), 256 + 8);
    QCOMPARE(rapidBytes(slow)->peakVelocity, 20);
    QCOMPARE(rapidBytes(slow)->acceleration, 1000);
}

void TstCG0Rec::inchTargets_data()
{
    // Millimetre targets of a G21 program on an inch machine of 200 steps per inch: the
    // program scales them by 1/25.4, which leaves 25.4 mm a hair below one inch.
    QTest::addColumn<double>("mm");
    QTest::addColumn<int>("steps");
    QTest::newRow("25.4 mm is 1 in") << 25.4 << 200;
    QTest::newRow("12.7 mm is 0.5 in") << 12.7 << 100;
    QTest::newRow("50.8 mm is 2 in") << 50.8 << 400;
    QTest::newRow("6.35 mm is 0.25 in") << 6.35 << 50;
    QTest::newRow("-25.4 mm is -1 in") << -25.4 << -200;
    QTest::newRow("2.5 mm is 19.685 steps") << 2.5 << 20;
    QTest::newRow("101.6 mm is 4 in") << 101.6 << 800;
}

void TstCG0Rec::inchTargets()
{
    QFETCH(double, mm);
    QFETCH(int, steps);
    BlockRig rig;
    for (double &k : WorkMode.stepsPerUnit)
        k = 200.0;
    const double inch = mm * (1.0 / 25.4);
    for (const quint32 flags : {quint32(RapidAbsolute), quint32(0)}) {
        cmdNodeComplex_t node = rapidNode(0x01, 10.0, flags);
        CG0Rec rapid(&node);
        const CFC start = point({0.0});
        const CFC end = point({inch}, {10.0});
        rapid.initPrivodRec(&start, nullptr, &end);
        rapid.Compile();
        QCOMPARE(rapidBytes(rapid)->target[0], steps);
    }
}

void TstCG0Rec::runOnModel_data()
{
    QTest::addColumn<quint16>("mask");
    QTest::addColumn<quint32>("flags");
    QTest::newRow("absolute XY") << quint16(0x03) << quint32(RapidAbsolute);
    QTest::newRow("absolute XYZ") << quint16(0x07) << quint32(RapidAbsolute);
    QTest::newRow("absolute all") << quint16(0xff) << quint32(RapidAbsolute);
    QTest::newRow("relative XZ") << quint16(0x05) << quint32(0);
}

void TstCG0Rec::runOnModel()
{
    QFETCH(quint16, mask);
    QFETCH(quint32, flags);
    RunRig rig;
    cmdNodeComplex_t node = rapidNode(mask, 2000.0, flags);
    CG0Rec rapid(&node);
    CFC start;
    CFC end;
    CFC expected;
    for (int i = 0; i < 8; ++i) {
        start.point[i].position = 2.0 * i;
        if (!(mask & (1 << i))) {
            end.point[i].position = start.point[i].position;
            expected.point[i].position = start.point[i].position;
            continue;
        }
        const double target = 10.25 + 3.5 * i;
        end.point[i] = {flags ? target : target - start.point[i].position, 200.0};
        expected.point[i].position = target;
    }
    rapid.initPrivodRec(&start, nullptr, &end);
    rig.place(start);
    rapid.Compile();
    QCOMPARE(criticalCompilerStop(), 0);
    rig.model.CmdG0(rapidBytes(rapid));
    QVERIFY2(rig.deviation(expected) <= 2.0, qPrintable(QString::number(rig.deviation(expected))));
}

ZEL_TEST(TstCG0Rec)
#include "tst_cg0rec.moc"
