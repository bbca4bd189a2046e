#pragma once

#include <nc/kpoint.h>

#include <QVector>

// One point at which a segment is cut: the point, its direction from the centre of the arc
// or circle being cut, and the sweep it is sorted by.
struct point_angle_t {
    KPoint point;
    double angle = 0.0;
    double sweep = 0.0;
};

// Ascending bubble sorts of the pointer list, by the point's x and by sweep: neighbours
// swapped when the left key is strictly greater, each pass one pair shorter, done after a
// pass without a swap; equal keys keep their order.
void bubbleSort(QVector<point_angle_t *> &points);
void bubbleSortA(QVector<point_angle_t *> &points);
