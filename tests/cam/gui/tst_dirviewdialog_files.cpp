/*
 * Drives a DirViewDialog through copying, creating and removing, then compares three things: the
 * files on disk, the entries in the tree, and the box or message shown. Each test lays out its
 * files first, opens a browser over them, makes an entry current and then triggers the operation
 * by a key or a button's signal. Changes meant to surprise the browser, such as a source deleted
 * after listing, come after the entry was made current. Questions are expected at once, while the
 * boxes that report a failure come later and have to be waited for. The rig is shared by all tests
 * and reset before each one.
 */
#include "browserrig.h"
#include "filesrig.h"

#include <cam/gui/dirviewdialog.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

// The browser's file operations offscreen on the fixture profile's core object: copies into
// the destination folder (confirmed, replacing whole, failing without loss), new folders from
// the on-screen keyboard, removals of files and empty folders with the entry that becomes
// current, the root folders and what lies above them kept; every box answered by keys.
class TstDirViewDialogFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copyIntoMissingDestination();
    void copyReplacesWhole();
    void copyFailures_data();
    void copyFailures();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void newFolder_data();
    void newFolder();
    void removeFile_data();
    void removeFile();
    void removeFolder_data();
    void removeFolder();

private:
    // A browser over `roots` (the "cnc-dnc-folder" value) listing files, loaded and shown.
    DirViewDialog *open(const QString &roots = QString());
    // The current entry made the one of `path`.
    static bool select(DirViewDialog *browser, const QString &path);
    // The text of the browser's open box; empty without one.
    static QString boxText(const DirViewDialog *browser);
    // The text expected in the box of a failed copy. `target` is the full path of the file to be
    // made, although the text calls it a folder.
    static QString copyFailed(const QString &source, const QString &target);

    // Made once in initTestCase(); tests reach the core's settings and the recorded operator
    // messages through it.
    std::unique_ptr<FilesRig> m_rig;
    // The browsers made by open(), for cleanup() to delete. QPointer turns null if a widget is
    // destroyed earlier, so no dangling pointer stays in the list.
    QList<QPointer<QWidget>> m_made;
};

void TstDirViewDialogFiles::initTestCase()
{
    // Resources linked in from a static library are not registered by themselves; this does it
    // before the first widget is made.
    Q_INIT_RESOURCE(zelcnc);
    m_rig = std::make_unique<FilesRig>();
}

void TstDirViewDialogFiles::init()
{
    // Qt Test calls init() before every data row too, not just once per test function.
    m_rig->reset();
}

void TstDirViewDialogFiles::cleanup()
{
    // A failed QVERIFY returns from the test function at once, so deletion at the end of a test
    // would be skipped. cleanup() runs either way.
    deleteBrowserWidgets(m_made);
    // A box left open by a failed test would take the next test's keys.
    QTRY_VERIFY(!KMessageBox::Content_Ok.popup || KMessageBox::Content_Ok.popup->isHidden());
}

DirViewDialog *TstDirViewDialogFiles::open(const QString &roots)
{
    // Without `roots` the folder setting stays as the rig's reset left it.
    if (!roots.isEmpty())
        m_rig->core->xml_cfg.dnc_folder = roots;
    auto *browser = new DirViewDialog(0, nullptr, true);
    m_made << browser;
    // Set ahead of loadTreeStart(), so that the tree is loaded with files as well as folders.
    browser->foldersOnly = 0;
    browser->loadTreeStart();
    browser->show();
    // The on-screen keyboard opens over the active window.
    QApplication::setActiveWindow(browser);
    return browser;
}

bool TstDirViewDialogFiles::select(DirViewDialog *browser, const QString &path)
{
    // The outcome is read back from currentPath(): a path that did not become current gives false
    // and fails the caller's QVERIFY at that step, not at a later and less clear one.
    browser->makeView(path);
    return browser->currentPath() == path;
}

QString TstDirViewDialogFiles::boxText(const DirViewDialog *browser)
{
    // Box, content and label are each checked, so a box that is missing shows up as a text
    // mismatch instead of a crash.
    const KMessageBox *box = browser->messageBox();
    return box && box->content && box->content->label ? box->content->label->text() : QString();
}

QString TstDirViewDialogFiles::copyFailed(const QString &source, const QString &target)
{
    // For a.nc copied into its own folder both paths are the same: "Cannot copy File:" + jobs/a.nc
    // + " to Folder:" + jobs/a.nc, with no space after either colon.
    return QStringLiteral("Cannot copy File:") + source + QStringLiteral(" to Folder:") + target;
}

// The destination deleted after it was chosen: the box 100 ms later, not at once; OK closes
// it and the keys are the browser's again.
void TstDirViewDialogFiles::copyIntoMissingDestination()
{
    // The folder has to exist when the browser opens, or it would have no entry to choose as the
    // destination.
    QVERIFY(QDir().mkpath(FilesRig::job("dest")));
    QVERIFY(writeTestFile(FilesRig::job("a.nc"), "G0 X1\n"));
    QVERIFY(writeTestFile(FilesRig::job("b.nc"), "G0 X2\n"));
    DirViewDialog *browser = open();
    QVERIFY(select(browser, FilesRig::job("dest")));
    emit browser->selectButton()->released();
    QCOMPARE(browser->destinationFolder(), FilesRig::job("dest"));
    QCOMPARE(browser->destinationLabel()->text(), FilesRig::job("dest"));
    // Deleted behind the browser's back: the destination stays chosen although nothing is there
    // any more.
    QVERIFY(QDir(FilesRig::job("dest")).removeRecursively());
    QVERIFY(select(browser, FilesRig::job("a.nc")));

    QElapsedTimer clock;
    // Started before the button's signal, so the measured time covers the whole delay.
    clock.start();
    emit browser->copyButton()->released();
    // No event loop has run since the signal, so a box here could only have been opened directly
    // by the button's handler.
    QVERIFY(!browser->messageBox());
    QTRY_VERIFY(browser->messageBox());
    // Qt's coarse timers may fire up to 5 % early, so a 100 ms delay can end after 95 ms; 90
    // leaves room for that.
    QVERIFY(clock.elapsed() >= 90);
    QCOMPARE(boxText(browser), QStringLiteral("Error: Destination folder \"") +
                                   FilesRig::job("dest") + QStringLiteral("\"\ndoes not exist."));
    // Style 1 is expected of the boxes that only report, style 0 of those that ask.
    QCOMPARE(browser->messageBox()->style(), 1);
    // Keys are sent to the browser, not to the box, so this also checks that an open box gets
    // them.
    QTest::keyClick(browser, Qt::Key_Return);
    QVERIFY(!browser->messageBox());
    // a.nc is current and b.nc is the entry below it, so Down moves the tree only if the closed
    // box no longer takes the keys.
    QTest::keyClick(browser, Qt::Key_Down);
    QCOMPARE(browser->currentPath(), FilesRig::job("b.nc"));
    // The failed copy must not create the missing folder on its way.
    QVERIFY(!QFileInfo::exists(FilesRig::job("dest")));
}

// Over a file of the same name: asked first, then replaced by the source's bytes; the entry
// of the copy is current, once.
void TstDirViewDialogFiles::copyReplacesWhole()
{
    // The CR LF line ends and the byte 0xfc, which is not valid UTF-8 by itself, would be changed
    // by a copy that goes through decoded text.
    const QByteArray job("G0 X1 Y2\r\nG1 X3 F100\r\n\xfc\r\n");
    QVERIFY(writeTestFile(FilesRig::job("a.nc"), job));
    // 32 bytes, to be replaced by 25: overwriting without truncating would leave the last 7 old
    // bytes behind the new ones.
    QVERIFY(writeTestFile(FilesRig::job("dest/a.nc"), "old and longer than the new one\n"));
    QVERIFY(writeTestFile(FilesRig::job("dest/z.nc"), "G0 X9\n"));
    DirViewDialog *browser = open();
    // Making z.nc current needs the entries of dest in the tree, so the copy meets an a.nc entry
    // that is already listed. Adding another would give a.nc twice below.
    QVERIFY(select(browser, FilesRig::job("dest/z.nc")));
    QVERIFY(select(browser, FilesRig::job("dest")));
    // Chooses the current entry as the destination, as the select button does in
    // copyIntoMissingDestination().
    browser->eventSelect();
    QVERIFY(select(browser, FilesRig::job("a.nc")));

    emit browser->copyButton()->released();
    QVERIFY(browser->messageBox());
    QCOMPARE(browser->messageBox()->style(), 0);
    QCOMPARE(boxText(browser), QStringLiteral("Do you want to copy file \"a.nc\" to folder \"") +
                                   FilesRig::job("dest") + QStringLiteral("\"?"));
    // The old content is still there while the question is open: nothing may be written before the
    // answer.
    QCOMPARE(FilesRig::bytes(FilesRig::job("dest/a.nc")),
             QByteArray("old and longer than the new one\n"));
    QTest::keyClick(browser, Qt::Key_Return);
    QVERIFY(!browser->messageBox());
    QCOMPARE(FilesRig::bytes(FilesRig::job("dest/a.nc")), job);
    QCOMPARE(FilesRig::bytes(FilesRig::job("a.nc")), job);
    QCOMPARE(browser->currentPath(), FilesRig::job("dest/a.nc"));
    const QTreeWidgetItem *dest = browser->findItem(FilesRig::job("dest"));
    QCOMPARE(childNames(browser->tree(), const_cast<QTreeWidgetItem *>(dest)),
             (QStringList{"a.nc", "z.nc"}));
    // No temporary file is left beside it.
    QCOMPARE(QDir(FilesRig::job("dest")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a.nc", "z.nc"}));
}

void TstDirViewDialogFiles::copyFailures_data()
{
    // The test compares these strings to set up its case, so a new kind needs its branches there.
    QTest::addColumn<QString>("kind");
    QTest::newRow("into its own folder") << "own folder";
    QTest::newRow("the source gone since it was listed") << "source gone";
    QTest::newRow("a folder in place of the target") << "target folder";
}

// A copy that fails keeps what was there and says so 100 ms later; nothing joins the tree.
void TstDirViewDialogFiles::copyFailures()
{
    QFETCH(QString, kind);
    const QByteArray job("G0 X1\n");
    const QByteArray old("old job\n");
    QVERIFY(writeTestFile(FilesRig::job("a.nc"), job));
    QVERIFY(QDir().mkpath(FilesRig::job("dest")));
    // An old target that must survive: a copy that cleared the target before opening the source
    // would lose it.
    if (kind == "source gone")
        QVERIFY(writeTestFile(FilesRig::job("dest/a.nc"), old));
    // The subfolder keeps the folder from being empty, so it can be neither removed by a plain
    // rmdir nor replaced by a rename. It also serves as proof afterwards that nothing was lost.
    if (kind == "target folder")
        QVERIFY(QDir().mkpath(FilesRig::job("dest/a.nc/inside")));
    DirViewDialog *browser = open();
    // With the jobs folder as destination, source and target are one and the same file.
    const QString folder = kind == "own folder" ? FilesRig::jobs() : FilesRig::job("dest");
    QVERIFY(select(browser, folder));
    browser->eventSelect();
    QVERIFY(select(browser, FilesRig::job("a.nc")));
    // Removed after it was made current, so the browser still holds an entry for a file that is
    // gone.
    if (kind == "source gone")
        QVERIFY(QFile::remove(FilesRig::job("a.nc")));
    const int entries = childNames(browser->tree(), browser->findItem(folder)).size();

    emit browser->copyButton()->released();
    // The keypad's Enter confirms the question, where the other tests use Return.
    QTest::keyClick(browser, Qt::Key_Enter);
    // The question is closed and the failure not yet reported; without this check the wait below
    // could be met by the question itself.
    QVERIFY(!browser->messageBox());
    QTRY_VERIFY(browser->messageBox());
    const QString target = folder + QStringLiteral("/a.nc");
    QCOMPARE(boxText(browser), copyFailed(FilesRig::job("a.nc"), target));
    QCOMPARE(browser->messageBox()->style(), 1);
    if (kind == "own folder")
        QCOMPARE(FilesRig::bytes(target), job);
    else if (kind == "source gone")
        QCOMPARE(FilesRig::bytes(target), old);
    else
        QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
    QCOMPARE(childNames(browser->tree(), browser->findItem(folder)).size(), entries);
    // Folders are not counted, so "target folder" gives 0, its a.nc being a folder, and the other
    // two kinds give 1, their a.nc. Hidden files are included to catch a leftover temporary file.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
             kind == "target folder" ? 0 : 1);
    QTest::keyClick(browser, Qt::Key_Return);
    QVERIFY(!browser->messageBox());
}

void TstDirViewDialogFiles::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("byKey"); // Escape, else the Cancel button
    // Three operations, each cancelled in two ways, give six rows.
    for (const char *operation : {"copy", "remove file", "remove folder"}) {
        QTest::addRow("%s, Escape", operation) << operation << true;
        QTest::addRow("%s, Cancel", operation) << operation << false;
    }
}

// Every confirmation cancelled leaves disk and tree as they were, and the next key is the
// browser's.
void TstDirViewDialogFiles::cancelChangesNothing()
{
    QFETCH(QString, operation);
    QFETCH(bool, byKey);
    QVERIFY(writeTestFile(FilesRig::job("a.nc"), "G0 X1\n"));
    QVERIFY(writeTestFile(FilesRig::job("dest/a.nc"), "old\n"));
    QVERIFY(QDir().mkpath(FilesRig::job("empty")));
    DirViewDialog *browser = open();
    QVERIFY(select(browser, FilesRig::job("dest")));
    browser->eventSelect();
    // The folder to remove has to be an empty one, since a folder with visible entries is not
    // asked about at all.
    const QString chosen =
        operation == "remove folder" ? FilesRig::job("empty") : FilesRig::job("a.nc");
    QVERIFY(select(browser, chosen));
    // Names are taken at the top level and below the first root, so an entry added, dropped or
    // moved in either place is noticed.
    const QStringList before = childNames(browser->tree());
    const QStringList top = childNames(browser->tree(), browser->tree()->topLevelItem(0));
    // Escape must end with the box: if it reached the browser as well, the browser could close,
    // and this count would not stay 0.
    QSignalSpy closed(browser, &KWidget::closed);

    if (operation == "copy")
        emit browser->copyButton()->released();
    else
        QTest::keyClick(browser, Qt::Key_Delete);
    QPointer<KMessageBox> box = browser->messageBox();
    // Checked without waiting, because a question opens directly from the key or the button.
    QVERIFY(box);
    QCOMPARE(box->style(), 0);
    // The box's Cancel button acts on pressed(), unlike the browser's own buttons, which are
    // driven by released().
    if (byKey)
        QTest::keyClick(browser, Qt::Key_Escape);
    else
        emit static_cast<QAbstractButton *>(box->content->cancelButton.data())->pressed();
    QVERIFY(!browser->messageBox());
    QCOMPARE(closed.count(), 0);
    QVERIFY(browser->isVisible());
    // The two a.nc files differ in content, so a copy made in spite of the cancel would be seen
    // here.
    QCOMPARE(FilesRig::bytes(FilesRig::job("dest/a.nc")), QByteArray("old\n"));
    QCOMPARE(FilesRig::bytes(FilesRig::job("a.nc")), QByteArray("G0 X1\n"));
    QVERIFY(QFileInfo(FilesRig::job("empty")).isDir());
    QCOMPARE(childNames(browser->tree(), browser->tree()->topLevelItem(0)), top);
    QCOMPARE(childNames(browser->tree()), before);
    QCOMPARE(browser->currentPath(), chosen);
    // Either chosen entry has others above it, at least its root, so Up has to move the current
    // entry.
    QTest::keyClick(browser, Qt::Key_Up);
    QVERIFY(browser->currentPath() != chosen);
}

void TstDirViewDialogFiles::newFolder_data()
{
    // Paths are relative to the jobs folder. "R" stands for that root folder itself: its expected
    // entries are those of the jobs folder.
    QTest::addColumn<QString>("current"); // "" no current entry
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("made");        // "" nothing
    QTest::addColumn<QString>("parent");      // the entry it joins; "" the top level
    QTest::addColumn<QStringList>("entries"); // of that parent afterwards

    // Three blanks trimmed leave an empty name, for which the default is used. The new entry goes
    // to the end, after the file a.nc, and is not sorted in among the folders.
    QTest::newRow("a blank name is the translation of New folder")
        << "R"
        << "   "
        << "New folder"
        << "R" << QStringList{"sub", "a.nc", "New folder"};
    // The current entry is a file, so its folder is the parent: sub/b.nc and " parts " give
    // sub/parts, the outer blanks trimmed.
    QTest::newRow("beside the current file, after its folder's last entry")
        << "sub/b.nc"
        << " parts "
        << "sub/parts"
        << "sub" << QStringList{"inner", "b.nc", "c.nc", "parts"};
    QTest::newRow("in the current folder") << "sub/inner"
                                           << "deep"
                                           << "sub/inner/deep"
                                           << "sub/inner" << QStringList{"deep"};
    // On disk the folder is made inside the first root, but its entry goes to the top level, ahead
    // of the root, whose entry is named by its full path.
    QTest::newRow("no current entry: the first root, first at the top")
        << ""
        << "top"
        << "top"
        << "" << QStringList{"top", FilesRig::jobs()};
    QTest::newRow("an existing name: nothing made") << "R"
                                                    << "sub"
                                                    << ""
                                                    << "R" << QStringList{"sub", "a.nc"};
    // Just one level may be made, so with "no" missing, "no/such" fails and "no" must not appear
    // either.
    QTest::newRow("a missing parent: nothing made") << "R"
                                                    << "no/such"
                                                    << ""
                                                    << "R" << QStringList{"sub", "a.nc"};
}

// Insert asks for the name on the on-screen keyboard (one at a time); the folder is made one
// level deep where the current entry says and its entry becomes current.
void TstDirViewDialogFiles::newFolder()
{
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(QString, made);
    QFETCH(QString, parent);
    QFETCH(QStringList, entries);
    QVERIFY(QDir().mkpath(FilesRig::job("sub/inner")));
    for (const char *name : {"a.nc", "sub/b.nc", "sub/c.nc"})
        QVERIFY(writeTestFile(FilesRig::job(QLatin1String(name)), "G0 X1\n"));
    // Over an owner window with a widget of its own that takes keys, as over the work screen.
    QWidget owner;
    owner.resize(800, 600);
    // A rival for the focus: when the keyboard closes, the focus has to return to the browser and
    // not land here.
    auto *other = new QLineEdit(&owner);
    owner.show();
    QApplication::setActiveWindow(&owner);
    other->setFocus();
    // open() is not used here because the browser needs an owner, so the root is set by hand
    // before loading.
    m_rig->core->xml_cfg.dnc_folder = QStringLiteral("~/jobs");
    auto *browser = new DirViewDialog(0, &owner, true);
    browser->foldersOnly = 0;
    browser->loadTreeStart();
    browser->show();
    browser->setFocus();
    // Focus may arrive only after events are processed, so it is waited for; the later focus
    // checks mean nothing unless the browser had it first.
    QTRY_COMPARE(QApplication::focusWidget(), browser);
    if (current.isEmpty()) {
        browser->tree()->setCurrentItem(nullptr);
    } else {
        // A visit to sub/c.nc puts the entries of sub into the tree, so a new folder there joins a
        // list that is already filled.
        QVERIFY(select(browser, FilesRig::job("sub/c.nc")));
        QVERIFY(select(browser, FilesRig::job(current)));
    }

    QTest::keyClick(browser, Qt::Key_Insert);
    QPointer<KQwertyDialog> keyboard = browser->keyboard();
    QVERIFY(keyboard && keyboard->isVisible());
    QCOMPARE(keyboard->message(), QStringLiteral("Enter New Folder name"));
    QCOMPARE(keyboard->form(), int(KQwertyDialog::FullKeyboard));
    // A second request while the keyboard is open must leave the same keyboard in place, hence the
    // comparison of pointers.
    emit browser->newFolderButton()->released();
    QCOMPARE(browser->keyboard(), keyboard.data());
    keyboard->inputLine()->setText(typed);
    emit keyboard->okButton()->released();
    QVERIFY(!browser->keyboard());
    // No box either when nothing could be made: those rows end silently.
    QVERIFY(!browser->messageBox());
    // The keys are the browser's again, made or not, and after a file name typed too.
    QTRY_COMPARE(QApplication::focusWidget(), browser);
    // Right opens the keyboard as well. The checks on tree and disk come after this second round,
    // so they also show that an OK without typing made no folder and moved no entry.
    QTest::keyClick(browser, Qt::Key_Right);
    QVERIFY(browser->keyboard());
    emit browser->keyboard()->okButton()->released();
    QTRY_COMPARE(QApplication::focusWidget(), browser);

    // A null item makes childNames() list the top level.
    QTreeWidgetItem *joined = parent.isEmpty() ? nullptr : browser->findItem(FilesRig::job(parent));
    QCOMPARE(childNames(browser->tree(), joined), entries);
    if (made.isEmpty()) {
        // "sub" as the sole folder rules out a partly made path, such as "no" from "no/such".
        QCOMPARE(QDir(FilesRig::jobs()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"sub"});
        return;
    }
    QVERIFY(QFileInfo(FilesRig::job(made)).isDir());
    QCOMPARE(browser->currentPath(), FilesRig::job(made));
    // Column 1 holds the kind of an entry; the new one has to be marked as a folder.
    QCOMPARE(browser->tree()->currentItem()->text(1), DirViewDialog::folderKind());
}

void TstDirViewDialogFiles::removeFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("current");
    // When true, the removal has to fail, and both the entry and what is on disk stay.
    QTest::addColumn<bool>("refused");

    QTest::newRow("the entry below becomes current")
        << QStringList{"a.nc", "b.nc", "c.nc"} << "b.nc"
        << "c.nc" << false;
    QTest::newRow("the last one: the entry above") << QStringList{"a.nc", "b.nc"} << "b.nc"
                                                   << "a.nc" << false;
    // The folder that loses its last file keeps its entry, which becomes current; emptied parents
    // go only when a folder is removed.
    QTest::newRow("the only file of a folder: the folder") << QStringList{"sub/s.nc"} << "sub/s.nc"
                                                           << "sub" << false;
    QTest::newRow("a folder in its place: refused, the entry kept")
        << QStringList{"a.nc", "b.nc"} << "b.nc"
        << "b.nc" << true;
}

// Delete asks about the current file; OK removes it and its entry.
void TstDirViewDialogFiles::removeFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, removed);
    QFETCH(QString, current);
    QFETCH(bool, refused);
    for (const QString &name : qAsConst(files))
        QVERIFY(writeTestFile(FilesRig::job(name), "G0 X1\n"));
    DirViewDialog *browser = open();
    QVERIFY(select(browser, FilesRig::job(removed)));
    // Swapped after the entry was made current, so the browser still asks about a file while a
    // folder of that name is on disk.
    if (refused) {
        QVERIFY(QFile::remove(FilesRig::job(removed)));
        QVERIFY(QDir().mkpath(FilesRig::job(removed)));
    }

    QTest::keyClick(browser, Qt::Key_Delete);
    // The question names the file without its path: sub/s.nc is asked about as "s.nc".
    QCOMPARE(boxText(browser), QStringLiteral("Remove file: \"") + QFileInfo(removed).fileName() +
                                   QStringLiteral("\" \r\n\r\nAre you sure?"));
    // The full path is kept from the question on.
    QCOMPARE(browser->removePath, FilesRig::job(removed));
    QTest::keyClick(browser, Qt::Key_Return);
    QVERIFY(!browser->messageBox());
    QCOMPARE(browser->currentPath(), FilesRig::job(current));
    // Entry and disk have to agree: both gone after a removal, both there after a refusal, where
    // what exists is the folder put in its place.
    QCOMPARE(bool(browser->findItem(FilesRig::job(removed))), refused);
    QCOMPARE(QFileInfo::exists(FilesRig::job(removed)), refused);
    const QStringList said = m_rig->messages.texts();
    // A refused removal is reported as an operator message at level 1, not in a box.
    if (refused) {
        QCOMPARE(said, QStringList{"Cannot remove file:" + FilesRig::job(removed)});
        QCOMPARE(m_rig->messages.messages().first().level, 1);
    } else {
        QVERIFY(said.isEmpty());
    }
}

void TstDirViewDialogFiles::removeFolder_data()
{
    // Paths relative to HOME.
    QTest::addColumn<QString>("roots");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("removed");
    // Gone from disk; an entry in the tree may remain if the path is a root.
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("said"); // the operator message, or the box without confirmation

    QTest::newRow("an empty folder")
        << "~/jobs" << QStringList{"jobs/e", "jobs/f"} << QStringList() << "jobs/e"
        << QStringList{"jobs/e"} << QStringList{"jobs", "jobs/f"} << "jobs"
        << "";
    // Removing a/b empties a, which goes too. The jobs folder is then empty as well but stays,
    // because it is the root.
    QTest::newRow("the parents it leaves empty, up to the root")
        << "~/jobs" << QStringList{"jobs/a/b"} << QStringList() << "jobs/a/b"
        << QStringList{"jobs/a/b", "jobs/a"} << QStringList{"jobs"} << "jobs"
        << "";
    // The one case where a root folder itself goes from disk; outer, though now empty, lies above
    // the root and is left alone.
    QTest::newRow("a root's own empty folder; its entry and its empty parent stay")
        << "~/outer/R" << QStringList{"outer/R"} << QStringList() << "outer/R"
        << QStringList{"outer/R"} << QStringList{"outer"} << "outer/R"
        << "";
    QTest::newRow("below a root inside an empty folder: nothing above the root")
        << "~/outer/R" << QStringList{"outer/R/a/b"} << QStringList() << "outer/R/a/b"
        << QStringList{"outer/R/a/b", "outer/R/a"} << QStringList{"outer/R", "outer"} << "outer/R"
        << "";
    // Hidden files are not counted when deciding whether to ask, yet they keep the folder from
    // being removed. %1 is filled in with HOME by the test.
    QTest::newRow("only hidden files: confirmed, then refused")
        << "~/jobs" << QStringList{"jobs/h"} << QStringList{"jobs/h/.hidden"} << "jobs/h"
        << QStringList() << QStringList{"jobs/h", "jobs/h/.hidden"} << "jobs/h"
        << "Cannot remove folder:%1/jobs/h";
    // The "box:" prefix tells the test that the text belongs to a box and that no question comes
    // first.
    QTest::newRow("visible entries: not asked, the box says so")
        << "~/jobs" << QStringList{"jobs/full"} << QStringList{"jobs/full/x.nc"} << "jobs/full"
        << QStringList() << QStringList{"jobs/full/x.nc"} << "jobs/full"
        << "box:Folder \"full\" is not empty. Cannot remove.";
}

// Delete asks about an empty folder (hidden entries uncounted); OK removes it, the parents it
// leaves empty below its root and their entries; the root folder's entry always stays.
void TstDirViewDialogFiles::removeFolder()
{
    QFETCH(QString, roots);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, removed);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    QFETCH(QString, current);
    QFETCH(QString, said);
    const QString home = FilesRig::home() + QLatin1Char('/');
    if (!roots.startsWith("~/jobs"))
        QVERIFY(QDir(FilesRig::jobs()).removeRecursively());
    for (const QString &folder : qAsConst(folders))
        QVERIFY(QDir().mkpath(home + folder));
    for (const QString &file : qAsConst(files))
        QVERIFY(writeTestFile(home + file, "G0 X1\n"));
    DirViewDialog *browser = open(roots);
    QVERIFY(select(browser, home + removed));
    // Read from the tree and not cut from the path, because a root's entry may show more than the
    // last part. It has to be read before the key, while the entry is still current.
    const QString name = browser->tree()->currentItem()->text(0);
    const int topLevel = browser->tree()->topLevelItemCount();

    QTest::keyClick(browser, Qt::Key_Delete);
    if (said.startsWith("box:")) {
        // Nothing at once, then the box: a question would have been open already at this point.
        QVERIFY(!browser->messageBox());
        QTRY_VERIFY(browser->messageBox());
        // Drops the four characters of "box:".
        QCOMPARE(boxText(browser), said.mid(4));
        QCOMPARE(browser->messageBox()->style(), 1);
    } else {
        QCOMPARE(boxText(browser), QStringLiteral("Remove folder: \"") + name +
                                       QStringLiteral("\" \r\n\r\nAre you sure?"));
        QCOMPARE(browser->messageBox()->style(), 0);
    }
    // Confirms the question, or merely closes the box that reports.
    QTest::keyClick(browser, Qt::Key_Return);
    QVERIFY(!browser->messageBox());

    for (const QString &path : qAsConst(gone)) {
        QVERIFY2(!QFileInfo::exists(home + path), qPrintable(path));
        // A root's entry stays even when its folder is gone.
        QCOMPARE(bool(browser->findItem(home + path)),
                 browser->rootFolders().contains(home + path));
    }
    for (const QString &path : qAsConst(kept))
        QVERIFY2(QFileInfo::exists(home + path), qPrintable(path));
    // Unchanged in every row, so no root entry was dropped and no removed folder's parent came up
    // to the top level.
    QCOMPARE(browser->tree()->topLevelItemCount(), topLevel);
    QCOMPARE(browser->currentPath(), home + current);
    if (said.isEmpty() || said.startsWith("box:")) {
        QVERIFY(m_rig->messages.texts().isEmpty());
    } else {
        // With HOME put in for %1, the text reads "Cannot remove folder:" followed by the full
        // path of jobs/h.
        QCOMPARE(m_rig->messages.texts(), QStringList{said.arg(FilesRig::home())});
        QCOMPARE(m_rig->messages.messages().first().level, 1);
    }
}

// The Q_OBJECT class is declared in this source and not in a header, so moc's output has to be
// included below, after the class.
ZEL_TEST(TstDirViewDialogFiles)
#include "tst_dirviewdialog_files.moc"
