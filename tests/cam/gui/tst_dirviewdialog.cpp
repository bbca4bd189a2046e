/*
 * Drives the file browser offscreen against a temporary home folder and checks its tree, keys,
 * sizes, pendant lines and results. One BrowserScope lives through the whole run and holds both
 * the home folder and the core settings; init() empties the folder and resets the settings before
 * each row. A test writes its files and settings first and then calls open(), because the browser
 * takes in both when it is built and its tree loaded. Browsers made directly or through open() are
 * noted in m_made for cleanup(), while those of the screen engine belong to their window. The list
 * xhc_files is shared with a pendant thread, so it is touched under XHCMutex.
 */
#include "browserrig.h"

#include <machine/zelxhcbase.h>
#include <screen/kframewidget.h>
#include <screen/klabel.h>
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <support/factorytheme.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

// A browser whose own message box the test opens, as the file operations do.
class BoxBrowser : public DirViewDialog
{
public:
    using DirViewDialog::DirViewDialog;
    // Gives null while another box is open, which keysGoToTheOpenBox() relies on.
    KMessageBox *openBox(const QString &text, int style) { return openMessageBox(text, style); }
};

// The file browser offscreen on the 800 x 600 screen: roots from the job-folder settings, the
// lazy listing, the keys and the type-ahead, accept and cancel as the owner sees them, the
// sizes of the standard layout, the pendant's three lines, and the MDI history save through the
// screens' folder dialog.
class TstDirViewDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase runs once, init before and cleanup after
    // each test function and each data row.
    void initTestCase();
    void init();
    void cleanup();
    void roots_data();
    void roots();
    void listing();
    void keys_data();
    void keys();
    void acceptAndCancel();
    void keysGoToTheOpenBox();
    void sizes();
    void pendantLines();
    void pendantLinesAreWholeForTheirThread();
    void mdiHistorySave();
    void rowsReadOnTheFactoryTheme();

private:
    // A browser of `mode` over `roots` (the "cnc-dnc-folder" value), listing files when
    // `files`, its tree loaded and shown.
    QPointer<DirViewDialog> open(int mode, bool files, const QString &roots = QString(),
                                 bool shown = true);
    // The path of a name of the jobs fixture: "R" the root, else the entry under it.
    QString jobsPath(const QString &name) const;
    // The jobs fixture: ~/jobs holding the empty folder "empty", "sub" with s1.nc, and aa.nc,
    // ab1.nc, ab2.nc, b.nc.
    void makeJobs();

    // Built in initTestCase() and shared by all tests, so a setting changed in one test stays
    // until init() resets the scope.
    std::unique_ptr<BrowserScope> m_scope;
    // QPointers, because a browser that is accepted or closed deletes itself later; its entry then
    // turns null instead of dangling.
    QList<QPointer<QWidget>> m_made;
};

void TstDirViewDialog::initTestCase()
{
    // Qt needs this call for resources that sit in a static library, where the linker may
    // otherwise leave out their registration.
    Q_INIT_RESOURCE(zelcnc);
    m_scope = std::make_unique<BrowserScope>();
}

void TstDirViewDialog::init()
{
    m_scope->reset();
    QDir(m_scope->home.path()).removeRecursively();
    // removeRecursively() takes away the home folder itself too, so it has to be made again before
    // a test writes into it.
    QVERIFY(QDir().mkpath(m_scope->home.path()));
    // Relative roots such as "R" or "dnc" resolve against the current directory. It is set again
    // for each row because the folder it pointed to has just been deleted and recreated.
    QDir::setCurrent(m_scope->home.path());
    // The list is global and would carry the lines of the previous test into this one. The lock is
    // held to the end of init().
    QMutexLocker lock(&XHCMutex);
    xhc_files.clear();
}

void TstDirViewDialog::cleanup()
{
    // Runs also after a QVERIFY has returned early from a test, so a browser left open there does
    // not reach the next row.
    deleteBrowserWidgets(m_made);
}

// Settings that shape the browser must be in place before this call. The result is a QPointer
// because accepting or closing the browser deletes it from the event loop, and tests wait for the
// pointer to turn null.
QPointer<DirViewDialog> TstDirViewDialog::open(int mode, bool files, const QString &roots,
                                               bool shown)
{
    // Empty `roots` keeps the setting as it stands: the value from the scope's reset, or the one
    // an earlier open() of the same test put there. pendantLines() opens its later browsers on "R"
    // that way.
    if (!roots.isEmpty())
        m_scope->core->xml_cfg.dnc_folder = roots;
    auto *browser = new DirViewDialog(mode, nullptr, true);
    m_made << browser;
    // Must come before loadTreeStart(), which lists the first root; set later, the files would be
    // missing from a tree already read. With `files` false the value from the constructor stays.
    if (files)
        browser->foldersOnly = 0;
    browser->loadTreeStart();
    if (shown)
        browser->show();
    return browser;
}

QString TstDirViewDialog::jobsPath(const QString &name) const
{
    // "aa.nc" becomes <home>/jobs/aa.nc and "sub" becomes <home>/jobs/sub. "R" is a stand-alone
    // mark for the root, so no fixture entry may bear that name.
    const QString root = m_scope->path(QStringLiteral("jobs"));
    return name == QLatin1String("R") ? root : root + QLatin1Char('/') + name;
}

// The browser lists folders before files, so the tree reads top to bottom: the root, empty, sub,
// aa.nc, ab1.nc, ab2.nc, b.nc. The expected entries in keys_data() depend on this order; a new
// name here can shift them.
void TstDirViewDialog::makeJobs()
{
    QVERIFY(QDir().mkpath(jobsPath(QStringLiteral("empty"))));
    // "sub" gets no mkpath of its own; writing s1.nc creates it.
    for (const char *name : {"sub/s1.nc", "aa.nc", "ab1.nc", "ab2.nc", "b.nc"})
        QVERIFY(writeTestFile(jobsPath(QLatin1String(name)), "G0 X1\n"));
}

void TstDirViewDialog::roots_data()
{
    // The job-folder setting, its folders parted by semicolons; "%1" stands for the home folder
    // and is filled in by roots().
    QTest::addColumn<QString>("folders");
    QTest::addColumn<QStringList>("network");
    // Relative to HOME; "<home>" the home folder itself.
    QTest::addColumn<QStringList>("roots");
    // The folder that new files go to once the tree is loaded, in the same short form as the
    // roots.
    QTest::addColumn<QString>("destination");

    QTest::newRow("home folder and usb") << "~/jobs;" + QStringLiteral("%1/usb") << QStringList()
                                         << QStringList{"jobs", "usb"} << "jobs";
    // "usb" comes from the network list here and lands behind "jobs", the same result as in the
    // row above, where both are job folders.
    QTest::newRow("network after the job folders")
        << "~/jobs" << QStringList{"%1/usb"} << QStringList{"jobs", "usb"} << "jobs";
    // ":/art" stands first among the roots, yet the destination is "jobs", the first one that is
    // not a resource path.
    QTest::newRow("a resource root is never the destination")
        << ":/art;~/jobs" << QStringList() << QStringList{":/art", "jobs"} << "jobs";
    // Neither root can take a file, so the home folder is put in front and becomes the
    // destination; the two configured roots still stay in the tree.
    QTest::newRow("only resource roots") << ":/none;:/nowhere" << QStringList()
                                         << QStringList{"<home>", ":/none", ":/nowhere"} << "<home>";
    // Missing roots are kept as entries. "~/gone" is expanded to a path under the home folder,
    // while the relative "dnc" stays as written.
    QTest::newRow("no root exists: the home folder first")
        << "dnc;~/gone" << QStringList() << QStringList{"<home>", "dnc", "gone"} << "<home>";
}

void TstDirViewDialog::roots()
{
    QFETCH(QString, folders);
    QFETCH(QStringList, network);
    QFETCH(QStringList, roots);
    QFETCH(QString, destination);
    const QString home = m_scope->home.path();
    // "jobs" and "usb" exist in every row, while "dnc" and "gone" are never made; that is what
    // separates the rows with a usable root from the last one.
    QVERIFY(QDir().mkpath(m_scope->path("jobs")));
    QVERIFY(QDir().mkpath(m_scope->path("usb")));
    for (QString &folder : network)
        folder = folder.arg(home);
    // Has to be set before open(), since the roots are gathered when the tree loads.
    m_scope->core->xml_cfg.network_folders = network;
    // Turns the short names of a row into the paths the browser reports: "jobs" gives <home>/jobs,
    // while ":/art" and "dnc" pass through unchanged.
    auto absolute = [&](const QString &name) {
        if (name == QLatin1String("<home>"))
            return QDir::homePath();
        if (name.startsWith(QLatin1Char(':')) || name == QLatin1String("dnc"))
            return name;
        return home + QLatin1Char('/') + name;
    };
    QStringList expected;
    for (const QString &root : qAsConst(roots))
        expected << absolute(root);

    // arg() is called just for rows with a "%1", because QString::arg warns when the text has no
    // place marker.
    QPointer<DirViewDialog> browser =
        open(0, false, folders.contains(QLatin1String("%1")) ? folders.arg(home) : folders);
    // The same list is checked twice, as the browser's own roots and as the top-level entries of
    // the tree, so the two cannot drift apart in content or order.
    QCOMPARE(browser->rootFolders(), expected);
    QCOMPARE(childNames(browser->tree()), expected);
    // After a complete load the index of the next root equals their number: with two roots it is
    // 2.
    QCOMPARE(browser->nextRoot(), expected.size());
    QCOMPARE(browser->destinationFolder(),
             destination.isEmpty() ? QString() : absolute(destination));
    QCOMPARE(browser->destinationLabel()->text(), browser->destinationFolder());
    // Every root is a folder entry with its path; a missing one has no children.
    for (int i = 0; i < browser->tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = browser->tree()->topLevelItem(i);
        QVERIFY(DirViewDialog::isFolder(root));
        // Column 2 of an entry carries its path; findItem() and currentPath() are checked against
        // the same paths in listing().
        QCOMPARE(root->text(2), expected.at(i));
        if (!QFileInfo(expected.at(i)).isDir())
            QCOMPARE(root->childCount(), 0);
    }
    // The header names the root added last.
    QCOMPARE(browser->tree()->headerItem()->text(2), expected.last());
    // A reload puts the default destination back.
    browser->tree()->setCurrentItem(
        browser->tree()->topLevelItem(browser->tree()->topLevelItemCount() - 1));
    browser->eventSelect();
    browser->loadTreeStart();
    QCOMPARE(browser->destinationFolder(),
             destination.isEmpty() ? QString() : absolute(destination));
}

void TstDirViewDialog::listing()
{
    const QString root = m_scope->path("jobs");
    // The names cover the listing rules: "Z" must come before the files although it sorts last,
    // while ".hidden.nc" and "notes.txt" must not show up at all.
    for (const char *name : {"b.nc", "A.nc", ".hidden.nc", "Z/inner.nc", "Z/deeper/d.nc", "PART.UC",
                             "part.uc", "notes.txt"})
        QVERIFY(writeTestFile(root + QLatin1Char('/') + QLatin1String(name), "G0\n"));
    // Links to nothing are no entries.
    QVERIFY(QFile::link(root + "/missing-folder", root + "/dead"));
    // This link has the ending of a job file, so nothing but its missing target can keep it out of
    // the list.
    QVERIFY(QFile::link(root + "/missing.nc", root + "/dead.nc"));

    // No roots are given, so the default setting applies, whose first root is the "jobs" folder
    // filled above.
    QPointer<DirViewDialog> browser = open(0, true);
    QTreeWidgetItem *top = browser->tree()->topLevelItem(0);
    QVERIFY(top->isExpanded());
    // PART.UC and part.uc both match "*.uc"; equal but for case, either may come first.
    const QStringList names = childNames(browser->tree(), top);
    QCOMPARE(names.mid(0, 3), (QStringList{"Z", "A.nc", "b.nc"}));
    // Takes the whole rest of the list from the fourth name on, so a hidden file, a text file or a
    // dead link that slipped in would make the sets differ.
    QCOMPARE(QSet<QString>(names.begin() + 3, names.end()), (QSet<QString>{"part.uc", "PART.UC"}));
    QTreeWidgetItem *z = top->child(0);
    QVERIFY(DirViewDialog::isFolder(z));
    QVERIFY(DirViewDialog::isFile(top->child(1)));
    QCOMPARE(top->child(1)->text(1), QStringLiteral("File"));
    QCOMPARE(z->text(1), QStringLiteral("Folder"));
    QCOMPARE(top->child(2)->text(2), root + "/b.nc");
    // No second level is read when the tree loads; a folder is listed once it is selected.
    QCOMPARE(z->childCount(), 0);
    // Making the entry current is what triggers its listing, and it reads one level: "deeper"
    // appears, but stays without children although it holds d.nc.
    browser->tree()->setCurrentItem(z);
    QCOMPARE(childNames(browser->tree(), z), (QStringList{"deeper", "inner.nc"}));
    QCOMPARE(z->child(0)->childCount(), 0);
    QCOMPARE(z->child(0)->text(2), root + "/Z/deeper");
    // updateView follows the selection once it rests.
    QVERIFY(browser->updateTimer()->isActive());
    // The timer runs for 200 ms after a selection; the generous 5000 ms below is an upper limit
    // for slow machines, not an expected time.
    QCOMPARE(browser->updateTimer()->interval(), 200);
    QTRY_VERIFY_WITH_TIMEOUT(!browser->updateTimer()->isActive(), 5000);

    // Folders only: the files stay out.
    QPointer<DirViewDialog> folders = open(1, false);
    // A second browser over the same folder: "Z" remains and the four files are gone.
    QCOMPARE(childNames(folders->tree(), folders->tree()->topLevelItem(0)), QStringList{"Z"});

    // findItem opens the folders on the way to a deep path; removeItem drops its entry.
    QTreeWidgetItem *deep = browser->findItem(root + "/Z/deeper/d.nc");
    QVERIFY(deep);
    QCOMPARE(deep->text(0), QStringLiteral("d.nc"));
    QVERIFY(z->isExpanded() && deep->parent()->isExpanded());
    // A path without an entry gives null, even when its folder exists and has been listed.
    QVERIFY(!browser->findItem(root + "/Z/none.nc"));
    // The file goes from the disk first, so the search after removeItem() could not bring the
    // entry back by reading the folder again.
    QVERIFY(QFile::remove(root + "/Z/deeper/d.nc"));
    browser->removeItem(root + "/Z/deeper/d.nc");
    QVERIFY(!browser->findItem(root + "/Z/deeper/d.nc"));
    // makeView selects the entry of the path, else the first root.
    browser->makeView(root + "/b.nc");
    QCOMPARE(browser->currentPath(), root + "/b.nc");
    // No root contains this path, so the selection falls back to the first root instead of staying
    // on b.nc.
    browser->makeView(QStringLiteral("/nowhere/at/all.nc"));
    QCOMPARE(browser->currentPath(), root);
    // A path still on disk loses its entry once; its listed folder is not read again.
    browser->removeItem(root + "/b.nc");
    QCOMPARE(childNames(browser->tree(), top).mid(0, 2), (QStringList{"Z", "A.nc"}));
    // b.nc is still on disk, so this null shows that a folder already listed is answered from its
    // entries and not from the disk.
    QVERIFY(!browser->findItem(root + "/b.nc"));
}

void TstDirViewDialog::keys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("files");
    QTest::addColumn<QString>("start"); // "" no current entry
    // Sent one after another to the same browser; the remaining columns describe the state after
    // the last one.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("current");
    // The type-ahead prefix as shown in the hint box, in lower case; empty means that it was
    // cleared or never started.
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("expanded"); // of the current entry; -1 not checked
    QTest::addColumn<QString>("destination");
    // How often acceptedFirst is emitted. It counts even where the browser then stays open to ask
    // for a name.
    QTest::addColumn<int>("accepted");

    const QList<int> ab{Qt::Key_A, Qt::Key_B};
    // The search starts at the top and not at the current b.nc: "a" finds aa.nc, then "ab" finds
    // ab1.nc.
    QTest::newRow("type-ahead from the top") << 0 << true << "b.nc" << ab << "ab1.nc"
                                             << "ab" << -1 << "R" << 0;
    // The prefix has led to ab1.nc, so one step up is aa.nc; the move starts from the match, not
    // from b.nc.
    QTest::newRow("Up clears the prefix and moves up")
        << 0 << true << "b.nc" << (ab + QList<int>{Qt::Key_Up}) << "aa.nc"
        << "" << -1 << "R" << 0;
    // Each key narrows the match: "a" gives aa.nc, "ab" gives ab1.nc and "ab2" gives ab2.nc.
    QTest::newRow("digits, blank and minus search too")
        << 0 << true << "R" << QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_2} << "ab2.nc"
        << "ab2" << -1 << "R" << 0;
    QTest::newRow("no match keeps the current entry")
        << 0 << true << "aa.nc" << QList<int>{Qt::Key_Q} << "aa.nc"
        << "q" << -1 << "R" << 0;
    QTest::newRow("letters over folders only change the hint")
        << 1 << false << "sub" << QList<int>{Qt::Key_S} << "sub"
        << "s" << -1 << "R" << 0;
    // b.nc is the last child of the root, so Down wraps to the parent folder, which stays open
    // (expanded is 1).
    QTest::newRow("Down at the last entry of a folder goes to the folder")
        << 0 << true << "b.nc" << QList<int>{Qt::Key_Down} << "R"
        << "" << 1 << "R" << 0;
    // Enter closes the open root first, so that Down finds neither a child nor a following sibling
    // and has nowhere to go.
    QTest::newRow("Down at the last top-level entry stays")
        << 0 << true << "R" << QList<int>{Qt::Key_Enter, Qt::Key_Down} << "R"
        << "" << 0 << "R" << 0;
    QTest::newRow("Up at the first entry stays")
        << 0 << true << "R" << QList<int>{Qt::Key_Up} << "R"
        << "" << -1 << "R" << 0;
    // The top entry counts as the starting point, so Down lands on its first child, "empty", and
    // not on the root itself.
    QTest::newRow("no current entry: Down from the top entry")
        << 0 << true << "" << QList<int>{Qt::Key_Down} << "empty"
        << "" << -1 << "R" << 0;
    QTest::newRow("no current entry: Up stays on the top entry")
        << 0 << true << "" << QList<int>{Qt::Key_Up} << "R"
        << "" << -1 << "R" << 0;
    QTest::newRow("Enter opens a folder")
        << 0 << true << "sub" << QList<int>{Qt::Key_Return} << "sub"
        << "" << 1 << "R" << 0;
    QTest::newRow("a second Enter closes it")
        << 0 << true << "sub" << QList<int>{Qt::Key_Return, Qt::Key_Enter} << "sub"
        << "" << 0 << "R" << 0;
    QTest::newRow("Enter on an empty folder opens nothing")
        << 0 << true << "empty" << QList<int>{Qt::Key_Return} << "empty"
        << "" << -1 << "R" << 0;
    // Nothing can be opened in the folder, so Enter means accept. The count is 1 although no name
    // has been entered, as the signal comes before the browser asks for one.
    QTest::newRow("Enter on an empty folder saves in mode 1")
        << 1 << false << "empty" << QList<int>{Qt::Key_Return} << "empty"
        << "" << -1 << "R" << 1;
    QTest::newRow("Enter on a file accepts")
        << 0 << true << "aa.nc" << QList<int>{Qt::Key_Return} << "aa.nc"
        << "" << -1 << "R" << 1;
    // For mode 2 with an empty start, keys() also clears the tree; otherwise the top entry could
    // still serve as a starting point.
    QTest::newRow("Enter without a current entry accepts")
        << 2 << false << "" << QList<int>{Qt::Key_Return} << ""
        << "" << -1 << "R" << 1;
    // The same folder and key accept in mode 1; in mode 2 the accept button is the way, as
    // mdiHistorySave() shows.
    QTest::newRow("Enter never accepts in mode 2")
        << 2 << false << "empty" << QList<int>{Qt::Key_Return} << "empty"
        << "" << -1 << "R" << 0;
    // The step down to "empty" also makes it the destination. The next row moves onto the same
    // folder with Up and leaves the destination at the root.
    QTest::newRow("Down chooses the destination in mode 1")
        << 1 << false << "R" << QList<int>{Qt::Key_Down} << "empty"
        << "" << -1 << "empty" << 0;
    QTest::newRow("Up does not") << 1 << false << "sub" << QList<int>{Qt::Key_Up} << "empty"
                                 << "" << -1 << "R" << 0;
    QTest::newRow("Down chooses nothing in mode 0")
        << 0 << true << "R" << QList<int>{Qt::Key_Down} << "empty"
        << "" << -1 << "R" << 0;
    // Escape closes the browser but does not touch the search, so the entry found by "a" and the
    // hint can still be read before the object is deleted.
    QTest::newRow("Escape keeps the prefix")
        << 0 << true << "R" << QList<int>{Qt::Key_A, Qt::Key_Escape} << "aa.nc"
        << "a" << -1 << "R" << 0;
}

void TstDirViewDialog::keys()
{
    QFETCH(int, mode);
    QFETCH(bool, files);
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, current);
    QFETCH(QString, hint);
    QFETCH(int, expanded);
    QFETCH(QString, destination);
    QFETCH(int, accepted);
    makeJobs();

    QPointer<DirViewDialog> browser = open(mode, files);
    // Visibility of the hint box is checked below, so the window has to be on screen before the
    // first key.
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    QTreeWidget *tree = browser->tree();
    if (start.isEmpty()) {
        tree->setCurrentItem(nullptr);
        QVERIFY(!tree->currentItem());
        // An empty tree: nothing is current, Enter accepts at once.
        if (mode == 2)
            tree->clear();
    } else {
        browser->makeView(jobsPath(start));
        QCOMPARE(browser->currentPath(), jobsPath(start));
    }
    // Created after makeView(), so it counts what the keys cause and nothing from the setup.
    QSignalSpy acceptedFirst(browser.data(), &KWidget::acceptedFirst);
    // The keys go to the browser itself, since its tree takes no focus; sizes() checks that
    // policy.
    for (int key : qAsConst(keys))
        QTest::keyClick(browser.data(), Qt::Key(key));

    QCOMPARE(acceptedFirst.count(), accepted);
    // An accepting or closing key deletes the browser later from the event loop, which has not run
    // since, so its state can still be read here.
    QVERIFY(browser);
    const QTreeWidgetItem *now = tree->currentItem();
    if (current.isEmpty())
        QVERIFY(!now);
    else
        QCOMPARE(browser->currentPath(), jobsPath(current));
    QCOMPARE(browser->hintText(), hint);
    QCOMPARE(browser->hintLabel()->text(), hint);
    if (!hint.isEmpty()) {
        QVERIFY(browser->hintFrame()->isVisibleTo(browser));
        QCOMPARE(browser->hintFrame()->size(), QSize(160, 40));
    }
    if (expanded >= 0)
        QCOMPARE(now->isExpanded(), expanded == 1);
    QCOMPARE(browser->destinationFolder(), jobsPath(destination));
    // The pendant's list follows every move.
    if (now && keys.contains(Qt::Key_Down)) {
        QMutexLocker lock(&XHCMutex);
        QVERIFY(
            xhc_files.join(QLatin1Char('|')).contains(QLatin1Char('>') + now->text(0).left(14)));
    }
}

void TstDirViewDialog::acceptAndCancel()
{
    makeJobs();
    // Mode 0: the owner reads the choice before the browser hides; then it is deleted.
    QPointer<DirViewDialog> browser = open(0, true);
    // Makes the file current without going through the key handling that keys() covers.
    browser->makeView(jobsPath("aa.nc"));
    QString seen;
    bool visibleInSlot = false;
    // A direct connection, so the slot runs inside the emission and sees the browser exactly as an
    // owner does, before it hides.
    connect(browser.data(), &KWidget::acceptedFirst, this, [&] {
        seen = browser->currentPath() + QLatin1Char('|') + browser->destinationFolder();
        visibleInSlot = browser->isVisible();
    });
    // Emits the button's signal itself, which leaves out mouse handling and the position of the
    // button.
    emit browser->acceptButton()->released();
    QCOMPARE(seen, jobsPath("aa.nc") + QLatin1Char('|') + jobsPath("R"));
    QVERIFY(visibleInSlot);
    QVERIFY(browser->isHidden());
    // QTRY runs the event loop, where the deferred deletion takes place; a plain QVERIFY here
    // would still see the object.
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);

    // Mode 1 without a name: acceptedFirst all the same, the owner sees "", the keyboard asks.
    browser = open(1, false);
    QStringList names;
    connect(browser.data(), &KWidget::acceptedFirst, this, [&] { names << browser->fileName(); });
    emit browser->acceptButton()->released();
    // One entry that is empty: the signal came once, before a name existed. An empty list would
    // mean that no signal was sent.
    QCOMPARE(names, QStringList{QString()});
    QVERIFY(browser->isVisible());
    QPointer<KQwertyDialog> keyboard = browser->keyboard();
    QVERIFY(keyboard && keyboard->isVisible());
    QCOMPARE(keyboard->message(), QStringLiteral("Enter NC file name"));
    QCOMPARE(keyboard->form(), int(KQwertyDialog::FullKeyboard));
    QVERIFY(keyboard->inputLine()->text().isEmpty());
    // One keyboard at a time.
    browser->eventChangeName();
    QCOMPARE(browser->keyboard(), keyboard.data());
    keyboard->inputLine()->setText(QStringLiteral("  part 7 "));
    emit keyboard->okButton()->released();
    QVERIFY(!browser->keyboard());
    // Blanks at both ends are dropped and the inner one is kept: "  part 7 " becomes "part 7".
    QCOMPARE(browser->fileName(), QStringLiteral("part 7"));
    emit browser->acceptButton()->released();
    QCOMPARE(names, (QStringList{QString(), "part 7"}));
    QVERIFY(browser->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);

    // The keyboard's size from the MDI widget's settings; Right opens it, closing it leaves
    // the name.
    m_scope->core->mdi_width = 900;
    // Set before the browser is built. 900 is wider than the 800 px screen, so the check below
    // also shows that the width is not cut to fit.
    m_scope->core->mdi_height = 300;
    browser = open(2, false);
    QTest::keyClick(browser.data(), Qt::Key_Right);
    keyboard = browser->keyboard();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->size(), QSize(900, 300));
    QCOMPARE(keyboard->message(), QStringLiteral("Enter file name for MDI history"));
    emit keyboard->closeButton()->released();
    QVERIFY(!browser->keyboard());
    QVERIFY(browser->fileName().isEmpty());

    // Cancel: closed(), hidden, deleted later; Escape and closing the window do the same.
    QSignalSpy closed(browser.data(), &KWidget::closed);
    emit browser->cancelButton()->released();
    QCOMPARE(closed.count(), 1);
    QVERIFY(browser->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);
    browser = open(0, false);
    // Each browser needs its own spy, since a spy listens to one sender and the previous browser
    // is gone.
    QSignalSpy escaped(browser.data(), &KWidget::closed);
    QTest::keyClick(browser.data(), Qt::Key_Escape);
    QCOMPARE(escaped.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);
    browser = open(0, false);
    QSignalSpy windowClosed(browser.data(), &KWidget::closed);
    browser->close();
    QCOMPARE(windowClosed.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);
}

void TstDirViewDialog::keysGoToTheOpenBox()
{
    makeJobs();
    // Built by hand because open() makes plain DirViewDialogs; the steps follow open(), including
    // the entry in m_made and foldersOnly before the load.
    auto *made = new BoxBrowser(0, nullptr, true);
    m_made << made;
    QPointer<BoxBrowser> browser = made;
    browser->foldersOnly = 0;
    browser->loadTreeStart();
    browser->show();
    browser->makeView(jobsPath("aa.nc"));

    // An information box: Down moves nothing, Enter answers it, then the keys are the
    // browser's again.
    browser->pendingMessage = QStringLiteral("Something to read");
    // Called directly, so the pending text becomes a box at once and the test need not wait for a
    // delay.
    browser->delayedMessage();
    QPointer<KMessageBox> box = browser->messageBox();
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->style(), 1);
    // While a box is open a second one is refused with null and the first stays in charge.
    QVERIFY(!browser->openBox(QStringLiteral("a second box"), 0));
    QTest::keyClick(browser.data(), Qt::Key_Down);
    QCOMPARE(browser->currentPath(), jobsPath("aa.nc"));
    QSignalSpy acceptedFirst(browser.data(), &KWidget::acceptedFirst);
    // The browser receives the key but hands it to the box. aa.nc is current, so without that step
    // Enter would have accepted the file, which the count of 0 rules out.
    QTest::keyClick(browser.data(), Qt::Key_Return);
    QVERIFY(!browser->messageBox());
    QCOMPARE(acceptedFirst.count(), 0);
    // The same key that did nothing under the box now moves from aa.nc to ab1.nc.
    QTest::keyClick(browser.data(), Qt::Key_Down);
    QCOMPARE(browser->currentPath(), jobsPath("ab1.nc"));

    // A confirmation: Escape cancels the box, not the browser.
    QSignalSpy closed(browser.data(), &KWidget::closed);
    box = browser->openBox(QStringLiteral("Sure?"), 0);
    QVERIFY(box);
    QSignalSpy boxRejected(box.data(), &KMessageBox::closed);
    QTest::keyClick(browser.data(), Qt::Key_Escape);
    // Escape shows up as one closed() of the box, while the browser's own closed() stays at 0.
    QCOMPARE(boxRejected.count(), 1);
    QVERIFY(!browser->messageBox());
    QCOMPARE(closed.count(), 0);
    QVERIFY(browser->isVisible());
    // A box deleted by someone else is forgotten too.
    box = browser->openBox(QStringLiteral("Sure?"), 0);
    // Deletes the box without closing it first, so the browser has to notice the loss of the
    // object by itself.
    delete box.data();
    QVERIFY(!browser->messageBox());
}

void TstDirViewDialog::sizes()
{
    // No active window: the work area is the screen.
    QApplication::setActiveWindow(nullptr);
    // The offscreen screen is 800 x 600; the side tab bar takes 80.
    QPointer<DirViewDialog> browser = open(0, false, QString(), false);
    // 800 - 80 = 720 wide, with the full height of 600.
    QCOMPARE(browser->size(), QSize(720, 600));
    QCOMPARE(browser->panel()->name, QStringLiteral("DirView"));
    QVERIFY(!browser->treeScrollBar());
    QCOMPARE(browser->tree()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(browser->tree()->columnWidth(0), 250);
    QCOMPARE(browser->tree()->columnWidth(1), 83);
    QCOMPARE(browser->tree()->focusPolicy(), Qt::NoFocus);
    QVERIFY(browser->upButton() && browser->enterButton() && browser->downButton());
    QCOMPARE(browser->acceptButton()->size(), QSize(80, 80));
    QVERIFY(browser->saveButton()->isHidden() && browser->runButton()->isHidden());
    QCOMPARE(browser->destinationCaption()->text(), QStringLiteral("Destination Folder:"));
    QCOMPARE(browser->fileNameCaption()->text(), QStringLiteral("File name:"));
    // With the tab bar hidden nothing is taken off the width: modes 0 and 2 fill the 800 x 600
    // screen.
    m_scope->core->xml_cfg.tabs_hide = 1;
    QCOMPARE(open(0, false, QString(), false)->size(), QSize(800, 600));
    QCOMPARE(open(2, false, QString(), false)->size(), QSize(800, 600));
    m_scope->core->xml_cfg.tabs_hide = 0;
    // Mode 1 is 800 x 400 here although the tab bar is shown again, so its size does not follow
    // the 720 x 600 of mode 0.
    QCOMPARE(open(1, false, QString(), false)->size(), QSize(800, 400));

    // Two parts of the tree font: the own font and no bar at all; three: the font and the
    // 40 px bar.
    m_scope->core->settings_tree_font = QStringLiteral("Sans;14");
    const QFont own = open(0, false, QString(), false)->font();
    browser = open(0, false, QString(), false);
    QVERIFY(!browser->treeScrollBar());
    QCOMPARE(browser->font(), own);
    // The empty part between the semicolons is skipped, which leaves three: family "Serif", size
    // 13 and style "bold italic".
    m_scope->core->settings_tree_font = QStringLiteral("Serif;;13;bold italic");
    browser = open(0, false, QString(), false);
    QVERIFY(browser->treeScrollBar());
    QCOMPARE(browser->treeScrollBar()->width(), 40);
    QCOMPARE(browser->font().family(), QStringLiteral("Serif"));
    QCOMPARE(browser->font().pointSize(), 13);
    // Font weights are on the scale of Qt 5, where 75 is bold and 50, checked further down, is
    // normal.
    QCOMPARE(browser->font().weight(), 75);
    QVERIFY(browser->font().italic());
    for (QWidget *label : {browser->fileNameLabel(), browser->fileNameCaption(),
                           browser->destinationLabel(), browser->destinationCaption()}) {
        QCOMPARE(label->font().family(), QStringLiteral("Serif"));
        QCOMPARE(label->font().pointSize(), 13);
    }
    // "Bold" with a capital letter leaves the weight at normal, so the style word is matched by
    // case.
    m_scope->core->settings_tree_font = QStringLiteral("Serif;11;Bold");
    QCOMPARE(open(0, false, QString(), false)->font().weight(), 50);

    // Buttons 80 x 60: no up, enter and down buttons; every other button at that size.
    m_scope->core->button_size_y = 60;
    browser = open(0, false, QString(), false);
    // These three are not created at all at this height, so their accessors give null. In the
    // embedded variant below the enter button exists and is merely hidden.
    QVERIFY(!browser->upButton() && !browser->enterButton() && !browser->downButton());
    for (KSvgButton *button :
         {browser->acceptButton(), browser->cancelButton(), browser->copyButton(),
          browser->removeButton(), browser->selectButton(), browser->newFolderButton()})
        QCOMPARE(button->size(), QSize(80, 60));

    // The embedded variant: the run button in place of enter and cancel.
    m_scope->core->button_size_y = 80;
    auto *embedded = new DirViewDialog(0, nullptr, false);
    m_made << embedded;
    QVERIFY(!embedded->runButton()->isHidden());
    QVERIFY(embedded->cancelButton()->isHidden() && embedded->enterButton()->isHidden());

    // The flexible layout: the panel's name, its places, no hint box.
    auto *flexible = new DirViewDialog(nullptr, QStringLiteral("FileOpenVestrum"));
    m_made << flexible;
    QCOMPARE(flexible->panel()->name, QStringLiteral("FileOpenVestrum"));
    QCOMPARE(flexible->mode(), 0);
    QVERIFY(flexible->closable());
    QVERIFY(!flexible->hintLabel() && !flexible->hintFrame() && !flexible->buttonRow());
    QCOMPARE(flexible->tree()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    int x = 0, y = 0, w = 0, h = 0;
    // getFlexData() fills the four numbers by reference and returns whether it has a place for the
    // widget, hence the check before they are compared.
    QVERIFY(flexible->panel()->getFlexData(flexible->tree(), x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(11, 152, 707, 448));
    QVERIFY(flexible->panel()->getFlexData(flexible->cancelButton(), x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(1310, 8, 50, 50));
    // This layout sets the label font in pixels, whereas the tree font setting above works in
    // points.
    QCOMPARE(flexible->fileNameLabel()->font().pixelSize(), 18);
}

void TstDirViewDialog::pendantLines()
{
    // A one-letter root, so that its own line fits the display.
    const QString root = m_scope->path("R");
    QVERIFY(QDir().mkpath(root + "/A"));
    QVERIFY(writeTestFile(root + "/x.nc", "G0\n"));
    QVERIFY(writeTestFile(root + "/y.nc", "G0\n"));
    // Returns a copy made under the mutex, so the comparisons afterwards run without holding the
    // lock.
    const auto lines = [] {
        QMutexLocker lock(&XHCMutex);
        return xhc_files;
    };
    // A marked line is 16 characters: ">", the name filled up with blanks to 14, and "<". "x.nc"
    // has 4 characters and needs 10 blanks.
    const QString marked = QStringLiteral(">x.nc") + QString(10, QLatin1Char(' ')) + "<";

    // The root is the relative "R", resolved through the current directory set in init(). Entry
    // paths therefore also start with "R/", and makeView() must be given them in that form.
    QPointer<DirViewDialog> browser = open(0, true, QStringLiteral("R"));
    browser->makeView(QStringLiteral("R/x.nc"));
    // Three lines with the current entry in the middle where it has neighbours: the tree reads R,
    // A, x.nc, y.nc, so x.nc stands between A and y.nc.
    QCOMPARE(lines(), (QStringList{"A", marked, "y.nc"}));
    QCOMPARE(marked.size(), 16);
    QTest::keyClick(browser.data(), Qt::Key_Down);
    // At the last entry the window stops moving and the mark goes to the third line; at the first
    // entry, below, it goes to the first line.
    QCOMPARE(lines(), (QStringList{"A", "x.nc", QStringLiteral(">y.nc") + QString(10, ' ') + "<"}));
    browser->makeView(QStringLiteral("R"));
    QCOMPARE(lines(), (QStringList{QStringLiteral(">R") + QString(13, ' ') + "<", "A", "x.nc"}));

    QVERIFY(QFile::remove(root + "/y.nc"));
    // The tree is loaded afresh without y.nc, which makes x.nc the last of three entries. The
    // setting "R" is still in place from the first open().
    browser = open(0, true);
    browser->makeView(QStringLiteral("R/x.nc"));
    QCOMPARE(lines(), (QStringList{"R", "A", marked}));

    // A long name keeps its tail past the mark; an empty tree empties the list.
    QVERIFY(writeTestFile(root + "/a-very-long-name-of-a-job.nc", "G0\n"));
    browser = open(0, true);
    browser->makeView(QStringLiteral("R/a-very-long-name-of-a-job.nc"));
    // The "<" takes the place of the 15th character, the "m" of "name", so the line reads
    // "a-very-long-na", "<" and then "e-of-a-job.nc".
    QCOMPARE(lines().value(1), QStringLiteral(">a-very-long-na<e-of-a-job.nc"));
    browser->tree()->clear();
    browser->makeView(QString());
    QCOMPARE(lines(), QStringList());
}

void TstDirViewDialog::pendantLinesAreWholeForTheirThread()
{
    const QString root = m_scope->path("R");
    for (int i = 0; i < 6; ++i)
        QVERIFY(writeTestFile(root + QStringLiteral("/job%1.nc").arg(i), "G0\n"));
    QPointer<DirViewDialog> browser = open(0, true, QStringLiteral("R"));
    // Fills the list before the thread starts; an empty copy counts as broken below.
    browser->makeView(QStringLiteral("R/job0.nc"));

    // The pendant thread's side: a copy under the mutex, each one a whole list.
    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::atomic<int> broken{0};
    // The lambda uses locals by reference, so the thread has to be finished before this function
    // returns.
    QThread *pendant = QThread::create([&] {
        while (!stop.load()) {
            QStringList copy;
            {
                // Held just for the copy. Examining the lines outside the lock leaves the browser
                // free to publish its next list meanwhile.
                QMutexLocker lock(&XHCMutex);
                copy = xhc_files;
            }
            int marks = 0;
            for (const QString &line : qAsConst(copy))
                if (line.startsWith(QLatin1Char('>')) && line.size() >= 16 &&
                    line.at(15) == QLatin1Char('<'))
                    ++marks;
            // A whole list has one to three lines with exactly one marked. A copy taken between
            // clearing and refilling would be empty or lack its mark.
            if (copy.isEmpty() || copy.size() > 3 || marks != 1)
                broken.fetch_add(1);
            copies.fetch_add(1);
        }
    });
    pendant->start();
    for (int i = 0; i < 1000; ++i) {
        // Five steps down and five up: i from 0 to 4 goes from job0 to job5, i from 5 to 9 returns
        // to job0. The moves thus never leave the files, and each one changes the list.
        if ((i / 5) % 2 == 0)
            browser->eventDown();
        else
            browser->eventUp();
    }
    // Without at least one copy, a count of 0 broken lists would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(copies.load() > 0, 5000);
    stop = true;
    // Waiting for the end of the thread makes the final count complete and allows the thread
    // object to be deleted.
    QVERIFY(pendant->wait(5000));
    delete pendant;
    QCOMPARE(broken.load(), 0);
}

void TstDirViewDialog::mdiHistorySave()
{
    makeJobs();
    // The engine builds the dialog through this factory, from attributes. A missing mode reads as
    // 0, and the flag is true unless it is exactly "false".
    ZelViewFactories::setFactory(
        QLatin1String(DirViewDialogBase::DirViewDialogName),
        [](QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *) -> QWidget * {
            return new DirViewDialog(
                attributes.value(QLatin1String(DirViewDialogBase::ModeAttribute)).toInt(), parent,
                attributes.value(QLatin1String(DirViewDialogBase::FlagAttribute)) !=
                    QLatin1String("false"));
        });
    QWidget window;
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    // The engine takes the active window as the dialog's parent, so it must be active before the
    // dialog is asked for.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ZelScreenEngine engine;

    int accepted = 0;
    int closed = 0;
    QStringList seen;
    engine.showFolderDialog(
        2,
        [&] {
            ++accepted;
            // The three values must be read before closeFolderDialog(), since they are empty once
            // the dialog is closed.
            seen << engine.folderDialogPath() << engine.folderDialogTreeItem()
                 << engine.folderDialogName();
            engine.closeFolderDialog();
        },
        [&] { ++closed; });
    QPointer<DirViewDialog> browser = qobject_cast<DirViewDialog *>(engine.folderDialog());
    QVERIFY(browser);
    QCOMPARE(browser->parentWidget(), &window);
    QCOMPARE(browser->mode(), 2);
    QVERIFY(browser->isVisible());
    QVERIFY(browser->copyButton()->isHidden());
    // With no path given, the first root is current when the dialog opens.
    QCOMPARE(browser->currentPath(), jobsPath("R"));
    // Enter on a folder never accepts here; Right asks for the name.
    browser->makeView(jobsPath("empty"));
    QTest::keyClick(browser.data(), Qt::Key_Return);
    QCOMPARE(accepted, 0);
    QTest::keyClick(browser.data(), Qt::Key_Right);
    QVERIFY(browser->keyboard());
    browser->keyboard()->inputLine()->setText(QStringLiteral("hist"));
    emit browser->keyboard()->okButton()->released();
    // The button accepts with the folder "empty" still current, the very entry on which Enter did
    // nothing.
    emit browser->acceptButton()->released();
    QCOMPARE(accepted, 1);
    // Path and tree item differ on purpose: the path is the destination, still the root, while the
    // tree item is the folder selected last.
    QCOMPARE(seen, (QStringList{jobsPath("R"), jobsPath("empty"), "hist"}));
    // The engine lets go of the dialog at once, whereas the object itself lives until the event
    // loop deletes it.
    QVERIFY(!engine.folderDialog());
    // Closing from inside the accept callback does not count as a cancel, so the second callback
    // stays silent.
    QCOMPARE(closed, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);
    QVERIFY(engine.folderDialogPath().isEmpty() && engine.folderDialogName().isEmpty());

    // closeFolderDialog closes an open one.
    engine.showFolderDialog(
        2, [&] { ++accepted; }, [&] { ++closed; });
    browser = qobject_cast<DirViewDialog *>(engine.folderDialog());
    QVERIFY(browser && browser->isVisible());
    engine.closeFolderDialog();
    QVERIFY(browser->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!browser, 5000);
    QCOMPARE(accepted, 1);
    // The factory table outlives this test, so the entry is taken out again for the tests that
    // follow.
    ZelViewFactories::setFactory(QLatin1String(DirViewDialogBase::DirViewDialogName), nullptr);
}

// The destination and file-name rows as a user sees them on the factory profile's theme: each
// text reads against the browser's "##b-main" panel at a contrast of 4.5 or more (their
// "##f-label" once came out black on a black panel).
void TstDirViewDialog::rowsReadOnTheFactoryTheme()
{
    // Loaded before the browser is made. The path climbs four levels from the test data folder and
    // is cleaned of its ".." parts.
    FactoryTheme theme(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../../..")));
    QVERIFY(theme.loaded);
    // On failure the message lists the refused parts of the theme, one to a line.
    QVERIFY2(theme.refused.isEmpty(), qPrintable(theme.refused.join('\n')));
    makeJobs();
    QPointer<DirViewDialog> browser = open(2, true);
    QVERIFY(QTest::qWaitForWindowExposed(browser.data()));
    // The destination is the first job folder; the name as a choice of the tree gives it.
    QCOMPARE(browser->destinationLabel()->text(), jobsPath(QStringLiteral("R")));
    // A fresh browser has no file name, and an empty label has no text whose contrast could be
    // measured.
    browser->setFileName(QStringLiteral("aa.nc"));
    for (KLabel *label : {browser->destinationCaption(), browser->destinationLabel(),
                          browser->fileNameCaption(), browser->fileNameLabel()}) {
        QVERIFY(label && label->isVisible());
        QVERIFY(!label->text().isEmpty());
        const double contrast = labelTextContrast(browser.data(), label);
        // The message names the label's text and its measured contrast, since the loop itself
        // would not tell which of the four failed.
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QStringLiteral("\"%1\": %2").arg(label->text()).arg(contrast)));
    }
}

// Enters the class in the test registry. The .moc include below is needed because a Q_OBJECT class
// declared in a .cpp has no header from which its meta-object could be built.
ZEL_TEST(TstDirViewDialog)
#include "tst_dirviewdialog.moc"
