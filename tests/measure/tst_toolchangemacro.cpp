/*
 * Compares generated tool change macros with text written out by hand. Each test starts from the
 * same six-tool settings, changes the options it is about, lets the generator append to a string,
 * and splits the result into lines. Two tests compare whole macros, one for the linear and one for
 * the rotary changer, and so fix the order of the lines. The others look at the start, the end or
 * the number of certain lines, so a change to the common text mostly shows in the first two.
 */
#include <measure/macrogen/toolchangemacro.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The tool change macro's text: whole macros written out by hand for a linear and a rotary
// changer, and the lines that the options add, change or leave out.
class TstToolChangeMacro : public QObject
{
    Q_OBJECT

private slots:
    void linearMacro();
    void rotaryMacro();
    void linearOptions_data();
    void linearOptions();
    void rotationStep_data();
    void rotationStep();
    void holderAxes();
};

namespace
{

// Both changers begin with these lines, after the unit lines if there are any. The last three
// store the start position in registers 200 to 202 before anything moves; the move at N300 reads
// 200 and 201 to bring X and Y back.
const QStringList ToolChangeHeader{
    "(Tool change procedure)",
    "(5421...5428 - Working area Minimum point)",
    "(5431...5438 - Working area Maximum point)",
    "(5401...5409 - Current Tool Offset)",
    "(5471...5479 - Tool Length Sensor position)",
    "(6101...6109 - Toolchanger Position)",
    "(5601...5609 - Toolchanger Unload offset)",
    "(5403 - Current Tool Z Offset)",
    "(7040 - Rapid/G0 speed)",
    "(5400 - Current Tool number)",
    "(5409 - Next Tool Number)",
    "(5415 - Tool Holder Orientation)",
    "(Position of Tool Sensor is situated in Parameters 5471 ... 5478)",
    "(6121...6128 Toolholder #1 position)",
    "(...)",
    "(6181...6188 Toolholder #7 position)",
    "(Save Current Program Position in Registers 200,201,202)",
    "G10 L81 P200 Q5021",
    "G10 L81 P201 Q5022",
    "G10 L81 P202 Q5023",
};

// Returned by value, so a test can change its copy without affecting the others. The options left
// unset here keep the defaults of ToolChangeMacro, and the expected texts rely on those: no manual
// change, no unit lines, no holder axes and no Geneva drive.
ToolChangeMacro sixTools()
{
    ToolChangeMacro macro;
    macro.speedXY = "3000";
    macro.speedXYSlow = "500";
    macro.speedZ = "1000";
    macro.speedZSlow = "100";
    // Used by the rotary macro alone, as #190; the linear macro has no C move and writes no such
    // line.
    macro.speedC = "720";
    macro.tools = 6;
    // The doubled and the trailing separators are deliberate: the empty parts must not become
    // empty lines, so this gives two lines and the clamp field one.
    macro.release = "M64 P1;;G04 P0.5";
    macro.clamp = "M65 P1;";
    return macro;
}

// The lines of a text whose every line ends with CR LF.
QStringList toolChangeLines(const QString &text)
{
    // QVERIFY leaves the enclosing function with a plain return, which does not compile in one
    // that returns a list, hence the lambda. A failure is recorded, but only the lambda ends and
    // the splitting below still runs.
    [&text] { QVERIFY(text.isEmpty() || text.endsWith("\r\n")); }();
    QStringList lines = text.split("\r\n");
    // The final CR LF leaves an empty string after the last line, so "a\r\nb\r\n" splits into
    // three parts and two remain. An empty text splits into one empty part and becomes an empty
    // list.
    lines.removeLast();
    return lines;
}

} // namespace

// With tool 2 in the holder and tool 5 wanted, the unload place is read from #6131, as 6111+2*10,
// and the load place from #6161. If both numbers are equal, the macro goes straight to N400. With
// no tool in the holder it skips to N200 and only loads. With 0 wanted it unloads, then leaves at
// N200 for N300, which stores tool 0 and returns to the start position.
void TstToolChangeMacro::linearMacro()
{
    QString text;
    sixTools().appendLinear(text);
    // The order of the moves matters as much as their text. The tool enters its place sideways at
    // the slow speed from the offset #5601 and #5602, is released, and only then does Z rise.
    // Loading runs the other way: down, clamp, then out sideways.
    const QStringList expected =
        ToolChangeHeader +
        QStringList{
            "#100= 3000 (XY speed)",
            "#110= 500 (XY slow speed)",
            "#150= 1000 (Z speed)",
            "#160= 100 (Z slow speed)",
            "(Desired tool is the same as current)",
            "IF [ #5400 EQ #5409 ] 400",
            "IF [ #5409 LT 0 ] 400",
            "IF [ #5409 GT 6 ] 400 (exit if next tool>6 )",
            "(Move up to safe position)",
            "G90 G53 G0 Z[#5433 - 1.0 ] F#100",
            "(No tool in Holder, skip unload procedure)",
            "IF [ #5400 EQ 0 ] 200",
            "IF [ #5400 GT 6 ] 400 (exit, error)",
            "(move to XY unload position)",
            "G90 G53 G0 X[#[6111+[#5400*10]]+#5601] Y[#[6112+[#5400*10]]+#5602] F#100",
            "(Put tool in current tool holder)",
            "(move down to unload/toolchanger height)",
            "G90 G53 G0 Z[#[6113+[#5400*10]]] F#150",
            "(move to toolchanger position)",
            "G90 G53 G0 X[#[6111+[#5400*10]]] Y[#[6112+[#5400*10]]] F#110",
            "(Release Tool)",
            "M64 P1",
            "G04 P0.5",
            "(Move up above toolchanger position and leave the tool)",
            "G90 G53 G0 Z[#[6113+[#5400*10]]+#5603] F#160",
            "",
            "N200",
            "IF [ #5409 LE 0 ] 300 (exit if next tool<=0)",
            "IF [ #5409 GT 6 ] 300 (exit if next tool>6 )",
            "(At this point there's no Tool in Toolholder)",
            "(Release Tool(Repeat))",
            "M64 P1",
            "G04 P0.5",
            "(move to XY tool holder position above the holder +#5603)",
            "G90 G53 G0 X#[6111+[#5409*10]] Y#[6112+[#5409*10]] Z[#[6113+[#5409*10]]+#5603] F#100",
            "(move down to toolchanger position to take next tool)",
            "G90 G53 G0 Z[#[6113+[#5409*10]]+2] F#150",
            "G90 G53 G0 Z[#[6113+[#5409*10]]] F#160",
            "(Clamp Tool in toolholder)",
            "M65 P1",
            "G10 L81 P5400 Q5409(set current tool number)",
            "G90 G53 G0 X[#[6111+[#5409*10]]+#5601] Y[#[6112+[#5409*10]]+#5602] F#110",
            "(move up to safe position)",
            "G90 G53 G0 Z [#5433 - 1.0 ] F#100",
            "",
            "N300",
            "G10 L81 P5400 Q5409(set current tool number)",
            "G90 G53 G0 X#200 Y#201 F#100",
            "",
            "N400",
        };
    QCOMPARE(toolChangeLines(text), expected);
}

// Seven places, holder X and Y used, no Geneva drive, tools above seven changed by hand.
void TstToolChangeMacro::rotaryMacro()
{
    ToolChangeMacro macro = sixTools();
    // Seven does not divide 360, so the C moves carry the division itself. It is also the limit in
    // the comparisons: tool 7 still has a place and tool 8 is changed by hand.
    macro.tools = 7;
    macro.manualChange = true;
    macro.holderX = true;
    macro.holderY = true;
    // The outer blanks go and the inner run shrinks to one, so the position line reads "100 .5".
    // The text is tidied, not checked as a number.
    macro.holderXText = " 100  .5";
    macro.holderYText = "-20";
    macro.holderZText = "-50";
    // The rotary macro writes no unit lines.
    macro.unitsHandler = true;
    // Text already in the string must stay in front, which shows that the generator appends and
    // does not start afresh.
    QString text = "(header)\r\n";
    macro.appendRotaryStepper(text);
    // The place stays fixed at #6101 to #6103 and the C axis turns the wanted tool to it: tool 3
    // of 7 stands at (3-1)*360/7, about 102.86 degrees. The unload turns by the current tool
    // #5400, the load by the next tool #5409. The JUMP lines keep a normal unload or load from
    // running on into the manual part that follows it.
    const QStringList expected = QStringList{"(header)"} + ToolChangeHeader +
                                 QStringList{
                                     "#100= 3000 (XY speed)",
                                     "#110= 500 (XY slow speed)",
                                     "#150= 1000 (Z speed)",
                                     "#160= 100 (Z slow speed)",
                                     "#190= 720 (C/Rotation speed)",
                                     "#6101= 100 .5 (Tool Holder X Position)",
                                     "#6102= -20 (Tool Holder Y Position)",
                                     "#6103= -50 (Tool Holder Z Position)",
                                     "(Desired tool is the same as current)",
                                     "IF [ #5400 EQ #5409 ] 400",
                                     "(Desired tool <0)",
                                     "IF [ #5409 LT 0 ] 400",
                                     "(Move up to safe position)",
                                     "G90 G53 G0 Z [#5433 - 1.0 ] F#100",
                                     "(move to unload position)",
                                     "G90 G53 G0 X[ #6101 + #5601] Y[ #6102 + #5602] F#100",
                                     "(No tool in Holder, skip unload procedure)",
                                     "IF [ #5400 EQ 0 ] 200",
                                     "IF [ #5400 GT 7 ] 180 (manual toolchange)",
                                     "(rotate ATC)",
                                     "G90 G53 G0 C [[#5400-1] * 360 / 7 ] F#190 (rotate ATC)",
                                     "(Put tool in current tool holder)",
                                     "(move down to unload/toolchanger height)",
                                     "G90 G53 G0 Z #6103 F#150",
                                     "(move to toolchanger position)",
                                     "G90 G53 G0 X[ #6101 ] Y[ #6102 ] F#110",
                                     "(Release Tool)",
                                     "M64 P1",
                                     "G04 P0.5",
                                     "(Move up above toolchanger position and leave the tool)",
                                     "G90 G53 G0 Z[#6103 + #5603] F#160",
                                     "JUMP 200",
                                     "(manual unload 7-20)",
                                     "(move to XY unload position)",
                                     "N180 G90 G53 G0 X[#6181] Y[#6182] F#100",
                                     "M660(Wait for manual tool change)",
                                     "",
                                     "N200",
                                     "IF [ #5409 LE 0 ] 300 (exit if next tool<=0)",
                                     "IF [ #5409 GT 7 ] 280 (manual change if next tool>7 )",
                                     "(At this point there's no Tool in Toolholder)",
                                     "(Move to unload position(Repeat))",
                                     "G90 G53 G0 X[ #6101 ] Y[ #6102 ]  F#100",
                                     "G90 G53 G0 Z[ #6103 + #5603] F#100",
                                     "(Release Tool(Repeat))",
                                     "M64 P1",
                                     "G04 P0.5",
                                     "(rotate ATC)",
                                     "G90 G53 G0 C [[#5409-1] * 360 / 7 ] F#190 (rotate ATC)",
                                     "(move down to toolchanger position to take next tool)",
                                     "G90 G53 G0 Z[#6103 + 2 ] F#150",
                                     "G90 G53 G0 Z[#6103 ] F#160",
                                     "(Clamp Tool in toolholder)",
                                     "M65 P1",
                                     "G10 L81 P5400 Q5409(set current tool number)",
                                     "G90 G53 G0 X[ #6101 + #5601] Y[ #6102 + #5602] F#100",
                                     "(move up to safe position)",
                                     "G90 G53 G0 Z [#5433 - 1.0 ] F#100",
                                     "JUMP 300",
                                     "",
                                     "N280",
                                     "(move to XY unload position)",
                                     "",
                                     "N180 G90 G53 G0 X[#6181] Y[#6182] F#100",
                                     "(manual load 7-20)",
                                     "M660",
                                     "",
                                     "N300",
                                     "(Clamp Tool in toolholder/Repeat)",
                                     "M65 P1",
                                     "G10 L81 P5400 Q5409(set current tool number)",
                                     "G90 G53 G0 X#200 Y#201 F#100",
                                     "",
                                     "N400",
                                 };
    QCOMPARE(toolChangeLines(text), expected);
}

void TstToolChangeMacro::linearOptions_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("units");
    QTest::addColumn<bool>("inch");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("last");
    QTest::addColumn<int>("n180");
    QTest::addColumn<int>("jumps");
    const QStringList plainEnd{"", "N400"};
    // The inch flag is set here without the units handler and must have no effect: the text starts
    // with the header and ends at N400.
    QTest::newRow("plain") << false << false << true << QStringList{ToolChangeHeader.at(0)}
                           << plainEnd << 0 << 0;
    // The current unit is stored before G20 replaces it. The restoring line stands after N400, so
    // the early exits that jump to 400 pass through it too.
    QTest::newRow("units in inch")
        << false << true << true
        << QStringList{"G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
                       "G20 (Set default system units)", ToolChangeHeader.at(0)}
        << QStringList{"N400", "G[#899] (Restore Units)"} << 0 << 0;
    QTest::newRow("units in millimetres")
        << false << true << false
        << QStringList{"G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
                       "G21 (Set default system units)"}
        << QStringList{"N400", "G[#899] (Restore Units)"} << 0 << 0;
    // The manual change adds its own branch, so the row expects labelled N180 lines and JUMP lines
    // where the other rows expect none.
    QTest::newRow("manual change")
        << true << false << false << QStringList{ToolChangeHeader.at(0)} << plainEnd << 2 << 2;
}

void TstToolChangeMacro::linearOptions()
{
    QFETCH(bool, manual);
    QFETCH(bool, units);
    QFETCH(bool, inch);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);
    QFETCH(int, n180);
    QFETCH(int, jumps);
    ToolChangeMacro macro = sixTools();
    macro.manualChange = manual;
    macro.unitsHandler = units;
    macro.inch = inch;
    QString text;
    macro.appendLinear(text);
    const QStringList lines = toolChangeLines(text);
    // Only as many lines as the row lists are compared at each end, so a row can name just the
    // lines its option touches.
    QCOMPARE(lines.mid(0, first.size()), first);
    QCOMPARE(lines.mid(lines.size() - last.size()), last);
    int labels180 = 0;
    int jumpLines = 0;
    for (const QString &line : lines) {
        // N180 shares its line with a move and is matched by its start, with the blank so that a
        // longer number does not count. N280 stands alone and is looked up below as a whole line.
        labels180 += line.startsWith("N180 ") ? 1 : 0;
        jumpLines += line.startsWith("JUMP ") ? 1 : 0;
    }
    QCOMPARE(labels180, n180);
    QCOMPARE(jumpLines, jumps);
    QCOMPARE(lines.contains("N280"), manual);
    // Only without the manual change does a tool above the count end the macro before it moves.
    QCOMPARE(lines.contains("IF [ #5409 GT 6 ] 400 (exit if next tool>6 )"), !manual);
    QCOMPARE(lines.contains("IF [ #5409 GT 6 ] 280 (manual change if next tool>6 )"), manual);
    // The tool number is set after the clamp and again at N300, which is also reached when nothing
    // was loaded. The manual branch adds a third place.
    QCOMPARE(lines.count("G10 L81 P5400 Q5409(set current tool number)"), manual ? 3 : 2);
}

// The C move per place: whole degrees when the count divides 360, else the division, a full
// turn with a Geneva drive.
void TstToolChangeMacro::rotationStep_data()
{
    // For 8 tools the step is 360/8 = 45, so tool 3 turns to 90 degrees. For 64 it would be 5.625,
    // which is not whole, so the division is left in the text for the control to work out. One
    // tool gives 360 by the same rule.
    QTest::addColumn<int>("tools");
    QTest::addColumn<bool>("geneva");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::newRow("7 tools") << 7 << false
                             << "G90 G53 G0 C [[#5400-1] * 360 / 7 ] F#190 (rotate ATC)"
                             << "G90 G53 G0 C [[#5409-1] * 360 / 7 ] F#190 (rotate ATC)";
    QTest::newRow("64 tools") << 64 << false
                              << "G90 G53 G0 C [[#5400-1] * 360 / 64 ] F#190 (rotate ATC)"
                              << "G90 G53 G0 C [[#5409-1] * 360 / 64 ] F#190 (rotate ATC)";
    QTest::newRow("8 tools") << 8 << false << "G90 G53 G0 C [[#5400-1] * 45 ] F#190 (rotate ATC)"
                             << "G90 G53 G0 C [[#5409-1] * 45 ] F#190 (rotate ATC)";
    QTest::newRow("1 tool") << 1 << false << "G90 G53 G0 C [[#5400-1] * 360 ] F#190 (rotate ATC)"
                            << "G90 G53 G0 C [[#5409-1] * 360 ] F#190 (rotate ATC)";
    // The count of 7 no longer matters here: each place takes one full turn of C, so tool 3 stands
    // at 720 degrees.
    QTest::newRow("Geneva") << 7 << true << "G90 G53 G0 C [[#5400-1] * 360 ] F#190 (rotate ATC)"
                            << "G90 G53 G0 C [[#5409-1] * 360 ] F#190 (rotate ATC)";
}

void TstToolChangeMacro::rotationStep()
{
    QFETCH(int, tools);
    QFETCH(bool, geneva);
    QFETCH(QString, current);
    QFETCH(QString, next);
    ToolChangeMacro macro = sixTools();
    macro.tools = tools;
    macro.geneva = geneva;
    QString text;
    macro.appendRotaryStepper(text);
    const QStringList lines = toolChangeLines(text);
    // One turn belongs to the unload and one to the load. A count of exactly one also catches the
    // same tool number being used in both.
    QCOMPARE(lines.count(current), 1);
    QCOMPARE(lines.count(next), 1);
}

// A used holder axis with an empty field writes no position line but keeps its words in the
// moves; unused axes leave the moves with the feed alone; an empty Z still gets its line.
void TstToolChangeMacro::holderAxes()
{
    ToolChangeMacro macro = sixTools();
    macro.holderX = true;
    QString text;
    macro.appendRotaryStepper(text);
    QStringList lines = toolChangeLines(text);
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith("#6101=") && !line.startsWith("#6102="), qPrintable(line));
    // The two blanks are the empty field between its separators. Z has no switch to turn it off,
    // so its line is written even without a value.
    QVERIFY(lines.contains("#6103=  (Tool Holder Z Position)"));
    // The offset position is used twice at this speed: on the approach before unloading and on the
    // way out after clamping.
    QCOMPARE(lines.count("G90 G53 G0 X[ #6101 + #5601] F#100"), 2);
    QCOMPARE(lines.count("G90 G53 G0 X[ #6101 ] F#110"), 1);
    // The second blank before the feed belongs to the repeated move at N200, where the Y word
    // would stand. The count compares whole lines, so this blank alone keeps the move apart from
    // others with the same words.
    QCOMPARE(lines.count("G90 G53 G0 X[ #6101 ]  F#100"), 1);

    // The switch and the text are now reversed: a filled field with its axis unused must write
    // neither the position line nor a word in the moves.
    macro.holderX = false;
    macro.holderXText = "100";
    // The generator appends, so without clearing, the first macro's X words would still be in the
    // text and the check for "#6101" would fail.
    text.clear();
    macro.appendRotaryStepper(text);
    lines = toolChangeLines(text);
    // The header mentions 6101 as well, but without the "#", so it does not upset this search.
    QVERIFY(!text.contains("#6101"));
    QCOMPARE(lines.count("G90 G53 G0 F#100"), 2);
    QCOMPARE(lines.count("G90 G53 G0 F#110"), 1);
    QCOMPARE(lines.count("G90 G53 G0  F#100"), 1);
}

ZEL_TEST(TstToolChangeMacro)
#include "tst_toolchangemacro.moc"
