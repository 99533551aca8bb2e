// Images of file texture nodes: finding the file, handing it to its decoder, saying in one line
// why a texture cannot be had, resampling.
#include <maya/MImage.h>

#include "XImageCodec.h"
#include "XScene.h"
#include "XTextureFile.h"

#include <stb/stb_image_resize.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace
{
// The whole file, or why it cannot be had: empty when it was read.
std::string ReadWhole(const std::string& path, std::vector<unsigned char>& bytes)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return "not found";
    // a texture is read whole, and none needs 2 GiB
    if (info.st_size >= 0x7FFFFFFF)
        return "too large (2 GiB or more)";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    bytes.resize(size_t(info.st_size));
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return read ? "" : "cannot be read (a read error)";
}

// Decodes the file at path into pixels; returns why it could not, or an empty string.
std::string Decode(const std::string& path, XImagePixels& pixels)
{
    std::vector<unsigned char> file;
    std::string why = ReadWhole(path, file);
    if (!why.empty())
        return why;
    std::string detail;
    switch (DecodeImage(file.data(), file.size(), pixels, detail))
    {
    case XImageFault::kNone:
        return "";
    case XImageFault::kEmpty:
        return "empty file";
    case XImageFault::kUnknownFormat:
        return "unknown format";
    case XImageFault::kDamaged:
        break;
    }
    return "damaged (" + detail + ")";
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

void MImage::take(XImagePixels& pixels)
{
    release();
    m_Pixels = pixels.m_Data.release();
    m_Width = pixels.m_Width;
    m_Height = pixels.m_Height;
}

MStatus MImage::readFromFile(const MString& pathName)
{
    release();
    XImagePixels pixels;
    if (!Decode(pathName.asChar(), pixels).empty())
        return MS::kFailure;
    take(pixels);
    return MS::kSuccess;
}

MStatus MImage::readFromTextureNode(const MObject& fileTexture, MPixelType type)
{
    release();
    XScene& scene = XScene::Current();
    const XNode* node = fileTexture.node();
    if (!node || !node->hasFn(MFn::kFileTexture) || type != kByte)
        return MS::kInvalidParameter;
    const std::string where = scene.Where(*node) + ": file texture " + node->m_Name + ": ";
    const XAttrValue* name = node->value("ftn");
    if (!name || name->m_Strings.empty() || name->m_Strings[0].empty())
    {
        scene.Warn(where + "no file name");
        return MS::kFailure;
    }
    const std::string& written = name->m_Strings[0];
    // beside the file that holds the node
    std::string path;
    if (FindTextureFile(written, scene.FileOf(*node).m_Folder, path))
    {
        // the first file found is the texture, whether it decodes or not
        XImagePixels pixels;
        const std::string why = Decode(path, pixels);
        if (!why.empty())
        {
            scene.Warn(where + path + ": " + why);
            return MS::kFailure;
        }
        take(pixels);
        return MS::kSuccess;
    }
    scene.Warn(where + written + ": not found");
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
