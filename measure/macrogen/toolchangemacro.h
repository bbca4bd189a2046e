#pragma once

#include <QString>

// ToolChangeMacro: the tool change macro of a machine with an automatic tool changer, composed
// from the tool change page's fields. The macro compares the current tool (#5400) with the
// requested one (#5409), puts the current tool back into its holder, fetches the requested one,
// makes it current and drives back to the program position saved in #200 to #202. A linear
// changer has one holder per tool (#6111 + 10 n to #6113 + 10 n); a rotary changer turns its C
// axis so that the tool's place stands at the one holder position (#6101 to #6103). The unload
// offset comes from #5601 to #5603. Every line ends with CR LF. Any thread.
class ToolChangeMacro
{
public:
    // The speeds as typed: XY, XY slow, Z, Z slow and the changer's C axis.
    QString speedXY;
    QString speedXYSlow;
    QString speedZ;
    QString speedZSlow;
    QString speedC;
    // The tool places of the changer, 1 to 64.
    int tools = 1;
    // Tools above the tool count are changed by hand (macro M660).
    bool manualChange = false;
    // The linear macro saves the unit mode, selects the machine's units and restores them.
    bool unitsHandler = false;
    // The machine works in inches (G20 rather than G21).
    bool inch = false;
    // The rotary changer turns one full turn per place (a Geneva drive).
    bool geneva = false;
    // The rotary changer's holder X and Y are used, and their texts.
    bool holderX = false;
    bool holderY = false;
    QString holderXText;
    QString holderYText;
    QString holderZText;
    // The G-code lines that release and clamp a tool, separated by ";".
    QString release;
    QString clamp;

    // The 20 comment and position-saving lines that open the macro.
    void appendHeader(QString &text) const;
    // The macro of a linear changer.
    void appendLinear(QString &text) const;
    // The macro of a rotary changer turned by a stepper or servo C axis.
    void appendRotaryStepper(QString &text) const;

private:
    // The C move that brings the place of the tool in `toolVariable` to the holder position: a
    // full turn per place with a Geneva drive, else 360 / tools degrees per place, written as
    // a whole number when it is one and as the division otherwise.
    QString rotation(const char *toolVariable) const;
    // "G90 G53 G0 " with the X and Y words of the used holder axes, then `feed`.
    QString holderMove(const char *x, const char *y, const char *feed) const;
};
