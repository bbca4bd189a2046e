/*
 * Drives a LaserPresetCore through saving, loading and listing laser cut data as JSON in a profile
 * folder. Each test creates the LaserProfile before the core object, prepares variables, modes or
 * files, calls the json methods and then compares both sides: the files on disk and the core's
 * modes, variables and counters. Variable 7681 holds the material, 7602 the thickness and 8472 the
 * number of the edited mode, while the block from 12000 mirrors mode values in groups of 20. The
 * variables document is written some time after a call, so the tests wait for xWrites to grow but
 * compare the load counter at once.
 */
#include "laserrig.h"

#include <support/logcapture.h>
#include <support/testfiles.h>

#include <QtTest>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The laser cut chart file and the mode files in the profile folder: their paths by layout,
// what they hold, what a load changes, the listing of the mode files, and what a missing,
// broken or unwritable file does.
class TstZelCNCLaserFiles : public QObject
{
    Q_OBJECT

private slots:
    void cutchartSavedWhole();
    void cutchartLoaded();
    void dieBoardFileNames_data();
    void dieBoardFileNames();
    void dieBoardSaveTakesTheBlock();
    void modeFileSavedAndLoaded();
    void laserWorkOff();
    void listing();
    void notJson();
    void wrongTypes();
    void missingFiles();
    void failedSaveKeepsTheOldFile();
    void pathsOutsideRefused();
};

namespace {

// The chart's place below the profile folder when laser_die_board is not set. With it set, the
// chart goes to Cutcharts/JSON under a name made from the material.
const char *const FiberFile = "Cutcharts/Laser/Fiber.json";

// Text that does not parse, or whose root is an array, comes back as an empty object, so a damaged
// file shows up as a failed comparison of its members.
QJsonObject readObject(const QString &path)
{
    return QJsonDocument::fromJson(readTestFile(path)).object();
}

QByteArray jsonText(const QJsonObject &json)
{
    return QJsonDocument(json).toJson();
}

// The files below the profile's Cutcharts folder.
QStringList cutchartTree(const LaserProfile &profile)
{
    // Paths are relative to Cutcharts and folders end with a slash. Comparing the complete list
    // therefore also shows that a save left no extra file behind.
    return listTree(profile.path(QStringLiteral("Cutcharts")));
}

// A core object for laser work with the laser screen's edit items.
void setUpLaser(LaserPresetCore &cnc)
{
    // Without this flag a machine whose profile type is not 4 neither lists nor writes mode files,
    // as laserWorkOff() shows.
    cnc.laser_cutting = true;
    addLaserEditItems(cnc);
}

} // namespace

// Modes 2 and 20 exist before the save. The chart still gets exactly the 16 slots 0 to 15: the
// save creates the absent ones in memory and leaves mode 20 out.
void TstZelCNCLaserFiles::cutchartSavedWhole()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.setSVariable(7681, QStringLiteral("  Mild   steel "));
    cnc.setSVariable(7602, QStringLiteral(" 3   mm "));
    cnc.setVariable(8472, 2);
    cnc.getOrCreateLaserMode(2)->speed = 10;
    cnc.getOrCreateLaserMode(20)->speed = 20;
    // The edit of the edited mode is stored first.
    cnc.setItem(QStringLiteral("preset-laser-cut-speed"), 70.5);
    // An old file is replaced whole.
    QVERIFY(writeTestFile(profile.path(FiberFile), QByteArray(100000, ' ') + "{}"));
    // Taken before the save, because the write of the variables document is counted later and may
    // come at any moment after the call.
    const int writes = cnc.xWrites.load();
    cnc.jsonCutchartSave();

    const QJsonObject json = readObject(profile.path(FiberFile));
    // Outer blanks are dropped and inner runs shrink to one blank, for the material as for the
    // thickness: "  Mild   steel " becomes "Mild steel".
    QCOMPARE(json.value("MaterialName").toString(), QStringLiteral("Mild steel"));
    QCOMPARE(json.value("MaterialThickness").toString(), QStringLiteral("3 mm"));
    const QJsonArray modes = json.value("cutchart_modes").toArray();
    QCOMPARE(modes.size(), 16);
    for (int i = 0; i < 16; ++i) {
        // The place in the array and ModeId must agree, since a load goes by the place.
        QCOMPARE(modes.at(i).toObject().value("ModeId").toInt(), i);
        QCOMPARE(modes.at(i).toObject().size(), 64);
        QVERIFY(cnc.getLaserMode(i));
    }
    // The value typed into the edit item wins over the 10 that the mode held before the save.
    QCOMPARE(modes.at(2).toObject().value("speed").toDouble(), 70.5);
    QCOMPARE(json.size(), 3);
    QCOMPARE(cutchartTree(profile), (QStringList{"Laser/", "Laser/Fiber.json"}));
    // The variables document is saved and the edit items show the edited mode again.
    QTRY_VERIFY(cnc.xWrites.load() > writes);
    QCOMPARE(laserItemValue(cnc, QStringLiteral("preset-laser-cut-speed-y")), 0.0);
}

// The file holds 20 modes, more than a save writes, and all of them must arrive. Each one's slot
// comes from its place in the array, so the ModeId of 7 that every mode carries here has no
// effect.
void TstZelCNCLaserFiles::cutchartLoaded()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.setVariable(8472, 1);
    QJsonArray modes;
    for (int i = 0; i < 20; ++i) {
        QJsonObject mode;
        mode.insert("ModeName", QStringLiteral("M%1").arg(i));
        mode.insert("speed", 100.0 + i);
        // A stored number does not move the mode to another slot.
        mode.insert("ModeId", 7);
        modes.append(mode);
    }
    QJsonObject json;
    json.insert("MaterialName", "Stainless");
    json.insert("MaterialThickness", "  4   mm ");
    json.insert("cutchart_modes", modes);
    QVERIFY(writeTestFile(profile.path(FiberFile), jsonText(json)));
    const int writes = cnc.xWrites.load();
    const int loads = cnc.laserLoadCounter();
    cnc.jsonCutchartLoad();

    for (int i = 0; i < 20; ++i) {
        const laser_cutting_mode_t *mode = cnc.getLaserMode(i);
        QVERIFY(mode);
        QCOMPARE(mode->speed, 100.0 + i);
        QCOMPARE(mode->ModeName, QStringLiteral("M%1").arg(i));
        QCOMPARE(mode->ModeId, i);
        // Speeds are the second group of the block, so mode i lands at 12000 + 20 + i; mode 3
        // gives 12023 = 103.0.
        QCOMPARE(cnc.getFVariable(12020 + i), 100.0 + i);
    }
    // A load creates no slots beyond the end of the array.
    QVERIFY(!cnc.getLaserMode(20));
    QCOMPARE(cnc.getSVariable(7681), QStringLiteral("Stainless"));
    QCOMPARE(cnc.laserMaterialName(), QStringLiteral("Stainless"));
    QCOMPARE(cnc.getSVariable(7602), QStringLiteral("4 mm"));
    // The counter goes up once for the file, not once for each of its modes.
    QCOMPARE(cnc.laserLoadCounter(), loads + 1);
    // The edit items show the edited mode.
    QCOMPARE(laserItemValue(cnc, QStringLiteral("preset-laser-cut-speed")), 101.0);
    // Variable 8474 follows the name of the edited mode, here mode 1.
    QCOMPARE(cnc.getSVariable(8474), QStringLiteral("M1"));
    QTRY_VERIFY(cnc.xWrites.load() > writes);
}

// Each row gives the raw text of variable 7681, the file name made from it and the text stored as
// MaterialName. Separators, control characters and leading dots are dropped from the file name
// alone; blanks are simplified in both.
void TstZelCNCLaserFiles::dieBoardFileNames_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("saved");
    QTest::newRow("simplified") << "  Mild   Steel " << "Mild Steel.json" << "Mild Steel";
    // With no material the name is just the extension. The leading dot stays here, although one in
    // the material itself is removed.
    QTest::newRow("empty") << "" << ".json" << "";
    QTest::newRow("up and out") << "../../x" << "x.json" << "../../x";
    QTest::newRow("backslashes") << "..\\..\\y" << "y.json" << "..\\..\\y";
    // The literals are split because a hex escape takes in every hex digit that follows: written
    // together, \x01 and b would be read as the single escape \x01b.
    QTest::newRow("control characters") << QString("a\x01" "b\x7f" "c") << "abc.json"
                                        << QString("a\x01" "b\x7f" "c");
    QTest::newRow("a hidden name") << ".steel" << "steel.json" << ".steel";
}

void TstZelCNCLaserFiles::dieBoardFileNames()
{
    QFETCH(QString, material);
    QFETCH(QString, file);
    QFETCH(QString, saved);
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    // Switches the chart to the JSON folder and to a file named after the material. The comparison
    // of the tree below also proves that no Laser folder appears.
    cnc.laser_die_board = 1;
    cnc.setSVariable(7681, material);
    cnc.jsonCutchartSave();
    QCOMPARE(cutchartTree(profile), (QStringList{"JSON/", "JSON/" + file}));
    const QJsonObject json = readObject(profile.path("Cutcharts/JSON/" + file));
    QCOMPARE(json.value("MaterialName").toString(), saved);
    // A ModeName at the root is what makes a file a mode file for the listing. The chart lies in
    // the very folder that is listed here, so this absence keeps it out.
    QVERIFY(!json.contains("ModeName"));
    // It is not listed as a mode file.
    QStringList paths{"old"}, names{"old"};
    // Both lists start with an old entry, which shows that the listing empties them even when it
    // finds nothing.
    cnc.jsonListLoad(paths, names);
    QCOMPARE(paths, QStringList());
    QCOMPARE(names, QStringList());
    // The load reads the same file.
    cnc.getOrCreateLaserMode(5)->speed = 1;
    // Qt's JSON values are copies, so the changed mode has to be put back into the array and the
    // array back into the root before writing. Mode 5 holds 1 in memory, so 55.5 can come from the
    // file alone.
    QJsonObject changed = json;
    QJsonArray modes = changed.value("cutchart_modes").toArray();
    QJsonObject five = modes.at(5).toObject();
    five.insert("speed", 55.5);
    modes.replace(5, five);
    changed.insert("cutchart_modes", modes);
    QVERIFY(writeTestFile(profile.path("Cutcharts/JSON/" + file), jsonText(changed)));
    cnc.jsonCutchartLoad();
    QCOMPARE(cnc.getLaserMode(5)->speed, 55.5);
}

// In the die-board layout a save takes these eight values from the variable block and not from the
// mode in memory. The variable is 12000 + 20 x group + mode, so for mode 3 the power is in 12003,
// the speed in 12023 and the third pierce time in 12143.
void TstZelCNCLaserFiles::dieBoardSaveTakesTheBlock()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.laser_die_board = 1;
    cnc.setSVariable(7681, QStringLiteral("Die"));
    // Mode 1 is the edited one, so storing the edit items cannot be what fills mode 3.
    cnc.setVariable(8472, 1);
    // Mode 3's slot: power, speed, second speed, height, second height, frequency, duty and
    // the third pierce time; the whole ones truncated toward zero.
    const double block[] = {55.9, 1200.5, 1100.25, 1.5, 1.75, -3000.7, 45.2, 0.25};
    for (int f = 0; f < 8; ++f)
        cnc.setVariable(12000 + 20 * f + 3, block[f]);
    cnc.jsonCutchartSave();
    const QJsonObject three = readObject(profile.path("Cutcharts/JSON/Die.json"))
                                  .value("cutchart_modes")
                                  .toArray()
                                  .at(3)
                                  .toObject();
    QCOMPARE(three.value("cut_power").toDouble(), 55.0);
    QCOMPARE(three.value("speed").toDouble(), 1200.5);
    QCOMPARE(three.value("speed_y").toDouble(), 1100.25);
    QCOMPARE(three.value("cut_height").toDouble(), 1.5);
    QCOMPARE(three.value("cut_height_y").toDouble(), 1.75);
    // The negative value tells truncation from rounding down: -3000.7 gives -3000, where rounding
    // down would give -3001.
    QCOMPARE(three.value("cut_freq").toDouble(), -3000.0);
    QCOMPARE(three.value("cut_duty").toDouble(), 45.0);
    QCOMPARE(three.value("pierce3_time").toDouble(), 0.25);
}

// Saving the current mode writes two files: the mode's own file and the whole cut chart. The mode
// is then loaded back into another slot, which must take the values but not the number.
void TstZelCNCLaserFiles::modeFileSavedAndLoaded()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.setSVariable(7681, QStringLiteral(" Mild  steel"));
    cnc.setSVariable(7602, QStringLiteral("2 mm"));
    cnc.setVariable(8472, 2);
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(2);
    // Blanks, slash, backslash and quote cannot all stay in a file name. The file becomes
    // abcd.json, while the ModeName inside keeps the text unchanged, blanks included.
    mode->ModeName = QStringLiteral(" a/b\\c\"d ");
    mode->speed_y = 44;
    cnc.setItem(QStringLiteral("preset-laser-cut-power"), 640.0);
    const int writes = cnc.xWrites.load();
    cnc.jsonCutchartSaveCurrent();

    QCOMPARE(cutchartTree(profile), (QStringList{"Laser/", "Laser/Fiber.json", "Laser/Modes/",
                                                 "Laser/Modes/abcd.json"}));
    const QString modeFile = profile.path("Cutcharts/Laser/Modes/abcd.json");
    const QJsonObject json = readObject(modeFile);
    // The 64 members of a mode as in the chart, plus MaterialName.
    QCOMPARE(json.size(), 65);
    QCOMPARE(json.value("MaterialName").toString(), QStringLiteral("Mild steel"));
    QCOMPARE(json.value("ModeName").toString(), QStringLiteral(" a/b\\c\"d "));
    QCOMPARE(json.value("cut_power").toInt(), 640);
    QCOMPARE(json.value("speed_y").toDouble(), 44.0);
    QVERIFY(!json.contains("MaterialThickness"));
    QCOMPARE(readObject(profile.path(FiberFile))
                 .value("cutchart_modes")
                 .toArray()
                 .at(2)
                 .toObject()
                 .value("cut_power")
                 .toInt(),
             640);
    QTRY_VERIFY(cnc.xWrites.load() > writes);

    // The file is listed and loads into the edited mode, by its bare name and by its path.
    QStringList paths, names;
    cnc.jsonListLoad(paths, names);
    QCOMPARE(paths, QStringList{modeFile});
    QCOMPARE(names, QStringList{" a/b\\c\"d "});
    for (const QString &path : {QStringLiteral("abcd"), modeFile}) {
        cnc.setVariable(8472, 6);
        // The slot is emptied in each round, so the second one cannot pass on values from the
        // first. The assignment overwrites the number too, so it is set again afterwards.
        laser_cutting_mode_t *six = cnc.getOrCreateLaserMode(6);
        *six = laser_cutting_mode_t();
        six->ModeId = 6;
        // A different material, so that "Mild steel" below must have come from the file.
        cnc.setSVariable(7681, QStringLiteral("other"));
        const int loads = cnc.laserLoadCounter();
        cnc.jsonCutchartLoadCurrent(path);
        QCOMPARE(int(six->cut.power), 640);
        QCOMPARE(six->speed_y, 44.0);
        QCOMPARE(six->ModeName, QStringLiteral(" a/b\\c\"d "));
        // It keeps its own number and slot.
        QCOMPARE(six->ModeId, 6);
        QCOMPARE(cnc.getFVariable(12006), 640.0);
        QCOMPARE(cnc.laserLoadCounter(), loads + 1);
        QCOMPARE(cnc.laserMaterialName(), QStringLiteral("Mild steel"));
        // A mode file holds no thickness.
        QCOMPARE(cnc.getSVariable(7602), QString());
        // The edit items show it.
        QCOMPARE(laserItemValue(cnc, QStringLiteral("preset-laser-cut-power")), 640.0);
        QCOMPARE(laserItemValue(cnc, QStringLiteral("preset-laser-cut-speed-y")), 44.0);
    }
}

// Neither the laser flag nor profile type 4 is set at first. Listing then gives empty lists
// although a mode file exists, and saving the current mode writes neither the mode file nor the
// chart, yet saving the chart itself still works.
void TstZelCNCLaserFiles::laserWorkOff()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    addLaserEditItems(cnc);
    QVERIFY(writeTestFile(profile.path("Cutcharts/Laser/Modes/m.json"), "{\"ModeName\": \"M\"}"));
    cnc.getOrCreateLaserMode(0)->ModeName = QStringLiteral("Zero");
    QStringList paths{"old"}, names{"old"};
    cnc.jsonListLoad(paths, names);
    QCOMPARE(paths, QStringList());
    QCOMPARE(names, QStringList());
    cnc.jsonCutchartSaveCurrent();
    QCOMPARE(cutchartTree(profile), (QStringList{"Laser/", "Laser/Modes/", "Laser/Modes/m.json"}));
    cnc.jsonCutchartSave();
    QVERIFY(QFileInfo(profile.path(FiberFile)).isFile());
    QVERIFY(!QFileInfo::exists(profile.path("Cutcharts/Laser/Modes/Zero.json")));
    // A laser machine works with laser files whatever the flag.
    cnc.xml_cfg.profile_type = 4;
    cnc.jsonListLoad(paths, names);
    QCOMPARE(names, QStringList{"M"});
    cnc.jsonCutchartSaveCurrent();
    QVERIFY(QFileInfo(profile.path("Cutcharts/Laser/Modes/Zero.json")).isFile());
}

// The extension does not matter and hidden files count; what decides is a root object with a text
// ModeName. The files are written in another order than the one expected, which is by file name,
// and the two lists run in step: names[i] belongs to paths[i].
void TstZelCNCLaserFiles::listing()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    const QString folder = profile.path("Cutcharts/Laser/Modes");
    QVERIFY(writeTestFile(folder + "/b.json", "{\"ModeName\": \"B\"}"));
    QVERIFY(writeTestFile(folder + "/a.txt", "{\"ModeName\": \"A\", \"speed\": 1}"));
    QVERIFY(writeTestFile(folder + "/.hidden", "{\"ModeName\": \"H\"}"));
    QVERIFY(writeTestFile(folder + "/c.json", "{\"ModeName\": 5}"));
    QVERIFY(writeTestFile(folder + "/d.json", "not JSON"));
    // An array at the root is passed over even though the object inside it has a ModeName.
    QVERIFY(writeTestFile(folder + "/e.json", "[{\"ModeName\": \"E\"}]"));
    QVERIFY(QDir().mkpath(folder + "/f.json"));
    QStringList paths, names;
    cnc.jsonListLoad(paths, names);
    QCOMPARE(paths, (QStringList{folder + "/.hidden", folder + "/a.txt", folder + "/b.json"}));
    QCOMPARE(names, (QStringList{"H", "A", "B"}));
    // The die-board layout lists the JSON folder; without it nothing.
    cnc.laser_die_board = 1;
    // The JSON folder does not exist yet, so the paths from the previous listing must be gone.
    cnc.jsonListLoad(paths, names);
    QCOMPARE(paths, QStringList());
    QVERIFY(writeTestFile(profile.path("Cutcharts/JSON/z.json"), "{\"ModeName\": \"Z\"}"));
    cnc.jsonListLoad(paths, names);
    QCOMPARE(paths, QStringList{profile.path("Cutcharts/JSON/z.json")});
    QCOMPARE(names, QStringList{"Z"});
}

// Round 0 loads the chart, round 1 a mode file. A file that opens but does not parse changes no
// mode or material, yet it still counts as a load, saves the variables and refreshes the edit
// items. A missing file does none of the counting or refreshing, see missingFiles().
void TstZelCNCLaserFiles::notJson()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.setVariable(8472, 0);
    cnc.getOrCreateLaserMode(0)->speed = 15;
    cnc.getOrCreateLaserMode(0)->speed_y = 16;
    cnc.setSVariable(7681, QStringLiteral("Kept"));
    // The text breaks off after a complete MaterialName, so "Lost" would show up if parts of a
    // broken file were used.
    QVERIFY(writeTestFile(profile.path(FiberFile), "{\"MaterialName\": \"Lost\", \"cutchart_"));
    QVERIFY(writeTestFile(profile.path("Cutcharts/Laser/Modes/m.json"), "\xff\xfe garbage"));
    for (int round = 0; round < 2; ++round) {
        const int writes = cnc.xWrites.load();
        const int loads = cnc.laserLoadCounter();
        if (round == 0)
            cnc.jsonCutchartLoad();
        else
            cnc.jsonCutchartLoadCurrent(QStringLiteral("m"));
        QCOMPARE(cnc.getLaserMode(0)->speed, 15.0);
        QCOMPARE(cnc.laserMaterialName(), QStringLiteral("Kept"));
        QCOMPARE(cnc.laserLoadCounter(), loads + 1);
        QTRY_VERIFY(cnc.xWrites.load() > writes);
        // The edit items are refreshed from the edited mode.
        QCOMPARE(laserItemValue(cnc, QStringLiteral("preset-laser-cut-speed-y")), 16.0);
        // Removed so that the next round has to bring the item back itself; otherwise the old 16
        // would satisfy the check.
        cnc.removeItem(QStringLiteral("preset-laser-cut-speed-y"));
    }
}

// Each value of the wrong type is skipped on its own and the rest of the file still counts. In the
// first file the number 7 and the text "9" leave modes 0 and 1 alone, while mode 2 takes its 35.
void TstZelCNCLaserFiles::wrongTypes()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.setSVariable(7681, QStringLiteral("Kept"));
    cnc.setSVariable(7602, QStringLiteral("1 mm"));
    cnc.getOrCreateLaserMode(0)->speed = 15;
    cnc.getOrCreateLaserMode(1)->speed = 25;
    // A material that is no text changes neither text; a mode that is no object changes
    // nothing of its mode; a thickness that is no text empties 7602.
    QVERIFY(writeTestFile(profile.path(FiberFile),
                          "{\"MaterialName\": 5, \"cutchart_modes\": [7, {\"speed\": \"9\"},"
                          " {\"speed\": 35}]}"));
    cnc.jsonCutchartLoad();
    QCOMPARE(cnc.laserMaterialName(), QStringLiteral("Kept"));
    // The thickness is absent from the file and still stays, because without a valid material
    // neither text is touched.
    QCOMPARE(cnc.getSVariable(7602), QStringLiteral("1 mm"));
    QCOMPARE(cnc.getLaserMode(0)->speed, 15.0);
    QCOMPARE(cnc.getLaserMode(1)->speed, 25.0);
    QCOMPARE(cnc.getLaserMode(2)->speed, 35.0);
    QVERIFY(writeTestFile(profile.path(FiberFile),
                          "{\"MaterialName\": \"New\", \"MaterialThickness\": 3,"
                          " \"cutchart_modes\": {\"speed\": 45}}"));
    cnc.jsonCutchartLoad();
    QCOMPARE(cnc.laserMaterialName(), QStringLiteral("New"));
    QCOMPARE(cnc.getSVariable(7602), QString());
    // With an object in place of the mode array no mode is read, but the material before it is
    // taken.
    QCOMPARE(cnc.getLaserMode(0)->speed, 15.0);
}

void TstZelCNCLaserFiles::missingFiles()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    // A value that a refresh would show, so the absent edit item below means that none took place.
    cnc.getOrCreateLaserMode(0)->speed_y = 16;
    LogCapture log;
    cnc.jsonCutchartLoad();
    cnc.jsonCutchartLoadCurrent(QStringLiteral("none"));
    QVERIFY(log.contains("Couldn't open file::"));
    QVERIFY(log.contains("Couldn't open file(current)::"));
    QCOMPARE(cnc.laserLoadCounter(), 0);
    // Nothing is shown either.
    QVERIFY(!cnc.getItem(QStringLiteral("preset-laser-cut-speed-y")));
    // A folder in place of the file reads as none.
    QVERIFY(QDir().mkpath(profile.path(FiberFile)));
    cnc.jsonCutchartLoad();
    QCOMPARE(cnc.laserLoadCounter(), 0);
}

// A save that cannot open its target warns and leaves what is there untouched. The chart and the
// mode file fail independently of each other.
void TstZelCNCLaserFiles::failedSaveKeepsTheOldFile()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    cnc.getOrCreateLaserMode(0)->ModeName = QStringLiteral("m");
    // A folder in place of the cut chart: the warning, the folder stays, nothing is left.
    QVERIFY(QDir().mkpath(profile.path(FiberFile)));
    {
        LogCapture log;
        cnc.jsonCutchartSave();
        QVERIFY(log.contains("Couldn't open save file."));
    }
    QVERIFY(QFileInfo(profile.path(FiberFile)).isDir());
    QCOMPARE(cutchartTree(profile), (QStringList{"Laser/", "Laser/Fiber.json/"}));
    // A file in place of the modes folder: the mode file is not written, the file stays.
    QVERIFY(QDir().rmdir(profile.path(FiberFile)));
    QVERIFY(writeTestFile(profile.path("Cutcharts/Laser/Modes"), "old"));
    {
        LogCapture log;
        // The chart is still written, although the mode file fails because its folder cannot be
        // created over a file.
        cnc.jsonCutchartSaveCurrent();
        QVERIFY(log.contains("Couldn't open save file::"));
    }
    QCOMPARE(readTestFile(profile.path("Cutcharts/Laser/Modes")), QByteArray("old"));
    QCOMPARE(cutchartTree(profile),
             (QStringList{"Laser/", "Laser/Fiber.json", "Laser/Modes"}));
}

// The targets really exist and hold speed 77, so a path followed by mistake would be noticed. From
// the modes folder, one step up reaches Laser/Out.json and three steps reach Out.json in the
// profile folder.
void TstZelCNCLaserFiles::pathsOutsideRefused()
{
    LaserProfile profile;
    LaserPresetCore cnc;
    setUpLaser(cnc);
    QJsonObject mode;
    mode.insert("ModeName", "Out");
    mode.insert("speed", 77.0);
    QVERIFY(writeTestFile(profile.path("Cutcharts/Laser/Out.json"), jsonText(mode)));
    QVERIFY(writeTestFile(profile.path("Out.json"), jsonText(mode)));
    const QString modes = profile.path("Cutcharts/Laser/Modes/");
    for (const QString &path : {QStringLiteral("../Out"), modes + "../Out.json",
                                modes + "../../../Out"}) {
        LogCapture log;
        cnc.jsonCutchartLoadCurrent(path);
        // The path is the failure message, since one loop covers a bare name and two full paths.
        QVERIFY2(log.contains("refused"), qPrintable(path));
        QCOMPARE(cnc.laserLoadCounter(), 0);
        QVERIFY(cnc.getOrCreateLaserMode(0)->speed != 77.0);
    }
}

// The moc include after it is needed because a class with Q_OBJECT is defined in a source file and
// not in a header.
ZEL_TEST(TstZelCNCLaserFiles)
#include "tst_zelcnc_laserfiles.moc"
