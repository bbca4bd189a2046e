#include <settings/k4twidget.h>

K4TWidget::K4TWidget(QWidget *parent) : QWidget(parent) {}

void K4TWidget::showEvent(QShowEvent *event)
{
    init();
    QWidget::showEvent(event);
}
