/*
 * Builds a head rotation from up to three angles and applies it, or its inverse, to points. Each
 * setter maps its arguments to angles about X, Y and Z and passes through setAngles and compute,
 * which refresh R and M together. Minv is refreshed only by the inverse setters, so one of them
 * must run before InvRotate5 gives a useful result.
 */
#include "kalignerrotation.h"

#include <QDebug>

#include <cmath>

// compute writes M by index, so the matrices need their size first. M starts as the identity and
// Minv as zero.
KAlignerRotation::KAlignerRotation() : M(initRealMatrix(3, 3, 0.0)), Minv(initRealMatrix(3, 3, 0.0))
{
    SetXYZ_AB(0, 0);
}

KAlignerRotation::KAlignerRotation(double a, double b, double) : KAlignerRotation()
{
    SetXYZ_AB(a, b);
}

// Minv is left alone and keeps the inverse of earlier angles.
void KAlignerRotation::setAngles(double a, double b, double c)
{
    sinA = std::sin(a);
    cosA = std::cos(a);
    sinB = std::sin(b);
    cosB = std::cos(b);
    sinC = std::sin(c);
    cosC = std::cos(c);
    compute();
}

void KAlignerRotation::compute()
{
    const double sA = sinA, cA = cosA, sB = sinB, cB = cosB, sC = sinC, cC = cosC;
    R[0] = cC * cB;
    R[1] = cC * sB * sA - sC * cA;
    R[2] = cC * sB * cA + sC * sA;
    R[3] = sC * cB;
    R[4] = sC * sB * sA + cC * cA;
    R[5] = sC * sB * cA - cC * sA;
    R[6] = -sB;
    R[7] = cB * sA;
    R[8] = cB * cA;
    const auto r = [this](int row, int column) { return R[(row % 3) * 3 + column % 3]; };
    // Cyclic indices give each cofactor its sign without a separate factor. M[0][1], for example,
    // is R[7] * R[2] - R[8] * R[1], which equals R[3] for a rotation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            M[size_t(i)][size_t(j)] =
                r(j + 1, i + 1) * r(j + 2, i + 2) - r(j + 1, i + 2) * r(j + 2, i + 1);
}

void KAlignerRotation::SetXYZ_AB(double a, double b)
{
    // a turns about Y and b about Z, both negated: with a = 0 and b = pi/2, Rotate5 takes (1, 0,
    // 0) to (0, -1, 0).
    setAngles(0, -a, -b);
    qDebug() << "MATRIX::";
    for (const auto &row : M)
        qDebug() << row[0] << row[1] << row[2];
}

void KAlignerRotation::SetXYZA_B(double a, double b)
{
    setAngles(a, 0, b);
}

void KAlignerRotation::SetXYZAB(double a, double b)
{
    setAngles(a, b, 0);
}

void KAlignerRotation::SetXYZABC(double a, double b, double c)
{
    setAngles(a, b, c);
}

void KAlignerRotation::Set(double a, double b, double)
{
    SetXYZ_AB(a, b);
}

void KAlignerRotation::SetInvXYZ_AB(double a, double b)
{
    // The angles come first because inv reads M. Rotate5 changes with them, and InvRotate5 then
    // undoes it.
    setAngles(0, -a, -b);
    Minv = inv(M, true);
    // A rotation is never singular; should rounding ever give an exact zero pivot, the points
    // go to the origin rather than through a matrix that is not there.
    if (Minv.size() != 3) {
        qWarning() << "KAlignerRotation: no inverse of the head rotation for" << a << b;
        Minv = initRealMatrix(3, 3, 0.0);
    }
}

void KAlignerRotation::SetInv(double a, double b, double)
{
    SetInvXYZ_AB(a, b);
}

void KAlignerRotation::Rotate5(double x, double y, double z, double &xo, double &yo,
                               double &zo) const
{
    // Summing down the columns of M applies its transpose, which is R. The inputs are copies, so a
    // caller may pass the same variables as outputs.
    xo = M[0][0] * x + M[1][0] * y + M[2][0] * z;
    yo = M[0][1] * x + M[1][1] * y + M[2][1] * z;
    zo = M[0][2] * x + M[1][2] * y + M[2][2] * z;
}

void KAlignerRotation::InvRotate5(double x, double y, double z, double &xo, double &yo,
                                  double &zo) const
{
    xo = Minv[0][0] * x + Minv[1][0] * y + Minv[2][0] * z;
    yo = Minv[0][1] * x + Minv[1][1] * y + Minv[2][1] * z;
    zo = Minv[0][2] * x + Minv[1][2] * y + Minv[2][2] * z;
}
