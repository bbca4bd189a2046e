#pragma once

#include <views/cwidthcolor.h>

#include <QColor>
#include <QList>

// NCViewStyle: the colours and pen widths of a 2D view style: a background and four tables of
// entries by colour code, preset by the style number from the profile's 2D colour sets or from
// fixed colour names. A value held by its view. GUI thread.
class NCViewStyle
{
public:
    static constexpr int TableCount = 4;

    // Background invalid, four empty tables, then init(0).
    NCViewStyle();

    // `type` = style; every table gets an entry for each code 0 to 15 it lacks (tables 0 and 1
    // width 1 "black", tables 2 and 3 width 2 "lightgreen"), then the preset of styles 0 to 4
    // is written over them. Entries the preset does not set keep their values.
    void init(int style);
    // The first entry of `table` with `code` gets the width and colour; without one a new entry
    // is appended. A table outside 0 to 3 is ignored.
    void setWidthColor(int table, int code, double width, const QColor &color);
    // Style 1: getColor2D(code, width). Otherwise the first entry of the table (outside 0 to 3:
    // table 0) with `code`, its width written to `width`; without a match the table's first
    // entry answers.
    const QColor &color(int table, int code, double &width);

    QColor background;
    int type = 0;
    QList<CWidthColor> tables[TableCount];
};
