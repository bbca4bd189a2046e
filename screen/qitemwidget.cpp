/*
 * Answers with the parent's flex records, or with its own list when the parent is null.
 */
#include <screen/qitemwidget.h>

QItemWidget::QItemWidget(ZelItemsWidget *parent) : ZelItemsWidget(parent), parentPanel(parent) {}

QList<FlexItem> &QItemWidget::flexList()
{
    return parentPanel ? parentPanel->flexList() : ZelItemsWidget::flexList();
}
