// Display identifiers: the number each bound profile item carries for the source its display
// shows, computed once from the item's name; the symbolic numbers of "number" attributes and
// the pins table they are looked up in.
#include <machine/zelcnc.h>

#include <machine/latin1literal.h>
#include <machine/zelsettingsreader.h>

#include <QDebug>
#include <QFile>

namespace
{

// A number in C notation ("0x" hexadecimal, a leading "0" octal) within first..last.
bool readInRange(const QString &text, int first, int last, int &out)
{
    int n = 0;
    if (!ZelSettingsReader::autoBase(text, n) || n < first || n > last)
        return false;
    out = n;
    return true;
}

// `name` begins with `prefix`: the number after it within 0..last gives base + number.
// Returns whether the prefix matched (the identifier may still be 0).
bool numberedFamily(const QString &name, QLatin1String prefix, int base, int last, qint32 &id)
{
    if (!name.startsWith(prefix))
        return false;
    int n = 0;
    if (readInRange(name.mid(prefix.size()), 0, last, n))
        id = base + n;
    return true;
}

// Speed suffixes in the order x y z a b c u v: the digit form of each letter.
const char *const AxisSuffixes[] = {"x", "y", "z", "a", "b", "c", "u", "v"};

// Offset of `suffix` within a speed family; -1 when the family has no such suffix. `combined`
// holds the family's offsets of "xy", "xyz", "abc", "xyzabc" and "per-turn-xyz"; `extra` those
// of the seventh and eighth axis (-1: none), which have no source.
int speedOffset(const QString &suffix, const int (&combined)[5], int extraU, int extraV,
                bool lettersUV)
{
    for (int axis = 0; axis < 8; ++axis) {
        const bool byDigit = suffix == QString::number(axis);
        const bool byLetter = suffix == QLatin1String(AxisSuffixes[axis]);
        if (!byDigit && !byLetter)
            continue;
        if (axis < 6)
            return axis;
        if (byLetter && !lettersUV)
            return -1;
        return axis == 6 ? extraU : extraV;
    }
    const char *const names[] = {"xy", "xyz", "abc", "xyzabc", "per-turn-xyz"};
    for (int i = 0; i < 5; ++i) {
        if (suffix == QLatin1String(names[i]))
            return combined[i];
    }
    return -1;
}

} // namespace

void ZelCNC::parseDisplayItemID(QString &name, KXmlItem *item)
{
    if (!item || item->DisplayID > 0)
        return;
    qint32 &id = item->DisplayID;
    name = name.toLower();
    if (name.startsWith("cnc-variable-"_l1))
        return;

    if (name.startsWith("gvariable"_l1) || name.startsWith("cnc-gvariable"_l1) ||
        name.startsWith("display-cnc-gvariable"_l1)) {
        name.remove("display-"_l1).remove("cnc-"_l1).remove("gvariable"_l1);
        if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        int n = 0;
        if (readInRange(name, 0, 19999, n))
            id = 20000 + n;
        return;
    }
    const struct {
        QLatin1String prefix;
        int base;
    } hardware[] = {{"hw-adc-"_l1, 40820}, {"hw-pwm-"_l1, 40830}, {"hw-dac-"_l1, 40810}};
    for (const auto &family : hardware) {
        if (numberedFamily(name, family.prefix, family.base, 7, id))
            return;
    }
    if (name.startsWith("cnc-svariable"_l1) || name.startsWith("display-cnc-svariable"_l1) ||
        name.startsWith("svariable-"_l1)) {
        name.remove("display-"_l1).remove("cnc-"_l1).remove("svariable-"_l1);
        int n = 0;
        if (readInRange(name, 0, 15999, n))
            id = 100000 + n;
        return;
    }
    if (name.startsWith("estimate"_l1)) {
        id = 40162;
        return;
    }
    if (name.startsWith("cnc-hw-"_l1)) {
        name.remove("cnc-hw-"_l1);
        if (name.startsWith("output-"_l1)) {
            item->plcType = KXmlItem::plc_outputs;
            name.remove("output-"_l1);
            int n = 0;
            if (ZelSettingsReader::decimal(name, n)) {
                item->Number = n;
                id = 40800;
                qDebug() << "cnc-hw-output---------" << n
                         << item->attribute(QStringLiteral("name"));
            }
        }
    }

    const struct {
        QLatin1String prefix;
        int id;
    } prefixes[] = {{"nc-filename"_l1, 40764},        {"nc-2filename"_l1, 40767},
                    {"job-filename"_l1, 40700},       {"job-time-elapsed"_l1, 40701},
                    {"job-time-started"_l1, 40704},   {"job-time-finished"_l1, 40705},
                    {"job-time-x-elapsed"_l1, 40703}, {"job-time-estimated"_l1, 40702}};
    const struct {
        QLatin1String prefix;
        int base;
        int last;
    } numbered[] = {{"qx5-encoder-"_l1, 10000, 63},
                    {"tool-length-offset-x-"_l1, 40300, 98},
                    {"tool-length-offset-y-"_l1, 40400, 98},
                    {"tool-length-offset-z-"_l1, 40500, 98},
                    {"tool-length-offsetplus-x-"_l1, 41300, 98},
                    {"tool-length-offsetplus-y-"_l1, 41400, 98},
                    {"tool-length-offsetplus-z-"_l1, 41500, 98},
                    {"tool-length-z-"_l1, 40600, 98},
                    {"multidev-plcproc-"_l1, 40200, 15},
                    {"machine-pos-axis-"_l1, 40050, 7},
                    {"work-pos-axis-"_l1, 40000, 7},
                    {"mixed-pos-axis-"_l1, 40100, 7}};
    for (const auto &entry : prefixes) {
        if (name.startsWith(entry.prefix)) {
            id = entry.id;
            return;
        }
    }
    for (const auto &family : numbered) {
        if (numberedFamily(name, family.prefix, family.base, family.last, id))
            return;
    }

    // Speeds: the axis offsets 0..5, then the combined suffixes; the seventh and eighth axis
    // of the item-value families get identifiers without a source.
    const struct {
        QLatin1String prefix;
        int base;
        int combined[5];
        int extraU;
        int extraV;
        bool lettersUV;
    } speeds[] = {{"motion-speed-"_l1, 40150, {6, 7, 8, 9, 10}, -1, -1, false},
                  {"motion-rapid-speed-"_l1, 40750, {6, 7, 8, 9, 10}, 15, 16, true},
                  {"motion-jog-speed-"_l1, 40770, {6, 8, 9, 10, 7}, 11, 12, false},
                  {"motion-feed-speed-"_l1, 40785, {6, 8, 9, 10, 7}, 11, 12, true}};
    for (const auto &family : speeds) {
        if (!name.startsWith(family.prefix))
            continue;
        const int offset = speedOffset(name.mid(family.prefix.size()), family.combined,
                                       family.extraU, family.extraV, family.lettersUV);
        if (offset >= 0)
            id = family.base + offset;
        return;
    }
    const struct {
        QLatin1String name;
        int id;
    } whole[] = {{"motion-overspeed"_l1, 40761},
                 {"jog-overspeed"_l1, 40762},
                 {"spindle-default-speed"_l1, 40763}};
    for (const auto &entry : whole) {
        if (name == entry.name) {
            id = entry.id;
            return;
        }
    }
    if (id > 0)
        return;
    const QString address = item->attribute(QStringLiteral("address"));
    const int base = address == "adc-inputs"_l1 ? 40820 : address == "dac-outputs"_l1 ? 40810 : 0;
    if (base == 0)
        return;
    bool ok = false;
    const int n = attributeNumberToInt(item->attribute(QStringLiteral("number")), &ok);
    if (ok && n >= 0 && n <= 7)
        id = base + n;
}

int ZelCNC::attributeNumberToInt(const QString &text, bool *ok) const
{
    if (!text.startsWith(QLatin1Char('#')))
        return decimalAttributeNumber(text, ok);
    const auto pin = pinsTable.constFind(text);
    if (pin != pinsTable.constEnd()) {
        if (ok)
            *ok = true;
        return pin.value();
    }
    const QLatin1String feedback("#FEEDBACK_THC");
    int channel = -1;
    if (text.startsWith(feedback) &&
        readInRange(text.mid(feedback.size()), 0, int(thc_feedback_source.size()) - 1, channel)) {
        const int input = thc_feedback_source[size_t(channel)] - 16;
        if (input >= 0 && input <= 16) {
            if (ok)
                *ok = true;
            return input;
        }
    }
    if (ok)
        *ok = false;
    return 0;
}

void ZelCNC::readPinsH()
{
    pinsTable.clear();
    QFile file(profileDir() + QStringLiteral("/plc/hard/pins.h"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // At most 4094 bytes a read: a longer line is taken in pieces, each as a line of its own.
    while (!file.atEnd()) {
        const QStringList parts =
            QString::fromUtf8(file.readLine(4095)).simplified().split(QLatin1Char(' '));
        if (parts.size() <= 2 || parts.at(0) != "#define"_l1)
            continue;
        bool ok = false;
        const int value = parts.at(2).toInt(&ok, 10);
        // A name defined twice keeps its first value, as the lookups take the first.
        const QString name = QLatin1Char('#') + parts.at(1);
        if (ok && !pinsTable.contains(name))
            pinsTable.insert(name, value);
    }
}
