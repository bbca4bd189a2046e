// Display names: what a value display built from an item shows, read from the item's name.
#include <screen/screenshared.h>
#include <screen/zelitemswidget.h>

#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <machine/ksdisplayitem.h>
#include <machine/zelcnc.h>

#include <QDebug>

namespace
{

// The board register that a second height controller reads from a G-variable instead.
const QString SharedThcName = QStringLiteral("display-cnc-variable-0xa3");
const QString SecondThcName = QStringLiteral("display-cnc-gvariable-7013");

// Poller kinds that are not device numbers.
constexpr int BoardVariable = 2;
constexpr int GVariable = 10001;
constexpr int PlcVariable = 10002;
constexpr int NoSource = -1;
// KSDisplayItem::width of a variable read as one 32-bit value.
constexpr int WideRead = 2;

// What a poller reads.
struct PollerSource {
    int kind = NoSource;
    int number = NoSource;
    bool wide = false;
};

// An integer in C notation ("0x" hexadecimal, a leading "0" octal, else decimal); false, with
// the conversion line, when the text is not one.
bool readLoggedInt(const QString &text, int &value)
{
    bool ok = false;
    const int read = text.toInt(&ok, 0);
    if (!ok) {
        qDebug() << "Wrong conversion to Int for:" << text;
        return false;
    }
    value = read;
    return true;
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// The source of a poller's name; false, logged, when its numbers or its device form do not
// read.
bool readSource(const QString &name, PollerSource &source)
{
    QString rest = name;
    rest.remove(DisplayPrefix);
    if (rest.startsWith(QLatin1String("cnc-variable"))) {
        rest.remove(QStringLiteral("cnc-variable:")).remove(QStringLiteral("cnc-variable-"));
        source.kind = BoardVariable;
        return readLoggedInt(rest, source.number);
    }
    if (rest.startsWith(QLatin1String("cnc-gvariable"))) {
        rest.remove(0, int(qstrlen("cnc-gvariable")));
        if (rest.startsWith(QLatin1Char(':')))
            rest.remove(QLatin1Char(':'));
        if (rest.startsWith(QLatin1Char('-')))
            rest.remove(QLatin1Char('-'));
        source.kind = GVariable;
        return readLoggedInt(rest, source.number);
    }
    if (rest.startsWith(QLatin1String("plc-var-"))) {
        source.kind = PlcVariable;
        return true;
    }
    if (startsWithAny(rest, {"device-variable:", "zeldev-var:"})) {
        rest.remove(QStringLiteral("device-variable:")).remove(QStringLiteral("zeldev-var:"));
        const QStringList parts = rest.split(QLatin1Char('/'));
        if (parts.size() < 2 || parts.size() > 3) {
            qDebug() << "Wrong format for \"display-zeldev-var\" " << name;
            return false;
        }
        if (!readLoggedInt(parts.at(0), source.kind) || !readLoggedInt(parts.at(1), source.number))
            return false;
        source.wide = parts.size() == 3 && parts.at(2) == QLatin1String("x2");
        return true;
    }
    return true;
}

} // namespace

void ZelItemsWidget::parseDisplayName(KDisplayBase *display, KXmlItem *displayItem)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || !displayItem)
        return;
    QString displayName = displayItem->attribute(QStringLiteral("name"));
    // With more than one height controller the shared register gives way to the G-variable
    // that the second one fills.
    if (cnc->thc_count > 1 && displayName == SharedThcName) {
        displayName = SecondThcName;
        displayItem->setAttribute(QStringLiteral("name"), displayName);
        qDebug() << "0XA3--REPLACED-BY-7013";
    }
    if (displayName.startsWith(DisplayPrefix)) {
        QString id = displayName;
        id.remove(DisplayPrefix);
        cnc->parseDisplayItemID(id, displayItem);
    }
    if (displayItem->attribute(QStringLiteral("address")) == QLatin1String("adc-inputs")) {
        QString none;
        cnc->parseDisplayItemID(none, displayItem);
    }

    if (!startsWithAny(displayName, {"display-zeldev-var:", "display-cnc-variable",
                                     "display-plc-var", "display-cnc-gvariable"})) {
        // Another item's value, shown once.
        if (!displayName.startsWith(DisplayPrefix))
            return;
        const KXmlItem *source = cnc->getItem(displayName.mid(DisplayPrefix.size()));
        if (!source)
            return;
        displayItem->Value = source->Value;
        if (display)
            display->setValue(source->Value, false);
        return;
    }

    PollerSource source;
    if (!readSource(displayName, source) || !display)
        return;
    // C notation; 0 when empty or not a number.
    const int period = displayItem->attribute(QStringLiteral("autoupdate")).toInt(nullptr, 0);
    KSDisplayItem *poller = cnc->addDisplayPoller(display, source.kind, source.number, period);
    if (source.wide)
        poller->width = WideRead;
}
