/*
 * Runs ZelReport on a rig whose clock moves only when a test moves it, so intervals and dates come
 * out exact. Program starts, positions, cutting events and stops go in; the tests then compare the
 * records in memory, the G-variables and the daily files. Making a second report on the same rig
 * reads the files back, which is how saving and loading are checked against each other. The line
 * readers and the line writer are also called directly, without a report. RecordLength and
 * kglobal.reportFolder are global, so the tests share them.
 */
#include "reportrig.h"

#include <machine/record_length_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <climits>

// The job statistics report: what runs, positions and cutting add up, the daily files it writes
// and reads back, and how it keeps the old files whole.
class TstZelReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writesTheDayFilesAndReadsThemBack();
    void smallMovesIgnoredAndPiercesCounted();
    void stopWhileCuttingAddsTheCutInterval();
    void cutLengthOfTheProgramLog();
    void sameJobTwiceADayAndOnTheNext();
    void stopWithoutIntervalWritesNothing();
    void savesOnlyTheDaysRecords();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void readsJobLines_data();
    void readsJobLines();
    void shortLinesAreSkipped();
    void separatorsInNamesWrittenAsUnderscores();
    void countsStopAtTheirLimit_data();
    void countsStopAtTheirLimit();
    void valuesOutOfRangeAreBadLines_data();
    void valuesOutOfRangeAreBadLines();
    void longJobPathsReadBack_data();
    void longJobPathsReadBack();
};

void TstZelReport::initTestCase()
{
    // The expected files hold a start both as clock text and as epoch seconds. 08:00:00 and
    // 1709625600 name the same moment only in UTC.
    useUtc();
    // QSignalSpy stores signal arguments as QVariant, so the pointer type has to be registered
    // before a spy can record updateDncStat.
    qRegisterMetaType<dnc_report_record_t *>();
}

// QtTest calls this before each test function and each data row. The length log is global, and
// entries left by one test would be added up in the next.
void TstZelReport::init()
{
    RecordLength.clear();
}

void TstZelReport::writesTheDayFilesAndReadsThemBack()
{
    ReportRig rig;
    // Capturing starts before the report is made, since the folders are created and logged while
    // it is being made.
    LogCapture log;
    ZelReport *report = rig.make();
    QVERIFY(report);
    // The missing folders are made at start.
    for (const char *folder : {"/sessions", "/dnc"}) {
        QVERIFY(QFileInfo(kglobal.reportFolder + folder).isDir());
        const QStringList made = log.lines().filter("CREATE-DIR:");
        QCOMPARE(made.filter(kglobal.reportFolder + folder).size(), 1);
    }
    QCOMPARE(report->sessions.size(), 1);
    // A reference into the report's own list: the values set here are the ones saveSessions
    // writes.
    session_report_record_t &session = report->sessions.last();
    QCOMPARE(session.start, ReportRig::at(2024, 3, 5, 8, 0));
    session.runTime = 3723999;
    session.cutTime = 60000;
    session.pierces = 3;
    // Four decimals, to show the rounding of each file: the session line keeps two (12.35), the
    // job line three (12.346).
    session.cutLength = 12.3456;
    session.totalLength = 20.0;
    dnc_report_record_t job;
    job.name = QStringLiteral("part.nc");
    job.firstStart = ReportRig::at(2024, 3, 5, 8, 0);
    job.lastStart = ReportRig::at(2024, 3, 5, 9, 30);
    job.runTime = 3723999;
    job.cutTime = 60000;
    job.pierces = 3;
    job.cutLength = 12.3456f;
    job.totalLength = 20.0f;
    report->dncRecords << job;
    QVERIFY(report->saveSessions());
    QVERIFY(report->saveDncStatistics());

    // The whole line is compared, so the order of fields, the padding of lengths to nine
    // characters and the CR LF are all part of the format. The times stay in milliseconds: 3723999
    // is 1 h 2 min 3.999 s.
    QCOMPARE(readTestFile(rig.sessionsFile("2024-03-05")),
             QByteArray("2024.03.05;1709625600;3723999;60000;3;    12.35;    20.00\r\n"));
    QCOMPARE(readTestFile(rig.dncFile("2024-03-05")),
             QByteArray("part.nc;2024.03.05 08:00:00;2024.03.05 09:30:00;1709625600;1709631000;"
                        "3723999;60000;3;   12.346;   20.000\r\n"));

    // A later start the same day reads both back and goes on with the session.
    rig.advance(3600 * 1000);
    report = rig.make();
    QCOMPARE(report->sessions.size(), 1);
    const session_report_record_t &read = report->sessions.last();
    QCOMPARE(read.start, ReportRig::at(2024, 3, 5, 8, 0));
    QCOMPARE(read.runTime, 3723999);
    QCOMPARE(read.cutTime, 60000);
    QCOMPARE(read.pierces, 3);
    // The rounded number of the file comes back, not 12.3456. What was cut off at saving is lost
    // for the later start.
    QCOMPARE(read.cutLength, 12.35);
    QCOMPARE(read.totalLength, 20.0);
    QCOMPARE(report->dncRecords.size(), 1);
    const dnc_report_record_t &readJob = report->dncRecords.last();
    QCOMPARE(readJob.name, QStringLiteral("part.nc"));
    // `job` is a local copy, so it can still serve as the expected value after the report has been
    // replaced.
    QCOMPARE(readJob.firstStart, job.firstStart);
    QCOMPARE(readJob.lastStart, job.lastStart);
    QCOMPARE(readJob.runTime, 3723999);
    QCOMPARE(readJob.cutTime, 60000);
    QCOMPARE(readJob.pierces, 3);
    QCOMPARE(readJob.cutLength, 12.346f);
    QCOMPARE(readJob.totalLength, 20.0f);
}

void TstZelReport::smallMovesIgnoredAndPiercesCounted()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    // Variable 8181 counts on from whatever it holds, so the test looks at the difference. The
    // counters of the session and the job start at zero.
    const double piercesBefore = rig.cnc->getFVariable(8181);
    report->programStarted(QStringLiteral("part.nc"));
    // Attached after the start, so that the updates seen here come from positions and cutting
    // alone.
    QSignalSpy updates(report, &ZelReportBase::updateDncStat);

    report->appendPoint(100, 0);
    const float first = report->dncRecords.last().totalLength;
    // Lengths are kept in thousandths of the position's unit: a move of 100 adds 0.1.
    QCOMPARE(first, 0.1f);
    // 0.05 + 0.04 is under the least move: the position is not taken.
    report->appendPoint(100.05, 0.04);
    QCOMPARE(report->lastX, 100.0);
    QCOMPARE(report->lastY, 0.0);
    QCOMPARE(report->dncRecords.last().totalLength, first);
    // The next one is measured from the older point: 3-4-5.
    report->appendPoint(103, 4);
    // From (100, 0) to (103, 4) is 5 units, so 0.005. Had the ignored point been taken, the move
    // would measure only about 4.94.
    QCOMPARE(report->dncRecords.last().totalLength, first + 0.005f);
    // The session sums in double and the job in float, but each move enters both as a float. The
    // expected value is built the same way.
    QCOMPARE(report->sessions.last().totalLength, double(0.1f) + double(0.005f));

    // Three cuts of 500 ms and 10 units each along X, from 103 to 133. Each switch to cutting
    // counts as one pierce.
    for (int i = 0; i < 3; ++i) {
        report->cuttingEvent(1);
        rig.advance(500);
        report->appendPoint(103 + 10 * (i + 1), 4);
        report->cuttingEvent(0);
    }
    QCOMPARE(rig.cnc->getFVariable(8181), piercesBefore + 3);
    QCOMPARE(report->sessions.last().pierces, 3);
    QCOMPARE(report->dncRecords.last().pierces, 3);
    QCOMPARE(report->dncRecords.last().cutLength, 0.01f + 0.01f + 0.01f);
    QCOMPARE(report->sessions.last().cutTime, 1500);
    // Variable 8182 shows whole seconds: 1500 ms of cutting gives 1.
    QCOMPARE(rig.cnc->getFVariable(8182), 1.0);
    QVERIFY(!updates.isEmpty());
    // The signal carries the address of the record inside the list, not of a copy, so a receiver
    // sees the live record.
    QCOMPARE(updates.last().at(0).value<dnc_report_record_t *>(), &report->dncRecords.last());
}

void TstZelReport::stopWhileCuttingAddsTheCutInterval()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    report->programStarted(QStringLiteral("part.nc"));
    rig.advance(1000);
    report->cuttingEvent(1);
    rig.advance(2000);
    // No cuttingEvent(0) comes first: the stop itself has to close the open cut. One second idle
    // and two cutting make 3000 ms of run time and 2000 ms of cut time.
    report->programStopped();
    QCOMPARE(report->sessions.last().runTime, 3000);
    QCOMPARE(report->sessions.last().cutTime, 2000);
    QCOMPARE(report->dncRecords.last().runTime, 3000);
    QCOMPARE(report->dncRecords.last().cutTime, 2000);
    QCOMPARE(report->cutting, 0);
    // Nobody calls saveSessions here; stopping the program writes the file.
    QCOMPARE(readTestFile(rig.sessionsFile("2024-03-05")),
             QByteArray("2024.03.05;1709625600;3000;2000;1;     0.00;     0.00\r\n"));
}

void TstZelReport::cutLengthOfTheProgramLog()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    // The sum goes on from the value in the variable, so it has to be set before the log is added.
    rig.cnc->setVariable(8183, 4);
    RecordLength << record_length_t{5, 90, 10} << record_length_t{5, 91, 3}
                 << record_length_t{6, 89, 7} << record_length_t{7, 91, 2};
    report->appendLength();
    // 4 from before plus 12 from the log. The four logged lengths come to 22, so not every entry
    // counts towards the sum.
    QCOMPARE(rig.cnc->getFVariable(8183), 16.0);
    QCOMPARE(report->cutLengthSum, 16.0);
    QVERIFY(RecordLength.isEmpty());
    // The first value of the last entry is remembered as the line reached.
    QCOMPARE(report->lastLine, 7);
    // An empty log starts the line count again.
    report->appendLength();
    QCOMPARE(report->lastLine, 0);
    // With nothing logged the sum stays at 16; only the line count goes back.
    QCOMPARE(rig.cnc->getFVariable(8183), 16.0);
}

void TstZelReport::sameJobTwiceADayAndOnTheNext()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    QSignalSpy appended(report, &ZelReportBase::appendDncStat);
    report->programStarted(QStringLiteral("part.nc"));
    rig.advance(1000);
    report->programStopped();
    // now() gives access to the rig's clock itself, so this jumps to 10:00. The time between stop
    // and start is no run time: the total below is 1000 + 2000 ms.
    rig.now() = ReportRig::at(2024, 3, 5, 10, 0);
    report->programStarted(QStringLiteral("part.nc"));
    rig.advance(2000);
    report->programStopped();
    // appendDncStat announces a new record only. The second start of the same job on the same day
    // reuses the record, keeps firstStart and moves lastStart.
    QCOMPARE(appended.size(), 1);
    QCOMPARE(report->dncRecords.size(), 1);
    QCOMPARE(report->dncRecords.last().firstStart, ReportRig::at(2024, 3, 5, 8, 0));
    QCOMPARE(report->dncRecords.last().lastStart, ReportRig::at(2024, 3, 5, 10, 0));
    QCOMPARE(report->dncRecords.last().runTime, 3000);
    QCOMPARE(report->sessions.last().runTime, 3000);

    // Past midnight the session of the day before goes on, the job gets a record of the new
    // day, and both stay in that session's file.
    rig.now() = ReportRig::at(2024, 3, 6, 7, 0);
    report->programStarted(QStringLiteral("part.nc"));
    rig.advance(4000);
    report->programStopped();
    QCOMPARE(appended.size(), 2);
    QCOMPARE(report->dncRecords.size(), 2);
    QCOMPARE(report->dncRecords.last().firstStart, ReportRig::at(2024, 3, 6, 7, 0));
    QCOMPARE(report->dncRecords.last().runTime, 4000);
    QCOMPARE(report->sessions.size(), 1);
    // The file is chosen by the day the session started, so the record of 6 March lands in the
    // file of 5 March as its second line.
    QCOMPARE(readTestFile(rig.dncFile("2024-03-05")).count("\r\n"), 2);

    // Made on the next day, the report opens a new session.
    report = rig.make();
    QCOMPARE(report->sessions.size(), 2);
    // The clock stands four seconds after 07:00 once the program has run, and the new session
    // starts at that moment.
    QCOMPARE(report->sessions.last().start, ReportRig::at(2024, 3, 6, 7, 0).addSecs(4));
}

void TstZelReport::stopWithoutIntervalWritesNothing()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    report->programStarted(QStringLiteral("part.nc"));
    // The clock has not moved since the start, so the interval is zero. The program still counts
    // as stopped, but no file is made.
    report->programStopped();
    QVERIFY(!report->running);
    QVERIFY(!QFile::exists(rig.sessionsFile("2024-03-05")));
    QVERIFY(!QFile::exists(rig.dncFile("2024-03-05")));
    // A stop without a start writes nothing either.
    rig.advance(1000);
    report->programStopped();
    QVERIFY(!QFile::exists(rig.sessionsFile("2024-03-05")));
}

void TstZelReport::savesOnlyTheDaysRecords()
{
    ReportRig rig(ReportRig::at(2024, 3, 5, 9, 0));
    const QByteArray yesterdaySessions("2024.03.04;1709539200;5000;1000;2;     1.00;     2.00\r\n");
    const QByteArray yesterdayJobs("old.nc;2024.03.04 00:00:00;2024.03.04 00:00:00;1709539200;"
                                   "1709539200;5000;1000;2;    1.000;    2.000\r\n");
    // The old files have to be in place before the report is made, because that is when the
    // history is read.
    QVERIFY(writeTestFile(rig.sessionsFile("2024-03-04"), yesterdaySessions));
    QVERIFY(writeTestFile(rig.dncFile("2024-03-04"), yesterdayJobs));
    ZelReport *report = rig.make();
    // Yesterday's session from the file and the one opened for today. Jobs have no such opening
    // record, so only the old one is there.
    QCOMPARE(report->sessions.size(), 2);
    QCOMPARE(report->dncRecords.size(), 1);
    QCOMPARE(report->dncRecords.first().name, QStringLiteral("old.nc"));

    report->programStarted(QStringLiteral("part.nc"));
    rig.advance(1000);
    report->programStopped();
    // If yesterday's records were written here as well, the next start would read them twice, once
    // from each file.
    QCOMPARE(readTestFile(rig.sessionsFile("2024-03-05")),
             QByteArray("2024.03.05;1709629200;1000;0;0;     0.00;     0.00\r\n"));
    QCOMPARE(readTestFile(rig.dncFile("2024-03-05")),
             QByteArray("part.nc;2024.03.05 09:00:00;2024.03.05 09:00:00;1709629200;1709629200;"
                        "1000;0;0;    0.000;    0.000\r\n"));
    QCOMPARE(readTestFile(rig.sessionsFile("2024-03-04")), yesterdaySessions);
    QCOMPARE(readTestFile(rig.dncFile("2024-03-04")), yesterdayJobs);
}

void TstZelReport::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("write fails after the first line") << "hook";
    QTest::newRow("folder in place of the file") << "folder";
    QTest::newRow("sessions folder is a file") << "file";
}

void TstZelReport::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, fault);
    ReportRig rig;
    ZelReport *report = rig.make();
    report->programStarted(QStringLiteral("a.nc"));
    report->programStarted(QStringLiteral("b.nc"));
    QCOMPARE(report->dncRecords.size(), 2);
    const QByteArray old("old;2024.03.05 07:00:00;2024.03.05 07:00:00;1;1;1;1;1;1;1\r\n");
    // Written after the report was made, so these bytes are not in its records and any rewrite of
    // the file would show.
    QVERIFY(writeTestFile(rig.dncFile("2024-03-05"), old));
    if (fault == "hook") {
        ZelReport::setWriteHook([](const QString &, int line) { return line < 1; });
        QVERIFY(!report->saveDncStatistics());
        QCOMPARE(readTestFile(rig.dncFile("2024-03-05")), old);
        // Hidden files are listed too, so that a partly written file left behind under another
        // name would be noticed.
        QCOMPARE(QDir(kglobal.reportFolder + "/dnc").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"2024-03-05.csv"});
    } else if (fault == "folder") {
        // Makes a folder under the very name the session file should have, so the file cannot be
        // put there.
        QVERIFY(QDir().mkpath(rig.sessionsFile("2024-03-05")));
        QVERIFY(!report->saveSessions());
        QVERIFY(QFileInfo(rig.sessionsFile("2024-03-05")).isDir());
    } else {
        QVERIFY(QDir(kglobal.reportFolder + "/sessions").removeRecursively());
        QVERIFY(writeTestFile(kglobal.reportFolder + "/sessions", "x"));
        QVERIFY(!report->saveSessions());
        QCOMPARE(readTestFile(kglobal.reportFolder + "/sessions"), QByteArray("x"));
        // A report made over it starts with an empty history and today's session.
        report = rig.make();
        QCOMPARE(report->sessions.size(), 1);
    }
    // The stop reports nothing to the operator and keeps the records in memory.
    rig.advance(1000);
    report->programStopped();
    // The report made anew in the "file" case has no program running, so the stop adds nothing. In
    // the other cases the programs started above are still running and the second counts, although
    // saving failed.
    QCOMPARE(report->sessions.last().runTime, fault == "file" ? 0 : 1000);
}

void TstZelReport::readsJobLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("runTime");
    QTest::addColumn<float>("cutLength");
    QTest::addColumn<qint64>("firstStart");
    // The folders are cut off the name. The two clock texts may hold anything, here "x" and "y":
    // the starts come from the epoch seconds.
    QTest::newRow("full path") << QByteArray("/home/op/jobs/part.nc;x;y;1709625600;1709631000;"
                                             "7;8;9;  1.500;  2.000\r\n")
                               << "part.nc" << 7 << 1.5f << qint64(1709625600);
    // A field that is no number reads as 0 and the line is kept. A number out of range is treated
    // differently and makes the whole line bad.
    QTest::newRow("fields that do not convert") << QByteArray("a.nc;;;1709625600;0;seven;8;9;"
                                                              "long;2\n")
                                                << "a.nc" << 0 << 0.0f << qint64(1709625600);
    QTest::newRow("no line end") << QByteArray("b.nc;;;0;0;1;2;3;4;5") << "b.nc" << 1 << 4.0f
                                 << qint64(0);
}

void TstZelReport::readsJobLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(qint32, runTime);
    QFETCH(float, cutLength);
    QFETCH(qint64, firstStart);
    dnc_report_record_t record;
    QVERIFY(ZelReport::readDncLine(line, record));
    QCOMPARE(record.name, name);
    QCOMPARE(record.runTime, runTime);
    QCOMPARE(record.cutLength, cutLength);
    QCOMPARE(record.firstStart.toSecsSinceEpoch(), firstStart);
}

void TstZelReport::shortLinesAreSkipped()
{
    ReportRig rig;
    // A job line has ten fields and a session line seven. The middle job line has three, the
    // session line below six.
    QVERIFY(writeTestFile(rig.dncFile("2024-03-05"),
                          "a.nc;;;1709625600;1709625600;1;2;3;4;5\r\n"
                          "broken;1;2\r\n"
                          "b.nc;;;1709625600;1709625600;6;7;8;9;10\r\n"));
    QVERIFY(writeTestFile(rig.sessionsFile("2024-03-05"), "2024.03.05;1709625600;1;2;3;4\r\n"));
    LogCapture log;
    ZelReport *report = rig.make();
    QCOMPARE(report->dncRecords.size(), 2);
    QCOMPARE(report->dncRecords.at(0).name, QStringLiteral("a.nc"));
    QCOMPARE(report->dncRecords.at(1).name, QStringLiteral("b.nc"));
    QCOMPARE(report->dncRecords.at(1).runTime, 6);
    // The only session line is short: the day's session starts anew.
    QCOMPARE(report->sessions.size(), 1);
    QCOMPARE(report->sessions.last().runTime, 0);
    int skipped = 0;
    for (const QString &line : log.lines())
        skipped += line.contains("skipped short line") ? 1 : 0;
    // One from each file: the broken job and the short session.
    QCOMPARE(skipped, 2);

    // The file's records are written back once each.
    report->programStarted(QStringLiteral("c.nc"));
    rig.advance(1000);
    report->programStopped();
    // The jobs a, b and c. The broken line is gone from the rewritten file.
    QCOMPARE(readTestFile(rig.dncFile("2024-03-05")).count("\r\n"), 3);
}

void TstZelReport::separatorsInNamesWrittenAsUnderscores()
{
    dnc_report_record_t record;
    // One semicolon, one CR and one LF give three underscores. Left as they are, the first would
    // shift the fields and the others would split the record into two lines.
    record.name = QStringLiteral("a;b\r\nc.nc");
    record.firstStart = record.lastStart = ReportRig::at(2024, 3, 5, 8, 0);
    const QByteArray line = ZelReport::dncLine(record);
    QVERIFY(line.startsWith("a_b__c.nc;2024.03.05 08:00:00;"));
    QCOMPARE(line.count("\r\n"), 1);
    dnc_report_record_t read;
    QVERIFY(ZelReport::readDncLine(line, read));
    // The replacement is one-way: reading gives the underscores, not the characters that stood
    // there.
    QCOMPARE(read.name, QStringLiteral("a_b__c.nc"));
    QCOMPARE(read.firstStart, record.firstStart);
}

void TstZelReport::countsStopAtTheirLimit_data()
{
    QTest::addColumn<QString>("event");
    for (const char *event : {"pierce", "stop", "position while cutting", "cutting end",
                              "cutting seconds of a program", "cutting seconds out of range"})
        QTest::newRow(event) << QString::fromLatin1(event);
}

// Counters read back from the files or written by a program may stand at the top of their
// range: what is added then stays there, in memory, in the G-variables and in the files.
void TstZelReport::countsStopAtTheirLimit()
{
    QFETCH(QString, event);
    ReportRig rig;
    ZelReport *report = rig.make();
    report->programStarted(QStringLiteral("part.nc"));
    // Both references point into the report's lists, so they are taken after programStarted has
    // added the job's record.
    session_report_record_t &session = report->sessions.last();
    dnc_report_record_t &job = report->dncRecords.last();
    // 500 below the top, so the 1000 ms added later would overflow a signed int by 500.
    const qint32 nearTop = INT_MAX - 500;
    if (event == "pierce") {
        session.pierces = job.pierces = INT_MAX;
        // Far above the range of int. The value has to be limited when it is taken from the
        // variable, before the pierce is added.
        rig.cnc->setVariable(8181, 1e12);
        report->cuttingEvent(1);
        QCOMPARE(session.pierces, INT_MAX);
        QCOMPARE(job.pierces, INT_MAX);
        QCOMPARE(rig.cnc->getFVariable(8181), double(INT_MAX));
    } else if (event == "stop") {
        session.runTime = job.runTime = nearTop;
        rig.advance(1000);
        report->programStopped();
        QCOMPARE(session.runTime, INT_MAX);
        QCOMPARE(job.runTime, INT_MAX);
        QCOMPARE(readTestFile(rig.sessionsFile("2024-03-05")),
                 QByteArray("2024.03.05;1709625600;2147483647;0;0;     0.00;     0.00\r\n"));
    } else if (event == "position while cutting") {
        session.runTime = session.cutTime = job.runTime = job.cutTime = nearTop;
        // A separate counter next to those of the session and the job; variable 8182 is filled
        // from it.
        report->cutTimeMs = nearTop;
        report->cuttingEvent(1);
        rig.advance(1000);
        report->appendPoint(100, 0);
        QCOMPARE(session.runTime, INT_MAX);
        QCOMPARE(session.cutTime, INT_MAX);
        QCOMPARE(job.runTime, INT_MAX);
        QCOMPARE(job.cutTime, INT_MAX);
        QCOMPARE(report->cutTimeMs, INT_MAX);
        // 2147483647 ms cut down to whole seconds.
        QCOMPARE(rig.cnc->getFVariable(8182), 2147483.0);
    } else if (event == "cutting end") {
        job.cutTime = nearTop;
        report->cuttingEvent(1);
        rig.advance(1000);
        // Here the end of the cut adds the interval, with no position in between.
        report->cuttingEvent(0);
        QCOMPARE(job.cutTime, INT_MAX);
    } else if (event == "cutting seconds of a program") {
        // 2,147,484 s are more milliseconds than the counter holds.
        rig.cnc->setVariable(8182, 2147484);
        // The way back from the variable: seconds set by a program become the millisecond counter.
        // 2147484 s would be 2147484000 ms, past 2147483647, while 2147483 s still fits.
        report->updateCuttingTime();
        QCOMPARE(report->cutTimeMs, INT_MAX);
        rig.cnc->setVariable(8182, 2147483);
        report->updateCuttingTime();
        QCOMPARE(report->cutTimeMs, 2147483000);
    } else {
        for (double seconds : {1e300, -1e300, -5.0}) {
            rig.cnc->setVariable(8182, seconds);
            report->updateCuttingTime();
            // Too large a number goes to the top and any negative one to zero, even -5, which an
            // int could hold.
            QCOMPARE(report->cutTimeMs, seconds > 0 ? INT_MAX : 0);
        }
    }
}

void TstZelReport::valuesOutOfRangeAreBadLines_data()
{
    // Tells which of the two line formats the row is in, and so which reader and which file it
    // goes to.
    QTest::addColumn<bool>("sessions");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");

    QTest::newRow("session at the limits")
        << true << QByteArray("2024.03.05;1709625600;2147483647;2147483647;2147483647;1;2\r\n")
        << true;
    QTest::newRow("session run time past the top")
        << true << QByteArray("2024.03.05;1709625600;2147483648;0;0;1;2\r\n") << false;
    QTest::newRow("session negative cut time")
        << true << QByteArray("2024.03.05;1709625600;5;-2000;0;1;2\r\n") << false;
    // Twenty digits do not fit even a 64-bit number. A conversion that merely fails must not pass
    // for 0 here.
    QTest::newRow("session pierces past 64 bits")
        << true << QByteArray("2024.03.05;1709625600;5;0;99999999999999999999;1;2\r\n") << false;
    QTest::newRow("job at the limits")
        << false
        << QByteArray("a.nc;;;1709625600;1709625600;2147483647;0;2147483647;1;2\r\n") << true;
    // The value fits an int, so it is refused for being negative and not for its size.
    QTest::newRow("job run time at the bottom of int")
        << false << QByteArray("a.nc;;;1709625600;1709625600;-2147483648;0;0;1;2\r\n") << false;
    // 4294967296 is 2 to the power of 32: cut to 32 bits it would be 0 and look like a good value.
    QTest::newRow("job cut time past the top")
        << false << QByteArray("a.nc;;;1709625600;1709625600;0; 4294967296 ;0;1;2\r\n") << false;
    QTest::newRow("job negative pierces")
        << false << QByteArray("a.nc;;;1709625600;1709625600;0;0;-1;1;2\r\n") << false;
    // The job's lengths are single-precision numbers.
    QTest::newRow("job cut length past single precision")
        << false << QByteArray("a.nc;;;1709625600;1709625600;0;0;0;1e39;2\r\n") << false;
    // Lengths may be negative; only their size is limited, at about 3.4028e38.
    QTest::newRow("job total length at single precision's top")
        << false << QByteArray("a.nc;;;1709625600;1709625600;0;0;0;1;-3.4e38\r\n") << true;
}

void TstZelReport::valuesOutOfRangeAreBadLines()
{
    QFETCH(bool, sessions);
    QFETCH(QByteArray, line);
    QFETCH(bool, read);
    if (sessions) {
        session_report_record_t record;
        QCOMPARE(ZelReport::readSessionLine(line, record), read);
    } else {
        dnc_report_record_t record;
        QCOMPARE(ZelReport::readDncLine(line, record), read);
    }

    // In a file the line is skipped, and the lines around it are read.
    ReportRig rig;
    // The run times 1 and 3 mark the outer lines. Finding 3 in the last record shows that the
    // reader went on past the line in the middle.
    const QByteArray file = sessions
        ? "2024.03.05;1709625600;1;0;0;1;2\r\n" + line + "2024.03.05;1709625600;3;0;0;1;2\r\n"
        : "a.nc;;;1709625600;1709625600;1;0;0;1;2\r\n" + line +
              "c.nc;;;1709625600;1709625600;3;0;0;1;2\r\n";
    QVERIFY(writeTestFile(sessions ? rig.sessionsFile("2024-03-05") : rig.dncFile("2024-03-05"),
                          file));
    LogCapture log;
    ZelReport *report = rig.make();
    const int records = sessions ? report->sessions.size() : report->dncRecords.size();
    // No extra session is opened: the lines are of the rig's own day, so the report goes on with
    // the last of them.
    QCOMPARE(records, read ? 3 : 2);
    const qint32 last =
        sessions ? report->sessions.last().runTime : report->dncRecords.last().runTime;
    QCOMPARE(last, 3);
    QCOMPARE(log.lines().filter("ZelReport: skipped").size(), read ? 0 : 1);
    for (const auto &session : qAsConst(report->sessions)) {
        QVERIFY(session.runTime >= 0 && session.cutTime >= 0 && session.pierces >= 0);
    }
    for (const auto &job : qAsConst(report->dncRecords)) {
        QVERIFY(job.runTime >= 0 && job.cutTime >= 0 && job.pierces >= 0);
    }
}

void TstZelReport::longJobPathsReadBack_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("1,950 characters") << QString(1950, QLatin1Char('a'));
    // The old reader's first piece of 1999 bytes ended with the name: the rest of the line
    // read as a record without one.
    QTest::newRow("name of 1,999 bytes") << QString(1993, QLatin1Char('b')) + ".nc.nc";
    // Each é takes two bytes in UTF-8, so here the length in bytes is twice the length in
    // characters.
    QTest::newRow("2,000 bytes of two-byte characters") << QString(1000, QChar(0xe9));
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('c'));
}

void TstZelReport::longJobPathsReadBack()
{
    QFETCH(QString, fileName);
    ReportRig rig;
    ZelReport *report = rig.make();
    report->programStarted(fileName);
    rig.advance(1500);
    report->programStopped();
    QCOMPARE(readTestFile(rig.dncFile("2024-03-05")).count("\r\n"), 1);

    // Capturing begins after the saving, so the check at the end is about the reading alone.
    LogCapture log;
    // A later start on the same day: the session is carried on, and the second in between adds
    // nothing to its 1500 ms.
    rig.advance(1000);
    report = rig.make();
    QCOMPARE(report->dncRecords.size(), 1);
    const dnc_report_record_t &job = report->dncRecords.last();
    QCOMPARE(job.name, fileName);
    QCOMPARE(job.firstStart, ReportRig::at(2024, 3, 5, 8, 0));
    QCOMPARE(job.runTime, 1500);
    QCOMPARE(report->sessions.size(), 1);
    QCOMPARE(report->sessions.last().runTime, 1500);
    QVERIFY(log.lines().filter("ZelReport: skipped").isEmpty());
}

ZEL_TEST(TstZelReport)
#include "tst_zelreport.moc"
