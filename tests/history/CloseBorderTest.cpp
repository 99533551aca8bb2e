// polyCloseBorder on meshes with holes made by hand: the face it appends, and what it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

// The mesh of a creator with some faces removed, closed by polyCloseBorder over ics.
bool Close(const std::string& creator, const std::vector<int>& removed, const std::vector<std::string>& ics,
           XPolyMesh& out, std::string& why)
{
    XTestGraph g;
    XTestNode& source = g.Add("mesh", "sourceShape");
    source.m_HasData = true;
    source.m_Data = Build(creator);
    std::vector<char> remove(size_t(source.m_Data.NumFaces()), 0);
    for (int f : removed)
        remove[size_t(f)] = 1;
    source.m_Data.RemoveFaces(remove);
    XTestNode& op = g.Add("polyCloseBorder", "polyCloseBorder1");
    op.m_Strings["ics"] = ics;
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(source, op, "ip", "o");
    g.Connect(op, shape, "i");
    return EvaluateShape(g, shape, out, why);
}

TEST(CloseBorder, FillsTheHoleLeftByOneFace)
{
    struct Row
    {
        const char* name;
        const char* creator;
        std::vector<int> removed;
        std::vector<std::string> ics;
        int faces;
        std::vector<int> last; // corners of the last face
    } rows[] = {
        // The cube's top was 2 3 5 4: closing its hole gives it back, at the end.
        {"cube without its top", "polyCube", {1}, {"e[*]"}, 6, {2, 3, 5, 4}},
        {"the listed border only", "polyCube", {1}, {"e[1]", "e[2]", "e[6:7]"}, 6, {2, 3, 5, 4}},
        // Two of the hole's edges listed fill the whole hole, from the lower one.
        {"part of the loop listed", "polyCube", {1}, {"e[1]", "e[7]"}, 6, {2, 3, 5, 4}},
        // A one-face plane (0 1 3 2) gets its back, from the end of edge 0 (0 1).
        {"a plane's back", "polyPlane", {}, {"e[*]"}, 2, {1, 0, 2, 3}},
        {"no border listed", "polyCube", {1}, {"e[0]"}, 5, {6, 0, 2, 4}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        XPolyMesh m;
        std::string why;
        if (std::string(r.creator) == "polyPlane")
        {
            XTestGraph g;
            XTestNode& plane = g.Add("polyPlane", "polyPlane1");
            plane.m_Numbers = {{"sw", {1}}, {"sh", {1}}};
            XTestNode& op = g.Add("polyCloseBorder", "polyCloseBorder1");
            op.m_Strings["ics"] = r.ics;
            XTestNode& shape = g.Add("mesh", "shape1");
            g.Connect(plane, op, "ip");
            g.Connect(op, shape, "i");
            ASSERT_TRUE(EvaluateShape(g, shape, m, why)) << why;
        }
        else
            ASSERT_TRUE(Close(r.creator, r.removed, r.ics, m, why)) << why;
        ASSERT_TRUE(CheckPolyMesh(m, why)) << why;
        ASSERT_EQ(m.NumFaces(), r.faces);
        EXPECT_EQ(FaceOf(m, m.m_FaceVerts, r.faces - 1), r.last);
        EXPECT_EQ(m.NumEdges(), std::string(r.creator) == "polyPlane" ? 4 : 12); // no new edges
        if (std::string(r.name) != "no border listed")
        {
            for (int uv : FaceOf(m, m.m_UVSets[0].m_CornerUVs, r.faces - 1))
                EXPECT_EQ(uv, -1); // the new face has no UVs
        }
    }
}

TEST(CloseBorder, RefusesWhatItCannotOrder)
{
    struct Row
    {
        const char* name;
        std::vector<int> removed;
        std::vector<std::string> ics;
        const char* reason;
    } rows[] = {
        {"two holes", {1, 3}, {"e[*]"}, "several border loops"},
        {"edges of two holes", {1, 3}, {"e[1]", "e[3]"}, "several border loops"},
        {"edge past the mesh", {1}, {"e[12]"}, "beyond the 12 edges"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        XPolyMesh m;
        std::string why;
        EXPECT_FALSE(Close("polyCube", r.removed, r.ics, m, why));
        EXPECT_NE(why.find(r.reason), std::string::npos) << why;
        EXPECT_EQ(why.rfind("polyCloseBorder1: ", 0), 0u) << why;
    }
}

} // namespace
