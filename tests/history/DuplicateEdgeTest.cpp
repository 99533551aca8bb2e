// polyDuplicateEdge on a cylinder's middle ring (a closed loop between quads, at y = 0): a new
// loop through the middles of the edges above and below, counts and places by hand, and the
// refusals. No file shows its numbering: it is marked.
#include "tests/history/HistoryTestGraph.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{

// The cylinder's edges with both ends at height y, as a component list.
std::vector<std::string> RingAt(const XPolyMesh& mesh, double y)
{
    std::vector<std::string> items;
    for (int e = 0; e < mesh.NumEdges(); ++e)
        if (std::fabs(mesh.m_Points[size_t(mesh.m_Edges[size_t(e)].m_From)][1] - y) < 1e-12 &&
            std::fabs(mesh.m_Points[size_t(mesh.m_Edges[size_t(e)].m_To)][1] - y) < 1e-12)
            items.push_back("e[" + std::to_string(e) + "]");
    return items;
}

Evaluated Duplicate(const XPolyMesh& mesh, const std::vector<std::string>& items,
                    const XTestSettings& settings)
{
    XTestGraph g;
    XTestNode& orig = g.Add("mesh", "sourceShape");
    orig.m_HasData = true;
    orig.m_Data = mesh;
    XTestNode& op = g.Add("polyDuplicateEdge", "polyDuplicateEdge1");
    op.m_Strings["ics"] = items;
    op.m_Numbers = settings;
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(orig, op, "ip", "o");
    g.Connect(op, shape, "i");
    return EvaluateShape(g, shape);
}

// Six sides, two rows: radius 1, height 2, rings at y = -1, 0, 1.
XPolyMesh Cylinder()
{
    return Build("polyCylinder", {{"sa", {6}}, {"sh", {2}}, {"sc", {0}}});
}

TEST(DuplicateEdge, TwoLoopsBesideTheRing)
{
    const XPolyMesh cylinder = Cylinder();
    const std::vector<std::string> ring = RingAt(cylinder, 0);
    ASSERT_EQ(ring.size(), 6u);
    for (const XTestSettings& settings : {XTestSettings{}, XTestSettings{{"stp", {1}}}})
    {
        SCOPED_TRACE(settings.empty() ? "split type unset" : "relative");
        const Evaluated r = Duplicate(cylinder, ring, settings);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        const XPolyMesh& m = r.m_Mesh;
        std::string why;
        ASSERT_TRUE(CheckPolyMesh(m, why)) << why;
        // A vertex and an edge on each of the 12 crossing edges, a face and an edge per side face.
        EXPECT_EQ(m.NumPoints(), cylinder.NumPoints() + 12);
        EXPECT_EQ(m.NumEdges(), cylinder.NumEdges() + 24);
        EXPECT_EQ(m.NumFaces(), cylinder.NumFaces() + 12);
        // The new vertices: on the circle, half way up and down; the old ring stays, and both new
        // loops are rings of six edges.
        for (int v = cylinder.NumPoints(); v < m.NumPoints(); ++v)
        {
            const XVec3& p = m.m_Points[size_t(v)];
            EXPECT_NEAR(std::fabs(p[1]), 0.5, 1e-12) << "vertex " << v;
            EXPECT_NEAR(p[0] * p[0] + p[2] * p[2], 1, 1e-12) << "vertex " << v;
        }
        EXPECT_EQ(RingAt(m, 0), ring);
        EXPECT_EQ(RingAt(m, 0.5).size(), 6u);
        EXPECT_EQ(RingAt(m, -0.5).size(), 6u);
        int quads = 0;
        for (int f = 0; f < m.NumFaces(); ++f)
            quads += m.FaceSize(f) == 4;
        EXPECT_EQ(quads, 24); // the twelve sides, each cut in two
        EXPECT_EQ(m.m_NumberedBy, "polyDuplicateEdge1");
    }
}

TEST(DuplicateEdge, Refusals)
{
    const XPolyMesh cylinder = Cylinder();
    const std::vector<std::string> ring = RingAt(cylinder, 0);
    // The lower row pulled in: its crossing edges are longer than the upper row's.
    XPolyMesh uneven = cylinder;
    for (XVec3& p : uneven.m_Points)
        if (p[1] < -0.5)
            p[1] = -2;
    const std::vector<std::string> part(ring.begin(), ring.begin() + 3);
    const struct
    {
        const char* m_Name;
        XPolyMesh m_Mesh;
        std::vector<std::string> m_Items;
        XTestSettings m_Settings;
        const char* m_Reason;
    } rows[] = {
        {"open loop", cylinder, part, {}, "; an open loop (its ends) is not evaluated"},
        {"offset off the middle",
         cylinder,
         ring,
         {{"of", {0.3}}},
         "offset (of) other than 0.5 is not evaluated"},
        {"multiple split", cylinder, ring, {{"stp", {2}}}, "splitType (stp) 2 is not evaluated"},
        {"edge flow", cylinder, ring, {{"ief", {1}}}, "insertWithEdgeFlow (ief) is not evaluated"},
        {"absolute over uneven edges",
         uneven,
         ring,
         {{"stp", {0}}},
         "splitType (stp) 0 (absolute) over crossing edges of different lengths is not evaluated"},
        {"unset over uneven edges",
         uneven,
         ring,
         {},
         "splitType (stp) unset over crossing edges of different lengths is not evaluated"},
        {"a cube's top",
         Build("polyCube"),
         {"e[1:2]", "e[6:7]"},
         {},
         "is not on four edges, two of them listed"},
        {"a border",
         Build("polyPlane", {{"sw", {2}}, {"sh", {2}}}),
         {"e[0]"},
         {},
         "does not lie between two quads"},
        {"a cap's rim", cylinder, RingAt(cylinder, 1), {}, "does not lie between two quads"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        const Evaluated r = Duplicate(row.m_Mesh, row.m_Items, row.m_Settings);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, "polyDuplicateEdge1");
        EXPECT_NE(r.m_Reason.find(row.m_Reason), std::string::npos) << r.m_Reason;
    }
    // Uneven crossing edges under a relative split: the middles still.
    const Evaluated r = Duplicate(uneven, ring, {{"stp", {1}}});
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    EXPECT_EQ(RingAt(r.m_Mesh, -1).size(), 6u);
}

} // namespace
