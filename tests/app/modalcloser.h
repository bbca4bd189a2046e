#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

// Closes each modal window that opens while it lives, from the event loop the window turns,
// and keeps the class name of the last one: a test presses a key that runs a dialog's exec()
// and reads which dialog it was.
class ModalCloser
{
public:
    ModalCloser()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = QLatin1String(modal->metaObject()->className());
                modal->close();
            }
        });
        m_poll.start(20);
    }

    QString opened;

private:
    QTimer m_poll;
};
