// The flex layer of a screen panel on the offscreen platform, one core: a shown panel of
// 1024 x 768 with 500 plain child widgets in ten rows of fifty, laid out again for a new design
// size (`showFlex`, as on every show and resize), and the placement of the 500 children from
// items (`putFlexWidget` with an item, as the panel fill places its controls). No core object:
// no child is centred in the main view.
#include <core/kxmlitem.h>
#include <screen/zelitemswidget.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

constexpr int Children = 500;
constexpr int PerRow = 50;

// The placement items of the children, made once: 20 x 76 design units each.
const std::vector<std::unique_ptr<KXmlItem>> &placements()
{
    static std::vector<std::unique_ptr<KXmlItem>> items;
    if (!items.empty())
        return items;
    for (int i = 0; i < Children; ++i) {
        auto item = std::make_unique<KXmlItem>();
        item->Attributes.append(QStringLiteral("name"), QStringLiteral("child-%1").arg(i));
        item->Attributes.append(
            QStringLiteral("position"),
            QStringLiteral("%1;%2").arg(i % PerRow * 20).arg(i / PerRow * 76));
        item->Attributes.append(QStringLiteral("width"), QStringLiteral("18"));
        item->Attributes.append(QStringLiteral("height"), QStringLiteral("70"));
        items.push_back(std::move(item));
    }
    return items;
}

// A shown panel whose children are made but not placed.
std::unique_ptr<ZelItemsWidget> shownPanel(std::vector<QWidget *> &children)
{
    auto panel = std::make_unique<ZelItemsWidget>();
    panel->resize(1024, 768);
    panel->show();
    children.clear();
    for (int i = 0; i < Children; ++i)
        children.push_back(new QWidget(panel.get()));
    return panel;
}

} // namespace

// The whole layer laid out; the design size alternates between 1024 x 768 and 800 x 600
// outside the timing, so every child is moved and sized anew each time.
static void BM_ShowFlex500(benchmark::State &state)
{
    std::vector<QWidget *> children;
    auto panel = shownPanel(children);
    for (int i = 0; i < Children; ++i)
        panel->putFlexWidget(children[i], placements()[i].get());
    int visible = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool large = panel->baseWidth == 1024;
        panel->baseWidth = large ? 800 : 1024;
        panel->baseHeight = large ? 600 : 768;
        state.ResumeTiming();
        panel->showFlex();
    }
    for (QWidget *child : children)
        visible += child->isVisible() ? 1 : 0;
    state.counters["visible"] = visible;
    state.SetItemsProcessed(int64_t(state.iterations()) * Children);
}
BENCHMARK(BM_ShowFlex500)->Unit(benchmark::kMicrosecond);

// The 500 placements from items on a shown panel; the panel and its children are made and
// dropped outside the timing.
static void BM_PlaceFlex500FromItems(benchmark::State &state)
{
    placements();
    std::vector<QWidget *> children;
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = shownPanel(children);
        state.ResumeTiming();
        for (int i = 0; i < Children; ++i)
            panel->putFlexWidget(children[i], placements()[i].get());
        state.PauseTiming();
        placed = panel->flexList().size();
        panel.reset();
        state.ResumeTiming();
    }
    state.counters["placed"] = placed;
    state.SetItemsProcessed(int64_t(state.iterations()) * Children);
}
BENCHMARK(BM_PlaceFlex500FromItems)->Unit(benchmark::kMicrosecond);
