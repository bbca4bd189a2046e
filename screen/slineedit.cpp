#include <screen/slineedit.h>

#include <QDebug>
#include <QFocusEvent>
#include <QMouseEvent>

SLineEdit::SLineEdit(QWidget *parent) : QLineEdit(parent) {}

void SLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit signalHideEditLine();
        event->accept();
        return;
    }
    // The press goes on to the label, which empties the line and keeps it open.
    event->ignore();
}

void SLineEdit::focusOutEvent(QFocusEvent *event)
{
    qDebug() << "SLineEdit::focusOutEvent (QFocusEvent * )" << event->reason() << event->gotFocus()
             << event->lostFocus();
    if (event->reason() == Qt::OtherFocusReason && event->lostFocus()) {
        hide();
        emit signalHideEditLine();
    }
}
