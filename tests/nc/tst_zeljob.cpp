#include "jobrig.h"
#include "subroutinefolder.h"

#include <core/xrect.h>
#include <nc/kimport2d.h>
#include <nc/kprgstate.h>
#include <nc/nclist.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

namespace
{

constexpr int MillMachine = 0;
constexpr int LaserMachine = 4;

QCmdRec *line(double x, double y, int sourceLine, bool absolute = true)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeLine);
    r->end = ZelXPoint(x, y, 0);
    r->axisMask = 0x3;
    r->srcLine = sourceLine;
    r->state.absolute = absolute ? 1 : 0;
    return r;
}

// The source lines of the line records of the job, read one by one.
QList<int> lineRecordSources(ZelJob &job)
{
    QList<int> out;
    QCmdRec rec;
    int number = -1;
    for (int i = 0; job.getCmd(&rec, i, number); ++i)
        if (rec.code == QCmdRec::CodeLine)
            out << rec.srcLine;
    return out;
}

QStringList softLimitMessages(const MessageCollector &messages)
{
    QStringList out;
    for (const QString &text : messages.texts())
        if (text.contains(QLatin1String("Soft Limit")))
            out << text;
    return out;
}

// Reads records until the parse has ended: a reader on the GUI thread returns within its time
// budget, so one read may leave the rest of the parse to the next.
void readToTheEnd(ZelJob &job)
{
    QCmdRec rec;
    int number = -1;
    for (int tries = 0; tries < 1000 && job.parseProgress < 1.0; ++tries)
        for (int i = 0; job.getCmd(&rec, i, number); ++i) {
        }
}

// Counts the job's end-of-parse signals as the test's thread receives them.
struct ParseEnds {
    explicit ParseEnds(ZelJob &job)
    {
        QObject::connect(&job, &ZelJob::parseEnded, &receiver, [this] { ++count; });
    }
    QObject receiver;
    int count = 0;
};

} // namespace

// The job: loaders, its thread, the block reader, record access and the extents check.
class TstZelJob : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env.start(); }
    void cleanup() { m_env.stop(); }

    void everyFileLoadsOnTheJobThread_data();
    void everyFileLoadsOnTheJobThread();
    void largeFileIsParsedToItsEndOnTheJobThread();
    void readersTakeRecordsAsTheyCome();
    void faultedParseEndsOnce();
    void resetKeepsAParseNoRunHasRead();
    void recordBoundKeepsToAQuarterOfTheMemory();
    void memoryBoundStopsARepeatedEssiBody();
    void lineCountGrowsInBatches();
    void storedLines();
    void refusedFiles_data();
    void refusedFiles();
    void recordsByLine();
    void parseErrorIsKept_data();
    void parseErrorIsKept();
    void jumpsInLargeJobsFindTheirTarget();
    void missingJumpTargetStopsTheParse();
    void faultStopsTheParse_data();
    void faultStopsTheParse();
    void rotaryMoveWithinTheRecordBound_data();
    void rotaryMoveWithinTheRecordBound();
    void guiReaderReturnsFromAnEndlessLoop_data();
    void guiReaderReturnsFromAnEndlessLoop();
    void secondaryLoadKeepsTheMainParse();
    void copiedOutRecordsOutliveTheJob();
    void resetFileState2ReportsTheRead();
    void programKindDecidedByFirstCodeLine_data();
    void programKindDecidedByFirstCodeLine();
    void loadListMessage();
    void staticBodyStartsAtItsOLine();
    void exitWithoutThread();
    void loadAsAPassEndsIsNotReadyWithItsRecords();
    void synchronousLoadsLeaveTheJobReady();
    void synchronousLoadDuringTheThreadsParse();
    void compensatedJobIsReadFromTheKerfOutput();
    void startPoints();
    void pickedPoint_data();
    void pickedPoint();

    void softLimitReportedOnce();
    void softLimitOfParsedMoves_data();
    void softLimitOfParsedMoves();
    void unsetLimitIsNotChecked();
    void firstValueGivesMinimalExtent();
    void machineCoordinateLineFollowsItsEnd();
    void arcFirstDoesNotTakeInTheOrigin();
    void skippedMovesAreLeftOut();

private:
    QString writeProgram(const QString &name, const QByteArray &bytes)
    {
        return writeJobFile(*m_dir, name, bytes);
    }

    JobTestScope<JobCore> m_env;
    QScopedPointer<QTemporaryDir> &m_dir = m_env.dir;
    QScopedPointer<JobCore> &m_core = m_env.core;
};

void TstZelJob::everyFileLoadsOnTheJobThread_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("bytes");
    QTest::newRow("mill, small") << MillMachine << 200;
    QTest::newRow("mill, threshold") << MillMachine << 2999999;
    QTest::newRow("mill, over the threshold") << MillMachine << 3000000;
    QTest::newRow("laser, over the threshold") << LaserMachine << 3000000;
    QTest::newRow("laser, small") << LaserMachine << 200;
}

void TstZelJob::everyFileLoadsOnTheJobThread()
{
    QFETCH(int, machine);
    QFETCH(int, bytes);
    m_core->machine = machine;
    QByteArray content = recordLines(10);
    content += QByteArray(bytes - content.size() - 1, ' ') + "\n";
    QCOMPARE(content.size(), bytes);
    const QString path = writeProgram("small.nc", content);
    MessageCollector messages;
    RecordingJob job;
    ParseEnds ends(job);
    int &ended = ends.count;
    job.loadFile(path, false);
    // Nothing of the file is read on the caller.
    QVERIFY(job.thread.isRunning());
    QVERIFY(!job.jReady());
    QVERIFY(job.waitForParsed());
    // Ready means parsed to the end.
    QVERIFY(job.parseComplete());
    QCOMPARE(job.jobRecords->size(), 10);
    QCOMPARE(job.jCountList(), 11);
    // The end of the parse is signalled once, on the caller's thread.
    QTRY_COMPARE(ended, 1);
    const QRegularExpression loaded(
        QStringLiteral("^Program file \"%1\" loaded \\(\\d+\\.\\d\\d sec, 11 lines\\)$")
            .arg(QRegularExpression::escape(path)));
    QCOMPARE(messages.texts().filter(loaded).size(), 1);
    // The core object's program state is the loader's to reset (it arms the reset itself).
    QCOMPARE(m_core->resets, 0);
    // Loaded at once on the caller, a new name resets it; the same name again keeps it.
    RecordingJob other;
    other.loadFileNow(path);
    QVERIFY(other.jReady() && other.parseComplete());
    QCOMPARE(m_core->resets, 1);
    other.loadFileNow(path);
    QCOMPARE(m_core->resets, 1);
    QCoreApplication::processEvents();
    QCOMPARE(ended, 1);
}

void TstZelJob::largeFileIsParsedToItsEndOnTheJobThread()
{
    const int count = 130000;
    const QString path = writeProgram("large.nc", recordLines(count, 12));
    QVERIFY(QFileInfo(path).size() > 2999999);
    RecordingJob job;
    job.loadFile(path, true);
    QVERIFY(job.thread.isRunning());
    QVERIFY(job.waitForParsed());
    // Nothing is left for the readers to parse.
    QCOMPARE(job.parseProgress.load(), 1.0);
    QCOMPARE(job.jobRecords->size(), count);
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QCOMPARE(number, 0);
    QCOMPARE(rec.srcLine, 0);
    QVERIFY(job.getCmd(&rec, 100000, number));
    QCOMPARE(rec.srcLine, 100000);
    QCOMPARE(rec.end.x, 100000.0);
    QCOMPARE(rec.numNC, 100000);
    QVERIFY(job.getCmd(&rec, count - 1, number));
    QVERIFY(!job.getCmd(&rec, count, number));
    QCOMPARE(job.jCountList(), count);
    QVERIFY(job.jExit());
}

void TstZelJob::readersTakeRecordsAsTheyCome()
{
    const int count = 200000;
    const QString path = writeProgram("grows.nc", recordLines(count));
    RecordingJob job;
    job.loadFile(path, false);
    QTRY_VERIFY_WITH_TIMEOUT(job.parsingOnThread() || job.jReady(), 20000);
    // Records are there before the end of the parse: a reader that takes the mutex between
    // the slices of the parse sees them grow. One the thread has not made yet is not there
    // for the GUI thread's readers: they neither wait for it nor parse it.
    QCmdRec rec;
    int number = -1;
    int seen = 0;
    bool grew = false;
    while (!job.jReady()) {
        job.lockForReading();
        const int made = job.jobRecords->size();
        const bool parsing = job.parsingOnThread();
        const bool got = job.getACmd_NS(&rec, made, number);
        const bool gotFar = job.getCmd_NS(&rec, count - 1, number);
        const int after = job.jobRecords->size();
        job.jobLock.unlock();
        // Once the thread has made the last record (it may hand the lock over before it marks
        // the parse done), the last one is there to read.
        if (parsing) {
            QVERIFY(!got);
            QVERIFY(made == count || !gotFar);
            QCOMPARE(after, made);
        }
        grew = grew || (seen > 0 && made > seen);
        seen = made;
    }
    QVERIFY2(grew, "the records came at the end of the parse only");
    QCOMPARE(job.jobRecords->size(), count);
    QVERIFY(job.parseComplete());
    QVERIFY(job.getCmd(&rec, count - 1, number));
    QCOMPARE(rec.end.x, double(count - 1));
}

void TstZelJob::faultedParseEndsOnce()
{
    // The fault stops the parse at line 3 with the records before it; it is reported once,
    // the load once, and the end of the parse signalled once, whatever reads the job after.
    const QString path = writeProgram("fault.nc", "REC X1\nREC X2\nGOTO 99\nREC X4\n");
    MessageCollector messages;
    RecordingJob job;
    ParseEnds ends(job);
    int &ended = ends.count;
    job.loadFile(path, false);
    QVERIFY(job.waitForParsed());
    QVERIFY(job.parseError() != 0);
    QCOMPARE(job.jobRecords->size(), 2);
    QCmdRec rec;
    // What the core object does after a load: its resets and the start-point search.
    QVERIFY(job.resetFileState(&rec));
    QVERIFY(job.resetFileState2(&rec));
    ZelXPoint start;
    bool firstRapid = false;
    job.fixStartPoint(&start, firstRapid);
    QVERIFY(job.resetFileState(&rec));
    QTRY_COMPARE(ended, 1);
    QCoreApplication::processEvents();
    QCOMPARE(ended, 1);
    QCOMPARE(messages.texts().filter(QStringLiteral("Error in EIA codes")).size(), 1);
    QCOMPARE(messages.texts().filter(QStringLiteral("Program file")).size(), 1);
}

void TstZelJob::resetKeepsAParseNoRunHasRead()
{
    const QString path = writeProgram("reset.nc", recordLines(3000));
    RecordingJob job;
    job.loadFile(path, false);
    QVERIFY(job.waitForParsed());
    QCmdRec rec;
    // The load's own parse is what a restart would make again: it stays.
    QVERIFY(job.resetFileState(&rec));
    QCOMPARE(rec.end.x, 0.0);
    QCOMPARE(job.jobRecords->size(), 3000);
    QVERIFY(job.jReady() && job.parseComplete());
    // Once a run has read it, a reset parses it again, on the job's thread, to its end.
    job.noteRunStarted();
    job.resetFileState(&rec);
    QVERIFY(job.waitForParsed());
    QVERIFY(job.parseComplete());
    QCOMPARE(job.jobRecords->size(), 3000);
    int number = -1;
    QVERIFY(job.getCmd(&rec, 2999, number));
    QCOMPARE(rec.end.x, 2999.0);
    // And once only.
    QVERIFY(job.resetFileState(&rec));
    QVERIFY(job.jReady());
}

void TstZelJob::recordBoundKeepsToAQuarterOfTheMemory()
{
    const qint64 recordBytes = qint64(sizeof(QCmdRec) + 2 * sizeof(QCmdRec *));
    const qint64 GiB = qint64(1) << 30;
    // A computer of 4 GB still holds a job of a million lines.
    QVERIFY(CProgram::recordBoundForMemory(4 * GiB) >= 1000000);
    for (const qint64 memory : {GiB, 4 * GiB, 23 * GiB}) {
        const int bound = CProgram::recordBoundForMemory(memory);
        QVERIFY(qint64(bound) * recordBytes <= memory / 4);
        QVERIFY(qint64(bound + 1) * recordBytes > memory / 4 || bound == CProgram::MaxRecords);
    }
    // Large memories keep the fixed bound.
    QCOMPARE(CProgram::recordBoundForMemory(1024 * GiB), int(CProgram::MaxRecords));
    // Every parser of this computer keeps to both, and a test's bound cannot pass them.
    const qint64 memory = CProgram::physicalMemory();
    QVERIFY(memory > 0);
    RecordingJob job;
    QVERIFY(qint64(job.recordBound()) * recordBytes <= memory / 4);
    QVERIFY(job.recordBound() <= CProgram::MaxRecords);
    job.setParseBounds(CProgram::RunawayLineBase, CProgram::MaxRecords);
    QCOMPARE(job.recordBound(), CProgram::recordBoundForMemory(memory));
}

void TstZelJob::memoryBoundStopsARepeatedEssiBody()
{
    // The fuzz corpus's ESSI body repeated two thousand million times, on a computer of 1 GiB:
    // the parse stops once its records would pass a quarter of it, with the bound's fault.
    // (fuzz/corpus/job/essi-repeat-count.txt, 101 bytes)
    const QByteArray body = "; subroutine 1001 repeated two thousand million times\n"
                            "1001+\n7\n+100+0\n8\n1001-\n1001+2000000000+0+100\n0\n";
    QCOMPARE(body.size(), 101);
    const QString path = writeProgram("repeat.txt", body);
    MessageCollector messages;
    RecordingJob job;
    const int bound = CProgram::recordBoundForMemory(qint64(1) << 30);
    job.setParseBounds(CProgram::RunawayLineBase, bound);
    job.loadFile(path, false);
    QVERIFY(job.waitForParsed(120000));
    QCOMPARE(job.parseError(), int(CProgram::MaxProgramSize));
    QVERIFY(job.jobRecords->size() <= bound + 1);
    QVERIFY(job.jobRecords->size() > bound / 2);
    QCOMPARE(messages.texts().filter(CProgram::resultText(CProgram::MaxProgramSize)).size(), 1);
}

void TstZelJob::lineCountGrowsInBatches()
{
    const QString path = writeProgram("batches.nc", recordLines(25000));
    RecordingJob job;
    job.loadFileNow(path);
    QCOMPARE(m_core->writesOf(6064), (QList<double>{0, 10001, 20002, 25000}));
    QCOMPARE(m_core->writesOf(7369), (QList<double>{0}));
}

void TstZelJob::storedLines()
{
    const QString path =
        writeProgram("lines.nc", ":1000\n   G1   X10  \t Y5   \n\n( comment )\nREC X1\n");
    RecordingJob job;
    job.loadFileNow(path);
    QCOMPARE(job.getLine(0), QStringLiteral("1000"));
    QCOMPARE(job.getLine(1), QStringLiteral("G1 X10 Y5"));
    QCOMPARE(job.getLine(2), QString());
    QCOMPARE(job.getLine(-1), QString());
    QCOMPARE(job.getLine(job.jCountList()), QString());
    QStringList list;
    QVERIFY(job.getList(&list, 3, 10));
    QCOMPARE(list, (QStringList{"( comment )", "REC X1"}));
}

void TstZelJob::refusedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.nc" << qint64(-1) << "Error Load NC: File Isn't Exists:";
    QTest::newRow("dxf") << "part.dxf" << qint64(20) << "Error Load NC: File Isn't Exists:";
    QTest::newRow("over 1 GiB") << "huge.nc" << qint64(1073741825)
                                << "NC-files bigger than 1G are not supported currently.";
}

void TstZelJob::refusedFiles()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    m_core->machine = LaserMachine; // synchronous whatever the size
    const QString path = m_dir->filePath(name);
    if (size >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size)); // sparse
    }
    for (bool secondary : {false, true}) {
        MessageCollector messages;
        RecordingJob job(secondary);
        job.loadFileNow(path);
        QVERIFY(job.isJListEmpty());
        QCOMPARE(job.jobRecords->size(), 0);
        const QStringList texts = messages.texts();
        if (secondary) {
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join('|')));
        } else {
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().startsWith(message), qPrintable(texts.first()));
        }
    }
}

void TstZelJob::recordsByLine()
{
    // Lines 1 and 2 make no record.
    QStringList lines = {"REC X0", "(a)", "#1=1", "REC X3", "REC X4", "REC X5"};
    RecordingJob job;
    job.loadStringList(lines);
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmdByLine(&rec, 0, 1, number, 1));
    QCOMPARE(rec.srcLine, 3);
    QCOMPARE(number, 1);
    QVERIFY(job.getCmdByLine(&rec, 0, 2, number, -1));
    QCOMPARE(rec.srcLine, 0);
    QVERIFY(job.getCmdByLine(&rec, 0, 5, number, 0));
    QCOMPARE(rec.srcLine, 5);
    // Beyond the last record: the last record.
    QVERIFY(job.getCmdByLine(&rec, 0, 50, number, 1));
    QCOMPARE(rec.srcLine, 5);
    QVERIFY(!job.getCmdByLine(&rec, 0, -1, number, 1));

    job.setCmdByLine(4);
    QCOMPARE(m_core->ncLine, 4);
    QCOMPARE(m_core->ncNumber, 2);
}

void TstZelJob::parseErrorIsKept_data()
{
    QTest::addColumn<bool>("secondary");
    QTest::newRow("main job") << false;
    QTest::newRow("secondary job") << true;
}

void TstZelJob::parseErrorIsKept()
{
    QFETCH(bool, secondary);
    QStringList lines = {"REC X1", "#1=[1+2", "REC X2"};
    MessageCollector messages;
    RecordingJob job(secondary);
    job.loadStringList(lines);
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QVERIFY(!job.getCmd(&rec, 1, number));
    QVERIFY(job.parseError() != 0);
    QVERIFY(!job.parseComplete());
    const QStringList errors = messages.texts().filter(QStringLiteral("Error in EIA codes"));
    QCOMPARE(errors.size(), secondary ? 0 : 1);
    // A new parse of good lines clears the fault.
    QStringList good = {"REC X1"};
    job.loadStringList(good);
    QCOMPARE(job.parseError(), 0);
    QVERIFY(job.getCmd(&rec, 0, number));
}

void TstZelJob::jumpsInLargeJobsFindTheirTarget()
{
    // More than 65,536 lines: the index is built all the same, so the jump is made.
    QStringList lines = {"N1 GOTO 70010", "#100=1"};
    for (int i = 0; i < 70000; ++i)
        lines << QStringLiteral("REC X%1").arg(i);
    lines << "N70010 #101=1"
          << "REC X1"
          << "M30";
    RecordingJob job;
    job.loadStringList(lines);
    QCOMPARE(lineRecordSources(job), QList<int>{lines.size() - 2});
    QVERIFY(job.parseComplete());
    QCOMPARE(job.getFVariable(100), 0.0);
    QCOMPARE(job.getFVariable(101), 1.0);
}

void TstZelJob::missingJumpTargetStopsTheParse()
{
    QStringList lines = {"REC X1", "N10 #100=1", "N20 GOTO 25", "REC X2"};
    RecordingJob job;
    MessageCollector messages;
    job.loadStringList(lines);
    QCmdRec rec;
    int number = -1;
    QVERIFY(!job.getCmd(&rec, 1, number));
    QCOMPARE(job.parseError(), int(CProgram::JumpTargetMissing));
    QCOMPARE(messages.texts().filter(QStringLiteral("Error in EIA codes")).size(), 1);
}

void TstZelJob::secondaryLoadKeepsTheMainParse()
{
    const QString path = writeProgram("part.nc", recordLines(5));
    RecordingJob secondary(true);
    secondary.loadFileNow(path);
    QCOMPARE(secondary.jobRecords->size(), 5);
    QCOMPARE(m_core->resets, 0);
}

// Records copied out of a job keep their snapshots once the job and its parser are gone, also
// after the records went through another job's list; a new parse frees the snapshots of the
// last one that nobody holds any more.
void TstZelJob::copiedOutRecordsOutliveTheJob()
{
    m_core->variables[5241] = 100.0; // G55 X
    const int live = KSnapshot::liveCount();
    QCmdRec first, second;
    {
        QStringList lines = {"G54 G1 X1 F100", "G55 G1 X2"};
        ZelJob job(nullptr, true);
        job.loadStringList(lines);
        const int parsed = KSnapshot::liveCount();
        QVERIFY(parsed > live);
        job.loadStringList(lines);
        QCOMPARE(KSnapshot::liveCount(), parsed);

        ZelJob other(nullptr, true);
        other.changeProgram(job.jobRecords);
        QCmdRec rec;
        int number = -1;
        for (int i = 0; other.getCmd(&rec, i, number); ++i)
            if (rec.code == QCmdRec::CodeLine)
                (rec.srcLine == 0 ? first : second).fillCmd(&rec);
    }
    QVERIFY(first.state.prgState && second.state.prgState);
    QCOMPARE(KSnapshot::liveCount(), live + 2);
    QCOMPARE(first.state.prgState->coordSystem, 1);
    QCOMPARE(second.state.prgState->coordSystem, 2);
    QCOMPARE(second.state.prgState->getCurrentOffset().x, 100.0);
    first.init();
    second.init();
    QCOMPARE(KSnapshot::liveCount(), live);
}

void TstZelJob::resetFileState2ReportsTheRead()
{
    RecordingJob job;
    QCmdRec rec;
    QVERIFY(!job.resetFileState2(&rec));
    QStringList lines = {"REC X7"};
    job.loadStringList(lines);
    QVERIFY(job.resetFileState2(&rec));
    QCOMPARE(rec.end.x, 7.0);
    // A busy lock: nothing is done.
    job.jobLock.lock();
    bool result = true;
    QThread *other = QThread::create([&] { result = job.resetFileState2(&rec); });
    other->start();
    other->wait();
    delete other;
    job.jobLock.unlock();
    QVERIFY(!result);
}

void TstZelJob::programKindDecidedByFirstCodeLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("gcode");
    QStringList comments;
    for (int i = 0; i < 150; ++i)
        comments << QStringLiteral("(comment %1)").arg(i);
    QStringList empties;
    for (int i = 0; i < 10; ++i)
        empties << QString();
    QTest::newRow("comment then rapid") << QStringList{"(x)", "G0X1"} << true;
    QTest::newRow("150 comments then G-code") << (comments + QStringList{"G0X1"}) << true;
    QTest::newRow("150 comments then ESSI") << (comments + QStringList{"+100+200"}) << false;
    QTest::newRow("empty lines") << empties << true;
}

void TstZelJob::programKindDecidedByFirstCodeLine()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, gcode);
    RecordingJob job;
    for (const QString &text : lines)
        job.jobLines.append(text, -1);
    QCOMPARE(job.isGProgram(), gcode);
}

void TstZelJob::loadListMessage()
{
    const QStringList lines = {"REC X1", "REC X2", "M30"};
    NCList list;
    list.load(&lines);
    MessageCollector messages;
    RecordingJob job;
    job.loadList(&list, QStringLiteral("edit"));
    QCOMPARE(messages.texts().filter(QStringLiteral("Program list")),
             (QStringList{"Program list \"edit\" loaded (3 lines)"}));
    QCOMPARE(job.fileSize, qint64(6 + 6 + 3));
    QCOMPARE(job.jobLines.index(2), 2);
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 1, number));
}

void TstZelJob::staticBodyStartsAtItsOLine()
{
    // A body file whose O line is not its first line: the call starts at the O line.
    const QString folder = m_dir->filePath(QStringLiteral("lib/subroutines/"));
    QVERIFY(writeTestFile(folder + "O1234", "#101=1\nO1234\n#100=#100+1\nM99\n"));
    RecordingJob job;
    ScopedSubroutineFolder scoped(job, m_dir->path());
    QStringList lines = {"M98 P1234", "REC X1", "M30"};
    job.loadStringList(lines);
    QCOMPARE(lineRecordSources(job), QList<int>{1});
    QCOMPARE(job.parseError(), 0);
    QCOMPARE(job.getFVariable(100), 1.0);
    QCOMPARE(job.getFVariable(101), 0.0);
}

// A synchronous load while the job thread parses a long file: the thread's parse counts its
// extents until the load stops it, and the load's own extents are those of its moves alone.
void TstZelJob::synchronousLoadDuringTheThreadsParse()
{
    QByteArray text = "G90 G1 F1000\n";
    for (int i = 1; i <= 20000; ++i)
        text += "X" + QByteArray::number(100 + i % 50) + " Y" + QByteArray::number(i % 7) + "\n";
    const QString big = writeJobFile(*m_dir, "big.nc", text);
    const QString small =
        writeJobFile(*m_dir, "small.nc", "G90 G1 X5 Y1 F100\nX-2 Y7\nX3 Y4\n");
    ZelJob job(nullptr, false);
    for (int round = 0; round < 8; ++round) {
        job.loadFile(big, false);
        QTRY_VERIFY_WITH_TIMEOUT(job.parseProgress.load() > 0.0, 60000);
        job.loadFileNow(small);
        QCOMPARE(job.jCountList(), 3);
        QVERIFY(job.jReady());
        // The moves' ends: X 5, -2, 3 and Y 1, 7, 4.
        QCOMPARE(job.xMin, -2.0);
        QCOMPARE(job.xMax, 5.0);
        QCOMPARE(job.yMin, 1.0);
        QCOMPARE(job.yMax, 7.0);
    }
}

void TstZelJob::exitWithoutThread()
{
    RecordingJob job;
    QVERIFY(!job.jExit());
}

void TstZelJob::loadAsAPassEndsIsNotReadyWithItsRecords()
{
    // A load asked while the job's thread, having found no request, marks the job ready: the
    // ready of that pass must not stand, or a start right after the open runs the records of
    // the file before.
    const QString first = writeProgram("first.nc", recordLines(3));
    const QString second = writeProgram("second.nc", recordLines(5));
    RecordingJob job;
    job.loadFile(first, false);
    QVERIFY(job.waitForParsed());
    QSemaphore atReady;
    QSemaphore go;
    std::atomic<int> phase{0};
    std::atomic<bool> readyWhenWoken{false};
    {
        // The thread sleeps for the next request: it reads the hook after its wake.
        QMutexLocker wait(&job.waitLock);
        job.setPassHook([&](bool woken) {
            if (!woken && phase == 0) {
                phase = 1;
                atReady.release();
                go.acquire();
            } else if (woken && phase == 1) {
                phase = 2;
                readyWhenWoken = job.jobReady.load();
            }
        });
    }
    // The first file read again; its pass stops just before it marks the job ready.
    job.loadFile(first, false);
    QVERIFY(atReady.tryAcquire(1, 20000));
    std::thread loader([&job, &second] { job.loadFile(second, false); });
    QTRY_VERIFY(job.reloadRequested.load());
    go.release();
    loader.join();
    QTRY_COMPARE(phase.load(), 2);
    // Woken for the second file, the job was not ready with the first one's records.
    QVERIFY(!readyWhenWoken);
    QVERIFY(job.waitForParsed());
    QCOMPARE(job.jobRecords->size(), 5);
    job.jExit();
    job.setPassHook(nullptr);
}

void TstZelJob::synchronousLoadsLeaveTheJobReady()
{
    // A reader that waits for the job (the interpreter before a run) must see the end of a
    // load that ran on the caller's thread, as it sees that of the job thread.
    RecordingJob job;
    QStringList lines = {"REC X1", "REC X2"};
    job.loadStringList(lines);
    QVERIFY(job.jReady());
    QVERIFY(!job.thread.isRunning());

    RecordingJob handed;
    handed.jobReady = false;
    QVector<QCmdRec *> list = {line(1, 0, 0), line(2, 0, 1)};
    handed.changeProgram(&list);
    QVERIFY(handed.jReady());
    QCOMPARE(handed.jobRecords->size(), 2);
    // Handed records are the whole job: it is loaded, and not empty without lines.
    QCOMPARE(handed.loadProgress.load(), 1.0);
    QVERIFY(!handed.isJListEmpty());
    handed.jobLock.lock();
    QVERIFY(handed.isJListEmpty()); // busy
    handed.jobLock.unlock();
    QVector<QCmdRec *> none;
    handed.changeProgram(&none);
    QVERIFY(handed.isJListEmpty());
    qDeleteAll(list);

    RecordingJob listed;
    NCList source;
    const QStringList sourceLines = {"REC X3"};
    source.load(&sourceLines);
    MessageCollector messages;
    listed.loadList(&source, QStringLiteral("listed"));
    QVERIFY(listed.jReady());

    RecordingJob imported;
    imported.jobReady = false;
    QVector<KImport2D *> drawing;
    imported.changeProgram(&drawing);
    QVERIFY(imported.jReady());
    QCOMPARE(imported.loadProgress.load(), 1.0);
}

void TstZelJob::softLimitReportedOnce()
{
    m_core->variables[5431] = 500.0; // upper X limit
    m_core->limits = 1 << 16;
    QVector<QCmdRec *> list = {line(10, 0, 0), line(500.001, 0, 4), line(600, 0, 5)};
    MessageCollector messages;
    RecordingJob job;
    XRect rect;
    QVERIFY(job.getProgramRect(rect, &list));
    QCOMPARE(softLimitMessages(messages),
             (QStringList{"Error: Soft Limit control in line (G1): (5)"}));
    QCOMPARE(rect.max.x, 600.0);
    QCOMPARE(rect.min.x, 10.0);
    qDeleteAll(list);
}

void TstZelJob::softLimitOfParsedMoves_data()
{
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("maxX");
    const QStringList none;
    // The arc from (490, 0) to (490, 40) about (490, 20) turns through X 510 between its ends.
    QTest::newRow("arc bulging past the limit")
        << QStringList{"G90 G17 G0 X490 Y0", "G3 X490 Y40 R20 F100", "G0 X0 Y0"}
        << QStringList{"Error: Soft Limit control in line(G2/G3): (2)"} << 510.0;
    QTest::newRow("arc of I/J bulging past the limit")
        << QStringList{"G90 G17 G0 X490 Y0", "G3 X490 Y40 I0 J20 F100"}
        << QStringList{"Error: Soft Limit control in line(G2/G3): (2)"} << 510.0;
    // A move ending exactly on the limit is inside it.
    QTest::newRow("arc touching the limit")
        << QStringList{"G90 G17 G0 X480 Y0", "G3 X480 Y40 R20 F100"} << none << 500.0;
    QTest::newRow("line ending on the limit")
        << QStringList{"G90 G0 X10 Y0", "G1 X500 F100"} << none << 500.0;
    QTest::newRow("line beyond the limit")
        << QStringList{"G90 G0 X10 Y0", "G1 X500.001 F100", "G1 X600"}
        << QStringList{"Error: Soft Limit control in line (G1): (2)"} << 600.0;
}

void TstZelJob::softLimitOfParsedMoves()
{
    QFETCH(QStringList, program);
    QFETCH(QStringList, expected);
    QFETCH(double, maxX);
    m_core->variables[5431] = 500.0; // upper X limit
    m_core->limits = 1 << 16;
    RecordingJob job;
    job.loadStringList(program);
    QVERIFY(job.parseComplete());
    MessageCollector messages;
    XRect rect;
    QVERIFY(job.getProgramRect(rect, nullptr));
    QCOMPARE(softLimitMessages(messages), expected);
    QVERIFY2(std::fabs(rect.max.x - maxX) < 1e-6, qPrintable(QString::number(rect.max.x)));
}

void TstZelJob::unsetLimitIsNotChecked()
{
    m_core->variables[5431] = 500.0;
    m_core->limits = 0; // no limit set
    QVector<QCmdRec *> list = {line(10, 0, 0), line(900, 0, 1)};
    MessageCollector messages;
    RecordingJob job;
    XRect rect;
    QVERIFY(job.getProgramRect(rect, &list));
    QVERIFY(softLimitMessages(messages).isEmpty());
    qDeleteAll(list);
}

void TstZelJob::firstValueGivesMinimalExtent()
{
    QVector<QCmdRec *> list = {line(10, 20, 0)};
    RecordingJob job;
    XRect rect;
    QVERIFY(job.getProgramRect(rect, &list));
    QCOMPARE(rect.min.y, 20.0);
    QVERIFY(rect.max.y > 20.0 && rect.max.y < 20.00001);
    // No moves: false.
    QVector<QCmdRec *> none = {new QCmdRec(QCmdRec::CodeComment)};
    QVERIFY(!job.getProgramRect(rect, &none));
    qDeleteAll(list);
    qDeleteAll(none);
}

void TstZelJob::machineCoordinateLineFollowsItsEnd()
{
    m_core->variables[5220] = 1;
    m_core->variables[5221] = 100.0; // G54 X offset
    QCmdRec *g53 = line(50, 0, 1);
    g53->state.machineCoords = 1;
    QVector<QCmdRec *> list = {line(10, 0, 0), g53};
    MessageCollector messages;
    RecordingJob job;
    XRect rect;
    QVERIFY(job.getProgramRect(rect, &list));
    QCOMPARE(rect.min.x, 50.0);
    QVERIFY(qAbs(rect.max.x - 110.0) < 1e-5);
    QVERIFY(messages.texts().isEmpty());
    qDeleteAll(list);
}

void TstZelJob::arcFirstDoesNotTakeInTheOrigin()
{
    // A quarter circle about (20, 20) from (30, 20) to (20, 30), counter-clockwise.
    QCmdRec *arc = new QCmdRec(QCmdRec::CodeArc);
    arc->start = ZelXPoint(30, 20, 0);
    arc->end = ZelXPoint(20, 30, 0);
    arc->center = ZelXPoint(20, 20, 0);
    arc->arcDir = 1;
    arc->axisMask = 0x3;
    QVector<QCmdRec *> list = {arc};
    RecordingJob job;
    XRect rect; // zeroed, as the callers pass it
    QVERIFY(job.getProgramRect(rect, &list));
    QCOMPARE(rect.min.x, 20.0);
    QCOMPARE(rect.min.y, 20.0);
    QVERIFY(qAbs(rect.max.x - 30.0) < 1e-5);
    QVERIFY(qAbs(rect.max.y - 30.0) < 1e-5);
    qDeleteAll(list);
}

void TstZelJob::skippedMovesAreLeftOut()
{
    RecordingJob job;
    QCmdRec *off = job.addG10L80(5525, 1);
    QCmdRec *on = job.addG10L80(5525, 0);
    QVector<QCmdRec *> list = {line(10, 0, 0), off, line(300, 0, 2), on, line(20, 0, 4)};
    XRect rect;
    QVERIFY(job.getProgramRect(rect, &list));
    QCOMPARE(rect.max.x, 20.0);
    qDeleteAll(list);
}

void TstZelJob::startPoints()
{
    QStringList lines = {"#1=1", "REC X10 Y5", "REC X20"};
    RecordingJob job;
    job.loadStringList(lines);
    QCmdRec rec;
    ZelXPoint point;
    QVERIFY(job.findStartProgramPoint(&rec, point));
    QCOMPARE(rec.srcLine, 1);
    // Nothing run yet: the resume point is record 0's start.
    int number = -1;
    QVERIFY(job.findCurrentProgramPoint(&rec, &point, number));
    QCOMPARE(number, 0);
}

void TstZelJob::pickedPoint_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("found");
    QTest::newRow("20 away") << 20.0 << true;
    QTest::newRow("20.001 away") << 20.001 << false;
}

void TstZelJob::pickedPoint()
{
    QFETCH(double, y);
    QFETCH(bool, found);
    QStringList lines = {"REC X0 Y100", "REC X100 Y100", "REC X100 Y0"};
    RecordingJob job;
    job.loadStringList(lines);
    QCmdRec rec;
    int number = -1;
    // The second record runs from (0, 100) to (100, 100).
    ZelXPoint point(50, 100 + y, 0);
    QCOMPARE(job.findNewProgramPoint(rec, point, number), found);
    if (found) {
        QCOMPARE(number, 1);
        QCOMPARE(point.x, 50.0);
        QCOMPARE(point.y, 100.0);
    }
}

void TstZelJob::compensatedJobIsReadFromTheKerfOutput()
{
    // Compensation in the last record: the first read parses the whole job, starts the kerf
    // processor and serves its output.
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("RECK X%1").arg(i);
    RecordingJob job;
    job.loadStringList(lines);
    QVERIFY(job.trcActive);
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QVERIFY(job.parseComplete());
    QVERIFY(!job.processedRecords->isEmpty());
    QVERIFY(job.getCmd(&rec, 2999, number));
    QCOMPARE(rec.end.x, 2999.0);
    QCOMPARE(job.processedRecords->size(), 3000);
}

void TstZelJob::faultStopsTheParse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("lineBase"); // in place of RunawayLineBase, 0 for that
    QTest::addColumn<int>("recordLimit"); // in place of MaxRecords, 0 for that
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("records");

    // The body runs its move once per call; the 33rd call, on line 2, finds 32 frames.
    QTest::newRow("ESSI body calling itself")
        << QStringList{"2001+", "+100+0", "2001+0+0+100", "2001-", "2001+0+0+100", "0"} << qint64(0)
        << 0 << int(CProgram::RetStackOverflow) << 2 << 32;
    // Bound 100 x 5 + 1000 = 1500 lines: lines 0 to 3, then two lines a pass; the 1501st line
    // is line 1 of pass 749.
    QTest::newRow("ESSI repeat without end")
        << QStringList{"2001+", "+1+0", "2001-", "2001+2000000000+0+100", "0"} << qint64(1000) << 0
        << int(CProgram::ParseRunaway) << 1 << 748;
    // Bound 100 x 1 + 1000 lines.
    QTest::newRow("G-code loop without records")
        << QStringList{"N1 GOTO 1"} << qint64(1000) << 0 << int(CProgram::ParseRunaway) << 0 << 0;
    // Bound 100 x 2 + 1000 = 1200 lines, every other one a move; the 1201st is line 0. G91
    // makes its G-code record once, the first time.
    QTest::newRow("G-code loop making records")
        << QStringList{"N1 G91 G1 X1 F100", "GOTO 1"} << qint64(1000) << 0
        << int(CProgram::ParseRunaway) << 0 << 601;
    // The G91 record and 100 moves pass the limit of 100; the line after them stops.
    QTest::newRow("records past the program size")
        << QStringList{"N1 G91 G1 X1 F100", "GOTO 1"} << qint64(0) << 100
        << int(CProgram::MaxProgramSize) << 1 << 101;
    QTest::newRow("G10 P beyond 16 bits")
        << QStringList{"G1 X1 F100", "G10 L80 P70936 Q3", "G1 X2"} << qint64(0) << 0
        << int(CProgram::ValueOutOfRange) << 1 << 1;
    QTest::newRow("M number beyond an int code")
        << QStringList{"G1 X1 F100", "M2147483647", "G1 X2"} << qint64(0) << 0
        << int(CProgram::ValueOutOfRange) << 1 << 1;
}

void TstZelJob::faultStopsTheParse()
{
    QFETCH(QStringList, lines);
    QFETCH(qint64, lineBase);
    QFETCH(int, recordLimit);
    QFETCH(int, fault);
    QFETCH(int, line);
    QFETCH(int, records);

    const QString path =
        writeProgram(QStringLiteral("bounds.nc"), lines.join(QLatin1Char('\n')).toLatin1());
    MessageCollector messages;
    ZelJob job(nullptr, false);
    job.setParseBounds(lineBase > 0 ? lineBase : CProgram::RunawayLineBase,
                       recordLimit > 0 ? recordLimit : CProgram::MaxRecords);
    job.loadFileNow(path);
    readToTheEnd(job);

    QCOMPARE(job.parseError(), fault);
    // A job with a fault is never complete: it does not start.
    QVERIFY(!job.parseComplete());
    QCOMPARE(job.jobRecords->size(), records);
    const QString text =
        QStringLiteral("(1)Error in EIA codes: line(%1)").arg(line) + CProgram::resultText(fault);
    QVERIFY2(messages.texts().contains(text), qPrintable(messages.texts().join(QLatin1Char('|'))));
    // Nothing more is parsed: the records the reader finds are those there were.
    QCmdRec rec;
    int number = 0;
    QVERIFY(!job.getCmd(&rec, records, number));
    QCOMPARE(job.jobRecords->size(), records);
}

void TstZelJob::rotaryMoveWithinTheRecordBound_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("recordLimit"); // in place of MaxRecords, 0 for that
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("pieces"); // the pieces named by the refusal, empty: none

    // A is rotary, in degrees, set-up 0: one piece per 45 degrees begun. The line before the
    // rotary move makes one record.
    // 4430 / 45 = 98.4: 99 pieces, 100 records with the line before: at the bound.
    QTest::newRow("at the bound") << QStringList{"G1 X1 F100", "G1 A4430", "G1 X2"} << 100
                                  << 101 << QString();
    // 4480 / 45 = 99.6: 100 pieces, one past the bound.
    QTest::newRow("one past the bound") << QStringList{"G1 X1 F100", "G1 A4480", "G1 X2"} << 100
                                        << 1 << QStringLiteral("100");
    // 10^9 / 45 = 22222222.2: 22222223 pieces, past the 20000000 records of a job; made one
    // by one they would take some 4 GB.
    QTest::newRow("a billion degrees")
        << QStringList{"G1 X1 F100", "G1 A1000000000 F1000", "G1 X2"} << 0 << 1
        << QStringLiteral("22222223");
    // 123456789012 / 45 = 2743484200.3: more pieces than an int counts.
    QTest::newRow("more pieces than an int")
        << QStringList{"G1 X1 F100", "G1 A123456789012 F100", "G1 X2"} << 0 << 1
        << QStringLiteral("2743484201");
}

void TstZelJob::rotaryMoveWithinTheRecordBound()
{
    QFETCH(QStringList, lines);
    QFETCH(int, recordLimit);
    QFETCH(int, records);
    QFETCH(QString, pieces);
    m_core->axisTypes[3] = 3;
    m_core->axesConfig = 0;

    const QString path =
        writeProgram(QStringLiteral("rotary.nc"), lines.join(QLatin1Char('\n')).toLatin1());
    MessageCollector messages;
    ZelJob job(nullptr, false);
    job.setParseBounds(CProgram::RunawayLineBase,
                       recordLimit > 0 ? recordLimit : CProgram::MaxRecords);
    job.loadFileNow(path);
    readToTheEnd(job);

    QCOMPARE(job.jobRecords->size(), records);
    const QString texts = messages.texts().join(QLatin1Char('|'));
    if (pieces.isEmpty()) {
        QCOMPARE(job.parseError(), 0);
        QVERIFY(job.parseComplete());
        // Every piece of the turn is there, the last one ending at the programmed A.
        QCOMPARE(job.jobRecords->at(99)->end.a, 4430 * M_PI / 180);
        QVERIFY2(!texts.contains(QLatin1String("Program Aborted")) &&
                     !texts.contains(QLatin1String("Error")),
                 qPrintable(texts));
        return;
    }
    // Refused before any piece was made: the line leaves no record, the parse stops on the
    // parser's fault for a job that is too large, and the operator learns why.
    QCOMPARE(job.parseError(), int(CProgram::MaxProgramSize));
    QVERIFY(!job.parseComplete());
    QCOMPARE(job.jobRecords->last()->end.x, 1.0);
    const QString why = QStringLiteral("Line 2: the rotary move would be cut into %1 pieces, "
                                       "more than a job holds (%2 records). Program Aborted")
                            .arg(pieces)
                            .arg(recordLimit > 0
                                     ? std::min(recordLimit, CProgram::defaultRecordBound())
                                     : CProgram::defaultRecordBound());
    QVERIFY2(messages.texts().contains(why), qPrintable(texts));
    QVERIFY2(messages.texts().contains(QStringLiteral("(1)Error in EIA codes: line(1)") +
                                       CProgram::resultText(CProgram::MaxProgramSize)),
             qPrintable(texts));
}

void TstZelJob::guiReaderReturnsFromAnEndlessLoop_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no records") << QStringList{"N1 GOTO 1"};
    // Records keep coming, but the kerf pass needs the whole program before it serves any.
    // The lines have the N numbers 1, 2 and 3: the loop runs over lines 1 and 2.
    QTest::newRow("records for the kerf pass") << QStringList{"RECK X1", "RECK X2", "GOTO 2"};
}

void TstZelJob::guiReaderReturnsFromAnEndlessLoop()
{
    // With the bounds of a real parse, the loop runs for millions of lines: a reader on the GUI
    // thread gives up long before, without a record, and the parse goes on at the next read.
    QFETCH(QStringList, lines);
    RecordingJob job;
    job.loadStringList(lines);
    QCmdRec rec;
    int number = 0;
    QVERIFY(!job.getCmd(&rec, 0, number));
    QCOMPARE(number, -1);
    number = 0;
    QVERIFY(!job.getCmdByLine(&rec, 0, 0, number, 1));
    QCOMPARE(number, -1);
    QCOMPARE(job.parseError(), 0);
    QVERIFY(job.parseProgress < 1.0);
}

ZEL_TEST(TstZelJob)
#include "tst_zeljob.moc"
