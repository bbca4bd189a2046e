// The network page over a profile of its own on a core object that records the link re-sets
// and the board's mailbox: the rows loaded and written as the profile and the core expect, the
// UDP period limited and sent on every accept, the server port's readings, one link re-set per
// accept, the counters and the free-size plot.
#include "settingspagerig.h"

#include <motion/plotfreesize.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/k2tabnetwork.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace
{

// Records the link re-sets (in order) and the board's mailbox records in place of sending.
class NetworkPageCore : public SettingsPageCore
{
public:
    // The two link calls share one list so that a test can check their order as well as their
    // count. One full re-set leaves two entries, setCoreConfig and then reinitMaster.
    void setCoreConfig() override { linkCalls << QStringLiteral("setCoreConfig"); }
    void reinitMaster() override { linkCalls << QStringLiteral("reinitMaster"); }
    // Each call becomes one line of text, slave, first and mask before the colon and three values
    // after it, such as "2 212 7: 400 128 0". Three values are read whatever the mask says, so the
    // caller's array must hold at least three.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        mailbox << QStringLiteral("%1 %2 %3: %4 %5 %6")
                       .arg(slave)
                       .arg(first)
                       .arg(mask)
                       .arg(values[0])
                       .arg(values[1])
                       .arg(values[2]);
    }
    QStringList linkCalls;
    QStringList mailbox;
};

// The values lie inside the limits the page applies (period 40 within 30 to 128, timeout 20 within
// 15 to 100), so an accept without edits writes them back unchanged and re-sets no link. Text in
// extra lands after the last item.
QByteArray networkProfile(const QByteArray &extra = QByteArray())
{
    return "<text-value name=\"cnc-controller-network-protocol\">UDP (recommended)</text-value>\n"
           "<text-value name=\"cnc-controller-ip-address\">192.168.1.10</text-value>\n"
           "<value name=\"cnc-server-listen-port\">5000</value>\n"
           "<value name=\"cnc-udp-messages-period\" master-profile=\"1\">40</value>\n"
           "<value name=\"cnc-skip-burn-plc-romfs\">1</value>\n"
           "<value name=\"cnc-controller-accept-buffer-lags\">0</value>\n"
           "<value name=\"cnc-job-started-timeout\">20</value>\n" +
           extra;
}

// A profile folder with `items`, a recording core that loaded it, and the page shown on it.
struct NetworkRig {
    // The order matters: the file must exist before the core loads it, and the core must be loaded
    // before the page is shown, because the rows are filled from it. The page gets no reference to
    // the core here.
    explicit NetworkRig(const QByteArray &items)
    {
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        core.loadXmlVariables(folder.path());
        page = std::make_unique<K2TabNetwork>();
        page->show();
        // Both lists are emptied last, so that whatever loading and showing recorded is not
        // counted and a test sees only the calls it causes itself.
        core.linkCalls.clear();
        core.mailbox.clear();
    }
    // A missing item gives a text of its own instead of an empty string, so a comparison can tell
    // "not stored" from "stored empty".
    QString text(const char *item)
    {
        KXmlItem *found = core.getItem(QLatin1String(item));
        return found ? found->TextValue : QStringLiteral("<no item>");
    }
    // The odd number marks a missing item; 0 or -1 would not do, since -1 is a real stored value
    // for the server port.
    double value(const char *item)
    {
        KXmlItem *found = core.getItem(QLatin1String(item));
        return found ? found->Value : -12345.0;
    }

    // Members are destroyed in reverse order: the page goes first, while its core is still alive,
    // then the core, and the folder with the profile last.
    QTemporaryDir folder;
    NetworkPageCore core;
    std::unique_ptr<K2TabNetwork> page;
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. Every test builds its own NetworkRig, so profile edits do not
// carry over, but __MasterProfile and tabNetwork are globals that outlive a rig.
class TstK2TabNetwork : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowTheProfile();
    void protocolEntry_data();
    void protocolEntry();
    void udpPeriod_data();
    void udpPeriod();
    void jobTimeout_data();
    void jobTimeout();
    void serverPort_data();
    void serverPort();
    void addressThatIsNoAddressIsKept();
    void linkResetOncePerAccept_data();
    void linkResetOncePerAccept();
    void acceptWhileHiddenDoesNothing();
    void windowsDefaults();
    void countersShowAfterOneTick();
    void freeSizePlot();
    void onePageOwnsThePlotSink();
};

void TstK2TabNetwork::rowsShowTheProfile()
{
    NetworkRig rig(networkProfile());
    K2TabNetwork &page = *rig.page;
    QCOMPARE(page.protocol->currentText(), QStringLiteral("UDP (recommended)"));
    QCOMPARE(page.address->text(), QStringLiteral("192.168.1.10"));
    QVERIFY(page.server->isChecked());
    QCOMPARE(page.serverPort->text(), QStringLiteral("5000"));
    QCOMPARE(page.udpPeriod->value(), 40);
    // The polling profile has no item of its own: the 1 comes from the master-profile attribute on
    // the UDP period item, and it reaches both the combo box and the global.
    QCOMPARE(page.pollingProfile->currentIndex(), 1);
    QCOMPARE(__MasterProfile, 1);
    QVERIFY(page.skipBurn->isChecked());
    QCOMPARE(rig.core.skip_burn_plc_romfs, 1);
    QVERIFY(!page.bufferLags->isChecked());
    QCOMPARE(page.jobTimeout->value(), 20);
    QVERIFY(page.refreshTimer()->isActive());
    QCOMPARE(page.refreshTimer()->interval(), 500);
    // The counters stay empty until the first tick.
    for (SLabel *counter : page.counters)
        QCOMPARE(counter->text(), QString());
    // The refresh timer runs only while the page is visible, so hiding the page must stop it.
    page.hide();
    QVERIFY(!page.refreshTimer()->isActive());
}

void TstK2TabNetwork::protocolEntry_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    // The number is what the core makes of the stored text, kept apart from the entry shown
    // because the two can disagree.
    QTest::addColumn<int>("number");
    // "UDP" is no entry's text: the selection stays, though the core reads it as UDP.
    QTest::newRow("UDP") << QByteArray("UDP") << "Simulator" << 2;
    QTest::newRow("UDP (recommended)") << QByteArray("UDP (recommended)") << "UDP (recommended)"
                                       << 2;
    QTest::newRow("TCP/IP") << QByteArray("TCP/IP") << "TCP/IP" << 1;
    // The core ignores the case and reads 1, while the combo box finds no entry with exactly this
    // text and stays on Simulator.
    QTest::newRow("tcp/ip: case counts") << QByteArray("tcp/ip") << "Simulator" << 1;
}

void TstK2TabNetwork::protocolEntry()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(int, number);
    NetworkRig rig("<text-value name=\"cnc-controller-network-protocol\">" + stored + "</text-value>");
    QCOMPARE(rig.page->protocol->currentText(), shown);
    QCOMPARE(rig.core.controllerProtocol, number);
    // Accept stores the entry's text and its number, which re-sets the link when it changed.
    rig.page->protocol->setCurrentIndex(1);
    rig.page->accept();
    QCOMPARE(rig.text("cnc-controller-network-protocol"), QStringLiteral("TCP/IP"));
    QCOMPARE(rig.core.controllerProtocol, 1);
    // The number decides, not the text. For "tcp/ip" the entry moves from Simulator to TCP/IP, but
    // the number was 1 already, so nothing is re-set; from 2 to 1 both link calls are made.
    QCOMPARE(rig.core.linkCalls.size(), number == 1 ? 0 : 2);
}

void TstK2TabNetwork::udpPeriod_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("shown");
    // A typed value of -1 means that the test leaves the box alone and accepts what the page
    // loaded.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("sent");
    QTest::newRow("200 typed: 128") << QByteArray("40") << 40 << 200 << 128;
    // The lower limit works on loading already: the box shows 30 for a stored 2, and accept then
    // writes that 30 over the 2 in the profile.
    QTest::newRow("stored 2 shows 30") << QByteArray("2") << 30 << -1 << 30;
    QTest::newRow("100 kept") << QByteArray("100") << 100 << -1 << 100;
}

void TstK2TabNetwork::udpPeriod()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, shown);
    QFETCH(int, typed);
    QFETCH(int, sent);
    NetworkRig rig("<value name=\"cnc-udp-messages-period\">" + stored + "</value>");
    QCOMPARE(rig.page->udpPeriod->value(), shown);
    if (typed >= 0)
        rig.page->udpPeriod->setValue(typed);
    // The period is the middle one of the three values sent. With 200 typed the box holds 128, and
    // the record reads "2 212 7: 400 128 0".
    const QString record = QStringLiteral("2 212 7: 400 %1 0").arg(sent);
    rig.page->accept();
    QCOMPARE(rig.value("cnc-udp-messages-period"), double(sent));
    QCOMPARE(rig.core.mailbox, QStringList{record});
    // Sent again on every accept, changed or not.
    rig.page->accept();
    QCOMPARE(rig.core.mailbox, QStringList({record, record}));
}

void TstK2TabNetwork::jobTimeout_data()
{
    QTest::addColumn<QByteArray>("items");
    // Two limits act one after the other: the core corrects the stored number when it loads, then
    // the box limits what the core holds. That is why the core and shown columns can differ.
    QTest::addColumn<int>("core");
    QTest::addColumn<int>("shown");
    QTest::newRow("5 means 30") << QByteArray("<value name=\"cnc-job-started-timeout\">5</value>")
                                << 30 << 30;
    QTest::newRow("10 is raised to 15")
        << QByteArray("<value name=\"cnc-job-started-timeout\">10</value>") << 15 << 15;
    QTest::newRow("16 stays") << QByteArray("<value name=\"cnc-job-started-timeout\">16</value>")
                              << 16 << 16;
    QTest::newRow("200: the core keeps it, the box shows 100")
        << QByteArray("<value name=\"cnc-job-started-timeout\">200</value>") << 200 << 100;
    QTest::newRow("missing: the core's own") << QByteArray() << 30 << 30;
}

void TstK2TabNetwork::jobTimeout()
{
    QFETCH(QByteArray, items);
    QFETCH(int, core);
    QFETCH(int, shown);
    NetworkRig rig(items);
    QCOMPARE(rig.core.job_started_timeout, core);
    QCOMPARE(rig.page->jobTimeout->value(), shown);
    // Accept writes the box's value, not the core's. A stored 200 stays 200 in the core until here
    // and is 100 in both the item and the core afterwards. In the row without an item, the item
    // must exist by now, or the reading would be -12345.
    rig.page->accept();
    QCOMPARE(rig.value("cnc-job-started-timeout"), double(shown));
    QCOMPARE(rig.core.job_started_timeout, shown);
}

void TstK2TabNetwork::serverPort_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // The link is re-set only when the port ends up different from the 5000 that the profile
    // starts with.
    QTest::addColumn<bool>("reset");
    QTest::newRow("decimal") << true << "5100" << 5100 << true;
    // The prefix picks the base, as in C: "010" is 1 * 8 + 0 = 8, not 10.
    QTest::newRow("octal after a leading 0") << true << "010" << 8 << true;
    // 0x1388 is 4096 + 768 + 128 + 8 = 5000, the port already in use, so the different spelling
    // causes no re-set.
    QTest::newRow("hexadecimal") << true << "0x1388" << 5000 << false;
    // The check box overrules the text: 5000 is still in the edit, yet -1 is stored and the link
    // is re-set.
    QTest::newRow("unchecked: -1") << false << "5000" << -1 << true;
    QTest::newRow("letters keep the old port") << true << "abc" << 5000 << false;
    QTest::newRow("past 65535 keeps the old port") << true << "70000" << 5000 << false;
    QTest::newRow("below -1 keeps the old port") << true << "-7" << 5000 << false;
}

void TstK2TabNetwork::serverPort()
{
    QFETCH(bool, checked);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(bool, reset);
    NetworkRig rig(networkProfile());
    QCOMPARE(rig.core.serverListenPort, 5000);
    rig.page->server->setChecked(checked);
    rig.page->serverPort->setText(typed);
    rig.page->accept();
    QCOMPARE(rig.value("cnc-server-listen-port"), double(stored));
    QCOMPARE(rig.core.serverListenPort, stored);
    QCOMPARE(rig.core.linkCalls,
             reset ? QStringList({"setCoreConfig", "reinitMaster"}) : QStringList());
    // The rest of the page is written whatever the port.
    QCOMPARE(rig.core.mailbox.size(), 1);
}

void TstK2TabNetwork::addressThatIsNoAddressIsKept()
{
    NetworkRig rig(networkProfile());
    // The masked edit's empty text is its dots alone.
    rig.page->address->clear();
    rig.page->accept();
    QCOMPARE(rig.text("cnc-controller-ip-address"), QStringLiteral("192.168.1.10"));
    QCOMPARE(rig.core.controllerAddress, QStringLiteral("192.168.1.10"));
    QVERIFY(rig.core.linkCalls.isEmpty());
    // A complete address is the counterpart: it reaches the item and the core, and the change
    // re-sets the link.
    rig.page->address->setText(QStringLiteral("10.0.0.7"));
    rig.page->accept();
    QCOMPARE(rig.text("cnc-controller-ip-address"), QStringLiteral("10.0.0.7"));
    QCOMPARE(rig.core.controllerAddress, QStringLiteral("10.0.0.7"));
    QCOMPARE(rig.core.linkCalls, QStringList({"setCoreConfig", "reinitMaster"}));
}

void TstK2TabNetwork::linkResetOncePerAccept_data()
{
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<bool>("address");
    QTest::addColumn<bool>("port");
    // Counts recorded calls, two for each re-set. With all three settings changed the total is
    // still 2 and not 6, because accept collects the changes before it re-sets the link.
    QTest::addColumn<int>("calls");
    QTest::newRow("nothing changed") << false << false << false << 0;
    QTest::newRow("port only") << false << false << true << 2;
    QTest::newRow("protocol only") << true << false << false << 2;
    QTest::newRow("all three") << true << true << true << 2;
}

void TstK2TabNetwork::linkResetOncePerAccept()
{
    QFETCH(bool, protocol);
    QFETCH(bool, address);
    QFETCH(bool, port);
    QFETCH(int, calls);
    NetworkRig rig(networkProfile());
    if (protocol)
        rig.page->protocol->setCurrentIndex(1);
    if (address)
        rig.page->address->setText(QStringLiteral("10.1.2.3"));
    if (port)
        rig.page->serverPort->setText(QStringLiteral("5001"));
    rig.page->accept();
    QCOMPARE(rig.core.linkCalls.size(), calls);
    if (calls)
        QCOMPARE(rig.core.linkCalls, QStringList({"setCoreConfig", "reinitMaster"}));
}

void TstK2TabNetwork::acceptWhileHiddenDoesNothing()
{
    NetworkRig rig(networkProfile());
    // The edits are made while the page is visible and differ from the profile (90 against 40,
    // Simulator against UDP), so anything that a hidden accept wrote would show below.
    rig.page->udpPeriod->setValue(90);
    rig.page->protocol->setCurrentIndex(0);
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.value("cnc-udp-messages-period"), 40.0);
    QCOMPARE(rig.text("cnc-controller-network-protocol"), QStringLiteral("UDP (recommended)"));
    // A visible accept sends the period even when nothing changed, so an empty mailbox shows that
    // the hidden page stopped before sending.
    QVERIFY(rig.core.mailbox.isEmpty());
    QVERIFY(rig.core.linkCalls.isEmpty());
}

void TstK2TabNetwork::windowsDefaults()
{
    NetworkRig rig(networkProfile());
    // The defaults take effect at once: items, core, mailbox and link are all checked below
    // without a call to accept.
    rig.page->loadDefaultWindows();
    // The item's text and the entry shown differ on purpose in this check: "UDP" is stored while
    // the box shows "UDP (recommended)". The core reads both as 2.
    QCOMPARE(rig.text("cnc-controller-network-protocol"), QStringLiteral("UDP"));
    QCOMPARE(rig.page->protocol->currentText(), QStringLiteral("UDP (recommended)"));
    QCOMPARE(rig.page->jobTimeout->value(), 15);
    QCOMPARE(rig.value("cnc-job-started-timeout"), 15.0);
    QCOMPARE(rig.core.job_started_timeout, 15);
    QCOMPARE(rig.page->udpPeriod->value(), 100);
    QCOMPARE(rig.value("cnc-udp-messages-period"), 100.0);
    // One polling profile shown, stored and kept.
    QCOMPARE(rig.page->pollingProfile->currentText(), QStringLiteral("QueryPerformanceCounter()"));
    QCOMPARE(rig.core.getItem(QStringLiteral("cnc-udp-messages-period"))
                 ->attribute(QStringLiteral("master-profile")),
             QStringLiteral("3"));
    QCOMPARE(__MasterProfile, 3);
    QCOMPARE(rig.core.mailbox, QStringList{QStringLiteral("2 212 7: 400 100 0")});
    QVERIFY(!rig.page->server->isChecked());
    QCOMPARE(rig.page->serverPort->text(), QString());
    QCOMPARE(rig.value("cnc-server-listen-port"), -1.0);
    // The server was on: the link is re-set once.
    QCOMPARE(rig.core.serverListenPort, -1);
    QCOMPARE(rig.core.linkCalls, QStringList({"setCoreConfig", "reinitMaster"}));
    // The address and the flags keep their values.
    QCOMPARE(rig.text("cnc-controller-ip-address"), QStringLiteral("192.168.1.10"));
    QVERIFY(rig.page->skipBurn->isChecked());
    // A second press changes nothing on the link.
    rig.core.linkCalls.clear();
    // The port is -1 already and the protocol is unchanged, so the second press finds no
    // difference that would call for a re-set.
    rig.page->loadDefaultWindows();
    QVERIFY(rig.core.linkCalls.isEmpty());
}

void TstK2TabNetwork::countersShowAfterOneTick()
{
    NetworkRig rig(networkProfile());
    rig.core.linkCounters.statusPackets = 1234;
    rig.core.linkCounters.resentBlocks = 7;
    rig.core.linkCounters.ingoingLost = 3;
    rig.core.linkCounters.outgoingLost = 2;
    rig.core.linkCounters.romCrcErrors = 1;
    // The tick is called directly, which spares the test the 500 ms wait. The five counters were
    // given different values, so a label showing the wrong one fails the comparison.
    rig.page->timerHandler();
    QStringList shown;
    for (SLabel *counter : rig.page->counters)
        shown << counter->text();
    QCOMPARE(shown, QStringList({"1234", "7", "3", "2", "1"}));
    QCOMPARE(rig.page->counters[0]->font().weight(), 75);
}

void TstK2TabNetwork::freeSizePlot()
{
    NetworkRig rig("<value name=\"cnc-controller-cmd-fifo-size\">8192</value>");
    QCOMPARE(rig.core.cmd_fifo_size, 8192u);
    K2TabNetwork &page = *rig.page;
    // A flat line at the buffer's size less one, over a range 100 above it.
    QCOMPARE(page.freeSizeHistory().size(), 700);
    QCOMPARE(page.freeSizeHistory().first(), 8191.0);
    QCOMPARE(page.freeSizeHistory().last(), 8191.0);
    QCOMPARE(page.plot->yRange.second, 8292.0);
    QCOMPARE(page.plot->xRange.second, 700.0);
    QCOMPARE(page.plot->graphs.size(), 1);
    QCOMPARE(page.plot->graphs.first()->colour, QColor(Qt::red));

    // The history is a window of fixed length: a new value enters at the end and the oldest drops
    // out. After 100 and then 200, the 100 has moved from index 699 to 698 and the size is still
    // 700.
    plotFreeSize(100);
    QCOMPARE(page.freeSizeHistory().size(), 700);
    QCOMPARE(page.freeSizeHistory().last(), 100.0);
    plotFreeSize(200);
    QCOMPARE(page.freeSizeHistory().size(), 700);
    QCOMPARE(page.freeSizeHistory().at(698), 100.0);
    QCOMPARE(page.freeSizeHistory().last(), 200.0);

    // Hidden: values are dropped, the history survives; the range follows a new size on show.
    page.hide();
    plotFreeSize(300);
    QCOMPARE(page.freeSizeHistory().last(), 200.0);
    // The size changes while the page is hidden, and the next show sets the range to 2048 + 100 =
    // 2148. The old samples are not rebuilt for the new size, so the last one is still 200.
    rig.core.cmd_fifo_size = 2048;
    page.show();
    QCOMPARE(page.plot->yRange.second, 2148.0);
    QCOMPARE(page.freeSizeHistory().last(), 200.0);
}

void TstK2TabNetwork::onePageOwnsThePlotSink()
{
    NetworkRig rig(networkProfile());
    QCOMPARE(tabNetwork, rig.page.get());
    // Destroying the page must clear the global pointer; otherwise the plotFreeSize call below
    // would reach a deleted page. That call has no check after it: the test passes if it returns.
    rig.page.reset();
    QCOMPARE(tabNetwork, nullptr);
    // Without a page the values go nowhere.
    plotFreeSize(5);
}

ZEL_TEST(TstK2TabNetwork)
#include "tst_k2tabnetwork.moc"
