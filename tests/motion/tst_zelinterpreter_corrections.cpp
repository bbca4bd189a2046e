// The working copies of job records (forward, backward, dwell), the lathe tool-nose
// correction, the axis limits of a move and the threading data of G33.
#include "interpreterrig.h"

#include <motion/cmdnodegtech_t.h>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

const double Degrees = 1.0; // fix4rotation works in whatever unit the axes have

bool nearCorrection(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

bool nearCorrection(const ZelXPoint &a, const ZelXPoint &b)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (!nearCorrection(a.get(i), b.get(i)))
            return false;
    return true;
}

} // namespace

class TstZelInterpreterCorrections : public QObject
{
    Q_OBJECT

private slots:
    void forwardCopy();
    void backwardCopy_data();
    void backwardCopy();
    void backwardSplineSwapsItsControlPoints();
    void moveToTheCurrentPointBecomesADwell_data();
    void moveToTheCurrentPointBecomesADwell();
    void wholeTurnStaysAnArc_data();
    void wholeTurnStaysAnArc();
    void latheCorrection_data();
    void latheCorrection();
    void latheCorrectionAfterAResume();
    void axisLimits_data();
    void axisLimits();
    void threadAlongZ();
    void threadWithoutEncoderCounts();
};

void TstZelInterpreterCorrections::forwardCopy()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    std::unique_ptr<QCmdRec> line(
        makeRecord(QCmdRec::CodeLine, ZelXPoint(1, 1, 0), ZelXPoint(5, 1, 0), 3));
    line->arcDir = -1;
    std::unique_ptr<QCmdRec> plain(interpreter.fillOutCmd(line.get(), nullptr));
    QCOMPARE(plain->start, ZelXPoint(1, 1, 0));
    QCOMPARE(plain->end, ZelXPoint(5, 1, 0));
    QCOMPARE(plain->arcDir, -1);
    QCOMPARE(plain->srcLine, 3);
    const ZelXPoint resume(2, 1, 0);
    std::unique_ptr<QCmdRec> resumed(interpreter.fillOutCmd(line.get(), &resume));
    QCOMPARE(resumed->start, resume);
    QCOMPARE(resumed->end, ZelXPoint(5, 1, 0));
    QCOMPARE(interpreter.currentPoint, resume);
    // The job's record stays as it was.
    QCOMPARE(line->start, ZelXPoint(1, 1, 0));
}

void TstZelInterpreterCorrections::backwardCopy_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("withOverride");
    QTest::addColumn<ZelXPoint>("start");
    QTest::addColumn<ZelXPoint>("end");
    QTest::addColumn<ZelXPoint>("center");
    QTest::addColumn<int>("arcDir");
    QTest::addColumn<ZelXPoint>("currentPoint");
    // The record runs from A (1, 2) to B (4, 6) with centre field (3, 4), arc direction -1;
    // the interpreter's current point is (10, 10), the override (2, 2).
    const ZelXPoint a(1, 2, 0), b(4, 6, 0), c(3, 4, 0), current(10, 10, 0), o(2, 2, 0);
    QTest::newRow("G90 line: B to A") << 90 << true << false << b << a << c << 1 << current;
    QTest::newRow("G90 arc: B to A, direction reversed")
        << 91 << true << false << b << a << c << 1 << current;
    QTest::newRow("G90 line with override: B to A, current point moved")
        << 90 << true << true << b << a << c << 1 << o;
    QTest::newRow("G91 arc: from its end to its start")
        << 91 << false << false << b << a << c << 1 << a;
    QTest::newRow("G91 arc with override: from the override")
        << 91 << false << true << o << a << c << 1 << a;
    // Without an override the copy runs back by the increment (3, 4) from the current point
    // and carries -(3, 4); the current point follows the copy's end.
    QTest::newRow("G91 line: back by the increment")
        << 90 << false << false << current << ZelXPoint(7, 6, 0) << ZelXPoint(-3, -4, 0) << 1
        << ZelXPoint(7, 6, 0);
    // With an override O the copy runs from O by delta = A - O = (-1, 0) to A and carries
    // -delta.
    QTest::newRow("G91 line with override: from the override to the start")
        << 90 << false << true << o << a << ZelXPoint(1, 0, 0) << 1 << a;
}

void TstZelInterpreterCorrections::backwardCopy()
{
    QFETCH(int, code);
    QFETCH(bool, absolute);
    QFETCH(bool, withOverride);
    QFETCH(ZelXPoint, start);
    QFETCH(ZelXPoint, end);
    QFETCH(ZelXPoint, center);
    QFETCH(int, arcDir);
    QFETCH(ZelXPoint, currentPoint);
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.runDirection = -1;
    interpreter.currentPoint = ZelXPoint(10, 10, 0);
    std::unique_ptr<QCmdRec> record(
        makeRecord(code, ZelXPoint(1, 2, 0), ZelXPoint(4, 6, 0), 0, 0x3));
    record->state.absolute = absolute ? 1 : 0;
    record->center = ZelXPoint(3, 4, 0);
    record->arcDir = -1;
    const ZelXPoint override(2, 2, 0);
    std::unique_ptr<QCmdRec> copy(
        interpreter.fillOutCmd(record.get(), withOverride ? &override : nullptr));
    QCOMPARE(copy->code, code);
    QVERIFY2(nearCorrection(copy->start, start), qPrintable(copy->start.out(3)));
    QVERIFY2(nearCorrection(copy->end, end), qPrintable(copy->end.out(3)));
    QVERIFY2(nearCorrection(copy->center, center), qPrintable(copy->center.out(3)));
    QCOMPARE(copy->arcDir, arcDir);
    QVERIFY2(nearCorrection(interpreter.currentPoint, currentPoint),
             qPrintable(interpreter.currentPoint.out(3)));
}

void TstZelInterpreterCorrections::backwardSplineSwapsItsControlPoints()
{
    InterpreterRig rig;
    rig.interpreter->runDirection = -1;
    std::unique_ptr<QCmdRec> spline(
        makeRecord(QCmdRec::CodeSpline, ZelXPoint(0, 0, 0), ZelXPoint(9, 0, 0), 0));
    // Control points (1, 2, 3) and (4, 5, 6); the field's last three values are not used.
    spline->center = ZelXPoint(1, 2, 3);
    spline->center.a = 4;
    spline->center.b = 5;
    spline->center.c = 6;
    spline->center.u = spline->center.v = spline->center.w = 7;
    std::unique_ptr<QCmdRec> copy(rig.interpreter->fillOutCmd(spline.get(), nullptr));
    ZelXPoint swapped(4, 5, 6);
    swapped.a = 1;
    swapped.b = 2;
    swapped.c = 3;
    QCOMPARE(copy->center, swapped);
    QCOMPARE(copy->start, ZelXPoint(9, 0, 0));
    QCOMPARE(copy->end, ZelXPoint(0, 0, 0));
}

void TstZelInterpreterCorrections::moveToTheCurrentPointBecomesADwell_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::newRow("G1 forward") << 90 << 1;
    QTest::newRow("G1 backward") << 90 << -1;
    QTest::newRow("G2 forward") << 91 << 1;
    QTest::newRow("G2 backward") << 91 << -1;
}

void TstZelInterpreterCorrections::moveToTheCurrentPointBecomesADwell()
{
    QFETCH(int, code);
    QFETCH(int, direction);
    InterpreterRig rig;
    rig.interpreter->runDirection = direction;
    const ZelXPoint here(3, 4, 5);
    std::unique_ptr<QCmdRec> record(makeRecord(code, here, here, 0));
    // An arc that goes nowhere has its centre where it is, too.
    record->center = here;
    std::unique_ptr<QCmdRec> copy(rig.interpreter->fillOutCmd(record.get(), nullptr));
    QCOMPARE(copy->code, int(QCmdRec::CodeGCode));
    QCOMPARE(copy->techCode, 4.0);
    QCOMPARE(copy->techValue, 0.1);
    // A move of 0.000001 in sum stays a move.
    record->end.x += 0.0000011;
    std::unique_ptr<QCmdRec> moving(rig.interpreter->fillOutCmd(record.get(), nullptr));
    QCOMPARE(moving->code, code);
}

void TstZelInterpreterCorrections::wholeTurnStaysAnArc_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("arcDir");
    QTest::addColumn<int>("plane");
    QTest::newRow("G3 in XY forward") << 1 << 1 << 0;
    QTest::newRow("G2 in XY forward") << 1 << -1 << 0;
    QTest::newRow("G3 in XY backward") << -1 << 1 << 0;
    QTest::newRow("G2 in XZ forward") << 1 << -1 << 1;
    QTest::newRow("G3 in YZ backward") << -1 << 1 << 2;
}

void TstZelInterpreterCorrections::wholeTurnStaysAnArc()
{
    QFETCH(int, direction);
    QFETCH(int, arcDir);
    QFETCH(int, plane);
    InterpreterRig rig;
    rig.interpreter->runDirection = direction;
    // A circle of radius 2 about (1, 4, 5), from the point where it starts back to it.
    const ZelXPoint here(3, 4, 5);
    std::unique_ptr<QCmdRec> record(makeRecord(QCmdRec::CodeArc, here, here, 0));
    record->center = plane == 2 ? ZelXPoint(3, 2, 5) : ZelXPoint(1, 4, 5);
    record->arcDir = arcDir;
    record->state.plane = plane;
    std::unique_ptr<QCmdRec> copy(rig.interpreter->fillOutCmd(record.get(), nullptr));
    QCOMPARE(copy->code, int(QCmdRec::CodeArc));
    QCOMPARE(copy->arcDir, arcDir * direction);
    QVERIFY(std::fabs(std::fabs(copy->getDeltaAn()) - 2 * M_PI) < 1e-12);
    QVERIFY(std::fabs(copy->getArcLength() - 4 * M_PI) < 1e-12);
}

void TstZelInterpreterCorrections::latheCorrection_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("s");
    QTest::addColumn<double>("startX");
    QTest::addColumn<double>("endX");
    QTest::addColumn<double>("dx");
    QTest::addColumn<bool>("xAdded");
    // Tool correction d = 0.5; S.x 10, E.x 20; dx comes in as 9 (kept where the table says
    // "unchanged").
    QTest::newRow("G42 after G41") << 2 << 1 << 9.5 << 20.5 << 0.5 << true;
    QTest::newRow("G42 after G42") << 2 << 2 << 10.5 << 20.5 << 0.5 << true;
    QTest::newRow("G42 after none") << 2 << 0 << 10.0 << 20.5 << 0.5 << true;
    QTest::newRow("G42, no side in force") << 2 << 3 << 10.0 << 20.0 << 0.5 << true;
    QTest::newRow("G41 after G41") << 1 << 1 << 9.5 << 19.5 << -0.5 << true;
    QTest::newRow("G41 after G42") << 1 << 2 << 10.5 << 19.5 << -0.5 << true;
    QTest::newRow("G41 after none") << 1 << 0 << 10.0 << 19.5 << -0.5 << true;
    QTest::newRow("G41, no side in force") << 1 << 3 << 10.0 << 20.0 << -0.5 << true;
    QTest::newRow("no request, G41 in force") << 3 << 1 << 9.5 << 19.5 << -0.5 << true;
    QTest::newRow("no request, G42 in force") << 3 << 2 << 10.5 << 20.5 << 0.5 << true;
    QTest::newRow("no request, none in force") << 3 << 0 << 10.0 << 20.0 << 9.0 << false;
    QTest::newRow("no request, no side") << 3 << 3 << 10.0 << 20.0 << 9.0 << false;
    QTest::newRow("cancel after G41") << 0 << 1 << 9.5 << 20.0 << 0.0 << true;
    QTest::newRow("cancel after G42") << 0 << 2 << 10.5 << 20.0 << 0.0 << true;
    QTest::newRow("cancel, none in force") << 0 << 0 << 10.0 << 20.0 << 0.0 << false;
    QTest::newRow("cancel, no side") << 0 << 3 << 10.0 << 20.0 << 0.0 << false;
}

void TstZelInterpreterCorrections::latheCorrection()
{
    QFETCH(int, k);
    QFETCH(int, s);
    QFETCH(double, startX);
    QFETCH(double, endX);
    QFETCH(double, dx);
    QFETCH(bool, xAdded);
    for (const bool machineCoords : {false, true}) {
        InterpreterRig rig;
        rig.core.machine = 1;
        rig.core.variables[4607] = 0.5;
        // The Z correction of the tool is not the interpreter's to apply.
        rig.core.variables[4707] = 0.25;
        std::unique_ptr<QCmdRec> record(
            makeRecord(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(), 0, 0x4));
        record->state.tool = 7;
        record->state.latheComp = k;
        record->state.latheCompPrev = s;
        record->state.machineCoords = machineCoords;
        ZelXPoint start(10, 0, 1), end(20, 0, 2);
        double shift = 9.0;
        const double returned =
            rig.interpreter->latheToolCorrection(record.get(), start, end, shift);
        QVERIFY2(nearCorrection(start.x, startX), qPrintable(QString::number(start.x)));
        QVERIFY2(nearCorrection(end.x, endX), qPrintable(QString::number(end.x)));
        QCOMPARE(shift, dx);
        QCOMPARE(returned, dx);
        QCOMPARE(record->axisMask, quint16(xAdded && !machineCoords ? 0x5 : 0x4));
        QCOMPARE(start.z, 1.0);
        QCOMPARE(end.z, 2.0);
    }
}

void TstZelInterpreterCorrections::latheCorrectionAfterAResume()
{
    InterpreterRig rig;
    rig.core.machine = 1;
    rig.core.variables[4607] = 0.5;
    ZelInterpreter &interpreter = *rig.interpreter;
    std::unique_ptr<QCmdRec> record(makeRecord(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(), 0));
    record->state.tool = 7;
    record->state.latheComp = 3;
    record->state.latheCompPrev = 1;
    // The first move after the resume starts where the machine stands.
    interpreter.startOverrideUsed = true;
    ZelXPoint start(10, 0, 0), end(20, 0, 0);
    double dx = 0.0;
    interpreter.latheToolCorrection(record.get(), start, end, dx);
    QCOMPARE(start.x, 10.0);
    QCOMPARE(end.x, 19.5);
    QVERIFY(!interpreter.startOverrideUsed);
    // The following moves are shifted again.
    start = ZelXPoint(20, 0, 0);
    end = ZelXPoint(30, 0, 0);
    interpreter.latheToolCorrection(record.get(), start, end, dx);
    QCOMPARE(start.x, 19.5);
    QCOMPARE(end.x, 29.5);
    QCOMPARE(dx, -0.5);
}

void TstZelInterpreterCorrections::axisLimits_data()
{
    QTest::addColumn<ZelXPoint>("d");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("mask");
    QTest::addColumn<double>("feed");
    QTest::addColumn<double>("endSpeed");
    QTest::addColumn<double>("accel");
    QTest::addColumn<double>("wantLength");
    QTest::addColumn<double>("wantFeed");
    QTest::addColumn<double>("wantEnd");
    QTest::addColumn<double>("wantAccel");
    // Axis limits: X 5/s, Y 100/s, A 30 degrees/s; accelerations X 250, Y 1000, A 200.
    ZelXPoint turn;
    turn.a = 90 * Degrees;
    // A turns alone by 90 degrees: it leads, at its own speed and acceleration; the end speed
    // keeps its ratio to the feed (50 of 100 -> 15 of 30).
    QTest::newRow("A alone, 90 degrees")
        << turn << 0.0 << 0x08 << 100.0 << 50.0 << 1000.0 << 90.0 << 30.0 << 15.0 << 200.0;
    // 45 degrees in X and Y: X at feed 10 would run 7.07 > 5, so the feed becomes L / (10 / 5)
    // = 7.0711 and X runs at 5; the end speed 0 stays. X takes cos 45 of the path
    // acceleration, at most 250: a = 250 / cos 45 = 353.55.
    QTest::newRow("45 degrees, X too slow")
        << ZelXPoint(10, 10, 0) << std::sqrt(200.0) << 0x03 << 10.0 << 0.0 << 1000.0
        << std::sqrt(200.0) << std::sqrt(200.0) / 2 << 0.0 << 250.0 * std::sqrt(2.0);
    // Y alone at 10/s, end 5/s, path acceleration 4000 where Y takes 1000: a = 4000 / 4.
    QTest::newRow("Y alone, acceleration limit") << ZelXPoint(0, 10, 0) << 10.0 << 0x02 << 10.0
                                                 << 5.0 << 4000.0 << 10.0 << 10.0 << 5.0 << 1000.0;
    // X alone at 10/s with its limit 5/s: feed and end speed 5, acceleration 250.
    QTest::newRow("X alone, speed limit") << ZelXPoint(10, 0, 0) << 10.0 << 0x01 << 10.0 << 10.0
                                          << 1000.0 << 10.0 << 5.0 << 5.0 << 250.0;
    // An axis outside the mask is not considered.
    QTest::newRow("X outside the mask") << ZelXPoint(10, 0, 0) << 10.0 << 0x02 << 10.0 << 5.0
                                        << 1000.0 << 10.0 << 10.0 << 5.0 << 1000.0;
}

void TstZelInterpreterCorrections::axisLimits()
{
    QFETCH(ZelXPoint, d);
    QFETCH(double, length);
    QFETCH(int, mask);
    QFETCH(double, feed);
    QFETCH(double, endSpeed);
    QFETCH(double, accel);
    QFETCH(double, wantLength);
    QFETCH(double, wantFeed);
    QFETCH(double, wantEnd);
    QFETCH(double, wantAccel);
    InterpreterRig rig;
    // Speeds per second (G7003 = 1). The fake maps A linearly, so its settings are taken as
    // given: 30 degrees/s is the setting 30 * Degrees, its acceleration 200.
    rig.core.variables[7003] = 1;
    rig.core.maxSpeeds[0] = 5;
    rig.core.maxSpeeds[1] = 100;
    rig.core.maxSpeeds[3] = 30 * Degrees;
    rig.core.setAcceleration(0, 250);
    rig.core.setAcceleration(1, 1000);
    rig.core.setAcceleration(3, 200);
    double l = length, vFeed = feed, vEnd = endSpeed, a = accel;
    rig.interpreter->fix4rotation(d, l, 7.0, vFeed, vEnd, a, mask);
    QVERIFY2(nearCorrection(l, wantLength), qPrintable(QString::number(l)));
    QVERIFY2(nearCorrection(vFeed, wantFeed), qPrintable(QString::number(vFeed)));
    QVERIFY2(nearCorrection(vEnd, wantEnd), qPrintable(QString::number(vEnd)));
    QVERIFY2(nearCorrection(a, wantAccel), qPrintable(QString::number(a)));
}

void TstZelInterpreterCorrections::threadAlongZ()
{
    InterpreterRig rig;
    rig.core.maxEncoder = 4096;
    rig.core.encoderChannel = 2;
    rig.core.variables[5532] = 1000; // steps per unit of Z
    // A thread of lead 1.5 mm from Z 0 to Z -20; the A bit goes as well.
    std::unique_ptr<QCmdRec> record(
        makeRecord(QCmdRec::CodeGCode, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0), 0, 0x0c));
    record->center = ZelXPoint(0, 0, -20);
    record->techValue = 1.5;
    cmdNodeGTech_t node{};
    rig.interpreter->prepareG33(record.get(), node);
    QCOMPARE(record->axisMask, quint16(0x4));
    QCOMPARE(int(node.dataLen), 14);
    QCOMPARE(node.header.nodeFlags, quint32(0x4));
    QCOMPARE(int(node.g33Channel()), 2);
    QCOMPARE(node.g33CountsPerRev(), quint32(4096));
    cmdNodeGTech_t::G33Axis z{};
    QVERIFY(node.g33Axis(2, &z));
    QCOMPARE(z.end, -20000);
    // K = -20 x (1.5 / 20) x 1000 / 4096 x 2^32 = -1500 x 2^20.
    QCOMPARE(copyOf(z.advance), qint64(-1572864000));
    cmdNodeGTech_t::G33Axis x{};
    QVERIFY(!node.g33Axis(0, &x));
}

void TstZelInterpreterCorrections::threadWithoutEncoderCounts()
{
    InterpreterRig rig;
    rig.core.maxEncoder = 0;
    rig.core.variables[5532] = 1; // one step per unit of Z
    std::unique_ptr<QCmdRec> record(
        makeRecord(QCmdRec::CodeGCode, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0), 0, 0x4));
    record->center = ZelXPoint(0, 0, -20);
    record->techValue = 1.5;
    cmdNodeGTech_t node{};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^G33 thread: no encoder counts"));
    rig.interpreter->prepareG33(record.get(), node);
    QCOMPARE(int(node.dataLen), 14);
    cmdNodeGTech_t::G33Axis z{};
    QVERIFY(node.g33Axis(2, &z));
    QCOMPARE(z.end, -20);
    QCOMPARE(copyOf(z.advance), qint64(0));
}

ZEL_TEST(TstZelInterpreterCorrections)
#include "tst_zelinterpreter_corrections.moc"
