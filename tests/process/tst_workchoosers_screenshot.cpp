// A fixture screen with the cut chart database chooser and the laser material list on a real
// X server (xvfb-run -a): the chooser's entries and its drawn text, the list at the rectangle
// its item gives and its two mode names drawn in its first rows.
#include "cutchartprofilerig.h"

#include <core/kxmlitem.h>
#include <process/gui/kcutchartscombobox.h>
#include <process/gui/kmateriallistview.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QListWidget>
#include <QtTest>

class TstWorkChoosersScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void chooserAndMaterialList();
};

void TstWorkChoosersScreenshot::chooserAndMaterialList()
{
    CutchartProfileRig rig(QStringLiteral("cc.sqlite"));
    const QString cutcharts = rig.path("profiles/P1/Cutcharts/");
    QVERIFY(writeTestFile(cutcharts + "a.sqlite", "x"));
    QVERIFY(writeTestFile(cutcharts + "B.sqlite", "x"));
    QVERIFY(writeTestFile(cutcharts + "Laser/Modes/a.json", "{\"ModeName\": \"Steel 2\"}"));
    QVERIFY(writeTestFile(cutcharts + "Laser/Modes/b.json", "{\"ModeName\": \"Alu 3\"}"));
    rig.core->store()->uiConfig().db_filename = QStringLiteral("Cutcharts/c.sqlite");
    rig.core->laser_cutting = true;
    KXmlItem *item = rig.core->addItem(QStringLiteral("laser-material-list"), 0.0);
    item->setAttribute(QStringLiteral("list"), QStringLiteral("10;20;200;300"));

    KMaterialListView screen(nullptr, item);
    screen.setFixedSize(screen.baseWidth, screen.baseHeight);
    auto *chooser = new KCutchartsComboBox(&screen, nullptr);
    screen.putFlexWidget(chooser, 300, 20, 200, 30, false);
    WindowShot shown(screen);
    QVERIFY(shown.show());

    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i)
        entries << chooser->itemText(i);
    QCOMPARE(entries, QStringList({"c.sqlite", "a.sqlite", "B.sqlite"}));
    QCOMPARE(chooser->currentText(), QString("c.sqlite"));
    QListWidget *list = screen.list();
    QVERIFY(list);
    QCOMPARE(list->geometry(), QRect(10, 20, 200, 300));
    QCOMPARE(list->count(), 2);

    const QColor base = list->palette().color(QPalette::Base);
    const QColor text = list->palette().color(QPalette::Text);
    const auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <
               90;
    };
    // The list's empty lower half is its base colour; its first row has text pixels.
    QTRY_VERIFY(near(shown.take().pixelColor(110, 250), base));
    const QImage &shot = shown.shot;
    shot.save("tst_process_workchoosers_gui.png");
    const QRect firstRow = list->visualItemRect(list->item(0)).translated(list->viewport()->pos() +
                                                                          list->pos());
    QVERIFY(anyPixel(shot, firstRow, [&](const QColor &c) { return near(c, text); }));
    const QRect secondRow = list->visualItemRect(list->item(1)).translated(
        list->viewport()->pos() + list->pos());
    QVERIFY(anyPixel(shot, secondRow, [&](const QColor &c) { return near(c, text); }));
    QVERIFY(firstRow.bottom() < secondRow.top());
    // The chooser draws its current text.
    const QRect chooserRect = chooser->geometry().adjusted(4, 4, -24, -4);
    QVERIFY(anyPixel(shot, chooserRect, [&](const QColor &c) {
        return near(c, chooser->palette().color(QPalette::ButtonText));
    }));
}

ZEL_TEST(TstWorkChoosersScreenshot)
#include "tst_workchoosers_screenshot.moc"
