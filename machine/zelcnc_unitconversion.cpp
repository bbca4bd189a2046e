// The change of the whole profile between millimetres and inches: the question, the conversion
// of speeds, accelerations, scales, limits, variables and PLC items, and the shape-library
// folders that follow the unit.
#include <machine/k2libsettings_item_t.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>

#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>

#include <QDebug>
#include <QDir>
#include <QMutexLocker>
#include <QVector>
#include <QXmlStreamAttribute>

namespace {

// Steps per unit, the working area and the border zones change by the true inch; speeds,
// accelerations and the process variables by the round 25 the machine builders' tables use.
constexpr double UnitLengthFactor = 25.4;
constexpr double UnitSpeedFactor = 25.0;

struct UnitRange {
    double min;
    double max;
    double step;
};

struct UnitAccelerationRow {
    const char *name;
    int table; // 0 motion, 9 jog, 18 rapid: the offset into the acceleration table
    int axis;
    UnitRange toMillimetres;
    UnitRange toInches;
};

const UnitAccelerationRow UnitAccelerationRows[] = {
    {"motion-acceleration-xy", 0, 0, {50, 5000, 50}, {1, 200, 5}},
    {"motion-acceleration-z", 0, 2, {50, 5000, 50}, {1, 200, 5}},
    {"jog-acceleration-xy", 9, 0, {50, 5000, 50}, {1, 200, 5}},
    {"jog-acceleration-z", 9, 2, {25, 5000, 1}, {1, 200, 5}},
    {"rapid-acceleration-xy", 18, 0, {25, 5000, 1}, {1, 200, 5}},
    {"rapid-acceleration-z", 18, 2, {25, 5000, 1}, {1, 200, 5}},
};

struct UnitSpeedRow {
    const char *name;
    UnitRange toMillimetres;
    UnitRange toInches;
    int base;
    const char *axes;
};

// The items without axes (the factory profiles' form) set the default speed and every axis
// no other item names, so they are converted first, with the X and Y ranges; an item that
// names its axes then overrides them. Left out, they would keep millimetres per minute as
// inches per minute, twenty-five times the speed.
const UnitSpeedRow UnitSpeedRows[] = {
    {"motion-jog-speed", {100, 30000, 100}, {10, 1200, 10}, 7050, ""},
    {"motion-feed-speed", {100, 30000, 100}, {10, 1200, 10}, 7030, ""},
    {"motion-rapid-speed", {100, 50000, 100}, {10, 2000, 10}, 7040, ""},
    {"motion-jog-speed-xy", {100, 30000, 100}, {10, 1200, 10}, 7050, "xy"},
    {"motion-jog-speed-z", {100, 15000, 100}, {10, 600, 10}, 7050, "z"},
    {"motion-feed-speed-xy", {100, 30000, 100}, {10, 1200, 10}, 7030, "xy"},
    {"motion-feed-speed-z", {100, 15000, 100}, {10, 600, 10}, 7030, "z"},
    {"motion-rapid-speed-xy", {100, 50000, 100}, {10, 2000, 10}, 7040, "xy"},
    {"motion-rapid-speed-z", {100, 15000, 100}, {10, 600, 10}, 7040, "z"},
};

// One step of the variable list: a G-variable (rounded to 1 / scale each way) or a PLC item.
struct UnitVariableRow {
    int variable; // 0 for a PLC item
    double toMillimetresScale;
    double toInchesScale;
    const char *plcItem;
};

const UnitVariableRow UnitVariableRows[] = {
    {7061, 10, 10, nullptr},
    {7605, 10, 10, nullptr},
    {7606, 10, 10, nullptr},
    {9791, 10, 100, nullptr},
    {8044, 100, 100, nullptr},
    {8046, 10, 10, nullptr},
    {0, 100, 100, "plc-var-ihc-probe-speed"},
    {7743, 100, 100, nullptr},
    {7742, 100, 100, nullptr},
    {7741, 100, 100, nullptr},
    {7643, 100, 100, nullptr},
    {7642, 100, 100, nullptr},
    {7641, 100, 100, nullptr},
    {7705, 10, 10, nullptr},
    {8060, 10, 10, nullptr},
    {0, 100, 100, "plc-var-ihc-correction-height"},
    {0, 100, 100, "plc-var-lift2-height"},
    {0, 100, 100, "plc-var-lift-height"},
};

const char *const WorkingAreaNames[6] = {"working-area-min-x", "working-area-min-y",
                                         "working-area-min-z", "working-area-max-x",
                                         "working-area-max-y", "working-area-max-z"};

const QLatin1String MetricLibrary("lib/ucad-mm");
const QLatin1String InchLibrary("lib/ucad-imperial");

// Sets an item's range, both the numbers and the attributes, before a value is stored into it.
void setUnitRange(KXmlItem *item, const UnitRange &range)
{
    item->Minimum = range.min;
    item->Maximum = range.max;
    item->Step = range.step;
    item->setAttributeD(QStringLiteral("min"), range.min);
    item->setAttributeD(QStringLiteral("max"), range.max);
    item->setAttributeD(QStringLiteral("step"), range.step);
}

// The profile's item to convert: the variables document's, else the machine builder's of
// "cnc-config.xml" (what the settings readers run on when the operator never changed it),
// copied with its attributes into the variables document so that the converted value is the
// one that counts from then on. Null when the profile has neither.
KXmlItem *unitItemOf(ZelCNC &cnc, const QString &name)
{
    QMutexLocker lock(cnc.registry().documentLock());
    if (KXmlItem *item = cnc.getItem(name))
        return item;
    const KXmlItem *builder = cnc.getConfigItem(name);
    if (!builder)
        return nullptr;
    KXmlItem *item = builder->Tag == QLatin1String("value")
                         ? cnc.addItem(name, builder->Value)
                         : cnc.addItem(name, builder->TextValue, builder->Tag);
    for (const QXmlStreamAttribute &attribute : builder->Attributes) {
        const QString attributeName = attribute.name().toString();
        if (attributeName != QLatin1String("name") && item->attribute(attributeName).isEmpty())
            item->setAttribute(attributeName, attribute.value().toString());
    }
    return item;
}

QString libraryItemName(int number)
{
    return QString::asprintf("cnc-library-path-%03d", number);
}

} // namespace

void ZelCNC::askGUIDimensionToggle()
{
    const QString text =
        QString::fromLatin1(display_dimension_linear ? "Change GUI dimension from Inches to Millimeters."
                                                     : "Change GUI dimension from Millimeters to Inches.") +
        QStringLiteral("\n\nYou may lose all the settings and will need to set up  the machine "
                       "again.\n\nAre you sure?\n\nPlease restart the software to apply new Units.");
    confirmThen(text, &ZelCNC::doGUIUnitToggle, 600, 300);
}

void ZelCNC::doGUIUnitToggle()
{
    const bool toMillimetres = display_dimension_linear != 0;
    const double speedFactor = toMillimetres ? UnitSpeedFactor : 1 / UnitSpeedFactor;
    const double lengthFactor = toMillimetres ? UnitLengthFactor : 1 / UnitLengthFactor;

    // 1. The working area as it stands, before anything changes.
    double area[6];
    bool areaPresent[6];
    for (int i = 0; i < 6; ++i) {
        const QString name = QLatin1String(WorkingAreaNames[i]);
        const KXmlItem *item = unitItemOf(*this, name);
        areaPresent[i] = item != nullptr;
        area[i] = item ? item->Value : -1;
    }

    // 2. The unit, G-variable 8591 (its opposite, for the PLC procedures) and the jog panel.
    const QString jogPanel = kglobal.profilesRoot + QStringLiteral("/VESTRUM/vst-jog.xml");
    if (toMillimetres) {
        display_dimension_linear = 0;
        setGVariable(8591, 1);
        copyFile(QStringLiteral(":/vestrum/VESTRUM/vst-jog.xml-mm"), jogPanel);
    } else {
        copyFile(QStringLiteral(":/vestrum/VESTRUM/vst-jog.xml-in"), jogPanel);
        display_dimension_linear = 1;
        setGVariable(8591, 0);
    }

    // 3. Accelerations, from the run-time table: stored clamped into the item, applied as they
    // are.
    for (const UnitAccelerationRow &row : UnitAccelerationRows) {
        KXmlItem *item = unitItemOf(*this, QLatin1String(row.name));
        if (!item)
            continue;
        const double old = accelerations[size_t(row.table + row.axis)].load();
        const double value = old * speedFactor;
        if (toMillimetres && row.table == 9 && row.axis == 2)
            qDebug() << "JogAcceleration[AXISZ]*25;" << old << value;
        if (toMillimetres && row.table == 18 && row.axis == 2)
            qDebug() << "RapidAcceleration[AXISZ]*25;" << old << value;
        setUnitRange(item, toMillimetres ? row.toMillimetres : row.toInches);
        item->setValue(value);
        readCfgValue(item, value);
    }

    // 4. The process variables and PLC items. The G-variables are not clamped; PLC lift
    // heights get a maximum of the new unit first.
    for (const UnitVariableRow &row : UnitVariableRows) {
        const double scale = toMillimetres ? row.toMillimetresScale : row.toInchesScale;
        if (row.variable) {
            setGVariable(row.variable, round_to(getFVariable(row.variable) * speedFactor, scale));
            continue;
        }
        const QString pname = QLatin1String(row.plcItem);
        if (pname == QLatin1String("plc-var-ihc-correction-height")) {
            // Read as -1 and logged by setPItem when the PLC has no such item.
            setPItem(pname, round_to(getPItemValue(pname) * speedFactor, scale));
            continue;
        }
        KXmlItem *item = getPItem(pname);
        if (!item)
            continue;
        if (pname != QLatin1String("plc-var-ihc-probe-speed")) {
            const double max = toMillimetres ? 200000 : 4000;
            item->Maximum = max;
            item->setAttributeD(QStringLiteral("max"), max);
        }
        setPItem(pname, round_to(item->Value * speedFactor, scale));
    }

    // 5. Speeds: the item's own value, clamped into the item, unclamped into the per-axis speed
    // variables.
    for (const UnitSpeedRow &row : UnitSpeedRows) {
        KXmlItem *item = unitItemOf(*this, QLatin1String(row.name));
        if (!item)
            continue;
        const double value = round_to(item->Value * speedFactor, 10);
        setUnitRange(item, toMillimetres ? row.toMillimetres : row.toInches);
        item->setValue(value);
        updateXmlSpeed(row.base, 3, QLatin1String(row.axes), value);
    }

    // 6. Steps per unit of X, Y and Z.
    for (int axis = 0; axis < 3; ++axis) {
        const QString name = QStringLiteral("cnc-pulses-per-unit-%1").arg(axis);
        KXmlItem *item = unitItemOf(*this, name);
        if (!item)
            continue;
        const double pulses = round_to(item->Value / lengthFactor, 10000);
        item->setValue(pulses);
        setDimension(axis, pulses);
    }

    // 7. Additional axis 0.
    if (KXmlItem *plus = unitItemOf(*this, QStringLiteral("cnc-controller-axes-plus0-configuration"))) {
        axis_plus_cfg_t &axis = axes_plus[0];
        axis.plus_pulses_per_unit = round_to(axis.plus_pulses_per_unit / lengthFactor, 10000);
        plus->setAttributeD(QStringLiteral("pulses-per-unit"), axis.plus_pulses_per_unit);
        axis.plus_max_speed = toMillimetres ? 3000 : 120;
        plus->setAttributeD(QStringLiteral("max-speed"), axis.plus_max_speed);
        plus->setAttributeD(QStringLiteral("acceleration"), toMillimetres ? 2000 : 100);
    }

    // 8. The working area in the new unit.
    for (double &value : area)
        value = toMillimetres ? round_to(value * UnitLengthFactor, 10)
                              : round_to(value / UnitLengthFactor, 100);

    // 9. The maximum speeds of X, Y and Z.
    if (KXmlItem *config = unitItemOf(*this, QStringLiteral("cnc-controller-axes-configuration"))) {
        static const char *const names[3] = {"max-speed-x", "max-speed-y", "max-speed-z"};
        const int speeds[3] = {toMillimetres ? 30000 : 1200, toMillimetres ? 30000 : 1200,
                               toMillimetres ? 3000 : 120};
        for (int axis = 0; axis < 3; ++axis) {
            axis_max_speed[size_t(axis)] = speeds[axis];
            config->setAttribute(QLatin1String(names[axis]), speeds[axis]);
        }
    }

    // 10. The border zones, not rounded.
    for (int axis = 0; axis < 3; ++axis)
        border_jog_distance[size_t(axis)] *= lengthFactor;
    if (KXmlItem *border = unitItemOf(*this, QStringLiteral("border-area-limit-jog-speed"))) {
        border->setAttributeD(QStringLiteral("border-x"), border_jog_distance[0]);
        border->setAttributeD(QStringLiteral("border-y"), border_jog_distance[1]);
        border->setAttributeD(QStringLiteral("border-z"), border_jog_distance[2]);
    }

    // 11. The acceleration displays show the run-time values.
    for (const UnitAccelerationRow &row : UnitAccelerationRows)
        updateDisplay(QLatin1String(row.name), accelerations[size_t(row.table + row.axis)].load());

    // 12. The working area and the soft limits. A profile without a side keeps that limit: the
    // -1 a missing item reads is no limit of the machine.
    for (int i = 0; i < 6; ++i) {
        if (!areaPresent[i])
            continue;
        setItem(QLatin1String(WorkingAreaNames[i]), area[i]);
        setSoftLimit(i < 3 ? 0 : 1, static_cast<unsigned char>(i % 3), area[i]);
    }

    // 13. to 16. The stored unit, the shape library, the G-code unit, the display scales, and
    // the documents for the writer.
    addItem(QStringLiteral("cnc-display-dimension-linear"), display_dimension_linear);
    fixLibraryUnit();
    if (unitItemOf(*this, QStringLiteral("cnc-g-codes-interpreter-default-linear-unit")))
        setItem(QStringLiteral("cnc-g-codes-interpreter-default-linear-unit"),
                double(display_dimension_linear));
    setGVariable(4006, display_dimension_linear ? 20 : 21);
    updateK4Display();
    saveXml(false);
}

void ZelCNC::fixLibraryUnit()
{
    const bool inches = display_dimension_linear != 0;

    // 1. The stored folders as the items give them, read under the document lock.
    QList<QPair<QString, bool>> stored;
    {
        QMutexLocker lock(m_registry.documentLock());
        QVector<KXmlItem *> items;
        if (KXmlConfig *document = m_registry.variablesDocument())
            if (document->Root)
                document->Root->buildList(&items);
        for (const KXmlItem *item : qAsConst(items)) {
            if (item->attribute(QStringLiteral("name")).contains(QLatin1String("cnc-library-path-")))
                stored.append({item->attribute(QStringLiteral("path")),
                               item->attribute(QStringLiteral("enabled")) == QLatin1String("yes")});
        }
    }

    // 2. A list nobody filled yet starts with the folders of "lib", all off.
    if (LibFolders.isEmpty()) {
        const QStringList entries =
            QDir(QStringLiteral("lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &entry : entries) {
            auto *folder = new k2libsettings_item_t;
            folder->path = QStringLiteral("lib/") + entry;
            LibFolders.append(folder);
        }
    }

    // 3. and 4. What the items say, then the unit's own library on and the other's off.
    for (const auto &item : qAsConst(stored)) {
        for (k2libsettings_item_t *folder : qAsConst(LibFolders)) {
            if (folder->path == item.first)
                folder->enabled = item.second;
        }
    }
    bool metricListed = false;
    bool inchListed = false;
    for (k2libsettings_item_t *folder : qAsConst(LibFolders)) {
        if (folder->path == MetricLibrary) {
            folder->enabled = !inches;
            metricListed = true;
        } else if (folder->path == InchLibrary) {
            folder->enabled = inches;
            inchListed = true;
        }
    }

    // 5. Both unit libraries are always listed.
    const auto appendLibrary = [](const QString &path, bool enabled) {
        auto *folder = new k2libsettings_item_t;
        folder->path = path;
        folder->enabled = enabled;
        LibFolders.append(folder);
    };
    if (!metricListed)
        appendLibrary(MetricLibrary, !inches);
    if (!inchListed)
        appendLibrary(InchLibrary, inches);

    // 6. and 7. The items written again in list order. Numbers from 32 on are not taken away
    // first: a longer list made by hand keeps its tail.
    for (int number = 0; number < 32; ++number)
        removeItem(libraryItemName(number));
    for (int i = 0; i < LibFolders.size(); ++i) {
        const k2libsettings_item_t *folder = LibFolders.at(i);
        KXmlItem *item = addItem(libraryItemName(i + 1), QString(), QStringLiteral("item"));
        item->setAttribute(QStringLiteral("path"), folder->path);
        item->setAttribute(QStringLiteral("description"), QStringLiteral(" "));
        item->setAttribute(QStringLiteral("enabled"),
                           folder->enabled ? QStringLiteral("yes") : QStringLiteral("no"));
    }
}
