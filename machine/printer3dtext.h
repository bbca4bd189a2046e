#pragma once

#include <machine/point_2d_t.h>

#include <QString>
#include <QVector>

// Printer3dText: the texts of the 3D printer's settings ("cnc-3dprint-cfg") and what they
// mean, read alike by the profile load and the 3D printer page.
//
// A thermistor chart is stored as pieces "degrees;ADC" joined by "#" ("25;3900#200;600");
// the page's editor holds one piece a line. A piece counts only with exactly two parts that
// are finite numbers; others are dropped. An M-code list is stored as entries "M104;M109"; an
// entry counts when it starts with "M" and is a decimal number once every "M" is taken out.
class Printer3dText
{
public:
    // The points of a stored chart, in order; `shown` (when given) receives each counted
    // piece as stored, followed by a line break: the editor's text.
    static QVector<point_2d_t> chartFromAttribute(const QString &attribute,
                                                  QString *shown = nullptr);
    // The points of the editor's text: round brackets removed, each line's white space
    // simplified. `attribute` receives the counted lines joined by "#" (empty when no line
    // counts).
    static QVector<point_2d_t> chartFromEditor(const QString &text, QString *attribute);
    // The M numbers of a stored list (white space simplified first); `shown` (when given)
    // receives the counted entries, each but the list's first entry preceded by ";".
    static QVector<int> mList(const QString &attribute, QString *shown = nullptr);
};
