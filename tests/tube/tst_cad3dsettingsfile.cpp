// The tube CAD settings file: its keys and types, the integer fields that truncate and those
// that round, keys of the wrong type skipped, every field back after a save, the save whole or
// not at all, and the W-shape row handed to the tube part.
#include <core/kglobal.h>
#include <core/tubesettings.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dsettingsfile.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kpart3d.h>

#include <QtTest>

#include <limits>

namespace {

// Every field of the record under its file key ("piperotation", "chuckposition", "axis_b" for
// the three fields named otherwise); the fields without a key under their own names.
QVariantMap fieldsOf(const cad3d_settings_t &s)
{
    // The map sorts by key, so the order of the entries here has no effect on the comparisons. All
    // checks see the record through this map: a field left out of it could be lost or overwritten
    // without a test failing.
    return {
        {"chartthickness", s.chartthickness},
        {"tube_shape_cutchart_thickness", s.tube_shape_cutchart_thickness},
        {"pipe_shape_cutchart_thickness", s.pipe_shape_cutchart_thickness},
        {"a_shape_cutchart_thickness", s.a_shape_cutchart_thickness},
        {"c_shape_cutchart_thickness", s.c_shape_cutchart_thickness},
        {"h_shape_cutchart_thickness", s.h_shape_cutchart_thickness},
        {"current", s.current},
        {"cutspeed", s.cutspeed},
        {"cutheight", s.cutheight},
        {"a_shape_leg_long", s.a_shape_leg_long},
        {"a_shape_leg_short", s.a_shape_leg_short},
        {"a_shape_thickness", s.a_shape_thickness},
        {"tube_cutchart_current", s.tube_cutchart_current},
        {"round_shape_sch", s.round_shape_sch},
        {"round_shape_size", s.round_shape_size},
        {"rect_shape_sizea", s.rect_shape_sizea},
        {"rect_shape_sizeb", s.rect_shape_sizeb},
        {"rect_shape_thickness", s.rect_shape_thickness},
        {"profile_size_a", s.profile_size_a},
        {"profile_size_b", s.profile_size_b},
        {"piperotation", s.tube_pipe_orientation},
        {"chuckposition", s.tube_chuck_position},
        {"nesting_distance", s.nesting_distance},
        {"c_shape_size_idx", s.c_shape_size_idx},
        {"a_shape_size_idx", s.a_shape_size_idx},
        {"h_shape_size_idx", s.h_shape_size_idx},
        {"rect_shape_size_idx", s.rect_shape_size_idx},
        {"c_shape_size_web", s.c_shape_size_web},
        {"c_shape_size_flange", s.c_shape_size_flange},
        {"h_shape_size_web", s.h_shape_size_web},
        {"h_shape_size_flange", s.h_shape_size_flange},
        {"h_shape_web_thickness", s.h_shape_web_thickness},
        {"h_shape_flange_thickness", s.h_shape_flange_thickness},
        {"pierce_height", s.pierce_height},
        {"pierce_time", s.pierce_time},
        {"shape_type", s.shape_type},
        {"lead_size", s.lead_size},
        {"lift_height", s.lift_height},
        {"corner_speed", s.corner_speed},
        {"h_web_angle", s.h_web_angle},
        {"h_web_ramp_up", s.h_web_ramp_up},
        {"extra_cut", s.extra_cut},
        {"extra_cut_creep_speed", s.extra_cut_creep_speed},
        {"probing_offset", s.probing_offset},
        {"custom_mode", s.custom_mode},
        {"kerfoffset_out", s.kerfoffset_out},
        {"kerfoffset", s.kerfoffset},
        {"axis_b", s.AxisB},
    };
}

// The five fields that have no key in the file. A save must not write them and a load must not
// touch them, so the round trip expects the default record's values here.
const QStringList unsaved({"tube_cutchart_current", "profile_size_a", "profile_size_b",
                           "h_shape_web_thickness", "h_shape_flange_thickness"});

// A record whose every field holds a value of its own: texts "t<n>", integers n, numbers n + 0.3.
cad3d_settings_t distinctRecord()
{
    // One counter runs through the three lists: the texts take 1 to 7, the integers 8 to 19 and
    // the numbers 20.3 to 48.3. With no value used twice, a field loaded from another field's key
    // shows up as a mismatch.
    cad3d_settings_t s;
    int n = 1;
    // The order matters for one check: a_shape_cutchart_thickness is fourth and so holds "t4",
    // which the round-trip test looks for at the start of the saved file.
    QString *texts[] = {&s.chartthickness, &s.tube_shape_cutchart_thickness,
                        &s.pipe_shape_cutchart_thickness, &s.a_shape_cutchart_thickness,
                        &s.c_shape_cutchart_thickness, &s.h_shape_cutchart_thickness,
                        &s.tube_cutchart_current};
    for (QString *t : texts)
        *t = QStringLiteral("t%1").arg(n++);
    int *integers[] = {&s.current, &s.round_shape_sch, &s.round_shape_size,
                       &s.tube_pipe_orientation, &s.tube_chuck_position, &s.c_shape_size_idx,
                       &s.a_shape_size_idx, &s.h_shape_size_idx, &s.rect_shape_size_idx,
                       &s.shape_type, &s.custom_mode, &s.AxisB};
    for (int *i : integers)
        *i = n++;
    double *numbers[] = {
        &s.cutspeed, &s.cutheight, &s.a_shape_leg_long, &s.a_shape_leg_short,
        &s.a_shape_thickness, &s.rect_shape_sizea, &s.rect_shape_sizeb,
        &s.rect_shape_thickness, &s.profile_size_a, &s.profile_size_b, &s.nesting_distance,
        &s.c_shape_size_web, &s.c_shape_size_flange, &s.h_shape_size_web,
        &s.h_shape_size_flange, &s.h_shape_web_thickness, &s.h_shape_flange_thickness,
        &s.pierce_height, &s.pierce_time, &s.lead_size, &s.lift_height, &s.corner_speed,
        &s.h_web_angle, &s.h_web_ramp_up, &s.extra_cut, &s.extra_cut_creep_speed,
        &s.probing_offset, &s.kerfoffset_out, &s.kerfoffset};
    // The fraction makes a number that passes through an integer on its way to or from the file
    // come back different: 20.3 would return as 20.
    for (double *d : numbers)
        *d = n++ + 0.3;
    return s;
}

// Replaces whatever the file held. False if it cannot be opened or takes fewer bytes than given;
// the file is closed on return, so the loader can read it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty one, so callers compare
// against content they expect and not against emptiness.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the three dimensions the part takes over; the other members keep what the default
// construction of AiscW_t gives them.
AiscW_t wShape(double tw, double tf, double k1)
{
    AiscW_t w;
    w.tw = tw;
    w.tf = tf;
    w.k1 = k1;
    return w;
}

} // namespace

// The tests share one folder, one file path and the global W-shape table. Qt Test runs init() and
// cleanup() around every data row, which keeps one row's file and table rows from reaching the
// next.
class TstCad3dSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadRules_data();
    void loadRules();
    void saveThenLoadGivesEveryField();
    void fileFailures();
    void wShapeRowToThePart_data();
    void wShapeRowToThePart();

private:
    // Lives as long as the test object and is deleted with its contents at the end.
    QTemporaryDir m_dir;
    QString m_path;
};

void TstCad3dSettingsFile::init()
{
    // A failed check in init() makes Qt Test skip the test function, so nothing runs against a
    // folder that does not exist.
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("cad3d-settings.dat"));
    // The result is ignored because there is often no file to remove. The missing-file case in
    // fileFailures() relies on the path being free here.
    QFile::remove(m_path);
    g_aisc_w_shapes.clear();
}

void TstCad3dSettingsFile::cleanup()
{
    g_aisc_w_shapes.clear();
}

void TstCad3dSettingsFile::loadRules_data()
{
    QTest::addColumn<QByteArray>("text");
    // The fields that change, under their keys; every other field keeps its value.
    QTest::addColumn<QVariantMap>("changed");
    // The pipe type after the load; it is handed back through a pointer and is not part of the
    // record.
    QTest::addColumn<int>("pipeType");

    // Must equal the value loadRules() starts pipeType with; a row that expects it says that no
    // pipe type was taken from the file.
    const int keep = 7;
    // Truncated towards zero are round_shape_size, round_shape_sch, c_shape_size_idx and
    // a_shape_size_idx: 2.7 gives 2, -1.9 gives -1. The others round, with halves going away from
    // zero: 2.5 gives 3 and -2.5 gives -3, where adding a half and taking the floor would give -2.
    QTest::newRow("truncated and rounded integers")
        << QByteArray(R"({"round_shape_size": 2.7, "shape_type": 2.5, "round_shape_sch": -1.9,
                          "c_shape_size_idx": 3.99, "a_shape_size_idx": -0.5,
                          "h_shape_size_idx": -2.5, "rect_shape_size_idx": 1.5,
                          "current": 44.5, "piperotation": 1.5, "chuckposition": 1.49,
                          "custom_mode": 0.5, "axis_b": 0.4, "pipetype": 103.5})")
        << QVariantMap({{"round_shape_size", 2}, {"shape_type", 3}, {"round_shape_sch", -1},
                        {"c_shape_size_idx", 3}, {"a_shape_size_idx", 0},
                        {"h_shape_size_idx", -3}, {"rect_shape_size_idx", 2}, {"current", 45},
                        {"piperotation", 2}, {"chuckposition", 1}, {"custom_mode", 1},
                        {"axis_b", 0}})
        << 104;
    // An empty text counts as a value: it replaces the "t6" of the starting record and is not
    // treated as a missing key.
    QTest::newRow("numbers and texts as they are")
        << QByteArray(R"({"lead_size": 0.4, "cutspeed": 95.25, "kerfoffset_out": 0.0001,
                          "chartthickness": "10GA", "h_shape_cutchart_thickness": ""})")
        << QVariantMap({{"lead_size", 0.4}, {"cutspeed", 95.25}, {"kerfoffset_out", 0.0001},
                        {"chartthickness", "10GA"}, {"h_shape_cutchart_thickness", ""}})
        << keep;
    // No conversion between JSON types takes place: "100" is not read as a number, nor true as 1.
    // A wrong "name" does not make the load fail either.
    QTest::newRow("keys of the wrong type are skipped")
        << QByteArray(R"({"cutspeed": "100", "chartthickness": 12, "current": "40",
                          "axis_b": true, "lead_size": null, "piperotation": [2],
                          "pipetype": "101", "name": 5})")
        << QVariantMap() << keep;
    // The last two are member names whose file keys are axis_b and piperotation; the member name
    // itself is not accepted in the file.
    QTest::newRow("keys without a file key are never read")
        << QByteArray(R"({"profile_size_a": 3, "tube_cutchart_current": "40A",
                          "h_shape_web_thickness": 0.5, "AxisB": 1, "tube_pipe_orientation": 2})")
        << QVariantMap() << keep;
    // Covers both limits for both conversions: the first two fields truncate, the last two round.
    // Converting a double outside the int range directly is undefined in C++, so the limit has to
    // be applied before the cast.
    QTest::newRow("integers beyond the int range saturate")
        << QByteArray(R"({"round_shape_size": 1e300, "c_shape_size_idx": -1e300,
                          "shape_type": 1e300, "current": -1e300})")
        << QVariantMap({{"round_shape_size", std::numeric_limits<int>::max()},
                        {"c_shape_size_idx", std::numeric_limits<int>::min()},
                        {"shape_type", std::numeric_limits<int>::max()},
                        {"current", std::numeric_limits<int>::min()}})
        << keep;
    // Content without a JSON object at the top, as in this row and the next two, still counts as a
    // successful load that changes nothing; loadRules() expects true for every row.
    QTest::newRow("not JSON") << QByteArray("cutspeed=100\n") << QVariantMap() << keep;
    QTest::newRow("a JSON array") << QByteArray(R"([{"cutspeed": 100}])") << QVariantMap()
                                  << keep;
    QTest::newRow("an empty file") << QByteArray() << QVariantMap() << keep;
}

void TstCad3dSettingsFile::loadRules()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariantMap, changed);
    QVERIFY(writeFile(m_path, text));
    // Starting from distinct values instead of defaults shows whether a key that is absent or
    // skipped leaves its field alone.
    cad3d_settings_t settings = distinctRecord();
    QVariantMap expected = fieldsOf(settings);
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // Catches a mistyped key in a data row, which the assignment below would otherwise add to
        // the map as a new entry.
        QVERIFY2(expected.contains(it.key()), qPrintable(it.key()));
        expected[it.key()] = it.value();
    }
    int pipeType = 7;
    QVERIFY(cad3dLoadSettings(m_path, settings, &pipeType));
    const QVariantMap loaded = fieldsOf(settings);
    // The key is appended to both sides so that a failure message names the field. Every field is
    // compared, not just those the row changes.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(loaded.value(it.key()).toString() + " " + it.key(),
                 it.value().toString() + " " + it.key());
    QTEST(pipeType, "pipeType");
}

void TstCad3dSettingsFile::saveThenLoadGivesEveryField()
{
    const cad3d_settings_t saved = distinctRecord();
    QVERIFY(cad3dSaveSettings(m_path, saved, 101));

    // Parsed with Qt directly and not with the loader, so a mistake made the same way in saving
    // and loading cannot hide.
    const QJsonObject obj = QJsonDocument::fromJson(readFile(m_path)).object();
    QCOMPARE(obj.value(QStringLiteral("name")).toString(), QStringLiteral("cam3d_settings"));
    QCOMPARE(obj.value(QStringLiteral("pipetype")).toDouble(), 101.0);
    // One key per saved field, texts as strings and every number as a number.
    QStringList keys = fieldsOf(saved).keys();
    for (const QString &name : unsaved)
        keys.removeAll(name);
    // 48 fields less the 5 unsaved ones. The fixed number makes a field added to the map or to the
    // unsaved list show up here.
    QCOMPARE(keys.size(), 43);
    keys << QStringLiteral("name") << QStringLiteral("pipetype");
    // QJsonObject returns its keys sorted, so the two names just appended have to be sorted in
    // before the lists can be compared.
    keys.sort();
    QCOMPARE(obj.keys(), keys);
    QVERIFY(obj.value(QStringLiteral("chartthickness")).isString());
    QVERIFY(obj.value(QStringLiteral("axis_b")).isDouble());
    // Pins the layout as well: indented by four spaces, with the keys in alphabetical order.
    QVERIFY(readFile(m_path).startsWith("{\n    \"a_shape_cutchart_thickness\": \"t4\",\n"));

    // Into a default record: every saved field comes back exactly, the others stay default.
    cad3d_settings_t loaded;
    // Differs from the saved 101, so the comparison passes only if the load sets it.
    int pipeType = 0;
    QVERIFY(cad3dLoadSettings(m_path, loaded, &pipeType));
    QCOMPARE(pipeType, 101);
    QVariantMap expected = fieldsOf(saved);
    const QVariantMap defaults = fieldsOf(cad3d_settings_t());
    for (const QString &name : unsaved)
        expected[name] = defaults.value(name);
    QCOMPARE(fieldsOf(loaded), expected);

    // The lead size of the screen's default.
    cad3d_settings_t lead;
    lead.lead_size = 0.4;
    QVERIFY(cad3dSaveSettings(m_path, lead, 100));
    // The number has to be written in its short form, not as 0.40000000000000002, and the line
    // break and comma around it fix its place in the indented layout.
    QVERIFY(readFile(m_path).contains("\n    \"lead_size\": 0.4,\n"));
    QVERIFY(readFile(m_path).contains("\n    \"name\": \"cam3d_settings\",\n"));

    // The active profile's folder.
    const kglobal_t before = kglobal;
    // Only the text of the path is compared: root, profile name and file name joined. kglobal is
    // shared by the whole program, so the copy taken above is put back afterwards.
    kglobal.profilesRoot = QStringLiteral("/home/op/profiles");
    kglobal.currentProfile = QStringLiteral("tube");
    QCOMPARE(cad3dSettingsPath(), QStringLiteral("/home/op/profiles/tube/cad3d-settings.dat"));
    kglobal = before;
}

void TstCad3dSettingsFile::fileFailures()
{
    // A missing file: the line with the path, the record as it was.
    cad3d_settings_t settings = distinctRecord();
    {
        LogCapture log;
        int pipeType = 5;
        // init() has removed the file and nothing has written it since, so the open fails; unlike
        // unreadable content, this makes the load return false.
        QVERIFY(!cad3dLoadSettings(m_path, settings, &pipeType));
        QVERIFY(log.contains(QStringLiteral("Couldn't open project backup file: ") + m_path));
        QCOMPARE(pipeType, 5);
        QCOMPARE(fieldsOf(settings), fieldsOf(distinctRecord()));
    }

    // A directory in the file's place, a folder that is a regular file: the save fails with
    // its line and leaves the folder as it was.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("cad3d-settings.dat")));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("plain")), "kept"));
    // Without the dot entries, an empty folder gives an empty list, which the check on the
    // directory at m_path needs.
    const auto entries = QDir::AllEntries | QDir::NoDotAndDotDot;
    const QStringList before = QDir(m_dir.path()).entryList(entries);
    const QString underFile = m_dir.filePath(QStringLiteral("plain/cad3d-settings.dat"));
    // The first path is a directory, the second lies below a regular file, so neither can be
    // opened for writing. Each round has its own log capture, so the count of 1 holds per path.
    for (const QString &bad : {m_path, underFile}) {
        LogCapture log;
        QVERIFY(!cad3dSaveSettings(bad, settings, 100));
        QCOMPARE(log.count(QStringLiteral("Couldn't open save file:: ") + bad), 1);
    }
    // An unchanged listing shows that a failed save leaves no partial or temporary file behind.
    QCOMPARE(QDir(m_dir.path()).entryList(entries), before);
    QVERIFY(QDir(m_path).entryList(entries).isEmpty());
    QCOMPARE(readFile(m_dir.filePath(QStringLiteral("plain"))), QByteArray("kept"));
    // init() removes only a file at this path. A directory left here would make every later write
    // to m_path fail.
    QDir(m_dir.path()).rmdir(QStringLiteral("cad3d-settings.dat"));
    QFile::remove(m_dir.filePath(QStringLiteral("plain")));
}

void TstCad3dSettingsFile::wShapeRowToThePart_data()
{
    // How many rows of the test's two-row table are put into g_aisc_w_shapes before the load.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("index");
    // The part's half web thickness, flange thickness and fillet distance afterwards.
    QTest::addColumn<double>("halfWeb");
    QTest::addColumn<double>("flange");
    QTest::addColumn<double>("fillet");

    // The web thickness is halved and the other two are taken as they are: row 1 has tw 0.5, tf
    // 0.75 and k1 1.125, giving 0.25, 0.75 and 1.125.
    QTest::newRow("a row of the table") << 2 << 1 << 0.25 << 0.75 << 1.125;
    QTest::newRow("first row") << 2 << 0 << 0.2 << 0.3 << 0.4375;
    // Two rows allow the indexes 0 and 1, so 2 is the first one past the end and falls back to row
    // 0, whose tw of 0.4 gives 0.2.
    QTest::newRow("past the table: row 0") << 2 << 2 << 0.2 << 0.3 << 0.4375;
    QTest::newRow("negative: row 0") << 2 << -1 << 0.2 << 0.3 << 0.4375;
    // With no row 0 to fall back on, the part keeps the 9, 8 and 7 it was given before the load.
    QTest::newRow("empty table: nothing") << 0 << 0 << 9.0 << 8.0 << 7.0;
}

void TstCad3dSettingsFile::wShapeRowToThePart()
{
    QFETCH(int, rows);
    QFETCH(int, index);
    const AiscW_t table[] = {wShape(0.4, 0.3, 0.4375), wShape(0.5, 0.75, 1.125)};
    for (int r = 0; r < rows; ++r)
        g_aisc_w_shapes.append(table[r]);
    QVERIFY(writeFile(m_path, QStringLiteral("{\"h_shape_size_idx\": %1}").arg(index).toUtf8()));

    KPart3d part;
    // Values that no table row produces, so an untouched part can be told from one that was
    // filled.
    part.halfWebThickness = 9.0;
    part.flangeThickness = 8.0;
    part.filletRadius = 7.0;
    cad3d_settings_t settings;
    // The pipe type pointer may be null, as here. The part is filled during the load, from the
    // index just read, so the table must already have its rows.
    QVERIFY(cad3dLoadSettings(m_path, settings, nullptr, &part));
    // The record keeps the index as the file has it, even -1 or 2; only the lookup for the part
    // falls back to row 0.
    QCOMPARE(settings.h_shape_size_idx, index);
    QTEST(part.halfWebThickness, "halfWeb");
    QTEST(part.flangeThickness, "flange");
    QTEST(part.filletRadius, "fillet");
}

ZEL_TEST(TstCad3dSettingsFile)
#include "tst_cad3dsettingsfile.moc"
