// The image and LED button on the offscreen platform, one core, with the built-in pictures: a
// 64 x 64 LED switched between off and on and repainted at an unchanged size, and the 100 ms
// poll tick of a shown button whose G-variable has not moved.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/kxbutton.h>

#include <QApplication>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

ZelCNC *g_cnc = nullptr;

// An image button that counts its paints.
class CountingButton : public KXButton
{
public:
    using KXButton::KXButton;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        ++paints;
        KXButton::paintEvent(e);
    }
};

// A green round LED of 64 x 64 on the base area 32 x 32, shown, bound to G-variable 16.
struct Led {
    Led()
    {
        item.Attributes.append(QStringLiteral("name"), QStringLiteral("cnc-gvariable-16"));
        item.Attributes.append(QStringLiteral("xattr"), QStringLiteral("2;2;28;28;led;green"));
        item.Attributes.append(QStringLiteral("width"), QStringLiteral("32"));
        item.Attributes.append(QStringLiteral("height"), QStringLiteral("32"));
        item.parseAttributes();
        button = std::make_unique<CountingButton>(nullptr, &item);
        button->resize(64, 64);
        button->show();
        QApplication::processEvents();
    }
    KXmlItem item;
    std::unique_ptr<CountingButton> button;
};

} // namespace

static void BM_XButtonSetValueRepaint(benchmark::State &state)
{
    Led led;
    int value = 0;
    const int paintsBefore = led.button->paints;
    for (auto _ : state) {
        value ^= 1;
        led.button->setValue(value, false);
        led.button->repaint();
    }
    state.SetItemsProcessed(state.iterations());
    // The pictures the LED found (two).
    state.counters["pictures"] = led.button->images.size();
    // 1 when every repaint reached the button's paint.
    state.counters["painted"] = led.button->paints - paintsBefore == int(state.iterations());
}
BENCHMARK(BM_XButtonSetValueRepaint)->Unit(benchmark::kMicrosecond);

static void BM_XButtonPollUnchanged(benchmark::State &state)
{
    Led led;
    g_cnc->setGVariable(16, 1);
    QTimerEvent tick(led.button->pollTimerId);
    QCoreApplication::sendEvent(led.button.get(), &tick);
    for (auto _ : state)
        QCoreApplication::sendEvent(led.button.get(), &tick);
    state.SetItemsProcessed(state.iterations());
    state.counters["value"] = led.button->value;
}
BENCHMARK(BM_XButtonPollUnchanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HMITheme = QStringLiteral("/");
    return runWithCore(argc, argv, g_cnc);
}
