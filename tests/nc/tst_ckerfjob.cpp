#include "jobrig.h"
#include "kerfrig.h"

#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The moves the job serves, read as the interpreter reads them.
QStringList jobMoves(ZelJob &job)
{
    QStringList out;
    QCmdRec rec;
    int number = -1;
    for (int i = 0; job.getCmd(&rec, i, number); ++i)
        if (rec.code == QCmdRec::CodeRapid || rec.code == QCmdRec::CodeLine ||
            rec.code == QCmdRec::CodeArc)
            out << KerfRun::describe(rec);
    return out;
}

QString jobLineText(double x1, double y1, double x2, double y2)
{
    return QStringLiteral("90 ") + KerfRun::point(ZelXPoint(x1, y1, 0)) + QLatin1Char('>') +
           KerfRun::point(ZelXPoint(x2, y2, 0));
}

} // namespace

// Parsed programs with G41 through the job: the job runs its processor and serves the
// compensated records, and starts it again for a changed program.
class TstCKerfJob : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env.start();
        m_env.core->currentToolRadius = 1;
    }
    void cleanup() { m_env.stop(); }

    void parsedProgramIsCompensated_data();
    void parsedProgramIsCompensated();
    void changedProgramIsCompensatedFromTheStart();
    void departureAfterAParsedG40();

private:
    JobTestScope<JobCore> m_env;
};

void TstCKerfJob::parsedProgramIsCompensated_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QStringList>("expected");
    const QString rapid = QStringLiteral("89 0,0,0>5,0,0");
    // Two inside corners: x = 14 and y = 1 cross at (14, 1), x = 14 and y = 9 at (14, 9).
    QTest::newRow("algorithm 0") << 0
                                 << QStringList{rapid, jobLineText(5, 0, 5, 1),
                                                jobLineText(5, 1, 14, 1), jobLineText(14, 1, 14, 9),
                                                jobLineText(14, 9, 5, 10)};
    QTest::newRow("algorithm 1") << 1
                                 << QStringList{rapid, jobLineText(5, 0, 14, 1),
                                                jobLineText(14, 1, 14, 9),
                                                jobLineText(14, 9, 5, 10)};
}

void TstCKerfJob::parsedProgramIsCompensated()
{
    QFETCH(int, algorithm);
    QFETCH(QStringList, expected);
    m_env.core->trcAlgorithmValue = algorithm;
    QStringList lines = {"G90 G0 X5 Y0", "G41", "G1 X15 Y0 F100", "Y10", "X5"};
    RecordingJob job;
    job.loadStringList(lines);
    QCOMPARE(jobMoves(job), expected);
}

void TstCKerfJob::changedProgramIsCompensatedFromTheStart()
{
    RecordingJob job;
    QStringList first = {"G90 G0 X0 Y0", "G41", "G1 X10 Y0 F100", "Y10"};
    job.loadStringList(first);
    QCOMPARE(jobMoves(job), (QStringList{QStringLiteral("89 0,0,0>0,0,0"), jobLineText(0, 0, 9, 1),
                                         jobLineText(9, 1, 10, 10)}));
    // Up, then left: x = -1 and y = 9 cross at (-1, 9).
    QStringList second = {"G90 G0 X0 Y0", "G41", "G1 X0 Y10 F100", "X-10"};
    job.loadStringList(second);
    QCOMPARE(jobMoves(job), (QStringList{QStringLiteral("89 0,0,0>0,0,0"), jobLineText(0, 0, -1, 9),
                                         jobLineText(-1, 9, -10, 10)}));
}

void TstCKerfJob::departureAfterAParsedG40()
{
    // The parser's G40 is a modal G-code record. The line before it ends shifted to the tool
    // side, the M code sits there, and the departure line goes back to the programmed end.
    m_env.core->trcAlgorithmValue = 0;
    QStringList lines = {"G90 G0 X5 Y0", "G41", "G1 X15 Y0 F100", "M5", "G40", "G0 X20 Y20"};
    RecordingJob job;
    job.loadStringList(lines);
    QCOMPARE(jobMoves(job), (QStringList{QStringLiteral("89 0,0,0>5,0,0"), jobLineText(5, 0, 5, 1),
                                         jobLineText(5, 1, 15, 1), jobLineText(15, 1, 15, 0),
                                         QStringLiteral("89 15,0,0>20,20,0")}));
    QCmdRec rec;
    int number = -1;
    QStringList tech;
    for (int i = 0; job.getCmd(&rec, i, number); ++i)
        if (rec.code == QCmdRec::CodeTechnology || rec.code == QCmdRec::CodeGCode)
            tech << KerfRun::describe(rec);
    QVERIFY2(tech.contains(QStringLiteral("200 t2005 @15,1,0")), qPrintable(tech.join(" | ")));
    QVERIFY2(tech.contains(QStringLiteral("201 t40 @15,0,0")), qPrintable(tech.join(" | ")));
}

ZEL_TEST(TstCKerfJob)
#include "tst_ckerfjob.moc"
