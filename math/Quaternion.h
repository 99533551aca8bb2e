// XQuaternion: a rotation as (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2); q and -q
// are the same rotation. Angles in radians, matrices in XMatrix's layout.
#pragma once

#include <cmath>

#include "math/Matrix.h"
#include "math/Vector.h"

class XQuaternion
{
  public:
    XQuaternion() : x(0), y(0), z(0), w(1) {}
    XQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit XQuaternion(const XMatrix& m); // as XMatrix::ToQuaternion

    void FromAxisAngle(const XVector& axis, float angle); // axis of any non-zero length
    void ToAxisAngle(XVector& axis, float& angle) const;  // axis.w is not written
    // Rotations about x by ax, y by ay, z by az; the z rotation acts on a vector first.
    void FromEulerAngles(float ax, float ay, float az);
    void FromMatrix(const XMatrix& m); // the rotation of the 3x3 part
    void AsMatrix(float* out) const;   // sixteen floats; not normalised first
    XMatrix AsMatrix() const;

    // Over four components; no guard against length 0.
    void Normalise()
    {
        const float inv = 1.0f / std::sqrt(x * x + y * y + z * z + w * w);
        x *= inv;
        y *= inv;
        z *= inv;
        w *= inv;
    }

    float x, y, z, w;
};

// Hamilton product: as rotations, a * b turns by b first, then by a.
inline XQuaternion operator*(const XQuaternion& a, const XQuaternion& b)
{
    const XVector va(a.x, a.y, a.z, 1);
    const XVector vb(b.x, b.y, b.z, 1);
    const XVector v = vb * a.w + va * b.w + Cross(va, vb);
    return XQuaternion(v.x, v.y, v.z, a.w * b.w - Dot(va, vb));
}

// Spherical interpolation from a (t = 0) to b (t = 1) the shorter way round; a itself when b
// lies within 0.001 of a in all four components.
XQuaternion SLERP(const XQuaternion& a, const XQuaternion& b, const float& t);
