// The gear cutting page "Gear Cutting": what it loads into its controls and the core object,
// what accept writes back and reads again at the next load, the gear settings it sends on
// firmware 17 and not before, ratios that do not read as numbers, the once-only load and
// accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2tabgearcutting.h>
#include <support/devicerig.h>
#include <support/logcapture.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// Joins the recording core object and the shown page, so that one string comparison covers what
// the controls show and what the core object holds. The two halves may differ on purpose: an
// encoder of 9 shows as 7 in the spin box while the core object keeps 9.
struct GearRig : ShownPageRigOf<K2TabGearCutting, RecordingCore> {
    using ShownPageRigOf::ShownPageRigOf;
    // The controls and the core object's settings: "encoder filter linear rotation /
    // encoder filter linear rotation".
    QString state() const
    {
        // The ratios of the core object are doubles, which arg() prints in short form: 1.0 becomes
        // "1" and -0.125 stays "-0.125". The expected strings depend on that form.
        const ZelCNC *c = core.get();
        return QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8")
            .arg(page->encoder->value())
            .arg(page->syncFilter->value())
            .arg(page->linearRatio->text(), page->rotationRatio->text())
            .arg(c->gear_encoder)
            .arg(c->gear_sync_filter)
            .arg(c->gear_l_ratio)
            .arg(c->gear_r_ratio);
    }
};

// The attributes go in as they are, so a row can hold text that does not read as a number. The
// item's own value is 0, the same that accept leaves.
QByteArray gearItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-gear-cutter-cfg\" " + attributes + ">0</value>";
}

// The gear records of one accept: the rotation and linear ratios, the filter, the encoder.
QList<QVector<quint16>> gearRecords(const RecordingCore &cnc)
{
    // The records keep the order in which they were sent, so a comparison with the result also
    // checks that order: 339, 340, 352, 353. value(0) gives 0 for an empty record, which is then
    // passed over instead of stopping the test.
    QList<QVector<quint16>> out;
    for (const QVector<quint16> &r : mailboxRecords(cnc)) {
        if (r.value(0) == 339 || r.value(0) == 340 || r.value(0) == 352 || r.value(0) == 353)
            out << r;
    }
    return out;
}

} // namespace

class TstK2TabGearCutting : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void acceptSendsOnFirmware17_data();
    void acceptSendsOnFirmware17();
    void acceptedItemLoadsAgain_data();
    void acceptedItemLoadsAgain();
    void ratioThatIsNoNumberKeepsTheStoredOne();
    void laterShowsDoNotReload();
    void hiddenAcceptWritesNothing();
};

void TstK2TabGearCutting::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("state");
    // The core object's encoder before the page loads: a missing item leaves it.
    QTest::newRow("no item") << QByteArray() << "7 32 0 0 / 3 32 0 0";
    // The two ratios differ in size and sign, so a mix-up of linear and rotation would show.
    QTest::newRow("stored") << gearItem("encoder=\"2\" sync-filter=\"64\" l-ratio=\"2.5\" "
                                        "r-ratio=\"-0.125\"")
                            << "2 64 2.5 -0.125 / 2 64 2.5 -0.125";
    // The spin boxes clamp to their ranges, 9 to 7 and 600 to 512, but the core object takes the
    // numbers as stored. The two differ until the page is accepted.
    QTest::newRow("encoder out of range")
        << gearItem("encoder=\"9\" sync-filter=\"600\" l-ratio=\"1\" r-ratio=\"1\"")
        << "7 512 1 1 / 9 600 1 1";
    // Unreadable ratios become 1, whereas a profile without the item gives 0. "1,5" counts as
    // unreadable because of its comma.
    QTest::newRow("no numbers")
        << gearItem("encoder=\"x\" sync-filter=\"\" l-ratio=\"abc\" r-ratio=\"1,5\"")
        << "7 32 1 1 / 7 32 1 1";
}

void TstK2TabGearCutting::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, state);
    GearRig rig(items);
    // Set before show(), since showing the page is what loads the item. 3 differs from the
    // fallback 7, which tells an encoder left alone from one set to the default.
    rig.core->gear_encoder = 3;
    rig.show();
    QCOMPARE(rig.state(), state);
}

void TstK2TabGearCutting::acceptSendsOnFirmware17_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QList<QVector<quint16>>>("records");
    // 1.0 is 0x3FF0000000000000, 32.0 0x4040000000000000 and 0.25 0x3FD0000000000000.
    const QByteArray ones = gearItem("encoder=\"5\" sync-filter=\"32\" l-ratio=\"1\" "
                                     "r-ratio=\"1\"");
    // Both ratios are 1 here, so this row cannot tell them apart. The filter 32 goes out as a
    // double, the encoder as a short record.
    QTest::newRow("firmware 17")
        << 17 << ones
        << QList<QVector<quint16>>{longRecord(339, 0x3FF0000000000000ull),
                                   longRecord(340, 0x3FF0000000000000ull),
                                   longRecord(352, 0x4040000000000000ull), shortRecord(353, 5)};
    // Unequal ratios show which code carries which: -2 is the rotation ratio and goes out as 339,
    // 0.25 is the linear one and goes out as 340.
    QTest::newRow("firmware 17 other ratios")
        << 17
        << gearItem("encoder=\"0\" sync-filter=\"32\" l-ratio=\"0.25\" r-ratio=\"-2\"")
        << QList<QVector<quint16>>{longRecord(339, 0xC000000000000000ull),
                                   longRecord(340, 0x3FD0000000000000ull),
                                   longRecord(352, 0x4040000000000000ull), shortRecord(353, 0)};
    // Nothing is stored, so accept sends what the controls show: empty item ratios as 0, the
    // filter 32 and the encoder 7.
    QTest::newRow("no item sends ratios 0")
        << 17 << QByteArray()
        << QList<QVector<quint16>>{longRecord(339, 0), longRecord(340, 0),
                                   longRecord(352, 0x4040000000000000ull), shortRecord(353, 7)};
    // The item is the same as in the first row, so the version alone makes the difference between
    // four records and none.
    QTest::newRow("firmware 16") << 16 << ones << QList<QVector<quint16>>{};
}

void TstK2TabGearCutting::acceptSendsOnFirmware17()
{
    QFETCH(int, firmware);
    QFETCH(QByteArray, items);
    QFETCH(QList<QVector<quint16>>, records);
    GearRig rig(items);
    K2TabGearCutting *page = rig.show();
    // The version has to be known before accept, which decides by it whether the gear records go
    // out.
    reportBoard(*rig.core, "000QX15", firmware, 0);
    page->accept();
    QCOMPARE(gearRecords(*rig.core), records);
}

void TstK2TabGearCutting::acceptedItemLoadsAgain_data()
{
    // An encoder of -1 and an empty `linear` mean that the control is left as loaded. `stored`
    // lists the attributes in the order encoder, filter, linear, rotation.
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("encoder");
    QTest::addColumn<QString>("linear");
    QTest::addColumn<QString>("rotation");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("state");
    QTest::newRow("no item")
        << QByteArray() << -1 << "" << "" << "7 32 0 0" << "7 32 0 0 / 7 32 0 0";
    QTest::newRow("blanks around a ratio")
        << QByteArray() << 4 << " 2.5 " << "0.75" << "4 32 2.5 0.75" << "4 32 2.5 0.75 / 4 32 2.5 0.75";
    // The control clamped 9 to 7 at load, and accept writes the control. After the reload the core
    // object has 7 too, and the 9 is gone.
    QTest::newRow("encoder 9 written clamped")
        << gearItem("encoder=\"9\" sync-filter=\"48\" l-ratio=\"1\" r-ratio=\"1\"") << -1 << ""
        << "" << "7 48 1 1" << "7 48 1 1 / 7 48 1 1";
}

void TstK2TabGearCutting::acceptedItemLoadsAgain()
{
    QFETCH(QByteArray, items);
    QFETCH(int, encoder);
    QFETCH(QString, linear);
    QFETCH(QString, rotation);
    QFETCH(QString, stored);
    QFETCH(QString, state);
    GearRig rig(items);
    K2TabGearCutting *page = rig.show();
    if (encoder >= 0)
        page->encoder->setValue(encoder);
    // `linear` decides for both edits: a row that gives only a rotation ratio would type nothing.
    if (!linear.isEmpty()) {
        page->linearRatio->setText(linear);
        page->rotationRatio->setText(rotation);
    }
    page->accept();
    auto attribute = [&rig](const char *name) {
        return rig.attribute("cnc-gear-cutter-cfg", QLatin1String(name));
    };
    QCOMPARE(QStringList({attribute("encoder"), attribute("sync-filter"), attribute("l-ratio"),
                          attribute("r-ratio")})
                 .join(QLatin1Char(' ')),
             stored);
    QCOMPARE(rig.value("cnc-gear-cutter-cfg"), 0.0);
    // The old `page` pointer is not used past this call; rig.state() goes through the rig's
    // current page and core object.
    rig.reloadAndShow();
    QCOMPARE(rig.state(), state);
}

void TstK2TabGearCutting::ratioThatIsNoNumberKeepsTheStoredOne()
{
    GearRig rig(gearItem("encoder=\"2\" sync-filter=\"32\" l-ratio=\"1.5\" r-ratio=\"0.5\""));
    K2TabGearCutting *page = rig.show();
    reportBoard(*rig.core, "000QX15", 17, 0);
    page->linearRatio->setText(QStringLiteral("abc"));
    page->rotationRatio->setText(QStringLiteral("2,5"));
    // The capture has to exist before accept to catch its messages. One line is expected for each
    // rejected ratio.
    LogCapture log;
    page->accept();
    QCOMPARE(rig.attribute("cnc-gear-cutter-cfg", "l-ratio"), QStringLiteral("1.5"));
    QCOMPARE(rig.attribute("cnc-gear-cutter-cfg", "r-ratio"), QStringLiteral("0.5"));
    // A rejected text changes neither the attribute nor the core object, and the records below are
    // built from these kept ratios.
    QCOMPARE(rig.core->gear_l_ratio, 1.5);
    QCOMPARE(rig.core->gear_r_ratio, 0.5);
    QCOMPARE(log.lines().filter(QStringLiteral("l-ratio")).size(), 1);
    QCOMPARE(log.lines().filter(QStringLiteral("r-ratio")).size(), 1);
    // The board keeps running on the ratios in force: 0.5 is 0x3FE0..., 1.5 0x3FF8....
    QCOMPARE(mailboxRecords(*rig.core, 339), QList<QVector<quint16>>{
                                                 longRecord(339, 0x3FE0000000000000ull)});
    QCOMPARE(mailboxRecords(*rig.core, 340), QList<QVector<quint16>>{
                                                 longRecord(340, 0x3FF8000000000000ull)});
    rig.reloadAndShow();
    QCOMPARE(rig.state(), QStringLiteral("2 32 1.5 0.5 / 2 32 1.5 0.5"));
}

void TstK2TabGearCutting::laterShowsDoNotReload()
{
    GearRig rig(gearItem("encoder=\"2\" sync-filter=\"32\" l-ratio=\"1\" r-ratio=\"1\""));
    K2TabGearCutting *page = rig.show();
    page->hide();
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-gear-cutter-cfg"));
    // The item changes while the page is hidden. A second load would show encoder 5 and ratio 3;
    // instead the page has to keep the loaded 2 and the typed 4.
    item->setAttribute(QStringLiteral("encoder"), 5);
    item->setAttribute(QStringLiteral("l-ratio"), QStringLiteral("3"));
    page->linearRatio->setText(QStringLiteral("4"));
    page->show();
    QCOMPARE(page->encoder->value(), 2);
    QCOMPARE(page->linearRatio->text(), QStringLiteral("4"));
}

void TstK2TabGearCutting::hiddenAcceptWritesNothing()
{
    GearRig rig;
    K2TabGearCutting *page = rig.show();
    // With firmware 17 reported, a visible page would send its settings here. The empty list of
    // writes is therefore due to the page being hidden and not to the version.
    reportBoard(*rig.core, "000QX15", 17, 0);
    page->linearRatio->setText(QStringLiteral("2"));
    page->hide();
    page->accept();
    QVERIFY(!rig.core->getItem("cnc-gear-cutter-cfg"));
    QCOMPARE(rig.core->gear_l_ratio, 0.0);
    QVERIFY(rig.core->writes().isEmpty());
}

ZEL_TEST(TstK2TabGearCutting)
#include "tst_k2tabgearcutting.moc"
