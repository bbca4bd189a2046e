// The axes and motors page "Axes/Motors": what a show reads from the profile into its controls
// and the core object's drive settings (the pulses fallbacks, the mapping, enabled axes and
// speeds, motors, backlash, speed profiles, drives and extra-axis items), that the profile
// loader reads the same profiles into the same settings, what accept writes and sends to the
// board in which order, a Pulses text of 0 or not a number, motors without items, accept while
// hidden, and the scroll area's size as the page is resized.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/cmoving.h>
#include <screen/kombobox.h>
#include <settings/k2tabdrivescfg.h>
#include <support/debugcollector.h>
#include <support/devicerig.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// Default maximum speeds of the eight axes (G-variables 7041 to 7048), mm/min and deg/min.
const double DrivesDefaultSpeeds[8] = {6000, 6000, 3000, 3600, 3600, 3600, 1500, 1200};
// Pulses per unit of each axis before the show, mirrored in G-variables 5530 + axis.
const double DrivesEarlierPulses = 77;

// Builds one numeric profile item ending in a newline, so that several can be joined with +.
// Nothing is escaped: the attributes go in as they stand and must already be complete pairs such
// as a0="0.02", and the value must be plain text that is valid inside an element.
QByteArray drivesValue(const char *name, const char *value, const char *attributes = "")
{
    return QByteArray("<value name=\"") + name + "\" " + attributes + ">" + value + "</value>\n";
}

// The counterpart for items whose content is text, such as the enabled axes "xz" or a motor's
// "X-Y-". The same rules for attributes and escaping hold as for drivesValue.
QByteArray drivesText(const char *name, const char *text, const char *attributes = "")
{
    return QByteArray("<text-value name=\"") + name + "\" " + attributes + ">" + text +
           "</text-value>\n";
}

// The profile on a core object that records what it sends, with the default speeds and the
// earlier pulses set after the load, and the page shown in a parent of its own.
struct DrivesRig : SettingsPageRigOf<RecordingCore> {
    // The base loads the items first and prepare runs afterwards, so the speeds and pulses it sets
    // are what the page finds when it is shown, whatever the load left in those variables.
    explicit DrivesRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary)
    {
        prepare(*core);
    }
    // The 77 in every pulses variable is a marker: a row for which the profile gives no pulses
    // must still read 77 after the show, which tells "left alone" apart from "written".
    static void prepare(ZelCNC &cnc)
    {
        for (int i = 0; i < 8; ++i) {
            cnc.setVariable(7041 + i, DrivesDefaultSpeeds[i]);
            cnc.setVariable(5530 + i, DrivesEarlierPulses);
        }
    }
    // Creates the page under a fresh parent and sizes both before the parent is shown, because
    // showing the parent is what makes the page build its controls and read the profile. The
    // parent owns the page, so calling this again deletes the earlier page along with its parent.
    K2TabDrivesCfg *show(const QSize &size = QSize(1000, 800))
    {
        parent = std::make_unique<QWidget>();
        parent->resize(size);
        page = new K2TabDrivesCfg(parent.get(), core.get());
        page->resize(size);
        parent->show();
        return page;
    }
    // An absent item gives a marker text, so it can't be mistaken for an item that exists with an
    // empty text.
    QString text(const QString &item) const
    {
        KXmlItem *found = core->getItem(item);
        return found ? found->TextValue : QStringLiteral("<no item>");
    }
    // One probe of the page or the core object by key and row, e.g. "pulses2" or "byte0".
    QString probe(const QString &key) const
    {
        // The key splits at its first digit: "pulses2" gives the kind "pulses" and row 2. A key
        // without a digit, such as "mask", is the kind as a whole and takes row 0.
        const int at = key.indexOf(QRegularExpression(QStringLiteral("\\d")));
        const QString kind = at < 0 ? key : key.left(at);
        const int n = at < 0 ? 0 : key.mid(at).toInt();
        const size_t u = size_t(n);
        auto yes = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        if (kind == QLatin1String("pulses"))
            return page->axes.at(n).pulses->text();
        // The G-variable that mirrors the row's pulses, to be set against the control's text from
        // "pulses". An empty control beside 77 here means the show left the row alone. The number
        // is printed with at most six significant digits.
        if (kind == QLatin1String("dim"))
            return QString::number(core->getFVariable(5530 + n));
        if (kind == QLatin1String("mapping"))
            return page->axes.at(n).mapping->currentText();
        if (kind == QLatin1String("code"))
            return QString::number(core->axis_mapping[u]);
        if (kind == QLatin1String("enabled"))
            return yes(page->axes.at(n).enabled->isChecked());
        // One bit for each enabled axis, bit 0 being X: the axes x and z give 1 + 4 = 5, all eight
        // give 255.
        if (kind == QLatin1String("mask"))
            return QString::number(core->axes_configuration_mask);
        if (kind == QLatin1String("speed"))
            return page->axes.at(n).maxSpeed->text();
        if (kind == QLatin1String("max"))
            return QString::number(core->axis_max_speed[u]);
        if (kind == QLatin1String("motor"))
            return page->motorAxis.at(n)->currentText();
        if (kind == QLatin1String("inverted"))
            return yes(page->motorInversion.at(n)->isChecked());
        // The motor's code as the core object holds it: the drive's index, plus 16 when inverted.
        // Z inverted is 2 + 16 = 18.
        if (kind == QLatin1String("byte"))
            return QString::number(core->motor_matrix[u]);
        if (kind == QLatin1String("backlash"))
            return page->axes.at(n).backlash->text();
        // The run-time backlash, which can differ from the text in the control: a typed -0.5 stays
        // in the text while this value is 0.
        if (kind == QLatin1String("lash"))
            return QString::number(core->backlash[u]);
        if (kind == QLatin1String("profile"))
            return page->axes.at(n).profile->currentText();
        if (kind == QLatin1String("kinematics"))
            return QString::number(core->axis_kinematics[u]);
        if (kind == QLatin1String("servo"))
            return QString::number(page->servoOn->value());
        if (kind == QLatin1String("servoOutput"))
            return QString::number(core->servo_on_output);
        if (kind == QLatin1String("setup"))
            return page->setup->currentText();
        if (kind == QLatin1String("axesConfig"))
            return QString::number(core->axesConfiguration);
        // Two digits in one answer, the check box first and then the core object's flag, so "11"
        // means that both are set and "10" would show them disagreeing.
        if (kind == QLatin1String("scan"))
            return yes(page->scanRotational->isChecked()) + yes(core->scan_rotational);
        if (kind == QLatin1String("plus"))
            return page->plus.at(n)->text();
        if (kind == QLatin1String("plusPulses"))
            return QString::number(core->axes_plus[0].plus_pulses_per_unit);
        if (kind == QLatin1String("plusSpeed"))
            return QString::number(core->axes_plus[0].plus_max_speed);
        // The maximum speed as stored in the profile item, with the row turned into its axis
        // letter: row 2 picks "z" and so reads max-speed-z.
        if (kind == QLatin1String("speedAttribute"))
            return attribute(QStringLiteral("cnc-controller-axes-configuration"),
                             QStringLiteral("max-speed-") + QStringLiteral("xyzabcuv").at(n));
        // An unknown key gives a text that carries the key, so a misspelt probe in a table fails
        // its comparison by name.
        return QStringLiteral("<no probe ") + key + QLatin1Char('>');
    }
    // Owns the page. As a member of the derived struct it is destroyed before the base's members,
    // so the page is gone before the core object it points to.
    std::unique_ptr<QWidget> parent;
    K2TabDrivesCfg *page = nullptr;
};

// A coordinator installed as `Moving` while it lives, never started: the core object hands it
// its core commands, which the recording core keeps in place of passing them on.
struct DrivesCoordinator {
    // The destructor sets the global to null and does not restore an earlier value, so only one
    // coordinator may live at a time. Tests declare it after the rig, so it goes first and the
    // core object is never destroyed with `Moving` pointing at a dead object.
    DrivesCoordinator() : moving(5) { Moving = &moving; }
    ~DrivesCoordinator() { Moving = nullptr; }
    CMoving moving;
};

// The run-time drive settings that the page and the loader both fill, as text.
QStringList drivesSettings(const ZelCNC &cnc)
{
    QStringList out;
    // One line of text for each axis, so a failed comparison of two lists points at the axis and
    // shows all of its settings together. The settings that aren't per axis share the last line.
    for (size_t i = 0; i < 8; ++i) {
        out << QStringLiteral("axis %1: mapping %2 pulses %3 speed %4 backlash %5 kinematics %6 "
                              "motor %7")
                   .arg(i)
                   .arg(cnc.axis_mapping[i])
                   .arg(cnc.axisPulsesPerUnit[i].load())
                   .arg(cnc.axis_max_speed[i].load())
                   .arg(cnc.backlash[i])
                   .arg(cnc.axis_kinematics[i])
                   .arg(cnc.motor_matrix[i]);
    }
    out << QStringLiteral("mask %1 servo %2 scan %3 setup %4")
               .arg(cnc.axes_configuration_mask)
               .arg(cnc.servo_on_output)
               .arg(cnc.scan_rotational)
               .arg(cnc.axesConfiguration);
    return out;
}

// Drive settings that no profile gives, so a reader that leaves one alone shows.
void scrambleDrivesSettings(ZelCNC &cnc)
{
    // Both sides of the comparison start from these same values. If the page and the loader both
    // leave a setting alone they still agree, but if just one of them writes it, the leftover on
    // the other side shows up as a difference.
    for (size_t i = 0; i < 8; ++i) {
        cnc.axis_mapping[i] = 9;
        cnc.axisPulsesPerUnit[i] = 33.0;
        cnc.axis_max_speed[i] = 11.0;
        cnc.backlash[i] = 0.25;
        cnc.axis_kinematics[i] = 1;
        // Reversed, motor 0 on axis 7 down to motor 7 on axis 0, so that keeping a motor's earlier
        // axis gives another result than falling back to motor n on axis n.
        cnc.motor_matrix[i] = quint8(7 - i);
    }
    cnc.axes_configuration_mask = 3;
    cnc.servo_on_output = 42;
    cnc.scan_rotational = true;
}

// The board writes of an accept by kind, in order, repeats of a kind kept once: "motors"
// (variables 112 to 119), "backlash" (mailbox code 169), "core 516", "plus" (the extra axis's
// codes), "board" (any other write: the QX15 configuration).
QStringList drivesWriteKinds(const RecordingCore &cnc)
{
    // First mailbox words that mark a write as belonging to the extra axis. A code that isn't
    // listed here is counted as "board", so a new extra-axis code has to be added to keep the
    // expected orders true.
    static const QVector<int> PlusCodes{5539, 5701, 8330, 8331, 1194, 8511,
                                        1195, 8525, 8505, 8342, 8341};
    QStringList kinds;
    // Only neighbouring repeats are merged. Eight backlash writes in a row give one "backlash",
    // but motors, backlash, motors would give three entries, so interleaved groups still show in
    // the result.
    auto add = [&kinds](const QString &kind) {
        if (kinds.isEmpty() || kinds.last() != kind)
            kinds << kind;
    };
    for (const CoreRecord &r : cnc.records()) {
        if (r.type == RecordCore && r.code == C_link_config) {
            add(QStringLiteral("core 516"));
            continue;
        }
        // The size is tested before byte 2 is read, since a shorter record has no command byte.
        // The cast to quint8 matters because a plain char may be signed, and a command above 127
        // would then never compare equal.
        if (r.type != RecordCore || r.code != C_device_cmd || r.data.size() < 3 ||
            quint8(r.data.at(2)) != VariableWrite::Command)
            continue;
        // The variable write starts after the three leading bytes, of which the third is the
        // command tested above.
        const VariableWrite w = VariableWrite::decode(r.data.mid(3));
        // Mask 255 has eight bits set, one for each of the variables 112 to 119. A write that
        // starts at 112 with another mask isn't the motor table and ends up as "board".
        if (w.first == 112 && w.mask == 255)
            add(QStringLiteral("motors"));
        else if (w.first == VariableWrite::MailboxFirst && !w.values.isEmpty() &&
                 w.values.first() == 169)
            add(QStringLiteral("backlash"));
        else if (w.first == VariableWrite::MailboxFirst && !w.values.isEmpty() &&
                 PlusCodes.contains(w.values.first()))
            add(QStringLiteral("plus"));
        else
            add(QStringLiteral("board"));
    }
    return kinds;
}

// The profiles of the show and loader tables, with the probes each must give.
void drivesProfiles()
{
    // Each expected entry reads "key=value", with the key as DrivesRig::probe takes it. The loader
    // test uses the same rows but only needs the items.
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    // Pulses are the inverse of the step: 1 / 0.005 = 200. Row 1 has neither a step nor pulses, so
    // its text stays empty and its variable keeps 77.
    QTest::newRow("a step item of 0.005 only for Z")
        << drivesValue("cnc-dimension-step-2", "0.005")
        << QStringList{"pulses2=200", "dim2=200", "pulses1=", "dim1=77"};
    // The gear ratio divides: 1 / 0.01 = 100 for Y, and 100 / 2 = 50 for X. The linear step
    // doesn't reach A or V, which stay empty.
    QTest::newRow("a linear step of 0.01 and a gear ratio of 2 for X")
        << drivesValue("cnc-dimension-linear-step", "0.01") +
               drivesValue("cnc-dimension-e-gears-ratio-0", "2")
        << QStringList{"pulses0=50", "dim0=50", "pulses1=100", "dim1=100",
                       "pulses3=",   "dim3=77", "pulses7=",    "dim7=77"};
    // The angular step serves the rotary rows in the same way: 1 / 0.001 = 1000 for B, and 1000 /
    // 4 = 250 for A. X gets nothing from it.
    QTest::newRow("an angular step of 0.001 and a gear ratio of 4 for A")
        << drivesValue("cnc-dimension-angular-step", "0.001") +
               drivesValue("cnc-dimension-e-gears-ratio-3", "4")
        << QStringList{"pulses3=250", "dim3=250", "pulses4=1000", "pulses0=", "dim0=77"};
    // A pulses item wins over a step item of the same row: X shows 320, not 1 / 0.5 = 2. A stored
    // 0 is replaced by 1.
    QTest::newRow("own pulses items, 0 read as 1")
        << drivesValue("cnc-pulses-per-unit-0", "320") + drivesValue("cnc-pulses-per-unit-1", "0") +
               drivesValue("cnc-dimension-step-0", "0.5")
        << QStringList{"pulses0=320", "dim0=320", "pulses1=1", "dim1=1"};
    // A step of 0 has no inverse, so the row falls back to 1 pulse per unit.
    QTest::newRow("a step item of 0")
        << drivesValue("cnc-dimension-step-5", "0") << QStringList{"pulses5=1", "dim5=1"};
    // Without the item each row is mapped to the axis of its own index, row 6 to code 6 and row 7
    // to code 7.
    QTest::newRow("no mapping item") << QByteArray()
                                     << QStringList{"mapping0=X",
                                                    "code0=0",
                                                    "mapping5=C1 - rotation around Z",
                                                    "mapping6=A2 - tilt around X",
                                                    "code6=6",
                                                    "mapping7=B2 - tilt around Y",
                                                    "code7=7"};
    // Once the item exists, a row without a readable name falls back to X and not to its own axis:
    // "tilt" for b isn't a known name and c has no attribute, and both give code 0. Two rows may
    // name the same axis, as x and y do here.
    QTest::newRow("a mapping item")
        << drivesValue("cnc-controller-axes-mapping", "0",
                       "x=\"x1\" y=\"x1\" z=\"linear\" a=\"b2\" b=\"tilt\"")
        << QStringList{"mapping0=X", "mapping1=X",
                       "code1=0",    "mapping2=Linear axis",
                       "code2=9",    "mapping3=B2 - tilt around Y",
                       "code3=7",    "mapping4=X",
                       "code4=0",    "mapping5=X",
                       "code5=0"};
    // Without the item all eight axes count as enabled, and the speeds come from the variables
    // that DrivesRig::prepare filled.
    QTest::newRow("no axes configuration item")
        << QByteArray() << QStringList{"enabled0=1", "enabled7=1",  "mask=255",    "speed0=6000",
                                       "max0=6000",  "speed3=3600", "speed7=1200", "max7=1200"};
    // The letters present set bits 0 and 2 of the mask. "fast" doesn't read as a number, so Z
    // takes its default 3000. The show also writes defaults back into the item, even for Y, which
    // isn't enabled.
    QTest::newRow("axes xz, a speed for x and one that does not read for z")
        << drivesText("cnc-controller-axes-configuration", "xz",
                      "max-speed-x=\"2500.5\" max-speed-z=\"fast\"")
        << QStringList{"enabled0=1",           "enabled1=0",  "enabled2=1",          "mask=5",
                       "speed0=2500.5",        "max0=2500.5", "speed2=3000",         "max2=3000",
                       "speedAttribute2=3000", "speed1=6000", "speedAttribute1=6000"};
    // The last sign is the inversion and the rest names the drive: X-Y has code 12, and the
    // closing minus adds 16 to make 28.
    QTest::newRow("motor X-Y-") << drivesText("cnc-matrix-motor-0", "X-Y-")
                                << QStringList{"motor0=X-Y", "inverted0=1", "byte0=28"};
    QTest::newRow("motor X-Y+") << drivesText("cnc-matrix-motor-0", "X-Y+")
                                << QStringList{"motor0=X-Y", "inverted0=0", "byte0=12"};
    // An unknown axis letter falls back to X, not inverted.
    QTest::newRow("motor Q+ and Z- of motor 3")
        << drivesText("cnc-matrix-motor-0", "Q+") + drivesText("cnc-matrix-motor-3", "Z-")
        << QStringList{"motor0=X", "byte0=0", "motor3=Z", "inverted3=1", "byte3=18"};
    // A negative backlash is shown as stored but works as 0. A text that isn't a number, or an
    // attribute that isn't there, shows 0.
    QTest::newRow("backlash -0.5, 0.02 and a text")
        << drivesValue("cnc-back-lash-compensation", "0", "a0=\"0.02\" a1=\"-0.5\" a2=\"abc\"")
        << QStringList{"backlash0=0.02", "lash0=0.02", "backlash1=-0.5", "lash1=0",
                       "backlash2=0",    "lash2=0",    "backlash7=0"};
    // Items may be named by axis letter or by row number, "a" being row 3. Row 4 has both, "4"
    // with 1 and "b" with 2, and the numbered one wins although the lettered one comes later. 0.5
    // is rounded up to profile 1.
    QTest::newRow("speed profiles, the lettered name and a rounded value")
        << drivesValue("cnc-kinematics-a", "2") + drivesValue("cnc-kinematics-7", "0.5") +
               drivesValue("cnc-kinematics-4", "1") + drivesValue("cnc-kinematics-b", "2")
        << QStringList{"profile3=Spherical correction",   "kinematics3=2",
                       "profile4=Constant surface speed", "kinematics4=1",
                       "profile7=Constant surface speed", "kinematics7=1"};
    // The set-up number is the index in the combo box, and the same number goes to the core
    // object.
    QTest::newRow("drives item: servo output 21, set-up 4, scan yes")
        << drivesValue("cnc-drivers-cfg", "0",
                       "servo-on-out=\"21\" vsetup=\"4\" scan-rotational=\"yes\"")
        << QStringList{"servo=21", "servoOutput=21", "setup=3D plasma (XYAB)", "axesConfig=4",
                       "scan=11"};
    // Numbers that don't read become 0. The scan flag is compared with case, so "Yes" doesn't
    // switch it on.
    QTest::newRow("drives item: texts that do not read")
        << drivesValue("cnc-drivers-cfg", "0",
                       "servo-on-out=\"x\" vsetup=\"y\" scan-rotational=\"Yes\"")
        << QStringList{"servo=0", "setup=3 Axes (XYZ)", "axesConfig=0", "scan=00"};
    // The unreadable speed leaves its field empty and doesn't affect the pulses beside it.
    QTest::newRow("extra axis: pulses 400, a speed that does not read")
        << drivesValue("cnc-controller-axes-plus0-configuration", "0",
                       "pulses-per-unit=\"400\" max-speed=\"abc\"")
        << QStringList{"plus0=400", "plusPulses=400", "plus1="};
}

} // namespace

// Qt Test runs the slots in the order declared and feeds each test from the slot of the same name
// ending in _data. Every test builds its own rig, so none relies on what another left behind.
class TstK2TabDrivesCfg : public QObject
{
    Q_OBJECT

private slots:
    void showReadsTheProfile_data();
    void showReadsTheProfile();
    void initialSpeedsAreLogged();
    void loaderAgrees_data();
    void loaderAgrees();
    void acceptStoresAndSends();
    void pulsesZeroDrivesAsOne();
    void pulsesNotANumberKeepsItsItem();
    void motorsWithoutItems();
    void hiddenAcceptDoesNothing();
    void scrollAreaFollowsThePage();
};

void TstK2TabDrivesCfg::showReadsTheProfile_data()
{
    // This call has to come first, since it declares the columns that the extra row below fills.
    drivesProfiles();
    // The spin box ends at output 159 and the run-time output takes its value; the loader
    // keeps the stored number.
    QTest::newRow("drives item: servo output 200 clamped")
        << drivesValue("cnc-drivers-cfg", "0", "servo-on-out=\"200\"")
        << QStringList{"servo=159", "servoOutput=159"};
}

void TstK2TabDrivesCfg::showReadsTheProfile()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    DrivesRig rig(items);
    rig.show();
    QVERIFY(rig.page->built);
    // The expected text is split at its first equals sign, and the key is put back in front of the
    // value found, so a failure names the probe as well as the two values.
    for (const QString &probe : qAsConst(expected)) {
        const QString key = probe.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + QLatin1Char('=') + rig.probe(key), probe);
    }
}

void TstK2TabDrivesCfg::initialSpeedsAreLogged()
{
    DrivesRig rig;
    // Has to be in place before the show, because the lines are written while the page reads its
    // speeds.
    DebugCollector log;
    rig.show();
    QStringList lines;
    for (const QString &line : DebugCollector::lines()) {
        if (line.startsWith(QLatin1String("++INITIAL-MAX-SPEED:")))
            lines << line;
    }
    // One line for each axis, holding its index, the speed as quoted text and the speed as a
    // number.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.first(), QStringLiteral("++INITIAL-MAX-SPEED: 0 \"6000\" 6000"));
    QCOMPARE(lines.last(), QStringLiteral("++INITIAL-MAX-SPEED: 7 \"1200\" 1200"));
}

void TstK2TabDrivesCfg::loaderAgrees_data()
{
    drivesProfiles();
}

// Two separate core objects get the same profile. One is filled by the loader alone and the other
// by showing the page, and both are scrambled after the rig's own load, so what is compared comes
// from the step under test or from the shared leftovers.
void TstK2TabDrivesCfg::loaderAgrees()
{
    QFETCH(QByteArray, items);
    DrivesRig loaded(items);
    scrambleDrivesSettings(*loaded.core);
    loaded.core->tabdrivescfg_init();
    DrivesRig shown(items);
    scrambleDrivesSettings(*shown.core);
    shown.show();
    QCOMPARE(drivesSettings(*shown.core), drivesSettings(*loaded.core));
}

void TstK2TabDrivesCfg::acceptStoresAndSends()
{
    // Mixes numbered items with lettered and step-based ones, so that the accept has superseded
    // forms to convert and remove.
    DrivesRig rig(drivesValue("cnc-dimension-step-2", "0.005") +
                  drivesValue("cnc-dimension-step-x", "0.1") +
                  drivesValue("cnc-pulses-per-unit-y", "12") +
                  drivesValue("cnc-dimension-angular-step", "0.01") +
                  drivesValue("cnc-kinematics-a", "1") + drivesText("cnc-matrix-motor-1", "Y+"));
    // With this firmware version the accept also sends the QX15 configuration, which appears as
    // "board" in the order checked below. pulsesZeroDrivesAsOne covers the order without it.
    rig.core->boardFirmwareVersion = 17.0;
    DrivesCoordinator coordinator;
    rig.show();
    // Row Z from its step item; backlash typed negative; motor 2 to Z inverted; motor 5 on
    // X+Y; the Plus row; the set-up and the servo output.
    QCOMPARE(rig.probe("pulses2"), QStringLiteral("200"));
    rig.page->axes.at(0).pulses->setText(QStringLiteral("400"));
    rig.page->axes.at(1).backlash->setText(QStringLiteral("-0.5"));
    rig.page->axes.at(0).backlash->setText(QStringLiteral("0.05"));
    rig.page->axes.at(2).maxSpeed->setText(QStringLiteral("2400"));
    rig.page->axes.at(4).enabled->setChecked(false);
    // Index 3 is the rotation A1. It makes A a rotary axis, on which the conversion of its pulses
    // to radians depends.
    rig.page->axes.at(3).mapping->setCurrentIndex(3);
    rig.page->axes.at(5).profile->setCurrentIndex(2);
    rig.page->motorAxis.at(2)->setCurrentIndex(2);
    rig.page->motorInversion.at(2)->setChecked(true);
    // Index 13 is the combined drive X+Y, and the same 13 is expected in the motor write.
    rig.page->motorAxis.at(5)->setCurrentIndex(13);
    rig.page->plus.at(0)->setText(QStringLiteral("250"));
    // Not a number on purpose: the accept must leave the acceleration attribute out while it still
    // stores the pulses typed in the same row.
    rig.page->plus.at(3)->setText(QStringLiteral("fast"));
    rig.page->setup->setCurrentIndex(2);
    rig.page->servoOn->setValue(21);
    // Drops whatever was recorded up to here, so the order and the first write checked below
    // belong to the accept alone.
    rig.core->clear();

    rig.page->accept();

    // The old forms must go, as their values now live in the numbered items: the step 0.005 of Z
    // as 200 pulses, and cnc-kinematics-a as cnc-kinematics-3.
    for (const char *gone :
         {"cnc-dimension-step-2", "cnc-dimension-step-x", "cnc-pulses-per-unit-y",
          "cnc-dimension-angular-step", "cnc-kinematics-a"})
        QVERIFY2(!rig.core->getItem(QLatin1String(gone)), gone);
    QCOMPARE(rig.text("cnc-controller-axes-configuration"), QStringLiteral("xyzacuv"));
    // B is axis 4, so its bit 16 is missing from 255, which leaves 239 or 0xEF.
    QCOMPARE(rig.core->axes_configuration_mask, 0xEF);
    QCOMPARE(rig.attribute("cnc-controller-axes-configuration", "max-speed-z"),
             QStringLiteral("2400"));
    QCOMPARE(rig.core->axis_max_speed[2].load(), 2400.0);
    QCOMPARE(rig.value("cnc-pulses-per-unit-2"), 200.0);
    QCOMPARE(rig.value("cnc-pulses-per-unit-0"), 400.0);
    // Angular rows from 1 / 0.01, A mapped as a rotation: degrees per radian.
    QCOMPARE(rig.value("cnc-pulses-per-unit-3"), 100.0);
    // The item keeps pulses per degree and the run-time value is per radian: 100 * 180 / pi is
    // about 5729.58.
    QCOMPARE(rig.core->axisPulsesPerUnit[3].load(), 100.0 * 180.0 / M_PI);
    QCOMPARE(rig.attribute("cnc-back-lash-compensation", "a1"), QStringLiteral("-0.5"));
    // The item keeps the typed -0.5 while the core object works with 0.
    QCOMPARE(rig.core->backlash[1], 0.0);
    QCOMPARE(rig.core->backlash[0], 0.05);
    QCOMPARE(rig.attribute("cnc-controller-axes-mapping", "a"), QStringLiteral("a1"));
    QCOMPARE(rig.attribute("cnc-controller-axes-mapping", "x"), QStringLiteral("x1"));
    QCOMPARE(rig.attribute("cnc-controller-axes-mapping", "u"), QString());
    QCOMPARE(rig.value("cnc-kinematics-3"), 1.0);
    QCOMPARE(rig.value("cnc-kinematics-5"), 2.0);
    QCOMPARE(int(rig.core->axis_kinematics[5]), 2);
    QCOMPARE(rig.text("cnc-matrix-motor-2"), QStringLiteral("Z-"));
    QCOMPARE(rig.text("cnc-matrix-motor-1"), QStringLiteral("Y+"));
    // The stored text is the drive's name followed by the inversion sign, so X+Y without inversion
    // becomes "X+Y+".
    QCOMPARE(rig.text("cnc-matrix-motor-5"), QStringLiteral("X+Y+"));
    QCOMPARE(rig.attribute("cnc-controller-axes-plus0-configuration", "pulses-per-unit"),
             QStringLiteral("250"));
    QCOMPARE(rig.attribute("cnc-controller-axes-plus0-configuration", "acceleration"), QString());
    QCOMPARE(rig.core->axes_plus[0].plus_pulses_per_unit, 250.0);
    QCOMPARE(rig.attribute("cnc-drivers-cfg", "vsetup"), QStringLiteral("2"));
    QCOMPARE(rig.attribute("cnc-drivers-cfg", "servo-on-out"), QStringLiteral("21"));
    QCOMPARE(rig.attribute("cnc-drivers-cfg", "scan-rotational"), QStringLiteral("no"));
    QCOMPARE(rig.core->servo_on_output, 21);
    QCOMPARE(int(rig.core->axesConfiguration), 2);
    // Rotary A shows degrees.
    QCOMPARE(rig.core->axisDisplayFactors[3], 180.0 / M_PI);

    QCOMPARE(drivesWriteKinds(*rig.core).join(QLatin1String(", ")),
             QStringLiteral("motors, backlash, core 516, board, plus"));
    const QList<VariableWrite> writes = rig.core->writes();
    QVERIFY(!writes.isEmpty());
    // The motor table has to be the first write. In its values 18 is Z inverted, 2 + 16, for motor
    // 2, and 13 is X+Y for motor 5.
    QCOMPARE(writes.first().first, 112);
    // Motors without an item and untouched keep the axes they drove (motor n on axis n).
    QCOMPARE(writes.first().values, (QVector<quint16>{0, 1, 18, 3, 4, 13, 6, 7}));
    QList<QVector<quint16>> lash;
    for (const QVector<quint16> &m : rig.core->mailbox()) {
        if (m.at(0) == 169)
            lash << m;
    }
    // All eight axes are sent, those without backlash too, so that a value set earlier on the
    // board is replaced by 0.
    QCOMPARE(lash.size(), 8);
    // Axis 0: 0.05 mm at 400 pulses per mm, 20 steps; axis 1 (-0.5) none; axis 2 none.
    QCOMPARE(lash.at(0), (QVector<quint16>{169, 20, 0}));
    QCOMPARE(lash.at(1), (QVector<quint16>{169, 0, 1 << 8}));
    // The third word carries the axis number in its high byte: axis 7 gives 7 * 256 = 1792.
    QCOMPARE(lash.at(7), (QVector<quint16>{169, 0, 7 << 8}));

    // Stored as typed, shown so on the next show.
    rig.parent->hide();
    // Showing the page again makes it read the profile afresh, so the two probes below test what
    // was stored and not what the controls still held.
    rig.parent->show();
    QCOMPARE(rig.probe("backlash1"), QStringLiteral("-0.5"));
    // The step item is gone by now, so this 200 comes from the numbered pulses item that the
    // accept wrote.
    QCOMPARE(rig.probe("pulses2"), QStringLiteral("200"));
}

void TstK2TabDrivesCfg::pulsesZeroDrivesAsOne()
{
    DrivesRig rig(drivesValue("cnc-pulses-per-unit-1", "160"));
    DrivesCoordinator coordinator;
    rig.show();
    rig.page->axes.at(1).pulses->setText(QStringLiteral("0"));
    rig.core->clear();
    rig.page->accept();
    // The item keeps the typed 0, while the variable and the run-time pulses both get 1. The next
    // show would read the stored 0 as 1 as well.
    QCOMPARE(rig.value("cnc-pulses-per-unit-1"), 0.0);
    QCOMPARE(rig.core->getFVariable(5531), 1.0);
    QCOMPARE(rig.core->axisPulsesPerUnit[1].load(), 1.0);
    // A board before firmware 17 gets no QX15 configuration.
    QCOMPARE(drivesWriteKinds(*rig.core).join(QLatin1String(", ")),
             QStringLiteral("motors, backlash, core 516, plus"));
}

void TstK2TabDrivesCfg::pulsesNotANumberKeepsItsItem()
{
    // The pulses item decides the row: the step and gear ratio would give 1 / 0.5 / 2 = 1, and the
    // lettered item 3, yet the variable reads 160.
    DrivesRig rig(drivesValue("cnc-pulses-per-unit-1", "160") +
                  drivesValue("cnc-dimension-step-1", "0.5") +
                  drivesValue("cnc-dimension-e-gears-ratio-1", "2") +
                  drivesValue("cnc-dimension-step-y", "0.5") +
                  drivesValue("cnc-dimension-e-gears-ratio-y", "2") +
                  drivesValue("cnc-pulses-per-unit-y", "3"));
    rig.show();
    QCOMPARE(rig.probe("dim1"), QStringLiteral("160"));
    rig.page->axes.at(1).pulses->setText(QStringLiteral("abc"));
    rig.page->accept();
    // A text that isn't a number leaves both the item and the variable as they were, unlike a
    // typed 0, which is stored.
    QCOMPARE(rig.value("cnc-pulses-per-unit-1"), 160.0);
    QCOMPARE(rig.probe("dim1"), QStringLiteral("160"));
    // The superseded items are removed even though the row's text couldn't be read. The numbered
    // pulses item remains as the row's only source.
    for (const char *gone :
         {"cnc-dimension-step-1", "cnc-dimension-e-gears-ratio-1", "cnc-dimension-step-y",
          "cnc-dimension-e-gears-ratio-y", "cnc-pulses-per-unit-y"})
        QVERIFY2(!rig.core->getItem(QLatin1String(gone)), gone);
    rig.parent->hide();
    rig.parent->show();
    QCOMPARE(rig.probe("pulses1"), QStringLiteral("160"));
}

void TstK2TabDrivesCfg::motorsWithoutItems()
{
    DrivesRig rig(drivesText("cnc-matrix-motor-4", "C-"));
    // Set after the profile load and before the show, as the axes the motors were driving when the
    // page opens.
    for (size_t m = 0; m < 8; ++m)
        rig.core->motor_matrix[m] = quint8(m);
    rig.core->motor_matrix[6] = 16 + 6; // U, inverted
    rig.show();
    // Merely showing the page must not create motor items, or a guess would be stored that nobody
    // accepted.
    for (int m = 0; m < 8; ++m) {
        if (m != 4)
            QVERIFY2(!rig.core->getItem(QStringLiteral("cnc-matrix-motor-%1").arg(m)),
                     qPrintable(QString::number(m)));
    }
    // Only motor 4 changes, to C inverted, 5 + 16 = 21. Motor 6 keeps its 22, inversion included.
    // Entries 8 to 15 lie beyond the page's eight motors and must stay untouched.
    QCOMPARE(rig.core->motor_matrix,
             (std::array<quint8, 16>{0, 1, 2, 3, 21, 5, 22, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Showing the page must not send anything to the board.
    QVERIFY(rig.core->writes().isEmpty());

    rig.core->clear();
    rig.page->accept();
    // The motors without an item keep the axes they drove: the first save stores those, not X.
    QCOMPARE(rig.text("cnc-matrix-motor-0"), QStringLiteral("X+"));
    QCOMPARE(rig.text("cnc-matrix-motor-1"), QStringLiteral("Y+"));
    QCOMPARE(rig.text("cnc-matrix-motor-4"), QStringLiteral("C-"));
    QCOMPARE(rig.text("cnc-matrix-motor-6"), QStringLiteral("U-"));
    QCOMPARE(rig.text("cnc-matrix-motor-7"), QStringLiteral("V+"));
    // The board gets the same eight codes that the core object held before the accept, so saving
    // an untouched page doesn't move a motor to another axis.
    QCOMPARE(rig.core->writes().first().values, (QVector<quint16>{0, 1, 2, 3, 21, 5, 22, 7}));
    // No axes configuration item: all eight shown enabled, so all eight stored.
    QCOMPARE(rig.text("cnc-controller-axes-configuration"), QStringLiteral("xyzabcuv"));
    QCOMPARE(rig.attribute("cnc-controller-axes-configuration", "max-speed-v"),
             QStringLiteral("1200"));
}

void TstK2TabDrivesCfg::hiddenAcceptDoesNothing()
{
    DrivesRig rig(drivesValue("cnc-dimension-step-2", "0.005"));
    rig.show();
    rig.page->axes.at(0).pulses->setText(QStringLiteral("400"));
    // Hiding the parent hides the page with it. The edit made before is still in the control, so
    // the accept would have something to store if it ignored visibility.
    rig.parent->hide();
    rig.core->clear();
    rig.page->accept();
    QVERIFY(rig.core->records().isEmpty());
    // The accept neither removes the old step item nor creates the numbered pulses item for the
    // edited row.
    QVERIFY(rig.core->getItem(QStringLiteral("cnc-dimension-step-2")));
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-pulses-per-unit-0")));

    // Never shown: nothing built, nothing written.
    DrivesRig unshown;
    // Declared after its rig, so the page is destroyed before the core object it uses.
    K2TabDrivesCfg page(nullptr, unshown.core.get());
    page.accept();
    QVERIFY(unshown.core->records().isEmpty());
}

void TstK2TabDrivesCfg::scrollAreaFollowsThePage()
{
    DrivesRig rig;
    rig.show(QSize(400, 300));
    QScrollArea *area = rig.page->scrollArea;
    // Minimum and maximum are equal, which pins the area to the page's size, here smaller than its
    // content so that both scroll bars are needed.
    QCOMPARE(area->minimumSize(), QSize(400, 300));
    QCOMPARE(area->maximumSize(), QSize(400, 300));
    // Polled, because the layout and the scroll bars may settle only once events have been
    // processed.
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(area->horizontalScrollBar()->isVisible());

    rig.parent->resize(2000, 1400);
    // The page is resized by hand as well, since a parent without a layout doesn't resize its
    // children.
    rig.page->resize(2000, 1400);
    QCOMPARE(area->size(), QSize(2000, 1400));
    QCOMPARE(area->minimumSize(), QSize(2000, 1400));
    QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());

    // Shrinking is the harder direction: a minimum left at 2000 by 1400 would keep the area from
    // getting smaller, so both limits have to follow the page down.
    rig.page->resize(600, 500);
    QCOMPARE(area->size(), QSize(600, 500));
    QCOMPARE(area->maximumSize(), QSize(600, 500));
}

// The moc include after this is needed because a class with Q_OBJECT is defined in a source file.
// Without it the class's meta-object code wouldn't be compiled in.
ZEL_TEST(TstK2TabDrivesCfg)
#include "tst_k2tabdrivescfg.moc"
