#pragma once

#include <QColor>

// CWidthColor: one entry of a 2D view style table: the pen width (pixels) and colour of a
// colour code.
struct CWidthColor {
    double width = 1.0;
    QColor color;
    int code = 0;
};
