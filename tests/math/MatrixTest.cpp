// XMatrix: products against matrices and vectors, the incremental transforms, determinant,
// both inverses and the singularity threshold, the 3x3 minors and reading sixteen numbers.
#include <cmath>
#include <limits>
#include <sstream>

#include "tests/math/MathExpect.h"

namespace
{
// Integer elements in index order; its determinant, 78, is exact in single precision.
XMatrix General()
{
    const float e[16] = {2, -1, 0, 1, 1, 3, -2, 0, 0, 1, 4, -1, 2, 0, 1, 3};
    XMatrix m;
    for (int k = 0; k < 16; ++k)
        m[k] = e[k];
    return m;
}

XMatrix Rigid(int which)
{
    switch (which)
    {
    case 0:
        return XMatrix().Translate(1, 2, 3).RotateZ(30);
    case 1:
        return XMatrix().RotateX(-70).Translate(-4, 0.5f, 9).RotateY(125);
    default:
        return XMatrix().Translate(XVector(3, -2, 7, 0)).RotateY(15).RotateX(200).RotateZ(-33);
    }
}

TEST(Matrix, IdentityDeterminantAndInverse)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const XMatrix m;
    ExpectExact(identity, m);
    EXPECT_EQ(1, m.Determinant());
    XMatrix out;
    out[3] = 9;
    ASSERT_TRUE(m.Inverse(out));
    ExpectExact(identity, out);
}

TEST(Matrix, TransformsApplyLastCallFirst)
{
    const float c30 = 0.86602540f;
    const struct
    {
        const char* name;
        XMatrix m;
        XVector v, expected;
    } cases[] = {
        {"translate then rotate: rotation acts first", XMatrix().Translate(1, 2, 3).RotateZ(30),
         XVector(1, 0, 0, 1), XVector(c30 + 1, 0.5f + 2, 3, 1)},
        {"translate then rotate, w = 0 misses the translation", XMatrix().Translate(1, 2, 3).RotateZ(30),
         XVector(0, 0, 0, 0), XVector(0, 0, 0, 0)},
        {"scale then translate", XMatrix().Scale(2, 3, 4).Translate(1, 1, 1), XVector(1, 1, 1, 1),
         XVector(4, 6, 8, 1)},
        {"vector forms ignore w", XMatrix().Scale(XVector(2, 3, 4, 0)).Translate(XVector(1, 1, 1, 5)),
         XVector(1, 1, 1, 1), XVector(4, 6, 8, 1)},
        {"RotateZ(90): x to y", XMatrix().RotateZ(90), XVector(1, 0, 0, 1), XVector(0, 1, 0, 1)},
        {"RotateX(90): y to z", XMatrix().RotateX(90), XVector(0, 1, 0, 1), XVector(0, 0, 1, 1)},
        {"RotateY(90): z to x", XMatrix().RotateY(90), XVector(0, 0, 1, 1), XVector(1, 0, 0, 1)},
        {"w is computed, not forced", General(), XVector(1, 1, 1, 1), XVector(5, 3, 3, 3)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectNear(c.expected, c.m * c.v);
        ExpectExact(c.m * c.v, c.v * c.m);
    }
}

TEST(Matrix, ProductsComposeAndLeaveOperandsAlone)
{
    const XMatrix a = Rigid(1);
    const XMatrix b = General();
    const XMatrix product = a * b;
    XMatrix inPlace = a;
    inPlace *= b;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(product[k], inPlace[k]) << "element " << k;
    ExpectNear(Rigid(1), a, 0);
    ExpectNear(General(), b, 0);

    const XVector v(0.5f, -2, 3, 1);
    ExpectNear(a * (b * v), product * v, 2e-5f);
}

TEST(Matrix, SubMatrixLeavesOutColumnAndRow)
{
    XMatrix m;
    for (int k = 0; k < 16; ++k)
        m[k] = static_cast<float>(k);
    const struct
    {
        int i, j;
        float expected[9];
    } cases[] = {
        {0, 0, {5, 6, 7, 9, 10, 11, 13, 14, 15}},
        {3, 3, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
        {1, 2, {0, 1, 3, 8, 9, 11, 12, 13, 15}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "i = " << c.i << ", j = " << c.j);
        float out[9];
        m.SubMatrix3x3(c.i, c.j, out);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(c.expected[k], out[k]) << "out[" << k << "]";
    }
}

TEST(Matrix, InverseTimesMatrixIsIdentity)
{
    EXPECT_EQ(78, General().Determinant());
    EXPECT_EQ(24, XMatrix().Scale(2, 3, 4).Determinant());

    const XMatrix cases[] = {General(),
                             Rigid(0),
                             Rigid(1),
                             Rigid(2),
                             XMatrix().Scale(2, 3, 4).Translate(1, -1, 5),
                             XMatrix().Scale(0.08f, 0.08f, 0.08f)};
    for (const XMatrix& m : cases)
    {
        XMatrix inv;
        ASSERT_TRUE(m.Inverse(inv));
        ExpectNear(XMatrix(), m * inv, 2e-5f);
        ExpectNear(XMatrix(), inv * m, 2e-5f);
    }
}

TEST(Matrix, InverseThresholdIsAbsolute)
{
    // 0.08^3 = 0.000512 is above 0.0005 and inverts; 0.079^3 = 0.000493 counts as singular.
    XMatrix out;
    ASSERT_TRUE(XMatrix().Scale(0.08f, 0.08f, 0.08f).Inverse(out));
    EXPECT_NEAR(12.5f, out[0], 1e-4f);

    // The comparison is strict: a determinant of exactly 0.0005 still inverts.
    ASSERT_TRUE(XMatrix().Scale(0.0005f, 1, 1).Inverse(out));
    EXPECT_NEAR(2000, out[0], 1e-2f);

    XMatrix untouched = General();
    EXPECT_FALSE(XMatrix().Scale(0.079f, 0.079f, 0.079f).Inverse(untouched));
    ExpectNear(General(), untouched, 0);

    XMatrix zero;
    zero[0] = zero[5] = zero[10] = zero[15] = 0;
    EXPECT_FALSE(zero.Inverse(untouched));
    ExpectNear(General(), untouched, 0);
}

TEST(Matrix, CheapInverseMatchesInverseForRigidTransforms)
{
    for (int which = 0; which < 3; ++which)
    {
        SCOPED_TRACE(which);
        const XMatrix m = Rigid(which);
        XMatrix cheap;
        m.CheapInverse(cheap);
        XMatrix full;
        ASSERT_TRUE(m.Inverse(full));
        ExpectNear(full, cheap, 2e-5f);

        // The bottom row is not written.
        XMatrix marked;
        marked[3] = marked[7] = marked[11] = marked[15] = 9;
        m.CheapInverse(marked);
        EXPECT_EQ(9, marked[3]);
        EXPECT_EQ(9, marked[7]);
        EXPECT_EQ(9, marked[11]);
        EXPECT_EQ(9, marked[15]);
    }
}

TEST(Matrix, ReadsSixteenNumbers)
{
    std::istringstream in("1 0 0 0\n0 1 0 0\n0 0 1 0\n4 5 6 1\n");
    XMatrix m = General();
    ASSERT_TRUE(in >> m);
    const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    ExpectExact(translation, m);

    std::istringstream shortInput("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
    EXPECT_FALSE(shortInput >> m);
}
} // namespace
