// Work offsets: the stored copy of the coordinate systems, the G92 set, the board's
// work-offset message (built by hand from its layout) with its checks and tool switches, the
// view refresh, the download through the interpreter, the G10 L70 lines, the board store's
// blocks and the home positions.
#include <support/mailboxrecords.h>
#include "quietviews.h"
#include "scopedjob.h"

#include <core/qcmdrec.h>
#include <machine/zelguineighbours.h>
#include <motion/cmd2core_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <support/compilerrecords.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/workoffsetpacket.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The recording core with the work-offset message, the G10 L70 lines, the stops and the tool
// calls of its own class, the stops and tool calls counted.
class OffsetCore : public RecordingCore
{
public:
    // Leaves the core as if the board were configured and system 1 active, so that a message takes
    // the full path and not the minimal tool send that messageBeforeAndAfterConfiguration checks.
    // Tests that need another state change it after construction.
    OffsetCore()
    {
        // At 100 steps per unit the board's step counts read as hundredths: 1000 steps become 10.0
        // and one step 0.01.
        for (int axis = 0; axis < 8; ++axis)
            axisPulsesPerUnit[size_t(axis)] = 100.0;
        configuredAxesMask = 0xff;
        setNotConfigured(false);
        toolNumberSent = true;
        workOffsetsReceived = true;
        setGVariable(5220, 1);
        // The core takes its time from now, so the 300 ms rule for a returning tool number depends
        // only on what a test adds to it. The lambda holds this, so the object has to stay where
        // it was built.
        workOffsetClock = [this] { return now; };
    }
    // The checker's pass that a message starts calls the overrides here: it ends first.
    ~OffsetCore() override { stopCoreThreads(*this); }
    void workOffsetData(const unsigned char *values, unsigned char n, int length) override
    {
        ZelCNC::workOffsetData(values, n, length);
    }
    void sendG10L70P0(short axis, double offset) override { ZelCNC::sendG10L70P0(axis, offset); }
    void sendG10L70Px(short axis, double offset) override { ZelCNC::sendG10L70Px(axis, offset); }
    // The reason is only recorded and nothing is stopped, so a message is worked through to its
    // end and can leave several reasons in the list.
    void stopProgram(int reason) override { stops << reason; }
    void updateToolCorrection() override
    {
        // Counted first and then passed on, because the tests check both the number of calls and
        // their effect, such as the diameter in G5410.
        ++toolCorrections;
        ZelCNC::updateToolCorrection();
    }
    void configureToolNumber() override
    {
        ++toolConfigurations;
        ZelCNC::configureToolNumber();
    }

    // After a test's set-up: the view timer stopped, the counts and records forgotten.
    void settle()
    {
        // Setting variables may already have started the timer. Unless it is stopped here, a later
        // isActive() would not prove that the message started it.
        workOffsetViewTimer()->stop();
        toolCorrections = 0;
        toolConfigurations = 0;
        stops.clear();
        clear();
    }
    // The message handed over as the drain hands a board record on.
    void receive(const WorkOffsetPacket &p) { hand(*this, frame('W', p.packet().mid(1))); }

    // Milliseconds on the clock the core sees; it stands still until a test advances it.
    qint64 now = 1000;
    QList<int> stops;
    int toolCorrections = 0;
    int toolConfigurations = 0;
};

// The offsets of coordinate system s, axes 0 to 7.
static QVector<double> systemOffsets(ZelCNC &cnc, int s)
{
    QVector<double> out;
    // System s starts at 5201 + 20 s: system 2 covers 5241 to 5248 and system 9 ends at 5388. A
    // system 10 would start at 5401, where the tool offsets are, which is why the tests keep
    // trying that number.
    for (int i = 0; i < 8; ++i)
        out << cnc.getFVariable(5201 + 20 * s + i);
    return out;
}

// The views of a test: what the refresh tells them.
class WorkOffsetViews : public QuietViews
{
public:
    void WorkOffsetChanged() override { calls << QStringLiteral("WorkOffsetChanged"); }
    void moveMarker(int n, const ZelXPoint &p) override
    {
        // The point's first four coordinates go into the text, enough to tell which of G5461 to
        // G5464 went where.
        calls << QStringLiteral("moveMarker %1 %2 %3 %4 %5")
                     .arg(n)
                     .arg(p.x)
                     .arg(p.y)
                     .arg(p.z)
                     .arg(p.a);
    }
    void setViewWorkOffset(double x, double y) override
    {
        calls << QStringLiteral("setViewWorkOffset %1 %2").arg(x).arg(y);
    }
    // One list for all three callbacks, so that a single comparison checks their order as well as
    // their arguments.
    QStringList calls;
};

// A block of the board's store as the Part lays it out: block number, 128, 32 values.
static QByteArray storeBlock(quint16 block, const QVector<qint32> &values)
{
    QByteArray out;
    // Low byte first: block 32 becomes the bytes 20 00 and the 128 becomes 80 00.
    const auto word = [&out](quint16 v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    word(block);
    word(128);
    for (qint32 v : values) {
        // The low half goes before the high half. The cast to quint32 keeps the two's complement
        // pattern, so -25 (FFFFFFE7) is laid out as E7 FF FF FF.
        word(quint16(quint32(v) & 0xFFFF));
        word(quint16(quint32(v) >> 16));
    }
    return out;
}

class TstZelCNCWorkOffsets : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. The queue is shared between tests, and
    // records left by an earlier one would break the exact comparison in
    // downloadThroughTheInterpreter.
    void init() { ToCompiler.clear(); }
    void currentWorkOffset_data();
    void currentWorkOffset();
    void setWorkOffsetX();
    void setWorkOffsetXRefusesAWrongSystem();
    void setWorkOffset_data();
    void setWorkOffset();
    void updateWorkCoordinate();
    void g92set();
    void messageStoresTheActiveSystem();
    void offsetBeyondTheBoardsRange_data();
    void offsetBeyondTheBoardsRange();
    void markerSwitchesTheTool();
    void boardToolOffset_data();
    void boardToolOffset();
    void systemChangedUnexpectedly();
    void tableReplacesAStoredToolOffset();
    void messageBeforeAndAfterConfiguration();
    void truncatedMessagesChangeNothing_data();
    void truncatedMessagesChangeNothing();
    void countAboveEightCountsAsEight();
    void viewRefresh();
    void downloadThroughTheInterpreter();
    void g10l70Lines();
    void boardStoreBlocks();
    void homePositions();
};

void TstZelCNCWorkOffsets::currentWorkOffset_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("log");
    // G5241 + 2 holds 4.5 in every case.
    QTest::newRow("system 2, Z") << 2 << 0xff << 2 << 4.5 << QString();
    // Systems 1 to 9 are valid, so 0 and 10 are the nearest wrong numbers on either side. Both
    // read as 0.0 and are logged.
    QTest::newRow("system 10") << 10 << 0xff << 2 << 0.0
                               << QStringLiteral("Error: Wrong Coordinate system number: 10");
    QTest::newRow("system 0") << 0 << 0xff << 2 << 0.0
                              << QStringLiteral("Error: Wrong Coordinate system number: 0");
    // Mask 0x3 holds axes 0 and 1 only, so axis 2 reads 0.0 although its variable holds 4.5. An
    // empty log text means that the log is not checked.
    QTest::newRow("axis outside the mask") << 2 << 0x3 << 2 << 0.0 << QString();
}

void TstZelCNCWorkOffsets::currentWorkOffset()
{
    QFETCH(int, system);
    QFETCH(int, mask);
    QFETCH(int, axis);
    QFETCH(double, expected);
    QFETCH(QString, log);
    OffsetCore cnc;
    cnc.setVariable(5243, 4.5);
    // System 10 would read G5403: a tool offset.
    cnc.setVariable(5403, 7.0);
    cnc.configuredAxesMask = mask;
    cnc.setGVariable(5220, system);
    LogCapture capture;
    QCOMPARE(cnc.currentWorkOffset(axis), expected);
    if (!log.isEmpty())
        QVERIFY(capture.contains(log));
}

void TstZelCNCWorkOffsets::setWorkOffsetX()
{
    // The program's X comes from G5242, the Y offset of system 2, so a second parse with the new
    // offset shows up in the end point of the move.
    ScopedJob scoped(QStringList{QStringLiteral("G0 X#5242")});
    // The first parse has to be over before the offset changes. Otherwise it could read the new
    // value itself, and the check below would not prove a second parse.
    QTRY_VERIFY(scoped.job.jReady());
    OffsetCore cnc;
    cnc.setGVariable(5900, 1);
    // Stopped so that the active timer seen below can only come from setWorkOffsetX.
    cnc.variablesSaveTimer()->stop();
    QVERIFY(cnc.setWorkOffsetX(2, 1, 5.0));
    QCOMPARE(cnc.getFVariable(5242), 5.0);
    QCOMPARE(cnc.getItemValue(QStringLiteral("work-coordinates-2-y")), 5.0);
    // One bit per axis: axis 1 gives 1 << 1 = 0x2.
    QCOMPARE(cnc.workOffsetChangedAxes, 0x2);
    QCOMPARE(cnc.getFVariable(5900), 0.0);
    QVERIFY(cnc.variablesSaveTimer()->isActive());
    QCOMPARE(cnc.variablesSaveTimer()->interval(), 2000);
    // The idle job is parsed again: its X now reads the new offset.
    QTRY_VERIFY(scoped.job.jReady());
    QCmdRec rec;
    int number = -1;
    // No expected end point is -1, so a command list without any move fails the comparison.
    double x = -1;
    for (int n = 0; scoped.job.getCmd(&rec, n, number); ++n) {
        // The command code is in the low 12 bits, so the bits above are masked off before
        // comparing. With several moves the last one would count.
        if ((rec.code & 0xfff) == QCmdRec::CodeRapid || (rec.code & 0xfff) == QCmdRec::CodeLine)
            x = rec.end.x;
    }
    QCOMPARE(x, 5.0);

    // Within 1e-6 nothing changes, but G5900 is cleared all the same.
    cnc.workOffsetChangedAxes = 0;
    cnc.setGVariable(5900, 1);
    // The difference of 1e-7 is below the threshold, so the call returns false and leaves both the
    // variable and the changed-axes word alone.
    QVERIFY(!cnc.setWorkOffsetX(2, 1, 5.0000001));
    // QCOMPARE on doubles allows a relative difference of about 1e-12, so a stored 5.0000001 would
    // fail here.
    QCOMPARE(cnc.getFVariable(5242), 5.0);
    QCOMPARE(cnc.workOffsetChangedAxes, 0);
    QCOMPARE(cnc.getFVariable(5900), 0.0);
    scoped.job.jExit();
}

void TstZelCNCWorkOffsets::setWorkOffsetXRefusesAWrongSystem()
{
    OffsetCore cnc;
    cnc.setGVariable(5900, 1);
    // The two numbers next to the valid range of 1 to 9.
    for (uchar s : {uchar(0), uchar(10)}) {
        LogCapture capture;
        QVERIFY(!cnc.setWorkOffsetX(s, 0, 3.0));
        QVERIFY(capture.contains(QStringLiteral("Illegal Work Coordinates Number: %1").arg(s)));
    }
    // System 10 axis 0 would be G5401, the tool offset of X.
    QCOMPARE(cnc.getFVariable(5401), 0.0);
    // The place system 0, axis 0 would address: 5201 + 20 * 0 + 0.
    QCOMPARE(cnc.getFVariable(5201), 0.0);
    // A refused system leaves G5900 set, whereas an unchanged value for a valid system clears it.
    // The range check therefore has to come before the clearing.
    QCOMPARE(cnc.getFVariable(5900), 1.0);
    QCOMPARE(cnc.workOffsetChangedAxes, 0);
}

// The axis comes as a letter or as a digit counted from 0, and system 1 stores it at 5221 plus the
// axis: b is axis 4, so G5225.
void TstZelCNCWorkOffsets::setWorkOffset_data()
{
    QTest::addColumn<char>("axis");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<int>("variable"); // 0: nothing stored
    QTest::addColumn<double>("value");
    QTest::newRow("b") << 'b' << false << 5225 << 90.0;
    QTest::newRow("digit 3 is A") << '3' << false << 5224 << 90.0;
    QTest::newRow("x") << 'x' << false << 5221 << 90.0;
    // The operator's 90 is a diameter here and the stored offset is the radius, 45. Only X is
    // halved: the z row on the same lathe keeps 90.
    QTest::newRow("x, lathe X as a diameter") << 'x' << true << 5221 << 45.0;
    QTest::newRow("0, lathe X as a diameter") << '0' << true << 5221 << 45.0;
    QTest::newRow("z on the lathe") << 'z' << true << 5223 << 90.0;
    // For w and u no variable from 5221 to 5229 may change.
    QTest::newRow("w") << 'w' << false << 0 << 0.0;
    QTest::newRow("u") << 'u' << false << 0 << 0.0;
}

void TstZelCNCWorkOffsets::setWorkOffset()
{
    QFETCH(char, axis);
    QFETCH(bool, diameter);
    QFETCH(int, variable);
    QFETCH(double, value);
    OffsetCore cnc;
    if (diameter) {
        cnc.xml_cfg.profile_type = 1;
        cnc.lathe_x_diameter = true;
    }
    cnc.setWorkOffset(1, axis, 90);
    // The whole range is read, not just the target, so a value stored for the wrong axis is
    // caught. In rows with variable 0 no n matches and each variable must be 0.0.
    for (int n = 5221; n <= 5229; ++n)
        QCOMPARE(cnc.getFVariable(n), n == variable ? value : 0.0);
}

// The system and the axis are taken from the item's name: work-coordinates-3-z leads to 5201 + 60
// + 2 = G5263. Names with a missing or an extra part must not write anything into system 4.
void TstZelCNCWorkOffsets::updateWorkCoordinate()
{
    OffsetCore cnc;
    cnc.addItem(QStringLiteral("work-coordinates-3-z"), 7.25);
    cnc.addItem(QStringLiteral("work-coordinates-4"), 1.0);
    cnc.addItem(QStringLiteral("work-coordinates-4-x-1"), 1.0);
    cnc.updateWorkCoordinate(QStringLiteral("work-coordinates-3-z"));
    QCOMPARE(cnc.getFVariable(5263), 7.25);
    cnc.updateWorkCoordinate(QStringLiteral("work-coordinates-4"));
    cnc.updateWorkCoordinate(QStringLiteral("work-coordinates-4-x-1"));
    QCOMPARE(systemOffsets(cnc, 4), QVector<double>(8, 0.0));
}

// The active system's offset is set so that the position reads as the given value with the tool
// offset counted in: G5021 is 110, the value 10 and the tool offset G5401 5, which gives 110 - 10
// - 5 = 95 in G5261 of system 3.
void TstZelCNCWorkOffsets::g92set()
{
    OffsetCore cnc;
    cnc.setGVariable(5220, 3);
    cnc.setVariable(5021, 110);
    cnc.setVariable(5401, 5);
    cnc.g92set(0, 10);
    QCOMPARE(cnc.getFVariable(5261), 95.0);
    QCOMPARE(cnc.currentWorkOffset(0), 95.0);
    // A wrong active system writes nothing: system 10 would land on the tool offsets.
    cnc.setGVariable(5220, 10);
    cnc.g92set(0, 10);
    QCOMPARE(cnc.getFVariable(5401), 5.0);
}

// n = 3, no marker, at 100 steps per unit.
void TstZelCNCWorkOffsets::messageStoresTheActiveSystem()
{
    OffsetCore cnc;
    cnc.setGVariable(5220, 2);
    cnc.setSoftLimitCheckSkip(true);
    // Not zero, so that the reset by the message can be seen.
    cnc.toolSendCount = 5;
    // The fields are work offsets, tool offsets, marker present, system, tool and count. A count
    // of -1 sends the number of work offsets in the list.
    cnc.receive({{1000, 2000, 0}, {}, false, 0, 0, -1});
    QCOMPARE(systemOffsets(cnc, 2), (QVector<double>{10, 20, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(systemOffsets(cnc, 1), QVector<double>(8, 0.0));
    QCOMPARE(cnc.getFVariable(5220), 2.0);
    QCOMPARE(cnc.toolSendCount, 0);
    // X and Y changed, which gives bits 0 and 1. Z came as 0, equal to what was stored, so bit 2
    // stays clear.
    QCOMPARE(cnc.workOffsetChangedAxes, 0x3);
    // The soft-limit check was asked (it took the skip).
    QVERIFY(!cnc.softLimitCheckSkip());
    QVERIFY(cnc.workOffsetViewTimer()->isActive());
    QCOMPARE(cnc.workOffsetViewTimer()->interval(), 300);
    QVERIFY(cnc.stops.isEmpty());
}

// The limit is 1000000000 steps either way, 10000000.0 units at 100 steps per unit. A value beyond
// it is cut to the limit and reported whether or not a job runs, but the stop, 45 above and 46
// below, is asked for only while one runs.
void TstZelCNCWorkOffsets::offsetBeyondTheBoardsRange_data()
{
    QTest::addColumn<qint32>("steps");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<double>("stored");
    QTest::newRow("above, running")
        << qint32(1500000000) << true
        << QStringLiteral("Error: wrong Work Offset Data (0): 1500000000, ") << QList<int>{45}
        << 10000000.0;
    QTest::newRow("below, running")
        << qint32(-1500000000) << true
        << QStringLiteral("Error: wrong Work Offset Data (0): -1500000000, ") << QList<int>{46}
        << -10000000.0;
    QTest::newRow("above, idle") << qint32(1000000001) << false
                                 << QStringLiteral(
                                        "Error: wrong Work Offset Data (0): 1000000001, ")
                                 << QList<int>{} << 10000000.0;
    // The limit itself is still valid: it is stored without a message or a stop.
    QTest::newRow("the limit itself")
        << qint32(1000000000) << true << QString() << QList<int>{} << 10000000.0;
}

void TstZelCNCWorkOffsets::offsetBeyondTheBoardsRange()
{
    QFETCH(qint32, steps);
    QFETCH(bool, running);
    QFETCH(QString, message);
    QFETCH(QList<int>, stops);
    QFETCH(double, stored);
    OffsetCore cnc;
    // G6065 set to 1 is what makes the core treat a job as running.
    cnc.setGVariable(6065, running ? 1 : 0);
    MessageCollector messages;
    cnc.receive({{steps, 100}, {}, false, 0, 0, -1});
    QCOMPARE(cnc.getFVariable(5221), stored);
    // The second axis, 100 steps or 1.0, is stored all the same: one value out of range does not
    // discard the rest of the message.
    QCOMPARE(cnc.getFVariable(5222), 1.0);
    QCOMPARE(cnc.stops, stops);
    if (message.isEmpty()) {
        QVERIFY(messages.texts().isEmpty());
    } else {
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages().at(0).level, 1);
    }
}

// Follows one core through a series of messages. Each step depends on the active tool, the
// previous tool and the clock left by the step before, so the order cannot be changed.
void TstZelCNCWorkOffsets::markerSwitchesTheTool()
{
    OffsetCore cnc;
    cnc.setGVariable(5220, 2);
    cnc.setGVariable(5400, 3);
    cnc.setGVariable(6065, 1);
    // G5410 holds the diameter, so this radius has to show up there as 3.0 after the switch to
    // tool 5.
    cnc.toolEntry(5)->radius = 1.5;
    cnc.settle();
    MessageCollector messages;
    cnc.receive({{0, 0}, {}, true, 2, 5, -1});
    QCOMPARE(cnc.getFVariable(5220), 2.0);
    QCOMPARE(cnc.getFVariable(5400), 5.0);
    QCOMPARE(cnc.previousToolNumber, 3);
    QCOMPARE(cnc.toolCorrections, 1);
    QCOMPARE(cnc.getFVariable(5410), 3.0);
    QVERIFY(messages.texts().isEmpty());
    // The message names the system that is already active, so a tool switch during a running job
    // is accepted without a stop. systemChangedUnexpectedly covers the other case.
    QVERIFY(cnc.stops.isEmpty());

    // Tool 3 again 300 ms later is the board's stale word.
    cnc.now += 300;
    {
        LogCapture log;
        // The refused tool leaves both the active tool and the count of corrections as they were.
        // Exactly 300 ms still counts as too early.
        cnc.receive({{0, 0}, {}, true, 2, 3, -1});
        QVERIFY(log.contains(QStringLiteral("ERROR::TRYING==TO==SET==PREVIOUS==TOOL 3 3 5")));
    }
    QCOMPARE(cnc.getFVariable(5400), 5.0);
    QCOMPARE(cnc.toolCorrections, 1);

    // More than 300 ms after that message it is taken.
    cnc.now += 301;
    cnc.receive({{0, 0}, {}, true, 2, 3, -1});
    QCOMPARE(cnc.getFVariable(5400), 3.0);
    QCOMPARE(cnc.previousToolNumber, 5);
    QCOMPARE(cnc.toolCorrections, 2);

    // Another tool than the previous one is taken at once.
    cnc.now += 1;
    // The previous tool is now 5, so the waiting time does not apply to tool 7, even 1 ms later.
    cnc.receive({{0, 0}, {}, true, 2, 7, -1});
    QCOMPARE(cnc.getFVariable(5400), 7.0);
    QVERIFY(messages.texts().isEmpty());

    // Without the tool-configured flag the board's tool is not taken.
    cnc.toolNumberSent = false;
    // A full second rules out the 300 ms wait as the reason for the refusal that follows.
    cnc.now += 1000;
    cnc.receive({{0, 0}, {}, true, 2, 9, -1});
    QCOMPARE(cnc.getFVariable(5400), 7.0);
}

void TstZelCNCWorkOffsets::boardToolOffset_data()
{
    QTest::addColumn<qint32>("toolSteps");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("stops");
    // The table's X offset of tool 5 is 1.0: 100 steps.
    QTest::newRow("equal") << qint32(100) << true << QString() << QList<int>{};
    // A difference of one step is tolerated as rounding: 101 against 100 steps gives no message.
    QTest::newRow("one step") << qint32(101) << true << QString() << QList<int>{};
    // Three steps off are reported in units, 103 / 100 = 1.03 against the table's 1.0. Stop 49 is
    // added only while a job runs; the idle row gets the message alone.
    QTest::newRow("three steps, running")
        << qint32(103) << true
        << QStringLiteral("Error: Tool Offset changed T5 (0): 1.030000 != 1.000000")
        << QList<int>{49};
    QTest::newRow("three steps, idle")
        << qint32(97) << false
        << QStringLiteral("Error: Tool Offset changed T5 (0): 0.970000 != 1.000000")
        << QList<int>{};
}

void TstZelCNCWorkOffsets::boardToolOffset()
{
    QFETCH(qint32, toolSteps);
    QFETCH(bool, running);
    QFETCH(QString, message);
    QFETCH(QList<int>, stops);
    OffsetCore cnc;
    cnc.setGVariable(5400, 5);
    cnc.toolEntry(5)->xOffset = 1.0;
    // The stored offset equals the table's, so the check in tableReplacesAStoredToolOffset stays
    // quiet and a message can only come from the board's value.
    cnc.setVariable(5401, 1.0);
    cnc.setGVariable(6065, running ? 1 : 0);
    MessageCollector messages;
    cnc.receive({{0}, {toolSteps}, false, 0, 0, -1});
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(cnc.stops, stops);
}

// System 1 is active from the constructor and the message names system 2 during a running job. The
// operator is told and a stop is asked for, yet the board's system is still taken over.
void TstZelCNCWorkOffsets::systemChangedUnexpectedly()
{
    OffsetCore cnc;
    cnc.setGVariable(6065, 1);
    MessageCollector messages;
    cnc.receive({{100, 200}, {}, true, 2, 0, -1});
    const QString text = QStringLiteral("Error: Coordinate system changed unexpectedly: 2 != 1");
    // One message is expected to give the same text twice, and stop 47 twice along with it.
    QCOMPARE(messages.texts(), (QStringList{text, text}));
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(cnc.stops, (QList<int>{47, 47}));
    QCOMPARE(cnc.getFVariable(5220), 2.0);
}

// A stored tool offset that differs from the table by more than a step is replaced by the
// table's value; for the tool last configured the operator is told and a running job stops.
void TstZelCNCWorkOffsets::tableReplacesAStoredToolOffset()
{
    // Y is stored as 2.5 against the table's 2.0, 50 steps apart, and Z as 1.0 against 3.0, 200
    // steps apart. Both are replaced, but only Y is reported.
    OffsetCore cnc;
    cnc.setGVariable(5400, 4);
    cnc.toolEntry(4)->yOffset = 2.0;
    cnc.toolEntry(4)->length = 3.0;
    cnc.setVariable(5402, 2.5);
    cnc.setVariable(5403, 1.0);
    // The same tool as the active one, which is the condition for the message and the stop.
    cnc.lastConfiguredTool = 4;
    cnc.setGVariable(6065, 1);
    // A length-mode change excuses the Z axis once.
    cnc.length_offset_changed = 1;
    MessageCollector messages;
    // The board's tool offsets, 200 and 300 steps, already match the table, so the check in
    // boardToolOffset adds no message of its own.
    cnc.receive({{0, 0, 0}, {0, 200, 300}, false, 0, 0, -1});
    QCOMPARE(cnc.getFVariable(5402), 2.0);
    QCOMPARE(cnc.getFVariable(5403), 3.0);
    QCOMPARE(messages.texts(),
             QStringList{"Error: Tool Offset changed unexpectedly 2.000000 <<>> 2.500000, "});
    QCOMPARE(cnc.stops, QList<int>{46});
    // The excuse is used up by this message; a later difference in Z would be reported.
    QCOMPARE(cnc.length_offset_changed, 0);
}

// Follows the start-up: a message before the configuration, the first one after it, further ones,
// and the one after a corner tie. Timers and flags are put back between the steps so that each
// check belongs to the latest message.
void TstZelCNCWorkOffsets::messageBeforeAndAfterConfiguration()
{
    OffsetCore cnc;
    cnc.setGVariable(5400, 6);
    cnc.settle();
    cnc.setNotConfigured(true);
    cnc.toolNumberSent = false;
    // Set on purpose, so that the false found below must come from the message.
    cnc.workOffsetsReceived = true;
    cnc.toolSendCount = 0;
    cnc.receive({{1000}, {}, false, 0, 0, -1});
    // Only the minimal tool send: board variables 132 to 136 and the Y and C mailbox codes.
    QVERIFY(!cnc.workOffsetsReceived);
    QCOMPARE(cnc.previousToolNumber, 6);
    QCOMPARE(cnc.toolSendCount, 1);
    QCOMPARE(cnc.getFVariable(5221), 0.0);
    QVERIFY(!cnc.workOffsetViewTimer()->isActive());
    QCOMPARE(cnc.toolConfigurations, 0);
    // Record 28 is absent before the configuration, appears once with the first message after it
    // and is not repeated by the next one.
    QCOMPARE(mailboxRecords(cnc, 28).size(), 0);
    QCOMPARE(mailboxRecords(cnc, 210).size(), 1);

    cnc.setNotConfigured(false);
    // Serves as a probe: the soft-limit check clears the skip, so finding it cleared proves that
    // the check was asked for.
    cnc.setSoftLimitCheckSkip(true);
    cnc.receive({{1000}, {}, false, 0, 0, -1});
    QVERIFY(cnc.workOffsetsReceived);
    QCOMPARE(mailboxRecords(cnc, 28).size(), 1);
    // The first message on a configured board sets up the tool number and then stores the offsets
    // as well, 1000 steps as 10.0.
    QCOMPARE(cnc.toolConfigurations, 1);
    QVERIFY(cnc.toolNumberSent);
    QCOMPARE(cnc.getFVariable(5221), 10.0);
    QVERIFY(!cnc.softLimitCheckSkip());
    QVERIFY(cnc.workOffsetViewTimer()->isActive());

    cnc.workOffsetViewTimer()->stop();
    cnc.setSoftLimitCheckSkip(true);
    cnc.receive({{1000}, {}, false, 0, 0, -1});
    QCOMPARE(mailboxRecords(cnc, 28).size(), 1);
    // Still one: with workOffsetsReceived set, a further message does not configure the tool
    // again.
    QCOMPARE(cnc.toolConfigurations, 1);
    QVERIFY(!cnc.softLimitCheckSkip());
    QVERIFY(cnc.workOffsetViewTimer()->isActive());
    // No corner tie pending: no program-state reset is scheduled.
    QVERIFY(!cnc.cornerTieResetTimer()->isActive());

    // The message that follows a corner tie consumes the flag and resets the program state
    // 300 ms later, once.
    cnc.setNcCornerTie(true);
    cnc.receive({{1000}, {}, false, 0, 0, -1});
    QVERIFY(!cnc.ncCornerTie());
    QVERIFY(cnc.cornerTieResetTimer()->isActive());
    QVERIFY(cnc.cornerTieResetTimer()->isSingleShot());
    QCOMPARE(cnc.cornerTieResetTimer()->interval(), 300);
    // Stopped by hand so that the next message would have to start it again; with the flag
    // consumed it must not.
    cnc.cornerTieResetTimer()->stop();
    cnc.receive({{1000}, {}, false, 0, 0, -1});
    QVERIFY(!cnc.cornerTieResetTimer()->isActive());
}

void TstZelCNCWorkOffsets::truncatedMessagesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("packet"); // from the type letter
    // The complete packet is the type letter, the count, two work offsets and two tool offsets of
    // four bytes each: 18 bytes.
    const QByteArray two = WorkOffsetPacket{{100, 200}, {1, 2}, false, 0, 0, -1}.packet();
    QTest::newRow("no values") << QByteArray("W\x01", 2);
    QTest::newRow("tool offsets cut") << two.left(two.size() - 1);
    // The two header bytes and both work offsets, with the tool offsets absent.
    QTest::newRow("work offsets only") << two.left(2 + 8);
    // After the offsets come the marker, the system byte and the tool byte. The rows cut off the
    // last one or the last two.
    const QByteArray marked = WorkOffsetPacket{{100}, {1}, true, 3, 7, -1}.packet();
    QTest::newRow("marker without the tool byte") << marked.left(marked.size() - 1);
    QTest::newRow("marker alone") << marked.left(marked.size() - 2);
    // A count of 200 counts as 8 axes: 64 bytes, one missing.
    QByteArray many = WorkOffsetPacket{QVector<qint32>(8, 100), {}, false, 0, 0, 200}.packet();
    QTest::newRow("count above 8, cut") << many.left(many.size() - 1);
}

void TstZelCNCWorkOffsets::truncatedMessagesChangeNothing()
{
    QFETCH(QByteArray, packet);
    // A short message can be caught in two places, the intake that checks the length of a 'W'
    // record and workOffsetData itself. Each logs its own text, so both ways are tried on a fresh
    // core.
    for (bool direct : {false, true}) {
        OffsetCore cnc;
        cnc.setGVariable(5400, 2);
        cnc.settle();
        cnc.toolSendCount = 4;
        LogCapture log;
        MessageCollector messages;
        if (direct) {
            // The letter and the count are dropped, since the count is handed over as an argument.
            // It goes through quint8 because 200 does not fit a signed char.
            const QByteArray values = packet.mid(2);
            std::vector<unsigned char> bytes(values.begin(), values.end());
            cnc.workOffsetData(bytes.data(), quint8(packet.at(1)), int(bytes.size()));
            QVERIFY(log.contains(QStringLiteral("ZelCNC::workOffsetData: message of")));
        } else {
            hand(cnc, frame('W', packet.mid(1)));
            QVERIFY(log.contains(QStringLiteral("'W' needs")));
        }
        QCOMPARE(systemOffsets(cnc, 1), QVector<double>(8, 0.0));
        // The marked rows name system 3 and tool 7, so system 3 is checked along with the active
        // one.
        QCOMPARE(systemOffsets(cnc, 3), QVector<double>(8, 0.0));
        QCOMPARE(cnc.getFVariable(5220), 1.0);
        QCOMPARE(cnc.getFVariable(5400), 2.0);
        // A complete message sets this count to 0, so the 4 shows that nothing at all was
        // processed.
        QCOMPARE(cnc.toolSendCount, 4);
        QVERIFY(!cnc.workOffsetViewTimer()->isActive());
        QVERIFY(messages.texts().isEmpty());
    }
}

void TstZelCNCWorkOffsets::countAboveEightCountsAsEight()
{
    OffsetCore cnc;
    QVector<qint32> work;
    for (int i = 0; i < 8; ++i)
        work << 100 * (i + 1);
    // The count says 9 while there are eight axes. Axis 8 is logged as illegal, and the offsets of
    // axes 0 to 7 are still stored as 1 to 8.
    WorkOffsetPacket p{work, {}, true, 1, 0, 9};
    LogCapture log;
    cnc.receive(p);
    QVERIFY(log.contains(QStringLiteral("(200)currentWorkOffsetData():  Illegal axis number: 8")));
    QCOMPARE(systemOffsets(cnc, 1), (QVector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
}

void TstZelCNCWorkOffsets::viewRefresh()
{
    OffsetCore cnc;
    cnc.setVariable(5221, 10);
    cnc.setVariable(5222, 20);
    // G5461 to G5464 become 1.5 to 4.5, the point the marker is expected to move to.
    for (int k = 0; k < 4; ++k)
        cnc.setVariable(5461 + k, k + 1.5);
    cnc.workOffsetChangedAxes = 0x3;
    // Started so that the direct call of the refresh can be seen to stop it.
    cnc.workOffsetViewTimer()->start(300);

    // Without the views only the changed-axes word is cleared.
    cnc.workOffsetUpdateView();
    QVERIFY(!cnc.workOffsetViewTimer()->isActive());
    QCOMPARE(cnc.workOffsetChangedAxes, 0);
    QVERIFY(!cnc.devDrive()->workOffsetsChanged);

    WorkOffsetViews views;
    ZelGuiNeighbours neighbours;
    neighbours.views = &views;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);
    cnc.workOffsetChangedAxes = 0x1;
    // The timer's expiry runs the refresh.
    cnc.workOffsetViewTimer()->start(0);
    // The timer fires from the event loop, which this macro keeps running while it waits.
    QTRY_VERIFY(!views.calls.isEmpty());
    // The neighbours are shared state that points at the local views. They are put back before the
    // comparisons because a failing QCOMPARE leaves the function at once.
    setZelGuiNeighbours(previous);
    // The last entry carries X and Y of the active system 1, G5221 and G5222.
    QCOMPARE(views.calls, (QStringList{"WorkOffsetChanged", "moveMarker 0 1.5 2.5 3.5 4.5",
                                       "setViewWorkOffset 10 20"}));
    QVERIFY(cnc.devDrive()->workOffsetsChanged);
    QCOMPARE(cnc.workOffsetChangedAxes, 0);
    QVERIFY(!cnc.workOffsetViewTimer()->isActive());
}

void TstZelCNCWorkOffsets::downloadThroughTheInterpreter()
{
    OffsetCore cnc;
    QVERIFY(cnc.interpreter());
    LogCapture log;
    cnc.sendG10L2_begin();
    // In steps this is 150, -225 and 50. The point's other axes are not given and go out as 0.
    cnc.sendG10L2(3, ZelXPoint(1.5, -2.25, 0.5));
    cnc.sendG10L2_end();
    QVERIFY(log.contains(QStringLiteral("ZelCNC::sendG10L2_begin()")));
    QVERIFY(log.contains(QStringLiteral("ZelCNC::sendG10L2_end()")));
    // X, Y, Z, A, B, C in steps at 100 per unit, then 2 and the system.
    QCOMPARE(takeCompilerRecords(),
             (QStringList{"start", "10 150 -225 50 0 0 0 2 3", "888", "end"}));
}

void TstZelCNCWorkOffsets::g10l70Lines()
{
    OffsetCore cnc;
    {
        LogCapture log;
        // The value is given in units and written with three decimals.
        cnc.sendG10L70P0(0, 1.5);
        QVERIFY(log.contains(QStringLiteral("sendG10L70P0: ")));
        QVERIFY(log.contains(QStringLiteral("G10L70P0 x 1.500")));
    }
    // These values are in steps: 250 gives 2.500, -12345 gives -123.450 and 1 gives 0.010. Of the
    // three numbers, 100050 and 100057 give P0 lines for axes 0 and 7, x and v, and 100061 gives a
    // line for the active system and axis 1, y.
    cnc.setGVariableExtended(100061, 250);
    cnc.setGVariableExtended(100057, -12345);
    cnc.setGVariableExtended(100050, 1);
    // Axis 9 does not exist, and the list below has no line for it.
    cnc.sendG10L70Px(9, 1.0);
    QCOMPARE(cnc.calls(),
             (QStringList{"directRun G10L70P0 x 1.500", "directRun G10L70P#5220 y 2.500",
                          "directRun G10L70P0 v -123.450", "directRun G10L70P0 x 0.010"}));
}

void TstZelCNCWorkOffsets::boardStoreBlocks()
{
    OffsetCore cnc;
    // Coordinate system s (1 to 9), axis i: s + i / 100 units, 100 s + i steps.
    for (int s = 1; s <= 9; ++s)
        for (int i = 0; i < 8; ++i)
            cnc.setVariable(5201 + 20 * s + i, s + i / 100.0);
    // The tenth row reads G5401 + i.
    for (int i = 0; i < 8; ++i)
        cnc.setVariable(5401 + i, -0.25 * (i + 1));
    cnc.burnRom_Start();
    // Forgets what the start itself recorded, so that the list below holds only what follows it.
    cnc.clear();
    // The result counts the rows sent so far, four to a block. After 16 rows the next call returns
    // 0, which tells the caller to stop.
    QCOMPARE(cnc.burnRom(), 4);
    QCOMPARE(cnc.burnRom(), 8);
    QCOMPARE(cnc.burnRom(), 12);
    QCOMPARE(cnc.burnRom(), 16);
    QCOMPARE(cnc.burnRom(), 0);
    cnc.burnRom_End();
    const QList<DeviceCommand> sent = cnc.deviceCommands();
    QCOMPARE(sent.size(), 5);
    for (const DeviceCommand &c : sent)
        QCOMPARE(c.command, 62);
    // Two bytes of block number, two for the 128, and 32 values of four bytes: 4 + 128 = 132.
    QCOMPARE(sent.at(0).payload.size(), 132);
    // One row per coordinate system, axes 0 to 7.
    // clang-format off
    QCOMPARE(sent.at(0).payload,
             storeBlock(32, {100, 101, 102, 103, 104, 105, 106, 107,
                             200, 201, 202, 203, 204, 205, 206, 207,
                             300, 301, 302, 303, 304, 305, 306, 307,
                             400, 401, 402, 403, 404, 405, 406, 407}));
    QCOMPARE(sent.at(1).payload,
             storeBlock(33, {500, 501, 502, 503, 504, 505, 506, 507,
                             600, 601, 602, 603, 604, 605, 606, 607,
                             700, 701, 702, 703, 704, 705, 706, 707,
                             800, 801, 802, 803, 804, 805, 806, 807}));
    // The same row formula carried past system 9 reaches 5401, so the second row holds the tool
    // offsets, -0.25 being -25 steps. The rows after it have no source and are zero.
    QCOMPARE(sent.at(2).payload,
             storeBlock(34, {900, 901, 902, 903, 904, 905, 906, 907,
                             -25, -50, -75, -100, -125, -150, -175, -200,
                             0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0, 0, 0, 0, 0, 0}));
    // clang-format on
    QCOMPARE(sent.at(3).payload, storeBlock(35, QVector<qint32>(32, 0)));
    // The closing command has block number FFFF and length 0, with no values after it.
    QCOMPARE(sent.at(4).payload, QByteArray("\xFF\xFF\x00\x00", 4));

    // A new start writes from block 32 again.
    cnc.burnRom_Start();
    cnc.clear();
    QCOMPARE(cnc.burnRom(), 4);
    QCOMPARE(word(cnc.deviceCommands().at(0).payload, 0), quint16(32));
}

void TstZelCNCWorkOffsets::homePositions()
{
    OffsetCore cnc;
    {
        LogCapture log;
        cnc.setG28HomePosition(8, 1);
        QVERIFY(log.contains(QStringLiteral("setG28HomePosition(): Illegal axis: 8")));
        cnc.setG30HomePosition(8, 1);
        QVERIFY(log.contains(QStringLiteral("setG30HomePosition(): Illegal axis: 8")));
    }
    // The sets start at 5161 and 5181. The range takes in 5169 and 5189, where axis 8 would land
    // if it were not refused.
    for (int n = 5161; n <= 5189; ++n)
        QCOMPARE(cnc.getFVariable(n), 0.0);
    cnc.setG28HomePosition(7, 2.5);
    cnc.setG30HomePosition(0, -1.5);
    // Axis 7 of the first set is 5161 + 7, and axis 0 of the second set is 5181 itself.
    QCOMPARE(cnc.getFVariable(5168), 2.5);
    QCOMPARE(cnc.getFVariable(5181), -1.5);
}

// The test class is declared in a source file, so the moc output for it has to be included below.
ZEL_TEST(TstZelCNCWorkOffsets)
#include "tst_zelcnc_workoffsets.moc"
