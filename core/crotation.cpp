#include <core/crotation.h>
#include <core/kinematicsmodel.h>
#include <core/zelcncbase.h>

CRotation::CRotation() : m_options{0.0, 0.0, 0.0, 0.0, 0.0}
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_matrix[row][column] = row == column ? 1.0 : 0.0;
}

void CRotation::abc()
{
    for (int i = 0; i < 5; ++i)
        m_options[i] = zelcnc ? zelcnc->getFVariable(6070 + i) : 0.0;
}

void CRotation::Set(double a, double b, double c)
{
    kinematicsModel().rotationMatrix(m_options, a, b, c, m_matrix);
}

void CRotation::Rotate(double x, double y, double z, double &X, double &Y, double &Z) const
{
    X = m_matrix[0][0] * x + m_matrix[0][1] * y + m_matrix[0][2] * z;
    Y = m_matrix[1][0] * x + m_matrix[1][1] * y + m_matrix[1][2] * z;
    Z = m_matrix[2][0] * x + m_matrix[2][1] * y + m_matrix[2][2] * z;
}

void rotateXYZBC(double x, double y, double z, double a, double b, double c, double &ox, double &oy,
                 double &oz)
{
    CRotation rotation;
    rotation.abc();
    rotation.Set(a, b, c);
    rotation.Rotate(x, y, z, ox, oy, oz);
}
