/*
 * Drives a list view against jobs built in memory and checks which rows it ends up holding. A test
 * points the view at a job, calls selectLine() and then waits in the event loop, because the rows
 * may come later, while the view's select timer runs. The shared 1000-line job is made anew before
 * each test; tests about particular line texts build a small job of their own.
 */
#include <nc/zeljob.h>
#include <support/zeltestregistry.h>
#include <views/nclistview.h>

#include <QtTest>

// The list view's window of job lines around the selected one, its prefixes, and a selection
// that waits for the job to load.
class TstNCListView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void selectShowsWindow_data();
    void selectShowsWindow();
    void numberedLinesKeepTheirText();
    void longLinesAreShownCut();
    void selectionWaitsForTheJob();
    void noList();

private:
    std::unique_ptr<ZelJob> m_job;
};

// Line i carries X i, so a row's text tells its index in the job. The two blanks after G1 are
// expected to be shown as one.
void TstNCListView::init()
{
    m_job.reset(new ZelJob(nullptr, false));
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("G1  X%1").arg(i);
    m_job->loadStringList(lines);
}

void TstNCListView::selectShowsWindow_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::newRow("line 1") << 1 << 0 << 100 << 1;
    QTest::newRow("line 500") << 500 << 497 << 100 << 3;
    QTest::newRow("the last line") << 999 << 996 << 4 << 3;
    QTest::newRow("past the last line") << 1001 << 998 << 2 << 1;
}

void TstNCListView::selectShowsWindow()
{
    QFETCH(int, line);
    QFETCH(int, first);
    QFETCH(int, rows);
    NCListView view;
    view.job = m_job.get();
    view.changeList();
    view.selectLine(line);
    QTRY_VERIFY(!view.selectTimer.isActive() && view.count() > 0);
    QCOMPARE(view.windowStart, first);
    QCOMPARE(view.count(), rows);
    QCOMPARE(view.item(0)->text(), QStringLiteral("%1: G1 X%2").arg(first + 1).arg(first));
    QCOMPARE(view.item(rows - 1)->text(),
             QStringLiteral("%1: G1 X%2").arg(first + rows).arg(first + rows - 1));
    QTEST(view.currentRow(), "row");

    // The next and previous lines move from the selected row.
    const int next = first + view.currentRow() + 1;
    view.selectNext();
    // targetLine takes the next line unclamped, while the selection stops at the job's end: from
    // 999 the target is 1000 and the view stays on 999.
    QCOMPARE(view.targetLine, next);
    QTRY_VERIFY(!view.selectTimer.isActive());
    QCOMPARE(view.windowStart + view.currentRow(), qMin(next, 999));
}

// A leading capital N keeps the line's own number; the other lines, n20 among them, get their
// 1-based number in front.
void TstNCListView::numberedLinesKeepTheirText()
{
    ZelJob job(nullptr, false);
    QStringList lines{"N10 G0 X0", "  G1   X5", "n20 G1"};
    job.loadStringList(lines);
    NCListView view;
    view.job = &job;
    view.selectLine(0);
    QTRY_COMPARE(view.count(), 3);
    QCOMPARE(view.item(0)->text(), QString("N10 G0 X0"));
    QCOMPARE(view.item(1)->text(), QString("2: G1 X5"));
    QCOMPARE(view.item(2)->text(), QString("3: n20 G1"));
}

// A row shows at most 1000 characters of its line, then "...": a 30 MB line is not laid out.
void TstNCListView::longLinesAreShownCut()
{
    ZelJob job(nullptr, false);
    const QString long1000 = QString(998, QLatin1Char('A'));
    // The second line has exactly 1000 characters and stays whole; the B makes the third 1001, so
    // its bracket is cut. Blanks collapse before the count, so the last line is not cut.
    QStringList lines{"G0 " + QString(30000000, QLatin1Char('X')), "(" + long1000 + ")",
                      "(" + long1000 + "B)", "G1" + QString(3000, QLatin1Char(' ')) + "X5"};
    job.loadStringList(lines);
    NCListView view;
    view.job = &job;
    view.selectLine(0);
    QTRY_COMPARE(view.count(), 4);
    QCOMPARE(view.item(0)->text(),
             "1: G0 " + QString(997, QLatin1Char('X')) + QStringLiteral("..."));
    QCOMPARE(view.item(1)->text(), "2: (" + long1000 + ")");
    QCOMPARE(view.item(2)->text(), "3: (" + long1000 + "B...");
    QCOMPARE(view.item(3)->text(), QString("4: G1 X5"));
}

void TstNCListView::selectionWaitsForTheJob()
{
    NCListView view;
    view.job = m_job.get();
    m_job->holdReady(true);
    m_job->loadProgress = 0.5;
    view.selectLine(10);
    // Many ticks of the select timer pass while the job is below 99 %.
    QSignalSpy ticks(&view.selectTimer, &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 3);
    QCOMPARE(view.count(), 0);
    QVERIFY(view.selectTimer.isActive());
    m_job->loadProgress = 0.99;
    QTRY_VERIFY(!view.selectTimer.isActive());
    QCOMPARE(view.windowStart, 7);
    QCOMPARE(view.currentRow(), 3);
    m_job->holdReady(false);
}

void TstNCListView::noList()
{
    NCListView view;
    view.job = m_job.get();
    view.selectLine(5);
    QTRY_VERIFY(view.count() > 0);
    view.noList();
    QCOMPARE(view.count(), 1);
    QCOMPARE(view.item(0)->text(), QString("List is not available."));
    QCOMPARE(view.currentRow(), 0);
    QCOMPARE(view.windowStart, 0);
    QCOMPARE(view.windowEnd, 0);
}

ZEL_TEST(TstNCListView)
#include "tst_nclistview.moc"
