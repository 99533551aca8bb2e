// XVector: four single-precision floats, the vertices' and normals' type of the viewer and
// the base of the math library. Geometry uses x, y, z only; w is carried along.
#pragma once

#include <cmath>

class XVector
{
  public:
    XVector() : x(0), y(0), z(0), w(1) {}
    XVector(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit XVector(const float* p) : x(p[0]), y(p[1]), z(p[2]), w(1) {} // reads three floats
    explicit XVector(const double* p) // reads three doubles, each rounded to nearest float
        : x(static_cast<float>(p[0])), y(static_cast<float>(p[1])), z(static_cast<float>(p[2])), w(1)
    {
    }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // No guard against length 0: callers never normalise a zero vector.
    void Normalise()
    {
        const float inv = 1.0f / Length();
        x *= inv;
        y *= inv;
        z *= inv;
        w = 1;
    }

    // The point of the segment a..b nearest to p; needs a != b. The object takes no part.
    XVector ClosestPointOnLine(const XVector& a, const XVector& b, const XVector& p) const;
    // Unit direction of the part of b orthogonal to a; needs a non-zero, b not parallel to a.
    XVector Orthogonalise(const XVector& a, const XVector& b) const;

    float x, y, z, w;
};

inline XVector operator-(const XVector& a, const XVector& b)
{
    return XVector(a.x - b.x, a.y - b.y, a.z - b.z, 1);
}

inline XVector operator+(const XVector& a, const XVector& b)
{
    return XVector(a.x + b.x, a.y + b.y, a.z + b.z, 1);
}

inline XVector operator-(const XVector& a)
{
    return XVector(-a.x, -a.y, -a.z, 1);
}

inline XVector operator*(const XVector& a, float s)
{
    return XVector(a.x * s, a.y * s, a.z * s, 1);
}

inline float Dot(const XVector& a, const XVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline XVector Cross(const XVector& a, const XVector& b)
{
    return XVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1);
}

// Spherical interpolation from a (t = 0) towards b (t = 1); a unit vector, or a itself when
// b lies within 0.001 of a in x, y and z.
XVector SLERP(const XVector& a, const XVector& b, const float& t);
