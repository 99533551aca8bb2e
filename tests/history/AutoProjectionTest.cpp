// polyAutoProj on Maya's default cube and sphere: every face gets UVs from the plane it faces
// most, seen from outside, and the pieces end up apart inside the unit square; what it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{

using XNumbers = std::vector<std::pair<std::string, std::vector<double>>>;

// creator -> polyAutoProj1 -> shape1, the creator under a world matrix.
Evaluated AutoProject(const std::string& creator, const std::vector<std::string>& faces, const XNumbers& numbers = {})
{
    XTestGraph g;
    XTestNode& source = g.Add(creator, "creator1");
    XTestNode& proj = g.Add("polyAutoProj", "polyAutoProj1");
    XTestNode& shape = g.Add("mesh", "shape1");
    if (!faces.empty())
        proj.m_Strings["ics"] = faces;
    for (const auto& [name, values] : numbers)
        proj.m_Numbers[name] = values;
    g.Connect(source, proj, "ip");
    g.Connect(proj, shape, "i");
    return EvaluateShape(g, shape);
}

// Twice the signed area of face f in UV space.
double UVArea(const XPolyMesh& m, const XPolyUVSet& set, int f)
{
    double area = 0;
    for (int c = m.FaceBegin(f); c < m.FaceBegin(f + 1); ++c)
    {
        const int next = c + 1 < m.FaceBegin(f + 1) ? c + 1 : m.FaceBegin(f);
        const XVec2 &a = set.m_UVs[size_t(set.m_CornerUVs[size_t(c)])], &b = set.m_UVs[size_t(set.m_CornerUVs[size_t(next)])];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return area;
}

// Every listed face mapped the right way round, inside the square, and the boxes of the pieces
// (UV ids joined through faces) apart from each other.
void ExpectLaidOut(const XPolyMesh& m, int pieces)
{
    ASSERT_EQ(m.m_UVSets.size(), 1u);
    const XPolyUVSet& set = m.m_UVSets[0];
    EXPECT_EQ(set.m_IdsNumberedBy, "polyAutoProj1");
    std::vector<int> piece(set.m_UVs.size());
    for (size_t i = 0; i < piece.size(); ++i)
        piece[i] = int(i);
    auto root = [&](int i) {
        while (piece[size_t(i)] != i)
            i = piece[size_t(i)];
        return i;
    };
    for (int f = 0; f < m.NumFaces(); ++f)
    {
        EXPECT_GT(UVArea(m, set, f), 0) << "face " << f;
        for (int c = m.FaceBegin(f) + 1; c < m.FaceBegin(f + 1); ++c)
            piece[size_t(root(set.m_CornerUVs[size_t(c)]))] = root(set.m_CornerUVs[size_t(m.FaceBegin(f))]);
    }
    std::map<int, std::array<double, 4>> boxes; // piece -> u0 v0 u1 v1
    for (size_t i = 0; i < set.m_UVs.size(); ++i)
    {
        const XVec2& uv = set.m_UVs[i];
        EXPECT_GE(uv[0], -1e-9);
        EXPECT_LE(uv[0], 1 + 1e-9);
        EXPECT_GE(uv[1], -1e-9);
        EXPECT_LE(uv[1], 1 + 1e-9);
        auto [it, made] = boxes.emplace(root(int(i)), std::array<double, 4>{uv[0], uv[1], uv[0], uv[1]});
        if (!made)
        {
            std::array<double, 4>& b = it->second;
            b = {std::min(b[0], uv[0]), std::min(b[1], uv[1]), std::max(b[2], uv[0]), std::max(b[3], uv[1])};
        }
    }
    EXPECT_EQ(int(boxes.size()), pieces);
    for (auto a = boxes.begin(); a != boxes.end(); ++a)
        for (auto b = std::next(a); b != boxes.end(); ++b)
        {
            const auto &p = a->second, &q = b->second;
            const bool apart = p[2] <= q[0] + 1e-9 || q[2] <= p[0] + 1e-9 || p[3] <= q[1] + 1e-9 || q[3] <= p[1] + 1e-9;
            EXPECT_TRUE(apart) << "pieces " << a->first << " and " << b->first << " overlap";
        }
}

TEST(AutoProjection, CubeGivesSixSquaresApart)
{
    const Evaluated r = AutoProject("polyCube", {"f[0:5]"}, {{"ps", {0.2}}});
    ASSERT_TRUE(r.m_Ok) << r.m_Reason;
    ExpectLaidOut(r.m_Mesh, 6);
    EXPECT_EQ(r.m_Mesh.m_UVSets[0].m_UVs.size(), 24u); // four corners of each face's own plane
    EXPECT_TRUE(r.m_Mesh.m_NumberedBy.empty());         // points, edges and faces untouched
    // a uniform fit: each face keeps its square shape
    const XPolyUVSet& set = r.m_Mesh.m_UVSets[0];
    for (int f = 0; f < 6; ++f)
        EXPECT_NEAR(UVArea(r.m_Mesh, set, f), UVArea(r.m_Mesh, set, 0), 1e-9);
}

TEST(AutoProjection, SphereAndTurnedManipulatorStayApart)
{
    {
        SCOPED_TRACE("sphere");
        const Evaluated r = AutoProject("polySphere", {"f[*]"});
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        ExpectLaidOut(r.m_Mesh, 6); // each cap of faces around an axis, one piece each way
    }
    {
        SCOPED_TRACE("cube, manipulator turned 30 degrees about y");
        const Evaluated r = AutoProject("polyCube", {"f[0:5]"}, {{"ro", {0, 30, 0}}});
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        ExpectLaidOut(r.m_Mesh, 6);
    }
}

TEST(AutoProjection, Refuses)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> faces;
        XNumbers numbers;
        const char* reason;
    } rows[] = {
        {"no faces", {}, {}, "lists no faces (inputComponents)"},
        {"four planes", {"f[*]"}, {{"p", {4}}}, "projects onto other than six planes one way each"},
        {"both directions", {"f[*]"}, {{"pb", {1}}}, "projects onto other than six planes one way each"},
        {"zero scale", {"f[*]"}, {{"s", {0, 0, 0}}}, "scale (s) must be positive"},
        {"too much space", {"f[*]"}, {{"ps", {9}}}, "percentageSpace (ps) must lie in 0..5"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Evaluated r = AutoProject("polyCube", row.faces, row.numbers);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, "polyAutoProj1");
        EXPECT_NE(r.m_Reason.find(row.reason), std::string::npos) << r.m_Reason;
    }
}

} // namespace
