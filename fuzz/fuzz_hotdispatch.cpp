// Fuzz target: screen items' action texts, one item per line: the "action" text, then
// optionally a tab and the "action2" text, a tab and the "data" attribute. Each item goes
// through KHotDispatcher's parse (its constructor) and then dispatch, dispatch2 and both turns
// of dispatchToggle, and each action text alone, with the item and without one, through
// ZelCNC::applyActionK, on a core object whose operating-system commands, runs, job loads and
// PLC procedures are only recorded. A parse must give kinds 10 to 50 only, the variable -1 or
// more, finite values, a G-variable switch's values only from its "data"; only the
// command kinds 12 to 15 may reach the command calls, and those with the item's own command
// line, whatever the action text says.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <QStringList>
#include <cmath>
#include <memory>

namespace
{

const QString CommandLine = QStringLiteral("echo fixed");

class DispatchRecordingCore : public ZelCNC
{
public:
    void systemCmd(const QString &cmd) override { commands << cmd; }
    void system2Cmd(const QString &cmd, KXmlItem *) override { commands << cmd; }
    void confirmSystemCmd(KXmlItem *item) override
    {
        commands << (item ? item->attribute(QStringLiteral("wcmdline")) : QString());
    }
    void confirmSystem2Cmd(KXmlItem *item) override { confirmSystemCmd(item); }
    bool directRun(QStringList *) override { return ++calls, true; }
    void loadJobFile(const QString &, bool, bool, bool) override { ++calls; }
    bool startSoftPLC(const QString &) override { return ++calls, true; }
    bool startSoftPLC(const QString &, int) override { return ++calls, true; }
    void softPLC_Param(const QString &, int) override { ++calls; }
    void directPLC(const QString &, int, bool) override { ++calls; }
    void directPLC(const QString &, const QString &, bool) override { ++calls; }
    void multidevPLC(const QString &) override { ++calls; }
    void applyNAction(int, bool, const QString *, bool) override { ++calls; }
    QStringList commands;
    int calls = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

DispatchRecordingCore *dispatchCore()
{
    static std::unique_ptr<DispatchRecordingCore> cnc;
    if (!cnc) {
        kglobal.profilesRoot = zelFuzzFolder() + QStringLiteral("/profiles");
        kglobal.currentProfile = QStringLiteral("fuzz");
        cnc.reset(new DispatchRecordingCore);
        cnc->setNotConfigured(false);
    }
    return cnc.get();
}

bool isCommandKind(int kind)
{
    return kind >= KHotDispatcher::hot_system_cmd &&
           kind <= KHotDispatcher::hot_system_process_confirm;
}

void checkParse(const KHotDispatcher &dispatcher, const QString &data, const QString &line)
{
    for (int kind : {dispatcher.kind, dispatcher.releaseKind}) {
        if (kind < KHotDispatcher::hot_plc_run || kind > KHotDispatcher::hot_none)
            zelFuzzFail("a kind outside 10 to 50", line);
    }
    if (dispatcher.variable < -1)
        zelFuzzFail("a variable below -1", line);
    for (double value : dispatcher.values) {
        if (!std::isfinite(value))
            zelFuzzFail("a switch value that is not finite", line);
    }
    if (dispatcher.values.size() > data.count(QLatin1Char(';')) + 1)
        zelFuzzFail("more switch values than \"data\" parts", line);
}

void runDispatchItem(const QString &line)
{
    DispatchRecordingCore *cnc = dispatchCore();
    const QStringList fields = line.split(QLatin1Char('\t'));
    const QString action = fields.value(0);
    const QString release = fields.value(1);
    const QString data = fields.value(2);
    KXmlItem item;
    item.setAttribute(QStringLiteral("name"), QStringLiteral("fuzz"));
    item.setAttribute(QStringLiteral("action"), action);
    item.setAttribute(QStringLiteral("action2"), release);
    item.setAttribute(QStringLiteral("data"), data);
    item.setAttribute(QStringLiteral("wcmdline"), CommandLine);
    item.setAttribute(QStringLiteral("boxmessage"), QStringLiteral("Sure?"));

    cnc->commands.clear();
    {
        KHotDispatcher dispatcher(&item);
        checkParse(dispatcher, data, line);
        dispatcher.dispatch();
        const int pressCommands = cnc->commands.size();
        if (pressCommands > 0 && !isCommandKind(dispatcher.kind))
            zelFuzzFail("a press of another kind ran a command", line);
        dispatcher.dispatch2();
        if (cnc->commands.size() > pressCommands && !isCommandKind(dispatcher.releaseKind))
            zelFuzzFail("a release of another kind ran a command", line);
        const int before = cnc->commands.size();
        dispatcher.dispatchToggle(false);
        dispatcher.dispatchToggle(true);
        if (cnc->commands.size() != before)
            zelFuzzFail("a switch's turn ran a command", line);
    }
    for (const QString &command : qAsConst(cnc->commands)) {
        if (command != CommandLine)
            zelFuzzFail("a command other than the item's", line);
    }
    cnc->commands.clear();
    for (const QString &text : {action, release}) {
        cnc->applyActionK(text, &item);
        cnc->applyActionK(text, nullptr);
    }
    if (!cnc->commands.isEmpty())
        zelFuzzFail("an action list element ran a command", line);
}

} // namespace

ZEL_FUZZ_TARGET(hotdispatch)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    for (const QString &line : QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n')))
        runDispatchItem(line);
    return 0;
}
