// glTF materials from Maya's Lambert, Blinn and Phong shaders (metallic-roughness), with the
// textures and images of the file textures they use.
#pragma once
#include "exporter/gltf/GltfDocument.h"

#include <maya/MObject.h>
#include <maya/MObjectHandle.h>

#include <string>
#include <unordered_map>
#include <vector>

class XGltfMaterials
{
  public:
    explicit XGltfMaterials(XGltfDocument& document) : m_Document(document) {}

    // The material of a shading group's surface shader, -1 when it has none. A mesh without
    // UVs gets the shader's material without textures, which would need them.
    int OfShadingGroup(const MObject& group, bool withUVs);

  private:
    struct XEntry
    {
        MObjectHandle m_Shader;
        bool m_Textured;
        int m_Index;
    };
    struct XTextureEntry
    {
        MObjectHandle m_Color, m_Transparency; // file texture nodes, null for none
        bool m_AlphaFromFile;                   // transparency from the file's alpha
        int m_Index;                            // -1: it could not be made
    };
    int OfShader(const MObject& shader, bool textured);
    // The glTF texture of a colour image with a transparency image in its alpha; either may
    // be null. -1 (the library warned) when an image could not be read.
    int Texture(const MObject& color, const MObject& transparency, bool alphaFromFile);

    XGltfDocument& m_Document;
    std::unordered_multimap<unsigned, XEntry> m_Materials; // by the shader's hash code
    std::vector<XTextureEntry> m_Textures;
    int m_Sampler = -1;
};

// Roughness from Maya's specular shapes; the formulas are stated where they are defined.
float RoughnessOfBlinn(float eccentricity);
float RoughnessOfPhong(float cosinePower);
