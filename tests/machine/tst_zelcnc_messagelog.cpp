/*
 * Drives the message log from kmessage() through the core object to two outputs: a file under
 * zelCNC in HOME and the messageEvent signal the views listen to. Each test builds a temporary
 * HOME, then a message queue with a controlled clock, then the core, and configures the log before
 * it sends anything. The signal spies start after configuration, so they count just the lines of
 * the messages under test.
 */
#include "readerrig.h"

#include <support/messagequeuescope.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// HOME in a temporary folder for the scope.
struct TemporaryHome {
    // dir has to stay declared before scoped, whose initializer reads its path; on destruction
    // HOME is then restored before the folder is deleted.
    QString logPath(const QString &name) const { return dir.path() + "/zelCNC/" + name; }
    QTemporaryDir dir;
    ScopedHomeAndWorkingDir scoped{dir.path(), QDir::currentPath()};
};

QString fileText(const QString &path)
{
    return QString::fromUtf8(readTestFile(path));
}

// The core object with its "cnc-debug-cfg" item read.
void configureLog(ReaderCore &cnc, const QString &attributes)
{
    // The attributes go into the item as raw XML, so a row can leave one out entirely.
    // tabdebug_init() comes second because it reads the loaded item.
    cnc.loadItems("<value name=\"cnc-debug-cfg\" " + attributes + ">0</value>");
    cnc.tabdebug_init();
}

} // namespace

class TstZelCNCMessageLog : public QObject
{
    Q_OBJECT

private slots:
    void newMessagesGoToTheFileAndTheViews();
    void noFileUnlessEnabledAndNamed_data();
    void noFileUnlessEnabledAndNamed();
    void unwritableFileLosesOnlyTheLine();
    void messagesBeforeTheCoreObjectStayQueued();
};

void TstZelCNCMessageLog::newMessagesGoToTheFileAndTheViews()
{
    TemporaryHome home;
    MessageQueueScope queue;
    ReaderCore cnc;
    configureLog(cnc, "enabled=\"yes\" filename=\"messages.log\"");
    QSignalSpy lines(&cnc, QOverload<QString>::of(&ZelCNC::messageEvent));
    kmessage("A", 1);
    kmessage("A", 1);
    // The three equal messages give one line, stamped 09-05-07. Two seconds on the queue's clock
    // later, B gets 09-05-09.
    kmessage("A", 0);
    MessageQueueScope::advance(2000);
    kmessage("B", 0);
    QCOMPARE(fileText(home.logPath("messages.log")), QString("09-05-07: A\n09-05-09: B\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0][0].toString(), QString("09-05-07: A"));
    QCOMPARE(lines[1][0].toString(), QString("09-05-09: B"));
    // The file is appended to, never rewritten.
    MessageQueueScope::advance(1000);
    kmessage("C", 0);
    QCOMPARE(fileText(home.logPath("messages.log")),
             QString("09-05-07: A\n09-05-09: B\n09-05-10: C\n"));
}

void TstZelCNCMessageLog::noFileUnlessEnabledAndNamed_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::newRow("enabled no") << "enabled=\"no\" filename=\"messages.log\"";
    // Only the exact lower-case "yes" turns the file on.
    QTest::newRow("enabled Yes") << "enabled=\"Yes\" filename=\"messages.log\"";
    QTest::newRow("no enabled") << "filename=\"messages.log\"";
    QTest::newRow("empty name") << "enabled=\"yes\" filename=\"\"";
}

void TstZelCNCMessageLog::noFileUnlessEnabledAndNamed()
{
    QFETCH(QString, attributes);
    TemporaryHome home;
    MessageQueueScope queue;
    ReaderCore cnc;
    configureLog(cnc, attributes);
    QSignalSpy lines(&cnc, QOverload<QString>::of(&ZelCNC::messageEvent));
    kmessage("A", 1);
    QVERIFY(!QFile::exists(home.logPath("messages.log")));
    // A missing zelCNC folder passes as well, since QDir lists nothing for it. This catches a file
    // made under some other name.
    QVERIFY(QDir(home.dir.path() + "/zelCNC").entryList(QDir::Files).isEmpty());
    // The views still get the line.
    QCOMPARE(lines.size(), 1);
}

void TstZelCNCMessageLog::unwritableFileLosesOnlyTheLine()
{
    TemporaryHome home;
    MessageQueueScope queue;
    ReaderCore cnc;
    configureLog(cnc, "enabled=\"yes\" filename=\"messages.log\"");
    // A folder with the log's name makes opening the file fail, whatever rights the user has.
    QVERIFY(QDir().mkpath(home.logPath("messages.log")));
    QSignalSpy lines(&cnc, QOverload<QString>::of(&ZelCNC::messageEvent));
    // Must precede the message; the test also fails if this text is never printed.
    QTest::ignoreMessage(QtDebugMsg, qPrintable("appendDebug:: Error opening file: " +
                                                home.logPath("messages.log")));
    kmessage("A", 1);
    QCOMPARE(kmessage_last(), QString("A"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0][0].toString(), QString("09-05-07: A"));
    QVERIFY(QFileInfo(home.logPath("messages.log")).isDir());
}

void TstZelCNCMessageLog::messagesBeforeTheCoreObjectStayQueued()
{
    TemporaryHome home;
    MessageQueueScope queue;
    // Sent while no core object exists to write it, which is the point of the order here.
    kmessage("early", 1);
    ReaderCore cnc;
    configureLog(cnc, "enabled=\"yes\" filename=\"messages.log\"");
    QSignalSpy lines(&cnc, QOverload<QString>::of(&ZelCNC::messageEvent));
    QCOMPARE(kmessage_last(), QString("early"));
    QVERIFY(!QFile::exists(home.logPath("messages.log")));
    QCOMPARE(lines.size(), 0);
    // A repeat of it is counted, not written either.
    kmessage("early", 1);
    QVERIFY(!QFile::exists(home.logPath("messages.log")));
    QCOMPARE(lines.size(), 0);
    // repeatCount counts the repeats after the first message, so two sendings give 1.
    QCOMPARE(MessageQueueScope::queue().last().repeatCount, 1);
}

ZEL_TEST(TstZelCNCMessageLog)
#include "tst_zelcnc_messagelog.moc"
