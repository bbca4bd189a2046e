#include <core/crotation.h>
#include <core/zelcncbase.h>

#include <cmath>

namespace
{

int axesConfiguration()
{
    return zelcnc ? zelcnc->getAxesConfig() : 0;
}

// 0 "3 Axes", 1 the tangential knife and 4 the 3D plasma head turn nothing.
bool withoutRotation(int config)
{
    return config == 0 || config == 1 || config == 4;
}

} // namespace

CRotation::CRotation() : M{1, 0, 0, 0, 1, 0, 0, 0, 1}, N{1, 0, 0, 0, 1, 0, 0, 0, 1}, firstOption(5)
{
    Set(0.0, 0.0, 0.0);
}

CRotation::CRotation(double a, double b, double c)
    : M{1, 0, 0, 0, 1, 0, 0, 0, 1}, N{1, 0, 0, 0, 1, 0, 0, 0, 1}
{
    Set(a, b, c);
}

void CRotation::abc()
{
    if (!zelcnc)
        return;
    firstOption = zelcnc->getIVariable(6070);
    secondOption = zelcnc->getIVariable(6071);
    firstDirection = zelcnc->getIVariable(6072) != 0;
    secondDirection = zelcnc->getIVariable(6073) != 0;
    thirdFlag = zelcnc->getIVariable(6074) != 0;
}

void CRotation::Set(double a, double b, double)
{
    switch (axesConfiguration()) {
    case 2:
    case 7:
        SetXYZAB(a, b);
        break;
    case 3:
        SetXYZA_B(a, 0.0);
        break;
    case 5:
        SetXYZA_B(a, b);
        break;
    case 6:
        SetXYZ_AB(a, b);
        break;
    case 8:
        SetXYZ_AB(a, 0.0);
        break;
    case 9:
        SetXYZABC(0.0, b, 0.0);
        break;
    default:
        break;
    }
}

void CRotation::SetXYZAB(double a, double b)
{
    sinX = std::sin(a);
    cosX = std::cos(a);
    sinY = std::sin(b);
    cosY = std::cos(b);
    sinZ = 0.0;
    cosZ = 1.0;
    const double m[9] = {cosY,  sinY * sinX, sinY * cosX, //
                         0.0,   cosX,        -sinX,       //
                         -sinY, cosY * sinX, cosY * cosX};
    store(m);
}

void CRotation::SetXYZA_B(double a, double b)
{
    sinX = std::sin(a);
    cosX = std::cos(a);
    sinY = 0.0;
    cosY = 1.0;
    sinZ = std::sin(b);
    cosZ = std::cos(b);
    const double m[9] = {cosZ, -sinZ * cosX, sinZ * sinX, //
                         sinZ, cosZ * cosX,  -cosZ * sinX, //
                         0.0,  sinX,         cosX};
    store(m);
}

void CRotation::SetXYZ_AB(double a, double b)
{
    const double first = firstDirection ? a : -a;
    const double second = secondDirection ? b : -b;
    sinX = 0.0;
    cosX = 1.0;
    sinY = std::sin(first);
    cosY = std::cos(first);
    sinZ = std::sin(second);
    cosZ = std::cos(second);
    const double m[9] = {cosZ * cosY, -sinZ, cosZ * sinY, //
                         sinZ * cosY, cosZ,  sinZ * sinY, //
                         -sinY,       0.0,   cosY};
    store(m);
}

void CRotation::SetXYZABC(double a, double b, double c)
{
    sinX = std::sin(a);
    cosX = std::cos(a);
    sinY = std::sin(b);
    cosY = std::cos(b);
    sinZ = std::sin(c);
    cosZ = std::cos(c);
    const double m[9] = {cosZ * cosY, cosZ * sinY * sinX - sinZ * cosX,
                         cosZ * sinY * cosX + sinZ * sinX, //
                         sinZ * cosY, sinZ * sinY * sinX + cosZ * cosX,
                         sinZ * sinY * cosX - cosZ * sinX, //
                         -sinY,       cosY * sinX,
                         cosY * cosX};
    store(m);
}

void CRotation::SetXYZAB_Tube(double a, double b)
{
    switch (zelcnc ? zelcnc->tubeAxis() : 0) {
    case 1:
        SetXYZA_B(a, 0.0);
        break;
    case 2:
        SetXYZABC(0.0, b, 0.0);
        break;
    default:
        SetXYZAB(a, b);
        break;
    }
}

void CRotation::store(const double m[9])
{
    for (int i = 0; i < 9; ++i)
        M[i] = m[i];
    // The adjugate, row by row, without the division by the determinant (1 for a rotation).
    N[0] = M[4] * M[8] - M[5] * M[7];
    N[1] = M[2] * M[7] - M[1] * M[8];
    N[2] = M[1] * M[5] - M[2] * M[4];
    N[3] = M[5] * M[6] - M[3] * M[8];
    N[4] = M[0] * M[8] - M[2] * M[6];
    N[5] = M[2] * M[3] - M[0] * M[5];
    N[6] = M[3] * M[7] - M[4] * M[6];
    N[7] = M[1] * M[6] - M[0] * M[7];
    N[8] = M[0] * M[4] - M[1] * M[3];
}

void CRotation::Rotate5(double x, double y, double z, double &ox, double &oy, double &oz) const
{
    // The transpose of the inverse is M itself for a rotation.
    ox = N[0] * x + N[3] * y + N[6] * z;
    oy = N[1] * x + N[4] * y + N[7] * z;
    oz = N[2] * x + N[5] * y + N[8] * z;
}

void CRotation::Rotate(double x, double y, double z, double &ox, double &oy, double &oz) const
{
    const int config = axesConfiguration();
    if (withoutRotation(config)) {
        ox = x;
        oy = y;
        oz = z;
    } else if (config >= 2 && config <= 9) {
        Rotate5(x, y, z, ox, oy, oz);
    }
}

void rotateXYZBC(double x, double y, double z, double a, double b, double c, double &ox, double &oy,
                 double &oz)
{
    const int config = axesConfiguration();
    if (withoutRotation(config)) {
        ox = x;
        oy = y;
        oz = z;
        return;
    }
    switch (config) {
    case 2:
    case 3:
    case 8:
        b = c = 0.0;
        break;
    case 5:
    case 6:
    case 7:
        c = 0.0;
        break;
    case 9:
        a = c = 0.0;
        break;
    default:
        break;
    }
    CRotation rotation;
    rotation.abc();
    rotation.Set(a, b, c);
    rotation.Rotate(x, y, z, ox, oy, oz);
}
