#pragma once

// KTool: one entry of the core object's tool table (tool numbers 0 to 100). A plain record
// owned by the core object, which reaches every entry through ZelCNC::toolEntry. Lengths and
// offsets in machine units. The GUI thread writes the entries; the planning threads read them.
struct KTool {
    double radiusRounding = 0; // "tool-tip-diameter-%d"
    double radius = 0;         // half of "tool-diameter-%d"
    double infoDiameter = 0;   // "tool-info-diameter-%d"
    double length = 0;         // "tool-length-offset-%d-z"
    double xOffset = 0;        // "tool-length-offset-%d-x"
    double yOffset = 0;        // "tool-length-offset-%d-y"
    double cOffset = 0;        // "tool-length-offset-%d-c"
    double xOffsetPlus = 0;    // "tool-length-offsetplus-%d-x"
    double yOffsetPlus = 0;    // "tool-length-offsetplus-%d-y"
    double zOffsetPlus = 0;    // "tool-length-offsetplus-%d-z"
    // The changer pot of this tool: tool number - 1, fixed when the table is made.
    int potIndex = -1;

    void setRadiusRounding(double value) { radiusRounding = value; }
    void setYOffset(double y) { yOffset = y; }
    // Sets the Z length; a length of zero while G-variable 4008 selects G49 is logged.
    void setLength_(double value);
};
