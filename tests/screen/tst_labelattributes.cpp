/*
 * Hands items with chosen attributes to parseSLabelAttributes() for captions and
 * parseK2DisplayAttributes() for value fields, then compares the widget's palette, font,
 * alignment, word wrap and tool tip with what is expected. Where a test has a _data() slot, Qt
 * Test runs the test once for each row, with init() before and cleanup() after each run. The
 * fixture and the EnumeratedColors table are the state shared between the methods; cleanup()
 * resets both, so no row depends on an earlier one. Several tests first give the widget a
 * different look, so that a value left over from before cannot pass for a parsed one.
 */
#include "panelcore.h"

#include <core/gui/czelcolorcode.h>
#include <screen/k2display.h>
#include <screen/klabel.h>
#include <screen/labelattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

using panels::itemWith;

// The colour of `role` in every colour group; invalid when the groups differ.
QColor roleColour(const QWidget &widget, QPalette::ColorRole role)
{
    const QPalette &palette = widget.palette();
    const QColor active = palette.color(QPalette::Active, role);
    // An invalid colour never equals the valid one a caller expects, so a parse that coloured only
    // the active group would fail the comparison.
    if (palette.color(QPalette::Inactive, role) != active ||
        palette.color(QPalette::Disabled, role) != active)
        return QColor();
    return active;
}

} // namespace

// The look of the captions and value fields of the nesting screen from their items.
class TstLabelAttributes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noAttributes();
    void fontSize_data();
    void fontSize();
    void alignment_data();
    void alignment();
    void fontStyle_data();
    void fontStyle();
    void colours_data();
    void colours();
    void toolTip_data();
    void toolTip();
    void valueField();

private:
    // Lives from init() to cleanup(); toolTip() reaches the core object through it to set the
    // language.
    std::unique_ptr<PanelFixture> m_f;
};

void TstLabelAttributes::init()
{
    m_f = std::make_unique<PanelFixture>();
}

void TstLabelAttributes::cleanup()
{
    m_f.reset();
    // colours() fills this table, which outlives the test object's fixture, so it has to be
    // emptied separately.
    EnumeratedColors.clear();
}

void TstLabelAttributes::noAttributes()
{
    KLabel caption(nullptr, nullptr);
    // Starts away from the centre: the AlignCenter expected below can then come only from the
    // parse, which centres even without an alignment attribute, while palette and font stay as
    // they were.
    caption.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QPalette palette = caption.palette();
    const QFont font = caption.font();
    KXmlItem item = itemWith({"name=caption"});
    parseSLabelAttributes(&caption, &item);
    QVERIFY(caption.wordWrap());
    QCOMPARE(caption.alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(caption.palette(), palette);
    QVERIFY(!caption.autoFillBackground());
    QCOMPARE(caption.font(), font);
    QVERIFY(caption.toolTip().isEmpty());

    K2Display display(nullptr, nullptr);
    // Again a start that is not the centre. The same item leaves the value field without word
    // wrap, where the caption above has it switched on.
    display.setAlignment(Qt::AlignRight);
    const QPalette displayPalette = display.palette();
    const QFont displayFont = display.font();
    parseK2DisplayAttributes(&display, &item);
    QVERIFY(!display.wordWrap());
    QCOMPARE(display.alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(display.palette(), displayPalette);
    QCOMPARE(display.font(), displayFont);
}

void TstLabelAttributes::fontSize_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("pixels");
    QTest::newRow("20") << "20" << 20;
    // Only a positive decimal number changes the size; this row and those below expect the 11
    // pixels that fontSize() sets before the parse.
    QTest::newRow("0 leaves the size") << "0" << 11;
    QTest::newRow("below 0") << "-4" << 11;
    QTest::newRow("not a number") << "x" << 11;
    // Read with automatic base detection this would be 16, so the row pins the number to base ten.
    QTest::newRow("not decimal") << "0x10" << 11;
}

void TstLabelAttributes::fontSize()
{
    QFETCH(QString, size);
    QFETCH(int, pixels);
    KLabel caption(nullptr, nullptr);
    QFont font = caption.font();
    // A font sized in points reports a pixelSize() of -1, so a known pixel size is needed to tell
    // "unchanged" from "changed".
    font.setPixelSize(11);
    caption.setFont(font);
    KXmlItem item = itemWith({"labelFontSize=" + size});
    parseSLabelAttributes(&caption, &item);
    QCOMPARE(caption.font().pixelSize(), pixels);
}

void TstLabelAttributes::alignment_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("flags");
    QTest::newRow("right vcenter") << "right vcenter" << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("left and top") << "left top" << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("hcenter bottom") << "hcenter bottom" << int(Qt::AlignHCenter | Qt::AlignBottom);
    QTest::newRow("_center") << "_center" << int(Qt::AlignCenter);
    // "_center" adds both centres to what the other words give.
    QTest::newRow("_center top") << "_center top" << int(Qt::AlignCenter | Qt::AlignTop);
    // Both "left" and "_center" are found inside this one word, so the left flag stands beside the
    // two centre flags.
    QTest::newRow("left_center") << "left_center" << int(Qt::AlignLeft | Qt::AlignCenter);
    // Substrings, case-sensitive: "vcenter" alone is no "_center", "Right" no "right".
    QTest::newRow("vcenter alone") << "vcenter" << int(Qt::AlignVCenter);
    // An attribute without a known word gives no flags at all, unlike a missing attribute, which
    // gives the centre in noAttributes().
    QTest::newRow("capitals") << "Right Top" << 0;
}

void TstLabelAttributes::alignment()
{
    QFETCH(QString, words);
    QFETCH(int, flags);
    KLabel caption(nullptr, nullptr);
    KXmlItem item = itemWith({"labelAlignment=" + words});
    parseSLabelAttributes(&caption, &item);
    QCOMPARE(int(caption.alignment()), flags);
}

void TstLabelAttributes::fontStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("boldBefore");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    // Weights are on Qt 5's scale, where 50 is normal and 75 is bold.
    QTest::newRow("bold italic") << "bold italic" << false << 75 << true;
    QTest::newRow("bold") << "bold" << false << 75 << false;
    // The words only add: a bold font stays bold beside "italic".
    QTest::newRow("italic keeps bold") << "italic" << true << 75 << true;
    // An unknown word takes nothing away: the font was bold before and stays at 75.
    QTest::newRow("other words") << "normal" << true << 75 << false;
}

void TstLabelAttributes::fontStyle()
{
    QFETCH(QString, style);
    QFETCH(bool, boldBefore);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    KLabel caption(nullptr, nullptr);
    QFont font = caption.font();
    font.setWeight(boldBefore ? 75 : 50);
    // Italic is off at the start of every row, so an italic result must come from the style words.
    font.setItalic(false);
    caption.setFont(font);
    // The family is given in every row to show that style and family both take effect on the same
    // font.
    KXmlItem item = itemWith({"labelFontStyle=" + style, "labelFontFamily=Serif"});
    parseSLabelAttributes(&caption, &item);
    QCOMPARE(caption.font().weight(), weight);
    QCOMPARE(caption.font().italic(), italic);
    QCOMPARE(caption.font().family(), QStringLiteral("Serif"));
}

void TstLabelAttributes::colours_data()
{
    QTest::addColumn<QStringList>("attributes");
    // Expected foreground and background colours ("" for the default palette's) and fill.
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("filled");
    QTest::newRow("both") << QStringList{"labelFgColor=white", "labelBgColor=#204080"} << "#ffffff"
                          << "#204080" << true;
    QTest::newRow("foreground only") << QStringList{"labelFgColor=#00ff00"} << "#00ff00"
                                     << "" << false;
    QTest::newRow("background only") << QStringList{"labelBgColor=navy"} << ""
                                     << "#000080" << true;
    // The codes are looked up in EnumeratedColors with their "##" included; colours() enters both
    // before the parse.
    QTest::newRow("colour codes") << QStringList{"labelFgColor=##caption-fg",
                                                 "labelBgColor=##caption-bg"}
                                  << "#123456"
                                  << "#654321" << true;
    // "#12" has too few digits for QColor, whose shortest "#" form has three. With neither colour
    // usable, the palette must stay untouched.
    QTest::newRow("not a colour") << QStringList{"labelFgColor=nocolour", "labelBgColor=#12"} << ""
                                  << "" << false;
}

void TstLabelAttributes::colours()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(bool, filled);
    EnumeratedColors = {{"##caption-fg", "#123456"}, {"##caption-bg", "#654321"}};
    KLabel caption(nullptr, nullptr);
    // Colours of the label's own are replaced by the default palette's.
    QPalette own = caption.palette();
    // No row expects red, so any red left in a role shows that the parse did not replace it.
    own.setColor(QPalette::All, caption.foregroundRole(), Qt::red);
    own.setColor(QPalette::All, caption.backgroundRole(), Qt::red);
    caption.setPalette(own);
    // False only for the "not a colour" row, which expects the label's own red palette back and a
    // logged message instead of new colours.
    const bool coloured = !foreground.isEmpty() || !background.isEmpty();
    const QPalette defaults;
    KXmlItem item = itemWith(attributes);
    LogCapture log;
    parseSLabelAttributes(&caption, &item);
    if (!coloured) {
        QCOMPARE(caption.palette(), own);
        QVERIFY(log.contains("Not a colour:"));
        return;
    }
    // A role without its attribute has the default palette's colours.
    for (const auto &[role, expected] : {qMakePair(caption.foregroundRole(), foreground),
                                         qMakePair(caption.backgroundRole(), background)}) {
        // Only the active group is compared here, because the default palette may differ between
        // groups and roleColour() would then return an invalid colour.
        if (expected.isEmpty())
            QCOMPARE(caption.palette().color(QPalette::Active, role),
                     defaults.color(QPalette::Active, role));
        else
            QCOMPARE(roleColour(caption, role), QColor(expected));
    }
    // The fill follows the background: "foreground only" expects none, even though the palette was
    // changed.
    QCOMPARE(caption.autoFillBackground(), filled);
}

void TstLabelAttributes::toolTip_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("tip");
    QTest::newRow("plain") << QStringList{"tooltip=Thickness"} << "Thickness";
    QTest::newRow("the active language")
        << QStringList{"tooltip=Thickness", "tooltip_fr=Epaisseur", "tooltip_de=Dicke"}
        << "Epaisseur";
    // An empty translation counts as missing, so the plain tool tip is used.
    QTest::newRow("an empty variant")
        << QStringList{"tooltip=Thickness", "tooltip_fr="} << "Thickness";
    QTest::newRow("another language only")
        << QStringList{"tooltip=Thickness", "tooltip_de=Dicke"} << "Thickness";
    // The translation only replaces a plain tool tip; without one, the result stays empty even in
    // the active language.
    QTest::newRow("a variant without a tooltip") << QStringList{"tooltip_fr=Epaisseur"} << "";
}

// The language is the core object's interface language.
void TstLabelAttributes::toolTip()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, tip);
    // Must be set before the parse, which picks the variant: with "fr", "tooltip_fr" wins over
    // "tooltip" and "tooltip_de" is ignored.
    m_f->cnc->language_name = QStringLiteral("fr");
    KLabel caption(nullptr, nullptr);
    KXmlItem item = itemWith(attributes);
    parseSLabelAttributes(&caption, &item);
    QCOMPARE(caption.toolTip(), tip);
}

// A value field reads its own names, not the caption's, and keeps word wrap and tool tip.
void TstLabelAttributes::valueField()
{
    K2Display display(nullptr, nullptr);
    QFont font = display.font();
    // Size 11 and weight 50 differ from the 30 and bold of the caption's attributes and from the
    // 24 and italic bold of the field's own.
    font.setPixelSize(11);
    font.setWeight(50);
    display.setFont(font);
    KXmlItem captionOnly =
        itemWith({"labelFgColor=white", "labelAlignment=left", "labelFontSize=30",
                  "labelFontStyle=bold", "tooltip=Thickness"});
    const QPalette palette = display.palette();
    parseK2DisplayAttributes(&display, &captionOnly);
    QCOMPARE(display.palette(), palette);
    // Centre, not left: "labelAlignment" is ignored, so the field is treated as having no
    // alignment attribute.
    QCOMPARE(display.alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(display.font().pixelSize(), 11);
    QCOMPARE(display.font().weight(), 50);
    QVERIFY(display.toolTip().isEmpty());
    QVERIFY(!display.wordWrap());

    // The field's colours and alignment carry a "display" prefix, but its font attributes have
    // none. The style words stand in the opposite order to the caption's "bold italic" row, with
    // the same result.
    KXmlItem item =
        itemWith({"displayFgColor=#ff0000", "displayBgColor=#00ff00", "displayAlignment=right top",
                  "fontSize=24", "fontStyle=italic bold", "fontFamily=Serif"});
    // The second parse runs on the same widget, so these values replace what the first one left,
    // such as the centred alignment.
    parseK2DisplayAttributes(&display, &item);
    QCOMPARE(roleColour(display, display.foregroundRole()), QColor("#ff0000"));
    QCOMPARE(roleColour(display, display.backgroundRole()), QColor("#00ff00"));
    QVERIFY(display.autoFillBackground());
    QCOMPARE(display.alignment(), Qt::Alignment(Qt::AlignRight | Qt::AlignTop));
    QCOMPARE(display.font().pixelSize(), 24);
    QCOMPARE(display.font().weight(), 75);
    QVERIFY(display.font().italic());
    QCOMPARE(display.font().family(), QStringLiteral("Serif"));
    QVERIFY(!display.wordWrap());
}

ZEL_TEST(TstLabelAttributes)
#include "tst_labelattributes.moc"
