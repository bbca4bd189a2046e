#pragma once

#include <QString>
#include <functional>

// Operator messages. Any thread may post; the application installs the sink that queues them
// in the message list at start (tests install a collecting sink). Level 1 is an error.
using KMessageSink = std::function<void(const QString &text, int level, bool delayed)>;

// Installs the sink (an empty function removes it). Returns the sink it replaces.
KMessageSink setKMessageSink(KMessageSink sink);

// Queues an operator message. Without a sink the text goes to the debug log as a warning.
void kmessage(const QString &text, int level);
// The same, shown later by the message views.
void kmessage_delayed(const QString &text, int level);
