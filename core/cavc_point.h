/* A point of the plane: two doubles x, y. A plain C record, shared by the polyline engine's
 * plain interface and the CAM geometry. */
#ifndef CORE_CAVC_POINT_H
#define CORE_CAVC_POINT_H

typedef struct cavc_point {
    double x;
    double y;
} cavc_point;

#endif
