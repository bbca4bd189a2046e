#pragma once

#include <QString>

// KMacroGenerator: composes the text of the probing macros, short G-code programs that drive a
// touch probe against a workpiece through the PLC procedure M288, switch the probe protection
// on again with M109 and set the work coordinates from the touch points. Every operation
// appends to the text it is given and clears nothing; every line ends with CR LF. The header
// and footer texts are ";"-separated lines (empty pieces dropped, the others kept as typed),
// the header before the body and the footer after it. The generator moves nothing, writes no
// file and changes no G-variable. GUI thread.
class KMacroGenerator
{
public:
    // Sensor number and type from the profile item "cnc-probe-sensor-cfg": its value rounded
    // (halves away from zero) and its attribute "type" (0 when not a decimal integer). Leaves
    // both as they were when there is no such item.
    void updateProbeParams();

    int sensorNumber() const { return m_sensorNumber; }
    int sensorType() const { return m_sensorType; }

    // The building blocks.
    void addSensor(QString &text) const;
    void addSpeeds(QString &text) const;
    void addHeight(QString &text) const;
    void addHeightZero(QString &text) const;
    void addProbeXPlus(QString &text) const;
    void addProbeXMinus(QString &text) const;
    void addProbeYPlus(QString &text) const;
    void addProbeYMinus(QString &text) const;
    void addProbeZMinus(QString &text) const;

    // Single-direction probes: an edge in X or Y becomes 0 of that axis, the surface Z = 0.
    void generateXMinus(QString &text, QString header, QString footer);
    void generateXPlus(QString &text, QString header, QString footer);
    void generateYMinus(QString &text, QString header, QString footer);
    void generateYPlus(QString &text, QString header, QString footer);
    void generateZMinus(QString &text, QString header, QString footer);

    // Corners: YM, YP, XM and XP name the probing directions; the Y face is probed first and
    // both axes return to their start positions. The internal ones start inside the corner at
    // probing depth, the external ones above the workpiece and touch the top surface first.
    void generateIntCornerYM_XP(QString &text, QString header, QString footer);
    void generateIntCornerYP_XP(QString &text, QString header, QString footer);
    void generateIntCornerYM_XM(QString &text, QString header, QString footer);
    void generateIntCornerYP_XM(QString &text, QString header, QString footer);
    void generateExtCornerYM_XP(QString &text, QString header, QString footer);
    void generateExtCornerYP_XP(QString &text, QString header, QString footer);
    void generateExtCornerYM_XM(QString &text, QString header, QString footer);
    void generateExtCornerYP_XM(QString &text, QString header, QString footer);

    // Centres of a boss (external, X then Y, from above) or of a hole (internal, Y then X, at
    // probing depth). `axes[0]` selects X, `axes[1]` Y. The centre becomes the work zero,
    // except for an internal centre whose `noReset` is not 0.
    void generateExtCenter(QString &text, QString header, QString footer, bool *axes);
    // The two-sided probing of the external centre alone: no title, header, footer or height.
    void generateExtCenter2(QString &text, bool *axes) const;
    void generateIntCenter(QString &text, QString header, QString footer, bool *axes,
                           int noReset) const;

private:
    int m_sensorNumber = 0;
    int m_sensorType = 0;
};

// The one generator of the program.
extern KMacroGenerator kgenerator;
