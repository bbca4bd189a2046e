// The feed, rapid and waterjet overrides: what the board gets for a percentage (device command
// 83, mailbox code 160) by firmware and board family, the floors and the halving of the
// double-overspeed board, the effective feed override beside the probe diameter, and the step
// slots.
#include <support/mailboxrecords.h>

#include <core/kxmlitem.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace {

// The recording core with the real override setters.
class OverrideCore : public RecordingCore
{
public:
    // The qualified call runs ZelCNC's own code and skips whatever a class in between puts there.
    // As the method is virtual, calls made inside ZelCNC arrive here too.
    int setMotionOverspeed(double v) override { return ZelCNC::setMotionOverspeed(v); }
    void setMotionOverspeedG0(double v) override { ZelCNC::setMotionOverspeedG0(v); }

    // The values of device command 83 to the main board, in order.
    QList<int> overrideCommands() const
    {
        QList<int> out;
        for (const DeviceCommand &c : deviceCommands()) {
            // A command 83 to another device, or with a payload of another size, is passed over,
            // so a test sees it as a missing list entry and not as a wrong value.
            if (c.device == 2 && c.command == 83 && c.payload.size() == 2)
                out << word(c.payload, 0);
        }
        return out;
    }
    // The 32-bit values of mailbox code 160, in order.
    QList<qint64> rapidValues() const
    {
        QList<qint64> out;
        // Word 1 is the low half and word 2 the high half; widening before the shift keeps the
        // high half from running into the sign bit. value() yields 0 for a word that a short
        // record lacks.
        for (const QVector<quint16> &r : mailboxRecords(*this, 160))
            out << (qint64(r.value(1)) | (qint64(r.value(2)) << 16));
        return out;
    }
};

// A board of this name and firmware major.minor has reported itself.
void identify(OverrideCore &cnc, const QByteArray &name, int major, int minor)
{
    // The minor number counts thousandths: 45 stands for 15.045 and 50 for 15.05.
    reportBoard(cnc, name, major, minor);
}

KXmlItem *rangedOverrideItem(ZelCNC &cnc, const QString &name, double value, const QString &min,
                             const QString &max, const QString &step)
{
    // The limits and the step are given as attribute text, and updateRange() runs once all three
    // are in place. The returned pointer lets a test read the item's value after the core has
    // changed it.
    KXmlItem *item = cnc.addItem(name, value);
    item->setAttribute(QStringLiteral("min"), min);
    item->setAttribute(QStringLiteral("max"), max);
    item->setAttribute(QStringLiteral("step"), step);
    item->updateRange();
    return item;
}

} // namespace

// Every test function builds its own core, so no override, flag or recorded command passes from
// one test or data row to the next. A function with a _data partner runs once for each row.
class TstZelCNCOverrides : public QObject
{
    Q_OBJECT

private slots:
    void feedOverrideEncoding_data();
    void feedOverrideEncoding();
    void rapidOverrideEncoding_data();
    void rapidOverrideEncoding();
    void effectiveOverrideLeavesTheProbeDiameter();
    void nothingBeforeTheFirmwareThenTheProfileValue();
    void stepsStayInTheItemRange();
    void waterjetOverride();
    void speedItemSteps_data();
    void speedItemSteps();
};

// A row must stream its values in the order and with the types of the columns; the test then
// fetches them by name. "command" is the feed value and "mailbox" the rapid value that goes with
// it when the two are synchronised.
void TstZelCNCOverrides::feedOverrideEncoding_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("percentFlag");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("command");
    // -1: no mailbox record.
    QTest::addColumn<int>("mailbox");

    // 409500 / p within 2000..65000.
    QTest::newRow("12.0, 100") << QByteArray("000QX012") << 12 << 0 << false << false << false
                               << 100.0 << 4095 << -1;
    // 409500 / 200 = 2047.5, which rounds up to 2048.
    QTest::newRow("12.0, 200") << QByteArray("000QX012") << 12 << 0 << false << false << false
                               << 200.0 << 2048 << -1;
    // 409500 / 300 = 1365 lies below the range and is raised to 2000.
    QTest::newRow("12.0, 300 limited") << QByteArray("000QX012") << 12 << 0 << false << false
                                       << false << 300.0 << 2000 << -1;
    // 409500 / 5 = 81900 lies above the range and is lowered to 65000.
    QTest::newRow("12.0, 5 limited") << QByteArray("000QX012") << 12 << 0 << false << false
                                     << false << 5.0 << 65000 << -1;
    // 2 x 100 + 65001 above 15.0435; the percent form keeps round(p) up to 15.0485.
    QTest::newRow("15.045 QX010 synchronised")
        << QByteArray("000QX010") << 15 << 45 << true << false << false << 100.0 << 65201 << 100;
    // Past 15.0485 the percent board gives up its percent form, so both channels carry 65201; at
    // 15.045 the rapid value was still 100.
    QTest::newRow("15.05 QX010 synchronised")
        << QByteArray("000QX010") << 15 << 50 << true << false << false << 100.0 << 65201
        << 65201;
    // The firmware form has an upper end as well: 16.0 is above both limits, yet the feed is back
    // at 409500 / 100 = 4095 and the rapid value at the plain percentage. A bare "at least
    // 15.0435" test would break this row.
    QTest::newRow("16.0 takes the period form")
        << QByteArray("000QX010") << 16 << 0 << true << false << false << 100.0 << 4095 << 100;
    // "000QX008" takes the percent form for the synchronised feed value.
    QTest::newRow("QX008 synchronised") << QByteArray("000QX008") << 12 << 0 << true << false
                                        << false << 50.0 << 8190 << 50;
    QTest::newRow("QX005R005 synchronised") << QByteArray("000QX005R005") << 12 << 0 << true
                                            << false << false << 50.0 << 8190 << 50;
    // Without a known family or the flag, the rapid value is the same period as the feed, 409500 /
    // 50 = 8190.
    QTest::newRow("unknown family: period") << QByteArray("000QX099") << 12 << 0 << true << false
                                            << false << 50.0 << 8190 << 8190;
    QTest::newRow("percent flag: any board") << QByteArray("000QX099") << 12 << 0 << true << true
                                             << false << 50.0 << 8190 << 50;
    // Here the board family outweighs the flag: the same settings give 50 on the unknown board
    // above.
    QTest::newRow("QX003 ignores the percent flag") << QByteArray("000QX003") << 12 << 0 << true
                                                    << true << false << 50.0 << 8190 << 8190;
    // The double-overspeed board runs 100 as 50 percent; 0.6 halves to 0.3, floored at 0.5.
    QTest::newRow("double overspeed, 100") << QByteArray("000QX012") << 12 << 0 << false << false
                                           << true << 100.0 << 8190 << -1;
    // 409500 / 0.5 = 819000, which is then limited to 65000, so the halving, the floor and the
    // range limit all act in turn.
    QTest::newRow("double overspeed, 0.6 floored") << QByteArray("000QX012") << 12 << 0 << false
                                                   << false << true << 0.6 << 65000 << -1;
}

void TstZelCNCOverrides::feedOverrideEncoding()
{
    QFETCH(QByteArray, board);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, sync);
    QFETCH(bool, percentFlag);
    QFETCH(bool, twice);
    QFETCH(double, percent);
    QFETCH(int, command);
    QFETCH(int, mailbox);

    OverrideCore cnc;
    identify(cnc, board, major, minor);
    cnc.xml_cfg.sync_g0_overspeed = sync;
    cnc.xml_cfg.qx7_overspeed_g0 = percentFlag;
    cnc.xml_cfg.overspeed_2x = twice;
    // The setter returns 0 when the firmware is known; before that it returns 1, as
    // nothingBeforeTheFirmwareThenTheProfileValue() shows.
    QCOMPARE(cnc.setMotionOverspeed(percent), 0);
    // The whole list is compared, so a second send fails the test as well, even one caused by the
    // identification.
    QCOMPARE(cnc.overrideCommands(), QList<int>{command});
    // With -1 the list must be empty: a feed change without synchronisation may not touch the
    // rapid override.
    QCOMPARE(cnc.rapidValues(), mailbox < 0 ? QList<qint64>{} : QList<qint64>{mailbox});
}

// "stored" is the percentage kept in G-variable 7079 and "mailbox" the value sent. They are
// separate columns because the floor changes what is stored, while the halving changes just what
// is sent.
void TstZelCNCOverrides::rapidOverrideEncoding_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("percentFlag");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("mailbox");

    QTest::newRow("period") << QByteArray("000QX012") << 12 << 0 << false << false << 50.0
                            << 50.0 << 8190;
    // "000QX008" is not a percent board for the rapid override.
    QTest::newRow("QX008 period") << QByteArray("000QX008") << 12 << 0 << false << false << 50.0
                                  << 50.0 << 8190;
    QTest::newRow("QX010 percent") << QByteArray("000QX010") << 12 << 0 << false << false << 50.0
                                   << 50.0 << 50;
    // 2 x 50 + 65001 = 65101, the firmware form also used for the feed.
    QTest::newRow("QX015 at 15.05") << QByteArray("000QX015") << 15 << 50 << false << false
                                    << 50.0 << 50.0 << 65101;
    // At 15.045 a board outside the percent families already takes the firmware form, while QX010
    // still sends its percentage at that version.
    QTest::newRow("QX012 at 15.045") << QByteArray("000QX012") << 15 << 45 << false << false
                                     << 50.0 << 50.0 << 65101;
    QTest::newRow("percent flag") << QByteArray("000QX099") << 12 << 0 << true << false << 50.0
                                  << 50.0 << 50;
    QTest::newRow("QX004 ignores the percent flag") << QByteArray("000QX004") << 12 << 0 << true
                                                    << false << 50.0 << 50.0 << 8190;
    // 100 stays in G-variable 7079, but the period is made from 50: 409500 / 50 = 8190.
    QTest::newRow("double overspeed halves 100") << QByteArray("000QX012") << 12 << 0 << false
                                                 << true << 100.0 << 100.0 << 8190;
    // The floor is 1, and 409500 / 1 is limited to 65000.
    QTest::newRow("0 stores 1") << QByteArray("000QX012") << 12 << 0 << false << false << 0.0
                                << 1.0 << 65000;
}

void TstZelCNCOverrides::rapidOverrideEncoding()
{
    QFETCH(QByteArray, board);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, percentFlag);
    QFETCH(bool, twice);
    QFETCH(double, percent);
    QFETCH(double, stored);
    QFETCH(int, mailbox);

    OverrideCore cnc;
    identify(cnc, board, major, minor);
    cnc.xml_cfg.qx7_overspeed_g0 = percentFlag;
    cnc.xml_cfg.overspeed_2x = twice;
    cnc.setMotionOverspeedG0(percent);
    QCOMPARE(cnc.getFVariable(7079), stored);
    QCOMPARE(cnc.rapidValues(), QList<qint64>{mailbox});
    // A direct call of the rapid setter sends no feed command. Writing G-variable 7079 does, as
    // effectiveOverrideLeavesTheProbeDiameter() checks.
    QVERIFY(cnc.overrideCommands().isEmpty());
}

void TstZelCNCOverrides::effectiveOverrideLeavesTheProbeDiameter()
{
    OverrideCore cnc;
    // The profile's edge probe: a 4 mm ball in G-variable 7075.
    cnc.addItem(QStringLiteral("cnc-edge-sensor-diameter"), 4.0);
    // The item must exist before this call, which carries its value into G-variable 7075.
    cnc.tabprobingcfg_init();
    QCOMPARE(cnc.getFVariable(7075), 4.0);
    rangedOverrideItem(cnc, QStringLiteral("motion-overspeed"), 100, "0", "300", "1");
    identify(cnc, "000QX012", 12, 0);

    // The item's minimum of 0 lets 0.2 through, so the item keeps what the operator chose, while
    // the effective override and G-variable 9380 hold the floor of 0.5.
    cnc.setMotionOverspeed(0.2);
    QCOMPARE(cnc.effectiveFeedOverride, 0.5);
    QCOMPARE(cnc.getFVariable(9380), 0.5);
    QCOMPARE(cnc.getItem("motion-overspeed")->Value, 0.2);
    QCOMPARE(cnc.getFVariable(7075), 4.0);
    cnc.setMotionOverspeed(100);
    QCOMPARE(cnc.getFVariable(7075), 4.0);

    // The synchronised rapid override takes the effective feed override, not the ball.
    cnc.xml_cfg.sync_g0_overspeed = 1;
    // Drops what the earlier calls recorded, so the list below holds just the one rapid value. The
    // requested 50 gives way to the effective feed override of 100: 409500 / 100 = 4095.
    cnc.clear();
    cnc.setMotionOverspeedG0(50);
    QCOMPARE(cnc.getFVariable(7079), 100.0);
    QCOMPARE(cnc.rapidValues(), QList<qint64>{4095});
    // Written as a G-variable, the rapid override is set and the feed override sent again.
    cnc.clear();
    // The 30 is replaced by 100 too, since synchronisation is still on.
    cnc.setGVariable(7079, 30);
    QCOMPARE(cnc.getFVariable(7075), 4.0);
    QCOMPARE(cnc.getFVariable(7079), 100.0);

    // The feed override sent again is the operator's current one, not the profile's G7072.
    cnc.xml_cfg.sync_g0_overspeed = 0;
    cnc.setMotionOverspeed(150);
    // Clearing after the change to 150 removes its own command, so the 2730 found below, 409500 /
    // 150, can come from nothing but the write to 7079.
    cnc.clear();
    cnc.setGVariable(7079, 30);
    QCOMPARE(cnc.getFVariable(7079), 30.0);
    QCOMPARE(cnc.overrideCommands(), QList<int>{2730});
    QCOMPARE(cnc.getItem("motion-overspeed")->Value, 150.0);
}

void TstZelCNCOverrides::nothingBeforeTheFirmwareThenTheProfileValue()
{
    OverrideCore cnc;
    cnc.addItem(QStringLiteral("motion-overspeed"), 80.0);
    // 7 is a marker value: a setter that is refused for lack of firmware must leave it in place.
    cnc.setVariable(9380, 7);
    // Carries the item's 80 into G-variable 7072, from where the identification later takes it.
    cnc.tabmotion_init();
    QCOMPARE(cnc.getFVariable(7072), 80.0);
    QCOMPARE(cnc.setMotionOverspeed(80), 1);
    QVERIFY(cnc.overrideCommands().isEmpty());
    QCOMPARE(cnc.getFVariable(9380), 7.0);

    // The identification re-applies G-variable 7072: round(409500 / 80) = 5119.
    hand(cnc, versionPacket(12, 0, "000QX012"));
    QCOMPARE(cnc.overrideCommands(), QList<int>{5119});
    QCOMPARE(cnc.getFVariable(9380), 80.0);
    QCOMPARE(cnc.getItem("motion-overspeed")->Value, 80.0);
}

void TstZelCNCOverrides::stepsStayInTheItemRange()
{
    OverrideCore cnc;
    identify(cnc, "000QX012", 12, 0);
    KXmlItem *item =
        rangedOverrideItem(cnc, QStringLiteral("motion-overspeed"), 150, "10", "200", "10");

    // Ten steps of 10 would lead from 150 to 250, so the item's maximum of 200 applies.
    cnc.motionOverSpeedInc10();
    QCOMPARE(item->Value, 200.0);
    QCOMPARE(cnc.overrideCommands().last(), 2048);
    // At the maximum it stays there and is sent again.
    cnc.clear();
    cnc.motionOverSpeedInc10();
    QCOMPARE(item->Value, 200.0);
    // Guards the next line, as last() may not be called on an empty list.
    QVERIFY(!cnc.overrideCommands().isEmpty());
    QCOMPARE(cnc.overrideCommands().last(), 2048);

    cnc.motionOverSpeedDec();
    QCOMPARE(item->Value, 190.0);
    QCOMPARE(cnc.overrideCommands().last(), 2155); // 409500 / 190 = 2155.3
    // Ten steps of 10 at once: 190 - 100 = 90.
    cnc.motionOverSpeedDec10();
    QCOMPARE(item->Value, 90.0);
    QCOMPARE(cnc.overrideCommands().last(), 4550);
    cnc.motionOverSpeedInc();
    QCOMPARE(item->Value, 100.0);
    QCOMPARE(cnc.overrideCommands().last(), 4095);

    cnc.setMotionOverspeed2(50);
    QCOMPARE(item->Value, 50.0);
    QCOMPARE(cnc.overrideCommands().last(), 8190);
    // Reset goes straight to 100, whatever the item's step is.
    cnc.motionOverSpeedReset();
    QCOMPARE(item->Value, 100.0);
    QCOMPARE(cnc.overrideCommands().last(), 4095);

    // Without the item the steps change nothing and send nothing, and the operator reads
    // which item is missing.
    OverrideCore bare;
    // The board is identified here too, so the missing item is the one reason why nothing is sent.
    identify(bare, "000QX012", 12, 0);
    MessageCollector messages;
    bare.motionOverSpeedInc();
    QVERIFY(bare.overrideCommands().isEmpty());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral(
                 "The override cannot change: the profile has no item \"motion-overspeed\".")});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstZelCNCOverrides::waterjetOverride()
{
    OverrideCore cnc;
    // No firmware or board checks: the period form even where the feed takes the firmware one.
    identify(cnc, "000QX010", 15, 50);
    cnc.setMotionOverspeedWJ(0.2);
    QCOMPARE(cnc.getFVariable(9380), 0.5);
    QCOMPARE(cnc.overrideCommands(), QList<int>{65000});
    cnc.clear();
    cnc.setGVariable(9375, 100);
    QCOMPARE(cnc.getFVariable(9375), 100.0);
    QCOMPARE(cnc.getFVariable(9380), 100.0);
    // The same board and firmware would get 2 x 100 + 65001 = 65201 from the feed override.
    QCOMPARE(cnc.overrideCommands(), QList<int>{4095});
    cnc.clear();
    cnc.xml_cfg.overspeed_2x = true;
    cnc.setMotionOverspeedWJ(100);
    // The double-overspeed halving does apply to the waterjet: 100 runs as 50, and 409500 / 50 =
    // 8190.
    QCOMPARE(cnc.overrideCommands(), QList<int>{8190});
    QVERIFY(cnc.rapidValues().isEmpty());
}

void TstZelCNCOverrides::speedItemSteps_data()
{
    QTest::addColumn<QString>("item");
    // Index into the two slot tables of speedItemSteps(), whose order must match these rows.
    QTest::addColumn<int>("which");
    QTest::newRow("cutting speed") << QStringLiteral("motion-linear-speed") << 0;
    QTest::newRow("rapid speed") << QStringLiteral("motion-linear-rapid-speed") << 1;
    QTest::newRow("acceleration") << QStringLiteral("motion-linear-acceleration") << 2;
}

void TstZelCNCOverrides::speedItemSteps()
{
    QFETCH(QString, item);
    QFETCH(int, which);
    OverrideCore cnc;
    // The maximum is deliberately off the grid of 25: 1025 + 25 = 1050 is cut to 1040, and the
    // step down then starts from 1040 and gives 1015, not 1025.
    KXmlItem *target = rangedOverrideItem(cnc, item, 1000, "100", "1040", "25");
    using Slot = void (ZelCNC::*)();
    // Pointers to members let one test body drive all three pairs of slots; an entry moved in one
    // table must move in the other.
    const Slot up[] = {&ZelCNC::motionCuttingSpeedInc, &ZelCNC::motionRapidSpeedInc,
                       &ZelCNC::motionLinearAccelerationInc};
    const Slot down[] = {&ZelCNC::motionCuttingSpeedDec, &ZelCNC::motionRapidSpeedDec,
                         &ZelCNC::motionLinearAccelerationDec};
    (cnc.*up[which])();
    QCOMPARE(target->Value, 1025.0);
    (cnc.*up[which])();
    QCOMPARE(target->Value, 1040.0);
    (cnc.*down[which])();
    QCOMPARE(target->Value, 1015.0);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
ZEL_TEST(TstZelCNCOverrides)
#include "tst_zelcnc_overrides.moc"
