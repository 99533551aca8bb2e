// polySplit, polySplitRing, polySplitEdge and polySplitVert on small meshes whose results are
// written out by hand, and the refusals of what they cannot stand behind.
#include "maya/history/XOperations.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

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
    // Run, and the result's invariants held.
    testing::AssertionResult RunSound(XPolyMesh& out)
    {
        std::string why;
        if (!Run(out, why) || !CheckPolyMesh(out, why))
            return testing::AssertionFailure() << why;
        return testing::AssertionSuccess();
    }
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
    ASSERT_TRUE(c.RunSound(m));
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
    // Each quad keeps the part from the later cut point round to the earlier one, the new part
    // goes to the end; a part starts at the quad's first corner if it holds it, else at the
    // later cut point.
    const std::vector<int> faces[10] = {{0, 8, 9, 2},  {2, 9, 10, 4}, {4, 10, 11, 6}, {6, 11, 8, 0}, {1, 7, 5, 3},
                                        {6, 0, 2, 4},  {9, 8, 1, 3},  {10, 9, 3, 5},  {11, 10, 5, 7}, {8, 11, 7, 1}};
    for (int f = 0; f < 10; ++f)
        EXPECT_EQ(Corners(m, f), faces[f]) << "face " << f;
    // A new UV per distinct pair of UVs along each edge, in ring order: edge 0 lies on the map's
    // seam (UVs 0 1 in face 0, 8 9 in face 3) and gets two.
    const XPolyUVSet& map = m.m_UVSets[0];
    ASSERT_EQ(map.m_UVs.size(), 19u);
    EXPECT_EQ(FaceOf(m, map.m_CornerUVs, 6), (std::vector<int>{16, 14, 1, 3}));
    EXPECT_EQ(FaceOf(m, map.m_CornerUVs, 9), (std::vector<int>{15, 18, 7, 9}));
    EXPECT_DOUBLE_EQ(map.m_UVs[14][0], 0.4375); // a quarter from UV 0 (0.375) to UV 1 (0.625)
}

// The ring round Z through a cube's edges 4 5 8 9, from root 5, cut in the middle.
XPolyMesh CubeRingRoundZ()
{
    XChain c("polyCube", {}, "polySplitRing");
    c.op->m_Strings["ics"] = {"e[4:5]", "e[8:9]"};
    c.op->m_Numbers["wt"] = {0.5};
    c.op->m_Numbers["re"] = {5};
    XPolyMesh m;
    EXPECT_TRUE(c.RunSound(m));
    return m;
}

TEST(SplitRing, APartWhoseCutEndsOnTheFacesLastEdgeStartsThere)
{
    // The ring round Z through edges 4 5 8 9, from root 5: face 2 (4 5 7 6) is cut from 10, on
    // its last edge (6 4), to 11. The part it keeps (11 7 6 10) lacks its first corner and
    // starts at 10, not at 11. The faces as Maya saved a cube cut so without its history (the
    // Robot's claws).
    const XPolyMesh m = CubeRingRoundZ();
    ASSERT_EQ(m.NumFaces(), 10);
    const std::vector<int> faces[10] = {{0, 1, 8, 9},  {2, 3, 5, 4},   {10, 11, 7, 6}, {6, 7, 1, 0},  {1, 7, 11, 8},
                                        {6, 0, 9, 10}, {9, 8, 3, 2},   {10, 9, 2, 4},  {4, 5, 11, 10}, {8, 11, 5, 3}};
    for (int f = 0; f < 10; ++f)
        EXPECT_EQ(Corners(m, f), faces[f]) << "face " << f;
}

TEST(SplitRing, SeamUVsComeFirstForTheFaceAlongTheEdge)
{
    // The ring 5 4 8 9 round the cube crosses the map's seam twice. Edge 8 (4 - 6) runs forwards
    // in face 5 (UVs 13 then 12 along it) and backwards in face 2 (UVs 4 then 6); edge 9 (5 - 7)
    // forwards in face 2 (5 then 7) and backwards in face 4 (11 then 10). The face along the
    // edge takes the first new id, though it comes after the other at edge 8.
    const XPolyMesh m = CubeRingRoundZ();
    const XPolyUVSet& map = m.m_UVSets[0];
    const std::vector<XVec2> cube = Build("polyCube").m_UVSets[0].m_UVs;
    ASSERT_EQ(map.m_UVs.size(), 20u);
    const std::pair<int, int> ends[6] = {{1, 3}, {0, 2}, {13, 12}, {4, 6}, {5, 7}, {11, 10}};
    for (int k = 0; k < 6; ++k)
    {
        const XVec2 &a = cube[size_t(ends[k].first)], &b = cube[size_t(ends[k].second)];
        for (size_t i = 0; i < 2; ++i)
            EXPECT_DOUBLE_EQ(map.m_UVs[size_t(14 + k)][i], (a[i] + b[i]) / 2) << "UV " << 14 + k;
    }
    EXPECT_EQ(map.m_IdsNumberedBy, "");
}

TEST(SplitRing, EvenSplitTypeCutsThroughTheMiddle)
{
    // Split type 2 with one division ignores the weight.
    XPolyMesh even, middle;
    for (XPolyMesh* m : {&even, &middle})
    {
        XChain c("polyCube", {}, "polySplitRing");
        c.op->m_Strings["ics"] = {"e[0:3]"};
        c.op->m_Numbers["re"] = {0};
        c.op->m_Numbers["wt"] = {m == &even ? 0.25 : 0.5};
        if (m == &even)
        {
            c.op->m_Numbers["stp"] = {2};
            c.op->m_Numbers["div"] = {1};
        }
        std::string why;
        ASSERT_TRUE(c.Run(*m, why)) << why;
    }
    EXPECT_EQ(even.m_Points, middle.m_Points);
    EXPECT_EQ(even.m_FaceVerts, middle.m_FaceVerts);
    EXPECT_DOUBLE_EQ(even.m_Points[8][0], 0);
}

TEST(SplitRing, OpenRingAcrossAPlaneFromItsMiddle)
{
    // Plane 2 x 1: edges 1 (0 3), 3 (1 4) and 4 (2 5) cross it; face 0 runs 0 1 4 3 and uses
    // edge 3 forwards, face 1 runs 1 2 5 4.
    XChain c("polyPlane", {{"sw", {2}}, {"sh", {1}}}, "polySplitRing");
    c.op->m_Strings["ics"] = {"e[1]", "e[3:4]"};
    c.op->m_Numbers["wt"] = {0.25};
    c.op->m_Numbers["re"] = {3};
    XPolyMesh m;
    ASSERT_TRUE(c.RunSound(m));
    ASSERT_EQ(m.NumPoints(), 9);
    ASSERT_EQ(m.NumEdges(), 12);
    ASSERT_EQ(m.NumFaces(), 4);
    // The walk goes as round a closed ring (into face 0 from the root) but starts at the end
    // behind the root: edges 4, 3, 1, each cut a quarter along from its first vertex.
    const XVec3 expected[3] = {{0.5, 0, 0.25}, {0, 0, 0.25}, {-0.5, 0, 0.25}};
    for (int k = 0; k < 3; ++k)
        for (int c3 = 0; c3 < 3; ++c3)
            EXPECT_DOUBLE_EQ(m.m_Points[size_t(6 + k)][size_t(c3)], expected[k][size_t(c3)]) << "vertex " << 6 + k;
    const std::pair<int, int> edges[5] = {{6, 5}, {7, 4}, {6, 7}, {8, 3}, {7, 8}};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(m.m_Edges[size_t(7 + k)].m_From, edges[k].first) << "edge " << 7 + k;
        EXPECT_EQ(m.m_Edges[size_t(7 + k)].m_To, edges[k].second) << "edge " << 7 + k;
    }
    const std::vector<int> faces[4] = {{0, 1, 7, 8}, {1, 2, 6, 7}, {7, 6, 5, 4}, {8, 7, 4, 3}};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(Corners(m, f), faces[f]) << "face " << f;
}

TEST(Split, OneQuadOfAPlaneAcrossItsMiddle)
{
    // The plane's edges: 0 (0 1), 1 (0 2), 2 (1 3), 3 (2 3); its face runs 0 1 3 2.
    XChain c("polyPlane", {{"sw", {1}}, {"sh", {1}}}, "polySplit");
    c.op->m_Arrays["e"] = {{0, {0.5, 0, 0}}, {1, {0.5, 0, 0}}};
    c.op->m_Arrays["d"] = {{0, {double(INT_MIN) + 0, 0, 0}}, {1, {double(INT_MIN) + 3, 0, 0}}};
    c.op->m_Numbers["m2015"] = {1};
    XPolyMesh m;
    ASSERT_TRUE(c.RunSound(m));
    ASSERT_EQ(m.NumPoints(), 6);
    ASSERT_EQ(m.NumEdges(), 7);
    ASSERT_EQ(m.NumFaces(), 2);
    EXPECT_DOUBLE_EQ(m.m_Points[4][0], 0);
    EXPECT_DOUBLE_EQ(m.m_Points[4][2], 0.5);
    EXPECT_DOUBLE_EQ(m.m_Points[5][0], 0);
    EXPECT_DOUBLE_EQ(m.m_Points[5][2], -0.5);
    const std::pair<int, int> edges[3] = {{4, 1}, {5, 3}, {4, 5}}; // two tails, then the cut
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(m.m_Edges[size_t(4 + k)].m_From, edges[k].first) << "edge " << 4 + k;
        EXPECT_EQ(m.m_Edges[size_t(4 + k)].m_To, edges[k].second) << "edge " << 4 + k;
    }
    // The face keeps 4 .. 5 .. 0 from its first corner; the new part starts at its last, 5.
    EXPECT_EQ(Corners(m, 0), (std::vector<int>{0, 4, 5, 2}));
    EXPECT_EQ(Corners(m, 1), (std::vector<int>{5, 4, 1, 3}));
    EXPECT_EQ(int(m.m_UVSets[0].m_UVs.size()), 6); // a UV for each new vertex
}

TEST(Split, ALoopRoundACubeClosesOnItsFirstPoint)
{
    // Round the cube through edges 0 1 2 3 and back to the first point, written again: four
    // new vertices, not five. Every edge is split before the first cut, so the tails are 12..15
    // and the cuts 16..19, the last back to vertex 8.
    XChain c("polyCube", {}, "polySplit");
    const double w[5] = {0.25, 0.5, 0.5, 0.5, 0.25};
    const int d[5] = {0, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i)
    {
        c.op->m_Arrays["e"][i] = {w[i], 0, 0};
        c.op->m_Arrays["d"][i] = {double(INT_MIN) + d[i], 0, 0};
    }
    c.op->m_Numbers["m2015"] = {1};
    XPolyMesh m;
    ASSERT_TRUE(c.RunSound(m));
    ASSERT_EQ(m.NumPoints(), 12);
    ASSERT_EQ(m.NumEdges(), 20);
    ASSERT_EQ(m.NumFaces(), 10);
    EXPECT_DOUBLE_EQ(m.m_Points[8][0], -0.25); // a quarter along edge 0 (-0.5 .. 0.5)
    const std::pair<int, int> edges[8] = {{8, 1}, {9, 3}, {10, 5}, {11, 7}, {8, 9}, {9, 10}, {10, 11}, {11, 8}};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(m.m_Edges[size_t(12 + k)].m_From, edges[k].first) << "edge " << 12 + k;
        EXPECT_EQ(m.m_Edges[size_t(12 + k)].m_To, edges[k].second) << "edge " << 12 + k;
    }
}

TEST(Split, SeamUVIdsAreOurs)
{
    // Across cube face 0 (0 1 3 2) from edge 0 (0 1), which the map's seam runs along (face 3
    // holds UVs 8 9 there), to edge 1 (2 3); across face 1 from edge 1 to edge 2 (4 5), both
    // shared UVs. An edge on the seam gets two new UVs in an order no file shows.
    struct Row
    {
        const char* name;
        int from, to;
        size_t uvs;
        const char* numberedBy;
    } rows[] = {
        {"from the seam", 0, 1, 17, "polySplit1"},
        {"off the seam", 1, 2, 16, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        XChain c("polyCube", {}, "polySplit");
        c.op->m_Arrays["e"] = {{0, {0.5, 0, 0}}, {1, {0.5, 0, 0}}};
        c.op->m_Arrays["d"] = {{0, {double(INT_MIN) + row.from, 0, 0}}, {1, {double(INT_MIN) + row.to, 0, 0}}};
        c.op->m_Numbers["m2015"] = {1};
        XPolyMesh m;
        ASSERT_TRUE(c.RunSound(m));
        EXPECT_EQ(m.m_UVSets[0].m_UVs.size(), row.uvs);
        EXPECT_EQ(m.m_UVSets[0].m_IdsNumberedBy, row.numberedBy);
        EXPECT_EQ(m.m_NumberedBy, ""); // the points, edges and faces stay Maya's
    }
}

TEST(SplitEdge, MiddleColumnOfAGrid)
{
    // A 2 x 2 grid: vertex 3r + c, faces 0 1 4 3 | 1 2 5 4 | 3 4 7 6 | 4 5 8 7, edges in the
    // order the faces meet them: 1 (1 4) and 7 (4 7) run down its middle.
    XPolyMesh m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m_Points.push_back({double(c), 0, double(-r)});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            ASSERT_GE(m.AddFace({3 * r + c, 3 * r + c + 1, 3 * r + c + 4, 3 * r + c + 3}, true), 0);
    ASSERT_EQ(m.NumEdges(), 12);
    bool ours = true;
    std::string why;
    ASSERT_TRUE(SplitEdges(m, {1, 7}, ours, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(m, why)) << why;
    EXPECT_FALSE(ours);
    // The faces of higher index keep the vertices and the split edges; the others get copies of
    // 1, 4, 7 (the chain from edge 1's first vertex) and of edges 1, 7.
    ASSERT_EQ(m.NumPoints(), 12);
    ASSERT_EQ(m.NumEdges(), 14);
    const std::vector<int> faces[4] = {{0, 9, 10, 3}, {1, 2, 5, 4}, {3, 10, 11, 6}, {4, 5, 8, 7}};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(Corners(m, f), faces[f]) << "face " << f;
    const std::pair<int, int> edges[14] = {{0, 9}, {1, 4},  {10, 3}, {3, 0},  {1, 2},  {2, 5},   {5, 4},
                                           {4, 7}, {11, 6}, {6, 3},  {5, 8},  {8, 7},  {9, 10}, {10, 11}};
    for (int e = 0; e < 14; ++e)
    {
        EXPECT_EQ(m.m_Edges[size_t(e)].m_From, edges[e].first) << "edge " << e;
        EXPECT_EQ(m.m_Edges[size_t(e)].m_To, edges[e].second) << "edge " << e;
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(m.m_Points[size_t(9 + k)], m.m_Points[size_t(1 + 3 * k)]) << "vertex " << 9 + k;
}

TEST(SplitEdge, SeveralChainsAreNumberedByARuleOfOurs)
{
    // The loops round the cube's top (face 1) and bottom (face 3) cut it in three: the shapes are
    // sure, the order of the second chain's copies is not.
    XChain c("polyCube", {}, "polySplitEdge");
    c.op->m_Strings["ics"] = {"e[0:3]", "e[6:7]", "e[10:11]"};
    XPolyMesh m;
    ASSERT_TRUE(c.RunSound(m));
    EXPECT_EQ(m.NumPoints(), 16);
    EXPECT_EQ(m.NumEdges(), 20);
    EXPECT_EQ(m.m_NumberedBy, "polySplitEdge1");
}

TEST(SplitVert, ACubeCornerComesApartFaceByFace)
{
    // Vertex 0 is used by faces 0 (0 1 3 2), 3 (6 7 1 0) and 5 (6 0 2 4): face 0 keeps it, 3 and
    // 5 get 8 and 9. Edge 10 (6 0), between 3 and 5, goes; its copies and those of 0 and 4 on
    // the faces that lost 0 are appended as the faces meet them.
    XChain c("polyCube", {}, "polySplitVert");
    c.op->m_Strings["ics"] = {"vtx[0]"};
    XPolyMesh m;
    ASSERT_TRUE(c.RunSound(m));
    ASSERT_EQ(m.NumPoints(), 10);
    ASSERT_EQ(m.NumEdges(), 15);
    EXPECT_EQ(Corners(m, 0), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(Corners(m, 3), (std::vector<int>{6, 7, 1, 8}));
    EXPECT_EQ(Corners(m, 5), (std::vector<int>{6, 9, 2, 4}));
    const std::pair<int, int> edges[4] = {{8, 1}, {6, 8}, {6, 9}, {9, 2}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(m.m_Edges[size_t(11 + k)].m_From, edges[k].first) << "edge " << 11 + k;
        EXPECT_EQ(m.m_Edges[size_t(11 + k)].m_To, edges[k].second) << "edge " << 11 + k;
    }
    EXPECT_EQ(m.m_Points[8], m.m_Points[0]);
    EXPECT_EQ(m.m_NumberedBy, "polySplitVert1");
}

// What the operations refuse: one reason, no geometry.
TEST(Split, BadInputIsRefused)
{
    const double edge0 = double(INT_MIN), nan = std::nan("");
    struct Row
    {
        const char* name;
        const char* creator;
        const char* type;
        std::vector<std::string> ics;
        XTestAttrs attrs;
        std::map<int, XVec3> weights, descriptors;
        const char* reason;
    } rows[] = {
        {"ring edge past the mesh", "polyCube", "polySplitRing", {"e[0:12]"}, {{"re", {0}}}, {}, {},
         "beyond the 12 edges"},
        {"root not listed", "polyCube", "polySplitRing", {"e[0:3]"}, {{"re", {5}}}, {}, {}, "rootEdge (re) is not"},
        {"more than one ring", "polyCube", "polySplitRing", {"e[0:4]"}, {{"re", {0}}}, {}, {}, "not one ring"},
        {"weight NaN", "polyCube", "polySplitRing", {"e[0:3]"}, {{"re", {0}}, {"wt", {nan}}}, {}, {}, "weight (wt)"},
        {"weight past 1", "polyCube", "polySplitRing", {"e[0:3]"}, {{"re", {0}}, {"wt", {2}}}, {}, {},
         "weight (wt) must lie from 0 to 1"},
        {"several loops", "polyCube", "polySplitRing", {"e[0:3]"}, {{"re", {0}}, {"stp", {2}}, {"div", {2}}}, {}, {},
         "splitType (stp) 2 with several divisions is not evaluated"},
        {"a billion loops", "polyCube", "polySplitRing", {"e[0:3]"}, {{"re", {0}}, {"stp", {2}}, {"div", {1e9}}}, {},
         {}, "divisions (div)"},
        {"absolute split type", "polyCube", "polySplitRing", {"e[0:3]"}, {{"re", {0}}, {"stp", {1}}}, {}, {},
         "splitType (stp) 1 is not evaluated"},
        {"split edge past the mesh", "polyCube", "polySplitEdge", {"e[12]"}, {}, {}, {}, "beyond the 12 edges"},
        {"a lone edge keeps its ends", "polyCube", "polySplitEdge", {"e[0]"}, {}, {}, {}, "keeps both its ends"},
        {"the non-manifold operation", "polyCube", "polySplitEdge", {"e[0]"}, {{"op", {0}}}, {}, {},
         "operation (op 0) is not evaluated"},
        {"split vertex past the mesh", "polyCube", "polySplitVert", {"vtx[8]"}, {}, {}, {}, "beyond the 8 vertices"},
        {"descriptor of no edge", "polyCube", "polySplit", {}, {{"m2015", {1}}}, {{0, {0, 0, 0}}, {1, {0, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {5, 0, 0}}}, "names no edge"},
        {"weight outside the edge", "polyCube", "polySplit", {}, {{"m2015", {1}}}, {{0, {0, 0, 0}}, {1, {1.5, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {edge0 + 1, 0, 0}}}, "from 0 to 1"},
        {"weight NaN", "polyCube", "polySplit", {}, {{"m2015", {1}}}, {{0, {nan, 0, 0}}, {1, {0, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {edge0 + 1, 0, 0}}}, "edge (e)"},
        {"weights without descriptors", "polyCube", "polySplit", {}, {{"m2015", {1}}}, {{0, {0, 0, 0}}, {1, {0, 0, 0}}},
         {{0, {edge0, 0, 0}}}, "same points"},
        {"points sharing no face", "polyCube", "polySplit", {}, {{"m2015", {1}}}, {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {edge0 + 2, 0, 0}}}, "share no face"},
        {"points on one edge", "polyCube", "polySplit", {}, {{"m2015", {1}}}, {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {edge0, 0, 0}}}, "lie on one edge"},
        {"two places inside one edge", "polyCube", "polySplit", {}, {{"m2015", {1}}},
         {{0, {0.25, 0, 0}}, {1, {0.5, 0, 0}}, {2, {0.75, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {edge0 + 1, 0, 0}}, {2, {edge0, 0, 0}}}, "two split points on one edge"},
        {"a point written again next to itself", "polyCube", "polySplit", {}, {{"m2015", {1}}},
         {{0, {0.5, 0, 0}}, {1, {0.5, 0, 0}}}, {{0, {edge0, 0, 0}}, {1, {edge0, 0, 0}}}, "lie on one edge"},
        {"before Maya 2015", "polyCube", "polySplit", {}, {}, {{0, {0, 0, 0}}, {1, {0, 0, 0}}},
         {{0, {edge0, 0, 0}}, {1, {edge0 + 3, 0, 0}}}, "before 2015"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        XTestGraph g;
        XTestNode& creator = g.Add(r.creator, "creator1");
        XTestNode& op = g.Add(r.type, "op1");
        for (const auto& [name, values] : r.attrs)
            (std::string(name) == "sw" || std::string(name) == "sh" ? creator : op).m_Numbers[name] = values;
        if (!r.ics.empty())
            op.m_Strings["ics"] = r.ics;
        if (!r.weights.empty())
            op.m_Arrays["e"] = r.weights;
        if (!r.descriptors.empty())
            op.m_Arrays["d"] = r.descriptors;
        XTestNode& shape = g.Add("mesh", "shape1");
        g.Connect(creator, op, "ip");
        g.Connect(op, shape, "i");
        XPolyMesh m;
        std::string why;
        EXPECT_FALSE(EvaluateShape(g, shape, m, why));
        EXPECT_EQ(why.rfind("op1: ", 0), 0u) << why;
        EXPECT_NE(why.find(r.reason), std::string::npos) << why;
        EXPECT_EQ(m.NumPoints(), 0);
    }
}

} // namespace
