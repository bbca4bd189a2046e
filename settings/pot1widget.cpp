/*
 * Kills the card's timer, if one runs, on hiding or destruction.
 */
#include <settings/pot1widget.h>

#include <QHideEvent>

Pot1Widget::Pot1Widget(QWidget *parent, KXmlItem *item) : KFrameWidget(parent, item), m_item(item)
{
}

Pot1Widget::~Pot1Widget()
{
    if (timer != 0)
        killTimer(timer);
}

void Pot1Widget::hideEvent(QHideEvent *event)
{
    KFrameWidget::hideEvent(event);
    if (timer != 0)
        killTimer(timer);
    // Zeroed so the destructor won't kill the same id again.
    timer = 0;
}
