// History chains over a small in-memory node graph: creators and source shapes feeding
// pass-through nodes, shapes sharing a creator, and the chains that stop (unsupported nodes,
// bad values, loops).
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Holds what one evaluation leaves behind: the mesh on success, or the node that stopped the chain
// and its reason. The tests build a graph by hand, pass its final shape to Evaluate and compare
// this result with a mesh built directly or with coordinates worked out by hand. Keeping it by
// value lets a test evaluate two shapes of one graph and compare them side by side.
struct Result
{
    bool m_Ok = false;
    XPolyMesh m_Data;
    std::string m_Node, m_Reason;
};

// Makes a fresh evaluator for each call, so two shapes of one graph are evaluated independently.
// The node and reason are copied out before that evaluator goes out of scope.
Result Evaluate(const XTestGraph& g, const XTestNode& shape)
{
    Result r;
    XHistoryEvaluator evaluator(g, &shape);
    r.m_Ok = evaluator.Evaluate(r.m_Data);
    r.m_Node = evaluator.FailedNode();
    r.m_Reason = evaluator.Reason();
    std::string why;
    // A mesh is checked for consistency only when the evaluator reports success. A bad one fails
    // the running test here but leaves m_Ok true, so the caller's own checks still run.
    if (r.m_Ok)
    {
        EXPECT_TRUE(CheckPolyMesh(r.m_Data, why)) << why;
    }
    return r;
}

// The default cube, built without a graph, that expected values are measured against: 8 vertices
// at half a unit from the centre, and 6 faces.
XPolyMesh Cube()
{
    return Build("polyCube");
}

TEST(Chain, CreatorThroughGroupsTweaksAndMatrix)
{
    // polyCube1 -> polyTweak1 -> groupParts1 (f[2:5]) -> groupParts2 (f[0:1]) -> transformGeometry1 -> shape
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& tweak = g.Add("polyTweak", "polyTweak1");
    // Entries pair a vertex index with an offset: vertex 0 moves 1 along x and vertex 3 moves 2
    // along z. The vertices left out stay put.
    tweak.m_Arrays["tk"] = {{0, {1, 0, 0}}, {3, {0, 0, 2}}};
    XTestNode& id1 = g.Add("groupId", "groupId1");
    XTestNode& id2 = g.Add("groupId", "groupId2");
    XTestNode& parts1 = g.Add("groupParts", "groupParts1");
    parts1.m_Strings["ic"] = {"f[2:5]"};
    XTestNode& parts2 = g.Add("groupParts", "groupParts2");
    parts2.m_Strings["ic"] = {"f[0:1]"};
    XTestNode& move = g.Add("transformGeometry", "transformGeometry1");
    // The matrix is stored row by row with the translation in the last row, so the 5 at element 13
    // raises the mesh by 5 in y.
    move.m_Numbers["txf"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1};
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    shape.m_Tweaks = {{1, {0, 1, 0}}};
    g.Connect(cube, tweak, "ip");
    g.Connect(tweak, parts1, "ig");
    // The group takes its identity from the groupId node wired to gi, which is why the groups
    // below are found under "groupId1" and "groupId2".
    g.Connect(id1, parts1, "gi");
    g.Connect(parts1, parts2, "ig");
    g.Connect(id2, parts2, "gi");
    g.Connect(parts2, move, "ig");
    g.Connect(move, shape, "i");

    Result r = Evaluate(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    XPolyMesh cubeData = Cube();
    ASSERT_EQ(r.m_Data.m_Points.size(), 8u);
    // Tweak before the matrix, the shape's own pt after it.
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][0], cubeData.m_Points[0][0] + 1);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][1], cubeData.m_Points[0][1] + 5);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[3][2], cubeData.m_Points[3][2] + 2);
    // Vertex 1 has no polyTweak entry, so its height is the cube's -0.5, plus 5 from the matrix,
    // plus 1 from the shape's own tweak.
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[1][1], cubeData.m_Points[1][1] + 5 + 1);
    EXPECT_EQ(r.m_Data.m_FaceVerts, cubeData.m_FaceVerts);
    ASSERT_EQ(r.m_Data.m_Groups.size(), 2u);
    EXPECT_EQ(r.m_Data.m_Groups[0].m_Id, "groupId1");
    // The range f[2:5] includes both ends. Groups are listed in the order the chain adds them, so
    // the one nearer the creator comes first.
    EXPECT_EQ(r.m_Data.m_Groups[0].m_Faces, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(r.m_Data.m_Groups[1].m_Id, "groupId2");
    EXPECT_EQ(r.m_Data.m_Groups[1].m_Faces, (std::vector<int>{0, 1}));
}

TEST(Chain, OrigShapeThroughDeformerTweak)
{
    // The pattern Maya leaves for a deformed mesh: Orig (data) -> groupParts (vtx[*]) -> tweak -> shape.
    XTestGraph g;
    XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
    orig.m_HasData = true;
    orig.m_Data = Cube();
    XTestNode& parts = g.Add("groupParts", "groupParts2");
    parts.m_Strings["ic"] = {"vtx[*]"};
    XTestNode& tweak = g.Add("tweak", "tweak1");
    // The index in vl[0] goes with ip[0]: these offsets apply to the geometry arriving at that
    // input.
    tweak.m_Arrays["vl[0].vt"] = {{7, {0, -1, 0}}};
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    g.Connect(orig, parts, "ig");
    g.Connect(parts, tweak, "ip[0].ig");
    g.Connect(tweak, shape, "i");
    Result r = Evaluate(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    // Vertex 7 starts at y = -0.5 and the deformer tweak lowers it by 1.
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[7][1], -1.5);
    EXPECT_TRUE(r.m_Data.m_Groups.empty()); // vertex sets make no face group

    // An Orig without data of its own passes on its creator's mesh and its own pt.
    XTestGraph h;
    XTestNode& creator = h.Add("polyCube", "polyCube1");
    creator.m_Numbers["w"] = {8};
    XTestNode& bare = h.Add("mesh", "pCubeShape1Orig");
    bare.m_Tweaks = {{0, {0, 0, 1}}};
    XTestNode& top = h.Add("mesh", "pCubeShape1");
    h.Connect(creator, bare, "i");
    h.Connect(bare, top, "i");
    r = Evaluate(h, top);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    // A width of 8 puts vertex 0 at x = -4, which shows the creator's mesh came through. Its z is
    // 0.5 plus the 1 from the bare shape's tweak.
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][0], -4);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[0][2], 1.5);
}

TEST(Chain, DeformerTweakServesEachShapeFromItsOwnInput)
{
    // One tweak deforming two shapes: og[1] comes from ip[1].ig with vl[1].vt, not from the first's.
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& plane = g.Add("polyPlane", "polyPlane1");
    XTestNode& tweak = g.Add("tweak", "tweak1");
    tweak.m_Arrays["vl[0].vt"] = {{0, {0, 5, 0}}};
    tweak.m_Arrays["vl[1].vt"] = {{1, {0, 0, 2}}};
    XTestNode& a = g.Add("mesh", "pCubeShape1");
    XTestNode& b = g.Add("mesh", "pPlaneShape1");
    g.Connect(cube, tweak, "ip[0].ig");
    g.Connect(plane, tweak, "ip[1].ig");
    // The output index chosen here decides which input and which offsets the shape receives, so
    // both connections must name theirs.
    g.Connect(tweak, a, "i", "og[0]");
    g.Connect(tweak, b, "i", "og[1]");
    Result ra = Evaluate(g, a), rb = Evaluate(g, b);
    ASSERT_TRUE(ra.m_Ok && rb.m_Ok) << ra.m_Reason << rb.m_Reason;
    // The vertex count shows that the cube, not the plane, reached the first shape; vertex 0 then
    // rises from -0.5 to 4.5.
    EXPECT_EQ(ra.m_Data.NumPoints(), 8);
    EXPECT_DOUBLE_EQ(ra.m_Data.m_Points[0][1], 4.5);
    EXPECT_EQ(rb.m_Data.NumPoints(), Build("polyPlane").NumPoints());
    EXPECT_DOUBLE_EQ(rb.m_Data.m_Points[1][2], Build("polyPlane").m_Points[1][2] + 2);
    // Had the first input's offsets leaked into the second, the plane's vertex 0 would stand at y
    // = 5.
    EXPECT_DOUBLE_EQ(rb.m_Data.m_Points[0][1], 0);
}

TEST(Chain, SoftEdgeAndUnits)
{
    XTestGraph g;
    g.m_LinearToCm = 2.54; // an inch file
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& soft = g.Add("polySoftEdge", "polySoftEdge1");
    // At 180 degrees no angle between faces counts as too sharp, so the two listed edges soften
    // although cube faces meet at 90.
    soft.m_Numbers["a"] = {180};
    soft.m_Strings["ics"] = {"e[0:1]"};
    XTestNode& move = g.Add("transformGeometry", "transformGeometry1");
    // Scales x by 2 and moves it by 1 file unit, which is 2.54 cm here. Because itf is set below,
    // the inverse is applied: the translation comes off first, then x is halved.
    move.m_Numbers["txf"] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    move.m_Numbers["itf"] = {1};
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    g.Connect(cube, soft, "ip");
    g.Connect(soft, move, "ig");
    g.Connect(move, shape, "i");
    Result r = Evaluate(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    int soft_edges = 0;
    // m_Smooth is a bool and adds 0 or 1. The total of 2 shows that the ten unlisted edges of the
    // cube stayed hard.
    for (const XPolyEdge& e : r.m_Data.m_Edges)
        soft_edges += e.m_Smooth;
    EXPECT_EQ(soft_edges, 2);
    EXPECT_TRUE(r.m_Data.m_Edges[0].m_Smooth && r.m_Data.m_Edges[1].m_Smooth);
    // The default cube is 1 cm whatever the file's unit; its vertex 1 at x = 0.5 cm is moved
    // back by the inverted matrix, whose translation is one inch: (0.5 - 2.54) / 2.
    EXPECT_NEAR(r.m_Data.m_Points[1][0], -1.02, 1e-12);
    // The matrix leaves y alone, so -0.5 also shows that the cube's size was not scaled by the
    // inch unit.
    EXPECT_NEAR(r.m_Data.m_Points[1][1], -0.5, 1e-12);
}

TEST(Chain, PassThroughKeepsEveryUVSet)
{
    // An Orig with map1 and lightmap (current) through a polyTweak that changes nothing.
    XTestGraph g;
    XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
    orig.m_HasData = true;
    orig.m_Data = Cube();
    const int light = orig.m_Data.AddUVSet("lightmap");
    orig.m_Data.m_UVSets[size_t(light)].m_UVs = {{0.25, 0.75}};
    // The new set holds a single UV, so every corner must refer to index 0 for the set to be
    // consistent.
    std::fill(orig.m_Data.m_UVSets[size_t(light)].m_CornerUVs.begin(),
              orig.m_Data.m_UVSets[size_t(light)].m_CornerUVs.end(), 0);
    // The second set is made current so that a chain falling back to the first would be caught by
    // the last check.
    orig.m_Data.m_CurrentUVSet = light;
    XTestNode& tweak = g.Add("polyTweak", "polyTweak1");
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    shape.m_UVSetNames = {"map1", "lightmap"};
    shape.m_CurrentUVSet = "lightmap";
    g.Connect(orig, tweak, "ip");
    g.Connect(tweak, shape, "i");
    Result r = Evaluate(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    ASSERT_EQ(r.m_Data.m_UVSets.size(), 2u);
    EXPECT_EQ(r.m_Data.m_UVSets[0].m_Name, "map1");
    // The default cube's layout has 14 UVs against the single one of lightmap, so the sizes show
    // that neither set was replaced by the other.
    EXPECT_EQ(r.m_Data.m_UVSets[0].m_UVs.size(), 14u);
    EXPECT_EQ(r.m_Data.m_UVSets[1].m_Name, "lightmap");
    ASSERT_EQ(r.m_Data.m_UVSets[1].m_UVs.size(), 1u);
    EXPECT_EQ(r.m_Data.m_UVSets[1].m_UVs[0][1], 0.75);
    EXPECT_EQ(r.m_Data.m_CurrentUVSet, 1);
}

TEST(Chain, SharedCreatorServesEachShapeItsOwn)
{
    // One polyCube feeds aShape (a tweak, its set renamed) and bShape (neither).
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& a = g.Add("mesh", "aShape");
    a.m_Tweaks = {{0, {0, 10, 0}}};
    a.m_UVSetNames = {"aUVs"};
    XTestNode& b = g.Add("mesh", "bShape");
    g.Connect(cube, a, "i");
    g.Connect(cube, b, "i");
    // Both shapes read the same creator. The tweak takes aShape's vertex 0 from -0.5 to 9.5, and
    // bShape must still see -0.5 and the name map1, so per-shape changes must not reach the
    // creator's mesh.
    Result ra = Evaluate(g, a), rb = Evaluate(g, b);
    ASSERT_TRUE(ra.m_Ok && rb.m_Ok);
    EXPECT_DOUBLE_EQ(ra.m_Data.m_Points[0][1], 9.5);
    EXPECT_DOUBLE_EQ(rb.m_Data.m_Points[0][1], -0.5);
    EXPECT_EQ(ra.m_Data.m_UVSets[0].m_Name, "aUVs");
    EXPECT_EQ(rb.m_Data.m_UVSets[0].m_Name, "map1");
}

TEST(Chain, OneResultFeedsTwoInputsOfANode)
{
    // A node read twice within one evaluation is evaluated once and handed to both readers.
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& tweak = g.Add("polyTweak", "polyTweak1");
    tweak.m_Arrays["tk"] = {{2, {0, 0, 1}}};
    XTestNode& left = g.Add("groupParts", "groupParts1");
    left.m_Strings["ic"] = {"f[0]"};
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    XTestNode& other = g.Add("mesh", "pCubeShape2");
    g.Connect(cube, tweak, "ip");
    g.Connect(tweak, left, "ig");
    g.Connect(tweak, other, "i");
    g.Connect(left, shape, "i");
    // The branches split after the tweak: both see vertex 2 moved from z = 0.5 to 1.5, but the
    // face group made by groupParts1 belongs to the first shape alone.
    Result r = Evaluate(g, shape), s = Evaluate(g, other);
    ASSERT_TRUE(r.m_Ok && s.m_Ok);
    EXPECT_DOUBLE_EQ(r.m_Data.m_Points[2][2], 1.5);
    EXPECT_DOUBLE_EQ(s.m_Data.m_Points[2][2], 1.5);
    EXPECT_EQ(r.m_Data.m_Groups.size(), 1u);
    EXPECT_TRUE(s.m_Data.m_Groups.empty());
}

// Without .a a polySoftEdge hardens what meets at more than 30 degrees: an 11-sided cylinder's
// sides meet at 32.7 and stay hard, a 13-sided one's at 27.7 and soften; caps stay hard at 90.
TEST(Chain, SoftEdgeWithoutAnAngleTakesThirty)
{
    // An n-sided cylinder has n side edges and 2n cap edges. For 11 sides, 360 / 11 = 32.7 exceeds
    // 30, so 11 + 22 = 33 stay hard; for 13 sides, 27.7 does not, so only the 26 cap edges do.
    for (const auto& [sides, hard] : {std::pair<int, int>{11, 33}, {13, 26}})
    {
        SCOPED_TRACE(std::to_string(sides) + " sides");
        XTestGraph g;
        XTestNode& cylinder = g.Add("polyCylinder", "polyCylinder1");
        cylinder.m_Numbers["sa"] = {double(sides)};
        XTestNode& soft = g.Add("polySoftEdge", "polySoftEdge1");
        XTestNode& shape = g.Add("mesh", "pCylinderShape1");
        g.Connect(cylinder, soft, "ip");
        g.Connect(soft, shape, "i");
        Result r = Evaluate(g, shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
        int hardEdges = 0;
        for (const XPolyEdge& e : r.m_Data.m_Edges)
            hardEdges += !e.m_Smooth;
        EXPECT_EQ(hardEdges, hard);
    }
}

// One chain that must stop: build wires the nodes onto a shape the test has already added, and
// node and reason are the expected report. The builders capture nothing, which lets the lambdas
// convert to plain function pointers. The name also becomes part of the gtest test name, so it
// must be unique and use letters, digits and underscores.
struct Stop
{
    const char* name;
    void (*build)(XTestGraph& g, XTestNode& shape);
    const char* node;
    const char* reason;
};

// gtest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const Stop& s, std::ostream* os)
{
    *os << s.name;
}

class ChainStops : public testing::TestWithParam<Stop>
{
};

const Stop kStops[] = {
    {"modelling_node",
     [](XTestGraph& g, XTestNode& shape)
     {
         // The unsupported node sits in the middle of the chain, so the report must name
         // polyReduce1 and not the groupParts1 that reads from it.
         XTestNode& cube = g.Add("polyCube", "polyCube1");
         XTestNode& reduce = g.Add("polyReduce", "polyReduce1");
         XTestNode& parts = g.Add("groupParts", "groupParts1");
         parts.m_Strings["ic"] = {"f[0]"};
         g.Connect(cube, reduce, "ip");
         g.Connect(reduce, parts, "ig");
         g.Connect(parts, shape, "i");
     },
     "polyReduce1", "is not evaluated"},
    {"deformer_first_from_the_mesh",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
         orig.m_HasData = true;
         orig.m_Data = Cube();
         XTestNode& tweak = g.Add("tweak", "tweak1");
         // The tweak below the ffd is a node that can be evaluated, so the refusal has to come
         // from the ffd itself.
         XTestNode& ffd = g.Add("ffd", "ffd1");
         g.Connect(orig, tweak, "ip[0].ig");
         g.Connect(tweak, ffd, "ip[0].ig");
         g.Connect(ffd, shape, "i");
     },
     "ffd1", "is not evaluated"},
    {"bad_creator_values",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& sphere = g.Add("polySphere", "polySphere1");
         sphere.m_Numbers["sa"] = {1e9};
         g.Connect(sphere, shape, "i");
     },
     "polySphere1", "subdivisionsAxis (sa) must be a whole number from 3 to 2097152"},
    {"group_beyond_the_faces",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& cube = g.Add("polyCube", "polyCube1");
         XTestNode& parts = g.Add("groupParts", "groupParts1");
         // The cube's faces run from 0 to 5, so index 9 is out of range; the reason quotes the
         // component as it was written.
         parts.m_Strings["ic"] = {"f[9]"};
         g.Connect(cube, parts, "ig");
         g.Connect(parts, shape, "i");
     },
     "groupParts1", "inputComponents (ic): component \"f[9]\" is beyond the 6 faces"},
    {"pass_through_without_input",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& parts = g.Add("groupParts", "groupParts1");
         g.Connect(parts, shape, "i");
     },
     "groupParts1", "has no input geometry"},
    {"intermediate_without_anything",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
         g.Connect(orig, shape, "i");
     },
     "pCubeShape1Orig", "has no geometry"},
    {"broken_source_shape",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
         // The graph reports this shape's own data as unreadable, and that text is expected back
         // unchanged as the reason.
         orig.m_Broken = "edge 40 is out of range";
         g.Connect(orig, shape, "i");
     },
     "pCubeShape1Orig", "edge 40 is out of range"},
    {"inconsistent_source_shape",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
         orig.m_HasData = true;
         orig.m_Data = Cube();
         // A cube has edges 0 to 11, so 40 names none. Unlike the case above, the data is handed
         // over as good and it is the consistency check on the result that catches it.
         orig.m_Data.m_FaceEdges[0] = 40;
         g.Connect(orig, shape, "i");
     },
     "pCubeShape1Orig", "makes a broken mesh (a face names an edge that does not exist)"},
    {"loop",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& a = g.Add("groupParts", "groupParts1");
         XTestNode& b = g.Add("polyTweak", "polyTweak1");
         // Each of the two nodes takes its input from the other, so the walk up from the shape
         // never reaches a creator. The report names groupParts1, the node the shape reads.
         g.Connect(b, a, "ig");
         g.Connect(a, b, "ip");
         g.Connect(a, shape, "i");
     },
     "groupParts1", "is in a history loop or a chain of more than 1000 nodes"},
    {"singular_inverse",
     [](XTestGraph& g, XTestNode& shape)
     {
         XTestNode& cube = g.Add("polyCube", "polyCube1");
         XTestNode& move = g.Add("transformGeometry", "transformGeometry1");
         // Sixteen zeros give a matrix with determinant 0. It is the itf flag on the next line
         // that makes this matter, since it asks for the inverse.
         move.m_Numbers["txf"] = std::vector<double>(16, 0);
         move.m_Numbers["itf"] = {1};
         g.Connect(cube, move, "ig");
         g.Connect(move, shape, "i");
     },
     "transformGeometry1", "transform (txf) cannot be inverted"},
    {"no_input", [](XTestGraph&, XTestNode&) {}, "pCubeShape1", "has no input mesh"},
};

TEST_P(ChainStops, NameTheNodeAndGiveNoGeometry)
{
    const Stop& s = GetParam();
    XTestGraph g;
    // The shape is added before build runs and has the same name in each case; the "no_input" row
    // wires nothing and expects this very node to be named.
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    s.build(g, shape);
    Result r = Evaluate(g, shape);
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Node, s.node);
    // The reason is compared as a whole string, so rewording a message in the evaluator means
    // changing the table too.
    EXPECT_EQ(r.m_Reason, s.reason);
}

INSTANTIATE_TEST_SUITE_P(History, ChainStops, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<Stop>& i) { return std::string(i.param.name); });

TEST(Chain, ChainJustBelowTheLimitEvaluates)
{
    // Walked without nesting a call per node, so sanitizer builds keep their stack too.
    XTestGraph g;
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    XTestNode* below = &g.Add("polyCube", "polyCube1");
    // The creator plus kMaxHistoryDepth - 1 tweaks puts exactly kMaxHistoryDepth nodes above the
    // shape, the longest chain expected to work.
    for (int i = 0; i < kMaxHistoryDepth - 1; ++i)
    {
        XTestNode& t = g.Add("polyTweak", "polyTweak" + std::to_string(i));
        // The small step makes the final height count the nodes: a tweak skipped or applied twice
        // would shift the sum by 0.001, far beyond the tolerance below.
        t.m_Arrays["tk"] = {{0, {0, 0.001, 0}}};
        g.Connect(*below, t, "ip");
        below = &t;
    }
    g.Connect(*below, shape, "i");
    Result r = Evaluate(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
    // With the limit at 1000, 999 steps raise vertex 0 from -0.5 to 0.499. The comparison is
    // approximate because adding 0.001 repeatedly gathers rounding error.
    EXPECT_NEAR(r.m_Data.m_Points[0][1], -0.5 + 0.001 * (kMaxHistoryDepth - 1), 1e-9);
}

TEST(Chain, LongChainStopsAtTheLimit)
{
    XTestGraph g;
    XTestNode& shape = g.Add("mesh", "pCubeShape1");
    XTestNode* below = &g.Add("polyCube", "polyCube1");
    // There is no loop here, just more nodes than the limit allows. The reason is the same as for
    // a real loop, since its wording covers both.
    for (int i = 0; i < kMaxHistoryDepth + 5; ++i)
    {
        XTestNode& t = g.Add("polyTweak", "polyTweak" + std::to_string(i));
        g.Connect(*below, t, "ip");
        below = &t;
    }
    g.Connect(*below, shape, "i");
    Result r = Evaluate(g, shape);
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Reason, "is in a history loop or a chain of more than 1000 nodes");
}

// A mesh numbered by a rule of ours passes through whatever does not address its components by
// index, carrying the mark, and stops at whatever does.
struct Addressing
{
    const char* name;
    // Sets attributes only; the test makes the connections itself, because the input plug depends
    // on the node type.
    void (*build)(XTestNode& node, XTestNode& shape);
    const char* type;
    const char* reason;      // empty: evaluates
    bool edgesOnly = false; // the points and faces are Maya's, only the edges ours
};

// A tweak with a zero offset moves nothing and e[*] names no single index, so both pass. The
// edges-only rows show that the marks are separate: f[0] is accepted when just the edges carry
// one, while e[1] is refused.
const Addressing kAddressing[] = {
    {"zero_tweak", [](XTestNode& n, XTestNode&) { n.m_Arrays["tk"] = {{1, {0, 0, 0}}}; }, "polyTweak", ""},
    {"whole_list", [](XTestNode& n, XTestNode&) { n.m_Strings["ics"] = {"e[*]"}; }, "polySoftEdge", ""},
    {"tweak_by_index", [](XTestNode& n, XTestNode&) { n.m_Arrays["tk"] = {{1, {0, 1, 0}}}; }, "polyTweak",
     "tweak (tk) moves components by index, and bool1 numbered them by a rule not shown to be Maya's"},
    {"faces_by_index", [](XTestNode& n, XTestNode&) { n.m_Strings["dc"] = {"f[0]"}; }, "deleteComponent",
     "deleteComponents (dc) names components by index, and bool1 numbered them by a rule not shown to be Maya's"},
    {"shape_tweak",
     [](XTestNode&, XTestNode& shape) { shape.m_Tweaks = {{2, {1, 0, 0}}}; }, "polyTweak",
     "its vertices are numbered by a rule not shown to be Maya's, and pCubeShape1's tweaks (pt) move them by index"},
    {"shape_on_the_way_tweak", [](XTestNode& n, XTestNode&) { n.m_Tweaks = {{2, {1, 0, 0}}}; }, "mesh",
     "tweaks (pt) move components by index, and bool1 numbered them by a rule not shown to be Maya's"},
    {"edges_only_faces_by_index", [](XTestNode& n, XTestNode&) { n.m_Strings["dc"] = {"f[0]"}; }, "deleteComponent", "",
     true},
    {"edges_only_edges_by_index", [](XTestNode& n, XTestNode&) { n.m_Strings["ics"] = {"e[1]"}; }, "polySoftEdge",
     "inputComponents (ics) names components by index, and bool1 numbered them by a rule not shown to be Maya's",
     true},
};

TEST(Chain, OurNumberingStopsOnlyWhereItIsAddressedByIndex)
{
    for (const Addressing& a : kAddressing)
    {
        SCOPED_TRACE(a.name);
        XTestGraph g;
        XTestNode& orig = g.Add("mesh", "pCubeShape1Orig");
        orig.m_HasData = true;
        orig.m_Data = Cube();
        // The edge mark is set alone here, whereas MarkNumberedBy covers the whole mesh, including
        // the UV ids checked at the end of the loop.
        if (a.edgesOnly)
            orig.m_Data.m_EdgesNumberedBy = "bool1";
        else
            MarkNumberedBy(orig.m_Data, "bool1");
        XTestNode& step = g.Add(a.type, "step1");
        XTestNode& shape = g.Add("mesh", "pCubeShape1");
        a.build(step, shape);
        // Copied into a std::string so that == compares the text; on two const char pointers it
        // would compare addresses.
        const std::string type = a.type;
        g.Connect(orig, step, type == "deleteComponent" ? "ig" : type == "mesh" ? "i" : "ip");
        g.Connect(step, shape, "i");
        Result r = Evaluate(g, shape);
        // An empty reason marks a row that must evaluate. A refused row ends with the continue
        // below, as it has no mesh to examine.
        if (*a.reason)
        {
            EXPECT_FALSE(r.m_Ok);
            EXPECT_EQ(r.m_Reason, a.reason);
            continue;
        }
        ASSERT_TRUE(r.m_Ok) << r.m_Node << " " << r.m_Reason;
        // The mark must outlive the step: if a pass-through node dropped it, a later node could
        // address components by index unnoticed.
        EXPECT_EQ(a.edgesOnly ? r.m_Data.m_EdgesNumberedBy : r.m_Data.m_NumberedBy, "bool1");
        if (!a.edgesOnly)
        {
            EXPECT_EQ(r.m_Data.m_UVSets.at(0).m_IdsNumberedBy, "bool1");
        }
    }
}

} // namespace
