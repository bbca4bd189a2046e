/*
 * Fills a style option from the widget's current state and hands it to PE_Widget, the primitive
 * through which Qt draws style-sheet backgrounds.
 */
#include <screen/hmistyle.h>
#include <screen/nwidget.h>

#include <QPainter>
#include <QStyleOption>

NWidget::NWidget(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(HMIStyle);
    setFocusPolicy(Qt::NoFocus);
}

void NWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
