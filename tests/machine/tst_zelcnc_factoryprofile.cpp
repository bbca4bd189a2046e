// The factory profile as the first start copies it: what an operator changes is saved when the
// program ends and found again after the next two starts.
#include "profilerig.h"

#include <machine/xmodbus_cfg_t.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The factory profile "default" copied from the program's resources into a temporary home.
struct FactoryRig : ProfileRig {
    FactoryRig()
        : ProfileRig(QStringLiteral("default"),
                     QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/default"))
    {
    }
};

// A start as the program makes it, and its end: the exit save, then the core object goes.
std::unique_ptr<TestCore> startCore()
{
    std::unique_ptr<TestCore> core(new TestCore);
    core->loadXMLs();
    return core;
}

void stopCore(std::unique_ptr<TestCore> &core)
{
    core->saveAll();
    core.reset();
}

// The first start copies every factory profile, and a profile without its own settings files
// reads the default one's.
void copyTheDefaultProfileBeside(const QString &profile, const QString &factory)
{
    if (profile == QLatin1String("default"))
        return;
    const QString defaults = kglobal.profileFolder(QStringLiteral("default"));
    QDirIterator it(factory + QStringLiteral("default"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        writeTestFile(defaults + from.mid(factory.size() + 7), readTestFile(from));
    }
}

double itemValue(ZelCNC &core, const QString &name)
{
    const KXmlItem *item = core.getItem(name);
    return item ? item->Value : -1e9;
}

} // namespace

class TstZelCNCFactoryProfile : public QObject
{
    Q_OBJECT

private slots:
    void operatorChangesSurviveRestarts_data();
    void operatorChangesSurviveRestarts();
    void startKeepsArcsAtTheAxesAcceleration();
    void overrideKeysStepTheFactoryItems();
    void everyFactoryItemIsKnown_data();
    void everyFactoryItemIsKnown();
    void hostModbusShipsDisabled_data();
    void hostModbusShipsDisabled();
    void supportPageShips_data();
    void supportPageShips();
};

void TstZelCNCFactoryProfile::startKeepsArcsAtTheAxesAcceleration()
{
    FactoryRig rig;
    QVERIFY(rig.files > 0);
    std::unique_ptr<TestCore> core = startCore();
    // The profile names the item, so that an integrator finds where the arc ratio lives.
    const KXmlItem *item = nullptr;
    for (const KXmlItem &config : core->configItems)
        if (config.attribute(QStringLiteral("name")) == QLatin1String("motion-acc-override"))
            item = &config;
    QVERIFY(item);
    QCOMPARE(item->attribute(QStringLiteral("arc-override")), QStringLiteral("1"));
    QCOMPARE(core->arcOverrideRatio(), 1.0);
    core.reset();
}

// The factory profile's override items, in the ranges and steps its keys move them by: the
// feed override 10 to 200 % by 10, the rapid override 10 to 100 %, the spindle override 50 to
// 150 %; a key step moves the item by its step and stops at its limit.
void TstZelCNCFactoryProfile::overrideKeysStepTheFactoryItems()
{
    FactoryRig rig;
    QVERIFY(rig.files > 0);
    std::unique_ptr<TestCore> core = startCore();
    TestCore &cnc = *core;
    const struct {
        const char *name;
        const char *min;
        const char *max;
    } items[] = {{"motion-overspeed", "10", "200"},
                 {"motion-overspeed-g0", "10", "100"},
                 {"cnc-gvariable-7073", "50", "150"}};
    for (const auto &expected : items) {
        const KXmlItem *item = cnc.getItem(QLatin1String(expected.name));
        QVERIFY2(item, expected.name);
        QCOMPARE(item->Value, 100.0);
        QCOMPARE(item->attribute(QStringLiteral("min")), QLatin1String(expected.min));
        QCOMPARE(item->attribute(QStringLiteral("max")), QLatin1String(expected.max));
        QCOMPARE(item->attribute(QStringLiteral("step")), QStringLiteral("10"));
    }
    cnc.motionOverSpeedInc();
    QCOMPARE(itemValue(cnc, QStringLiteral("motion-overspeed")), 110.0);
    cnc.motionOverSpeedDec10();
    QCOMPARE(itemValue(cnc, QStringLiteral("motion-overspeed")), 10.0);
    cnc.spindleOverspeedInc();
    QCOMPARE(cnc.getFVariable(7073), 110.0);
    for (int i = 0; i < 10; ++i)
        cnc.spindleOverspeedInc();
    QCOMPARE(cnc.getFVariable(7073), 150.0);
    stopCore(core);
}

// Every item a factory profile writes is one the program knows: its start-up log names no
// unknown item, so an integrator reading that log meets only real faults.
void TstZelCNCFactoryProfile::everyFactoryItemIsKnown_data()
{
    QTest::addColumn<QString>("profile");
    for (const char *profile : {"default", "surface", "tube", "camera"})
        QTest::newRow(profile) << QString::fromLatin1(profile);
}

void TstZelCNCFactoryProfile::everyFactoryItemIsKnown()
{
    QFETCH(QString, profile);
    const QString factory = QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/");
    ProfileRig rig(profile, factory + profile);
    QVERIFY(rig.files > 0);
    copyTheDefaultProfileBeside(profile, factory);
    LogCapture log;
    std::unique_ptr<TestCore> core = startCore();
    QStringList unknown;
    for (const QString &line : log.lines())
        if (line.contains(QLatin1String("unknown item name")))
            unknown << line;
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
    core.reset();
}

// A G-code request to the host's Modbus port opens no port on a factory machine: its profile
// names the item and leaves it disabled, which the loader puts in force over the front end's
// default.
void TstZelCNCFactoryProfile::hostModbusShipsDisabled_data()
{
    QTest::addColumn<QString>("profile");
    // The profiles with settings of their own.
    for (const char *profile : {"default", "tube", "camera"})
        QTest::newRow(profile) << QString::fromLatin1(profile);
}

void TstZelCNCFactoryProfile::hostModbusShipsDisabled()
{
    QFETCH(QString, profile);
    const QString factory = QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/");
    ProfileRig rig(profile, factory + profile);
    QVERIFY(rig.files > 0);
    const xmodbus_cfg_t saved = xmodbus;
    xmodbus.enabled = true;
    std::unique_ptr<TestCore> core = startCore();
    const KXmlItem *item = nullptr;
    for (const KXmlItem &config : core->configItems)
        if (config.attribute(QStringLiteral("name")) == QLatin1String("cnc-xmodbus-cfg"))
            item = &config;
    const bool enabled = xmodbus.enabled;
    xmodbus = saved;
    QVERIFY(item);
    QCOMPARE(item->attribute(QStringLiteral("enabled")), QStringLiteral("no"));
    QVERIFY(!enabled);
    core.reset();
}

// The configuration screen of a factory machine shows the support page (software and firmware
// updates, profile exchange), with the tabs and key sizes a profile without the item gets.
void TstZelCNCFactoryProfile::supportPageShips_data()
{
    hostModbusShipsDisabled_data();
}

void TstZelCNCFactoryProfile::supportPageShips()
{
    QFETCH(QString, profile);
    const QString factory = QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/");
    ProfileRig rig(profile, factory + profile);
    QVERIFY(rig.files > 0);
    std::unique_ptr<TestCore> core = startCore();
    QCOMPARE(core->tabs_config.tab_support, 1);
    QCOMPARE(core->tab_width, 60);
    QCOMPARE(core->button_height, 60);
    QCOMPARE(core->show_systab + core->show_plctab + core->show_stattab + core->show_charttab, 4);
    core.reset();
}

void TstZelCNCFactoryProfile::operatorChangesSurviveRestarts_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change :
         {"setItem of a number", "setItem of a text", "addItem", "setItemAttribute",
          "display edit", "setGVariable of a work offset", "setWorkOffsetX on G55",
          "setToolRadius", "setToolLength", "setToolLength alone", "addToolLength2List",
          "settings-lock password", "toggleItem"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TstZelCNCFactoryProfile::operatorChangesSurviveRestarts()
{
    QFETCH(QString, change);
    FactoryRig rig;
    QVERIFY(rig.files > 0);

    std::unique_ptr<TestCore> core = startCore();
    TestCore &first = *core;
    if (change == "setItem of a number") {
        QVERIFY(first.setItem(QStringLiteral("work-coordinates-1-x"), 11.5));
    } else if (change == "setItem of a text") {
        QVERIFY(first.setItem(QStringLiteral("cnc-interface-screen-geometry"),
                              QStringLiteral("1920;1080")));
    } else if (change == "addItem") {
        QVERIFY(first.addItem(QStringLiteral("zel-operator-note"), 3.25));
    } else if (change == "setItemAttribute") {
        QVERIFY(first.getItem(QStringLiteral("work-coordinates-1-y")));
        first.setItemAttribute(QStringLiteral("work-coordinates-1-y"), QStringLiteral("comment"),
                               QStringLiteral("fixture plate"));
    } else if (change == "display edit") {
        double value = 2.5;
        QVERIFY(first.updateItem(QStringLiteral("work-coordinates-1-z"), value, true));
    } else if (change == "setGVariable of a work offset") {
        // G54 Y: 5201 + 20 * 1 + 1.
        first.setGVariable(5222, 7.5);
    } else if (change == "setWorkOffsetX on G55") {
        QVERIFY(first.setWorkOffsetX(2, 0, 12.5));
    } else if (change == "setToolRadius") {
        first.setToolRadius(1, 3.0);
    } else if (change == "setToolLength") {
        // As the tool table's length reaches it: the entry and its item.
        first.setToolLength(1, QLatin1Char('z'), 42.5);
        QVERIFY(first.setItem(QStringLiteral("tool-length-offset-1-z"), 42.5));
    } else if (change == "setToolLength alone") {
        // Tool 9 has no item in the factory tools file, X has none for any tool.
        first.setToolLength(9, QLatin1Char('z'), 17.25);
        first.setToolLength(2, QLatin1Char('0'), -3.5);
    } else if (change == "addToolLength2List") {
        // The tool-length measurement applies its length to every tool of the list.
        KXmlItem *tools = first.addItem(QStringLiteral("cnc-tools-config"), QString());
        tools->setAttribute(QStringLiteral("tools"), QStringLiteral("1;3"));
        first.tabtools_init();
        first.setToolLength(3, QLatin1Char('z'), 2.0);
        first.addToolLength2List(2, 0.75);
    } else if (change == "settings-lock password") {
        first.passwordSave(QStringLiteral("1234"));
    } else if (change == "toggleItem") {
        KXmlItem *flag = first.getItem(QStringLiteral("cnc-controller-reload-while-reset"));
        QVERIFY(flag);
        QCOMPARE(flag->Value, 0.0);
        first.toggleItem(flag);
    }
    stopCore(core);

    for (int start = 2; start <= 3; ++start) {
        core = startCore();
        TestCore &cnc = *core;
        if (change == "setItem of a number") {
            QCOMPARE(itemValue(cnc, "work-coordinates-1-x"), 11.5);
            QCOMPARE(cnc.getFVariable(5221), 11.5);
        } else if (change == "setItem of a text") {
            QVERIFY(cnc.getItem("cnc-interface-screen-geometry"));
            QCOMPARE(cnc.getItem("cnc-interface-screen-geometry")->TextValue,
                     QString("1920;1080"));
        } else if (change == "addItem") {
            QCOMPARE(itemValue(cnc, "zel-operator-note"), 3.25);
        } else if (change == "setItemAttribute") {
            QVERIFY(cnc.getItem("work-coordinates-1-y"));
            QCOMPARE(cnc.getItem("work-coordinates-1-y")->attribute("comment"),
                     QString("fixture plate"));
        } else if (change == "display edit") {
            QCOMPARE(itemValue(cnc, "work-coordinates-1-z"), 2.5);
        } else if (change == "setGVariable of a work offset") {
            QCOMPARE(cnc.getFVariable(5222), 7.5);
        } else if (change == "setWorkOffsetX on G55") {
            QCOMPARE(itemValue(cnc, "work-coordinates-2-x"), 12.5);
            QCOMPARE(cnc.getFVariable(5241), 12.5);
        } else if (change == "setToolRadius") {
            QCOMPARE(itemValue(cnc, "tool-diameter-1"), 6.0);
            QCOMPARE(cnc.toolRadius(1), 3.0);
        } else if (change == "setToolLength") {
            QCOMPARE(cnc.toolLengthZ0(1), 42.5);
        } else if (change == "setToolLength alone") {
            QCOMPARE(cnc.toolLengthZ0(9), 17.25);
            QCOMPARE(cnc.toolEntryOffset(2, 0), -3.5);
            QCOMPARE(itemValue(cnc, "tool-length-offset-2-x"), -3.5);
        } else if (change == "addToolLength2List") {
            QCOMPARE(cnc.toolLengthZ0(1), 0.75);
            QCOMPARE(cnc.toolLengthZ0(3), 2.75);
            QCOMPARE(cnc.toolLengthZ0(2), 0.0);
        } else if (change == "settings-lock password") {
            QVERIFY(cnc.verifyPassword(QStringLiteral("1234")));
            QVERIFY(!cnc.verifyPassword(QStringLiteral("4321")));
        } else if (change == "toggleItem") {
            QCOMPARE(itemValue(cnc, "cnc-controller-reload-while-reset"), 1.0);
        }
        stopCore(core);
    }
}

ZEL_TEST(TstZelCNCFactoryProfile)
#include "tst_zelcnc_factoryprofile.moc"
