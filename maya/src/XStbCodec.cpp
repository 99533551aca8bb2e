// TGA, BMP, PSD and GIF (its first frame) through stb_image, and the resampler, both compiled
// once for the library here.
#include "XImageCodec.h"

#include <climits>
#include <cmath>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_PSD
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace
{
bool StartsWith(const XImageInput& in, const char* magic, size_t length)
{
    return in.m_Size >= length && std::memcmp(in.m_Bytes, magic, length) == 0;
}
} // namespace

bool IsStbImage(const XImageInput& in)
{
    // TGA has no signature; stb's check of its header fields is the only test.
    int width = 0, height = 0, channels = 0;
    return StartsWith(in, "BM", 2) || StartsWith(in, "8BPS", 4) || StartsWith(in, "GIF8", 4) ||
           (in.m_Size < INT_MAX && stbi_info_from_memory(in.m_Bytes, int(in.m_Size), &width, &height, &channels));
}

bool DecodeStb(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    if (in.m_Size >= INT_MAX)
    {
        detail = "2 GiB or more";
        return false;
    }
    const int bytes = int(in.m_Size);
    int width = 0, height = 0, channels = 0;
    // a top-down BMP reports a negative height here
    if (stbi_info_from_memory(in.m_Bytes, bytes, &width, &height, &channels) &&
        !FitsFile(in, std::fabs(double(width)), std::fabs(double(height)), 4, detail))
        return false;
    stbi_uc* data = stbi_load_from_memory(in.m_Bytes, bytes, &width, &height, &channels, 4);
    if (!data)
    {
        const char* reason = stbi_failure_reason();
        detail = reason ? reason : "undecodable";
        return false;
    }
    // a BMP may say 0 rows and still decode
    const bool decoded = width > 0 && height > 0 && AllocatePixels(out, unsigned(width), unsigned(height), detail);
    if (width <= 0 || height <= 0)
        detail = "no pixels";
    if (decoded)
    {
        // stb hands the top row first; the image starts at the bottom
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(out.m_Data.get() + row * size_t(y), data + row * size_t(height - 1 - y), row);
    }
    stbi_image_free(data);
    return decoded;
}
