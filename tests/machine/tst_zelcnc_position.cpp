// The machine position file "cnc-position.dat": what a load applies of a file, good or damaged,
// and what a save writes, also when it cannot.
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// A profile "test" in a temporary profiles folder; kglobal is restored afterwards.
struct PositionRig {
    PositionRig() : saved(kglobal)
    {
        kglobal.profilesRoot = tmp.filePath("profiles");
        kglobal.currentProfile = QStringLiteral("test");
        QDir().mkpath(folder());
    }
    ~PositionRig() { kglobal = saved; }
    QString folder() const { return tmp.filePath("profiles/test"); }
    QString file() const { return folder() + "/cnc-position.dat"; }

    QTemporaryDir tmp;
    kglobal_t saved;
};

// The ten counters in the file's order: x y z a b c u v, plus axis, focus axis.
static const int Steps[10] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 15};

static QVector<int> counters(ZelCNC &cnc)
{
    QVector<int> out;
    for (int i : Steps)
        out << cnc.devDrive()->machineSteps[i];
    return out;
}

static void setCounters(ZelCNC &cnc, const QVector<int> &values)
{
    for (int i = 0; i < 10; ++i)
        cnc.devDrive()->machineSteps[Steps[i]] = values[i];
}

class TstZelCNCPosition : public QObject
{
    Q_OBJECT

private slots:
    void loadAppliesWhatIsValid_data();
    void loadAppliesWhatIsValid();
    void noFileChangesNothing();
    void noSaveBeforeTheFileIsRead();
    void savedOnceNoFileWasFound();
    void saveRebuildsTheWholeFile();
    void saveReplacesTheFileWhole();
    void failedSaveLeavesWhatWasThere_data();
    void failedSaveLeavesWhatWasThere();
    void noProfileWritesNothing();
};

// Before each load: counters 1 to 10, offsets 0.5 and -0.5.
static const QVector<int> Before{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void TstZelCNCPosition::loadAppliesWhatIsValid_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVector<int>>("expected");
    QTest::addColumn<double>("plus");
    QTest::addColumn<double>("focus");
    QTest::newRow("decimals truncate toward zero")
        << QByteArray(R"({"machine_position": {"x": 12.9, "y": -12.9}})")
        << QVector<int>{12, -12, 3, 4, 5, 6, 7, 8, 9, 10} << 0.5 << -0.5;
    QTest::newRow("all twelve") << QByteArray(R"({"machine_offset": {"f": 2.25, "h": -1.5},
                          "machine_position": {"a": 40, "b": 50, "c": 60, "f": 100, "h": 90,
                                               "u": 70, "v": 80, "x": 10, "y": 20, "z": 30}})")
                                << QVector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100} << -1.5
                                << 2.25;
    QTest::newRow("position as an array: the offsets still apply")
        << QByteArray(R"({"machine_position": [1, 2, 3], "machine_offset": {"h": 3, "f": 4}})")
        << Before << 3.0 << 4.0;
    QTest::newRow("values of the wrong type are skipped")
        << QByteArray(R"({"machine_position": {"x": "5", "y": true, "z": null, "a": [1],
                                               "b": 22},
                          "machine_offset": {"h": "1", "f": 7.5}})")
        << QVector<int>{1, 2, 3, 4, 22, 6, 7, 8, 9, 10} << 0.5 << 7.5;
    QTest::newRow("a counter beyond 32 bits is skipped")
        << QByteArray(R"({"machine_position": {"x": 3000000000, "y": -2147483648.5,
                                               "z": 2147483647}})")
        << QVector<int>{1, -2147483647 - 1, 2147483647, 4, 5, 6, 7, 8, 9, 10} << 0.5 << -0.5;
    QTest::newRow("w and other keys are ignored")
        << QByteArray(R"({"machine_position": {"w": 99, "X": 98}, "extra": {"x": 1}})") << Before
        << 0.5 << -0.5;
    QTest::newRow("offsets as an object of the wrong member")
        << QByteArray(R"({"machine_offset": 5, "machine_position": {"v": -3}})")
        << QVector<int>{1, 2, 3, 4, 5, 6, 7, -3, 9, 10} << 0.5 << -0.5;
    QTest::newRow("not JSON") << QByteArray("machine_position x=5") << Before << 0.5 << -0.5;
    QTest::newRow("cut short") << QByteArray(R"({"machine_position": {"x": 5)") << Before << 0.5
                               << -0.5;
    QTest::newRow("an array at the top")
        << QByteArray(R"([{"machine_position": {"x": 5}}])") << Before << 0.5 << -0.5;
    QTest::newRow("empty") << QByteArray() << Before << 0.5 << -0.5;
}

void TstZelCNCPosition::loadAppliesWhatIsValid()
{
    QFETCH(QByteArray, file);
    QFETCH(QVector<int>, expected);
    QFETCH(double, plus);
    QFETCH(double, focus);
    PositionRig rig;
    QVERIFY(writeTestFile(rig.file(), file));
    ZelCNC cnc;
    setCounters(cnc, Before);
    cnc.plusOffset = 0.5;
    cnc.focusOffset = -0.5;
    const double g5039 = cnc.getFVariable(5039);
    cnc.loadPositionData();
    QCOMPARE(counters(cnc), expected);
    QCOMPARE(cnc.plusOffset, plus);
    QCOMPARE(cnc.focusOffset, focus);
    QCOMPARE(cnc.plusAxisOffset(), plus);
    QCOMPARE(cnc.focusAxisOffset(), focus);
    // The load only gives the last position: no G-variable, nothing to the board.
    QCOMPARE(cnc.getFVariable(5039), g5039);
}

void TstZelCNCPosition::noFileChangesNothing()
{
    PositionRig rig;
    ZelCNC cnc;
    setCounters(cnc, Before);
    LogCapture log;
    cnc.loadPositionData();
    QCOMPARE(log.count("Couldn't open Parameters file:"), 1);
    QVERIFY(log.contains(rig.file()));
    QCOMPARE(counters(cnc), Before);
    QCOMPARE(cnc.plusOffset, 0.0);
    QCOMPARE(cnc.focusOffset, 0.0);
}

// Until the file has been read the counters hold their start values: the exit save, the
// delayed saves and saveAll leave the last machine position where it is.
void TstZelCNCPosition::noSaveBeforeTheFileIsRead()
{
    PositionRig rig;
    const QByteArray last = R"({"machine_offset": {"f": 0.25, "h": -1.5},
                          "machine_position": {"a": 4000, "b": 5000, "c": 6000, "f": 0, "h": 0,
                                               "u": 7000, "v": 8000, "x": 1000, "y": 2000,
                                               "z": 3000}})";
    QVERIFY(writeTestFile(rig.file(), last));
    LogCapture log;
    {
        ZelCNC cnc;
        QVERIFY(!cnc.positionFileRead());
        cnc.savePositionData();
        cnc.saveAll();
        cnc.saveXmlVConfigDelayed(0);
        cnc.saveXmlPConfigDelayed(0);
        cnc.saveXml2ConfigDelayed(0);
        QCOMPARE(readTestFile(rig.file()), last);
    }
    QCOMPARE(readTestFile(rig.file()), last);
    QVERIFY(log.contains("the position file has not been read yet"));
    QVERIFY(!log.contains("Couldn't open save file:"));

    // Once read, the file follows the counters.
    ZelCNC cnc;
    cnc.loadPositionData();
    QVERIFY(cnc.positionFileRead());
    QCOMPARE(counters(cnc), (QVector<int>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 0, 0}));
    cnc.devDrive()->machineSteps[0] = 1001;
    cnc.savePositionData();
    const QByteArray saved = readTestFile(rig.file());
    QVERIFY(saved.contains("\"x\": 1001"));
    QVERIFY(saved.contains("\"y\": 2000"));
    QVERIFY(saved.contains("\"h\": -1.5"));
}

// A profile without a file: the load finds none, and the first save makes it.
void TstZelCNCPosition::savedOnceNoFileWasFound()
{
    PositionRig rig;
    ZelCNC cnc;
    cnc.devDrive()->machineSteps[2] = 12;
    cnc.savePositionData();
    QVERIFY(!QFileInfo::exists(rig.file()));
    cnc.loadPositionData();
    QVERIFY(cnc.positionFileRead());
    cnc.savePositionData();
    QVERIFY(readTestFile(rig.file()).contains("\"z\": 12"));
}

// The file is built from the ten counters and the two offsets alone, keys sorted, zeros too.
void TstZelCNCPosition::saveRebuildsTheWholeFile()
{
    PositionRig rig;
    QVERIFY(writeTestFile(rig.file(), R"({"machine_position": {"x": 7, "q": 1, "w": 3},
                                         "machine_offset": {"h": 1.5, "k": 2},
                                         "comment": "extra"})"));
    ZelCNC cnc;
    cnc.loadPositionData();
    cnc.devDrive()->machineSteps[1] = -20;
    cnc.devDrive()->machineSteps[15] = 100;
    cnc.savePositionData();
    QCOMPARE(readTestFile(rig.file()), QByteArray("{\n"
                                                  "    \"machine_offset\": {\n"
                                                  "        \"f\": 0,\n"
                                                  "        \"h\": 1.5\n"
                                                  "    },\n"
                                                  "    \"machine_position\": {\n"
                                                  "        \"a\": 0,\n"
                                                  "        \"b\": 0,\n"
                                                  "        \"c\": 0,\n"
                                                  "        \"f\": 100,\n"
                                                  "        \"h\": 0,\n"
                                                  "        \"u\": 0,\n"
                                                  "        \"v\": 0,\n"
                                                  "        \"x\": 7,\n"
                                                  "        \"y\": -20,\n"
                                                  "        \"z\": 0\n"
                                                  "    }\n"
                                                  "}\n"));
    // Saved twice, the same file; and it loads back to what was saved.
    const QByteArray first = readTestFile(rig.file());
    cnc.savePositionData();
    QCOMPARE(readTestFile(rig.file()), first);
    ZelCNC second;
    second.loadPositionData();
    QCOMPARE(counters(second), (QVector<int>{7, -20, 0, 0, 0, 0, 0, 0, 0, 100}));
    QCOMPARE(second.plusOffset, 1.5);
    QCOMPARE(listTree(rig.folder()), QStringList{"cnc-position.dat"});
}

// The new file is written beside the old one and renamed over it: the old file is never
// opened for writing, so a program that dies in the write leaves it whole.
void TstZelCNCPosition::saveReplacesTheFileWhole()
{
    PositionRig rig;
    const QByteArray old = R"({"machine_position": {"x": 1}})";
    QVERIFY(writeTestFile(rig.file(), old));
    const QString keep = rig.tmp.filePath("old-position");
    QCOMPARE(::link(QFile::encodeName(rig.file()).constData(), QFile::encodeName(keep).constData()),
             0);
    ZelCNC cnc;
    cnc.loadPositionData();
    cnc.devDrive()->machineSteps[0] = 5;
    cnc.savePositionData();
    QCOMPARE(readTestFile(keep), old);
    QVERIFY(readTestFile(rig.file()).contains("\"x\": 5"));
}

void TstZelCNCPosition::failedSaveLeavesWhatWasThere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    // A folder there cannot be read: it is not taken for a missing file.
    QTest::newRow("a folder in place of the file")
        << "folder" << "the position file has not been read yet";
    QTest::newRow("the profile folder is a regular file") << "file" << "Couldn't open save file:";
}

void TstZelCNCPosition::failedSaveLeavesWhatWasThere()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    PositionRig rig;
    if (kind == "folder") {
        QVERIFY(writeTestFile(rig.file() + "/inside", "kept"));
    } else {
        QVERIFY(QDir(rig.folder()).removeRecursively());
        QVERIFY(writeTestFile(rig.folder(), "kept"));
    }
    const QStringList before = listTree(rig.tmp.path());
    ZelCNC cnc;
    cnc.loadPositionData();
    cnc.devDrive()->machineSteps[0] = 5;
    LogCapture log;
    cnc.savePositionData();
    QCOMPARE(log.count(line), 1);
    QVERIFY(log.contains(rig.file()));
    QCOMPARE(listTree(rig.tmp.path()), before);
    if (kind == "folder")
        QCOMPARE(readTestFile(rig.file() + "/inside"), QByteArray("kept"));
    else
        QCOMPARE(readTestFile(rig.folder()), QByteArray("kept"));
}

// Without a named profile the file would land in the root or the working directory.
void TstZelCNCPosition::noProfileWritesNothing()
{
    PositionRig rig;
    QTemporaryDir work;
    ScopedHomeAndWorkingDir env(work.path(), work.path());
    kglobal.currentProfile.clear();
    ZelCNC cnc;
    LogCapture log;
    cnc.savePositionData();
    cnc.loadPositionData();
    QCOMPARE(log.count("Couldn't open save file:"), 1);
    QCOMPARE(log.count("Couldn't open Parameters file:"), 1);
    kglobal.profilesRoot = QStringLiteral("profiles");
    kglobal.currentProfile = QStringLiteral("test");
    cnc.savePositionData();
    QCOMPARE(log.count("Couldn't open save file:"), 2);
    QCOMPARE(listTree(work.path()), QStringList());
    QCOMPARE(listTree(rig.tmp.path()), (QStringList{"profiles/", "profiles/test/"}));
}

ZEL_TEST(TstZelCNCPosition)
#include "tst_zelcnc_position.moc"
