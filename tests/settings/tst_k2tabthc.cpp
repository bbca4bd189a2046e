// The torch height control page "THC": the enable state after every load and on a click, the
// PID sync of the gain fields, the ratio copied to the custom screen, what it loads from the
// profile, what accept writes back and pushes to the board (in order), texts that do not read,
// a missing PLC item, and accept while hidden.
#include "settingspagerig.h"

#include <core/kdiskmanager.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabthc.h>
#include <support/devicerig.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace ThcPageTest
{

// The PLC configuration document with the enable item at `value`, or with another item only.
QByteArray plcWith(const char *pname, const char *value)
{
    // Both arguments go into the XML as they stand, unescaped, so they must hold no quote,
    // ampersand or angle bracket. The document has one function with one value, which is how a
    // test gets a PLC configuration that lacks the enable item: it passes another pname.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plc-configuration "
                      "version=\"1.0\">\n<plc-function name=\"THC\" alias=\"\">\n<value "
                      "number=\"1\" pname=\"") +
           pname + "\" type=\"int\">" + value +
           "</value>\n</plc-function>\n</plc-configuration>\n";
}
// These three are built when the program starts, in the order written, and ThcOn is also the rig's
// default document. A row that is about something else therefore runs with the THC enabled unless
// it names another document.
const QByteArray ThcOn = plcWith("plc-var-thc-enabled", "1");
const QByteArray ThcOff = plcWith("plc-var-thc-enabled", "0");
const QByteArray OtherPlc = plcWith("plc-m08-delay", "0");

// One profile item: `<value name="name" attributes>value</value>`.
QByteArray item(const char *name, const char *value, const char *attributes = "")
{
    // Items are joined with + into one profile, and their order in that string is the order in the
    // document, which some tests rely on. Attributes are passed ready quoted, such as
    // pid_sync="1", and nothing is escaped.
    return QByteArray("<value name=\"") + name + "\" " + attributes + ">" + value + "</value>\n";
}

// The page on a core object of type `Core` over its own profile (and PLC configuration
// document, when given), HOME and working directory at temporary folders, shown in a parent.
template <class Core> struct ThcRigOf : SettingsPageRigOf<Core> {
    // An empty plc stands for no PLC document at all, which is a different case from OtherPlc,
    // where the document exists without the enable item. The other document of the pair stays
    // empty for every rig here.
    explicit ThcRigOf(const QByteArray &items = QByteArray(), const QByteArray &plc = ThcOn)
        : SettingsPageRigOf<Core>(items, RigHome::Temporary, RigDocuments{QByteArray(), plc})
    {
    }
    // Builds a new parent and page on the rig's core, so it can be called again after a reload.
    // The page is a child of the parent and is deleted with it. A wait that times out only warns,
    // and the page is returned all the same.
    K2TabTHC *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 900);
        page = new K2TabTHC(parent.get());
        page->resize(1000, 900);
        // Showing the parent shows the page too, as a child that was not hidden. The wait tests
        // the pointer before the visibility because thcEnabled may still be null when the first
        // check runs.
        parent->show();
        // The controls made during the show appear once the show has been handled.
        if (!QTest::qWaitFor([this] { return page->thcEnabled && page->thcEnabled->isVisible(); }))
            qWarning("The page's controls did not appear");
        return page;
    }
    // The page's next show: it loads again.
    void showAgain()
    {
        // The hide is needed: show() on a widget that is already visible sends no new show event,
        // so the page would not load a second time.
        page->hide();
        page->show();
    }
    std::unique_ptr<QWidget> parent;
    // Not owned here. It goes stale as soon as parent is reset, until show() sets it again.
    K2TabTHC *page = nullptr;
};
using ThcRig = ThcRigOf<RecordingCore>;

// The control of a short name.
QWidget *control(K2TabTHC *p, const QString &key)
{
    // Unit keys count from 1 and the arrays from 0: "unit3" gives feedbackChannel[2]. The number
    // is not range checked, so only 1 to 4 may be used with "unit" and "ref".
    if (key.startsWith("unit"))
        return p->feedbackChannel[size_t(key.mid(4).toInt() - 1)];
    if (key.startsWith("ref"))
        return p->arcVoltageRef[size_t(key.mid(3).toInt() - 1)];
    // The map is made anew on each call because it holds the pointers of the page passed in, and a
    // test may show a second page. A key that is not listed gives null, which probe() reports as
    // unknown and typeInto() turns into a failure.
    const QMap<QString, QWidget *> controls{
        {"enabled", p->thcEnabled},   {"count", p->unitCount},       {"ratio", p->voltageRatio},
        {"speed", p->maxSpeed},       {"accel", p->accelRatio},      {"lowOn", p->lowSpeedEnabled},
        {"low", p->lowSpeed},         {"port", p->lowSpeedPort},     {"radius", p->offRadius},
        {"diff", p->alarmDifference}, {"rise", p->alarmRise},        {"start", p->startDelay},
        {"restart", p->restartDelay}, {"sync", p->pidSync},          {"pP", p->pPos},
        {"pN", p->pNeg},              {"iP", p->iPos},               {"iN", p->iNeg},
        {"thcOff", p->thcPreOff},     {"cutOff", p->cuttingPreOff},  {"jogOk", p->jogAccepted},
        {"jog", p->jogRatio},         {"jogBase", p->jogBase},       {"measure", p->measureStep},
        {"dc", p->dcMotor},           {"pwm", p->pwmOutput},         {"dir", p->dirOutput},
        {"plus0", p->axisPlus0},      {"plus1", p->axisPlus1},       {"deadZone", p->deadZone}};
    return controls.value(key);
}

// QString::number with its defaults keeps six significant digits, so expected texts must be
// written in that form: 1250.4 stays "1250.4", but 1234567 would read "1.23457e+06".
QString number(double x)
{
    // -0 shows as 0.
    return QString::number(x + 0.0);
}

// The values written to (slave, variable), in order, joined by ",".
QString writesTo(const RecordingCore &core, int slave, int variable)
{
    // One write command can carry several variables: each set bit of the mask stands for variable
    // first + bit, and the values are packed in the order of the set bits. With first 16 and mask
    // binary 1011, the values 0, 1 and 2 belong to variables 16, 17 and 19. No matching write
    // gives an empty text, so "writes:5:9=" asserts that nothing was sent.
    QStringList values;
    for (const VariableWrite &w : core.writes()) {
        if (w.slave != slave)
            continue;
        int k = 0;
        for (int bit = 0; bit < 32; ++bit) {
            if (!(w.mask & (1u << bit)))
                continue;
            // The value is read as signed 16 bits, so a gain of -2 compares as "-2" and not as
            // 65534. The size check covers a mask with more bits than values.
            if (w.first + bit == variable && k < w.values.size())
                values << QString::number(qint16(w.values.at(k)));
            // k counts set bits, not matches, so it must advance for the variables that were not
            // asked for too; otherwise every later value would be taken from the wrong place.
            ++k;
        }
    }
    return values.join(',');
}

// The port of the last PLC event table sent (its low-speed record follows the events).
QString eventsPort(const RecordingCore &core)
{
    // Each matching table overwrites the port, so the last one sent decides, and "none" remains
    // when there was no such table.
    QString port = QStringLiteral("none");
    for (const DeviceCommand &c : core.deviceCommands()) {
        if (c.command == 120 && c.payload.size() >= 2 && c.payload.at(0) == 4) {
            // The count in byte 1 includes the low-speed record, hence the minus 1. Two header
            // bytes and six bytes per event come before that record, and the port is its second
            // byte: with a count of 3 there are 2 events, and the port is at 3 + 12 = 15.
            const int events = quint8(c.payload.at(1)) - 1;
            port = QString::number(quint8(c.payload.at(3 + 6 * events)));
        }
    }
    return port;
}

// The state of one control or core setting, by a short name: a control's text, value or
// check, "mode1" to "mode4" and "code1" to "code4" (the units' kinds and codes), "core.x" of
// the core object, "G<n>", "item:<name>" (its value), "attr:<item>:<attribute>",
// "writes:<slave>:<variable>".
template <class Core> QString probe(const ThcRigOf<Core> &rig, const QString &key)
{
    // Prefixes are tried first, then the "core." names, then the controls. The prefix tests are
    // plain startsWith calls, so a new control or core name must not begin with "mode", "code" or
    // a capital G, or it would be read as a number key.
    K2TabTHC *p = rig.page;
    ZelCNC *c = rig.core.get();
    if (key.startsWith("mode"))
        return QString::number(c->thc_control[size_t(key.mid(4).toInt() - 1)]);
    if (key.startsWith("code"))
        return QString::number(c->thc_channel[size_t(key.mid(4).toInt() - 1)]);
    if (key.startsWith('G'))
        return number(c->getFVariable(key.mid(1).toInt()));
    if (key.startsWith("item:")) {
        // An absent item gives its own text instead of 0, so a row can tell "stored as 0" from
        // "not created" or "removed".
        const KXmlItem *found = c->getItem(key.mid(5));
        return found ? number(found->Value) : QStringLiteral("<no item>");
    }
    if (key.startsWith("attr:"))
        return rig.attribute(key.section(':', 1, 1), key.section(':', 2, 2));
    if (key.startsWith("writes:")) {
        // The test has to be made at compile time: this template is also instantiated for
        // WriteRecordingCore, whose writes() is searched for texts, and writesTo() takes a
        // RecordingCore. For such a core the branch is discarded and the probe answers "<no
        // recorder>".
        if constexpr (std::is_base_of_v<RecordingCore, Core>)
            return writesTo(*rig.core, key.section(':', 1, 1).toInt(), key.section(':', 2, 2).toInt());
        return QStringLiteral("<no recorder>");
    }
    if (key == "events.port") {
        if constexpr (std::is_base_of_v<RecordingCore, Core>)
            return eventsPort(*rig.core);
        return QStringLiteral("<no recorder>");
    }
    // The values are wrapped in functions so that only the one asked for is read, at the moment of
    // the probe. A new core setting needs one more entry here, and its key must start with "core."
    // to stay apart from the control keys.
    const QMap<QString, std::function<QString()>> core{
        {"core.enabled", [c] { return number(c->thcEnabled()); }},
        {"core.count", [c] { return number(c->thc_count); }},
        {"core.kv", [c] { return number(c->thc_arc_voltage_kv); }},
        {"core.speed", [c] { return number(c->thc_speed); }},
        {"core.accel", [c] { return number(c->thc_accel_ratio); }},
        {"core.lowOn", [c] { return number(c->thc_low_speed_enabled); }},
        {"core.lowPercent", [c] { return number(c->thc_low_speed_percent); }},
        {"core.port", [c] { return number(c->thc_low_speed_port); }},
        {"core.radius", [c] { return number(c->thc_low_speed_radius); }},
        {"core.kerfRef", [c] { return number(c->thc_kerf_ref); }},
        {"core.kerfDiff", [c] { return number(c->thc_kerf_diff); }},
        {"core.onDelay", [c] { return number(c->thc_on_delay); }},
        {"core.restart", [c] { return number(c->thc_restart_delay); }},
        {"core.thcOff", [c] { return number(c->xml_cfg.thc_time_pre_off); }},
        {"core.cutOff", [c] { return number(c->xml_cfg.cutting_time_pre_off); }},
        {"core.jogBase", [c] { return number(c->thc_based_on); }},
        {"core.jogOk", [c] { return number(c->thc_jog_accepted); }},
        {"core.dc", [c] { return number(c->thc_dc_control); }},
        {"core.plus0", [c] { return number(c->thc_axis_plus0); }},
        {"core.plus1", [c] { return number(c->thc_axis_plus1); }},
        {"core.deadZone", [c] { return number(c->thc_dead_zone); }},
        {"core.pP", [c] { return number(c->thc_p_pos); }},
        {"core.pN", [c] { return number(c->thc_p_neg); }},
        {"core.iP", [c] { return number(c->thc_i_pos); }},
        {"core.iN", [c] { return number(c->thc_i_neg); }}};
    if (core.contains(key))
        return core.value(key)();
    // qobject_cast accepts null, so an unknown key falls through all four casts to the text at the
    // end. That text then differs from the expected pair, and the failure shows the key that was
    // misspelt.
    QWidget *w = control(p, key);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *box = qobject_cast<QCheckBox *>(w))
        return box->isChecked() ? "1" : "0";
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return QString::number(spin->value());
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return QStringLiteral("<unknown probe %1>").arg(key);
}

// The key ends at the first "=", and the whole pair is compared, so a failure prints the key with
// both values. Spaces count: "ref1= 98.5" expects a leading blank. A failed QCOMPARE returns from
// this helper only; the test is marked as failed, but the caller's next lines still run.
template <class Core> void compareProbes(const ThcRigOf<Core> &rig, const QStringList &expected)
{
    for (const QString &pair : expected) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + '=' + probe(rig, key), pair);
    }
}

// Types "key=text" into the controls: a line edit's text, a check box (1 or 0), a spin box's
// value, a combo box's index.
void typeInto(K2TabTHC *p, const QStringList &edits)
{
    // The text is everything after the first "=", blanks included. Setting values from code also
    // works on disabled controls, so rows with the THC off can fill fields a user could not reach.
    // It sends no clicked() signal, which is why the test of the enabled controls uses real mouse
    // clicks.
    for (const QString &pair : edits) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString text = pair.section(QLatin1Char('='), 1);
        QWidget *w = control(p, key);
        // Stops at the first unknown key, so the remaining edits of the list are not made.
        QVERIFY2(w, qPrintable(key));
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(text);
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            box->setChecked(text == "1");
        else if (auto *spin = qobject_cast<QSpinBox *>(w))
            spin->setValue(text.toInt());
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(text.toInt());
    }
}

// The index of the first device command from `from` on that `match` accepts, -1 when none.
template <class Match> int firstCommand(const QList<DeviceCommand> &commands, int from, Match match)
{
    // A negative start is raised to 0, so the -1 of an earlier search can be passed on without
    // indexing before the list. The start itself is included, which is why callers that chain
    // searches compare the results with ">" to demand two different commands.
    for (int i = qMax(0, from); i < commands.size(); ++i)
        if (match(commands.at(i)))
            return i;
    return -1;
}

// A variable write of (slave, variable) among a device command's writes.
bool writes(const DeviceCommand &c, int slave, int variable)
{
    // The command number is checked before decoding, since the payload of another command has
    // another layout. The mask is read as in writesTo(), but only the presence of the variable
    // matters here, not its value.
    if (c.command != VariableWrite::Command)
        return false;
    const VariableWrite w = VariableWrite::decode(c.payload);
    if (w.slave != slave)
        return false;
    for (int bit = 0; bit < 32; ++bit)
        if ((w.mask & (1u << bit)) && w.first + bit == variable)
            return true;
    return false;
}

// The first payload byte tells the tables of command 120 apart. The empty check has to come before
// the access, because at(0) on an empty array is out of bounds.
bool plcTable(const DeviceCommand &c, int kind)
{
    return c.command == 120 && !c.payload.isEmpty() && c.payload.at(0) == kind;
}

// An item of the custom-screen document, under `parent` (the root when null).
KXmlItem *screenItem(ZelCNC &core, const QStringList &attributes, KXmlItem *parent = nullptr)
{
    // append() adds below the document's Tail, so Tail is moved to the wanted parent first and put
    // back to Root afterwards. Without the second step a later append could land inside that
    // parent. The returned item belongs to the document, and callers keep it only to look at its
    // attributes.
    KXmlConfig *doc = core.registry().screenDocument();
    doc->Tail = parent ? parent : doc->Root;
    KXmlItem *added = doc->append(QStringLiteral("gitem"));
    for (const QString &pair : attributes)
        added->setAttribute(pair.section('=', 0, 0), pair.section('=', 1));
    doc->Tail = doc->Root;
    return added;
}

} // namespace ThcPageTest

using namespace ThcPageTest;

// Each slot is run by Qt Test, and a slot ending in _data supplies the rows for the slot of the
// same name. QFETCH finds a column by the variable's name and type, so both must match the
// addColumn call. Every test builds its own rig, or a new one per row, so no row depends on
// another having run.
class TstK2TabTHC : public QObject
{
    Q_OBJECT

private slots:
    void enabledState_data();
    void enabledState();
    void disabledSetKeepsTheCuttingPreOff();
    void pidSync_data();
    void pidSync();
    void voltageRatioReachesTheScreen();
    void voltageRatioFlagsTheScreen_data();
    void voltageRatioFlagsTheScreen();
    void load_data();
    void load();
    void acceptWritesAndPushes();
    void acceptValues_data();
    void acceptValues();
    void badInput_data();
    void badInput();
    void missingPlcItem_data();
    void missingPlcItem();
    void hiddenAcceptWritesNothing();
    void alarmsSurviveTheNextStart_data();
    void alarmsSurviveTheNextStart();
};

// The rows fix the order of the sources: the PLC item wins when it exists, then variable 5702
// rounded to a whole number (0.6 gives 1, so on), and with neither the THC is off. The two on and
// off rows with the PLC item hold the opposite value in 5702, so reading the wrong source fails.
void TstK2TabTHC::enabledState_data()
{
    QTest::addColumn<QByteArray>("plc");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("checked");
    QTest::newRow("PLC item on") << ThcOn << item("cnc-gvariable-5702", "0") << true;
    QTest::newRow("PLC item off decides over 5702")
        << ThcOff << item("cnc-gvariable-5702", "1") << false;
    QTest::newRow("no PLC item: 5702 on") << OtherPlc << item("cnc-gvariable-5702", "1") << true;
    QTest::newRow("no PLC document: 5702 0.6 rounds on")
        << QByteArray() << item("cnc-gvariable-5702", "0.6") << true;
    QTest::newRow("neither") << QByteArray() << QByteArray() << false;
}

void TstK2TabTHC::enabledState()
{
    // The state is checked in three places, since they could part: the box, the core's own
    // setting, and a control that depends on it.
    QFETCH(QByteArray, plc);
    QFETCH(QByteArray, items);
    QFETCH(bool, checked);
    ThcRig rig(items, plc);
    rig.show();
    QCOMPARE(rig.page->thcEnabled->isChecked(), checked);
    QCOMPARE(rig.core->thcEnabled(), checked ? 1 : 0);
    // A loaded state applies without a click.
    QCOMPARE(rig.page->maxSpeed->isEnabled(), checked);
}

void TstK2TabTHC::disabledSetKeepsTheCuttingPreOff()
{
    // The profile holds 1.5 for the THC pre-off and 0.8 for the cutting pre-off. Loading with the
    // THC off shows 0 for the first and leaves the second, and the click that enables the THC does
    // not bring the 1.5 back, so checkState() expects "0" and "0.8" in both states.
    ThcRig rig(item("thc-time-pre-off", "1.5") + item("cutting-time-pre-off", "0.8") +
                   item("cnc-height-control-config", "0", "thc_count=\"1\" thc0=\"17\""),
               ThcOff);
    K2TabTHC *p = rig.show();
    // These stay usable whatever the enable state is. A control added to the page belongs in this
    // list or the next one, or its state goes unchecked here. The unit arrays are represented by
    // their first and last element.
    const QList<QWidget *> neverDisabled{p->thcEnabled,   p->unitCount,  p->voltageRatio,
                                         p->alarmDifference, p->alarmRise, p->pidSync,
                                         p->jogRatio,     p->jogBase,    p->measureStep,
                                         p->pwmOutput,    p->dirOutput,  p->deadZone};
    const QList<QWidget *> switchedControls{
        p->feedbackChannel[0], p->feedbackChannel[3], p->arcVoltageRef[0], p->arcVoltageRef[3],
        p->dcMotor,          p->maxSpeed,           p->accelRatio,       p->lowSpeed,
        p->lowSpeedEnabled,  p->lowSpeedPort,       p->pPos,             p->iPos,
        p->pNeg,             p->iNeg,               p->jogAccepted,      p->startDelay,
        p->restartDelay,     p->offRadius,          p->thcPreOff,        p->cuttingPreOff,
        p->axisPlus0,        p->axisPlus1};
    auto checkState = [&](bool on) {
        // The macros return from the lambda only, so after a failure the steps below still run;
        // the first message is the one to read.
        for (QWidget *w : switchedControls)
            QVERIFY2(w->isEnabled() == on, qPrintable(w->metaObject()->className()));
        for (QWidget *w : neverDisabled)
            QVERIFY(w->isEnabled());
        // Every label switches but the two of the enable row.
        for (SLabel *label : p->page->findChildren<SLabel *>()) {
            // The labels are recognised by their exact text, so rewording either one on the page
            // makes this test expect it to be disabled with the rest.
            const bool row0 = label->text() == "THC enabled" || label->text() == "Number of THC";
            QVERIFY2(label->isEnabled() == (on || row0), qPrintable(label->text()));
        }
        QCOMPARE(p->thcPreOff->text(), QStringLiteral("0"));
        QCOMPARE(p->cuttingPreOff->text(), QStringLiteral("0.8"));
    };

    // Checked after the first load and again after a second one, because a load that only reacts
    // to a change of the box could leave the controls enabled when the state stays off.
    checkState(false);
    rig.showAgain();
    checkState(false);

    // The click is aimed at the indicator near the left edge. The default position is the centre
    // of the widget, and in a check box wider than its text that can lie outside the area that
    // toggles it.
    QTest::mouseClick(p->thcEnabled, Qt::LeftButton, {}, QPoint(8, p->thcEnabled->height() / 2));
    QVERIFY(p->thcEnabled->isChecked());
    checkState(true);
    // One unit counted: the other three units' controls stay on view and editable.
    for (int u = 1; u < K2TabTHC::Units; ++u) {
        QVERIFY(p->feedbackChannel[size_t(u)]->isVisible());
        QVERIFY(p->arcVoltageRef[size_t(u)]->isVisible());
        QVERIFY(p->arcVoltageRef[size_t(u)]->isEnabled());
    }

    QTest::mouseClick(p->thcEnabled, Qt::LeftButton, {}, QPoint(8, p->thcEnabled->height() / 2));
    QVERIFY(!p->thcEnabled->isChecked());
    checkState(false);
}

void TstK2TabTHC::pidSync_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<QStringList>("expected");
    // The positive proportional gain is left out because its item also carries pid_sync, so each
    // row writes it with its own attribute. The negative gains, 5 and 2, differ from the positive
    // ones, which makes a copied value visible: with sync on, pN shows 7 and iN shows 3.
    const QByteArray gains = item("thc-pid-proportional-neg", "5") +
                             item("thc-pid-integral-pos", "3") + item("thc-pid-integral-neg", "2");
    QTest::newRow("sync 1") << item("thc-pid-proportional-pos", "7", "pid_sync=\"1\"") + gains
                            << true << QStringList{"pP=7", "pN=7", "iP=3", "iN=3", "sync=1"};
    QTest::newRow("sync 0") << item("thc-pid-proportional-pos", "7", "pid_sync=\"0\"") + gains
                            << false << QStringList{"pP=7", "pN=5", "iP=3", "iN=2", "sync=0"};
    // An attribute that is not a number counts as sync on, the same as having no gain item at all.
    QTest::newRow("sync that does not read")
        << item("thc-pid-proportional-pos", "-12", "pid_sync=\"x\"") + gains << true
        << QStringList{"pP=-12", "pN=-12", "sync=1"};
    QTest::newRow("no gain item") << QByteArray() << true
                                  << QStringList{"pP=0", "pN=0", "iP=0", "iN=0", "sync=1"};
}

void TstK2TabTHC::pidSync()
{
    QFETCH(QByteArray, items);
    QFETCH(bool, synced);
    QFETCH(QStringList, expected);
    // The capture must exist before the rig and the page, because the line looked for is logged
    // during the first load.
    LogCapture log;
    ThcRig rig(items);
    K2TabTHC *p = rig.show();
    compareProbes(rig, expected);
    // With sync on, the positive field takes the wide form, 125, and the negative one is hidden;
    // with sync off both are shown and the positive one narrows to 60.
    const int width = synced ? 125 : 60;
    auto checkFields = [&] {
        QCOMPARE(p->pNeg->isHidden(), synced);
        QCOMPARE(p->iNeg->isHidden(), synced);
        QCOMPARE(p->pPos->width(), width);
        QCOMPARE(p->iPos->width(), width);
    };
    checkFields();
    // 2 is Qt::Checked, so the line appears when the load switches sync on and must not appear in
    // the rows that load it off.
    QCOMPARE(log.contains("syncPIDchanged(int state) 2"), synced);
    // The same state loaded again changes nothing.
    rig.showAgain();
    checkFields();

    // Changes sync the other way round, from code and without a click, so the layout has to follow
    // the state of the box. A row loaded with sync on must now show the negative field and a width
    // of 60, and the reverse.
    p->pidSync->setChecked(!synced);
    QCOMPARE(p->pNeg->isHidden(), !synced);
    QCOMPARE(p->pPos->width(), synced ? 60 : 125);
}

void TstK2TabTHC::voltageRatioReachesTheScreen()
{
    // Code 19 selects ADC3 (19 - 16 = 3), so the screen items with address adc-inputs and number 3
    // are the ones that take the ratio. This core records its writes as texts, which lets the test
    // look for the "S" below.
    ThcRigOf<WriteRecordingCore> rig(
        item("cnc-height-control-config", "0", "thc_count=\"1\" thc0=\"19\""));
    K2TabTHC *p = rig.show();
    QCOMPARE(p->feedbackChannel[0]->currentText(), QStringLiteral("ADC3"));
    ZelCNC &core = *rig.core;
    KXmlItem *direct = screenItem(core, {"name=arc-a", "address=adc-inputs", "number=3"});
    KXmlItem *panel = screenItem(core, {"name=panel"});
    // Placed below the panel and not the root, so the search for matching items has to go down
    // into the tree.
    KXmlItem *nested = screenItem(core, {"name=arc-b", "address=adc-inputs", "number=3"}, panel);
    // Each of the items that must stay as they are fails in one respect: this one has another
    // input number, the next another address, and notListed a display name just outside the set of
    // four. The two with a K of their own also show that it is not overwritten.
    KXmlItem *otherInput = screenItem(core, {"name=arc-c", "address=adc-inputs", "number=2", "K=0.05"});
    KXmlItem *otherAddress = screenItem(core, {"name=dac", "address=dac-outputs", "number=3"});
    QList<KXmlItem *> displays;
    for (const char *name : {"display-cnc-gvariable-7011", "display-cnc-gvariable-7012",
                             "display-cnc-gvariable-7013", "display-cnc-variable-0xa3"})
        displays << screenItem(core, {QStringLiteral("name=") + name});
    KXmlItem *notListed = screenItem(core, {"name=display-cnc-gvariable-7014", "K=1"});
    // The disk manager has to be serving before the ratio is synced, since the write expected at
    // the end is looked for among what the core sends.
    QVERIFY(QTest::qWaitFor([&] { return core.diskManager()->isServing(); }));

    p->voltageRatio->setText("0.08");
    // Called by name through the meta-object, so the slot's access level does not matter. The call
    // returns false when no such slot can be invoked, hence the QVERIFY; renaming the slot breaks
    // this line at run time, not when compiling.
    QVERIFY(QMetaObject::invokeMethod(p, "syncVoltageRatio"));
    for (KXmlItem *changed : QList<KXmlItem *>{direct, nested} + displays)
        QCOMPARE(changed->attribute("K"), QStringLiteral("0.08"));
    QCOMPARE(otherInput->attribute("K"), QStringLiteral("0.05"));
    QCOMPARE(otherAddress->attribute("K"), QString());
    QCOMPARE(notListed->attribute("K"), QStringLiteral("1"));
    // QTRY keeps running the event loop and looks again, because the write comes some time after
    // the call.
    QTRY_VERIFY(rig.core->writes().contains(QStringLiteral("S")));
    // Nothing of the profile changed: the ratio reaches it only by accept.
    QVERIFY(!rig.core->getItem("thc-arc-voltage-Kv"));
}

// Neither row has an item that could take the ratio. The "S" write is expected all the same, so it
// does not depend on a match being found.
void TstK2TabTHC::voltageRatioFlagsTheScreen_data()
{
    QTest::addColumn<bool>("withRoot");
    QTest::newRow("empty screen document") << true;
    QTest::newRow("screen document without its root item") << false;
}

void TstK2TabTHC::voltageRatioFlagsTheScreen()
{
    QFETCH(bool, withRoot);
    ThcRigOf<WriteRecordingCore> rig;
    K2TabTHC *p = rig.show();
    QVERIFY(QTest::qWaitFor([&] { return rig.core->diskManager()->isServing(); }));
    KXmlConfig *doc = rig.core->registry().screenDocument();
    // Root is taken away just for the call and restored right after it. The slot runs in this
    // thread and is finished when invokeMethod returns, so the document is whole again before
    // anything else uses it, and the root item is not lost.
    KXmlItem *root = doc->Root;
    if (!withRoot)
        doc->Root = nullptr;
    QVERIFY(QMetaObject::invokeMethod(p, "syncVoltageRatio"));
    doc->Root = root;
    QTRY_VERIFY(rig.core->writes().contains(QStringLiteral("S")));
}

void TstK2TabTHC::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("logLine");
    // Codes 17 and up name the analogue inputs: 18 - 16 = 2 gives ADC2, and 20 in the next row
    // gives ADC4. Where both spellings of the item exist, the value of cnc-set-variable-0xa2 is
    // the one shown.
    QTest::newRow("only the board variable 18")
        << item("cnc-variable-0xa2", "18") << QStringList{"unit1=ADC2", "mode1=0"} << QString();
    QTest::newRow("the older set-variable first")
        << item("cnc-set-variable-0xa2", "20") + item("cnc-variable-0xa2", "18")
        << QStringList{"unit1=ADC4"} << QString();
    // The value 0 means that no input code is stored, and the control attribute then decides:
    // exactly "pulse-dir" gives ADC7 with mode 2, while "Pulse-Dir" in the next row is not
    // recognised and gives ADC6 with mode 1. The references are shown with one decimal, padded to
    // five characters: "105.0" and " 98.5".
    QTest::newRow("legacy 0 pulse-dir")
        << item("cnc-variable-0xa2", "0", "control=\"pulse-dir\"")
        << QStringList{"unit1=ADC7", "mode1=2", "ref1=105.0"} << QString();
    QTest::newRow("legacy 0 analogue, legacy reference")
        << item("cnc-variable-0xa2", "0", "control=\"Pulse-Dir\"") +
               item("thc-arc-voltage-ref", "98.5")
        << QStringList{"unit1=ADC6", "mode1=1", "ref1= 98.5"} << QString();
    QTest::newRow("wrong value 40")
        << item("cnc-variable-0xa2", "40") << QStringList{"unit1=ADC0", "mode1=0"}
        << "cnc-variable-0xa2: Wrong Value: 40";
    // Units without an attribute load as code 0, so units 2 and 4 show ADC6 with mode 1, also
    // beyond the stored count of 3.
    QTest::newRow("config without thc1 to thc3")
        << item("cnc-height-control-config", "0", "thc_count=\"3\" thc0=\"17\" dc_control=\"1\"")
        << QStringList{"unit1=ADC1", "mode1=0", "code1=17", "unit2=ADC6", "mode2=1", "code2=0",
                       "unit4=ADC6", "mode4=1", "count=3", "core.count=3", "dc=1", "core.dc=1"}
        << QString();
    // With control="pulse-dir" a code of 0 gives ADC7 and mode 2. Code 24 is the frequency input.
    // Code 30 has no entry and shows ADC0, yet the core keeps the 30. A count that does not read
    // becomes 1, and a dc_control that does not read becomes 0.
    QTest::newRow("config pulse-dir, frequency input, bad count")
        << item("cnc-height-control-config", "0",
                "control=\"pulse-dir\" thc_count=\"x\" thc0=\"24\" thc1=\"0\" thc2=\"30\" "
                "axis-plus0=\"1\" dc_control=\"x\"")
        << QStringList{"unit1=(FREQ)", "code1=24", "unit2=ADC7", "mode2=2", "unit3=ADC0",
                       "code3=30", "mode3=0", "count=1", "plus0=1", "core.plus0=1", "dc=0",
                       "core.dc=0"}
        << QString();
    // The variables 7574, 7579, 7584 and 7589 go with units 1 to 4. With two units counted, the
    // last two are set to 0 and the first two keep 11 and 12.
    QTest::newRow("two units clear 7584 and 7589")
        << item("cnc-height-control-config", "0", "thc_count=\"2\"") +
               item("cnc-gvariable-7574", "11") + item("cnc-gvariable-7579", "12") +
               item("cnc-gvariable-7584", "13") + item("cnc-gvariable-7589", "14")
        << QStringList{"G7574=11", "G7579=12", "G7584=0", "G7589=0"} << QString();
    // Loading creates the item with 300 for both limits and puts them in force, but the two fields
    // stay empty, so the user does not see the default as an entered value.
    QTest::newRow("no kerf detection item")
        << QByteArray()
        << QStringList{"attr:thc-kerf-detection:ref=300", "attr:thc-kerf-detection:diff=300",
                       "item:thc-kerf-detection=0", "core.kerfRef=300", "core.kerfDiff=300",
                       "diff=", "rise="}
        << QString();
    QTest::newRow("kerf detection")
        << item("thc-kerf-detection", "0", "ref=\"45.5\" diff=\"x\"")
        << QStringList{"diff=45.5", "G7594=45.5", "core.kerfRef=45.5", "rise="} << QString();
    QTest::newRow("jog ratio item missing")
        << QByteArray()
        << QStringList{"item:cnc-gvariable-7024=100", "attr:cnc-gvariable-7024:min=10",
                       "attr:cnc-gvariable-7024:max=1000", "jog=100", "G7024=100",
                       "jogBase=Cutting Rate"}
        << QString();
    // The spin box stops at 200, while the variable keeps the stored 1000: loading alone does not
    // cut the value down.
    QTest::newRow("jog ratio 1000 shows 200")
        << item("cnc-gvariable-7024", "1000", "based-on=\"2\"")
        << QStringList{"jog=200", "G7024=1000", "jogBase=Jog Rate", "core.jogBase=2"}
        << QString();
    // The speed is rounded to a whole number everywhere on loading, field, core and G9797 alike:
    // 1250.4 becomes 1250. Variable 7018 holds the reference of unit 4, and a unit without its
    // variable shows 0.
    QTest::newRow("ratio, speed, acceleration, references")
        << item("thc-arc-voltage-Kv", "0.08") + item("cnc-height-control-speed", "1250.4") +
               item("cnc-height-control-accel-ratio", "25") + item("cnc-gvariable-7011", "118.5") +
               item("cnc-gvariable-7018", "96")
        << QStringList{"ratio=0.08", "core.kv=0.08", "speed=1250", "core.speed=1250",
                       "G9797=1250", "accel=25", "ref1=118.5", "ref2=0", "ref4=96"}
        << QString();
    QTest::newRow("defaults") << QByteArray()
                              << QStringList{"ratio=0.0732", "core.kv=0.0732", "accel=20",
                                             "low=0", "lowOn=0", "start=0", "thcOff=0",
                                             "cutOff=0", "count=1", "enabled=1"}
                              << QString();
    // Without a speed item the field falls back on variable 7043, rounded from 3000.4 to 3000.
    QTest::newRow("speed item missing shows 7043")
        << item("cnc-gvariable-7043", "3000.4") << QStringList{"speed=3000"} << QString();
    // The port may be written in hexadecimal: 0x3f is 63. The radius field shows the attribute's
    // text with its blanks, while the core and G9796 take the number 4.5 from it.
    QTest::newRow("older low-speed items")
        << item("thc-hi-lo-speed-percentage", "35", "enabled=\"no\" port=\"0x3f\" radius=\" 4.5 \"")
        << QStringList{"lowOn=0", "port=63", "radius= 4.5 ", "core.radius=4.5", "G9796=4.5",
                       "low=35"}
        << QString();
    // Only the lower-case "no" switches low speed off; "No" leaves it on. The separate port item
    // wins over the attribute, so 62 is shown.
    QTest::newRow("low-speed port item over the attribute")
        << item("thc-low-speed", "40", "enabled=\"No\" port=\"061\"") +
               item("event-manager-lowspeed-port", "62")
        << QStringList{"lowOn=1", "port=62", "low=40", "radius=", "core.radius=0"} << QString();
    // The restart text is shown with its blanks tidied, " 1.5  s " as "1.5 s", but with the unit
    // in it the text is not a number, so the core gets 0.
    QTest::newRow("delays and pre-offs")
        << item("thc-turn-on-delay", "0.25", "restart=\" 1.5  s \"") +
               item("thc-time-pre-off", "0.3") + item("cutting-time-pre-off", "0.12")
        << QStringList{"start=0.25", "core.onDelay=0.25", "restart=1.5 s", "core.restart=0",
                       "thcOff=0.3", "core.thcOff=0.3", "cutOff=0.12", "core.cutOff=0.12"}
        << QString();
    // The row gives no dead zone item, so the 3 expected there is what the page shows without one.
    QTest::newRow("measure step, PWM, direction, jog accepted, dead zone")
        << item("cnc-gvariable-7593", "5") + item("cnc-gvariable-8970", "3") +
               item("cnc-gvariable-8971", "40") + item("cnc-height-control-jog-accepted", "1")
        << QStringList{"measure=5", "pwm=3", "dir=40", "jogOk=1", "deadZone=3"} << QString();
}

void TstK2TabTHC::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    QFETCH(QString, logLine);
    // Created before the rig, since the warning about a wrong value is logged while the page
    // loads. The whole line has to match, and an empty logLine means that the row makes no claim
    // about the log.
    LogCapture log;
    ThcRig rig(items);
    rig.show();
    compareProbes(rig, expected);
    if (!logLine.isEmpty())
        QVERIFY(log.lines().contains(logLine));
}

void TstK2TabTHC::acceptWritesAndPushes()
{
    // Items under older names that accept has to delete. The enable item 5702 is present with 0,
    // so that accept can be seen to change it to 1.
    const QByteArray legacy =
        item("cnc-set-variable-0x93", "1") + item("cnc-set-variable-0x92", "2") +
        item("cnc-set-variable-0xa3", "3") + item("thc-hi-lo-speed-port", "60") +
        item("event-manager-lowspeed-port", "61") +
        item("event-manager-lowspeed-percentage", "30") +
        item("thc-hi-lo-speed-percentage", "31") + item("thc-enable", "1");
    ThcRig rig(item("cnc-set-variable-0xa2", "18") + item("cnc-variable-0xa2", "16") + legacy +
               item("cnc-gvariable-5702", "0"));
    K2TabTHC *p = rig.show();
    QCOMPARE(p->feedbackChannel[0]->currentText(), QStringLiteral("ADC2"));
    // Gives the core a configured PID on channel 2 with id 5. The PID table and the mask checked
    // at the end are derived from this entry: the record must carry 2 and 5, and the mask must be
    // 1 << 2 = 4.
    pid_channel_cfg &pid = rig.core->pid_channels[2];
    pid.pid_configured = 1;
    pid.pid_channel = 2;
    pid.pid_id = 5;
    // Sync is on, so the 1 typed into both negative fields must be replaced by the positive gains:
    // 7 and 3 are expected in the items, in the core and in the board variables 16 to 19 of slave
    // 5.
    typeInto(p, {"sync=1", "pP=7", "pN=1", "iP=3", "iN=1"});
    // Drops what showing the page sent, so every command found below comes from accept.
    rig.core->clear();
    p->accept();

    compareProbes(rig, {"attr:cnc-height-control-config:thc0=18", "item:cnc-variable-0xa2=18",
                        "item:cnc-set-variable-0xa2=<no item>", "item:cnc-variable-0x92=8000",
                        "item:thc-pid-proportional-pos=7", "item:thc-pid-proportional-neg=7",
                        "item:thc-pid-integral-pos=3", "item:thc-pid-integral-neg=3",
                        "attr:thc-pid-proportional-pos:pid_sync=1", "core.pP=7", "core.pN=7",
                        "core.iP=3", "core.iN=3", "writes:5:16=7", "writes:5:17=7",
                        "writes:5:18=3", "writes:5:19=3", "item:cnc-gvariable-5702=1",
                        "core.enabled=1", "code1=18", "mode1=0"});
    QCOMPARE(rig.core->getPItemValue("plc-var-thc-enabled"), 1.0);
    // Variable 147 takes 0 from the page, then the configuration command of the push.
    QCOMPARE(probe(rig, "writes:2:147"), QStringLiteral("0,30583"));
    for (const char *name :
         {"cnc-set-variable-0x93", "cnc-set-variable-0x92", "cnc-set-variable-0xa3",
          "thc-hi-lo-speed-port", "event-manager-lowspeed-port",
          "event-manager-lowspeed-percentage", "thc-hi-lo-speed-percentage", "thc-enable"})
        QVERIFY2(!rig.core->getItem(name), name);

    // The push: the height-control configuration, the enable, the PLC events, the PID
    // configurations and their mask, and the function table once its timer fires.
    const QList<DeviceCommand> commands = rig.core->deviceCommands();
    // 0x7777 is the 30583 of the check above, and 147 is 0x93. The value is part of the test
    // because accept writes the same variable earlier with 0. value(0) gives 0 for an empty list,
    // so a write without values does not match.
    const int configured = firstCommand(commands, 0, [](const DeviceCommand &c) {
        return c.command == VariableWrite::Command &&
               VariableWrite::decode(c.payload).values.value(0) == 0x7777 &&
               writes(c, 2, 147);
    });
    QVERIFY(configured >= 0);
    // Each search starts at the result of the one before it, and the strict comparison proves the
    // order. The QVERIFY between them ends the test on -1, so the payload accesses below have a
    // valid index.
    const int enable =
        firstCommand(commands, configured, [](const DeviceCommand &c) { return writes(c, 5, 1); });
    QVERIFY(enable > configured);
    const int events =
        firstCommand(commands, enable, [](const DeviceCommand &c) { return plcTable(c, 4); });
    QVERIFY(events > enable);
    const int pidRecord =
        firstCommand(commands, events, [](const DeviceCommand &c) { return plcTable(c, 3); });
    QVERIFY(pidRecord > events);
    QCOMPARE(quint8(commands.at(pidRecord).payload.at(1)), quint8(2));
    QCOMPARE(quint8(commands.at(pidRecord).payload.at(2)), quint8(5));
    const int mask = firstCommand(commands, pidRecord,
                                  [](const DeviceCommand &c) { return writes(c, 2, 129); });
    QVERIFY(mask > pidRecord);
    QCOMPARE(VariableWrite::decode(commands.at(mask).payload).values.value(0), quint16(1 << 2));
    // commands is a copy taken right after accept, so this shows that the function table was not
    // sent at once but is left to the timer.
    QCOMPARE(firstCommand(commands, 0, [](const DeviceCommand &c) { return plcTable(c, 1); }), -1);
    // The list is fetched anew on each try, since the copy cannot grow. The index in mask still
    // fits the new list, because nothing clears the recorder in between and later commands are
    // added behind it.
    QTRY_VERIFY(firstCommand(rig.core->deviceCommands(), mask,
                             [](const DeviceCommand &c) { return plcTable(c, 1); }) > mask);
}

void TstK2TabTHC::acceptValues_data()
{
    // expected is probed right after accept, shownAgain after the profile was saved and loaded
    // into a new page. The two can differ on purpose: a speed of 12.5 is stored and used in full,
    // while the field, which loads whole numbers, shows 13.
    QTest::addColumn<QByteArray>("plc");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("shownAgain");
    QTest::newRow("maximum speed 12.5")
        << ThcOn << item("cnc-height-control-speed", "1200") << QStringList{"speed=12.5"}
        << QStringList{"core.speed=12.5", "G9797=12.5", "item:cnc-height-control-speed=12.5"}
        << QStringList{"speed=13"};
    QTest::newRow("maximum speed created")
        << ThcOn << QByteArray() << QStringList{"speed=1500"}
        << QStringList{"core.speed=1500", "item:cnc-height-control-speed=1500"}
        << QStringList{"speed=1500"};
    // A ratio that does not read and a ratio of 0 both bring back the default 0.0732, in the
    // field, the core and the item. The stored 0.08 is not kept, so the row can tell the default
    // from an untouched item.
    QTest::newRow("ratio that does not read")
        << ThcOn << item("thc-arc-voltage-Kv", "0.08") << QStringList{"ratio=x"}
        << QStringList{"ratio=0.0732", "core.kv=0.0732", "item:thc-arc-voltage-Kv=0.0732"}
        << QStringList{"ratio=0.0732"};
    QTest::newRow("ratio 0 divides nothing")
        << ThcOn << item("thc-arc-voltage-Kv", "0.08") << QStringList{"ratio=0"}
        << QStringList{"ratio=0.0732", "core.kv=0.0732", "item:thc-arc-voltage-Kv=0.0732"}
        << QStringList{"ratio=0.0732"};
    QTest::newRow("ratio 0.08")
        << ThcOn << QByteArray() << QStringList{"ratio=0.08"}
        << QStringList{"core.kv=0.08", "item:thc-arc-voltage-Kv=0.08"}
        << QStringList{"ratio=0.08"};
    // The start delay decides for the whole item: when it does not read, the valid restart of 2 is
    // dropped too, min stays at -1, and nothing is written to variable 9 of slave 5.
    QTest::newRow("start delay that does not read")
        << ThcOff << item("thc-turn-on-delay", "0.5", "restart=\"1.5\" min=\"-1\"")
        << QStringList{"start=x", "restart=2"}
        << QStringList{"item:thc-turn-on-delay=0.5", "attr:thc-turn-on-delay:restart=1.5",
                       "attr:thc-turn-on-delay:min=-1", "core.restart=1.5", "writes:5:9="}
        << QStringList{"start=0.5", "restart=1.5"};
    // A delay that reads stores everything: a negative min is raised to 0, the restart text is
    // trimmed, and the board gets the delay times 1000, 0.25 as 250. The row has the THC off, so
    // these writes do not depend on the enable state.
    QTest::newRow("start delay, min -1")
        << ThcOff << item("thc-turn-on-delay", "0.5", "restart=\"1.5\" min=\"-1\"")
        << QStringList{"start=0.25", "restart= 2  "}
        << QStringList{"item:thc-turn-on-delay=0.25", "attr:thc-turn-on-delay:restart=2",
                       "attr:thc-turn-on-delay:min=0", "core.restart=2", "core.onDelay=0.25",
                       "writes:5:9=250"}
        << QStringList{"start=0.25", "restart=2"};
    QTest::newRow("start delay, min 0.5 kept")
        << ThcOn << item("thc-turn-on-delay", "0.5", "min=\"0.5\"") << QStringList{"start=0.75"}
        << QStringList{"attr:thc-turn-on-delay:min=0.5", "attr:thc-turn-on-delay:restart="}
        << QStringList{"start=0.75"};
    // The names cross over: the field "diff" belongs to the attribute ref and G7594, the field
    // "rise" to the attribute diff and G7595. Emptying the first keeps the 45 in force while the
    // second still takes 25.5, so each field is handled by itself.
    QTest::newRow("empty alarm difference")
        << ThcOn << item("thc-kerf-detection", "0", "ref=\"45\" diff=\"20\"")
        << QStringList{"diff=", "rise=25.5"}
        << QStringList{"attr:thc-kerf-detection:ref=45", "G7594=45", "core.kerfRef=45",
                       "G7595=25.5", "core.kerfDiff=25.5", "attr:thc-kerf-detection:diff=25.5"}
        << QStringList();
    // Nothing is typed: the 0 that the page shows for the THC pre-off while the THC is off
    // replaces the stored 1.5 on accept. The key "plc:" is not a probe; acceptValues() takes it
    // out and compares the PLC item itself. An absent 5702 item is not created.
    QTest::newRow("THC off keeps the cutting pre-off")
        << ThcOff << item("thc-time-pre-off", "1.5") + item("cutting-time-pre-off", "0.8")
        << QStringList()
        << QStringList{"item:thc-time-pre-off=0", "core.thcOff=0",
                       "item:cutting-time-pre-off=0.8", "core.cutOff=0.8",
                       "plc:0", "item:cnc-gvariable-5702=<no item>", "core.enabled=0"}
        << QStringList{"thcOff=0", "cutOff=0.8"};
    QTest::newRow("THC on, both pre-offs")
        << ThcOn << item("thc-time-pre-off", "1.5") + item("cutting-time-pre-off", "0.8")
        << QStringList{"thcOff=0.2", "cutOff=0.15"}
        << QStringList{"item:thc-time-pre-off=0.2", "core.thcOff=0.2",
                       "item:cutting-time-pre-off=0.15", "core.cutOff=0.15"}
        << QStringList{"thcOff=0.2", "cutOff=0.15"};
    // The radius is kept as tidied text, "4.5 mm", but its number is 0 because the unit does not
    // read. The port must arrive in three places: the attribute, the core and the event table sent
    // to the board.
    QTest::newRow("low speed, its port and the OFF radius")
        << ThcOn << item("thc-low-speed", "20", "port=\"63\"")
        << QStringList{"low=35", "lowOn=0", "port=62", "radius= 4.5  mm"}
        << QStringList{"item:thc-low-speed=35", "G9795=35", "core.lowPercent=35",
                       "attr:thc-low-speed:enabled=no", "attr:thc-low-speed:port=62",
                       "core.lowOn=0", "core.port=62", "events.port=62",
                       "attr:thc-low-speed:radius=4.5 mm", "G9796=0", "core.radius=0"}
        << QStringList{"low=35", "lowOn=0", "port=62", "radius=4.5 mm"};
    QTest::newRow("OFF radius 4.5")
        << ThcOn << QByteArray() << QStringList{"radius=4.5", "lowOn=1"}
        << QStringList{"attr:thc-low-speed:radius=4.5", "G9796=4.5", "core.radius=4.5",
                       "attr:thc-low-speed:enabled=yes"}
        << QStringList{"radius=4.5", "lowOn=1"};
    QTest::newRow("gains without sync")
        << ThcOn << QByteArray() << QStringList{"sync=0", "pP=7", "pN=5", "iP=3", "iN=-2"}
        << QStringList{"item:thc-pid-proportional-neg=5", "item:thc-pid-integral-neg=-2",
                       "attr:thc-pid-proportional-pos:pid_sync=0", "writes:5:17=5",
                       "writes:5:19=-2", "core.pN=5", "core.iN=-2"}
        << QStringList{"pN=5", "iN=-2", "sync=0"};
    QTest::newRow("jog ratio and base")
        << ThcOn << QByteArray() << QStringList{"jog=150", "jogBase=1", "jogOk=1"}
        << QStringList{"item:cnc-gvariable-7024=150", "attr:cnc-gvariable-7024:based-on=1",
                       "attr:cnc-gvariable-7024:max=1000", "G7024=150", "core.jogBase=1",
                       "item:cnc-height-control-jog-accepted=1", "core.jogOk=1"}
        << QStringList{"jog=150", "jogBase=Rapid Rate", "jogOk=1"};
    // Units are typed as combo box indexes, and the stored code is 16 + index: 8 gives 24, shown
    // as (FREQ), and 3 gives 19, shown as ADC3. The second axis is ticked and the first is not, so
    // mixing them up would show.
    QTest::newRow("units, DC motor and extra axes")
        << ThcOn << QByteArray()
        << QStringList{"count=3", "unit2=8", "unit3=3", "dc=1", "plus1=1"}
        << QStringList{"attr:cnc-height-control-config:thc_count=3",
                       "attr:cnc-height-control-config:thc1=24",
                       "attr:cnc-height-control-config:thc2=19",
                       "attr:cnc-height-control-config:dc_control=1",
                       "attr:cnc-height-control-config:axis-plus0=0",
                       "attr:cnc-height-control-config:axis-plus1=1", "code2=24", "mode2=0",
                       "core.dc=1", "core.plus1=1", "item:cnc-height-control-config=0"}
        << QStringList{"count=3", "unit2=(FREQ)", "unit3=ADC3", "dc=1", "plus1=1"};
    QTest::newRow("measure step, PWM, direction, dead zone")
        << ThcOn << QByteArray() << QStringList{"measure=5", "pwm=2", "dir=40", "deadZone=7"}
        << QStringList{"G7593=5", "item:cnc-gvariable-7593=5", "G8970=2",
                       "item:cnc-gvariable-8970=2", "G8971=40", "item:cnc-gvariable-8971=40",
                       "core.deadZone=7", "item:thc-pid-dead-zone=7"}
        << QStringList{"measure=5", "pwm=2", "dir=40"};
    // Variable 7011 keeps 120.5, while the board's item takes whole numbers and gets 121. Accept
    // sets its limits to 0 and 4000 but leaves the step of 2 that was there. Unit 3 goes to 7016.
    QTest::newRow("references")
        << ThcOn << item("cnc-variable-0xa3", "100", "step=\"2\"")
        << QStringList{"ref1=120.5", "ref3=98"}
        << QStringList{"G7011=120.5", "item:cnc-gvariable-7011=120.5",
                       "item:cnc-variable-0xa3=121", "attr:cnc-variable-0xa3:min=0",
                       "attr:cnc-variable-0xa3:max=4000", "attr:cnc-variable-0xa3:step=2",
                       "G7016=98", "item:cnc-gvariable-7016=98",
                       "item:thc-arc-voltage-ref=<no item>"}
        << QStringList{"ref1=120.5", "ref3=98"};
}

void TstK2TabTHC::acceptValues()
{
    QFETCH(QByteArray, plc);
    QFETCH(QByteArray, items);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, shownAgain);
    ThcRig rig(items, plc);
    K2TabTHC *p = rig.show();
    typeInto(p, edits);
    rig.core->clear();
    p->accept();
    // The "plc:" entries are checked here and kept from compareProbes(), which would call them
    // unknown.
    QStringList probes;
    for (const QString &pair : expected) {
        if (pair.startsWith("plc:"))
            QCOMPARE(rig.core->getPItemValue("plc-var-thc-enabled"), pair.mid(4).toDouble());
        else
            probes << pair;
    }
    compareProbes(rig, probes);
    // What was stored is what the page shows next: the profile saved and loaded again.
    rig.parent.reset();
    // The parent is gone by now and the page with it, so no page stands on the core while the
    // profile is loaded again. rig.page must not be used until show() has set it.
    rig.reload();
    rig.show();
    compareProbes(rig, shownAgain);
}

void TstK2TabTHC::badInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // Integers are stored as 0, the ratio takes its default back, references, delays, pre-off
    // times and the alarm keep what the profile holds, the radius attribute takes the text.
    for (const char *text : {"", " ", "abc", "1e400", "12,5"}) {
        // The texts are no text, a blank, letters, a number too large for a double, and a decimal
        // comma; every one has to count as unreadable. The row name holds field and text, which
        // keeps the names of the loop apart.
        const QString t = QLatin1String(text);
        // The reference in the return type matters: the caller streams the third column into the
        // same row, and a plain auto return would ask for a copy instead.
        auto row = [&t](const char *field) -> QTestData & {
            return QTest::addRow("%s \"%s\"", field, qPrintable(t)) << QString(field) << t;
        };
        row("speed") << QStringList{"item:cnc-height-control-speed=0", "core.speed=0"};
        row("accel") << QStringList{"item:cnc-height-control-accel-ratio=0", "core.accel=0"};
        row("pP") << QStringList{"item:thc-pid-proportional-pos=0", "writes:5:16=0"};
        row("ratio") << QStringList{"ratio=0.0732", "item:thc-arc-voltage-Kv=0.0732"};
        // The reference keeps 110, and no 0xa3 item appears, so an unreadable text does not create
        // the board's item either.
        row("ref1") << QStringList{"G7011=110", "item:cnc-gvariable-7011=110",
                                   "item:cnc-variable-0xa3=<no item>"};
        row("start") << QStringList{"item:thc-turn-on-delay=0.5",
                                    "attr:thc-turn-on-delay:restart=1.5"};
        row("thcOff") << QStringList{"item:thc-time-pre-off=1.5", "core.thcOff=1.5"};
        row("cutOff") << QStringList{"item:cutting-time-pre-off=0.8", "core.cutOff=0.8"};
        row("low") << QStringList{"item:thc-low-speed=0", "G9795=0"};
        row("radius") << QStringList{"G9796=0",
                                     "attr:thc-low-speed:radius=" + t.simplified()};
        // The push writes the alarm in force back over the text.
        row("diff") << QStringList{"G7594=45", "attr:thc-kerf-detection:ref=45"};
    }
    // "-0" is a number: 0, but no ratio.
    auto zero = [](const char *field) -> QTestData & {
        // Unlike an unreadable text, "-0" replaces what is stored: the reference goes from 110 to
        // 0 and the alarm from 45 to 0. Only the ratio refuses it and takes its default. The
        // probes print a negative zero as "0", so the sign does not disturb the comparison.
        return QTest::addRow("%s \"-0\"", field) << QString(field) << QStringLiteral("-0");
    };
    zero("speed") << QStringList{"item:cnc-height-control-speed=0", "core.speed=0"};
    zero("pP") << QStringList{"item:thc-pid-proportional-pos=0"};
    zero("ratio") << QStringList{"ratio=0.0732", "item:thc-arc-voltage-Kv=0.0732"};
    zero("ref1") << QStringList{"G7011=0", "item:cnc-gvariable-7011=0"};
    zero("start") << QStringList{"item:thc-turn-on-delay=0"};
    zero("thcOff") << QStringList{"item:thc-time-pre-off=0"};
    zero("diff") << QStringList{"G7594=0", "attr:thc-kerf-detection:ref=0"};
}

void TstK2TabTHC::badInput()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Each field under test starts with a stored value that is neither 0 nor the default, so the
    // possible outcomes, kept, set to 0 or set back to the default, look different.
    ThcRig rig(item("cnc-height-control-speed", "1200") +
               item("cnc-height-control-accel-ratio", "25") +
               item("thc-pid-proportional-pos", "7") + item("thc-arc-voltage-Kv", "0.08") +
               item("cnc-gvariable-7011", "110") + item("thc-low-speed", "20", "radius=\"3\"") +
               item("thc-turn-on-delay", "0.5", "restart=\"1.5\"") +
               item("thc-time-pre-off", "1.5") + item("cutting-time-pre-off", "0.8") +
               item("thc-kerf-detection", "0", "ref=\"45\" diff=\"20\""));
    K2TabTHC *p = rig.show();
    typeInto(p, {field + '=' + text});
    rig.core->clear();
    p->accept();
    compareProbes(rig, expected);
}

void TstK2TabTHC::missingPlcItem_data()
{
    QTest::addColumn<QByteArray>("plc");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("item5702");
    // The third column is what the 5702 item holds after accept: an existing item is updated from
    // 0 to 1, and one that does not exist stays absent, even though the THC is being enabled.
    QTest::newRow("PLC document without it") << OtherPlc << item("cnc-gvariable-5702", "0")
                                             << QStringLiteral("1");
    QTest::newRow("no PLC document") << QByteArray() << item("cnc-gvariable-5702", "0")
                                     << QStringLiteral("1");
    QTest::newRow("no 5702 item either") << OtherPlc << QByteArray()
                                         << QStringLiteral("<no item>");
}

void TstK2TabTHC::missingPlcItem()
{
    QFETCH(QByteArray, plc);
    QFETCH(QByteArray, items);
    QFETCH(QString, item5702);
    ThcRig rig(items, plc);
    K2TabTHC *p = rig.show();
    QVERIFY(!p->thcEnabled->isChecked());
    p->thcEnabled->setChecked(true);
    // Starts after loading and ticking the box, so the message has to come from accept.
    LogCapture log;
    p->accept();
    QVERIFY(log.lines().contains("ZelCNC::setPItem: item not found: plc-var-thc-enabled"));
    QCOMPARE(probe(rig, "item:cnc-gvariable-5702"), item5702);
    // The enable still takes effect in the core although the PLC item could not be written.
    QCOMPARE(rig.core->thcEnabled(), 1);
}

void TstK2TabTHC::hiddenAcceptWritesNothing()
{
    ThcRig rig(item("thc-arc-voltage-Kv", "0.08") + item("cnc-set-variable-0xa2", "18"));
    K2TabTHC *p = rig.show();
    // The edits are valid and made while the page is visible, so hiding it is the only reason for
    // accept to leave them. The older 0xa2 item must survive as well: the clean-up of old names is
    // skipped together with the rest.
    typeInto(p, {"ratio=0.1", "speed=900", "pP=9"});
    p->hide();
    rig.core->clear();
    p->accept();
    QVERIFY(rig.core->deviceCommands().isEmpty());
    compareProbes(rig, {"item:thc-arc-voltage-Kv=0.08", "item:cnc-set-variable-0xa2=18",
                        "item:cnc-variable-0x92=<no item>",
                        "item:cnc-height-control-speed=<no item>", "core.kv=0.08"});
}

void TstK2TabTHC::alarmsSurviveTheNextStart_data()
{
    QTest::addColumn<QByteArray>("items");
    const QByteArray kerf = item("thc-kerf-detection", "0", "ref=\"45\" diff=\"20\"");
    const QByteArray gains =
        item("thc-pid-proportional-pos", "7", "pid_sync=\"1\"") + item("thc-pid-integral-pos", "3");
    // The page makes the alarm item on its first show and the gain items on accept: after it.
    QTest::newRow("gain items after the alarms") << kerf + gains;
    // In this order the gain items are applied before the alarm item has been read. The stored
    // limits of 45 and 20 must still win over the 300 that is used when the item is absent.
    QTest::newRow("gain items before the alarms") << gains + kerf;
}

// The profile read as the program starts (each item applied as it is read, then the readers):
// the gain items push the height-control configuration while the profile is read, and the
// alarms stored are the ones shown and in force.
void TstK2TabTHC::alarmsSurviveTheNextStart()
{
    QFETCH(QByteArray, items);
    ThcRig rig(items);
    // The reader runs on the core before any page exists, as at program start, and the page is
    // shown afterwards. The limits are compared in the attributes, the fields, the variables and
    // the core, because a default could slip into one of them and leave the others right.
    rig.core->tabthc_init();
    rig.show();
    compareProbes(rig, {"attr:thc-kerf-detection:ref=45", "attr:thc-kerf-detection:diff=20",
                        "diff=45", "rise=20", "G7594=45", "G7595=20", "core.kerfRef=45",
                        "core.kerfDiff=20", "pP=7"});
}

ZEL_TEST(TstK2TabTHC)
#include "tst_k2tabthc.moc"
