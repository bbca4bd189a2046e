// The screens' update buttons on a real core object over the fixture profile: each asks in
// its box first, with its text and size, and OK runs its update: the firmware flashing to
// the fake board's loader peer, the board name's model datagram, the profile's G-variable
// 8949. The boxes are recorded; the test presses OK as the operator would.
#include "boardlinkrig.h"
#include "profilerig.h"
#include "promptdialogs.h"

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <support/fakeboard.h>
#include <support/logcapture.h>

#include <QtTest>

namespace
{
// Each case its own loopback address: the loader's ports are fixed.
QHostAddress nextUpdatePromptAddress()
{
    static int last = 120;
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(++last));
}

// The loader's announcement of `model` (32 bytes: the header 0xA0 + 5 * i, code 0x33, the
// model high byte first, the rest zeros), as the boot loader sends it.
QByteArray updatePromptAnnouncement(quint32 model)
{
    QByteArray d;
    for (int k = 0; k < 16; ++k)
        d.append(char(0xA0 + 5 * k));
    d.append(char(0x33));
    d.append(char(model >> 8));
    d.append(char(model & 0xFF));
    d.append(QByteArray(32 - d.size(), '\0'));
    return d;
}

// A core object on the fixture profile, its controller at the case's address where the fake
// board's loader listens, and the recorded boxes.
struct UpdatePromptRig {
    ProfileRig profile;
    QHostAddress address = nextUpdatePromptAddress();
    FakeBoard board;
    InstalledPromptDialogs screens;
    std::unique_ptr<ZelCNC> cnc;

    UpdatePromptRig()
    {
        cnc = std::make_unique<ZelCNC>();
        cnc->loadXMLs();
        cnc->controllerAddress = address.toString();
        board.listenAsLoader(address);
    }
    ~UpdatePromptRig() { cnc.reset(); }

    const QList<PromptDialogs::Box> &boxes() const { return screens.dialogs.boxes; }
    const QList<FakeBoard::LoaderDatagram> &received() const { return board.loaderDatagrams(); }
    bool waitFor(int count)
    {
        return QTest::qWaitFor([this, count] { return received().size() >= count; }, 10000);
    }
};
} // namespace

class TstZelCNCUpdatePrompts : public QObject
{
    Q_OBJECT

private slots:
    void eachPromptAsksFirst_data();
    void eachPromptAsksFirst();
    void firmwareOkFlashesAnnouncedBoard();
    void firmwareOkSendsSilentBoardIntoItsLoader();
    void boardNameSendsItsModel_data();
    void boardNameSendsItsModel();
    void profileOkStoresGVariable8949();
};

void TstZelCNCUpdatePrompts::eachPromptAsksFirst_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("offline");
    QTest::newRow("firmware") << QByteArray("askUpdateKFirmware")
                              << "Update the FIRMWARE. Are you sure?" << 150 << false;
    QTest::newRow("software") << QByteArray("askUpdateSoftware")
                              << "Update the CNC control SOFTWARE. Are you sure?" << 150 << false;
    QTest::newRow("divider") << QByteArray("askUpdateDivider")
                             << "Update the THC divider and cutcharts settings. Are you sure?"
                             << 150 << false;
    QTest::newRow("offline") << QByteArray("askUpdateSoftwareOffline")
                             << "Update the CNC control SOFTWARE.\nInsert USB drive with update."
                             << 200 << true;
    QTest::newRow("profile") << QByteArray("askUpdateProfile")
                             << "Update the PROFILE. Are you sure?" << 150 << false;
    QTest::newRow("board name")
        << QByteArray("askUpdateBoardName")
        << "Initialize the board Name.\n(This may be needed in case the board does not "
           "respond).\nAre you sure?"
        << 250 << false;
}

// Asking changes nothing: no datagram to the loader, no item, no model; the box holds the
// update for OK. Two presses ask twice.
void TstZelCNCUpdatePrompts::eachPromptAsksFirst()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, text);
    QFETCH(int, height);
    QFETCH(bool, offline);
    UpdatePromptRig rig;
    rig.cnc->boardModelNumber = 7;
    rig.cnc->setGVariable(8949, 12.5);
    QVERIFY(QMetaObject::invokeMethod(rig.cnc.get(), slot.constData()));
    QCOMPARE(rig.boxes().size(), 1);
    const PromptDialogs::Box &box = rig.boxes().first();
    QCOMPARE(box.text, text);
    QCOMPARE(box.style, 0);
    QCOMPARE(box.width, 600);
    QCOMPARE(box.height, height);
    QCOMPARE(box.offline, offline);
    QVERIFY(box.accepted);
    QVERIFY(QMetaObject::invokeMethod(rig.cnc.get(), slot.constData()));
    QCOMPARE(rig.boxes().size(), 2);
    QCOMPARE(rig.boxes().at(1).text, text);

    // A loader datagram the test sends itself arrives first: the prompt sent nothing.
    rig.cnc->sendKFirmwareModel(0x810);
    QVERIFY(rig.waitFor(1));
    QCOMPARE(rig.received().first().bytes.left(3), QByteArray("\x55\x08\x10", 3));
    QVERIFY(!rig.cnc->getItem(QStringLiteral("cnc-gvariable-8949")));
    QVERIFY(!rig.cnc->updateDownload());
}

// The board announced by its loader (silence 0): OK loads the image of its model and sends
// the first sector.
void TstZelCNCUpdatePrompts::firmwareOkFlashesAnnouncedBoard()
{
    UpdatePromptRig rig;
    QByteArray announcement = updatePromptAnnouncement(0x700);
    rig.cnc->handlerZelLoader(reinterpret_cast<unsigned char *>(announcement.data()));
    QCOMPARE(rig.cnc->loaderSilence(), 0);
    rig.cnc->askUpdateKFirmware();
    QCOMPARE(rig.boxes().size(), 1);
    QCOMPARE(rig.cnc->uploader().R_BoardModel, 0u);
    rig.boxes().first().accepted();
    QCOMPARE(rig.cnc->uploader().R_BoardModel, 0x700u);
    QVERIFY(rig.waitFor(1));
    const QByteArray first = rig.received().first().bytes;
    QCOMPARE(first.size(), 1032);
    // Sector 0 at 0x1A010000, then the image's first bytes (byte i is i mod 251).
    QCOMPARE(first.left(9), QByteArray("\x99\x00\x00\x00\x01\x1A\x00\x01\x02", 9));
}

// A board that runs its application (no announcement for two 200 ms ticks): OK sends the
// enter-loader command through the link, once.
void TstZelCNCUpdatePrompts::firmwareOkSendsSilentBoardIntoItsLoader()
{
    BoardLinkRig<> link;
    InstalledPromptDialogs screens;
    QVERIFY(link.board.listenAsLoader(QHostAddress::LocalHost));
    QTRY_VERIFY_WITH_TIMEOUT(link.linkUp(), LinkUpMs);
    QTRY_VERIFY(link.cnc.loaderSilence() >= 2);
    const QVector<quint16> enter{16777, quint16(quint32(ZEL_LOADER_GUARD) & 0xFFFF),
                                 quint16(quint32(ZEL_LOADER_GUARD) >> 16)};
    link.cnc.askUpdateKFirmware();
    QCOMPARE(screens.dialogs.boxes.size(), 1);
    QVERIFY(!link.cnc.loaderReflashPending());
    screens.dialogs.boxes.first().accepted();
    QTRY_COMPARE(link.board.mailbox().count(enter), 1);
    QVERIFY(link.cnc.loaderReflashPending());
    QVERIFY(link.board.loaderDatagrams().isEmpty());
}

void TstZelCNCUpdatePrompts::boardNameSendsItsModel_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("model");
    QTest::newRow("5") << 5 << 0x850;
    QTest::newRow("7") << 7 << 0x700;
    QTest::newRow("8") << 8 << 0x800;
    QTest::newRow("9") << 9 << 0x900;
    QTest::newRow("10") << 10 << 0x1000;
    QTest::newRow("12") << 12 << 0x1200;
    QTest::newRow("6 none") << 6 << 0;
    QTest::newRow("11 none") << 11 << 0;
    QTest::newRow("0 none") << 0 << 0;
    QTest::newRow("13 none") << 13 << 0;
    QTest::newRow("-7 none") << -7 << 0;
}

void TstZelCNCUpdatePrompts::boardNameSendsItsModel()
{
    QFETCH(int, selector);
    QFETCH(int, model);
    UpdatePromptRig rig;
    rig.cnc->boardModelNumber = selector;
    rig.cnc->askUpdateBoardName();
    QCOMPARE(rig.boxes().size(), 1);
    rig.boxes().first().accepted();
    // The test's own model datagram marks the end of what OK sent.
    rig.cnc->sendKFirmwareModel(0x810);
    const int expected = model ? 2 : 1;
    QVERIFY(rig.waitFor(expected));
    QCOMPARE(rig.received().size(), expected);
    if (model) {
        // 0x55, the model high byte first, eight zeros and the check word.
        const QByteArray sent = rig.received().first().bytes;
        QCOMPARE(sent.size(), 13);
        QCOMPARE(sent.left(3), QByteArray("\x55", 1) + char(model >> 8) + char(model & 0xFF));
        QCOMPARE(sent.mid(3, 8), QByteArray(8, '\0'));
    }
    QCOMPARE(rig.received().last().bytes.left(3), QByteArray("\x55\x08\x10", 3));
}

void TstZelCNCUpdatePrompts::profileOkStoresGVariable8949()
{
    UpdatePromptRig rig;
    QVERIFY(!rig.cnc->getItem(QStringLiteral("cnc-gvariable-8949")));
    rig.cnc->setGVariable(8949, 12.5);
    rig.cnc->registry().setVariablesChanged(false);
    rig.cnc->askUpdateProfile();
    QCOMPARE(rig.boxes().size(), 1);
    QVERIFY(!rig.cnc->getItem(QStringLiteral("cnc-gvariable-8949")));
    rig.boxes().first().accepted();
    KXmlItem *item = rig.cnc->getItem(QStringLiteral("cnc-gvariable-8949"));
    QVERIFY(item);
    QCOMPARE(item->Value, 12.5);
    QVERIFY(rig.cnc->registry().variablesChanged());
    // A later OK stores the value of its time into the same item.
    rig.cnc->setGVariable(8949, -3.25);
    rig.cnc->askUpdateProfile();
    rig.boxes().last().accepted();
    QCOMPARE(rig.cnc->getItem(QStringLiteral("cnc-gvariable-8949")), item);
    QCOMPARE(item->Value, -3.25);
}

ZEL_TEST(TstZelCNCUpdatePrompts)
#include "tst_zelcnc_updateprompts.moc"
