#pragma once

#include <core/sharedvalue.h>

// KTool: one entry of the core object's tool table (tool numbers 0 to 100). A plain record
// owned by the core object, which reaches every entry through ZelCNC::toolEntry. Lengths and
// offsets in machine units. The GUI thread writes the entries while the interpreter, compiler
// and checker threads read them: each value is read and written whole.
struct KTool {
    SharedValue<double> radiusRounding = 0.0; // "tool-tip-diameter-%d"
    SharedValue<double> radius = 0.0;         // half of "tool-diameter-%d"
    SharedValue<double> infoDiameter = 0.0;   // "tool-info-diameter-%d"
    SharedValue<double> length = 0.0;         // "tool-length-offset-%d-z"
    SharedValue<double> xOffset = 0.0;        // "tool-length-offset-%d-x"
    SharedValue<double> yOffset = 0.0;        // "tool-length-offset-%d-y"
    SharedValue<double> cOffset = 0.0;        // "tool-length-offset-%d-c"
    SharedValue<double> xOffsetPlus = 0.0;    // "tool-length-offsetplus-%d-x"
    SharedValue<double> yOffsetPlus = 0.0;    // "tool-length-offsetplus-%d-y"
    SharedValue<double> zOffsetPlus = 0.0;    // "tool-length-offsetplus-%d-z"
    // The changer pot of this tool: tool number - 1, fixed when the table is made.
    int potIndex = -1;

    void setRadiusRounding(double value) { radiusRounding = value; }
    void setYOffset(double y) { yOffset = y; }
    // Sets the Z length; a length of zero while G-variable 4008 selects G49 is logged.
    void setLength_(double value);
};
