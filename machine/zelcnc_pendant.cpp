// Pendants and hand wheels: the wired pendant, which the board serves itself through the
// settings mailbox, the hand wheels on board inputs, the text pendant commands of the command
// server, the wireless pendant's queued events and the on-screen pendant. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <machine/xstandalone.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/xhc_core_state_t.h>
#include <machine/zelxhcbase.h>
#include <motion/zel_xhc_t.h>

#include <QDebug>
#include <cmath>
#include <memory>

static const unsigned short PendantJogOverride = 8348;
static const unsigned short PendantSlot = 8351;
static const unsigned short PendantWheelStep = 8352;
static const unsigned short PendantWheelMultiplier = 8353;
static const unsigned short PendantAxisSelect = 8345;
static const unsigned short PendantAxisSpeed = 8346;
static const unsigned short PendantAxisAcceleration = 8347;
static const int GVarWheelAxis = 8260;
static const int GVarWheelStep = 8261;
static const int GVarWiredAxis14 = 8355;
static const int GVarWheelMultiplier = 8356;
static const int GVarWiredAxis15 = 8357;
static const int GVarWiredMultiplier15 = 8358;
static const double WiredPendantFirmware = 15.0455;
static const int WiredWheels = 4;
static const double TwoPow20 = 1048576.0;
static const double WordLimit = 2e9;
static const quint32 LargestStepWord = 0xFFFFFFF;
static const int SoftWheel = 100;
// Wheel axis codes of the wireless pendant beside the axes 0..5.
static const int WheelSpindleSpeed = 129;
static const int WheelAxisC = 130;
static const int WheelNoAxis = 255;
static const qint64 WheelFilterMs = 20;
static const qint64 WheelPauseMs = 1400;
// The most counts one wireless wheel event moves: a hand turns no further between two events.
static const qint64 WirelessWheelMaxCounts = 100;

// A change of counts as far as one wireless event moves: beyond the bound the rest is dropped
// (with a debug line), so that a counter that jumped (a reconnect, a lost report) never becomes
// one long move.
static qint64 boundedWirelessWheelCounts(qint64 change)
{
    if (change >= -WirelessWheelMaxCounts && change <= WirelessWheelMaxCounts)
        return change;
    const qint64 bounded = change > 0 ? WirelessWheelMaxCounts : -WirelessWheelMaxCounts;
    qDebug() << "ZelCNC: a wheel change of" << change << "counts moves" << bounded
             << "; the rest is dropped";
    return bounded;
}

void ZelCNC::sendHardPendantOverspeed()
{
    // 1024 is 100 %.
    sendExtVariable(PendantJogOverride, getIVariable(GVarJogOverride) * 1024 / 100);
}

void ZelCNC::updateHardPendantStep(double step)
{
    for (ZelPendant &wheel : mpg_wheels) {
        if (wheel.axis_type == SoftWheel || wheel.soft_step)
            wheel.step = step;
    }
    setGVariable(GVarWheelStep, step);
    setGVariable(GVarWheelMultiplier, 1000.0 * step);
}

// The input assignment word of one slot of the wired pendant.
static int slotWord(int slot, int input)
{
    if (input == 0)
        return slot | 0x8000;
    if (input > 0 && input <= 0xFF)
        return slot | (input << 8);
    if (input > 0xFF)
        qDebug() << "ZelCNC::sendHardPendant: input" << input << "of slot" << slot
                 << "out of range, not assigned";
    return slot;
}

void ZelCNC::sendHardPendant()
{
    if (firmwareVersion() < WiredPendantFirmware)
        return;
    for (int axis = 0; axis < 6; ++axis)
        sendExtVariable(PendantSlot, slotWord(2 * axis, hard_pendant_jog_plus[size_t(axis)]));
    for (int axis = 0; axis < 6; ++axis)
        sendExtVariable(PendantSlot, slotWord(2 * axis + 1, hard_pendant_jog_minus[size_t(axis)]));
    sendExtVariable(PendantSlot, slotWord(14, hard_pendant_stop));
    sendExtVariable(PendantSlot, slotWord(15, hard_pendant_start));
    sendExtVariable(PendantSlot, slotWord(16, hard_pendant_emergency));
    sendExtVariable(PendantSlot, slotWord(12, hard_pendant_eaxis_plus[0]));
    sendExtVariable(PendantSlot, slotWord(13, hard_pendant_eaxis_minus[0]));

    // Axis settings 14 and 15 take the wheel's axis from G-variables.
    auto wheelAxis = [this](size_t wheel) {
        const int setting = hard_pendant_mpg_axis[wheel];
        if (setting == 14)
            return getIVariable(GVarWiredAxis14);
        if (setting == 15)
            return getIVariable(GVarWiredAxis15);
        return setting;
    };
    for (size_t wheel = 0; wheel < WiredWheels; ++wheel) {
        const int w = int(wheel);
        if (!hard_pendant_mpg_enabled[wheel]) {
            sendExtVariable(PendantSlot, 68 + w);
            continue;
        }
        const int address = (wheelAxis(wheel) * 16 + hard_pendant_mpg_addr[wheel]) & 0xFF;
        sendExtVariable(PendantSlot, (address << 8) | (64 + w));
    }
    for (size_t wheel = 0; wheel < WiredWheels; ++wheel) {
        const int w = int(wheel);
        const int setting = hard_pendant_mpg_axis[wheel];
        double multiplier = 0;
        if (setting == 14)
            multiplier = getIVariable(GVarWheelMultiplier);
        else if (setting == 15)
            multiplier = getIVariable(GVarWiredMultiplier15);
        else
            multiplier = std::trunc(hard_pendant_mpg_mul[wheel]);
        int value = w;
        if (multiplier > 0xFFFF)
            value = int(0xFFFFFFF0u | quint32(w));
        else if (multiplier > 0)
            value = int(quint32(w) | (quint32(multiplier) << 16));
        sendExtVariable(PendantWheelMultiplier, value);
    }
    for (size_t wheel = 0; wheel < WiredWheels; ++wheel) {
        const int w = int(wheel);
        const double step = hard_pendant_mpg_step[wheel];
        if (!(step > 0)) {
            sendExtVariable(PendantWheelStep, w);
            continue;
        }
        const int axis = wheelAxis(wheel);
        double word = step;
        if (axis >= 0 && axis < Axes)
            word = step * TwoPow20 * axisDimension(axis);
        else if (axis >= 10 && axis <= 13)
            word = step * TwoPow20;
        const double rounded = std::isnan(word) ? 0.0 : std::round(word);
        const quint32 stepWord = quint32(qBound(0.0, rounded, double(LargestStepWord)));
        sendExtVariable(PendantWheelStep, int((stepWord << 4) | quint32(w)));
    }
    sendHardPendantSpeed();
}

void ZelCNC::sendHardPendantSpeed()
{
    for (int axis = 0; axis < Axes; ++axis) {
        const double speed = qMin(jogSpeed(axis), maxSpeed(axis));
        const double pulses = axisDimension(axis);
        sendExtVariable(PendantAxisSelect, 1 << axis);
        sendExtVariable(PendantAxisSpeed, boundedWord(boardSpeedWord(speed, pulses), WordLimit));
        sendExtVariable(PendantAxisAcceleration,
                        boundedWord(boardAccelerationWord(acceleration(axis), pulses), WordLimit));
    }
    sendHardPendantOverspeed();
}

void ZelCNC::sendInputMPGs()
{
    for (const ZelPendant &wheel : qAsConst(mpg_wheels)) {
        unsigned short values[3] = {quint16(wheel.wheel_index),
                                    quint16(wheel.input_a | (wheel.input_b << 8)),
                                    quint16(wheel.variable)};
        setZelSlaveVariables(MainBoardSlave, 134, 7, values);
    }
    for (int axis = 0; axis < Axes; ++axis) {
        const quint32 scale = quint32(iround(axisDimension(axis) * 256.0));
        unsigned short values[2] = {quint16(scale), quint16(scale >> 16)};
        setZelSlaveVariables(MainBoardSlave, 192 + 2 * axis, 3, values);
    }
}

ZelPendant *ZelCNC::pendantHard(unsigned wheel)
{
    for (ZelPendant &w : mpg_wheels) {
        if (w.wheel_index >= 0 && unsigned(w.wheel_index) == wheel)
            return &w;
    }
    return nullptr;
}

void ZelCNC::pendantChangeAxis(int axis)
{
    // The wheels hold a byte: a code beyond it would alias an axis.
    if (axis >= 0 && axis <= 0xFF) {
        soft_pendant_wheel.setAxis(quint8(axis));
        for (ZelPendant &wheel : mpg_wheels) {
            if (wheel.axis_type == SoftWheel)
                wheel.setAxis(quint8(axis));
        }
    }
    setGVariable(GVarWheelAxis, axis);
    // A change of 8355 sends the wired pendant's configuration again.
    if (axis >= 1 && axis <= Axes)
        setGVariable(GVarWiredAxis14, axis - 1);
}

void ZelCNC::pendantChangeWheel(int wheel)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs && PendantWidget)
        dialogs->changePendantWheel(PendantWidget, wheel);
}

void ZelCNC::parsePendantData(const QString &text)
{
    const QString line = text.simplified();
    QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() < 2)
        parts = line.split(QLatin1Char(';'));
    if (parts.size() <= 1)
        parts = line.split(QLatin1Char(' '));
    if (parts.size() <= 1) {
        qDebug().noquote() << "(0)parsePendantData(): Wrong command format:" << text;
        return;
    }
    bool ok = false;
    int counter = parts.at(0).trimmed().toInt(&ok, 0);
    if (!ok) {
        qDebug().noquote() << "(1)parsePendantData(): Wrong command format:" << text;
        return;
    }
    const int word = parts.at(1).trimmed().toInt(&ok, 0);
    if (!ok) {
        qDebug().noquote() << "(2)parsePendantData(): Wrong command format:" << text;
        return;
    }
    if (counter > 99)
        counter -= 100;
    const quint8 axis = quint8(word & 0xFF);
    const quint8 multiplier = quint8((word >> 8) & 0xFF);
    // A negative counter is the 32-bit reading it stands for.
    const quint32 count = quint32(counter);
    if (mpg_wheels.isEmpty()) {
        soft_pendant_wheel.parseData(axis, multiplier, count);
        return;
    }
    for (ZelPendant &wheel : mpg_wheels) {
        if (wheel.axis_type == SoftWheel)
            wheel.parseData(axis, multiplier, count);
    }
}

// The wireless selectors of an axis: the axis's letter and digit in the action texts, and
// the wheel's axis code.
struct SelectorAxis {
    int selector;
    const char *letter;
    const char *digit;
    int wheelAxis;
};
static const SelectorAxis SelectorAxes[] = {
    {17, "X", "0", 0},        {18, "Y", "1", 1}, {19, "Z", "2", 2}, {20, "", "", WheelSpindleSpeed},
    {21, "", "", WheelAxisC}, {24, "A", "3", 3}, {25, "B", "4", 4}, {26, "C", "5", 5},
};

static const SelectorAxis &selectorAxis(int selector)
{
    static const SelectorAxis none{0, "", "", WheelNoAxis};
    for (const SelectorAxis &s : SelectorAxes) {
        if (s.selector == selector)
            return s;
    }
    return none;
}

void ZelCNC::runPendantKeyActions(int key, int selector, bool released)
{
    // The actions may change the bindings (a settings page accepted): each runs from a copy.
    std::vector<xhc_button_cfg_t> bindings;
    for (const std::unique_ptr<xhc_button_cfg_t> &b : xhc_buttons) {
        if (b && b->key_number == key)
            bindings.push_back(*b);
    }
    for (const xhc_button_cfg_t &b : bindings) {
        if (released) {
            if (b.action_number > 0)
                applyNAction(b.action_number, true, nullptr, false);
            continue;
        }
        if (b.action_number >= 1) {
            applyNAction(b.action_number, false, &b.slot_parameter, false);
            continue;
        }
        if (b.slot_text.isEmpty() || b.slot_text == QLatin1String("fake"))
            continue;
        QString parameter = b.slot_parameter;
        if (parameter.contains(QLatin1String("%AXIS%")))
            parameter.replace(QLatin1String("%AXIS%"),
                              QLatin1String(selectorAxis(selector).letter));
        else
            parameter.replace(QLatin1String("%NAXIS%"),
                              QLatin1String(selectorAxis(selector).digit));
        applyAction(b.slot_text + parameter, -1, nullptr, false);
    }
}

// Hands the pendant thread what its displays show of the core object, so that it never reads
// the core object or calls the stand-alone menu itself; the menu's own lines are drawn here.
static void publishPendantState(ZelCNC &core)
{
    xhc_core_state_t state;
    state.spindle_speed = core.spindleSpeedSetting();
    state.jog_shift = core.jogShiftMode;
    state.job_file = core.filenameOperate();
    for (int i = 0; i < 4; ++i)
        state.position[i] = core.getFVariable(5041 + i);
    state.jog_step = core.getFVariable(5522);
    state.cutting_ignore = core.getFVariable(5528);
    XStandAlone *menu = core.standAlone();
    state.menu_active = menu && menu->menuActive;
    QMutexLocker lock(&XHCMutex);
    if (state.menu_active)
        menu->displayHandler();
    xhc_core_state = state;
}

void ZelCNC::checkXHC()
{
    publishPendantState(*this);
    // The pendant thread appends while this takes: the look and the take under one lock.
    std::unique_ptr<xhc_data_t> event;
    {
        QMutexLocker lock(&XHCMutex);
        if (xhc_data.isEmpty())
            return;
        event.reset(xhc_data.takeFirst());
    }
    if (!event)
        return;
    XStandAlone *menu = standAlone();
    const bool menuActive = menu && menu->menuActive;
    if (event->key != xhcLastKey) {
        if (!menuActive && xhcLastKey != 0)
            runPendantKeyActions(xhcLastKey, event->axis, true);
        xhcLastKey = event->key;
        const int key = event->key;
        if (key >= 1 && key <= 63) {
            const int mode = menu ? menu->mode : 0;
            if (!menuActive || mode == 0 || mode == 7 || mode == 8) {
                if (!(menu && menu->keyPressHandler0(key, event.get())))
                    runPendantKeyActions(key, event->axis, false);
            } else {
                // Consumed whatever the menus did with it.
                menu->keyPressHandler(key);
            }
        }
    }
    if (event->wheel != xhcLastCount) {
        if (menuActive && menu->wheelHandler(xhcLastCount, event->wheel)) {
            xhcLastCount = event->wheel;
        } else {
            const double step = ::xhc.step_size.load();
            updatePendantWheel(event->wheel, selectorAxis(event->axis).wheelAxis, step,
                               event->time);
        }
    }
}

void ZelCNC::updatePendantWheel(int counter, int axis, double step, const QDateTime &time)
{
    const qint64 elapsed = pendantClock.elapsed();
    if (elapsed < WheelFilterMs)
        return;
    if (axis != m_wheelAxis || step != m_wheelStep) {
        m_wheelAxis = axis;
        m_wheelStep = step;
    }
    qint64 delta = qint64(counter) - qint64(xhcLastCount);
    // After a pause the wheel moves one count, whatever the counter did meanwhile.
    if (elapsed > WheelPauseMs)
        delta = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    xhcLastCount = counter;
    pendantLastEvent = time;
    pendantClock.restart();
    delta = boundedWirelessWheelCounts(delta);

    const double distance = double(delta) * step;
    m_wheelSpeeds[m_wheelSpeedCursor] = distance * 1000.0 / double(elapsed);
    m_wheelSpeedCursor = (m_wheelSpeedCursor + 1) % m_wheelSpeeds.size();
    double speed = 0;
    for (double v : m_wheelSpeeds)
        speed += v;
    speed /= double(m_wheelSpeeds.size());

    if (axis >= 0 && axis <= 5)
        cmdXPendantMove(quint8(axis + 1), distance, speed, step);
    else if (axis == WheelSpindleSpeed && delta != 0)
        spindleSpeedChange(double(delta));
    else if (axis == WheelAxisC)
        cmdXPendantMove(6, distance, speed, step);
}

void ZelCNC::pendantWorkCoordinateSet(int mode)
{
    const int selector = ::xhc.axis_code.load();
    if (selector == 0 || selector == 20 || selector == 21)
        return;
    static const char Letters[] = "XYZABCUVW";
    int axis = -1;
    if (selector >= 17 && selector <= 19)
        axis = selector - 17;
    else if (selector >= 24 && selector <= 29)
        axis = selector - 21;
    QString line;
    if (axis >= 0 && mode == 0)
        line = QStringLiteral("G90G10L70P#5220 ") + QLatin1Char(Letters[axis]) + QLatin1Char('0');
    else if (axis >= 0 && mode == 1)
        line = QStringLiteral("G90G10L70P#5220 %1[#%2/2]")
                   .arg(QLatin1Char(Letters[axis]))
                   .arg(5041 + axis);
    QStringList lines{line};
    directRun(&lines);
}

void ZelCNC::showPendant()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    if (!PendantWidget) {
        PendantWidget = dialogs->makePendant(getItem(QStringLiteral("cnc-interface-pendant-view")));
        if (!PendantWidget)
            return;
    } else if (dialogs->pendantVisible(PendantWidget)) {
        dialogs->centrePendant(PendantWidget);
        return;
    }
    dialogs->showPendant(PendantWidget);
}

void ZelCNC::hidePendant()
{
    if (!PendantWidget)
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->closePendant(PendantWidget);
    PendantWidget = nullptr;
}

bool ZelCNC::pendantWidgetHidden() const
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || !dialogs->hasWorkScreen())
        return true;
    return dialogs->pendantWidgetHidden();
}

void ZelCNC::stopPendantThread()
{
    if (m_xhc) {
        m_xhc->stop();
        m_xhc.reset();
    }
    QList<xhc_data_t *> left;
    {
        QMutexLocker lock(&XHCMutex);
        left.swap(xhc_data);
    }
    qDeleteAll(left);
    // A held jog stops when its key is released or the pendant goes.
    if (xhcLastKey != 0) {
        const int key = xhcLastKey;
        xhcLastKey = 0;
        runPendantKeyActions(key, 0, true);
    }
}
