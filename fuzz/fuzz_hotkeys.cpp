// Fuzz target: hot-key items of a profile, one per line: the "hotkey" attribute, then
// tab-separated `attribute=value` pairs ("name", "action", "action2", "data" ...). Each line's
// key sequence goes through ZelCNC::parseHotkeySequence (twice, and once upper-cased: the same
// answer), the item alone through ZelCNC::parseHotKeys, and the key of its entry, pressed and
// released with the entry's modifiers, through checkHotKeys and checkHotKeys2 on a core object
// whose actions only count. A usable sequence gives only the Shift, Control and Alt modifiers;
// the item gives at most one entry, with the parsed key (-1 for a hardware key without one),
// whose press is taken.
// An input that begins "words:" is a run of status records instead, 17 bytes each: a first-press
// filter (a signed byte), then the 16 bytes of the input words 0-63 and 64-127, little-endian,
// each through ZelCNC::updateHWKeysItems, a re-check and the held keys' check, on 128 key items
// (inputs 0 to 127, all "both"): every reported item is one of them, and with a filter of 0 or
// less the debounced state is the record's.
#include "fuzzsupport.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <QKeyEvent>
#include <QStringList>
#include <QtEndian>
#include <memory>

namespace
{

class HotKeyCountingCore : public ZelCNC
{
public:
    void applyAction(const QString &, int, KXmlItem *, bool) override { ++calls; }
    void applyNAction(int, bool, const QString *, bool) override { ++calls; }
    void saveCalibrationHC() override { ++calls; }
    void hotKeyChanged(KXmlItem *item, int state) override
    {
        if (!item || item->Number < 0 || item->Number > 127)
            zelFuzzFail("a key change of an item outside the inputs 0 to 127", QString());
        ZelCNC::hotKeyChanged(item, state);
    }
    int calls = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

HotKeyCountingCore *hotKeyCore()
{
    static std::unique_ptr<HotKeyCountingCore> cnc(new HotKeyCountingCore);
    return cnc.get();
}

const quint32 KnownModifiers = 0x02000000 | 0x04000000 | 0x08000000;

void runHotKeyItem(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    const QString sequence = fields.first();
    qint32 key = -5;
    quint32 modifiers = 5;
    const bool usable = ZelCNC::parseHotkeySequence(sequence, key, modifiers);
    qint32 again = -5;
    quint32 againModifiers = 5;
    if (ZelCNC::parseHotkeySequence(sequence, again, againModifiers) != usable || again != key
        || againModifiers != modifiers)
        zelFuzzFail("two reads of a sequence differ", sequence);
    qint32 upper = -5;
    quint32 upperModifiers = 5;
    if (ZelCNC::parseHotkeySequence(sequence.toUpper(), upper, upperModifiers) != usable
        || upper != key || upperModifiers != modifiers)
        zelFuzzFail("an upper-cased sequence reads otherwise", sequence);
    if (!usable && (key != -5 || modifiers != 5))
        zelFuzzFail("an unusable sequence wrote an output", sequence);
    if (usable && (modifiers & ~KnownModifiers) != 0)
        zelFuzzFail("a modifier outside Shift, Control and Alt", sequence);

    HotKeyCountingCore *cnc = hotKeyCore();
    cnc->configItems.clear();
    cnc->HotKeysList.clear();
    KXmlItem item;
    item.setAttribute(QStringLiteral("hotkey"), sequence);
    for (int i = 1; i < fields.size(); ++i) {
        const QString &pair = fields.at(i);
        item.setAttribute(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    }
    cnc->configItems.append(item);
    cnc->parseHotKeys();
    if (cnc->HotKeysList.size() > 1)
        zelFuzzFail("one item gave more than one entry", line);
    if (cnc->HotKeysList.isEmpty())
        return;
    const SHotkeyItem entry = cnc->HotKeysList.first();
    if (entry.item != &cnc->configItems.first())
        zelFuzzFail("the entry names another item", line);
    const bool sameKey = item.attribute(QStringLiteral("hotkey")) == sequence;
    if (sameKey && usable && (entry.key != key || entry.modifiers != modifiers))
        zelFuzzFail("the entry's key is not the sequence's", line);
    if (sameKey && !usable && entry.key != -1)
        zelFuzzFail("a hardware key got a key", line);
    if (entry.values) {
        for (double value : *entry.values) {
            if (value != value)
                zelFuzzFail("a value that is not a number", line);
        }
    }
    if (entry.key < 0)
        return;
    QKeyEvent down(QEvent::KeyPress, entry.key, Qt::KeyboardModifiers(int(entry.modifiers)));
    const bool taken = cnc->checkHotKeys(&down);
    QKeyEvent up(QEvent::KeyRelease, entry.key, Qt::KeyboardModifiers(int(entry.modifiers)));
    cnc->checkHotKeys2(&up);
    if (!taken)
        zelFuzzFail("the entry's own key was not taken", line);
}

void runWords(const QByteArray &bytes)
{
    HotKeyCountingCore *cnc = hotKeyCore();
    if (cnc->key_items.size() != 128) {
        cnc->key_items.clear();
        for (int n = 0; n < 128; ++n) {
            KXmlItem item;
            for (const auto &pair : {std::make_pair("type", QStringLiteral("key")),
                                     std::make_pair("address", QStringLiteral("inputs")),
                                     std::make_pair("event", QStringLiteral("both")),
                                     std::make_pair("action", QStringLiteral("plc-run:")),
                                     std::make_pair("data", QStringLiteral("M07/1"))})
                item.setAttribute(QLatin1String(pair.first), pair.second);
            item.setAttribute(QStringLiteral("number"), n);
            item.parseAttributes();
            cnc->key_items.append(item);
        }
    }
    const int RecordBytes = 17;
    for (int at = 0; at + RecordBytes <= bytes.size(); at += RecordBytes) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        cnc->hardkey_first_press_filter = qint8(p[0]);
        zelcnc_hw_t record{};
        record.inputs[0] = qFromLittleEndian<quint32>(p + 1);
        record.inputs[1] = qFromLittleEndian<quint32>(p + 5);
        record.inputs_ext = qFromLittleEndian<quint64>(p + 9);
        cnc->keepBoardStatus(record);
        cnc->updateHWKeysItems(&record);
        const quint64 low = quint64(record.inputs[0]) | (quint64(record.inputs[1]) << 32);
        if (cnc->hardkey_first_press_filter <= 0
            && (cnc->hardKeyStates[0] != low || cnc->hardKeyStates[1] != record.inputs_ext))
            zelFuzzFail("a filter of 0 or less did not take the record", QString());
        cnc->updateHKeysItems();
        cnc->testPressedHWKeysItems();
        if (cnc->heldKeys.size() > 128)
            zelFuzzFail("more held keys than key items", QString());
    }
}

} // namespace

ZEL_FUZZ_TARGET(hotkeys)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    hotKeyCore()->setNotConfigured(false);
    const QByteArray bytes = zelFuzzBytes(data, size);
    if (bytes.startsWith("words:")) {
        runWords(bytes.mid(6));
        return 0;
    }
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n')))
        runHotKeyItem(line);
    return 0;
}
