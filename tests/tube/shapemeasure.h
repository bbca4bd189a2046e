#pragma once

#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

// What the tube tests measure of a shape: its tight box, its volume or area, whether a point
// lies inside a solid, its vertices and the count of its sub-shapes of a kind.
namespace tubeshapes {

struct Extent {
    double xmin, ymin, zmin, xmax, ymax, zmax;
};

inline Extent extent(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    Extent e{};
    box.Get(e.xmin, e.ymin, e.zmin, e.xmax, e.ymax, e.zmax);
    return e;
}

inline double volume(const TopoDS_Shape &shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

inline double area(const TopoDS_Shape &face)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

inline bool inside(const TopoDS_Shape &solid, double x, double y, double z)
{
    BRepClass3d_SolidClassifier classifier(solid, gp_Pnt(x, y, z), 1e-7);
    return classifier.State() == TopAbs_IN;
}

inline int count(const TopoDS_Shape &shape, TopAbs_ShapeEnum kind)
{
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    return map.Extent();
}

inline bool hasVertex(const TopoDS_Shape &shape, double x, double y, double z)
{
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i)
        if (BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))).Distance(gp_Pnt(x, y, z)) < 1e-7)
            return true;
    return false;
}

} // namespace tubeshapes
