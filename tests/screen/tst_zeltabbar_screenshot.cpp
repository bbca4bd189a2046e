#include "panelcore.h"
#include "windowshot.h"

#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>
#include <screen/zeltabwidget.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A tab widget with its bar left of the pages, shown as a window of its own on a real X server
// and grabbed: each tab button filled with its checked or unchecked colour.
class TstZelTabBarScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void tabColours();
};

void TstZelTabBarScreenshot::tabColours()
{
    PanelFixture f;
    ZelTabWidget tabs(nullptr, 2, 1, false);
    tabs.setIconSize(QSize(60, 60), -1);
    QWidget *pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget(&tabs);
        tabs.addTab(pages[i], QStringLiteral("T%1").arg(i), true, 0);
        tabs.tabBar()->setBarText(i, QStringLiteral("T%1").arg(i));
    }
    // Frame and caption, unchecked fill, checked fill; radius and frame width kept.
    const QColor frame(255, 255, 0);
    const QColor unchecked(0, 0, 255);
    const QColor checked(255, 0, 0);
    ZelTabBar *bar = tabs.tabBar();
    bar->updateTabColors(frame, unchecked, checked, 0, 0);
    tabs.setFixedSize(300, 200);
    WindowShot shown(tabs);
    QVERIFY(shown.show());
    QTRY_COMPARE(shown.take().size(), QSize(300, 200));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bar->button(i)->size(), QSize(60, 60));

    // Two points of each button clear of its caption and of its outline (the bottom is open).
    auto fillOf = [&](int i, const QPoint &at) {
        return shown.shot.pixelColor(bar->button(i)->mapTo(&tabs, at));
    };
    auto shows = [&](int current) {
        shown.take();
        for (int i = 0; i < 3; ++i) {
            const QColor expected = i == current ? checked : unchecked;
            for (const QPoint &at : {QPoint(30, 54), QPoint(10, 30), QPoint(50, 58)}) {
                if (!near(fillOf(i, at), expected, 8))
                    return false;
            }
        }
        return true;
    };
    QTRY_VERIFY(shows(0));
    shown.shot.save("tst_screen_gui-tab-bar.png");
    // The top line in the frame colour: 2 pixels at y 0 to 1 under the pen.
    QVERIFY(near(fillOf(0, QPoint(30, 1)), frame, 8));

    bar->setCurrentWidget(pages[2]);
    QTRY_VERIFY(shows(2));
    QVERIFY(bar->button(2)->isChecked() && !bar->button(0)->isChecked());
}

ZEL_TEST(TstZelTabBarScreenshot)
#include "tst_zeltabbar_screenshot.moc"
