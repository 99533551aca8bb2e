// TGA, BMP and GIF (its first frame) through stb_image, and the resampler, both compiled
// once for the library here.
#include "XImageCodec.h"

#include <algorithm>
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

// stb reads a byte past the end of its input as 0 and carries on, so a cut file decodes with
// black rows. Fed through callbacks, it asks for more only when it needs a byte it has not got:
// any such request means the file ends too early.
struct XStbSource
{
    XImageInput m_In;
    size_t m_At = 0;
    bool m_PastEnd = false;
};

int OnRead(void* user, char* data, int size)
{
    XStbSource* source = static_cast<XStbSource*>(user);
    const size_t n = std::min(size_t(size > 0 ? size : 0), source->m_In.m_Size - source->m_At);
    if (n == 0)
        source->m_PastEnd = true;
    std::memcpy(data, source->m_In.m_Bytes + source->m_At, n);
    source->m_At += n;
    return int(n);
}

void OnSkip(void* user, int n) // n < 0 steps back
{
    XStbSource* source = static_cast<XStbSource*>(user);
    if (n < 0)
        source->m_At -= std::min(size_t(-(long long)n), source->m_At);
    else if (size_t(n) > source->m_In.m_Size - source->m_At)
    {
        source->m_PastEnd = true;
        source->m_At = source->m_In.m_Size;
    }
    else
        source->m_At += size_t(n);
}

int OnEof(void* user)
{
    const XStbSource* source = static_cast<const XStbSource*>(user);
    return source->m_At >= source->m_In.m_Size;
}

const stbi_io_callbacks g_Callbacks = {OnRead, OnSkip, OnEof};

bool Info(const XImageInput& in, int& width, int& height)
{
    XStbSource source;
    source.m_In = in;
    int channels = 0;
    return stbi_info_from_callbacks(&g_Callbacks, &source, &width, &height, &channels) != 0;
}
} // namespace

bool IsStbImage(const XImageInput& in)
{
    // TGA has no signature; stb's check of its header fields is the only test.
    int width = 0, height = 0;
    return StartsWith(in, "BM", 2) || StartsWith(in, "GIF8", 4) ||
           Info(in, width, height);
}

bool DecodeStb(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    int width = 0, height = 0, channels = 0;
    // a top-down BMP reports a negative height here
    if (Info(in, width, height) && !FitsFile(in, std::fabs(double(width)), std::fabs(double(height)), 4, detail))
        return false;
    XStbSource source;
    source.m_In = in;
    stbi_uc* data = stbi_load_from_callbacks(&g_Callbacks, &source, &width, &height, &channels, 4);
    if (!data)
    {
        const char* reason = stbi_failure_reason();
        detail = reason ? reason : "undecodable";
        return false;
    }
    if (source.m_PastEnd)
        detail = "the file ends early";
    else if (width <= 0 || height <= 0) // a BMP may say 0 rows and still decode
        detail = "no pixels";
    const bool decoded = detail.empty() && AllocatePixels(out, unsigned(width), unsigned(height), detail);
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
