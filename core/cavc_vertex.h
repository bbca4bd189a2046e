/* A polyline vertex: its position and the bulge (tan of a quarter of the signed sweep,
 * positive counter-clockwise, 0 straight) of the segment that starts here; the layout of
 * cavc::PlineVertex. A plain C record, shared by the polyline engine's plain interface and the
 * CAM geometry. */
#ifndef CORE_CAVC_VERTEX_H
#define CORE_CAVC_VERTEX_H

typedef struct cavc_vertex {
    double x;
    double y;
    double bulge;
} cavc_vertex;

#endif
