#pragma once

#include <QGLShaderProgram>
#include <QMatrix4x4>

// CShader: a shader program of the program preview with the handles its meshes draw
// through: the attributes "vertex" and "normal" and the uniforms "matrix", "imatrix" (-1
// when the program has none) and "col". The owner links the program and fills the handles.
// Has no Qt parent; owned by the preview. GUI thread, with the preview's context current.
class CShader : public QGLShaderProgram
{
public:
    CShader();

    // Looks the five handles up in the linked program.
    void findLocations();

    int vertexLocation = 0;
    int normalLocation = 0;
    int matrixLocation = 0;
    int imatrixLocation = 0;
    int colLocation = 0;
    // Scratch for the inverted and transposed matrix of a draw.
    QMatrix4x4 normalMatrix;
};
