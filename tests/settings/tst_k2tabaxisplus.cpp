// The extra axes page "AxisPlus (H-Height, F-Focus)": what it shows of the core object's
// extra-axis records and the focus travel, what accept stores for the pulses texts (texts that
// do not read included) and keeps of the items' other attributes, that an unedited accept
// stores what was loaded, that accept ends with the laser head configuration sent, and accept
// while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/k2tabaxisplus.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

const QString AxisPlusHeightItem = QStringLiteral("cnc-controller-axes-plus0-configuration");
const QString AxisPlusFocusItem = QStringLiteral("cnc-controller-axes-plus1-configuration");

// A height axis as the axes and motors page stores it (speed, backlash, acceleration beside
// what this page edits), a focus axis of 200 pulses per mm on inputs 4 and 5, and a focus
// travel of 0 to 12.5 mm.
const QByteArray AxisPlusProfile =
    "<value name=\"cnc-controller-axes-plus0-configuration\" pulses-per-unit=\"3333.33333\" "
    "max-speed=\"1500\" backlash=\"0.02\" acceleration=\"250\" hlimit-minus=\"12\" "
    "hlimit-plus=\"13\" enabled=\"yes\">0</value>\n"
    "<value name=\"cnc-controller-axes-plus1-configuration\" pulses-per-unit=\"200\" "
    "hlimit-minus=\"4\" hlimit-plus=\"5\" enabled=\"no\">0</value>\n"
    "<value name=\"cnc-laser-control-config\" min-position=\"0\" max-position=\"12.5\">0</value>";

class AxisPlusCore : public RecordingCore
{
public:
    using ZelCNC::runSettingsReaders;
};

// The profile loaded as the program loads it on a core object that records what it sends, and
// the page shown in a parent of its own.
struct AxisPlusRig : SettingsPageRigOf<AxisPlusCore> {
    explicit AxisPlusRig(const QByteArray &items = AxisPlusProfile)
        : SettingsPageRigOf<AxisPlusCore>(items, RigHome::Temporary)
    {
        core->runSettingsReaders();
        core->clear();
    }
    K2TabAxisPlus *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(800, 500);
        page = new K2TabAxisPlus(parent.get());
        page->resize(800, 500);
        parent->show();
        return page;
    }
    std::unique_ptr<QWidget> parent;
    K2TabAxisPlus *page = nullptr;
};

const QString &axisPlusItem(int axis)
{
    return axis == 0 ? AxisPlusHeightItem : AxisPlusFocusItem;
}

} // namespace

class TstK2TabAxisPlus : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRecords();
    void pulsesTexts_data();
    void pulsesTexts();
    void uneditedAcceptStoresWhatWasLoaded();
    void uncheckingKeepsTheOtherAttributes();
    void limitsWithoutAnInput();
    void focusTravel_data();
    void focusTravel();
    void acceptEndsWithTheLaserConfiguration();
    void acceptWhileHiddenDoesNothing();
};

void TstK2TabAxisPlus::showsTheRecords()
{
    AxisPlusRig rig;
    K2TabAxisPlus *page = rig.show();
    QVERIFY(page->enabled[0]->isChecked());
    QVERIFY(!page->enabled[1]->isChecked());
    QCOMPARE(page->pulses[1]->text(), QStringLiteral("200"));
    QCOMPARE(page->limitMin[0]->value(), 12);
    QCOMPARE(page->limitMax[0]->value(), 13);
    QCOMPARE(page->limitMin[1]->value(), 4);
    QCOMPARE(page->limitMax[1]->value(), 5);
    QCOMPARE(page->limitMax[1]->maximum(), 160);

    // What another page accepted into the records shows at the next show; edits not accepted
    // are dropped.
    page->pulses[1]->setText(QStringLiteral("999"));
    page->hide();
    rig.core->axes_plus[1].plus_pulses_per_unit = 400;
    rig.core->axes_plus[1].plus_hlimit_plus = 27;
    page->show();
    QCOMPARE(page->pulses[1]->text(), QStringLiteral("400"));
    QCOMPARE(page->limitMax[1]->value(), 27);
}

void TstK2TabAxisPlus::pulsesTexts_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("driven");
    QTest::addColumn<QString>("shown");
    QTest::newRow("focus not a number") << 1 << "abc"
                                        << "100" << 100.0 << "100";
    QTest::newRow("focus empty") << 1 << ""
                                 << "100" << 100.0 << "100";
    QTest::newRow("focus blanks around") << 1 << " 250 "
                                         << "250" << 250.0 << " 250 ";
    QTest::newRow("focus decimals") << 1 << "533.3333"
                                    << "533.3333" << 533.3333 << "533.3333";
    QTest::newRow("height not a number") << 0 << "12,5"
                                         << "100" << 100.0 << "100";
    QTest::newRow("height exponent") << 0 << "1.6e3"
                                     << "1.6e3" << 1600.0 << "1.6e3";
    // Stored as typed; the machine drives a scale this small as 1, as after a load.
    QTest::newRow("height zero") << 0 << "0"
                                 << "0" << 1.0 << "0";
}

void TstK2TabAxisPlus::pulsesTexts()
{
    QFETCH(int, axis);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(double, driven);
    QFETCH(QString, shown);
    AxisPlusRig rig;
    K2TabAxisPlus *page = rig.show();
    page->pulses[size_t(axis)]->setText(typed);
    page->accept();
    QCOMPARE(rig.attribute(axisPlusItem(axis), "pulses-per-unit"), stored);
    QCOMPARE(rig.core->axes_plus[size_t(axis)].plus_pulses_per_unit, driven);
    QCOMPARE(page->pulses[size_t(axis)]->text(), shown);
}

void TstK2TabAxisPlus::uneditedAcceptStoresWhatWasLoaded()
{
    AxisPlusRig rig;
    K2TabAxisPlus *page = rig.show();
    QCOMPARE(rig.core->axes_plus[0].plus_pulses_per_unit, 3333.33333);
    page->accept();
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "pulses-per-unit"), QStringLiteral("3333.33333"));
    QCOMPARE(rig.core->axes_plus[0].plus_pulses_per_unit, 3333.33333);
    QCOMPARE(rig.attribute(AxisPlusFocusItem, "pulses-per-unit"), QStringLiteral("200"));
}

void TstK2TabAxisPlus::uncheckingKeepsTheOtherAttributes()
{
    AxisPlusRig rig;
    K2TabAxisPlus *page = rig.show();
    page->enabled[0]->setChecked(false);
    page->enabled[1]->setChecked(true);
    page->limitMin[1]->setValue(7);
    page->limitMax[1]->setValue(160);
    page->accept();
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "enabled"), QStringLiteral("no"));
    QVERIFY(!rig.core->axes_plus[0].plus_enabled);
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "max-speed"), QStringLiteral("1500"));
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "backlash"), QStringLiteral("0.02"));
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "acceleration"), QStringLiteral("250"));
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "hlimit-minus"), QStringLiteral("12"));
    QCOMPARE(rig.attribute(AxisPlusFocusItem, "enabled"), QStringLiteral("yes"));
    QVERIFY(rig.core->axes_plus[1].plus_enabled);
    QCOMPARE(rig.attribute(AxisPlusFocusItem, "hlimit-minus"), QStringLiteral("7"));
    QCOMPARE(rig.attribute(AxisPlusFocusItem, "hlimit-plus"), QStringLiteral("160"));
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_minus, 7);
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_plus, 160);

    // What the page stored is what the next load drives with.
    rig.parent.reset();
    rig.reload();
    rig.core->runSettingsReaders();
    QVERIFY(!rig.core->axes_plus[0].plus_enabled);
    QCOMPARE(rig.core->axes_plus[0].plus_max_speed, 1500.0);
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_minus, 7);
}

void TstK2TabAxisPlus::limitsWithoutAnInput()
{
    // A profile that names no hard-limit inputs: the records hold none (-1), which the boards
    // take as no input, and the boxes show 0.
    AxisPlusRig rig("<value name=\"cnc-controller-axes-plus0-configuration\" "
                    "pulses-per-unit=\"400\" enabled=\"yes\">0</value>");
    QCOMPARE(rig.core->axes_plus[0].plus_hlimit_minus, -1);
    K2TabAxisPlus *page = rig.show();
    QCOMPARE(page->limitMin[0]->value(), 0);
    page->limitMax[1]->setValue(6);
    page->accept();
    QCOMPARE(rig.core->axes_plus[0].plus_hlimit_minus, -1);
    QCOMPARE(rig.core->axes_plus[0].plus_hlimit_plus, -1);
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "hlimit-minus"), QStringLiteral("-1"));
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_minus, -1);
    QCOMPARE(rig.core->axes_plus[1].plus_hlimit_plus, 6);

    // Input 0 picked by hand is input 0.
    page->hide();
    page->show();
    page->limitMin[0]->setValue(1);
    page->limitMin[0]->setValue(0);
    page->accept();
    QCOMPARE(rig.core->axes_plus[0].plus_hlimit_minus, 0);
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "hlimit-minus"), QStringLiteral("0"));
}

void TstK2TabAxisPlus::focusTravel_data()
{
    QTest::addColumn<QByteArray>("laser");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 to 12.5") << QByteArray("min-position=\"0\" max-position=\"12.5\"")
                               << "0.000 .... 12.500";
    QTest::newRow("below zero") << QByteArray("min-position=\"-5.25\" max-position=\"30\"")
                                << "-5.250 .... 30.000";
}

void TstK2TabAxisPlus::focusTravel()
{
    QFETCH(QByteArray, laser);
    QFETCH(QString, shown);
    AxisPlusRig rig("<value name=\"cnc-laser-control-config\" " + laser + ">0</value>");
    K2TabAxisPlus *page = rig.show();
    QCOMPARE(page->softLimits[1]->text(), shown);
    QCOMPARE(page->softLimits[0]->text(), QString());
}

void TstK2TabAxisPlus::acceptEndsWithTheLaserConfiguration()
{
    AxisPlusRig rig;
    K2TabAxisPlus *page = rig.show();
    page->pulses[1]->setText(QStringLiteral("320"));
    page->limitMax[1]->setValue(9);
    page->accept();
    const QList<QVector<quint16>> sent = mailboxRecords(*rig.core);
    // The laser head configuration as it stands after accept, sent on its own.
    rig.core->clear();
    rig.core->updateLaserCfg();
    const QList<QVector<quint16>> expected = mailboxRecords(*rig.core);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sent, expected);
}

void TstK2TabAxisPlus::acceptWhileHiddenDoesNothing()
{
    AxisPlusRig rig;
    K2TabAxisPlus *page = rig.show();
    page->pulses[1]->setText(QStringLiteral("abc"));
    page->enabled[0]->setChecked(false);
    page->hide();
    page->accept();
    QCOMPARE(rig.attribute(AxisPlusFocusItem, "pulses-per-unit"), QStringLiteral("200"));
    QCOMPARE(rig.attribute(AxisPlusHeightItem, "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.core->axes_plus[1].plus_pulses_per_unit, 200.0);
    QVERIFY(rig.core->writes().isEmpty());
}

ZEL_TEST(TstK2TabAxisPlus)
#include "tst_k2tabaxisplus.moc"
