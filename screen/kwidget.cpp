#include <screen/kwidget.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

KWidget::KWidget(QWidget *parent, bool linked) : QWidget(parent), m_linked(linked) {}

void KWidget::move2center()
{
    QRect area;
    if (QWidget *owner = parentWidget()) {
        area = owner->rect();
    } else {
        QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!where)
            return;
        area = where->availableGeometry();
    }
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void KWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
