// The record taken from the machine's present settings: items, PLC items, the core object's
// torch height control and creep values, G-variable 7156 and the cut process string variables.
#include <machine/ccutprocessdata.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <QMutexLocker>

namespace
{

// The item's "KX" when it reads as a number other than 0; 0 otherwise.
double divisorOf(ZelCNC &cnc, const KXmlItem *item)
{
    QString attribute;
    {
        QMutexLocker lock(cnc.registry().documentLock());
        attribute = item->attribute(QStringLiteral("KX"));
    }
    double k = 0;
    return readFiniteNumber(attribute, k) && k != 0 ? k : 0;
}

// A PLC value as a record field: divided by the item's numeric "KX" (the factor applying the
// record multiplies by), else by `fallback`.
QString scaled(ZelCNC &cnc, const KXmlItem *item, double fallback)
{
    const double k = divisorOf(cnc, item);
    return shortNumber(item->Value / (k != 0 ? k : fallback));
}

} // namespace

void CCutprocessData::snapshot()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    const KXmlItem *item = cnc->getItem(QStringLiteral("cnc-gvariable-7605"));
    if (item && iround(item->Value) >= 1) {
        cutSpeed = shortNumber(item->Value);
    } else {
        item = cnc->getItem(QStringLiteral("motion-feed-speed-xy"));
        if (!item)
            item = cnc->getItem(QStringLiteral("motion-feed-speed-xyz"));
        if (item)
            cutSpeed = shortNumber(item->Value);
    }
    item = cnc->getItem(QStringLiteral("cnc-gvariable-7606"));
    if (item && iround(item->Value) >= 1)
        cutSpeedLow = shortNumber(item->Value);
    if ((item = cnc->getItem(QStringLiteral("tool-diameter-1"))))
        kerf = shortNumber(item->Value);
    if ((item = cnc->getPItem(QStringLiteral("plc-var-ihc-pierce-time"))))
        pierceTime = scaled(*cnc, item, 1000);
    cutHeightDelay = shortNumber(cnc->thc_on_delay);
    creepTime = shortNumber(cnc->creep_speed_time);
    // As a percentage: applying the record writes it to the percentage item.
    creepSpeed = shortNumber(cnc->creep_speed_percentage);
    const double heightDivisor = cnc->thc_axis_plus0 != 0 ? 1000 : 100;
    item = cnc->getPItem(QStringLiteral("plc-var-ihc-cutting-height"));
    if (!item)
        item = cnc->getPItem(QStringLiteral("plc-var-ihc-cut-height"));
    if (item)
        cutHeight = scaled(*cnc, item, heightDivisor);
    if ((item = cnc->getPItem(QStringLiteral("plc-var-ihc-ignition-height"))))
        transferHeight = scaled(*cnc, item, heightDivisor);
    if ((item = cnc->getPItem(QStringLiteral("plc-var-ihc-pierce-height"))))
        pierceHeight = scaled(*cnc, item, heightDivisor);
    if ((item = cnc->getItem(QStringLiteral("cnc-gvariable-7011"))))
        setArcVoltage = shortNumber(item->Value);
    else if ((item = cnc->getItem(QStringLiteral("cnc-variable-0xa3"))))
        setArcVoltage = shortNumber(item->Value * cnc->thc_arc_voltage_kv);
    processCurrent = QString::number(cnc->getIVariable(7156));

    const std::pair<QString CCutprocessData::*, int> texts[] = {
        {&CCutprocessData::process, 7684},
        {&CCutprocessData::vendor, 7685},
        {&CCutprocessData::technology, 7686},
        {&CCutprocessData::revision, 7687},
        {&CCutprocessData::shieldRetainingCap, 7630},
        {&CCutprocessData::shield, 7631},
        {&CCutprocessData::nozzleRetainingCap, 7632},
        {&CCutprocessData::nozzle, 7633},
        {&CCutprocessData::swirlRing, 7634},
        {&CCutprocessData::electrode, 7635},
        {&CCutprocessData::waterTube, 7636},
        {&CCutprocessData::shieldCap, 7625},
        {&CCutprocessData::shieldCup, 7626},
        {&CCutprocessData::cartridge, 7627},
        {&CCutprocessData::plasmaGasDistributor, 7628},
        {&CCutprocessData::shieldGasDistributor, 7629},
        {&CCutprocessData::shieldRetainer, 7637},
        {&CCutprocessData::tip, 7638}};
    for (const auto &entry : texts)
        this->*entry.first = cnc->getSVariable(entry.second);
}
