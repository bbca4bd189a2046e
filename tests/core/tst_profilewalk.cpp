/*
 * Runs ProfileWalk over real folders in a temporary directory and checks ProfileArchiveFile
 * against hand-made byte strings. The walk tests create files, links and pipes, gather through
 * walkAll what the walk hands to its callback, and compare it with the expected paths. The archive
 * tests work in memory: they build records with appendRecord or spell out the bytes, then compare
 * them or give them to read. Qt Test calls init before each test function and data row, so rows
 * share no files.
 */
#include <core/profilearchivefile.h>
#include <core/profilewalk.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using ArchiveRecords = QList<ProfileArchiveFile::Record>;
Q_DECLARE_METATYPE(ArchiveRecords)

// The walk over a profile folder and the ".prf" archive it packs into: which files the walk
// takes and in what order, the record layout, and the reader over whole and damaged archives.
class TstProfileWalk : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void walkTakesFilesInNameOrder();
    void walkFailures_data();
    void walkFailures();
    void relativePathRemovesTheLeadingFolder();
    void recordLayout_data();
    void recordLayout();
    void oversizedRecordIsNotWritten();
    void readGivesBackEveryRecord();
    void readStopsAtTheFirstBadRecord_data();
    void readStopsAtTheFirstBadRecord();
    void totalCapMarksTheRecordThatPassesIt();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // The walk's paths below `folder`, with the content of each, and its result.
    bool walkAll(const QString &folder, QStringList *paths, QList<QByteArray> *contents = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstProfileWalk::init()
{
    // The old object's destructor removes its folder once the new one is assigned, so files of an
    // earlier row cannot show up in a walk.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Appends without clearing, so a caller that walks twice with the same lists must clear them in
// between. With contents given, equal indexes in both lists belong to the same file. Paths
// collected before a failure stay in the list, which walkFailures relies on.
bool TstProfileWalk::walkAll(const QString &folder, QStringList *paths,
                             QList<QByteArray> *contents)
{
    return ProfileWalk::walk(folder, [&](const QString &file, const QByteArray &bytes) {
        *paths << QDir(folder).relativeFilePath(file);
        if (contents)
            *contents << bytes;
    });
}

void TstProfileWalk::walkTakesFilesInNameOrder()
{
    const QString p = path("profiles/p");
    QVERIFY(writeTestFile(p + "/a.xml", "<CNC/>\n"));
    QVERIFY(writeTestFile(p + "/a.xml.bk0", "<old/>\n"));
    QVERIFY(writeTestFile(p + "/a.xml.sync", "<CNC sync=\"1\"/>\n"));
    QVERIFY(writeTestFile(p + "/B/c.xml", "<screen/>\n"));
    QVERIFY(writeTestFile(p + "/B/c.xml.bk4", "<old/>\n"));
    QVERIFY(writeTestFile(p + "/cnc-tools.xml.bak", "<old/>\n"));
    // Upper-case suffixes are no backup copies.
    QVERIFY(writeTestFile(p + "/cnc-tools.xml.BAK", "<tools/>\n"));
    QVERIFY(writeTestFile(p + "/.h", "hidden\n"));
    QVERIFY(writeTestFile(p + "/.hidden/x.xml", "hidden\n"));
    QVERIFY(writeTestFile(path("outside/e.xml"), "<linked/>\n"));
    QVERIFY(writeTestFile(path("outside/M421.nc"), "G91 G38.2 Z-50\n"));
    // The two links are treated differently: d-link.xml points to a file and is missing from the
    // expected list, while E points to a folder and is followed, its files appearing below the
    // link's name.
    QVERIFY(QFile::link(p + "/a.xml", p + "/d-link.xml"));
    QVERIFY(QFile::link(path("outside"), p + "/E"));

    QStringList paths;
    QList<QByteArray> contents;
    QVERIFY(walkAll(p, &paths, &contents));
    // The order ignores case and puts a folder's files at the place of the folder's name. Sorted
    // by character codes, B and E would come before a.xml, and E/M421.nc before E/e.xml.
    QCOMPARE(paths, QStringList({"a.xml", "a.xml.sync", "B/c.xml", "cnc-tools.xml.BAK",
                                 "E/e.xml", "E/M421.nc"}));
    QCOMPARE(contents, QList<QByteArray>({"<CNC/>\n", "<CNC sync=\"1\"/>\n", "<screen/>\n",
                                          "<tools/>\n", "<linked/>\n", "G91 G38.2 Z-50\n"}));

    // An empty folder gives nothing and succeeds.
    QVERIFY(QDir().mkpath(path("profiles/empty")));
    paths.clear();
    QVERIFY(walkAll(path("profiles/empty"), &paths));
    QVERIFY(paths.isEmpty());
}

void TstProfileWalk::walkFailures_data()
{
    // setup picks what walkFailures creates, taken lists the paths collected, and an empty logged
    // leaves the log unchecked.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("logged");
    QTest::newRow("missing folder") << "missing" << QStringList() << false
                                    << "Folder is NOT readable: ";
    // The walk of the folder holding the pipe ends there; the sub-folder before it was walked.
    QTest::newRow("pipe ends its folder") << "fifo" << QStringList({"A/a.xml"}) << false
                                          << QString();
    // The failure stays in its sub-folder: the walk of A ends at m-pipe, yet the outer walk goes
    // on to z.xml and returns true.
    QTest::newRow("pipe in a sub-folder") << "subfifo" << QStringList({"A/a.xml", "z.xml"})
                                          << true << QString();
    QTest::newRow("link back to its folder") << "loop" << QStringList({"a.xml"}) << true
                                             << QString();
}

void TstProfileWalk::walkFailures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, taken);
    QFETCH(bool, result);
    QFETCH(QString, logged);
    const QString p = path("profiles/p");
    if (setup == "fifo" || setup == "subfifo") {
        QVERIFY(writeTestFile(p + "/A/a.xml", "<CNC/>\n"));
        QVERIFY(writeTestFile(p + "/z.xml", "<CNC/>\n"));
        const QString pipe = setup == "fifo" ? p + "/m-pipe" : p + "/A/m-pipe";
        // Nothing writes to this pipe, so a walk that opened it for blocking reading would hang
        // here instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    } else if (setup == "loop") {
        QVERIFY(writeTestFile(p + "/a.xml", "<CNC/>\n"));
        QVERIFY(QFile::link(p, p + "/back"));
    }
    LogCapture log;
    QStringList paths;
    QCOMPARE(walkAll(p, &paths), result);
    QCOMPARE(paths, taken);
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
}

void TstProfileWalk::relativePathRemovesTheLeadingFolder()
{
    // The profiles folder's path also occurs inside the profile: only the leading one goes.
    const QString root = "/home/op/zelCNC/profiles";
    QCOMPARE(ProfileWalk::relativePath(root, root + "/plasma/cnc-screen.xml"),
             QString("/plasma/cnc-screen.xml"));
    // Removing each occurrence of the root would leave /plasma/x.xml here.
    QCOMPARE(ProfileWalk::relativePath(root, root + "/plasma/home/op/zelCNC/profiles/x.xml"),
             QString("/plasma/home/op/zelCNC/profiles/x.xml"));
}

void TstProfileWalk::recordLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("record");
    // A record is the path's length in UTF-8 bytes, the path, the data's length and the data, both
    // lengths right-aligned in eight characters. For /p/a.xml that makes 8 + 8 + 8 = 24 bytes
    // before the data.
    const QByteArray empty(4, '\0'); // an empty file compressed
    QTest::newRow("empty file") << "/p/a.xml" << empty
                                << QByteArray("       8/p/a.xml       4", 24) + empty;
    QTest::newRow("umlaut counts two bytes")
        << QString::fromUtf8("/p/ä.xml") << empty
        << QByteArray("       9/p/\xc3\xa4.xml       4", 25) + empty;
    // Nothing separates a length from what follows it: the tail reads as length 10, then the data
    // 0123456789.
    QTest::newRow("ten-byte data") << "/plasma/macros/M421.nc" << QByteArray("0123456789")
                                   << QByteArray("      22/plasma/macros/M421.nc      100123456789");
}

void TstProfileWalk::recordLayout()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, record);
    QByteArray archive;
    QVERIFY(ProfileArchiveFile::appendRecord(&archive, name, data));
    QCOMPARE(archive, record);
    // The rows write a compressed empty file as four zero bytes; this holds qCompress to that
    // form.
    QCOMPARE(qCompress(QByteArray(), 9), QByteArray(4, '\0'));
}

void TstProfileWalk::oversizedRecordIsNotWritten()
{
    // The bytes already there show that a refused record leaves no part of itself behind, such as
    // a length field.
    QByteArray archive("kept");
    // A size equal to FieldLimit is already refused, for the data here and for the path below.
    const QByteArray huge(ProfileArchiveFile::FieldLimit, 'x');
    LogCapture log;
    QVERIFY(!ProfileArchiveFile::appendRecord(&archive, "/p/huge.bin", huge));
    QVERIFY(!ProfileArchiveFile::appendRecord(&archive, QString(ProfileArchiveFile::FieldLimit, 'n'),
                                              QByteArray(4, '\0')));
    QCOMPARE(archive, QByteArray("kept"));
    QCOMPARE(log.count("too large for the archive"), 2);
}

void TstProfileWalk::readGivesBackEveryRecord()
{
    // Covers empty content, a path with a two-byte character, and 1200 bytes of binary data that
    // contain zero bytes.
    const QList<QPair<QString, QByteArray>> files = {
        {"/plasma/cnc-config.xml", "<CNC units=\"mm\"/>\n"},
        {"/plasma/empty.txt", QByteArray()},
        {QString::fromUtf8("/plasma/macros/Düse.nc"), "G0 X1250.5 Y610\n"},
        {"/plasma/plc/hard/pins.bin", QByteArray("\x00\x01\xff\x7f", 4).repeated(300)}};
    QByteArray archive;
    // Compressing is the caller's part, while read uncompresses, so the records are compared with
    // the plain contents below.
    for (const auto &file : files)
        QVERIFY(ProfileArchiveFile::appendRecord(&archive, file.first, qCompress(file.second, 9)));
    const ProfileArchiveFile::Contents contents = ProfileArchiveFile::read(archive);
    QVERIFY(contents.complete);
    QCOMPARE(contents.records.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(contents.records.at(i).path, files.at(i).first);
        QCOMPARE(contents.records.at(i).data, files.at(i).second);
        QVERIFY(contents.records.at(i).intact);
    }
    // An empty archive is whole and holds nothing.
    QVERIFY(ProfileArchiveFile::read(QByteArray()).complete);
    QVERIFY(ProfileArchiveFile::read(QByteArray()).records.isEmpty());
}

void TstProfileWalk::readStopsAtTheFirstBadRecord_data()
{
    // The first record is whole: "       8/p/a.xml       4" and four zero bytes, 28 bytes.
    const QByteArray first = QByteArray("       8/p/a.xml       4", 24) + QByteArray(4, '\0');
    // An empty logged means that the archive is read to its end. In the rows that fail, a whole
    // record stands in front, so records is 1 although the next one is refused.
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("intact");
    QTest::addColumn<QString>("logged");
    QTest::newRow("path length not a number")
        << first + "  12x4  /p/b.xml" << 1 << true << "Error: Parse Profile: size wrong:   12x4  ";
    // The field is the first eight of the nine characters after the path, so the last blank is not
    // quoted. A negative length is refused just like text.
    QTest::newRow("data length not a number")
        << first + "       8/p/b.xml    -4   " << 1 << true
        << "(+2)Error: Parse Profile: size wrong:     -4  ";
    // 28 + 8 + 50 > 44.
    QTest::newRow("path past the end") << first + "      50/p/b.xml" << 1 << true
                                       << "Error: Parse Profile: too big size: (28+50)>44";
    // The data length field stands at 28 + 8 + 8 = 44; 44 + 8 + 12 = 64 > 63.
    QTest::newRow("data one byte short")
        << first + "       8/p/b.xml      12" + qCompress(QByteArray("<CNC/>"), 9).left(11) << 1
        << true << "(+2)Error: Parse Profile: too big size: (44+12)>63";
    // Only four of the field's eight characters are left, yet they are read as 3. The record is
    // refused because 28 + 8 + 3 = 39 passes the end at 32.
    QTest::newRow("field cut at the end") << first + "   3" << 1 << true
                                          << "Error: Parse Profile: too big size: (28+3)>32";
    // A zero byte ends a length field's text.
    QTest::newRow("zero byte ends the field")
        << QByteArray("8\0\0\0\0\0\0\0/p/a.xml       4", 24) + QByteArray(4, '\0') << 1 << true
        << QString();
    // Data that do not uncompress still make a record, marked damaged.
    QTest::newRow("data do not uncompress")
        << QByteArray("       8/p/a.xml       6\x00\x00\x00\x09zz", 30) << 1 << false << QString();
}

void TstProfileWalk::readStopsAtTheFirstBadRecord()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, records);
    QFETCH(bool, intact);
    QFETCH(QString, logged);
    LogCapture log;
    const ProfileArchiveFile::Contents contents = ProfileArchiveFile::read(archive);
    // Data that do not uncompress leave the archive complete; the rows that expect a message are
    // the incomplete ones.
    QCOMPARE(contents.complete, logged.isEmpty());
    QCOMPARE(contents.records.size(), records);
    QCOMPARE(contents.records.first().path, QString("/p/a.xml"));
    QCOMPARE(contents.records.first().intact, intact);
    QCOMPARE(contents.records.first().data, QByteArray());
    // A whole line has to match, numbers included. The sums in the size messages leave out the
    // length field's own eight bytes: (44+12)>63 is logged where 44 + 8 + 12 = 64 passes 63.
    if (!logged.isEmpty())
        QVERIFY2(log.lines().contains(logged), qPrintable(log.lines().join('\n')));
}

void TstProfileWalk::totalCapMarksTheRecordThatPassesIt()
{
    // 1200 + 1500 bytes fit a total of 3000; the third file's 400 bytes would take it to 3100.
    const QList<QByteArray> files = {QByteArray(1200, 'G'), QByteArray(1500, 'X'),
                                     QByteArray(400, 'M')};
    QByteArray archive;
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(ProfileArchiveFile::appendRecord(&archive, QStringLiteral("/mill/f%1.nc").arg(i),
                                                 qCompress(files.at(i), 9)));
    // The total counts uncompressed bytes: after two files it stands at 2700, and the cap per
    // default is wide enough not to matter here.
    const ProfileArchiveFile::Contents contents =
        ProfileArchiveFile::read(archive, ProfileArchiveFile::DefaultUncompressedCap, 3000);
    // Passing the total is no structural error: the archive still counts as complete, and the
    // third record keeps its place, with empty data and intact false.
    QVERIFY(contents.complete);
    QCOMPARE(contents.records.size(), 3);
    QVERIFY(contents.records.at(0).intact);
    QVERIFY(contents.records.at(1).intact);
    QCOMPARE(contents.records.at(1).data, files.at(1));
    QVERIFY(!contents.records.at(2).intact);
    QVERIFY(contents.records.at(2).data.isEmpty());
    // Exactly at the total is within it.
    QVERIFY(ProfileArchiveFile::read(archive, ProfileArchiveFile::DefaultUncompressedCap, 3100)
                .records.at(2)
                .intact);
}

ZEL_TEST(TstProfileWalk)

#include "tst_profilewalk.moc"
