// Mesh data read from a shape's attributes: loops, normals and their numbering, UVs, tweaks,
// units; and the inconsistent files that must leave a mesh without geometry, never crash.
#include "MayaTestUtil.h"

#include "XReader.h"
#include "XScene.h"

#include <maya/MFloatArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnMesh.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MIntArray.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MPointArray.h>

#include <cmath>
#include <set>

namespace
{
std::string CubeScene(bool smooth = false, const std::string& extra = "")
{
    return "createNode transform -n \"pCube1\";\n" + CubeMesh("pCubeShape1", "pCube1", smooth) + extra;
}

// Changes the first match only. If the wanted text is missing, the scene comes back unchanged and
// without an error, so the search text must match CubeMesh's output character by character, double
// spaces included.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Every polygon's vertex loop, "0 1 3 2/2 3 5 4/...".
std::string Loops(const MObject& mesh)
{
    std::string out;
    for (MItMeshPolygon it(mesh); !it.isDone(); it.next())
    {
        // The slash goes before each polygon but the first, so a mesh without polygons gives an
        // empty string.
        if (!out.empty())
            out += "/";
        for (unsigned int k = 0; k < it.polygonVertexCount(); ++k)
            out += (k ? " " : "") + std::to_string(it.vertexIndex(static_cast<int>(k)));
    }
    return out;
}

} // namespace

TEST(Mesh, DefaultCubeLoopsHardNormalsAndUVs)
{
    XTempDir dir;
    ASSERT_TRUE(OpenText(dir, CubeScene()).m_Opened);
    const MObject node = NodeNamed("pCubeShape1");
    MFnMesh mesh(node);
    EXPECT_EQ(mesh.numVertices(), 8);
    EXPECT_EQ(mesh.numPolygons(), 6);
    EXPECT_EQ(mesh.numUVs(), 14);
    EXPECT_EQ(mesh.numNormals(), 24); // every edge hard: one normal per corner
    // Each loop follows from the signed edges of its face. Face 4, "f 4 -12 -10 -8 -6", walks
    // edges 11, 9, 7 and 5 backwards: 1 to 7, 7 to 5, 5 to 3 and 3 to 1.
    EXPECT_EQ(Loops(node), "0 1 3 2/2 3 5 4/4 5 7 6/6 7 1 0/1 7 5 3/6 0 2 4");

    // UV ids per corner are the mu lists; normals are the face normals, numbered in corner order.
    const int uvs[6][4] = {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 9, 8}, {1, 10, 11, 3}, {12, 0, 2, 13}};
    // In face order. A loop runs counterclockwise seen from outside: 0 1 3 2 goes round the front
    // face at z = 0.5, which gives +z.
    const float faceNormals[6][3] = {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    MFloatVectorArray normals;
    mesh.getNormals(normals, MSpace::kObject);
    int f = 0;
    for (MItMeshPolygon it(node); !it.isDone(); it.next(), ++f)
        for (int k = 0; k < 4; ++k)
        {
            int uv = -1;
            ASSERT_EQ(it.getUVIndex(k, uv), MS::kSuccess);
            EXPECT_EQ(uv, uvs[f][k]);
            // With no sharing, the numbers simply count corners: face 2, corner 1 has normal 9.
            EXPECT_EQ(it.normalIndex(k), 4 * f + k);
            const MFloatVector n = normals[it.normalIndex(k)];
            EXPECT_TRUE(n.isEquivalent(MFloatVector(faceNormals[f][0], faceNormals[f][1], faceNormals[f][2])))
                << "face " << f << " corner " << k;
        }
    MFloatArray u, v;
    mesh.getUVs(u, v);
    // UV 10 is (0.875, 0) and UV 11 is (0.875, 0.25) in the file, so these two values show that
    // the interleaved pairs were split into the right arrays.
    EXPECT_FLOAT_EQ(u[10], 0.875f);
    EXPECT_FLOAT_EQ(v[11], 0.25f);
    Exercise(node);
}

TEST(Mesh, SmoothCubeSharesOneNormalPerVertex)
{
    XTempDir dir;
    ASSERT_TRUE(OpenText(dir, CubeScene(true)).m_Opened);
    const MObject node = NodeNamed("pCubeShape1");
    MFnMesh mesh(node);
    // With no hard edge, the three faces around a vertex form one group: 8 vertices, 8 normals
    // instead of 24. The test stops here on another count, because the loop below indexes the
    // array.
    ASSERT_EQ(mesh.numNormals(), 8);
    MPointArray points;
    MFloatVectorArray normals;
    mesh.getPoints(points);
    mesh.getNormals(normals);
    // Every face has the same area, so each shared normal points along its vertex's diagonal.
    for (MItMeshPolygon it(node); !it.isDone(); it.next())
        for (int k = 0; k < 4; ++k)
        {
            // The cube is centred on the origin, so the signs of a position are the signs of its
            // normal. Vertex 1 at (0.5, -0.5, 0.5) must have (s, -s, s) with s about 0.577.
            const MPoint& p = points[it.vertexIndex(k)];
            const float s = 1.0f / std::sqrt(3.0f);
            const MFloatVector expected(p.x > 0 ? s : -s, p.y > 0 ? s : -s, p.z > 0 ? s : -s);
            EXPECT_TRUE(normals[it.normalIndex(k)].isEquivalent(expected));
        }
    // Numbered by first use: face 0's corners take 0-3.
    MItMeshPolygon first(node);
    // Corner 3 of face 0 is vertex 2 yet has normal 3, so normal numbers cannot be taken for
    // vertex numbers even when there are as many of each.
    EXPECT_EQ(first.normalIndex(0), 0);
    EXPECT_EQ(first.normalIndex(3), 3);
}

TEST(Mesh, NormalsSplitAtHardEdgesOnly)
{
    // Only the four edges along x are soft: at each vertex the two side faces share a normal
    // and the x cap, behind hard edges, has its own; 2 normals per vertex.
    XTempDir dir;
    // Edges 0 to 3 join vertices 0-1, 2-3, 4-5 and 6-7, whose positions differ only in x. The
    // search text has two spaces after the attribute name because CubeMesh starts its edge list
    // with one of its own.
    ASSERT_TRUE(
        OpenText(dir, Replace(CubeScene(), "\".ed[0:11]\"  0 1 0 2 3 0 4 5 0 6 7 0", "\".ed[0:11]\"  0 1 1 2 3 1 4 5 1 6 7 1"))
            .m_Opened);
    const MObject node = NodeNamed("pCubeShape1");
    // 8 vertices with 2 normals each. Had the edit missed, the cube would still be all hard and
    // give 24.
    ASSERT_EQ(MFnMesh(node).numNormals(), 16);
    MFloatVectorArray n;
    MFnMesh(node).getNormals(n);
    // Face 0 (+z) corner 0 is vertex 0, shared with face 3 (-y): the normal halfway between.
    const float s = 1.0f / std::sqrt(2.0f);
    // The sum of (0, 0, 1) and (0, -1, 0), brought to length 1, is (0, -0.707, 0.707). A fresh
    // polygon iterator stands on face 0.
    EXPECT_TRUE(n[MItMeshPolygon(node).normalIndex(0)].isEquivalent(MFloatVector(0, -s, s)));
}

TEST(Mesh, LockedNormalsWinAndUnsetOnesAreComputed)
{
    XTempDir dir;
    // Corner 0 locked to +x, corner 1 explicitly unset (1e+20), the rest absent.
    const std::string normals = "\tsetAttr -s 2 \".n[0:1]\" -type \"float3\" 1 0 0 1e+20 1e+20 1e+20;\n";
    std::string scene = CubeScene(true);
    // The select makes the mesh the target of the setAttr that follows. The normals are indexed by
    // corner, counted through the faces in order, so elements 0 and 1 are the first two corners of
    // face 0.
    scene += "select -ne pCubeShape1;\n" + normals;
    ASSERT_TRUE(OpenText(dir, scene).m_Opened);
    const MObject node = NodeNamed("pCubeShape1");
    MFnMesh mesh(node);
    // 8 shared normals plus the locked one. The other two corners at vertex 0 still share a
    // computed normal.
    EXPECT_EQ(mesh.numNormals(), 9); // vertex 0's locked corner splits off its smooth group
    MFloatVectorArray n;
    mesh.getNormals(n);
    MItMeshPolygon it(node);
    EXPECT_TRUE(n[it.normalIndex(0)].isEquivalent(MFloatVector(1, 0, 0)));
    const float s = 1.0f / std::sqrt(3.0f);
    // Corner 1 of face 0 is vertex 1 at (0.5, -0.5, 0.5). Its 1e+20 entry must not come through as
    // a normal; the corner gets the same diagonal as in a smooth cube without any entries.
    EXPECT_TRUE(n[it.normalIndex(1)].isEquivalent(MFloatVector(s, -s, s)));
}

TEST(Mesh, TweaksAddToVerticesAndFeetBecomeCentimetres)
{
    XTempDir dir;
    // The unit is set before any node is created. The tweaks are offsets in the file's unit just
    // as the vertices are, so vertex and tweak are both scaled by 30.48.
    std::string scene = "currentUnit -l foot -a degree -t film;\n" + CubeScene() +
                        "\tsetAttr \".pt[2]\" -type \"float3\" 0 1 0;\n\tsetAttr \".pt[5]\" -type \"float3\" 0 0 -2;\n";
    ASSERT_TRUE(OpenText(dir, scene).m_Opened);
    MPointArray p;
    MFnMesh(NodeNamed("pCubeShape1")).getPoints(p);
    ASSERT_EQ(p.length(), 8u);
    // An untouched vertex: 0.5 ft is 15.24 cm.
    EXPECT_TRUE(p[0].isEquivalent(MPoint(-15.24, -15.24, 15.24), 1e-9));
    EXPECT_TRUE(p[2].isEquivalent(MPoint(-15.24, 45.72, 15.24), 1e-9)); // (0.5 + 1) ft up
    // Vertex 5 starts at z = -0.5, and the tweak of -2 makes it -2.5 ft, or -76.2 cm; x and y stay
    // at 15.24.
    EXPECT_TRUE(p[5].isEquivalent(MPoint(15.24, 15.24, -76.2), 1e-9));
}

TEST(Mesh, HolesAreDroppedWithOneWarning)
{
    XTempDir dir;
    std::string scene = CubeScene();
    // Two holes (reusing face 1's loop; only the outline is kept) on face 0.
    const size_t at = scene.find("mu 0 4 0 1 3 2");
    // The outline's UV list is 14 characters long, so the insertion lands right after it. The
    // first hole brings a UV list of its own and the second has none, which covers both forms.
    scene.insert(at + 14, "\n\t\th 4 1 7 -3 -7\n\t\tmu 0 4 2 3 5 4\n\t\th 4 1 7 -3 -7");
    const XOpenResult result = OpenText(dir, scene);
    ASSERT_TRUE(result.m_Opened);
    // Both holes are counted in a single line for the mesh, not reported one by one.
    ASSERT_EQ(result.m_Lines.size(), 1u);
    EXPECT_NE(result.m_Lines[0].find("scene.ma:3: mesh pCubeShape1: 2 holes dropped"), std::string::npos)
        << result.m_Lines[0];
    // The first seven characters are the loop of face 0.
    EXPECT_EQ(Loops(NodeNamed("pCubeShape1")).substr(0, 7), "0 1 3 2");
    EXPECT_EQ(MFnMesh(NodeNamed("pCubeShape1")).numPolygons(), 6);
    // the hole's UVs (2 3 5 4) do not replace the outline's
    MItMeshPolygon face(NodeNamed("pCubeShape1"));
    const int outline[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k)
    {
        int uv = -1;
        ASSERT_EQ(face.getUVIndex(k, uv), MS::kSuccess);
        EXPECT_EQ(uv, outline[k]) << "corner " << k;
    }
}

// Each linear unit name Maya writes, short and long, in centimetres.
TEST(Mesh, EveryLinearUnitScalesPositions)
{
    const std::pair<const char*, double> units[] = {
        {"mm", 0.1},      {"millimeter", 0.1}, {"cm", 1},       {"centimeter", 1}, {"m", 100},
        {"meter", 100},   {"km", 1e5},         {"kilometer", 1e5}, {"in", 2.54},   {"inch", 2.54},
        {"ft", 30.48},    {"foot", 30.48},     {"yd", 91.44},   {"yard", 91.44},   {"mi", 160934.4},
        {"mile", 160934.4}};
    // Every unit gets its own folder and its own open, so a unit left over from the previous round
    // would show up as a wrong scale.
    for (const auto& [unit, centimetres] : units)
    {
        SCOPED_TRACE(unit);
        XTempDir dir;
        const XOpenResult result = OpenText(dir, "currentUnit -l " + std::string(unit) + " -a degree -t film;\n" + CubeScene());
        ASSERT_TRUE(result.m_Opened);
        // A silent open shows that the unit name was recognised, not merely that the scene could
        // be read.
        EXPECT_TRUE(result.m_Lines.empty());
        MPointArray p;
        MFnMesh(NodeNamed("pCubeShape1")).getPoints(p);
        ASSERT_EQ(p.length(), 8u);
        // Vertex 7 is (0.5, -0.5, -0.5) in file units; in miles its x is 80467.2 cm. The tolerance
        // grows with the unit because the rounding error of a double grows with the value.
        EXPECT_TRUE(p[7].isEquivalent(MPoint(0.5 * centimetres, -0.5 * centimetres, -0.5 * centimetres), 1e-9 * centimetres));
    }
}

TEST(Mesh, HistoryMeshHasNoGeometryAndOneWarning)
{
    XTempDir dir;
    // Both shapes take their input from polyReduce1, but "hidden" is marked intermediate through
    // .io. One warning therefore shows that the first shape is reported and the second is passed
    // over.
    const XOpenResult result =
        OpenText(dir, "createNode transform -n \"pCube1\";\ncreateNode mesh -n \"pCubeShape1\" -p \"pCube1\";\n"
                      "createNode polyReduce -n \"polyReduce1\";\n"
                      "createNode mesh -n \"hidden\" -p \"pCube1\";\n\tsetAttr \".io\" yes;\n"
                      "connectAttr \"polyReduce1.out\" \"pCubeShape1.i\";\n"
                      "connectAttr \"polyReduce1.out\" \"hidden.i\";\n");
    ASSERT_TRUE(result.m_Opened);
    ASSERT_EQ(result.m_Lines.size(), 1u); // the intermediate shape is not reported
    EXPECT_NE(result.m_Lines[0].find("scene.ma:3: mesh pCubeShape1: construction history (polyReduce1) is "
                                     "not evaluated; the mesh has no geometry"),
              std::string::npos)
        << result.m_Lines[0];
    EXPECT_EQ(MFnMesh(NodeNamed("pCubeShape1")).numPolygons(), 0);
    // With no geometry every count must be 0 and agree with the arrays, and no query may fail on
    // the empty mesh.
    Exercise(NodeNamed("pCubeShape1"));
}

// The arrays a writer reads in place hold what the copying getters hand out: the current UV
// set when it is not the first, corners without a UV as -1, nothing for a null mesh.
TEST(Mesh, LentArraysAreWhatTheGettersCopy)
{
    for (const char* fixture : {"hierarchy", "partialuv"})
    {
        SCOPED_TRACE(fixture);
        ASSERT_TRUE(OpenFile(std::string(TEST_DATA_DIR) + "/exporter/" + fixture + ".ma").m_Opened);
        int meshes = 0;
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next(), ++meshes)
        {
            MFnMesh mesh(it.item());
            SCOPED_TRACE(mesh.name().asChar());
            XMeshArrays a;
            // The arrays are checked against the copying getters, called on the same function set
            // while the scene stays unchanged.
            ASSERT_TRUE(mesh.getArrays(a) == MS::kSuccess);
            MPointArray points;
            MFloatVectorArray normals;
            MFloatArray us, vs;
            MIntArray counts, vertices, normalCounts, normalIds;
            mesh.getPoints(points);
            mesh.getNormals(normals);
            mesh.getUVs(us, vs);
            mesh.getVertices(counts, vertices);
            mesh.getNormalIds(normalCounts, normalIds);
            // Points are stored flat, three numbers each: point i is at 3i, 3i + 1 and 3i + 2. The
            // values are compared exactly, with no tolerance, as both routes must give the same
            // numbers. Normals have the same layout.
            ASSERT_EQ(a.m_Points.size(), 3 * size_t(points.length()));
            for (unsigned i = 0; i < points.length(); ++i)
                EXPECT_EQ(MPoint(a.m_Points[3 * i], a.m_Points[3 * i + 1], a.m_Points[3 * i + 2]), points[i]);
            ASSERT_EQ(a.m_Normals.size(), 3 * size_t(normals.length()));
            for (unsigned i = 0; i < normals.length(); ++i)
                EXPECT_TRUE(a.m_Normals[3 * i] == normals[i].x && a.m_Normals[3 * i + 1] == normals[i].y &&
                            a.m_Normals[3 * i + 2] == normals[i].z);
            EXPECT_EQ(std::vector<float>(a.m_U.begin(), a.m_U.end()), us.items());
            EXPECT_EQ(std::vector<float>(a.m_V.begin(), a.m_V.end()), vs.items());
            EXPECT_EQ(std::vector<int>(a.m_CornerVertex.begin(), a.m_CornerVertex.end()), vertices.items());
            EXPECT_EQ(std::vector<int>(a.m_CornerNormal.begin(), a.m_CornerNormal.end()), normalIds.items());
            // One entry more than there are polygons: the corners of face f run from
            // m_FaceStart[f] up to but not including m_FaceStart[f + 1], and the extra entry
            // closes the last face.
            ASSERT_EQ(a.m_FaceStart.size(), size_t(mesh.numPolygons()) + 1);
            for (int f = 0; f < mesh.numPolygons(); ++f)
            {
                EXPECT_EQ(a.m_FaceStart[f + 1] - a.m_FaceStart[f], counts[f]);
                for (int k = 0; k < counts[f]; ++k)
                {
                    // The status of getPolygonUVid is left aside on purpose. For a corner without
                    // a UV the -1 set here has to remain, and that is what m_CornerUV must hold
                    // there.
                    int uv = -1;
                    mesh.getPolygonUVid(f, k, uv);
                    EXPECT_EQ(a.m_CornerUV[a.m_FaceStart[f] + k], uv) << "polygon " << f << " corner " << k;
                }
            }
        }
        // Without this a fixture that yields no mesh would pass with nothing compared.
        EXPECT_GT(meshes, 0);
    }
    // A function set with no node attached must report failure and leave the arrays empty, so a
    // caller can tell this from a mesh that merely has no faces.
    XMeshArrays none;
    EXPECT_TRUE(MFnMesh().getArrays(none) == MS::kFailure);
    EXPECT_TRUE(none.m_Points.empty() && none.m_FaceStart.empty() && none.m_CornerUV.empty());
}

// ---- bad input: each row a broken file; the scene opens (or fails) cleanly with the warning
struct XBadCase
{
    // PrintTo shows this name as the test's parameter.
    const char* m_Name;
    std::string m_Body;       // after the header line
    // Most damage costs only the statement or the mesh it concerns, so a broken file can still be
    // expected to open.
    bool m_Opens;
    const char* m_Warning;    // a piece of one line on standard error, "" for none expected
    int m_Polygons;           // of pCubeShape1 when it exists, -1 to skip
};


// Bytes of every kind but the double quote, which would swallow the statements after it.
std::string Garbage()
{
    std::string g;
    for (int i = 0; i < 256; ++i)
    {
        // 37 is odd, so i * 37 modulo 256 takes each byte value exactly once, in a scattered
        // order: 0, 37, 74 and so on, with 3 at i = 7. The NUL from i = 0 is kept, as a
        // std::string can hold it.
        const char c = static_cast<char>((i * 37) & 0xff);
        if (c != '"')
            g += c;
    }
    // Adds a number too large for a double, unbalanced brackets and a createNode without a type.
    // The last semicolon closes the broken statement, so the cube appended after it is read as
    // usual and keeps its 6 polygons.
    return g + " -1e999 ( + ) [[[]]].x;\ncreateNode\n;\n";
}

// The polygon count tells how far the damage reaches. Inconsistent arrays take the geometry away
// (0), while a bad statement beside an intact cube is skipped and leaves 6. Counts and indices in
// the billions check that memory grows with the values present and not with the number announced.
const std::vector<XBadCase>& BadCases()
{
    // Some rows sit right at a limit: -41 stands for edge 40 walked backwards, UV 14 is one past 0
    // to 13, and [0:6] names 7 elements for 6 faces. "f 2 0 -1" goes along edge 0 and back, which
    // does close, so only the edge count can reject it. In the open loop, -6 walks edge 5 from 3
    // to 1, although the edge before it ended at 2. The table is built at the first call, so it
    // does not depend on the order in which globals are initialised.
    static const std::vector<XBadCase> cases = {
        {"edge index out of range", Replace(CubeScene(), "f 4 0 5 -2 -5", "f 4 0 5 -2 -41"), true,
         "mesh pCubeShape1: face 0 uses edge 40 of 12; the mesh has no geometry", 0},
        {"vertex index out of range", Replace(CubeScene(), "\".ed[0:11]\"  0 1 0", "\".ed[0:11]\"  0 9 0"), true,
         "edge 0 uses a vertex out of range (8 vertices)", 0},
        {"UV index out of range", Replace(CubeScene(), "mu 0 4 0 1 3 2", "mu 0 4 0 1 3 14"), true,
         "face 0 uses UV 14 of 14 in set map1", 0},
        {"UV count unlike corner count", Replace(CubeScene(), "mu 0 4 0 1 3 2", "mu 0 3 0 1 3"), true,
         "face 0 has 3 UVs for 4 corners", 0},
        {"open loop", Replace(CubeScene(), "f 4 0 5 -2 -5", "f 4 0 5 -2 -6"), true,
         "face 0: its edges do not close a loop", 0},
        {"face with two edges", Replace(CubeScene(), "f 4 0 5 -2 -5", "f 2 0 -1"), true, "face 0 has 2 edges", 0},
        {"count beyond the values", Replace(CubeScene(), "f 4 0 5 -2 -5", "f 2000000000 0 5 -2 -5"), true,
         "broken face record near 'f'", 0},
        {"face list shorter than its range", Replace(CubeScene(), "\".fc[0:5]\"", "\".fc[0:6]\""), true,
         "6 faces for 7 elements; ignored", 0},
        {"size in the billions grows from the values", Replace(CubeScene(), "-s 8 \".vt[0:7]\"", "-s 2000000000 \".vt[0:7]\""),
         true, "", 6},
        // Maya announces an array's size in a statement of its own; a new array takes room for it
        {"announced size in the billions",
         Replace(CubeScene(), "-s 8 \".vt[0:7]\"", "-s 2000000000 \".vt\";\n\tsetAttr \".vt[0:7]\""), true, "", 6},
        {"element index in the billions", CubeScene() + "\tsetAttr \".vt[2000000000]\" -type \"float3\" 1 2 3;\n", true,
         "index 2000000000 lies far beyond the elements present; ignored", 6},
        {"negative and broken indices", CubeScene() + "\tsetAttr \".vt[-1]\" 1 2 3;\n\tsetAttr \".vt[x]\" 1 2 3;\n", true,
         "bad attribute .vt[-1]", 6},
        {"values not a multiple of the range", Replace(CubeScene(), "-0.5 -0.5 -0.5 0.5 -0.5 -0.5;", "-0.5 -0.5 -0.5 0.5 -0.5;"),
         true, "23 values for 8 elements; ignored", 0},
        {"not a number among numbers", CubeScene() + "\tsetAttr \".pt[0]\" -type \"float3\" 0 nan 0;\n", true,
         "a value that is not a number", 6},
        {"truncated file", CubeScene().substr(0, CubeScene().find("f 4 3 11")), true,
         "the last statement has no ';' (file truncated?)", 0},
        {"unterminated string", CubeScene() + "\tsetAttr \".b\" -type \"string\" \"open;\n", true, "unterminated string", 6},
        {"parent cycle", "createNode transform -n \"a\";\ncreateNode transform -n \"b\" -p \"a\";\n"
                         "parent -s -nc -r -add \"b\" \"b\";\nparent \"a\" \"b\";\n" + CubeScene(),
         true, "would make a cycle; ignored", 6},
        {"unknown node type", "createNode fancyPlugin -n \"x\" -p \"nowhere\";\n\tsetAttr \".q\" -type \"fancyData\" 1 2;\n" +
                                  CubeScene(),
         true, "no node named nowhere", 6},
        {"unknown command", "frobnicate -x 1 \"a;b\";\n" + CubeScene(), true, "unknown command frobnicate skipped", 6},
        {"connection to a missing node", CubeScene() + "connectAttr \"pCubeShape1.iog\" \"ghost.dsm\" -na;\n", true,
         "no node named ghost", 6},
        {"binary garbage", Garbage() + CubeScene(),
         true, "", 6},
        {"component lists out of range", CubeScene() +
                                             "\tsetAttr \".iog[0].og[0].gcl\" -type \"componentList\" 4 \"f[abc]\" \"f[-5:1]\" "
                                             "\"f[4:2000000000]\" \"f[\";\n"
                                             "connectAttr \"pCubeShape1.iog.og[0]\" \":initialShadingGroup.dsm\" -na;\n",
         true, "", 6},
        {"file reference not found",
         "file -rdi 1 -ns \"rig\" -rfn \"rigRN\" \"D:/x/rig.ma\";\nfile -r -ns \"rig\" -dr 1 -rfn \"rigRN\" \"D:/x/rig.ma\";\n" +
             CubeScene(),
         true, "reference rigRN: cannot find D:/x/rig.ma; its nodes are missing", 6},
    };
    return cases;
}

class BadInputTest : public testing::TestWithParam<XBadCase>
{
};

TEST_P(BadInputTest, CleanOutcome)
{
    const XBadCase& c = GetParam();
    XTempDir dir;
    const XOpenResult result = OpenText(dir, c.m_Body);
    ASSERT_EQ(result.m_Opened, c.m_Opens);
    // An empty warning only skips this check. It does not demand silence, so a row such as the
    // binary garbage may print whatever it likes.
    if (*c.m_Warning)
    {
        EXPECT_TRUE(result.Mentions(c.m_Warning)) << (result.m_Lines.empty() ? "(nothing printed)" : result.m_Lines[0]);
    }
    const MObject mesh = NodeNamed("pCubeShape1");
    if (c.m_Polygons >= 0)
    {
        // The shape must exist even when its geometry was refused: a mesh with 0 polygons is still
        // a node in the scene.
        ASSERT_FALSE(mesh.isNull());
        EXPECT_EQ(MFnMesh(mesh).numPolygons(), c.m_Polygons);
    }
    // Runs the queries on every mesh in the scene, those without geometry too, since a count left
    // out of step with its array would show here.
    for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        Exercise(it.item());
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, testing::ValuesIn(BadCases()));

// GoogleTest finds this by the type of its argument, so it has to stay in XBadCase's namespace.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const XBadCase& c, std::ostream* out) { *out << c.m_Name; }

TEST(BadInput, FilesThatAreNoMayaASCIIFailWithTheirReasonAndPrintNothing)
{
    XTempDir dir;
    // The length of 12 given for binary.mb is needed because the text holds NUL bytes, at which a
    // plain C string would end. The last two rows pass a path with no file behind it and the
    // folder itself, and must be told apart by their reasons, as both give kNotFound.
    const struct
    {
        std::string m_Path;
        MStatus::MStatusCode m_Code; // kNotFound: the file could not be opened at all
        const char* m_Reason;
    } rows[] = {
        {dir.Write("binary.mb", std::string("FOR4\0\0\0\x40Maya", 12)), MS::kFailure,
         "it is a Maya binary file; only Maya ASCII (.ma) files are read"},
        {dir.Write("other.ma", "requires maya \"2017\";\n"), MS::kFailure,
         "it has no Maya ASCII header (a Maya ASCII file begins with //Maya)"},
        {dir.Write("empty.ma", ""), MS::kFailure, "it is empty"},
        {dir.path() + "/missing.ma", MS::kNotFound, "No such file or directory"},
        {dir.path(), MS::kNotFound, "Is a directory"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Path);
        // Captures and opens by hand because OpenFile keeps only success or failure, while this
        // test compares the status code and its reason.
        testing::internal::CaptureStderr();
        const MStatus status = MFileIO::open(MString(row.m_Path.c_str()), nullptr, true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // the caller says it, once
        EXPECT_TRUE(status == row.m_Code);
        EXPECT_STREQ(status.errorString().asChar(), row.m_Reason);
    }
    // A failed open leaves an empty scene with only the default nodes.
    EXPECT_FALSE(NodeNamed("lambert1").isNull());
    // The scene is shared by the whole process, so a cube opened by an earlier test would still be
    // found here if a failed open left the old scene in place.
    EXPECT_TRUE(NodeNamed("pCubeShape1").isNull());
}

TEST(BadInput, EveryPrefixAndOneByteChangeOfACubeReadsCleanly)
{
    // Cut the scene after every byte, then change each byte to characters that matter to the
    // tokenizer; each must read without a fault (AddressSanitizer watches the mesh queries).
    const std::string scene = "//Maya ASCII 2018 scene\n" + CubeScene() + "connectAttr \"pCubeShape1.iog\" \":initialShadingGroup.dsm\" -na;\n";
    // The prefixes go in first, so variants[n] holds the first n bytes and variants[scene.size()]
    // is the whole scene. The checks below rely on that position.
    std::vector<std::string> variants;
    for (size_t n = 0; n <= scene.size(); ++n)
        variants.push_back(scene.substr(0, n));
    // Starts at 6 to leave "//Maya" intact; a change inside it would make the file be refused
    // before the tokenizer saw anything.
    for (size_t i = 6; i < scene.size(); ++i)
        for (char c : {'9', '-', '"', ';', ' ', '['})
        {
            std::string changed = scene;
            changed[i] = c;
            variants.push_back(changed);
        }
    // One capture spans all variants, so their many warnings do not flood the test output.
    testing::internal::CaptureStderr();
    int opened = 0, whole = 0;
    for (const std::string& text : variants)
    {
        // XReadSceneText is given the current scene directly, without MFileIO::open, so the nodes
        // of the previous variant have to be cleared here.
        XScene::Reset();
        std::string error;
        if (!XReadSceneText(text, "cube.ma", XScene::Current(), error))
            continue;
        ++opened;
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        {
            Exercise(it.item());
            // Compares addresses and not text, because putting in a character that was already
            // there gives a variant equal to the original, which must not be counted. The
            // condition adds 1 or 0.
            whole += &text == &variants[scene.size()] && MFnMesh(it.item()).numPolygons() == 6; // the uncut scene
        }
    }
    // Ends the capture and drops the text; what the variants print is not judged, only that they
    // can be read.
    testing::internal::GetCapturedStderr();
    // The prefixes of length 0 to 5 are the six refused. All others count as opened, even when cut
    // in the middle of a statement or a string.
    EXPECT_EQ(opened, static_cast<int>(variants.size()) - 6); // all but the prefixes shorter than "//Maya"
    // The uncut scene has one mesh with all 6 faces, which shows that the loop above worked on
    // real geometry and not only on empty meshes.
    EXPECT_EQ(whole, 1);
}
