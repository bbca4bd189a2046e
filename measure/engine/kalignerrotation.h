#pragma once

#include <measure/engine/kmatrix.h>

// KAlignerRotation: the head rotation of the aligner, R = Rz(C)·Ry(B)·Rx(A) from the sines and
// cosines of three angles about X, Y and Z (radians; an angle a setter does not use is 0). M is
// the adjugate of R (the transposed cofactor matrix, which for a rotation is Rᵀ) and Minv its
// inverse, set only by `SetInvXYZ_AB`. `Rotate5` applies R, `InvRotate5` Minvᵀ. A value owned
// by its user; any thread.
class KAlignerRotation
{
public:
    KAlignerRotation();
    // c is not used.
    KAlignerRotation(double a, double b, double c);

    // R = Rz(-b)·Ry(-a); writes "MATRIX::" and the rows of M to the debug log.
    void SetXYZ_AB(double a, double b);
    // R = Rz(b)·Rx(a).
    void SetXYZA_B(double a, double b);
    // R = Ry(b)·Rx(a).
    void SetXYZAB(double a, double b);
    // R = Rz(c)·Ry(b)·Rx(a).
    void SetXYZABC(double a, double b, double c);
    // SetXYZ_AB(a, b); c is not used.
    void Set(double a, double b, double c);
    // As SetXYZ_AB without the debug lines, then Minv = inv(M) with pivoting, so that
    // InvRotate5 turns by Ry(a)·Rz(b).
    void SetInvXYZ_AB(double a, double b);
    // SetInvXYZ_AB(a, b); c is not used.
    void SetInv(double a, double b, double c);

    // (x', y', z') = Mᵀ·(x, y, z), that is R·(x, y, z).
    void Rotate5(double x, double y, double z, double &xo, double &yo, double &zo) const;
    // (x', y', z') = Minvᵀ·(x, y, z).
    void InvRotate5(double x, double y, double z, double &xo, double &yo, double &zo) const;

    const RealMatrix &matrix() const { return M; }
    const RealMatrix &inverse() const { return Minv; }

private:
    void setAngles(double a, double b, double c);
    // R from the sine and cosine pairs, then M from R.
    void compute();

    double sinA = 0, cosA = 1;
    double sinB = 0, cosB = 1;
    double sinC = 0, cosC = 1;
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    RealMatrix M;
    RealMatrix Minv;
};
