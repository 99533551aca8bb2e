// Meshes with construction history read through the API: chains in small scenes, the lines
// printed for chains that stop, and real scenes (the samples, when present) before the
// history-deleted meshes they hold.
#include "tests/history/HistoryTestGraph.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace
{

const std::string kData = TEST_DATA_DIR "/history";
const std::string kSamples = SAMPLES_DIR;

class Scene : public testing::Test
{
  protected:
    static void SetUpTestSuite() { MLibrary::initialize("history_scene_tests"); }
    static void TearDownTestSuite() { MLibrary::cleanup(); }

    // Opens a scene and keeps what it printed on standard error, line by line.
    void Open(const std::string& path)
    {
        testing::internal::CaptureStderr();
        MStatus status = MFileIO::open(MString(path));
        std::istringstream text(testing::internal::GetCapturedStderr());
        m_Lines.clear();
        for (std::string line; std::getline(text, line);)
            m_Lines.push_back(line);
        ASSERT_TRUE(status) << path;
    }

    static MObject Mesh(const std::string& name)
    {
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        {
            MFnMesh mesh(it.item());
            if (std::string(mesh.name().asChar()) == name)
                return it.item();
        }
        ADD_FAILURE() << "no mesh " << name;
        return MObject();
    }

    static MPoint Point(const MObject& mesh, int vertex)
    {
        MPoint p;
        EXPECT_TRUE(MFnMesh(mesh).getPoint(vertex, p));
        return p;
    }

    std::vector<std::string> m_Lines;
};

void ExpectNear(const MPoint& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
    EXPECT_NEAR(p.z, z, 1e-6);
}

TEST_F(Scene, ChainOfGroupsTweaksAndMatrix)
{
    Open(kData + "/chain.ma");
    EXPECT_TRUE(m_Lines.empty()) << m_Lines.front();
    MObject cube = Mesh("pCubeShape1");
    MFnMesh mesh(cube);
    ASSERT_EQ(mesh.numVertices(), 8);
    EXPECT_EQ(mesh.numPolygons(), 6);
    EXPECT_EQ(mesh.numEdges(), 12);
    EXPECT_EQ(mesh.numUVs(), 14);
    EXPECT_EQ(mesh.numNormals(), 24); // a hard cube
    // polyCube w 2; polyTweak tk[0] (1 0 0), tk[3] (0 0 2); 5 up; the shape's pt[1] (0 1 0).
    ExpectNear(Point(cube, 0), 0, 4.5, 0.5);
    ExpectNear(Point(cube, 1), 1, 5.5, 0.5);
    ExpectNear(Point(cube, 3), 1, 5.5, 2.5);
    ExpectNear(Point(cube, 6), -1, 4.5, -0.5);
    // Faces 0-1 in groupId1 (blinn1SG), 2-5 in groupId2 (the default group), by groupParts.
    MObjectArray shaders;
    MIntArray indices;
    ASSERT_TRUE(mesh.getConnectedShaders(0, shaders, indices));
    ASSERT_EQ(shaders.length(), 2u);
    EXPECT_STREQ(MFnDependencyNode(shaders[0]).name().asChar(), "blinn1SG");
    EXPECT_STREQ(MFnDependencyNode(shaders[1]).name().asChar(), "initialShadingGroup");
    std::vector<int> faces;
    for (unsigned int i = 0; i < indices.length(); ++i)
        faces.push_back(indices[i]);
    EXPECT_EQ(faces, (std::vector<int>{0, 0, 1, 1, 1, 1}));
}

TEST_F(Scene, PassThroughKeepsUVSetsAndSharedCreatorServesEachShape)
{
    Open(kData + "/shapes.ma");
    EXPECT_TRUE(m_Lines.empty()) << m_Lines.front();
    // pCubeShape1Orig holds map1 and lightmap (current); a polyTweak that moves nothing passes both.
    MFnMesh cube(Mesh("pCubeShape1"));
    MStringArray names;
    cube.getUVSetNames(names);
    ASSERT_EQ(names.length(), 2u);
    EXPECT_STREQ(names[0].asChar(), "map1");
    EXPECT_STREQ(names[1].asChar(), "lightmap");
    EXPECT_STREQ(cube.currentUVSetName().asChar(), "lightmap");
    EXPECT_EQ(cube.numUVs(), 4);
    EXPECT_EQ(cube.numUVs(MString("map1")), 14);
    MFloatArray u, v;
    cube.getUVs(u, v); // the current set's
    ASSERT_EQ(u.length(), 4u);
    EXPECT_FLOAT_EQ(u[2], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.5f);
    int id = -1;
    EXPECT_TRUE(cube.getPolygonUVid(5, 0, id));
    EXPECT_EQ(id, 3);

    // polyCube2 feeds aShape (a pt tweak, its set named aMap) and bShape (neither).
    MFnMesh a(Mesh("aShape")), b(Mesh("bShape"));
    ExpectNear(Point(a.object(), 0), -0.5, 9.5, 0.5);
    ExpectNear(Point(b.object(), 0), -0.5, -0.5, 0.5);
    EXPECT_STREQ(a.currentUVSetName().asChar(), "aMap");
    EXPECT_STREQ(b.currentUVSetName().asChar(), "map1");
}

TEST_F(Scene, ChainsThatStopWarnOnce)
{
    Open(kData + "/stops.ma");
    const std::vector<std::string> expected = {
        "stops.ma:6: mesh pCubeShape1: construction history (polyReduce1) is not evaluated; the mesh has "
        "no "
        "geometry",
        // A value at fault names the line of its own setAttr; names with a namespace are quoted.
        "stops.ma:25: mesh pPlaneShape1: construction history (polyPlane1): subdivisionsWidth (sw) must be a "
        "whole "
        "number from 1 to 2097152; the mesh has no geometry",
        "stops.ma:28: mesh pSphereShape1: construction history (polySphere1): radius (r) must be a positive "
        "number; "
        "the mesh has no geometry",
        "stops.ma:46: mesh 'CHAIR:pConeShape1': construction history ('CHAIR:polyCone1'): height (h) must be "
        "a "
        "positive number; the mesh has no geometry",
    };
    ASSERT_EQ(m_Lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // The file name is printed as given; compare from its base name on.
        const size_t at = m_Lines[i].find("stops.ma:");
        ASSERT_NE(at, std::string::npos) << m_Lines[i];
        EXPECT_EQ(m_Lines[i].substr(at), expected[i]);
    }
    for (const char* name : {"pCubeShape1", "pPlaneShape1", "pSphereShape1", "CHAIR:pConeShape1"})
    {
        MFnMesh mesh(Mesh(name));
        EXPECT_EQ(mesh.numVertices(), 0) << name;
        EXPECT_EQ(mesh.numPolygons(), 0) << name;
    }
    MFnMesh torus(Mesh("pTorusShape1"));
    EXPECT_EQ(torus.numVertices(), 8 * 6);
    EXPECT_EQ(torus.numPolygons(), 8 * 6);
    EXPECT_EQ(torus.numNormals(), 8 * 6); // all soft: one normal per vertex
}

// A disc and a helix as users' files write them (the disc by its long attribute names), one
// helix setting an attribute no page names, and a cube's sides mapped round x.
TEST_F(Scene, DiscHelixAndCylindricalMapFromAFile)
{
    Open(kData + "/round.ma");
    ASSERT_EQ(m_Lines.size(), 1u);
    EXPECT_NE(m_Lines[0].find("round.ma:28: mesh pHelixShape2: construction history (polyHelix2): sets uib, "
                              "which is not evaluated; the mesh has no geometry"),
              std::string::npos)
        << m_Lines[0];
    MFnMesh disc(Mesh("pDiscShape1"));
    EXPECT_EQ(disc.numVertices(), 121);
    EXPECT_EQ(disc.numPolygons(), 120);
    const MPoint rim = Point(Mesh("pDiscShape1"), 0);
    EXPECT_NEAR(std::hypot(rim.x, rim.z), 7, 1e-6);
    EXPECT_NEAR(rim.y, 0, 1e-12);
    MFnMesh helix(Mesh("pHelixShape1"));
    EXPECT_EQ(helix.numVertices(), 8 * 201);
    EXPECT_EQ(helix.numPolygons(), 1602);
    EXPECT_EQ(MFnMesh(Mesh("pHelixShape2")).numPolygons(), 0);
    // Faces 0 to 3 go round x, one across the seam: 8 UVs and 2 more, after the 8 the end faces
    // keep; every projected corner lies at v 0 or 1, the cube's x being +-0.5 over a height of 1.
    MFnMesh cube(Mesh("pCubeShape1"));
    EXPECT_EQ(cube.numUVs(), 18);
    MFloatArray u, v;
    cube.getUVs(u, v);
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 4; ++c)
        {
            int id = -1;
            ASSERT_TRUE(cube.getPolygonUVid(f, c, id));
            EXPECT_NEAR(std::fabs(v[unsigned(id)] - 0.5f), 0.5f, 1e-6) << "face " << f << " corner " << c;
        }
}

TEST_F(Scene, DeformerOverOrigInInches)
{
    Open(kData + "/deformed.ma");
    EXPECT_TRUE(m_Lines.empty()) << m_Lines.front();
    // The Orig's default cube in inches, then tweak1's vl[0].vt[7] (0 -1 0) inches.
    MObject cube = Mesh("pCubeShape1");
    ASSERT_EQ(MFnMesh(cube).numVertices(), 8);
    ExpectNear(Point(cube, 0), -1.27, -1.27, 1.27);
    ExpectNear(Point(cube, 7), 1.27, -3.81, -1.27);
    int uv = -1;
    EXPECT_TRUE(MFnMesh(cube).getPolygonUVid(5, 0, uv));
    EXPECT_EQ(uv, 12);
    // polySoftEdge at 180 degrees softens the cylinder's rims too: one normal per vertex.
    MFnMesh cylinder(Mesh("pCylinderShape1"));
    EXPECT_EQ(cylinder.numVertices(), 42);
    EXPECT_EQ(cylinder.numPolygons(), 60);
    EXPECT_EQ(cylinder.numNormals(), 42);
    // Its height is unwritten: Maya's default of 2 cm, not 2 inches.
    MPoint top;
    EXPECT_TRUE(cylinder.getPoint(41, top));
    ExpectNear(top, 0, 1, 0);
}

// Visible meshes (not intermediate) with geometry in every sample, counted from the files:
// a mesh with its own vt/fc, or one whose inMesh chain holds only a creator and pass-through
// nodes (IndustrialFan's cylinder, objects.ma's polyCube), and IndustrialFan's cone through its
// polyCut; the rest stop at ffd1.
TEST_F(Scene, SamplesHaveGeometry)
{
    if (!std::filesystem::exists(kSamples + "/objects.ma"))
        GTEST_SKIP() << "no samples in " << kSamples;
    struct Row
    {
        const char* file;
        int visible, withGeometry;
        size_t historyLines;
    } rows[] = {{"IndustrialFan.ma", 3, 2, 1}, {"RobotB.ma", 28, 28, 0}, {"concave-1X1.ma", 1, 1, 0},
                {"lamp_UV.ma", 2, 2, 0},       {"objects.ma", 2, 2, 0},  {"turtle_model.ma", 7, 7, 0}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.file);
        Open(kSamples + "/" + r.file);
        int visible = 0, withGeometry = 0;
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        {
            MFnMesh mesh(it.item());
            if (mesh.isIntermediateObject())
                continue;
            ++visible;
            withGeometry += mesh.numVertices() > 0;
        }
        EXPECT_EQ(visible, r.visible);
        EXPECT_EQ(withGeometry, r.withGeometry);
        size_t history = 0;
        for (const std::string& line : m_Lines)
            history += line.find("construction history") != std::string::npos;
        EXPECT_EQ(history, r.historyLines);
    }
}

// Two meshes of one real file that must agree: what history builds against what Maya saved.
void ExpectSameMesh(const MObject& built, const MObject& saved, double tolerance)
{
    MFnMesh a(built), b(saved);
    ASSERT_EQ(a.numVertices(), b.numVertices());
    ASSERT_EQ(a.numPolygons(), b.numPolygons());
    EXPECT_EQ(a.numEdges(), b.numEdges());
    EXPECT_EQ(a.numUVs(), b.numUVs());
    EXPECT_EQ(a.numNormals(), b.numNormals());
    MPointArray pa, pb;
    a.getPoints(pa);
    b.getPoints(pb);
    for (unsigned int i = 0; i < pa.length(); ++i)
    {
        ASSERT_NEAR(pa[i].x, pb[i].x, tolerance) << "vertex " << i;
        ASSERT_NEAR(pa[i].y, pb[i].y, tolerance) << "vertex " << i;
        ASSERT_NEAR(pa[i].z, pb[i].z, tolerance) << "vertex " << i;
    }
    MFloatArray ua, va, ub, vb;
    a.getUVs(ua, va);
    b.getUVs(ub, vb);
    for (unsigned int i = 0; i < ua.length() && i < ub.length(); ++i)
    {
        ASSERT_NEAR(ua[i], ub[i], tolerance) << "uv " << i;
        ASSERT_NEAR(va[i], vb[i], tolerance) << "uv " << i;
    }
    for (int f = 0; f < a.numPolygons(); ++f)
    {
        MIntArray la, lb, na, nb;
        a.getPolygonVertices(f, la);
        b.getPolygonVertices(f, lb);
        ASSERT_EQ(la.length(), lb.length()) << "face " << f;
        a.getFaceNormalIds(f, na);
        b.getFaceNormalIds(f, nb);
        for (unsigned int k = 0; k < la.length(); ++k)
        {
            ASSERT_EQ(la[k], lb[k]) << "face " << f << " corner " << k;
            ASSERT_EQ(na[k], nb[k]) << "face " << f << " corner " << k;
            int ia = -1, ib = -1;
            a.getPolygonUVid(f, int(k), ia);
            b.getPolygonUVid(f, int(k), ib);
            ASSERT_EQ(ia, ib) << "face " << f << " corner " << k;
        }
    }
}

TEST_F(Scene, HistoryMatchesMeshesMayaSaved)
{
    if (!std::filesystem::exists(kSamples + "/concave-1X1.ma"))
        GTEST_SKIP() << "no samples in " << kSamples;
    // concave-1X1.ma: pCubeShape1 comes from polyCube1 through groupParts1; pCubeShape2 is the
    // same default cube with its history deleted.
    Open(kSamples + "/concave-1X1.ma");
    ExpectSameMesh(Mesh("pCubeShape1"), Mesh("pCubeShape2"), 1e-6);

    // turtle_model.ma: l_eye_geoShape1Orig is a 19 x 20 polySphere saved without history.
    Open(kSamples + "/turtle_model.ma");
    MObject saved = Mesh("l_eye_geoShape1Orig");
    MFnMesh eye(saved);
    const XPolyMesh sphere = Build("polySphere", {{"sa", {19}}, {"sh", {20}}});
    ASSERT_EQ(eye.numVertices(), int(sphere.m_Points.size()));
    ASSERT_EQ(eye.numPolygons(), sphere.NumFaces());
    EXPECT_EQ(eye.numEdges(), int(sphere.m_Edges.size()));
    ASSERT_EQ(eye.numUVs(), int(sphere.m_UVSets[0].m_UVs.size()));
    MPointArray points;
    eye.getPoints(points);
    for (unsigned int i = 0; i < points.length(); ++i)
    {
        ASSERT_NEAR(points[i].x, sphere.m_Points[i][0], 2e-6) << "vertex " << i;
        ASSERT_NEAR(points[i].y, sphere.m_Points[i][1], 2e-6) << "vertex " << i;
        ASSERT_NEAR(points[i].z, sphere.m_Points[i][2], 2e-6) << "vertex " << i;
    }
    MFloatArray u, v;
    eye.getUVs(u, v);
    for (unsigned int i = 0; i < u.length(); ++i)
    {
        ASSERT_NEAR(u[i], sphere.m_UVSets[0].m_UVs[i][0], 2e-6) << "uv " << i;
        ASSERT_NEAR(v[i], sphere.m_UVSets[0].m_UVs[i][1], 2e-6) << "uv " << i;
    }
    size_t corner = 0;
    for (int f = 0; f < eye.numPolygons(); ++f)
    {
        MIntArray loop;
        eye.getPolygonVertices(f, loop);
        ASSERT_EQ(int(loop.length()), sphere.FaceSize(f)) << "face " << f;
        for (unsigned int k = 0; k < loop.length(); ++k, ++corner)
        {
            ASSERT_EQ(loop[k], sphere.m_FaceVerts[corner]) << "face " << f;
            int id = -1;
            eye.getPolygonUVid(f, int(k), id);
            ASSERT_EQ(id, sphere.m_UVSets[0].m_CornerUVs[corner]) << "face " << f;
        }
    }
    // All edges soft in the file: one normal per vertex, as the sphere's soft edges give.
    EXPECT_EQ(eye.numNormals(), eye.numVertices());
}

TEST_F(Scene, ShadersByIndexStandOnlyBelowAMirrorsCopies)
{
    // Two open boxes whose faces 0..2 are mirrored: faces 0..4 keep Maya's numbers, the copies
    // 5..7 are ours. A list of faces 0 and 1 stands; one of the copies, carried by no history, does not.
    Open(kData + "/mirrortail.ma");
    ASSERT_EQ(m_Lines.size(), 1u);
    EXPECT_NE(m_Lines[0].find(
                  "mesh copiesShape: construction history (polyMirror2): its faces are numbered by a "
                  "rule not shown to be Maya's, and copiesShape's iog[0].og[0].gcl names faces by index"),
              std::string::npos)
        << m_Lines[0];
    EXPECT_EQ(MFnMesh(Mesh("copiesShape")).numPolygons(), 0);
    MFnMesh below(Mesh("belowShape"));
    ASSERT_EQ(below.numPolygons(), 8);
    MObjectArray shaders;
    MIntArray faces;
    ASSERT_TRUE(below.getConnectedShaders(0, shaders, faces));
    ASSERT_EQ(faces.length(), 8u);
    for (unsigned int f = 0; f < faces.length(); ++f)
    {
        const bool blinn =
            faces[f] >= 0 &&
            std::string(MFnDependencyNode(shaders[unsigned(faces[f])]).name().asChar()) == "blinn1SG";
        EXPECT_EQ(blinn, f < 2) << "face " << f;
    }
}

TEST_F(Scene, FacesNumberedByUsTakeTheirShadersFromHistoryOnly)
{
    // Both shapes are poked cubes, whose face numbering is ours; each lists its shading groups'
    // faces in Maya's numbering.
    Open(kData + "/numbering.ma");
    ASSERT_EQ(m_Lines.size(), 1u);
    EXPECT_NE(m_Lines[0].find(
                  "mesh listedShape: construction history (polyPoke2): its faces are numbered by a rule not "
                  "shown to be Maya's, and listedShape's iog[0].og[0].gcl names faces by index; the mesh "
                  "has no geometry"),
              std::string::npos)
        << m_Lines[0];
    EXPECT_EQ(MFnMesh(Mesh("listedShape")).numPolygons(), 0);

    // carriedShape's groups come down its history, so each face keeps the shader of the face it came from.
    MFnMesh carried(Mesh("carriedShape"));
    ASSERT_EQ(carried.numPolygons(), 24);
    MObjectArray shaders;
    MIntArray faces;
    ASSERT_TRUE(carried.getConnectedShaders(0, shaders, faces));
    ASSERT_EQ(faces.length(), 24u);
    for (unsigned int f = 0; f < faces.length(); ++f)
    {
        ASSERT_GE(faces[f], 0);
        MIntArray corners;
        carried.getPolygonVertices(int(f), corners);
        double y = 0, z = 0;
        for (unsigned int k = 0; k < corners.length(); ++k)
        {
            const MPoint p = Point(carried.object(), corners[k]);
            y += p.y / corners.length();
            z += p.z / corners.length();
        }
        // polyCube's faces 0 and 1 are its front (z = 0.5) and top (y = 0.5)
        const bool fromFirstTwo = z > 0.45 || y > 0.45;
        EXPECT_EQ(std::string(MFnDependencyNode(shaders[unsigned(faces[f])]).name().asChar()) == "blinn1SG",
                  fromFirstTwo)
            << "face " << f;
    }
}

} // namespace
