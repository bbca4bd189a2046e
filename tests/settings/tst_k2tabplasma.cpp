// The plasma page "Plasma Settings": what it loads from the profile into its controls and the
// core object, what accept writes back (and that a reload shows it again), the process-current
// control that nobody chose, texts that do not read, and accept while hidden.
#include "plasmapagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabplasma.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The state of one control or core setting, by a short name.
QString probe(const PlasmaRig &rig, const QString &key)
{
    const K2TabPlasma *p = rig.page;
    const ZelCNC *c = rig.core.get();
    auto box = [](const QCheckBox *b) { return QString::number(b->isChecked() ? 1 : 0); };
    if (key == "arcSlow") return box(p->arcSlowEnabled);
    if (key == "diameter") return p->arcDiameter->text();
    if (key == "speed") return QString::number(p->cuttingSpeed->value());
    if (key == "arcSpeed") return QString::number(p->arcCuttingSpeed->value());
    // Four digits in the order DAC, PWM, Modbus, Hypertherm, counted from 0. The Modbus digit has
    // index 2 and the Hypertherm digit index 3, the same numbers the "control" attribute uses for
    // them, so control 2 reads "0010".
    if (key == "boxes")
        return box(p->dacControl) + box(p->pwmControl) + box(p->modbusControl) +
               box(p->hyperthermControl);
    if (key == "host") return box(p->hostToHt);
    if (key == "address") return p->modbusAddress->text();
    if (key == "register") return p->modbusRegister->text();
    if (key == "ratio") return p->modbusRatio->text();
    if (key == "on") return QString::number(p->modbusOn->value());
    if (key == "off") return QString::number(p->modbusOff->value());
    if (key == "connected") return QString::number(p->connectedTo->currentIndex());
    if (key == "current") return QString::number(p->processCurrent->value());
    if (key == "kerf") return p->kerfMethod->currentText();
    if (key == "core.address") return QString::number(c->plasma_modbus_address);
    if (key == "core.register") return QString::number(c->plasma_modbus_register);
    if (key == "core.current") return QString::number(c->plasma_process_current);
    if (key == "core.trc") return QString::number(c->trcAlgorithmIndex());
    if (key == "core.control") return QString::number(c->plasma_control);
    // A misspelt key yields a text that matches no expected value, so the comparison fails and
    // shows the key.
    return QStringLiteral("<unknown probe %1>").arg(key);
}

// Checks "key=value" pairs against the live state. The key goes back in front of the probed value,
// so a failure message names the setting. A failed QCOMPARE returns from this helper only: the
// test is marked as failed, but its caller runs on.
void compareProbes(const PlasmaRig &rig, const QStringList &expected)
{
    for (const QString &pair : expected) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + '=' + probe(rig, key), pair);
    }
}

// The item is present but carries nothing except the control number, so a load has to fill in
// defaults for the other attributes. That differs from having no item, where the controls keep
// what they show. The trailing newline lets tests append further items.
const QByteArray PlasmaConfigItem = "<value name=\"cnc-plasma-cutting-cfg\" control=\"1\">0</value>\n";

} // namespace

// Each test builds a PlasmaRig of its own, so no profile or core state passes from one test to the
// next, and a value expected to survive has to be seeded within the test.
class TstK2TabPlasma : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void unknownControlKeepsTheBoxes();
    void missingItemKeepsTheControls();
    void acceptWritesAndReloads();
    void noControlChosen();
    void badInput_data();
    void badInput();
    void diameterAndAddressForms();
    void currentLimit();
    void hiddenAcceptWritesNothing();
};

void TstK2TabPlasma::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    // The fields show hexadecimal text while the core holds numbers: 0x25 is 2*16 + 5 = 37, and
    // 0x914 is 9*256 + 1*16 + 4 = 2324.
    QTest::newRow("Modbus defaults") << PlasmaConfigItem
                                     << QStringList{"address=0x25", "register=0x914", "ratio=1.0",
                                                    "core.address=37", "core.register=2324"};
    QTest::newRow("control 2") << QByteArray("<value name=\"cnc-plasma-cutting-cfg\" "
                                             "control=\"2\">0</value>")
                               << QStringList{"boxes=0010", "core.control=2"};
    // The comparison is case-sensitive: "Yes" leaves the box off, and only the "yes" of the next
    // row turns it on.
    QTest::newRow("host Yes") << QByteArray("<value name=\"cnc-plasma-cutting-cfg\" control=\"1\" "
                                            "host-to-ht=\"Yes\">0</value>")
                              << QStringList{"host=0"};
    QTest::newRow("host yes") << QByteArray("<value name=\"cnc-plasma-cutting-cfg\" control=\"1\" "
                                            "host-to-ht=\"yes\">0</value>")
                              << QStringList{"host=1"};
    // Texts that are not numbers give 1 for on and 0 for off, while the readable attribute beside
    // them still loads.
    QTest::newRow("on off letters")
        << QByteArray("<value name=\"cnc-plasma-cutting-cfg\" control=\"2\" modbus-on=\"x\" "
                      "modbus-off=\"x\" modbus-connected-to=\"1\">0</value>")
        << QStringList{"on=1", "off=0", "connected=1"};
    QTest::newRow("arc slow-down")
        << (PlasmaConfigItem + "<value name=\"cnc-gvariable-9790\">1</value>\n"
                         "<value name=\"cnc-gvariable-9791\">12.5</value>")
        << QStringList{"arcSlow=1", "diameter=12.5"};
    // These variables load without any cnc-plasma-cutting-cfg item. The speed control shows whole
    // numbers, and 2500.5 rounds up to 2501.
    QTest::newRow("speeds and current")
        << QByteArray("<value name=\"cnc-gvariable-7605\">2500.5</value>\n"
                      "<value name=\"cnc-gvariable-7606\">1200</value>\n"
                      "<value name=\"cnc-gvariable-7156\">130</value>")
        << QStringList{"speed=2501", "arcSpeed=1200", "current=130", "core.current=130"};
    // The stored algorithm is an index from 0, while the list text counts from 1: index 1 shows
    // "#2".
    QTest::newRow("kerf #2") << QByteArray("<value name=\"cnc-trc-algorithm\">1</value>")
                             << QStringList{"kerf=#2", "core.trc=1"};
}

void TstK2TabPlasma::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    PlasmaRig rig(items);
    rig.show();
    // Nothing has been accepted at this point, so the core.* values come from loading alone.
    compareProbes(rig, expected);
}

// Control 7 belongs to none of the four boxes. The load must neither check one nor clear one that
// is already checked.
void TstK2TabPlasma::unknownControlKeepsTheBoxes()
{
    PlasmaRig rig("<value name=\"cnc-plasma-cutting-cfg\" control=\"7\">0</value>");
    K2TabPlasma *page = rig.show();
    QCOMPARE(probe(rig, "boxes"), QStringLiteral("0000"));
    // With a box checked by hand, a second init() shows that the choice survives; the empty state
    // before it could not tell "left alone" from "cleared".
    page->pwmControl->setChecked(true);
    page->init();
    QCOMPARE(probe(rig, "boxes"), QStringLiteral("0100"));
}

// With no configuration item in the profile, init() must not put defaults over what the controls
// hold. Each control is therefore given a value of its own before init() runs again, and accept
// then creates the item from those kept values.
void TstK2TabPlasma::missingItemKeepsTheControls()
{
    PlasmaRig rig;
    K2TabPlasma *page = rig.show();
    page->arcSlowEnabled->setChecked(true);
    page->arcDiameter->setText("7.5");
    page->hyperthermControl->setChecked(true);
    page->hostToHt->setChecked(true);
    page->dacRatio->setText("2.5");
    page->modbusAddress->setText("0x31");
    page->modbusOn->setValue(5);
    page->connectedTo->setCurrentIndex(1);
    page->init();
    compareProbes(rig, {"arcSlow=1", "diameter=7.5", "boxes=0001", "host=1", "address=0x31",
                        "on=5", "connected=1"});
    QCOMPARE(page->dacRatio->text(), QStringLiteral("2.5"));
    // Has to stand before accept, which creates the item; it shows that loading alone adds nothing
    // to the profile.
    QVERIFY(!rig.core->getItem("cnc-plasma-cutting-cfg"));
    page->accept();
    // 3 is the number of the Hypertherm box that was checked above.
    QCOMPARE(rig.attribute("cnc-plasma-cutting-cfg", "control"), QStringLiteral("3"));
    QCOMPARE(rig.attribute("cnc-plasma-cutting-cfg", "host-to-ht"), QStringLiteral("yes"));
}

void TstK2TabPlasma::acceptWritesAndReloads()
{
    // The item starts with another control number, a text of 3 and an attribute the page does not
    // know. Accept has to change the first, set the text to 0 and leave vendor-note as it was, so
    // it must update the item rather than replace it.
    PlasmaRig rig("<value name=\"cnc-plasma-cutting-cfg\" control=\"0\" vendor-note=\"keep "
                  "me\">3</value>");
    K2TabPlasma *page = rig.show();
    page->arcSlowEnabled->setChecked(true);
    page->arcDiameter->setText("25.4");
    page->cuttingSpeed->setValue(3200);
    page->arcCuttingSpeed->setValue(1800);
    page->modbusControl->setChecked(true);
    page->dacRatio->setText("10.24");
    // The blanks are deliberate: the profile keeps the text as typed, blanks included, while the
    // core object gets the number 4.5.
    page->pwmRatio->setText(" 4.5 ");
    // One address is typed in hexadecimal and the other in decimal. The core reads 0x30 as 3*16 =
    // 48 and 2324 as it stands, and both texts are stored unchanged.
    page->modbusAddress->setText("0x30");
    page->modbusRegister->setText("2324");
    page->modbusOn->setValue(12);
    page->modbusOff->setValue(3);
    page->modbusRatio->setText("2.5");
    page->connectedTo->setCurrentIndex(1);
    page->hostToHt->setChecked(true);
    page->processCurrent->setValue(260);
    page->kerfMethod->setCurrentIndex(1);
    page->accept();

    ZelCNC *core = rig.core.get();
    // Accept has two targets, the live variable in the core object and the profile item of the
    // same number. Both are checked, since either could be missed alone.
    QCOMPARE(core->getFVariable(7605), 3200.0);
    QCOMPARE(core->getFVariable(7606), 1800.0);
    QCOMPARE(rig.value("cnc-gvariable-7605"), 3200.0);
    QCOMPARE(rig.value("cnc-gvariable-7606"), 1800.0);
    QCOMPARE(core->getFVariable(9790), 1.0);
    QCOMPARE(rig.value("cnc-gvariable-9790"), 1.0);
    QCOMPARE(core->getFVariable(9791), 25.4);
    QCOMPARE(rig.value("cnc-gvariable-9791"), 25.4);
    QCOMPARE(rig.value("cnc-plasma-cutting-cfg"), 0.0);
    const QStringList attributes{"control=2", "host-to-ht=yes", "dac-ratio=10.24",
                                 "pwm-ratio= 4.5 ", "modbus-ratio=2.5", "modbus-address=0x30",
                                 "modbus-register=2324", "modbus-on=12", "modbus-off=3",
                                 "modbus-connected-to=1", "vendor-note=keep me"};
    // Splitting at the first '=' gives the attribute name; the whole pair is then compared, so the
    // blanks in " 4.5 " count.
    for (const QString &pair : attributes) {
        const QString name = pair.section('=', 0, 0);
        QCOMPARE(name + '=' + rig.attribute("cnc-plasma-cutting-cfg", name), pair);
    }
    QCOMPARE(rig.value("cnc-gvariable-7156"), 260.0);
    QCOMPARE(rig.value("cnc-trc-algorithm"), 1.0);
    QCOMPARE(core->plasma_control, 2);
    QCOMPARE(core->plasma_dac_ratio, 10.24);
    QCOMPARE(core->plasma_pwm_ratio, 4.5);
    QCOMPARE(core->plasma_modbus_ratio, 2.5);
    QCOMPARE(core->plasma_modbus_address, 48);
    QCOMPARE(core->plasma_modbus_register, 2324);
    QCOMPARE(core->plasma_modbus_on, 12);
    QCOMPARE(core->plasma_modbus_off, 3);
    QCOMPARE(core->plasma_modbus_device, 1);
    QCOMPARE(core->plasma_process_current, 260);
    QCOMPARE(core->trcAlgorithmIndex(), 1);
    QVERIFY(core->plasma_host_to_ht);

    // The reload shows that what accept wrote can be read back. The page is reached through
    // rig.page from here on, not through the pointer taken before the reload.
    rig.reloadAndShow();
    compareProbes(rig, {"arcSlow=1", "diameter=25.4", "speed=3200", "arcSpeed=1800",
                        "boxes=0010", "host=1", "address=0x30", "register=2324", "ratio=2.5",
                        "on=12", "off=3", "connected=1", "current=260", "kerf=#2",
                        "core.address=48", "core.current=260", "core.trc=1"});
    // The DAC and PWM ratios have no probe key, so they are compared directly.
    QCOMPARE(rig.page->dacRatio->text(), QStringLiteral("10.24"));
    QCOMPARE(rig.page->pwmRatio->text(), QStringLiteral(" 4.5 "));
}

void TstK2TabPlasma::noControlChosen()
{
    PlasmaRig rig;
    K2TabPlasma *page = rig.show();
    // Seeded with 3 so that the 0 expected at the end can only come from accept.
    rig.core->plasma_control = 3;
    // Has to exist before accept runs in order to catch its messages.
    LogCapture log;
    page->accept();
    // Having no choice is logged but does not stop the write: the profile and the core both end up
    // with control 0.
    QCOMPARE(rig.attribute("cnc-plasma-cutting-cfg", "control"), QStringLiteral("0"));
    QVERIFY(log.contains("PLASMA-CONFIGURATION-ERROR: Control Type is NOT SELECTED!"));
    QVERIFY(log.contains("Unknown Plasma Cutting Control Selected!"));
    QCOMPARE(rig.core->plasma_control, 0);
}

void TstK2TabPlasma::badInput_data()
{
    QTest::addColumn<QString>("text");
    // What each ratio and the address read as in the core object, whose earlier values are
    // 3.5, 4.5, 5.5 and 9; and what the attribute reads after accept.
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("stored");
    const QString longText(3000, QLatin1Char('7'));
    // A ratio of -1.0 is a marker, not a value: the text does not read, and badInput() expects
    // each ratio to keep its seed. The address 9 is likewise the seed itself.
    QTest::newRow("empty") << QString() << -1.0 << 9 << QString();
    QTest::newRow("blank") << " " << -1.0 << 9 << " ";
    QTest::newRow("0x") << "0x" << -1.0 << 9 << "0x";
    // The two readers differ here: a ratio accepts an exponent and becomes 1000, while the address
    // does not and stays at 9.
    QTest::newRow("1e3") << "1e3" << 1000.0 << 9 << "1e3";
    QTest::newRow("comma") << "12,5" << -1.0 << 9 << "12,5";
    QTest::newRow("letters") << "abc" << -1.0 << 9 << "abc";
    // The stored attribute is too long to read back.
    QTest::newRow("3000 characters") << longText << -1.0 << 9 << QString();
}

void TstK2TabPlasma::badInput()
{
    QFETCH(QString, text);
    QFETCH(double, ratio);
    QFETCH(int, address);
    QFETCH(QString, stored);
    PlasmaRig rig(PlasmaConfigItem);
    K2TabPlasma *page = rig.show();
    ZelCNC *core = rig.core.get();
    // The three ratios get different seeds, so a value that lands in the wrong member shows up.
    // The address and the register share 9 because one column serves both.
    core->plasma_dac_ratio = 3.5;
    core->plasma_pwm_ratio = 4.5;
    core->plasma_modbus_ratio = 5.5;
    core->plasma_modbus_address = 9;
    core->plasma_modbus_register = 9;
    for (QLineEdit *edit : {page->arcDiameter, page->dacRatio, page->pwmRatio, page->modbusRatio,
                            page->modbusAddress, page->modbusRegister})
        edit->setText(text);
    page->accept();
    QCOMPARE(core->plasma_dac_ratio, ratio < 0 ? 3.5 : ratio);
    QCOMPARE(core->plasma_pwm_ratio, ratio < 0 ? 4.5 : ratio);
    QCOMPARE(core->plasma_modbus_ratio, ratio < 0 ? 5.5 : ratio);
    QCOMPARE(core->plasma_modbus_address, address);
    QCOMPARE(core->plasma_modbus_register, address);
    // The diameter follows another rule than the ratios: a text that does not read sets the
    // variable to 0 instead of keeping the earlier value.
    QCOMPARE(core->getFVariable(9791), ratio < 0 ? 0.0 : ratio);
    for (const char *name : {"dac-ratio", "pwm-ratio", "modbus-ratio", "modbus-address",
                             "modbus-register"})
        QCOMPARE(rig.attribute("cnc-plasma-cutting-cfg", name), stored);
    rig.reloadAndShow();
    // An attribute that reads back empty brings the default 0x25 into the field. Any other text
    // returns as typed, even a single blank or "abc".
    QVERIFY(rig.page->modbusAddress->text() == (stored.isEmpty() ? "0x25" : stored));
}

void TstK2TabPlasma::diameterAndAddressForms()
{
    // The diameter starts at 6, so the 0 expected below proves that an unreadable text overwrites
    // the old value.
    PlasmaRig rig(PlasmaConfigItem + "<value name=\"cnc-gvariable-9791\">6</value>");
    K2TabPlasma *page = rig.show();
    page->arcDiameter->setText("abc");
    // The prefix selects the base, as in C: "010" is octal and gives 8, "0x914" is hexadecimal and
    // gives 2324. Blanks around the text are ignored.
    page->modbusAddress->setText("010");
    page->modbusRegister->setText(" 0x914 ");
    page->accept();
    QCOMPARE(rig.core->getFVariable(9791), 0.0);
    QCOMPARE(rig.value("cnc-gvariable-9791"), 0.0);
    QCOMPARE(rig.core->plasma_modbus_address, 8);
    QCOMPARE(rig.core->plasma_modbus_register, 2324);
}

void TstK2TabPlasma::currentLimit()
{
    PlasmaRig rig;
    K2TabPlasma *page = rig.show();
    page->processCurrent->setValue(400);
    QCOMPARE(page->processCurrent->value(), 400);
    // One above the maximum: a value set from code is clamped to 400 rather than refused.
    page->processCurrent->setValue(401);
    QCOMPARE(page->processCurrent->value(), 400);
    page->processCurrent->setFocus();
    // With the whole text selected, the first key replaces the 400 instead of adding to it.
    page->processCurrent->selectAll();
    // Typing is filtered key by key: "4" and "40" are accepted, but the last "1" would make 401
    // and is dropped. The field keeps 40, and that is what accept stores.
    QTest::keyClicks(page->processCurrent, "401");
    QCOMPARE(page->processCurrent->text(), QStringLiteral("40"));
    page->accept();
    QCOMPARE(rig.value("cnc-gvariable-7156"), 40.0);
}

void TstK2TabPlasma::hiddenAcceptWritesNothing()
{
    // The profile holds a speed of 2000 and control 1, and every edit below differs from what was
    // loaded, so any write by the hidden page would be seen.
    PlasmaRig rig(PlasmaConfigItem + "<value name=\"cnc-gvariable-7605\">2000</value>");
    K2TabPlasma *page = rig.show();
    page->cuttingSpeed->setValue(3000);
    page->modbusControl->setChecked(true);
    page->modbusAddress->setText("0x40");
    page->processCurrent->setValue(300);
    // Taken after the load and the edits but before accept, so the comparison at the end isolates
    // what accept does.
    const int control = rig.core->plasma_control;
    page->hide();
    page->accept();
    QCOMPARE(rig.value("cnc-gvariable-7605"), 2000.0);
    QCOMPARE(rig.core->getFVariable(7605), 2000.0);
    QCOMPARE(rig.attribute("cnc-plasma-cutting-cfg", "control"), QStringLiteral("1"));
    // The attribute was absent from the start, so an empty text here means that accept did not add
    // it.
    QCOMPARE(rig.attribute("cnc-plasma-cutting-cfg", "modbus-address"), QString());
    QVERIFY(!rig.core->getItem("cnc-gvariable-7156"));
    QCOMPARE(rig.core->plasma_control, control);
    // 37 is the default 0x25 from the load; the edited 0x40 would have given 64.
    QCOMPARE(rig.core->plasma_modbus_address, 37);
}

ZEL_TEST(TstK2TabPlasma)
#include "tst_k2tabplasma.moc"
