#pragma once

// T_STLfaset: one triangle of an STL model as the readers hand it on: the facet's normal (x, y,
// z) followed by its three vertices, each (x, y, z): twelve doubles in the model's units. Shared
// by the preview's mesh and the mesh slicer, so it sits in core/. A plain value.
struct T_STLfaset {
    double normal[3];
    double vertex[9];
};
