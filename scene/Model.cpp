// The scene model: the pack uploaded first so that materials can name their textures, then the
// scene file's record loop, which needs no OpenGL.
#include "scene/Model.h"
#include <GL/gl.h>
#include <cassert>
#include <filesystem>
#include <iostream>
#include <locale>
#include <string>
#include "common/FastStream.h"
#include "common/TexturePackName.h"
#include "scene/TextureFile.h"

XModel::XModel() = default;

XModel::~XModel()
{
    if (m_TextureCount > 0)
    {
        std::vector<GLuint> names(static_cast<size_t>(m_TextureCount));
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = GLuint(m_TextureStart + i);
        glDeleteTextures(GLsizei(names.size()), names.data());
    }
    for (XLight* light : m_Lights)
        delete light;
    for (XMesh* mesh : m_Meshes)
        delete mesh;
    for (XMaterial* material : m_Materials)
        delete material;
}

bool XModel::Load(const char* name)
{
    XFastInput in(name); // a chunked buffer the number facet reads in place
    std::error_code noThrow;
    // A folder opens, then reads as an empty scene.
    if (!in || std::filesystem::is_directory(name, noThrow))
    {
        std::cout << "Could not open file " << name << std::endl;
        return false;
    }
    const std::string packName = TexturePackName(name);
    {
        XTextureFile pack;
        if (pack.Load(packName.c_str()))
        {
            if (pack.TurnIntoTextures(m_TextureStart))
                m_TextureCount = int(pack.Count());
        }
        else
            std::cout << "Could not find " << packName << '\n';
    } // the pixel memory goes here; the textures stay in OpenGL
    const bool ok = Read(in, std::cout);
    std::cout.flush();
    return ok;
}

// Each reader makes one object, reads its record and appends it; a record that fails is dropped.
template <class View> static bool ReadMaterial(std::istream& in, XModel& model)
{
    XMaterial* pp = new XMaterial;
    assert(pp);
    View view{*pp};
    if (!(in >> view))
    {
        delete pp;
        return false;
    }
    if (model.m_TextureStart != 0)
        pp->SetTextureStartNum(model.m_TextureStart);
    model.m_Materials.push_back(pp);
    return true;
}

static bool ReadLight(std::istream& in, XModel& model)
{
    XLight* pl = new XLight(unsigned(model.m_Lights.size()));
    assert(pl);
    if (!(in >> *pl))
    {
        delete pl;
        return false;
    }
    model.m_Lights.push_back(pl);
    return true;
}

static bool ReadMesh(std::istream& in, XModel& model)
{
    XMesh* pm = new XMesh;
    assert(pm);
    if (!(in >> *pm))
    {
        delete pm;
        return false;
    }
    model.m_Meshes.push_back(pm);
    return true;
}

struct XRecordKind
{
    const char* m_Keyword; // a token counts as this keyword when it begins with it
    bool (*m_Read)(std::istream&, XModel&);
};

static const XRecordKind kRecordKinds[] = {
    {"BLINN", ReadMaterial<XBlinn>},     {"LIGHT", ReadLight},
    {"LAMBERT", ReadMaterial<XLambert>}, {"MESH", ReadMesh},
    {"PHONG", ReadMaterial<XPhong>},
};

bool XModel::Read(std::istream& in, std::ostream& out)
{
    // Numbers keep "." whatever locale the process runs in; the fast stream's locale is
    // classic already.
    if (!std::has_facet<XNumberGet>(in.getloc()))
        in.imbue(std::locale::classic());
    std::string token;
    // A token that ends at the very end of the input is a keyword like any other: a file cut
    // right after "MESH" is a broken record, not a finished scene.
    while (in >> token)
    {
        out << token << '\n';
        const XRecordKind* kind = nullptr;
        for (const XRecordKind& k : kRecordKinds)
            if (token.compare(0, std::char_traits<char>::length(k.m_Keyword), k.m_Keyword) == 0)
            {
                kind = &k;
                break;
            }
        if (!kind)
        {
            if (token[0] == 'L') // another "L" token is skipped
                continue;
            return false;
        }
        if (!kind->m_Read(in, *this))
        {
            out << "Could not read " << kind->m_Keyword << " record\n";
            return false;
        }
    }
    return true;
}

void XModel::gl()
{
    glPushMatrix();
    EnableLights();
    for (XMesh* mesh : m_Meshes)
        mesh->gl(m_Materials);
    DisableLights();
    glPopMatrix();
}

void XModel::EnableLights()
{
    if (m_Lights.empty())
        return;
    glEnable(GL_LIGHTING);
    for (XLight* light : m_Lights)
        light->Enable();
}

void XModel::DisableLights()
{
    if (m_Lights.empty())
        return;
    glDisable(GL_LIGHTING);
    for (XLight* light : m_Lights)
        light->Disable();
}
