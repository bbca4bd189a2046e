/*
 * Suppresses the inherited painting: the override never calls NWidget::paintEvent.
 */
#include <devices/pendant/skinwidget.h>

SkinWidget::SkinWidget(QWidget *parent) : NWidget(parent) {}

void SkinWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
}
