// Photoshop files: the merged image every PSD carries after its layers, RGB at 8 or 16 bits,
// raw or PackBits, read as stb_image read it (16-bit samples by their high byte, the fourth
// channel as alpha with Photoshop's white matte taken out) but with every count checked.
#include "XImageCodec.h"

#include <algorithm>
#include <cstring>

namespace
{
class XCursor
{
public:
    explicit XCursor(const XImageInput& in) : m_In(in) {}
    bool Skip(uint64_t n)
    {
        if (n > m_In.m_Size - m_At)
            return m_Good = false;
        m_At += size_t(n);
        return true;
    }
    uint32_t Get(int bytes) // big-endian; 0 past the end, which Good() then reports
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | (m_At < m_In.m_Size ? m_In.m_Bytes[m_At++] : (m_Good = false, 0));
        return v;
    }
    bool Good() const { return m_Good; }

private:
    const XImageInput& m_In;
    size_t m_At = 0;
    bool m_Good = true;
};

// One channel's samples, PackBits-coded, into every fourth byte of the image.
bool Unpack(XCursor& from, unsigned char* to, size_t samples, int bytesPerSample)
{
    const size_t bytes = samples * size_t(bytesPerSample);
    for (size_t done = 0; done < bytes;)
    {
        const unsigned n = from.Get(1);
        if (n == 128) // no-op
            continue;
        const size_t run = n < 128 ? n + 1 : 257 - n;
        if (!from.Good() || run > bytes - done)
            return false;
        const unsigned repeated = n > 128 ? from.Get(1) : 0;
        for (size_t k = 0; k < run; ++k, ++done)
        {
            const unsigned byte = n < 128 ? from.Get(1) : repeated;
            if (done % size_t(bytesPerSample) == 0) // the high byte of a 16-bit sample
                to[4 * (done / size_t(bytesPerSample))] = static_cast<unsigned char>(byte);
        }
    }
    return from.Good();
}
} // namespace

bool DecodePsd(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    XCursor from(in);
    const uint32_t signature = from.Get(4), version = from.Get(2);
    from.Skip(6);
    const uint32_t channels = from.Get(2), height = from.Get(4), width = from.Get(4), depth = from.Get(2),
                   mode = from.Get(2);
    if (!from.Good())
    {
        detail = "the file ends early";
        return false;
    }
    if (signature != 0x38425053 || version != 1)
        detail = version == 2 ? "a large document (PSB)" : "not a PSD of version 1";
    else if (channels > 16)
        detail = "more than 16 channels";
    else if (depth != 8 && depth != 16)
        detail = "a bit depth other than 8 or 16";
    else if (mode != 3)
        detail = "a colour mode other than RGB";
    if (!detail.empty() || !FitsFile(in, width, height, 4, detail))
        return false;
    // colour mode data, image resources, layers: each a length and its bytes
    for (int section = 0; section < 3; ++section)
        from.Skip(from.Get(4));
    const uint32_t compression = from.Get(2);
    if (compression > 1)
        detail = "an unknown compression";
    // the packed form starts with each row's byte count, channel by channel
    else if (!from.Good() || (compression == 1 && !from.Skip(uint64_t(height) * channels * 2)))
        detail = "the file ends early";
    if (!detail.empty() || !AllocatePixels(out, width, height, detail))
        return false;

    // The channels are planes, the top row first: they are read in file order and the rows
    // put the right way up afterwards.
    const size_t pixels = size_t(width) * height;
    const int bytesPerSample = depth == 16 ? 2 : 1;
    unsigned char* image = out.m_Data.get();
    for (uint32_t c = 0; c < 4; ++c)
    {
        if (c >= channels)
        {
            for (size_t i = 0; i < pixels; ++i)
                image[4 * i + c] = c == 3 ? 255 : 0;
            continue;
        }
        if (compression == 0)
            for (size_t i = 0; i < pixels; ++i)
                image[4 * i + c] = static_cast<unsigned char>(from.Get(bytesPerSample) >> (8 * (bytesPerSample - 1)));
        else if (!Unpack(from, image + c, pixels, bytesPerSample) && from.Good())
            detail = "damaged run-length data";
        if (!from.Good() || !detail.empty())
        {
            if (detail.empty())
                detail = "the file ends early";
            out = XImagePixels();
            return false;
        }
    }
    // Photoshop stores partly transparent colours blended over white; the blend is undone in
    // stb's single-precision steps, and clamped where a file was not blended so.
    if (channels >= 4)
        for (size_t i = 0; i < pixels; ++i)
        {
            unsigned char* p = image + 4 * i;
            if (p[3] == 0 || p[3] == 255)
                continue;
            const float a = p[3] / 255.0f, ra = 1.0f / a, inverse = 255.0f * (1 - ra);
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<unsigned char>(std::clamp(p[k] * ra + inverse, 0.0f, 255.0f));
        }
    const size_t row = size_t(width) * 4;
    for (uint32_t y = 0; y < height / 2; ++y)
        std::swap_ranges(image + row * y, image + row * (y + 1), image + row * (height - 1 - y));
    return true;
}
