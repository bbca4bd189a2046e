/*
 * Fills a report through a rig whose clock the tests set, loads it into the view and reads the two
 * tables back as text. Records are put straight into the report or made by programStarted() and
 * programStopped(), with rig.advance() between them to give the run time. The tests take their
 * report from rig.make() before the view loads. A view that is already loaded follows later starts
 * and stops without another loadReport().
 */
#include "reportrig.h"

#include <screen/reportwidget.h>
#include <support/zeltestregistry.h>

#include <QTableWidget>
#include <QtTest>

// The statistics view over the report of the core object: durations, job names, the rows that
// follow the running job and the column that takes a resize.
class TstReportWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void durations_data();
    void durations();
    void namesUnderTheJobFolder();
    void followsTheRunningJob();
    void resizeChangesOnlyTheFirstColumn();
    void sameJobOnTwoDays();
    void fillsItselfAfterHalfASecond();
};

namespace
{
dnc_report_record_t job(const QString &name, const QDateTime &first, qint32 runTime = 0)
{
    dnc_report_record_t record;
    record.name = name;
    record.firstStart = record.lastStart = first;
    record.runTime = runTime;
    return record;
}

// A cell without an item gives a marker text, so a failed comparison tells a missing item from one
// with empty text.
QString cell(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Takes the row of the first selected item, or -1 with no selection. A selected row holds several
// items, so the result is meaningful as long as a single row is selected.
int selectedRow(QTableWidget *table)
{
    const QList<QTableWidgetItem *> items = table->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}
} // namespace

void TstReportWidget::initTestCase()
{
    // The expected texts are fixed clock times such as 08:00:00, so the time zone must not depend
    // on the machine.
    useUtc();
    qRegisterMetaType<dnc_report_record_t *>();
}

// The rest below a full second is cut, not rounded: 3723999 ms is 3723 s, that is 3600 + 120 + 3,
// shown as 1:02:03. Hours are not wrapped into days: 90000000 ms is 90000 s, or 25 hours.
void TstReportWidget::durations_data()
{
    QTest::addColumn<qint32>("ms");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hour, minutes, seconds") << 3723999 << "1:02:03";
    QTest::newRow("past a day") << 90000000 << "25:00:00";
    QTest::newRow("under a second") << 999 << "0:00:00";
}

void TstReportWidget::durations()
{
    QFETCH(qint32, ms);
    QFETCH(QString, shown);
    QCOMPARE(ReportWidget::duration(ms), shown);

    ReportRig rig;
    ZelReport *report = rig.make();
    report->sessions.last().runTime = ms;
    report->dncRecords << job("part.nc", rig.now(), ms);
    ReportWidget view;
    view.loadReport();
    QCOMPARE(cell(view.sessionTable, 0, 1), shown);
    QCOMPARE(cell(view.jobTable, 0, 3), shown);
}

void TstReportWidget::namesUnderTheJobFolder()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    rig.cnc->xml_cfg.dnc_folder = QStringLiteral("/home/op/jobs");
    report->dncRecords << job("/home/op/jobs/part.nc", rig.now())
                       << job("/home/op/other/part.nc", rig.now()) << job("/x/y.nc", rig.now());
    ReportWidget view;
    view.loadReport();
    QCOMPARE(view.jobTable->rowCount(), 3);
    QCOMPARE(cell(view.jobTable, 0, 0), QStringLiteral("part.nc"));
    // The folder is removed only as a leading path: this name also ends in part.nc but lies under
    // another folder.
    QCOMPARE(cell(view.jobTable, 1, 0), QStringLiteral("/home/op/other/part.nc"));
    QCOMPARE(cell(view.jobTable, 0, 1), QStringLiteral("2024-03-05  08:00:00"));
    QCOMPARE(cell(view.jobTable, 0, 2), QStringLiteral("08:00:00"));
    QCOMPARE(view.jobTable->item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignLeft));
    QCOMPARE(view.jobTable->item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignHCenter));

    // Without a job folder the names are shown as they are.
    rig.cnc->xml_cfg.dnc_folder.clear();
    view.loadReport();
    QCOMPARE(cell(view.jobTable, 2, 0), QStringLiteral("/x/y.nc"));
}

void TstReportWidget::followsTheRunningJob()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    rig.cnc->xml_cfg.dnc_folder = QStringLiteral("/jobs");
    ReportWidget view;
    report->programStarted(QStringLiteral("/jobs/a.nc"));
    rig.advance(1000);
    report->programStopped();
    report->programStarted(QStringLiteral("/jobs/b.nc"));
    rig.advance(1000);
    report->programStopped();
    view.loadReport();
    QCOMPARE(view.jobTable->rowCount(), 2);
    QCOMPARE(selectedRow(view.jobTable), 1);

    // A restart of a.nc updates its row, found from the bottom, and selects it.
    rig.now() = ReportRig::at(2024, 3, 5, 9, 0);
    report->programStarted(QStringLiteral("/jobs/a.nc"));
    QCOMPARE(view.jobTable->rowCount(), 2);
    QCOMPARE(selectedRow(view.jobTable), 0);
    QCOMPARE(cell(view.jobTable, 0, 2), QStringLiteral("09:00:00"));
    rig.advance(3723999);
    report->programStopped();
    // The restart adds to the earlier run: 1000 + 3723999 = 3724999 ms, shown as 1:02:04. The
    // session also counts the second of b.nc: 3725999 ms, shown as 1:02:05.
    QCOMPARE(cell(view.jobTable, 0, 3), QStringLiteral("1:02:04"));
    QCOMPARE(cell(view.sessionTable, 0, 1), QStringLiteral("1:02:05"));

    // A new job adds a row at the bottom and selects it.
    report->programStarted(QStringLiteral("/jobs/c.nc"));
    QCOMPARE(view.jobTable->rowCount(), 3);
    QCOMPARE(selectedRow(view.jobTable), 2);
    QCOMPARE(cell(view.jobTable, 2, 0), QStringLiteral("c.nc"));
    // 09:00:00 plus 3723999 ms is 10:02:03.999, shown without the fraction.
    QCOMPARE(cell(view.jobTable, 2, 1), QStringLiteral("2024-03-05  10:02:03"));
}

void TstReportWidget::resizeChangesOnlyTheFirstColumn()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    report->dncRecords << job("part.nc", rig.now());
    // Inside a shown window, so that each resize reaches the view at once.
    QWidget window;
    ReportWidget view(&window);
    window.resize(1200, 700);
    view.resize(900, 600);
    window.show();
    view.loadReport();
    // This resize after the load sets the starting widths, so that the step from 950 to 1150 below
    // is compared between two resized states.
    view.resize(950, 600);
    const auto widths = [](QTableWidget *table) {
        QList<int> list;
        for (int column = 0; column < table->columnCount(); ++column)
            list << table->columnWidth(column);
        return list;
    };
    const QList<int> sessions = widths(view.sessionTable);
    const QList<int> jobs = widths(view.jobTable);
    QCOMPARE(sessions.size(), 6);
    QCOMPARE(jobs.size(), 8);
    view.resize(1150, 600);
    const QList<int> wider = widths(view.sessionTable);
    const QList<int> widerJobs = widths(view.jobTable);
    QCOMPARE(wider.mid(1), sessions.mid(1));
    QCOMPARE(widerJobs.mid(1), jobs.mid(1));
    QCOMPARE(wider.at(0) - sessions.at(0), 200);
    QCOMPARE(widerJobs.at(0) - jobs.at(0), 200);
}

void TstReportWidget::sameJobOnTwoDays()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    report->programStarted(QStringLiteral("part.nc"));
    rig.advance(1000);
    report->programStopped();
    rig.now() = ReportRig::at(2024, 3, 6, 8, 0);
    // The pointer is taken again because make() gives the report of the new day; the first day's
    // session and job are expected to come back as row 0.
    report = rig.make();
    ReportWidget view;
    view.loadReport();
    report->programStarted(QStringLiteral("part.nc"));
    QCOMPARE(view.jobTable->rowCount(), 2);
    QCOMPARE(view.sessionTable->rowCount(), 2);
    QCOMPARE(cell(view.jobTable, 0, 1), QStringLiteral("2024-03-05  08:00:00"));
    QCOMPARE(cell(view.jobTable, 1, 1), QStringLiteral("2024-03-06  08:00:00"));
    QCOMPARE(cell(view.sessionTable, 1, 0), QStringLiteral("2024-03-06  08:00:00"));
}

void TstReportWidget::fillsItselfAfterHalfASecond()
{
    ReportRig rig;
    ZelReport *report = rig.make();
    report->dncRecords << job("part.nc", rig.now());
    ReportWidget view;
    // Nothing calls loadReport() here: the table is empty at first, and the retrying comparison
    // runs the event loop until the view's own load adds the row.
    QCOMPARE(view.jobTable->rowCount(), 0);
    QTRY_COMPARE(view.jobTable->rowCount(), 1);
    QCOMPARE(cell(view.jobTable, 0, 0), QStringLiteral("part.nc"));
}

ZEL_TEST(TstReportWidget)
#include "tst_reportwidget.moc"
