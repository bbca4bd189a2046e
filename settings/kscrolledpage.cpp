#include <settings/kscrolledpage.h>

#include <QScrollArea>

KScrolledPage::KScrolledPage(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
}

void KScrolledPage::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setGeometry(rect());
}
