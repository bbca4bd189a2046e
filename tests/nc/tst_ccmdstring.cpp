/*
 * Runs single G-code lines through a CProgram and checks what they leave behind: variable values,
 * the words of the block in cmd, the flow mode with its target, or an error code. runLine gives -1
 * when the line went through and the code of the fault otherwise, so the tests compare its result
 * before they look at the parser. The table-driven tests build a fresh parser for each row, so
 * variables and stack entries do not carry over between rows. Where the angle unit matters, a
 * FakeCoreBase is in place before the parser is constructed.
 */
#include "runline.h"
#include <nc/ccmdstring.h>
#include <nc/cprogram.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// Words come out in stored order, and a block without words gives an empty string. Twelve
// significant digits keep a value such as -100000007 in full; the default of six would print it as
// -1e+08.
QString words(const CGcodeCmd &cmd)
{
    QStringList list;
    for (int i = 0; i < cmd.count(); ++i)
        list << QString(QLatin1Char(cmd.word(i).letter)) +
                    QString::number(cmd.word(i).value, 'g', 12);
    return list.join(QLatin1Char(' '));
}

enum AngleUnit { Degrees = 0, Radians = 1, Gradians = 2 };

} // namespace

// Qt Test calls a slot once for each row of the slot with the same name plus _data. The class
// stands in a source file, so the .moc include at the end has to stay behind it.
class TstCCmdString : public QObject
{
    Q_OBJECT

private slots:
    void expressions_data();
    void expressions();
    void brokenExpressions_data();
    void brokenExpressions();
    void blockWords_data();
    void blockWords();
    void wordValuesAreExact_data();
    void wordValuesAreExact();
    void programFlow_data();
    void programFlow();
    void failingLineStopsBeforeItsBlockIsInterpreted();
    void invalidCharacterIsReportedToTheOperator();
    void definitionBeingPassedOverTakesOnlyWords();
    void eachParserKeepsItsAngleUnit();
    void nodesAreReusedAcrossLines();
};

// Each row leaves its result in #1, which is the only variable compared. The angleUnit number goes
// into the fake core: 0 for degrees, 1 for radians, 2 for gradians.
void TstCCmdString::expressions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("angleUnit");
    QTest::addColumn<double>("expected");

    // Preset for every row: #2 = 4, #3 = 1, #7 = 2.5.
    QTest::newRow("product before sum") << "#1=2+3*4" << 0 << 14.0;
    // Equal precedence groups from the left: (10-3)-2 = 5, while grouping from the right would
    // give 9.
    QTest::newRow("left to right") << "#1=10-3-2" << 0 << 5.0;
    QTest::newRow("mixed precedence") << "#1=2+3*4-6/2" << 0 << 11.0;
    QTest::newRow("brackets") << "#1=[1+2]*3" << 0 << 9.0;
    QTest::newRow("nested brackets") << "#1=[[1+2]*[3-1]]/4" << 0 << 1.5;
    QTest::newRow("negative literal") << "#1=-5" << 0 << -5.0;
    // The minus after an operator belongs to the number, so this is 2 times -3 and not a
    // subtraction without a left operand.
    QTest::newRow("negative after operator") << "#1=2*-3" << 0 << -6.0;
    QTest::newRow("plus sign folded") << "#1=+5" << 0 << 5.0;
    QTest::newRow("variables") << "#1=#2*2+#7" << 0 << 10.5;
    // Two lines: #3+1 is 2, so the first one writes 5 to #2 over its preset 4, and the second
    // copies it to #1.
    QTest::newRow("indirect assignment") << "#[#3+1]=5 #1=#2" << 0 << 5.0;
    QTest::newRow("indirect read") << "#1=#[#3+1]" << 0 << 4.0;
    QTest::newRow("comparison binds tighter than plus") << "#1=1+2EQ3" << 0 << 1.0;
    QTest::newRow("bracketed comparison") << "#1=[1+2]EQ3" << 0 << 1.0;
    QTest::newRow("decimal literal") << "#1=.5+2." << 0 << 2.5;
    // A literal read through a 32-bit integer would overflow here.
    QTest::newRow("integer beyond 32 bits") << "#1=99999999999" << 0 << 99999999999.0;

    // MOD gives the whole quotient, cut toward zero: 7/2 = 3.5 becomes 3, and -3.5 becomes -3
    // where a floor would give -4.
    QTest::newRow("7 MOD 2 is the quotient") << "#1=7MOD2" << 0 << 3.0;
    QTest::newRow("-7 MOD 2") << "#1=-7MOD2" << 0 << -3.0;
    // 7.5 is first rounded to 8, and 8/2 = 4. Dividing the unrounded operand would give 3.75 and
    // so 3.
    QTest::newRow("MOD rounds its operands") << "#1=7.5MOD2" << 0 << 4.0;
    QTest::newRow("MOD negative divisor") << "#1=7MOD-2" << 0 << -3.0;
    // REM does not round its operands: 7.4 - 3*2 = 1.4. The result takes the sign of the dividend,
    // as the next row shows.
    QTest::newRow("7.4 REM 2") << "#1=7.4REM2" << 0 << 1.4;
    QTest::newRow("-7.4 REM 2") << "#1=-7.4REM2" << 0 << -1.4;
    QTest::newRow("MOD beyond 32 bits") << "#1=6000000000MOD2" << 0 << 3000000000.0;

    // The operands differ by 1e-10, which is inside the tolerance and counts as equal.
    QTest::newRow("EQ within 1e-9") << "#1=2.5EQ2.5000000001" << 0 << 1.0;
    QTest::newRow("NE of equal values") << "#1=1NE1" << 0 << 0.0;
    QTest::newRow("NE") << "#1=1NE2" << 0 << 1.0;
    QTest::newRow("LT") << "#1=1LT2" << 0 << 1.0;
    QTest::newRow("GT false") << "#1=1GT2" << 0 << 0.0;
    QTest::newRow("LE equal") << "#1=2LE2" << 0 << 1.0;
    QTest::newRow("GE false") << "#1=1GE2" << 0 << 0.0;
    // Equal operands separate the strict comparisons from the others: LT, GT and NE give 0, while
    // LE, GE and EQ give 1.
    QTest::newRow("LT equal") << "#1=2LT2" << 0 << 0.0;
    QTest::newRow("GT equal") << "#1=2GT2" << 0 << 0.0;
    QTest::newRow("GE equal") << "#1=2GE2" << 0 << 1.0;
    QTest::newRow("EQ equal") << "#1=2EQ2" << 0 << 1.0;
    QTest::newRow("NE equal") << "#1=2NE2" << 0 << 0.0;

    QTest::newRow("SIN degrees") << "#1=SIN[30]" << 0 << 0.5;
    QTest::newRow("COS degrees") << "#1=COS[60]" << 0 << 0.5;
    QTest::newRow("TAN degrees") << "#1=TAN[45]" << 0 << 1.0;
    QTest::newRow("ASIN degrees") << "#1=ASIN[0.5]" << 0 << 30.0;
    QTest::newRow("ACOS degrees") << "#1=ACOS[0.5]" << 0 << 60.0;
    QTest::newRow("ATAN degrees") << "#1=ATAN[1]" << 0 << 45.0;
    // The unit applies to results of inverse functions as well as to arguments: the same ATAN[1]
    // is 45, pi/4 or 50 depending on angleUnit.
    QTest::newRow("ATAN radians") << "#1=ATAN[1]" << 1 << 0.78539816339744831;
    QTest::newRow("SIN radians") << "#1=SIN[1.5707963267948966]" << 1 << 1.0;
    QTest::newRow("SIN gradians") << "#1=SIN[100]" << 2 << 1.0;
    QTest::newRow("ATAN gradians") << "#1=ATAN[1]" << 2 << 50.0;
    // inv(20 deg) = tan(0.34906585) - 0.34906585 = 0.01490438 rad (the involute table value),
    // 0.85395829 degrees.
    QTest::newRow("INV degrees") << "#1=INV[20]" << 0 << 0.85395829184125;
    // tan(0.5) - 0.5 = 0.5463025 - 0.5, with no conversion of the argument or the result.
    QTest::newRow("INV radians") << "#1=INV[0.5]" << 1 << 0.046302489843790;
    QTest::newRow("SQRT") << "#1=SQRT[16]" << 0 << 4.0;
    QTest::newRow("EXP") << "#1=EXP[1]" << 0 << 2.718281828459045;
    QTest::newRow("LN of EXP") << "#1=LN[EXP[2]]" << 0 << 2.0;
    QTest::newRow("LOG") << "#1=LOG[1000]" << 0 << 3.0;
    QTest::newRow("ABS of negative") << "#1=ABS[-3]" << 0 << 3.0;
    QTest::newRow("function without brackets") << "#1=SQRT9" << 0 << 3.0;

    // Halves round away from zero, so -2.5 goes to -3 and 2.5 to 3.
    QTest::newRow("ROUND -2.5") << "#1=ROUND[-2.5]" << 0 << -3.0;
    QTest::newRow("ROUND 2.5") << "#1=ROUND[2.5]" << 0 << 3.0;
    QTest::newRow("ROUND -2.4") << "#1=ROUND[-2.4]" << 0 << -2.0;
    // FIX and INT both drop the fraction toward zero. A floor would turn -2.5 and -2.7 into -3.
    QTest::newRow("FIX -2.5") << "#1=FIX[-2.5]" << 0 << -2.0;
    QTest::newRow("FIX -2.7") << "#1=FIX[-2.7]" << 0 << -2.0;
    QTest::newRow("INT -2.7") << "#1=INT[-2.7]" << 0 << -2.0;
    QTest::newRow("INT 2.7") << "#1=INT[2.7]" << 0 << 2.0;
    // FUP rounds away from zero on both sides: -2.1 becomes -3, where a ceiling would give -2.
    QTest::newRow("FUP -2.5") << "#1=FUP[-2.5]" << 0 << -3.0;
    QTest::newRow("FUP 2.5") << "#1=FUP[2.5]" << 0 << 3.0;
    QTest::newRow("FUP 2.1") << "#1=FUP[2.1]" << 0 << 3.0;
    QTest::newRow("FUP -2.1") << "#1=FUP[-2.1]" << 0 << -3.0;
    QTest::newRow("FUP of a whole number") << "#1=FUP[2]" << 0 << 2.0;
    // The excess of 1e-10 over 2 counts as rounding noise; a plain round-up would give 3.
    QTest::newRow("FUP within 1e-9") << "#1=FUP[2.0000000001]" << 0 << 2.0;
    QTest::newRow("ROUND beyond 32 bits") << "#1=ROUND[3000000000.5]" << 0 << 3000000001.0;
}

void TstCCmdString::expressions()
{
    QFETCH(QString, line);
    QFETCH(int, angleUnit);
    QFETCH(double, expected);

    FakeCoreBase core;
    // Set before the parser is constructed: a parser keeps the unit it took over, and a later
    // change in the core does not reach it by itself.
    core.angularUnit = angleUnit;
    ScopedCoreObject scope(&core);
    CProgram parser(nullptr);
    parser.setVariable(2, 4);
    parser.setVariable(3, 1);
    parser.setVariable(7, 2.5);

    // Lines reach the evaluator without blanks; a blank here separates two lines.
    for (const QString &part : line.split(QLatin1Char(' ')))
        QCOMPARE(runLine(parser, part), -1);
    // The tolerance is absolute for expected values up to 1 and relative above: 1e-9 for 0.5,
    // 1.4e-8 for 14. A purely relative one would leave no room at all when 0 is expected.
    QVERIFY2(std::fabs(parser.getFVariable(1) - expected) <= 1e-9 * qMax(1.0, std::fabs(expected)),
             qPrintable(QString::number(parser.getFVariable(1), 'g', 17)));
    // A right value in #1 is not enough: an operand left over here would mean that part of the
    // line was pushed and not used.
    QVERIFY(parser.workStack.isEmpty());
}

// The codes are written as numbers, so renumbering the error codes of CProgram breaks these rows.
// 7 is WorkStackNotEmpty and 16 is ValueNotFinite.
void TstCCmdString::brokenExpressions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("code");

    QTest::newRow("lone minus leaves #1 on the stack") << "X-#1" << 7;
    QTest::newRow("minus before # stays an operator") << "#1=-#2" << 6;
    // X takes #1 at once, which leaves the plus with 2 as its only operand. The sum needs
    // brackets, as in X[#1+2].
    QTest::newRow("letter binds tighter than plus") << "X#1+2" << 6;
    QTest::newRow("argument after WARNING") << "WARNING5" << 7;
    QTest::newRow("bracket left open") << "[1+2" << 11;
    QTest::newRow("closing bracket without opening") << "1+2]" << 12;
    QTest::newRow("assignment inside brackets") << "#1=[#2=3]" << 12;
    QTest::newRow("invalid character") << "#1=5$" << 13;
    QTest::newRow("comma without letter") << "#1=5,3" << 13;

    QTest::newRow("division by zero") << "#1=1/0" << 16;
    QTest::newRow("zero by zero") << "#1=0/0" << 16;
    QTest::newRow("MOD by zero") << "#1=7MOD0" << 16;
    // MOD rounds its divisor before dividing, so 0.4 becomes 0 and fails like a written 0.
    QTest::newRow("MOD by a divisor that rounds to 0") << "#1=7MOD0.4" << 16;
    QTest::newRow("REM by zero") << "#1=7REM0" << 16;
    QTest::newRow("SQRT of negative") << "#1=SQRT[-1]" << 16;
    QTest::newRow("LN of zero") << "#1=LN[0]" << 16;
    QTest::newRow("LN of negative") << "#1=LN[-1]" << 16;
    QTest::newRow("LOG of zero") << "#1=LOG[0]" << 16;
    QTest::newRow("ASIN out of range") << "#1=ASIN[2]" << 16;
    QTest::newRow("ACOS out of range") << "#1=ACOS[-1.5]" << 16;
    // e^1000 is far above the largest double, about 1.8e308, so the fault comes from the result
    // and not from the argument.
    QTest::newRow("EXP overflow") << "#1=EXP[1000]" << 16;
    QTest::newRow("infinite axis word") << "X[1/0]" << 16;
    // A 1 followed by 400 zeros is 1e400. The next row puts the same number into a word, so both
    // ways of reading a number are held to the limit.
    QTest::newRow("literal beyond double range")
        << QString("#1=1" + QString(400, QLatin1Char('0'))) << 16;
    QTest::newRow("plain word beyond double range")
        << QString("X1" + QString(400, QLatin1Char('0'))) << 16;
}

// The preset 42 in #1 is a marker: rows that assign to #1 must fail before the assignment writes
// anything.
void TstCCmdString::brokenExpressions()
{
    QFETCH(QString, line);
    QFETCH(int, code);

    MessageCollector messages;
    CProgram parser(nullptr);
    parser.setVariable(1, 42);
    QCOMPARE(runLine(parser, line), code);
    // The assignment never ran and no word carries a value that is not finite.
    QCOMPARE(parser.getFVariable(1), 42.0);
    for (int i = 0; i < parser.cmd.count(); ++i)
        QVERIFY(std::isfinite(parser.cmd.word(i).value));
    // After a value that is not finite the block has to be empty, so the faulty word is not stored
    // even with a replacement value. Other faults may leave words behind, provided their values
    // are finite.
    if (code == CProgram::ValueNotFinite)
        QCOMPARE(parser.cmd.count(), 0);
}

void TstCCmdString::blockWords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("block");

    // Preset: #5 = 3, #7 = 2.5.
    QTest::newRow("plain words") << "G1X10Y-2.5"
                                 << "G1 X10 Y-2.5";
    QTest::newRow("lower case") << "x10"
                                << "X10";
    // A letter without a number is still stored, with the value 0.
    QTest::newRow("letter at the end") << "G1X"
                                       << "G1 X0";
    QTest::newRow("second point ends the number") << "X1.5Y.25"
                                                  << "X1.5 Y0.25";
    QTest::newRow("variable after plain word") << "G1X#5"
                                               << "G1 X3";
    QTest::newRow("bracketed expression") << "X[#5+2]"
                                          << "X5";
    QTest::newRow("function as word") << "Y[SQRT[16]]"
                                      << "Y4";
    // F directly followed by a variable stores a reference and not the value 2.5: -100000007 is
    // -(100000000 + 7), with 7 as the number of the variable. Brackets alone do not change that.
    QTest::newRow("feed from variable") << "F#7"
                                        << "F-100000007";
    QTest::newRow("feed from bracketed variable") << "F[#7]"
                                                  << "F-100000007";
    // Any arithmetic turns the reference into a value, so adding 0 is enough to store 2.5.
    QTest::newRow("computed feed") << "F[#7+0]"
                                   << "F2.5";
    // The at sign is stored under the letter backslash; the expected text is one backslash and a
    // 5.
    QTest::newRow("at sign") << "@5"
                             << "\\5";
    // A comma before a letter is kept as a lower-case letter, so ,R and R stay apart. This works
    // because a written lower-case letter is raised to upper case, as in the x10 row.
    QTest::newRow("comma letter") << "G1X5,R5"
                                  << "G1 X5 r5";
    QTest::newRow("assignment takes no word") << "#100=5"
                                              << "";
}

void TstCCmdString::blockWords()
{
    QFETCH(QString, line);
    QFETCH(QString, block);

    CProgram parser(nullptr);
    parser.setVariable(5, 3);
    parser.setVariable(7, 2.5);
    QCOMPARE(runLine(parser, line), -1);
    QCOMPARE(words(parser.cmd), block);
}

void TstCCmdString::wordValuesAreExact_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("value");

    // The nearest double to the written decimal, bit for bit, short words and long ones alike.
    QTest::newRow("one tenth") << "X0.1" << 0.1;
    QTest::newRow("negative with decimals") << "X-12.345" << -12.345;
    QTest::newRow("fifteen digits") << "X123456789012345" << 123456789012345.0;
    // Still below 2^53 = 9007199254740992, so the integer has an exact double.
    QTest::newRow("sixteen digits") << "X1234567890123456" << 1234567890123456.0;
    // This is the double next above 0.3. A reader that gathers rounding errors digit by digit can
    // land on a neighbour.
    QTest::newRow("seventeen significant digits") << "X0.30000000000000004" << 0.30000000000000004;
    // 2^53 + 1 lies halfway between the doubles 2^53 and 2^53 + 2, and the tie goes to the one
    // with the even mantissa, 2^53.
    QTest::newRow("2^53 + 1 rounds to even") << "X9007199254740993" << 9007199254740992.0;
    QTest::newRow("fifteen decimals") << "X.000000000000001" << 1e-15;
    QTest::newRow("trailing point") << "X2." << 2.0;
    QTest::newRow("minus point five") << "X-.5" << -0.5;
    QTest::newRow("minus zero") << "X-0" << -0.0;
}

void TstCCmdString::wordValuesAreExact()
{
    QFETCH(QString, line);
    QFETCH(double, value);
    CProgram parser(nullptr);
    QCOMPARE(runLine(parser, line), -1);
    QCOMPARE(parser.cmd.count(), 1);
    const double read = parser.cmd.word(0).value;
    // QCOMPARE on doubles is fuzzy: compare the values and the sign exactly.
    QVERIFY2(read == value, qPrintable(QString::number(read, 'g', 17)));
    // -0.0 == 0.0 holds, so the comparison above cannot tell X-0 from X0; the sign bit can.
    QCOMPARE(std::signbit(read), std::signbit(value));
}

// mode is the expected nextCadrMode: 0 goes on with the next line, 1 jumps, 2 calls, and RET, STX
// and RTX have 3, 5 and 6. target is the line number handed back, 0 where there is none.
void TstCCmdString::programFlow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("variable2");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("target");

    QTest::newRow("IF holds") << "IF[#2GT5]GOTO10" << 6.0 << 1 << 10;
    // 4 is not greater than 5, so the GOTO behind the condition must set neither the mode nor the
    // target.
    QTest::newRow("IF fails") << "IF[#2GT5]GOTO10" << 4.0 << 0 << 0;
    QTest::newRow("GOTO alone") << "GOTO10" << 0.0 << 1 << 10;
    QTest::newRow("GOTO computed") << "GOTO[#2*10]" << 2.0 << 1 << 20;
    QTest::newRow("JUMP") << "JUMP30" << 0.0 << 1 << 30;
    QTest::newRow("CALL") << "CALL20" << 0.0 << 2 << 20;
    QTest::newRow("RET") << "RET" << 0.0 << 3 << 0;
    QTest::newRow("STX") << "STX" << 0.0 << 5 << 0;
    QTest::newRow("RTX") << "RTX" << 0.0 << 6 << 0;
    QTest::newRow("WARNING") << "WARNING" << 0.0 << 0 << 0;
    QTest::newRow("ERROR") << "ERROR" << 0.0 << 0 << 0;
    // DEBUG uses up its argument, unlike WARNING, where a number behind the word stays on the
    // stack and fails with 7.
    QTest::newRow("DEBUG") << "DEBUG#2" << 7.0 << 0 << 0;
}

void TstCCmdString::programFlow()
{
    QFETCH(QString, line);
    QFETCH(double, variable2);
    QFETCH(int, mode);
    QFETCH(int, target);

    CProgram parser(nullptr);
    parser.setVariable(2, variable2);
    // Starts at -1, which no row expects, so a target of 0 shows that runLine wrote the result.
    int result = -1;
    QCOMPARE(runLine(parser, line, &result), -1);
    QCOMPARE(parser.nextCadrMode, mode);
    QCOMPARE(result, target);
    QCOMPARE(parser.warningCount, line == QLatin1String("WARNING") ? 1 : 0);
    QCOMPARE(parser.errorCount, line == QLatin1String("ERROR") ? 1 : 0);
}

// The line X-#1 used to store X0 and go on to the block interpretation, which appended a move
// to X0 before the work-stack fault came back. The evaluator now stops the line itself.
void TstCCmdString::failingLineStopsBeforeItsBlockIsInterpreted()
{
    CProgram parser(nullptr);
    const QString line = QStringLiteral("X-#1");
    // Exec is called without runLine here, so the fault must leave the evaluator itself as a
    // thrown int.
    CCmdString expression(&line);
    bool stopped = false;
    try {
        expression.Exec(&parser);
    } catch (int code) {
        stopped = true;
        QCOMPARE(code, int(CProgram::WorkStackNotEmpty));
    }
    // Without this flag the test would pass when nothing is thrown, because the comparison of the
    // code sits in the catch block.
    QVERIFY(stopped);
}

void TstCCmdString::invalidCharacterIsReportedToTheOperator()
{
    MessageCollector messages;
    CProgram parser(nullptr);
    QCOMPARE(runLine(parser, QStringLiteral("#1=5!X2")), int(CProgram::UnexpectedSymbol));
    // The message quotes the line from the bad character to its end, !X2, and not the part already
    // read.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("G-code parser Error: Invalid String:!X2")});
    QCOMPARE(messages.messages().first().level, 1);
}

// With subDefinition set, an assignment is accepted but not carried out, so #1 still reads 0,
// while plain words are collected as usual.
void TstCCmdString::definitionBeingPassedOverTakesOnlyWords()
{
    CProgram parser(nullptr);
    parser.subDefinition = 1000;
    QCOMPARE(runLine(parser, QStringLiteral("#1=5")), -1);
    QCOMPARE(parser.getFVariable(1), 0.0);
    QCOMPARE(runLine(parser, QStringLiteral("G1X5")), -1);
    QCOMPARE(words(parser.cmd), QStringLiteral("G1 X5"));
}

// The angle unit was one value for the whole process: the last parser reset set it for all.
void TstCCmdString::eachParserKeepsItsAngleUnit()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    // The first parser is built under unit 0, then the core changes to 1 before the second one.
    // Both lines run while the core says 1, so the 45 below can only come from the unit the first
    // parser kept.
    core.angularUnit = 0;
    CProgram degrees(nullptr);
    core.angularUnit = 1;
    CProgram radians(nullptr);
    radians.initParser(false);

    QCOMPARE(runLine(degrees, QStringLiteral("#1=ATAN[1]")), -1);
    QCOMPARE(runLine(radians, QStringLiteral("#1=ATAN[1]")), -1);
    QCOMPARE(degrees.getFVariable(1), 45.0);
    QCOMPARE(radians.getFVariable(1), std::atan(1.0));

    // initParser takes over the unit the core holds at that moment: ATAN[1] changes from 45 to 50
    // for the same parser.
    core.angularUnit = 2;
    degrees.initParser(false);
    QCOMPARE(runLine(degrees, QStringLiteral("#1=ATAN[1]")), -1);
    QCOMPARE(degrees.getFVariable(1), 50.0);
}

// One parser runs good and failing lines in turn, so anything kept from an earlier line would show
// in the count or in the block.
void TstCCmdString::nodesAreReusedAcrossLines()
{
    CProgram parser(nullptr);
    for (int i = 0; i < 1000; ++i) {
        // Each round adds 1 to #1 and then reads it back for the X word, so 1000 rounds must end
        // at exactly 1000.
        QCOMPARE(runLine(parser, QStringLiteral("#1=[#1+1]*1X#1")), -1);
        QCOMPARE(runLine(parser, QStringLiteral("#2=1/0")), int(CProgram::ValueNotFinite));
        // The line that failed may leave operands behind, and the next round has to begin with an
        // empty stack.
        parser.workStack.clear();
    }
    QCOMPARE(parser.getFVariable(1), 1000.0);
    // The last line run was the failing #2=1/0, so the X word of the line before it must be gone
    // from the block.
    QCOMPARE(words(parser.cmd), QStringLiteral(""));
}

ZEL_TEST(TstCCmdString)
#include "tst_ccmdstring.moc"
