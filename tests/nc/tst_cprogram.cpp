/*
 * Checks the parser's starting state, its keyword table, the bounds and rounding of its variables,
 * what a second initialisation resets, and the wording of its error messages. Each test builds its
 * own parser and reads its public fields after a few calls, so no test relies on another. Where
 * core variables are copied, a fake core object is installed before the parser is built; where
 * messages are checked, the collector exists before the parser prints.
 */
#include <nc/ccmdnode.h>
#include <nc/cprogram.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstCProgram : public QObject
{
    Q_OBJECT

private slots:
    void newParser();
    void keywordTableOrder();
    void variableRange();
    void integerVariablesRoundHalvesAwayFromZero();
    void updateVariablesCopiesTheCoreObject();
    void initParserKeepsVariablesAndKeywords();
    void parserError_data();
    void parserError();
};

void TstCProgram::newParser()
{
    QObject owner;
    CProgram parser(&owner);
    QCOMPARE(parser.owner(), &owner);
    // The owner is only remembered and does not become the QObject parent, so destroying the owner
    // does not delete the parser through Qt's child list.
    QCOMPARE(parser.parent(), static_cast<QObject *>(nullptr));
    for (int n = 0; n < CProgram::VariableCount; ++n)
        QCOMPARE(parser.variables[n], 0.0);
    QVERIFY(parser.workStack.isEmpty());
    QCOMPARE(parser.retCount, 0);
    QCOMPARE(parser.cprog, static_cast<QVector<QCmdRec *> *>(nullptr));
    QCOMPARE(parser.lastF, 1000.0);
    QCOMPARE(parser.blockSize, 2048);
    QCOMPARE(parser.sourceMode, 6);

    QCOMPARE(parser.threadTable.size(), 13);
    // Twelve passes fill entries 0 to 11: the last of them equals the full depth of 1.84, and
    // entry 12, the first one past the passes, stays 0.
    const iso_thread_data_t &m3 = parser.threadTable.at(8);
    QCOMPARE(m3.pitch, 3.0);
    QCOMPARE(m3.depth, 1.84);
    QCOMPARE(m3.passes, 12);
    QCOMPARE(m3.passDepth[0], 0.27);
    QCOMPARE(m3.passDepth[11], 1.84);
    QCOMPARE(m3.passDepth[12], 0.0);
    QCOMPARE(parser.threadTable.last().pitch, 5.0);
    QCOMPARE(parser.threadTable.last().passDepth[13], 3.07);
}

void TstCProgram::keywordTableOrder()
{
    CProgram parser(nullptr);
    QStringList names;
    // Each node becomes name/priority/kind, so the division sign shows up as "//2/1": the name
    // "/", then priority 2 and kind 1. Comparing ordered lists makes a moved keyword fail as well
    // as a missing one.
    for (const CCmdNode *node : parser.keywords)
        names << node->name + QLatin1Char('/') + QString::number(node->priority) +
                     QLatin1Char('/') + QString::number(node->kind);
    const QStringList expected = {
        "=/-1/1",   "#/7/1",    "+/1/1",     "-/1/1",     "*/2/1",       "//2/1",    "REM/2/1",
        "MOD/2/1",  "EQ/5/1",   "NE/5/1",    "LT/5/1",    "GT/5/1",      "LE/5/1",   "GE/5/1",
        "[/0/2",    "]/1/3",    "ROUND/5/1", "INT/5/1",   "FUP/5/1",     "FIX/5/1",  "ASIN/5/1",
        "ACOS/5/1", "ATAN/5/1", "SQRT/5/1",  "SIN/5/1",   "COS/5/1",     "TAN/5/1",  "EXP/5/1",
        "LOG/5/1",  "ABS/5/1",  "INV/5/1",   "LN/5/1",    "IF/5/1",      "RET/5/1",  "CALL/5/1",
        "JUMP/5/1", "STX/5/1",  "RTX/5/1",   "DEBUG/5/1", "WARNING/5/1", "ERROR/5/1"};
    QCOMPARE(names, expected);
    for (const CCmdNode *node : parser.keywords)
        QCOMPARE(node->owned, 0);
}

void TstCProgram::variableRange()
{
    CProgram parser(nullptr);
    parser.setVariable(15999, 7.0);
    // Valid indices run from 0 to 15999. A write outside them is dropped and a read outside them
    // gives 0.
    parser.setVariable(16000, 1.0);
    parser.setVariable(-1, 1.0);
    QCOMPARE(parser.getFVariable(15999), 7.0);
    // A write to -1 that was clamped instead of dropped would show up here as 1.
    QCOMPARE(parser.getFVariable(0), 0.0);
    QCOMPARE(parser.getFVariable(-5), 0.0);
    QCOMPARE(parser.getFVariable(16000), 0.0);
    QCOMPARE(parser.getIVariable(16000), 0);
}

void TstCProgram::integerVariablesRoundHalvesAwayFromZero()
{
    CProgram parser(nullptr);
    parser.setVariable(1, 2.5);
    // The negative half tells the rounding rules apart: floor(x + 0.5) would give -2 for -2.5,
    // while rounding away from zero gives -3.
    parser.setVariable(2, -2.5);
    parser.setVariable(3, 2.4);
    QCOMPARE(parser.getIVariable(1), 3);
    QCOMPARE(parser.getIVariable(2), -3);
    QCOMPARE(parser.getIVariable(3), 2);
}

void TstCProgram::updateVariablesCopiesTheCoreObject()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // The first and the last index are set so that a copy that is one element short at either end
    // fails.
    core.variables[0] = 1.5;
    core.variables[5400] = 3;
    core.variables[15999] = -2;
    CProgram parser(nullptr);
    // The core holds 0 at index 100, so the copy must replace this 9: zeros are copied too, not
    // just values that were set.
    parser.setVariable(100, 9);
    parser.updateVariables();
    QCOMPARE(parser.getFVariable(0), 1.5);
    QCOMPARE(parser.getFVariable(5400), 3.0);
    QCOMPARE(parser.getFVariable(15999), -2.0);
    QCOMPARE(parser.getFVariable(100), 0.0);
}

void TstCProgram::initParserKeepsVariablesAndKeywords()
{
    CProgram parser(nullptr);
    parser.setVariable(10, 4.0);
    // This is a list of pointers, so the later comparison demands the very same nodes, not newly
    // built ones with equal content.
    const QList<CCmdNode *> keywords = parser.keywords;
    parser.workStack.push({1.0, -1});
    parser.retCount = 5;
    parser.nextCadrMode = 4;
    parser.lineIndex = 9;
    parser.macroDepth = 3;
    // The fields set here get values unlike their reset values, or a missing reset would go
    // unnoticed; sequential gets 0 because it is reset to 1.
    parser.sequential = 0;
    parser.errorCount = 2;
    parser.initParser(true);
    QCOMPARE(parser.getFVariable(10), 4.0);
    QCOMPARE(parser.keywords, keywords);
    QVERIFY(parser.workStack.isEmpty());
    QCOMPARE(parser.retCount, 0);
    QCOMPARE(parser.nextCadrMode, 0);
    QCOMPARE(parser.lineIndex, 0);
    QCOMPARE(parser.macroDepth, 0);
    QCOMPARE(parser.sequential, 1);
    // The error count survives the initialisation, unlike the position and stack fields above.
    QCOMPARE(parser.errorCount, 2);
}

void TstCProgram::parserError_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("return stack underflow") << 4 << 7 << "(7)RetStack underflow";
    QTest::newRow("work stack not empty") << 7 << 0 << "(0)WorkStack nor empty after string exec";
    QTest::newRow("work stack underflow") << 6 << 2 << "(2)WorkStack underflow";
    QTest::newRow("bracket left open") << 11 << 2 << "(2)Invalid ( or ) in stack";
    QTest::newRow("closing bracket") << 12 << 2 << "(2)Invalid )";
    QTest::newRow("unexpected symbol") << 13 << 12 << "(12)Unexpected symbol in string";
    QTest::newRow("value not finite")
        << 16 << 3
        << "(3)Calculation without a finite result (division by zero, value out of range)";
    QTest::newRow("jump target") << 17 << 3 << "(3)Jump target not found";
    QTest::newRow("macro nesting") << 18 << 3 << "(3)Macros nested too deep";
    QTest::newRow("arc") << 19 << 3 << "(3)Arc cannot be built";
    QTest::newRow("cycle") << 20 << 3 << "(3)Cycle exceeds its bounds";
    // A code without a text of its own still gives a message, with the number in it.
    QTest::newRow("unknown") << 42 << 1 << "(1)Unknown MakeProgram result=42";
}

void TstCProgram::parserError()
{
    QFETCH(int, code);
    QFETCH(int, line);
    QFETCH(QString, text);

    MessageCollector messages;
    CProgram parser(nullptr);
    // The line index is printed as it stands, without adding 1: index 7 with code 4 gives
    // "(1)Error in EIA codes: line(7)RetStack underflow".
    parser.lineIndex = line;
    parser.printParserError(code);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(messages.texts().first(), QStringLiteral("(1)Error in EIA codes: line") + text);
}

ZEL_TEST(TstCProgram)
#include "tst_cprogram.moc"
