// A double-precision direction; a matrix acts on it without its translation.
#pragma once
#include <maya/MStatus.h>

// Three doubles with value-style arithmetic: operators return a new vector, while += and
// normalize() work in place. The star is overloaded by its right operand: a number scales, a
// vector gives the dot product, a matrix transforms.
class MMatrix;

class MVector
{
public:
    MVector() = default;
    MVector(double xx, double yy, double zz = 0.0) : x(xx), y(yy), z(zz) {}

    MVector operator+(const MVector& o) const { return MVector(x + o.x, y + o.y, z + o.z); }
    MVector operator-(const MVector& o) const { return MVector(x - o.x, y - o.y, z - o.z); }
    MVector operator-() const { return MVector(-x, -y, -z); }
    MVector operator*(double s) const { return MVector(x * s, y * s, z * s); }
    MVector operator/(double s) const { return MVector(x / s, y / s, z / s); }
    double operator*(const MVector& o) const { return x * o.x + y * o.y + z * o.z; } // dot
    // (1, 0, 0) ^ (0, 1, 0) gives (0, 0, 1). C++ ranks ^ below + and ==, so a cross product inside
    // a larger expression needs parentheses.
    MVector operator^(const MVector& o) const                                          // cross
    {
        return MVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    MVector& operator+=(const MVector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    MVector operator*(const MMatrix& m) const; // upper 3 x 3 only
    // An index of 2 or more gives z.
    double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
    bool operator==(const MVector& o) const { return x == o.x && y == o.y && z == o.z; }
    bool isEquivalent(const MVector& o, double tolerance = 1e-10) const;
    double length() const;
    MVector normal() const;
    MStatus normalize(); // leaves a zero vector as it is

    double x = 0.0, y = 0.0, z = 0.0;
};
