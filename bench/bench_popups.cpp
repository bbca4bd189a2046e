// Popup messages and panels by name on the offscreen platform, one core: the 200 ms tick of a
// popup message whose live G-variable value has not changed, showing and hiding a panel by
// name among 1,000 panels, and the repaint of a 600 x 400 popup in its styled look.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <screen/kpopupmessage.h>
#include <screen/kwidget.h>
#include <screen/s2label.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <settings/zelconnectionitem.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <vector>

namespace
{

ZelCNC *g_cnc = nullptr;

constexpr int Panels = 1000;

} // namespace

// A popup with a header, a message in "%f" of G7000 and a footer; G7000 stays at 2.6.
static void BM_PopupTickUnchanged(benchmark::State &state)
{
    ZelCNC &cnc = *g_cnc;
    const QString name = QStringLiteral("cnc-popup-message-5");
    KXmlItem *item = cnc.addItem(name, QString());
    for (const auto &[key, value] :
         std::vector<std::pair<QString, QString>>{{"name", name},
                                                  {"header", "Pierce height"},
                                                  {"message", "%f mm"},
                                                  {"footer", "Press to go on"},
                                                  {"dest", "cnc-gvariable-7000"}})
        item->Attributes.append(key, value);
    item->parseAttributes();
    cnc.setVariable(7000, 2.6);
    QWidget page;
    page.resize(1000, 800);
    KPopupMessage popup(5, item, &page);
    popup.tickTimer()->stop();
    popup.tick();
    for (auto _ : state)
        popup.tick();
    state.counters["ticks"] = popup.ticks();
    // 1 when the message line shows the live value.
    state.counters["live"] = popup.messageLabel()->text() == QLatin1String("2.600000 mm") ? 1 : 0;
}
BENCHMARK(BM_PopupTickUnchanged)->Unit(benchmark::kMicrosecond);

// The last of 1,000 named panels of a shown page, shown and hidden again by name; with the
// argument 1 a name no panel has, so only the lookups are timed.
static void BM_ShowZelWidgetByName(benchmark::State &state)
{
    const bool unknown = state.range(0) == 1;
    ZelScreenEngine engine;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
    QWidget page;
    page.resize(1000, 800);
    std::vector<ZelItemsWidget *> panels;
    for (int i = 0; i < Panels; ++i) {
        QXmlStreamAttributes attributes;
        attributes.append(QStringLiteral("name"), QStringLiteral("panel-%1").arg(i));
        panels.push_back(new ZelItemsWidget(&page, attributes));
        panels.back()->fillTimer()->stop();
        panels.back()->hide();
    }
    page.show();
    const QString last = unknown ? QStringLiteral("no-such-panel")
                                 : QStringLiteral("panel-%1").arg(Panels - 1);
    for (auto _ : state) {
        g_cnc->showZelWidget(last, nullptr);
        g_cnc->hideZelWidget(last, nullptr);
    }
    state.counters["shown"] = panels.back()->isHidden() ? 0 : 1;
    setZelGuiNeighbours(previous);
}
BENCHMARK(BM_ShowZelWidgetByName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 600 x 400 popup in the styled look, drawn into an image: its background, the fill and the
// white rounded frame (argument 1), or the fill alone (argument 0).
static void BM_PopupStyledRepaint(benchmark::State &state)
{
    const int previous = g_cnc->nar_style_active;
    g_cnc->nar_style_active = 1;
    KWidget popup(nullptr, false);
    popup.resize(600, 400);
    popup.frame = state.range(0) == 1;
    QImage image(popup.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        popup.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // 255 when the right side of the frame is white.
    state.counters["frame"] = image.pixelColor(598, 200).blue() == 255 ? 255 : 0;
    g_cnc->nar_style_active = previous;
}
BENCHMARK(BM_PopupStyledRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZelHelperFactories factories = zelHelperFactories();
    factories.connectionItem = [](ZelCNC *core, KXmlItem *item) -> ZelConnectionItemBase * {
        return new ZelConnectionItem(item, core);
    };
    setZelHelperFactories(factories);
    return runWithCore(argc, argv, g_cnc);
}
