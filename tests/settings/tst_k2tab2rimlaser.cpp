// The laser-marker page "RimLaser": what it shows of "cnc-rimlaser-config" and hands the core
// object's marker record (the defaults and clamps of its controls, fonts of the "rimfonts"
// folder, a scan that is no number), what accept writes back, the test buttons, accept while
// hidden, and the page beside the profile load, which does not clamp.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tab2rimlaser.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace
{

using RimRig = ShownPageRigOf<K2Tab2Rimlaser, SettingsPageCore>;

// The attributes go into the item verbatim, so the caller supplies them already quoted and
// separated by blanks. The item's own value is always 0.
QByteArray rimItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-rimlaser-config\" " + attributes + ">0</value>";
}

// Two fonts in the working directory's "rimfonts", beside a text file and a folder named like a
// font, which the lists leave out.
void addRimFonts(const RimRig &rig)
{
    QDir folder(rig.workingDir.path());
    // Making the nested folder also creates "rimfonts" itself, which the writes below need. A list
    // that went by the ".ttf" ending alone would count three fonts instead of two.
    folder.mkpath(QStringLiteral("rimfonts/c-folder.ttf"));
    for (const char *name : {"a-sans.ttf", "b-serif.ttf", "notes.txt"})
        writeTestFile(folder.filePath(QStringLiteral("rimfonts/") + QLatin1String(name)), "x");
}

// "speed power frequency scan repeat font11 font12 font13 size direction fill outline test".
QString rimRecord(const rim_laser_control_t &r)
{
    // The three fonts go in with one call, which fills %6 to %8 in a single pass. The test text
    // comes last because it may hold blanks or be empty; an empty one leaves the trailing blank
    // seen in the expected strings.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(r.speed)
               .arg(r.power)
               .arg(r.frequency)
               .arg(r.scan)
               .arg(r.repeat)
               .arg(r.font11, r.font12, r.font13)
               .arg(r.font_size) +
           QStringLiteral(" %1 %2 %3 %4")
               .arg(r.direction)
               .arg(r.fill)
               .arg(r.outline)
               .arg(r.test_text);
}

// Reads the stored attributes in the order rimRecord() prints, so both strings can be compared by
// eye. Here fill and outline are "yes" or "no", not 1 or 0, and an empty scan shows as two blanks
// in a row.
QString rimAttributes(const RimRig &rig)
{
    QStringList out;
    for (const char *name : {"speed", "power", "frequency", "scan", "repeat", "font11", "font12",
                             "font13", "fontSize", "direction", "fill", "outline", "test"})
        out << rig.attribute(QStringLiteral("cnc-rimlaser-config"), QLatin1String(name));
    return out.join(QLatin1Char(' '));
}

// The numbers differ from what the page falls back to (1000, 100, 50, 1 and size 20), so a value
// that was not read shows up in the comparison.
const QByteArray FullRimItem =
    rimItem("speed=\"2400\" power=\"80\" frequency=\"30\" scan=\"0.08\" repeat=\"3\" "
            "font11=\"b-serif.ttf\" font12=\"a-sans.ttf\" font13=\"b-serif.ttf\" "
            "fontSize=\"12\" direction=\"1\" fill=\"yes\" outline=\"no\" test=\"SN 0042\"");

} // namespace

// Each test builds its own rig, so no profile or record carries over from one to the next. Qt Test
// runs a "_data" slot first and then calls its partner once per row.
class TstK2Tab2Rimlaser : public QObject
{
    Q_OBJECT

private slots:
    void loadAndAccept_data();
    void loadAndAccept();
    void scanThatIsNoNumber();
    void withoutFontFolder();
    void testButtonsPrintTheRecord();
    void hiddenAcceptWritesNothing();
    void pageAndLoader_data();
    void pageAndLoader();
};

// "record" is the core object's record after the page is shown but before accept; "stored" is the
// item's attributes after accept.
void TstK2Tab2Rimlaser::loadAndAccept_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("stored");
    QTest::newRow("all set")
        << FullRimItem << "2400 80 30 0.08 3 b-serif.ttf a-sans.ttf b-serif.ttf 12 1 1 0 SN 0042"
        << "2400 80 30 0.08 3 b-serif.ttf a-sans.ttf b-serif.ttf 12 1 yes no "
           "SN 0042";
    // Attributes that are missing take the page's defaults: power 100, frequency 50, size 20 and
    // the first font of the list, a-sans.ttf. Accept then writes these defaults to the profile.
    QTest::newRow("no power, no frequency: 100 and 50")
        << rimItem("speed=\"1500\" scan=\"0.1\" repeat=\"1\"")
        << "1500 100 50 0.1 1 a-sans.ttf a-sans.ttf a-sans.ttf 20 0 0 0 "
        << "1500 100 50 0.1 1 a-sans.ttf a-sans.ttf a-sans.ttf 20 0 no no ";
    // Only the lower-case "yes" switches on: "Yes" gives 0 and is written back as "no". The blanks
    // around 900 do no harm, size 120 is clamped to 99, and a missing scan is 0 in the record but
    // stays empty in the profile.
    QTest::newRow("fill spelled Yes")
        << rimItem("fill=\"Yes\" outline=\"yes\" speed=\" 900 \" fontSize=\"120\"")
        << "900 100 50 0 1 a-sans.ttf a-sans.ttf a-sans.ttf 99 0 0 1 "
        << "900 100 50  1 a-sans.ttf a-sans.ttf a-sans.ttf 99 0 no yes ";
    // The record holds the item's font until the accept writes the one shown.
    QTest::newRow("font not in the folder")
        << rimItem("font11=\"missing.ttf\" font12=\"b-serif.ttf\"")
        << "1000 100 50 0 1 missing.ttf b-serif.ttf a-sans.ttf 20 0 0 0 "
        << "1000 100 50  1 a-sans.ttf b-serif.ttf a-sans.ttf 20 0 no no ";
}

void TstK2Tab2Rimlaser::loadAndAccept()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, record);
    QFETCH(QString, stored);
    RimRig rig(items);
    // The fonts must exist before the page is shown, otherwise its lists stay empty, as
    // withoutFontFolder() shows.
    addRimFonts(rig);
    K2Tab2Rimlaser *page = rig.show();
    QCOMPARE(page->font11->count(), 2);
    QCOMPARE(rimRecord(rig.core->rim_laser_control), record);
    page->accept();
    QCOMPARE(rimAttributes(rig), stored);
    // A second round of load and accept must leave the attributes as they are, the empty scan
    // included. It goes through rig.page because the page of the first show is not the one shown
    // now.
    rig.reloadAndShow();
    rig.page->accept();
    QCOMPARE(rimAttributes(rig), stored);
}

// Takes two accepts: the first stores "abc" as typed, puts 0 in the record and leaves 0.05 in the
// edit. The second stores that 0.05 and brings profile and record together again.
void TstK2Tab2Rimlaser::scanThatIsNoNumber()
{
    RimRig rig(FullRimItem);
    addRimFonts(rig);
    K2Tab2Rimlaser *page = rig.show();
    page->scanEdit->setText(QStringLiteral("abc"));
    page->accept();
    QCOMPARE(rig.attribute("cnc-rimlaser-config", "scan"), QStringLiteral("abc"));
    QCOMPARE(rig.core->rim_laser_control.scan, 0.0);
    QCOMPARE(page->scanEdit->text(), QStringLiteral("0.05"));
    page->accept();
    QCOMPARE(rig.attribute("cnc-rimlaser-config", "scan"), QStringLiteral("0.05"));
    QCOMPARE(rig.core->rim_laser_control.scan, 0.05);
}

// With empty lists the record still holds the item's font12 after the show, but accept writes what
// the list shows, which is nothing, so the stored name is lost.
void TstK2Tab2Rimlaser::withoutFontFolder()
{
    RimRig rig(rimItem("font12=\"b-serif.ttf\""));
    K2Tab2Rimlaser *page = rig.show();
    for (const KomboBox *list : {page->font11, page->font12, page->font13})
        QCOMPARE(list->count(), 0);
    QCOMPARE(rig.core->rim_laser_control.font11, QString());
    QCOMPARE(rig.core->rim_laser_control.font12, QStringLiteral("b-serif.ttf"));
    page->accept();
    QCOMPARE(rig.attribute("cnc-rimlaser-config", "font12"), QString());
}

void TstK2Tab2Rimlaser::testButtonsPrintTheRecord()
{
    RimRig rig(FullRimItem);
    addRimFonts(rig);
    K2Tab2Rimlaser *page = rig.show();
    // The capture has to exist before the clicks whose lines it collects.
    LogCapture log;
    QTest::mouseClick(page->testButton1, Qt::LeftButton);
    QTest::mouseClick(page->testButton2, Qt::LeftButton);
    // Both lines give speed, power, frequency and size, then fonts, direction and fill; scan and
    // repeat are in neither. Only the second button's line carries the test text, placed before
    // outline. The filter lets other log lines pass, but these two must come once each and in this
    // order.
    QCOMPARE(log.lines().filter(QStringLiteral("rimLaserTest")),
             (QStringList{"ZelCNC::rimLaserTest1Print() 2400 80 30 12 \"b-serif.ttf\" "
                          "\"a-sans.ttf\" \"b-serif.ttf\" 1 1 0",
                          "ZelCNC::rimLaserTest2Print() 2400 80 30 12 \"b-serif.ttf\" "
                          "\"a-sans.ttf\" \"b-serif.ttf\" 1 1 \"SN 0042\" 0"}));
}

// The profile has no item here, so the speed of 0 at the end also shows that showing the page did
// not put its default of 1000 in the record.
void TstK2Tab2Rimlaser::hiddenAcceptWritesNothing()
{
    RimRig rig;
    addRimFonts(rig);
    K2Tab2Rimlaser *page = rig.show();
    page->speed->setValue(2000);
    page->hide();
    page->accept();
    QVERIFY(!rig.core->getItem("cnc-rimlaser-config"));
    QCOMPARE(rig.core->rim_laser_control.speed, 0);
}

// "loaded" is the record after the profile load alone, "shown" the record once the page has been
// shown on top of it. In the second row speed 9000 becomes 7000, repeat 0 becomes 1 and size -4
// becomes 0, while the missing power and frequency go from 1000 to 100 and 50.
void TstK2Tab2Rimlaser::pageAndLoader_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("shown");
    QTest::newRow("in range: alike")
        << FullRimItem << "2400 80 30 0.08 3 b-serif.ttf a-sans.ttf b-serif.ttf 12 1 1 0 SN 0042"
        << "2400 80 30 0.08 3 b-serif.ttf a-sans.ttf b-serif.ttf 12 1 1 0 SN 0042";
    // The defaults of 1000 and values out of range: the load keeps them, the page clamps.
    QTest::newRow("defaults and ranges")
        << rimItem("speed=\"9000\" repeat=\"0\" fontSize=\"-4\" scan=\" 0.2 \" test=\" A \"")
        << "9000 1000 1000 0.2 0 a-sans.ttf a-sans.ttf a-sans.ttf -4 0 0 0  A "
        << "7000 100 50 0.2 1 a-sans.ttf a-sans.ttf a-sans.ttf 0 0 0 0  A ";
}

void TstK2Tab2Rimlaser::pageAndLoader()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, loaded);
    QFETCH(QString, shown);
    RimRig rig(items);
    addRimFonts(rig);
    // The fonts the page's lists show when the item names none.
    rig.core->rim_laser_control.font11 = rig.core->rim_laser_control.font12 =
        rig.core->rim_laser_control.font13 = QStringLiteral("a-sans.ttf");
    // The load has to run before the show, since showing the page overwrites the same record.
    // Where the item names no font, the load leaves the names set above.
    rig.core->tabrim2laser_init();
    QCOMPARE(rimRecord(rig.core->rim_laser_control), loaded);
    rig.show();
    QCOMPARE(rimRecord(rig.core->rim_laser_control), shown);
}

ZEL_TEST(TstK2Tab2Rimlaser)
#include "tst_k2tab2rimlaser.moc"
