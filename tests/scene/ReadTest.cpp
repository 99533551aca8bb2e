// Reading scene text without OpenGL: meshes, materials, lights, keyword recognition, the echo
// on the output and every way a record can be malformed.
#include <gtest/gtest.h>
#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <vector>
#include "common/TexturePackName.h"
#include "scene/Model.h"
#include "TestFiles.h"

namespace
{

// Carries the verdict of a read together with everything it echoed, so a test can check both and
// print the echo when an unexpected failure needs explaining.
struct Result
{
    bool ok;
    std::string out;
};

// Runs the reader on text held in memory, with the echo caught in a string instead of going to
// standard output. The model belongs to the caller, so the records read before a failure can still
// be inspected afterwards.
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
const char* const kPlainQuad = "MESH quad VertexCount= 4 NormalCount= 1 TexCoordCount= 0 FaceCount= 2\n"
                               "Vertices 0 0 0 1 0 0 1 1 0 0 1 0 Normals 0 0 1\n"
                               "FACE 4 Mat= 0 0 0 1 0 2 0 3 0\n"
                               "FACE 2 Mat= 7 3 0 1 0\n";

// Reads both sample meshes in one go. They differ in layout as well as content: the first spreads
// its tokens over tabbed lines, the second packs them onto a few, so passing both shows that line
// breaks mean no more than spaces.
TEST(MeshRead, KeepsValuesAndCornersAsWritten)
{
    XModel model;
    const Result r = ReadScene(model, std::string(kTexturedTriangle) + kPlainQuad);
    ASSERT_TRUE(r.ok) << r.out;
    // One echo line per record keyword. Names, labels and numbers inside a record are not echoed.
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
    // The third corner, "2 0 2", is what tells the order apart: its normal is 0 and its texture
    // coordinate 2. The second corner, "1 1 1", would look right even if those two were swapped.
    EXPECT_EQ(face.m_Points[2].m_TexCoord, 2u);
    EXPECT_EQ(face.m_Points[2].m_Normal, 0u);

    // The second mesh follows one with texture coordinates and still reads two per corner.
    const XMesh& quad = *model.m_Meshes[1];
    EXPECT_TRUE(quad.m_TexCoords.empty());
    ASSERT_EQ(quad.m_Faces.size(), 2u);
    EXPECT_EQ(quad.m_Faces[0].m_NumPoints, 4u);
    EXPECT_EQ(quad.m_Faces[0].m_Points[3].m_Vertex, 3u);
    // Material 7 stands in the second FACE record, so finding it shows that the quad before it
    // used up exactly eight indices, two for each of four corners. Taking three per corner would
    // have run on into this face.
    EXPECT_EQ(quad.m_Faces[1].m_Material, 7u);
}

// Faces are stored with at least three corners, so code that takes the first three never meets
// missing ones. FACE 2 with corners 3 and 1 becomes 3, 1, 1, a triangle without area.
TEST(MeshRead, ShortFaceRepeatsItsLastCorner)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, kPlainQuad).ok);
    const XFace& face = model.m_Meshes[0]->m_Faces[1]; // FACE 2: corners 3 and 1
    // The count is that of the stored corners, not the 2 written in the file.
    ASSERT_EQ(face.m_NumPoints, 3u);
    EXPECT_EQ(face.m_Points[0].m_Vertex, 3u);
    EXPECT_EQ(face.m_Points[1].m_Vertex, 1u);
    EXPECT_EQ(face.m_Points[2].m_Vertex, 1u);

    // Even a face of no corners holds three defined (zero) corners.
    XModel none;
    // The mesh needs its one vertex and one normal here: the filled-in corners are index 0, which
    // is checked against the arrays like an index from the file. The same face over empty arrays
    // is refused, as the ShortFaceOverEmptyArrays row shows.
    ASSERT_TRUE(ReadScene(none, "MESH e VertexCount= 1 NormalCount= 1 TexCoordCount= 0 "
                                "FaceCount= 1 Vertices 0 0 0 Normals 0 0 1 FACE 0 Mat= 0\n")
                    .ok);
    const XFace& empty = none.m_Meshes[0]->m_Faces[0];
    ASSERT_EQ(empty.m_NumPoints, 3u);
    EXPECT_EQ(empty.m_Points[2].m_Vertex, 0u);
}

// With no faces the record has no FACE token to close it, so the reader must stop right after the
// last section and leave the next MESH for the following record. The second mesh shows that the
// Vertices and Normals labels are present even at count 0, while TexCoords is left out.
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

// A token counts as a keyword when it starts with one, so MESHES, LIGHTS and LAMBERT2 open
// records. LAMP and LAMB match no whole keyword; they are echoed and passed over. "Mesh" in the
// wrong case ends the reading instead: it is echoed, no error line follows, and the MESH after it
// never appears in the output.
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
    // The second light gets index 1 although a mesh was read before it and a skipped word stands
    // between the two lights.
    EXPECT_EQ(model.m_Lights[1]->m_Index, 1u);
    EXPECT_EQ(model.m_Materials.size(), 1u);
}

// The same words can end differently at the end of the input: LAMP is passed over when more text
// follows, yet as the last token it makes the read fail. A lone "L" could still have become either
// of two keywords, so its error line names both.
TEST(SceneRead, TokenAtTheVeryEnd)
{
    struct Row
    {
        const char* text;
        bool ok;
        const char* out;
    };
    // no last token is skipped: one that begins a keyword is its record cut short
    const Row rows[] = {{"LAMP", false, "LAMP\n"},
                        {"Mesh", false, "Mesh\n"},
                        {"L", false, "L\nCould not read LIGHT or LAMBERT record\n"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        XModel model;
        const Result r = ReadScene(model, row.text);
        EXPECT_EQ(r.ok, row.ok);
        EXPECT_EQ(r.out, row.out);
    }
}

// Input without a single token is a valid scene with nothing in it: success, no echo, no records.
TEST(SceneRead, EmptyAndBlankInputsLoadNothing)
{
    for (const char* text : {"", " ", "\n\t \r\n"})
    {
        // Prints the text with its quotes and escapes, since a blank or newline would be invisible
        // in a failure message.
        SCOPED_TRACE(testing::PrintToString(text));
        XModel model;
        const Result r = ReadScene(model, text);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(model.m_Meshes.empty());
    }
}

// Extracting the final "9" runs into the end of the input and sets the stream's end-of-file flag
// although the number was read correctly. Reaching the end must therefore not be taken for a
// failed read; only a missing or malformed value is one.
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

// Words of 100,000 characters stand where the reader skips or echoes a token: an unknown word,
// record names and labels. A fixed-size buffer would split such a word in two and shift the tokens
// after it.
TEST(SceneRead, TokensOfAnyLength)
{
    const std::string huge(100000, 'x');
    XModel model;
    const Result r =
        ReadScene(model, "L" + huge + " MESH " + huge + " " + huge +
                             "= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0 " + huge +
                             " 0 0 0 Normals 0 0 1\nPHONG " + huge + " a 0 0 0 1 tex= 0 c 0 0 0 1 " + huge +
                             " 0 s 0 0 0 1 tex= 0 i 0 0 0 1 tex= 0 t 0 0 0 1 tex= 0 " + huge + " 20\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.out, "L" + huge + "\nMESH\nPHONG\n");
    EXPECT_EQ(model.m_Meshes.size(), 1u);
    ASSERT_EQ(model.m_Materials.size(), 1u);
    // The shininess is the last value of the last record, so getting 20 here means that no long
    // token before it was counted as two.
    EXPECT_FLOAT_EQ(model.m_Materials[0]->m_Shininess, 20.0f);
}

// German writes the decimal point as a comma, so a reader that followed the process locale would
// not take "0.5" as one half.
TEST(SceneRead, NumbersIgnoreTheProcessLocale)
{
    std::locale german;
    try
    {
        // The constructor throws when the system does not have this locale installed. The test is
        // then skipped rather than failed.
        german = std::locale("de_DE.utf8");
    }
    catch (...)
    {
        GTEST_SKIP() << "no de_DE.utf8 locale";
    }
    // Streams take the global C++ locale when they are constructed, so it must be in place before
    // ReadScene creates its streams. C functions such as strtof follow the C locale, which is set
    // as well, so either way of parsing numbers is covered.
    const std::locale old = std::locale::global(german);
    std::setlocale(LC_ALL, "de_DE.utf8");
    XModel model;
    const Result r = ReadScene(model, "LIGHT l Type= t Color= 0.5 1 1 Intensity= 1 Position= 0 0 0\n");
    // Both locales are put back before the first ASSERT, because a failing ASSERT leaves the
    // function at once and later tests in the same process would then run in German.
    std::locale::global(old);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(model.m_Lights[0]->m_Color[0], 0.5f);
}

// Checks one channel with non-fatal expectations, so a single run reports all the components that
// differ. Colours are compared with a tolerance of a few float steps, the texture number exactly.
void ExpectColor(const XMaterialChannel& c, float r, float g, float b, float a, unsigned texture)
{
    EXPECT_FLOAT_EQ(c.m_Color[0], r);
    EXPECT_FLOAT_EQ(c.m_Color[1], g);
    EXPECT_FLOAT_EQ(c.m_Color[2], b);
    EXPECT_FLOAT_EQ(c.m_Color[3], a);
    EXPECT_EQ(c.m_Texture, texture);
}

// The labels are never looked at: the exporter's and arbitrary ones read the same.
TEST(MaterialRead, PhongByPosition)
{
    for (const char* labels :
         {"ambientColor color specularColor incandescence transparency shininess", "a b c d e f"})
    {
        SCOPED_TRACE(labels);
        std::istringstream names(labels);
        // Each label row must hold six words. A missing one would leave an empty label in the
        // text, and the number after it would be skipped in its place.
        std::string l[6];
        for (std::string& label : l)
            names >> label;
        XModel model;
        ASSERT_TRUE(ReadScene(model, "PHONG red\n\t" + l[0] + " 0.1 0.2 0.3 1 tex= 0\n\t" + l[1] +
                                         " 0.8 0.1 0.1 1 tex= 1\n\t" + l[2] + " 0.5 0.5 0.5 0.5 tex= 2\n\t" +
                                         l[3] + " 2 0 -1 1 tex= 0\n\t" + l[4] + " 0 0 0 0.25 tex= 3\n\t" +
                                         l[5] + " 20\n")
                        .ok);
        ASSERT_EQ(model.m_Materials.size(), 1u);
        const XMaterial& m = *model.m_Materials[0];
        ExpectColor(m.m_Ambient, 0.1f, 0.2f, 0.3f, 1, 0);
        ExpectColor(m.m_Diffuse, 0.8f, 0.1f, 0.1f, 1, 1);
        ExpectColor(m.m_Specular, 0.5f, 0.5f, 0.5f, 0.5f, 2);
        ExpectColor(m.m_Emission, 2, 0, -1, 1, 0); // out of range, kept as read
        ExpectColor(m.m_Transparency, 0, 0, 0, 0.25f, 3);
        EXPECT_FLOAT_EQ(m.m_Shininess, 20);
    }
}

// A LAMBERT record has four channels, where PHONG has five and a shininess. The third one goes to
// the emission, not to the specular channel it would fill in a PHONG record. What the record lacks
// must read as zero, the specular alpha included, and not as leftover memory.
TEST(MaterialRead, LambertLeavesSpecularAndShininessAtZero)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, "LAMBERT grey ambientColor 0.1 0.1 0.1 1 tex= 0 color 0.5 0.5 0.5 1 "
                                 "tex= 2 incandescence 0.2 0 0 1 tex= 0 transparency 0 0 0 0.5 tex= 4\n")
                    .ok);
    const XMaterial& m = *model.m_Materials[0];
    ExpectColor(m.m_Ambient, 0.1f, 0.1f, 0.1f, 1, 0);
    ExpectColor(m.m_Diffuse, 0.5f, 0.5f, 0.5f, 1, 2);
    ExpectColor(m.m_Specular, 0, 0, 0, 0, 0);
    ExpectColor(m.m_Emission, 0.2f, 0, 0, 1, 0);
    ExpectColor(m.m_Transparency, 0, 0, 0, 0.5f, 4);
    EXPECT_EQ(m.m_Shininess, 0.0f);
}

TEST(MaterialRead, BlinnRollsOffSpecularAndDerivesShininess)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, "BLINN shiny ambientColor 0 0 0 1 tex= 0 color 0.2 0.2 0.9 1 tex= 0 "
                                 "specularColor 1 0.5 0.25 1 tex= 1 incandescence 0 0 0 1 tex= 0 "
                                 "transparency 0 0 0 1 tex= 0 eccentricity 0.3 specularRollOff 0.7\n")
                    .ok);
    const XMaterial& m = *model.m_Materials[0];
    // each product rounded to a float, alpha included
    ExpectColor(m.m_Specular, 0.7f, 0.5f * 0.7f, 0.25f * 0.7f, 0.7f, 1);
    EXPECT_FLOAT_EQ(m.m_Shininess, 70);
    // The roll-off touches the specular channel only; the diffuse colour stays as written.
    ExpectColor(m.m_Diffuse, 0.2f, 0.2f, 0.9f, 1, 0);
}

TEST(MaterialRead, TextureNumbersBecomeNames)
{
    XMaterial m;
    m.m_Ambient.m_Texture = 0;
    m.m_Diffuse.m_Texture = 1;
    m.m_Specular.m_Texture = 3;
    m.m_Emission.m_Texture = 1;
    m.m_Transparency.m_Texture = 3;
    // Pack numbers count from 1 and the start is the name of the first texture, so number n
    // becomes start + n - 1: with start 5, 1 gives 5 and 3 gives 7. Zero has to stay zero; the
    // formula would turn it into 4.
    m.SetTextureStartNum(5);
    EXPECT_EQ(m.m_Ambient.m_Texture, 0u);
    EXPECT_EQ(m.m_Diffuse.m_Texture, 5u);
    EXPECT_EQ(m.m_Specular.m_Texture, 7u);
    EXPECT_EQ(m.m_Emission.m_Texture, 5u);
    EXPECT_EQ(m.m_Transparency.m_Texture, 7u);

    // The model converts only when textures were made.
    const std::string phong = "PHONG p a 0 0 0 1 tex= 0 c 1 1 1 1 tex= 3 s 0 0 0 1 tex= 0 "
                              "i 0 0 0 1 tex= 0 t 0 0 0 1 tex= 1 sh 10\n";
    XModel without;
    ASSERT_TRUE(ReadScene(without, phong).ok);
    EXPECT_EQ(without.m_Materials[0]->m_Diffuse.m_Texture, 3u);
    XModel with;
    // Has to be set before the read, because the numbers are converted as part of it. The model
    // above, whose start was left alone, keeps the pack number 3.
    with.m_TextureStart = 5;
    ASSERT_TRUE(ReadScene(with, phong).ok);
    EXPECT_EQ(with.m_Materials[0]->m_Diffuse.m_Texture, 7u);
    EXPECT_EQ(with.m_Materials[0]->m_Transparency.m_Texture, 5u);
    EXPECT_EQ(with.m_Materials[0]->m_Ambient.m_Texture, 0u);
}

// The fourth components are not in the file: colour gets 0 and position gets 1, even for the
// directionalLight here. The intensity is kept apart, so the colour stays 1, 0.5, 0 and is not
// multiplied by 2.5.
TEST(LightRead, ColourPositionAndIndex)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, "LIGHT a\n\tType=\tdirectionalLight\n\tColor=\t1 0.5 0\n"
                                 "\tIntensity=\t2.5\n\tPosition=\t1 -2 3\n"
                                 "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= 0 "
                                 "Vertices Normals\n"
                                 "LIGHT b Type= spotLight Color= 0 0 1 Intensity= 1 Position= 0 0 0\n")
                    .ok);
    ASSERT_EQ(model.m_Lights.size(), 2u);
    const XLight& a = *model.m_Lights[0];
    EXPECT_EQ(a.m_Index, 0u);
    // These values have exact float representations, so whole arrays can be compared without a
    // tolerance.
    EXPECT_EQ(std::vector<float>(a.m_Color, a.m_Color + 4), (std::vector<float>{1, 0.5f, 0, 0}));
    EXPECT_EQ(std::vector<float>(a.m_Position, a.m_Position + 4), (std::vector<float>{1, -2, 3, 1}));
    EXPECT_FLOAT_EQ(a.m_Intensity, 2.5f);
    EXPECT_EQ(model.m_Lights[1]->m_Index, 1u); // counted among lights only
}

// Bad inputs: each row follows a good mesh, which must stay; the bad record must not be added.
struct BadCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string text;
    std::string out;    // everything printed after the good mesh's echo
    bool atEnd = false; // the text ends the input; otherwise a record follows that must not be read
};

// GoogleTest finds this overload through the argument's type and uses it wherever it shows the
// parameter, so a failure gives the row's name instead of a dump of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Everything of a mesh up to its face, which each row adds itself. Valid indices are 0 to 2 for
// vertices and only 0 for the normal, so a corner "3 0" or "1 1" is just one past the end.
const std::string kCounts3 = "VertexCount= 3 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                             "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 ";
// The same mesh with one texture coordinate, so corners take three indices and the only valid
// third one is 0.
const std::string kCountsUv = "VertexCount= 3 NormalCount= 1 TexCoordCount= 1 FaceCount= 1 "
                              "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 TexCoords 0 0 ";
const std::string kMeshFails = "MESH\nCould not read MESH record\n";
// The values of one channel after its label, with the leading space that lets a row write just the
// label in front.
const std::string kChannel = " 0 0 0 1 tex= 0";

// Built from the strings above during static initialisation, which runs in order of definition
// within a source file, so those strings must stay above the table. Most rows spoil one thing in
// an otherwise readable record, which ties the failure to that one rule.
const BadCase kBadCases[] = {
    {"MalformedCount", "MESH m VertexCount= x NormalCount= 1 TexCoordCount= 0 FaceCount= 0\n", kMeshFails},
    {"MalformedReal",
     "MESH m VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0 "
     "Vertices 0 x 0 Normals 0 0 1\n",
     kMeshFails},
    {"RealOutOfRange",
     "MESH m VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 0 "
     "Vertices 1e50 0 0 Normals 0 0 1\n",
     kMeshFails},
    {"EndsInsideRecord", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 1 0 2", kMeshFails, true},
    {"EndsInsideCorner", "MESH m " + kCountsUv + "FACE 3 Mat= 0 0 0 0 1 0 0 2 0", kMeshFails, true},
    {"EndsAfterCounts", "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= 0", kMeshFails,
     true},
    // a keyword that ends the input is acted on: the file was cut, the scene is not complete
    {"KeywordAtTheEnd", "MESH", kMeshFails, true},
    {"LightCutShort", "LIGHT l Type= t Color= 1 1 1 Intensity= 1 Position= 0 0",
     "LIGHT\nCould not read LIGHT record\n", true},
    {"NegativeVertexCount",
     "MESH m VertexCount= -1 NormalCount= 0 TexCoordCount= 0 FaceCount= 0 "
     "Vertices Normals\n",
     kMeshFails},
    {"NegativeNormalCount",
     "MESH m VertexCount= 0 NormalCount= -2 TexCoordCount= 0 FaceCount= 0 "
     "Vertices Normals\n",
     kMeshFails},
    {"NegativeTexCoordCount",
     "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= -1 FaceCount= 0 "
     "Vertices Normals\n",
     kMeshFails},
    {"NegativeFaceCount",
     "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= -1 "
     "Vertices Normals\n",
     kMeshFails},
    // 2^31 - 1 vertices would be 32 GiB; the rest of this file holds a handful of tokens
    {"VertexCountBeyondFile",
     "MESH m VertexCount= 2147483647 NormalCount= 0 TexCoordCount= 0 "
     "FaceCount= 0 Vertices 0 0 0 Normals\n",
     kMeshFails},
    {"FaceCountBeyondFile",
     "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 "
     "FaceCount= 100000000 Vertices Normals FACE 0 Mat= 0\n",
     kMeshFails},
    {"NegativeCornerCount", "MESH m " + kCounts3 + "FACE -3 Mat= 0 0 0 1 0 2 0\n", kMeshFails},
    {"CornerCountBeyondFile", "MESH m " + kCounts3 + "FACE 2000000000 Mat= 0 0 0 1 0 2 0\n", kMeshFails},
    {"VertexIndexOutside", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 3 0 2 0\n", kMeshFails},
    {"NormalIndexOutside", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 1 1 2 0\n", kMeshFails},
    {"TexCoordIndexOutside", "MESH m " + kCountsUv + "FACE 3 Mat= 0 0 0 0 1 0 1 2 0 0\n", kMeshFails},
    // an unsigned extraction takes "-1" as 2^32 - 1, which is outside
    {"NegativeIndex", "MESH m " + kCounts3 + "FACE 3 Mat= 0 0 0 -1 0 2 0\n", kMeshFails},
    // the unread corners of a short face are zero, and zero is outside empty arrays
    {"ShortFaceOverEmptyArrays",
     "MESH m VertexCount= 0 NormalCount= 0 TexCoordCount= 0 FaceCount= 1 "
     "Vertices Normals FACE 0 Mat= 0\n",
     kMeshFails},
    {"PhongCutShort", "PHONG p a" + kChannel + " c" + kChannel + " s 0 0\n",
     "PHONG\nCould not read PHONG record\n"},
    {"LambertBadTexture",
     "LAMBERT p a" + kChannel + " c 0 0 0 1 tex= x i" + kChannel + " t" + kChannel + "\n",
     "LAMBERT\nCould not read LAMBERT record\n"},
    {"BlinnWithoutRollOff",
     "BLINN p a" + kChannel + " c" + kChannel + " s" + kChannel + " i" + kChannel + " t" + kChannel +
         " eccentricity 0.3 specularRollOff\n",
     "BLINN\nCould not read BLINN record\n"},
    {"LightBadColour", "LIGHT l Type= t Color= 1 one 1 Intensity= 1 Position= 0 0 0\n",
     "LIGHT\nCould not read LIGHT record\n"},
};

// Only binds the parameter type. The model is created in the test body, so rows share no state.
class BadInput : public testing::TestWithParam<BadCase>
{
};

// Reading stops at the first bad record: its keyword and one error line are the last output, and
// the half-read record is dropped while earlier ones stay in the model.
TEST_P(BadInput, FailsWithOneLineAndKeepsWhatCameBefore)
{
    const BadCase& c = GetParam();
    const std::string good = "MESH good VertexCount= 1 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                             "Vertices 0 0 0 Normals 0 0 1 FACE 3 Mat= 0 0 0 0 0 0 0\n";
    XModel model;
    // The trailing MESH is a tripwire: if reading went on after the failure, its keyword would be
    // echoed and the comparison below would fail. Rows marked atEnd go without it, because the
    // extra words would stand where the missing values belong and the case would no longer be a
    // cut-off file.
    const Result r = ReadScene(model, good + c.text + (c.atEnd ? "" : "\nMESH after\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "MESH\n" + c.out);
    EXPECT_EQ(model.m_Meshes.size(), 1u);
    EXPECT_TRUE(model.m_Materials.empty());
    EXPECT_TRUE(model.m_Lights.empty());
}

// Names the tests after their rows instead of by index, so adding or moving a row does not rename
// the others.
INSTANTIATE_TEST_SUITE_P(Scene, BadInput, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& row) { return row.param.name; });

// The rule both programs share: three characters of the file's name cut, "tex" put on; a
// shorter file name keeps its characters, so the pack never leaves the scene file's folder.
TEST(TexturePackName, CutsThreeCharactersOfTheFileName)
{
    // For "room.scene", cutting three characters leaves "room.sc", and "tex" makes it
    // "room.sctex"; the dot is not looked for. "o/ab" has only two characters after the slash, so
    // nothing is cut and ".tex" is appended. In "dir.ext/a" the dot belongs to the folder and has
    // no effect.
    const std::pair<const char*, const char*> rows[] = {
        {"room.dat", "room.tex"},       {"room.scene", "room.sctex"}, {"abc", "tex"},
        {"o/abc", "o/tex"},             {"o/ab", "o/ab.tex"},         {"ab", "ab.tex"},
        {"dir.ext/a", "dir.ext/a.tex"}, {"/abs/room.scn", "/abs/room.tex"},
    };
    for (const auto& [scene, pack] : rows)
        EXPECT_EQ(TexturePackName(scene), pack) << scene;
}

// Load prints to standard output, so the test captures that. GoogleTest allows one capture at a
// time: each CaptureStdout must be closed by GetCapturedStdout before the next begins.
TEST(SceneRead, LoadReportsAMissingFileAndAMissingPack)
{
    TempDir dir;
    const std::string missing = dir.File("none.scn");
    XModel absent;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(absent.Load(missing.c_str()));
    // The whole output is compared, so this also shows that no line about a missing pack is
    // printed when the scene file itself cannot be opened. The end of the line is the system's own
    // error text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file " + missing + ": No such file or directory\n");

    // A folder opens but reads as nothing (the dialog hands one over when OK is pressed
    // before a file is picked); it must not pass for an empty scene.
    const std::string folder = dir.Path() + "/";
    XModel directory;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(directory.Load(folder.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file " + folder + ": Is a directory\n");

    // Without a pack the scene is read all the same, after the pack's one line.
    const std::string scene = dir.File("a.scn");
    WriteFile(scene, "LIGHT l Type= t Color= 1 1 1 Intensity= 1 Position= 0 0 0\n");
    XModel model;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(model.Load(scene.c_str()));
    // The pack is dealt with before the scene text is read, since the texture start must be known
    // when materials are converted. That fixes the order of these two lines.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not find " + dir.File("a.tex") + "\nLIGHT\n");
    EXPECT_EQ(model.m_Lights.size(), 1u);
    // A start of 0 stands for no textures made, which leaves the materials' pack numbers
    // unconverted.
    EXPECT_EQ(model.m_TextureStart, 0u);
}

// Measuring what a record could hold moves the file's read position; many meshes across many
// stream buffers must still read exactly.
TEST(SceneRead, LoadReadsMeshesAcrossFileBuffers)
{
    // The loops build over 120,000 bytes of text, far more than a file stream usually buffers at
    // once, so records straddle buffer borders at many different places.
    std::string text;
    for (int m = 0; m < 40; ++m)
    {
        text += "MESH m" + std::to_string(m) +
                " VertexCount= 300 NormalCount= 1 TexCoordCount= 0 "
                "FaceCount= 1 Vertices\n";
        for (int v = 0; v < 300; ++v)
            text += std::to_string(m) + " " + std::to_string(v) + " 0.5\n";
        // 299 is the last valid index of 300 vertices, so this face also tests the upper edge of
        // the range check.
        text += "Normals 0 0 1 FACE 3 Mat= 0 0 0 299 0 150 0\n";
    }
    TempDir dir;
    const std::string scene = dir.File("big.scn");
    WriteFile(scene, text);
    XModel model;
    // Keeps the echo of 40 meshes out of the test log. The capture is closed before the ASSERT,
    // which could otherwise leave the function with standard output still redirected.
    testing::internal::CaptureStdout();
    const bool ok = model.Load(scene.c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    ASSERT_EQ(model.m_Meshes.size(), 40u);
    for (int m = 0; m < 40; ++m)
    {
        const XMesh& mesh = *model.m_Meshes[m];
        ASSERT_EQ(mesh.m_Vertices.size(), 300u);
        // x is the mesh number and y the vertex number, so a misplaced read would show where its
        // value came from. Whole numbers this small are exact in a float, hence the plain
        // comparison.
        EXPECT_EQ(mesh.m_Vertices[299].m_Position.x, float(m));
        EXPECT_EQ(mesh.m_Vertices[299].m_Position.y, 299.0f);
        EXPECT_EQ(mesh.m_Faces[0].m_Points[2].m_Vertex, 150u);
    }
}

// Every prefix of a valid scene reads without fault; a longer prefix never holds fewer
// records, and only the whole file gives them all.
TEST(SceneRead, EveryPrefixOfAScene)
{
    const std::string whole = ReadFile(TEST_DATA_DIR "/scene/small.scn");
    // With an empty file the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(whole.empty());
    XModel full;
    ASSERT_TRUE(ReadScene(full, whole).ok);
    const size_t all = full.m_Meshes.size() + full.m_Materials.size() + full.m_Lights.size();
    size_t before = 0;
    for (size_t n = 0; n < whole.size(); ++n)
    {
        XModel model;
        // Success is not asserted, because it depends on where the cut falls: between two records
        // the prefix is a complete scene, inside one it is a failure. The record counts must hold
        // in both cases.
        const Result r = ReadScene(model, whole.substr(0, n));
        const size_t records = model.m_Meshes.size() + model.m_Materials.size() + model.m_Lights.size();
        // Stops at the first bad prefix, since one wrong count would make the comparisons after it
        // meaningless. Each prefix is read from the start, so the time grows with the square of
        // the file's size and the sample should stay small.
        ASSERT_GE(records, before) << "prefix " << n;
        ASSERT_LE(records, all) << "prefix " << n;
        before = records;
    }
}

} // namespace
