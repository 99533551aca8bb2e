// polyMergeVert: merged vertices by number and place, the distance, and the refusals.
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

} // namespace
