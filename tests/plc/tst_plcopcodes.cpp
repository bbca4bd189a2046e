/*
 * Compares the PLC engine's opcode tables with expected values written out row by row. Qt Test
 * runs the data function first and then the comparing function once per row, so a wrong entry
 * fails under its own opcode name. Codes outside the set have a separate check, because there the
 * lookup functions must answer without a table entry.
 */
#include <plc/engine/plcopcodes.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TestPlcOpcodes : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void namesOutsideTheSet();
};

// Code, name, length and operand kind as the instruction set lists them.
void TestPlcOpcodes::table_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("operand");
    QTest::addColumn<bool>("instruction");

    using K = PlcOperand;
    // The name serves both as the row's title and as expected value. The operand kind is cast to
    // int because QFETCH must use exactly the type its column was declared with.
    auto row = [](int code, const char *name, int length, K operand, bool instruction = true) {
        QTest::newRow(name) << code << QString::fromLatin1(name) << length << int(operand)
                            << instruction;
    };
    row(0, "OP_EXIT", 1, K::None);
    row(1, "OP_JUMP", 2, K::Offset8);
    row(2, "OP_IF_NOT", 2, K::Offset8);
    row(3, "OP_WAIT", 2, K::Offset8);
    row(4, "OP_PUSH0", 1, K::None);
    row(5, "OP_PUSH1", 1, K::None);
    // The length counts the opcode byte too: 1 + 1 here, 1 + 2 for OP_PUSH16, 1 + 4 for OP_PUSH32.
    row(6, "OP_PUSH8", 2, K::Value8);
    row(7, "OP_PUSH16", 3, K::Value16);
    row(8, "OP_PUSH32", 5, K::Value32);
    row(9, "OP_POP", 1, K::None);
    row(10, "OP_GET_REG", 2, K::Register);
    row(11, "OP_SET_REG", 2, K::Register);
    row(12, "OP_ADD", 1, K::None);
    row(13, "OP_SUB", 1, K::None);
    row(14, "OP_MUL", 1, K::None);
    row(15, "OP_DIV", 1, K::None);
    row(16, "OP_SHR", 1, K::None);
    row(17, "OP_SHL", 1, K::None);
    row(18, "OP_AND", 1, K::None);
    row(19, "OP_OR", 1, K::None);
    row(20, "OP_XOR", 1, K::None);
    row(21, "OP_EQ", 1, K::None);
    row(22, "OP_NE", 1, K::None);
    row(23, "OP_LT", 1, K::None);
    row(24, "OP_GT", 1, K::None);
    row(25, "OP_LE", 1, K::None);
    row(26, "OP_GE", 1, K::None);
    row(27, "OP_PORTGET", 1, K::None);
    row(28, "OP_PORTSET", 1, K::None);
    row(29, "OP_PORTCLR", 1, K::None);
    row(30, "OP_UINC_REG", 2, K::Register);
    row(31, "OP_UDEC_REG", 2, K::Register);
    row(32, "OP_NOP", 1, K::None, false);
    // Length 0: the code has a name but takes no bytes. Like OP_NOP, it must not count as an
    // instruction.
    row(33, "OP_JUMPTARGET", 0, K::NotEncoded, false);
    row(34, "OP_VARGET", 1, K::None);
    row(35, "OP_VARSET", 1, K::None);
    row(36, "OP_G0MOVEA", 1, K::None);
    row(37, "OP_G0MOVEI", 1, K::None);
    row(38, "OP_JUMP_FAR", 3, K::Offset16);
    row(39, "OP_IF_NOT_FAR", 3, K::Offset16);
    row(40, "OP_WAIT_FAR", 3, K::Offset16);
    row(41, "OP_CALL", 2, K::Offset8);
    row(42, "OP_CALL_FAR", 3, K::Offset16);
    row(43, "OP_RET", 1, K::None);
}

void TestPlcOpcodes::table()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, length);
    QFETCH(int, operand);
    QFETCH(bool, instruction);

    QCOMPARE(QString::fromLatin1(op_name[code]), name);
    QCOMPARE(QString::fromLatin1(plcOpName(code)), name);
    QCOMPARE(int(plc_instructions[code].length), length);
    QCOMPARE(int(plc_instructions[code].operand), operand);
    QCOMPARE(plcIsInstruction(code), instruction);
}

void TestPlcOpcodes::namesOutsideTheSet()
{
    QCOMPARE(PLC_OPCODE_COUNT, 44);
    // The name array has one entry past the last code, so index 44 may be read directly; the codes
    // below go through the functions only.
    QCOMPARE(QString::fromLatin1(op_name[44]), QStringLiteral("OP_???"));
    for (int code : {44, 45, 128, 255, -1}) {
        QCOMPARE(QString::fromLatin1(plcOpName(code)), QStringLiteral("OP_???"));
        QVERIFY(!plcIsInstruction(code));
    }
    // The rows use plain numbers, so these two lines tie the enumerators to them.
    QCOMPARE(int(OP_RET), 43);
    QCOMPARE(int(OP_CALL_FAR), 42);
}

ZEL_TEST(TestPlcOpcodes)
#include "tst_plcopcodes.moc"
