#pragma once

#include <Standard_Handle.hxx>

class Geom_BSplineCurve;
class gp_Pln;

// True, with the plane into `plane`, when the poles of `curve` lie in one plane within
// `tolerance` (tube units): the plane through the first pole, its normal the cross product of
// the first pole far enough from it and the first one after that off their line. A null
// curve, fewer than two poles or collinear poles give false and leave `plane`.
bool GetBSplinePlane(const opencascade::handle<Geom_BSplineCurve> &curve, gp_Pln &plane,
                     double tolerance);
