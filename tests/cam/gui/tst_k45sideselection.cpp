// The knife-45 side list: the rows of both lists of cuts, their button ids, the highlight kept
// across a rebuild, "Highlight all" and a rebuild without a first list.
#include <cam/gui/k45sideselection.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// A list of `n` cuts; the widget only counts them.
QList<cut_k45_t *> cuts(int n)
{
    return QList<cut_k45_t *>(QVector<cut_k45_t *>(n, nullptr).toList());
}

// The grid row of a widget of the list's content.
int rowOf(const K45SideSelection &list, QWidget *w)
{
    int row = -1, column = -1, rows = 0, columns = 0;
    list.grid->getItemPosition(list.grid->indexOf(w), &row, &column, &rows, &columns);
    return row;
}

int columnOf(const K45SideSelection &list, QWidget *w)
{
    int row = -1, column = -1, rows = 0, columns = 0;
    list.grid->getItemPosition(list.grid->indexOf(w), &row, &column, &rows, &columns);
    return column;
}

QList<QRadioButton *> highlights(const K45SideSelection &list)
{
    return list.highlights45 + list.highlights180;
}

// The list shown as a window with the rows of `n45` knife-45 and `n180` knife-180 cuts.
struct ShownList {
    ShownList(int n45, int n180) : cuts45(cuts(n45)), cuts180(cuts(n180))
    {
        list.resize(300, 300);
        list.show();
        list.updateList(&cuts45, &cuts180);
    }
    K45SideSelection list;
    QList<cut_k45_t *> cuts45;
    QList<cut_k45_t *> cuts180;
};

} // namespace

class TstK45SideSelection : public QObject
{
    Q_OBJECT

private slots:
    void emptyLists();
    void rows();
    void highlightKept_data();
    void highlightKept();
    void highlightAll();
    void nullFirstList();
};

void TstK45SideSelection::emptyLists()
{
    K45SideSelection list;
    list.resize(300, 200);
    list.show();
    QCOMPARE(list.scrollArea->geometry(), list.rect());
    list.resize(320, 400);
    QCOMPARE(list.scrollArea->geometry(), list.rect());
    QCOMPARE(list.highlightAllButton->text(), QString("Highlight all"));
    int row = -1, column = -1, rows = 0, columns = 0;
    list.grid->getItemPosition(list.grid->indexOf(list.highlightAllButton), &row, &column, &rows,
                               &columns);
    QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({0, 0, 1, 3}));
    QVERIFY(list.highlightGroup && !list.highlightGroup->exclusive());
    QVERIFY(list.sideGroup && !list.sideGroup->exclusive());

    QList<cut_k45_t *> none;
    list.updateList(&none, &none);
    QCOMPARE(list.grid->count(), 1);
    QVERIFY(list.highlights45.isEmpty() && list.sides180.isEmpty() && list.numbers45.isEmpty());
    QVERIFY(list.highlightGroup->buttons().isEmpty());
    // A null second list counts as empty.
    QList<cut_k45_t *> two = cuts(2);
    list.updateList(&two, nullptr);
    QCOMPARE(list.numbers45.size(), 2);
    QVERIFY(list.numbers180.isEmpty());
}

// Three knife-45 and two knife-180 cuts: rows 1 to 5, numbered so, the knife-180 cuts in rows 4
// and 5; the stretch below the last row but one; the buttons get the group's automatic ids in
// row order.
void TstK45SideSelection::rows()
{
    K45SideSelection list;
    QList<cut_k45_t *> first = cuts(1);
    list.updateList(&first, nullptr);
    QCOMPARE(list.grid->rowStretch(3), 1);
    QList<cut_k45_t *> knife45 = cuts(3);
    QList<cut_k45_t *> knife180 = cuts(2);
    list.updateList(&knife45, &knife180);
    QCOMPARE(list.numbers45.size(), 3);
    QCOMPARE(list.highlights45.size(), 3);
    QCOMPARE(list.sides45.size(), 3);
    QCOMPARE(list.numbers180.size(), 2);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(list.numbers45.at(i)->text(), QString::number(i + 1));
        QCOMPARE(rowOf(list, list.numbers45.at(i)), i + 1);
        QCOMPARE(rowOf(list, list.highlights45.at(i)), i + 1);
        QCOMPARE(rowOf(list, list.sides45.at(i)), i + 1);
        QCOMPARE(columnOf(list, list.numbers45.at(i)), 0);
        QCOMPARE(columnOf(list, list.highlights45.at(i)), 1);
        QCOMPARE(columnOf(list, list.sides45.at(i)), 2);
    }
    for (int j = 0; j < 2; ++j) {
        QCOMPARE(list.numbers180.at(j)->text(), QString::number(4 + j));
        QCOMPARE(rowOf(list, list.numbers180.at(j)), 4 + j);
        QCOMPARE(rowOf(list, list.highlights180.at(j)), 4 + j);
        QCOMPARE(rowOf(list, list.sides180.at(j)), 4 + j);
    }
    QCOMPARE(list.grid->rowStretch(7), 1);
    QCOMPARE(list.grid->rowStretch(3), 0);
    QCOMPARE(list.grid->columnStretch(3), 1);
    QCOMPARE(list.grid->count(), 1 + 5 * 3);
    const QList<QRadioButton *> all = highlights(list);
    const QList<QCheckBox *> sides = list.sides45 + list.sides180;
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(list.highlightGroup->id(all.at(k)), -(k + 2));
        QCOMPARE(list.sideGroup->id(sides.at(k)), -(k + 2));
        QVERIFY(!sides.at(k)->isChecked());
        QVERIFY(all.at(k)->text().isEmpty());
    }
}

void TstK45SideSelection::highlightKept_data()
{
    QTest::addColumn<int>("knife45");
    QTest::addColumn<int>("knife180");
    QTest::addColumn<int>("checked");
    QTest::newRow("two cuts") << 2 << 0 << 1;
    QTest::newRow("the second in the other list") << 1 << 1 << 1;
    QTest::newRow("more cuts") << 0 << 4 << 1;
    QTest::newRow("one cut") << 1 << 0 << -1;
}

// The highlight button checked before a rebuild is checked again at its position when the
// rebuilt list reaches it; the others are not.
void TstK45SideSelection::highlightKept()
{
    QFETCH(int, knife45);
    QFETCH(int, knife180);
    QFETCH(int, checked);
    ShownList shown(2, 1);
    K45SideSelection &list = shown.list;
    highlights(list).at(1)->click();
    QVERIFY(highlights(list).at(1)->isChecked());
    QCOMPARE(list.highlightGroup->checkedId(), -3);

    QList<cut_k45_t *> c = cuts(knife45);
    QList<cut_k45_t *> d = cuts(knife180);
    list.updateList(&c, &d);
    const QList<QRadioButton *> now = highlights(list);
    for (int k = 0; k < now.size(); ++k)
        QCOMPARE(now.at(k)->isChecked(), k == checked);
}

// "Highlight all" sets every highlight on, then off, reporting hl_changed(0) each time and no
// click of the group.
void TstK45SideSelection::highlightAll()
{
    ShownList shown(2, 2);
    K45SideSelection &list = shown.list;
    QSignalSpy changed(&list, &K45SideSelection::hl_changed);
    QSignalSpy clicked(list.highlightGroup, &QButtonGroup::idClicked);
    QTest::mouseClick(list.highlightAllButton, Qt::LeftButton);
    QVERIFY(list.highlightAll);
    for (QRadioButton *button : highlights(list))
        QVERIFY(button->isChecked());
    QTest::mouseClick(list.highlightAllButton, Qt::LeftButton);
    QVERIFY(!list.highlightAll);
    for (QRadioButton *button : highlights(list))
        QVERIFY(!button->isChecked());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    QCOMPARE(changed.at(1).at(0).toInt(), 0);
    QCOMPARE(clicked.count(), 0);
    // A click of a row's button is the group's to report.
    list.sides180.at(1)->click();
    QSignalSpy sideClicked(list.sideGroup, &QButtonGroup::idClicked);
    list.sides180.at(0)->click();
    QCOMPARE(sideClicked.count(), 1);
    QCOMPARE(sideClicked.at(0).at(0).toInt(), -4);
}

void TstK45SideSelection::nullFirstList()
{
    ShownList shown(2, 1);
    K45SideSelection &list = shown.list;
    QRadioButton *second = list.highlights45.at(1);
    QCheckBox *side = list.sides180.at(0);
    second->setChecked(true);
    side->setChecked(true);
    QList<cut_k45_t *> more = cuts(4);
    list.updateList(nullptr, &more);
    QCOMPARE(list.highlights45.size(), 2);
    QCOMPARE(list.highlights180.size(), 1);
    QCOMPARE(list.highlights45.at(1), second);
    QCOMPARE(list.sides180.at(0), side);
    QVERIFY(second->isChecked());
    QVERIFY(side->isChecked());
    QCOMPARE(list.grid->count(), 1 + 3 * 3);
}

ZEL_TEST(TstK45SideSelection)
#include "tst_k45sideselection.moc"
