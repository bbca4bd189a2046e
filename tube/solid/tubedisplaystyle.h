#pragma once

#include <Graphic3d_NameOfMaterial.hxx>
#include <Quantity_NameOfColor.hxx>

// TubeDisplayStyle: how the tube view draws one shape: its colour, its material, its
// transparency (0 opaque to 1 invisible), its edges' line width in pixels and its display
// mode (0 wireframe, 1 shaded). A plain value.
struct TubeDisplayStyle {
    Quantity_NameOfColor colour = Quantity_NOC_GRAY;
    Graphic3d_NameOfMaterial material = Graphic3d_NameOfMaterial_DEFAULT;
    double transparency = 0.0;
    double lineWidth = 1.0;
    int displayMode = 1;
};
