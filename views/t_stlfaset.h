#pragma once

// T_STLfaset: one facet of a binary STL model as a reader hands it on: the facet's normal
// followed by its three vertices, in the model's units. A plain value.
struct T_STLfaset {
    double normal[3];
    double vertex[9];
};
