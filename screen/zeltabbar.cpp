#include <screen/zeltabbar.h>

#include <machine/zelcnc.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/kwidget.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDebug>
#include <QFontMetrics>
#include <QResizeEvent>

// Room around the caption of a tab button without an icon size, in pixels.
static constexpr int TextMargin = 8;

ZelTabBar::ZelTabBar(QWidget *parent, int rows, bool stretch, int fontSize)
    : NWidget(parent), m_fontSize(fontSize), m_stretch(stretch)
{
    setFocusPolicy(Qt::NoFocus);
    m_outer = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    for (int i = 0; i < qMax(rows, 1); ++i) {
        auto *row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        if (m_stretch)
            row->addStretch(1);
        m_outer->addLayout(row);
        m_rows.append(row);
    }
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idPressed, this, &ZelTabBar::buttonClicked);
}

void ZelTabBar::addTab(const QString &text, QWidget *page, bool flag, int row)
{
    QBoxLayout *layout = m_rows.value(row, m_rows.first());
    auto *button = new KSvgToggleSwitch(nullptr, this, text, QString(), false, true);
    if (flag && m_fontSize > 0) {
        QFont f = button->font();
        f.setPixelSize(m_fontSize);
        button->setFont(f);
    }
    if (m_iconSize.width() > 0 && m_iconSize.height() > 0)
        button->setFixedSize(m_iconSize);
    if (m_barStyle == 1)
        showText(button);
    layout->addWidget(button);
    if (!m_current)
        m_current = page;
    m_group->addButton(button, m_buttons.size());
    m_buttons.append(button);
    m_pages.append(page);
}

void ZelTabBar::setCurrentWidget(QWidget *page)
{
    for (QWidget *other : qAsConst(m_pages)) {
        if (other && other != page && other->isVisible())
            other->hide();
    }
    const int index = m_pages.indexOf(page);
    if (index < 0 || !page) {
        qDebug() << "ZelTabBar::setCurrentWidget()" << page << "Not FOUND!!!";
        return;
    }
    emit tabChanged(index);
    m_buttons.at(index)->setChecked(true);
    m_current = page;
    page->show();
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (KWidget *top = core ? core->modal() : nullptr)
        top->setFocus(Qt::OtherFocusReason);
    else
        page->setFocus(Qt::OtherFocusReason);
}

void ZelTabBar::buttonClicked(int n)
{
    if (QWidget *target = m_pages.value(n))
        setCurrentWidget(target);
}

void ZelTabBar::setBarStyle(int style)
{
    m_barStyle = style;
    if (style != 1)
        return;
    m_outer->insertStretch(0, 1);
    m_outer->setDirection(QBoxLayout::LeftToRight);
    m_outer->setSpacing(2);
    m_outer->addStretch(1);
    for (KSvgToggleSwitch *button : qAsConst(m_buttons))
        showText(button);
}

void ZelTabBar::showText(KSvgToggleSwitch *button)
{
    button->drawStyle = KSvgToggleSwitch::TabLook;
    button->setFont(font());
    // A text switch without skins has no size of its own: without an icon size it takes the
    // room of its caption.
    if (m_iconSize.width() <= 0 || m_iconSize.height() <= 0) {
        const QFontMetrics metrics(button->font());
        button->setMinimumSize(metrics.horizontalAdvance(button->caption) + 2 * TextMargin,
                               metrics.height() + TextMargin);
    }
    button->update();
}

void ZelTabBar::setBarText(int index, const QString &text)
{
    KSvgToggleSwitch *button = m_buttons.value(index);
    if (!button)
        return;
    button->caption = text;
    showText(button);
}

void ZelTabBar::setIconSize(const QSize &size, int index)
{
    m_iconSize = size;
    if (KSvgToggleSwitch *button = m_buttons.value(index)) {
        button->setFixedSize(size);
        return;
    }
    for (KSvgToggleSwitch *each : qAsConst(m_buttons))
        each->setFixedSize(size);
}

void ZelTabBar::setFontSize(int size)
{
    m_fontSize = size;
    if (size <= 0)
        return;
    QFont f = font();
    f.setPixelSize(size);
    setFont(f);
}

void ZelTabBar::updateTabColors(const QColor &border, const QColor &background,
                                const QColor &selected, int radius, int borderWidth)
{
    for (KSvgToggleSwitch *button : qAsConst(m_buttons)) {
        button->frameColor = border;
        button->offFill = background;
        button->onFill = selected;
        if (radius > 0 && borderWidth > 0) {
            button->cornerRadius = radius;
            button->penWidth = borderWidth;
        }
        button->update();
    }
}

void ZelTabBar::paintEvent(QPaintEvent *) {}

void ZelTabBar::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QWidget *button = m_buttons.at(i);
        emit gap4tab(i, button->x(), button->width());
    }
}
