// The hardware keys wired to the board's inputs 0 to 127: the bounce filter over the status
// records, the press and release of the bound items, the held keys and the repetition of their
// actions, and the jog stop of a released jog key. GUI thread.
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>

#include <QDebug>
#include <QLatin1String>
#include <QStringList>

namespace
{

// The recheck timer is restarted with this interval while an input differs from its accepted
// state, and stopped once all agree.
const int HardKeyRecheckMs = 100;
const int KeysPerWord = 64;
const int HardKeyCount = 128;

// The item's times (ms): 0 when missing or not a decimal integer.
int itemTime(const KXmlItem &item, const char *name)
{
    // An attribute such as "1.5" or "200ms" fails the conversion and counts as 0, which means no
    // delay or no repetition.
    bool ok = false;
    const int ms = item.attribute(QLatin1String(name)).toInt(&ok, 10);
    return ok ? ms : 0;
}

// The axis (0 to 7) of the sixteen single-axis jog texts "jog-0-plus" ... "jog-7-minus"; -1
// for any other text.
int jogAxisOf(const QString &text)
{
    // The whole text has to match, so "jog-0-plus:5" or a jog of several axes is not taken for a
    // single-axis key.
    for (int axis = 0; axis < 8; ++axis) {
        for (const char *direction : {"-plus", "-minus"}) {
            if (text == QStringLiteral("jog-%1%2").arg(axis).arg(QLatin1String(direction)))
                return axis;
        }
    }
    return -1;
}

} // namespace

void ZelCNC::updateHWKeysItems(zelcnc_hw_t *record)
{
    // Word 0 holds keys 0 to 63 and word 1 keys 64 to 127. Bit 3 of inputs[1] becomes bit 35 of
    // word 0, which is key 35.
    const quint64 words[2] = {quint64(record->inputs[0]) | (quint64(record->inputs[1]) << 32),
                              record->inputs_ext};
    bool differed = false;
    // Key 0, key 64, key 1, key 65 ...
    for (int i = 0; i < KeysPerWord; ++i) {
        for (int word = 0; word < 2; ++word) {
            const quint64 mask = quint64(1) << i;
            const bool bit = (words[word] & mask) != 0;
            quint8 &counter = hardKeyFilters[size_t(word)][size_t(i)];
            // One record that agrees with the accepted state resets the count, so a bouncing
            // contact has to start again from zero.
            if (bit == ((hardKeyStates[size_t(word)] & mask) != 0)) {
                counter = 0;
                continue;
            }
            differed = true;
            // An 8-bit count: a filter of 255 or more never accepts.
            const quint8 count = quint8(counter + 1);
            // A filter of 2 needs three differing records in a row: the counts 1 and 2 are only
            // kept, and 3 is accepted. A filter of 0 accepts the first.
            if (int(count) > hardkey_first_press_filter) {
                counter = 0;
                // The state has to flip before the call, because hkeyChanged reads the new level
                // back from hardKeyStates.
                hardKeyStates[size_t(word)] ^= mask;
                hkeyChanged(word * KeysPerWord + i);
            } else {
                counter = count;
            }
        }
    }
    if (differed)
        m_hKeysItemsTimer.start(HardKeyRecheckMs);
    else
        m_hKeysItemsTimer.stop();
}

void ZelCNC::updateHKeysItems()
{
    zelcnc_hw_t last = lastBoardStatus();
    updateHWKeysItems(&last);
}

void ZelCNC::hkeyChanged(int n)
{
    if (n < 0 || n >= HardKeyCount)
        return;
    // The list holds the items in reverse profile order: the first is the one defined last.
    for (KXmlItem &item : key_items) {
        // Only the first item with this number is served; further items bound to the same key get
        // neither press nor release.
        if (item.Number != n)
            continue;
        const quint64 word = hardKeyStates[size_t(n / KeysPerWord)];
        hotKeyChanged(&item, int((word >> (n % KeysPerWord)) & 1));
        return;
    }
}

void ZelCNC::hotKeyChanged(KXmlItem *item, int state)
{
    if (!item)
        return;
    QString text = item->attribute(QStringLiteral("name"));
    if (text.isEmpty() || text.startsWith(QLatin1String("cnc-hardkey-generated")))
        text = item->attribute(QStringLiteral("action"));
    const QString event = item->attribute(QStringLiteral("event"));
    // A press only enters the key in heldKeys, and only for "pressed" or "both". An item with the
    // event "released" does nothing until the key goes up.
    if (state != 0) {
        if (event == QLatin1String("pressed") || event == QLatin1String("both"))
            hardKeyPressed(text, -1, item);
        return;
    }
    // hardKeyHeld reads this flag for items that are not bound to board inputs, so the next
    // testPressedHWKeysItems takes the key out.
    for (const std::unique_ptr<KHardKey> &key : heldKeys) {
        if (key->item == item)
            key->sourceHeld = false;
    }
    // The axis stop comes before any look at the event, so releasing a jog key stops its axis
    // whatever event the item names, and no release action is run for it.
    const int axis = jogAxisOf(text);
    if (axis >= 0) {
        using Stop = void (ZelCNC::*)();
        static const Stop Stops[] = {&ZelCNC::xJogStop, &ZelCNC::yJogStop, &ZelCNC::zJogStop,
                                     &ZelCNC::aJogStop, &ZelCNC::bJogStop, &ZelCNC::cJogStop,
                                     &ZelCNC::uJogStop, &ZelCNC::vJogStop};
        (this->*Stops[axis])();
        return;
    }
    if (event == QLatin1String("released")) {
        applyActionX(text, -1, item, false);
    } else if (event.contains(QLatin1String("both"))) {
        // The last argument selects "action2" and "data2", so a "both" key can do one thing on
        // press and another on release.
        applyActionX(text, -1, item, true);
        for (auto it = heldKeys.begin(); it != heldKeys.end(); ++it) {
            if ((*it)->item == item) {
                heldKeys.erase(it);
                break;
            }
        }
    }
}

void ZelCNC::hardKeyPressed(const QString &text, int value, KXmlItem *item)
{
    // An item is held at most once. A second press without a release is logged and dropped, which
    // keeps the repetition from running twice.
    for (const std::unique_ptr<KHardKey> &key : heldKeys) {
        if (key->item == item) {
            qDebug().noquote() << "?? Double Press Hard Key" << text << value;
            return;
        }
    }
    heldKeys.push_back(std::make_unique<KHardKey>(
        item, text, value, itemTime(*item, "first-delay"), itemTime(*item, "first-repeat"),
        itemTime(*item, "auto-repeat"), hardKeyClock()));
    KHardKey *key = heldKeys.back().get();
    // With a first delay the action waits for testPressedHWKeysItems, so a key let go earlier
    // never runs it.
    if (key->firstDelay == 0)
        applyAction(key);
}

void ZelCNC::applyAction(KHardKey *key)
{
    // The text is parsed on first use and the number kept, so repeats skip the parsing. Text
    // without a number stays negative and goes to the text overload below.
    if (key->actionCode < 0) {
        int number = -1;
        QString parameter;
        parseHotkeyAction(key->action, number, parameter);
        key->actionCode = number;
        if (!parameter.isEmpty()) {
            key->parameter = parameter;
        } else {
            const QStringList parts = key->action.split(QLatin1Char(':'));
            if (parts.size() >= 2)
                key->parameter = parts.at(1);
        }
    }
    if (key->actionCode < 0) {
        applyAction(key->action, key->value, key->item, false);
        return;
    }
    // The call gets a pointer to a local copy, which stays valid even if the action removes the
    // key from heldKeys.
    const QString parameter = key->parameter;
    applyNAction(key->actionCode, false, &parameter, false);
}

void ZelCNC::applyActionX(const QString &text, int value, KXmlItem *item, bool release)
{
    Q_UNUSED(value);
    QString action = text;
    QString parameter = item->attribute(QStringLiteral("data"));
    if (release) {
        action = item->attribute(QStringLiteral("action2"));
        parameter = item->attribute(QStringLiteral("data2"));
    }
    int number = -1;
    QString parsed;
    parseHotkeyAction(action, number, parsed);
    // A parameter from the parser beats the item's data attribute; the part after the colon is
    // used only if both are empty.
    if (!parsed.isEmpty())
        parameter = parsed;
    if (parameter.isEmpty()) {
        const QStringList parts = action.split(QLatin1Char(':'));
        if (parts.size() >= 2)
            parameter = parts.at(1);
    }
    if (number >= 0)
        applyNAction(number, false, &parameter, false);
    else
        applyAction(action, -1, item, false);
}

bool ZelCNC::hardKeyHeld(const KHardKey &key) const
{
    if (key.item->plcType != KXmlItem::plc_inputs)
        return key.sourceHeld;
    const int n = key.item->Number;
    // An input number past the last key has no state bit and counts as held, while a negative one
    // below counts as released.
    if (n >= HardKeyCount)
        return true;
    if (n < 0)
        return false;
    return ((hardKeyStates[size_t(n / KeysPerWord)] >> (n % KeysPerWord)) & 1) != 0;
}

void ZelCNC::testPressedHWKeysItems()
{
    for (int i = int(heldKeys.size()) - 1; i >= 0; --i) {
        // hotKeyChanged can erase entries during this loop, so the index is checked against the
        // current size before use.
        if (i >= int(heldKeys.size()))
            continue;
        KHardKey *key = heldKeys[size_t(i)].get();
        if (hardKeyHeld(*key))
            continue;
        hotKeyChanged(key->item, 0);
        // The release of a "both" key has taken it out already.
        for (auto it = heldKeys.begin(); it != heldKeys.end(); ++it) {
            // Only addresses are compared. The key may already be destroyed here, so it must not
            // be dereferenced.
            if (it->get() == key) {
                heldKeys.erase(it);
                break;
            }
        }
    }
    const qint64 now = hardKeyClock();
    for (size_t i = 0; i < heldKeys.size(); ++i) {
        KHardKey *key = heldKeys[i].get();
        const qint64 elapsed = now - key->clockMs;
        int period = 0;
        if (key->repeatState == 0)
            period = key->firstDelay;
        else if (key->repeatState == 1)
            period = key->firstRepeat;
        else if (key->repeatState == 2)
            period = key->autoRepeat;
        else
            continue;
        if (elapsed <= period)
            continue;
        // The clock moves on by the period and not to now, so lateness does not add up. With clock
        // 1000, period 500 and now 1530 it becomes 1500, and the next period counts from there.
        // Each call runs at most one action per key.
        key->clockMs += period;
        // The states go from 0, first delay, to 1, first repeat, to 2, auto repeat, where they
        // stay. A time of 0 skips its state: with no first repeat and an auto repeat of 50, 0 goes
        // straight to 2. With neither, -1 ends the repetition.
        if (key->repeatState == 0)
            key->repeatState = key->firstRepeat > 0 ? 1 : key->autoRepeat > 0 ? 2 : -1;
        else if (key->repeatState == 1)
            key->repeatState = key->autoRepeat > 0 ? 2 : -1;
        // Clock and state are written before the call, since the action may change heldKeys; key
        // is not used after it.
        applyAction(key);
    }
}
