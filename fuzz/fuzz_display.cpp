// Fuzz target: a screen item read from its element and shown as a value display. The input's
// first element gives the item's attributes and text; the display is built on a shown panel of
// the offscreen platform, handed a few values (forced and not), an edited text, an attribute
// refresh, a resize to twice its size and a pull of its value, then destroyed with the panel,
// after which the item must no longer lead to it.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kdisplay.h>

#include <QApplication>
#include <memory>

ZEL_FUZZ_WIDGETS_TARGET(display)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);

    KXmlItem item;
    if (!zelFuzzScreenItem(data, size, item))
        return 0;

    auto panel = std::make_unique<QWidget>();
    panel->resize(300, 200);
    auto *display = new KDisplay(panel.get(), &item);
    display->resize(120, 40);
    panel->show();
    for (double v : {0.0, 1.0, -2.5, 1e9, 0.125})
        display->setValue(v, true);
    display->setValue(3.0, false);
    display->validateData(QStringLiteral("12.5"));
    display->updateView();
    display->resize(240, 80);
    display->updateValue();
    panel.reset();
    if (item.Display)
        zelFuzzFail("an item still bound to its destroyed display");
    return 0;
}
