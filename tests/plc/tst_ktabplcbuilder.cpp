// The PLC builder page on the core object with the real compiler, builder and disk image:
// loading and building the soft PLC unshown, adding, saving and removing entries, building one
// program or all, sending the image block by block, the extra boards, the profile documents
// and macros, the XML check, hide and show, the font steps and the button sizes.
#include "plcpagerig.h"

#include <core/kxmlitem.h>
#include <motion/markerdevice.h>
#include <plc/engine/cromfs.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace
{

// x = 300 (push 300, store x), exit(99), and its code.
const QByteArray GoodProgram = "main() { x = 300; exit(99); };";
// Eight bytes, ending in a zero. Tests compare it whole with what the page built, and imageOf()
// packs it into the expected image, so a change to GoodProgram must be matched here.
const QByteArray GoodProgramCode = QByteArray::fromHex("072C010B20066300");
// A program with a call instruction.
const QByteArray CallProgram = "f() { x = 1; }; main() { f(); exit(99); };";
const QByteArray BadProgram = "main() { x = ; };";

// These three box texts are compared whole, so the leading line breaks count as much as the words.
const QString NotFoundText = "\nPLC disk image not found. Please press BUILD-ALL button and "
                             "check if there is no compilation errors.";
const QString CallsText = "\nPLC function call instructions are supported in firmware ver. "
                          "15.037 and higher. Please update the firmware to use PLC builder";
const QString FlashingText = "\nPLC disk image reflashing process...\n";

// The image of the named programs, each with its code, as the board gets it.
QByteArray imageOf(const QList<QPair<QString, QByteArray>> &files)
{
    // Tests compare the result byte for byte with the file the page wrote. The volume name and the
    // number given here must therefore lead to the same bytes as the builder's own image.
    CRomFS image(QStringLiteral("PLC_Volume"), 64);
    // The order of the list is the order in the image: callers pass A before B, as the page lists
    // them.
    for (const auto &file : files) {
        // A refused program gives an empty array instead of an image with a program left out.
        if (!image.Add(file.second, file.first))
            return {};
    }
    // The folder and its file go when this function returns. The file is read inside the return
    // expression, before the destructor of `dir` runs, so the bytes returned don't depend on it.
    QTemporaryDir dir;
    const QString path = dir.filePath("want.rom");
    return image.Save(path) ? readTestFile(path) : QByteArray();
}

// A shown page of `kind` at a usual size.
std::unique_ptr<KTabPlcBuilder> shownPage(int kind)
{
    // No parent widget, so the returned pointer is the page's one owner. Callers declare their rig
    // before the page: locals are destroyed in reverse order, so the page goes while the core it
    // works on still exists.
    auto page = std::make_unique<KTabPlcBuilder>(nullptr, kind);
    page->resize(1024, 600);
    // Showing the page is what loads its folder. Files have to be written before this call, or the
    // page must be hidden and shown again to see them.
    page->show();
    return page;
}

// The files below the hard-PLC folder with their bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keyed by path, so two snapshots compare equal whatever order the files were found in.
    QMap<QString, QByteArray> files;
    // listTree() marks folders with a trailing "/". They have no bytes to keep and are skipped, so
    // a test that cares about a folder must check it separately.
    for (const QString &entry : listTree(folder)) {
        if (!entry.endsWith('/'))
            files.insert(entry, readTestFile(folder + "/" + entry));
    }
    return files;
}

} // namespace

// Each test makes its own PlcPageRig, so profile files and core items don't carry over from one to
// the next. Static state does, such as the compiler options and KMessageBox's progress content. Qt
// Test runs a slot once per row of the "_data" slot with the same name, and the "_data" slots
// aren't tests themselves.
class TstKTabPlcBuilder : public QObject
{
    Q_OBJECT

private slots:
    void templateErrorsNameTheirFileAndLine();
    void zeroByteSourceIsShownAndKept();
    void addBoxFieldTakesTheKeys();
    void softPageBuildsOnceUnshown();
    void addedProgramIsWrittenBySaveAll();
    void aliasesAreSavedAndShown();
    void loadedFileKeepsItsName();
    void unwritableFileIsReported();
    void saveMakesTheMissingFolder();
    void addBoxNames_data();
    void addBoxNames();
    void buildCurrentSource();
    void failedBuildAllKeepsTheOldImage();
    void unsavedImageIsReported();
    void deviceBuildAllWritesTheBoardsImage();
    void sendNeedsABuildAll();
    void sendChecksFirmwareForCalls();
    void flashSendsEveryBlock_data();
    void flashSendsEveryBlock();
    void flashWaitsForTheConfiguration();
    void flashRestartsAndGivesWayToThePush();
    void sendDevPLCRestartsEveryBoard();
    void buildAllShadowReloadsBuildsAndFlashes();
    void closingThePageEndsItsFlash();
    void profileDocumentsReload();
    void hardXmlReloadsThePlcDocument();
    void macroPageSavesAllAndReloadsOnce();
    void xmlValidateReportsErrors();
    void removal_data();
    void removal();
    void removalOfAnUnsavedEntry();
    void removalOfTheShownInclude();
    void hideAndShowKeepTheEdit();
    void fontSteps();
    void smallButtonsFollowTheHeight();
};

// The plasma start template with the ";" of its line 10 taken away: the message names the
// template's file and line 10, and nothing says main is missing. An error in an include names
// the include; a missing include fails the build, named.
void TstKTabPlcBuilder::templateErrorsNameTheirFileAndLine()
{
    // Registers the resource file by hand. When resources sit in a static library, the linker can
    // drop their automatic registration, and then the ":/plc/templates" paths below would not
    // open.
    Q_INIT_RESOURCE(templates);
    PlcPageRig rig;
    auto resource = [](const QString &name) {
        QFile file(":/plc/templates/plasma/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QList<QByteArray> m71 = resource("M71.plc").split('\n');
    // Pins the template's line before it is damaged. If the template shifts, or didn't open,
    // value(9) gives another text or an empty one and the test stops here, before chop() takes off
    // the wrong character.
    QCOMPARE(m71.value(9), QByteArray("    timer = PLASMA_WAIT_ARC_STEPS;"));
    m71[9].chop(1);
    QVERIFY(rig.write("plc/hard/M71.plc", m71.join('\n')));
    QVERIFY(rig.write("plc/hard/vars.h", resource("vars.h")));
    QVERIFY(rig.write("plc/hard/func-plasma.h", resource("func-plasma.h")));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    selectSource(*page, 0);
    page->buildCurrentSource();
    // Just the first two lines are compared. The error count directly after the syntax error shows
    // that no second complaint, such as one about main, came between them.
    QCOMPARE(paneLines(*page).mid(0, 2),
             (QStringList{"M71.plc, Line 10: syntax error, unexpected DO", "1 error(s) were found."}));

    m71[9].append(';');
    QList<QByteArray> functions = resource("func-plasma.h").split('\n');
    QCOMPARE(functions.value(4), QByteArray("    portset(PLASMA_OUTPUT_TORCH);"));
    functions[4].chop(1);
    QVERIFY(rig.write("plc/hard/M71.plc", m71.join('\n')));
    QVERIFY(rig.write("plc/hard/func-plasma.h", functions.join('\n')));
    // The page works on what it loaded. Hiding and showing it reads the folder again; without
    // that, the build would not see the files just written.
    page->hide();
    page->show();
    selectSource(*page, 0);
    page->buildCurrentSource();
    QCOMPARE(paneLines(*page).value(0),
             QStringLiteral("func-plasma.h, Line 5: syntax error, unexpected ID, expecting END_STMT"));

    QVERIFY(QFile::remove(rig.path("plc/hard/vars.h")));
    QVERIFY(QFile::remove(rig.path("plc/hard/func-plasma.h")));
    page->hide();
    page->show();
    // Both missing names are expected, in this order, so the search for includes must go on after
    // the first one that isn't found.
    page->buildAll();
    QCOMPARE(paneLines(*page), (QStringList{"M71: include file not found: vars.h",
                                            "M71: include file not found: func-plasma.h"}));
    QVERIFY(!page->romImageBuilt());
    // No image file existed before, since the builds up to here were of the current source alone.
    // Its absence shows that the failed build-all wrote nothing.
    QVERIFY(!QFile::exists(rig.path("plc/hard/eeprom.rom")));
}

// A zero byte no longer ends the text: the editor shows U+FFFD, the pane says so, and a save
// of the unchanged entry writes the file's bytes back whole (it cut the file at the byte). A
// file with CR LF line ends saved unchanged keeps them.
void TstKTabPlcBuilder::zeroByteSourceIsShownAndKept()
{
    PlcPageRig rig;
    // The text has a zero byte in the middle, so its length must come from the array. sizeof also
    // counts the closing terminator, hence the minus one. The escape ends before "b" because that
    // is not an octal digit.
    static const char zeroText[] = "main() {\n// a\0b\nexit(99);\n};\n";
    const QByteArray zero(zeroText, sizeof(zeroText) - 1);
    // The editor hands its text back with plain "\n" line ends. Bytes rebuilt from the editor's
    // text would lose each "\r", which is what the comparison after the save would catch.
    const QByteArray crlf("main()\r\n{\r\nexit(99);\r\n};\r\n");
    QVERIFY(rig.write("plc/hard/A.plc", crlf));
    QVERIFY(rig.write("plc/hard/Z.plc", zero));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    // The explicit QChar matters: the bare enum value would be taken by one of arg()'s number
    // overloads and printed as 65533 instead of the character.
    QVERIFY(paneLines(*page).contains(
        QString("Warning: Z.plc holds 1 zero byte(s), shown as \"%1\"; saved unchanged, the file "
                "keeps them")
            .arg(QChar(QChar::ReplacementCharacter))));
    selectSource(*page, 1);
    QVERIFY(page->editor->toPlainText().contains(QString("// a%1b").arg(QChar(QChar::ReplacementCharacter))));
    // Row 0 is A.plc and row 1 is Z.plc. Changing the row commits the entry shown so far, so going
    // there and back passes both files through the editor. That round trip must not count as an
    // edit.
    selectSource(*page, 0);
    selectSource(*page, 1);
    page->saveSources();
    QCOMPARE(rig.read("plc/hard/Z.plc"), zero);
    QCOMPARE(rig.read("plc/hard/A.plc"), crlf);
    // It builds: the byte stands in a comment.
    page->buildCurrentSource();
    QCOMPARE(paneLines(*page).value(0), QStringLiteral("Z: OK"));
    // An edit is saved as the editor holds it.
    page->editor->setPlainText(page->editor->toPlainText().replace("exit(99)", "exit(98)"));
    page->saveSources();
    // Once the text is edited, the original bytes no longer apply. The replacement character
    // itself is saved, as the three UTF-8 bytes EF BF BD where one zero byte stood.
    QCOMPARE(rig.read("plc/hard/Z.plc"),
             QString("main() {\n// a%1b\nexit(98);\n};\n").arg(QChar(QChar::ReplacementCharacter)).toUtf8());
}

// Typing into the box of "Add PLC procedure" goes into its field, not into the editor behind.
void TstKTabPlcBuilder::addBoxFieldTakesTheKeys()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    selectSource(*page, 0);
    // The first box makes the shared popup, the second takes it over.
    for (int i = 0; i < 2; ++i) {
        // A widget can hold the keyboard focus only in an active window, so the window is
        // activated and awaited before the editor takes the focus.
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->editor->setFocus();
        QTRY_VERIFY(page->editor->hasFocus());
        // The call returns with the box open, which is why the test can go on typing into it.
        page->addSource();
        KMessageBox *box = page->pageBox();
        QVERIFY(box && box->content && box->content->lineEdit);
        QLineEdit *field = box->content->lineEdit;
        // The focus may arrive through the event loop, so it is waited for instead of being
        // checked once.
        QTRY_VERIFY(field->hasFocus());
        // The keys go to whichever widget has the focus, not to the field by name. Sent straight
        // to the field, they would arrive even if the editor had kept the focus.
        QTest::keyClicks(QApplication::focusWidget(), "m10");
        // The field still holds the name as typed. Upper case comes when the box is accepted.
        QCOMPARE(field->text(), QStringLiteral("m10"));
        QCOMPARE(page->editor->toPlainText(), QString::fromLatin1(GoodProgram));
        // Rejecting closes the box without adding an entry, so the second round starts from the
        // same list and editor text.
        box->reject();
    }
}

void TstKTabPlcBuilder::softPageBuildsOnceUnshown()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/soft/P1.plc", GoodProgram));
    KTabPlcBuilder page(nullptr, KTabPlcBuilder::SoftPlc);
    QVERIFY(!page.isVisible());
    // The load and build run from a timer after the constructor, so the event loop has to turn
    // until the program reaches the core's queue.
    QTRY_VERIFY(rig.cnc->findSoftPLC("P1"));
    QCOMPARE(int(rig.cnc->softPlcQueue.size()), 1);
    plc_soft_record_t *record = rig.cnc->findSoftPLC("P1");
    QCOMPARE(record->length, GoodProgramCode.size());
    // The code ends in a zero byte and may hold others. The bytes are therefore taken with the
    // record's length; read as a C string they would be cut short.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(record->program.data()), record->length),
             GoodProgramCode);
    // Once: nothing is armed to build again.
    QVERIFY(!page.loadTimer()->isActive());
    QVERIFY(!page.built);
}

void TstKTabPlcBuilder::addedProgramIsWrittenBySaveAll()
{
    PlcPageRig rig;
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->addSource();
    QCOMPARE(boxText(3), QStringLiteral("\nAdd PLC procedure:\n\n"));
    // The name is typed in lower case and comes back as "M10", since program names are turned to
    // upper case on accepting. The new entry is also selected and its starting text shown, as the
    // next checks require.
    answerInputBox(*page, "m10");
    QCOMPARE(itemTexts(page->sourceList), QStringList{"M10"});
    QVERIFY(page->selectedRecord());
    QCOMPARE(page->selectedRecord()->name, QStringLiteral("M10"));
    QCOMPARE(page->selectedRecord()->text, QStringLiteral("main()\n{\n\n};\n"));
    QCOMPARE(page->editor->toPlainText(), QStringLiteral("main()\n{\n\n};\n"));
    QVERIFY(!page->pageBox());

    page->addInclude();
    QCOMPARE(boxText(3), QStringLiteral("\nAdd PLC includes:\n\n"));
    answerInputBox(*page, "func.h");
    // Include names keep the case they were typed in, unlike program names.
    QCOMPARE(itemTexts(page->includeList), QStringList{"func.h"});
    // Nothing is on disk before save-all.
    QCOMPARE(listTree(rig.path("plc/hard")), QStringList());

    page->saveSources();
    QCOMPARE(listTree(rig.path("plc/hard")), (QStringList{"M10.plc", "func.h"}));
    QCOMPARE(rig.read("plc/hard/M10.plc"), QByteArray("main()\n{\n\n};\n"));
    // An include with no text still gets a file. The listing above shows that it exists, and this
    // line shows that it is empty.
    QCOMPARE(rig.read("plc/hard/func.h"), QByteArray());
}

void TstKTabPlcBuilder::aliasesAreSavedAndShown()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/M03.plc", GoodProgram));
    QVERIFY(rig.write("plc/hard/M05.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    QCOMPARE(itemTexts(page->sourceList), (QStringList{"M03", "M05"}));
    // Selecting row 1 next commits the alias typed for row 0. The second alias is still just in
    // its field when saveSources() runs, so the save has to commit the shown entry itself.
    selectSource(*page, 0);
    page->aliasEditor->setText("SPINDLE");
    selectSource(*page, 1);
    page->aliasEditor->setText(" STOP ");
    page->saveSources();
    KXmlItem *item = rig.cnc->getItem("plc-hardware-cfg");
    QVERIFY(item);
    // Each program gives "name;aliases/" in list order: M03 with SPINDLE gives "M03;SPINDLE/",
    // then M05 follows. The blanks typed around STOP are gone.
    QCOMPARE(item->attribute("aliases"), QStringLiteral("M03;SPINDLE/M05;STOP/"));
    // The labels are made before the shown entry is committed: M05's aliases show from the
    // next commit on.
    QCOMPARE(itemTexts(page->sourceList), (QStringList{"M03 (SPINDLE)", "M05"}));
    // The current name is the bare program name. It doesn't include the alias in brackets that the
    // list label may carry.
    QCOMPARE(page->currentSourceName(), QStringLiteral("M05"));
    // The next load reads them back.
    page->hide();
    // Showing loads the programs again and takes their aliases from the core item, so both aliases
    // come back without their blanks.
    page->show();
    QCOMPARE(rig.builder()->sources().at(0)->aliases, QStringLiteral("SPINDLE"));
    QCOMPARE(rig.builder()->sources().at(1)->aliases, QStringLiteral("STOP"));
}

// A file loaded as "b.plc" is written back to "b.plc", not beside it as "B.plc".
void TstKTabPlcBuilder::loadedFileKeepsItsName()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/b.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    selectSource(*page, 0);
    // The names added through the box are turned to upper case, but a loaded file must keep its
    // own. If the save built the path from an upper-case name, the listing below would show a
    // second file.
    page->editor->setPlainText("main() { x = 7; exit(99); };");
    page->saveSources();
    QCOMPARE(listTree(rig.path("plc/hard")), QStringList{"b.plc"});
    QCOMPARE(rig.read("plc/hard/b.plc"), QByteArray("main() { x = 7; exit(99); };"));
}

// The file of a new program taken by a folder: the operator is told, nothing else changes.
void TstKTabPlcBuilder::unwritableFileIsReported()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    QVERIFY(rig.write("plc/hard/inc.h", "#define X 1\n"));
    // A folder that already has the wanted file name makes the write fail whatever rights the test
    // runs with. A read-only file would not stop an administrator account.
    QVERIFY(QDir().mkpath(rig.path("plc/hard/M10.plc")));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->addSource();
    answerInputBox(*page, "M10");
    // Taken after the entry is added and before the save, so any file the failed save makes or
    // damages shows up as a difference.
    const QMap<QString, QByteArray> before = filesBelow(rig.path("plc/hard"));
    // The collector and the log start after loading, so the single message expected below can come
    // from the save alone.
    MessageCollector messages;
    LogCapture log;
    page->saveSources();
    const QString path = rig.path("plc/hard/M10.plc");
    QCOMPARE(messages.texts(), QStringList{"Error writing file: " + path});
    QCOMPARE(messages.messages().value(0).level, 1);
    QVERIFY(log.contains("ERROR:WRITE-PLC:" + path));
    QCOMPARE(filesBelow(rig.path("plc/hard")), before);
    // filesBelow() leaves folders out, so this check is what shows that the folder was not
    // replaced by a file.
    QVERIFY(QFileInfo(path).isDir());
    // The edit stays in memory.
    QCOMPARE(rig.builder()->sources().last()->name, QStringLiteral("M10"));
}

// A profile without "plc/soft" (the factory profile): the soft-PLC page makes the folder when
// it saves, so the program is on disk and a page made after a restart finds it.
void TstKTabPlcBuilder::saveMakesTheMissingFolder()
{
    PlcPageRig rig;
    QVERIFY(!QFileInfo::exists(rig.path("plc/soft")));
    {
        auto page = shownPage(KTabPlcBuilder::SoftPlc);
        page->addSource();
        answerInputBox(*page, "follow");
        page->editor->setPlainText(
            QStringLiteral("main()\n{\n gvarset(7001, gvarget(7000));\n};\n"));
        MessageCollector messages;
        page->saveSources();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(" | ")));
    }
    QCOMPARE(rig.read("plc/soft/FOLLOW.plc"),
             QByteArray("main()\n{\n gvarset(7001, gvarget(7000));\n};\n"));
    auto again = shownPage(KTabPlcBuilder::SoftPlc);
    QCOMPARE(again->sourceList->count(), 1);
    QCOMPARE(again->sourceList->item(0)->text(), QStringLiteral("FOLLOW"));
}

void TstKTabPlcBuilder::addBoxNames_data()
{
    // `include` picks which add box is used, `entry` is the name expected in its list (empty for
    // none), and `refused` tells whether the error box must appear. An empty `entry` without
    // `refused` means the input is dropped silently.
    QTest::addColumn<bool>("include");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << false << ""
                           << "" << false;
    QTest::newRow("blanks") << false << "  "
                            << "" << false;
    QTest::newRow("slash") << false << "a/b"
                           << "" << true;
    QTest::newRow("backslash") << false << "a\\b"
                               << "" << true;
    QTest::newRow("parent") << false << ".."
                            << "" << true;
    // Two dots at the front are refused even when more text follows, although this name has no
    // folder separator in it.
    QTest::newRow("parent inside") << false << "..m10"
                                   << "" << true;
    QTest::newRow("umlaut") << false << QString::fromUtf8("ä") << QString::fromUtf8("Ä") << false;
    // Longer than the 255 units common file systems allow for a name. It still becomes an entry,
    // because nothing is written to disk until a save.
    QTest::newRow("300 characters") << false << QString(300, 'q') << QString(300, 'Q') << false;
    // Blanks at the ends are cut and the one inside stays: " m 10 " becomes "M 10".
    QTest::newRow("inner blanks") << false << " m 10 "
                                  << "M 10" << false;
    QTest::newRow("include empty") << true << ""
                                   << "" << false;
    QTest::newRow("include parent") << true << "../pins.h"
                                    << "" << true;
    QTest::newRow("include case kept") << true << " Func.h "
                                       << "Func.h" << false;
}

// Names typed into the add boxes: blank ones make nothing; one that would leave the folder is
// refused with a box; the others become entries (programs upper-case, includes as typed), and
// nothing is on disk.
void TstKTabPlcBuilder::addBoxNames()
{
    QFETCH(bool, include);
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(bool, refused);
    PlcPageRig rig;
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    if (include)
        page->addInclude();
    else
        page->addSource();
    // Kept to compare with later. When the name is not refused, the page may still hold this same
    // box after it was answered, and that must not be mistaken for an error box.
    KMessageBox *input = page->pageBox();
    QVERIFY(input);
    answerInputBox(*page, typed);
    const QStringList entries = entry.isEmpty() ? QStringList() : QStringList{entry};
    QCOMPARE(itemTexts(include ? page->includeList : page->sourceList), entries);
    // The other list must stay empty, so a name can't land among both programs and includes.
    QCOMPARE(itemTexts(include ? page->sourceList : page->includeList), QStringList());
    QCOMPARE(rig.builder()->sources().size() + rig.builder()->includes().size(), entries.size());
    if (refused) {
        QVERIFY(page->pageBox());
        QCOMPARE(page->pageBox()->style(), 1);
        QCOMPARE(boxText(1), QStringLiteral("\nInvalid file name."));
    } else {
        QVERIFY(!page->pageBox() || page->pageBox() == input);
    }
    // These are the rig's own two folders. A refused name such as "../pins.h" must not have left
    // anything elsewhere in the profile either.
    QCOMPARE(listTree(rig.profileFolder()), (QStringList{"plc/", "plc/hard/"}));
}

void TstKTabPlcBuilder::buildCurrentSource()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/M10.plc", GoodProgram));
    QVERIFY(rig.write("plc/hard/func.h", "#define X 1\n"));
    // The text is no valid image. It serves as a marker: if building one program wrote the image
    // file, these words would be gone at the end.
    QVERIFY(rig.write("plc/hard/eeprom.rom", "old image"));
    auto page = shownPage(KTabPlcBuilder::HardPlc);

    // Nothing is selected after the page is shown, so this first build covers the case without a
    // record. The include and then the program follow.
    page->buildCurrentSource();
    QCOMPARE(page->messagePane->toPlainText(),
             QStringLiteral("Nothing to build: PLC source file is not selected."));

    page->includeList->setCurrentRow(0);
    QCOMPARE(page->selectedRecord()->name, QStringLiteral("func.h"));
    page->buildCurrentSource();
    QCOMPARE(page->messagePane->toPlainText(),
             QStringLiteral("Please select PLC source file to build."));

    selectSource(*page, 0);
    page->buildCurrentSource();
    const QStringList lines = paneLines(*page);
    QCOMPARE(lines.value(0), QStringLiteral("M10: OK"));
    // The variable listing, then the function listing.
    const int variables = lines.indexOf("| Name                 | Line |  reg |");
    const int functions =
        lines.indexOf("| Name                 |   Node   | Instruct | Index | endl |");
    QVERIFY(variables > 0);
    QVERIFY(functions > variables);
    // The named registers take 0 to 31: the program's own variable comes after them.
    QVERIFY(lines.indexOf("| x                    |    0 |   32 |") > variables);
    // The first function stands two lines below the heading. The checks above have already ruled
    // out an index of -1, so this access starts from a real heading.
    QVERIFY(lines.at(functions + 2).startsWith("| main "));
    // The image and its file stay as they were.
    QVERIFY(!rig.builder()->image());
    QCOMPARE(rig.read("plc/hard/eeprom.rom"), QByteArray("old image"));
}

void TstKTabPlcBuilder::failedBuildAllKeepsTheOldImage()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    QVERIFY(rig.write("plc/hard/B.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    const QByteArray image = imageOf({{"A", GoodProgramCode}, {"B", GoodProgramCode}});
    // Guards the comparison that follows: imageOf() returns an empty array when it fails, and an
    // empty expected value would prove nothing.
    QVERIFY(!image.isEmpty());
    QCOMPARE(rig.read("plc/hard/eeprom.rom"), image);
    QVERIFY(page->romImageBuilt());
    QCOMPARE(paneLines(*page), (QStringList{"A: OK", "B: OK"}));

    selectSource(*page, 1);
    page->editor->setPlainText(BadProgram);
    // No save was asked for. Build-all takes the text from the editor, so the broken version of B
    // is what gets compiled.
    page->buildAll();
    // The image in memory goes while the file keeps the last good bytes. A failed build thus
    // leaves nothing ready to send, but doesn't destroy the earlier result on disk.
    QVERIFY(!rig.builder()->image());
    QCOMPARE(rig.read("plc/hard/eeprom.rom"), image);
    const QStringList lines = paneLines(*page);
    // A still gets its line although B fails, so the outcome of one program doesn't hide that of
    // another.
    QCOMPARE(lines.value(0), QStringLiteral("A: OK"));
    QVERIFY(!lines.contains("B: OK"));
    // No program comes of B: the compiler's messages follow, naming B's file and line; B has
    // a main, so nothing says it has none.
    QCOMPARE(lines.value(1), QStringLiteral("B.plc, Line 1: syntax error, unexpected END_STMT"));
    QVERIFY(!lines.contains("B: 'main()' not present!"));
    QVERIFY(lines.contains("1 error(s) were found."));
}

// The image's file taken by a folder: the operator is told and nothing can be sent.
void TstKTabPlcBuilder::unsavedImageIsReported()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    // As with the program file, a folder of the same name makes the save fail on any account.
    QVERIFY(QDir().mkpath(rig.path("plc/hard/eeprom.rom")));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    MessageCollector messages;
    page->buildAll();
    QCOMPARE(messages.texts(),
             QStringList{"PLC disk image not saved: " + rig.path("plc/hard/eeprom.rom")});
    QVERIFY(!page->romImageBuilt());
    // The programs compiled, yet the image is dropped because it couldn't be saved. sendPLC() then
    // gives the same answer as if nothing had been built, and no command reaches the board.
    QVERIFY(!rig.builder()->image());
    page->sendPLC();
    QCOMPARE(boxText(1), NotFoundText);
    QVERIFY(rig.cnc->deviceCommands().isEmpty());
}

// An extra board's page: its folder's programs, without aliases, into "plc.data/" + its name.
void TstKTabPlcBuilder::deviceBuildAllWritesTheBoardsImage()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/head/A.plc", GoodProgram));
    // A program with the same name but different code stands one folder up. Had the page read that
    // one, the image would not match the one expected below.
    QVERIFY(rig.write("plc/hard/A.plc", CallProgram));
    // This item gives A an alias for the main board's programs. The board's page must leave it
    // out, which the empty alias checked below shows.
    rig.cnc->addItem(QStringLiteral("plc-hardware-cfg"), QString())
        ->setAttribute("aliases", "A;B/");
    KTabPlcBuilder page(nullptr, KTabPlcBuilder::DevicePlc);
    // The name has to be set before show(), because showing loads the folder and the name tells
    // which one.
    page.deviceName = "head";
    page.resize(1024, 600);
    page.show();
    QCOMPARE(itemTexts(page.sourceList), QStringList{"A"});
    QVERIFY(page.selectedRecord() == nullptr);
    QCOMPARE(rig.builder()->sources().first()->aliases, QString());
    page.buildAll();
    QVERIFY(page.romImageBuilt());
    QCOMPARE(rig.read("plc.data/head"), imageOf({{"A", GoodProgramCode}}));
    QVERIFY(!QFile::exists(rig.path("plc/hard/eeprom.rom")));
}

void TstKTabPlcBuilder::sendNeedsABuildAll()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/M10.plc", GoodProgram));
    QVERIFY(rig.write("plc/hard/eeprom.rom", "old image"));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    QVERIFY(page->romImageBuilt());
    selectSource(*page, 0);
    // Building a single program after a good build-all makes the image unavailable again.
    // sendPLC() then refuses, although eeprom.rom from the build-all is still on disk.
    page->buildCurrentSource();
    page->sendPLC();
    QVERIFY(page->pageBox());
    QCOMPARE(page->pageBox()->style(), 1);
    QCOMPARE(boxText(1), NotFoundText);
    QVERIFY(rig.cnc->deviceCommands().isEmpty());
    // The refusal must also leave the block timer unarmed, or blocks could follow later.
    QVERIFY(!page->burnTimer()->isActive());
}

void TstKTabPlcBuilder::sendChecksFirmwareForCalls()
{
    // Just below 15.037, the first firmware that takes call instructions. The build itself goes
    // through, and the check comes when sending.
    PlcPageRig rig(15.036);
    QVERIFY(rig.write("plc/hard/M10.plc", CallProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    page->sendPLC();
    QCOMPARE(page->pageBox()->style(), 1);
    QCOMPARE(boxText(1), CallsText);
    QVERIFY(page->functionCallSeen());
    QVERIFY(rig.cnc->deviceCommands().isEmpty());

    // A build-all of an image without calls clears the flag: the image flashes on 15.036.
    QVERIFY(rig.write("plc/hard/M10.plc", GoodProgram));
    // Reloads the program just written. The flag belongs to the built image, so it takes this
    // reload and a new build-all to change it.
    page->hide();
    page->show();
    page->buildAll();
    QVERIFY(!page->functionCallSeen());
    page->sendPLC();
    QCOMPARE(page->pageBox()->style(), 4);
    QCOMPARE(boxText(4), FlashingText);
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 1);
    // Runs the flash to its end without waiting: the block timer is fired while it is active, then
    // the end timer. fireTimer() returns false for a timer that isn't running, which passes the
    // turn to the other.
    while (page->burnTimer()->isActive() || page->burnEndTimer()->isActive()) {
        if (!fireTimer(page->burnTimer()))
            fireTimer(page->burnEndTimer());
    }
    // Clears the recorded commands, so the check for an empty list below sees nothing from the
    // finished flash.
    rig.cnc->clearTrace();

    // With calls again the flag is set at the build, whatever a build elsewhere left in the
    // compiler's counter; 15.037 runs them.
    QVERIFY(rig.write("plc/hard/M10.plc", CallProgram));
    page->hide();
    page->show();
    page->buildAll();
    QVERIFY(page->functionCallSeen());
    // Called on the class, not on an object, so this changes compiler state shared by all
    // builders. The next send must still be refused, by the flag stored at the build.
    KPLCBuilder::setCompilerOptions(false, false, false, false, false);
    page->sendPLC();
    QCOMPARE(boxText(1), CallsText);
    QVERIFY(rig.cnc->deviceCommands().isEmpty());
    // The image is not built again. Raising the version alone lets it through, so the check reads
    // the firmware at the time of sending.
    rig.cnc->boardFirmwareVersion = 15.037;
    page->sendPLC();
    QCOMPARE(page->pageBox()->style(), 4);
    QCOMPARE(boxText(4), FlashingText);
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 1);
}

void TstKTabPlcBuilder::flashSendsEveryBlock_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("interval");
    // The interval changes between 17.1 and 17.101: the version is compared as a number, and 17.1
    // is the smaller one. Faster steps of 10 ms are for the newer firmware, 50 ms for the others.
    QTest::newRow("17.101") << 17.101 << 10;
    QTest::newRow("17.1") << 17.1 << 50;
    QTest::newRow("15.037") << 15.037 << 50;
}

// The image of two programs (256 bytes, two blocks), one block a step, the end marker 50 ms
// after the last, the progress box tagged, stepped and rejected.
void TstKTabPlcBuilder::flashSendsEveryBlock()
{
    QFETCH(double, firmware);
    QFETCH(int, interval);
    PlcPageRig rig(firmware);
    QVERIFY(rig.write("plc/hard/A.plc", CallProgram));
    QVERIFY(rig.write("plc/hard/B.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    const QByteArray image = rig.read("plc/hard/eeprom.rom");
    // Two blocks of 128 bytes. The number of timer steps below depends on this size, so a change
    // to the two programs that alters it would break the count.
    QCOMPARE(image.size(), 256);
    page->sendPLC();
    // The pointer turns null when the box is deleted, which lets the last line check that the box
    // really went and was not just hidden.
    QPointer<KMessageBox> box = page->pageBox();
    QVERIFY(box);
    QCOMPARE(box->style(), 4);
    QCOMPARE(boxText(4), FlashingText);
    QCOMPARE(box->popup()->tag, 100);
    QVERIFY(box->isVisible());
    QCOMPARE(rig.cnc->romFlashDriver(), ZelCNC::RomFlashDriver::Page);
    QCOMPARE(page->burnTimer()->interval(), interval);
    // The first block goes out within sendPLC(), before any timer step. The second follows on the
    // first step, and the third step finds nothing left to send.
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 1);
    QVERIFY(fireTimer(page->burnTimer()));
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 2);
    QCOMPARE(page->burnTimer()->interval(), interval);
    // The step that finds the end arms the end marker.
    QVERIFY(fireTimer(page->burnTimer()));
    QVERIFY(!page->burnTimer()->isActive());
    QVERIFY(page->burnEndTimer()->isActive());
    QCOMPARE(page->burnEndTimer()->interval(), 50);
    QVERIFY(fireTimer(page->burnEndTimer()));
    const QList<RomWrite> writes = romWrites(rig.cnc->deviceCommands());
    // Two blocks and the end marker. With the image starting at sector 64, bytes 0 to 127 go to 64
    // and bytes 128 to 255 go to 65.
    QCOMPARE(writes.size(), 3);
    QCOMPARE(writes[0].sector, 64);
    QCOMPARE(writes[0].bytes, image.left(128));
    QCOMPARE(writes[1].sector, 65);
    QCOMPARE(writes[1].bytes, image.mid(128));
    QVERIFY(writes[2].isEnd());
    QCOMPARE(rig.cnc->romFlashDriver(), ZelCNC::RomFlashDriver::None);
    QVERIFY(!page->pageBox());
    QVERIFY(!KMessageBox::Content_Progress.popup->isVisible());
    // The deletion may be left to the event loop, so it is waited for.
    QTRY_VERIFY(!box);
}

void TstKTabPlcBuilder::flashWaitsForTheConfiguration()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    rig.cnc->setNotConfigured(true);
    page->sendPLC();
    // While the controller isn't configured, the page tries again every second in place of
    // sending. A step in this state changes nothing.
    QCOMPARE(page->burnTimer()->interval(), 1000);
    QVERIFY(fireTimer(page->burnTimer()));
    QCOMPARE(page->burnTimer()->interval(), 1000);
    QVERIFY(rig.cnc->deviceCommands().isEmpty());
    // Waiting doesn't claim the flash, so another driver can still take it.
    QCOMPARE(rig.cnc->romFlashDriver(), ZelCNC::RomFlashDriver::None);
    rig.cnc->setNotConfigured(false);
    QVERIFY(fireTimer(page->burnTimer()));
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 1);
    // Once the first block is out, the interval drops from the one-second retry to the normal step
    // for this rig's firmware.
    QCOMPARE(page->burnTimer()->interval(), 10);
}

// A second send starts again at block 0; the configuration push takes a running flash over and
// the page's loop ends without its end marker.
void TstKTabPlcBuilder::flashRestartsAndGivesWayToThePush()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", CallProgram));
    QVERIFY(rig.write("plc/hard/B.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    page->sendPLC();
    page->sendPLC();
    QList<RomWrite> writes = romWrites(rig.cnc->deviceCommands());
    // One block from each call. Both carry sector 64; had the second send continued the first run,
    // its block would have gone to 65.
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].sector, 64);
    QCOMPARE(writes[1].sector, 64);

    MessageCollector messages;
    // The push gets the flash although the page holds it. The page isn't told at that moment and
    // finds out on its next timer step.
    QVERIFY(rig.cnc->beginRomFlash(ZelCNC::RomFlashDriver::Push));
    QVERIFY(fireTimer(page->burnTimer()));
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 2);
    QVERIFY(!page->burnTimer()->isActive());
    // The end marker must stay out here. It would reach the board in the middle of the image that
    // the push is now sending.
    QVERIFY(!page->burnEndTimer()->isActive());
    QVERIFY(!page->pageBox());
    QCOMPARE(messages.texts(),
             QStringList{"PLC disk image reflashing stopped: the controller configuration "
                         "flashes the image"});
    // The page stops without releasing the flash, since it no longer holds it. Resetting the
    // driver here would take it away from the push.
    QCOMPARE(rig.cnc->romFlashDriver(), ZelCNC::RomFlashDriver::Push);
}

// The page never shown: the folder reloaded, built into the image, saved, and flashed with
// the progress box; on another kind nothing happens.
void TstKTabPlcBuilder::buildAllShadowReloadsBuildsAndFlashes()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    KTabPlcBuilder soft(nullptr, KTabPlcBuilder::SoftPlc);
    LogCapture log;
    soft.buildAllShadow();
    // The refusal goes to the log, and the missing image file shows that the soft page left the
    // hard-PLC folder alone.
    QVERIFY(log.contains("ERROR:::BUILD-ALL-SHADOW::for Hard PLC only!"));
    QVERIFY(!QFile::exists(rig.path("plc/hard/eeprom.rom")));

    KTabPlcBuilder page(nullptr, KTabPlcBuilder::HardPlc);
    // The page was not shown, so this call has to read the folder itself before it builds.
    page.buildAllShadow();
    QVERIFY(log.contains("Shadow-Build::All OK"));
    QCOMPARE(rig.read("plc/hard/eeprom.rom"), imageOf({{"A", GoodProgramCode}}));
    QVERIFY(page.romImageBuilt());
    QVERIFY(page.pageBox());
    QCOMPARE(page.pageBox()->style(), 4);
    QCOMPARE(boxText(4), FlashingText);
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 1);
    // Fires the block timer until it is no longer active, whatever number of blocks the image has.
    // The end timer is left for the next check.
    while (fireTimer(page.burnTimer())) {
    }
    QVERIFY(fireTimer(page.burnEndTimer()));
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).last().sector, 0xFFFF);
    QVERIFY(romWrites(rig.cnc->deviceCommands()).last().isEnd());
    QVERIFY(!page.pageBox());

    // A failed program flashes nothing and keeps the image.
    QVERIFY(rig.write("plc/hard/B.plc", BadProgram));
    rig.cnc->clear();
    // The folder is read again, so the broken B.plc just written takes part. The file keeps the
    // image of A alone from the first run.
    page.buildAllShadow();
    QVERIFY(rig.cnc->deviceCommands().isEmpty());
    QVERIFY(!page.pageBox());
    QCOMPARE(rig.read("plc/hard/eeprom.rom"), imageOf({{"A", GoodProgramCode}}));
}

// A page that goes while it flashes leaves the flash free for the next run and its box closed.
void TstKTabPlcBuilder::closingThePageEndsItsFlash()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/A.plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->buildAll();
    page->sendPLC();
    QCOMPARE(rig.cnc->romFlashDriver(), ZelCNC::RomFlashDriver::Page);
    QVERIFY(KMessageBox::Content_Progress.popup->isVisible());
    // Destroys the page with blocks still to send. The progress content is static and outlives it,
    // so the destructor has to close the popup as well as release the flash.
    page.reset();
    QCOMPARE(rig.cnc->romFlashDriver(), ZelCNC::RomFlashDriver::None);
    QVERIFY(!KMessageBox::Content_Progress.popup->isVisible());
}

void TstKTabPlcBuilder::sendDevPLCRestartsEveryBoard()
{
    PlcPageRig rig;
    rig.cnc->addItem("cnc-multidev-count", 2.0);
    // The item names count from 1, while multidev() counts from 0.
    for (int n = 1; n <= 2; ++n) {
        KXmlItem *item =
            rig.cnc->addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
        item->setAttribute("enabled", "no");
    }
    rig.cnc->initMultidev();
    QCOMPARE(rig.cnc->multidevCount(), 2);
    // Puts both boards into a state that differs from a restart: timer stopped and stage 9.
    // Finding stage 0 and a running timer afterwards can then be put down to sendDevPLC().
    for (int i = 0; i < 2; ++i) {
        rig.cnc->multidev(i)->configureTimer.stop();
        rig.cnc->multidev(i)->configureStage = 9;
    }
    KTabPlcBuilder page(nullptr, KTabPlcBuilder::DevicePlc);
    // The page belongs to one named board, yet the restart below is expected on both.
    page.deviceName = "head";
    page.sendDevPLC();
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(rig.cnc->multidev(i)->configureStage, 0);
        QVERIFY(rig.cnc->multidev(i)->configureTimer.isActive());
    }
}

// Saving the tools document reloads it; saving another profile file reloads nothing.
void TstKTabPlcBuilder::profileDocumentsReload()
{
    PlcPageRig rig;
    const QByteArray tools = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-tools "
                             "version=\"1.0\">\n<value name=\"tool-diameter-9\">%1</value>\n"
                             "</zelcnc-tools>\n";
    // replace() changes the array it is called on, so a copy is used and the "%1" in `tools` stays
    // for the later versions.
    QVERIFY(rig.write("cnc-tools.xml", QByteArray(tools).replace("%1", "3")));
    QVERIFY(rig.write("cnc-config.xml", "<config/>\n"));
    auto page = shownPage(KTabPlcBuilder::ProfileXml);
    QCOMPARE(itemTexts(page->sourceList), (QStringList{"cnc-config.xml", "cnc-tools.xml"}));
    // The file with the value 3 is on disk and shown, but not read into the core. The 4 found
    // after the save must therefore come from a reload.
    QVERIFY(!rig.cnc->getItem("tool-diameter-9"));

    selectSource(*page, 1);
    page->editor->setPlainText(QString::fromUtf8(QByteArray(tools).replace("%1", "4")));
    page->saveCurrentSource();
    QVERIFY(rig.cnc->getItem("tool-diameter-9"));
    QCOMPARE(rig.cnc->getItem("tool-diameter-9")->Value, 4.0);

    // Another tools file on disk stays unread when the other document is saved.
    QVERIFY(rig.write("cnc-tools.xml", QByteArray(tools).replace("%1", "5")));
    // The three values tell the cases apart: 3 was never loaded, 4 came with the save, and 5 now
    // waits on disk. If saving cnc-config.xml reloaded the tools, the last check would find 5.
    selectSource(*page, 0);
    page->editor->setPlainText("<config a=\"1\"/>\n");
    page->saveCurrentSource();
    QCOMPARE(rig.read("cnc-config.xml"), QByteArray("<config a=\"1\"/>\n"));
    QCOMPARE(rig.cnc->getItem("tool-diameter-9")->Value, 4.0);
}

void TstKTabPlcBuilder::hardXmlReloadsThePlcDocument()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/plc-config.xml", "<plc-configuration version=\"1.0\"/>\n"));
    auto page = shownPage(KTabPlcBuilder::HardXml);
    QCOMPARE(itemTexts(page->sourceList), QStringList{"plc-config.xml"});
    selectSource(*page, 0);
    LogCapture log;
    page->saveCurrentSource();
    QVERIFY(log.contains("KTabPlcBuilder::saveCurrentSource() plc-config.xml"));
    // Just the start of the log line is compared, as what follows the bracket may vary.
    bool reloaded = false;
    for (const QString &line : log.lines())
        reloaded = reloaded || line.startsWith("loadXmlPLC(");
    QVERIFY(reloaded);
}

void TstKTabPlcBuilder::macroPageSavesAllAndReloadsOnce()
{
    PlcPageRig rig;
    QVERIFY(rig.write("macros/M100", "G0 X1\n"));
    QVERIFY(rig.write("macros/T1", "G0 Y1\n"));
    QVERIFY(rig.write("macros/readme", "not a macro\n"));
    auto page = shownPage(KTabPlcBuilder::MacroFiles);
    QCOMPARE(itemTexts(page->sourceList), (QStringList{"M100", "T1"}));
    // With no entry shown, the text set directly in the record below can't be overwritten from the
    // editor when the save commits.
    QVERIFY(!page->sourceList->currentItem());
    rig.builder()->sources().at(1)->text = "G0 Y2\n";
    MessageCollector messages;
    // On this kind of page, saving the current source writes every macro. T1 is saved although it
    // was not selected.
    page->saveCurrentSource();
    QCOMPARE(rig.read("macros/T1"), QByteArray("G0 Y2\n"));
    QCOMPARE(rig.read("macros/M100"), QByteArray("G0 X1\n"));
    int reloads = 0;
    for (const QString &text : messages.texts())
        reloads += text.startsWith("Macros reloaded") ? 1 : 0;
    // One reload for the whole save, not one per file written.
    QCOMPARE(reloads, 1);
}

void TstKTabPlcBuilder::xmlValidateReportsErrors()
{
    PlcPageRig rig;
    auto page = shownPage(KTabPlcBuilder::ProfileXml);
    // An empty text has no root element, so it is an error to the validator and not a valid empty
    // document.
    page->editor->clear();
    page->xmlValidate();
    const QStringList lines = paneLines(*page);
    QCOMPARE(lines.value(0), QStringLiteral("XML validator: Error found in the XML structure."));
    QCOMPARE(lines.value(1), QStringLiteral("(2)Error="));
    QCOMPARE(lines.size(), 4);

    page->editor->setPlainText("<a><b/></a>");
    page->xmlValidate();
    QCOMPARE(page->messagePane->toPlainText(), QStringLiteral("XML validator: No Error found."));
}

void TstKTabPlcBuilder::removal_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("selectedAfter");
    // The row selected afterwards is the removed one minus one, but not below 0. Removing row 0 of
    // A, B, C leaves B at row 0; removing row 1 leaves A at row 0; removing the only entry leaves
    // nothing.
    QTest::newRow("the first of three") << QStringList{"A", "B", "C"} << 0 << "B";
    QTest::newRow("the middle of three") << QStringList{"A", "B", "C"} << 1 << "A";
    QTest::newRow("the only one") << QStringList{"A"} << 0 << "";
}

// The confirmation names the file; OK deletes it, tells the operator and selects the record now
// before it (the first one when it was the first, none when the list is empty).
void TstKTabPlcBuilder::removal()
{
    QFETCH(QStringList, files);
    QFETCH(int, row);
    QFETCH(QString, selectedAfter);
    PlcPageRig rig;
    for (const QString &name : files)
        QVERIFY(rig.write("plc/hard/" + name + ".plc", GoodProgram));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    selectSource(*page, row);
    const QString path = rig.path("plc/hard/" + files.at(row) + ".plc");
    page->removeCurrentSource();
    QCOMPARE(page->pageBox()->style(), 0);
    QCOMPARE(boxText(0), "\nRemove PLC file:\n\n" + path + "\n\nAre you sure?");
    // Asking must not delete: the file stays until the box is accepted.
    QVERIFY(QFile::exists(path));
    MessageCollector messages;
    page->pageBox()->accept();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(messages.texts(), QStringList{"File removed: " + path});
    QStringList rest = files;
    rest.removeAt(row);
    QCOMPARE(itemTexts(page->sourceList), rest);
    QCOMPARE(rig.builder()->sources().size(), rest.size());
    QCOMPARE(page->selectedRecord() ? page->selectedRecord()->name : QString(), selectedAfter);
    // The list and the editor show the record now selected.
    QCOMPARE(page->currentSourceName(), selectedAfter);
    QCOMPARE(page->editor->toPlainText(),
             selectedAfter.isEmpty() ? QString() : QString::fromLatin1(GoodProgram));
}

void TstKTabPlcBuilder::removalOfAnUnsavedEntry()
{
    PlcPageRig rig;
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->addSource();
    answerInputBox(*page, "m20");
    page->removeCurrentSource();
    MessageCollector messages;
    page->pageBox()->accept();
    // There was no file to delete, so no "File removed" message may appear. The entry just goes
    // from memory.
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(itemTexts(page->sourceList), QStringList());
    QVERIFY(!page->selectedRecord());
    // A commit now writes nowhere.
    page->saveSources();
    QCOMPARE(listTree(rig.path("plc/hard")), QStringList());
}

// The include shown goes: nothing is selected or shown, and a later commit writes nowhere.
void TstKTabPlcBuilder::removalOfTheShownInclude()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/a.h", "#define A 1\n"));
    QVERIFY(rig.write("plc/hard/b.h", "#define B 2\n"));
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    page->includeList->setCurrentRow(0);
    QCOMPARE(page->selectedRecord()->name, QStringLiteral("a.h"));
    page->removeCurrentInclude();
    const QString path = rig.path("plc/hard/a.h");
    QCOMPARE(boxText(0), "\nRemove PLC include file:\n\n" + path + "\n\nAre you sure?");
    MessageCollector messages;
    page->pageBox()->accept();
    QCOMPARE(messages.texts(), QStringList{"File removed: " + path});
    QCOMPARE(itemTexts(page->includeList), QStringList{"b.h"});
    QVERIFY(!page->selectedRecord());
    QVERIFY(page->editor->toPlainText().isEmpty());
    // Text typed while nothing is selected belongs to no record. The save must neither bring a.h
    // back nor put this text into b.h, which would otherwise read "#define B 3".
    page->editor->setPlainText("#define B 3\n");
    page->saveSources();
    QCOMPARE(listTree(rig.path("plc/hard")), QStringList{"b.h"});
    QCOMPARE(rig.read("plc/hard/b.h"), QByteArray("#define B 2\n"));
}

void TstKTabPlcBuilder::hideAndShowKeepTheEdit()
{
    PlcPageRig rig;
    QVERIFY(rig.write("plc/hard/M01.plc", GoodProgram));
    QVERIFY(rig.write("plc/hard/M03.plc", GoodProgram));
    // The alias is set before the page loads, so the list shows "M03 (SPINDLE)" while the record's
    // name stays "M03". Finding the entry again after hide and show must go by the name, not by
    // the label.
    rig.cnc->addItem(QStringLiteral("plc-hardware-cfg"), QString())
        ->setAttribute("aliases", "M03;SPINDLE/");
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    selectSource(*page, 1);
    QCOMPARE(page->sourceList->currentItem()->text(), QStringLiteral("M03 (SPINDLE)"));
    page->editor->setPlainText("main() { x = 5; exit(99); };");
    // Hiding keeps the name and the unsaved text in a snapshot, because the next show throws the
    // loaded records away and reads the folder anew.
    page->hide();
    QCOMPARE(page->currentSourceName(), QStringLiteral("M03"));
    QVERIFY(page->snapshot());
    QCOMPARE(page->snapshot()->text, QStringLiteral("main() { x = 5; exit(99); };"));

    page->show();
    // The snapshot is used up by the show, so an old edit can't come back a second time.
    QVERIFY(!page->snapshot());
    QVERIFY(page->selectedRecord());
    QCOMPARE(page->selectedRecord()->name, QStringLiteral("M03"));
    QCOMPARE(page->sourceList->currentRow(), 1);
    QCOMPARE(page->editor->toPlainText(), QStringLiteral("main() { x = 5; exit(99); };"));
    // Reloaded from the file: the edit is in the editor only until the next commit.
    QCOMPARE(page->selectedRecord()->text, QString::fromLatin1(GoodProgram));
    QCOMPARE(page->currentSourceName(), QStringLiteral("M03"));
}

void TstKTabPlcBuilder::fontSteps()
{
    PlcPageRig rig;
    auto page = shownPage(KTabPlcBuilder::ProfileXml);
    // family() gives the name that was asked for, so this holds on a machine without that font
    // too.
    QCOMPARE(page->editor->font().family(), QStringLiteral("Droid Sans Mono"));
    QVERIFY(page->editor->font().bold());
    // The sizes run from 6 to 20, which is 14 steps, so 30 calls are sure to hit the limit from
    // any start between them.
    for (int i = 0; i < 30; ++i)
        page->incFont();
    QCOMPARE(page->editor->font().pointSize(), 20);
    for (int i = 0; i < 30; ++i)
        page->decFont();
    QCOMPARE(page->editor->font().pointSize(), 6);
    // One step up from the bottom gives 7 at once: the extra calls at the limit were dropped, not
    // counted.
    page->incFont();
    QCOMPARE(page->editor->font().pointSize(), 7);
}

void TstKTabPlcBuilder::smallButtonsFollowTheHeight()
{
    PlcPageRig rig;
    auto page = shownPage(KTabPlcBuilder::HardPlc);
    // The loops below would pass on empty lists, so the number of buttons is fixed first.
    QCOMPARE(page->smallButtons.size(), 5);
    QCOMPARE(page->largeButtons.size(), 3);
    // The last height that gets the small size. At 350 the small buttons grow from 30 to 40 while
    // the large ones stay at 60.
    page->resize(1024, 349);
    // A top-level window may take its new size through the window system, so the height is waited
    // for before the buttons are measured.
    QTRY_COMPARE(page->height(), 349);
    for (const KSvgButton *button : page->smallButtons)
        QCOMPARE(button->size(), QSize(30, 30));
    for (const KSvgButton *button : page->largeButtons)
        QCOMPARE(button->size(), QSize(60, 60));
    page->resize(1024, 350);
    QTRY_COMPARE(page->height(), 350);
    for (const KSvgButton *button : page->smallButtons)
        QCOMPARE(button->size(), QSize(40, 40));
    for (const KSvgButton *button : page->largeButtons)
        QCOMPARE(button->size(), QSize(60, 60));
}

// The class is declared with Q_OBJECT in a source file, so its generated moc code has to be
// included here, after the class definition.
ZEL_TEST(TstKTabPlcBuilder)
#include "tst_ktabplcbuilder.moc"
