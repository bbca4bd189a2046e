// Variables bound to profile items: the item-and-variable writes of buttons and keypads, the
// step change of a bound variable, the plain store from an item name, the copy of the tool
// length sensor's position into its items, the PID task items of the external units and the
// loaded item list by index.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

static const int GVariableNumbers = 16000;
static const int SensorPositionFirst = 5471;
static const int SensorPositionLast = 5476;

static QString gvariableItemName(int n)
{
    return QString::asprintf("cnc-gvariable-%d", n);
}

void ZelCNC::setGvariableItem(int n, double x)
{
    KXmlItem *item = getItem(gvariableItemName(n));
    if (!item)
        return;
    {
        QMutexLocker lock(m_registry.documentLock());
        // A NaN on either side counts as a change.
        if (item->Value == x)
            return;
    }
    setGVariable(n, x);
    QMutexLocker lock(m_registry.documentLock());
    item->setValue(x);
}

double ZelCNC::changeGVarItem(int n, double delta)
{
    KXmlItem *item = getItem(gvariableItemName(n));
    if (!item) {
        const double value = delta + getFVariable(n);
        setGVariable(n, value);
        return value;
    }
    double value = 0.0;
    {
        QMutexLocker lock(m_registry.documentLock());
        value = delta * item->Step + item->Value;
    }
    setGVariable(n, value);
    {
        QMutexLocker lock(m_registry.documentLock());
        item->setValue(value);
    }
    updateDisplay(item);
    emit itemValueChanged(item->message());
    m_registry.setVariablesChanged(true);
    return value;
}

void ZelCNC::updateGVariableFromItem(QString name, double x)
{
    if (!name.startsWith(GVariablePrefix))
        return;
    bool ok = false;
    const int k = name.mid(GVariablePrefix.size()).toInt(&ok, 10);
    if (ok && k >= 1 && k < GVariableNumbers)
        setVariable(k, x);
}

void ZelCNC::applyGVar2Xml(int n)
{
    if (n < SensorPositionFirst || n > SensorPositionLast)
        return;
    const int i = n - SensorPositionFirst;
    const QString prefix = QStringLiteral("cnc-tool-length-sensor-position-");
    const QString digit = QString::number(i);
    const double value = getFVariable(n);
    removeItem(prefix + digit);
    removeItem(prefix + QLatin1Char(LowerAxisLetters[i]));
    addItem(prefix + digit, value);
    qDebug() << "applyFGVar2Xml:::addItem()" << digit << n << value;
}

void ZelCNC::updateXItem(KXmlItem *item, double x)
{
    if (!item)
        return;
    qDebug() << "dItem:::" << item->attribute(QStringLiteral("name")) << item->KId;
    if (item->KId != K_ID_MULTIDEV_PID_TASK)
        return;
    const int c = iround(x * PidTaskTicksPerUnit);
    qDebug() << "K_ID_MULTIDEV_PID_TASK:" << x << ">>>" << c;
    const quint32 key = quint32(item->KIdParam);
    const int device = int(key >> 24);
    const int channel = int((key >> 16) & 0xFF);
    const quint8 param = quint8((key >> 8) & 0xFF);
    const int task = int(key & 0xFF);
    m_multidevPidTimer.start(MultidevPidRefreshMs);
    // The key counts the units from 1, as the PID task item names do.
    if (MarkerDevice *unit = multidev(device - 1))
        unit->updatePidTask_RiseTime(channel, task, int(x));
    for (autogas_pid_task_t &entry : multidev_pid_tasks) {
        if (entry.device == device && entry.id == task && entry.channel == channel) {
            entry.selector = param;
            entry.setValue = c;
            break;
        }
    }
}

double ZelCNC::getXItemDValue(int i)
{
    QMutexLocker lock(m_registry.documentLock());
    if (i < 0 || i >= configItems.size())
        return 0.0;
    return configItems.at(i).Value;
}

int ZelCNC::getXItemValue(int i)
{
    return iround(getXItemDValue(i));
}
