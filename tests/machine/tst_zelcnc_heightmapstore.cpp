/*
 * Runs the save, export, load and clear of a height map against files in a working folder, then
 * checks the bytes written, the point list, the refresh flag and the log. QtTest calls init()
 * before every test and data row, so each starts with a new rig and core, the "zmap" base name and
 * refreshView lowered; a flag found raised was raised by the call under test. The tests fill the
 * list with add() or write a store by hand, then call a slot or set variable 5740, which leads to
 * the same operations.
 */
#include "profilerig.h"

#include <nc/kheightmap.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QtTest>
#include <memory>

// The height map's store on the core object of the fixture profile: the ".raw" file saved,
// exported with its date, loaded and emptied, by the slots and by G-variable 5740.
class TstZelCNCHeightMapStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveWritesOneLineAPoint();
    void saveRemovesTheStoresLeftovers();
    void saveWithoutPointsWritesNothing();
    void saveWithoutFileNameWritesNothing();
    void saveFailsWholeAndQuietly();
    void load_data();
    void load();
    void loadWithoutFileName();
    void loadWithoutStore();
    void commandsThroughTheVariable();
    void exportByAxes_data();
    void exportByAxes();
    void formatOfNoNumbersRefused();
    void clearEmptiesTheList();

private:
    // The path without an ending: the store is this plus ".raw", an export this plus "-" with date
    // and time. It reads m_rig, so it works only between init() and cleanup().
    QString base() const { return m_rig->workingDir() + QStringLiteral("/zmap"); }
    KHeightMap &map() { return *m_core->heightMap(); }
    void add(double x, double y, double z) { map().points.append(new X3Point(x, y, z)); }
    // The hyphen in the pattern keeps the store out: "zmap.raw", "zmap.raw.kept" and
    // "zmap2.raw.QwErTy" do not match, "zmap-" with a date does. The folder is listed anew at each
    // call.
    QStringList exports() const
    {
        return QDir(m_rig->workingDir())
            .entryList({QStringLiteral("zmap-*")}, QDir::Files, QDir::Name);
    }

    // Declared before the core, so that without cleanup() the members would still go in its order:
    // core first, then the rig.
    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<TestCore> m_core;
};

void TstZelCNCHeightMapStore::init()
{
    m_rig.reset(new ProfileRig);
    m_core.reset(new TestCore);
    m_core->loadXMLs();
    // Set after loadXMLs(), so the test's values are the last ones written to the map.
    map().fileName = base();
    map().refreshView = false;
}

void TstZelCNCHeightMapStore::cleanup()
{
    m_core.reset();
    m_rig.reset();
}

void TstZelCNCHeightMapStore::saveWritesOneLineAPoint()
{
    add(12.5, -3, 0.125);
    // 1e-4 has no digit left at three decimals and is stored as 0.000. Fields are parted by a
    // blank and a tab, with nothing between the third and the line end.
    add(0, 1e-4, -7);
    m_core->saveZMap();
    QCOMPARE(readTestFile(base() + ".raw"),
             QByteArray("12.500 \t-3.000 \t0.125\n0.000 \t0.000 \t-7.000\n"));
}

void TstZelCNCHeightMapStore::saveRemovesTheStoresLeftovers()
{
    // What a save killed before its rename left beside the store, and another file's.
    QVERIFY(writeTestFile(base() + ".raw.QwErTy", QByteArray(90000, '1')));
    QVERIFY(writeTestFile(base() + ".raw.kept", "kept"));
    // The two files that must stay come close to the leftover's name: "kept" has four letters
    // where "QwErTy" has six, and "zmap2.raw." is the start of another store's leftover.
    QVERIFY(writeTestFile(base() + "2.raw.QwErTy", "kept"));
    add(12.5, -3, 0.125);
    m_core->saveZMap();
    QCOMPARE(readTestFile(base() + ".raw"), QByteArray("12.500 \t-3.000 \t0.125\n"));
    QVERIFY(!QFile::exists(base() + ".raw.QwErTy"));
    QCOMPARE(readTestFile(base() + ".raw.kept"), QByteArray("kept"));
    QCOMPARE(readTestFile(base() + "2.raw.QwErTy"), QByteArray("kept"));
}

// No add() here: the list is empty after init(), and neither the plain save nor the export may
// then create a file.
void TstZelCNCHeightMapStore::saveWithoutPointsWritesNothing()
{
    m_core->saveZMap();
    m_core->saveZMapX();
    QVERIFY(!QFile::exists(base() + ".raw"));
    QVERIFY(exports().isEmpty());
}

// The logger is given no name when the profile's is refused: the store then writes no file
// named ".raw" in the working folder.
void TstZelCNCHeightMapStore::saveWithoutFileNameWritesNothing()
{
    map().fileName.clear();
    add(12.5, -3, 0.125);
    LogCapture log;
    m_core->saveZMap();
    m_core->setGVariable(5740, 102);
    // QDir::Hidden is needed: on Unix a file named ".raw" is hidden, and a listing without the
    // flag would miss the very file this test looks for.
    QVERIFY(QDir(m_rig->workingDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QCOMPARE(map().points.size(), 1);
    QVERIFY(log.contains(QStringLiteral("height_map Filename is not defined, Cannot Save")));
}

void TstZelCNCHeightMapStore::saveFailsWholeAndQuietly()
{
    // The store's folder is a regular file: nothing is written and the list stays.
    QVERIFY(writeTestFile(m_rig->workingDir() + "/file", "x"));
    map().fileName = m_rig->workingDir() + "/file/zmap";
    add(1, 2, 3);
    LogCapture log;
    m_core->saveZMapX();
    QCOMPARE(map().points.size(), 1);
    QCOMPARE(readTestFile(m_rig->workingDir() + "/file"), QByteArray("x"));
    // filter() looks for a part of a line, so whatever surrounds this text in the message is not
    // compared.
    QVERIFY(!log.lines().filter("height_map: cannot write").isEmpty());
}

void TstZelCNCHeightMapStore::load_data()
{
    QTest::addColumn<QByteArray>("store");
    // The points flattened to x, y, z in turn: six numbers stand for two points.
    QTest::addColumn<QList<double>>("points");
    QTest::newRow("saved lines") << QByteArray("12.500 \t-3.000 \t0.125\n1.000 \t2.000 \t3.000\n")
                                 << QList<double>{12.5, -3, 0.125, 1, 2, 3};
    QTest::newRow("single blanks, no line end") << QByteArray("1 2 3") << QList<double>{1, 2, 3};
    // A line needs exactly three fields. Four fields, two fields and an empty line are each passed
    // over, which leaves no point at all.
    QTest::newRow("four fields") << QByteArray("1 2 3 4\n1 2\n\n") << QList<double>{};
    QTest::newRow("CR LF and tabs") << QByteArray("\t4\t5  6 \r\n") << QList<double>{4, 5, 6};
    // A height that is no number would raise a job to nowhere.
    QTest::newRow("not numbers") << QByteArray("1 2 x\nnan 1 2\n1 inf 2\n1e999 0 0\n7 8 9\n")
                                 << QList<double>{7, 8, 9};
}

void TstZelCNCHeightMapStore::load()
{
    QFETCH(QByteArray, store);
    QFETCH(QList<double>, points);
    // This point must be gone afterwards: a load replaces the list and does not append to it, even
    // when the store yields no point.
    add(100, 100, 100);
    QVERIFY(writeTestFile(base() + ".raw", store));
    m_core->loadZMap();
    QList<double> got;
    for (const X3Point *p : map().points)
        got << p->x << p->y << p->z;
    QCOMPARE(got, points);
    QVERIFY(map().refreshView);
}

// Without a name the load stops before it touches anything: the point stays and the flag stays
// down. A named store that does not exist is handled differently, see loadWithoutStore().
void TstZelCNCHeightMapStore::loadWithoutFileName()
{
    map().fileName.clear();
    add(1, 2, 3);
    LogCapture log;
    m_core->loadZMap();
    QCOMPARE(map().points.size(), 1);
    QVERIFY(!map().refreshView);
    QVERIFY(!log.lines().filter("height_map Filename is not defined, Cannot Load").isEmpty());
}

// With a name but no file the old points are dropped and a refresh is asked for, so the list does
// not go on showing another store's heights.
void TstZelCNCHeightMapStore::loadWithoutStore()
{
    add(1, 2, 3);
    LogCapture log;
    m_core->loadZMap();
    QVERIFY(map().points.isEmpty());
    QVERIFY(map().refreshView);
    QVERIFY(!log.lines().filter("height_map raw file does not exists:").isEmpty());
}

void TstZelCNCHeightMapStore::commandsThroughTheVariable()
{
    QVERIFY(writeTestFile(base() + ".raw", "1 2 3\n4 5 6\n"));
    // 100.4 counts as 100: load.
    m_core->setGVariable(5740, 100.4);
    QCOMPARE(map().points.size(), 2);
    // The variable does not keep the command: it reads -1 once the command has run.
    QCOMPARE(m_core->getFVariable(5740), -1.0);
    // 102: save, after a new point.
    add(7, 8, 9);
    m_core->setGVariable(5740, 102);
    // The two loaded points come back in the store's own three-decimal form, followed by the new
    // one.
    QCOMPARE(readTestFile(base() + ".raw"),
             QByteArray("1.000 \t2.000 \t3.000\n4.000 \t5.000 \t6.000\n7.000 \t8.000 \t9.000\n"));
    // 1 and 101: clear.
    m_core->setGVariable(5740, 1);
    QVERIFY(map().points.isEmpty());
    // Clearing leaves the store alone, so this load brings back the three points saved above and
    // gives the next clear something to remove.
    m_core->setGVariable(5740, 100);
    QCOMPARE(map().points.size(), 3);
    m_core->setGVariable(5740, 101);
    QVERIFY(map().points.isEmpty());
    QCOMPARE(m_core->getFVariable(5740), -1.0);
}

void TstZelCNCHeightMapStore::exportByAxes_data()
{
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("format");
    // The whole export, byte for byte. Leading blanks are dropped: in row "zx", "%8.3f" makes 12.5
    // eight characters wide, yet the line starts with "12.500", while the padding in front of
    // 0.125 stays.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("xyz") << "xyz"
                         << "%1.3f %1.3f %1.3f" << QByteArray("12.500 -3.000 0.125\n");
    // The fixed order x, y, z: x before z, two values.
    QTest::newRow("zx") << "zx"
                        << "%8.3f %8.3f" << QByteArray("12.500    0.125\n");
    // An axes letter of no value and a conversion beyond the letters take 0.
    QTest::newRow("unknown letter") << "xq"
                                    << "%g;%g;%g%%" << QByteArray("12.5;0;0%\n");
    // Without axes the line stays empty; the conversion is not filled with 0 as in the row above,
    // which would give "0.0".
    QTest::newRow("no axes") << ""
                             << "%1.1f" << QByteArray("\n");
}

void TstZelCNCHeightMapStore::exportByAxes()
{
    QFETCH(QString, axes);
    QFETCH(QString, format);
    QFETCH(QByteArray, line);
    map().axes = axes;
    map().numberFormat = format;
    add(12.5, -3, 0.125);
    m_core->saveZMapX();
    const QStringList files = exports();
    // A failed QCOMPARE leaves the test, so files[0] below is read only when there is exactly one
    // export.
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression("^zmap-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$")
                 .match(files[0])
                 .hasMatch(),
             qPrintable(files[0]));
    QCOMPARE(readTestFile(m_rig->workingDir() + "/" + files[0]), line);
    // The export also writes the store, in its fixed form whatever axes and numberFormat say.
    QCOMPARE(readTestFile(base() + ".raw"), QByteArray("12.500 \t-3.000 \t0.125\n"));
}

void TstZelCNCHeightMapStore::formatOfNoNumbersRefused()
{
    add(1, 2, 3);
    // A format that passes the numbers as anything but numbers is refused: no export, the
    // store is still written.
    map().axes = "xyz";
    // In a printf call "%s" would take a number for an address and "%n" would write through one.
    map().numberFormat = "%s %d %n";
    m_core->saveZMapX();
    QVERIFY(exports().isEmpty());
    QVERIFY(QFile::exists(base() + ".raw"));
}

void TstZelCNCHeightMapStore::clearEmptiesTheList()
{
    add(1, 2, 3);
    m_core->clearZMap();
    QVERIFY(map().points.isEmpty());
    QVERIFY(map().refreshView);
}

ZEL_TEST(TstZelCNCHeightMapStore)
#include "tst_zelcnc_heightmapstore.moc"
