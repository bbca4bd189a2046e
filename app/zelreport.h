#pragma once

#include <machine/zelreportbase.h>

#include <QDateTime>
#include <QString>
#include <functional>

class QByteArray;
class ZelCNC;
class ZelCNCBase;

// ZelReport: the job statistics of the machine. Per working day (a session) and per job file
// within a day it adds up the run time, the cutting time, the pierces (cutting starts), the
// length moved while cutting and the whole length moved while a job runs. It keeps the
// G-variables 8181 (pierces), 8182 (cutting seconds) and 8183 (cut length of the program), writes
// the day's records to "sessions/yyyy-MM-dd.csv" and "dnc/yyyy-MM-dd.csv" in the report folder
// when a job stops, and reads the latest files back when made. Made by the core object through
// its helper factories, without a Qt parent. GUI thread.
class ZelReport : public ZelReportBase
{
    Q_OBJECT

public:
    // The clock of every interval and date the report reads, in milliseconds since 1970-01-01
    // 00:00 UTC; tests set it. Null restores the system clock.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
    // Called before each line of a save is written, with the file's path and the line's index;
    // false fails the save (the old file stays whole). Tests set it; null writes every line.
    using WriteHook = std::function<bool(const QString &path, int line)>;
    static void setWriteHook(WriteHook hook);

    explicit ZelReport(ZelCNCBase *core);

    void programStarted(const QString &name) override;
    void programStopped() override;
    void appendPoint(double x, double y) override;
    void appendLength() override;
    void updateCuttingTime() override;

    // Write the records of the last session's day; false when the file could not be written.
    bool saveSessions();
    bool saveDncStatistics();

    // One line of a sessions or jobs file (its line end included or not); false, with what
    // is wrong in `fault`, for a line with too few fields, with a time or count outside 0 to
    // 2147483647 or with a job's length beyond single precision, which is not a record. Fields
    // that do not convert read as 0.
    static bool readSessionLine(const QByteArray &line, session_report_record_t &record,
                                QString *fault = nullptr);
    static bool readDncLine(const QByteArray &line, dnc_report_record_t &record,
                            QString *fault = nullptr);
    // The file lines of a record, with their "\r\n".
    static QByteArray sessionLine(const session_report_record_t &record);
    static QByteArray dncLine(const dnc_report_record_t &record);

    qint32 lastLine = 0;
    double lastX = 0;
    double lastY = 0;
    qint32 cutting = 0;
    double cutLengthSum = 0;
    qint32 cutTimeMs = 0;
    bool running = false;
    QString currentJob;

public slots:
    void cuttingEvent(int on) override;
    void cuttingStarted();
    void cuttingFinished();

private:
    static qint64 nowMs();
    static QDateTime now();
    // Milliseconds since the timer's start, and the timer started again.
    static qint64 restart(qint64 &timer);
    // The start of the present local day, in the clock's milliseconds.
    qint64 dayStart();
    bool isCurrentDnc(const dnc_report_record_t &record, qint64 dayStart) const;
    dnc_report_record_t *currentForward();
    dnc_report_record_t *currentBackward();
    // Adds the intervals to the session and the current job record; the sums stop at the top
    // of their range.
    void appendTime(qint64 run, qint64 cut);
    void appendCutLength(float d);
    void appendLength(float d);
    void loadSessions();
    void loadDncStatistics();
    QString dayFileName() const;

    ZelCNCBase *m_core;
    qint64 m_moveTimer = 0;
    qint64 m_cutTimer = 0;
    // The local day last asked for, as [m_dayStart, m_dayEnd).
    qint64 m_dayStart = 0;
    qint64 m_dayEnd = 0;
};

// The report factory of the core object's helper factories.
ZelReportBase *newZelReport(ZelCNC *core);
