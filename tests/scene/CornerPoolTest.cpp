// The faces' corner arrays: the pool's size classes, reuse and release of its blocks, the
// fallback for long faces, and SetSize and moves on top of it.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include "scene/CornerPool.h"
#include "scene/Mesh.h"

namespace
{

// Corner c of array a gets indices no other corner of any array has.
void Fill(XPointIndex* p, unsigned k, unsigned a)
{
    for (unsigned c = 0; c < k; ++c)
        p[c] = {a * 1000 + c, a * 1000 + c + 1, a * 1000 + c + 2};
}

bool Holds(const XPointIndex* p, unsigned k, unsigned a)
{
    for (unsigned c = 0; c < k; ++c)
        if (p[c].m_TexCoord != a * 1000 + c || p[c].m_Normal != a * 1000 + c + 1 ||
            p[c].m_Vertex != a * 1000 + c + 2)
            return false;
    return true;
}

bool Zero(const XPointIndex* p, unsigned k)
{
    return std::all_of(p, p + k, [](const XPointIndex& c) {
        return c.m_TexCoord == 0 && c.m_Normal == 0 && c.m_Vertex == 0;
    });
}

// Each class's edges and the first counts past the pool; enough arrays to fill several blocks.
TEST(CornerPool, ArraysAreZeroedDisjointReusedAndReleased)
{
    const size_t blocksBefore = CornerPoolBlocks();
    for (unsigned k : {3u, 4u, 5u, 15u, 16u, 17u, 18u, 200u})
    {
        SCOPED_TRACE(k);
        const bool pooled = k <= kMaxPooledCorners;
        std::vector<XPointIndex*> arrays;
        for (unsigned a = 0; a < 300; ++a)
        {
            arrays.push_back(AllocateCorners(k));
            ASSERT_TRUE(Zero(arrays.back(), k));
            Fill(arrays.back(), k, a);
        }
        for (unsigned a = 0; a < arrays.size(); ++a)
            ASSERT_TRUE(Holds(arrays[a], k, a)) << "array " << a << " was overwritten";
        EXPECT_EQ(CornerPoolBlocks() > blocksBefore, pooled);

        // Arrays given back are handed out again, zeroed, while the class has others alive.
        const std::set<XPointIndex*> freed(arrays.begin() + 100, arrays.begin() + 200);
        for (unsigned a = 100; a < 200; ++a)
            FreeCorners(arrays[a], k);
        for (unsigned a = 100; a < 200; ++a)
        {
            arrays[a] = AllocateCorners(k);
            ASSERT_TRUE(Zero(arrays[a], k));
            if (pooled)
            {
                EXPECT_EQ(freed.count(arrays[a]), 1u);
            }
            Fill(arrays[a], k, a);
        }
        for (unsigned a = 0; a < arrays.size(); ++a)
            ASSERT_TRUE(Holds(arrays[a], k, a));

        for (XPointIndex* p : arrays)
            FreeCorners(p, k);
        EXPECT_EQ(CornerPoolBlocks(), blocksBefore) << "the class kept its blocks once empty";
    }
    FreeCorners(nullptr, 4);
}

// Classes are apart: emptying one leaves the others' arrays and blocks alone.
TEST(CornerPool, ClassesAreIndependent)
{
    const size_t blocksBefore = CornerPoolBlocks();
    XPointIndex* tri = AllocateCorners(3);
    XPointIndex* quad = AllocateCorners(4);
    Fill(tri, 3, 1);
    Fill(quad, 4, 2);
    FreeCorners(AllocateCorners(4), 4); // back to one live quad
    FreeCorners(quad, 4);
    EXPECT_TRUE(Holds(tri, 3, 1));
    EXPECT_EQ(CornerPoolBlocks(), blocksBefore + 1);
    FreeCorners(tri, 3);
    EXPECT_EQ(CornerPoolBlocks(), blocksBefore);
}

#if defined(__SANITIZE_ADDRESS__)
// The fuzzers rely on this: a read past a face's corners stops the program as with new[].
TEST(CornerPoolDeathTest, ReadPastTheCornersIsCaught)
{
    XPointIndex* keep = AllocateCorners(4);
    XPointIndex* quad = AllocateCorners(4);
    volatile const unsigned* past = &quad[4].m_TexCoord;
    volatile const unsigned* before = &quad[-1].m_Vertex;
    EXPECT_DEATH((void)*past, "AddressSanitizer");
    EXPECT_DEATH((void)*before, "AddressSanitizer");
    volatile const unsigned* first = &quad[0].m_Vertex;
    FreeCorners(quad, 4);
    EXPECT_DEATH((void)*first, "AddressSanitizer") << "a freed array stays poisoned";
    FreeCorners(keep, 4);
}
#endif

struct Resize
{
    unsigned from, to; // from 0: a new face
    unsigned expected; // m_NumPoints after SetSize(to)
};

TEST(FaceSetSize, KeepsTheCornersThatFitAndZeroesTheRest)
{
    const Resize cases[] = {{0, 0, 3},   {0, 2, 3},   {0, 4, 4},   {4, 8, 8},   {8, 4, 4},
                            {3, 3, 3},   {16, 17, 17}, {17, 16, 16}, {17, 40, 40}, {40, 17, 17},
                            {4, 1, 3}};
    for (const Resize& r : cases)
    {
        SCOPED_TRACE(testing::Message() << r.from << " -> " << r.to);
        XFace face;
        if (r.from)
        {
            face.SetSize(r.from);
            Fill(face.m_Points, face.m_NumPoints, 7);
        }
        const unsigned held = face.m_NumPoints;
        face.SetSize(r.to);
        ASSERT_EQ(face.m_NumPoints, r.expected);
        const unsigned kept = std::min(held, r.expected);
        EXPECT_TRUE(Holds(face.m_Points, kept, 7));
        EXPECT_TRUE(Zero(face.m_Points + kept, r.expected - kept));
    }
}

TEST(FaceMove, TransfersTheArrayAndFreesTheOldOne)
{
    const size_t blocksBefore = CornerPoolBlocks();
    for (unsigned k : {4u, 30u})
    {
        SCOPED_TRACE(k);
        XFace a;
        a.SetSize(k);
        a.m_Material = 5;
        Fill(a.m_Points, k, 3);
        const XPointIndex* corners = a.m_Points;

        XFace b(std::move(a));
        EXPECT_EQ(a.m_Points, nullptr);
        EXPECT_EQ(a.m_NumPoints, 0u);
        EXPECT_EQ(b.m_Points, corners);
        EXPECT_EQ(b.m_Material, 5u);

        XFace c;
        c.SetSize(3); // freed by the assignment
        c = std::move(b);
        EXPECT_EQ(c.m_Points, corners);
        EXPECT_EQ(c.m_NumPoints, k);
        EXPECT_EQ(b.m_Points, nullptr);
        XFace& self = c;
        c = std::move(self);
        EXPECT_EQ(c.m_Points, corners);

        // A growing vector moves its faces.
        std::vector<XFace> faces;
        faces.push_back(std::move(c));
        for (unsigned f = 1; f < 50; ++f)
        {
            faces.emplace_back();
            faces.back().SetSize(k);
            Fill(faces.back().m_Points, k, f + 3);
        }
        for (unsigned f = 0; f < faces.size(); ++f)
            ASSERT_TRUE(Holds(faces[f].m_Points, k, f + 3));
    }
    EXPECT_EQ(CornerPoolBlocks(), blocksBefore);
}

} // namespace
