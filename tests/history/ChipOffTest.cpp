// polyChipOff: an extract and a duplicate written out by hand on a two-quad strip, the extract
// through polySeparate's remShells, and the refusals.
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

namespace
{

// Two quads in the XZ plane facing +Y: 0 1 2 along x at z = 0, 3 4 5 above them at z = -1;
// face 0 is 0 1 4 3, face 1 is 1 2 5 4, edges 0..3 round face 0, then 4 (1-2), 5 (2-5), 6 (5-4).
XPolyMesh Strip()
{
    XPolyMesh mesh;
    mesh.m_Points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, -1}, {1, 0, -1}, {2, 0, -1}};
    EXPECT_EQ(mesh.AddFace({0, 1, 4, 3}, true), 0);
    EXPECT_EQ(mesh.AddFace({1, 2, 5, 4}, true), 1);
    return mesh;
}

struct StripChain
{
    XTestGraph g;
    XTestNode* chip;
    XTestNode* shape;

    explicit StripChain(bool duplicate)
    {
        XTestNode& orig = g.Add("mesh", "pPlaneShape1Orig");
        orig.m_HasData = true;
        orig.m_Data = Strip();
        chip = &g.Add("polyChipOff", "polyChipOff1");
        chip->m_Strings["ics"] = {"f[1]"};
        chip->m_Numbers["dup"] = {duplicate ? 1.0 : 0.0};
        shape = &g.Add("mesh", "pPlaneShape1");
        g.Connect(orig, *chip, "ip");
        g.Connect(*chip, *shape, "i");
    }
};

TEST(ChipOff, ExtractKeepsTheFacesAndDetachesThem)
{
    // Face 1's edges reach 1, 2, 5, 4: copies 6..9. Its border edges 4..6 and the vertices 2
    // and 5 then serve nothing and go: the copies become 4..7 and the cap edges 4..7.
    StripChain chain(false);
    Evaluated r = EvaluateShape(chain.g, *chain.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    std::string why;
    ASSERT_TRUE(CheckPolyMesh(r.m_Mesh, why)) << why;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_TRUE(m.m_NumberedBy.empty());
    EXPECT_EQ(m.NumPoints(), 8);
    EXPECT_EQ(m.NumEdges(), 8);
    ASSERT_EQ(m.NumFaces(), 2);
    EXPECT_EQ(Face(m, 0), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(Face(m, 1), (std::vector<int>{4, 5, 6, 7}));
    const std::vector<XVec3> copies = {{1, 0, 0}, {2, 0, 0}, {2, 0, -1}, {1, 0, -1}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m.m_Points[size_t(4 + k)], copies[size_t(k)]) << "vertex " << 4 + k;
    // The shared edge 1 stays with face 0; the copy of it (stored 1 -> 4) is the last cap edge.
    EXPECT_EQ(m.m_Edges[1].m_From, 1);
    EXPECT_EQ(m.m_Edges[1].m_To, 3);
    EXPECT_EQ(m.m_Edges[4].m_From, 4);
    EXPECT_EQ(m.m_Edges[4].m_To, 5);
    EXPECT_EQ(m.m_Edges[7].m_From, 4);
    EXPECT_EQ(m.m_Edges[7].m_To, 7);
}

TEST(ChipOff, DuplicateIsAppendedMovedAndMarked)
{
    StripChain chain(true);
    chain.chip->m_Numbers["t"] = {0, 2, 0};
    Evaluated r = EvaluateShape(chain.g, *chain.shape);
    ASSERT_TRUE(r.m_Ok) << r.m_Node << ": " << r.m_Reason;
    std::string why;
    ASSERT_TRUE(CheckPolyMesh(r.m_Mesh, why)) << why;
    const XPolyMesh& m = r.m_Mesh;
    EXPECT_EQ(m.m_NumberedBy, "polyChipOff1");
    ASSERT_EQ(m.NumFaces(), 3);
    EXPECT_EQ(m.NumPoints(), 10);
    EXPECT_EQ(m.NumEdges(), 11);
    EXPECT_EQ(Face(m, 1), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(Face(m, 2), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(m.m_Points[6], (XVec3{1, 2, 0}));
    EXPECT_EQ(m.m_Points[8], (XVec3{2, 2, -1}));
}

TEST(ChipOff, SeparatedByRemShells)
{
    // Extract then separate, as Maya's Extract leaves them: rs names the shell of face 1.
    StripChain chain(false);
    XTestNode& separate = chain.g.Add("polySeparate", "polySeparate1");
    chain.g.Connect(*chain.chip, separate, "ip");
    XTestNode& extracted = chain.g.Add("mesh", "extracted");
    XTestNode& rest = chain.g.Add("mesh", "rest");
    chain.g.Connect(separate, extracted, "i", "out[0]");
    chain.g.Connect(separate, rest, "i", "out[1]");
    for (double shell : {1.0, 0.0})
    {
        SCOPED_TRACE(shell);
        separate.m_Numbers["rs"] = {shell};
        Evaluated a = EvaluateShape(chain.g, extracted), b = EvaluateShape(chain.g, rest);
        ASSERT_TRUE(a.m_Ok && b.m_Ok) << a.m_Reason << b.m_Reason;
        const XPolyMesh& one = shell == 1 ? a.m_Mesh : b.m_Mesh;
        EXPECT_EQ(one.m_Points[0], (XVec3{1, 0, 0}));
        EXPECT_EQ(a.m_Mesh.NumFaces(), 1);
        EXPECT_EQ(b.m_Mesh.NumFaces(), 1);
    }
}

TEST(ChipOff, Refusals)
{
    struct XRow
    {
        const char* m_Node;
        const char* m_Attr;
        std::vector<double> m_Value;
        const char* m_Reason;
    };
    const XRow rows[] = {
        {"polyChipOff1", "kft", {0}, "polyChipOff1: keepFacesTogether (kft) off is not evaluated"},
        {"polySeparate1", "rs", {2}, "polySeparate1: remShells (rs) names none of the input's 2 shells"},
        {"polySeparate1",
         "rs",
         {0, 1},
         "polySeparate1: remShells (rs) of more than one shell is not evaluated"},
    };
    for (const XRow& row : rows)
    {
        SCOPED_TRACE(row.m_Reason);
        StripChain chain(false);
        XTestNode& separate = chain.g.Add("polySeparate", "polySeparate1");
        chain.g.Connect(*chain.chip, separate, "ip");
        XTestNode& piece = chain.g.Add("mesh", "piece");
        chain.g.Connect(separate, piece, "i", "out[0]");
        (std::string(row.m_Node) == "polyChipOff1" ? *chain.chip : separate).m_Numbers[row.m_Attr] =
            row.m_Value;
        Evaluated r = EvaluateShape(chain.g, piece);
        EXPECT_FALSE(r.m_Ok);
        EXPECT_EQ(r.m_Node + ": " + r.m_Reason, row.m_Reason);
    }
}

} // namespace
