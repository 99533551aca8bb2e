// Drawing, material and light state, and texture upload, on a real OpenGL context (offscreen
// Mesa): what reaches OpenGL is read back from it.
#include <gtest/gtest.h>
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>
#include "scene/Model.h"
#include "scene/TextureFile.h"
#include "TestFiles.h"

namespace {

constexpr int kSize = 64;

// One context for the whole program.
class OffscreenEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        ASSERT_NE(m_Context, nullptr);
        m_Buffer.assign(size_t(kSize) * kSize * 4, 0);
        ASSERT_TRUE(OSMesaMakeCurrent(m_Context, m_Buffer.data(), GL_UNSIGNED_BYTE, kSize, kSize));
        ASSERT_NE(glGetString(GL_RENDERER), nullptr); // null when libGL won the link order
    }
    void TearDown() override { OSMesaDestroyContext(m_Context); }

private:
    OSMesaContext m_Context = nullptr;
    std::vector<unsigned char> m_Buffer;
};

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

// Each test starts from the state the viewer sets at start, with identity matrices.
class Gl : public testing::Test
{
protected:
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
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    model.gl();
    const GLint used = glRenderMode(GL_RENDER);
    glViewport(0, 0, kSize, kSize);
    std::vector<std::vector<FedVertex>> polygons;
    for (GLint i = 0; i < used;)
    {
        EXPECT_EQ(buffer[i], GLfloat(GL_POLYGON_TOKEN));
        const int n = int(buffer[i + 1]);
        i += 2;
        polygons.emplace_back();
        for (int k = 0; k < n; ++k, i += 11) // x y z, r g b a, s t r q
            polygons.back().push_back({buffer[i] - 1, buffer[i + 1] - 1, buffer[i + 2] * 2 - 1,
                                       buffer[i + 7], buffer[i + 8]});
    }
    return polygons;
}

// True when `sent` is `corners` in the same cyclic order.
bool SameCycle(const std::vector<FedVertex>& sent, const std::vector<FedVertex>& corners)
{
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
    ASSERT_TRUE(ReadScene(tri, "MESH tri VertexCount= 3 NormalCount= 2 TexCoordCount= 3 FaceCount= 1 "
                               "Vertices 0 0 0 0.5 0 -0.5 0 0.25 0.75 Normals 0 0 1 0 1 0 "
                               "TexCoords 0 0 1 0 0.5 1 FACE 3 Mat= 0 0 0 0 1 1 1 2 0 2\n"));
    auto sent = Feedback(tri);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(SameCycle(sent[0], {{0, 0, 0, 0, 0}, {0.5f, 0, -0.5f, 1, 0}, {0, 0.25f, 0.75f, 0.5f, 1}}));
    GLfloat normal[4];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[2], 1.0f); // the last corner's normal

    // Without texture coordinates the mesh sends none; a two-corner face sends nothing but
    // what it read.
    XModel quad;
    ASSERT_TRUE(ReadScene(quad, "MESH quad VertexCount= 4 NormalCount= 1 TexCoordCount= 0 FaceCount= 2 "
                                "Vertices -1 -1 0 -0.5 -1 0 -0.5 -0.5 0 -1 -0.5 0 Normals 0 0 1 "
                                "FACE 4 Mat= 0 3 0 2 0 1 0 0 0 FACE 2 Mat= 0 0 0 1 0\n"));
    glTexCoord2f(0.125f, 0.375f);
    sent = Feedback(quad);
    const std::vector<FedVertex> corners = {{-1, -0.5f, 0, 0.125f, 0.375f}, {-0.5f, -0.5f, 0, 0.125f, 0.375f},
                                            {-0.5f, -1, 0, 0.125f, 0.375f}, {-1, -1, 0, 0.125f, 0.375f}};
    ASSERT_EQ(sent.size(), 3u); // the quad's two triangles, the short face's degenerate one
    EXPECT_TRUE(SameCycle(sent[2], {corners[3], corners[2], corners[2]}));
    for (const FedVertex& c : corners) // the quad's triangles cover its four corners
        EXPECT_TRUE(std::count(sent[0].begin(), sent[0].end(), c) + std::count(sent[1].begin(), sent[1].end(), c));
    for (const auto& polygon : sent)
        for (const FedVertex& v : polygon)
            EXPECT_NE(std::find(corners.begin(), corners.end(), v), corners.end()) << v.x << " " << v.y;
}

// A material whose diffuse colour shows which one is in force.
XMaterial* Coloured(float red)
{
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
        ASSERT_TRUE(ReadScene(model, "MESH m VertexCount= 1 NormalCount= 1 TexCoordCount= 0 "
                                     "FaceCount= 1 Vertices 0 0 0 Normals 0 0 1 FACE 3 Mat= " +
                                         std::to_string(row.material) + " 0 0 0 0 0 0\n"));
        model.m_Meshes[0]->gl(materials);
        EXPECT_FLOAT_EQ(DiffuseRed(), row.red);
    }
    for (XMaterial* m : materials)
        delete m;
}

TEST_F(Gl, ModelLeavesMatrixAndLightsAsItFoundThem)
{
    const char* mesh = "MESH m VertexCount= 3 NormalCount= 1 TexCoordCount= 0 FaceCount= 1 "
                       "Vertices 0 0 0 1 0 0 0 1 0 Normals 0 0 1 FACE 3 Mat= 0 0 0 1 0 2 0\n";
    const char* light = "LIGHT l Type= pointLight Color= 1 1 1 Intensity= 1 Position= 0 0 5\n";
    glTranslatef(1, 2, 3);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    XModel unlit;
    ASSERT_TRUE(ReadScene(unlit, mesh));
    unlit.gl();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(std::vector<GLfloat>(before, before + 16), std::vector<GLfloat>(after, after + 16));
    // without lights of its own the scene keeps the viewer's light 0
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));

    XModel lit;
    ASSERT_TRUE(ReadScene(lit, std::string(light) + mesh + light));
    lit.gl();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(std::vector<GLfloat>(before, before + 16), std::vector<GLfloat>(after, after + 16));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
}

} // namespace
