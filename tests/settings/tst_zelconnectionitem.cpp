#include <machine/zelcnc.h>
#include <settings/zelconnectionitem.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A soft-wired connection: its texts read into kinds and numbers, the board writes of its
// setting mailbox, item destinations and sources, and the core object's pass driving it.
class TstZelConnectionItem : public QObject
{
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void scaleAndDeviation();
    void boardDestinations_data();
    void boardDestinations();
    void invertedOutput();
    void itemDestination();
    void lateItemSource();
    void removedDestination();
    void externalUnitDestination();
    void encoderThroughThePass();
};

namespace
{

// A core object that keeps its mailbox writes as "command value" texts.
class MailboxCore : public ZelCNC
{
public:
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        if (slave == 2 && first == 212 && mask == 7)
            writes << QStringLiteral("%1 %2").arg(values[0]).arg(quint32(values[1]) |
                                                                 (quint32(values[2]) << 16));
        else
            writes << QStringLiteral("other");
    }
    QStringList writes;
};

std::unique_ptr<ZelConnectionItem> connection(MailboxCore &cnc, const QStringList &attributes)
{
    KXmlItem item;
    setItemAttributes(item, QStringList{"name=cnc-connection-item-001"} + attributes);
    return std::make_unique<ZelConnectionItem>(&item, &cnc);
}

} // namespace

void TstZelConnectionItem::parsing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QVector<int>>("expected"); // source kind, number, dest kind, number
    QTest::newRow("adc to dac") << "adc:2"
                                << "dac:1" << QVector<int>{1, 2, 2, 1};
    QTest::newRow("adc letter") << "adc:x"
                                << "pwm:3" << QVector<int>{1, 0, 3, 3};
    QTest::newRow("encoder to item") << "encoder:101"
                                     << "item:feed" << QVector<int>{8, 101, 100, 0};
    QTest::newRow("pins") << "input-pin:7"
                          << "output-pin:12" << QVector<int>{4, 7, 6, 12};
    QTest::newRow("ports") << "input-port:1"
                           << "output-port:2" << QVector<int>{5, 1, 7, 2};
    QTest::newRow("item to xitem") << "item:a"
                                   << "xitem:b;c" << QVector<int>{100, 0, 101, 0};
    QTest::newRow("g-variable") << ""
                                << "cnc-gvariable-9100" << QVector<int>{0, 0, 9, 9100};
    QTest::newRow("g-variable letters") << ""
                                        << "cnc-gvariable-ab" << QVector<int>{0, 0, 9, -1};
    QTest::newRow("g-variable colon") << ""
                                      << "cnc-gvariable:5" << QVector<int>{0, 0, 0, 0};
    QTest::newRow("bare numbers") << "17"
                                  << "5" << QVector<int>{0, 17, 0, 5};
}

void TstZelConnectionItem::parsing()
{
    QFETCH(QString, source);
    QFETCH(QString, dest);
    QFETCH(QVector<int>, expected);
    MailboxCore cnc;
    const auto c = connection(cnc, {"source=" + source, "dest=" + dest});
    QCOMPARE((QVector<int>{c->sourceKind(), c->sourceNumber(), c->destinationKind(),
                           c->destinationNumber()}),
             expected);
    QCOMPARE(c->sourceText(), source);
    QCOMPARE(c->destinationText(), dest);
}

void TstZelConnectionItem::scaleAndDeviation()
{
    MailboxCore cnc;
    auto c = connection(cnc, {"source=adc:2", "dest=dac:0", "K=", "K0="});
    QCOMPARE(c->deviation(), 4.0);
    QCOMPARE(c->k(), 1.0);
    QCOMPARE(c->k0(), 0.0);
    QCOMPARE(c->lastValue(), 0.0);
    c = connection(cnc, {"source=adc:2", "deviation=0"});
    QCOMPARE(c->deviation(), 0.0);
    c = connection(cnc, {"source=input-pin:2", "K=2.5", "K0=-1"});
    QCOMPARE(c->deviation(), 0.5);
    QCOMPARE(c->k(), 2.5);
    QCOMPARE(c->k0(), -1.0);
    c->setLastValue(3);
    QCOMPARE(c->lastValue(), 3.0);
    // A null item never acts.
    ZelConnectionItem none(nullptr, &cnc);
    none.update(5);
    none.add(3);
    none.updateItem();
    QCOMPARE(none.sourceKind(), 0);
    QVERIFY(cnc.writes.isEmpty());
}

void TstZelConnectionItem::boardDestinations_data()
{
    QTest::addColumn<QString>("dest");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("dac limited") << "dac:1" << 5000.0 << QStringList{"46 8191"};
    QTest::newRow("dac below 0") << "dac:1" << -20.0 << QStringList{"46 4096"};
    QTest::newRow("pwm") << "pwm:2" << 100.4 << QStringList{"44 8292"};
    QTest::newRow("dac channel above 15") << "dac:16" << 10.0 << QStringList{};
    QTest::newRow("output cleared") << "output-pin:3" << 0.4 << QStringList{"43 8"};
    QTest::newRow("output set") << "output-pin:3" << 0.5 << QStringList{"42 8"};
    QTest::newRow("output set negative") << "output-pin:3" << -0.5 << QStringList{"42 8"};
    QTest::newRow("output 31") << "output-pin:31" << 1.0 << QStringList{"42 2147483648"};
    QTest::newRow("output above 31") << "output-pin:32" << 1.0 << QStringList{};
    QTest::newRow("output port") << "output-port:1" << 1.0 << QStringList{};
    QTest::newRow("g-variable") << "cnc-gvariable-9100" << 1.0 << QStringList{};
}

void TstZelConnectionItem::boardDestinations()
{
    QFETCH(QString, dest);
    QFETCH(double, value);
    QFETCH(QStringList, writes);
    MailboxCore cnc;
    const auto c = connection(cnc, {"source=adc:0", "dest=" + dest});
    c->update(value);
    QCOMPARE(cnc.writes, writes);
}

void TstZelConnectionItem::invertedOutput()
{
    MailboxCore cnc;
    const auto c = connection(cnc, {"source=input-pin:4", "dest=output-pin:0", "K=-1", "K0=1"});
    c->update(1);
    c->update(0);
    QCOMPARE(cnc.writes, (QStringList{"43 1", "42 1"}));
}

void TstZelConnectionItem::itemDestination()
{
    MailboxCore cnc;
    KXmlItem *target = cnc.addItem(QStringLiteral("feed-target"), 10.0);
    target->Minimum = -1000;
    target->Maximum = 1000;
    target->Deviation = 0.5;
    const auto c = connection(cnc, {"source=adc:0", "dest=item:feed-target", "K=2", "K0=1"});
    c->update(6);
    QCOMPARE(target->Value, 13.0);
    // Within the item's own deviation: not written.
    c->update(6.2);
    QCOMPARE(target->Value, 13.0);
    // Encoder steps: the step times K on the item's value, no offset.
    c->add(3);
    QCOMPARE(target->Value, 19.0);
    QVERIFY(cnc.writes.isEmpty());
}

void TstZelConnectionItem::lateItemSource()
{
    MailboxCore cnc;
    const auto c = connection(cnc, {"source=item:late-source", "dest=output-pin:5"});
    c->updateItem();
    QVERIFY(cnc.writes.isEmpty());
    KXmlItem *source = cnc.addItem(QStringLiteral("late-source"), 1.0);
    source->Deviation = 0.1;
    c->updateItem();
    QCOMPARE(cnc.writes, QStringList{"42 32"});
    QCOMPARE(c->lastValue(), 1.0);
    c->updateItem();
    QCOMPARE(cnc.writes.size(), 1);
}

void TstZelConnectionItem::removedDestination()
{
    MailboxCore cnc;
    KXmlItem *target = cnc.addItem(QStringLiteral("gone-target"), 0.0);
    target->Maximum = 100;
    const auto c = connection(cnc, {"source=adc:0", "dest=item:gone-target"});
    c->update(5);
    QCOMPARE(cnc.getItem(QStringLiteral("gone-target"))->Value, 5.0);
    cnc.removeItem(QStringLiteral("gone-target"));
    QVERIFY(!cnc.getItem(QStringLiteral("gone-target")));
    // Nothing to write and nothing held.
    c->update(50);
    c->add(2);
    QVERIFY(!cnc.getItem(QStringLiteral("gone-target")));
}

void TstZelConnectionItem::externalUnitDestination()
{
    MailboxCore cnc;
    KXmlItem *unit = cnc.addItem(QStringLiteral("unit-item"), 0.0);
    unit->setAttribute(QStringLiteral("speed"), QStringLiteral("12.9"));
    unit->setAttribute(QStringLiteral("mode"), QStringLiteral("fast"));
    KXmlItem *source = cnc.addItem(QStringLiteral("unit-source"), 0.0);
    source->Deviation = 0.01;
    source->Maximum = 100;
    auto c = connection(cnc, {"source=item:unit-source", "dest=xitem:unit-item;speed", "K=3"});
    source->Value = 2.5;
    c->updateItem();
    // The source's value as it is, K not applied.
    QCOMPARE(unit->attribute(QStringLiteral("speed")), QStringLiteral("2.5"));
    c->add(-4);
    QCOMPARE(unit->attribute(QStringLiteral("speed")), QStringLiteral("-1"));
    // Not a number: the step writes nothing; no ";": never written.
    c = connection(cnc, {"source=item:unit-source", "dest=xitem:unit-item;mode"});
    c->add(1);
    QCOMPARE(unit->attribute(QStringLiteral("mode")), QStringLiteral("fast"));
    c = connection(cnc, {"source=item:unit-source", "dest=xitem:unit-item"});
    source->Value = 7;
    c->updateItem();
    c->add(1);
    QCOMPARE(unit->attribute(QStringLiteral("speed")), QStringLiteral("-1"));
    // An analogue source writes nothing there.
    c = connection(cnc, {"source=adc:1", "dest=xitem:unit-item;speed"});
    c->update(9);
    QCOMPARE(unit->attribute(QStringLiteral("speed")), QStringLiteral("-1"));
}

void TstZelConnectionItem::encoderThroughThePass()
{
    MailboxCore cnc;
    KXmlItem *target = cnc.addItem(QStringLiteral("jog-target"), 0.0);
    target->Minimum = -1000;
    target->Maximum = 1000;
    target->Deviation = 0;
    KXmlItem item;
    setItemAttributes(item,
                      {"name=cnc-connection-item-002", "source=encoder:0", "dest=item:jog-target"});
    cnc.connection_items.emplace_back(new ZelConnectionItem(&item, &cnc));
    cnc.encoderCounters[0] = 65530;
    cnc.checkADCItems();
    QCOMPARE(target->Value, 0.0);
    cnc.encoderCounters[0] = 4;
    cnc.checkADCItems();
    QCOMPARE(target->Value, 8.0);
    cnc.checkADCItems();
    QCOMPARE(target->Value, 8.0);
}

ZEL_TEST(TstZelConnectionItem)
#include "tst_zelconnectionitem.moc"
