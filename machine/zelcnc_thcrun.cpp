// The torch height control at work: the arc voltage references and their adjustment, the
// operator's reference and jog steps, the jump, the jog of the external units, and what the
// height-control board reports (its data records and scope frames). GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QMutexLocker>
#include <QtEndian>
#include <cstdlib>

namespace
{

// The data record: one byte, then fourteen words.
constexpr int ThcDataWords = 14;
constexpr int ThcDataBytes = 1 + 2 * ThcDataWords;
constexpr int ScopeSamples = 8;
constexpr int ScopeFrameBytes = 2 * ScopeSamples;
constexpr int JogLimit = 100;

// The extended variable of channel 1..3's reference.
int channelReferenceVariable(int channel)
{
    // Gives 4275, 4291 and 4307, the same variables that sendHControlConfig fills for these
    // channels.
    return 4259 + 16 * channel;
}

} // namespace

// The guarded entry point: during sampling the new voltage is dropped entirely, not even stored.
// storeArcVoltageRef does the same work without this check.
void ZelCNC::updateArcVoltageRef(double voltage, bool send, int controller)
{
    // While the controller samples the arc voltage, its own reference stands.
    if (arcVoltageUpdating)
        return;
    storeArcVoltageRef(voltage, send, controller);
}

// Channel 0 has its own field and channels 1 to 3 sit at index 0 to 2 of thc_channel_refs. The
// voltage is stored even when send is false, and only the writes are left out.
void ZelCNC::storeArcVoltageRef(double voltage, bool send, int controller)
{
    if (controller < 0 || controller > 3) {
        qDebug() << "ZelCNC::updateArcVoltageRef: no height control" << controller;
        return;
    }
    if (controller == 0)
        thc_current_ref = voltage;
    else
        thc_channel_refs[size_t(controller - 1)] = voltage;
    // Two forms are needed: u is the plain reference for the G-variables, while c below also
    // carries the 7012 offset for the regulators. At Kv 0.0732 and an offset of -20, 110 V gives
    // 1503 and 1483.
    const int u = iround(voltage / thcKv());
    if (!send)
        return;
    const int c = thcBoardReference(voltage);
    if (controller == 0) {
        setThcVariable(7, c);
        updateXmlCncVar(MainBoardSlave, ArcVoltageRefVariable, u);
        setVariable(7013, u);
        sendExtVariable(thc_axis_plus0 ? 8040 : 4259, c);
        return;
    }
    setVariable(7013 + 2 * controller, u);
    sendExtVariable(quint16(channelReferenceVariable(controller)), c);
}

void ZelCNC::updateArcVoltageAdj(double adjustment)
{
    int c = 0;
    // With a control set, the reference is taken afresh from G-variable 7011 and the adjustment is
    // added in counts. Otherwise the base is the stored value of the arc voltage variable, already
    // in counts, plus the 7012 offset. If that variable has no entry, nothing is sent.
    if (thc_control[0] != 0) {
        thc_current_ref = getFVariable(7011);
        // The reference in single precision.
        c = iround(float(thc_current_ref) / float(thcKv()) + float(adjustment));
    } else {
        const cnc_var_t *entry = nullptr;
        for (const cnc_var_t &e : qAsConst(cncVariables)) {
            if (e.number == ArcVoltageRefVariable) {
                entry = &e;
                break;
            }
        }
        if (!entry)
            return;
        c = entry->value + getIVariable(7012);
        unsigned short word = quint16(c);
        setZelSlaveVariables(entry->slave, ArcVoltageRefVariable, 1, &word);
    }
    setThcVariable(7, c);
    if (thc_axis_plus0)
        sendExtVariable(8040, c);
}

void ZelCNC::thcArcVoltageStep(double steps)
{
    thc_current_ref = changeItem(QStringLiteral("thc-arc-voltage-ref"), steps);
    const int c = thcBoardReference(thc_current_ref);
    if (thc_axis_plus0)
        sendExtVariable(8040, c);
    setThcVariable(7, c);
}

void ZelCNC::thcArcVoltageInc()
{
    thcArcVoltageStep(1);
}

void ZelCNC::thcArcVoltageDec()
{
    thcArcVoltageStep(-1);
}

int ZelCNC::thcJogSpeedWord() const
{
    return qBound(0, iround(BoardFullScale * thc_jog_speed / 100.0), BoardFullScale);
}

void ZelCNC::thcJogPos()
{
    // The speed is written before the direction, so the motion starts at the stored jog speed and
    // not at one left by an earlier jog.
    setThcVariable(5, thcJogSpeedWord());
    setThcVariable(6, 1);
}

void ZelCNC::thcJogNeg()
{
    setThcVariable(5, thcJogSpeedWord());
    setThcVariable(6, -1);
}

void ZelCNC::thcJogStop()
{
    setThcVariable(6, 0);
}

void ZelCNC::thcJog(int speed)
{
    if (speed == 0) {
        setThcVariable(6, 0);
        return;
    }
    // 100 % is the board's full scale already: a larger number would pass it.
    const int v = qBound(-JogLimit, speed, JogLimit);
    // The magnitude and the sign travel in separate variables: -50 gives half of the full scale in
    // variable 5 and -1 in variable 6. The stored thc_jog_speed is not touched.
    setThcVariable(5, std::abs(v) * BoardFullScale / 100);
    setThcVariable(6, v > 0 ? 1 : -1);
}

void ZelCNC::thcJogSpeedStep(double steps)
{
    thc_jog_speed = changeItem(QStringLiteral("thc-jog-speed"), steps);
    setThcVariable(5, thcJogSpeedWord());
}

void ZelCNC::thcJogSpeedInc()
{
    thcJogSpeedStep(1);
}

void ZelCNC::thcJogSpeedDec()
{
    thcJogSpeedStep(-1);
}

void ZelCNC::thcDoJump()
{
    // Variable 29 is outside the mask of thcConfigure, so sending the configuration again does not
    // start a jump.
    setThcVariable(29, 1);
}

void ZelCNC::dev_thcJog(int speed)
{
    const int s = quint16(std::abs(speed * BoardFullScale / 100));
    const int d = speed > 0 ? 1 : (speed < 0 ? -1 : 0);
    for (int i = 0; i < multidevCount(); ++i) {
        if (!thcUnitOn(i))
            continue;
        MarkerDevice *unit = multidev(i);
        // At speed 0 a unit gets only the direction 0 and keeps its last speed word.
        if (speed != 0)
            sendUnitThcSetting(unit, s, 5);
        // A unit not configured since its restart is not moved.
        sendUnitThcSetting(unit, unit->notConfigured ? 0 : d, 6);
    }
    setThcVariable(5, s);
    setThcVariable(6, speed < 0 ? -1 : 1);
}

void ZelCNC::devThcJogPos()
{
    dev_thcJog(100);
}

void ZelCNC::devThcJogNeg()
{
    dev_thcJog(-100);
}

void ZelCNC::devThcJogStop()
{
    dev_thcJog(0);
}

void ZelCNC::zelthcData(const unsigned char *data, int length)
{
    if (!data || length < ThcDataBytes) {
        qDebug() << "ZelCNC::zelthcData: record of" << length << "bytes, dropped";
        return;
    }
    // The words start after the leading byte, so word k lies at byte 1 + 2k: the status, word 12,
    // comes from bytes 25 and 26.
    for (int k = 0; k < ThcDataWords; ++k)
        thc_data[size_t(k)] = qFromLittleEndian<quint16>(data + 1 + 2 * k);
    const quint16 status = thc_data[12];
    // Stored before the reset check below, because thcConfigure chooses its mask from this field.
    thc_status_word = status;
    setVariable(7010, thc_data[4]);
    const double kv = thcKv();
    // The record holds counts, and the display shows volts: 1500 counts at Kv 0.0732 appear as
    // 109.8.
    updateDisplay(QStringLiteral("arc-voltage"), thc_data[4] * kv);
    updateDisplay(QStringLiteral("arc-voltage-ref"), thc_data[3] * kv);
    {
        // The writer's thread removes items under the document lock: the walk holds it too.
        QMutexLocker lock(m_registry.documentLock());
        for (KXmlItem *item : qAsConst(itemList)) {
            if (!item->Display)
                continue;
            if (item->plcType == KXmlItem::plc_thc_status)
                item->setValue64(status);
            else if (item->plcType == KXmlItem::plc_thc_proc)
                item->setValue64(thc_data[11]);
        }
    }
    setVariable(5635, getFVariable(5635) + 1);
    if (status & 1) {
        qDebug() << "THC: was reset: not configured!";
        thcConfigure();
    }
}

void ZelCNC::addTHCScopeData(const unsigned char *data, int length)
{
    if (!data || length < ScopeFrameBytes) {
        qDebug() << "ZelCNC::addTHCScopeData: frame of" << length << "bytes, dropped";
        return;
    }
    unsigned char frame[ScopeFrameBytes];
    // Works on a copy, because the flag bits are cleared in place and the caller's data is const.
    std::copy(data, data + ScopeFrameBytes, frame);
    // The top bit of the first sample is a flag for the whole frame and has to be read before the
    // mask removes it. The mask leaves 14 bits of that sample, so 0x85DC is reported as 1500 with
    // the marker set.
    const bool marker = frame[1] & 0x80;
    frame[1] &= 0x3F;
    for (int i = 0; i < ScopeSamples; ++i)
        qDebug() << i << "THC: " << qFromLittleEndian<quint16>(frame + 2 * i) << marker;
}

// Takes the lower of an absolute limit (7606, per minute) and a percentage of the given speed
// (7609). For speed 50, 7606 at 1200 gives 20 and 7609 at 60 gives 30, so the result is 20. If
// only one of them is set, that one decides.
double ZelCNC::getArcLowSpeed(double speed)
{
    const double lowSpeed = getFVariable(7606) / 60.0;
    int p = getIVariable(7609);
    if (p <= 0 && getFVariable(7606) < 0.1) {
        // With neither limit set, 100 % is written back to the variable, so the given speed is
        // returned unchanged and later calls find a valid percentage.
        setVariable(7609, 100);
        p = 100;
    }
    if (p <= 0)
        return lowSpeed;
    const double w = speed * p / 100.0;
    return getFVariable(7606) < 0.1 ? w : qMin(lowSpeed, w);
}
