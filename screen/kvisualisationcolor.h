#pragma once

#include <QColor>
#include <QList>
#include <QString>

// KVisualisationColor: a toolpath colour entry: its own colour is the 2D colour of the moves of
// tool `code`, with a highlight colour and both line widths (pixels) beside it, and the four
// floats the 3D preview draws with. A default-constructed entry holds two invalid colours,
// code -1 and widths 0. Plain data read by the views on the GUI thread.
class KVisualisationColor : public QColor
{
public:
    KVisualisationColor() = default;
    KVisualisationColor(const QColor &color) : QColor(color) {}
    KVisualisationColor &operator=(const QColor &color)
    {
        QColor::operator=(color);
        return *this;
    }

    // Red, green and blue (0 to 255 each) divided by 256 into `rgba`, the alpha divided by 256
    // times the core object's path opacity (1 without a core object); returns `rgba`.
    float *tColor();

    QColor colorH;
    int code = -1;
    int width = 0;
    int widthH = 0;
    float rgba[4] = {};
};

// The colours the toolpath views paint with besides the tool colours: the view background,
// the fill of closed contours, rapid (G0) moves, the highlighted (program) area, and the
// rulers' ticks, values and frame (RulerColor) on their ground (RulerBgColor).
extern KVisualisationColor VisColorBg;
extern KVisualisationColor VisColorFill;
extern KVisualisationColor VisColorG0;
extern KVisualisationColor VisColorBgHighlight;
extern KVisualisationColor RulerColor;
extern KVisualisationColor RulerBgColor;

// The tool colour entries, in the order of the toolpath colours page's rows. The list owns
// them: whoever empties it deletes them. At exit the list itself is released and what it still
// holds is not deleted; tests empty it at their end, so the leak checker finds nothing.
extern QList<KVisualisationColor *> Colors;

// The lookup tables of codes 0 to 99, filled from Colors: the entry of each code, its highlight
// colour and its 3D colour (none where a code has no entry), and both line widths (1.0 there).
// The fallbacks serve a code without an entry: tool 1's entry, else the first of Colors.
constexpr int VisualisationCodes = 100;
extern KVisualisationColor *tColors[VisualisationCodes];
extern QColor *tColorsH[VisualisationCodes];
extern float *tColors3[VisualisationCodes];
extern double tWidth[VisualisationCodes];
extern double tWidthH[VisualisationCodes];
extern KVisualisationColor *ColorT1;
extern QColor *ColorT1H;
extern float *tColorT1;

// Empties the lookup tables: no entry, no fallback, every width 1.0.
void resetColorTable();
// Enters every entry of Colors in list order (a later entry of a code replaces an earlier one;
// an entry whose code lies outside 0 to 99 takes no slot but may still be the fallback), with
// the 3D colours computed now, then completes the fallbacks from the first entry. Run after
// resetColorTable; the toolpath colours page keeps Colors from being empty.
void fillColorTable();

// One colour set of the profile: the items "cnc-interface-" + prefix + key for the keys
// "color-background", "color-g123", "width-line-g0" and "width-line-g123" (prefix "2d-" for the
// 2D view, "2dpreview-" for the plain previews), from "cnc-variables.xml" or else from
// "cnc-config.xml". Entries without an item keep the fixed defaults below.
struct KVisualisationSet {
    QColor background;
    QColor g123;
    double widthG0 = 1.0;
    double widthG123 = 1.0;
};
KVisualisationSet visualisationSet(const QString &prefix);

// The colour of a setting of four fractions red;green;blue;alpha (0 to 1 each): each times 255,
// rounded; invalid when one is missing, not a number or outside 0 to 255 after rounding.
QColor visualisationSettingColor(const QString &text);

// The start state until the toolpath colours page fills the table, so that the views never
// paint with nothing: the special colours and tool 1 (the fallback of every 2D code) from the
// profile's 2D set, fixed 3D colours of tools 1 and 2 (a green and an orange) with the 3D
// appearance's path colour for the other codes, and the rulers' colours (RulerColor, RulerBgColor) from the profile's
// visualisation colour rows "cnc-visualisation-color-N" whose "id" is 1001 (ticks, values and
// frame) or 1002 (ground), their "color0"; fixed defaults without the items or without a core
// object. Colors is left as it is.
void loadVisualisationColors();
// loadVisualisationColors unless the toolpath colours page has filled the table since the
// last load: a view made after the page was must not paint over the operator's colours.
void loadVisualisationColorsUnlessFilled();

// The 2D colour of toolpath code `code` and its line width: code 0 is the rapid colour
// VisColorG0 with slot 0's width, codes 1 to 99 their entries; a code outside 0 to 99 is served
// as 1. A code without an entry answers ColorT1 (none before any fill) and leaves `width`.
KVisualisationColor *getColor2D(int code, double &width);
// The same for the highlight colours (the trace of what was cut, highlighted moves).
QColor *getColorH2D(int code, double &width);

// The RGBA floats (0 to 1) the program preview draws the moves of tool `code` with: the
// code's entry, codes outside 0 to 99 served as 1, or tColorT1 for a code without an entry
// (in the start state the core object's 3D path colour).
float *getColor3D(int code);
