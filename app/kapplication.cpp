#include <app/kapplication.h>

#include <QDebug>
#include <QKeyEvent>

KApplication::KApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool KApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab)
        qDebug() << "Tab key pressed received by" << receiver;
    return QApplication::notify(receiver, event);
}
