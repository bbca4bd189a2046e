#pragma once

#include <core/qcmdrec.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>

#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>

// A program of records written by hand, each move starting where the one before ends. Moving
// axes get their bits, every record its index as source line. Owns its records.
class KerfProgram
{
public:
    explicit KerfProgram(const ZelXPoint &from = ZelXPoint()) : m_at(from) {}
    ~KerfProgram() { qDeleteAll(records); }
    KerfProgram(const KerfProgram &) = delete;
    KerfProgram &operator=(const KerfProgram &) = delete;

    KerfProgram &rapid(const ZelXPoint &to) { return move(QCmdRec::CodeRapid, to); }
    KerfProgram &line(const ZelXPoint &to) { return move(QCmdRec::CodeLine, to); }
    KerfProgram &line(double x, double y) { return line(ZelXPoint(x, y, m_at.z)); }
    // An arc in `plane` (0 XY, 1 XZ) about `centre`; dir +1 counter-clockwise.
    KerfProgram &arc(const ZelXPoint &to, const ZelXPoint &centre, int dir, int plane = 0)
    {
        QCmdRec *r = add(QCmdRec::CodeArc, to);
        r->center = centre;
        r->arcDir = dir;
        r->state.plane = quint8(plane);
        return *this;
    }
    // A technology record (200) or modal G-code record (201) at the current point.
    KerfProgram &tech(int techCode, double value = 0.0, int code = QCmdRec::CodeTechnology)
    {
        QCmdRec *r = add(code, m_at);
        r->techCode = techCode;
        r->techValue = value;
        return *this;
    }

    QVector<QCmdRec *> records;

private:
    KerfProgram &move(int code, const ZelXPoint &to)
    {
        add(code, to);
        return *this;
    }
    QCmdRec *add(int code, const ZelXPoint &to)
    {
        QCmdRec *r = new QCmdRec(code);
        r->start = m_at;
        r->end = to;
        r->srcLine = records.size();
        r->state.absolute = 1;
        if (code == QCmdRec::CodeLine || code == QCmdRec::CodeRapid || code == QCmdRec::CodeArc)
            for (int axis = 0; axis < 3; ++axis)
                if (std::fabs(to.get(axis) - m_at.get(axis)) > 1e-12)
                    r->axisMask |= 1u << axis;
        m_at = to;
        records.append(r);
        return r;
    }
    ZelXPoint m_at;
};

// A processor of its own on a job that holds the program's records, driven as the job drives
// its processor: the start call and block calls under the job's record lock.
class KerfRun
{
public:
    explicit KerfRun(const KerfProgram &program, bool sideJob = false)
        : m_job(nullptr, sideJob), kerf(sideJob)
    {
        QVector<QCmdRec *> copy = program.records;
        m_job.changeProgram(&copy);
    }
    ~KerfRun() { qDeleteAll(out); }
    KerfRun(const KerfRun &) = delete;
    KerfRun &operator=(const KerfRun &) = delete;

    bool start()
    {
        QMutexLocker locker(&m_job.jobLock);
        return kerf.makeStart(m_job.records(), &out, &m_job);
    }
    void block()
    {
        QMutexLocker locker(&m_job.jobLock);
        kerf.makeTRCBlock();
    }
    // Start and one block: the whole program.
    QStringList run()
    {
        start();
        block();
        return describe(out);
    }
    ZelJob &job() { return m_job; }

    static QString number(double v)
    {
        double r = std::round(v * 1e6) / 1e6;
        if (r == 0)
            r = 0; // no "-0"
        return QString::number(r, 'g', 12);
    }
    static QString point(const ZelXPoint &p)
    {
        return number(p.x) + QLatin1Char(',') + number(p.y) + QLatin1Char(',') + number(p.z);
    }
    // "90 0,0,0>9,1,0"; arcs add " c<centre> d<dir>", technology records are
    // "200 t<code> @<start>".
    static QString describe(const QCmdRec &r)
    {
        if (r.code == QCmdRec::CodeTechnology || r.code == QCmdRec::CodeGCode)
            return QStringLiteral("%1 t%2 @%3")
                .arg(r.code)
                .arg(std::lround(r.techCode))
                .arg(point(r.start));
        QString text = QString::number(r.code) + QLatin1Char(' ') + point(r.start) +
                       QLatin1Char('>') + point(r.end);
        if (r.code == QCmdRec::CodeArc)
            text += QStringLiteral(" c%1 d%2").arg(point(r.center)).arg(r.arcDir);
        return text;
    }
    static QStringList describe(const QVector<QCmdRec *> &records)
    {
        QStringList out;
        for (const QCmdRec *r : records)
            out << describe(*r);
        return out;
    }
    // Every coordinate of every record is a number.
    static bool allFinite(const QVector<QCmdRec *> &records)
    {
        for (const QCmdRec *r : records)
            for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis)
                if (!std::isfinite(r->start.get(axis)) || !std::isfinite(r->end.get(axis)) ||
                    !std::isfinite(r->center.get(axis)))
                    return false;
        return true;
    }

private:
    ZelJob m_job;

public:
    CKerf kerf;
    QVector<QCmdRec *> out;
};
