// The action parser of the key bindings on one core: `ZelCNC::parseHotkeyAction` over every key
// of the catalogue, one key per call in catalogue order, as the settings readers parse the
// bindings at profile load and the string entry point parses the texts it is handed. The keys
// without a number ("player-play-edge", "pendant-set-axis" ...) parse their whole text at every
// call. Goal: at most 2 µs per call.
// The string entry point `ZelCNC::applyAction` on texts without a number, as a held key
// repeats them: "jog-0-minus-1-plus" (X minus and Y plus started) and a text no row takes
// (written to the debug log), the action clock 33 ms further at every call so that none waits
// in the queue. Goal: at most 5 µs per call.
// The key press handler `ZelCNC::checkHotKeys` over a hot-key table of 300 entries whose only
// entry on the pressed key is the last, a numbered action without effect. Goal: at most 10 µs.
// The hardware keys' intake `ZelCNC::updateHWKeysItems` on records whose 128 key inputs all
// change at every call (filter 0, no key items bound), as every status record runs it. Goal: at
// most 20 µs.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>

#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

static void BM_ParseCatalogue(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QStringList keys = cnc->hotkey_slot_keys;
    int row = 0;
    for (auto _ : state) {
        int number = -1;
        QString parameter;
        benchmark::DoNotOptimize(cnc->parseHotkeyAction(keys.at(row), number, parameter));
        benchmark::DoNotOptimize(number);
        if (++row == keys.size())
            row = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["keys"] = keys.size();
}
BENCHMARK(BM_ParseCatalogue);

// Texts that no family takes: every step runs and the answer is false.
static void BM_ParseUnknown(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QString text = QStringLiteral("multidev-plc-run:");
    for (auto _ : state) {
        int number = -1;
        QString parameter;
        benchmark::DoNotOptimize(cnc->parseHotkeyAction(text, number, parameter));
    }
}
BENCHMARK(BM_ParseUnknown);

static void applyStrings(benchmark::State &state, const QString &text)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    qint64 now = 0;
    cnc->actionClock = [&now] { return now; };
    for (auto _ : state) {
        now += 33;
        cnc->applyAction(text, -1, nullptr, false);
    }
    if (!cnc->queuedActions.isEmpty())
        state.SkipWithError("an action was queued");
}

static void BM_ApplyActionJog(benchmark::State &state)
{
    applyStrings(state, QStringLiteral("jog-0-minus-1-plus"));
}
BENCHMARK(BM_ApplyActionJog);

static void BM_ApplyActionUnknown(benchmark::State &state)
{
    applyStrings(state, QStringLiteral("xyz-not-an-action"));
}
BENCHMARK(BM_ApplyActionUnknown);

static void BM_CheckHotKeysLastOf300(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->setNotConfigured(false);
    for (int i = 0; i < 300; ++i) {
        SHotkeyItem entry;
        entry.key = i == 299 ? int(Qt::Key_F12) : 0x01000100 + i;
        // A number of the executor's range that it does not know: only a quiet debug line.
        entry.actionCode = 999;
        entry.parameter = QStringLiteral("x");
        cnc->HotKeysList << entry;
    }
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc->checkHotKeys(&event));
}
BENCHMARK(BM_CheckHotKeysLastOf300);

static void BM_UpdateHWKeysAllChanging(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->key_items.clear();
    zelcnc_hw_t records[2] = {};
    records[1].inputs[0] = records[1].inputs[1] = 0xffffffffu;
    records[1].inputs_ext = ~quint64(0);
    int next = 1;
    for (auto _ : state) {
        cnc->updateHWKeysItems(&records[next]);
        next ^= 1;
    }
}
BENCHMARK(BM_UpdateHWKeysAllChanging);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
