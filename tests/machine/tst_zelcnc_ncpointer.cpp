// The program pointer of the core object: following a run's progress (current line, tool
// number alarm, program feed), the stop point and its angle units, moving the pointer line by
// line, part by part, to a part, to a picked point, to a corner of the job, tying the job to
// the torch position, and the resets of the pointer. The jobs are files of tests/machine/data
// parsed by the real job.
#include <support/corethreads.h>
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedjob.h"
#include "scopedscreens.h"

#include <core/qcmdrec.h>
#include <machine/zelguineighbours.h>
#include <machine/zelreportbase.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <thread>

namespace
{

const int TwoParts = 0;
const int LathePart = 1;
const int RotaryA = 2;
const int Tools = 3;

QString jobFile(int job)
{
    static const char *const names[] = {"two_parts.nc", "lathe_part.nc", "rotary_a.nc", "tools.nc"};
    return QStringLiteral(ZEL_TEST_DATA "/jobs/") + QLatin1String(names[job]);
}

// The core object with the cutting-on codes the test sets (M07), the machine's inch setting,
// and the direct runs and stops recorded.
class PointerCore : public ZelCNC
{
public:
    explicit PointerCore(int type = 2)
    {
        xml_cfg.profile_type = type;
        setNotConfigured(false);
    }
    ~PointerCore() override { stopCoreThreads(*this); }
    QVector<int> cuttingOnMList() const override { return cuttingOn; }
    int inchDisplay() const override { return inch; }
    bool directRun(QStringList *lines) override
    {
        runs << lines->join(QLatin1Char(';'));
        return true;
    }
    void stopProgram(int reason) override { stops << reason; }

    QVector<int> cuttingOn{2007};
    int inch = 0;
    QStringList runs;
    QList<int> stops;
};

// The views and dialogs of a work screen, the calls into the views recorded.
class PointerViews : public QuietViews
{
public:
    void resetRunDisplay() override { calls << QStringLiteral("resetRunDisplay"); }
    void fixFirstRapid() override { calls << QStringLiteral("fixFirstRapid"); }
    void updateCutLineNumber(int numNC, int srcLine) override
    {
        calls << QStringLiteral("cut %1 %2").arg(numNC).arg(srcLine);
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    QStringList calls;
    bool onGuiThread = false;
};

class WorkScreenDialogs : public QuietDialogs
{
public:
    bool hasWorkScreen() const override { return true; }
};

using PointerScreens = ScopedScreens<WorkScreenDialogs, PointerViews>;

// A core object of machine type `type` with the fixture `job` loaded and parsed to its end.
struct PointerRig {
    explicit PointerRig(int job, int type = 2, bool diameter = false) : cnc(type)
    {
        cnc.lathe_x_diameter = diameter;
        main.job.loadFileNow(jobFile(job));
        QMutexLocker lock(&main.job.jobLock);
        while (main.job.parseProgress < 1.0)
            main.job.readFileBlock(main.job.blockSize);
    }
    // A play starts the checker's pass over the job: it ends before the job goes.
    ~PointerRig() { stopCoreThreads(cnc); }
    // The index of the first record of source line `line`, -1 when there is none.
    int recordOf(int line)
    {
        QCmdRec r;
        int n = -1;
        for (int i = 0; main.job.getCmd(&r, i, n); ++i)
            if (r.srcLine == line)
                return n;
        return -1;
    }
    // The index of the last record of source line `line`, -1 when there is none.
    int lastRecordOf(int line)
    {
        QCmdRec r;
        int n = -1;
        int last = -1;
        for (int i = 0; main.job.getCmd(&r, i, n); ++i)
            if (r.srcLine == line)
                last = n;
        return last;
    }
    QCmdRec record(int index)
    {
        QCmdRec r;
        int n = -1;
        main.job.getCmd(&r, index, n);
        return r;
    }
    // The pointer on the first record of `line`, the stop point at its end.
    void pointAt(int line)
    {
        const int index = recordOf(line);
        cnc.setNCLine(line, index, record(index).end);
    }
    PointerScreens screens;
    PointerCore cnc;
    ScopedJob main;
};

// Holds the job's mutex on a thread of its own for its lifetime.
class JobHolder
{
public:
    explicit JobHolder(ZelJob &job)
        : m_thread([this, &job] {
              QMutexLocker lock(&job.jobLock);
              m_held = true;
              while (!m_release)
                  std::this_thread::yield();
          })
    {
        while (!m_held)
            std::this_thread::yield();
    }
    ~JobHolder()
    {
        m_release = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
    std::thread m_thread;
};

// The interval `call` arms `timer` with while another thread holds the job's mutex, -1 when it
// arms nothing. A call that waited for the mutex would hang here.
template <typename Call> int armedWhileHeld(ZelJob &job, QTimer *timer, Call call)
{
    timer->stop();
    JobHolder holder(job);
    call();
    return timer->isActive() ? timer->interval() : -1;
}

} // namespace

class TstZelCNCNcPointer : public QObject
{
    Q_OBJECT

private slots:
    void fakeMove_data();
    void fakeMove();
    void skipPart_data();
    void skipPart();
    void findPart_data();
    void findPart();
    void latheSearchesShowTheDiameter_data();
    void latheSearchesShowTheDiameter();
    void stopPointAngleUnits_data();
    void stopPointAngleUnits();
    void stopPointOfATechnologyRecord_data();
    void stopPointOfATechnologyRecord();
    void stopPointOfAMissingRecord();
    void moveProgramPointsShiftsTheStopPoint();
    void progressWaitsForABusyJob();
    void progressFollowsTheRecord();
    void toolNumberAlarm_data();
    void toolNumberAlarm();
    void cornerTie_data();
    void cornerTie();
    void tieToTorch();
    void refreshStartPointResetsGeneratedJobs_data();
    void refreshStartPointResetsGeneratedJobs();
    void refreshStopPositionWaitsForABusyJob();
    void refreshStopPositionKeepsTheStopPoint();
    void lineUpdateWaitsForTheJob();
    void operatorResets();
    void cutLineReachesTheViewOnTheGuiThread();
};

// Source lines of two_parts.nc (the first line is 0): 2 G0 X10 Y10, 3 M07 (part 1), 4 and 5
// lines, 6 M08, 7 G0 X60 Y10, 8 M07 (part 2), 9 and 10 lines, 11 M08, 12 G0 X0 Y0, 13 M30.
void TstZelCNCNcPointer::fakeMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    QTest::newRow("next line") << 4 << 1 << 5 << 40.0 << 30.0;
    QTest::newRow("ten back") << 12 << -10 << 2 << 10.0 << 10.0;
    QTest::newRow("past the end") << 12 << 5 << -1 << 0.0 << 0.0;
    QTest::newRow("before the start") << 4 << -20 << -1 << 0.0 << 0.0;
}

void TstZelCNCNcPointer::fakeMove()
{
    QFETCH(int, from);
    QFETCH(int, lines);
    QFETCH(int, line);
    QFETCH(double, x);
    QFETCH(double, y);
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(from);
    const double stopX = cnc.getFVariable(5461);

    QSignalSpy newLine(&cnc, &ZelCNC::newNCline);
    cnc.fakeMove(0);
    QCOMPARE(newLine.count(), 0);
    QCOMPARE(cnc.currentNCLine(), from);
    QCOMPARE(cnc.getFVariable(5461), stopX);

    cnc.fakeMove(lines);
    // Record 0 is the fall-back of a line beyond the job.
    const int record = line < 0 ? 0 : rig.recordOf(line);
    if (line < 0)
        line = rig.record(0).srcLine;
    QCOMPARE(cnc.currentRecord(), record);
    QCOMPARE(cnc.currentNCLine(), line);
    QCOMPARE(cnc.getFVariable(6063), double(line));
    QCOMPARE(newLine.count(), 1);
    QCOMPARE(newLine.at(0).at(0).toInt(), line);
    QCOMPARE(cnc.getFVariable(5460), double(record));
    QCOMPARE(cnc.getFVariable(5480), double(line));
    QCOMPARE(cnc.getFVariable(5461), x);
    QCOMPARE(cnc.getFVariable(5462), y);
}

void TstZelCNCNcPointer::skipPart_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("line"); // -1: unchanged
    QTest::addColumn<double>("x");

    QTest::newRow("next from the start") << 2 << 1 << 3 << 10.0;
    QTest::newRow("two on from the start") << 2 << 2 << 8 << 60.0;
    QTest::newRow("next from the first part") << 3 << 1 << 8 << 60.0;
    QTest::newRow("previous from the second part") << 8 << -1 << 3 << 10.0;
    QTest::newRow("previous from within the second part") << 9 << -1 << 8 << 60.0;
    QTest::newRow("previous from the first part") << 3 << -1 << -1 << 0.0;
    QTest::newRow("ten back from the second part") << 8 << -10 << -1 << 0.0;
    QTest::newRow("next meets M30") << 9 << 1 << -1 << 0.0;
}

void TstZelCNCNcPointer::skipPart()
{
    QFETCH(int, from);
    QFETCH(int, parts);
    QFETCH(int, line);
    QFETCH(double, x);
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(from);
    const int record = cnc.currentRecord();
    const double stopX = cnc.getFVariable(5461);
    QSignalSpy newLine(&cnc, &ZelCNC::newNCline);

    cnc.playerSkipPart(parts);
    if (line < 0) {
        QCOMPARE(cnc.currentRecord(), record);
        QCOMPARE(cnc.currentNCLine(), from);
        QCOMPARE(cnc.getFVariable(5461), stopX);
        QCOMPARE(newLine.count(), 0);
        return;
    }
    QCOMPARE(cnc.currentRecord(), rig.recordOf(line));
    QCOMPARE(cnc.currentNCLine(), line);
    QCOMPARE(cnc.getFVariable(6063), double(line));
    QCOMPARE(cnc.getFVariable(5461), x);
    QCOMPARE(cnc.getFVariable(5462), 10.0);
    QCOMPARE(newLine.count(), 1);
}

void TstZelCNCNcPointer::findPart_data()
{
    QTest::addColumn<int>("count"); // 0: playerFindFirstPart
    QTest::addColumn<int>("line");  // -1: record 0
    QTest::addColumn<double>("x");

    QTest::newRow("first part") << 1 << 3 << 10.0;
    QTest::newRow("second part") << 2 << 8 << 60.0;
    QTest::newRow("a third part of two") << 3 << -1 << 0.0;
    QTest::newRow("playerFindFirstPart") << 0 << 3 << 10.0;
}

void TstZelCNCNcPointer::findPart()
{
    QFETCH(int, count);
    QFETCH(int, line);
    QFETCH(double, x);
    // The searches take the record's start; a mill writes it as it is.
    PointerRig rig(TwoParts, 0);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(12);

    if (count == 0)
        cnc.playerFindFirstPart();
    else
        cnc.playerFindPart(count);
    const int record = line < 0 ? 0 : rig.recordOf(line);
    QCOMPARE(cnc.currentRecord(), record);
    QCOMPARE(cnc.currentNCLine(), rig.record(record).srcLine);
    QCOMPARE(cnc.getFVariable(5461), x);
}

// lathe_part.nc: 2 G0 X40 Z2, 3 M07, 4 G1 X40 Z-20, 5 G1 X60 Z-20; the records hold radii.
void TstZelCNCNcPointer::latheSearchesShowTheDiameter_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<double>("x");

    QTest::newRow("part, diameter") << "part" << true << 40.0;
    QTest::newRow("part, radius") << "part" << false << 40.0;
    QTest::newRow("point, diameter") << "point" << true << 40.0;
    QTest::newRow("skip, diameter") << "skip" << true << 40.0;
    QTest::newRow("line, diameter") << "line" << true << 60.0;
}

void TstZelCNCNcPointer::latheSearchesShowTheDiameter()
{
    QFETCH(QString, search);
    QFETCH(bool, diameter);
    QFETCH(double, x);
    PointerRig rig(LathePart, 1, diameter);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(2);
    // In radius programming the same words are radii: X40 is 40 both ways.
    const double radius = diameter ? x / 2 : x;
    QCOMPARE(rig.record(rig.recordOf(4)).start.x, diameter ? 20.0 : 40.0);

    if (search == QLatin1String("part"))
        cnc.playerFindPart(1);
    else if (search == QLatin1String("point"))
        cnc.playerFind2dPoint(radius, 0.0);
    else if (search == QLatin1String("skip"))
        cnc.playerNextPart();
    else
        cnc.fakeMove(3);
    QCOMPARE(cnc.getFVariable(5461), x);
}

// rotary_a.nc: 3 G1 X10 A90 ends at A = pi/2 (the move may be cut into pieces).
void TstZelCNCNcPointer::stopPointAngleUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("axes");
    QTest::addColumn<double>("a");

    QTest::newRow("degrees") << 0 << 0x1ff << 90.0;
    QTest::newRow("gradians") << 2 << 0x1ff << 100.0;
    QTest::newRow("radians") << 1 << 0x1ff << M_PI / 2;
    QTest::newRow("A not configured") << 0 << 0x7 << 0.0;
}

void TstZelCNCNcPointer::stopPointAngleUnits()
{
    QFETCH(int, unit);
    QFETCH(int, axes);
    QFETCH(double, a);
    PointerRig rig(RotaryA, 0);
    PointerCore &cnc = rig.cnc;
    cnc.angularUnit = unit;
    cnc.configuredAxesMask = axes;
    const int last = rig.lastRecordOf(3);
    QVERIFY(last > 0);

    cnc.setProgramStop(rig.record(last).end, float(last));
    QCOMPARE(cnc.getFVariable(5480), 3.0);
    QCOMPARE(cnc.getFVariable(5461), 10.0);
    QVERIFY2(std::fabs(cnc.getFVariable(5464) - a) < 1e-9,
             qPrintable(QString::number(cnc.getFVariable(5464), 'g', 12)));
}

void TstZelCNCNcPointer::stopPointOfATechnologyRecord_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("x");

    QTest::newRow("cutting table") << 2 << 10.0;
    QTest::newRow("laser cutting table") << 4 << 10.0;
    QTest::newRow("mill") << 0 << 7.0;
}

void TstZelCNCNcPointer::stopPointOfATechnologyRecord()
{
    QFETCH(int, type);
    QFETCH(double, x);
    PointerRig rig(TwoParts, type);
    PointerCore &cnc = rig.cnc;
    const int partStart = rig.recordOf(3);
    QCOMPARE(rig.record(partStart).code, qint32(QCmdRec::CodeTechnology));
    QSignalSpy changed(&cnc, &ZelCNC::programStopChanged);

    // The M07 record stands at (10, 10), where the rapid before it ended.
    cnc.setProgramStop(ZelXPoint(7, 8, 9), float(partStart));
    QCOMPARE(cnc.getFVariable(5460), double(partStart));
    QCOMPARE(cnc.getFVariable(5480), 3.0);
    QCOMPARE(cnc.getFVariable(5461), x);
    QCOMPARE(cnc.getFVariable(5462), type == 0 ? 8.0 : 10.0);
    QCOMPARE(changed.count(), 1);
}

void TstZelCNCNcPointer::stopPointOfAMissingRecord()
{
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    LogCapture log;
    cnc.setProgramStop(ZelXPoint(1, 2, 3), 1000.0f);
    QCOMPARE(cnc.getFVariable(5480), -1.0);
    QCOMPARE(cnc.getFVariable(5460), 1000.0);
    QCOMPARE(cnc.getFVariable(5461), 1.0);
    QVERIFY(log.contains(QStringLiteral("(1)Stop Command wasn't found in Listing")));

    // The second form writes the point as it is, rotary axes and unconfigured ones too.
    cnc.configuredAxesMask = 0x7;
    ZelXPoint point(4, 5, 6);
    point.set(3, M_PI);
    point.set(7, 8);
    cnc.setProgramStop2(point, -1.0f);
    QCOMPARE(cnc.getFVariable(5480), -1.0);
    QCOMPARE(cnc.getFVariable(5464), M_PI);
    QCOMPARE(cnc.getFVariable(5468), 8.0);
    QVERIFY(log.contains(QStringLiteral("(2)Stop Command wasn't found in Listing")));
}

void TstZelCNCNcPointer::moveProgramPointsShiftsTheStopPoint()
{
    PointerRig rig(TwoParts, 0);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(5);
    QCOMPARE(cnc.getFVariable(5461), 40.0);
    ZelXPoint delta(1.5, -2, 3);
    delta.set(6, 7);
    QSignalSpy changed(&cnc, &ZelCNC::programStopChanged);

    cnc.moveProgramPoints(delta);
    QCOMPARE(cnc.getFVariable(5461), 41.5);
    QCOMPARE(cnc.getFVariable(5462), 28.0);
    QCOMPARE(cnc.getFVariable(5463), 3.0);
    QCOMPARE(cnc.getFVariable(5467), 7.0);
    QCOMPARE(cnc.getFVariable(5460), double(rig.recordOf(5)));
    QVERIFY(changed.count() >= 1);
}

void TstZelCNCNcPointer::progressWaitsForABusyJob()
{
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(2);
    // The board reports the first line of part 1; another thread holds the job.
    cnc.setCurrentNC(rig.recordOf(4));
    const int seen = cnc.lastProgressRecord();
    QSignalSpy newLine(&cnc, &ZelCNC::newNCline);
    QCOMPARE(armedWhileHeld(rig.main.job, cnc.dncLineTimer(), [&cnc] { cnc.dncLineChanged(); }),
             50);
    QCOMPARE(newLine.count(), 0);
    QCOMPARE(cnc.currentNCLine(), 2);
    QCOMPARE(cnc.getFVariable(6063), 2.0);
    QCOMPARE(cnc.lastProgressRecord(), seen);

    // The retry finds the job free.
    QMetaObject::invokeMethod(cnc.dncLineTimer(), "timeout");
    QCOMPARE(cnc.currentNCLine(), 4);
    QCOMPARE(cnc.lastProgressRecord(), rig.recordOf(4));
    QVERIFY(!cnc.dncLineTimer()->isActive());
}

void TstZelCNCNcPointer::progressFollowsTheRecord()
{
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    cnc.setGVariable(7440, 0);
    QSignalSpy newLine(&cnc, &ZelCNC::newNCline);

    // A rapid sets no program feed.
    cnc.setCurrentNC(rig.recordOf(7));
    cnc.dncLineChanged();
    QCOMPARE(cnc.getFVariable(6063), 7.0);
    QCOMPARE(cnc.getFVariable(7440), 0.0);
    // The line of part 1 is cut at F1200.
    cnc.setCurrentNC(rig.recordOf(4));
    cnc.dncLineChanged();
    QCOMPARE(cnc.currentNCLine(), 4);
    QCOMPARE(cnc.getFVariable(6063), 4.0);
    QCOMPARE(cnc.getFVariable(7440), 1200.0);
    QCOMPARE(newLine.count(), 2);
    QCOMPARE(newLine.at(1).at(0).toInt(), 4);
    QCOMPARE(cnc.lastProgressRecord(), rig.recordOf(4));
    QVERIFY(cnc.stops.isEmpty());

    // A record beyond the job: the timer tries again.
    cnc.setCurrentNC(1000);
    cnc.dncLineChanged();
    QVERIFY(cnc.dncLineTimer()->isActive());
    QCOMPARE(cnc.dncLineTimer()->interval(), 50);
    QCOMPARE(cnc.lastProgressRecord(), rig.recordOf(4));
    cnc.dncLineTimer()->stop();
}

// tools.nc: 3 G0 X10 Y10 with tool 3, 5 G1 X20 with tool 5.
void TstZelCNCNcPointer::toolNumberAlarm_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("checkup");
    QTest::addColumn<bool>("alarm");

    QTest::newRow("rapid with another tool") << 3 << 0 << true;
    QTest::newRow("line with the machine's tool") << 5 << 0 << false;
    QTest::newRow("check switched off") << 3 << 1 << false;
}

void TstZelCNCNcPointer::toolNumberAlarm()
{
    QFETCH(int, line);
    QFETCH(int, checkup);
    QFETCH(bool, alarm);
    PointerRig rig(Tools);
    PointerCore &cnc = rig.cnc;
    cnc.gcodes_option.tool_number_checkup_ignore = checkup;
    cnc.setGVariable(5400, 5);
    MessageCollector messages;

    cnc.setCurrentNC(rig.recordOf(line));
    cnc.dncLineChanged();
    QCOMPARE(cnc.getFVariable(5395), line == 3 ? 3.0 : 5.0);
    QCOMPARE(cnc.getFVariable(6063), double(line));
    if (!alarm) {
        QVERIFY(cnc.stops.isEmpty());
        QVERIFY(messages.texts().isEmpty());
        return;
    }
    QCOMPARE(cnc.stops, QList<int>{55});
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).text,
             QStringLiteral("Tool Number Alarm (T03 != T05). Program stopped."));
    QCOMPARE(messages.messages().at(0).level, 1);
}

// two_parts.nc spans (0, 0) to (100, 50).
void TstZelCNCNcPointer::cornerTie_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("inch");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("corner");
    QTest::addColumn<QString>("line");

    QTest::newRow("centre, metric")
        << 2 << 0 << 21 << 5 << "G90G10L70 P#5220 X  50.0000 Y  25.0000";
    QTest::newRow("top left") << 2 << 0 << 21 << 1 << "G90G10L70 P#5220 X   0.0000 Y  50.0000";
    QTest::newRow("bottom right") << 4 << 0 << 21 << 4 << "G90G10L70 P#5220 X 100.0000 Y   0.0000";
    QTest::newRow("no corner") << 2 << 0 << 21 << 7 << "G90G10L70 P#5220 X   0.0000 Y   0.0000";
    QTest::newRow("inch machine, G21")
        << 2 << 1 << 21 << 5 << "G90G10L70 P#5220 X1270.0000 Y 635.0000";
    QTest::newRow("metric machine, G20")
        << 2 << 0 << 20 << 2 << "G90G10L70 P#5220 X   3.9370 Y   1.9685";
    QTest::newRow("mill") << 0 << 0 << 21 << 5 << "";
    QTest::newRow("lathe") << 1 << 0 << 21 << 5 << "";
}

void TstZelCNCNcPointer::cornerTie()
{
    QFETCH(int, type);
    QFETCH(int, inch);
    QFETCH(int, units);
    QFETCH(int, corner);
    QFETCH(QString, line);
    PointerRig rig(TwoParts, type);
    PointerCore &cnc = rig.cnc;
    cnc.inch = inch;
    cnc.setGVariable(4006, units);

    cnc.playerNcCorner(corner);
    QCOMPARE(cnc.runs, line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(cnc.ncCornerTie(), !line.isEmpty());
}

void TstZelCNCNcPointer::tieToTorch()
{
    {
        PointerRig rig(TwoParts, 0);
        MessageCollector messages;
        rig.cnc.moveProgramToPoint();
        QCOMPARE(messages.texts(),
                 QStringList{"\"Tie\" program is possible for \"Cutting-Tables\" profile only."});
        QVERIFY(rig.cnc.runs.isEmpty());
    }
    PointerRig rig(TwoParts, 2);
    PointerCore &cnc = rig.cnc;
    // The pointer on the first cut, the stop point at its end (40, 10).
    rig.pointAt(4);
    cnc.devDrive()->setWorkPosition(ZelXPoint(40, 10, 0));
    cnc.fitToViewTimer()->stop();
    MessageCollector messages;
    cnc.tieSlot();
    QCOMPARE(messages.texts(), QStringList{"Position matches with NC-start; No need to Tie."});
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(cnc.runs.isEmpty());
    QVERIFY(!cnc.fitToViewTimer()->isActive());

    messages.clear();
    cnc.devDrive()->setWorkPosition(ZelXPoint(50, 10, 0));
    cnc.playerNcTie();
    QCOMPARE(messages.texts(), QStringList{"Tie NC-program to torch position"});
    QCOMPARE(messages.messages().at(0).level, 0);
    QCOMPARE(cnc.runs, QStringList{"G91G10L70 P#5220 X  10.0000 Y   0.0000 Z   0.0000 A   0.0000 "
                                   "B   0.0000 C   0.0000"});
    QVERIFY(cnc.fitToViewTimer()->isActive());
    QCOMPARE(cnc.fitToViewTimer()->interval(), 500);
    cnc.fitToViewTimer()->stop();

    // Not while the machine runs.
    cnc.runs.clear();
    cnc.setWorkStatus(2);
    cnc.moveProgramToPoint();
    cnc.playerNcCorner(5);
    QVERIFY(cnc.runs.isEmpty());
    cnc.setWorkStatus(0);
}

void TstZelCNCNcPointer::refreshStartPointResetsGeneratedJobs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clearRotation");
    QTest::addColumn<bool>("reset");

    QTest::newRow("surface path") << "x__zpath__.nc" << false << true;
    QTest::newRow("pierce array") << "x__pierce_array__.nc" << false << true;
    QTest::newRow("vision") << "x.nc.vision" << false << true;
    QTest::newRow("plain job") << "x.nc" << false << false;
    QTest::newRow("tail in another case") << "x__ZPATH__.nc" << false << false;
    QTest::newRow("rotated, kept") << "x__rotated__.nc" << false << false;
    QTest::newRow("rotated, cleared") << "x__rotated__.nc" << true << true;
}

void TstZelCNCNcPointer::refreshStartPointResetsGeneratedJobs()
{
    QFETCH(QString, name);
    QFETCH(bool, clearRotation);
    QFETCH(bool, reset);
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    cnc.xml_cfg.clear_rotation_on_refresh = clearRotation;
    cnc.setFilenameOperate(name);
    rig.pointAt(9);

    cnc.refreshStartPoint();
    QCOMPARE(cnc.currentRecord(), reset ? 0 : rig.recordOf(9));
    QCOMPARE(cnc.currentNCLine(), reset ? 0 : 9);
    QCOMPARE(cnc.getFVariable(6063), reset ? 0.0 : 9.0);
}

void TstZelCNCNcPointer::refreshStopPositionWaitsForABusyJob()
{
    // A mill resets the job's state first, which only tries the job's mutex.
    PointerRig rig(TwoParts, 0);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(9);
    QCOMPARE(armedWhileHeld(rig.main.job, cnc.refreshStopPositionTimer(),
                            [&cnc] { cnc.refreshStopPosition(); }),
             200);
    QCOMPARE(cnc.getFVariable(5480), 9.0);
    cnc.refreshStopPositionTimer()->stop();
}

void TstZelCNCNcPointer::refreshStopPositionKeepsTheStopPoint()
{
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(9);
    // The stop point of the last run, as the variables save kept it.
    cnc.setGVariable(5461, 75.5);
    cnc.setGVariable(5462, 12.25);
    cnc.refreshStopPosition();
    QCOMPARE(cnc.getFVariable(5461), 75.5);
    QCOMPARE(cnc.getFVariable(5462), 12.25);
    QCOMPARE(cnc.getFVariable(5460), double(rig.recordOf(9)));
    QCOMPARE(cnc.getFVariable(5480), 9.0);
    QCOMPARE(cnc.getFVariable(6063), 9.0);
}

void TstZelCNCNcPointer::lineUpdateWaitsForTheJob()
{
    PointerScreens screens;
    PointerCore cnc;
    ScopedJob main;
    // An empty job: the update tries again in 200 ms.
    cnc.dncLineUpdate();
    QVERIFY(cnc.dncLineUpdateTimer()->isActive());
    QCOMPARE(cnc.dncLineUpdateTimer()->interval(), 200);
    QVERIFY(screens.views.calls.isEmpty());

    // A job not parsed to its end yet: again (and at its end-of-parse signal).
    QStringList lines{"G90 G0 X5 Y5", "G1 X20 F100", "M30"};
    main.job.loadStringList(lines);
    main.job.holdReady(true);
    cnc.dncLineUpdate();
    QVERIFY(cnc.dncLineUpdateTimer()->isActive());
    QVERIFY(screens.views.calls.isEmpty());

    // Parsed: the start point becomes the stop point.
    main.job.holdReady(false);
    QSignalSpy newLine(&cnc, &ZelCNC::newNCline);
    QMetaObject::invokeMethod(cnc.dncLineUpdateTimer(), "timeout");
    QVERIFY(!cnc.dncLineUpdateTimer()->isActive());
    QCOMPARE(newLine.count(), 1);
    // The job starts with an absolute rapid: the view fixes it.
    QCOMPARE(screens.views.calls, (QStringList{"resetRunDisplay", "fixFirstRapid"}));
    QVERIFY(cnc.devDrive()->refreshRequested);
    QCOMPARE(cnc.getFVariable(5460), 0.0);

    // A reset while the job loads in the background leaves the update to a timer of 50 ms.
    main.job.loading = true;
    cnc.resetProgramState2();
    main.job.loading = false;
    QVERIFY(cnc.dncLineUpdateTimer()->isActive());
    QCOMPARE(cnc.dncLineUpdateTimer()->interval(), 50);
    cnc.dncLineUpdateTimer()->stop();
}

void TstZelCNCNcPointer::operatorResets()
{
    PointerRig rig(TwoParts);
    PointerCore &cnc = rig.cnc;
    rig.pointAt(9);
    MessageCollector messages;

    cnc.setWorkStatus(2);
    cnc.runFromHere();
    cnc.playerNcReset();
    cnc.playerResetAndPlay();
    QCOMPARE(messages.texts(), QStringList{"Controller is busy. Moving Program pointer ignored."});
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(cnc.currentNCLine(), 9);
    QVERIFY(!cnc.resetAndPlayTimer()->isActive());
    // The reset a load arms for later leaves a run's pointer alone.
    cnc.resetProgramState2();
    QCOMPARE(cnc.currentNCLine(), 9);
    QCOMPARE(cnc.currentRecord(), rig.recordOf(9));
    cnc.setWorkStatus(0);

    // From here: the line before the one in G5725.
    cnc.setGVariable(5725, 6);
    cnc.runFromHere();
    QCOMPARE(cnc.currentNCLine(), 5);
    QCOMPARE(cnc.currentRecord(), rig.recordOf(5));

    messages.clear();
    cnc.setGVariable(7440, 900);
    cnc.playerNcReset();
    QCOMPARE(messages.texts(), QStringList{"Reset NC-pointer."});
    QCOMPARE(messages.messages().at(0).level, 0);
    QCOMPARE(cnc.currentRecord(), 0);
    QCOMPARE(cnc.currentNCLine(), 0);
    QCOMPARE(cnc.getFVariable(6063), 0.0);
    QCOMPARE(cnc.getFVariable(7440), 0.0);

    rig.pointAt(9);
    cnc.playerResetAndPlay();
    QCOMPARE(cnc.currentNCLine(), 0);
    QVERIFY(cnc.resetAndPlayTimer()->isActive());
    QVERIFY(cnc.resetAndPlayTimer()->isSingleShot());
    QCOMPARE(cnc.resetAndPlayTimer()->interval(), 300);
    // Its end is the operator's play: the play counter G8010 counts it.
    const double plays = cnc.getFVariable(8010);
    QMetaObject::invokeMethod(cnc.resetAndPlayTimer(), "timeout");
    QCOMPARE(cnc.getFVariable(8010), plays + 1);
}

void TstZelCNCNcPointer::cutLineReachesTheViewOnTheGuiThread()
{
    PointerCore cnc;
    PointerScreens screens;
    std::thread interpreter([&cnc] { cnc.updateCutLineNumber(12, 7); });
    interpreter.join();
    QTRY_COMPARE(screens.views.calls, QStringList{"cut 12 7"});
    QVERIFY(screens.views.onGuiThread);
}

ZEL_TEST(TstZelCNCNcPointer)
#include "tst_zelcnc_ncpointer.moc"
