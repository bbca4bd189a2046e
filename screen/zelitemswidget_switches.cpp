// The toggle switches of a panel item: one per action, sized, labelled and bound to what the
// action names.
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/ksvgtoggleswitch.h>

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>

namespace
{

// Both the test for a variable action and the stripping of its prefix use this one list, so a
// prefix that is accepted is also one that gets removed.
const QStringList &variablePrefixes()
{
    static const QStringList prefixes{"direct-set-cnc-var:", "cnc-variable:", "cnc-variable-"};
    return prefixes;
}

bool startsWithAnyOf(const QString &text, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes)
        if (text.startsWith(prefix))
            return true;
    return false;
}

// The switch's fixed size from `height`, `width` and `displayWidth` (numbers that do not parse
// count as 0): width by height when both are set, else the one side that is set on both.
QSize switchSize(const KXmlItem *item)
{
    // `set` tells whether the attribute holds text, not whether it parsed: height="24" with
    // width="abc" gives a switch 0 wide and 24 high, not the default size.
    auto read = [item](const char *name, bool &set) {
        const QString text = item->attribute(QLatin1String(name));
        set = !text.isEmpty();
        int value = 0;
        return readDecimalInt(text, value) ? value : 0;
    };
    bool hasHeight = false;
    bool hasWidth = false;
    bool hasDisplayWidth = false;
    const int height = read("height", hasHeight);
    const int width = read("width", hasWidth);
    const int displayWidth = read("displayWidth", hasDisplayWidth);
    if (hasHeight) {
        if (hasWidth)
            return QSize(width, height);
        // With a height but no width, `displayWidth` supplies the width if it is there: height 20
        // and displayWidth 40 give 40 by 20, while height 20 alone gives 20 by 20.
        return QSize(hasDisplayWidth ? displayWidth : height, height);
    }
    if (hasWidth)
        return QSize(width, width);
    if (hasDisplayWidth)
        return QSize(displayWidth, displayWidth);
    return QSize(16, 16);
}

// A named core switch ("toggle-button-" + name): remembered by the core object under its name
// and connected to its slot.
void bindCoreSwitch(ZelCNC *cnc, KSvgToggleSwitch *button, const QString &name)
{
    // "coolant" is the flood switch by another name.
    const QString control = name == QLatin1String("coolant") ? QStringLiteral("flood") : name;
    // The lookup uses the mapped name, so a "coolant" switch gets the slot of "flood" and is
    // stored under "flood" below.
    const ZelCNC::ToggleButtonFunction toggle = ZelCNC::toggleButtonFunction(control);
    // Returning before the insert keeps names without a slot out of toggleControls; the button
    // stays on the panel but is connected to nothing.
    if (!toggle) {
        qDebug() << "Error: Unknown ToggleButton Action:" << name;
        return;
    }
    cnc->toggleControls.insert(control, button);
    // The starting state is set before the connection is made, so showing the present jog state
    // does not call the core's slot.
    if (name == QLatin1String("jog-enable"))
        button->setChecked(cnc->jogEnableFlag != 0);
    QObject::connect(button, &KSvgToggleSwitch::toggled, cnc, toggle);
}

// What the switch does for its action part; the first rule that matches wins.
void bindSwitchAction(ZelCNC *cnc, KSvgToggleSwitch *button, KXmlItem *item, const QString &part)
{
    // The whole item goes to the core object, which hands back the dispatcher that then receives
    // the toggles.
    auto dispatched = [&] {
        KHotDispatcher *dispatcher = cnc->appendHotItem(item);
        QObject::connect(button, &KSvgToggleSwitch::toggled, dispatcher,
                         &KHotDispatcher::dispatchToggle);
    };
    // The toggled signal carries just the checked state, so the rest of the action text is left in
    // switchData, set before the slot can run.
    auto withData = [&](const QString &data, void (KSvgToggleSwitch::*slot)(bool)) {
        button->switchData = data;
        QObject::connect(button, &KSvgToggleSwitch::toggled, button, slot);
    };
    if (part == QLatin1String("cnc-mode-cutting-ignore")) {
        QObject::connect(button, &KSvgToggleSwitch::toggled, cnc, &ZelCNC::toggleSimulation);
    } else if (part.startsWith(QLatin1String("plc-run:")) ||
               part.startsWith(QLatin1String("direct-plc:")) ||
               part.startsWith(QLatin1String("zeldev-var:"))) {
        dispatched();
    } else if (part.startsWith(QLatin1String("multidev-plc-run:"))) {
        withData(part.mid(int(qstrlen("multidev-plc-run:"))), &KSvgToggleSwitch::multidevPLC);
    } else if (part.startsWith(QLatin1String("item-toggle:"))) {
        withData(part.mid(int(qstrlen("item-toggle:"))), &KSvgToggleSwitch::itemToggle);
    } else if (startsWithAnyOf(part, variablePrefixes())) {
        // The marker may stand anywhere in the text, and "-dec" wins when both are present.
        const bool dec = part.contains(QLatin1String("-dec"));
        if (dec || part.contains(QLatin1String("-inc"))) {
            // The variable prefix stays in the data here, unlike in the plain case below:
            // "cnc-variable:42-inc" becomes "cnc-variable:42".
            QString data = part;
            data.remove(QLatin1String(dec ? "-dec" : "-inc"));
            button->switchData = data;
            // Stepping hangs on the press rather than on a change of the checked state.
            QObject::connect(button, &QAbstractButton::pressed, button,
                             dec ? &KSvgToggleSwitch::decHandler : &KSvgToggleSwitch::incHandler);
            button->addAutoRepeat();
        } else {
            // What is left is the text after the prefix: "direct-set-cnc-var:42" and
            // "cnc-variable-42" both become "42".
            QString data = part;
            for (const QString &prefix : variablePrefixes())
                data.remove(prefix);
            withData(data, &KSvgToggleSwitch::cncVarHandler);
        }
    } else if (part.startsWith(QLatin1String("cnc-gvariable:")) ||
               part.startsWith(QLatin1String("cnc-gvariable-"))) {
        QString data = part;
        data.remove(QLatin1String("cnc-gvariable:"));
        data.remove(QLatin1String("cnc-gvariable-"));
        withData(data, &KSvgToggleSwitch::gvarHandler);
    } else if (part.startsWith(QLatin1String("toggle-button-"))) {
        bindCoreSwitch(cnc, button, part.mid(int(qstrlen("toggle-button-"))));
    } else if (part.startsWith(QLatin1String("direct-run:"))) {
        dispatched();
    } else {
        // An unknown action is only logged; the caller still places the switch.
        qDebug() << "toggle-button: Unknown Action:" << part;
    }
}

} // namespace

// The layout argument is not used: switches go into the panel's own boxLayout, into a row or
// column nested in it, or, for an item with a position, wherever putFlexWidget() places them.
void ZelItemsWidget::addToggleSwitch(QBoxLayout *, KXmlItem *item)
{
    ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!item || !cnc)
        return;
    const QString skin = item->attribute(QStringLiteral("skin"));
    const QString image = item->attribute(QStringLiteral("image"));
    const bool flex = !item->attribute(QStringLiteral("position")).isEmpty();
    const QString message = item->message();
    // Empty parts are dropped, so "a;;b" makes two switches and an item without an action makes
    // none.
    const QStringList actions =
        item->attribute(QStringLiteral("action")).split(QLatin1Char(';'), Qt::SkipEmptyParts);

    // A single switch without a message goes straight into the panel's layout. A nested one is
    // made when there is a label or several switches to keep together.
    QBoxLayout *container = boxLayout;
    if (!flex && (!message.isEmpty() || actions.size() > 1) && boxLayout) {
        if (item->attribute(QStringLiteral("orientation")) == QLatin1String("vertical"))
            container = new QVBoxLayout;
        else
            container = new QHBoxLayout;
        container->setSpacing(0);
        container->setContentsMargins(1, 1, 1, 1);
        boxLayout->addLayout(container, 0);
    }

    for (const QString &part : actions) {
        auto *button = new KSvgToggleSwitch(item, this);
        // Each pass overwrites the pointer, so an item with several actions ends up holding its
        // last switch.
        if (!item->attribute(QStringLiteral("hotkey")).isEmpty())
            item->Widget = button;
        if (!flex) {
            // The label is made inside the loop, so each switch has its own copy of the message
            // just before it. Stretch 1 against the switch's 0 gives the label the spare room.
            if (!message.isEmpty()) {
                QLabel *label = addLabel(item);
                if (container)
                    container->addWidget(label, 1);
            }
            button->setFixedSize(switchSize(item));
        } else {
            putFlexWidget(button, item);
            cnc->checkHotDesign(button, item->attribute(QStringLiteral("name")));
        }
        // The image, when given, takes the first place and pushes the skin to the second; without
        // one the skin moves up.
        if (!image.isEmpty())
            button->setSkins(image, skin);
        else
            button->setSkins(skin, QString());
        bindSwitchAction(cnc, button, item, part);
        if (!flex && container)
            container->addWidget(button, 0);
    }
}
