/*
 * Builds the G-code text of touch probe macros: single edges, the Z surface, internal and external
 * corners, and centres. Each generate method appends to the caller's string, with the header lines
 * first, then the probing body, then the footer lines. The bodies are put together from fixed
 * lines and small tables that hold what differs between directions. Expressions such as #25/100
 * are written as plain text, so register values count when the macro runs and not when it is
 * generated. Sensor number and type are the only state kept between calls.
 */
#include <measure/macrogen/kmacrogenerator.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <measure/macrogen/macrotext.h>

#include <initializer_list>

// One shared generator: the sensor values read by one call stay in it for the next.
KMacroGenerator kgenerator;

namespace
{

void addLines(QString &text, std::initializer_list<const char *> lines)
{
    // Each line gets its own CR LF, so the strings in the tables must not carry one.
    for (const char *line : lines) {
        text += QLatin1String(line);
        text += QLatin1String("\r\n");
    }
}

void addField(QString &text, const QString &field)
{
    // The field is split and joined again, so header and footer end their lines in CR LF like the
    // generated ones.
    for (const QString &line : MacroText::splitLines(field))
        text += line + QLatin1String("\r\n");
}

// The frame of every probe but the internal centre: the sensor parameters refreshed, the
// header lines, the body, the footer lines.
template <typename Body>
void framed(KMacroGenerator &generator, QString &text, const QString &header, const QString &footer,
            Body body)
{
    // Comes before the body so that anything the body writes from the sensor fields is current.
    generator.updateProbeParams();
    addField(text, header);
    body();
    addField(text, footer);
}

// An edge macro: the probe block of its direction, the line that makes the touched edge 0 of
// the axis, the pause, the rebound and the protection on again.
void addEdge(QString &text, void (KMacroGenerator::*probe)(QString &) const,
             const KMacroGenerator &generator, const char *zero, const char *rebound)
{
    (generator.*probe)(text);
    // The zero line refers to the position where the probe stands, so it has to come before the
    // rebound moves the probe away from the edge.
    addLines(text, {zero, "G04 P0.2(Pause)", rebound, "M109(Sensor Protection)"});
}

// The lines that differ between the two faces an internal corner probes.
struct CornerFace {
    // The four fields are plain strings filled by position; the compiler accepts them in a wrong
    // order, and the macro would then run its steps in that order.
    const char *comment;
    const char *probe;
    const char *zero;
    const char *moveOut;
};

// Probing towards minus stops on the plus side of the face, so the position set is positive and
// the move away goes to plus. With #7075 = 4, #7506 = 0.1 and #7503 = 0.05 the probe's place
// becomes Y 2.15 and the face itself Y 0.
const CornerFace IntYMinus{"(Y Minus)", "M288 P2 L1 (Axis Y-)",
                           "G90 G10L70 P#5220 Y[#7075/2+#7506+#7503]",
                           "G91 G0 Y[#25/100] F#23 ( move out)"};
const CornerFace IntXPlus{"(X Plus)", "M288 P1 L0 (Axis X+)",
                          "G90 G10L70 P#5220 X[-1*[#7075/2+#7505+#7502]]",
                          "G91 G0 X[-1*[#25/100]] F#23 ( move out)"};
// Only the zero lines of these two faces are shared, because the remark in their move-away line
// differs from corner to corner.
const char *const IntXMinusZero = "G90 G10L70 P#5220 X    [#7075/2+#7505+#7501]";
const char *const IntYPlusZero = "G90 G10L70 P#5220 Y[-1*[#7075/2+#7506+#7504]]";

void addIntCorner(QString &text, const CornerFace &y, const CornerFace &x)
{
    // Registers 101 and 102 keep the starting X and Y, and G28.9 is given the register's number,
    // not a coordinate. The probe goes back to the starting Y before it probes X, so both faces
    // are approached from the same point, and the macro ends where it began.
    addLines(text,
        {"G10 L81 P101 Q5021 (Store X position in reg 101)",
         "G10 L81 P102 Q5022 (Store Y position in reg 102)", y.comment, y.probe, y.zero,
         "G04 P0.2(Pause)", y.moveOut, "M109(Sensor Protection)",
         "G90 G28.9 Y102 F#20 (Move to initial Y)", x.comment, x.probe, x.zero, "G04 P0.2(Pause)",
         x.moveOut, "M109(Sensor Protection)", "G90 G28.9 X101 F#20 (Move to initial X)"});
}

// The lines that differ between the four external corners.
struct ExtCorner {
    // Asks for one more M109 ahead of the first sideways move, besides the one that ends
    // addHeight.
    bool secondProtection;
    const char *pastY;
    CornerFace y;
    const char *pastX;
    CornerFace x;
};

// The signs match those of the internal faces: they depend on the direction of probing, not on
// whether the corner is an inner or an outer one.
const CornerFace ExtYMinus{"(Y Minus)", "M288 P2 L1 (Axis Y-)",
                           "G90 G10L70 P#5220 Y    [#7075/2+#7506+#7503]",
                           "G91 G0 Y[[#25/100]] F#23(Rebound)"};
const CornerFace ExtYPlus{"(Y Plus)", "M288 P2 L0 (Axis Y+)",
                          "G90 G10L70 P#5220 Y[-1*[#7075/2+#7506+#7504]]",
                          "G91 G0 Y[-1*[#25/100]] F#23(Rebound)"};
const CornerFace ExtXPlus{"(X Plus)", "M288 P1 L0 (Axis X+)",
                          "G90 G10L70 P#5220 X[-1*[#7075/2+#7505+#7502]]",
                          "G91 G0 X[-1*[#25/100]] F#23(Rebound)"};
const CornerFace ExtXMinus{"(X Minus)", "M288 P1 L1 (Axis X-)",
                           "G90 G10L70 P#5220 X    [#7075/2+#7505+#7501]",
                           "G91 G0 X[[#25/100]] F#23(Rebound)"};
// Down and Up name the direction probed afterwards, so the move itself goes the other way. With
// #51 = 1500 and #7075 = 4, PastYDown moves 15 + 2 = 17 to plus Y, from where the probe comes back
// towards minus.
const char *const PastYDown = "G91 G0 Y[#51/100+#7075/2] F#20";
const char *const PastYUp = "G91 G0 Y[-1*#51/100-#7075/2] F#20";
const char *const PastXDown = "G91 G0 X[#50/100+#7075/2] F#20";
const char *const PastXUp = "G91 G0 X[-1*#50/100-#7075/2] F#20";

void addExtCorner(QString &text, const ExtCorner &corner, const KMacroGenerator &generator)
{
    addLines(text, {"G10 L81 P101 Q5021 (Store X position in reg 101)",
               "G10 L81 P102 Q5022 (Store Y position in reg 102)"});
    // The height is probed first because the drops below count from it. With #27 = 3 and #28 = 5
    // the probe lifts 5 from where it touched, moves past the edge and drops 8, which puts it 3
    // below the touched surface.
    generator.addHeight(text);
    addLines(text, {"(Y axis)"});
    if (corner.secondProtection)
        addLines(text, {"M109(Sensor Protection)"});
    // On each axis the lift must come before the G28.9 move: the probe stands beside the piece,
    // and the way back to the start leads over it. Lift and drop are equal, so the X part starts
    // at the same height as the Y part.
    addLines(text, {corner.pastY,
               "G91 G0 Z[-1*[#27+#28]] F#22",
               corner.y.comment,
               corner.y.probe,
               corner.y.zero,
               "G04 P0.2(Pause)",
               corner.y.moveOut,
               "M109(Sensor Protection)",
               "G91 G0 Z[#27+#28] F#20(Lift Height)",
               "G90 G28.9 Y102 F#20 (Move to initial Y)",
               "(X axis)",
               corner.pastX,
               "G91 G0 Z[-1*[#27+#28]] F#22",
               corner.x.comment,
               corner.x.probe,
               corner.x.zero,
               "G04 P0.2(Pause)",
               corner.x.moveOut,
               "M109(Sensor Protection)",
               "G91 G0 Z[#27+#28] F#20(Lift Height)",
               "G90 G28.9 X101 F#20 (Move to initial X)"});
}

// The pause and the line that makes the current position the work zero of the selected axes.
void addCentreZero(QString &text, const bool *axes)
{
    addLines(text, {"G04 P0.2(Pause)"});
    // Both axes share one line, which reads X0Y0 when both are selected. Callers make sure that at
    // least one is, since the line would otherwise name no axis.
    text += QLatin1String("G90 G10L70 P#5220 ");
    if (axes[0])
        text += QLatin1String("X0");
    if (axes[1])
        text += QLatin1String("Y0");
    text += QLatin1String("(reset work coordinates)\r\n");
}

} // namespace

void KMacroGenerator::updateProbeParams()
{
    // Without a controller or the item, the number and type from the last successful read stay in
    // force.
    KXmlItem *item = zelcnc ? zelcnc->getItem(QStringLiteral("cnc-probe-sensor-cfg")) : nullptr;
    if (!item)
        return;
    m_sensorNumber = iround(item->Value);
    bool ok = false;
    const int type = item->attribute(QStringLiteral("type")).toInt(&ok, 10);
    // A type that is missing or not a decimal number counts as 0, which addSensor writes as
    // normally opened.
    m_sensorType = ok ? type : 0;
}

void KMacroGenerator::addSensor(QString &text) const
{
    text += QStringLiteral("#10= %1 (Sensor Nr)\r\n").arg(m_sensorNumber);
    // Any type other than 0 is written as normally closed; #11 and #12 get opposite values in both
    // cases.
    if (m_sensorType == 0)
        addLines(text, {"#11=1 (Sensor Normally opened)", "#12=0 (Sensor Normally opened)"});
    else
        addLines(text, {"#11=0 (Sensor Normally closed)", "#12=1 (Sensor Normally closed)"});
}

void KMacroGenerator::addSpeeds(QString &) const {}

void KMacroGenerator::addHeight(QString &text) const
{
    // Leaves the work zero alone and the probe #28 above the touched surface, the height from
    // which the external corner and centre macros reckon their drops.
    addLines(text, {"M288 P4 L1 (Probe Z-)", "G91 G0 Z#28 F#20 (Lift)", "M109 (Sensor Protection)"});
}

void KMacroGenerator::addHeightZero(QString &text) const
{
    // Zero and pause stand before the lift, so that Z is zeroed at the touched height and not #28
    // above it.
    addLines(text, {"M288 P4 L1 (Probe Z-)", "G10L70 P#5220 Z (Zero Z)", "G4 P0.3 (Pause)",
               "G91 G0 Z#28 F#20 (Lift)", "M109 (Sensor Protection)"});
}

void KMacroGenerator::addProbeXPlus(QString &text) const
{
    // In the M288 lines P picks the axis (1 for X, 2 for Y, 4 for Z) and L the direction (0 for
    // plus, 1 for minus).
    addLines(text, {"(X Plus)", "M288 P1 L0 (Axis X+)"});
}

void KMacroGenerator::addProbeXMinus(QString &text) const
{
    addLines(text, {"(X Minus)", "M288 P1 L1 (Axis X-)"});
}

void KMacroGenerator::addProbeYPlus(QString &text) const
{
    addLines(text, {"(Y Plus)", "M288 P2 L0 (Axis Y+)"});
}

void KMacroGenerator::addProbeYMinus(QString &text) const
{
    addLines(text, {"(Y Minus)", "M288 P2 L1 (Axis Y-)"});
}

void KMacroGenerator::addProbeZMinus(QString &text) const
{
    addLines(text, {"(Z Minus)", "M288 P4 L1 (Axis Z-)"});
}

void KMacroGenerator::generateXMinus(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        addEdge(text, &KMacroGenerator::addProbeXMinus, *this,
                "G90 G10L70 P#5220 X    [#7075/2+#7505+#7501]", "G91 G0 X[#25/100] F#23 (Rebound)");
    });
}

void KMacroGenerator::generateXPlus(QString &text, QString header, QString footer)
{
    // The outer brackets negate the whole sum, not just the half of #7075: probing towards plus
    // stops on the minus side of the edge. With #7075 = 4, #7505 = 0.1 and #7502 = 0.05 the
    // position becomes X -2.15.
    framed(*this, text, header, footer, [&] {
        addEdge(text, &KMacroGenerator::addProbeXPlus, *this,
                "G90 G10L70 P#5220 X[-1*[#7075/2+#7505+#7502]]",
                "G91 G0 X[-1*[#25/100]] F#23(Rebound)");
    });
}

void KMacroGenerator::generateYMinus(QString &text, QString header, QString footer)
{
    // Each direction has a register of its own in the sum: #7501 for X minus, #7502 for X plus,
    // #7503 for Y minus and #7504 for Y plus. #7505 and #7506 serve both directions of X and of Y.
    framed(*this, text, header, footer, [&] {
        addEdge(text, &KMacroGenerator::addProbeYMinus, *this,
                "G90 G10L70 P#5220 Y    [#7075/2+#7506+#7503]", "G91 G0 Y[#25/100] F#23(Rebound)");
    });
}

void KMacroGenerator::generateYPlus(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        addEdge(text, &KMacroGenerator::addProbeYPlus, *this,
                "G90 G10L70 P#5220 Y[-1*[#7075/2+#7506+#7504]]",
                "G91 G0 Y[-1*[#25/100]] F#23(Gap)");
    });
}

void KMacroGenerator::generateZMinus(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        addLines(text, {"G10 L81 P103 Q5023 (Store Z position in reg 103)"});
        addProbeZMinus(text);
        // The touched height becomes Z0 as it is; unlike the side probes, no half of #7075 enters
        // here.
        addLines(text, {"G90 G10 L70 P#5220 Z0 (Assign Z=0)", "G04 P0.2 (Pause)",
                   "G91 G0 Z[#25/100] F#23(Rebound)", "M109(Sensor Protection)"});
    });
}

void KMacroGenerator::generateIntCornerYM_XP(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] { addIntCorner(text, IntYMinus, IntXPlus); });
}

void KMacroGenerator::generateIntCornerYM_XM(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        addIntCorner(text, IntYMinus,
                     {"(X Minus)", "M288 P1 L1 (Axis X-)", IntXMinusZero,
                      "G91 G0 X[#25/100] F#23 ( move out)"});
    });
}

void KMacroGenerator::generateIntCornerYP_XM(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        addIntCorner(text,
                     {"(Y Plus)", "M288 P2 L0 (Axis Y+)", IntYPlusZero,
                      "G91 G0 Y[-1*[#25/100]] F#23(Rebound)"},
                     {"(X Minus)", "M288 P1 L1 (Axis X-)", IntXMinusZero,
                      "G91 G0 X[#25/100] F#23(Rebound)"});
    });
}

void KMacroGenerator::generateIntCornerYP_XP(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        // The X face takes its remark, probe and zero lines from IntXPlus; its move away is the
        // same motion with another remark.
        addIntCorner(text,
                     {"(Y Plus)", "M288 P2 L0 (Axis Y+)", IntYPlusZero,
                      "G91 G0 Y[-1*[#25/100]] F#23 (Rebound)"},
                     {IntXPlus.comment, IntXPlus.probe, IntXPlus.zero,
                      "G91 G0 X[-1*[#25/100]] F#23(Rebound)"});
    });
}

void KMacroGenerator::generateExtCornerYM_XP(QString &text, QString header, QString footer)
{
    // The name gives the directions of probing, not the place of the corner. Here the probe moves
    // off to plus Y and minus X and comes back, so it touches the corner of the piece at high Y
    // and low X.
    framed(*this, text, header, footer, [&] {
        addExtCorner(text, {false, PastYDown, ExtYMinus, PastXUp, ExtXPlus}, *this);
    });
}

void KMacroGenerator::generateExtCornerYM_XM(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        addExtCorner(text, {true, PastYDown, ExtYMinus, PastXDown, ExtXMinus}, *this);
    });
}

void KMacroGenerator::generateExtCornerYP_XP(QString &text, QString header, QString footer)
{
    // Moves off to minus Y and minus X, so this is the corner at low Y and low X.
    framed(*this, text, header, footer, [&] {
        addExtCorner(text, {true, PastYUp, ExtYPlus, PastXUp, ExtXPlus}, *this);
    });
}

void KMacroGenerator::generateExtCornerYP_XM(QString &text, QString header, QString footer)
{
    framed(*this, text, header, footer, [&] {
        // A copy, so that ExtXMinus keeps its own text for the other corner; the distance moved is
        // the same.
        CornerFace x = ExtXMinus;
        x.moveOut = "G91 G0 X[#25/100] F#23(Rebound)";
        addExtCorner(text, {true, PastYUp, ExtYPlus, PastXDown, x}, *this);
    });
}

void KMacroGenerator::generateExtCenter(QString &text, QString header, QString footer, bool *axes)
{
    // Does the work of framed itself, because the title line has to stand ahead of the header.
    // axes must point to two flags, X first and then Y. With neither set, the title names X and
    // only the height is probed.
    updateProbeParams();
    if (axes[0] && axes[1])
        addLines(text, {"( Find External Center XY)"});
    else if (axes[1])
        addLines(text, {"( Find External Center Y)"});
    else
        addLines(text, {"( Find External Center X)"});
    addField(text, header);
    addHeight(text);
    generateExtCenter2(text, axes);
    // At this point the probe stands in the middle of each selected axis, so the current position
    // can be made zero without a further move.
    if (axes[0] || axes[1])
        addCentreZero(text, axes);
    addField(text, footer);
}

void KMacroGenerator::generateExtCenter2(QString &text, bool *axes) const
{
    // Expects the probe near the middle and #28 above the surface, as addHeight leaves it. Take
    // #50 = 10000, #7075 = 4, #25 = 200 and a start at X 0 over a piece from -50 to 50. The probe
    // goes to -64, touches at -52, backs off to -54, crosses over by 100 + 4 + 4 to 54 and touches
    // at 52. The mean of the touches is 0: the half of #7075 cancels out, and only #7505 is added.
    if (axes[0])
        addLines(text, {"G91 G0 X[-0.6*#50/100-#7075] F#20",
                   "G91 G0 Z[-1*[#27+#28]] F#22",
                   "(X Plus)",
                   "M288 P1 L0 (Axis X+)",
                   "G10 L81 P100 Q5021 ( store X1 position in reg Nr100 )",
                   "G91 G0 X[-1*[#25/100]] F#23(Rebound)",
                   "M109(Sensor Protection)",
                   "G91 G0 Z[#27+#28] F#20",
                   "G91 G0 X[#50/100+[2*[#25/100]]+#7075] F#20 (Move over)",
                   "G91 G0 Z[-1*[#27+#28]] F#22",
                   "(X Minus)",
                   "M288 P1 L1 (Axis X-)",
                   "G10 L81 P101 Q5021 ( store X2 position in reg Nr101 )",
                   "G91 G0 X[#25/100] F#23(Rebound)",
                   "M109(Sensor Protection)",
                   "G91 G0 Z[#27+#28] F#20",
                   "G10 L81 P102 Q100 ( #102 = X1 )",
                   "G10 L190 P102 Q101 ( #102 += X2 )",
                   "G10 L183 P102 Q2 ( #102 /= 2 )",
                   "G10 L190 P102 Q7505 ( #102 += offsetX )",
                   "G04 P0.2(Pause)",
                   "G90 G28.9 X102 F#20 ( move to the middle X )"});
    // Registers 100 to 102 are used again for Y, so the X part must have made its move to the
    // middle before this one starts.
    if (axes[1])
        addLines(text, {"( Y axis )",
                   "G91 G0 Y[-0.6*#51/100-#7075] F#20",
                   "G91 G0 Z[-1*[#27+#28]] F#22",
                   "(Y Plus)",
                   "M288 P2 L0 (Axis Y+)",
                   "G10 L81 P100 Q5022 ( store Y1 position in reg Nr100 )",
                   "G91 G0 Y[-1*[#25/100]] F#23",
                   "M109(Sensor Protection)",
                   "G91 G0 Z[#27+#28] F#20",
                   "G91 G0 Y[#51/100+[2*[#25/100]]+#7075] F#20 (Move over)",
                   "G91 G0 Z[-1*[#27+#28]] F#22",
                   "(Y Minus)",
                   "M288 P2 L1 (Axis Y-)",
                   "G10 L81 P101 Q5022 ( store Y2 position in reg Nr101 )",
                   "G91 G0 Y[#25/100] F#23(Rebound)",
                   "M109(Sensor Protection)",
                   "G91 G0 Z[#27+#28] F#20",
                   "G10 L81 P102 Q100 ( #102 = Y1 )",
                   "G10 L190 P102 Q101 ( #102 += Y2 )",
                   "G10 L183 P102 Q2 ( #102 /= 2 )",
                   "G10 L190 P102 Q7506 ( #102 += offsetY )",
                   "G04 P0.2(Pause)",
                   "G90 G28.9 Y102 F#20 ( move to the middle Y )"});
}

void KMacroGenerator::generateIntCenter(QString &text, QString header, QString footer, bool *axes,
                                        int noReset) const
{
    // Being const, this method cannot call updateProbeParams, and so it does without the frame.
    addField(text, header);
    // There are no Z moves: the probe stays down between the walls and crosses straight from one
    // to the other. Touches at Y 48 and Y -52 give -4 / 2 = -2, to which #7506 is added. With Y
    // centred first, X in a round hole is probed along the line through its centre.
    if (axes[1])
        addLines(text, {"(Y Plus)", "M288 P2 L0 (Axis Y+)",
                   "G10 L81 P100 Q5022 ( store Y1 position in reg Nr100 )",
                   "G91 G0 Y[-1*[#25/100]] F#23 (Move away from the edge)", "(Y Minus)",
                   "M288 P2 L1 (Axis Y-)", "G10 L81 P101 Q5022 ( store Y2 position in reg Nr101 )",
                   "G10 L81 P102 Q100 ( #102 = Y1 )", "G10 L190 P102 Q101 ( #102 += Y2 )",
                   "G10 L183 P102 Q2 ( #102 /= 2 )", "G10 L190 P102 Q7506 ( #102 += offsetY )",
                   "G04 P0.2(Pause)", "G91 G0 Y[[#25/100]] F#23(Rebound)",
                   "M109(Sensor Protection)", "G90 G28.9 Y102 F#20 ( move to the middle Y )"});
    if (axes[0])
        addLines(text, {"(X Plus)", "M288 P1 L0 (Axis X+)",
                   "G10 L81 P100 Q5021 ( store X1 position in reg Nr100 )",
                   "G91 G0 X[-1*[#25/100]] F#23(Rebound)", "(X Minus)", "M288 P1 L1 (Axis X-)",
                   "G10 L81 P101 Q5021 ( store X2 position in reg Nr101 )",
                   "G10 L81 P102 Q100 ( #102 = X1 )", "G10 L190 P102 Q101 ( #102 += X2 )",
                   "G10 L183 P102 Q2 ( #102 /= 2 )", "G10 L190 P102 Q7505 ( #102 += offsetX )",
                   "G04 P0.2(Pause)", "G91 G0 X[#25/100] F#23(Rebound)", "M109(Sensor Protection)",
                   "G90 G28.9 X102 F#20 ( move to the middle X )"});
    // A noReset other than 0 leaves the work zero untouched; the probe still ends in the middle,
    // and the footer is still written.
    if (noReset == 0 && (axes[0] || axes[1]))
        addCentreZero(text, axes);
    addField(text, footer);
}
