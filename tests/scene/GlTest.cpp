// Drawing, material and light state, and texture upload, on a real OpenGL context (offscreen
// Mesa): what reaches OpenGL is read back from it.
#include <gtest/gtest.h>
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>
#include "scene/Model.h"
#include "scene/TextureFile.h"
#include "TestFiles.h"

namespace
{

constexpr int kWidth = 160, kHeight = 120; // the viewer window's 4:3

// One context for the whole program.
class OffscreenEnvironment : public testing::Environment
{
  public:
    // Mesa draws straight into m_Buffer, so it gets its full 160 x 120 x 4 = 76800 bytes before
    // the context is made current and must not be resized while the context lives. A failed ASSERT
    // here keeps GoogleTest from running the tests at all, which would otherwise call OpenGL
    // without a context.
    void SetUp() override
    {
        m_Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        ASSERT_NE(m_Context, nullptr);
        m_Buffer.assign(size_t(kWidth) * kHeight * 4, 0);
        ASSERT_TRUE(OSMesaMakeCurrent(m_Context, m_Buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight));
        ASSERT_NE(glGetString(GL_RENDERER), nullptr); // null when libGL won the link order
    }
    void TearDown() override { OSMesaDestroyContext(m_Context); }

  private:
    OSMesaContext m_Context = nullptr;
    std::vector<unsigned char> m_Buffer;
};

// The variable exists only so that the registration runs before main. GoogleTest takes ownership
// of the environment and deletes it.
const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

// Each test starts from the state the viewer sets at start, with identity matrices.
class Gl : public testing::Test
{
  protected:
    // The context is shared, so state set by one test is still there in the next. Clearing
    // ms_CurrentMaterial matters most: a material that is still recorded as current makes no calls
    // when applied. Material colours, the bound texture and the viewport are not reset here.
    void SetUp() override
    {
        XMaterial::ms_CurrentMaterial = nullptr;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    // OpenGL keeps an error flag until it is read, so this one check catches an error raised
    // anywhere in the test body.
    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
};

bool ReadScene(XModel& model, const std::string& text)
{
    std::istringstream in(text);
    std::ostringstream out;
    return model.Read(in, out);
}

struct FedVertex
{
    float x, y, z, s, t;
    bool operator==(const FedVertex& o) const
    {
        return x == o.x && y == o.y && z == o.z && s == o.s && t == o.t;
    }
};

// The polygons that `model` sends, as object coordinates: identity matrices and a 2 x 2
// viewport make window x = object x + 1, y = y + 1, z = (z + 1) / 2. Mesa hands back a
// polygon split into triangles, each starting at its second corner.
std::vector<std::vector<FedVertex>> Feedback(XModel& model)
{
    std::vector<GLfloat> buffer(4096);
    glViewport(0, 0, 2, 2);
    // The buffer has to be named before feedback mode is entered; OpenGL rejects the call once the
    // mode is on. A triangle takes 2 + 3 * 11 = 35 values, so 4096 hold 117 of them.
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    model.gl();
    // Leaving feedback mode returns the number of values written, or a negative number if the
    // buffer overflowed. The loop below then does not run and the caller sees no polygons, which
    // fails its size check.
    const GLint used = glRenderMode(GL_RENDER);
    glViewport(0, 0, kWidth, kHeight);
    std::vector<std::vector<FedVertex>> polygons;
    for (GLint i = 0; i < used;)
    {
        // A record is the polygon token, the corner count and 11 values for each corner. The
        // window position is turned back into object coordinates: the corner (0.5, 0, -0.5) is fed
        // back as (1.5, 1, 0.25), and 1.5 - 1, 1 - 1 and 0.25 * 2 - 1 restore it.
        EXPECT_EQ(buffer[i], GLfloat(GL_POLYGON_TOKEN));
        const int n = int(buffer[i + 1]);
        i += 2;
        polygons.emplace_back();
        for (int k = 0; k < n; ++k, i += 11) // x y z, r g b a, s t r q
            polygons.back().push_back(
                {buffer[i] - 1, buffer[i + 1] - 1, buffer[i + 2] * 2 - 1, buffer[i + 7], buffer[i + 8]});
    }
    return polygons;
}

// True when `sent` is `corners` in the same cyclic order.
bool SameCycle(const std::vector<FedVertex>& sent, const std::vector<FedVertex>& corners)
{
    // Tries each corner as the starting point: B C A matches A B C at start 1, while C B A matches
    // at none, so a reversed winding is refused. Lists of different length never match, nor does
    // an empty `corners`.
    for (size_t start = 0; start < corners.size(); ++start)
    {
        bool same = sent.size() == corners.size();
        for (size_t k = 0; same && k < corners.size(); ++k)
            same = sent[k] == corners[(start + k) % corners.size()];
        if (same)
            return true;
    }
    return false;
}

TEST_F(Gl, MeshSendsItsCornersExactly)
{
    glDisable(GL_LIGHTING);
    XModel tri;
    // Positions and texture coordinates are sums of powers of two, so they go through the matrices
    // and viewport without rounding and can be compared with ==.
    ASSERT_TRUE(ReadScene(tri, "MESH tri VertexCount= 3 NormalCount= 2 TexCoordCount= 3 FaceCount= 1 "
                               "Vertices 0 0 0 0.5 0 -0.5 0 0.25 0.75 Normals 0 0 1 0 1 0 "
                               "TexCoords 0 0 1 0 0.5 1 FACE 3 Mat= 0 0 0 0 1 1 1 2 0 2\n"));
    auto sent = Feedback(tri);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(SameCycle(sent[0], {{0, 0, 0, 0, 0}, {0.5f, 0, -0.5f, 1, 0}, {0, 0.25f, 0.75f, 0.5f, 1}}));
    GLfloat normal[4];
    // The last corner of the face is "2 0 2", whose middle number selects normal 0, that is (0, 0,
    // 1). The corner before it uses normal 1, whose z is 0, so a wrong order would show.
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[2], 1.0f); // the last corner's normal

    // Without texture coordinates the mesh sends none; a two-corner face sends nothing but
    // what it read.
    XModel quad;
    // With no texture coordinates a corner is two numbers, vertex and normal. The quad lists its
    // vertices as 3, 2, 1, 0, which is the order of `corners` below.
    ASSERT_TRUE(ReadScene(quad, "MESH quad VertexCount= 4 NormalCount= 1 TexCoordCount= 0 FaceCount= 2 "
                                "Vertices -1 -1 0 -0.5 -1 0 -0.5 -0.5 0 -1 -0.5 0 Normals 0 0 1 "
                                "FACE 4 Mat= 0 3 0 2 0 1 0 0 0 FACE 2 Mat= 0 0 0 1 0\n"));
    // OpenGL gives each vertex the current texture coordinate. Setting an unusual one first means
    // that any coordinate the mesh sent by itself would replace 0.125, 0.375 and break the
    // comparison.
    glTexCoord2f(0.125f, 0.375f);
    sent = Feedback(quad);
    const std::vector<FedVertex> corners = {{-1, -0.5f, 0, 0.125f, 0.375f},
                                            {-0.5f, -0.5f, 0, 0.125f, 0.375f},
                                            {-0.5f, -1, 0, 0.125f, 0.375f},
                                            {-1, -1, 0, 0.125f, 0.375f}};
    ASSERT_EQ(sent.size(), 3u); // the quad's two triangles, the short face's degenerate one
    // The short face names vertices 0 and 1, and the second is sent twice, giving a triangle
    // without area.
    EXPECT_TRUE(SameCycle(sent[2], {corners[3], corners[2], corners[2]}));
    // Mesa may split the quad along either diagonal, so the test asks only that each corner occurs
    // in one of the two triangles, not where.
    for (const FedVertex& c : corners) // the quad's triangles cover its four corners
        EXPECT_TRUE(std::count(sent[0].begin(), sent[0].end(), c) +
                    std::count(sent[1].begin(), sent[1].end(), c));
    // Guards against a stray vertex, such as one read past the two corners that the short face
    // has.
    for (const auto& polygon : sent)
        for (const FedVertex& v : polygon)
            EXPECT_NE(std::find(corners.begin(), corners.end(), v), corners.end()) << v.x << " " << v.y;
}

// A material whose diffuse colour shows which one is in force.
XMaterial* Coloured(float red)
{
    // The caller owns the material and deletes it. The other channels keep what the constructor
    // gave them; alpha is set so that the diffuse colour is opaque.
    XMaterial* m = new XMaterial;
    m->m_Diffuse.m_Color[0] = red;
    m->m_Diffuse.m_Color[3] = 1;
    return m;
}

float DiffuseRed()
{
    GLfloat c[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, c);
    return c[0];
}

TEST_F(Gl, FacesLookTheirMaterialUpByNumber)
{
    // Material numbers count from 1, so Mat= 1 is the 0.25 red and Mat= 2 the 0.5 one. The models
    // read below have no materials of their own, and the list is handed to the mesh directly.
    XMaterialList materials{Coloured(0.25f), Coloured(0.5f)};
    struct Row
    {
        unsigned material;
        float red; // diffuse red in force after the face
    };
    // 0 and numbers beyond the list leave the state of the face before
    const Row rows[] = {{0, 0.8f}, {2, 0.5f}, {0, 0.5f}, {3, 0.5f}, {1, 0.25f}, {4294967295u, 0.25f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.material);
        XModel model;
        // All three corners are the same vertex, so nothing visible is drawn; only the material
        // change matters.
        ASSERT_TRUE(ReadScene(model, "MESH m VertexCount= 1 NormalCount= 1 TexCoordCount= 0 "
                                     "FaceCount= 1 Vertices 0 0 0 Normals 0 0 1 FACE 3 Mat= " +
                                         std::to_string(row.material) + " 0 0 0 0 0 0\n"));
        model.m_Meshes[0]->gl(materials);
        EXPECT_FLOAT_EQ(DiffuseRed(), row.red);
    }
    // The list holds plain pointers and frees nothing by itself.
    for (XMaterial* m : materials)
        delete m;
}

TEST_F(Gl, ModelLeavesMatrixAndLightsAsItFoundThem)
{
    const char* mesh = "MESH m VertexCount= 3 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                       "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 FACE 3 Mat= 0 0 0 1 0 2 0\n";
    const char* light = "LIGHT l Type= pointLight Color= 1 1 1 Intensity= 1 Position= 0 0 5\n";
    // A translation makes the starting matrix differ from identity, so a draw that reset the
    // matrix instead of restoring it would be noticed.
    glTranslatef(1, 2, 3);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    XModel unlit;
    ASSERT_TRUE(ReadScene(unlit, mesh));
    unlit.gl();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Copied into vectors so that the 16 elements are compared; comparing the arrays themselves
    // would compare addresses.
    EXPECT_EQ(std::vector<GLfloat>(before, before + 16), std::vector<GLfloat>(after, after + 16));
    // without lights of its own the scene keeps the viewer's light 0
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));

    XModel lit;
    // One light stands before the mesh and one after it, so both must be collected from the file
    // and drive sources 0 and 1. Drawing a scene with its own lights ends with lighting off,
    // unlike the unlit scene above.
    ASSERT_TRUE(ReadScene(lit, std::string(light) + mesh + light));
    lit.gl();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(std::vector<GLfloat>(before, before + 16), std::vector<GLfloat>(after, after + 16));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
}

} // namespace

namespace
{

std::vector<GLfloat> MaterialValue(GLenum what)
{
    // Shininess is a single number and the colours are four. The -1 fill makes a value that OpenGL
    // did not write stand out, and the unused three are cut off for shininess.
    std::vector<GLfloat> c(4, -1);
    glGetMaterialfv(GL_FRONT, what, c.data());
    return what == GL_SHININESS ? std::vector<GLfloat>(1, c[0]) : c;
}

GLint TextureBinding()
{
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

TEST_F(Gl, MaterialAppliesItsColoursAndOnlyItsDiffuseTexture)
{
    // The names are only reserved here; a texture comes into being when its name is first bound.
    // That is enough, since the test looks at the binding and never draws.
    GLuint names[2];
    glGenTextures(2, names);
    XMaterial m;
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f}, specular[4] = {0.5f, 0.6f, 0.7f, 0.8f},
                emission[4] = {2, -1, 0, 1};
    std::copy(ambient, ambient + 4, m.m_Ambient.m_Color);
    std::copy(specular, specular + 4, m.m_Specular.m_Color);
    std::copy(emission, emission + 4, m.m_Emission.m_Color);
    m.m_Diffuse.m_Color[1] = 0.9f;
    m.m_Shininess = 20;
    m.m_Diffuse.m_Texture = names[0];
    m.m_Ambient.m_Texture = names[1];
    m.m_Specular.m_Texture = names[1];
    // Switched off first, so that finding it enabled after m.gl() proves the material did it.
    glDisable(GL_TEXTURE_2D);
    m.gl();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(TextureBinding(), GLint(names[0]));
    EXPECT_EQ(MaterialValue(GL_AMBIENT), std::vector<GLfloat>(ambient, ambient + 4));
    EXPECT_EQ(MaterialValue(GL_DIFFUSE), (std::vector<GLfloat>{0, 0.9f, 0, 0}));
    EXPECT_EQ(MaterialValue(GL_SPECULAR), std::vector<GLfloat>(specular, specular + 4));
    EXPECT_EQ(MaterialValue(GL_EMISSION), std::vector<GLfloat>(emission, emission + 4)); // unclamped
    EXPECT_EQ(MaterialValue(GL_SHININESS), std::vector<GLfloat>{20});

    // Textures on other channels never switch texturing on.
    XMaterial other;
    other.m_Ambient.m_Texture = names[1];
    other.m_Emission.m_Texture = names[1];
    other.m_Transparency.m_Texture = names[1];
    other.gl();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(TextureBinding(), GLint(names[0]));
    glDeleteTextures(2, names);
}

TEST_F(Gl, MaterialInForceMakesNoCallsAndASwitchReappliesAll)
{
    XMaterial* a = Coloured(0.25f);
    XMaterial* b = Coloured(0.5f);
    a->gl();
    // Change the state behind the material's back: applying it again must not restore it.
    glEnable(GL_TEXTURE_2D);
    // Coloured leaves shininess at 0, so 99 can only come from this call. The value survives the
    // repeated a->gl(), and must be gone after a real switch.
    glMaterialf(GL_FRONT, GL_SHININESS, 99);
    const GLfloat red[4] = {1, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    a->gl();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FLOAT_EQ(DiffuseRed(), 1);
    EXPECT_EQ(MaterialValue(GL_SHININESS), std::vector<GLfloat>{99});
    // Going to b and back to a twice shows that a switch sends the whole material again: the 99
    // returns to 0 and texturing goes off, since a has no texture, although a had been applied
    // before.
    for (int round = 0; round < 2; ++round)
    {
        b->gl();
        EXPECT_FLOAT_EQ(DiffuseRed(), 0.5f);
        glEnable(GL_TEXTURE_2D);
        glMaterialf(GL_FRONT, GL_SHININESS, 99);
        a->gl();
        EXPECT_FLOAT_EQ(DiffuseRed(), 0.25f);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(MaterialValue(GL_SHININESS), std::vector<GLfloat>{0});
    }
    // A material created where a destroyed current one lived is applied, not skipped.
    delete a;
    // The destructor must clear the pointer, because "current" is decided by address and a new
    // material may be given the same one.
    EXPECT_EQ(XMaterial::ms_CurrentMaterial, nullptr);
    delete b;
}

std::vector<GLfloat> LightValue(GLenum light, GLenum what)
{
    std::vector<GLfloat> v(4, -1);
    glGetLightfv(light, what, v.data());
    return v;
}

TEST_F(Gl, LightsDriveTheirSourcesInTheSceneSpace)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, "LIGHT a Type= pointLight Color= 1 0.5 0 Intensity= 3 Position= 1 2 3\n"
                                 "LIGHT b Type= directionalLight Color= 0 1 0 Intensity= 1 Position= 0 0 0\n"
                                 "LIGHT c Type= spotLight Color= 0 0 1 Intensity= 1 Position= 4 5 6\n"));
    // OpenGL transforms a light's position by the matrix in force when it is set. The z of 3
    // becomes 3 - 10 = -7 and the z of 6 becomes -4, which is what the checks on GL_POSITION
    // expect.
    glTranslatef(0, 0, -10); // light positions are taken under the model-view matrix
    model.EnableLights();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0) && glIsEnabled(GL_LIGHT1) && glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    // Light a has Intensity= 3 and its diffuse colour still arrives as 1, 0.5, 0: the intensity is
    // not multiplied in. The fourth component is 0.
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_DIFFUSE), (std::vector<GLfloat>{1, 0.5f, 0, 0}));
    EXPECT_EQ(LightValue(GL_LIGHT0, GL_POSITION), (std::vector<GLfloat>{1, 2, -7, 1}));
    EXPECT_EQ(LightValue(GL_LIGHT2, GL_DIFFUSE), (std::vector<GLfloat>{0, 0, 1, 0}));
    EXPECT_EQ(LightValue(GL_LIGHT2, GL_POSITION), (std::vector<GLfloat>{4, 5, -4, 1}));
    model.DisableLights();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0) || glIsEnabled(GL_LIGHT1) || glIsEnabled(GL_LIGHT2));
}

TEST_F(Gl, LightsBeyondTheSourcesAreLeftAlone)
{
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    std::string text;
    // The <= makes one light more than OpenGL has sources: with eight sources, nine lights, of
    // which the last has none to drive.
    for (int i = 0; i <= maxLights; ++i)
        text += "LIGHT l Type= pointLight Color= 1 1 1 Intensity= 1 Position= 0 0 0\n";
    XModel model;
    ASSERT_TRUE(ReadScene(model, text));
    testing::internal::CaptureStdout();
    model.EnableLights();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + maxLights - 1));
    model.DisableLights();
    model.gl();
    // The whole output is compared, so the message must appear exactly once although the lights
    // are enabled directly and the model is drawn afterwards.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Lights beyond the first " + std::to_string(maxLights) + " are not used\n");
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + maxLights - 1));
    // the fixture's TearDown sees no GL_INVALID_ENUM from a source that does not exist
}

// An image is two header bytes followed by its pixels. In the first byte the low four bits are the
// power of two for the width and the high four for the height: 0x01 is 2 x 1, 0x10 is 1 x 2 and
// 0xff is 32768 x 32768. The second byte is one less than the bytes per pixel, so 0x02 means
// three.
std::string Image(unsigned char first, unsigned char second, const std::string& pixels)
{
    return std::string{char(first), char(second)} + pixels;
}

// The image count comes first as two bytes, low byte first: 3 is written as 03 00. Counts above
// 65535 do not fit.
std::string Pack(unsigned count, const std::string& images)
{
    return std::string{char(count & 0xff), char(count >> 8)} + images;
}

TEST_F(Gl, EveryPixelFormatUploadsAsStored)
{
    struct Row
    {
        unsigned char first, second;
        GLint width, height;
        GLenum format;
        std::string pixels;
    };
    // One row for each number of bytes per pixel, from one to four. The pixels hold no zero byte,
    // because a std::string made from a literal ends at the first one.
    const Row rows[] = {
        {0x01, 0x00, 2, 1, GL_ALPHA, "\x10\x20"},
        {0x01, 0x01, 2, 1, GL_LUMINANCE_ALPHA, "\x10\x20\x30\x40"},
        {0x11, 0x02, 2, 2, GL_RGB, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c"}, // rows of 6 bytes
        {0x00, 0x03, 1, 1, GL_RGBA, "\xff\x80\x40\x20"},
    };
    std::string images;
    for (const Row& row : rows)
        images += Image(row.first, row.second, row.pixels);
    TempDir dir;
    WriteFile(dir.File("p.tex"), Pack(4, images));
    XTextureFile pack;
    ASSERT_TRUE(pack.Load(dir.File("p.tex").c_str()));
    unsigned first = 0;
    ASSERT_TRUE(pack.TurnIntoTextures(first));
    // Read back without row padding. By default OpenGL pads rows to a multiple of 4 bytes, which
    // would turn the 6-byte RGB rows into 8 and shift the second row in `texels`. The upload needs
    // the same care for the comparison to hold.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (unsigned i = 0; i < 4; ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        // The uploaded textures have consecutive names starting at `first`, in the order of the
        // images in the pack.
        ASSERT_TRUE(glIsTexture(first + i));
        glBindTexture(GL_TEXTURE_2D, first + i);
        GLint width = 0, height = 0, format = 0, wrap = 0, minFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
        EXPECT_EQ(format, GLint(row.format));
        EXPECT_EQ(wrap, GL_REPEAT);
        EXPECT_EQ(minFilter, GL_LINEAR);
        // Eight spare bytes keep a readback that wrote padding inside the string; only the bytes
        // of the image itself are compared.
        std::string texels(row.pixels.size() + 8, '\0');
        glGetTexImage(GL_TEXTURE_2D, 0, row.format, GL_UNSIGNED_BYTE, &texels[0]);
        EXPECT_EQ(texels.substr(0, row.pixels.size()), row.pixels);
    }
    std::vector<GLuint> names = {first, first + 1, first + 2, first + 3};
    glDeleteTextures(4, names.data());

    XTextureFile empty;
    unsigned untouched = 77;
    // With nothing loaded the call reports false and leaves its argument as it was, so the 77 must
    // survive.
    EXPECT_FALSE(empty.TurnIntoTextures(untouched));
    EXPECT_EQ(untouched, 77u);
}

// Texture numbers count from 1 and 0 means none. With a pack of three images, tex= 2 becomes name
// first + 1 and tex= 3 becomes first + 2.
const char* const kTexturedScene =
    "PHONG p a 0 0 0 1 tex= 0 c 1 1 1 1 tex= 2 s 0 0 0 1 tex= 0 i 0 0 0 1 tex= 0 t 0 0 0 1 tex= 0 sh 1\n"
    "LAMBERT l a 0 0 0 1 tex= 3 c 1 1 1 1 tex= 0 i 0 0 0 1 tex= 0 t 0 0 0 1 tex= 0\n";

TEST_F(Gl, LoadUploadsThePackAndRenumbersTextures)
{
    TempDir dir;
    const std::string scene = dir.File("room.scn");
    WriteFile(scene, kTexturedScene);
    // The pack has the scene's name with the ending .tex and lies beside it. Its images are 1 x 1,
    // 1 x 2 and 2 x 1 with three bytes per pixel, so only the middle one is 2 high and a shift in
    // the numbering would show.
    WriteFile(dir.File("room.tex"),
              Pack(3, Image(0x00, 0x02, "abc") + Image(0x10, 0x02, "abcdef") + Image(0x01, 0x02, "abcdef")));
    // Kept outside the block, since the names are still needed after the model is gone.
    unsigned first = 0;
    {
        XModel model;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(model.Load(scene.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "PHONG\nLAMBERT\n");
        first = model.m_TextureStart;
        ASSERT_NE(first, 0u);
        EXPECT_EQ(model.m_TextureCount, 3);
        for (unsigned i = 0; i < 3; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, first + i);
            GLint height = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            EXPECT_EQ(height, i == 1 ? 2 : 1) << "image " << i << " under name first + " << i;
        }
        EXPECT_EQ(model.m_Materials[0]->m_Diffuse.m_Texture, first + 1);
        EXPECT_EQ(model.m_Materials[1]->m_Ambient.m_Texture, first + 2);
    }
    // Runs after the model's destructor, which has to delete all three names.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(glIsTexture(first + i)) << "the model deletes its textures";
}

TEST_F(Gl, LoadGoesOnWithoutADamagedOrEmptyPack)
{
    struct Row
    {
        const char* name;
        std::string pack;
        std::string out;
    };
    // In the first row image 1 is complete and image 2 needs 1 * 2 * 3 = 6 bytes but has 5. In the
    // second, 32768 * 32768 * 4 = 4294967296 is one more than 32 bits can hold, so a size computed
    // in 32 bits would become 0 and pass. An empty pack is not an error and prints nothing.
    const Row rows[] = {
        {"LastImageCut", Pack(2, Image(0x00, 0x02, "abc") + Image(0x10, 0x02, "abcde")),
         "image 2 of 2 (1 x 2, 3 bytes per pixel) needs 6 pixel bytes; the file holds 5 more"},
        {"HugeHeader", Pack(1, Image(0xff, 0x03, "abcd")),
         "image 1 of 1 (32768 x 32768, 4 bytes per pixel) needs 4294967296 pixel bytes; the file holds 4 more"},
        {"Empty", Pack(0, ""), ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string scene = dir.File("room.scn");
        WriteFile(scene, kTexturedScene);
        WriteFile(dir.File("room.tex"), row.pack);
        XModel model;
        testing::internal::CaptureStdout();
        // Loading succeeds in each case: the scene remains usable without its textures, and the
        // materials keep the numbers read from the file.
        EXPECT_TRUE(model.Load(scene.c_str()));
        // a pack that is there but damaged is not called missing
        const std::string packLine =
            row.out.empty() ? "" : "Texture pack " + dir.File("room.tex") + " is damaged: " + row.out + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStdout(), packLine + "PHONG\nLAMBERT\n");
        EXPECT_EQ(model.m_TextureStart, 0u);
        EXPECT_EQ(model.m_TextureCount, 0);
        EXPECT_EQ(model.m_Materials[0]->m_Diffuse.m_Texture, 2u); // kept as read
    }
}

} // namespace

namespace
{

// Ints rather than bytes, so that failed checks print numbers instead of characters and doubling a
// channel cannot overflow.
struct Pixel
{
    int r, g, b;
};

// Draws `model` as the viewer's display does with its start-up camera and returns the colour at
// the scene point p.
Pixel RenderAt(XModel& model, float x, float y, float z)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(kWidth) / kHeight, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0, 0, -15);
    glRotatef(0.001f, 0, 1, 0);
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    // The matrices are saved before drawing, and gluProject uses these copies, so the pixel that
    // is read belongs to the camera the model was drawn with.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushMatrix();
    model.gl();
    glPopMatrix();
    glFinish();
    GLdouble wx, wy, wz;
    gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz);
    unsigned char rgba[4];
    // gluProject and glReadPixels both count from the lower left corner, so no flip is needed. The
    // colour is that of whatever surface is nearest the camera at that pixel, so p has to be a
    // point that nothing hides.
    glReadPixels(GLint(wx), GLint(wy), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

TEST_F(Gl, ExampleShowsTexturesMaterialsAndLights)
{
    XModel model;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(model.Load(EXAMPLES_DIR "/room.scn"));
    // The search is for the start of a complaint about a file that could not be read; the rest of
    // the output does not matter here.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Could"), std::string::npos);
    ASSERT_EQ(model.m_TextureCount, 2);

    // The checkerboard's lower left cell is red, the one beside it white.
    const Pixel red = RenderAt(model, -6, -1, 0), white = RenderAt(model, -4, -1, 0);
    // The limits are wide on purpose: lighting and texture filtering change the exact values, and
    // only the dominant channel identifies the cell.
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 80);
    EXPECT_LT(red.b, 80);
    EXPECT_GT(white.g, 150);
    EXPECT_GT(white.b, 150);
    // The untextured quad shows its material's green.
    const Pixel green = RenderAt(model, 5, 0, 0);
    EXPECT_GT(green.g, 100);
    EXPECT_GT(green.g, 2 * green.r);
    EXPECT_GT(green.g, 2 * green.b);
    // The cube's front: yellow and white stripes times light blue, so no stripe is blue-free
    // and none is as blue as the white ones.
    const Pixel stripeA = RenderAt(model, -0.1875f, 0, 1.5f), stripeB = RenderAt(model, 0.1875f, 0, 1.5f);
    // True when exactly one of the two points has little blue, so it does not matter which stripe
    // lies on which side.
    EXPECT_NE(stripeA.b < 60, stripeB.b < 60) << stripeA.b << " " << stripeB.b;

    // A red key light leaves the green quad much darker.
    model.m_Lights[0]->m_Color[1] = 0;
    // Only the red channel of the first light is left. The green quad reflects little red, so its
    // green must fall below half of what it was. The change takes effect because the lights are
    // sent again for the next draw.
    model.m_Lights[0]->m_Color[2] = 0;
    const Pixel underRed = RenderAt(model, 5, 0, 0);
    EXPECT_LT(underRed.g, green.g / 2);
}

} // namespace

namespace
{

// Triangles, quads, pentagons, a hexagon and a two-corner face; material numbers 0, in range,
// repeated and beyond the list; two coplanar quads overlapping, so the order of drawing shows;
// a mesh without texture coordinates drawn in the textured material the mesh before left.
const char* const kMixed = R"(PHONG red
	ambientColor 0.1 0 0 1 tex= 1
	color 0.9 0.4 0.3 1 tex= 1
	specularColor 0.5 0.5 0.5 1 tex= 0
	incandescence 0 0 0 1 tex= 0
	transparency 0 0 0 1 tex= 0
	shininess 12
LAMBERT green
	ambientColor 0 0.1 0 1 tex= 0
	color 0.2 0.8 0.3 1 tex= 0
	incandescence 0 0.05 0 1 tex= 0
	transparency 0 0 0 1 tex= 0
BLINN blue
	ambientColor 0 0 0.1 1 tex= 0
	color 0.3 0.4 0.9 1 tex= 0
	specularColor 0.6 0.6 0.6 1 tex= 0
	incandescence 0 0 0 1 tex= 0
	transparency 0 0 0 1 tex= 0
	eccentricity 0.3
	specularRollOff 0.7
LIGHT lamp Type= pointLight Color= 1 0.9 0.8 Intensity= 1 Position= 1 2 4
MESH textured VertexCount= 12 NormalCount= 4 TexCoordCount= 5 FaceCount= 10
Vertices
 -2 -1.5 0   -1 -1.5 0.3   -1 -0.5 -0.2   -2 -0.5 0.1
 -0.5 -1.5 0.4   0.5 -1.4 0   0.8 -0.6 0.5   0 0 -0.3
 -0.8 -0.7 0.2   1 0.2 0   2 0.4 0.2   1.5 1.3 -0.4
Normals 0 0 1   0.3 0.2 0.93   -0.4 0.1 0.91   0.1 -0.5 0.86
TexCoords 0 0   1 0   1 1   0 1   0.5 0.3
FACE 3 Mat= 0  0 0 0  1 1 1  2 2 2
FACE 4 Mat= 1  0 1 0  1 2 1  2 3 2  3 0 3
FACE 5 Mat= 2  4 0 0  5 1 1  6 2 2  7 3 3  8 1 4
FACE 4 Mat= 7  9 2 0  10 1 1  11 3 2  7 0 3
FACE 3 Mat= 2  5 3 4  9 2 0  6 1 1
FACE 6 Mat= 0  2 0 0  8 1 1  4 2 2  5 3 3  6 0 4  7 1 0
FACE 4 Mat= 3  9 0 0  10 1 1  11 2 2  6 3 3
FACE 4 Mat= 2  9 3 0  10 2 1  11 1 2  6 0 3
FACE 2 Mat= 1  0 0 0  11 1 1
FACE 4 Mat= 1  3 3 3  2 2 2  11 1 1  10 0 4
MESH plain VertexCount= 6 NormalCount= 2 TexCoordCount= 0 FaceCount= 4
Vertices -2 0.5 0.2   -1 0.6 0   -1.2 1.5 0.3   -2.2 1.4 -0.1   -1.6 1.0 0.6   0 1.5 0
Normals 0.2 0.1 0.97   -0.1 0.3 0.95
FACE 4 Mat= 0  0 0  1 1  2 0  3 1
FACE 3 Mat= 3  1 1  5 0  2 1
FACE 5 Mat= 4294967295  0 1  1 0  5 1  2 0  4 1
FACE 4 Mat= 2  3 0  2 1  5 0  4 1
)";

// Every piece of state either path reads, back at the start values, and a frame looking at
// the fixtures' [-2, 2] square.
void StartDrawing()
{
    // Has to go together with the material values below. If the pointer still named a material
    // whose values had just been overwritten, the next gl() of that material would be skipped and
    // the run would start in the wrong colours.
    XMaterial::ms_CurrentMaterial = nullptr;
    // These are OpenGL's own initial material values. Faces drawn before the first valid material
    // number show them, so both paths must start from the same ones.
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1}, diffuse[] = {0.8f, 0.8f, 0.8f, 1},
                  black[] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A mesh without texture coordinates takes the current one, which would otherwise be left over
    // from the run before and differ between the two paths.
    glTexCoord4f(0, 0, 0, 1);
    glNormal3f(0, 0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(kWidth) / kHeight, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Two frames of `model` one way (the second starts in the material the first left), read back.
std::vector<unsigned char> TwoFrames(XModel& model, bool perFace, float distance)
{
    // The flag stays set on the model afterwards, so each call chooses its path anew.
    model.m_DrawPerFace = perFace;
    StartDrawing();
    std::vector<unsigned char> pixels;
    for (int frame = 0; frame < 2; ++frame)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0, 0, -distance);
        // Frame 0 looks almost straight on and frame 1 is tilted by 25 and turned by 10 degrees,
        // so depth and lighting errors hidden in one view can show in the other.
        glRotatef(frame * 25.0f, 1, 0, 0);
        glRotatef(0.001f + frame * 10.0f, 0, 1, 0);
        model.gl();
        std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
        // Each frame adds 160 * 120 * 4 = 76800 bytes, 153600 for the two. Rows of four-byte
        // pixels are already multiples of 4, so the pack alignment makes no difference.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    }
    return pixels;
}

size_t Lit(const std::vector<unsigned char>& rgba)
{
    // Counts the pixels with any colour; alpha is ignored. The background is cleared to black, so
    // this measures how much was drawn.
    size_t n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        n += rgba[i] || rgba[i + 1] || rgba[i + 2];
    return n;
}

// 4 x 4 texels in four colours, so a texture coordinate off by a corner shows.
GLuint MakeTexture()
{
    unsigned char texels[4 * 4 * 3];
    // i is column + 4 * row. Bit 1 alternates red by column, bit 4 alternates green by row, and
    // blue is high only where bits 2 and 8 are both set, in the right half of the last two rows.
    // Texel 10 gives 40, 60, 250 and texel 15 gives 255, 230, 250.
    for (int i = 0; i < 16; ++i)
    {
        texels[3 * i] = (i & 1) ? 255 : 40;
        texels[3 * i + 1] = (i & 4) ? 230 : 60;
        texels[3 * i + 2] = (i & 10) == 10 ? 250 : 90;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Needed for the texture to work at all: the default minification filter expects mipmaps, and
    // with only level 0 uploaded OpenGL would treat the texture as incomplete and draw without it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    return name;
}

TEST_F(Gl, ArraysDrawThePerFacePicture)
{
    XModel model;
    ASSERT_TRUE(ReadScene(model, kMixed));
    ASSERT_EQ(model.m_Meshes.size(), 2u);
    const GLuint texture = MakeTexture();
    // The scene's tex= 1 is only a number from the file, as no pack was loaded; the real name
    // takes its place.
    model.m_Materials[0]->m_Ambient.m_Texture = model.m_Materials[0]->m_Diffuse.m_Texture = texture;
    model.Prepare();
    // runs: (none), red, green, green (7 is beyond the list) with the hexagon apart, blue,
    // green, red; the two-corner face draws as a triangle
    const XMesh& mixed = *model.m_Meshes[0];
    // The number of materials the batches were built for. UnpreparedOrOtherMaterialsDrawFaceByFace
    // shows what happens when the list no longer has that length.
    ASSERT_EQ(mixed.m_ArrayMaterials, 3u);
    std::vector<unsigned> materials;
    for (const XBatch& b : mixed.m_Batches)
        materials.push_back(b.m_Material);
    // A 0 here means "keep the material in force". The first face has none, then come the red quad
    // and the green pentagon. The face with material 7 changes nothing and the next one asks for
    // green again, so both share the batch with 0. The hexagon follows as another 0, then blue,
    // green and red.
    EXPECT_EQ(materials, (std::vector<unsigned>{0, 1, 2, 0, 0, 3, 2, 1})) << "the batches' materials";
    // Batch 2 is the pentagon, which is drawn as a polygon of its own and not split into
    // triangles.
    EXPECT_EQ(mixed.m_Batches[2].m_Mode, unsigned(GL_POLYGON));
    // The last batch joins the two-corner face, filled up to one triangle of 3 corners, and the
    // quad after it, split into two triangles of 6.
    EXPECT_EQ(mixed.m_Batches.back().m_Count, 3 + 6);

    for (GLenum mode : {GL_FILL, GL_LINE})
    {
        SCOPED_TRACE(mode == GL_FILL ? "filled" : "wireframe");
        glPolygonMode(GL_FRONT_AND_BACK, mode);
        const std::vector<unsigned char> reference = TwoFrames(model, true, 6);
        // Two frames are 38400 pixels. At least an eighth, 4800, must be lit when filled and an
        // eightieth, 480, as lines; two nearly empty pictures would be equal without proving
        // anything.
        EXPECT_GT(Lit(reference), reference.size() / 4 / (mode == GL_FILL ? 8 : 80))
            << "too little drawn to compare";
        EXPECT_TRUE(TwoFrames(model, false, 6) == reference);
        // the per-face path draws the same again: nothing but the state above carries over
        EXPECT_TRUE(TwoFrames(model, true, 6) == reference);
    }
    // Set back because the context is shared and later tests expect filled polygons.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDeleteTextures(1, &texture);
}

TEST_F(Gl, ArraysDrawTheExamplesPerFacePicture)
{
    XModel model;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(model.Load(EXAMPLES_DIR "/room.scn"));
    // Taken only to keep the loading messages out of the test output; the text is not checked.
    testing::internal::GetCapturedStdout();
    // Distance 15 is the viewer's start-up camera, as in RenderAt; the small fixture above is
    // viewed from 6.
    const std::vector<unsigned char> reference = TwoFrames(model, true, 15);
    EXPECT_GT(Lit(reference), reference.size() / 4 / 8);
    EXPECT_TRUE(TwoFrames(model, false, 15) == reference);
}

TEST_F(Gl, UnpreparedOrOtherMaterialsDrawFaceByFace)
{
    // Until Prepare, and with a list of another length than the runs were built for, the
    // arrays are not used: the faces' material numbers would name other materials.
    XModel model;
    ASSERT_TRUE(ReadScene(model, kMixed));
    const std::vector<unsigned char> reference = TwoFrames(model, true, 6);
    // Arrays are requested here, but Prepare has not run, so the model must fall back to its faces
    // and give the same picture.
    EXPECT_TRUE(TwoFrames(model, false, 6) == reference);
    model.Prepare();
    // Removes blue, leaving two materials while the batches were built for three. The object is
    // deleted first, since the list would only drop the pointer. Faces with material 3 are now
    // beyond the list and keep the colour of the face before.
    delete model.m_Materials.back();
    model.m_Materials.pop_back();
    const std::vector<unsigned char> fewer = TwoFrames(model, true, 6);
    // Makes sure that losing the material is visible. If both pictures were equal, the last check
    // could not tell outdated batches from the fallback.
    EXPECT_TRUE(fewer != reference);
    EXPECT_TRUE(TwoFrames(model, false, 6) == fewer);
}

} // namespace
