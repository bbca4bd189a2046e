// The Host Modbus page "Host Modbus": what it loads into its controls and the Modbus settings
// record, what accept writes back and the profile loader reads again, texts its lists do not
// hold, a configured port the system does not list, the port list made again at every show,
// a pseudo-terminal's port chosen by name, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/xmodbus_cfg_t.h>
#include <machine/zelcnc.h>
#include <machine/zelsystemserialport.h>
#include <screen/kombobox.h>
#include <settings/k2tabxmodbus.h>
#include <support/ptypeer.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// The ports a test lists in place of the system's; the test may change them between shows.
class XModbusListedPorts : public ZelSystemSerialPort
{
public:
    explicit XModbusListedPorts(QStringList listed) : locations(std::move(listed)) {}
    QStringList availablePorts() const override { return locations; }
    QStringList locations;
};

// The page over a profile of its own, shown in a parent, listing the ports given; the Modbus
// settings record starts as the record type makes it and is restored afterwards.
struct XModbusRig : SettingsPageRigOf<SettingsPageCore> {
    // `builder`: the attributes of an item of the machine builder's "cnc-config.xml".
    explicit XModbusRig(const QByteArray &items, const QStringList &ports,
                        const QList<QPair<QString, QString>> &builder = {})
        : SettingsPageRigOf<SettingsPageCore>(items, RigHome::Temporary), saved(xmodbus)
    {
        xmodbus = xmodbus_cfg_t();
        if (!builder.isEmpty()) {
            KXmlItem config;
            config.Tag = QStringLiteral("value");
            for (const auto &attribute : builder)
                config.Attributes.append(attribute.first, attribute.second);
            core->configItems.append(config);
            core->tabxmodbus_init();
        }
        parent.resize(1000, 800);
        auto listed = std::make_unique<XModbusListedPorts>(ports);
        portList = listed.get();
        page = new K2TabXModbus(&parent, std::move(listed), core.get());
        page->resize(1000, 800);
        parent.show();
    }
    ~XModbusRig() { xmodbus = saved; }

    // "enabled port baud bits parity stops timeout retries" of the controls.
    QString controls() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(page->enabledBox->isChecked() ? "yes" : "no", page->portBox->currentText(),
                 page->baudBox->currentText(), page->bitsBox->currentText(),
                 page->parityBox->currentText(), page->stopsBox->currentText())
            .arg(page->timeoutBox->value())
            .arg(page->retriesBox->value());
    }
    static QString record()
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(xmodbus.enabled ? "yes" : "no", xmodbus.port)
            .arg(xmodbus.baud)
            .arg(xmodbus.bits)
            .arg(xmodbus.parity)
            .arg(xmodbus.stops)
            .arg(xmodbus.timeout)
            .arg(xmodbus.retries);
    }
    // The stored item's attributes in the same order.
    QString stored() const
    {
        QStringList out;
        for (const char *name :
             {"enabled", "port", "baud", "bits", "parity", "stops", "timeout", "retries"})
            out << attribute("cnc-xmodbus-cfg", name);
        return out.join(' ');
    }

    xmodbus_cfg_t saved;
    QWidget parent;
    XModbusListedPorts *portList = nullptr;
    K2TabXModbus *page = nullptr;
};

QByteArray xmodbusItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-xmodbus-cfg\" " + attributes + ">0</value>";
}

const QStringList TwoPorts{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")};

} // namespace

class TstK2TabXModbus : public QObject
{
    Q_OBJECT

private slots:
    void buildListsRatesAndPorts();
    void noItemGivesTheFirstEntries();
    void load_data();
    void load();
    void builderFileItemLoads();
    void acceptedItemLoadsAgain();
    void absentPortIsKeptAndMarked();
    void portListIsMadeAgainAtEveryShow();
    void pseudoTerminalIsChosenByName();
    void hiddenAcceptWritesNothing();
};

void TstK2TabXModbus::buildListsRatesAndPorts()
{
    XModbusRig rig(QByteArray(), TwoPorts);
    QStringList rates;
    for (int i = 0; i < rig.page->baudBox->count(); ++i)
        rates << rig.page->baudBox->itemText(i);
    QStringList standard;
    for (qint32 rate : QSerialPortInfo::standardBaudRates())
        standard << QString::number(rate);
    QCOMPARE(rates, standard);
    QVERIFY(rates.contains("9600"));
    QVERIFY(rates.contains("115200"));
    QCOMPARE(rig.page->portBox->count(), 2);
    QCOMPARE(rig.page->portBox->itemText(1), QString("/dev/ttyUSB0"));
    QCOMPARE(rig.page->portBox->width(), 250);
    QCOMPARE(rig.page->parityBox->width(), 60);
    QCOMPARE(rig.page->timeoutBox->width(), 150);
    QCOMPARE(rig.page->timeoutBox->minimum(), 50);
    QCOMPARE(rig.page->timeoutBox->maximum(), 10000);
    QCOMPARE(rig.page->retriesBox->minimum(), 1);
    QCOMPARE(rig.page->retriesBox->maximum(), 10);
    QCOMPARE(rig.page->scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TstK2TabXModbus::noItemGivesTheFirstEntries()
{
    XModbusRig rig(QByteArray(), TwoPorts);
    const QString first = QString::number(QSerialPortInfo::standardBaudRates().first());
    QCOMPARE(rig.controls(), "no /dev/ttyS0 " + first + " 7 N 1 50 1");
    rig.page->accept();
    QCOMPARE(rig.stored(), "no /dev/ttyS0 " + first + " 7 N 1 50 1");
    QCOMPARE(XModbusRig::record(), "no /dev/ttyS0 " + first + " 7 0 1 50 1");
}

void TstK2TabXModbus::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("record");
    QTest::newRow("stored") << xmodbusItem("enabled=\"yes\" port=\"/dev/ttyUSB0\" baud=\"9600\" "
                                           "bits=\"8\" parity=\"E\" stops=\"2\" timeout=\"300\" "
                                           "retries=\"3\"")
                            << "yes /dev/ttyUSB0 9600 8 E 2 300 3"
                            << "yes /dev/ttyUSB0 9600 8 2 2 300 3";
    QTest::newRow("the factory profile's")
        << xmodbusItem("enabled=\"no\" port=\"/dev/ttyS0\" baud=\"19200\" bits=\"8\" "
                       "parity=\"N\" stops=\"1\" timeout=\"50\" retries=\"5\"")
        << "no /dev/ttyS0 19200 8 N 1 50 5"
        << "no /dev/ttyS0 19200 8 0 1 50 5";
    // A parity the list lacks leaves it at "N"; the list compares case-sensitively.
    QTest::newRow("parity X") << xmodbusItem("parity=\"X\" port=\"/dev/ttyS0\"")
                              << "no /dev/ttyS0 115200 8 N 1 50 5"
                              << "no /dev/ttyS0 115200 8 0 1 50 5";
    QTest::newRow("parity o") << xmodbusItem("parity=\"o\" port=\"/dev/ttyS0\"")
                              << "no /dev/ttyS0 115200 8 N 1 50 5"
                              << "no /dev/ttyS0 115200 8 0 1 50 5";
    // The spin box cannot show 20; the record keeps it until an accept.
    QTest::newRow("timeout 20") << xmodbusItem("timeout=\"20\" port=\"/dev/ttyS0\" baud=\"38400\"")
                                << "no /dev/ttyS0 38400 8 N 1 50 5"
                                << "no /dev/ttyS0 38400 8 0 1 20 5";
    // Texts that are not numbers take the defaults; "enabled" is "yes" exactly.
    QTest::newRow("no numbers") << xmodbusItem("enabled=\"Yes\" port=\"/dev/ttyS0\" baud=\"fast\" "
                                               "bits=\"x\" stops=\"x\" timeout=\"t\" retries=\"\"")
                                << "no /dev/ttyS0 115200 8 N 1 50 5"
                                << "no /dev/ttyS0 115200 8 0 1 50 5";
    // A choice the lists lack: the record takes what the item says for the rate and the bits,
    // the stop bits from the list.
    QTest::newRow("values no list holds")
        << xmodbusItem("port=\"/dev/ttyS0\" baud=\"12345\" bits=\"9\" stops=\"3\"")
        << "no /dev/ttyS0 " + QString::number(QSerialPortInfo::standardBaudRates().first()) +
               " 7 N 1 50 5"
        << "no /dev/ttyS0 12345 9 0 1 50 5";
}

void TstK2TabXModbus::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, controls);
    QFETCH(QString, record);
    XModbusRig rig(items, TwoPorts);
    QCOMPARE(rig.controls(), controls);
    QCOMPARE(XModbusRig::record(), record);
}

void TstK2TabXModbus::builderFileItemLoads()
{
    // The factory profile ships the item in the machine builder's file only.
    XModbusRig rig(QByteArray(), TwoPorts,
                   {{"name", "cnc-xmodbus-cfg"},
                    {"enabled", "no"},
                    {"port", "/dev/ttyUSB0"},
                    {"baud", "19200"},
                    {"bits", "8"},
                    {"parity", "E"},
                    {"stops", "2"},
                    {"timeout", "80"},
                    {"retries", "5"}});
    QCOMPARE(rig.controls(), QString("no /dev/ttyUSB0 19200 8 E 2 80 5"));
    QCOMPARE(XModbusRig::record(), QString("no /dev/ttyUSB0 19200 8 2 2 80 5"));
    rig.page->accept();
    // The operator's copy goes into the variables document, which wins at the next load.
    QCOMPARE(rig.stored(), QString("no /dev/ttyUSB0 19200 8 E 2 80 5"));
}

void TstK2TabXModbus::acceptedItemLoadsAgain()
{
    XModbusRig rig(xmodbusItem("timeout=\"20\" port=\"/dev/ttyS0\""), TwoPorts);
    K2TabXModbus *page = rig.page;
    page->enabledBox->setChecked(true);
    page->portBox->setCurrentIndex(1);
    page->baudBox->setCurrentText("57600");
    page->bitsBox->setCurrentText("8");
    page->parityBox->setCurrentText("O");
    page->stopsBox->setCurrentText("2");
    page->retriesBox->setValue(4);
    page->accept();
    // The time-out the box showed is written, not the 20 it could not show.
    QCOMPARE(rig.stored(), QString("yes /dev/ttyUSB0 57600 8 O 2 50 4"));
    QCOMPARE(XModbusRig::record(), QString("yes /dev/ttyUSB0 57600 8 1 2 50 4"));

    // The profile loader reads back what the page wrote.
    rig.reload();
    xmodbus = xmodbus_cfg_t();
    rig.core->tabxmodbus_init();
    QCOMPARE(XModbusRig::record(), QString("yes /dev/ttyUSB0 57600 8 1 2 50 4"));
}

void TstK2TabXModbus::absentPortIsKeptAndMarked()
{
    XModbusRig rig(xmodbusItem("enabled=\"yes\" port=\"/dev/ttyUSB1\" baud=\"19200\""), TwoPorts);
    K2TabXModbus *page = rig.page;
    QCOMPARE(page->portBox->count(), 3);
    QCOMPARE(page->portBox->currentText(), QString("/dev/ttyUSB1 (absent)"));
    QCOMPARE(page->portBox->itemText(0), QString("/dev/ttyS0"));
    QCOMPARE(xmodbus.port, QString("/dev/ttyUSB1"));
    page->accept();
    // The machine's Modbus stays on its own device.
    QCOMPARE(rig.attribute("cnc-xmodbus-cfg", "port"), QString("/dev/ttyUSB1"));
    QCOMPARE(xmodbus.port, QString("/dev/ttyUSB1"));
}

void TstK2TabXModbus::portListIsMadeAgainAtEveryShow()
{
    XModbusRig rig(xmodbusItem("port=\"/dev/ttyUSB1\""), TwoPorts);
    K2TabXModbus *page = rig.page;
    QCOMPARE(page->portBox->currentText(), QString("/dev/ttyUSB1 (absent)"));
    page->hide();
    // The device is plugged in, another one taken away.
    rig.portList->locations = QStringList{"/dev/ttyUSB1", "/dev/ttyS0"};
    page->show();
    QCOMPARE(page->portBox->count(), 2);
    QCOMPARE(page->portBox->currentText(), QString("/dev/ttyUSB1"));
    QCOMPARE(page->portBox->itemText(1), QString("/dev/ttyS0"));

    // A choice not accepted goes at the next show: the list shows the record's port.
    page->portBox->setCurrentIndex(1);
    page->hide();
    page->show();
    QCOMPARE(page->portBox->currentText(), QString("/dev/ttyUSB1"));
}

void TstK2TabXModbus::pseudoTerminalIsChosenByName()
{
    PtyPeer peer;
    QVERIFY(peer.isValid());
    XModbusRig rig(
        xmodbusItem("enabled=\"yes\" port=\"" + peer.slaveName().toUtf8() + "\" baud=\"9600\""),
        {QStringLiteral("/dev/ttyS0"), peer.slaveName()});
    QCOMPARE(rig.page->portBox->count(), 2);
    QCOMPARE(rig.page->portBox->currentIndex(), 1);
    QCOMPARE(rig.page->portBox->currentText(), peer.slaveName());
    rig.page->accept();
    QCOMPARE(rig.attribute("cnc-xmodbus-cfg", "port"), peer.slaveName());
}

void TstK2TabXModbus::hiddenAcceptWritesNothing()
{
    XModbusRig rig(QByteArray(), TwoPorts);
    rig.page->enabledBox->setChecked(true);
    rig.page->hide();
    const QString before = XModbusRig::record();
    rig.page->accept();
    QVERIFY(!rig.core->getItem("cnc-xmodbus-cfg"));
    QCOMPARE(XModbusRig::record(), before);
}

ZEL_TEST(TstK2TabXModbus)
#include "tst_k2tabxmodbus.moc"
