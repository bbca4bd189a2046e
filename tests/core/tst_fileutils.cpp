/*
 * Tests the helpers for copying and deleting folder trees, comparing files, writing text and
 * replacing a file whole. Each test row works in a new temporary folder: it builds a small tree
 * with writeTestFile, calls the helper and compares the tree or the bytes that remain. In the
 * lists of listTree a folder ends in a slash and a link in an at sign. Debug lines and user
 * messages are caught by DebugCollector and MessageCollector, and the folders named outside show
 * whether a link was followed.
 */
#include <core/fileutils.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyDirMergesIntoFolderOfSameName();
    void copyDirCreatesSubFolderUnderOtherName();
    void copyDirOverwriteFlag_data();
    void copyDirOverwriteFlag();
    void copyDirLeavesOutMachineState();
    void copyDirSkipsLinksAndKeepsNestedNames();
    void copyDirReportsFailures();
    void removeContentKeepsFolderAndLinks();
    void removeCompleteDirRemovesEverything();
    void removeCompleteDirRefuses();
    void fileCompare_data();
    void fileCompare();
    void write2fileWritesUtf8();
    void write2fileFailures_data();
    void write2fileFailures();
    void replaceRemovesOnlyItsOwnLeftovers_data();
    void replaceRemovesOnlyItsOwnLeftovers();
    void replaceOntoAFolderKeepsIt();
    void copyFileReplacesTheDestination();
    void copyFileKeepsTheDestination_data();
    void copyFileKeepsTheDestination();
    void copyFileIntoAMissingFolderFails();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TstFileUtils::init()
{
    // Runs before each test row; reset deletes the previous folder with its content, so no row
    // sees the files of another.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TstFileUtils::copyDirMergesIntoFolderOfSameName()
{
    QVERIFY(writeTestFile(path("src/P/a.xml"), "A"));
    QVERIFY(writeTestFile(path("src/P/macros/m1.nc"), "G0 X1\n"));
    QVERIFY(writeTestFile(path("dst/P/own.txt"), "mine"));

    // Both paths end in P, so the content is merged: own.txt stays and macros is created beside
    // it.
    QVERIFY(copyDir(path("src/P"), path("dst/P"), false));
    QCOMPARE(listTree(path("dst/P")), QStringList({"a.xml", "macros/", "macros/m1.nc", "own.txt"}));
    QCOMPARE(readTestFile(path("dst/P/macros/m1.nc")), QByteArray("G0 X1\n"));

    // A missing destination of the same name is created with its parents.
    QVERIFY(copyDir(path("src/P"), path("new/deep/P"), false));
    QCOMPARE(listTree(path("new/deep/P")), QStringList({"a.xml", "macros/", "macros/m1.nc"}));
}

void TstFileUtils::copyDirCreatesSubFolderUnderOtherName()
{
    QVERIFY(writeTestFile(path("src/P/a.xml"), "A"));
    QVERIFY(writeTestFile(path("dst/Q/own.txt"), "mine"));

    // The last names differ, P and Q, so the source becomes a folder of its own inside the
    // destination.
    QVERIFY(copyDir(path("src/P"), path("dst/Q"), false));
    QCOMPARE(listTree(path("dst/Q")), QStringList({"P/", "P/a.xml", "own.txt"}));
}

// Without the flag an existing file is kept, which still counts as success: the test expects true
// for both rows.
void TstFileUtils::copyDirOverwriteFlag_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("kept without the flag") << false << QByteArray("old target");
    QTest::newRow("replaced with the flag") << true << QByteArray("new");
}

void TstFileUtils::copyDirOverwriteFlag()
{
    QFETCH(bool, overwrite);
    QFETCH(QByteArray, expected);
    QVERIFY(writeTestFile(path("src/P/a.xml"), "new"));
    QVERIFY(writeTestFile(path("dst/P/a.xml"), "old target"));

    QVERIFY(copyDir(path("src/P"), path("dst/P"), overwrite));
    QCOMPARE(readTestFile(path("dst/P/a.xml")), expected);
}

void TstFileUtils::copyDirLeavesOutMachineState()
{
    // Left out are cnc-variables.xml, its .bk0 and old-cnc-variables.xml, which ends the same way;
    // .bk1, cnc-config.xml and the name in capitals are copied. Two names differ only in case, so
    // the test needs a file system that tells them apart.
    for (const char *name : {"cnc-variables.xml", "cnc-variables.xml.bk0", "old-cnc-variables.xml",
                             "cnc-variables.xml.bk1", "cnc-config.xml", "CNC-VARIABLES.XML"})
        QVERIFY(writeTestFile(path(QString("src/P/%1").arg(name)), name));
    // The rule holds in sub-folders too: sub itself is created but stays empty.
    QVERIFY(writeTestFile(path("src/P/sub/cnc-variables.xml"), "x"));

    QVERIFY(copyDir(path("src/P"), path("dst/P"), true));
    // The names are matched at the end and with case.
    QCOMPARE(listTree(path("dst/P")),
             QStringList({"CNC-VARIABLES.XML", "cnc-config.xml", "cnc-variables.xml.bk1", "sub/"}));
}

void TstFileUtils::copyDirSkipsLinksAndKeepsNestedNames()
{
    // A folder named like its parent tests the rule for equal names at depth. Were dst/P/macros
    // passed on as the destination for src/P/macros/macros, the two would merge and inner.nc would
    // land one level too high.
    QVERIFY(writeTestFile(path("src/P/macros/macros/inner.nc"), "inner"));
    QVERIFY(writeTestFile(path("src/P/macros/outer.nc"), "outer"));
    QVERIFY(writeTestFile(path("outside/secret.txt"), "s"));
    // Links to a folder and to a file are both left out, and the copy still reports success.
    QVERIFY(QFile::link(path("outside"), path("src/P/linkdir")));
    QVERIFY(QFile::link(path("outside/secret.txt"), path("src/P/link.txt")));
    // A link back to the folder itself would copy forever if it were followed.
    QVERIFY(QFile::link(path("src/P"), path("src/P/macros/loop")));

    QVERIFY(copyDir(path("src/P"), path("dst/P"), false));
    QCOMPARE(listTree(path("dst/P")), QStringList({"macros/", "macros/macros/",
                                                   "macros/macros/inner.nc", "macros/outer.nc"}));
}

void TstFileUtils::copyDirReportsFailures()
{
    // Source missing.
    QVERIFY(!copyDir(path("missing/P"), path("dst/P"), false));

    // A folder in place of a target file: the others are still copied.
    QVERIFY(writeTestFile(path("src/P/a.xml"), "A"));
    QVERIFY(writeTestFile(path("src/P/b.xml"), "B"));
    // A folder with the name of the file to be copied is not overwritten, even with the flag set.
    // The call returns false, but the failure of a.xml does not stop b.xml.
    QVERIFY(QDir().mkpath(path("dst/P/a.xml")));
    QVERIFY(!copyDir(path("src/P"), path("dst/P"), true));
    QCOMPARE(readTestFile(path("dst/P/b.xml")), QByteArray("B"));
    QVERIFY(QFileInfo(path("dst/P/a.xml")).isDir());

    // The target lies under a regular file.
    QVERIFY(writeTestFile(path("plain"), "x"));
    QVERIFY(!copyDir(path("src/P"), path("plain/P"), false));
    QCOMPARE(readTestFile(path("plain")), QByteArray("x"));
}

void TstFileUtils::removeContentKeepsFolderAndLinks()
{
    QVERIFY(writeTestFile(path("root/P/a.xml"), "A"));
    QVERIFY(writeTestFile(path("root/P/plc/hard/x.plc"), "x"));
    QVERIFY(QDir().mkpath(path("root/P/empty")));
    QVERIFY(writeTestFile(path("outside/keep.txt"), "k"));
    QVERIFY(QFile::link(path("outside"), path("root/P/link")));

    // Files and sub-folders go, whether filled or empty, while the folder itself and the link in
    // it stay. Deleting through the link would have emptied outside.
    removeContentRecursive(path("root/P"));
    QCOMPARE(listTree(path("root")), QStringList({"P/", "P/link@"}));
    QCOMPARE(readTestFile(path("outside/keep.txt")), QByteArray("k"));

    // A folder holding only a sub-folder stays, and so do its parents.
    QVERIFY(writeTestFile(path("only/P/sub/f"), "f"));
    removeContentRecursive(path("only/P"));
    QCOMPARE(listTree(path("only")), QStringList({"P/"}));
}

void TstFileUtils::removeCompleteDirRemovesEverything()
{
    QVERIFY(writeTestFile(path("root/P/a.xml"), "A"));
    QVERIFY(writeTestFile(path("root/P/.hidden"), "h"));
    QVERIFY(writeTestFile(path("root/P/sub/deep/f"), "f"));
    QVERIFY(writeTestFile(path("outside/keep.txt"), "k"));
    // The link itself must go, or sub could not be removed, but its target must stay.
    QVERIFY(QFile::link(path("outside"), path("root/P/sub/link")));
    // For a link to nowhere QFileInfo::exists is false, so a removal that skipped entries by that
    // test would leave it and could not delete P.
    QVERIFY(QFile::link(path("nowhere"), path("root/P/dangling")));

    QVERIFY(removeCompleteDir(path("root/P")));
    QCOMPARE(listTree(path("root")), QStringList());
    QCOMPARE(listTree(path("outside")), QStringList({"keep.txt"}));
}

// The result is false when the path is not a real folder: missing, a regular file, or a link, even
// one to a folder.
void TstFileUtils::removeCompleteDirRefuses()
{
    QVERIFY(!removeCompleteDir(path("missing")));
    QVERIFY(writeTestFile(path("plain"), "x"));
    QVERIFY(!removeCompleteDir(path("plain")));
    QCOMPARE(readTestFile(path("plain")), QByteArray("x"));
    // Given a link, nothing behind it is touched.
    QVERIFY(writeTestFile(path("outside/keep.txt"), "k"));
    QVERIFY(QFile::link(path("outside"), path("link")));
    QVERIFY(!removeCompleteDir(path("link")));
    QCOMPARE(readTestFile(path("outside/keep.txt")), QByteArray("k"));
}

// Equal means equal and not empty: two empty files compare as false. The length 7 is passed
// because QByteArray would otherwise end the text at the zero byte.
void TstFileUtils::fileCompare_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same bytes") << QByteArray("abc\0def", 7) << QByteArray("abc\0def", 7) << true;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("one byte differs") << QByteArray("abcdef") << QByteArray("abcdeF") << false;
    QTest::newRow("different sizes") << QByteArray("abc") << QByteArray("abcd") << false;
}

void TstFileUtils::fileCompare()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, equal);
    QVERIFY(writeTestFile(path("one"), first));
    QVERIFY(writeTestFile(path("two"), second));
    // The leading :: is needed, since inside the class the plain name means the test slot, which
    // takes no arguments.
    QCOMPARE(::fileCompare(path("one"), path("two")), equal);
    QCOMPARE(::fileCompare(path("two"), path("one")), equal);
    // A file that is missing and a folder compared with itself both count as different.
    QVERIFY(!::fileCompare(path("one"), path("absent")));
    QVERIFY(!::fileCompare(m_dir->path(), m_dir->path()));
}

void TstFileUtils::write2fileWritesUtf8()
{
    MessageCollector messages;
    // At 31 bytes this is longer than the 24 bytes written below, so a file that was not cut would
    // keep a rest of it.
    QVERIFY(writeTestFile(path("out.txt"), "a much longer previous content\n"));
    const QStringList lines{QString::fromUtf8("Größe ✓\n"), "no end", "\nlast\n"};
    // The strings are joined as they are, with no line ends added: the second one is closed by the
    // newline that begins the third.
    QVERIFY(write2file(lines, path("out.txt")));
    // The literal is split after \x9F because the following e is a hex digit and would be read as
    // part of the escape.
    QCOMPARE(readTestFile(path("out.txt")), QByteArray("Gr\xC3\xB6\xC3\x9F"
                                                       "e \xE2\x9C\x93\nno end\nlast\n"));
    QVERIFY(messages.texts().isEmpty());
}

void TstFileUtils::write2fileFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder in place of the file") << "folder";
    QTest::newRow("path under a regular file") << "plain/out.txt";
}

void TstFileUtils::write2fileFailures()
{
    QFETCH(QString, target);
    QVERIFY(QDir().mkpath(path("folder")));
    QVERIFY(writeTestFile(path("folder/inside.txt"), "kept"));
    QVERIFY(writeTestFile(path("plain"), "plain text"));
    // Taken after the setup, so the comparison below shows that a failed write leaves neither a
    // changed tree nor a temporary file behind.
    const QStringList before = listTree(m_dir->path());

    MessageCollector messages;
    QVERIFY(!write2file({"x\n"}, path(target)));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().contains(path(target)));
    QCOMPARE(listTree(m_dir->path()), before);
    QCOMPARE(readTestFile(path("plain")), QByteArray("plain text"));
}

void TstFileUtils::replaceRemovesOnlyItsOwnLeftovers_data()
{
    // Beside the file "project.ucam": a name and whether the replace removes it as the save
    // file of a killed save (the file's name, a dot, six letters).
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("six letters") << "project.ucam.AbCdEf" << true;
    QTest::newRow("six small letters") << "project.ucam.qwerty" << true;
    QTest::newRow("a digit among them") << "project.ucam.Ab1dEf" << false;
    QTest::newRow("five letters") << "project.ucam.AbCdE" << false;
    QTest::newRow("seven letters") << "project.ucam.AbCdEfG" << false;
    QTest::newRow("a backup") << "project.ucam.bak" << false;
    QTest::newRow("a dash for the dot") << "project.ucam-AbCdEf" << false;
    QTest::newRow("a longer name") << "xproject.ucam.AbCdEf" << false;
    QTest::newRow("the name in capitals") << "project.UCAM.AbCdEf" << false;
    QTest::newRow("another file's") << "tube.pipe3d.AbCdEf" << false;
    // In ASCII { follows z and [ follows Z, so these two rows catch a letter range that reaches
    // one too far.
    QTest::newRow("a sign after z") << "project.ucam.AbCdE{" << false;
    QTest::newRow("a sign after Z") << "project.ucam.AbCdE[" << false;
}

void TstFileUtils::replaceRemovesOnlyItsOwnLeftovers()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QVERIFY(writeTestFile(path("project.ucam"), "old"));
    QVERIFY(writeTestFile(path(name), QByteArray(90000, 'x')));
    // A folder and a link of the leftovers' form are never a save file.
    QVERIFY(QDir().mkpath(path("project.ucam.FoLdEr")));
    QVERIFY(writeTestFile(path("linked"), "kept"));
    QVERIFY(QFile::link(path("linked"), path("project.ucam.LiNkEd")));
    QString error;
    QVERIFY(replaceFileWhole(path("project.ucam"), "new", &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readTestFile(path("project.ucam")), QByteArray("new"));
    QCOMPARE(QFileInfo::exists(path(name)), !removed);
    QVERIFY(QFileInfo(path("project.ucam.FoLdEr")).isDir());
    QVERIFY(QFileInfo(path("project.ucam.LiNkEd")).isSymLink());
    QCOMPARE(readTestFile(path("linked")), QByteArray("kept"));
    // The other entries and the new file only: the replace leaves no file of its own.
    QStringList expected = {QStringLiteral("linked"), QStringLiteral("project.ucam"),
                            QStringLiteral("project.ucam.FoLdEr"),
                            QStringLiteral("project.ucam.LiNkEd")};
    if (!removed)
        expected << name;
    // entryList returns the entries in name order, while the row's name was added at the end.
    expected.sort();
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
             expected);
}

// A folder at the target cannot be replaced: the call returns false with an error text and leaves
// the content alone. The leftover beside it is still removed, so the clean-up does not depend on a
// successful replace.
void TstFileUtils::replaceOntoAFolderKeepsIt()
{
    QVERIFY(QDir().mkpath(path("project.ucam/inside")));
    QVERIFY(writeTestFile(path("project.ucam.AbCdEf"), "left"));
    QString error;
    QVERIFY(!replaceFileWhole(path("project.ucam"), "new", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path("project.ucam/inside")).isDir());
    QVERIFY(!QFileInfo::exists(path("project.ucam.AbCdEf")));
}

// Mode 0644 as Qt reports it on Unix: the User flags stand for the current user, who owns the file
// here, so they appear along with the Owner flags.
static const QFileDevice::Permissions CopiedFileMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

void TstFileUtils::copyFileReplacesTheDestination()
{
    QVERIFY(writeTestFile(path("src/vst-jog.xml"), "<jog step=\"0.1\"/>"));
    // Longer than the source, so a copy written over it without cutting would leave a tail of the
    // old text.
    QVERIFY(writeTestFile(path("VESTRUM/vst-jog.xml"), "<jog step=\"1.0\"/> and more"));
    // Any mode the old file had, the copy is the owner's to write and everyone's to read only.
    QVERIFY(QFile::setPermissions(path("VESTRUM/vst-jog.xml"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::WriteGroup | QFileDevice::WriteOther));
    DebugCollector log;
    copyFile(path("src/vst-jog.xml"), path("VESTRUM/vst-jog.xml"));
    QCOMPARE(readTestFile(path("VESTRUM/vst-jog.xml")), QByteArray("<jog step=\"0.1\"/>"));
    QCOMPARE(QFile::permissions(path("VESTRUM/vst-jog.xml")), CopiedFileMode);
    // Hidden files are listed as well, so a temporary file left beside the copy would show.
    QCOMPARE(QDir(path("VESTRUM")).entryList(QDir::Files | QDir::Hidden), QStringList{"vst-jog.xml"});
    // A successful copy logs nothing; the failing ones below log one line each.
    QVERIFY(log.lines().isEmpty());

    // A new destination in an existing folder.
    copyFile(path("src/vst-jog.xml"), path("VESTRUM/copy.xml"));
    QCOMPARE(readTestFile(path("VESTRUM/copy.xml")), QByteArray("<jog step=\"0.1\"/>"));
    QCOMPARE(QFile::permissions(path("VESTRUM/copy.xml")), CopiedFileMode);
}

// A row holds the source and the log line expected for it, with %1 for the source path and %2 for
// the destination. The second line ends in true here, where a destination file exists; in
// copyFileIntoAMissingFolderFails, where there is none, it ends in false.
void TstFileUtils::copyFileKeepsTheDestination_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("line");
    QTest::newRow("missing source") << "src/none.xml"
                                    << "copyFile::source not found::%1";
    // A folder in place of the file: it exists, yet cannot be copied.
    QTest::newRow("folder as source")
        << "src/folder.xml"
        << "Error::copyFile:: Probably destination is wrong::%2 source::%1 true";
}

void TstFileUtils::copyFileKeepsTheDestination()
{
    QFETCH(QString, source);
    QFETCH(QString, line);
    QVERIFY(QDir().mkpath(path("src/folder.xml")));
    QVERIFY(writeTestFile(path("VESTRUM/vst-jog.xml"), "operator's panel"));
    DebugCollector log;
    copyFile(path(source), path("VESTRUM/vst-jog.xml"));
    QCOMPARE(readTestFile(path("VESTRUM/vst-jog.xml")), QByteArray("operator's panel"));
    QCOMPARE(QDir(path("VESTRUM")).entryList(QDir::Files | QDir::Hidden), QStringList{"vst-jog.xml"});
    // Filled in by replace, since the first row has no %2 and arg with two strings would warn
    // about the missing place.
    line.replace(QLatin1String("%1"), path(source));
    line.replace(QLatin1String("%2"), path("VESTRUM/vst-jog.xml"));
    QCOMPARE(log.lines(), QStringList{line});
}

void TstFileUtils::copyFileIntoAMissingFolderFails()
{
    QVERIFY(writeTestFile(path("src/vst-jog.xml"), "<jog/>"));
    DebugCollector log;
    copyFile(path("src/vst-jog.xml"), path("VESTRUM/vst-jog.xml"));
    // Unlike copyDir, copyFile does not create missing folders.
    QVERIFY(!QFileInfo::exists(path("VESTRUM")));
    QCOMPARE(log.lines(), QStringList{QStringLiteral("Error::copyFile:: Probably destination is "
                                                     "wrong::%1 source::%2 false")
                                          .arg(path("VESTRUM/vst-jog.xml"), path("src/vst-jog.xml"))});
}

ZEL_TEST(TstFileUtils)
#include "tst_fileutils.moc"
