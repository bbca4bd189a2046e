#pragma once

#include <nc/kpoint.h>

#include <QVector>

class KEntityPolyline;

// One rendered character of a KFont: its contours in outline order (handed to the caller of
// the rendering, who owns them), the pen position after it (0 in the arc layouts), its width
// for the arc layouts and its height (the font's ascent in drawing units).
struct kletter_t {
    QVector<KEntityPolyline *> polylines;
    KPoint origin;
    double advanceX = 0.0;
    double width = 0.0;
    double height = 0.0;
};
