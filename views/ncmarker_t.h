#pragma once

#include <QImage>

// NCMarker_t: a marker of the 2D view: its position in machine coordinates, the pixel offset
// subtracted from the drawing point and its image.
struct NCMarker_t {
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    QImage image;

    bool operator==(const NCMarker_t &o) const
    {
        return x == o.x && y == o.y && dx == o.dx && dy == o.dy && image == o.image;
    }
};
