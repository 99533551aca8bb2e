// Ear clipping on outlines a fan would get wrong: every triangle turns as its polygon does,
// and together they cover exactly the polygon's area, so none lies outside or overlaps.
#include "exporter/gltf/GltfMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct XOutline
{
    const char* m_Name;
    // Flat list: corner k starts at 3 * k, in order round the outline, and the first corner is not
    // repeated at the end.
    std::vector<double> m_Corners; // x y z each
};

// gtest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of its raw bytes.
void PrintTo(const XOutline& o, std::ostream* out)
{
    *out << o.m_Name;
}

// the same outline in the plane z = 0 carried to x = 3 (a wall facing +x)
std::vector<double> OnWall(std::vector<double> c)
{
    // z takes the old x before x is overwritten, so (5, 2, 0) becomes (3, 2, 5).
    for (size_t i = 0; i < c.size(); i += 3)
        c[i + 2] = c[i], c[i] = 3;
    return c;
}

const XOutline g_Outlines[] = {
    {"square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}},
    {"L from its inner corner's neighbour", {1, 2, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0}},
    {"comb", {0, 0, 0, 5, 0, 0, 5, 2, 0, 4, 2, 0, 4, 1, 0, 3, 1, 0,
              3, 2, 0, 2, 2, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0}},
    {"star", {0, 3,    0, 0.7,  1,  0, 3,    1,    0, 1.2, -0.4, 0, 1.9,  -3, 0,
              0, -1.5, 0, -1.9, -3, 0, -1.2, -0.4, 0, -3,  1,    0, -0.7, 1,  0}},
    {"collinear corners", {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 1, 0, 2, 2, 0, 0, 2, 0}},
    {"clockwise, facing -z", {0, 0, 0, 0, 2, 0, 1, 2, 0, 1, 1, 0, 2, 1, 0, 2, 0, 0}},
    {"comb on a wall", OnWall({0, 0, 0, 5, 0, 0, 5, 2, 0, 4, 2, 0, 4, 1, 0, 3, 1, 0,
                               3, 2, 0, 2, 2, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0})},
};

class Triangulation : public ::testing::TestWithParam<XOutline>
{
};

TEST_P(Triangulation, TrianglesTurnAsThePolygonAndCoverItExactly)
{
    const std::vector<double>& c = GetParam().m_Corners;
    const size_t n = c.size() / 3;
    // the polygon's vector area (Newell), and each triangle's
    auto cross = [&](size_t a, size_t b, size_t d, double out[3])
    {
        double u[3] = {c[3 * b] - c[3 * a], c[3 * b + 1] - c[3 * a + 1], c[3 * b + 2] - c[3 * a + 2]};
        double v[3] = {c[3 * d] - c[3 * a], c[3 * d + 1] - c[3 * a + 1], c[3 * d + 2] - c[3 * a + 2]};
        // Half the cross product: its length is the triangle's area and its direction the way the
        // triangle turns.
        out[0] = (u[1] * v[2] - u[2] * v[1]) / 2;
        out[1] = (u[2] * v[0] - u[0] * v[2]) / 2;
        out[2] = (u[0] * v[1] - u[1] * v[0]) / 2;
    };
    double area[3] = {0, 0, 0};
    // A signed fan from corner 0 is right even for concave outlines, since parts outside cancel:
    // the L gives 1 + 2 + 0.5 - 0.5 = 3.
    for (size_t k = 1; k + 1 < n; ++k)
    {
        double t[3];
        cross(0, k, k + 1, t);
        for (int i = 0; i < 3; ++i)
            area[i] += t[i];
    }
    const double polygonArea = std::sqrt(area[0] * area[0] + area[1] * area[1] + area[2] * area[2]);

    std::vector<uint32_t> triangles = Triangulate(c);
    ASSERT_EQ(triangles.size(), 3 * (n - 2));
    double covered = 0;
    for (size_t t = 0; t < triangles.size(); t += 3)
    {
        // Must stop the test before cross() uses the indices, or a bad one would read past the
        // corners.
        ASSERT_LT(std::max({triangles[t], triangles[t + 1], triangles[t + 2]}), n);
        double a[3];
        cross(triangles[t], triangles[t + 1], triangles[t + 2], a);
        // Signed area along the polygon's own normal, so a clockwise outline needs no special
        // case.
        double along = (a[0] * area[0] + a[1] * area[1] + a[2] * area[2]) / polygonArea;
        // Zero passes, as collinear corners may give a flat triangle; the margin absorbs rounding.
        EXPECT_GE(along, -1e-12) << "triangle " << t / 3 << " turns against the polygon";
        // Unsigned, so a triangle turned backwards adds to the sum instead of cancelling an
        // overlap.
        covered += std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    }
    EXPECT_NEAR(covered, polygonArea, 1e-9 * polygonArea);
}

INSTANTIATE_TEST_SUITE_P(Gltf, Triangulation, ::testing::ValuesIn(g_Outlines),
                         [](const ::testing::TestParamInfo<XOutline>& param)
                         {
                             std::string name;
                             // gtest allows only letters, digits and underscores here, and names
                             // must stay distinct after the replacement; the cast keeps isalnum
                             // defined for negative chars.
                             for (const char* p = param.param.m_Name; *p; ++p)
                                 name += isalnum((unsigned char)*p) ? *p : '_';
                             return name;
                         });
} // namespace
