// The laser material list on a temporary profile, offscreen: the places its item gives, when
// it hides itself, the mode files it lists and the load of the chosen one.
#include "cutchartprofilerig.h"

#include <core/kxmlitem.h>
#include <core/laser_cutting_mode_t.h>
#include <process/gui/kmateriallistview.h>
#include <screen/ksvgbutton.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QListWidget>
#include <QtTest>

namespace
{

// A laser profile whose modes folder holds two mode files; the edited mode is mode 2.
class MaterialRig : public CutchartProfileRig
{
public:
    MaterialRig() : CutchartProfileRig(QStringLiteral("cc.sqlite"))
    {
        core->laser_cutting = true;
        // The press on the button loads into the mode this variable names, which is why the tests
        // below read the result back through getOrCreateLaserMode(2).
        core->setGVariable(8472, 2);
        const QString modes = path("profiles/P1/Cutcharts/Laser/Modes/");
        // A constructor cannot stop a test with QVERIFY, so the outcome is kept in a flag that a
        // test depending on the files checks first. If a.json fails, && skips b.json as well.
        filesWritten = writeTestFile(modes + "a.json", "{\"ModeName\": \"Steel 2\", \"speed\": 1200}") &&
                       writeTestFile(modes + "b.json", "{\"ModeName\": \"Alu 3\", \"speed\": 900}");
    }

    // The item of the list with the attributes given.
    KXmlItem *item(const QList<QPair<QString, QString>> &attributes)
    {
        KXmlItem *made = core->addItem(QStringLiteral("laser-material-list"), 0.0);
        for (const auto &a : attributes)
            made->setAttribute(a.first, a.second);
        return made;
    }

    bool filesWritten = false;
};

} // namespace

class TstKMaterialListView : public QObject
{
    Q_OBJECT

private slots:
    void places_data();
    void places();
    void hiddenOnlyForOne_data();
    void hiddenOnlyForOne();
    void listsTheModesAndLoadsTheChosenOne();
    void pressWithoutRowOnlyHides();
    void dieBoardLoadsTheMaterialsCutchart();
};

// The column parts selects the attribute under test: 4 stands for "list" (x, y, width, height) and
// 5 for "button", which carries the name of its skin as a fifth part.
void TstKMaterialListView::places_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parts");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("place");
    // Splitting gives five pieces, one of them empty. Without it 10, 20, 200 and 300 remain,
    // exactly the four wanted, so the text is accepted.
    QTest::newRow("empty part dropped") << "10;;20;200;300" << 4 << true
                                        << QList<int>({10, 20, 200, 300});
    QTest::newRow("three parts") << "1;2;3" << 4 << false << QList<int>();
    QTest::newRow("five parts for four") << "1;2;3;4;5" << 4 << false << QList<int>();
    QTest::newRow("no number") << "1;2;x;4" << 4 << false << QList<int>();
    // Only decimal digits count as a number here: a hexadecimal first part rejects the whole text,
    // although the other three parts are good.
    QTest::newRow("not decimal") << "0x10;2;3;4" << 4 << false << QList<int>();
    QTest::newRow("empty") << "" << 4 << false << QList<int>();
    // The fifth part is no number, yet the text is valid: only the first four parts are read as
    // the place.
    QTest::newRow("button with its skin") << "5;6;40;30;_ok" << 5 << true
                                          << QList<int>({5, 6, 40, 30});
    QTest::newRow("button of four parts") << "5;6;40;30" << 5 << false << QList<int>();
}

void TstKMaterialListView::places()
{
    QFETCH(QString, text);
    QFETCH(int, parts);
    QFETCH(bool, valid);
    QFETCH(QList<int>, place);
    // The array starts at -1 so that a rejected text can be seen to leave it untouched. "1;2;x;4"
    // must not leave 1 and 2 behind from the parts before the bad one.
    int got[4] = {-1, -1, -1, -1};
    QCOMPARE(KMaterialListView::parsePlace(text, parts, got), valid);
    if (valid)
        QCOMPARE(QList<int>({got[0], got[1], got[2], got[3]}), place);
    else
        QCOMPARE(QList<int>({got[0], got[1], got[2], got[3]}), QList<int>({-1, -1, -1, -1}));

    // On the panel: a list of that place, or none; the same for the button.
    MaterialRig rig;
    const QString attribute = parts == 4 ? QStringLiteral("list") : QStringLiteral("button");
    QWidget parent;
    // The view is given to the parent widget, and the parent is declared after the rig. It is
    // therefore destroyed first, while the core object that holds the item still exists.
    auto *view = new KMaterialListView(&parent, rig.item({{attribute, text}}));
    parent.show();
    QVERIFY(view->isBuilt());
    QWidget *made = parts == 4 ? static_cast<QWidget *>(view->list()) : view->button();
    QCOMPARE(made != nullptr, valid);
    // The item has just one of the two attributes, so the other widget must be missing whether or
    // not the text was valid.
    QVERIFY(parts == 4 ? !view->button() : !view->list());
    if (valid) {
        int x = 0, y = 0, width = 0, height = 0;
        QVERIFY(view->getFlexData(made, x, y, width, height));
        QCOMPARE(QList<int>({x, y, width, height}), place);
    }
}

void TstKMaterialListView::hiddenOnlyForOne_data()
{
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1") << "1" << false;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("empty") << "" << true;
}

void TstKMaterialListView::hiddenOnlyForOne()
{
    QFETCH(QString, hidden);
    MaterialRig rig;
    QWidget parent;
    auto *view = new KMaterialListView(&parent, rig.item({{"hidden", hidden}}));
    parent.show();
    QTEST(view->isVisible(), "shown");
    // The timer has to run exactly while the view shows: a hidden view has timer id 0, a visible
    // one a nonzero id.
    QCOMPARE(view->timerId() != 0, view->isVisible());
}

void TstKMaterialListView::listsTheModesAndLoadsTheChosenOne()
{
    MaterialRig rig;
    QVERIFY(rig.filesWritten);
    // A known starting value, so that "Alu 3" in the variable after the press can only come from
    // the load.
    rig.core->setSVariable(7681, QStringLiteral("none"));
    QWidget parent;
    auto *view = new KMaterialListView(
        &parent, rig.item({{"list", "10;20;200;300"}, {"button", "220;20;40;40;_ok"}}));
    parent.show();
    QVERIFY(view->timerId() != 0);
    QVERIFY(view->list() && view->button());
    QStringList listed;
    for (int row = 0; row < view->list()->count(); ++row)
        listed << view->list()->item(row)->text();
    // The files in name order: a.json, b.json.
    QCOMPARE(listed, QStringList({"Steel 2", "Alu 3"}));
    QCOMPARE(view->paths(), QStringList({rig.path("profiles/P1/Cutcharts/Laser/Modes/a.json"),
                                         rig.path("profiles/P1/Cutcharts/Laser/Modes/b.json")}));

    view->list()->setCurrentRow(1);
    // The signal is emitted directly, without a mouse event. The checks that follow run no event
    // loop, so the load and the hiding must be complete when the emit returns.
    emit static_cast<QAbstractButton *>(view->button())->pressed();
    QCOMPARE(rig.core->getSVariable(7681), QString("Alu 3"));
    // Row 1 is b.json, whose speed is 900; a.json would have given 1200, so the value also tells
    // which file was read.
    QCOMPARE(rig.core->getOrCreateLaserMode(2)->speed, 900.0);
    QVERIFY(!view->isVisible());
    QCOMPARE(view->timerId(), 0);

    // The next show reads the folder again.
    QVERIFY(QFile::remove(rig.path("profiles/P1/Cutcharts/Laser/Modes/a.json")));
    // One row is expected, not three: the show must clear the two old rows before it adds what the
    // folder now holds.
    view->show();
    QCOMPARE(view->list()->count(), 1);
    QCOMPARE(view->list()->item(0)->text(), QString("Alu 3"));
}

void TstKMaterialListView::pressWithoutRowOnlyHides()
{
    MaterialRig rig;
    QVERIFY(rig.filesWritten);
    rig.core->setSVariable(7681, QStringLiteral("none"));
    // A marker value found in neither mode file (1200 and 900), so any load by the press would
    // change it.
    rig.core->getOrCreateLaserMode(2)->speed = 5;
    QWidget parent;
    auto *view = new KMaterialListView(
        &parent, rig.item({{"list", "10;20;200;300"}, {"button", "220;20;40;40;_ok"}}));
    parent.show();
    QCOMPARE(view->list()->currentRow(), -1);
    emit static_cast<QAbstractButton *>(view->button())->pressed();
    QVERIFY(!view->isVisible());
    QCOMPARE(rig.core->getSVariable(7681), QString("none"));
    QCOMPARE(rig.core->getOrCreateLaserMode(2)->speed, 5.0);
}

void TstKMaterialListView::dieBoardLoadsTheMaterialsCutchart()
{
    MaterialRig rig;
    rig.core->laser_die_board = 1;
    const QString json = rig.path("profiles/P1/Cutcharts/JSON/");
    // The two entries of cutchart_modes go to the laser modes by their position: the first, speed
    // 11, to mode 0 and the second, speed 22, to mode 1. The edited mode 2 plays no part here.
    QVERIFY(writeTestFile(json + "Alu 3.json",
                          "{\"ModeName\": \"Alu 3\", \"cutchart_modes\": "
                          "[{\"speed\": 11}, {\"speed\": 22}]}"));
    QVERIFY(writeTestFile(json + "Steel 2.json", "{\"ModeName\": \"Steel 2\"}"));
    QWidget parent;
    auto *view = new KMaterialListView(
        &parent, rig.item({{"list", "10;20;200;300"}, {"button", "220;20;40;40;_ok"}}));
    parent.show();
    // The die-board layout lists the JSON folder, not the modes folder.
    QCOMPARE(view->names(), QStringList({"Alu 3", "Steel 2"}));
    // Row 0 is "Alu 3" in this layout, whereas the modes folder would have put "Steel 2" there.
    view->list()->setCurrentRow(0);
    emit static_cast<QAbstractButton *>(view->button())->pressed();
    QCOMPARE(rig.core->getSVariable(7681), QString("Alu 3"));
    QCOMPARE(rig.core->getOrCreateLaserMode(0)->speed, 11.0);
    QCOMPARE(rig.core->getOrCreateLaserMode(1)->speed, 22.0);
    QVERIFY(!view->isVisible());
}

ZEL_TEST(TstKMaterialListView)
#include "tst_kmateriallistview.moc"
