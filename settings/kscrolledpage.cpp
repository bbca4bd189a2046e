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
    // A fixed size, not a geometry: the area never keeps an older size once the page changes,
    // and its scroll bars show exactly when the content is larger than the page.
    scrollArea->setFixedSize(width(), height());
}
