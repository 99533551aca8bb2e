// The viewer's materials: the PHONG, LAMBERT and BLINN records' readers and the switch of the
// OpenGL material state done while faces are drawn.
#pragma once
#include <istream>
#include <vector>

struct XMaterialChannel
{
    unsigned m_Texture = 0; // texture number (1-based, 0 = none); an OpenGL name after SetTextureStartNum
    float m_Color[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // red, green, blue, alpha
};

class XMaterial
{
  public:
    XMaterial() = default;
    ~XMaterial();
    XMaterial(const XMaterial&) = delete;
    XMaterial& operator=(const XMaterial&) = delete;

    // Texture number N becomes start + N - 1, the name the pack's N-th image was uploaded under.
    void SetTextureStartNum(unsigned start);
    // Makes this material the one in force; no OpenGL call when it already is.
    void gl();

    XMaterialChannel m_Ambient;
    XMaterialChannel m_Diffuse; // its texture is the only one ever bound
    XMaterialChannel m_Specular;
    XMaterialChannel m_Emission;
    XMaterialChannel m_Transparency; // read and kept, never applied
    float m_Shininess = 0.0f;

    static XMaterial* ms_CurrentMaterial; // applied last by gl; null at start
};

typedef std::vector<XMaterial*> XMaterialList; // file order: material number n is element n - 1

// Record views: the loader reads one XMaterial through the view its keyword names.
struct XPhong
{
    XMaterial& m_Material;
};
struct XLambert
{
    XMaterial& m_Material;
};
struct XBlinn
{
    XMaterial& m_Material;
};

// Each reads a record body from the name to its last value, by position only.
std::istream& operator>>(std::istream& in, XPhong& phong);
std::istream& operator>>(std::istream& in, XLambert& lambert);
std::istream& operator>>(std::istream& in, XBlinn& blinn);
