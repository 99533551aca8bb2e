// polySplitRing, polySplit and polyPipe on real scenes (the samples, when present), against what
// the files themselves store: the box of each extrude's input components (.cbn/.cbx, or its
// centre .pvt), which depends on every vertex and face index upstream, and a mesh Maya saved
// again with its history deleted.
// A probe shape is connected to the node under test in a copy of the scene in a temporary
// folder; the samples stay untouched.
#include "tests/history/SampleScene.h"

#include <maya/MFnDagNode.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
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
        // A ring listing the rising edges of an extrude of three faces, one of them made before
        // the copy of an inner edge; rings later in the chain.
        {"Rambolink94+DGM-1660/Boat.ma", "polyTweak36.out", "polyExtrudeFace44"},
        // Tweaks and extrudes of faces cut by rings, whose copies follow where each cut face starts.
        {"Rambolink94+DGM-1660/Hammer.ma", "polyTweak4.out", "polyExtrudeFace9"},
        {"Rambolink94+DGM-1660/Screwdriver.ma", "polyTweak13.out", "polyExtrudeFace18"},
        // Two rings of split type 2 (evenly spaced, one division) on a cone, then a border closed.
        {"Ltgashby+Modeling-repo/Fish/Fishbowlcastle.ma", "polyCloseBorder1.out", "polyExtrudeFace10"},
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

// A mesh's points and the corners of each face.
struct XSavedMesh
{
    MPointArray m_Points;
    std::vector<std::vector<int>> m_Faces;
    int m_Edges = 0;
};

XSavedMesh Capture(const MObject& object)
{
    MFnMesh mesh(object);
    XSavedMesh out;
    mesh.getPoints(out.m_Points);
    out.m_Faces.resize(size_t(mesh.numPolygons()));
    for (int f = 0; f < mesh.numPolygons(); ++f)
    {
        MIntArray loop;
        mesh.getPolygonVertices(f, loop);
        for (unsigned k = 0; k < loop.length(); ++k)
            out.m_Faces[size_t(f)].push_back(loop[k]);
    }
    out.m_Edges = mesh.numEdges();
    return out;
}

// The same points, and each face the same corners in the same turn from the same first corner.
void ExpectSameMesh(const XSavedMesh& mine, const XSavedMesh& saved)
{
    ASSERT_EQ(mine.m_Points.length(), saved.m_Points.length());
    ASSERT_EQ(mine.m_Faces.size(), saved.m_Faces.size());
    EXPECT_EQ(mine.m_Edges, saved.m_Edges);
    for (unsigned i = 0; i < mine.m_Points.length(); ++i)
    {
        ASSERT_NEAR(mine.m_Points[i].x, saved.m_Points[i].x, 1e-5) << "vertex " << i;
        ASSERT_NEAR(mine.m_Points[i].y, saved.m_Points[i].y, 1e-5) << "vertex " << i;
        ASSERT_NEAR(mine.m_Points[i].z, saved.m_Points[i].z, 1e-5) << "vertex " << i;
    }
    for (size_t f = 0; f < saved.m_Faces.size(); ++f)
        EXPECT_EQ(mine.m_Faces[f], saved.m_Faces[f]) << "face " << f;
}

// Robot UV Complete V2.ma builds PelvisShape from a cone (sh 5) through a tweak and ten
// polySplit nodes (then UV edits only); V3 holds the same mesh with its history deleted. Faces
// 113 and 118, new parts holding their face's first corner, start right once the cone's base
// begins at ring vertex 0, as Pencil.ma's extrudes show.
TEST_F(SplitScene, TenSplitsOfAConeMatchTheMeshSavedWithoutHistory)
{
    const std::string dir = kHistory + "/Rambolink94+DGM-1660/MayaProjects/Robot/";
    if (!fs::exists(dir + "Robot UV Complete V3.ma"))
        GTEST_SKIP() << "no samples in " << kHistory;
    const XSavedMesh built = Capture(Probe(ReadText(dir + "Robot UV Complete V2.ma"), "polySplit10.out"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(MFileIO::open(MString((dir + "Robot UV Complete V3.ma").c_str())));
    testing::internal::GetCapturedStderr();
    ExpectSameMesh(built, Capture(Mesh("PelvisShape")));
}

// Robot Redo V5.ma splits a robot's neck with polySplitEdge, separates body and head, extrudes
// and deletes on the body; |LeftHalf1|...|Upper_BodyShape is a duplicate of that body Maya saved.
// The head's side keeps the vertices (its extrude boxes match), the body gets the copies.
// Four loops round a box, each written back to its first point; the later ones and then four
// appends across border edges name the edges the earlier ones made, which only holds when every
// edge of a loop is split before its first cut. The result is a frame: every edge between two
// faces, and as many edges as points and faces together.
TEST_F(SplitScene, ClosedLoopsOfSplitsNumberTheEdgesLaterNodesName)
{
    const std::string file =
        SAMPLES_DIR "/references/playerslayer234+Essentials/DAGV1100and1200/Maya/assets/LightingandRendering.ma";
    if (!fs::exists(file))
        GTEST_SKIP() << "no samples at " << SAMPLES_DIR;
    MFnMesh mesh(Probe(ReadText(file), "polyAppend5.out"));
    ASSERT_EQ(mesh.numVertices(), 32);
    ASSERT_EQ(mesh.numPolygons(), 32);
    ASSERT_EQ(mesh.numEdges(), 64);
    std::map<std::pair<int, int>, int> uses;
    for (int f = 0; f < mesh.numPolygons(); ++f)
    {
        MIntArray loop;
        mesh.getPolygonVertices(f, loop);
        for (unsigned k = 0; k < loop.length(); ++k)
        {
            const int a = loop[k], b = loop[(k + 1) % loop.length()];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    EXPECT_EQ(uses.size(), 64u);
    for (const auto& [ends, count] : uses)
        EXPECT_EQ(count, 2) << "edge " << ends.first << " " << ends.second;
}

TEST_F(SplitScene, EdgeSplitBodyMatchesItsDuplicate)
{
    const std::string file = kHistory + "/Rambolink94+DGM-1660/MayaProjects/Robot/Robot Redo V5.ma";
    if (!fs::exists(file))
        GTEST_SKIP() << "no samples in " << kHistory;
    const XSavedMesh built = Capture(Probe(ReadText(file), "deleteComponent19.og"));
    MObject saved;
    for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        if (std::string(MFnDagNode(it.item()).fullPathName().asChar()) == "|LeftHalf1|Upper_Body|Upper_Body|Upper_BodyShape")
            saved = it.item();
    ASSERT_FALSE(saved.isNull());
    ExpectSameMesh(built, Capture(saved));
}

} // namespace
