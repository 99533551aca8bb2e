// A single-precision direction (normals); a matrix acts on it without its translation.
#pragma once
#include <maya/MStatus.h>

// Holds three floats and does component arithmetic inline, returning new vectors; declaring the
// matrix class is enough here because it is used only by reference.
class MFloatMatrix;

class MFloatVector
{
public:
    MFloatVector() = default;
    MFloatVector(float xx, float yy, float zz = 0.0f) : x(xx), y(yy), z(zz) {}

    MFloatVector operator+(const MFloatVector& o) const { return MFloatVector(x + o.x, y + o.y, z + o.z); }
    MFloatVector operator-(const MFloatVector& o) const { return MFloatVector(x - o.x, y - o.y, z - o.z); }
    MFloatVector operator-() const { return MFloatVector(-x, -y, -z); }
    MFloatVector operator*(float s) const { return MFloatVector(x * s, y * s, z * s); }
    float operator*(const MFloatVector& o) const { return x * o.x + y * o.y + z * o.z; } // dot
    // In C++ ^ binds looser than + and ==, so a ^ b + c means a ^ (b + c); parenthesise it. (1, 0,
    // 0) ^ (0, 1, 0) gives (0, 0, 1), and swapping the operands flips the sign.
    MFloatVector operator^(const MFloatVector& o) const                                 // cross
    {
        return MFloatVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    MFloatVector operator*(const MFloatMatrix& m) const; // upper 3 x 3 only
    // Index 2 and anything above it read z.
    float operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
    bool operator==(const MFloatVector& o) const { return x == o.x && y == o.y && z == o.z; }
    bool isEquivalent(const MFloatVector& o, float tolerance = 1e-5f) const;
    float length() const;
    MFloatVector normal() const;
    MStatus normalize(); // leaves a zero vector as it is

    float x = 0.0f, y = 0.0f, z = 0.0f;
};
