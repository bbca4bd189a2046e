#include "panelcore.h"
#include "windowshot.h"

#include <screen/ksvgtoggleswitch.h>
#include <screen/ktabsheet.h>
#include <screen/ktabwidget.h>
#include <screen/zeltabbar.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A three-page tab widget on a black ground, shown as a window of its own on a real X server
// and grabbed: the white frame of the current page, open under its tab button.
class TstKTabWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void pageFrameOpenUnderItsTab();
};

static bool white(const QImage &shot, int x, int y)
{
    const QColor c = shot.pixelColor(x, y);
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

void TstKTabWidgetScreenshot::pageFrameOpenUnderItsTab()
{
    PanelFixture f;
    KXmlItem item;
    item.Tag = QStringLiteral("value");
    setItemAttributes(item, {"name=tw", "tabs=Cut;Pierce;Gas", "twidth=80", "theight=30",
                             "bgColor=#000000", "width=400", "height=300"});
    item.parseAttributes();
    KTabWidget tabs(nullptr, &item);
    tabs.setFixedSize(400, 300);
    WindowShot shown(tabs);
    QVERIFY(shown.show());
    QTRY_COMPARE(shown.take().size(), QSize(400, 300));

    // The page below the 30-pixel tab row; its top line at y 31, 2 pixels wide.
    const int top = 31;
    QCOMPARE(tabs.pages[0]->geometry(), QRect(0, 30, 400, 270));
    const int gap0 = tabs.pages[0]->gapPos;
    const int gap2 = tabs.pages[2]->gapPos;
    QCOMPARE(tabs.tabBar()->button(0)->x(), gap0);
    QCOMPARE(tabs.pages[0]->gapWidth, 80);
    QVERIFY(gap0 > 2);
    QCOMPARE(gap2, gap0 + 160);
    QTRY_VERIFY(!white(shown.take(), gap0 + 40, top));
    shown.shot.save("tst_screen_gui-tab-widget.png");
    const QImage &first = shown.shot;
    // The top line up to the button and from its right end on, open between.
    QVERIFY(white(first, 0, top) && white(first, gap0 - 1, top));
    QVERIFY(!white(first, gap0 + 3, top) && !white(first, gap0 + 77, top));
    QVERIFY(white(first, gap0 + 80, top) && white(first, gap2 + 40, top));
    QVERIFY(white(first, 399, top));
    // The other sides: left, right and bottom lines, two pixels wide.
    for (int y : {60, 165, 280}) {
        QVERIFY(white(first, 0, y) && white(first, 1, y));
        QVERIFY(white(first, 398, y) && white(first, 399, y));
        QVERIFY(!white(first, 200, y));
    }
    QVERIFY(white(first, 200, 298) && white(first, 200, 299));

    // The third tab made current: the opening moves under its button.
    tabs.setCurrentWidget(tabs.pages[2]);
    QTRY_VERIFY(!white(shown.take(), gap2 + 40, top));
    QVERIFY(white(shown.shot, gap0 + 40, top));
    QVERIFY(tabs.tabBar()->button(2)->isChecked());
}

ZEL_TEST(TstKTabWidgetScreenshot)
#include "tst_ktabwidget_screenshot.moc"
