// The support page's profile exchange against an FTP server of the test's own: the list file
// and its filter, the refilled fields, the questions before a load, the archive's name, and the
// restore of the checked parts into a temporary profiles folder.
#include "settingspagerig.h"

#include <core/kdownload.h>
#include <core/kglobal.h>
#include <core/profilearchivefile.h>
#include <core/zelendpoints.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <settings/ktabsupport.h>
#include <support/ftpfixture.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace
{
// The characters #, ? and % have a meaning of their own in a URL. A login that pasted this
// password into an address unencoded would send the server a different one, and the transfers
// below would fail.
const QString SupportPageFtpPassword = QStringLiteral("Serv#ce?4711%");

// Three lines have the shape name_identifier_date.prf and the fourth does not, so a parse keeps
// three entries. The first has a one-letter name, and the third carries sixteen dashes where the
// others have a hexadecimal identifier.
const QByteArray SupportPageList = "a_0123456789abcdef_2024-0102-101010.prf\n"
                                   "Mill_ffffffffffffffff_2024-0102-101010.prf\n"
                                   "Mill_----------------_2023-1231-235959.prf\n"
                                   "notes.txt\n";

// Every file below `folder` with its bytes, as "path: bytes" lines.
QStringList supportFolderSnapshot(const QString &folder)
{
    // Folders are listed as well as files, hidden ones too, so a folder that appears or vanishes
    // changes the snapshot even when no file does.
    QStringList lines;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The folder's own path is cut off and the slash after it stays, which gives names like
        // "/plc/old.plc". The bytes are written in hex so that line breaks in a file cannot split
        // its line or disturb the sorting.
        lines << path.mid(folder.size()) + QStringLiteral(": ") +
                     QString::fromLatin1(readTestFile(path).toHex());
    }
    // QDirIterator promises no order, so two snapshots can be compared only once they are sorted.
    lines.sort();
    return lines;
}

// Packs path and content pairs into an archive, each content compressed on its own. The result is
// nothing but the records in the order given, so the tests can join two archives with + to put a
// bad record before or after good ones.
QByteArray supportArchiveOf(const QList<QPair<QString, QByteArray>> &files)
{
    QByteArray archive;
    for (const auto &file : files)
        ProfileArchiveFile::appendRecord(&archive, file.first, qCompress(file.second, 9));
    return archive;
}

// The page on a real core object whose profile "Mill" lies in a temporary home; the support
// server is the fixture.
struct SupportProfileRig {
    // The two saved copies are taken by the member initializers, before the constructor body
    // changes kglobal and the endpoints. The initializers run in the order of declaration, so the
    // server already exists when the body asks for its port.
    QTemporaryDir dir;
    kglobal_t savedGlobal = kglobal;
    ZelEndpoints savedEndpoints = ZelEndpoints::instance();
    std::unique_ptr<ScopedHomeAndWorkingDir> scope;
    FtpFixture server{SupportPageFtpPassword};
    std::unique_ptr<SettingsPageCore> core;
    std::unique_ptr<KTabSupport> page;
    QString target;

    SupportProfileRig()
    {
        QDir(dir.path()).mkpath("work");
        scope = std::make_unique<ScopedHomeAndWorkingDir>(dir.filePath("home"),
                                                          dir.filePath("work"));
        // The root has to point into the temporary home before profileFolder() is asked for the
        // target, or the files below would be written to the folder of another root.
        kglobal.profilesRoot = dir.filePath("home/zelCNC/profiles");
        kglobal.currentProfile = QStringLiteral("Mill");
        target = kglobal.profileFolder(kglobal.currentProfile);
        // Every seeded file has content that marks it as old, so a test can tell from the text
        // whether a file was kept, replaced or removed. The .bk0 and .sync files stand beside the
        // settings files because restoring the variables removes them, while the other parts leave
        // them alone.
        writeTestFile(target + "/cnc-screen.xml", "<old-screen/>\n");
        writeTestFile(target + "/cnc-variables.xml", "<old-variables/>\n");
        writeTestFile(target + "/cnc-tools.xml", "<old-tools/>\n");
        writeTestFile(target + "/cnc-variables.xml.bk0", "backup\n");
        writeTestFile(target + "/cnc-tools.xml.sync", "sync\n");
        writeTestFile(target + "/macros/M7", "G0 X12.5\n");
        writeTestFile(target + "/plc/old.plc", "old\n");
        // The endpoints are set before the page is created, so the page cannot pick up the real
        // host at any point of its life.
        ZelEndpoints &endpoints = ZelEndpoints::instance();
        endpoints.supportFtpHost = QStringLiteral("127.0.0.1");
        endpoints.supportFtpPort = server.port();
        endpoints.servicePassword = SupportPageFtpPassword;
        core = std::make_unique<SettingsPageCore>();
        page = std::make_unique<KTabSupport>();
    }
    ~SupportProfileRig()
    {
        // The order matters. The page goes first, then the objects it left to deleteLater(), while
        // the core object and the temporary home still exist. Left to the members' own
        // destructors, page and core would go only after the globals had been put back.
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core.reset();
        scope.reset();
        // Both globals are shared by the whole test program, so a test that runs later would
        // otherwise inherit the profile and the local server of this one.
        ZelEndpoints::instance() = savedEndpoints;
        kglobal = savedGlobal;
    }
    // The list fetched and filtered for the two fields' texts.
    bool fetchList(const QString &name, const QString &uid)
    {
        page->profileNameField->setText(name);
        page->controllerUIDField->setText(uid);
        page->checkLoadList();
        // The spy can be attached after the start because the download finishes from the event
        // loop, which runs only inside wait(). The result tells that the download ended, not that
        // it succeeded: with the server stopped it is still true. It is false after 20 seconds
        // without the signal.
        QSignalSpy done(page->listDownload, &KDownload::finished);
        return done.wait(20000);
    }
    // The archive fetched for the fields and the first date, and restored with the parts.
    bool restore(const QByteArray &archive, const QStringList &parts)
    {
        const QString name = QStringLiteral("Mill_ffffffffffffffff_2024-0102-101010.prf");
        // The list and the archive are both on the server before the page asks for anything. The
        // list names just this one file, so the date box offers a single date and the request can
        // only be for this archive.
        if (!server.put(QStringLiteral("--list--"), name.toUtf8() + '\n') ||
            !server.put(name, archive) ||
            !fetchList(QStringLiteral("Mill"), QStringLiteral("ffffffffffffffff")))
            return false;
        page->screenBox->setChecked(parts.contains("Screen"));
        page->variablesBox->setChecked(parts.contains("Variables"));
        page->macrosBox->setChecked(parts.contains("Macros"));
        page->plcBox->setChecked(parts.contains("PLC"));
        // Called directly, which passes over the question that the load button would ask first.
        page->ftp2profile();
        // No download object means the page refused the name, identifier or date, and then there
        // is nothing to wait for.
        if (!page->archiveDownload)
            return false;
        QSignalSpy done(page->archiveDownload, &KDownload::finished);
        // The bytes are compared as well, so a test never judges a restore by an archive that
        // arrived cut or changed. For the empty archive both sides are empty.
        return done.wait(20000) && page->archiveDownload->data == archive;
    }
    // An empty string stands for no open box. No expected text in this file is empty, so a missing
    // box fails the comparison instead of crashing the test.
    QString boxText() const
    {
        return page->profileBox && page->profileBox->content
                   ? page->profileBox->content->label->text()
                   : QString();
    }
    QSize boxSize() const
    {
        return page->profileBox ? page->profileBox->popup()->size() : QSize();
    }
};
} // namespace

// Qt Test runs a function once for each row of the function of the same name ending in _data.
// Every test builds its own rig, so each row starts with the seeded profile and a page without
// entries.
class TstKTabSupportProfile : public QObject
{
    Q_OBJECT

private slots:
    void listIsParsed();
    void listIsFiltered_data();
    void listIsFiltered();
    void emptyFieldsAreRefilled();
    void loadAsksFirst_data();
    void loadAsksFirst();
    void defaultContentsCarrySixteenDashes();
    void typedTextNeverChangesTheRequest_data();
    void typedTextNeverChangesTheRequest();
    void restoresTheCheckedParts_data();
    void restoresTheCheckedParts();
    void unsoundArchiveChangesNothing_data();
    void unsoundArchiveChangesNothing();
};

void TstKTabSupportProfile::listIsParsed()
{
    SupportProfileRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    QVERIFY(rig.server.put("--list--", SupportPageList));
    QVERIFY(rig.fetchList("Mill", "ffffffffffffffff"));
    // Four lines were served, and "notes.txt" is the one that must not become an entry.
    QCOMPARE(rig.page->profileEntries.size(), 3);
    const profile_name_t &first = rig.page->profileEntries.at(0);
    QCOMPARE(first.name, QStringLiteral("a"));
    QCOMPARE(first.uid, QStringLiteral("0123456789abcdef"));
    QCOMPARE(first.date, QStringLiteral("2024-0102-101010"));
    // The last entry shows that the list's order is kept and that sixteen dashes count as an
    // identifier.
    QCOMPARE(rig.page->profileEntries.at(2).uid, QStringLiteral("----------------"));
    QCOMPARE(rig.page->profileEntries.at(2).date, QStringLiteral("2023-1231-235959"));

    // A failed list leaves no entries and no dates.
    rig.server.stop();
    // The fetch still reports an end here, since a failed download also emits finished. The
    // entries of the first fetch are present at this point, so the checks below prove that they
    // are cleared and not merely never filled.
    QVERIFY(rig.fetchList("Mill", "ffffffffffffffff"));
    QVERIFY(rig.page->profileEntries.isEmpty());
    QCOMPARE(rig.page->dateList->count(), 0);
}

void TstKTabSupportProfile::listIsFiltered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QStringList>("dates");
    // "Mill" occurs twice in the list, and the identifier alone decides which of the two dates is
    // shown.
    QTest::newRow("this controller") << "Mill" << "ffffffffffffffff"
                                     << QStringList{"2024-0102-101010"};
    // A star in the identifier field stands for the sixteen dashes. It is no wildcard: the other
    // "Mill" entry, with an identifier of its own, is left out.
    QTest::newRow("defaults") << "Mill" << "*" << QStringList{"2023-1231-235959"};
    // Blanks around either text are ignored in the comparison, so this row finds the same date as
    // the first one.
    QTest::newRow("blanks around") << "  Mill " << " ffffffffffffffff"
                                   << QStringList{"2024-0102-101010"};
    QTest::newRow("one letter") << "a" << "0123456789abcdef" << QStringList{"2024-0102-101010"};
    // Name and identifier both occur in the list, but never in the same line, so nothing may be
    // shown.
    QTest::newRow("other controller") << "Mill" << "0123456789abcdef" << QStringList{};
    QTest::newRow("other profile") << "Lathe" << "ffffffffffffffff" << QStringList{};
}

void TstKTabSupportProfile::listIsFiltered()
{
    QFETCH(QString, name);
    QFETCH(QString, uid);
    QFETCH(QStringList, dates);
    SupportProfileRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    QVERIFY(rig.server.put("--list--", SupportPageList));
    QVERIFY(rig.fetchList(name, uid));
    QStringList shown;
    // The whole content of the box is collected, so a date too many, a repeated one or a wrong
    // order fails as well as a missing one.
    for (int i = 0; i < rig.page->dateList->count(); ++i)
        shown << rig.page->dateList->itemText(i);
    QCOMPARE(shown, dates);
}

void TstKTabSupportProfile::emptyFieldsAreRefilled()
{
    SupportProfileRig rig;
    rig.page->profileNameField->clear();
    // QLineEdit emits this signal when the user leaves the field or presses Return, not on clear()
    // or setText(), so the test sends it by hand.
    emit rig.page->profileNameField->editingFinished();
    QCOMPARE(rig.page->profileNameField->text(), QStringLiteral("Mill"));
    rig.page->controllerUIDField->clear();
    emit rig.page->controllerUIDField->editingFinished();
    QCOMPARE(rig.page->controllerUIDField->text(), QStringLiteral("ffffffffffffffff"));
    // A typed text stays.
    rig.page->controllerUIDField->setText("0123456789abcdef");
    emit rig.page->controllerUIDField->editingFinished();
    QCOMPARE(rig.page->controllerUIDField->text(), QStringLiteral("0123456789abcdef"));
}

void TstKTabSupportProfile::loadAsksFirst_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    // The two refusals use a small box and the question a large one, so the size tells them apart
    // along with the text. The first row has a part checked and the second a date, so each lacks
    // just one thing.
    QTest::newRow("no date") << false << QStringList{"Screen"}
                             << "No profile date selected. Load aborted." << QSize(300, 200);
    QTest::newRow("nothing checked") << true << QStringList{}
                                     << "No Content selected. Load aborted." << QSize(300, 200);
    // The two questions share their first and last paragraphs. Only the paragraphs between them
    // follow the checked boxes, and the two rows together cover all four parts.
    QTest::newRow("screen and macros")
        << true << QStringList{"Screen", "Macros"}
        << "Update Current Profile from zelCNC Server.\r\n\r\n"
           "Will be updated:\r\n\r\n"
           "* Screen XML configuration files like\r\n  * cnc-screen.xml\r\n  * diagnose.xml\r\n"
           "  * user-m5.xml\r\n   etc\r\n\r\n"
           "* The Macros Folder\r\n\r\n"
           "All your previous data will be lost!\r\n"
           "It is HIGHLY recommended to save current configuration on the Server\r\n"
           "by pressing \"Save Profile on zelCNC Server\" button.\r\n\r\n"
           "**  ARE YOU SURE?  **\r\n\r\n"
        << QSize(500, 450);
    QTest::newRow("variables and plc")
        << true << QStringList{"Variables", "PLC"}
        << "Update Current Profile from zelCNC Server.\r\n\r\n"
           "Will be updated:\r\n\r\n"
           "* Current settings XML configuration files like\r\n  * cnc-variables.xml\r\n"
           "  * cnc-tools\r\n\r\n"
           "* The PLC Folder with all PLC procedures sources, binary and XML configuration\r\n\r\n"
           "All your previous data will be lost!\r\n"
           "It is HIGHLY recommended to save current configuration on the Server\r\n"
           "by pressing \"Save Profile on zelCNC Server\" button.\r\n\r\n"
           "**  ARE YOU SURE?  **\r\n\r\n"
        << QSize(500, 450);
}

void TstKTabSupportProfile::loadAsksFirst()
{
    QFETCH(bool, date);
    QFETCH(QStringList, parts);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    SupportProfileRig rig;
    // The date is put into the box directly, so this test needs no list from the server.
    if (date)
        rig.page->dateList->addItem("2024-0102-101010");
    rig.page->screenBox->setChecked(parts.contains("Screen"));
    rig.page->variablesBox->setChecked(parts.contains("Variables"));
    rig.page->macrosBox->setChecked(parts.contains("Macros"));
    rig.page->plcBox->setChecked(parts.contains("PLC"));
    emit rig.page->loadProfileButton->pressed();
    QCOMPARE(rig.boxText(), text);
    QCOMPARE(rig.boxSize(), size);
    // Opening the box must not start the transfer. That waits for the answer.
    QVERIFY(!rig.page->archiveDownload);
}

void TstKTabSupportProfile::defaultContentsCarrySixteenDashes()
{
    SupportProfileRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    QVERIFY(rig.server.put("--list--", SupportPageList));
    QVERIFY(rig.fetchList("Mill", "*"));
    // One part has to be checked, or the load would end with the "No Content selected" refusal and
    // never reach the question.
    rig.page->screenBox->setChecked(true);
    emit rig.page->loadProfileButton->pressed();
    QVERIFY(rig.page->profileBox);
    // Stands for the user's consent. Only after it does the page create the download whose address
    // is read below.
    emit rig.page->profileBox->acceptedFirst();
    QVERIFY(rig.page->archiveDownload);
    // The field holds "*", yet the request must carry the sixteen dashes, the form the server's
    // list uses. The test reads the address and does not wait, so no archive needs to be served.
    QCOMPARE(rig.page->archiveDownload->url.path(),
             QStringLiteral("/Mill_----------------_2023-1231-235959.prf"));
}

void TstKTabSupportProfile::typedTextNeverChangesTheRequest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("date");
    // Each row spoils one of the three texts and leaves the other two valid, so the refusal can be
    // traced to that text. This name would lead the request into another folder.
    QTest::newRow("folder in the name") << "../Mill" << "ffffffffffffffff" << "2024-0102-101010";
    QTest::newRow("empty name") << "" << "ffffffffffffffff" << "2024-0102-101010";
    QTest::newRow("upper-case identifier") << "Mill" << "FFFFFFFFFFFFFFFF" << "2024-0102-101010";
    // The text is sixteen characters long like a valid identifier, so a check of the length alone
    // would let it pass. In a URL the question mark would end the path after eight of them.
    QTest::newRow("query in the identifier") << "Mill" << "ffffffff?fffffff" << "2024-0102-101010";
    QTest::newRow("short identifier") << "Mill" << "ffff" << "2024-0102-101010";
    // Again the right length, sixteen characters, with a # that would cut the path of a URL. The
    // next row has digits in the right places but is seventeen long.
    QTest::newRow("fragment in the date") << "Mill" << "ffffffffffffffff" << "2024-0102-1010#0";
    QTest::newRow("date too long") << "Mill" << "ffffffffffffffff" << "2024-0102-1010100";
}

void TstKTabSupportProfile::typedTextNeverChangesTheRequest()
{
    QFETCH(QString, name);
    QFETCH(QString, uid);
    QFETCH(QString, date);
    SupportProfileRig rig;
    rig.page->profileNameField->setText(name);
    rig.page->controllerUIDField->setText(uid);
    rig.page->dateList->addItem(date);
    rig.page->ftp2profile();
    // The refusal has to come before the download object exists, so that no part of the typed text
    // reaches the server.
    QVERIFY(!rig.page->archiveDownload);
    QCOMPARE(rig.boxText(), QStringLiteral("Wrong profile name, identifier or date. Load aborted."));
    QCOMPARE(rig.boxSize(), QSize(300, 200));
}

void TstKTabSupportProfile::restoresTheCheckedParts_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<bool>("withMacros");
    // The files of the target after the restore, "path: text".
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("reloaded");
    QTest::addColumn<bool>("skippedLogged");
    // A real settings file is used here instead of a short dummy, because the variables row also
    // expects the core's item list to fill after the restore.
    const QString vars = readTestFile(ZEL_MACHINE_TEST_DATA "/profile/cnc-variables.xml");
    // The .bk0 and .sync files are missing from the expected list: they belong to the replaced
    // settings and go with them. The description, the style, the macros and the plc files of the
    // archive are not taken.
    QTest::newRow("variables")
        << QStringList{"Variables"} << true
        << QStringList{"/cnc-screen.xml: <old-screen/>\n", "/cnc-tools.xml: <new-tools/>\n",
                       "/cnc-variables.xml: " + vars, "/macros/M7: G0 X12.5\n",
                       "/plc/old.plc: old\n"}
        << true << false;
    // The screen part brings more than the screen file: the tools, the variables, the description
    // and the style are written too. The .bk0 and .sync files stay, the item list is not filled
    // again, and the skipped macro is logged.
    QTest::newRow("screen alone")
        << QStringList{"Screen"} << true
        << QStringList{"/cnc-screen.xml: <new-screen/>\n", "/cnc-tools.xml: <new-tools/>\n",
                       "/cnc-tools.xml.sync: sync\n", "/cnc-variables.xml: " + vars,
                       "/cnc-variables.xml.bk0: backup\n", "/description: Mill 1200 x 800\n",
                       "/macros/M7: G0 X12.5\n", "/plc/old.plc: old\n",
                       "/x.style: QWidget { font-size: 14px; }\n"}
        << false << true;
    // The old M7 is gone although the archive brings no macro. A checked folder is emptied first
    // and then filled with what the archive holds, so the result can be an empty folder.
    QTest::newRow("macros, none in the archive")
        << QStringList{"Macros"} << false
        << QStringList{"/cnc-screen.xml: <old-screen/>\n", "/cnc-tools.xml: <old-tools/>\n",
                       "/cnc-tools.xml.sync: sync\n", "/cnc-variables.xml: <old-variables/>\n",
                       "/cnc-variables.xml.bk0: backup\n", "/plc/old.plc: old\n"}
        << false << false;
    // old.plc does not survive beside main.plc, since the folder is replaced and not merged.
    QTest::newRow("plc")
        << QStringList{"PLC"} << true
        << QStringList{"/cnc-screen.xml: <old-screen/>\n", "/cnc-tools.xml: <old-tools/>\n",
                       "/cnc-tools.xml.sync: sync\n", "/cnc-variables.xml: <old-variables/>\n",
                       "/cnc-variables.xml.bk0: backup\n", "/macros/M7: G0 X12.5\n",
                       "/plc/main.plc: Y1=X2\n"}
        << false << false;
}

void TstKTabSupportProfile::restoresTheCheckedParts()
{
    QFETCH(QStringList, parts);
    QFETCH(bool, withMacros);
    QFETCH(QStringList, expected);
    QFETCH(bool, reloaded);
    QFETCH(bool, skippedLogged);
    SupportProfileRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    QList<QPair<QString, QByteArray>> files{
        {"/Mill/cnc-screen.xml", "<new-screen/>\n"},
        {"/Mill/cnc-variables.xml",
         readTestFile(ZEL_MACHINE_TEST_DATA "/profile/cnc-variables.xml")},
        {"/Mill/cnc-tools.xml", "<new-tools/>\n"},
        {"/Mill/description", "Mill 1200 x 800\n"},
        {"/Mill/x.style", "QWidget { font-size: 14px; }\n"},
        {"/Mill/plc/main.plc", "Y1=X2\n"}};
    // Without this record the archive has no macros at all, which is the case the "macros, none in
    // the archive" row needs.
    if (withMacros)
        files.append(qMakePair(QString("/Mill/macros/M30"), QByteArray("M30\n")));
    LogCapture log;
    // The list has to be empty beforehand, or its being filled afterwards would prove no reload.
    QVERIFY(rig.core->itemList.isEmpty());
    QVERIFY(rig.restore(supportArchiveOf(files), parts));

    QStringList shown;
    for (const QString &line : supportFolderSnapshot(rig.target)) {
        // Turns a snapshot line back into readable text. In "/plc/old.plc: 6f6c640a" the colon is
        // at 12, the hex starts at 14 and decodes to "old" with a line break. Entries without
        // bytes, such as folders, are left out.
        const int colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const QByteArray bytes = QByteArray::fromHex(line.mid(colon + 2).toLatin1());
        if (!line.endsWith(": ") || !bytes.isEmpty())
            shown << line.left(colon + 2) + QString::fromUtf8(bytes);
    }
    shown.removeAll("/macros: ");
    shown.removeAll("/plc: ");
    // The snapshot is sorted by character code, where a full stop comes before a colon, so
    // "/cnc-tools.xml.sync: " precedes "/cnc-tools.xml: ". The rows are written in a more natural
    // order and need the same sorting.
    expected.sort();
    QCOMPARE(shown, expected);
    QCOMPARE(!rig.core->itemList.isEmpty(), reloaded);
    QCOMPARE(log.contains("SKIPPED file: /Mill/macros/M30"), skippedLogged);
    QVERIFY(log.contains("profileReady():"));
}

void TstKTabSupportProfile::unsoundArchiveChangesNothing_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("logged");
    // A sound archive of two records is the base for several rows. Its first record could be
    // written without trouble, so a restore that wrote while still reading would change
    // cnc-screen.xml before it met the fault.
    const QByteArray sound = supportArchiveOf(
        {{"/Mill/cnc-screen.xml", "<new-screen/>\n"}, {"/Mill/macros/M30", "M30\n"}});
    QTest::newRow("last record one byte short")
        << sound.left(sound.size() - 1)
        << QStringLiteral("(+2)Error: Parse Profile: too big size: (");
    // From the profiles folder the path goes into x, back out and one level further up, which ends
    // in home/zelCNC/.config. That is outside the profiles folder but inside the temporary home,
    // where the second snapshot would show it.
    QTest::newRow("path out of the profiles folder")
        << sound + supportArchiveOf({{"/x/../../.config/autostart/a.desktop", "[Desktop]\n"}})
        << QStringLiteral("Profile restore refused, a path leaves its profile folder:");
    // The bad record comes first this time and the good ones follow, so they must not be restored
    // after the refusal either.
    QTest::newRow("path without a folder")
        << supportArchiveOf({{"/cnc-screen.xml", "<new-screen/>\n"}}) + sound
        << QStringLiteral("Profile restore refused, a path leaves its profile folder:");
    QTest::newRow("empty path part")
        << supportArchiveOf({{"/Mill//cnc-screen.xml", "<new-screen/>\n"}})
        << QStringLiteral("Profile restore refused, a path leaves its profile folder:");
    QByteArray damaged = sound;
    // An exclusive or with a value other than zero is certain to change the byte. The archive
    // keeps its length, so the fault shows only when the data are uncompressed.
    damaged[damaged.size() - 2] = char(damaged.at(damaged.size() - 2) ^ 0x5a);
    QTest::newRow("data that do not uncompress")
        << damaged << QStringLiteral("Profile restore refused, a file is damaged or too large:");
    QTest::newRow("failed download")
        << QByteArray() << QStringLiteral("Profile restore refused, the archive holds no file.");
}

void TstKTabSupportProfile::unsoundArchiveChangesNothing()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, logged);
    SupportProfileRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    // The first snapshot covers the profiles and the second the whole temporary home, so a file
    // written beside the profiles folder is noticed too.
    const QStringList before = supportFolderSnapshot(kglobal.profilesRoot);
    const QStringList homeBefore = supportFolderSnapshot(rig.dir.filePath("home"));
    LogCapture log;
    // All four parts are checked, so no file can be spared merely because its part was not wanted.
    QVERIFY(rig.restore(archive, {"Screen", "Variables", "Macros", "PLC"}));
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
    QCOMPARE(supportFolderSnapshot(kglobal.profilesRoot), before);
    QCOMPARE(supportFolderSnapshot(rig.dir.filePath("home")), homeBefore);
    QVERIFY(rig.core->itemList.isEmpty());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included at its end.
ZEL_TEST(TstKTabSupportProfile)
#include "tst_ktabsupport_profile.moc"
