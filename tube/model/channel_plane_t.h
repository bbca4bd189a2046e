#pragma once

#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

// channel_plane_t: one planar face of a channel or angle solid that crosses the tube axis
// obliquely or square to it (an end face, a mitre or other end cut, a cutout wall facing along
// the axis), recorded by the cut-edge extraction for the beam mitres. Tube units. A plain value.
struct channel_plane_t {
    // X at which the plane crosses the tube axis.
    double axisX = 0.0;
    // The face's plane: location, normal and in-plane directions.
    gp_Pln plane;
    gp_Pnt centroid;
    double area = 0.0;
};
