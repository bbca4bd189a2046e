/*
 * Checks how CProgram numbers the lines of an NCList, how GOTO, IF and CALL find their target
 * through these numbers, and how marking and operator messages leave the parser. Some cases call
 * one parser method on a list loaded by hand; the others run short programs through ProgramRig and
 * read back variables, records and the result code. RimLaserMessages lives outside the parser
 * objects and keeps its entries from case to case, so the message cases compare with the size
 * taken at their start.
 */
#include "programrig.h"

#include <nc/rim_laser_message_t.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The N-number index, jumps through it and the program messages.
class TstCProgramJumps : public QObject
{
    Q_OBJECT

private slots:
    void nNumbers_data();
    void nNumbers();
    void nNumbersOfAListWithAnOffset();
    void gotoLandsOnTheFirstLineReachingTheTarget();
    void gotoToAMissingNumberStopsTheParse_data();
    void gotoToAMissingNumberStopsTheParse();
    void jumpToALineIndexBeyondTheLastNNumber();
    void sequentialTarget_data();
    void sequentialTarget();
    void jumpEmptiesTheWorkStack();
    void markingMessages_data();
    void markingMessages();
    void markingFormat();
    void markingLineNeedsItsKeywords();
    void operatorMessageComment();
};

void TstCProgramJumps::nNumbers_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("numbers");

    // A line without a number takes the previous number plus one: the empty line gets 10 + 1 = 11,
    // and G1X5 gets 30 + 1 = 31.
    QTest::newRow("unnumbered lines follow the previous one")
        << QStringList{"N10", "", "N30", "G1X5"} << QList<int>{10, 11, 30, 31};
    // The count starts from 0, so a first line without a number becomes 1.
    QTest::newRow("no N words") << QStringList{"G0", "G1", "G2"} << QList<int>{1, 2, 3};
    // A bare N counts as no number, giving 5 + 1 = 6. Blanks after N and leading zeros are
    // skipped, so "N 0012" is 12.
    QTest::newRow("N without digits") << QStringList{"N5", "N", "N 0012"} << QList<int>{5, 6, 12};
    // Numbers may fall and repeat, so a search by number cannot rely on sorted order.
    QTest::newRow("falling and repeated")
        << QStringList{"N100", "N50", "N50", "X1"} << QList<int>{100, 50, 50, 51};
    // The value does not fit an int, and the line is numbered as if it had no N word: 7 + 1 = 8.
    QTest::newRow("too large for an int") << QStringList{"N7", "N99999999999"} << QList<int>{7, 8};
    // One blank before N is enough for the word not to count, so 9 is ignored.
    QTest::newRow("N word not at the start") << QStringList{"N3", " N9"} << QList<int>{3, 4};
    // The first non-ASCII letter ends the digits of N1, and the second one hides N5, giving 1 + 1
    // = 2. A small n works like N. The "2" is a literal of its own because the hex escape before
    // it would otherwise take it as a further digit.
    QTest::newRow("letters beyond ASCII")
        << QStringList{QString::fromUtf8("N1\xc3\xbc" "2"), QString::fromUtf8("\xc3\x9cN5"), "n7"}
        << QList<int>{1, 2, 7};
}

void TstCProgramJumps::nNumbers()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, numbers);
    CProgram parser(nullptr);
    NCList list;
    list.load(&lines);
    parser.fillNNumbers(&list);
    QList<int> found;
    for (const nc_line_t &line : qAsConst(list.lines))
        found << line.nNumber;
    QCOMPARE(found, numbers);
    // This is the number of the last line, not the largest one: 51 in the falling row, although
    // 100 occurs.
    QCOMPARE(parser.lastNNumber, numbers.last());

    // The subroutine scan numbers the lines by the same rules.
    for (nc_line_t &line : list.lines)
        line.nNumber = -1;
    // The numbers were set to -1 first, so values left by fillNNumbers cannot pass for the work of
    // loadSubList.
    parser.loadSubList(&list);
    found.clear();
    for (const nc_line_t &line : qAsConst(list.lines))
        found << line.nNumber;
    QCOMPARE(found, numbers);

    // And the job's index, from the stored UTF-8 bytes of its lines.
    found.clear();
    int previous = 0;
    for (const QString &text : qAsConst(lines)) {
        const QByteArray bytes = text.toUtf8();
        // Each result feeds the next call, starting from 0. QLatin1String only views the bytes, so
        // the byte array has to outlive the call; a letter beyond ASCII arrives here as two
        // characters.
        previous = CProgram::nextNNumber(QLatin1String(bytes.constData(), bytes.size()), previous);
        found << previous;
    }
    QCOMPARE(found, numbers);
}

void TstCProgramJumps::nNumbersOfAListWithAnOffset()
{
    // Lines before the offset are counted but not held.
    CProgram parser(nullptr);
    NCList list;
    const QStringList lines = {"X1", "N20", "X2"};
    list.load(&lines);
    list.firstLine = 2;
    // Two lines counted before the offset plus three held make 5, so valid indexes are 2 to 4;
    // text() gives an empty string on either side of them.
    QCOMPARE(list.count(), 5);
    QCOMPARE(list.text(0), QString());
    QCOMPARE(list.text(2), QStringLiteral("X1"));
    QCOMPARE(list.text(5), QString());
    parser.fillNNumbers(&list);
    // The two lines that are not held still take the numbers 1 and 2.
    QCOMPARE(list.lines.at(0).nNumber, 3);
    QCOMPARE(list.lines.at(1).nNumber, 20);
    QCOMPARE(list.lines.at(2).nNumber, 21);

    QString text;
    int target = 15;
    // With sequential at 0 the target goes in as an N number and comes back as a line index. The
    // first number reaching 15 is 20, at held position 1, which is index 1 + 2 = 3.
    parser.sequential = 0;
    QCOMPARE(parser.jumpInNCList(&list, text, target), 0);
    QCOMPARE(target, 3);
    QCOMPARE(text, QStringLiteral("N20"));
}

void TstCProgramJumps::gotoLandsOnTheFirstLineReachingTheTarget()
{
    ProgramRig rig;
    // The search goes in program order and stops at N100, since 100 >= 50; the exact match N50
    // further down is not reached.
    QCOMPARE(rig.run({"N10 GOTO50", "N100 #100=1", "M30", "N50 #101=1"}), 0);
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);

    // The assignment to #101 is numbered 11, below 15, so the jump passes it and lands on N20.
    QCOMPARE(rig.run({"N10 GOTO 15", "#101=1", "N20 #102=1", "M30"}), 0);
    QCOMPARE(rig.var(101), 0.0);
    QCOMPARE(rig.var(102), 1.0);
}

void TstCProgramJumps::gotoToAMissingNumberStopsTheParse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("beyond every N number") << QStringList{"N10 #100=1", "N20 GOTO 25"};
    // The lines are numbered 1, 2 and 3, so none reaches 99.
    QTest::newRow("IF") << QStringList{"#100=1", "IF [1 EQ 1] GOTO 99", "#101=1"};
    QTest::newRow("CALL") << QStringList{"#100=1", "CALL 99", "#101=1"};
}

void TstCProgramJumps::gotoToAMissingNumberStopsTheParse()
{
    QFETCH(QStringList, lines);
    ProgramRig rig;
    QCOMPARE(rig.run(lines), int(CProgram::JumpTargetMissing));
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);
    // The line that jumped is the line of the fault.
    QCOMPARE(rig.parser.lineIndex, 1);
}

void TstCProgramJumps::jumpToALineIndexBeyondTheLastNNumber()
{
    // The target line is index 2 while the last line's N number is 2: the line exists and is
    // taken.
    ProgramRig rig;
    // The lines are numbered 1, 2, 3, 2, so GOTO3 lands on the third. A check of the target
    // against lastNNumber, here 2, would refuse this valid jump.
    QCOMPARE(rig.run({"N1 GOTO3", "#100=1", "#101=1", "N2 M30"}), 0);
    QCOMPARE(rig.var(100), 0.0);
    QCOMPARE(rig.var(101), 1.0);
}

void TstCProgramJumps::sequentialTarget_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("line");
    QTest::newRow("first line") << 0 << 0 << "A";
    QTest::newRow("last line") << 2 << 0 << "C";
    QTest::newRow("past the end") << 3 << 1 << "";
    QTest::newRow("negative") << -1 << 1 << "";
}

void TstCProgramJumps::sequentialTarget()
{
    QFETCH(int, target);
    QFETCH(int, result);
    QFETCH(QString, line);
    CProgram parser(nullptr);
    NCList list;
    const QStringList lines = {"A", "B", "C"};
    list.load(&lines);
    // With sequential set the target already is a line index, valid from 0 to 2 here. Outside that
    // range the result is 1, the text stays empty and the target is not changed.
    parser.sequential = 1;
    QString text;
    int t = target;
    QCOMPARE(parser.jumpInNCList(&list, text, t), result);
    QCOMPARE(text, line);
    QCOMPARE(t, target);
}

void TstCProgramJumps::jumpEmptiesTheWorkStack()
{
    CProgram parser(nullptr);
    NCList list;
    const QStringList lines = {"A"};
    list.load(&lines);
    // Stands for an operand left over when a line jumps. The target line must not find it in its
    // own expressions.
    parser.pushWork(1.0, -1);
    parser.sequential = 1;
    QString text;
    int target = 0;
    QCOMPARE(parser.jumpInNCList(&list, text, target), 0);
    QVERIFY(parser.workStack.isEmpty());
}

void TstCProgramJumps::markingMessages_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("mcode");
    QTest::newRow("text") << "#MSGSYN_ACKPLC(\"Text1:ABC\")"
                          << "ABC" << 195;
    QTest::newRow("point") << "#MSGSYN_ACKPLC(\"Text1:.\")"
                           << "." << 196;
    // PLC is cut out wherever it stands, also inside the text itself: APLCB becomes AB.
    QTest::newRow("keywords removed from the text") << "#MSGSYN_ACKPLC(\"Text1:APLCB\")"
                                                    << "AB" << 195;
}

void TstCProgramJumps::markingMessages()
{
    QFETCH(QString, raw);
    QFETCH(QString, stored);
    QFETCH(int, mcode);
    ProgramRig rig;
    rig.parser.initParser(false);
    rig.parser.markingFormat[0] = 7;
    const int n = RimLaserMessages.size();
    // Marking lines are recognized with the help of rawLine, so it has to be set when a line is
    // passed in directly.
    rig.parser.rawLine = raw;
    int index = 0;
    QCOMPARE(rig.parser.MakeLine(raw, index), -1);
    QCOMPARE(RimLaserMessages.size(), n + 1);
    QCOMPARE(RimLaserMessages.last().text, stored);
    // The message holds its own position in the list, and the P word of the block carries the same
    // number to find it again.
    QCOMPARE(RimLaserMessages.last().messageIndex, n);
    QCOMPARE(RimLaserMessages.last().format[0], 7);
    QCOMPARE(rig.parser.cmd.GetIntVar('M'), mcode);
    QCOMPARE(rig.parser.cmd.GetIntVar('P'), n);
}

void TstCProgramJumps::markingFormat()
{
    CProgram parser(nullptr);
    QCOMPARE(QList<int>(std::begin(parser.markingFormat), std::end(parser.markingFormat)),
             (QList<int>{13, 30, 1, 0}));
    const int n = RimLaserMessages.size();
    QString raw = QStringLiteral("#MSGSYN_ACKPLC(\"Format:10,20,2,1\")");
    QCOMPARE(parser.ParseMarkingMsg(&raw), -1);
    QCOMPARE(QList<int>(std::begin(parser.markingFormat), std::end(parser.markingFormat)),
             (QList<int>{10, 20, 2, 1}));
    // A shorter format changes the values it gives; a part that is no number reads as 0.
    raw = QStringLiteral("#MSGSYN_ACKPLC(\"Format:5,x\")");
    QCOMPARE(parser.ParseMarkingMsg(&raw), -1);
    QCOMPARE(QList<int>(std::begin(parser.markingFormat), std::end(parser.markingFormat)),
             (QList<int>{5, 0, 2, 1}));
    // Format lines change only the parser's format, which later messages copy; they add no message
    // themselves.
    QCOMPARE(RimLaserMessages.size(), n);

    parser.rawLine = QStringLiteral("#MSGSYN_ACKPLC(\"Format:1,2,3,4\")");
    // Preset to true so that the call has to clear it: a format line counts as not empty although
    // it leaves no words in the block.
    bool empty = true;
    QCOMPARE(parser.ExecuteString(parser.rawLine, empty), 0);
    QVERIFY(!empty);
    QCOMPARE(parser.cmd.count(), 0);
}

void TstCProgramJumps::markingLineNeedsItsKeywords()
{
    CProgram parser(nullptr);
    const int n = RimLaserMessages.size();
    // This raw line lacks PLC while the line passed below has it. The raw line decides, so no
    // message is made.
    parser.rawLine = QStringLiteral("#MSGSYN_ACK(\"Text1:ABC\")");
    bool empty = true;
    QCOMPARE(parser.ExecuteString(QStringLiteral("#MSGSYN_ACKPLC(\"Text1:ABC\")"), empty), 0);
    QCOMPARE(parser.cmd.count(), 0);
    QCOMPARE(RimLaserMessages.size(), n);
}

void TstCProgramJumps::operatorMessageComment()
{
    ProgramRig rig;
    rig.parser.initParser(false);
    rig.parser.lineIndex = 4;
    rig.parser.parseLine = 4;
    QCOMPARE(rig.parser.findGMessage(QStringLiteral("G1X1(MSG Tool change)")), 0);
    QCOMPARE(rig.parser.GMessageList.size(), 1);
    QCOMPARE(rig.parser.GMessageList.first().text, QStringLiteral(" Tool change"));
    QCOMPARE(rig.parser.GMessageList.first().index, 4);
    QCOMPARE(rig.records.size(), 1);
    const QCmdRec *r = rig.records.first();
    QCOMPARE(r->code, qint32(QCmdRec::CodeGCode));
    QCOMPARE(r->techCode, 10.0);
    QCOMPARE(int(r->param1), 80);
    QCOMPARE(int(r->param2), 5527);
    QCOMPARE(r->paramValue, 4.0);
    QCOMPARE(r->numNC, 4);
    QCOMPARE(r->srcLine, 4);

    // A comment without MSG also gives 0, so the result does not tell whether a message was found.
    QCOMPARE(rig.parser.findGMessage(QStringLiteral("(Tool change)")), 0);
    QCOMPARE(rig.parser.GMessageList.size(), 1);
    QCOMPARE(rig.records.size(), 1);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
ZEL_TEST(TstCProgramJumps)
#include "tst_cprogramjumps.moc"
