/*
 * Puts one list in a vertical layout and, once the page is at least 51 pixels wide, refits the
 * list's width on resize.
 */
#include <settings/k2tabconfigmanager.h>

#include <settings/kmixlist.h>

#include <QVBoxLayout>

K2TabConfigManager::K2TabConfigManager(QWidget *parent) : NWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    list = new KMixList(this);
    list->setMinimumHeight(100);
    box->addWidget(list, 1);
}

void K2TabConfigManager::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    if (width() >= 51)
        list->setFixedWidth(width() - 20);
}
