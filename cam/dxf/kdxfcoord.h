#pragma once

// KDxfCoord: a point or vector of a DXF record, 0 in every axis when created.
class KDxfCoord
{
public:
    KDxfCoord() = default;
    KDxfCoord(double x, double y, double z) : x(x), y(y), z(z) {}

    double x = 0;
    double y = 0;
    double z = 0;
};
