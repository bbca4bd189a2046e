#include "programrig.h"

#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The ESSI line reader of the parser, beyond the record lists of the golden cases.
class TstCProgramEssi : public QObject
{
    Q_OBJECT

private slots:
    void checkedLineReportedOnce_data();
    void checkedLineReportedOnce();
    void checkLeavesTheParseAlone_data();
    void checkLeavesTheParseAlone();
    void codeTooLargeIsNoEndOfProgram();
    void distanceModeOfTheFirstMoves();
    void callLeftOpenDoesNotTurnTheNextProgram();
    void selfCallEndsAtTheStackLimit_data();
    void selfCallEndsAtTheStackLimit();
};

void TstCProgramEssi::checkedLineReportedOnce_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("no form") << "+1,2";
    QTest::newRow("undefined call") << "1001+1+0+100";
}

void TstCProgramEssi::checkedLineReportedOnce()
{
    // The check reports a line without a record itself; the reader's own message would say
    // the same twice.
    QFETCH(QString, line);
    CProgram parser(nullptr);
    MessageCollector messages;
    QVERIFY(!parser.checkCmdLine(line));
    QCOMPARE(messages.texts(), QStringList{"Error in ESSI codes: \"" + line + "\"!"});
}

void TstCProgramEssi::checkLeavesTheParseAlone_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::newRow("move") << "+1000+500" << true;
    QTest::newRow("arc") << "+0+1000+0+500+" << true;
    QTest::newRow("tool on") << "7" << true;
    QTest::newRow("feed") << "40+3000" << true;
    QTest::newRow("skip") << "3" << false;
    QTest::newRow("definition") << "1002+" << false;
    QTest::newRow("call") << "1001+2+900+50" << false;
    QTest::newRow("end of a call") << "1001-" << false;
}

void TstCProgramEssi::checkLeavesTheParseAlone()
{
    // Checking a line must not run it: the next lines parse as if it had never been checked.
    QFETCH(QString, line);
    QFETCH(bool, valid);
    CProgram parser(nullptr);
    MessageCollector messages;
    parser.unitFactor = 0.1;
    parser.currentPoint = ZelXPoint(5.0, 6.0, 0.0);
    parser.programFeed = 1000.0;
    SubroutineBody body;
    body.id = 1001;
    body.start = 3;
    parser.subroutines.append(body);
    SubroutineHeader frame;
    frame.id = 1001;
    frame.repeat = 2;
    parser.callFrames.append(frame);

    QCOMPARE(parser.checkCmdLine(line), valid);
    QCOMPARE(parser.currentPoint.x, 5.0);
    QCOMPARE(parser.currentPoint.y, 6.0);
    QCOMPARE(int(parser.cmdState.processCode), 0);
    QCOMPARE(parser.cmdState.feedSet, false);
    QCOMPARE(parser.programFeed, 1000.0);
    QCOMPARE(parser.essiSkip, 0);
    QCOMPARE(parser.essiDefinition, 0);
    QCOMPARE(parser.firstDistanceMode, 0);
    QCOMPARE(parser.subroutines.size(), 1);
    QCOMPARE(parser.callFrames.size(), 1);
    QCOMPARE(parser.callFrames.last().repeat, 2);
}

void TstCProgramEssi::codeTooLargeIsNoEndOfProgram()
{
    // Digits that do not fit must not wrap round to code 0 (the end of the program).
    CProgram parser(nullptr);
    MessageCollector messages;
    int index = 0;
    QCmdRec *record = parser.iso2cmd(QStringLiteral("99999999999"), index);
    QVERIFY(record == nullptr);
    QCOMPARE(messages.texts(), QStringList{"ESSI Parser: Unknown line:99999999999"});
    messages.clear();
    QVERIFY(parser.iso2cmd(QStringLiteral("99999999999+100"), index) == nullptr);
    QCOMPARE(messages.texts(), QStringList{"ESSI Parser: Unknown line:99999999999+100"});
    // Passed over in a skipped block, such a line is as silent as any other.
    messages.clear();
    parser.essiSkip = 1;
    QVERIFY(parser.iso2cmd(QStringLiteral("99999999999"), index) == nullptr);
    QVERIFY(messages.texts().isEmpty());
}

void TstCProgramEssi::distanceModeOfTheFirstMoves()
{
    CProgram parser(nullptr);
    int index = 0;
    parser.cmdState.absolute = 1;
    delete parser.iso2cmd(QStringLiteral("+10+0"), index);
    QCOMPARE(int(parser.cmdState.absolute), 0);
    QCOMPARE(parser.firstDistanceMode, 2);
    QCOMPARE(parser.distanceModeSeen, 2);

    // A mode already known stays.
    parser.firstDistanceMode = 1;
    parser.distanceModeSeen = 1;
    delete parser.iso2cmd(QStringLiteral("+10+0"), index);
    QCOMPARE(parser.firstDistanceMode, 1);
    QCOMPARE(parser.distanceModeSeen, 1);
}

void TstCProgramEssi::callLeftOpenDoesNotTurnTheNextProgram()
{
    ProgramRig rig;
    QVector<QCmdRec *> records;
    // The body has no end: the parse stops inside the call, turned by 90 degrees.
    const QStringList open = {"1001+1+900+50", "1001+", "7", "+1000+0"};
    rig.list.load(&open);
    rig.parser.parseList(&rig.list, &records, false);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1]->code, qint32(QCmdRec::CodeLine));
    QVERIFY(std::fabs(records[1]->end.y - 50.0) < 1e-9);

    const QStringList next = {"7", "+1000+0"};
    rig.list.load(&next);
    rig.parser.parseList(&rig.list, &records, false);
    QCOMPARE(records.size(), 2);
    QVERIFY(std::fabs(records[1]->end.x - 100.0) < 1e-9);
    QVERIFY(std::fabs(records[1]->end.y) < 1e-9);
    qDeleteAll(records);
    rig.parser.cprog = &rig.records;
}

void TstCProgramEssi::selfCallEndsAtTheStackLimit_data()
{
    QTest::addColumn<bool>("directRun");
    QTest::newRow("list") << false;
    QTest::newRow("direct-run lines") << true;
}

void TstCProgramEssi::selfCallEndsAtTheStackLimit()
{
    // Each call runs the move of line 1, then calls again on line 2: the 33rd call finds the
    // 32 frames of the return stack full, and the end of the program is never read.
    QFETCH(bool, directRun);
    ProgramRig rig;
    MessageCollector messages;
    const QStringList lines = {"2001+", "+100+0", "2001+0+0+100", "2001-", "2001+0+0+100", "0"};
    rig.list.load(&lines);
    if (directRun)
        rig.parser.parseMDILine(&rig.list, &rig.records);
    else
        rig.parser.parseList(&rig.list, &rig.records, false);
    QCOMPARE(messages.texts(), QStringList{"(1)Error in EIA codes: line(2)RetStack overflow"});
    QCOMPARE(rig.records.size(), 32);
    for (const QCmdRec *r : qAsConst(rig.records))
        QCOMPARE(r->code, qint32(QCmdRec::CodeRapid));
    QVERIFY(rig.parser.callFrames.isEmpty());
}

ZEL_TEST(TstCProgramEssi)
#include "tst_cprogramessi.moc"
