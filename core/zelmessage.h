#pragma once

#include <QDate>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTime>

// ZelMessage: one operator message in the queue. Only `unseen`, `time` and `repeatCount`
// change once it is queued (a repeat of the same text, or the popup first showing it); every
// access goes through MessageMutex.
class ZelMessage
{
public:
    // How long the popup shows a message, ms.
    static constexpr int DisplayTimeMs = 3000;

    // Queued today, now: unseen, not repeated, shown for DisplayTimeMs.
    ZelMessage(const QString &text, int level, bool flag);
    // The same, queued at `when` (the queue's clock).
    ZelMessage(const QString &text, int level, bool flag, const QDate &date, const QTime &when);

    QString text;
    // 0 information, any other value a warning or an error.
    int level = 0;
    // New or repeated; the popup clears it when it first considers the message.
    bool unseen = true;
    // 0 for a new message, one more for every repeat.
    int repeatCount = 0;
    // Set for messages queued by kmessage; nothing reads it.
    bool flag = false;
    // The day it was queued.
    QDate date;
    // When it was queued or last repeated; the popup resets it when it first shows it.
    QTime time;
    // ms.
    int displayTime = DisplayTimeMs;
};

// The operator message queue, newest last. No cap: a repeated text is counted on its record
// instead of appended. Lives for the whole run; a profile change leaves it.
extern QList<ZelMessage> messages;
// Guards `messages` and `messages_delayed`, reads included.
extern QMutex MessageMutex;
// Texts that the parser raised while a job was parsed (kmessage_delayed): the level is not
// kept. The job moves them into the queue on the GUI thread once its parse is done.
extern QStringList messages_delayed;
