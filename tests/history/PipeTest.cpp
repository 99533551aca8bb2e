// polyPipe: a small pipe written out by hand, the fact a real scene gives about its faces, and
// the attributes it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(Pipe, SmallPipeLayout)
{
    // Four rings of four: inner bottom, inner top, outer top, outer bottom.
    const XPolyMesh m = Build("polyPipe", {{"sa", {4}}, {"r", {1}}, {"h", {2}}, {"t", {0.5}}});
    ASSERT_EQ(m.NumPoints(), 16);
    ASSERT_EQ(m.NumEdges(), 32);
    ASSERT_EQ(m.NumFaces(), 16);
    const XVec3 points[6] = {{0.5, -1, 0}, {0, -1, -0.5}, {0.5, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, -1, -1}};
    const int ids[6] = {0, 1, 4, 8, 12, 13};
    for (int k = 0; k < 6; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m_Points[size_t(ids[k])][size_t(c)], points[k][size_t(c)], 1e-12) << "vertex " << ids[k];
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 0), (std::vector<int>{1, 0, 4, 5}));
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 15), (std::vector<int>{12, 15, 3, 0})); // the ring that closes the loop
    // Row edges (hard at the section's corners) before column edges (soft).
    EXPECT_EQ(m.m_Edges[0].m_From, 0);
    EXPECT_EQ(m.m_Edges[0].m_To, 1);
    EXPECT_FALSE(m.m_Edges[0].m_Smooth);
    EXPECT_EQ(m.m_Edges[16].m_From, 0);
    EXPECT_EQ(m.m_Edges[16].m_To, 4);
    EXPECT_TRUE(m.m_Edges[16].m_Smooth);
    // Faces look away from the wall: inner ones at the axis, outer ones away, caps along Y.
    const struct
    {
        int face;
        XVec3 normal;
    } facing[4] = {{0, {-1, 0, 1}}, {4, {0, 1, 0}}, {8, {1, 0, -1}}, {12, {0, -1, 0}}};
    for (const auto& f : facing)
    {
        const XVec3 n = FaceNormal(m, f.face);
        const double len = std::sqrt(f.normal[0] * f.normal[0] + f.normal[1] * f.normal[1] + f.normal[2] * f.normal[2]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(n[size_t(c)], f.normal[size_t(c)] / len, 1e-12) << "face " << f.face;
    }
    // A grid of 5 x 5 UVs, v from 1 at the first ring.
    ASSERT_EQ(m.m_UVSets[0].m_UVs.size(), 25u);
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 0), (std::vector<int>{1, 0, 5, 6}));
    EXPECT_DOUBLE_EQ(m.m_UVSets[0].m_UVs[5][0], 0);
    EXPECT_DOUBLE_EQ(m.m_UVSets[0].m_UVs[5][1], 0.75);
}

// A real scene extrudes faces 5 to 14 of a pipe's third ring (r 7.152, h 3.404, the rest at its
// defaults) after deleting the others, and stores their centre at x = -r / 2, y = z = 0.
TEST(Pipe, FacesOfTheOuterWallSpanHalfTheCircle)
{
    const double r = 7.152, h = 3.404;
    const XPolyMesh m = Build("polyPipe", {{"r", {r}}, {"h", {h}}});
    ASSERT_EQ(m.NumFaces(), 80);
    XVec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (int f = 45; f <= 54; ++f)
        for (int v : FaceOf(m, m.m_FaceVerts, f))
            for (int c = 0; c < 3; ++c)
            {
                lo[size_t(c)] = std::min(lo[size_t(c)], m.m_Points[size_t(v)][size_t(c)]);
                hi[size_t(c)] = std::max(hi[size_t(c)], m.m_Points[size_t(v)][size_t(c)]);
            }
    EXPECT_NEAR(lo[0], -r, 1e-9);
    EXPECT_NEAR(hi[0], 0, 1e-9);
    EXPECT_NEAR(lo[1], -h / 2, 1e-9);
    EXPECT_NEAR(hi[1], h / 2, 1e-9);
    EXPECT_NEAR(lo[2] + hi[2], 0, 1e-9);
}

TEST(Pipe, RefusesBadAttributes)
{
    const double nan = std::nan("");
    struct Row
    {
        const char* name;
        XTestAttrs attrs;
        const char* reason;
    } rows[] = {
        {"wall thicker than the radius", {{"t", {1}}}, "thickness (t) must be less"},
        {"a billion sides", {{"sa", {1e9}}}, "subdivisionsAxis (sa)"},
        {"too many elements", {{"sa", {4000}}, {"sh", {4000}}}, "more than"},
        {"radius NaN", {{"r", {nan}}}, "radius (r)"},
        {"round caps", {{"rcp", {1}}}, "roundCap (rcp) is not evaluated"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        XPolyMesh m;
        std::string why;
        EXPECT_FALSE(BuildCreator("polyPipe", row.attrs, m, why));
        EXPECT_NE(why.find(row.reason), std::string::npos) << why;
        EXPECT_EQ(m.NumPoints(), 0);
    }
}

} // namespace
