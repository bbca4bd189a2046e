#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <motion/zelinterpreter.h>
#include <support/zeltestregistry.h>

#include "plannerrig.h"

#include <QtTest>
#include <cmath>
#include <memory>

// The look-ahead: corner angles between moves and the junction speed planned into the working
// copy of each record.
class TstZelInterpreterLookahead : public QObject
{
    Q_OBJECT

private slots:
    void cornerAngle_data();
    void cornerAngle();
    void stopPoints_data();
    void stopPoints();
    void collinearJunctionKeepsTheFeed();
    void cornerSpeed_data();
    void cornerSpeed();
    void offThePlaneJunctions_data();
    void offThePlaneJunctions();
    void arcSpeed_data();
    void arcSpeed();
    void longWorkListForcesAStop();
    void flatArcBecomesALine();
    void unknownArcPlaneIsAFullStop();
    void shortMoveOfARotaryAxisIsMeasuredStraight();
    void programmedFeedCarriedPerSecond();
    void variableFeed_data();
    void variableFeed();
    void headCornerAngle_data();
    void headCornerAngle();
};

using Rec = std::unique_ptr<QCmdRec>;

static ZelXPoint withA(double x, double a)
{
    ZelXPoint p(x, 0, 0);
    p.a = a;
    return p;
}

static QCmdRec *line(const ZelXPoint &a, const ZelXPoint &b, double feed = 50.0)
{
    return plannedMove(QCmdRec::CodeLine, a, b, feed);
}

// What an axis feels of a junction, replayed the long way: its velocity runs at `before`
// units/s^2 up to the junction, jumps by `jump` there and runs on at `after` (both toward the
// jump), sampled every T / 2048; its position is averaged over the smoothing time T = 20.7 ms,
// as the motor smoothing does, and its acceleration is the largest second difference of that
// over two windows of 10 ms.
static double feltAcceleration(double before, double after, double jump)
{
    const double T = 0.0207;
    const int n = 2048;
    const double dt = T / n;
    const int w = int(std::lround(0.010 / dt));
    const int samples = 10 * n;
    QVector<double> x(samples), smooth(samples);
    double position = 0.0, sum = 0.0;
    for (int i = 0; i < samples; ++i) {
        const double t = (i - samples / 2) * dt;
        position += (t < 0 ? before * t : jump + after * t) * dt;
        x[i] = position;
        sum += position;
        if (i >= n)
            sum -= x[i - n];
        smooth[i] = sum / n;
    }
    double peak = 0.0;
    for (int i = n + w; i + w < samples; ++i)
        peak = std::max(peak, (smooth[i + w] - 2 * smooth[i] + smooth[i - w]) / (w * dt * w * dt));
    return peak;
}

// The fastest speed up to `top` at which fits(v) holds, fits false above some speed only.
template <class Fits> static double fastestFitting(double top, Fits fits)
{
    if (fits(top))
        return top;
    double low = 0.0, high = top;
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

void TstZelInterpreterLookahead::cornerAngle_data()
{
    QTest::addColumn<ZelXPoint>("a");
    QTest::addColumn<ZelXPoint>("b");
    QTest::addColumn<ZelXPoint>("c");
    QTest::addColumn<double>("angle");

    QTest::newRow("collinear") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 0, 0) << ZelXPoint(25, 0, 0)
                               << 0.0;
    QTest::newRow("right angle") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 0, 0)
                                 << ZelXPoint(10, 10, 0) << M_PI / 2;
    QTest::newRow("reversal") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 0, 0) << ZelXPoint(0, 0, 0)
                              << M_PI;
    // Directions (1, 1) and (1, 1.05) normalised differ by about 0.0125 relative on each
    // component: under 0.05, a tiny turn counted as 1 degree.
    QTest::newRow("tiny turn") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 10, 0)
                               << ZelXPoint(20, 20.5, 0) << 0.017453292519943295;
}

void TstZelInterpreterLookahead::cornerAngle()
{
    QFETCH(ZelXPoint, a);
    QFETCH(ZelXPoint, b);
    QFETCH(ZelXPoint, c);
    QFETCH(double, angle);
    PlannerRig rig;
    Rec first(line(a, b)), second(line(b, c));
    QVERIFY(std::fabs(lookAheadAngle(first.get(), second.get(), 1) - angle) < 1e-9);
}

void TstZelInterpreterLookahead::stopPoints_data()
{
    QTest::addColumn<int>("nextCode");

    QTest::newRow("90 degree corner, exact stop at 60") << int(QCmdRec::CodeLine);
    QTest::newRow("rapid") << int(QCmdRec::CodeRapid);
    QTest::newRow("technology") << int(QCmdRec::CodeTechnology);
    QTest::newRow("end of the job") << int(QCmdRec::CodeNone);
}

void TstZelInterpreterLookahead::stopPoints()
{
    QFETCH(int, nextCode);
    PlannerRig rig;
    rig.core.exactStop = M_PI / 3;
    Rec rec(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0)));
    Rec next;
    if (nextCode == QCmdRec::CodeLine)
        next.reset(line(ZelXPoint(10, 0, 0), ZelXPoint(10, 10, 0)));
    else if (nextCode != QCmdRec::CodeNone)
        next.reset(plannedMove(nextCode, ZelXPoint(10, 0, 0), ZelXPoint(0, 0, 0), 0.0));
    Rec copy(new QCmdRec(*rec));
    double speed = 20.0;
    rig.interpreter->fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(speed, 0.0);
    QCOMPARE(copy->startSpeeds[0], 20.0);
    QCOMPARE(copy->endSpeeds[0], 0.0);
    QCOMPARE(rec->endSpeeds[0], 0.0);
}

void TstZelInterpreterLookahead::collinearJunctionKeepsTheFeed()
{
    PlannerRig rig;
    // The smaller feed of both moves passes the junction.
    Rec rec(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 50.0));
    Rec next(line(ZelXPoint(10, 0, 0), ZelXPoint(20, 0, 0), 30.0));
    Rec copy(new QCmdRec(*rec));
    double speed = 0.0;
    rig.interpreter->fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(speed, 30.0);
    QCOMPARE(copy->endSpeeds[0], 30.0);
    QCOMPARE(rig.interpreter->currentFeed, 50.0);
}

void TstZelInterpreterLookahead::cornerSpeed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("expected");

    // Feed 50, a = 50 on every axis, shortest acceleration time T = 2^8 cycles = 20.7 ms, over
    // which the motor smoothing spreads the speed jump of a junction. The axis also feels the
    // moves beside it: braking into the junction, speeding up out of it, and an arc's
    // centripetal acceleration; the junction runs as fast as the axis, as feltAcceleration
    // replays it, stays within its acceleration, or within 2.5 % over it where a move beside
    // takes all of it. Turning from X by t, Y jumps by v sin t while the next line speeds up
    // at 50 along its direction, 50 sin t in Y; X slows by v (1 - cos t) while the first line
    // brakes X with its whole acceleration.
    const double T = 0.0207;
    const double rad = M_PI / 180;
    auto lines = [](double t) {
        return fastestFitting(50.0, [t](double v) {
            return feltAcceleration(0, 50 * std::sin(t), v * std::sin(t)) <= 50 &&
                   feltAcceleration(50, 0, v * (1 - std::cos(t))) <= 51.25;
        });
    };
    QTest::newRow("two lines at 5 degrees") << "line" << 5.0 << lines(5 * rad);
    QTest::newRow("two lines at 9 degrees") << "line" << 9.0 << lines(9 * rad);
    // An arc of R 100 (its own limit sqrt(50 x 100) = 70.7) leaving 9 degrees off the line: it
    // speeds up with its ramp share 50 / sqrt 2 along its tangent, and its centripetal
    // acceleration points cos t into Y and sin t against X. Speeding up, the arc runs
    // w = 50 / sqrt 2 x T / 2 over v half the smoothing time after the junction, and its
    // centripetal acceleration counts at that speed; its direction to the centre turns toward
    // Y meanwhile, by s = 50 x T / 2 / 100 at the feed asked of the junction.
    {
        const double t = 9 * rad;
        const double w = 50 * M_SQRT1_2 * T / 2;
        const double s = 50 * T / 2 / 100;
        QTest::newRow("line into an arc 9 degrees off its tangent")
            << "arc" << 9.0 << fastestFitting(50.0, [=](double v) {
                   const double bend = (v + w) * (v + w) / 100;
                   return feltAcceleration(0, 50 * M_SQRT1_2 * std::sin(t) + bend * std::cos(t - s),
                                           v * std::sin(t)) <= 50 &&
                          feltAcceleration(50, bend * std::sin(t + s), v * (1 - std::cos(t))) <=
                              51.25;
               });
    }
    // A quarter helix of R 10 dropping 1 into a line along its end tangent: Z runs at 1 / L of
    // the path speed on the helix (L = sqrt((5 pi)^2 + 1)), stops on the line, and brakes on the
    // helix with the ramp share 50 / sqrt 2 of which Z takes 1 / L. X runs at 5 pi / L of the
    // path speed on the helix and at all of it on the line, which speeds up with X's whole
    // acceleration; before the junction X feels the helix's bend as its direction to the
    // centre turns by b = 50 (5 pi / L) (T / 2) / 10 from Y toward X, at the speed it has half
    // the smoothing time before the junction, braking.
    {
        const double L = std::sqrt(std::pow(5 * M_PI, 2) + 1);
        const double share = 5 * M_PI / L;
        const double b = 50 * share * T / 2 / 10;
        QTest::newRow("helix into a line")
            << "helix" << 0.0 << fastestFitting(50.0, [=](double v) {
                   const double w = (v + 50 * M_SQRT1_2 * T / 2) * share;
                   return feltAcceleration(50 * M_SQRT1_2 / L, 0, v / L) <= 50 &&
                          feltAcceleration(w * w / 10 * std::sin(b), 50, v * (1 - share)) <= 51.25;
               });
    }
    // X at most 30 and Y at 1000: the first line, along X, runs at 30; the second, 9 degrees
    // off it, could run at 30 / cos t, but one path speed v passes the junction, so X slows by
    // v (1 - cos t) while the first line brakes X with its whole acceleration. The second line
    // speeds up with X's acceleration, the axis leading it, 50 sin t in Y.
    {
        const double t = 9 * rad;
        QTest::newRow("two lines at 9 degrees, X at its maximum")
            << "X at its maximum" << 9.0 << fastestFitting(30.0, [t](double v) {
                   return feltAcceleration(50, 0, v * (1 - std::cos(t))) <= 51.25 &&
                          feltAcceleration(0, 50 * std::sin(t), v * std::sin(t)) <= 1000;
               });
    }
    // Every axis at 500, feed 100: a 2.9 mm line at 45 degrees entered at 20 into a line 9
    // degrees off it, to 54. Could it reach the junction's speed early, it would brake into it
    // as the rows above do (X braking with 500 cos 45 beside X's jump): 44.5. But at that
    // speed it runs in 5.8 / (20 + 44.5) = 0.090 s, under 0.1 s, and is not cut into ramps: it
    // speeds up evenly from 20 all the way into the junction, by (44.5^2 - 20^2) / 5.8 = 273
    // along it, 193 in Y, beside Y's jump of v (sin 54 - sin 45) and the next line's ramp of
    // 500 sin 54 in Y (Y would feel 544). Speeding up all the way, the line counts with its
    // whole acceleration, 500 sin 45 in Y, and X's jump then has no side beside it.
    {
        const double a = 500, from = 45 * rad, to = 54 * rad;
        const double dy = std::sin(to) - std::sin(from), dx = std::cos(from) - std::cos(to);
        QTest::newRow("a 2.9 mm line speeding up as one ramp into a line 9 degrees off it")
            << "one ramp" << 9.0 << fastestFitting(100.0, [=](double v) {
                   return feltAcceleration(a * std::sin(from), a * std::sin(to), v * dy) <= a &&
                          feltAcceleration(0, 0, v * dx) <= a;
               });
    }
}

void TstZelInterpreterLookahead::cornerSpeed()
{
    QFETCH(QString, kind);
    QFETCH(double, degrees);
    QFETCH(double, expected);
    PlannerRig rig(50.0);
    rig.core.smoothLevel = 8;
    rig.core.cycleTime = 0.0207 / 256;
    if (kind == QLatin1String("X at its maximum")) {
        rig.core.maxSpeeds[0] = 30.0;
        rig.core.setAcceleration(1, 1000.0);
        QCOMPARE(rig.core.maxSpeed(0), 30.0);
        kind = QStringLiteral("line");
    }
    const double t = degrees * M_PI / 180;
    Rec rec, next;
    double speed = 0.0;
    if (kind == QLatin1String("one ramp")) {
        for (int axis = 0; axis < 8; ++axis)
            rig.core.setAcceleration(axis, 500.0);
        const double from = 45 * M_PI / 180, to = from + t;
        const ZelXPoint joint(2.9 * std::cos(from), 2.9 * std::sin(from), 0);
        rec.reset(line(ZelXPoint(0, 0, 0), joint, 100.0));
        next.reset(line(joint,
                        ZelXPoint(joint.x + 10 * std::cos(to), joint.y + 10 * std::sin(to), 0),
                        100.0));
        speed = 20.0;
    } else if (kind == QLatin1String("helix")) {
        rec.reset(plannedArc(ZelXPoint(0, 10, 0), ZelXPoint(10, 0, -1), ZelXPoint(10, 10, 0), 1,
                             50.0));
        next.reset(line(ZelXPoint(10, 0, -1), ZelXPoint(20, 0, -1), 50.0));
    } else {
        rec.reset(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 50.0));
        if (kind == QLatin1String("line")) {
            next.reset(line(ZelXPoint(10, 0, 0),
                            ZelXPoint(10 + 10 * std::cos(t), 10 * std::sin(t), 0), 50.0));
        } else {
            const ZelXPoint centre(10 - 100 * std::sin(t), 100 * std::cos(t), 0);
            const double end = t - M_PI / 2 + M_PI / 4;
            next.reset(plannedArc(ZelXPoint(10, 0, 0),
                                  ZelXPoint(centre.x + 100 * std::cos(end),
                                            centre.y + 100 * std::sin(end), 0),
                                  centre, 1, 50.0));
        }
    }
    Rec copy(new QCmdRec(*rec));
    rig.interpreter->fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(speed, copy->endSpeeds[0]);
    // The replay's steps of T / 2048 and the planner's own of about 0.85 ms find the peak of
    // the same curve each to within some 0.1 % of the speed.
    QVERIFY2(std::fabs(speed - expected) <= 0.002 * expected,
             qPrintable(QStringLiteral("%1, expected %2").arg(speed, 0, 'g', 12).arg(expected)));
}

void TstZelInterpreterLookahead::offThePlaneJunctions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("accel");    // of every axis, units/s^2
    QTest::addColumn<double>("incoming"); // the speed the move before the junction starts at
    QTest::addColumn<double>("expected"); // 0: the junction stops
    // Relative: a speed found by replaying the axis (see cornerSpeed) within 0.2 %, one worked
    // out in closed form within rounding.
    QTest::addColumn<double>("tolerance");

    // Feed 50, a = 50 on every axis, T = 20.7 ms, the exact-stop angle 10 degrees, as in
    // cornerSpeed. Two quarter helices of R 10, tangent in X/Y at (0, 10): the first climbs
    // Z by 1, the second takes it back. Along each, Z runs at 1 / L of the path speed (L =
    // sqrt((5 pi)^2 + 1)), so in space the path turns by 2 atan(1 / (5 pi)) = 7.3 degrees, and
    // by 11.4 degrees as the corner angle counts a helix's tangent (its radius against its
    // whole rise): over the exact-stop angle, yet in the plane no turn at all. X runs on at
    // the same speed and Y stands on both sides; Z jumps by 2 v / L while both helices ramp
    // with their share 50 / sqrt 2 of the acceleration, Z feeling 1 / L of it on each side:
    // 2 v / L = (50 - 50 / sqrt 2 / L) T.
    const double T = 0.0207;
    const double L = std::sqrt(std::pow(5 * M_PI, 2) + 1);
    QTest::newRow("helices tangent in the plane, Z turning round")
        << "helices" << 50.0 << 0.0 << (50 - 50 * M_SQRT1_2 / L) * T * L / 2 << 1e-6;
    // A line ramping down along X by 0.3 a unit into a level line along X: 16.7 degrees in
    // space, none in the plane. Z stops from s v (s = 0.3 / sqrt 1.09) while the ramp brakes
    // it at 50 s. X speeds up from v / sqrt 1.09 to v while the level line speeds up with all
    // of X's acceleration, beside which the jump may add 2.5 % of it; X holds the junction to the
    // lower speed (as feltAcceleration replays it).
    {
        const double s = 0.3 / std::sqrt(1.09);
        QTest::newRow("a ramp into a level line")
            << "ramp" << 50.0 << 0.0 << fastestFitting(50.0, [s](double v) {
                   return feltAcceleration(50 * s, 0, s * v) <= 50 &&
                          feltAcceleration(0, 50, v * (1 - 1 / std::sqrt(1.09))) <= 51.25;
               }) << 0.002;
    }
    // Z turning round where the path also turns by 30 degrees in the plane: an exact stop.
    QTest::newRow("Z turning round at a 30 degree corner")
        << "corner" << 50.0 << 0.0 << 0.0 << 1e-6;
    // A plunge along Z has no direction in the plane: the corner after it stops.
    QTest::newRow("a plunge into a line") << "plunge" << 50.0 << 0.0 << 0.0 << 1e-6;
    // A ramp 60 degrees steep into a level line turns by 60 degrees in space, none in the
    // plane: an exact stop, though at a = 1000 its axes' jumps would allow some 4 units/s.
    QTest::newRow("a steep ramp into a level line") << "steep ramp" << 1000.0 << 0.0 << 0.0 << 1e-6;
    // At a = 1000, a quarter of R 0.5 climbing 0.1 into a quarter of R 1.5 going back down,
    // tangent in X/Y, the first entered at its own limit sqrt(1000 x 0.5) (the arc's speed
    // check counts the whole path speed against its radius), which it cannot leave faster: the
    // junction keeps that limit. There its bend takes all of X's acceleration, X and Y hardly
    // jump (the plane's share of the path speed differs by 0.7 %), and Z jumps by 3.8 of the
    // 20.7 it may. Weighed at the 38.7 of the larger arc instead, as if the first could speed
    // up to it, its bend would not fit beside its ramp.
    QTest::newRow("small helix entered at its limit into a larger one")
        << "small helix" << 1000.0 << std::sqrt(500.0) << std::sqrt(500.0) << 1e-6;
    // At a = 1000, a G2 quarter of R 0.5 falling 0.5 into a level line along its end tangent,
    // entered at its own limit sqrt(1000 x 0.5): 32 degrees in space, none in the plane. Along
    // the quarter (its length L = 0.931) Z runs at 0.5 / L of the path speed and the plane axes
    // at p = (pi / 4) / L. Z stops from 0.5 v / L while the quarter brakes it with its ramp share
    // 1000 / sqrt 2; X speeds up from p v to v while the line speeds up with all of X's
    // acceleration, and before the junction X feels the quarter's bend as its direction to the
    // centre turns toward X by b = sqrt 500 p (T / 2) / 0.5, at the speed the quarter has half
    // the smoothing time before the junction, braking. X holds the junction somewhat below the
    // quarter's limit; weighed as half the jump beside the whole of the line's ramp, it ran at
    // 13.2.
    {
        const double T = 0.0207;
        const double L = std::hypot(M_PI / 4, 0.5);
        const double p = M_PI / 4 / L;
        const double b = std::sqrt(500.0) * p * T / 2 / 0.5;
        QTest::newRow("steep small quarter into a level line")
            << "steep quarter" << 1000.0 << std::sqrt(500.0)
            << fastestFitting(std::sqrt(500.0), [=](double v) {
                   const double w = (v + 1000 * M_SQRT1_2 * T / 2) * p;
                   return feltAcceleration(1000 * M_SQRT1_2 * 0.5 / L, 0, 0.5 * v / L) <= 1000 &&
                          feltAcceleration(w * w / 0.5 * std::sin(b), 1000, v * (1 - p)) <= 1025;
               })
            << 0.002;
    }
}

void TstZelInterpreterLookahead::offThePlaneJunctions()
{
    QFETCH(QString, kind);
    QFETCH(double, accel);
    QFETCH(double, incoming);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    PlannerRig rig(accel);
    rig.core.smoothLevel = 8;
    rig.core.cycleTime = 0.0207 / 256;
    QCOMPARE(rig.core.exactStopAngle(), 10 * M_PI / 180);
    Rec rec, next;
    if (kind == QLatin1String("helices")) {
        rec.reset(plannedArc(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 1), ZelXPoint(0, 0, 0), 1,
                             50.0));
        next.reset(plannedArc(ZelXPoint(0, 10, 1), ZelXPoint(-10, 20, 0), ZelXPoint(0, 20, 0), -1,
                              50.0));
    } else if (kind == QLatin1String("small helix")) {
        rec.reset(plannedArc(ZelXPoint(0.5, 0, 0), ZelXPoint(0, 0.5, 0.1), ZelXPoint(0, 0, 0), 1,
                             50.0));
        next.reset(plannedArc(ZelXPoint(0, 0.5, 0.1), ZelXPoint(-1.5, 2, 0), ZelXPoint(0, 2, 0),
                              -1, 50.0));
    } else if (kind == QLatin1String("steep quarter")) {
        rec.reset(plannedArc(ZelXPoint(12.5, 1.5, -0.5), ZelXPoint(13, 2, -1),
                             ZelXPoint(13, 1.5, 0), -1, 50.0));
        next.reset(line(ZelXPoint(13, 2, -1), ZelXPoint(14.2, 2, -1), 50.0));
    } else if (kind == QLatin1String("ramp")) {
        rec.reset(line(ZelXPoint(0, 0, 3), ZelXPoint(10, 0, 0), 50.0));
        next.reset(line(ZelXPoint(10, 0, 0), ZelXPoint(20, 0, 0), 50.0));
    } else if (kind == QLatin1String("steep ramp")) {
        rec.reset(line(ZelXPoint(0, 0, std::sqrt(3.0)), ZelXPoint(1, 0, 0), 50.0));
        next.reset(line(ZelXPoint(1, 0, 0), ZelXPoint(11, 0, 0), 50.0));
    } else if (kind == QLatin1String("corner")) {
        const double t = 30 * M_PI / 180;
        rec.reset(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 1), 50.0));
        next.reset(line(ZelXPoint(10, 0, 1), ZelXPoint(10 + 10 * std::cos(t), 10 * std::sin(t), 0),
                        50.0));
    } else {
        rec.reset(line(ZelXPoint(10, 0, 5), ZelXPoint(10, 0, 0), 50.0));
        next.reset(line(ZelXPoint(10, 0, 0), ZelXPoint(20, 0, 0), 50.0));
    }
    QVERIFY(lookAheadAngle(rec.get(), next.get(), 1) > rig.core.exactStopAngle());
    Rec copy(new QCmdRec(*rec));
    double speed = incoming;
    rig.interpreter->fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(speed, copy->endSpeeds[0]);
    QVERIFY2(std::fabs(speed - expected) <= tolerance * std::max(expected, 1.0),
             qPrintable(QStringLiteral("%1, expected %2").arg(speed, 0, 'g', 12).arg(expected)));
}

void TstZelInterpreterLookahead::arcSpeed_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweepDegrees");
    QTest::addColumn<double>("feed");
    QTest::addColumn<double>("accel");
    QTest::addColumn<double>("expected"); // 0: the plane axes' maximum speed

    // v^2 / R within the acceleration: sqrt(a R), whatever the feed.
    QTest::newRow("R1 at 50, a 500") << 1.0 << 90.0 << 50.0 << 500.0 << std::sqrt(500.0);
    QTest::newRow("R0.5 at 5, a 50") << 0.5 << 180.0 << 5.0 << 50.0 << 5.0;
    QTest::newRow("R0.5 at 50, a 50") << 0.5 << 180.0 << 50.0 << 50.0 << 5.0;
    QTest::newRow("R10 at 20, a 500, below its limit") << 10.0 << 90.0 << 20.0 << 500.0 << 20.0;
    // A half circle passes the direction in which X alone carries the whole path speed.
    QTest::newRow("R30 half circle over the axes' maximum") << 30.0 << 180.0 << 500.0 << 100000.0
                                                            << 0.0;
}

void TstZelInterpreterLookahead::arcSpeed()
{
    QFETCH(double, radius);
    QFETCH(double, sweepDegrees);
    QFETCH(double, feed);
    QFETCH(double, accel);
    QFETCH(double, expected);
    PlannerRig rig(accel);
    if (expected == 0.0) {
        rig.core.maxSpeeds[0] = rig.core.maxSpeeds[1] = 100.0;
        expected = rig.core.maxSpeed(0);
        QVERIFY(expected > 0.0 && expected < feed);
    }
    const double sweep = sweepDegrees * M_PI / 180;
    Rec arc(plannedArc(ZelXPoint(radius, 0, 0),
                       ZelXPoint(radius * std::cos(sweep), radius * std::sin(sweep), 0),
                       ZelXPoint(0, 0, 0), 1, feed));
    const double speed = rig.interpreter->getRealArcSpeed(arc.get());
    QVERIFY2(std::fabs(speed - expected) <= 1e-9 * expected,
             qPrintable(QStringLiteral("%1, expected %2").arg(speed, 0, 'g', 12).arg(expected)));
}

void TstZelInterpreterLookahead::longWorkListForcesAStop()
{
    PlannerRig rig;
    ZelInterpreter &in = *rig.interpreter;
    for (int i = 0; i < 20000; ++i)
        in.workList.append(new QCmdRec(QCmdRec::CodeTechnology));
    Rec rec(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0)));
    Rec next(line(ZelXPoint(10, 0, 0), ZelXPoint(20, 0, 0)));
    Rec copy(new QCmdRec(*rec));
    double speed = 0.0;
    in.fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(speed, 50.0);
    in.workList.append(new QCmdRec(QCmdRec::CodeTechnology));
    in.fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(speed, 0.0);
    in.clearWorkList();
}

void TstZelInterpreterLookahead::flatArcBecomesALine()
{
    PlannerRig rig;
    // Radius 100 over 0.02 rad: sagitta 100 (1 - cos 0.01) = 0.005, flat enough; the line
    // goes on along the arc's end tangent.
    const double t = 0.02;
    const ZelXPoint end(100 * std::cos(t), 100 * std::sin(t), 0);
    Rec arc(plannedArc(ZelXPoint(100, 0, 0), end, ZelXPoint(0, 0, 0), 1, 50.0));
    Rec next(line(end, ZelXPoint(end.x - 10 * std::sin(t), end.y + 10 * std::cos(t), 0)));
    Rec copy(new QCmdRec(*arc));
    double speed = 0.0;
    rig.interpreter->fillCurrentSpeed(arc.get(), next.get(), copy.get(), speed);
    QCOMPARE(arc->code, int(QCmdRec::CodeLine));
    QVERIFY(speed > 0.0);

    // A real arc (sagitta 10 (1 - cos 45 degrees) = 2.9) stays an arc.
    Rec round(plannedArc(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 0), 1, 50.0));
    Rec after(line(ZelXPoint(0, 10, 0), ZelXPoint(-10, 10, 0)));
    Rec roundCopy(new QCmdRec(*round));
    speed = 0.0;
    rig.interpreter->fillCurrentSpeed(round.get(), after.get(), roundCopy.get(), speed);
    QCOMPARE(round->code, int(QCmdRec::CodeArc));
}

void TstZelInterpreterLookahead::unknownArcPlaneIsAFullStop()
{
    PlannerRig rig;
    Rec arc(plannedArc(ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 10), ZelXPoint(0, 0, 0), 1, 50.0));
    arc->state.plane = 3;
    Rec next(line(ZelXPoint(0, 0, 10), ZelXPoint(0, -10, 10)));
    QTest::ignoreMessage(QtWarningMsg, "lookAheadAngle: Unknown plane: 3");
    QCOMPARE(lookAheadAngle(arc.get(), next.get(), 1), M_PI);
}

void TstZelInterpreterLookahead::shortMoveOfARotaryAxisIsMeasuredStraight()
{
    PlannerRig rig;
    rig.core.axesConfig = 3;
    // 0.005 along X while A turns 0.2 rad: the travel 0.2 is over 20 times the planning
    // length (the tool-tip length of a two-rotary-axis head, which a turn of A alone does not
    // lengthen). The next move goes on the same way, so the junction is no stop.
    Rec rec(plannedMove(QCmdRec::CodeLine, withA(0, 0), withA(0.005, 0.2), 50.0, 0xF));
    Rec next(plannedMove(QCmdRec::CodeLine, withA(0.005, 0.2), withA(0.01, 0.4), 50.0, 0xF));
    Rec copy(new QCmdRec(*rec));
    double speed = 0.0;
    rig.interpreter->fillCurrentSpeed(rec.get(), next.get(), copy.get(), speed);
    QCOMPARE(int(rec->lengthMode), 64);
    QCOMPARE(int(copy->lengthMode), 64);
    QCOMPARE(int(next->lengthMode), 64);
    QVERIFY(speed > 0.0);
}

void TstZelInterpreterLookahead::programmedFeedCarriedPerSecond()
{
    PlannerRig rig;
    // Per minute: F1200 is 20 units per second, and the feed in force is per second.
    rig.core.variables[7003] = 0;
    Rec rec(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 1200.0));
    Rec copy(new QCmdRec(*rec));
    double speed = 0.0;
    rig.interpreter->fillCurrentSpeed(rec.get(), nullptr, copy.get(), speed);
    QCOMPARE(rig.interpreter->currentFeed, 20.0);
}

void TstZelInterpreterLookahead::variableFeed_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<double>("g7061");
    QTest::addColumn<double>("g7530");
    QTest::addColumn<double>("feed");

    // Per minute (F1200 is 20/s) and no feed of the record's own computation.
    QTest::newRow("option off") << false << 600.0 << 0.0 << 20.0;
    QTest::newRow("variable feed") << true << 600.0 << 0.0 << 10.0;
    // 7061 holds none: the rapid speed of X (G7041 3000/min = 50/s) when 7530 asks for it, else
    // the variable's own value as it stands.
    QTest::newRow("rapid in its place") << true << 0.0 << 1.0 << 50.0;
    QTest::newRow("nothing in its place") << true << 0.0005 << 0.0 << 0.0005;
}

void TstZelInterpreterLookahead::variableFeed()
{
    QFETCH(bool, option);
    QFETCH(double, g7061);
    QFETCH(double, g7530);
    QFETCH(double, feed);
    PlannerRig rig;
    rig.core.variables[7003] = 0;
    rig.core.variableFeedOption = option;
    rig.core.variables[7061] = g7061;
    rig.core.variables[7530] = g7530;
    rig.core.variables[7041] = 3000.0;
    // A feed model that sets no limit, so that the feed in force is the one of the record
    // and the options.
    struct Unlimited : KinematicsModel {
        double getFeedSpeed_XYZ(ZelCNCBase &, QCmdRec *, double &) const override { return 1e12; }
    } model;
    setKinematicsModel(&model);
    Rec rec(line(ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 1200.0));
    Rec copy(new QCmdRec(*rec));
    double speed = 0.0;
    rig.interpreter->fillCurrentSpeed(rec.get(), nullptr, copy.get(), speed);
    setKinematicsModel(nullptr);
    QVERIFY2(std::fabs(rig.interpreter->currentFeed - feed) < 1e-9,
             qPrintable(QString::number(rig.interpreter->currentFeed)));
}

void TstZelInterpreterLookahead::headCornerAngle_data()
{
    QTest::addColumn<ZelXPoint>("a");
    QTest::addColumn<ZelXPoint>("b");
    QTest::addColumn<ZelXPoint>("c");
    QTest::addColumn<double>("angle");

    // A head that does not turn: the tip travels as the axes do.
    QTest::newRow("straight on") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 0, 0) << ZelXPoint(20, 0, 0)
                                 << 0.0;
    QTest::newRow("right angle") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 0, 0)
                                 << ZelXPoint(10, 10, 0) << M_PI / 2;
    QTest::newRow("reversal") << ZelXPoint(0, 0, 0) << ZelXPoint(10, 0, 0) << ZelXPoint(5, 0, 0)
                              << M_PI;
}

void TstZelInterpreterLookahead::headCornerAngle()
{
    QFETCH(ZelXPoint, a);
    QFETCH(ZelXPoint, b);
    QFETCH(ZelXPoint, c);
    QFETCH(double, angle);
    PlannerRig rig;
    rig.core.axesConfig = 5;
    Rec first(line(a, b)), second(line(b, c));
    QVERIFY(std::fabs(lookAheadAngle(first.get(), second.get(), 1) - angle) < 1e-9);
    // The tip lengths were taken for the blend: 10 and the second move's.
    QCOMPARE(first->lengthTip, 10.0);
}

ZEL_TEST(TstZelInterpreterLookahead)
#include "tst_zelinterpreter_lookahead.moc"
