// glTF materials from Maya's Lambert, Blinn and Phong shaders (metallic-roughness), with the
// textures and images of the file textures they use.
#pragma once
#include "exporter/gltf/GltfDocument.h"

#include <maya/MImage.h>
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
    struct XTexture
    {
        int m_Index = -1;     // none when neither image could be read
        bool m_Color = false; // it holds the colour image
        bool m_Alpha = false; // it holds the transparency image in its alpha
    };
    struct XTextureEntry
    {
        MObjectHandle m_Color, m_Transparency; // file texture nodes, null for none
        bool m_AlphaFromFile;                  // transparency from the file's alpha
        XTexture m_Texture;
    };
    int OfShader(const MObject& shader, bool textured);
    // The glTF texture of a colour image with a transparency image in its alpha; either may
    // be null, and an image that cannot be read is left out of it.
    XTexture Texture(const MObject& color, const MObject& transparency, bool alphaFromFile);
    // A texture reference to index, with the placement of file's place2dTexture.
    XJson TextureInfo(int index, const MObject& file);
    // The file texture's image; false for one that cannot be read, whose warning the library
    // printed the first time only.
    bool Read(const MObject& file, MImage& image);

    XGltfDocument& m_Document;
    std::unordered_multimap<unsigned, XEntry> m_Materials; // by the shader's hash code
    std::vector<XTextureEntry> m_Textures;
    std::vector<MObjectHandle> m_Unreadable;
    std::vector<MObjectHandle> m_PlacementWarned;
    int m_Sampler = -1;
};

// Roughness from Maya's specular shapes; the formulas are stated where they are defined.
float RoughnessOfBlinn(float eccentricity);
float RoughnessOfPhong(float cosinePower);
