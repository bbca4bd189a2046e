#pragma once

#include <motion/zel_xhc_t.h>

#include <QDateTime>
#include <QString>

// Decoding the wireless pendant's input reports into the record `xhc` and queueing its events.
// Pendant thread (and the fuzz target).

// The newest status messages kept while no page drains them.
constexpr int XhcMessagesKept = 200;

// Decodes one input report by the pendant's product id into `record`. False, with the record
// untouched, when the report is shorter than the bytes this model reads. An unknown product id
// reads nothing and returns true: the previous state is published again.
bool xhc_decode_report(int productId, const quint8 *data, int length, zel_xhc_t &record);
// Publishes the decoded state: step_size from step_mul, and an event queued in xhc_data (a
// report of the last event's key and axis merges into it) or, in test mode, its text in
// `messages` when it differs from `lastDebug`. Takes XHCMutex.
void xhc_publish_event(zel_xhc_t &record, QString &lastDebug, const QDateTime &now);
// Appends a status message, keeping the newest XhcMessagesKept. Takes XHCMutex.
void xhc_add_message(zel_xhc_t &record, const QString &text);
