#pragma once

#include <cam/kcontour.h>

#include <QVector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <memory>

// step_section_t: the section of the imported tube model that the profile recognition finds:
// the faces projected onto the plane X = 0 (their union), every projected outer wire and the
// section's outline in that plane (contour x = model Y, contour y = model Z). The record owns
// the outline; replacing it frees the old one. Inches. GUI thread.
struct step_section_t {
    TopoDS_Shape Projection;
    QVector<TopoDS_Wire> ProjectedWires;
    std::unique_ptr<KContour> SectionContour;
};
