#pragma once

#include <QList>
#include <QMutex>
#include <QThread>
#include <QVector>
#include <atomic>
#include <functional>

class QCmdRec;

// One entry of the checker's time table: the cumulative estimated time (s) at the end of a
// record and that record's source line.
struct time_record_t {
    double time = 0.0;
    int line = 0;
};

// The soft-limit and run-time checker: a thread that walks through a job before and while it
// runs, without moving anything. It follows the machine point through work offsets, tool
// offsets and machine-coordinate moves, publishes the extents of the job's moves in G-variables
// (it does not compare them with the soft limits) and estimates every record's duration with a
// simplified speed profile, keeping a table of cumulative time against program line.
//
// Made by the core object (until the screen container does) and living on the GUI thread:
// test, testProgram, restart, Stop, prgProgress and getTimeOf run there and talk to the pass
// only through the atomic flags and the try-locked time table. The pass reads the main job
// (KJob) through its locking readers and the core object's settings and G-variables.
// Positions in machine units, times in seconds.
class CSoftLimitsChecker : public QThread
{
    Q_OBJECT

public:
    explicit CSoftLimitsChecker(QObject *parent);
    ~CSoftLimitsChecker() override;

    // Asks for a pass in `mode` (1: the current job). 1 when the thread was started; 0 when
    // the request was skipped or the pass under way was stopped for a restart in 200 ms.
    int test(int mode);
    // The same for a record list (not owned; it must live until the pass ends).
    int testProgram(QVector<QCmdRec *> *records);
    void Stop();
    // Records checked in this pass over the job's line count.
    double prgProgress() const;
    // Remaining run time (s) at source line `currentLine`, `elapsed` seconds into the run.
    int getTimeOf(int currentLine, int elapsed);

    std::atomic<bool> stopRequested{false};
    std::atomic<bool> stoppedDone{false};
    std::atomic<bool> requestPending{false};
    std::atomic<bool> checkDone{false};
    std::atomic<int> passMode{1};

    // Mode 0's own records (owned), mode 2's given records (not owned).
    QVector<QCmdRec *> ownRecords;
    QVector<QCmdRec *> *givenRecords = nullptr;

    // The extents and the point followed, per axis X..V (pass thread).
    bool axisTouched[8] = {};
    bool extentValid[8] = {};
    double extentMin[8] = {};
    double extentMax[8] = {};
    double checkPoint[8] = {};
    double workOffset[9] = {};
    double toolOffset[9] = {};
    double totalOffset[9] = {};
    int toolNumber = 0;
    bool skipExtents = false;

    // The time estimate.
    int recordCounter = 0;
    int timedFrom = 0;
    std::atomic<int> lineCount{0};
    int timeStride = 1;
    int timeCountdown = 50;
    std::atomic<double> totalTime{0.0};
    double lastSpeed = 0.0;
    std::atomic<double> speedFactor{1.0};
    std::atomic<int> progressCounter{0};
    QList<time_record_t> timeList;
    QMutex timeMutex;

signals:
    void SoftLimitsCheckerStarted();
    void SoftLimitsCheckerFinished();

public slots:
    void restart();

protected:
    void run() override;

public:
    // The steps of the pass, on the pass thread.
    void readAndCheck();
    void fillProgramRect(QVector<QCmdRec *> *records);
    void updateProgramRect(QCmdRec *rec, bool &firstDone);
    void updateLineTime(QCmdRec *rec, QCmdRec *next);
    void expandCheckRect();

private:
    void loadWorkOffset();
    void loadToolOffset(int tool);
    void updateTotalOffset();
    void startCheckPoint();
    // Largest and smallest end coordinate per axis in program coordinates.
    void updateProgramExtents(const QCmdRec *rec);
    void placeAxis(int axis, double value);
    // Empties the time table and restarts the time and the progress.
    void clearTimes();
    // False when the pass is to end.
    bool waitWhile(const std::function<bool()> &condition);
    void scheduleRestart();
    // Clears the stop flag and starts the pass thread.
    void startPass();

    bool m_firstDone = false;
    // The pass ended without results (the main job went away under it).
    bool m_abandoned = false;
    // A record list asked for while a pass ran: handed to the pass the restart begins.
    QVector<QCmdRec *> *m_pendingRecords = nullptr;
    bool m_recordsPending = false;
    // A restart is scheduled (GUI thread).
    bool m_restartScheduled = false;
};
