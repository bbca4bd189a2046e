// The core object's display passes over a profile of 10,000 items, 500 of them bound to value
// displays whose sources stay unchanged: the refresh pass (`displayItemHandler`, every 128 ms)
// and the input/output pass (`updateHWItems`, 30 ms after each status record); and the display
// identifier of a name (`parseDisplayItemID`), computed once per item as the screens are built.
#include "quietbenchmarks.h"

#include <core/kdisplaybase.h>
#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

static const int ProfileItems = 10000;
static const int BoundItems = 500;

// Bound names: positions, speeds, G-variables, board values, tool data and times.
static const char *const BoundNames[] = {
    "machine-pos-axis-%d", "work-pos-axis-%d", "mixed-pos-axis-%d",       "motion-speed-xyz",
    "cnc-gvariable-%d",    "hw-adc-%d",        "tool-length-offset-z-%d", "motion-rapid-speed-x",
    "job-time-elapsed",    "cnc-svariable-%d"};

namespace
{

class ShownDisplay : public KDisplayBase
{
public:
    explicit ShownDisplay(KXmlItem *item) : KDisplayBase(item) { kind = 3; }
};

struct Profile {
    explicit Profile(ZelCNC &cnc)
    {
        for (int i = 0; i < ProfileItems; ++i) {
            items.push_back(std::make_unique<KXmlItem>());
            KXmlItem *item = items.back().get();
            const bool bound = i % (ProfileItems / BoundItems) == 0;
            const int n = (i / 20) % 8;
            QString name = bound ? QString::asprintf(BoundNames[(i / 20) % 10], n)
                                 : QString::asprintf("machine-option-%d", i);
            item->Attributes.append(QStringLiteral("name"), QStringLiteral("display-") + name);
            if (bound) {
                displays.push_back(std::make_unique<ShownDisplay>(item));
                item->Display = displays.back().get();
                // Every fifth bound item also stands for a board input, output or value.
                if (i % 5 == 0) {
                    item->plcType = (i / 100) % 3 == 0   ? KXmlItem::plc_inputs
                                    : (i / 100) % 3 == 1 ? KXmlItem::plc_adc_inputs
                                                         : KXmlItem::plc_pwm_outputs;
                    item->Number = n;
                }
            } else {
                item->plcType = i % 7 == 0 ? KXmlItem::plc_inputs : KXmlItem::plc_none;
            }
            cnc.parseDisplayItemID(name, item);
            cnc.itemList.append(item);
        }
        cnc.setNotConfigured(false);
        cnc.addItem(QStringLiteral("motion-rapid-speed-x"), 10000.0);
    }
    std::vector<std::unique_ptr<KXmlItem>> items;
    std::vector<std::unique_ptr<ShownDisplay>> displays;
};

} // namespace

static void BM_DisplayItemHandler(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    Profile profile(*cnc);
    for (auto _ : state)
        cnc->displayItemHandler();
    state.SetItemsProcessed(state.iterations() * ProfileItems);
    cnc->itemList.clear();
}
BENCHMARK(BM_DisplayItemHandler)->Unit(benchmark::kMicrosecond);

static void BM_UpdateHWItems(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    Profile profile(*cnc);
    for (auto _ : state)
        cnc->updateHWItems();
    state.SetItemsProcessed(state.iterations() * ProfileItems);
    cnc->itemList.clear();
}
BENCHMARK(BM_UpdateHWItems)->Unit(benchmark::kMicrosecond);

// Names from the first test to the last, and ones that match none.
static const char *const IdNames[] = {"cnc-gvariable-0x10",
                                      "hw-adc-3",
                                      "cnc-svariable-12",
                                      "estimate",
                                      "cnc-hw-output-5",
                                      "job-time-x-elapsed",
                                      "tool-length-offsetplus-z-12",
                                      "multidev-plcproc-3",
                                      "mixed-pos-axis-7",
                                      "motion-feed-speed-per-turn-xyz",
                                      "spindle-default-speed",
                                      "arc-voltage",
                                      "work-pos-axis-8",
                                      "MACHINE-POS-AXIS-1"};

static void BM_ParseDisplayItemID(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const int count = int(sizeof IdNames / sizeof *IdNames);
    std::vector<QString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(QString::fromLatin1(IdNames[i]));
    KXmlItem item;
    for (auto _ : state) {
        for (const QString &name : names) {
            item.DisplayID = -1;
            QString working = name;
            cnc->parseDisplayItemID(working, &item);
        }
    }
    benchmark::DoNotOptimize(item.DisplayID);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ParseDisplayItemID);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
