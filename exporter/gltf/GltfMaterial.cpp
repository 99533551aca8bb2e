// Shaders as metallic-roughness materials; file textures as glTF images, stored as they are
// when PNG or JPEG, converted to PNG otherwise.
#include "exporter/gltf/GltfMaterial.h"

#include <maya/MColor.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnLambertShader.h>
#include <maya/MFnPhongShader.h>
#include <maya/MImage.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MRenderUtil.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace
{
float Clamp(float value)
{
    return value >= 0 ? (value <= 1 ? value : 1) : 0; // nan goes to 0
}

double Clamp01(float value)
{
    return Decimal(Clamp(value));
}

// The node of type (a file texture) feeding attribute of shader, and the source plug's name
// ("outColor").
MObject SourceNodeOf(const MFnDependencyNode& shader, const char* attribute, std::string& sourcePlug,
                     MFn::Type type = MFn::kFileTexture)
{
    MStatus status;
    MPlug plug = shader.findPlug(attribute, &status);
    if (!status)
        return MObject();
    MPlugArray connected;
    plug.connectedTo(connected, true, false);
    for (unsigned i = 0; i < connected.length(); ++i)
        if (connected[i].node().apiType() == type)
        {
            sourcePlug = connected[i].partialName().asChar();
            return connected[i].node();
        }
    return MObject();
}

bool ReadBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && !bytes.empty();
}

const char* MimeType(const std::vector<unsigned char>& bytes)
{
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0)
        return "image/png";
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return "image/jpeg";
    return nullptr;
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), (unsigned char*)data, (unsigned char*)data + size);
}

// MImage holds the bottom row first; PNG files start at the top.
bool EncodePng(const MImage& image, std::vector<unsigned char>& png)
{
    unsigned width = 0, height = 0;
    image.getSize(width, height);
    const unsigned char* pixels = image.pixels();
    if (!pixels || width == 0 || height == 0)
        return false;
    const size_t row = size_t(width) * 4;
    std::vector<unsigned char> flipped(row * height);
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(&flipped[row * y], pixels + row * (height - 1 - y), row);
    png.clear();
    return stbi_write_png_to_func(AppendBytes, &png, int(width), int(height), 4, flipped.data(), int(row)) !=
           0;
}

std::string NodeName(const MObject& node)
{
    return MFnDependencyNode(node).name().asChar();
}
} // namespace

// Blinn's specular term is the Trowbridge-Reitz distribution with eccentricity c,
// D = (c^2 / (cos^2(a) (c^2 - 1) + 1))^2, which is GGX with alpha = c; glTF's alpha is
// roughness^2, so roughness = sqrt(eccentricity).
float RoughnessOfBlinn(float eccentricity)
{
    return std::sqrt(Clamp(eccentricity));
}

// Phong's lobe cos^n of the reflection angle is about Blinn-Phong's of exponent s = 4n on the
// half angle; a Blinn-Phong exponent s is the microfacet alpha = sqrt(2 / (s + 2)) (the usual
// Beckmann match, taken for GGX too). With alpha = roughness^2,
// roughness = (2 / (4n + 2))^(1/4) = (2n + 1)^(-1/4).
float RoughnessOfPhong(float cosinePower)
{
    float n = std::isfinite(cosinePower) ? std::max(cosinePower, 0.0f) : 0.0f;
    return std::pow(2 * n + 1, -0.25f);
}

int XGltfMaterials::OfShadingGroup(const MObject& group, bool withUVs)
{
    MPlugArray connected;
    MFnDependencyNode(group).findPlug("surfaceShader").connectedTo(connected, true, false);
    if (connected.length() == 0)
        return -1;
    return OfShader(connected[0].node(), withUVs);
}

XJson XGltfMaterials::TextureInfo(int index, const MObject& file)
{
    XJson info = {{"index", index}};
    std::string plug;
    MObject place = SourceNodeOf(MFnDependencyNode(file), "uvCoord", plug, MFn::kPlace2dTexture);
    if (place.isNull())
        return info;
    MFnDependencyNode placement(place);
    auto value = [&placement](const char* attribute, double fallback)
    {
        double v = fallback;
        MStatus status;
        MPlug p = placement.findPlug(attribute, &status);
        if (status)
            p.getValue(v);
        return std::isfinite(v) ? v : fallback;
    };
    // Maya looks a texture up at (u, v) * repeat + offset, from the bottom left; glTF's v
    // runs down from the top, so that v' = 1 - ((1 - v) * repeatV + offsetV).
    const double ru = value("repeatU", 1), rv = value("repeatV", 1), ou = value("offsetU", 0),
                 ov = value("offsetV", 0);
    if (ru != 1 || rv != 1 || ou != 0 || ov != 0)
    {
        info["extensions"]["KHR_texture_transform"] = {{"offset", {ou, 1 - rv - ov}}, {"scale", {ru, rv}}};
        m_Document.UseExtension("KHR_texture_transform");
    }
    const bool rest = value("rotateUV", 0) != 0 || value("rotateFrame", 0) != 0 ||
                      value("coverageU", 1) != 1 || value("coverageV", 1) != 1 ||
                      value("translateFrameU", 0) != 0 || value("translateFrameV", 0) != 0 ||
                      value("mirrorU", 0) != 0 || value("mirrorV", 0) != 0 || value("stagger", 0) != 0;
    if (rest && std::find(m_PlacementWarned.begin(), m_PlacementWarned.end(), MObjectHandle(place)) ==
                    m_PlacementWarned.end())
    {
        m_PlacementWarned.push_back(place);
        std::cerr
            << "Warning placement " << placement.name().asChar()
            << ": only its repeat and offset are kept; rotation, coverage, frame, mirror and stagger are "
               "left out"
            << std::endl;
    }
    return info;
}

bool XGltfMaterials::Read(const MObject& file, MImage& image)
{
    if (file.isNull() ||
        std::find(m_Unreadable.begin(), m_Unreadable.end(), MObjectHandle(file)) != m_Unreadable.end())
        return false;
    if (MStatus::kSuccess == image.readFromTextureNode(file))
        return true;
    m_Unreadable.push_back(file);
    return false;
}

XGltfMaterials::XTexture XGltfMaterials::Texture(const MObject& color, const MObject& transparency,
                                                 bool alphaFromFile)
{
    for (const XTextureEntry& entry : m_Textures)
        if (entry.m_Color == MObjectHandle(color) && entry.m_Transparency == MObjectHandle(transparency) &&
            entry.m_AlphaFromFile == alphaFromFile)
            return entry.m_Texture;
    m_Textures.push_back({color, transparency, alphaFromFile, {}});

    MImage image, clear;
    XTexture texture;
    texture.m_Color = Read(color, image);
    texture.m_Alpha = Read(transparency, clear);
    std::vector<unsigned char> bytes;
    const char* mime = "image/png";
    std::string name;
    if (texture.m_Color && !texture.m_Alpha)
    {
        // a colour image alone: its file as it is when the format is one glTF takes
        MString path;
        name = NodeName(color);
        if (MStatus::kSuccess == MRenderUtil::exactFileTextureName(color, path) &&
            ReadBytes(path.asChar(), bytes) && MimeType(bytes))
            mime = MimeType(bytes);
        else if (!EncodePng(image, bytes))
            return {};
    }
    else if (texture.m_Alpha)
    {
        // The transparency goes into the colour image's alpha, at the colour image's size: its
        // file's alpha when the file's outTransparency is connected, else 1 - its grey.
        unsigned width = 0, height = 0, w = 0, h = 0;
        clear.getSize(w, h);
        if (texture.m_Color)
        {
            image.getSize(width, height);
            if ((w != width || h != height) &&
                !(MStatus::kSuccess == clear.resize(int(width), int(height), false)))
                return {};
            name = NodeName(color) + "_" + NodeName(transparency);
        }
        else
        {
            // white under the transparency: the factor gives the colour
            width = w;
            height = h;
            image.create(width, height);
            if (image.pixels())
                std::memset(image.pixels(), 255, size_t(width) * height * 4);
            name = NodeName(transparency);
        }
        unsigned char* out = image.pixels();
        const unsigned char* in = clear.pixels();
        if (!out || !in)
            return {};
        for (size_t i = 0; i < size_t(width) * height; ++i)
            out[4 * i + 3] = alphaFromFile
                                 ? in[4 * i + 3]
                                 : (unsigned char)(255 - (in[4 * i] + in[4 * i + 1] + in[4 * i + 2] + 1) / 3);
        if (!EncodePng(image, bytes))
            return {};
    }
    else
        return {};

    if (m_Sampler < 0)
        // linear filtering with mipmaps, and the repeat that Maya's file textures default to
        m_Sampler = int(m_Document.Append("samplers", {{"magFilter", 9729}, {"minFilter", 9987}}));
    size_t imageIndex = m_Document.AddImage(std::move(bytes), mime, name);
    texture.m_Index = int(m_Document.Append("textures", {{"sampler", m_Sampler}, {"source", imageIndex}}));
    m_Textures.back().m_Texture = texture;
    return texture;
}

int XGltfMaterials::OfShader(const MObject& shader, bool textured)
{
    MObjectHandle handle(shader);
    const MFn::Type type = shader.apiType();
    const bool known = type == MFn::kLambert || type == MFn::kBlinn || type == MFn::kPhong;
    textured = textured || !known; // only known shaders have textures to leave out
    auto range = m_Materials.equal_range(handle.hashCode());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.m_Shader == handle && it->second.m_Textured == textured)
            return it->second.m_Index;

    MFnDependencyNode node(shader);
    XJson material = {{"name", node.name().asChar()}};
    XJson pbr;
    if (known)
    {
        MFnLambertShader lambert(shader);
        const MColor color = lambert.color(), transparency = lambert.transparency(),
                     incandescence = lambert.incandescence();
        const float diffuse = lambert.diffuseCoeff();
        std::string colorPlug, transparencyPlug;
        MObject colorFile = textured ? SourceNodeOf(node, "color", colorPlug) : MObject();
        MObject transparencyFile =
            textured ? SourceNodeOf(node, "transparency", transparencyPlug) : MObject();
        XTexture texture;
        if (!colorFile.isNull() || !transparencyFile.isNull())
            texture = Texture(colorFile, transparencyFile,
                              transparencyPlug == "ot" || transparencyPlug == "outTransparency");
        // A colour texture replaces the colour, as in Maya: the factor keeps the diffuse only.
        const bool colorTextured = texture.m_Index >= 0 && texture.m_Color;
        const bool transparencyTextured = texture.m_Index >= 0 && texture.m_Alpha;
        float alpha = transparencyTextured
                          ? 1.0f
                          : 1.0f - Clamp((transparency.r + transparency.g + transparency.b) / 3);
        pbr["baseColorFactor"] = {Clamp01(colorTextured ? diffuse : color.r * diffuse),
                                  Clamp01(colorTextured ? diffuse : color.g * diffuse),
                                  Clamp01(colorTextured ? diffuse : color.b * diffuse), Decimal(alpha)};
        // the colour file's placement, or the transparency file's when it is alone
        if (texture.m_Index >= 0)
            pbr["baseColorTexture"] =
                TextureInfo(texture.m_Index, texture.m_Color ? colorFile : transparencyFile);
        pbr["metallicFactor"] = 0.0;
        pbr["roughnessFactor"] =
            Decimal(type == MFn::kBlinn   ? RoughnessOfBlinn(MFnBlinnShader(shader).eccentricity())
                    : type == MFn::kPhong ? RoughnessOfPhong(MFnPhongShader(shader).cosPower())
                                          : 1.0f);
        material["pbrMetallicRoughness"] = pbr;
        // a textured incandescence is the texture's colour, as the colour's is
        std::string incandescencePlug;
        MObject incandescenceFile =
            textured ? SourceNodeOf(node, "incandescence", incandescencePlug) : MObject();
        XTexture glow;
        if (!incandescenceFile.isNull())
            glow = Texture(incandescenceFile, MObject(), false);
        if (glow.m_Index >= 0)
        {
            material["emissiveTexture"] = TextureInfo(glow.m_Index, incandescenceFile);
            material["emissiveFactor"] = {1.0, 1.0, 1.0};
        }
        else if (incandescence.r > 0 || incandescence.g > 0 || incandescence.b > 0)
            material["emissiveFactor"] = {Clamp01(incandescence.r), Clamp01(incandescence.g),
                                          Clamp01(incandescence.b)};
        if (alpha < 1 || transparencyTextured)
            material["alphaMode"] = "BLEND";
    }
    else
    {
        // Maya's default grey (lambert1: colour 0.5 times diffuse 0.8), not metal
        std::cerr << "Warning shader " << node.name().asChar() << " (" << node.typeName().asChar()
                  << ") is not a Lambert, Blinn or Phong; its faces get a default material" << std::endl;
        pbr["baseColorFactor"] = {0.4, 0.4, 0.4, 1.0};
        pbr["metallicFactor"] = 0.0;
        material["pbrMetallicRoughness"] = pbr;
    }
    // Maya draws both sides of a face unless told otherwise
    material["doubleSided"] = true;
    int index = int(m_Document.Append("materials", std::move(material)));
    m_Materials.insert({handle.hashCode(), {handle, textured, index}});
    return index;
}
