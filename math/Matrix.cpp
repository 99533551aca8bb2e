// XMatrix: products, incremental transforms, determinant and inverses, reading from a
// stream, and the conversion of its rotation to a quaternion.
#include "math/Matrix.h"

#include <cassert>
#include <cmath>
#include <istream>

#include "math/Quaternion.h"

namespace
{
// Determinant of a 3x3 array in the order SubMatrix3x3 writes it.
float Det3(const float* s)
{
    // Expands along the first three elements. SubMatrix3x3 writes columns where a row-wise reader
    // expects rows, which does no harm because a matrix and its transpose have the same
    // determinant.
    return s[0] * (s[4] * s[8] - s[5] * s[7]) - s[1] * (s[3] * s[8] - s[5] * s[6]) +
           s[2] * (s[3] * s[7] - s[4] * s[6]);
}

// Angle in degrees to sine and cosine: the radians in single precision, the functions in
// double, both results stored in single precision.
void SinCos(float degrees, float& s, float& c)
{
    const float theta = degrees * 0.017453292f;
    s = static_cast<float>(std::sin(static_cast<double>(theta)));
    c = static_cast<float>(std::cos(static_cast<double>(theta)));
}
} // namespace

// The transform builders below rely on this identity: they set only the elements that differ from
// it.
XMatrix::XMatrix() : m_Data{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

XMatrix& XMatrix::operator*=(const XMatrix& b)
{
    // Keeps the old elements, since later sums still need them: m_Data[0] is overwritten first,
    // yet the sum for m_Data[4] reads a[0].
    const XMatrix a(*this);
    m_Data[0] = a[0] * b[0] + a[4] * b[1] + a[8] * b[2] + a[12] * b[3];
    m_Data[1] = a[1] * b[0] + a[5] * b[1] + a[9] * b[2] + a[13] * b[3];
    m_Data[2] = a[2] * b[0] + a[6] * b[1] + a[10] * b[2] + a[14] * b[3];
    m_Data[3] = a[3] * b[0] + a[7] * b[1] + a[11] * b[2] + a[15] * b[3];
    m_Data[4] = a[0] * b[4] + a[4] * b[5] + a[8] * b[6] + a[12] * b[7];
    m_Data[5] = a[1] * b[4] + a[5] * b[5] + a[9] * b[6] + a[13] * b[7];
    m_Data[6] = a[2] * b[4] + a[6] * b[5] + a[10] * b[6] + a[14] * b[7];
    m_Data[7] = a[3] * b[4] + a[7] * b[5] + a[11] * b[6] + a[15] * b[7];
    m_Data[8] = a[0] * b[8] + a[4] * b[9] + a[8] * b[10] + a[12] * b[11];
    m_Data[9] = a[1] * b[8] + a[5] * b[9] + a[9] * b[10] + a[13] * b[11];
    m_Data[10] = a[2] * b[8] + a[6] * b[9] + a[10] * b[10] + a[14] * b[11];
    m_Data[11] = a[3] * b[8] + a[7] * b[9] + a[11] * b[10] + a[15] * b[11];
    m_Data[12] = a[0] * b[12] + a[4] * b[13] + a[8] * b[14] + a[12] * b[15];
    m_Data[13] = a[1] * b[12] + a[5] * b[13] + a[9] * b[14] + a[13] * b[15];
    m_Data[14] = a[2] * b[12] + a[6] * b[13] + a[10] * b[14] + a[14] * b[15];
    m_Data[15] = a[3] * b[12] + a[7] * b[13] + a[11] * b[14] + a[15] * b[15];
    return *this;
}

XMatrix XMatrix::operator*(const XMatrix& b) const
{
    // r is a separate object from b even in m * m, so the product is not read while it is being
    // written.
    XMatrix r(*this);
    r *= b;
    return r;
}

XVector XMatrix::operator*(const XVector& v) const
{
    // A vector with w = 1 picks up the translation in m[12] to m[14]; one with w = 0 is only
    // turned and scaled, as a direction needs.
    const float* m = m_Data;
    return XVector(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                   m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                   m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

XVector operator*(const XVector& v, const XMatrix& m)
{
    return m * v;
}

// A positive angle turns y towards z: at 90 degrees (0, 1, 0) goes to (0, 0, 1), up to rounding.
XMatrix& XMatrix::RotateX(float degrees)
{
    float s, c;
    SinCos(degrees, s, c);
    XMatrix r;
    r[5] = c;
    r[6] = s;
    r[9] = -s;
    r[10] = c;
    return *this *= r;
}

// Turns z towards x, so the minus sign sits below the diagonal, at r[2], and not above it as in
// RotateX and RotateZ.
XMatrix& XMatrix::RotateY(float degrees)
{
    float s, c;
    SinCos(degrees, s, c);
    XMatrix r;
    r[0] = c;
    r[2] = -s;
    r[8] = s;
    r[10] = c;
    return *this *= r;
}

XMatrix& XMatrix::RotateZ(float degrees)
{
    float s, c;
    SinCos(degrees, s, c);
    XMatrix r;
    r[0] = c;
    r[1] = s;
    r[4] = -s;
    r[5] = c;
    return *this *= r;
}

// Multiplies columns 0, 1 and 2 by x, y and z and leaves the translation column alone. A zero
// factor brings the determinant to 0, so Inverse then returns false.
XMatrix& XMatrix::Scale(float x, float y, float z)
{
    XMatrix r;
    r[0] = x;
    r[5] = y;
    r[10] = z;
    return *this *= r;
}

XMatrix& XMatrix::Scale(const XVector& s)
{
    return Scale(s.x, s.y, s.z);
}

// Moves along the axes this matrix already has: after RotateZ(90) on an identity, Translate(1, 0,
// 0) leaves about (0, 1, 0) in elements 12 to 14.
XMatrix& XMatrix::Translate(float x, float y, float z)
{
    XMatrix r;
    r[12] = x;
    r[13] = y;
    r[14] = z;
    return *this *= r;
}

XMatrix& XMatrix::Translate(const XVector& t)
{
    return Translate(t.x, t.y, t.z);
}

void XMatrix::CheapInverse(XMatrix& out) const
{
    const float* m = m_Data;
    // Transposed rotation, and the translation taken back through it.
    out[0] = m[0];
    out[1] = m[4];
    out[2] = m[8];
    out[4] = m[1];
    out[5] = m[5];
    out[6] = m[9];
    out[8] = m[2];
    out[9] = m[6];
    out[10] = m[10];
    // For a 90 degree turn about z with translation (1, 2, 3), m[1] is 1 and m[4] is -1, so these
    // three lines give (-2, 1, -3).
    out[12] = -(m[0] * m[12] + m[1] * m[13] + m[2] * m[14]);
    out[13] = -(m[4] * m[12] + m[5] * m[13] + m[6] * m[14]);
    out[14] = -(m[8] * m[12] + m[9] * m[13] + m[10] * m[14]);
}

void XMatrix::SubMatrix3x3(int i, int j, float* out) const
{
    int n = 0;
    for (int a = 0; a < 4; ++a)
    {
        if (a == i)
            continue;
        for (int b = 0; b < 4; ++b)
        {
            // With i = 1 and j = 2 the elements copied are 0, 1, 3, 8, 9, 11, 12, 13 and 15.
            if (b != j)
                out[n++] = m_Data[4 * a + b];
        }
    }
}

float XMatrix::Determinant() const
{
    // Expansion down column 0.
    float sub[9];
    float det = 0;
    float sign = 1;
    for (int j = 0; j < 4; ++j)
    {
        // After Scale(2, 3, 4) on an identity only j = 0 adds anything: 2 times the minor 12,
        // which is 24.
        SubMatrix3x3(0, j, sub);
        det += m_Data[j] * Det3(sub) * sign;
        sign = -sign;
    }
    return det;
}

bool XMatrix::Inverse(XMatrix& out) const
{
    const float d = Determinant();
    // Absolute, not relative to the elements' size: a uniform scale below about 0.0794 fails.
    if (std::fabs(d) < 0.0005f)
        return false;
    float sub[9];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            SubMatrix3x3(i, j, sub);
            const float sign = ((i + j) % 2 == 0) ? 1.0f : -1.0f;
            // For a translation by (5, 0, 0), i = 0 and j = 3 give a minor of 5 and a negative
            // sign, so out[12] becomes -5.
            out[4 * j + i] = sign * Det3(sub) / d; // adjugate: transposed cofactors
        }
    }
    return true;
}

// Nothing here normalises, so a unit result needs a 3x3 part without scale: a uniform scale of 2
// alone gives w of about 1.32.
XQuaternion XMatrix::ToQuaternion() const
{
    const float* m = m_Data;
    XQuaternion q;
    // T = 4w^2 for a rotation, summed in double so that a T just above 0 is not lost to
    // the float spacing near 1.
    const double T = static_cast<double>(m[0]) + m[5] + m[10] + 1.0;
    if (T > 0)
    {
        // s is 1 / (4w). A 90 degree turn about z has T = 2, so s is about 0.3536 and both z and w
        // come out near 0.7071.
        const float s = 0.5f / static_cast<float>(std::sqrt(T));
        q.x = (m[6] - m[9]) * s;
        q.y = (m[8] - m[2]) * s;
        q.z = (m[1] - m[4]) * s;
        q.w = 0.25f / s;
        return q;
    }

    // Largest diagonal element; ties go to the lower index.
    int k = 0;
    // T is 0 for a half turn, where w is 0 and cannot be divided by. The largest diagonal element
    // marks the largest of x, y and z, which keeps the divisor S well away from 0.
    if (m[5] > m[0])
        k = 1;
    if (m[10] > m[5 * k])
        k = 2;

    float S;
    switch (k)
    {
    case 0:
        // S is four times the component being solved for. A half turn about x has the diagonal 1,
        // -1, -1, so S = 4 and x = 1.
        S = static_cast<float>(2.0 * std::sqrt(1.0 + m[0] - m[5] - m[10]));
        q.x = S / 4;
        q.y = (m[1] + m[4]) / S;
        q.z = (m[2] + m[8]) / S;
        q.w = (m[6] - m[9]) / S;
        break;
    case 1:
        S = static_cast<float>(2.0 * std::sqrt(1.0 + m[5] - m[0] - m[10]));
        q.x = (m[1] + m[4]) / S;
        q.y = S / 4;
        q.z = (m[6] + m[9]) / S;
        q.w = (m[8] - m[2]) / S;
        break;
    case 2:
        S = static_cast<float>(2.0 * std::sqrt(1.0 + m[10] - m[0] - m[5]));
        q.x = (m[2] + m[8]) / S;
        q.y = (m[6] + m[9]) / S;
        q.z = S / 4;
        q.w = (m[1] - m[4]) / S;
        break;
    default:
        // k is 0, 1 or 2 by construction. With asserts compiled out, this branch would return the
        // identity q starts as.
        assert(0 && "SHOULDN'T GET HERE!!!");
        break;
    }
    return q;
}

// Once an extraction fails, the later ones do nothing, so a short or malformed input leaves m with
// new elements followed by old ones.
std::istream& operator>>(std::istream& in, XMatrix& m)
{
    in >> m[0] >> m[1] >> m[2] >> m[3];
    in >> m[4] >> m[5] >> m[6] >> m[7];
    in >> m[8] >> m[9] >> m[10] >> m[11];
    in >> m[12] >> m[13] >> m[14] >> m[15];
    return in;
}
