#pragma once

#include <QMatrix4x4>

class GLMesh;

// PreviewDrawCall: one drawing step of a program preview frame as the frame builds it, just
// before its GL call: a line strip of the path (its first vertex and vertex count), a mesh or
// a vector text in one colour, or the buffer swap that ends the frame. `matrix` is the matrix
// in force (the frame's current matrix); `colour` RGBA. A plain value.
struct PreviewDrawCall {
    enum Kind { Strip, Mesh, Text, Swap };

    Kind kind = Swap;
    GLMesh *mesh = nullptr;
    int first = 0;
    int count = 0;
    float colour[4] = {0, 0, 0, 0};
    QMatrix4x4 matrix;
};
