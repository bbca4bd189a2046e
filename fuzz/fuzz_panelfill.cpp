// Fuzz target: profile items filled into a screen panel, one item per line: the item's message
// text, then tab-separated "attribute=value" pairs. Every item is addressed to the panel
// (`widget-name` "fuzz" unless a pair names another panel) and parsed as the profile reader
// parses it; the panel, 1024 x 768 units shown at 1280 x 800, then fills itself and lays its
// flex layer out, on the offscreen platform. Every widget of the box layout and of the flex
// layer must be a child of the panel. Each item's name is then bound to a value display of its
// own: at most one poller, and only for a name beginning "display-". The pollers the fill made
// must feed displays inside the panel.
#include "fuzzwidgets.h"

#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/ksdisplayitem.h>
#include <machine/zelcnc.h>
#include <screen/zelitemswidget.h>

#include <QApplication>
#include <QBoxLayout>
#include <QStringList>
#include <memory>

namespace
{

// A value display that only keeps its value.
class RecordingDisplay : public KDisplayBase
{
public:
    void setValue(double v, bool) override { value = v; }
};

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(panelfill)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->configItems.clear();
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        item.Attributes.append(QStringLiteral("widget-name"), QStringLiteral("fuzz"));
        for (int i = 1; i < fields.size(); ++i) {
            const int equals = fields.at(i).indexOf(QLatin1Char('='));
            item.Attributes.append(fields.at(i).left(equals), fields.at(i).mid(equals + 1));
        }
        if (!fields.at(0).isEmpty())
            item.Messages << fields.at(0);
        item.parseAttributes();
        cnc->configItems.append(item);
    }

    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("name"), QStringLiteral("fuzz"));
    auto panel = std::make_unique<ZelItemsWidget>(nullptr, attributes);
    panel->resize(1280, 800);
    panel->fill();
    panel->showFlex();
    // The fill's pollers feed displays that the panel holds.
    for (KSDisplayItemBase *poller : cnc->displayPollers) {
        auto *shown = dynamic_cast<QWidget *>(static_cast<KSDisplayItem *>(poller)->display);
        if (!shown || !panel->isAncestorOf(shown))
            zelFuzzFail("a poller of the fill feeding a display outside the panel");
    }
    for (int i = 0; i < panel->boxLayout->count(); ++i) {
        QWidget *widget = panel->boxLayout->itemAt(i)->widget();
        if (widget && widget->parentWidget() != panel.get())
            zelFuzzFail("a widget of the box layout that is not the panel's child");
    }
    for (const FlexItem &record : panel->flexList()) {
        if (!record.widget || record.widget->parentWidget() != panel.get())
            zelFuzzFail("a flex record whose widget is not the panel's child");
    }
    // Each item's name bound once more to a display of its own: at most one poller, only
    // for a "display-" name, feeding that display.
    RecordingDisplay display;
    for (KXmlItem &item : cnc->configItems) {
        const int before = cnc->displayPollers.size();
        panel->parseDisplayName(&display, &item);
        const int added = cnc->displayPollers.size() - before;
        if (added > 1)
            zelFuzzFail("more than one poller for a display name");
        if (added == 1 &&
            !item.attribute(QStringLiteral("name")).startsWith(QLatin1String("display-")))
            zelFuzzFail("a poller for a name that is not a display name");
        if (added == 1 &&
            static_cast<KSDisplayItem *>(cnc->displayPollers.last())->display != &display)
            zelFuzzFail("a poller feeding another display");
    }
    panel.reset();
    // The pollers of the fill's image buttons lose their displays with the panel.
    cnc->displayPollers.clear();
    cnc->ownedPollers.clear();
    cnc->configItems.clear();
    qDeleteAll(cnc->hotDispatchers);
    cnc->hotDispatchers.clear();
    return 0;
}
