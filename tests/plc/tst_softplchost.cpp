// The soft PLC's host over the core object: ports on the last board status record, the
// variable tables, the mailbox and the job's stop and start.
#include "plcassembler.h"

#include <support/mailboxrecords.h>
#include <plc/engine/vmachine.h>
#include <plc/softplchost.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

using Records = QList<QVector<quint16>>;

namespace {

// True when a collected debug line begins with `start`. Matching only the beginning lets a test
// leave out whatever text follows.
bool logged(const QString &start)
{
    for (const QString &line : DebugCollector::lines()) {
        if (line.startsWith(start))
            return true;
    }
    return false;
}

} // namespace

// Each test builds its own core and host, so no record or variable carries over to the next. What
// the host sends is read back through mailboxRecords as rows of three 16-bit words.
class TestSoftPlcHost : public QObject
{
    Q_OBJECT

private slots:
    void ports_data();
    void ports();
    void portSetAndClear();
    void reads_data();
    void reads();
    void htrackingStoresWithoutSideEffects();
    void outputsWordSwitchesFirst();
    void gVariableIsSet();
    void mailboxRows_data();
    void mailboxRows();
    void directChannels();
    void ignoredAndLogged_data();
    void ignoredAndLogged();
    void stopRunsTheBoardStopLater();
    void startPlaysTheJob();
    void programReachesTheHost();
};

// Ports below 1024 are inputs and the outputs start at 1024: port 1058 is output 34, which is bit
// 2 of the second 32-bit output word.
void TestSoftPlcHost::ports_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("state");
    QTest::newRow("input 5") << 5 << 1;
    QTest::newRow("input 6 is off") << 6 << 0;
    QTest::newRow("input 40") << 40 << 1;
    QTest::newRow("input 70: bit 6 of the second input word") << 70 << 1;
    QTest::newRow("input 100: bit 36 of the second input word") << 100 << 1;
    QTest::newRow("port 1030: output 6") << 1030 << 1;
    QTest::newRow("port 1058: output 34") << 1058 << 1;
    QTest::newRow("port 1031: output 7 is off") << 1031 << 0;
    // Expects 0 although ports() fills the two remaining input fields with ones, so a host that
    // read either of them here would fail.
    QTest::newRow("port 200") << 200 << 0;
}

void TestSoftPlcHost::ports()
{
    QFETCH(int, port);
    QFETCH(int, state);
    RecordingCore cnc;
    zelcnc_hw_t status{};
    status.inputs[0] = 1u << 5;
    status.inputs[1] = 1u << 8;                           // input 40
    status.inputs_hi = (quint64(1) << 6) | (quint64(1) << 36); // inputs 70 and 100
    status.outputs[0] = 1u << 6;
    status.outputs[1] = 1u << 2;                          // output 34
    status.inputs_ext = ~quint64(0);                      // read by no port
    status.inputs_top = ~0u;
    // The host takes port states from the status the core keeps, so it has to be stored before
    // PortGet.
    cnc.keepBoardStatus(status);
    SoftPlcHost host(&cnc);
    VMachine vm(&host);
    QCOMPARE(vm.PortGet(port), state);
}

void TestSoftPlcHost::portSetAndClear()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    VMachine vm(&host);
    vm.PortSet(9);
    vm.PortClr(17);
    // The direct output records of hwDirectBit: 40 on, 41 off.
    QCOMPARE(mailboxRecords(cnc), (Records{{40, 9, 0}, {41, 17, 0}}));
}

// The rows sit at the edges of the ranges: 15999 is the last G-variable that can be read, and
// 16842752 to 16843007 read as 0 without a log line.
void TestSoftPlcHost::reads_data()
{
    QTest::addColumn<unsigned>("number");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("logs");
    QTest::newRow("G-variable 0") << 0u << 11 << false;
    // The core holds -4.2 here; the integer read drops the fraction.
    QTest::newRow("G-variable 15999") << 15999u << -4 << false;
    QTest::newRow("16000 not handled") << 16000u << 0 << true;
    QTest::newRow("16842760 silently 0") << 16842760u << 0 << false;
    QTest::newRow("16842752 silently 0") << 16842752u << 0 << false;
    QTest::newRow("16843008 not handled") << 16843008u << 0 << true;
    // The largest unsigned value: taken as a signed number it would be -1 and could slip under an
    // upper limit.
    QTest::newRow("4294967295 not handled") << 4294967295u << 0 << true;
}

void TestSoftPlcHost::reads()
{
    QFETCH(unsigned, number);
    QFETCH(int, value);
    QFETCH(bool, logs);
    RecordingCore cnc;
    cnc.setVariable(0, 11);
    cnc.setVariable(15999, -4.2);
    SoftPlcHost host(&cnc);
    DebugCollector log;
    QCOMPARE(host.GVarGet(number), value);
    // Compared with the flag rather than just verified, so a silent row fails if a line does
    // appear.
    QCOMPARE(logged(QStringLiteral("GVarGet Variable number not handled: %1").arg(number)), logs);
}

// A write in this range does two things: it stores the G-variable and sends one record of the
// number, then the value's low and high 16 bits. That is why -1 gives 0xFFFF twice.
void TestSoftPlcHost::htrackingStoresWithoutSideEffects()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    host.GVarSet(10100, 5);
    QCOMPARE(cnc.getFVariable(10100), 5.0);
    QCOMPARE(mailboxRecords(cnc), (Records{{10100, 5, 0}}));
    host.GVarSet(10050, -1);
    QCOMPARE(mailboxRecords(cnc).last(), (QVector<quint16>{10050, 0xFFFF, 0xFFFF}));
}

void TestSoftPlcHost::outputsWordSwitchesFirst()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    // The complement of 0x00010003 is 0xFFFEFFFC, so the clearing record carries 0xFFFC and
    // 0xFFFE, low word first. Together the two records give all 32 outputs a state.
    host.GVarSet(7184, 0x00010003);
    // hwDirectPort32: the complement cleared (43), then the bits set (42).
    QCOMPARE(mailboxRecords(cnc), (Records{{43, 0xFFFC, 0xFFFE}, {42, 0x0003, 0x0001}}));
    QCOMPARE(cnc.getFVariable(7184), double(0x00010003));
}

void TestSoftPlcHost::gVariableIsSet()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    host.GVarSet(50, 3);
    QCOMPARE(cnc.getFVariable(50), 3.0);
    // Without side effects beyond the variable: nothing goes to the board.
    QCOMPARE(mailboxRecords(cnc), Records{});
}

// A mapping record starts with the offset from 16777216, while the modbus and HTRACKING records
// start with the variable number itself.
void TestSoftPlcHost::mailboxRows_data()
{
    QTest::addColumn<unsigned>("number");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<quint16>>("record");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("gvariable"); // -1: none is set
    // 16777516 - 16777216 = 300, and 70000 = 1 * 65536 + 4464, hence low word 4464 and high word
    // 1.
    QTest::newRow("mapping 300") << 16777516u << 70000 << QVector<quint16>{300, 4464, 1}
                                 << "//CNC_VAR_EXTDATA mapping" << -1;
    QTest::newRow("mapping first") << 16777216u << 7 << QVector<quint16>{0, 7, 0}
                                   << "//CNC_VAR_EXTDATA mapping" << -1;
    // The last offset is 32767, or 0x7FFF; the negative value is split as its 32-bit two's
    // complement.
    QTest::newRow("mapping last") << 16809983u << -2 << QVector<quint16>{0x7FFF, 0xFFFE, 0xFFFF}
                                  << "//CNC_VAR_EXTDATA mapping" << -1;
    QTest::newRow("modbus 60010") << 60010u << 65537 << QVector<quint16>{60010, 1, 1}
                                  << "//CNC_VAR_EXTDATA modbus" << -1;
    QTest::newRow("modbus 60039") << 60039u << 2 << QVector<quint16>{60039, 2, 0}
                                  << "//CNC_VAR_EXTDATA modbus" << -1;
    QTest::newRow("htracking 10200") << 10200u << 9 << QVector<quint16>{10200, 9, 0}
                                     << "//CNC_VAR HTRACKING" << 10200;
}

void TestSoftPlcHost::mailboxRows()
{
    QFETCH(unsigned, number);
    QFETCH(int, value);
    QFETCH(QVector<quint16>, record);
    QFETCH(QString, line);
    QFETCH(int, gvariable);
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    DebugCollector log;
    host.GVarSet(number, value);
    QCOMPARE(mailboxRecords(cnc), Records{record});
    QVERIFY(logged(line));
    // Only the HTRACKING row also stores its value in the core; the other rows skip this check.
    if (gvariable >= 0)
        QCOMPARE(cnc.getFVariable(gvariable), double(value));
}

void TestSoftPlcHost::directChannels()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    host.GVarSet(16842753, 7);      // PWM 1
    // The number is 1 past the start of the block, and the word is (1 << 12) | 7: channel above,
    // value in the low 12 bits.
    QCOMPARE(mailboxRecords(cnc), (Records{{44, 0x1007, 0}}));
    // Drops the PWM record, so the final comparison sees only the two ignored writes.
    cnc.clear();
    host.GVarSet(16842752 + 8, 7);  // between PWM and DAC: ignored
    host.GVarSet(16843007, 7);      // last of the block: ignored
    QCOMPARE(mailboxRecords(cnc), Records{});
}

void TestSoftPlcHost::ignoredAndLogged_data()
{
    QTest::addColumn<unsigned>("number");
    QTest::addColumn<bool>("logs");
    QTest::newRow("16000") << 16000u << true;
    QTest::newRow("65000") << 65000u << true;
    QTest::newRow("100100") << 100100u << true;
    // One past the last mapping number, 16809983, so it must not be sent as offset 32768.
    QTest::newRow("16809984 past the mapping") << 16809984u << true;
    QTest::newRow("16842760 in the direct block") << 16842760u << false;
    QTest::newRow("16843008 past the direct block") << 16843008u << true;
}

void TestSoftPlcHost::ignoredAndLogged()
{
    QFETCH(unsigned, number);
    QFETCH(bool, logs);
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    DebugCollector log;
    host.GVarSet(number, 5);
    QCOMPARE(mailboxRecords(cnc), Records{});
    QCOMPARE(logged(QStringLiteral("GVarSet Variable number not handled: %1").arg(number)), logs);
}

// The write requests the stop at once, with the variable number as its reason, but leaves the
// board's stop to a single-shot timer of 200 ms.
void TestSoftPlcHost::stopRunsTheBoardStopLater()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    DebugCollector log;
    // Counted beforehand, so the check is for exactly one more request whatever the count was.
    const int stops = cnc.stopRequests();
    host.GVarSet(16777215, 0);
    QCOMPARE(cnc.stopRequests(), stops + 1);
    QCOMPARE(cnc.lastStopReason(), 16777215);
    QVERIFY(logged("SOFT-PLC:STOP PROGRAM:"));
    QVERIFY(host.programStopTimer()->isActive());
    QVERIFY(host.programStopTimer()->isSingleShot());
    QCOMPARE(host.programStopTimer()->interval(), 200);
    QVERIFY(!logged("ZelCNC::slotProgramStop()"));
    // Fires the timer's signal by hand, so the test needs neither the wait nor an event loop. The
    // check before it shows that the board stop had not run yet.
    QMetaObject::invokeMethod(host.programStopTimer(), "timeout", Qt::DirectConnection);
    QVERIFY(logged("ZelCNC::slotProgramStop()"));
}

void TestSoftPlcHost::startPlaysTheJob()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    DebugCollector log;
    host.GVarSet(16777214, 0);
    QVERIFY(logged("SOFT-PLC:START PROGRAM:"));
    // Starting must not leave a delayed stop pending, which would end the job just started.
    QVERIFY(!host.programStopTimer()->isActive());
    QCOMPARE(cnc.stopRequests(), 0);
}

// OP_VARSET and OP_PORTSET of a program reach the core object through the host.
void TestSoftPlcHost::programReachesTheHost()
{
    RecordingCore cnc;
    SoftPlcHost host(&cnc);
    // OP_VARSET takes the number pushed first and the value pushed second. 10100 does not fit in a
    // byte, hence push16.
    const QByteArray code = PlcAssembler()
                                .push16(10100)
                                .op8(OP_PUSH8, 5)
                                .op(OP_VARSET)
                                .op8(OP_PUSH8, 9)
                                .op(OP_PORTSET)
                                .op8(OP_PUSH8, 99)
                                .op(OP_EXIT);
    VMachine vm(&host);
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    QCOMPARE(vm.Execute(), 99);
    // The records also show the order: the variable write comes before the port switch, as in the
    // program.
    QCOMPARE(mailboxRecords(cnc), (Records{{10100, 5, 0}, {40, 9, 0}}));
}

ZEL_TEST(TestSoftPlcHost)
#include "tst_softplchost.moc"
