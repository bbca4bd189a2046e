#pragma once

// The rotation of a head with rotary axes: set from the axes' angles, it turns a point of the
// head (the tool tip relative to the pivot) into machine coordinates. The matrix comes from the
// installed kinematics model (KinematicsModel::rotationMatrix); the identity until the machine's
// kinematics are installed. A plain value, used on the thread that made it.
class CRotation
{
public:
    // The identity rotation, no options read.
    CRotation();

    // Reads the rotary-axis direction and inversion options (machine variables 6070 to 6074);
    // all 0 without a core object.
    void abc();
    // Sets the rotation for the rotary angles a, b, c (radians).
    void Set(double a, double b, double c);
    // (X, Y, Z) = the rotation applied to (x, y, z).
    void Rotate(double x, double y, double z, double &X, double &Y, double &Z) const;

private:
    double m_options[5];
    double m_matrix[3][3];
};

// (ox, oy, oz) = (x, y, z) turned by the rotary angles a, b, c (radians) as the machine's head
// turns it: a CRotation configured from the machine's rotary options (abc) and set to the
// angles. The identity while no kinematics model is installed (machines without rotary
// kinematics).
void rotateXYZBC(double x, double y, double z, double a, double b, double c, double &ox, double &oy,
                 double &oz);
