#pragma once

#include <core/qcmdrec.h>
#include <nc/zeljob.h>
#include <support/fakecorebase.h>
#include <support/testfiles.h>

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>
#include <QtDebug>

// A job whose lines "REC X.. Y.. Z.." make one absolute line record each (from the end of the
// one before), whatever the block
// interpretation makes of G-code, so that the job's reading, numbering and locking can be
// checked on records of known source lines. Every other line goes through the parser.
class RecordingJob : public ZelJob
{
public:
    RecordingJob(bool secondary = false) : ZelJob(nullptr, secondary) {}

protected:
    int parseJobLine(QString &text) override
    {
        if (!text.startsWith(QLatin1String("REC")))
            return ZelJob::parseJobLine(text);
        QCmdRec *record = new QCmdRec(QCmdRec::CodeLine);
        // Like a parsed record it holds the snapshot of the parse.
        record->state.prgState = cmdState.prgState;
        record->state.absolute = 1;
        // "RECK": a record with tool radius compensation in force.
        record->state.radiusComp = text.startsWith(QLatin1String("RECK")) ? 1 : 0;
        record->start = currentPoint;
        record->end = currentPoint;
        for (int axis = 0; axis < 3; ++axis) {
            const int at = text.indexOf(QLatin1Char("XYZ"[axis]));
            if (at < 0)
                continue;
            int end = at + 1;
            while (end < text.size() &&
                   (text.at(end).isDigit() || text.at(end) == '.' || text.at(end) == '-'))
                ++end;
            record->end.set(axis, text.mid(at + 1, end - at - 1).toDouble());
            record->axisMask |= 1u << axis;
        }
        currentPoint = record->end;
        appendCProg(record);
        ++lineIndex;
        nextCadrMode = 0;
        return -1;
    }
};

// The fake core object with what the job asks of it: soft limits, the NC pointer and the
// program-state resets counted. Its G-variable writes are locked: the job thread makes them.
class JobCore : public FakeCoreBase
{
public:
    int softLimitControlMask() const override { return control; }
    int softLimitMask() const override { return limits; }
    void resetProgramState2() override { ++resets; }
    void setNCLine(int line, int number, const ZelXPoint &start) override
    {
        ncLine = line;
        ncNumber = number;
        ncStart = start;
    }
    void setGVariable(int n, double value) override
    {
        QMutexLocker locker(&m_lock);
        FakeCoreBase::setGVariable(n, value);
    }
    // The values written to G-variable n, in order.
    QList<double> writesOf(int n)
    {
        QMutexLocker locker(&m_lock);
        QList<double> out;
        for (const auto &call : qAsConst(setGVariableCalls))
            if (call.first == n)
                out << call.second;
        return out;
    }

    int control = 0x7;
    int limits = 0;
    int resets = 0;
    int ncLine = -1;
    int ncNumber = -1;
    ZelXPoint ncStart;

private:
    QMutex m_lock;
};

// `count` lines "REC X<i> Y<2i>", one record each.
inline QByteArray recordLines(int count, int padding = 0)
{
    QByteArray out;
    out.reserve(count * (24 + padding));
    const QByteArray pad(padding, ' ');
    for (int i = 0; i < count; ++i)
        out += "REC X" + QByteArray::number(i) + " Y" + QByteArray::number(2 * i) + pad + "\n";
    return out;
}

// Writes a job file `name` into `dir`; its path.
inline QString writeJobFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    if (!writeTestFile(path, bytes))
        qWarning() << "cannot write" << path;
    return path;
}

// What each job test starts from: a temporary folder and a fake core object of kind `Core` in
// metric modes, installed as `zelcnc` from start() to stop() (a test class's init and cleanup).
template <typename Core> struct JobTestScope {
    void start()
    {
        dir.reset(new QTemporaryDir);
        core.reset(new Core);
        core->setMetricModes();
        scoped.reset(new ScopedCoreObject(core.data()));
    }
    void stop()
    {
        scoped.reset();
        core.reset();
        dir.reset();
    }
    QScopedPointer<QTemporaryDir> dir;
    QScopedPointer<Core> core;
    QScopedPointer<ScopedCoreObject> scoped;
};
