// Arc blocks: the bytes of a quarter circle worked out by hand, the swept angle, the radius
// change, the speed sign, the bound of the angular acceleration, helix axes, the error
// compensation, blocks that cannot be drawn, shortening, and arcs run on the model.
#include "compilerig.h"

#include <motion/carcx.h>
#include <motion/carcy.h>
#include <motion/criticalcompilerstop.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>

class TstCArcX : public QObject
{
    Q_OBJECT

private slots:
    void quarterCircleByHand();
    void sweptAngle_data();
    void sweptAngle();
    void radiusChange_data();
    void radiusChange();
    void startSpeedOfWrongSign();
    void twoSteps_data();
    void twoSteps();
    void helixAxes_data();
    void helixAxes();
    void compensation_data();
    void compensation();
    void zeroSteps();
    void tooManySteps();
    void notFinite();
    void shorten();
    void runOnModel_data();
    void runOnModel();
    void wideArcOnModel();
};

static const quint16 ArcXY = 0x0703; // X, Y and the three centre entries
static const double HalfPi = M_PI / 2;

static const S_cavintx_t *arcBytes(CArcX &arc)
{
    return reinterpret_cast<const S_cavintx_t *>(arc.GetBuffer());
}

// An arc about `centre` in the XY plane from `start` to `end` (positions), the X and Y entries
// carrying the path speeds.
static void setArc(CArcX &arc, const CFC &start, const CFC &centre, const CFC &end)
{
    arc.initPrivodRec(&start, &centre, &end);
}

void TstCArcX::quarterCircleByHand()
{
    BlockRig rig;
    // 1.57 s of 2^-10 s steps: 1607.68, L = 1608, T = 1608 x 1609 / 2 = 1293636.
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 1.57, 1, 7);
    CArcX arc(&node);
    setArc(arc, point({1.0, 0.0}, {1.0, 1.0}), point({0.0, 0.0}), point({0.0, 1.0}, {1.0, 1.0}));
    QCOMPARE(arc.nstep, 1608);
    arc.Compile();
    QCOMPARE(criticalCompilerStop(), 0);
    // R0 = R1 = 1: dr = 0. U = 2^-10 x 1608 x 1 / 1 = 1.5703125 rad.
    // rest = pi / 2 - U = 0.000483826794896558; B = rest / T x 2^25 / pi = 0.00399464,
    //   x 65536 = 261.7928: 262 = 0x106.
    // U / L x 65536 x 2^25 / pi = 2^31 / pi = 683565275.5764, less what the rounding of B
    //   adds over the block, (262 - 261.7928) x T / L = 166.656: w = round(683565108.92) =
    //   683565109 = 0x28BE6035: byte 37 = 35, bytes 33..36 = 0x0028BE60. (B's rounding alone
    //   would sweep 4.1 angle units too far.)
    // Radii 1024 steps; start angle 0; no further axes: byte 42 = 0, length 43.
    const QByteArray expected("\x00\x2b\x13\x07\x00\x00\x00"
                              "\x48\x06"
                              "\x00\x04\x00\x00"
                              "\x00\x00\x00\x00"
                              "\x00\x00"
                              "\x00\x04\x00\x00"
                              "\x00\x00\x00\x00"
                              "\x00\x00"
                              "\x00\x00\x00\x00"
                              "\x60\xbe\x28\x00"
                              "\x35"
                              "\x06\x01\x00\x00"
                              "\x00",
                              43);
    QCOMPARE(rawBytes(arc.GetBuffer(), 43), expected);
    QCOMPARE(arc.df, HalfPi);
    QCOMPARE(arc.R0, 1.0);
    QCOMPARE(arc.dr, 0.0);
}

void TstCArcX::sweptAngle_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("startX");
    QTest::addColumn<double>("startY");
    QTest::addColumn<double>("endX");
    QTest::addColumn<double>("endY");
    QTest::addColumn<double>("df");
    QTest::newRow("ccw quarter") << 1 << 5.0 << 0.0 << 0.0 << 5.0 << HalfPi;
    QTest::newRow("cw three quarters") << -1 << 5.0 << 0.0 << 0.0 << 5.0 << -3 * HalfPi;
    QTest::newRow("cw quarter") << -1 << 0.0 << 5.0 << 5.0 << 0.0 << -HalfPi;
    QTest::newRow("ccw three quarters") << 1 << 0.0 << 5.0 << 5.0 << 0.0 << 3 * HalfPi;
    QTest::newRow("ccw half") << 1 << 5.0 << 0.0 << -5.0 << 0.0 << M_PI;
    QTest::newRow("cw half") << -1 << 5.0 << 0.0 << -5.0 << 0.0 << -M_PI;
    QTest::newRow("ccw across zero") << 1 << 0.0 << -5.0 << 0.0 << 5.0 << M_PI;
    QTest::newRow("same angle") << 1 << 5.0 << 0.0 << 5.0 << 0.0 << 0.0;
}

void TstCArcX::sweptAngle()
{
    QFETCH(int, direction);
    QFETCH(double, startX);
    QFETCH(double, startY);
    QFETCH(double, endX);
    QFETCH(double, endY);
    QFETCH(double, df);
    RunRig rig;
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 0.1, quint32(direction));
    CArcX arc(&node);
    QCOMPARE(arc.direction, direction);
    setArc(arc, point({startX, startY}), point({0.0, 0.0}), point({endX, endY}));
    arc.Compile();
    QVERIFY(std::fabs(arc.df - df) < 1e-12);
    QVERIFY(arc.phi0 >= 0.0 && arc.phi0 <= 2 * M_PI);
    QVERIFY(arc.phi1 >= 0.0 && arc.phi1 <= 2 * M_PI);
}

void TstCArcX::radiusChange_data()
{
    QTest::addColumn<double>("R1");
    QTest::addColumn<double>("dr");
    QTest::newRow("same radius") << 2.0 << 0.0;
    // max(2, 3) = 3 >= 2 x 1: a spiral.
    QTest::newRow("half as much again") << 3.0 << 1.0;
    QTest::newRow("smaller") << 1.5 << -0.5;
    // max(2, 6) = 6 < 2 x 4: no spiral.
    QTest::newRow("three times") << 6.0 << 0.0;
}

void TstCArcX::radiusChange()
{
    QFETCH(double, R1);
    QFETCH(double, dr);
    RunRig rig;
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 0.1, 1);
    CArcX arc(&node);
    setArc(arc, point({2.0, 0.0}), point({0.0, 0.0}), point({0.0, R1}));
    arc.Compile();
    QCOMPARE(arc.R0, 2.0);
    QCOMPARE(arc.dr, dr);
    // Constant speed parts of the radius change and its encoding only exist with a change.
    if (dr == 0.0) {
        QCOMPARE(arcBytes(arc)->radiusAVelocity, 0);
        QCOMPARE(int(arcBytes(arc)->radiusAAcceleration), 0);
    }
}

void TstCArcX::startSpeedOfWrongSign()
{
    BlockRig rig;
    LogCapture log;
    // A clockwise quarter whose entries carry a positive speed.
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 1.57, quint32(-1));
    CArcX arc(&node);
    setArc(arc, point({0.0, 1.0}, {1.0, 1.0}), point({0.0, 0.0}), point({1.0, 0.0}));
    arc.Compile();
    QVERIFY(log.contains("Sign on cadr:"));
    QCOMPARE(arc.startArcSpeed, -1.0);
    // The negated speed enters U: the angle runs clockwise at 1 rad/s, -2^31 / pi x 2^-16
    // units per step with 16 fraction bits, -683565275.58; B rounds from -261.7928 to -262,
    // which the velocity gives back over the block, 0.2072 x T / L = 166.656 (see
    // quarterCircleByHand): w = -683565109. A start speed kept positive would give w > 0.
    const qint64 w =
        qint64(arcBytes(arc)->angleVelocityHigh) * 256 + arcBytes(arc)->angleVelocityLow;
    QCOMPARE(w, qint64(-683565109));

    // A speed of the right sign gives no warning.
    LogCapture quiet;
    CArcX ccw(&node);
    ccw.direction = 1;
    setArc(ccw, point({1.0, 0.0}, {1.0, 1.0}), point({0.0, 0.0}), point({0.0, 1.0}));
    ccw.Compile();
    QVERIFY(!quiet.contains("Sign on cadr:"));
}

void TstCArcX::twoSteps_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<qint32>("word");
    QTest::addColumn<QString>("warning");
    QTest::newRow("ccw") << 1 << qint32(0x7FFE0000) << "::::ArcX Error! reset +df_a";
    QTest::newRow("cw") << -1 << qint32(0x80020000) << "::::ArcX Error! reset -df_a";
}

void TstCArcX::twoSteps()
{
    QFETCH(int, direction);
    QFETCH(qint32, word);
    QFETCH(QString, warning);
    BlockRig rig;
    LogCapture log;
    // 1.5 periods: L = 2, T = 3. A quarter circle from rest: U = 0, rest = +-pi / 2, and
    // B = (pi / 2) / T x 2^25 / pi = 2^24 / 3 units per step per step, far above the bound.
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 1.5 / 1024.0, quint32(direction));
    CArcX arc(&node);
    if (direction == 1)
        setArc(arc, point({1.0, 0.0}), point({0.0, 0.0}), point({0.0, 1.0}));
    else
        setArc(arc, point({0.0, 1.0}), point({0.0, 0.0}), point({1.0, 0.0}));
    QCOMPARE(arc.nstep, 2);
    arc.Compile();
    QCOMPARE(arc.angularAcceleration, direction * 16777216.0 / 3.0);
    QCOMPARE(arcBytes(arc)->angleAcceleration, word);
    QVERIFY(log.contains(warning));
    QCOMPARE(int(arcBytes(arc)->nstep), 2);
}

void TstCArcX::helixAxes_data()
{
    QTest::addColumn<int>("plane");
    QTest::addColumn<quint16>("mask");
    QTest::addColumn<int>("further");
    QTest::addColumn<int>("length");
    QTest::newRow("XY, Z moving") << 17 << quint16(0x0707) << 0x04 << 54;
    QTest::newRow("XY, Z and A moving") << 17 << quint16(0x070f) << 0x0c << 65;
    QTest::newRow("XZ, Y moving") << 18 << quint16(0x0707) << 0x02 << 54;
    QTest::newRow("YZ, X moving") << 19 << quint16(0x0707) << 0x01 << 54;
    QTest::newRow("XY, six further axes") << 17 << quint16(0x07ff) << 0xfc << 109;
}

void TstCArcX::helixAxes()
{
    QFETCH(int, plane);
    QFETCH(quint16, mask);
    QFETCH(int, further);
    QFETCH(int, length);
    RunRig rig;
    rig.model.SetPlane(quint8(plane));
    cmdNodeComplex_t node = motionNode(NodeArc, mask, 0.1, 1);
    CArcX arc(&node);
    CFC start;
    CFC centre;
    CFC end;
    int a = -1, b = -1, n = -1;
    rig.model.SetArcIndexes(&a, &b, &n);
    start.point[a].position = 5.0;
    end.point[b].position = 5.0;
    for (int i = 0; i < 8; ++i)
        if ((further & (1 << i)))
            end.point[i].position = 1.0 + i;
    setArc(arc, start, centre, end);
    arc.Compile();
    QCOMPARE(arc.axisA, a);
    QCOMPARE(arc.axisB, b);
    QCOMPARE(arc.normalAxis, n);
    QCOMPARE(int(arcBytes(arc)->linearMask), further);
    QCOMPARE(int(arc.GetBuffer()[1]), length);
    // The block keeps its full mask for the compiler.
    QCOMPARE(arc.entryMask, mask);
    QCOMPARE(criticalCompilerStop(), 0);
}

void TstCArcX::compensation_data()
{
    QTest::addColumn<double>("endAngle"); // radians; negative: clockwise
    QTest::addColumn<double>("startAngle");
    QTest::addColumn<double>("actualX");
    QTest::addColumn<double>("actualY");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("warning");
    // Start 10 units from the centre; the actual start a little off.
    QTest::newRow("0.001 away") << HalfPi << 0.0 << 10.001 << 0.0 << true << QString();
    QTest::newRow("above 135 degrees")
        << M_PI << 0.0 << 10.001 << 0.0 << false << "(df too big) DF=";
    // R0 = 10.6 against R1 = 10: |dr| = 0.6 > 0.53.
    QTest::newRow("radius change above 5 %")
        << HalfPi << 0.0 << 10.6 << 0.0 << false << "(dr too big)";
    // |dr| = 0.4 <= 0.52.
    QTest::newRow("radius change of 4 %") << HalfPi << 0.0 << 10.4 << 0.0 << true << QString();
    // A clockwise arc of 0.001 rad whose actual start lies on its end: df 0 changes the sign.
    QTest::newRow("sign") << -0.0 << 0.001 << 10.0 << 0.0 << false << "(df sign)";
}

void TstCArcX::compensation()
{
    QFETCH(double, endAngle);
    QFETCH(double, startAngle);
    QFETCH(double, actualX);
    QFETCH(double, actualY);
    QFETCH(bool, kept);
    QFETCH(QString, warning);
    RunRig rig;
    LogCapture log;
    const int direction = std::signbit(endAngle) ? -1 : 1;
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 0.2, quint32(direction));
    CArcX arc(&node);
    const CFC planned =
        point({10.0 * std::cos(startAngle), 10.0 * std::sin(startAngle)}, {50.0, 50.0});
    const CFC end = point({10.0 * std::cos(endAngle), 10.0 * std::sin(endAngle)}, {50.0, 50.0});
    setArc(arc, planned, point({0.0, 0.0}), end);
    CFC actual = point({actualX, actualY}, {50.0, 50.0});
    arc.TryCompile(actual, true);
    QCOMPARE(arc.startPoint.point[0].position, planned.point[0].position);
    const int radius = arcBytes(arc)->radiusA;
    if (kept) {
        QCOMPARE(radius, int(std::lround(actualX * RunRig::K)));
        QVERIFY(!log.contains("Disable error compensation"));
    } else {
        QCOMPARE(radius, 10000);
        QCOMPARE(arcBytes(arc)->angle, int(std::lround(startAngle * 33554432.0 / M_PI)));
        QVERIFY(log.contains("Disable error compensation on current Arc " + warning));
    }
    // Without useActual the planned start counts.
    CArcX planned2(&node);
    setArc(planned2, planned, point({0.0, 0.0}), end);
    planned2.TryCompile(actual, false);
    QCOMPARE(arcBytes(planned2)->radiusA, 10000);
}

void TstCArcX::zeroSteps()
{
    BlockRig rig;
    LogCapture log;
    cmdNodeComplex_t node = motionNode(NodeArc, 0x0707, 0.1, 1, 31);
    CArcX arc(&node);
    setArc(arc, point({1.0, 0.0}, {1.0}), point({0.0, 0.0}), point({0.0, 1.0, 4.0}));
    arc.nstep = 0;
    arc.Compile();
    QCOMPARE(criticalCompilerStop(), 1);
    QVERIFY(log.contains("CArcX nstep == 0"));
    QVERIFY(log.contains("Linear Mask==0!!!"));
    // One step without motion.
    QCOMPARE(arc.nstep, 1);
    QCOMPARE(arc.entryMask, quint16(0));
    QByteArray expected("\x00\x2b\x13\x1f\x00\x00\x00\x01\x00", 9);
    expected += QByteArray(34, '\0');
    QCOMPARE(rawBytes(arc.GetBuffer(), 43), expected);
}

void TstCArcX::tooManySteps()
{
    BlockRig rig;
    WorkMode.stepPeriod = 0.000081;
    // The interpreter's longest piece: 60,000 x 0.00025 s = 15 s, 185186 steps.
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 60000 * 0.00025, 1);
    CArcX arc(&node);
    setArc(arc, point({10.0, 0.0}, {1.0, 1.0}), point({0.0, 0.0}), point({0.0, 10.0}));
    QCOMPARE(arc.nstep, 185186);
    arc.Compile();
    QCOMPARE(criticalCompilerStop(), int(StopTooManySteps));
    QCOMPARE(int(arcBytes(arc)->nstep), 1);
    QCOMPARE(arcBytes(arc)->radiusA, 0);
    QCOMPARE(arcBytes(arc)->angleVelocityHigh, 0);
    QCOMPARE(int(arc.GetBuffer()[1]), 43);

    // 65535 steps still fit.
    clearCriticalCompilerStop();
    cmdNodeComplex_t fits = motionNode(NodeArc, ArcXY, 65534.5 * 0.000081, 1);
    CArcX longest(&fits);
    setArc(longest, point({10.0, 0.0}, {1.0, 1.0}), point({0.0, 0.0}), point({0.0, 10.0}));
    QCOMPARE(longest.nstep, 65535);
    longest.Compile();
    QCOMPARE(criticalCompilerStop(), 0);
    QCOMPARE(int(arcBytes(longest)->nstep), 65535);
}

void TstCArcX::notFinite()
{
    BlockRig rig;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, 0.1, 1);
    CArcX arc(&node);
    setArc(arc, point({1.0, 0.0}, {1.0}), point({nan, 0.0}), point({0.0, 1.0}));
    arc.Compile();
    QCOMPARE(criticalCompilerStop(), 1);
    QCOMPARE(int(arcBytes(arc)->nstep), 1);
    QCOMPARE(arcBytes(arc)->angleAcceleration, 0);
    QCOMPARE(arcBytes(arc)->radiusA, 0);
}

void TstCArcX::shorten()
{
    RunRig rig;
    // A quarter of radius 5 at 100 units/s: 7.854 units, 969 steps.
    cmdNodeComplex_t node = motionNode(NodeArc, 0x0707, 5 * HalfPi / 100.0, 1);
    CArcX arc(&node);
    const CFC start = point({15.0, 10.0, 0.0}, {100.0, 100.0, 0.0});
    const CFC end = point({10.0, 15.0, 2.0}, {100.0, 100.0, 0.0});
    setArc(arc, start, point({10.0, 10.0}), end);
    arc.Compile();
    const int steps = arc.nstep;
    QCOMPARE(steps, 970);
    const S_cavintx_t whole = *arcBytes(arc);

    // The state after 600 steps of the whole block.
    rig.place(start);
    rig.model.AvintXInit(&whole);
    rig.model.AvintNStep(600);
    rig.model.LineXNStep(600);
    CFC middle;
    for (int i = 0; i < 3; ++i)
        middle.point[i].position =
            double(rig.model.axis(i).position) / RunRig::TwoPow32 / RunRig::K;

    arc.CorrectStart(steps - 600);
    QCOMPARE(arc.nstep, steps - 600);
    QCOMPARE(int(arcBytes(arc)->nstep), steps - 600);
    CPrivodCore rest;
    for (int i = 0; i < 3; ++i)
        rest.SetCoordByIndex(i, int(std::lround(middle.point[i].position * RunRig::K)));
    rest.AvintXInit(arcBytes(arc));
    rest.AvintNStep(arc.nstep);
    rest.LineXNStep(arc.nstep);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::fabs(rest.axis(i).position / RunRig::TwoPow32 -
                           end.point[i].position * RunRig::K) <= 2.0,
                 qPrintable(QString::number(i)));

    arc.CorrectEnd(70);
    QCOMPARE(arc.nstep, steps - 670);
    QCOMPARE(int(arcBytes(arc)->nstep), steps - 670);
    LogCapture log;
    arc.CorrectEnd(arc.nstep);
    arc.CorrectStart(0);
    QCOMPARE(arc.nstep, steps - 670);
    QCOMPARE(log.count("CArcX::Correct"), 2);
}

void TstCArcX::runOnModel_data()
{
    QTest::addColumn<int>("plane");
    QTest::addColumn<double>("R0");
    QTest::addColumn<double>("R1");
    QTest::addColumn<double>("startAngle");
    QTest::addColumn<double>("df");
    QTest::addColumn<double>("speed0"); // path speeds, units/s
    QTest::addColumn<double>("speed1");
    QTest::addColumn<double>("helix");    // travel of the normal axis
    QTest::addColumn<double>("moveTime"); // 0: length over the mean speed
    QTest::newRow("quarter ccw") << 17 << 10.0 << 10.0 << 0.0 << HalfPi << 100.0 << 100.0 << 0.0
                                 << 0.0;
    QTest::newRow("quarter cw") << 17 << 10.0 << 10.0 << HalfPi << -HalfPi << 100.0 << 100.0 << 0.0
                                << 0.0;
    QTest::newRow("quarter speeding up")
        << 17 << 10.0 << 10.0 << M_PI << HalfPi << 60.0 << 140.0 << 0.0 << 0.0;
    QTest::newRow("half ccw") << 17 << 10.0 << 10.0 << 0.0 << M_PI << 100.0 << 100.0 << 0.0 << 0.0;
    QTest::newRow("half cw slowing")
        << 17 << 10.0 << 10.0 << M_PI << -M_PI << 120.0 << 80.0 << 0.0 << 0.0;
    QTest::newRow("radius 50000 steps, 5000 steps")
        << 17 << 50.0 << 50.0 << 0.0 << HalfPi << 193.9 << 193.9 << 0.0 << 0.0;
    QTest::newRow("spiral") << 17 << 20.0 << 22.0 << 0.0 << HalfPi << 100.0 << 100.0 << 0.0 << 0.0;
    QTest::newRow("spiral inwards cw")
        << 17 << 22.0 << 20.0 << HalfPi << -HalfPi << 100.0 << 100.0 << 0.0 << 0.0;
    // From rest over 20 steps: the radius change is all acceleration, dr 10 steps.
    QTest::newRow("short spiral from rest")
        << 17 << 1.0 << 1.01 << 0.0 << 0.5 << 0.0 << 40.0 << 0.0 << 19.5 * 0.000081;
    QTest::newRow("helix") << 17 << 10.0 << 10.0 << 0.0 << HalfPi << 100.0 << 100.0 << 5.0 << 0.0;
    QTest::newRow("helix XZ") << 18 << 10.0 << 10.0 << 0.0 << HalfPi << 100.0 << 100.0 << -3.0
                              << 0.0;
    QTest::newRow("arc YZ") << 19 << 10.0 << 10.0 << 0.0 << -HalfPi << 100.0 << 100.0 << 0.0 << 0.0;
    // 4763 steps slowing from 20 to 13 mm/s on R33.5: B = -0.037967 units per step per step,
    // -2488.21 with 16 fraction bits; its rounding to -2488, over T = 11345466, is 36.8 angle
    // units, 0.12 steps on the radius of 33500 steps.
    QTest::newRow("long arc slowing, R33.5")
        << 17 << 33.5 << 33.5 << 0.3 << 0.19 << 20.0 << 13.0 << 0.0 << 0.0;
    // An arc compiled from a start two steps off its circle: the radius grows by 1.95 steps
    // over 2117 steps while the speed falls from 30 to 5 mm/s; 0.574 steps of the growth are
    // accelerated, which the acceleration word (8 fraction bits, over T = 2241903) rounds to 0.
    QTest::newRow("slowing, radius growing by 1.95 steps")
        << 17 << 6.0 << 6.00195 << 0.0 << 0.5 << 30.0 << 5.0 << 0.0 << 0.0;
}

void TstCArcX::runOnModel()
{
    QFETCH(int, plane);
    QFETCH(double, R0);
    QFETCH(double, R1);
    QFETCH(double, startAngle);
    QFETCH(double, df);
    QFETCH(double, speed0);
    QFETCH(double, speed1);
    QFETCH(double, helix);
    QFETCH(double, moveTime);
    RunRig rig;
    rig.model.SetPlane(quint8(plane));
    int a = -1, b = -1, n = -1;
    rig.model.SetArcIndexes(&a, &b, &n);
    if (moveTime == 0.0)
        moveTime = std::fabs(df) * 0.5 * (R0 + R1) / (0.5 * (speed0 + speed1));
    const quint16 mask = quint16(EntryCentres | (1 << a) | (1 << b) | (helix != 0.0 ? 1 << n : 0));
    const int direction = df < 0 ? -1 : 1;
    cmdNodeComplex_t node = motionNode(NodeArc, mask, moveTime, quint32(direction));
    CArcX arc(&node);
    QVERIFY(arc.nstep <= 5000);
    CFC centre;
    centre.point[a].position = 3.0;
    centre.point[b].position = -4.0;
    CFC start;
    CFC end;
    start.point[a] = {3.0 + R0 * std::cos(startAngle), direction * speed0};
    start.point[b] = {-4.0 + R0 * std::sin(startAngle), direction * speed0};
    end.point[a] = {3.0 + R1 * std::cos(startAngle + df), direction * speed1};
    end.point[b] = {-4.0 + R1 * std::sin(startAngle + df), direction * speed1};
    // The start on whole steps, as the model holds it.
    for (int i : {a, b})
        start.point[i].position = std::round(start.point[i].position * RunRig::K) / RunRig::K;
    start.point[n] = {1.0, helix / moveTime};
    end.point[n] = {1.0 + helix, helix / moveTime};
    setArc(arc, start, centre, end);
    rig.place(start);
    CFC actual = start;
    arc.TryCompile(actual, true);
    QCOMPARE(criticalCompilerStop(), 0);
    const S_cavintx_t *bytes = arcBytes(arc);

    // The words sweep the arc's angle, df x 2^25 / pi units, over the block: w x L + B x T
    // (both with 16 fraction bits), to within the velocity word's rounding, half its last bit
    // on each of the L steps.
    const double L = arc.nstep;
    const double T = L * (L + 1) / 2;
    const double w = double(qint64(bytes->angleVelocityHigh) * 256 + bytes->angleVelocityLow);
    const double sweep = (w * L + double(bytes->angleAcceleration) * T) / 65536.0;
    const double wanted = arc.df * 33554432.0 / M_PI;
    QVERIFY2(std::fabs(sweep - wanted) <= 0.5 * L / 65536.0 + 1e-6,
             qPrintable(QStringLiteral("sweeps %1 angle units of %2")
                            .arg(sweep, 0, 'f', 3)
                            .arg(wanted, 0, 'f', 3)));

    // The words change the radius by dr over the block: velocity x L + acceleration x T (16
    // and 8 fraction bits), to within half the velocity word's last bit on each step.
    const double change =
        (bytes->radiusAVelocity * L / 65536.0 + bytes->radiusAAcceleration * T / 256.0) / RunRig::K;
    QVERIFY2(
        std::fabs(change - arc.dr) <= (0.5 * L / 65536.0 + 1e-6) / RunRig::K,
        qPrintable(QStringLiteral("the radius changes by %1, not %2").arg(change).arg(arc.dr)));

    rig.model.AvintXInit(bytes);
    rig.model.AvintNStep(arc.nstep);
    rig.model.LineXNStep(arc.nstep);
    QVERIFY2(rig.deviation(end) <= 2.0, qPrintable(QString::number(rig.deviation(end))));
}

void TstCArcX::wideArcOnModel()
{
    RunRig rig;
    const double moveTime = 10.0 * HalfPi / 100.0;
    cmdNodeComplex_t node = motionNode(NodeArc, ArcXY, moveTime, 1);
    CArcY arc(&node);
    QCOMPARE(arc.DriveCmd, quint8(CadrWideArc));
    const CFC start = point({13.0, -4.0}, {100.0, 100.0});
    const CFC end = point({3.0, 6.0}, {100.0, 100.0});
    arc.initPrivodRec(&start, nullptr, &end);
    arc.centerPoint = point({3.0, -4.0});
    CFC actual = start;
    arc.TryCompile(actual, true);
    QCOMPARE(criticalCompilerStop(), 0);
    const S_cavinty_t *bytes = reinterpret_cast<const S_cavinty_t *>(arc.GetBuffer());
    QCOMPARE(int(bytes->header.type), int(CadrWideArc));
    QCOMPARE(int(bytes->header.length), 50);
    rig.place(start);
    rig.model.AvintYInit(bytes);
    rig.model.AvintNStep(arc.nstep);
    QVERIFY2(rig.deviation(end) <= 2.0, qPrintable(QString::number(rig.deviation(end))));

    LogCapture log;
    arc.nstep = 0;
    arc.Compile();
    QCOMPARE(int(bytes->header.length), 50);
    QVERIFY(log.contains("AVINTY set size::"));
    QCOMPARE(criticalCompilerStop(), 1);
}

ZEL_TEST(TstCArcX)
#include "tst_carcx.moc"
