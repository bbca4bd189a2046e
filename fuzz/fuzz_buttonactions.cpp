// Fuzz target: screen button actions, one button per line: the action text, then optionally a
// tab and the image, a tab and the "event" attribute, a tab and the "SHWOP" attribute. Each
// button is a KSvgButton of a test panel made from an item with those attributes and bound
// with ZelItemsWidget::parseAction, on the offscreen platform. A refused button must have no
// new connection, and a kept one no more than a press, a second slot and the delayed press's
// own handler; the core object's run-state change then runs over the kept buttons.
#include "fuzzprobebutton.h"
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>

#include <QStringList>
#include <memory>

ZEL_FUZZ_WIDGETS_TARGET(buttonactions)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    auto panel = std::make_unique<ZelItemsWidget>(nullptr, static_cast<KXmlItem *>(nullptr));
    QList<KXmlItem> items;
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    items.reserve(lines.size());
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        item.Attributes.append(QStringLiteral("name"), QStringLiteral("fuzz"));
        item.Attributes.append(QStringLiteral("action"), fields.at(0));
        if (fields.size() > 2)
            item.Attributes.append(QStringLiteral("event"), fields.at(2));
        if (fields.size() > 3)
            item.Attributes.append(QStringLiteral("SHWOP"), fields.at(3));
        item.parseAttributes();
        items.append(item);
        KXmlItem *own = &items.last();
        auto *button = new FuzzProbeButton(panel.get(), own);
        const int before = button->connections();
        const bool kept =
            panel->parseAction(button, own, fields.at(0),
                               fields.size() > 1 ? fields.at(1) : QString(), panel->boxLayout);
        const int made = button->connections() - before;
        if (!kept && made != 0)
            zelFuzzFail("a refused button with connections");
        // At most a press, a second press or a release, and the delay's own press handler.
        if (made > 3)
            zelFuzzFail("a button with more connections than its action binds");
        if (!kept)
            delete button;
    }
    cnc->setWorkStatus(2);
    cnc->setWorkStatus(0);
    panel.reset();
    return 0;
}
