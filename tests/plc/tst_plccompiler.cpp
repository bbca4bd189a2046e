// The PLC compiler from source to bytecode: whole byte arrays worked by hand from the
// instruction set, whole message lists, the listings and files, and compiled programs run on
// the virtual machine.
#include "recordinghost.h"

#include <plc/engine/cplccompiler.h>
#include <plc/engine/vmachine.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// "07 2C 01" as bytes.
static QByteArray plcCompilerHex(const char *text)
{
    // QByteArray::fromHex turns each pair of digits into one byte, so "07 2C 01" becomes three
    // bytes. The blanks are there only to keep the expected code readable.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// "main() { if (x) { ... }; exit(99); };" with `copies` copies of "a = 300;" in the if body.
static QString plcCompilerIfCopies(int copies)
{
    // The condition names x first, so x gets register 32 and a register 33. Each copy compiles to
    // 5 bytes, a 16-bit push and a register store, so the number of copies sets the length of the
    // jump over the body: 25 copies make 125 bytes, 26 make 130.
    QString body;
    for (int i = 0; i < copies; ++i)
        body += QStringLiteral("a = 300; ");
    // runs_data() cuts off the first nine characters, "main() { ", to put its own assignment in
    // front of the if. A change to this opening has to be matched there.
    return QStringLiteral("main() { if (x) { %1}; exit(99); };").arg(body);
}

// Drives one compiler object through all the tests. A compilation leaves its results in two
// places: the bytecode in the compiler, read with GetArray(), and the texts in the global
// CompilatorMessages. Most tests compile a source and compare both; the last two hand the bytes to
// a VMachine. Since the compiler is shared, several tests compile a good program first and then
// check what a failed compilation does to it.
class TestPlcCompiler : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // QtTest pairs the slots by name: encodings() runs once for each row that encodings_data()
    // adds. A renamed slot needs its _data partner renamed with it.
    void encodings_data();
    void encodings();
    void farForms_data();
    void farForms();
    void callCounter();
    void disassembly();
    void variableListing();
    void functionListing();
    void failures_data();
    void failures();
    void parseErrorAfterMain();
    void tooLong();
    void tooManyVariables();
    void files();
    void runs_data();
    void runs();
    void waitingLoopSlices();

private:
    // Lives as long as the test object, so the program, the output file name and the flags carry
    // over from one test to the next. Only the flags are put back, in init().
    CPLCCompiler m_compiler;
};

// QtTest calls this before every test function and every data row. Without it a flag set in
// disassembly(), a listing test or files() would add messages or write files in the tests that
// follow, and their comparisons of whole message lists would fail.
void TestPlcCompiler::init()
{
    m_compiler.setFlagDisasm(false);
    m_compiler.setFlagShowVarList(false);
    m_compiler.setFlagShowFunctionList(false);
    m_compiler.setFlagWriteInclude(false);
    m_compiler.setFlagWriteByteCode(false);
}

// Programs whose every byte was worked out by hand from the instruction set; own variables
// from register 32 (0x20) in order of first appearance.
void TestPlcCompiler::encodings_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("code");

    auto row = [](const char *name, const QStringList &lines, const char *hex) {
        QTest::newRow(name) << lines << plcCompilerHex(hex);
    };
    // main comes first: no leading jump, no OP_RET.
    row("assign and exit", {"main() { x = 300; exit(99); };"}, "07 2C 01 0B 20 06 63 00");
    // OP_WAIT at 0A back to the OP_UDEC_REG at 04.
    row("waiting loop", {"main() { timer=10; do { timer--; } while (timer>0); exit(99); };"},
        "06 0A 0B 01 1F 01 0A 01 04 18 03 F8 06 63 00");
    // A jump over f, which ends in OP_RET; the call goes back 6 bytes to f's entry at 02.
    row("call of an earlier function", {"f() { x = 1; };", "main() { f(); exit(99); };"},
        "01 04 05 0B 20 2B 29 FA 06 63 00");
    // Offsets count from the byte after the jump. The OP_IF_NOT at 04 adds 6 to 06 and lands on
    // the else branch at 0C; the jump at 0A adds 4 to 0C and lands behind it at 10. Of the two
    // semicolons after y = 3, one ends the assignment and one the if statement.
    row("if else", {"main() { if (x == 1) y = 2; else y = 3;; exit(99); };"},
        "0A 20 05 15 02 06 06 02 0B 21 01 04 06 03 0B 21 06 63 00");
    // The right operand of a subtraction first: 3, then x.
    row("subtraction", {"main() { x = 10; y = x - 3; exit(99); };"},
        "06 0A 0B 20 06 03 0A 20 0D 0B 21 06 63 00");
    // The AND (12) comes before the addition (0C), so this is 6 + (3 & 1) = 7, where grouping from
    // the left would give (6 + 3) & 1 = 1. The row "add and and" in runs_data() checks the value
    // 7.
    row("and binds tighter than add", {"main() { y = 6 + 3 & 1; exit(99); };"},
        "06 06 06 03 05 12 0C 0B 20 06 63 00");
    // The shortest push is chosen by value: 0 and 1 have opcodes of their own, up to 255 takes one
    // operand byte, up to 65535 two, and anything larger four. Operands are little-endian, 256
    // being 00 01, unlike the offsets of far jumps.
    row("constant widths", {"main() { a = 0; a = 1; a = 255; a = 256; a = 65535; a = 65536;",
                            "a = 0xFFFFFFFF; a = 2147483648; exit(99); };"},
        "04 0B 20 05 0B 20 06 FF 0B 20 07 00 01 0B 20 07 FF FF 0B 20 08 00 00 01 00 0B 20 "
        "08 FF FF FF FF 0B 20 08 00 00 00 80 0B 20 06 63 00");
    // The empty body's placeholder goes: OP_IF_NOT to the next instruction keeps offset 0.
    row("empty if body", {"main() { if (x) ;; y = 1; exit(99); };"},
        "0A 20 02 00 05 0B 21 06 63 00");
    // Both branches empty: the jump over the else part had offset 0 and is dropped.
    row("empty if and else", {"main() { if (x) ; else ;; exit(99); };"}, "0A 20 02 00 06 63 00");
    // The label after the last instruction lays out as position 0.
    row("if as the last statement", {"main() { if (x) y = 1;; };"}, "0A 20 02 FC 05 0B 21");
    // c is seen first and gets register 32, then a 33 and b 34. A comparison pushes its left
    // operand first, the reverse of subtraction.
    row("less or equal", {"main() { c = a <= b; exit(99); };"},
        "0A 21 0A 22 19 0B 20 06 63 00");
    // Same operand order as a plain subtraction: the 3, then x, then the result goes back into x's
    // register.
    row("subtract-assign", {"main() { x -= 3; exit(99); };"}, "06 03 0A 20 0D 0B 20 06 63 00");
    // Arguments are pushed from left to right, before the opcode of the built-in. A nested call
    // such as portget(5) leaves its result on the stack as the second argument of gvarset; 7080 is
    // 0x1BA8, hence A8 1B.
    row("ports, numbered variables, positioning",
        {"main() { portset(3); portclr(4); gvarset(7080, portget(5)); a = gvarget(12);",
         "g0moveA(1, 2, 3); g0moveI(a, 0, 1); exit(a); };"},
        "06 03 1C 06 04 1D 07 A8 1B 06 05 1B 23 06 0C 22 0B 20 05 06 02 06 03 24 0A 20 04 05 25 "
        "0A 20 00");
    // The compound assignments push the constant before the register, even for * and +, where the
    // plain operators push the left side first. The bare a + 1 has no store after it and no
    // instruction that drops its result.
    row("single statements", {"main() { a++; a--; a *= 2; a /= 2; a += 2; a + 1; exit(99); };"},
        "1E 20 1F 20 06 02 0A 20 0E 0B 20 06 02 0A 20 0F 0B 20 06 02 0A 20 0C 0B 20 "
        "0A 20 05 0C 06 63 00");
    // b appears first: b is register 32, a 33.
    row("operators", {"main() { b = a >> 2; b = a << 1; b = a / 3; b = a * 3;",
                      "b = a | 1 ^ 2; b = a != 1; b = a < 1; b = a > 1; b = a >= 1; exit(99); };"},
        "06 02 0A 21 10 0B 20 05 0A 21 11 0B 20 06 03 0A 21 0F 0B 20 0A 21 06 03 0E 0B 20 "
        "0A 21 05 13 06 02 14 0B 20 0A 21 05 16 0B 20 0A 21 05 17 0B 20 0A 21 05 18 0B 20 "
        "0A 21 05 1A 0B 20 06 63 00");
    // Only x = 1 may yield code: the block comment runs over a line end and hides x = 2, which
    // would otherwise show up as 06 02 0B 20.
    row("comments and blank lines", {"// the start", "main() {", "", "  /* x = 2;", "  */ x = 1;",
                                     "  exit(99);", "};"},
        "05 0B 20 06 63 00");
}

// Compares hex text rather than raw bytes so that a mismatch prints as readable opcodes. A clean
// compilation has to leave the message list empty, whatever the row before it left there.
void TestPlcCompiler::encodings()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, code);
    QCOMPARE(m_compiler.CompilePrg(lines), 0);
    QCOMPARE(CompilatorMessages, QStringList());
    QCOMPARE(m_compiler.getErrors(), 0);
    QCOMPARE(m_compiler.GetArray().toHex(' '), code.toHex(' '));
    // The messages of the jump summary only when far jumps were laid out.
    m_compiler.ErrorSummaryJump();
    QCOMPARE(CompilatorMessages, QStringList());
}

// A forward jump over more than 127 bytes takes the far form, big-endian.
void TestPlcCompiler::farForms_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("farJumps");

    // The store goes to register 33 (0x21), because x in the if condition has already taken 32. In
    // the last row there is no x, so the same statement stores to 0x20.
    const QByteArray copy = plcCompilerHex("07 2C 01 0B 21");
    // 25 copies of 5 bytes: the offset 125 still fits.
    QTest::newRow("25 copies") << QStringList{plcCompilerIfCopies(25)}
                               << plcCompilerHex("0A 20 02 7D") + copy.repeated(25) +
                                      plcCompilerHex("06 63 00")
                               << 0;
    // 130 bytes (0x82) no longer fit a signed byte, so the opcode changes from 02 to 27 and the
    // offset grows to two bytes. The jump itself becomes one byte longer, but the offset still
    // counts from the byte after it.
    QTest::newRow("26 copies") << QStringList{plcCompilerIfCopies(26)}
                               << plcCompilerHex("0A 20 27 00 82") + copy.repeated(26) +
                                      plcCompilerHex("06 63 00")
                               << 1;
    // f takes 131 bytes: the jump to main and the call back to f both need the far form;
    // main starts at 86, f at 03, the call at 86 jumps back 134 bytes from 89 (FF 7A).
    QString body;
    // 26 copies of 5 bytes are 130, and the closing OP_RET makes 131 (0x83), the offset of the
    // leading jump.
    for (int i = 0; i < 26; ++i)
        body += QStringLiteral("a = 300; ");
    // The positions in the comment above are hexadecimal: 0x89 is 137, and 137 - 134 = 3, the
    // entry of f. FF 7A is -134 as a signed 16-bit number.
    QTest::newRow("main after a long function")
        << QStringList{QStringLiteral("f() { %1};").arg(body), "main() { f(); exit(99); };"}
        << plcCompilerHex("26 00 83") + plcCompilerHex("07 2C 01 0B 20").repeated(26) +
               plcCompilerHex("2B 2A FF 7A 06 63 00")
        << 2;
}

void TestPlcCompiler::farForms()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, code);
    QFETCH(int, farJumps);
    QCOMPARE(m_compiler.CompilePrg(lines), 0);
    QCOMPARE(m_compiler.GetArray().toHex(' '), code.toHex(' '));
    // Counts far jumps and far calls alike, for the latest layout only: the last row expects 2
    // although the row before it has just counted 1 with the same compiler.
    QCOMPARE(farjump_count, farJumps);
    // The summary is a separate step that appends to the messages of the compilation, so it has to
    // follow CompilePrg().
    m_compiler.ErrorSummaryJump();
    QStringList expected;
    if (farJumps)
        expected << QStringLiteral("Found %1 FAR jump(s). PLC version 2 required!").arg(farJumps);
    QCOMPARE(CompilatorMessages, expected);
}

// Every call instruction counts once; the callers reset the counter.
void TestPlcCompiler::callCounter()
{
    // The counter is a global that CompilePrg() adds to but does not clear, so it starts from a
    // known value here.
    _PLCFunctionCounter = 0;
    QCOMPARE(m_compiler.CompilePrg({"f() { x = 1; }; main() { f(); exit(99); };"}), 0);
    QCOMPARE(_PLCFunctionCounter, 1);
    QCOMPARE(m_compiler.CompilePrg({"f() { }; g() { f(); }; main() { g(); f(); exit(99); };"}),
             0);
    // Three more calls: f in g, then g and f in main, so 1 + 3 = 4. Calls are counted where they
    // stand in the source, not by how often they would run.
    QCOMPARE(_PLCFunctionCounter, 4);
    QCOMPARE(m_compiler.CompilePrg({"main() { exit(99); };"}), 0);
    QCOMPARE(_PLCFunctionCounter, 4);
}

void TestPlcCompiler::disassembly()
{
    // The listing goes into CompilatorMessages. Each compilation starts the list afresh, which
    // lets the whole list be compared after each one.
    m_compiler.setFlagDisasm(true);
    QCOMPARE(m_compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    QCOMPARE(CompilatorMessages,
             QStringList({"Program disassembler", "00: 07 OP_PUSH16 300", "03: 0B OP_SET_REG 32",
                          "05: 06 OP_PUSH8 99", "07: 00 OP_EXIT", "Program size 8 bytes"}));

    QCOMPARE(m_compiler.CompilePrg(
                 {"main() { timer=10; do { timer--; } while (timer>0); exit(99); };"}),
             0);
    // Positions and opcodes are hexadecimal, operands and offsets decimal. The offset of OP_WAIT
    // counts from the next instruction: 0C is 12, and 12 - 8 gives the target 04.
    QCOMPARE(CompilatorMessages,
             QStringList({"Program disassembler", "00: 06 OP_PUSH8 10", "02: 0B OP_SET_REG 1",
                          "04: 1F OP_UDEC_REG 1", "06: 0A OP_GET_REG 1", "08: 04 OP_PUSH0",
                          "09: 18 OP_GT", "0A: 03 OP_WAIT -8 -> 04", "0C: 06 OP_PUSH8 99",
                          "0E: 00 OP_EXIT", "Program size 15 bytes"}));

    QCOMPARE(m_compiler.CompilePrg({"main() { a = 0xFFFFFFFF; exit(a); };"}), 0);
    // The listing shows 32-bit operands as signed, so 0xFFFFFFFF reads -1.
    QCOMPARE(CompilatorMessages,
             QStringList({"Program disassembler", "00: 08 OP_PUSH32 -1", "05: 0B OP_SET_REG 32",
                          "07: 0A OP_GET_REG 32", "09: 00 OP_EXIT", "Program size 10 bytes"}));

    // The title is entry 0 and the two instructions of the condition are 1 and 2. The 26 copies
    // give 52 entries, 3 to 54, which puts the push of 99 at entry 55 and at byte 5 + 130 = 135
    // (0x87). value() returns an empty string past the end, so a list that is too short fails the
    // comparison instead of stopping the run.
    QCOMPARE(m_compiler.CompilePrg({plcCompilerIfCopies(26)}), 0);
    QCOMPARE(CompilatorMessages.value(1), QStringLiteral("00: 0A OP_GET_REG 32"));
    QCOMPARE(CompilatorMessages.value(2), QStringLiteral("02: 27 OP_IF_NOT_FAR 130 -> 0087"));
    QCOMPARE(CompilatorMessages.value(3), QStringLiteral("05: 07 OP_PUSH16 300"));
    QCOMPARE(CompilatorMessages.value(55), QStringLiteral("87: 06 OP_PUSH8 99"));
    QCOMPARE(CompilatorMessages.last(), QStringLiteral("Program size 138 bytes"));
}

// The reserved names with line 0 and registers 0 to 31, then the program's own.
void TestPlcCompiler::variableListing()
{
    m_compiler.setFlagShowVarList(true);
    QCOMPARE(m_compiler.CompilePrg({"main() {", "x = timer;", "count++;", "exit(99); };"}), 0);
    const QString rule = QStringLiteral("+----------------------+------+------+");
    // Three heading lines, 32 reserved names, the two variables of the program and the closing
    // rule. A variable therefore stands at entry 3 + its register: x, register 32, at 35.
    QCOMPARE(CompilatorMessages.size(), 3 + 32 + 2 + 1);
    QCOMPARE(CompilatorMessages.mid(0, 3),
             QStringList({rule, "| Name                 | Line |  reg |", rule}));
    QCOMPARE(CompilatorMessages.at(3), QStringLiteral("| proc                 |    0 |    0 |"));
    QCOMPARE(CompilatorMessages.at(4), QStringLiteral("| timer                |    0 |    1 |"));
    QCOMPARE(CompilatorMessages.at(16), QStringLiteral("| reserv               |    0 |   13 |"));
    QCOMPARE(CompilatorMessages.at(17), QStringLiteral("| var00                |    0 |   14 |"));
    QCOMPARE(CompilatorMessages.at(34), QStringLiteral("| var17                |    0 |   31 |"));
    QCOMPARE(CompilatorMessages.at(35), QStringLiteral("| x                    |    1 |   32 |"));
    QCOMPARE(CompilatorMessages.at(36), QStringLiteral("| count                |    2 |   33 |"));
    QCOMPARE(CompilatorMessages.at(37), rule);
}

// Functions with their entry's byte position and the line at the end of their definition.
void TestPlcCompiler::functionListing()
{
    m_compiler.setFlagShowFunctionList(true);
    QCOMPARE(m_compiler.CompilePrg({"f() { x = 1; };", "main() {", "f(); exit(99);", "};"}), 0);
    const QString rule =
        QStringLiteral("+----------------------+----------+----------+-------+------+");
    QCOMPARE(CompilatorMessages.size(), 6);
    QCOMPARE(CompilatorMessages.mid(0, 3),
             QStringList({rule, "| Name                 |   Node   | Instruct | Index | endl |",
                          rule}));
    // The Node and Instruct columns may hold any eight hexadecimal digits, so only the name, the
    // entry position and the line are pinned down. f starts at 2, behind the two-byte jump to
    // main, and its four bytes put main at 6.
    const QRegularExpression f(QStringLiteral(
        "^\\| f                    \\| [0-9A-F]{8} \\| [0-9A-F]{8} \\|  0002 \\|    0 \\|$"));
    const QRegularExpression main(QStringLiteral(
        "^\\| main                 \\| [0-9A-F]{8} \\| [0-9A-F]{8} \\|  0006 \\|    3 \\|$"));
    QVERIFY2(f.match(CompilatorMessages.at(3)).hasMatch(), qPrintable(CompilatorMessages.at(3)));
    QVERIFY2(main.match(CompilatorMessages.at(4)).hasMatch(),
             qPrintable(CompilatorMessages.at(4)));
    QCOMPARE(CompilatorMessages.at(5), rule);
}

// Compilations that return -1 lay nothing out: the previous program stays.
void TestPlcCompiler::failures_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no semicolon after main")
        << QStringList{"main() { }"}
        << QStringList{"Line 1: syntax error, unexpected $end, expecting END_STMT",
                       "1 error(s) were found.", "No tree!"};
    QTest::newRow("unary minus in main")
        << QStringList{"main() { x = -1; exit(99); };"}
        << QStringList{"Line 0: syntax error, unexpected SUB", "1 error(s) were found.",
                       "No tree!"};
    // Names are resolved while the source is read from top to bottom, so a function has to be
    // defined above its first call.
    QTest::newRow("call of a later function")
        << QStringList{"main() { f(); };", "f() { };"}
        << QStringList{"Line 0: Function 'f' not defined!", "1 error(s) were found.",
                       "No tree!"};
    // A source without main, or without any lines, fails with no message at all. The return value
    // -1 is the only sign of it.
    QTest::newRow("no main") << QStringList{"f() { x = 1; };"} << QStringList();
    QTest::newRow("empty source") << QStringList() << QStringList();
}

void TestPlcCompiler::failures()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    // Gives the compiler a program to lose. GetArray() has to return the same bytes after the
    // failure, while the message list holds only what the failed compilation reported.
    QCOMPARE(m_compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    const QByteArray previous = m_compiler.GetArray();
    QCOMPARE(m_compiler.CompilePrg(lines), -1);
    QCOMPARE(CompilatorMessages, messages);
    QCOMPARE(m_compiler.GetArray(), previous);
}

// main was whole before the error: an empty program is laid out and the errors counted.
void TestPlcCompiler::parseErrorAfterMain()
{
    QCOMPARE(m_compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    // The result is the error count, not -1, and unlike in failures() the previous program is
    // gone. A caller that tests only for -1 would miss this case.
    QCOMPARE(m_compiler.CompilePrg({"main() { exit(99); };", "f() { x = -1; };"}), 1);
    QCOMPARE(m_compiler.getErrors(), 1);
    QCOMPARE(CompilatorMessages,
             QStringList({"Line 1: syntax error, unexpected SUB", "1 error(s) were found.",
                          "No tree!"}));
    QCOMPARE(m_compiler.GetArray(), QByteArray());

    // The same when the error follows the last function: its code is not laid out.
    QCOMPARE(m_compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    QCOMPARE(m_compiler.CompilePrg({"main() { exit(99); }; }"}), 1);
    QCOMPARE(CompilatorMessages,
             QStringList({"Line 0: syntax error, unexpected END_CS, expecting $end",
                          "1 error(s) were found.", "No tree!"}));
    QCOMPARE(m_compiler.GetArray(), QByteArray());
}

// A layout beyond the code buffer fails and keeps the previous program.
void TestPlcCompiler::tooLong()
{
    QCOMPARE(m_compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    const QByteArray previous = m_compiler.GetArray();
    // Each copy takes 5 bytes and exit(99) takes 3, so the sizes go up in steps of 5: 1637 copies
    // make 8188 bytes, 1638 make 8193. No program of this shape hits 8192 exactly.
    auto program = [](int copies) {
        return QStringList{QStringLiteral("main() {"),
                           QStringLiteral("a = 300; ").repeated(copies) + QStringLiteral("exit(99);"),
                           QStringLiteral("};")};
    };
    // 1700 * 5 + 3 bytes.
    QCOMPARE(m_compiler.CompilePrg(program(1700)), 1);
    QCOMPARE(CompilatorMessages, QStringList({"Program too long: 8503 bytes (at most 8192).",
                                              "1 error(s) were found."}));
    QCOMPARE(m_compiler.GetArray(), previous);
    // 8193 bytes are one too many; 8188 fit.
    QCOMPARE(m_compiler.CompilePrg(program(1638)), 1);
    QCOMPARE(CompilatorMessages.value(0),
             QStringLiteral("Program too long: 8193 bytes (at most 8192)."));
    // The same compiler succeeds right after two failures, so the error count does not carry over.
    QCOMPARE(m_compiler.CompilePrg(program(1637)), 0);
    QCOMPARE(m_compiler.GetArray().size(), 8188);
}

// 56 own variables fill registers 32 to 87; the 57th is refused at its first appearance.
void TestPlcCompiler::tooManyVariables()
{
    auto program = [](int variables) {
        QStringList lines{QStringLiteral("main() {")};
        for (int i = 1; i <= variables; ++i)
            lines << QStringLiteral("v%1 = %1;").arg(i);
        lines << QStringLiteral("exit(v1); };");
        return lines;
    };
    QCOMPARE(m_compiler.CompilePrg(program(56)), 0);
    const QByteArray previous = m_compiler.GetArray();
    // The tail shows the last variable in the last register: push 56 (0x38), store to register 87
    // (0x57), then exit(v1) reads register 32.
    QCOMPARE(previous.mid(previous.size() - 7).toHex(' '), QByteArray("06 38 0b 57 0a 20 00"));
    QCOMPARE(m_compiler.CompilePrg(program(57)), 1);
    QCOMPARE(CompilatorMessages,
             QStringList({"Line 57: too many variables: v57", "1 error(s) were found."}));
    QCOMPARE(m_compiler.GetArray(), previous);
}

void TestPlcCompiler::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name has no extension: the compiler adds .h and .bytecode, and the array in the header
    // is named after the last part of the path, test_plc.
    const QString base = dir.filePath(QStringLiteral("test"));
    m_compiler.setOutFile(base.toLocal8Bit().constData());
    m_compiler.setFlagWriteInclude(true);
    m_compiler.setFlagWriteByteCode(true);
    // A file that can't be opened reads as "missing", so it can't be confused with one that was
    // written empty.
    auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };

    QCOMPARE(m_compiler.CompilePrg({"main() { x = 300; exit(99); };"}), 0);
    QCOMPARE(read(base + ".h"),
             QByteArray("const unsigned char test_plc[] = \n{\n 0x07, 0x2C, 0x01, 0x0B, 0x20, "
                        "0x06, 0x63, 0x00,\n};\n"));
    QCOMPARE(read(base + ".bytecode"), plcCompilerHex("07 2C 01 0B 20 06 63 00"));

    // 19 bytes: a full line of sixteen, then three.
    QCOMPARE(m_compiler.CompilePrg({"main() { if (x == 1) y = 2; else y = 3;; exit(99); };"}), 0);
    QCOMPARE(read(base + ".h"),
             QByteArray("const unsigned char test_plc[] = \n{\n 0x0A, 0x20, 0x05, 0x15, 0x02, "
                        "0x06, 0x06, 0x02, 0x0B, 0x21, 0x01, 0x04, 0x06, 0x03, 0x0B, 0x21,\n"
                        " 0x06, 0x63, 0x00,\n};\n"));
    QCOMPARE(read(base + ".bytecode").size(), 19);
    QCOMPARE(CompilatorMessages, QStringList());
}

// Compiled programs on the virtual machine: the exit value and the registers they leave.
void TestPlcCompiler::runs_data()
{
    // reg is the register to look at after the run, value what it has to hold, and exitValue what
    // Execute() returns. Register numbers follow the order of first appearance, so reordering the
    // variables in a source changes reg.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("exitValue");

    QTest::newRow("subtraction") << QStringList{"main() { x = 10; y = x - 3; exit(99); };"} << 33
                                 << 7 << 99;
    QTest::newRow("add and and") << QStringList{"main() { y = 6 + 3 & 1; exit(99); };"} << 32 << 7
                                 << 99;
    QTest::newRow("subtract-assign") << QStringList{"main() { x = 10; x -= 3; exit(x); };"} << 32
                                     << 7 << 7;
    // Division and shifts group from the left: 100 / 7 is 14, shifted left by 2 is 56, shifted
    // right by 1 is 28.
    QTest::newRow("division and shifts")
        << QStringList{"main() { x = 100 / 7 << 2 >> 1; exit(x); };"} << 32 << 28 << 28;
    // Each comparison has its own weight, so the sum tells which one is wrong: 1 + 0 * 2 + 1 * 4 =
    // 5. With the operands swapped in all three it would be 2.
    QTest::newRow("comparison order")
        << QStringList{"main() { a = 2; b = 5; x = (a < b) + (a >= b) * 2 + (b > a) * 4; exit(x); };"}
        << 34 << 5 << 5;
    // x is read before anything is assigned to it, so the row also relies on registers being 0 in
    // a new machine.
    QTest::newRow("call") << QStringList{"f() { x = x + 1; };", "main() { f(); f(); exit(x); };"}
                          << 32 << 2 << 2;
    QTest::newRow("if else taken")
        << QStringList{"main() { x = 1; if (x == 1) y = 2; else y = 3;; exit(y); };"} << 33 << 2
        << 2;
    QTest::newRow("if else not taken")
        << QStringList{"main() { x = 0; if (x == 1) y = 2; else y = 3;; exit(y); };"} << 33 << 3
        << 3;
    QTest::newRow("far if taken") << QStringList{"main() { x = 1; " + plcCompilerIfCopies(26).mid(9)}
                                  << 33 << 300 << 99;
    // The body is skipped, so a in register 33 keeps its initial 0, while exit(99) behind the if
    // still runs.
    QTest::newRow("far if not taken")
        << QStringList{"main() { x = 0; " + plcCompilerIfCopies(26).mid(9)} << 33 << 0 << 99;
    QString body;
    for (int i = 0; i < 26; ++i)
        body += QStringLiteral("a = a + 1; ");
    // Each a = a + 1 takes 6 bytes, so f is well over 127 bytes and both the jump past it and the
    // calls back are far. Two calls of 26 steps give 52.
    QTest::newRow("far call and far jump to main")
        << QStringList{QStringLiteral("f() { %1};").arg(body), "main() { f(); f(); exit(a); };"}
        << 32 << 52 << 52;
    QTest::newRow("constant 0xFFFFFFFF") << QStringList{"main() { a = 0xFFFFFFFF; exit(a); };"}
                                         << 32 << -1 << -1;
}

void TestPlcCompiler::runs()
{
    QFETCH(QStringList, lines);
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(int, exitValue);
    QCOMPARE(m_compiler.CompilePrg(lines), 0);
    // The machine is given a raw pointer into this array, so the array is kept in a local that
    // outlives the machine.
    const QByteArray code = m_compiler.GetArray();
    RecordingHost host;
    VMachine vm(&host);
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    // One call is enough because none of the rows has a waiting loop; waitingLoopSlices() covers
    // programs that need several.
    QCOMPARE(vm.Execute(), exitValue);
    QVERIFY(!vm.isRunning());
    QCOMPARE(vm.reg(reg), value);
}

// The waiting loop counts timer down one step per slice and exits in the tenth.
void TestPlcCompiler::waitingLoopSlices()
{
    QCOMPARE(m_compiler.CompilePrg(
                 {"main() { timer=10; do { timer--; } while (timer>0); exit(99); };"}),
             0);
    const QByteArray code = m_compiler.GetArray();
    RecordingHost host;
    VMachine vm(&host);
    vm.SetNewProgram(reinterpret_cast<const unsigned char *>(code.constData()), code.size());
    // Register 1 is timer. The first slice sets it to 10 and counts it down to 9 before OP_WAIT
    // jumps back and ends the slice. Execute() then returns 0, and isRunning() shows that this is
    // a pause and not an exit.
    for (int slice = 1; slice <= 9; ++slice) {
        QCOMPARE(vm.Execute(), 0);
        QCOMPARE(vm.reg(1), 10 - slice);
        QVERIFY(vm.isRunning());
    }
    // The tenth slice counts timer from 1 to 0, the condition fails, and the program goes on to
    // exit(99) within the same call.
    QCOMPARE(vm.Execute(), 99);
    QCOMPARE(vm.reg(1), 0);
}

ZEL_TEST(TestPlcCompiler)
#include "tst_plccompiler.moc"
