// The refresh of the tool cards (`Tool1View::refresh`), which each shown card runs every 250 ms
// on the GUI thread: 40 fixed cards, one per pot of a full tool changer, with every element,
// refreshed once with nothing changed since the refresh before.
#include <core/kxmlitem.h>
#include <machine/ktoolmanager.h>
#include <machine/tool_pot_t.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <settings/tool1view.h>

#include <QXmlStreamAttributes>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

// Sets up a core whose tool manager runs on a stopped clock, fills it with one pot per card,
// builds the cards from layout items made in code, and times passes over all of them. The stopped
// clock, and a full refresh pass between the last change and the timing, leave the timed passes
// nothing new to show. One iteration covers all the cards, so a result of 400 µs means 10 µs a
// card.
static void BM_Tool1ViewTick40Cards(benchmark::State &state)
{
    ZelHelperFactories factories = zelHelperFactories();
    factories.toolManager = [](ZelCNC *core) -> KToolManagerBase * {
        return new KToolManager(core, [] { return qint64(0); });
    };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    {
        std::unique_ptr<ZelCNC> cnc(new ZelCNC);
        // The cast is unchecked and holds because the factory installed above makes a
        // KToolManager, so that factory must be set before the core is built.
        auto *tools = static_cast<KToolManager *>(cnc->toolManager());
        tools->setToolNames({"flat", "ball", "Torik"});
        for (int i = 0; i < KToolManager::MaxPots; ++i) {
            tool_pot_t pot;
            pot.index = i;
            pot.tool = i + 1;
            pot.maxTime = 3600;
            // Gives each pot a different progress: i = 6 is tool 7 with 360 of 3600 used, a tenth.
            pot.workTime = 60.0 * i;
            pot.tip = i % 2 ? QStringLiteral("Torik") : QStringLiteral("flat");
            pot.toolId = QStringLiteral("D%1").arg(i + 1);
            pot.material = QStringLiteral("HSS");
            pot.diameter = QString::number(i + 1);
            tools->appendPot(pot);
        }
        std::vector<std::unique_ptr<KXmlItem>> items;
        std::vector<std::unique_ptr<Tool1View>> cards;
        for (int n = 1; n <= KToolManager::MaxPots; ++n) {
            auto item = std::make_unique<KXmlItem>();
            const char *const attributes[][2] = {
                {"tnumber", "50;5;30;20;14"},      {"ttip", "50;30;60;20;12"},
                {"tmaterial", "50;55;60;20;12"},   {"tdiameter", "120;5;40;20;12"},
                {"tdiameter2", "120;30;40;20;12"}, {"tcorrection", "120;55;40;20;12"},
                {"tcode", "170;5;50;20;12"},       {"tlength", "170;30;60;20;14"},
                {"tradius", "170;55;50;20;12"},    {"tmaxtime", "230;5;60;20;12"},
                {"ttime", "230;30;60;20;10"},      {"tprogress", "5;100;120;10;1"},
                {"tselection", "white;yellow"},
            };
            item->Attributes.append(QStringLiteral("pot"), QString::number(n));
            for (const auto &a : attributes)
                item->Attributes.append(QLatin1String(a[0]), QLatin1String(a[1]));
            cards.push_back(std::make_unique<Tool1View>(nullptr, item.get()));
            // The card was given the bare pointer; moving the unique_ptr leaves the KXmlItem at
            // the same address, so that pointer stays valid.
            items.push_back(std::move(item));
            cards.back()->resize(300, 120);
            cards.back()->show();
            cards.back()->refresh();
        }
        // Set after the first refreshes, so the pass below takes up the new selection outside the
        // timing.
        Tool1View::PotSelected = 7;
        for (auto &card : cards)
            card->refresh();
        for (auto _ : state) {
            for (auto &card : cards)
                card->refresh();
        }
        cards.clear();
    }
    setZelHelperFactories(previous);
}
BENCHMARK(BM_Tool1ViewTick40Cards)->Unit(benchmark::kMicrosecond);
