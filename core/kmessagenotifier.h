#pragma once

#include <QObject>
#include <QString>

// KMessageNotifier: tells of every record the operator message queue takes (queueKMessage), a
// new message and a repeat of the newest alike, with its text and level, once the queue's lock
// is free again. The screens that cover the work screen listen to it to show the errors on
// themselves (KScreenMessages). One instance for the whole run, made by its first listener;
// until then the queue tells nobody. Emitted on the thread that queued the message, so a
// receiver on the GUI thread takes it queued.
class KMessageNotifier : public QObject
{
    Q_OBJECT

public:
    // The instance, made on the first call (it then lives on the application's thread).
    static KMessageNotifier *instance();
    // Emits `queued` when the instance exists. Any thread, no lock held.
    static void announce(const QString &text, int level);

signals:
    void queued(const QString &text, int level);

private:
    KMessageNotifier() = default;
};
