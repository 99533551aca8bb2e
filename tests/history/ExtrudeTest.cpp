// polyExtrudeFace and polyExtrudeEdge: results written out by hand on small meshes (new
// vertices, edges and faces by number), a tweak after an extrude, the stored-box check, and
// the refusals.
#include "maya/history/XExtrude.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A grid of quads in the XZ plane facing +Y: vertex r * (columns + 1) + c at (c, 0, -r), faces
// row by row, edges in the order the faces meet them.
XPolyMesh Grid(int columns, int rows)
{
    XPolyMesh mesh;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            mesh.m_Points.push_back({double(c), 0, double(-r)});
    const int w = columns + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            EXPECT_GE(mesh.AddFace({r * w + c, r * w + c + 1, (r + 1) * w + c + 1, (r + 1) * w + c}, true), 0);
    return mesh;
}

// A lone quad far off, appended: its vertices 4 and edges 4 come after the mesh's own, and an
// extrude of the rest no longer takes every face (which keeps a shell, see below).
XPolyMesh WithSpare(XPolyMesh mesh)
{
    const int v = mesh.NumPoints();
    for (const XVec3& p : std::vector<XVec3>{{10, 0, 0}, {11, 0, 0}, {11, 0, -1}, {10, 0, -1}})
        mesh.m_Points.push_back(p);
    EXPECT_GE(mesh.AddFace({v, v + 1, v + 2, v + 3}, true), 0);
    return mesh;
}

void ExpectEdge(const XPolyMesh& mesh, int e, int from, int to)
{
    ASSERT_LT(e, mesh.NumEdges());
    EXPECT_EQ(mesh.m_Edges[size_t(e)].m_From, from) << "edge " << e;
    EXPECT_EQ(mesh.m_Edges[size_t(e)].m_To, to) << "edge " << e;
}

XExtrudeSettings Up(double distance)
{
    XExtrudeSettings s;
    s.m_LocalTranslate = {0, 0, distance};
    return s;
}

// polyCube1 -> polyExtrudeFace1 (f[1], lt z) [-> polyTweak1] -> shape, as a file would hold it.
struct CubeChain
{
    XTestGraph g;
    XTestNode* cube;
    XTestNode* extrude;
    XTestNode* shape;

    explicit CubeChain(const std::vector<std::string>& faces = {"f[1]"})
    {
        cube = &g.Add("polyCube", "polyCube1");
        extrude = &g.Add("polyExtrudeFace", "polyExtrudeFace1");
        extrude->m_Strings["ics"] = faces;
        extrude->m_Numbers["lt"] = {0, 0, 1};
        extrude->m_Numbers["ws"] = {1};
        extrude->m_Numbers["ix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        shape = &g.Add("mesh", "pCubeShape1");
        g.Connect(*cube, *extrude, "ip");
        g.Connect(*extrude, *shape, "i");
    }
    bool Run(XPolyMesh& out, std::string& reason) { return EvaluateShape(g, *shape, out, reason); }
};

TEST(Extrude, OneCubeFace)
{
    // Cube face 1 is the top, 2 3 5 4; its edges reach 2, 3, then 5, then 4.
    XPolyMesh mesh = Build("polyCube");
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {1}, Up(1), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 12);
    EXPECT_EQ(mesh.NumFaces(), 10);
    EXPECT_EQ(mesh.NumEdges(), 20);
    ExpectPoint(mesh, 8, {-0.5, 1.5, 0.5});
    ExpectPoint(mesh, 9, {0.5, 1.5, 0.5});
    ExpectPoint(mesh, 10, {0.5, 1.5, -0.5});
    ExpectPoint(mesh, 11, {-0.5, 1.5, -0.5});
    ExpectPoint(mesh, 2, {-0.5, 0.5, 0.5}); // the base stays
    EXPECT_EQ(Face(mesh, 1), (std::vector<int>{8, 9, 10, 11}));
    // One side per outline edge, in the cap's order, rising from it.
    EXPECT_EQ(Face(mesh, 6), (std::vector<int>{2, 3, 9, 8}));
    EXPECT_EQ(Face(mesh, 7), (std::vector<int>{3, 5, 10, 9}));
    EXPECT_EQ(Face(mesh, 8), (std::vector<int>{5, 4, 11, 10}));
    EXPECT_EQ(Face(mesh, 9), (std::vector<int>{4, 2, 8, 11}));
    // Side by side: the rising edges it lacks (the base edge's start first, running up), then
    // its cap edge, which runs as the edge it copies (edge 2 runs 4 -> 5).
    ExpectEdge(mesh, 12, 2, 8);
    ExpectEdge(mesh, 13, 3, 9);
    ExpectEdge(mesh, 14, 8, 9);
    ExpectEdge(mesh, 15, 5, 10);
    ExpectEdge(mesh, 16, 9, 10);
    ExpectEdge(mesh, 17, 4, 11);
    ExpectEdge(mesh, 18, 11, 10);
    ExpectEdge(mesh, 19, 8, 11);
    // The cap's corners (UVs 2 3 5 4) take copies 14 to 17 in corner order; each side runs
    // from the old ids at its base to the new at its top.
    const XPolyUVSet& set = mesh.m_UVSets[0];
    ASSERT_EQ(set.m_UVs.size(), 18u);
    EXPECT_EQ(set.m_UVs[14], set.m_UVs[2]);
    EXPECT_EQ(set.m_UVs[17], set.m_UVs[4]);
    const std::vector<std::vector<int>> uvs = {
        {14, 15, 16, 17}, {2, 3, 15, 14}, {3, 5, 16, 15}, {5, 4, 17, 16}, {4, 2, 14, 17}};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(FaceOf(mesh, set.m_CornerUVs, k == 0 ? 1 : 5 + k), uvs[size_t(k)]) << k;
    EXPECT_TRUE(set.m_IdsNumberedBy.empty());
}

TEST(Extrude, TweakAfterwardsMovesTheNewCorner)
{
    CubeChain chain;
    XTestNode& tweak = chain.g.Add("polyTweak", "polyTweak1");
    tweak.m_Arrays["tk"] = {{9, {0, 2, 0}}};
    chain.g.Connect(*chain.extrude, tweak, "ip");
    chain.g.Connect(tweak, *chain.shape, "i");
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(chain.Run(mesh, why)) << why;
    ExpectPoint(mesh, 9, {0.5, 3.5, 0.5});
    ExpectPoint(mesh, 8, {-0.5, 1.5, 0.5});
}

TEST(Extrude, PiecesTogetherAndApart)
{
    // Two faces side by side: together they share the copies of 1 and 4 and their inner edge.
    // The spare quad (vertices 6..9, face 2, edges 7..10) puts the copies at 10.
    XPolyMesh together = WithSpare(Grid(2, 1));
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(together, {0, 1}, Up(1), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(together, why)) << why;
    EXPECT_EQ(together.NumPoints(), 16);
    EXPECT_EQ(together.NumFaces(), 9);
    EXPECT_EQ(Face(together, 0), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(Face(together, 1), (std::vector<int>{11, 14, 15, 12}));
    EXPECT_EQ(Face(together, 3), (std::vector<int>{0, 1, 11, 10}));
    EXPECT_EQ(Face(together, 8), (std::vector<int>{5, 4, 12, 15}));
    // The inner edge 1 (1 4) gets its copy in the turn of face 0's corners, after the first
    // side's three edges and the rising edge its end 4 still lacks; the original goes and
    // later edges move down.
    EXPECT_EQ(together.NumEdges(), 23);
    ExpectEdge(together, 1, 4, 3);
    ExpectEdge(together, 12, 10, 11);
    ExpectEdge(together, 13, 4, 12);
    ExpectEdge(together, 14, 11, 12);
    ExpectEdge(together, 15, 3, 13);
    ExpectPoint(together, 12, {1, 1, -1});

    // Apart, each face has its own copies and four sides.
    XPolyMesh apart = WithSpare(Grid(2, 1));
    XExtrudeSettings s = Up(1);
    s.m_KeepFacesTogether = false;
    ASSERT_TRUE(ExtrudeFaces(apart, {0, 1}, s, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(apart, why)) << why;
    EXPECT_EQ(apart.NumPoints(), 18);
    EXPECT_EQ(apart.NumFaces(), 11);
    EXPECT_EQ(Face(apart, 0), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(Face(apart, 1), (std::vector<int>{14, 15, 16, 17}));
    EXPECT_EQ(Face(apart, 4), (std::vector<int>{1, 4, 12, 11}));
    EXPECT_EQ(Face(apart, 10), (std::vector<int>{4, 1, 14, 17}));
}

TEST(Extrude, InnerVertexLeavesAndLaterVerticesMoveDown)
{
    // A 2 x 2 grid and the spare quad (9..12): nine copies are made (0 1 4 3 2 5 7 6 8 in
    // edge order), the centre 4 is then used by nothing and goes, so 5..12 become 4..11 and
    // the copies start at 12.
    XPolyMesh mesh = WithSpare(Grid(2, 2));
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {0, 1, 2, 3}, Up(2), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 21);
    EXPECT_EQ(mesh.NumFaces(), 13);
    EXPECT_EQ(mesh.NumEdges(), 32);
    ExpectPoint(mesh, 4, {2, 0, -1});  // old 5
    ExpectPoint(mesh, 14, {1, 2, -1}); // the copy of the centre
    ExpectPoint(mesh, 20, {2, 2, -2}); // the copy of old 8
    EXPECT_EQ(Face(mesh, 0), (std::vector<int>{12, 13, 14, 15}));
    EXPECT_EQ(Face(mesh, 3), (std::vector<int>{14, 17, 20, 18}));
}

TEST(Extrude, MirroredObjectMovesAlongItsWorldNormal)
{
    // A matrix of scale -2 keeps the winding's normal in world space, so the top face goes
    // down in object space; lengths are world lengths.
    XPolyMesh mesh = Build("polyCube");
    XExtrudeSettings s = Up(1);
    s.m_World = {-2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1};
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {1}, s, why)) << why;
    ExpectPoint(mesh, 8, {-0.5, 0, 0.5});
}

TEST(Extrude, ScaleAndSidewaysMoveInThePiecesFrame)
{
    // The top's frame: x along its first edge (2 -> 3, world +X), y = z x x (world -Z).
    XPolyMesh mesh = Build("polyCube");
    XExtrudeSettings s = Up(0);
    s.m_LocalScale = {0.5, 0.5, 1};
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {1}, s, why)) << why;
    ExpectPoint(mesh, 8, {-0.25, 0.5, 0.25});
    ExpectPoint(mesh, 10, {0.25, 0.5, -0.25});

    mesh = Build("polyCube");
    s = Up(0);
    s.m_LocalTranslate = {0.25, 0.5, 0};
    ASSERT_TRUE(ExtrudeFaces(mesh, {1}, s, why)) << why;
    ExpectPoint(mesh, 8, {-0.25, 0.5, 0});
}

TEST(Extrude, BentPieceMovesEachVertexByTheMeanOfItsFacesNormals)
{
    // The cube's front (0 1 3 2, +Z) and top (2 3 5 4, +Y) as one piece: the shared corners 2
    // and 3 move by the mean of +Z and +Y, half of each and not a unit length, the others by
    // their one face's normal. Box checks after cylinder bands pushed out need the shorter move.
    XPolyMesh mesh = Build("polyCube");
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {0, 1}, Up(1), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    const std::vector<int> front = Face(mesh, 0), top = Face(mesh, 1);
    ASSERT_EQ(front.size(), 4u);
    ASSERT_EQ(top.size(), 4u);
    ExpectPoint(mesh, front[0], {-0.5, -0.5, 1.5});
    ExpectPoint(mesh, front[1], {0.5, -0.5, 1.5});
    ExpectPoint(mesh, front[2], {0.5, 1, 1});
    ExpectPoint(mesh, front[3], {-0.5, 1, 1});
    EXPECT_EQ(top[0], front[3]);
    EXPECT_EQ(top[1], front[2]);
    ExpectPoint(mesh, top[2], {0.5, 1.5, -0.5});
    ExpectPoint(mesh, top[3], {-0.5, 1.5, -0.5});
}

TEST(Extrude, OffsetInsetsTheOutline)
{
    // A trapezoid facing +Y with corners of 90, 45, 135 and 90 degrees, inset by 0.1. The
    // right and blunt corners take the mitre, so edges stay parallel; the sharp corner at B
    // moves 0.1 / cos(22.5 degrees) along its bisector, not the mitre's 0.1 / sin(22.5).
    XPolyMesh mesh;
    mesh.m_Points = {{0, 0, 0}, {2, 0, 0}, {1, 0, -1}, {0, 0, -1}};
    ASSERT_EQ(mesh.AddFace({0, 1, 2, 3}, true), 0);
    XExtrudeSettings s;
    s.m_Offset = 0.1;
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {0}, s, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    const std::vector<int> cap = Face(mesh, 0);
    ASSERT_EQ(cap.size(), 4u);
    ExpectPoint(mesh, cap[0], {0.1, 0, -0.1});
    ExpectPoint(mesh, cap[1], {1.9, 0, -(std::sqrt(2.0) - 1) / 10});
    ExpectPoint(mesh, cap[2], {1.1 - 0.1 * std::sqrt(2.0), 0, -0.9});
    ExpectPoint(mesh, cap[3], {0.1, 0, -0.9});
}

TEST(Extrude, EdgeOnAPlaneBorder)
{
    // Edge 0 runs 0 -> 1 in face 0, so its quad runs 1 -> 0 and rises; the rising edges come
    // first, then the new border.
    XPolyMesh mesh = Grid(1, 1);
    XExtrudeSettings s;
    s.m_Translate = {0, 0, 1};
    std::string why;
    ASSERT_TRUE(ExtrudeEdges(mesh, {0}, s, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 6);
    EXPECT_EQ(mesh.NumFaces(), 2);
    ExpectPoint(mesh, 4, {0, 0, 1});
    ExpectPoint(mesh, 5, {1, 0, 1});
    EXPECT_EQ(Face(mesh, 1), (std::vector<int>{1, 0, 4, 5}));
    ExpectEdge(mesh, 4, 0, 4);
    ExpectEdge(mesh, 5, 1, 5);
    ExpectEdge(mesh, 6, 4, 5);

    // Two joined border edges share the copy of their common vertex.
    XPolyMesh two = Grid(2, 1);
    ASSERT_TRUE(ExtrudeEdges(two, {0, 4}, s, why)) << why; // 0 -> 1, 1 -> 2
    ASSERT_TRUE(CheckPolyMesh(two, why)) << why;
    EXPECT_EQ(two.NumPoints(), 9);
    EXPECT_EQ(Face(two, 2), (std::vector<int>{1, 0, 6, 7}));
    EXPECT_EQ(Face(two, 3), (std::vector<int>{2, 1, 7, 8}));
}

// An edge between two faces gets a fin: the same copies, edges and quad as a border edge, the
// quad against the lower face's direction, raised by lt.z along the mean of the two faces'
// normals (Hammer 2's first edge extrude; its cap edge's box in the next extrude checks it).
// On a border, lt.y moves away from the face, in its plane.
TEST(Extrude, EdgeLocalMoves)
{
    const char* kSideways = "localTranslate (lt) along the edge, or sideways off a fin or several edges, is not evaluated";
    XPolyMesh cube = Build("polyCube"); // edge 0 runs 0 -> 1 in the front face, 1 -> 0 in the bottom
    XExtrudeSettings s;
    s.m_LocalTranslate = {0, 0, std::sqrt(2.0)};
    std::string why;
    ASSERT_TRUE(ExtrudeEdges(cube, {0}, s, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(cube, why, false)) << why;
    EXPECT_EQ(cube.NumPoints(), 10);
    EXPECT_EQ(cube.NumFaces(), 7);
    ExpectPoint(cube, 8, {-0.5, -1.5, 1.5});
    ExpectPoint(cube, 9, {0.5, -1.5, 1.5});
    EXPECT_EQ(Face(cube, 6), (std::vector<int>{1, 0, 8, 9}));
    ExpectEdge(cube, 14, 8, 9);

    // Edge 0 of a quad facing +y, the quad behind it (-z): out along +z, as a move of (0, 0, 1).
    XPolyMesh quad = Grid(1, 1);
    s.m_LocalTranslate = {0, 2, 0};
    ASSERT_TRUE(ExtrudeEdges(quad, {0}, s, why)) << why;
    ExpectPoint(quad, 4, {0, 0, 2});
    ExpectPoint(quad, 5, {1, 0, 2});

    // Two joined edges of a flat strip and the edge inside a folded one (a right angle along
    // x = 1): each copy rises along the mean of its edges' normals.
    XPolyMesh strip = Grid(2, 1);
    s.m_LocalTranslate = {0, 0, 2};
    ASSERT_TRUE(ExtrudeEdges(strip, {0, 4}, s, why)) << why; // 0 -> 1, 1 -> 2
    for (int v = 0; v < 3; ++v)
        ExpectPoint(strip, 6 + v, {double(v), 2, 0});
    XPolyMesh folded = Grid(2, 1);
    for (int v : {2, 5})
        folded.m_Points[size_t(v)] = {1, -1, folded.m_Points[size_t(v)][2]}; // face 1 hangs down
    ASSERT_TRUE(ExtrudeEdges(folded, {0, 4}, s, why)) << why;
    ExpectPoint(folded, 6, {0, 2, 0});
    ExpectPoint(folded, 7, {1 + std::sqrt(2.0), std::sqrt(2.0), 0}); // along the mean of +y and +x
    ExpectPoint(folded, 8, {3, -1, 0});

    const struct
    {
        XPolyMesh m_Mesh;
        std::vector<int> m_Edges;
        XVec3 m_Move;
        const char* m_Reason;
    } rows[] = {
        {Grid(1, 1), {0}, {1, 0, 0}, kSideways},
        {Build("polyCube"), {0}, {0, 1, 0}, kSideways},
        {Grid(2, 1), {0, 4}, {0, 1, 0}, kSideways},
        {cube, {0}, {0, 0, 1}, "edge 0 has more than two faces"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Reason);
        XPolyMesh mesh = row.m_Mesh;
        s.m_LocalTranslate = row.m_Move;
        EXPECT_FALSE(ExtrudeEdges(mesh, row.m_Edges, s, why));
        EXPECT_EQ(why, row.m_Reason);
    }
    // A fin of no length, extruded again from its cap edge: its face has no normal.
    XPolyMesh flat = Build("polyCube");
    ASSERT_TRUE(ExtrudeEdges(flat, {0}, XExtrudeSettings(), why)) << why;
    s.m_LocalTranslate = {0, 0, 1};
    EXPECT_FALSE(ExtrudeEdges(flat, {14}, s, why));
    EXPECT_EQ(why, "edge 14 has no direction to move along (its faces have no area)");
}

TEST(Extrude, SideFacesJoinTheirFacesGroups)
{
    XPolyMesh mesh = Build("polyCube");
    mesh.m_Groups.push_back({"groupId1", {1}});
    mesh.m_Groups.push_back({"groupId2", {0, 2, 3, 4, 5}});
    std::string why;
    ASSERT_TRUE(ExtrudeFaces(mesh, {1}, Up(1), why)) << why;
    EXPECT_EQ(mesh.m_Groups[0].m_Faces, (std::vector<int>{1, 6, 7, 8, 9}));
    EXPECT_EQ(mesh.m_Groups[1].m_Faces, (std::vector<int>{0, 2, 3, 4, 5}));
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
}

TEST(Extrude, StoredBoxChecksTheInput)
{
    // Side face 6 of the first extrude (2 3 9 8) spans y 0.5 .. 1.5 at z 0.5.
    CubeChain chain;
    XTestNode& second = chain.g.Add("polyExtrudeFace", "polyExtrudeFace2");
    second.m_Strings["ics"] = {"f[6]"};
    second.m_Numbers["cbn"] = {-0.5, 0.5, 0.5};
    second.m_Numbers["cbx"] = {0.5, 1.5, 0.5};
    chain.g.Connect(*chain.extrude, second, "ip");
    chain.g.Connect(second, *chain.shape, "i");
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(chain.Run(mesh, why)) << why;
    EXPECT_EQ(mesh.NumFaces(), 14);

    // A box that the input does not fill (as after wrong numbering upstream) stops the mesh.
    second.m_Numbers["cbx"] = {0.5, 1.6, 0.5};
    EXPECT_FALSE(chain.Run(mesh, why));
    EXPECT_EQ(why, "polyExtrudeFace2: its input does not match the box it stored (input -0.5 0.5 0.5 .. 0.5 "
                   "1.5 0.5, stored -0.5 0.5 0.5 .. 0.5 1.6 0.5)");

    // The stored box is in the file's unit: metres here.
    chain.g.m_LinearToCm = 100;
    second.m_Numbers["cbn"] = {-0.005, 0.005, 0.005};
    second.m_Numbers["cbx"] = {0.005, 0.015, 0.005};
    chain.extrude->m_Numbers["lt"] = {0, 0, 0.01};
    EXPECT_TRUE(chain.Run(mesh, why)) << why;
}

TEST(Extrude, BoxTolerance)
{
    const XVec3 lo{10, 20, 30}, hi{11, 21, 31};
    EXPECT_TRUE(BoxesAgree({10 + 5e-6, 20, 30}, hi, lo, hi));
    EXPECT_FALSE(BoxesAgree({10 + 5e-3, 20, 30}, hi, lo, hi));
    // Far from the origin, single precision's steps are allowed for.
    EXPECT_TRUE(BoxesAgree({1e5 + 0.05, 0, 0}, {1e5 + 1, 1, 1}, {1e5, 0, 0}, {1e5 + 1, 1, 1}));
}

struct BadExtrude
{
    const char* m_Name;
    std::vector<std::string> m_Faces;
    std::vector<std::pair<const char*, std::vector<double>>> m_Attrs;
    const char* m_Reason;
};

void PrintTo(const BadExtrude& c, std::ostream* os)
{
    *os << c.m_Name;
}

const double kNaN = std::nan("");

const BadExtrude kBadExtrudes[] = {
    {"FaceOutOfRange", {"f[6]"}, {}, "inputComponents (ics): component \"f[6]\" is beyond the 6 faces"},
    {"BillionDivisions", {"f[1]"}, {{"d", {1e9}}}, "divisions (d) must be a whole number from 1 to 2097152"},
    {"TwoDivisions", {"f[1]"}, {{"d", {2}}}, "divisions (d) other than 1 are not evaluated"},
    {"NaNMatrix", {"f[1]"}, {{"ix", {1, 0, 0, 0, 0, kNaN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}},
     "inputMatrix (ix) must hold finite numbers"},
    {"SingularMatrix", {"f[1]"}, {{"ix", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}},
     "its world matrix cannot be inverted"},
    {"FacesApart", {"f[1]"}, {{"kft", {0}}}, "keepFacesTogether (kft) off is not evaluated"},
    {"Thickness", {"f[1]"}, {{"tk", {0.2}}}, "thickness (tk) is not evaluated"},
    {"OffsetWithScale", {"f[1]"}, {{"off", {0.1}}, {"ls", {0.5, 0.5, 1}}}, "offset (off) with localScale (ls) is not evaluated"},
    {"InfiniteMove", {"f[1]"}, {{"ix", {10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1}}, {"ls", {1e308, 1e308, 1}}},
     "the moves put a vertex at no finite place"},
};

class ExtrudeRefuses : public testing::TestWithParam<BadExtrude>
{
};

TEST_P(ExtrudeRefuses, WithOneReason)
{
    const BadExtrude& c = GetParam();
    CubeChain chain(c.m_Faces);
    for (const auto& [name, values] : c.m_Attrs)
        chain.extrude->m_Numbers[name] = values;
    XPolyMesh mesh;
    std::string why;
    EXPECT_FALSE(chain.Run(mesh, why));
    EXPECT_EQ(why, std::string("polyExtrudeFace1: ") + c.m_Reason);
}

INSTANTIATE_TEST_SUITE_P(Extrude, ExtrudeRefuses, testing::ValuesIn(kBadExtrudes),
                         [](const testing::TestParamInfo<BadExtrude>& p) { return p.param.m_Name; });

// Faces 0 and 3 of a 3 x 2 grid are one piece, face 2 another between them: the first piece's
// copies come first (0 1 5 4, then 9 8 of face 3), then face 2's (2 3 7 6), as real scenes'
// boxes show; the order of the faces and edges made is ours, and the caller is told.
TEST(Extrude, InterleavedPiecesInTurn)
{
    XPolyMesh grid = Grid(3, 2);
    std::string why;
    bool interleaved = false;
    ASSERT_TRUE(ExtrudeFaces(grid, {0, 2, 3}, Up(1), why, &interleaved)) << why;
    EXPECT_TRUE(interleaved);
    ASSERT_EQ(grid.NumPoints(), 22);
    const int sources[10] = {0, 1, 5, 4, 9, 8, 2, 3, 7, 6};
    for (int k = 0; k < 10; ++k)
    {
        const int v = sources[k];
        ExpectPoint(grid, 12 + k, {double(v % 4), 1, -double(v / 4)});
    }
    EXPECT_EQ(Face(grid, 3), (std::vector<int>{15, 14, 16, 17}));
    EXPECT_EQ(Face(grid, 2), (std::vector<int>{18, 19, 20, 21}));

    XPolyMesh apart = Grid(3, 2);
    ASSERT_TRUE(ExtrudeFaces(apart, {0, 2}, Up(1), why, &interleaved)) << why;
    EXPECT_FALSE(interleaved);
}

// Every face of a cube is one closed piece: no outline, so no sides. The originals stay under
// a shell of the six faces, appended in order, each from its first corner the other way round;
// a real scene deletes faces 20..59 and 80..119 after extruding all 60 of a capped cylinder.
TEST(Extrude, ClosedPieceKeepsAShell)
{
    CubeChain chain({"f[*]"});
    chain.extrude->m_Numbers.erase("lt");
    chain.extrude->m_Numbers["t"] = {0, 2, 0};
    XPolyMesh mesh;
    std::string why;
    ASSERT_TRUE(chain.Run(mesh, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 16);
    EXPECT_EQ(mesh.NumEdges(), 24);
    ASSERT_EQ(mesh.NumFaces(), 12);
    // Face 0 (0 1 3 2) reaches 0, 1, then 3, then 2.
    EXPECT_EQ(Face(mesh, 0), (std::vector<int>{8, 9, 10, 11}));
    ExpectPoint(mesh, 8, {-0.5, 1.5, 0.5});
    ExpectPoint(mesh, 0, {-0.5, -0.5, 0.5}); // the original stays where it was
    EXPECT_EQ(Face(mesh, 6), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(FaceOf(mesh, mesh.m_UVSets[0].m_CornerUVs, 6), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(mesh.m_NumberedBy, "polyExtrudeFace1"); // the shell's edges are in an order of ours
}

TEST(Extrude, EveryFaceOfAnOpenMeshKeepsAShellBeforeTheSides)
{
    // One quad, the whole mesh: its originals stay under the shell, face 1, first corner kept
    // and the rest turned; the side quads follow from face 2, and only the edges are ours.
    XPolyMesh mesh = Grid(1, 1);
    std::string why;
    bool ours = true, edgesOurs = false;
    ASSERT_TRUE(ExtrudeFaces(mesh, {0}, Up(1), why, &ours, &edgesOurs)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_FALSE(ours);
    EXPECT_TRUE(edgesOurs);
    EXPECT_EQ(mesh.NumPoints(), 8);
    ASSERT_EQ(mesh.NumFaces(), 6);
    EXPECT_EQ(Face(mesh, 0), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(Face(mesh, 1), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(Face(mesh, 2), (std::vector<int>{0, 1, 5, 4}));
    EXPECT_EQ(Face(mesh, 5), (std::vector<int>{2, 0, 4, 7}));
    ExpectPoint(mesh, 6, {1, 1, -1});
    ExpectPoint(mesh, 2, {0, 0, -1}); // the original stays

    // Two faces: the edge between them (1, from 1 to 4) stays in place for the shell, and the
    // cap gets its copy among the 13 new edges.
    XPolyMesh two = Grid(2, 1);
    ASSERT_TRUE(ExtrudeFaces(two, {0, 1}, Up(1), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(two, why)) << why;
    ASSERT_EQ(two.NumFaces(), 10);
    EXPECT_EQ(Face(two, 2), (std::vector<int>{0, 3, 4, 1}));
    EXPECT_EQ(Face(two, 3), (std::vector<int>{1, 4, 5, 2}));
    EXPECT_EQ(two.NumEdges(), 20);
    ExpectEdge(two, 1, 1, 4);
}

// After every face of an open 2 x 1 plane is extruded, where each shell face (2 and 3) starts
// is all that is ours. What names points, edges or faces by index still evaluates; what walks a
// shell face's corners to number what it makes leaves a result wholly ours; UV ids (the shell
// shares the originals' with the caps' inner corners) stay ours; the mark ends with the shell.
struct AfterShell
{
    const char* name;
    const char* type;
    const char* items;           // ics, or dc for deleteComponent
    std::map<int, XVec3> tweaks; // tk, or uvtk for polyTweakUV
    const char* reason;          // empty: evaluates
    const char* numberedBy;      // the whole mark after it
    std::vector<int> starts;     // faces whose first corner is still ours
};

const AfterShell kAfterShell[] = {
    {"edges_by_index", "polySoftEdge", "e[1]", {}, "", "", {2, 3}},
    {"points_by_index", "polyTweak", nullptr, {{0, {0, 1, 0}}}, "", "", {2, 3}},
    {"uvs_by_id", "polyTweakUV", nullptr, {{0, {0.5, 0, 0}}},
     "step1: moves UVs by id, and polyExtrudeFace1 numbered them by a rule not shown to be Maya's", "", {}},
    {"cap_extruded", "polyExtrudeFace", "f[0]", {}, "", "", {2, 3}},
    {"shell_face_extruded", "polyExtrudeFace", "f[3]", {}, "", "polyExtrudeFace1", {}},
    {"cap_deleted", "deleteComponent", "f[0]", {}, "", "", {1, 2}},
    {"shell_deleted", "deleteComponent", "f[2:3]", {}, "", "", {}},
    {"renumbering_by_default", "polyMergeVert", "vtx[0:1]", {}, "", "polyExtrudeFace1", {}},
};

TEST(Extrude, OnlyWhatWalksAShellFacesCornersLosesMayasNumbering)
{
    for (const AfterShell& row : kAfterShell)
    {
        SCOPED_TRACE(row.name);
        XTestGraph g;
        XTestNode& plane = g.Add("polyPlane", "polyPlane1");
        plane.m_Numbers = {{"sw", {2}}, {"sh", {1}}};
        XTestNode& whole = g.Add("polyExtrudeFace", "polyExtrudeFace1");
        whole.m_Strings["ics"] = {"f[*]"};
        whole.m_Numbers = {{"t", {0, 1, 0}}, {"ws", {1}}};
        XTestNode& step = g.Add(row.type, "step1");
        const bool deletes = std::string(row.type) == "deleteComponent";
        if (row.items)
            step.m_Strings[deletes ? "dc" : "ics"] = {row.items};
        if (std::string(row.type) == "polyExtrudeFace")
            step.m_Numbers = {{"t", {0, 1, 0}}, {"ws", {1}}};
        if (!row.tweaks.empty())
            step.m_Arrays[std::string(row.type) == "polyTweakUV" ? "uvtk" : "tk"] = row.tweaks;
        XTestNode& shape = g.Add("mesh", "pPlaneShape1");
        g.Connect(plane, whole, "ip");
        g.Connect(whole, step, deletes ? "ig" : "ip");
        g.Connect(step, shape, "i");
        const Evaluated r = EvaluateShape(g, shape);
        if (*row.reason)
        {
            EXPECT_FALSE(r.m_Ok);
            EXPECT_EQ(r.m_Node + ": " + r.m_Reason, row.reason);
            continue;
        }
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.m_NumberedBy, row.numberedBy);
        EXPECT_EQ(r.m_Mesh.m_EdgesNumberedBy, "");
        EXPECT_EQ(r.m_Mesh.m_CornerStartFaces, row.starts);
        EXPECT_EQ(r.m_Mesh.m_CornersNumberedBy, row.starts.empty() ? "" : "polyExtrudeFace1");
        EXPECT_EQ(r.m_Mesh.m_UVSets.at(0).m_IdsNumberedBy, "polyExtrudeFace1");
    }
}

TEST(Extrude, AlongACurveIsRefused)
{
    // Files extrude along a curve with d 20; the steps follow the curve, which is not evaluated.
    CubeChain chain;
    XTestNode& curve = chain.g.Add("nurbsCurve", "curveShape1");
    chain.g.Connect(curve, *chain.extrude, "ipc", "ws");
    chain.extrude->m_Numbers["d"] = {20};
    XPolyMesh mesh;
    std::string why;
    EXPECT_FALSE(chain.Run(mesh, why));
    EXPECT_EQ(why, "polyExtrudeFace1: an extrude along a curve (inputProfile) is not evaluated");
}

TEST(Extrude, OperationsRefuse)
{
    XPolyMesh cube = Build("polyCube");
    std::string why;
    // One piece round a 4 x 4 grid's vertex 12, touching itself there through faces 5 and 10
    // alone: one copy of 12 would rise with four sides.
    XPolyMesh pinched = Grid(4, 4);
    EXPECT_FALSE(ExtrudeFaces(pinched, {1, 2, 3, 5, 7, 10, 11}, Up(1), why));
    EXPECT_EQ(why, "the outline of a piece passes twice through vertex 12, which is not evaluated");

    // Too many new elements are refused before anything is made.
    XPolyMesh plane = Build("polyPlane", {{"sw", {400}}, {"sh", {400}}});
    std::vector<int> all(size_t(plane.NumFaces()));
    for (size_t f = 0; f < all.size(); ++f)
        all[f] = int(f);
    const long long corners = plane.NumCorners();
    EXPECT_FALSE(ExtrudeFaces(plane, all, Up(1), why));
    EXPECT_EQ(why, "the result would have " + std::to_string(5 * corners) + " elements, more than 2097152");
    EXPECT_EQ(plane.NumCorners(), corners);
}

} // namespace
