#include "settingspagerig.h"

#include <screen/ksvgbutton.h>
#include <screen/messagewidget.h>
#include <screen/reportwidget.h>
#include <settings/infowidget.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>
#include <settings/k2asettings.h>
#include <settings/ktabconfig.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The configuration screen at the factory window size on a real X server, built to the end
// with the log and statistics flags set: the bar above the pages, the operate button first,
// the page buttons after it in the build order, the Save button at the bar's right end; each
// button draws its picture.
class TstKTabConfigScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void barButtonsInTheirPlaces();
};

void TstKTabConfigScreenshot::barButtonsInTheirPlaces()
{
    SettingsPageRig rig;
    rig.core->passwordInit(QString());
    rig.core->tabs_config.tab_log = 1;
    rig.core->show_stattab = 1;
    rig.core->tabs_config.tab_support = 0;
    KTabConfig screen;
    screen.resize(1280, 1024);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QVERIFY(QTest::qWaitFor([&] { return screen.buildStep() >= KTabConfig::LastStep; }, 5000));
    QApplication::processEvents();
    ZelTabBar *bar = screen.tabBar();
    QCOMPARE(bar->count(), 4);
    const QList<QWidget *> pages{screen.logView(), screen.statView(), screen.infoView(),
                                 screen.settingsView()};
    const QImage shot = screen.grab().toImage();
    const QRect page(screen.settingsView()->mapTo(&screen, QPoint(0, 0)),
                     screen.settingsView()->size());
    auto placeOf = [&](QWidget *w) { return QRect(w->mapTo(&screen, QPoint(0, 0)), w->size()); };
    // The middle half of a button, inside its frame, holds more than one colour.
    auto drawsSomething = [&](const QRect &button) {
        const QRect r(button.left() + button.width() / 4, button.top() + button.height() / 4,
                      button.width() / 2, button.height() / 2);
        const QColor first = shot.pixelColor(r.center());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shot.pixelColor(x, y) != first)
                    return true;
        return false;
    };
    const QRect operate = placeOf(screen.operateButton());
    const QRect save = placeOf(screen.saveButton());
    QVERIFY(operate.bottom() < page.top());
    QVERIFY(save.bottom() < page.top());
    QVERIFY(drawsSomething(operate));
    QVERIFY(drawsSomething(save));
    // The Save button ends at the bar's right end.
    QVERIFY(save.right() >= screen.width() - 8);
    int left = operate.right();
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(bar->page(i), pages.at(i));
        const QRect button = placeOf(bar->button(i));
        QVERIFY2(button.left() >= left, qPrintable(QString::number(i)));
        QVERIFY(button.bottom() < page.top());
        QVERIFY(button.right() < save.left());
        QVERIFY2(drawsSomething(button), qPrintable(QString::number(i)));
        left = button.right();
    }
    // The settings button is the one checked: its page is on view.
    QVERIFY(bar->button(3)->isChecked());
    QVERIFY(screen.settingsView()->isVisible());
}

ZEL_TEST(TstKTabConfigScreenshot)
#include "tst_ktabconfig_screenshot.moc"
