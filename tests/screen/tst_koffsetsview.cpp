// The work-offsets table: columns and rows from the item, the floating button, the cells
// refreshed on every show, and accept writing the G-variables and sending the changed systems
// as one G10 L2 batch through the interpreter.
#include "panelcore.h"

#include <screen/gvarsview.h>
#include <screen/koffsetsview.h>
#include <screen/slabel.h>
#include <support/compilerrecords.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace
{

// The heading texts of the view's columns, left to right.
QStringList headings(const KOffsetsView &view, int cellWidth)
{
    // The order of findChildren does not follow the layout, so the labels are sorted by x first.
    // The leftmost label then gives the y of the heading line, and a label counts only if it lies
    // on that line and has the cell width. Callers must pass a cell width that differs from the 80
    // pixels of the row titles, such as 70. With no labels the loop body never runs, so first() is
    // not called on an empty list.
    QList<SLabel *> labels = view.findChildren<SLabel *>();
    std::sort(labels.begin(), labels.end(),
              [](const SLabel *a, const SLabel *b) { return a->x() < b->x(); });
    QStringList out;
    for (const SLabel *label : labels) {
        if (label->width() == cellWidth && label->y() == labels.first()->y())
            out << label->text();
    }
    return out;
}

// G-variable of axis k of system n.
int offsetVariable(int n, int k)
{
    // Systems lie 20 variables apart: system 2, axis 2 gives 5221 + 20 + 2 = 5243. The range of n
    // is not checked, which acceptSkipsBadCells_data uses to get 5201 for system 0 and 5401 for
    // system 10.
    return 5221 + 20 * (n - 1) + k;
}

} // namespace

// QtTest runs init() before each test function and before each of its data rows. A slot ending in
// _data only fills the table for the slot of the same name.
class TstKOffsetsView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void columnsAndRows_data();
    void columnsAndRows();
    void buttonPlace_data();
    void buttonPlace();
    void cellsOnEveryShow();
    void acceptUnchanged();
    void acceptSendsChangedSystems();
    void acceptSkipsBadCells_data();
    void acceptSkipsBadCells();
    void buttonPressAccepts();
    void builtByThePanelFill();
};

void TstKOffsetsView::init()
{
    // The compiler records are global, so anything left by an earlier test would show up in the
    // next takeCompilerRecords().
    ToCompiler.clear();
}

// The columns keep the order of the axes attribute and are not sorted, so "8;-1;7;3" gives V
// before A. An empty part means different things per attribute: in axes it is dropped, in
// system-titles it is kept as a blank title, so ";Top" titles the second row.
void TstKOffsetsView::columnsAndRows_data()
{
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("systems");
    QTest::addColumn<QString>("titles");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rowTitles");
    // clang-format off
    QTest::newRow("empty and letter parts dropped")
        << "0;;x;2" << "1;2" << ";Top" << QStringList{"X", "Z"} << QStringList{"", "Top"};
    QTest::newRow("fewer titles than rows")
        << "1" << "1;3;4" << "Front" << QStringList{"Y"} << QStringList{"Front", "", ""};
    QTest::newRow("axes outside 0 to 7 dropped")
        << "8;-1;7;3" << "2" << "" << QStringList{"V", "A"} << QStringList{""};
    // Unlike a bad axis, a bad system keeps its row and only loses its G-variable base. 2147483647
    // is the largest int, so multiplying it by 20 would overflow if the base were worked out
    // before the range check.
    QTest::newRow("systems outside 1 to 9")
        << "0" << "0;2147483647" << "" << QStringList{"X"} << QStringList{"", ""};
    // clang-format on
}

void TstKOffsetsView::columnsAndRows()
{
    QFETCH(QString, axes);
    QFETCH(QString, systems);
    QFETCH(QString, titles);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rowTitles);
    PanelFixture f;
    auto item = screenItem({"name=offsets", "axes=" + axes, "systems=" + systems,
                            "system-titles=" + titles, "wcell=70", "hcell=22"});
    KOffsetsView view(nullptr, item.get());
    // Construction only reads the item; the cells appear with the first show.
    QVERIFY(view.findChildren<QLineEdit *>().isEmpty());
    view.show();
    QCOMPARE(headings(view, 70), columns);
    QCOMPARE(view.rows.size(), rowTitles.size());
    for (int i = 0; i < rowTitles.size(); ++i) {
        const offset_display_t *row = view.rows.at(i);
        QCOMPARE(row->title->text(), rowTitles.at(i));
        QCOMPARE(row->title->size(), QSize(80, 22));
        int cells = 0;
        for (const QLineEdit *cell : row->cells) {
            // The cells array is indexed by axis number, not by column, so an axis without a
            // column leaves a null entry. With axes 0 and 2, cells[1] is null.
            if (!cell)
                continue;
            ++cells;
            QCOMPARE(cell->size(), QSize(70, 22));
        }
        QCOMPARE(cells, columns.size());
        QCOMPARE(row->itemPrefix, QString::asprintf("work-coordinates-%d-", row->system));
        // The range is tested first because offsetVariable() would overflow for the largest int;
        // the conditional below evaluates it for valid systems alone.
        const bool valid = row->system >= 1 && row->system <= 9;
        QCOMPARE(row->gvarBase, valid ? offsetVariable(row->system, 0) : -1);
    }
}

// A position counts only with two parts that are both nonzero. A null expected point therefore
// stands for a button that was not placed, and buttonPlace() relies on that after the resize.
void TstKOffsetsView::buttonPlace_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("x;y") << "30;40" << QPoint(30, 40);
    QTest::newRow("one part") << "30" << QPoint(0, 0);
    QTest::newRow("x 0") << "0;40" << QPoint(0, 0);
    QTest::newRow("y 0") << "30;0" << QPoint(0, 0);
}

void TstKOffsetsView::buttonPlace()
{
    QFETCH(QString, position);
    QFETCH(QPoint, expected);
    PanelFixture f;
    auto item = screenItem({"name=offsets", "axes=0", "systems=1", "bposition=" + position,
                            "bwidth=60", "bheight=25", "btitle=Apply"});
    KOffsetsView view(nullptr, item.get());
    QCOMPARE(view.buttonItem->attribute("position"), position);
    QCOMPARE(view.buttonItem->attribute("title"), QStringLiteral("Apply"));
    // The attributes are collected at construction, but the button itself is made on show, so
    // view.button must not be used before that.
    QCOMPARE(view.button, nullptr);
    view.resize(400, 200);
    view.show();
    QVERIFY(view.button);
    QCOMPARE(view.button->pos(), expected);
    QCOMPARE(view.button->size(), QSize(60, 25));
    // A resize puts a placed button back.
    view.button->move(5, 5);
    view.resize(500, 300);
    QCoreApplication::processEvents();
    // An unplaced button stays where it was moved, at 5,5, while a placed one returns to its
    // position.
    QCOMPARE(view.button->pos(), expected.isNull() ? QPoint(5, 5) : expected);
}

// Cells are filled from profile items named by the row's prefix and the lower-case axis letter,
// such as work-coordinates-2-x.
void TstKOffsetsView::cellsOnEveryShow()
{
    PanelFixture f;
    f.cnc->addItem(QStringLiteral("work-coordinates-2-x"), 12.5);
    f.cnc->addItem(QStringLiteral("work-coordinates-2-z"), 3.0);
    auto item = screenItem({"name=offsets", "axes=0;1;2", "systems=2"});
    KOffsetsView view(nullptr, item.get());
    view.show();
    const offset_display_t *row = view.rows.at(0);
    QCOMPARE(row->cells[0]->text(), QStringLiteral("12.5"));
    QCOMPARE(row->cells[2]->text(), QStringLiteral("3"));
    // No item for Y: the cell keeps its text.
    QCOMPARE(row->cells[1]->text(), QString());
    row->cells[1]->setText(QStringLiteral("kept"));
    // This edit is never accepted, so the next show must replace it with the stored 12.5.
    row->cells[0]->setText(QStringLiteral("99"));

    view.hide();
    f.cnc->addItem(QStringLiteral("work-coordinates-2-z"), -0.123456);
    view.show();
    // Built once; the second show only refreshes the cells.
    QCOMPARE(view.findChildren<QLineEdit *>().size(), 3);
    QCOMPARE(view.rows.at(0), row);
    QCOMPARE(row->cells[0]->text(), QStringLiteral("12.5"));
    QCOMPARE(row->cells[1]->text(), QStringLiteral("kept"));
    // The value -0.123456 is shown rounded, so a cell's text can differ slightly from the value
    // behind it.
    QCOMPARE(row->cells[2]->text(), QStringLiteral("-0.12346"));
}

// Accept uses two thresholds: one for writing a G-variable and a coarser one for sending its
// system. A change of 0.000005 falls between them, so the variable is written but no batch goes
// out.
void TstKOffsetsView::acceptUnchanged()
{
    PanelFixture f;
    f.cnc->setGVariable(offsetVariable(1, 0), 1.0);
    f.cnc->setGVariable(offsetVariable(1, 1), 2.0);
    auto item = screenItem({"name=offsets", "axes=0;1", "systems=1"});
    KOffsetsView view(nullptr, item.get());
    view.show();
    QCOMPARE(view.rows.at(0)->cells[0]->text(), QStringLiteral("1"));
    // Less than the change that counts, more than the G-variables' own tolerance.
    view.rows.at(0)->cells[0]->setText(QStringLiteral("1.000005"));
    view.accept();
    QCOMPARE(f.cnc->getFVariable(offsetVariable(1, 0)), 1.000005);
    QCOMPARE(f.cnc->getFVariable(offsetVariable(1, 1)), 2.0);
    QCOMPARE(takeCompilerRecords(), QStringList());
}

void TstKOffsetsView::acceptSendsChangedSystems()
{
    PanelFixture f;
    // With 100 pulses per unit the expected steps are the values times 100, for example 1.25
    // becomes 125.
    for (int axis = 0; axis < 8; ++axis)
        f.cnc->axisPulsesPerUnit[size_t(axis)] = 100.0;
    QVERIFY(f.cnc->interpreter());
    // System n gets n, n + 0.25 and n + 0.5 for X, Y and Z, so each number in a record can be
    // traced to one system and axis.
    for (int n = 1; n <= 3; ++n)
        for (int k = 0; k < 3; ++k)
            f.cnc->setGVariable(offsetVariable(n, k), n + 0.25 * k);
    auto item = screenItem({"name=offsets", "axes=1;0", "systems=1;2;3"});
    KOffsetsView view(nullptr, item.get());
    view.show();
    // The axes attribute lists Y first, yet cells[0] is still X. Rows 0 and 2 are edited, so
    // systems 1 and 3 are sent and system 2 gets no record.
    view.rows.at(0)->cells[0]->setText(QStringLiteral("5"));
    view.rows.at(2)->cells[1]->setText(QStringLiteral("-2"));
    view.accept();
    // X, Y, Z, A, B, C in steps, then 2 and the system; Z has no column and goes as stored.
    QCOMPARE(takeCompilerRecords(), (QStringList{"start", "10 500 125 150 0 0 0 2 1",
                                                 "10 300 -200 350 0 0 0 2 3", "888", "end"}));
    QCOMPARE(f.cnc->getFVariable(offsetVariable(1, 0)), 5.0);
    QCOMPARE(f.cnc->getFVariable(offsetVariable(3, 1)), -2.0);
    // The profile items follow the G-variables.
    QCOMPARE(f.cnc->getItem(QStringLiteral("work-coordinates-3-y"))->Value, -2.0);
    // Nothing changed since: no batch.
    view.accept();
    QCOMPARE(takeCompilerRecords(), QStringList());
}

void TstKOffsetsView::acceptSkipsBadCells_data()
{
    QTest::addColumn<QString>("systems");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("variable");
    QTest::newRow("not a number") << "1"
                                  << "1,5x" << offsetVariable(1, 0);
    QTest::newRow("empty") << "1"
                           << "" << offsetVariable(1, 0);
    QTest::newRow("not finite") << "1"
                                << "inf" << offsetVariable(1, 0);
    // 5221 + 20 (n - 1) would reach unrelated G-variables.
    QTest::newRow("system 0") << "0"
                              << "5" << offsetVariable(0, 0);
    QTest::newRow("system 10") << "10"
                               << "5" << offsetVariable(10, 0);
}

void TstKOffsetsView::acceptSkipsBadCells()
{
    QFETCH(QString, systems);
    QFETCH(QString, text);
    QFETCH(int, variable);
    PanelFixture f;
    // The marker 4.0 differs from the 5 typed for the bad systems, so a stray write is visible.
    f.cnc->setVariable(variable, 4.0);
    auto item = screenItem({"name=offsets", "axes=0", "systems=" + systems});
    KOffsetsView view(nullptr, item.get());
    view.show();
    view.rows.at(0)->cells[0]->setText(text);
    view.accept();
    QCOMPARE(f.cnc->getFVariable(variable), 4.0);
    QCOMPARE(takeCompilerRecords(), QStringList());
}

void TstKOffsetsView::buttonPressAccepts()
{
    PanelFixture f;
    auto item = screenItem(
        {"name=offsets", "axes=2", "systems=4", "bposition=10;10", "bwidth=40", "bheight=20"});
    KOffsetsView view(nullptr, item.get());
    view.resize(300, 200);
    view.show();
    view.rows.at(0)->cells[2]->setText(QStringLiteral("7.5"));
    // Accept runs on the press, so the results are checked before the button is released.
    QTest::mousePress(view.button, Qt::LeftButton);
    QCOMPARE(f.cnc->getFVariable(offsetVariable(4, 2)), 7.5);
    // One changed system makes four records: start, the system's line, 888 and end.
    QCOMPARE(takeCompilerRecords().size(), 4);
    QTest::mouseRelease(view.button, Qt::LeftButton);
}

// Here the panel creates the views from screen items: widget-name selects the panel and type
// selects the view class. The second item checks that a different type in the same panel gets its
// own view.
void TstKOffsetsView::builtByThePanelFill()
{
    PanelFixture f;
    f.addScreenItem({"type=offsetsview", "widget-name=panel", "axes=0", "systems=1", "width=300"});
    f.addScreenItem({"type=varsview", "widget-name=panel", "cols=2", "rows=1"});
    ZelItemsWidget panel(nullptr, QStringLiteral("panel"));
    panel.fill();
    auto *offsets = panel.findChild<KOffsetsView *>();
    QVERIFY(offsets);
    QCOMPARE(offsets->axes, QVector<int>{0});
    QCOMPARE(offsets->width(), 300);
    QVERIFY(panel.findChild<GVarsView *>());
}

ZEL_TEST(TstKOffsetsView)
#include "tst_koffsetsview.moc"
