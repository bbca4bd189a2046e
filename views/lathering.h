#pragma once

// LatheRing: one conical ring of the lathe stock, the straight segment from radius r0 at z0
// to radius r1 at z1 in the (Z, radius) half-plane, with its line a z + b r + c = 0 and the
// last crossing found with another ring. Machine units. A plain value of the GUI thread.
class LatheRing
{
public:
    LatheRing() = default;
    // The ends are swapped (Z and radius together) when z0 > z1.
    LatheRing(double z0_, double z1_, double r0_, double r1_) : z0(z0_), z1(z1_), r0(r0_), r1(r1_)
    {
        if (z0 > z1) {
            z0 = z1_;
            z1 = z0_;
            r0 = r1_;
            r1 = r0_;
        }
        init();
    }

    // The line from the ends.
    void init()
    {
        a = r0 - r1;
        b = z1 - z0;
        c = -(a * z0 + b * r0);
    }

    double z0 = 0, z1 = 0;
    double r0 = 0, r1 = 0;
    double a = 0, b = 0, c = 0;
    double crossZ = 0, crossR = 0;
};
