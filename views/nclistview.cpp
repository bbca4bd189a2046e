/*
 * Fills a list widget with a short stretch of a job's lines and keeps the wanted line selected.
 * Callers and clicks only store targetLine and start selectTimer; when it fires, selectLine()
 * moves the window, calls fill() and sets the row. changeList() instead empties the list and
 * starts reloadTimer, whose reload() fills it. Both timers repeat, so a handler that returns early
 * is simply tried again 50 ms later.
 */
#include <views/nclistview.h>

#include <nc/zeljob.h>
#include <screen/hmistyle.h>

#include <QDebug>

NCListView::NCListView(QWidget *parent) : QListWidget(parent)
{
    setStyleSheet(HMIStyle);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reloadTimer.setInterval(FoldMs);
    selectTimer.setInterval(FoldMs);
    connect(&reloadTimer, &QTimer::timeout, this, &NCListView::reload);
    connect(&selectTimer, &QTimer::timeout, this, qOverload<>(&NCListView::selectLine));
    connect(this, &QListWidget::itemClicked, this, &NCListView::checkReload);
}

void NCListView::startSelect()
{
    // A running timer is not restarted, so a steady stream of requests cannot put the selection
    // off; the latest targetLine wins.
    if (!selectTimer.isActive())
        selectTimer.start(FoldMs);
}

void NCListView::selectLine(int n)
{
    targetLine = n;
    startSelect();
}

void NCListView::selectNext()
{
    targetLine = windowStart + currentRow() + 1;
    startSelect();
}

void NCListView::selectPrev()
{
    targetLine = windowStart + currentRow() - 1;
    startSelect();
}

void NCListView::checkReload()
{
    targetLine = windowStart + currentRow();
    startSelect();
}

QString NCListView::shownText(const QString &line)
{
    // A very long line is cut before its blanks are simplified, so that it is not copied
    // whole; up to 16 times the shown length the blanks simplified away leave the rest.
    const int read = 16 * ShownChars;
    const QString text = (line.size() > read ? line.left(read) : line).simplified();
    if (text.size() <= ShownChars && line.size() <= read)
        return text;
    return text.left(ShownChars) + QStringLiteral("...");
}

bool NCListView::fill()
{
    // Cleared before the read, so a busy job leaves no rows, which selectLine() takes as its sign
    // to retry.
    clear();
    QStringList lines;
    if (!job || !job->getList(&lines, windowStart, windowEnd - windowStart))
        return false;
    QStringList shown;
    shown.reserve(lines.size());
    if (job->jCountList() > 9999999) {
        for (const QString &line : qAsConst(lines))
            shown << line.left(ShownChars);
        addItems(shown);
        return true;
    }
    for (int row = 0; row < lines.size(); ++row) {
        const QString text = shownText(lines.at(row));
        // A line starting with N gets no prefix; others get their one-based place in the job, so
        // row 0 of a window starting at 7 reads "8: ".
        if (text.startsWith(QLatin1Char('N')))
            shown << text;
        else
            shown << QString::number(windowStart + row + 1) + QStringLiteral(": ") + text;
    }
    addItems(shown);
    return true;
}

void NCListView::reload()
{
    if (!job)
        return;
    if (!job->jReady() && !(job->loadProgress.load() > 0.2))
        return;
    if (count() == 0)
        windowStart = windowEnd = 0;
    if (fill())
        reloadTimer.stop();
}

void NCListView::selectLine()
{
    if (!job || (!job->jReady() && job->loadProgress.load() < 0.99))
        return;
    selectTimer.stop();
    // Up to three lines stay above the target: target 10 gives start 7 and row 3. Near the top the
    // start stays at 0, so target -1, from selectPrev() on the first line, ends as row 0.
    windowStart = qMax(0, targetLine - 3);
    windowEnd = windowStart + WindowLines;
    fill();
    if (count() == 0) {
        selectTimer.start(FoldMs);
        return;
    }
    int row = targetLine - windowStart;
    if (row >= count()) {
        qDebug() << "(8)NCListView:select():" << row << " out of range=" << count();
        row = count() - 1;
    } else if (row < 0) {
        qDebug() << "(8)NCListView:select():" << row << " ***out of range=" << count();
        row = 0;
    }
    setCurrentRow(row);
}

void NCListView::changeList()
{
    clear();
    windowStart = windowEnd = 0;
    reloadTimer.start(FoldMs);
}

void NCListView::noList()
{
    windowStart = windowEnd = 0;
    clear();
    addItem(tr("List is not available."));
    setCurrentRow(0);
}

void NCListView::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    emit visibilityChanged(true);
}

void NCListView::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    emit visibilityChanged(false);
}
