// Reading scene text without OpenGL: meshes, materials, lights, keyword recognition, the echo
// on the output and every way a record can be malformed.
#include <gtest/gtest.h>
#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include "scene/Model.h"
#include "TestFiles.h"

namespace {

struct Result
{
    bool ok;
    std::string out;
};

Result ReadScene(XModel& model, const std::string& text)
{
    std::istringstream in(text);
    std::ostringstream out;
    const bool ok = model.Read(in, out);
    return {ok, out.str()};
}

// One triangle with normals and texture coordinates, laid out as the exporter writes it.
const char* const kTexturedTriangle =
    "MESH tri\n\tVertexCount= 3\n\tNormalCount= 2\n\tTexCoordCount= 3\n\tFaceCount= 1\n\n"
    "\tVertices\n\t\t0 0 0\n\t\t1.5 0 -2\n\t\t0 1e-05 0.25\n\n"
    "\tNormals\n\t\t0 0 1\n\t\t0 1 0\n\n"
    "\tTexCoords\n\t\t0 0\n\t\t1 0\n\t\t0.5 1\n\n"
    "\tFACE 3\n\t\tMat= 2\n\t\t0 0 0\n\t\t1 1 1\n\t\t2 0 2\n\n";

// A quad and a two-corner face without texture coordinates: two indices per corner.
const char* const kPlainQuad =
    "MESH quad VertexCount= 4 NormalCount= 1 TexCoordCount= 0 FaceCount= 2\n"
    "Vertices 0 0 0 1 0 0 1 1 0 0 1 0 Normals 0 0 1\n"
    "FACE 4 Mat= 0 0 0 1 0 2 0 3 0\n"
    "FACE 2 Mat= 7 3 0 1 0\n";

TEST(MeshRead, KeepsValuesAndCornersAsWritten)
{
    XModel model;
    const Result r = ReadScene(model, std::string(kTexturedTriangle) + kPlainQuad);
    ASSERT_TRUE(r.ok) << r.out;
    EXPECT_EQ(r.out, "MESH\nMESH\n");
    ASSERT_EQ(model.m_Meshes.size(), 2u);

    const XMesh& tri = *model.m_Meshes[0];
    ASSERT_EQ(tri.m_Vertices.size(), 3u);
    EXPECT_FLOAT_EQ(tri.m_Vertices[1].m_Position.x, 1.5f);
    EXPECT_FLOAT_EQ(tri.m_Vertices[1].m_Position.z, -2.0f);
    EXPECT_FLOAT_EQ(tri.m_Vertices[2].m_Position.y, 1e-05f);
    EXPECT_FLOAT_EQ(tri.m_Vertices[2].m_Position.w, 1.0f); // w is never in the file
    EXPECT_FLOAT_EQ(tri.m_Normals[1].m_Direction.y, 1.0f);
    ASSERT_EQ(tri.m_TexCoords.size(), 3u);
    EXPECT_FLOAT_EQ(tri.m_TexCoords[2].u, 0.5f);
    EXPECT_FLOAT_EQ(tri.m_TexCoords[2].v, 1.0f);
    ASSERT_EQ(tri.m_Faces.size(), 1u);
    const XFace& face = tri.m_Faces[0];
    EXPECT_EQ(face.m_Material, 2u);
    ASSERT_EQ(face.m_NumPoints, 3u);
    // the file gives vertex, normal, texture coordinate
    EXPECT_EQ(face.m_Points[1].m_Vertex, 1u);
    EXPECT_EQ(face.m_Points[1].m_Normal, 1u);
    EXPECT_EQ(face.m_Points[2].m_TexCoord, 2u);
    EXPECT_EQ(face.m_Points[2].m_Normal, 0u);

    // The second mesh follows one with texture coordinates and still reads two per corner.
    const XMesh& quad = *model.m_Meshes[1];
    EXPECT_TRUE(quad.m_TexCoords.empty());
    ASSERT_EQ(quad.m_Faces.size(), 2u);
    EXPECT_EQ(quad.m_Faces[0].m_NumPoints, 4u);
    EXPECT_EQ(quad.m_Faces[0].m_Points[3].m_Vertex, 3u);
    EXPECT_EQ(quad.m_Faces[1].m_Material, 7u);
}

TEST(MeshRead, ShortFaceRepeatsItsLastCorner)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, kPlainQuad).ok);
    const XFace& face = model.m_Meshes[0]->m_Faces[1]; // FACE 2: corners 3 and 1
    ASSERT_EQ(face.m_NumPoints, 3u);
    EXPECT_EQ(face.m_Points[0].m_Vertex, 3u);
    EXPECT_EQ(face.m_Points[1].m_Vertex, 1u);
    EXPECT_EQ(face.m_Points[2].m_Vertex, 1u);

    // Even a face of no corners holds three defined (zero) corners.
    XModel none;
    ASSERT_TRUE(ReadScene(none, "MESH e VertexCount= 1 NormalCount= 1 TexCoordCount= 0 "
                                "FaceCount= 1 Vertices 0 0 0 Normals 0 0 1 FACE 0 Mat= 0\n")
                    .ok);
    const XFace& empty = none.m_Meshes[0]->m_Faces[0];
    ASSERT_EQ(empty.m_NumPoints, 3u);
    EXPECT_EQ(empty.m_Points[2].m_Vertex, 0u);
}

TEST(MeshRead, NoFacesEndsAfterItsLastSection)
{
    XModel model;
    const Result r = ReadScene(model, "MESH a VertexCount= 1 NormalCount= 1 TexCoordCount= 1 "
                                      "FaceCount= 0 Vertices 1 2 3 Normals 0 0 1 TexCoords 0.5 0.5\n"
                                      "MESH a VertexCount= 0 NormalCount= 0 TexCoordCount= 0 "
                                      "FaceCount= 0 Vertices Normals\n");
    ASSERT_TRUE(r.ok) << r.out;
    ASSERT_EQ(model.m_Meshes.size(), 2u); // same name, two meshes
    EXPECT_TRUE(model.m_Meshes[0]->m_Faces.empty());
    EXPECT_FLOAT_EQ(model.m_Meshes[0]->m_TexCoords[0].v, 0.5f);
}

TEST(SceneRead, KeywordsByPrefixAllRecordKinds)
{
    XModel model;
    const std::string light = " l Type= pointLight Color= 1 1 1 Intensity= 1 Position= 0 0 0\n";
    const Result r = ReadScene(model, "LAMP\nMESHES m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 "
                                      "FaceCount= 0 Vertices Normals\nLIGHTS" +
                                          light + "LAMB\nLIGHT" + light +
                                          "LAMBERT2 m a 0 0 0 1 tex= 0 c 1 1 1 1 tex= 0 "
                                          "i 0 0 0 1 tex= 0 t 0 0 0 1 tex= 0\n"
                                          "Mesh\nMESH never read\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "LAMP\nMESHES\nLIGHTS\nLAMB\nLIGHT\nLAMBERT2\nMesh\n");
    EXPECT_EQ(model.m_Meshes.size(), 1u);
    ASSERT_EQ(model.m_Lights.size(), 2u);
    EXPECT_EQ(model.m_Lights[1]->m_Index, 1u);
    EXPECT_EQ(model.m_Materials.size(), 1u);
}

TEST(SceneRead, EmptyAndBlankInputsLoadNothing)
{
    for (const char* text : {"", " ", "\n\t \r\n"})
    {
        SCOPED_TRACE(testing::PrintToString(text));
        XModel model;
        const Result r = ReadScene(model, text);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(model.m_Meshes.empty());
    }
}

TEST(SceneRead, RecordEndingAtTheLastByteIsComplete)
{
    XModel model;
    const Result r = ReadScene(model, "LAMBERT m a 0 0 0 1 tex= 0 c 1 1 1 1 tex= 0 i 0 0 0 1 tex= 0 "
                                      "t 0 0 0 1 tex= 3\n"
                                      "LIGHT l Type= t Color= 1 1 1 Intensity= 1 Position= 0 0 9");
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(model.m_Lights.size(), 1u);
    EXPECT_FLOAT_EQ(model.m_Lights[0]->m_Position[2], 9.0f);
    EXPECT_EQ(model.m_Materials[0]->m_Transparency.m_Texture, 3u);
}

TEST(SceneRead, TokensOfAnyLength)
{
    const std::string huge(100000, 'x');
    XModel model;
    const Result r = ReadScene(model, "L" + huge + " MESH " + huge + " " + huge +
                                          "= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0 " +
                                          huge + " 0 0 0 Normals 0 0 1\nPHONG " + huge +
                                          " a 0 0 0 1 tex= 0 c 0 0 0 1 " + huge +
                                          " 0 s 0 0 0 1 tex= 0 i 0 0 0 1 tex= 0 t 0 0 0 1 tex= 0 " +
                                          huge + " 20\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, "L" + huge + "\nMESH\nPHONG\n");
    EXPECT_EQ(model.m_Meshes.size(), 1u);
    ASSERT_EQ(model.m_Materials.size(), 1u);
    EXPECT_FLOAT_EQ(model.m_Materials[0]->m_Shininess, 20.0f);
}

TEST(SceneRead, NumbersIgnoreTheProcessLocale)
{
    std::locale german;
    try
    {
        german = std::locale("de_DE.utf8");
    }
    catch (...)
    {
        GTEST_SKIP() << "no de_DE.utf8 locale";
    }
    const std::locale old = std::locale::global(german);
    std::setlocale(LC_ALL, "de_DE.utf8");
    XModel model;
    const Result r = ReadScene(model, "LIGHT l Type= t Color= 0.5 1 1 Intensity= 1 Position= 0 0 0\n");
    std::locale::global(old);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(model.m_Lights[0]->m_Color[0], 0.5f);
}

// Bad inputs: each row follows a good mesh, which must stay; the bad record must not be added.
struct BadCase
{
    const char* name;
    std::string text;
    std::string out; // everything printed after the good mesh's echo
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kCounts3 = "VertexCount= 3 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                             "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 ";
const std::string kCountsUv = "VertexCount= 3 NormalCount= 1 TexCoordCount= 1 FaceCount= 1 "
                              "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 TexCoords 0 0 ";
const std::string kMeshFails = "MESH\nCould not read MESH record\n";
const std::string kChannel = " 0 0 0 1 tex= 0";

const BadCase kBadCases[] = {
    {"MalformedCount", "MESH m VertexCount= x NormalCount= 1 TexCoordCount= 0 FaceCount= 0\n", kMeshFails},
    {"MalformedReal", "MESH m VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0 "
                      "Vertices 0 x 0 Normals 0 0 1\n", kMeshFails},
    {"RealOutOfRange", "MESH m VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0 "
                       "Vertices 1e50 0 0 Normals 0 0 1\n", kMeshFails},
    {"EndsInsideRecord", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 1 0 2", kMeshFails},
    {"EndsInsideCorner", "MESH m " + kCountsUv + "FACE 3 Mat= 0 0 0 0 1 0 0 2 0", kMeshFails},
    {"KeywordAtTheEnd", "MESH", kMeshFails},
    {"NegativeVertexCount", "MESH m VertexCount= -1 NormalCount= 0 TexCoordCount= 0 FaceCount= 0 "
                            "Vertices Normals\n", kMeshFails},
    {"NegativeNormalCount", "MESH m VertexCount= 0 NormalCount= -2 TexCoordCount= 0 FaceCount= 0 "
                            "Vertices Normals\n", kMeshFails},
    {"NegativeTexCoordCount", "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= -1 FaceCount= 0 "
                              "Vertices Normals\n", kMeshFails},
    {"NegativeFaceCount", "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= -1 "
                          "Vertices Normals\n", kMeshFails},
    // 2^31 - 1 vertices would be 32 GiB; the rest of this file holds a handful of tokens
    {"VertexCountBeyondFile", "MESH m VertexCount= 2147483647 NormalCount= 0 TexCoordCount= 0 "
                              "FaceCount= 0 Vertices 0 0 0 Normals\n", kMeshFails},
    // each of the three sections alone still fits the file; their sum does not
    {"CountsTogetherBeyondFile", "MESH m VertexCount= 2 NormalCount= 2 TexCoordCount= 2 FaceCount= 2 "
                                 "Vertices 0 0 0 0 0 0 Normals 0 0 1 0 0 1 TexCoords 0 0 0 0\n", kMeshFails},
    {"FaceCountBeyondFile", "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 "
                            "FaceCount= 100000000 Vertices Normals FACE 0 Mat= 0\n", kMeshFails},
    {"NegativeCornerCount", "MESH m " + kCounts3 + "FACE -3 Mat= 0 0 0 1 0 2 0\n", kMeshFails},
    {"CornerCountBeyondFile", "MESH m " + kCounts3 + "FACE 2000000000 Mat= 0 0 0 1 0 2 0\n", kMeshFails},
    {"VertexIndexOutside", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 3 0 2 0\n", kMeshFails},
    {"NormalIndexOutside", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 1 1 2 0\n", kMeshFails},
    {"TexCoordIndexOutside", "MESH m " + kCountsUv + "FACE 3 Mat= 0 0 0 0 1 0 1 2 0 0\n", kMeshFails},
    // an unsigned extraction takes "-1" as 2^32 - 1, which is outside
    {"NegativeIndex", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 -1 0 2 0\n", kMeshFails},
    // the unread corners of a short face are zero, and zero is outside empty arrays
    {"ShortFaceOverEmptyArrays", "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= 1 "
                                 "Vertices Normals FACE 0 Mat= 0\n", kMeshFails},
    {"PhongCutShort", "PHONG p a" + kChannel + " c" + kChannel + " s 0 0\n",
     "PHONG\nCould not read PHONG record\n"},
    {"LambertBadTexture", "LAMBERT p a" + kChannel + " c 0 0 0 1 tex= x i" + kChannel + " t" + kChannel + "\n",
     "LAMBERT\nCould not read LAMBERT record\n"},
    {"BlinnWithoutRollOff", "BLINN p a" + kChannel + " c" + kChannel + " s" + kChannel + " i" + kChannel +
                                " t" + kChannel + " eccentricity 0.3 specularRollOff\n",
     "BLINN\nCould not read BLINN record\n"},
    {"LightBadColour", "LIGHT l Type= t Color= 1 one 1 Intensity= 1 Position= 0 0 0\n",
     "LIGHT\nCould not read LIGHT record\n"},
};

class BadInput : public testing::TestWithParam<BadCase>
{
};

TEST_P(BadInput, FailsWithOneLineAndKeepsWhatCameBefore)
{
    const BadCase& c = GetParam();
    const std::string good = "MESH good VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                             "Vertices 0 0 0 Normals 0 0 1 FACE 3 Mat= 0 0 0 0 0 0 0\n";
    XModel model;
    const Result r = ReadScene(model, good + c.text + "\nMESH after\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "MESH\n" + c.out);
    EXPECT_EQ(model.m_Meshes.size(), 1u);
    EXPECT_TRUE(model.m_Materials.empty());
    EXPECT_TRUE(model.m_Lights.empty());
}

INSTANTIATE_TEST_SUITE_P(Scene, BadInput, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& row) { return row.param.name; });

TEST(SceneRead, LoadReportsAMissingFileAndAMissingPack)
{
    TempDir dir;
    const std::string missing = dir.File("none.scn");
    XModel absent;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(absent.Load(missing.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file " + missing + "\n");

    // Without a pack the scene is read all the same, after the pack's one line.
    const std::string scene = dir.File("a.scn");
    WriteFile(scene, "LIGHT l Type= t Color= 1 1 1 Intensity= 1 Position= 0 0 0\n");
    XModel model;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(model.Load(scene.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not find " + dir.File("a.tex") + "\nLIGHT\n");
    EXPECT_EQ(model.m_Lights.size(), 1u);
    EXPECT_EQ(model.m_TextureStart, 0u);
}

// Every prefix of a valid scene reads without fault; a longer prefix never holds fewer
// records, and only the whole file gives them all.
TEST(SceneRead, EveryPrefixOfAScene)
{
    const std::string whole = ReadFile(SCENE_DATA "/small.scn");
    ASSERT_FALSE(whole.empty());
    XModel full;
    ASSERT_TRUE(ReadScene(full, whole).ok);
    const size_t all = full.m_Meshes.size() + full.m_Materials.size() + full.m_Lights.size();
    size_t before = 0;
    for (size_t n = 0; n < whole.size(); ++n)
    {
        XModel model;
        const Result r = ReadScene(model, whole.substr(0, n));
        const size_t records = model.m_Meshes.size() + model.m_Materials.size() + model.m_Lights.size();
        ASSERT_GE(records, before) << "prefix " << n;
        ASSERT_LE(records, all) << "prefix " << n;
        before = records;
    }
}

} // namespace
