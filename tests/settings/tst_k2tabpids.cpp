// The PWM PID loops page "PWM PIDs": what it shows for the current and the older profile
// layout, what accept writes, removes and sends to the board, how the fields reach the PID
// channel records, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2tabpids.h>
#include <support/devicerig.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace
{

// The page shown in a parent of its own over the rig's profile, on a core object that records
// what it sends.
struct PidsRig : SettingsPageRigOf<RecordingCore> {
    explicit PidsRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary)
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1100, 500);
        page = new K2TabPIDs(parent.get());
        page->resize(1100, 500);
        parent->show();
    }
    // Loop i's texts, K0 to sensK1024, and its box ("1" checked).
    QStringList loop(int i) const
    {
        QStringList texts;
        for (const QLineEdit *edit : page->fields[size_t(i)])
            texts << edit->text();
        texts << (page->enabled[size_t(i)]->isChecked() ? "1" : "0");
        return texts;
    }
    std::unique_ptr<QWidget> parent;
    K2TabPIDs *page = nullptr;
};

const QStringList DefaultLoop{"450", "1", "40", "50", "0", "0", "0", "4096", "0", "1024", "0"};

QByteArray oldItem(int loop, const char *field, const char *value)
{
    return QStringLiteral("<value name=\"autogas-pid-config-%1-%2\">%3</value>\n")
        .arg(loop)
        .arg(QLatin1String(field))
        .arg(QLatin1String(value))
        .toUtf8();
}

// The PID configuration records (device 2, command 120, record kind 3) the core object sent.
QList<QByteArray> configPackets(const RecordingCore &core)
{
    QList<QByteArray> packets;
    for (const DeviceCommand &c : core.deviceCommands()) {
        if (c.device == 2 && c.command == 120 && !c.payload.isEmpty() && c.payload.at(0) == 3)
            packets << c.payload;
    }
    return packets;
}

} // namespace

class TstK2TabPIDs : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void acceptWritesTheCurrentLayoutOnly();
    void fieldsReachTheRecord_data();
    void fieldsReachTheRecord();
    void oneLoopEnabledSendsOnePacket();
    void hiddenAcceptWritesNothing();
};

void TstK2TabPIDs::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("loop");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no items") << QByteArray() << 3 << DefaultLoop;
    QTest::newRow("current item")
        << QByteArray("<value name=\"autogas-pid-config-1\" K0=\"300\" Ktask=\"2\" Kp=\"35.5\" "
                      "Ki=\"12\" Kd=\"1\" Kh=\"3\" ctlMin=\"100\" ctlMax=\"3100\" sensK0=\"-20\" "
                      "sensK1024=\"980\" enabled=\"yes\">0</value>")
        << 1 << QStringList{"300", "2", "35.5", "12", "1", "3", "100", "3100", "-20", "980", "1"};
    // "yes" is the only text that means on; a missing attribute is an empty field.
    QTest::newRow("enabled Yes, attributes missing")
        << QByteArray("<value name=\"autogas-pid-config-0\" K0=\"300\" enabled=\"Yes\">0</value>")
        << 0 << QStringList{"300", "", "", "", "", "", "", "", "", "", "0"};
    QTest::newRow("older items only")
        << (oldItem(4, "Kp", "42") + oldItem(4, "ctlMax", "2500.5") +
            oldItem(4, "sensK1024", "1000"))
        << 4 << QStringList{"450", "1", "42", "50", "0", "0", "0", "2500.5", "0", "1000", "1"};
    QTest::newRow("current disabled, one older item")
        << (QByteArray("<value name=\"autogas-pid-config-2\" K0=\"300\" Kp=\"10\" "
                       "enabled=\"no\">0</value>\n") +
            oldItem(2, "Kp", "77"))
        << 2 << QStringList{"300", "", "77", "", "", "", "", "", "", "", "1"};
}

void TstK2TabPIDs::load()
{
    QFETCH(QByteArray, items);
    QFETCH(int, loop);
    QFETCH(QStringList, shown);
    PidsRig rig(items);
    QCOMPARE(rig.loop(loop), shown);
    // The load refreshes the record without sending it.
    QCOMPARE(rig.core->pid_channels[size_t(loop)].pid_configured, shown.last().toInt());
    QCOMPARE(rig.core->pid_channels[size_t(loop)].pid_channel, loop);
    QVERIFY(configPackets(*rig.core).isEmpty());
}

void TstK2TabPIDs::acceptWritesTheCurrentLayoutOnly()
{
    const char *fields[] = {"K0", "Ktask",  "Kp",     "Ki",     "Kd",
                            "Kh", "ctlMin", "ctlMax", "sensK0", "sensK1024"};
    QByteArray items;
    for (int i = 0; i < 6; ++i) {
        for (const char *field : fields)
            items += oldItem(i, field, "5");
    }
    PidsRig rig(items);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rig.loop(i), QStringList({"5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "1"}));
    rig.page->fields[3][1]->setText("2.5");
    rig.page->enabled[5]->setChecked(false);
    rig.page->accept();
    for (int i = 0; i < 6; ++i) {
        for (const char *field : fields) {
            const QString old = QStringLiteral("autogas-pid-config-%1-%2").arg(i).arg(field);
            QVERIFY2(!rig.core->getItem(old), qPrintable(old));
        }
    }
    const QString item = QStringLiteral("autogas-pid-config-3");
    QCOMPARE(rig.value(item), 0.0);
    QCOMPARE(rig.attribute(item, "Ktask"), QStringLiteral("2.5"));
    QCOMPARE(rig.attribute(item, "ctlMax"), QStringLiteral("5"));
    QCOMPARE(rig.attribute(item, "enabled"), QStringLiteral("yes"));
    QCOMPARE(rig.attribute("autogas-pid-config-5", "enabled"), QStringLiteral("no"));
    // The attributes stand in the order of the columns, the enable last.
    QStringList order;
    for (const QXmlStreamAttribute &attribute : rig.core->getItem(item)->Attributes)
        order << attribute.name().toString();
    QCOMPARE(order, QStringList({"name", "K0", "Ktask", "Kp", "Ki", "Kd", "Kh", "ctlMin", "ctlMax",
                                 "sensK0", "sensK1024", "enabled"}));

    // Loops the operator left at the defaults of a missing item are written with them.
    PidsRig fresh;
    fresh.page->accept();
    QCOMPARE(fresh.attribute("autogas-pid-config-0", "Ktask"), QStringLiteral("1"));
    QCOMPARE(fresh.attribute("autogas-pid-config-0", "ctlMax"), QStringLiteral("4096"));
    QCOMPARE(fresh.attribute("autogas-pid-config-0", "enabled"), QStringLiteral("no"));
    fresh.reload();
    QCOMPARE(fresh.attribute("autogas-pid-config-5", "sensK1024"), QStringLiteral("1024"));
}

void TstK2TabPIDs::fieldsReachTheRecord_data()
{
    QTest::addColumn<QString>("text");
    // What the K0 field of record 1 holds after accept; it held 77 before.
    QTest::addColumn<int>("k0");
    QTest::newRow("12.5") << "12.5" << 13;
    QTest::newRow("-12.5") << "-12.5" << -13;
    QTest::newRow("450") << "450" << 450;
    QTest::newRow("blanks around") << " 450 " << 450;
    QTest::newRow("empty") << "" << 77;
    QTest::newRow("letters") << "abc" << 77;
    QTest::newRow("comma") << "12,5" << 77;
    QTest::newRow("1e999") << "1e999" << 77;
    QTest::newRow("beyond 32 bits") << "1e12" << 77;
}

void TstK2TabPIDs::fieldsReachTheRecord()
{
    QFETCH(QString, text);
    QFETCH(int, k0);
    PidsRig rig;
    rig.core->pid_channels[1].k0 = 77;
    rig.page->fields[1][0]->setText(text);
    rig.page->accept();
    QCOMPARE(rig.core->pid_channels[1].k0, k0);
    // Stored as typed.
    QCOMPARE(rig.attribute("autogas-pid-config-1", "K0"), text);
}

void TstK2TabPIDs::oneLoopEnabledSendsOnePacket()
{
    PidsRig rig;
    rig.page->enabled[2]->setChecked(true);
    rig.core->clear();
    rig.page->accept();
    const QList<QByteArray> packets = configPackets(*rig.core);
    QCOMPARE(packets.size(), 1);
    // Kind 3, channel 2, index 2; K0 450, K 1, P 40, I 50, D 0, dead zone 0, control 0 to 4096,
    // the first limits -3000 and 3000, sensor offset 0 and ratio 1024, the second limits -1 and
    // 10000; a closing 0.
    QCOMPARE(packets.at(0).toHex(' '),
             QByteArray::fromHex("03 02 02 C2 01 01 00 28 00 32 00 00 00 00 00 00 00 00 10 48 F4 "
                                 "B8 0B 00 00 00 04 FF FF 10 27 00")
                 .toHex(' '));
    const QList<VariableWrite> writes = rig.core->writes();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).slave, 2);
    QCOMPARE(writes.at(0).first, 129);
    QCOMPARE(writes.at(0).values, QVector<quint16>{4});
}

void TstK2TabPIDs::hiddenAcceptWritesNothing()
{
    PidsRig rig(oldItem(1, "Kp", "42"));
    rig.page->enabled[0]->setChecked(true);
    rig.page->fields[1][2]->setText("43");
    rig.core->clear();
    rig.page->hide();
    rig.page->accept();
    QVERIFY(!rig.core->getItem("autogas-pid-config-0"));
    QVERIFY(!rig.core->getItem("autogas-pid-config-1"));
    QCOMPARE(rig.value("autogas-pid-config-1-Kp"), 42.0);
    QVERIFY(rig.core->deviceCommands().isEmpty());
}

ZEL_TEST(TstK2TabPIDs)
#include "tst_k2tabpids.moc"
