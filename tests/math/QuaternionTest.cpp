// XQuaternion: axis-angle both ways, Euler angles against XMatrix's rotations, both matrix
// conversions and their case selection, the product, interpolation and the closeness test.
#include <cmath>

#include "math/MathHelpers.h"
#include "tests/math/MathExpect.h"

namespace
{
const float kPi = 3.14159265f;
const float kRoot2 = 0.70710678f;

// The three routes from a matrix back to a quaternion.
struct Conversions
{
    XQuaternion a, constructed, b;
};

Conversions Convert(const XMatrix& m)
{
    XQuaternion b;
    b.FromMatrix(m);
    return {m.ToQuaternion(), XQuaternion(m), b};
}

TEST(Quaternion, FromAxisAngleNormalisesACopyOfTheAxis)
{
    for (float w : {1.0f, 0.0f, -3.0f})
    {
        SCOPED_TRACE(w);
        const XVector axis(0, 0, 2, w);
        XQuaternion q;
        q.FromAxisAngle(axis, kPi / 2);
        ExpectNear(XQuaternion(0, 0, kRoot2, kRoot2), q);
        ExpectExact(XVector(0, 0, 2, w), axis);
    }
}

TEST(Quaternion, ToAxisAngle)
{
    const float s = std::sin(0.5f), c = std::cos(0.5f);
    const struct
    {
        const char* name;
        XQuaternion q;
        float angle;
        XVector axis;
    } cases[] = {
        {"identity", XQuaternion(0, 0, 0, 1), 0, XVector(0, 0, 0, 5)},
        {"negated identity: 2 pi", XQuaternion(0, 0, 0, -1), 2 * kPi, XVector(0, 0, 0, 5)},
        {"half turn about x", XQuaternion(1, 0, 0, 0), kPi, XVector(1, 0, 0, 5)},
        {"length 2", XQuaternion(0, 0, 2 * s, 2 * c), 1, XVector(0, 0, 1, 5)},
        {"1.5 about (0.6, 0, 0.8)",
         XQuaternion(0.6f * std::sin(0.75f), 0, 0.8f * std::sin(0.75f), std::cos(0.75f)), 1.5f,
         XVector(0.6f, 0, 0.8f, 5)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        XVector axis(7, 7, 7, 5); // w must survive
        float angle = -1;
        row.q.ToAxisAngle(axis, angle);
        EXPECT_NEAR(row.angle, angle, kTol);
        ExpectNear(row.axis, axis);
        EXPECT_EQ(5, axis.w);
    }
}

TEST(Quaternion, EulerAnglesMatchMatrixRotations)
{
    XQuaternion q;
    q.FromEulerAngles(0, 0, 0);
    ExpectExact(XQuaternion(0, 0, 0, 1), q);
    q.FromEulerAngles(0, 0, kPi / 2);
    ExpectNear(XQuaternion(0, 0, kRoot2, kRoot2), q);

    const float toDegrees = 180 / kPi;
    const struct
    {
        float ax, ay, az;
    } cases[] = {{0.3f, 0, 0}, {0, -1.2f, 0}, {0.4f, 1.1f, -0.7f}, {-2.5f, 0.2f, 3}, {kPi / 2, kPi / 2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.ax << ", " << c.ay << ", " << c.az);
        q.FromEulerAngles(c.ax, c.ay, c.az);
        const XMatrix expected =
            XMatrix().RotateX(c.ax * toDegrees).RotateY(c.ay * toDegrees).RotateZ(c.az * toDegrees);
        ExpectNear(expected, q.AsMatrix(), 1e-5f);
    }
}

TEST(Quaternion, AsMatrixWritesAllSixteen)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectExact(identity, XQuaternion().AsMatrix());

    // Not normalised first: (1, 2, 3, 4) gives integers, exact in single precision.
    const float expected[16] = {-25, 28, -10, 0, -20, -19, 20, 0, 22, 4, -9, 0, 0, 0, 0, 1};
    const XQuaternion q(1, 2, 3, 4);
    ExpectExact(expected, q.AsMatrix());
    XMatrix out;
    for (int k = 0; k < 16; ++k)
        out[k] = 99;
    q.AsMatrix(out.m_Data);
    ExpectExact(expected, out);
}

TEST(Quaternion, MatrixConversionsRoundTrip)
{
    XQuaternion cases[] = {XQuaternion(), XQuaternion(0, 0, std::sin(0.5f), std::cos(0.5f)),
                           XQuaternion(0.1f, -0.5f, 0.3f, 0.8f), XQuaternion(-0.6f, 0.2f, 0.1f, 0.4f)};
    for (XQuaternion& q : cases)
    {
        q.Normalise();
        SCOPED_TRACE(testing::PrintToString(q));
        const Conversions c = Convert(q.AsMatrix());
        ExpectNear(q, c.a);
        ExpectNear(q, c.constructed);
        ExpectNear(q, c.b);
    }
}

TEST(Quaternion, HalfTurnsTakeTheDiagonalCases)
{
    // T = 0 exactly: the trace case is out for both conversions.
    const XQuaternion cases[] = {XQuaternion(1, 0, 0, 0), XQuaternion(0, 1, 0, 0), XQuaternion(0, 0, 1, 0)};
    for (const XQuaternion& q : cases)
    {
        SCOPED_TRACE(testing::PrintToString(q));
        const Conversions c = Convert(q.AsMatrix());
        ExpectExact(q, c.a);
        ExpectExact(q, c.constructed);
        ExpectExact(q, c.b);
    }

    // About (1, 1, 0): m[0] and m[5] tie, A picks k = 0 and B k = 1, with the same outcome.
    // Written out, since the rounded AsMatrix of it leaves T a few float steps above 0.
    XMatrix m;
    m[0] = m[5] = 0;
    m[10] = -1;
    m[1] = m[4] = 1;
    const XQuaternion tie(kRoot2, kRoot2, 0, 0);
    const Conversions c = Convert(m);
    ExpectNear(tie, c.a);
    ExpectNear(tie, c.constructed);
    ExpectNear(tie, c.b);
}

// Half turns about axes in the x-z plane leave m[5] = -1 the smallest diagonal element: the
// case of the largest one is the only sound choice, as the other's root is near 0.
TEST(Quaternion, HalfTurnsNearAnAxisTakeTheLargestDiagonalElement)
{
    const XQuaternion axes[] = {XQuaternion(1, 0, 0.001f, 0), XQuaternion(0.001f, 0, 1, 0),
                                XQuaternion(0.8f, 0, 0.6f, 0)};
    for (XQuaternion q : axes)
    {
        q.Normalise();
        SCOPED_TRACE(testing::PrintToString(q));
        const XMatrix m = q.AsMatrix();
        ASSERT_LE(static_cast<double>(m[0]) + m[5] + m[10] + 1, 0); // no trace case
        const Conversions c = Convert(m);
        ExpectNear(q, c.a, 1e-6f);
        ExpectNear(q, c.constructed, 1e-6f);
        ExpectNear(q, c.b, 1e-6f);
    }
}

TEST(Quaternion, TraceBetweenZeroAndThresholdSplitsTheConversions)
{
    // Half turn about (0, 1, 1) / sqrt 2 with m[5] nudged so that T = 4e-9.
    XMatrix m = XQuaternion(0, kRoot2, kRoot2, 0).AsMatrix();
    m[0] = -1;
    m[5] = 4e-9f;
    m[10] = 0;
    m[6] = m[9] = 1;
    const double T = static_cast<double>(m[0]) + m[5] + m[10] + 1;
    ASSERT_GT(T, 0);
    ASSERT_LT(T, 1e-8);

    // Conversion A: trace case, w = sqrt(T) / 2 and the off-diagonal differences are all 0.
    const Conversions c = Convert(m);
    const XQuaternion trace(0, 0, 0, static_cast<float>(std::sqrt(T) / 2));
    ExpectNear(trace, c.a, 1e-9f);
    ExpectNear(trace, c.constructed, 1e-9f);
    // Conversion B: diagonal case k = 1, which recovers the half turn.
    ExpectNear(XQuaternion(0, kRoot2, kRoot2, 0), c.b);
}

TEST(Quaternion, ProductComposesRotations)
{
    XQuaternion a, b;
    a.FromAxisAngle(XVector(0, 0, 1, 1), 0.9f);
    b.FromAxisAngle(XVector(1, 2, -1, 1), -1.4f);
    // a * b turns by b first: the same as the matrix product a * b acting on a column vector.
    ExpectNear(a.AsMatrix() * b.AsMatrix(), (a * b).AsMatrix(), 1e-5f);
    ExpectNear(b.AsMatrix() * a.AsMatrix(), (b * a).AsMatrix(), 1e-5f);

    XQuaternion n(1, 2, 3, 4);
    n.Normalise();
    const float len = 5.47722558f; // sqrt 30
    ExpectNear(XQuaternion(1 / len, 2 / len, 3 / len, 4 / len), n);
}

TEST(Quaternion, Slerp)
{
    const XQuaternion identity;
    const XQuaternion oneRadian(0, 0, std::sin(0.5f), std::cos(0.5f));
    const XQuaternion halfRadian(0, 0, std::sin(0.25f), std::cos(0.25f));
    const XQuaternion nearFlip(0.0005f, 0, 0, std::sqrt(1 - 0.0005f * 0.0005f));
    const struct
    {
        const char* name;
        XQuaternion a, b;
        float t;
        XQuaternion expected;
    } cases[] = {
        {"half way to 1 radian about z", identity, oneRadian, 0.5f, halfRadian},
        {"t = 1", identity, oneRadian, 1, oneRadian},
        {"the other sign of b: shorter way", identity, XQuaternion(0, 0, -oneRadian.z, -oneRadian.w), 0.5f,
         halfRadian},
        // Cosine 0.0005 is positive but below 0.001, so b flips.
        {"cosine below 0.001 flips b", XQuaternion(1, 0, 0, 0), nearFlip, 1,
         XQuaternion(-nearFlip.x, 0, 0, -nearFlip.w)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(c.expected, SLERP(c.a, c.b, c.t));
    }
}

TEST(Quaternion, SlerpEarlyExitAndLinearWeights)
{
    const XQuaternion q(0.1f, 0.2f, 0.3f, 4); // not unit: the early exit returns it unchanged
    const XQuaternion minusIdentity(0, 0, 0, -1);
    for (float t : {0.0f, 0.25f, 0.5f, 0.7f, 1.0f, 2.0f})
    {
        SCOPED_TRACE(t);
        ExpectExact(q, SLERP(q, q, t));
        ExpectExact(q, SLERP(q, XQuaternion(0.1009f, 0.2f, 0.3f, 3.9991f), t));
        // Flipped to the identity, cosine 1 and sine 0: the linear weights, then normalised.
        const XQuaternion r = SLERP(XQuaternion(), minusIdentity, t);
        ExpectExact(XQuaternion(0, 0, 0, r.w), r);
        EXPECT_NEAR(1, r.w, 1e-7f);
    }
}

TEST(Quaternion, LerpIsSlerp)
{
    const XQuaternion a(0.1f, 0.2f, -0.3f, 0.9f);
    const XQuaternion b(-0.4f, 0.1f, 0.5f, 0.7f);
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        SCOPED_TRACE(t);
        const XQuaternion expected = SLERP(a, b, t);
        ExpectExact(expected, LERP(t, a, b));
        XQuaternion out;
        LERP(out, t, a, b);
        ExpectExact(expected, out);
    }
}

TEST(Quaternion, DiffAtThreshold)
{
    const struct
    {
        const char* name;
        XQuaternion a, b;
        bool different;
    } cases[] = {
        {"w by 0.0011", XQuaternion(0, 0, 0, 1), XQuaternion(0, 0, 0, 1.0011f), true},
        {"w by 0.0009", XQuaternion(0, 0, 0, 1), XQuaternion(0, 0, 0, 1.0009f), false},
        {"x by -0.0011", XQuaternion(0.5f, 0, 0, 1), XQuaternion(0.4989f, 0, 0, 1), true},
        {"every component by 0.0009", XQuaternion(0, 0, 0, 0),
         XQuaternion(0.0009f, -0.0009f, 0.0009f, 0.0009f), false},
        {"z by exactly 0.001", XQuaternion(0, 0, 0, 1), XQuaternion(0, 0, 0.001f, 1), false},
    };
    for (auto c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.different, DIFF(c.a, c.b));
    }
}
} // namespace
