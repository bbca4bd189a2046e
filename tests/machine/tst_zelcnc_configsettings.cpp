// The settings readers on a real profile start: an item written only in the machine builder's
// "cnc-config.xml" takes effect, one of each settings group; the same item in
// "cnc-variables.xml" wins over it.
#include "profilerig.h"

#include <support/zeltestregistry.h>

#include <QtTest>
#include <functional>

namespace
{

using Probe = std::function<QString(TestCore &)>;

// A row is both input and check: the test puts xml into the profile, loads it and compares what
// probe returns with expected. Reading the value back as text lets ints, flags, strings and lists
// share one comparison. The pointers refer to string literals, so a row owns none of its texts.
struct Setting {
    const char *group;
    // The item as the machine builder writes it.
    const char *xml;
    // What the running core object holds of it, as text.
    Probe probe;
    // That text when the item took effect.
    const char *expected;
};

// QString::number writes a double with six significant digits by default: 900 gives "900", but
// 1234567 would give "1.23457e+06". Expected texts of new rows have to fit that form.
QString number(double x)
{
    return QString::number(x);
}

const QList<Setting> &settings()
{
    // Built on the first call and kept until the program ends, so the references handed out here
    // and the group pointers used as row names stay valid. The three axis letters of the first row
    // read back as 7, that is 1 + 2 + 4.
    static const QList<Setting> table{
        {"motion (axes)", "<text-value name=\"cnc-controller-axes-configuration\">xyz</text-value>",
         [](TestCore &c) { return number(c.axes_configuration_mask); }, "7"},
        {"interface (tabs)",
         "<value name=\"cnc-interface-tab-cfg\" cutcharts=\"yes\" lefttab_log=\"yes\">1</value>",
         [](TestCore &c) {
             return QString("%1 %2")
                 .arg(c.tabs_config.tab_cutcharts)
                 .arg(c.tabs_config.lefttab_log);
         },
         "1 1"},
        {"interface (screen)",
         "<text-value name=\"cnc-interface-screen-geometry\" enabled=\"yes\">800;600</text-value>",
         [](TestCore &c) {
             // The text "800;600" has to arrive as two separate numbers, and the enabled attribute
             // as the trailing 1.
             return QString("%1x%2 %3")
                 .arg(c.xml_cfg.screen_width)
                 .arg(c.xml_cfg.screen_height)
                 .arg(c.xml_cfg.screen_geometry_enabled);
         },
         "800x600 1"},
        {"plasma", "<value name=\"cnc-plasma-cutting-cfg\" control=\"3\">1</value>",
         [](TestCore &c) { return number(c.plasma_control); }, "3"},
        {"oxy-fuel", "<value name=\"cnc-gas-cutting-cfg\" var-break-heating=\"12\">1</value>",
         [](TestCore &c) { return number(c.xml_cfg.break_heating_var); }, "12"},
        {"height control", "<value name=\"cnc-height-control-config\" thc_count=\"2\">1</value>",
         [](TestCore &c) { return number(c.thc_count); }, "2"},
        {"exhaust",
         "<value name=\"cnc-exhaust-control-sections-counter\" enabled=\"yes\">3</value>",
         [](TestCore &c) { return number(c.exhaust_enabled); }, "1"},
        {"laser", "<value name=\"cnc-laser-control-config\" pwm-max=\"900\">1</value>",
         [](TestCore &c) { return number(c.laser_pwm_max); }, "900"},
        {"camera", "<value name=\"cnc-camera-interface\" min-ref=\"17\">1</value>",
         [](TestCore &c) { return number(c.camera_min_ref); }, "17"},
        {"height map", "<value name=\"cnc-height-map\" filename=\"map.txt\">1</value>",
         [](TestCore &c) { return c.heightMap()->fileName; }, "map.txt"},
        {"gear cutter", "<value name=\"cnc-gear-cutter-cfg\" encoder=\"3\">1</value>",
         [](TestCore &c) { return number(c.gear_encoder); }, "3"},
        {"lathe", "<value name=\"cnc-lathe-config\" t-format=\"2\">1</value>",
         [](TestCore &c) { return number(c.lathe_t_format); }, "2"},
        {"3D printer", "<value name=\"cnc-3dprint-cfg\" enabled=\"yes\">1</value>",
         [](TestCore &c) { return number(c.printer3d_cfg.printer_enabled); }, "1"},
        {"knife", "<value name=\"cnc-tangent-knife-enable\" gcode-support=\"yes\">1</value>",
         [](TestCore &c) { return number(c.knife_gcode_support); }, "1"},
        {"tools", "<value name=\"cnc-tools-config\" tools=\"4;5\">1</value>",
         [](TestCore &c) { return number(c.toolList().size()); }, "2"},
        {"G-code (job folders)",
         "<text-value name=\"cnc-dnc-folder\" network=\"/a;/b\">/jobs</text-value>",
         [](TestCore &c) {
             // The folders are joined with a comma although the item separates them with a
             // semicolon, so "/a,/b" shows that the attribute was really split into two entries.
             return c.xml_cfg.dnc_folder + " " + c.xml_cfg.network_folders.join(',');
         },
         "/jobs /a,/b"},
        {"controller hardware",
         "<text-value name=\"cnc-controller-network-protocol\">TCP</text-value>",
         [](TestCore &c) { return number(c.controllerProtocol); }, "1"},
        {"input devices", "<value name=\"cnc-hard-pendant-jog\" xplus=\"12\">1</value>",
         [](TestCore &c) { return number(c.hard_pendant_jog_plus[0]); }, "12"},
        {"nesting", "<value name=\"cnc-cfg-nesting\" sheet_x=\"321\">1</value>",
         [](TestCore &c) { return number(c.xml_cfg.nest_sheet_x); }, "321"},
    };
    return table;
}

} // namespace

// A Q_OBJECT class declared in a .cpp file needs its moc output included in the same file, which
// the last line does; without it the meta-object would be undefined at link time.
class TstZelCNCConfigSettings : public QObject
{
    Q_OBJECT

private slots:
    void configItemTakesEffect_data();
    void configItemTakesEffect();
    void variablesItemWins();
};

void TstZelCNCConfigSettings::configItemTakesEffect_data()
{
    QTest::addColumn<int>("row");
    // A row carries just its index into settings(), and the test looks the probe up there. The
    // group serves as the row name, so a failure names the settings group.
    for (int i = 0; i < settings().size(); ++i)
        QTest::newRow(settings().at(i).group) << i;
}

void TstZelCNCConfigSettings::configItemTakesEffect()
{
    QFETCH(int, row);
    const Setting &setting = settings().at(row);
    // Declared before the core, so it is destroyed after it: the profile outlives the object that
    // was loaded from it.
    ProfileRig rig;
    QByteArray config = ProfileRig::fixture("cnc-config.xml");
    // The last "</" in the file starts the closing tag of the root element, so the item becomes
    // the root's last child. A fixture has to end with such a tag, not with a self-closed root.
    config.insert(config.lastIndexOf("</"), QByteArray(setting.xml) + "\n");
    QVERIFY(writeTestFile(rig.path("cnc-config.xml"), config));
    TestCore core;
    core.loadXMLs();
    QCOMPARE(setting.probe(core), QString(setting.expected));
}

void TstZelCNCConfigSettings::variablesItemWins()
{
    ProfileRig rig;
    QByteArray config = ProfileRig::fixture("cnc-config.xml");
    config.insert(config.lastIndexOf("</"),
                  "<value name=\"cnc-plasma-cutting-cfg\" control=\"3\">1</value>\n");
    QVERIFY(writeTestFile(rig.path("cnc-config.xml"), config));
    QByteArray variables = ProfileRig::variables("main");
    // The two files differ in the control attribute alone, 3 in the config and 2 here, so the
    // number found after loading tells which file was followed.
    variables.insert(variables.lastIndexOf("</"),
                     "<value name=\"cnc-plasma-cutting-cfg\" control=\"2\">1</value>\n");
    QVERIFY(writeTestFile(rig.path("cnc-variables.xml"), variables));
    TestCore core;
    core.loadXMLs();
    QCOMPARE(core.plasma_control, 2);
}

ZEL_TEST(TstZelCNCConfigSettings)
#include "tst_zelcnc_configsettings.moc"
