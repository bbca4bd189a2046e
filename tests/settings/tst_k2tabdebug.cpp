// The debug page: the switch and file name of the message log shown from "cnc-debug-cfg",
// stored by accept into the item and the core object, so that the next operator messages go
// to the file at once; names that leave the folder "zelCNC" are refused, a log file that
// cannot be opened is told at the save.
#include "settingspagerig.h"

#include <core/kmessage.h>
#include <screen/kscreenmessages.h>
#include <settings/k2tabdebug.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace
{

// HOME and the working directory in temporary folders, the message queue on a fixed clock.
struct DebugPageRig {
    // The clock is set in the body, after the queue member has been constructed. It stands at
    // 09:05:03, which is where the prefix "09-05-03" in the expected log lines comes from.
    explicit DebugPageRig(const QByteArray &items = QByteArray()) : settings(items)
    {
        MessageQueueScope::now = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 3));
    }
    // Built from the temporary HOME. The rig does not create this folder, so a test that needs
    // something in it beforehand makes the path itself.
    QString logFolder() const { return home.path() + QStringLiteral("/zelCNC"); }
    // A missing folder and an empty one both give an empty list, so an empty result means that no
    // log was written directly in the folder. Files in sub-folders are not listed.
    QStringList logFiles() const { return QDir(logFolder()).entryList(QDir::Files); }

    // The order of these members matters. They are constructed from top to bottom, so both folders
    // exist before the scope takes their paths, and the scope is in place before the settings rig
    // is built. Destruction runs in reverse, so the scope ends while the folders are still there.
    QTemporaryDir home;
    QTemporaryDir work;
    ScopedHomeAndWorkingDir scoped{home.path(), work.path()};
    MessageQueueScope queue;
    SettingsPageRig settings;
};

} // namespace

// Each test builds the rig before the page, so the page is destroyed first, while the settings and
// the message queue still exist. The page's widgets are there after show, which is why the tests
// show the page before they touch a field.
class TstK2TabDebug : public QObject
{
    Q_OBJECT

private slots:
    void shownFromTheProfile_data();
    void shownFromTheProfile();
    void savedLogTakesTheNextMessages();
    void emptyNameWritesNothing();
    void offKeepsTheName();
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
    void unsafeNameFromTheProfileWritesNothing();
    void unopenableLogIsToldAtTheSave();
    void acceptBeforeShowDoesNothing();
};

void TstK2TabDebug::shownFromTheProfile_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("name");
    QTest::newRow("on") << QByteArray("<value name=\"cnc-debug-cfg\" enabled=\"yes\" "
                                      "filename=\"shift.log\">0</value>")
                        << true << "shift.log";
    // The switch is compared with case: "Yes" counts as off, while the file name is still shown.
    QTest::newRow("Yes is off") << QByteArray("<value name=\"cnc-debug-cfg\" enabled=\"Yes\" "
                                              "filename=\"shift.log\">0</value>")
                                << false << "shift.log";
    QTest::newRow("no item") << QByteArray() << false << "";
}

void TstK2TabDebug::shownFromTheProfile()
{
    QFETCH(QByteArray, items);
    QFETCH(bool, enabled);
    QFETCH(QString, name);
    DebugPageRig rig(items);
    K2TabDebug page;
    page.show();
    // The pointer is null until the page has been shown. QVERIFY leaves the test on failure, so
    // the next line does not dereference null.
    QVERIFY(page.enabled);
    QCOMPARE(page.enabled->isChecked(), enabled);
    QCOMPARE(page.fileName->text(), name);
    QCOMPARE(rig.settings.core->debug_log_enabled, enabled);
}

// Follows one log through two sessions: save on the page, write a message, reload the profile,
// write another message to the same file.
void TstK2TabDebug::savedLogTakesTheNextMessages()
{
    DebugPageRig rig;
    K2TabDebug page;
    page.show();
    page.enabled->setChecked(true);
    page.fileName->setText(QStringLiteral("log.txt"));
    page.accept();
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "filename"), QStringLiteral("log.txt"));
    // The switch and the name live in attributes; the value of the item stays 0.
    QCOMPARE(rig.settings.core->getItemValue(QStringLiteral("cnc-debug-cfg")), 0.0);
    kmessage(QStringLiteral("A"), 0);
    QCOMPARE(QString::fromUtf8(readTestFile(rig.logFolder() + "/log.txt")),
             QStringLiteral("09-05-03: A\n"));
    // Stored in the profile: a new load logs to the same file.
    rig.settings.reload();
    // Takes the switch and the name from the reloaded item into the core object, this time without
    // a page.
    rig.settings.core->tabdebug_init();
    // The step is in milliseconds: 61000 is 61 seconds, so 09:05:03 becomes 09:06:04, the prefix
    // of the second line.
    MessageQueueScope::advance(61000);
    kmessage(QStringLiteral("Torch on"), 0);
    // The first line is still there, so a log opened after a reload is appended to and not
    // truncated.
    QCOMPARE(QString::fromUtf8(readTestFile(rig.logFolder() + "/log.txt")),
             QStringLiteral("09-05-03: A\n09-06-04: Torch on\n"));
}

// An empty name is accepted with the switch on. It yields no file, but the message still reaches
// the queue.
void TstK2TabDebug::emptyNameWritesNothing()
{
    DebugPageRig rig;
    K2TabDebug page;
    page.show();
    page.enabled->setChecked(true);
    page.accept();
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "filename"), QString());
    kmessage(QStringLiteral("A"), 0);
    QCOMPARE(rig.logFiles(), QStringList());
    QCOMPARE(kmessage_last(), QStringLiteral("A"));
}

void TstK2TabDebug::offKeepsTheName()
{
    DebugPageRig rig("<value name=\"cnc-debug-cfg\" enabled=\"yes\" "
                     "filename=\"log.txt\">0</value>");
    K2TabDebug page;
    page.show();
    page.enabled->setChecked(false);
    page.accept();
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "enabled"), QStringLiteral("no"));
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "filename"), QStringLiteral("log.txt"));
    QCOMPARE(rig.settings.core->debug_log_file, QStringLiteral("log.txt"));
    kmessage(QStringLiteral("A"), 0);
    QCOMPARE(rig.logFiles(), QStringList());
    // Switched on again with the kept name.
    page.enabled->setChecked(true);
    // A second accept on the same page, without a new show. The file then holds just B: A, sent
    // while the log was off, is not written afterwards.
    page.accept();
    kmessage(QStringLiteral("B"), 0);
    QCOMPARE(QString::fromUtf8(readTestFile(rig.logFolder() + "/log.txt")),
             QStringLiteral("09-05-03: B\n"));
}

void TstK2TabDebug::unsafeNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("absolute") << "/tmp/zel-debug.log";
    QTest::newRow("parent") << "../debug.log";
    // Starts harmlessly but climbs out: "logs" goes down one level, the two ".." go up two, which
    // ends in HOME beside "zelCNC". Looking at the start of the name would not catch it.
    QTest::newRow("parent inside") << "logs/../../debug.log";
    // The backslash counts as a separator here, even on systems where it is an ordinary character
    // in a file name.
    QTest::newRow("backslash parent") << "..\\debug.log";
}

// A refusal has to be complete: the switch was turned on together with the bad name, and neither
// of the two may be stored.
void TstK2TabDebug::unsafeNamesAreRefused()
{
    QFETCH(QString, name);
    DebugPageRig rig("<value name=\"cnc-debug-cfg\" enabled=\"no\" "
                     "filename=\"shift.log\">0</value>");
    K2TabDebug page;
    page.show();
    page.enabled->setChecked(true);
    page.fileName->setText(name);
    page.accept();
    QVERIFY2(kmessage_last().contains(QStringLiteral("is refused")), qPrintable(kmessage_last()));
    QVERIFY(kmessage_last().contains(name));
    // Shown on the page, where the operator saved.
    QTRY_COMPARE(page.messages->lines().size(), 1);
    QVERIFY(page.messages->lines().first().contains(name));
    // Nothing changed: the item, the core object, and the edit keeps the typed name to mend.
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "enabled"), QStringLiteral("no"));
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "filename"), QStringLiteral("shift.log"));
    QVERIFY(!rig.settings.core->debug_log_enabled);
    QCOMPARE(rig.settings.core->debug_log_file, QStringLiteral("shift.log"));
    QCOMPARE(page.fileName->text(), name);
    // Where both parent names with forward slashes would land if they were followed from the log
    // folder.
    QVERIFY(!QFile::exists(rig.home.path() + "/debug.log"));
}

void TstK2TabDebug::unsafeNameFromTheProfileWritesNothing()
{
    // A profile edited by hand: the log stays inside "zelCNC" all the same.
    DebugPageRig rig("<value name=\"cnc-debug-cfg\" enabled=\"yes\" "
                     "filename=\"../outside.log\">0</value>");
    // The name is taken over unchecked at this point, as the next comparison shows. The refusal
    // comes when a message is about to be written.
    rig.settings.core->tabdebug_init();
    QCOMPARE(rig.settings.core->debug_log_file, QStringLiteral("../outside.log"));
    // Has to be announced before the message is sent. The test also fails if this debug text does
    // not appear.
    QTest::ignoreMessage(QtDebugMsg, "appendDebug:: Refused file name: ../outside.log");
    kmessage(QStringLiteral("A"), 0);
    QVERIFY(!QFile::exists(rig.home.path() + "/outside.log"));
    // Refusing the file does not lose the message for the operator.
    QCOMPARE(kmessage_last(), QStringLiteral("A"));
}

void TstK2TabDebug::unopenableLogIsToldAtTheSave()
{
    DebugPageRig rig;
    // A folder that already bears the log's name makes opening it as a file fail, whatever rights
    // the user running the test has.
    QVERIFY(QDir().mkpath(rig.logFolder() + "/log.txt"));
    K2TabDebug page;
    page.show();
    page.enabled->setChecked(true);
    page.fileName->setText(QStringLiteral("log.txt"));
    page.accept();
    QVERIFY2(kmessage_last().contains(QStringLiteral("cannot be opened")),
             qPrintable(kmessage_last()));
    // The full path is told, not just the name typed on the page.
    QVERIFY(kmessage_last().contains(rig.logFolder() + "/log.txt"));
    // Stored as asked: the operator may free the name later.
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "filename"), QStringLiteral("log.txt"));
    QVERIFY(QFileInfo(rig.logFolder() + "/log.txt").isDir());
    // A sub-folder that exists is a good place.
    QVERIFY(QDir().mkpath(rig.logFolder() + "/logs"));
    // The same page recovers by a new name and another accept; the message that follows goes to
    // the sub-folder.
    page.fileName->setText(QStringLiteral("logs/today.log"));
    page.accept();
    kmessage(QStringLiteral("B"), 0);
    QCOMPARE(QString::fromUtf8(readTestFile(rig.logFolder() + "/logs/today.log")),
             QStringLiteral("09-05-03: B\n"));
}

void TstK2TabDebug::acceptBeforeShowDoesNothing()
{
    DebugPageRig rig("<value name=\"cnc-debug-cfg\" enabled=\"yes\" "
                     "filename=\"shift.log\">0</value>");
    K2TabDebug page;
    page.accept();
    // Still null, so accept has no widgets to read from and must return early. Storing defaults
    // instead would overwrite "yes" and "shift.log" from the profile, which the next two checks
    // rule out.
    QVERIFY(!page.enabled);
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.settings.attribute("cnc-debug-cfg", "filename"), QStringLiteral("shift.log"));
}

ZEL_TEST(TstK2TabDebug)
#include "tst_k2tabdebug.moc"
