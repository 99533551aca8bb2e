// cluster and softMod on a 2-cube (vertex 0 at -1 -1 1, 1: 1 -1 1, 2: -1 1 1, 3: 1 1 1, 4: -1 1 -1,
// 5: 1 1 -1, 6: -1 -1 -1, 7: 1 -1 -1): how far each point moves, worked out by hand.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

XMatrix4 Translate(double x, double y, double z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

std::vector<double> Values(const XMatrix4& m)
{
    return std::vector<double>(m.begin(), m.end());
}

// polyCube1 (2-cube) -> groupParts1 (the deformer set, when ic is given) -> deformer1 -> shape1,
// the deformer's matrix from handle1's world matrix.
struct Deformed
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& parts = g.Add("groupParts", "groupParts1");
    XTestNode& handle = g.Add("transform", "handle1");
    XTestNode& deformer;
    XTestNode& shape = g.Add("mesh", "shape1");
    explicit Deformed(const std::string& type) : deformer(g.Add(type, type + "1"))
    {
        cube.m_Numbers = {{"w", {2}}, {"h", {2}}, {"d", {2}}};
        g.Connect(cube, parts, "ig");
        g.Connect(parts, deformer, "ip[0].ig");
        g.Connect(handle, deformer, "ma", "wm");
        g.Connect(deformer, shape, "i");
    }
};

struct DeformRow
{
    const char* name;
    const char* type;
    std::vector<std::string> set; // groupParts1.ic; empty for every point
    std::map<std::string, std::vector<double>> attrs;
    std::map<int, XVec3> weights; // wl[0].w, x the weight
    XMatrix4 world, parentWorld;  // handle1's
    std::vector<XVec3> moves;     // per vertex
};

void PrintTo(const DeformRow& r, std::ostream* os)
{
    *os << r.name;
}

const XMatrix4 kIdentity = Translate(0, 0, 0);
const XVec3 kStay{0, 0, 0}, kUp{0, 1, 0};
const double kR2 = std::sqrt(2.0), kR3 = std::sqrt(3.0);

XVec3 Up(double y)
{
    return {0, y, 0};
}

const DeformRow kDeforms[] = {
    {"cluster_moves_its_set",
     "cluster",
     {"vtx[0:3]"},
     {},
     {},
     Translate(0, 1, 0),
     kIdentity,
     {kUp, kUp, kUp, kUp, kStay, kStay, kStay, kStay}},
    {"cluster_weights",
     "cluster",
     {"vtx[0:3]"},
     {},
     {{1, {0.5, 0, 0}}, {2, {0, 0, 0}}},
     Translate(0, 1, 0),
     kIdentity,
     {kUp, Up(0.5), kStay, kUp, kStay, kStay, kStay, kStay}},
    {"cluster_envelope",
     "cluster",
     {"vtx[0]", "vtx[7]"},
     {{"en", {0.25}}},
     {},
     Translate(0, 1, 0),
     kIdentity,
     {Up(0.25), kStay, kStay, kStay, kStay, kStay, kStay, Up(0.25)}},
    // Bound with the handle at y = 2, now at y = 3.
    {"cluster_bind_pre_matrix",
     "cluster",
     {"vtx[0]"},
     {{"pm", Values(Translate(0, -2, 0))}},
     {},
     Translate(0, 3, 0),
     kIdentity,
     {kUp, kStay, kStay, kStay, kStay, kStay, kStay, kStay}},
    // The shape twice its size in the world: a world step of 1 is half a step of its own.
    {"cluster_geom_matrix",
     "cluster",
     {"vtx[0]"},
     {{"gm[0]", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}}},
     {},
     Translate(0, 1, 0),
     kIdentity,
     {Up(0.5), kStay, kStay, kStay, kStay, kStay, kStay, kStay}},
    // A quarter turn about z takes (x, y) to (-y, x): vertex 3 (1, 1) goes to (-1, 1).
    {"cluster_turn",
     "cluster",
     {"vtx[3]"},
     {},
     {},
     {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     kIdentity,
     {kStay, kStay, kStay, {-2, 0, 0}, kStay, kStay, kStay, kStay}},
    // Relative: the parent's move by 5 in x is ignored.
    {"cluster_relative",
     "cluster",
     {"vtx[0]"},
     {{"rel", {1}}},
     {},
     Translate(5, 1, 0),
     Translate(5, 0, 0),
     {kUp, kStay, kStay, kStay, kStay, kStay, kStay, kStay}},
    // Centre on vertex 0, radius 4: distances 0, 2 (1 2 6), 2 sqrt 2 (3 4 7), 2 sqrt 3 (5), so
    // t = 0, 1/2, sqrt 2 / 2, sqrt 3 / 2 and the default falloff 1 - t^2 (3 - 2t) gives 1, 1/2,
    // sqrt 2 / 2 - 1/2, 3 sqrt 3 / 4 - 5/4.
    {"softmod_default_falloff",
     "softMod",
     {},
     {{"fr", {4}}, {"fc", {-1, -1, 1}}},
     {},
     Translate(0, 1, 0),
     kIdentity,
     {kUp, Up(0.5), Up(0.5), Up(kR2 / 2 - 0.5), Up(kR2 / 2 - 0.5), Up(3 * kR3 / 4 - 1.25), Up(0.5),
      Up(kR2 / 2 - 0.5)}},
    // A linear curve from 1 to 0: 1 - t.
    {"softmod_linear_curve",
     "softMod",
     {},
     {{"fr", {4}},
      {"fc", {-1, -1, 1}},
      {"fcr[0].fcrp", {0}},
      {"fcr[0].fcrfv", {1}},
      {"fcr[0].fcri", {1}},
      {"fcr[1].fcrp", {1}},
      {"fcr[1].fcrfv", {0}},
      {"fcr[1].fcri", {1}}},
     {},
     Translate(0, 1, 0),
     kIdentity,
     {kUp, Up(0.5), Up(0.5), Up(1 - kR2 / 2), Up(1 - kR2 / 2), Up(1 - kR3 / 2), Up(0.5), Up(1 - kR2 / 2)}},
    // Radius 2: the neighbours at distance 2 sit on the rim and stay.
    {"softmod_radius",
     "softMod",
     {},
     {{"fr", {2}}, {"fc", {-1, -1, 1}}},
     {},
     Translate(0, 1, 0),
     kIdentity,
     {kUp, kStay, kStay, kStay, kStay, kStay, kStay, kStay}},
};

class Deformer : public testing::TestWithParam<DeformRow>
{
};

TEST_P(Deformer, MovesEachPointByHand)
{
    const DeformRow& row = GetParam();
    Deformed d(row.type);
    if (!row.set.empty())
        d.parts.m_Strings["ic"] = row.set;
    for (const auto& [name, values] : row.attrs)
        d.deformer.m_Numbers[name] = values;
    d.deformer.m_Arrays["wl[0].w"] = row.weights;
    d.handle.m_World = row.world;
    d.handle.m_ParentWorld = row.parentWorld;
    const Evaluated r = EvaluateShape(d.g, d.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh cube = Build("polyCube", {{"w", {2}}, {"h", {2}}, {"d", {2}}});
    ASSERT_EQ(r.m_Mesh.NumPoints(), 8);
    for (size_t v = 0; v < 8; ++v)
        for (size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(r.m_Mesh.m_Points[v][a] - cube.m_Points[v][a], row.moves[v][a], 1e-12)
                << "vertex " << v << " axis " << a;
    EXPECT_EQ(r.m_Mesh.m_FaceVerts, cube.m_FaceVerts);
    EXPECT_TRUE(r.m_Mesh.m_NumberedBy.empty());
}

INSTANTIATE_TEST_SUITE_P(History, Deformer, testing::ValuesIn(kDeforms),
                         [](const testing::TestParamInfo<DeformRow>& i)
                         { return std::string(i.param.name); });

TEST(Deformer, EachShapeTakesItsOwnInputWeightsAndMatrix)
{
    // A second cube on ip[1].ig, moved by 10 in the world (gm[1]), its own weights (wl[1].w);
    // shape2 reads og[1].
    Deformed d("cluster");
    XTestNode& cube2 = d.g.Add("polyCube", "polyCube2");
    XTestNode& shape2 = d.g.Add("mesh", "shape2");
    cube2.m_Numbers = {{"w", {2}}, {"h", {2}}, {"d", {2}}};
    d.g.Connect(cube2, d.deformer, "ip[1].ig");
    d.g.Connect(d.deformer, shape2, "i", "og[1]");
    d.deformer.m_Numbers["gm[1]"] = Values(Translate(10, 0, 0));
    d.deformer.m_Arrays["wl[0].w"] = {{0, {0.5, 0, 0}}};
    d.deformer.m_Arrays["wl[1].w"] = {{0, {0.25, 0, 0}}};
    d.handle.m_World = Translate(0, 4, 0);
    const Evaluated r = EvaluateShape(d.g, shape2);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    EXPECT_DOUBLE_EQ(r.m_Mesh.m_Points[0][1], -1 + 0.25 * 4);
    EXPECT_DOUBLE_EQ(r.m_Mesh.m_Points[1][1], -1 + 4);
    EXPECT_DOUBLE_EQ(r.m_Mesh.m_Points[0][0], -1);
}

TEST(Deformer, RefusesWhatItCannotStandBehind)
{
    struct Row
    {
        const char* name;
        const char* type;
        std::vector<std::string> set;
        std::map<std::string, std::vector<double>> attrs;
        const char* reason;
    };
    const Row rows[] = {
        {"flat_geom_matrix",
         "cluster",
         {},
         {{"gm[0]", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}},
         "geomMatrix (gm[0]) cannot be inverted"},
        {"set_past_the_mesh", "cluster", {"vtx[8]"}, {}, "the deformer set (groupParts1.ic): "},
        {"no_radius", "softMod", {}, {{"fr", {0}}}, "falloffRadius (fr) must be a positive number"},
        {"surface_falloff",
         "softMod",
         {},
         {{"fm", {1}}},
         "falloffMode (fm) 1, distance over the surface, is not"},
        {"falloff_in_a_plane",
         "softMod",
         {},
         {{"fiy", {0}}},
         "falloffInY (fiy) off, a falloff along fewer axes"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Deformed d(row.type);
        if (!row.set.empty())
            d.parts.m_Strings["ic"] = row.set;
        for (const auto& [name, values] : row.attrs)
            d.deformer.m_Numbers[name] = values;
        const Evaluated r = EvaluateShape(d.g, d.shape);
        ASSERT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, d.deformer.m_Name);
        EXPECT_EQ(r.m_Reason.compare(0, std::string(row.reason).size(), row.reason), 0) << r.m_Reason;
    }
}

TEST(Deformer, SetOnOurNumberingIsRefusedNamingItsMaker)
{
    // polyCube1 and polyCube2 through polyBoolOp1 (a union) -> groupParts1 (vtx[0]) -> cluster1
    Deformed d("cluster");
    XTestNode& other = d.g.Add("polyCube", "polyCube2");
    XTestNode& boolean = d.g.Add("polyBoolOp", "polyBoolOp1");
    d.g.Connect(d.cube, boolean, "ip[0]");
    d.g.Connect(other, boolean, "ip[1]");
    boolean.m_Numbers["im[1]"] = Values(Translate(0.5, 0.5, 0.5));
    d.g.Connect(boolean, d.parts, "ig");
    d.parts.m_Strings["ic"] = {"vtx[0]"};
    d.handle.m_World = Translate(0, 1, 0);
    const Evaluated r = EvaluateShape(d.g, d.shape);
    ASSERT_FALSE(r.m_Ok);
    EXPECT_EQ(r.m_Node, "cluster1");
    EXPECT_NE(r.m_Reason.find("polyBoolOp1"), std::string::npos) << r.m_Reason;
}

} // namespace
