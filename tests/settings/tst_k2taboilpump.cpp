// The lubrication pump page: which stored texts switch it on, the port and times it shows, what
// accept writes, and that the profile load reads that text back as the same pump cycle.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2taboilpump.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The text goes in as it stands, with no XML escaping, so a row's text may hold neither "<" nor
// "&".
QByteArray lubricantItem(const QByteArray &text)
{
    return "<text-value name=\"event-manager-lubricant\">" + text + "</text-value>";
}

// A missing item gives "<no item>", which keeps it apart from an item whose text is empty.
QString lubricantText(SettingsPageCore &core)
{
    KXmlItem *item = core.getItem("event-manager-lubricant");
    return item ? item->TextValue : QStringLiteral("<no item>");
}

// The event the profile load makes of the stored text: port, on time in ticks of 16 ms, and
// the wait as a multiple of the on time.
QString lubricantEvent(SettingsPageCore &core)
{
    KXmlItem *item = core.getItem("event-manager-lubricant");
    if (!item)
        return QStringLiteral("<no item>");
    // Events already in the list would be counted with the new one, so it is emptied first. The
    // size check then covers what this text alone produced, and keeps first() off an empty list.
    core.plc_events.clear();
    core.readCfgTextValue(item, item->TextValue);
    if (core.plc_events.size() != 1)
        return QStringLiteral("<%1 events>").arg(core.plc_events.size());
    const zelcnc_event_t &event = core.plc_events.first();
    // The timing packs two numbers: ticks in the low 16 bits, the multiple above them. 125 ticks
    // with wait x3 is 3 * 65536 + 125 = 196733.
    return QStringLiteral("port %1, %2 ticks, wait x%3")
        .arg(event.number)
        .arg(event.timing & 0xffff)
        .arg(event.timing >> 16);
}

} // namespace

// Qt Test runs the private slots; one ending in _data only fills the table for the slot of the
// same name. Each test builds its own rig, so no profile carries over from one row to the next.
class TstK2TabOilPump : public QObject
{
    Q_OBJECT

private slots:
    void storedText_data();
    void storedText();
    void acceptWritesACycle_data();
    void acceptWritesACycle();
    void uncheckedRemovesTheItem();
    void timesThatDoNotReadKeepTheText();
};

void TstK2TabOilPump::storedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("wait");
    // The third field is on / (on + wait). With 2 s on, 0.25 means a cycle of 2 / 0.25 = 8 s,
    // which leaves 6 s of waiting.
    QTest::newRow("port 5, on 2, ratio 0.25") << QByteArray("5;2;0.25") << true << 5 << "2" << "6";
    // The number of fields decides, not what they hold: three empty ones still check the box, with
    // port 0 and empty times.
    QTest::newRow("two separators") << QByteArray(";;") << true << 0 << "" << "";
    QTest::newRow("two fields") << QByteArray("a;b") << false << 0 << "" << "";
    QTest::newRow("four fields") << QByteArray("1;2;3;4") << false << 0 << "" << "";
    QTest::newRow("empty") << QByteArray("") << false << 0 << "" << "";
    // A ratio of 0 gives no cycle length to divide out, and the page shows a wait of 0 for it.
    QTest::newRow("ratio 0") << QByteArray("7;1.5;0") << true << 7 << "1.5" << "0";
}

void TstK2TabOilPump::storedText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, checked);
    QFETCH(int, port);
    QFETCH(QString, on);
    QFETCH(QString, wait);
    SettingsPageRigOf<SettingsPageCore> rig(lubricantItem(text), RigHome::Temporary);
    // The capture has to exist before the page, because the page reads the stored text, and logs a
    // wrong one, while it is being constructed.
    LogCapture log;
    K2TabOilPump page;
    QCOMPARE(page.enabled->isChecked(), checked);
    QCOMPARE(page.port->value(), port);
    QCOMPARE(page.onTime->text(), on);
    QCOMPARE(page.waitTime->text(), wait);
    // This checks both directions: the error appears for a text that leaves the box unchecked, the
    // empty one included, and is absent for an accepted text.
    QCOMPARE(log.contains("Error: event-manager-lubricant: Wrong format: \"" + text + "\""),
             !checked);
    QCOMPARE(page.scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TstK2TabOilPump::acceptWritesACycle_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("wait");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("shownWait");
    // 2 s on is 125 ticks; 6 s wait is three on times.
    QTest::newRow("on 2, wait 6") << 5 << "2" << "6" << "5;2;0.25" << "port 5, 125 ticks, wait x3"
                                  << "6";
    // The wait counts in whole on times: 5 s reads back as 6.
    QTest::newRow("on 2, wait 5") << 5 << "2" << "5" << "5;2;0.285714"
                                  << "port 5, 125 ticks, wait x3" << "6";
    // 0.8 / (0.8 + 12) = 0.0625. Read back, 0.8 s is 50 ticks of 16 ms, and 1 / 0.0625 - 1 = 15 on
    // times make the 12 s again.
    QTest::newRow("on 0.8, wait 12") << 160 << "0.8" << "12" << "160;0.8;0.0625"
                                     << "port 160, 50 ticks, wait x15" << "12";
    // With no on time the ratio is 0 whatever the wait, so the 6 s cannot be recovered and the
    // page shows 0 afterwards.
    QTest::newRow("on 0, wait 6") << 3 << "0" << "6" << "3;0;0" << "port 3, 0 ticks, wait x0"
                                  << "0";
    QTest::newRow("on 0, wait 0") << 3 << "0" << "0" << "3;0;0" << "port 3, 0 ticks, wait x0"
                                  << "0";
}

void TstK2TabOilPump::acceptWritesACycle()
{
    QFETCH(int, port);
    QFETCH(QString, on);
    QFETCH(QString, wait);
    QFETCH(QString, text);
    QFETCH(QString, event);
    QFETCH(QString, shownWait);
    // The profile starts without the item, so the text compared below can only come from accept.
    SettingsPageRigOf<SettingsPageCore> rig(QByteArray(), RigHome::Temporary);
    K2TabOilPump page;
    page.enabled->setChecked(true);
    page.port->setValue(port);
    page.onTime->setText(on);
    page.waitTime->setText(wait);
    page.accept();
    QCOMPARE(lubricantText(*rig.core), text);
    QCOMPARE(lubricantEvent(*rig.core), event);
    // Saved and loaded again, the page shows the cycle the pump runs.
    rig.reload();
    K2TabOilPump again;
    QVERIFY(again.enabled->isChecked());
    QCOMPARE(again.port->value(), port);
    QCOMPARE(again.onTime->text(), on);
    QCOMPARE(again.waitTime->text(), shownWait);
}

void TstK2TabOilPump::uncheckedRemovesTheItem()
{
    SettingsPageRigOf<SettingsPageCore> rig(lubricantItem("5;2;0.25"), RigHome::Temporary);
    K2TabOilPump page;
    QVERIFY(page.enabled->isChecked());
    page.enabled->setChecked(false);
    page.accept();
    QVERIFY(!rig.core->getItem("event-manager-lubricant"));
    // The reload shows that the item is gone from the saved profile too, not just from memory.
    rig.reload();
    QVERIFY(!rig.core->getItem("event-manager-lubricant"));
}

void TstK2TabOilPump::timesThatDoNotReadKeepTheText()
{
    SettingsPageRigOf<SettingsPageCore> rig(lubricantItem("5;2;0.25"), RigHome::Temporary);
    K2TabOilPump page;
    for (const char *bad : {"", "2,5", "abc", "-1", "nan"}) {
        page.onTime->setText(bad);
        // The new port is valid by itself. If accept wrote part of its input, the text would start
        // with "9;".
        page.port->setValue(9);
        page.accept();
        QCOMPARE(lubricantText(*rig.core), QStringLiteral("5;2;0.25"));
    }
    // The on time is made good again so that the wait alone is at fault; 1e400 lies beyond the
    // range of a double.
    page.onTime->setText("2");
    page.waitTime->setText("1e400");
    page.accept();
    QCOMPARE(lubricantText(*rig.core), QStringLiteral("5;2;0.25"));
}

ZEL_TEST(TstK2TabOilPump)
#include "tst_k2taboilpump.moc"
