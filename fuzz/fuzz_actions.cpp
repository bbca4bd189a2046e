// Fuzz target: action texts of the profile's bindings and of the command server, one per line,
// through ZelCNC::parseHotkeyAction. A text the parser does not know leaves the number and the
// parameter as they were; a known one writes a number of the vocabulary's ranges or none, and a
// parameter only for the G-variable family; the caller's text never changes.
// Every line also goes through the string entry point ZelCNC::applyAction, alone, with a
// hot-key table entry of that text and as a hardware key's action and data pressed and
// released, and through ZelCNC::applyTextAction, on a clock the target sets: a call 33 ms after
// the last one that ran must leave the action queue as it was, and one 10 ms after it must
// add exactly its record.
// An input whose first line is "run:" runs its other lines instead, each as the parameter of
// every action number 0 to 999, pressed and released, through ZelCNC::applyNAction on a core
// object whose operations that reach files, programs, the board or nested actions only count.
#include "fuzzsupport.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <QStringList>
#include <memory>

namespace
{

class ActionCountingCore : public ZelCNC
{
public:
    ActionCountingCore()
    {
        actionClock = [this] { return clockMs; };
    }
    void applyAction(const QString &, int, KXmlItem *, bool) override { ++calls; }
    void loadJobFile(const QString &, bool, bool, bool) override { ++calls; }
    void refreshJob() override { ++calls; }
    void resetProgramState(bool) override { ++calls; }
    bool startSoftPLC(const QString &) override { return ++calls, true; }
    bool startSoftPLC(const QString &, int) override { return ++calls, true; }
    void softPLC_Param(const QString &, int) override { ++calls; }
    void directPLC(const QString &, int, bool) override { ++calls; }
    void directPLC(const QString &, const QString &, bool) override { ++calls; }
    int calls = 0;
    qint64 clockMs = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
    bool directRun(QStringList *) override { return ++calls, true; }
};

// One core object for the process and both modes: making one starts its writer thread.
ActionCountingCore *actionCore()
{
    static std::unique_ptr<ActionCountingCore> cnc(new ActionCountingCore);
    return cnc.get();
}

void runActions(const QStringList &parameters)
{
    ActionCountingCore *cnc = actionCore();
    for (const QString &parameter : parameters) {
        const int before = cnc->calls;
        for (int number = 0; number < 1000; ++number) {
            for (const bool released : {false, true}) {
                const QString copy = parameter;
                cnc->applyNAction(number, released, &copy, number % 2 == 0);
                if (copy != parameter)
                    zelFuzzFail("the parameter changed", parameter);
            }
            cnc->applyNAction(number, false, nullptr, false);
        }
        cnc->resetAndPlayTimer()->stop();
        // A non-empty parameter always reaches a PLC procedure (609).
        if (!parameter.isEmpty() && cnc->calls == before)
            zelFuzzFail("no operation ran", parameter);
    }
}

// The string entry point's own applyAction (the counting one stands for nested actions) on a
// spaced call and on one that comes too soon.
void applyString(ActionCountingCore *cnc, const QString &text, int value, KXmlItem *item,
                 bool release)
{
    const int before = cnc->queuedActions.size();
    cnc->clockMs += 33;
    cnc->ZelCNC::applyAction(text, value, item, release);
    if (cnc->queuedActions.size() != before)
        zelFuzzFail("a call 33 ms after the last one was queued", text);
    cnc->clockMs += 10;
    cnc->ZelCNC::applyAction(text, value, item, release);
    if (cnc->queuedActions.size() != before + 1 || cnc->queuedActions.last().action != text
        || cnc->queuedActions.last().item != item)
        zelFuzzFail("a call 10 ms after the last one was not queued as it came", text);
    cnc->queuedActions.clear();
}

void runStrings(const QString &text)
{
    ActionCountingCore *cnc = actionCore();
    applyString(cnc, text, -1, nullptr, false);
    // The table forms of the G-variables step the entry's values.
    SHotkeyItem entry;
    entry.Action = text;
    entry.values = QVector<double>{0, 1, 2};
    cnc->HotKeysList = {entry};
    applyString(cnc, text, -1, nullptr, false);
    applyString(cnc, text, 0, nullptr, true);
    cnc->HotKeysList.clear();
    KXmlItem key;
    key.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-hardkey-generated-1"));
    for (const char *attribute : {"action", "data", "action2", "data2"})
        key.setAttribute(QLatin1String(attribute), text);
    applyString(cnc, QString(), -1, &key, false);
    applyString(cnc, QString(), -1, &key, true);
    cnc->applyTextAction(text);
    cnc->resetAndPlayTimer()->stop();
}

} // namespace

static constexpr int Untouched = -12345;

ZEL_FUZZ_TARGET(actions)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    QStringList texts = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    if (texts.first() == QLatin1String("run:")) {
        texts.removeFirst();
        runActions(texts);
        return 0;
    }
    ZelCNC *cnc = actionCore();
    const QString sentinel = QStringLiteral("\x01untouched");
    for (const QString &text : texts) {
        runStrings(text);
        const QString copy = text;
        int number = Untouched;
        QString parameter = sentinel;
        const bool known = cnc->parseHotkeyAction(copy, number, parameter);
        if (copy != text)
            zelFuzzFail("the caller's text changed", text);
        if (!known) {
            if (number != Untouched || parameter != sentinel)
                zelFuzzFail("an unknown text wrote an output", text);
            continue;
        }
        if (number != Untouched && (number < 100 || number > 861))
            zelFuzzFail("a number outside the vocabulary", QString::number(number));
        const bool family = text.startsWith(QLatin1String("cnc-gvariable-"));
        if (family == (parameter == sentinel))
            zelFuzzFail("the parameter was written outside the G-variable family, or not in it",
                        text);
    }
    return 0;
}
