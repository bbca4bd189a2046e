// The numeric item chain (`ZelCNC::readCfgValue`) over a generated profile of 5,000 items whose
// names are spread over the chain: a fifth early names, a fifth the tool families (diameters
// and length offsets), a fifth names of the middle (speeds, accelerations, limits, states,
// variables), a fifth late names (sensors, knife, the names accepted at the end) and a fifth
// names no test knows, which pass every test and write the unknown-name line. Each name of a
// list of representative ones is also measured alone, for the slowest names.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

static const int ProfileItems = 5000;

static const char *const EarlyNames[] = {
    "cnc-hotkey-generated-%d", "cnc-interface-ext-cfg", "display-response-period",
    "xhc-pendant-key-%d", "cnc-controller-g-codes-%d", "cnc-multidev-unit-%d"};
static const char *const ToolNames[] = {"tool-diameter-%d", "tool-length-offset-%d-z",
                                        "tool-info-diameter-%d", "tool-tip-diameter-%d",
                                        "tool-length-offsetplus-%d-x"};
static const char *const MiddleNames[] = {
    "cnc-gvariable-%d", "motion-linear-speed-x", "motion-acceleration-%d", "soft-limit-max-%d",
    "current-state-stop-position-%d", "thc-arc-voltage-ref", "cnc-variable-%d",
    "cnc-interface-tab-report"};
static const char *const LateNames[] = {
    "cnc-probe-sensor-number", "cnc-tangent-knife-enable", "cnc-trc-algorithm",
    "row-n-column-nesting", "cnc-svariable-%d", "user-item-%d", "cnc-preset-%d",
    "cnc-flatbed-correction-point-%d"};

template <size_t N>
static QString pick(const char *const (&names)[N], int i)
{
    return QString::asprintf(names[size_t(i / 5) % N], (i / 5) % 100);
}

// The name of item i of the generated profile.
static QString profileName(int i)
{
    switch (i % 5) {
    case 0:
        return pick(EarlyNames, i);
    case 1:
        return pick(ToolNames, i);
    case 2:
        return pick(MiddleNames, i);
    case 3:
        return pick(LateNames, i);
    default:
        return QString::asprintf("machine-option-%d", i);
    }
}

static std::vector<std::unique_ptr<KXmlItem>> makeItems(const QStringList &names)
{
    std::vector<std::unique_ptr<KXmlItem>> items;
    for (const QString &name : names) {
        items.push_back(std::make_unique<KXmlItem>());
        items.back()->Attributes.append(QStringLiteral("name"), name);
    }
    return items;
}

static void BM_ItemsProfile(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    QStringList names;
    for (int i = 0; i < ProfileItems; ++i)
        names << profileName(i);
    const auto items = makeItems(names);
    int handled = 0;
    for (auto _ : state) {
        for (const auto &item : items)
            handled += cnc->readCfgValue(item.get(), 1.0) ? 1 : 0;
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * ProfileItems);
}
BENCHMARK(BM_ItemsProfile)->Unit(benchmark::kMillisecond);

// Representative names, from the first test of the chain to the last.
static const char *const SingleNames[] = {"cnc-hotkey-generated-1",
                                          "cnc-interface-ext-cfg",
                                          "cnc-gvariable-5400",
                                          "cnc-interface-tab-report",
                                          "motion-linear-speed-x",
                                          "tool-diameter-12",
                                          "tool-length-offset-12-z",
                                          "current-state-stop-position-2",
                                          "cnc-variable-100",
                                          "work-coordinates-g54-x",
                                          "cnc-trc-algorithm",
                                          "row-n-column-nesting",
                                          "current-state-line-number-start",
                                          "cnc-svariable-12",
                                          "cnc-cutchart-preset-1",
                                          "cnc-interface-no-such-setting",
                                          "machine-option-1"};

static void BM_ItemsName(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QString name = QString::fromLatin1(SingleNames[state.range(0)]);
    state.SetLabel(name.toStdString());
    const auto items = makeItems({name});
    for (auto _ : state)
        benchmark::DoNotOptimize(cnc->readCfgValue(items.front().get(), 1.0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ItemsName)->DenseRange(0, int(sizeof SingleNames / sizeof *SingleNames) - 1);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
