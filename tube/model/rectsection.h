#pragma once

// The unrolled section of a rectangular tube: a rectangle of half width b (Y), half height c
// (Z) and corner radius r, cut open in the middle of the +Y face (y = b, z = 0). s runs
// counter-clockwise (Y right, Z up) from there; the flat coordinate of the CAM plane is
// Y = -s. The perimeter is split into eight sections counted counter-clockwise from the +Y
// face: 0 +Y face, 1 corner (+Y, +Z), 2 top face, 3 corner (-Y, +Z), 4 -Y face, 5 corner
// (-Y, -Z), 6 bottom face, 7 corner (+Y, -Z). Tube units, angles in radians.

// The perimeter: four corner arcs and twice each side's straight length.
double rectPerimeter(double b, double c, double r);

// The section (0 to 7) of a point of the section: on a face within 1e-5, else the corner of its
// quadrant.
int getRectSection(double y, double z, double b, double c);

// The flat Y (-s) of a point of the section. `section` receives its section; while the value
// passed in is below 1000 s is moved by whole perimeters to within half a perimeter of `last`
// (pass 1000 for the first point of a contour). `last` receives s.
double unfoldRect(double y, double z, double b, double c, double r, int &section, double &last);

// The point (y, z) of the flat coordinate Y, any number of turns away; returns the tube
// rotation that brings its face to the top.
double foldRect(double Y, double b, double c, double r, double &y, double &z);

// The section of the flat coordinate Y and its extent along s in `from` and `to`.
int getRectSection2(double Y, double b, double c, double r, double &from, double &to);

// The point (y, z) moved outward, perpendicular to the surface, by `offset` into (y2, z2): a
// point within 0.001 of a face moves across that face only, any other point is projected onto
// the offset arc of the corner of its quadrant.
void convert4rect(double y, double z, double b, double c, double r, double offset, double &y2,
                  double &z2);

// `value` moved by whole `period`s to within half a period of `reference` (a difference of
// exactly half a period stays). A period of 0 or less, or one that is not finite, leaves it.
double wrapNear(double value, double reference, double period);
