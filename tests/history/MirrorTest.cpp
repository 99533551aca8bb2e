// polyMirror on small meshes placed by hand against the world plane x = 0: the copies, the
// seam, the cut, the node's record of its faces, and what it refuses.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

// A polyCube moved to x in [0, 1] without its face on x = 0 (face 5), or a 2 x 1 polyPlane
// across the plane; then polyMirror with attrs over ics.
using XAttrList = std::vector<std::pair<const char*, std::vector<double>>>;

Evaluated Mirror(const std::string& source, const XAttrList& attrs,
                 const std::vector<std::string>& ics = {"f[*]"})
{
    XTestGraph g;
    XTestNode& shape0 = g.Add("mesh", "sourceShape");
    shape0.m_HasData = true;
    if (source == "open box")
    {
        shape0.m_Data = Build("polyCube");
        std::vector<char> remove(6, 0);
        remove[5] = 1;
        shape0.m_Data.RemoveFaces(remove);
        shape0.m_Data.RemoveUnused(true);
        for (XVec3& p : shape0.m_Data.m_Points)
            p[0] += 0.5;
    }
    else if (source == "comb")
    {
        // One face shaped like a C, open towards +x: x = 0.25 crosses it four times.
        shape0.m_Data = XPolyMesh();
        shape0.m_Data.m_Points = {{-1, 0, 0},      {1, 0, 0},    {1, 0, -0.4}, {-0.5, 0, -0.4},
                                  {-0.5, 0, -0.6}, {1, 0, -0.6}, {1, 0, -1},   {-1, 0, -1}};
        EXPECT_EQ(shape0.m_Data.AddFace({0, 1, 2, 3, 4, 5, 6, 7}, true), 0);
    }
    else
        shape0.m_Data = Build("polyPlane", {{"sw", {2}}, {"sh", {1}}});
    XTestNode& op = g.Add("polyMirror", "polyMirror1");
    op.m_Strings["ics"] = ics;
    op.m_Numbers = {{"cm", {1}}, {"mtt", {1}}, {"mt", {0.01}}, {"ws", {1}}};
    for (const auto& [name, values] : attrs)
        op.m_Numbers[name] = values;
    XTestNode& shape = g.Add("mesh", "shape1");
    g.Connect(shape0, op, "ip", "o");
    g.Connect(op, shape, "i");
    return EvaluateShape(g, shape);
}

TEST(Mirror, CopiesAcrossThePlaneAndMergesTheSeam)
{
    // The open box's four vertices on x = 0 (0 2 4 6) are its border: they merge, the other four
    // get copies 8..11 at x = -1. Five copied faces close the box; the seam's edges are shared.
    const Evaluated r = Mirror("open box", {{"fnf", {5}}, {"lnf", {9}}});
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    ASSERT_EQ(m.NumPoints(), 12);
    ASSERT_EQ(m.NumFaces(), 10);
    EXPECT_EQ(m.NumEdges(), 20); // 12 + a copy of each edge off the seam
    for (int v = 8; v < 12; ++v)
        EXPECT_NEAR(m.m_Points[size_t(v)][0], -1, 1e-12);
    // A closed box: every edge between two faces, each way once (CheckPolyMesh), none on a border.
    const XMeshAdjacency adjacency(m);
    for (int e = 0; e < m.NumEdges(); ++e)
    {
        int count = 0;
        adjacency.EdgeFaces(e, count);
        EXPECT_EQ(count, 2) << "edge " << e;
    }
    // Each copy faces the mirrored way: the copy of face 0 (front, +z) still faces +z.
    const XVec3 n = FaceNormal(m, 5);
    EXPECT_NEAR(n[2], 1, 1e-12);
    // Copy corner k of face 5 + f is face f's corner -k: its point mirrored, its UV's value kept.
    for (int f = 0; f < 5; ++f)
        for (int k = 0; k < 4; ++k)
        {
            const int copy = m.FaceBegin(5 + f) + k, source = m.FaceBegin(f) + (4 - k) % 4;
            const XVec3& p = m.m_Points[size_t(m.m_FaceVerts[size_t(source)])];
            const XVec3& q = m.m_Points[size_t(m.m_FaceVerts[size_t(copy)])];
            EXPECT_NEAR(q[0], -p[0], 1e-12);
            EXPECT_EQ(q[1], p[1]);
            EXPECT_EQ(q[2], p[2]);
            const XPolyUVSet& set = m.m_UVSets[0];
            EXPECT_EQ(set.m_UVs[size_t(set.m_CornerUVs[size_t(copy)])],
                      set.m_UVs[size_t(set.m_CornerUVs[size_t(source)])]);
        }
    EXPECT_EQ(m.m_NumberedBy, "polyMirror1");
}

TEST(Mirror, CutsAwayTheFarSideFirst)
{
    // The plane's two faces meet on x = 0. axisDirection 1 keeps face 1 (x >= 0), 0 keeps face 0;
    // the kept face's edge on the plane is the seam.
    for (int direction : {1, 0})
    {
        SCOPED_TRACE(direction);
        const Evaluated r = Mirror("plane", {{"ad", {double(direction)}}, {"fnf", {1}}, {"lnf", {1}}});
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        const XPolyMesh& m = r.m_Mesh;
        ASSERT_EQ(m.NumFaces(), 2);
        ASSERT_EQ(m.NumPoints(), 6);
        const double side = direction == 1 ? 1 : -1;
        for (int k = 0; k < 4; ++k)
            EXPECT_GE(side * m.m_Points[size_t(m.m_FaceVerts[size_t(k)])][0], -1e-12);
        for (int f = 0; f < 2; ++f)
            EXPECT_NEAR(FaceNormal(m, f)[1], 1, 1e-12);
    }
}

// A listed face across the plane is clipped there: moved by 0.25, the plane's face 0 spans
// world x -0.25 to 0.25; its part past x = 0 goes, and the mirrored result spans -0.75 to 0.75,
// its area 2 x 0.75, the seam merged (so marked).
TEST(Mirror, ClipsFacesAcrossThePlane)
{
    const Evaluated r = Mirror("plane", {{"ix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25, 0, 0, 1}}});
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    std::string why;
    ASSERT_TRUE(CheckPolyMesh(m, why)) << why;
    ASSERT_EQ(m.NumFaces(), 4);
    EXPECT_EQ(m.NumPoints(), 10); // 6 kept (2 on the plane), 4 copies
    double lo = 1e300, hi = -1e300, area = 0;
    for (const XVec3& p : m.m_Points)
        lo = std::min(lo, p[0] + 0.25), hi = std::max(hi, p[0] + 0.25);
    for (int f = 0; f < m.NumFaces(); ++f)
    {
        XVec3 n{0, 0, 0};
        for (int k = 0; k < m.FaceSize(f); ++k)
        {
            const XVec3& a = m.m_Points[size_t(m.m_FaceVerts[size_t(m.FaceBegin(f) + k)])];
            const XVec3& b =
                m.m_Points[size_t(m.m_FaceVerts[size_t(m.FaceBegin(f) + (k + 1) % m.FaceSize(f))])];
            n[1] += a[2] * b[0] - a[0] * b[2];
        }
        area += n[1] / 2;
        EXPECT_NEAR(FaceNormal(m, f)[1], 1, 1e-12) << "face " << f;
    }
    EXPECT_NEAR(lo, -0.75, 1e-12);
    EXPECT_NEAR(hi, 0.75, 1e-12);
    EXPECT_NEAR(area, 1.5, 1e-12);
    EXPECT_EQ(m.m_NumberedBy, "polyMirror1");
}

TEST(Mirror, CutsOnlyTheFacesListed)
{
    // Moved by 0.25, the plane's face 0 lies across x = 0 and face 1 past it. Mirroring face 1
    // alone leaves face 0 where it is, uncut, and copies face 1 after both (fnf 2).
    const Evaluated r = Mirror(
        "plane", {{"ix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25, 0, 0, 1}}, {"fnf", {2}}, {"lnf", {2}}},
        {"f[1]"});
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    const XPolyMesh& m = r.m_Mesh;
    ASSERT_EQ(m.NumFaces(), 3);
    const XPolyMesh plane = Build("polyPlane", {{"sw", {2}}, {"sh", {1}}});
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(m.m_Points[size_t(m.m_FaceVerts[size_t(c)])],
                  plane.m_Points[size_t(plane.m_FaceVerts[size_t(c)])]);
    for (int c = m.FaceBegin(2); c < m.FaceBegin(3); ++c)
        EXPECT_LE(m.m_Points[size_t(m.m_FaceVerts[size_t(c)])][0], -0.25 - 0.25 + 1e-12); // world x <= -0.25
    // A part of the faces listed: only the copy is ours, after the six points and two faces.
    EXPECT_EQ(m.m_NumberedBy, "");
    EXPECT_EQ(m.m_TailNumberedBy, "polyMirror1");
    EXPECT_EQ(m.m_TailPoints, 6);
    EXPECT_EQ(m.m_TailFaces, 2);
}

TEST(Mirror, OwnsItsNumberingOnlyWhereNothingMerges)
{
    // Moved to x in [0.5, 1.5] by ix, the open box has no vertex near the plane: its eight points
    // get copies 8..15 in their own order, and only the copies' edges and UV ids stay ours. A
    // merged seam leaves the whole numbering ours; a part of the faces listed, only the copies.
    const std::vector<double> apart = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1};
    const struct
    {
        const char* m_Name;
        XAttrList m_Attrs;
        std::vector<std::string> m_Ics;
        bool m_PointsOurs;
    } rows[] = {
        {"apart from the plane", {{"ix", apart}}, {"f[*]"}, false},
        {"seam merged", {}, {"f[*]"}, true},
        {"part of the faces", {{"ix", apart}}, {"f[0:2]"}, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        const Evaluated r = Mirror("open box", row.m_Attrs, row.m_Ics);
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        const XPolyMesh& m = r.m_Mesh;
        EXPECT_EQ(m.m_NumberedBy, row.m_PointsOurs ? "polyMirror1" : "");
        EXPECT_EQ(m.m_UVSets[0].m_IdsNumberedBy, "polyMirror1");
        if (row.m_PointsOurs)
            continue;
        EXPECT_EQ(m.m_EdgesNumberedBy, "polyMirror1");
        if (m.NumFaces() != 10)
        {
            EXPECT_EQ(m.m_TailNumberedBy, "polyMirror1");
            EXPECT_EQ(m.m_TailPoints, 8);
            EXPECT_EQ(m.m_TailFaces, 5);
            continue;
        }
        EXPECT_EQ(m.m_TailNumberedBy, "");
        ASSERT_EQ(m.NumPoints(), 16);
        for (int v = 0; v < 8; ++v)
        {
            const XVec3 &p = m.m_Points[size_t(v)], &q = m.m_Points[size_t(8 + v)];
            EXPECT_NEAR(q[0], -p[0] - 1, 1e-12) << "copy of " << v; // world x = 0.5 + object x
            EXPECT_EQ(q[1], p[1]);
            EXPECT_EQ(q[2], p[2]);
        }
    }
}

TEST(Mirror, OnlyTheCopiesOfAPartAreOurs)
{
    // The open box apart from the plane, its faces 0..2 mirrored: points 0..7 and faces 0..4 keep
    // their numbers, the copies (points 8..15, faces 5..7) and every edge are ours. A node after it
    // may name what lies below that; a point mover keeps the mark, an extrude makes it whole.
    const struct
    {
        const char* m_Name;
        const char* m_Step; // a node between the mirror and the shape, or null
        std::map<std::string, std::vector<std::string>> m_Strings;
        std::map<int, XVec3> m_Offsets; // the step's tk, else the shape's pt
        const char* m_Failure;          // null when it evaluates
        const char* m_Mark;             // then: "tail" or "whole"
    } rows[] = {
        {"tweak of the last original", "polyTweak", {}, {{7, {0, 1, 0}}}, nullptr, "tail"},
        {"tweak of the first copy",
         "polyTweak",
         {},
         {{8, {0, 1, 0}}},
         "tweak (tk) moves components by index",
         nullptr},
        {"shape's pt below the copies", nullptr, {}, {{7, {0, 1, 0}}}, nullptr, "tail"},
        {"shape's pt on a copy", nullptr, {}, {{15, {0, 1, 0}}}, "shape1's tweaks (pt) move them", nullptr},
        {"extrude of an original face", "polyExtrudeFace", {{"ics", {"f[4]"}}}, {}, nullptr, "whole"},
        {"extrude of a copied face",
         "polyExtrudeFace",
         {{"ics", {"f[5]"}}},
         {},
         "names components by index",
         nullptr},
        {"soft edge by index", "polySoftEdge", {{"ics", {"e[0]"}}}, {}, "names components by index", nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        XTestGraph g;
        XTestNode& source = g.Add("polyCube", "polyCube1");
        XTestNode& keep = g.Add("deleteComponent", "deleteComponent1");
        keep.m_Strings["dc"] = {"f[5]"};
        XTestNode& mirror = g.Add("polyMirror", "polyMirror1");
        mirror.m_Strings["ics"] = {"f[0:2]"};
        mirror.m_Numbers = {{"cm", {1}},
                            {"mtt", {1}},
                            {"mt", {0.01}},
                            {"ws", {1}},
                            {"ix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}}};
        XTestNode& shape = g.Add("mesh", "shape1");
        g.Connect(source, keep, "ig");
        g.Connect(keep, mirror, "ip", "og");
        XTestNode* last = &mirror;
        if (row.m_Step)
        {
            XTestNode& step = g.Add(row.m_Step, "step1");
            step.m_Strings = row.m_Strings;
            step.m_Arrays["tk"] = row.m_Offsets;
            step.m_Numbers = {
                {"ws", {1}}, {"lt", {0, 0, 1}}, {"ix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
            g.Connect(mirror, step, "ip");
            last = &step;
        }
        else
            shape.m_Tweaks = row.m_Offsets;
        g.Connect(*last, shape, "i");
        const Evaluated r = EvaluateShape(g, shape);
        if (row.m_Failure)
        {
            EXPECT_FALSE(r.m_Ok);
            EXPECT_NE(r.m_Reason.find(row.m_Failure), std::string::npos) << r.m_Node << ": " << r.m_Reason;
            EXPECT_NE((r.m_Node + r.m_Reason).find("polyMirror1"), std::string::npos) << r.m_Reason;
            continue;
        }
        ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
        const XPolyMesh& m = r.m_Mesh;
        if (std::string(row.m_Mark) == "tail")
        {
            EXPECT_EQ(m.m_NumberedBy, "");
            EXPECT_EQ(m.m_TailNumberedBy, "polyMirror1");
            EXPECT_EQ(m.m_TailPoints, 8);
            EXPECT_EQ(m.m_TailFaces, 5);
            EXPECT_NEAR(m.m_Points[7][1], 0.5, 1e-12); // the bottom back corner, raised by 1
        }
        else
        {
            EXPECT_EQ(m.m_NumberedBy, "polyMirror1");
            EXPECT_EQ(m.m_TailNumberedBy, "");
        }
    }
}

TEST(Mirror, RefusesWhatItCannotStandBehind)
{
    const struct
    {
        const char* m_Name;
        const char* m_Source;
        XAttrList m_Attrs;
        const char* m_Reason;
    } rows[] = {
        {"record of other faces", "open box", {{"fnf", {6}}}, "the faces it records making (6 to 9)"},
        {"face across the plane four times",
         "comb",
         {{"ix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.25, 0, 0, 1}}},
         "face 0 crosses the mirror plane more than once"},
        {"older form by pivot", "open box", {{"p", {0, 0, 0}}}, "pivot (p) is not evaluated"},
        {"without cutMesh", "open box", {{"cm", {0}}}, "without cutMesh"},
        {"bridged border", "open box", {{"mm", {2}}}, "mergeMode (mm)"},
        {"automatic threshold", "open box", {{"mtt", {0}}}, "automatic merge threshold"},
        {"negative threshold", "open box", {{"mt", {-1}}}, "must not be negative"},
        {"singular matrix",
         "open box",
         {{"ix", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}},
         "singular"},
        // The border at x = 0.3 merges with mt 0.4 if the threshold bounds the vertex's distance to
        // the plane, not if it bounds the distance to its copy (0.6).
        {"threshold's meaning decides",
         "open box",
         {{"mt", {0.4}}, {"ix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.3, 0, 0, 1}}},
         "merge threshold's meaning"},
        {"axis out of range", "open box", {{"a", {3}}}, "axis"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        const Evaluated r = Mirror(row.m_Source, row.m_Attrs);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node, "polyMirror1");
        EXPECT_NE(r.m_Reason.find(row.m_Reason), std::string::npos) << r.m_Reason;
    }
}

} // namespace
