// The process current and the cut process on the plasma power supply: the current set
// everywhere (the core object, the cut chart store's record, G-variable 7156 and its item, the
// units' Modbus register or the power-supply link) and the store's record queued on the link;
// loading a process by id through the store.
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/ccutprocessdata.h>
#include <machine/kcutchartsbase.h>
#include <machine/khyperthermcombase.h>
#include <motion/markerdevice.h>

#include <QDebug>

// The plasma control kinds: the current over the units' Modbus, the power-supply link.
static const int PlasmaControlModbus = 2;
static const int PlasmaControlLink = 3;
static const int GVarProcessCurrent = 7156;

void ZelCNC::setPlasmaProcessCurrent(int current)
{
    plasma_process_current = current;
    if (KCutchartsBase *store = cutcharts())
        store->currentRecord().processCurrent = QString::number(current);
    setVariable(GVarProcessCurrent, current);
    if (KXmlItem *item = setItem(QStringLiteral("cnc-gvariable-7156"), double(current)))
        updateDisplay(item);
    if (plasma_control == PlasmaControlModbus) {
        if (plasma_modbus_device == 0)
            return;
        const unsigned short value =
            static_cast<unsigned short>(iround(plasma_modbus_ratio * current) & 0xFFFF);
        for (int i = 0; i < multidevCount(); ++i) {
            if (getIVariable(MultidevEnableVariable + 1 + i) == 0)
                continue;
            multidev(i)->setVariableX(static_cast<unsigned char>(plasma_modbus_address),
                                      plasma_modbus_register, value);
            qDebug().noquote() << "dev->setVariableX()"
                               << QString::number(plasma_modbus_address, 16)
                               << QString::number(plasma_modbus_register, 16) << value;
        }
    } else if (plasma_control == PlasmaControlLink) {
        if (KHyperthermComBase *link = hyperthermCom())
            link->sendProcessCurrent();
    }
}

void ZelCNC::updateCutProcess()
{
    if (plasma_control != PlasmaControlLink)
        return;
    KHyperthermComBase *link = hyperthermCom();
    KCutchartsBase *store = cutcharts();
    if (link && store)
        link->sendCutprocess(store->currentRecord());
}

void ZelCNC::loadCutchartProcess(int id, CCutprocessData *record)
{
    if (KCutchartsBase *store = cutcharts())
        store->loadCutchartProcess(id, record);
}

QString ZelCNC::loadCutchartProcess(int process)
{
    KCutchartsBase *store = cutcharts();
    if (!store)
        return QString();
    CCutprocessData record;
    store->readCutchartProcess(process, record);
    return record.cutSpeed;
}
