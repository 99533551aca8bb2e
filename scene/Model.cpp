// The scene model: the pack uploaded first so that materials can name their textures, then the
// scene file's record loop, which needs no OpenGL.
#include "scene/Model.h"
#include <GL/gl.h>
#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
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
    Prepare(); // what was read is drawn, even when the rest failed
    echo.flush();
    messages.flush();
    return ok;
}

void XModel::Prepare()
{
    // After the whole file: the runs need every material, and a MESH record may come before a
    // material record.
    for (XMesh* mesh : m_Meshes)
        mesh->BuildArrays(m_Materials.size());
    m_Bounds = BoundingSphere(m_Meshes);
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
        if (m_DrawPerFace)
            mesh->gl(m_Materials);
        else
            mesh->glArrays(m_Materials);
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

XSphere BoundingSphere(const std::vector<XMesh*>& meshes)
{
    XSphere sphere;
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const XMesh* mesh : meshes)
        for (const XVertex& vertex : mesh->m_Vertices)
        {
            const XVector& v = vertex.m_Position;
            const double p[3] = {v.x, v.y, v.z};
            for (int i = 0; i < 3; ++i)
            {
                low[i] = std::min(low[i], p[i]);
                high[i] = std::max(high[i], p[i]);
            }
            sphere.m_Empty = false;
        }
    if (sphere.m_Empty)
        return sphere;
    for (int i = 0; i < 3; ++i)
        sphere.m_Center[i] = low[i] / 2 + high[i] / 2; // halves first: no overflow near FLT_MAX
    double squared = 0.0;
    for (const XMesh* mesh : meshes)
        for (const XVertex& vertex : mesh->m_Vertices)
        {
            const XVector& v = vertex.m_Position;
            const double d[3] = {v.x - sphere.m_Center[0], v.y - sphere.m_Center[1],
                                 v.z - sphere.m_Center[2]};
            squared = std::max(squared, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
    sphere.m_Radius = std::sqrt(squared);
    return sphere;
}
