#pragma once

#include <machine/dnc_report_record_t.h>
#include <machine/session_report_record_t.h>
#include <screen/nwidget.h>

#include <QString>

class QTableWidget;
class ZelReportBase;

// ReportWidget: the machine statistics of the core object's statistics report: a table of the
// sessions (one row per working day) above a table of the job records (one row per job file
// and day). It fills both half a second after it is made and then follows the report's
// signals, so that the row of the running job and the current session change while the machine
// works. The report must exist when the view is made. GUI thread.
class ReportWidget : public NWidget
{
    Q_OBJECT

public:
    explicit ReportWidget(QWidget *parent = nullptr);

    // A millisecond count as "h:mm:ss", the hours not limited to 24.
    static QString duration(qint32 ms);

    QTableWidget *sessionTable = nullptr;
    QTableWidget *jobTable = nullptr;

public slots:
    void loadReport();
    void updateDncStat(dnc_report_record_t *record);
    void appendDncStat(dnc_report_record_t *record);

signals:
    void go2work();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void resizeColumns();
    void updateSessionData(session_report_record_t *record, int row);
    void appendDncData(dnc_report_record_t *record, int row, int &maxWidth, int &height);
    void refreshLastSession();
    // The job's name as column 0 shows it: without the job folder.
    QString shownName(const QString &name) const;
    int textWidth(const QString &text) const;
    int textHeight(const QString &text) const;
    ZelReportBase *report() const;

    int m_lastHeight = 0;
};
