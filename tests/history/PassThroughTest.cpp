// The pass-through steps of a history chain on small known meshes: tweak offsets, soft edges
// by angle, a row-vector matrix, component lists and object groups, and the consistency check
// that guards every evaluated mesh.
#include "maya/history/XPassThrough.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

XPolyMesh Make(const std::string& type, XTestAttrs attrs = {})
{
    return Build(type, attrs);
}

int HardEdges(const XPolyMesh& d)
{
    int n = 0;
    for (const XPolyEdge& e : d.m_Edges)
        n += !e.m_Smooth;
    return n;
}

TEST(PassThrough, OffsetsAddToListedVertices)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& tweak = g.Add("polyTweak", "polyTweak1");
    tweak.m_Arrays["tk"] = {{0, {1, 2, 3}}, {7, {-0.5, 0, 0}}, {8, {9, 9, 9}}, {-1, {9, 9, 9}}};
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(cube, tweak, "ip");
    g.Connect(tweak, shape, "i");
    XPolyMesh d;
    std::string why;
    ASSERT_TRUE(EvaluateShape(g, shape, d, why)) << why;
    EXPECT_DOUBLE_EQ(d.m_Points[0][0], 0.5);
    EXPECT_DOUBLE_EQ(d.m_Points[0][1], 1.5);
    EXPECT_DOUBLE_EQ(d.m_Points[0][2], 3.5);
    EXPECT_DOUBLE_EQ(d.m_Points[7][0], 0);
    EXPECT_DOUBLE_EQ(d.m_Points[1][0], 0.5); // untouched
    EXPECT_EQ(d.m_Points.size(), 8u);        // indices past the mesh add nothing
}

TEST(PassThrough, SoftEdgeAngle)
{
    // Cube faces meet at 90 degrees, a 20-sided cylinder's sides at 18 and its caps at 90.
    struct Row
    {
        const char* type;
        double degrees;
        int hard;
    } rows[] = {{"polyCube", 30, 12},     {"polyCube", 89, 12},    {"polyCube", 91, 0},
                {"polyCube", 180, 0},     {"polySphere", 30, 0},   {"polyCylinder", 17, 60},
                {"polyCylinder", 19, 40}, {"polyCylinder", 180, 0}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.type) + " at " + std::to_string(r.degrees));
        XPolyMesh d = Make(r.type);
        SoftenByAngle(d, r.degrees * M_PI / 180, nullptr);
        EXPECT_EQ(HardEdges(d), r.hard);
    }
    // Only the listed edges change; a plane's border edges have one face and turn soft.
    XPolyMesh cube = Make("polyCube");
    std::vector<int> some{0, 5, 99};
    SoftenByAngle(cube, M_PI, &some);
    EXPECT_TRUE(cube.m_Edges[0].m_Smooth);
    EXPECT_TRUE(cube.m_Edges[5].m_Smooth);
    EXPECT_EQ(HardEdges(cube), 10);
    XPolyMesh plane = Make("polyPlane", {{"sw", {1}}, {"sh", {1}}});
    SoftenByAngle(plane, 0.1, nullptr);
    EXPECT_EQ(HardEdges(plane), 0);
}

TEST(PassThrough, MatrixAppliesToRowVectors)
{
    XPolyMesh d = Make("polyCube");
    // Scale 2 in X, then a quarter turn about Z (row-vector form: X goes to Y), then move by (10, 0, -1).
    const std::array<double, 16> m = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, -1, 1};
    for (XVec3& p : d.m_Points)
        p = TransformPoint(p, m);
    // Vertex 1 (0.5, -0.5, 0.5): x*row0 + y*row1 + z*row2 + row3 = (0.5, 1, 0.5) + (10, 0, -1).
    EXPECT_NEAR(d.m_Points[1][0], 10.5, 1e-12);
    EXPECT_NEAR(d.m_Points[1][1], 1, 1e-12);
    EXPECT_NEAR(d.m_Points[1][2], -0.5, 1e-12);
}

TEST(PassThrough, ComponentLists)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> items;
        XComponentKind kind;
        bool ok;
        std::vector<int> indices;
        const char* reason;
    } rows[] = {
        {"ranges_and_singles", {"f[4]", "f[0:2]", "f[1]"}, XComponentKind::kFace, true, {0, 1, 2, 4}, ""},
        {"star", {"f[*]"}, XComponentKind::kFace, true, {0, 1, 2, 3, 4, 5}, ""},
        {"other_kinds_skipped", {"vtx[*]", "e[0:3]", "map[2]", "f[5]"}, XComponentKind::kFace, true, {5}, ""},
        {"edges", {"e[10:11]", "f[0]"}, XComponentKind::kEdge, true, {10, 11}, ""},
        {"beyond_the_mesh",
         {"f[6]"},
         XComponentKind::kFace,
         false,
         {},
         "component \"f[6]\" is beyond the 6 faces"},
        {"huge_range_refused",
         {"f[0:2000000000]"},
         XComponentKind::kFace,
         false,
         {},
         "component \"f[0:2000000000]\" is beyond the 6 faces"},
        {"reversed_range",
         {"f[3:1]"},
         XComponentKind::kFace,
         false,
         {},
         "component \"f[3:1]\" has a bad range"},
        {"not_a_number", {"f[a]"}, XComponentKind::kFace, false, {}, "component \"f[a]\" has a bad range"},
        {"negative", {"f[-1]"}, XComponentKind::kFace, false, {}, "component \"f[-1]\" has a bad range"},
        {"no_brackets",
         {"f"},
         XComponentKind::kFace,
         false,
         {},
         "component \"f\" is not of the form kind[range]"},
        {"uvs_not_vertices", {"vtx[1]", "map[2:3]", "vtxFace[1][2]"}, XComponentKind::kUV, true, {2, 3}, ""},
        {"vertex_prefix_exact", {"vtxFace[0][0]", "vtx[4]"}, XComponentKind::kVertex, true, {4}, ""},
        {"uv_beyond", {"map[6]"}, XComponentKind::kUV, false, {}, "component \"map[6]\" is beyond the 6 UVs"},
        {"trailing_text",
         {"f[1]x]"},
         XComponentKind::kFace,
         false,
         {},
         "component \"f[1]x]\" has a bad range"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        std::vector<int> out;
        std::string why;
        int count = r.kind == XComponentKind::kEdge ? 12 : 6;
        EXPECT_EQ(ParseComponents(r.items, r.kind, count, out, why), r.ok);
        EXPECT_EQ(out, r.indices);
        if (!r.ok)
        {
            EXPECT_EQ(why, r.reason);
        }
    }
}

TEST(PassThrough, VertexFaceLists)
{
    // vtxFace[v][f]: a corner by its vertex and face; both ranges checked.
    const struct
    {
        const char* name;
        std::vector<std::string> items;
        bool ok;
        std::vector<std::pair<int, int>> pairs;
        const char* reason;
    } rows[] = {
        {"pairs_sorted", {"vtxFace[3][1:2]", "vtxFace[0][5]", "f[0]"}, true, {{0, 5}, {3, 1}, {3, 2}}, ""},
        {"face_beyond",
         {"vtxFace[1][6]"},
         false,
         {},
         "component \"vtxFace[1][6]\" is beyond the 8 vertices or 6 faces"},
        {"one_bracket", {"vtxFace[1]"}, false, {}, "component \"vtxFace[1]\" has a bad range"},
        {"every_corner_of_everything",
         {"vtxFace[*][*]"},
         false,
         {},
         "component \"vtxFace[*][*]\" names more corners than the mesh has"},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        std::vector<std::pair<int, int>> out;
        std::string why;
        EXPECT_EQ(ParseVertexFaces(r.items, 8, 6, out, why), r.ok);
        EXPECT_EQ(out, r.pairs);
        if (!r.ok)
        {
            EXPECT_EQ(why, r.reason);
        }
    }
}

TEST(PassThrough, FaceGroupsMerge)
{
    XPolyMesh d = Make("polyCube");
    AddFaceGroup(d, "groupId1", {3, 1});
    AddFaceGroup(d, "groupId2", {0});
    AddFaceGroup(d, "groupId1", {1, 2});
    ASSERT_EQ(d.m_Groups.size(), 2u);
    EXPECT_EQ(d.m_Groups[0].m_Id, "groupId1");
    EXPECT_EQ(d.m_Groups[0].m_Faces, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.m_Groups[1].m_Faces, (std::vector<int>{0}));
    std::string why;
    EXPECT_TRUE(CheckPolyMesh(d, why)) << why;
}

TEST(PassThrough, CheckRefusesInconsistentData)
{
    struct Row
    {
        const char* name;
        void (*breakIt)(XPolyMesh&);
        const char* reason;
    } rows[] = {
        {"edge_vertex_out_of_range", [](XPolyMesh& d) { d.m_Edges[3].m_To = 8; },
         "an edge names a vertex that does not exist"},
        {"face_edge_out_of_range", [](XPolyMesh& d) { d.m_FaceEdges[5] = 12; },
         "a face names an edge that does not exist"},
        {"face_edge_reversed_out_of_range", [](XPolyMesh& d) { d.m_FaceEdges[5] = -13; },
         "a face names an edge that does not exist"},
        {"edge_does_not_follow", [](XPolyMesh& d) { d.m_FaceEdges[0] = -1; },
         "a face's edges do not follow its corners"},
        {"uv_out_of_range", [](XPolyMesh& d) { d.m_UVSets[0].m_CornerUVs[2] = 14; },
         "a face names a UV that does not exist"},
        {"counts_disagree", [](XPolyMesh& d) { d.m_FaceStart.back() = 25; },
         "the face lists disagree in length"},
        {"two_corner_face", [](XPolyMesh& d) { d.m_FaceStart[1] = 2; },
         "a face has fewer than three corners"},
        {"group_face_out_of_range",
         [](XPolyMesh& d) {
             d.m_Groups.push_back({"g", {6}});
         },
         "an object group names a face that does not exist"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        XPolyMesh d = Make("polyCube");
        r.breakIt(d);
        std::string why;
        EXPECT_FALSE(CheckPolyMesh(d, why));
        EXPECT_EQ(why, r.reason);
    }
}

} // namespace
