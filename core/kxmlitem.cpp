/*
 * Holds the items of a configuration XML tree: fills, copies, searches, destroys and writes them.
 * Raw attributes come in first; parseAttributes then derives typed fields from them, such as the
 * show type, the editor and the hardware channel. Writing puts out only the tag, the attributes
 * and the content, so a change made to a derived field alone is not saved. A change of "name" or
 * "pname" raises the revision of the owning document. Copying, deleting and writing keep their own
 * stack instead of recursing, so deep nesting does not use up the call stack.
 */
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/textformat.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QHash>
#include <QXmlStreamWriter>
#include <cmath>

// Attribute values this long or longer read as empty.
static const int AttributeValueLimit = 2048;

// The attributes by which the documents' items are found.
static bool isLookupKey(const QString &name)
{
    return name == QLatin1String("name") || name == QLatin1String("pname");
}

// The show type of every "type" name that has one.
static const QHash<QString, int> &showTypes()
{
    // Several names share a show type: "tablo" is shown like "display", "svgdisplay" like "meter"
    // and "label" like "hot-slider". parseAttributes reads this table for the I/O types and, in
    // its late branches, for types no earlier branch has taken.
    static const QHash<QString, int> table = {
        {"info", KXmlItem::show_info},
        {"led", KXmlItem::show_led},
        {"display", KXmlItem::show_display},
        {"tablo", KXmlItem::show_display},
        {"meter", KXmlItem::show_meter},
        {"svgdisplay", KXmlItem::show_meter},
        {"button-group", KXmlItem::show_buttongroup},
        {"button", KXmlItem::show_button},
        {"pbutton", KXmlItem::show_pbutton},
        {"toggle-switch", KXmlItem::show_toggleswitch},
        {"hot-slider", KXmlItem::show_hotslider},
        {"label", KXmlItem::show_hotslider},
        {"progress-bar", KXmlItem::show_progressbar},
        {"combo-numpad", KXmlItem::show_stretch},
        {"kspinbox", KXmlItem::show_kspinbox},
        {"kspinbox2", KXmlItem::show_kspinbox2},
        {"key", KXmlItem::show_key},
        {"combobox", KXmlItem::show_combobox},
        {"kcombobox", KXmlItem::show_kcombobox},
        {"klistbox", KXmlItem::show_klistbox},
        {"inputline", KXmlItem::show_inputline},
        {"time-display", KXmlItem::show_timedisplay},
        {"radio-display", KXmlItem::show_radiodisplay},
        {"radio2-display", KXmlItem::show_radio2display},
        {"glview", KXmlItem::show_glview},
        {"3dview", KXmlItem::show_3dview},
        {"ncview3d", KXmlItem::show_ncview3d},
        {"ncview", KXmlItem::show_ncview},
        {"nclist", KXmlItem::show_nclist},
        {"rollbacklist", KXmlItem::show_rollbacklist},
        {"logview", KXmlItem::show_logview},
        {"cameraview", KXmlItem::show_cameraview},
        {"zelitems", KXmlItem::show_zelitems},
        {"centringview", KXmlItem::show_centringview},
        {"rotationview", KXmlItem::show_rotationview},
        {"rotation2view", KXmlItem::show_rotation2view},
        {"rotation3view", KXmlItem::show_rotation3view},
        {"sawcuttingview", KXmlItem::show_sawcuttingview},
        {"sawautoview", KXmlItem::show_sawautoview},
        {"cutchartview", KXmlItem::show_cutchartview},
        {"torchview", KXmlItem::show_torchview},
        {"mapz-data-view", KXmlItem::show_mapzdataview},
        {"toolsview", KXmlItem::show_toolsview},
        {"cutchartsdblist", KXmlItem::show_cutchartsdblist},
        {"tubeinfo", KXmlItem::show_tubeinfowidget},
        {"zelscope", KXmlItem::show_zelscope},
        {"xbutton", KXmlItem::show_xbutton},
        {"listmaterial", KXmlItem::show_listmaterial},
        {"kdisplay", KXmlItem::show_kdisplay},
        {"narcut", KXmlItem::show_narcut},
        {"narcut-tech", KXmlItem::show_narcuttech},
        {"narcut-info", KXmlItem::show_narcutinfo},
        {"reportview", KXmlItem::show_reportview},
        {"supportview", KXmlItem::show_supportview},
        {"bdisplay", KXmlItem::show_bdisplay},
        {"b2display", KXmlItem::show_b2display},
        {"row-n-column", KXmlItem::show_rowncolumn},
        {"dxf-open", KXmlItem::show_dxfopen},
        {"dxf2-open", KXmlItem::show_dxf2open},
        {"cad3d-open", KXmlItem::show_cad3dopen},
        {"dnc-open", KXmlItem::show_dncopen},
        {"statusbar", KXmlItem::show_statusbar},
        {"thcscope", KXmlItem::show_thcscope},
        {"timewidget", KXmlItem::show_timewidget},
        {"splitview", KXmlItem::show_splitview},
        {"frame", KXmlItem::show_frame},
        {"varsview", KXmlItem::show_varsview},
        {"offsetsview", KXmlItem::show_offsetsview},
        {"lasersettingsview", KXmlItem::show_lasersettingsview},
        {"laserrampview", KXmlItem::show_laserrampview},
        {"mapzview", KXmlItem::show_mapzview},
        {"timeview", KXmlItem::show_timeview},
        {"tool1view", KXmlItem::show_tool1view},
        {"ktab", KXmlItem::show_ktab},
        {"ktabsheet", KXmlItem::show_ktabsheet},
    };
    return table;
}

// Types that only choose the settings-page editor.
static const QHash<QString, KXmlItem::cfg_input_type> &editorTypes()
{
    // parseAttributes asks this table before all others, so a name entered here gets its editor
    // and no show type, even if showTypes lists it too.
    static const QHash<QString, KXmlItem::cfg_input_type> table = {
        {"doublespinbox", KXmlItem::cfg_doublespinbox},
        {"spinbox", KXmlItem::cfg_spinbox},
        {"spinbox2", KXmlItem::cfg_spinbox},
        {"string", KXmlItem::cfg_string},
        {"data", KXmlItem::cfg_string},
        {"checkbox", KXmlItem::cfg_checkbox},
        {"slider", KXmlItem::cfg_slider},
        {"numpad", KXmlItem::cfg_numpad},
        {"readonly", KXmlItem::cfg_readonly},
    };
    return table;
}

// Types whose editor lists the entries of `List`.
static const QHash<QString, KXmlItem::cfg_input_type> &listTypes()
{
    // "klistbox" also has a show type, but the list branch of parseAttributes ends before
    // showTypes is asked; that branch therefore sets `ShowType` itself.
    static const QHash<QString, KXmlItem::cfg_input_type> table = {
        {"radiobutton", KXmlItem::cfg_radiobutton},
        {"textradiobutton", KXmlItem::cfg_radiobutton},
        {"listbox", KXmlItem::cfg_listbox},
        {"klistbox", KXmlItem::cfg_klistbox},
    };
    return table;
}

// Types that mirror a hardware channel named by the "address" attribute.
static bool isIoType(const QString &type)
{
    // A name added here needs an entry in showTypes as well: parseAttributes takes the show type
    // with value(), which gives 0 for a missing key.
    static const QStringList types = {
        "led",      "key",       "xbutton",      "display",       "tablo",        "kdisplay",
        "bdisplay", "b2display", "progress-bar", "radio-display", "time-display", "radio2-display",
        "info",     "kspinbox2", "kspinbox"};
    return types.contains(type);
}

KXmlItem::KXmlItem(cfg_input_type type)
    : KCached(false), CncVarNumber(-1), Widget(nullptr), Display(nullptr), InputType(type), Id(-1),
      Parent(nullptr), ISlot(nullptr)
{
    clear();
}

// `ISlot` must be null before copyTree runs: copyFields calls setISlot, which follows the old link
// to unregister from it and would follow a stray pointer here.
KXmlItem::KXmlItem(const KXmlItem &other) : Parent(nullptr), ISlot(nullptr)
{
    copyTree(other);
}

KXmlItem &KXmlItem::operator=(const KXmlItem &other)
{
    if (this != &other) {
        // The source may live inside this item's subtree: copy it before the children go.
        const KXmlItem source(other);
        // copyTree only empties the child list and deletes nothing, so the old children must be
        // destroyed first or they would leak.
        deleteChildren();
        copyTree(source);
        // New names, and new children with theirs.
        if (m_document)
            m_document->touch();
    }
    return *this;
}

// An index made from the tree may still hold this address; raising the revision tells its owner
// that it no longer holds. Then the mirror links are cut in both directions, so that no other item
// keeps a pointer to this one.
KXmlItem::~KXmlItem()
{
    if (m_document)
        m_document->touch();
    setISlot(nullptr);
    // The field is cleared directly: setISlot would remove the entry from `m_mirroredBy` while
    // this loop walks over it.
    for (KXmlItem *mirror : qAsConst(m_mirroredBy))
        mirror->ISlot = nullptr;
    m_mirroredBy.clear();
    deleteChildren();
}

// Changes both ends of a mirror link together: `ISlot` here and `m_mirroredBy` at the target. The
// destructor relies on the second to find the items that point to it. Setting the same target
// again returns early, so an item stands in a target's list once at most and removeOne is enough
// to take it out.
void KXmlItem::setISlot(KXmlItem *item)
{
    if (ISlot == item)
        return;
    if (ISlot)
        ISlot->m_mirroredBy.removeOne(this);
    ISlot = item;
    if (item)
        item->m_mirroredBy.append(this);
}

// Works in two passes: first every item of the subtree is copied and noted in `copies`, then the
// mirror links are set. A link can lead to an item that is copied later, so it cannot be
// translated during the first pass. The document is not told here; the assignment operator does
// that once for the whole subtree.
void KXmlItem::copyTree(const KXmlItem &other)
{
    QHash<const KXmlItem *, KXmlItem *> copies;
    // Sources still to copy, each with its copy and the copy's parent.
    struct Pending {
        const KXmlItem *source;
        KXmlItem *copy;
        KXmlItem *parent;
    };
    QVector<Pending> pending{{&other, this, nullptr}};
    while (!pending.isEmpty()) {
        // Items are taken from the end, so the last child is handled first. The order of the
        // children is not affected, because the loop below has already appended the copies in
        // source order.
        const Pending next = pending.takeLast();
        copies.insert(next.source, next.copy);
        next.copy->copyFields(*next.source);
        // A copied subtree stays a tree of its own: the source may go away first.
        if (next.parent)
            next.copy->Parent = next.parent;
        next.copy->Children.clear();
        next.copy->Children.reserve(next.source->Children.size());
        for (const KXmlItem *child : next.source->Children) {
            KXmlItem *copy = new KXmlItem;
            // Children of an item of a document belong to it too.
            copy->m_document = next.copy->m_document;
            next.copy->Children.append(copy);
            pending.append({child, copy, next.copy});
        }
    }
    // Links stay inside the copy, so that the copy and its source can go their own ways (the
    // configuration writer saves and drops a copy on its own thread while the source lives on).
    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        it.value()->setISlot(copies.value(it.key()->ISlot));
}

// Copies the plain fields only. Children, document and the list of mirroring items are left to the
// callers. A field added to the class must be added here too, or copies silently lose it.
void KXmlItem::copyFields(const KXmlItem &other)
{
    DisplayID = other.DisplayID;
    Fields = other.Fields;
    Color1 = other.Color1;
    Color2 = other.Color2;
    Mask64 = other.Mask64;
    IntParam = other.IntParam;
    Format = other.Format;
    Tag = other.Tag;
    Suffix = other.Suffix;
    Prefix = other.Prefix;
    List = other.List;
    ConfirmMessages = other.ConfirmMessages;
    ConfirmLanguages = other.ConfirmLanguages;
    Messages = other.Messages;
    MessageLanguages = other.MessageLanguages;
    Attributes = other.Attributes;
    KId = other.KId;
    KIdParam = other.KIdParam;
    MultidevNumber = other.MultidevNumber;
    KCached = other.KCached;
    KConst = other.KConst;
    KVariables = other.KVariables;
    CncVarType = other.CncVarType;
    CncVarNumber = other.CncVarNumber;
    ActionCode = other.ActionCode;
    Action2Code = other.Action2Code;
    ActionData = other.ActionData;
    Action2Data = other.Action2Data;
    Widget = other.Widget;
    Display = other.Display;
    ShowType = other.ShowType;
    InputType = other.InputType;
    plcType = other.plcType;
    Inversion = other.Inversion;
    Minimum = other.Minimum;
    Maximum = other.Maximum;
    Step = other.Step;
    Value = other.Value;
    TextValue = other.TextValue;
    Number = other.Number;
    Deviation = other.Deviation;
    Id = other.Id;
    Parent = other.Parent;
    // The link of the source is not taken over, since it points into the source's tree. Going
    // through setISlot also unregisters this item from the target it had before an assignment.
    setISlot(nullptr);
    Text = other.Text;
}

// Example: with children B and C, and D below C, the loop takes C, puts D on the list and deletes
// C, then takes D, then B.
void KXmlItem::deleteChildren()
{
    // Each item leaves its children to this loop, so no destructor walks a subtree.
    QList<KXmlItem *> doomed;
    doomed.swap(Children);
    while (!doomed.isEmpty()) {
        KXmlItem *item = doomed.takeLast();
        doomed.append(item->Children);
        // Without this the destructor of the item would delete the same children that now stand in
        // `doomed`, and they would be destroyed twice.
        item->Children.clear();
        delete item;
    }
}

// Puts the fields back to the values that parseAttributes starts from: a missing or unreadable
// number, prefix or deviation leaves the value set here. `Tag`, `Id`, the document and the items
// that mirror to this one are not reset.
void KXmlItem::clear()
{
    // The children go with their own notice; the attributes with this one.
    if (m_document && !Attributes.isEmpty())
        m_document->touch();
    DisplayID = -1;
    Fields.clear();
    Color1 = QStringLiteral("black");
    Color2 = QStringLiteral("green");
    Mask64 = ~quint64(0);
    IntParam = 1;
    Format = QStringLiteral("%06d");
    Suffix.clear();
    Prefix.clear();
    Messages.clear();
    MessageLanguages.clear();
    Attributes.clear();
    KId = -1;
    KIdParam = 0;
    MultidevNumber = -1;
    KCached = false;
    KConst = 0;
    CncVarType = 0;
    ActionCode = -1;
    Action2Code = -1;
    Widget = nullptr;
    ShowType = show_none;
    InputType = cfg_none;
    // Differs from plc_none, which parseAttributes sets as soon as it finds a type: plc_unset
    // remains on an item without one.
    plcType = plc_unset;
    Inversion = false;
    Minimum = -1e20;
    Maximum = 1e20;
    Step = 1;
    Value = 0;
    TextValue.clear();
    Number = 0;
    Deviation = 1e-6;
    deleteChildren();
    Parent = nullptr;
    setISlot(nullptr);
    Text.clear();
}

// The first attribute with the qualified name counts. A value of 2047 characters is returned, one
// of 2048 reads as empty, so a caller cannot tell a value that is too long from a missing
// attribute.
QString KXmlItem::attribute(const QString &name) const
{
    for (const QXmlStreamAttribute &a : Attributes) {
        if (a.qualifiedName() == name) {
            const QStringRef value = a.value();
            return value.size() < AttributeValueLimit ? value.toString() : QString();
        }
    }
    return QString();
}

// Gives the same answer as comparing the result of attribute() with `value`, but without copying
// the text. A missing or overlong attribute therefore equals an empty `value` and nothing else.
bool KXmlItem::hasAttributeValue(const QString &name, const QString &value) const
{
    for (const QXmlStreamAttribute &a : Attributes) {
        if (a.qualifiedName() == name) {
            const QStringRef own = a.value();
            return own.size() < AttributeValueLimit ? own == value : value.isEmpty();
        }
    }
    return value.isEmpty();
}

QPair<QString, QString> KXmlItem::lookupKeys() const
{
    return {attribute(QStringLiteral("name")), attribute(QStringLiteral("pname"))};
}

// Callers take lookupKeys() before their change and pass it here afterwards. Comparing the two
// avoids raising the revision, and so rebuilding an index, when a name is set to the value it
// already had.
void KXmlItem::noteLookupKeys(const QPair<QString, QString> &before)
{
    if (m_document && lookupKeys() != before)
        m_document->touch();
}

QString KXmlItem::attributeNameByNumber(int n) const
{
    if (n < 0 || n >= Attributes.size())
        return QString();
    return Attributes.at(n).qualifiedName().toString();
}

// Unlike attribute(), this returns a value of any length; the limit is not applied. A position out
// of range gives an empty string.
QString KXmlItem::attributeValueByNumber(int n) const
{
    if (n < 0 || n >= Attributes.size())
        return QString();
    return Attributes.at(n).value().toString();
}

// The new value goes to the end of the list, and writeXml keeps that order: after setting "type",
// the attributes name, type, text are saved as name, text, type.
void KXmlItem::setAttribute(const QString &name, const QString &value)
{
    // Only a change of "name" or "pname" in an item of a document pays for reading the keys twice;
    // other attributes skip it.
    const bool watched = m_document && isLookupKey(name);
    const QPair<QString, QString> before = watched ? lookupKeys() : QPair<QString, QString>();
    dropAttribute(name);
    Attributes.append(name, value);
    if (watched)
        noteLookupKeys(before);
}

void KXmlItem::setAttribute(const QString &name, int value)
{
    setAttribute(name, QString::number(value));
}

void KXmlItem::setAttributeD(const QString &name, double value)
{
    // Six decimals are the finest step that can be stored: 0.0000004 is already "0.000000" before
    // truncateValue sees it.
    QString text = QString::asprintf("%1.6f", value);
    truncateValue(text);
    setAttribute(name, text);
}

// A text of exactly the characters of `text`; from `texts` when it holds an equal one.
static QString ownText(const QStringRef &text, QSet<QString> *texts)
{
    if (text.isNull())
        return QString();
    if (texts) {
        // Looked up without a copy; only a text not seen before is copied.
        const auto known = texts->constFind(QString::fromRawData(text.unicode(), text.size()));
        // QString shares its data between copies, so all items that get this text use one buffer:
        // a type "led" carried by a hundred items is stored once.
        if (known != texts->cend())
            return *known;
    }
    const QString own(text.unicode(), text.size());
    if (texts)
        texts->insert(own);
    return own;
}

// Replaces all attributes and keeps their order. `texts` may be null, in which case every text is
// copied for itself; calls that pass the same set share equal texts. The keys are read first
// because the old list is gone after the assignment.
void KXmlItem::setAttributes(const QXmlStreamAttributes &attributes, QSet<QString> *texts)
{
    const QPair<QString, QString> before = m_document ? lookupKeys() : QPair<QString, QString>();
    QXmlStreamAttributes own;
    own.reserve(attributes.size());
    static const QString nameKey = QStringLiteral("name");
    for (const QXmlStreamAttribute &a : attributes) {
        // An item's name is its own: kept once, it would only fill the set.
        QSet<QString> *values = a.qualifiedName() == nameKey ? nullptr : texts;
        // A namespaced attribute stays as read: no other form keeps both its prefixed name
        // and its namespace. Profiles use none.
        if (a.namespaceUri().isEmpty())
            own.append(ownText(a.qualifiedName(), texts), ownText(a.value(), values));
        else
            own.append(a);
    }
    Attributes = own;
    if (m_document)
        noteLookupKeys(before);
}

void KXmlItem::removeAttribute(const QString &name)
{
    const bool watched = m_document && isLookupKey(name);
    const QPair<QString, QString> before = watched ? lookupKeys() : QPair<QString, QString>();
    dropAttribute(name);
    if (watched)
        noteLookupKeys(before);
}

void KXmlItem::dropAttribute(const QString &name)
{
    // Every attribute of the name goes, so a changed value can never hide behind an old one.
    for (int i = Attributes.size() - 1; i >= 0; --i) {
        // Counting down keeps the positions still to be visited valid, since a removal shifts only
        // the later ones. The revision is left to the callers, which compare the keys around this
        // call.
        if (Attributes.at(i).qualifiedName() == name)
            Attributes.remove(i);
    }
}

// `out` is written only on success, so callers can pass a variable that holds a default. Empty
// text fails, and so does "1,5": the conversion expects a decimal point whatever the system's
// language.
bool KXmlItem::readNumber(const QString &text, double &out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "nan" and "inf" convert, but no limit, step or deviation may be one of them.
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// The first character of the text is the separator, whatever it is: "|mm|inch" gives "mm" and
// "inch", and ";a;;b" gives "a" and "b". Empty entries are dropped, so they cannot serve to keep a
// position in the list free.
QStringList KXmlItem::listFromText(const QString &text)
{
    if (text.isEmpty())
        return QStringList();
    return text.split(text.at(0), Qt::SkipEmptyParts);
}

// The "number" attribute through the core object (its pins table), or read as a plain
// decimal number while there is none.
static int attributeNumber(const QString &text, bool *ok)
{
    return zelcnc ? zelcnc->attributeNumberToInt(text, ok)
                  : ZelCNCBase::decimalAttributeNumber(text, ok);
}

// Sets `plcType` from the "address" attribute. The multidev addresses end in a device number and
// are matched by prefix; the others must match as a whole. "multidev-inputs-3" gives
// plc_multidev_inputs and device 3, while "multidev-inputs-x" keeps the kind with device -1.
void KXmlItem::classifyAddress()
{
    static const struct {
        const char *prefix;
        int kind;
    } multidev[] = {
        {"multidev-inputs-", plc_multidev_inputs},
        {"multidev-outputs-", plc_multidev_outputs},
        {"multidev-pwm-outputs-", plc_multidev_pwm_outputs},
        {"multidev-dac-outputs-", plc_multidev_dac_outputs},
        {"multidev-adc-inputs-", plc_multidev_adc_inputs},
    };
    static const QHash<QString, int> plain = {
        {"inputs", plc_inputs},
        {"thc-status", plc_thc_status},
        {"outputs", plc_outputs},
        {"adc-inputs", plc_adc_inputs},
        {"hc-calibrated", plc_hc_calibrated},
        {"thc-data", plc_thc_data},
        {"plc-proc", plc_plc_proc},
        {"thc-proc", plc_thc_proc},
        {"pwm-outputs", plc_pwm_outputs},
        {"dac-outputs", plc_dac_outputs},
    };

    const QString address = attribute(QStringLiteral("address"));
    for (const auto &entry : multidev) {
        const QString prefix = QLatin1String(entry.prefix);
        if (address.startsWith(prefix)) {
            plcType = entry.kind;
            bool ok = false;
            const int device = QString(address).remove(prefix).toInt(&ok, 10);
            MultidevNumber = ok ? device : -1;
            return;
        }
    }
    // A missing or unknown address ends as plc_none.
    plcType = plain.value(address, plc_none);

    if (plcType == plc_thc_data) {
        const QString number = attribute(QStringLiteral("number"));
        const QString k = attribute(QStringLiteral("K"));
        double factor = 0;
        // Parsing such an item has an effect outside it: its "K" becomes the arc voltage factor of
        // the core object. Without a core object, or with a "K" that is no finite number, nothing
        // is passed on.
        if ((number == QLatin1String("arc-voltage-ref") ||
             number == QLatin1String("arc-voltage")) &&
            !k.isEmpty() && readNumber(k, factor) && zelcnc)
            zelcnc->setArcVoltageFactor(factor);
    }
}

// Expects the attributes to be in place. Besides filling this item it may act on the core object:
// a log view, a gamepad or an arc voltage item is reported there. The steps up to the text apply
// to every item; the last one needs a "type".
void KXmlItem::parseAttributes()
{
    // 1. Binding by name.
    QString name = attribute(QStringLiteral("name"));
    QString prefix;
    if (name.startsWith(QLatin1String("cnc-gvariable"))) {
        CncVarType = 1;
        prefix = QStringLiteral("cnc-gvariable");
    } else if (name.startsWith(QLatin1String("cnc-variable"))) {
        CncVarType = 2;
        prefix = QStringLiteral("cnc-variable");
    }
    // Examples: "cnc-variable:12" gives type 2 and number 12, "cnc-gvariable-7" type 1 and number
    // 7. A rest that is no decimal number, as in "cnc-variable-x", keeps the type but gives number
    // -1.
    if (!prefix.isEmpty()) {
        name.remove(prefix);
        if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        bool ok = false;
        const int number = name.toInt(&ok, 10);
        CncVarNumber = ok ? number : -1;
    }

    // 2. Range.
    updateRange();

    // 3. Number.
    bool ok = false;
    int number = attributeNumber(attribute(QStringLiteral("number")), &ok);
    if (ok)
        Number = number;

    // 4. Prefix and suffix.
    const QString prefixText = attribute(QStringLiteral("prefix"));
    // The separating space is part of the stored text, and it is added only to a non-empty one, so
    // that an item without a prefix gets no stray space.
    if (!prefixText.isEmpty())
        Prefix = prefixText + QLatin1Char(' ');
    const QString suffixText = attribute(QStringLiteral("suffix"));
    if (!suffixText.isEmpty())
        Suffix = QLatin1Char(' ') + suffixText;

    // 5. Deviation.
    double deviation = 0;
    if (readNumber(attribute(QStringLiteral("deviation")), deviation))
        Deviation = deviation;

    // 6. Text.
    Text = attribute(QStringLiteral("text"));
    // "text" wins when both are present. List types split this result further down, so their
    // entries may stand in either attribute.
    if (Text.isEmpty())
        Text = attribute(QStringLiteral("list"));

    // 7. Type.
    const QString type = attribute(QStringLiteral("type"));
    if (type.isEmpty())
        return;
    // From here on the item has a type; only the I/O branch gives it another channel kind.
    plcType = plc_none;
    const QHash<QString, int> &shows = showTypes();

    // The first matching branch decides, so the order matters: names that also stand in showTypes
    // but need an editor, a list or a call to the core object must be caught before the general
    // lookup near the end.
    if (editorTypes().contains(type)) {
        InputType = editorTypes().value(type);
    } else if (listTypes().contains(type)) {
        InputType = listTypes().value(type);
        List = listFromText(Text);
        if (type == QLatin1String("klistbox")) {
            ShowType = show_klistbox;
            qDebug("(2)ShowType=show_klistbox;");
        }
    } else if (type == QLatin1String("combo-numpad")) {
        ShowType = show_stretch;
        InputType = cfg_combonumpad;
    } else if (type == QLatin1String("hot-slider")) {
        ShowType = show_hotslider;
    } else if (type == QLatin1String("label")) {
        ShowType = show_hotslider;
        InputType = cfg_label;
    } else if (isIoType(type)) {
        classifyAddress();
        ShowType = shows.value(type);
        number = attributeNumber(attribute(QStringLiteral("number")), &ok);
        if (ok)
            Number = number;
        // Only the exact text "yes" inverts; "1" or "true" does not.
        Inversion = attribute(QStringLiteral("inversion")) == QLatin1String("yes");
    } else if (type == QLatin1String("logview")) {
        ShowType = show_logview;
        if (zelcnc)
            zelcnc->setLogView(true);
    } else if (type == QLatin1String("gamepad")) {
        if (zelcnc)
            zelcnc->addGamepadItem(this);
    } else if (type == QLatin1String("ktabsheet")) {
        ShowType = show_ktabsheet;
        qDebug("ShowType=show_ktabsheet;");
    } else if (type.contains(QLatin1String("stretch/"))) {
        ShowType = show_stretch;
    } else if (type == QLatin1String("serialkey")) {
        ShowType = show_none;
        InputType = cfg_readonly;
    } else if (shows.contains(type)) {
        ShowType = shows.value(type);
    } else {
        ShowType = show_none;
        InputType = cfg_readonly;
        // A type that begins with "stretch" but has no slash after it also ends here, read-only
        // and not shown, but it is not logged as unknown.
        if (!type.startsWith(QLatin1String("stretch")))
            qDebug().noquote() << "ParseAttributes()::Unknown Type:" << type;
    }
}

KXmlItem *KXmlItem::find(int id)
{
    return findFirst([id](KXmlItem *item, int) { return item->Id == id; });
}

KXmlItem *KXmlItem::find(const QString &name)
{
    return findAttr(QStringLiteral("name"), name);
}

// Since attribute() gives an empty string for a missing attribute, an empty `value` matches the
// first item that lacks `attr`.
KXmlItem *KXmlItem::findAttr(const QString &attr, const QString &value)
{
    return findFirst(
        [&](KXmlItem *item, int) { return item->attribute(attr) == value; });
}

void KXmlItem::findAttr2(QList<KXmlItem *> *out, const QString &attr1, const QString &value1,
                         const QString &attr2, const QString &value2)
{
    findFirst([&](KXmlItem *item, int) {
        if (item->attribute(attr1) == value1 && item->attribute(attr2) == value2)
            out->append(item);
        // Returning false keeps the search going, so all matches are collected. They are added to
        // what `out` already holds.
        return false;
    });
}

KXmlItem *KXmlItem::find_id(const QString &name, int &index)
{
    const QString key = QStringLiteral("name");
    return findFirst([&](KXmlItem *item, int position) {
        if (item->attribute(key) != name)
            return false;
        // A negative position leaves `index` as the caller set it. KXmlConfig::remove starts with
        // -1 and gives up when it is still -1 afterwards.
        if (position >= 0)
            index = position;
        return true;
    });
}

KXmlItem *KXmlItem::pfind(const QString &pname)
{
    return findAttr(QStringLiteral("pname"), pname);
}

KXmlItem *KXmlItem::getPFunc(const QString &name)
{
    // Both tests are needed: an item of another kind may carry the same name.
    return findFirst([&](KXmlItem *item, int) {
        return item->Tag == QLatin1String("plc-function") &&
               item->attribute(QStringLiteral("name")) == name;
    });
}

void KXmlItem::find2p_all(const QString &pname, QList<KXmlItem *> *out)
{
    const QString key = QStringLiteral("pname");
    findFirst([&](KXmlItem *item, int) {
        if (item->attribute(key) == pname)
            out->append(item);
        return false;
    });
}

// Compares the element name, not the "name" attribute that find() looks at.
KXmlItem *KXmlItem::findByName(const QString &tag)
{
    return findFirst([&](KXmlItem *item, int) { return item->Tag == tag; });
}

void KXmlItem::buildList(QVector<KXmlItem *> *out)
{
    findFirst([&](KXmlItem *item, int) {
        // The search visits the starting item too; the list is to hold only what lies below it.
        if (item != this)
            out->append(item);
        return false;
    });
}

// Example: for A with children B and C, start() opens A, then B. B has no children left and is
// closed, A's position leads to C, which is opened and closed, and A is closed last.
void KXmlItem::writeXml(QXmlStreamWriter &writer)
{
    const bool formatted = writer.autoFormatting();
    // The open elements, each with the position of its next child to write.
    QVector<QPair<KXmlItem *, int>> open;
    const auto start = [&](KXmlItem *item) {
        // The number of open elements is the depth of this one. From IndentedLevels on, elements
        // are written without line breaks and indentation.
        writer.setAutoFormatting(formatted && open.size() < IndentedLevels);
        writer.writeStartElement(item->Tag);
        if (!item->Attributes.isEmpty())
            writer.writeAttributes(item->Attributes);
        if (item->Children.isEmpty())
            item->writeContent(writer);
        open.append({item, 0});
    };
    start(this);
    while (!open.isEmpty()) {
        KXmlItem *item = open.last().first;
        const int next = open.last().second;
        if (next < item->Children.size()) {
            // Advanced before start(), which appends to `open`: afterwards last() would be the
            // child's entry, not this one.
            ++open.last().second;
            start(item->Children.at(next));
            continue;
        }
        open.removeLast();
        // A value with children (its messages) keeps its number after them, where the reader
        // takes it from.
        if (!item->Children.isEmpty() && item->Tag == QLatin1String("value"))
            item->writeContent(writer);
        // With the element taken off, the size is what it was when the element was started, so its
        // end tag follows the same indentation rule as its start tag.
        writer.setAutoFormatting(formatted && open.size() < IndentedLevels);
        writer.writeEndElement();
    }
    // The caller goes on with the same writer and gets its own setting back.
    writer.setAutoFormatting(formatted);
}

// A text value comes first, then the number of a "value" element, then the plain text.
void KXmlItem::writeContent(QXmlStreamWriter &writer)
{
    if (attribute(QStringLiteral("included123")) == QLatin1String("yes"))
        return;
    if (!TextValue.isEmpty()) {
        writer.writeCharacters(TextValue);
        return;
    }
    // `Text` is overwritten by the number as written, so saving changes the item. Sixteen
    // significant digits write 0.1 as "0.1"; seventeen would give 0.10000000000000001.
    if (Tag == QLatin1String("value"))
        Text = QString::number(Value, 'g', 16);
    writer.writeCharacters(Text);
}
