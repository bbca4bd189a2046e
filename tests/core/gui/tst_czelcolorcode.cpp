/*
 * Tests the colour code functions against two shared global tables: EnumeratedColors for codes
 * that begin with ## and SVGColors for keys such as #abcde0. A lookup can append to its table, so
 * init() resets both before each data row, and many tests compare the table afterwards as well as
 * the text. The application palette is swapped once for the whole run, because a code that the
 * table lacks takes its colour from there. Rows come from the _data slots, and the slot of the
 * same name reads them with QFETCH.
 */
#include <core/gui/czelcolorcode.h>
#include <support/zeltestregistry.h>

#include <QGuiApplication>
#include <QPalette>
#include <QtTest>

// Flattens a table to "code=color" strings, so that one QCOMPARE covers content, order and
// duplicates. An entry without a colour gives "##empty=". The defined flag is left out, so tests
// that care about it check it themselves.
static QStringList codesOf(const QList<CZelcolorCode> &table)
{
    QStringList codes;
    for (const CZelcolorCode &entry : table)
        codes << entry.code + "=" + entry.color;
    return codes;
}

class TstCZelcolorCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void codeColors_data();
    void codeColors();
    void unknownCodeIsRegistered();
    void unknownCodesTakeThePalette_data();
    void unknownCodesTakeThePalette();
    void themeColorLines_data();
    void themeColorLines();
    void replacesWholeCodesOnly_data();
    void replacesWholeCodesOnly();
    void styleSheetCodesToRgb();
    void styleSheetScanNeedsAnEnd();
    void svgKeys_data();
    void svgKeys();
    void unknownSvgKeyIsRegisteredOnce();
    void svgColoursAreNotReadAgainAsKeys();

private:
    // The application palette from before the run; cleanupTestCase() sets it back so that the test
    // colours do not outlast this class.
    QPalette m_savedPalette;
};

// A palette of the test's own: the stand-in colours of unknown codes come from it.
static const char WindowColour[] = "#e0e4e8";
// Results are compared with these two strings character by character, so the lower-case #rrggbb
// form matters.
static const char TextColour[] = "#101418";

void TstCZelcolorCode::initTestCase()
{
    m_savedPalette = QGuiApplication::palette();
    // Works on a copy, so m_savedPalette keeps the untouched colours.
    QPalette palette = m_savedPalette;
    palette.setColor(QPalette::Window, QColor(WindowColour));
    palette.setColor(QPalette::WindowText, QColor(TextColour));
    QGuiApplication::setPalette(palette);
}

void TstCZelcolorCode::cleanupTestCase()
{
    QGuiApplication::setPalette(m_savedPalette);
}

void TstCZelcolorCode::init()
{
    // ##panel is listed twice to show that the first entry wins, and ##empty is a known code
    // without a colour. The size checks count from these three entries: a size of 4 means that one
    // code was registered.
    EnumeratedColors = {{"##panel", "#102030"}, {"##panel", "#ffffff"}, {"##empty", ""}};
    SVGColors.clear();
}

void TstCZelcolorCode::codeColors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::newRow("code with blanks around, first entry") << "  ##panel \t"
                                                          << "#102030";
    QTest::newRow("hex colour unchanged") << "#ff0000"
                                          << "#ff0000";
    QTest::newRow("colour name unchanged") << "red"
                                           << "red";
    QTest::newRow("plain text simplified") << "  light   blue "
                                           << "light blue";
    // A known code with an empty colour returns the empty string, not a palette colour.
    QTest::newRow("code without colour") << "##empty"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TstCZelcolorCode::codeColors()
{
    QFETCH(QString, text);
    QFETCH(QString, color);
    QCOMPARE(getCodeColor(text), color);
    // None of these texts may add an entry: they are known codes, plain colours or empty.
    QCOMPARE(EnumeratedColors.size(), 3);
}

// Three lookups leave two new entries. "##x" and " ##x " are the same code once trimmed, while
// "##Panel" differs from "##panel" by case and so gets its own entry.
void TstCZelcolorCode::unknownCodeIsRegistered()
{
    QCOMPARE(getCodeColor("##x"), QString(TextColour));
    QCOMPARE(getCodeColor("##Panel"), QString(TextColour));
    QCOMPARE(getCodeColor(" ##x "), QString(TextColour));
    QCOMPARE(codesOf(EnumeratedColors),
             (QStringList{"##panel=#102030", "##panel=#ffffff", "##empty=",
                          QString("##x=") + TextColour, QString("##Panel=") + TextColour}));
    // An entry built from code and colour alone counts as defined; one that a lookup registered
    // does not.
    QVERIFY(EnumeratedColors.at(0).defined);
    QVERIFY(!EnumeratedColors.at(3).defined);
    QVERIFY(!EnumeratedColors.at(4).defined);
}

// The rows fix how a name selects the palette role: "##b-" at the start or "bg" in any case gives
// the window colour, otherwise the text colour. "##border" starts with b but has no dash after it,
// so it is a text code.
void TstCZelcolorCode::unknownCodesTakeThePalette_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("color");
    QTest::newRow("text code") << "##f-label" << TextColour;
    QTest::newRow("background code") << "##b-widget" << WindowColour;
    QTest::newRow("bg inside the name") << "##style-bg-selection" << WindowColour;
    QTest::newRow("Bg in another case") << "##varsBgColor" << WindowColour;
    QTest::newRow("foreground named Fg") << "##varsFgColor" << TextColour;
    QTest::newRow("b without the dash") << "##border" << TextColour;
}

// A text code and a background code that no scheme defines must not come out the same colour
// (black on black was the result of one stand-in colour for every code).
void TstCZelcolorCode::unknownCodesTakeThePalette()
{
    QFETCH(QString, code);
    QFETCH(QString, color);
    QCOMPARE(getCodeColor(code), color);
    // New codes go to the end of the table, so last() is the entry just registered.
    QCOMPARE(EnumeratedColors.last().code, code);
    QCOMPARE(EnumeratedColors.last().color, color);
    QVERIFY(!EnumeratedColors.last().defined);
    // Asked again: the same entry.
    QCOMPARE(getCodeColor(code), color);
    // Three entries from init() plus one, although the code was asked for twice.
    QCOMPARE(EnumeratedColors.size(), 4);
}

// For each theme text in style, rest is what must remain once the colour lines are taken out,
// table is the expected EnumeratedColors, and refused lists the malformed lines.
void TstCZelcolorCode::themeColorLines_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("refused");
    const QStringList start{"##panel=#102030", "##panel=#ffffff", "##empty=", "##seen=#000000"};

    QTest::newRow("new codes appended, rules kept")
        << "a { color: red; }\nEnumeratedColors;##f-label;#e6e6e6\n"
           "EnumeratedColors;##b-widget;darkgray\nb { }\n"
        << "a { color: red; }\nb { }\n"
        << start + QStringList{"##f-label=#e6e6e6", "##b-widget=darkgray"} << QStringList{};
    // ##panel is already defined, so the line leaves the text but its colour is dropped and
    // #102030 stays.
    QTest::newRow("the profile's colour wins")
        << "EnumeratedColors;##panel;#abcdef\n" << "" << start << QStringList{};
    // ##seen is not defined yet, so its colour is replaced in place and the order of the table
    // does not change.
    QTest::newRow("a stand-in colour gives way")
        << "EnumeratedColors;##seen;#e6e6e6\n" << ""
        << QStringList{"##panel=#102030", "##panel=#ffffff", "##empty=", "##seen=#e6e6e6"}
        << QStringList{};
    // The first line defines ##t, so the second changes nothing; it is not refused either.
    QTest::newRow("the theme's first line of a code")
        << "EnumeratedColors;##t;#111111\nEnumeratedColors;##t;#222222\n"
        << "" << start + QStringList{"##t=#111111"} << QStringList{};
    QTest::newRow("blanks and a comment")
        << "  EnumeratedColors; ##f-label ;  #e6e6e6   // captions\n" << ""
        << start + QStringList{"##f-label=#e6e6e6"} << QStringList{};
    QTest::newRow("a commented-out line is a comment")
        << "// EnumeratedColors;##f-label;#e6e6e6\nc { }" << "// EnumeratedColors;##f-label;#e6e6e6\nc { }"
        << start << QStringList{};
    // The five refused lines have, in turn, an extra semicolon, no colour, a code without ##, a
    // bare ##, and a word that is no colour. They are removed from the text too, hence the empty
    // rest, and the good line after them still counts.
    QTest::newRow("wrong lines refused, the good ones taken")
        << "EnumeratedColors;##a;#e6e6e6;\nEnumeratedColors;##b\nEnumeratedColors;b-x;#e6e6e6\n"
           "EnumeratedColors;##;#e6e6e6\nEnumeratedColors;##c;notacolour\n"
           "EnumeratedColors;##d;#e6e6e6\n"
        << "" << start + QStringList{"##d=#e6e6e6"}
        << QStringList{"EnumeratedColors;##a;#e6e6e6;", "EnumeratedColors;##b",
                       "EnumeratedColors;b-x;#e6e6e6", "EnumeratedColors;##;#e6e6e6",
                       "EnumeratedColors;##c;notacolour"};
    QTest::newRow("the scheme file's other kind is no theme line")
        << "SVGColors;#abcde0;#00a700" << "SVGColors;#abcde0;#00a700" << start << QStringList{};
}

void TstCZelcolorCode::themeColorLines()
{
    QFETCH(QString, style);
    QFETCH(QString, rest);
    QFETCH(QStringList, table);
    QFETCH(QStringList, refused);
    EnumeratedColors.append({"##seen", "#000000", false});
    QStringList wrong;
    QCOMPARE(takeThemeColors(style, &wrong), rest);
    QCOMPARE(codesOf(EnumeratedColors), table);
    QCOMPARE(wrong, refused);
    // What the theme gave is defined; a stand-in it did not name stays one.
    for (const CZelcolorCode &entry : qAsConst(EnumeratedColors)) {
        // Entries other than ##seen must be defined, new ones included. ##seen becomes defined
        // just in the row whose style names it.
        const bool named = entry.code != QLatin1String("##seen") || style.contains("##seen");
        QVERIFY2(entry.defined == named, qPrintable(entry.code));
    }
}

void TstCZelcolorCode::replacesWholeCodesOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << "a ##panel b ##panel"
                                      << "a #102030 b #102030";
    // A dash, an underscore or a letter continues a code, so these are three longer codes and not
    // ##panel with a tail.
    QTest::newRow("longer code not in the table stays") << "##panel-2;##panel_b ##panelx"
                                                        << "##panel-2;##panel_b ##panelx";
    QTest::newRow("longer code in the table") << "##b-main ##b-main-dark ##b-main"
                                              << "#000001 #000002 #000001";
    QTest::newRow("codes end at punctuation") << "x:##panel;y:##panel}(##panel)"
                                              << "x:#102030;y:#102030}(#102030)";
    // The code stays in the text here, whereas getCodeColor() returns an empty string for it.
    QTest::newRow("code without colour stays") << "##empty"
                                               << "##empty";
    QTest::newRow("case-sensitive") << "##PANEL"
                                    << "##PANEL";
}

void TstCZelcolorCode::replacesWholeCodesOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The shorter code comes first in the table, so a substring match would cut the longer.
    EnumeratedColors.append(CZelcolorCode{"##b-main", "#000001"});
    EnumeratedColors.append(CZelcolorCode{"##b-main-dark", "#000002"});
    // An entry without ## must not match inside a code: a plain substring replacement would turn
    // ##panel-2 into ###999999-2.
    EnumeratedColors.append(CZelcolorCode{"panel", "#999999"});
    replaceCodeColor(text);
    QCOMPARE(text, expected);
}

// Covers a code that is the start of another, a code missing from the table and a colour that
// cannot be read. ##fg-dim is #800000 and 0x80 is 128, so it becomes rgb(128,0,0). ##new is
// registered with the text colour #101418, which is 16,20,24. The unreadable colour of ##bad comes
// out as black.
void TstCZelcolorCode::styleSheetCodesToRgb()
{
    EnumeratedColors.append(CZelcolorCode{"##fg", "#ff0000"});
    EnumeratedColors.append(CZelcolorCode{"##fg-dim", "#800000"});
    EnumeratedColors.append(CZelcolorCode{"##bad", "notacolor"});
    QString sheet = "QWidget{color: ##fg; border: ##fg-dim}\nQLabel{background: ##new;"
                    " color: ##bad\n}";
    replaceCodeColor2RGB(sheet);
    QCOMPARE(sheet, QString("QWidget{color: rgb(255,0,0); border: rgb(128,0,0)}\n"
                            "QLabel{background: rgb(16,20,24); color: rgb(0,0,0)\n}"));
    QCOMPARE(EnumeratedColors.last().code, QString("##new"));
    QCOMPARE(EnumeratedColors.last().color, QString(TextColour));
}

void TstCZelcolorCode::styleSheetScanNeedsAnEnd()
{
    // A code at the very end is not registered, but replaced when the table holds it.
    QString sheet = "a: ##panel; b: ##tail";
    replaceCodeColor2RGB(sheet);
    QCOMPARE(sheet, QString("a: rgb(16,32,48); b: ##tail"));
    // Still the three entries of init(): ##tail has no character after it, so it was not
    // registered.
    QCOMPARE(EnumeratedColors.size(), 3);

    // ##panel also ends the text here, but the table holds it, so it is replaced: #102030 is
    // 16,32,48.
    sheet = "b: ##panel";
    replaceCodeColor2RGB(sheet);
    QCOMPARE(sheet, QString("b: rgb(16,32,48)"));
}

// The added column lists the entries, in the form of codesOf(), that the call must append to
// SVGColors.
void TstCZelcolorCode::svgKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("added");

    QTest::newRow("two known keys")
        << "fill=\"#abcde0\" stroke=\"#abcde1\" x=\"#abcde0\""
        << "fill=\"#112233\" stroke=\"#445566\" x=\"#112233\"" << QStringList{};
    QTest::newRow("key at the first position") << "#abcde1;"
                                               << "#445566;" << QStringList{};
    // #abcdzz counts as a key although z is no hex digit. It stays in the text, is registered
    // without a colour, and the keys after it are still replaced.
    QTest::newRow("unknown key before known ones")
        << "#abcdzz #abcde0 #abcde1"
        << "#abcdzz #112233 #445566" << QStringList{"#abcdzz="};
    QTest::newRow("key without colour before a known one") << "#abcde2 #abcde0"
                                                           << "#abcde2 #112233" << QStringList{};
    // #abcde3 is listed twice, first without a colour; the search goes on to the entry that has
    // one.
    QTest::newRow("later entry with a colour") << "#abcde3"
                                               << "#778899" << QStringList{};
    // #abcd is shorter than a full key, so it is neither replaced nor registered.
    QTest::newRow("short key at the end") << "#abcde0 #abcd"
                                          << "#112233 #abcd" << QStringList{};
    QTest::newRow("case-sensitive") << "#ABCDE0"
                                    << "#ABCDE0" << QStringList{};
    QTest::newRow("no keys") << "<svg/>"
                             << "<svg/>" << QStringList{};
}

void TstCZelcolorCode::svgKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QStringList, added);
    SVGColors = {{"#abcde0", "#112233"},
                 {"#abcde1", "#445566"},
                 {"#abcde2", ""},
                 {"#abcde3", ""},
                 {"#abcde3", "#778899"}};
    // Taken before the call, since the call itself can append to SVGColors.
    const QStringList before = codesOf(SVGColors);
    QCOMPARE(replaceABCDColor(text), expected);
    QCOMPARE(codesOf(SVGColors), before + added);
}

// The text stays as it is, and #abcd01 gives one entry although it occurs twice.
void TstCZelcolorCode::unknownSvgKeyIsRegisteredOnce()
{
    QCOMPARE(replaceABCDColor("#abcd01 #abcd02 #abcd01"), QString("#abcd01 #abcd02 #abcd01"));
    QCOMPARE(codesOf(SVGColors), (QStringList{"#abcd01=", "#abcd02="}));
}

void TstCZelcolorCode::svgColoursAreNotReadAgainAsKeys()
{
    // Colours that look like keys: each key is replaced once, and the pass ends.
    SVGColors = {{"#abcde0", "#abcde1"}, {"#abcde1", "#abcde0"}, {"#abcdef", "#abcdef"}};
    // Read again, the #abcde1 that replaced #abcde0 would turn back into #abcde0, and #abcdef,
    // which maps to itself, would match without end.
    QCOMPARE(replaceABCDColor("#abcde0 #abcde1 #abcdef"), QString("#abcde1 #abcde0 #abcdef"));
}

ZEL_TEST(TstCZelcolorCode)
#include "tst_czelcolorcode.moc"
