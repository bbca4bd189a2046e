// The cut chart store's applying of a process to the machine: profile items, PLC items,
// G-variables, controller variables, the process current and the plasma power supply.
#include <process/kcutcharts.h>

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/cutchartcolumns.h>
#include <machine/khyperthermcombase.h>
#include <machine/plcitemscale.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QMutexLocker>

namespace
{

// The feed items in the order they are looked for, with the axes of their speed group.
const struct {
    const char *item;
    const char *axes;
} FeedItems[] = {{"motion-feed-speed-xy", "xy"},
                 {"motion-feed-speed-xyz", "xyz"},
                 {"motion-feedspeed-xy", "xy"},
                 {"motion-feedspeed-xyz", "xyz"}};

const int GVarSpeedGroup = 7030;
const int GVarCutSpeed = 7605;
const int GVarLowSpeed = 7606;
const int GVarArcVoltageRef = 7011;
const int GVarArcVoltageAdjust = 7012;
const int GVarArcVoltageDivider = 8053;
const int ArcVoltageVariable = 0xa3;
const int ControllerVariables = 2;
const int PlasmaControlLink = 3;

class ProcessWriter
{
public:
    explicit ProcessWriter(ZelCNC &core) : m_core(core) {}

    // The item's value through KXmlItem::setValue under the document lock, then its display.
    void write(KXmlItem *item, double value)
    {
        {
            QMutexLocker lock(m_core.registry().documentLock());
            item->setValue(value);
        }
        m_core.updateDisplay(item);
    }
    // The item named `name`, when there is one, gets the field's number.
    void writeItem(const char *name, const QString &text)
    {
        double x = 0;
        if (!readFiniteNumber(text, x))
            return;
        if (KXmlItem *item = m_core.getItem(QLatin1String(name)))
            write(item, x);
    }
    // The PLC item `item` gets the number times its "KX" when that is a number, else times
    // `scale`.
    void writeScaled(KXmlItem *item, const QString &text, double scale)
    {
        double x = 0;
        if (!item || !readFiniteNumber(text, x))
            return;
        write(item, x * plcItemScale(m_core, item, scale));
    }
    QString attribute(const char *name, const char *attribute)
    {
        QMutexLocker lock(m_core.registry().documentLock());
        KXmlItem *item = m_core.getItem(QLatin1String(name));
        return item ? item->attribute(QLatin1String(attribute)) : QString();
    }

private:
    ZelCNC &m_core;
};

} // namespace

void KCutcharts::loadCutchartProcess2()
{
    applyProcess(cutProcess, false);
}

void KCutcharts::loadCutchartProcess3(CCutprocessData *data)
{
    if (data)
        applyProcess(*data, true);
}

void KCutcharts::applyProcess(CCutprocessData &record, bool reported)
{
    ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!core)
        return;
    ProcessWriter writer(*core);
    double x = 0;

    if (readFiniteNumber(record.cutSpeedLow, x))
        core->setGVariable(GVarLowSpeed, x);

    for (const auto &feed : FeedItems) {
        KXmlItem *item = core->getItem(QLatin1String(feed.item));
        if (!item)
            continue;
        if (readFiniteNumber(record.cutSpeed, x)) {
            writer.write(item, x);
            core->updateXmlSpeed(GVarSpeedGroup, 8, QLatin1String(feed.axes), x);
            core->setVariable(GVarCutSpeed, x);
            core->sendPLCEvents(0);
        }
        break;
    }

    writer.writeItem("tool-diameter-1", record.kerf);
    writer.writeScaled(core->getPItem(QStringLiteral("plc-var-ihc-pierce-time")), record.pierceTime,
                       1000);

    if (KXmlItem *item = core->getItem(QStringLiteral("thc-turn-on-delay"))) {
        if (readFiniteNumber(record.cutHeightDelay, x)) {
            // Set by hand, a short delay keeps the one in force; the controller's own report
            // is taken as it is.
            const double delay = !reported && x < 0.1 ? core->thc_on_delay : x;
            writer.write(item, delay);
            core->sendTHC_OnDelay(delay);
        }
    }

    writer.writeItem("motion-creep-speed-time", record.creepTime);
    writer.writeItem("motion-creep-speed-percentage", record.creepSpeed);

    const double heightScale = core->thc_axis_plus0 ? 1000 : 100;
    KXmlItem *cutHeight = core->getPItem(QStringLiteral("plc-var-ihc-cutting-height"));
    if (!cutHeight)
        cutHeight = core->getPItem(QStringLiteral("plc-var-ihc-cut-height"));
    writer.writeScaled(cutHeight, record.cutHeight, heightScale);
    writer.writeScaled(core->getPItem(QStringLiteral("plc-var-ihc-ignition-height")),
                       record.transferHeight, heightScale);
    writer.writeScaled(core->getPItem(QStringLiteral("plc-var-ihc-pierce-height")),
                       record.pierceHeight, heightScale);

    // The arc voltage: the controller's variable 0xa3 in board units, the reference in volts.
    core->setVariable(GVarArcVoltageAdjust, 0);
    double voltage = 0;
    const bool haveVoltage = readFiniteNumber(record.setArcVoltage, voltage);
    double kv = core->getFVariable(GVarArcVoltageDivider);
    if (!(kv > 0))
        kv = core->thc_arc_voltage_kv;
    KXmlItem *boardVoltage = core->getItem(QStringLiteral("cnc-variable-0xa3"));
    if (boardVoltage && haveVoltage && kv > 0) {
        const double units = voltage / kv - core->getFVariable(GVarArcVoltageAdjust);
        writer.write(boardVoltage, units);
        core->thc_current_ref = voltage;
        core->updateXmlCncVar(ControllerVariables, ArcVoltageVariable, iround(units));
        core->setItem(QStringLiteral("thc-arc-voltage-ref"), voltage);
    }
    core->addItem(QStringLiteral("cnc-gvariable-7011"), haveVoltage ? voltage : 0.0);
    core->setVariable(GVarArcVoltageRef, core->thc_current_ref);

    core->setPlasmaProcessCurrent(readFiniteNumber(record.processCurrent, x) ? iround(x) : 0);

    int control = 0;
    if (readDecimalInt(writer.attribute("cnc-plasma-cutting-cfg", "control").trimmed(), control) &&
        control == PlasmaControlLink) {
        if (KHyperthermComBase *link = core->hyperthermCom())
            link->sendCutprocess(record);
    }

    if (reported) {
        QStringList parts;
        for (size_t i = 0; i < 7; ++i)
            parts << record.*ConsumableColumns[i].field;
        qDebug().noquote() << "loadCutchartProcess3()" << parts.join(QLatin1Char(' '));
        return;
    }
    core->cutprocess2vars(0, &record);
    core->saveXmlXConfig();
    core->sendPLCFunctions();
}
