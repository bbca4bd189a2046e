/*
 * Checks the modal state that a CProgram keeps while it parses. Values go into a FakeCoreBase,
 * installed through ScopedCoreObject, or into the parser itself; then a reset or a setter runs,
 * and cmdState, the parser's variables and the snapshots are compared. cmdState.prgState points at
 * the current snapshot in prgStates. A change appends a snapshot or goes back to a fitting one and
 * moves that pointer, so records made earlier keep the state they were made under. The core has to
 * be filled before the reset that reads it, and it is declared before the parser so that it
 * outlives it.
 */
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QSet>
#include <QtTest>
#include <memory>

// The parser's modal state: the reset before a parse, the setters and their snapshots.
class TstCProgramState : public QObject
{
    Q_OBJECT

private slots:
    void resetReadsTheCoreObject();
    void resetStartsAtTheStartPosition();
    void resetReplacesTheSnapshots();
    void resetRepairsTheActiveSystem();
    // Qt Test runs a slot ending in _data before the slot of the same name and then calls that
    // slot once for each row, so the two names must stay paired.
    void resetReadsTheUnitCode_data();
    void resetReadsTheUnitCode();
    void linearUnit_data();
    void linearUnit();
    void modalVariable_data();
    void modalVariable();
    void staleVariableStillChangesTheSnapshot_data();
    void staleVariableStillChangesTheSnapshot();
    void everyChangeMakesASnapshot();
    void motionTurnsShareSnapshots();
    void recordsOfAGoneParserKeepTheirSnapshots();
    void absoluteMaskOnlyOnChange();
    void toolChangeShiftsTheProgrammedPoint();
    void latheToolWordKeepsItsOffsetPart();
    void feedWord();
    void speedsFromTheProgramFeed();
    void init2aStartsMetricAbsolute();
    void distanceModeOfTheFirstBlocks();
};

// Fills the core with telling values and the parser with leftovers, then shows what the reset
// takes over, what it clears and what it keeps.
void TstCProgramState::resetReadsTheCoreObject()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    // The modal variables hold G codes: 18 has to come out as plane 1 and 91 as absolute 0.
    core.variables[4002] = 18;
    core.variables[4003] = 91;
    core.variables[5400] = 12;
    core.variables[7005] = 1;
    core.variables[7154] = 3;
    core.variables[33] = 4.5;
    core.knifeForced = true;
    core.arcMode = 1;
    core.velocityTolerance = 0.02;
    core.g96Max = 2500.0;
    core.spindleDefault = 12000.0;
    core.marking = 3000.0;
    core.processIndex = 4;
    core.angularUnit = 2;

    CProgram parser(nullptr);
    // Leftovers of an earlier parse. Only motion survives this reset; mirror, radiusComp, the feed
    // with its flag, etchMode and both scale fields go back to their neutral values.
    parser.cmdState.motion = 4;
    parser.cmdState.mirror = 0xf;
    parser.cmdState.radiusComp = 1;
    parser.cmdState.feedSet = true;
    parser.cmdState.feed = 500.0;
    parser.etchMode = true;
    parser.scale = 3.0;
    parser.scaleOn = 1;
    parser.initParser(true);

    const KCmdState &s = parser.cmdState;
    QCOMPARE(int(s.plane), 1);
    QCOMPARE(int(s.absolute), 0);
    QCOMPARE(int(s.arcCenterAbsolute), 1);
    QCOMPARE(int(s.units), 0);
    QCOMPARE(parser.unitFactor, 1.0);
    QCOMPARE(int(s.motion), 4); // kept
    QCOMPARE(int(s.mirror), 0);
    QCOMPARE(int(s.radiusComp), 0);
    QCOMPARE(int(s.incremental), 3);
    QCOMPARE(int(s.latheComp), 3);
    QCOMPARE(int(s.knifeMode), 1);
    QCOMPARE(int(s.knifeJob), 1);
    QCOMPARE(int(s.m23State), 1);
    QCOMPARE(int(s.tool), 12);
    // These values differ from each other, so a mixed-up source would show: 3000 comes from
    // marking, 0.02 from velocityTolerance, 2500 from g96Max and 12000 from spindleDefault.
    QCOMPARE(s.processSpeed, 3000.0);
    QCOMPARE(s.pathTolerance, 0.02);
    QCOMPARE(s.spindleLimit, 2500.0);
    QCOMPARE(s.feed, 0.0);
    QVERIFY(!s.feedSet);
    QCOMPARE(parser.spindleS, 12000.0);
    QCOMPARE(parser.processIndex, 4);
    QCOMPARE(parser.scale, 1.0);
    QCOMPARE(parser.scaleOn, 0);
    QCOMPARE(parser.drillReturn, 98);
    QCOMPARE(parser.lastF, 0.0);
    QVERIFY(!parser.etchMode);
    // This is pi / 200, so with angularUnit 2 a full circle has 400 units and 100 of them make a
    // right angle.
    QCOMPARE(parser.CurrentDim2Rad, 0.015707963267948967);
    // Only the core was given this value, so the reset must have copied it into the parser's own
    // variables.
    QCOMPARE(parser.variables[33], 4.5);

    // The knife needs the switch too.
    core.variables[7005] = 0;
    // knifeForced is still true, so the 0 in 7005 alone turns both knife fields off. It also shows
    // that resetGState reads the core anew on a parser already initialised.
    parser.resetGState(false);
    QCOMPARE(int(parser.cmdState.knifeMode), 0);
    QCOMPARE(int(parser.cmdState.knifeJob), 0);
}

void TstCProgramState::resetStartsAtTheStartPosition()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.axesMask = 0x0f; // x y z a
    CProgram parser(nullptr);
    ZelXPoint start(10.0, 20.0, 30.0);
    start.a = 1.0;
    start.b = 2.0;
    start.w = 3.0;
    // The mask lacks b and w, so setStartPosition stores 0 for them instead of 2 and 3, while a is
    // in the mask and keeps its 1.
    parser.setStartPosition(start);
    QCOMPARE(parser.startPoint.b, 0.0);
    QCOMPARE(parser.startPoint.w, 0.0);
    // The start point's w is 0 by now, so a different value here tells a w that was left alone
    // from one that was copied.
    parser.currentPoint.w = 7.0;
    parser.initParser(false);
    ZelXPoint expected(10.0, 20.0, 30.0);
    expected.a = 1.0;
    expected.w = 7.0; // the reset leaves w alone
    QCOMPARE(parser.currentPoint, expected);

    // A raised start height (7453 on, 7450 above 1) starts the parse at half of it.
    core.variables[7453] = 1;
    core.variables[7450] = 40;
    parser.resetGState(false);
    // 40 / 2 = 20 takes the place of the start point's z of 30.
    QCOMPARE(parser.currentPoint.z, 20.0);
    core.variables[7450] = 1;
    parser.resetGState(false);
    // Exactly 1 is not above the limit, so z is the plain start height again although 7453 is
    // still on.
    QCOMPARE(parser.currentPoint.z, 30.0);
}

// A reset drops the old snapshots from the list and puts a single new one in their place. A raw
// KPrgState pointer taken before it has no holder in the parser afterwards.
void TstCProgramState::resetReplacesTheSnapshots()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    CProgram parser(nullptr);
    parser.initParser(false);
    QCOMPARE(parser.prgStates.size(), 1);
    QCOMPARE(parser.cmdState.prgState, parser.prgStates.first());
    parser.setKStateToolNext(3);
    parser.setKStateCoordSystem(2);
    // One snapshot from the reset and one from each of the two setters.
    QCOMPARE(parser.prgStates.size(), 3);

    // The active work system is read from 5220, so the fresh snapshot shows 4 and not the 2 set
    // above, and the next tool 3 is forgotten as well.
    core.variables[5220] = 4;
    parser.resetGState(false);
    QCOMPARE(parser.prgStates.size(), 1);
    QCOMPARE(parser.cmdState.prgState, parser.prgStates.first());
    QCOMPARE(parser.cmdState.prgState->coordSystem, 4);
    QCOMPARE(parser.cmdState.prgState->nextTool, 0);

    // Clearing also sets the state's pointer to null, so nothing is left pointing at a snapshot
    // the list has let go.
    parser.clearKStateList();
    QVERIFY(parser.prgStates.isEmpty());
    QCOMPARE(parser.cmdState.prgState, static_cast<KPrgState *>(nullptr));
}

void TstCProgramState::resetRepairsTheActiveSystem()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    // 13 is not taken as a work system. The reset falls back to 1 and writes that 1 into the core
    // too, so that core and snapshot agree afterwards.
    core.variables[5220] = 13;
    CProgram parser(nullptr);
    parser.initParser(false);
    QCOMPARE(parser.cmdState.prgState->coordSystem, 1);
    QCOMPARE(core.variables[5220], 1.0);
}

// factor is the expected unitFactor, which depends on the program's unit and on the machine's;
// feedRatio is what speedUnitRatio must return for the same pair.
void TstCProgramState::linearUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("inchMachine");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("feedRatio");

    QTest::newRow("mm on mm") << 0 << false << 1.0 << 1.0;
    // One millimetre is 1 / 25.4 = 0.03937 inch; the next row is the reverse, 25.4 mm for an inch.
    QTest::newRow("mm on inch") << 0 << true << 0.03937007874015748 << 0.03937007874015748;
    QTest::newRow("inch on mm") << 1 << false << 25.4 << 25.4;
    QTest::newRow("inch on inch") << 1 << true << 1.0 << 1.0;
    // Tenths give 0.1 on both kinds of machine, and the feed ratio stays 1: here lengths are
    // scaled but speeds are not.
    QTest::newRow("tenth on mm") << 2 << false << 0.1 << 1.0;
    QTest::newRow("tenth on inch") << 2 << true << 0.1 << 1.0;
    // The code 3 is stored in units, but unitFactor keeps the 7 it had, and the feed ratio is 1
    // rather than that 7.
    QTest::newRow("3 keeps the factor") << 3 << false << 7.0 << 1.0;
}

void TstCProgramState::linearUnit()
{
    QFETCH(int, unit);
    QFETCH(bool, inchMachine);
    QFETCH(double, factor);
    QFETCH(double, feedRatio);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.inch = inchMachine ? 1 : 0;
    CProgram parser(nullptr);
    // None of the units 0 to 2 yields 7, so their rows cannot pass on a factor that was never set.
    parser.unitFactor = 7.0;
    parser.setLinearUnit(unit);
    QCOMPARE(int(parser.cmdState.units), unit);
    QCOMPARE(parser.unitFactor, factor);
    QCOMPARE(parser.speedUnitRatio(), feedRatio);
}

// before is the code the parser starts from and value the one set. snapshots counts the new
// snapshots, modal is the code in the current snapshot afterwards and stored the one in
// parser.variables; the last two can differ.
void TstCProgramState::modalVariable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("snapshots");
    QTest::addColumn<double>("modal");
    QTest::addColumn<double>("stored");

    // A difference of 0.04 leaves snapshot and variable at 90; in the next row 0.06 changes both,
    // and the new code is stored as given, not rounded.
    QTest::newRow("within 0.05 is no change") << 4003 << 90.0 << 90.04 << 0 << 90.0 << 90.0;
    QTest::newRow("just over 0.05") << 4003 << 90.0 << 90.06 << 1 << 90.06 << 90.06;
    QTest::newRow("motion") << 4001 << 1.0 << 2.0 << 1 << 2.0 << 2.0;
    QTest::newRow("units") << 4006 << 21.0 << 20.0 << 1 << 20.0 << 20.0;
    QTest::newRow("length compensation") << 4008 << 49.0 << 43.0 << 1 << 43.0 << 43.0;
    // The snapshot would be a copy of the current one: the records keep sharing that.
    QTest::newRow("work system has no element") << 4012 << 54.0 << 55.0 << 0 << 54.0 << 55.0;
    // The dead band holds for the variables without a snapshot element too.
    QTest::newRow("cycle return within 0.05") << 4010 << 98.0 << 98.04 << 0 << 98.0 << 98.0;
    // The variable takes 98.06 while the snapshot keeps 98: storing the value and making a
    // snapshot are decided separately.
    QTest::newRow("cycle return just over 0.05") << 4010 << 98.0 << 98.06 << 0 << 98.0 << 98.06;
    QTest::newRow("work system within 0.05") << 4012 << 54.0 << 54.04 << 0 << 54.0 << 54.0;
    QTest::newRow("work system just over 0.05") << 4012 << 54.0 << 54.06 << 0 << 54.0 << 54.06;
}

void TstCProgramState::modalVariable()
{
    QFETCH(int, number);
    QFETCH(double, before);
    QFETCH(double, value);
    QFETCH(int, snapshots);
    QFETCH(double, modal);
    QFETCH(double, stored);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    // The start value goes in through the core, and initParser hands it to the parser's variable
    // and to the first snapshot, so the setter finds the same old code in both.
    core.variables[number] = before;
    CProgram parser(nullptr);
    parser.initParser(true);
    KPrgState *first = parser.cmdState.prgState;
    // A changed 4006 prints a debug line. ignoreMessage has to stand before the call, and it fails
    // the test if the message does not come, so it is asked for just in the row that makes a
    // snapshot.
    if (number == 4006 && snapshots)
        QTest::ignoreMessage(QtDebugMsg, "(3)GState.KState->setModal(6,value);:: 20");
    parser.setModalVariable(number, value);
    QCOMPARE(parser.prgStates.size(), 1 + snapshots);
    QCOMPARE(parser.cmdState.prgState->modal[number - 4000], modal);
    // The first snapshot must keep its code even after a change, since records made before it
    // still point there.
    QCOMPARE(first->modal[number - 4000], before);
    QCOMPARE(parser.variables[number], stored);
}

// In both rows the new code equals the stale variable and differs from the snapshot. A check
// against the variable alone would see no change and leave the wrong motion in the snapshot.
void TstCProgramState::staleVariableStillChangesTheSnapshot_data()
{
    QTest::addColumn<double>("coreMotion");
    QTest::addColumn<double>("staleVariable");
    QTest::addColumn<double>("value");

    // The snapshot comes from the core object's G-variable, the parser's variable is left from
    // an earlier parse: the record kind must still follow the new code.
    QTest::newRow("G0 after a G1 machine state") << 1.0 << 0.0 << 0.0;
    QTest::newRow("G1 after a G0 machine state") << 0.0 << 1.0 << 1.0;
}

void TstCProgramState::staleVariableStillChangesTheSnapshot()
{
    QFETCH(double, coreMotion);
    QFETCH(double, staleVariable);
    QFETCH(double, value);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.variables[4001] = coreMotion;
    CProgram parser(nullptr);
    parser.variables[4001] = staleVariable;
    parser.initParser(false);
    QCOMPARE(parser.cmdState.prgState->modal[1], coreMotion);

    parser.setModalVariable(4001, value);
    // First row: snapshot 1, variable 0, new code 0. The list grows from one to two and the
    // current snapshot says 0.
    QCOMPARE(parser.prgStates.size(), 2);
    QCOMPARE(parser.cmdState.prgState->modal[1], value);
    QCOMPARE(parser.variables[4001], value);
}

// Programs that alternate between lines and arcs must not pile up snapshots: setModalVariable goes
// back to an earlier one if that fits the state it would otherwise create.
void TstCProgramState::motionTurnsShareSnapshots()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.variables[4001] = 0;
    CProgram parser(nullptr);
    parser.initParser(true);
    const int before = parser.prgStates.size();

    parser.setModalVariable(4001, 1);
    KPrgState *line = parser.cmdState.prgState;
    parser.setModalVariable(4001, 3);
    KPrgState *arc = parser.cmdState.prgState;
    QVERIFY(arc != line);
    parser.setModalVariable(4001, 1);
    QCOMPARE(parser.cmdState.prgState, line);
    parser.setModalVariable(4001, 3);
    QCOMPARE(parser.cmdState.prgState, arc);
    // Four changes of motion, but just two new snapshots: one for code 1 and one for code 3.
    QCOMPARE(parser.prgStates.size(), before + 2);
    QCOMPARE(line->modal[1], 1.0);
    QCOMPARE(arc->modal[1], 3.0);
    // The variable follows the code even when an old snapshot is taken up again.
    QCOMPARE(parser.variables[4001], 3.0);

    // Another field changed in between: the earlier line state no longer fits.
    parser.setGStateSpindleSpeed(5000.0);
    parser.setModalVariable(4001, 1);
    // Going back to the old line snapshot would bring its spindle speed of 0 with it, so a new one
    // carrying 5000 is needed.
    QVERIFY(parser.cmdState.prgState != line);
    QCOMPARE(parser.cmdState.prgState->modal[1], 1.0);
    QCOMPARE(parser.cmdState.prgState->spindleSpeed, 5000.0);
    QCOMPARE(line->spindleSpeed, 0.0);
}

// A short-lived parser: once it is gone its records still hold their snapshots, and the
// snapshots only it held are freed; the last record or copy of one to let go frees the rest.
void TstCProgramState::recordsOfAGoneParserKeepTheirSnapshots()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    // The x offset of the second work system; it must come out again in the record made under G55.
    core.variables[5241] = 100.0;
    // liveCount is a static count, so the checks compare with its value at the start and not with
    // zero.
    const int live = KSnapshot::liveCount();

    const QStringList lines{"G54 G1 X1 F100", "G55 G1 X2"};
    NCList list;
    list.load(&lines);
    QVector<QCmdRec *> records;
    auto parser = std::make_unique<CProgram>(nullptr);
    // The records go into a vector of the test, which is why they outlive the parser and are
    // deleted here by hand.
    parser->cprog = &records;
    parser->loadSubList(&list);
    QCOMPARE(parser->MakeProgram(&list, true), 0);
    parser->setKStateToolNext(9); // after the last record: the parser alone holds it
    const int made = parser->prgStates.size();
    QCOMPARE(KSnapshot::liveCount(), live + made);
    parser.reset();

    // Several records may share one snapshot, so a set of the pointers gives the number that
    // should still be alive, where counting records would give too many.
    QSet<const KPrgState *> held;
    QList<const QCmdRec *> moves;
    for (const QCmdRec *r : qAsConst(records)) {
        held.insert(r->state.prgState);
        if (r->code == QCmdRec::CodeLine)
            moves << r;
    }
    QVERIFY(!held.contains(nullptr));
    // The snapshot for tool 9 came after the last record, so the records hold at least one less
    // than the parser made.
    QVERIFY(held.size() < made);
    QCOMPARE(KSnapshot::liveCount(), live + held.size());
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.at(0)->state.prgState->coordSystem, 1);
    QCOMPARE(moves.at(1)->state.prgState->coordSystem, 2);
    QCOMPARE(moves.at(1)->state.prgState->getCurrentOffset().x, 100.0);

    // The copy takes its own hold on the G55 snapshot. Once the records are deleted it is the only
    // holder, which makes the count live + 1.
    QCmdRec copy(moves.at(1));
    qDeleteAll(records);
    records.clear();
    QCOMPARE(KSnapshot::liveCount(), live + 1);
    QCOMPARE(copy.state.prgState->getSystemOffset().x, 100.0);
    // init lets go of the snapshot, and with that last hold gone it is freed.
    copy.init();
    QCOMPARE(KSnapshot::liveCount(), live);
}

void TstCProgramState::everyChangeMakesASnapshot()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.variables[5241] = 100.0;
    CProgram parser(nullptr);
    parser.initParser(false);
    QVector<QCmdRec *> records;
    parser.cprog = &records;

    // A comment gives a record without any move, a simple way to catch the current snapshot before
    // and after the change of system.
    parser.appendComment(QStringLiteral("first"));
    parser.setKStateCoordSystem(2);
    parser.appendComment(QStringLiteral("second"));
    QCOMPARE(records.at(0)->state.prgState->coordSystem, 1);
    QCOMPARE(records.at(0)->state.prgState->getCurrentOffset().x, 0.0);
    QCOMPARE(records.at(1)->state.prgState->coordSystem, 2);
    QCOMPARE(records.at(1)->state.prgState->getCurrentOffset().x, 100.0);
    QCOMPARE(records.at(1)->state.prgState->getSystemOffset().x, 100.0);

    // Nothing is compared: the same system again is another snapshot.
    parser.setKStateCoordSystem(2);
    parser.setGStateSpindleSpeed(8000.0);
    parser.setGStateSpindleSpeed(8000.0);
    parser.setKStateToolCorrectionG4142(3, 41);
    parser.setKStateToolCorrectionG4344(4, 43);
    parser.setKStateToolNext(9);
    // The sum is 1 from the reset, 2 from the work system, 2 from the spindle speed and 1 each
    // from radius compensation, length compensation and next tool: 8.
    QCOMPARE(parser.prgStates.size(), 8);
    const KPrgState *last = parser.cmdState.prgState;
    QCOMPARE(last, parser.prgStates.last());
    QCOMPARE(last->spindleSpeed, 8000.0);
    // The count goes up with each call, even though the second call set the same 8000.
    QCOMPARE(last->spindleChanges, 2);
    QCOMPARE(last->radiusCompNumber, 3);
    QCOMPARE(int(last->radiusCompCode), 41);
    QCOMPARE(last->lengthCompNumber, 4);
    QCOMPARE(int(last->lengthCompCode), 43);
    QCOMPARE(last->nextTool, 9);
    // The spindle setter writes the speed to three places: the snapshot, spindleS and cmdState.
    QCOMPARE(parser.spindleS, 8000.0);
    QCOMPARE(parser.cmdState.spindleSpeed, 8000.0);
    // The second record was made before the next tool was set, so its snapshot must still say 0.
    QCOMPARE(records.at(1)->state.prgState->nextTool, 0);
    qDeleteAll(records);
}

void TstCProgramState::absoluteMaskOnlyOnChange()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    CProgram parser(nullptr);
    parser.setAbsoluteMask(0x3); // no snapshot yet: nothing
    QVERIFY(parser.prgStates.isEmpty());

    parser.initParser(false);
    parser.setAbsoluteMask(0x3);
    QCOMPARE(parser.prgStates.size(), 2);
    QCOMPARE(parser.cmdState.prgState->absoluteMask, 0x3);
    // Bit 0x1 is already set and bit 0x4 is not, so neither of these two calls alters the mask and
    // no snapshot is added.
    parser.setAbsoluteMask(0x1);
    parser.clearAbsoluteMask(0x4);
    QCOMPARE(parser.prgStates.size(), 2);
    // 0x3 without the bits of 0x5 leaves 0x2. One bit that really changes is enough for a new
    // snapshot, and the one before keeps 0x3.
    parser.clearAbsoluteMask(0x5);
    QCOMPARE(parser.prgStates.size(), 3);
    QCOMPARE(parser.cmdState.prgState->absoluteMask, 0x2);
    QCOMPARE(parser.prgStates.at(1)->absoluteMask, 0x3);
}

void TstCProgramState::toolChangeShiftsTheProgrammedPoint()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.variables[5400] = 1;
    core.variables[5701] = 20;
    core.toolX[1] = 10.0;
    core.toolX[2] = 15.0;
    core.toolY[2] = -4.0;
    core.toolZ[1] = 50.0;
    core.toolZ[2] = 80.0;
    CProgram parser(nullptr);
    parser.initParser(true);
    parser.currentPoint = ZelXPoint(100.0, 100.0, 100.0);
    parser.setKStateToolNumber(2);
    // The point moves by old offset minus new offset: x 100 + 10 - 15 = 95, y 100 + 0 + 4 = 104, z
    // 100 + 50 - 80 = 70.
    QCOMPARE(parser.currentPoint, ZelXPoint(95.0, 104.0, 70.0));
    QCOMPARE(int(parser.cmdState.tool), 2);
    const KPrgState *s = parser.cmdState.prgState;
    QCOMPARE(s->toolNumber, 2);
    QCOMPARE(s->prevToolNumber, 1);
    QCOMPARE(int(s->technology), 20);
    // The snapshot from the reset keeps the old tool, so records made before the change are not
    // altered.
    QCOMPARE(parser.prgStates.first()->toolNumber, 1);

    // With G49 the length offset is out of play.
    parser.variables[5701] = 3;
    // The compensation code is read from the core, the technology from the parser's variables. On
    // the way back x is 95 + 15 - 10 = 100 and y is 104 - 4 = 100, while z stays at 70.
    core.variables[4008] = 49;
    parser.setKStateToolNumber(1);
    QCOMPARE(parser.currentPoint, ZelXPoint(100.0, 100.0, 70.0));
    QCOMPARE(int(parser.cmdState.prgState->technology), 3);

    // With the "m6" option the tool word of the state is left to the tool change code.
    core.m6 = 1;
    parser.setKStateToolNumber(2);
    // The two tool numbers differ on purpose here: the snapshot is already at tool 2 while
    // cmdState still holds 1.
    QCOMPARE(int(parser.cmdState.tool), 1);
    QCOMPARE(parser.cmdState.prgState->toolNumber, 2);
}

// On a lathe the tool word can carry more digits behind the tool number. It stays as it is if its
// leading part is the tool being set, as 101 for 1 or 30201 for 3; otherwise the plain number
// replaces it, as 2 does for 101.
void TstCProgramState::latheToolWordKeepsItsOffsetPart()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.machine = 1;
    CProgram parser(nullptr);
    parser.initParser(false);
    parser.cmdState.tool = 101;
    parser.setKStateToolNumber(1);
    QCOMPARE(int(parser.cmdState.tool), 101);
    parser.setKStateToolNumber(2);
    QCOMPARE(int(parser.cmdState.tool), 2);
    parser.cmdState.tool = 30201;
    parser.setKStateToolNumber(3);
    QCOMPARE(int(parser.cmdState.tool), 30201);
}

void TstCProgramState::feedWord()
{
    CProgram parser(nullptr);
    parser.variables[120] = 750.0;
    CGcodeCmd block;
    // A block without an F word gives 0, so callers cannot tell it from a programmed F0.
    QCOMPARE(parser.getFeed(&block), 0.0);
    block.SetVar('F', 1200.0);
    QCOMPARE(parser.getFeed(&block), 1200.0);
    block.clear();
    // A word of -100000000 - n stands for variable n: this one reads variable 120 and gives 750.
    block.SetVar('F', -100000000.0 - 120);
    QCOMPARE(parser.getFeed(&block), 750.0);
    block.clear();
    // A reference to 16000 gives 0, just like a missing word.
    block.SetVar('F', -100000000.0 - 16000);
    QCOMPARE(parser.getFeed(&block), 0.0);
}

void TstCProgramState::speedsFromTheProgramFeed()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    CProgram parser(nullptr);
    // The 1 serves as a marker: it must stay until feedSet is true, and only then does programFeed
    // replace it.
    parser.cmdState.feed = 1.0;
    parser.programFeed = 900.0;
    parser.setGStateSpeeds(); // no feed programmed yet
    QCOMPARE(parser.cmdState.feed, 1.0);
    parser.cmdState.feedSet = true;
    parser.setGStateSpeeds();
    QCOMPARE(parser.cmdState.feed, 900.0);

    parser.variables[7040] = 321.0;
    core.variables[7530] = 1;
    // The switch 7530 is not enough by itself. Value 1 sets bit 0 only, so the feed stays 900;
    // value 2 sets bit 1 and the feed comes from the parser's variable 7040.
    core.feedFlags = 1; // bit 1 clear
    parser.setGStateSpeeds();
    QCOMPARE(parser.cmdState.feed, 900.0);
    core.feedFlags = 2;
    parser.setGStateSpeeds();
    QCOMPARE(parser.cmdState.feed, 321.0);
}

void TstCProgramState::resetReadsTheUnitCode_data()
{
    QTest::addColumn<int>("code");
    // units uses the same codes as setLinearUnit: 0 millimetre, 1 inch, 2 tenths.
    QTest::addColumn<int>("units");
    QTest::newRow("G21") << 21 << 0;
    QTest::newRow("G71 is millimetre") << 71 << 0;
    QTest::newRow("G20") << 20 << 1;
    QTest::newRow("G70 is inch") << 70 << 1;
    QTest::newRow("anything else is tenths (ESSI)") << 0 << 2;
}

void TstCProgramState::resetReadsTheUnitCode()
{
    QFETCH(int, code);
    QFETCH(int, units);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    core.variables[4006] = code;
    CProgram parser(nullptr);
    // resetGState works on a fresh parser without a call of initParser before it.
    parser.resetGState(true);
    QCOMPARE(int(parser.cmdState.units), units);
}

void TstCProgramState::init2aStartsMetricAbsolute()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.setMetricModes();
    // Both codes contradict what init2a must set: 91 would give incremental and 20 inch. Only the
    // machine's own unit still counts, so the factor for millimetres is 1 / 25.4.
    core.variables[4003] = 91;
    core.variables[4006] = 20;
    core.inch = 1;
    CProgram parser(nullptr);
    parser.init2a();
    QCOMPARE(int(parser.cmdState.absolute), 1);
    QCOMPARE(int(parser.cmdState.units), 0);
    QCOMPARE(int(parser.cmdState.incremental), 0);
    QCOMPARE(parser.unitFactor, 0.03937007874015748);
}

// initCState notes absolute 0 as 2 and absolute 1 as 1. firstDistanceMode keeps the first note;
// distanceModeSeen may go from 2 to 1 but not back, so the three calls have to come in this order.
void TstCProgramState::distanceModeOfTheFirstBlocks()
{
    CProgram parser(nullptr);
    parser.cmdState.absolute = 0;
    parser.initCState();
    QCOMPARE(parser.firstDistanceMode, 2);
    QCOMPARE(parser.distanceModeSeen, 2);
    parser.cmdState.absolute = 1;
    parser.initCState();
    QCOMPARE(parser.firstDistanceMode, 2);
    QCOMPARE(parser.distanceModeSeen, 1);
    parser.cmdState.absolute = 0;
    parser.initCState();
    QCOMPARE(parser.distanceModeSeen, 1);
}

ZEL_TEST(TstCProgramState)
#include "tst_cprogramstate.moc"
