// XQuaternion: axis-angle, Euler-angle and matrix conversions, and spherical interpolation.
#include "math/Quaternion.h"
#include "math/SlerpWeights.h"

#include <cmath>

XQuaternion::XQuaternion(const XMatrix& m) : XQuaternion(m.ToQuaternion()) {}

void XQuaternion::FromAxisAngle(const XVector& axis, float angle)
{
    XVector n = axis;
    // Normalises a copy, so the caller's axis keeps its length. A zero axis would divide by 0 and
    // spoil x, y and z.
    n.Normalise();
    const float h = angle * 0.5f;
    const float s = static_cast<float>(std::sin(static_cast<double>(h)));
    x = n.x * s;
    y = n.y * s;
    z = n.z * s;
    w = static_cast<float>(std::cos(static_cast<double>(h)));
}

void XQuaternion::ToAxisAngle(XVector& axis, float& angle) const
{
    XQuaternion n = *this;
    // acos needs w to be the cosine of half the angle, which holds only at unit length. The angle
    // returned lies in 0 to 2 pi, and exceeds pi when w is negative.
    n.Normalise();
    angle = static_cast<float>(2.0 * std::acos(static_cast<double>(n.w)));
    float s = static_cast<float>(std::sqrt(1.0 - static_cast<double>(n.w) * n.w));
    // Angle 0 or 2 pi: no axis to speak of, so the near-zero vector part is returned as it is.
    if (std::fabs(s) < 0.0005f)
        s = 1;
    axis.x = n.x / s;
    axis.y = n.y / s;
    axis.z = n.z / s;
}

void XQuaternion::FromEulerAngles(float ax, float ay, float az)
{
    XQuaternion qx, qy, qz;
    qx.FromAxisAngle(XVector(1, 0, 0, 1), ax);
    qy.FromAxisAngle(XVector(0, 1, 0, 1), ay);
    qz.FromAxisAngle(XVector(0, 0, 1, 1), az);
    // The order fixes the meaning: in qx * qy * qz the rightmost factor acts first. Normalising
    // after each product keeps rounding from building up.
    XQuaternion p = qx * qy;
    p.Normalise();
    XQuaternion r = p * qz;
    r.Normalise();
    *this = r;
}

void XQuaternion::FromMatrix(const XMatrix& m)
{
    // T = 4w^2 for a rotation; see XMatrix::ToQuaternion for why it is summed in double.
    const double T = static_cast<double>(m[0]) + m[5] + m[10] + 1.0;
    // ToQuaternion takes this branch for any T above 0, so for a T in between the two can differ
    // in sign or in the last digits.
    if (T > 0.00000001)
    {
        // S is 4w here, and four times x, y or z in the branches below, so each division leaves
        // the plain component.
        const float S = static_cast<float>(2.0 * std::sqrt(T));
        x = (m[6] - m[9]) / S;
        y = (m[8] - m[2]) / S;
        z = (m[1] - m[4]) / S;
        w = S / 4;
    }
    // Largest diagonal element; ties go to the higher index.
    else if (m[0] > m[5] && m[0] > m[10])
    {
        const float S = static_cast<float>(2.0 * std::sqrt(1.0 + m[0] - m[5] - m[10]));
        x = S / 4;
        y = (m[1] + m[4]) / S;
        z = (m[2] + m[8]) / S;
        w = (m[6] - m[9]) / S;
    }
    else if (m[5] > m[10])
    {
        const float S = static_cast<float>(2.0 * std::sqrt(1.0 + m[5] - m[0] - m[10]));
        x = (m[1] + m[4]) / S;
        y = S / 4;
        z = (m[6] + m[9]) / S;
        w = (m[8] - m[2]) / S;
    }
    else
    {
        const float S = static_cast<float>(2.0 * std::sqrt(1.0 + m[10] - m[0] - m[5]));
        x = (m[2] + m[8]) / S;
        y = (m[6] + m[9]) / S;
        z = S / 4;
        w = (m[1] - m[4]) / S;
    }
}

// The formulas hold for unit length only. With z = w = 0.7071, out[0] is 0 and out[1] is 1: the
// first column, the image of the x axis, is the y axis.
void XQuaternion::AsMatrix(float* out) const
{
    out[0] = 1 - 2 * (y * y + z * z);
    out[1] = 2 * (x * y + z * w);
    out[2] = 2 * (x * z - y * w);
    out[3] = 0;
    out[4] = 2 * (x * y - z * w);
    out[5] = 1 - 2 * (x * x + z * z);
    out[6] = 2 * (y * z + x * w);
    out[7] = 0;
    out[8] = 2 * (x * z + y * w);
    out[9] = 2 * (y * z - x * w);
    out[10] = 1 - 2 * (x * x + y * y);
    out[11] = 0;
    out[12] = 0;
    out[13] = 0;
    out[14] = 0;
    out[15] = 1;
}

XMatrix XQuaternion::AsMatrix() const
{
    XMatrix m;
    AsMatrix(m.m_Data);
    return m;
}

XQuaternion SLERP(const XQuaternion& a, const XQuaternion& b, const float& t)
{
    // This holds for every t, so even t = 1 returns a and not b when the two are this close.
    if (a.x > b.x - 0.001f && a.x < b.x + 0.001f && a.y > b.y - 0.001f && a.y < b.y + 0.001f &&
        a.z > b.z - 0.001f && a.z < b.z + 0.001f && a.w > b.w - 0.001f && a.w < b.w + 0.001f)
        return a;

    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    XQuaternion to = b;
    if (c < 0.001f) // the shorter way round
    {
        // Negating all four components keeps the rotation. With c = -0.5 the ends are 120 degrees
        // apart as four-component vectors; after the flip they are 60 apart.
        to = XQuaternion(-b.x, -b.y, -b.z, -b.w);
        c = -c;
    }

    float k0, k1;
    SlerpWeights(c, t, k0, k1);

    XQuaternion r(a.x * k0 + to.x * k1, a.y * k0 + to.y * k1, a.z * k0 + to.z * k1, a.w * k0 + to.w * k1);
    // Inputs slightly off unit length, or the linear weights used when the sine is 0, would
    // otherwise leave r with a length other than 1.
    r.Normalise();
    return r;
}
