// polyConnectComponents with vertices of a 2 x 1 plane (0 1 2 along the front, 3 4 5 behind;
// face 0 = 0 1 4 3, face 1 = 1 2 5 4): the faces cut between them, and the refusals.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

Evaluated Connect(const std::string& items, const XTestSettings& settings = {})
{
    return EvaluateOneNode("polyPlane", {{"sw", {2}}, {"sh", {1}}}, "polyConnectComponents", items, settings);
}

TEST(ConnectComponents, VerticesAcrossTheirFaces)
{
    // 0 - 4 - 2 runs across both faces: each is cut in two along a new edge, appended.
    XTestGraph g;
    XTestNode& plane = g.Add("polyPlane", "plane1");
    plane.m_Numbers = {{"sw", {2}}, {"sh", {1}}};
    XTestNode& op = g.Add("polyConnectComponents", "polyConnectComponents1");
    op.m_Strings["ics"] = {"vtx[0]", "vtx[2]", "vtx[4]"};
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(plane, op, "ip");
    g.Connect(op, shape, "i");
    const Evaluated cut = EvaluateShape(g, shape);
    ASSERT_TRUE(cut.m_Ok) << cut.m_Node << ": " << cut.m_Reason;
    const XPolyMesh& m = cut.m_Mesh;
    std::string why;
    ASSERT_TRUE(CheckPolyMesh(m, why)) << why;
    EXPECT_EQ(m.NumPoints(), 6);
    EXPECT_EQ(m.NumFaces(), 4);
    ASSERT_EQ(m.NumEdges(), 9);
    for (int e : {7, 8})
    {
        const XPolyEdge& edge = m.m_Edges[size_t(e)];
        EXPECT_TRUE(edge.m_From == 4 || edge.m_To == 4) << "edge " << e; // both cuts end at 4
    }
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(m.FaceSize(f), 3) << "face " << f;
    EXPECT_EQ(m.m_NumberedBy, "polyConnectComponents1");
}

TEST(ConnectComponents, Refusals)
{
    const struct
    {
        const char* m_Items;
        XTestSettings m_Settings;
        const char* m_Reason;
    } rows[] = {
        {"e[0]", {}, "connecting edges or faces is not evaluated"},
        {"f[0]", {}, "connecting edges or faces is not evaluated"},
        {"vtx[0]", {}, "vertex 0 shares no face with another listed vertex it could join"},
        {"vtx[0:1]", {}, "vertex 0 shares no face"},                  // joined by an edge already
        {"vtx[*]", {}, "face 0 holds more than two of the vertices"}, // which pairs, not said
        {"vtx[3:4]", {{"ief", {1}}}, "insertWithEdgeFlow (ief) is not evaluated"},
        {"vtx[9]", {}, "beyond the 6 vertices"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Items);
        const Evaluated r = Connect(row.m_Items, row.m_Settings);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_NE(r.m_Reason.find(row.m_Reason), std::string::npos) << r.m_Reason;
    }
}

} // namespace
