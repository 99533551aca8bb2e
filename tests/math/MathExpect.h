// Test helpers for the math types: printers so a failing row names its values, and
// comparisons with a tolerance fit for single precision.
#pragma once

#include <ostream>

#include <gtest/gtest.h>

#include "math/Matrix.h"
#include "math/Quaternion.h"
#include "math/Vector.h"

// A few float steps at magnitude 1; rotations pass through sin, cos and a product or two.
constexpr float kTol = 4e-6f;

inline void PrintTo(const XVector& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

inline void PrintTo(const XQuaternion& q, std::ostream* os)
{
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline void ExpectNear(const XVector& expected, const XVector& actual, float tol = kTol)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
    EXPECT_NEAR(expected.w, actual.w, tol);
}

inline void ExpectExact(const XVector& expected, const XVector& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
    EXPECT_EQ(expected.w, actual.w);
}

inline void ExpectNear(const XQuaternion& expected, const XQuaternion& actual, float tol = kTol)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
    EXPECT_NEAR(expected.w, actual.w, tol);
}

inline void ExpectExact(const XQuaternion& expected, const XQuaternion& actual)
{
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
    EXPECT_EQ(expected.w, actual.w);
}

inline void ExpectNear(const XMatrix& expected, const XMatrix& actual, float tol = kTol)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(expected[k], actual[k], tol) << "element " << k;
}

inline void ExpectExact(const float* expected, const XMatrix& actual)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(expected[k], actual[k]) << "element " << k;
}
