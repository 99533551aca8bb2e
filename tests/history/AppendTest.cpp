// polyAppend across the holes of meshes cut by hand: the face it appends, its new edges, and what
// it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// A descriptor naming edge e, as Maya writes it.
double EdgeCode(int e)
{
    return double(INT_MIN) + e;
}

// source (a mesh with faces removed, unused edges dropped) through polyAppend with descriptors d.
Evaluated Append(const XPolyMesh& source, const std::vector<double>& d,
                 const std::map<std::string, std::vector<double>>& numbers = {})
{
    XTestGraph g;
    XTestNode& shape0 = g.Add("mesh", "sourceShape");
    shape0.m_HasData = true;
    shape0.m_Data = source;
    XTestNode& op = g.Add("polyAppend", "polyAppend1");
    for (size_t k = 0; k < d.size(); ++k)
        op.m_Arrays["d"][int(k)] = {d[k], 0, 0};
    op.m_Numbers = numbers;
    op.m_Numbers["tx"] = {1};
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(shape0, op, "ip", "o");
    g.Connect(op, shape, "i");
    return EvaluateShape(g, shape);
}

XPolyMesh Without(XPolyMesh mesh, const std::vector<int>& faces)
{
    std::vector<char> remove(size_t(mesh.NumFaces()), 0);
    for (int f : faces)
        remove[size_t(f)] = 1;
    mesh.RemoveFaces(remove);
    mesh.RemoveUnused(false);
    return mesh;
}

TEST(Append, FillsAHoleFromItsEdges)
{
    // The cube's top (2 3 5 4) named by its four border edges comes back, last, with no new edge.
    const XPolyMesh open = Without(Build("polyCube"), {1});
    const std::vector<double> d = {EdgeCode(open.FindEdge(2, 3)), EdgeCode(open.FindEdge(3, 5)),
                                   EdgeCode(open.FindEdge(4, 5)), EdgeCode(open.FindEdge(2, 4))};
    const Evaluated r = Append(open, d);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    ASSERT_EQ(r.m_Mesh.NumFaces(), 6);
    EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, 5), (std::vector<int>{2, 3, 5, 4}));
    EXPECT_EQ(r.m_Mesh.NumEdges(), 12);
    for (int uv : FaceOf(r.m_Mesh, r.m_Mesh.m_UVSets[0].m_CornerUVs, 5))
        EXPECT_EQ(uv, -1);
}

TEST(Append, BridgesTwoEdgesWithNewOnes)
{
    // A 1 x 3 plane without its middle row (2 3 5 4) and that row's side edges: naming the
    // edges 2-3 and 4-5 gives the row back, the new edges 3-5 and 4-2 appended in corner order.
    const XPolyMesh cut = Without(Build("polyPlane", {{"sw", {1}}, {"sh", {3}}}), {1});
    ASSERT_EQ(cut.FindEdge(3, 5), -1);
    const int edges = cut.NumEdges();
    const Evaluated r = Append(cut, {EdgeCode(cut.FindEdge(2, 3)), EdgeCode(cut.FindEdge(4, 5))});
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    ASSERT_EQ(m.NumFaces(), 3);
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 2), (std::vector<int>{2, 3, 5, 4}));
    ASSERT_EQ(m.NumEdges(), edges + 2);
    EXPECT_EQ(m.m_Edges[size_t(edges)].m_From, 3);
    EXPECT_EQ(m.m_Edges[size_t(edges)].m_To, 5);
    EXPECT_EQ(m.m_Edges[size_t(edges + 1)].m_From, 4);
    EXPECT_EQ(m.m_Edges[size_t(edges + 1)].m_To, 2);
}

TEST(Append, GivesTheFaceItsOwnEdgeBesideABorderEdgeNotNamed)
{
    // Two of the open cube's four border edges: the sides 3-5 and 4-2 between them are new edges,
    // and the border edges that already joined those points stay borders of the faces beside.
    // Real scenes show it: after two such appends the edges of later extrudes are two higher.
    const XPolyMesh open = Without(Build("polyCube"), {1});
    const int side35 = open.FindEdge(3, 5), side24 = open.FindEdge(2, 4);
    const Evaluated r = Append(open, {EdgeCode(open.FindEdge(2, 3)), EdgeCode(open.FindEdge(4, 5))});
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    ASSERT_EQ(m.NumFaces(), 6);
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 5), (std::vector<int>{2, 3, 5, 4}));
    ASSERT_EQ(m.NumEdges(), 14);
    EXPECT_EQ(FaceOf(m, m.m_FaceEdges, 5),
              (std::vector<int>{open.FindEdge(2, 3), 12, -open.FindEdge(4, 5) - 1, 13}));
    EXPECT_EQ(m.m_Edges[12].m_From, 3);
    EXPECT_EQ(m.m_Edges[12].m_To, 5);
    EXPECT_EQ(m.m_Edges[13].m_From, 4);
    EXPECT_EQ(m.m_Edges[13].m_To, 2);
    const XMeshAdjacency adjacency(m);
    for (int e : {side35, side24, 12, 13})
    {
        int count = 0;
        adjacency.EdgeFaces(e, count);
        EXPECT_EQ(count, 1) << "edge " << e;
    }
    // A merge elsewhere keeps both edges of each pair and every face on its own.
    XPolyMesh merged = m;
    std::vector<int> target(size_t(merged.NumPoints()));
    for (int v = 0; v < merged.NumPoints(); ++v)
        target[size_t(v)] = v;
    target[1] = 0;
    merged.MergeVertices(target);
    EXPECT_EQ(merged.NumEdges(), 13);
    std::string reason;
    EXPECT_TRUE(CheckPolyMesh(merged, reason)) << reason;
    const XMeshAdjacency after(merged);
    int borders = 0;
    for (int e = 0; e < merged.NumEdges(); ++e)
    {
        int count = 0;
        after.EdgeFaces(e, count);
        borders += count == 1;
    }
    EXPECT_EQ(borders, 4);
}

TEST(Append, RefusesWhatItCannotNumber)
{
    const XPolyMesh open = Without(Build("polyCube"), {1});
    const XPolyMesh cut = Without(Build("polyPlane", {{"sw", {1}}, {"sh", {3}}}), {1});
    const struct
    {
        const char* m_Name;
        const XPolyMesh& m_Source;
        std::vector<double> m_D;
        std::map<std::string, std::vector<double>> m_Numbers;
        const char* m_Reason;
    } rows[] = {
        {"interior edge",
         open,
         {EdgeCode(open.FindEdge(0, 1)), EdgeCode(open.FindEdge(2, 3))},
         {},
         "not on a border"},
        {"edge past the mesh", open, {EdgeCode(12), EdgeCode(1)}, {}, "something other than an edge"},
        {"a new point", cut, {0, EdgeCode(cut.FindEdge(2, 3))}, {}, "something other than an edge"},
        {"points given",
         cut,
         {EdgeCode(cut.FindEdge(2, 3)), EdgeCode(cut.FindEdge(4, 5))},
         {{"v", {0, 0, 0}}},
         "new points (v)"},
        {"subdivided",
         cut,
         {EdgeCode(cut.FindEdge(2, 3)), EdgeCode(cut.FindEdge(4, 5))},
         {{"s", {2}}},
         "subdivision (s)"},
        {"one edge", cut, {EdgeCode(cut.FindEdge(2, 3))}, {}, "do not make a face"},
        {"nothing named", cut, {}, {}, "names no edge"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        const Evaluated r = Append(row.m_Source, row.m_D, row.m_Numbers);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, "polyAppend1");
        EXPECT_NE(r.m_Reason.find(row.m_Reason), std::string::npos) << r.m_Reason;
    }
}

} // namespace
