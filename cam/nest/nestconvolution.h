#pragma once

// The Minkowski convolution of polygon sets of 32-bit integer points over Boost.Polygon, for
// the no-fit polygons of parts with holes and the inner fit polygons of sheets. The only header
// that includes Boost.Polygon. A set, filled with figures and read back, gives their union as
// polygons with holes.
#include <boost/polygon/polygon.hpp>

#include <utility>
#include <vector>

using NestPoint32 = boost::polygon::point_data<int>;
using NestPolygon32 = boost::polygon::polygon_data<int>;
using NestPolygonWithHoles32 = boost::polygon::polygon_with_holes_data<int>;
using NestPolygonSet32 = boost::polygon::polygon_set_data<int>;
using NestEdge32 = std::pair<NestPoint32, NestPoint32>;

// The parallelogram one edge sweeps along the other: [e1.first + e2.second,
// e1.first + e2.first, e1.second + e2.first, e1.second + e2.second].
void convolve_two_segments(std::vector<NestPoint32> &figure, const NestEdge32 &e1,
                           const NestEdge32 &e2);
// Inserts the parallelogram of every edge of `b` along every edge of `a`; each sequence is a
// closed loop (its closing edge included, whether or not its last point repeats its first).
// Nothing when either is empty.
void convolve_two_point_sequences(NestPolygonSet32 &result, const std::vector<NestPoint32> &a,
                                  const std::vector<NestPoint32> &b);
// Convolves the loop with the outer loop and then each hole of every polygon of the list.
void convolve_point_sequence_with_polygons(NestPolygonSet32 &result,
                                           const std::vector<NestPoint32> &sequence,
                                           const std::vector<NestPolygonWithHoles32> &polygons);
// Result becomes the Minkowski sum of a and b.
void convolve_two_polygon_sets(NestPolygonSet32 &result, const NestPolygonSet32 &a,
                               const NestPolygonSet32 &b);
