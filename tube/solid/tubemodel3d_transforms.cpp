/*
 * Builds a rotation, a translation or a uniform scaling as a gp_Trsf and passes it with the shape
 * to transformed(). Angles are in radians, and scaling is about the origin, so a centred model
 * stays centred.
 */
#include <tube/solid/tubemodel3d.h>
#include <tube/solid/principalaxis.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

TopoDS_Shape TubeModel3D::rotateShape(const TopoDS_Shape &shape, const gp_Ax1 &axis, double angle)
{
    gp_Trsf move;
    move.SetRotation(axis, angle);
    return transformed(shape, move);
}

TopoDS_Shape TubeModel3D::translateShape(const TopoDS_Shape &shape, const gp_Vec &v)
{
    gp_Trsf move;
    move.SetTranslation(v);
    return transformed(shape, move);
}

TopoDS_Shape TubeModel3D::scale0Shape(const TopoDS_Shape &shape, double factor)
{
    gp_Trsf move;
    move.SetScale(gp_Pnt(0.0, 0.0, 0.0), factor);
    return transformed(shape, move);
}
