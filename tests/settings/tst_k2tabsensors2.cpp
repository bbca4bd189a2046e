// The triggers and output timers page on a real core object over a profile of its own,
// recording the board commands: a trigger stored as its item and event entry and sent as the
// event table, disabled triggers leaving nothing, the filter written to board variable 210,
// the timers' G-variables, items and mailbox records, every show reloading, and what a saved
// profile reads back.
#include "sensorpagesrig.h"

#include <screen/kombobox.h>
#include <settings/k2tabsensors2.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QtTest>

namespace
{

// Trigger 1 on input 9 (rising, output 3, TRIG02), the filter at 15 ms, timer 1 on pin 7.
const QByteArray TriggerProfile =
    "<text-value name=\"event-manager-watching-1\">3;0;9;0;2</text-value>\n"
    "<value name=\"cnc-variable-0xd2\">15</value>\n"
    "<value name=\"cnc-gvariable-8104\">1</value>\n"
    "<value name=\"cnc-gvariable-8105\">7</value>\n"
    "<value name=\"cnc-gvariable-8106\">250</value>\n"
    "<value name=\"cnc-gvariable-8107\">750</value>\n";

// Adds the page under test to SensorPagesRig. Rows count from 0 while the trigger items count from
// 1, so trigger(0) shows event-manager-watching-1. Timer row k owns four G-variables from 8100 +
// 4k: on, pin, pulse, pause. Row 1 is therefore 8104 to 8107.
struct TriggerRig : SensorPagesRig {
    explicit TriggerRig(const QByteArray &items = TriggerProfile) : SensorPagesRig(items)
    {
        open();
    }
    // Called again by savedProfileReadsBack, to put a fresh page over the profile it has just
    // reloaded.
    void open()
    {
        page = std::make_unique<K2TabSensors2>();
        page->resize(1000, 700);
        page->show();
        // Comes after show, so that the records a test reads start with its own actions and not
        // with the loading of the page.
        core->forget();
    }
    // One row as a line of text, so a single comparison covers its five widgets. The boxes give
    // their shown text, not the stored number: slot 2 reads TRIG02.
    QString trigger(int k) const
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(page->triggerEnabled[k]->isChecked() ? "on" : "off")
            .arg(page->triggerInput[k]->value())
            .arg(page->triggerEdge[k]->currentText())
            .arg(page->triggerOutput[k]->currentText())
            .arg(page->triggerSlot[k]->currentText());
    }
    QString timer(int k) const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(page->timerEnabled[k]->isChecked() ? "on" : "off")
            .arg(page->timerPin[k]->value())
            .arg(page->timerPulse[k]->value())
            .arg(page->timerPause[k]->value());
    }
    // Keeps the writes that begin with the eight characters "2 212 7:" and cuts these and the
    // blank behind them, so "2 212 7: 172 250 256" becomes "172 250 256".
    QStringList mailbox() const
    {
        QStringList out;
        for (const QString &w : core->writes)
            if (w.startsWith(QLatin1String("2 212 7:")))
                out << w.mid(9);
        return out;
    }
    // Belongs to the derived struct, so it is destroyed before anything the base rig holds.
    std::unique_ptr<K2TabSensors2> page;
};

} // namespace

// Each test makes a rig of its own, so neither widget state nor recorded traffic passes from one
// test to the next.
class TstK2TabSensors2 : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowTheProfile();
    void triggerStored();
    void disabledTriggersLeaveNothing();
    void filterReachesTheBoard();
    void timersWritten();
    void everyShowReloads();
    void acceptWhileHiddenDoesNothing();
    void savedProfileReadsBack();
};

void TstK2TabSensors2::rowsShowTheProfile()
{
    TriggerRig rig;
    // From 3;0;9;0;2 the first field gives the output, the third the input, the fourth the edge
    // and the last the slot; the second has no widget in this line.
    QCOMPARE(rig.trigger(0), QStringLiteral("on 9 Rising Edge Out 3 TRIG02"));
    QCOMPARE(rig.trigger(1), QStringLiteral("off 0 Rising Edge Out 0 Stop Program"));
    QCOMPARE(rig.page->triggerOutput[0]->count(), 17);
    QCOMPARE(rig.page->triggerSlot[0]->count(), 9);
    QVERIFY(rig.page->triggerInput[0]->isEnabled());
    // A trigger row that is off has its fields locked, unlike the timer rows further down.
    QVERIFY(!rig.page->triggerInput[1]->isEnabled());
    QVERIFY(!rig.page->triggerSlot[1]->isEnabled());
    QCOMPARE(rig.page->filter->value(), 15);
    QCOMPARE(rig.timer(1), QStringLiteral("on 7 250 750"));
    // The profile holds no variables for timer 2, and its pulse and pause show 1 instead of 0.
    QCOMPARE(rig.timer(2), QStringLiteral("off 0 1 1"));
    // Timer rows stay editable when off; nothing is sent on show.
    QVERIFY(rig.page->timerPin[2]->isEnabled());
    QVERIFY(rig.core->commands.isEmpty());
    QVERIFY(rig.core->writes.isEmpty());
}

void TstK2TabSensors2::triggerStored()
{
    TriggerRig rig;
    K2TabSensors2 &page = *rig.page;
    page.triggerEnabled[0]->setChecked(false);
    page.triggerEnabled[1]->setChecked(true);
    page.triggerInput[1]->setValue(12);
    page.triggerEdge[1]->setCurrentIndex(1);
    // The last of the 17 outputs is stored as 255 and not as its index 16, whereas Out 3 is stored
    // as plain 3.
    page.triggerOutput[1]->setCurrentIndex(16);
    page.triggerSlot[1]->setCurrentIndex(4);
    page.accept();
    QCOMPARE(rig.item("event-manager-watching-2"),
             QStringLiteral("255;0;12;1;4|name=event-manager-watching-2"));
    // Switching a row off removes its item; no disabled item is left behind.
    QCOMPARE(rig.item("event-manager-watching-1"), QStringLiteral("<no item>"));
    // After the leading 2 come output, row, input, edge and slot. The row counts from 0 here, so
    // item 2 goes out as row 1.
    QCOMPARE(rig.core->events(), QStringList{"2 255 1 12 1 4"});
    QCOMPARE(rig.core->eventTables().size(), 1);
    // The 26 characters are nine hex bytes with the blanks between them. Bytes three to eight
    // repeat the event above: 02 FF 01 0C 01 04 is 2 255 1 12 1 4.
    QCOMPARE(rig.core->eventTables().at(0).left(26), QStringLiteral("04 02 02 FF 01 0C 01 04 01"));
}

void TstK2TabSensors2::disabledTriggersLeaveNothing()
{
    // Rows 1 and 4 have an item to remove, rows 2 and 3 have none, so the loop below covers both
    // cases.
    TriggerRig rig(TriggerProfile +
                   "<text-value name=\"event-manager-emergency-stop\" enabled=\"yes\">5;1"
                   "</text-value>\n"
                   "<text-value name=\"event-manager-watching-4\">1;0;30;1;16</text-value>\n");
    for (QCheckBox *box : rig.page->triggerEnabled)
        box->setChecked(false);
    rig.page->accept();
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(rig.item(QStringLiteral("event-manager-watching-%1").arg(n)),
                 QStringLiteral("<no item>"));
    // The emergency stop is no trigger and stays.
    QCOMPARE(rig.core->events(), QStringList{"4 255 5 1 0 0"});
    // A table still goes out with no trigger left: it carries the emergency stop, 4 255 5 1 0 0,
    // as 04 FF 05 01 00 00.
    QCOMPARE(rig.core->eventTables().size(), 1);
    QCOMPARE(rig.core->eventTables().at(0).left(26), QStringLiteral("04 02 04 FF 05 01 00 00 01"));
}

void TstK2TabSensors2::filterReachesTheBoard()
{
    TriggerRig rig;
    rig.page->filter->setValue(40);
    rig.page->accept();
    // Hex d2 is 210, so the profile item and the board variable written below bear the same
    // number.
    QCOMPARE(rig.value("cnc-variable-0xd2"), 40.0);
    QCOMPARE(rig.core->writes.filter(QStringLiteral("2 210 ")), QStringList{"2 210 1: 40"});
}

void TstK2TabSensors2::timersWritten()
{
    TriggerRig rig;
    K2TabSensors2 &page = *rig.page;
    page.timerEnabled[3]->setChecked(true);
    page.timerPin[3]->setValue(5);
    page.timerPulse[3]->setValue(100);
    page.timerPause[3]->setValue(900);
    page.accept();
    for (int g = 8112; g <= 8115; ++g) {
        // Row 3 starts at 8100 + 4 * 3 = 8112, which gives on, pin, pulse and pause up to 8115.
        const double expected = g == 8112 ? 1 : g == 8113 ? 5 : g == 8114 ? 100 : 900;
        QCOMPARE(rig.core->getFVariable(g), expected);
        QCOMPARE(rig.value(QStringLiteral("cnc-gvariable-%1").arg(g)), expected);
    }
    // Timer 0 is off with pulse and pause at their least, 1 ms; timer 1 as loaded.
    QCOMPARE(rig.core->getFVariable(8100), 0.0);
    QCOMPARE(rig.value("cnc-gvariable-8102"), 1.0);
    // Timer 0's pulse and pause go out as they are set, then the four timers in order.
    const QStringList timers{"172 1 0",     "173 1 0",     "171 0 0",     "172 250 256",
                             "173 750 256", "171 7 258",   "172 1 512",   "173 1 512",
                             "171 0 512",   "172 100 768", "173 900 768", "171 5 770"};
    // The last number of a record is 256 times the row, with 2 added in the 171 record when the
    // timer is on. Row 3 gives 768 for pulse and pause and 770 with its pin; row 2 is off and
    // stays at 512.
    QCOMPARE(rig.mailbox(), QStringList({"172 1 0", "173 1 0"}) + timers);
}

void TstK2TabSensors2::everyShowReloads()
{
    TriggerRig rig;
    // Neither this edit nor the next is accepted, so the show below has to bring back 9 and 7 from
    // the profile.
    rig.page->triggerInput[0]->setValue(33);
    rig.page->timerPin[1]->setValue(11);
    rig.page->hide();
    rig.page->show();
    QCOMPARE(rig.trigger(0), QStringLiteral("on 9 Rising Edge Out 3 TRIG02"));
    QCOMPARE(rig.timer(1), QStringLiteral("on 7 250 750"));
    // A row without an item keeps what the operator set.
    rig.page->triggerEnabled[2]->setChecked(true);
    // Row 2 belongs to event-manager-watching-3, which this profile lacks.
    rig.page->triggerInput[2]->setValue(160);
    rig.page->hide();
    rig.page->show();
    QCOMPARE(rig.trigger(2), QStringLiteral("on 160 Rising Edge Out 0 Stop Program"));
}

void TstK2TabSensors2::acceptWhileHiddenDoesNothing()
{
    TriggerRig rig;
    rig.page->triggerEnabled[0]->setChecked(false);
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.item("event-manager-watching-1"),
             QStringLiteral("3;0;9;0;2|name=event-manager-watching-1"));
    QVERIFY(rig.core->commands.isEmpty());
    QVERIFY(rig.core->writes.isEmpty());
}

void TstK2TabSensors2::savedProfileReadsBack()
{
    TriggerRig rig;
    K2TabSensors2 &page = *rig.page;
    page.triggerEnabled[1]->setChecked(true);
    page.triggerInput[1]->setValue(12);
    page.triggerEdge[1]->setCurrentIndex(1);
    page.triggerOutput[1]->setCurrentIndex(16);
    page.triggerSlot[1]->setCurrentIndex(4);
    page.timerEnabled[3]->setChecked(true);
    page.timerPin[3]->setValue(5);
    page.timerPulse[3]->setValue(100);
    page.timerPause[3]->setValue(900);
    page.filter->setValue(25);
    page.accept();
    const QStringList events = rig.core->events();
    // Row 0 still has its trigger from the profile, so two events go out, in row order.
    QCOMPARE(events, (QStringList{"2 3 0 9 0 2", "2 255 1 12 1 4"}));
    QStringList rows;
    for (int k = 0; k < 4; ++k)
        rows << rig.trigger(k) << rig.timer(k);

    // The old page goes before the reload, so the comparison at the end can draw on nothing but
    // the stored profile.
    rig.page.reset();
    rig.reload();
    // No page exists at this point, so these events come from loading the profile alone.
    QCOMPARE(rig.core->events(), events);
    // Four rows of four variables make 16, with the rows that are off included.
    for (int g = 8100; g < 8116; ++g)
        QCOMPARE(rig.core->getFVariable(g), rig.value(QStringLiteral("cnc-gvariable-%1").arg(g)));
    QCOMPARE(rig.core->getFVariable(8115), 900.0);
    rig.open();
    QStringList readRows;
    for (int k = 0; k < 4; ++k)
        readRows << rig.trigger(k) << rig.timer(k);
    QCOMPARE(readRows, rows);
    QCOMPARE(rig.page->filter->value(), 25);
}

ZEL_TEST(TstK2TabSensors2)
#include "tst_k2tabsensors2.moc"
