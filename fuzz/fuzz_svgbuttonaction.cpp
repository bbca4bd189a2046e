// Fuzz target: the skinned button's own action binding, one button per line: the action text,
// then optionally tab-separated "event", "number", "data", "source", "action2", "SHWOP" and
// "type" attributes (the type "combo-numpad" makes the item a numeric-keypad item). Each button is a KSvgButton of an offscreen parent made from an item with those
// attributes and bound with KSvgButton::parseAction. Every recorded binding must have a
// receiver and be live, and no connection may be made that was not recorded (but the hold
// delay's own press handler).
#include "fuzzprobebutton.h"
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>

#include <QStringList>
#include <QWidget>
#include <memory>

namespace
{

const char *const svgFuzzAttributes[] = {"event",   "number", "data", "source",
                                         "action2", "SHWOP",  "type"};
constexpr int svgFuzzAttributeCount = int(sizeof svgFuzzAttributes / sizeof *svgFuzzAttributes);

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(svgbuttonaction)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    auto parent = std::make_unique<QWidget>();
    QList<KXmlItem> items;
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    items.reserve(lines.size());
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        item.Attributes.append(QStringLiteral("name"), QStringLiteral("fuzz"));
        item.Attributes.append(QStringLiteral("action"), fields.at(0));
        for (int i = 1; i < fields.size() && i <= svgFuzzAttributeCount; ++i)
            item.Attributes.append(QLatin1String(svgFuzzAttributes[i - 1]), fields.at(i));
        item.parseAttributes();
        items.append(item);
        KXmlItem *own = &items.last();
        auto *button = new FuzzProbeButton(parent.get(), own);
        QVector<KSvgButton::ActionBinding> record;
        button->recordActionBindings(&record);
        const int before = button->connections();
        button->parseAction(fields.at(0), own);
        const int made = button->connections() - before;
        for (const KSvgButton::ActionBinding &binding : record)
            if (!binding.receiver)
                zelFuzzFail("a binding without a receiver");
        if (made < record.size() || made > record.size() + 1)
            zelFuzzFail("connections that differ from the recorded bindings");
        button->recordActionBindings(nullptr);
    }
    parent.reset();
    return 0;
}
