#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamAttributes>
#include <QtGlobal>

class KDisplayBase;
class KXmlConfig;
class QWidget;
class QXmlStreamWriter;

// Two texts kept with an item for the screens; the item itself never reads them.
struct xml_field_t {
    QString name;
    QString value;
};

// One element of a machine profile's XML: a node of a tree that keeps the element's name, its
// attributes in document order, its children and its content, and what the system derives from
// the attributes (numeric value with limits, step and deviation; text value; how screens show
// it; how settings pages edit it; the hardware channel it mirrors; the bound G-variable or board
// variable; the mirrored item; the bound display).
//
// An item owns its children; `Parent`, `ISlot`, `Widget` and `Display` are not owned. The
// fields are public: the loaders, the registry and the screens read and set them directly,
// except `ISlot`, which only `setISlot` sets: an item knows the items that mirror into it and
// unlinks them when it is destroyed, so no mirror is left pointing at freed memory.
// Not synchronised: used on the GUI thread, and read by the configuration writer thread during
// a save, while nobody changes the tree.
class KXmlItem
{
public:
    enum cfg_input_type {
        cfg_none = -1,
        cfg_spinbox = 0,
        cfg_doublespinbox = 1,
        cfg_radiobutton = 2,
        cfg_string = 3,
        cfg_listbox = 4,
        cfg_checkbox = 7,
        cfg_slider = 8,
        cfg_readonly = 9,
        cfg_numpad = 10,
        cfg_label = 12,
        cfg_klistbox = 18,
        cfg_combonumpad = 23,
    };

    enum show_type {
        show_none = -2,
        show_info = 1,
        show_led = 2,
        show_display = 3,
        show_meter = 4,
        show_buttongroup = 5,
        show_button = 6,
        show_pbutton = 7,
        show_toggleswitch = 8,
        show_hotslider = 9,
        show_progressbar = 10,
        show_stretch = 11,
        show_label = 12,
        show_kspinbox = 13,
        show_kspinbox2 = 14,
        show_key = 15,
        show_combobox = 16,
        show_kcombobox = 17,
        show_klistbox = 18,
        show_inputline = 19,
        show_timedisplay = 20,
        show_radiodisplay = 21,
        show_radio2display = 22,
        show_combonumpad = 23,
        show_glview = 24,
        show_3dview = 25,
        show_ncview3d = 26,
        show_ncview = 27,
        show_nclist = 28,
        show_rollbacklist = 29,
        show_logview = 30,
        show_cameraview = 31,
        show_zelitems = 32,
        show_centringview = 33,
        show_rotationview = 34,
        show_rotation2view = 35,
        show_rotation3view = 36,
        show_sawcuttingview = 37,
        show_sawautoview = 38,
        show_cutchartview = 39,
        show_torchview = 40,
        show_mapzdataview = 41,
        show_toolsview = 42,
        show_cutchartsdblist = 43,
        show_tubeinfowidget = 44,
        show_zelscope = 45,
        show_xbutton = 46,
        show_listmaterial = 47,
        show_kdisplay = 48,
        show_narcut = 49,
        show_narcuttech = 50,
        show_narcutinfo = 51,
        show_reportview = 53,
        show_supportview = 54,
        show_bdisplay = 55,
        show_b2display = 56,
        show_rowncolumn = 57,
        show_dxfopen = 58,
        show_dxf2open = 59,
        show_cad3dopen = 60,
        show_dncopen = 61,
        show_statusbar = 62,
        show_thcscope = 63,
        show_timewidget = 64,
        show_splitview = 90,
        show_frame = 91,
        show_varsview = 92,
        show_offsetsview = 93,
        show_lasersettingsview = 94,
        show_laserrampview = 95,
        show_mapzview = 96,
        show_timeview = 97,
        show_tool1view = 98,
        show_ktab = 99,
        show_ktabsheet = 100,
    };

    // Hardware channel kinds of `plcType`. Digital kinds carry one bit per item (`Number`),
    // the others a whole word.
    enum plc_type {
        plc_unset = -1,
        plc_inputs = 0,
        plc_outputs = 1,
        plc_adc_inputs = 2,
        plc_thc_data = 3,
        plc_thc_status = 4,
        plc_dac_outputs = 5,
        plc_pwm_outputs = 6,
        plc_none = 11,
        plc_plc_proc = 12,
        plc_thc_proc = 13,
        plc_multidev_inputs = 14,
        plc_multidev_outputs = 15,
        plc_multidev_adc_inputs = 16,
        plc_multidev_dac_outputs = 17,
        plc_multidev_pwm_outputs = 18,
        plc_hc_calibrated = 19,
    };

    // Every caller passes 1; the reset makes the input type -1 whatever is given.
    explicit KXmlItem(cfg_input_type type = cfg_doublespinbox);
    // Copies every field and the whole subtree. The copied children point at their copied
    // parent; the item's own `Parent`, `Widget` and `Display` are copied as they are. A mirror
    // link to an item of the copied subtree leads to that item's copy; one leading out of the
    // subtree is not copied, so the copy holds no link into its source and nothing outside
    // links into the copy.
    KXmlItem(const KXmlItem &other);
    KXmlItem &operator=(const KXmlItem &other);
    ~KXmlItem();

    // Resets every field that has a reset value and destroys the children and attributes.
    void clear();

    // Attributes (names compare case-sensitively; the first attribute of a name counts).
    // A value of 2048 or more characters reads as empty.
    QString attribute(const QString &name) const;
    // attribute(name) == value, without a copy of the attribute.
    bool hasAttributeValue(const QString &name, const QString &value) const;
    QString attributeNameByNumber(int n) const;
    QString attributeValueByNumber(int n) const;
    // Removes `name` and appends it at the end: changed attributes are written last.
    void setAttribute(const QString &name, const QString &value);
    void setAttribute(const QString &name, int value);
    void setAttributeD(const QString &name, double value);
    void removeAttribute(const QString &name);
    // Keeps `attributes` in storage of their own. The attributes a reader hands out share its
    // whole text buffer, kilobytes an element, for as long as they are kept. With `texts` (one
    // set for a whole load), equal names and values share one copy; the values of "name" are
    // not put in it. A namespaced attribute is kept as it is.
    void setAttributes(const QXmlStreamAttributes &attributes, QSet<QString> *texts = nullptr);

    // Derives the binding, range, number, prefix, suffix, deviation, text, list, show, input
    // and channel kinds from the attributes. Changes only those fields: call `clear` first.
    void parseAttributes();

    // Makes `item` (null: none) the mirror that receives every value change of this item.
    void setISlot(KXmlItem *item);

    // The document whose tree holds the item: set for a document's root and the items it
    // appends, and passed on to the children an assignment gives an item of it; null for an
    // item of no document (a copy is of none). While it is set, the item raises the
    // document's revision when it is destroyed, cleared or assigned and when its "name" or
    // "pname" changes, so the item must not outlive its document.
    KXmlConfig *document() const { return m_document; }

    // Searches walk the subtree depth-first in pre-order, the item itself first. No walk of the
    // tree recurses: a profile may nest elements deeper than any stack.
    // The first item for which `match(item, index)` holds; `index` is the item's position among
    // its parent's children, -1 for the item itself.
    template <typename Match> KXmlItem *findFirst(Match match);
    KXmlItem *find(int id);
    KXmlItem *find(const QString &name);
    KXmlItem *findAttr(const QString &attr, const QString &value);
    void findAttr2(QList<KXmlItem *> *out, const QString &attr1, const QString &value1,
                   const QString &attr2, const QString &value2);
    // As find(name); `index` becomes the found item's position among its parent's children
    // (unchanged when the item itself matches).
    KXmlItem *find_id(const QString &name, int &index);
    KXmlItem *pfind(const QString &pname);
    KXmlItem *getPFunc(const QString &name);
    void find2p_all(const QString &pname, QList<KXmlItem *> *out);
    KXmlItem *findByName(const QString &tag);
    // Appends every descendant, not the item itself.
    void buildList(QVector<KXmlItem *> *out);

    // Writes the item and its subtree as one element. A "value" leaf without a text value
    // first takes its current number as `Text`. With auto-formatting on, only the first
    // `IndentedLevels` levels are indented: deeper ones follow on their parent's line, so the
    // written size stays in proportion to the tree however deep it is.
    void writeXml(QXmlStreamWriter &writer);
    static constexpr int IndentedLevels = 64;

    // Value operations (kxmlitem_values.cpp).

    // Clamps to the limits, stores unless the change is below `Deviation`, writes through to
    // the bound variable, passes the value on to `ISlot` and shows it on `Display`.
    void setValue(double x);
    // The same without the write-through.
    void setValue_(double x);
    void inc();
    void dec();
    bool isSame(double x) const;
    // `Value` with 6 significant digits.
    QString getText() const;
    // Writes `Value` to the bound G-variable (as it is) or board variable (rounded).
    void updateCncVar();
    // Re-reads `Minimum`, `Maximum` and `Step` from "min", "max" and "step".
    void updateRange();
    // The scale factor of the "K" attribute by which displays and editors convert the value.
    double getK();
    void initValue(double value, double min, double max, double step, QString prefix,
                   QString suffix, KXmlItem::cfg_input_type type, QString text);
    bool getValue(QString tag, double &value);
    bool updateValue(double x, const QString &name);
    bool updateTextValue(const QString &text, const QString &name);
    // The operator message in language `lang` (else the first), its unit placeholder filled.
    QString message(const QString &lang);
    QString message();
    QString confirmMessage(const QString &lang);
    QString confirmMessage();
    // Shows a controller I/O word on the item (bit channels: the item's bit).
    void setValue64(quint64 word);
    // Turns the state of an alarm or sensor input item ("sensor-" names) into a machine alarm
    // or a screen message.
    void updateShowInfo(quint64 state);

    qint32 DisplayID;
    QList<xml_field_t> Fields;
    QString Color1;
    QString Color2;
    quint64 Mask64;
    qint32 IntParam;
    QString Format;
    QString Tag;
    QString Suffix;
    QString Prefix;
    QStringList List;
    QStringList ConfirmMessages;
    QStringList ConfirmLanguages;
    QStringList Messages;
    QStringList MessageLanguages;
    QXmlStreamAttributes Attributes;
    qint32 KId;
    qint32 KIdParam;
    qint32 MultidevNumber;
    bool KCached;
    double KConst;
    QList<qint32> KVariables;
    qint32 CncVarType;
    qint32 CncVarNumber;
    qint32 ActionCode;
    qint32 Action2Code;
    QString ActionData;
    QString Action2Data;
    QWidget *Widget;
    KDisplayBase *Display;
    qint32 ShowType;
    cfg_input_type InputType;
    qint32 plcType;
    bool Inversion;
    double Minimum;
    double Maximum;
    double Step;
    double Value;
    QString TextValue;
    qint32 Number;
    double Deviation;
    qint32 Id;
    QList<KXmlItem *> Children;
    KXmlItem *Parent;
    KXmlItem *ISlot;
    QString Text;

private:
    friend class KXmlConfig;

    // Removes every attribute `name`, raising nothing.
    void dropAttribute(const QString &name);
    // The values of "name" and "pname", to tell whether a change moved them.
    QPair<QString, QString> lookupKeys() const;
    // Raises the document's revision when "name" or "pname" is no longer `before`.
    void noteLookupKeys(const QPair<QString, QString> &before);

    void setClamped(double x, bool writeThrough);
    // One step to `t`, kept inside the limits; shown at once.
    void stepTo(double t);
    // Passes a value on to the mirrored item and the display.
    void passOn(double v, bool force);
    // Every field but `Children`, `ISlot` and the mirror links.
    void copyFields(const KXmlItem &other);
    void copyTree(const KXmlItem &other);
    // The content of a leaf: its text value, or its text.
    void writeContent(QXmlStreamWriter &writer);
    void deleteChildren();
    static QStringList listFromText(const QString &text);
    void classifyAddress();
    // A finite number, or false.
    static bool readNumber(const QString &text, double &out);
    // The number of `text` divided by the arc-voltage factor when that is finite, or false.
    static bool readQuotient(const QString &text, double &out);

    // Set while the value is being passed on to the mirrored items; never copied.
    bool m_passingOn = false;
    // The items whose `ISlot` is this item; never copied.
    QVector<KXmlItem *> m_mirroredBy;
    // Never copied.
    KXmlConfig *m_document = nullptr;
};

template <typename Match> KXmlItem *KXmlItem::findFirst(Match match)
{
    // Pending items with their positions, the next one to visit last.
    QVector<QPair<KXmlItem *, int>> pending{{this, -1}};
    while (!pending.isEmpty()) {
        const QPair<KXmlItem *, int> next = pending.takeLast();
        if (match(next.first, next.second))
            return next.first;
        const QList<KXmlItem *> &children = next.first->Children;
        for (int i = children.size() - 1; i >= 0; --i)
            pending.append({children.at(i), i});
    }
    return nullptr;
}
