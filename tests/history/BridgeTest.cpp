// polyBridgeEdge: two quads bridged across their gap, straight and with a division, two open
// tubes' facing loops bridged into one tube, and the refusals.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Quads A (x 0..1) and B (x 2..3) in the XZ plane facing +Y: A is 0 1 2 3, B is 4 5 6 7; A's
// right edge runs 1 -> 2, B's left edge 7 -> 4.
XPolyMesh Apart()
{
    // Wound 0 1 2 3, quad A's normal is +Y, because (1,0,0) cross (0,0,-1) gives (0,1,0). B
    // repeats the pattern two units along x, which leaves a gap from x = 1 to x = 2.
    XPolyMesh mesh;
    mesh.m_Points = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1},
                     {2, 0, 0}, {3, 0, 0}, {3, 0, -1}, {2, 0, -1}};
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_EQ(mesh.AddFace({0, 1, 2, 3}, true), 0);
    EXPECT_EQ(mesh.AddFace({4, 5, 6, 7}, true), 1);
    return mesh;
}

// The chain orig -> polyBridgeEdge -> shape that the tests here evaluate. The pointers refer to
// nodes held by this object's own graph, so a copied chain would still point into the graph it was
// copied from.
struct BridgeChain
{
    XTestGraph g;
    XTestNode* orig;
    XTestNode* bridge;
    XTestNode* shape;

    BridgeChain(const XPolyMesh& mesh, const std::vector<std::string>& edges, int sv1, int sv2, int divisions)
    {
        orig = &g.Add("mesh", "pPlaneShape1Orig");
        orig->m_HasData = true;
        orig->m_Data = mesh;
        bridge = &g.Add("polyBridgeEdge", "polyBridgeEdge1");
        bridge->m_Strings["ics"] = edges;
        // The braces build a vector of doubles, where an int variable would be a narrowing
        // conversion, hence the casts.
        bridge->m_Numbers["sv1"] = {double(sv1)};
        bridge->m_Numbers["sv2"] = {double(sv2)};
        bridge->m_Numbers["dv"] = {double(divisions)};
        shape = &g.Add("mesh", "pPlaneShape1");
        g.Connect(*orig, *bridge, "ip");
        g.Connect(*bridge, *shape, "i");
    }
};

// Looks the edge up by its two end vertices, so the tests need not hard-code the order in which
// AddFace numbers edges.
std::string EdgeName(const XPolyMesh& mesh, int a, int b)
{
    return "e[" + std::to_string(mesh.FindEdge(a, b)) + "]";
}

TEST(Bridge, TwoQuadsStraightAndDivided)
{
    const XPolyMesh apart = Apart();
    const std::vector<std::string> edges = {EdgeName(apart, 1, 2), EdgeName(apart, 7, 4)};
    {
        // No division: one quad, against both sides' faces, and the two edges across, in an
        // order of ours.
        BridgeChain chain(apart, edges, 1, 4, 0);
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        const XPolyMesh& m = r.m_Mesh;
        EXPECT_EQ(m.m_NumberedBy, "polyBridgeEdge1");
        EXPECT_EQ(m.NumPoints(), 8);
        ASSERT_EQ(m.NumFaces(), 3);
        // The loop leaves start vertex 1 for start vertex 4, follows B's edge to 7 and returns to
        // 2. It therefore runs 4 -> 7 and 2 -> 1, against the 7 -> 4 and 1 -> 2 of the
        // neighbouring faces, which keeps the winding consistent.
        EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 2), (std::vector<int>{1, 4, 7, 2}));
        // The two quads bring 8 edges, so the two across the gap are 8 and 9. The check is fatal
        // because the lines below index them.
        ASSERT_EQ(m.NumEdges(), 10);
        EXPECT_EQ(m.m_Edges[8].m_From, 1);
        EXPECT_EQ(m.m_Edges[8].m_To, 4);
        EXPECT_EQ(m.m_Edges[9].m_From, 2);
        EXPECT_EQ(m.m_Edges[9].m_To, 7);
        const XVec3 n = FaceNormal(m, 2);
        EXPECT_NEAR(n[1], 1, 1e-12);
    }
    {
        // One division: a row of new vertices half way, two quads.
        BridgeChain chain(apart, edges, 1, 4, 1);
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        const XPolyMesh& m = r.m_Mesh;
        EXPECT_EQ(m.m_NumberedBy, "polyBridgeEdge1");
        ASSERT_EQ(m.NumPoints(), 10);
        // Each new vertex is the midpoint of a matched pair: 1 and 4 give x = (1 + 2) / 2 = 1.5 at
        // z = 0, and 2 and 7 give the same x at z = -1.
        EXPECT_EQ(m.m_Points[8], (XVec3{1.5, 0, 0}));
        EXPECT_EQ(m.m_Points[9], (XVec3{1.5, 0, -1}));
        ASSERT_EQ(m.NumFaces(), 4);
        EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 2), (std::vector<int>{1, 8, 9, 2}));
        EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 3), (std::vector<int>{8, 4, 7, 9}));
    }
}

TEST(Bridge, TubeLoopsJoinIntoOneTube)
{
    // Two open tubes two units high, the second three above the first: the first's top loop bridged to the
    // second's bottom loop, vertex above vertex, leaves only the outer two loops open, whichever
    // loop is listed first.
    XPolyMesh tube = Build("polyCylinder", {{"sa", {6}}, {"sh", {1}}});
    std::vector<char> caps(size_t(tube.NumFaces()), 0);
    // With six sides the caps are hexagons and the walls quads, so face size alone tells them
    // apart. A four-sided tube could not be sorted this way.
    for (int f = 0; f < tube.NumFaces(); ++f)
        caps[size_t(f)] = tube.FaceSize(f) != 4;
    tube.RemoveFaces(caps);
    tube.RemoveUnused(true);
    ASSERT_EQ(tube.NumFaces(), 6);
    // Both counts are taken before the second tube is appended, because the loops below grow the
    // arrays they would otherwise be measuring.
    const int n = tube.NumPoints(), faces = tube.NumFaces();
    for (int v = 0; v < n; ++v)
        tube.m_Points.push_back(
            {tube.m_Points[size_t(v)][0], tube.m_Points[size_t(v)][1] + 3, tube.m_Points[size_t(v)][2]});
    for (int f = 0; f < faces; ++f)
    {
        std::vector<int> verts = FaceOf(tube, tube.m_FaceVerts, f);
        for (int& v : verts)
            v += n;
        ASSERT_GE(tube.AddFace(verts, true), 0);
    }
    std::vector<std::string> edges;
    int top = -1, bottom = -1;
    for (int e = 0; e < tube.NumEdges(); ++e)
    {
        const double y0 = tube.m_Points[size_t(tube.m_Edges[size_t(e)].m_From)][1];
        const double y1 = tube.m_Points[size_t(tube.m_Edges[size_t(e)].m_To)][1];
        // Picks the rings at y = 1 and y = 2. The vertical edges have ends at different heights,
        // and the outer rings lie at y = -1 and y = 4.
        if (y0 == y1 && (y0 == 1 || y0 == 2))
            edges.push_back("e[" + std::to_string(e) + "]");
    }
    for (int v = 0; v < tube.NumPoints(); ++v)
    {
        const XVec3& p = tube.m_Points[size_t(v)];
        // Takes the vertex at the same angle on both rings, so that the start vertices face each
        // other. The z test has a tolerance because ring coordinates come from trigonometry.
        if (std::fabs(p[2]) < 1e-9 && p[0] > 0)
        {
            if (p[1] == 1)
                top = v;
            if (p[1] == 2)
                bottom = v;
        }
    }
    ASSERT_EQ(edges.size(), 12u);
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        BridgeChain chain(tube, edges, swap ? bottom : top, swap ? top : bottom, 0);
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.NumFaces(), 18);
        // Two tubes of 18 edges make 36, and the bridge adds 6 across the gap. Faces go from 12 to
        // 12 + 6 = 18.
        EXPECT_EQ(r.m_Mesh.NumEdges(), 42);
        const XMeshAdjacency after(r.m_Mesh);
        int open = 0;
        for (int e = 0; e < r.m_Mesh.NumEdges(); ++e)
        {
            int count = 0;
            after.EdgeFaces(e, count);
            // An edge with a single face is open. The tubes start with 4 rings of 6 such edges,
            // and the bridge closes two rings, leaving 12.
            open += count == 1;
        }
        EXPECT_EQ(open, 12);
        // The bridge's first face starts at the first start vertex.
        EXPECT_EQ(r.m_Mesh.m_FaceVerts[size_t(r.m_Mesh.FaceBegin(12))], swap ? bottom : top);
    }
}

TEST(Bridge, Refusals)
{
    const XPolyMesh apart = Apart();
    // One refused setup; a null m_Attr means the row adds no attribute beyond those BridgeChain
    // sets.
    struct XRow
    {
        const char* m_Name;
        std::vector<std::string> m_Edges;
        int m_Sv1, m_Sv2;
        const char* m_Attr;
        double m_Value;
        const char* m_Reason;
    };
    const std::string right = EdgeName(apart, 1, 2), left = EdgeName(apart, 7, 4);
    // In "uneven" the chain from 5 is two edges long (5-4-7) against one from 1. In "twisted" the
    // walks 1 -> 2 and 7 -> 4 both follow their own face's winding, whereas a flat bridge needs
    // them opposed, as 1 -> 2 and 4 -> 7 are.
    const XRow rows[] = {
        {"uneven",
         {right, left, EdgeName(apart, 4, 5)},
         1,
         5,
         nullptr,
         0,
         "the edges are not two chains of the same length, one from each start vertex"},
        {"start off the edges",
         {right, left},
         0,
         4,
         nullptr,
         0,
         "startVert1 (sv1) is not a vertex of the edges"},
        {"twisted",
         {right, left},
         1,
         7,
         nullptr,
         0,
         "the two chains run the same way round; the bridge would twist"},
        {"offset", {right, left}, 1, 4, "bo", 1, "bridgeOffset (bo) is not evaluated"},
        {"curve", {right, left}, 1, 4, "ctp", 2, "curveType (ctp) is not evaluated"},
    };
    for (const XRow& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        BridgeChain chain(apart, row.m_Edges, row.m_Sv1, row.m_Sv2, 0);
        if (row.m_Attr)
            chain.bridge->m_Numbers[row.m_Attr] = {row.m_Value};
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Reason, row.m_Reason);
    }
}

} // namespace
