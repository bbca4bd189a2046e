#pragma once

#include <QList>
#include <QString>

// The colour scheme of a profile. Screens, style sheets and button skins name no colours
// directly: colour codes ("##" names) and SVG theme keys (seven characters beginning "#abcd")
// stand for them and are resolved through two process-wide tables. The settings application
// fills the tables from the "cnc-interface-color-" and "cnc-interface-svg-color-" items; the
// colour scheme page edits them. GUI thread only.

// One table entry: a code or key and its colour (a text Qt's named-colour parser takes; may be
// empty).
struct CZelcolorCode {
    QString code;
    QString color;
};

// The colour codes ("##" names). Lookups take the first entry of a code (case-sensitive).
extern QList<CZelcolorCode> EnumeratedColors;
// The SVG theme keys.
extern QList<CZelcolorCode> SVGColors;

// The colour of a code: the text simplified; a text not beginning with "##" is returned as it
// is (a plain colour); an unknown code is added to EnumeratedColors with "#000000", which is
// returned.
QString getCodeColor(QString code);

// Replaces every code of EnumeratedColors that has a colour by that colour, entry by entry in
// list order. A code is matched whole: "##panel" never matches the start of "##panel-2".
void replaceCodeColor(QString &text);

// Registers every code the text uses (unknown ones as "#000000"), then replaces the codes by
// "rgb(r,g,b)" forms. Used on the interface style sheet before it is applied.
void replaceCodeColor2RGB(QString &text);

// The text with every SVG theme key replaced by its colour. A key the table does not hold is
// added with an empty colour and stays in the text; the keys after it are still replaced.
QString replaceABCDColor(QString text);
