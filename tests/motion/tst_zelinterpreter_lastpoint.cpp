// The interpreter's last point and axis masks record by record, the creep overrides of G10,
// and the modal state it publishes to the core object.
#include "interpreterrig.h"

#include <core/ksnapshot.h>
#include <nc/kprgstate.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// Returns a heap record with no program state attached. The caller owns it, and the tests below
// put it in a unique_ptr at once.
QCmdRec *modal(int techCode)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeGCode);
    r->techCode = techCode;
    r->state.absolute = 1;
    return r;
}

QCmdRec *g10(int l, int p, double value)
{
    QCmdRec *r = modal(10);
    // L and P are narrowed to 16 bits, so a number above 32767 would arrive as a different one;
    // the largest used here is 7651.
    r->param1 = qint16(l);
    r->param2 = qint16(p);
    r->paramValue = value;
    return r;
}

// A program state of the parse made for `record`; the record holds it.
KPrgState *stateFor(QCmdRec &record)
{
    KPrgState *state = new KPrgState;
    // The pointer handed back is borrowed: the tests fill in its fields before the record goes to
    // the interpreter, and none of them deletes it.
    record.state.prgState = state;
    return state;
}

} // namespace

// Every test builds its own InterpreterRig, sets the interpreter's fields directly, feeds it a
// record and compares the last point or the masks it leaves. In the masks 0x1 is X, 0x2 is Y and
// 0x4 is Z.
class TstZelInterpreterLastPoint : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each data row. By cleanup the rig and the
    // records local to the test function are destroyed, so a snapshot still counted there has been
    // kept alive by something else, and the row fails.
    void init() { m_snapshots = KSnapshot::liveCount(); }
    void cleanup() { QCOMPARE(KSnapshot::liveCount(), m_snapshots); }
    // Qt Test pairs a slot with its table by name: the one ending in _data supplies the rows for
    // the slot without the suffix. Renaming one of the two breaks the pair.
    void g10CreepOverrides_data();
    void g10CreepOverrides();
    void workSystemChangeLosesEveryAxis();
    void workSystemChangeWithoutStateIsSkipped();
    void toolLengthChange_data();
    void toolLengthChange();
    void firstRecordOfARun_data();
    void firstRecordOfARun();
    void configuredWAxisDoesNotStayPending();
    void machineCoordinateEndLeavesTheOffsets_data();
    void machineCoordinateEndLeavesTheOffsets();
    void backwardRelativeMoveEndsAtItsStart();
    void g10L70TakesTheEnd();
    void heightFromVariables();
    void publishedStateIsReadBack();
    void modalSnapshot();
    void findRefSearchesFromTheEnd();

private:
    // A baseline instead of zero, so that snapshots already alive when the test starts don't count
    // against it.
    int m_snapshots = 0;
};

void TstZelInterpreterLastPoint::g10CreepOverrides_data()
{
    QTest::addColumn<int>("l");
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("time");
    // Expected as a fraction although the variable and the G10 value are percentages: 50 reads
    // back as 0.5, 30 as 0.3.
    QTest::addColumn<double>("speed");
    // The profile: 1.5 s at 50 %.
    QTest::newRow("L80 P7650 0.4: creep time") << 80 << 7650 << 0.4 << 0.4 << 0.5;
    QTest::newRow("L81 P7650 0.4: creep time") << 81 << 7650 << 0.4 << 0.4 << 0.5;
    // An override counts only when positive. Zero and negative values give way to the profile,
    // which is how a program drops an earlier override.
    QTest::newRow("L80 P7650 0: the profile's time") << 80 << 7650 << 0.0 << 1.5 << 0.5;
    QTest::newRow("L80 P7650 -2: the profile's time") << 80 << 7650 << -2.0 << 1.5 << 0.5;
    QTest::newRow("L80 P7651 30: creep speed") << 80 << 7651 << 30.0 << 1.5 << 0.3;
    QTest::newRow("L80 P7651 0: the profile's speed") << 80 << 7651 << 0.0 << 1.5 << 0.5;
    // Same P number under another L: the value must not be taken for a creep time, so both results
    // stay the profile's.
    QTest::newRow("L2 P7650: no creep value") << 2 << 7650 << 0.4 << 1.5 << 0.5;
}

void TstZelInterpreterLastPoint::g10CreepOverrides()
{
    QFETCH(int, l);
    QFETCH(int, p);
    QFETCH(double, value);
    QFETCH(double, time);
    QFETCH(double, speed);
    InterpreterRig rig;
    // The profile sits in the variables whose numbers the G10 records use as P. The override is
    // kept apart from it, in the interpreter's own fields.
    rig.core.variables[7650] = 1.5;
    rig.core.variables[7651] = 50;
    ZelInterpreter &interpreter = *rig.interpreter;
    // Minus one means no override. Each row sets at most one of the two, so the other result shows
    // that it still comes from the profile.
    interpreter.creepTimeOverride = interpreter.creepSpeedOverride = -1.0;
    interpreter.lastPoint = ZelXPoint(1, 2, 3);
    std::unique_ptr<QCmdRec> record(g10(l, p, value));
    interpreter.fixLastPoint(record.get());
    QCOMPARE(interpreter.creepTime(), time);
    QCOMPARE(interpreter.creepSpeed(), speed);
    // A G10 that sets a creep value moves nothing, so the last point must come through unchanged.
    QCOMPARE(interpreter.lastPoint, ZelXPoint(1, 2, 3));
}

void TstZelInterpreterLastPoint::workSystemChangeLosesEveryAxis()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.lastPoint = ZelXPoint(100, 100, 5);
    // The masks start partly filled, so the test can tell that the change sets all eight lost bits
    // and clears every known one, instead of touching just the axes that shifted.
    interpreter.lostAxes = 0x01;
    interpreter.knownAxes = 0x0f;
    QCmdRec record(QCmdRec::CodeGCode);
    record.techCode = 55;
    KPrgState *state = stateFor(record);
    // G55 lies 10 in x and 20 in y from G54, nothing else.
    state->workOffset[0] = ZelXPoint();
    // Systems count from 1 and the offsets from 0, so system 2 reads workOffset[1]. The machine
    // stands still while the zero moves: x becomes 100 - 10 = 90 and y 100 - 20 = 80. Z keeps its
    // 5 but is marked lost all the same.
    state->workOffset[1] = ZelXPoint(10, 20, 0);
    state->prevCoordSystem = 1;
    state->coordSystem = 2;
    interpreter.fixLastPoint(&record);
    QCOMPARE(interpreter.lastPoint, ZelXPoint(90, 80, 5));
    QCOMPARE(interpreter.lostAxes, 0xff);
    QCOMPARE(interpreter.knownAxes, 0);
}

void TstZelInterpreterLastPoint::workSystemChangeWithoutStateIsSkipped()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.lastPoint = ZelXPoint(100, 100, 5);
    interpreter.knownAxes = 0x0f;
    std::unique_ptr<QCmdRec> record(modal(56));
    // The expected warning has to be announced before the call that prints it. If it never comes,
    // Qt Test fails the function, so the warning is checked as well as the unchanged point and
    // masks.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^fixLastPoint: a work offset change without"));
    interpreter.fixLastPoint(record.get());
    QCOMPARE(interpreter.lastPoint, ZelXPoint(100, 100, 5));
    QCOMPARE(interpreter.lostAxes, 0);
    QCOMPARE(interpreter.knownAxes, 0x0f);
}

void TstZelInterpreterLastPoint::toolLengthChange_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("lengthCode");
    QTest::addColumn<double>("newZ");
    QTest::addColumn<double>("oldZ");
    QTest::addColumn<double>("z");
    QTest::addColumn<int>("lost");
    // lastPoint z starts at 10; d = new - old (G43), -new - old (G44); with the G44 marker
    // new + old (G43) and old - new (G44).
    QTest::newRow("G43, change of 1e-6") << 43 << 43 << 0.000001 << 0.0 << 10.0 << 0;
    // The threshold looks at the size of the change and includes its limit: 1e-6 either way leaves
    // z and both masks alone, while 2e-6 in the next row already shifts z and marks it lost.
    QTest::newRow("G43, change of -1e-6") << 43 << 43 << 0.0 << 0.000001 << 10.0 << 0;
    QTest::newRow("G43, change of 2e-6") << 43 << 43 << 0.000002 << 0.0 << 9.999998 << 0x4;
    QTest::newRow("G43, 0.5 after 0.25") << 43 << 43 << 0.5 << 0.25 << 9.75 << 0x4;
    QTest::newRow("G49 as G43") << 49 << 43 << 0.5 << 0.25 << 9.75 << 0x4;
    // The shift is subtracted from z. Here d = 0.5 + 0.25 = 0.75 gives 9.25; for G44 below, d =
    // -0.5 - 0.25 = -0.75 gives 10.75, and under its own marker d = 0.25 - 0.5 = -0.25 gives
    // 10.25.
    QTest::newRow("G43 under the G44 marker") << 43 << 44 << 0.5 << 0.25 << 9.25 << 0x4;
    QTest::newRow("G44") << 44 << 43 << 0.5 << 0.25 << 10.75 << 0x4;
    QTest::newRow("G44 under its marker") << 44 << 44 << 0.5 << 0.25 << 10.25 << 0x4;
    QTest::newRow("G10 L80 P5400 as G43") << 10 << 43 << 0.5 << 0.25 << 9.75 << 0x4;
}

void TstZelInterpreterLastPoint::toolLengthChange()
{
    QFETCH(int, code);
    QFETCH(int, lengthCode);
    QFETCH(double, newZ);
    QFETCH(double, oldZ);
    QFETCH(double, z);
    QFETCH(int, lost);
    InterpreterRig rig;
    // Lengths are looked up by tool number: the state below names tool 2 as the new one and tool 1
    // as the previous one.
    rig.core.toolZ[2] = newZ;
    rig.core.toolZ[1] = oldZ;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.lastPoint = ZelXPoint(1, 2, 10);
    interpreter.knownAxes = 0x7;
    // The G10 row goes through the same state and expectations as the G codes; its record differs
    // in carrying L80 P5400 with the value 2.
    std::unique_ptr<QCmdRec> record(code == 10 ? g10(80, 5400, 2) : modal(code));
    KPrgState *state = stateFor(*record);
    state->toolNumber = 2;
    state->prevToolNumber = 1;
    state->lengthCompCode = quint8(lengthCode);
    interpreter.fixLastPoint(record.get());
    // Compared within an absolute 1e-12 and printed with 17 digits, because the default six digits
    // would show 9.999998 as 10.
    QVERIFY2(std::fabs(interpreter.lastPoint.z - z) < 1e-12,
             qPrintable(QString::number(interpreter.lastPoint.z, 'g', 17)));
    QCOMPARE(interpreter.lastPoint.x, 1.0);
    QCOMPARE(interpreter.lastPoint.y, 2.0);
    QCOMPARE(interpreter.lostAxes, lost);
    // A lost axis leaves the known mask: 0x7 without 0x4 is 0x3. When the change is ignored, all
    // three bits stay.
    QCOMPARE(interpreter.knownAxes, 0x7 & ~lost);
}

void TstZelInterpreterLastPoint::firstRecordOfARun_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("directRun");
    QTest::addColumn<ZelXPoint>("lastPoint");
    QTest::addColumn<ZelXPoint>("start");
    // The tables take the record as it stands: its start is kept, and z 7 reaches the last point
    // although the move's mask names X and Y alone.
    QTest::newRow("cutting table: the record's end")
        << 2 << false << ZelXPoint(30, 40, 7) << ZelXPoint(1, 2, 7);
    QTest::newRow("laser table: the record's end")
        << 4 << false << ZelXPoint(30, 40, 7) << ZelXPoint(1, 2, 7);
    QTest::newRow("cutting table in a direct run: tracked")
        << 2 << true << ZelXPoint(30, 40, 0) << ZelXPoint(5, 6, 0);
    // Tracked means that the drive's position (5, 6, 0) replaces the record's start. X and Y then
    // go to the programmed end, while z stays at the drive's 0 instead of the record's 7.
    QTest::newRow("mill: tracked") << 0 << false << ZelXPoint(30, 40, 0) << ZelXPoint(5, 6, 0);
}

void TstZelInterpreterLastPoint::firstRecordOfARun()
{
    QFETCH(int, machine);
    QFETCH(bool, directRun);
    QFETCH(ZelXPoint, lastPoint);
    QFETCH(ZelXPoint, start);
    InterpreterRig rig;
    rig.core.machine = machine;
    rig.drive.setWorkPosition(ZelXPoint(5, 6, 0));
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.iBegin();
    interpreter.directRunMode = directRun;
    // iBegin marks all eight axes pending, which is what makes the next record count as the first
    // of the run.
    QCOMPARE(interpreter.pendingAxes, 0xff);
    std::unique_ptr<QCmdRec> record(
        makeRecord(QCmdRec::CodeLine, ZelXPoint(1, 2, 7), ZelXPoint(30, 40, 7), 0, 0x3));
    interpreter.updateLastPoint(record.get());
    QCOMPARE(interpreter.lastPoint, lastPoint);
    QCOMPARE(record->start, start);
    // One record settles every pending axis, including those it does not move.
    QCOMPARE(interpreter.pendingAxes, 0);
}

void TstZelInterpreterLastPoint::configuredWAxisDoesNotStayPending()
{
    InterpreterRig rig;
    // Nine axes are configured, one bit more than the 0xff that iBegin leaves pending. The first
    // record must still bring the mask to zero, and the second is then followed as an ordinary
    // move.
    rig.core.axesMask = 0x1ff;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.iBegin();
    std::unique_ptr<QCmdRec> first(
        makeRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), 0, 0x3));
    std::unique_ptr<QCmdRec> second(
        makeRecord(QCmdRec::CodeLine, ZelXPoint(10, 0, 0), ZelXPoint(10, 10, 0), 1, 0x3));
    interpreter.updateLastPoint(first.get());
    QCOMPARE(interpreter.pendingAxes, 0);
    interpreter.updateLastPoint(second.get());
    QCOMPARE(interpreter.lastPoint, ZelXPoint(10, 10, 0));
}

void TstZelInterpreterLastPoint::machineCoordinateEndLeavesTheOffsets_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<double>("x");
    // End 150 in machine coordinates, G54 offset 100, the tool's X offset 2, its extra
    // offset 0.5 (a lathe's only).
    QTest::newRow("mill") << 0 << 48.0;
    // Mill: 150 - 100 - 2 = 48. On the lathe the extra offset works against the tool's X offset:
    // 150 - 100 - 2 + 0.5 = 48.5.
    QTest::newRow("lathe") << 1 << 48.5;
}

void TstZelInterpreterLastPoint::machineCoordinateEndLeavesTheOffsets()
{
    QFETCH(int, machine);
    QFETCH(double, x);
    InterpreterRig rig;
    rig.core.machine = machine;
    rig.core.variables[5220] = 1;
    rig.core.variables[5221] = 100;
    rig.core.toolX[3] = 2;
    // Set for the mill too, so that its row proves the extra offset is ignored there.
    rig.core.toolPlus[3] = 0.5;
    ZelInterpreter &interpreter = *rig.interpreter;
    // With nothing pending, the record is handled as one in the middle of a run, and the last
    // point set below is the one it builds on.
    interpreter.pendingAxes = 0;
    interpreter.lastPoint = ZelXPoint(1, 2, 3);
    std::unique_ptr<QCmdRec> record(
        makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(150, 0, 0), 0, 0x1));
    record->state.machineCoords = 1;
    record->state.tool = 3;
    interpreter.updateLastPoint(record.get());
    QCOMPARE(interpreter.lastPoint, ZelXPoint(x, 2, 3));
    // X is known and lost at once: the two masks are separate notes, not opposites.
    QCOMPARE(interpreter.knownAxes, 0x1);
    QCOMPARE(interpreter.lostAxes, 0x1);
    // The axes it does not move keep the last point at both ends.
    QCOMPARE(record->start, ZelXPoint(1, 2, 3));
    // The record's own end stays at 150 in machine coordinates; the conversion to work coordinates
    // goes into the last point alone.
    QCOMPARE(record->end, ZelXPoint(150, 2, 3));
}

void TstZelInterpreterLastPoint::backwardRelativeMoveEndsAtItsStart()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.pendingAxes = 0;
    // Run backward, a move finishes where it was programmed to start. X and Y therefore come from
    // the start (4, 5), while z, outside the mask 0x3, keeps the last point's 9 and not the
    // start's 6.
    interpreter.runDirection = -1;
    interpreter.lastPoint = ZelXPoint(9, 9, 9);
    std::unique_ptr<QCmdRec> record(
        makeRecord(QCmdRec::CodeLine, ZelXPoint(4, 5, 6), ZelXPoint(7, 8, 9), 0, 0x3));
    record->state.absolute = 0;
    interpreter.updateLastPoint(record.get());
    QCOMPARE(interpreter.lastPoint, ZelXPoint(4, 5, 9));
    QCOMPARE(interpreter.lostAxes, 0x3);
}

void TstZelInterpreterLastPoint::g10L70TakesTheEnd()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.lastPoint = ZelXPoint(1, 2, 3);
    std::unique_ptr<QCmdRec> record(g10(70, 1, 0));
    // Mask 0x5 is X and Z, so those two come from the end and y keeps its 2.
    record->axisMask = 0x5;
    record->end = ZelXPoint(7, 8, 9);
    interpreter.fixLastPoint(record.get());
    QCOMPARE(interpreter.lastPoint, ZelXPoint(7, 2, 9));
    QCOMPARE(interpreter.lostAxes, 0x5);
}

void TstZelInterpreterLastPoint::heightFromVariables()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    interpreter.lastPoint = ZelXPoint(1, 2, 3);
    rig.core.variables[7453] = 1;
    rig.core.variables[7450] = 1;
    QCmdRec technology(QCmdRec::CodeTechnology);
    interpreter.fixLastPoint(&technology);
    QCOMPARE(interpreter.lastPoint.z, 3.0);
    // The same interpreter goes on from z 3, which the value 1 left alone. With 12 the height is
    // taken over, and z is the one axis marked lost.
    rig.core.variables[7450] = 12;
    interpreter.fixLastPoint(&technology);
    QCOMPARE(interpreter.lastPoint, ZelXPoint(1, 2, 6));
    QCOMPARE(interpreter.lostAxes, 0x4);
}

void TstZelInterpreterLastPoint::publishedStateIsReadBack()
{
    InterpreterRig rig;
    // The system to publish for a record without a program state; the technology record below has
    // none and so publishes 3.
    rig.core.variables[5220] = 3;
    KCmdState before;
    rig.core.fillGstate(&before);
    QCOMPARE(before.feed, 0.0);

    // A technology record publishes the state but not the motion fields.
    std::unique_ptr<QCmdRec> technology(makeTechnology(2011, 0));
    technology->state.feed = 1200;
    technology->state.feedSet = true;
    technology->state.plane = 1;
    technology->state.m41State = 1;
    technology->state.spindleSpeed = 3000;
    technology->state.absolute = 1;
    technology->state.motion = 2;
    rig.interpreter->updateGstate(technology.get());
    KCmdState read;
    // Cleared in the reader because the record says 1: if the technology record published its
    // motion fields, the 1 would show up here.
    read.absolute = 0;
    rig.core.fillGstate(&read);
    QCOMPARE(read.feed, 1200.0);
    QVERIFY(read.feedSet);
    QCOMPARE(int(read.plane), 1);
    QCOMPARE(int(read.m41State), 1);
    QCOMPARE(read.spindleSpeed, 3000.0);
    QCOMPARE(int(read.absolute), 0);
    QCOMPARE(int(read.motion), 0);
    QCOMPARE(rig.core.publishedCoordSystem(), 3);

    // A line publishes its motion fields and its program state's system.
    std::unique_ptr<QCmdRec> line(
        makeRecord(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(1, 0, 0), 1));
    // Too small to count as a feed: although feedSet is true in the record, it reads back as
    // false.
    line->state.feed = 0.0005;
    line->state.feedSet = true;
    line->state.motion = 2;
    line->state.machineCoords = 1;
    line->state.units = 1;
    // The program state's system wins over variable 5220, which still holds 3.
    stateFor(*line)->coordSystem = 2;
    rig.interpreter->updateGstate(line.get());
    KCmdState after;
    rig.core.fillGstate(&after);
    QVERIFY(!after.feedSet);
    QCOMPARE(int(after.absolute), 1);
    QCOMPARE(int(after.motion), 2);
    QCOMPARE(int(after.machineCoords), 1);
    QCOMPARE(int(after.units), 1);
    QCOMPARE(rig.core.publishedCoordSystem(), 2);
    // The reader keeps its own program state.
    QVERIFY(!after.prgState);
}

void TstZelInterpreterLastPoint::modalSnapshot()
{
    InterpreterRig rig;
    const int groups[9] = {4001, 4002, 4003, 4005, 4006, 4007, 4008, 4010, 4012};
    for (int i = 0; i < 9; ++i)
        rig.core.variables[groups[i]] = 10 + i;
    // Has to follow the loop, which would otherwise overwrite it with 16. Variable 4008 is entry 6
    // of the list, hence the exception in the comparison below.
    rig.core.variables[4008] = 43.7;
    rig.interpreter->initModal(nullptr);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(rig.interpreter->modalSnapshot[i], i == 6 ? 43.7 : 10.0 + i);
    // The code is cut to its whole part, 43 and not 44, while the snapshot keeps the 43.7.
    QCOMPARE(rig.interpreter->modalToolLengthCode, 43);
}

void TstZelInterpreterLastPoint::findRefSearchesFromTheEnd()
{
    InterpreterRig rig;
    ZelInterpreter &interpreter = *rig.interpreter;
    QCmdRec outside;
    // An empty list answers 0, not -1, so a result of 0 alone does not prove that the record was
    // found.
    QCOMPARE(interpreter.findRef(&outside), 0);
    QCmdRec *a = makeTechnology(2011, 0);
    QCmdRec *b = makeTechnology(2011, 1);
    // Record a is entered twice to show the direction of the search: index 2 comes back, not 0.
    interpreter.workList << a << b << a;
    QCOMPARE(interpreter.findRef(a), 2);
    QCOMPARE(interpreter.findRef(b), 1);
    QCOMPARE(interpreter.findRef(&outside), -1);
    // Nothing here deletes a and b; they stay with the list. The second entry of a comes off
    // first, so that the list holds each record once when the rig goes.
    interpreter.workList.removeLast();
}

ZEL_TEST(TstZelInterpreterLastPoint)
#include "tst_zelinterpreter_lastpoint.moc"
