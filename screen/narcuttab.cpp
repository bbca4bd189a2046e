/*
 * Builds one NarcutWidget page per entry of the item's "tabs" attribute and hands the item's font,
 * base sizes and icon size on to them and the tab bar. While running, the bar's gap4tab signal
 * tells each page where its tab button sits, which the page uses when it paints its frame. Without
 * an item the widget has a font and a bar but no pages.
 */
#include <screen/narcuttab.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <screen/backnardialog.h>
#include <screen/ktabwidget.h>
#include <screen/narcutwidget.h>
#include <screen/zeltabbar.h>

#include <QTimer>

// As a named panel fills itself once its parent has placed it.
static constexpr int PageFillDelayMs = 100;

NarcutTab::NarcutTab(QWidget *parent, KXmlItem *item_)
    : ZelTabWidget(parent, 5, 3, false), item(item_)
{
    QFont f = font();
    if (item) {
        int size = 0;
        // A missing, unreadable or non-positive size leaves the inherited font size in force.
        if (readDecimalInt(item->attribute(QStringLiteral("fontSize")), size) && size > 0)
            f.setPixelSize(size);
        applyTabFontStyle(f, item->attribute(QStringLiteral("fontStyle")),
                          item->attribute(QStringLiteral("fontFamily")));
    }
    tabBar()->setFont(f);
    setFont(f);
    connect(tabBar(), &ZelTabBar::gap4tab, this, &NarcutTab::gap4tab);
    if (!item)
        return;

    const QString tabs = item->attribute(QStringLiteral("tabs"));
    const QStringList texts = tabs.isEmpty() ? QStringList() : tabs.split(QLatin1Char(';'));
    for (int i = 0; i < texts.size(); ++i) {
        auto *page = new NarcutWidget(this, nullptr);
        page->name = QStringLiteral("narcut-tech-") + texts.at(i).toLower();
        // With the page as context the call is dropped if the page is destroyed first. It runs
        // from the event loop, so the fonts and base sizes set below are in place before fill.
        QTimer::singleShot(PageFillDelayMs, page, &ZelItemsWidget::fill);
        addTab(page, texts.at(i), true, i);
        tabBar()->setBarText(i, texts.at(i));
        pages.append(page);
    }
    for (NarcutWidget *page : qAsConst(pages))
        page->setFont(f);

    int base = 0;
    // If no number can be read, the pages keep the base width they were made with; the height
    // below works alike.
    if (readDecimalInt(firstSetAttribute(item, "width", "basewidth"), base)) {
        for (NarcutWidget *page : qAsConst(pages))
            page->baseWidth = base;
    }
    if (readDecimalInt(firstSetAttribute(item, "height", "baseheight"), base)) {
        for (NarcutWidget *page : qAsConst(pages))
            page->baseHeight = base;
    }

    int tw = 0;
    int th = 0;
    // The icon size is set only when both numbers can be read.
    if (readDecimalInt(item->attribute(QStringLiteral("twidth")), tw) &&
        readDecimalInt(item->attribute(QStringLiteral("theight")), th))
        setIconSize(QSize(tw, th), -1);
}

NarcutTab::~NarcutTab() = default;

void NarcutTab::setCurrentWidget(QWidget *page)
{
    if (tabBar())
        tabBar()->setCurrentWidget(page);
    backNarDialog = -1;
}

void NarcutTab::gap4tab(int i, int pos, int width)
{
    // value() gives null for an index without a page, so a gap reported before the page is
    // appended is ignored.
    if (NarcutWidget *page = pages.value(i)) {
        page->gapPos = pos;
        page->gapWidth = width;
    }
}
