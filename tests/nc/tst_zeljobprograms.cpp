#include "jobrig.h"
#include "programrig.h"
#include "subroutinefolder.h"

#include <core/xrect.h>
#include <support/messagecollector.h>
#include <support/messagequeuescope.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace
{

// The motion records of a record list as "code x,y,z>x,y,z", start and end rounded to 1e-6.
QString motion(const QCmdRec &r)
{
    auto point = [](const ZelXPoint &p) {
        QStringList out;
        for (int k = 0; k < 3; ++k)
            out << QString::number(std::round(p.get(k) * 1e6) / 1e6);
        return out.join(QLatin1Char(','));
    };
    return QString::number(r.code) + QLatin1Char(' ') + point(r.start) + QLatin1Char('>') +
           point(r.end);
}

// The variables a parse assigned, with their values (CProgram::assignments).
using Assignments = QVector<QPair<int, double>>;

bool isMotion(const QCmdRec &r)
{
    return r.code == QCmdRec::CodeRapid || r.code == QCmdRec::CodeLine ||
           r.code == QCmdRec::CodeArc;
}

QStringList jobMotion(ZelJob &job)
{
    QStringList out;
    QCmdRec rec;
    int number = -1;
    for (int i = 0; job.getCmd(&rec, i, number); ++i)
        if (isMotion(rec))
            out << motion(rec);
    return out;
}

QStringList listMotion(const QVector<QCmdRec *> &records)
{
    QStringList out;
    for (const QCmdRec *r : records)
        if (isMotion(*r))
            out << motion(*r);
    return out;
}

} // namespace

// Whole programs of the kind machinists write, through the job and through the line list: the
// program position at the start, faults that must stop the parse, and the messages they give.
class TstZelJobPrograms : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env.start(); }
    void cleanup() { m_env.stop(); }

    void subroutineFileStartingWithG90_data();
    void subroutineFileStartingWithG90();
    void unknownGCodeWithAxisWordsStopsTheJob();
    void unknownGCodeAloneGoesOn();
    void threadParseTextsReachTheQueue();
    void missingSubroutineStopsTheJob_data();
    void missingSubroutineStopsTheJob();
    void colonProgramNumberIsGCode_data();
    void colonProgramNumberIsGCode();
    void essiJobOfRejectedLinesIsNotComplete();
    void missingJumpTargetNamesTheJumpingLine();
    void arcOffItsCircleStopsTheJob();
    void lineOverOneMebibyteStopsTheJob_data();
    void lineOverOneMebibyteStopsTheJob();
    void wordsAndAssignmentsOfALine_data();
    void wordsAndAssignmentsOfALine();

private:
    JobTestScope<JobCore> m_env;
    QScopedPointer<QTemporaryDir> &m_dir = m_env.dir;
    QScopedPointer<JobCore> &m_core = m_env.core;
};

void TstZelJobPrograms::lineOverOneMebibyteStopsTheJob_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("refused");
    // A comment line of that many bytes, "(" and ")" counted.
    QTest::newRow("1 MiB") << (1 << 20) << false;
    QTest::newRow("1 MiB and a byte") << (1 << 20) + 1 << true;
    QTest::newRow("30 MB") << 30000000 << true;
}

// A line over 1 MiB is the job's fault, named by its line number from 1; the lines before it
// stay, none after it is read.
void TstZelJobPrograms::lineOverOneMebibyteStopsTheJob()
{
    QFETCH(int, bytes);
    QFETCH(bool, refused);
    const QByteArray line = "(" + QByteArray(bytes - 2, 'A') + ")";
    const QString path = m_dir->filePath(QStringLiteral("long.nc"));
    QVERIFY(writeTestFile(path, "G90 G1 X10 F100\n" + line + "\nG1 X20\nM30\n"));
    MessageCollector messages;
    RecordingJob job;
    job.loadFileNow(path);
    {
        QMutexLocker locker(&job.jobLock);
        while (job.parseProgress < 1.0)
            job.readFileBlock(job.blockSize);
    }
    const QString tooLong = QStringLiteral("Line 2 is too long.");
    if (refused) {
        QCOMPARE(jobMotion(job), QStringList{"90 0,0,0>10,0,0"});
        QCOMPARE(job.parseError(), int(CProgram::LineTooLong));
        QVERIFY(!job.parseComplete());
        QCOMPARE(messages.texts().filter(tooLong).size(), 1);
    } else {
        QCOMPARE(jobMotion(job), (QStringList{"90 0,0,0>10,0,0", "90 10,0,0>20,0,0"}));
        QCOMPARE(job.parseError(), 0);
        QVERIFY2(!messages.texts().contains(tooLong),
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
}

void TstZelJobPrograms::wordsAndAssignmentsOfALine_data()
{
    QTest::addColumn<bool>("throughJob");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("endX"); // of the line's rapid, empty when it makes none
    QTest::addColumn<Assignments>("assigned");

    const int noValue = CProgram::WordWithoutValue;
    const Assignments none;
    struct Row {
        const char *name;
        const char *line;
        int fault;
        const char *endX;
        Assignments assigned;
    };
    const Row rows[] = {
        // An address whose value a comment, a "#" without a number or another address takes
        // away has none: the line stops, naming it, and X stays where it is.
        {"comment opened after the letter", "G0 X(", noValue, "", none},
        {"bracket of a comment after the letter", "G0 X(1+2)", noValue, "", none},
        {"closed comment after the letter", "G0 X (to zero)", noValue, "", none},
        {"tail after the letter", "G0 X;", noValue, "", none},
        {"number sign without a number", "G0 X#", noValue, "", none},
        {"number sign before a letter", "G0 X# Y1", noValue, "", none},
        {"letter before a letter", "G0 X Y1", noValue, "", none},
        {"lone minus before a letter", "G0 X- Y1", noValue, "", none},
        {"letter at the end of an expression", "#1=2 G0 X", noValue, "", none},
        // A letter the line ends with is the word with the value 0.
        {"letter at the very end", "G0 X1 Y", 0, "1", none},
        {"plain word", "G0 X1", 0, "1", none},
        {"expression in brackets", "G0 X[1+2]", 0, "3", none},
        // The assignment comes last in its line: X reads #1 as it stood before.
        {"variable set and read", "#1=2 G0 X#1", 0, "0", {{1, 2.0}}},
        {"variable read on the next line", "#1=2\nG0 X#1", 0, "2", {{1, 2.0}}},
        {"comment after a word", "G0 X1 (comment)", 0, "1", none},
        {"assignment alone", "#7000=1", 0, "", {{7000, 1.0}}},
        {"assignments, the last value kept",
         "#7000=1\n#7001=5\n#7000=3",
         0,
         "",
         {{7000, 3.0}, {7001, 5.0}}},
    };
    for (const bool job : {true, false}) {
        for (const Row &row : rows) {
            QTest::addRow("%s, %s", job ? "job" : "list", row.name)
                << job << QString::fromLatin1(row.line) << row.fault
                << QString::fromLatin1(row.endX) << row.assigned;
        }
    }
}

// A line after a rapid to X5, through the job (as direct runs and jobs parse) and through the
// line list: the words it gives, the fault that stops it and its text, and the assignments a
// parser that notes them notes.
void TstZelJobPrograms::wordsAndAssignmentsOfALine()
{
    QFETCH(bool, throughJob);
    QFETCH(QString, line);
    QFETCH(int, fault);
    QFETCH(QString, endX);
    QFETCH(Assignments, assigned);
    // Lines of a row are parted by "\n".
    QStringList program =
        QStringList{"G90 G0 X5"} + line.split(QLatin1Char('\n')) + QStringList{"M30"};
    QStringList expected{"89 0,0,0>5,0,0"};
    if (!endX.isEmpty())
        expected << QStringLiteral("89 5,0,0>%1,0,0").arg(endX);
    const QString text = QStringLiteral("Address X has no value");
    MessageCollector messages;
    if (throughJob) {
        RecordingJob job;
        job.keepAssignments = true;
        job.loadStringList(program);
        QCOMPARE(jobMotion(job), expected);
        QCOMPARE(job.parseError(), fault);
        QCOMPARE(job.parseComplete(), fault == 0);
        QCOMPARE(job.parseErrorText(), fault ? text : QString());
        QMutexLocker locker(&job.jobLock);
        QCOMPARE(job.assignments, assigned);
        for (const auto &a : assigned)
            QCOMPARE(job.getFVariable(a.first), a.second);
    } else {
        ProgramRig rig;
        rig.parser.keepAssignments = true;
        QCOMPARE(rig.run(program), fault);
        QCOMPARE(listMotion(rig.records), expected);
        if (fault)
            QCOMPARE(rig.parser.faultText(fault), text);
        QCOMPARE(rig.parser.assignments, assigned);
        // The list's entry point tells the operator, naming the address and the line.
        messages.clear();
        rig.list.load(&program);
        QCOMPARE(rig.parser.parseGList(&rig.list), fault == 0);
    }
    const QString told = QStringLiteral("(1)Error in EIA codes: line(1)") + text;
    // (Every faulty row is one line, the second of the program.)
    QCOMPARE(messages.texts().filter(QStringLiteral("Error in EIA codes")),
             fault ? QStringList{told} : QStringList());
}

void TstZelJobPrograms::subroutineFileStartingWithG90_data()
{
    QTest::addColumn<bool>("throughJob");
    QTest::newRow("job") << true;
    QTest::newRow("line list") << false;
}

void TstZelJobPrograms::subroutineFileStartingWithG90()
{
    // The program's first line takes the machine position; the body's G90 on the first line of
    // its own file must not: the body's rapid starts where the program is, and the incremental
    // move after the call ends at X15, not at the machine's X305.
    QFETCH(bool, throughJob);
    m_core->machinePos = ZelXPoint(300, 200, -50);
    m_core->axesMask = 0x7;
    QVERIFY(writeTestFile(m_dir->filePath("lib/subroutines/O9001"), "G90 G0 Z5\nM99\n"));
    QStringList program = {"G21 G90 G17", "G0 X10 Y10", "M98 P9001", "G91 G1 X5 F100", "M30"};
    const QStringList expected = {"89 300,200,-50>10,10,-50", "89 10,10,-50>10,10,5",
                                  "90 10,10,5>15,10,5"};
    if (throughJob) {
        RecordingJob job;
        ScopedSubroutineFolder scoped(job, m_dir->path());
        job.loadStringList(program);
        QCOMPARE(jobMotion(job), expected);
        QCOMPARE(job.parseError(), 0);
        QVERIFY(job.parseComplete());
    } else {
        ProgramRig rig;
        rig.core.machinePos = m_core->machinePos;
        rig.core.axesMask = 0x7;
        ScopedSubroutineFolder scoped(rig.parser, m_dir->path());
        QCOMPARE(rig.run(program), 0);
        QCOMPARE(listMotion(rig.records), expected);
    }
}

void TstZelJobPrograms::unknownGCodeWithAxisWordsStopsTheJob()
{
    // G52 X100 Y50 is no rapid: no record of the block, the parse stops with its own code, the
    // message names the line and the code, and the job keeps the fault.
    QStringList program = {"G90 G0 X10 Y10", "G52 X100 Y50", "G0 X20", "M30"};
    MessageCollector messages;
    RecordingJob job;
    job.loadStringList(program);
    QCOMPARE(jobMotion(job), QStringList{"89 0,0,0>10,10,0"});
    QCOMPARE(job.parseError(), int(CProgram::UnknownGCode));
    QVERIFY(!job.parseComplete());
    const QStringList texts = messages.texts();
    // The job hands the line on without its blanks.
    QVERIFY2(texts.contains(QStringLiteral("(2)Error in EIA codes: line (1)  Unknown G code G52: "
                                           "G52X100Y50")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(texts.filter(QStringLiteral("(1)Error in EIA codes: line(1)")).size(), 1);
}

void TstZelJobPrograms::unknownGCodeAloneGoesOn()
{
    // A code of another controller's post-processor without axis words moves nothing on its
    // account: the message, and the program goes on.
    QStringList program = {"G90 G1 X10 F100", "G8", "G64.5 P0.01", "G1 X20", "M30"};
    MessageCollector messages;
    RecordingJob job;
    job.loadStringList(program);
    QCOMPARE(jobMotion(job), (QStringList{"90 0,0,0>10,0,0", "90 10,0,0>20,0,0"}));
    QCOMPARE(job.parseError(), 0);
    QVERIFY(job.parseComplete());
    QCOMPARE(messages.texts().filter(QStringLiteral("(2)Error in EIA codes: line (1)  G8")).size(),
             1);
    QCOMPARE(messages.texts().filter(QStringLiteral("(2)Error in EIA codes: line (2)")).size(), 1);
}

void TstZelJobPrograms::threadParseTextsReachTheQueue()
{
    // The texts the parser keeps for later while the job's thread parses are shown once the
    // pass is done: moved into the queue as errors by the GUI thread's event loop.
    QStringList program = {"G90 G1 X10 F100", "G8", "G1 X20", "M30"};
    MessageQueueScope queue;
    RecordingJob job;
    job.loadStringList(program);
    MessageQueueScope::clear();
    job.reParseFile();
    // No events run meanwhile: what the thread raised waits among the delayed texts.
    while (!job.jReady())
        QThread::yieldCurrentThread();
    const QString text = QStringLiteral("(2)Error in EIA codes: line (1)  G8");
    QCOMPARE(MessageQueueScope::delayed(), QStringList{text});
    QVERIFY(MessageQueueScope::queue().isEmpty());
    QTRY_COMPARE(MessageQueueScope::queue().size(), 1);
    const ZelMessage moved = MessageQueueScope::queue().first();
    QCOMPARE(moved.text, text);
    QCOMPARE(moved.level, 1);
    QVERIFY(MessageQueueScope::delayed().isEmpty());
}

void TstZelJobPrograms::missingSubroutineStopsTheJob_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("M98") << "M98 P777";
    QTest::newRow("G65") << "G65 P777 A1";
}

void TstZelJobPrograms::missingSubroutineStopsTheJob()
{
    QFETCH(QString, call);
    QStringList program = {"G90 G1 X10 F100", call, "G1 X20", "M30"};
    MessageCollector messages;
    RecordingJob job;
    job.loadStringList(program);
    QCOMPARE(jobMotion(job), QStringList{"90 0,0,0>10,0,0"});
    QCOMPARE(job.parseError(), int(CProgram::SubroutineMissing));
    QVERIFY(!job.parseComplete());
    QCOMPARE(messages.texts().filter(QStringLiteral("Subroutine (777) wasn't found")).size(), 1);
    QCOMPARE(messages.texts().filter(QStringLiteral("(1)Error in EIA codes: line(1)")).size(), 1);
}

void TstZelJobPrograms::colonProgramNumberIsGCode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("gcode");
    QTest::newRow(":1000 first") << QByteArray(":1000\nG90 G1 X10 F100\nM30\n") << true;
    QTest::newRow(":1000 after a comment")
        << QByteArray("(part 7)\n  :1000  \nG90 G1 X10 F100\nM30\n") << true;
    QTest::newRow("O1000 first") << QByteArray("O1000\nG90 G1 X10 F100\nM30\n") << true;
    // A colon before anything but digits is no program number: the line decides as it reads.
    QTest::newRow(":+100 is ESSI") << QByteArray(":+100\n+100+0\n") << false;
}

void TstZelJobPrograms::colonProgramNumberIsGCode()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, gcode);
    const QString path = writeJobFile(*m_dir, QStringLiteral("prog.nc"), text);
    MessageCollector messages;
    ZelJob job(nullptr, false);
    job.loadFileNow(path);
    QCOMPARE(job.isGProgram(), gcode);
    if (gcode) {
        QCOMPARE(jobMotion(job), QStringList{"90 0,0,0>10,0,0"});
        QCOMPARE(job.parseError(), 0);
        QVERIFY(job.parseComplete());
        QCOMPARE(messages.texts().filter(QStringLiteral("ESSI")).size(), 0);
    }
}

void TstZelJobPrograms::essiJobOfRejectedLinesIsNotComplete()
{
    // Every line rejected: the job is not a program that was read.
    const QString path =
        writeJobFile(*m_dir, QStringLiteral("prog.txt"), "+100+0\nX10 Y10\nG1 X20\n");
    {
        MessageCollector messages;
        ZelJob job(nullptr, false);
        job.loadFileNow(path);
        QVERIFY(!job.isGProgram());
        QCOMPARE(job.parseError(), 0);
        QVERIFY(job.parseComplete());
    }
    QVERIFY(writeTestFile(path, "5.5.5\n1.2.3\nX10 Y10\n"));
    MessageCollector messages;
    ZelJob job(nullptr, false);
    job.loadFileNow(path);
    QVERIFY(!job.isGProgram());
    QCOMPARE(job.parseError(), int(CProgram::NoLineAccepted));
    QVERIFY(!job.parseComplete());
    QCOMPARE(messages.texts().filter(QStringLiteral("ESSI Parser: Unknown line:")).size(), 3);
}

void TstZelJobPrograms::missingJumpTargetNamesTheJumpingLine()
{
    // Five lines; the GOTO on line index 2 looks for N99.
    QStringList program = {"G90 G1 X1 F100", "N10 G1 X2", "GOTO 99", "G1 X3", "M30"};
    MessageCollector messages;
    RecordingJob job;
    job.loadStringList(program);
    QCOMPARE(jobMotion(job).size(), 2);
    QCOMPARE(job.parseError(), int(CProgram::JumpTargetMissing));
    const QStringList errors = messages.texts().filter(QStringLiteral("(1)Error in EIA codes"));
    QCOMPARE(errors, QStringList{QStringLiteral("(1)Error in EIA codes: line(2)") +
                                 CProgram::resultText(CProgram::JumpTargetMissing)});
}

void TstZelJobPrograms::arcOffItsCircleStopsTheJob()
{
    QStringList program = {"G90 G17 G1 X0 Y0 F100", "G2 X10 Y0 I4 J0", "G1 X20", "M30"};
    MessageCollector messages;
    RecordingJob job;
    job.loadStringList(program);
    QCOMPARE(jobMotion(job), QStringList{"90 0,0,0>0,0,0"});
    QCOMPARE(job.parseError(), int(CProgram::ArcNotBuilt));
    QVERIFY(!job.parseComplete());
    QCOMPARE(messages.texts()
                 .filter(QStringLiteral("Error in I/J-based Arc(1): End point not on "
                                        "the circle"))
                 .size(),
             1);
}

ZEL_TEST(TstZelJobPrograms)
#include "tst_zeljobprograms.moc"
