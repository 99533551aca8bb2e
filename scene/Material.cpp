// Material records read by position, and the material switch that skips a material already
// in force.
#include "scene/Material.h"
#include <GL/gl.h>
#include "scene/Tokens.h"

XMaterial* XMaterial::ms_CurrentMaterial = nullptr;

XMaterial::~XMaterial()
{
    // A later material allocated at the same address must not pass for the current one.
    if (ms_CurrentMaterial == this)
        ms_CurrentMaterial = nullptr;
}

void XMaterial::SetTextureStartNum(unsigned start)
{
    for (XMaterialChannel* c : {&m_Ambient, &m_Diffuse, &m_Specular, &m_Emission, &m_Transparency})
        if (c->m_Texture != 0)
            c->m_Texture = c->m_Texture + start - 1;
}

void XMaterial::gl()
{
    if (ms_CurrentMaterial == this)
        return;
    ms_CurrentMaterial = this;
    if (m_Diffuse.m_Texture != 0)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_Diffuse.m_Texture);
    }
    else
        glDisable(GL_TEXTURE_2D);
    glMaterialfv(GL_FRONT, GL_AMBIENT, m_Ambient.m_Color);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m_Diffuse.m_Color);
    glMaterialfv(GL_FRONT, GL_SPECULAR, m_Specular.m_Color);
    glMaterialfv(GL_FRONT, GL_EMISSION, m_Emission.m_Color);
    glMaterialf(GL_FRONT, GL_SHININESS, m_Shininess);
}

// label r g b a "tex=" texture
static std::istream& operator>>(std::istream& in, XMaterialChannel& c)
{
    SkipToken(in) >> c.m_Color[0] >> c.m_Color[1] >> c.m_Color[2] >> c.m_Color[3];
    return SkipToken(in) >> c.m_Texture;
}

std::istream& operator>>(std::istream& in, XPhong& phong)
{
    XMaterial& m = phong.m_Material;
    SkipToken(in) >> m.m_Ambient >> m.m_Diffuse >> m.m_Specular >> m.m_Emission >> m.m_Transparency;
    return SkipToken(in) >> m.m_Shininess;
}

std::istream& operator>>(std::istream& in, XLambert& lambert)
{
    XMaterial& m = lambert.m_Material;
    return SkipToken(in) >> m.m_Ambient >> m.m_Diffuse >> m.m_Emission >> m.m_Transparency;
}

std::istream& operator>>(std::istream& in, XBlinn& blinn)
{
    XMaterial& m = blinn.m_Material;
    float eccentricity = 0.0f, rollOff = 0.0f;
    SkipToken(in) >> m.m_Ambient >> m.m_Diffuse >> m.m_Specular >> m.m_Emission >> m.m_Transparency;
    SkipToken(in) >> eccentricity;
    SkipToken(in) >> rollOff;
    for (float& c : m.m_Specular.m_Color)
        c *= rollOff;
    m.m_Shininess = (1.0f - eccentricity) * 100.0f;
    return in;
}
