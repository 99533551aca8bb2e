// Images of file texture nodes: finding the file, decoding it to RGBA with the bottom row
// first, resampling.
#include <maya/MImage.h>

#include "XScene.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace
{
bool IsFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Where a texture path may be found: as written, beside the scene, then its base name in the
// scene's folder and the usual image folders beside it and one folder up.
std::vector<std::string> Candidates(const std::string& written, const std::string& sceneFolder)
{
    std::vector<std::string> out = {written};
    const bool absolute = written[0] == '/' || written[0] == '\\' || (written.size() > 1 && written[1] == ':');
    const std::string folder = sceneFolder.empty() ? "./" : sceneFolder;
    if (!absolute)
        out.push_back(folder + written);
    // Windows paths keep '\' or lose it (a drive letter without separators), so cut at all three.
    const size_t cut = written.find_last_of("/\\:");
    const std::string base = cut == std::string::npos ? written : written.substr(cut + 1);
    if (base.empty())
        return out;
    for (const char* up : {"", "../"})
        for (const char* sub : {"", "sourceimages/", "images/", "textures/"})
            out.push_back(folder + up + sub + base);
    return out;
}
} // namespace

MImage::~MImage() { release(); }

void MImage::release()
{
    delete[] m_Pixels;
    m_Pixels = nullptr;
    m_Width = m_Height = 0;
}

MStatus MImage::create(unsigned int width, unsigned int height, unsigned int channels, MPixelType type)
{
    release();
    // Side limit keeps width * height * 4 far inside size_t and memory.
    if (width == 0 || height == 0 || width > 65536 || height > 65536 || channels != 4 || type != kByte)
        return MS::kInvalidParameter;
    m_Pixels = new unsigned char[static_cast<size_t>(width) * height * 4];
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    {
        m_Pixels[4 * i] = m_Pixels[4 * i + 1] = m_Pixels[4 * i + 2] = 0;
        m_Pixels[4 * i + 3] = 255;
    }
    m_Width = width;
    m_Height = height;
    return MS::kSuccess;
}

MStatus MImage::readFromFile(const MString& pathName)
{
    release();
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(pathName.asChar(), &width, &height, &channels, 4);
    if (!data)
        return MS::kFailure;
    m_Width = static_cast<unsigned int>(width);
    m_Height = static_cast<unsigned int>(height);
    const size_t row = static_cast<size_t>(width) * 4;
    m_Pixels = new unsigned char[row * height];
    // Files store the top row first; the API's images start at the bottom.
    for (int y = 0; y < height; ++y)
        std::memcpy(m_Pixels + row * y, data + row * (height - 1 - y), row);
    stbi_image_free(data);
    return MS::kSuccess;
}

MStatus MImage::readFromTextureNode(const MObject& fileTexture, MPixelType type)
{
    release();
    XScene& scene = XScene::Current();
    const XNode* node = fileTexture.node();
    if (!node || !node->hasFn(MFn::kFileTexture) || type != kByte)
        return MS::kInvalidParameter;
    const std::string where = scene.m_FileName + (node->m_Line ? ":" + std::to_string(node->m_Line) : "") +
                              ": file texture " + node->m_Name + ": ";
    const XAttrValue* name = node->value("ftn");
    if (!name || name->m_Strings.empty() || name->m_Strings[0].empty())
    {
        scene.Warn(where + "no file name");
        return MS::kFailure;
    }
    const std::string& written = name->m_Strings[0];
    for (const std::string& path : Candidates(written, scene.m_Folder))
    {
        if (!IsFile(path))
            continue;
        if (readFromFile(MString(path)))
            return MS::kSuccess;
        scene.Warn(where + "cannot decode " + path + " (" + stbi_failure_reason() + ")");
        return MS::kFailure;
    }
    scene.Warn(where + "cannot find " + written);
    return MS::kFailure;
}

MStatus MImage::getSize(unsigned int& width, unsigned int& height) const
{
    width = m_Width;
    height = m_Height;
    return m_Pixels ? MS::kSuccess : MS::kFailure;
}

MStatus MImage::resize(int width, int height, bool preserveAspectRatio)
{
    if (!m_Pixels || preserveAspectRatio || width <= 0 || height <= 0 || width > 65536 || height > 65536)
        return MS::kFailure;
    unsigned char* out = new unsigned char[static_cast<size_t>(width) * height * 4];
    // Alpha is channel 3, so colours are weighted by it and transparent texels do not bleed.
    if (!stbir_resize_uint8_generic(m_Pixels, static_cast<int>(m_Width), static_cast<int>(m_Height), 0, out, width,
                                    height, 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                    STBIR_COLORSPACE_LINEAR, nullptr))
    {
        delete[] out;
        return MS::kFailure;
    }
    delete[] m_Pixels;
    m_Pixels = out;
    m_Width = static_cast<unsigned int>(width);
    m_Height = static_cast<unsigned int>(height);
    return MS::kSuccess;
}

unsigned char* MImage::pixels() const { return m_Pixels; }

void MImage::setPixels(unsigned char* pixels, unsigned int width, unsigned int height)
{
    if (create(width, height) && pixels)
        std::memcpy(m_Pixels, pixels, static_cast<size_t>(width) * height * 4);
}
