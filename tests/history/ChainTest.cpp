// History chains over a small in-memory node graph: creators and source shapes feeding
// pass-through nodes, and the chains that stop (unsupported nodes, bad values, loops).
#include "maya/history/XHistoryChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace
{

struct FakeNode
{
    std::string m_Type, m_Name;
    std::map<std::string, std::vector<double>> m_Numbers;
    std::map<std::string, std::map<int, std::array<double, 3>>> m_Arrays;
    std::map<std::string, std::vector<std::string>> m_Strings;
    std::map<std::string, const FakeNode*> m_Inputs;
    bool m_HasData = false, m_Broken = false;
    XPolyData m_Data;
};

class FakeGraph : public XHistoryGraph
{
  public:
    FakeNode& Add(const std::string& type, const std::string& name)
    {
        m_Nodes.push_back({});
        m_Nodes.back().m_Type = type;
        m_Nodes.back().m_Name = name;
        return m_Nodes.back();
    }
    static void Connect(const FakeNode& src, FakeNode& dst, const std::string& plug)
    {
        dst.m_Inputs[plug] = &src;
    }

    std::string Type(Node n) const override { return At(n).m_Type; }
    std::string Name(Node n) const override { return At(n).m_Name; }
    Node Input(Node n, const std::string& plug) const override
    {
        auto it = At(n).m_Inputs.find(plug);
        return it == At(n).m_Inputs.end() ? nullptr : it->second;
    }
    void Attrs(Node n, XHistoryAttrs& out) const override
    {
        for (const auto& [name, values] : At(n).m_Numbers)
            out.Set(name, values);
    }
    void Offsets(Node n, const std::string& array, std::map<int, std::array<double, 3>>& out) const override
    {
        auto it = At(n).m_Arrays.find(array);
        if (it != At(n).m_Arrays.end())
            out = it->second;
    }
    void Strings(Node n, const std::string& path, std::vector<std::string>& out) const override
    {
        auto it = At(n).m_Strings.find(path);
        if (it != At(n).m_Strings.end())
            out = it->second;
    }
    bool MeshData(Node n, XPolyData& out, std::string& reason) const override
    {
        if (At(n).m_Broken)
            reason = "edge 40 is out of range";
        if (!At(n).m_HasData)
            return false;
        out = At(n).m_Data;
        return true;
    }

  private:
    static const FakeNode& At(Node n) { return *static_cast<const FakeNode*>(n); }
    std::deque<FakeNode> m_Nodes; // stable addresses
};

XPolyData Cube()
{
    XPolyData d;
    std::string why;
    EXPECT_TRUE(BuildPrimitive("polyCube", XHistoryAttrs(), 1, M_PI / 180, d, why));
    return d;
}

TEST(Chain, CreatorThroughGroupsTweaksAndMatrix)
{
    // polyCube1 -> polyTweak1 -> groupParts1 (f[2:5]) -> groupParts2 (f[0:1]) -> transformGeometry1 -> shape
    FakeGraph g;
    FakeNode& cube = g.Add("polyCube", "polyCube1");
    FakeNode& tweak = g.Add("polyTweak", "polyTweak1");
    tweak.m_Arrays["tk"] = {{0, {1, 0, 0}}, {3, {0, 0, 2}}};
    FakeNode& id1 = g.Add("groupId", "groupId1");
    FakeNode& id2 = g.Add("groupId", "groupId2");
    FakeNode& parts1 = g.Add("groupParts", "groupParts1");
    parts1.m_Strings["ic"] = {"f[2:5]"};
    FakeNode& parts2 = g.Add("groupParts", "groupParts2");
    parts2.m_Strings["ic"] = {"f[0:1]"};
    FakeNode& move = g.Add("transformGeometry", "transformGeometry1");
    move.m_Numbers["txf"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
    FakeNode& shape = g.Add("mesh", "pCubeShape1");
    shape.m_Arrays["pt"] = {{1, {0, 1, 0}}};
    g.Connect(cube, tweak, "ip");
    g.Connect(tweak, parts1, "ig");
    g.Connect(id1, parts1, "gi");
    g.Connect(parts1, parts2, "ig");
    g.Connect(id2, parts2, "gi");
    g.Connect(parts2, move, "ig");
    g.Connect(move, shape, "i");

    XHistoryResult r = EvaluateMeshHistory(g, &shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    XPolyData cubeData = Cube();
    ASSERT_EQ(r.m_Data.m_Points.size(), 8u);
    // Tweak before the matrix, the shape's own pt after it.
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][0], cubeData.m_Points[0][0] + 1);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][1], cubeData.m_Points[0][1] + 5);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[3][2], cubeData.m_Points[3][2] + 2);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[1][1], cubeData.m_Points[1][1] + 5 + 1);
    EXPECT_EQ(r.m_Data.m_FaceVerts, cubeData.m_FaceVerts);
    ASSERT_EQ(r.m_Data.m_Groups.size(), 2u);
    EXPECT_EQ(r.m_Data.m_Groups[0].m_Id, "groupId1");
    EXPECT_EQ(r.m_Data.m_Groups[0].m_Faces, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(r.m_Data.m_Groups[1].m_Id, "groupId2");
    EXPECT_EQ(r.m_Data.m_Groups[1].m_Faces, (std::vector<int>{0, 1}));
}

TEST(Chain, OrigShapeThroughDeformerTweak)
{
    // The pattern Maya leaves for a deformed mesh: Orig (data) -> groupParts (vtx[*]) -> tweak -> shape.
    FakeGraph g;
    FakeNode& orig = g.Add("mesh", "pCubeShape1Orig");
    orig.m_HasData = true;
    orig.m_Data = Cube();
    FakeNode& parts = g.Add("groupParts", "groupParts2");
    parts.m_Strings["ic"] = {"vtx[*]"};
    FakeNode& tweak = g.Add("tweak", "tweak1");
    tweak.m_Arrays["vl[0].vt"] = {{7, {0, -1, 0}}};
    FakeNode& shape = g.Add("mesh", "pCubeShape1");
    g.Connect(orig, parts, "ig");
    g.Connect(parts, tweak, "ip[0].ig");
    g.Connect(tweak, shape, "i");
    XHistoryResult r = EvaluateMeshHistory(g, &shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[7][1], -1.5);
    EXPECT_TRUE(r.m_Data.m_Groups.empty()); // vertex sets make no face group

    // An Orig without data of its own passes on its creator's mesh and its own pt.
    FakeGraph h;
    FakeNode& creator = h.Add("polyCube", "polyCube1");
    creator.m_Numbers["w"] = {8};
    FakeNode& bare = h.Add("mesh", "pCubeShape1Orig");
    bare.m_Arrays["pt"] = {{0, {0, 0, 1}}};
    FakeNode& top = h.Add("mesh", "pCubeShape1");
    h.Connect(creator, bare, "i");
    h.Connect(bare, top, "i");
    r = EvaluateMeshHistory(h, &top);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][0], -4);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][2], 1.5);
}

TEST(Chain, SoftEdgeAndUnits)
{
    FakeGraph g;
    g.m_LinearToCm = 2.54; // an inch file
    FakeNode& cube = g.Add("polyCube", "polyCube1");
    FakeNode& soft = g.Add("polySoftEdge", "polySoftEdge1");
    soft.m_Numbers["a"] = {180};
    soft.m_Strings["ics"] = {"e[0:1]"};
    FakeNode& move = g.Add("transformGeometry", "transformGeometry1");
    move.m_Numbers["txf"] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    move.m_Numbers["itf"] = {1};
    FakeNode& shape = g.Add("mesh", "pCubeShape1");
    g.Connect(cube, soft, "ip");
    g.Connect(soft, move, "ig");
    g.Connect(move, shape, "i");
    XHistoryResult r = EvaluateMeshHistory(g, &shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    int soft_edges = 0;
    for (const XPolyEdge& e : r.m_Data.m_Edges)
        soft_edges += e.m_Smooth;
    EXPECT_EQ(soft_edges, 2);
    EXPECT_TRUE(r.m_Data.m_Edges[0].m_Smooth && r.m_Data.m_Edges[1].m_Smooth);
    // Vertex 1 at x = 1.27 cm, moved back by the inverted matrix: (1.27 - 2.54) / 2.
    EXPECT_NEAR(r.m_Data.m_Points[1][0], -0.635, 1e-12);
    EXPECT_NEAR(r.m_Data.m_Points[1][1], -1.27, 1e-12);
}

// Without .a a polySoftEdge hardens what meets at more than 30 degrees: an 11-sided cylinder's
// sides meet at 32.7 and stay hard, a 13-sided one's at 27.7 and soften; caps stay hard at 90.
TEST(Chain, SoftEdgeWithoutAnAngleTakesThirty)
{
    for (const auto& [sides, hard] : {std::pair<int, int>{11, 33}, {13, 26}})
    {
        SCOPED_TRACE(std::to_string(sides) + " sides");
        FakeGraph g;
        FakeNode& cylinder = g.Add("polyCylinder", "polyCylinder1");
        cylinder.m_Numbers["sa"] = {double(sides)};
        FakeNode& soft = g.Add("polySoftEdge", "polySoftEdge1");
        FakeNode& shape = g.Add("mesh", "pCylinderShape1");
        g.Connect(cylinder, soft, "ip");
        g.Connect(soft, shape, "i");
        XHistoryResult r = EvaluateMeshHistory(g, &shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
        int hardEdges = 0;
        for (const XPolyEdge& e : r.m_Data.m_Edges)
            hardEdges += !e.m_Smooth;
        EXPECT_EQ(hardEdges, hard);
    }
}

struct Stop
{
    const char* name;
    void (*build)(FakeGraph& g, FakeNode& shape);
    const char* node;
    const char* reason;
};

void PrintTo(const Stop& s, std::ostream* os)
{
    *os << s.name;
}

class ChainStops : public testing::TestWithParam<Stop>
{
};

const Stop kStops[] = {
    {"modelling_node",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& cube = g.Add("polyCube", "polyCube1");
         FakeNode& extrude = g.Add("polyExtrudeFace", "polyExtrudeFace1");
         FakeNode& parts = g.Add("groupParts", "groupParts1");
         parts.m_Strings["ic"] = {"f[0]"};
         g.Connect(cube, extrude, "ip");
         g.Connect(extrude, parts, "ig");
         g.Connect(parts, shape, "i");
     },
     "polyExtrudeFace1", "is not evaluated"},
    {"deformer_first_from_the_mesh",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& orig = g.Add("mesh", "pCubeShape1Orig");
         orig.m_HasData = true;
         orig.m_Data = Cube();
         FakeNode& tweak = g.Add("tweak", "tweak1");
         FakeNode& ffd = g.Add("ffd", "ffd1");
         g.Connect(orig, tweak, "ip[0].ig");
         g.Connect(tweak, ffd, "ip[0].ig");
         g.Connect(ffd, shape, "i");
     },
     "ffd1", "is not evaluated"},
    {"bad_creator_values",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& sphere = g.Add("polySphere", "polySphere1");
         sphere.m_Numbers["sa"] = {1e9};
         g.Connect(sphere, shape, "i");
     },
     "polySphere1", "subdivisionsAxis (sa) must be a whole number from 3 to 2097152"},
    {"group_beyond_the_faces",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& cube = g.Add("polyCube", "polyCube1");
         FakeNode& parts = g.Add("groupParts", "groupParts1");
         parts.m_Strings["ic"] = {"f[9]"};
         g.Connect(cube, parts, "ig");
         g.Connect(parts, shape, "i");
     },
     "groupParts1", "component \"f[9]\" is beyond the 6 faces"},
    {"pass_through_without_input",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& parts = g.Add("groupParts", "groupParts1");
         g.Connect(parts, shape, "i");
     },
     "groupParts1", "has no input geometry"},
    {"intermediate_without_anything",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& orig = g.Add("mesh", "pCubeShape1Orig");
         g.Connect(orig, shape, "i");
     },
     "pCubeShape1Orig", "has no geometry"},
    {"broken_source_shape",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& orig = g.Add("mesh", "pCubeShape1Orig");
         orig.m_Broken = true;
         g.Connect(orig, shape, "i");
     },
     "pCubeShape1Orig", "edge 40 is out of range"},
    {"inconsistent_source_shape",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& orig = g.Add("mesh", "pCubeShape1Orig");
         orig.m_HasData = true;
         orig.m_Data = Cube();
         orig.m_Data.m_FaceEdges[0] = 40;
         g.Connect(orig, shape, "i");
     },
     "pCubeShape1Orig", "a face names an edge that does not exist"},
    {"loop",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& a = g.Add("groupParts", "groupParts1");
         FakeNode& b = g.Add("polyTweak", "polyTweak1");
         g.Connect(b, a, "ig");
         g.Connect(a, b, "ip");
         g.Connect(a, shape, "i");
     },
     "groupParts1", "is in a history loop or a chain of more than 1000 nodes"},
    {"singular_inverse",
     [](FakeGraph& g, FakeNode& shape)
     {
         FakeNode& cube = g.Add("polyCube", "polyCube1");
         FakeNode& move = g.Add("transformGeometry", "transformGeometry1");
         move.m_Numbers["txf"] = std::vector<double>(16, 0);
         move.m_Numbers["itf"] = {1};
         g.Connect(cube, move, "ig");
         g.Connect(move, shape, "i");
     },
     "transformGeometry1", "transform (txf) cannot be inverted"},
    {"no_input", [](FakeGraph&, FakeNode&) {}, "pCubeShape1", "has no input mesh"},
};

TEST_P(ChainStops, NameTheNodeAndGiveNoGeometry)
{
    const Stop& s = GetParam();
    FakeGraph g;
    FakeNode& shape = g.Add("mesh", "pCubeShape1");
    s.build(g, shape);
    XHistoryResult r = EvaluateMeshHistory(g, &shape);
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Node, s.node);
    EXPECT_EQ(r.m_Reason, s.reason);
}

INSTANTIATE_TEST_SUITE_P(History, ChainStops, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<Stop>& i) { return std::string(i.param.name); });

TEST(Chain, LongChainStopsAtTheLimit)
{
    FakeGraph g;
    FakeNode& shape = g.Add("mesh", "pCubeShape1");
    FakeNode* below = &g.Add("polyCube", "polyCube1");
    for (int i = 0; i < kMaxHistoryDepth + 5; ++i)
    {
        FakeNode& t = g.Add("polyTweak", "polyTweak" + std::to_string(i));
        g.Connect(*below, t, "ip");
        below = &t;
    }
    g.Connect(*below, shape, "i");
    XHistoryResult r = EvaluateMeshHistory(g, &shape);
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Reason, "is in a history loop or a chain of more than 1000 nodes");
}

} // namespace
