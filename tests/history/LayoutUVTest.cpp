// polyLayoutUV on Maya's default cube and on a cube whose faces are shells of their own: the
// layout's properties (inside the square, apart, each shell's shape kept), and what it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The default cube with face f on UVs 4f..4f+3: the cube's own UVs scaled by 1 + f / 2, face 3
// stretched twice in u, face 2 mirrored in u (a reversed shell).
XPolyMesh CutCube()
{
    XPolyMesh mesh = Build("polyCube");
    XPolyUVSet& set = mesh.m_UVSets[0];
    std::vector<XVec2> uvs;
    for (int f = 0; f < mesh.NumFaces(); ++f)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            XVec2 uv = set.m_UVs[size_t(set.m_CornerUVs[size_t(c)])];
            const double s = 1 + f / 2.0;
            uv = {uv[0] * s * (f == 3 ? 2 : 1) * (f == 2 ? -1 : 1), uv[1] * s};
            set.m_CornerUVs[size_t(c)] = int(uvs.size());
            uvs.push_back(uv);
        }
    set.m_UVs = uvs;
    return mesh;
}

struct Graph
{
    XTestGraph g;
    XTestNode& source = g.Add("mesh", "sourceShape");
    XTestNode& layout = g.Add("polyLayoutUV", "polyLayoutUV1");
    XTestNode& shape = g.Add("mesh", "shape1");
    explicit Graph(const XPolyMesh& mesh)
    {
        source.m_HasData = true;
        source.m_Data = mesh;
        g.Connect(source, layout, "ip", "o");
        g.Connect(layout, shape, "i");
    }
    bool Run(XPolyMesh& out, std::string& why) { return EvaluateShape(g, shape, out, why); }
};

struct Box
{
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
};

Box BoxOf(const XPolyUVSet& set, const std::vector<int>& ids)
{
    Box b;
    for (int id : ids)
        for (size_t k = 0; k < 2; ++k)
            b.low[k] = std::min(b.low[k], set.m_UVs[size_t(id)][k]),
            b.high[k] = std::max(b.high[k], set.m_UVs[size_t(id)][k]);
    return b;
}

struct LayoutRow
{
    const char* name;
    bool cut;                                                         // CutCube, else the default cube
    std::vector<std::pair<const char*, std::vector<double>>> numbers; // on the layout node
    std::vector<std::string> ics;                                     // empty: not set
    bool moved;        // the listed shells end inside the unit square
    double gap;        // least gap between shells' boxes
    bool flipReversed; // the mirrored shell comes out turned
};

void PrintTo(const LayoutRow& r, std::ostream* os)
{
    *os << r.name;
}

const LayoutRow kLayouts[] = {
    {"cube_one_shell", false, {}, {}, true, 0, true},
    {"cube_listed_all", false, {}, {"f[*]"}, true, 0, true},
    {"cut_square", true, {}, {}, true, 0, true},
    {"cut_margin", true, {{"ps", {5}}}, {}, true, 0.01, true},
    {"cut_along_u", true, {{"l", {1}}}, {}, true, 0, true},
    {"cut_no_flip", true, {{"fr", {0}}, {"ps", {2}}}, {}, true, 0.004, false},
    {"cut_some_faces", true, {{"ps", {1}}}, {"f[1:2]", "f[5]"}, true, 0.002, true},
    // what most files set: no move, no scale, a rotation we do not make
    {"cut_as_files_set",
     true,
     {{"l", {0}}, {"sc", {0}}, {"rbf", {3}}, {"fr", {0}}},
     {},
     false,
     -1e300,
     false},
};

class Layouts : public testing::TestWithParam<LayoutRow>
{
};

// Shells are the faces here (CutCube) or the whole cube: each must be the input's shape moved
// and scaled alike on both axes (mirrored in u where it was reversed), and no two may meet.
TEST_P(Layouts, ShellsKeepTheirShapeApartInsideTheSquare)
{
    const LayoutRow& row = GetParam();
    const XPolyMesh in = row.cut ? CutCube() : Build("polyCube");
    Graph graph(in);
    for (const auto& [name, values] : row.numbers)
        graph.layout.m_Numbers[name] = values;
    if (!row.ics.empty())
        graph.layout.m_Strings["ics"] = row.ics;
    XPolyMesh out;
    std::string why;
    ASSERT_TRUE(graph.Run(out, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(out, why)) << why;

    // geometry and ids exactly as they came
    EXPECT_EQ(out.m_Points, in.m_Points);
    EXPECT_EQ(out.m_FaceVerts, in.m_FaceVerts);
    EXPECT_EQ(out.NumEdges(), in.NumEdges());
    ASSERT_EQ(out.m_UVSets.size(), 1u);
    const XPolyUVSet &before = in.m_UVSets[0], &after = out.m_UVSets[0];
    EXPECT_EQ(after.m_CornerUVs, before.m_CornerUVs);
    ASSERT_EQ(after.m_UVs.size(), before.m_UVs.size());
    EXPECT_EQ(after.m_IdsNumberedBy, "polyLayoutUV1");

    std::vector<char> listed(size_t(in.NumFaces()), row.ics.empty() || row.ics[0] == "f[*]");
    if (row.name == std::string("cut_some_faces"))
        listed[1] = listed[2] = listed[5] = 1;
    std::vector<std::vector<int>> shells;
    if (row.cut)
        for (int f = 0; f < 6; ++f)
            shells.push_back({4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3});
    else
        shells.push_back({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    std::vector<Box> boxes;
    for (size_t s = 0; s < shells.size(); ++s)
    {
        SCOPED_TRACE("shell " + std::to_string(s));
        const Box a = BoxOf(before, shells[s]), b = BoxOf(after, shells[s]);
        if (!listed[s])
        {
            for (int id : shells[s])
                EXPECT_EQ(after.m_UVs[size_t(id)], before.m_UVs[size_t(id)]);
            continue;
        }
        boxes.push_back(b);
        const double scale = (b.high[1] - b.low[1]) / (a.high[1] - a.low[1]);
        EXPECT_GT(scale, 0);
        const bool mirrored = row.cut && s == 2 && row.flipReversed;
        for (int id : shells[s])
        {
            const XVec2 &p = before.m_UVs[size_t(id)], &q = after.m_UVs[size_t(id)];
            const double u = mirrored ? a.high[0] - p[0] : p[0] - a.low[0];
            EXPECT_NEAR(q[0], b.low[0] + scale * u, 1e-12);
            EXPECT_NEAR(q[1], b.low[1] + scale * (p[1] - a.low[1]), 1e-12);
            if (row.moved)
            {
                for (double x : q)
                    EXPECT_TRUE(x >= -1e-12 && x <= 1 + 1e-12) << x;
            }
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
        {
            // apart along u or v by at least the row's gap
            const double du =
                std::max(boxes[j].low[0] - boxes[i].high[0], boxes[i].low[0] - boxes[j].high[0]);
            const double dv =
                std::max(boxes[j].low[1] - boxes[i].high[1], boxes[i].low[1] - boxes[j].high[1]);
            EXPECT_GE(std::max(du, dv), row.gap - 1e-12) << i << " " << j;
        }
}

INSTANTIATE_TEST_SUITE_P(History, Layouts, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutRow>& i)
                         { return std::string(i.param.name); });

TEST(LayoutUV, FillsTheSquareAlongOneSide)
{
    // A uniform fit leaves the layout touching 0 and 1 on its longer side.
    Graph graph(CutCube());
    XPolyMesh out;
    std::string why;
    ASSERT_TRUE(graph.Run(out, why)) << why;
    std::vector<int> all(24);
    for (int i = 0; i < 24; ++i)
        all[size_t(i)] = i;
    const Box b = BoxOf(out.m_UVSets[0], all);
    EXPECT_NEAR(b.low[0], 0, 1e-12);
    EXPECT_NEAR(b.low[1], 0, 1e-12);
    EXPECT_NEAR(std::max(b.high[0], b.high[1]), 1, 1e-12);
}

TEST(LayoutUV, LaterMovesByIdAreRefused)
{
    // The ids are Maya's but the values are ours: Maya's offsets would land on our positions.
    Graph graph(CutCube());
    XTestNode& tweak = graph.g.Add("polyTweakUV", "polyTweakUV1");
    graph.g.Connect(graph.layout, tweak, "ip");
    graph.g.Connect(tweak, graph.shape, "i");
    tweak.m_Arrays["uvtk"] = {{0, {0.125, 0, 0}}};
    XHistoryEvaluator evaluator(graph.g, &graph.shape);
    XPolyMesh out;
    EXPECT_FALSE(evaluator.Evaluate(out));
    EXPECT_EQ(evaluator.FailedNode(), "polyTweakUV1");
    EXPECT_NE(evaluator.Reason().find("polyLayoutUV1 numbered them"), std::string::npos)
        << evaluator.Reason();
}

TEST(LayoutUV, BadInputIsRefused)
{
    const struct
    {
        const char* name;
        bool cut;
        std::vector<std::pair<const char*, std::vector<double>>> numbers;
        std::vector<std::string> ics;
        const char* reason; // a part of it
    } rows[] = {
        {"faces_beyond", true, {}, {"f[4:6]"}, "is beyond the 6 faces"},
        {"space_nan", true, {{"ps", {kNaN}}}, {}, "percentageSpace (ps)"},
        {"space_over_five", true, {{"ps", {6}}}, {}, "percentageSpace (ps) must lie in 0..5"},
        {"layout_unknown", true, {{"l", {3}}}, {}, "layout (l)"},
        {"separate", true, {{"se", {1}}}, {}, "separate"},
        {"shared_with_unlisted", false, {}, {"f[0]"}, "would cut UVs its faces share with others"},
        {"uv_nan", true, {}, {}, "lays out UV 5, which is not a finite number"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        XPolyMesh in = row.cut ? CutCube() : Build("polyCube");
        if (row.name == std::string("uv_nan"))
            in.m_UVSets[0].m_UVs[5][1] = kNaN;
        Graph graph(in);
        for (const auto& [name, values] : row.numbers)
            graph.layout.m_Numbers[name] = values;
        if (!row.ics.empty())
            graph.layout.m_Strings["ics"] = row.ics;
        XHistoryEvaluator evaluator(graph.g, &graph.shape);
        XPolyMesh out;
        EXPECT_FALSE(evaluator.Evaluate(out));
        EXPECT_EQ(evaluator.FailedNode(), "polyLayoutUV1");
        EXPECT_NE(evaluator.Reason().find(row.reason), std::string::npos) << evaluator.Reason();
    }
}

} // namespace
