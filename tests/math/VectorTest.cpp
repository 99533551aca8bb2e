// XVector: constructors, the w = 1 rule of the arithmetic, the closeness test, closest point,
// orthogonalisation and spherical interpolation.
#include <cmath>

#include "math/MathHelpers.h"
#include "tests/math/MathExpect.h"

namespace
{
const float kRoot2 = 0.70710678f;

TEST(Vector, ConstructorsRoundToFloatAndSetW)
{
    ExpectExact(XVector(0, 0, 0, 1), XVector());

    const float floats[4] = {1.5f, -2.0f, 3.25f, 9.0f}; // the fourth is not read
    ExpectExact(XVector(1.5f, -2.0f, 3.25f, 1), XVector(floats));

    // 2^24 + 1 is a tie between two floats and goes to the even one; 1 + 2^-30 rounds to 1.
    const double doubles[3] = {0.1, 16777217.0, 1.0 + 1.0 / (1 << 30)};
    ExpectExact(XVector(0.1f, 16777216.0f, 1.0f, 1), XVector(doubles));
}

TEST(Vector, ArithmeticBuildsWOne)
{
    const XVector a(1, 2, 3, 5);
    const XVector b(4, -5, 6, 7);
    const struct
    {
        const char* name;
        XVector actual, expected;
    } cases[] = {
        {"a - b", a - b, XVector(-3, 7, -3, 1)},
        {"a + b", a + b, XVector(5, -3, 9, 1)},
        {"-a", -a, XVector(-1, -2, -3, 1)},
        {"a * 2", a * 2, XVector(2, 4, 6, 1)},
        {"Cross(a, b)", Cross(a, b), XVector(27, 6, -13, 1)},
        {"Cross(x, y)", Cross(XVector(1, 0, 0, 0), XVector(0, 1, 0, 0)), XVector(0, 0, 1, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectExact(c.expected, c.actual);
    }
    EXPECT_EQ(12, Dot(a, b)); // w takes no part
    EXPECT_EQ(5, XVector(3, 4, 0, 9).Length());

    XVector n(3, 0, 4, 9);
    n.Normalise();
    ExpectNear(XVector(0.6f, 0, 0.8f, 1), n);
}

TEST(Vector, DiffAtThreshold)
{
    const float step = 0.001f;
    const float above = std::nextafter(step, 1.0f);
    const struct
    {
        const char* name;
        XVector a, b;
        bool different;
    } cases[] = {
        {"only w differs", XVector(1, 2, 3, 1), XVector(1, 2, 3, -4), false},
        {"x by exactly 0.001", XVector(0, 0, 0, 1), XVector(step, 0, 0, 1), false},
        {"x by exactly -0.001", XVector(step, 0, 0, 1), XVector(0, 0, 0, 1), false},
        {"x by the next float above", XVector(0, 0, 0, 1), XVector(above, 0, 0, 1), true},
        {"y by the next float above", XVector(0, 0, 0, 1), XVector(0, -above, 0, 1), true},
        {"z by 0.002", XVector(0, 0, 1, 1), XVector(0, 0, 1.002f, 1), true},
    };
    for (auto c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.different, DIFF(c.a, c.b));
    }
}

TEST(Vector, ClosestPointOnLine)
{
    // a and b carry their own w so that returning a copy shows.
    const XVector a(0, 0, 0, 3);
    const XVector b(2, 0, 0, 7);
    const struct
    {
        const char* name;
        XVector p, expected;
    } cases[] = {
        {"before a: a itself", XVector(-1, 1, 0, 1), a},
        {"beyond b: b itself", XVector(3, 1, 0, 1), b},
        {"inside", XVector(1, 5, 0, 1), XVector(1, 0, 0, 1)},
        {"projects onto a: interior branch", XVector(0, 4, 0, 1), XVector(0, 0, 0, 1)},
        {"projects onto b: interior branch", XVector(2, -4, 0, 1), XVector(2, 0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectExact(c.expected, XVector().ClosestPointOnLine(a, b, c.p));
    }
}

TEST(Vector, Orthogonalise)
{
    const struct
    {
        const char* name;
        XVector a, b, expected;
    } cases[] = {
        {"projection within a", XVector(1, 0, 0, 1), XVector(1, 1, 0, 1), XVector(0, 1, 0, 1)},
        // b's projection on a (2) is longer than a, so the segment ends at a and b - a is used.
        {"projection beyond a", XVector(1, 0, 0, 1), XVector(2, 1, 0, 1), XVector(kRoot2, kRoot2, 0, 1)},
        {"unit vectors", XVector(0, kRoot2, kRoot2, 1), XVector(0, 0, 1, 1), XVector(0, -kRoot2, kRoot2, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(c.expected, XVector().Orthogonalise(c.a, c.b));
    }
}

TEST(Vector, Slerp)
{
    const float c11 = 0.98078528f, s11 = 0.19509032f; // cos, sin of 11.25 degrees
    const struct
    {
        const char* name;
        XVector a, b;
        float t;
        XVector expected;
    } cases[] = {
        {"t = 0 gives a normalised", XVector(3, 0, 0, 5), XVector(1, 2, 0, 1), 0, XVector(1, 0, 0, 1)},
        {"t = 1 gives b normalised", XVector(3, 0, 0, 5), XVector(1, 2, 0, 1), 1,
         XVector(0.44721360f, 0.89442719f, 0, 1)},
        // A four-component cosine would be 1 + cos 45, clamp, and mix almost linearly (10.8 degrees).
        {"quarter way through 45 degrees", XVector(1, 0, 0, 1), XVector(kRoot2, kRoot2, 0, 1), 0.25f,
         XVector(c11, s11, 0, 1)},
        // Cosine 0 is below 0.001: runs towards -b.
        {"orthogonal flips b", XVector(1, 0, 0, 1), XVector(0, -1, 0, 1), 1, XVector(0, 1, 0, 1)},
        {"orthogonal flips b, half way", XVector(1, 0, 0, 1), XVector(0, -1, 0, 1), 0.5f,
         XVector(kRoot2, kRoot2, 0, 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(c.expected, SLERP(c.a, c.b, c.t));
    }
}

TEST(Vector, SlerpReturnsAWhenBIsWithinThreshold)
{
    const XVector a(0.5f, -2, 0, 7); // neither unit length nor w = 1
    const XVector nears[] = {XVector(0.5009f, -2, 0, 1), XVector(0.5f, -2.0009f, 0.0009f, -3)};
    for (const XVector& b : nears)
    {
        for (float t : {0.0f, 0.5f, 1.0f})
        {
            SCOPED_TRACE(t);
            ExpectExact(a, SLERP(a, b, t));
        }
    }
    // Just outside the band the interpolation runs and normalises.
    const XVector result = SLERP(a, XVector(0.502f, -2, 0, 1), 0.0f);
    EXPECT_NEAR(1, result.Length(), kTol);
    EXPECT_EQ(1, result.w);
}
} // namespace
