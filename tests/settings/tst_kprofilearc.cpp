#include "settingspagerig.h"

#include <core/kglobal.h>
#include <core/profilearchive.h>
#include <machine/zelguineighbours.h>
#include <screen/kprofiledialogbase.h>
#include <screen/ksvgbutton.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <settings/k2tabprofile.h>
#include <settings/kprofilearcload.h>
#include <settings/kprofilearcsave.h>
#include <settings/krestartbox.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include "../process/cutchartfixture.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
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
    void loadDialogHandsOnTheRow_data();
    void loadDialogHandsOnTheRow();
    void saveDialogStoresTheCurrentProfile();
    void saveDialogRefusals_data();
    void saveDialogRefusals();
    void restartBoxRequestsTheProfile_data();
    void restartBoxRequestsTheProfile();
    void profilePageHoldsTheRegisteredEditor();

private:
    QString work(const QString &relative) const { return m_dir->filePath("work/" + relative); }
    void writeThreeProfiles(const QString &extraSql = QString());

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedHomeAndWorkingDir> m_scope;
    std::unique_ptr<SettingsPageCore> m_core;
    std::unique_ptr<ZelScreenEngine> m_engine;
    std::unique_ptr<MessageCollector> m_messages;
    ZelGuiNeighbours m_previous;
    kglobal_t m_savedGlobal;
    QString m_savedArchive;
};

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
    m_scope = std::make_unique<ScopedHomeAndWorkingDir>(m_dir->filePath("home"),
                                                        m_dir->filePath("work"));
    kglobal.profilesRoot = m_dir->filePath("home/zelCNC/profiles");
    kglobal.currentProfile = "plasma";
    kglobal.pendingProfile.clear();
    ProfilesArchive = "db/profiles.sqlite";
    QVERIFY(writeTestFile(kglobal.profileFolder("plasma") + "/cnc-config.xml", "<CNC/>\n"));
    QVERIFY(writeTestFile(kglobal.profileFolder("plasma") + "/macros/M421.nc", "G91 G38.2 Z-50\n"));
    QVERIFY(QDir().mkpath(kglobal.profileFolder("router")));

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
    QList<QPointer<QWidget>> open;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<KWidget *>(widget))
            open << widget;
    for (const QPointer<QWidget> &widget : open)
        delete widget.data();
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
    QCOMPARE(dialog->ids, QList<int>({4, 9, 17}));
    QCOMPARE(dialog->table->rowCount(), 3);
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
    QTest::newRow("blanks simplified") << true << QString() << 1 << QString() << "router 1325" << 9;
    QTest::newRow("blank name") << true << QString() << 2
                                << "Error to restore Profile: Profile Name is empty" << QString()
                                << 0;
    QTest::newRow("name leading out")
        << true
        << "INSERT INTO Profiles (id, ProfileName, Comment, CreateDate) VALUES (30, '../plasma', "
           "'', '2024-05-31');"
        << 3 << "The profile was not restored: \"../plasma\" is no profile name" << QString() << 0;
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
    kglobal.archiveProfileId = 0;
    QSignalSpy restore(m_core.get(), &ZelCNC::signalRestoreProfile);
    m_core->loadProfile();
    auto *dialog = qobject_cast<KProfileArcLoad *>(m_core->loadProfilePopup);
    QVERIFY(dialog);
    if (row >= 0)
        dialog->table->selectRow(row);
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
    QTest::newRow("escape") << "plasma" << true << false << QString();
    QTest::newRow("name leading out")
        << "../plasma" << false << false
        << "The profile was not stored in the archive: \"../plasma\" is no profile name";
    QTest::newRow("folder name with a slash")
        << "plasma/old" << false << false
        << "The profile was not stored in the archive: \"plasma/old\" is no profile name";
    QTest::newRow("folder in place of the archive")
        << "plasma" << false << true << "Error Open Profiles Archive Database: db/profiles.sqlite";
}

void TstProfileArchiveDialogs::saveDialogRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, escape);
    QFETCH(bool, archiveFolder);
    QFETCH(QString, message);
    if (archiveFolder)
        QVERIFY(QDir().mkpath(work("db/profiles.sqlite")));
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
    QTest::addColumn<QString>("requested"); // the request on the restart; "-": no restart
    QTest::newRow("emptied: the current profile") << "" << "";
    QTest::newRow("another profile") << "router" << "router";
    QTest::newRow("blanks around") << "  router " << "router";
    QTest::newRow("name leading out") << "../router" << "-";
    QTest::newRow("backslash") << "..\\router" << "-";
    QTest::newRow("profile that does not exist") << "laser" << "-";
}

void TstProfileArchiveDialogs::restartBoxRequestsTheProfile()
{
    QFETCH(QString, typed);
    QFETCH(QString, requested);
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
        QVERIFY(change.wait());
        QCOMPARE(kglobal.pendingProfile, requested);
        QVERIFY(m_messages->texts().isEmpty());
    } else {
        QTRY_COMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().first().startsWith("The interface was not restarted: "),
                 qPrintable(m_messages->texts().first()));
        QCOMPARE(change.count(), 0);
        QCOMPARE(kglobal.pendingProfile, QString());
    }
    QTRY_VERIFY(!box);
}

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
        QVERIFY(page.metaObject()->indexOfMethod("accept()") >= 0);
    }
    ZelViewFactories::setFactory(K2TabProfile::XmlEditorName, nullptr);
}

ZEL_TEST(TstProfileArchiveDialogs)
#include "tst_kprofilearc.moc"
