/*
 * Sorts mouse presses on an edit line: left ones over the pass-through widget are sent there,
 * right ones ask for closing, and the rest are ignored so that Qt offers them to the parent. A
 * forwarded press is remembered, so its release follows it even if the pointer has moved away.
 */
#include <screen/slineedit.h>

#include <QApplication>
#include <QDebug>
#include <QFocusEvent>
#include <QMouseEvent>

SLineEdit::SLineEdit(QWidget *parent) : QLineEdit(parent) {}

QWidget *SLineEdit::passThroughAt(const QPoint &globalPos) const
{
    if (!m_passThrough || !m_passThrough->isVisible())
        return nullptr;
    const QPoint local = m_passThrough->mapFromGlobal(globalPos);
    if (!m_passThrough->rect().contains(local))
        return nullptr;
    QWidget *child = m_passThrough->childAt(local);
    // Between the children the pass-through widget itself is the target.
    return child ? child : m_passThrough.data();
}

void SLineEdit::forward(QWidget *target, QMouseEvent *event)
{
    // Only the local position is recomputed for the target; buttons, modifiers and the other
    // positions stay as they were.
    QMouseEvent passed(event->type(), target->mapFromGlobal(event->globalPos()),
                       event->windowPos(), event->screenPos(), event->button(), event->buttons(),
                       event->modifiers(), event->source());
    QApplication::sendEvent(target, &passed);
    event->accept();
}

void SLineEdit::mousePressEvent(QMouseEvent *event)
{
    QWidget *target =
        event->button() == Qt::LeftButton ? passThroughAt(event->globalPos()) : nullptr;
    if (target) {
        m_pressedThrough = target;
        forward(target, event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        emit signalHideEditLine();
        event->accept();
        return;
    }
    // The press goes on to the label, which empties the line and keeps it open.
    event->ignore();
}

void SLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedThrough) {
        QWidget *target = m_pressedThrough;
        // Cleared before forwarding, so that the next release goes to the line edit again.
        m_pressedThrough = nullptr;
        forward(target, event);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SLineEdit::focusOutEvent(QFocusEvent *event)
{
    qDebug() << "SLineEdit::focusOutEvent (QFocusEvent * )" << event->reason() << event->gotFocus()
             << event->lostFocus();
    // Other reasons, such as a popup or a window change, leave the line open.
    if (event->reason() == Qt::OtherFocusReason && event->lostFocus()) {
        hide();
        emit signalHideEditLine();
    }
}
