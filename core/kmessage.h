#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// Operator messages. Any thread may post; the application installs the operator message
// queue (installKMessageQueue) as the sink at start, tests install a collecting sink or the
// queue themselves. Level 1 is an error.
using KMessageSink = std::function<void(const QString &text, int level, bool delayed)>;

// Installs the sink (an empty function removes it). Returns the sink it replaces.
KMessageSink setKMessageSink(KMessageSink sink);

// Queues an operator message. Without a sink the text goes to the debug log as a warning.
void kmessage(const QString &text, int level);
// The same, shown later by the message views.
void kmessage_delayed(const QString &text, int level);

// The operator message queue (`messages`, core/zelmessage.h) behind the sink.
//
// A message whose text equals the newest one's is a repeat: that record counts it, takes the
// time and is unseen again; nothing is logged. Any other text is a new record (level, today,
// now), and while a core object exists its line "hh-mm-ss: text" goes to
// ZelCNCBase::zelmessage. The record and the line are made under MessageMutex, which is free
// again when zelmessage runs, so that its receivers may queue messages themselves. Then a new
// record and a repeat alike are told to KMessageNotifier (text, and the record's level). A
// delayed text only joins `messages_delayed`. Any thread.
void queueKMessage(const QString &text, int level, bool delayed);
// Makes queueKMessage the sink; returns the sink it replaces.
KMessageSink installKMessageQueue();
// A copy of the newest message's text; empty while the queue is empty.
QString kmessage_last();
// The delayed texts join the queue as level-1 messages, oldest first. GUI thread.
void moveDelayedMessages();

// The lines of the messages queued before the log views of the screens exist: from
// keepEarlyMessageLines() on, queueKMessage keeps the line "hh-mm-ss: text" of each new
// message (at most MaxEarlyMessageLines, the newest). Every log view made meanwhile shows a
// copy of them (earlyMessageLines), the log screen's as well as the work screen's, until
// takeEarlyMessageLines() ends keeping once the screens are built. The start and each profile
// change arm it (arming again keeps the lines already kept); a process that never does keeps
// nothing. Any thread.
constexpr int MaxEarlyMessageLines = 1000;
void keepEarlyMessageLines();
QStringList earlyMessageLines();
QStringList takeEarlyMessageLines();

// The clock of the queue and the popup: local date and time. A test sets its own (null: the
// system clock); it is called under MessageMutex and must not queue messages.
using KMessageClock = QDateTime (*)();
KMessageClock setKMessageClock(KMessageClock clock);
QDateTime kmessageNow();
