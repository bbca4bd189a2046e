#include <core/kmessagenotifier.h>

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

static std::atomic<KMessageNotifier *> s_notifier{nullptr};
static QMutex s_makeMutex;

KMessageNotifier *KMessageNotifier::instance()
{
    if (KMessageNotifier *notifier = s_notifier.load())
        return notifier;
    QMutexLocker lock(&s_makeMutex);
    if (KMessageNotifier *notifier = s_notifier.load())
        return notifier;
    // Kept for the whole run, as the queue it tells of; never deleted, so that a message queued
    // while the program ends finds it still there.
    auto *notifier = new KMessageNotifier;
    if (QCoreApplication *app = QCoreApplication::instance())
        notifier->moveToThread(app->thread());
    s_notifier.store(notifier);
    return notifier;
}

void KMessageNotifier::announce(const QString &text, int level)
{
    if (KMessageNotifier *notifier = s_notifier.load())
        emit notifier->queued(text, level);
}
