/*
 * Moves configuration items into the members and G-variables that the rest of the program works
 * with. The tab methods each look their items up through a ZelSettingsReader and convert values or
 * attributes; depending on the setting, a missing item leaves the old value or brings in a fixed
 * default. The tool list is exchanged under a lock because another thread reads it. The tool
 * changer's pots are rebuilt from nothing on each run, joining the lists of one item with values
 * kept in G-variables.
 */
#include <core/kmessage.h>
#include <machine/ktoolmanager.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QDebug>
#include <QMutexLocker>

// The readers of the spindle, tool table, tool changer and measuring pages, and the alignment
// of the height controller's voltage divider with its G-variable.

// The tool changer's pots with G-variables of their own: ten per pot from 6120.
static const int MaxPots = KToolManager::MaxPots;
static const int PotVariables = KToolManager::PotVariables;

// Works in the opposite direction to the readers below: the member thc_arc_voltage_kv is the
// source, and both the G-variable and the item are overwritten with it.
void ZelCNC::vestrum_init()
{
    const QString divider = QStringLiteral("cnc-gvariable-8053");
    KXmlItem *item = getItem(divider);
    if (!item)
        item = addItem(divider, thc_arc_voltage_kv);
    setGVariable(8053, thc_arc_voltage_kv);
    // The item is checked again because addItem() may have returned none.
    if (item)
        item->setValue(thc_arc_voltage_kv);

    const QString type = QStringLiteral("cnc-gvariable-8052");
    // Only a missing item gets this default, 2 for type 17 and 0 otherwise; an existing choice is
    // left alone.
    if (!getItem(type))
        addItem(type, thc0_type == 17 ? 2 : 0);
}

void ZelCNC::tabsurfacemeasure_init()
{
    ZelSettingsReader reader(*this);
    int number = 0;
    if (reader.readRounded(QStringLiteral("cnc-surface-sensor-number"), number,
                           QStringLiteral("cnc-gvariable-5494")))
        setVariable(5494, number);
    double width = 0;
    if (reader.readValue(QStringLiteral("cnc-surface-sensor-width"), width,
                         QStringLiteral("cnc-gvariable-5490")))
        setVariable(5490, width);
}

void ZelCNC::tabprobingcfg_init()
{
    ZelSettingsReader reader(*this);
    const KXmlItem *item = reader.item(QStringLiteral("cnc-edge-sensor-diameter"));
    // Without the item, 7075 and the six direction variables keep what they hold.
    if (!item)
        return;
    setVariable(7075, item->Value);
    // The order is the mapping to G-variables: "x-minus" goes to 7501, "y-minus" at index 2 to
    // 7503, "center-y" to 7506.
    static const char *const directions[] = {"x-minus", "x-plus",   "y-minus",
                                             "y-plus",  "center-x", "center-y"};
    for (int i = 0; i < 6; ++i) {
        double x = 0;
        ZelSettingsReader::real(item->attribute(QLatin1String(directions[i])), x);
        setVariable(7501 + i, x);
    }
}

void ZelCNC::readInverters(const KXmlItem *item)
{
    const QStringList selected =
        ZelSettingsReader::skipEmptyList(item->attribute(QStringLiteral("inverters-selected")));
    for (int k = 0; k < 4; ++k) {
        // Declared inside the loop so that each inverter starts from -1, not from the address of
        // the one before.
        int address = -1;
        ZelSettingsReader::decimal(
            item->attribute(ZelSettingsReader::indexed(QStringLiteral("address%d"), k)), address);
        inverter_address[size_t(k)] = address;
        // A list shorter than four leaves the remaining inverters unselected.
        inverter_selected[size_t(k)] = k < selected.size() && selected.at(k) == QLatin1String("yes");
    }
    ZelSettingsReader::decimal(item->attribute(QStringLiteral("rs485-speed")), rs485_speed);
    // Compared with the exception only, so a missing or unknown text means 8 bits; likewise two
    // stop bits below, and parity 2 for anything but "N" and "O".
    rs485_8bits = item->attribute(QStringLiteral("rs485-bits")) != QLatin1String("7");
    rs485_2stops = item->attribute(QStringLiteral("rs485-stops")) != QLatin1String("1");
    const QString parity = item->attribute(QStringLiteral("rs485-parity"));
    rs485_parity = parity == QLatin1String("N") ? 0 : parity == QLatin1String("O") ? 1 : 2;
    double ratio = inverter_speed_ratio;
    if (ZelSettingsReader::real(item->attribute(QStringLiteral("speed-ratio")), ratio))
        inverter_speed_ratio = ratio;
    const QString enabled = item->attribute(QStringLiteral("enabled"));
    // Both flags come from one attribute, so at most one of them is set; any other text clears
    // both.
    inverter_enabled = enabled == QLatin1String("yes");
    inverter_servo = enabled == QLatin1String("servo");
    ZelSettingsReader::decimal(item->attribute(QStringLiteral("registers-mask")),
                               inverter_registers_mask);
    const QStringList registers =
        ZelSettingsReader::keepEmptyList(item->attribute(QStringLiteral("registers-address")));
    // Position i in the list is register i, and entries beyond the array are ignored. An entry
    // that is not a number leaves that register and its key as they were.
    for (int i = 0; i < registers.size() && i < int(inverter_registers.size()); ++i) {
        int address = 0;
        if (ZelSettingsReader::decimal(registers.at(i), address)) {
            inverter_registers[size_t(i)] = address;
            modbus_register_keys[size_t(i)] = address;
        }
    }
}

void ZelCNC::tabspindle_init()
{
    ZelSettingsReader reader(*this);

    if (const KXmlItem *encoder = reader.item(QStringLiteral("spindle-max-encoder"))) {
        spindle_max_encoder = ZelSettingsReader::rounded(encoder->Value);
        ZelSettingsReader::decimal(encoder->attribute(QStringLiteral("channel")),
                                   spindle_encoder_channel);
    }
    const KXmlItem *config = reader.item(QStringLiteral("cnc-spindle-config"));
    // The fallback channel 7 covers both a missing item and an unreadable attribute. The encoder
    // settings above have no such fallback: without their item they stay unchanged.
    if (!config ||
        !ZelSettingsReader::decimal(config->attribute(QStringLiteral("dac-channel")),
                                    spindle_dac_channel))
        spindle_dac_channel = 7;
    const KXmlItem *maxSpeed = reader.item(QStringLiteral("spindle-max-speed"));
    spindle_max_speed = maxSpeed ? double(ZelSettingsReader::rounded(maxSpeed->Value)) : 24000.0;
    if (const KXmlItem *speed = reader.item(QStringLiteral("spindle-default-speed"))) {
        spindle_default_speed[0] = speed->Value;
        spindle_default_speed[1] = speed->Value;
        int minimum = 0;
        ZelSettingsReader::decimal(speed->attribute(QStringLiteral("min")), minimum);
        spindle_min_speed = minimum;
    }
    // Shared by the two reads below; each result is stored only if its own read succeeded.
    double x = 0;
    if (reader.readValue(QStringLiteral("spindle-voltage-ratio"), x,
                         QStringLiteral("spindle-speede-ratio")))
        spindle_speed_ratio = x;
    if (reader.readValue(QStringLiteral("spindle-voltage-offset"), x,
                         QStringLiteral("spindle-speed-offset")))
        spindle_speed_offset = x;
    if (const KXmlItem *modbus = reader.item(QStringLiteral("spindle-modbus-config")))
        readInverters(modbus);
}

void ZelCNC::tabtools_init()
{
    QVector<int> tools;
    ZelSettingsReader reader(*this);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-tools-config"))) {
        const QStringList entries =
            ZelSettingsReader::keepEmptyList(item->attribute(QStringLiteral("tools")));
        for (const QString &entry : entries) {
            int tool = 0;
            if (ZelSettingsReader::decimal(entry, tool))
                tools.append(tool);
        }
    }
    // Reached without the item as well: the list is then empty and replaces the old one. Entries
    // that are not numbers have been dropped.
    setToolList(tools);
}

// Returns a copy made under the lock, so the caller's list does not change when setToolList()
// replaces the member.
QVector<int> ZelCNC::toolList() const
{
    QMutexLocker lock(&m_toolsConfigLock);
    return tools_config_list;
}

void ZelCNC::setToolList(const QVector<int> &tools)
{
    // The NC parser reads the list on its own thread.
    QMutexLocker lock(&m_toolsConfigLock);
    tools_config_list = tools;
}

void ZelCNC::tabtoollengthmeasure_init()
{
    ZelSettingsReader reader(*this);
    reader.readRounded(QStringLiteral("cnc-tool-length-sensor-inversion"),
                       tool_sensor_inversion);
    reader.readRounded(QStringLiteral("cnc-tool-length-sensor-number"), tool_sensor_number);
}

// Rebuilds the tool changer's pots. They are cleared first, so a missing item or a count of zero
// leaves the changer empty. Without a tool manager the pot count is still read and checked against
// the limit, but nothing is loaded.
void ZelCNC::tabatc_init()
{
    ZelSettingsReader reader(*this);
    const KXmlItem *item = reader.item(QStringLiteral("cnc-atc-config"));
    KToolManagerBase *tools = toolManager();
    if (tools)
        tools->clearTools();

    int pots = 0;
    QStringList tips, numbers, broken, tipNames, materials, ids, diameters, maxTimes;
    if (item) {
        auto attribute = [item](const char *name) {
            return item->attribute(QLatin1String(name));
        };
        tips = ZelSettingsReader::skipEmptyList(attribute("tooltips"));
        if (tools)
            tools->setToolNames(tips);
        ZelSettingsReader::decimal(attribute("pots"), pots);
        numbers = ZelSettingsReader::skipEmptyList(attribute("tools"));
        broken = ZelSettingsReader::skipEmptyList(attribute("broken"));
        tipNames = ZelSettingsReader::keepEmptyList(attribute("tool-tip"));
        materials = ZelSettingsReader::keepEmptyList(attribute("tool-material"));
        ids = ZelSettingsReader::keepEmptyList(attribute("tool-id"));
        diameters = ZelSettingsReader::keepEmptyList(attribute("tool-diameter"));
        maxTimes = ZelSettingsReader::skipEmptyList(attribute("max_time"));
    }
    // The pots were just cleared: the manager holds none.
    qDebug() << "loadPotsData===" << pots << 0;
    // A pot beyond the fortieth would keep its work time and position in G-variables that
    // mean other things: the changer loads forty, and the operator hears of it once for each
    // count asked (this reader runs again whenever the tool changer page is shown).
    if (pots > MaxPots) {
        qDebug() << "tool changer: pot count" << pots << "limited to" << MaxPots;
        if (pots != m_potLimitTold)
            kmessage(tr("Tool changer: %1 pots configured, 40 loaded (a pot beyond 40 has no "
                        "storage for its work time and position).")
                         .arg(pots),
                     1);
        // Remembering the count keeps repeats quiet: 45 is told once, a change to 50 is told
        // again. A count within the limit resets the memory, so a later 45 is reported anew.
        m_potLimitTold = pots;
        pots = MaxPots;
    } else {
        m_potLimitTold = 0;
    }
    if (!tools)
        return;

    // The lists may be shorter than the pot count; a missing entry reads as an empty string
    // instead of indexing past the end.
    auto entry = [](const QStringList &list, int i) {
        return i < list.size() ? list.at(i) : QString();
    };
    for (int i = 0; i < pots; ++i) {
        // Pot i = 2 starts at 6120 + 20 = 6140: its work time is in 6140 and its position in 6141
        // to 6143. The last possible pot, i = 39, starts at 6510.
        const int base = PotVariables + 10 * i;
        tool_pot_t pot;
        pot.index = i;
        pot.x = getFVariable(base + 1);
        pot.y = getFVariable(base + 2);
        pot.z = getFVariable(base + 3);
        // Tool 1 is the starting value for a pot without a number in the list.
        pot.tool = 1;
        ZelSettingsReader::decimal(entry(numbers, i), pot.tool);
        pot.broken = ZelSettingsReader::oneFlag(entry(broken, i));
        pot.tip = entry(tipNames, i);
        // The index into the list given to setToolNames() above; -1 if the pot's tip is not in it.
        pot.tipIndex = tips.indexOf(pot.tip);
        pot.material = entry(materials, i);
        pot.toolId = entry(ids, i);
        pot.diameter = entry(diameters, i);
        pot.workTime = getIVariable(base);
        // A pot past the end of the list gets 100; one with an entry starts from 0 before the
        // entry is read.
        pot.maxTime = 100;
        if (i < maxTimes.size()) {
            pot.maxTime = 0;
            ZelSettingsReader::decimal(maxTimes.at(i), pot.maxTime);
        }
        tools->appendPot(pot);
    }
}
