// The editable mesh's shared edits on Maya's default cube, with results written out by hand
// from the cube's layout (faces 0..5: 0 1 3 2 | 2 3 5 4 | 4 5 7 6 | 6 7 1 0 | 1 7 5 3 | 6 0 2 4),
// and the invariant check every evaluated mesh passes.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

std::vector<int> Corners(const XPolyMesh& m, int f)
{
    return FaceOf(m, m.m_FaceVerts, f);
}

void ExpectSound(const XPolyMesh& m)
{
    std::string why;
    EXPECT_TRUE(CheckPolyMesh(m, why)) << why;
}

TEST(PolyMesh, AddFaceFindsEdgesAndRefusesBadCorners)
{
    XPolyMesh m;
    m.m_Points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    const int set = m.AddUVSet("map1");
    m.m_UVSets[size_t(set)].m_UVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(m.AddFace({0, 1, 2, 3}, true, {{0, 1, 2, 3}}), 0);
    // The second face meets edge 1 (1 -> 2) the other way round and has no UVs.
    EXPECT_EQ(m.AddFace({1, 4, 2}, false), 1);
    ASSERT_EQ(m.NumEdges(), 6);
    EXPECT_EQ(FaceOf(m, m.m_FaceEdges, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(FaceOf(m, m.m_FaceEdges, 1), (std::vector<int>{4, 5, -2}));
    EXPECT_TRUE(m.m_Edges[0].m_Smooth);
    EXPECT_FALSE(m.m_Edges[4].m_Smooth);
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 1), (std::vector<int>{-1, -1, -1}));
    ExpectSound(m);

    const struct
    {
        const char* name;
        std::vector<int> verts;
        std::vector<std::vector<int>> uvs;
    } bad[] = {
        {"two_corners", {0, 1}, {}},
        {"vertex_twice", {0, 1, 0}, {}},
        {"vertex_out_of_range", {0, 1, 5}, {}},
        {"negative_vertex", {0, -1, 2}, {}},
        {"uvs_for_fewer_corners", {0, 2, 3}, {{0, 1}}},
        {"uv_out_of_range", {0, 2, 3}, {{0, 1, 4}}},
    };
    for (const auto& row : bad)
    {
        SCOPED_TRACE(row.name);
        XPolyMesh before = m;
        EXPECT_EQ(m.AddFace(row.verts, true, row.uvs), -1);
        EXPECT_EQ(m.m_FaceVerts, before.m_FaceVerts);
        EXPECT_EQ(m.NumEdges(), before.NumEdges());
    }
}

TEST(PolyMesh, SplitEdgeInsertsACornerInBothFaces)
{
    XPolyMesh m = Build("polyCube");
    const int v = m.SplitEdge(0, 0.25); // edge 0 runs 0 -> 1, used by faces 0 and 3
    EXPECT_EQ(v, 8);
    EXPECT_DOUBLE_EQ(m.m_Points[8][0], -0.25);
    ASSERT_EQ(m.NumEdges(), 13);
    EXPECT_EQ(m.m_Edges[0].m_To, 8);
    EXPECT_EQ(m.m_Edges[12].m_From, 8);
    EXPECT_EQ(m.m_Edges[12].m_To, 1);
    EXPECT_EQ(Corners(m, 0), (std::vector<int>{0, 8, 1, 3, 2}));
    EXPECT_EQ(Corners(m, 3), (std::vector<int>{6, 7, 1, 8, 0}));
    EXPECT_EQ(FaceOf(m, m.m_FaceEdges, 3), (std::vector<int>{3, 11, -13, -1, -11}));
    // Face 0 runs between UVs 0 and 1 (v = 0), face 3 between 8 and 9 (v = 1): two new UVs.
    const XPolyUVSet& uvs = m.m_UVSets[0];
    ASSERT_EQ(uvs.m_UVs.size(), 16u);
    EXPECT_EQ(FaceOf(m, uvs.m_CornerUVs, 0), (std::vector<int>{0, 14, 1, 3, 2}));
    EXPECT_EQ(FaceOf(m, uvs.m_CornerUVs, 3), (std::vector<int>{6, 7, 9, 15, 8}));
    EXPECT_DOUBLE_EQ(uvs.m_UVs[14][0], 0.4375);
    EXPECT_DOUBLE_EQ(uvs.m_UVs[15][0], 0.4375);
    EXPECT_DOUBLE_EQ(uvs.m_UVs[15][1], 1);
    ExpectSound(m);
}

TEST(PolyMesh, RemovalsCompactIndicesInOrder)
{
    // Faces 1 and 4 go; edge 7 (3 - 5) was theirs alone.
    XPolyMesh m = Build("polyCube");
    m.m_Groups.push_back({"groupId1", {1, 2, 5}});
    XIndexMap faces, edges, points;
    m.RemoveFaces({0, 1, 0, 0, 1, 0}, &faces);
    EXPECT_EQ(faces, (XIndexMap{0, -1, 1, 2, -1, 3}));
    EXPECT_EQ(m.m_Groups[0].m_Faces, (std::vector<int>{1, 3}));
    EXPECT_EQ(Corners(m, 1), (std::vector<int>{4, 5, 7, 6}));
    m.RemoveUnused(true, &edges, &points);
    EXPECT_EQ(m.NumEdges(), 11);
    EXPECT_EQ(edges[7], -1);
    EXPECT_EQ(edges[8], 7);
    EXPECT_EQ(m.NumPoints(), 8);
    ExpectSound(m);

    // Vertex 0 goes with faces 0, 3 and 5 and edges 0, 4 and 10.
    XPolyMesh c = Build("polyCube");
    c.RemoveVertices({1, 0, 0, 0, 0, 0, 0, 0}, &points, &edges, &faces);
    EXPECT_EQ(c.NumFaces(), 3);
    EXPECT_EQ(c.NumEdges(), 9);
    EXPECT_EQ(points, (XIndexMap{-1, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(faces, (XIndexMap{-1, 0, 1, -1, 2, -1}));
    EXPECT_EQ(Corners(c, 2), (std::vector<int>{0, 6, 4, 2})); // was 1 7 5 3
    ExpectSound(c);

    // UVs no corner uses any more go, the rest keep their order.
    XIndexMap uvs;
    c.RemoveUnusedUVs(0, &uvs);
    // Faces 1, 2 and 4 of the cube kept UVs 2 3 5 4, 4 5 7 6 and 1 10 11 3.
    EXPECT_EQ(c.m_UVSets[0].m_UVs.size(), 9u);
    EXPECT_EQ(FaceOf(c, c.m_UVSets[0].m_CornerUVs, 2), (std::vector<int>{0, 7, 8, 2}));
    ExpectSound(c);
}

TEST(PolyMesh, MergeVerticesCollapsesEdgesAndCorners)
{
    // Vertex 1 onto 0: edge 0 vanishes, faces 0 and 3 become triangles, vertices renumber.
    XPolyMesh m = Build("polyCube");
    std::vector<int> target{0, 0, 2, 3, 4, 5, 6, 7};
    XIndexMap map;
    m.MergeVertices(target, &map);
    EXPECT_EQ(map, (XIndexMap{0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m.NumPoints(), 7);
    EXPECT_EQ(m.NumEdges(), 11);
    EXPECT_EQ(m.NumFaces(), 6);
    EXPECT_EQ(Corners(m, 0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(Corners(m, 3), (std::vector<int>{5, 6, 0}));
    EXPECT_EQ(Corners(m, 4), (std::vector<int>{0, 6, 4, 2}));
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 0),
              (std::vector<int>{0, 3, 2})); // UV 1 went with its corner
    ExpectSound(m);

    // A face left with two corners goes, and with it its groups' entry.
    XPolyMesh t;
    t.m_Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    t.AddFace({0, 1, 2}, true);
    t.AddFace({1, 3, 2}, true);
    t.m_Groups.push_back({"g", {0, 1}});
    t.MergeVertices({0, 0, 2, 3});
    EXPECT_EQ(t.NumFaces(), 1);
    EXPECT_EQ(t.m_Groups[0].m_Faces, (std::vector<int>{0}));
    ExpectSound(t);
}

TEST(PolyMesh, AdjacencyListsFacesAscending)
{
    const XPolyMesh m = Build("polyCube");
    const XMeshAdjacency a(m);
    int count = 0;
    const int* faces = a.EdgeFaces(0, count);
    EXPECT_EQ(std::vector<int>(faces, faces + count), (std::vector<int>{0, 3}));
    faces = a.VertexFaces(0, count);
    EXPECT_EQ(std::vector<int>(faces, faces + count), (std::vector<int>{0, 3, 5}));
}

TEST(PolyMesh, CheckRefusesWhatTheEditsNeverMake)
{
    const struct
    {
        const char* name;
        void (*breakIt)(XPolyMesh&);
        const char* reason;
        bool manifoldOnly;
    } rows[] = {
        {"edge_twice_one_way",
         [](XPolyMesh& m) {
             m.AddFace({0, 1, 3}, true);
         }, // edge 0 again, 0 -> 1
         "an edge is used twice in one direction", true},
        {"uv_list_short", [](XPolyMesh& m) { m.m_UVSets[0].m_CornerUVs.pop_back(); },
         "a UV set's corner list disagrees with the faces", false},
        {"uv_below_none", [](XPolyMesh& m) { m.m_UVSets[0].m_CornerUVs[0] = -2; },
         "a face names a UV that does not exist", false},
        {"current_set_missing", [](XPolyMesh& m) { m.m_CurrentUVSet = 1; },
         "the current UV set does not exist", false},
        {"normals_short", [](XPolyMesh& m) { m.m_LockedNormals.resize(3); },
         "the locked normals disagree with the faces", false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        XPolyMesh m = Build("polyCube");
        r.breakIt(m);
        std::string why;
        EXPECT_FALSE(CheckPolyMesh(m, why));
        EXPECT_EQ(why, r.reason);
        EXPECT_EQ(CheckPolyMesh(m, why, false), r.manifoldOnly);
    }
}

} // namespace
