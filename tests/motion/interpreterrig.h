#pragma once

#include <core/qcmdrec.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>
#include <support/coremetatypes.h>
#include <support/fakecorebase.h>

#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QVector>
#include <atomic>
#include <memory>

// What the compiler would find on ToCompiler: one entry per record, the node header's fields
// for nodes (-1 elsewhere) and the technology code of a 103-byte technology node.
struct QueuedRecord {
    int num;
    int nodeCode;
    int numNC;
    int srcLine;
    int nodeNumber;
    int techCode;
};

// Takes every record off ToCompiler, oldest first, and deletes it.
inline QVector<QueuedRecord> takeQueued()
{
    QVector<QueuedRecord> out;
    while (cmd2core_t *r = ToCompiler.takeFirst()) {
        QueuedRecord q{r->num, -1, -1, -1, -1, -1};
        if (r->num == C_node) {
            q.nodeCode = r->nodeHeader.nodeCode;
            q.numNC = r->nodeHeader.numNC;
            q.srcLine = r->nodeHeader.srcLine;
            q.nodeNumber = r->nodeHeader.nodeNumber;
            if (r->length == int(sizeof(cmdNodeGTech_t)) + 4)
                q.techCode = r->gtechNode.techCode;
        }
        out << q;
        delete r;
    }
    return out;
}

// The record codes in queue order (the node code for nodes, 1 and 255 for the frame).
inline QVector<int> codesOf(const QVector<QueuedRecord> &queued)
{
    QVector<int> out;
    for (const QueuedRecord &q : queued)
        out << (q.num == C_node ? q.nodeCode : q.num);
    return out;
}

// An absolute record of `code` from `start` to `end` over the axes of `mask`.
inline QCmdRec *makeRecord(int code, const ZelXPoint &start, const ZelXPoint &end, int srcLine,
                           quint16 mask = 0x7)
{
    QCmdRec *r = new QCmdRec(code);
    r->start = start;
    r->end = end;
    r->axisMask = mask;
    r->srcLine = srcLine;
    r->state.absolute = 1;
    return r;
}

inline QCmdRec *makeTechnology(int techCode, int srcLine)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeTechnology);
    r->techCode = techCode;
    r->srcLine = srcLine;
    r->state.absolute = 1;
    return r;
}

// A job whose readiness the test decides, counting the interpreter's polls and remembering
// which records it fetched.
class PollingJob : public ZelJob
{
public:
    PollingJob() : ZelJob(nullptr, false) {}

    bool jReady() override
    {
        ++polls;
        return ready;
    }
    bool getCmd(QCmdRec *out, int n, int &number) override
    {
        {
            QMutexLocker lock(&m_fetchedLock);
            m_fetched.insert(n);
        }
        return ZelJob::getCmd(out, n, number);
    }
    bool fetched(int n) const
    {
        QMutexLocker lock(&m_fetchedLock);
        return m_fetched.contains(n);
    }
    // Hands the records over (copies) as the core object's generated programs are.
    void take(QVector<QCmdRec *> records)
    {
        changeProgram(&records);
        qDeleteAll(records);
    }
    // Appends a record while the interpreter may be reading, as the parser does.
    void appendLocked(QCmdRec *record)
    {
        QMutexLocker lock(&jobLock);
        jobRecords->append(record);
    }

    std::atomic<bool> ready{true};
    std::atomic<int> polls{0};

private:
    mutable QMutex m_fetchedLock;
    QSet<int> m_fetched;
};

// The world of one interpreter test: a recording core object, the position feedback and the
// main job, installed in the globals for the test's scope and taken out afterwards. The
// interpreter thread is stopped before anything goes.
class InterpreterRig
{
public:
    InterpreterRig()
    {
        m_previousDrive = devdrive;
        devdrive = &drive;
        m_previousJob = KJob;
        KJob = &job;
        core.setMetricModes();
        // A default feed of 6000 mm/min, so that a move of a few millimetres is one piece.
        core.variables[7030] = 6000.0;
        ToCompiler.clear();
    }
    ~InterpreterRig()
    {
        interpreter.reset();
        ToCompiler.clear();
        KJob = m_previousJob;
        devdrive = m_previousDrive;
    }
    InterpreterRig(const InterpreterRig &) = delete;
    InterpreterRig &operator=(const InterpreterRig &) = delete;

    FakeCoreBase core;

private:
    // Installed before the job is made: the parser reads the core object from its start.
    ScopedCoreObject m_scope{&core};

public:
    DevDrive drive;
    PollingJob job;
    std::unique_ptr<ZelInterpreter> interpreter{new ZelInterpreter};

private:
    DevDrive *m_previousDrive = nullptr;
    ZelJob *m_previousJob = nullptr;
};
