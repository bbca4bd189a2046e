/*
 * Turns the raw bytes of a pendant report into the shared record, and the record into events for
 * the GUI thread. Decoding and publishing are separate calls, and the decode has to come first
 * because the publish reads nothing but the record. Decoding takes no lock; the event queue and
 * the message list are changed under XHCMutex.
 */
#include <devices/pendant/xhcreport.h>

#include <machine/zelxhcbase.h>

#include <QMutexLocker>

// Caller holds XHCMutex.
static void appendKept(QStringList &messages, const QString &text)
{
    messages.append(text);
    while (messages.size() > XhcMessagesKept)
        messages.removeFirst();
}

// The wheel byte is two's complement: 0xFF counts as -1. Without the qint8 step it would add 255.
static qint32 signedByte(quint8 b) { return qint32(qint8(b)); }

bool xhc_decode_report(int productId, const quint8 *data, int length, zel_xhc_t &record)
{
    switch (productId) {
    case 0xEB70:
        if (length < 5)
            return false;
        record.key_code.store(data[1]);
        record.axis_code.store(data[3]);
        record.wheel_count.fetch_add(signedByte(data[4]));
        return true;
    case 0xEB91:
    case 0xEB93: {
        if (length < 7)
            return false;
        record.key_code.store(data[2]);
        // Three codes are renumbered, so a stored 0x18 came from 0x14, while an incoming 0x18 is
        // stored as 0x1A. An unlisted byte keeps the previous axis.
        switch (data[5]) {
        case 0x11:
        case 0x12:
        case 0x13:
            record.axis_code.store(data[5]);
            break;
        case 0x14:
            record.axis_code.store(0x18);
            break;
        case 0x15:
            record.axis_code.store(0x19);
            break;
        case 0x18:
            record.axis_code.store(0x1A);
            break;
        default:
            break;
        }
        record.wheel_count.fetch_add(signedByte(data[6]));
        static const qint32 Muls[] = {1, 10, 100, 1000};
        // The range test also guards the table index: 0x0F gives Muls[2], 100. Any other byte
        // stores 0, which publishes a step_size of 0.
        record.step_mul.store(data[4] >= 0x0D && data[4] <= 0x10 ? Muls[data[4] - 0x0D] : 0);
        return true;
    }
    case 0xEB66:
    case 0xEB6F:
    case 0xEB92:
        if (length < 3)
            return false;
        record.key_code.store(data[2]);
        record.wheel_count.store(0);
        record.step_mul.store(0);
        record.axis_code.store(0);
        return true;
    default:
        return true;
    }
}

void xhc_publish_event(zel_xhc_t &record, QString &lastDebug, const QDateTime &now)
{
    // The pendant's firmware scales in single precision: 0.001f widened, not 0.001.
    record.step_size.store(double(record.step_mul.load()) * double(0.001f));
    const qint32 key = record.key_code.load();
    const qint32 axis = record.axis_code.load();
    const qint32 wheel = record.wheel_count.load();
    QMutexLocker lock(&XHCMutex);
    // The wheel value is a running total, so overwriting loses no clicks: an event waiting with 5
    // simply becomes 7. Its time moves only when the wheel did.
    if (!xhc_data.isEmpty() && xhc_data.last()->key == key && xhc_data.last()->axis == axis) {
        xhc_data_t *last = xhc_data.last();
        if (last->wheel != wheel) {
            last->wheel = wheel;
            last->time = now;
        }
        return;
    }
    if (record.test_mode.load()) {
        const QString text =
            QStringLiteral("button: %1 axis: %2 wheel: %3").arg(key).arg(axis).arg(wheel);
        if (text != lastDebug) {
            lastDebug = text;
            appendKept(record.messages, text);
        }
        return;
    }
    auto *event = new xhc_data_t;
    event->key = key;
    event->axis = axis;
    event->wheel = wheel;
    event->time = now;
    xhc_data.append(event);
}

void xhc_add_message(zel_xhc_t &record, const QString &text)
{
    QMutexLocker lock(&XHCMutex);
    appendKept(record.messages, text);
}
