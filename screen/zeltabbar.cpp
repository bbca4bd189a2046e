/*
 * Runs a bar of toggle buttons that switches between pages. Inner layouts hold the buttons and an
 * outer layout holds the inner ones across them. A press arrives as the button's group id, which
 * serves as the index into m_tabs, so ids and list positions have to stay equal whenever tabs are
 * added or removed. The buttons belong to the bar, while the pages are only shown, hidden and
 * given the focus.
 */
#include <screen/zeltabbar.h>

#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/kwidget.h>

#include <QButtonGroup>
#include <QDebug>
#include <QFontMetrics>
#include <QResizeEvent>

// Room around the caption of a tab button without an icon size, in pixels.
static constexpr int TextMargin = 8;
// The core object's tab icon size before a profile sets it, in pixels.
static constexpr int DefaultTabIconSize = 80;

static int tabIconSize()
{
    const ZelCNC *cnc = zelCore();
    return cnc ? cnc->tab_icon_size : DefaultTabIconSize;
}

static bool runsAcross(const QBoxLayout *layout)
{
    return layout->direction() == QBoxLayout::LeftToRight ||
           layout->direction() == QBoxLayout::RightToLeft;
}

// The outer layout holds the inner ones across their own direction.
static QBoxLayout::Direction outerDirection(QBoxLayout::Direction inner)
{
    // Inner rows running left to right are stacked from top to bottom; that is the default case.
    // Inner columns are set side by side.
    switch (inner) {
    case QBoxLayout::RightToLeft:
        return QBoxLayout::BottomToTop;
    case QBoxLayout::TopToBottom:
        return QBoxLayout::LeftToRight;
    case QBoxLayout::BottomToTop:
        return QBoxLayout::RightToLeft;
    default:
        return QBoxLayout::TopToBottom;
    }
}

ZelTabBar::ZelTabBar(QWidget *parent, QBoxLayout::Direction direction, int count, bool stretch,
                     int fontSize)
    : NWidget(parent), m_count(count), m_fontSize(fontSize), m_stretch(stretch)
{
    setFocusPolicy(Qt::NoFocus);
    m_outer = new QBoxLayout(outerDirection(direction), this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    // addTab needs a first layout even for a count of 0 or less.
    for (int i = 0; i < qMax(count, 1); ++i) {
        // With a count of 2 and a left-to-right direction this makes two rows. The optional
        // stretch is the first item in each, and tabs are inserted before it, which keeps them
        // packed at the start.
        auto *inner = new QBoxLayout(direction);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        if (m_stretch)
            inner->addStretch(1);
        m_outer->addLayout(inner);
        m_inner.append(inner);
    }
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // idPressed makes the page change when the button goes down, without waiting for its release.
    connect(m_group, &QButtonGroup::idPressed, this, &ZelTabBar::buttonClicked);
}

ZelTabBar::~ZelTabBar()
{
    for (const zeltab_item_t &tab : qAsConst(m_tabs)) {
        m_group->removeButton(tab.button);
        delete tab.button;
    }
    m_tabs.clear();
}

KSvgToggleSwitch *ZelTabBar::button(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index).button : nullptr;
}

QWidget *ZelTabBar::page(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index).page : nullptr;
}

int ZelTabBar::indexOf(QWidget *page) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).page == page)
            return i;
    }
    return -1;
}

void ZelTabBar::addTab(const QString &name, QWidget *page, bool flag, int index)
{
    if (!page)
        return;
    // `index` picks the inner layout and not the tab's position; a value out of range falls back
    // to the first layout.
    QBoxLayout *layout = m_inner.value(index, m_inner.first());
    const bool horizontal = runsAcross(layout);
    auto *button = new KSvgToggleSwitch(nullptr, this, name, QString(), horizontal, flag);
    if (flag && horizontal && m_fontSize > 0) {
        QFont f = button->font();
        f.setPixelSize(m_fontSize);
        button->setFont(f);
    } else if (flag && !horizontal) {
        button->setFont(font());
    }
    // Gives a tab added late the same size as the ones already sized by setIconSize() or
    // fitButtons().
    if (m_iconSize.width() > 0 && m_iconSize.height() > 0)
        button->setFixedSize(m_iconSize);
    if (m_stretch && layout->count() > 0)
        layout->insertWidget(layout->count() - 1, button);
    else
        layout->addWidget(button);
    // The first tab only becomes the remembered page; nothing is shown or checked until
    // setCurrentWidget().
    if (m_tabs.isEmpty())
        m_current = page;
    // The id is taken before the append, so it equals the new tab's index: the third tab gets 2.
    m_group->addButton(button, m_tabs.size());
    m_tabs.append({button, page, name});
}

void ZelTabBar::setCurrentWidget(QWidget *page)
{
    if (!page) {
        qDebug() << "ZelTabBar::setCurrentWidget()" << page << "Not FOUND!!!";
        return;
    }
    // The other pages are hidden before the new one is shown, so two pages do not share the space
    // for a moment.
    for (const zeltab_item_t &tab : qAsConst(m_tabs)) {
        if (tab.page && tab.page != page && tab.page->isVisible())
            tab.page->hide();
    }
    const int index = indexOf(page);
    if (index < 0) {
        qDebug() << "ZelTabBar::setCurrentWidget()" << page << "Not FOUND!!!";
        return;
    }
    // Sent before m_current changes and before the page is shown, so a directly connected receiver
    // still finds the bar in its old state.
    emit tabChanged(index);
    m_tabs.at(index).button->setChecked(true);
    m_current = page;
    page->show();
    // The focus goes to an open modal widget first, then to a visible PendantWidget, and to the
    // page only if neither is there. Changing pages therefore does not take the keyboard from
    // them.
    const ZelCNC *cnc = zelCore();
    if (KWidget *top = cnc ? cnc->modal() : nullptr)
        top->setFocus(Qt::OtherFocusReason);
    else if (PendantWidget && PendantWidget->isVisible())
        PendantWidget->setFocus(Qt::OtherFocusReason);
    else
        page->setFocus(Qt::OtherFocusReason);
}

void ZelTabBar::buttonClicked(int n)
{
    if (QWidget *target = page(n))
        setCurrentWidget(target);
}

// Removes the button and the list entry; the page is neither deleted nor hidden. With three tabs,
// removing index 1 moves the last one from id 2 to 1, and ids before the gap are left alone.
void ZelTabBar::removeTab(QWidget *page)
{
    const int index = page ? indexOf(page) : -1;
    if (index < 0)
        return;
    KSvgToggleSwitch *button = m_tabs.at(index).button;
    m_group->removeButton(button);
    delete button;
    m_tabs.removeAt(index);
    // A press reaches buttonClicked with the button's id, which must stay its tab index.
    for (int i = index; i < m_tabs.size(); ++i)
        m_group->setId(m_tabs.at(i).button, i);
}

void ZelTabBar::addStretch()
{
    for (QBoxLayout *inner : qAsConst(m_inner)) {
        // In stretch mode the new stretch goes before the last item, otherwise at the end.
        if (m_stretch && inner->count() > 0)
            inner->insertStretch(inner->count() - 1, 1);
        else
            inner->addStretch(1);
    }
}

// Pushes a button added next to the far end. A bar built with stretch already has one in each
// inner layout, so nothing is added.
void ZelTabBar::stretchBeforeExtras()
{
    if (m_stretch)
        return;
    for (QBoxLayout *inner : qAsConst(m_inner))
        inner->addStretch(1);
}

KSvgButton *ZelTabBar::addSaveButton()
{
    stretchBeforeExtras();
    m_save = new KSvgButton(this, QStringLiteral("save-cfg"), tabIconSize());
    m_inner.last()->addWidget(m_save);
    return m_save;
}

KSvgButton *ZelTabBar::addPlayButton()
{
    stretchBeforeExtras();
    // Twice the tab icon size: 160 pixels when there is no core object and the default of 80
    // applies.
    m_play = new KSvgButton(this, QStringLiteral("probing/play-centring"), 2 * tabIconSize());
    m_inner.first()->addWidget(m_play);
    return m_play;
}

KSvgButton *ZelTabBar::addOperateButton()
{
    m_menu = new KSvgButton(this, QStringLiteral("menu"), tabIconSize());
    // Position 0 puts this button ahead of the tabs, so no stretch is needed first.
    m_inner.last()->insertWidget(0, m_menu);
    return m_menu;
}

// 1 gives rows stacked downwards, any other value gives columns side by side. Both levels must
// turn together to stay across each other.
void ZelTabBar::setOrientation(int o)
{
    const bool rows = o == 1;
    for (QBoxLayout *inner : qAsConst(m_inner))
        inner->setDirection(rows ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_outer->setDirection(rows ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void ZelTabBar::setBarStyle(int style)
{
    m_barStyle = style;
    // Other styles are only stored. For style 1 the stretches at both ends centre the inner
    // layouts, and the tabs present at this moment get the text look.
    if (style != 1)
        return;
    m_outer->insertStretch(0, 1);
    m_outer->setDirection(QBoxLayout::LeftToRight);
    m_outer->setSpacing(2);
    m_outer->addStretch(1);
    for (const zeltab_item_t &tab : qAsConst(m_tabs))
        showText(tab.button);
}

void ZelTabBar::showText(KSvgToggleSwitch *button)
{
    button->drawStyle = KSvgToggleSwitch::TabLook;
    button->setFont(font());
    // A text switch without skins has no size of its own: without an icon size it takes the
    // room of its caption.
    if (m_iconSize.width() <= 0 || m_iconSize.height() <= 0) {
        const QFontMetrics metrics(button->font());
        // The font is set first, since the metrics depend on it. A caption 40 wide and 16 high
        // gives a minimum of 56 x 24.
        button->setMinimumSize(metrics.horizontalAdvance(button->caption) + 2 * TextMargin,
                               metrics.height() + TextMargin);
    }
    button->update();
}

void ZelTabBar::setBarText(int index, const QString &text)
{
    KSvgToggleSwitch *target = button(index);
    if (!target)
        return;
    target->caption = text;
    showText(target);
}

void ZelTabBar::setIconSize(const QSize &size, int index)
{
    // The size is kept even when only one button is changed, so it also applies to tabs added
    // later. An index without a tab, such as -1, sizes all of them.
    m_iconSize = size;
    if (KSvgToggleSwitch *target = button(index)) {
        target->setFixedSize(size);
        return;
    }
    for (const zeltab_item_t &tab : qAsConst(m_tabs))
        tab.button->setFixedSize(size);
}

void ZelTabBar::setFontSize(int n)
{
    m_fontSize = n;
    // Zero or less is stored but leaves the bar's font as it is, since a pixel size must be
    // positive.
    if (n <= 0)
        return;
    QFont f = font();
    f.setPixelSize(n);
    setFont(f);
}

void ZelTabBar::updateTabColors(const QColor &border, const QColor &background,
                                const QColor &selected, int radius, int borderWidth)
{
    for (const zeltab_item_t &tab : qAsConst(m_tabs)) {
        KSvgToggleSwitch *button = tab.button;
        if (!button)
            continue;
        button->frameColor = border;
        button->offFill = background;
        button->onFill = selected;
        // Radius and pen width are taken only as a pair; if either is not positive, both keep
        // their old values while the colours still change.
        if (radius > 0 && borderWidth > 0) {
            button->cornerRadius = radius;
            button->penWidth = borderWidth;
        }
        button->update();
    }
}

// Empty on purpose of the override: the base class's painting is not called, so the bar draws
// nothing itself and its buttons draw themselves.
void ZelTabBar::paintEvent(QPaintEvent *) {}

// Finds one square size for tabs and extra buttons. At 800 x 100 with a count of 1 and 10 tabs,
// the short side allows 100 and the shared length 1600 / 10 = 160, so 100 is used; with 40 tabs
// the share is 40 and wins. With no positive count and no tabs, nothing is resized.
void ZelTabBar::fitButtons()
{
    const int shortSide = qMin(width(), height());
    const int longSide = qMax(width(), height());
    int a = -1;
    if (m_count > 0)
        a = shortSide / m_count;
    if (!m_tabs.isEmpty()) {
        const int shared = 2 * longSide / m_tabs.size();
        a = a < 0 ? shared : qMin(a, shared);
    }
    if (a < 0)
        return;
    const QSize edge(a, a);
    for (KSvgButton *extra : {m_play, m_save, m_menu}) {
        if (extra)
            extra->setFixedSize(edge);
    }
    for (const zeltab_item_t &tab : qAsConst(m_tabs))
        tab.button->setFixedSize(edge);
    // Remembered so that addTab() gives later buttons this size too.
    m_iconSize = edge;
}

void ZelTabBar::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // Fitting comes before the signals, so the widths sent out are those of the newly sized
    // buttons.
    if (autoSize)
        fitButtons();
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QWidget *button = m_tabs.at(i).button;
        emit gap4tab(i, button->x(), button->width());
    }
}
