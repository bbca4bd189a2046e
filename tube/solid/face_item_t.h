#pragma once

#include <TopoDS_Face.hxx>

// face_item_t: one planar face along the tube axis as the profile recognition lists it: the
// face, its plane's coordinate (Y of a face facing along Y, Z of one facing along Z) and its
// area. A plain value.
struct face_item_t {
    TopoDS_Face face;
    double position = 0.0;
    double area = 0.0;
};
