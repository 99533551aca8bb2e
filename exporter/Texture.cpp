// The texture pack: every file texture of the scene as a power-of-two RGB or RGBA image, in
// the order of the texture registry.
#include "exporter/Texture.h"

#include "common/ImageHeader.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MImage.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MObjectArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <iostream>

std::map<std::string, unsigned int> g_TextureToID_Map;
unsigned int id_gen = 0;

static const unsigned int g_DefaultTextureRes = 256;
static const unsigned int g_MaxTextures = 65535; // the pack's count field has 16 bits

unsigned int GetTextureID(const MString& name)
{
    auto it = g_TextureToID_Map.find(name.asChar());
    return it == g_TextureToID_Map.end() ? 0 : it->second;
}

bool IsPowerOfTwo(unsigned int n)
{
    return n >= 2 && n <= 1024 && (n & (n - 1)) == 0;
}

unsigned char LogIt(unsigned short n)
{
    for (unsigned char k = 0; k < 16; ++k)
        if (n == (1u << k))
            return k;
    return 0;
}

bool Is24Bit(const unsigned char* pixels, unsigned short width, unsigned short height)
{
    size_t count = size_t(width) * height;
    for (size_t i = 1; i < count; ++i)
        if (pixels[i * 4 + 3] != pixels[3])
            return false;
    return true;
}

// What the viewer reads as a 1 x 1 alpha image: a zero header and one pixel byte. It keeps
// the numbers of the following images right and is drawn untextured.
static bool OutputUnreadable(FILE* file)
{
    ImageHeader header;
    unsigned char pixel = 0xFF;
    return fwrite(&header, sizeof header, 1, file) == 1 && fwrite(&pixel, 1, 1, file) == 1;
}

bool OutputTexture(FILE* file, MImage& image)
{
    ImageHeader header;
    unsigned int width = 0, height = 0;
    image.getSize(width, height);
    bool resize = false;
    if (!IsPowerOfTwo(width))
    {
        width = g_DefaultTextureRes;
        resize = true;
    }
    if (!IsPowerOfTwo(height))
    {
        height = g_DefaultTextureRes;
        resize = true;
    }
    if (resize)
    {
        std::cerr << "Warning image not power of 2. Resizing to (" << width << "," << height << ")"
                  << std::endl;
        image.resize(int(width), int(height), false);
    }
    // The pixels are read by the size just settled; an image that did not take it has no
    // pixels to give.
    unsigned int heldWidth = 0, heldHeight = 0;
    image.getSize(heldWidth, heldHeight);
    const unsigned char* pixels = image.pixels();
    if (!pixels || heldWidth != width || heldHeight != height)
    {
        std::cerr << "Warning image could not be resized; it is stored as an empty image" << std::endl;
        return OutputUnreadable(file);
    }
    header.m_WidthLog = LogIt(width) & 15;
    header.m_HeightLog = LogIt(height) & 15;
    bool rgb = Is24Bit(pixels, width, height);
    header.m_PixelFormat = rgb ? 2 : 3;
    if (fwrite(&header, sizeof header, 1, file) != 1)
        return false;

    size_t count = size_t(width) * height;
    if (!rgb)
        return fwrite(pixels, 4, count, file) == count;
    // Drop every fourth byte (alpha), a row at a time so that the copy stays small.
    unsigned char row[1024 * 3];
    for (size_t y = 0; y < height; ++y)
    {
        const unsigned char* source = pixels + y * width * 4;
        for (size_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = source[x * 4 + c];
        if (fwrite(row, 3, width, file) != width)
            return false;
    }
    return true;
}

bool DoTextures(const char* packName)
{
    // register the file textures
    MObjectArray textures;
    unsigned int leftOut = 0;
    id_gen = 0;
    for (MItDependencyNodes it(MFn::kFileTexture); !it.isDone(); it.next())
    {
        if (textures.length() == g_MaxTextures)
        {
            ++leftOut; // no number: materials that use it name no texture
            continue;
        }
        MObject node = it.item();
        textures.append(node);
        ++id_gen;
        g_TextureToID_Map.insert(
            std::make_pair(std::string(MFnDependencyNode(node).name().asChar()), id_gen));
    }
    if (leftOut > 0)
        std::cerr << "Warning " << leftOut << " file textures left out: a texture pack holds at most "
                  << g_MaxTextures << std::endl;

    // write the pack
    FILE* file = fopen(packName, "wb");
    if (!file)
        return false;
    unsigned short count = (unsigned short)textures.length();
    unsigned char countBytes[2] = {(unsigned char)(count & 0xFF), (unsigned char)(count >> 8)};
    bool written = fwrite(countBytes, 2, 1, file) == 1;
    for (unsigned int i = 0; i < textures.length() && written; ++i)
    {
        MImage image;
        if (MStatus::kSuccess == image.readFromTextureNode(textures[i]))
        {
            written = OutputTexture(file, image);
            image.release();
        }
        else
            written = OutputUnreadable(file); // the reader has said why, naming node and path
    }
    // fclose flushes, so a full disk may only show here.
    if (fclose(file) != 0)
        written = false;
    return written;
}
