// LIGHT records and the OpenGL light source each one drives while the model is drawn.
#include "scene/Light.h"
#include <GL/gl.h>
#include <iostream>
#include "scene/Tokens.h"

bool XLight::ms_Warned = false;

XLight::XLight(unsigned index)
    : m_Index(index), m_Color{0.0f, 0.0f, 0.0f, 0.0f}, m_Position{0.0f, 0.0f, 0.0f, 1.0f}
{
}

bool XLight::HasSource() const
{
    GLint maxLights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    if (m_Index < unsigned(maxLights))
        return true;
    if (!ms_Warned)
    {
        ms_Warned = true;
        std::cout << "Lights beyond the first " << maxLights << " are not used" << std::endl;
    }
    return false;
}

void XLight::Enable()
{
    if (!HasSource())
        return;
    const GLenum source = GL_LIGHT0 + m_Index;
    glLightfv(source, GL_DIFFUSE, m_Color);
    glLightfv(source, GL_POSITION, m_Position); // transformed by the model-view matrix in force
    glEnable(source);
}

void XLight::Disable()
{
    if (HasSource())
        glDisable(GL_LIGHT0 + m_Index);
}

// name "Type=" type "Color=" r g b "Intensity=" i "Position=" x y z
std::istream& operator>>(std::istream& in, XLight& light)
{
    SkipToken(in);
    SkipToken(in);
    SkipToken(in);
    SkipToken(in) >> light.m_Color[0] >> light.m_Color[1] >> light.m_Color[2];
    SkipToken(in) >> light.m_Intensity;
    return SkipToken(in) >> light.m_Position[0] >> light.m_Position[1] >> light.m_Position[2];
}
