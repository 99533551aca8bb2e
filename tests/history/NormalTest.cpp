// polyNormal: faces turned over by number, their UVs following, and the modes refused.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

// Evaluates polyCube1 -> polyNormal1 -> pCubeShape1 into mesh and returns whether that worked; on
// a refusal why holds the node's name, a colon and the reason. An empty faces list leaves ics
// unset.
bool Reverse(const std::vector<std::string>& faces, XTestAttrs attrs, XPolyMesh& mesh, std::string& why)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& normal = g.Add("polyNormal", "polyNormal1");
    if (!faces.empty())
        normal.m_Strings["ics"] = faces;
    for (const auto& [name, values] : attrs)
        normal.m_Numbers[name] = values;
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    g.Connect(cube, normal, "ip");
    g.Connect(normal, shape, "i");
    return EvaluateShape(g, shape, mesh, why);
}

TEST(Normal, EveryFaceTurnsOverFromItsFirstCorner)
{
    const XPolyMesh cube = Build("polyCube");
    // Leaving nm unset and setting it to 4 must give the same result when the whole mesh is
    // listed.
    for (const auto& attrs : {XTestAttrs{}, XTestAttrs{{"nm", {4}}}})
    {
        XPolyMesh mesh;
        std::string why;
        ASSERT_TRUE(Reverse({"f[*]"}, attrs, mesh, why)) << why;
        ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
        // The first corner stays and the others run backwards: new corner k is old corner (4 - k)
        // % 4.
        EXPECT_EQ(FaceOf(mesh, mesh.m_FaceVerts, 0), (std::vector<int>{0, 2, 3, 1})); // was 0 1 3 2
        const XPolyUVSet& before = cube.m_UVSets[0];
        const XPolyUVSet& after = mesh.m_UVSets[0];
        EXPECT_EQ(after.m_CornerUVs[1], before.m_CornerUVs[3]); // the UV stays with vertex 2
        EXPECT_EQ(mesh.m_Edges.size(), cube.m_Edges.size());
        EXPECT_EQ(mesh.m_Points, cube.m_Points);
    }
}

TEST(Normal, OneFaceAndRefusals)
{
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(Reverse({"f[1]"}, {}, mesh, why)) << why;
    EXPECT_TRUE(CheckPolyMesh(mesh, why, false)) << why; // one face against its neighbours
    // Face 1 was 2 3 5 4: vertex 2 stays first and the rest are reversed.
    EXPECT_EQ(FaceOf(mesh, mesh.m_FaceVerts, 1), (std::vector<int>{2, 4, 5, 3}));
    EXPECT_FALSE(Reverse({"f[1]"}, {{"nm", {2}}}, mesh, why));
    EXPECT_EQ(why, "polyNormal1: normalMode (nm) 2 is not evaluated");
    // The same mode passes in the test above, where f[*] lists every face; here one face of six is
    // listed.
    EXPECT_FALSE(Reverse({"f[1]"}, {{"nm", {4}}}, mesh, why));
    EXPECT_EQ(why, "polyNormal1: normalMode (nm) 4 on part of a mesh is not evaluated");
    EXPECT_FALSE(Reverse({"f[9]"}, {}, mesh, why));
    EXPECT_EQ(why, "polyNormal1: inputComponents (ics): component \"f[9]\" is beyond the 6 faces");
}

} // namespace
