// polyCollapseEdge, polyCollapseF and polyPoke on Maya's default cube (points at +-0.5; edge 0
// joins 0 and 1; face 0 = 0 1 3 2, face 1 = 2 3 5 4 at y = +0.5, face 3 = 6 7 1 0): counts and
// points by hand, and the marks they leave, as none of them has a numbering shown by a file.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

Evaluated Apply(const std::string& type, const std::string& items, const std::vector<double>& translate = {})
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& op = g.Add(type, "op1");
    XTestNode& shape = g.Add("mesh", "shape1");
    op.m_Strings["ics"] = {items};
    if (!translate.empty())
        op.m_Numbers["t"] = translate;
    g.Connect(cube, op, "ip");
    g.Connect(op, shape, "i");
    return EvaluateShape(g, shape);
}

TEST(CollapsePoke, CountsPointsAndMarks)
{
    struct Row
    {
        const char* name;
        const char* type;
        const char* items;
        int points, edges, faces;
        int point;   // a point to check
        XVec3 where; // and where it is
        std::vector<int> face1; // face 1's corners
    } rows[] = {
        // 0 and 1 meet halfway; faces 0 and 3 lose a corner
        {"edge 0", "polyCollapseEdge", "e[0]", 7, 11, 6, 0, {0, -0.5, 0.5}, {1, 2, 4, 3}},
        // the top's four points meet at its centre (kept as 2), the top goes: a pyramid, whose
        // face 1 is the old face 2 (4 5 7 6 with 6 and 7 now 3 and 4)
        {"top face", "polyCollapseF", "f[1]", 5, 8, 5, 2, {0, 0.5, 0}, {2, 4, 3}},
        // the top's centre is point 8; triangle 0 keeps the face's index, 1..3 come last
        {"poke the top", "polyPoke", "f[1]", 9, 16, 9, 8, {0, 0.5, 0}, {2, 3, 8}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Evaluated r = Apply(row.type, row.items);
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.NumPoints(), row.points);
        EXPECT_EQ(r.m_Mesh.NumEdges(), row.edges);
        EXPECT_EQ(r.m_Mesh.NumFaces(), row.faces);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(r.m_Mesh.m_Points[size_t(row.point)][k], row.where[k], 1e-12);
        EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, 1), row.face1);
        EXPECT_EQ(r.m_Mesh.m_NumberedBy, "op1");
    }
}

TEST(CollapsePoke, PokedFansAndUVs)
{
    const Evaluated r = Apply("polyPoke", "f[1]");
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, 6), (std::vector<int>{3, 5, 8}));
    EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, 8), (std::vector<int>{4, 2, 8}));
    // the centre's UV is the mean of the face's: the cube's top maps to 0.375..0.625 x 0.25..0.5
    const XPolyUVSet& set = r.m_Mesh.m_UVSets.at(0);
    ASSERT_EQ(set.m_UVs.size(), 15u);
    EXPECT_NEAR(set.m_UVs[14][0], 0.5, 1e-12);
    EXPECT_NEAR(set.m_UVs[14][1], 0.375, 1e-12);
}

TEST(CollapsePoke, Refuses)
{
    struct Row
    {
        const char* name;
        const char* type;
        const char* items;
        std::vector<double> translate;
        const char* reason;
    } rows[] = {
        {"edge out of range", "polyCollapseEdge", "e[12]", {}, "e[12]"},
        {"face out of range", "polyCollapseF", "f[6]", {}, "f[6]"},
        {"poke moved", "polyPoke", "f[1]", {0, 1, 0}, "moves its new points"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Evaluated r = Apply(row.type, row.items, row.translate);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, "op1");
        EXPECT_NE(r.m_Reason.find(row.reason), std::string::npos) << r.m_Reason;
    }
}

} // namespace
