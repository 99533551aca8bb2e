// PNG writing and reading through stb, with every write and the close checked.
#include "viewer/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

// Turns OpenGL's bottom-up RGBA rows into a top-down XPicture, writes one as a PNG, loads a PNG
// into the same form and averages the byte differences of two. The functions share no state but
// XPicture, and rely on m_Rgb holding exactly width * height * 3 bytes without row padding.
XPicture PictureFromGl(const unsigned char* rgba, int width, int height)
{
    XPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Rgb.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
    {
        // For a height of 480, y = 0 reads source row 479 and y = 479 reads row 0.
        const unsigned char* from = rgba + size_t(height - 1 - y) * width * 4;
        unsigned char* to = picture.m_Rgb.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x)
        {
            to[3 * x + 0] = from[4 * x + 0];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
    return picture;
}

namespace
{
struct XPngSink
{
    FILE* m_File;
    bool m_Failed;
};

// stb's callback returns nothing, so a short write is remembered in the sink for WritePng to
// check; after the first one, later chunks are skipped.
void WriteToSink(void* context, void* data, int size)
{
    XPngSink* sink = static_cast<XPngSink*>(context);
    if (!sink->m_Failed && std::fwrite(data, 1, size_t(size), sink->m_File) != size_t(size))
        sink->m_Failed = true;
}
} // namespace

bool WritePng(const char* name, const XPicture& picture)
{
    assert(picture.m_Rgb.size() == size_t(picture.m_Width) * picture.m_Height * 3);
    XPngSink sink{std::fopen(name, "wb"), false};
    if (!sink.m_File)
        return false;
    int encoded = stbi_write_png_to_func(WriteToSink, &sink, picture.m_Width, picture.m_Height, 3,
                                         picture.m_Rgb.data(), picture.m_Width * 3);
    // A full disk may only show at the flush inside fclose.
    bool closed = std::fclose(sink.m_File) == 0;
    return encoded && !sink.m_Failed && closed;
}

bool ReadPng(const char* name, XPicture& picture)
{
    int width = 0, height = 0, channels = 0;
    // The final 3 makes stb deliver three bytes per pixel; channels reports the file's own count,
    // so it must not size the copy. On failure picture keeps its old contents.
    unsigned char* pixels = stbi_load(name, &width, &height, &channels, 3);
    if (!pixels)
        return false;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_Rgb.assign(pixels, pixels + size_t(width) * height * 3);
    stbi_image_free(pixels);
    return true;
}

double MeanAbsoluteDifference(const XPicture& a, const XPicture& b)
{
    assert(a.m_Width == b.m_Width && a.m_Height == b.m_Height);
    if (a.m_Rgb.empty())
        return 0.0;
    unsigned long long sum = 0; // at most 255 * 3 * 8192^2 < 2^36
    for (size_t i = 0; i < a.m_Rgb.size(); ++i)
        sum += unsigned(std::abs(int(a.m_Rgb[i]) - int(b.m_Rgb[i])));
    // One pixel of 10, 20, 30 against 13, 20, 24 sums to 9 and gives 9 / 3 = 3.0.
    return double(sum) / double(a.m_Rgb.size());
}
