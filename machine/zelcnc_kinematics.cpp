/*
 * Fills the rotary and extra axis codes, the axes mapping, the hard-key list and the fallback
 * accelerations from the loaded profile, and spreads speeds over blocks of G-variables. parseXMLs
 * reads the kinematics codes first, then the mapping and homing items, then moves the key items
 * out of the shared item list and adds the accelerations that are absent. updateXmlSpeed keeps
 * state between calls in speed_masks: an axis once given its own speed is passed over by later
 * calls that name no axes.
 */
#include <machine/zelcnc.h>
#include <machine/drivescfgformat.h>
#include <machine/zelsettingsreader.h>

#include <QDebug>
#include <QMutexLocker>

// The kinematics reader of the profile load, and the speed groups of the G-variables.

int ZelCNC::axisMappingCode(const QString &text)
{
    return DrivesCfgFormat::mappingCode(text);
}

// Codes 3 to 8 and 10 count as rotary; 9, which parseXMLs puts in the last two entries of its
// default mapping, does not.
bool ZelCNC::rotaryAxisCode(int code)
{
    return (code >= 3 && code <= 8) || code == 10;
}

// An entry without any of its items keeps its code.
void ZelCNC::readKinematicsCodes()
{
    static const char *const lettered[] = {"cnc-kinematics-a", "cnc-kinematics-b",
                                           "cnc-kinematics-c"};
    ZelSettingsReader reader(*this);
    for (int i = 3; i <= 7; ++i) {
        // Entries 3 to 5 have a second, lettered item name to fall back on, so entry 4 is looked
        // up as "cnc-kinematics-4" and "cnc-kinematics-b". Entries 6 and 7 pass a null name.
        const QString fallback = i <= 5 ? QLatin1String(lettered[i - 3]) : QString();
        int code = axis_kinematics[i];
        if (reader.readRounded(ZelSettingsReader::indexed("cnc-kinematics-%d", i), code, fallback))
            axis_kinematics[i] = code;
    }
}

void ZelCNC::parseXMLs()
{
    readKinematicsCodes();
    ZelSettingsReader reader(*this);

    if (const KXmlItem *mapping = reader.item(QStringLiteral("cnc-controller-axes-mapping"))) {
        // The ninth letter, w, is read but has no entry.
        for (int i = 0; i < 8; ++i)
            axes_mapping[i] =
                axisMappingCode(mapping->attribute(ZelSettingsReader::AxisLetters.mid(i, 1)));
    } else {
        axes_mapping = {{0, 1, 2, 3, 4, 5, 9, 9}};
    }

    if (const KXmlItem *homing = reader.item(QStringLiteral("forced-homing-dialog")))
        xml_cfg.forced_homing_emergency =
            ZelSettingsReader::yesFlag(homing->attribute(QStringLiteral("emergency")));

    key_items.clear();
    {
        QMutexLocker guard(m_registry.documentLock());
        // Runs from the end, so taking out item i shifts just the items already visited. The keys
        // therefore land in key_items in reverse order.
        for (int i = configItems.size() - 1; i >= 0; --i) {
            const KXmlItem &item = configItems.at(i);
            if (item.ShowType == KXmlItem::show_key && item.plcType == KXmlItem::plc_inputs) {
                const KXmlItem *moved = &item;
                key_items.append(configItems.takeAt(i));
                // The hot-key table's entries follow their item into the hard-key list.
                for (SHotkeyItem &entry : HotKeysList) {
                    if (entry.item == moved)
                        entry.item = &key_items.last();
                }
            }
        }
    }

    // Jog and rapid accelerations that the profile does not give follow the motion ones.
    if (const KXmlItem *xy = reader.item(QStringLiteral("motion-acceleration-xy"))) {
        // Copied out first, so nothing below depends on xy staying valid once addItem has run.
        const double value = xy->Value;
        if (!reader.item(QStringLiteral("jog-acceleration-xy"))) {
            addItem(QStringLiteral("jog-acceleration-xy"), value);
            qDebug() << "addItem(jog-acceleration-xy,it1->value());" << value;
        }
        if (!reader.item(QStringLiteral("rapid-acceleration-xy")))
            addItem(QStringLiteral("rapid-acceleration-xy"), value);
    }
    if (const KXmlItem *z = reader.item(QStringLiteral("motion-acceleration-z"))) {
        const double value = z->Value;
        if (!reader.item(QStringLiteral("jog-acceleration-z")))
            addItem(QStringLiteral("jog-acceleration-z"), value);
        if (!reader.item(QStringLiteral("rapid-acceleration-z")))
            addItem(QStringLiteral("rapid-acceleration-z"), value);
    }
}

// The variable at base holds the group's common speed and base + 1 + i that of axis i. With base
// 100, axes "x3" sets bits 0 and 3 and writes 101 and 104; a later call with empty axes and count
// 6 writes 100, 102, 103, 105 and 106.
void ZelCNC::updateXmlSpeed(int base, int count, const QString &axes, double value)
{
    xml_speed_mask_t *group = nullptr;
    for (xml_speed_mask_t &entry : speed_masks) {
        if (entry.base == base) {
            group = &entry;
            break;
        }
    }
    if (axes.isEmpty()) {
        setVariable(base, value);
        // Without a group entry no axis is remembered as explicit, and the value goes to all count
        // axes.
        const int explicitAxes = group ? group->mask : 0;
        for (int i = 0; i < count; ++i) {
            if (!(explicitAxes & (1 << i)))
                setVariable(base + 1 + i, value);
        }
        return;
    }
    // Axes 0 to 5 answer to their letter or digit, the seventh and eighth only to "7" and "8".
    static const char *const names[8] = {"x0", "y1", "z2", "a3", "b4", "c5", "7", "8"};
    int collected = 0;
    for (int i = 0; i < 8; ++i) {
        for (const char *c = names[i]; *c; ++c) {
            if (axes.contains(QLatin1Char(*c))) {
                collected |= 1 << i;
                break;
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (collected & (1 << i))
            setVariable(base + 1 + i, value);
    }
    if (collected && group)
        group->mask |= collected;
}
