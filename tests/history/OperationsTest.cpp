// Operations that change topology or UVs, on Maya's default cube (faces 0..5: 0 1 3 2 | 2 3 5 4
// | 4 5 7 6 | 6 7 1 0 | 1 7 5 3 | 6 0 2 4; UVs per face 0 1 3 2 | 2 3 5 4 | 4 5 7 6 | 6 7 9 8 |
// 1 10 11 3 | 12 0 2 13), with results written out by hand, and the inputs they refuse.
#include "maya/history/XOperations.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using Corners = std::vector<int>;

// Evaluates shape and checks every result it gives: a refusal leaves no mesh behind.
Evaluated EvaluateChecked(const XTestGraph& g, const XTestNode& shape)
{
    Evaluated r = EvaluateShape(g, shape);
    if (!r.m_Ok)
    {
        EXPECT_EQ(r.m_Mesh.NumFaces(), 0);
        EXPECT_EQ(r.m_Mesh.NumPoints(), 0);
    }
    return r;
}

// polyCube1 -> node (its mesh input on plug) -> shape1.
struct Chain
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& shape = g.Add("mesh", "shape1");
    XTestNode& Step(const std::string& type, const std::string& plug)
    {
        XTestNode& node = g.Add(type, type + "1");
        g.Connect(cube, node, plug);
        g.Connect(node, shape, "i");
        return node;
    }
};

struct DeleteRow
{
    const char* name;
    std::vector<std::string> dc;
    int points, edges, faces;
    int face;               // a face to look at afterwards
    Corners corners;        // its corners
    Corners uvs;            // and their UV ids
    std::vector<int> group; // where groupId1 (faces 1 2 5 before) ends up
    bool ours = false;      // numbered by a rule of ours
    int uvCount = -1;       // UVs left, where the ids are Maya's
};

void PrintTo(const DeleteRow& r, std::ostream* os)
{
    *os << r.name;
}

class DeleteComponent : public testing::TestWithParam<DeleteRow>
{
};

const DeleteRow kDeletes[] = {
    // Every UV of face 1 is used by another face too.
    {"one_face", {"f[1]"}, 8, 12, 5, 1, {4, 5, 7, 6}, {4, 5, 7, 6}, {1, 4}, false, 14},
    // Edge 7 (3 - 5) belonged to faces 1 and 4 alone. UVs 10 and 11 were face 4's alone; the
    // rest close up in order, so 12 and 13 become 10 and 11.
    {"two_faces", {"f[1]", "f[4]"}, 8, 11, 4, 3, {6, 0, 2, 4}, {10, 0, 2, 11}, {1, 3}, false, 12},
    // Faces 0, 3 and 4 are all of vertex 1's: it goes with edges 0, 5 and 11, and 2..7 move down.
    // UVs 1 and 8..11 go: 2..7 become 1..6, 12 and 13 become 7 and 8.
    {"around_a_corner", {"f[3:4]", "f[0]"}, 7, 9, 3, 2, {5, 0, 1, 3}, {7, 0, 1, 8}, {0, 1, 2}, false, 9},
    {"every_face", {"f[*]"}, 0, 0, 0, -1, {}, {}, {}, false, 0},
    // Faces 1 and 4 merge into face 1 (2 3 1 7 5 4); 3 and 5 are left winged and stay, and face
    // 4 leaves the group. Each corner keeps the UV of the face whose kept edge leaves it.
    {"one_edge", {"e[7]"}, 8, 11, 5, 1, {2, 3, 1, 7, 5, 4}, {2, 3, 1, 10, 5, 4}, {1, 2, 4}, true},
    // Vertex 1 ends three edges, not two: it is left, and so is everything else.
    {"one_vertex", {"vtx[1]"}, 8, 12, 6, 0, {0, 1, 3, 2}, {0, 1, 3, 2}, {1, 2, 5}, false, 14},
};

TEST_P(DeleteComponent, FacesGoWithWhatOnlyTheyUsed)
{
    const DeleteRow& row = GetParam();
    // polyCube1 -> groupParts1 (groupId1: f[1:2] f[5]) -> deleteComponent1 -> shape1
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& parts = g.Add("groupParts", "groupParts1");
    parts.m_Strings["ic"] = {"f[1:2]", "f[5]"};
    XTestNode& id = g.Add("groupId", "groupId1");
    XTestNode& del = g.Add("deleteComponent", "deleteComponent1");
    del.m_Strings["dc"] = row.dc;
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(cube, parts, "ig");
    g.Connect(id, parts, "gi");
    g.Connect(parts, del, "ig");
    g.Connect(del, shape, "i");
    Evaluated r = EvaluateChecked(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    EXPECT_EQ(r.m_Mesh.NumPoints(), row.points);
    EXPECT_EQ(r.m_Mesh.NumEdges(), row.edges);
    EXPECT_EQ(r.m_Mesh.NumFaces(), row.faces);
    if (row.face >= 0)
    {
        EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, row.face), row.corners);
        EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_UVSets[0].m_CornerUVs, row.face), row.uvs);
    }
    ASSERT_EQ(r.m_Mesh.m_Groups.size(), 1u);
    EXPECT_EQ(r.m_Mesh.m_Groups[0].m_Faces, row.group);
    EXPECT_EQ(r.m_Mesh.m_NumberedBy, row.ours ? "deleteComponent1" : "");
    if (row.uvCount >= 0)
    {
        EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_UVs.size(), size_t(row.uvCount));
        EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_IdsNumberedBy, "");
    }
}

INSTANTIATE_TEST_SUITE_P(History, DeleteComponent, testing::ValuesIn(kDeletes),
                         [](const testing::TestParamInfo<DeleteRow>& i)
                         { return std::string(i.param.name); });

// Two quads side by side, the first with vertex 6 winged on its lower edge: of the listed
// vertices only a winged one goes, its two edges becoming one; the rest are left.
TEST(DeleteVertices, OnlyWingedOnesGo)
{
    XPolyMesh source;
    source.m_Points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0, 0}};
    ASSERT_EQ(source.AddFace({0, 6, 1, 4, 5}, true), 0);
    ASSERT_EQ(source.AddFace({1, 2, 3, 4}, true), 1);
    const struct
    {
        std::vector<std::string> dc;
        int points, edges;
        Corners face0;
        bool ours;
    } rows[] = {
        {{"vtx[6]"}, 6, 7, {0, 1, 4, 5}, true},
        {{"vtx[1]", "vtx[4]"}, 7, 8, {0, 6, 1, 4, 5}, false},
        {{"vtx[1]", "vtx[6]"}, 6, 7, {0, 1, 4, 5}, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.dc.back());
        XTestGraph g;
        XTestNode& shape0 = g.Add("mesh", "sourceShape");
        shape0.m_HasData = true;
        shape0.m_Data = source;
        XTestNode& del = g.Add("deleteComponent", "deleteComponent1");
        del.m_Strings["dc"] = row.dc;
        XTestNode& shape = g.Add("mesh", "shape1");
        g.Connect(shape0, del, "ig", "o");
        g.Connect(del, shape, "i");
        Evaluated r = EvaluateChecked(g, shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.NumPoints(), row.points);
        EXPECT_EQ(r.m_Mesh.NumEdges(), row.edges);
        EXPECT_EQ(r.m_Mesh.NumFaces(), 2);
        EXPECT_EQ(Face(r.m_Mesh, 0), row.face0);
        EXPECT_EQ(r.m_Mesh.m_NumberedBy, row.ours ? "deleteComponent1" : "");
    }
}

// polyDelEdge of edge 7 (3 - 5) merges faces 1 and 4 into face 1 as deleteComponent does;
// the winged vertices 3 and 5 go only with cleanVertices. Each corner keeps the UV of the face
// whose kept edge leaves it. Either result is marked.
TEST(PolyDelEdge, MergesItsFacesAndCleansWingedVerticesOnlyWhenAsked)
{
    const struct
    {
        std::vector<double> cv;
        int points, edges;
        Corners corners, uvs;
    } rows[] = {
        {{1}, 6, 9, {2, 1, 5, 3}, {2, 1, 10, 4}},
        {{0}, 8, 11, {2, 3, 1, 7, 5, 4}, {2, 3, 1, 10, 5, 4}},
        {{}, 8, 11, {2, 3, 1, 7, 5, 4}, {2, 3, 1, 10, 5, 4}}, // off unless set
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.cv.empty() ? "unset" : row.cv[0] ? "on" : "off");
        Chain c;
        XTestNode& del = c.Step("polyDelEdge", "ip");
        del.m_Strings["ics"] = {"e[7]"};
        if (!row.cv.empty())
            del.m_Numbers["cv"] = row.cv;
        Evaluated r = EvaluateChecked(c.g, c.shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        std::string why;
        EXPECT_TRUE(CheckPolyMesh(r.m_Mesh, why)) << why;
        EXPECT_EQ(r.m_Mesh.NumPoints(), row.points);
        EXPECT_EQ(r.m_Mesh.NumEdges(), row.edges);
        EXPECT_EQ(r.m_Mesh.NumFaces(), 5);
        EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_FaceVerts, 1), row.corners);
        EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_UVSets[0].m_CornerUVs, 1), row.uvs);
        EXPECT_EQ(r.m_Mesh.m_NumberedBy, "polyDelEdge1");
    }
}

struct Refusal
{
    const char* name;
    const char* type;
    const char* plug; // the mesh input
    std::vector<std::pair<const char*, std::vector<double>>> numbers;
    std::vector<std::pair<const char*, std::vector<std::string>>> strings;
    const char* reason;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

class Refusals : public testing::TestWithParam<Refusal>
{
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const Refusal kRefusals[] = {
    {"delete_beyond_the_faces",
     "deleteComponent",
     "ig",
     {},
     {{"dc", {"f[6]"}}},
     "deleteComponents (dc): component \"f[6]\" is beyond the 6 faces"},
    {"delete_a_billion",
     "deleteComponent",
     "ig",
     {},
     {{"dc", {"f[0:1000000000]"}}},
     "deleteComponents (dc): component \"f[0:1000000000]\" is beyond the 6 faces"},
    {"delete_malformed",
     "deleteComponent",
     "ig",
     {},
     {{"dc", {"f[1:"}}},
     "deleteComponents (dc): component \"f[1:\" is not of the form kind[range]"},
    {"delete_faces_and_edges",
     "deleteComponent",
     "ig",
     {},
     {{"dc", {"f[0]", "e[7]"}}},
     "deletes faces together with edges or vertices, which is not evaluated"},
    // The four side faces would become one band round the cube: a face with a hole.
    {"delete_a_ring_of_edges",
     "deleteComponent",
     "ig",
     {},
     {{"dc", {"e[0:3]"}}},
     "the faces merged across the deleted edges would enclose a hole"},
    {"delete_edge_beyond",
     "deleteComponent",
     "ig",
     {},
     {{"dc", {"e[12]"}}},
     "deleteComponents (dc): component \"e[12]\" is beyond the 12 edges"},
    {"del_edge_beyond",
     "polyDelEdge",
     "ip",
     {},
     {{"ics", {"e[12]"}}},
     "inputComponents (ics): component \"e[12]\" is beyond the 12 edges"},
    {"del_edge_ring",
     "polyDelEdge",
     "ip",
     {{"cv", {1}}},
     {{"ics", {"e[0:3]"}}},
     "the faces merged across the deleted edges would enclose a hole"},
    {"unite_nan_matrix",
     "polyUnite",
     "ip[0]",
     {{"im[0]", std::vector<double>(16, kNaN)}},
     {},
     "inputMat[0] (im[0]) must hold finite numbers"},
    {"unite_short_matrix",
     "polyUnite",
     "ip[0]",
     {{"im[0]", {1, 0, 0}}},
     {},
     "inputMat[0] (im[0]) must be a matrix of 16 numbers"},
    {"separate_missing_piece", "polySeparate", "ip", {}, {}, "has 1 pieces, fewer than out[1] asks for"},
    {"tweak_uv_missing_set",
     "polyTweakUV",
     "ip",
     {},
     {{"uvs", {"lightmap"}}},
     "names UV set lightmap, which the mesh does not have"},
    {"tweak_uv_nan", "polyTweakUV", "ip", {}, {}, "uvTweak (uvtk) must hold finite numbers"},
    {"sew_lists_nothing", "polyMapSew", "ip", {}, {}, "lists no edges (inputComponents)"},
    // The default map's seam between faces 3 and 5 along 6-0: their UVs lie apart.
    {"sew_apart",
     "polyMapSew",
     "ip",
     {},
     {{"ics", {"e[10]"}}},
     "sews UVs 6 and 12, which lie apart: where Maya puts them is not evaluated"},
    {"sew_move_within_one_piece",
     "polyMapSewMove",
     "ip",
     {},
     {{"ics", {"e[10]"}}},
     "sews UVs of one piece that lie apart along edge 10, which is not evaluated"},
    {"sew_move_limited",
     "polyMapSewMove",
     "ip",
     {{"lps", {1}}},
     {{"ics", {"e[10]"}}},
     "limits the pieces it joins (limitPieceSize), which is not evaluated"},
    {"map_del_beyond",
     "polyMapDel",
     "ip",
     {},
     {{"ics", {"f[2:7]"}}},
     "inputComponents (ics): component \"f[2:7]\" is beyond the 6 faces"},
};

TEST_P(Refusals, OneReasonAndNoGeometry)
{
    const Refusal& row = GetParam();
    Chain c;
    XTestNode& node = c.Step(row.type, row.plug);
    for (const auto& [name, values] : row.numbers)
        node.m_Numbers[name] = values;
    for (const auto& [name, values] : row.strings)
        node.m_Strings[name] = values;
    if (std::string(row.name) == "tweak_uv_nan")
        node.m_Arrays["uvtk"] = {{3, {kNaN, 0, 0}}};
    if (std::string(row.type) == "polySeparate")
        c.g.Connect(node, c.shape, "i", "out[1]");
    Evaluated r = EvaluateChecked(c.g, c.shape);
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Node, node.m_Name);
    EXPECT_EQ(r.m_Reason, row.reason);
}

INSTANTIATE_TEST_SUITE_P(History, Refusals, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// Two cubes united: the second 10 along X (im[1]) with a lightmap set of its own and a group.
struct United
{
    XTestGraph g;
    XTestNode& a = g.Add("polyCube", "polyCube1");
    XTestNode& b = g.Add("polyCube", "polyCube2");
    XTestNode& parts = g.Add("groupParts", "groupParts1");
    XTestNode& id = g.Add("groupId", "groupId1");
    XTestNode& unite = g.Add("polyUnite", "polyUnite1");
    XTestNode& shape = g.Add("mesh", "shape1");
    United()
    {
        parts.m_Strings["ic"] = {"f[4]"};
        g.Connect(b, parts, "ig");
        g.Connect(id, parts, "gi");
        g.Connect(a, unite, "ip[0]");
        g.Connect(parts, unite, "ip[1]");
        unite.m_Numbers["im[0]"] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
        unite.m_Numbers["im[1]"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
        g.Connect(unite, shape, "i");
    }
};

TEST(PolyUnite, JoinsInInputOrderInWorldSpace)
{
    United u;
    Evaluated r = EvaluateChecked(u.g, u.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_EQ(m.NumPoints(), 16);
    EXPECT_EQ(m.NumEdges(), 24);
    EXPECT_EQ(m.NumFaces(), 12);
    EXPECT_DOUBLE_EQ(m.m_Points[0][0], -1);  // scaled by 2
    EXPECT_DOUBLE_EQ(m.m_Points[8][0], 9.5); // moved by 10
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 6), (Corners{8, 9, 11, 10}));
    EXPECT_EQ(FaceOf(m, m.m_FaceEdges, 6), (Corners{12, 17, -14, -17})); // 0 5 -2 -5, 12 on
    // The first cube keeps its UV ids; the second's follow, 14 on, in the order its corners
    // first use them: its 2 and 3 trade places (face 0 runs 0 1 3 2), as do 4 and 5, 6 and 7,
    // 8 and 9, so its face 5 (12 0 2 13) becomes 12 0 3 13.
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 5), (Corners{12, 0, 2, 13}));
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 6), (Corners{14, 15, 16, 17}));
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 11), (Corners{26, 14, 17, 27}));
    EXPECT_EQ(m.m_UVSets[0].m_UVs[16], m.m_UVSets[0].m_UVs[3]); // the second cube's UV 3
    EXPECT_EQ(m.m_UVSets[0].m_IdsNumberedBy, "");
    ASSERT_EQ(m.m_Groups.size(), 1u);
    EXPECT_EQ(m.m_Groups[0].m_Faces, (std::vector<int>{10}));
}

TEST(PolyUnite, SetsMeetByName)
{
    United u;
    XTestNode& orig = u.g.Add("mesh", "pCubeShape2Orig");
    orig.m_HasData = true;
    orig.m_Data = Build("polyCube");
    const int light = orig.m_Data.AddUVSet("lightmap");
    orig.m_Data.m_UVSets[size_t(light)].m_UVs = {{0.5, 0.5}};
    std::fill(orig.m_Data.m_UVSets[size_t(light)].m_CornerUVs.begin(),
              orig.m_Data.m_UVSets[size_t(light)].m_CornerUVs.end(), 0);
    u.g.Connect(orig, u.unite, "ip[0]", "w");
    Evaluated r = EvaluateChecked(u.g, u.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    ASSERT_EQ(r.m_Mesh.m_UVSets.size(), 2u);
    EXPECT_EQ(r.m_Mesh.m_UVSets[1].m_Name, "lightmap");
    EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_UVSets[1].m_CornerUVs, 0), (Corners{0, 0, 0, 0}));
    EXPECT_EQ(FaceOf(r.m_Mesh, r.m_Mesh.m_UVSets[1].m_CornerUVs, 6), (Corners{-1, -1, -1, -1}));
    EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_UVs.size(), 28u);
}

// Which of the joined set's ids are Maya's: a later piece's are made afresh from its corners,
// whatever numbered them before; the first piece's stay as they came; where a piece leaves UVs
// unused no file shows the ids.
TEST(PolyUnite, LaterPiecesIdsFollowTheirCorners)
{
    struct Row
    {
        const char* name;
        int piece;       // which input is the odd one
        bool autoMapped; // its ids numbered by a polyAutoProj (ours), else an unused UV added
        const char* mark;
    };
    const Row rows[] = {
        {"first, ids of ours", 0, true, "polyAutoProj1"},
        {"second, ids of ours", 1, true, ""},
        {"first, a UV unused", 0, false, "polyUnite1"},
        {"second, a UV unused", 1, false, "polyUnite1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        XTestGraph g;
        XTestNode& plain = g.Add("polyCube", "polyCube1");
        XTestNode* odd = nullptr;
        if (row.autoMapped)
        {
            XTestNode& cube = g.Add("polyCube", "polyCube2");
            odd = &g.Add("polyAutoProj", "polyAutoProj1");
            odd->m_Strings["ics"] = {"f[0:5]"};
            g.Connect(cube, *odd, "ip");
        }
        else
        {
            odd = &g.Add("mesh", "pCubeShape2Orig");
            odd->m_HasData = true;
            odd->m_Data = Build("polyCube");
            odd->m_Data.m_UVSets[0].m_UVs.push_back({0.5, 0.5});
        }
        XTestNode& unite = g.Add("polyUnite", "polyUnite1");
        XTestNode& shape = g.Add("mesh", "shape1");
        const char* oddPlug = row.autoMapped ? "output" : "w";
        g.Connect(row.piece == 0 ? *odd : plain, unite, "ip[0]", row.piece == 0 ? oddPlug : "output");
        g.Connect(row.piece == 1 ? *odd : plain, unite, "ip[1]", row.piece == 1 ? oddPlug : "output");
        g.Connect(unite, shape, "i");
        Evaluated r = EvaluateChecked(g, shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_IdsNumberedBy, row.mark);
    }
}

TEST(PolySeparate, PiecesInOrderOfTheirFirstFace)
{
    United u;
    XTestNode& separate = u.g.Add("polySeparate", "polySeparate1");
    u.g.Connect(u.unite, separate, "ip");
    XTestNode& first = u.g.Add("mesh", "first");
    XTestNode& second = u.g.Add("mesh", "second");
    u.g.Connect(separate, first, "i", "out[0]");
    u.g.Connect(separate, second, "i", "out[1]");
    Evaluated r0 = EvaluateChecked(u.g, first), r1 = EvaluateChecked(u.g, second);
    ASSERT_TRUE(r0.m_Ok && r1.m_Ok) << r0.m_Reason << r1.m_Reason;
    const XPolyMesh cube = Build("polyCube");
    // Each piece's UVs are numbered afresh, in the order its corners first use them.
    const std::vector<int> uvs = {0, 1, 2, 3, 3, 2, 4, 5, 5, 4, 6, 7, 7, 6, 8, 9, 1, 10, 11, 2, 12, 0, 3, 13};
    for (const Evaluated* r : {&r0, &r1})
    {
        EXPECT_EQ(r->m_Mesh.m_FaceVerts, cube.m_FaceVerts);
        EXPECT_EQ(r->m_Mesh.m_FaceEdges, cube.m_FaceEdges);
        EXPECT_EQ(r->m_Mesh.m_UVSets[0].m_CornerUVs, uvs);
        EXPECT_EQ(r->m_Mesh.m_UVSets[0].m_UVs[2], cube.m_UVSets[0].m_UVs[3]);
        EXPECT_EQ(r->m_Mesh.m_UVSets[0].m_IdsNumberedBy, "");
    }
    EXPECT_DOUBLE_EQ(r0.m_Mesh.m_Points[0][0], -1);
    EXPECT_DOUBLE_EQ(r1.m_Mesh.m_Points[0][0], 9.5);
    EXPECT_EQ(r1.m_Mesh.m_Groups[0].m_Faces, (std::vector<int>{4}));
    EXPECT_TRUE(r0.m_Mesh.m_Groups[0].m_Faces.empty());
}

// Maya may keep the whole input's group on each piece: f[0:11] over a piece of 6 faces names
// them all. Any other list past the piece is refused.
TEST(PolySeparate, AGroupRightAfterAPieceMayListTheWholeInput)
{
    for (const char* list : {"f[0:11]", "f[1:11]"})
    {
        SCOPED_TRACE(list);
        United u;
        XTestNode& separate = u.g.Add("polySeparate", "polySeparate1");
        u.g.Connect(u.unite, separate, "ip");
        XTestNode& parts = u.g.Add("groupParts", "groupParts1");
        parts.m_Strings["ic"] = {list};
        u.g.Connect(separate, parts, "ig", "out[1]");
        XTestNode& shape = u.g.Add("mesh", "second");
        u.g.Connect(parts, shape, "i", "og");
        Evaluated r = EvaluateChecked(u.g, shape);
        if (std::string(list) == "f[0:11]")
        {
            ASSERT_TRUE(r.m_Ok) << r.m_Reason;
            ASSERT_EQ(r.m_Mesh.m_Groups.size(), 2u);
            EXPECT_EQ(r.m_Mesh.m_Groups[1].m_Faces, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        }
        else
            EXPECT_NE(r.m_Reason.find("beyond the 6 faces"), std::string::npos) << r.m_Reason;
    }
}

TEST(PolyTweakUV, MovesUVsById)
{
    Chain c;
    XTestNode& tweak = c.Step("polyTweakUV", "ip");
    tweak.m_Arrays["uvtk"] = {{0, {0.125, 0.25, 0}}, {13, {0, -0.25, 0}}, {99, {5, 5, 0}}};
    Evaluated r = EvaluateChecked(c.g, c.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const std::vector<XVec2>& uvs = r.m_Mesh.m_UVSets[0].m_UVs;
    ASSERT_EQ(uvs.size(), 14u); // id 99 is past the set and ignored
    EXPECT_DOUBLE_EQ(uvs[0][0], 0.5);
    EXPECT_DOUBLE_EQ(uvs[0][1], 0.25);
    EXPECT_DOUBLE_EQ(uvs[13][1], 0);
    EXPECT_DOUBLE_EQ(uvs[1][0], 0.625);
}

TEST(PolyMapDel, FacesLoseTheirUVsAndFreedIdsCloseUp)
{
    // Face 4 alone used UVs 10 and 11; 12 and 13 become 10 and 11.
    Chain c;
    c.Step("polyMapDel", "ip").m_Strings["ics"] = {"f[4]"};
    Evaluated r = EvaluateChecked(c.g, c.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
    EXPECT_EQ(set.m_UVs.size(), 12u);
    EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, 4), (Corners{-1, -1, -1, -1}));
    EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, 5), (Corners{10, 0, 2, 11}));
    EXPECT_DOUBLE_EQ(set.m_UVs[10][0], 0.125);
}

TEST(PolyMapDel, FreedIdsMayNotBeMovedById)
{
    // Freeing ids closes the rest up in an order no file shows: the UVs stay right on every
    // corner, but a polyTweakUV after it would move guessed ids. Freeing none changes no id.
    for (const char* faces : {"f[4]", "f[0]"})
    {
        SCOPED_TRACE(faces);
        XTestGraph g;
        XTestNode& cube = g.Add("polyCube", "polyCube1");
        XTestNode& del = g.Add("polyMapDel", "polyMapDel1");
        XTestNode& tweak = g.Add("polyTweakUV", "polyTweakUV1");
        XTestNode& shape = g.Add("mesh", "shape1");
        g.Connect(cube, del, "ip");
        g.Connect(del, tweak, "ip");
        g.Connect(tweak, shape, "i");
        del.m_Strings["ics"] = {faces};
        tweak.m_Arrays["uvtk"] = {{0, {0.125, 0, 0}}};
        Evaluated r = EvaluateChecked(g, shape);
        if (std::string(faces) == "f[4]")
        {
            EXPECT_FALSE(r.m_Ok);
            EXPECT_EQ(r.m_Node, "polyTweakUV1");
            EXPECT_NE(r.m_Reason.find("polyMapDel1 numbered them"), std::string::npos) << r.m_Reason;
        }
        else
            EXPECT_TRUE(r.m_Ok) << r.m_Reason; // face 0's UVs are all shared with its neighbours
    }
}

// polyCube1 -> polyPlanarProj1 (every face: one UV per vertex, v0 1 3 2 5 4 7 6 taking ids
// 0..7) -> polyMapCut1 -> shape1, or the cube's own UVs when project is false.
Evaluated CutCube(const std::vector<std::string>& edges, bool project = true)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& proj = g.Add("polyPlanarProj", "polyPlanarProj1");
    XTestNode& cut = g.Add("polyMapCut", "polyMapCut1");
    XTestNode& shape = g.Add("mesh", "shape1");
    proj.m_Strings["ics"] = {"f[*]"};
    proj.m_Numbers["ws"] = {1};
    cut.m_Strings["ics"] = edges;
    if (project)
        g.Connect(cube, proj, "ip"), g.Connect(proj, cut, "ip");
    else
        g.Connect(cube, cut, "ip");
    g.Connect(cut, shape, "i");
    return EvaluateChecked(g, shape);
}

TEST(PolyMapCut, NewIdsInMayasOrder)
{
    // The cube cut into a cross, as four foot claws of "Robot UV Complete.ma" were: their
    // duplicates saved without history hold exactly these ids. Vertices are taken walking the
    // edges from e11 (7 1) down, so 7 1 6 0 split; round each, the corner its highest edge
    // enters keeps the UV (at 7, face 4 across e11), the others take 8, 9, ... in turn.
    const Evaluated r = CutCube({"e[3:5]", "e[8:11]"});
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
    EXPECT_EQ(set.m_UVs.size(), 14u);
    const Corners expected[6] = {{13, 1, 2, 3},  {3, 2, 4, 5},  {5, 4, 8, 11},
                                 {7, 9, 1, 13},  {10, 6, 4, 2}, {12, 0, 3, 5}};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, f), expected[f]) << "face " << f;
    EXPECT_TRUE(set.m_IdsNumberedBy.empty());
}

TEST(PolyMapCut, CutsApartOnlyWhatTheEdgesSeparate)
{
    // One edge alone leaves every UV joined round its ends: nothing changes. Face 0's four
    // edges make it a shell of its own: at each corner one side gets a copy of the value.
    for (size_t n : {1, 4})
    {
        SCOPED_TRACE(n);
        const std::vector<std::string> all = {"e[0]", "e[5]", "e[1]", "e[4]"}; // 0-1 1-3 2-3 0-2
        const Evaluated before = CutCube({});
        const Evaluated r = CutCube(std::vector<std::string>(all.begin(), all.begin() + long(n)));
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        const XPolyUVSet& was = before.m_Mesh.m_UVSets[0];
        const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
        for (size_t k = 0; k < set.m_CornerUVs.size(); ++k) // every corner keeps its UV's value
            EXPECT_EQ(set.m_UVs[size_t(set.m_CornerUVs[k])], was.m_UVs[size_t(was.m_CornerUVs[k])]) << k;
        EXPECT_EQ(set.m_UVs.size(), n == 1 ? 8u : 12u);
        EXPECT_TRUE(set.m_IdsNumberedBy.empty());
        if (n != 4)
            continue;
        for (int uv : FaceOf(r.m_Mesh, set.m_CornerUVs, 0)) // face 0 shares no id with another face
            for (int f = 1; f < 6; ++f)
                for (int other : FaceOf(r.m_Mesh, set.m_CornerUVs, f))
                    EXPECT_NE(uv, other) << "face " << f;
    }
}

TEST(PolyMapCut, WhereNoFileShowsTheIdsOnlyThoseInDoubtAreMarked)
{
    // A plane of 2 x 2 faces, one UV per vertex (9). Cutting across the middle vertex 4 (to 3
    // and to 5) parts its UV in two and those of 3 and 5 on the border, as the files show (12);
    // then cutting up and down (to 1 and to 7) parts both halves of 4 at once, which no file
    // shows: those two and the two ids made for them are in doubt, not those made at 1 and 7.
    // Cutting up alone parts one half (14), leaving 4 with three UVs: cutting down after that
    // parts one of three (it and its new id in doubt), but cutting up again parts nothing.
    const XPolyMesh plane = Build("polyPlane", {{"sw", {2}}, {"sh", {2}}});
    const auto edge = [&](int a, int b) { return "e[" + std::to_string(plane.FindEdge(a, b)) + "]"; };
    const std::vector<std::string> across = {edge(3, 4), edge(4, 5)}, upDown = {edge(1, 4), edge(4, 7)},
                                   up = {edge(1, 4)}, down = {edge(4, 7)};
    const struct
    {
        const char* name;
        std::vector<std::vector<std::string>> cuts;
        size_t uvs;
        const char* marked;
        size_t doubtful;
    } rows[] = {
        {"across", {across}, 12, "", 0},
        {"both halves at once", {across, upDown}, 16, "polyMapCut2", 4},
        {"one half", {across, up}, 14, "", 0},
        {"one of three", {across, up, down}, 16, "polyMapCut3", 2},
        {"three, none parted", {across, up, up}, 14, "", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The cuts, then a tweak of one id when asked.
        const auto evaluate = [&](int moved)
        {
            XTestGraph g;
            XTestNode* last = &g.Add("polyPlane", "polyPlane1");
            last->m_Numbers = {{"sw", {2}}, {"sh", {2}}};
            for (size_t k = 0; k <= row.cuts.size(); ++k)
            {
                if (k == row.cuts.size() && moved < 0)
                    break;
                XTestNode& node = k < row.cuts.size()
                                      ? g.Add("polyMapCut", "polyMapCut" + std::to_string(k + 1))
                                      : g.Add("polyTweakUV", "polyTweakUV1");
                if (k < row.cuts.size())
                    node.m_Strings["ics"] = row.cuts[k];
                else
                    node.m_Arrays["uvtk"] = {{moved, {0.5, 0, 0}}};
                g.Connect(*last, node, "ip");
                last = &node;
            }
            XTestNode& shape = g.Add("mesh", "shape1");
            g.Connect(*last, shape, "i");
            return EvaluateChecked(g, shape);
        };
        const Evaluated r = evaluate(-1);
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
        EXPECT_EQ(set.m_UVs.size(), row.uvs);
        EXPECT_TRUE(set.m_IdsNumberedBy.empty());
        EXPECT_EQ(set.m_DoubtfulIdsBy, row.marked);
        ASSERT_EQ(set.m_DoubtfulIds.size(), row.doubtful);
        if (row.doubtful == 0)
            continue;
        // A later tweak may move any id but those in doubt.
        for (int id = 0; id < int(row.uvs); ++id)
        {
            const bool doubtful = std::count(set.m_DoubtfulIds.begin(), set.m_DoubtfulIds.end(), id) > 0;
            const Evaluated moved = evaluate(id);
            EXPECT_EQ(moved.m_Ok, !doubtful) << "id " << id;
            if (doubtful)
            {
                EXPECT_EQ(moved.m_Reason, "moves UVs by id, and " + std::string(row.marked) +
                                              " numbered them by a rule not shown to be Maya's");
            }
        }
    }
}

TEST(PolyMapCut, IdsInDoubtReachAnyNodeButATweakAsAMarkOfTheWholeSet)
{
    // The plane's cross cut then parted at its middle again (four ids in doubt), then a polyTweak
    // that moves nothing: the tweak of UVs after it is refused even for an id not in doubt.
    XTestGraph g;
    XTestNode& plane = g.Add("polyPlane", "polyPlane1");
    plane.m_Numbers = {{"sw", {2}}, {"sh", {2}}};
    const XPolyMesh built = Build("polyPlane", {{"sw", {2}}, {"sh", {2}}});
    const auto edge = [&](int a, int b) { return "e[" + std::to_string(built.FindEdge(a, b)) + "]"; };
    XTestNode& across = g.Add("polyMapCut", "polyMapCut1");
    across.m_Strings["ics"] = {edge(3, 4), edge(4, 5)};
    XTestNode& upDown = g.Add("polyMapCut", "polyMapCut2");
    upDown.m_Strings["ics"] = {edge(1, 4), edge(4, 7)};
    XTestNode& still = g.Add("polyTweak", "polyTweak1");
    XTestNode& move = g.Add("polyTweakUV", "polyTweakUV1");
    move.m_Arrays["uvtk"] = {{0, {0.5, 0, 0}}}; // vertex 0's UV, in no doubt
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(plane, across, "ip");
    g.Connect(across, upDown, "ip");
    g.Connect(upDown, still, "ip");
    g.Connect(still, move, "ip");
    g.Connect(move, shape, "i");
    const Evaluated r = EvaluateChecked(g, shape);
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Reason, "moves UVs by id, and polyMapCut2 numbered them by a rule not shown to be Maya's");
}

TEST(PolyMapCut, AVertexOffOneFanIsMarkedOnlyWhereAUVComesApart)
{
    // Two triangles meeting at vertex 0 alone, which no walk round it can order. Where both hold
    // UV 0 there, cutting edge 0-1 parts it (a new id, in an order of ours); where they hold
    // UVs of their own, nothing parts and no id is made.
    for (bool shared : {true, false})
    {
        SCOPED_TRACE(shared ? "one UV at the vertex" : "a UV per face");
        XPolyMesh m;
        m.m_Points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}};
        const int set = m.AddUVSet("map1");
        m.m_UVSets[0].m_UVs = {{0, 0}, {1, 0}, {1, 1}, {0.5, 0}, {0.5, 0.5}, {0.25, 0.25}};
        ASSERT_EQ(m.AddFace({0, 1, 2}, true, {{0, 1, 2}}), 0);
        ASSERT_EQ(m.AddFace({0, 3, 4}, true, {{shared ? 0 : 5, 3, 4}}), 1);
        const size_t before = m.m_UVSets[0].m_UVs.size();
        EXPECT_EQ(CutUVs(m, set, {m.FindEdge(0, 1)}), !shared);
        EXPECT_EQ(m.m_UVSets[0].m_UVs.size(), before + (shared ? 1 : 0));
    }
}

TEST(PolyMapCut, AUVSharedAcrossASeamPartsWhereTheCutMeetsIt)
{
    // Three quads round a box corner v0: A 0 2 4 1, B 0 3 5 2, C 0 1 6 3, all with UV 0 at v0.
    // A and B share UV 1 at v2, B and C UV 2 at v3, but A and C hold their own at v1 (3 and 4):
    // 0-1 is a seam. Cutting 0-2 leaves A joined to nothing round v0, so A parts there as
    // well as at the border vertex v2, as BK_Book13.ma's polyMapCut2 does (the tweak after it
    // moves both new ids with their face's piece). Round v0, from C (which 0-3, the highest
    // edge, enters), C keeps 0 and A takes 8; at v2, from B, A takes 9.
    XPolyMesh m;
    m.m_Points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    const int set = m.AddUVSet("map1");
    m.m_UVSets[0].m_UVs.resize(8, {0.5, 0.5});
    ASSERT_EQ(m.AddFace({0, 2, 4, 1}, true, {{0, 1, 5, 3}}), 0);
    ASSERT_EQ(m.AddFace({0, 3, 5, 2}, true, {{0, 2, 6, 1}}), 1);
    ASSERT_EQ(m.AddFace({0, 1, 6, 3}, true, {{0, 4, 7, 2}}), 2);
    EXPECT_TRUE(CutUVs(m, set, {m.FindEdge(0, 2)}));
    EXPECT_EQ(m.m_UVSets[0].m_UVs.size(), 10u);
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 0), (Corners{8, 9, 5, 3}));
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 1), (Corners{0, 2, 6, 1}));
    EXPECT_EQ(FaceOf(m, m.m_UVSets[0].m_CornerUVs, 2), (Corners{0, 4, 7, 2}));
}

// The cross of NewIdsInMayasOrder, then a sew (or a sew and move) of edges, then a tweak.
Evaluated SewCross(const char* type, const std::vector<std::string>& edges,
                   const std::map<int, XVec3>& tweak = {}, const std::map<int, XVec3>& ownTweak = {})
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& proj = g.Add("polyPlanarProj", "polyPlanarProj1");
    XTestNode& cut = g.Add("polyMapCut", "polyMapCut1");
    XTestNode& sew = g.Add(type, std::string(type) + "1");
    XTestNode& move = g.Add("polyTweakUV", "polyTweakUV1");
    XTestNode& shape = g.Add("mesh", "shape1");
    proj.m_Strings["ics"] = {"f[*]"};
    proj.m_Numbers["ws"] = {1};
    cut.m_Strings["ics"] = {"e[3:5]", "e[8:11]"};
    sew.m_Strings["ics"] = edges;
    sew.m_Arrays["uvtk"] = ownTweak;
    move.m_Arrays["uvtk"] = tweak;
    g.Connect(cube, proj, "ip");
    g.Connect(proj, cut, "ip");
    g.Connect(cut, sew, "ip");
    g.Connect(sew, move, "ip");
    g.Connect(move, shape, "i");
    return EvaluateChecked(g, shape);
}

TEST(PolyMapSew, JoinsTheUVsOnBothSidesOfItsEdges)
{
    // Sewing e11 (7 1) back: face 3's 9 and face 4's 6 at vertex 7 join as 6, face 4's 10 and
    // face 3's 1 at vertex 1 as 1; 11 12 13 close up to 9 10 11. A border of the map with its
    // values apart is what the cut left, so the values are the cut's. Both nodes alike.
    for (const char* type : {"polyMapSew", "polyMapSewMove"})
    {
        SCOPED_TRACE(type);
        const Evaluated r = SewCross(type, {"e[11]"});
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
        EXPECT_EQ(set.m_UVs.size(), 12u);
        const Corners expected[6] = {{11, 1, 2, 3}, {3, 2, 4, 5}, {5, 4, 8, 9},
                                     {7, 6, 1, 11}, {1, 6, 4, 2}, {10, 0, 3, 5}};
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, f), expected[f]) << "face " << f;
        EXPECT_TRUE(set.m_IdsNumberedBy.empty());
    }
    // Edges whose sides share their UVs already (e0, inside the cross) change nothing.
    const Evaluated same = SewCross("polyMapSew", {"e[0]"});
    ASSERT_TRUE(same.m_Ok) << same.m_Reason;
    EXPECT_EQ(same.m_Mesh.m_UVSets[0].m_UVs.size(), 14u);
    EXPECT_TRUE(same.m_Mesh.m_UVSets[0].m_IdsNumberedBy.empty());
}

TEST(PolyMapSew, LaterTweaksMoveTheClosedUpIds)
{
    // After the sew of e11, id 11 is what the cut made as 13 (face 5's corner at vertex 6, at
    // u 0.375 v 0.75 on the projection): a tweak of 11 alone moves that corner.
    const Evaluated sewn = SewCross("polyMapSew", {"e[11]"});
    const Evaluated moved = SewCross("polyMapSew", {"e[11]"}, {{11, {0.25, 0.5, 0}}});
    ASSERT_TRUE(moved.m_Ok) << moved.m_Reason;
    for (size_t id = 0; id < 12; ++id)
        for (size_t k = 0; k < 2; ++k)
            EXPECT_DOUBLE_EQ(moved.m_Mesh.m_UVSets[0].m_UVs[id][k],
                             sewn.m_Mesh.m_UVSets[0].m_UVs[id][k] + (id == 11 ? 0.25 * double(k + 1) : 0))
                << id;
    // A sew's own UV moves are not evaluated.
    const Evaluated own = SewCross("polyMapSewMove", {"e[11]"}, {}, {{3, {0.5, 0, 0}}});
    EXPECT_FALSE(own.m_Ok);
    EXPECT_EQ(own.m_Reason, "moves UVs of its own (uvTweak), which is not evaluated");
}

// Three quads in a row on z = 0, v0..3 along y = 0 and v4..7 above: faces 0 1 5 4 | 1 2 6 5 |
// 2 3 7 6. The first two are one piece at a tenth of their size (ids 0 1 2 at v0 v1 v2, 3 4 5
// at v4 v5 v6); the third is a piece of its own (ids 6 7 8 9 at v2 v3 v7 v6), twice as large,
// turned a quarter and away at (0.4..0.6, 0.5..0.7). Its edge 2-6 runs from (0.6 0.5) to
// (0.4 0.5), the pair's from (0.2 0) to (0.2 0.1). Without the first face, two pieces of one.
XPolyMesh ThreeQuadsInTwoPieces(bool first = true)
{
    XPolyMesh m;
    m.m_Points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
    m.AddUVSet("map1");
    m.m_UVSets[0].m_UVs = {{0, 0},     {0.1, 0},   {0.2, 0},   {0, 0.1},   {0.1, 0.1},
                           {0.2, 0.1}, {0.6, 0.5}, {0.6, 0.7}, {0.4, 0.7}, {0.4, 0.5}};
    if (first)
        m.AddFace({0, 1, 5, 4}, true, {{0, 1, 4, 3}});
    m.AddFace({1, 2, 6, 5}, true, {{1, 2, 5, 4}});
    m.AddFace({2, 3, 7, 6}, true, {{6, 7, 8, 9}});
    return m;
}

// The sew node type, named type1, of edge 2-6 of data, read through a shape.
Evaluated SewEdgeTwoSix(const XPolyMesh& data, const std::string& type)
{
    XTestGraph g;
    XTestNode& source = g.Add("mesh", "sourceShape");
    source.m_HasData = true;
    source.m_Data = data;
    XTestNode& sew = g.Add(type, type + "1");
    sew.m_Strings["ics"] = {"e[" + std::to_string(data.FindEdge(2, 6)) + "]"};
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(source, sew, "ip", "o");
    g.Connect(sew, shape, "i");
    return EvaluateChecked(g, shape);
}

TEST(PolyMapSew, ClosingUpOverIdsUnusedBeforeIsMarked)
{
    // Without the first face, UVs 0 and 3 are used by no corner. The third face's side of 2-6
    // moved onto the second's, the sew joins 6 into 2 and 9 into 5: whether Maya closes up over
    // 0 and 3 as well, no file shows.
    XPolyMesh data = ThreeQuadsInTwoPieces(false);
    data.m_UVSets[0].m_UVs[6] = {0.2, 0};
    data.m_UVSets[0].m_UVs[9] = {0.2, 0.1};
    const Evaluated r = SewEdgeTwoSix(data, "polyMapSew");
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_UVs.size(), 6u);
    EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_IdsNumberedBy, "polyMapSew1");
}

TEST(PolyMapSewMove, TheSmallerPieceTurnsOntoTheLargerAndTheJoinedUVsMeetHalfway)
{
    // The third face turns a quarter clockwise about its edge's middle (0.5 0.5), which goes to
    // the pair's (0.2 0.05), unscaled: v3 to (0.4 -0.05), v7 to (0.4 0.15), its v2 and v6 to
    // (0.2 -0.05) and (0.2 0.15). The joined UVs sit halfway: 2 at (0.2 -0.025), 5 at
    // (0.2 0.125); 6 and 9 go, 7 8 close up to 6 7.
    const Evaluated r = SewEdgeTwoSix(ThreeQuadsInTwoPieces(), "polyMapSewMove");
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
    const std::vector<XVec2> expected = {{0, 0},     {0.1, 0},     {0.2, -0.025}, {0, 0.1},
                                         {0.1, 0.1}, {0.2, 0.125}, {0.4, -0.05},  {0.4, 0.15}};
    ASSERT_EQ(set.m_UVs.size(), expected.size());
    for (size_t id = 0; id < expected.size(); ++id)
        for (size_t k = 0; k < 2; ++k)
            EXPECT_NEAR(set.m_UVs[id][k], expected[id][k], 1e-12) << id;
    EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, 1), (Corners{1, 2, 5, 4}));
    EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, 2), (Corners{2, 6, 7, 5}));
    EXPECT_TRUE(set.m_IdsNumberedBy.empty());

    // What the files do not show is refused: the same sew without the move, and pieces of one
    // face each, of which either might move.
    const struct
    {
        const char* type;
        bool first;
        const char* reason;
    } refusals[] = {
        {"polyMapSew", true, "sews UVs 2 and 6, which lie apart: where Maya puts them is not evaluated"},
        {"polyMapSewMove", false,
         "sews two pieces of 1 faces along edge 1: which one Maya moves is not evaluated"},
    };
    for (const auto& row : refusals)
    {
        SCOPED_TRACE(row.reason);
        const Evaluated refused = SewEdgeTwoSix(ThreeQuadsInTwoPieces(row.first), row.type);
        EXPECT_FALSE(refused.m_Ok);
        EXPECT_EQ(refused.m_Reason, row.reason);
    }
}

TEST(PolyFlipUV, MirrorsAboutThePivotOrTheirBox)
{
    // The cube's map spans u 0.125..0.875 and v 0..1. Face 4 alone holds UVs 1 10 11 3 at
    // (0.625 0) (0.875 0) (0.875 0.25) (0.625 0.25); two of them are face 0's too (cut off).
    const struct
    {
        const char* name;
        std::vector<std::string> ics;
        std::vector<std::pair<const char*, std::vector<double>>> numbers;
        int id, axis;
        double before, after; // UV id on that axis
    } rows[] = {
        {"local_u", {"f[*]"}, {}, 12, 0, 0.125, 0.875},    // about u = 0.5, the box's middle
        {"local_v", {"f[*]"}, {{"ft", {1}}}, 12, 1, 0, 1}, // about v = 0.5
        {"pivot_u", {"f[*]"}, {{"up", {1}}, {"pu", {0.25}}}, 12, 0, 0.125, 0.375},
        {"local_one_face", {"f[4]"}, {{"cut", {0}}}, 10, 0, 0.875, 0.625}, // about u = 0.75
        {"global_one_face", {"f[4]"}, {{"cut", {0}}, {"l", {0}}}, 10, 0, 0.875, 0.125},
        {"not_listed_stays", {"f[4]"}, {{"cut", {0}}}, 12, 0, 0.125, 0.125},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Chain c;
        XTestNode& flip = c.Step("polyFlipUV", "ip");
        flip.m_Strings["ics"] = row.ics;
        for (const auto& [name, values] : row.numbers)
            flip.m_Numbers[name] = values;
        Evaluated r = EvaluateChecked(c.g, c.shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        const XVec2 uv = r.m_Mesh.m_UVSets[0].m_UVs[size_t(row.id)];
        const XVec2 was = Build("polyCube").m_UVSets[0].m_UVs[size_t(row.id)];
        EXPECT_DOUBLE_EQ(was[size_t(row.axis)], row.before);
        EXPECT_DOUBLE_EQ(uv[size_t(row.axis)], row.after);
        EXPECT_DOUBLE_EQ(uv[size_t(1 - row.axis)], was[size_t(1 - row.axis)]); // the other axis stays
    }
}

TEST(PolyFlipUV, CutsTheUVsItsFacesShareAndMarksTheIds)
{
    // Face 4 (UVs 1 10 11 3) shares 1 and 3 with face 0. Flipped with the cut on, it takes
    // copies 14 and 15 of them and mirrors about u = 0.75; face 0 keeps 1 and 3 where they were.
    // Which side keeps an id no file shows: the set is marked.
    Chain c;
    XTestNode& flip = c.Step("polyFlipUV", "ip");
    flip.m_Strings["ics"] = {"f[4]"};
    const Evaluated r = EvaluateChecked(c.g, c.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
    ASSERT_EQ(set.m_UVs.size(), 16u);
    EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, 4), (Corners{14, 10, 11, 15}));
    EXPECT_EQ(FaceOf(r.m_Mesh, set.m_CornerUVs, 0), (Corners{0, 1, 3, 2}));
    const double u[16] = {0, 0.625, 0, 0.625, 0, 0, 0, 0, 0, 0, 0.625, 0.625, 0, 0, 0.875, 0.875};
    for (int id : {1, 3, 10, 11, 14, 15})
        EXPECT_DOUBLE_EQ(set.m_UVs[size_t(id)][0], u[id]) << id;
    EXPECT_EQ(set.m_IdsNumberedBy, "polyFlipUV1");
}

// The projected cube cut into the cross (14 UVs, the cut's copies 8..13 on their originals),
// or the cube's own map (UVs 0 and 8 at vertex 0 lie apart), then a polyMergeUV.
Evaluated MergeUVs(bool cut, const std::vector<std::string>& uvs, const std::vector<double>& distance)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& proj = g.Add("polyPlanarProj", "polyPlanarProj1");
    XTestNode& cutter = g.Add("polyMapCut", "polyMapCut1");
    XTestNode& merge = g.Add("polyMergeUV", "polyMergeUV1");
    XTestNode& shape = g.Add("mesh", "shape1");
    proj.m_Strings["ics"] = {"f[*]"};
    proj.m_Numbers["ws"] = {1};
    cutter.m_Strings["ics"] = {"e[3:5]", "e[8:11]"};
    merge.m_Strings["ics"] = uvs;
    if (!distance.empty())
        merge.m_Numbers["d"] = distance;
    if (cut)
        g.Connect(cube, proj, "ip"), g.Connect(proj, cutter, "ip"), g.Connect(cutter, merge, "ip");
    else
        g.Connect(cube, merge, "ip");
    g.Connect(merge, shape, "i");
    return EvaluateChecked(g, shape);
}

TEST(PolyMergeUV, JoinsOnlyUVsOfOneVertexThatLieOnEachOther)
{
    const struct
    {
        const char* name;
        bool cut;
        std::vector<std::string> uvs;
        std::vector<double> distance;
        size_t count;       // UVs after, when evaluated
        const char* marked; // or the reason when refused
    } rows[] = {
        // every copy back onto its original, which keep their ids
        {"all copies", true, {"map[*]"}, {0.01}, 8, ""},
        // vertex 7's copy 8 onto 6: 9..13 close up, in an order only sews show
        {"one copy", true, {"map[6]", "map[8]"}, {0.01}, 13, "polyMergeUV1"},
        // the cube's seam at vertex 0: 0.75 apart, beyond 0.01
        {"apart beyond distance", false, {"map[*]"}, {0.01}, 14, ""},
        {"apart within distance",
         false,
         {"map[*]"},
         {},
         0,
         "merges UVs 0 and 8, which lie apart: where Maya puts them is not evaluated"},
        {"negative distance", false, {"map[*]"}, {-1}, 0, "distance (d) must not be negative"},
        {"no UVs listed", false, {"f[0]"}, {}, 0, "lists no UVs (inputComponents)"},
        {"beyond the set",
         false,
         {"map[3:14]"},
         {},
         0,
         "inputComponents (ics): component \"map[3:14]\" is beyond the 14 UVs"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Evaluated r = MergeUVs(row.cut, row.uvs, row.distance);
        if (row.count == 0)
        {
            EXPECT_FALSE(r.m_Ok);
            EXPECT_EQ(r.m_Reason, row.marked);
            continue;
        }
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_UVs.size(), row.count);
        EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_IdsNumberedBy, row.marked);
    }
}

} // namespace
