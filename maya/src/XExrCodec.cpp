// OpenEXR through the OpenEXR library: the first part's RGBA (luminance files as grey), each
// colour clamped to [0, 1] and encoded as sRGB at 8 bits, alpha clamped and kept linear; the
// samples are taken as stored, premultiplied as the format has them.
#include "XImageCodec.h"

#include <ImfChannelList.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfRgbaFile.h>
#include <ImfTileDescriptionAttribute.h>

#include <Iex.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

namespace
{
// OpenEXR reads through a stream that reports a short read by throwing, as its file streams
// do; DecodeExr catches every exception of the library and of this stream.
class XMemoryStream : public Imf::IStream
{
public:
    explicit XMemoryStream(const XImageInput& in) : Imf::IStream("image"), m_In(in) {}
    bool read(char c[], int n) override
    {
        if (n < 0 || m_At > m_In.m_Size || size_t(n) > m_In.m_Size - m_At)
            throw Iex::InputExc("the file ends early");
        std::memcpy(c, m_In.m_Bytes + m_At, size_t(n));
        m_At += size_t(n);
        return m_At < m_In.m_Size;
    }
    uint64_t tellg() override { return m_At; }
    void seekg(uint64_t at) override { m_At = at; }

private:
    XImageInput m_In;
    uint64_t m_At = 0;
};

// Every half value's 8-bit code: sRGB for colour, linear for alpha.
struct XHalfTables
{
    unsigned char m_Colour[65536], m_Alpha[65536];
    XHalfTables()
    {
        for (unsigned bits = 0; bits < 65536; ++bits)
        {
            half h;
            h.setBits(uint16_t(bits));
            const float v = h.isNan() ? 0.0f : std::clamp(float(h), 0.0f, 1.0f);
            const float srgb = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
            m_Colour[bits] = static_cast<unsigned char>(srgb * 255.0f + 0.5f);
            m_Alpha[bits] = static_cast<unsigned char>(v * 255.0f + 0.5f);
        }
    }
};

// Scan-line files keep this many lines in one chunk, by their compression.
int LinesPerChunk(Imf::Compression compression)
{
    switch (compression)
    {
    case Imf::ZIP_COMPRESSION:
    case Imf::PXR24_COMPRESSION:
        return 16;
    case Imf::PIZ_COMPRESSION:
    case Imf::B44_COMPRESSION:
    case Imf::B44A_COMPRESSION:
    case Imf::DWAA_COMPRESSION:
        return 32;
    case Imf::DWAB_COMPRESSION:
        return 256;
    default:
        return 1;
    }
}

uint32_t Little32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A NUL-ended string at `at` inside the file; moves past it.
bool Text(const XImageInput& in, size_t& at, std::string& out)
{
    const void* end = at < in.m_Size ? std::memchr(in.m_Bytes + at, 0, in.m_Size - at) : nullptr;
    if (!end)
        return false;
    out.assign(reinterpret_cast<const char*>(in.m_Bytes + at), size_t(static_cast<const unsigned char*>(end) - (in.m_Bytes + at)));
    at += out.size() + 1;
    return true;
}

// Walks one header's attributes (name, type, size, value) up to its closing NUL.
bool WalkHeader(const XImageInput& in, size_t& at)
{
    for (;;)
    {
        std::string name, type;
        if (!Text(in, at, name))
            return false;
        if (name.empty())
            return true;
        if (!Text(in, at, type) || in.m_Size - at < 4)
            return false;
        const uint32_t size = Little32(in.m_Bytes + at);
        at += 4;
        if (size > in.m_Size - at)
            return false;
        // a preview: width and height, then 4 bytes a pixel
        if (type == "preview" &&
            (size < 8 || uint64_t(Little32(in.m_Bytes + at)) * Little32(in.m_Bytes + at + 4) * 4 > size - 8))
            return false;
        at += size;
    }
}

// The library allocates each attribute's value, and a preview's pixels, by the sizes the
// header states before it reads them; every header is walked here first, and each size held
// against the bytes left.
bool AttributesFit(const XImageInput& in, std::string& detail)
{
    const bool multiPart = (Little32(in.m_Bytes + 4) & 0x1000) != 0;
    size_t at = 8;
    bool fits = WalkHeader(in, at);
    // a multi-part file's headers end with an empty one
    while (fits && multiPart && at < in.m_Size && in.m_Bytes[at] != 0)
        fits = WalkHeader(in, at);
    if (!fits)
        detail = "a header attribute longer than the file";
    return fits;
}

// The header's claims against the file: pixels as for every format, and the table of chunk
// offsets that the library allocates before reading a pixel, 8 bytes a chunk in the file.
bool HeaderFits(const XImageInput& in, std::string& detail)
{
    if (in.m_Size < 8)
    {
        detail = "the file ends early";
        return false;
    }
    if (!AttributesFit(in, detail))
        return false;
    XMemoryStream stream(in);
    char start[8];
    stream.read(start, 8);
    int version = 0;
    for (int i = 0; i < 4; ++i)
        version |= int(static_cast<unsigned char>(start[4 + i])) << (8 * i);
    Imf::Header header;
    header.readFrom(stream, version);
    const Imath::Box2i& window = header.dataWindow();
    const double width = double(window.max.x) - window.min.x + 1, height = double(window.max.y) - window.min.y + 1;
    double sampleBytes = 0;
    for (Imf::ChannelList::ConstIterator c = header.channels().begin(); c != header.channels().end(); ++c)
        sampleBytes += c.channel().type == Imf::HALF ? 2 : 4;
    if (!FitsFile(in, width, height, std::max(4.0, sampleBytes), detail))
        return false;
    double chunks = std::ceil(height / LinesPerChunk(header.compression()));
    if (header.hasTileDescription())
    {
        const Imf::TileDescription& tiles = header.tileDescription();
        if (tiles.xSize == 0 || tiles.ySize == 0)
        {
            detail = "tiles of no pixels";
            return false;
        }
        chunks = std::ceil(width / tiles.xSize) * std::ceil(height / tiles.ySize);
    }
    if (8 * chunks <= double(in.m_Size))
        return true;
    detail = "claims " + std::to_string((unsigned long long)chunks) + " chunks, more than its " +
             std::to_string(in.m_Size) + " bytes could hold";
    return false;
}

bool Read(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    static const XHalfTables s_Tables;
    if (!HeaderFits(in, detail))
        return false;
    XMemoryStream stream(in);
    Imf::RgbaInputFile file(stream, 0);
    const Imath::Box2i& window = file.dataWindow();
    const unsigned width = unsigned(window.max.x - window.min.x + 1), height = unsigned(window.max.y - window.min.y + 1);
    if (!AllocatePixels(out, width, height, detail))
        return false;
    // a few lines at a time, not the whole image at 8 bytes a pixel
    const unsigned stripLines = 16;
    std::unique_ptr<Imf::Rgba[]> strip(new (std::nothrow) Imf::Rgba[size_t(width) * stripLines]);
    if (!strip)
    {
        detail = "out of memory";
        return false;
    }
    for (unsigned y0 = 0; y0 < height; y0 += stripLines)
    {
        const unsigned lines = std::min(stripLines, height - y0);
        const int top = window.min.y + int(y0);
        file.setFrameBuffer(Imf::ComputeBasePointer(strip.get(), Imath::V2i(window.min.x, top), width), 1, width);
        file.readPixels(top, top + int(lines) - 1);
        for (unsigned r = 0; r < lines; ++r)
        {
            // the file's top line first, the image's bottom row first
            unsigned char* to = out.m_Data.get() + size_t(height - 1 - (y0 + r)) * width * 4;
            const Imf::Rgba* from = strip.get() + size_t(r) * width;
            for (unsigned x = 0; x < width; ++x, to += 4)
            {
                to[0] = s_Tables.m_Colour[from[x].r.bits()];
                to[1] = s_Tables.m_Colour[from[x].g.bits()];
                to[2] = s_Tables.m_Colour[from[x].b.bits()];
                to[3] = s_Tables.m_Alpha[from[x].a.bits()];
            }
        }
    }
    return true;
}
} // namespace

bool DecodeExr(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    bool decoded = false;
    try
    {
        decoded = Read(in, out, detail);
    }
    catch (const std::exception& e)
    {
        detail = e.what();
    }
    catch (...)
    {
        detail = "unreadable";
    }
    if (!decoded)
        out = XImagePixels();
    return decoded;
}
