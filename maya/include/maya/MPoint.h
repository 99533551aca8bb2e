// A double-precision homogeneous point, (0, 0, 0, 1) by default.
#pragma once
#include <maya/MVector.h>

class MMatrix;

class MPoint
{
public:
    MPoint() = default;
    MPoint(double xx, double yy, double zz = 0.0, double ww = 1.0) : x(xx), y(yy), z(zz), w(ww) {}

    MPoint operator*(const MMatrix& m) const; // full row-vector product, w kept (not divided)
    MPoint operator+(const MVector& v) const { return MPoint(x + v.x, y + v.y, z + v.z, w); }
    MVector operator-(const MPoint& o) const { return MVector(x - o.x, y - o.y, z - o.z); }
    double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    bool operator==(const MPoint& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool isEquivalent(const MPoint& o, double tolerance = 1e-10) const;
    MPoint& cartesianize(); // divides by w when w is not 0
    double distanceTo(const MPoint& o) const;

    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};
