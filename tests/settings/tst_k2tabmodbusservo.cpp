// The Modbus servo page "Modbus servo": what its first show loads and sends, the moves and
// value changes written to the configured drives (and the moves refused while the drives are
// not enabled), the read-back poll and what it shows, and the item's round trip.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/device_var_array_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <settings/k2tabmodbusservo.h>
#include <support/devicerig.h>
#include <support/messagecollector.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimerEvent>
#include <QtTest>
#include <memory>

namespace
{

// The rig's profile on a core object that records what it sends, HOME and working directory
// at temporary folders, and the page shown in a parent of its own.
struct ServoRig : SettingsPageRigOf<RecordingCore> {
    explicit ServoRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary)
    {
    }
    // Builds a new parent and page; a second call destroys the former parent, which takes its page
    // along as a child. The page's first show, and so its loading of the item, happens inside
    // parent->show(), after both sizes are set.
    K2TabModbusServo *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(900, 600);
        page = new K2TabModbusServo(parent.get());
        page->resize(900, 600);
        parent->show();
        return page;
    }
    // Delivers a timer event straight to the page, so one call is one poll pass, finished on
    // return and without waiting for the page's own 750 ms timer.
    void tick()
    {
        QTimerEvent event(0);
        QCoreApplication::sendEvent(page, &event);
    }
    std::unique_ptr<QWidget> parent;
    // Owned by parent through Qt's object tree: it dangles after parent.reset() until show() sets
    // it again.
    K2TabModbusServo *page = nullptr;
};

// The attributes go in as raw XML text, so their quotes must be balanced. The item's own value
// stays 0, since the settings are held in attributes.
QByteArray servoItem(const QByteArray &attributes)
{
    return "<value name=\"servo-modbus-configuration\" " + attributes + ">0</value>\n";
}

// The slave variable writes as "device register value", one per value.
QStringList servoWrites(const RecordingCore &cnc)
{
    // One write can carry several consecutive registers, and each becomes an entry of its own:
    // slave 48 with first 2320 and values 1 and 7 gives "48 2320 1" and "48 2321 7". The result
    // does not depend on how the page groups its writes.
    QStringList out;
    for (const VariableWrite &w : cnc.writes())
        for (int k = 0; k < w.values.size(); ++k)
            out << QStringLiteral("%1 %2 %3").arg(w.slave).arg(w.first + k).arg(w.values.at(k));
    return out;
}

// The same write to each of the drives 48 to 48 + count - 1.
QStringList servoToDrives(int count, int number, int value)
{
    // The entries run in rising device order and the list comparison is order sensitive, so the
    // drives must be written in that order too. (3, 2320, 1) gives "48 2320 1", "49 2320 1", "50
    // 2320 1".
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << QStringLiteral("%1 %2 %3").arg(48 + k).arg(number).arg(value);
    return out;
}

QStringList servoTexts(const std::array<SLabel *, K2TabModbusServo::Drives> &labels, int count)
{
    QStringList out;
    for (int k = 0; k < count; ++k)
        out << labels[size_t(k)]->text();
    return out;
}

const QString NotEnabled = QStringLiteral("Modbus servos are not enabled: the move was not sent.");

} // namespace

// Each test builds its own rig, so no profile or recorded write carries over. QtTest runs a test
// once for each row added by the function of the same name ending in _data.
class TstK2TabModbusServo : public QObject
{
    Q_OBJECT

private slots:
    void firstShowLoadsAndSendsNothing();
    void moves_data();
    void moves();
    void refusedMoveShowsOnThePage();
    void valueChanges_data();
    void valueChanges();
    void enableSwitchesTheSettingRows();
    void pollAsksOnlyWhileShown_data();
    void pollAsksOnlyWhileShown();
    void pollShowsTheDrivesThatAnswered();
    void load_data();
    void load();
    void acceptWritesTheItemInOrder();
    void hiddenAcceptChangesNothing();
};

void TstK2TabModbusServo::firstShowLoadsAndSendsNothing()
{
    // rs485-speed and nservos hold list indexes and not the figures shown: index 4 is 19200 and
    // index 2 is three drives.
    ServoRig rig(servoItem("speed=\"1500\" torque=\"800\" rs485-speed=\"4\" nservos=\"2\" "
                           "enabled=\"yes\""));
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    K2TabModbusServo *page = rig.show();
    QCOMPARE(page->speed->value(), 1500);
    QCOMPARE(page->torque->value(), 800);
    QCOMPARE(page->busSpeed->currentText(), QStringLiteral("19200"));
    QCOMPARE(page->drives->currentText(), QStringLiteral("3"));
    QVERIFY(page->enabled->isChecked());
    // A value changed by the operator is written to the drives; the empty record shows that
    // filling the controls from the item keeps these writes back.
    QVERIFY(rig.core->records().isEmpty());
    auto timers = dispatcher->registeredTimers(page);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 750);
    QCOMPARE(timers.first().timerType, Qt::CoarseTimer);
    for (const SLabel *label : page->speedLabels)
        QVERIFY(label->text().isEmpty());

    // A later show loads nothing again and starts no other timer.
    page->speed->setValue(2000);
    // 2000 differs from the profile's 1500, so a second load would be noticed. Setting it was
    // itself a change to send, hence the clear before the page is hidden and shown.
    rig.core->clear();
    page->hide();
    page->show();
    QCOMPARE(page->speed->value(), 2000);
    QCOMPARE(dispatcher->registeredTimers(page).size(), 1);
    QVERIFY(rig.core->records().isEmpty());
}

// Register 2320 takes the move as an unsigned 16-bit number: 1 is up, 2 is up to, 0 stops, and the
// downward moves -1 and -2 go out as 0xFFFF and 0xFFFE. With nservos an index, "7" means eight
// drives, 48 to 55.
void TstK2TabModbusServo::moves_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("nservos");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    QTest::newRow("Up, three drives") << "Up" << true << "2" << servoToDrives(3, 2320, 1) << none;
    QTest::newRow("Down") << "Down" << true << "2" << servoToDrives(3, 2320, 0xFFFF) << none;
    QTest::newRow("Up to") << "Up to" << true << "2" << servoToDrives(3, 2320, 2) << none;
    QTest::newRow("Down to") << "Down to" << true << "2" << servoToDrives(3, 2320, 0xFFFE)
                             << none;
    QTest::newRow("Stop") << "Stop" << true << "2" << servoToDrives(3, 2320, 0) << none;
    QTest::newRow("Up, eight drives") << "Up" << true << "7" << servoToDrives(8, 2320, 1) << none;
    QTest::newRow("move(2)") << "move 2" << true << "0" << servoToDrives(1, 2320, 2) << none;
    for (const char *button : {"Up", "Down", "Up to", "Down to", "move -2"})
        QTest::newRow(qPrintable(QStringLiteral("%1 not enabled").arg(button)))
            << button << false << "2" << QStringList() << QStringList{NotEnabled};
    // A stop is written even while the drives are not enabled, by the button as well as by
    // move(0); the refusal applies to the four codes that start a movement.
    QTest::newRow("Stop not enabled") << "Stop" << false << "2" << servoToDrives(3, 2320, 0)
                                      << none;
    QTest::newRow("move(0) not enabled") << "move 0" << false << "2"
                                         << servoToDrives(3, 2320, 0) << none;
    // Index 9 lies past the list, so no drive is selected: the move addresses no device and, with
    // the drives enabled, gives no message either.
    QTest::newRow("no drive count") << "Up" << true << "9" << QStringList() << none;
}

void TstK2TabModbusServo::moves()
{
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QFETCH(QString, nservos);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, messages);
    ServoRig rig(servoItem("nservos=\"" + nservos.toLatin1() + "\" enabled=\"" +
                           (enabled ? "yes" : "no") + "\""));
    K2TabModbusServo *page = rig.show();
    rig.core->clear();
    MessageCollector collector;
    if (button.startsWith("move ")) {
        page->move(button.section(' ', 1).toInt());
    } else {
        QPushButton *pressed = nullptr;
        for (QPushButton *b : {page->upButton, page->downButton, page->stopButton,
                               page->upToButton, page->downToButton})
            if (b->text() == button)
                pressed = b;
        QVERIFY(pressed);
        // The buttons stay enabled even when the drives are not, so the refusal has to come from
        // the move itself.
        QVERIFY(pressed->isEnabled());
        QTest::mousePress(pressed, Qt::LeftButton);
        QTest::mouseRelease(pressed, Qt::LeftButton);
    }
    QCOMPARE(servoWrites(*rig.core), writes);
    QCOMPARE(collector.texts(), messages);
    for (const MessageCollector::Message &m : collector.messages())
        QCOMPARE(m.level, 1);
}

void TstK2TabModbusServo::refusedMoveShowsOnThePage()
{
    ServoRig rig;
    K2TabModbusServo *page = rig.show();
    MessageQueueScope queue;
    QVERIFY(page->messages->lines().isEmpty());
    page->moveToDown();
    // The line need not be there when moveToDown() returns, so the macro keeps handling events
    // until it is or the time runs out. The text is compared at its end because the line may put
    // something before it.
    QTRY_COMPARE(page->messages->lines().size(), 1);
    QVERIFY(page->messages->lines().first().endsWith(NotEnabled));
}

// Speed goes to register 2321, torque to 2322 and length to 2324 of each selected drive. 60000 is
// above the signed 16-bit limit of 32767 and must arrive unchanged.
void TstK2TabModbusServo::valueChanges_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("speed 1500") << "speed" << true << 1500 << servoToDrives(3, 2321, 1500);
    QTest::newRow("torque 2500") << "torque" << true << 2500 << servoToDrives(3, 2322, 2500);
    QTest::newRow("length 60000") << "length" << true << 60000 << servoToDrives(3, 2324, 60000);
    // Unlike a move, a changed length is written with the drives not enabled.
    QTest::newRow("length, not enabled") << "length" << false << 1250
                                         << servoToDrives(3, 2324, 1250);
    // The box clamps what is typed: 12000 rpm is the most it takes.
    QTest::newRow("speed past its range") << "speed" << true << 12000
                                          << servoToDrives(3, 2321, 10000);
}

void TstK2TabModbusServo::valueChanges()
{
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    QFETCH(int, value);
    QFETCH(QStringList, writes);
    ServoRig rig(servoItem(QByteArray("nservos=\"2\" enabled=\"") + (enabled ? "yes" : "no") +
                           "\""));
    K2TabModbusServo *page = rig.show();
    rig.core->clear();
    QSpinBox *box = control == "speed" ? page->speed
                  : control == "torque" ? page->torque
                                        : page->length;
    // A spin box signals only a change, so each row needs a value other than the one loaded, 0 for
    // speed and length and 100 for torque. The box clamps before it signals: 12000 is written as
    // 10000.
    box->setValue(value);
    QCOMPARE(servoWrites(*rig.core), writes);
}

void TstK2TabModbusServo::enableSwitchesTheSettingRows()
{
    ServoRig rig;
    K2TabModbusServo *page = rig.show();
    // One digit for each widget, 1 if enabled, in three groups: the setting controls, their
    // captions, and the controls that must not follow the check box. A failed comparison then
    // shows which widget differs.
    auto states = [page] {
        QString bits;
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 page->busSpeed, page->drives, page->speed, page->torque})
            bits += w->isEnabled() ? '1' : '0';
        bits += ' ';
        for (const SLabel *label : page->captions)
            bits += label->isEnabled() ? '1' : '0';
        bits += ' ';
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 page->enabled, page->length, page->upButton, page->downButton,
                 page->stopButton, page->upToButton, page->downToButton, page->clock,
                 page->speedLabels[0], page->torqueLabels[7]})
            bits += w->isEnabled() ? '1' : '0';
        return bits;
    };
    QCOMPARE(page->captions.size(), 5);
    // All five captions follow the check box, the one of the length row too, while the length box
    // itself, the move buttons, the clock and the read-back labels stay enabled.
    QCOMPARE(states(), QStringLiteral("0000 00000 1111111111"));
    page->enabled->setChecked(true);
    QCOMPARE(states(), QStringLiteral("1111 11111 1111111111"));
    page->enabled->setChecked(false);
    QCOMPARE(states(), QStringLiteral("0000 00000 1111111111"));
}

// Each drive is asked for 2321 and then 2322, in separate requests, before the next drive's turn.
// "1" is an index, so the drives are 48 and 49.
void TstK2TabModbusServo::pollAsksOnlyWhileShown_data()
{
    QTest::addColumn<QString>("nservos");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QList<QVector<int>>>("reads");
    QTest::newRow("two drives") << "1" << false
                                << QList<QVector<int>>{{48, 1, 2321}, {48, 1, 2322},
                                                       {49, 1, 2321}, {49, 1, 2322}};
    QTest::newRow("hidden") << "1" << true << QList<QVector<int>>();
    QTest::newRow("no drive count") << "9" << false << QList<QVector<int>>();
}

void TstK2TabModbusServo::pollAsksOnlyWhileShown()
{
    QFETCH(QString, nservos);
    QFETCH(bool, hidden);
    QFETCH(QList<QVector<int>>, reads);
    ServoRig rig(servoItem("nservos=\"" + nservos.toLatin1() + "\""));
    K2TabModbusServo *page = rig.show();
    if (hidden)
        page->hide();
    rig.core->clear();
    rig.tick();
    QCOMPARE(rig.core->reads(), reads);
    QVERIFY(rig.core->writes().isEmpty());
    rig.core->clear();
    rig.tick();
    QCOMPARE(rig.core->reads(), reads);
}

void TstK2TabModbusServo::pollShowsTheDrivesThatAnswered()
{
    ServoRig rig(servoItem("nservos=\"3\""));
    K2TabModbusServo *page = rig.show();
    ZelCNC &cnc = *rig.core;
    // Drive 1 (48): five reports, the first making the record, so 4 counted; drive 2 (49):
    // three, 2 counted; drive 4 (51) answered too, but drive 3 (50) never did.
    for (int i = 0; i < 5; ++i)
        cnc.addDeviceVariable(48, i % 2 ? 2322 : 2321, i % 2 ? 1234567 : 1500);
    cnc.addDeviceVariable(49, 2321, 1);
    cnc.addDeviceVariable(49, 2322, 300);
    cnc.addDeviceVariable(49, 7, 9);
    cnc.addDeviceVariable(51, 2321, 700);
    // Written into the stored record directly: variables[0] is 2321, the first register reported
    // for 49, and 0.5 replaces the 1 to show that a fraction is displayed unrounded.
    findDeviceRecord(cnc.deviceVariables, 49)->variables[0].value = 0.5;

    const double before = page->clock->lastValue;
    // The first pass only finds drive 1 and notes its device. The next one shows its values, moves
    // the clock and finds drive 2, whose values then wait for the third pass.
    rig.tick();
    QCOMPARE(page->driveDevices[0], 48);
    QCOMPARE(page->driveDevices[1], -1);
    QCOMPARE(servoTexts(page->speedLabels, 2), (QStringList{"", ""}));
    QCOMPARE(page->clock->lastValue, before);

    rig.tick();
    QCOMPARE(servoTexts(page->speedLabels, 2), (QStringList{"1500", ""}));
    // The default number format keeps six significant digits, so 1234567 appears as 1.23457e+06.
    QCOMPARE(servoTexts(page->torqueLabels, 2), (QStringList{"1.23457e+06", ""}));
    // 2.0 is half of the 4 reports counted for drive 1; once drive 2 is shown the clock stands at
    // 3.0, half of 4 + 2, and stays there while no new report comes.
    QCOMPARE(page->clock->lastValue, 2.0);
    QCOMPARE(page->driveDevices[1], 49);

    for (int tick = 0; tick < 3; ++tick) {
        rig.tick();
        QCOMPARE(servoTexts(page->speedLabels, 4), (QStringList{"1500", "0.5", "", ""}));
        QCOMPARE(servoTexts(page->torqueLabels, 4), (QStringList{"1.23457e+06", "300", "", ""}));
        QCOMPARE(page->clock->lastValue, 3.0);
        // The pass ends at device 50, which has no record: 51 is never looked at.
        QCOMPARE(page->driveDevices[2], -1);
        QCOMPARE(page->driveDevices[3], -1);
    }
    for (const SLabel *label : page->lengthLabels)
        QVERIFY(label->text().isEmpty());
}

void TstK2TabModbusServo::load_data()
{
    QTest::addColumn<QByteArray>("attributes");
    // speed, torque, bus index, drives index, enabled; then "nservos" after the load.
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QString>("nservos");
    // Without an item the controls keep their start values, 100 being the least torque the box
    // takes, and the load creates no item.
    QTest::newRow("no item") << QByteArray() << QList<int>{0, 100, 0, 0, 0} << "<no item>";
    QTest::newRow("all read") << QByteArray("speed=\"2400\" torque=\"1200\" rs485-speed=\"8\" "
                                            "nservos=\"7\" enabled=\"yes\"")
                              << QList<int>{2400, 1200, 8, 7, 1} << "7";
    QTest::newRow("Yes is not yes") << QByteArray("enabled=\"Yes\"")
                                    << QList<int>{0, 100, 0, 0, 0} << "0";
    // An index past the end of either list leaves no entry selected, shown as -1, and the load
    // itself writes the -1 of nservos back to the item. Where nservos is absent or unreadable it
    // writes 0.
    QTest::newRow("nservos 9 selects none")
        << QByteArray("nservos=\"9\" rs485-speed=\"12\"") << QList<int>{0, 100, -1, -1, 0}
        << "-1";
    QTest::newRow("texts that are no integers keep the controls")
        << QByteArray("speed=\"fast\" torque=\"1e3\" rs485-speed=\"\" nservos=\"two\"")
        << QList<int>{0, 100, 0, 0, 0} << "0";
    QTest::newRow("clamped to the boxes") << QByteArray("speed=\"20000\" torque=\"50\"")
                                          << QList<int>{10000, 100, 0, 0, 0} << "0";
}

void TstK2TabModbusServo::load()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QList<int>, shown);
    QFETCH(QString, nservos);
    ServoRig rig(attributes.isEmpty() ? QByteArray() : servoItem(attributes));
    K2TabModbusServo *page = rig.show();
    QCOMPARE((QList<int>{page->speed->value(), page->torque->value(),
                         page->busSpeed->currentIndex(), page->drives->currentIndex(),
                         page->enabled->isChecked() ? 1 : 0}),
             shown);
    QCOMPARE(page->length->value(), 0);
    QCOMPARE(rig.attribute("servo-modbus-configuration", "nservos"), nservos);
    // Nothing is addressed with no drive count, and accept keeps -1.
    rig.core->clear();
    page->upButton->setEnabled(true);
    page->enabled->setChecked(true);
    page->moveUp();
    // Index n selects n + 1 drives with one write each: 7 gives eight writes and -1 gives none.
    QCOMPARE(servoWrites(*rig.core).size(), shown.at(3) + 1);
    page->accept();
    QCOMPARE(rig.attribute("servo-modbus-configuration", "nservos"),
             QString::number(shown.at(3)));
}

void TstK2TabModbusServo::acceptWritesTheItemInOrder()
{
    ServoRig rig;
    K2TabModbusServo *page = rig.show();
    page->enabled->setChecked(true);
    page->speed->setValue(3000);
    page->torque->setValue(4500);
    page->length->setValue(250);
    page->busSpeed->setCurrentIndex(5);
    page->drives->setCurrentIndex(3);
    rig.core->clear();
    page->accept();
    // Accept only stores the settings; sending is left to the value changes.
    QVERIFY(rig.core->records().isEmpty());
    KXmlItem *item = rig.core->getItem("servo-modbus-configuration");
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    QStringList fields;
    // An empty name marks the end of the attributes. The item's own name is left out, and the rest
    // shows the order in which accept writes the settings, not the order in which they were
    // changed above.
    for (int n = 0; !item->attributeNameByNumber(n).isEmpty(); ++n)
        if (item->attributeNameByNumber(n) != QLatin1String("name"))
            fields << item->attributeNameByNumber(n) + '=' + item->attributeValueByNumber(n);
    QCOMPARE(fields, (QStringList{"speed=3000", "rs485-speed=5", "torque=4500", "enabled=yes",
                                  "nservos=3"}));

    // Saved and loaded into a new core object, a new page shows it; the length is not kept.
    rig.parent.reset();
    // The page has to be gone by now, because reload() replaces the core object it was shown on.
    rig.reload();
    page = rig.show();
    QCOMPARE(page->speed->value(), 3000);
    QCOMPARE(page->torque->value(), 4500);
    QCOMPARE(page->busSpeed->currentText(), QStringLiteral("38400"));
    QCOMPARE(page->drives->currentText(), QStringLiteral("4"));
    QVERIFY(page->enabled->isChecked());
    QCOMPARE(page->length->value(), 0);
    page->enabled->setChecked(false);
    page->accept();
    QCOMPARE(rig.attribute("servo-modbus-configuration", "enabled"), QStringLiteral("no"));
}

void TstK2TabModbusServo::hiddenAcceptChangesNothing()
{
    ServoRig rig(servoItem("speed=\"100\""));
    K2TabModbusServo *page = rig.show();
    page->speed->setValue(900);
    page->hide();
    // The page is hidden, so accept stores nothing: the item keeps 100 though the box holds 900.
    page->accept();
    QCOMPARE(rig.attribute("servo-modbus-configuration", "speed"), QStringLiteral("100"));
    // A page never shown has no controls: accept, the slots and the tick do nothing.
    ServoRig unshown;
    auto *fresh = new K2TabModbusServo;
    fresh->accept();
    fresh->moveStop();
    fresh->changeSpeed(5);
    QVERIFY(!unshown.core->getItem("servo-modbus-configuration"));
    QVERIFY(unshown.core->records().isEmpty());
    delete fresh;
}

ZEL_TEST(TstK2TabModbusServo)
#include "tst_k2tabmodbusservo.moc"
