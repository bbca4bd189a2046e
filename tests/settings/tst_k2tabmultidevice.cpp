// The extra devices group "Multi-Device" on a real core object over a profile of its own with
// two ROM images, each unit a fake board on 127.0.0.1: the rows and views the profile gives,
// what accept stores and which units it leaves running, a show that changes no unit, the I/O
// view's slots, the refresh from queued status records, the ROM list, a stored image that is no
// longer there, bad addresses and other bad input.
#include "multidevicerig.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/ksvgdisplay.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>
#include <settings/k2tab2multidev.h>
#include <settings/k2tabmultidevice.h>
#include <settings/kdeviceioview.h>
#include <support/fakeboard.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <vector>

namespace
{

// Keeps the order of page.views, so one comparison checks the number of views, their names and
// their sequence.
QStringList viewNames(const K2TabMultiDevice &page)
{
    QStringList names;
    for (const KDeviceIOView *view : page.views)
        names << view->name;
    return names;
}

// Reads the entries by index instead of searching by text, so an image listed twice or at the
// wrong place fails the comparison.
QStringList entries(const KomboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// One frame index per LED, in list order. The tests read frame 0 as dark and frame 1 as lit.
QList<int> frames(const QList<KSvgDisplay *> &leds)
{
    QList<int> lit;
    for (const KSvgDisplay *led : leds)
        lit << led->frameIndex();
    return lit;
}

QStringList texts(const QList<SLabel *> &labels)
{
    QStringList shown;
    for (const SLabel *label : labels)
        shown << label->text();
    return shown;
}

// Builds n copies of the text a value label carries until its first value is set, so an untouched
// label can be told from one painted with 0.
QStringList repeated(int n)
{
    return QVector<QString>(n, QStringLiteral("12345")).toList();
}

// The message box content is shared by the whole program. The result is empty while no box or
// label exists, but text can also be left from an earlier notice, so it does not prove that a box
// is showing now.
QString noticeText()
{
    const KMessageBoxContent &content = KMessageBox::Content_Ok;
    return content.currentBox && content.label ? content.label->text() : QString();
}

} // namespace

// Each test other than viewSlots builds its own rig and with it its own profile and boards. The
// shared message box is the exception: tests that raise a notice have to hide it themselves.
class TstK2TabMultiDevice : public QObject
{
    Q_OBJECT

private slots:
    void groupTabs();
    void acceptWritesAndRebuildsTheUnits();
    void showChangesNoUnit();
    void countFollowsViewsAndRows();
    void viewSlots();
    void refreshPaintsChangedFieldsOnly();
    void refreshEndsOnTheNewestRecord();
    void romListedOnce();
    void missingRomStaysTheChoice_data();
    void missingRomStaysTheChoice();
    void badAddress_data();
    void badAddress();
    void badAddressesToldTogether();
    void badInputDoesNotCrash_data();
    void badInputDoesNotCrash();
    void acceptOnAnotherTabStoresNothing();
};

void TstK2TabMultiDevice::groupTabs()
{
    MultiDeviceRig rig;
    QCOMPARE(rig.group->count(), 4);
    QCOMPARE(rig.group->tabText(0), QStringLiteral("Multi-Device"));
    QCOMPARE(rig.group->tabText(1), QStringLiteral("Multi-Device/Inputs"));
    QCOMPARE(rig.group->tabText(2), QStringLiteral("Multi-Device/Test"));
    QCOMPARE(rig.group->tabText(3), QStringLiteral("Multi-Device/PID Config"));
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(rig.group->widget(0), static_cast<QWidget *>(rig.page));
    // A fresh profile: master off, one device, no rows.
    QVERIFY(!rig.page->master->isChecked());
    QCOMPARE(viewNames(*rig.page), QStringList{"Dev1"});
    // One view exists even with the master off; only the controls are locked.
    QVERIFY(!rig.page->count->isEnabled());
    QVERIFY(!rig.page->enabled[0]->isEnabled());
}

// The profile supplies nothing but the ports, so the switch, the count and the rows stored here
// come from the widgets. Saving twice shows that a save also works over units that are already
// running.
void TstK2TabMultiDevice::acceptWritesAndRebuildsTheUnits()
{
    MultiDeviceRig rig("<text-value name=\"cnc-multidev-device-1\" port=\"%1\"></text-value>\n"
                       "<text-value name=\"cnc-multidev-device-2\" port=\"%2\"></text-value>\n"
                       "<text-value name=\"cnc-multidev-device-3\" port=\"%3\"></text-value>");
    K2TabMultiDevice &page = *rig.page;
    page.master->setChecked(true);
    // The entry index is one below the number of devices: index 2 stands for three.
    page.count->setCurrentIndex(2);
    QCOMPARE(viewNames(page), (QStringList{"Dev1", "Dev2", "Dev3"}));
    rig.fillRows(3);
    // Page arrays count from 0 and stored items from 1, so rom[1] is romfs of device 2 and
    // pid[0][2] is pid3 of device 1. A text missing from the list would give index -1 and blank
    // the box.
    page.rom[1]->setCurrentIndex(page.rom[1]->findText(QStringLiteral("b.rom")));
    page.pid[0][2]->setCurrentIndex(page.pid[0][2]->findText(QStringLiteral("OxyHeat")));
    // A row beyond the count is written with what it shows.
    page.address[4]->setText(QStringLiteral("192.168.7.15"));

    // The second round accepts the same settings again and must end with the same three running
    // units.
    for (int round = 0; round < 2; ++round) {
        rig.group->accept();
        QCOMPARE(rig.core->multidevCount(), 3);
        for (int i = 0; i < 3; ++i) {
            MarkerDevice *unit = rig.core->multidev(i);
            QVERIFY(unit->linkRunning);
            QCOMPARE(unit->unitPort, rig.boards[size_t(i)]->port());
            QCOMPARE(unit->unitAddress, QStringLiteral("127.0.0.1"));
        }
        // Each accept opens the links anew: every unit reaches its board.
        for (auto &board : rig.boards) {
            // The log is emptied after the accept, so the wait below needs a datagram that arrives
            // from now on. Without this, traffic from the first round would satisfy the second.
            board->clearLog();
            QTRY_VERIFY(!board->datagrams().isEmpty());
        }
        rig.showAgain();
    }
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-multidev-enabled"))->TextValue,
             QStringLiteral("yes"));
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-multidev-count"))->Value, 3.0);
    // The configuration and the core object each hold their own flag, and both must follow the
    // save.
    QVERIFY(rig.core->multidev_config.multidev_enabled);
    QVERIFY(rig.core->multidevEnabled);
    QCOMPARE(rig.core->multidev_config.unit_count, 3);
    QCOMPARE(rig.attribute(1, "romfs"), QStringLiteral("a.rom"));
    QCOMPARE(rig.attribute(2, "romfs"), QStringLiteral("b.rom"));
    QCOMPARE(rig.attribute(1, "pid3"), QStringLiteral("OxyHeat"));
    QCOMPARE(rig.attribute(1, "pid1"), QStringLiteral("NotUsed"));
    QCOMPARE(rig.attribute(3, "enabled"), QStringLiteral("yes"));
    // The port the page does not show stays.
    QCOMPARE(rig.attribute(2, "port"), QString::number(rig.boards[1]->port()));
    // Variables 7101 to 7108 mirror the enabled state of devices 1 to 8, with 1 for on and 0 for
    // off; device 3 is at 7103.
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(rig.core->getFVariable(7100 + n), 1.0);
    // Rows above the count of three are stored as well: switched off, with the first image,
    // because that is what their lists show.
    for (int n = 4; n <= 8; ++n) {
        QCOMPARE(rig.attribute(n, "enabled"), QStringLiteral("no"));
        QCOMPARE(rig.attribute(n, "romfs"), QStringLiteral("a.rom"));
        QCOMPARE(rig.core->getFVariable(7100 + n), 0.0);
    }
    // Device 5 is the row address[4] filled above. Nothing was typed for device 6, so its address
    // is empty.
    QCOMPARE(rig.attribute(5, "ip-address"), QStringLiteral("192.168.7.15"));
    QCOMPARE(rig.attribute(6, "ip-address"), QString());
}

// Notes the unit objects after a save, shows the group again and expects the same objects in the
// same running state. Unit 3 is switched off in this profile and serves as the one a careless show
// would start.
void TstK2TabMultiDevice::showChangesNoUnit()
{
    MultiDeviceRig rig(ThreeUnits);
    rig.group->accept();
    QCOMPARE(rig.core->multidevCount(), 3);
    QList<MarkerDevice *> units;
    for (int i = 0; i < 3; ++i)
        units << rig.core->multidev(i);
    QVERIFY(units[0]->linkRunning);
    QVERIFY(!units[2]->linkRunning);
    QCOMPARE(rig.core->getFVariable(7103), 0.0);
    // Unit 1 must have reached its board before the log is cleared; the later wait then proves
    // that it still sends after the show.
    QTRY_VERIFY(!rig.boards[0]->datagrams().isEmpty());
    rig.boards[0]->clearLog();

    rig.showAgain();
    QCOMPARE(rig.core->multidevCount(), 3);
    // Comparing pointers catches a rebuild that would otherwise leave the same count and the same
    // settings.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.core->multidev(i), units[i]);
    QVERIFY(units[0]->linkRunning);
    QVERIFY(units[1]->linkRunning);
    QVERIFY(!units[2]->linkRunning);
    // Unit 1 pings on; the stopped unit 3 was not started by the show.
    QTRY_VERIFY(!rig.boards[0]->datagrams().isEmpty());
    // This check comes after the wait for unit 1, which gives a wrongly started unit 3 time to
    // send. Board 3's log was not cleared, so it covers the first save too.
    QVERIFY(rig.boards[2]->datagrams().isEmpty());
    // The row texts the profile gave.
    QCOMPARE(rig.page->pid[0][0]->currentText(), QStringLiteral("Shield"));
    QCOMPARE(rig.page->rom[1]->currentText(), QStringLiteral("b.rom"));
    QVERIFY(!rig.page->enabled[2]->isChecked());
    QCOMPARE(rig.page->address[0]->text(), QStringLiteral("127.0.0.1"));

    // The unchecked row writes its item and its variable 0; pid6 stays.
    rig.group->accept();
    QCOMPARE(rig.attribute(3, "enabled"), QStringLiteral("no"));
    QCOMPARE(rig.core->getFVariable(7103), 0.0);
    QCOMPARE(rig.attribute(1, "pid6"), QStringLiteral("Fuel"));
}

// Drives the count list down from three to two and up to five, checking that views are dropped
// from the end and added in device order.
void TstK2TabMultiDevice::countFollowsViewsAndRows()
{
    MultiDeviceRig rig(ThreeUnits);
    K2TabMultiDevice &page = *rig.page;
    QCOMPARE(viewNames(page), (QStringList{"Dev1", "Dev2", "Dev3"}));
    // With three devices, index 2 is the last row that can be edited and index 3 the first that is
    // locked.
    QVERIFY(page.address[2]->isEnabled());
    QVERIFY(!page.address[3]->isEnabled());
    page.count->setCurrentIndex(1);
    QCOMPARE(viewNames(page), (QStringList{"Dev1", "Dev2"}));
    page.count->setCurrentIndex(4);
    QCOMPARE(viewNames(page), (QStringList{"Dev1", "Dev2", "Dev3", "Dev4", "Dev5"}));
    // Master off: everything but the switch is disabled; the views stay.
    page.master->setChecked(false);
    QVERIFY(!page.count->isEnabled());
    QVERIFY(!page.enabled[0]->isEnabled());
    QVERIFY(!page.pid[0][4]->isEnabled());
    QVERIFY(!page.followers.first()->isEnabled());
    QCOMPARE(page.views.size(), 5);
}

// Drives a view directly, without a rig or a core object, to check how bits and channels map to
// LEDs and labels.
void TstK2TabMultiDevice::viewSlots()
{
    KDeviceIOView view(nullptr, QStringLiteral("Dev7"));
    const QList<int> dark = QVector<int>(16, 0).toList();
    QCOMPARE(frames(view.inLeds), dark);
    QCOMPARE(frames(view.outLeds), dark);
    QCOMPARE(texts(view.pwmLabels), repeated(4));
    QCOMPARE(texts(view.adcLabels), repeated(6));

    // 0x10001 has bits 0 and 16 set. There are 16 LEDs, for bits 0 to 15, so bit 16 has nowhere to
    // show and only LED 0 lights.
    view.setInLeds(0x10001);
    QList<int> first = dark;
    first[0] = 1;
    QCOMPARE(frames(view.inLeds), first);
    QCOMPARE(frames(view.outLeds), dark);
    // 0x8002 has bits 1 and 15 set, which covers the last LED. The input LEDs are a separate set.
    view.setOutLeds(0x8002);
    QList<int> outs = dark;
    outs[1] = 1;
    outs[15] = 1;
    QCOMPARE(frames(view.outLeds), outs);

    view.setDAC(1, 4095);
    QCOMPARE(texts(view.dacLabels), (QStringList{"12345", "4095"}));
    view.setADC(0, 1023);
    // A zero is a real value and must replace the initial text.
    view.setADC(5, 0);
    QCOMPARE(texts(view.adcLabels), (QStringList{"1023", "12345", "12345", "12345", "12345", "0"}));
    // Channels beyond the labels change nothing.
    view.setPWM(4, 7);
    // Each of these three calls uses the first index past the end: the last valid channels are 3
    // for PWM, 5 for ADC and 1 for DAC.
    view.setADC(6, 7);
    view.setDAC(2, 7);
    QCOMPARE(texts(view.pwmLabels), repeated(4));
    QCOMPARE(texts(view.adcLabels), (QStringList{"1023", "12345", "12345", "12345", "12345", "0"}));
    QCOMPARE(texts(view.dacLabels), (QStringList{"12345", "4095"}));
    // 4000000000 is above the signed 32-bit limit of 2147483647; passing through an int would show
    // -294967296.
    view.setPWM(3, 4000000000u);
    QCOMPARE(view.pwmLabels[3]->text(), QStringLiteral("4000000000"));
}

// Sends records through the queue and lets the page's own timer paint them. Texts written by hand
// into labels reveal which fields a later record repaints.
void TstK2TabMultiDevice::refreshPaintsChangedFieldsOnly()
{
    MultiDeviceRig rig(ThreeUnits);
    rig.group->accept();
    K2TabMultiDevice &page = *rig.page;
    // The empty braces zero all fields, and the ADC texts expected below rely on it: channels not
    // set here must show 0.
    zelcnc_hw_t record{};
    // 0x10005 sets bits 0, 2 and 16; LEDs 0 and 2 light and bit 16 has no LED.
    record.inputs[0] = 0x10005;
    record.outputs[0] = 0x8000;
    record.pwm[0] = 120;
    record.adc[2] = 1023;
    record.dac[1] = 4095;
    rig.queue(0, record);
    // The first record paints every field, zeros included.
    QTRY_COMPARE(page.views[0]->dacLabels[1]->text(), QStringLiteral("4095"));
    // The record must have left the queue by the time its values are on view.
    QCOMPARE(rig.queued(0), 0);
    QCOMPARE(texts(page.views[0]->adcLabels), (QStringList{"0", "0", "1023", "0", "0", "0"}));
    QCOMPARE(page.views[0]->pwmLabels[0]->text(), QStringLiteral("120"));
    QCOMPARE(page.views[0]->inLeds[2]->frameIndex(), 1);
    QCOMPARE(page.views[0]->inLeds[0]->frameIndex(), 1);
    QCOMPARE(page.views[0]->outLeds[15]->frameIndex(), 1);

    // A label written by hand stays where the next record brings the same value.
    page.views[0]->adcLabels[2]->setText(QStringLiteral("kept"));
    // This hand-written text is meant to be lost, because PWM 0 goes from 120 to 121 below. ADC 2
    // stays at 1023, so its text must survive.
    page.views[0]->pwmLabels[0]->setText(QStringLiteral("kept"));
    // The changed DAC value is what the next wait looks for, as a sign that the second record was
    // painted.
    record.dac[1] = 17;
    record.pwm[0] = 121;
    rig.queue(0, record);
    QTRY_COMPARE(page.views[0]->dacLabels[1]->text(), QStringLiteral("17"));
    QCOMPARE(page.views[0]->adcLabels[2]->text(), QStringLiteral("kept"));
    QCOMPARE(page.views[0]->pwmLabels[0]->text(), QStringLiteral("121"));
    QCOMPARE(rig.queued(0), 0);

    // Row 3 is unchecked: its view keeps its first texts whatever its unit queues.
    rig.queue(2, record);
    // Unit 2 is queued after unit 3 and acts as the marker: once its view shows 17, a refresh has
    // run. Checking view 3 without that wait would pass before anything had been painted.
    rig.queue(1, record);
    QTRY_COMPARE(page.views[1]->dacLabels[1]->text(), QStringLiteral("17"));
    QCOMPARE(page.views[2]->dacLabels[1]->text(), QStringLiteral("12345"));
}

// The core object hands the newest record first; the view must still end on it.
void TstK2TabMultiDevice::refreshEndsOnTheNewestRecord()
{
    MultiDeviceRig rig(ThreeUnits);
    rig.group->accept();
    zelcnc_hw_t older{};
    older.adc[1] = 512;
    older.dac[0] = 100;
    // The two records differ in dac[0] alone, 100 against 250. The shared adc[1] of 512 checks
    // that a field equal in both is still painted.
    zelcnc_hw_t newer = older;
    newer.dac[0] = 250;
    rig.queue(0, older);
    rig.queue(0, newer);
    // The page's refresh tick, before the core object's drain can take a record.
    QTimerEvent tick(rig.page->refreshTimer);
    // sendEvent calls the handler directly without running the event loop, so both records are
    // still queued when the refresh starts. Waiting with QTRY_COMPARE would let other timers in.
    QCoreApplication::sendEvent(rig.page, &tick);
    // A single tick must empty the queue, not take one record per tick.
    QCOMPARE(rig.queued(0), 0);
    QCOMPARE(rig.page->views[0]->dacLabels[0]->text(), QStringLiteral("250"));
    QCOMPARE(rig.page->views[0]->adcLabels[1]->text(), QStringLiteral("512"));
}

// Shows the group a second time, since refilling the lists without clearing them would double the
// entries.
void TstK2TabMultiDevice::romListedOnce()
{
    MultiDeviceRig rig(ThreeUnits);
    rig.showAgain();
    // All rows are checked, including those above the count of three, because they have image
    // lists as well.
    for (int i = 0; i < K2TabMultiDevice::Devices; ++i)
        QCOMPARE(entries(rig.page->rom[size_t(i)]), (QStringList{"a.rom", "b.rom"}));
    // A missing item selects the first image.
    QCOMPARE(rig.page->rom[5]->currentText(), QStringLiteral("a.rom"));
    QVERIFY(QFileInfo(K2TabMultiDevice::romFolder()).isDir());
}

// The first column is the content of the image folder, the second the entries expected in the
// list. The absent image comes last, after those that exist.
void TstK2TabMultiDevice::missingRomStaysTheChoice_data()
{
    QTest::addColumn<QStringList>("roms");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("other images") << QStringList{"a.rom", "b.rom"}
                                  << QStringList{"a.rom", "b.rom", "old.rom (missing)"};
    QTest::newRow("empty folder") << QStringList() << QStringList{"old.rom (missing)"};
}

// A save after the image was taken off the folder must not name another image, which the
// unit's set-up would then write into the unit.
void TstK2TabMultiDevice::missingRomStaysTheChoice()
{
    QFETCH(QStringList, roms);
    QFETCH(QStringList, listed);
    MultiDeviceRig rig("<text-value name=\"cnc-multidev-enabled\">yes</text-value>\n"
                       "<text-value name=\"cnc-multidev-device-1\" enabled=\"yes\" "
                       "ip-address=\"127.0.0.1\" romfs=\"old.rom\" port=\"%1\"></text-value>",
                       roms);
    QCOMPARE(entries(rig.page->rom[0]), listed);
    QCOMPARE(rig.page->rom[0]->currentText(), QStringLiteral("old.rom (missing)"));
    // A second show must not add another entry for the absent image.
    rig.showAgain();
    QCOMPARE(entries(rig.page->rom[0]), listed);
    rig.group->accept();
    // The "(missing)" ending is for display only: the item and the unit must both get the plain
    // name old.rom.
    QCOMPARE(rig.attribute(1, "romfs"), QStringLiteral("old.rom"));
    QCOMPARE(rig.core->multidev(0)->romFileName, QStringLiteral("old.rom"));
    // Without a stored name an empty folder stores an empty name.
    QCOMPARE(rig.attribute(2, "romfs"), roms.isEmpty() ? QString() : QStringLiteral("a.rom"));
}

// A wrong address keeps the stored one and raises a notice. An empty field counts as a choice: it
// clears the stored address and raises none.
void TstK2TabMultiDevice::badAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("told");
    QTest::newRow("octet too big") << "999.1.1.1"
                                   << "10.0.0.5" << true;
    QTest::newRow("missing octet") << "10.0.0."
                                   << "10.0.0.5" << true;
    QTest::newRow("empty field") << ""
                                 << "" << false;
    QTest::newRow("an address") << "192.168.10.200"
                                << "192.168.10.200" << false;
}

void TstK2TabMultiDevice::badAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, told);
    MultiDeviceRig rig("<text-value name=\"cnc-multidev-enabled\">yes</text-value>\n"
                       "<value name=\"cnc-multidev-count\">2</value>\n"
                       "<text-value name=\"cnc-multidev-device-2\" enabled=\"no\" "
                       "ip-address=\"10.0.0.5\" romfs=\"a.rom\"></text-value>");
    QCOMPARE(rig.page->address[1]->text(), QStringLiteral("10.0.0.5"));
    // keyClicks inserts into the existing text, so the field has to be emptied first.
    rig.page->address[1]->clear();
    // Typing key by key takes the text through any validator on the field, which setText would
    // bypass.
    if (!typed.isEmpty())
        QTest::keyClicks(rig.page->address[1], typed);
    // A box still open from an earlier data row would fail the rows that expect no notice. The
    // pointer is null until a first box exists.
    if (KMessageBox::Content_Ok.currentBox)
        KMessageBox::Content_Ok.currentBox->hide();
    rig.group->accept();
    QCOMPARE(rig.attribute(2, "ip-address"), stored);
    // The other attributes are written all the same.
    QCOMPARE(rig.attribute(2, "romfs"), QStringLiteral("a.rom"));
    const QString notice = noticeText();
    // The text is checked only where a notice is expected, because an older one may remain in the
    // shared label.
    if (told) {
        QVERIFY2(notice.contains(QStringLiteral("Head 2")), qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("no network address")), qPrintable(notice));
    }
    // Visibility, unlike the text, tells whether this save raised the notice, since any earlier
    // box was hidden before the accept.
    QCOMPARE(KMessageBox::Content_Ok.currentBox && KMessageBox::Content_Ok.currentBox->isVisible(),
             told);
}

// Two wrong rows in one save must appear in the same notice, each keeping its stored address.
// Device 2 has an empty address, which is no error, so it must not be named.
void TstK2TabMultiDevice::badAddressesToldTogether()
{
    MultiDeviceRig rig("<text-value name=\"cnc-multidev-enabled\">yes</text-value>\n"
                       "<value name=\"cnc-multidev-count\">3</value>\n"
                       "<text-value name=\"cnc-multidev-device-1\" ip-address=\"10.0.0.4\">"
                       "</text-value>\n"
                       "<text-value name=\"cnc-multidev-device-3\" ip-address=\"10.0.0.6\">"
                       "</text-value>");
    rig.page->address[0]->clear();
    QTest::keyClicks(rig.page->address[0], QStringLiteral("300.2.2.2"));
    rig.page->address[2]->clear();
    QTest::keyClicks(rig.page->address[2], QStringLiteral("10.0.0."));
    rig.group->accept();
    QCOMPARE(rig.attribute(1, "ip-address"), QStringLiteral("10.0.0.4"));
    QCOMPARE(rig.attribute(3, "ip-address"), QStringLiteral("10.0.0.6"));
    const QString notice = noticeText();
    // The notice gives the device number and the text as typed, so the operator can find the row.
    QVERIFY2(notice.contains(QStringLiteral("Head 1: \"300.2.2.2\"")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("Head 3: \"10.0.0.\"")), qPrintable(notice));
    QVERIFY2(!notice.contains(QStringLiteral("Head 2")), qPrintable(notice));
    // Leaves no open box for the tests that follow. The pointer is valid here: without a box the
    // text would be empty and the checks above would have ended the test.
    KMessageBox::Content_Ok.currentBox->hide();
}

// The views column is what the page shows on opening, storedCount what the save writes. Counts of
// 0 and 9 give no views at all, yet are stored as 1.
void TstK2TabMultiDevice::badInputDoesNotCrash_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("views");
    QTest::addColumn<QString>("storedCount");
    QTest::newRow("count 0") << QByteArray("<value name=\"cnc-multidev-count\">0</value>") << 0
                             << "1";
    QTest::newRow("count 9") << QByteArray("<value name=\"cnc-multidev-count\">9</value>") << 0
                             << "1";
    // A valid count of 2 gives two views even with the master off, and "Bogus" is a PID name the
    // list does not hold.
    QTest::newRow("master off, unknown PID")
        << QByteArray("<text-value name=\"cnc-multidev-enabled\">Yes</text-value>\n"
                      "<value name=\"cnc-multidev-count\">2</value>\n"
                      "<text-value name=\"cnc-multidev-device-1\" enabled=\"yes\" "
                      "ip-address=\"127.0.0.1\" romfs=\"a.rom\" pid2=\"Bogus\" "
                      "port=\"%1\"></text-value>")
        << 2 << "2";
}

void TstK2TabMultiDevice::badInputDoesNotCrash()
{
    QFETCH(QByteArray, items);
    QFETCH(int, views);
    QFETCH(QString, storedCount);
    MultiDeviceRig rig(items);
    QCOMPARE(rig.page->views.size(), views);
    // "Yes" is not "yes": the master stays off.
    QVERIFY(!rig.page->master->isChecked());
    // This is pid2 of device 1. It shows NotUsed for the unknown name and also in the rows whose
    // profile has no such item.
    QCOMPARE(rig.page->pid[0][1]->currentText(), QStringLiteral("NotUsed"));
    rig.group->accept();
    // The item holds a double; QString::number turns 1.0 into "1", which matches the text column.
    QCOMPARE(QString::number(rig.core->getItem(QStringLiteral("cnc-multidev-count"))->Value),
             storedCount);
    // The save writes what the page shows, so the unknown name is replaced, as is the "Yes" of the
    // master switch.
    QCOMPARE(rig.attribute(1, "pid2"), QStringLiteral("NotUsed"));
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-multidev-enabled"))->TextValue,
             QStringLiteral("no"));
}

// Edits the first tab, then saves with the Inputs tab on view. The tick must not reach the
// profile, and no units may be built.
void TstK2TabMultiDevice::acceptOnAnotherTabStoresNothing()
{
    MultiDeviceRig rig;
    rig.page->master->setChecked(true);
    rig.group->setCurrentIndex(1);
    rig.group->accept();
    // A null item means that nothing was written under the name, which is stricter than finding
    // "no" stored.
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-multidev-enabled")));
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-multidev-device-1")));
    QCOMPARE(rig.core->multidevCount(), 0);
}

// The test class is declared in this source file, so the moc output has to be included after it
// for its slots to be found.
ZEL_TEST(TstK2TabMultiDevice)
#include "tst_k2tabmultidevice.moc"
