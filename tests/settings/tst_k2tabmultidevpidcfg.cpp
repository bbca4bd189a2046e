// The extra devices' "PID Config" tab on a real core object over a profile of its own, its
// units fake boards on 127.0.0.1: what stored values show (C notation, the ends of the ranges)
// and are stored as, the copy into the live configurations of the checked ones only, each
// running unit sending its attached configurations again, and the live configurations after a
// save and a new profile load.
#include "multidevicerig.h"

#include <machine/multidev_pid_config_t.h>
#include <screen/kombobox.h>
#include <settings/k2tabmultidevpidcfg.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The fourteen values of a live configuration in the order a unit receives them.
QList<int> liveValues(const autogas_pid_config_t &c)
{
    return {c.K0,     c.Ktask,   c.Kp,      c.Ki,     c.Kd,        c.Kh,      c.ctlMin,
            c.ctlMax, c.field13, c.field14, c.sensK0, c.sensK1024, c.field17, c.field18};
}

// The page's values of configuration `config` (0-based), in that order.
QList<int> pageValues(const K2TabMultidevPidCfg &page, int config)
{
    QList<int> values;
    for (const char *attribute :
         {"K0", "Ktask", "Kp", "Ki", "Kd", "Kh", "ctlMin", "ctlMax", "sensMinSum", "sensMaxSum",
          "sensK0", "sensK1024", "sensRangeMin", "sensRangeMax"})
        values << page.values[size_t(config)]
                             [size_t(K2TabMultidevPidCfg::field(QLatin1String(attribute)))]
                                 ->value();
    return values;
}

void setPageValues(K2TabMultidevPidCfg &page, int config, const QList<int> &values)
{
    const QStringList order{"K0",     "Ktask",     "Kp",           "Ki",          "Kd",
                            "Kh",     "ctlMin",    "ctlMax",       "sensMinSum",  "sensMaxSum",
                            "sensK0", "sensK1024", "sensRangeMin", "sensRangeMax"};
    for (int i = 0; i < order.size(); ++i)
        page.values[size_t(config)][size_t(K2TabMultidevPidCfg::field(order.at(i)))]->setValue(
            values.at(i));
}

const autogas_pid_config_t *liveConfig(const SettingsPageCore &core, int number)
{
    for (const auto &entry : core.multidev_pid_configs) {
        if (entry->config.field3 == number)
            return &entry->config;
    }
    return nullptr;
}

// Configuration 1 "Shield" on, configuration 2 "OxyCut" off, each with values of its own;
// device 1 ties channel 0 to "Shield" and channel 1 to "OxyCut".
const QByteArray TwoConfigs =
    "<text-value name=\"multidev-pid-config-1\" enabled=\"yes\" K0=\"10\" Ktask=\"20\" "
    "Kp=\"30\" Ki=\"40\" Kd=\"50\" Kh=\"60\" ctlMin=\"70\" ctlMax=\"3000\" sensK0=\"80\" "
    "sensK1024=\"90\" pidname=\"Shield\" sensMinSum=\"-2000\" sensMaxSum=\"2000\" "
    "sensRangeMin=\"-5\" sensRangeMax=\"4000\">0</text-value>\n"
    "<text-value name=\"multidev-pid-config-2\" enabled=\"no\" K0=\"1\" Ktask=\"2\" Kp=\"3\" "
    "Ki=\"4\" Kd=\"5\" Kh=\"6\" ctlMin=\"7\" ctlMax=\"8\" sensK0=\"9\" sensK1024=\"10\" "
    "pidname=\"OxyCut\" sensMinSum=\"11\" sensMaxSum=\"12\" sensRangeMin=\"13\" "
    "sensRangeMax=\"14\">0</text-value>\n";

const QByteArray DeviceTies =
    "<text-value name=\"cnc-multidev-enabled\">yes</text-value>\n"
    "<value name=\"cnc-multidev-count\">3</value>\n"
    "<text-value name=\"cnc-multidev-device-1\" enabled=\"yes\" ip-address=\"127.0.0.1\" "
    "romfs=\"a.rom\" port=\"%1\" pid1=\"Shield\" pid2=\"OxyCut\"></text-value>\n"
    "<text-value name=\"cnc-multidev-device-2\" enabled=\"yes\" ip-address=\"127.0.0.1\" "
    "romfs=\"b.rom\" port=\"%2\"></text-value>\n"
    "<text-value name=\"cnc-multidev-device-3\" enabled=\"no\" ip-address=\"127.0.0.1\" "
    "romfs=\"a.rom\" port=\"%3\" pid1=\"Shield\"></text-value>";

} // namespace

class TstK2TabMultidevPidCfg : public QObject
{
    Q_OBJECT

private slots:
    void rows();
    void storedValueShowsAndStores_data();
    void storedValueShowsAndStores();
    void acceptCopiesCheckedConfigsAndResends();
    void resendDuringAnImageWriteLetsItFinish();
    void newConfigHasNoLiveRecord();
    void reloadGivesThePageValues();
};

void TstK2TabMultidevPidCfg::rows()
{
    MultiDeviceRig rig(TwoConfigs);
    const K2TabMultidevPidCfg &page = *rig.group->pidConfig;
    QCOMPARE(K2TabMultidevPidCfg::fieldAttributes(),
             (QStringList{"K0", "Ktask", "Kp", "Kd", "Ki", "Kh", "ctlMin", "ctlMax", "sensMinSum",
                          "sensMaxSum", "sensK0", "sensK1024", "sensRangeMin", "sensRangeMax"}));
    const QSpinBox *k0 = page.values[0][size_t(K2TabMultidevPidCfg::field("K0"))];
    const QSpinBox *kp = page.values[0][size_t(K2TabMultidevPidCfg::field("Kp"))];
    QCOMPARE(k0->minimum(), 0);
    QCOMPARE(k0->maximum(), 4096);
    QCOMPARE(kp->minimum(), -4095);
    QCOMPARE(kp->maximum(), 4096);
    QCOMPARE(page.name[0]->currentText(), QStringLiteral("Shield"));
    QCOMPARE(page.name[2]->currentText(), QStringLiteral("NotUsed"));
    QVERIFY(page.enabled[0]->isChecked());
    QVERIFY(!page.enabled[1]->isChecked());
    // An unchecked configuration cannot be edited.
    QVERIFY(page.values[0][0]->isEnabled());
    QVERIFY(!page.values[1][0]->isEnabled());
    QVERIFY(!page.name[1]->isEnabled());
    QCOMPARE(pageValues(page, 0),
             (QList<int>{10, 20, 30, 40, 50, 60, 70, 3000, -2000, 2000, 80, 90, -5, 4000}));
}

void TstK2TabMultidevPidCfg::storedValueShowsAndStores_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("K0 above the range") << "K0"
                                        << "5000" << 4096 << "4096";
    QTest::newRow("K0 below the range") << "K0"
                                        << "-7" << 0 << "0";
    QTest::newRow("Kp octal") << "Kp"
                              << "010" << 8 << "8";
    QTest::newRow("Kp hexadecimal") << "Kp"
                                    << "0x10" << 16 << "16";
    QTest::newRow("Ki below the range") << "Ki"
                                        << "-5000" << -4095 << "-4095";
    QTest::newRow("sensRangeMax above") << "sensRangeMax"
                                        << "10000" << 4096 << "4096";
    QTest::newRow("sensMinSum negative") << "sensMinSum"
                                         << "-3000" << -3000 << "-3000";
    // Text that is no integer leaves the spin box at 0.
    QTest::newRow("Kd no number") << "Kd"
                                  << "abc" << 0 << "0";
    QTest::newRow("ctlMax decimal point") << "ctlMax"
                                          << "12.5" << 0 << "0";
}

void TstK2TabMultidevPidCfg::storedValueShowsAndStores()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(int, shown);
    QFETCH(QString, stored);
    MultiDeviceRig rig(QStringLiteral("<text-value name=\"multidev-pid-config-4\" enabled=\"yes\" "
                                      "%1=\"%2\">0</text-value>")
                           .arg(attribute, text)
                           .toUtf8());
    K2TabMultidevPidCfg &page = *rig.group->pidConfig;
    QCOMPARE(page.values[3][size_t(K2TabMultidevPidCfg::field(attribute))]->value(), shown);
    rig.group->setCurrentWidget(&page);
    rig.group->accept();
    const QString item = QStringLiteral("multidev-pid-config-4");
    QCOMPARE(rig.itemAttribute(item, attribute.toLatin1().constData()), stored);
    QCOMPARE(rig.core->getItem(item)->TextValue, QStringLiteral("0"));
    // Every attribute written, in the order the profile keeps.
    QCOMPARE(rig.attributeNames(item),
             (QStringList{"name", "enabled", "K0", "Ktask", "Kp", "Ki", "Kd", "Kh", "ctlMin",
                          "ctlMax", "sensK0", "sensK1024", "pidname", "sensMinSum", "sensMaxSum",
                          "sensRangeMin", "sensRangeMax"}));
}

void TstK2TabMultidevPidCfg::acceptCopiesCheckedConfigsAndResends()
{
    MultiDeviceRig rig(TwoConfigs + DeviceTies);
    QVERIFY(rig.startUnits());
    K2TabMultidevPidCfg &page = *rig.group->pidConfig;
    rig.group->setCurrentWidget(&page);
    const QList<int> first{100, 200, -20, 3, 4, 5, 150, 3000, -2500, 2500, 7, 1024, 10, 4000};
    setPageValues(page, 0, first);
    // A new name is stored, but the channels keep finding the configuration by its old one.
    page.name[0]->setCurrentIndex(page.name[0]->findText(QStringLiteral("Fuel")));
    // Configuration 2 is off: its edits are stored, the live values stay.
    page.enabled[1]->setChecked(true);
    setPageValues(page, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    page.enabled[1]->setChecked(false);
    rig.group->accept();

    QCOMPARE(liveValues(*liveConfig(*rig.core, 1)), first);
    QCOMPARE(rig.core->multidev_pid_configs.at(0)->pidname, QStringLiteral("Shield"));
    QCOMPARE(liveValues(*liveConfig(*rig.core, 2)),
             (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 9, 10, 13, 14}));
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-pid-config-1"), "pidname"),
             QStringLiteral("Fuel"));
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-pid-config-2"), "K0"), QStringLiteral("9"));

    // Unit 1 sends channel 0 (configuration 1) and channel 1 (configuration 2), each after the
    // mask of its attached channels in variable 129; channels 2 to 4 send the mask alone.
    const QByteArray channel0 = QByteArray::fromHex("030000") + littleEndian16(first);
    const QByteArray channel1 = QByteArray::fromHex("030101") +
                                littleEndian16({1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 9, 10, 13, 14});
    QTRY_VERIFY(!rig.core->multidev(0)->configureTimer.isActive());
    QTRY_VERIFY(!rig.core->multidev(1)->configureTimer.isActive());
    QStringList sequence;
    for (const BoardCommand &c : rig.boards[0]->commands()) {
        if (c.command == VariableWrite::Command) {
            const VariableWrite write = VariableWrite::decode(c.payload);
            if (write.first == 129)
                sequence << QStringLiteral("129=%1").arg(write.values.value(0));
        } else if (c.command == 120 && c.payload.startsWith(char(3))) {
            sequence << (c.payload == channel0   ? QStringLiteral("channel 0")
                         : c.payload == channel1 ? QStringLiteral("channel 1")
                                                 : QString::fromLatin1(c.payload.toHex()));
        }
    }
    QCOMPARE(sequence,
             (QStringList{"129=3", "channel 0", "129=3", "channel 1", "129=3", "129=3", "129=3"}));
    // Unit 2 has no channel attached: the mask alone; the switched-off unit 3 sends nothing.
    QStringList second;
    for (const BoardCommand &c : rig.boards[1]->commands()) {
        if (c.command == VariableWrite::Command && VariableWrite::decode(c.payload).first == 129)
            second << QStringLiteral("129");
        QVERIFY(!(c.command == 120 && c.payload.startsWith(char(3))));
    }
    QCOMPARE(second.size(), 5);
    QVERIFY(rig.boards[2]->datagrams().isEmpty());
}

// A save of the tab while a unit is being written its ROM image must not cut the write short:
// the unit would be left with part of an image.
void TstK2TabMultidevPidCfg::resendDuringAnImageWriteLetsItFinish()
{
    MultiDeviceRig rig(TwoConfigs + DeviceTies);
    rig.group->accept();
    const MarkerDevice *unit = rig.core->multidev(0);
    QVERIFY(
        QTest::qWaitFor([unit] { return unit->configureStage == 1 && unit->romFile.isOpen(); }));
    K2TabMultidevPidCfg &page = *rig.group->pidConfig;
    rig.group->setCurrentWidget(&page);
    page.values[0][size_t(K2TabMultidevPidCfg::field("K0"))]->setValue(321);
    rig.group->accept();
    QTRY_VERIFY(!unit->configureTimer.isActive());

    // The 300-byte image in three sectors of 128 bytes from sector 64 (8192 / 128), then the
    // end record; the configurations after it, configuration 1 with its new K0.
    QStringList writes;
    for (const QByteArray &sector : boardCommands(*rig.boards[0], '>'))
        writes << QString::fromLatin1(sector.left(3).toHex());
    QCOMPARE(writes, (QStringList{"400080", "410080", "420080", "ffff00"}));
    QList<QByteArray> channels;
    for (const QByteArray &payload : boardCommands(*rig.boards[0], 120)) {
        if (payload.startsWith(char(3)))
            channels << payload.left(5);
    }
    QCOMPARE(channels, (QList<QByteArray>{QByteArray::fromHex("0300004101"),
                                          QByteArray::fromHex("0301010100")}));
}

void TstK2TabMultidevPidCfg::newConfigHasNoLiveRecord()
{
    MultiDeviceRig rig(TwoConfigs);
    K2TabMultidevPidCfg &page = *rig.group->pidConfig;
    rig.group->setCurrentWidget(&page);
    page.enabled[4]->setChecked(true);
    setPageValues(page, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    rig.group->accept();
    QCOMPARE(int(rig.core->multidev_pid_configs.size()), 2);
    QVERIFY(!liveConfig(*rig.core, 5));
    QCOMPARE(rig.itemAttribute(QStringLiteral("multidev-pid-config-5"), "enabled"),
             QStringLiteral("yes"));
}

void TstK2TabMultidevPidCfg::reloadGivesThePageValues()
{
    MultiDeviceRig rig(TwoConfigs);
    K2TabMultidevPidCfg &page = *rig.group->pidConfig;
    rig.group->setCurrentWidget(&page);
    setPageValues(page, 0,
                  {0, 4096, -4095, 12, -12, 0, 100, 3100, -1500, 1800, -30, 1100, 50, 4096});
    page.enabled[2]->setChecked(true);
    setPageValues(page, 2, {5, 6, 7, 8, 9, 10, 11, 12, -100, 100, 13, 14, -2, 3000});
    page.name[2]->setCurrentIndex(page.name[2]->findText(QStringLiteral("x-03")));
    rig.group->accept();
    rig.reload();
    QCOMPARE(int(rig.core->multidev_pid_configs.size()), 6);
    for (int n = 1; n <= 6; ++n) {
        const autogas_pid_config_t *live = liveConfig(*rig.core, n);
        QVERIFY(live);
        QCOMPARE(liveValues(*live), pageValues(page, n - 1));
    }
    QCOMPARE(rig.core->multidev_pid_configs.at(2)->pidname, QStringLiteral("x-03"));
    // The ranges of configuration 1 as typed, not the loader's starting values.
    const autogas_pid_config_t &first = *liveConfig(*rig.core, 1);
    QCOMPARE((QList<int>{first.field13, first.field14, first.field17, first.field18}),
             (QList<int>{-1500, 1800, 50, 4096}));
}

ZEL_TEST(TstK2TabMultidevPidCfg)
#include "tst_k2tabmultidevpidcfg.moc"
