// G-variable writes with an effect on devices and the operator: the board's outputs, timers
// and settings, direct Modbus access, the external units' links, the key panel, the
// stand-alone display, PLC items and messages, popups and items kept in step with variables.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kdiskmanager.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/xmodbus_cfg_t.h>
#include <machine/xstandalone.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelmodbusbase.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

static const int Configure1DelayMs = 500;
static const int PlcFunctionsDelayMs = 50;
static const int PopupFirst = 9100;
static const int MultidevEnableFirst = 7101;
static const int MultidevEnableLast = 7116;

// The first group of numbers returns before the common setVariable below, so each branch there has
// to store the value itself; 9099 stores nothing, as its value only picks a message. The second
// group lies behind comparedChange. A new number belongs in the first group only if repeating a
// write must repeat its action.
void ZelCNC::deviceEffect(int n, double x)
{
    const int v = iround(x);
    // The direct numbers act on every write.
    if (n == 5705) {
        sendQX5SlowPid(v);
        setVariable(n, x);
        return;
    }
    if (inRange(n, 7270, 7277)) {
        qDebug() << "((addr>=GVAR_HW_DAC0)&&(addr<=GVAR_HW_DAC7))" << x;
        setVariable(n, x);
        // The offset is the channel, so 7273 drives channel 3.
        hwDirectDAC(unsigned(n - 7270), v);
        return;
    }
    if (inRange(n, 7278, 7285)) {
        setVariable(n, x);
        hwDirectPWM(unsigned(n - 7278), v);
        return;
    }
    if (inRange(n, 5750, 5764)) {
        modbusEffect(n, v);
        setVariable(n, x);
        return;
    }
    if (n == 8590) {
        switchKRNR(x);
        // Whatever was written, the variable reads 0 afterwards: it is a trigger and holds no
        // state.
        setVariable(n, 0);
        return;
    }
    if (n == 9099) {
        showPlcMessage(v);
        return;
    }
    if (inRange(n, PopupFirst, 9199)) {
        // Popups beyond the table's PopupMBoxSlots entries are neither shown nor hidden.
        const int k = n - PopupFirst;
        // NaN fails this comparison and takes the hiding branch. The table limit is tested here
        // for hiding only, because showPopupMessage tests it itself.
        if (x > 0.5)
            showPopupMessage(k);
        else if (k < PopupMBoxSlots)
            hidePopupMessage(k);
        setVariable(n, x);
        return;
    }
    if (n == 9602) {
        qDebug() << "GVAR_VISION_TEST://9602 <<<" << x;
        // Converting a double outside the int range is undefined in C++, so NaN, infinities and
        // magnitudes from 1e9 up become 0 here; 12.7 becomes 12.
        m_visionTest = std::isfinite(x) && std::fabs(x) < 1e9 ? int(x) : 0;
        setVariable(n, x);
        return;
    }
    // Every other number acts only on a change.
    if (!comparedChange(n, x))
        return;
    if (inRange(n, MultidevEnableFirst, MultidevEnableLast)) {
        switchMultidev(n - MultidevEnableFirst, x);
        return;
    }
    if (n == 7520) {
        // The integer is stored, so the variable and the flag agree: 0.4 gives 0 and false.
        setVariable(n, v);
        m_edgeStart = v != 0;
        return;
    }
    // Must precede the store below: afterwards getIVariable would already return the new value and
    // nothing would be sent.
    if (n == 8494 && v != getIVariable(n))
        sendExtVariable(8494, v);
    setVariable(n, x);
    if (inRange(n, 5471, 5479) || n == 5490) {
        configure1(Configure1DelayMs);
    } else if (inRange(n, 7221, 7224)) {
        sendSpindleModbusMask();
        addItem(QStringLiteral("cnc-gvariable-%1").arg(n), int(x));
    } else if (n == 8102 || n == 8103) {
        sendZelTimerParam(0, n == 8102 ? 2 : 3, unsigned(v));
    } else if (n == 8970) {
        sendExtVariable(8970, thc_jog_accepted ? v : 0);
    } else if (n == 8971) {
        sendExtVariable(8971, v);
    } else if (n == 8120) {
        if (zelpanel_cfg.panel_enabled)
            sendPanelLeds(unsigned(v));
    } else if (n == 8160) {
        if (XStandAlone *display = standAlone())
            display->setDisplayMode(v);
    } else if (n == 7388) {
        flag_f1 = x > 0.5;
    } else if (n == 7389) {
        flag_f2 = x > 0.5;
    } else if (n == 8751) {
        cam_internal_lead = x > 0.5;
    } else if (inRange(n, 5541, 5599)) {
        const QString name = QString::asprintf("cnc-gvariable-%d", n);
        // The lock covers lookup and use together, since the item must not be removed while its
        // pointer is in hand.
        QMutexLocker lock(m_registry.documentLock());
        if (KXmlItem *item = getItem(name)) {
            if (item->Value != x)
                item->setValue(x);
        } else {
            addItem(name, x);
        }
    } else if (n == 5701) {
        technologyEffect(x);
    } else if (inRange(n, 8931, 8934)) {
        homingMacroEffect(n - 8931, x);
    } else if (n == 15666) {
        kmessage(QString::asprintf("Error(2): Controller critical stop (%d)", v), 1);
    }
}

// 5750, 5751 and 5761 only prepare a request; writing an address to 5755, 5756, 5763 or 5764 fires
// it. The preparation therefore has to come first: 5750=3, 5751=120, then 5755=40 writes 120 to
// register 40 of server 3.
void ZelCNC::modbusEffect(int n, int v)
{
    if (n == 5750) {
        xmodbus.server = v;
        return;
    }
    if (n == 5751) {
        xmodbus.value = v;
        return;
    }
    if (n == 5761) {
        xmodbus.result = v;
        return;
    }
    // The requests wait for the configured board; the address is stored all the same.
    ZelModbusBase *bus = modbus();
    if (notConfigured() || !bus)
        return;
    if (n == 5755) {
        // Only the low 16 bits fit a register, so 70000 goes out as 4464.
        const unsigned short value = static_cast<unsigned short>(xmodbus.value);
        bus->writeRegisters(xmodbus.server, v, 1, &value);
    } else if (n == 5756) {
        bus->writeBits(xmodbus.server, v, 8, xmodbus.value);
    } else if (n == 5763) {
        bus->readInputBits(xmodbus.server, v, 8, xmodbus.result);
    } else if (n == 5764) {
        bus->readRegisters(xmodbus.server, v, 1, xmodbus.result);
    }
}

// The first entry with this id wins; an unknown id shows nothing.
void ZelCNC::showPlcMessage(int id)
{
    for (const plc_message_t &message : plc_messages) {
        qDebug() << "(v==PLCMessages[i].id)" << id << message.id;
        if (message.id == id) {
            kmessage(message.text, 1);
            return;
        }
    }
}

void ZelCNC::technologyEffect(double x)
{
    QList<KXmlItem *> items;
    {
        QMutexLocker lock(m_registry.documentLock());
        if (KXmlItem *root = m_registry.plcDocument()->Root)
            root->find2p_all(QStringLiteral("plc-var-technology-cfg"), &items);
    }
    for (KXmlItem *item : items)
        setPItem(item, x);
    // Without a matching item neither the timer is started nor a write requested. Otherwise both
    // happen once, after all items have been set.
    if (items.isEmpty())
        return;
    m_registry.plcPushTimer()->start(PlcFunctionsDelayMs);
    requestWrite(&KDiskManager::setWriteXmlFConfig);
}

void ZelCNC::homingMacroEffect(int axis, double x)
{
    // Values up to 0.5 leave the macro's length as it is.
    if (x <= 0.5)
        return;
    QMutexLocker lock(m_registry.documentLock());
    KXmlItem *item = getItem(QString::asprintf("macro-config-homing-%d", axis));
    if (!item)
        return;
    const QString attribute = QStringLiteral("move-length");
    bool ok = false;
    const double length = item->attribute(attribute).toDouble(&ok);
    // A missing or unreadable length is replaced, a valid one only when it is more than 0.5 off:
    // with 100 stored, 100.4 changes nothing and 101 writes 101.000000.
    if (!ok || std::fabs(length - x) > 0.5)
        item->setAttribute(attribute, QString::number(x, 'f', 6));
}

void ZelCNC::showPopupMessage(int k)
{
    // The popup table has PopupMBoxSlots entries: a number beyond it has no popup to show.
    if (k < 0 || k >= PopupMBoxSlots)
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->showPopupMessage(k);
}
