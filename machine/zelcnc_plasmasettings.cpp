#include <machine/exhaustsectionreader.h>
#include <machine/kcutchartsbase.h>
#include <machine/latin1literal.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>

#include <QDebug>
#include <QDir>
#include <QtAlgorithms>

// The readers of the cutting-technology pages: the plasma power supply, oxy-fuel cutting, the
// cut-chart store, the torch height control and the exhaust sections.

// The attribute as it stands, or `empty` when it is empty or absent.
static QString attributeOr(const KXmlItem *item, const QString &name, const char *empty)
{
    const QString text = item->attribute(name);
    return text.isEmpty() ? QString::fromLatin1(empty) : text;
}

void ZelCNC::tabplasma_init()
{
    Reader reader(*this);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-plasma-cutting-cfg"))) {
        auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
        plasma_control = Reader::decimalAttribute(item, "control", 0);
        setHost2HT(Reader::yesFlag(attribute("host-to-ht")));
        Reader::real(attribute("dac-ratio"), plasma_dac_ratio);
        Reader::real(attribute("pwm-ratio"), plasma_pwm_ratio);
        Reader::real(attributeOr(item, QStringLiteral("modbus-ratio"), "1.0"), plasma_modbus_ratio);
        Reader::autoBase(attributeOr(item, QStringLiteral("modbus-address"), "0x25"),
                         plasma_modbus_address);
        Reader::autoBase(attributeOr(item, QStringLiteral("modbus-register"), "0x914"),
                         plasma_modbus_register);
        plasma_modbus_on = Reader::decimalAttribute(item, "modbus-on", 1);
        plasma_modbus_off = Reader::decimalAttribute(item, "modbus-off", 1);
        Reader::decimal(attribute("modbus-connected-to"), plasma_modbus_device);
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-gvariable-7156"))) {
        const int current = Reader::rounded(item->Value);
        setPlasmaProcessCurrent(current);
        plasma_process_current = current;
    }
    reader.readRounded(QStringLiteral("cnc-trc-algorithm"), m_trcAlgorithm);
}

void ZelCNC::tabgascutting_init()
{
    const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-gas-cutting-cfg"));
    // A variable outside 0 to 15 would break preheating off through a setting nobody chose.
    xml_cfg.break_heating_var =
        item ? Reader::decimalAttributeIn(item, "var-break-heating", 0, 15, 15) : 15;
}

void ZelCNC::tabcutcharts_init()
{
    readCutchartSettings();
    loadPlasmaCutcharts();
}

bool ZelCNC::readCutchartSettings()
{
    Reader reader(*this);
    KCutchartsBase *store = cutcharts();
    const KXmlItem *uiItem = reader.item(QStringLiteral("cnc-cutcharts-ui-cfg"));
    if (uiItem) {
        auto attribute = [uiItem](const char *name) {
            return uiItem->attribute(QLatin1String(name));
        };
        if (store) {
            store->uiConfig().torch_image_load = Reader::yesFlag(attribute("torch_image_load"));
            store->uiConfig().delete_cut_process = Reader::yesFlag(attribute("delete_cut_process"));
        }
        // No name chosen: the settings page's default name.
        const QString database = attribute("db_filename");
        absoluteCutchartsPath(database.isEmpty() ? QStringLiteral("Cutcharts/cutchart.sqlite")
                                                 : database);
        if (store) {
            cutcharts_ui_cfg_t &cfg = store->uiConfig();
            cfg.import_filename = attributeOr(uiItem, QStringLiteral("import_filename"), "cc.xml");
            cfg.csv_filename = attributeOr(uiItem, QStringLiteral("csv_filename"), "cc.csv");
            cfg.image_height = 150;
            Reader::autoBase(attribute("image_height"), cfg.image_height);
            cfg.torch_widget_bg = Reader::decimalAttribute(uiItem, "torch_widget_bg", 0);
        }
    }
    if (!uiItem && store && store->uiConfig().db_filename.isEmpty()) {
        // A profile without the item keeps its cut charts where the settings page would put
        // them, and imports the files the page names by default.
        cutcharts_ui_cfg_t &cfg = store->uiConfig();
        cfg.db_filename = QStringLiteral("Cutcharts/cutchart.sqlite");
        store->setDatabasePath(QDir(profileDir()).absoluteFilePath(cfg.db_filename));
        if (cfg.import_filename.isEmpty())
            cfg.import_filename = QStringLiteral("cc.xml");
        if (cfg.csv_filename.isEmpty())
            cfg.csv_filename = QStringLiteral("cc.csv");
    }
    const KXmlItem *item = reader.item(QStringLiteral("cnc-cutcharts-cfg"));
    if (!item || !store)
        return uiItem != nullptr;
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    cutcharts_cfg_t &cfg = store->config();
    cfg.vendor = attribute("vendor");
    cfg.process = attribute("process");
    cfg.torch = attribute("torch");
    cfg.technology = attribute("technology");
    cfg.revision = attribute("revision");
    cfg.filter_process = Reader::yesFlag(attribute("filter-process"));
    cfg.filter_material = Reader::yesFlag(attribute("filter-material"));
    cfg.filter_thickness = Reader::yesFlag(attribute("filter-thickness"));
    cfg.filter_current = Reader::yesFlag(attribute("filter-current"));
    cfg.filter_gases = Reader::yesFlag(attribute("filter-gases"));
    cfg.filter_nozzle = Reader::yesFlag(attribute("filter-nozzle"));
    return uiItem != nullptr;
}

// The first controller's kind from board variable 0xa2 (0 leaves it to the "control"
// attribute, 16 to 24 a channel); the variable's value, 16 without its item.
int ZelCNC::thcBoardVariable()
{
    Reader reader(*this);
    const KXmlItem *item =
        reader.item(QStringLiteral("cnc-set-variable-0xa2"), QStringLiteral("cnc-variable-0xa2"));
    if (!item)
        return 16;
    const int a = Reader::rounded(item->Value);
    if (a == 0) {
        thc_control[0] = item->attribute(QStringLiteral("control")) == "pulse-dir"_l1 ? 2 : 1;
    } else {
        if (a < 16 || a > 24)
            qDebug() << "cnc-variable-0xa2: Wrong Value:" << a;
        thc_control[0] = 0;
    }
    return a;
}

void ZelCNC::thcControllers()
{
    thc_count = 1;
    thc_dc_control = 0;
    thc_axis_plus0 = 0;
    thc_axis_plus1 = 0;
    const KXmlItem *item = Reader(*this).item(QStringLiteral("cnc-height-control-config"));
    if (!item)
        return;
    thc_dc_control = Reader::decimalAttribute(item, "dc_control", 0);
    thc_axis_plus0 = Reader::decimalAttribute(item, "axis-plus0", 0);
    thc_axis_plus1 = Reader::decimalAttribute(item, "axis-plus1", 0);
    thc_count = Reader::decimalAttribute(item, "thc_count", 1);
    const bool pulseDir = item->attribute(QStringLiteral("control")) == "pulse-dir"_l1;
    for (int i = 0; i < 4; ++i) {
        const int channel =
            Reader::decimalAttribute(item, qPrintable(QStringLiteral("thc%1").arg(i)), 0);
        thc_channel[size_t(i)] = channel;
        thc_control[size_t(i)] = channel != 0 ? 0 : (pulseDir ? 2 : 1);
    }
}

void ZelCNC::thcLowSpeedEvent()
{
    Reader reader(*this);
    const KXmlItem *item = nullptr;
    for (const char *name :
         {"thc-low-speed", "thc-hi-lo-speed-percentage", "event-manager-lowspeed-percentage"}) {
        if ((item = reader.item(QLatin1String(name))))
            break;
    }
    if (!item)
        return;
    const double percent = item->Value;
    {
        QMutexLocker lock(&plcEventsLock);
        thc_low_speed_percent = percent;
    }
    setGVariable(9795, percent);
    {
        QMutexLocker lock(&plcEventsLock);
        thc_low_speed_enabled = item->attribute(QStringLiteral("enabled")) != "no"_l1;
        Reader::autoBase(item->attribute(QStringLiteral("port")), thc_low_speed_port);
    }
    const double radius = Reader::realAttribute(item, "radius", 0.0);
    thc_low_speed_radius = radius;
    setGVariable(9796, radius);
}

void ZelCNC::thcKerfDetection()
{
    const QString name = QStringLiteral("thc-kerf-detection");
    if (const KXmlItem *item = Reader(*this).item(name)) {
        double x = 0;
        if (Reader::real(item->attribute(QStringLiteral("ref")), x))
            setGVariable(7594, x);
        if (Reader::real(item->attribute(QStringLiteral("diff")), x))
            setGVariable(7595, x);
        return;
    }
    thc_kerf_ref = 300;
    thc_kerf_diff = 300;
    if (KXmlItem *item = addItem(name, 0.0)) {
        item->setAttribute(QStringLiteral("ref"), 300);
        item->setAttribute(QStringLiteral("diff"), 300);
    }
}

void ZelCNC::thcRegulator()
{
    Reader reader(*this);
    const KXmlItem *deadZone = reader.item(QStringLiteral("thc-pid-dead-zone"));
    thc_dead_zone = deadZone ? qBound(0, Reader::rounded(deadZone->Value), 20) : 3;

    // With "pid_sync" (the default) the downward gains follow the upward ones.
    int p = 0;
    int sync = 1;
    thc_p_pos = 0;
    if (const KXmlItem *item = reader.item(QStringLiteral("thc-pid-proportional-pos"))) {
        p = Reader::rounded(item->Value);
        thc_p_pos = p;
        sync = Reader::decimalAttribute(item, "pid_sync", 1);
        if (sync == 0)
            reader.readRounded(QStringLiteral("thc-pid-proportional-neg"), p);
    }
    thc_p_neg = p;
    int q = 0;
    reader.readRounded(QStringLiteral("thc-pid-integral-pos"), q);
    thc_i_pos = q;
    if (sync == 0)
        reader.readRounded(QStringLiteral("thc-pid-integral-neg"), q);
    thc_i_neg = q;

    if (const KXmlItem *item = reader.item(QStringLiteral("thc-turn-on-delay"))) {
        thc_on_delay = item->Value;
        thc_restart_delay = 0;
        Reader::real(item->attribute(QStringLiteral("restart")).simplified(), thc_restart_delay);
    } else {
        thc_on_delay = 0;
        thc_restart_delay = 0;
    }
}

void ZelCNC::tabthc_init()
{
    Reader reader(*this);
    const int a = thcBoardVariable();
    thcControllers();

    const QString regulatorName = QStringLiteral("cnc-gvariable-7024");
    KXmlItem *regulator = getItem(regulatorName);
    if (!regulator)
        regulator = addItem(regulatorName, 100.0);
    if (regulator) {
        regulator->setAttribute(QStringLiteral("min"), 10);
        regulator->setAttribute(QStringLiteral("max"), 1000);
        setGVariable(7024, regulator->Value);
        thc_based_on = Reader::decimalAttribute(regulator, "based-on", 0);
    }

    // A divider of 0 or below would make every reference a division by zero or a sign flip.
    const KXmlItem *kv = reader.item(QStringLiteral("thc-arc-voltage-Kv"));
    thc_arc_voltage_kv = 0.0732;
    if (kv && kv->Value > 0)
        thc_arc_voltage_kv = kv->Value;
    else if (kv)
        qDebug() << "thc-arc-voltage-Kv" << kv->Value << "refused: 0.0732 kept";

    // The arc voltage references of the controllers not in use are cleared.
    for (int i = 3; i >= 0 && i >= thc_count; --i)
        setGVariable(7574 + 5 * i, 0);

    if (const KXmlItem *item = getPItem(QStringLiteral("plc-var-thc-enabled")))
        m_thcEnabled = Reader::rounded(item->Value);
    else if (const KXmlItem *item = reader.item(QStringLiteral("cnc-gvariable-5702")))
        m_thcEnabled = Reader::rounded(item->Value);
    else
        m_thcEnabled = 0;

    int speed = 0;
    if (reader.readRounded(QStringLiteral("cnc-height-control-speed"), speed)) {
        thc_speed = speed;
        setGVariable(9797, speed);
    }
    int n = 0;
    if (reader.readRounded(QStringLiteral("cnc-height-control-accel-ratio"), n))
        thc_accel_ratio = n;
    reader.readRounded(QStringLiteral("cnc-height-control-jog-accepted"), thc_jog_accepted);

    thcLowSpeedEvent();
    if (a == 0) {
        if (const KXmlItem *item = reader.item(QStringLiteral("thc-arc-voltage-ref")))
            setGVariable(7011, item->Value);
    }
    thcKerfDetection();
    thcRegulator();

    double x = 0;
    if (reader.readValue(QStringLiteral("thc-time-pre-off"), x))
        xml_cfg.thc_time_pre_off = x;
    reader.readValue(QStringLiteral("cutting-time-pre-off"), xml_cfg.cutting_time_pre_off);
}

void ZelCNC::tabexhaustcontrol_init()
{
    int n = 16;
    if (const KXmlItem *counter =
            Reader(*this).item(QStringLiteral("cnc-exhaust-control-sections-counter"))) {
        n = Reader::rounded(counter->Value);
        exhaust_enabled = Reader::yesFlag(counter->attribute(QStringLiteral("enabled")));
    }
    qDeleteAll(exhaust_sections);
    exhaust_sections.clear();
    for (int k = 0; k < n; ++k) {
        const KXmlItem *item = Reader(*this).item(
            Reader::indexed(QStringLiteral("cnc-exhaust-control-section-%02d"), k));
        if (!item)
            continue;
        exhaust_sections.append(new exhaustcontrol_item_t(ExhaustSectionReader::read(item)));
    }
}
