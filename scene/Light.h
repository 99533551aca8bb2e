// The viewer's lights: the LIGHT record's reader and the switching of one OpenGL light source.
#pragma once
#include <istream>

class XLight
{
  public:
    explicit XLight(unsigned index);
    ~XLight() = default;

    // Sets source GL_LIGHT0 + m_Index to the light's diffuse colour and position and turns it on.
    // An index the implementation has no source for is left alone (one message, once).
    void Enable();
    void Disable();

    unsigned m_Index;         // 0-based position among the file's LIGHT records
    float m_Intensity = 0.0f; // kept, never applied
    float m_Color[4];         // red, green, blue; alpha 0
    float m_Position[4];      // x, y, z; w 1, so every light is positional

  private:
    bool HasSource() const;
    static bool ms_Warned;
};

std::istream& operator>>(std::istream& in, XLight& light);
