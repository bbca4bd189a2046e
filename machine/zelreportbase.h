#pragma once

#include "dnc_report_record_t.h"
#include "session_report_record_t.h"

#include <QList>
#include <QObject>

class QString;

// ZelReportBase: the job statistics recorder as the core object feeds it and the statistics
// view reads it. The application shell implements it; the core object makes it through
// ZelHelperFactories and owns it. The lists are oldest first; the last session is the current
// one. GUI thread.
class ZelReportBase : public QObject
{
    Q_OBJECT

public:
    ~ZelReportBase() override = default;

    // A cutting start (1) or end (0).
    virtual void cuttingEvent(int on) = 0;
    // A run of the job file `job` started; the run ended.
    virtual void programStarted(const QString &job) { (void)job; }
    virtual void programStopped() {}
    // The cutting time of the run refreshed.
    virtual void updateCuttingTime() {}
    // A decoded machine position in X and Y.
    virtual void appendPoint(double x, double y)
    {
        (void)x;
        (void)y;
    }
    // Entries were appended to the cut-length log (RecordLength).
    virtual void appendLength() {}

    QList<session_report_record_t> sessions;
    QList<dnc_report_record_t> dncRecords;

signals:
    // A job record changed, or was appended; the pointer points into dncRecords.
    void updateDncStat(dnc_report_record_t *record);
    void appendDncStat(dnc_report_record_t *record);
};
