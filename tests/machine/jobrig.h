#pragma once

// What the job tests share: a core object of a configured mill whose run ends and progress are
// watched, the coordinator in master mode 5 with the simulator on ports the system picks, and a job
// loaded from text. Everything runs on the test's event loop but the interpreter, compiler and
// link writer threads.
#include <support/corethreads.h>
#include "watchingcore.h"

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/cprivodsimulator.h>
#include <motion/criticalcompilerstop.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/work_mode_t.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>

// The core object with the ends of its runs recorded, and what the records of FromCore tell
// before its drain takes them: the numNC of the progress records, the coordinator states, the
// pause and resume of the interpreter.
class JobCore : public WatchingCore
{
public:
    void saveCurrentPoint(int kind, bool hold) override
    {
        {
            QMutexLocker lock(&m_lock);
            m_ends << QStringLiteral("saveCurrentPoint(%1)").arg(kind);
        }
        ZelCNC::saveCurrentPoint(kind, hold);
    }
    void stopProgram(int reason) override
    {
        {
            QMutexLocker lock(&m_lock);
            m_ends << QStringLiteral("stopProgram(%1)").arg(reason);
        }
        ZelCNC::stopProgram(reason);
    }
    QStringList ends() const
    {
        QMutexLocker lock(&m_lock);
        return m_ends;
    }
    // The work statuses the run went through, each change once.
    void setWorkStatus(int status) override
    {
        {
            QMutexLocker lock(&m_lock);
            if (m_statuses.isEmpty() || m_statuses.last() != status)
                m_statuses << status;
        }
        ZelCNC::setWorkStatus(status);
    }
    QVector<int> statuses() const
    {
        QMutexLocker lock(&m_lock);
        return m_statuses;
    }
    void clearRun()
    {
        QMutexLocker lock(&m_lock);
        m_ends.clear();
        m_statuses.clear();
        progress.clear();
        coreStates.clear();
        pauses = resumes = 0;
    }

    QVector<int> progress;   // numNC of every record 50, in order
    QVector<int> coreStates; // state of every record 2
    int pauses = 0;
    int resumes = 0;

protected:
    void see(const cmd2core_t &r) override
    {
        if (r.type == RecordBoard && r.num == C_progress)
            progress << r.value<qint32>(0);
        else if (r.type == RecordCore && r.num == C_core_state)
            coreStates << r.data[2];
        else if (r.type == RecordCore && r.num == C_pause)
            ++pauses;
        else if (r.type == RecordCore && r.num == C_resume)
            ++resumes;
    }

private:
    mutable QMutex m_lock;
    QStringList m_ends;
    QVector<int> m_statuses;
};

// A mill of axes configuration 0: x, y and z at 1000 steps/mm, every acceleration 500 mm/s^2,
// feeds, rapids and maximum speeds set, the board's step period, zero work offsets in G54,
// tool 0, and a job-start timeout of 30 s so that a slow runner does not stop the start.
inline void setUpMill(ZelCNC &cnc)
{
    cnc.xml_cfg.profile_type = 0;
    cnc.axesConfiguration = 0;
    cnc.configuredAxesMask = 0x7;
    cnc.enabledAxesMask = 0x7;
    cnc.interpolation_period = 0.000081;
    cnc.setNotConfigured(false);
    for (int axis = 0; axis < 8; ++axis) {
        cnc.axisPulsesPerUnit[axis] = 1000.0;
        cnc.setVariable(5530 + axis, 1000.0);
        cnc.axis_max_speed[axis] = 6000.0;
    }
    for (int entry = 0; entry < 27; ++entry)
        cnc.accelerations[entry] = 500.0;
    for (int axis = 0; axis < 9; ++axis)
        cnc.accelerationFlags[axis] = true;
    cnc.setVariable(4001, 1);  // G1
    cnc.setVariable(4002, 17); // G17
    cnc.setVariable(4003, 90); // G90
    cnc.setVariable(4006, 21); // G21
    cnc.setVariable(5220, 1);  // G54
    cnc.setVariable(5400, 0);  // tool 0
    // Feeds and rapids, mm/min.
    cnc.setVariable(7030, 1000);
    cnc.setVariable(7031, 1000);
    cnc.setVariable(7033, 1000);
    cnc.setVariable(7040, 6000);
    for (int axis = 0; axis < 3; ++axis)
        cnc.setVariable(7041 + axis, 6000);
    cnc.addItem(QStringLiteral("cnc-job-started-timeout"), 300.0);
}

// The main job of a test, loaded from text and parsed to its end.
class ScopedMainJob
{
public:
    ScopedMainJob() : m_previous(KJob) { KJob = &job; }
    ~ScopedMainJob() { KJob = m_previous; }
    ScopedMainJob(const ScopedMainJob &) = delete;
    ScopedMainJob &operator=(const ScopedMainJob &) = delete;

    // False when the file cannot be written.
    bool load(const QByteArray &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("job%1.nc").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        file.close();
        job.loadFileNow(path);
        QMutexLocker locker(&job.jobLock);
        while (job.parseProgress < 1.0)
            job.readFileBlock(job.blockSize);
        return true;
    }
    // Index of the last job record of `code` (with technology code `tech` when not 0), -1 when
    // none.
    int lastRecord(int code, int tech = 0) const
    {
        const QVector<QCmdRec *> &records = *job.jobRecords;
        for (int i = records.size() - 1; i >= 0; --i)
            if (records[i]->code == code && (tech == 0 || records[i]->techCode == tech))
                return i;
        return -1;
    }

    ZelJob job{nullptr, false};

private:
    ZelJob *m_previous;
    QTemporaryDir m_dir;
    int m_files = 0;
};

// The coordinator in link mode `mode` with the controller simulator, both on ports the system
// picks, for the core object `cnc`, whose main loop's timers it starts. At its end the
// interpreter and the threads that call the core object stop before the coordinator goes.
struct SimulatorCoordinator {
    SimulatorCoordinator(ZelCNC &core, int mode) : cnc(core), savedMode(WorkMode)
    {
        CPrivodSimulator::SimulatorPort = 0;
        CRUDP_Master::MasterPort = 0;
        FromCore.clear();
        ToCompiler.clear();
        clearCriticalCompilerStop();
        moving = std::make_unique<CMoving>(mode);
        Moving = moving.get();
        moving->CreateObjects();
        cnc.initTimers();
    }
    ~SimulatorCoordinator()
    {
        cnc.interpreter()->stopFlag = true;
        cnc.interpreter()->wait();
        stopCoreThreads(cnc);
        moving.reset();
        FromCore.clear();
        ToCompiler.clear();
        WorkMode = savedMode;
        CPrivodSimulator::SimulatorPort = CPrivodSimulator::DefaultPort;
    }
    SimulatorCoordinator(const SimulatorCoordinator &) = delete;
    SimulatorCoordinator &operator=(const SimulatorCoordinator &) = delete;
    // The link is up once the core object has answered the coordinator's configuration
    // request and the board's first status was drained (the board waits: code 3).
    bool linkUp() { return moving->threadsStarted() && cnc.devDrive()->code() == 3; }
    // Sends the mailbox record {code, value} and waits until the simulator has it. The link
    // keeps the order of the records, so every record the core object sent before it has
    // reached the board too. False when it did not come within ten seconds.
    bool mailboxRecordArrives(quint16 code, int value)
    {
        CPrivodSimulator *board = moving->simulator;
        if (!board)
            return false;
        const std::array<quint16, 3> record{
            {code, quint16(quint32(value) & 0xFFFF), quint16(quint32(value) >> 16)}};
        const int before = board->mailboxWrites.count(record);
        cnc.sendExtVariable(code, value);
        return QTest::qWaitFor([&] { return board->mailboxWrites.count(record) > before; },
                               10000);
    }

    ZelCNC &cnc;
    work_mode_t savedMode;
    std::unique_ptr<CMoving> moving;
};

// The core object of a configured mill and the coordinator in master mode 5, linked over UDP
// to the simulator, both on ports the system picks.
struct JobRig {
    explicit JobRig(bool endOfProgram = false)
    {
        setUpMill(cnc);
        cnc.stand_alone_support = endOfProgram;
        // As CNCView::initMoving makes it: link kind 0 gives master mode 5.
        link = std::make_unique<SimulatorCoordinator>(cnc, CMoving::ModeProcess);
    }
    ~JobRig() { link.reset(); }
    // The start of the loaded job as the operator's play gives it: goProgram(0), which
    // checks, aborts what the board may hold, goes to work status 1 and arms the interpreter's
    // start, to begin once the board waits. True when the start was accepted.
    bool start()
    {
        cnc.goProgram(0);
        return cnc.startAccepted();
    }
    bool linkUp() { return link->linkUp(); }

    MessageCollector messages;
    JobCore cnc;
    std::unique_ptr<SimulatorCoordinator> link;
};
