// The laser control page "Laser control": what it loads from the core object's laser settings,
// which labels follow the RAMP switch, what accept writes to the two items and the core object
// (texts that do not read included) and sends to the board, that a reload shows it again, and
// accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tablaser.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// These names are the keys into the item tree. FocusItem is the item behind axes_plus[1] in the
// core object, and PowerItem ends in the number of the variable read with getFVariable(8295), so a
// test can compare the stored item with the live setting.
const QString LaserItem = QStringLiteral("cnc-laser-control-config");
const QString FocusItem = QStringLiteral("cnc-controller-axes-plus1-configuration");
const QString PowerItem = QStringLiteral("cnc-gvariable-8295");

// A laser control item with every attribute the loader reads left to its default, and a focus
// axis of 200 pulses per unit.
const QByteArray LaserProfile =
    "<value name=\"cnc-laser-control-config\">0</value>\n"
    "<value name=\"cnc-controller-axes-plus1-configuration\" pulses-per-unit=\"200\" "
    "hlimit-minus=\"4\" hlimit-plus=\"5\" enabled=\"no\">0</value>\n"
    "<value name=\"cnc-gvariable-8295\">2000</value>";

// The recording core with the group readers the profile load runs after the items.
class LaserCore : public RecordingCore
{
public:
    using ZelCNC::runSettingsReaders;
};

// The rig's profile loaded as the program loads it (the items, then the settings readers) on a
// core object that records what it sends in place of a link, HOME and working directory at
// temporary folders, and the page shown in a parent of its own.
struct LaserRig : SettingsPageRigOf<LaserCore> {
    // The base class loads the items first, and only then can the readers turn them into settings.
    // A test that changes an item afterwards would have to call readProfile() again before the
    // core object follows.
    explicit LaserRig(const QByteArray &items = LaserProfile)
        : SettingsPageRigOf<LaserCore>(items, RigHome::Temporary)
    {
        readProfile();
    }
    // Runs the readers over the items already loaded, then empties the recording, so that anything
    // sent while loading is not taken for something accept sent.
    void readProfile()
    {
        core->runSettingsReaders();
        core->clear();
    }
    // Builds a fresh page and returns it. The pointer is good until the next show() or
    // reloadAndShow(), since both delete the parent and the page with it.
    K2TabLaser *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 1000);
        page = new K2TabLaser(parent.get());
        page->resize(1000, 1000);
        // Showing the parent comes last because a child created under a hidden parent appears with
        // it, while one added to a visible parent would stay hidden. The page fills its editors
        // when it is shown.
        parent->show();
        return page;
    }
    // Saves and loads the profile into a new core object and puts up a new page. Pointers to the
    // old page dangle afterwards, so callers take rig.page again.
    void reloadAndShow()
    {
        // The old page goes before the core object is replaced, so no page is left alive that was
        // filled from the object being dropped.
        parent.reset();
        reload();
        readProfile();
        show();
    }
    // The last value of setting `code` the core object sent, -1 when none.
    qint64 sent(int code) const
    {
        // The recording may hold several records of one code when accept ran more than once
        // without a clear(); the last one is what the board ends up with.
        const QList<QVector<quint16>> records = mailboxRecords(*core, code);
        if (records.isEmpty())
            return -1;
        // Word 1 is the low half and word 2 the high half: 200000 arrives as 3392 and 3, and 3392
        // + 3 * 65536 gives 200000 again. value() yields 0 for a word the record does not have.
        // The result is never negative, so -1 stays free to mean "not sent".
        return qint64(records.last().value(1)) | qint64(records.last().value(2)) << 16;
    }
    // Owns the page through Qt's parent link. As a member of the derived struct it is destroyed
    // before the base class and its core object.
    std::unique_ptr<QWidget> parent;
    // Not owned here; it is deleted together with parent.
    K2TabLaser *page = nullptr;
};

// The editors whose texts accept reads, by a short name.
QLineEdit *editor(const K2TabLaser *p, const QString &key)
{
    // The same short names are used by stored() and coreValue(), so an editor added here needs an
    // entry in all three. An unknown key gives a null pointer, which acceptTypedTexts() checks
    // before typing.
    const QHash<QString, QLineEdit *> edits{{"pulses", p->focusPulses},
                                            {"focusSpeed", p->focusSpeed},
                                            {"atime", p->focusAccelerationTime},
                                            {"hcRef", p->hcInitialRef},
                                            {"hcHeight", p->hcInitialHeight},
                                            {"probe", p->probeSpeed},
                                            {"kpMinus", p->hcKpMinus},
                                            {"kpPlus", p->hcKpPlus},
                                            {"kiMinus", p->hcKiMinus},
                                            {"kiPlus", p->hcKiPlus},
                                            {"hcSpeed", p->hcSpeed},
                                            {"hcAcc", p->hcAcceleration},
                                            {"ratioO2", p->oxygen.ratio},
                                            {"ratioN2", p->nitrogen.ratio},
                                            {"ratioAir", p->air.ratio}};
    return edits.value(key);
}

// The item and attribute an editor's accept writes.
QString stored(const LaserRig &rig, const QString &key)
{
    // Fourteen of the fifteen keys live in the laser control item. The pulses are the exception,
    // because the scale belongs to the focus axis's own item.
    const QHash<QString, QString> laser{
        {"focusSpeed", "focus-speed"},  {"atime", "atime"},           {"hcRef", "initial-ref"},
        {"hcHeight", "initial-height"}, {"probe", "probing-speed"},   {"kpMinus", "hc-kp-minus"},
        {"kpPlus", "hc-kp-plus"},       {"kiMinus", "hc-ki-minus"},   {"kiPlus", "hc-ki-plus"},
        {"hcSpeed", "hc-speed"},        {"hcAcc", "hc-acceleration"}, {"ratioO2", "ratio-o2"},
        {"ratioN2", "ratio-n2"},        {"ratioAir", "ratio-air"}};
    if (key == "pulses")
        return rig.attribute(FocusItem, "pulses-per-unit");
    return rig.attribute(LaserItem, laser.value(key));
}

// The core object's setting behind an editor.
QString coreValue(const LaserRig &rig, const QString &key)
{
    // Reads the live setting rather than the item, since the two can differ after accept: a probe
    // speed of 120.7 is stored as "120.7" but held as 120.
    const ZelCNC &c = *rig.core;
    // Ten significant digits let 0.1234567 through unrounded, which the six digits in the stored
    // attribute would not. Whole numbers come out without a decimal point, so 50 compares as "50".
    auto n = [](double x) { return QString::number(x, 'g', 10); };
    if (key == "pulses")
        return n(c.axes_plus[1].plus_pulses_per_unit);
    if (key == "focusSpeed")
        return n(c.xml_cfg.laser_focus_speed);
    if (key == "atime")
        return n(c.xml_cfg.laser_atime);
    if (key == "hcRef")
        return n(c.laser_initial_ref);
    if (key == "hcHeight")
        return n(c.laser_initial_height);
    if (key == "probe")
        return n(c.laser_probing_speed);
    if (key == "kpMinus")
        return n(c.laser_hc_kp_minus);
    if (key == "kpPlus")
        return n(c.laser_hc_kp_plus);
    if (key == "kiMinus")
        return n(c.laser_hc_ki_minus);
    if (key == "kiPlus")
        return n(c.laser_hc_ki_plus);
    if (key == "hcSpeed")
        return n(c.laser_hc_speed);
    if (key == "hcAcc")
        return n(c.laser_hc_acceleration);
    if (key == "ratioO2")
        return n(c.laser_ratio_o2);
    if (key == "ratioN2")
        return n(c.laser_ratio_n2);
    if (key == "ratioAir")
        return n(c.laser_ratio_air);
    // A mistyped key ends in a text that matches no expected value and names the key in the
    // failure message.
    return QStringLiteral("<unknown key %1>").arg(key);
}

// Adds one row for acceptTypedTexts(): what is typed, then what the box, the stored attribute and
// the core object hold after accept. The five columns must have been added in this order
// beforehand. The name may come from a temporary, as qPrintable gives, because newRow keeps a copy
// of it.
void addTyped(const char *name, const QString &key, const QString &typed, const QString &box,
              const QString &attribute, const QString &core)
{
    QTest::newRow(name) << key << typed << box << attribute << core;
}

} // namespace

// Each private slot is a test function, and a slot ending in _data supplies the rows for its
// namesake. The test functions build their own LaserRig, so none depends on what another left
// behind.
class TstK2TabLaser : public QObject
{
    Q_OBJECT

private slots:
    void initShowsTheLoadedDefaults_data();
    void initShowsTheLoadedDefaults();
    void initReadsTheCoreNotTheItems();
    void nominalPowerHeldToItsRange();
    void choicesOutsideTheListKeepTheirSetting();
    void laserTableChecksLaserCutting();
    void rampSwitchGreysItsLabels();
    void acceptTypedTexts_data();
    void acceptTypedTexts();
    void badTexts_data();
    void badTexts();
    void focusSpeedReachesBothItems_data();
    void focusSpeedReachesBothItems();
    void acceptWritesTheFocusAxis();
    void focusWithoutLimitInputsKeepsNone();
    void focusPulsesThatDoNotReadKeepTheScale_data();
    void focusPulsesThatDoNotReadKeepTheScale();
    void acceptSendsTheLaserConfiguration_data();
    void acceptSendsTheLaserConfiguration();
    void acceptedValuesComeBackAfterAReload();
    void hiddenAcceptWritesNothing();
};

// Both rows expect the same page: an item without attributes and a missing item must lead to the
// same defaults. The focus axis and the power are given in both, as their values are checked too.
void TstK2TabLaser::initShowsTheLoadedDefaults_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::newRow("item without attributes") << LaserProfile;
    // The factory profile has no laser control item.
    QTest::newRow("no item") << QByteArray(
        "<value name=\"cnc-controller-axes-plus1-configuration\" pulses-per-unit=\"200\" "
        "hlimit-minus=\"4\" hlimit-plus=\"5\" enabled=\"no\">0</value>\n"
        "<value name=\"cnc-gvariable-8295\">2000</value>");
}

// A laser control item without attributes, or none, gives the profile load's defaults, and the
// page shows them.
void TstK2TabLaser::initShowsTheLoadedDefaults()
{
    QFETCH(QByteArray, profile);
    LaserRig rig(profile);
    K2TabLaser *p = rig.show();
    QVERIFY(!p->laserCutting->isChecked());
    QCOMPARE(p->laserOn->value(), 31);
    QCOMPARE(p->laserBeam->value(), 30);
    QCOMPARE(p->laserGas1->value(), 29);
    QCOMPARE(p->laserGas2->value(), 29);
    // The three gases share one structure and the same defaults, so one loop covers them.
    for (const K2TabLaser::Gas *gas : {&p->air, &p->oxygen, &p->nitrogen}) {
        QCOMPARE(gas->output->value(), 23);
        QCOMPARE(gas->channel->currentText(), QStringLiteral("Not Used"));
        QCOMPARE(gas->ratio->text(), QStringLiteral("1"));
    }
    // "Not Used" is not setting 0 in this list: 0 is PWM1 here, as initReadsTheCoreNotTheItems()
    // shows. A default of 0 would therefore pick a real output.
    QCOMPARE(p->rampPwmChannel->currentText(), QStringLiteral("Not Used"));
    QCOMPARE(p->rampDacChannel->currentText(), QStringLiteral("Not Used"));
    // Comes from the variable's own item in the profile, not from a default of the laser control
    // item.
    QCOMPARE(p->nominalPower->value(), 2000);
    QVERIFY(!p->dieBoard->isChecked());
    QVERIFY(!p->rampEnabled->isChecked());
    QVERIFY(!p->focusEnabled->isChecked());
    // The pulses and the two limit inputs come from the focus axis's item, while the focus speed
    // and acceleration time below are laser control defaults.
    QCOMPARE(p->focusPulses->text(), QStringLiteral("200"));
    QCOMPARE(p->focusLimitMinus->value(), 4);
    QCOMPARE(p->focusLimitPlus->value(), 5);
    QCOMPARE(p->focusSoftMin->text(), QStringLiteral("0"));
    QCOMPARE(p->focusSoftMax->text(), QStringLiteral("0"));
    QCOMPARE(p->focusSpeed->text(), QStringLiteral("1000"));
    QCOMPARE(p->focusAccelerationTime->text(), QStringLiteral("0.02"));
    QCOMPARE(p->hcChannel->value(), 0);
    QCOMPARE(p->hcInitialRef->text(), QStringLiteral("0"));
    QCOMPARE(p->hcInitialHeight->text(), QStringLiteral("0"));
    // The load defaults are not the replacements accept uses for a text that does not read. Here
    // the probe speed loads as 500 but is replaced by 50, the P-ratios load as 60 but are replaced
    // by 30 and 5, and the HC speed loads as 2000 but is replaced by 3000. The two sets must be
    // kept apart.
    QCOMPARE(p->probeSpeed->text(), QStringLiteral("500"));
    QCOMPARE(p->hcKpMinus->text(), QStringLiteral("60"));
    QCOMPARE(p->hcKpPlus->text(), QStringLiteral("60"));
    QCOMPARE(p->hcKiMinus->text(), QStringLiteral("30"));
    QCOMPARE(p->hcKiPlus->text(), QStringLiteral("30"));
    QCOMPARE(p->hcSpeed->text(), QStringLiteral("2000"));
    QCOMPARE(p->hcAcceleration->text(), QStringLiteral("2000"));
    // The soft limits are shown but cannot be edited, whatever the RAMP switch says.
    QVERIFY(!p->focusSoftMin->isEnabled());
    QVERIFY(!p->focusSoftMax->isEnabled());
}

// The page shows the core object's settings: a change made there only shows at the next show,
// and an edit not accepted is dropped.
void TstK2TabLaser::initReadsTheCoreNotTheItems()
{
    // The profile starts with values away from the defaults, so that the first group of checks
    // shows the readers passed the attributes on to the core object and the page.
    LaserRig rig("<value name=\"cnc-laser-control-config\" laser-on=\"12\" ratio-o2=\"1.25\" "
                 "initial-height=\"2.5\" focus-speed=\"800\" channel=\"2\" "
                 "channel-o2=\"4\">0</value>");
    K2TabLaser *p = rig.show();
    QCOMPARE(p->laserOn->value(), 12);
    QCOMPARE(p->oxygen.ratio->text(), QStringLiteral("1.25"));
    // The two kinds of channel list number their choices differently. For a gas, 1 and 2 are the
    // DACs and 3 and 4 are PWM1 and PWM2, so 4 shows PWM2. For the RAMP, 0 is PWM1, so 2 shows
    // PWM3.
    QCOMPARE(p->oxygen.channel->currentText(), QStringLiteral("PWM2"));
    QCOMPARE(p->rampPwmChannel->currentText(), QStringLiteral("PWM3"));

    // The settings are changed behind the items' back. From here on the items and the core object
    // disagree, which tells where the page reads from.
    ZelCNC &core = *rig.core;
    core.laser_out_on = 7;
    core.laser_ratio_o2 = 0.5;
    core.laser_initial_height = 3.75;
    core.xml_cfg.laser_focus_speed = 1250;
    core.laser_channel_o2 = 1;
    core.laser_pwm_channel = 0;
    // An edit that is never accepted; it has to be gone after the next show.
    p->laserBeam->setValue(3);
    // Hiding first matters, because show() on a visible widget does nothing and the page would not
    // be filled again.
    p->hide();
    p->show();
    QCOMPARE(p->laserOn->value(), 7);
    QCOMPARE(p->laserBeam->value(), 30);
    QCOMPARE(p->oxygen.ratio->text(), QStringLiteral("0.5"));
    QCOMPARE(p->hcInitialHeight->text(), QStringLiteral("3.75"));
    QCOMPARE(p->focusSpeed->text(), QStringLiteral("1250"));
    QCOMPARE(p->oxygen.channel->currentText(), QStringLiteral("DAC1"));
    QCOMPARE(p->rampPwmChannel->currentText(), QStringLiteral("PWM1"));
    // The item still says 12 while the page shows 7: the page did not read the item, and hiding
    // and showing it wrote nothing back.
    QCOMPARE(rig.attribute(LaserItem, "laser-on"), QStringLiteral("12"));
}

// The box runs from 100 to 30000, so a stored 0 shows as 100 and 45000 shows as 30000. Since
// accept stores what the box holds, saving an unedited page moves a value outside the range to the
// nearest end.
void TstK2TabLaser::nominalPowerHeldToItsRange()
{
    LaserRig rig("<value name=\"cnc-laser-control-config\">0</value>\n"
                 "<value name=\"cnc-gvariable-8295\">0</value>");
    K2TabLaser *p = rig.show();
    QCOMPARE(p->nominalPower->value(), 100);
    p->accept();
    // The held value reaches both places, the live variable and its item; updating just one would
    // let them drift apart until the next load.
    QCOMPARE(rig.core->getFVariable(8295), 100.0);
    QCOMPARE(rig.value(PowerItem), 100.0);

    // The variable is set past the upper end directly, as the box could not produce such a number.
    rig.core->setGVariable(8295, 45000);
    // init() called on the visible page fills it again without the hide and show used elsewhere.
    p->init();
    QCOMPARE(p->nominalPower->value(), 30000);
    p->nominalPower->setValue(1500);
    p->accept();
    QCOMPARE(rig.core->getFVariable(8295), 1500.0);
    QCOMPARE(rig.value(PowerItem), 1500.0);
}

// A stored channel none of the choices names shows no choice and is kept, not stored as -1.
void TstK2TabLaser::choicesOutsideTheListKeepTheirSetting()
{
    // Three channels lie outside their lists and one, the air channel, lies inside, so that the
    // ordinary case is checked next to the odd ones.
    LaserRig rig("<value name=\"cnc-laser-control-config\" channel=\"7\" channel-dac=\"12\" "
                 "channel-n2=\"9\" channel-air=\"3\">0</value>");
    K2TabLaser *p = rig.show();
    // -1 is the combo box's index for "nothing chosen". An accept that simply stored the index
    // would overwrite 7 with -1, and the setting would be lost by a save without an edit.
    QCOMPARE(p->rampPwmChannel->currentIndex(), -1);
    QCOMPARE(p->rampDacChannel->currentIndex(), -1);
    QCOMPARE(p->nitrogen.channel->currentIndex(), -1);
    QCOMPARE(p->air.channel->currentText(), QStringLiteral("PWM1"));
    p->accept();
    QCOMPARE(rig.attribute(LaserItem, "channel"), QStringLiteral("7"));
    QCOMPARE(rig.attribute(LaserItem, "channel-dac"), QStringLiteral("12"));
    QCOMPARE(rig.attribute(LaserItem, "channel-n2"), QStringLiteral("9"));
    QCOMPARE(rig.attribute(LaserItem, "channel-air"), QStringLiteral("3"));
    // The stored channel stays in force as well: the core object still holds 12 and the board is
    // told 12. The DAC choice can be checked this way because it is sent even with laser cutting
    // off.
    QCOMPARE(rig.core->laser_dac_channel, 12);
    QCOMPARE(rig.sent(1173), qint64(12));
    // A choice made replaces it.
    p->rampDacChannel->setCurrentIndex(2);
    p->accept();
    QCOMPARE(rig.attribute(LaserItem, "channel-dac"), QStringLiteral("2"));
    // The first accept's record is still in the recording, but sent() takes the last one, so 2 is
    // the answer rather than 12.
    QCOMPARE(rig.sent(1173), qint64(2));
}

// On a laser table the box shows laser cutting as on even where the item says no. Showing the page
// does not change the setting itself; the accept that follows does.
void TstK2TabLaser::laserTableChecksLaserCutting()
{
    LaserRig rig("<value name=\"cnc-laser-control-config\" laser-cutting=\"no\">0</value>\n"
                 "<text-value name=\"cnc-profile\">Laser-Cutting-Table</text-value>");
    // The machine type follows from the profile name, and this is the type the page has to
    // recognise. Checking it first separates a wrong type from a wrong page.
    QCOMPARE(rig.core->machineType(), 4);
    K2TabLaser *p = rig.show();
    // The core object still holds what the item said, so the tick in the box can only come from
    // the machine type.
    QVERIFY(!rig.core->laser_cutting);
    QVERIFY(p->laserCutting->isChecked());
    p->accept();
    // Accept turns the implied choice into a stored one, in the item and in the core object.
    QCOMPARE(rig.attribute(LaserItem, "laser-cutting"), QStringLiteral("yes"));
    QVERIFY(rig.core->laser_cutting);
}

// The RAMP switch greys its two channel choices and the labels named below, nothing else.
void TstK2TabLaser::rampSwitchGreysItsLabels()
{
    LaserRig rig("<value name=\"cnc-laser-control-config\" enabled=\"yes\">0</value>");
    K2TabLaser *p = rig.show();
    QVERIFY(p->rampEnabled->isChecked());
    // The texts stand in the order of the page's rampLabels, because the lists are compared
    // element by element. A label added to or moved in rampLabels has to be added or moved here
    // too.
    const QStringList following{"RAMP PWM Control Channel",
                                "RAMP DAC Control Channel",
                                "Focus Pulses Per Unit",
                                "Focus Limit switches Min,Max",
                                "Focus Soft Limits Min/Max",
                                "Focus Speed",
                                "Focus Acceleration Time [s]",
                                "HC Sensing Channel",
                                "HC Initial Sensor Ref",
                                "HC Initial Height",
                                "Probe Speed",
                                "HC PID P-Ratio -/+",
                                "HC PID I-Ratio -/+",
                                "HC Speed",
                                "HC Acceleration"};
    QStringList listed;
    for (const SLabel *l : p->rampLabels)
        listed << l->text();
    QCOMPARE(listed, following);

    // These editors belong to greyed labels but keep working, so their values can be changed with
    // the RAMP off. The two soft limit boxes are left out because they are disabled at all times.
    const QList<QWidget *> editors{p->focusEnabled,     p->focusPulses,   p->focusLimitMinus,
                                   p->focusLimitPlus,   p->focusSpeed,    p->focusAccelerationTime,
                                   p->focusCalibration, p->hcChannel,     p->hcInitialRef,
                                   p->hcInitialHeight,  p->probeSpeed,    p->hcKpMinus,
                                   p->hcKpPlus,         p->hcKiMinus,     p->hcKiPlus,
                                   p->hcSpeed,          p->hcAcceleration};
    // The switch starts checked, so going off first makes both passes a real change. Setting a
    // check box to the state it already has emits no toggled signal, and nothing would be
    // exercised.
    for (bool on : {false, true}) {
        p->rampEnabled->setChecked(on);
        QCOMPARE(p->rampPwmChannel->isEnabled(), on);
        QCOMPARE(p->rampDacChannel->isEnabled(), on);
        // Goes through all labels of the page, not just the listed ones, so a label greyed by
        // mistake is caught. With the switch off a label must be enabled exactly when its text is
        // not in the list. A disabled frame would fail here as well, since isEnabled() is false
        // for children of a disabled widget.
        for (const SLabel *l : p->page->findChildren<SLabel *>()) {
            QVERIFY2(l->isEnabled() == (on || !following.contains(l->text())),
                     qPrintable(l->text()));
        }
        for (const QWidget *w : editors)
            QVERIFY(w->isEnabled());
    }
    // The frames' first label stays as it is.
    p->rampEnabled->setChecked(false);
    // Without this flag the loop would pass silently if the label were renamed or moved to another
    // frame.
    bool focusTitleSeen = false;
    for (const SLabel *l : p->focusFrame->findChildren<SLabel *>()) {
        if (l->text() == QLatin1String("Focus Control Enabled")) {
            focusTitleSeen = true;
            QVERIFY(l->isEnabled());
        }
    }
    QVERIFY(focusTitleSeen);
}

// The columns are kept apart because accept treats them differently: the box may keep the typed
// text, the item may hold a tidied one, and the core object holds a number.
void TstK2TabLaser::acceptTypedTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("core");
    addTyped("probe x", "probe", "x", "50", "50", "50");
    // The item keeps the fraction while the core object cuts it off, so 120.7 is stored in full
    // and runs as 120.
    addTyped("probe truncated", "probe", "120.7", "120.7", "120.7", "120");
    // The replacements differ between the two sides: 5 for the plus gains and 30 for the minus
    // gains.
    addTyped("P plus x", "kpPlus", "x", "5", "5", "5");
    addTyped("P minus x", "kpMinus", "x", "30", "30", "30");
    addTyped("I plus x", "kiPlus", "x", "5", "5", "5");
    addTyped("I minus x", "kiMinus", "x", "30", "30", "30");
    addTyped("P plus 45", "kpPlus", "45", "45", "45", "45");
    addTyped("I minus 12", "kiMinus", "12", "12", "12", "12");
    addTyped("HC speed x", "hcSpeed", "x", "3000", "3000", "3000");
    // This attribute is written exactly as typed, blanks included, unlike the ratios, the height
    // and the reference, whose blanks are removed.
    addTyped("HC speed as typed", "hcSpeed", " 2500 ", " 2500 ", " 2500 ", "2500");
    // The HC speed must be a whole number. A fraction counts as not readable and brings the
    // replacement 3000, where the probe speed would accept the text and cut it.
    addTyped("HC speed not whole", "hcSpeed", "2500.5", "3000", "3000", "3000");
    addTyped("HC acceleration x", "hcAcc", "x", "3000", "3000", "3000");
    addTyped("HC acceleration 1800", "hcAcc", "1800", "1800", "1800", "1800");
    // A ratio that does not read leaves the typed text in the box, while the item and the core
    // object get 1.
    addTyped("O2 ratio x", "ratioO2", "x", "x", "1", "1");
    addTyped("O2 ratio 1.5", "ratioO2", "1.5", "1.5", "1.5", "1.5");
    addTyped("N2 ratio 2", "ratioN2", "2", "2", "2", "2");
    addTyped("air ratio 0.85", "ratioAir", " 0.85 ", " 0.85 ", "0.85", "0.85");
    addTyped("initial height", "hcHeight", " 1.5 ", " 1.5 ", "1.5", "1.5");
    // The height has no replacement text: the "x" goes into the box and the item unchanged, and
    // the core object counts it as 0.
    addTyped("initial height x", "hcHeight", "x", "x", "x", "0");
    addTyped("initial ref", "hcRef", "  512   ", "  512   ", "512", "512");
    // Runs of blanks inside the text shrink to one in the item, giving "5 1". That is still no
    // number, so the core object gets 0 rather than 5 or 51.
    addTyped("initial ref inner blanks", "hcRef", "5  1", "5  1", "5 1", "0");
    addTyped("acceleration time", "atime", " 0.05 ", " 0.05 ", "0.05", "0.05");
    addTyped("acceleration time x", "atime", "x", "0.02", "0.02", "0.02");
    // The item gets six significant digits, 0.123457, but the core object keeps 0.1234567. After a
    // reload the item's rounded value is what there is to read.
    addTyped("acceleration time fine", "atime", "0.1234567", "0.1234567", "0.123457", "0.1234567");
    // The pulses are stored as a number written out again, which drops the trailing zeros; the box
    // keeps the text as typed.
    addTyped("focus pulses 200.000", "pulses", "200.000", "200.000", "200", "200");
    addTyped("focus pulses 1600.5", "pulses", " 1600.5 ", " 1600.5 ", "1600.5", "1600.5");
}

// Types one text into one editor of a page showing the defaults and accepts. The remaining editors
// keep their loaded values, so a wrong result points to the editor under test. badTexts() runs
// through this function too.
void TstK2TabLaser::acceptTypedTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, attribute);
    QFETCH(QString, core);
    LaserRig rig;
    K2TabLaser *p = rig.show();
    QLineEdit *edit = editor(p, key);
    // Stops at a row whose key editor() does not know, before the null pointer is used.
    QVERIFY(edit);
    edit->setText(typed);
    p->accept();
    QCOMPARE(edit->text(), box);
    QCOMPARE(stored(rig, key), attribute);
    QCOMPARE(coreValue(rig, key), core);
}

// Empty, blank, letters, a number too large for a double and a negative number, in every
// editor: the replacement where the editor has one, and the text never reaches a division.
void TstK2TabLaser::badTexts_data()
{
    // Same five names and types as in acceptTypedTexts_data(), since acceptTypedTexts() fetches
    // them by name.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("core");
    // 1e999 has the form of a number but exceeds the range of a double, about 1.8e308, so the
    // conversion reports failure just as it does for letters.
    const QStringList unreadable{"", "  ", "abc", "1e999"};
    // key, what the box shows, the attribute and the core setting after an unreadable text, and
    // the three after "-3".
    const struct {
        const char *key;
        const char *box;
        const char *attribute;
        const char *core;
        // "-3" is a readable number and gets columns of its own. Nine of the ten editors in this
        // table take it as it stands; the focus pulses refuse it and keep 200.
        const char *minusBox;
        const char *minusAttribute;
        const char *minusCore;
    } editors[] = {
        {"probe", "50", "50", "50", "-3", "-3", "-3"},
        {"kpPlus", "5", "5", "5", "-3", "-3", "-3"},
        {"kpMinus", "30", "30", "30", "-3", "-3", "-3"},
        {"kiPlus", "5", "5", "5", "-3", "-3", "-3"},
        {"kiMinus", "30", "30", "30", "-3", "-3", "-3"},
        {"hcSpeed", "3000", "3000", "3000", "-3", "-3", "-3"},
        {"hcAcc", "3000", "3000", "3000", "-3", "-3", "-3"},
        {"focusSpeed", "1000", "1000", "1000", "-3", "-3", "-3"},
        {"atime", "0.02", "0.02", "0.02", "-3", "-3", "-3"},
        // The focus axis keeps its 200 pulses per unit, negative ones too.
        {"pulses", "200", "200", "200", "200", "200", "200"},
    };
    // Ten editors with five texts each make 50 rows here. The three ratios add 15 and the height
    // and reference 10, so the fifteen editors known to editor() are all covered.
    for (const auto &e : editors) {
        // The quotes in the row name keep the empty text and the two blanks apart in the test
        // output.
        for (const QString &text : unreadable)
            addTyped(qPrintable(QStringLiteral("%1 '%2'").arg(e.key, text)), e.key, text, e.box,
                     e.attribute, e.core);
        addTyped(qPrintable(QStringLiteral("%1 -3").arg(e.key)), e.key, "-3", e.minusBox,
                 e.minusAttribute, e.minusCore);
    }
    // The ratios keep the text and run at 1; the height and reference keep it and count 0.
    for (const char *key : {"ratioO2", "ratioN2", "ratioAir"}) {
        // The text stands for both the typed and the box column, because the ratio boxes are left
        // as typed.
        for (const QString &text : unreadable)
            addTyped(qPrintable(QStringLiteral("%1 '%2'").arg(key, text)), key, text, text, "1",
                     "1");
        addTyped(qPrintable(QStringLiteral("%1 -3").arg(key)), key, "-3", "-3", "-3", "-3");
    }
    // Runs parallel to the unreadable list and must keep its length and order: the two blanks at
    // index 1 become an empty text, while the others have nothing to strip.
    const QStringList simplifiedUnreadable{"", "", "abc", "1e999"};
    for (const char *key : {"hcHeight", "hcRef"}) {
        for (int i = 0; i < unreadable.size(); ++i)
            addTyped(qPrintable(QStringLiteral("%1 '%2'").arg(key, unreadable.at(i))), key,
                     unreadable.at(i), unreadable.at(i), simplifiedUnreadable.at(i), "0");
        addTyped(qPrintable(QStringLiteral("%1 -3").arg(key)), key, "-3", "-3", "-3", "-3");
    }
}

// The rows are fetched for the test function that is running, so the shared body sees the rows of
// badTexts_data() and failures are reported under this name.
void TstK2TabLaser::badTexts()
{
    acceptTypedTexts();
}

// The laser control item and the focus axis's item have separate columns, because they differ as
// soon as the text does not read.
void TstK2TabLaser::focusSpeedReachesBothItems_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("laserSpeed");
    QTest::addColumn<QString>("axisSpeed");
    QTest::addColumn<double>("coreSpeed");
    QTest::addColumn<int>("sent");
    QTest::newRow("blanks around") << " 250 "
                                   << " 250 "
                                   << "250"
                                   << "250" << 250.0 << 250;
    // The laser control item, the core object and the board get 1000, but the axis item keeps "x".
    QTest::newRow("letters") << "x"
                             << "1000"
                             << "1000"
                             << "x" << 1000.0 << 1000;
    // The blanks are reduced before the text goes to the axis item, giving "1 5". It still does
    // not read as a number, so the other places use 1000.
    QTest::newRow("inner blanks") << " 1  5 "
                                  << "1000"
                                  << "1000"
                                  << "1 5" << 1000.0 << 1000;
    // The fraction survives in both items and in the core object; it is cut to 1500 only on the
    // way to the board.
    QTest::newRow("fraction") << "1500.75"
                              << "1500.75"
                              << "1500.75"
                              << "1500.75" << 1500.75 << 1500;
}

// The focus axis's "speed" takes the text before the laser control item's replacement; the
// board gets the speed truncated to a whole number.
void TstK2TabLaser::focusSpeedReachesBothItems()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(QString, laserSpeed);
    QFETCH(QString, axisSpeed);
    QFETCH(double, coreSpeed);
    QFETCH(int, sent);
    LaserRig rig;
    K2TabLaser *p = rig.show();
    p->focusSpeed->setText(typed);
    // Empties the recording so that the two records checked below must come from this accept.
    rig.core->clear();
    p->accept();
    QCOMPARE(p->focusSpeed->text(), box);
    QCOMPARE(rig.attribute(LaserItem, "focus-speed"), laserSpeed);
    QCOMPARE(rig.attribute(FocusItem, "speed"), axisSpeed);
    QCOMPARE(rig.core->xml_cfg.laser_focus_speed, coreSpeed);
    // The one speed goes out under two codes, and both must carry the same whole number.
    QCOMPARE(rig.sent(8492), qint64(sent));
    QCOMPARE(rig.sent(8494), qint64(sent));
}

// Follows the enable switch, the scale and the limit inputs through accept into the item, the core
// object and the records for the board, then switches the axis off again.
void TstK2TabLaser::acceptWritesTheFocusAxis()
{
    LaserRig rig;
    K2TabLaser *p = rig.show();
    p->focusEnabled->setChecked(true);
    p->focusPulses->setText("200.000");
    p->focusLimitMinus->setValue(12);
    p->focusLimitPlus->setValue(13);
    p->focusAccelerationTime->setText("0.05");
    rig.core->clear();
    p->accept();
    QCOMPARE(rig.attribute(FocusItem, "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(FocusItem, "pulses-per-unit"), QStringLiteral("200"));
    QCOMPARE(rig.attribute(FocusItem, "hlimit-minus"), QStringLiteral("12"));
    QCOMPARE(rig.attribute(FocusItem, "hlimit-plus"), QStringLiteral("13"));
    // The settings are attributes; the value of the item itself must stay 0.
    QCOMPARE(rig.value(FocusItem), 0.0);
    // A reference into the live core object, which accept changes in place, so the checks see the
    // settings after the accept.
    const axis_plus_cfg_t &focus = rig.core->axes_plus[1];
    QVERIFY(focus.plus_enabled);
    QCOMPARE(focus.plus_hlimit_minus, 12);
    QCOMPARE(focus.plus_hlimit_plus, 13);
    // The acceleration time goes to the laser control item; the axis's acceleration stays.
    QCOMPARE(rig.attribute(FocusItem, "acceleration"), QString());
    // The time is typed in seconds and kept in seconds here; the board gets it in milliseconds,
    // 0.05 * 1000 = 50.
    QCOMPARE(rig.attribute(LaserItem, "atime"), QStringLiteral("0.05"));
    QCOMPARE(rig.core->xml_cfg.laser_atime, 0.05);
    // 200 pulses per unit as thousandths, 50 ms twice, the limit inputs 13 and 12.
    QCOMPARE(rig.sent(8491), qint64(200000));
    QCOMPARE(rig.sent(8493), qint64(50));
    QCOMPARE(rig.sent(8495), qint64(50));
    // Both inputs share one record: the plus input in the higher byte and the minus input in the
    // lower, 13 * 256 + 12 = 3340. Swapping them would give 3085.
    QCOMPARE(rig.sent(8505), qint64(13 * 256 + 12));

    // The way back is checked too, so that accept writes "no" and clears the flag instead of
    // merely setting it when the box is ticked.
    p->focusEnabled->setChecked(false);
    p->accept();
    QCOMPARE(rig.attribute(FocusItem, "enabled"), QStringLiteral("no"));
    QVERIFY(!rig.core->axes_plus[1].plus_enabled);
}

void TstK2TabLaser::focusWithoutLimitInputsKeepsNone()
{
    // A focus axis that names no hard-limit inputs holds none (-1); the boxes show 0. A save
    // without an edit must not put a limit switch on input 0.
    LaserRig rig("<value name=\"cnc-laser-control-config\">0</value>\n"
                 "<value name=\"cnc-controller-axes-plus1-configuration\" "
                 "pulses-per-unit=\"200\" enabled=\"yes\">0</value>");
    // The starting point matters: -1 means no input, and 0 is a real input number, so the two must
    // not be confused.
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_minus, -1);
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_plus, -1);
    K2TabLaser *p = rig.show();
    // The box shows 0 for the missing input, which makes it look the same as a choice of input 0.
    // The page has to tell them apart by whether the box was changed.
    QCOMPARE(p->focusLimitMinus->value(), 0);
    p->accept();
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_minus, -1);
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_plus, -1);
    // The item named no inputs before; after accept it says -1 outright, so a later load gets
    // "none" from the attribute.
    QCOMPARE(rig.attribute(FocusItem, "hlimit-minus"), QStringLiteral("-1"));
    QCOMPARE(rig.attribute(FocusItem, "hlimit-plus"), QStringLiteral("-1"));

    // A box the operator sets, to 0 on purpose or to another input, is taken as it stands.
    p->focusLimitMinus->setValue(7);
    // Going through 7 makes this a real change: a spin box already at 0 emits no valueChanged when
    // it is set to 0. The box then shows 0 as before, but accept must store 0 instead of -1.
    p->focusLimitMinus->setValue(0);
    p->focusLimitPlus->setValue(9);
    p->accept();
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_minus, 0);
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_plus, 9);
}

// The last two rows are proper numbers, yet they are refused like the texts that do not read: 0
// and 0.001 are too small for a scale.
void TstK2TabLaser::focusPulsesThatDoNotReadKeepTheScale_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "x";
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("below the smallest") << "0.001";
}

// A scale that does not read would reach the board as 0 pulses, while the next profile load
// reads the item as 1: the scale in force stays in the box, the item and the core object, and
// is what the board gets, now and after a reload.
void TstK2TabLaser::focusPulsesThatDoNotReadKeepTheScale()
{
    QFETCH(QString, typed);
    LaserRig rig;
    K2TabLaser *p = rig.show();
    p->focusPulses->setText(typed);
    rig.core->clear();
    p->accept();
    QCOMPARE(p->focusPulses->text(), QStringLiteral("200"));
    QCOMPARE(rig.attribute(FocusItem, "pulses-per-unit"), QStringLiteral("200"));
    QCOMPARE(rig.core->axes_plus[1].plus_pulses_per_unit, 200.0);
    // The board gets the old scale in thousandths, 200 * 1000 = 200000, and not a record made from
    // the refused text.
    QCOMPARE(rig.sent(8491), qint64(200000));
    // Loads the stored item into a new core object, which would reveal a bad text left in the item
    // even if the live setting had been kept.
    rig.reloadAndShow();
    QCOMPARE(rig.core->axes_plus[1].plus_pulses_per_unit, 200.0);
    // Reads through rig.page because the reload deleted the page p points to.
    QCOMPARE(rig.page->focusPulses->text(), QStringLiteral("200"));
}

// fullSet says whether the board gets the whole configuration or just the RAMP state and the DAC
// choice. The four rows use different DAC choices, so a fixed or left-over number would not pass
// them.
void TstK2TabLaser::acceptSendsTheLaserConfiguration_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("laserCutting");
    QTest::addColumn<bool>("ramp");
    QTest::addColumn<int>("dac");
    QTest::addColumn<bool>("fullSet");
    const QByteArray cutting = "<text-value name=\"cnc-profile\">Cutting-Table</text-value>";
    const QByteArray laserTable =
        "<text-value name=\"cnc-profile\">Laser-Cutting-Table</text-value>";
    QTest::newRow("laser cutting on") << cutting << true << true << 3 << true;
    QTest::newRow("laser cutting on, RAMP off") << cutting << true << false << 8 << true;
    // Laser cutting is switched off on the page here, so the machine type alone has to bring the
    // full set.
    QTest::newRow("laser table") << laserTable << false << false << 5 << true;
    QTest::newRow("laser cutting off") << cutting << false << true << 2 << false;
}

// After the nominal power, the laser configuration: the RAMP state and the DAC choice always,
// the rest only for laser cutting or on a laser table.
void TstK2TabLaser::acceptSendsTheLaserConfiguration()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, laserCutting);
    QFETCH(bool, ramp);
    QFETCH(int, dac);
    QFETCH(bool, fullSet);
    LaserRig rig(LaserProfile + "\n" + profile);
    K2TabLaser *p = rig.show();
    // Set in both directions, because on a laser table the page comes up with this box ticked.
    p->laserCutting->setChecked(laserCutting);
    p->rampEnabled->setChecked(ramp);
    p->rampDacChannel->setCurrentIndex(dac);
    p->rampPwmChannel->setCurrentIndex(1);
    p->hcChannel->setValue(6);
    p->probeSpeed->setText("420");
    // Chosen to show the conversions: 812.6 is rounded to 813, and 1.25 is sent in thousandths as
    // 1250.
    p->hcInitialRef->setText("812.6");
    p->hcInitialHeight->setText("1.25");
    p->nominalPower->setValue(3000);
    rig.core->clear();
    p->accept();
    QCOMPARE(rig.core->getFVariable(8295), 3000.0);
    QCOMPARE(rig.value(PowerItem), 3000.0);

    // Takes the records of all codes in the order sent, since their order is part of what is
    // checked.
    const QList<QVector<quint16>> records = mailboxRecords(*rig.core);
    // Finds the record that opens the laser configuration, so that whatever accept sends before it
    // does not have to be listed here. If the code occurs more than once, the last one counts.
    int rampAt = -1;
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i).value(0) == 1184)
            rampAt = i;
    }
    // Guards the lookups below: at() must not be given -1, nor an index past the end.
    QVERIFY(rampAt >= 0);
    QCOMPARE(records.at(rampAt), shortRecord(1184, ramp ? 1 : 0));
    QVERIFY(rampAt + 1 < records.size());
    QCOMPARE(records.at(rampAt + 1), shortRecord(1173, quint32(dac)));
    if (!fullSet) {
        // Exactly two records from the RAMP state on, so anything sent after the DAC choice fails
        // the row.
        QCOMPARE(records.size(), rampAt + 2);
        return;
    }
    QList<int> codes;
    for (int i = rampAt + 2; i < records.size(); ++i)
        codes << records.at(i).value(0);
    // The full set is compared as one list, which catches a missing, an extra and a misplaced
    // record alike. It also fixes 1196 as the final one, which the last check relies on.
    QCOMPARE(codes, (QList<int>{64, 65, 8031, 1172, 68, 70, 66, 1189, 1192, 1193, 1196}));
    QCOMPARE(rig.sent(8031), qint64(6));
    QCOMPARE(rig.sent(1172), qint64(1));
    QCOMPARE(rig.sent(1189), qint64(420));
    QCOMPARE(rig.sent(1192), qint64(813));
    QCOMPARE(rig.sent(1193), qint64(1250));
    // Outputs on 31, beam 30, gas 1 and 2 on 29, one byte each.
    QCOMPARE(records.last(), shortRecord(1196, 0x1E1D1D1Fu));
}

// What accept writes, saved and loaded into a new core object, shows again on the page.
void TstK2TabLaser::acceptedValuesComeBackAfterAReload()
{
    // The numbers differ from the defaults, and the seven outputs differ from one another, so two
    // attributes swapped between saving and loading would show up.
    LaserRig rig;
    K2TabLaser *p = rig.show();
    p->laserCutting->setChecked(true);
    p->laserOn->setValue(11);
    p->laserBeam->setValue(12);
    p->laserGas1->setValue(13);
    p->laserGas2->setValue(14);
    p->air.output->setValue(20);
    p->air.channel->setCurrentIndex(3);
    p->oxygen.output->setValue(21);
    p->oxygen.channel->setCurrentIndex(1);
    p->oxygen.ratio->setText("1.5");
    p->nitrogen.output->setValue(22);
    p->nitrogen.channel->setCurrentIndex(2);
    p->nitrogen.ratio->setText("2");
    p->nominalPower->setValue(4000);
    p->dieBoard->setChecked(true);
    p->rampEnabled->setChecked(true);
    // The same index means different outputs in the two kinds of list: 3 is PWM4 here but PWM1 for
    // the air channel above.
    p->rampPwmChannel->setCurrentIndex(3);
    p->rampDacChannel->setCurrentIndex(6);
    p->focusEnabled->setChecked(true);
    p->focusPulses->setText("1600.5");
    p->focusSpeed->setText("750");
    p->focusAccelerationTime->setText("0.08");
    p->hcChannel->setValue(9);
    p->hcInitialRef->setText("640");
    p->hcInitialHeight->setText("1.2");
    p->probeSpeed->setText("300");
    p->hcKpMinus->setText("40");
    p->hcKpPlus->setText("45");
    p->hcKiMinus->setText("20");
    p->hcKiPlus->setText("25");
    p->hcSpeed->setText("2400");
    p->hcAcceleration->setText("1600");
    p->accept();
    // A sample of the attributes is read before the reload, so a failure tells whether writing or
    // reading went wrong.
    QCOMPARE(rig.attribute(LaserItem, "laser-beam"), QStringLiteral("12"));
    // This switch is stored as "1", whereas the RAMP and laser cutting switches are stored as
    // "yes" or "no".
    QCOMPARE(rig.attribute(LaserItem, "die-board"), QStringLiteral("1"));
    QCOMPARE(rig.attribute(LaserItem, "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(LaserItem, "channel"), QStringLiteral("3"));
    QCOMPARE(rig.attribute(LaserItem, "channel-dac"), QStringLiteral("6"));
    QCOMPARE(rig.attribute(LaserItem, "channel-air"), QStringLiteral("3"));
    QCOMPARE(rig.attribute(LaserItem, "laser-n2"), QStringLiteral("22"));

    rig.reloadAndShow();
    // The old page was deleted by the reload, so p has to be pointed at the new one before it is
    // used again.
    p = rig.page;
    QVERIFY(p->laserCutting->isChecked());
    QCOMPARE(p->laserOn->value(), 11);
    QCOMPARE(p->laserBeam->value(), 12);
    QCOMPARE(p->laserGas1->value(), 13);
    QCOMPARE(p->laserGas2->value(), 14);
    QCOMPARE(p->air.output->value(), 20);
    // Compares the names shown instead of the indexes, which also ties the stored numbers to the
    // right choices.
    QCOMPARE(p->air.channel->currentText(), QStringLiteral("PWM1"));
    QCOMPARE(p->oxygen.output->value(), 21);
    QCOMPARE(p->oxygen.channel->currentText(), QStringLiteral("DAC1"));
    QCOMPARE(p->oxygen.ratio->text(), QStringLiteral("1.5"));
    QCOMPARE(p->nitrogen.output->value(), 22);
    QCOMPARE(p->nitrogen.channel->currentText(), QStringLiteral("DAC2"));
    QCOMPARE(p->nitrogen.ratio->text(), QStringLiteral("2"));
    QCOMPARE(p->nominalPower->value(), 4000);
    QVERIFY(p->dieBoard->isChecked());
    QVERIFY(p->rampEnabled->isChecked());
    QCOMPARE(p->rampPwmChannel->currentText(), QStringLiteral("PWM4"));
    QCOMPARE(p->rampDacChannel->currentText(), QStringLiteral("DAC6"));
    QVERIFY(p->focusEnabled->isChecked());
    QCOMPARE(p->focusPulses->text(), QStringLiteral("1600.5"));
    QCOMPARE(p->focusSpeed->text(), QStringLiteral("750"));
    QCOMPARE(p->focusAccelerationTime->text(), QStringLiteral("0.08"));
    QCOMPARE(p->hcChannel->value(), 9);
    QCOMPARE(p->hcInitialRef->text(), QStringLiteral("640"));
    QCOMPARE(p->hcInitialHeight->text(), QStringLiteral("1.2"));
    QCOMPARE(p->probeSpeed->text(), QStringLiteral("300"));
    QCOMPARE(p->hcKpMinus->text(), QStringLiteral("40"));
    QCOMPARE(p->hcKpPlus->text(), QStringLiteral("45"));
    QCOMPARE(p->hcKiMinus->text(), QStringLiteral("20"));
    QCOMPARE(p->hcKiPlus->text(), QStringLiteral("25"));
    QCOMPARE(p->hcSpeed->text(), QStringLiteral("2400"));
    QCOMPARE(p->hcAcceleration->text(), QStringLiteral("1600"));
}

// Accept on a hidden page must leave the items, the variable and the board alone, even with edits
// waiting in the boxes.
void TstK2TabLaser::hiddenAcceptWritesNothing()
{
    // The profile leaves out the laser control and focus items, so finding either of them
    // afterwards proves that accept wrote something.
    LaserRig rig("<value name=\"cnc-gvariable-8295\">2000</value>");
    K2TabLaser *p = rig.show();
    // Two edits that a visible page would store: one for the laser control item, one for the
    // power. They are made before hiding, as showing the page again would drop them.
    p->laserBeam->setValue(12);
    p->nominalPower->setValue(5000);
    p->hide();
    rig.core->clear();
    p->accept();
    QVERIFY(!rig.core->getItem(LaserItem));
    QVERIFY(!rig.core->getItem(FocusItem));
    // The variable and its item still hold the loaded 2000, not the 5000 in the box.
    QCOMPARE(rig.core->getFVariable(8295), 2000.0);
    QCOMPARE(rig.value(PowerItem), 2000.0);
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
    // Never shown: nothing built, nothing written.
    K2TabLaser unshown;
    // With nothing built there are no editors to read, so accept has to return before it touches
    // one.
    unshown.accept();
    QVERIFY(!rig.core->getItem(LaserItem));
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
ZEL_TEST(TstK2TabLaser)
#include "tst_k2tablaser.moc"
