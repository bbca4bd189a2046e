// The soft PLC runtime of the core object with the application's machines: the engine's
// results on the tick, rebuilds of running programs, and a compiled program with its
// parameter.
#include "plcassembler.h"

#include <support/devicerig.h>
#include <machine/zelhelperfactories.h>
#include <plc/softplcmachine.h>
#include <plc/zelplccompiler.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace {

// The machine factory that zelStart installs, for the test's lifetime.
class ApplicationMachines
{
public:
    ApplicationMachines()
    {
        ZelHelperFactories f = zelHelperFactories();
        f.softPlcMachine = SoftPlcMachine::make;
        m_previous = setZelHelperFactories(f);
    }
    ~ApplicationMachines() { setZelHelperFactories(m_previous); }

private:
    ZelHelperFactories m_previous;
};

const VMachine &machineOf(const ZelCNC &cnc, const QString &name)
{
    return static_cast<SoftPlcMachine *>(cnc.findSoftPLC(name)->machine.get())->machine();
}

int errorLines(const QString &name)
{
    int n = 0;
    for (const QString &line : DebugCollector::lines())
        n += line.startsWith(name + QStringLiteral(" ::SOFT-VM::Error:")) ? 1 : 0;
    return n;
}

} // namespace

class TestSoftPlcMachine : public QObject
{
    Q_OBJECT

private slots:
    void resultsOnTheTick_data();
    void resultsOnTheTick();
    void rebuiltProgramStartsOverWithItsRegisters();
    void rebuiltHandlerWaitsForItsEvent();
    void compiledProgramTakesItsParameter();
    void registersOutsideTheMachineAreIgnored();
};

void TestSoftPlcMachine::resultsOnTheTick_data()
{
    QTest::addColumn<QByteArray>("code");
    // The debug line of each logged slice, the number of them over three ticks and whether
    // the program still runs after them.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("running");

    QTest::newRow("exit on an empty stack")
        << plcHex("00") << "PUMP ::SOFT-VM::Error: -96" << 1 << false;
    QTest::newRow("no instruction, then a jump back to it")
        << plcHex("2C 01 FD") << "PUMP ::SOFT-VM::Error: -98" << 3 << true;
    QTest::newRow("a jump to itself") << plcHex("01 FE") << "PUMP ::SOFT-VM::Error: -100" << 3
                                      << true;
    QTest::newRow("exit 99") << plcHex("06 63 00") << QString() << 0 << false;
}

// A machine that stopped itself is not run again; one that keeps running logs its error at
// every tick.
void TestSoftPlcMachine::resultsOnTheTick()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, line);
    QFETCH(int, lines);
    QFETCH(bool, running);
    ApplicationMachines machines;
    RecordingCore cnc;
    cnc.addSoftPLCRecord(code, QStringLiteral("PUMP"));
    DebugCollector debug;
    for (int i = 0; i < 3; ++i)
        cnc.ZelCNC::checkSoftPLC();
    QCOMPARE(errorLines(QStringLiteral("PUMP")), lines);
    if (lines > 0)
        QCOMPARE(DebugCollector::lines().count(line), lines);
    QCOMPARE(machineOf(cnc, QStringLiteral("PUMP")).isRunning(), running);
}

// r32 += 1, then a waiting loop; the rebuild (r33 += 1, exit 99) runs from its first
// instruction, not from the loop's offset, where its bytes would read "exit 99" alone.
void TestSoftPlcMachine::rebuiltProgramStartsOverWithItsRegisters()
{
    ApplicationMachines machines;
    RecordingCore cnc;
    cnc.addSoftPLCRecord(plcHex("1E 20 05 03 FD"), QStringLiteral("LUBE"));
    cnc.ZelCNC::checkSoftPLC();
    cnc.ZelCNC::checkSoftPLC();
    const VMachine &lube = machineOf(cnc, QStringLiteral("LUBE"));
    QCOMPARE(lube.reg(32), 1);
    QCOMPARE(lube.programCounter(), 2);
    QVERIFY(lube.isRunning());

    cnc.addSoftPLCRecord(plcHex("1E 21 06 63 00"), QStringLiteral("LUBE"));
    QCOMPARE(&machineOf(cnc, QStringLiteral("LUBE")), &lube);
    QCOMPARE(lube.programCounter(), 0);
    cnc.ZelCNC::checkSoftPLC();
    QCOMPARE(lube.reg(33), 1);
    QCOMPARE(lube.reg(32), 1);
    QVERIFY(!lube.isRunning());
}

// A running handler (push 7, then a waiting loop at offset 2) rebuilt with code whose offset 2
// is inside an instruction: nothing runs until its next start, which runs the new code from
// its start (G-variable 1000 := 5, exit 99).
void TestSoftPlcMachine::rebuiltHandlerWaitsForItsEvent()
{
    ApplicationMachines machines;
    RecordingCore cnc;
    const QString name = QStringLiteral("__HANDLER_GCODE_START");
    cnc.addSoftPLCRecord(plcHex("06 07 05 03 FD"), name);
    QVERIFY(cnc.startSoftPLC(name, 0));
    cnc.ZelCNC::checkSoftPLC();
    const VMachine &handler = machineOf(cnc, name);
    QVERIFY(handler.isRunning());
    QCOMPARE(handler.programCounter(), 2);

    DebugCollector debug;
    const QByteArray code = PlcAssembler()
                                .push16(1000)
                                .op8(OP_PUSH8, 5)
                                .op(OP_VARSET)
                                .op8(OP_PUSH8, 99)
                                .op(OP_EXIT);
    cnc.addSoftPLCRecord(code, name);
    QVERIFY(!handler.isRunning());
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("Soft PLC: ") + name +
                                             QStringLiteral(" rebuilt while running: stopped")));
    for (int i = 0; i < 2; ++i)
        cnc.ZelCNC::checkSoftPLC();
    QVERIFY(!handler.isRunning());
    QCOMPARE(cnc.getFVariable(1000), 0.0);
    QCOMPARE(errorLines(name), 0);

    QVERIFY(cnc.startSoftPLC(name, 0));
    QCOMPARE(cnc.getFVariable(1000), 5.0);
    QVERIFY(!handler.isRunning());
}

// Compiled from source: the parameter of the start reaches `eparam` before the slice at once;
// one given by text waits for the tick.
void TestSoftPlcMachine::compiledProgramTakesItsParameter()
{
    ZelPLCCompiler compiler;
    QCOMPARE(compiler.CompilePrg({QStringLiteral("main() { gvarset(1000, eparam); exit(99); };")}),
             0);
    ApplicationMachines machines;
    RecordingCore cnc;
    cnc.addSoftPLCRecord(compiler.GetArray(), QStringLiteral("PUMP"));
    QVERIFY(cnc.startSoftPLC(QStringLiteral("PUMP"), 7));
    QCOMPARE(cnc.getFVariable(1000), 7.0);
    QVERIFY(!machineOf(cnc, QStringLiteral("PUMP")).isRunning());

    cnc.softPLC(QStringLiteral("PUMP/8"));
    QCOMPARE(cnc.getFVariable(1000), 7.0);
    cnc.ZelCNC::checkSoftPLC();
    QCOMPARE(cnc.getFVariable(1000), 8.0);
}

void TestSoftPlcMachine::registersOutsideTheMachineAreIgnored()
{
    RecordingCore cnc;
    SoftPlcMachine machine(&cnc);
    machine.setRegister(-1, 5);
    machine.setRegister(VMachine::RegisterCount, 5);
    machine.setRegister(SoftPlcMachineBase::StartParameterRegister, 6);
    for (int n = 0; n < VMachine::RegisterCount; ++n)
        QCOMPARE(machine.machine().reg(n), n == 12 ? 6 : 0);
}

ZEL_TEST(TestSoftPlcMachine)
#include "tst_softplcmachine.moc"
