/*
 * Feeds small DXF texts, inline or from fixtures, through the real ASCII reader into a header
 * store or a table entry, then checks what was stored. Text becomes code and value records in
 * feedRecords, and feedEntry hands them to the object's parseCode, so a test covers reading and
 * parsing together. State stays in the object between feeds, and several tests depend on this by
 * feeding one object twice. Typed header reads remove the variable they name, so the order of
 * reads and count checks matters. Table entries are also checked after reset, which must bring
 * back their initial values.
 */
#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/kdxfappid.h>
#include <cam/dxf/kdxfdimstyle.h>
#include <cam/dxf/kdxfheader.h>
#include <cam/dxf/kdxfimagedef.h>
#include <cam/dxf/kdxflayer.h>
#include <cam/dxf/kdxflineweight.h>
#include <cam/dxf/kdxfltype.h>
#include <cam/dxf/kdxftextstyle.h>
#include <cam/dxf/kdxfvport.h>
#include <support/zeltestregistry.h>

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace
{

// Every record of the text bytes handed to `take`, as the file walker hands them on.
template <typename Take> void feedRecords(const QByteArray &bytes, Take take)
{
    // The buffer is declared before the reader because the reader keeps using it, and its data is
    // set before opening because QBuffer refuses new data while open.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    dxfReaderAscii reader(&buffer);
    int code = 0;
    // readRec puts the group code in code and leaves the reader at that record, so take must fetch
    // the value from the reader before the next turn. The loop ends when readRec returns false,
    // which includes the end of the text.
    while (reader.readRec(&code))
        take(code, &reader);
}

// A header store or a table entry given every record of the text bytes.
template <typename Entry> void feedEntry(Entry &entry, const QByteArray &bytes)
{
    // The entry is captured by reference, so parsing changes the caller's object and a later feed
    // continues from where this one stopped.
    feedRecords(bytes, [&entry](int code, dxfReader *reader) { entry.parseCode(code, reader); });
}

QByteArray headerFixture(const char *name)
{
    // ZEL_TEST_DATA must be a string literal, since the compiler joins it with the literal after
    // it.
    QFile file(QStringLiteral(ZEL_TEST_DATA "/dxf/") + QLatin1String(name));
    // qFatal ends the whole run, so a missing fixture can't pass for empty input and cause
    // misleading failures further on.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

} // namespace

// Qt Test finds the private slots by name and runs a function once for each row of the slot with
// the same name plus _data, so the two must be renamed together. The tests share no members; each
// builds its own objects.
class TstKDxfHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerVariables();
    void valueBeforeFirstNineIgnored();
    void typedReadConsumes_data();
    void typedReadConsumes();
    void addReplaces();
    void valuesAfterConsumedVariable();
    void lineWeightClasses_data();
    void lineWeightClasses();
    void layerRecords();
    void lineTypePattern();
    void lineTypeCountBounded_data();
    void lineTypeCountBounded();
    void imageDefinition();
    void extendedData();
    void textStyleAndVport();
    void dimStyle();
};

// The header fixture: a 70 before any 9, $ACADVER "AC1015", a point, a string variable
// followed by 20 and 30, $LTSCALE twice, $DIMUNIT and a double.
void TstKDxfHeader::headerVariables()
{
    KDxfHeader header;
    feedEntry(header, headerFixture("header.dxf"));
    // Six names are stored: the repeated $LTSCALE counts once and the leading 70 adds nothing.
    // Five typed reads follow, which leaves the count of 1 checked at the end.
    QCOMPARE(header.variableCount(), 6);
    QString text;
    QVERIFY(header.getStr(QStringLiteral("$ACADVER"), &text));
    QCOMPARE(text, QStringLiteral("AC1015"));
    KDxfCoord point;
    QVERIFY(header.getCoord(QStringLiteral("$INSBASE"), &point));
    QCOMPARE(point.x, 1.0);
    QCOMPARE(point.y, 2.0);
    QCOMPARE(point.z, 3.0);
    // 20 and 30 after a string variable leave it the string it was.
    const KDxfVariant *layer = header.variable(QStringLiteral("$CLAYER"));
    // variable() only looks and doesn't consume, so the same name can still be read by getStr
    // below. The pointer is used only before that read, which removes the variable.
    QVERIFY(layer);
    QCOMPARE(layer->kind(), KDxfVariant::String);
    QCOMPARE(layer->code(), 8);
    QCOMPARE(layer->stringValue(), QStringLiteral("CUT"));
    QVERIFY(header.getStr(QStringLiteral("$CLAYER"), &text));
    QCOMPARE(text, QStringLiteral("CUT"));
    // Named twice: the second value.
    double scale = 0;
    QVERIFY(header.getDouble(QStringLiteral("$LTSCALE"), &scale));
    QCOMPARE(scale, 0.5);
    // "$ACADVER" changes nothing: $DIMUNIT keeps its name.
    int unit = 0;
    QVERIFY(header.getInt(QStringLiteral("$DIMUNIT"), &unit));
    QCOMPARE(unit, 2);
    QVERIFY(header.variable(QStringLiteral("$DIMSCALE")));
    QCOMPARE(header.variableCount(), 1);
}

void TstKDxfHeader::valueBeforeFirstNineIgnored()
{
    KDxfHeader header;
    // Groups for an integer, a point, a string and a double are given with no name before them,
    // and none of them may create a variable.
    feedEntry(header, " 70\n5\n 10\n1.0\n 20\n2.0\n  1\nA\n 40\n1.5\n");
    QCOMPARE(header.variableCount(), 0);
}

// A read of the wrong kind is false and still removes the variable; a second read finds
// nothing.
void TstKDxfHeader::typedReadConsumes_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("getter"); // 0 double, 1 int, 2 string, 3 coordinate
    QTest::addColumn<bool>("found");
    const QByteArray dbl("  9\n$V\n 40\n1.25\n");
    const QByteArray integer("  9\n$V\n 70\n3\n");
    const QByteArray str("  9\n$V\n  1\nA\n");
    const QByteArray coord("  9\n$V\n 10\n1\n 20\n2\n");
    // A 9 with no value after it still creates the variable, so the count is 1 before the read.
    // The read fails because there is no value, yet it removes the name.
    const QByteArray none("  9\n$V\n");
    QTest::newRow("double by getInt") << dbl << 1 << false;
    QTest::newRow("double by getDouble") << dbl << 0 << true;
    // There is no conversion between numbers: a stored 3 isn't handed out as 3.0.
    QTest::newRow("int by getDouble") << integer << 0 << false;
    QTest::newRow("int by getInt") << integer << 1 << true;
    QTest::newRow("string by getCoord") << str << 3 << false;
    QTest::newRow("string by getStr") << str << 2 << true;
    QTest::newRow("coord by getStr") << coord << 2 << false;
    QTest::newRow("coord by getCoord") << coord << 3 << true;
    QTest::newRow("no value by getStr") << none << 2 << false;
}

void TstKDxfHeader::typedReadConsumes()
{
    QFETCH(QByteArray, records);
    QFETCH(int, getter);
    QFETCH(bool, found);
    KDxfHeader header;
    feedEntry(header, records);
    QCOMPARE(header.variableCount(), 1);
    // The starting values differ from those in the rows, so a failed read that wrote to its output
    // would be noticed.
    double d = -1;
    int i = -1;
    QString s;
    KDxfCoord c;
    const QString name = QStringLiteral("$V");
    // The lambda makes the same read twice into the same variables. Values are compared only after
    // the second, failing read, which also shows that this read leaves the earlier results alone.
    auto read = [&]() {
        switch (getter) {
        case 0:
            return header.getDouble(name, &d);
        case 1:
            return header.getInt(name, &i);
        case 2:
            return header.getStr(name, &s);
        default:
            return header.getCoord(name, &c);
        }
    };
    QCOMPARE(read(), found);
    QCOMPARE(header.variableCount(), 0);
    QVERIFY(!read());
    if (found) {
        switch (getter) {
        case 0:
            QCOMPARE(d, 1.25);
            break;
        case 1:
            QCOMPARE(i, 3);
            break;
        case 2:
            QCOMPARE(s, QStringLiteral("A"));
            break;
        default:
            QCOMPARE(c.x, 1.0);
            QCOMPARE(c.y, 2.0);
            // The record gave only 10 and 20, so z stays 0.
            QCOMPARE(c.z, 0.0);
            break;
        }
    } else {
        QCOMPARE(d, -1.0);
        QCOMPARE(i, -1);
        QCOMPARE(s, QString());
    }
}

// An add replaces what is stored under the name and takes the value groups after it.
void TstKDxfHeader::addReplaces()
{
    KDxfHeader header;
    header.addStr(QStringLiteral("$A"), QStringLiteral("x"), 1);
    // The second add under $A changes its kind from string to double and its code from 1 to 40;
    // the store ends with three names, not four.
    header.addDouble(QStringLiteral("$A"), 2.5, 40);
    header.addInt(QStringLiteral("$B"), 4, 70);
    header.addCoord(QStringLiteral("$C"), KDxfCoord(1, 0, 0), 10);
    // The groups go to $C because it was added last: (1, 0, 0) becomes (1, 7, 8). Another add
    // placed after it would take them instead.
    feedEntry(header, " 20\n7\n 30\n8\n");
    QCOMPARE(header.variableCount(), 3);
    const KDxfVariant *a = header.variable(QStringLiteral("$A"));
    QCOMPARE(a->kind(), KDxfVariant::Double);
    QCOMPARE(a->code(), 40);
    QCOMPARE(a->doubleValue(), 2.5);
    KDxfCoord c;
    QVERIFY(header.getCoord(QStringLiteral("$C"), &c));
    QCOMPARE(c.y, 7.0);
    QCOMPARE(c.z, 8.0);
}

// Value groups after the variable being read was consumed go nowhere.
void TstKDxfHeader::valuesAfterConsumedVariable()
{
    KDxfHeader header;
    feedEntry(header, "  9\n$P\n 10\n1\n");
    KDxfCoord c;
    QVERIFY(header.getCoord(QStringLiteral("$P"), &c));
    // This second feed has no 9, so the groups could only belong to $P. Since $P is gone, none of
    // them may bring it back or create a new variable.
    feedEntry(header, " 20\n5\n 40\n1\n  1\nA\n");
    QCOMPARE(header.variableCount(), 0);
}

void TstKDxfHeader::lineWeightClasses_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // Each pair is the value in the file and the expected class. Neighbouring values pin the
    // borders between classes: 2 gives 0 but 3 gives 1, 26 gives 7 but 27 gives 8, and 204 gives
    // 22 but 205 gives 23. Large values stay at 23, and the three negative ones have classes of
    // their own.
    const int rows[][2] = {{25, 7},   {211, 23}, {-3, 31},  {-1, 29},  {-2, 30},  {0, 0},  {2, 0},
                           {3, 1},    {6, 1},    {7, 2},    {21, 6},   {22, 7},   {26, 7}, {27, 8},
                           {100, 17}, {180, 22}, {204, 22}, {205, 23}, {2000, 23}};
    for (const auto &row : rows)
        QTest::addRow("%d", row[0]) << row[0] << row[1];
}

void TstKDxfHeader::lineWeightClasses()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(KDxfLineWeight::fromDxf(value), expected);
    KDxfLayer layer;
    // The same value is sent through group 370, to show that the layer stores the class and not
    // the raw number.
    feedEntry(layer, "370\n" + QByteArray::number(value) + "\n");
    QCOMPARE(layer.lineWeight, expected);
}

void TstKDxfHeader::layerRecords()
{
    KDxfLayer layer;
    QCOMPARE(layer.tType, KDxfTableEntry::Layer);
    feedEntry(layer, "  2\nCUT 1\n 70\n4\n  6\nDASHED\n 62\n-3\n420\n16711680\n290\n0\n370\n50\n"
                     "390\nF\n347\nA1\n  5\n1F\n330\n2\n1000\nnote\n");
    QCOMPARE(layer.name, QStringLiteral("CUT 1"));
    QCOMPARE(layer.flags, 4);
    QCOMPARE(layer.lineType, QStringLiteral("DASHED"));
    // The sign is kept as read; DXF uses a negative colour number for a layer that is switched
    // off.
    QCOMPARE(layer.color, -3);
    // 16711680 is 0xFF0000, the 24-bit colour kept beside the indexed colour without replacing it.
    QCOMPARE(layer.color24, 16711680);
    QCOMPARE(layer.plotFlag, false);
    QCOMPARE(layer.lineWeight, 11);
    QCOMPARE(layer.plotStyleHandle, QStringLiteral("F"));
    QCOMPARE(layer.materialHandle, QStringLiteral("A1"));
    // Only the 1000 record counts as extended data; the 5 and 330 before it add nothing here. The
    // cast gives QCOMPARE two operands of the same type.
    QCOMPARE(int(layer.extData.size()), 1);
    layer.reset();
    QCOMPARE(layer.name, QString());
    QCOMPARE(layer.flags, 0);
    QCOMPARE(layer.lineType, QStringLiteral("CONTINUOUS"));
    QCOMPARE(layer.color, 7);
    QCOMPARE(layer.color24, -1);
    QCOMPARE(layer.plotFlag, true);
    QCOMPARE(layer.lineWeight, 31);
    QCOMPARE(layer.plotStyleHandle, QString());
    QCOMPARE(layer.materialHandle, QString());
    QVERIFY(layer.extData.empty());
}

// 0.5, -0.25, 0: 3 elements, 0.75 long; the 73 and 40 of the file give way to the elements.
void TstKDxfHeader::lineTypePattern()
{
    KDxfLType ltype;
    feedEntry(ltype, headerFixture("ltype.dxf"));
    QCOMPARE(ltype.name, QStringLiteral("DASHED"));
    QCOMPARE(ltype.description, QStringLiteral("Dashed __ __ __"));
    // Until update is called, the count and length are the file's own claims, even though only
    // three elements were read.
    QCOMPARE(ltype.elementCount, 2000000000);
    QCOMPARE(ltype.patternLength, 9.5);
    QCOMPARE(ltype.patternIndex, 3);
    // update derives both from the elements: the length is the sum of absolute values, 0.5 + 0.25
    // + 0 = 0.75, while the pattern itself keeps its signs.
    ltype.update();
    QCOMPARE(ltype.elementCount, 3);
    QCOMPARE(ltype.patternLength, 0.75);
    QCOMPARE(ltype.pattern, (std::vector<double>{0.5, -0.25, 0.0}));
    ltype.reset();
    QVERIFY(ltype.pattern.empty());
    QCOMPARE(ltype.patternIndex, 0);
    // With no elements, update must give zero for both instead of keeping earlier results.
    ltype.update();
    QCOMPARE(ltype.elementCount, 0);
    QCOMPARE(ltype.patternLength, 0.0);
}

// A count from the file makes room for at most 1,024 elements; more still come one by one.
void TstKDxfHeader::lineTypeCountBounded_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("elements");
    QTest::newRow("2,000,000,000") << 2000000000 << 2;
    // A negative count must not reach the reservation, where conversion to an unsigned size would
    // make it enormous. The element after it is still stored.
    QTest::newRow("negative") << -5 << 1;
    // 1,100 is above the reservation limit, which shows that the limit bounds only the memory set
    // aside in advance and not the number of elements accepted.
    QTest::newRow("1,100 given, 1,100 elements") << 1100 << 1100;
}

void TstKDxfHeader::lineTypeCountBounded()
{
    QFETCH(int, count);
    QFETCH(int, elements);
    QByteArray records = " 73\n" + QByteArray::number(count) + "\n";
    KDxfLType ltype;
    feedEntry(ltype, records);
    // Capacity is checked between the two feeds, after the count but before any element, because
    // 1,100 elements would rightly push it past the limit.
    QVERIFY(ltype.pattern.capacity() <= size_t(KDxfLType::MaxReserved));
    QByteArray pattern;
    for (int i = 0; i < elements; ++i)
        pattern += " 49\n1\n";
    feedEntry(ltype, pattern);
    QCOMPARE(int(ltype.pattern.size()), elements);
    QCOMPARE(ltype.patternIndex, elements);
    // The elements don't alter the count from the file; that happens only in update, which isn't
    // called here.
    QCOMPARE(ltype.elementCount, count);
}

void TstKDxfHeader::imageDefinition()
{
    KDxfImageDef image;
    QCOMPARE(image.tType, KDxfTableEntry::ImageDef);
    feedEntry(image, "  1\nplate.png\n 10\n640\n 20\n480\n 11\n0.1\n 12\n0.2\n 21\n0.3\n"
                     "280\n1\n281\n5\n");
    QCOMPARE(image.fileName, QStringLiteral("plate.png"));
    QCOMPARE(image.sizeU, 640.0);
    QCOMPARE(image.sizeV, 480.0);
    QCOMPARE(image.pixelSizeU, 0.1);
    // The 0.3 comes from group 21. The 0.2 of group 12, read before it, ends up in neither pixel
    // size.
    QCOMPARE(image.pixelSizeV, 0.3);
    QCOMPARE(image.loaded, 1);
    QCOMPARE(image.resolutionUnits, 5);
}

// 1020 without a 1010 before it is ignored; a point takes its y and z, and after its z the
// next 1020 has no point to go to.
void TstKDxfHeader::extendedData()
{
    KDxfAppId entry;
    QCOMPARE(entry.tType, KDxfTableEntry::AppId);
    feedEntry(entry, "1020\n9\n1030\n9\n1001\nZELCNC\n1010\n1\n1020\n2\n1030\n3\n1021\n4\n"
                     "1040\n0.5\n1070\n12\n1071\n70000\n1002\n{\n1011\n5\n1021\n6\n1006\nno\n");
    // Fourteen records give seven entries. Three are folded into points, and four are dropped: the
    // leading 1020 and 1030, the 1021 after the finished point, and the 1006.
    QCOMPARE(int(entry.extData.size()), 7);
    const auto &x = entry.extData;
    QCOMPARE(x[0]->kind(), KDxfVariant::String);
    QCOMPARE(x[0]->code(), 1001);
    QCOMPARE(x[0]->stringValue(), QStringLiteral("ZELCNC"));
    QCOMPARE(x[1]->kind(), KDxfVariant::Coord);
    QCOMPARE(x[1]->code(), 1010);
    QCOMPARE(x[1]->coordValue().x, 1.0);
    // y is still 2 because the 1021 with 4 came after z had closed the point.
    QCOMPARE(x[1]->coordValue().y, 2.0);
    QCOMPARE(x[1]->coordValue().z, 3.0);
    QCOMPARE(x[2]->kind(), KDxfVariant::Double);
    QCOMPARE(x[2]->doubleValue(), 0.5);
    QCOMPARE(x[3]->kind(), KDxfVariant::Integer);
    QCOMPARE(x[3]->intValue(), 12);
    // 70000 doesn't fit in 16 bits, so group 1071 must be read as a wider integer.
    QCOMPARE(x[4]->intValue(), 70000);
    QCOMPARE(x[4]->code(), 1071);
    QCOMPARE(x[5]->stringValue(), QStringLiteral("{"));
    QCOMPARE(x[6]->code(), 1011);
    QCOMPARE(x[6]->coordValue().x, 5.0);
    QCOMPARE(x[6]->coordValue().y, 6.0);
    entry.reset();
    QVERIFY(entry.extData.empty());
    // After a reset the point of the entry before is gone too.
    feedEntry(entry, "1021\n4\n");
    // The 1011 point above never got a z, so it was still open for more coordinates when reset was
    // called. The 1021 must not reach it or create an entry.
    QVERIFY(entry.extData.empty());
}

void TstKDxfHeader::textStyleAndVport()
{
    KDxfTextstyle style;
    QCOMPARE(style.fontFile, QStringLiteral("txt"));
    feedEntry(style, "  2\nISO\n 40\n2.5\n 41\n0.8\n 50\n15\n 71\n2\n 42\n3.5\n  3\nisocp.shx\n"
                     "  4\nbig.shx\n1071\n34\n");
    QCOMPARE(style.height, 2.5);
    QCOMPARE(style.widthFactor, 0.8);
    QCOMPARE(style.obliqueAngle, 15.0);
    QCOMPARE(style.generationFlags, 2);
    QCOMPARE(style.lastHeight, 3.5);
    QCOMPARE(style.fontFile, QStringLiteral("isocp.shx"));
    QCOMPARE(style.bigFontFile, QStringLiteral("big.shx"));
    QCOMPARE(style.fontFamily, 34);
    // 1071 is the font family here, not extended data.
    QVERIFY(style.extData.empty());
    style.reset();
    QCOMPARE(style.widthFactor, 1.0);
    QCOMPARE(style.lastHeight, 1.0);
    QCOMPARE(style.fontFile, QStringLiteral("txt"));
    QCOMPARE(style.fontFamily, 0);

    KDxfVport vport;
    QCOMPARE(vport.center.x, 0.651828);
    QCOMPARE(vport.center.y, -0.16);
    QCOMPARE(vport.viewHeight, 5.13732);
    QCOMPARE(vport.aspectRatio, 2.4426877);
    QCOMPARE(vport.circleZoom, 100);
    QCOMPARE(vport.gridBehavior, 7);
    // Coordinates are matched by code, not by position: 16, 26 and 36 form the view direction, and
    // 12 and 22 the centre. The 30 lying between them must not change its z or that of the lower
    // left corner.
    feedEntry(vport, " 16\n1\n 26\n2\n 36\n3\n 30\n9\n 12\n5\n 22\n6\n 76\n1\n 73\n0\n");
    QCOMPARE(vport.viewDirection.x, 1.0);
    QCOMPARE(vport.viewDirection.y, 2.0);
    QCOMPARE(vport.viewDirection.z, 3.0);
    // QCOMPARE allows a small difference between doubles, but against 0.0 only an exact zero
    // passes.
    QCOMPARE(vport.lowerLeft.z, 0.0);
    QCOMPARE(vport.center.x, 5.0);
    QCOMPARE(vport.center.y, 6.0);
    QCOMPARE(vport.gridOn, 1);
    QCOMPARE(vport.fastZoom, 0);
    vport.reset();
    QCOMPARE(vport.viewDirection.z, 1.0);
    QCOMPARE(vport.upperRight.x, 1.0);
    QCOMPARE(vport.snapSpacing.y, 10.0);
    QCOMPARE(vport.fastZoom, 1);
    QCOMPARE(vport.ucsIcon, 3);
}

void TstKDxfHeader::dimStyle()
{
    KDxfDimstyle dim;
    QCOMPARE(dim.dimscale, 1.0);
    QCOMPARE(dim.dimasz, 0.18);
    QCOMPARE(dim.dimexo, 0.0625);
    QCOMPARE(dim.dimaltf, 25.4);
    // The separator is held as a character code, so it is compared as an integer.
    QCOMPARE(dim.dimdsep, int('.'));
    QCOMPARE(dim.dimtxsty, QStringLiteral("Standard"));
    QCOMPARE(dim.dimlwd, -2);
    QCOMPARE(dim.dimlwe, -2);
    QCOMPARE(dim.dimfit, 3);
    feedEntry(dim, "  2\nISO-25\n  3\nx\n105\n27\n 40\n2\n 49\n3\n140\n2.5\n148\n0.5\n 71\n1\n"
                   "179\n2\n270\n4\n290\n1\n340\nS1\n344\nB2\n371\n5\n");
    QCOMPARE(dim.name, QStringLiteral("ISO-25"));
    QCOMPARE(dim.dimscale, 2.0);
    QCOMPARE(dim.dimfxl, 3.0);
    QCOMPARE(dim.dimtxt, 2.5);
    QCOMPARE(dim.dimaltrnd, 0.5);
    QCOMPARE(dim.dimtol, 1);
    QCOMPARE(dim.dimadec, 2);
    QCOMPARE(dim.dimunit, 4);
    QCOMPARE(dim.dimfxlon, 1);
    // The text of group 340 replaces the default name as it stands, without being looked up.
    QCOMPARE(dim.dimtxsty, QStringLiteral("S1"));
    QCOMPARE(dim.dimblk2, QStringLiteral("B2"));
    // The 371 in the records leaves this field at its initial -2.
    QCOMPARE(dim.dimlwd, -2);
    dim.reset();
    QCOMPARE(dim.dimscale, 1.0);
    QCOMPARE(dim.dimunit, 2);
    QCOMPARE(dim.dimtxsty, QStringLiteral("Standard"));
    QCOMPARE(dim.dimblk2, QString());
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file. Without it the meta-object code would be missing and the test wouldn't link.
ZEL_TEST(TstKDxfHeader)
#include "tst_kdxfheader.moc"
