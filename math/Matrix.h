// XMatrix: a single-precision 4x4 transform in OpenGL's column-major layout (index 4c + r is
// row r, column c), so its sixteen floats can go to OpenGL unchanged.
#pragma once

#include <iosfwd>

#include "math/Vector.h"

class XQuaternion;

class XMatrix
{
  public:
    XMatrix(); // identity

    float& operator[](int k) { return m_Data[k]; }
    float operator[](int k) const { return m_Data[k]; }

    // b must not be this matrix: it is read while the product is written.
    XMatrix& operator*=(const XMatrix& b);
    XMatrix operator*(const XMatrix& b) const;
    XVector operator*(const XVector& v) const; // v as a column vector; w computed, not forced

    // Each multiplies on the right, as glRotatef, glScalef and glTranslatef do: the transform
    // called last is the first to act on a vector.
    XMatrix& RotateX(float degrees);
    XMatrix& RotateY(float degrees);
    XMatrix& RotateZ(float degrees);
    XMatrix& Scale(float x, float y, float z);
    XMatrix& Scale(const XVector& s); // w takes no part
    XMatrix& Translate(float x, float y, float z);
    XMatrix& Translate(const XVector& t); // w takes no part

    // Inverse of a rigid transform, unchecked; out[3], [7], [11], [15] keep their values.
    // out must not be this matrix.
    void CheapInverse(XMatrix& out) const;
    // The nine elements left without column i and row j, in visiting order; i, j in 0..3.
    void SubMatrix3x3(int i, int j, float* out) const;
    float Determinant() const;
    // False, with out untouched, when |determinant| < 0.0005. out must not be this matrix.
    bool Inverse(XMatrix& out) const;

    XQuaternion ToQuaternion() const; // the rotation of the 3x3 part

    float m_Data[16];
};

// The same result as m * v: v is taken as a column vector either way.
XVector operator*(const XVector& v, const XMatrix& m);

// Sixteen floats in index order, no separators or count; the stream's state tells the caller.
std::istream& operator>>(std::istream& in, XMatrix& m);
