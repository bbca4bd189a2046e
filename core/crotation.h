#pragma once

// The rotation of a head or table with one or two rotary axes: set from the rotary angles of a
// point (radians), it turns the point's program coordinates into tool-tip coordinates by the
// machine's axes configuration (ZelCNCBase::getAxesConfig):
//   2, 7  Ry(b) Rx(a)                 5  Rz(b) Rx(a)
//   3     Rx(a)                       6  Rz(b') Ry(a'), a' and b' signed by the direction options
//   8     Ry(a'), a' as in 6          9  Ry(b)
//   0, 1 and 4 turn nothing; other values leave the point alone.
// It keeps the matrix M and its adjugate N (the inverse: every M here is a rotation), both the
// identity until a setter fills them. A plain value, used on the thread that made it; it reads
// the core object's settings without locking.
class CRotation
{
public:
    // Options 5 and 0, flags clear, then Set(0, 0, 0).
    CRotation();
    // Options 0 and 0, flags clear, then Set(a, b, c).
    CRotation(double a, double b, double c);

    // Loads the options from the machine variables 6070 and 6071 (integers) and the three flags
    // from 6072 to 6074 (set when not 0); nothing without a core object.
    void abc();
    // The matrix of the axes configuration for the first rotary angle a and the second b; c is
    // not used. Configurations without a rotation leave the matrices as they are.
    void Set(double a, double b, double c);
    // M = Ry(b) Rx(a).
    void SetXYZAB(double a, double b);
    // M = Rz(b) Rx(a).
    void SetXYZA_B(double a, double b);
    // M = Rz(b') Ry(a'): a' = a when the first direction flag is set, else -a; b' likewise by the
    // second flag.
    void SetXYZ_AB(double a, double b);
    // M = Rz(c) Ry(b) Rx(a).
    void SetXYZABC(double a, double b, double c);
    // By the tube's rotating axis: 1 Rx(a), 2 Ry(b), otherwise Ry(b) Rx(a).
    void SetXYZAB_Tube(double a, double b);

    // (ox, oy, oz) = the point turned by the configuration: copied on 0, 1 and 4, the matrix
    // product on 2, 3 and 5 to 9, the outputs untouched on any other value.
    void Rotate(double x, double y, double z, double &ox, double &oy, double &oz) const;
    // The matrix product alone, whatever the configuration.
    void Rotate5(double x, double y, double z, double &ox, double &oy, double &oz) const;

    // The matrix M (row, column 0..2).
    double m(int row, int column) const { return M[row * 3 + column]; }
    // Its adjugate N.
    double n(int row, int column) const { return N[row * 3 + column]; }

private:
    // Stores M and computes its adjugate N.
    void store(const double matrix[9]);

    // Sine, cosine of the angles last used about X, Y and Z; (0, 1) for an axis not used.
    double sinX = 0.0, cosX = 1.0;
    double sinY = 0.0, cosY = 1.0;
    double sinZ = 0.0, cosZ = 1.0;
    double M[9];
    double N[9];
    bool firstDirection = false;  // machine variable 6072
    bool secondDirection = false; // 6073
    bool thirdFlag = false;       // 6074, kept and not read
    int firstOption = 0;          // 6070, kept and not read
    int secondOption = 0;         // 6071, kept and not read
};

// (ox, oy, oz) = (x, y, z) turned by the rotary angles a, b, c (radians) as the machine's
// configuration turns it, through a fresh CRotation with the options loaded: copied on 0, 1
// and 4, the outputs untouched outside 0 to 9.
void rotateXYZBC(double x, double y, double z, double a, double b, double c, double &ox, double &oy,
                 double &oz);
