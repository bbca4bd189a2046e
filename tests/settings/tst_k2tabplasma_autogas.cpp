// The plasma page's automatic gas console: the record scan and the rows it shows, the choice of
// controller when the profile has no console item, what accept writes, marks, sweeps and
// sends, added and removed rows, and the records the rows cannot show in their boxes.
#include "plasmapagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <settings/k2tabplasma.h>
#include <support/devicerig.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace
{

// The recording core that counts the look-ups of record names of the main controller.
class LookupCountingCore : public RecordingCore
{
public:
    KXmlItem *getItem(const QString &name) override
    {
        if (name.startsWith(QLatin1String(K2TabPlasma::MainPrefix)))
            ++mainLookups;
        return RecordingCore::getItem(name);
    }
    int mainLookups = 0;
};

using ConsoleRig = PlasmaRigOf<LookupCountingCore>;

// A scan looks up 3456 names, one per pass of the event loop: far below this on any machine.
constexpr int ScanTimeoutMs = 20000;

QByteArray consoleItem(int enabled, int control, int address)
{
    return QStringLiteral("<value name=\"cnc-autogas-cfg\" enabled=\"%1\" control=\"%2\" "
                          "var-address=\"%3\">0</value>\n")
        .arg(enabled)
        .arg(control)
        .arg(address)
        .toUtf8();
}

QByteArray recordItem(const QString &name, const QByteArray &attributes = QByteArray(),
                      const char *value = "1")
{
    return "<value name=\"" + name.toUtf8() + "\" " + attributes + ">" + value + "</value>\n";
}

// Each row as "PID mode address" with the page's address, in list order.
QStringList rowKeys(const K2TabPlasma *page)
{
    QStringList keys;
    for (const pid_record_t &r : page->records)
        keys << QStringLiteral("%1 %2 %3")
                    .arg(r.pidBox->value())
                    .arg(r.modeBox->value())
                    .arg(page->autogasAddress->value());
    return keys;
}

// The scan takes one step per pass of the event loop. A wait that sleeps between its passes
// (QTest::qWait) would give it one step per sleep: the test runs the event loop itself until the
// scan has ended, within a bound.
bool waitForScan(K2TabPlasma *page)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!page->scanning())
            loop.quit();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(0);
    bound.start(ScanTimeoutMs);
    if (page->scanning())
        loop.exec();
    return !page->scanning();
}

// The PID task records (device 2, command 120, record kind 2) the core object sent.
QList<QByteArray> taskPackets(const RecordingCore &core)
{
    QList<QByteArray> packets;
    for (const DeviceCommand &c : core.deviceCommands()) {
        if (c.device == 2 && c.command == 120 && !c.payload.isEmpty() && c.payload.at(0) == 2)
            packets << c.payload;
    }
    return packets;
}

const QString Main = QStringLiteral("autogas-pid-task-");
const QString Slave = QStringLiteral("multidev-pid-task-1-");

} // namespace

class TstK2TabPlasmaAutogas : public QObject
{
    Q_OBJECT

private slots:
    void scanShowsTheRecords();
    void newScanAbandonsTheOld();
    void choiceWithoutConsoleItem_data();
    void choiceWithoutConsoleItem();
    void saveWritesMarksAndSends_data();
    void saveWritesMarksAndSends();
    void sweep_data();
    void sweep();
    void acceptDuringTheScanKeepsEveryRecord();
    void recordsTheBoxesCannotHold_data();
    void recordsTheBoxesCannotHold();
    void laterRowOfOneTaskWins();
    void addRemoveAndUndo();
    void switchingTheControllerShowsItsRecords();
    void hiddenAcceptWritesNothing();
};

void TstK2TabPlasmaAutogas::scanShowsTheRecords()
{
    const QString longComment(3000, QLatin1Char('c'));
    ConsoleRig rig(consoleItem(1, 0, 3) +
                   recordItem(Main + "4-3-23", "comment=\"" + longComment.toUtf8() + "\"") +
                   recordItem(Main + "1-3-0", "gas=\"Xe\" channel=\"Shield\"", "-2") +
                   recordItem(Main + "0-3-12",
                              "gas=\"O2\" channel=\"Plasma\" flow=\"Cutflow\" time=\"1.5\" "
                              "min=\"0\" max=\"20\" step=\"0.1\" comment=\"Cutting-CutO2\"",
                              "12.5") +
                   recordItem(Main + "a-1-2") + recordItem(Slave + "2-3-4"));
    rig.core->mainLookups = 0;
    K2TabPlasma *page = rig.show();
    QVERIFY(page->scanning());
    QVERIFY(waitForScan(page));
    QCOMPARE(rig.core->mainLookups, 3456);
    QCOMPARE(rowKeys(page), QStringList({"0 12 3", "1 0 3", "4 23 3"}));
    QCOMPARE(page->autogasAddress->value(), 3);
    QVERIFY(page->autogasEnabled->isChecked());
    QCOMPARE(page->autogasConnectedTo->currentIndex(), 0);

    const pid_record_t &first = page->records.at(0);
    QCOMPARE(first.valueEdit->text(), QStringLiteral("12.500000"));
    QCOMPARE(first.gasBox->currentText(), QStringLiteral("O2"));
    QCOMPARE(first.channelBox->currentText(), QStringLiteral("Plasma"));
    QCOMPARE(first.flowBox->currentText(), QStringLiteral("Cutflow"));
    QCOMPARE(first.timeEdit->text(), QStringLiteral("1.5"));
    QCOMPARE(first.minEdit->text(), QStringLiteral("0"));
    QCOMPARE(first.maxEdit->text(), QStringLiteral("20"));
    QCOMPARE(first.stepEdit->text(), QStringLiteral("0.1"));
    QCOMPARE(first.commentEdit->text(), QStringLiteral("Cutting-CutO2"));
    // A text not in the list is no choice; an attribute that is missing keeps the first.
    const pid_record_t &second = page->records.at(1);
    QCOMPARE(second.valueEdit->text(), QStringLiteral("-2.000000"));
    QCOMPARE(second.gasBox->currentIndex(), -1);
    QCOMPARE(second.channelBox->currentText(), QStringLiteral("Shield"));
    QCOMPARE(second.flowBox->currentText(), QStringLiteral("Preflow"));
    const pid_record_t &third = page->records.at(2);
    QCOMPARE(third.gasBox->currentText(), QStringLiteral("None"));
    QCOMPARE(third.commentEdit->text(), QString());
    QCOMPARE(third.timeEdit->text(), QString());

    // Saving the rows as shown keeps the names the scan cannot reach and the other prefix.
    page->accept();
    for (const QString &name :
         {Main + "0-3-12", Main + "1-3-0", Main + "4-3-23", Main + "a-1-2", Slave + "2-3-4"})
        QVERIFY2(rig.core->getItem(name), qPrintable(name));
    // An unknown gas is saved as no choice.
    QCOMPARE(rig.attribute(Main + "1-3-0", "gas"), QString());
}

void TstK2TabPlasmaAutogas::newScanAbandonsTheOld()
{
    ConsoleRig rig(consoleItem(1, 0, 3) + recordItem(Main + "0-3-12") + recordItem(Main + "1-3-0") +
                   recordItem(Main + "4-3-23"));
    K2TabPlasma *page = rig.show();
    // Past every name of PID channel 0: the first record is shown, the others not yet.
    while (page->scanPid == 0)
        page->readAutogasCfg_1();
    QCOMPARE(page->records.size(), 1);
    page->updateAutogas(0);
    // The new scan's first step has run, the rest are queued.
    QCOMPARE(page->records.size(), 0);
    QCOMPARE(page->scanPid, 0);
    QCOMPARE(page->scanAddress, 1);
    QVERIFY(page->scanning());
    QVERIFY(waitForScan(page));
    QCOMPARE(rowKeys(page), QStringList({"0 12 3", "1 0 3", "4 23 3"}));
    // A new load mid-way as well.
    page->init();
    QVERIFY(waitForScan(page));
    QCOMPARE(rowKeys(page), QStringList({"0 12 3", "1 0 3", "4 23 3"}));
}

void TstK2TabPlasmaAutogas::choiceWithoutConsoleItem_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("external unit only")
        << recordItem(Slave + "1-5-2") << 1 << true << QStringList{"1 2 5"};
    QTest::newRow("main controller only")
        << recordItem(Main + "2-7-9") << 0 << true << QStringList{"2 9 7"};
    QTest::newRow("both: the external unit's")
        << (recordItem(Main + "2-7-9") + recordItem(Slave + "1-5-2")) << 1 << true
        << QStringList{"1 2 5"};
    QTest::newRow("none") << QByteArray() << 0 << false << QStringList();
}

void TstK2TabPlasmaAutogas::choiceWithoutConsoleItem()
{
    QFETCH(QByteArray, items);
    QFETCH(int, choice);
    QFETCH(bool, enabled);
    QFETCH(QStringList, rows);
    ConsoleRig rig(items);
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    QCOMPARE(page->autogasConnectedTo->currentIndex(), choice);
    QCOMPARE(page->autogasConnectedTo->currentText(),
             choice == 1 ? QStringLiteral("Slave Controller (Multi-Device)")
                         : QStringLiteral("Main Controller"));
    QCOMPARE(page->autogasEnabled->isChecked(), enabled);
    QCOMPARE(rowKeys(page), rows);
}

void TstK2TabPlasmaAutogas::saveWritesMarksAndSends_data()
{
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("packet");
    // Record kind 2, channel 0, address 3, one task: mode 12, 0xFFFF, the value (times the
    // channel's pressure ratio 1), 626 ticks (1.5 s x 417 = 625.5, rounded up) = 0x0272.
    QTest::newRow("letters") << "abc" << 0.0
                             << QByteArray::fromHex("02 00 03 01 0C FF FF 00 00 72 02");
    QTest::newRow("12.5 bar") << "12.5" << 12.5
                              << QByteArray::fromHex("02 00 03 01 0C FF FF 0D 00 72 02");
    QTest::newRow("too large") << "1e999" << 0.0
                               << QByteArray::fromHex("02 00 03 01 0C FF FF 00 00 72 02");
}

void TstK2TabPlasmaAutogas::saveWritesMarksAndSends()
{
    QFETCH(QString, valueText);
    QFETCH(double, value);
    QFETCH(QByteArray, packet);
    ConsoleRig rig(consoleItem(1, 0, 3));
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    page->addRecord();
    page->addRecord();
    QCOMPARE(page->records.size(), 2);
    pid_record_t marked = page->records.at(0);
    marked.modeBox->setValue(12);
    marked.valueEdit->setText(valueText);
    marked.commentEdit->setText("Cutting-CutO2");
    marked.timeEdit->setText("1.5");
    marked.minEdit->setText("0");
    marked.maxEdit->setText("20");
    marked.stepEdit->setText("0.5");
    marked.gasBox->setCurrentIndex(2);
    marked.channelBox->setCurrentIndex(1);
    marked.flowBox->setCurrentIndex(1);
    // The marker in lower case marks nothing: its time does not reach G-variable 7495.
    pid_record_t lower = page->records.at(1);
    lower.pidBox->setValue(1);
    lower.modeBox->setValue(4);
    lower.commentEdit->setText("cutting-cuto2");
    lower.timeEdit->setText("9");
    rig.core->clear();
    page->accept();

    const QString name = Main + "0-3-12";
    QCOMPARE(rig.value(name), value);
    const QStringList attributes{
        "gas=O2", "channel=Plasma", "flow=Cutflow", "mode=12",         "comment=Cutting-CutO2",
        "min=0",  "max=20",         "step=0.5",     "deviation=0.005", "time=1.5"};
    for (const QString &pair : attributes) {
        const QString attribute = pair.section('=', 0, 0);
        QCOMPARE(attribute + '=' + rig.attribute(name, attribute), pair);
    }
    QVERIFY(rig.core->getItem(Main + "1-3-4"));
    QCOMPARE(rig.value("cnc-gvariable-7495"), 1.5);
    QCOMPARE(rig.attribute("cnc-autogas-cfg", "enabled"), QStringLiteral("1"));
    QCOMPARE(rig.attribute("cnc-autogas-cfg", "control"), QStringLiteral("0"));
    QCOMPARE(rig.attribute("cnc-autogas-cfg", "var-address"), QStringLiteral("3"));
    QCOMPARE(rig.value("cnc-autogas-cfg"), 0.0);

    const QList<autogas_pid_task_t> &tasks = rig.core->pid_channels[0].tasks;
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.at(0).id, 12);
    QCOMPARE(tasks.at(0).selector, quint8(3));
    QCOMPARE(tasks.at(0).riseTime, 626);
    QCOMPARE(tasks.at(0).setValue, value);
    const QList<QByteArray> packets = taskPackets(*rig.core);
    QCOMPARE(packets.size(), 2);
    QCOMPARE(packets.at(0).toHex(' '), packet.toHex(' '));
    // Channel 1's task: mode 4, value 0, time 9 s = 3753 ticks = 0x0EA9.
    QCOMPARE(packets.at(1).toHex(' '),
             QByteArray::fromHex("02 01 03 01 04 FF FF 00 00 A9 0E").toHex(' '));

    // The time is the G-variable's as well, so the profile's save keeps it.
    QCOMPARE(rig.core->getFVariable(7495), 1.5);
    rig.reload();
    QCOMPARE(rig.value("cnc-gvariable-7495"), 1.5);
}

void TstK2TabPlasmaAutogas::sweep_data()
{
    QTest::addColumn<bool>("enabled");
    // The rows removed before accept, by their place in the list (highest first).
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("gone");
    const QStringList always{Slave + "0-3-5", Main + "a-1-2", Main + "0-3-30"};
    QTest::newRow("enabled, one removed")
        << true << QList<int>{1} << (always + QStringList{Main + "0-3-12", Main + "2-3-1"})
        << QStringList{Main + "1-3-0"};
    QTest::newRow("disabled, one removed")
        << false << QList<int>{1}
        << (always + QStringList{Main + "0-3-12", Main + "1-3-0", Main + "2-3-1"}) << QStringList();
    QTest::newRow("enabled, all removed")
        << true << QList<int>{2, 1, 0} << always
        << QStringList{Main + "0-3-12", Main + "1-3-0", Main + "2-3-1"};
}

void TstK2TabPlasmaAutogas::sweep()
{
    QFETCH(bool, enabled);
    QFETCH(QList<int>, removed);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, gone);
    // Mode 30 lies beyond the scan: never shown, never swept.
    ConsoleRig rig(consoleItem(enabled ? 1 : 0, 0, 3) + recordItem(Main + "0-3-12") +
                   recordItem(Main + "1-3-0") + recordItem(Main + "2-3-1") +
                   recordItem(Main + "0-3-30") + recordItem(Main + "a-1-2") +
                   recordItem(Slave + "0-3-5"));
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    QCOMPARE(page->records.size(), 3);
    for (int row : removed)
        page->removeRecord(page->records.at(row).removeButton);
    page->accept();
    for (const QString &name : kept)
        QVERIFY2(rig.core->getItem(name), qPrintable(name));
    for (const QString &name : gone)
        QVERIFY2(!rig.core->getItem(name), qPrintable(name));
}

void TstK2TabPlasmaAutogas::acceptDuringTheScanKeepsEveryRecord()
{
    ConsoleRig rig(consoleItem(1, 0, 3) + recordItem(Main + "0-3-12") + recordItem(Main + "3-3-7") +
                   recordItem(Main + "4-3-23"));
    K2TabPlasma *page = rig.show();
    QVERIFY(page->scanning());
    page->accept();
    for (const QString &name : {Main + "0-3-12", Main + "3-3-7", Main + "4-3-23"})
        QVERIFY2(rig.core->getItem(name), qPrintable(name));
    QVERIFY(!page->scanning());
    QCOMPARE(rowKeys(page), QStringList({"0 12 3", "3 7 3", "4 23 3"}));
}

void TstK2TabPlasmaAutogas::recordsTheBoxesCannotHold_data()
{
    QTest::addColumn<QByteArray>("items");
    // The edit before accept: none, "address N" (the page's box) or "pid R N" (row R's box).
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("gone");
    const QByteArray twoAddresses = recordItem(Main + "0-3-12") + recordItem(Main + "1-7-2");
    QTest::newRow("addresses 3 and 7")
        << twoAddresses << QString() << QStringList{Main + "0-3-12", Main + "1-7-2"}
        << QStringList();
    QTest::newRow("PID 5, addresses 0 and 16")
        << (recordItem(Main + "5-3-1") + recordItem(Main + "1-0-2") + recordItem(Main + "2-16-3"))
        << QString() << QStringList{Main + "5-3-1", Main + "1-0-2", Main + "2-16-3"}
        << QStringList();
    QTest::newRow("address changed")
        << twoAddresses << "address 9" << QStringList{Main + "0-9-12", Main + "1-9-2"}
        << QStringList{Main + "0-3-12", Main + "1-7-2"};
    QTest::newRow("PID 5 changed") << recordItem(Main + "5-3-1") << "pid 0 2"
                                   << QStringList{Main + "2-3-1"} << QStringList{Main + "5-3-1"};
}

void TstK2TabPlasmaAutogas::recordsTheBoxesCannotHold()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, edit);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, gone);
    ConsoleRig rig(consoleItem(1, 0, 3) + items);
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    const QStringList words = edit.split(' ', Qt::SkipEmptyParts);
    if (words.value(0) == "address")
        page->autogasAddress->setValue(words.at(1).toInt());
    else if (words.value(0) == "pid")
        page->records.at(words.at(1).toInt()).pidBox->setValue(words.at(2).toInt());
    page->accept();
    for (const QString &name : kept)
        QVERIFY2(rig.core->getItem(name), qPrintable(name));
    for (const QString &name : gone)
        QVERIFY2(!rig.core->getItem(name), qPrintable(name));
    // A second accept writes the rows where the first did.
    page->accept();
    for (const QString &name : kept)
        QVERIFY2(rig.core->getItem(name), qPrintable(name));
}

void TstK2TabPlasmaAutogas::laterRowOfOneTaskWins()
{
    ConsoleRig rig(consoleItem(1, 0, 5));
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    page->addRecord();
    page->addRecord();
    page->records.at(0).modeBox->setValue(2);
    page->records.at(0).valueEdit->setText("3.5");
    page->records.at(1).modeBox->setValue(2);
    page->records.at(1).valueEdit->setText("4.25");
    page->accept();
    QCOMPARE(rig.value(Main + "0-5-2"), 4.25);
}

void TstK2TabPlasmaAutogas::addRemoveAndUndo()
{
    ConsoleRig rig(consoleItem(1, 0, 3) + recordItem(Main + "2-3-4", "comment=\"shield\"", "7"));
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    QVERIFY(page->undoButton && page->addButton);
    QTest::mousePress(page->addButton, Qt::LeftButton);
    QTest::mouseRelease(page->addButton, Qt::LeftButton);
    QCOMPARE(page->records.size(), 2);
    const pid_record_t added = page->records.at(1);
    QCOMPARE(added.gasBox->currentText(), QStringLiteral("None"));
    QCOMPARE(added.channelBox->currentText(), QStringLiteral("Disabled"));
    QCOMPARE(added.flowBox->currentText(), QStringLiteral("Preflow"));
    QCOMPARE(added.modeBox->value(), 0);
    QCOMPARE(added.pidBox->value(), 0);
    for (const QLineEdit *edit : {added.valueEdit, added.timeEdit, added.minEdit, added.maxEdit,
                                  added.stepEdit, added.commentEdit})
        QCOMPARE(edit->text(), QString());

    // The row's own button removes it: the record goes at once, its widgets once the press is
    // delivered.
    QPointer<KSvgButton> button = page->records.at(0).removeButton;
    QPointer<QLineEdit> comment = page->records.at(0).commentEdit;
    QTest::mousePress(button, Qt::LeftButton);
    // Deleting the button inside its own press would pull it from under the press handling.
    QVERIFY(button && button->isHidden());
    QCOMPARE(page->records.size(), 1);
    QCOMPARE(page->records.at(0).removeButton, added.removeButton);
    QCOMPARE(page->removeGroup->buttons(), QList<QAbstractButton *>{added.removeButton});
    QTRY_VERIFY(!button && !comment);

    // Undo reloads the page: the added row goes, the removed one comes back as stored.
    QTest::mousePress(page->undoButton, Qt::LeftButton);
    QTest::mouseRelease(page->undoButton, Qt::LeftButton);
    QVERIFY(waitForScan(page));
    QCOMPARE(rowKeys(page), QStringList({"2 4 3"}));
    QCOMPARE(page->records.at(0).commentEdit->text(), QStringLiteral("shield"));
    QCOMPARE(page->records.at(0).valueEdit->text(), QStringLiteral("7.000000"));
    QCOMPARE(page->removeGroup->buttons().size(), 1);
}

void TstK2TabPlasmaAutogas::switchingTheControllerShowsItsRecords()
{
    ConsoleRig rig(consoleItem(1, 0, 3) + recordItem(Main + "0-3-12") +
                   recordItem(Slave + "1-4-2", "comment=\"unit\""));
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    page->records.at(0).valueEdit->setText("55");
    page->autogasConnectedTo->setCurrentIndex(1);
    QVERIFY(waitForScan(page));
    QCOMPARE(rowKeys(page), QStringList({"1 2 4"}));
    QCOMPARE(page->records.at(0).commentEdit->text(), QStringLiteral("unit"));
    page->accept();
    // The main controller's records stay as they were.
    QCOMPARE(rig.value(Main + "0-3-12"), 1.0);
    QVERIFY(rig.core->getItem(Slave + "1-4-2"));
    QCOMPARE(rig.attribute("cnc-autogas-cfg", "control"), QStringLiteral("1"));
}

void TstK2TabPlasmaAutogas::hiddenAcceptWritesNothing()
{
    ConsoleRig rig(recordItem(Main + "0-3-12"));
    K2TabPlasma *page = rig.show();
    QVERIFY(waitForScan(page));
    page->records.at(0).valueEdit->setText("8");
    page->removeRecord(page->records.at(0).removeButton);
    rig.core->clear();
    page->hide();
    page->accept();
    QVERIFY(!rig.core->getItem("cnc-autogas-cfg"));
    QCOMPARE(rig.value(Main + "0-3-12"), 1.0);
    QVERIFY(rig.core->deviceCommands().isEmpty());
}

ZEL_TEST(TstK2TabPlasmaAutogas)
#include "tst_k2tabplasma_autogas.moc"
