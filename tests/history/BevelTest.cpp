// polyBevel3: a cube edge worked out by hand with one, two and three segments, every edge of a
// closed and an open box checked by their counts and outward faces, the marking of the result,
// and the refusals.
#include "maya/history/XBevel.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

std::vector<int> AllEdges(const XPolyMesh& mesh)
{
    std::vector<int> edges(size_t(mesh.NumEdges()));
    for (int e = 0; e < mesh.NumEdges(); ++e)
        edges[size_t(e)] = e;
    return edges;
}

XVec3 Centroid(const XPolyMesh& mesh, int f)
{
    XVec3 c{0, 0, 0};
    for (int v : Face(mesh, f))
        for (int k = 0; k < 3; ++k)
            c[size_t(k)] += mesh.m_Points[size_t(v)][size_t(k)] / mesh.FaceSize(f);
    return c;
}

// A convex mesh about the origin: every face looks away from it.
void ExpectFacesOutward(const XPolyMesh& mesh)
{
    for (int f = 0; f < mesh.NumFaces(); ++f)
    {
        const XVec3 n = FaceNormal(mesh, f), c = Centroid(mesh, f);
        EXPECT_GT(n[0] * c[0] + n[1] * c[1] + n[2] * c[2], 0.1) << "face " << f;
    }
}

// A fraction's width is a ten-thousandth short of the fraction of half the edge, as Maya's.
constexpr double kQuarter = 0.25 * (1 - 1e-4);

TEST(Bevel, OneCubeEdge)
{
    // The front top edge 2 - 3, a quarter wide (half of half the unit edges). Its ends have one
    // bevelled edge each: 2 slides down edge 2-0 and back along 2-4, 3 likewise, and both go.
    XPolyMesh mesh = Build("polyCube");
    const int edge = mesh.FindEdge(2, 3);
    std::string why;
    ASSERT_TRUE(BevelEdges(mesh, {edge}, XBevelSettings(), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 10);
    EXPECT_EQ(mesh.NumEdges(), 15);
    ASSERT_EQ(mesh.NumFaces(), 7);
    // Vertices 4..7 move down to 2..5; the slides of 2 then of 3 are 6..9, each end's first
    // along the edge after the bevelled one round the vertex.
    const double q = 0.5 - kQuarter;
    ExpectPoint(mesh, 6, {-0.5, q, 0.5});                        // 2 towards 0
    ExpectPoint(mesh, 7, {-0.5, 0.5, q});                        // 2 towards 4
    ExpectPoint(mesh, 8, {0.5, 0.5, q});                         // 3 towards 5
    ExpectPoint(mesh, 9, {0.5, q, 0.5});                         // 3 towards 1
    EXPECT_EQ(Face(mesh, 0), (std::vector<int>{0, 1, 9, 6}));    // front, its top lowered
    EXPECT_EQ(Face(mesh, 1), (std::vector<int>{7, 8, 3, 2}));    // top, its front pulled back
    EXPECT_EQ(Face(mesh, 4), (std::vector<int>{1, 5, 3, 8, 9})); // right, a corner cut
    EXPECT_EQ(Face(mesh, 5), (std::vector<int>{4, 0, 6, 7, 2})); // left
    EXPECT_EQ(Face(mesh, 6), (std::vector<int>{7, 6, 9, 8}));    // the chamfer
    const XVec3 n = FaceNormal(mesh, 6);
    EXPECT_NEAR(n[0], 0, 1e-12);
    EXPECT_NEAR(n[1], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(n[2], std::sqrt(0.5), 1e-12);
    // A slid corner's UV slides with it: a quarter of the way from 3's UV to 1's on the front.
    const XPolyUVSet& uvs = mesh.m_UVSets[0];
    const XVec2 at = uvs.m_UVs[size_t(uvs.m_CornerUVs[size_t(mesh.FaceBegin(0) + 2)])];
    EXPECT_NEAR(at[0], 0.625, 1e-12);
    EXPECT_NEAR(at[1], 0.25 - 0.25 * kQuarter, 1e-12);
    EXPECT_EQ(uvs.m_CornerUVs[size_t(mesh.FaceBegin(6))], -1); // chamfers get none
}

TEST(Bevel, CubeEdgeInSegments)
{
    // The same edge a quarter wide (an offset, so not shrunk) in 2 and 3 segments: the chamfer
    // becomes n quads whose rows lie on the quarter circle of radius 0.25 about the line
    // y = z = 0.25, at equal angles; the two end faces take the inner rows between their slides.
    for (int n : {2, 3})
    {
        SCOPED_TRACE(n);
        XPolyMesh mesh = Build("polyCube");
        XBevelSettings s;
        s.m_AsFraction = false;
        s.m_Amount = 0.25;
        s.m_Segments = n;
        std::string why;
        ASSERT_TRUE(BevelEdges(mesh, {mesh.FindEdge(2, 3)}, s, why)) << why;
        ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
        EXPECT_EQ(mesh.NumPoints(), 10 + 2 * (n - 1));
        EXPECT_EQ(mesh.NumEdges(), 15 + 3 * (n - 1));
        ASSERT_EQ(mesh.NumFaces(), 6 + n);
        // The 2(n - 1) inner points: on the circle, at the angles k * 90 / n from the front.
        std::vector<double> angles[2];
        for (int v = 10; v < mesh.NumPoints(); ++v)
        {
            const XVec3& p = mesh.m_Points[size_t(v)];
            EXPECT_NEAR(std::fabs(p[0]), 0.5, 1e-12);
            EXPECT_NEAR(std::hypot(p[1] - 0.25, p[2] - 0.25), 0.25, 1e-12);
            angles[p[0] > 0].push_back(std::atan2(p[1] - 0.25, p[2] - 0.25) * 180 / 3.14159265358979323846);
        }
        for (std::vector<double>& end : angles)
        {
            std::sort(end.begin(), end.end());
            ASSERT_EQ(end.size(), size_t(n - 1));
            for (int k = 1; k < n; ++k)
                EXPECT_NEAR(end[size_t(k - 1)], 90.0 * k / n, 1e-9);
        }
        // The ends (left 5, right 4) gain the inner rows; the strips turn from the front's normal
        // to the top's in equal steps, each facing the middle of its arc.
        EXPECT_EQ(mesh.FaceSize(4), 5 + (n - 1));
        EXPECT_EQ(mesh.FaceSize(5), 5 + (n - 1));
        for (int k = 0; k < n; ++k)
        {
            ASSERT_EQ(mesh.FaceSize(6 + k), 4);
            const XVec3 normal = FaceNormal(mesh, 6 + k);
            const double a = (k + 0.5) * 3.14159265358979323846 / 2 / n;
            EXPECT_NEAR(normal[0], 0, 1e-12);
            EXPECT_NEAR(std::fabs(normal[1] - std::sin(a)) + std::fabs(normal[2] - std::cos(a)) < 1e-12 ||
                            std::fabs(normal[1] - std::cos(a)) + std::fabs(normal[2] - std::sin(a)) < 1e-12,
                        1, 0)
                << "strip " << k;
        }
    }
}

TEST(Bevel, LoopInSegmentsAndMeetingSlidesMerge)
{
    // A loop round a cube's top (the four top edges) in 4 segments: each corner has two bevelled
    // edges and one unbevelled, so the strips of both edges share one profile there, and the top
    // becomes a smaller square. A fraction of 1 on the two top edges along z (2-4, 3-5) brings
    // the slides across the top together: merged, the top face goes and the ends take a half
    // circle of 2n steps, as RoomwithcouchWIP.ma's arch.
    {
        XPolyMesh mesh = Build("polyCube");
        XBevelSettings s;
        s.m_AsFraction = false;
        s.m_Amount = 0.1;
        s.m_Segments = 4;
        std::string why;
        ASSERT_TRUE(BevelEdges(
            mesh, {mesh.FindEdge(2, 3), mesh.FindEdge(3, 5), mesh.FindEdge(5, 4), mesh.FindEdge(4, 2)}, s,
            why))
            << why;
        ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
        // The four top corners each become a slide inside the top, one down the side and three
        // profile points; four strips of four quads.
        EXPECT_EQ(mesh.NumPoints(), 4 + 4 * 5);
        EXPECT_EQ(mesh.NumFaces(), 6 + 16);
        ExpectFacesOutward(mesh);
        for (int v : Face(mesh, 1))
            EXPECT_NEAR(std::fabs(mesh.m_Points[size_t(v)][0]), 0.4, 1e-12);
    }
    for (bool merge : {false, true})
    {
        SCOPED_TRACE(merge);
        XPolyMesh mesh = Build("polyCube");
        XBevelSettings s;
        s.m_Amount = 1;
        s.m_Segments = 8;
        s.m_MergeMeeting = merge;
        std::string why;
        ASSERT_TRUE(BevelEdges(mesh, {mesh.FindEdge(2, 4), mesh.FindEdge(3, 5)}, s, why)) << why;
        ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
        // Without merging the top stays as a sliver a ten-thousandth wide.
        EXPECT_EQ(mesh.NumPoints(), merge ? 38 : 40);
        ASSERT_EQ(mesh.NumFaces(), merge ? 21 : 22);
        int front = -1;
        for (int f = 0; f < mesh.NumFaces(); ++f)
            if (FaceNormal(mesh, f)[2] > 0.99)
                front = f;
        ASSERT_GE(front, 0);
        EXPECT_EQ(mesh.FaceSize(front), merge ? 19 : 20);
        // Each side's quarter circle is about its own centre, a ten-thousandth off the middle.
        const double w = 0.5 * (1 - 1e-4);
        for (int v : Face(mesh, front))
        {
            const XVec3& p = mesh.m_Points[size_t(v)];
            const double centre = p[0] < 0 ? w - 0.5 : 0.5 - w;
            if (p[1] > 0)
            {
                EXPECT_NEAR(std::hypot(p[0] - centre, p[1] - (0.5 - w)), w, 1e-8) << "vertex " << v;
            }
        }
    }
}

TEST(Bevel, EveryEdgeOfClosedAndOpenBoxes)
{
    struct XRow
    {
        const char* m_Name;
        bool m_Open;
        int m_Points, m_Edges, m_Faces;
    };
    // Closed: three slides per corner, a chamfer per edge, a triangle per corner. Open (the top
    // face gone): the four border corners keep their place beside their two slides.
    const XRow rows[] = {{"closed", false, 24, 48, 26}, {"open", true, 24, 48, 25}};
    for (const XRow& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        XPolyMesh mesh = Build("polyCube");
        if (row.m_Open)
        {
            mesh.RemoveFaces({0, 1, 0, 0, 0, 0});
            mesh.RemoveUnused(true);
        }
        XBevelSettings s;
        s.m_AsFraction = false;
        s.m_Amount = 0.1;
        std::string why;
        bool ours = false;
        ASSERT_TRUE(BevelEdges(mesh, AllEdges(mesh), s, why, &ours)) << why;
        ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
        EXPECT_EQ(mesh.NumPoints(), row.m_Points);
        EXPECT_EQ(mesh.NumEdges(), row.m_Edges);
        EXPECT_EQ(mesh.NumFaces(), row.m_Faces);
        EXPECT_EQ(ours, row.m_Open); // a whole closed box is bevelled in Maya's numbering
        ExpectFacesOutward(mesh);
        // Every old face shrinks by the width on each bevelled side: the bottom is a 0.8 square,
        // behind the twelve chamfers on the closed box, in its place on the open one.
        const int bottom = row.m_Open ? 2 : 12 + 3;
        for (int v : Face(mesh, bottom))
            for (int k : {0, 2})
                EXPECT_NEAR(std::fabs(mesh.m_Points[size_t(v)][size_t(k)]), 0.4, 1e-12);
        if (row.m_Open)
        {
            int kept = 0; // border corners where they were
            for (const XVec3& p : mesh.m_Points)
                kept += std::fabs(p[0]) == 0.5 && p[1] == 0.5 && std::fabs(p[2]) == 0.5;
            EXPECT_EQ(kept, 4);
        }
    }
}

TEST(Bevel, ValenceFourEndKeepsItsVertex)
{
    // A cube with its top split into four and its front into two (polyCube sx 2 sz 2): the edge
    // from the top's centre to the front's middle has four edges at each end, so both ends stay
    // where they were, each between its two slides in the chamfer.
    XPolyMesh mesh = Build("polyCube", {{"sx", {2}}, {"sz", {2}}});
    int centre = -1;
    for (int v = 0; v < mesh.NumPoints(); ++v)
        if (mesh.m_Points[size_t(v)] == XVec3{0, 0.5, 0})
            centre = v;
    int front = -1;
    for (int v = 0; v < mesh.NumPoints(); ++v)
        if (mesh.m_Points[size_t(v)] == XVec3{0, 0.5, 0.5})
            front = v;
    ASSERT_GE(centre, 0);
    ASSERT_GE(front, 0);
    const int points = mesh.NumPoints(), faces = mesh.NumFaces();
    std::string why;
    ASSERT_TRUE(BevelEdges(mesh, {mesh.FindEdge(centre, front)}, XBevelSettings(), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), points + 4);
    EXPECT_EQ(mesh.NumFaces(), faces + 1);
    EXPECT_EQ(mesh.FaceSize(faces), 6);
    EXPECT_EQ(mesh.m_Points[size_t(centre)], (XVec3{0, 0.5, 0}));
    EXPECT_EQ(mesh.m_Points[size_t(front)], (XVec3{0, 0.5, 0.5}));
}

TEST(Bevel, BorderEdgeOfAQuadBecomesAStrip)
{
    // One quad (0 1 3 2 of polyPlane 1 x 1), its edge 0 - 1 bevelled: the border keeps 0 and 1,
    // the quad pulls back a quarter along its sides to the slides 4 and 5, and the strip between
    // is the new face.
    XPolyMesh mesh = Build("polyPlane", {{"sw", {1}}, {"sh", {1}}});
    ASSERT_EQ(mesh.NumFaces(), 1);
    const int edge = mesh.FindEdge(0, 1);
    std::string why;
    ASSERT_TRUE(BevelEdges(mesh, {edge}, XBevelSettings(), why)) << why;
    ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
    EXPECT_EQ(mesh.NumPoints(), 6);
    EXPECT_EQ(mesh.NumEdges(), 7);
    ASSERT_EQ(mesh.NumFaces(), 2);
    const XVec3 p0 = mesh.m_Points[0], p4 = mesh.m_Points[4];
    EXPECT_EQ(p0, (XVec3{-0.5, 0, 0.5}));
    EXPECT_NEAR(p4[2], 0.5 - kQuarter, 1e-12); // a quarter of the unit side in from the border
    EXPECT_EQ(Face(mesh, 0).size(), 4u);
    EXPECT_EQ(Face(mesh, 1).size(), 4u);
    const XVec3 n0 = FaceNormal(mesh, 0), n1 = FaceNormal(mesh, 1);
    EXPECT_NEAR(n0[1], 1, 1e-12);
    EXPECT_NEAR(n1[1], 1, 1e-12);
}

TEST(Bevel, EveryResultIsSoundAndKeepsItsShapeOfSurface)
{
    // Primitives with and without borders, every edge or every second or third: a bevel either
    // refuses or gives a sound mesh with the input's Euler characteristic.
    const struct
    {
        const char* m_Type;
        XTestAttrs m_Attrs;
    } primitives[] = {{"polyCube", {{"sx", {2}}, {"sy", {3}}}},
                      {"polySphere", {{"sa", {8}}, {"sh", {6}}}},
                      {"polyTorus", {{"sa", {8}}, {"sh", {6}}}},
                      {"polyCylinder", {{"sa", {7}}}},
                      {"polyPlane", {{"sw", {3}}, {"sh", {2}}}}};
    int bevelled = 0;
    for (const auto& primitive : primitives)
        for (int step : {1, 2, 3})
        {
            SCOPED_TRACE(std::string(primitive.m_Type) + " every " + std::to_string(step));
            XPolyMesh mesh = Build(primitive.m_Type, primitive.m_Attrs);
            const int euler = mesh.NumPoints() - mesh.NumEdges() + mesh.NumFaces();
            std::vector<int> edges;
            for (int e = 0; e < mesh.NumEdges(); e += step)
                edges.push_back(e);
            XBevelSettings s;
            s.m_AsFraction = true;
            s.m_Amount = 0.4;
            std::string why;
            if (!BevelEdges(mesh, edges, s, why))
            {
                // The one refusal these meet: a corner fan with two unbevelled edges in a row.
                EXPECT_NE(why.find("has more than one unbevelled edge between two bevelled ones"),
                          std::string::npos)
                    << why;
                continue;
            }
            ASSERT_TRUE(CheckPolyMesh(mesh, why)) << why;
            EXPECT_EQ(mesh.NumPoints() - mesh.NumEdges() + mesh.NumFaces(), euler);
            ++bevelled;
        }
    EXPECT_GE(bevelled, 5);
}

// polyCube1 (or another creator) -> polyBevel1 [-> step] -> shape.
struct BevelChain
{
    XTestGraph g;
    XTestNode* bevel;
    XTestNode* shape;

    explicit BevelChain(const char* type = "polyBevel3", const char* creator = "polyCube")
    {
        XTestNode& cube = g.Add(creator, "polyCube1");
        bevel = &g.Add(type, "polyBevel1");
        bevel->m_Strings["ics"] = {"e[*]"};
        if (std::string(type) == "polyBevel3")
            bevel->m_Numbers["oaf"] = {1}, bevel->m_Numbers["f"] = {0.5};
        bevel->m_Numbers["ws"] = {1};
        shape = &g.Add("mesh", "pCubeShape1");
        g.Connect(cube, *bevel, "ip");
        g.Connect(*bevel, *shape, "i");
    }
};

TEST(Bevel, WorldWidthsAndMarkedResultRefusesLaterIndices)
{
    BevelChain chain;
    chain.bevel->m_Numbers["ix"] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1};
    Evaluated r = EvaluateShape(chain.g, *chain.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    EXPECT_EQ(r.m_Mesh.m_NumberedBy, ""); // every edge of a box: Maya's numbering
    EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_IdsNumberedBy, "polyBevel1");
    EXPECT_EQ(r.m_Mesh.NumFaces(), 26);
    // World widths: the object is twice as large in the world, so a quarter of its world edge
    // is an eighth of an object unit.
    for (const XVec3& p : r.m_Mesh.m_Points)
        EXPECT_NEAR(std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}), 0.5, 1e-12);
    double least = 1;
    for (const XVec3& p : r.m_Mesh.m_Points)
        least = std::min({least, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
    EXPECT_NEAR(least, 0.5 - kQuarter, 1e-12);

    // One edge alone is bevelled by a rule of ours: a tweak after it is refused.
    chain.bevel->m_Strings["ics"] = {"e[0]"};
    XTestNode& tweak = chain.g.Add("polyTweak", "polyTweak1");
    tweak.m_Arrays["tk"] = {{3, {0, 1, 0}}};
    chain.g.Connect(*chain.bevel, tweak, "ip");
    chain.g.Connect(tweak, *chain.shape, "i");
    Evaluated later = EvaluateShape(chain.g, *chain.shape);
    EXPECT_FALSE(later.m_Ok);
    EXPECT_EQ(later.m_Node, "polyTweak1");
    EXPECT_NE(later.m_Reason.find("polyBevel1 numbered them"), std::string::npos) << later.m_Reason;
}

TEST(Bevel, Refusals)
{
    struct XRow
    {
        const char* m_Attr;
        std::vector<double> m_Value;
        const char* m_Reason;
    };
    const XRow rows[] = {
        {"sg",
         {3},
         "segments (sg) above 1 where three or more bevelled edges meet are not evaluated (vertex 0)"},
        {"sg", {4e9}, "segments (sg) must be a whole number from 1 to 2097152"},
        {"sg", {0}, "segments (sg) must be a whole number from 1 to 2097152"},
        {"d", {0.5}, nullptr}, // depth bends nothing in one segment
        {"c", {0}, "chamfer (c) off is not evaluated"},
        {"fhe", {1}, "filtering the edges (fea, fhe) is not evaluated"},
        {"f", {1.5}, "fraction (f) must lie above 0 and at most 1"},
        {"f", {0}, "fraction (f) must lie above 0 and at most 1"},
        {"f", {NAN}, "fraction (f) must be a finite number"},
    };
    for (const XRow& row : rows)
    {
        SCOPED_TRACE(row.m_Reason ? row.m_Reason : row.m_Attr);
        BevelChain chain;
        chain.bevel->m_Numbers[row.m_Attr] = row.m_Value;
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        EXPECT_EQ(r.m_Ok, row.m_Reason == nullptr);
        if (!row.m_Reason)
            continue;
        EXPECT_EQ(r.m_Node, "polyBevel1");
        EXPECT_EQ(r.m_Reason, row.m_Reason);
    }
    // Several values at once: depth matters only with inner rows, a fraction of 0 is refused
    // before its depth, an offset that brings slides together leaves coincident points unless
    // they are merged.
    const struct
    {
        XTestAttrs m_Attrs;
        const char* m_Reason;
    } pairs[] = {
        {{{"sg", {2}}, {"d", {0.5}}}, "depth (d) other than 1 with segments (sg) above 1 is not evaluated"},
        // RoomwithcouchWIP.ma's polyBevel2: a bevel of no width, whatever its depth.
        {{{"sg", {8}}, {"d", {-0.2603}}, {"f", {0}}}, "fraction (f) must lie above 0 and at most 1"},
        {{{"oaf", {0}}, {"o", {0.5}}},
         "an offset (o) of half the shortest edge a new vertex slides along makes new vertices meet, which "
         "is "
         "evaluated only with mergeVertices (mv) on"},
    };
    for (const auto& row : pairs)
    {
        SCOPED_TRACE(row.m_Reason);
        BevelChain chain;
        for (const auto& [attr, value] : row.m_Attrs)
            chain.bevel->m_Numbers[attr] = value;
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Reason, row.m_Reason);
    }
    // An edge past the mesh is refused without a change.
    XPolyMesh mesh = Build("polyCube");
    const XPolyMesh before = mesh;
    std::string why;
    EXPECT_FALSE(BevelEdges(mesh, {12}, XBevelSettings(), why));
    EXPECT_EQ(why, "edge 12 is not in the mesh");
    EXPECT_EQ(mesh.m_Points, before.m_Points);
}

} // namespace

namespace
{

TEST(Bevel, OldNodeOffsetsToTheMiddleOfTheNewFace)
{
    // polyBevel's offset is the distance from the edge to the middle of its new face: on a cube's
    // square edges 0.25 * sqrt(1/2) makes slides a quarter long, as the offset of polyBevel3 above.
    // Its numbering is never shown, not even for a whole box.
    for (const char* ics : {"e[1]", "e[*]"})
    {
        SCOPED_TRACE(ics);
        BevelChain chain("polyBevel");
        chain.bevel->m_Strings["ics"] = {ics};
        chain.bevel->m_Numbers["o"] = {0.25 * std::sqrt(0.5)};
        chain.bevel->m_Numbers["sg"] = {std::string(ics) == "e[1]" ? 2.0 : 1.0};
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.m_NumberedBy, "polyBevel1");
        ExpectFacesOutward(r.m_Mesh);
        if (std::string(ics) == "e[*]")
        {
            EXPECT_EQ(r.m_Mesh.NumFaces(), 26);
            continue;
        }
        // Edge 1 is 2 - 3: two strips, the inner row on the quarter circle about y = z = 0.25.
        EXPECT_EQ(r.m_Mesh.NumPoints(), 12);
        EXPECT_EQ(r.m_Mesh.NumFaces(), 8);
        for (int v = 10; v < 12; ++v)
        {
            const XVec3& p = r.m_Mesh.m_Points[size_t(v)];
            EXPECT_NEAR(p[1], 0.25 + 0.25 * std::sqrt(0.5), 1e-12);
            EXPECT_NEAR(p[2], 0.25 + 0.25 * std::sqrt(0.5), 1e-12);
        }
    }
}

TEST(Bevel, OldNodeRefusals)
{
    const struct
    {
        const char* m_Creator;
        XTestAttrs m_Attrs;
        const char* m_Reason;
    } rows[] = {
        {"polyCube",
         {{"oaf", {1}}},
         "offsetAsFraction (oaf) on is not evaluated: what its fraction is of is not documented"},
        {"polyCube",
         {{"af", {0}}, {"sg", {3}}, {"r", {0.2}}},
         "roundness (r) with autoFit (af) off and segments (sg) above 1 is not evaluated"},
        {"polyCube", {{"fn", {1}}}, "fillNgons (fn) is not evaluated"},
        {"polyCube", {{"ua", {1}}}, "uvAssignment (ua) is not evaluated"},
        {"polyCube", {{"sg", {1e10}}}, "segments (sg) must be a whole number from 1 to 2097152"},
        {"polyCube", {{"o", {NAN}}}, "offset (o) must be a finite number"},
        {"polyCube",
         {{"o", {0.4}}},
         "offset (o) must lie above 0 and at most half the shortest edge a new vertex slides along"},
        {"polyCylinder", {}, "the offset (o) of edges whose faces meet at different angles is not evaluated"},
        {"polyPlane", {}, "edge 0 does not join two faces: its offset is not evaluated"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Reason);
        BevelChain chain("polyBevel", row.m_Creator);
        for (const auto& [attr, value] : row.m_Attrs)
            chain.bevel->m_Numbers[attr] = value;
        Evaluated r = EvaluateShape(chain.g, *chain.shape);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, "polyBevel1");
        EXPECT_EQ(r.m_Reason, row.m_Reason);
    }
}

} // namespace
