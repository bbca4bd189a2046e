#pragma once

#include <QColor>
#include <QLatin1String>

// The colour a drawing area's pen takes by its SVG name ("black", "red"): nearly opaque, as
// every line the area draws.
inline QColor cadPenColour(const char *name)
{
    QColor colour{QLatin1String(name)};
    colour.setAlpha(250);
    return colour;
}
