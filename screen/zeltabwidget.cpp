/*
 * Keeps one box layout with the bar as its first item and the pages after it, so the layout's
 * direction alone decides on which side of the pages the bar stands. A new page goes to the bar
 * first, which makes its button and does the later switching, and then into the layout and the
 * page list. The constructor must create the layout before it calls addTabBar, which turns that
 * layout and inserts into it.
 */
#include <screen/zeltabwidget.h>

#include <core/gui/czelcolorcode.h>
#include <screen/hmistyle.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>

#include <QBoxLayout>
#include <QDebug>

ZelTabWidget::ZelTabWidget(QWidget *parent, int side, int count, bool stretch)
    : NWidget(parent), m_side(side), m_count(count), m_stretch(stretch)
{
    setFocusPolicy(Qt::NoFocus);
    m_layout = new QBoxLayout(QBoxLayout::BottomToTop, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (!HMIStyle.isEmpty())
        setStyleSheet(HMIStyle);
    else
        applyBackground(QString());
    addTabBar(side, count);
}

ZelTabWidget::~ZelTabWidget()
{
    // Only the list is emptied: the layout made the pages children of this widget, so the QWidget
    // destructor deletes them.
    m_pages.clear();
}

void ZelTabWidget::addTabBar(int side, int count)
{
    // Null on the constructor's call, where the delete does nothing; later it also takes the old
    // bar out of the layout.
    delete m_bar;
    // These defaults serve side 1 and unlisted sides: BottomToTop puts the first item, the bar, at
    // the bottom.
    QBoxLayout::Direction pages = QBoxLayout::BottomToTop;
    QBoxLayout::Direction bar = QBoxLayout::LeftToRight;
    switch (side) {
    case 0:
    case 5:
    case 6:
        pages = QBoxLayout::TopToBottom;
        break;
    case 2:
    case 4:
        pages = QBoxLayout::LeftToRight;
        bar = QBoxLayout::TopToBottom;
        break;
    case 3:
        pages = QBoxLayout::RightToLeft;
        bar = QBoxLayout::TopToBottom;
        break;
    default:
        break;
    }
    m_side = side;
    m_count = count;
    m_layout->setDirection(pages);
    m_bar = new ZelTabBar(this, bar, count, m_stretch, 0);
    // A hidden widget takes no room in a box layout, so the pages get the whole area.
    if (side == 4)
        m_bar->hide();
    else if (side == 5 || side == 6)
        m_bar->setBarStyle(1);
    // Index 0 keeps the bar ahead of pages added earlier; appended, it would end up on the
    // opposite side of them.
    m_layout->insertWidget(0, m_bar);
}

void ZelTabWidget::addTab(QWidget *page, const QString &name, bool flag, int index)
{
    if (!page)
        return;
    if (m_bar) {
        m_bar->addTab(name, page, flag, index);
        // Tested before the append below, so it holds for the first page only.
        if (m_pages.isEmpty()) {
            if (KSvgToggleSwitch *first = m_bar->button(0))
                first->setChecked(true);
        } else {
            page->hide();
        }
    }
    // The bar was inserted with stretch 0, so spare room goes to the pages.
    m_layout->addWidget(page, 1);
    m_pages.append(page);
}

void ZelTabWidget::setIconSize(const QSize &size, int index)
{
    if (m_bar)
        m_bar->setIconSize(size, index);
}

void ZelTabWidget::setTabPosition(int position)
{
    // Main layout direction and bar orientation of positions 0 to 3.
    static const struct {
        QBoxLayout::Direction pages;
        int orientation;
    } positions[] = {{QBoxLayout::TopToBottom, 1},
                     {QBoxLayout::BottomToTop, 1},
                     {QBoxLayout::LeftToRight, 2},
                     {QBoxLayout::RightToLeft, 2}};
    if (position < 0 || position > 3)
        return;
    // Both must turn together: pages set beside the bar need its buttons in columns, pages above
    // or below it need them in rows.
    m_layout->setDirection(positions[position].pages);
    if (m_bar)
        m_bar->setOrientation(positions[position].orientation);
}

void ZelTabWidget::clearTabs() {}

void ZelTabWidget::selectionChanged(int)
{
    qDebug() << "void ZelTabWidget::selectionChanged(int)";
}

void ZelTabWidget::init() {}

QString ZelTabWidget::applyBackground(QString colour)
{
    // Each fallback applies only while no colour has been found, so a colour given by the caller
    // wins over both codes.
    if (colour.isEmpty())
        colour = getCodeColor(QStringLiteral("##b-widget"));
    if (colour.isEmpty())
        colour = getCodeColor(QStringLiteral("##b-main"));
    if (colour.isEmpty())
        return colour;
    QPalette p = palette();
    p.setBrush(backgroundRole(), QColor(colour));
    setPalette(p);
    // Without automatic filling a plain child widget would not paint the brush just set.
    setAutoFillBackground(true);
    return colour;
}
