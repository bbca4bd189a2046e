// The height-map log page "Height Map": what it shows of "cnc-height-map" and hands the core
// object's log record, what accept stores, the formats and file names kept out of the logger
// (stored as typed, the record empty), the missing item, accept while hidden, and the page and
// the profile load filling the record alike.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/kheightmap.h>
#include <settings/k2tabheightmap.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>

namespace
{

using HeightMapRig = ShownPageRigOf<K2TabHeightMap, SettingsPageCore>;

// The attribute text goes into the element verbatim, so a caller must already have it quoted and
// escaped for XML. The element's own value stays 0, because the settings under test live in the
// attributes.
QByteArray heightMapItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-height-map\" " + attributes + ">0</value>";
}

// The record: "axes|file name|format|header".
QString heightMapRecord(const ZelCNC &cnc)
{
    // The cast is there because heightMap() is reached through a non-const core; the helper itself
    // just reads the record.
    const KHeightMap &map = *const_cast<ZelCNC &>(cnc).heightMap();
    return QStringList{map.axes, map.fileName, map.numberFormat, map.header}.join(QLatin1Char('|'));
}

// The field order matches heightMapRecord(), so the edits and the record can be compared as
// strings. An empty field leaves two bars side by side: "xy|||" is axes "xy" and three empty
// fields.
QString heightMapEdits(const K2TabHeightMap *page)
{
    return QStringList{page->axesEdit->text(), page->fileNameEdit->text(), page->formatEdit->text(),
                       page->headerEdit->text()}
        .join(QLatin1Char('|'));
}

// Puts the record into a state that refilling it must undo: one point in the list and refreshView
// off. A test that later finds no points and refreshView on knows the record was filled again;
// finding the point still there means it was left alone.
void addLoggedPoint(ZelCNC &cnc)
{
    cnc.heightMap()->points.append(new X3Point(12.5, 40, -0.35));
    cnc.heightMap()->refreshView = false;
}

} // namespace

// The slots share no state: each builds its own HeightMapRig, and with it its own profile and core
// object.
class TstK2TabHeightMap : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void accept_data();
    void accept();
    void withoutItem();
    void hiddenAcceptWritesNothing();
    void pageAndLoaderAgree_data();
    void pageAndLoaderAgree();
};

void TstK2TabHeightMap::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("inch");
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("record");
    // The doubled percent sign is literal text of the profile, not a printf escape. With
    // display_dimension_linear at 0, "%%standard_p2" turns into two decimals, "%1.2f", in both the
    // edit and the record.
    QTest::newRow("standard precision 2")
        << heightMapItem("axes=\"xyz\" filename=\"plate\" format=\"%%standard_p2\" header=\"H\"")
        << 0 << "xyz|plate|%1.2f|H"
        << "xyz|plate|%1.2f|H";
    // The same item with display_dimension_linear at 1 gains one decimal: p2 gives "%1.3f" instead
    // of "%1.2f".
    QTest::newRow("second precision set")
        << heightMapItem("axes=\"xyz\" filename=\"plate\" format=\"%%standard_p2\" header=\"H\"")
        << 1 << "xyz|plate|%1.3f|H"
        << "xyz|plate|%1.3f|H";
    // Axes, file name and format are simplified on load, so " x  y " becomes "x y", while the
    // header keeps its outer blanks.
    QTest::newRow("blanks") << heightMapItem(
                                   "axes=\" x  y \" filename=\" zmap 1 \" format=\"X%8.3f Y%8.3f\" "
                                   "header=\" (probed) \"")
                            << 0 << "x y|zmap 1|X%8.3f Y%8.3f| (probed) "
                            << "x y|zmap 1|X%8.3f Y%8.3f| (probed) ";
    // The edits still show the stored text, so the user can correct it, but the record takes
    // neither the "%s" format nor the name with a folder in it. The header is empty from the
    // start, which leaves "xy|||".
    QTest::newRow("string conversion and a folder")
        << heightMapItem("axes=\"xy\" filename=\"../logs/zmap\" format=\"%s %1.3f\" header=\"\"")
        << 0 << "xy|../logs/zmap|%s %1.3f|"
        << "xy|||";
}

void TstK2TabHeightMap::load()
{
    QFETCH(QByteArray, items);
    QFETCH(int, inch);
    QFETCH(QString, edits);
    QFETCH(QString, record);
    HeightMapRig rig(items);
    // The dimension has to be set before the page is shown, since the format text compared below
    // already depends on it.
    rig.core->display_dimension_linear = inch;
    addLoggedPoint(*rig.core);
    K2TabHeightMap *page = rig.show();
    QCOMPARE(heightMapEdits(page), edits);
    QCOMPARE(heightMapRecord(*rig.core), record);
    QVERIFY(rig.core->heightMap()->points.isEmpty());
    QVERIFY(rig.core->heightMap()->refreshView);
}

// The typed column is split at the bars by accept(), so it needs exactly three of them and no
// field may contain one.
void TstK2TabHeightMap::accept_data()
{
    QTest::addColumn<QString>("typed"); // axes|file name|format|header
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("refusals");
    // Accept treats its two targets differently: the profile gets simplified text, "x y", while
    // the record keeps " x  y " with its blanks. Loading the item again would give the simplified
    // form.
    QTest::newRow("blanks stored simplified, the record as typed")
        << " x  y | zmap | %8.3f  %8.3f |  (map) "
        << "x y|zmap|%8.3f %8.3f|(map)"
        << " x  y | zmap | %8.3f  %8.3f |  (map) " << 0;
    // Three conversions for three axes, so the count fits and it is the kind of conversion, "%s"
    // and "%n", that gets the format refused.
    QTest::newRow("format that is not numbers") << "xyz|plate|%1.3f %s %n|"
                                                << "xyz|plate|%1.3f %s %n|"
                                                << "xyz|plate||" << 1;
    QTest::newRow("more values than axes") << "x|plate|%1.3f %1.3f|"
                                           << "x|plate|%1.3f %1.3f|"
                                           << "x|plate||" << 1;
    // The single "%1.3f" for three axes is accepted here, so fewer values than axes are allowed;
    // the one refusal belongs to the file name.
    QTest::newRow("path") << "xyz|/var/tmp/plate|%1.3f|"
                          << "xyz|/var/tmp/plate|%1.3f|"
                          << "xyz||%1.3f|" << 1;
}

void TstK2TabHeightMap::accept()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, record);
    QFETCH(int, refusals);
    HeightMapRig rig(heightMapItem("axes=\"xyz\" filename=\"old\" format=\"%%standard_p2\""));
    K2TabHeightMap *page = rig.show();
    const QStringList texts = typed.split(QLatin1Char('|'));
    page->axesEdit->setText(texts.at(0));
    page->fileNameEdit->setText(texts.at(1));
    page->formatEdit->setText(texts.at(2));
    page->headerEdit->setText(texts.at(3));
    // The point is added after show(), because loading empties the list too; added earlier, it
    // could not prove that accept() did the clearing.
    addLoggedPoint(*rig.core);
    // Capturing starts after the page has loaded, so the refusals counted below come from
    // accept().
    LogCapture log;
    page->accept();
    auto attribute = [&rig](const char *name) {
        return rig.attribute("cnc-height-map", QLatin1String(name));
    };
    QCOMPARE(QStringList({attribute("axes"), attribute("filename"), attribute("format"),
                          attribute("header")})
                 .join(QLatin1Char('|')),
             stored);
    QCOMPARE(heightMapRecord(*rig.core), record);
    QCOMPARE(log.count(QStringLiteral("height_map:")), refusals);
    QVERIFY(rig.core->heightMap()->points.isEmpty());
    QVERIFY(rig.core->heightMap()->refreshView);
}

// Without an item the page shows empty edits and leaves the record as it was, including the point
// and refreshView. Accept then creates the item with the value 0.
void TstK2TabHeightMap::withoutItem()
{
    HeightMapRig rig;
    KHeightMap &map = *rig.core->heightMap();
    map.axes = QStringLiteral("xy");
    map.numberFormat = QStringLiteral("%1.3f %1.3f");
    addLoggedPoint(*rig.core);
    K2TabHeightMap *page = rig.show();
    QCOMPARE(heightMapEdits(page), QStringLiteral("|||"));
    QCOMPARE(heightMapRecord(*rig.core), QStringLiteral("xy||%1.3f %1.3f|"));
    QCOMPARE(map.points.size(), 1);
    QVERIFY(!map.refreshView);
    page->axesEdit->setText(QStringLiteral("xyz"));
    page->formatEdit->setText(QStringLiteral("%%standard_p3"));
    page->accept();
    // A standard name typed in is stored as such; the next load shows what it stands for.
    QCOMPARE(rig.attribute("cnc-height-map", "format"), QStringLiteral("%%standard_p3"));
    QCOMPARE(rig.value("cnc-height-map"), 0.0);
    // After the reload the edits are read through rig.page, not through the pointer taken before
    // it.
    rig.reloadAndShow();
    QCOMPARE(heightMapEdits(rig.page), QStringLiteral("xyz||%1.3f|"));
}

// The profile starts without the item, so any write by accept() would show as a new item, a
// cleared point list or filled axes.
void TstK2TabHeightMap::hiddenAcceptWritesNothing()
{
    HeightMapRig rig;
    K2TabHeightMap *page = rig.show();
    page->axesEdit->setText(QStringLiteral("xyz"));
    addLoggedPoint(*rig.core);
    page->hide();
    page->accept();
    QVERIFY(!rig.core->getItem("cnc-height-map"));
    QCOMPARE(rig.core->heightMap()->points.size(), 1);
    QVERIFY(rig.core->heightMap()->axes.isEmpty());
}

void TstK2TabHeightMap::pageAndLoaderAgree_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::newRow("standard") << heightMapItem("axes=\"xyz\" filename=\"plate\" "
                                               "format=\"%%standard_p0\" header=\"H \"");
    QTest::newRow("blanks") << heightMapItem("axes=\" z \" filename=\" a  b \" "
                                             "format=\"Z=%+8.3f\" header=\"  \"");
    QTest::newRow("refused") << heightMapItem("axes=\"x\" filename=\"..\" format=\"%d %d\"");
    QTest::newRow("empty") << heightMapItem("");
}

void TstK2TabHeightMap::pageAndLoaderAgree()
{
    QFETCH(QByteArray, items);
    HeightMapRig rig(items);
    rig.core->tabheightmap_init();
    const QString loaded = heightMapRecord(*rig.core);
    KHeightMap &map = *rig.core->heightMap();
    // The dashes overwrite what the loader left, so a field the page failed to fill would differ
    // from the loaded string instead of matching by leftover.
    map.axes = map.fileName = map.numberFormat = map.header = QStringLiteral("-");
    rig.show();
    QCOMPARE(heightMapRecord(*rig.core), loaded);
}

ZEL_TEST(TstK2TabHeightMap)
#include "tst_k2tabheightmap.moc"
