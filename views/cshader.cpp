/*
 * Handles come from findLocations(), which must follow linking: Qt gives -1 for every name in an
 * unlinked program.
 */
#include <views/cshader.h>

CShader::CShader() : QGLShaderProgram(static_cast<QObject *>(nullptr))
{
    normalMatrix.setToIdentity();
}

void CShader::findLocations()
{
    vertexLocation = attributeLocation("vertex");
    normalLocation = attributeLocation("normal");
    matrixLocation = uniformLocation("matrix");
    imatrixLocation = uniformLocation("imatrix");
    colLocation = uniformLocation("col");
}
