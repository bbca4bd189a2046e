#pragma once

#include <QPointF>

// number_position_t: the start-point label of an imported contour: its number and where it is
// drawn, in program units.
struct number_position_t {
    int number = 0;
    QPointF position;
};
