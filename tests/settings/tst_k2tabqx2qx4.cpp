// The stepper current page "QX2/QX4": the selectors packed into board variables 0x1c and 0x1d,
// stored and written one variable a write; the stand-by delay corrected before it is stored and
// sent, so the next load runs the delay that was sent; the motion events of the running list,
// taken out when the switch goes off; the older item names, values above 16 bits and event texts
// of another shape at load; the once-only load and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabqx2qx4.h>
#include <support/devicerig.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <cstring>

namespace
{

using QxRig = ShownPageRigOf<K2TabQX2QX4, RecordingCore>;

// The number goes out in decimal whatever base the caller wrote it in: 0x3210 becomes 12816 in the
// item. The name is pasted in unescaped, so it must hold no XML special characters.
QByteArray qxValueItem(const QByteArray &name, int value)
{
    return "<value name=\"" + name + "\">" + QByteArray::number(value) + "</value>\n";
}

// The text is the event code and the delay in seconds with a semicolon between them, as in
// "65;2.5". It goes in unescaped, so tests can also pass text of a shape the page has to refuse.
QByteArray qxMotionItem(const QByteArray &text)
{
    return "<text-value name=\"event-manager-motion\">" + text + "</text-value>\n";
}

// The board variable writes as "slave:first:mask:values in hex".
QStringList qxWrites(const RecordingCore &cnc)
{
    QStringList out;
    for (const VariableWrite &w : cnc.writes()) {
        QStringList values;
        for (quint16 v : w.values)
            values << QString::number(v, 16);
        // Only the values are hexadecimal; slave, first and mask are decimal. Variable 0x1c
        // therefore shows as 28, and a write of 0x3210 to it on slave 2 reads "2:28:1:3210".
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(w.slave)
                   .arg(w.first)
                   .arg(w.mask)
                   .arg(values.join(QLatin1Char(',')));
    }
    return out;
}

// An event as "kind/code/value".
QString qxEventText(const zelcnc_event_t &event)
{
    // The value is printed as a signed 32-bit number, so one above 2147483647 would show as
    // negative. The largest the tests here use, 2147483625, still prints as it is.
    return QStringLiteral("%1/%2/%3").arg(event.kind).arg(event.number).arg(qint32(event.timing));
}

QStringList qxRunningEvents(const ZelCNC &cnc)
{
    QStringList out;
    for (const zelcnc_event_t &event : cnc.plc_events)
        out << qxEventText(event);
    return out;
}

// The events of every event list sent to the board (device command 120, record 4), one list
// a string.
QStringList qxSentEvents(const RecordingCore &cnc)
{
    QStringList out;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        // The size test stands before the look at byte 0 and also covers the read of byte 1 below,
        // so a shorter payload is skipped and not read past its end.
        if (c.device != 2 || c.command != 120 || c.payload.size() < 2 || c.payload.at(0) != 4)
            continue;
        QStringList events;
        // The count byte holds one more than the number of events: 4 stands for three events. A
        // byte of 0 gives -1 and the loop does not run.
        const int n = quint8(c.payload.at(1)) - 1;
        // Event k takes the six bytes from 2 + 6 * k on, so the first needs a payload of 8 bytes.
        // A payload shorter than its count byte says ends the loop at the last whole event.
        for (int k = 0; k < n && 2 + 6 * k + 6 <= c.payload.size(); ++k) {
            zelcnc_event_t event;
            // Copied and not cast, because an event may start at an address that does not suit its
            // 32-bit field. The copy relies on the structure having the payload's layout in its
            // first six bytes.
            std::memcpy(&event, c.payload.constData() + 2 + 6 * k, 6);
            events << qxEventText(event);
        }
        // A list without events still adds an empty string, so the size of the result is the
        // number of lists sent.
        out << events.join(QLatin1Char(' '));
    }
    return out;
}

// The text of the stored motion item; "<no item>" without one.
QString qxStoredMotion(const QxRig &rig)
{
    const KXmlItem *item = rig.core->getItem(QStringLiteral("event-manager-motion"));
    return item ? item->TextValue : QStringLiteral("<no item>");
}

// Kind and code are cut to 8 bits, so callers must stay within 0 to 255; the value keeps its full
// 32 bits.
zelcnc_event_t qxEvent(int kind, int code, quint32 value)
{
    zelcnc_event_t event;
    event.kind = quint8(kind);
    event.number = quint8(code);
    event.timing = value;
    return event;
}

} // namespace

// Each test function builds its own rig, so none depends on what another stored or sent. A
// function with a "_data" partner runs once for each row of that partner's table.
class TstK2TabQX2QX4 : public QObject
{
    Q_OBJECT

private slots:
    void buildShowsTheSteps();
    void acceptPacksTheSelectors_data();
    void acceptPacksTheSelectors();
    void delayIsCorrectedBeforeItIsStored_data();
    void delayIsCorrectedBeforeItIsStored();
    void motionEventsTakeTheDelay();
    void switchOffTakesTheMotionEventsOut();
    void load_data();
    void load();
    void builderFileItemsLoad();
    void olderNameLoadsAndAcceptRemovesIt();
    void hiddenAcceptWritesNothing();
};

void TstK2TabQX2QX4::buildShowsTheSteps()
{
    QxRig rig;
    K2TabQX2QX4 *page = rig.show();
    // Sixteen steps fill the 4 bits a motor has in the board variable, and the list index is the
    // number stored there. Adding, removing or reordering a step would change what stored profiles
    // mean.
    const QStringList steps = K2TabQX2QX4::currentSteps();
    QCOMPARE(steps.size(), 16);
    QCOMPARE(steps.first(), QString("6%"));
    QCOMPARE(steps.at(7), QString("50%"));
    QCOMPARE(steps.last(), QString("100%"));
    for (KomboBox *box : page->highCurrent) {
        QCOMPARE(box->count(), 16);
        QCOMPARE(box->itemText(1), QString("12.5%"));
        QCOMPARE(box->width(), 150);
    }
    QStringList captions;
    // The captions are gathered from all the labels under the page, so the checks hold wherever a
    // label sits in the layout. The texts must match exactly, the two blanks before "delay,s"
    // included.
    for (SLabel *label : page->findChildren<SLabel *>())
        captions << label->text();
    QVERIFY(captions.contains("Stand-by current  delay,s"));
    QVERIFY(captions.contains("Motor1"));
    QVERIFY(captions.contains("Motor4"));
    QVERIFY(captions.contains("QX2/QX4 Stand by current"));
}

// The stand-by list 15, 0, 7, 3 of the first row differs from motor to motor so that swapped
// nibbles show: 15 + 0 * 16 + 7 * 256 + 3 * 4096 is 14095, which is 0x370F.
void TstK2TabQX2QX4::acceptPacksTheSelectors_data()
{
    QTest::addColumn<QList<int>>("high");
    QTest::addColumn<QList<int>>("standby");
    QTest::addColumn<int>("highValue");
    QTest::addColumn<int>("standbyValue");
    // 6 %, 12.5 %, 19 %, 25 % are steps 0 to 3: motor 1 in the lowest nibble.
    QTest::newRow("6 12.5 19 25 %")
        << QList<int>{0, 1, 2, 3} << QList<int>{15, 0, 7, 3} << 0x3210 << 0x370F;
    // Full current on every motor, half while standing.
    QTest::newRow("100 %, 50 % standing")
        << QList<int>{15, 15, 15, 15} << QList<int>{7, 7, 7, 7} << 0xFFFF << 0x7777;
}

void TstK2TabQX2QX4::acceptPacksTheSelectors()
{
    QFETCH(QList<int>, high);
    QFETCH(QList<int>, standby);
    QFETCH(int, highValue);
    QFETCH(int, standbyValue);
    QxRig rig;
    K2TabQX2QX4 *page = rig.show();
    for (int m = 0; m < 4; ++m) {
        page->highCurrent[size_t(m)]->setCurrentIndex(high.at(m));
        page->standbyCurrent[size_t(m)]->setCurrentIndex(standby.at(m));
    }
    // Cleared after the selectors are set, so that what is counted below comes from accept alone.
    rig.core->clear();
    // The capture has to exist before accept runs, because the line looked for below is logged
    // during it.
    LogCapture log;
    page->accept();
    // Item values are doubles, and QCOMPARE wants the same type on both sides, hence the cast of
    // the expected number.
    QCOMPARE(rig.value("cnc-variable-0x1c"), double(highValue));
    QCOMPARE(rig.value("cnc-variable-0x1d"), double(standbyValue));
    // Two single-variable writes of the main board, not the setting mailbox.
    QCOMPARE(qxWrites(*rig.core),
             (QStringList{QStringLiteral("2:28:1:%1").arg(highValue, 0, 16),
                          QStringLiteral("2:29:1:%1").arg(standbyValue, 0, 16)}));
    QVERIFY(log.contains(
        QStringLiteral("QX2-QX4 HI-LO %1 %2").arg(highValue, 0, 16).arg(standbyValue, 0, 16)));
    // The event list goes out at every accept.
    QCOMPARE(qxSentEvents(*rig.core).size(), 1);

    // The round trip shows that loading unpacks the nibbles in the order accept packed them. The
    // checks go through rig.page, not through the pointer taken before the reload.
    rig.reloadAndShow();
    for (int m = 0; m < 4; ++m) {
        QCOMPARE(rig.page->highCurrent[size_t(m)]->currentIndex(), high.at(m));
        QCOMPARE(rig.page->standbyCurrent[size_t(m)]->currentIndex(), standby.at(m));
    }
}

// The columns follow one delay through accept: the text typed, the text left in the edit, the
// value of the event and the text of the stored item.
void TstK2TabQX2QX4::delayIsCorrectedBeforeItIsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("stored");
    // Ticks of 16 ms: seconds x 62.5, halves away from zero.
    QTest::newRow("0.1 s, the shortest") << "0.1"
                                         << "0.1" << 6 << "65;0.1";
    // The blanks stay in the edit but not in the item. 2.5 * 62.5 is 156.25, which gives 156
    // ticks.
    QTest::newRow("2.5 s, blanks around") << " 2.5 "
                                          << " 2.5 " << 156 << "65;2.5";
    // A delay that is too short is replaced by 1.0 and not raised to the shortest one. 1.0 * 62.5
    // is 62.5, and the half goes up to 63.
    QTest::newRow("0.05 s, too short") << "0.05"
                                       << "1.0" << 63 << "65;1.0";
    QTest::newRow("not a number") << "abc"
                                  << "1.0" << 63 << "65;1.0";
    QTest::newRow("empty") << ""
                           << "1.0" << 63 << "65;1.0";
    // 34,359,738 s is 2,147,483,625 ticks, the most the event's value holds.
    QTest::newRow("beyond the longest delay") << "40000000"
                                              << "34359738" << 2147483625 << "65;34359738";
}

void TstK2TabQX2QX4::delayIsCorrectedBeforeItIsStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, edit);
    QFETCH(int, ticks);
    QFETCH(QString, stored);
    QxRig rig;
    K2TabQX2QX4 *page = rig.show();
    // With the running list empty, the one event found after accept must have been added by accept
    // itself.
    rig.core->plc_events.clear();
    page->standbyBox->setChecked(true);
    page->delayEdit->setText(typed);
    page->accept();
    QCOMPARE(page->delayEdit->text(), edit);
    QCOMPARE(qxStoredMotion(rig), stored);
    const QString event = QStringLiteral("0/65/%1").arg(ticks);
    QCOMPARE(qxRunningEvents(*rig.core), QStringList{event});
    QCOMPARE(qxSentEvents(*rig.core), QStringList{event});

    // The next load runs the delay that was sent, with the switch on.
    rig.reloadAndShow();
    // This time the event comes from the stored text. Had the item kept the typed "0.05" instead
    // of the corrected "1.0", the tick count here would differ from the one sent.
    QCOMPARE(qxRunningEvents(*rig.core), QStringList{event});
    QVERIFY(rig.page->standbyBox->isChecked());
    // mid(3) drops the "65;" in front, leaving the delay alone: "65;2.5" gives "2.5".
    QCOMPARE(rig.page->delayEdit->text(), stored.mid(3));
}

void TstK2TabQX2QX4::motionEventsTakeTheDelay()
{
    QxRig rig;
    K2TabQX2QX4 *page = rig.show();
    // A trigger, two motion events, a lubricant timer and a motion event of another code.
    rig.core->plc_events = {qxEvent(2, 9, 0x04030201), qxEvent(0, 65, 10), qxEvent(3, 3, 125),
                            qxEvent(0, 65, 20), qxEvent(0, 66, 30)};
    page->standbyBox->setChecked(true);
    page->delayEdit->setText("0.5");
    page->accept();
    // 0.5 * 62.5 is 31.25, so both events of kind 0 and code 65 now hold 31. They are changed
    // where they stand: the order stays, the pair is not merged and no third one is added. Kind 3
    // and code 66 keep their values.
    const QStringList events{"2/9/67305985", "0/65/31", "3/3/125", "0/65/31", "0/66/30"};
    QCOMPARE(qxRunningEvents(*rig.core), events);
    QCOMPARE(qxSentEvents(*rig.core), QStringList{events.join(' ')});
}

void TstK2TabQX2QX4::switchOffTakesTheMotionEventsOut()
{
    QxRig rig(qxMotionItem("65;0.5"));
    // The event is in the running list before the page is shown, so the stored item takes effect
    // without the page.
    QCOMPARE(qxRunningEvents(*rig.core), QStringList{"0/65/31"});
    // A second event of another kind shows that accept takes out the motion event and does not
    // empty the list.
    rig.core->plc_events.prepend(qxEvent(2, 9, 0x04030201));
    K2TabQX2QX4 *page = rig.show();
    QVERIFY(page->standbyBox->isChecked());
    page->standbyBox->setChecked(false);
    page->accept();
    QCOMPARE(qxStoredMotion(rig), QString("<no item>"));
    QCOMPARE(qxRunningEvents(*rig.core), QStringList{"2/9/67305985"});
    // The shortened list is sent as well; without that the board would still hold the motion
    // event.
    QCOMPARE(qxSentEvents(*rig.core), QStringList{"2/9/67305985"});
}

void TstK2TabQX2QX4::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QList<int>>("high");
    QTest::addColumn<QList<int>>("standby");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("delay");
    // Index 0 on every motor is what the selectors show when a variable has no item.
    const QList<int> first{0, 0, 0, 0};
    QTest::newRow("no items") << QByteArray() << first << first << false << "";
    QTest::newRow("stored") << qxValueItem("cnc-variable-0x1c", 0x3210) +
                                   qxValueItem("cnc-variable-0x1d", 0x7777) + qxMotionItem("65;2.5")
                            << QList<int>{0, 1, 2, 3} << QList<int>{7, 7, 7, 7} << true << "2.5";
    // The older names win over the current ones.
    QTest::newRow("older names win")
        << qxValueItem("cnc-set-variable-0x1c", 0x1234) + qxValueItem("cnc-variable-0x1c", 0x4321) +
               qxValueItem("cnc-set-variable-0x1d", 0x00F5) +
               qxValueItem("cnc-variable-0x1d", 0x0001)
        << QList<int>{4, 3, 2, 1} << QList<int>{5, 15, 0, 0} << false << "";
    // 0x5_80F1: the bits above 15 are not read.
    QTest::newRow("bits above 15") << qxValueItem("cnc-variable-0x1c", 0x580F1)
                                   << QList<int>{1, 15, 0, 8} << first << false << "";
    // A text of three parts is refused as a whole: the switch stays off and the delay empty,
    // although the first two parts alone would load.
    QTest::newRow("three parts") << qxMotionItem("65;0.5;1") << first << first << false << "";
    // The same holds when the code is right and the delay is no number; the bad text does not
    // reach the edit.
    QTest::newRow("delay not a number") << qxMotionItem("65;abc") << first << first << false << "";
}

void TstK2TabQX2QX4::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QList<int>, high);
    QFETCH(QList<int>, standby);
    QFETCH(bool, checked);
    QFETCH(QString, delay);
    QxRig rig(items);
    K2TabQX2QX4 *page = rig.show();
    for (int m = 0; m < 4; ++m) {
        QCOMPARE(page->highCurrent[size_t(m)]->currentIndex(), high.at(m));
        QCOMPARE(page->standbyCurrent[size_t(m)]->currentIndex(), standby.at(m));
    }
    QCOMPARE(page->standbyBox->isChecked(), checked);
    QCOMPARE(page->delayEdit->text(), delay);
}

void TstK2TabQX2QX4::builderFileItemsLoad()
{
    // Items of the machine builder's "cnc-config.xml"; the variables document wins over it.
    QxRig rig(qxValueItem("cnc-variable-0x1d", 0x2222));
    // Makes an item as the builder's file would give it: "value" items carry the number,
    // "text-value" items the text. They must be added before the page is shown, since it loads at
    // its first show.
    const auto builderItem = [&rig](const QString &tag, const QString &name, double value,
                                    const QString &text) {
        KXmlItem config;
        config.Tag = tag;
        config.Attributes.append(QStringLiteral("name"), name);
        config.Value = value;
        config.TextValue = text;
        rig.core->configItems.append(config);
    };
    builderItem("value", "cnc-variable-0x1c", 0x3210, QString());
    builderItem("value", "cnc-variable-0x1d", 0x5555, QString());
    builderItem("text-value", "event-manager-motion", 0, "65;2.5");
    K2TabQX2QX4 *page = rig.show();
    for (int m = 0; m < 4; ++m) {
        QCOMPARE(page->highCurrent[size_t(m)]->currentIndex(), m);
        // Index 2 comes from the 0x2222 of the profile; the builder's 0x5555 would have given 5.
        QCOMPARE(page->standbyCurrent[size_t(m)]->currentIndex(), 2);
    }
    QVERIFY(page->standbyBox->isChecked());
    QCOMPARE(page->delayEdit->text(), QString("2.5"));
}

void TstK2TabQX2QX4::olderNameLoadsAndAcceptRemovesIt()
{
    // Only the older names are stored. Accept without any change on the page must carry both
    // values over to the current names and remove the older items, which would otherwise win at
    // the next load.
    QxRig rig(qxValueItem("cnc-set-variable-0x1c", 0x0213) +
              qxValueItem("cnc-set-variable-0x1d", 0x1111));
    K2TabQX2QX4 *page = rig.show();
    page->accept();
    QCOMPARE(rig.attribute("cnc-set-variable-0x1c", "name"), QString("<no item>"));
    QCOMPARE(rig.attribute("cnc-set-variable-0x1d", "name"), QString("<no item>"));
    QCOMPARE(rig.value("cnc-variable-0x1c"), double(0x0213));
    QCOMPARE(rig.value("cnc-variable-0x1d"), double(0x1111));
    // The values are written without leading zeros, so 0x0213 reads "213".
    QCOMPARE(qxWrites(*rig.core), (QStringList{"2:28:1:213", "2:29:1:1111"}));
}

void TstK2TabQX2QX4::hiddenAcceptWritesNothing()
{
    QxRig rig(qxValueItem("cnc-variable-0x1c", 0x3210) + qxMotionItem("65;2.5"));
    K2TabQX2QX4 *page = rig.show();
    // Both changes would alter the profile if accept ran: the selector its variable, the switch
    // the motion item and the running list.
    page->highCurrent[0]->setCurrentIndex(9);
    page->standbyBox->setChecked(false);
    page->hide();
    rig.core->clear();
    // Taken before accept, because the list still holds the loaded motion event, which an accept
    // with the switch off would take out.
    const QStringList events = qxRunningEvents(*rig.core);
    page->accept();
    QCOMPARE(rig.value("cnc-variable-0x1c"), double(0x3210));
    QCOMPARE(qxStoredMotion(rig), QString("65;2.5"));
    QVERIFY(rig.core->deviceCommands().isEmpty());
    QCOMPARE(qxRunningEvents(*rig.core), events);

    // A later show keeps what the operator chose: the page loads at its first show only.
    page->show();
    QCOMPARE(page->highCurrent[0]->currentIndex(), 9);
    QVERIFY(!page->standbyBox->isChecked());
}

// The class has Q_OBJECT in a source file and not in a header, so the moc output is included
// below, after the class it needs to see.
ZEL_TEST(TstK2TabQX2QX4)
#include "tst_k2tabqx2qx4.moc"
