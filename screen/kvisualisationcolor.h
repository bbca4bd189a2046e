#pragma once

#include <QColor>
#include <QString>

// KVisualisationColor: a toolpath colour entry: its own colour is the 2D colour of the moves of
// tool `code`, with a highlight colour and both line widths (pixels) beside it, and the four
// floats the 3D preview draws with. A default-constructed entry holds two invalid colours and
// code -1. Plain data read by the views on the GUI thread.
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

    // Red, green, blue and alpha (0 to 255 each) divided by 256 into `rgba`; returns `rgba`.
    float *tColor();

    QColor colorH;
    int code = -1;
    int width = 1;
    int widthH = 1;
    float rgba[4] = {};
};

// The colours the toolpath views paint with besides the tool colours: the view background,
// the fill of closed contours, rapid (G0) moves and the highlighted (program) area.
extern KVisualisationColor VisColorBg;
extern KVisualisationColor VisColorFill;
extern KVisualisationColor VisColorG0;
extern KVisualisationColor VisColorBgHighlight;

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

// Loads the special colours and the tool colours from the profile's 2D set, and the rulers'
// colours (RulerColor, RulerBgColor) from the profile's visualisation colour rows
// "cnc-visualisation-color-N" whose "id" is 1001 (ticks, values and frame) or 1002 (ground),
// their "color0"; fixed defaults without the items or without a core object.
void loadVisualisationColors();

// The 2D colour of toolpath code `code` and its line width: code 0 is the rapid colour
// VisColorG0, codes 1 to 100 the tool colours; a code outside 0 to 100 is served as 1. A code
// without a colour of its own answers the default tool colour and leaves `width` unchanged.
KVisualisationColor *getColor2D(int code, double &width);
// The same for the highlight colours (the trace of what was cut, highlighted moves).
QColor *getColorH2D(int code, double &width);

// The RGBA floats (0 to 1) the program preview draws the moves of tool `code` with: entry
// `code` of the 3D colour table of 101 entries, codes above 100 served as 1. Tools 1 and 2
// have colours of their own; an entry without a colour answers the default colour, the path
// colour of the core object's 3D appearance record (its "color-g123", alpha the path tuning),
// or its fixed default without a core object. The pointer stays valid for the program's
// life.
float *getColor3D(int code);
