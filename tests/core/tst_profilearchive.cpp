/*
 * Checks both directions of the profile archive, a SQLite file whose rows hold the files of
 * profiles: DB2profile unpacks an entry into a profile folder, and storeProfileInArchive packs a
 * folder into an entry. init() gives each test its own home and working directory and points the
 * globals into them; cleanup() puts the globals back. The restore tests write their archive
 * through ProfileArchiveWriter, which lets them add damaged rows, and then compare folder trees.
 * The rule they share with the store tests is all or nothing: a failed call leaves the profiles or
 * the archive as they were.
 */
#include <core/kglobal.h>
#include <core/profilearchive.h>
#include <support/messagecollector.h>
#include <support/profilearchivewriter.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include "../process/cutchartfixture.h"

#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// One archive row of a table: the stored name and the Content column as it stands.
struct ArchiveRow {
    QString fileName;
    QByteArray content;
};
// QTest::addColumn and QFETCH need the metatype to carry a list of rows.
Q_DECLARE_METATYPE(QList<ArchiveRow>)

static ArchiveRow fileRow(const QString &fileName, const QByteArray &bytes)
{
    return {fileName, ProfileArchiveWriter::encodeContent(bytes)};
}

// qCompress output of `bytes` with its length header replaced.
static QByteArray withLengthHeader(const QByteArray &bytes, quint32 length)
{
    // qCompress puts the uncompressed length, big-endian, in the first four bytes and the zlib
    // stream after them. Only those four bytes are overwritten here, so the stream stays intact
    // and the length is the one thing wrong with the row.
    QByteArray packed = qCompress(bytes, 9);
    qToBigEndian(length, packed.data());
    return packed.toHex();
}

class TstProfileArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void connect2dbReturnsExistingConnection();
    void restoreRecreatesFilesByteForByte();
    void refusedRowsAreSkipped();
    void badRowRestoresNothing_data();
    void badRowRestoresNothing();
    void refusedRestoreChangesNothing_data();
    void refusedRestoreChangesNothing();
    void storedProfileRestoresByteForByte();
    void storeReusesTheEntryAndReplacesItsFiles();
    void failedStoreKeepsTheArchive_data();
    void failedStoreKeepsTheArchive();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString profile(const QString &name) const { return kglobal.profileFolder(name); }
    void writeArchive(int id, const QList<ArchiveRow> &rows);
    // NEW holds two files before each restore that must not change it.
    void makeExistingProfile();
    void verifyExistingProfileUnchanged();

    // Members are destroyed in reverse order, so the scope object goes before the temporary folder
    // that it works in.
    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<ScopedHomeAndWorkingDir> m_scope;
    kglobal_t m_savedGlobal;
    QString m_savedArchive;
};

void TstProfileArchive::init()
{
    // The globals are saved before the first QVERIFY, which can leave this function early, so
    // cleanup() has the real values to put back in that case too.
    m_savedGlobal = kglobal;
    m_savedArchive = ProfilesArchive;
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(path("work/db")));
    m_scope.reset(new ScopedHomeAndWorkingDir(path("home"), path("work")));
    kglobal.profilesRoot = path("home/zelCNC/profiles");
    // A relative path, resolved against the working directory: the tests reach the same file as
    // work/db/profiles.sqlite.
    ProfilesArchive = "db/profiles.sqlite";
}

void TstProfileArchive::cleanup()
{
    // A named connection outlives the call that made it. Closing it here keeps the next test,
    // which has another temporary folder, from starting with this test's database open. The false
    // argument keeps database() from opening the connection just to close it.
    if (QSqlDatabase::contains("db_profiles"))
        QSqlDatabase::database("db_profiles", false).close();
    // The temporary folder itself stays until the next init() replaces it, when it is no longer
    // the working directory.
    m_scope.reset();
    kglobal = m_savedGlobal;
    ProfilesArchive = m_savedArchive;
}

// Adds the rows under one entry named OLD with their content taken as it stands, so a row may hold
// text that does not decode.
void TstProfileArchive::writeArchive(int id, const QList<ArchiveRow> &rows)
{
    ProfileArchiveWriter writer(path("work/db/profiles.sqlite"));
    QVERIFY2(writer.isOpen(), qPrintable(writer.lastError()));
    QVERIFY(writer.addProfile(id, "OLD"));
    for (const ArchiveRow &row : rows)
        QVERIFY2(writer.addRawFile(id, row.fileName, row.content, 0),
                 qPrintable(writer.lastError()));
}

void TstProfileArchive::makeExistingProfile()
{
    // a.xml shares its name with a file in the failing archives, so a partly done restore would
    // show in its text. stale.nc is in none of the archives, so a successful restore has to remove
    // it.
    QVERIFY(writeTestFile(profile("NEW") + "/a.xml", "previous a"));
    QVERIFY(writeTestFile(profile("NEW") + "/macros/stale.nc", "stale"));
}

void TstProfileArchive::verifyExistingProfileUnchanged()
{
    // The listing starts at the profiles root and not at NEW, so a work folder left beside the
    // profile fails the comparison as well.
    QCOMPARE(listTree(kglobal.profilesRoot),
             QStringList({"NEW/", "NEW/a.xml", "NEW/macros/", "NEW/macros/stale.nc"}));
    QCOMPARE(readTestFile(profile("NEW") + "/a.xml"), QByteArray("previous a"));
}

void TstProfileArchive::connect2dbReturnsExistingConnection()
{
    {
        QSqlDatabase db = connect2db("tst_connection");
        QVERIFY(db.isValid());
        QCOMPARE(db.driverName(), QString("QSQLITE"));
        // A new connection has only its driver; the caller sets the file name and opens it.
        QVERIFY(!db.isOpen());
        db.setDatabaseName(path("one.sqlite"));
        QVERIFY(db.open());
        // Calling QSqlDatabase::addDatabase again with a name in use would replace the connection,
        // and again would then be closed and without a file name.
        QSqlDatabase again = connect2db("tst_connection");
        QVERIFY(again.isOpen());
        QCOMPARE(again.databaseName(), path("one.sqlite"));
        again.close();
    }
    // removeDatabase needs every QSqlDatabase object of the connection to be gone, which is why db
    // and again live in the block above.
    QSqlDatabase::removeDatabase("tst_connection");
}

void TstProfileArchive::restoreRecreatesFilesByteForByte()
{
    const QString source = path("source");
    QByteArray binary;
    // Every byte value occurs three times, 768 bytes in all, so a zero byte that ends a string or
    // a converted line end would be noticed.
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            binary.append(char(b));
    QVERIFY(writeTestFile(source + "/OLD/cnc-config.xml", "<?xml version=\"1.0\"?>\r\n<CNC/>\n"));
    QVERIFY(writeTestFile(source + "/OLD/data.bin", binary));
    QVERIFY(writeTestFile(source + "/OLD/empty.txt", QByteArray()));
    QVERIFY(writeTestFile(source + "/OLD/macros/m1.nc", "G0 X1\n"));
    QVERIFY(writeTestFile(source + "/OLD/plc/hard/main.plc", QByteArray(70000, 'p')));
    QVERIFY(writeTestFile(source + "/OLD/.hidden", "h"));
    {
        // The writer lives in its own block, so it is gone before DB2profile opens the same file.
        ProfileArchiveWriter writer(path("work/db/profiles.sqlite"));
        QVERIFY2(writer.isOpen(), qPrintable(writer.lastError()));
        QVERIFY(writer.addProfile(3, "OLD"));
        QVERIFY(writer.addProfileFolder(3, source, "OLD"));
        QVERIFY(writer.addProfile(5, "OTHER"));
        QVERIFY(writer.addFile(5, "/OTHER/other.xml", "other"));
        // This row has the folder name of entry 3 but the id of entry 5. Rows are chosen by id
        // alone: the file must be missing from the restore of 3 and present in that of 5.
        QVERIFY(writer.addFile(5, "/OLD/foreign.xml", "of entry 5"));
    }
    makeExistingProfile();

    MessageCollector messages;
    QVERIFY(DB2profile(3, "NEW"));
    const QStringList files = listTree(source + "/OLD");
    // Six files and the folders macros, plc and plc/hard. The count guards the next comparison,
    // which two empty lists would pass, and shows that the hidden file is listed.
    QCOMPARE(files.size(), 9);
    // Equal trees also mean that the old macros/stale.nc is gone: a restore replaces the profile
    // and does not merge into it.
    QCOMPARE(listTree(profile("NEW")), files);
    for (const QString &file : files)
        QCOMPARE(readTestFile(profile("NEW") + "/" + file), readTestFile(source + "/OLD/" + file));

    // Entry 5 into a profile that does not exist yet: only its own rows, under the new name.
    QVERIFY(DB2profile(5, "FRESH"));
    QCOMPARE(listTree(profile("FRESH")), QStringList({"foreign.xml", "other.xml"}));
    QCOMPARE(readTestFile(profile("FRESH") + "/foreign.xml"), QByteArray("of entry 5"));

    // No work folder is left beside the profiles.
    QCOMPARE(QDir(kglobal.profilesRoot)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"FRESH", "NEW"}));
    QVERIFY(messages.texts().isEmpty());
}

void TstProfileArchive::refusedRowsAreSkipped()
{
    // The first path component is dropped and the rest is placed under the new profile. Names
    // without a folder, with nothing after it, ending in a slash or leading out of it are skipped.
    // The path is resolved before it is judged, so /OLD/sub/../kept.xml becomes kept.xml, and no
    // sub folder is made. A missing leading slash does no harm.
    writeArchive(3, {fileRow("/OLD/good.xml", "good"), fileRow("noslash.xml", "x"),
                     fileRow("/OLDONLY", "x"), fileRow("/OLD/../escape.xml", "x"),
                     fileRow("/OLD/a/../../../escape2.xml", "x"), fileRow("/OLD/", "x"),
                     fileRow("/OLD/dir/", "x"), fileRow("/OLD/sub/../kept.xml", "kept"),
                     fileRow("OLD/rel.xml", "rel")});
    makeExistingProfile();

    QVERIFY(DB2profile(3, "NEW"));
    // The whole home folder is listed, so a file written anywhere above the profile would show.
    QCOMPARE(listTree(path("home")),
             QStringList({"zelCNC/", "zelCNC/profiles/", "zelCNC/profiles/NEW/",
                          "zelCNC/profiles/NEW/good.xml", "zelCNC/profiles/NEW/kept.xml",
                          "zelCNC/profiles/NEW/rel.xml"}));
    // From NEW/a, three steps up lead through NEW and profiles to zelCNC, where this file would
    // land.
    QVERIFY(!QFileInfo::exists(path("home/zelCNC/escape2.xml")));
    QCOMPARE(readTestFile(profile("NEW") + "/kept.xml"), QByteArray("kept"));
}

void TstProfileArchive::badRowRestoresNothing_data()
{
    QTest::addColumn<QList<ArchiveRow>>("rows");
    QTest::addColumn<QString>("why");
    // A good row stands before and after the bad one in the rows with damaged content. The first
    // has the name of an existing file, so writing it straight into the profile before reaching
    // the bad row would be caught.
    const ArchiveRow first = fileRow("/OLD/a.xml", "new a");
    const ArchiveRow last = fileRow("/OLD/c.xml", "c");
    const QByteArray big(5000, 'q');
    const QByteArray bigHex = ProfileArchiveWriter::encodeContent(big + QByteArray("tail"));

    // QByteArray::fromHex skips characters that are not hexadecimal digits, so its result alone
    // would not show this damage.
    QTest::newRow("not hexadecimal")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", "zz00"}, last} << "is corrupt";
    // Seven zeros would decode to four zero bytes, which qUncompress takes for an empty file. The
    // odd count itself has to be refused.
    QTest::newRow("odd hexadecimal length")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", "0000000"}, last} << "is corrupt";
    // Two bytes, where the length header alone takes four.
    QTest::newRow("shorter than the header")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", "0001"}, last} << "is corrupt";
    // Ten digits are five bytes, so the digit count stays even and the damage shows only when the
    // stream is unpacked.
    QTest::newRow("truncated stream")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", bigHex.left(bigHex.size() - 10)}, last}
        << "is corrupt";
    // "hello" has five bytes, so the headers 4 and 6 each miss by one: the length has to match
    // exactly, in both directions.
    QTest::newRow("length header too small")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", withLengthHeader("hello", 4)}, last}
        << "is corrupt";
    QTest::newRow("length header too large")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", withLengthHeader("hello", 6)}, last}
        << "is corrupt";
    // The header claims 2147418112 bytes for a stream of a few bytes.
    QTest::newRow("length header beyond any stream")
        << QList<ArchiveRow>{first, {"/OLD/b.xml", withLengthHeader("hello", 0x7fff0000)}, last}
        << "is corrupt";
    // Each row is good by itself; the two clash. Here b.xml is written as a file first and then
    // needed as a folder, and in the next case d is a folder first and then needed as a file.
    QTest::newRow("path under a regular file")
        << QList<ArchiveRow>{first, fileRow("/OLD/b.xml", "b"), fileRow("/OLD/b.xml/x", "x")}
        << "cannot be written";
    QTest::newRow("folder in place of a file")
        << QList<ArchiveRow>{first, fileRow("/OLD/d/x", "x"), fileRow("/OLD/d", "d")}
        << "cannot be written";
}

void TstProfileArchive::badRowRestoresNothing()
{
    QFETCH(QList<ArchiveRow>, rows);
    QFETCH(QString, why);
    writeArchive(3, rows);
    makeExistingProfile();

    MessageCollector messages;
    QVERIFY(!DB2profile(3, "NEW"));
    verifyExistingProfileUnchanged();
    // One failure gives one message, not one for each row.
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    const QString text = messages.texts().first();
    QVERIFY2(text.contains(why) && text.contains("was not changed"), qPrintable(text));
}

void TstProfileArchive::refusedRestoreChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("archive"); // "rows", "none" or the bytes of the file
    QTest::addColumn<QString>("why");
    // The rows with a bad name use id 3, which has a usable file, so only the name can be the
    // reason for the refusal.
    QTest::newRow("empty name") << "" << 3 << QByteArray("rows") << "not a profile folder name";
    QTest::newRow("dot") << "." << 3 << QByteArray("rows") << "not a profile folder name";
    QTest::newRow("dot dot") << ".." << 3 << QByteArray("rows") << "not a profile folder name";
    QTest::newRow("two components")
        << "NEW/sub" << 3 << QByteArray("rows") << "not a profile folder name";
    QTest::newRow("leading outside")
        << "../NEW" << 3 << QByteArray("rows") << "not a profile folder name";
    QTest::newRow("backslash") << "..\\NEW" << 3 << QByteArray("rows") << "not a profile folder name";
    QTest::newRow("no archive") << "NEW" << 3 << QByteArray("none") << "does not exist";
    QTest::newRow("not a database")
        << "NEW" << 3 << QByteArray("plain text, not SQLite") << "cannot be read";
    // Id 9 has no rows at all, while id 4 has two that are both skipped. Skipped rows do not fail
    // a restore as long as one file remains; with none left it is refused, with a message of its
    // own.
    QTest::newRow("no rows for the id") << "NEW" << 9 << QByteArray("rows") << "no files";
    QTest::newRow("no usable row")
        << "NEW" << 4 << QByteArray("rows") << "belongs inside a profile folder";
}

void TstProfileArchive::refusedRestoreChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QByteArray, archive);
    QFETCH(QString, why);
    const QString archivePath = path("work/db/profiles.sqlite");
    if (archive == "rows") {
        ProfileArchiveWriter writer(archivePath);
        QVERIFY(writer.isOpen());
        QVERIFY(writer.addFile(3, "/OLD/a.xml", "new a"));
        QVERIFY(writer.addFile(4, "/OLDONLY", "x"));
        QVERIFY(writer.addFile(4, "/OLD/../up.xml", "x"));
    } else if (archive != "none") {
        QVERIFY(writeTestFile(archivePath, archive));
    }
    makeExistingProfile();

    MessageCollector messages;
    QVERIFY(!DB2profile(id, name));
    verifyExistingProfileUnchanged();
    // Opening a missing SQLite file for writing creates it, so a restore without an archive must
    // not leave an empty one behind.
    QCOMPARE(QFileInfo::exists(archivePath), archive != "none");
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.texts().first().contains(why), qPrintable(messages.texts().first()));
}

// The profile "plasma" of a 3015 table: its configuration, a macro, a PLC source, a hidden
// file and a link, which the archive leaves out.
static void makePlasmaProfile(const QString &folder)
{
    QVERIFY(writeTestFile(folder + "/cnc-config.xml", "<CNC>\r\n<value name=\"x\" value=\"3015\"/>\n"));
    QVERIFY(writeTestFile(folder + "/macros/M421.nc", "G91 G38.2 Z-50 F300\nG90\n"));
    // Large enough to span many buffers while still packing down to little.
    QVERIFY(writeTestFile(folder + "/plc/hard/main.plc", QByteArray(70000, 'p')));
    QVERIFY(writeTestFile(folder + "/Cutcharts/empty.txt", QByteArray()));
    QVERIFY(writeTestFile(folder + "/.hidden", "h"));
    QVERIFY(QFile::link(folder + "/cnc-config.xml", folder + "/link.xml"));
}

// The date is fixed, so entries made here differ only in name and comment.
static archived_profile_t entry(const QString &name, const QString &comment)
{
    archived_profile_t e;
    e.name = name;
    e.comment = comment;
    e.date = QDate(2024, 5, 31);
    return e;
}

void TstProfileArchive::storedProfileRestoresByteForByte()
{
    makePlasmaProfile(profile("plasma"));
    // With even the db folder gone, the store has to create the folder, the file and its tables.
    QVERIFY(QDir(path("work/db")).removeRecursively());
    QString why;
    int id = -1;
    QCOMPARE(storeProfileInArchive(entry("plasma-3015", "after the THC retune"), "plasma", &why,
                                   &id),
             ArchiveStore::Stored);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // The id starts at -1, so 1 shows that the call filled it in.
    QCOMPARE(id, 1);
    const QString db = path("work/db/profiles.sqlite");
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, ProfileName, Comment, CreateDate FROM Profiles"),
             QStringList({"1|plasma-3015|after the THC retune|2024-05-31"}));
    // The stored paths begin with the folder name plasma, not with the entry name plasma-3015.
    // FileSize counts the bytes before packing: the macro has 20 for its first line and 4 for its
    // second, 24 in all. The rows are in path order without regard to case, so cnc-config.xml
    // comes before Cutcharts.
    QCOMPARE(CutchartFixture::rows(
                 db, "SELECT id, FileName, Path, FileSize FROM Profiles_Content ORDER BY rowid"),
             QStringList({"1|/plasma/cnc-config.xml|/plasma/cnc-config.xml|38",
                          "1|/plasma/Cutcharts/empty.txt|/plasma/Cutcharts/empty.txt|0",
                          "1|/plasma/macros/M421.nc|/plasma/macros/M421.nc|24",
                          "1|/plasma/plc/hard/main.plc|/plasma/plc/hard/main.plc|70000"}));
    QCOMPARE(CutchartFixture::rows(db, "SELECT Content FROM Profiles_Content WHERE FileName = "
                                       "'/plasma/macros/M421.nc'"),
             QStringList({QString::fromLatin1(ProfileArchiveWriter::encodeContent(
                 "G91 G38.2 Z-50 F300\nG90\n"))}));
    // The store removes its connection when it is done, so the restore below starts with a fresh
    // one.
    QVERIFY(!QSqlDatabase::contains("db_profiles"));

    MessageCollector messages;
    QVERIFY(DB2profile(id, "restored"));
    // The hidden file and the link are missing because the store left them out; a restore does
    // write hidden files that an archive holds.
    QCOMPARE(listTree(profile("restored")),
             QStringList({"Cutcharts/", "Cutcharts/empty.txt", "cnc-config.xml", "macros/",
                          "macros/M421.nc", "plc/", "plc/hard/", "plc/hard/main.plc"}));
    for (const QString &file : {"cnc-config.xml", "macros/M421.nc", "plc/hard/main.plc"})
        QCOMPARE(readTestFile(profile("restored") + "/" + file),
                 readTestFile(profile("plasma") + "/" + file));
    QVERIFY(messages.texts().isEmpty());
}

void TstProfileArchive::storeReusesTheEntryAndReplacesItsFiles()
{
    makePlasmaProfile(profile("plasma"));
    QString why;
    int first = -1;
    QCOMPARE(storeProfileInArchive(entry("plasma", "daily"), "plasma", &why, &first),
             ArchiveStore::Stored);
    // One file is removed and another changed, so the second store must drop a row as well as
    // rewrite one.
    QVERIFY(QFile::remove(profile("plasma") + "/macros/M421.nc"));
    QVERIFY(writeTestFile(profile("plasma") + "/cnc-config.xml", "<CNC/>\n"));
    int again = -1;
    QCOMPARE(storeProfileInArchive(entry("plasma", "daily"), "plasma", &why, &again),
             ArchiveStore::Stored);
    // The same name and comment find the entry again, so its id stays and no second entry appears.
    QCOMPARE(again, first);
    const QString db = path("work/db/profiles.sqlite");
    // The macro's row is gone and the configuration has its new size, 7 bytes.
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName, FileSize FROM Profiles_Content "
                                       "ORDER BY rowid"),
             QStringList({"1|/plasma/cnc-config.xml|7", "1|/plasma/Cutcharts/empty.txt|0",
                          "1|/plasma/plc/hard/main.plc|70000"}));
    // Another comment is another entry; the first keeps its files.
    int other = -1;
    QCOMPARE(storeProfileInArchive(entry("plasma", "before the nozzle change"), "plasma", &why,
                                   &other),
             ArchiveStore::Stored);
    QCOMPARE(other, 2);
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, ProfileName, Comment FROM Profiles"),
             QStringList({"1|plasma|daily", "2|plasma|before the nozzle change"}));
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, count(*) FROM Profiles_Content GROUP BY id"),
             QStringList({"1|3", "2|3"}));
}

void TstProfileArchive::failedStoreKeepsTheArchive_data()
{
    QTest::addColumn<QString>("archive"); // "folder", a fixture, or "none"
    QTest::addColumn<QString>("profileName");
    QTest::addColumn<int>("result");
    // The results tell an archive that cannot be opened from a store that fails for another
    // reason. They are held as int so that the table needs no metatype for the enumeration.
    QTest::newRow("folder in place of the archive")
        << "folder" << "plasma" << int(ArchiveStore::NotOpened);
    QTest::newRow("file table refuses rows")
        << "archive-content-view.sql" << "plasma" << int(ArchiveStore::Failed);
    QTest::newRow("no such profile") << "none" << "router" << int(ArchiveStore::Failed);
    QTest::newRow("name leading out") << "none" << "../plasma" << int(ArchiveStore::Failed);
}

void TstProfileArchive::failedStoreKeepsTheArchive()
{
    QFETCH(QString, archive);
    QFETCH(QString, profileName);
    QFETCH(int, result);
    makePlasmaProfile(profile("plasma"));
    const QString db = path("work/db/profiles.sqlite");
    if (archive == "folder")
        QVERIFY(QDir().mkpath(db));
    else if (archive != "none")
        QCOMPARE(CutchartFixture::runSqlFile(db, QStringLiteral(ZEL_TEST_DATA "/") + archive),
                 QString());
    // Read only where the fixture made a database: a read would make one.
    const bool readable = archive.endsWith(".sql");
    const QString select = "SELECT id, ProfileName, Comment, CreateDate FROM Profiles";
    const QStringList entries = readable ? CutchartFixture::rows(db, select) : QStringList();
    // Taken after the fixture is in place and has been read, so only the store can cause a
    // difference.
    const QStringList before = listTree(path("work"));

    QString why;
    QCOMPARE(int(storeProfileInArchive(entry("plasma", "second"), profileName, &why)), result);
    QVERIFY(!why.isEmpty());
    // For the rows without an archive this also shows that a refused profile name does not create
    // one.
    QCOMPARE(listTree(path("work")), before);
    if (readable)
        QCOMPARE(CutchartFixture::rows(db, select), entries);
}

ZEL_TEST(TstProfileArchive)
#include "tst_profilearchive.moc"
