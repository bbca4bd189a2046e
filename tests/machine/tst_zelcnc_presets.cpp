// The OEM machine presets on a real core object: a metric plasma profile and its inch twin
// holding every item the presets touch, with their ranges; the profiles folder and HOME are
// temporary folders. The board-bound pushes are recorded, the PLC reflash's box through the
// recording dialogs.
#include "documentwritescore.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "romflashrig.h"
#include "scopedscreens.h"

#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/k2libsettings_item_t.h>
#include <machine/zelcnc.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamAttribute>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

// The progress boxes the core object opens, by their text.
class PresetBoxDialogs : public QuietDialogs
{
public:
    void openProgressBox(const QString &text) override { boxes << text; }
    QStringList boxes;
};

using PresetScreens = ScopedScreens<PresetBoxDialogs, QuietViews>;

// The core object with its board-bound pushes recorded instead of sent, and the thread each
// preset ran on.
class PresetCore : public DocumentWritesCore
{
public:
    void switchKRNR(double code) override
    {
        {
            QMutexLocker lock(&mutex);
            presetOnGuiThread << (QThread::currentThread() == thread());
        }
        ZelCNC::switchKRNR(code);
    }
    void setCoreConfig() override { ++coreConfigs; }
    void updateAxisPlusCfg() override { ++axisPlusConfigs; }
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        QStringList words;
        for (int bit = 0; bit < 32; ++bit) {
            if (mask & (1u << bit))
                words << QString::number(*values++);
        }
        boardWrites << QStringLiteral("%1 %2 %3 {%4}")
                           .arg(slave)
                           .arg(first)
                           .arg(mask, 0, 16)
                           .arg(words.join(QLatin1Char(' ')));
    }
    QList<bool> presetsRun()
    {
        QMutexLocker lock(&mutex);
        return presetOnGuiThread;
    }

    int coreConfigs = 0;
    int axisPlusConfigs = 0;
    QStringList boardWrites;
    QMutex mutex;
    QList<bool> presetOnGuiThread;
};

const QString PresetProfileName = QStringLiteral("KRN-TABLE");

// The profiles folder with the loaded profile's folder, and the working directory, put back
// afterwards.
struct PresetFolders {
    PresetFolders()
        : previousRoot(kglobal.profilesRoot), previousProfile(kglobal.currentProfile),
          previousDir(QDir::currentPath())
    {
        kglobal.profilesRoot = profiles.path();
        kglobal.currentProfile = PresetProfileName;
        QDir().mkpath(description().section(QLatin1Char('/'), 0, -2));
        QDir::setCurrent(work.path());
    }
    ~PresetFolders()
    {
        kglobal.profilesRoot = previousRoot;
        kglobal.currentProfile = previousProfile;
        QDir::setCurrent(previousDir);
        qDeleteAll(LibFolders);
        LibFolders.clear();
    }
    QString description() const
    {
        return profiles.filePath(PresetProfileName + QStringLiteral("/description"));
    }

    QTemporaryDir profiles;
    QTemporaryDir work;
    QString previousRoot;
    QString previousProfile;
    QString previousDir;
};

// A ranged number item of the fixture: metric and inch values with their ranges.
struct PresetRangedItem {
    const char *name;
    double metric;
    double metricMin;
    double metricMax;
    double inch;
    double inchMin;
    double inchMax;
    double step;
};

const PresetRangedItem PresetRangedItems[] = {
    {"cnc-pulses-per-unit-0", 80, 0.0001, 100000, 2000, 0.0001, 100000, 0.0001},
    {"cnc-pulses-per-unit-1", 80, 0.0001, 100000, 2000, 0.0001, 100000, 0.0001},
    {"cnc-pulses-per-unit-2", 400, 0.0001, 100000, 10000, 0.0001, 100000, 0.0001},
    {"working-area-min-x", -10, -100000, 100000, -0.4, -4000, 4000, 0.1},
    {"working-area-min-y", -10, -100000, 100000, -0.4, -4000, 4000, 0.1},
    {"working-area-min-z", -120, -100000, 100000, -4.5, -4000, 4000, 0.1},
    {"working-area-max-x", 1000, -100000, 100000, 40, -4000, 4000, 0.1},
    {"working-area-max-y", 2000, -100000, 100000, 80, -4000, 4000, 0.1},
    {"working-area-max-z", 5, -100000, 100000, 0.2, -4000, 4000, 0.1},
    {"controller-pulse-width", 300, 1, 1000, 300, 1, 1000, 1},
    {"motion-acceleration-xy", 3000, 10, 10000, 120, 1, 400, 1},
    {"motion-acceleration-z", 1000, 10, 10000, 40, 1, 400, 1},
    {"motion-feed-speed-xy", 5000, 1, 50000, 200, 1, 2000, 1},
    {"motion-rapid-speed-xy", 20000, 1, 50000, 800, 1, 1000, 1},
    {"motion-jog-speed-xy", 10000, 1, 50000, 400, 1, 2000, 1},
    {"motion-feed-speed-z", 2000, 1, 10000, 80, 1, 400, 1},
    {"motion-rapid-speed-z", 3000, 1, 10000, 120, 1, 400, 1},
    {"motion-jog-speed-z", 2000, 1, 10000, 80, 1, 400, 1},
    {"motion-acceleration-abc", 1000, 1, 10000, 40, 1, 1000, 1},
    {"motion-feed-speed-abc", 1000, 1, 50000, 40, 1, 1000, 1},
    {"motion-rapid-speed-abc", 5000, 1, 50000, 200, 1, 1000, 1},
    {"motion-jog-speed-abc", 5000, 1, 50000, 200, 1, 1000, 1},
    {"jog-acceleration-xy", 3000, 10, 10000, 120, 1, 400, 1},
    {"rapid-acceleration-xy", 3000, 10, 10000, 120, 1, 400, 1},
    {"cnc-controller-cmd-fifo-size", 4096, 256, 65536, 4096, 256, 65536, 1},
    {"cnc-g04-dwell-interval", 0.008, 0, 1, 0.008, 0, 1, 0.001},
    {"current-state-current-position-7", 12.5, -100000, 100000, 0.5, -4000, 4000, 0.001},
    {"cnc-gvariable-7371", 1000, 0, 30000, 1000, 0, 30000, 1},
    {"cnc-gvariable-7020", 8, 0, 50, 0.3, 0, 2, 0.01},
    {"cnc-gvariable-9800", 0, 0, 10, 0, 0, 10, 1},
};

KXmlItem *addPresetItemWith(ZelCNC &cnc, const char *name, double value,
                            std::initializer_list<std::pair<const char *, const char *>> attrs)
{
    KXmlItem *item = cnc.addItem(QLatin1String(name), value);
    for (const auto &attribute : attrs)
        item->setAttribute(QLatin1String(attribute.first), QLatin1String(attribute.second));
    return item;
}

// A 1000 x 2000 mm plasma table on steppers, or its inch twin; the run-time values the presets
// change hold the profile's.
void makePresetProfile(ZelCNC &cnc, bool inches)
{
    cnc.display_dimension_linear = inches ? 1 : 0;
    cnc.addItem(QStringLiteral("cnc-display-dimension-linear"), inches ? 1 : 0);
    cnc.addItem(QStringLiteral("cnc-g-codes-interpreter-default-linear-unit"), inches ? 1 : 0);
    cnc.setGVariable(8591, inches ? 0 : 1);
    for (const PresetRangedItem &row : PresetRangedItems) {
        KXmlItem *item = cnc.addItem(QLatin1String(row.name), inches ? row.inch : row.metric);
        item->setAttribute(QStringLiteral("min"),
                           QString::number(inches ? row.inchMin : row.metricMin));
        item->setAttribute(QStringLiteral("max"),
                           QString::number(inches ? row.inchMax : row.metricMax));
        item->setAttribute(QStringLiteral("step"), QString::number(row.step));
        // As a loaded profile's item: it clamps to its range.
        item->updateRange();
        cnc.updateGVariableFromItem(QLatin1String(row.name), item->Value);
    }
    addPresetItemWith(cnc, "cnc-drivers-cfg", 0, {{"servo-on-out", "3"}});
    addPresetItemWith(cnc, "cnc-controller-axes-plus0-configuration", 1,
                      {{"enabled", "no"},
                       {"hlimit-minus", "2"},
                       {"hlimit-plus", "3"},
                       {"max-speed", "50"},
                       {"acceleration", "30"},
                       {"pulses-per-unit", "200"}});
    const char *const motors[6] = {"Z+", "X+", "Y+", "Y-", "A+", "B+"};
    for (int motor = 0; motor < 6; ++motor)
        cnc.addItem(QStringLiteral("cnc-matrix-motor-%1").arg(motor), QLatin1String(motors[motor]));
    addPresetItemWith(cnc, "cnc-tangent-knife-enable", 1,
                      {{"glass", "1"}, {"gcode-support", "yes"}, {"gcode-forced", "yes"}});
    addPresetItemWith(cnc, "cnc-interface-cfg", 0, {{"cad-enabled", "false"}});
    for (int map = 0; map < 4; ++map)
        cnc.addItem(QStringLiteral("cnc-iomapping-cfg-0%1").arg(map), QStringLiteral("1;2"));
    addPresetItemWith(cnc, "cnc-height-control-config", 1,
                      {{"dc_control", "1"}, {"axis-plus0", "0"}, {"thc_count", "2"}, {"thc0", "3"}});
    cnc.setGVariable(8270, 5);
    for (int axis = 0; axis < 27; ++axis)
        cnc.accelerations[size_t(axis)] = inches ? 120.0 : 3000.0;
    cnc.pulse_width = 300;
    cnc.servo_on_output = 3;
    cnc.thc_channel[0] = 3;
    cnc.thc_control[0] = 1;
}

// The items of a document as text, one line each: element, attributes in order, value, text.
QString presetDocumentText(KXmlConfig *document)
{
    QVector<KXmlItem *> items;
    if (document && document->Root)
        document->Root->buildList(&items);
    QStringList lines;
    for (const KXmlItem *item : qAsConst(items)) {
        QString line = item->Tag;
        for (const QXmlStreamAttribute &attribute : item->Attributes)
            line += QStringLiteral(" %1=%2").arg(attribute.name(), attribute.value());
        lines << line + QStringLiteral(" = %1 '%2'").arg(item->Value).arg(item->TextValue);
    }
    return lines.join(QLatin1Char('\n'));
}

QString presetProfileText(PresetCore &cnc)
{
    return presetDocumentText(cnc.registry().variablesDocument()) + QLatin1Char('\n') +
           presetDocumentText(cnc.registry().plcDocument());
}

QString presetAttribute(ZelCNC &cnc, const char *name, const char *attribute)
{
    KXmlItem *item = cnc.getItem(QLatin1String(name));
    return item ? item->attribute(QLatin1String(attribute)) : QStringLiteral("<missing>");
}

// The item's value and range as "value min max step".
QString presetRange(ZelCNC &cnc, const char *name)
{
    KXmlItem *item = cnc.getItem(QLatin1String(name));
    if (!item)
        return QStringLiteral("<missing>");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(item->Value)
        .arg(item->attribute(QStringLiteral("min")), item->attribute(QStringLiteral("max")),
             item->attribute(QStringLiteral("step")));
}

const QString PresetNotIdle =
    QStringLiteral("Machine preset 10024 not applied: the machine is not idle.");

} // namespace

class TstZelCNCPresets : public QObject
{
    Q_OBJECT

private slots:
    void metricPreset();
    void inchPreset();
    void unknownCodeChangesNothing_data();
    void unknownCodeChangesNothing();
    void presetTable_data();
    void presetTable();
    void servoFixUp_data();
    void servoFixUp();
    void keyMapCode();
    void remoteDesktopCode();
    void markTimeVariable_data();
    void markTimeVariable();
    void writeFromWorkerThread();
    void refusedWhileNotIdle_data();
    void refusedWhileNotIdle();
    void descriptionFolderInPlaceOfFile();
    void rangeFollowsTheValue();
};

void TstZelCNCPresets::metricPreset()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    cnc.setGVariable(8590, 10024.4);

    // 2263 and 2546 steps per inch are 89.0945 and 100.2362 per millimetre (to four decimals).
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 89.0945);
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-1"), 89.0945);
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-2"), 100.2362);
    QCOMPARE(cnc.getFVariable(5530), 89.0945);
    QCOMPARE(cnc.getFVariable(5531), 89.0945);
    QCOMPARE(cnc.getFVariable(5532), 100.2362);
    // 48 x 24 in is 1219.2 x 609.6 mm; Z from -146 (-5.75 in) to 0; the soft limits follow.
    const struct {
        const char *name;
        int variable;
        double value;
    } limits[] = {{"working-area-min-x", 5421, 0},     {"working-area-min-y", 5422, 0},
                  {"working-area-min-z", 5423, -146},  {"working-area-max-x", 5431, 1219.2},
                  {"working-area-max-y", 5432, 609.6}, {"working-area-max-z", 5433, 0}};
    for (const auto &limit : limits) {
        QCOMPARE(cnc.getItemValue(QLatin1String(limit.name)), limit.value);
        QCOMPARE(cnc.getFVariable(limit.variable), limit.value);
    }
    // The stepper fix-up, metric.
    QCOMPARE(cnc.getItemValue("controller-pulse-width"), 438.0);
    QCOMPARE(cnc.pulse_width, 438);
    QCOMPARE(presetRange(cnc, "motion-acceleration-xy"), QStringLiteral("750 50 5000 10"));
    QCOMPARE(presetRange(cnc, "motion-jog-speed-xy"), QStringLiteral("15000 100 30000 100"));
    QCOMPARE(presetRange(cnc, "motion-feed-speed-xy"), QStringLiteral("5000 1 50000 1"));
    // The plasma fix-up.
    QCOMPARE(cnc.getItemValue("cnc-gvariable-9800"), 1.0);
    QCOMPARE(cnc.getFVariable(9800), 1.0);
    QCOMPARE(cnc.getItemValue("cnc-controller-cmd-fifo-size"), 16384.0);
    const char *axis = "cnc-controller-axes-plus0-configuration";
    QCOMPARE(cnc.getItemValue(QLatin1String(axis)), 0.0);
    QCOMPARE(presetAttribute(cnc, axis, "enabled"), QStringLiteral("yes"));
    QCOMPARE(presetAttribute(cnc, axis, "hlimit-minus"), QStringLiteral("14"));
    QCOMPARE(presetAttribute(cnc, axis, "hlimit-plus"), QStringLiteral("7"));
    QCOMPARE(presetAttribute(cnc, axis, "max-speed"), QStringLiteral("3000"));
    QCOMPARE(presetAttribute(cnc, axis, "acceleration"), QStringLiteral("2000"));
    QCOMPARE(presetAttribute(cnc, axis, "pulses-per-unit").toDouble(), 100.2362);
    QCOMPARE(cnc.axes_plus[0].plus_pulses_per_unit, 100.2362);
    QCOMPARE(cnc.axes_plus[0].plus_max_speed, 3000.0);
    QCOMPARE(cnc.axes_plus[0].plus_hlimit_plus, 7);
    QCOMPARE(cnc.axes_plus[0].plus_hlimit_minus, 14);
    QVERIFY(cnc.axes_plus[0].plus_enabled);
    const QStringList matrix{"H+", "X+", "Y+", "Y-", "H+", "H+"};
    for (int motor = 0; motor < 6; ++motor)
        QCOMPARE(cnc.getItem(QStringLiteral("cnc-matrix-motor-%1").arg(motor))->TextValue,
                 matrix.at(motor));
    QCOMPARE(cnc.boardWrites.filter(QStringLiteral("2 112 ")),
             QStringList{QStringLiteral("2 112 ff {9 0 1 17 9 9 9 9}")});
    QCOMPARE(cnc.getItemValue("cnc-tangent-knife-enable"), 0.0);
    QCOMPARE(presetAttribute(cnc, "cnc-tangent-knife-enable", "glass"), QStringLiteral("0"));
    QCOMPARE(presetAttribute(cnc, "cnc-tangent-knife-enable", "gcode-support"),
             QStringLiteral("no"));
    QCOMPARE(presetAttribute(cnc, "cnc-tangent-knife-enable", "gcode-forced"),
             QStringLiteral("no"));
    QCOMPARE(presetAttribute(cnc, "cnc-interface-cfg", "cad-enabled"), QStringLiteral("true"));
    QCOMPARE(cnc.getItemValue("cnc-gvariable-7020"), 2.0);
    QCOMPARE(cnc.getFVariable(7020), 2.0);
    for (int map = 0; map < 4; ++map)
        QVERIFY(!cnc.getItem(QStringLiteral("cnc-iomapping-cfg-0%1").arg(map)));
    QCOMPARE(cnc.thc_control[0], 0);
    QCOMPARE(cnc.thc_channel[0], 16);
    const char *thc = "cnc-height-control-config";
    QCOMPARE(cnc.getItemValue(QLatin1String(thc)), 0.0);
    for (const auto &attribute : {std::make_pair("dc_control", "0"), std::make_pair("axis-plus0", "1"),
                                  std::make_pair("axis-plus1", "0"), std::make_pair("thc_count", "1"),
                                  std::make_pair("thc0", "16"), std::make_pair("thc1", "16"),
                                  std::make_pair("thc2", "16"), std::make_pair("thc3", "16")})
        QCOMPARE(presetAttribute(cnc, thc, attribute.first), QLatin1String(attribute.second));
    // The VST101 key map.
    QCOMPARE(presetAttribute(cnc, "xhc-pendant-key-3", "slot"), QStringLiteral("jog-override"));
    QCOMPARE(presetAttribute(cnc, "xhc-pendant-key-3", "parameter"), QStringLiteral("5;10;30;100"));
    // The description, then the common ending.
    QCOMPARE(readTestFile(folders.description()),
             QByteArray("KRN 10 stepper plasma table 48 x 24 in, 1:1 gearing\r\n"));
    QCOMPARE(cnc.getItemValue("cnc-g04-dwell-interval"), 0.004);
    QCOMPARE(cnc.dwellInterval(), 0.004);
    QCOMPARE(cnc.getItemValue("current-state-current-position-7"), 0.0);
    QCOMPARE(cnc.getItemValue("cnc-gvariable-7371"), 6000.0);
    // The variable goes through the spindle handling, which keeps the speed its output gives.
    QCOMPARE(cnc.getFVariable(7371), cnc.spindle_default_speed[0]);
    QVERIFY(std::fabs(cnc.getFVariable(7371) - 6000) < 2);
    QCOMPARE(cnc.coreConfigs, 1);
    QCOMPARE(cnc.axisPlusConfigs, 1);
    QCOMPARE(builder.builds, 1);
    QCOMPARE(screens.dialogs.boxes.size(), 1);
    QCOMPARE(cnc.getFVariable(8590), 0.0);
    QCOMPARE(cnc.display_dimension_linear, 0);
}

void TstZelCNCPresets::inchPreset()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, true);
    cnc.setGVariable(8590, 10024);

    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 2263.0);
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-2"), 2546.0);
    QCOMPARE(cnc.getItemValue("working-area-max-x"), 48.0);
    QCOMPARE(cnc.getItemValue("working-area-max-y"), 24.0);
    QCOMPARE(cnc.getItemValue("working-area-min-z"), -5.75);
    QCOMPARE(cnc.getFVariable(5423), -5.75);
    // The inch stepper table: every row's value, then its range.
    const struct {
        const char *name;
        const char *range;
    } rows[] = {{"motion-acceleration-xy", "30 1 30 1"},  {"motion-acceleration-z", "20 1 30 1"},
                {"motion-feed-speed-xy", "16 1 600 1"},   {"motion-rapid-speed-xy", "600 1 600 1"},
                {"motion-jog-speed-xy", "600 1 600 1"},   {"motion-feed-speed-z", "80 1 100 1"},
                {"motion-rapid-speed-z", "100 1 100 1"},  {"motion-jog-speed-z", "80 1 100 1"},
                {"motion-acceleration-abc", "30 1 600 1"}, {"motion-feed-speed-abc", "10 1 600 1"},
                {"motion-rapid-speed-abc", "600 1 600 1"}, {"motion-jog-speed-abc", "600 1 600 1"}};
    for (const auto &row : rows)
        QCOMPARE(presetRange(cnc, row.name), QLatin1String(row.range));
    // The height-control axis in inches.
    const char *axis = "cnc-controller-axes-plus0-configuration";
    QCOMPARE(presetAttribute(cnc, axis, "max-speed"), QStringLiteral("120"));
    QCOMPARE(presetAttribute(cnc, axis, "acceleration"), QStringLiteral("100"));
    QCOMPARE(presetAttribute(cnc, axis, "pulses-per-unit").toDouble(), 2546.0);
    QCOMPARE(cnc.axes_plus[0].plus_pulses_per_unit, 2546.0);
    QCOMPARE(cnc.display_dimension_linear, 1);
    QCOMPARE(cnc.getFVariable(8590), 0.0);
}

void TstZelCNCPresets::unknownCodeChangesNothing_data()
{
    QTest::addColumn<double>("value");
    // The G-variable write drops a value that is not finite before any effect: those reach
    // the presets only called directly.
    QTest::addColumn<bool>("direct");
    QTest::newRow("10024.5 rounds to 10025") << 10024.5 << false;
    QTest::newRow("-10024") << -10024.0 << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << true;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << true;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << true;
    QTest::newRow("beyond the integer range") << 3.0e9 << false;
    QTest::newRow("below the integer range") << -3.0e9 << false;
    QTest::newRow("0") << 0.0 << false;
}

void TstZelCNCPresets::unknownCodeChangesNothing()
{
    QFETCH(double, value);
    QFETCH(bool, direct);
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    const QString before = presetProfileText(cnc);
    DebugCollector log;
    if (direct)
        cnc.switchKRNR(value);
    else
        cnc.setGVariable(8590, value);

    QVERIFY2(log.lines().contains(QStringLiteral("KRNR Switcher: Unknown profile address;")),
             qPrintable(log.lines().join('\n')));
    QCOMPARE(presetProfileText(cnc), before);
    QVERIFY(!QFileInfo::exists(folders.description()));
    QCOMPARE(cnc.pulse_width, 300);
    QCOMPARE(cnc.coreConfigs, 0);
    QCOMPARE(builder.builds, 0);
    QVERIFY(cnc.boardWrites.isEmpty());
    QCOMPARE(cnc.getFVariable(8590), 0.0);
}

void TstZelCNCPresets::presetTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("inches");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("stepsXY");
    QTest::addColumn<double>("stepsZ");
    // 300 untouched, 438 stepper, 508 servo.
    QTest::addColumn<double>("pulseWidth");
    QTest::addColumn<bool>("plasma");
    QTest::addColumn<bool>("ohmicOff");
    QTest::addColumn<bool>("metricAfter");
    QTest::addColumn<QByteArray>("description");

    QTest::newRow("40510 inch") << 40510 << true << 63.0 << 123.0 << 12097.0 << 2546.0 << 508.0
                                << true << false << false
                                << QByteArray("KRN 40 servo plasma table 63 x 123 in, 3:1 gearing");
    // 63 x 123 in is 1600.2 x 3124.2 mm; 12097 / 25.4 = 476.2598.
    QTest::newRow("40510 metric") << 40510 << false << 1600.2 << 3124.2 << 476.2598 << 100.2362
                                  << 508.0 << true << false << true
                                  << QByteArray("KRN 40 servo plasma table 63 x 123 in, 3:1 gearing");
    QTest::newRow("110280 inch") << 110280 << true << 49.5 << 98.0 << 2123.0 << 2546.0 << 300.0
                                 << false << false << false
                                 << QByteArray("KRN 110 plasma table 49.5 x 98 in, 3:1 gearing");
    // 49.5 x 98 in is 1257.3 x 2489.2 mm; 2263 / 25.4 = 89.0945.
    QTest::newRow("110281 metric") << 110281 << false << 1257.3 << 2489.2 << 89.0945 << 100.2362
                                   << 300.0 << false << false << true
                                   << QByteArray("KRN 110 plasma table 49.5 x 98 in, 1:1 gearing");
    QTest::newRow("110020 inch") << 110020 << true << 48.0 << 24.0 << 2123.0 << 2540.0 << 300.0
                                 << false << false << false
                                 << QByteArray("KRN 110 plasma table 48 x 24 in, 3:1 gearing");
    // 2540 steps per inch are 100 per millimetre.
    QTest::newRow("110101 metric") << 110101 << false << 1600.2 << 3200.4 << 89.0945 << 100.0
                                   << 300.0 << false << false << true
                                   << QByteArray("KRN 110 plasma table 63 x 126 in, 1:1 gearing");
    QTest::newRow("110200 inch") << 110200 << true << 63.0 << 126.0 << 2123.0 << 2546.0 << 300.0
                                 << false << false << false
                                 << QByteArray("KRN 110 plasma table 63 x 126 in, 3:1 gearing");
    QTest::newRow("110200 metric") << 110200 << false << 1600.2 << 3200.4 << 83.5827 << 100.2362
                                   << 300.0 << false << false << true
                                   << QByteArray("KRN 110 plasma table 63 x 126 in, 3:1 gearing");
    QTest::newRow("31510 metric") << 31510 << false << 1600.2 << 3200.4 << 83.5827 << 100.2362
                                  << 300.0 << false << false << true
                                  << QByteArray("KRN 31 plasma table 1600 x 3200 mm, 3:1 gearing");
    QTest::newRow("41510 metric") << 41510 << false << 1600.2 << 3200.4 << 83.5827 << 100.2362
                                  << 300.0 << false << false << true
                                  << QByteArray("KRN 41 plasma table 1600 x 3200 mm, 3:1 gearing");
    QTest::newRow("12044 inch") << 12044 << true << 48.25 << 34.0 << 6790.0 << 2546.0 << 438.0
                                << true << true << false
                                << QByteArray("KRN 12 stepper plasma table 48.25 x 34 in");
    // 48.25 x 34 in is 1225.55 mm (to tenths 1225.6) x 863.6 mm; 6790 / 25.4 = 267.3228.
    QTest::newRow("12044 metric") << 12044 << false << 1225.6 << 863.6 << 267.3228 << 100.2362
                                  << 438.0 << true << false << true
                                  << QByteArray("KRN 12 stepper plasma table 48.25 x 34 in");
    QTest::newRow("10024 inch") << 10024 << true << 48.0 << 24.0 << 2263.0 << 2546.0 << 438.0
                                << true << false << false
                                << QByteArray("KRN 10 stepper plasma table 48 x 24 in, 1:1 gearing");
    // Metric-built models leave an inch profile in millimetres: 48 in is 1219.2 mm.
    QTest::newRow("11044 inch") << 11044 << true << 1219.2 << 1219.2 << 83.5827 << 100.2362
                                << 438.0 << true << false << true
                                << QByteArray("KRN 11 stepper plasma table 1219 x 1219 mm, 3:1 gearing");
    QTest::newRow("31510 inch") << 31510 << true << 1600.2 << 3200.4 << 83.5827 << 100.2362
                                << 300.0 << false << false << true
                                << QByteArray("KRN 31 plasma table 1600 x 3200 mm, 3:1 gearing");
    QTest::newRow("41510 inch") << 41510 << true << 1600.2 << 3200.4 << 83.5827 << 100.2362
                                << 300.0 << false << false << true
                                << QByteArray("KRN 41 plasma table 1600 x 3200 mm, 3:1 gearing");
}

void TstZelCNCPresets::presetTable()
{
    QFETCH(int, code);
    QFETCH(bool, inches);
    QFETCH(double, maxX);
    QFETCH(double, maxY);
    QFETCH(double, stepsXY);
    QFETCH(double, stepsZ);
    QFETCH(double, pulseWidth);
    QFETCH(bool, plasma);
    QFETCH(bool, ohmicOff);
    QFETCH(bool, metricAfter);
    QFETCH(QByteArray, description);
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, inches);
    cnc.setGVariable(8590, code);

    QCOMPARE(cnc.getItemValue("working-area-max-x"), maxX);
    QCOMPARE(cnc.getItemValue("working-area-max-y"), maxY);
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), stepsXY);
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-1"), stepsXY);
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-2"), stepsZ);
    QCOMPARE(cnc.getItemValue("controller-pulse-width"), pulseWidth);
    QCOMPARE(cnc.getItemValue("cnc-controller-cmd-fifo-size"), plasma ? 16384.0 : 4096.0);
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-iomapping-cfg-00")) == nullptr, plasma);
    QCOMPARE(cnc.getFVariable(8270), ohmicOff ? 0.0 : 5.0);
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-gvariable-8270")) != nullptr, ohmicOff);
    if (ohmicOff)
        QCOMPARE(cnc.getItemValue("cnc-gvariable-8270"), 0.0);
    QCOMPARE(cnc.display_dimension_linear, metricAfter ? 0 : 1);
    QCOMPARE(cnc.getFVariable(8591), metricAfter ? 1.0 : 0.0);
    QCOMPARE(readTestFile(folders.description()), description + "\r\n");
    QCOMPARE(builder.builds, 1);
    QCOMPARE(cnc.getFVariable(8590), 0.0);
}

void TstZelCNCPresets::servoFixUp_data()
{
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("acceleration");
    QTest::addColumn<QString>("jogSpeed");
    QTest::addColumn<double>("runTimeAcceleration");
    QTest::newRow("inch") << true << "50 1 200 5"
                          << "1000 10 2000 10" << 50.0;
    QTest::newRow("metric") << false << "1250 1 5000 10"
                            << "25000 100 50000 100" << 3000.0;
}

void TstZelCNCPresets::servoFixUp()
{
    QFETCH(bool, inches);
    QFETCH(QString, acceleration);
    QFETCH(QString, jogSpeed);
    QFETCH(double, runTimeAcceleration);
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, inches);
    cnc.removeItem(QStringLiteral("controller-pulse-width"));
    cnc.setGVariable(8590, 40044);

    // Created when the profile has none.
    QCOMPARE(cnc.getItemValue("controller-pulse-width"), 508.0);
    QCOMPARE(cnc.pulse_width, 508);
    QCOMPARE(presetRange(cnc, "motion-acceleration-xy"), acceleration);
    QCOMPARE(presetRange(cnc, "motion-jog-speed-xy"), jogSpeed);
    if (inches) {
        QCOMPARE(presetRange(cnc, "jog-acceleration-xy"), QStringLiteral("50 1 200 5"));
        QCOMPARE(presetRange(cnc, "rapid-acceleration-xy"), QStringLiteral("50 1 200 5"));
    } else {
        QCOMPARE(presetRange(cnc, "jog-acceleration-xy"), QStringLiteral("3000 10 10000 1"));
    }
    // Motion, jog and rapid accelerations of X and Y; Z keeps its own.
    for (int axis : {0, 1, 9, 10, 18, 19})
        QCOMPARE(cnc.accelerations[size_t(axis)], runTimeAcceleration);
    QCOMPARE(cnc.accelerations[2], inches ? 120.0 : 3000.0);
    QCOMPARE(presetAttribute(cnc, "cnc-drivers-cfg", "servo-on-out"), QStringLiteral("10"));
    QCOMPARE(cnc.servo_on_output, 10);
    // Then the plasma fix-up.
    QCOMPARE(cnc.getItemValue("cnc-controller-cmd-fifo-size"), 16384.0);
}

void TstZelCNCPresets::keyMapCode()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    const int mainWrites = cnc.mainWrites.load();
    cnc.setGVariable(8590, 50000);

    // The main document goes to the writer.
    QTRY_VERIFY(cnc.mainWrites.load() > mainWrites);
    QStringList keys;
    for (int code = 0; code < 100; ++code) {
        if (cnc.getItem(QStringLiteral("xhc-pendant-key-%1").arg(code)))
            keys << QString::number(code);
    }
    QCOMPARE(keys.size(), 31);
    QCOMPARE(presetAttribute(cnc, "xhc-pendant-key-1", "slot"), QStringLiteral("player-stop"));
    // Nothing of a machine preset.
    QVERIFY(!QFileInfo::exists(folders.description()));
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 80.0);
    QCOMPARE(cnc.getItemValue("cnc-g04-dwell-interval"), 0.008);
    QVERIFY(!cnc.getItem(QStringLiteral("cnc-gvariable-9890")));
    QCOMPARE(cnc.coreConfigs, 0);
    QCOMPARE(builder.builds, 0);
    QVERIFY(screens.dialogs.boxes.isEmpty());
    QCOMPARE(cnc.getFVariable(8590), 0.0);
}

void TstZelCNCPresets::remoteDesktopCode()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    const QString before = presetProfileText(cnc);
    cnc.setGVariable(8590, 50001.2);

    QStringList placed = QDir(screens.path(QStringLiteral("Vestrum-Update"))).entryList(QDir::Files);
    placed.sort();
    QCOMPARE(placed, (QStringList{"RustDesk.toml", "RustDesk2.toml", "rustdesk-id.sh"}));
    QCOMPARE(presetProfileText(cnc), before);
    QVERIFY(!QFileInfo::exists(folders.description()));
    QCOMPARE(cnc.coreConfigs, 0);
    QCOMPARE(builder.builds, 0);
    QCOMPARE(cnc.getFVariable(8590), 0.0);
}

void TstZelCNCPresets::markTimeVariable_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<double>("expected");
    QTest::newRow("the machine's own") << true << 250.0;
    QTest::newRow("missing") << false << 100.0;
}

void TstZelCNCPresets::markTimeVariable()
{
    QFETCH(bool, exists);
    QFETCH(double, expected);
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    if (exists) {
        cnc.addItem(QStringLiteral("cnc-gvariable-9890"), 250.0);
        cnc.setGVariable(9890, 250);
    }
    cnc.setGVariable(8590, 110200);

    QCOMPARE(cnc.getItemValue("cnc-gvariable-9890"), expected);
    QCOMPARE(cnc.getFVariable(9890), expected);
}

void TstZelCNCPresets::writeFromWorkerThread()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, true);
    std::unique_ptr<QThread> worker(QThread::create([&cnc] { cnc.setGVariable(8590, 10044); }));
    worker->start();
    QVERIFY(worker->wait(10000));

    QTRY_COMPARE(cnc.presetsRun().size(), 1);
    QCOMPARE(cnc.presetsRun(), QList<bool>{true});
    QCOMPARE(cnc.getItemValue("working-area-max-y"), 48.0);
    QCOMPARE(builder.builds, 1);
    QTRY_COMPARE(cnc.getFVariable(8590), 0.0);
}

void TstZelCNCPresets::refusedWhileNotIdle_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<int>("shown");
    QTest::newRow("machine preset") << 10024.0 << 10024;
    QTest::newRow("key map") << 50000.0 << 50000;
    QTest::newRow("remote desktop") << 50001.0 << 50001;
}

void TstZelCNCPresets::refusedWhileNotIdle()
{
    QFETCH(double, code);
    QFETCH(int, shown);
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    const QString before = presetProfileText(cnc);
    MessageCollector messages;
    DebugCollector log;
    cnc.setWorkStatus(1);
    cnc.setGVariable(8590, code);

    const QString text =
        QStringLiteral("Machine preset %1 not applied: the machine is not idle.").arg(shown);
    QTRY_COMPARE(messages.texts(), QStringList{text});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(log.lines().filter(QStringLiteral("KRNR Switcher: preset %1 refused").arg(shown)).size() == 1);
    QCOMPARE(presetProfileText(cnc), before);
    QVERIFY(!QFileInfo::exists(folders.description()));
    QVERIFY(!QFileInfo::exists(screens.path(QStringLiteral("Vestrum-Update"))));
    QVERIFY(screens.dialogs.boxes.isEmpty());
    QCOMPARE(builder.builds, 0);
    QCOMPARE(cnc.coreConfigs, 0);
    QVERIFY(cnc.boardWrites.isEmpty());
    QCOMPARE(cnc.getFVariable(8590), 0.0);

    // Back at idle the same write applies.
    cnc.setWorkStatus(0);
    messages.clear();
    cnc.setGVariable(8590, code);
    QVERIFY(presetProfileText(cnc) != before ||
            QFileInfo::exists(screens.path(QStringLiteral("Vestrum-Update"))));
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(cnc.getFVariable(8590), 0.0);
}

// The description file cannot be written: the preset goes on.
void TstZelCNCPresets::descriptionFolderInPlaceOfFile()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    FakePLCBuilder builder;
    makePresetProfile(cnc, false);
    QVERIFY(QDir().mkpath(folders.description()));
    DebugCollector log;
    cnc.setGVariable(8590, 10024);

    QVERIFY2(log.lines().contains(QStringLiteral("Error Open Description file: \"%1\"")
                                      .arg(folders.description())),
             qPrintable(log.lines().join('\n')));
    QVERIFY(QFileInfo(folders.description()).isDir());
    QCOMPARE(cnc.getItemValue("working-area-max-x"), 1219.2);
    QCOMPARE(builder.builds, 1);
}

// The value is written first, through the range the item had; later writes see the new one.
void TstZelCNCPresets::rangeFollowsTheValue()
{
    PresetScreens screens;
    PresetFolders folders;
    PresetCore cnc;
    KXmlItem *item = addPresetItemWith(cnc, "motion-rapid-speed-xy", 400,
                                       {{"min", "10"}, {"max", "500"}, {"step", "5"}});
    item->updateRange();
    cnc.fixXmlItem(QStringLiteral("motion-rapid-speed-xy"), 600, 1, 600, 1);
    QCOMPARE(presetRange(cnc, "motion-rapid-speed-xy"), QStringLiteral("500 1 600 1"));
    cnc.setItem(QStringLiteral("motion-rapid-speed-xy"), 600.0);
    QCOMPARE(item->Value, 600.0);
    cnc.setItem(QStringLiteral("motion-rapid-speed-xy"), 0.5);
    QCOMPARE(item->Value, 1.0);

    cnc.fixXmlItem(QStringLiteral("motion-rapid-speed-z"), 100, 1, 100, 1);
    QVERIFY(!cnc.getItem(QStringLiteral("motion-rapid-speed-z")));
}

ZEL_TEST(TstZelCNCPresets)
#include "tst_zelcnc_presets.moc"
