#include <screen/zeltabwidget.h>

#include <core/gui/czelcolorcode.h>
#include <screen/hmistyle.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>

#include <QBoxLayout>

ZelTabWidget::ZelTabWidget(QWidget *parent, int position, int rows, bool stretch) : NWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    const bool above = position == 5 || position == 6;
    m_layout = new QBoxLayout(above ? QBoxLayout::TopToBottom : QBoxLayout::BottomToTop, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (HMIStyle.isEmpty())
        applyBackground(QString());
    m_bar = new ZelTabBar(this, rows, stretch, 0);
    if (above)
        m_bar->setBarStyle(1);
    m_layout->addWidget(m_bar);
}

void ZelTabWidget::addTab(QWidget *page, const QString &text, bool flag, int row)
{
    if (!page)
        return;
    m_bar->addTab(text, page, flag, row);
    if (m_pages.isEmpty())
        m_bar->button(0)->setChecked(true);
    else
        page->hide();
    m_layout->addWidget(page, 1);
    m_pages.append(page);
}

void ZelTabWidget::setIconSize(const QSize &size, int index)
{
    m_bar->setIconSize(size, index);
}

QString ZelTabWidget::applyBackground(QString colour)
{
    if (colour.isEmpty())
        colour = getCodeColor(QStringLiteral("##b-widget"));
    if (colour.isEmpty())
        colour = getCodeColor(QStringLiteral("##b-main"));
    if (colour.isEmpty())
        return colour;
    QPalette p = palette();
    p.setBrush(backgroundRole(), QColor(colour));
    setPalette(p);
    setAutoFillBackground(true);
    return colour;
}
