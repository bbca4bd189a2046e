/*
 * Checks the string helpers and the file writer behind the macro wizard pages. The helper tests
 * are table driven and work on plain strings without a profile on disk. The writer tests each
 * build a MacroProfileRig, then a ZelCNC, then a MessageCollector, call the writer, and compare
 * the files, the messages and the macro list afterwards. That order matters: the files a test
 * needs are laid down before the core object exists, and the collector starts late enough that its
 * counts belong to the writes under test.
 */
#include "macroprofilerig.h"
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/macrofilewriter.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <nc/macrolist.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QtTest>

// The helpers of the macro wizard pages: header and footer lines, the number test, the codec of
// the stored file-name lists of every page, and the writer of macro files and PLC sources.
class TstMacroFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    // Rename both together, or the QFETCH calls find no columns.
    void headerLines_data();
    void headerLines();
    void numbers_data();
    void numbers();
    void storedNames_data();
    void storedNames();
    void namesToStore_data();
    void namesToStore();
    void refusedWrites_data();
    void refusedWrites();
    void writtenMacroIsReloadedOnce();
    void failedWriteReloadsNothing();
    void plcSourceGoesToTheHardFolder();
};

// Only empty parts are dropped, and blanks inside a part survive. So "; G0 X1 ;M5;" splits into
// "", " G0 X1 ", "M5" and "", of which the two middle parts remain, the first still with its
// blanks.
void TstMacroFiles::headerLines_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "M3" << QStringList{"M3"};
    QTest::newRow("double separator drops the empty part") << "A;;B" << QStringList{"A", "B"};
    QTest::newRow("untrimmed, leading and trailing separators")
        << "; G0 X1 ;M5;" << QStringList{" G0 X1 ", "M5"};
    QTest::newRow("separators only") << ";;;" << QStringList();
}

void TstMacroFiles::headerLines()
{
    QFETCH(QString, field);
    QFETCH(QStringList, lines);
    QCOMPARE(MacroText::splitLines(field), lines);
}

void TstMacroFiles::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal point") << "12.5" << true << 12.5;
    QTest::newRow("negative") << "-0.0005" << true << -0.0005;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("blanks around") << " 30 " << true << 30.0;
    QTest::newRow("comma is no decimal point") << "1,5" << false << 0.0;
    QTest::newRow("trailing text") << "12mm" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("not finite") << "inf" << false << 0.0;
}

void TstMacroFiles::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    double read = 0;
    // The output pointer is optional, and both forms must give the same verdict. The value is
    // compared only after success, so the test sets no rule for what a refused text leaves in the
    // variable.
    QCOMPARE(MacroText::readsAsNumber(text, &read), number);
    QCOMPARE(MacroText::readsAsNumber(text), number);
    if (number)
        QCOMPARE(read, value);
}

// Each page's defaults, as its settings item's reader appends them.
void TstMacroFiles::storedNames_data()
{
    // Reading upper-cases the stored names, drops empty parts and keeps the stored order, then
    // appends the defaults that are not there yet, in their own order. With the six homing names
    // and "M133;X1" stored, M133 and X1 come first and M131, M132, M134, M135 and M136 follow;
    // M133 is not added twice.
    QTest::addColumn<QStringList>("defaults");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("names");
    const QStringList xyHoming{"M131", "M132", "M133", "M134", "M135", "M136"};
    QTest::newRow("axis homing X, default appended")
        << QStringList{"M131"} << "m5;;M7;" << QStringList{"M5", "M7", "M131"};
    QTest::newRow("axis homing Y, default present")
        << QStringList{"M132"} << "M132;M9;" << QStringList{"M132", "M9"};
    QTest::newRow("XY homing and gantry alignment, the six in order")
        << xyHoming << "M133;X1"
        << QStringList{"M133", "X1", "M131", "M132", "M134", "M135", "M136"};
    QTest::newRow("back to path") << QStringList{"M990"} << "M991;" << QStringList{"M991", "M990"};
    QTest::newRow("surface measure, nothing stored")
        << QStringList{"M400"} << "" << QStringList{"M400"};
    QTest::newRow("tool length measure")
        << QStringList{"M421"} << "M421;M422;" << QStringList{"M421", "M422"};
    QTest::newRow("tool change, lower case stored")
        << QStringList{"M6"} << "m3;T1" << QStringList{"M3", "T1", "M6"};
    QTest::newRow("tool change, separators only") << QStringList{"M6"} << ";;" << QStringList{"M6"};
}

void TstMacroFiles::storedNames()
{
    QFETCH(QStringList, defaults);
    QFETCH(QString, stored);
    QFETCH(QStringList, names);
    QCOMPARE(MacroNameList(defaults).names(stored), names);
}

// What each page stores for its entries and the current (maybe typed) text.
void TstMacroFiles::namesToStore_data()
{
    // Encoding writes each entry in upper case followed by ";". With TypedNameKept, a current text
    // that is not empty and occurs nowhere in the entries goes last, after an extra ";" and
    // without one of its own: M6 with M7 typed gives "M6;;M7". The doubled separator does no harm
    // on reading, which skips empty parts. An empty list gets no leading ";", so a typed m7 is
    // stored as just "M7".
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("search");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("stored");
    // The enum values travel as int, a type the test tables know without a metatype declaration;
    // the test casts them back.
    const int entriesOnly = MacroNameList::EntriesOnly;
    const int kept = MacroNameList::TypedNameKept;
    const int listed = MacroNameList::EntriesAsListed;
    const int upper = MacroNameList::EntriesUpperCased;
    const QStringList six{"M131", "M132", "M133", "M134", "M135", "M136"};
    // Axis homing, surface and tool length measure: the entries only.
    QTest::newRow("axis homing ignores a typed name")
        << entriesOnly << listed << QStringList{"m131", "M7"} << "M9"
        << "M131;M7;";
    QTest::newRow("tool length measure")
        << entriesOnly << listed << QStringList{"M421", "M422"} << "M421"
        << "M421;M422;";
    QTest::newRow("empty list") << entriesOnly << listed << QStringList() << "M9"
                                << "";
    // Tool change, back to path and gantry alignment: a typed name after one more ";".
    QTest::newRow("tool change, typed M7") << kept << listed << QStringList{"M6"} << "M7"
                                           << "M6;;M7";
    QTest::newRow("tool change, typed t1") << kept << listed << QStringList{"M6", "M66"} << "t1"
                                           << "M6;M66;;T1";
    // The search is for a substring, not a whole name: "M" occurs in "M6", so it counts as present
    // and is not stored.
    QTest::newRow("tool change, typed M inside the entries")
        << kept << listed << QStringList{"M6"} << "M"
        << "M6;";
    QTest::newRow("tool change, current entry")
        << kept << listed << QStringList{"M6", "M66"} << "M6"
        << "M6;M66;";
    QTest::newRow("back to path, nothing typed") << kept << listed << QStringList{"M990"} << ""
                                                 << "M990;";
    QTest::newRow("typed into an empty list") << kept << listed << QStringList() << "m7"
                                              << "M7";
    QTest::newRow("gantry alignment, six and a typed name")
        << kept << listed << six << "M200"
        << "M131;M132;M133;M134;M135;M136;;M200";
    QTest::newRow("gantry alignment, typed prefix of an entry") << kept << listed << six << "M13"
                                                                << "M131;M132;M133;M134;M135;M136;";
    // The search looks at the entries as listed, or upper-cased on the XY homing page.
    QTest::newRow("gantry alignment searches lower-case entries as listed")
        << kept << listed << QStringList{"m131"} << "m13"
        << "M131;";
    // The typed text is compared case-sensitively before it is upper-cased. "m13" does not occur
    // in "M131", so it is kept and written as M13, while the same text against the entry "m131" as
    // listed would be found and dropped.
    QTest::newRow("XY homing searches the entries upper-cased")
        << kept << upper << QStringList{"m131"} << "m13"
        << "M131;;M13";
    QTest::newRow("XY homing, typed prefix in upper case")
        << kept << upper << QStringList{"m131"} << "M13"
        << "M131;";
}

void TstMacroFiles::namesToStore()
{
    QFETCH(int, typed);
    QFETCH(int, search);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    QFETCH(QString, stored);
    // The default M6 handed in here turns up in none of the results unless it is also an entry,
    // because encoding adds no defaults. They come back when the stored text is read.
    const MacroNameList list({QStringLiteral("M6")}, MacroNameList::TypedName(typed),
                             MacroNameList::SearchText(search));
    QCOMPARE(list.encode(entries, current), stored);
}

// A name that is not a letter and digits, an empty name and a text outside Latin-1 write
// nothing: the old file stays, the profile's other files too, and the operator reads why.
void TstMacroFiles::refusedWrites_data()
{
    // The message column holds only a fragment of the expected text, so the wording around it may
    // change. The "profile file" row aims one folder above the macros, at a file that the test
    // creates and checks.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << ""
                                << "G0 X1\n"
                                << "no macro name";
    QTest::newRow("profile file") << "../cnc-config.xml"
                                  << "x"
                                  << "is not a letter";
    QTest::newRow("sub-folder") << "a/b"
                                << "x"
                                << "is not a letter";
    QTest::newRow("letter only") << "M"
                                 << "x"
                                 << "is not a letter";
    QTest::newRow("digits first") << "6M"
                                  << "x"
                                  << "is not a letter";
    // This name is valid and its file exists, so the text has to be checked before the file is
    // opened for writing. Otherwise the old macro would already be cut to nothing when the euro
    // sign is refused.
    QTest::newRow("outside Latin-1")
        << "M131" << QString::fromUtf8("(Hub 5 \u20ac)\n") << "outside Latin-1";
}

void TstMacroFiles::refusedWrites()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    MacroProfileRig rig;
    QVERIFY(writeTestFile(rig.profile() + "/cnc-config.xml", "<config/>"));
    QVERIFY(writeTestFile(rig.macro("M131"), "old\n"));
    // The tree is recorded after the two files are written, so a temporary or empty file left
    // behind by a refused write shows up as a difference.
    const QStringList before = listTree(rig.profile());
    ZelCNC cnc;
    MessageCollector messages;
    QVERIFY(!MacroFileWriter::writeMacro(name, text, MacroFileWriter::ReloadMacroList));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY2(messages.texts().at(0).contains(message), qPrintable(messages.texts().at(0)));
    QCOMPARE(listTree(rig.profile()), before);
    QCOMPARE(readTestFile(rig.profile() + "/cnc-config.xml"), QByteArray("<config/>"));
    QCOMPARE(readTestFile(rig.macro("M131")), QByteArray("old\n"));
}

// A written macro replaces the old file whole, in Latin-1, and the macro list reads it at once;
// without the reload the list keeps what it had.
void TstMacroFiles::writtenMacroIsReloadedOnce()
{
    MacroProfileRig rig;
    QVERIFY(writeTestFile(rig.macro("M7"), "old line one\nold line two\nold line three\n"));
    ZelCNC cnc;
    // The list is taken while the file still has three lines. The size check after the first write
    // depends on this: a list first loaded later would hold the two new lines.
    QVERIFY(cnc.macroList());
    MessageCollector messages;
    // The degree sign must reach the disk as the single byte B0, where UTF-8 would write two. The
    // CR LF pairs must also arrive unchanged, without a second CR from a text mode.
    const QString text = QString::fromLatin1("G0 X1 (\xb0)\r\nM5\r\n");
    QVERIFY(MacroFileWriter::writeMacro("M7", text, MacroFileWriter::KeepMacroList));
    QCOMPARE(readTestFile(rig.macro("M7")), QByteArray("G0 X1 (\xb0)\r\nM5\r\n"));
    QCOMPARE(macroReloads(messages), 0);
    QCOMPARE(cnc.macroList()->findMacro("M7")->size(), 3);
    QVERIFY(MacroFileWriter::writeMacro("M7", "G1 Y2\n", MacroFileWriter::ReloadMacroList));
    QCOMPARE(readTestFile(rig.macro("M7")), QByteArray("G1 Y2\n"));
    QCOMPARE(macroReloads(messages), 1);
    // The reload's message is the only one after two successful writes, so a write that works
    // reports nothing itself.
    QCOMPARE(messages.texts().size(), 1);
    // The line end in the file closes the line and adds no empty second entry.
    QCOMPARE(*cnc.macroList()->findMacro("M7"), QStringList{"G1 Y2"});
}

// A folder in place of the macro file, or a file in place of the macros folder: the error names
// the path, what stood there stays, and the macro list is not reloaded.
void TstMacroFiles::failedWriteReloadsNothing()
{
    MacroProfileRig rig;
    // Name and text are both valid here, so the refusal comes from the file system: a folder
    // cannot be opened as a file. The file inside it shows that the folder was not cleared away to
    // make room.
    QVERIFY(QDir().mkpath(rig.macro("M131")));
    QVERIFY(writeTestFile(rig.macro("M131") + "/keep", "k"));
    ZelCNC cnc;
    MessageCollector messages;
    QVERIFY(!MacroFileWriter::writeMacro("M131", "G0\n", MacroFileWriter::ReloadMacroList));
    // One message at level 1 also rules out a reload, which would have added its own.
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(messages.texts().at(0).contains(rig.macro("M131")));
    QCOMPARE(readTestFile(rig.macro("M131") + "/keep"), QByteArray("k"));
    QCOMPARE(listTree(rig.profile() + "/macros"), (QStringList{"M131/", "M131/keep"}));

    // The folder has to go first, since a file cannot take its name while it exists. Now the
    // parent path is blocked, yet the message must still name the macro file.
    QVERIFY(QDir(rig.profile() + "/macros").removeRecursively());
    QVERIFY(writeTestFile(rig.profile() + "/macros", "a file"));
    // Without clearing, the first failure's message would be counted again and would satisfy the
    // path check.
    messages.clear();
    QVERIFY(!MacroFileWriter::writeMacro("M131", "G0\n", MacroFileWriter::ReloadMacroList));
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(messages.texts().at(0).contains(rig.macro("M131")));
    QCOMPARE(readTestFile(rig.profile() + "/macros"), QByteArray("a file"));
}

// A PLC source takes its fixed name in "plc/hard", made when missing; the macro name rule does
// not apply to it and the macro list is left alone.
void TstMacroFiles::plcSourceGoesToTheHardFolder()
{
    MacroProfileRig rig;
    ZelCNC cnc;
    MessageCollector messages;
    QVERIFY(MacroFileWriter::writePlcSource("M288.plc", "main()\r\n{\r\n}\r\n"));
    QCOMPARE(readTestFile(rig.profile() + "/plc/hard/M288.plc"),
             QByteArray("main()\r\n{\r\n}\r\n"));
    QVERIFY(messages.texts().isEmpty());
    // PLC sources are held to Latin-1 like macros. The check mark is refused with one message, and
    // not even an empty file is left.
    QVERIFY(!MacroFileWriter::writePlcSource("TRIG04.plc", QString::fromUtf8("\u2713")));
    QVERIFY(!QFile::exists(rig.profile() + "/plc/hard/TRIG04.plc"));
    QCOMPARE(messages.messages().size(), 1);
}

// The moc output included below is needed because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object is undefined and the program does not link.
ZEL_TEST(TstMacroFiles)
#include "tst_macrofiles.moc"
