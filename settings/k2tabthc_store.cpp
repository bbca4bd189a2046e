// The torch height control page's load from the profile, the G-variables and the core object,
// and its store back to them, ending with the push of the height-control configuration to the
// board.
#include <settings/k2tabthc.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSpinBox>
#include <initializer_list>
#include <utility>

namespace
{

// The arc-voltage references of units 1 to 4 (not evenly spaced).
constexpr int ReferenceVariables[K2TabTHC::Units] = {7011, 7014, 7016, 7018};
// G-variable 7574 + 5 (unit - 1): per unit, cleared for the units above the count.
constexpr int UnitVariable = 7574;
// The step counts from unit 1, so unit 3 has 7574 + 5 * 2 = 7584 and unit 4 has 7589.
constexpr int UnitVariableStep = 5;
constexpr int JogRatioVariable = 7024;
constexpr int MeasureStepVariable = 7593;
constexpr int AlarmDifferenceVariable = 7594;
constexpr int AlarmRiseVariable = 7595;
constexpr int PwmVariable = 8970;
constexpr int DirVariable = 8971;
constexpr int LowSpeedVariable = 9795;
constexpr int OffRadiusVariable = 9796;
constexpr int MaxSpeedVariable = 9797;
// Shown as the maximum speed while the profile has no speed item.
constexpr int StartSpeedVariable = 7043;
// A feedback code is 16 plus the channel's index.
constexpr int FirstCode = 16;
// Codes 16 to 24 stand for the nine entries of a channel box in order: 16 is "ADC0", 23 is "ADC7"
// and 24 is "(FREQ)". A new entry needs this bound raised with it.
constexpr int LastCode = 24;
// The channels the legacy modes of code 0 show: ADC6 (analogue), ADC7 (pulse and direction).
constexpr int LegacyAnalogueIndex = 6;
constexpr int LegacyPulseDirIndex = 7;
// The modes go into thc_control only for a unit whose feedback code is 0. A unit with a code of 16
// to 24 has 0 there.
constexpr int LegacyAnalogueMode = 1;
constexpr int LegacyPulseDirMode = 2;
// The fallback ratio for both load and store. accept also spells it as text for the field, so the
// two must change together.
constexpr double StartKv = 0.0732;
// Shown in volts for unit 1 only when its older code is 0 and the profile has no reference item of
// its own.
constexpr double LegacyReference = 105.0;
// The board's height-control slave (PI gains, variables 16 to 19) and its main board
// (variable 147).
constexpr int GainSlave = 5;
// Four consecutive words in a fixed order: proportional pos, proportional neg, integral pos,
// integral neg. accept writes them one at a time by offset.
constexpr int GainFirstVariable = 16;
constexpr int MainBoard = 2;
constexpr int CommandVariable = 147;

// Takes precedence on load over the G-variable item below. accept writes both, so they agree
// afterwards.
const QString EnabledPItem = QStringLiteral("plc-var-thc-enabled");
const QString ThcStoreEnabledItem = QStringLiteral("cnc-gvariable-5702");
// The settings sit in this item's attributes (unit count, channel codes, DC motor, extra axes);
// its own value is written as 0 and not read here.
const QString ThcStoreConfigItem = QStringLiteral("cnc-height-control-config");

// The unit is counted from 0 here, so units 1 to 4 of the page are stored as "thc0" to "thc3".
QString unitAttribute(int unit)
{
    return QStringLiteral("thc%1").arg(unit);
}

// A decimal integer, 0 when the text is none.
int intOrZero(const QString &text)
{
    int v = 0;
    return T::readInt(text, v) ? v : 0;
}

// A number of the text; "-0" reads as 0.
bool readNumber(const QString &text, double &x)
{
    // Reads into a local first, so x keeps its earlier value when the text is no number. Callers
    // test the result before using x.
    double read = 0;
    if (!T::readReal(text, read))
        return false;
    // Adding positive zero turns -0.0 into 0.0 and changes no other number, which keeps a minus
    // sign out of texts made from the result.
    x = read + 0.0;
    return true;
}

// A number, 0 when the text is none.
double thcStoreNumberOrZero(const QString &text)
{
    double x = 0;
    return readNumber(text, x) ? x : 0.0;
}

// The first of the named items the profile holds, or null.
KXmlItem *firstItem(ZelCNC *cnc, std::initializer_list<const char *> names)
{
    // The order of the names is their precedence: callers put the name that must win first, and
    // later ones count only when the earlier ones are absent.
    for (const char *name : names) {
        if (KXmlItem *item = cnc->getItem(QLatin1String(name)))
            return item;
    }
    return nullptr;
}

// The item must not be null. Any text other than exactly "pulse-dir", including a missing
// attribute, counts as analogue.
bool pulseDir(const KXmlItem *item)
{
    return item->attribute(QStringLiteral("control")) == QLatin1String("pulse-dir");
}

// An attribute written under the document lock: the writer thread reads the items as well.
void writeAttribute(ZelCNC *cnc, KXmlItem *item, const QString &name, const QString &text)
{
    // A null item is accepted and ignored, so callers can pass on the result of addItem or getItem
    // untested.
    if (!item)
        return;
    // Held until the function returns, so the lock covers one attribute. A run of calls is not one
    // step for the writer thread, which may read between two of them.
    QMutexLocker lock(cnc->registry().documentLock());
    item->setAttribute(name, text);
}

void writeAttribute(ZelCNC *cnc, KXmlItem *item, const QString &name, int value)
{
    writeAttribute(cnc, item, name, QString::number(value));
}

QString attributeOf(ZelCNC *cnc, KXmlItem *item, const QString &name)
{
    // A null item gives a null string, which callers treat like a missing attribute: it reads as
    // no number and takes their default.
    QMutexLocker lock(cnc->registry().documentLock());
    return item ? item->attribute(name) : QString();
}

void writeWord(ZelCNC *cnc, int device, int variable, int value)
{
    // Keeps the low 16 bits, as the board variable is one word: -1 goes out as 65535 and 70000 as
    // 4464. Range checks are up to the caller.
    auto word = static_cast<unsigned short>(value & 0xFFFF);
    cnc->setZelSlaveVariables(device, variable, 1, &word);
}

} // namespace

// The order of the load decides which source wins: unit 1's older code comes first and the
// configuration item then overrides it, while the older port items and the older reference are
// applied after the newer sources and override those. Moving a block changes what an older profile
// shows.
void K2TabTHC::init()
{
    // The cast gives null for a missing core object as well as for one of another type. The test
    // of built protects the control pointers, which are null until the first show.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || !built)
        return;

    // Unit 1's code of the older profiles; 16 (no item) sets nothing.
    int legacy = FirstCode;
    if (KXmlItem *item = firstItem(cnc, {"cnc-set-variable-0xa2", "cnc-variable-0xa2"})) {
        // Kept beyond this block, because a code of 0 also selects the older reference item
        // further down. A code of 18, for example, selects index 2, "ADC2".
        legacy = iround(item->Value);
        if (legacy >= FirstCode && legacy <= LastCode) {
            feedbackChannel[0]->setCurrentIndex(legacy - FirstCode);
            cnc->thc_control[0] = 0;
        } else if (legacy == 0) {
            // Code 0 names no channel, so the item's control attribute tells the two older modes
            // apart, and the box shows the channel that mode uses.
            const bool pd = pulseDir(item);
            feedbackChannel[0]->setCurrentIndex(pd ? LegacyPulseDirIndex : LegacyAnalogueIndex);
            cnc->thc_control[0] = pd ? LegacyPulseDirMode : LegacyAnalogueMode;
        } else {
            qDebug() << "cnc-variable-0xa2: Wrong Value:" << legacy;
            cnc->thc_control[0] = 0;
        }
    }

    for (int u = 0; u < Units; ++u)
        arcVoltageRef[size_t(u)]->setText(T::general(cnc->getFVariable(ReferenceVariables[u])));

    deadZone->setValue(cnc->thc_dead_zone);
    measureStep->setValue(cnc->getIVariable(MeasureStepVariable));

    // Applied after unit 1's older item and so overrides it. Without this item, units 2 to 4 keep
    // what their boxes already show.
    if (KXmlItem *config = cnc->getItem(ThcStoreConfigItem)) {
        auto attribute = [cnc, config](const QString &name) {
            return attributeOf(cnc, config, name);
        };
        int dc = 0;
        if (T::readInt(attribute(QStringLiteral("dc_control")), dc))
            dcMotor->setChecked(dc != 0);
        cnc->thc_dc_control = dc;
        cnc->thc_axis_plus0 = intOrZero(attribute(QStringLiteral("axis-plus0")));
        cnc->thc_axis_plus1 = intOrZero(attribute(QStringLiteral("axis-plus1")));
        axisPlus0->setChecked(cnc->thc_axis_plus0 != 0);
        axisPlus1->setChecked(cnc->thc_axis_plus1 != 0);
        int count = 1;
        // The spin box limits the value to its range, so the core object takes the count back from
        // the box and not from the text. A missing or unreadable count becomes 1.
        unitCount->setValue(T::readInt(attribute(QStringLiteral("thc_count")), count) ? count : 1);
        cnc->thc_count = unitCount->value();
        const bool pd = pulseDir(config);
        for (int u = 0; u < Units; ++u) {
            const size_t k = size_t(u);
            // A missing attribute also reads as 0 and is therefore loaded as one of the older
            // modes, chosen by the configuration item's control attribute.
            const int code = intOrZero(attribute(unitAttribute(u)));
            if (code == 0) {
                feedbackChannel[k]->setCurrentIndex(pd ? LegacyPulseDirIndex
                                                       : LegacyAnalogueIndex);
                cnc->thc_control[k] = pd ? LegacyPulseDirMode : LegacyAnalogueMode;
            } else {
                // A code outside 16 to 24 leaves the box as it is, though thc_channel still
                // receives the code.
                if (code >= FirstCode && code <= LastCode)
                    feedbackChannel[k]->setCurrentIndex(code - FirstCode);
                cnc->thc_control[k] = 0;
            }
            cnc->thc_channel[k] = code;
        }
    }

    // A profile without the ratio gets an item of 100, so the bounds, the box and the G-variable
    // below are set on the first load too.
    KXmlItem *jog = cnc->getItem(gvariableItem(JogRatioVariable));
    if (!jog)
        jog = cnc->addItem(gvariableItem(JogRatioVariable), 100.0);
    if (jog) {
        writeAttribute(cnc, jog, QStringLiteral("min"), 10);
        writeAttribute(cnc, jog, QStringLiteral("max"), 1000);
        // The box shows whole numbers and the fraction is cut off, while the G-variable receives
        // the item's full value: 99.5 shows as 99.
        jogRatio->setValue(int(jog->Value));
        cnc->setGVariable(JogRatioVariable, jog->Value);
        const int base = intOrZero(attributeOf(cnc, jog, QStringLiteral("based-on")));
        jogBase->setCurrentIndex(base);
        cnc->thc_based_on = base;
    }

    const KXmlItem *kv = cnc->getItem(QStringLiteral("thc-arc-voltage-Kv"));
    // A missing, zero or negative ratio falls back to the start value, since references are
    // divided by it. At 0.0732 V per count, 1000 counts are 73.2 V.
    cnc->thc_arc_voltage_kv = kv && kv->Value > 0 ? kv->Value : StartKv;
    voltageRatio->setText(T::general(cnc->thc_arc_voltage_kv));

    // Set again outside the configuration block, because a profile without that item skips it and
    // the count must then come from the box.
    cnc->thc_count = unitCount->value();
    // With a count of 2, this clears 7584 and 7589, the variables of units 3 and 4.
    for (int unit = cnc->thc_count + 1; unit <= Units; ++unit)
        cnc->setGVariable(UnitVariable + UnitVariableStep * (unit - 1), 0);

    pwmOutput->setValue(cnc->getIVariable(PwmVariable));
    dirOutput->setValue(cnc->getIVariable(DirVariable));

    if (const KXmlItem *item = cnc->getPItem(EnabledPItem))
        thcEnabled->setChecked(iround(item->Value) != 0);
    else if (const KXmlItem *item = cnc->getItem(ThcStoreEnabledItem))
        thcEnabled->setChecked(iround(item->Value) != 0);
    else
        thcEnabled->setChecked(false);
    // Done after whichever source has set the box, so the core object and the page agree even when
    // the profile holds neither item.
    cnc->storeThcEnabled(thcEnabled->isChecked() ? 1 : 0);

    if (const KXmlItem *item = cnc->getItem(QStringLiteral("cnc-height-control-speed"))) {
        const int speed = iround(item->Value);
        cnc->thc_speed = speed;
        cnc->setGVariable(MaxSpeedVariable, speed);
        maxSpeed->setText(QString::number(speed));
    } else {
        // Only the field is filled here; thc_speed and the maximum-speed variable stay as they are
        // until accept stores the number shown.
        maxSpeed->setText(QString::number(cnc->getIVariable(StartSpeedVariable)));
    }

    const KXmlItem *accel = cnc->getItem(QStringLiteral("cnc-height-control-accel-ratio"));
    accelRatio->setText(accel ? QString::number(iround(accel->Value)) : QStringLiteral("20"));

    if (const KXmlItem *item = cnc->getItem(QStringLiteral("cnc-height-control-jog-accepted")))
        jogAccepted->setChecked(iround(item->Value) != 0);

    // The current name comes first. accept writes that one and removes the two older ones, so they
    // matter only for a profile not yet stored from this page.
    if (KXmlItem *low = firstItem(cnc, {"thc-low-speed", "thc-hi-lo-speed-percentage",
                                         "event-manager-lowspeed-percentage"})) {
        // Only the exact text "no" switches the suspension off; an item without the attribute
        // counts as enabled.
        lowSpeedEnabled->setChecked(attributeOf(cnc, low, QStringLiteral("enabled")) !=
                                    QLatin1String("no"));
        int port = 0;
        const QString portText = attributeOf(cnc, low, QStringLiteral("port"));
        if (!portText.isEmpty() && T::readCStyleInt(portText, port))
            lowSpeedPort->setValue(port);
        // The text as stored, taken before G-variable 9796 writes the attribute anew.
        const QString radius = attributeOf(cnc, low, QStringLiteral("radius"));
        // The number goes to the core object and the variable, while the field keeps the profile's
        // own spelling. Text that is no number counts as a radius of 0.
        const double r = thcStoreNumberOrZero(radius);
        cnc->thc_low_speed_radius = r;
        cnc->setGVariable(OffRadiusVariable, r);
        offRadius->setText(radius);
        lowSpeed->setText(T::general(low->Value));
    } else {
        lowSpeedEnabled->setChecked(false);
        lowSpeed->setText(QStringLiteral("0"));
    }

    // Read after the port attribute above, so an older port item wins over it. accept removes both
    // older items, and from then on the attribute decides.
    if (const KXmlItem *item =
            firstItem(cnc, {"thc-hi-lo-speed-port", "event-manager-lowspeed-port"}))
        lowSpeedPort->setValue(iround(item->Value));

    // True only when the older item exists and holds 0, as legacy starts at 16. The text then
    // replaces the reference loaded from the G-variable earlier, with one decimal, such as
    // "105.0".
    if (legacy == 0) {
        const KXmlItem *item = cnc->getItem(QStringLiteral("thc-arc-voltage-ref"));
        arcVoltageRef[0]->setText(
            QString::asprintf("%5.1f", item ? item->Value : LegacyReference));
    }

    const QString kerfName = QStringLiteral("thc-kerf-detection");
    if (KXmlItem *kerf = cnc->getItem(kerfName)) {
        const QString ref = attributeOf(cnc, kerf, QStringLiteral("ref"));
        const QString diff = attributeOf(cnc, kerf, QStringLiteral("diff"));
        double x = 0;
        // Each alarm is taken only when its text is a number; otherwise its field and its variable
        // keep what they have.
        if (readNumber(ref, x)) {
            alarmDifference->setText(ref);
            cnc->setGVariable(AlarmDifferenceVariable, x);
        }
        if (readNumber(diff, x)) {
            alarmRise->setText(diff);
            cnc->setGVariable(AlarmRiseVariable, x);
        }
    } else {
        // Without the item, both limits start at 300 V and are written to a new item, so the next
        // load takes the branch above.
        cnc->thc_kerf_ref = 300.0;
        cnc->thc_kerf_diff = 300.0;
        KXmlItem *created = cnc->addItem(kerfName, 0.0);
        writeAttribute(cnc, created, QStringLiteral("ref"), 300);
        writeAttribute(cnc, created, QStringLiteral("diff"), 300);
    }

    int p = 0;
    int sync = 1;
    if (KXmlItem *item = cnc->getItem(QStringLiteral("thc-pid-proportional-pos"))) {
        p = iround(item->Value);
        int flag = 1;
        // Sync is on unless the attribute holds a readable 0, so a profile without it uses one
        // gain for both directions.
        sync = T::readInt(attributeOf(cnc, item, QStringLiteral("pid_sync")), flag) ? flag : 1;
    }
    auto itemInt = [cnc](const char *name) {
        const KXmlItem *item = cnc->getItem(QLatin1String(name));
        return item ? iround(item->Value) : 0;
    };
    pidSync->setChecked(sync != 0);
    pPos->setText(QString::number(p));
    // With sync on, a stored downward gain is ignored: a pos gain of 40 shows 40 in both fields
    // whatever the neg item holds.
    pNeg->setText(QString::number(sync ? p : itemInt("thc-pid-proportional-neg")));
    const int i = itemInt("thc-pid-integral-pos");
    iPos->setText(QString::number(i));
    iNeg->setText(QString::number(sync ? i : itemInt("thc-pid-integral-neg")));

    if (KXmlItem *item = cnc->getItem(QStringLiteral("thc-turn-on-delay"))) {
        cnc->thc_on_delay = item->Value;
        startDelay->setText(T::general(item->Value));
        const QString restart = T::simplified(attributeOf(cnc, item, QStringLiteral("restart")));
        restartDelay->setText(restart);
        // The delay before a restart depends on the start-delay item: its attribute is read only
        // when that item exists, and unreadable text gives 0.
        cnc->thc_restart_delay = thcStoreNumberOrZero(restart);
    } else {
        cnc->thc_on_delay = 0;
        startDelay->setText(T::general(0));
        cnc->thc_restart_delay = 0;
    }

    const KXmlItem *thcOff = cnc->getItem(QStringLiteral("thc-time-pre-off"));
    cnc->xml_cfg.thc_time_pre_off = thcOff ? thcOff->Value : 0.0;
    thcPreOff->setText(T::general(cnc->xml_cfg.thc_time_pre_off));
    const KXmlItem *cuttingOff = cnc->getItem(QStringLiteral("cutting-time-pre-off"));
    cnc->xml_cfg.cutting_time_pre_off = cuttingOff ? cuttingOff->Value : 0.0;
    cuttingPreOff->setText(T::general(cnc->xml_cfg.cutting_time_pre_off));
}

// Fields and profile items are filled first and the board is configured last, because the closing
// calls work from what has been stored. A text that is no number either leaves the earlier setting
// alone or counts as 0, depending on the control.
void K2TabTHC::accept()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // isVisible is also false when a parent is hidden. Storing a page that is not shown could
    // write back values loaded at some earlier show.
    if (!cnc || !built || !isVisible())
        return;

    cnc->setGVariable(MeasureStepVariable, measureStep->value());
    cnc->setGVariable(PwmVariable, pwmOutput->value());
    cnc->addItem(gvariableItem(PwmVariable), double(pwmOutput->value()));
    cnc->setGVariable(DirVariable, dirOutput->value());
    cnc->addItem(gvariableItem(DirVariable), double(dirOutput->value()));
    cnc->addItem(gvariableItem(MeasureStepVariable), double(measureStep->value()));

    // Left in place, these would override the new settings on the next load: init looks up
    // "cnc-set-variable-0xa2" before the item written below, and applies the older port items
    // after the port attribute.
    for (const char *legacy :
         {"cnc-set-variable-0x93", "cnc-set-variable-0x92", "cnc-set-variable-0xa2",
          "cnc-set-variable-0xa3", "thc-hi-lo-speed-port", "event-manager-lowspeed-port",
          "event-manager-lowspeed-percentage", "thc-hi-lo-speed-percentage"})
        cnc->removeItem(QLatin1String(legacy));

    const int jog = jogAccepted->isChecked() ? 1 : 0;
    cnc->addItem(QStringLiteral("cnc-height-control-jog-accepted"), double(jog));
    cnc->thc_jog_accepted = jog;

    const int enabled = thcEnabled->isChecked() ? 1 : 0;
    cnc->setPItem(EnabledPItem, enabled);
    cnc->setItem(ThcStoreEnabledItem, double(enabled));
    cnc->storeThcEnabled(enabled);
    cnc->removeItem(QStringLiteral("thc-enable"));

    // Every reference is divided by the ratio: one of 0 or below is no ratio, as the profile
    // reader takes it.
    double ratio = 0;
    // The field is rewritten as well, so the operator sees the ratio that is really used.
    if (!readNumber(voltageRatio->text(), ratio) || ratio <= 0) {
        voltageRatio->setText(QStringLiteral("0.0732"));
        ratio = StartKv;
    }
    cnc->addItem(QStringLiteral("thc-arc-voltage-Kv"), ratio);
    cnc->thc_arc_voltage_kv = ratio;

    KXmlItem *config = cnc->addItem(ThcStoreConfigItem, 0.0);
    const int dc = dcMotor->isChecked() ? 1 : 0;
    const int plus0 = axisPlus0->isChecked() ? 1 : 0;
    const int plus1 = axisPlus1->isChecked() ? 1 : 0;
    writeAttribute(cnc, config, QStringLiteral("dc_control"), dc);
    cnc->thc_dc_control = dc;
    cnc->thc_axis_plus0 = plus0;
    cnc->thc_axis_plus1 = plus1;
    writeAttribute(cnc, config, QStringLiteral("axis-plus0"), plus0);
    writeAttribute(cnc, config, QStringLiteral("axis-plus1"), plus1);
    writeAttribute(cnc, config, QStringLiteral("thc_count"), unitCount->value());

    for (int u = 0; u < Units; ++u) {
        double r = 0;
        // All four references are stored whatever the unit count is. One that is no number leaves
        // its variable and item untouched.
        if (readNumber(arcVoltageRef[size_t(u)]->text(), r)) {
            cnc->setGVariable(ReferenceVariables[u], r);
            cnc->addItem(gvariableItem(ReferenceVariables[u]), r);
        }
    }

    cnc->setGVariable(JogRatioVariable, jogRatio->value());
    KXmlItem *jogItem = cnc->addItem(gvariableItem(JogRatioVariable), double(jogRatio->value()));
    writeAttribute(cnc, jogItem, QStringLiteral("min"), 10);
    writeAttribute(cnc, jogItem, QStringLiteral("max"), 1000);
    // The position in the list is what is stored, and init selects by it, so reordering the box's
    // entries would change the meaning of saved profiles.
    writeAttribute(cnc, jogItem, QStringLiteral("based-on"), jogBase->currentIndex());
    cnc->thc_based_on = jogBase->currentIndex();

    for (int u = 0; u < Units; ++u) {
        const size_t k = size_t(u);
        const int index = feedbackChannel[k]->currentIndex();
        int code = 0;
        // Index 6 becomes code 22 and index 8 becomes 24. An empty selection (-1) stores 0, the
        // code for the older modes. A unit loaded in an older mode thus gets a real channel code
        // on the first accept, and its mode is cleared.
        if (index >= 0 && index <= LastCode - FirstCode) {
            code = FirstCode + index;
            // Unit 1's code is kept in the older item too, which init reads before the
            // configuration item.
            if (u == 0)
                cnc->addItem(QStringLiteral("cnc-variable-0xa2"), double(code));
            cnc->thc_control[k] = 0;
        }
        cnc->thc_channel[k] = code;
        writeAttribute(cnc, config, unitAttribute(u), code);
    }

    cnc->addItem(QStringLiteral("cnc-variable-0x92"), 8000.0);

    // A speed with a decimal point is a speed: it is not cut to 0.
    const double speed = thcStoreNumberOrZero(maxSpeed->text());
    cnc->thc_speed = speed;
    cnc->setGVariable(MaxSpeedVariable, speed);
    // An existing item is changed in place under the document lock; only a missing one is added.
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-height-control-speed"))) {
        QMutexLocker lock(cnc->registry().documentLock());
        item->setValue(speed);
    } else {
        cnc->addItem(QStringLiteral("cnc-height-control-speed"), speed);
    }

    const int accel = intOrZero(accelRatio->text());
    cnc->thc_accel_ratio = accel;
    cnc->addItem(QStringLiteral("cnc-height-control-accel-ratio"), double(accel));

    double percent = 0;
    const bool percentRead = readNumber(lowSpeed->text(), percent);
    if (!percentRead)
        percent = 0;
    {
        // Held over all three fields, so code taking the same lock sees percent, switch and port
        // from one accept. It is released before the profile is written, which takes the document
        // lock, so the two are not nested here.
        QMutexLocker lock(&cnc->plcEventsLock);
        if (percentRead)
            cnc->thc_low_speed_percent = percent;
        cnc->thc_low_speed_enabled = lowSpeedEnabled->isChecked();
        // The event table of this accept's push carries the port shown.
        cnc->thc_low_speed_port = lowSpeedPort->value();
    }
    cnc->setGVariable(LowSpeedVariable, percent);
    KXmlItem *low = cnc->addItem(QStringLiteral("thc-low-speed"), percent);
    writeAttribute(cnc, low, QStringLiteral("enabled"), T::yesNo(lowSpeedEnabled->isChecked()));
    writeAttribute(cnc, low, QStringLiteral("port"), lowSpeedPort->value());
    const double radius = thcStoreNumberOrZero(offRadius->text());
    cnc->thc_low_speed_radius = radius;
    cnc->setGVariable(OffRadiusVariable, radius);
    // The profile keeps the text, tidied of extra spaces, because init shows it unchanged; the
    // variable gets the number.
    writeAttribute(cnc, low, QStringLiteral("radius"), T::simplified(offRadius->text()));

    KXmlItem *kerf = cnc->addItem(QStringLiteral("thc-kerf-detection"), 0.0);
    double x = 0;
    // Stored even when it is no number. The variable then keeps its earlier value, and init skips
    // such a text on the next load.
    writeAttribute(cnc, kerf, QStringLiteral("ref"), alarmDifference->text());
    if (readNumber(alarmDifference->text(), x))
        cnc->setGVariable(AlarmDifferenceVariable, x);
    writeAttribute(cnc, kerf, QStringLiteral("diff"), alarmRise->text());
    if (readNumber(alarmRise->text(), x))
        cnc->setGVariable(AlarmRiseVariable, x);

    double r = 0;
    if (readNumber(arcVoltageRef[0]->text(), r)) {
        // Depends on the channel loop above having set thc_channel. Code 0 stores the reference in
        // the older volt item with limits of 25 to 600.
        if (cnc->thc_channel[0] == 0) {
            cnc->setGVariable(ReferenceVariables[0], r);
            KXmlItem *item = cnc->addItem(QStringLiteral("thc-arc-voltage-ref"), r);
            writeAttribute(cnc, item, QStringLiteral("min"), 25);
            writeAttribute(cnc, item, QStringLiteral("max"), 600);
            writeAttribute(cnc, item, QStringLiteral("step"), QStringLiteral("0.5"));
        } else {
            // This item holds whole volts while the variable keeps the fraction: 120.4 is stored
            // as 120 here and as 120.4 there.
            KXmlItem *item = cnc->addItem(QStringLiteral("cnc-variable-0xa3"), double(iround(r)));
            for (const auto &[name, value] :
                 {std::pair<const char *, int>{"min", 0}, {"max", 4000}, {"step", 5}}) {
                // Only missing limits are filled in, so limits already set in the profile survive.
                if (attributeOf(cnc, item, QLatin1String(name)).isEmpty())
                    writeAttribute(cnc, item, QLatin1String(name), value);
            }
            cnc->setGVariable(ReferenceVariables[0], r);
        }
    }

    const bool sync = pidSync->isChecked();
    const int pp = intOrZero(pPos->text());
    // With sync on, the hidden downward fields are not read, and the upward gain goes to both
    // items and both board words.
    const int pn = sync ? pp : intOrZero(pNeg->text());
    const int ip = intOrZero(iPos->text());
    const int in = sync ? ip : intOrZero(iNeg->text());
    KXmlItem *pItem = cnc->addItem(QStringLiteral("thc-pid-proportional-pos"), double(pp));
    writeAttribute(cnc, pItem, QStringLiteral("pid_sync"), sync ? 1 : 0);
    cnc->thc_p_pos = pp;
    writeWord(cnc, GainSlave, GainFirstVariable, pp);
    cnc->addItem(QStringLiteral("thc-pid-proportional-neg"), double(pn));
    cnc->thc_p_neg = pn;
    writeWord(cnc, GainSlave, GainFirstVariable + 1, pn);
    cnc->addItem(QStringLiteral("thc-pid-integral-pos"), double(ip));
    cnc->thc_i_pos = ip;
    writeWord(cnc, GainSlave, GainFirstVariable + 2, ip);
    cnc->thc_i_neg = in;
    cnc->addItem(QStringLiteral("thc-pid-integral-neg"), double(in));
    writeWord(cnc, GainSlave, GainFirstVariable + 3, in);

    double delay = 0;
    // The restart delay is stored only together with a readable start delay; otherwise both keep
    // their earlier values.
    if (readNumber(startDelay->text(), delay)) {
        KXmlItem *item = cnc->addItem(QStringLiteral("thc-turn-on-delay"), delay);
        const QString restart = T::simplified(restartDelay->text());
        writeAttribute(cnc, item, QStringLiteral("restart"), restart);
        cnc->thc_restart_delay = thcStoreNumberOrZero(restart);
        cnc->sendTHC_OnDelay(delay);
        const QString minimum = attributeOf(cnc, item, QStringLiteral("min"));
        double m = 0;
        // A missing or negative lower limit is raised to 0, while a limit of 0 or more stays as
        // the profile has it.
        if (minimum.isEmpty() || (readNumber(minimum, m) && m < 0))
            writeAttribute(cnc, item, QStringLiteral("min"), 0);
    }

    double preOff = 0;
    if (readNumber(thcPreOff->text(), preOff)) {
        cnc->xml_cfg.thc_time_pre_off = preOff;
        cnc->addItem(QStringLiteral("thc-time-pre-off"), preOff);
    }

    cnc->thc_dead_zone = deadZone->value();
    cnc->addItem(QStringLiteral("thc-pid-dead-zone"), double(deadZone->value()));
    writeWord(cnc, MainBoard, CommandVariable, 0);

    // preOff is shared with the field above, but it is used only after a successful read, so the
    // other field's time cannot end up here.
    if (readNumber(cuttingPreOff->text(), preOff)) {
        cnc->xml_cfg.cutting_time_pre_off = preOff;
        cnc->addItem(QStringLiteral("cutting-time-pre-off"), preOff);
    }

    // Keep these calls after all the assignments above: the event table carries the low-speed port
    // set earlier, and the profile is saved once its items are complete.
    cnc->sendHControlConfig();
    cnc->thcConfigure();
    cnc->sendPLCEvents(0);
    cnc->sendPLCFunctions();
    cnc->sendPLCPidCfg();
    cnc->saveXmlFConfig();
}
