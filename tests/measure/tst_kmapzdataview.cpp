/*
 * Checks the height map's list view against a live core, reading the results back from the
 * widget's own layout. init() builds the rig before the core and empties the map, so a view made
 * afterwards starts with the header row alone. The tests append points straight to the map and set
 * its refreshView flag by hand, then either call refreshData() directly or leave the work to the
 * view's timer. rows() turns the laid-out labels back into text for comparison.
 */
#include "macroprofilerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/kmapzdataview.h>
#include <nc/kheightmap.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// The height map's point list on a real core object: its size from the screen item, its rows
// newest first, and its refresh while shown.
class TstKMapZDataView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sizeFromTheItem_data();
    void sizeFromTheItem();
    void newestPointOnTop();
    void clearedMapShowsTheHeader();
    void refreshOnlyWhileShown();

private:
    // Valid only between init() and cleanup(), while m_cnc holds a core.
    KHeightMap &map() { return *m_cnc->heightMap(); }
    void add(double x, double y, double z) { map().points.append(new X3Point(x, y, z)); }
    // The texts of every row, the header first, three a row.
    static QList<QStringList> rows(const KMapZDataView &view);

    // Declared before m_cnc so that default destruction, like cleanup(), releases the core first.
    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
};

QList<QStringList> TstKMapZDataView::rows(const KMapZDataView &view)
{
    QList<QStringList> result;
    for (int i = 0; i < view.rowsLayout->count(); ++i) {
        // layout() is null for the stretch below the rows, which is how that item is skipped.
        QLayout *row = view.rowsLayout->itemAt(i)->layout();
        if (!row)
            continue;
        QStringList texts;
        for (int j = 0; j < row->count(); ++j)
            texts << qobject_cast<SLabel *>(row->itemAt(j)->widget())->text();
        result << texts;
    }
    return result;
}

void TstKMapZDataView::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    map().clearPoints();
    map().refreshView = false;
}

void TstKMapZDataView::cleanup()
{
    m_cnc.reset();
    m_rig.reset();
}

// The columns share the width less 16: (316 - 16) / 3 - 1 = 99; without a width 100 / 3 - 1.
void TstKMapZDataView::sizeFromTheItem_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("fixedWidth");
    QTest::addColumn<int>("fixedHeight");
    QTest::addColumn<int>("labelWidth");
    QTest::newRow("316") << "316"
                         << "200" << 316 << 200 << 99;
    // The prefixes choose the base: 0x13c is 256 + 48 + 12 = 316 and octal 0310 is 3 * 64 + 8 =
    // 200.
    QTest::newRow("hexadecimal") << "0x13c"
                                 << "0310" << 316 << 200 << 99;
    // Here -1 means that no fixed size is expected; the label width is the integer 100 / 3 = 33,
    // less 1.
    QTest::newRow("no number") << "wide"
                               << "" << -1 << -1 << 32;
}

void TstKMapZDataView::sizeFromTheItem()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, fixedWidth);
    QFETCH(int, fixedHeight);
    QFETCH(int, labelWidth);
    KXmlItem item;
    item.setAttribute(QStringLiteral("width"), width);
    item.setAttribute(QStringLiteral("height"), height);
    KMapZDataView view(nullptr, &item);
    if (fixedWidth > 0) {
        QCOMPARE(view.minimumWidth(), fixedWidth);
        QCOMPARE(view.maximumWidth(), fixedWidth);
    } else {
        // QWIDGETSIZE_MAX is Qt's default maximum, so the width was left unconstrained.
        QCOMPARE(view.maximumWidth(), QWIDGETSIZE_MAX);
    }
    if (fixedHeight > 0)
        QCOMPARE(view.maximumHeight(), fixedHeight);
    else
        QCOMPARE(view.maximumHeight(), QWIDGETSIZE_MAX);
    QCOMPARE(rows(view), (QList<QStringList>{{"X", "Y", "Z"}}));
    const QLayout *header = view.rowsLayout->itemAt(0)->layout();
    for (int j = 0; j < 3; ++j)
        QCOMPARE(header->itemAt(j)->widget()->maximumWidth(), labelWidth);
    QCOMPARE(view.focusPolicy(), Qt::NoFocus);
    QCOMPARE(view.scrollArea->focusPolicy(), Qt::NoFocus);
}

void TstKMapZDataView::newestPointOnTop()
{
    KMapZDataView view(nullptr, nullptr);
    add(1, 2, 3);
    // 0.0004 lies below half of the last of three decimals and must show as 0.000.
    add(10.5, -2.25, 0.0004);
    map().refreshView = true;
    view.refreshData();
    QCOMPARE(rows(view),
             (QList<QStringList>{
                 {"X", "Y", "Z"}, {"10.500", "-2.250", "0.000"}, {"1.000", "2.000", "3.000"}}));
    QVERIFY(!map().refreshView);
    // A third point: the list is made anew, the stretch still last.
    add(7, 8, 9);
    map().refreshView = true;
    view.refreshData();
    QCOMPARE(rows(view).size(), 4);
    QCOMPARE(rows(view).at(1), (QStringList{"7.000", "8.000", "9.000"}));
    QVERIFY(view.rowsLayout->itemAt(view.rowsLayout->count() - 1)->spacerItem());
}

void TstKMapZDataView::clearedMapShowsTheHeader()
{
    KMapZDataView view(nullptr, nullptr);
    add(1, 2, 3);
    map().refreshView = true;
    view.refreshData();
    // The flag is not set by hand this time: clearZMap() and the next refreshData() must drop the
    // old row between them.
    m_cnc->clearZMap();
    view.refreshData();
    QCOMPARE(rows(view), (QList<QStringList>{{"X", "Y", "Z"}}));
}

// Hidden, the view runs no timer and the changed flag stays set; shown, the first tick lists
// the map and clears it.
void TstKMapZDataView::refreshOnlyWhileShown()
{
    KMapZDataView view(nullptr, nullptr);
    view.show();
    QVERIFY(view.timerId != 0);
    view.hide();
    QCOMPARE(view.timerId, 0);
    add(4, 5, 6);
    map().refreshView = true;
    // Gives a timer left running by hide() a chance to fire before the list is checked.
    QCoreApplication::processEvents();
    QCOMPARE(rows(view).size(), 1);
    QVERIFY(map().refreshView);
    view.show();
    // Spins the event loop until the timer has added the point below the header.
    QTRY_COMPARE(rows(view).size(), 2);
    // Checked without waiting: the flag must already be down once the new row is seen.
    QVERIFY(!map().refreshView);
}

ZEL_TEST(TstKMapZDataView)
#include "tst_kmapzdataview.moc"
