// Fuzz target: hot-key items of a profile, one per line: the "hotkey" attribute, then
// tab-separated `attribute=value` pairs ("name", "action", "action2", "data" ...). Each line's
// key sequence goes through ZelCNC::parseHotkeySequence (twice, and once upper-cased: the same
// answer), the item alone through ZelCNC::parseHotKeys, and the key of its entry, pressed and
// released with the entry's modifiers, through checkHotKeys and checkHotKeys2 on a core object
// whose actions only count. A usable sequence gives only the Shift, Control and Alt modifiers;
// the item gives at most one entry, with the parsed key (-1 for a hardware key without one),
// whose press is taken.
#include "fuzzsupport.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <QKeyEvent>
#include <QStringList>
#include <memory>

namespace
{

class CountingCore : public ZelCNC
{
public:
    void applyAction(const QString &, int, KXmlItem *, bool) override { ++calls; }
    void applyNAction(int, bool, const QString *, bool) override { ++calls; }
    void saveCalibrationHC() override { ++calls; }
    int calls = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

CountingCore *core()
{
    static std::unique_ptr<CountingCore> cnc(new CountingCore);
    return cnc.get();
}

const quint32 KnownModifiers = 0x02000000 | 0x04000000 | 0x08000000;

void runItem(const QString &line)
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

    CountingCore *cnc = core();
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

} // namespace

static constexpr size_t MaxInputBytes = 16384;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    core()->setNotConfigured(false);
    for (const QString &line : QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n')))
        runItem(line);
    return 0;
}
