/*
 * Opens the profile dialogs through the core object's own calls, works them with key and mouse
 * presses, and checks what comes out: signals, kglobal.pendingProfile, rows of an SQLite file,
 * collected messages and the file tree. Before each test init builds a home, a working directory,
 * the dialog factories, the core and the screen engine; cleanup takes them down with dialogs
 * before the core and the core before the engine. The settings, the archive path, the factories
 * and the GUI neighbours are process-wide, so they are put back or cleared each time. Some tests
 * go below the dialogs and call the archive functions directly.
 */
#include "settingspagerig.h"

#include <core/kglobal.h>
#include <core/profilearchive.h>
#include <core/profilearchivefile.h>
#include <machine/zelguineighbours.h>
#include <core/kxmlitem.h>
#include <screen/kprofiledialogbase.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kradiobox.h>
#include <screen/ksvgbutton.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tabprofile.h>
#include <settings/kprofilearcload.h>
#include <settings/kprofilearcsave.h>
#include <settings/krestartbox.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include "../process/cutchartfixture.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// The restart and profile archive dialogs opened by the core object's profile keys through the
// screen engine, over a profiles folder and working directory of their own: the load dialog
// lists the archive and hands the chosen row on as the restore, the save dialog stores the
// current profile, the restart dialog requests the profile to restart with, and the "Profile"
// page holds the editor the application registers.
class TstProfileArchiveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadDialogListsTheArchiveOnce();
    // Qt Test pairs a slot with its "_data" slot by name and runs it once per row, with init and
    // cleanup around each row, so the two names have to change together.
    void loadDialogHandsOnTheRow_data();
    void loadDialogHandsOnTheRow();
    void loadDialogTellsAnArchiveThatDoesNotOpen_data();
    void loadDialogTellsAnArchiveThatDoesNotOpen();
    void saveDialogStoresTheCurrentProfile();
    void saveDialogRefusals_data();
    void saveDialogRefusals();
    void restartBoxRequestsTheProfile_data();
    void restartBoxRequestsTheProfile();
    void profilePageHoldsTheRegisteredEditor();
    void archiveWritersTakeTheWalk();
    void saveKeysTheEntryByNameDateAndComment();
    void failedInsertKeepsTheEntrysFiles();
    void radioChoiceChangesTheProfile_data();
    void radioChoiceChangesTheProfile();

private:
    // The archive path in ProfilesArchive is relative and resolves against the working directory,
    // so work("db/profiles.sqlite") names the very file the dialogs use.
    QString work(const QString &relative) const { return m_dir->filePath("work/" + relative); }
    void writeThreeProfiles(const QString &extraSql = QString());
    // The save dialog opened, filled as the operator types it and accepted with OK.
    void saveAs(const QString &name, const QString &comment, const QDate &date);

    // cleanup releases the objects below by hand because their order matters; m_dir is the
    // exception and stays until the next init replaces it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedHomeAndWorkingDir> m_scope;
    std::unique_ptr<SettingsPageCore> m_core;
    std::unique_ptr<ZelScreenEngine> m_engine;
    std::unique_ptr<MessageCollector> m_messages;
    ZelGuiNeighbours m_previous;
    kglobal_t m_savedGlobal;
    QString m_savedArchive;
};

// The dialogs init registers factories for, listed again so that cleanup can clear them; a factory
// added to init needs its name here too.
static const char *const ProfileDialogNames[] = {KProfileDialogBase::RestartBoxName,
                                                 KProfileDialogBase::ArcSaveName,
                                                 KProfileDialogBase::ArcLoadName};

void TstProfileArchiveDialogs::init()
{
    m_savedGlobal = kglobal;
    m_savedArchive = ProfilesArchive;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath("work")));
    // Home and working directory now point into the temporary folder, so the relative archive path
    // and the profiles stay out of the user's own files.
    m_scope = std::make_unique<ScopedHomeAndWorkingDir>(m_dir->filePath("home"),
                                                        m_dir->filePath("work"));
    kglobal.profilesRoot = m_dir->filePath("home/zelCNC/profiles");
    kglobal.currentProfile = "plasma";
    kglobal.pendingProfile.clear();
    ProfilesArchive = "db/profiles.sqlite";
    // Seven bytes here and fifteen in "M421.nc", line ends included; the FileSize column is
    // checked against these numbers in saveDialogStoresTheCurrentProfile.
    QVERIFY(writeTestFile(kglobal.profileFolder("plasma") + "/cnc-config.xml", "<CNC/>\n"));
    QVERIFY(writeTestFile(kglobal.profileFolder("plasma") + "/macros/M421.nc", "G91 G38.2 Z-50\n"));
    // An empty profile folder is enough for a restart into "router"; without it that request would
    // be refused like the one for "laser".
    QVERIFY(QDir().mkpath(kglobal.profileFolder("router")));

    // The engine gets a dialog by its registered name, so the three dialogs must be registered
    // before the core is asked to open one. The attributes and the item are not used here; the
    // parent alone is passed on.
    ZelViewFactories::setFactory(KProfileDialogBase::RestartBoxName,
                                 [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return new KRestartBox(parent);
                                 });
    ZelViewFactories::setFactory(KProfileDialogBase::ArcSaveName,
                                 [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return new KProfileArcSave(parent);
                                 });
    ZelViewFactories::setFactory(KProfileDialogBase::ArcLoadName,
                                 [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return new KProfileArcLoad(parent);
                                 });
    m_messages = std::make_unique<MessageCollector>();
    m_core = std::make_unique<SettingsPageCore>();
    m_engine = std::make_unique<ZelScreenEngine>();
    m_previous = setZelGuiNeighbours({nullptr, m_engine.get(), m_engine.get(), m_engine.get()});
}

void TstProfileArchiveDialogs::cleanup()
{
    // The dialogs still open, and those deleted later, go before the core object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting one window may delete another that is its child. The QPointer to that one turns
    // null, and deleting null does nothing, where a plain pointer would be freed twice.
    QList<QPointer<QWidget>> open;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<KWidget *>(widget))
            open << widget;
    for (const QPointer<QWidget> &widget : open)
        delete widget.data();
    // The core goes while the engine is still registered among the neighbours; the engine is freed
    // only after the old neighbours are back, so the set never points at a freed engine.
    m_core.reset();
    setZelGuiNeighbours(m_previous);
    m_engine.reset();
    m_messages.reset();
    for (const char *name : ProfileDialogNames)
        ZelViewFactories::setFactory(name, nullptr);
    m_scope.reset();
    kglobal = m_savedGlobal;
    ProfilesArchive = m_savedArchive;
}

// Builds the archive from the SQL file in the test data, then runs the extra statements on top.
// Extra entries use ids above 17, so they show up below the three standard ones, as row 3.
void TstProfileArchiveDialogs::writeThreeProfiles(const QString &extraSql)
{
    QVERIFY(QDir().mkpath(work("db")));
    const QString db = work("db/profiles.sqlite");
    QCOMPARE(CutchartFixture::runSqlFile(db, ZEL_TEST_DATA "/three-profiles.sql"), QString());
    if (!extraSql.isEmpty())
        QCOMPARE(CutchartFixture::runSql(db, extraSql), QString());
}

// How many widgets of the class T exist.
template <class T> static int profileDialogCount()
{
    // allWidgets also holds hidden windows and those closed but not yet deleted, so a count of 1
    // rules out a second dialog in any of these states.
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets())
        if (qobject_cast<T *>(widget))
            ++count;
    return count;
}

void TstProfileArchiveDialogs::loadDialogListsTheArchiveOnce()
{
    writeThreeProfiles();
    m_core->loadProfile();
    QPointer<KProfileArcLoad> dialog = qobject_cast<KProfileArcLoad *>(m_core->loadProfilePopup);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->size(), QSize(750, 350));
    // ids runs parallel to the table rows, so row 1 stands for archive entry 9. The order is by
    // id, not by date: the second row is the oldest entry.
    QCOMPARE(dialog->ids, QList<int>({4, 9, 17}));
    QCOMPARE(dialog->table->rowCount(), 3);
    // The table shows the names as stored, blanks included; they are tidied only when a row is
    // restored.
    const QStringList expected[] = {{"plasma-3015", "2024-05-31", "before the THC retune"},
                                    {"  router   1325 ", "2023-11-02", "spindle 24000 rpm"},
                                    {"   ", "2025-01-15", "nameless"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            QCOMPARE(dialog->table->item(row, column)->text(), expected[row].at(column));

    // A second request while it is open opens nothing.
    m_core->loadProfile();
    QCOMPARE(m_core->loadProfilePopup, dialog.data());
    QCOMPARE(profileDialogCount<KProfileArcLoad>(), 1);

    // Escape closes it and the core object forgets it; the next request opens a new one.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!m_core->loadProfilePopup);
    // The deletion needs the event loop, so this check retries, while the core's pointer has to be
    // clear right after the key.
    QTRY_VERIFY(!dialog);
    m_core->loadProfile();
    QVERIFY(qobject_cast<KProfileArcLoad *>(m_core->loadProfilePopup));
    QVERIFY(m_messages->texts().isEmpty());
}

void TstProfileArchiveDialogs::loadDialogHandsOnTheRow_data()
{
    QTest::addColumn<bool>("archive");
    QTest::addColumn<QString>("extraSql");
    QTest::addColumn<int>("row"); // selected, -1 none
    QTest::addColumn<QString>("message"); // empty: restored
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("no archive") << false << QString() << -1
                                << "Error while restore profile from Archive" << QString() << 0;
    QTest::newRow("no row selected") << true << QString() << -1
                                     << "Cannot restore, no profile selected" << QString() << 0;
    QTest::newRow("first row") << true << QString() << 0 << QString() << "plasma-3015" << 4;
    // The stored name has blanks at both ends and three inside; trimmed and reduced to single
    // blanks it becomes "router 1325", while the id 9 still points at the entry.
    QTest::newRow("blanks simplified") << true << QString() << 1 << QString() << "router 1325" << 9;
    QTest::newRow("blank name") << true << QString() << 2
                                << "Error to restore Profile: Profile Name is empty" << QString()
                                << 0;
    // The new entry has the highest id, 30, and so lands in row 3. Its name would lead out of the
    // profiles folder.
    QTest::newRow("name leading out")
        << true
        << "INSERT INTO Profiles (id, ProfileName, Comment, CreateDate) VALUES (30, '../plasma', "
           "'', '2024-05-31');"
        << 3 << "Profile name not allowed: ../plasma" << QString() << 0;
    // The SQL function char(7) puts the control character into the stored name. In the expected
    // text the escape \x07 ends before the "s", since "s" is no hex digit.
    QTest::newRow("name with a control character")
        << true
        << "INSERT INTO Profiles (id, ProfileName, Comment, CreateDate) VALUES (31, "
           "'pla' || char(7) || 'sma', '', '2024-05-31');"
        << 3 << QString::fromUtf8("Profile name not allowed: pla\x07sma") << QString() << 0;
}

void TstProfileArchiveDialogs::loadDialogHandsOnTheRow()
{
    QFETCH(bool, archive);
    QFETCH(QString, extraSql);
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, name);
    QFETCH(int, id);
    if (archive)
        writeThreeProfiles(extraSql);
    // Cleared so that the id checked later must come from this restore and not from an earlier
    // one.
    kglobal.archiveProfileId = 0;
    QSignalSpy restore(m_core.get(), &ZelCNC::signalRestoreProfile);
    m_core->loadProfile();
    auto *dialog = qobject_cast<KProfileArcLoad *>(m_core->loadProfilePopup);
    QVERIFY(dialog);
    if (row >= 0)
        dialog->table->selectRow(row);
    // A press without a release is enough: the button acts when the mouse goes down.
    QTest::mousePress(dialog->okButton, Qt::LeftButton);
    QVERIFY(!m_core->loadProfilePopup);
    if (message.isEmpty()) {
        QCOMPARE(restore.count(), 1);
        QCOMPARE(kglobal.pendingProfile, name);
        QCOMPARE(kglobal.archiveProfileId, id);
        QVERIFY(m_messages->texts().isEmpty());
    } else {
        QCOMPARE(restore.count(), 0);
        QCOMPARE(kglobal.pendingProfile, QString());
        QCOMPARE(m_messages->messages().size(), 1);
        QCOMPARE(m_messages->messages().first().level, 1);
        QVERIFY2(m_messages->texts().first().startsWith(message),
                 qPrintable(m_messages->texts().first()));
    }
    // The dialog reads the archive only: without one it makes none.
    QCOMPARE(QFileInfo::exists(work("db")), archive);
}

void TstProfileArchiveDialogs::loadDialogTellsAnArchiveThatDoesNotOpen_data()
{
    QTest::addColumn<QString>("blocker"); // "file": a file "db", "folder": a folder archive
    QTest::newRow("file db in the working directory") << "file";
    QTest::newRow("folder in place of the archive") << "folder";
}

// The archive cannot be opened, yet the dialog still comes up. The operator is told once on
// opening and again on OK, and the disk stays as it was.
void TstProfileArchiveDialogs::loadDialogTellsAnArchiveThatDoesNotOpen()
{
    QFETCH(QString, blocker);
    if (blocker == "file")
        QVERIFY(writeTestFile(work("db"), "not a folder\n"));
    else
        QVERIFY(QDir().mkpath(work("db/profiles.sqlite")));
    const QStringList before = listTree(m_dir->path());
    QSignalSpy restore(m_core.get(), &ZelCNC::signalRestoreProfile);
    m_core->loadProfile();
    auto *dialog = qobject_cast<KProfileArcLoad *>(m_core->loadProfilePopup);
    QVERIFY(dialog);
    QCOMPARE(m_messages->texts(),
             QStringList({"Error Open Profiles Archive Database: db/profiles.sqlite"}));
    QTest::mousePress(dialog->okButton, Qt::LeftButton);
    QCOMPARE(m_messages->texts().last(), QString("Error while restore profile from Archive"));
    QCOMPARE(restore.count(), 0);
    QCOMPARE(listTree(m_dir->path()), before);
}

// Saves twice under the same name, date and comment, first by Return and then by OK, with a file
// removed in between. The second save has to keep id 1 and must not leave the row of the removed
// file behind.
void TstProfileArchiveDialogs::saveDialogStoresTheCurrentProfile()
{
    m_core->saveProfile();
    QPointer<KProfileArcSave> dialog = qobject_cast<KProfileArcSave *>(m_core->saveProfilePopup);
    QVERIFY(dialog);
    QCOMPARE(dialog->size(), QSize(700, 350));
    QCOMPARE(dialog->nameEdit->text(), QString("plasma"));
    QCOMPARE(dialog->commentEdit->text(), QString());
    QCOMPARE(dialog->calendar->selectedDate(), QDate::currentDate());
    m_core->saveProfile();
    QCOMPARE(profileDialogCount<KProfileArcSave>(), 1);
    dialog->nameEdit->setText("plasma-3015");
    dialog->commentEdit->setText("after the THC retune");
    dialog->calendar->setSelectedDate(QDate(2024, 5, 31));
    // Return in the name line accepts the dialog as OK does.
    QTest::keyClick(dialog->nameEdit, Qt::Key_Return);
    QVERIFY(!m_core->saveProfilePopup);
    const QString db = work("db/profiles.sqlite");
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, ProfileName, Comment, CreateDate FROM Profiles"),
             QStringList({"1|plasma-3015|after the THC retune|2024-05-31"}));
    // The paths start with the folder "plasma", the current profile, and not with the typed name
    // "plasma-3015".
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName, FileSize FROM Profiles_Content"),
             QStringList({"1|/plasma/cnc-config.xml|7", "1|/plasma/macros/M421.nc|15"}));

    // The same entries again reuse the entry and replace its files.
    QVERIFY(QFile::remove(kglobal.profileFolder("plasma") + "/macros/M421.nc"));
    m_core->saveProfile();
    dialog = qobject_cast<KProfileArcSave *>(m_core->saveProfilePopup);
    QVERIFY(dialog);
    dialog->nameEdit->setText("plasma-3015");
    dialog->commentEdit->setText("after the THC retune");
    dialog->calendar->setSelectedDate(QDate(2024, 5, 31));
    QTest::mousePress(dialog->okButton, Qt::LeftButton);
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, ProfileName FROM Profiles"),
             QStringList({"1|plasma-3015"}));
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName FROM Profiles_Content"),
             QStringList({"1|/plasma/cnc-config.xml"}));
    QVERIFY(m_messages->texts().isEmpty());
}

void TstProfileArchiveDialogs::saveDialogRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("archiveFolder");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<bool>("dbFile"); // a regular file "db" in the working directory
    QTest::newRow("escape") << "plasma" << true << false << QString() << false;
    QTest::newRow("name leading out")
        << "../plasma" << false << false
        << "The profile was not stored in the archive: \"../plasma\" is no profile name" << false;
    QTest::newRow("folder name with a slash")
        << "plasma/old" << false << false
        << "The profile was not stored in the archive: \"plasma/old\" is no profile name" << false;
    QTest::newRow("folder in place of the archive")
        << "plasma" << false << true << "Error Open Profiles Archive Database: db/profiles.sqlite"
        << false;
    QTest::newRow("file in place of the archive's folder")
        << "plasma" << false << false << "Error Open Profiles Archive Database: db/profiles.sqlite"
        << true;
}

void TstProfileArchiveDialogs::saveDialogRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, escape);
    QFETCH(bool, archiveFolder);
    QFETCH(QString, message);
    QFETCH(bool, dbFile);
    if (archiveFolder)
        QVERIFY(QDir().mkpath(work("db/profiles.sqlite")));
    if (dbFile)
        QVERIFY(writeTestFile(work("db"), "not a folder\n"));
    // Any blocker is already in the tree. An equal tree afterwards shows that a refused save does
    // not even leave an empty "db" folder.
    const QStringList before = listTree(m_dir->path());
    m_core->saveProfile();
    auto *dialog = qobject_cast<KProfileArcSave *>(m_core->saveProfilePopup);
    QVERIFY(dialog);
    dialog->nameEdit->setText(name);
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mousePress(dialog->okButton, Qt::LeftButton);
    QVERIFY(!m_core->saveProfilePopup);
    QCOMPARE(listTree(m_dir->path()), before);
    if (message.isEmpty()) {
        QVERIFY(m_messages->texts().isEmpty());
    } else {
        QCOMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().first().startsWith(message),
                 qPrintable(m_messages->texts().first()));
    }
}

void TstProfileArchiveDialogs::restartBoxRequestsTheProfile_data()
{
    QTest::addColumn<QString>("typed");
    // An empty text is a valid request, for the current profile, so the refusal needs a mark of
    // its own.
    QTest::addColumn<QString>("requested"); // the request on the restart; "-": no restart
    QTest::addColumn<QString>("refusal");
    QTest::newRow("emptied: the current profile") << "" << "" << QString();
    QTest::newRow("another profile") << "router" << "router" << QString();
    QTest::newRow("blanks around") << "  router " << "router" << QString();
    QTest::newRow("typed Mill") << "Mill" << "Mill" << QString();
    QTest::newRow("name leading out") << "../router" << "-"
                                      << "Profile name not allowed: ../router";
    QTest::newRow("dot dot") << ".." << "-" << "Profile name not allowed: ..";
    // The doubled backslash is one character, so the operator types ..\router; the name is refused
    // just as the one with the slash is.
    QTest::newRow("backslash") << "..\\router" << "-" << "Profile name not allowed: ..\\router";
    QTest::newRow("profile that does not exist") << "laser" << "-"
                                                 << "The interface was not restarted: ";
}

void TstProfileArchiveDialogs::restartBoxRequestsTheProfile()
{
    QFETCH(QString, typed);
    QFETCH(QString, requested);
    QFETCH(QString, refusal);
    // init makes no "Mill" folder; without this one the row that types "Mill" would be refused as
    // a profile that does not exist.
    QVERIFY(QDir().mkpath(kglobal.profileFolder("Mill")));
    QSignalSpy change(m_core.get(), &ZelCNC::signalChangeProfile);
    m_core->reloadProfile();
    QPointer<KRestartBox> box = qobject_cast<KRestartBox *>(m_core->reloadProfilePopup);
    QVERIFY(box);
    QCOMPARE(box->size(), QSize(600, 180));
    QCOMPARE(box->profileEdit->text(), QString("plasma"));
    QCOMPARE(box->promptLabel->text(), QString("Restart GUI with Profile:"));
    m_core->reloadProfile();
    QCOMPARE(profileDialogCount<KRestartBox>(), 1);
    box->profileEdit->setText(typed);
    QTest::mousePress(box->okButton, Qt::LeftButton);
    QVERIFY(!m_core->reloadProfilePopup);
    if (requested != "-") {
        // The signal comes after the press has returned. wait counts only signals that arrive
        // while it waits, so one sent straight from the button would fail here.
        QVERIFY(change.wait());
        QCOMPARE(kglobal.pendingProfile, requested);
        QVERIFY(m_messages->texts().isEmpty());
    } else {
        QTRY_COMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().first().startsWith(refusal),
                 qPrintable(m_messages->texts().first()));
        QCOMPARE(m_messages->messages().first().level, 1);
        QCOMPARE(change.count(), 0);
        QCOMPARE(kglobal.pendingProfile, QString());
    }
    QTRY_VERIFY(!box);
}

// The page builds its tab from what is registered under XmlEditorName when it is constructed, so
// each page lives in its own block with the registration changed in between.
void TstProfileArchiveDialogs::profilePageHoldsTheRegisteredEditor()
{
    {
        K2TabProfile page;
        QCOMPARE(page.count(), 0);
        QVERIFY(!page.editor());
    }
    ZelViewFactories::setFactory(K2TabProfile::XmlEditorName,
                                 [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return new QLabel(QStringLiteral("editor"), parent);
                                 });
    {
        K2TabProfile page;
        QCOMPARE(page.count(), 1);
        QCOMPARE(page.tabText(0), QString("XML Configuration"));
        QVERIFY(qobject_cast<QLabel *>(page.editor()));
        QCOMPARE(page.widget(0), page.editor());
        // accept() is looked up by its text in the meta-object, so it must stay a slot or
        // invokable method of that exact signature; a rename could compile and still fail here.
        QVERIFY(page.metaObject()->indexOfMethod("accept()") >= 0);
    }
    // ProfileDialogNames does not hold this name, so cleanup would leave the factory registered
    // for the next test.
    ZelViewFactories::setFactory(K2TabProfile::XmlEditorName, nullptr);
}

void TstProfileArchiveDialogs::saveAs(const QString &name, const QString &comment,
                                      const QDate &date)
{
    m_core->saveProfile();
    auto *dialog = qobject_cast<KProfileArcSave *>(m_core->saveProfilePopup);
    QVERIFY(dialog);
    // The name line opens with the current profile's name and typed keys are added to it, so it is
    // emptied first; the comment line opens empty.
    dialog->nameEdit->clear();
    QTest::keyClicks(dialog->nameEdit, name);
    QTest::keyClicks(dialog->commentEdit, comment);
    dialog->calendar->setSelectedDate(date);
    QTest::mousePress(dialog->okButton, Qt::LeftButton);
    QVERIFY(!m_core->saveProfilePopup);
}

// Checks which files the walk takes and in what order, once through the ".prf" bytes and once
// through the database rows. Left out are the backup "a.xml.bk0", the hidden ".h" and the link
// "d.xml" to a file, while the linked folder "E" is followed.
void TstProfileArchiveDialogs::archiveWritersTakeTheWalk()
{
    const QString p = kglobal.profileFolder("p");
    const QByteArray config = "<CNC units=\"mm\">\n  <value name=\"cnc-kerf\" value=\"1.6\"/>\n</CNC>\n";
    QVERIFY(writeTestFile(p + "/a.xml", config));
    QVERIFY(writeTestFile(p + "/a.xml.bk0", "<old/>\n"));
    QVERIFY(writeTestFile(p + "/a.xml.sync", config + config));
    QVERIFY(writeTestFile(p + "/B/c.xml", "<screen name=\"work\"/>\n"));
    QVERIFY(writeTestFile(p + "/.h", "hidden\n"));
    QVERIFY(writeTestFile(m_dir->filePath("elsewhere/M421.nc"), "G91 G38.2 Z-50 F300\n"));
    QVERIFY(QFile::link(p + "/a.xml", p + "/d.xml"));
    QVERIFY(QFile::link(m_dir->filePath("elsewhere"), p + "/E"));
    // Files of a folder come before its subfolders. "M421.nc" is stored under "/p/E", the path of
    // the link, not under the folder the link leads to.
    const QStringList paths = {"/p/a.xml", "/p/a.xml.sync", "/p/B/c.xml", "/p/E/M421.nc"};
    const QList<QByteArray> contents = {config, config + config, "<screen name=\"work\"/>\n",
                                        "G91 G38.2 Z-50 F300\n"};

    // The ".prf" archive: one record per file, in walk order, each read back whole.
    QByteArray archive;
    QVERIFY(m_core->profile2ba(p, &archive));
    const ProfileArchiveFile::Contents read = ProfileArchiveFile::read(archive);
    QVERIFY(read.complete);
    QCOMPARE(read.records.size(), paths.size());
    // offset runs over the raw bytes record by record: eight characters of path length, the path,
    // eight more characters, then the packed data. For "/p/a.xml", eight characters long, the
    // length field is seven blanks and an "8", and the data starts at 8 + 8 + 8 = 24.
    int offset = 0;
    for (int i = 0; i < paths.size(); ++i) {
        QCOMPARE(read.records.at(i).path, paths.at(i));
        QCOMPARE(read.records.at(i).data, contents.at(i));
        // Compared byte for byte, so the writer has to keep compression level 9; another level
        // would still unpack to the same content but could fail here.
        const QByteArray packed = qCompress(contents.at(i), 9);
        QCOMPARE(archive.mid(offset, 8), QByteArray::number(paths.at(i).size()).rightJustified(8, ' '));
        QCOMPARE(archive.mid(offset + 8 + paths.at(i).size() + 8, packed.size()), packed);
        offset += 16 + paths.at(i).size() + packed.size();
    }
    QCOMPARE(offset, archive.size());

    // The database rows: the same paths, FileSize uncompressed, Content lower-case hex.
    const QString db = work("rows.sqlite");
    QCOMPARE(CutchartFixture::runSql(db, "CREATE TABLE Profiles_Content (id integer, FileName "
                                         "nvarchar(256), Path nvarchar(256), Content "
                                         "varbinary(256000), FileSize int );"),
             QString());
    {
        // A connection of its own, in a block so that the QSqlDatabase object is gone before
        // removeDatabase; otherwise Qt warns of a connection still in use.
        QSqlDatabase rows = QSqlDatabase::addDatabase("QSQLITE", "tst_prf_rows");
        rows.setDatabaseName(db);
        QVERIFY(rows.open());
        QVERIFY(m_core->profile2DB(p, 12, &rows));
        // An empty profile folder gives no rows and no bytes.
        QVERIFY(QDir().mkpath(kglobal.profileFolder("empty")));
        QVERIFY(m_core->profile2DB(kglobal.profileFolder("empty"), 13, &rows));
        rows.close();
    }
    QSqlDatabase::removeDatabase("tst_prf_rows");
    QStringList expected;
    // %1 stands twice because FileName and Path hold the same text. The first arg call fills %1
    // and %2 together, the second puts the uncompressed size in %3.
    for (int i = 0; i < paths.size(); ++i)
        expected << QString("12|%1|%1|%2|%3")
                        .arg(paths.at(i), QString::fromLatin1(qCompress(contents.at(i), 9).toHex()))
                        .arg(contents.at(i).size());
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName, Path, Content, FileSize FROM "
                                       "Profiles_Content"),
             expected);
    QByteArray empty;
    QVERIFY(m_core->profile2ba(kglobal.profileFolder("empty"), &empty));
    QCOMPARE(empty.size(), 0);
}

// The second save repeats name, date and comment and lands on entry 1 again; a changed comment
// alone already makes entry 2. The saves build on each other and give the ids 1, 1, 2 and 3.
void TstProfileArchiveDialogs::saveKeysTheEntryByNameDateAndComment()
{
    const QString db = work("db/profiles.sqlite");
    const QDate may31(2024, 5, 31);
    saveAs("Mill", "c1", may31);
    saveAs("Mill", "c1", may31);
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, ProfileName, Comment, CreateDate FROM Profiles"),
             QStringList({"1|Mill|c1|2024-05-31"}));
    // Two rows and not four: the second save replaced the files of entry 1 instead of adding to
    // them.
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName FROM Profiles_Content"),
             QStringList({"1|/plasma/cnc-config.xml", "1|/plasma/macros/M421.nc"}));
    // The tables were made by the exact statements.
    QCOMPARE(CutchartFixture::rows(db, "SELECT sql FROM sqlite_master WHERE type = 'table' "
                                       "ORDER BY name"),
             QStringList({"CREATE TABLE Profiles (id integer primary key, ProfileName nchar, "
                          "Comment nchar, CreateDate Date )",
                          "CREATE TABLE Profiles_Content (id integer, FileName nvarchar(256), "
                          "Path nvarchar(256), Content varbinary(256000), FileSize int )"}));

    saveAs("Mill", "c2", may31);
    // A typed name other than the current profile still stores the current profile's folder.
    saveAs("Other", "before the nozzle change", QDate(2026, 3, 2));
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, ProfileName, Comment FROM Profiles"),
             QStringList({"1|Mill|c1", "2|Mill|c2", "3|Other|before the nozzle change"}));
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName FROM Profiles_Content WHERE id = 3"),
             QStringList({"3|/plasma/cnc-config.xml", "3|/plasma/macros/M421.nc"}));
    QVERIFY(m_messages->texts().isEmpty());

    // Restored, it makes the folder of the typed name, byte for byte.
    QVERIFY(DB2profile(3, "Other"));
    // Connection names are process-wide; this one is taken out so that it cannot reach the next
    // test, which demands that it is gone.
    QSqlDatabase::removeDatabase("db_profiles");
    QCOMPARE(listTree(kglobal.profileFolder("Other")),
             QStringList({"cnc-config.xml", "macros/", "macros/M421.nc"}));
    QCOMPARE(readTestFile(kglobal.profileFolder("Other") + "/cnc-config.xml"),
             QByteArray("<CNC/>\n"));
    QCOMPARE(readTestFile(kglobal.profileFolder("Other") + "/macros/M421.nc"),
             QByteArray("G91 G38.2 Z-50\n"));
}

// A save that fails halfway must leave the entry as it was. The entry matches the later save in
// name, date and comment, so the save reuses id 5 and has to replace files that are already there.
void TstProfileArchiveDialogs::failedInsertKeepsTheEntrysFiles()
{
    // The entry as an earlier save left it, and a database that refuses the row of "b.xml".
    QVERIFY(writeTestFile(kglobal.profileFolder("plasma") + "/b.xml", "<b/>\n"));
    QVERIFY(QDir().mkpath(work("db")));
    const QString db = work("db/profiles.sqlite");
    QCOMPARE(CutchartFixture::runSql(
                 db, "CREATE TABLE Profiles (id integer primary key, ProfileName nchar, "
                     "Comment nchar, CreateDate Date );"
                     "CREATE TABLE Profiles_Content (id integer, FileName nvarchar(256), Path "
                     "nvarchar(256), Content varbinary(256000), FileSize int );"
                     "INSERT INTO Profiles VALUES (5, 'Mill', 'c1', '2024-05-31');"
                     "INSERT INTO Profiles_Content VALUES (5, '/plasma/old-a.xml', "
                     "'/plasma/old-a.xml', '00000000', 0);"
                     "INSERT INTO Profiles_Content VALUES (5, '/plasma/old-b.xml', "
                     "'/plasma/old-b.xml', '00000000', 0);"),
             QString());
    {
        // A trigger holds a ";" inside, so it goes in as one statement.
        QSqlDatabase fixture = QSqlDatabase::addDatabase("QSQLITE", "tst_prf_trigger");
        fixture.setDatabaseName(db);
        QVERIFY(fixture.open());
        QSqlQuery trigger(fixture);
        // The pattern needs a slash right before "b.xml", so it hits "/plasma/b.xml" but not
        // "/plasma/old-b.xml". The raised ABORT turns that one insert into an SQL error.
        QVERIFY(trigger.exec("CREATE TRIGGER refuse_b BEFORE INSERT ON Profiles_Content WHEN "
                             "NEW.FileName LIKE '%/b.xml' BEGIN SELECT RAISE(ABORT, 'refused'); "
                             "END"));
        trigger.finish();
        fixture.close();
    }
    QSqlDatabase::removeDatabase("tst_prf_trigger");
    LogCapture log;
    saveAs("Mill", "c1", QDate(2024, 5, 31));
    // Both old rows are there and no new one is, although the trigger lets the inserts of the
    // other files pass: the replacement counts as a whole or not at all.
    QCOMPARE(CutchartFixture::rows(db, "SELECT id, FileName FROM Profiles_Content"),
             QStringList({"5|/plasma/old-a.xml", "5|/plasma/old-b.xml"}));
    // One refused insert gives one error line. "macros" is a subfolder and comes after "b.xml",
    // which makes its file a fit sign that the walk did not stop.
    QCOMPARE(log.count("(4)SQL-ERROR:"), 1);
    // The walk went on past the refused file.
    QVERIFY(log.contains("/plasma/macros/M421.nc"));
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().first().startsWith("The profile was not stored in the archive: "),
             qPrintable(m_messages->texts().first()));
    QVERIFY(!QSqlDatabase::contains("db_profiles"));
}

// clicked counts from 0 in the list that choices gives, split at ";": in "router;Mill" index 1 is
// "Mill".
void TstProfileArchiveDialogs::radioChoiceChangesTheProfile_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("next"); // empty: refused
    QTest::newRow("Mill") << "router;Mill" << 1 << "Mill";
    QTest::newRow("leading out") << "router;../plasma" << 1 << QString();
}

void TstProfileArchiveDialogs::radioChoiceChangesTheProfile()
{
    QFETCH(QString, choices);
    QFETCH(int, clicked);
    QFETCH(QString, next);
    KXmlItem item;
    item.setAttribute("name", "profile-choice");
    item.setAttribute("text", choices);
    item.Messages << "Profile";
    // Takes over the attributes set above, so it has to follow them and come before the box is
    // opened.
    item.parseAttributes();
    QSignalSpy change(m_core.get(), &ZelCNC::signalChangeProfile);
    m_core->confirmRadioBox(&item);
    QPointer<KRadioBox> box = m_core->radioBox;
    QVERIFY(box && box->isVisible());
    box->choices().at(clicked)->click();
    // The OK button is reached through a static object of KMessageBox, not through the radio box,
    // so the choice above has to be clicked first and is confirmed here.
    KMessageBox::Content_CancelOk.okButton->click();
    QVERIFY(!m_core->radioBox);
    QTRY_VERIFY(!box);
    if (next.isEmpty()) {
        QCOMPARE(change.count(), 0);
        QCOMPARE(kglobal.pendingProfile, QString());
        QCOMPARE(m_messages->texts(), QStringList({"Profile name not allowed: ../plasma"}));
    } else {
        QCOMPARE(change.count(), 1);
        QCOMPARE(kglobal.pendingProfile, next);
        QVERIFY(m_messages->texts().isEmpty());
    }
}

ZEL_TEST(TstProfileArchiveDialogs)
#include "tst_kprofilearc.moc"
