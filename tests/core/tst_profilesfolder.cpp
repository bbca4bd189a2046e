/*
 * Checks testProfilesFolder, which sets up zelCNC in the user's home at program start and fills
 * its profiles folder from the factory profiles in the working directory. init() replaces both
 * places with temporary folders, so each test lays out the factory side with work(), any earlier
 * user side with home(), runs the start and compares the resulting tree. A cnc-config.xml decides
 * what is copied: once a user profile has one, no new profiles are added, and a profile without
 * one is completed. Files that the user already has are not overwritten.
 */
#include <core/kglobal.h>
#include <core/profilesfolder.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstProfilesFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartCopiesFactoryProfilesOnce();
    void recordsTheUserFolders();
    void failedFillIsTriedAgain();
    void profileWithoutConfigIsCompleted();
    void rootWithoutAProfileIsAFirstStart();
    void unusableUserFolder_data();
    void unusableUserFolder();

private:
    QString home(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_home->path() : m_home->filePath(relative);
    }
    QString work(const QString &relative) const { return m_work->filePath(relative); }
    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QTemporaryDir> m_work;
    // Declared after the two folders, so it is destroyed before them.
    QScopedPointer<ScopedHomeAndWorkingDir> m_scope;
    kglobal_t m_saved;
};

void TstProfilesFolder::init()
{
    // Saved before the QVERIFY below can leave this function, because cleanup() writes the value
    // back in any case.
    m_saved = kglobal;
    m_home.reset(new QTemporaryDir);
    m_work.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid() && m_work->isValid());
    m_scope.reset(new ScopedHomeAndWorkingDir(m_home->path(), m_work->path()));
}

void TstProfilesFolder::cleanup()
{
    m_scope.reset();
    kglobal = m_saved;
}

void TstProfilesFolder::firstStartCopiesFactoryProfilesOnce()
{
    // The state file cnc-variables.xml, its .bk0 copy, the hidden file and the link are left out
    // of the copy, as the expected tree shows. The .bk1 file is copied.
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-config.xml"), "<config/>"));
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-variables.xml"), "state"));
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-variables.xml.bk0"), "state0"));
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-variables.xml.bk1"), "state1"));
    QVERIFY(writeTestFile(work("profiles/Plasma/plc/hard/main.plc"), "plc"));
    QVERIFY(writeTestFile(work("profiles/Plasma/.hidden"), "h"));
    QVERIFY(writeTestFile(work("profiles/Router/macros/m1.nc"), "G0 X0\n"));
    QVERIFY(QFile::link(work("profiles/Router/macros/m1.nc"), work("profiles/Router/link.nc")));

    // A missing profiles root makes this a first start.
    QVERIFY(testProfilesFolder(false));
    const QString root = home("zelCNC/profiles");
    QCOMPARE(listTree(root),
             QStringList({"Plasma/", "Plasma/cnc-config.xml", "Plasma/cnc-variables.xml.bk1",
                          "Plasma/plc/", "Plasma/plc/hard/", "Plasma/plc/hard/main.plc", "Router/",
                          "Router/macros/", "Router/macros/m1.nc"}));
    QCOMPARE(readTestFile(root + "/Router/macros/m1.nc"), QByteArray("G0 X0\n"));
    // Nothing is left beside the profiles but the empty job folder, and "report" and "profile"
    // are not created.
    QCOMPARE(QDir(home("zelCNC")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"dnc", "profiles"}));
    QCOMPARE(QDir(home("zelCNC/dnc")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());

    // A second start copies nothing, even with -C.
    QVERIFY(writeTestFile(work("profiles/Laser/cnc-config.xml"), "<laser/>"));
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-config.xml"), "<changed/>"));
    QVERIFY(QFile::remove(root + "/Router/macros/m1.nc"));
    QVERIFY(testProfilesFolder(true));
    QVERIFY(!QFileInfo::exists(root + "/Laser"));
    QVERIFY(!QFileInfo::exists(root + "/Router/macros/m1.nc"));
    QCOMPARE(readTestFile(root + "/Plasma/cnc-config.xml"), QByteArray("<config/>"));
    // A job folder gone is made again at the next start; a job in it stays.
    QVERIFY(QDir(home("zelCNC/dnc")).removeRecursively());
    QVERIFY(testProfilesFolder(false));
    QVERIFY(QFileInfo(home("zelCNC/dnc")).isDir());
    QVERIFY(writeTestFile(home("zelCNC/dnc/a.nc"), "G0 X0\n"));
    QVERIFY(testProfilesFolder(false));
    QCOMPARE(readTestFile(home("zelCNC/dnc/a.nc")), QByteArray("G0 X0\n"));
}

void TstProfilesFolder::recordsTheUserFolders()
{
    // An empty factory folder is enough for success, whereas a missing one is a failure, as
    // failedFillIsTriedAgain() shows.
    QVERIFY(QDir().mkpath(work("profiles")));
    // linkMode stands for the settings that have nothing to do with folders: the start may set its
    // own fields but must not reset the whole structure.
    kglobal.linkMode = 3;
    QVERIFY(testProfilesFolder(false));
    const QString user = QDir(home()).absoluteFilePath("zelCNC");
    QCOMPARE(kglobal.profilesRoot, user + "/profiles");
    // The report and profile paths are recorded although the start does not create these folders.
    QCOMPARE(kglobal.reportFolder, user + "/report");
    QCOMPARE(kglobal.userProfileFolder, user + "/profile");
    QCOMPARE(kglobal.factoryProfilesFolder, QDir(m_work->path()).absoluteFilePath("profiles"));
    // The path is only put together from the root and the name; no such profile exists here.
    QCOMPARE(kglobal.profileFolder("Plasma"), user + "/profiles/Plasma");
    QCOMPARE(kglobal.linkMode, 3);
}

void TstProfilesFolder::failedFillIsTriedAgain()
{
    // No factory profiles in the working directory, and none built in (this test registers no
    // resources): no profiles folder is made.
    QVERIFY(!testProfilesFolder(false));
    // Not even the job folder is there after the failure. A profiles folder left behind could pass
    // for a finished first start.
    QCOMPARE(QDir(home("zelCNC")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-config.xml"), "<config/>"));
    // The same call succeeds once the factory profiles are there, so the failure left nothing that
    // blocks a later start.
    QVERIFY(testProfilesFolder(false));
    QCOMPARE(listTree(home("zelCNC/profiles")), QStringList({"Plasma/", "Plasma/cnc-config.xml"}));
}

void TstProfilesFolder::profileWithoutConfigIsCompleted()
{
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-config.xml"), "<config/>"));
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-screen.xml"), "<screen/>"));
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-variables.xml"), "factory state"));
    QVERIFY(writeTestFile(work("profiles/Plasma/plc.data/a.rom"), "factory rom"));
    QVERIFY(writeTestFile(work("profiles/Laser/cnc-config.xml"), "<laser/>"));
    QVERIFY(writeTestFile(work("profiles/Mill/cnc-config.xml"), "<factory mill/>"));
    QVERIFY(writeTestFile(work("profiles/Mill/cnc-screen.xml"), "<factory screen/>"));
    // Before the first start the operator made the Plasma profile's ROM folder by hand; an
    // earlier start on it left its own state file. Mill is a whole profile of the operator's.
    QVERIFY(writeTestFile(home("zelCNC/profiles/Plasma/plc.data/a.rom"), "own rom"));
    QVERIFY(writeTestFile(home("zelCNC/profiles/Plasma/plc.data/b.rom"), "second rom"));
    QVERIFY(writeTestFile(home("zelCNC/profiles/Plasma/cnc-variables.xml"), "own state"));
    // This one file makes Mill a whole profile, and with it the root is no longer a first start.
    QVERIFY(writeTestFile(home("zelCNC/profiles/Mill/cnc-config.xml"), "<own mill/>"));

    QVERIFY(testProfilesFolder(false));
    const QString root = home("zelCNC/profiles");
    // Plasma has no configuration, so it gets the factory files it lacks. Mill has one, so its
    // missing cnc-screen.xml is not added. Laser does not appear because new profiles are copied
    // only on a first start.
    QCOMPARE(listTree(root),
             QStringList({"Mill/", "Mill/cnc-config.xml", "Plasma/", "Plasma/cnc-config.xml",
                          "Plasma/cnc-screen.xml", "Plasma/cnc-variables.xml", "Plasma/plc.data/",
                          "Plasma/plc.data/a.rom", "Plasma/plc.data/b.rom"}));
    QCOMPARE(readTestFile(root + "/Plasma/cnc-config.xml"), QByteArray("<config/>"));
    // Completing fills gaps only: the ROM exists on both sides and the user's stays.
    QCOMPARE(readTestFile(root + "/Plasma/plc.data/a.rom"), QByteArray("own rom"));
    // The factory state file is not copied here either, and the user's own is kept.
    QCOMPARE(readTestFile(root + "/Plasma/cnc-variables.xml"), QByteArray("own state"));
    QCOMPARE(readTestFile(root + "/Mill/cnc-config.xml"), QByteArray("<own mill/>"));
}

void TstProfilesFolder::rootWithoutAProfileIsAFirstStart()
{
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-config.xml"), "<config/>"));
    QVERIFY(writeTestFile(work("profiles/Laser/cnc-config.xml"), "<laser/>"));
    QVERIFY(writeTestFile(work("profiles/Laser/plc.data/a.rom"), "factory rom"));
    // The root exists and has a folder in it, but no profile there has a cnc-config.xml. That
    // still counts as a first start, so an existing root alone must not stop the copy.
    QVERIFY(writeTestFile(home("zelCNC/profiles/Laser/plc.data/a.rom"), "own rom"));
    QVERIFY(testProfilesFolder(false));
    const QString root = home("zelCNC/profiles");
    // Unlike in the test above, the profile the user does not have, Plasma, is added too, while
    // Laser is completed around the user's ROM.
    QCOMPARE(listTree(root),
             QStringList({"Laser/", "Laser/cnc-config.xml", "Laser/plc.data/",
                          "Laser/plc.data/a.rom", "Plasma/", "Plasma/cnc-config.xml"}));
    QCOMPARE(readTestFile(root + "/Laser/plc.data/a.rom"), QByteArray("own rom"));
}

void TstProfilesFolder::unusableUserFolder_data()
{
    QTest::addColumn<QString>("blocker");
    // The two rows block different steps: in the first zelCNC itself cannot be made, in the second
    // it exists and only the profiles folder in it cannot.
    QTest::newRow("zelCNC is a regular file") << "zelCNC";
    QTest::newRow("profiles is a regular file") << "zelCNC/profiles";
}

void TstProfilesFolder::unusableUserFolder()
{
    QFETCH(QString, blocker);
    QVERIFY(writeTestFile(work("profiles/Plasma/cnc-config.xml"), "<config/>"));
    QVERIFY(writeTestFile(home(blocker), "in the way"));
    QVERIFY(!testProfilesFolder(false));
    // The start reports failure and does not delete or replace the file in its way, which may be
    // the user's own.
    QCOMPARE(readTestFile(home(blocker)), QByteArray("in the way"));
}

ZEL_TEST(TstProfilesFolder)
#include "tst_profilesfolder.moc"
