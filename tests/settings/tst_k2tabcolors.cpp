// The colour scheme page on a real core object over a profile of its own: rows from the two
// colour lists, the built-in schemes behind their buttons, the colour-line rule, the delete
// buttons, the accept into the lists and items, and the scheme file's import and export with
// their messages, files in a temporary folder.
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/messagelabel.h>
#include <screen/slabel.h>
#include <settings/k2tabcolors.h>
#include <settings/kcolorlabel.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include "settingspagerig.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace
{

// The schemes' colours, one row per name: the colour in schemes 01 to 04, null where the
// scheme has no line for the name.
struct ColorsSchemeColour {
    // The row is found by this name, so the order of the rows in the table has no meaning; the
    // order of a scheme's lines comes from the lists below.
    const char *name;
    // Scheme n is at index n - 1. A null entry is not read as long as the order list of that
    // scheme leaves the name out, as the lists below do.
    const char *colours[4];
};
const ColorsSchemeColour ColorsSchemeTable[] = {
    {"##b-main", {"#33334d", "#404040", "#d4d9d1", "#aaaaaa"}},
    {"##f-workpos", {"#ff0000", "#ff0000", "#b40000", "#ff0000"}},
    {"##b-display", {"#33334d", "#404040", "#d4d9d1", "#aaaaaa"}},
    {"##f-machinepos", {"#ffffff", "#ffffff", "#979c00", "#d3de00"}},
    {"##f-display", {"#ff5d00", "#9d9d9d", "#16598f", "#ffffff"}},
    {"##f-arc-display", {"#ff0000", "#ff0000", "#ff0000", "#ff0000"}},
    {"##b-widget", {"#919191", "#686868", "#d4d9d1", "#aaaaaa"}},
    {"##f-label", {"#ffffff", "#ffffff", "#000000", "#000000"}},
    {"##t1-color", {"#fff92e", "#fff92e", "#fff92e", "#fff92e"}},
    {"##t2-color", {"#ff5500", "#ff5500", "#ff5500", "#ff5500"}},
    {"##b-ncview", {"#3d3d3d", "#303030", "#aaaaaa", "#aaaaaa"}},
    {"##b-border", {"#e5e5e5", "#e0e0e0", "#000000", "#000000"}},
    {"##g54-display", {"#ff5d00", "#ff5d00", "#ff5d00", "#ff5d00"}},
    {"##style-border", {"#ffffff", "#ffffff", "#000000", "#000000"}},
    {"##style-bg-selection", {"#b9af1f", "#b9af1f", "#adadad", "#adadad"}},
    {"##style-fg-selection", {"#ffffff", "#ffffff", "#000000", "#000000"}},
    {"##style-fg-button", {"#bdbdbd", "#bdbdbd", "#adadad", "#adadad"}},
    {"##style-button-pressed-bg", {"#a6ad25", "#000000", "#8c8c8c", "#8c8c8c"}},
    {"##style-button-pressed-fg", {"#cc45c6", "#000000", "#ffffff", "#ffffff"}},
    {"##style-button-hovered", {"#ffffff", "#ffffff", "#434343", "#434343"}},
    {"##f-widget", {"#d0d0d0", "#ffffff", "#000000", "#000000"}},
    {"##grid-color", {nullptr, nullptr, "#000000", "#000000"}},
    {"##button-color", {nullptr, nullptr, "#646464", "#646464"}},
    {"##button-border", {nullptr, nullptr, "#c7c7c7", "#c7c7c7"}},
    {"##button-pressed-bg", {nullptr, nullptr, "#c7c7c7", "#c7c7c7"}},
    {"##button-pressed-fg", {nullptr, nullptr, "#000000", "#000000"}},
    {"##button-hover-bg", {nullptr, nullptr, "#b3b3b3", "#b3b3b3"}},
    {"##button-fg", {nullptr, nullptr, "#7a7a7a", "#7a7a7a"}},
    {"##selected-border", {nullptr, nullptr, "#383838", "#383838"}},
    {"##f-title", {nullptr, nullptr, "#ffffff", "#ffffff"}},
    {"##b-title", {nullptr, nullptr, "#646464", "#646464"}},
    {"##varsFgColor", {"#d0d0d0", "#d0d0d0", "#d5d5d5", "#a1a1a1"}},
    {"##varsBgColor", {"#004a00", "#004a00", "#165981", "#444444"}},
    {"#abcde0", {"#00a700", "#e5e5e5", "#16598f", "#ffffff"}},
    {"#abcdef", {"#00a200", "#e5e5e5", "#16598f", "#444444"}},
    {"#abcde1", {"#004a00", "#a5a5a5", "#16598f", "#ffffff"}},
    {"#abcde2", {"#00a700", "#00a700", nullptr, nullptr}},
    {"#abcde3", {"#e5e5e5", "#e5e5e5", "#2992f4", "#ffffff"}},
    {"#abcde5", {"#00a700", "#00a700", nullptr, nullptr}},
    {"#abcded", {nullptr, nullptr, "#2992f4", "#ffffff"}},
};

// The order of the lines of each scheme.
const QStringList ColorsOrder12Enumerated{"##b-main", "##f-workpos", "##b-display", "##f-machinepos", "##f-display", "##f-arc-display", "##b-widget", "##f-label", "##t1-color", "##t2-color", "##b-ncview", "##b-border", "##g54-display", "##f-widget", "##varsFgColor", "##varsBgColor", "##style-border", "##style-bg-selection", "##style-fg-selection", "##style-fg-button", "##style-button-hovered", "##style-button-pressed-bg", "##style-button-pressed-fg"};
// Schemes 01 and 02 hold the same six SVG names but swap "#abcde5" and "#abcde2", so each has a
// list of its own. The tests compare lines by position.
const QStringList ColorsOrder01Svg{"#abcde0", "#abcdef", "#abcde1", "#abcde5", "#abcde2", "#abcde3"};
const QStringList ColorsOrder02Svg{"#abcde0", "#abcdef", "#abcde1", "#abcde2", "#abcde5", "#abcde3"};
// Holds 33 names. With the five SVG names of the next list a scheme of this kind has 38 lines,
// against 23 and 6 for schemes 01 and 02.
const QStringList ColorsOrder03Enumerated{"##b-main", "##varsFgColor", "##varsBgColor", "##f-workpos", "##b-display", "##f-machinepos", "##f-display", "##f-arc-display", "##b-widget", "##f-label", "##t1-color", "##t2-color", "##b-ncview", "##b-border", "##g54-display", "##style-border", "##style-bg-selection", "##style-fg-selection", "##style-fg-button", "##style-button-pressed-bg", "##style-button-pressed-fg", "##style-button-hovered", "##f-widget", "##grid-color", "##button-color", "##button-border", "##button-pressed-bg", "##button-pressed-fg", "##button-hover-bg", "##button-fg", "##selected-border", "##f-title", "##b-title"};
const QStringList ColorsOrder34Svg{"#abcde0", "#abcdef", "#abcde1", "#abcde3", "#abcded"};

// Scheme n (1 to 4) as colour lines: its enumerated lines, then its SVG lines, each in the
// scheme's order, with the colours of the table. Scheme 04 takes the order of 03 with
// "##varsFgColor" and "##varsBgColor" moved from second and third place to the end.
QStringList colorsScheme(int n)
{
    // A copy of the shared constant, so that the changes for scheme 04 do not reach later calls.
    QStringList enumerated = n <= 2 ? ColorsOrder12Enumerated : ColorsOrder03Enumerated;
    if (n == 4) {
        // The same index is removed twice on purpose: once "##varsFgColor" is gone,
        // "##varsBgColor" has moved up into position 1.
        enumerated.removeAt(1);
        enumerated.removeAt(1);
        enumerated << QStringLiteral("##varsFgColor") << QStringLiteral("##varsBgColor");
    }
    const QStringList svg = n == 1 ? ColorsOrder01Svg : n == 2 ? ColorsOrder02Svg : ColorsOrder34Svg;
    // Searches the table from the top and takes the first row with the name, in the column of
    // scheme n.
    const auto colour = [n](const QString &name) {
        for (const ColorsSchemeColour &row : ColorsSchemeTable)
            if (name == QLatin1String(row.name))
                return QLatin1String(row.colours[n - 1]);
        // A name in an order list but not in the table gives a text that is no colour, so the
        // compare with the page fails visibly at that line.
        return QLatin1String("<none>");
    };
    QStringList lines;
    for (const QString &name : enumerated)
        lines << QStringLiteral("EnumeratedColors;") + name + QLatin1Char(';') + colour(name);
    for (const QString &name : svg)
        lines << QStringLiteral("SVGColors;") + name + QLatin1Char(';') + colour(name);
    return lines;
}

// A list as colour lines.
QStringList colorsListLines(const QList<CZelcolorCode> &list, const char *word)
{
    // The colour is taken as the list holds it, without a change of case, so "#33334D" and
    // "#33334d" count as different lines.
    QStringList lines;
    for (const CZelcolorCode &entry : list)
        lines << QLatin1String(word) + QLatin1Char(';') + entry.code + QLatin1Char(';') +
                     entry.color;
    return lines;
}

// Both lists as colour lines, enumerated first.
QStringList colorsLists()
{
    // EnumeratedColors and SVGColors are global lists, not members of the page. This is why the
    // tests can check them beside the rows, and why init() and cleanup() have to empty them.
    return colorsListLines(EnumeratedColors, "EnumeratedColors") +
           colorsListLines(SVGColors, "SVGColors");
}

// The page's rows as colour lines (name and swatch text), enumerated first.
QStringList colorsRows(const K2TabColors &page)
{
    // Built in the same form and order as colorsLists(), so that one expected list can be compared
    // with both the rows and the stored colours.
    QStringList lines;
    for (const tab_color_line_t &row : page.enumeratedRows)
        lines << QStringLiteral("EnumeratedColors;") + row.name->text() + QLatin1Char(';') +
                     row.color->text();
    for (const tab_color_line_t &row : page.svgRows)
        lines << QStringLiteral("SVGColors;") + row.name->text() + QLatin1Char(';') +
                     row.color->text();
    return lines;
}

// Gives a null string when no box is open, so a compare with a message fails both on a wrong text
// and on a box that did not appear.
QString colorsBoxText(const KMessageBoxContent &content)
{
    return content.currentBox && content.label ? content.label->text() : QString();
}

QByteArray colorItem(const char *name, const char *text)
{
    // Both values go in with one arg() call, so a percent sign in the first is not replaced by the
    // second. Nothing is escaped for XML, so the values must not need it.
    return QStringLiteral("<text-value name=\"%1\">%2</text-value>\n")
        .arg(QLatin1String(name), QLatin1String(text))
        .toUtf8();
}

// A profile with a scheme of its own, and the page shown over it.
struct ColorsRig {
    // The default profile gives two enumerated rows and one SVG row. Its first colour has an upper
    // case D, which lets tests tell a text kept as loaded from one rewritten through QColor in
    // lower case.
    explicit ColorsRig(const QByteArray &items = colorItem("cnc-interface-color-001",
                                                          "##b-main;#33334D") +
                                                colorItem("cnc-interface-color-002",
                                                          "##f-display;#ff5d00") +
                                                colorItem("cnc-interface-svg-color-001",
                                                          "#abcde0;#00a700"))
        : profile(items)
    {
        page = std::make_unique<K2TabColors>();
        page->resize(900, 700);
    }
    void show()
    {
        // Waits until the window is exposed, since the tests send mouse events to its buttons. A
        // failed QVERIFY in here leaves only this helper; the calling test is marked failed but
        // runs on.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    QString text(const QString &name) const
    {
        // A missing item gets a text of its own, so it cannot be mistaken for an item whose text
        // is empty.
        KXmlItem *item = profile.core->getItem(name);
        return item ? item->TextValue : QStringLiteral("<no item>");
    }

    // Declared before the page, so it is destroyed after it: the core object outlives the page
    // built over it.
    SettingsPageRig profile;
    std::unique_ptr<K2TabColors> page;
};

// The limit on the size of the files the process writes, lowered for the lifetime of the
// object; writes beyond it fail (and raise no signal), for root as well.
class ColorsFileSizeLimit
{
public:
    // The limit holds for the whole process, not for one file, so an object of this class should
    // live just around the write that has to fail.
    explicit ColorsFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default this signal ends the process. Ignored, it lets the write return an error
        // instead, which is what the tested code has to handle.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        // Only the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without special rights.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~ColorsFileSizeLimit()
    {
        // Undone in the reverse order: the limit goes back up while the signal is still ignored,
        // so no write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TstK2TabColors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsFromProfile();
    void schemes_data();
    void schemes();
    void schemeDarkGrayPressedColors();
    void colorLineRule_data();
    void colorLineRule();
    void acceptWritesRowsAndItems();
    void acceptRemovesEveryOldItem();
    void acceptPickedColor();
    void acceptHiddenWritesNothing();
    void deleteButton_data();
    void deleteButton();
    void deleteOutOfRange();
    void schemeKeysBeforeSkins();
    void roundTrip_data();
    void roundTrip();
    void exportAsksBeforeOverwrite();
    void exportOntoDirectory();
    void exportFailureKeepsOldFile();
    void exportMessages();
    void importRefused_data();
    void importRefused();
};

// Qt Test calls this before each test function and each data row. The rigs fill the global lists
// from their profiles, so codes left from an earlier run would appear as extra rows.
void TstK2TabColors::init()
{
    EnumeratedColors.clear();
    SVGColors.clear();
}

void TstK2TabColors::cleanup()
{
    // The two contents are shared by the whole process. A box left open by a test that stopped
    // early would be taken by the next test for its own, so it is closed here.
    for (KMessageBoxContent *content : {&KMessageBox::Content_Ok, &KMessageBox::Content_CancelOk})
        if (content->currentBox)
            content->currentBox->reject();
    // Objects waiting for deleteLater() are deleted now, while no test is running, rather than in
    // the middle of the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // acceptPickedColor() puts its own function here. Restoring it in cleanup works even when that
    // test stops at a failed check.
    KColorLabel::chooser = &QColorDialog::getColor;
    EnumeratedColors.clear();
    SVGColors.clear();
}

void TstK2TabColors::rowsFromProfile()
{
    ColorsRig rig(colorItem("cnc-interface-color-001", "##b-main;#33334D") +
                  colorItem("cnc-interface-color-002", "##f-display;#ff5d00") +
                  colorItem("cnc-interface-svg-color-001", "#abcde0;#00a700") +
                  "<value name=\"cnc-interface-colors\" export=\"/home/op/dark.txt\">0</value>\n");
    // The lists are filled when the rig loads the profile; the show then makes the rows from the
    // lists.
    rig.show();
    const QStringList expected{"EnumeratedColors;##b-main;#33334D",
                               "EnumeratedColors;##f-display;#ff5d00",
                               "SVGColors;#abcde0;#00a700"};
    QCOMPARE(colorsRows(*rig.page), expected);
    QCOMPARE(rig.page->fileName->text(), QString("/home/op/dark.txt"));
    // The swatch is filled with the colour, its text kept as the profile wrote it.
    QCOMPARE(rig.page->enumeratedRows.at(0).color->color.name(), QString("#33334d"));
    // The id of a delete button is the index of its row, and it is the number the delete step
    // works with. Ids that did not match would delete another colour.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(rig.page->enumeratedButtons.id(rig.page->enumeratedRows.at(i).del), i);
    QCOMPARE(rig.page->svgButtons.id(rig.page->svgRows.at(0).del), 0);

    // Every show rebuilds the rows from the lists.
    rig.page->hide();
    // The lists are changed behind the hidden page: one entry goes and one with an empty colour is
    // added. The next show must drop the old rows instead of adding to them.
    EnumeratedColors.removeFirst();
    SVGColors.append({QStringLiteral("#abcde3"), QString()});
    rig.show();
    QCOMPARE(colorsRows(*rig.page), (QStringList{"EnumeratedColors;##f-display;#ff5d00",
                                                 "SVGColors;#abcde0;#00a700",
                                                 "SVGColors;#abcde3;"}));
    // An empty text is no colour, so the swatch stays unfilled and its line ends at the second
    // separator.
    QVERIFY(!rig.page->svgRows.at(1).color->autoFillBackground());
}

void TstK2TabColors::schemes_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("01") << 0 << "Load Green on Dark-Blue" << colorsScheme(1);
    QTest::newRow("02") << 1 << "Load Dark-Gray" << colorsScheme(2);
    // The third button loads scheme 04 and the fourth scheme 03, so a button's position and the
    // number of its scheme differ from here on.
    QTest::newRow("04") << 2 << "Load Light-Gray" << colorsScheme(4);
    QTest::newRow("03") << 3 << "Load Blue on Light-Gray" << colorsScheme(3);
}

void TstK2TabColors::schemes()
{
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    ColorsRig rig;
    rig.show();
    // A code a screen added at run time goes with the rest.
    getCodeColor(QStringLiteral("##panel-left"));
    // Going through the button and not the load function also checks that each caption belongs to
    // the scheme it loads.
    QPushButton *preset = rig.page->presetButtons.at(button);
    QCOMPARE(preset->text(), caption);
    QTest::mouseClick(preset, Qt::LeftButton);
    QCOMPARE(colorsRows(*rig.page), lines);
    // The lists already hold the scheme before accept is called: loading a scheme replaces them at
    // once, and accept then writes the items.
    QCOMPARE(colorsLists(), lines);
    for (int i = 0; i < rig.page->enumeratedRows.size(); ++i)
        QCOMPARE(rig.page->enumeratedButtons.id(rig.page->enumeratedRows.at(i).del), i);
    for (int i = 0; i < rig.page->svgRows.size(); ++i)
        QCOMPARE(rig.page->svgButtons.id(rig.page->svgRows.at(i).del), i);
}

void TstK2TabColors::schemeDarkGrayPressedColors()
{
    ColorsRig rig;
    rig.show();
    QCOMPARE(rig.page->presetButtons.size(), 8);
    // The four buttons from index 4 on have captions numbered by position, index 4 being "05" and
    // index 7 "08".
    for (int i = 4; i < 8; ++i)
        QCOMPARE(rig.page->presetButtons.at(i)->text(),
                 QStringLiteral("Load Default Colors 0%1").arg(i + 1));
    QTest::mouseClick(rig.page->presetButtons.at(1), Qt::LeftButton);
    rig.page->accept();
    // Items are numbered from 001 in row order, with three digits. This name is the 22nd
    // enumerated line of scheme 02 and the next one the 23rd, so the numbers also check the order.
    QCOMPARE(rig.text("cnc-interface-color-022"), QString("##style-button-pressed-bg;#000000"));
    QCOMPARE(rig.text("cnc-interface-color-023"), QString("##style-button-pressed-fg;#000000"));
    QCOMPARE(rig.text("cnc-interface-color-001"), QString("##b-main;#404040"));
    // "#abcde3" is the last of the six SVG lines. The SVG items have a count of their own that
    // starts again at 001.
    QCOMPARE(rig.text("cnc-interface-svg-color-006"), QString("#abcde3;#e5e5e5"));
    QCOMPARE(getCodeColor(QStringLiteral("##style-button-pressed-bg")), QString("#000000"));
    QCOMPARE(getCodeColor(QStringLiteral("##style-button-pressed-fg")), QString("#000000"));
}

void TstK2TabColors::colorLineRule_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("rows");
    // This is the second line of every file written by the test. Its colour differs from the
    // #33334d of the first rows, so a line that should have been skipped cannot pass for it.
    const QString kept = QStringLiteral("EnumeratedColors;##b-main;#404040");
    // The last separator makes a fourth, empty field. A colour line has exactly three, so the line
    // is skipped although its first three fields would do.
    QTest::newRow("trailing ;") << QByteArray("EnumeratedColors;##b-main;#33334d;")
                                << QStringList{kept};
    QTest::newRow("two fields") << QByteArray("EnumeratedColors;##b-main") << QStringList{kept};
    QTest::newRow("kind word in lower case")
        << QByteArray("enumeratedcolors;##b-title;#646464") << QStringList{kept};
    QTest::newRow("other kind word") << QByteArray("Colors;##b-title;#646464") << QStringList{kept};
    QTest::newRow("blank line") << QByteArray("   ") << QStringList{kept};
    // The SVG line stands first in the file but second in the rows, because the enumerated rows
    // come before the SVG rows whatever the order in the file.
    QTest::newRow("blanks and carriage return")
        << QByteArray("  SVGColors;#abcde3;#E5E5E5 \r")
        << QStringList{kept, QStringLiteral("SVGColors;#abcde3;#E5E5E5")};
    // A third field that is no colour does not make the line invalid: the row is made and keeps
    // the text. Accept later turns such a text into black.
    QTest::newRow("not a colour") << QByteArray("EnumeratedColors;##b-title;zzz")
                                  << QStringList{QStringLiteral("EnumeratedColors;##b-title;zzz"),
                                                 kept};
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows; joined, the compiler would read one escape that is too large.
    QTest::newRow("UTF-8 name") << QByteArray("EnumeratedColors;##b-gr\xc3\xb6\xc3\x9f" "e;#646464")
                                << QStringList{QStringLiteral("EnumeratedColors;##b-gr") +
                                                   QChar(0xf6) + QChar(0xdf) +
                                                   QStringLiteral("e;#646464"),
                                               kept};
}

void TstK2TabColors::colorLineRule()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, rows);
    ColorsRig rig;
    rig.show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scheme.txt"));
    QVERIFY(writeTestFile(path, line + "\nEnumeratedColors;##b-main;#404040\n"));
    // The blanks around the path belong to the test: the import must trim them, or it would not
    // find the file.
    rig.page->fileName->setText(QStringLiteral("  ") + path + QStringLiteral(" "));
    rig.page->slotImportColors();
    QCOMPARE(colorsRows(*rig.page), rows);
    QCOMPARE(colorsLists(), rows);
    // A skipped line is passed over without a message as long as the file holds at least one good
    // line. importRefused() covers a file without one.
    QVERIFY(!KMessageBox::Content_Ok.currentBox);
    // A colour that is no colour shows as text on an unfilled swatch.
    for (const tab_color_line_t &row : rig.page->enumeratedRows)
        QCOMPARE(row.color->autoFillBackground(), row.color->text() != QLatin1String("zzz"));
}

void TstK2TabColors::acceptWritesRowsAndItems()
{
    ColorsRig rig;
    rig.show();
    // Two of the four colours are no colours, a word and an empty text, and one has upper case
    // digits. Accept has to bring all of them into one form.
    rig.page->loadDefaultColors({"EnumeratedColors;##b-main;#404040",
                                 "EnumeratedColors;##b-title;zzz", "SVGColors;#abcde0;#E5E5E5",
                                 "SVGColors;#abcdef;"});
    // The stored name loses its outer blanks and its inner run of three becomes one, so the
    // attribute reads "/home/op/colors scheme.txt".
    rig.page->fileName->setText(QStringLiteral("  /home/op/colors   scheme.txt "));
    rig.page->accept();
    // A text that is no colour is stored as "#000000", and a valid one in lower case, so "#E5E5E5"
    // becomes "#e5e5e5". Lists and items must hold the same values.
    const QStringList stored{"EnumeratedColors;##b-main;#404040",
                             "EnumeratedColors;##b-title;#000000", "SVGColors;#abcde0;#e5e5e5",
                             "SVGColors;#abcdef;#000000"};
    QCOMPARE(colorsLists(), stored);
    QCOMPARE(rig.text("cnc-interface-color-001"), QString("##b-main;#404040"));
    QCOMPARE(rig.text("cnc-interface-color-002"), QString("##b-title;#000000"));
    QCOMPARE(rig.text("cnc-interface-color-003"), QString("<no item>"));
    QCOMPARE(rig.text("cnc-interface-svg-color-001"), QString("#abcde0;#e5e5e5"));
    QCOMPARE(rig.text("cnc-interface-svg-color-002"), QString("#abcdef;#000000"));
    QCOMPARE(rig.profile.attribute("cnc-interface-colors", "export"),
             QString("/home/op/colors scheme.txt"));

    // The next start reads the same scheme.
    rig.page.reset();
    EnumeratedColors.clear();
    SVGColors.clear();
    rig.profile.reload();
    QCOMPARE(colorsLists(), stored);
}

void TstK2TabColors::acceptRemovesEveryOldItem()
{
    // The numbers have gaps and one SVG item numbered 150 stands before 001. The rows follow the
    // order in the profile, not the numbers.
    ColorsRig rig(colorItem("cnc-interface-color-001", "##b-main;#33334d") +
                  colorItem("cnc-interface-color-101", "##f-title;#ffffff") +
                  colorItem("cnc-interface-svg-color-150", "#abcded;#2992f4") +
                  colorItem("cnc-interface-svg-color-001", "#abcde0;#00a700"));
    rig.show();
    QCOMPARE(colorsRows(*rig.page),
             (QStringList{"EnumeratedColors;##b-main;#33334d", "EnumeratedColors;##f-title;#ffffff",
                          "SVGColors;#abcded;#2992f4", "SVGColors;#abcde0;#00a700"}));
    // Removes "##f-title", the second enumerated row, and the next call "#abcded", the first SVG
    // row. The two calls work on separate lists with separate indexes.
    rig.page->delColor(1);
    rig.page->delColor2(0);
    rig.page->accept();
    // Accept has to remove old items by their kind of name and not just as many as it writes. One
    // row of each kind is left, so clearing 001 alone would leave 101 and 150 to come back at the
    // next load.
    QCOMPARE(rig.text("cnc-interface-color-101"), QString("<no item>"));
    QCOMPARE(rig.text("cnc-interface-svg-color-150"), QString("<no item>"));
    QCOMPARE(rig.text("cnc-interface-svg-color-001"), QString("#abcde0;#00a700"));

    // Deleted colours stay deleted after a restart.
    rig.page.reset();
    EnumeratedColors.clear();
    SVGColors.clear();
    rig.profile.reload();
    QCOMPARE(colorsLists(),
             (QStringList{"EnumeratedColors;##b-main;#33334d", "SVGColors;#abcde0;#00a700"}));
}

void TstK2TabColors::acceptPickedColor()
{
    ColorsRig rig;
    rig.show();
    // Stands in for the colour dialog, which would wait for an operator. The lambda captures
    // nothing, so it can be stored where the address of QColorDialog::getColor normally is.
    KColorLabel::chooser = [](const QColor &, QWidget *, const QString &,
                              QColorDialog::ColorDialogOptions) { return QColor(0x2992f4); };
    QTest::mouseClick(rig.page->svgRows.at(0).color, Qt::LeftButton);
    QCOMPARE(rig.page->svgRows.at(0).color->text(), QString("#2992f4"));
    // A pick counts only once the page is saved.
    QCOMPARE(SVGColors.at(0).color, QString("#00a700"));
    rig.page->accept();
    QCOMPARE(SVGColors.at(0).color, QString("#2992f4"));
    QCOMPARE(rig.text("cnc-interface-svg-color-001"), QString("#abcde0;#2992f4"));
    // The row that was not picked is written too, and its "#33334D" comes out in lower case.
    QCOMPARE(rig.text("cnc-interface-color-001"), QString("##b-main;#33334d"));
}

void TstK2TabColors::acceptHiddenWritesNothing()
{
    ColorsRig rig;
    // The page has not been shown yet. Accept must leave without making the item for the file
    // name.
    rig.page->accept();
    QCOMPARE(rig.text("cnc-interface-colors"), QString("<no item>"));
    rig.show();
    // The row is deleted while the page is visible, but the page is hidden before accept. The item
    // keeps its text with the upper case D, so nothing was rewritten.
    rig.page->delColor(0);
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.text("cnc-interface-color-001"), QString("##b-main;#33334D"));
    QCOMPARE(rig.text("cnc-interface-colors"), QString("<no item>"));
}

void TstK2TabColors::deleteButton_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("deleted");
    // Rows are counted from 0 in the order of scheme 02, so row 3 is the fourth line. The expected
    // text is the whole line and must agree with the colour in that scheme's column.
    QTest::newRow("enumerated") << 1 << 3 << "EnumeratedColors;##f-machinepos;#ffffff";
    QTest::newRow("first enumerated") << 1 << 0 << "EnumeratedColors;##b-main;#404040";
    QTest::newRow("SVG") << 2 << 4 << "SVGColors;#abcde5;#00a700";
    QTest::newRow("last SVG") << 2 << 5 << "SVGColors;#abcde3;#e5e5e5";
}

void TstK2TabColors::deleteButton()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, deleted);
    ColorsRig rig;
    rig.show();
    QTest::mouseClick(rig.page->presetButtons.at(1), Qt::LeftButton);
    QStringList expected = colorsScheme(2);
    // removeOne() returns false when the line is not in the scheme, so a wrong data row stops the
    // test here and is not blamed on the page.
    QVERIFY(expected.removeOne(deleted));
    // A reference and not a copy: the click rebuilds the page's rows, and the later use of rows
    // must see the new buttons, not the deleted ones.
    const QList<tab_color_line_t> &rows =
        kind == 1 ? rig.page->enumeratedRows : rig.page->svgRows;
    // A QPointer becomes null when its object is deleted, so the test can ask about the old button
    // without touching freed memory.
    QPointer<KSvgButton> button = rows.at(row).del;
    QTest::mouseClick(button.data(), Qt::LeftButton);
    QCOMPARE(colorsLists(), expected);
    QCOMPARE(colorsRows(*rig.page), expected);
    // The pressed button outlives the delivery of its own click, then goes.
    QVERIFY(button);
    // The deletion is carried out by the event loop, which this macro keeps running while it
    // waits.
    QTRY_VERIFY(button.isNull());
    // The rebuilt rows delete what they show.
    QTest::mouseClick(rows.at(0).del, Qt::LeftButton);
    // The expected list has the enumerated lines first, so the first SVG line is at the index
    // given by the number of enumerated rows, 23 in scheme 02.
    expected.removeAt(kind == 1 ? 0 : rig.page->enumeratedRows.size());
    QCOMPARE(colorsLists(), expected);
}

void TstK2TabColors::deleteOutOfRange()
{
    ColorsRig rig;
    rig.show();
    const QStringList before = colorsRows(*rig.page);
    // The default profile has enumerated rows 0 and 1 and SVG row 0, so 2 and 1 are the first
    // indexes past the end. With -1 they cover both sides of the range.
    rig.page->delColor(2);
    rig.page->delColor2(1);
    rig.page->delColor(-1);
    QCOMPARE(colorsRows(*rig.page), before);
    QCOMPARE(colorsLists(), before);
}

// The delete buttons' skin uses the colour key "#abcdef". Drawn while an imported scheme's rows
// are made, it must find the scheme's own entry for it: registered empty before that entry, the
// key came back as a row of its own on the next rebuild of the rows and was saved black ahead of
// the scheme's colour.
void TstK2TabColors::schemeKeysBeforeSkins()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(writeTestFile(folder.filePath("art/buttons-no-theme/check/cancel.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                          "<rect width=\"20\" height=\"20\" fill=\"#abcdef\"/></svg>\n"));
    // Must stand before the rig: the page draws its buttons from skins found through these
    // folders, and the picture written above has to be in reach by then.
    ScopedHomeAndWorkingDir dirs(folder.path(), folder.path());
    ColorsRig rig;
    rig.show();
    // "#abcdef" is the last line on purpose. The delete buttons of the rows before it may be drawn
    // first, and that is when an empty entry for the key could get in ahead.
    const QStringList scheme = {"EnumeratedColors;##b-main;#404040",
                                "EnumeratedColors;##f-display;#ff5d00", "SVGColors;#abcde0;#e5e5e5",
                                "SVGColors;#abcdef;#112233"};
    rig.page->loadDefaultColors(scheme);
    QCOMPARE(colorsLists(), scheme);
    QCOMPARE(colorsRows(*rig.page), scheme);

    // Deleting a row makes the page build its rows from the lists again, which is when a stray
    // entry for the key would show up as a row.
    QTest::mouseClick(rig.page->enumeratedRows.at(1).del, Qt::LeftButton);
    const QStringList left = {scheme.at(0), scheme.at(2), scheme.at(3)};
    QCOMPARE(colorsRows(*rig.page), left);
    rig.page->accept();
    QCOMPARE(rig.text("cnc-interface-svg-color-001"), QString("#abcde0;#e5e5e5"));
    QCOMPARE(rig.text("cnc-interface-svg-color-002"), QString("#abcdef;#112233"));
    // With two SVG colours the numbers end at 002. A third item would mean that the key had been
    // stored twice.
    QCOMPARE(rig.text("cnc-interface-svg-color-003"), QString("<no item>"));
}

void TstK2TabColors::roundTrip_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

void TstK2TabColors::roundTrip()
{
    QFETCH(QByteArray, lineEnd);
    ColorsRig rig;
    rig.show();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.txt"));
    // The two kinds are mixed, one colour has two blanks before it and one is empty, so the trip
    // shows what is regrouped, what is cleaned and what is kept.
    const QByteArrayList lines{"EnumeratedColors;##b-main;#404040",
                               "SVGColors;#abcde1;#A5A5A5",
                               "EnumeratedColors;##f-workpos;  #ff0000",
                               "SVGColors;#abcdef;",
                               "EnumeratedColors;##style-fg-selection;#ffffff"};
    QVERIFY(writeTestFile(first, lines.join(lineEnd) + lineEnd));
    rig.page->fileName->setText(first);
    rig.page->slotImportColors();
    // The rows are grouped by kind and keep the order of the file within a group. The two blanks
    // before #ff0000 have become one, which stays in the row's text.
    const QStringList rows{"EnumeratedColors;##b-main;#404040",
                           "EnumeratedColors;##f-workpos; #ff0000",
                           "EnumeratedColors;##style-fg-selection;#ffffff",
                           "SVGColors;#abcde1;#A5A5A5", "SVGColors;#abcdef;"};
    QCOMPARE(colorsRows(*rig.page), rows);

    const QString second = dir.filePath(QStringLiteral("second.txt"));
    rig.page->fileName->setText(second);
    rig.page->slotExportColors();
    QVERIFY(!KMessageBox::Content_Ok.currentBox);
    // The export drops the blank that was still in the row, keeps upper case digits and the empty
    // colour, and ends its lines with a line feed even when the imported file used CR LF.
    QCOMPARE(readTestFile(second), QByteArray("EnumeratedColors;##b-main;#404040\n"
                                              "EnumeratedColors;##f-workpos;#ff0000\n"
                                              "EnumeratedColors;##style-fg-selection;#ffffff\n"
                                              "SVGColors;#abcde1;#A5A5A5\n"
                                              "SVGColors;#abcdef;\n"));
    // Puts 38 other rows in place first, so the import has to replace the rows; leaving them
    // unchanged could not pass.
    rig.page->loadColors03();
    rig.page->slotImportColors();
    const QStringList simplified{"EnumeratedColors;##b-main;#404040",
                                 "EnumeratedColors;##f-workpos;#ff0000",
                                 "EnumeratedColors;##style-fg-selection;#ffffff",
                                 "SVGColors;#abcde1;#A5A5A5", "SVGColors;#abcdef;"};
    QCOMPARE(colorsRows(*rig.page), simplified);
    QCOMPARE(colorsLists(), simplified);
}

void TstK2TabColors::exportAsksBeforeOverwrite()
{
    ColorsRig rig;
    rig.show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colors.txt"));
    QVERIFY(writeTestFile(path, "old\n"));
    rig.page->fileName->setText(path);
    // Refers to the shared content of the box with two buttons. currentBox and the buttons are
    // read through it after each export, so it shows the box open at that moment.
    const KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    QTest::mouseClick(rig.page->exportButton, Qt::LeftButton);
    QCOMPARE(colorsBoxText(content), QString("Export file is exists. Rewrite it?"));
    content.cancelButton->click();
    // The question comes before the file is touched, so after Cancel the old text is still there.
    QCOMPARE(readTestFile(path), QByteArray("old\n"));

    rig.page->slotExportColors();
    QVERIFY(content.currentBox && content.currentBox->isVisible());
    content.okButton->click();
    // The rows are written as they show, so the upper case D of the profile is kept. Accept, in
    // contrast, would store it in lower case.
    QCOMPARE(readTestFile(path), QByteArray("EnumeratedColors;##b-main;#33334D\n"
                                            "EnumeratedColors;##f-display;#ff5d00\n"
                                            "SVGColors;#abcde0;#00a700\n"));
    // Nothing but the target may be left in the folder, so a helper file used while writing would
    // have to be gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"colors.txt"});
}

void TstK2TabColors::exportOntoDirectory()
{
    ColorsRig rig;
    rig.show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taken"));
    // The folder inside keeps the target from being empty, so a plain removal of the directory or
    // a rename over it could not succeed.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    rig.page->fileName->setText(path);
    rig.page->slotExportColors();
    // A directory of that name is not treated as an existing export file: there is no question
    // about rewriting it, and the error comes directly.
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    QCOMPARE(colorsBoxText(KMessageBox::Content_Ok), QString("Error writing export file."));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(listTree(dir.path()), (QStringList{"taken/", "taken/inside/"}));
}

void TstK2TabColors::exportFailureKeepsOldFile()
{
    ColorsRig rig;
    rig.show();
    rig.page->loadColors03();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colors.txt"));
    // The two lines take 34 and 26 bytes, 60 together, which is well under the limit of 200 set
    // below.
    const QByteArray old("EnumeratedColors;##b-main;#33334d\nSVGColors;#abcde0;#00a700\n");
    QVERIFY(writeTestFile(path, old));
    rig.page->fileName->setText(path);
    rig.page->slotExportColors();
    // The question must already be open before the limit is lowered, so that only the write
    // started by the OK button runs under it.
    QVERIFY(KMessageBox::Content_CancelOk.currentBox);
    {
        // Room for the old file's size, not for the 38 lines of the scheme.
        ColorsFileSizeLimit limit(200);
        KMessageBox::Content_CancelOk.okButton->click();
    }
    QCOMPARE(colorsBoxText(KMessageBox::Content_Ok), QString("Error writing export file."));
    // The limit has ended with the block above. The old content must be complete, which rules out
    // an export that empties the target before the new text is written in full.
    QCOMPARE(readTestFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"colors.txt"});
}

void TstK2TabColors::exportMessages()
{
    ColorsRig rig;
    rig.show();
    rig.page->fileName->setText(QStringLiteral("   "));
    // Without rows there is nothing to export and nothing to say.
    rig.page->loadDefaultColors({});
    // Both reasons for not exporting are present, no rows and a blank name. No box opens, so the
    // missing rows are looked at first.
    rig.page->slotExportColors();
    QVERIFY(!KMessageBox::Content_Ok.currentBox);
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    // One row is enough to get past the first check, and the name of blanks, still in the edit,
    // now brings the message.
    rig.page->loadDefaultColors({"SVGColors;#abcde0;#00a700"});
    rig.page->slotExportColors();
    QCOMPARE(colorsBoxText(KMessageBox::Content_Ok), QString("Export filename is empty."));
}

void TstK2TabColors::importRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The null byte array means that no file is written for the row. The last row uses an empty
    // array that is not null, so there the file exists with no content.
    QTest::newRow("empty name") << "" << QByteArray() << "Import filename is empty.";
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "Import file does not exists.";
    // A folder exists but cannot be read as a file, so its message differs from that for a missing
    // one.
    QTest::newRow("folder") << "folder" << QByteArray() << "Error reading import file.";
    // The second line begins like a colour line but has two fields, so it does not count and the
    // file holds no colours.
    QTest::newRow("no colour line") << "notes.txt"
                                    << QByteArray("colours\nEnumeratedColors;##b-main\n\n")
                                    << "Import file holds no colors.";
    QTest::newRow("empty file") << "empty.txt" << QByteArray("") << "Import file holds no colors.";
}

void TstK2TabColors::importRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    ColorsRig rig;
    rig.show();
    QTemporaryDir dir;
    // Three cases are prepared: a folder, a file, or nothing at all when the content is null.
    if (name == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(dir.filePath(name)));
    else if (!content.isNull())
        QVERIFY(writeTestFile(dir.filePath(name), content));
    // The empty name is entered as one blank, so the page has to trim the text before it tests for
    // an empty name.
    rig.page->fileName->setText(name.isEmpty() ? QStringLiteral(" ") : dir.filePath(name));
    // A refused import must leave the rows and the lists as they were, so the old rows may be
    // dropped only once the file has given at least one colour.
    const QStringList before = colorsRows(*rig.page);
    QTest::mouseClick(rig.page->importButton, Qt::LeftButton);
    QCOMPARE(colorsBoxText(KMessageBox::Content_Ok), message);
    QCOMPARE(colorsRows(*rig.page), before);
    QCOMPARE(colorsLists(), before);
}

ZEL_TEST(TstK2TabColors)
#include "tst_k2tabcolors.moc"
