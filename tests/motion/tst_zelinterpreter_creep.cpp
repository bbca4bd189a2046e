// The creep stage: after the tool goes on, the first creepTime() seconds of the cut run at
// creepSpeed() of the feed.
#include "resumerig.h"

#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// A metric machine with feeds per minute, the creep at `percent` % for `seconds` s.
class CreepRig : public InterpreterRig
{
public:
    CreepRig(double percent = 50.0, double seconds = 0.5)
    {
        core.variables[7651] = percent;
        core.variables[7650] = seconds;
        interpreter->splitDirection = 1;
    }
};

QCmdRec *feedLine(double length, double feed)
{
    QCmdRec *r = makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(length, 0, 0), 4);
    r->state.feed = feed;
    r->state.feedSet = true;
    return r;
}

bool nearCreep(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

} // namespace

class TstZelInterpreterCreep : public QObject
{
    Q_OBJECT

private slots:
    void creepSettings();
    void creepOfALine_data();
    void creepOfALine();
    void creepOfAnArc();
    void creepFeedStaysInMachineUnits();
    void moveWithoutFeedCreepsAtTheDefaultFeed();
};

void TstZelInterpreterCreep::creepSettings()
{
    CreepRig rig(50.0, 0.5);
    QCOMPARE(rig.interpreter->creepSpeed(), 0.5);
    QCOMPARE(rig.interpreter->creepTime(), 0.5);
    // The program's G10 L80/L81 values stand in for the profile's while above 0.
    rig.interpreter->creepSpeedOverride = 20.0;
    rig.interpreter->creepTimeOverride = 1.5;
    QCOMPARE(rig.interpreter->creepSpeed(), 0.2);
    QCOMPARE(rig.interpreter->creepTime(), 1.5);
    rig.interpreter->creepSpeedOverride = -1.0;
    rig.interpreter->creepTimeOverride = 0.0;
    QCOMPARE(rig.interpreter->creepSpeed(), 0.5);
    QCOMPARE(rig.interpreter->creepTime(), 0.5);
}

void TstZelInterpreterCreep::creepOfALine_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<double>("firstEnd");
    QTest::addColumn<double>("firstFeed");
    // 50 % of F1200 is 600 mm/min = 10 mm/s; over 0.5 s that is 5 mm.
    QTest::newRow("3 mm runs wholly at the creep feed") << 3.0 << 0.5 << 1 << 3.0 << 600.0;
    QTest::newRow("8 mm is cut after 5 mm") << 8.0 << 0.5 << 2 << 5.0 << 600.0;
    QTest::newRow("5 mm, the creep distance, runs wholly at it") << 5.0 << 0.5 << 1 << 5.0 << 600.0;
    // 10 mm/s for 0.0001 s: 0.001 mm.
    QTest::newRow("a creep of 0.001 changes nothing") << 8.0 << 0.0001 << 1 << 8.0 << 1200.0;
}

void TstZelInterpreterCreep::creepOfALine()
{
    QFETCH(double, length);
    QFETCH(double, seconds);
    QFETCH(int, pieces);
    QFETCH(double, firstEnd);
    QFETCH(double, firstFeed);
    CreepRig rig(50.0, seconds);
    QCmdRec *line = feedLine(length, 1200.0);
    line->startSpeeds[0] = 0.0;
    line->endSpeeds[0] = 20.0;
    double speed = 20.0;
    rig.interpreter->performCreepStage(line, speed);
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(list.size(), pieces);
    QCOMPARE(list.first(), line);
    QVERIFY(nearCreep(list.first()->end.x, firstEnd));
    QCOMPARE(list.first()->state.feed, firstFeed);
    if (pieces == 1) {
        QCOMPARE(list.first()->endSpeeds[0], 20.0);
        return;
    }
    // The rest runs at the programmed feed from the cut, where the speed is 10 mm/s.
    const QCmdRec *rest = list[1];
    QVERIFY(nearCreep(rest->start.x, firstEnd));
    QCOMPARE(rest->end.x, length);
    QCOMPARE(rest->state.feed, 1200.0);
    QVERIFY(nearCreep(list.first()->endSpeeds[0], 10.0));
    QVERIFY(nearCreep(rest->startSpeeds[0], 10.0));
    QCOMPARE(rest->endSpeeds[0], 20.0);
    QCOMPARE(rest->numNC, line->numNC);
    QCOMPARE(rest->srcLine, line->srcLine);
}

void TstZelInterpreterCreep::creepOfAnArc()
{
    // A quarter circle of radius 10 is 15.708 mm long; the creep's 5 mm end at 0.5 rad.
    CreepRig rig;
    QCmdRec *arc = makeArc(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 0), 1, 4);
    arc->state.feed = 1200.0;
    arc->state.feedSet = true;
    double speed = 0.0;
    rig.interpreter->performCreepStage(arc, speed);
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(list.size(), 2);
    const ZelXPoint cut = onCircle(10, 0.5);
    QVERIFY2(std::fabs(list[0]->end.x - cut.x) < 1e-9 && std::fabs(list[0]->end.y - cut.y) < 1e-9,
             qPrintable(list[0]->end.out(3)));
    QCOMPARE(list[1]->start, list[0]->end);
    QCOMPARE(list[1]->end, ZelXPoint(0, 10, 0));
    QVERIFY(std::fabs(list[0]->getArcLength() - 5.0) < 1e-9);
    QCOMPARE(list[0]->state.feed, 600.0);
    QCOMPARE(list[1]->state.feed, 1200.0);
    QVERIFY(nearCreep(list[0]->endSpeeds[0], 10.0));
    QVERIFY(nearCreep(list[1]->startSpeeds[0], 10.0));
}

void TstZelInterpreterCreep::creepFeedStaysInMachineUnits()
{
    // An inch program on a millimetre machine: its F50 in/min is kept as 1270 mm/min. The
    // creep feed is half of that, not converted from inches a second time.
    CreepRig rig;
    QCmdRec *line = feedLine(3.0, 1270.0);
    line->state.units = 1;
    double speed = 0.0;
    rig.interpreter->performCreepStage(line, speed);
    QCOMPARE(rig.interpreter->workList.size(), 1);
    QCOMPARE(line->state.feed, 635.0);
    QVERIFY(line->state.feedSet);
}

void TstZelInterpreterCreep::moveWithoutFeedCreepsAtTheDefaultFeed()
{
    // No F word: the default feed of the rig, 6000 mm/min, at 50 % gives 50 mm/s and a creep
    // of 25 mm over 0.5 s.
    CreepRig rig;
    QCmdRec *line = makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(40, 0, 0), 4);
    double speed = 0.0;
    rig.interpreter->performCreepStage(line, speed);
    const QList<QCmdRec *> &list = rig.interpreter->workList;
    QCOMPARE(list.size(), 2);
    QVERIFY(nearCreep(list[0]->end.x, 25.0));
    QVERIFY(nearCreep(list[0]->state.feed, 3000.0));
    QVERIFY(nearCreep(list[0]->endSpeeds[0], 50.0));
}

ZEL_TEST(TstZelInterpreterCreep)
#include "tst_zelinterpreter_creep.moc"
