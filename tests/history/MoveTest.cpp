// polyMoveVertex, polyMoveEdge and polyMoveFace on Maya's default cube (points at +-0.5:
// 0 = -x -y +z, 1 = +x -y +z, 3 = +x +y +z; face 1 = 2 3 5 4 at y = +0.5): where the points go,
// worked out by hand, and what is refused.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

using XNumbers = std::vector<std::pair<std::string, std::vector<double>>>;

// Evaluates polyCube1 -> move1 -> shape1. The moving node is named move1 whatever its type, and
// Refuses relies on that name. Numbers are stored by attribute name, so a name given twice keeps
// its last values.
Evaluated Move(const std::string& type, const std::string& items, const XNumbers& numbers)
{
    XTestGraph g;
    XTestNode& cube = g.Add("polyCube", "polyCube1");
    XTestNode& move = g.Add(type, "move1");
    XTestNode& shape = g.Add("mesh", "shape1");
    move.m_Strings["ics"] = {items};
    for (const auto& [name, values] : numbers)
        move.m_Numbers[name] = values;
    g.Connect(cube, move, "ip");
    g.Connect(move, shape, "i");
    return EvaluateShape(g, shape);
}

// The 16 numbers are a matrix written row by row with the translation in the last row, so the 10
// at index 12 moves x.
const std::vector<double> kTranslatedBy10 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
// Under this matrix vertex 3's y of 0.5 is 1 in world space; raised by 1 it is 2, which comes back
// to object space as 1.
const std::vector<double> kScaledBy2 = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};

TEST(MoveComponents, PointsGoWhereTheTransformSends)
{
    struct Row
    {
        const char* name;
        const char* type;
        const char* items;
        XNumbers numbers;
        // Only the points listed are checked, so some rows also list one that must stay put, such
        // as vertex 2 beside the moved vertex 3. The pivot row works out as 0.5 + 2 x (-0.5 - 0.5)
        // = -1.5 in x and y.
        std::vector<std::pair<int, XVec3>> points; // expected, object space
    } rows[] = {
        {"vertex up", "polyMoveVertex", "vtx[3]", {{"t", {0, 1, 0}}}, {{3, {0.5, 1.5, 0.5}}, {2, {-0.5, 0.5, 0.5}}}},
        // world moves come back through the stored matrix: a translation leaves them, a scale halves them
        {"world, object moved", "polyMoveVertex", "vtx[3]", {{"t", {0, 1, 0}}, {"ws", {1}}, {"ix", kTranslatedBy10}},
         {{3, {0.5, 1.5, 0.5}}}},
        {"world, object scaled", "polyMoveVertex", "vtx[3]", {{"t", {0, 1, 0}}, {"ws", {1}}, {"ix", kScaledBy2}},
         {{3, {0.5, 1, 0.5}}}},
        // +90 degrees about z takes x to y
        {"turned about z", "polyMoveVertex", "vtx[3]", {{"ro", {0, 0, 90}}}, {{3, {-0.5, 0.5, 0.5}}}},
        {"scaled about a pivot", "polyMoveVertex", "vtx[0]", {{"s", {2, 2, 1}}, {"pvt", {0.5, 0.5, 0.5}}},
         {{0, {-1.5, -1.5, 0.5}}}},
        {"edge 0 (0-1) sideways", "polyMoveEdge", "e[0]", {{"t", {0, 0, 1}}},
         {{0, {-0.5, -0.5, 1.5}}, {1, {0.5, -0.5, 1.5}}, {2, {-0.5, 0.5, 0.5}}}},
        {"top face up", "polyMoveFace", "f[1]", {{"t", {0, 2, 0}}},
         {{2, {-0.5, 2.5, 0.5}}, {3, {0.5, 2.5, 0.5}}, {4, {-0.5, 2.5, -0.5}}, {5, {0.5, 2.5, -0.5}}, {0, {-0.5, -0.5, 0.5}}}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Evaluated r = Move(row.type, row.items, row.numbers);
        // Ends the whole test, later rows included, because the checks below index into the mesh's
        // points.
        ASSERT_TRUE(r.m_Ok) << r.m_Reason;
        EXPECT_EQ(r.m_Mesh.NumPoints(), 8);
        EXPECT_EQ(r.m_Mesh.NumFaces(), 6);
        // Moving points renumbers nothing, so the result must carry no node's mark on its
        // numbering.
        EXPECT_TRUE(r.m_Mesh.m_NumberedBy.empty());
        for (const auto& [v, p] : row.points)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(r.m_Mesh.m_Points[size_t(v)][k], p[k], 1e-12) << "point " << v << " axis " << k;
    }
}

TEST(MoveComponents, Refuses)
{
    struct Row
    {
        const char* name;
        const char* type;
        const char* items;
        XNumbers numbers;
        // Text that must occur somewhere in the reported reason, not the whole of it.
        const char* reason;
    } rows[] = {
        {"local translate", "polyMoveFace", "f[1]", {{"lt", {0, 0, 1}}}, "localTranslate (lt) is not evaluated"},
        {"random", "polyMoveVertex", "vtx[0]", {{"ran", {0.5}}}, "random (ran) is not evaluated"},
        {"singular world", "polyMoveVertex", "vtx[0]", {{"ws", {1}}, {"ix", std::vector<double>(16, 0)}},
         "its inputMatrix (ix) is singular"},
        {"vertex out of range", "polyMoveVertex", "vtx[8]", {}, "vtx[8]"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Evaluated r = Move(row.type, row.items, row.numbers);
        EXPECT_FALSE(r.m_Ok);
        // The refusal must name the moving node, not the shape whose evaluation was asked for.
        EXPECT_EQ(r.m_Node, "move1");
        EXPECT_NE(r.m_Reason.find(row.reason), std::string::npos) << r.m_Reason;
    }
}

} // namespace
