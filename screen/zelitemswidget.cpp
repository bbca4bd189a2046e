#include <screen/zelitemswidget.h>

ZelItemsWidget::ZelItemsWidget(QWidget *parent) : NWidget(parent) {}

void ZelItemsWidget::testAutoHide() {}
