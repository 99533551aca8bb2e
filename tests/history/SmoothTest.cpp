// polySmoothFace on Maya's default cube (points at +-0.5; face 1 = 2 3 5 4 at y = +0.5) and a
// one-face plane (0 1 3 2 in y = 0): points worked out by hand from the Catmull-Clark rules,
// the numbering a real scene's extrude boxes show, and the inputs it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using XNumbers = std::vector<std::pair<std::string, std::vector<double>>>;

// creator -> polySmoothFace1 -> shape1.
struct Smoothed
{
    XTestGraph g;
    XTestNode& creator;
    XTestNode& smooth = g.Add("polySmoothFace", "polySmoothFace1");
    XTestNode& shape = g.Add("mesh", "shape1");
    Smoothed(const std::string& type, const std::vector<std::string>& faces, const XNumbers& numbers = {})
        : creator(g.Add(type, "creator1"))
    {
        if (type == "polyPlane")
            creator.m_Numbers = {{"sw", {1}}, {"sh", {1}}};
        if (!faces.empty())
            smooth.m_Strings["ics"] = faces;
        for (const auto& [name, values] : numbers)
            smooth.m_Numbers[name] = values;
        g.Connect(creator, smooth, "ip");
        g.Connect(smooth, shape, "i");
    }
    Evaluated Run() const { return EvaluateShape(g, shape); }
};

std::vector<XVec3> FacePoints(const XPolyMesh& mesh, int f)
{
    std::vector<XVec3> out;
    for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        out.push_back(mesh.m_Points[size_t(mesh.m_FaceVerts[size_t(c)])]);
    return out;
}

void ExpectNear(const std::vector<XVec3>& got, const std::vector<XVec3>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "corner " << i << " axis " << k;
}

// A closed cube smoothed once: 26 points, 48 edges, 24 quads. A corner moves to
// (Q + 2R) / 3 = (1/6 + 2/3) / 3 = 5/18 on each axis; the point of an edge is the mean of its
// ends and the two face centres; each face's point is its centre.
TEST(SmoothFace, CubeOnceByTheRules)
{
    const Smoothed s("polyCube", {"f[*]"});
    const Evaluated r = s.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_EQ(m.NumPoints(), 26);
    EXPECT_EQ(m.NumEdges(), 48);
    EXPECT_EQ(m.NumFaces(), 24);
    const double k = 5.0 / 18;
    EXPECT_NEAR(m.m_Points[3][0], k, 1e-12); // point 3 was (0.5, 0.5, 0.5)
    EXPECT_NEAR(m.m_Points[3][1], k, 1e-12);
    EXPECT_NEAR(m.m_Points[3][2], k, 1e-12);
    // Face 1's children are faces 4..7; child 0 starts at the old point 2, corner i towards
    // the old face's corner i: 2, mid 2-3, centre, mid 4-2.
    ExpectNear(FacePoints(m, 4), {{-k, k, k}, {0, 0.375, 0.375}, {0, 0.5, 0}, {-0.375, 0.375, 0}});
    // Child 1 (at old point 3) starts on the edge before it.
    ExpectNear(FacePoints(m, 5), {{0, 0.375, 0.375}, {k, k, k}, {0.375, 0.375, 0}, {0, 0.5, 0}});
    // Maya's own type (0) smoothing every face: no file shows its numbering.
    EXPECT_EQ(m.m_NumberedBy, "polySmoothFace1");
}

// One face of a cube: the top keeps its index for its first child, its other three come after
// the old faces; its border stays, and the side faces take the border's new points as corners.
TEST(SmoothFace, OneFaceOfACube)
{
    const Smoothed s("polyCube", {"f[1]"});
    const Evaluated r = s.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_EQ(m.NumPoints(), 13);
    EXPECT_EQ(m.NumFaces(), 9);
    EXPECT_TRUE(m.m_NumberedBy.empty());
    // New points: the face's centre, then its edges' in corner order (2-3, 3-5, 5-4, 4-2).
    ExpectNear({m.m_Points.begin() + 8, m.m_Points.end()},
               {{0, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0.5, 0}, {0, 0.5, -0.5}, {-0.5, 0.5, 0}});
    ExpectNear(FacePoints(m, 1), {{-0.5, 0.5, 0}, {-0.5, 0.5, 0.5}, {0, 0.5, 0.5}, {0, 0.5, 0}});
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 6), (std::vector<int>{9, 3, 10, 8}));
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 8), (std::vector<int>{11, 4, 12, 8}));
    // The front face (0 1 3 2) now runs through the top's new point on 3-2.
    EXPECT_EQ(FaceOf(m, m.m_FaceVerts, 0), (std::vector<int>{0, 1, 3, 9, 2}));
    for (int p = 0; p < 8; ++p)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(std::abs(m.m_Points[size_t(p)][k]), 0.5);
}

// A real scene's table top: one quad smoothed four times (OpenSubdiv type), then its legs
// extruded from faces 8, 93, 162 and 247, whose stored box is the middle three quarters of the
// quad: with the corners kept the grid is even, so these are the cells two in from each corner.
TEST(SmoothFace, WholeQuadFourTimesGivesTheLegsOfTheScene)
{
    const Smoothed s("polyPlane", {"f[0]"}, {{"dv", {4}}, {"sdt", {2}}});
    const Evaluated r = s.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    ASSERT_EQ(m.NumFaces(), 256);
    EXPECT_TRUE(m.m_NumberedBy.empty()); // OpenSubdiv type on quads: the numbering a scene shows
    double lo[3] = {1, 1, 1}, hi[3] = {-1, -1, -1};
    for (int f : {8, 93, 162, 247})
        for (const XVec3& p : FacePoints(m, f))
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], p[size_t(k)]), hi[k] = std::max(hi[k], p[size_t(k)]);
    EXPECT_NEAR(lo[0], -0.375, 1e-9);
    EXPECT_NEAR(hi[0], 0.375, 1e-9);
    EXPECT_NEAR(lo[2], -0.375, 1e-9);
    EXPECT_NEAR(hi[2], 0.375, 1e-9);
    // face 8 is the cell from -6/16 to -5/16 across: its opposite corners' x sum to -11/16
    EXPECT_NEAR(FacePoints(m, 8)[0][0] + FacePoints(m, 8)[2][0], -0.6875, 1e-9);
}

// Border rules on the plane smoothed once: kept, the corners stay; smoothed as a curve, a corner
// goes to 6/8 of itself and 1/8 of each neighbour; continuity 0 only subdivides.
TEST(SmoothFace, BorderAndContinuity)
{
    struct Row
    {
        const char* name;
        XNumbers numbers;
        double corner; // |x| of old point 0
        double centre; // y of the new centre, point 8 after the four of the edges (the plane is flat)
    } rows[] = {
        {"border kept", {}, 0.5, 0},
        {"border smoothed", {{"kb", {0}}}, 0.375, 0},
        {"border smoothed, no continuity", {{"kb", {0}}, {"c", {0}}}, 0.5, 0},
        {"border smoothed, half", {{"kb", {0}}, {"c", {0.5}}}, 0.4375, 0},
        {"OpenSubdiv, corners sharp", {{"sdt", {2}}}, 0.5, 0},
        {"OpenSubdiv, edges sharp only", {{"sdt", {2}}, {"bnr", {2}}}, 0.375, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Smoothed s("polyPlane", {}, row.numbers);
        const Evaluated r = s.Run();
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.NumPoints(), 9);
        EXPECT_NEAR(std::abs(r.m_Mesh.m_Points[0][0]), row.corner, 1e-12);
        EXPECT_NEAR(std::abs(r.m_Mesh.m_Points[0][2]), row.corner, 1e-12);
        EXPECT_NEAR(r.m_Mesh.m_Points[8][0], 0, 1e-12);
        EXPECT_NEAR(r.m_Mesh.m_Points[8][1], row.centre, 1e-12);
        EXPECT_NEAR(r.m_Mesh.m_Points[8][2], 0, 1e-12);
    }
}

// UVs follow: the new corners get UVs halfway and at the centres, ids numbered by us.
TEST(SmoothFace, UVsFollowAndAreMarked)
{
    const Smoothed s("polyPlane", {"f[0]"});
    const Evaluated r = s.Run();
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    const XPolyUVSet& set = r.m_Mesh.m_UVSets.at(0);
    EXPECT_EQ(set.m_UVs.size(), 9u);
    EXPECT_EQ(set.m_IdsNumberedBy, "polySmoothFace1");
    for (int c = 0; c < r.m_Mesh.NumCorners(); ++c)
    {
        const XVec3& p = r.m_Mesh.m_Points[size_t(r.m_Mesh.m_FaceVerts[size_t(c)])];
        const XVec2& uv = set.m_UVs[size_t(set.m_CornerUVs[size_t(c)])];
        EXPECT_NEAR(uv[0], p[0] + 0.5, 1e-12); // the plane's u runs with x, v against z
        EXPECT_NEAR(uv[1], 0.5 - p[2], 1e-12);
    }
}

struct BadRow
{
    const char* name;
    std::vector<std::string> faces;
    XNumbers numbers;
    const char* reason;
};

void PrintTo(const BadRow& r, std::ostream* os)
{
    *os << r.name;
}

class SmoothFaceRefuses : public testing::TestWithParam<BadRow>
{
};

const BadRow kBad[] = {
    {"continuity_above_one", {}, {{"c", {2}}}, "continuity (c) must lie in 0..1"},
    {"linear_method", {}, {{"mth", {1}}}, "smooths linearly (method 1), which is not evaluated"},
    // 6 quads, 24 corners, times 4^10 passes 2^21 long before anything is built
    {"divisions_blow_up", {}, {{"dv", {10}}}, "the smoothed mesh would pass the element limit"},
    {"selection_border_moved",
     {"f[1]"},
     {{"ksb", {0}}},
     "moves the border of its faces (keepSelectionBorder off), which is not evaluated"},
    {"uninterpolated_border", {}, {{"sdt", {2}}, {"bnr", {0}}},
     "leaves borders uninterpolated (boundaryRule 0), which is not evaluated"},
    {"face_out_of_range", {"f[6]"}, {}, nullptr},
};

TEST_P(SmoothFaceRefuses, WithOneReason)
{
    const BadRow& row = GetParam();
    const Smoothed s("polyCube", row.faces, row.numbers);
    const Evaluated r = s.Run();
    EXPECT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Node, "polySmoothFace1");
    if (row.reason)
    {
        EXPECT_NE(r.m_Reason.find(row.reason), std::string::npos) << r.m_Reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SmoothFaceRefuses, testing::ValuesIn(kBad),
                         [](const testing::TestParamInfo<BadRow>& i) { return std::string(i.param.name); });

// A rig's control driving the divisions is a connection this evaluator does not follow.
TEST(SmoothFace, DivisionsFromAConnectionAreRefused)
{
    Smoothed s("polyCube", {"f[*]"});
    XTestNode& control = s.g.Add("transform", "control1");
    s.g.Connect(control, s.smooth, "dv", "HeadSmooth");
    const Evaluated r = s.Run();
    EXPECT_FALSE(r.m_Ok);
    EXPECT_NE(r.m_Reason.find("takes its divisions (dv) from a connection"), std::string::npos) << r.m_Reason;
}

} // namespace

namespace
{

// The older polySmooth smooths the same way, but no file shows its numbering: always marked.
TEST(SmoothFace, OlderNodeIsMarked)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& smooth = g.Add("polySmooth", "polySmooth1");
    XTestNode& shape = g.Add("mesh", "shape1");
    smooth.m_Strings["ics"] = {"f[1]"};
    g.Connect(cube, smooth, "ip");
    g.Connect(smooth, shape, "i");
    const Evaluated r = EvaluateShape(g, shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    EXPECT_EQ(r.m_Mesh.NumFaces(), 9);
    EXPECT_EQ(r.m_Mesh.m_NumberedBy, "polySmooth1");
}

} // namespace

namespace
{

// Edge hardness: the halves of a hard edge stay hard only when it propagates (peh); the cube's
// edges are all hard, so without it every edge of the result is soft.
TEST(SmoothFace, HardnessPropagatesOnlyWhenAsked)
{
    for (const bool propagate : {false, true})
    {
        SCOPED_TRACE(propagate ? "propagated" : "not propagated");
        XTestGraph g;
        XTestNode& smooth = g.Add("polySmoothFace", "polySmoothFace1");
        XTestNode& shape = g.Add("mesh", "shape1");
        smooth.m_Strings["ics"] = {"f[*]"};
        smooth.m_Numbers["sdt"] = {2};
        smooth.m_Numbers["peh"] = {propagate ? 1.0 : 0.0};
        g.Connect(smooth, shape, "i");
        XPolyMesh hard = Build("polyCube");
        for (XPolyEdge& e : hard.m_Edges)
            e.m_Smooth = false;
        XTestNode& source = g.Add("mesh", "hardShape");
        source.m_HasData = true;
        source.m_Data = hard;
        g.Connect(source, smooth, "ip", "o");
        const Evaluated r = EvaluateShape(g, shape);
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        int hardEdges = 0;
        for (const XPolyEdge& e : r.m_Mesh.m_Edges)
            hardEdges += e.m_Smooth ? 0 : 1;
        EXPECT_EQ(hardEdges, propagate ? 24 : 0); // 12 edges, two halves each
    }
}

} // namespace

namespace
{

// Whatever the shape holds: three quads on one edge (Maya keeps such edges) and a face of zero
// area through every operation of this round, each giving a sound mesh or one reason.
TEST(SmoothFace, OddMeshesGiveSoundResultsOrAReason)
{
    XPolyMesh odd;
    odd.m_Points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, -1, 0}, {0, 0, 1}, {1, 0, 1},
                    {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    odd.AddUVSet("map1");
    odd.AddFace({0, 1, 2, 3}, true);
    odd.AddFace({1, 0, 4, 5}, true);
    odd.AddFace({0, 1, 7, 6}, true);
    odd.AddFace({8, 9, 10}, true); // flat: no normal, no area
    const struct
    {
        const char* type;
        const char* items;
        std::vector<double> rotate;
    } rows[] = {{"polySmoothFace", "f[*]", {}}, {"polySmoothFace", "f[0]", {}}, {"polyAutoProj", "f[*]", {}},
                {"polyPoke", "f[*]", {}},      {"polyCut", "f[*]", {-90, 0, 0}}, {"polyCollapseEdge", "e[0]", {}},
                {"polyCollapseF", "f[3]", {}}, {"polyMoveFace", "f[*]", {}},     {"polySmooth", "f[1:3]", {}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.type) + " " + row.items);
        XTestGraph g;
        XTestNode& source = g.Add("mesh", "oddShape");
        source.m_HasData = true;
        source.m_Data = odd;
        XTestNode& op = g.Add(row.type, "op1");
        op.m_Strings["ics"] = {row.items};
        if (!row.rotate.empty())
            op.m_Numbers["ro"] = row.rotate;
        g.Connect(source, op, "ip", "o");
        XHistoryEvaluator evaluator(g, nullptr);
        const XPolyMesh* out = evaluator.Output(&op, "output");
        std::string why;
        if (out)
        {
            EXPECT_TRUE(CheckPolyMesh(*out, why, false)) << why;
        }
        else
        {
            EXPECT_FALSE(evaluator.Reason().empty());
        }
    }
}

} // namespace
