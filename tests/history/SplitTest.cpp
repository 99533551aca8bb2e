// polySplit and polySplitRing on small meshes whose results are written out by hand, and the
// refusals of what they cannot stand behind.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// A creator, then the operation with these attributes and component list, into one shape.
struct XChain
{
    XTestGraph g;
    XTestNode* op = nullptr;
    XTestNode* shape = nullptr;

    XChain(const std::string& creator, XTestAttrs creatorAttrs, const std::string& type)
    {
        XTestNode& c = g.Add(creator, "creator1");
        for (const auto& [name, values] : creatorAttrs)
            c.m_Numbers[name] = values;
        op = &g.Add(type, type + "1");
        shape = &g.Add("mesh", "shape1");
        g.Connect(c, *op, "ip");
        g.Connect(*op, *shape, "i");
    }
    bool Run(XPolyMesh& out, std::string& why) { return EvaluateShape(g, *shape, out, why); }
};

std::vector<int> Corners(const XPolyMesh& m, int f)
{
    return FaceOf(m, m.m_FaceVerts, f);
}

TEST(SplitRing, CubeRingAroundX)
{
    XChain c("polyCube", {}, "polySplitRing");
    c.op->m_Strings["ics"] = {"e[0:3]"};
    c.op->m_Numbers["wt"] = {0.25};
    c.op->m_Numbers["re"] = {0};
    XPolyMesh m;
    std::string why;
    ASSERT_TRUE(c.Run(m, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(m, why)) << why;
    ASSERT_EQ(m.NumPoints(), 12);
    ASSERT_EQ(m.NumEdges(), 20);
    ASSERT_EQ(m.NumFaces(), 10);
    // One new vertex per ring edge, a quarter along it from its first vertex, in ring order.
    const XVec3 expected[4] = {{-0.25, -0.5, 0.5}, {-0.25, 0.5, 0.5}, {-0.25, 0.5, -0.5}, {-0.25, -0.5, -0.5}};
    for (int k = 0; k < 4; ++k)
        for (int c3 = 0; c3 < 3; ++c3)
            EXPECT_DOUBLE_EQ(m.m_Points[size_t(8 + k)][size_t(c3)], expected[k][size_t(c3)]) << "vertex " << 8 + k;
    // The root's tail, then each edge's tail before the cut joining it to the one before; the
    // closing cut last.
    const std::pair<int, int> edges[8] = {{8, 1}, {9, 3}, {8, 9}, {10, 5}, {9, 10}, {11, 7}, {10, 11}, {11, 8}};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(m.m_Edges[size_t(12 + k)].m_From, edges[k].first) << "edge " << 12 + k;
        EXPECT_EQ(m.m_Edges[size_t(12 + k)].m_To, edges[k].second) << "edge " << 12 + k;
    }
    EXPECT_EQ(m.m_Edges[0].m_To, 8); // a split edge keeps its first part
    // Each quad keeps the part from the later cut point round to the earlier one.
    const std::vector<int> faces[10] = {{9, 2, 0, 8},  {10, 4, 2, 9}, {11, 6, 4, 10}, {8, 0, 6, 11}, {1, 7, 5, 3},
                                        {6, 0, 2, 4},  {8, 1, 3, 9},  {9, 3, 5, 10},  {10, 5, 7, 11}, {11, 7, 1, 8}};
    for (int f = 0; f < 10; ++f)
        EXPECT_EQ(Corners(m, f), faces[f]) << "face " << f;
}

} // namespace
