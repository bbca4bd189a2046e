#include "jobrig.h"

#include <core/kcmdstate.h>
#include <nc/kimport2d.h>
#include <support/coremetatypes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace
{

// The job core with the NC pointer of the last run, its stop point and modal settings that
// an ESSI job must not take over.
class PathCore : public JobCore
{
public:
    int currentNCRecord() const override { return currentRecord; }
    int currentNCLine() const override { return currentLine; }
    ZelXPoint programStop() const override { return stop; }
    void fillGstate(KCmdState *state) override
    {
        if (compensationOn)
            state->radiusComp = 1;
    }

    int currentRecord = -1;
    int currentLine = -1;
    ZelXPoint stop;
    bool compensationOn = false;
};

struct Expected {
    int code;
    double techCode;
    ZelXPoint start;
    ZelXPoint end;
};

bool samePoint(const ZelXPoint &a, const ZelXPoint &b)
{
    for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis)
        if (std::fabs(a.get(axis) - b.get(axis)) > 1e-9)
            return false;
    return true;
}

QString describe(const ZelXPoint &p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.x).arg(p.y).arg(p.z);
}

// Every record the job serves, read one by one.
QList<QCmdRec> allRecords(ZelJob &job)
{
    QList<QCmdRec> out;
    QCmdRec rec;
    int number = -1;
    for (int i = 0; job.getCmd(&rec, i, number); ++i)
        out << rec;
    return out;
}

QList<int> sourceLines(const QList<QCmdRec> &records)
{
    QList<int> out;
    for (const QCmdRec &r : records)
        out << r.srcLine;
    return out;
}

// `count` comment lines of 1000 bytes each.
QByteArray commentLines(int count)
{
    const QByteArray comment = "(" + QByteArray(997, 'c') + ")\n";
    QByteArray out;
    out.reserve(count * comment.size());
    for (int i = 0; i < count; ++i)
        out += comment;
    return out;
}

// Lines "G1 X<i>" for i = first .. last.
QStringList moveLines(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("G1 X%1").arg(i);
    return out;
}

} // namespace

// The job's paths beside plain G-code reading: ESSI jobs, the tangential-knife pass, the start
// and resume points and the restart of the parse.
class TstZelJobPaths : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env.start(); }
    void cleanup() { m_env.stop(); }

    void essiContour();
    void essiFullCircle_data();
    void essiFullCircle();
    void essiIgnoresTheModalSettings();
    void essiJobReadAgainAfterReset();
    void essiSubroutine_data();
    void essiSubroutine();

    void knifeOutputIsServed();
    void knifeLineLimit_data();
    void knifeLineLimit();
    void largeFileDropsTheKnifeSetting_data();
    void largeFileDropsTheKnifeSetting();
    void knifePassOnTheJobThread();

    void startProgramPoint_data();
    void startProgramPoint();
    void fixStartPoint_data();
    void fixStartPoint();
    void fixedPoint_data();
    void fixedPoint();

    void resumeInsideMacro_data();
    void resumeInsideMacro();
    void resumeInsideSubroutine_data();
    void resumeInsideSubroutine();
    void resumeFallsBackToTheLine();
    void resumePointInRadians();

    void resetFileStateRestartsTheParse();
    void resetFileStateRestartsTheProcessors_data();
    void resetFileStateRestartsTheProcessors();
    void handedRecordsReplaceTheLines_data();
    void handedRecordsReplaceTheLines();

private:
    QString writeProgram(const QString &name, const QByteArray &bytes)
    {
        return writeJobFile(*m_dir, name, bytes);
    }
    void compareRecords(const QList<QCmdRec> &records, const QList<Expected> &expected)
    {
        QCOMPARE(records.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QCmdRec &r = records.at(i);
            const Expected &e = expected.at(i);
            QVERIFY2(r.code == e.code,
                     qPrintable(QStringLiteral("record %1 code %2").arg(i).arg(r.code)));
            if (e.code == QCmdRec::CodeTechnology)
                QCOMPARE(r.techCode, e.techCode);
            QVERIFY2(
                samePoint(r.start, e.start),
                qPrintable(QStringLiteral("record %1 start %2").arg(i).arg(describe(r.start))));
            QVERIFY2(samePoint(r.end, e.end),
                     qPrintable(QStringLiteral("record %1 end %2").arg(i).arg(describe(r.end))));
        }
    }

    JobTestScope<PathCore> m_env;
    QScopedPointer<QTemporaryDir> &m_dir = m_env.dir;
    QScopedPointer<PathCore> &m_core = m_env.core;
};

void TstZelJobPaths::essiContour()
{
    // Tool on, 100 mm in X, a counter-clockwise half circle of radius 50 up to 100 mm in Y,
    // tool off, a rapid back to the start, end of program: numbers in tenths of a millimetre.
    QStringList lines = {"7", "+1000+0", "+0+1000+0+500+", "8", "-1000-1000", "0"};
    RecordingJob job;
    job.loadStringList(lines);
    QVERIFY(!job.isGProgram());
    const QList<QCmdRec> records = allRecords(job);
    const ZelXPoint origin(0, 0, 0);
    const ZelXPoint right(100, 0, 0);
    const ZelXPoint top(100, 100, 0);
    compareRecords(records, {{QCmdRec::CodeTechnology, 7, origin, origin},
                             {QCmdRec::CodeLine, 0, origin, right},
                             {QCmdRec::CodeArc, 0, right, top},
                             {QCmdRec::CodeTechnology, 8, top, top},
                             {QCmdRec::CodeRapid, 0, top, origin},
                             {QCmdRec::CodeTechnology, 2030, origin, origin}});
    QCOMPARE(sourceLines(records), (QList<int>{0, 1, 2, 3, 4, 5}));
    QVERIFY(job.parseComplete());
    // The arc: centre 50 mm above its start, counter-clockwise, no full circle.
    QVERIFY(samePoint(records.at(2).center, ZelXPoint(100, 50, 0)));
    QCOMPARE(records.at(2).arcDir, 1);
    QCOMPARE(records.at(2).techValue, 1.0);
    // The straight move with the tool on marks X only; the rapid marks both axes.
    QCOMPARE(int(records.at(1).axisMask), 1);
    QCOMPARE(int(records.at(4).axisMask), 3);
    for (const QCmdRec &r : records) {
        QCOMPARE(int(r.state.absolute), 0);
        QCOMPARE(int(r.state.incremental), 1);
    }
    // Record numbers are list indexes.
    QCOMPARE(records.at(4).numNC, 4);
}

void TstZelJobPaths::essiFullCircle_data()
{
    QTest::addColumn<QString>("circle");
    QTest::addColumn<int>("direction");
    QTest::newRow("counter-clockwise") << "+0+0+1000+0+" << 1;
    QTest::newRow("clockwise") << "+0+0+1000+0-" << -1;
}

void TstZelJobPaths::essiFullCircle()
{
    QFETCH(QString, circle);
    QFETCH(int, direction);
    // A full circle about a centre 100 mm to the right of the start; then, tool off, a rapid of
    // 10 mm in X that must start where the circle closed.
    QStringList lines = {"7", circle, "8", "+100+0"};
    RecordingJob job;
    job.loadStringList(lines);
    const QList<QCmdRec> records = allRecords(job);
    const ZelXPoint origin(0, 0, 0);
    const ZelXPoint opposite(200, 0, 0);
    compareRecords(records, {{QCmdRec::CodeTechnology, 7, origin, origin},
                             {QCmdRec::CodeArc, 0, origin, opposite},
                             {QCmdRec::CodeArc, 0, opposite, origin},
                             {QCmdRec::CodeTechnology, 8, origin, origin},
                             {QCmdRec::CodeRapid, 0, origin, ZelXPoint(10, 0, 0)}});
    for (int i : {1, 2}) {
        QVERIFY(samePoint(records.at(i).center, ZelXPoint(100, 0, 0)));
        QCOMPARE(records.at(i).arcDir, direction);
        QCOMPARE(records.at(i).srcLine, 1);
        QCOMPARE(records.at(i).numNC, i);
    }
}

void TstZelJobPaths::essiIgnoresTheModalSettings()
{
    // Settings in inch, absolute distances and compensation on: an ESSI job still reads
    // incremental tenths of a millimetre without compensation.
    m_core->variables[4006] = 20;
    m_core->variables[4003] = 90;
    m_core->compensationOn = true;
    QStringList lines = {"7", "+105-20", "+10.5+0", "8"};
    RecordingJob job;
    job.loadStringList(lines);
    const QList<QCmdRec> records = allRecords(job);
    compareRecords(
        records, {{QCmdRec::CodeTechnology, 7, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0)},
                  {QCmdRec::CodeLine, 0, ZelXPoint(0, 0, 0), ZelXPoint(10.5, -2, 0)},
                  {QCmdRec::CodeLine, 0, ZelXPoint(10.5, -2, 0), ZelXPoint(11.55, -2, 0)},
                  {QCmdRec::CodeTechnology, 8, ZelXPoint(11.55, -2, 0), ZelXPoint(11.55, -2, 0)}});
    for (const QCmdRec &r : records) {
        QCOMPARE(int(r.state.absolute), 0);
        QCOMPARE(int(r.state.incremental), 1);
        QCOMPARE(int(r.state.radiusComp), 0);
    }
    // Without compensation there is no kerf pass.
    QVERIFY(!job.trcActive);
    QVERIFY(job.processedRecords->isEmpty());
}

void TstZelJobPaths::essiJobReadAgainAfterReset()
{
    // A reset after a run parses the job again: the ESSI job is read again, on the job's
    // thread, and gives the same records.
    QStringList lines = {"7", "+1000+0", "8"};
    RecordingJob job;
    job.loadStringList(lines);
    QCOMPARE(job.jobRecords->size(), 3);
    QCmdRec rec;
    // A reset before any run keeps the records.
    QVERIFY(job.resetFileState(&rec));
    QCOMPARE(rec.techCode, 7.0);
    job.noteRunStarted();
    job.resetFileState(&rec);
    QVERIFY(job.waitForParsed());
    QCOMPARE(job.jobRecords->size(), 3);
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QCOMPARE(rec.code, int(QCmdRec::CodeTechnology));
    QCOMPARE(rec.techCode, 7.0);
    QVERIFY(job.getCmd(&rec, 1, number));
    QVERIFY(samePoint(rec.end, ZelXPoint(100, 0, 0)));
    QCOMPARE(int(rec.state.incremental), 1);
    QVERIFY(!job.getCmd(&rec, 3, number));
}

void TstZelJobPaths::essiSubroutine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("sources");
    // Body 1001: 10 mm in X. Run twice, turned by 90 degrees and scaled by one half: two moves
    // of 5 mm in Y.
    QTest::newRow("defined before the call")
        << QStringList{"1001+", "+100+0", "1001-", "7", "1001+2+900+50", "8", "0"}
        << QList<int>{3, 1, 1, 5, 6};
    QTest::newRow("defined after the call")
        << QStringList{"7", "1001+2+900+50", "8", "0", "1001+", "+100+0", "1001-"}
        << QList<int>{0, 5, 5, 2, 3};
}

void TstZelJobPaths::essiSubroutine()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, sources);
    MessageCollector messages;
    RecordingJob job;
    job.loadStringList(lines);
    const QList<QCmdRec> records = allRecords(job);
    QCOMPARE(sourceLines(records), sources);
    const ZelXPoint origin(0, 0, 0);
    const ZelXPoint half(0, 5, 0);
    const ZelXPoint full(0, 10, 0);
    compareRecords(records, {{QCmdRec::CodeTechnology, 7, origin, origin},
                             {QCmdRec::CodeLine, 0, origin, half},
                             {QCmdRec::CodeLine, 0, half, full},
                             {QCmdRec::CodeTechnology, 8, full, full},
                             {QCmdRec::CodeTechnology, 2030, full, full}});
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('|')));
}

void TstZelJobPaths::knifeOutputIsServed()
{
    m_core->knifeSupport = true;
    // The knife is switched on by the program; only the first block is parsed by the load.
    QStringList lines = QStringList{"G10 L80 P7005 Q1"} + moveLines(1, 3000);
    RecordingJob job;
    job.loadStringList(lines);
    QVERIFY(job.jobRecords->last()->state.knifeMode);
    QVERIFY(job.parseProgress < 1.0);
    // The pass started on the first block.
    QVERIFY(!job.processedRecords->isEmpty());
    QCOMPARE(job.processedRecords->size(), job.jobRecords->size());
    // A synchronous load never marks the pass as running on the job thread.
    QVERIFY(!job.knifePass);

    // The first read parses the whole job and completes the pass.
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QVERIFY(job.parseComplete());
    QCOMPARE(job.processedRecords->size(), job.jobRecords->size());
    const int last = job.jobRecords->size() - 1;
    QVERIFY(job.getCmd(&rec, last, number));
    QCOMPARE(rec.end.x, 3000.0);
    QVERIFY(!job.getCmd(&rec, last + 1, number));

    // Readers serve the knife output; the processors' own reader serves the parsed records.
    job.processedRecords->at(5)->end.x = -7.0;
    QVERIFY(job.getCmd(&rec, 5, number));
    QCOMPARE(rec.end.x, -7.0);
    QCOMPARE(number, 5);
    QVERIFY(job.getACmd(&rec, 5, number));
    QCOMPARE(rec.end.x, job.jobRecords->at(5)->end.x);
    QVERIFY(rec.end.x != -7.0);
}

void TstZelJobPaths::knifeLineLimit_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("knife");
    QTest::newRow("500,000 lines") << 500000 << true;
    QTest::newRow("500,001 lines") << 500001 << false;
}

void TstZelJobPaths::knifeLineLimit()
{
    QFETCH(int, lineCount);
    QFETCH(bool, knife);
    m_core->knifeSupport = true;
    // Knife on, a move in the first block, empty lines and a move on the last line.
    QStringList lines = {"G10 L80 P7005 Q1", "G1 X1"};
    while (lines.size() < lineCount - 1)
        lines << QString();
    lines << "G1 X2";
    QCOMPARE(lines.size(), lineCount);
    RecordingJob job;
    job.loadStringList(lines);
    const int firstBlock = job.jobRecords->size();
    QCOMPARE(firstBlock, 2);
    QCOMPARE(job.processedRecords->isEmpty(), !knife);

    // Every record is served: from the knife output, or from the parsed records.
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 1, number));
    QCOMPARE(rec.end.x, 1.0);
    QCOMPARE(job.parseComplete(), knife);
    QVERIFY(job.getCmd(&rec, 2, number));
    QCOMPARE(rec.end.x, 2.0);
    QCOMPARE(number, 2);
    QVERIFY(!job.getCmd(&rec, 3, number));
    QCOMPARE(job.processedRecords->size(), knife ? 3 : 0);
}

void TstZelJobPaths::largeFileDropsTheKnifeSetting_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("knife");
    QTest::newRow("small file") << 12 << true;
    QTest::newRow("2,048,000 bytes") << 2048000 << true;
    QTest::newRow("2,048,001 bytes") << 2048001 << false;
}

void TstZelJobPaths::largeFileDropsTheKnifeSetting()
{
    QFETCH(int, size);
    QFETCH(bool, knife);
    // The knife switched on by the settings, not by the program.
    m_core->knifeForced = true;
    m_core->knifeSupport = true;
    m_core->variables[7005] = 1;
    m_core->machine = 4; // read at once whatever the size
    const QByteArray moves = "G1 X1\nG1 X2\n";
    QByteArray content = moves + commentLines((size - moves.size()) / 1000);
    const int rest = size - content.size();
    if (rest > 0)
        content += "(" + QByteArray(rest - 3, 'c') + ")\n";
    const QString path = writeProgram("knife.nc", content);
    QCOMPARE(QFileInfo(path).size(), qint64(size));
    RecordingJob job;
    job.loadFileNow(path);
    QVERIFY(job.parseComplete());
    QCOMPARE(bool(job.jobRecords->last()->state.knifeMode), knife);
    QCOMPARE(job.processedRecords->isEmpty(), !knife);
    // The knife sets the blade up before the first move: the last move is the last record
    // served either way.
    const int lastRecord = knife ? job.processedRecords->size() - 1 : 1;
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, lastRecord, number));
    QCOMPARE(rec.end.x, 2.0);

    // The restart of the parse (a new job file resets the program state) follows the same
    // rule.
    QVERIFY(job.resetFileState(&rec));
    QVERIFY(job.getCmd(&rec, lastRecord, number));
    QCOMPARE(rec.end.x, 2.0);
    QCOMPARE(bool(job.jobRecords->last()->state.knifeMode), knife);
    QCOMPARE(job.processedRecords->isEmpty(), !knife);
}

void TstZelJobPaths::knifePassOnTheJobThread()
{
    m_core->knifeSupport = true;
    // Over 2,999,999 bytes on a mill: read on the job thread, which runs the knife pass over
    // the whole job before it reports ready.
    const QByteArray content = "G10 L80 P7005 Q1\nG1 X1\n" + commentLines(3100) + "G1 X2\n";
    const QString path = writeProgram("knife.nc", content);
    QVERIFY(QFileInfo(path).size() > 2999999);
    RecordingJob job;
    job.loadFile(path, false);
    QVERIFY(job.thread.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(job.jReady(), 20000);
    QVERIFY(job.knifePass);
    QVERIFY(job.parseComplete());
    {
        QMutexLocker locker(&job.jobLock);
        QCOMPARE(job.processedRecords->size(), job.jobRecords->size());
        QCOMPARE(job.processedRecords->last()->end.x, 2.0);
    }

    // The next large job without the knife: the flag is down again and nothing is processed.
    const QByteArray plain = "G1 X1\n" + commentLines(3100) + "G1 X2\n";
    job.loadFile(writeProgram("plain.nc", plain), false);
    QTRY_VERIFY_WITH_TIMEOUT(job.jReady(), 20000);
    QVERIFY(!job.knifePass);
    QVERIFY(job.processedRecords->isEmpty());
    QVERIFY(job.parseComplete());
    QVERIFY(job.jExit());
}

void TstZelJobPaths::startProgramPoint_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("incremental rapid") << QStringList{"M5", "G91 G0 X10 Y5", "G1 X1"} << true
                                       << int(QCmdRec::CodeRapid) << 110.0 << 205.0;
    QTest::newRow("absolute rapid") << QStringList{"M5", "G90 G0 X10 Y5", "G1 X1"} << true
                                    << int(QCmdRec::CodeRapid) << 10.0 << 5.0;
    QTest::newRow("arc before any rapid") << QStringList{"M5", "G90 G2 X10 Y0 I5 J0", "G0 X0"}
                                          << true << int(QCmdRec::CodeArc) << 0.0 << 0.0;
    QTest::newRow("cut before any rapid") << QStringList{"G90 G1 X10 Y5", "G1 X30 Y40", "G0 X0"}
                                          << true << int(QCmdRec::CodeLine) << 0.0 << 0.0;
    QTest::newRow("no moves") << QStringList{"M5"} << false << 0 << 0.0 << 0.0;
}

void TstZelJobPaths::startProgramPoint()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, found);
    QFETCH(int, code);
    QFETCH(double, x);
    QFETCH(double, y);
    m_core->variables[5221] = 100.0; // G54 X
    m_core->variables[5222] = 200.0; // G54 Y
    RecordingJob job;
    job.loadStringList(lines);
    QCmdRec rec;
    ZelXPoint point(-1, -1, -1);
    QCOMPARE(job.findStartProgramPoint(&rec, point), found);
    if (!found)
        return;
    QCOMPARE(rec.code & 0xfff, code);
    QCOMPARE(point.x, x);
    QCOMPARE(point.y, y);
    QCOMPARE(point.z, 0.0);
}

void TstZelJobPaths::fixStartPoint_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("found");
    QTest::addColumn<ZelXPoint>("point");
    QTest::addColumn<bool>("runsOut");
    const ZelXPoint untouched(-1, -1, -1);
    // The first move decides: an absolute one starts where the machine stands, whatever
    // follows it.
    QTest::newRow("absolute moves, then an incremental line")
        << QStringList{"M5", "G90 G0 X10 Y5", "G1 X20", "G91 G1 X5"} << true << ZelXPoint(1, 2, 3)
        << false;
    QTest::newRow("lines, then an arc")
        << QStringList{"G0 X5 Y5", "G1 X35 Y5 F1500", "G1 X35 Y25", "G3 X25 Y35 I-10 J0",
                       "G1 X5 Y35", "G1 X5 Y5", "M30"}
        << true << ZelXPoint(1, 2, 3) << false;
    QTest::newRow("a rapid, then two full circles")
        << QStringList{"G0 X13 Y20", "G2 X13 Y20 I5 J0", "G2 X13 Y20 I5 J0"} << true
        << ZelXPoint(1, 2, 3) << false;
    QTest::newRow("arc first") << QStringList{"M5", "G90 G2 X10 Y0 I5 J0", "G1 X0"} << false
                               << ZelXPoint(0, 0, 0) << false;
    QTest::newRow("incremental rapid first")
        << QStringList{"G91 G0 X5 Y5", "G90 G0 X1"} << false << ZelXPoint(0, 0, 0) << false;
    QTest::newRow("only absolute moves")
        << QStringList{"G90 G0 X10", "G1 X20"} << true << ZelXPoint(1, 2, 3) << false;
    QTest::newRow("no moves") << QStringList{"M5"} << false << untouched << true;
}

void TstZelJobPaths::fixStartPoint()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, found);
    QFETCH(ZelXPoint, point);
    QFETCH(bool, runsOut);
    m_core->machinePos = ZelXPoint(1, 2, 3);
    RecordingJob job;
    job.loadStringList(lines);
    LogCapture log;
    ZelXPoint result(-1, -1, -1);
    bool wasFound = !found;
    job.fixStartPoint(&result, wasFound);
    QCOMPARE(wasFound, found);
    QVERIFY2(samePoint(result, point), qPrintable(describe(result)));
    QCOMPARE(log.contains(QStringLiteral("Not-Found>>ZelJob::fixStartPoint() n=")), runsOut);
}

void TstZelJobPaths::fixedPoint_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("absolute rapid before the cut")
        << QStringList{"M5", "G90 G0 X10", "G1 X20"} << 0 << false;
    QTest::newRow("incremental rapid") << QStringList{"M5", "G91 G0 X10"} << 0 << true;
    QTest::newRow("cut first") << QStringList{"M5", "G90 G1 X10", "G0 X0"} << 0 << true;
    QTest::newRow("M20") << QStringList{"M20", "G90 G0 X10"} << 0 << true;
    QTest::newRow("M20 behind the start") << QStringList{"M20", "G90 G0 X10"} << 1 << false;
    QTest::newRow("M71") << QStringList{"M71", "G90 G0 X10"} << 0 << true;
    QTest::newRow("M92") << QStringList{"M92", "G90 G0 X10"} << 0 << true;
    QTest::newRow("ESSI tool on") << QStringList{"7"} << 0 << true;
    QTest::newRow("ESSI tool off") << QStringList{"8"} << 0 << false;
    QTest::newRow("no moves") << QStringList{"M5"} << 0 << false;
}

void TstZelJobPaths::fixedPoint()
{
    QFETCH(QStringList, lines);
    QFETCH(int, from);
    QFETCH(bool, fixed);
    RecordingJob job;
    job.loadStringList(lines);
    QCmdRec rec;
    rec.setNumNC(from);
    QCOMPARE(job.isFixedPoint(&rec), fixed);
}

void TstZelJobPaths::resumeInsideMacro_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // Line 1 expands to records 1 to 3; record 4 is line 2.
    const QStringList tool = {"REC X5", "T1", "REC X9"};
    const QStringList mcode = {"REC X5", "M100", "REC X9"};
    QTest::newRow("T macro, last record") << "T" << tool << 3 << 1;
    QTest::newRow("T macro, middle record") << "T" << tool << 2 << 1;
    QTest::newRow("T macro, first record") << "T" << tool << 1 << 1;
    QTest::newRow("M macro, last record") << "M" << mcode << 3 << 1;
    QTest::newRow("after the macro") << "T" << tool << 4 << 4;
    // The expansion is the start of the program.
    QTest::newRow("macro at record 0") << "T" << QStringList{"T1", "REC X9"} << 2 << 0;
}

void TstZelJobPaths::resumeInsideMacro()
{
    QFETCH(QString, word);
    QFETCH(QStringList, lines);
    QFETCH(int, current);
    QFETCH(int, expected);
    m_core->macroLookup = [](char letter, int number) {
        if ((letter == 'T' && number == 1) || (letter == 'M' && number == 100))
            return QStringList{"G1 X1 F100", "G1 Y1", "G1 X0"};
        return QStringList();
    };
    RecordingJob job;
    job.loadStringList(lines);
    const QList<QCmdRec> records = allRecords(job);
    const int macroLine = lines.indexOf(word + QString::number(word == "T" ? 1 : 100));
    QList<int> expectedLines;
    for (int i = 0; i < macroLine; ++i)
        expectedLines << i;
    expectedLines << macroLine << macroLine << macroLine << macroLine + 1;
    QCOMPARE(sourceLines(records), expectedLines);
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(bool(records.at(i).state.inMacro), records.at(i).srcLine == macroLine);

    m_core->currentRecord = current;
    m_core->currentLine = records.at(current).srcLine;
    QCmdRec rec;
    ZelXPoint point;
    int number = -1;
    QVERIFY(job.findCurrentProgramPoint(&rec, &point, number));
    QCOMPARE(rec.numNC, expected);
    QVERIFY(samePoint(rec.start, records.at(expected).start));
    QVERIFY(samePoint(rec.end, records.at(expected).end));
    // The number is that of the record the run resumes from.
    QCOMPARE(number, expected);
}

void TstZelJobPaths::resumeInsideSubroutine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // The body (lines 5 and 6) runs twice: records 1-2 and 3-4 share their source lines.
    const QStringList plain = {"REC X1", "M98 P100", "M98 P100", "M30",
                               "O100",   "REC X5",   "REC Y6",   "M99"};
    const QList<int> plainSources = {0, 5, 6, 5, 6, 3};
    QTest::newRow("first pass, first record") << plain << plainSources << 1 << 1;
    QTest::newRow("first pass, second record") << plain << plainSources << 2 << 2;
    QTest::newRow("second pass, first record") << plain << plainSources << 3 << 3;
    QTest::newRow("second pass, second record") << plain << plainSources << 4 << 4;
    // A tool macro in the body: records 2-4 and 6-8 are its two expansions.
    const QStringList macro = {"REC X1", "M98 P100", "M98 P100", "M30",
                               "O100",   "REC X5",   "T1",       "M99"};
    const QList<int> macroSources = {0, 5, 6, 6, 6, 5, 6, 6, 6, 3};
    QTest::newRow("macro, first pass") << macro << macroSources << 3 << 2;
    QTest::newRow("macro, second pass, middle") << macro << macroSources << 7 << 6;
    QTest::newRow("macro, second pass, last") << macro << macroSources << 8 << 6;
}

void TstZelJobPaths::resumeInsideSubroutine()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, sources);
    QFETCH(int, current);
    QFETCH(int, expected);
    m_core->macroLookup = [](char letter, int number) {
        if (letter == 'T' && number == 1)
            return QStringList{"G1 X1 F100", "G1 Y1", "G1 X0"};
        return QStringList();
    };
    RecordingJob job;
    job.loadStringList(lines);
    const QList<QCmdRec> records = allRecords(job);
    QCOMPARE(job.parseError(), 0);
    QCOMPARE(sourceLines(records), sources);
    QCOMPARE(records.last().techCode, 2030.0);

    m_core->currentRecord = current;
    m_core->currentLine = records.at(current).srcLine;
    QCmdRec rec;
    ZelXPoint point;
    int number = -1;
    QVERIFY(job.findCurrentProgramPoint(&rec, &point, number));
    QCOMPARE(number, expected);
    QCOMPARE(rec.numNC, expected);
    // The passes are told apart by where they start: the second one where the first ended.
    QVERIFY2(samePoint(rec.start, records.at(expected).start), qPrintable(describe(rec.start)));
}

void TstZelJobPaths::resumeFallsBackToTheLine()
{
    QStringList lines = {"REC X0", "REC X1", "REC X2", "REC X3", "REC X4"};
    RecordingJob job;
    LogCapture log;
    QCmdRec rec;
    ZelXPoint point;
    int number = -1;
    // No lines: nothing to resume.
    m_core->currentRecord = 1;
    m_core->currentLine = 3;
    QVERIFY(!job.findCurrentProgramPoint(&rec, &point, number));
    QVERIFY(log.contains(QStringLiteral("Current Point isn't found!!!")));

    // The pointer names a record of another line (the job was changed): the line decides.
    job.loadStringList(lines);
    QVERIFY(job.findCurrentProgramPoint(&rec, &point, number));
    QCOMPARE(number, 3);
    QCOMPARE(rec.end.x, 3.0);
}

void TstZelJobPaths::resumePointInRadians()
{
    m_core->axisTypes[3] = 3; // A is rotary
    m_core->angularUnit = 0;  // degrees
    m_core->stop = ZelXPoint(12, 34, 5);
    m_core->stop.set(3, 90.0);
    QStringList lines = {"REC X1", "REC X2"};
    RecordingJob job;
    job.loadStringList(lines);
    m_core->currentRecord = 1;
    m_core->currentLine = 1;
    QCmdRec rec;
    ZelXPoint point;
    int number = -1;
    QVERIFY(job.findCurrentProgramPoint(&rec, &point, number));
    QCOMPARE(number, 1);
    QCOMPARE(rec.end.x, 2.0);
    QCOMPARE(point.x, 12.0);
    QCOMPARE(point.y, 34.0);
    QCOMPARE(point.z, 5.0);
    QVERIFY(std::fabs(point.get(3) - M_PI / 2) < 1e-12);
}

void TstZelJobPaths::resetFileStateRestartsTheParse()
{
    RecordingJob job;
    QCmdRec rec;
    QVERIFY(!job.resetFileState(&rec));

    const QString path = writeProgram("reset.nc", recordLines(3000));
    job.loadFileNow(path);
    QVERIFY(job.parseComplete());
    QCOMPARE(job.jobRecords->size(), 3000);
    // No run has read the parse: a reset keeps it.
    QVERIFY(job.resetFileState(&rec));
    QCOMPARE(rec.srcLine, 0);
    QCOMPARE(job.jobRecords->size(), 3000);
    // After a run the parse starts again on the job's thread and runs to its end, without
    // gaps or repeats.
    job.noteRunStarted();
    job.resetFileState(&rec);
    QVERIFY(job.waitForParsed());
    QVERIFY(job.parseComplete());
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QCOMPARE(rec.srcLine, 0);
    QCOMPARE(rec.end.x, 0.0);
    QVERIFY(job.getCmd(&rec, 2999, number));
    QCOMPARE(rec.srcLine, 2999);
    QCOMPARE(rec.end.x, 2999.0);
    QCOMPARE(rec.start.x, 2998.0);
    QVERIFY(!job.getCmd(&rec, 3000, number));
    QCOMPARE(job.jobRecords->size(), 3000);
}

void TstZelJobPaths::resetFileStateRestartsTheProcessors_data()
{
    QTest::addColumn<bool>("knife");
    QTest::newRow("kerf") << false;
    QTest::newRow("knife") << true;
}

void TstZelJobPaths::resetFileStateRestartsTheProcessors()
{
    QFETCH(bool, knife);
    m_core->knifeSupport = true;
    const int count = 3000;
    QStringList lines;
    if (knife)
        lines << "G10 L80 P7005 Q1" << moveLines(1, count - 1);
    else
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("RECK X%1").arg(i);
    RecordingJob job;
    job.loadStringList(lines);
    // Part of the processed output is made, and one more block by this read.
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.getCmd(&rec, 0, number));
    QVERIFY(!job.processedRecords->isEmpty());

    // After a run's restart the output starts again from the first record, made on the
    // job's thread.
    job.noteRunStarted();
    job.resetFileState(&rec);
    QVERIFY(job.waitForParsed());
    QVERIFY(job.getCmd(&rec, 0, number));
    QCOMPARE(rec.srcLine, 0);
    QCOMPARE(rec.end.x, 0.0);
    QVERIFY(!job.processedRecords->isEmpty());
    QCOMPARE(job.processedRecords->first()->srcLine, 0);
    for (int i = 1; i < count; ++i) {
        QVERIFY(job.getCmd(&rec, i, number));
        QCOMPARE(rec.srcLine, i);
        QCOMPARE(rec.end.x, double(i));
    }
    QVERIFY(!job.getCmd(&rec, count, number));
    QCOMPARE(job.processedRecords->size(), count);
}

void TstZelJobPaths::handedRecordsReplaceTheLines_data()
{
    QTest::addColumn<bool>("segments");
    QTest::newRow("records") << false;
    QTest::newRow("import segments") << true;
}

void TstZelJobPaths::handedRecordsReplaceTheLines()
{
    QFETCH(bool, segments);
    QStringList lines = {"REC X100", "REC X101", "REC X102"};
    RecordingJob job;
    job.loadStringList(lines);
    // Two lines, to X 10 and back to X 0.
    if (segments) {
        QVector<KImport2D *> imports;
        for (double x : {10.0, 0.0}) {
            KImport2D *segment = new KImport2D;
            segment->action = KImport2D::Line;
            segment->start = X3Point(10.0 - x, 0, 0);
            segment->end = X3Point(x, 0, 0);
            imports << segment;
        }
        job.changeProgram(&imports);
        qDeleteAll(imports);
    } else {
        QVector<QCmdRec *> list;
        for (double x : {10.0, 0.0}) {
            QCmdRec *r = new QCmdRec(QCmdRec::CodeLine);
            r->start = ZelXPoint(10.0 - x, 0, 0);
            r->end = ZelXPoint(x, 0, 0);
            r->state.absolute = 1;
            list << r;
        }
        job.changeProgram(&list);
        qDeleteAll(list);
    }
    QList<double> ends;
    for (const QCmdRec &r : allRecords(job))
        if ((r.code & 0xfff) == QCmdRec::CodeLine)
            ends << r.end.x;
    // The earlier program's lines are not read after the handed records.
    QCOMPARE(ends, (QList<double>{10.0, 0.0}));
    QCOMPARE(job.jCountList(), 0);
    const int count = job.jobRecords->size();

    // Restarts of the parse keep them: there are no lines to parse again.
    QCmdRec rec;
    int number = -1;
    QVERIFY(job.resetFileState(&rec));
    QCOMPARE(job.jobRecords->size(), count);
    QVERIFY(job.resetFileState2(&rec));
    QCOMPARE(job.jobRecords->size(), count);
    job.reParseFile();
    QTRY_VERIFY(job.jReady());
    {
        QMutexLocker locker(&job.jobLock);
        QCOMPARE(job.jobRecords->size(), count);
    }
    QVERIFY(job.getCmd(&rec, count - 1, number));
    QVERIFY(!job.getCmd(&rec, count, number));
    job.jExit();
}

ZEL_TEST(TstZelJobPaths)
#include "tst_zeljobpaths.moc"
