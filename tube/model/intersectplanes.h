#pragma once

class gp_Lin;
class gp_Pln;

// The line common to the planes p1 and p2 into `line`, its direction the cross product of
// their normals made unit. False, and `line` left as it was, when the planes are parallel
// within `tolerance` (on the cross product's length and on 1 - cos^2 of their angle).
bool intersectPlanes(const gp_Pln &p1, const gp_Pln &p2, gp_Lin &line, double tolerance);
