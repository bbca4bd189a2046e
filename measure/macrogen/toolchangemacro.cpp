/*
 * Composes the G-code text of a tool change in two forms: one for holders that each have their own
 * position, one for a changer turned by the C axis. Both append the same sequence: save the
 * position, set the speeds, leave if there is nothing to do, unload, load, record the tool,
 * return. The helpers write the shared parts, and the jump targets N200, N280, N300 and N400 tie
 * the pieces together, so the labels and the order of the calls must change together. The tool
 * numbers are tested when the macro runs, whereas the options of ToolChangeMacro are settled while
 * the text is written.
 */
#include <measure/macrogen/toolchangemacro.h>

#include <measure/macrogen/macrotext.h>

#include <QStringList>

namespace
{

// Ends an empty line with CR LF too, which is how the QString() entries in the lists below become
// blank lines.
void addLine(QString &text, const QString &line)
{
    text += line + QStringLiteral("\r\n");
}

void addAll(QString &text, const QStringList &lines)
{
    for (const QString &line : lines)
        addLine(text, line);
}

// Has to come before the first move, because the moves name their feed by variable (F#100, F#110,
// F#150, F#160) and would otherwise run with whatever values were left there.
void addSpeeds(QString &text, const ToolChangeMacro &macro)
{
    addLine(text, QStringLiteral("#100= %1 (XY speed)").arg(macro.speedXY));
    addLine(text, QStringLiteral("#110= %1 (XY slow speed)").arg(macro.speedXYSlow));
    addLine(text, QStringLiteral("#150= %1 (Z speed)").arg(macro.speedZ));
    addLine(text, QStringLiteral("#160= %1 (Z slow speed)").arg(macro.speedZSlow));
}

// The exits of the unload: a tool above the tool count goes by hand (N180) or is left in the
// spindle.
void addUnloadExit(QString &text, const ToolChangeMacro &macro)
{
    // The comparison is strict: with 6 tools, tool 6 still goes into its holder and tool 7 takes
    // the exit.
    addLine(text, macro.manualChange
                  ? QStringLiteral("IF [ #5400 GT %1 ] 180 (manual toolchange)").arg(macro.tools)
                  : QStringLiteral("IF [ #5400 GT %1 ] 400 (exit, error)").arg(macro.tools));
}

// Without the manual change a requested tool above the tool count cannot be fetched: the macro
// leaves before anything moves, so that the current tool stays in the spindle and stays current.
void addEarlyExit(QString &text, const ToolChangeMacro &macro)
{
    // The target must be N400, since N300 copies #5409 into #5400 and would record a tool that was
    // not fetched. One arg() call fills both %1 markers: 6 tools give "GT 6 ] 400 (exit if next
    // tool>6 )".
    if (!macro.manualChange)
        addLine(text,
            QStringLiteral("IF [ #5409 GT %1 ] 400 (exit if next tool>%1 )").arg(macro.tools));
}

void addManualUnload(QString &text)
{
    // JUMP 200 ends the unload into a holder; without it the macro would run on into the manual
    // part and wait at M660 for a tool already put away.
    addAll(text, {QStringLiteral("JUMP 200"), QStringLiteral("(manual unload 7-20)"),
                  QStringLiteral("(move to XY unload position)"),
                  QStringLiteral("N180 G90 G53 G0 X[#6181] Y[#6182] F#100"),
                  QStringLiteral("M660(Wait for manual tool change)")});
}

// The end of the unload (by hand at N180 with the manual change) and the start of the load at
// N200: nothing more without a requested tool; a tool above the count goes by hand (N280) or
// is not fetched.
void addLoadStart(QString &text, const ToolChangeMacro &macro)
{
    // Written ahead of N200 so that, after the wait, the manual unload runs straight on into the
    // load.
    if (macro.manualChange)
        addManualUnload(text);
    // Negative numbers have left at the start, so this catches 0: with tool 3 current and 0
    // requested, tool 3 is put away and N300 then records 0 as the current tool.
    addAll(text, {QString(), QStringLiteral("N200"),
                  QStringLiteral("IF [ #5409 LE 0 ] 300 (exit if next tool<=0)")});
    addLine(text,
        macro.manualChange
            ? QStringLiteral("IF [ #5409 GT %1 ] 280 (manual change if next tool>%1 )")
                  .arg(macro.tools)
            : QStringLiteral("IF [ #5409 GT %1 ] 300 (exit if next tool>%1 )").arg(macro.tools));
}

void addManualLoad(QString &text)
{
    // JUMP 300 keeps a load from a holder out of the manual part. The text after M660 continues
    // towards N300, so this block has to stay directly before the end of the macro.
    addAll(text, {QStringLiteral("JUMP 300"), QString(), QStringLiteral("N280"),
                  QStringLiteral("(move to XY unload position)"), QString(),
                  QStringLiteral("N180 G90 G53 G0 X[#6181] Y[#6182] F#100"),
                  QStringLiteral("(manual load 7-20)"), QStringLiteral("M660")});
}

} // namespace

// Mostly G-code comments, but the last three lines are commands that copy #5021 to #5023 into #200
// to #202. They must run before any move, because N300 returns to X#200 Y#201.
void ToolChangeMacro::appendHeader(QString &text) const
{
    addAll(text,
           {QStringLiteral("(Tool change procedure)"),
            QStringLiteral("(5421...5428 - Working area Minimum point)"),
            QStringLiteral("(5431...5438 - Working area Maximum point)"),
            QStringLiteral("(5401...5409 - Current Tool Offset)"),
            QStringLiteral("(5471...5479 - Tool Length Sensor position)"),
            QStringLiteral("(6101...6109 - Toolchanger Position)"),
            QStringLiteral("(5601...5609 - Toolchanger Unload offset)"),
            QStringLiteral("(5403 - Current Tool Z Offset)"),
            QStringLiteral("(7040 - Rapid/G0 speed)"),
            QStringLiteral("(5400 - Current Tool number)"),
            QStringLiteral("(5409 - Next Tool Number)"),
            QStringLiteral("(5415 - Tool Holder Orientation)"),
            QStringLiteral("(Position of Tool Sensor is situated in Parameters 5471 ... 5478)"),
            QStringLiteral("(6121...6128 Toolholder #1 position)"),
            QStringLiteral("(...)"),
            QStringLiteral("(6181...6188 Toolholder #7 position)"),
            QStringLiteral("(Save Current Program Position in Registers 200,201,202)"),
            QStringLiteral("G10 L81 P200 Q5021"),
            QStringLiteral("G10 L81 P201 Q5022"),
            QStringLiteral("G10 L81 P202 Q5023")});
}

// Writes the form in which the holder position is looked up by tool number. Unload and load mirror
// each other: the spindle enters a holder from the side and leaves upwards to put a tool away, and
// enters from above and leaves sideways to take one.
void ToolChangeMacro::appendLinear(QString &text) const
{
    const QStringList releaseLines = MacroText::splitLines(release);
    const QStringList clampLines = MacroText::splitLines(clamp);
    // The unit is stored before G20 or G21 replaces it, and set before any speed or coordinate is
    // written.
    if (unitsHandler) {
        addLine(text, QStringLiteral("G10 L81 P899 Q4006 (Store Currrent Unit in register 899)"));
        addLine(text, inch ? QStringLiteral("G20 (Set default system units)")
                       : QStringLiteral("G21 (Set default system units)"));
    }
    appendHeader(text);
    addSpeeds(text, *this);
    // Both exits stand before the first move, so a request for the tool already in the spindle
    // moves nothing.
    addAll(text,
           {QStringLiteral("(Desired tool is the same as current)"),
            QStringLiteral("IF [ #5400 EQ #5409 ] 400"), QStringLiteral("IF [ #5409 LT 0 ] 400")});
    addEarlyExit(text, *this);
    // Z rises before any XY travel, to 1.0 below #5433. The test for an empty spindle follows the
    // rise, so the direct jump to N200 also starts from that height.
    addAll(text, {QStringLiteral("(Move up to safe position)"),
                  QStringLiteral("G90 G53 G0 Z[#5433 - 1.0 ] F#100"),
                  QStringLiteral("(No tool in Holder, skip unload procedure)"),
                  QStringLiteral("IF [ #5400 EQ 0 ] 200")});
    addUnloadExit(text, *this);
    // The address is computed from the tool number: tool 1 gives 6111 + 10 = #6121 for X, tool 7
    // gives #6181. The spindle goes down beside the holder, offset by #5601 and #5602, and only
    // then slides in at the slow XY speed.
    addAll(text, {QStringLiteral("(move to XY unload position)"),
                  QStringLiteral(
                      "G90 G53 G0 X[#[6111+[#5400*10]]+#5601] Y[#[6112+[#5400*10]]+#5602] F#100"),
                  QStringLiteral("(Put tool in current tool holder)"),
                  QStringLiteral("(move down to unload/toolchanger height)"),
                  QStringLiteral("G90 G53 G0 Z[#[6113+[#5400*10]]] F#150"),
                  QStringLiteral("(move to toolchanger position)"),
                  QStringLiteral("G90 G53 G0 X[#[6111+[#5400*10]]] Y[#[6112+[#5400*10]]] F#110"),
                  QStringLiteral("(Release Tool)")});
    addAll(text, releaseLines);
    addAll(text, {QStringLiteral("(Move up above toolchanger position and leave the tool)"),
                  QStringLiteral("G90 G53 G0 Z[#[6113+[#5400*10]]+#5603] F#160")});
    addLoadStart(text, *this);
    addAll(text, {QStringLiteral("(At this point there's no Tool in Toolholder)"),
                  QStringLiteral("(Release Tool(Repeat))")});
    // An empty spindle jumps to N200 past the first release, so the lines are repeated here to run
    // before the spindle goes down onto the next tool.
    addAll(text, releaseLines);
    // The approach ends above the holder; Z then goes at normal speed to 2 above the holder height
    // and covers the rest slowly. For a holder at Z -80 that is -78, then -80.
    addAll(text, {QStringLiteral("(move to XY tool holder position above the holder +#5603)"),
                  QStringLiteral("G90 G53 G0 X#[6111+[#5409*10]] Y#[6112+[#5409*10]] "
                                 "Z[#[6113+[#5409*10]]+#5603] F#100"),
                  QStringLiteral("(move down to toolchanger position to take next tool)"),
                  QStringLiteral("G90 G53 G0 Z[#[6113+[#5409*10]]+2] F#150"),
                  QStringLiteral("G90 G53 G0 Z[#[6113+[#5409*10]]] F#160"),
                  QStringLiteral("(Clamp Tool in toolholder)")});
    addAll(text, clampLines);
    // The tool is recorded right after clamping, before the spindle slides out sideways and rises.
    addAll(text, {QStringLiteral("G10 L81 P5400 Q5409(set current tool number)"),
                  QStringLiteral(
                      "G90 G53 G0 X[#[6111+[#5409*10]]+#5601] Y[#[6112+[#5409*10]]+#5602] F#110"),
                  QStringLiteral("(move up to safe position)"),
                  QStringLiteral("G90 G53 G0 Z [#5433 - 1.0 ] F#100")});
    if (manualChange) {
        addManualLoad(text);
        addLine(text, QStringLiteral("G10 L81 P5400 Q5409(set current tool number)"));
    }
    // Only X and Y return; Z stays where the last step left it. N400 lies behind these lines, so
    // the exits to it neither record a tool nor return.
    addAll(text,
           {QString(), QStringLiteral("N300"),
            QStringLiteral("G10 L81 P5400 Q5409(set current tool number)"),
            QStringLiteral("G90 G53 G0 X#200 Y#201 F#100"), QString(), QStringLiteral("N400")});
    // Stands after N400 so that the early exits restore the unit too.
    if (unitsHandler)
        addLine(text, QStringLiteral("G[#899] (Restore Units)"));
}

// Writes the C move that brings a tool's place to the spindle, with tool 1 at 0. With 6 places the
// step is 60 and tool 4 gives 180; with the geneva option each place takes a full turn, so tool 3
// gives 720.
QString ToolChangeMacro::rotation(const char *toolVariable) const
{
    // Keeps the remainder and the division below from dividing by zero when the tool count is 0.
    const int places = qMax(1, tools);
    QString step;
    if (geneva)
        step = QStringLiteral("360");
    else if (360 % places == 0)
        step = QString::number(360 / places);
    else
        step = QStringLiteral("360 / %1").arg(places);
    return QStringLiteral("G90 G53 G0 C [[%1-1] * %2 ] F#190 (rotate ATC)")
        .arg(QLatin1String(toolVariable), step);
}

// Leaves out an axis that is switched off, so the holder moves do not shift it. The axis pieces
// bring their own trailing space.
QString ToolChangeMacro::holderMove(const char *x, const char *y, const char *feed) const
{
    QString line = QStringLiteral("G90 G53 G0 ");
    if (holderX)
        line += QLatin1String(x);
    if (holderY)
        line += QLatin1String(y);
    return line + QLatin1String(feed);
}

// Writes the form in which all tools share one holder position, #6101 to #6103, and rotation()
// selects the place. The C axis turns only while the spindle is away from the holder height.
void ToolChangeMacro::appendRotaryStepper(QString &text) const
{
    const QStringList releaseLines = MacroText::splitLines(release);
    const QStringList clampLines = MacroText::splitLines(clamp);
    const char *unloadX = "X[ #6101 + #5601] ";
    const char *unloadY = "Y[ #6102 + #5602] ";
    appendHeader(text);
    addSpeeds(text, *this);
    addLine(text, QStringLiteral("#190= %1 (C/Rotation speed)").arg(speedC));
    // Without a typed position no assignment is written and the moves use the value #6101 already
    // has. simplified() turns line breaks into spaces, so a typed position cannot split the macro
    // line.
    if (holderX && !holderXText.isEmpty())
        addLine(text,
            QStringLiteral("#6101= %1 (Tool Holder X Position)").arg(holderXText.simplified()));
    if (holderY && !holderYText.isEmpty())
        addLine(text,
            QStringLiteral("#6102= %1 (Tool Holder Y Position)").arg(holderYText.simplified()));
    addLine(text, QStringLiteral("#6103= %1 (Tool Holder Z Position)").arg(holderZText.simplified()));
    addAll(text, {QStringLiteral("(Desired tool is the same as current)"),
                  QStringLiteral("IF [ #5400 EQ #5409 ] 400"), QStringLiteral("(Desired tool <0)"),
                  QStringLiteral("IF [ #5409 LT 0 ] 400")});
    addEarlyExit(text, *this);
    // The move to the unload position comes before the test for an empty spindle, so unload and
    // load start from the same place.
    addAll(text,
           {QStringLiteral("(Move up to safe position)"),
            QStringLiteral("G90 G53 G0 Z [#5433 - 1.0 ] F#100"),
            QStringLiteral("(move to unload position)"), holderMove(unloadX, unloadY, "F#100"),
            QStringLiteral("(No tool in Holder, skip unload procedure)"),
            QStringLiteral("IF [ #5400 EQ 0 ] 200")});
    addUnloadExit(text, *this);
    // The place of the current tool has to be turned in before Z goes down, while the spindle
    // still stands at the offset position.
    addAll(text,
           {QStringLiteral("(rotate ATC)"), rotation("#5400"),
            QStringLiteral("(Put tool in current tool holder)"),
            QStringLiteral("(move down to unload/toolchanger height)"),
            QStringLiteral("G90 G53 G0 Z #6103 F#150"),
            QStringLiteral("(move to toolchanger position)"),
            holderMove("X[ #6101 ] ", "Y[ #6102 ] ", "F#110"), QStringLiteral("(Release Tool)")});
    addAll(text, releaseLines);
    addAll(text, {QStringLiteral("(Move up above toolchanger position and leave the tool)"),
                  QStringLiteral("G90 G53 G0 Z[#6103 + #5603] F#160")});
    addLoadStart(text, *this);
    // Repeats the position over the holder for an empty spindle, which arrives from the unload
    // position; after an unload the spindle is already there.
    addAll(text, {QStringLiteral("(At this point there's no Tool in Toolholder)"),
                  QStringLiteral("(Move to unload position(Repeat))"),
                  holderMove("X[ #6101 ] ", "Y[ #6102 ] ", " F#100"),
                  QStringLiteral("G90 G53 G0 Z[ #6103 + #5603] F#100"),
                  QStringLiteral("(Release Tool(Repeat))")});
    addAll(text, releaseLines);
    // Turned only now, with Z raised by #5603, so the tool just put away is clear of the spindle.
    addAll(text, {QStringLiteral("(rotate ATC)"), rotation("#5409"),
                  QStringLiteral("(move down to toolchanger position to take next tool)"),
                  QStringLiteral("G90 G53 G0 Z[#6103 + 2 ] F#150"),
                  QStringLiteral("G90 G53 G0 Z[#6103 ] F#160"),
                  QStringLiteral("(Clamp Tool in toolholder)")});
    addAll(text, clampLines);
    addAll(text,
           {QStringLiteral("G10 L81 P5400 Q5409(set current tool number)"),
            holderMove(unloadX, unloadY, "F#100"), QStringLiteral("(move up to safe position)"),
            QStringLiteral("G90 G53 G0 Z [#5433 - 1.0 ] F#100")});
    if (manualChange)
        addManualLoad(text);
    // With tool 0 requested the macro jumps here straight from the unload, whose last tool action
    // was the release; the repeated clamp lines close the toolholder again.
    addAll(text, {QString(), QStringLiteral("N300"),
                  QStringLiteral("(Clamp Tool in toolholder/Repeat)")});
    addAll(text, clampLines);
    addAll(text,
           {QStringLiteral("G10 L81 P5400 Q5409(set current tool number)"),
            QStringLiteral("G90 G53 G0 X#200 Y#201 F#100"), QString(), QStringLiteral("N400")});
}
