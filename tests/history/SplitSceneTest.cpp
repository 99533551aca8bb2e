// polySplitRing, polySplit and polyPipe on real scenes (the samples, when present), against what
// the files themselves store: the box of each extrude's input components (.cbn/.cbx, or its
// centre .pvt), which depends on every vertex and face index upstream, and a mesh Maya saved
// again with its history deleted.
// A probe shape is connected to the node under test in a copy of the scene in a temporary
// folder; the samples stay untouched.
#include "tests/history/SampleScene.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

const std::string kHistory = SAMPLES_DIR "/history";
namespace fs = std::filesystem;

// The numbers after `setAttr ".attr" -type "kind"` in a node's statements.
std::vector<double> Numbers(const std::string& block, const std::string& attr)
{
    const size_t at = block.find("\"." + attr + "\"");
    std::vector<double> out;
    if (at == std::string::npos)
        return out;
    std::istringstream in(block.substr(at, block.find(';', at) - at));
    std::string word;
    in >> word >> word >> word; // ".attr" -type "kind"
    for (double v; in >> v;)
        out.push_back(v);
    return out;
}

class SplitScene : public XSampleSceneTest
{
  protected:
    // The probe of OpenProbe, a failure when it got no geometry.
    MObject Probe(const std::string& text, const std::string& nodePlug)
    {
        MObject probe;
        std::string warning;
        if (!OpenProbe(text, nodePlug, probe, &warning))
            ADD_FAILURE() << nodePlug << ": " << warning;
        return probe;
    }
};

TEST_F(SplitScene, RingsMatchTheBoxesOfExtrudesBelow)
{
    if (!fs::exists(kHistory))
        GTEST_SKIP() << "no samples in " << kHistory;
    // Each: a scene, the end of a chain of nodes evaluated here (rings, or a pipe), and the
    // extrude of faces fed by it. Older extrudes store only the box's centre (.pvt, in floats).
    struct Row
    {
        const char* file;
        const char* output; // node.plug the probe reads
        const char* extrude;
    } rows[] = {
        {"Rambolink94+DGM-1660/Hammer.ma", "polySplitRing8.out", "polyExtrudeFace1"},
        {"Rambolink94+DGM-1660/Airplane.ma", "polySplitRing7.out", "polyExtrudeFace41"},
        {"Rambolink94+DGM-1660/Airplane.ma", "polySplitRing19.out", "polyExtrudeFace62"},
        {"mckaymanning+3DEssentianlsResources/Maya/scenes/Models/PropOne.ma", "polySplitRing8.out", "polyExtrudeFace1"},
        {"mckaymanning+3DEssentianlsResources/Maya/scenes/Models/PropOne.ma", "polySplitRing13.out", "polyExtrudeFace2"},
        // Four rings (then a tweak) round a box extruded at both ends: they list its extrudes' new edges.
        {"Rambolink94+DGM-1660/Screwdriver.ma", "polyTweak5.out", "polyExtrudeFace10"},
        // Nine and eleven rings in a row, open ones among them, each chain ending in a tweak.
        {"Rambolink94+DGM-1660/MayaProjects/Robot/Robot Body Refined.ma", "polyTweak11.out", "polyExtrudeFace5"},
        {"Rambolink94+DGM-1660/MayaProjects/Robot/Robot Body Refined.ma", "polyTweak18.out", "polyExtrudeFace10"},
        // A pipe with half of each ring deleted; this extrude keeps only its box's centre.
        {"mckaymanning+3DEssentianlsResources/Maya/scenes/Models/obstaclecourse1_uvu.ma", "deleteComponent6.og",
         "polyExtrudeFace6"},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.file) + " " + r.output);
        const std::string text = ReadText(kHistory + "/" + r.file);
        const std::string block = NodeBlock(text, "polyExtrudeFace", r.extrude);
        const std::vector<double> m = Numbers(block, "ix"), lo = Numbers(block, "cbn"), hi = Numbers(block, "cbx"),
                                  centre = Numbers(block, "pvt");
        const std::vector<int> items = Components(block, "f");
        ASSERT_EQ(m.size(), 16u);
        ASSERT_TRUE((lo.size() == 3 && hi.size() == 3) || centre.size() == 3);
        ASSERT_FALSE(items.empty());

        MObject probe = Probe(text, r.output);
        MFnMesh mesh(probe);
        MPointArray points;
        mesh.getPoints(points);
        std::vector<int> verts;
        for (int i : items)
        {
            ASSERT_LT(i, mesh.numPolygons());
            MIntArray loop;
            mesh.getPolygonVertices(i, loop);
            for (unsigned k = 0; k < loop.length(); ++k)
                verts.push_back(loop[k]);
        }
        std::array<double, 3> bmin{1e300, 1e300, 1e300}, bmax{-1e300, -1e300, -1e300};
        for (int v : verts)
        {
            const MPoint& p = points[unsigned(v)];
            for (int c = 0; c < 3; ++c)
            {
                const double w = p.x * m[size_t(c)] + p.y * m[size_t(4 + c)] + p.z * m[size_t(8 + c)] + m[size_t(12 + c)];
                bmin[size_t(c)] = std::min(bmin[size_t(c)], w);
                bmax[size_t(c)] = std::max(bmax[size_t(c)], w);
            }
        }
        // Maya stores the box in double precision from single-precision points.
        double size = 0;
        for (int c = 0; c < 3; ++c)
            size = std::max(size, bmax[size_t(c)] - bmin[size_t(c)]);
        for (int c = 0; c < 3; ++c)
            if (lo.size() == 3)
            {
                EXPECT_NEAR(bmin[size_t(c)], lo[size_t(c)], 1e-5 * (1 + size)) << "axis " << c;
                EXPECT_NEAR(bmax[size_t(c)], hi[size_t(c)], 1e-5 * (1 + size)) << "axis " << c;
            }
            else
                EXPECT_NEAR((bmin[size_t(c)] + bmax[size_t(c)]) / 2, centre[size_t(c)], 1e-5 * (1 + size)) << "axis " << c;
    }
}

// Robot UV Complete V2.ma builds PelvisShape from a cone (sh 5) through a tweak and ten
// polySplit nodes (then UV edits only); V3 holds the same mesh with its history deleted.
TEST_F(SplitScene, TenSplitsOfAConeMatchTheMeshSavedWithoutHistory)
{
    const std::string dir = kHistory + "/Rambolink94+DGM-1660/MayaProjects/Robot/";
    if (!fs::exists(dir + "Robot UV Complete V3.ma"))
        GTEST_SKIP() << "no samples in " << kHistory;
    MObject built = Probe(ReadText(dir + "Robot UV Complete V2.ma"), "polySplit10.out");
    MFnMesh a(built);
    MPointArray pa;
    a.getPoints(pa);
    std::vector<std::vector<int>> fa(size_t(a.numPolygons()));
    for (int f = 0; f < a.numPolygons(); ++f)
    {
        MIntArray loop;
        a.getPolygonVertices(f, loop);
        for (unsigned k = 0; k < loop.length(); ++k)
            fa[size_t(f)].push_back(loop[k]);
    }
    const int edges = a.numEdges();

    testing::internal::CaptureStderr();
    ASSERT_TRUE(MFileIO::open(MString((dir + "Robot UV Complete V3.ma").c_str())));
    testing::internal::GetCapturedStderr();
    MFnMesh b(Mesh("PelvisShape"));
    ASSERT_EQ(int(pa.length()), b.numVertices());
    ASSERT_EQ(int(fa.size()), b.numPolygons());
    EXPECT_EQ(edges, b.numEdges());
    MPointArray pb;
    b.getPoints(pb);
    for (unsigned i = 0; i < pa.length(); ++i)
    {
        ASSERT_NEAR(pa[i].x, pb[i].x, 1e-5) << "vertex " << i;
        ASSERT_NEAR(pa[i].y, pb[i].y, 1e-5) << "vertex " << i;
        ASSERT_NEAR(pa[i].z, pb[i].z, 1e-5) << "vertex " << i;
    }
    // Each face holds the same corners in the same turn and starts where Maya's does. Faces 113
    // and 118, new parts holding their face's first corner, start right once the cone's base
    // begins at ring vertex 0, as Pencil.ma's extrudes show.
    int sameStart = 0;
    for (int f = 0; f < b.numPolygons(); ++f)
    {
        MIntArray loop;
        b.getPolygonVertices(f, loop);
        const std::vector<int>& mine = fa[size_t(f)];
        ASSERT_EQ(mine.size(), size_t(loop.length())) << "face " << f;
        size_t shift = 0;
        while (shift < mine.size() && mine[shift] != loop[0])
            ++shift;
        ASSERT_LT(shift, mine.size()) << "face " << f;
        sameStart += shift == 0;
        EXPECT_EQ(shift, 0u) << "face " << f;
        for (size_t k = 0; k < mine.size(); ++k)
            ASSERT_EQ(mine[(shift + k) % mine.size()], loop[unsigned(k)]) << "face " << f << " corner " << k;
    }
    EXPECT_EQ(sameStart, b.numPolygons());
}

} // namespace
