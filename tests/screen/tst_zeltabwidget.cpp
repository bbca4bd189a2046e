// The tab widget and its bar alone: where the bar sits for each side, how its inner layouts
// take the buttons and the extra buttons, how a page is switched, focused and taken off, and
// the bar's automatic button size.
#include "panelcore.h"

#include <machine/zelglobals.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/kwidget.h>
#include <screen/zeltabbar.h>
#include <screen/zeltabwidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QtTest>

Q_DECLARE_METATYPE(QBoxLayout::Direction)

namespace
{

// The widgets and spacers of `layout` in order: a button by its tab index ("b0"), another
// widget as "w", a stretch as "s".
QStringList itemsOf(const QBoxLayout *layout, const ZelTabBar &bar)
{
    QStringList items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->spacerItem()) {
            items << QStringLiteral("s");
            continue;
        }
        QString name = QStringLiteral("w");
        for (int t = 0; t < bar.count(); ++t) {
            if (item->widget() == bar.button(t))
                name = QStringLiteral("b%1").arg(t);
        }
        items << name;
    }
    return items;
}

// Three pages with tab buttons of 40 x 30.
struct ThreePages {
    explicit ThreePages(ZelTabWidget &tabs)
    {
        tabs.setIconSize(QSize(40, 30), -1);
        for (int i = 0; i < 3; ++i) {
            page[i] = new QWidget(&tabs);
            tabs.addTab(page[i], QStringLiteral("P%1").arg(i), true, 0);
        }
    }
    QWidget *page[3];
};

// A shown tab widget with its bar above three pages, on the recording core object.
struct ShownTabs {
    ShownTabs() { tabs.show(); }
    PanelFixture f;
    ZelTabWidget tabs{nullptr, 0, 1, false};
    ThreePages three{tabs};
};

// Clears the pendant view pointer when a test ends, passed or not.
struct PendantReset {
    ~PendantReset() { PendantWidget = nullptr; }
};

void press(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

class TstZelTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void barSides_data();
    void barSides();
    void tabPositionAndOrientation();
    void stretchKeepsTabsFirst_data();
    void stretchKeepsTabsFirst();
    void tabButtons_data();
    void tabButtons();
    void extraButtons_data();
    void extraButtons();
    void pressAndRemove();
    void focusOfTheCurrentPage();
    void nullAndStrangers();
    void automaticButtonSize_data();
    void automaticButtonSize();
};

void TstZelTabWidget::barSides_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QBoxLayout::Direction>("pages");
    QTest::addColumn<QBoxLayout::Direction>("inner");
    QTest::addColumn<QBoxLayout::Direction>("outer");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("style");
    using D = QBoxLayout;
    QTest::newRow("0 above") << 0 << D::TopToBottom << D::LeftToRight << D::TopToBottom << "above"
                             << 0;
    QTest::newRow("1 below") << 1 << D::BottomToTop << D::LeftToRight << D::TopToBottom << "below"
                             << 0;
    QTest::newRow("2 left") << 2 << D::LeftToRight << D::TopToBottom << D::LeftToRight << "left"
                            << 0;
    QTest::newRow("3 right") << 3 << D::RightToLeft << D::TopToBottom << D::LeftToRight << "right"
                             << 0;
    QTest::newRow("4 hidden") << 4 << D::LeftToRight << D::TopToBottom << D::LeftToRight << "hidden"
                              << 0;
    QTest::newRow("5 above, style 1")
        << 5 << D::TopToBottom << D::LeftToRight << D::LeftToRight << "above" << 1;
    QTest::newRow("6 above, style 1")
        << 6 << D::TopToBottom << D::LeftToRight << D::LeftToRight << "above" << 1;
    QTest::newRow("9 below") << 9 << D::BottomToTop << D::LeftToRight << D::TopToBottom << "below"
                             << 0;
    QTest::newRow("-1 below") << -1 << D::BottomToTop << D::LeftToRight << D::TopToBottom << "below"
                              << 0;
}

void TstZelTabWidget::barSides()
{
    QFETCH(int, side);
    QFETCH(QBoxLayout::Direction, pages);
    QFETCH(QBoxLayout::Direction, inner);
    QFETCH(QBoxLayout::Direction, outer);
    QFETCH(QString, where);
    QFETCH(int, style);
    PanelFixture f;
    ZelTabWidget tabs(nullptr, side, 1, false);
    ThreePages three(tabs);
    ZelTabBar *bar = tabs.tabBar();
    QCOMPARE(tabs.barSide(), side);
    QCOMPARE(tabs.mainLayout()->direction(), pages);
    QCOMPARE(bar->innerLayouts().size(), 1);
    QCOMPARE(bar->innerLayouts().first()->direction(), inner);
    QCOMPARE(bar->outerLayout()->direction(), outer);
    QCOMPARE(bar->barStyle(), style);
    // The bar before every page in the main layout.
    QCOMPARE(tabs.mainLayout()->indexOf(bar), 0);

    tabs.resize(400, 300);
    tabs.show();
    tabs.mainLayout()->activate();
    bar->outerLayout()->activate();
    const QRect b = bar->geometry();
    const QRect p = three.page[0]->geometry();
    QCOMPARE(bar->isVisible(), where != QLatin1String("hidden"));
    if (where == QLatin1String("above"))
        QVERIFY(b.bottom() < p.top());
    else if (where == QLatin1String("below"))
        QVERIFY(b.top() > p.bottom());
    else if (where == QLatin1String("left"))
        QVERIFY(b.right() < p.left());
    else if (where == QLatin1String("right"))
        QVERIFY(b.left() > p.right());
    else
        QCOMPARE(p, tabs.rect());
    if (where != QLatin1String("hidden")) {
        // The buttons run along the bar (the layout spreads fixed-size buttons apart).
        const QPoint step = bar->button(1)->pos() - bar->button(0)->pos();
        if (inner == QBoxLayout::LeftToRight)
            QVERIFY(step.x() >= 40 && step.y() == 0);
        else
            QVERIFY(step.x() == 0 && step.y() >= 30);
    }

    // Exactly one page shown, also through a hidden bar.
    QVERIFY(three.page[0]->isVisible() && !three.page[1]->isVisible());
    QVERIFY(bar->button(0)->isChecked());
    bar->buttonClicked(1);
    QVERIFY(!three.page[0]->isVisible() && three.page[1]->isVisible() &&
            !three.page[2]->isVisible());
    QVERIFY(bar->button(1)->isChecked() && !bar->button(0)->isChecked());
    QCOMPARE(bar->currentWidget(), three.page[1]);
}

void TstZelTabWidget::tabPositionAndOrientation()
{
    PanelFixture f;
    ZelTabWidget tabs(nullptr, 1, 2, false);
    ZelTabBar *bar = tabs.tabBar();
    using D = QBoxLayout;
    const struct {
        int position;
        D::Direction pages, inner, outer;
    } steps[] = {{2, D::LeftToRight, D::TopToBottom, D::LeftToRight},
                 {0, D::TopToBottom, D::LeftToRight, D::TopToBottom},
                 {3, D::RightToLeft, D::TopToBottom, D::LeftToRight},
                 {1, D::BottomToTop, D::LeftToRight, D::TopToBottom},
                 // No such position: nothing changes.
                 {7, D::BottomToTop, D::LeftToRight, D::TopToBottom}};
    for (const auto &step : steps) {
        tabs.setTabPosition(step.position);
        QCOMPARE(tabs.mainLayout()->direction(), step.pages);
        for (QBoxLayout *inner : bar->innerLayouts())
            QCOMPARE(inner->direction(), step.inner);
        QCOMPARE(bar->outerLayout()->direction(), step.outer);
    }
    // Any orientation but 1 is columns.
    bar->setOrientation(0);
    QCOMPARE(bar->innerLayouts().at(1)->direction(), D::TopToBottom);
    QCOMPARE(bar->outerLayout()->direction(), D::LeftToRight);

    // The outer layout runs across the inner direction the bar was made with.
    const struct {
        D::Direction inner, outer;
    } bars[] = {{D::RightToLeft, D::BottomToTop},
                {D::TopToBottom, D::LeftToRight},
                {D::BottomToTop, D::RightToLeft},
                {D::LeftToRight, D::TopToBottom}};
    for (const auto &made : bars) {
        ZelTabBar own(nullptr, made.inner, 3, false, 0);
        QCOMPARE(own.innerLayouts().size(), 3);
        QCOMPARE(own.outerLayout()->direction(), made.outer);
        for (QBoxLayout *inner : own.innerLayouts()) {
            QCOMPARE(inner->direction(), made.inner);
            QCOMPARE(inner->spacing(), 0);
            QCOMPARE(inner->count(), 0);
        }
    }
}

void TstZelTabWidget::stretchKeepsTabsFirst_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QStringList>("expected");
    // With the stretch flag the layout starts with one, and tabs go before its last item.
    QTest::newRow("stretch") << true << QStringList{"b0", "b1", "s", "b2", "s"};
    QTest::newRow("no stretch") << false << QStringList{"b0", "b1", "s", "b2"};
}

void TstZelTabWidget::stretchKeepsTabsFirst()
{
    QFETCH(bool, stretch);
    QFETCH(QStringList, expected);
    PanelFixture f;
    ZelTabBar bar(nullptr, QBoxLayout::LeftToRight, 2, stretch, 0);
    QWidget pages[3];
    bar.addTab(QStringLiteral("A"), &pages[0], true, 0);
    bar.addTab(QStringLiteral("B"), &pages[1], true, 0);
    bar.addStretch();
    // An inner layout the bar does not have: the first.
    bar.addTab(QStringLiteral("C"), &pages[2], true, 5);
    QCOMPARE(itemsOf(bar.innerLayouts().at(0), bar), expected);
    QCOMPARE(itemsOf(bar.innerLayouts().at(1), bar),
             (stretch ? QStringList{"s", "s"} : QStringList{"s"}));
    QCOMPARE(bar.currentWidget(), &pages[0]);
}

void TstZelTabWidget::tabButtons_data()
{
    QTest::addColumn<QBoxLayout::Direction>("direction");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("drawStyle");
    // The bar's font size is 17, its font 19 pixels: a text tab of a row takes the font size,
    // one of a column the bar's font; an image tab sets none.
    QTest::newRow("row, text") << QBoxLayout::LeftToRight << true << 17
                               << int(KSvgToggleSwitch::TextSwitch);
    QTest::newRow("row right to left, text")
        << QBoxLayout::RightToLeft << true << 17 << int(KSvgToggleSwitch::TextSwitch);
    QTest::newRow("column, text") << QBoxLayout::TopToBottom << true << 19
                                  << int(KSvgToggleSwitch::TextSwitch);
    QTest::newRow("row, image") << QBoxLayout::LeftToRight << false << 0
                                << int(KSvgToggleSwitch::ImageSwitch);
    QTest::newRow("column, image")
        << QBoxLayout::BottomToTop << false << 0 << int(KSvgToggleSwitch::ImageSwitch);
}

void TstZelTabWidget::tabButtons()
{
    QFETCH(QBoxLayout::Direction, direction);
    QFETCH(bool, flag);
    QFETCH(int, pixelSize);
    QFETCH(int, drawStyle);
    PanelFixture f;
    ZelTabBar bar(nullptr, direction, 1, false, 17);
    QFont font = bar.font();
    font.setPixelSize(19);
    bar.setFont(font);
    QWidget page;
    bar.addTab(QStringLiteral("Cut"), &page, flag, 0);
    KSvgToggleSwitch *button = bar.button(0);
    QCOMPARE(button->drawStyle, drawStyle);
    // An image tab sets no font: it follows the bar's.
    QCOMPARE(button->testAttribute(Qt::WA_SetFont), pixelSize > 0);
    QCOMPARE(button->font().pixelSize(), pixelSize > 0 ? pixelSize : 19);
    // The skins of a tab in a row are drawn turned.
    const bool across =
        direction == QBoxLayout::LeftToRight || direction == QBoxLayout::RightToLeft;
    QCOMPARE(button->rotated, across);
    if (flag)
        QCOMPARE(button->caption, QStringLiteral("Cut"));
    QVERIFY(!button->hasFocus() && button->focusPolicy() == Qt::NoFocus);
}

void TstZelTabWidget::extraButtons_data()
{
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // Without the stretch flag the save and play buttons each bring a stretch to every inner
    // layout; a button sits in one layout, so the save and menu buttons end in the last one.
    QTest::newRow("no stretch") << false << QStringList{"b0", "s", "s", "w"}
                                << QStringList{"w", "s", "w", "s"};
    QTest::newRow("stretch") << true << QStringList{"b0", "s", "w"} << QStringList{"w", "s", "w"};
}

void TstZelTabWidget::extraButtons()
{
    QFETCH(bool, stretch);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    PanelFixture f;
    f.cnc->tab_icon_size = 40;
    ZelTabBar bar(nullptr, QBoxLayout::LeftToRight, 2, stretch, 0);
    QWidget page;
    bar.addTab(QStringLiteral("A"), &page, true, 0);
    KSvgButton *save = bar.addSaveButton();
    KSvgButton *play = bar.addPlayButton();
    KSvgButton *menu = bar.addOperateButton();
    QCOMPARE(bar.saveButton(), save);
    QCOMPARE(bar.playButton(), play);
    QCOMPARE(bar.menuButton(), menu);
    QCOMPARE(save->minimumSize(), QSize(40, 40));
    QCOMPARE(play->minimumSize(), QSize(80, 80));
    QCOMPARE(menu->minimumSize(), QSize(40, 40));
    QCOMPARE(itemsOf(bar.innerLayouts().at(0), bar), first);
    QCOMPARE(bar.innerLayouts().at(0)->itemAt(first.size() - 1)->widget(), play);
    QCOMPARE(itemsOf(bar.innerLayouts().at(1), bar), second);
    QCOMPARE(bar.innerLayouts().at(1)->itemAt(0)->widget(), menu);
    QCOMPARE(bar.innerLayouts().at(1)->itemAt(2)->widget(), save);
}

void TstZelTabWidget::pressAndRemove()
{
    ShownTabs shown;
    ZelTabWidget &tabs = shown.tabs;
    const ThreePages &three = shown.three;
    ZelTabBar *bar = tabs.tabBar();
    QSignalSpy changed(bar, &ZelTabBar::tabChanged);
    press(bar->button(1));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), 1);
    QVERIFY(three.page[1]->isVisible() && !three.page[0]->isVisible());

    QPointer<KSvgToggleSwitch> gone = bar->button(1);
    bar->removeTab(three.page[1]);
    QVERIFY(gone.isNull());
    QCOMPARE(bar->count(), 2);
    QCOMPARE(bar->page(1), three.page[2]);
    // The page stays, shown as it was, and is no tab page any more.
    QVERIFY(three.page[1]->isVisible());
    QCOMPARE(bar->indexOf(three.page[1]), -1);
    // The third page's button is the second now, and a press on it opens the third page.
    press(bar->button(1));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), 1);
    QVERIFY(three.page[2]->isVisible() && !three.page[0]->isVisible());
    QVERIFY(bar->button(1)->isChecked());
    press(bar->button(0));
    QCOMPARE(changed.takeFirst().at(0).toInt(), 0);
    QVERIFY(three.page[0]->isVisible() && !three.page[2]->isVisible());
}

void TstZelTabWidget::focusOfTheCurrentPage()
{
    ShownTabs shown;
    ZelTabWidget &tabs = shown.tabs;
    const ThreePages &three = shown.three;
    ZelTabBar *bar = tabs.tabBar();
    bar->setCurrentWidget(three.page[1]);
    QCOMPARE(tabs.focusWidget(), three.page[1]);

    // A shown pendant view keeps the focus, a hidden one does not.
    PendantReset reset;
    QWidget pendant(&tabs);
    PendantWidget = &pendant;
    pendant.show();
    bar->setCurrentWidget(three.page[2]);
    QCOMPARE(tabs.focusWidget(), &pendant);
    pendant.hide();
    bar->setCurrentWidget(three.page[0]);
    QCOMPARE(tabs.focusWidget(), three.page[0]);

    // The top popup of the modal stack before the pendant view.
    pendant.show();
    auto *popup = new KWidget(&tabs, true);
    popup->show();
    bar->setCurrentWidget(three.page[1]);
    QCOMPARE(tabs.focusWidget(), popup);
    delete popup;
}

void TstZelTabWidget::nullAndStrangers()
{
    ShownTabs shown;
    ZelTabWidget &tabs = shown.tabs;
    const ThreePages &three = shown.three;
    ZelTabBar *bar = tabs.tabBar();
    bar->setCurrentWidget(three.page[2]);
    QSignalSpy changed(bar, &ZelTabBar::tabChanged);

    bar->addTab(QStringLiteral("none"), nullptr, true, 0);
    QCOMPARE(bar->count(), 3);
    LogCapture log;
    bar->setCurrentWidget(nullptr);
    QVERIFY(three.page[2]->isVisible());
    bar->buttonClicked(3);
    bar->buttonClicked(-1);
    QWidget stranger;
    bar->removeTab(&stranger);
    bar->removeTab(nullptr);
    QCOMPARE(bar->count(), 3);
    QVERIFY(three.page[2]->isVisible() && !three.page[0]->isVisible());
    QCOMPARE(bar->currentWidget(), three.page[2]);
    QVERIFY(bar->button(2)->isChecked());
    QVERIFY(changed.isEmpty());
    QCOMPARE(bar->button(3), nullptr);
    QCOMPARE(bar->page(-1), nullptr);
    // Only the null page is reported.
    QCOMPARE(log.count(QStringLiteral("Not FOUND!!!")), 1);

    // A second bar replaces the first, before the pages.
    QPointer<ZelTabBar> old = bar;
    tabs.addTabBar(2, 2);
    QVERIFY(old.isNull());
    QCOMPARE(tabs.mainLayout()->indexOf(tabs.tabBar()), 0);
    QCOMPARE(tabs.mainLayout()->direction(), QBoxLayout::LeftToRight);
    QCOMPARE(tabs.tabBar()->innerLayouts().size(), 2);
    QCOMPARE(tabs.tabPages().size(), 3);
    tabs.clearTabs();
    QCOMPARE(tabs.tabPages().size(), 3);
}

void TstZelTabWidget::automaticButtonSize_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("edge");
    QTest::newRow("short side") << 1 << 3 << QSize(300, 50) << 50;
    QTest::newRow("short side, two layouts") << 2 << 3 << QSize(300, 50) << 25;
    QTest::newRow("long side shared by the tabs") << 1 << 3 << QSize(100, 90) << 66;
    QTest::newRow("upright bar") << 1 << 4 << QSize(70, 100) << 50;
    QTest::newRow("no tabs") << 2 << 0 << QSize(300, 50) << 25;
}

void TstZelTabWidget::automaticButtonSize()
{
    QFETCH(int, count);
    QFETCH(int, tabs);
    QFETCH(QSize, size);
    QFETCH(int, edge);
    PanelFixture f;
    // Inside a parent, so that the bar's layout does not hold it at its minimum size.
    QWidget parent;
    ZelTabBar bar(&parent, QBoxLayout::LeftToRight, count, false, 0);
    QWidget pages[4];
    for (int i = 0; i < tabs; ++i)
        bar.addTab(QStringLiteral("T%1").arg(i), &pages[i], true, 0);
    KSvgButton *save = bar.addSaveButton();
    QSignalSpy gaps(&bar, &ZelTabBar::gap4tab);
    bar.resize(size);
    QResizeEvent resize(size, QSize(1, 1));

    // Off: the sizes stay, the gaps are reported all the same.
    QCoreApplication::sendEvent(&bar, &resize);
    QCOMPARE(bar.iconSize(), QSize(-1, -1));
    QCOMPARE(gaps.size(), tabs);

    bar.autoSize = true;
    gaps.clear();
    QCoreApplication::sendEvent(&bar, &resize);
    QCOMPARE(bar.iconSize(), QSize(edge, edge));
    QCOMPARE(save->maximumSize(), QSize(edge, edge));
    for (int i = 0; i < tabs; ++i) {
        QCOMPARE(bar.button(i)->maximumSize(), QSize(edge, edge));
        QCOMPARE(gaps.at(i).at(0).toInt(), i);
        QCOMPARE(gaps.at(i).at(2).toInt(), bar.button(i)->width());
    }
    QCOMPARE(gaps.size(), tabs);
}

ZEL_TEST(TstZelTabWidget)
#include "tst_zeltabwidget.moc"
