// The colour scheme page's built-in schemes, each a list of colour lines in row order.
#include <settings/k2tabcolors.h>

namespace
{

// 23 enumerated lines and 6 SVG lines. colorLine cuts each at ";" and takes it only with exactly
// three fields and the kind word spelled as here; another line is skipped without a message. The
// order within a kind sets the row, the delete id and the saved number: ##b-main comes first, so
// it gets id 0 and is saved under "cnc-interface-color-001". Moving a line therefore renumbers
// those after it.
const char *const GreenOnDarkBlue[] = {
    "EnumeratedColors;##b-main;#33334d",
    "EnumeratedColors;##f-workpos;#ff0000",
    "EnumeratedColors;##b-display;#33334d",
    "EnumeratedColors;##f-machinepos;#ffffff",
    "EnumeratedColors;##f-display;#ff5d00",
    "EnumeratedColors;##f-arc-display;#ff0000",
    "EnumeratedColors;##b-widget;#919191",
    "EnumeratedColors;##f-label;#ffffff",
    "EnumeratedColors;##t1-color;#fff92e",
    "EnumeratedColors;##t2-color;#ff5500",
    "EnumeratedColors;##b-ncview;#3d3d3d",
    "EnumeratedColors;##b-border;#e5e5e5",
    "EnumeratedColors;##g54-display;#ff5d00",
    "EnumeratedColors;##f-widget;#d0d0d0",
    "EnumeratedColors;##varsFgColor;#d0d0d0",
    "EnumeratedColors;##varsBgColor;#004a00",
    "EnumeratedColors;##style-border;#ffffff",
    "EnumeratedColors;##style-bg-selection;#b9af1f",
    "EnumeratedColors;##style-fg-selection;#ffffff",
    "EnumeratedColors;##style-fg-button;#bdbdbd",
    "EnumeratedColors;##style-button-hovered;#ffffff",
    "EnumeratedColors;##style-button-pressed-bg;#a6ad25",
    "EnumeratedColors;##style-button-pressed-fg;#cc45c6",
    "SVGColors;#abcde0;#00a700",
    "SVGColors;#abcdef;#00a200",
    "SVGColors;#abcde1;#004a00",
    "SVGColors;#abcde5;#00a700",
    "SVGColors;#abcde2;#00a700",
    "SVGColors;#abcde3;#e5e5e5",
};

// The same 23 and 6 names as in GreenOnDarkBlue, with one difference in order: #abcde2 is the
// fourth SVG line here and the fifth there, changing places with #abcde5. Nothing looks an entry
// up by position across schemes, as a load replaces both lists whole.
const char *const DarkGray[] = {
    "EnumeratedColors;##b-main;#404040",
    "EnumeratedColors;##f-workpos;#ff0000",
    "EnumeratedColors;##b-display;#404040",
    "EnumeratedColors;##f-machinepos;#ffffff",
    "EnumeratedColors;##f-display;#9d9d9d",
    "EnumeratedColors;##f-arc-display;#ff0000",
    "EnumeratedColors;##b-widget;#686868",
    "EnumeratedColors;##f-label;#ffffff",
    "EnumeratedColors;##t1-color;#fff92e",
    "EnumeratedColors;##t2-color;#ff5500",
    "EnumeratedColors;##b-ncview;#303030",
    "EnumeratedColors;##b-border;#e0e0e0",
    "EnumeratedColors;##g54-display;#ff5d00",
    "EnumeratedColors;##f-widget;#ffffff",
    "EnumeratedColors;##varsFgColor;#d0d0d0",
    "EnumeratedColors;##varsBgColor;#004a00",
    "EnumeratedColors;##style-border;#ffffff",
    "EnumeratedColors;##style-bg-selection;#b9af1f",
    "EnumeratedColors;##style-fg-selection;#ffffff",
    "EnumeratedColors;##style-fg-button;#bdbdbd",
    "EnumeratedColors;##style-button-hovered;#ffffff",
    "EnumeratedColors;##style-button-pressed-bg;#000000",
    "EnumeratedColors;##style-button-pressed-fg;#000000",
    "SVGColors;#abcde0;#e5e5e5",
    "SVGColors;#abcdef;#e5e5e5",
    "SVGColors;#abcde1;#a5a5a5",
    "SVGColors;#abcde2;#00a700",
    "SVGColors;#abcde5;#00a700",
    "SVGColors;#abcde3;#e5e5e5",
};

// 33 enumerated lines and 5 SVG lines. Beyond the names of the two dark schemes it has ten more,
// from ##grid-color to ##b-title, and #abcded, but neither #abcde2 nor #abcde5. Colours for those
// two do not carry over from a scheme loaded before, because loadDefaultColors clears the lists
// first. Going from this scheme to a dark one leaves 23 enumerated rows, and accept() then removes
// the saved items 024 to 033.
const char *const BlueOnLightGray[] = {
    "EnumeratedColors;##b-main;#d4d9d1",
    "EnumeratedColors;##varsFgColor;#d5d5d5",
    "EnumeratedColors;##varsBgColor;#165981",
    "EnumeratedColors;##f-workpos;#b40000",
    "EnumeratedColors;##b-display;#d4d9d1",
    "EnumeratedColors;##f-machinepos;#979c00",
    "EnumeratedColors;##f-display;#16598f",
    "EnumeratedColors;##f-arc-display;#ff0000",
    "EnumeratedColors;##b-widget;#d4d9d1",
    "EnumeratedColors;##f-label;#000000",
    "EnumeratedColors;##t1-color;#fff92e",
    "EnumeratedColors;##t2-color;#ff5500",
    "EnumeratedColors;##b-ncview;#aaaaaa",
    "EnumeratedColors;##b-border;#000000",
    "EnumeratedColors;##g54-display;#ff5d00",
    "EnumeratedColors;##style-border;#000000",
    "EnumeratedColors;##style-bg-selection;#adadad",
    "EnumeratedColors;##style-fg-selection;#000000",
    "EnumeratedColors;##style-fg-button;#adadad",
    "EnumeratedColors;##style-button-pressed-bg;#8c8c8c",
    "EnumeratedColors;##style-button-pressed-fg;#ffffff",
    "EnumeratedColors;##style-button-hovered;#434343",
    "EnumeratedColors;##f-widget;#000000",
    "EnumeratedColors;##grid-color;#000000",
    "EnumeratedColors;##button-color;#646464",
    "EnumeratedColors;##button-border;#c7c7c7",
    "EnumeratedColors;##button-pressed-bg;#c7c7c7",
    "EnumeratedColors;##button-pressed-fg;#000000",
    "EnumeratedColors;##button-hover-bg;#b3b3b3",
    "EnumeratedColors;##button-fg;#7a7a7a",
    "EnumeratedColors;##selected-border;#383838",
    "EnumeratedColors;##f-title;#ffffff",
    "EnumeratedColors;##b-title;#646464",
    "SVGColors;#abcde0;#16598f",
    "SVGColors;#abcdef;#16598f",
    "SVGColors;#abcde1;#16598f",
    "SVGColors;#abcde3;#2992f4",
    "SVGColors;#abcded;#2992f4",
};

// The same names as in BlueOnLightGray, but with ##varsFgColor and ##varsBgColor last among the
// enumerated lines instead of second and third. The ten lines from ##grid-color to ##b-title have
// equal colours in both lists, so an edit in one alone makes the schemes differ there. Rows are
// counted per kind: #abcded is the 38th line but the fifth SVG row, with delete id 4.
const char *const LightGray[] = {
    "EnumeratedColors;##b-main;#aaaaaa",
    "EnumeratedColors;##f-workpos;#ff0000",
    "EnumeratedColors;##b-display;#aaaaaa",
    "EnumeratedColors;##f-machinepos;#d3de00",
    "EnumeratedColors;##f-display;#ffffff",
    "EnumeratedColors;##f-arc-display;#ff0000",
    "EnumeratedColors;##b-widget;#aaaaaa",
    "EnumeratedColors;##f-label;#000000",
    "EnumeratedColors;##t1-color;#fff92e",
    "EnumeratedColors;##t2-color;#ff5500",
    "EnumeratedColors;##b-ncview;#aaaaaa",
    "EnumeratedColors;##b-border;#000000",
    "EnumeratedColors;##g54-display;#ff5d00",
    "EnumeratedColors;##style-border;#000000",
    "EnumeratedColors;##style-bg-selection;#adadad",
    "EnumeratedColors;##style-fg-selection;#000000",
    "EnumeratedColors;##style-fg-button;#adadad",
    "EnumeratedColors;##style-button-pressed-bg;#8c8c8c",
    "EnumeratedColors;##style-button-pressed-fg;#ffffff",
    "EnumeratedColors;##style-button-hovered;#434343",
    "EnumeratedColors;##f-widget;#000000",
    "EnumeratedColors;##grid-color;#000000",
    "EnumeratedColors;##button-color;#646464",
    "EnumeratedColors;##button-border;#c7c7c7",
    "EnumeratedColors;##button-pressed-bg;#c7c7c7",
    "EnumeratedColors;##button-pressed-fg;#000000",
    "EnumeratedColors;##button-hover-bg;#b3b3b3",
    "EnumeratedColors;##button-fg;#7a7a7a",
    "EnumeratedColors;##selected-border;#383838",
    "EnumeratedColors;##f-title;#ffffff",
    "EnumeratedColors;##b-title;#646464",
    "EnumeratedColors;##varsFgColor;#a1a1a1",
    "EnumeratedColors;##varsBgColor;#444444",
    "SVGColors;#abcde0;#ffffff",
    "SVGColors;#abcdef;#444444",
    "SVGColors;#abcde1;#ffffff",
    "SVGColors;#abcde3;#ffffff",
    "SVGColors;#abcded;#ffffff",
};

// The array is taken by reference, so its length N is deduced and a scheme needs neither a count
// nor an end mark: a line added to a list is picked up by itself. A plain pointer would not
// compile here.
template <size_t N> QStringList schemeLines(const char *const (&lines)[N])
{
    QStringList list;
    for (const char *line : lines)
        list << QLatin1String(line);
    return list;
}

} // namespace

// Replaces the shared lists at once, without asking; the profile keeps the earlier scheme until
// accept(). Called before the first show it still fills the lists, while addColor1 makes no rows;
// build() then makes them through init().
void K2TabColors::loadColors01()
{
    loadDefaultColors(schemeLines(GreenOnDarkBlue));
}

void K2TabColors::loadColors02()
{
    loadDefaultColors(schemeLines(DarkGray));
}

// Reached from the fourth preset button, not the third.
void K2TabColors::loadColors03()
{
    loadDefaultColors(schemeLines(BlueOnLightGray));
}

// Reached from the third preset button, "Load Light-Gray".
void K2TabColors::loadColors04()
{
    loadDefaultColors(schemeLines(LightGray));
}
