// polyMergeVert and polySewEdge: merged vertices by number and place, the distance, and the
// refusals.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

// polyCube1 -> polyMergeVert1 -> shape
struct MergeChain
{
    XTestGraph g;
    XTestNode* merge;
    XTestNode* shape;

    MergeChain(const std::vector<std::string>& vertices, XTestAttrs attrs)
    {
        XTestNode& cube = g.Add("polyCube", "polyCube1");
        merge = &g.Add("polyMergeVert", "polyMergeVert1");
        merge->m_Strings["ics"] = vertices;
        for (const auto& [name, values] : attrs)
            merge->m_Numbers[name] = values;
        shape = &g.Add("mesh", "pCubeShape1");
        g.Connect(cube, *merge, "ip");
        g.Connect(*merge, *shape, "i");
    }
};

TEST(MergeVert, TwoVerticesOfAnEdge)
{
    // Cube vertices 2 and 3 (the top front edge) always merge as a pair: 2 stays, at their
    // middle, 4..7 become 3..6; faces 0 (0 1 3 2) and 1 (2 3 5 4) lose a corner.
    MergeChain chain({"vtx[2:3]"}, {{"am", {1}}, {"d", {0.001}}});
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(EvaluateShape(chain.g, *chain.shape, mesh, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 7);
    EXPECT_EQ(mesh.NumEdges(), 11);
    EXPECT_EQ(mesh.NumFaces(), 6);
    EXPECT_EQ(FaceOf(mesh, mesh.m_FaceVerts, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FaceOf(mesh, mesh.m_FaceVerts, 1), (std::vector<int>{2, 4, 3}));
    EXPECT_EQ(mesh.m_Points[2], (XVec3{0, 0.5, 0.5}));
    EXPECT_EQ(mesh.m_Points[3], (XVec3{-0.5, 0.5, -0.5})); // old 4
}

TEST(MergeVert, DistanceDecides)
{
    // Without alwaysMergeTwoVertices a cube's 1 cm edge is too long for a 0.5 cm distance.
    for (double distance : {0.5, 1.0})
    {
        SCOPED_TRACE(distance);
        MergeChain chain({"vtx[2:3]"}, {{"d", {distance}}});
        XPolyMesh mesh;
        std::string why;
        ASSERT_TRUE(EvaluateShape(chain.g, *chain.shape, mesh, why)) << why;
        EXPECT_EQ(mesh.NumPoints(), distance < 1 ? 8 : 7);
    }
    // The distance is measured in world space.
    MergeChain scaled({"vtx[2:3]"}, {{"d", {1.0}}, {"ix", {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1}}});
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(EvaluateShape(scaled.g, *scaled.shape, mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 8);
}

TEST(MergeVert, Refusals)
{
    const struct
    {
        std::vector<std::string> m_Items;
        XTestAttrs m_Attrs;
        const char* m_Reason;
    } rows[] = {
        {{"vtx[8]"}, {}, "polyMergeVert1: inputComponents (ics): component \"vtx[8]\" is beyond the 8 vertices"},
        {{"vtx[0:1]"}, {{"d", {-1}}}, "polyMergeVert1: distance (d) must not be negative"},
        {{"e[0]"}, {}, "polyMergeVert1: inputComponents (ics) other than vertices are not evaluated"},
        // Vertices 0 and 7 are opposite corners: one vertex would carry two faces' worth of fans.
        {{"vtx[0]", "vtx[7]"}, {{"am", {1}}},
         "polyMergeVert1: the merge leaves the mesh unsound ("},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Reason);
        MergeChain chain(row.m_Items, row.m_Attrs);
        XPolyMesh mesh;
        std::string why;
        EXPECT_FALSE(EvaluateShape(chain.g, *chain.shape, mesh, why));
        EXPECT_EQ(why.compare(0, std::string(row.m_Reason).size(), row.m_Reason), 0) << why;
    }
}

// A cube whose front face (0 1 3 2) is doubled the same way round, as welded pieces can be:
// a merge elsewhere (the back top edge, 4 and 5) folds nothing new and is taken, the fold kept;
// one that folds the mesh anew (opposite corners 0 and 7) is still refused.
TEST(MergeVert, AFoldedMeshTakesAMergeThatFoldsNothingNew)
{
    for (const char* pair : {"vtx[4:5]", "vtx[0]"})
    {
        SCOPED_TRACE(pair);
        XTestGraph g;
        XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
        orig.m_HasData = true;
        orig.m_Data = Build("polyCube");
        ASSERT_GE(orig.m_Data.AddFace({0, 1, 3, 2}, true), 0);
        XTestNode& merge = g.Add("polyMergeVert", "polyMergeVert1");
        merge.m_Strings["ics"] = std::string(pair) == "vtx[0]" ? std::vector<std::string>{"vtx[0]", "vtx[7]"}
                                                               : std::vector<std::string>{pair};
        merge.m_Numbers["am"] = {1};
        XTestNode& shape = g.Add("mesh", "pCubeShape1");
        g.Connect(orig, merge, "ip", "o");
        g.Connect(merge, shape, "i");
        XPolyMesh mesh;
        std::string why;
        const bool ok = EvaluateShape(g, shape, mesh, why);
        if (std::string(pair) == "vtx[0]")
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(why, "polyMergeVert1: the merge leaves the mesh unsound (an edge is used twice in one direction)");
            continue;
        }
        ASSERT_TRUE(ok) << why;
        EXPECT_EQ(mesh.NumPoints(), 7);
        EXPECT_EQ(mesh.NumFaces(), 7);
        EXPECT_EQ(FaceOf(mesh, mesh.m_FaceVerts, 6), (std::vector<int>{0, 1, 3, 2})); // the fold, as it came
    }
}

// Two quads side by side, apart: 0 1 2 3 and 4 5 6 7, the second's left edge 7 (7 -> 4) lying
// on the first's right edge 1 (1 -> 2), shifted along x by gap -> polySewEdge1 -> shape.
struct SewChain
{
    XTestGraph g;
    XTestNode* sew;
    XTestNode* shape;

    SewChain(const std::vector<std::string>& edges, XTestAttrs attrs, double gap = 0)
    {
        XTestNode& orig = g.Add("mesh", "quadsShapeOrig");
        orig.m_HasData = true;
        XPolyMesh& m = orig.m_Data;
        m.m_Points = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}, {1 + gap, 0, 0}, {2, 0, 0}, {2, 0, -1}, {1 + gap, 0, -1}};
        EXPECT_EQ(m.AddFace({0, 1, 2, 3}, true), 0);
        EXPECT_EQ(m.AddFace({4, 5, 6, 7}, true), 1);
        sew = &g.Add("polySewEdge", "polySewEdge1");
        sew->m_Strings["ics"] = edges;
        for (const auto& [name, values] : attrs)
            sew->m_Numbers[name] = values;
        shape = &g.Add("mesh", "quadsShape");
        g.Connect(orig, *sew, "ip", "w");
        g.Connect(*sew, *shape, "i");
    }
};

TEST(SewEdge, TwoBordersThatMeetBecomeOne)
{
    for (double gap : {0.0, 0.01})
    {
        SCOPED_TRACE(gap);
        SewChain chain({"e[1]", "e[7]"}, {{"t", {0.05}}}, gap);
        XPolyMesh mesh;
        std::string why;
        ASSERT_TRUE(EvaluateShape(chain.g, *chain.shape, mesh, why)) << why;
        ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
        // 4 and 7 join 1 and 2 at their middles; 5 and 6 move down.
        EXPECT_EQ(mesh.NumPoints(), 6);
        EXPECT_EQ(mesh.NumEdges(), 7);
        EXPECT_EQ(FaceOf(mesh, mesh.m_FaceVerts, 1), (std::vector<int>{1, 4, 5, 2}));
        EXPECT_DOUBLE_EQ(mesh.m_Points[1][0], 1 + gap / 2);
        EXPECT_EQ(mesh.m_NumberedBy, "polySewEdge1"); // which vertex stays, no scene shows
    }
    // Beyond the tolerance nothing is sewn, and the numbering stays.
    SewChain apart({"e[1]", "e[7]"}, {}, 0.01);
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(EvaluateShape(apart.g, *apart.shape, mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 8);
    EXPECT_TRUE(mesh.m_NumberedBy.empty());
}

TEST(SewEdge, Refusals)
{
    const struct
    {
        std::vector<std::string> m_Items;
        XTestAttrs m_Attrs;
        const char* m_Reason;
    } rows[] = {
        {{"e[8]"}, {}, "polySewEdge1: inputComponents (ics): component \"e[8]\" is beyond the 8 edges"},
        {{"e[1]", "e[7]"}, {{"t", {-1}}}, "polySewEdge1: tolerance (t) must not be negative"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Reason);
        SewChain chain(row.m_Items, row.m_Attrs);
        XPolyMesh mesh;
        std::string why;
        EXPECT_FALSE(EvaluateShape(chain.g, *chain.shape, mesh, why));
        EXPECT_EQ(why.compare(0, std::string(row.m_Reason).size(), row.m_Reason), 0) << why;
    }
}

// Maya sews border edges only: an interior edge in the list is passed over, and a cube whose
// every listed edge is interior comes out as it went in, in Maya's numbering.
TEST(SewEdge, InteriorEdgesArePassedOver)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& sew = g.Add("polySewEdge", "polySewEdge1");
    sew.m_Strings["ics"] = {"e[0]", "e[4]"};
    sew.m_Numbers["t"] = {2}; // wide enough to reach across the cube
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    g.Connect(cube, sew, "ip");
    g.Connect(sew, shape, "i");
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(EvaluateShape(g, shape, mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 8);
    EXPECT_EQ(mesh.NumEdges(), 12);
    EXPECT_TRUE(mesh.m_NumberedBy.empty());
}

} // namespace
