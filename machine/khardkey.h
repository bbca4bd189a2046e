#pragma once

#include <QString>
#include <QtGlobal>

class KXmlItem;

// KHardKey: one hardware key that is held, in the core object's held-key list from its press
// until its release is handled; it repeats the key's action on the key's times (ms). The list
// owns it; the hard-key item list owns its item. GUI thread.
struct KHardKey {
    // `text` followed by the item's "data" is the action text; "cnc-action:" in front is
    // removed and the rest simplified. `now` starts the repeat clock (ms).
    KHardKey(KXmlItem *item, const QString &text, int value, int firstDelay, int firstRepeat,
             int autoRepeat, qint64 now);

    KXmlItem *item = nullptr;
    // Handed to the string entry point; hardware keys pass -1.
    int value = -1;
    int firstDelay = 0;
    int firstRepeat = 0;
    int autoRepeat = 0;
    QString action;
    // The repeat clock: the time it was started, advanced by each period that ran (ms).
    qint64 clockMs = 0;
    // -1 until the action text was parsed to a number, with its parameter.
    int actionCode = -1;
    QString parameter;
    // 0 waiting for the first delay, 1 for the first repeat, 2 auto-repeating, -1 none.
    int repeatState = -1;
    // Whether the item's own input source still reports the key pressed (the release check of
    // an item that is not on the board's inputs reads it).
    bool sourceHeld = true;
};
