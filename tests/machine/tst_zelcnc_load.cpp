#include "profilerig.h"

#include <core/kxmlconfig.h>
#include <core/passworddigest.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <thread>

static const QStringList ChainSuffixes{"", ".bk0", ".bk1", ".sync", ".reserved"};

// Profile loading: the fixture profile with its defaults, the fallback chains of the documents
// over damaged copies, and the faults a load must not pass on to the next save.
class TstZelCNCLoad : public QObject
{
    Q_OBJECT

private slots:
    void fixtureProfileLoads();
    void fallbackChain_data();
    void fallbackChain();
    void wholeDocumentsWhateverTheirSize_data();
    void wholeDocumentsWhateverTheirSize();
    void plcFolderFallbacks();
    void positionTakesBackupOfEmptyFile();
    void builtInCopiesComeLast();
    void missingRequiredFilesAreReported();
    void stepsPerUnitFollowTheSettingsReaders();
    void loadedDimensionsAgreeWithSetDimension_data();
    void loadedDimensionsAgreeWithSetDimension();
    void serverItemsFromEitherDocument_data();
    void serverItemsFromEitherDocument();
    void commandLineServerPort_data();
    void commandLineServerPort();
    void reloadStartsAfresh();
    void reloadWaitsForTheWritersPass();
};

void TstZelCNCLoad::fixtureProfileLoads()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();

    KItemRegistry &r = core.registry();
    QCOMPARE(r.variablesDocument()->FileName, rig.path("cnc-variables.xml"));
    QCOMPARE(core.getItem("fixture-copy")->TextValue, QString("main"));
    QCOMPARE(core.getItem("tool-copy")->TextValue, QString("main"));
    QCOMPARE(r.toolsDocument()->FileName, rig.path("cnc-tools.xml"));
    QCOMPARE(core.getPItem("plc-copy")->TextValue, QString("main"));
    QCOMPARE(r.plcDocument()->FileName, rig.path("plc/hard/plc-config.xml"));
    QVERIFY(core.plcBuilder());
    QVERIFY(r.positionDocument()->Root->find(QStringLiteral("position-copy")));

    // Flat lists: one item from each of the two config files, and the PLC messages with the
    // number as Id (a pin name is unknown without a pin table).
    QStringList names;
    for (const KXmlItem &item : core.configItems)
        names << item.attribute("name");
    QVERIFY(names.contains("config-start-button"));
    QVERIFY(names.contains("screen-stop-button"));
    QCOMPARE(core.plcMessageItems.size(), 2);
    QCOMPARE(core.plcMessageItems.at(0).Id, 12);
    QCOMPARE(core.plcMessageItems.at(1).Id, -1);

    // Defaults: G-variable 9800 with its item, the default items, the homing macros.
    QCOMPARE(core.getFVariable(9800), 1.0);
    QCOMPARE(core.getItem("cnc-gvariable-9800")->Value, 1.0);
    QCOMPARE(core.getItem("cnc-gvariable-5785")->Value, 0.0);
    QCOMPARE(core.getItem("cnc-gvariable-8933")->Value, 1.0);
    QCOMPARE(core.getItem("cnc-gvariable-8946")->Value, 1.0);
    QCOMPARE(core.getItem("cnc-gvariable-8183")->Value, 0.0);
    QCOMPARE(core.getFVariable(8932), 12.5);
    QCOMPARE(core.getFVariable(8942), -1.0);
    QCOMPARE(core.getFVariable(8943), 1.0);
    QCOMPARE(core.getFVariable(8933), 0.0);

    // The settings the load relies on.
    QCOMPARE(core.configSaveCounter(), 7);
    QVERIFY(!core.ssdOptimization);
    QCOMPARE(core.serverStarts, QList<int>{0});
    QVERIFY(rig.messages.messages().isEmpty());
}

void TstZelCNCLoad::fallbackChain_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("chain"); // the file, .bk0, .bk1, .sync, .reserved
    QTest::addColumn<QString>("used");      // the suffix of the copy read, or "none"

    const QStringList docs{"cnc-variables.xml", "cnc-tools.xml"};
    for (const QString &doc : docs) {
        const QByteArray d = doc.toUtf8();
        QTest::newRow(d + ": good file") << doc << QStringList{"good", "good"} << "";
        // A whole document is read however small it is.
        QTest::newRow(d + ": small whole file") << doc << QStringList{"small", "good"} << "";
        QTest::newRow(d + ": empty file") << doc << QStringList{"empty", "good"} << ".bk0";
        QTest::newRow(d + ": file not XML") << doc << QStringList{"garbage", "good"} << ".bk0";
        QTest::newRow(d + ": file cut short") << doc << QStringList{"truncated", "good"} << ".bk0";
        QTest::newRow(d + ": folder in place of the file")
            << doc << QStringList{"folder", "good"} << ".bk0";
        QTest::newRow(d + ": missing file and first backup")
            << doc << QStringList{"missing", "missing", "good"} << ".bk1";
        QTest::newRow(d + ": down to the reserved copy")
            << doc << QStringList{"truncated", "empty", "garbage", "folder", "good"} << ".reserved";
        QTest::newRow(d + ": small whole backup after damaged copies")
            << doc << QStringList{"truncated", "empty", "garbage", "small", "good"} << ".sync";
        QTest::newRow(d + ": no copy yet") << doc << QStringList{} << "fresh";
        QTest::newRow(d + ": bad at every position")
            << doc << QStringList{"truncated", "empty", "garbage", "truncated", "folder"} << "none";
    }
}

// Every copy of the chain that is damaged is passed over; the loader says which copy it read,
// the document keeps the main file's name, and when none is good nothing good is written over.
void TstZelCNCLoad::fallbackChain()
{
    QFETCH(QString, document);
    QFETCH(QStringList, chain);
    QFETCH(QString, used);
    const bool variables = document == "cnc-variables.xml";
    const int minSize = variables ? 20001 : 101;
    const QString marker = variables ? "fixture-copy" : "tool-copy";

    ProfileRig rig;
    const QString main = rig.path(document);
    for (int i = 0; i < ChainSuffixes.size(); ++i)
        ProfileRig::writeCopy(
            main + ChainSuffixes.at(i), i < chain.size() ? chain.at(i) : "missing", document,
            ChainSuffixes.at(i).isEmpty() ? "main" : ChainSuffixes.at(i), minSize);
    QStringList before;
    for (const QString &suffix : ChainSuffixes)
        before << QString::fromLatin1(readTestFile(main + suffix).toHex());

    LogCapture log;
    TestCore core;
    core.loadXMLs();
    KXmlConfig *doc =
        variables ? core.registry().variablesDocument() : core.registry().toolsDocument();
    QCOMPARE(doc->FileName, main);

    if (used != "none" && used != "fresh") {
        const KXmlItem *item = core.getItem(marker);
        QVERIFY(item);
        QCOMPARE(item->TextValue, used.isEmpty() ? QString("main") : used);
        QVERIFY(log.contains("ZelCNC: loaded \"" + main + used + "\""));
        QVERIFY(rig.messages.messages().isEmpty());
        return;
    }

    QVERIFY(!core.getItem(marker));
    if (used == "fresh") {
        // A profile without the file yet: nothing to lose, the first save makes it.
        QVERIFY(rig.messages.messages().isEmpty());
        if (variables)
            core.saveXmlXConfig_thread(false);
        else
            core.saveXmlTConfig_thread();
        QVERIFY(QFileInfo(main).size() > 0);
        return;
    }
    QCOMPARE(rig.messages.messages().size(), 1);
    QCOMPARE(rig.messages.messages().at(0).level, 1);
    QVERIFY(rig.messages.texts().at(0).contains(main));
    // Neither the writer nor the exit save writes over the copies.
    if (variables)
        core.saveXml(true);
    else
        core.saveXmlTConfig();
    core.saveAll();
    QTRY_COMPARE(variables ? core.xWrites.load() : core.tWrites.load(), variables ? 2 : 1);
    QStringList after;
    for (const QString &suffix : ChainSuffixes)
        after << QString::fromLatin1(readTestFile(main + suffix).toHex());
    QCOMPARE(after, before);
    QVERIFY(!QFileInfo::exists(main + ".bk2"));
    QVERIFY(!QFileInfo::exists(main + ".create"));

    // Once a good copy is loaded, saving resumes.
    QDir(main).removeRecursively();
    QDir(main + ".reserved").removeRecursively();
    ProfileRig::writeCopy(main, "good", document, "repaired", minSize);
    if (variables) {
        core.loadXmlVariables(rig.dir);
        core.saveXmlXConfig_thread(false);
    } else {
        core.loadXmlTools(rig.dir);
        core.saveXmlTConfig_thread();
    }
    QCOMPARE(core.getItem(marker)->TextValue, QString("repaired"));
    QVERIFY(QFileInfo::exists(main + ".bk0"));
}

// A document of `size` bytes: the root, the marker item of its copy and padding in a comment.
static QByteArray smallDocument(const QByteArray &root, const QByteArray &marker, int size)
{
    const QByteArray head =
        "<" + root + ">\n<text-value name=\"" + marker + "\">main</text-value>\n";
    const QByteArray tail = "</" + root + ">\n";
    const int padding = size - head.size() - tail.size() - 8;
    return head + "<!--" + QByteArray(qMax(0, padding), 'x') + "-->\n" + tail;
}

void TstZelCNCLoad::wholeDocumentsWhateverTheirSize_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QByteArray>("bytes"); // the main file's content
    QTest::addColumn<QString>("used");     // the copy read: "main" or "bk0"

    const QByteArray variables = smallDocument("zelcnc-variables", "fixture-copy", 3000);
    QCOMPARE(variables.size(), 3000);
    // Cut inside the marker item's start tag.
    const QByteArray cut = variables.left(variables.indexOf("fixture-copy") + 4);
    QTest::newRow("variables: whole, 3000 bytes") << "cnc-variables.xml" << variables << "main";
    QTest::newRow("variables: cut inside an element") << "cnc-variables.xml" << cut << "bk0";
    QTest::newRow("variables: cut before the closing tag")
        << "cnc-variables.xml" << variables.left(variables.lastIndexOf("</")) << "bk0";
    QTest::newRow("variables: empty") << "cnc-variables.xml" << QByteArray() << "bk0";
    QTest::newRow("variables: 25000 bytes of garbage")
        << "cnc-variables.xml" << QByteArray(25000, 'g') << "bk0";
    QTest::newRow("variables: declaration only")
        << "cnc-variables.xml" << QByteArray("<?xml version=\"1.0\"?>\n") << "bk0";
    const QByteArray tools = smallDocument("zelcnc-tools", "tool-copy", 100);
    QCOMPARE(tools.size(), 100);
    QTest::newRow("tools: whole, 100 bytes") << "cnc-tools.xml" << tools << "main";
    QTest::newRow("tools: whole, 101 bytes")
        << "cnc-tools.xml" << smallDocument("zelcnc-tools", "tool-copy", 101) << "main";
    QTest::newRow("tools: cut short") << "cnc-tools.xml" << tools.left(90) << "bk0";
}

// A copy is usable when it holds one whole document, whatever its size; one that is empty, cut
// short or not XML is passed over with a debug line, and the next copy read.
void TstZelCNCLoad::wholeDocumentsWhateverTheirSize()
{
    QFETCH(QString, document);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, used);
    ProfileRig rig;
    const QString main = rig.path(document);
    writeTestFile(main, bytes);
    writeTestFile(main + ".bk0", ProfileRig::markedCopy(document, "bk0", 0));
    LogCapture log;
    TestCore core;
    core.loadXMLs();
    const QString marker = document == "cnc-variables.xml" ? "fixture-copy" : "tool-copy";
    QVERIFY(core.getItem(marker));
    QCOMPARE(core.getItem(marker)->TextValue, used);
    QCOMPARE(log.contains("ZelCNC: skipped, not a whole XML document: \"" + main + "\""),
             used != "main");
    QVERIFY(!log.contains("shorter than"));
    QVERIFY(rig.messages.messages().isEmpty());
}

void TstZelCNCLoad::plcFolderFallbacks()
{
    // The first file by name is too short, with no good backup: the second file is read.
    {
        ProfileRig rig;
        const QByteArray good = ProfileRig::fixture("plc/hard/plc-config.xml");
        QFile::remove(rig.path("plc/hard/plc-config.xml"));
        writeTestFile(rig.path("plc/hard/a-config.xml"), good.left(700));
        QByteArray second = good;
        second.replace(">main<", ">second<");
        writeTestFile(rig.path("plc/hard/b-config.xml"), second);
        LogCapture log;
        TestCore core;
        core.loadXMLs();
        QCOMPARE(core.getPItem("plc-copy")->TextValue, QString("second"));
        QVERIFY(log.contains("Error load PLC configuration:: "));
        QCOMPARE(core.registry().plcDocument()->FileName, rig.path("plc/hard/b-config.xml"));
    }
    // A file under 800 bytes is read from its .bk0 copy and keeps its own name.
    {
        ProfileRig rig;
        const QString file = rig.path("plc/hard/plc-config.xml");
        QByteArray backup = ProfileRig::fixture("plc/hard/plc-config.xml");
        backup.replace(">main<", ">bk0<");
        writeTestFile(file + ".bk0", backup);
        writeTestFile(file, backup.left(799));
        TestCore core;
        core.loadXMLs();
        QCOMPARE(core.getPItem("plc-copy")->TextValue, QString("bk0"));
        QCOMPARE(core.registry().plcDocument()->FileName, file);
    }
    // A whole PLC configuration is read however small it is.
    {
        ProfileRig rig;
        const QString file = rig.path("plc/hard/plc-config.xml");
        QByteArray small = ProfileRig::fixture("plc/hard/plc-config.xml");
        small.replace(">main<", ">small<");
        // The marker item alone, then the closing tag.
        const int after = small.indexOf('\n', small.indexOf("plc-copy")) + 1;
        small = small.left(after) + "</plc-configuration>\n";
        QVERIFY(small.size() < 300);
        writeTestFile(file, small);
        QByteArray backup = ProfileRig::fixture("plc/hard/plc-config.xml");
        backup.replace(">main<", ">bk0<");
        writeTestFile(file + ".bk0", backup);
        TestCore core;
        core.loadXMLs();
        QCOMPARE(core.getPItem("plc-copy")->TextValue, QString("small"));
    }
    // A file cut short is read from its .sync copy.
    {
        ProfileRig rig;
        const QString file = rig.path("plc/hard/plc-config.xml");
        QByteArray sync = ProfileRig::fixture("plc/hard/plc-config.xml");
        writeTestFile(file, sync.left(850));
        sync.replace(">main<", ">sync<");
        writeTestFile(file + ".sync", sync);
        TestCore core;
        core.loadXMLs();
        QCOMPARE(core.getPItem("plc-copy")->TextValue, QString("sync"));
        QCOMPARE(core.registry().plcDocument()->FileName, file);
    }
    // A root that is not a PLC configuration is refused; with nothing read the operator is told
    // and the empty document has no file to be saved over.
    {
        ProfileRig rig;
        QByteArray wrong = ProfileRig::fixture("plc/hard/plc-config.xml");
        wrong.replace("plc-configuration", "plc-something");
        writeTestFile(rig.path("plc/hard/plc-config.xml"), wrong);
        TestCore core;
        core.loadXMLs();
        QVERIFY(!core.getPItem("plc-copy"));
        QVERIFY(core.registry().plcDocument()->FileName.isEmpty());
        QCOMPARE(rig.messages.messages().size(), 1);
        QVERIFY(rig.messages.texts().at(0).contains(rig.path("plc/hard")));
        core.saveXmlFConfig_thread();
        QCOMPARE(readTestFile(rig.path("plc/hard/plc-config.xml")), wrong);
    }
}

void TstZelCNCLoad::positionTakesBackupOfEmptyFile()
{
    ProfileRig rig;
    writeTestFile(rig.path("cnc-position.xml"), QByteArray());
    writeTestFile(rig.path("cnc-position.xml.bk0"),
                  ProfileRig::markedCopy("cnc-position.xml", "bk0", 0));
    TestCore core;
    core.loadXMLs();
    const KXmlItem *item =
        core.registry().positionDocument()->Root->find(QStringLiteral("position-copy"));
    QVERIFY(item);
    QCOMPARE(item->TextValue, QString("bk0"));
}

void TstZelCNCLoad::builtInCopiesComeLast()
{
    ProfileRig rig;
    // A relative profiles root inside the working directory gives the built-in copies a known
    // path.
    kglobal.profilesRoot = QStringLiteral("builtin-profiles");
    kglobal.currentProfile = QStringLiteral("builtin-test");
    const QString dir = rig.workingDir() + "/builtin-profiles/builtin-test";
    QVERIFY(QDir().mkpath(rig.workingDir() + "/builtin-profiles"));
    QVERIFY(QDir().rename(rig.dir, dir));
    QFile::remove(dir + "/cnc-config.xml");
    QVERIFY(QDir(dir + "/plc").removeRecursively());
    for (const char *suffix : {"", ".bk0", ".bk1", ".bk2"})
        writeTestFile(dir + "/cnc-position.xml" + QLatin1String(suffix), QByteArray());

    TestCore core;
    core.loadXMLs();
    QStringList names;
    for (const KXmlItem &item : core.configItems)
        names << item.attribute("name");
    QVERIFY(names.contains("builtin-start-button"));
    QCOMPARE(
        core.registry().positionDocument()->Root->find(QStringLiteral("position-copy"))->TextValue,
        QString("builtin"));
    QCOMPARE(core.getPItem("plc-copy")->TextValue, QString("builtin"));
    // The profile's own copies still come first.
    QCOMPARE(core.getItem("fixture-copy")->TextValue, QString("main"));
    QVERIFY(rig.messages.messages().isEmpty());
}

void TstZelCNCLoad::missingRequiredFilesAreReported()
{
    ProfileRig rig;
    QFile::remove(rig.path("cnc-config.xml"));
    QDir(rig.path("plc")).removeRecursively();
    TestCore core;
    core.loadXMLs();
    const QList<MessageCollector::Message> messages = rig.messages.messages();
    QCOMPARE(messages.size(), 2);
    for (const MessageCollector::Message &m : messages)
        QCOMPARE(m.level, 1);
    QVERIFY(messages.at(0).text.contains(rig.path("cnc-config.xml")));
    QVERIFY(messages.at(1).text.contains(rig.path("plc/hard")));
    // The rest of the profile loads all the same.
    QCOMPARE(core.getItem("fixture-copy")->TextValue, QString("main"));
}

// The step values are made of what the settings readers set.
void TstZelCNCLoad::stepsPerUnitFollowTheSettingsReaders()
{
    ProfileRig rig;
    TestCore core;
    core.settingsReaders = [](TestCore &c) {
        c.axisPulsesPerUnit = {{800, 400, 200, 100, 0, 0, 50, 0}};
        c.axis_mapping = {{0, 1, 2, 3, 4, 5, 9, 10}};
        c.angularUnit = 2;
    };
    core.loadXMLs();
    QCOMPARE(core.getFVariable(5530), 800.0);
    QCOMPARE(core.getFVariable(5532), 200.0);
    QCOMPARE(core.getFVariable(5533), 100 * 0.015707963267948967);
    QCOMPARE(core.getFVariable(5536), 50.0);
}

void TstZelCNCLoad::loadedDimensionsAgreeWithSetDimension_data()
{
    QTest::addColumn<int>("angularUnit");
    QTest::addColumn<double>("stepVariable"); // G-variable 5533 after the load

    // 1000 steps per degree of axis a are 1000 x 180 / 200 per grad and 180000 / pi per radian.
    QTest::newRow("degrees") << 0 << 1000.0;
    QTest::newRow("grads") << 2 << 900.0;
    QTest::newRow("radians") << 1 << 180000 / M_PI;
}

// The profile load leaves the dimension table as setDimension made it: steps per radian on a
// rotary axis whatever the angular unit; only the step G-variable follows the unit.
void TstZelCNCLoad::loadedDimensionsAgreeWithSetDimension()
{
    QFETCH(int, angularUnit);
    QFETCH(double, stepVariable);
    ProfileRig rig;
    TestCore core;
    core.settingsReaders = [angularUnit](TestCore &c) {
        c.angularUnit = angularUnit;
        c.setDimension(3, 1000);
        c.setDimension(0, 800);
    };
    core.loadXMLs();
    ZEL_COMPARE_NEAR(core.axisDimension(3), 180000 / M_PI);
    ZEL_COMPARE_NEAR(core.axisStepsPerUnit(3), 180000 / M_PI);
    ZEL_COMPARE_NEAR(core.getFVariable(5533), stepVariable);
    QCOMPARE(core.axisDimension(0), 800.0);
    QCOMPARE(core.getFVariable(5530), 800.0);
    // A rotary move of a quarter turn counts 1000 x 90 steps in every unit.
    ZEL_COMPARE_NEAR(core.axisDimension(3) * M_PI / 2, 90000.0);
}

void TstZelCNCLoad::serverItemsFromEitherDocument_data()
{
    QTest::addColumn<QByteArray>("config");    // items added to "cnc-config.xml"
    QTest::addColumn<QByteArray>("variables"); // items added to "cnc-variables.xml"
    QTest::addColumn<QString>("password");     // the password that opens, or empty for none
    QTest::addColumn<QString>("address");      // the listen address read
    QTest::addColumn<QString>("reported");     // the file a level-1 message names, or empty

    const QByteArray configPassword =
        "<text-value name=\"cnc-server-password\">s3cret &amp; more</text-value>\n";
    const QByteArray configAddress =
        "<text-value name=\"cnc-server-listen-address\">0.0.0.0</text-value>\n";
    QTest::newRow("configuration file") << configPassword + configAddress << QByteArray()
                                        << "s3cret & more"
                                        << "0.0.0.0" << "";
    QTest::newRow("the variables document wins")
        << configPassword + configAddress
        << QByteArray("<text-value name=\"cnc-server-password\">other</text-value>\n"
                      "<text-value name=\"cnc-server-listen-address\">127.0.0.1</text-value>\n")
        << "other"
        << "127.0.0.1" << "";
    QTest::newRow("a number in the configuration file")
        << QByteArray("<value name=\"cnc-server-password\">1234</value>\n") << QByteArray() << ""
        << "" << "cnc-config.xml";
    QTest::newRow("a number in the variables document")
        << QByteArray() << QByteArray("<value name=\"cnc-server-password\">1234</value>\n") << ""
        << "" << "cnc-variables.xml";
}

// The server's password and listen address are read from "cnc-config.xml" as well as from the
// variables document; a clear-text password becomes its digest in the file it came from, and
// an item written as a number is named to the operator and opens nothing.
void TstZelCNCLoad::serverItemsFromEitherDocument()
{
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, variables);
    QFETCH(QString, password);
    QFETCH(QString, address);
    QFETCH(QString, reported);
    ProfileRig rig;
    QByteArray configBytes = ProfileRig::fixture("cnc-config.xml");
    configBytes.insert(configBytes.lastIndexOf("</"), config);
    QVERIFY(writeTestFile(rig.path("cnc-config.xml"), configBytes));
    QByteArray variablesBytes = ProfileRig::variables("main");
    variablesBytes.insert(variablesBytes.lastIndexOf("</"), variables);
    QVERIFY(writeTestFile(rig.path("cnc-variables.xml"), variablesBytes));

    LogCapture log;
    {
        TestCore core;
        core.loadXMLs();
        KXmlItem *item = core.serverItem("cnc-server-password");
        QVERIFY(item);
        if (password.isEmpty()) {
            QVERIFY(!PasswordDigest::isDigest(item->TextValue));
        } else {
            QVERIFY(PasswordDigest::verify(password, item->TextValue));
        }
        KXmlItem *listen = core.serverItem("cnc-server-listen-address");
        QCOMPARE(listen ? listen->TextValue : QString(), address);
        if (reported.isEmpty()) {
            QVERIFY(rig.messages.messages().isEmpty());
        } else {
            QCOMPARE(rig.messages.messages().size(), 1);
            QCOMPARE(rig.messages.messages().at(0).level, 1);
            QVERIFY(rig.messages.texts().at(0).contains("cnc-server-password"));
            QVERIFY(rig.messages.texts().at(0).contains(rig.path(reported)));
        }
    }
    QVERIFY(!log.contains("Unknown text cfg item: \"cnc-server"));
    for (const QString &line : log.lines()) {
        QVERIFY2(!line.contains("s3cret"), qPrintable(line));
        QVERIFY2(!line.contains("other\""), qPrintable(line));
    }

    // No clear text stays in the configuration file; the rest of it reads as before.
    const QByteArray after = readTestFile(rig.path("cnc-config.xml"));
    QVERIFY(!after.contains("s3cret"));
    if (config.contains("text-value name=\"cnc-server-password\"")) {
        QVERIFY(after.contains("pbkdf2-sha256:"));
        QVERIFY(after.contains("<!DOCTYPE CNC>"));
        QCOMPARE(after.count("<text-value name=\"cnc-server-password\">"), 1);
    } else {
        QCOMPARE(after, configBytes);
    }
    // The next start opens with the same password and leaves the file alone.
    TestCore again;
    again.loadXMLs();
    QStringList names;
    for (const KXmlItem &item : again.configItems)
        names << item.attribute("name");
    QVERIFY(names.contains("config-start-button"));
    if (!password.isEmpty())
        QVERIFY(PasswordDigest::verify(password,
                                       again.serverItem("cnc-server-password")->TextValue));
    QCOMPARE(readTestFile(rig.path("cnc-config.xml")), after);
}

void TstZelCNCLoad::commandLineServerPort_data()
{
    QTest::addColumn<QString>("forced");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("refused");
    QTest::newRow("port given") << "5001" << 5001 << false;
    QTest::newRow("not a number") << "50x1" << 0 << false;
    QTest::newRow("none given") << "" << 0 << false;
    QTest::newRow("highest") << "65535" << 65535 << false;
    QTest::newRow("lowest") << "1" << 1 << false;
    // 70000 would wrap to 4464 and 65536 to 0 in 16 bits.
    QTest::newRow("past the highest") << "70000" << 0 << true;
    QTest::newRow("one past the highest") << "65536" << 0 << true;
    QTest::newRow("zero") << "0" << 0 << true;
    QTest::newRow("negative") << "-5" << 0 << true;
}

void TstZelCNCLoad::commandLineServerPort()
{
    QFETCH(QString, forced);
    ProfileRig rig;
    forced_server_port = forced;
    forced_lan_interface = "T";
    forced_lan_address = "10.0.0.7";
    MessageCollector messages;
    TestCore core;
    core.loadXMLs();
    QTEST(core.zelServerPort(), "port");
    QFETCH(bool, refused);
    QStringList refusals;
    for (const MessageCollector::Message &m : messages.messages()) {
        if (m.text.startsWith("Command server:")) {
            QCOMPARE(m.level, 1);
            refusals << m.text;
        }
    }
    QCOMPARE(refusals.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY2(refusals.first().contains(forced), qPrintable(refusals.first()));
    QCOMPARE(core.controllerProtocol, 1);
    QCOMPARE(core.controllerAddress, QString("10.0.0.7"));
}

void TstZelCNCLoad::reloadStartsAfresh()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    const int configItems = core.configItems.size();
    const int messages = core.plcMessageItems.size();
    core.saveXmlVConfigDelayed(5000);
    core.saveXml2ConfigDelayed(5000);
    core.registry().toolsSaveTimer()->start(5000);
    QVERIFY(core.variablesSaveTimer()->isActive());

    core.loadXMLs();
    QCOMPARE(core.configItems.size(), configItems);
    QCOMPARE(core.plcMessageItems.size(), messages);
    QVERIFY(!core.variablesSaveTimer()->isActive());
    QVERIFY(!core.progressSaveTimer()->isActive());
    QVERIFY(!core.registry().toolsSaveTimer()->isActive());
    QCOMPARE(core.getItem("fixture-copy")->TextValue, QString("main"));
}

// A reload while the writer is in the middle of a write begins only once that pass is over.
void TstZelCNCLoad::reloadWaitsForTheWritersPass()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    QVERIFY(whileToolsWriteHeld(core, [&core] { core.loadXMLs(); }));
    QCOMPARE(core.events.events(), QStringList({"settings readers", "T begins", "released",
                                                "T ends", "settings readers"}));
}

ZEL_TEST(TstZelCNCLoad)
#include "tst_zelcnc_load.moc"
