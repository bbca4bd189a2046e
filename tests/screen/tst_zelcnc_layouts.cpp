/*
 * Runs the core object's layout loader against profile files written to a temporary folder and
 * checks what it reads, logs and reports. init() points the global settings at a fresh folder
 * before each test, and the tests then write their files there before a ZelCNC loads them. The
 * search tests install RecordingScreens, which notes the element each parse starts on and answers
 * whether a section was found, so the order of files becomes a list to compare. The other tests
 * use InstalledScreens and look at outcomes such as the work page, the items and the operator
 * messages.
 */
#include "screenpages.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/zelscreensbase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where the core object finds the screen layout of a profile: the files it reads, in which
// order, and which ones it passes over.
class TstZelCNCLayouts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void searchOrder_data();
    void searchOrder();
    void screenFile();
    void missingScreenFile();
    void variablesRootChild_data();
    void variablesRootChild();
    void includedFileKeepsLayoutItems();
    void latin1ScreenFile();
    void layoutErrorReachesTheOperator_data();
    void layoutErrorReachesTheOperator();

private:
    void write(const QString &name, const QByteArray &content);
    // A file of the named kind: "yes" or "no" (a screen section found or not), "short"
    // (9,999 bytes) or "garbage" (10,000 bytes without a root element).
    void writeKind(const QString &name, const QString &kind);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_dir;
    // Copy of the global settings from before the test; cleanup() puts it back so the temporary
    // profile does not leak into other tests.
    kglobal_t m_kept;
};

namespace
{

// Screens that record the `file` attribute of the element each parse starts on, and find a
// screen section when its `found` is "yes".
class RecordingScreens : public ZelScreensBase
{
public:
    // The neighbours are global, so the previous set is kept here and put back by the destructor.
    // Instances therefore have to be destroyed in the reverse order of their creation.
    RecordingScreens() { m_previous = setZelGuiNeighbours({nullptr, nullptr, nullptr, this}); }
    ~RecordingScreens() override { setZelGuiNeighbours(m_previous); }
    bool parseScreenLayout(QXmlStreamReader &reader, bool, KXmlConfig *) override
    {
        // The reader already stands on a start element here, so its attributes tell which file was
        // opened. A file that is missing or fails before its first element leaves no entry.
        parsed << reader.attributes().value("file").toString();
        return reader.attributes().value("found") == QLatin1String("yes");
    }
    int windowWidth() const override { return 0; }
    int windowHeight() const override { return 0; }

    QStringList parsed;

private:
    ZelGuiNeighbours m_previous;
};

// Brings a document to an exact size without changing its elements. It needs an end tag to insert
// before, and a document already too long for the target just grows by an empty comment.
QByteArray padded(QByteArray xml, int bytes)
{
    // The padding is a comment inside the root, before its end tag.
    const int end = xml.lastIndexOf("</");
    // The 7 bytes are the comment marks, 4 for the opening and 3 for the closing. A 40-byte
    // document padded to 500 gets 453 fill bytes: 40 + 7 + 453 = 500.
    const int room = bytes - xml.size() - 7;
    xml.insert(end, "<!--" + QByteArray(qMax(room, 0), 'x') + "-->");
    return xml;
}

} // namespace

void TstZelCNCLayouts::init()
{
    // The copy has to be taken before the lines below change the profile root and the current
    // profile.
    m_kept = kglobal;
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    kglobal.profilesRoot = m_root->path();
    kglobal.currentProfile = QStringLiteral("machine");
    m_dir = kglobal.profileFolder(kglobal.currentProfile);
    QVERIFY(QDir().mkpath(m_dir));
}

void TstZelCNCLayouts::cleanup()
{
    kglobal = m_kept;
    m_root.reset();
}

void TstZelCNCLayouts::write(const QString &name, const QByteArray &content)
{
    QFile file(m_dir + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A partial write would change the sizes the loader sees. The file is flushed and closed when
    // the QFile goes out of scope, before the core object reads it.
    QCOMPARE(file.write(content), qint64(content.size()));
}

void TstZelCNCLayouts::writeKind(const QString &name, const QString &kind)
{
    const QByteArray file = name.toUtf8();
    if (kind == "garbage") {
        write(name, QByteArray(10000, 'x'));
        return;
    }
    // A "short" file also says "no", so if it were parsed by mistake it would show up in the
    // recorded list without ending the search.
    const QByteArray found = kind == "yes" ? "yes" : "no";
    // Variables files are parsed from the root's first child, the others from the root.
    const QByteArray xml =
        name.startsWith("cnc-variables")
            ? "<zelcnc><values file=\"" + file + "\" found=\"" + found + "\"/></zelcnc>"
            : "<zelcnc file=\"" + file + "\" found=\"" + found + "\"><a/></zelcnc>";
    // The two sizes lie on either side of the limit for variables files: 9,999 bytes is passed
    // over, 10,000 is accepted.
    const QByteArray content = padded(xml, kind == "short" ? 9999 : 10000);
    QCOMPARE(content.size(), kind == "short" ? 9999 : 10000);
    write(name, content);
}

void TstZelCNCLayouts::searchOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("parsed");
    QTest::newRow("a screen section in the configuration")
        << QStringList{"cnc-config.xml=yes", "cnc-variables.xml=yes", "cnc-screen.xml=yes"}
        << QStringList{"cnc-config.xml"};
    // The first backup would answer "yes", so reading it would end the search before
    // cnc-screen.xml and change the list.
    QTest::newRow("a readable variables file tries no backup")
        << QStringList{"cnc-config.xml=no", "cnc-variables.xml=no", "cnc-variables.xml.bk0=yes",
                       "cnc-screen.xml=no"}
        << QStringList{"cnc-config.xml", "cnc-variables.xml", "cnc-screen.xml"};
    // The main file is too short and bk0 has no root, so bk1 is the first readable one. Its "no"
    // ends the backup search, and bk2 with its "yes" stays unread.
    QTest::newRow("short and damaged files go to the next backup")
        << QStringList{"cnc-config.xml=no", "cnc-variables.xml=short",
                       "cnc-variables.xml.bk0=garbage", "cnc-variables.xml.bk1=no",
                       "cnc-variables.xml.bk2=yes", "cnc-screen.xml=no"}
        << QStringList{"cnc-config.xml", "cnc-variables.xml.bk1", "cnc-screen.xml"};
    QTest::newRow("a screen section in the variables file")
        << QStringList{"cnc-config.xml=no", "cnc-variables.xml=yes", "cnc-screen.xml=yes"}
        << QStringList{"cnc-config.xml", "cnc-variables.xml"};
    // The main variables file, bk0 and bk1 do not exist here; missing files are skipped in the
    // same way as short ones, and cnc-screen.xml is not reached.
    QTest::newRow("the last backup")
        << QStringList{"cnc-config.xml=no", "cnc-variables.xml.bk2=yes", "cnc-screen.xml=yes"}
        << QStringList{"cnc-config.xml", "cnc-variables.xml.bk2"};
}

void TstZelCNCLayouts::searchOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, parsed);
    // Each entry is "name=kind", split at the equals sign. Files not listed stay absent, because
    // init() made an empty folder.
    for (const QString &spec : files)
        writeKind(spec.section('=', 0, 0), spec.section('=', 1));
    ZelCNC cnc;
    RecordingScreens screens;
    cnc.loadXmlLayouts();
    QCOMPARE(screens.parsed, parsed);
}

void TstZelCNCLayouts::screenFile()
{
    writeKind("cnc-config.xml", "no");
    // This root has no `found` attribute, so the recorder answers that there is no section. At 500
    // bytes the file is far below the limit of the variables files and is parsed all the same.
    write("cnc-screen.xml", padded("<zelcnc file=\"cnc-screen.xml\"><a/></zelcnc>", 500));
    ZelCNC cnc;
    RecordingScreens screens;
    LogCapture log;
    cnc.loadXmlLayouts();
    QVERIFY(log.contains("Custom-Size= 500"));
    QVERIFY(log.contains("CustomScreen Not Exists: \"" + m_dir + "/cnc-screen.xml\""));
    QCOMPARE(screens.parsed, (QStringList{"cnc-config.xml", "cnc-screen.xml"}));
}

void TstZelCNCLayouts::missingScreenFile()
{
    // The profile folder is empty, so the loader runs through its whole search and logs the files
    // it could not open, with ":/" in front of the profile path.
    ZelCNC cnc;
    RecordingScreens screens;
    LogCapture log;
    cnc.loadXmlLayouts();
    QVERIFY(log.contains("ZelCNC:Error opening file: \":/" + m_dir + "/cnc-config.xml\""));
    QVERIFY(log.contains("CustomScreen Not Exists: \"" + m_dir + "/cnc-screen.xml\""));
    QVERIFY(log.contains("ZelCNC:Error opening file: \":/" + m_dir + "/cnc-screen.xml\""));
    QVERIFY(screens.parsed.isEmpty());
}

void TstZelCNCLayouts::variablesRootChild_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("found");
    const QByteArray section = "<work-layouts><current>w</current></work-layouts>";
    // Parsing starts on the root's first child. Here that child is the screen element itself, and
    // the search below it finds nothing; in the next row it lies one level deeper and is found.
    QTest::newRow("screen as the root's first child")
        << "<zelcnc><screen>" + section + "</screen></zelcnc>" << false;
    QTest::newRow("screen below the first child")
        << "<zelcnc><values><screen>" + section + "</screen></values></zelcnc>" << true;
}

void TstZelCNCLayouts::variablesRootChild()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, found);
    write("cnc-variables.xml", padded(xml, 10000));
    ZelCNC cnc;
    InstalledScreens screens(false);
    // Starts at the opposite of the expected value, so a call that leaves the flag untouched
    // fails. The return value is true in both rows: it tells that the file was read, not that a
    // section was found.
    bool result = !found;
    QVERIFY(cnc.tryXml("/cnc-variables.xml", result));
    QCOMPARE(result, found);
}

void TstZelCNCLayouts::includedFileKeepsLayoutItems()
{
    write("cnc-screen.xml", "<zelcnc><screen><gitem name=\"g1\"/><work-layouts><current>w"
                            "</current><layout name=\"w\"><widget>ncview</widget></layout>"
                            "</work-layouts></screen></zelcnc>");
    write("inc.xml", "<zelcnc><screen><gitem name=\"inc\" type=\"led\"/></screen></zelcnc>");
    ZelCNC cnc;
    InstalledScreens screens;
    cnc.loadXmlLayouts();
    QVERIFY(cnc.getScreenItem("g1"));
    QCOMPARE(screens.work.page.layout()->count(), 1);
    // The include comes after the main layout is loaded, because the test is about what the second
    // file does to the items of the first.
    cnc.includeXml("inc.xml");
    // The include file's items reached the panels' list, and the screen document kept the
    // main layout's items.
    QVERIFY(std::any_of(cnc.configItems.begin(), cnc.configItems.end(), [](const KXmlItem &it) {
        return it.attribute("name") == QLatin1String("inc");
    }));
    QVERIFY(cnc.getScreenItem("g1"));
    QVERIFY(!cnc.getScreenItem("inc"));
}

void TstZelCNCLayouts::latin1ScreenFile()
{
    // Written by an editor that saves Latin-1: one byte for the degree sign, 30 bytes before
    // the end of a file that calls itself UTF-8.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc><screen>"
                           "<work-layouts><current>w</current><layout name=\"w\"><widget>"
                           "ncview</widget></layout></work-layouts></screen><gitem name=\"g1\" "
                           "type=\"button\" where=\"main\"><message>20 \xB0"
                           "C</message></gitem></zelcnc>\n";
    // 30 bytes are the degree byte, the C, 10 for the message end tag, 8 for the gitem end tag, 9
    // for the root end tag and the newline. The literal above is split after the escape, since C
    // would otherwise count as another hex digit.
    QCOMPARE(xml.size() - xml.indexOf('\xB0'), 30);
    write("cnc-screen.xml", xml);
    ZelCNC cnc;
    InstalledScreens screens;
    MessageCollector messages;
    LogCapture log;
    cnc.loadXmlLayouts();
    // -1 stands for a page that never got a layout, which keeps that case apart from a layout with
    // no views.
    QCOMPARE(screens.work.page.layout() ? screens.work.page.layout()->count() : -1, 1);
    QVERIFY(cnc.getScreenItem("g1"));
    QVERIFY(log.contains("Not UTF-8, read as Latin-1: " + m_dir + "/cnc-screen.xml"));
    QVERIFY(!log.contains("xml Error="));
    // The panels' list reads the same file: the button and its text are there.
    cnc.loadXMLs();
    const auto button =
        std::find_if(cnc.configItems.begin(), cnc.configItems.end(),
                     [](const KXmlItem &it) { return it.attribute("name") == QLatin1String("g1"); });
    // Ends the test before the iterator is dereferenced if the button was not found.
    QVERIFY(button != cnc.configItems.end());
    QCOMPARE(button->Messages, QStringList{QString::fromUtf8("20 °C")});
    // Falling back to Latin-1 is logged but must not reach the operator as a layout error.
    for (const QString &text : messages.texts())
        QVERIFY2(!text.contains("screen layout"), qPrintable(text));
}

void TstZelCNCLayouts::layoutErrorReachesTheOperator_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("included");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("views");
    const QByteArray head = "<zelcnc><screen>\n<work-layouts><current>w</current>\n"
                            "<layout name=\"w\"><widget>ncview</widget>\n";
    // What was read before the error stays on the screen.
    QTest::newRow("cut short") << "cnc-screen.xml" << head + "<widget>nclist</wid" << false << 4
                               << 1;
    QTest::newRow("mismatched end tag")
        << "cnc-screen.xml" << head + "</widget>\n<widget>nclist</widget></layout>" << false << 4
        << 1;
    // Nothing is read before the error, so the page has no layout and the view count is the -1
    // used by the test below.
    QTest::newRow("not XML at all") << "cnc-screen.xml" << QByteArray("x") << false << 1 << -1;
    // The error is in the second line of the include file; the one view comes from the valid main
    // file the test writes first.
    QTest::newRow("an included file")
        << "inc.xml" << QByteArray("<zelcnc><screen><gitem name=\"inc\">\n</item>") << true
        << 2 << 1;
}

void TstZelCNCLayouts::layoutErrorReachesTheOperator()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, xml);
    QFETCH(bool, included);
    QFETCH(int, line);
    QFETCH(int, views);
    if (included)
        write("cnc-screen.xml", "<zelcnc><screen><work-layouts><current>w</current><layout "
                                "name=\"w\"><widget>ncview</widget></layout></work-layouts>"
                                "</screen></zelcnc>");
    write(file, xml);
    ZelCNC cnc;
    InstalledScreens screens;
    MessageCollector messages;
    cnc.loadXmlLayouts();
    if (included)
        cnc.includeXml(file);
    QCOMPARE(screens.work.page.layout() ? screens.work.page.layout()->count() : -1, views);
    // The profile has no configuration or variables files here either, and their absence must not
    // add a message of its own.
    QCOMPARE(messages.messages().size(), 1);
    const MessageCollector::Message message = messages.messages().first();
    QCOMPARE(message.level, 1);
    // Just the beginning is compared, because the XML reader's own error text follows the line
    // number.
    const QString prefix = "Error in the screen layout " + m_dir + "/" + file + ", line " +
                           QString::number(line) + ": ";
    QVERIFY2(message.text.startsWith(prefix), qPrintable(message.text));
}

ZEL_TEST(TstZelCNCLayouts)
#include "tst_zelcnc_layouts.moc"
