#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QColor;

// The colour scheme of a profile. Screens, style sheets and button skins name no colours
// directly: colour codes ("##" names) and SVG theme keys (seven characters beginning "#abcd")
// stand for them and are resolved through two process-wide tables. The settings application
// fills the tables from the "cnc-interface-color-" and "cnc-interface-svg-color-" items; the
// colour scheme page edits them. GUI thread only.

// One table entry: a code or key and its colour (a text Qt's named-colour parser takes; may be
// empty). `defined` is false for a code that a look-up found nowhere and that took a stand-in
// colour: the theme, read after the profile, may still give it its colour.
struct CZelcolorCode {
    QString code;
    QString color;
    bool defined = true;
};

// The colour codes ("##" names). Lookups take the first entry of a code (case-sensitive).
extern QList<CZelcolorCode> EnumeratedColors;
// The SVG theme keys.
extern QList<CZelcolorCode> SVGColors;

// The colour of a code: the text simplified; a text not beginning with "##" is returned as it
// is (a plain colour). An unknown code is added to EnumeratedColors (not `defined`) with the
// stand-in colour of unknownCodeColor, which is returned.
QString getCodeColor(QString code);

// The stand-in colour of a code no scheme defines, as "#rrggbb": the application palette's
// window colour for a background code (its name after "##" begins with "b-" or holds "bg" in
// any case: "##b-widget", "##style-bg-selection", "##varsBgColor"), else its window text
// colour, so that an unknown text code on an unknown background code stays readable rather
// than both turning black. Without a GUI application: white and black.
QString unknownCodeColor(const QString &code);

// Takes the theme's colour lines out of a style sheet text and returns the text without them.
// A colour line is the colour scheme file's line of an enumerated colour,
// "EnumeratedColors;##code;colour" (blanks around the fields and a "//" comment after the line
// are allowed). A code the profile's scheme already defines keeps the profile's colour; a
// code that only a look-up added takes the theme's colour; a new code is appended. A colour
// line without three fields, a code that does not begin with "##" or a colour Qt does not
// know is dropped and, when `refused` is given, appended to it.
QString takeThemeColors(const QString &styleText, QStringList *refused = nullptr);

// Replaces every code of EnumeratedColors that has a colour by that colour, entry by entry in
// list order. A code is matched whole: "##panel" never matches the start of "##panel-2".
void replaceCodeColor(QString &text);

// Registers every code the text uses (unknown ones as "#000000"), then replaces the codes by
// "rgb(r,g,b)" forms. Used on the interface style sheet before it is applied.
void replaceCodeColor2RGB(QString &text);

// The text with every SVG theme key replaced by its colour. A key the table does not hold is
// added with an empty colour and stays in the text; the keys after it are still replaced.
QString replaceABCDColor(QString text);

// How well a text of one colour reads on another: the contrast ratio of their relative
// luminances, 1 for equal colours and 21 for black on white. A text a user must read wants 4.5
// at least.
double colourContrast(const QColor &a, const QColor &b);

// The colour to write a text in on `background`: `preferred` where it reads there (a contrast
// of 4.5 or more), else black or white, whichever reads better.
QColor readableTextColour(const QColor &preferred, const QColor &background);
