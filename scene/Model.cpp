// The scene model: the pack uploaded first so that materials can name their textures, then the
// scene file's record loop, which needs no OpenGL.
#include "scene/Model.h"
#include <GL/gl.h>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <locale>
#include <string>
#include <string_view>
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
    return Load(name, std::cout, std::cout);
}

bool XModel::Load(const char* name, std::ostream& echo, std::ostream& messages)
{
    std::error_code noThrow;
    errno = 0;
    XFastInput in(name); // a chunked buffer the number facet reads in place
    const int why = errno;
    // A folder opens, then reads as an empty scene.
    if (!in || std::filesystem::is_directory(name, noThrow))
    {
        const int reason = in ? EISDIR : why;
        messages << "Could not open file " << name << (reason ? ": " : "") << (reason ? std::strerror(reason) : "")
                 << std::endl;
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
        else if (pack.m_Damaged)
            messages << "Texture pack " << packName << " is damaged: " << pack.m_Problem << '\n';
        else if (pack.m_Missing)
            messages << "Could not find " << packName << '\n';
        else
            messages << "Could not read texture pack " << packName << ": " << pack.m_Problem << '\n';
    } // the pixel memory goes here; the textures stay in OpenGL
    messages.flush();
    const bool ok = Read(in, echo, messages);
    echo.flush();
    messages.flush();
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
    return Read(in, out, out);
}

bool XModel::Read(std::istream& in, std::ostream& echo, std::ostream& messages)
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
        echo << token << '\n';
        const XRecordKind* kind = nullptr;
        for (const XRecordKind& k : kRecordKinds)
            if (token.compare(0, std::char_traits<char>::length(k.m_Keyword), k.m_Keyword) == 0)
            {
                kind = &k;
                break;
            }
        if (!kind)
        {
            // The last token of a file cut inside a keyword ("ME", "LAMB") is that record's
            // truncation, and no last token is skipped.
            const bool last = (in >> std::ws).eof();
            std::string cut;
            if (last)
                for (const XRecordKind& k : kRecordKinds)
                    if (token.size() < std::char_traits<char>::length(k.m_Keyword) &&
                        std::string_view(k.m_Keyword).compare(0, token.size(), token) == 0)
                        cut += (cut.empty() ? "" : " or ") + std::string(k.m_Keyword);
            if (!cut.empty())
            {
                messages << "Could not read " << cut << " record\n";
                return false;
            }
            if (token[0] == 'L' && !last) // another "L" token is skipped
                continue;
            // the echo ends on the token; where it is not shown, the message names it
            if (&messages != &echo)
                messages << "Unknown keyword " << token.substr(0, 40) << '\n';
            return false;
        }
        if (!kind->m_Read(in, *this))
        {
            messages << "Could not read " << kind->m_Keyword << " record\n";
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
