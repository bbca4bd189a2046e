/*
 * Runs short bytecode programs on VMachine and checks the result of Execute() together with the
 * counter, stack, registers and running state it leaves. Each slot ending in _data fills a table,
 * and Qt Test calls the slot of the same name once per row, with a new machine each time. Programs
 * are written as hex text or built with PlcAssembler; a RecordingHost supplies ports and variables
 * where a test needs them. Other tests call Execute() repeatedly or use the stack steps directly,
 * to show what survives a slice, a reload or a reset.
 */
#include "plcassembler.h"
#include "recordinghost.h"

#include <plc/engine/vmachine.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <limits>

using Stack = QVector<qint64>;
// Lets addColumn and QFETCH carry a Stack inside a QVariant. The macro has to stand at global
// scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(Stack)

namespace {

constexpr qint64 Min64 = std::numeric_limits<qint64>::min();
constexpr qint64 Max64 = std::numeric_limits<qint64>::max();

// Reads bottom first, so the last element is the top: PUSH1 followed by PUSH0 gives {1, 0}.
// preload() writes in the same order, which lets the before and after columns be compared
// directly.
Stack stackOf(const VMachine &vm)
{
    Stack out;
    for (int i = 0; i < vm.stackDepth(); ++i)
        out << vm.stackAt(i);
    return out;
}

// Push() takes its value from operand A, hence the setter before each call. A list longer than 16
// values would fail at the QVERIFY, which leaves only this helper.
void preload(VMachine &vm, const Stack &stack)
{
    for (qint64 v : stack) {
        vm.setOperandA(v);
        QVERIFY(vm.Push());
    }
}

} // namespace

class TestVMachine : public QObject
{
    Q_OBJECT

private slots:
    void idleMachine();
    void instruction_data();
    void instruction();
    void sliceEndsAfterExactly5000();
    void waitingLoopTakesOneSlicePerPass();
    void codeOutsideStops_data();
    void codeOutsideStops();
    void stackSteps();
    void ports_data();
    void ports();
};

void TestVMachine::idleMachine()
{
    VMachine vm;
    // A machine without a program already counts as running, with the counter at -1. Execute()
    // then returns 0, the same result a taken WAIT gives.
    QVERIFY(vm.isRunning());
    QCOMPARE(vm.programCounter(), -1);
    QCOMPARE(vm.Execute(), 0);
    QCOMPARE(vm.stackDepth(), 0);
    QCOMPARE(vm.returnDepth(), 0);
}

// One instruction (or a short listing) on a prepared stack. Most rows end by running past the
// last byte (-93): the counter then shows where the instruction left it.
void TestVMachine::instruction_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<Stack>("before");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("counter");
    QTest::addColumn<Stack>("after");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("reg");      // register to preset and check, -1 none
    QTest::addColumn<int>("regBefore");
    QTest::addColumn<int>("regAfter");
    QTest::addColumn<QStringList>("calls");

    const QStringList none;
    // The << values are matched to columns by position, so their order must follow the addColumn
    // calls above. The defaults suit rows that use no register and expect no host call.
    auto row = [&](const char *name, const QByteArray &code, const Stack &before, int result,
                   int counter, const Stack &after, bool running, int reg = -1,
                   int regBefore = 0, int regAfter = 0, const QStringList &calls = {}) {
        QTest::newRow(name) << code << before << result << counter << after << running << reg
                            << regBefore << regAfter << calls;
    };
    const int out = VMachine::CodeOutside;

    row("exit 7", plcHex("00"), {7}, 7, 1, {}, false);
    row("exit keeps low 32 bits", plcHex("00"), {(qint64(1) << 32) + 5}, 5, 1, {}, false);
    // The error codes fall into two groups in this table: -93 to -97 clear the running flag, while
    // -98, -99 and -100 leave it set.
    row("exit on empty stack", plcHex("00"), {}, -96, 1, {}, false);
    row("jump 0 continues at 2", plcHex("01 00"), {}, out, 2, {}, false);
    // Short offsets are signed and count from the byte after the instruction: FE is -2, so 2 - 2
    // leads back to 0. The loop ends only when the slice is used up, giving -100.
    row("jump to itself", plcHex("01 FE"), {}, -100, 0, {}, true);
    // IF_NOT +1: to the PUSH0 at 3 when false, else through the PUSH1 at 2.
    row("if_not false jumps", plcHex("02 01 05 04"), {0}, out, 4, {0}, false);
    // 2^32 has only zeros in its low half, so the row after this one would jump if the condition
    // were cut to 32 bits.
    row("if_not true runs on", plcHex("02 01 05 04"), {1}, out, 4, {1, 0}, false);
    row("if_not sees all 64 bits", plcHex("02 01 05 04"), {qint64(1) << 32}, out, 4, {1, 0},
        false);
    row("if_not empty stack", plcHex("02 01"), {}, -96, 2, {}, false);
    // WAIT jumps when its condition is true, the reverse of IF_NOT, and the taken jump also ends
    // Execute() with 0. The condition is popped either way.
    row("wait true ends the slice", plcHex("03 FE"), {1}, 0, 0, {}, true);
    row("wait false runs on", plcHex("03 FE"), {0}, out, 2, {}, false);
    row("push0", plcHex("04"), {}, out, 1, {0}, false);
    row("push1", plcHex("05"), {}, out, 1, {1}, false);
    // PUSH8 and PUSH16 extend with zeros, PUSH32 with the sign: FF gives 255 and FFFF gives 65535,
    // but FFFFFFFF gives -1. Operands are stored low byte first, so 2C 01 is 0x012C = 300.
    row("push8 255 is not -1", plcHex("06 FF"), {}, out, 2, {255}, false);
    row("push16 300", plcHex("07 2C 01"), {}, out, 3, {300}, false);
    row("push16 FFFF", plcHex("07 FF FF"), {}, out, 3, {65535}, false);
    row("push32 FFFFFFFF is -1", plcHex("08 FF FF FF FF"), {}, out, 5, {-1}, false);
    row("push32 little-endian", plcHex("08 2C 01 00 00"), {}, out, 5, {300}, false);
    row("push32 then exit", plcHex("08 FF FF FF FF 00"), {}, -1, 6, {}, false);
    row("pop", plcHex("09"), {4, 5}, out, 1, {4}, false);
    row("pop empty", plcHex("09"), {}, -96, 1, {}, false);
    row("get_reg sign-extends", plcHex("0A 05"), {}, out, 2, {-7}, false, 5, -7, -7);
    // Registers hold 32 bits and stack values 64. Storing 2^32 + 5 keeps 5, and 2^31 sets the sign
    // bit, so GET_REG brings it back as -2147483648.
    row("set_reg keeps low 32 bits", plcHex("0B 02"), {(qint64(1) << 32) + 5}, out, 2, {},
        false, 2, 0, 5);
    row("set_reg 2^32+5 then get_reg", plcHex("0B 02 0A 02"), {(qint64(1) << 32) + 5}, out, 4,
        {5}, false, 2, 0, 5);
    row("set_reg 2^31 reads back negative", plcHex("0B 03 0A 03"), {qint64(1) << 31}, out, 4,
        {-2147483648LL}, false, 3, 0, std::numeric_limits<int>::min());
    // Register numbers run from 0 to 87. By the time -99 is returned the operand byte has been
    // read, so the counter is 2, and SET_REG has already popped its value.
    row("get_reg 88", plcHex("0A 58"), {}, -99, 2, {}, true);
    row("set_reg 88 pops first", plcHex("0B 58"), {1}, -99, 2, {}, true);
    row("uinc_reg 88", plcHex("1E 58"), {}, -99, 2, {}, true);
    row("udec_reg 255", plcHex("1F FF"), {}, -99, 2, {}, true);
    row("get_reg 87", plcHex("0A 57"), {}, out, 2, {3}, false, 87, 3, 3);
    // Two-operand rows: the stack is written bottom first, so {y, x}.
    row("add", plcHex("0C"), {3, 10}, out, 1, {13}, false);
    // Arithmetic wraps modulo 2^64: Max64 + 1 becomes Min64, Min64 - 1 becomes Max64, and 2^62 * 4
    // = 2^64 becomes 0.
    row("add wraps", plcHex("0C"), {1, Max64}, out, 1, {Min64}, false);
    row("sub x - y", plcHex("0D"), {3, 10}, out, 1, {7}, false);
    row("sub wraps", plcHex("0D"), {1, Min64}, out, 1, {Max64}, false);
    row("mul", plcHex("0E"), {-3, 4}, out, 1, {-12}, false);
    row("mul wraps", plcHex("0E"), {4, qint64(1) << 62}, out, 1, {0}, false);
    row("div x / y", plcHex("0F"), {3, 10}, out, 1, {3}, false);
    row("div toward zero", plcHex("0F"), {2, -7}, out, 1, {-3}, false);
    // Both cases are undefined for a plain C++ division. The machine must carry on with a defined
    // value instead: 0 for a zero divisor, and Min64 for Min64 / -1, whose true quotient does not
    // fit.
    row("div by 0", plcHex("0F"), {0, 10}, out, 1, {0}, false);
    row("div min by -1", plcHex("0F"), {-1, Min64}, out, 1, {Min64}, false);
    row("shr arithmetic", plcHex("10"), {2, -16}, out, 1, {-4}, false);
    // Only the low six bits of the shift count matter: 66 & 63 = 2, 65 & 63 = 1, and -1 & 63 = 63.
    row("shr by 66 is by 2", plcHex("10"), {66, -16}, out, 1, {-4}, false);
    row("shl by 65 is by 1", plcHex("11"), {65, 1}, out, 1, {2}, false);
    row("shl into the sign", plcHex("11"), {63, 1}, out, 1, {Min64}, false);
    row("shl by -1 is by 63", plcHex("11"), {-1, 1}, out, 1, {Min64}, false);
    row("and", plcHex("12"), {12, 10}, out, 1, {8}, false);
    row("or", plcHex("13"), {12, 10}, out, 1, {14}, false);
    row("xor", plcHex("14"), {12, 10}, out, 1, {6}, false);
    row("eq", plcHex("15"), {5, 5}, out, 1, {1}, false);
    row("eq differs", plcHex("15"), {5, 6}, out, 1, {0}, false);
    row("ne", plcHex("16"), {5, 6}, out, 1, {1}, false);
    // Comparisons put the deeper value on the left, while SUB and DIV put the top there. With {3,
    // 10}, LT asks 3 < 10 and gives 1, but SUB computes 10 - 3.
    row("lt y < x", plcHex("17"), {3, 10}, out, 1, {1}, false);
    row("lt y > x", plcHex("17"), {10, 3}, out, 1, {0}, false);
    row("gt y > x", plcHex("18"), {10, 3}, out, 1, {1}, false);
    row("le equal", plcHex("19"), {3, 3}, out, 1, {1}, false);
    row("ge y < x", plcHex("1A"), {3, 10}, out, 1, {0}, false);
    // The depth is checked before anything is popped, so the single value stays on the stack after
    // -96. The g0movea row with two values checks the same rule for three operands.
    row("add one value takes none", plcHex("0C"), {3}, -96, 1, {3}, false);
    row("portget", plcHex("1B"), {5}, out, 1, {1}, false);
    row("portset", plcHex("1C"), {9}, out, 1, {}, false, -1, 0, 0, {"output 9 on"});
    row("portclr", plcHex("1D"), {9}, out, 1, {}, false, -1, 0, 0, {"output 9 off"});
    row("uinc_reg", plcHex("1E 01"), {}, out, 2, {}, false, 1, 41, 42);
    row("uinc_reg wraps", plcHex("1E 01"), {}, out, 2, {}, false, 1,
        std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    row("udec_reg", plcHex("1F 01"), {}, out, 2, {}, false, 1, 0, -1);
    row("nop is no instruction", plcHex("20"), {}, -98, 1, {}, true);
    row("jumptarget is no instruction", plcHex("21"), {}, -98, 1, {}, true);
    row("44 is no instruction", plcHex("2C"), {}, -98, 1, {}, true);
    row("255 is no instruction", plcHex("FF 00"), {}, -98, 1, {}, true);
    row("varget", plcHex("22"), {7184}, out, 1, {12}, false, -1, 0, 0, {"get 7184"});
    // The variable number lies below the value: {50, 3} writes 3 to variable 50. The host receives
    // 32 bits, so 2^32 - 1 arrives as -1.
    row("varset y takes x", plcHex("23"), {50, 3}, out, 1, {}, false, -1, 0, 0,
        {"set 50 3"});
    row("varset low 32 bits", plcHex("23"), {0xFFFFFF, (qint64(1) << 32) - 1}, out, 1, {},
        false, -1, 0, 0, {"set 16777215 -1"});
    row("g0movea pops three", plcHex("24"), {9, 1, 2, 3}, out, 1, {9}, false);
    row("g0movei pops three", plcHex("25"), {1, 2, 3}, out, 1, {}, false);
    row("g0movea two values takes none", plcHex("24"), {1, 2}, -96, 1, {1, 2}, false);
    // Far offsets are stored high byte first, unlike PUSH16 operands. 00 01 is +1 and leads from 3
    // to the PUSH0 at 4; read the other way round it would be 256.
    row("jump_far big-endian", plcHex("26 00 01 05 04"), {}, out, 5, {0}, false);
    row("jump_far back to 0", plcHex("26 FF FD"), {}, -100, 0, {}, true);
    row("if_not_far false", plcHex("27 00 01 05 04"), {0}, out, 5, {0}, false);
    row("if_not_far true", plcHex("27 00 01 05 04"), {1}, out, 5, {1, 0}, false);
    row("wait_far true", plcHex("28 FF FD"), {1}, 0, 0, {}, true);
    row("wait_far false", plcHex("28 FF FD"), {0}, out, 3, {}, false);
    // CALL +1 to the RET at 3, back to the EXIT at 2.
    row("call and ret", plcHex("29 01 00 2B"), {9}, 9, 3, {}, false);
    row("call_far and ret", plcHex("2A 00 01 00 2B"), {9}, 9, 4, {}, false);
    row("ret at the outermost level", plcHex("2B"), {}, -94, 1, {}, false);
    // Both stacks hold 16 entries. 29 FE calls itself until the 17th call gives -95; 05 01 FD
    // pushes a 1 and jumps back, 3 - 3 = 0, until the 17th push gives -97 with the 16 ones still
    // in place.
    row("17th nested call", plcHex("29 FE"), {}, -95, 2, {}, false);
    row("17th push", plcHex("05 01 FD"), {}, -97, 1, Stack(16, 1), false);
}

void TestVMachine::instruction()
{
    QFETCH(QByteArray, code);
    QFETCH(Stack, before);
    QFETCH(int, result);
    QFETCH(int, counter);
    QFETCH(Stack, after);
    QFETCH(bool, running);
    QFETCH(int, reg);
    QFETCH(int, regBefore);
    QFETCH(int, regAfter);
    QFETCH(QStringList, calls);

    RecordingHost host;
    // Bit 5 and variable 7184 are what the portget and varget rows read.
    host.inputs[0] = 1u << 5;
    host.variables[7184] = 12;
    VMachine vm(&host);
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    preload(vm, before);
    if (reg >= 0)
        vm.setReg(reg, regBefore);

    QCOMPARE(vm.Execute(), result);
    QCOMPARE(vm.programCounter(), counter);
    QCOMPARE(stackOf(vm), after);
    QCOMPARE(vm.isRunning(), running);
    if (reg >= 0)
        QCOMPARE(vm.reg(reg), regAfter);
    // Rows without a calls column value demand an empty log, so an instruction that reached a
    // recorded host call by mistake fails here.
    QCOMPARE(host.calls, calls);
}

// Three instructions a pass: 5000 = 3 * 1666 + 2, so the slice stops before the jump, and the
// next one starts with it.
void TestVMachine::sliceEndsAfterExactly5000()
{
    const QByteArray code = PlcAssembler().op8(OP_UINC_REG, 32).op8(OP_UINC_REG, 33).op8(OP_JUMP, -6);
    VMachine vm;
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    QCOMPARE(vm.Execute(), -100);
    QCOMPARE(vm.reg(32), 1667);
    QCOMPARE(vm.reg(33), 1667);
    QCOMPARE(vm.programCounter(), 4);
    QVERIFY(vm.isRunning());
    // The pending jump takes one step, leaving 4999 = 3 * 1666 + 1. Register 32 therefore gains
    // 1667 and register 33 only 1666, and the counter stops at 2.
    QCOMPARE(vm.Execute(), -100);
    QCOMPARE(vm.reg(32), 3334);
    QCOMPARE(vm.reg(33), 3333);
    QCOMPARE(vm.programCounter(), 2);
}

// timer = 10; do { timer--; } while (timer > 0); exit(99);
void TestVMachine::waitingLoopTakesOneSlicePerPass()
{
    // The WAIT at 10 ends at 12, and F8 is -8, so it returns to the UDEC_REG at 4 and skips the
    // two instructions that set the timer.
    const QByteArray code = plcHex("06 0A 0B 01 1F 01 0A 01 04 18 03 F8 06 63 00");
    QCOMPARE(code, QByteArray(PlcAssembler()
                                  .op8(OP_PUSH8, 10)
                                  .op8(OP_SET_REG, 1)
                                  .op8(OP_UDEC_REG, 1)
                                  .op8(OP_GET_REG, 1)
                                  .op(OP_PUSH0)
                                  .op(OP_GT)
                                  .op8(OP_WAIT, -8)
                                  .op8(OP_PUSH8, 99)
                                  .op(OP_EXIT)));
    VMachine vm;
    vm.setReg(40, 1234);
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    for (int call = 1; call <= 9; ++call) {
        QCOMPARE(vm.Execute(), 0);
        QCOMPARE(vm.reg(1), 10 - call);
        QCOMPARE(vm.programCounter(), 4);
        QVERIFY(vm.isRunning());
    }
    // The tenth pass brings the timer to 0, so the WAIT falls through and the same call reaches
    // the EXIT.
    QCOMPARE(vm.Execute(), 99);
    QCOMPARE(vm.reg(1), 0);
    QVERIFY(!vm.isRunning());
    QCOMPARE(vm.stackDepth(), 0);

    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    QVERIFY(vm.isRunning());
    QCOMPARE(vm.programCounter(), 0);
    QCOMPARE(vm.reg(1), 0);
    // Registers outlive both a new program and vm_reset(); only the counter and the running state
    // start afresh here.
    QCOMPARE(vm.reg(40), 1234);
    vm.vm_reset();
    QCOMPARE(vm.reg(40), 1234);
}

// The code sits in a larger buffer whose following bytes would run (push 42, exit) if the
// machine read past its length.
void TestVMachine::codeOutsideStops_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("counter");
    QTest::addColumn<Stack>("after");

    QTest::newRow("push1 alone") << plcHex("05") << 1 << Stack{1};
    QTest::newRow("jump to 200 in 4 bytes") << QByteArray(PlcAssembler().far(OP_JUMP_FAR, 197).op(OP_PUSH0))
                                            << 200 << Stack{};
    // An operand that is cut short is not consumed: the counter stays at 1, just after the opcode,
    // and nothing is pushed.
    QTest::newRow("push32 cut after two bytes") << plcHex("08 01 02") << 1 << Stack{};
    QTest::newRow("push8 without operand") << plcHex("06") << 1 << Stack{};
    QTest::newRow("jump_far without its low byte") << plcHex("26 00") << 1 << Stack{};
    // F0 is -16, so the target is 2 - 16 = -14. The counter keeps the bad target, which shows
    // where the jump led.
    QTest::newRow("jump before the start") << plcHex("01 F0") << -14 << Stack{};
    QTest::newRow("call beyond the end") << plcHex("29 05") << 7 << Stack{};
}

void TestVMachine::codeOutsideStops()
{
    QFETCH(QByteArray, code);
    QFETCH(int, counter);
    QFETCH(Stack, after);

    // Foreign bytes behind the code, and at 200: a program that would exit with 42.
    QByteArray buffer = code + QByteArray(256 - code.size(), char(0));
    for (int at : {code.size(), 200}) {
        buffer[at] = char(OP_PUSH8);
        buffer[at + 1] = char(42);
        buffer[at + 2] = char(OP_EXIT);
    }
    VMachine vm;
    // The length passed is that of the code, not of the buffer. Reading on would end with 42, or
    // at a zero byte, which is itself an EXIT, and never with -93.
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(buffer.constData()), code.size());
    // Qt Test also fails the row if this message does not appear, so the line checks the log text
    // as well.
    QTest::ignoreMessage(QtDebugMsg, "VMachine: program counter outside the code");
    QCOMPARE(vm.Execute(), -93);
    QVERIFY(!vm.isRunning());
    QCOMPARE(stackOf(vm), after);
    QCOMPARE(vm.programCounter(), counter);
}

void TestVMachine::stackSteps()
{
    VMachine vm;
    for (int i = 0; i < 16; ++i) {
        vm.setOperandA(i);
        QCOMPARE(vm.Push(), 1);
    }
    QCOMPARE(vm.Push(), 0);
    QVERIFY(!vm.isRunning());
    vm.vm_reset();
    QCOMPARE(vm.stackDepth(), 0);
    QVERIFY(vm.isRunning());

    for (qint64 v : {1, 2, 3}) {
        vm.setOperandA(v);
        vm.Push();
    }
    // The top goes to operand A and deeper values to B and C, so pushing 1, 2, 3 gives A = 3, B =
    // 2, C = 1.
    QCOMPARE(vm.Pop3(), 1);
    QCOMPARE(vm.operandA(), 3);
    QCOMPARE(vm.operandB(), 2);
    QCOMPARE(vm.operandC(), 1);
    vm.setOperandA(7);
    vm.Push();
    QCOMPARE(vm.Pop2(), 0);
    QVERIFY(!vm.isRunning());
    // A failed step clears the running flag, so a reset is needed before the next check can start
    // from a running machine.
    vm.vm_reset();
    QCOMPARE(vm.Pop(), 0);
    vm.vm_reset();

    QCOMPARE(vm.RPop(), 0);
    QVERIFY(!vm.isRunning());
    vm.vm_reset();
    for (int i = 0; i < 16; ++i)
        QCOMPARE(vm.RPush(), 1);
    QCOMPARE(vm.RPush(), 0);
    QCOMPARE(vm.returnDepth(), 16);
}

void TestVMachine::ports_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("state");

    QTest::newRow("input 5") << 5 << 1;
    QTest::newRow("input 4") << 4 << 0;
    QTest::newRow("input 63") << 63 << 1;
    // Inputs are packed 32 to a word: 70 = 2 * 32 + 6.
    QTest::newRow("input 70 (third word bit 6)") << 70 << 1;
    QTest::newRow("input 127") << 127 << 1;
    QTest::newRow("output 6 at 1030") << 1030 << 1;
    QTest::newRow("output 63 at 1087") << 1087 << 1;
    QTest::newRow("128 reads 0") << 128 << 0;
    QTest::newRow("200 reads 0") << 200 << 0;
    QTest::newRow("1088 reads 0") << 1088 << 0;
    QTest::newRow("-1 reads 0") << -1 << 0;
}

void TestVMachine::ports()
{
    QFETCH(int, port);
    QFETCH(int, state);

    RecordingHost host;
    host.inputs[0] = 1u << 5;
    host.inputs[1] = 1u << 31;
    host.inputs[2] = 1u << 6;
    host.inputs[3] = 1u << 31;
    host.outputs[0] = 1u << 6;
    host.outputs[1] = 1u << 31;
    // Every other word lit, so a wrong word shows.
    if (port >= 128 || port < 0) {
        // With all bits lit, a port outside the ranges reads 0 only if it is rejected; one folded
        // onto an existing word would read 1.
        std::fill(std::begin(host.inputs), std::end(host.inputs), ~0u);
        std::fill(std::begin(host.outputs), std::end(host.outputs), ~0u);
    }
    VMachine vm(&host);
    QCOMPARE(vm.PortGet(port), state);
}

ZEL_TEST(TestVMachine)
#include "tst_vmachine.moc"
