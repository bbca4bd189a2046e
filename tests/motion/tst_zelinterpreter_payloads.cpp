/*
 * Compares, byte for byte, the nodes encoded for G74, G84, G76, G96, G97 and G289 with values
 * worked out by hand, and checks that a record whose payload can't be computed ends the run. An
 * encoding test sets machine values in the fake core of an EncoderRig, encodes one modal record
 * and reads the header and data of the resulting node. The refusal tests call pass2 directly or
 * run the interpreter thread on a job, then look at the queue, the posted message and the run
 * control calls. ToCompiler is shared by all tests, so init and cleanup empty it around every run.
 */
#include "payloadrig.h"

#include <support/messagecollector.h>

#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <memory>
#include <support/zeltestregistry.h>

// QtTest calls a slot named with the suffix _data first and then runs the matching test once per
// row, with init and cleanup around each row. A row therefore gets its own rig and can't inherit
// core values from the row before.
class TstZelInterpreterPayloads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tapping_data();
    void tapping();
    void tappingEncoderCounts_data();
    void tappingEncoderCounts();
    void servoTapping();
    void threading_data();
    void threading();
    void refusedPayloadEndsTheRun_data();
    void refusedPayloadEndsTheRun();
    void refusedThreadEndsTheJobRun();
    void constantSurfaceSpeedOn();
    void constantSurfaceSpeedOff();
    void g289_data();
    void g289();
    void minusOneIsSixFFBytes();

private:
    // Live record count taken in init. Comparing with this baseline instead of zero keeps records
    // that were alive before the test out of the check.
    int m_records = 0;
};

void TstZelInterpreterPayloads::init()
{
    // Queued records count as live, so the queue is emptied before the baseline is read; otherwise
    // leftovers would raise it and could hide a leak.
    ToCompiler.clear();
    m_records = cmd2core_t::liveCount();
}

void TstZelInterpreterPayloads::cleanup()
{
    ToCompiler.clear();
    // The test's local rig is already destroyed here and the queue is empty, so a higher count
    // means that the test leaked a record.
    QCOMPARE(cmd2core_t::liveCount(), m_records);
}

// A spindle at 600 rpm with a 4000-count encoder on channel 3 (resolution code 2, 2048 lines)
// and a direct drive of ratio 1; 1000 steps per unit, a cycle of 0.1 ms.
static void spindle(FakeCoreBase &core)
{
    // Differs on purpose from the 4 x 2048 = 8192 counts of the channel, so that a test shows
    // which of the two a field was computed from.
    core.maxEncoder = 4000;
    core.encoderChannel = 3;
    core.encoderResolutions[3] = 2;
    core.cycleTime = 0.0001;
}

// A pure Z move of 10 down at 600 rpm. The same record serves G84 and G74, so a difference in sign
// between their payloads comes from the code alone.
static QCmdRec *tapRecord(int code, double pitch)
{
    QCmdRec *r = makeModal(code, pitch, 30);
    r->start = ZelXPoint(0, 0, 0);
    r->end = ZelXPoint(0, 0, -10);
    r->state.spindleSpeed = 600;
    return r;
}

// Looks for one matching call anywhere in the log and ignores order and repeats. The value is
// compared exactly, which suits whole numbers such as 1.0.
static bool calledSetGVariable(const FakeCoreBase &core, int n, double value)
{
    for (const FakeCoreBase::RunControlCall &call : core.runControlCalls())
        if (call.call == QLatin1String("setGVariable") && call.number == n && call.value == value)
            return true;
    return false;
}

void TstZelInterpreterPayloads::tapping_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QByteArray>("advance");
    // 1000 x 1.25 / 4000 x 2^32 = 0x50000000, negative for a move down Z.
    QTest::newRow("G84 pitch 1250") << 84 << 1250.0 << bytes({0xFF, 0xFF, 0xB0, 0, 0, 0});
    // Must give the same bytes as 1250: the large pitch is taken in thousandths, 1250 / 1000 =
    // 1.25.
    QTest::newRow("G84 pitch 1.25") << 84 << 1.25 << bytes({0xFF, 0xFF, 0xB0, 0, 0, 0});
    // Same downward move as G84 but with the opposite sign: +0x50000000 instead of -0x50000000.
    // The six-byte factors are stored high byte first, unlike the counts and Z steps, which are
    // low byte first.
    QTest::newRow("G74 pitch 1250") << 74 << 1250.0 << bytes({0, 0, 0x50, 0, 0, 0});
}

void TstZelInterpreterPayloads::tapping()
{
    QFETCH(int, code);
    QFETCH(double, pitch);
    QFETCH(QByteArray, advance);
    EncoderRig rig;
    spindle(rig.core);
    rig.core.variables[5532] = 1000;
    // ignoreMessage also works as a check, since QtTest fails the test if the message never
    // arrives. It has to be registered before encode.
    QTest::ignoreMessage(QtWarningMsg, "tapping: zend: -10000 /// -10 * 1000");
    const QVector<QueuedNode> nodes = rig.encode(tapRecord(code, pitch), 6);
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].size(), 103);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(node.header.nodeNumber, 6);
    QCOMPARE(node.techCode, quint16(code));
    // For tapping, this header field carries the spindle speed of the record.
    QCOMPARE(node.header.nodeFlags, 600u);
    // Channel 3, 4 x 2048 counts, Z end -10000 steps, then the Z steps per count.
    QCOMPARE(dataOf(node), bytes({3, 0x00, 0x20, 0x00, 0xF0, 0xD8, 0xFF, 0xFF}) + advance);
    QVERIFY(calledSetGVariable(rig.core, 7158, 1.0));
}

void TstZelInterpreterPayloads::tappingEncoderCounts_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("counts");
    // Channels 0 and 13 ignore the resolution code and send maxEncoder: 4000 = 0x0FA0, low byte
    // first. The other rows send four times the line count of their code, for example 4 x 65000 =
    // 260000 = 0x03F7A0.
    QTest::newRow("channel 0: spindle-max-encoder") << 0 << 2 << bytes({0xA0, 0x0F, 0x00});
    QTest::newRow("channel 13: spindle-max-encoder") << 13 << 2 << bytes({0xA0, 0x0F, 0x00});
    QTest::newRow("channel 1, code 16: 4 x 65000") << 1 << 16 << bytes({0xA0, 0xF7, 0x03});
    QTest::newRow("channel 12, code 8: 4 x 100") << 12 << 8 << bytes({0x90, 0x01, 0x00});
    QTest::newRow("channel 2, code 40 clamped to 16") << 2 << 40 << bytes({0xA0, 0xF7, 0x03});
}

void TstZelInterpreterPayloads::tappingEncoderCounts()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(QByteArray, counts);
    EncoderRig rig;
    spindle(rig.core);
    rig.core.encoderChannel = channel;
    rig.core.encoderResolutions[channel] = code;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^tapping: zend:"));
    const QVector<QueuedNode> nodes = rig.encode(tapRecord(84, 1250), 6);
    QCOMPARE(nodes.size(), 1);
    // Layout used below: byte 0 is the channel, bytes 1 to 3 the counts, bytes 4 to 7 the Z end
    // and bytes 8 to 13 the pitch factor.
    const QByteArray data = dataOf(nodes[0].gtech());
    QCOMPARE(quint8(data.at(0)), quint8(channel));
    QCOMPARE(data.mid(1, 3), counts);
    // The pitch factor still divides by the 4000 counts of "spindle-max-encoder".
    QCOMPARE(data.mid(8, 6), bytes({0xFF, 0xFF, 0xB0, 0, 0, 0}));
}

void TstZelInterpreterPayloads::servoTapping()
{
    EncoderRig rig;
    spindle(rig.core);
    rig.core.servo = true;
    const QVector<QueuedNode> nodes = rig.encode(tapRecord(84, 1250), 6);
    // In servo mode two six-byte values per cycle replace the single pitch factor, so the data
    // grows from 14 to 20 bytes. The fraction is cut off, not rounded: 429496729.6 becomes
    // 0x19999999.
    QCOMPARE(nodes.size(), 1);
    // Z steps per cycle: -1.25 x 600 / 60 x 1000 x 0.0001 = -1.25, x 2^32; spindle pulses
    // per cycle: 600 / 60 x 0.0001 x 100 = 0.1, x 2^32 = 429496729.6.
    QCOMPARE(dataOf(nodes[0].gtech()),
             bytes({3,    0x00, 0x20, 0x00, 0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFE,
                    0xC0, 0,    0,    0,    0,    0,    0x19, 0x99, 0x99, 0x99}));
}

void TstZelInterpreterPayloads::threading_data()
{
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<int>("param2");
    QTest::addColumn<QByteArray>("z");
    QTest::addColumn<QByteArray>("u");
    QTest::addColumn<QByteArray>("r");
    // Three four-byte step values, low byte first: start 0, end -20000 and end again. The row with
    // shortened ends moves the first two and leaves the third at -20000.
    const QByteArray plainZ = bytes({0, 0, 0, 0, 0xE0, 0xB1, 0xFF, 0xFF, 0xE0, 0xB1, 0xFF, 0xFF});
    // U = 2 / (-20 / 2) x 1000 / 4000 x 2^32 = -214748364.8; R = 1000 x 2 / 4000 x 2^32.
    const QByteArray u = bytes({0xFF, 0xFF, 0xF3, 0x33, 0x33, 0x34});
    const QByteArray r = bytes({0, 0, 0x80, 0, 0, 0});
    QTest::newRow("radius") << false << 0 << plainZ << u << r;
    QTest::newRow("diameter halves U and R")
        << true << 0 << plainZ << bytes({0xFF, 0xFF, 0xF9, 0x99, 0x99, 0x9A})
        << bytes({0, 0, 0x40, 0, 0, 0});
    // Start and end drawn in by 1.5 along the thread: -1500 and -18500 steps.
    QTest::newRow("shortened ends")
        << false << 3
        << bytes({0x24, 0xFA, 0xFF, 0xFF, 0xBC, 0xB7, 0xFF, 0xFF, 0xE0, 0xB1, 0xFF, 0xFF}) << u
        << r;
}

void TstZelInterpreterPayloads::threading()
{
    QFETCH(bool, diameter);
    QFETCH(int, param2);
    QFETCH(QByteArray, z);
    QFETCH(QByteArray, u);
    QFETCH(QByteArray, r);
    EncoderRig rig;
    spindle(rig.core);
    rig.core.machine = 1;
    rig.core.xDiameter = diameter;
    rig.core.setAcceleration(0, 1000);
    rig.core.setAcceleration(2, 1000);
    QCmdRec *record = makeModal(76, 2, 40);
    record->start = ZelXPoint(10, 0, 0);
    record->end = ZelXPoint(12, 0, -20);
    // Ends up as encoder counts: 7200 of 3600 per turn is two turns, or 8000 counts.
    record->param1 = 7200;
    record->param2 = qint16(param2);
    // Set in every row, but the expected bytes show it only where param2 is 3; with param2 at 0
    // the thread keeps its full length.
    record->paramValue = 1.5;
    record->state.spindleSpeed = 600;
    record->state.processCode = 2004;
    const QVector<QueuedNode> nodes = rig.encode(record, 2);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    // G76 has 7 in the field where tapping puts the speed. Its data also starts with the 4000
    // counts of maxEncoder, although channel 3 has a resolution code that gives 8192 in tapping.
    QCOMPARE(node.header.nodeFlags, 7u);
    QCOMPARE(node.techCode, quint16(76));
    // V = -(2 x 1000 / 4000 x 2^32); W = (1000 + 1000) / 2 x 0.0001^2 x 1000 x 2^32 =
    // 42949672.96; 7200 x 4000 / 3600 = 8000; M04; param2; 0x22, 0x33.
    const QByteArray expected = bytes({3, 0xA0, 0x0F, 0x00}) + z + u + r +
                                bytes({0xFF, 0xFF, 0x80, 0,    0, 0, 0, 0,      0x02, 0x8F,
                                       0x5C, 0x28, 0x40, 0x1F, 0, 0, 1, param2, 0x22, 0x33});
    QCOMPARE(dataOf(node), expected);
    QVERIFY(calledSetGVariable(rig.core, 7158, 1.0));
}

void TstZelInterpreterPayloads::refusedPayloadEndsTheRun_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("endZ");
    QTest::addColumn<int>("encoder");
    QTest::addColumn<bool>("servo");
    // Each row takes away one divisor of the formulas: the Z travel that gives the number of
    // turns, the encoder counts, or the servo pulses per turn.
    QTest::newRow("G76 without Z travel") << 76 << 0.0 << 4000 << false;
    QTest::newRow("servo G76 without Z travel") << 76 << 0.0 << 4000 << true;
    QTest::newRow("G76 without encoder counts") << 76 << -20.0 << 0 << false;
    QTest::newRow("G84 without encoder counts") << 84 << -20.0 << 0 << false;
    QTest::newRow("G74 without encoder counts") << 74 << -20.0 << 0 << false;
    QTest::newRow("servo G76 without pulses per turn") << 76 << -20.0 << 4000 << true;
    QTest::newRow("servo G84 without pulses per turn") << 84 << -20.0 << 4000 << true;
}

void TstZelInterpreterPayloads::refusedPayloadEndsTheRun()
{
    QFETCH(int, code);
    QFETCH(double, endZ);
    QFETCH(int, encoder);
    QFETCH(bool, servo);
    EncoderRig rig;
    spindle(rig.core);
    rig.core.maxEncoder = encoder;
    rig.core.servo = servo;
    // Rows with servo and Z travel test missing pulses. The servo row without Z travel keeps its
    // pulses, so the travel is the only thing wrong with it.
    if (servo && endZ != 0.0)
        rig.core.servoPulses = 0;
    MessageCollector messages;
    ZelInterpreter &in = rig.encoder();
    QCmdRec *record = makeModal(code, 2, 40);
    record->start = ZelXPoint(10, 0, 0);
    record->end = ZelXPoint(12, 0, endZ);
    in.workList.append(record);
    // An encodable record behind the refused one; a node from it would show that the pass had gone
    // on.
    in.workList.append(makeModal(289, 0, 41));
    int index = 0;
    QCOMPARE(in.pass2(index, -1), -1);
    // No node of the refused record nor of the one after it, and no end record.
    QVERIFY(takeQueued().isEmpty());
    QVERIFY(in.workList.isEmpty());
    QVERIFY(in.stopFlag);
    const QList<MessageCollector::Message> posted = messages.messages();
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted[0].level, 1);
    QVERIFY2(posted[0].text.startsWith(QLatin1String("Line 41:")), qPrintable(posted[0].text));
    bool stopped = false;
    for (const FakeCoreBase::RunControlCall &call : rig.core.runControlCalls()) {
        // The encoding tests for G84 and G76 expect variable 7158 to be set to 1, so a refusal has
        // to come before that call.
        QVERIFY(call.name() != QLatin1String("setGVariable(7158)"));
        if (call.name() == QLatin1String("stopProgram"))
            stopped = true;
    }
    QVERIFY(stopped);
}

void TstZelInterpreterPayloads::refusedThreadEndsTheJobRun()
{
    InterpreterRig rig;
    // Valid counts leave the missing Z travel, from Z 0 to Z 0, as the reason for the refusal.
    rig.core.maxEncoder = 4000;
    MessageCollector messages;
    QCmdRec *thread = makeModal(76, 2, 1);
    thread->start = ZelXPoint(5, 0, 0);
    thread->end = ZelXPoint(6, 0, 0);
    rig.job.take({makeRecord(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(5, 0, 0), 0), thread,
                  makeRecord(QCmdRec::CodeRapid, ZelXPoint(5, 0, 0), ZelXPoint(9, 0, 0), 2)});
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    // The program start and the first rapid; no thread node, nothing after it, no end.
    QCOMPARE(codesOf(takeQueued()), (QVector<int>{1, 89}));
    // The run happens on the interpreter thread, so its message may arrive after the thread has
    // finished; QTRY keeps processing events until it does.
    QTRY_VERIFY(!messages.messages().isEmpty());
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.messages().first().text.startsWith(QLatin1String("Line 2:")));
    // Besides being made at all, the stop call has to run on the test's own thread, not on the
    // interpreter's.
    QTRY_VERIFY([&] {
        for (const FakeCoreBase::RunControlCall &call : rig.core.runControlCalls())
            if (call.name() == QLatin1String("stopProgram"))
                return call.thread == QThread::currentThread();
        return false;
    }());
}

void TstZelInterpreterPayloads::constantSurfaceSpeedOn()
{
    EncoderRig rig;
    rig.core.machine = 1;
    rig.core.driveRatio = 0.01;
    rig.core.modbus = true;
    rig.core.g96ModeValue = 1;
    QCmdRec *record = makeModal(96, 3000, 50);
    record->state.spindleSpeed = 200;
    const QVector<QueuedNode> nodes = rig.encode(record, 3);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    // 60 x 200 x 1000 x 2 / 2pi x 16 x 0.01 = 611154.98.
    QCOMPARE(node.header.nodeFlags, 611155u);
    QCOMPARE(node.techCode, quint16(96));
    // 3000 x 0.01 = 30, a = 1, b = 0, g96-mode 1 x 2 with the Modbus bit, 1048576 x 0.01.
    QCOMPARE(dataOf(node), bytes({30, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0xF6, 0x28}));
}

void TstZelInterpreterPayloads::constantSurfaceSpeedOff()
{
    EncoderRig rig;
    // Acts as a percentage: 1201 x 50 / 100 = 600.5, which is rounded up to 601.
    rig.core.variables[7073] = 50;
    QCmdRec *record = makeModal(97, 0, 51);
    record->state.spindleSpeed = 1201;
    QTest::ignoreMessage(QtWarningMsg, "G97::: 97 601");
    const QVector<QueuedNode> nodes = rig.encode(record, 3);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(node.header.nodeFlags, 601u);
    // G97 sends no data bytes; the speed in the header is all it carries.
    QCOMPARE(node.dataLen, quint8(0));
}

void TstZelInterpreterPayloads::g289_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QByteArray>("axes");
    // The eight fixed bytes are still there and use the X acceleration, but no axis value follows
    // them.
    QTest::newRow("mask 0 uses X") << 0 << QByteArray();
    // X 12.6, Z -3.4 and A pi/2 as 90 degrees.
    QTest::newRow("X, Z and A") << 0xD << bytes({13, 0, 0xFD, 0xFF, 90, 0});
}

void TstZelInterpreterPayloads::g289()
{
    QFETCH(int, mask);
    QFETCH(QByteArray, axes);
    EncoderRig rig;
    rig.core.cycleTime = 0.0001;
    rig.core.variables[7041] = 2400;
    rig.core.setAcceleration(0, 500);
    QCmdRec *record = makeModal(289, 0, 60, quint16(mask));
    // Y is 7, but bit 1 is clear in 0xD (binary 1101), so it must not appear. The chosen axes are
    // rounded to 16-bit values, low byte first: 12.6 gives 13 and -3.4 gives -3, or 0xFFFD.
    record->center = ZelXPoint(12.6, 7, -3.4);
    record->center.set(3, M_PI / 2);
    const QVector<QueuedNode> nodes = rig.encode(record, 3);
    QCOMPARE(nodes.size(), 1);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(node.techCode, quint16(289));
    QCOMPARE(int(node.dataLen), 8 + axes.size());
    // 2400 / 60 x 0.0001 x 1000 x 65536 = 262144; 500 x 0.0001^2 x 1000 x 2^24 = 83886.08.
    QCOMPARE(dataOf(node), bytes({0x00, 0x00, 0x04, 0x00, 0xAE, 0x47, 0x01, 0x00}) + axes);
}

void TstZelInterpreterPayloads::minusOneIsSixFFBytes()
{
    // A G74 whose Z steps per count come out as -1: 1 x 1 / 2^32 x 2^32 up Z, negated.
    EncoderRig rig;
    spindle(rig.core);
    rig.core.maxEncoder = 1;
    // Scales the factor down to exactly one unit, so the test sees whether the sign fills all six
    // bytes.
    rig.core.variables[5532] = 1.0 / 4294967296.0;
    QCmdRec *record = tapRecord(74, 1);
    record->end = ZelXPoint(0, 0, 10);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^tapping: zend:"));
    const QVector<QueuedNode> nodes = rig.encode(record, 1);
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(dataOf(nodes[0].gtech()).mid(8, 6), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// The moc include has to come after the class, because the generated code needs the full
// definition and the class is declared in this source file.
ZEL_TEST(TstZelInterpreterPayloads)
#include "tst_zelinterpreter_payloads.moc"
