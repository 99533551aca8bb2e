// polyTriangulate and polyQuad on Maya's default cube (faces 0..5: 0 1 3 2 | 2 3 5 4 | 4 5 7 6
// | 6 7 1 0 | 1 7 5 3 | 6 0 2 4), results written out by hand; both are numbered by a rule of ours.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

using Corners = std::vector<int>;

// polyCube1 -> groupParts1 (groupId1: f[0] f[5]) -> steps in order -> shape1.
struct Cube
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& parts = g.Add("groupParts", "groupParts1");
    XTestNode& id = g.Add("groupId", "groupId1");
    XTestNode& shape = g.Add("mesh", "shape1");
    XTestNode* last = &parts;
    Cube()
    {
        parts.m_Strings["ic"] = {"f[0]", "f[5]"};
        g.Connect(cube, parts, "ig");
        g.Connect(id, parts, "gi");
    }
    XTestNode& Step(const std::string& type, const std::string& name, std::vector<std::string> ics)
    {
        XTestNode& node = g.Add(type, name);
        node.m_Strings["ics"] = std::move(ics);
        g.Connect(*last, node, "ip");
        last = &node;
        return node;
    }
    Evaluated Run()
    {
        g.Connect(*last, shape, "i");
        return EvaluateShape(g, shape);
    }
};

TEST(Triangulate, EachFaceKeepsItsFirstTriangleAndTheRestFollow)
{
    Cube c;
    c.Step("polyTriangulate", "polyTriangulate1", {"f[0]", "f[5]"});
    Evaluated r = c.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_EQ(m.NumPoints(), 8);
    EXPECT_EQ(m.NumEdges(), 14); // a diagonal across each face cut
    ASSERT_EQ(m.NumFaces(), 8);
    // The ear at each face's first corner goes first: 2 0 1, then 1 3 2 at the end.
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 0), (Corners{2, 0, 1}));
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 5), (Corners{4, 6, 0}));
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 6), (Corners{1, 3, 2}));
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 7), (Corners{0, 2, 4}));
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 7), (Corners{0, 2, 13})); // corners keep their UVs
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 1), (Corners{2, 3, 5, 4}));
    ASSERT_EQ(m.m_Groups.size(), 1u);
    EXPECT_EQ(m.m_Groups[0].m_Faces, (Corners{0, 5, 6, 7}));
    EXPECT_TRUE(m.m_Edges[12].m_Smooth);
    EXPECT_EQ(m.m_NumberedBy, "polyTriangulate1");
}

TEST(Triangulate, TrianglesAloneChangeNothing)
{
    Cube c;
    c.Step("polyTriangulate", "polyTriangulate1", {"f[0]"});
    c.Step("polyTriangulate", "polyTriangulate2", {"f[*]"});
    Evaluated r = c.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    EXPECT_EQ(r.m_Mesh.NumFaces(), 12);
    EXPECT_EQ(r.m_Mesh.NumEdges(), 18);
}

// Cut into twelve triangles, the cube comes back as six quads: each pair is flat across its
// diagonal, every other pair meets at a right angle, beyond the 30 degrees allowed.
TEST(Quad, JoinsTheFlattestPairs)
{
    Cube c;
    c.Step("polyTriangulate", "polyTriangulate1", {"f[*]"});
    c.Step("polyQuad", "polyQuad1", {"f[0:11]"});
    Evaluated r = c.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_EQ(m.NumPoints(), 8);
    EXPECT_EQ(m.NumEdges(), 12);
    ASSERT_EQ(m.NumFaces(), 6);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(m.FaceSize(f), 4) << "face " << f;
    // Face 0 (2 0 1) joins its other half (1 3 2) across edge 1 - 2: walked from its first corner.
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 0), (Corners{2, 0, 1, 3}));
    ASSERT_EQ(m.m_Groups.size(), 1u);
    EXPECT_EQ(m.m_Groups[0].m_Faces, (Corners{0, 5}));
    EXPECT_EQ(m.m_NumberedBy, "polyTriangulate1"); // the first node of ours names what follows
}

// An L of six corners, reflex at corner 1: a fan from corner 0 would reach across the notch.
// Every triangle must face the L's way, and together they cover its area (3) exactly.
TEST(Triangulate, ConcaveFaceIsCutInside)
{
    XTestGraph g;
    XTestNode& orig = g.Add("mesh", "lShapeOrig");
    orig.m_HasData = true;
    orig.m_Data.m_Points = {{2, 0, -1}, {1, 0, -1}, {1, 0, -2}, {0, 0, -2}, {0, 0, 0}, {2, 0, 0}};
    ASSERT_EQ(orig.m_Data.AddFace({0, 1, 2, 3, 4, 5}, true), 0);
    XTestNode& cut = g.Add("polyTriangulate", "polyTriangulate1");
    cut.m_Strings["ics"] = {"f[0]"};
    XTestNode& shape = g.Add("mesh", "lShape");
    g.Connect(orig, cut, "ip");
    g.Connect(cut, shape, "i");
    Evaluated r = EvaluateShape(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    ASSERT_EQ(r.m_Mesh.NumFaces(), 4);
    double area = 0;
    for (int f = 0; f < 4; ++f)
    {
        const Corners t = FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, f);
        ASSERT_EQ(t.size(), 3u);
        const XVec3& a = r.m_Mesh.m_Points[size_t(t[0])];
        const XVec3& b = r.m_Mesh.m_Points[size_t(t[1])];
        const XVec3& c = r.m_Mesh.m_Points[size_t(t[2])];
        // Up (+Y) is the L's side: (b - a) x (c - a) has y = dz1 dx2 - dx1 dz2.
        const double up = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        EXPECT_GT(up, 0) << "triangle " << f;
        area += up / 2;
    }
    EXPECT_NEAR(area, 3, 1e-12);
}

TEST(Triangulate, RefusesWhatItCannotCut)
{
    Cube c;
    c.Step("polyTriangulate", "polyTriangulate1", {"f[6]"});
    Evaluated r = c.Run();
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Node, "polyTriangulate1");
    EXPECT_EQ(r.m_Reason, "inputComponents (ics): component \"f[6]\" is beyond the 6 faces");
}

} // namespace
