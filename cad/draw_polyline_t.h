#pragma once

#include <cad/bspline.h>
#include <nc/kpoint.h>

#include <QVector>
#include <QtGlobal>

// The polyline the polyline tool is drawing, and in the same form the spline of the spline
// tool, in drawing units: the placed vertices, the segment under construction from the last
// vertex to the pointer, the typed length and direction (degrees, counter-clockwise from +X;
// 0 when none was typed) and which values were typed in. The record owns the preview spans in
// `splines` and deletes them with itself; it is not copied. A plain record of the drawing area.
struct draw_polyline_t {
    draw_polyline_t() = default;
    draw_polyline_t(const draw_polyline_t &) = delete;
    draw_polyline_t &operator=(const draw_polyline_t &) = delete;
    ~draw_polyline_t() { qDeleteAll(splines); }

    QVector<KPoint> points;
    QVector<BSpline *> splines;
    double start_x = 0.0;
    double start_y = 0.0;
    double end_x = 0.0;
    double end_y = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    double length = 0.0;
    double angle = 0.0;
    bool fix_length = false;
    bool fix_angle = false;
    bool fix_dx = false;
    bool fix_dy = false;
    bool fix_start_x = false;
    bool fix_start_y = false;
};
