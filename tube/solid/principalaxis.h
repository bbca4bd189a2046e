#pragma once

#include <QVector>

#include <TopoDS_Shape.hxx>

class BRepAdaptor_Surface;
class Bnd_Box;
class TopoDS_Edge;
class TopoDS_Face;
class gp_Ax1;
class gp_Dir;
class gp_Trsf;
struct face_item_t;

// The geometry tests of the imported tube model's alignment and profile recognition: its
// dominant direction, its axis of least inertia and the small face and edge measures. Plain
// functions over OpenCASCADE shapes. GUI thread.

// The shape moved by the transformation: a rigid move only places the shape anew, a scale
// copies its geometry; a null shape stays null.
TopoDS_Shape transformed(const TopoDS_Shape &shape, const gp_Trsf &move);

// The shape's box (BRepBndLib::Add, triangulations used where present) without the kernel's
// tolerance gap, so that a 600 long box measures 600. A null or empty shape gives a void box.
Bnd_Box shapeBox(const TopoDS_Shape &shape);

// The axis of least moment of inertia through the centre of mass (the volume properties): the
// first principal axis when I1 <= I2, else the second, the third when I3 is strictly below
// both. A zero direction throws the kernel's Standard_ConstructionError.
gp_Ax1 FindPrincipalAxis(const TopoDS_Shape &shape);
// The dominant direction: cylinder faces give their axis weighted by their length along it,
// straight edges (met once per face) their line's direction weighted by their length; the
// candidates, taken last to first, join the first group within 1e-6 rad (opposite directions
// apart); the heaviest group wins, the one opened first on equal weights; +X without any.
gp_Dir findPrincipalDir(const TopoDS_Shape &shape);
// The shape turned about the origin along the shortest arc so that its dominant direction
// becomes +X; unchanged (the same shape) when it is within 1e-6 rad of +X already.
TopoDS_Shape findPrincipalAxis1(const TopoDS_Shape &shape);
// The shape turned about an axis through the origin so that its axis of least inertia becomes
// +X; a principal axis parallel to X ("Already aligned (parallel)") is turned about +Y by the
// angle between them, so one along -X turns half a turn.
TopoDS_Shape AlignPipeToXAxis(const TopoDS_Shape &shape);

// A cylinder face's length along its axis (|last V - first V|); 0 for any other face.
double getCylinderFaceLength(const TopoDS_Face &face);
// False for a null edge, else whether its length exceeds `tolerance`.
bool HasNonZeroLength(const TopoDS_Edge &edge, double tolerance);
// True for a null shape or one without sub-shapes.
bool isShapeEmpty(const TopoDS_Shape &shape);
// For a planar surface: true when |normal . X| (Y, Z) is at most `tolerance`, that is when the
// plane contains that axis direction.
bool isSurfaceParallelX(const BRepAdaptor_Surface &surface, double tolerance);
bool isSurfaceParallelY(const BRepAdaptor_Surface &surface, double tolerance);
bool isSurfaceParallelZ(const BRepAdaptor_Surface &surface, double tolerance);

// Sorts `faces` ascending by area with the exchange order that settles equal areas (item i
// swapped with each later j of strictly smaller area), then widens [min, max] by every face's
// position. An empty list changes nothing.
void sortFaces(QVector<face_item_t> &faces, double &min, double &max);
