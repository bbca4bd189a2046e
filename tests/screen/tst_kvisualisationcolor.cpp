#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kvisualisationcolor.h>
#include <support/colortablescope.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The toolpath colour table: the three lookups over codes in and out of range, with and
// without an entry of their own, tool 1 or the first entry as the fallback, a later entry of
// one code over an earlier one, the 3D colours with the path opacity, and the start state the
// views paint with before any settings window filled the table.
class TstKVisualisationColor : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void threeDColour_data();
    void threeDColour();
    void resetEmptiesTheTable();
    void startStateFromTheProfile();
};

namespace
{

// Entries "code;colour;width;widthH;colourH" into Colors, then the table filled from them.
void fillTableWith(const QStringList &entries)
{
    for (const QString &text : entries) {
        const QStringList f = text.split(QLatin1Char(';'));
        auto *entry = new KVisualisationColor(QColor(f.at(1)));
        entry->code = f.at(0).toInt();
        entry->width = f.at(2).toInt();
        entry->widthH = f.at(3).toInt();
        entry->colorH = QColor(f.at(4));
        Colors.append(entry);
    }
    resetColorTable();
    fillColorTable();
}

const QString Tool1 = QStringLiteral("1;#ff0000;2;4;#00ff00");
const QString Tool5 = QStringLiteral("5;#0000ff;3;5;#ffff00");

} // namespace

void TstKVisualisationColor::lookups_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("colour");   // 2D; "rapid" for VisColorG0
    QTest::addColumn<double>("width");     // the caller presets 7
    QTest::addColumn<QString>("colourH");
    QTest::addColumn<double>("widthH");
    QTest::addColumn<int>("entry3D");      // the entry of Colors whose rgba getColor3D gives
    for (int code : {-1, 100, 150, 65535})
        QTest::addRow("code %d as 1", code)
            << QStringList{Tool5, Tool1} << code << "#ff0000" << 2.0 << "#00ff00" << 4.0 << 1;
    QTest::newRow("code 1") << QStringList{Tool5, Tool1} << 1 << "#ff0000" << 2.0 << "#00ff00"
                            << 4.0 << 1;
    QTest::newRow("code 5") << QStringList{Tool5, Tool1} << 5 << "#0000ff" << 3.0 << "#ffff00"
                            << 5.0 << 0;
    QTest::newRow("rapid, width of slot 0") << QStringList{Tool1, Tool5} << 0 << "rapid" << 1.0
                                            << "rapid" << 1.0 << 0;
    QTest::newRow("entry of code 0 sets the width only")
        << QStringList{Tool1, "0;#123456;6;8;#654321"} << 0 << "rapid" << 6.0 << "rapid" << 8.0
        << 1;
    QTest::newRow("no entry: tool 1, width kept")
        << QStringList{Tool5, Tool1} << 40 << "#ff0000" << 7.0 << "#00ff00" << 7.0 << 1;
    QTest::newRow("no entry, no tool 1: the first entry")
        << QStringList{"7;#00ffff;9;9;#ffffff", Tool5} << 40 << "#00ffff" << 7.0 << "#ffffff"
        << 7.0 << 0;
    QTest::newRow("code -1 without tool 1: the first entry")
        << QStringList{"7;#00ffff;9;9;#ffffff", Tool5} << -1 << "#00ffff" << 7.0 << "#ffffff"
        << 7.0 << 0;
    QTest::newRow("two entries of one code: the later")
        << QStringList{Tool5, "5;#ff00ff;9;11;#ffffff", Tool1} << 5 << "#ff00ff" << 9.0
        << "#ffffff" << 11.0 << 1;
    QTest::newRow("entry of code 150 has no slot")
        << QStringList{"150;#ff00ff;9;11;#ffffff", Tool1} << 150 << "#ff0000" << 2.0
        << "#00ff00" << 4.0 << 1;
    QTest::newRow("entry of code 150 alone: the fallback")
        << QStringList{"150;#ff00ff;9;11;#ffffff"} << 3 << "#ff00ff" << 7.0 << "#ffffff" << 7.0
        << 0;
}

void TstKVisualisationColor::lookups()
{
    QFETCH(QStringList, entries);
    QFETCH(int, code);
    QFETCH(QString, colour);
    QFETCH(double, width);
    QFETCH(QString, colourH);
    QFETCH(double, widthH);
    QFETCH(int, entry3D);
    ColorTableScope scope;
    VisColorG0 = QColor(QStringLiteral("#a0a0a0"));
    fillTableWith(entries);

    double w = 7;
    const KVisualisationColor *c = getColor2D(code, w);
    QVERIFY(c);
    if (colour == QLatin1String("rapid"))
        QCOMPARE(c, &VisColorG0);
    else
        QCOMPARE(c->name(), colour);
    QCOMPARE(w, width);
    w = 7;
    const QColor *h = getColorH2D(code, w);
    QVERIFY(h);
    if (colourH == QLatin1String("rapid"))
        QCOMPARE(h, static_cast<QColor *>(&VisColorG0));
    else
        QCOMPARE(h->name(), colourH);
    QCOMPARE(w, widthH);
    QCOMPARE(getColor3D(code), Colors.at(entry3D)->rgba);
}

void TstKVisualisationColor::threeDColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<float>("opacity");
    QTest::addColumn<QVector<float>>("rgba");
    QTest::newRow("opaque red, half opacity")
        << QColor(255, 0, 0, 255) << 0.5f << QVector<float>{0.99609375f, 0, 0, 0.498046875f};
    QTest::newRow("brown, quarter opacity")
        << QColor(128, 64, 32, 255) << 0.25f
        << QVector<float>{0.5f, 0.25f, 0.125f, 0.2490234375f};
    QTest::newRow("half alpha, full opacity")
        << QColor(0, 0, 255, 128) << 1.0f << QVector<float>{0, 0, 0.99609375f, 0.5f};
}

void TstKVisualisationColor::threeDColour()
{
    QFETCH(QColor, colour);
    QFETCH(float, opacity);
    QFETCH(QVector<float>, rgba);
    ColorTableScope scope;
    ZelCNC cnc;
    cnc.view3dData.path_tuning = opacity;
    auto *entry = new KVisualisationColor(colour);
    entry->code = 3;
    Colors.append(entry);
    resetColorTable();
    fillColorTable();
    const float *got = getColor3D(3);
    QCOMPARE(QVector<float>(got, got + 4), rgba);
    // Computed at the fill: a later opacity reaches the entries at the next fill only.
    cnc.view3dData.path_tuning = 1.0f;
    QCOMPARE(QVector<float>(got, got + 4), rgba);
}

void TstKVisualisationColor::resetEmptiesTheTable()
{
    ColorTableScope scope;
    fillTableWith({"0;#123456;6;8;#654321", Tool1, Tool5});
    resetColorTable();
    QVERIFY(!ColorT1 && !ColorT1H && !tColorT1);
    for (int n = 0; n < VisualisationCodes; ++n) {
        QVERIFY(!tColors[n] && !tColorsH[n] && !tColors3[n]);
        QCOMPARE(tWidth[n], 1.0);
        QCOMPARE(tWidthH[n], 1.0);
    }
}

// Before a settings window exists the views paint with the profile's 2D set: its background,
// and its tool colour for tool 1 and, as the 2D fallback, for every other code.
void TstKVisualisationColor::startStateFromTheProfile()
{
    ColorTableScope scope;
    ZelCNC cnc;
    cnc.addItem(QStringLiteral("cnc-interface-2d-color-background"), QStringLiteral("0;0;0.2;1"));
    cnc.addItem(QStringLiteral("cnc-interface-2d-color-g123"), QStringLiteral("1;0.5;0;1"));
    cnc.addItem(QStringLiteral("cnc-interface-2d-width-line-g123"), QStringLiteral("2"));
    loadVisualisationColors();
    QCOMPARE(QColor(VisColorBg), QColor(0, 0, 51));
    QVERIFY(VisColorFill.isValid() && VisColorG0.isValid() && VisColorBgHighlight.isValid());
    QVERIFY(RulerColor.isValid() && RulerBgColor.isValid());
    for (int code : {1, 42, -1, 100}) {
        double w = 5;
        const KVisualisationColor *c = getColor2D(code, w);
        QVERIFY(c);
        QCOMPARE(QColor(*c), QColor(255, 128, 0));
        QCOMPARE(w, code == 42 ? 5.0 : 2.0);
        QVERIFY(getColorH2D(code, w));
        QVERIFY(getColor3D(code));
    }
    // The preview keeps its own start colours: tool 1 green, others the 3D path colour.
    QCOMPARE(getColor3D(100), getColor3D(1));
    QCOMPARE(getColor3D(1)[1], 0.9f);
    QCOMPARE(getColor3D(42), cnc.view3dData.path_color);
    QVERIFY(Colors.isEmpty());
}

ZEL_TEST(TstKVisualisationColor)
#include "tst_kvisualisationcolor.moc"
