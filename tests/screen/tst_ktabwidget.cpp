// The tab widgets of the screen panels: pages made from the item, their geometry, the tab
// mirrored into a G-variable, the pierce stage panels, the OEM tab widget and the frames the
// pages draw, probed pixel by pixel.
#include "panelcore.h"

#include <core/gui/czelcolorcode.h>
#include <screen/backnardialog.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/ktabsheet.h>
#include <screen/ktabwidget.h>
#include <screen/narcuttab.h>
#include <screen/narcutwidget.h>
#include <screen/zeltabbar.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <QtTest>
#include <memory>

namespace
{

// A named panel of `parent`, hidden.
ZelItemsWidget *hiddenPanel(QWidget *parent, const QString &name)
{
    // The parent owns the panel. Hiding it explicitly matters: a child that was not hidden would
    // appear together with its parent, and the test could not tell who showed it.
    auto *panel = new ZelItemsWidget(parent, name);
    panel->hide();
    return panel;
}

// Grabs the widget over a black background, so that the white frame lines stand out. grab() also
// works on a widget that has not been shown.
QImage grabbed(QWidget &widget)
{
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, Qt::black);
    widget.setPalette(p);
    return widget.grab().toImage();
}

// Asks for pure white; a line pixel that is only partly covered does not count.
bool white(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

} // namespace

class TstKTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void tabBarPages();
    void tabBarButtons();
    void tabWidgetBackground();
    void pagesFromTheItem();
    void pageGeometry();
    void tabIntoGVariable_data();
    void tabIntoGVariable();
    void tabButtonSize_data();
    void tabButtonSize();
    void gapsFromTheBar();
    void pierceStages();
    void hideReloadsLaserPreset_data();
    void hideReloadsLaserPreset();
    void backgroundDrawing();
    void withoutItem();
    void narcutTab();
    void tabSheetGap();
    void narcutWidgetCorners();
    void workViewBuilders();
};

void TstKTabWidget::tabBarPages()
{
    // Declared first in the tests so that it is destroyed last, after the widgets that were built
    // while it existed.
    PanelFixture f;
    ZelTabWidget tabs(nullptr, 0, 2, false);
    // Kept for the buttons added later.
    tabs.setIconSize(QSize(40, 20), -1);
    QWidget *page[3];
    for (int i = 0; i < 3; ++i) {
        page[i] = new QWidget(&tabs);
        // Page 1 goes into row 1. The others ask for row 7, which this bar of two rows does not
        // have.
        tabs.addTab(page[i], QStringLiteral("P%1").arg(i), false, i == 1 ? 1 : 7);
    }
    // A null page adds no tab, so the count below stays at 3.
    tabs.addTab(nullptr, QStringLiteral("none"), false, 0);
    ZelTabBar *bar = tabs.tabBar();
    QCOMPARE(bar->count(), 3);
    QCOMPARE(tabs.tabPages().size(), 3);
    tabs.resize(300, 200);
    tabs.show();
    // The page added first is current without any call to select it.
    QVERIFY(page[0]->isVisible() && !page[1]->isVisible() && !page[2]->isVisible());
    QVERIFY(bar->button(0)->isChecked());
    QCOMPARE(bar->currentWidget(), page[0]);
    // The size was set before the buttons existed, so the bar must have stored it and applied it
    // to each new one.
    QCOMPARE(bar->button(2)->size(), QSize(40, 20));
    // Row 1 under row 0; a row beyond the bar's rows is row 0.
    QVERIFY(bar->button(1)->y() > bar->button(0)->y());
    QCOMPARE(bar->button(2)->y(), bar->button(0)->y());

    QSignalSpy changed(bar, &ZelTabBar::tabChanged);
    bar->setCurrentWidget(page[2]);
    // Taking the signal out empties the spy, so the later check for an empty spy covers just the
    // call with the stranger.
    QCOMPARE(changed.takeFirst().at(0).toInt(), 2);
    QVERIFY(!page[0]->isVisible() && page[2]->isVisible());
    QVERIFY(bar->button(2)->isChecked() && !bar->button(0)->isChecked());

    // A page without a tab: the others hidden, nothing shown.
    QWidget stranger(&tabs);
    LogCapture log;
    bar->setCurrentWidget(&stranger);
    QVERIFY(log.contains(QStringLiteral("Not FOUND!!!")));
    // The page shown before is hidden even though the new one was not found, while the bar still
    // reports the old page as current.
    QVERIFY(!page[2]->isVisible());
    QVERIFY(changed.isEmpty());
    QCOMPARE(bar->currentWidget(), page[2]);
}

void TstKTabWidget::tabBarButtons()
{
    PanelFixture f;
    ZelTabWidget tabs(nullptr, 6, 1, true);
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget(&tabs), QStringLiteral("P%1").arg(i), true, 0);
    ZelTabBar *bar = tabs.tabBar();

    // An index past the end and a negative one are both ignored; the captions below show that just
    // the middle one changed.
    bar->setBarText(5, QStringLiteral("beyond"));
    bar->setBarText(-1, QStringLiteral("before"));
    bar->setBarText(1, QStringLiteral("Renamed"));
    QCOMPARE(bar->button(0)->caption, QStringLiteral("P0"));
    QCOMPARE(bar->button(1)->caption, QStringLiteral("Renamed"));
    QCOMPARE(bar->button(2)->caption, QStringLiteral("P2"));
    QCOMPARE(bar->button(1)->drawStyle, int(KSvgToggleSwitch::TabLook));

    // An index sets one button, while -1 below sets all of them and is also what iconSize()
    // reports.
    bar->setIconSize(QSize(50, 20), 0);
    QCOMPARE(bar->button(0)->maximumSize(), QSize(50, 20));
    QVERIFY(bar->button(1)->maximumSize() != QSize(50, 20));
    tabs.setIconSize(QSize(60, 25), -1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bar->button(i)->maximumSize(), QSize(60, 25));
    QCOMPARE(bar->iconSize(), QSize(60, 25));

    // Radius and frame width only when both are above 0.
    bar->updateTabColors(Qt::red, Qt::green, Qt::blue, 0, 3);
    for (int i = 0; i < 3; ++i) {
        const KSvgToggleSwitch *button = bar->button(i);
        QCOMPARE(button->frameColor, QColor(Qt::red));
        QCOMPARE(button->offFill, QColor(Qt::green));
        QCOMPARE(button->onFill, QColor(Qt::blue));
        // Radius 0 with width 3 changes neither value: 5 and 2 are the settings the button had
        // before. The three colours are taken over all the same.
        QCOMPARE(button->cornerRadius, 5);
        QCOMPARE(button->penWidth, 2);
    }
    bar->updateTabColors(Qt::red, Qt::green, Qt::blue, 4, 3);
    QCOMPARE(bar->button(2)->cornerRadius, 4);
    QCOMPARE(bar->button(2)->penWidth, 3);

    const int before = bar->font().pixelSize();
    // A size of 0 is ignored and the font stays as it was.
    bar->setFontSize(0);
    QCOMPARE(bar->font().pixelSize(), before);
    bar->setFontSize(13);
    QCOMPARE(bar->fontSize(), 13);
    QCOMPARE(bar->font().pixelSize(), 13);
}

void TstKTabWidget::tabWidgetBackground()
{
    PanelFixture f;
    // The colour list is global, so a copy is kept and put back at the end.
    const QList<CZelcolorCode> colours = EnumeratedColors;
    // The widget's own code has an empty colour, so the background falls back to the main one.
    EnumeratedColors = {{"##b-widget", ""}, {"##b-main", "#203040"}};
    {
        ZelTabWidget tabs(nullptr, 5, 1, false);
        QVERIFY(tabs.autoFillBackground());
        // Checks the active and the disabled state, since a palette can hold a different colour
        // for each.
        QCOMPARE(tabs.palette().color(QPalette::Active, tabs.backgroundRole()), QColor("#203040"));
        QCOMPARE(tabs.palette().color(QPalette::Disabled, tabs.backgroundRole()),
                 QColor("#203040"));
    }
    // Now the widget's code has a colour and no fallback is needed. The list is changed between
    // widgets, each of which lives in its own block.
    EnumeratedColors = {{"##b-widget", "#102030"}};
    {
        ZelTabWidget tabs(nullptr, 5, 1, false);
        QCOMPARE(tabs.palette().color(tabs.backgroundRole()), QColor("#102030"));
        // A tab widget's own colour code before the theme's.
        auto item = screenItem({"name=tw", "tabs=A", "bgColor=#405060"});
        // Here three sources compete, and the item's bgColor wins over the theme.
        KTabWidget own(nullptr, item.get());
        QCOMPARE(own.palette().color(own.backgroundRole()), QColor("#405060"));
    }
    EnumeratedColors = colours;
}

void TstKTabWidget::pagesFromTheItem()
{
    PanelFixture f;
    auto item =
        screenItem({"name=tw", "tabs=Cut;Pierce;;Gas", "theight=30", "width=400", "height=300"});
    KTabWidget tabs(nullptr, item.get());
    // The empty text between the two semicolons still makes a page, so the split gives four.
    QCOMPARE(int(tabs.pages.size()), 4);
    const QStringList texts{"Cut", "Pierce", "", "Gas"};
    for (int i = 0; i < 4; ++i) {
        KTabSheet *page = tabs.pages[size_t(i)];
        // Page names are the item's name, "-t" and the index counted from 0.
        QCOMPARE(page->name, QStringLiteral("tw-t%1").arg(i));
        QCOMPARE(tabs.tabBar()->button(i)->caption, texts.at(i));
        QCOMPARE(page->baseWidth, 400);
        QCOMPARE(page->baseHeight, 300);
        // The item the page was built from: the page size below the tab row.
        QCOMPARE(page->item->attribute("width"), QStringLiteral("400"));
        // The tab row's 30 pixels are taken off the item's height of 300, while baseHeight above
        // still holds the full 300.
        QCOMPARE(page->item->attribute("height"), QStringLiteral("270"));
        // -1 stands for no gap; gapsFromTheBar() checks the value that replaces it once the widget
        // is shown.
        QCOMPARE(page->gapPos, -1);
    }
    QCOMPARE(tabs.tabHeight, 30);
    // The first page is current, the others hidden.
    QVERIFY(tabs.tabBar()->button(0)->isChecked());
    QVERIFY(!tabs.pages[0]->isHidden());
    // Uses isHidden() because the tab widget itself is not shown here; isVisible() would be false
    // for the first page too.
    for (int i = 1; i < 4; ++i)
        QVERIFY(tabs.pages[size_t(i)]->isHidden());
}

void TstKTabWidget::pageGeometry()
{
    PanelFixture f;
    auto item = screenItem({"name=tw", "tabs=Cut;Pierce;;Gas", "theight=30"});
    KTabWidget tabs(nullptr, item.get());
    // Without width and height in the item, both page dimensions start at 100.
    QCOMPARE(tabs.pageWidth, 100);
    QCOMPARE(tabs.pageHeight, 100);
    tabs.resize(400, 300);
    tabs.show();
    // The window must be on screen and laid out before the geometry can be compared.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    for (KTabSheet *page : tabs.pages) {
        QCOMPARE(page->geometry(), QRect(0, 30, 400, 270));
        // The resize replaces the base size by the page's real size, 400 x 270, where the item
        // before had given no size at all.
        QCOMPARE(page->baseWidth, 400);
        QCOMPARE(page->baseHeight, 270);
    }
    // The box layout placing the pages again leaves them where the resize put them.
    QEvent request(QEvent::LayoutRequest);
    // sendEvent() delivers at once, so the geometry can be checked on the next line without
    // running the event loop.
    QCoreApplication::sendEvent(&tabs, &request);
    QCOMPARE(tabs.pages[0]->geometry(), QRect(0, 30, 400, 270));

    // A tab height that does not parse is 0; none given is 20.
    auto bad = screenItem({"name=b", "tabs=A", "theight=x"});
    // The temporary widget lives to the end of the statement, long enough to read the height from
    // it.
    QCOMPARE(KTabWidget(nullptr, bad.get()).tabHeight, 0);
    auto none = screenItem({"name=n", "tabs=A"});
    QCOMPARE(KTabWidget(nullptr, none.get()).tabHeight, 20);
}

void TstKTabWidget::tabIntoGVariable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("expected");
    // The expected value is the index of the page selected in the test, counted from 0.
    QTest::newRow("G-variable") << "cnc-gvariable-5000" << 2.0;
    // With a number that does not parse, or with another kind of action, no variable is written
    // and the starting value of -1 remains.
    QTest::newRow("number does not parse") << "cnc-gvariable-50x" << -1.0;
    QTest::newRow("other action") << "gvariable-5000" << -1.0;
}

void TstKTabWidget::tabIntoGVariable()
{
    QFETCH(QString, action);
    QFETCH(double, expected);
    PanelFixture f;
    // -1 is not a page index, so it shows clearly whether the variable was written.
    f.cnc->setGVariable(5000, -1);
    auto item = screenItem({"name=tw", "tabs=Cut;Pierce;;Gas", "action-tab=" + action});
    KTabWidget tabs(nullptr, item.get());
    tabs.show();
    tabs.setCurrentWidget(tabs.pages[2]);
    QCOMPARE(f.cnc->getFVariable(5000), expected);
    // The page changes in each row, whether or not the action leads to a variable.
    QVERIFY(tabs.tabBar()->button(2)->isChecked());
    QVERIFY(tabs.pages[2]->isVisible());
    QVERIFY(!tabs.pages[0]->isVisible());

    // A press on a tab button makes its page current the same way.
    QTest::mousePress(tabs.tabBar()->button(3), Qt::LeftButton);
    // Button 3 gives 3.0 if the action is valid; in the other rows the value stays at -1.
    QCOMPARE(f.cnc->getFVariable(5000), expected < 0 ? expected : 3.0);
    QVERIFY(tabs.pages[3]->isVisible());
}

void TstKTabWidget::tabButtonSize_data()
{
    QTest::addColumn<QStringList>("size");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("both") << QStringList{"twidth=80", "theight=30"} << true;
    // One dimension alone does not fix the button's size, and neither does a height that cannot be
    // parsed.
    QTest::newRow("width only") << QStringList{"twidth=80"} << false;
    QTest::newRow("height does not parse") << QStringList{"twidth=80", "theight=3x"} << false;
}

void TstKTabWidget::tabButtonSize()
{
    QFETCH(QStringList, size);
    QFETCH(bool, fixed);
    PanelFixture f;
    auto item = screenItem(QStringList{"name=tw", "tabs=A;B"} + size);
    KTabWidget tabs(nullptr, item.get());
    for (int i = 0; i < 2; ++i) {
        const KSvgToggleSwitch *button = tabs.tabBar()->button(i);
        // A widget has a fixed size when its minimum and maximum are equal. Comparing the result
        // with the column also makes sure that the size is not fixed in the other rows.
        QCOMPARE(button->minimumSize() == QSize(80, 30) && button->maximumSize() == QSize(80, 30),
                 fixed);
    }
}

void TstKTabWidget::gapsFromTheBar()
{
    PanelFixture f;
    auto item = screenItem({"name=tw", "tabs=A;B;C", "twidth=80", "theight=30"});
    KTabWidget tabs(nullptr, item.get());
    // Wider than the three buttons together, 3 x 80 = 240, so they are not squeezed.
    tabs.resize(500, 300);
    tabs.show();
    // The gaps follow the positions of the buttons, which are known only after layout.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    for (int i = 0; i < 3; ++i) {
        const KSvgToggleSwitch *button = tabs.tabBar()->button(i);
        // The gap in the page's top line begins where its own button begins and is as wide as the
        // button, so the tab looks joined to its page.
        QCOMPARE(tabs.pages[size_t(i)]->gapPos, button->x());
        QCOMPARE(tabs.pages[size_t(i)]->gapWidth, 80);
    }
    // The buttons stand side by side.
    QCOMPARE(tabs.pages[1]->gapPos, tabs.pages[0]->gapPos + 80);
}

void TstKTabWidget::pierceStages()
{
    PanelFixture f;
    QWidget root;
    ZelItemsWidget *stage[3];
    // The panels are named laser-pierce1 to laser-pierce3 and are siblings of the tab widget, not
    // its children.
    for (int i = 0; i < 3; ++i)
        stage[i] = hiddenPanel(&root, QStringLiteral("laser-pierce%1").arg(i + 1));
    // The value must be there before the widget is shown, because showing it already applies the
    // type.
    f.cnc->addItem(QStringLiteral("preset-laser-cut-pierce-type"), 2.0);
    auto item = screenItem({"name=laser", "tabs=A;B", "class=lasersettings"});
    // Owned by root, which also deletes it; the pointer is not freed here.
    auto *tabs = new KTabWidget(&root, item.get());
    QCOMPARE(tabs->laserSettings, 100);
    root.show();
    // Showing the widget starts the timer, and the type has been applied once without waiting for
    // a tick.
    QVERIFY(tabs->pierceTimerId >= 0);
    QCOMPARE(tabs->lastPierceType, 2);
    QVERIFY(stage[0]->isVisible() && stage[1]->isVisible());
    QVERIFY(!stage[2]->isVisible());

    // Sends a timer event with the widget's own timer id, so the test needs no waiting and the
    // widget takes the event for a real tick.
    const auto tick = [tabs] {
        QTimerEvent event(tabs->pierceTimerId);
        QCoreApplication::sendEvent(tabs, &event);
    };
    // Type 0 hides all three panels. In general, type n shows panels 1 to n, so 3 below shows all
    // of them.
    f.cnc->addItem(QStringLiteral("preset-laser-cut-pierce-type"), 0.0);
    tick();
    QVERIFY(!stage[0]->isVisible() && !stage[1]->isVisible() && !stage[2]->isVisible());
    f.cnc->addItem(QStringLiteral("preset-laser-cut-pierce-type"), 3.0);
    tick();
    QVERIFY(stage[0]->isVisible() && stage[1]->isVisible() && stage[2]->isVisible());
    // 2.7 counts as 2.
    f.cnc->addItem(QStringLiteral("preset-laser-cut-pierce-type"), 2.7);
    tick();
    // The fraction is cut off and not rounded; rounding would give 3 and show the third panel.
    QCOMPARE(tabs->lastPierceType, 2);
    QVERIFY(stage[0]->isVisible() && stage[1]->isVisible() && !stage[2]->isVisible());
    // A type outside 0 to 3 leaves the panels as they are.
    f.cnc->addItem(QStringLiteral("preset-laser-cut-pierce-type"), 7.0);
    tick();
    // The type is remembered even though it is out of range and has no effect on the panels.
    QCOMPARE(tabs->lastPierceType, 7);
    QVERIFY(stage[0]->isVisible() && stage[1]->isVisible() && !stage[2]->isVisible());

    tabs->hide();
    // Hiding the widget stops the timer, and -1 marks that none is running.
    QCOMPARE(tabs->pierceTimerId, -1);
}

void TstKTabWidget::hideReloadsLaserPreset_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("calls");
    // The number in the recorded call is the value that the variable has when the widget is
    // hidden.
    QTest::newRow("8472") << "cnc-gvariable-8472" << QStringList{"reloadLaserPresetTab 3"};
    QTest::newRow("another variable") << "cnc-gvariable-5000" << QStringList{};
}

void TstKTabWidget::hideReloadsLaserPreset()
{
    QFETCH(QString, action);
    QFETCH(QStringList, calls);
    PanelFixture f;
    auto item = screenItem({"name=tw", "tabs=A;B", "action-tab=" + action});
    KTabWidget tabs(nullptr, item.get());
    tabs.show();
    // Set after showing, so nothing done while showing overwrites it. The two tabs have the
    // indexes 0 and 1, so a 3 in the call must come from the variable.
    f.cnc->setGVariable(8472, 3);
    // Drops what was recorded so far, leaving only the calls made by hiding.
    f.cnc->calls.clear();
    tabs.hide();
    QCOMPARE(f.cnc->calls, calls);
}

void TstKTabWidget::backgroundDrawing()
{
    PanelFixture f;
    // Not among the built-in pictures: looked for on disk, beside the working folder.
    QTemporaryDir folder;
    // Repeats the folder structure of the resource path, because the lookup on disk uses the same
    // path relative to the working folder.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("art/buttons-no-theme")));
    QFile picture(folder.filePath(QStringLiteral("art/buttons-no-theme/tab-ground.svg")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                  "<rect width='10' height='10' fill='#00ff00'/></svg>");
    // Closed before the widget loads it, so that the whole content is on disk.
    picture.close();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    LogCapture log;
    auto found = screenItem({"name=tw", "tabs=A", "background=tab-ground"});
    auto missing = screenItem({"name=tw", "tabs=A", "background=no-such-ground"});
    // A theme without the tab widgets' background codes: their pages fill nothing either.
    const QList<CZelcolorCode> colours = EnumeratedColors;
    EnumeratedColors = {{"##b-widget", ""}, {"##b-main", ""}};
    KTabWidget drawn(nullptr, found.get());
    KTabWidget empty(nullptr, missing.get());
    EnumeratedColors = colours;
    // The pictures are loaded in the constructors, so the working folder can go back before
    // anything is drawn.
    QDir::setCurrent(previous);
    QVERIFY(log.contains(QStringLiteral(
        ":/art/buttons-no-theme/tab-ground.svg: Skin image wasn't found in resource.")));
    QVERIFY(drawn.backgroundRenderer && drawn.backgroundRenderer->isValid());
    // A missing picture still leaves a renderer object, but an invalid one. Testing the pointer
    // alone is not enough.
    QVERIFY(empty.backgroundRenderer && !empty.backgroundRenderer->isValid());

    // The picture over the whole widget, seen inside the page below the tab row; a missing one
    // draws nothing, not even the style's background.
    drawn.resize(40, 40);
    empty.resize(40, 40);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    drawn.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The tab row has its default height of 20, so y = 30 lies inside the page.
    QCOMPARE(image.pixelColor(20, 30), QColor(0, 255, 0));
    image.fill(Qt::black);
    empty.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Black is the colour the image was filled with, so nothing at all was painted here.
    QCOMPARE(image.pixelColor(20, 30), QColor(Qt::black));
}

void TstKTabWidget::withoutItem()
{
    PanelFixture f;
    KTabWidget tabs(nullptr, nullptr);
    // A null item is accepted and gives a widget without pages or tabs.
    QVERIFY(tabs.pages.empty());
    QCOMPARE(tabs.tabBar()->count(), 0);
    // Resizing, showing and hiding must also work with no pages to place or switch.
    tabs.resize(200, 100);
    tabs.show();
    tabs.hide();
    NarcutTab narcut(nullptr, nullptr);
    QVERIFY(narcut.pages.isEmpty());
}

void TstKTabWidget::narcutTab()
{
    PanelFixture f;
    auto item = screenItem(
        {"tabs=Plasma;Oxy Fuel", "basewidth=640", "height=480", "twidth=90", "theight=40"});
    NarcutTab tabs(nullptr, item.get());
    QCOMPARE(tabs.pages.size(), 2);
    QCOMPARE(tabs.pages[0]->name, QStringLiteral("narcut-tech-plasma"));
    // The page name comes from the tab's text in lower case with the space kept; the caption below
    // keeps its capitals.
    QCOMPARE(tabs.pages[1]->name, QStringLiteral("narcut-tech-oxy fuel"));
    // The width comes from basewidth and the height from height, so the two attribute names do not
    // match.
    QCOMPARE(tabs.pages[1]->baseWidth, 640);
    QCOMPARE(tabs.pages[1]->baseHeight, 480);
    QCOMPARE(tabs.tabBar()->button(1)->caption, QStringLiteral("Oxy Fuel"));
    QCOMPARE(tabs.tabBar()->button(1)->size(), QSize(90, 40));
    tabs.show();
    // A marker value: the change of page must overwrite it with -1.
    backNarDialog = 7;
    tabs.setCurrentWidget(tabs.pages[1]);
    QCOMPARE(backNarDialog, -1);
    QVERIFY(tabs.pages[1]->isVisible());
    QVERIFY(!tabs.pages[0]->isVisible());

    // A page asked to show itself becomes current and the page the work screen returns to.
    tabs.pages[0]->showTab(4);
    QVERIFY(tabs.pages[0]->isVisible());
    QVERIFY(!tabs.pages[1]->isVisible());
    // showTab() stores its argument after the page change, or the reset to -1 seen above would
    // have wiped it out.
    QCOMPARE(backNarDialog, 4);
    // A panel outside a NarcutTab: nothing.
    QWidget other;
    ZelItemsWidget loose(&other, QStringLiteral("loose"));
    // Without a NarcutTab around it the panel changes neither the number, which stays 4 and not 9,
    // nor the page on view.
    loose.showTab(9);
    QCOMPARE(backNarDialog, 4);
    QVERIFY(tabs.pages[0]->isVisible());
}

void TstKTabWidget::tabSheetGap()
{
    PanelFixture f;
    // Built without an item and with a parent of null, so no gap is set and the frame is drawn in
    // full.
    KTabSheet sheet(nullptr, nullptr);
    sheet.resize(300, 100);
    QImage image = grabbed(sheet);
    // No gap: the top line runs across.
    QVERIFY(white(image, 0, 1) && white(image, 160, 1) && white(image, 298, 1));

    // A gap from 120 to 200. The line overlaps it by one pixel at each end, which is why the
    // probes inside it keep a few pixels away from both edges.
    sheet.gapPos = 120;
    sheet.gapWidth = 80;
    image = grabbed(sheet);
    // From (0, 1) to (121, 1) and from (199, 1) to the right edge, open between.
    for (int x : {0, 60, 120})
        QVERIFY2(white(image, x, 1), qPrintable(QString::number(x)));
    for (int x : {125, 160, 195})
        QVERIFY2(!white(image, x, 1), qPrintable(QString::number(x)));
    for (int x : {200, 250, 299})
        QVERIFY2(white(image, x, 1), qPrintable(QString::number(x)));
    // The other three sides, square corners.
    QVERIFY(white(image, 160, 99) && white(image, 1, 50) && white(image, 299, 50));
    QVERIFY(white(image, 0, 0) && white(image, 299, 99));
    // The middle stays black, so the sheet draws just an outline and no fill.
    QVERIFY(!white(image, 150, 50));
}

void TstKTabWidget::narcutWidgetCorners()
{
    PanelFixture f;
    NarcutWidget page(nullptr, nullptr);
    page.resize(200, 100);
    // The gap runs from x = 50 to 110, so the probe at 80 falls into it, while 20 and 150 lie on
    // the line.
    page.gapPos = 50;
    page.gapWidth = 60;
    const QImage image = grabbed(page);
    // The straight lines stop 6 pixels short of the corners ...
    for (const QPoint &corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
        QVERIFY(!white(image, corner.x(), corner.y()));
    QVERIFY(white(image, 20, 1) && !white(image, 80, 1) && white(image, 150, 1));
    QVERIFY(white(image, 100, 99) && white(image, 1, 50) && white(image, 199, 50));
    // ... and the arcs close them: a point half way round each corner is drawn.
    const auto lit = [&image](int x, int y) { return qRed(image.pixel(x, y)) > 128; };
    // The four points mirror each other: on a page of 200 x 100, 199 - 2 = 197 and 99 - 2 = 97.
    QVERIFY(lit(2, 2));
    QVERIFY(lit(197, 2));
    QVERIFY(lit(197, 97));
    QVERIFY(lit(2, 97));
}

void TstKTabWidget::workViewBuilders()
{
    PanelFixture f;
    auto item = screenItem({"name=tw", "tabs=A"});
    QWidget parent;
    RecordingPage &work = f.work;
    // The last argument selects the kind: 1 gives a widget with tabs, 0 a single sheet, and 2
    // gives null. qobject_cast returns null for any other type, so the check also proves the
    // class.
    QVERIFY(qobject_cast<KTabWidget *>(work.appendKTabView(&parent, item.get(), 1)));
    QWidget *sheet = work.appendKTabView(&parent, item.get(), 0);
    QVERIFY(qobject_cast<KTabSheet *>(sheet));
    // A single sheet takes the item's name unchanged, without the "-t" and index that the pages of
    // a tab widget get.
    QCOMPARE(qobject_cast<KTabSheet *>(sheet)->name, QStringLiteral("tw"));
    QCOMPARE(work.appendKTabView(&parent, item.get(), 2), nullptr);
    // The narcut builder follows the same numbers: 1 with tabs, 0 a single page, 2 nothing.
    QVERIFY(qobject_cast<NarcutTab *>(work.appendNarcutView(&parent, item.get(), 1)));
    QVERIFY(qobject_cast<NarcutWidget *>(work.appendNarcutView(&parent, item.get(), 0)));
    QCOMPARE(work.appendNarcutView(&parent, item.get(), 2), nullptr);
    // Through the core object's factories and the screen engine.
    QVERIFY(qobject_cast<KTabWidget *>(f.cnc->appendKTabView(&parent, item.get(), 1)));
    // Sheets have a function of their own here, without the number that selects the kind.
    QVERIFY(qobject_cast<KTabSheet *>(f.cnc->appendKTabSheet(&parent, item.get())));
    QVERIFY(qobject_cast<NarcutTab *>(f.cnc->appendNarcutTab(&parent, item.get(), 1)));
    QVERIFY(qobject_cast<NarcutWidget *>(f.cnc->appendNarcutView(&parent, item.get())));
}

ZEL_TEST(TstKTabWidget)
#include "tst_ktabwidget.moc"
