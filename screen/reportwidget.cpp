/*
 * Shows the report's session and job records in two tables and keeps them current. A delayed
 * loadReport sizes the tables and fills them from the record lists; after that the two report
 * signals rewrite or append a job row, and both refresh the last session row as well. Showing or
 * resizing the widget recomputes the column widths and rewrites the session rows. Row heights come
 * from `m_lastHeight`, the text height measured on an earlier row, so the order of filling
 * matters. Until loadReport has run the session table has no rows, and the row checks make early
 * calls harmless.
 */
#include <screen/reportwidget.h>

#include <machine/zelcnc.h>
#include <machine/zelreportbase.h>

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
constexpr int SessionColumns = 6;
constexpr int JobColumns = 8;
constexpr int LoadDelayMs = 500;
// What the frames and the scroll bar of a table take beside its columns.
constexpr int TableMargin = 56;

const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd  hh:mm:ss");

// The order must match the list of texts in updateSessionData, which fills the cells by the same
// column index.
QStringList sessionLabels()
{
    QStringList labels;
    for (const char *label : {"Machine LogOn:", "Operating Time", "Cutting Time", "Pierces",
                              "Move Length", "Cut Length"})
        labels << ReportWidget::tr(label);
    return labels;
}

// The order must match the list of texts in appendDncData; the column widths in resizeColumns
// follow it too.
QStringList jobLabels()
{
    QStringList labels;
    for (const char *label : {"DNC filename", "First Run", "Last Run", "Running time",
                              "Cutting Time", "Pierces", "Move Length", "Cut Length"})
        labels << ReportWidget::tr(label);
    return labels;
}

// Reuses the cell's item, so that repeated updates only change its text. The alignment counts only
// when the item is made. The table owns the item after setItem.
QTableWidgetItem *itemAt(QTableWidget *table, int row, int column, Qt::Alignment alignment)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(int(alignment | Qt::AlignVCenter));
        table->setItem(row, column, item);
    }
    return item;
}

QString length(double value)
{
    // Pads to at least 9 characters with two decimals: 12.5 becomes four spaces and "12.50".
    return QString::asprintf("%9.2f", value);
}
} // namespace

ReportWidget::ReportWidget(QWidget *parent) : NWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setSpacing(3);
    auto *tables = new QVBoxLayout;
    tables->setSpacing(3);
    row->addLayout(tables, 1);
    sessionTable = new QTableWidget(this);
    jobTable = new QTableWidget(this);
    for (QTableWidget *table : {sessionTable, jobTable}) {
        table->setFocusPolicy(Qt::NoFocus);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // The session table gets one third of the spare height and the job table two thirds.
    tables->addWidget(sessionTable, 1);
    tables->addWidget(jobTable, 2);
    auto *side = new QVBoxLayout;
    side->setSpacing(3);
    row->addLayout(side);

    // With `this` as the context the call is dropped if the widget is destroyed before the delay
    // ends.
    QTimer::singleShot(LoadDelayMs, this, &ReportWidget::loadReport);
    // The signals are connected only here, so a report that appears later would be loaded but not
    // followed.
    if (ZelReportBase *statistics = report()) {
        connect(statistics, &ZelReportBase::updateDncStat, this, &ReportWidget::updateDncStat);
        connect(statistics, &ZelReportBase::appendDncStat, this, &ReportWidget::appendDncStat);
    }
}

// Null when the core object is absent or of another class, or has no report; callers check for it
// before use.
ZelReportBase *ReportWidget::report() const
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    return core ? core->report() : nullptr;
}

QString ReportWidget::duration(qint32 ms)
{
    // Whole seconds only, the rest is cut off: 3725999 ms gives 3725 s, shown as "1:02:05".
    const qint32 seconds = ms / 1000;
    return QString::asprintf("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

int ReportWidget::textWidth(const QString &text) const
{
    return QFontMetrics(font()).boundingRect(text).width();
}

int ReportWidget::textHeight(const QString &text) const
{
    return QFontMetrics(font()).boundingRect(text).height();
}

// With the folder "/jobs", "/jobs/a/b.nc" shows as "a/b.nc". updateDncStat finds rows by this
// shortened text, so filling and searching must both use this method.
QString ReportWidget::shownName(const QString &name) const
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    QString shown = name;
    // Without a job folder there is no prefix: "/" alone would take every folder apart.
    if (core && !core->xml_cfg.dnc_folder.isEmpty())
        shown.remove(core->xml_cfg.dnc_folder + QLatin1Char('/'), Qt::CaseSensitive);
    return shown;
}

void ReportWidget::loadReport()
{
    ZelReportBase *statistics = report();
    if (!statistics)
        return;
    sessionTable->setColumnCount(SessionColumns);
    // The row count must be set before resizeColumns, which fills only the session rows that
    // exist.
    sessionTable->setRowCount(statistics->sessions.size());
    sessionTable->selectRow(sessionTable->rowCount() - 1);
    resizeColumns();
    sessionTable->verticalHeader()->hide();

    jobTable->setColumnCount(JobColumns);
    jobTable->setRowCount(statistics->dncRecords.size());
    jobTable->selectRow(jobTable->rowCount() - 1);
    // These widths replace the ones resizeColumns has just set for the same columns; the next show
    // or resize brings those back.
    jobTable->setColumnWidth(1, textWidth(QStringLiteral("-2017-0220 00:00:00-")) + 10);
    jobTable->setColumnWidth(2, textWidth(tr("Last Run")) + 8);
    jobTable->setColumnWidth(5, textWidth(tr("Pierces")) + 10);
    jobTable->setColumnWidth(6, textWidth(tr("Move Length")) + 10);
    jobTable->setHorizontalHeaderLabels(jobLabels());
    jobTable->verticalHeader()->hide();

    // Starts at the caption's width and grows to the widest name in the loop, so column 0 is sized
    // once, after the last row.
    int maxWidth = textWidth(tr("DNC filename"));
    for (int n = 0; n < statistics->dncRecords.size(); ++n) {
        // A row takes the height measured on the row before it, and the first one that of the last
        // session row filled.
        jobTable->setRowHeight(n, m_lastHeight);
        int height = m_lastHeight;
        appendDncData(&statistics->dncRecords[n], n, maxWidth, height);
        m_lastHeight = height;
    }
    jobTable->setColumnWidth(0, maxWidth + 20);
}

void ReportWidget::resizeColumns()
{
    const QStringList sessionHeader = sessionLabels();
    // Repeated here because a show or resize event can come before loadReport has set the columns.
    sessionTable->setColumnCount(SessionColumns);
    sessionTable->setHorizontalHeaderLabels(sessionHeader);
    int used = 0;
    for (int column = 1; column < SessionColumns; ++column) {
        const int width = textWidth(sessionHeader.at(column) + QStringLiteral("--"));
        sessionTable->setColumnWidth(column, width);
        used += width;
    }
    // The first column takes what the others leave: a width of 900 with 500 used gives 900 - 500 -
    // 56 = 344.
    sessionTable->setColumnWidth(0, width() - used - TableMargin);

    // A sample with two-digit hours. The time columns take the wider of this and their caption, so
    // that short captions do not cut the values.
    const int clock = textWidth(QStringLiteral("-88:88:88-"));
    QList<int> widths;
    widths << qMax(textWidth(tr("First Run") + QStringLiteral("--")),
                   textWidth(tr("8888-88-88  88:88:88")));
    for (const char *label : {"Last Run", "Running Time", "Cutting Time"})
        widths << qMax(textWidth(tr(label) + QStringLiteral("--")), clock);
    for (const char *label : {"Pierces", "Move Length", "Cut Length"})
        widths << textWidth(tr(label) + QStringLiteral("--"));
    used = 0;
    for (int i = 0; i < widths.size(); ++i) {
        // `widths` starts with the second column, hence the index shifted by one.
        jobTable->setColumnWidth(i + 1, widths.at(i));
        used += widths.at(i);
    }
    jobTable->setColumnWidth(0, width() - used - TableMargin);
    jobTable->setFocusPolicy(Qt::NoFocus);

    if (ZelReportBase *statistics = report()) {
        // Bounded by both counts, as the table has no rows before loadReport and the list may have
        // changed since.
        for (int n = 0; n < statistics->sessions.size() && n < sessionTable->rowCount(); ++n) {
            sessionTable->setRowHeight(n, m_lastHeight);
            updateSessionData(&statistics->sessions[n], n);
        }
    }
}

void ReportWidget::updateSessionData(session_report_record_t *record, int row)
{
    // refreshLastSession passes -1 while the table is empty, and such a call must change nothing.
    if (row < 0 || row >= sessionTable->rowCount())
        return;
    const QStringList texts = {record->start.toString(DateTimeFormat),
                               duration(record->runTime),
                               duration(record->cutTime),
                               QString::asprintf("%d", record->pierces),
                               length(record->totalLength),
                               length(record->cutLength)};
    for (int column = 0; column < SessionColumns; ++column)
        itemAt(sessionTable, row, column, Qt::AlignHCenter)->setText(texts.at(column));
    m_lastHeight = textHeight(texts.at(0));
}

// Fills one job row, which must already exist. `maxWidth` only ever grows, so a caller can carry
// it through a loop, while `height` is simply replaced by this name's text height.
void ReportWidget::appendDncData(dnc_report_record_t *record, int row, int &maxWidth, int &height)
{
    const QString name = shownName(record->name);
    const QStringList texts = {name,
                               record->firstStart.toString(DateTimeFormat),
                               record->lastStart.toString(QStringLiteral("hh:mm:ss")),
                               duration(record->runTime),
                               duration(record->cutTime),
                               QString::asprintf("%d", record->pierces),
                               length(double(record->totalLength)),
                               length(double(record->cutLength))};
    for (int column = 0; column < JobColumns; ++column) {
        const Qt::Alignment alignment = column == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
        itemAt(jobTable, row, column, alignment)->setText(texts.at(column));
    }
    maxWidth = qMax(maxWidth, textWidth(name));
    height = textHeight(name);
}

// Pairs the last record with the last table row.
void ReportWidget::refreshLastSession()
{
    ZelReportBase *statistics = report();
    if (statistics && !statistics->sessions.isEmpty())
        updateSessionData(&statistics->sessions.last(), sessionTable->rowCount() - 1);
}

// Finds the record's row by the shown name and first start, as the same file can have a row for
// another day. The search runs from the end and stops at the first match; without a match no job
// row changes.
void ReportWidget::updateDncStat(dnc_report_record_t *record)
{
    const QString name = shownName(record->name);
    const QString first = record->firstStart.toString(DateTimeFormat);
    refreshLastSession();
    for (int row = jobTable->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem *shown = jobTable->item(row, 0);
        const QTableWidgetItem *firstRun = jobTable->item(row, 1);
        if (!shown || !firstRun) {
            qDebug() << "ReportWidget::updateDncStat(): Error: Empty Item";
            return;
        }
        if (shown->text() == name && firstRun->text() == first) {
            // Both results are dropped here: an update leaves the column width and row height as
            // they are.
            int width = 0;
            int height = 0;
            appendDncData(record, row, width, height);
            jobTable->selectRow(row);
            return;
        }
    }
}

void ReportWidget::appendDncStat(dnc_report_record_t *record)
{
    refreshLastSession();
    const int row = jobTable->rowCount();
    // A record can arrive before loadReport has set the columns. loadReport later sets the row
    // count from the list and refills the rows by index.
    if (jobTable->columnCount() < JobColumns)
        jobTable->setColumnCount(JobColumns);
    jobTable->insertRow(row);
    // Starting from the present width means that a longer name widens the column and a shorter one
    // never narrows it.
    int width = jobTable->columnWidth(0);
    int height = m_lastHeight;
    appendDncData(record, row, width, height);
    jobTable->selectRow(row);
    if (width > jobTable->columnWidth(0))
        jobTable->setColumnWidth(0, width);
    jobTable->setRowHeight(row, height);
}

void ReportWidget::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    resizeColumns();
}

void ReportWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    resizeColumns();
}
