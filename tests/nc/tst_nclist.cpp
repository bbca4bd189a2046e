/*
 * Checks the NC line list from file to memory and back. read fills the list with tidied text and
 * also keeps what save needs to write untouched lines back byte for byte; edited or inserted lines
 * take the line end and encoding of the file. load fills the list from strings or from another
 * list, and the loaded field tells file content (1) from strings (0), which changes how moveSelect
 * limits the selection. readHook and writeHook stand in for the device calls to force errors. The
 * tests share one temporary folder and keep apart by file name.
 */
#include <nc/nclist.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// The line list: reading a file whole line by line, numbering, editing the current line, the
// selection and saving over the old file.
class TstNCList : public QObject
{
    Q_OBJECT

private slots:
    void readsFiles_data();
    void readsFiles();
    void unreadableFileLeavesEmptyList();
    void readErrorLeavesEmptyList();
    void insertAndModify();
    void removeCurrent();
    void changeCurrentLine_data();
    void changeCurrentLine();
    void moveSelect_data();
    void moveSelect();
    void loadFromAnotherList();
    void openAndSaveKeepEveryByte_data();
    void openAndSaveKeepEveryByte();
    void editedLinesTakeTheFileForm_data();
    void editedLinesTakeTheFileForm();
    void saveUnderCLocaleKeepsBytes();
    void failedSaveKeepsOldFile();
    void saveIntoMissingFolderFails();

private:
    // Lines "L0" .. "L<n-1>" loaded from strings.
    static void numbered(NCList &list, int n)
    {
        // Lines loaded this way leave loaded at 0; a test that needs a list from a file has to
        // save and read it first.
        QStringList texts;
        for (int i = 0; i < n; ++i)
            texts << QStringLiteral("L%1").arg(i);
        list.load(&texts);
    }
    static QStringList texts(const NCList &list)
    {
        QStringList out;
        for (const nc_line_t &line : list.lines)
            out << line.text;
        return out;
    }
    // The stored index is a field of its own and can differ from the position in the list, so it
    // is checked separately from the text.
    static QList<int> numbers(const NCList &list)
    {
        QList<int> out;
        for (const nc_line_t &line : list.lines)
            out << line.index;
        return out;
    }
    QTemporaryDir m_dir;
};

void TstNCList::readsFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // 4 + 1196 = 1200 bytes, to catch a reader that splits long lines at a fixed buffer size.
    const QByteArray longLine = "G1 X" + QByteArray(1196, '1');
    QTest::newRow("a 1,200-byte line stays one line")
        << QByteArray("G0\n" + longLine + "\nM30\n")
        << QStringList{"G0", QString::fromLatin1(longLine), "M30"};
    QTest::newRow("no final line end") << QByteArray("G0 X1\nM30") << QStringList{"G0 X1", "M30"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // Outer white space goes and inner runs, tabs included, shrink to one blank. The blank line
    // stays as an empty entry, so line numbers still match the file.
    QTest::newRow("CR LF and blank lines")
        << QByteArray("G0\r\n\r\n  G1\tX10   Y5 \r\n") << QStringList{"G0", "", "G1 X10 Y5"};
    // The length 15 is given because the constructor would otherwise stop at the NUL. Only the
    // rest of that line is dropped; M30 follows as usual.
    QTest::newRow("NUL ends the text")
        << QByteArray("G1 X1\0junk\nM30\n", 15) << QStringList{"G1 X1", "M30"};
    // A file that is not UTF-8 is Latin-1: no byte becomes a replacement character.
    QTest::newRow("not UTF-8: Latin-1") << QByteArray("; a\xff"
                                                      "b\n(Z\xfcrich)\n")
                                        << QStringList{QStringLiteral("; a\u00ffb"),
                                                       QStringLiteral("(Z\u00fcrich)")};
    // The two CRs in a row enclose an empty line, while the last CR ends M30 without starting
    // another line.
    QTest::newRow("lone CR ends a line") << QByteArray("G1 X1\rG1 X2\r\rM30\r")
                                         << QStringList{"G1 X1", "G1 X2", "", "M30"};
    // The literal is split after \0 because "\01" would be read as a single octal escape.
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xff\xfeG\0" "1\0\r\0\n\0\xfc\0\r\0", 14)
        << QStringList{"G1", QStringLiteral("\u00fc")};
    QTest::newRow("UTF-8 text") << QByteArray("; Z\xc3\xbcrich\n")
                                << QStringList{QString::fromUtf8("; Z\xc3\xbcrich")};
}

void TstNCList::readsFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const QString path = m_dir.filePath("read.nc");
    QVERIFY(writeTestFile(path, bytes));
    NCList list;
    // Stale values are set first, so the checks below prove that read resets them.
    list.changed = true;
    list.currentLine = 4;
    QVERIFY(list.read(path, false));
    QCOMPARE(texts(list), expected);
    QList<int> order;
    for (int i = 0; i < expected.size(); ++i)
        order << i;
    QCOMPARE(numbers(list), order);
    QCOMPARE(list.loaded, 1);
    QCOMPARE(list.changed, false);
    QCOMPARE(list.currentLine, 0);
    QCOMPARE(list.fileName, path);
}

void TstNCList::unreadableFileLeavesEmptyList()
{
    // A folder in place of the file, and a file that is not there.
    const QString folder = m_dir.filePath("folder.nc");
    QVERIFY(QDir().mkpath(folder));
    for (const QString &path : {folder, m_dir.filePath("missing.nc")}) {
        NCList list;
        // The list starts with three lines to show that a failed read drops the old content too.
        numbered(list, 3);
        QVERIFY(!list.read(path, false));
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.loaded, 0);
    }
}

void TstNCList::readErrorLeavesEmptyList()
{
    const QString path = m_dir.filePath("half.nc");
    QVERIFY(writeTestFile(path, "G0\nG1\n"));
    NCList list;
    // The file exists and opens; -1 is how a QIODevice read reports an error. No partly read text
    // may remain.
    list.readHook = [](QIODevice *, char *, qint64) -> qint64 { return -1; };
    QVERIFY(!list.read(path, false));
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.loaded, 0);
}

void TstNCList::insertAndModify()
{
    NCList list;
    numbered(list, 3);
    // A position equal to the count appends.
    list.insert("end", 3);
    QCOMPARE(texts(list), (QStringList{"L0", "L1", "L2", "end"}));
    // With four lines, 5 and -1 are out of range for insert and 4 is out of range for modify. All
    // three calls are ignored without a message or a change.
    list.insert("past", 5);
    list.insert("before", -1);
    list.modify("past", 4);
    QCOMPARE(list.count(), 4);
    list.insert("first", 0);
    QCOMPARE(texts(list), (QStringList{"first", "L0", "L1", "L2", "end"}));
    // Inserting at the front renumbers the lines behind it.
    QCOMPARE(numbers(list), (QList<int>{0, 1, 2, 3, 4}));
    list.modify("L1'", 2);
    QCOMPARE(list.text(2), QString("L1'"));
    // insert and modify leave the changed flag alone, unlike changeCurrentLine and removeCurrent.
    QCOMPARE(list.changed, false);
}

void TstNCList::removeCurrent()
{
    QStringList lines{"G0", "", "M30"};
    NCList list;
    list.load(&lines);
    list.currentLine = 1;
    // False does not mean that nothing happened: the empty line is gone and the list counts as
    // changed.
    QVERIFY(!list.removeCurrent());
    QVERIFY(list.changed);
    QCOMPARE(texts(list), (QStringList{"G0", "M30"}));
    // The numbers after it are left as they were.
    QCOMPARE(numbers(list), (QList<int>{0, 2}));
    list.currentLine = 0;
    QVERIFY(list.removeCurrent());
    // A current line past the end removes nothing and must not set the flag.
    list.currentLine = 5;
    list.changed = false;
    QVERIFY(!list.removeCurrent());
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.changed, false);
}

void TstNCList::changeCurrentLine_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("atFour");
    QTest::addColumn<QString>("atFive");
    // Inserting pushes L4 from position 4 to 5 and makes 11 lines; editing overwrites L4, so L5
    // stays at 5 and the count at 10.
    QTest::newRow("insert before") << false << 11 << "new"
                                   << "L4";
    QTest::newRow("edit") << true << 10 << "new"
                          << "L5";
}

void TstNCList::changeCurrentLine()
{
    QFETCH(bool, edit);
    NCList list;
    numbered(list, 10);
    list.currentLine = 4;
    list.changeCurrentLine("new", edit);
    QTEST(list.count(), "count");
    QTEST(list.text(4), "atFour");
    QTEST(list.text(5), "atFive");
    // In both modes the current line stays on the new text.
    QCOMPARE(list.currentLine, 4);
    QVERIFY(list.changed);
    // Unlike after removeCurrent, the numbers must run without a gap.
    for (int i = 0; i < list.lines.size(); ++i)
        QCOMPARE(list.lines.at(i).index, i);

    // An empty list has no current line, so even insert mode adds nothing and the flag stays
    // clear.
    NCList empty;
    empty.changeCurrentLine("x", edit);
    QCOMPARE(empty.count(), 0);
    QCOMPARE(empty.changed, false);
}

void TstNCList::moveSelect_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("expected");
    // 2 - 5 = -3 is raised to 0.
    QTest::newRow("not below 0") << true << 2 << -5 << 0;
    QTest::newRow("inside") << false << 2 << 3 << 5;
    // 2 + 100 = 102 is cut to 9, the last of ten lines, but only for a list read from a file; the
    // next row keeps 102.
    QTest::newRow("past the end of a file") << true << 2 << 100 << 9;
    QTest::newRow("past the end of strings") << false << 2 << 100 << 102;
}

void TstNCList::moveSelect()
{
    QFETCH(bool, fromFile);
    QFETCH(int, from);
    QFETCH(int, d);
    NCList list;
    numbered(list, 10);
    // Saving and reading back the same ten lines turns loaded from 0 to 1, the only difference
    // between the two kinds of row.
    if (fromFile) {
        const QString path = m_dir.filePath("select.nc");
        QVERIFY(list.save(path) == 10);
        QVERIFY(list.read(path, false));
    }
    // This has to follow the read, which sets the current line back to 0.
    list.currentLine = from;
    list.moveSelect(d);
    QTEST(list.currentLine, "expected");
}

void TstNCList::loadFromAnotherList()
{
    const QString path = m_dir.filePath("other.nc");
    QVERIFY(writeTestFile(path, "A\nB\n"));
    NCList other;
    QVERIFY(other.read(path, false));
    // C exists only in memory, so finding it in the copy shows that load takes the other list's
    // lines and does not open its file again.
    other.insert("C", 2);
    NCList list;
    list.currentLine = 3;
    list.changed = true;
    list.load(&other);
    QCOMPARE(texts(list), (QStringList{"A", "B", "C"}));
    // The mark of file content is taken over from the source list, and loading strings below
    // clears it.
    QCOMPARE(list.loaded, 1);
    QCOMPARE(list.currentLine, 0);
    QCOMPARE(list.changed, false);
    const QStringList strings{"x"};
    list.load(&strings);
    QCOMPARE(list.loaded, 0);
}

void TstNCList::openAndSaveKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latin-1 comment") << QByteArray("G0 X1\n(Z\xfcrich)\nM30\n");
    QTest::newRow("CR only") << QByteArray("G1 X1\rG1 X2\rM30\r");
    QTest::newRow("CR LF with UTF-8") << QByteArray("G0 X1\r\n; \xc3\xa9t\xc3\xa9\r\nM30\r\n");
    // No single line end could rebuild this row, so the ends have to be remembered as they were.
    QTest::newRow("mixed ends, no last end") << QByteArray("A\r\nB\n\rC\r\r\nD");
    // The text shown for these lines is tidied and cut at the NUL, yet save has to return the
    // original 27 bytes.
    QTest::newRow("white space and NUL kept")
        << QByteArray("  G1\tX10   Y5 \nG1 X1\0junk\n\n", 27);
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbfG1 \xc3\xbc\nM30\n");
    QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfeG\0" "1\0\r\0\n\0\xfc\0\r\0", 14);
    // After the mark and three whole code units one byte, 01, is left over. It belongs to no
    // character and still has to come back.
    QTest::newRow("UTF-16 BE, odd last byte") << QByteArray("\xfe\xff\0G\0\n\0X\x01", 9);
    QTest::newRow("only a mark") << QByteArray("\xef\xbb\xbf");
    // C0 AF is an overlong form of "/", which UTF-8 forbids. Decoding it leniently and encoding it
    // again would give other bytes.
    QTest::newRow("overlong UTF-8") << QByteArray("(\xc0\xaf)\n");
}

void TstNCList::openAndSaveKeepEveryByte()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("same.nc");
    QVERIFY(writeTestFile(path, bytes));
    NCList list;
    QVERIFY(list.read(path, false));
    const QString copy = m_dir.filePath("copy.nc");
    // save returns the number of lines written; the failure tests below expect 0.
    QCOMPARE(list.save(copy), list.lines.size());
    QCOMPARE(readTestFile(copy), bytes);
}

void TstNCList::editedLinesTakeTheFileForm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("saved");
    // The edited second line and a line appended after the last.
    QTest::newRow("CR LF file") << QByteArray("G0 X1\r\nG0 X2\r\nM30") << QStringLiteral("G1 X5")
                                << QByteArray("G0 X1\r\nG1 X5\r\nM30\r\nM2\r\n");
    QTest::newRow("CR file, Latin-1") << QByteArray("(\xfc)\rG0 X2\r") << QStringLiteral("(\u00e4)")
                                      << QByteArray("(\xfc)\r(\xe4)\rM2\r");
    // The euro sign has no Latin-1 code: the file becomes UTF-8, its other text kept.
    QTest::newRow("Latin-1 file takes a euro sign")
        << QByteArray("(\xfc)\nG0 X2\n") << QStringLiteral("(\u20ac)")
        << QByteArray("(\xc3\xbc)\n(\xe2\x82\xac)\nM2\n");
    // The result is the mark plus seven code units, 2 + 7 * 2 = 16 bytes: the mark is written once
    // and new text is big-endian too.
    QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff\0A\0\n\0B\0\n", 10) << QStringLiteral("C")
                               << QByteArray("\xfe\xff\0A\0\n\0C\0\n\0M\0" "2\0\n", 16);
}

void TstNCList::editedLinesTakeTheFileForm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edited);
    QFETCH(QByteArray, saved);
    const QString path = m_dir.filePath("edit.nc");
    QVERIFY(writeTestFile(path, bytes));
    NCList list;
    QVERIFY(list.read(path, false));
    list.currentLine = 1;
    list.changeCurrentLine(edited, true);
    // The count as position appends M2, so one save covers an untouched, a replaced and an added
    // line.
    list.insert(QStringLiteral("M2"), list.count());
    QCOMPARE(list.save(path), list.lines.size());
    QCOMPARE(readTestFile(path), saved);
    // Neither the flag nor the name is the save's.
    QVERIFY(list.changed);
    QCOMPARE(list.fileName, path);
}

void TstNCList::saveUnderCLocaleKeepsBytes()
{
    QTextCodec *previous = QTextCodec::codecForLocale();
    // Reading and saving must go by the file's own bytes, whatever codec the locale names.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const QByteArray bytes("G0\n; Z\xc3\xbcrich\n");
    const QString path = m_dir.filePath("zurich.nc");
    QVERIFY(writeTestFile(path, bytes));
    NCList list;
    // The results are kept and the codec is restored before any check, because a failing QVERIFY
    // leaves the function at once and later tests would run with the wrong codec.
    const bool read = list.read(path, false);
    const int saved = list.save(path);
    QTextCodec::setCodecForLocale(previous);
    QVERIFY(read);
    QCOMPARE(saved, 2);
    QCOMPARE(readTestFile(path), bytes);
}

void TstNCList::failedSaveKeepsOldFile()
{
    // A folder of its own, so that the listing at the end can hold keep.nc alone.
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.nc");
    QVERIFY(writeTestFile(path, "OLD 1\nOLD 2\n"));
    NCList list;
    numbered(list, 5);
    list.writeHook = [](QIODevice *device, const QByteArray &data) -> qint64 {
        // Half the text reaches the disk, then the write fails.
        device->write(data.left(data.size() / 2));
        return -1;
    };
    // The old text can only survive if the new text goes to another file first and replaces the
    // old one after a complete write.
    QCOMPARE(list.save(path), 0);
    QCOMPARE(readTestFile(path), QByteArray("OLD 1\nOLD 2\n"));
    // No temporary file stays beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.nc"});
}

void TstNCList::saveIntoMissingFolderFails()
{
    // A path under a regular file cannot be written, even as root.
    const QString file = m_dir.filePath("plain");
    QVERIFY(writeTestFile(file, "x"));
    NCList list;
    numbered(list, 2);
    QCOMPARE(list.save(file + "/under.nc"), 0);
}

ZEL_TEST(TstNCList)
#include "tst_nclist.moc"
