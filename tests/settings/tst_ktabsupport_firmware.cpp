// The support page's serial reflash on a real core object over a profile of its own: the file
// of the chosen board and channel fetched from a TLS HTTP fixture, the log view's lines, the
// configuration progress box's texts, the flasher's messages drained while the page shows, the
// port checks, the flasher on a pseudo-terminal (a silent line, or an LPC boot loader at the
// other end) and its result boxes, the key panel's port given up, downloads that must not be
// flashed, a board of no file and a download host that is not https.
#include "settingspagerig.h"
#include "../devices/lpcfixture.h"
#include "../machine/quietdialogs.h"

#include <core/kdownload.h>
#include <core/zelendpoints.h>
#include <devices/lpc/klpc.h>
#include <devices/lpc/lpcout.h>
#include <machine/zelguineighbours.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/messagelabel.h>
#include <settings/ktabsupport.h>
#include <support/httpfixture.h>
#include <support/ispchippeer.h>
#include <support/logcapture.h>
#include <support/ptypeer.h>
#include <support/zeltestregistry.h>

#include <QMutexLocker>
#include <QTextEdit>
#include <QtTest>

#include <thread>

namespace
{

// The configuration push's progress box as the page sees it: whether it shows, and the texts
// the page gave it.
class ReflashProgressDialogs : public QuietDialogs
{
public:
    ReflashProgressDialogs()
    {
        ZelGuiNeighbours neighbours = zelGuiNeighbours();
        neighbours.dialogs = this;
        m_previous = setZelGuiNeighbours(neighbours);
    }
    ~ReflashProgressDialogs() override { setZelGuiNeighbours(m_previous); }
    bool progressBoxShowing() const override { return showing; }
    void setProgressBoxText(const QString &text) override { texts << text; }

    bool showing = false;
    QStringList texts;

private:
    ZelGuiNeighbours m_previous;
};

// The text of the open OK box, empty without one.
QString reflashBoxText()
{
    const KMessageBoxContent &content = KMessageBox::Content_Ok;
    return content.currentBox && content.currentBox->isVisible() && content.label
               ? content.label->text()
               : QString();
}

QStringList takeReflashMessages()
{
    QMutexLocker lock(&LPCmutex);
    QStringList texts = LPCout;
    LPCout.clear();
    return texts;
}

// A firmware file the flasher takes: a scrambled image of eight bytes at 0x1A000000.
QByteArray reflashImageFile()
{
    return scrambledForTest(validTestImage());
}

// The page over a profile of its own, shown, listing `ports`; its download host the TLS
// fixture, whose CA the process trusts while it lives.
struct ReflashRig {
    explicit ReflashRig(const QStringList &ports = QStringList())
        : settings(QByteArray(), RigHome::Temporary), https(HttpFixture::Tls),
          savedHost(ZelEndpoints::instance().downloadHost)
    {
        takeReflashMessages();
        ZelEndpoints::instance().downloadHost = https.base();
        page = new KTabSupport(nullptr, std::make_unique<PtySerialPort>(ports));
        // A silent line gives up after 100 synchronisation attempts; shorter ones keep it quick.
        page->flasherTimeoutDivisor = 20;
        page->resize(1000, 800);
        page->show();
    }
    ~ReflashRig()
    {
        delete page;
        ZelEndpoints::instance().downloadHost = savedHost;
        takeReflashMessages();
    }
    void request(const QString &board, int channel)
    {
        page->boardList->setCurrentIndex(page->boardList->findText(board));
        QCOMPARE(page->boardList->currentText(), board);
        page->firmwareChannel->setCurrentIndex(channel);
        page->updateFirmware();
    }
    QString log() const { return page->firmwareLog->toPlainText(); }
    bool downloaded() const
    {
        return QTest::qWaitFor([this] { return log().contains(QLatin1String("bytes downloaded")); },
                               15000);
    }

    SettingsPageRig settings;
    HttpFixture https;
    QString savedHost;
    ReflashProgressDialogs dialogs;
    KTabSupport *page = nullptr;
};

const QString RequestLines = QStringLiteral("Download firmware...\n...\n");

} // namespace

class TstKTabSupportFirmware : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void requestFetchesTheBoardsFile_data();
    void requestFetchesTheBoardsFile();
    void progressBoxAndFlasherMessages();
    void portChecks_data();
    void portChecks();
    void silentLineReportsAFailure();
    void bootLoaderTakesTheFirmware();
    void keyPanelPortGivenUp();
    void faultyDownloadsAreNotFlashed_data();
    void faultyDownloadsAreNotFlashed();
    void boardOfNoFileFetchesNothing();
    void plainHttpHostRefused();
    void newRequestReplacesTheDownload();
};

void TstKTabSupportFirmware::cleanup()
{
    if (KMessageBox::Content_Ok.currentBox)
        KMessageBox::Content_Ok.currentBox->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstKTabSupportFirmware::requestFetchesTheBoardsFile_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("path");

    QTest::newRow("QX8 revision, Night Build")
        << "QX6-R4/R5/R6 (QX8)" << 1 << "/downloads/firmware/zelcnc-qx8.fmw.last";
    QTest::newRow("QX10, Release") << "QX10" << 0 << "/downloads/firmware/zelcnc-qx10.fmw";
    QTest::newRow("QX9 revision, Testing")
        << "QX7-R4/R5/R6 (QX9)" << 2 << "/downloads/firmware/zelcnc-qx9.fmw.test";
    QTest::newRow("QX12 revision, Release")
        << "QX10-R4/R5 (QX12)" << 0 << "/downloads/firmware/zelcnc-qx12.fmw";
}

void TstKTabSupportFirmware::requestFetchesTheBoardsFile()
{
    QFETCH(QString, board);
    QFETCH(int, channel);
    QFETCH(QString, path);
    ReflashRig rig;
    QVERIFY2(rig.https.isReady(), qPrintable(rig.https.errorText()));
    rig.https.serve(path.toLatin1(), QByteArray(2000, 'F'));
    rig.page->firmwareLog->setPlainText(QStringLiteral("an earlier reflash"));
    LogCapture capture;

    rig.request(board, channel);
    QCOMPARE(rig.log(), RequestLines);
    QCOMPARE(capture.count(QStringLiteral("URL: ") + rig.https.base() + path), 1);
    QVERIFY(rig.downloaded());
    QCOMPARE(rig.https.requests.size(), 1);
    QCOMPARE(QString::fromLatin1(rig.https.requests.first().path), path);
    // No serial port on this machine: the file came, nothing goes to a board.
    QCOMPARE(rig.log(), RequestLines + ".. 2000 bytes downloaded. DONE.\n"
                                       "No serial ports available. Update Failed!\n");
    QVERIFY(rig.page->flasher);
    QVERIFY(!rig.page->flasher->isRunning());
}

void TstKTabSupportFirmware::progressBoxAndFlasherMessages()
{
    ReflashRig rig;
    rig.https.serve("/downloads/firmware/zelcnc-qx5.fmw", QByteArray(300, 'F'));
    rig.dialogs.showing = true;
    rig.request(QStringLiteral("QX5"), 0);
    QCOMPARE(rig.dialogs.texts, QStringList{"Download firmware..."});
    QVERIFY(rig.downloaded());
    const QString downloaded = rig.log();

    // Three messages of the flasher's thread in one period of the page's timer.
    std::thread flasherThread([] {
        QMutexLocker lock(&LPCmutex);
        LPCout << QStringLiteral("Synchronizing...") << QStringLiteral("*")
               << QStringLiteral("OK\n");
    });
    flasherThread.join();
    QTRY_COMPARE(rig.log(), downloaded + "Synchronizing...*OK\n");
    QCOMPARE(rig.dialogs.texts,
             (QStringList{"Download firmware...", "Reflash Progress: 1 %", "Reflash Progress: 2 %",
                          "Reflash Progress: 3 %"}));
    QVERIFY(takeReflashMessages().isEmpty());

    // Hidden, the page leaves the messages in the list; shown again, it takes them.
    rig.page->hide();
    QVERIFY(!rig.page->firmwareTimer.isActive());
    {
        QMutexLocker lock(&LPCmutex);
        LPCout << QStringLiteral("Sector 1;");
    }
    rig.dialogs.showing = false;
    rig.page->show();
    QTRY_COMPARE(rig.log(), downloaded + "Synchronizing...*OK\nSector 1;");
    // No box shows: its texts stay, the count goes on.
    QCOMPARE(rig.dialogs.texts.size(), 4);
    QCOMPARE(rig.page->reflashLines, 4);
}

void TstKTabSupportFirmware::portChecks_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("line");

    const QStringList two{"/dev/pts/zel-reflash-1", "/dev/pts/zel-reflash-2"};
    QTest::newRow("no port") << QStringList() << 0
                             << "No serial ports available. Update Failed!\n";
    QTest::newRow("the list lost the chosen port after the combo was filled")
        << two << 1 << "Wrong Serial port number. Update Failed!\n";
    QTest::newRow("no entry chosen") << two << 2 << "Wrong Serial port number. Update Failed!\n";
}

void TstKTabSupportFirmware::portChecks()
{
    QFETCH(QStringList, ports);
    QFETCH(int, change);
    QFETCH(QString, line);
    ReflashRig rig(ports);
    rig.https.serve("/downloads/firmware/zelcnc-qx5.fmw", reflashImageFile());
    QCOMPARE(rig.page->serialPortBox->count(), ports.size());
    if (change == 1) {
        rig.page->serialPortBox->setCurrentIndex(1);
        rig.page->serialPorts.removeLast();
    } else if (change == 2) {
        rig.page->serialPortBox->setCurrentIndex(-1);
    }
    rig.request(QStringLiteral("QX5"), 0);
    QVERIFY(rig.downloaded());
    QVERIFY(rig.log().endsWith(QStringLiteral("DONE.\n") + line));
    QVERIFY(rig.page->flasher);
    QVERIFY(!rig.page->flasher->isRunning());
}

void TstKTabSupportFirmware::silentLineReportsAFailure()
{
    PtyPeer line;
    QVERIFY(line.isValid());
    ReflashRig rig({line.slaveName()});
    rig.https.serve("/downloads/firmware/zelcnc-qx5.fmw", reflashImageFile());
    rig.page->baudRate->setCurrentText(QStringLiteral("57600"));
    // The line's rate while the flasher holds it (closing the port restores the old one): at
    // its first question, a second of attempts before it gives up.
    rig.page->flasherTimeoutDivisor = 10;
    int rateWhileOpen = 0;
    connect(&line, &PtyPeer::bytesRead, &line, [&] {
        if (rateWhileOpen == 0)
            rateWhileOpen = line.baudRate();
    });
    LogCapture capture;
    const QString failed = QStringLiteral("void KTabSupport::firmwareFinished(int result) %1")
                               .arg(0x1001);

    rig.request(QStringLiteral("QX5"), 0);
    const QString failedBox = QStringLiteral("Error reflashing firmware. Please try again.");
    QTRY_COMPARE_WITH_TIMEOUT(reflashBoxText(), failedBox, 20000);
    QCOMPARE(KMessageBox::Content_Ok.currentBox->style(), 1);
    // The flasher opened the chosen port at the chosen rate and asked for the boot loader.
    QVERIFY(line.read().startsWith("?"));
    QCOMPARE(rateWhileOpen, 57600);
    QCOMPARE(rig.page->flasher->baud(), 57600);
    QCOMPARE(capture.count(failed), 1);
    QTRY_VERIFY(rig.log().contains(QStringLiteral("No answer!")));

    rig.page->firmwareFinished(0);
    QCOMPARE(reflashBoxText(), QStringLiteral("Firmware was updated successfully."));

    // A second reflash uses the same flasher, whose result comes once.
    KLPC *flasher = rig.page->flasher;
    rig.request(QStringLiteral("QX5"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(capture.count(failed), 2, 20000);
    QCOMPARE(rig.page->flasher, flasher);
    QTRY_COMPARE(reflashBoxText(), failedBox);
    QCOMPARE(capture.count(failed), 2);
}

void TstKTabSupportFirmware::bootLoaderTakesTheFirmware()
{
    IspChipPeer chip;
    QVERIFY(chip.openPty());
    lpc4357Chip(chip);
    ReflashRig rig({chip.ptyPath()});
    rig.https.serve("/downloads/firmware/zelcnc-qx10.fmw.test", reflashImageFile());

    rig.request(QStringLiteral("QX10"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(reflashBoxText(),
                              QStringLiteral("Firmware was updated successfully."), 30000);
    QVERIFY(chip.received().startsWith("?Synchronized\r\n16000\r\nU 23130\r\n"));
    QCOMPARE(chip.flash().left(8), hexBytes({0x00, 0x80, 0x00, 0x10, 0x91, 0x01, 0x00, 0x1A}));
    QTRY_VERIFY(rig.log().contains(QStringLiteral("Synchronizing...")));
}

void TstKTabSupportFirmware::keyPanelPortGivenUp()
{
    PtyPeer panel;
    QVERIFY(panel.isValid());
    ReflashRig rig;
    rig.https.serve("/downloads/firmware/zelcnc-qx5.fmw", QByteArray(100, 'F'));
    auto port = std::make_unique<PtySerialPort>(QStringList{panel.slaveName()});
    PtySerialPort *panelPort = port.get();
    rig.settings.core->setZelpanelPort(std::move(port));
    rig.settings.core->zelpanel_cfg.port_name = panel.slaveName();
    QVERIFY(panelPort->open(panel.slaveName(), 115200));

    rig.request(QStringLiteral("QX5"), 0);
    QVERIFY(panelPort->isOpen());
    QVERIFY(rig.downloaded());
    QVERIFY(!panelPort->isOpen());
    QCOMPARE(rig.settings.core->zelpanel_cfg.messages.last(),
             QStringLiteral("Closed: <%1>").arg(panel.slaveName()));
}

void TstKTabSupportFirmware::faultyDownloadsAreNotFlashed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("cutAt");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("last");

    // Each body a firmware file the flasher would take whole.
    QTest::newRow("not found, with a body") << 404 << 0 << false
                                            << "Download failed. Update Failed!\n";
    QTest::newRow("cut short") << 200 << 40 << false << "Download failed. Update Failed!\n";
    QTest::newRow("no bytes") << 200 << 0 << true << ".. 0 bytes downloaded. DONE.\n";
}

void TstKTabSupportFirmware::faultyDownloadsAreNotFlashed()
{
    QFETCH(int, status);
    QFETCH(int, cutAt);
    QFETCH(bool, empty);
    QFETCH(QString, last);
    PtyPeer line;
    QVERIFY(line.isValid());
    ReflashRig rig({line.slaveName()});
    HttpFixture::Serve answer{empty ? QByteArray() : reflashImageFile()};
    answer.status = status;
    answer.cutAt = cutAt;
    rig.https.serve("/downloads/firmware/zelcnc-qx5.fmw", answer);

    rig.request(QStringLiteral("QX5"), 0);
    QVERIFY(rig.downloaded());
    QVERIFY2(rig.log().endsWith(last), qPrintable(rig.log()));
    // Nothing reached a flasher or the line.
    QVERIFY(!rig.page->flasher);
    QVERIFY(line.read().isEmpty());
}

void TstKTabSupportFirmware::boardOfNoFileFetchesNothing()
{
    ReflashRig rig;
    LogCapture capture;
    rig.request(QStringLiteral("QX10-PWM"), 1);
    QCOMPARE(rig.log(), RequestLines + "Unknown board. Update Failed!\n");
    QCOMPARE(capture.count(QStringLiteral("Reflash Unknown Board: QX10-PWM")), 1);
    QCOMPARE(capture.count(QStringLiteral("URL: ")), 0);
    QVERIFY(!rig.page->firmwareDownload);
    QVERIFY(rig.https.requests.isEmpty());
}

void TstKTabSupportFirmware::plainHttpHostRefused()
{
    HttpFixture plain;
    QVERIFY(plain.isReady());
    plain.serve("/downloads/firmware/zelcnc-qx5.fmw", reflashImageFile());
    ReflashRig rig;
    ZelEndpoints::instance().downloadHost = plain.base();
    rig.request(QStringLiteral("QX5"), 0);
    QCOMPARE(rig.log(), RequestLines + "Download refused: " + plain.base()
                            + "/downloads/firmware/zelcnc-qx5.fmw is not an https address.\n");
    QVERIFY(!rig.page->firmwareDownload);
    QVERIFY(plain.requests.isEmpty());
}

void TstKTabSupportFirmware::newRequestReplacesTheDownload()
{
    ReflashRig rig;
    HttpFixture::Serve slow{QByteArray(2000, 'S')};
    slow.pieces = 20;
    slow.pieceGapMs = 50;
    rig.https.serve("/downloads/firmware/zelcnc-qx5.fmw", slow);
    rig.https.serve("/downloads/firmware/zelcnc-qx7.fmw", QByteArray(700, 'F'));

    rig.request(QStringLiteral("QX5"), 0);
    KDownload *first = rig.page->firmwareDownload;
    QVERIFY(first);
    QTRY_VERIFY(!rig.https.requests.isEmpty());
    rig.request(QStringLiteral("QX7"), 0);
    QVERIFY(rig.page->firmwareDownload);
    QVERIFY(rig.downloaded());
    QCOMPARE(rig.log(), RequestLines + ".. 700 bytes downloaded. DONE.\n"
                                       "No serial ports available. Update Failed!\n");
    QCOMPARE(rig.page->firmwareDownload->url.path(),
             QStringLiteral("/downloads/firmware/zelcnc-qx7.fmw"));
}

ZEL_TEST(TstKTabSupportFirmware)
#include "tst_ktabsupport_firmware.moc"
