/*
 * Checks how the attributes of a KXmlItem shape a QLabel through parseDisplayAttributes(), and how
 * render64() paints an SVG file into a pixmap. The attribute tests fill an item from "name=value"
 * strings with setItemAttributes(), apply it to a label and read the label's properties back.
 * Colour codes are looked up in the global EnumeratedColors table, which init() resets before each
 * row. Several rows fix which attribute wins when more than one names the same property.
 */
#include <core/gui/czelcolorcode.h>
#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QLabel>
#include <QPixmap>
#include <QtTest>

// The colour of a role, checked to be the same in every colour group.
static QColor roleColor(const QLabel &label, QPalette::ColorRole role)
{
    // Differing groups give an invalid colour, so a colour that was set for the active group alone
    // fails the comparison in colours().
    const QPalette palette = label.palette();
    const QColor active = palette.color(QPalette::Active, role);
    if (palette.color(QPalette::Inactive, role) != active ||
        palette.color(QPalette::Disabled, role) != active)
        return QColor();
    return active;
}

class TstDisplayAttributes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sizes_data();
    void sizes();
    void colours_data();
    void colours();
    void alignment_data();
    void alignment();
    void font();
    void renderTurnsTheSvg();
    void renderWithoutSvgLeavesTransparent();
};

void TstDisplayAttributes::init()
{
    EnumeratedColors = {{"##fg", "#ff0000"}, {"##bg-x", "#0000ff"}};
}

void TstDisplayAttributes::sizes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // The maximum size of a widget that has no limit set, so it stands for "not restricted" in the
    // rows.
    const int free = QWIDGETSIZE_MAX;
    QTest::newRow("none") << QStringList{} << free << free;
    // Numbers follow the C prefixes: 0x20 is 32 here, and 010 in the octal row below is 8.
    QTest::newRow("hexadecimal width") << QStringList{"displayWidth=0x20"} << 32 << free;
    QTest::newRow("width not a number") << QStringList{"displayWidth=abc"} << free << free;
    QTest::newRow("table width, octal") << QStringList{"tableWidth=010"} << 8 << free;
    // displayWidth wins although tableWidth comes first in the list, so the order of the
    // attributes does not decide.
    QTest::newRow("display width first")
        << QStringList{"tableWidth=50", "displayWidth=60"} << 60 << free;
    QTest::newRow("empty display width counts as absent")
        << QStringList{"displayWidth=", "tableWidth=50"} << 50 << free;
    QTest::newRow("display height first")
        << QStringList{"height=20", "displayHeight=30"} << free << 30;
    QTest::newRow("height") << QStringList{"height=25"} << free << 25;
}

void TstDisplayAttributes::sizes()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, width);
    QFETCH(int, height);
    QLabel label;
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, attributes);
    parseDisplayAttributes(&label, &item);
    QCOMPARE(label.maximumWidth(), width);
    QCOMPARE(label.maximumHeight(), height);
    // A given width fixes the label, with minimum and maximum equal. Without one the minimum is
    // not checked.
    if (width != QWIDGETSIZE_MAX)
        QCOMPARE(label.minimumWidth(), width);
    // Background filling and word wrap must be on in each row, even when the item has no
    // attributes.
    QVERIFY(label.autoFillBackground());
    QVERIFY(label.wordWrap());
}

// An invalid QColor() as the expected value means that the label must keep the colour it had
// before.
void TstDisplayAttributes::colours_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");

    QTest::newRow("codes") << QStringList{"fgColor=##fg", "bgColor= ##bg-x "} << QColor(255, 0, 0)
                           << QColor(0, 0, 255);
    QTest::newRow("names") << QStringList{"fgColor=green", "bgColor=#123456"} << QColor(0, 128, 0)
                           << QColor(0x12, 0x34, 0x56);
    // In 0x7f00ff00 the top byte 7f is the alpha and is dropped, which leaves 00ff00, green. The
    // decimal 255 is 0x0000ff, blue.
    QTest::newRow("numbers, alpha ignored") << QStringList{"fgColor=0x7f00ff00", "bgColor=255"}
                                            << QColor(0, 255, 0) << QColor(0, 0, 255);
    QTest::newRow("unknown code is black")
        << QStringList{"fgColor=##nothing"} << QColor(0, 0, 0) << QColor();
    // Neither a word that is no colour name nor a negative number changes the label.
    QTest::newRow("neither colour nor number")
        << QStringList{"fgColor=reddish", "bgColor=-1"} << QColor() << QColor();
}

void TstDisplayAttributes::colours()
{
    QFETCH(QStringList, attributes);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QLabel label;
    // Read before parsing, as the reference for rows that expect no change. It may be invalid
    // itself if the default palette differs between groups; the comparison still holds when
    // nothing is set.
    const QColor fgBefore = roleColor(label, label.foregroundRole());
    const QColor bgBefore = roleColor(label, label.backgroundRole());
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, attributes);
    parseDisplayAttributes(&label, &item);
    QCOMPARE(roleColor(label, label.foregroundRole()),
             foreground.isValid() ? foreground : fgBefore);
    QCOMPARE(roleColor(label, label.backgroundRole()),
             background.isValid() ? background : bgBefore);
    QVERIFY(label.autoFillBackground());
}

// The numbers are Qt::Alignment flags: left 0x1, right 0x2, hcenter 0x4, top 0x20, bottom 0x40,
// vcenter 0x80. Centred both ways is 0x4 | 0x80 = 0x84.
void TstDisplayAttributes::alignment_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("alignment");

    QTest::newRow("none is centred") << QStringList{} << 0x84;
    QTest::newRow("left top") << QStringList{"alignment=left top"} << (0x1 | 0x20);
    QTest::newRow("hcenter vcenter") << QStringList{"alignment=hcenter vcenter"} << 0x84;
    QTest::newRow("right bottom") << QStringList{"labelAlignment=right|bottom"} << (0x2 | 0x40);
    // "_center" does not add to left: the 0x1 is gone from the result.
    QTest::newRow("_center replaces left") << QStringList{"alignment=left_center"} << 0x84;
    // The winning attribute is used alone; right and top from the other two are not merged in.
    QTest::newRow("display alignment first")
        << QStringList{"alignment=right", "labelAlignment=top", "displayAlignment=left"} << 0x1;
    // An attribute with no known word clears the alignment to 0 and does not fall back to the
    // centred default.
    QTest::newRow("unknown words give 0") << QStringList{"alignment=middle"} << 0;
    QTest::newRow("case-sensitive") << QStringList{"alignment=Left"} << 0;
}

void TstDisplayAttributes::alignment()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, alignment);
    QLabel label;
    // A start value that no row expects, so a call that left the alignment alone would fail.
    label.setAlignment(Qt::AlignRight);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, attributes);
    parseDisplayAttributes(&label, &item);
    QCOMPARE(int(label.alignment()), alignment);
}

// One label passes through three items, so each step starts from the font that the step before
// left. The order of the blocks matters.
void TstDisplayAttributes::font()
{
    QLabel label;
    QFont start = label.font();
    start.setPixelSize(11);
    start.setItalic(true);
    label.setFont(start);

    KXmlItem plain(KXmlItem::cfg_doublespinbox);
    // fontSize takes precedence over displayFontSize even when it is 0, and 0 sets no size: the
    // label keeps 11 and does not get 30.
    setItemAttributes(plain, {"fontSize=0", "displayFontSize=30"});
    parseDisplayAttributes(&label, &plain);
    QCOMPARE(label.font().pixelSize(), 11);
    QVERIFY(label.font().italic());

    KXmlItem styled(KXmlItem::cfg_doublespinbox);
    setItemAttributes(styled, {"displayFontSize=17", "fontStyle=bold italic", "fontFamily=Serif"});
    parseDisplayAttributes(&label, &styled);
    QCOMPARE(label.font().pixelSize(), 17);
    // 75 is QFont::Bold; the 50 expected further down is QFont::Normal.
    QCOMPARE(label.font().weight(), 75);
    QVERIFY(label.font().italic());
    QCOMPARE(label.font().family(), QString("Serif"));

    KXmlItem normal(KXmlItem::cfg_doublespinbox);
    // "regular" must take back the bold and italic that the previous item set.
    setItemAttributes(normal, {"fontSize=20", "fontStyle=regular"});
    parseDisplayAttributes(&label, &normal);
    QCOMPARE(label.font().pixelSize(), 20);
    QCOMPARE(label.font().weight(), 50);
    QVERIFY(!label.font().italic());
    QVERIFY(label.wordWrap());
}

void TstDisplayAttributes::renderTurnsTheSvg()
{
    // The SVG is red in its top-left 32 x 16 corner; turned clockwise that corner lies at
    // x 48 to 64, y 0 to 32.
    QPixmap pixmap(64, 64);
    // The blue shows whether render64() clears the pixmap first: points outside the red corner
    // must come out transparent, not blue.
    pixmap.fill(Qt::blue);
    render64(&pixmap, QStringLiteral(ZEL_TEST_DATA "/corner.svg"), 64);
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixelColor(56, 8), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(56, 28), QColor(255, 0, 0));
    // Without the turn this point would lie in the red corner. The next two points lie just below
    // and to the left of the turned corner.
    QCOMPARE(image.pixelColor(8, 8).alpha(), 0);
    QCOMPARE(image.pixelColor(56, 40).alpha(), 0);
    QCOMPARE(image.pixelColor(40, 8).alpha(), 0);
}

void TstDisplayAttributes::renderWithoutSvgLeavesTransparent()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    // Must come before the call. It swallows the expected warning and also makes the test fail if
    // the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot open file"));
    render64(&pixmap, QStringLiteral(ZEL_TEST_DATA "/missing.svg"), 16);
    const QImage image = pixmap.toImage();
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(15, 15).alpha(), 0);

    // A null pixmap and a null pointer must both be tolerated, and the null pixmap must not be
    // given a size.
    QPixmap null;
    render64(&null, QStringLiteral(ZEL_TEST_DATA "/corner.svg"), 64);
    render64(nullptr, QStringLiteral(ZEL_TEST_DATA "/corner.svg"), 64);
    QVERIFY(null.isNull());
}

ZEL_TEST(TstDisplayAttributes)
#include "tst_displayattributes.moc"
