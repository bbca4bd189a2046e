/*
 * Takes the parser from single lines up to whole lists: how text becomes a block of words, how
 * calls and macros nest and return, and which faults end a parse. MakeLine gives -1 for a line it
 * has handled and moves the index on, while a fault comes back as its code. Records go to the
 * vector cprog points to; cases that pass a local vector delete its records themselves and set
 * cprog back to the rig's vector before they return. The job reader's filter keeps comment and
 * etch state between lines, so its cases feed all lines of a row to one parser.
 */
#include "programrig.h"

#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The line loop of the parser and its line filters.
class TstCProgramLines : public QObject
{
    Q_OBJECT

private slots:
    void cleaning_data();
    void cleaning();
    void commentLinesMakeCommentRecords();
    void assignmentHandsAnEmptyBlockOn();
    void failedLineLeavesNoOperands();
    void returnStack_data();
    void returnStack();
    void programFlowCodesAnywhereInTheBlock();
    void toolChangeWordsDroppedWithTheM6Option();
    void parseGListReportsAFault();
    void listOfEssiLinesThenGCode();
    void listWithoutRecordVector();
    void libraryShapeSetsItsVariables();
    void directRunLinesKeepTheModalState();
    void abortReadDropsTheCallFrames();
    void macroLinesRunInsideTheLine();
    void macroEndsTheProgram();
    void macroNestingLimit();
    void endlessMacroLoopEndsTheParse();
    void jobReaderFilter_data();
    void jobReaderFilter();
    void processKeywordsFollowTheEtchMode();
    void preprocessLine_data();
    void preprocessLine();
    void isGLine_data();
    void isGLine();
    void checkCmdLineReportsEssiFaults();
};

void TstCProgramLines::cleaning_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("empty");

    QTest::newRow("two comments") << "G1X10(feed)Y5(end)"
                                  << "G1X10Y5" << false;
    // Parentheses are counted: the first closing one ends only the inner comment, so the last one
    // is still part of the outer comment and leaves nothing behind.
    QTest::newRow("nested comment") << "(T1 D=6 (1/4 IN))"
                                    << "" << true;
    QTest::newRow("code around a nested comment") << "G0 X1 (T1 D=6 (1/4 IN)) Y2"
                                                  << "G0X1Y2" << false;
    // A comment that is never closed runs to the end of the line, but the words before it stay in
    // the block.
    QTest::newRow("unclosed comment keeps the code before it") << "G1 X5 (start of a long"
                                                               << "G1X5" << false;
    QTest::newRow("semicolon") << "G1X5;Y6"
                               << "G1X5" << false;
    QTest::newRow("percent") << "G1X5%Y6"
                             << "G1X5" << false;
    QTest::newRow("colon") << "G1X5:Y6"
                           << "G1X5" << false;
    QTest::newRow("quoted text") << "G1 \"label\" X2"
                                 << "G1X2" << false;
    QTest::newRow("blanks and tabs") << " G1\tX 2 "
                                     << "G1X2" << false;
    // A leading slash drops the whole line, which then counts as empty like a pure comment.
    QTest::newRow("block delete") << "/G1X10"
                                  << "" << true;
    QTest::newRow("empty") << ""
                           << "" << true;
    QTest::newRow("only a tail") << ";G1X1"
                                 << "" << true;
}

void TstCProgramLines::cleaning()
{
    QFETCH(QString, line);
    QFETCH(QString, block);
    QFETCH(bool, empty);
    CProgram parser(nullptr);
    // Starts as the opposite of the expected value, so a flag the parser never writes fails the
    // comparison.
    bool isEmpty = !empty;
    parser.ExecuteString(line, isEmpty);
    QCOMPARE(isEmpty, empty);
    QCOMPARE(blockText(parser.cmd), block);
}

void TstCProgramLines::commentLinesMakeCommentRecords()
{
    ProgramRig rig;
    QCOMPARE(rig.run({"(only a comment)", "", "/G1X10", "#100=5"}), 0);
    // Each of the three lines without a block gives one comment record, which keeps the line
    // numbers of the source traceable. The assignment gives none.
    QCOMPARE(rig.codes(), QStringLiteral("97 97 97"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.records.at(i)->srcLine, i);
    QCOMPARE(rig.var(100), 5.0);
    // Running past the last line leaves the same mode as an M30 does in macroEndsTheProgram.
    QCOMPARE(rig.parser.nextCadrMode, 4);
}

void TstCProgramLines::assignmentHandsAnEmptyBlockOn()
{
    ProgramRig rig;
    int index = 3;
    // The assignment takes effect while the line is read, so the line succeeds and the index moves
    // from 3 to 4 with no words and no record.
    QCOMPARE(rig.parser.MakeLine("#100=5", index), -1);
    QCOMPARE(rig.var(100), 5.0);
    QCOMPARE(rig.parser.cmd.count(), 0);
    QCOMPARE(rig.parser.nextCadrMode, 0);
    QCOMPARE(index, 4);
    QVERIFY(rig.records.isEmpty());
}

void TstCProgramLines::failedLineLeavesNoOperands()
{
    ProgramRig rig;
    int index = 0;
    // The division fails after 5 and the variable reference are on the work stack.
    QCOMPARE(rig.parser.MakeLine("#1=5+1/0", index), int(CProgram::ValueNotFinite));
    // Operands left here would get into the expression of the next line.
    QVERIFY(rig.parser.workStack.isEmpty());
    // A failed line does not move the index, so it still points at the line of the fault.
    QCOMPARE(index, 0);
    QCOMPARE(rig.parser.MakeLine("#2=1", index), -1);
    QCOMPARE(rig.var(2), 1.0);
    QCOMPARE(index, 1);
}

void TstCProgramLines::returnStack_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("result");

    // The subroutine O1 calls itself. The main program makes the first call and O1 the next 31,
    // which fills the stack; call 33 is refused.
    QTest::newRow("33 nested calls")
        << QStringList{"M98P1", "M30", "O1", "M98P1", "M99"} << int(CProgram::RetStackOverflow);
    // CALL 1 goes back to the line numbered 1, which is the first one, and adds a return entry
    // each time round.
    QTest::newRow("33 nested CALL keywords")
        << QStringList{"#1=#1+1", "CALL 1"} << int(CProgram::RetStackOverflow);
    // RET with nothing to return to has a code of its own, while STX and RTX report an underflow.
    QTest::newRow("RET without a call") << QStringList{"RET"} << int(CProgram::M99Stop);
    QTest::newRow("STX without a call") << QStringList{"STX"} << int(CProgram::RetStackUnderflow);
    QTest::newRow("RTX without a call") << QStringList{"RTX"} << int(CProgram::RetStackUnderflow);
}

void TstCProgramLines::returnStack()
{
    QFETCH(QStringList, lines);
    QFETCH(int, result);
    ProgramRig rig;
    QCOMPARE(rig.run(lines), result);
    // The refused call is not counted, so the count stays at the limit instead of passing it.
    if (result == CProgram::RetStackOverflow)
        QCOMPARE(rig.parser.retCount, CProgram::RetStackSize);
    // #1 goes up before each call: 32 calls succeed, and the pass with #1 = 33 makes the one that
    // fails.
    if (lines.last() == QLatin1String("CALL 1"))
        QCOMPARE(rig.var(1), 33.0);
}

void TstCProgramLines::programFlowCodesAnywhereInTheBlock()
{
    // M5 sorts before M30 and M3 before M98: the flow codes count all the same.
    ProgramRig rig;
    // The first line calls O1, M99 returns to the second line, and M30 ends the program there,
    // before #101 is set. The return also takes the call frame away.
    QCOMPARE(rig.run({"M3 M98 P1", "M5 M30", "#101=1", "O1", "#100=1", "M3 M99"}), 0);
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);
    QVERIFY(rig.parser.callFrames.isEmpty());
}

void TstCProgramLines::toolChangeWordsDroppedWithTheM6Option()
{
    ProgramRig rig;
    rig.core.m6 = 1;
    rig.parser.initParser(false);
    int index = 0;
    QCOMPARE(rig.parser.MakeLine("T5 M3 M6", index), -1);
    // With the option set, T5 and M6 are dropped together and only M3 is left. isMask gives the
    // number of words stored for a letter, hence 1 for M here and 2 without the option.
    QCOMPARE(rig.parser.cmd.isMask('T'), quint8(0));
    QCOMPARE(rig.parser.cmd.isMask('M'), quint8(1));
    QCOMPARE(rig.parser.cmd.GetIntVar('M'), 3);

    // The option is looked up as each line is made, so the change works without another
    // initParser.
    rig.core.m6 = 0;
    QCOMPARE(rig.parser.MakeLine("T5 M3 M6", index), -1);
    QCOMPARE(rig.parser.cmd.isMask('T'), quint8(1));
    QCOMPARE(rig.parser.cmd.isMask('M'), quint8(2));
}

void TstCProgramLines::parseGListReportsAFault()
{
    ProgramRig rig;
    MessageCollector messages;
    const QStringList lines = {"N10 #100=1", "N20 GOTO 35", "N30 #101=1"};
    rig.list.load(&lines);
    // N10, N20 and N30 all stay below 35, so the jump fails. The fault turns into a false result
    // and one message, and what ran before it keeps its effect.
    QVERIFY(!rig.parser.parseGList(&rig.list));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().endsWith(QStringLiteral("(1)Jump target not found")));
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);

    // The message of the first list has to go, or the check for silence after the good list would
    // fail.
    messages.clear();
    const QStringList good = {"#102=1"};
    rig.list.load(&good);
    QVERIFY(rig.parser.parseGList(&rig.list));
    QVERIFY(messages.texts().isEmpty());
}

void TstCProgramLines::listOfEssiLinesThenGCode()
{
    // The first four lines hold ESSI characters only; the fifth makes the list G-code from
    // line 0, so the blank and block-delete lines become comment records, and G0X0 a rapid.
    ProgramRig rig;
    QVector<QCmdRec *> records;
    // A record from an earlier use of the vector. parseList starts from an empty vector, so it
    // must not appear in the result.
    records.append(new QCmdRec(QCmdRec::CodeLine));
    const QStringList lines = {"", "/", " ", "", "G0X0", "#100=1"};
    rig.list.load(&lines);
    rig.parser.parseList(&rig.list, &records, false);
    QCOMPARE(rig.parser.cprog, &records);
    // Four comment records and the rapid; the assignment in the last line adds none.
    QCOMPARE(records.size(), 5);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(records[i]->code, qint32(QCmdRec::CodeComment));
    QCOMPARE(records[4]->code, qint32(QCmdRec::CodeRapid));
    QCOMPARE(rig.var(100), 1.0);
    qDeleteAll(records);

    // ESSI only: nothing parsed as G-code, the ESSI defaults stay.
    QVector<QCmdRec *> essi;
    const QStringList essiLines = {"", "/"};
    rig.list.load(&essiLines);
    rig.parser.parseList(&rig.list, &essi, false);
    QVERIFY(essi.isEmpty());
    QCOMPARE(int(rig.parser.cmdState.absolute), 0);
    QCOMPARE(int(rig.parser.cmdState.units), 2);
    QCOMPARE(int(rig.parser.cmdState.incremental), 1);
    QCOMPARE(rig.parser.unitFactor, 0.1);
    // cprog still points at the local vector, which ends before the rig does because the rig was
    // declared first.
    rig.parser.cprog = &rig.records;
}

void TstCProgramLines::listWithoutRecordVector()
{
    CProgram parser(nullptr);
    NCList list;
    const QStringList lines = {"#100=1"};
    list.load(&lines);
    // With no vector to write to, the list is not run at all, so #100 keeps its 0.
    parser.parseList(&list, nullptr, false);
    QCOMPARE(parser.getFVariable(100), 0.0);
    // A null list and a list without lines are told apart by their result codes.
    QCOMPARE(parser.MakeProgram(nullptr, true), int(CProgram::NoNcList));
    NCList empty;
    QCOMPARE(parser.MakeProgram(&empty, true), int(CProgram::NcListEmpty));
}

void TstCProgramLines::libraryShapeSetsItsVariables()
{
    ProgramRig rig;
    QList<shape_variable_t> vars = {{100, 2.5, QString(), nullptr},
                                    {20000, 1.0, QString(), nullptr}};
    const QStringList lines = {"#101=#100*2"};
    rig.list.load(&lines);
    QVector<QCmdRec *> records;
    // The variables of the shape are set before its lines run, so #100*2 gives 2.5 * 2 = 5.
    rig.parser.parseLibList(&vars, &rig.list, &records);
    QCOMPARE(rig.parser.sourceMode, 4);
    QCOMPARE(rig.var(101), 5.0);
    qDeleteAll(records);
    rig.parser.cprog = &rig.records;
}

void TstCProgramLines::directRunLinesKeepTheModalState()
{
    ProgramRig rig;
    rig.parser.initParser(false);
    // Set after initParser to a value the direct run has to keep: a line entered by hand continues
    // from the current modal state, while the list of messages starts anew.
    rig.parser.cmdState.absolute = 0;
    rig.parser.GMessageList.append(nc_line_t());
    QVector<QCmdRec *> records;
    records.append(new QCmdRec(QCmdRec::CodeLine));
    const QStringList lines = {"", "#100=3", "(done)"};
    rig.list.load(&lines);
    rig.parser.parseMDILine(&rig.list, &records);
    QCOMPARE(rig.var(100), 3.0);
    QCOMPARE(int(rig.parser.cmdState.absolute), 0);
    QVERIFY(rig.parser.GMessageList.isEmpty());
    // One comment record each for the empty line and "(done)". A third would be the record put in
    // beforehand.
    QCOMPARE(records.size(), 2);
    qDeleteAll(records);
    rig.parser.cprog = &rig.records;
}

void TstCProgramLines::abortReadDropsTheCallFrames()
{
    // A program that ends inside a call leaves its frame until the read is aborted.
    ProgramRig rig;
    QCOMPARE(rig.run({"M98 P1", "O1", "M30"}), 0);
    QCOMPARE(rig.parser.callFrames.size(), 1);
    rig.parser.abortRead();
    QVERIFY(rig.parser.callFrames.isEmpty());

    // Without the abort the next parse does not return into the frame the last one left.
    QCOMPARE(rig.run({"M98 P1", "O1", "M30"}), 0);
    // With no frame left M99 is passed over and the next line runs, unlike RET in returnStack,
    // which ends the parse. A stale frame would send M99 back into the earlier program.
    QCOMPARE(rig.run({"M99", "#100=1"}), 0);
    QCOMPARE(rig.var(100), 1.0);
}

void TstCProgramLines::macroLinesRunInsideTheLine()
{
    ProgramRig rig;
    rig.parser.initParser(false);
    // The G word and the jump target belong to the calling line. Macro lines go through the same
    // members, so parseMacro has to put both back when it is done.
    rig.parser.cmd.SetVar('G', 1);
    rig.parser.jumpTarget = 77;
    // GOTO looks only among the macro's own lines and lands on N4, leaving out #101. The last line
    // then adds 1 + 1.
    QStringList macro = {"#100=1", "GOTO 4", "#101=1", "N4 #102=1", "N5 #103=#100+#102"};
    rig.parser.parseMacro(&macro);
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);
    QCOMPARE(rig.var(102), 1.0);
    QCOMPARE(rig.var(103), 2.0);
    QCOMPARE(rig.parser.macroDepth, 0);
    QCOMPARE(rig.parser.nextCadrMode, 0);
    QCOMPARE(blockText(rig.parser.cmd), QStringLiteral("G1"));
    QCOMPARE(rig.parser.jumpTarget, 77);
    QVERIFY(rig.parser.macroCmdStack.isEmpty());
}

void TstCProgramLines::macroEndsTheProgram()
{
    ProgramRig rig;
    rig.parser.initParser(false);
    QStringList macro = {"#100=1", "M30", "#101=1"};
    rig.parser.parseMacro(&macro);
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.var(101), 0.0);
    // The end of program set by M30 outlasts the macro, so the calling program ends too; a macro
    // that just runs out leaves 0 here.
    QCOMPARE(rig.parser.nextCadrMode, 4);
    QCOMPARE(rig.parser.macroDepth, 0);
}

void TstCProgramLines::macroNestingLimit()
{
    ProgramRig rig;
    rig.parser.initParser(false);
    QStringList macro = {"#100=#100+1"};
    // The deepest level still allowed: the macro runs with the depth raised to RetStackSize.
    rig.parser.macroDepth = CProgram::RetStackSize - 1;
    rig.parser.parseMacro(&macro);
    QCOMPARE(rig.var(100), 1.0);

    // One level deeper is refused; the line that called it reports the fault at every level
    // up to the outermost line, where it ends the parse.
    rig.parser.macroDepth = CProgram::RetStackSize;
    rig.parser.parseMacro(&macro);
    QCOMPARE(rig.var(100), 1.0);
    QCOMPARE(rig.parser.macroDepth, CProgram::RetStackSize);
    int index = 0;
    QCOMPARE(rig.parser.MakeLine("#101=1", index), int(CProgram::MacroNestingTooDeep));
    // The line itself is fine; the stored fault is reported again for as long as the depth is not
    // 0.
    QCOMPARE(rig.parser.MakeLine("#101=1", index), int(CProgram::MacroNestingTooDeep));
    // A new line of the outermost program starts without it.
    rig.parser.macroDepth = 0;
    QCOMPARE(rig.parser.MakeLine("#101=1", index), -1);
}

void TstCProgramLines::endlessMacroLoopEndsTheParse()
{
    // The lines of a macro count as executed lines of the parse. Bound 100 x 2 + 1000 = 1200:
    // the calling line, then 1199 macro lines, every other one counting #1 up; the fault of
    // line 1201 inside the macro stops the calling line, and the program goes no further.
    ProgramRig rig;
    // Only M100 has a macro here; the empty list means that a code has none.
    rig.core.macroLookup = [](char letter, int number) {
        return letter == 'M' && number == 100 ? QStringList{"N5 #1=#1+1", "GOTO 5"} : QStringList();
    };
    rig.parser.setParseBounds(1000, CProgram::MaxRecords);
    QCOMPARE(rig.run({"M100", "G1 X1 F100"}), int(CProgram::ParseRunaway));
    QCOMPARE(rig.var(1), 600.0);
    QCOMPARE(rig.parser.lineIndex, 0);
    QCOMPARE(rig.parser.macroDepth, 0);
    // The parse ends in the first line, so the G1 after it never becomes a record.
    QVERIFY(rig.records.isEmpty());
}

void TstCProgramLines::jobReaderFilter_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("filtered");

    // Code before the opening and after the closing parenthesis survives; the lines between become
    // empty instead of vanishing, which keeps the line count.
    QTest::newRow("long comment") << QStringList{"G1 X5 (start of a long", "still inside",
                                                 "end) G1 X7", "X8"}
                                  << QStringList{"G1X5", "", "G1X7", "X8"};
    // The depth carries over from line to line: the second line opens one more comment and then
    // closes both.
    QTest::newRow("nested comment over two lines")
        << QStringList{"(T1 D=6", "(1/4 IN))", "G1X1"} << QStringList{"", "", "G1X1"};
    // $ENDIF also ends a comment that was never closed, so the code after it is read again.
    QTest::newRow("ENDIF ends a comment block")
        << QStringList{"(open", "G1X1", "$ENDIF", "G1X2"} << QStringList{"", "", "", "G1X2"};
    QTest::newRow("conditional block")
        << QStringList{"$IF A", "G1X1", "$ENDIF", "G1X2"} << QStringList{"", "", "", "G1X2"};
    QTest::newRow("closed comments and tails")
        << QStringList{"G1X10(feed)Y5(end)", "G1X5;Y6", "G1X5:Y6", "G1X5%Y6", "/G1X10"}
        << QStringList{"G1X10Y5", "G1X5", "G1X5", "G1X5", ""};
    // The semicolon ends the line before the parenthesis is seen. If it opened a block, G1X6 would
    // be lost.
    QTest::newRow("tail before an opening parenthesis")
        << QStringList{"G1X5 ; (not a block", "G1X6"} << QStringList{"G1X5", "G1X6"};
    QTest::newRow("address words and blanks")
        << QStringList{"G1 X1.5 Y-2 Z.25", "M30", "G1 X1 Y2 F100 (feed)"}
        << QStringList{"G1X1.5Y-2Z.25", "M30", "G1X1Y2F100"};
    QTest::newRow("plain code inside a comment block")
        << QStringList{"(open", "G1 X1 Y2", "close) G1 X3"} << QStringList{"", "", "G1X3"};
}

void TstCProgramLines::jobReaderFilter()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, filtered);
    CProgram parser(nullptr);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // The line is rewritten in place, and the result tells whether anything is left of it.
        const bool left = parser.parseGComment(line);
        QCOMPARE(line, filtered.at(i));
        QCOMPARE(left, !filtered.at(i).isEmpty());
    }
    // A block still open here would swallow the lines that follow.
    QVERIFY(!parser.inCommentBlock);
}

void TstCProgramLines::processKeywordsFollowTheEtchMode()
{
    CProgram parser(nullptr);
    const QStringList lines = {"\"BEAMON\"", "\"CUTON\"",  "\"BEAMOFF\"", "\"PIERON\"",
                               "\"SPLINE\"", "\"ETCH\"",   "\"BEAMON\"",  "\"BEAMOFF\"",
                               "\"ETCH\"",   "\"SPLINE\"", "\"BEAMON\""};
    // The same keyword depends on the mode set by earlier lines: BEAMON gives M71, but M45 between
    // ETCH and SPLINE. The keyword that changes the mode also gives a tool change, M6T3 or M6T1;
    // one that asks for the mode already active gives an empty line.
    const QStringList expected = {"M71", "M711", "M74", "M71",  "",   "M6T3",
                                  "M45", "M46",  "",    "M6T1", "M71"};
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        parser.parseGComment(line);
        QCOMPARE(line, expected.at(i));
    }
    QVERIFY(!parser.etchMode);
}

void TstCProgramLines::preprocessLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("rewritten");
    // The semicolon put after G20 turns whatever follows the keyword into a tail, which the
    // cleaning drops.
    QTest::newRow("inch") << "INCH"
                          << "G20;";
    QTest::newRow("metric") << "METRIC"
                            << "G21;";
    // The keyword is replaced by the semicolon alone, so the rest of the line becomes a tail and
    // is not run.
    QTest::newRow("contour") << "#CONTOURG1X1"
                             << ";G1X1";
    QTest::newRow("first occurrence only") << "#CS#CS"
                                           << ";#CS";
    QTest::newRow("plain") << "G1X1"
                           << "G1X1";
    // The keyword needs no blank before it and is found directly behind a number.
    QTest::newRow("after address words") << "G1X1INCH"
                                         << "G1X1G20;";
    QTest::newRow("metric after a number") << "X-1.5METRIC"
                                           << "X-1.5G21;";
}

void TstCProgramLines::preprocessLine()
{
    QFETCH(QString, line);
    QFETCH(QString, rewritten);
    CProgram parser(nullptr);
    QVERIFY(parser.preprocessLine(line));
    QCOMPARE(line, rewritten);
    QString empty;
    // False means an empty line only; a line that needed no rewriting still gives true.
    QVERIFY(!parser.preprocessLine(empty));
}

void TstCProgramLines::isGLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("gcode");
    QTest::newRow("ESSI move") << "+1000-250" << false;
    // Only the part before the semicolon is looked at, so the G1 behind it does not count.
    QTest::newRow("G-code after the tail") << "1000;G1" << false;
    QTest::newRow("ESSI characters") << "+,-./0123456789 " << false;
    // Unlike the semicolon, a percent sign is no tail here: it alone makes the line G-code.
    QTest::newRow("percent") << "%" << true;
    QTest::newRow("letter") << "G1" << true;
    QTest::newRow("variable") << "#1=2" << true;
}

void TstCProgramLines::isGLine()
{
    QFETCH(QString, line);
    QFETCH(bool, gcode);
    QCOMPARE(CProgram::isGLine(line), gcode);
}

void TstCProgramLines::checkCmdLineReportsEssiFaults()
{
    CProgram parser(nullptr);
    MessageCollector messages;
    // A line with letters is G-code and gives no ESSI message.
    QVERIFY(parser.checkCmdLine("G1X1"));
    QVERIFY(messages.texts().isEmpty());
    // The ESSI reader gives no record for this line.
    QVERIFY(!parser.checkCmdLine("+1,2"));
    QCOMPARE(messages.texts(), QStringList{"Error in ESSI codes: \"+1,2\"!"});
}

ZEL_TEST(TstCProgramLines)
#include "tst_cprogramlines.moc"
