// TIFF, and TX (tiled, mipmapped TIFF as renderers prepare it), through libtiff: the first
// directory only, which is the full-resolution image. Contiguous grey and RGB samples of 8 or
// 16 bits, or half or single floats clamped to [0, 1], are read as stored (alpha too,
// associated or not); every other layout goes through libtiff's RGBA conversion, which
// premultiplies an unassociated alpha.
#include "XImageCodec.h"

#include <tiffio.h>

#include <Imath/half.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
struct XTiffSource
{
    XImageInput m_In;
    uint64_t m_At = 0;
    char m_Message[200] = ""; // the first error libtiff reported
};

tmsize_t OnRead(thandle_t handle, void* data, tmsize_t length)
{
    XTiffSource* source = static_cast<XTiffSource*>(handle);
    if (length < 0 || source->m_At >= source->m_In.m_Size)
        return 0;
    const size_t n = std::min<uint64_t>(uint64_t(length), source->m_In.m_Size - source->m_At);
    std::memcpy(data, source->m_In.m_Bytes + source->m_At, n);
    source->m_At += n;
    return tmsize_t(n);
}

tmsize_t OnWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t OnSeek(thandle_t handle, toff_t offset, int whence)
{
    XTiffSource* source = static_cast<XTiffSource*>(handle);
    const uint64_t base = whence == SEEK_CUR ? source->m_At : whence == SEEK_END ? source->m_In.m_Size : 0;
    source->m_At = base + offset; // reading past the end gives nothing
    return source->m_At;
}

int OnClose(thandle_t) { return 0; }

toff_t OnSize(thandle_t handle) { return static_cast<XTiffSource*>(handle)->m_In.m_Size; }

int OnError(TIFF*, void* handle, const char*, const char* format, va_list args)
{
    XTiffSource* source = static_cast<XTiffSource*>(handle);
    if (!source->m_Message[0])
        std::vsnprintf(source->m_Message, sizeof source->m_Message, format, args);
    return 1; // not to the process-wide handler
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

unsigned char FromFloat(float v)
{
    return v > 0 ? static_cast<unsigned char>(std::min(v, 1.0f) * 255.0f + 0.5f) : 0; // NaN too gives 0
}

// The layout read as stored, or null when libtiff's conversion is needed.
struct XLayout
{
    uint16_t m_Bits, m_Samples;
    bool m_Float, m_Grey, m_Alpha, m_TopFirst;
};

bool DirectLayout(TIFF* tiff, XLayout& layout)
{
    uint16_t bits = 1, samples = 1, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG, photometric = 0,
             orientation = ORIENTATION_TOPLEFT, extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) || planar != PLANARCONFIG_CONTIG)
        return false;
    const int colours = int(samples) - int(extraCount);
    layout.m_Bits = bits;
    layout.m_Samples = samples;
    layout.m_Float = format == SAMPLEFORMAT_IEEEFP;
    layout.m_Grey = photometric == PHOTOMETRIC_MINISBLACK && colours == 1;
    layout.m_Alpha = extraCount > 0;
    layout.m_TopFirst = orientation == ORIENTATION_TOPLEFT;
    const bool depth = (format == SAMPLEFORMAT_UINT && (bits == 8 || bits == 16)) ||
                       (layout.m_Float && (bits == 16 || bits == 32));
    return depth && (layout.m_Grey || (photometric == PHOTOMETRIC_RGB && colours == 3)) &&
           (orientation == ORIENTATION_TOPLEFT || orientation == ORIENTATION_BOTLEFT);
}

// One row of samples, columns [0, count), into RGBA.
void ConvertRow(const XLayout& layout, const unsigned char* from, unsigned char* to, uint32_t count)
{
    const unsigned colours = layout.m_Grey ? 1 : 3;
    for (uint32_t x = 0; x < count; ++x, to += 4)
    {
        unsigned char v[4] = {0, 0, 0, 255};
        for (unsigned c = 0; c < colours + (layout.m_Alpha ? 1 : 0); ++c)
        {
            const size_t i = size_t(x) * layout.m_Samples + c;
            if (layout.m_Bits == 8)
                v[c < colours ? c : 3] = from[i];
            else if (layout.m_Bits == 16 && layout.m_Float)
            {
                half h;
                uint16_t s;
                std::memcpy(&s, from + 2 * i, 2);
                h.setBits(s);
                v[c < colours ? c : 3] = FromFloat(float(h));
            }
            else if (layout.m_Bits == 16)
            {
                uint16_t s;
                std::memcpy(&s, from + 2 * i, 2); // libtiff hands samples in the machine's order
                v[c < colours ? c : 3] = static_cast<unsigned char>((s * 255u + 32767u) / 65535u);
            }
            else
            {
                float s;
                std::memcpy(&s, from + 4 * i, 4);
                v[c < colours ? c : 3] = FromFloat(s);
            }
        }
        if (layout.m_Grey)
            v[1] = v[2] = v[0];
        std::memcpy(to, v, 4);
    }
}

bool ReadDirect(TIFF* tiff, const XImageInput& in, const XLayout& layout, XImagePixels& out, std::string& detail)
{
    const uint32_t width = out.m_Width, height = out.m_Height;
    const size_t pixelBytes = size_t(layout.m_Samples) * layout.m_Bits / 8;
    auto target = [&](uint32_t y) // the file's row y in the image
    { return out.m_Data.get() + size_t(layout.m_TopFirst ? height - 1 - y : y) * width * 4; };
    const bool tiled = TIFFIsTiled(tiff);
    const tmsize_t blockSize = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    uint32_t blockWidth = width, blockHeight = 0;
    if (tiled)
    {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blockHeight);
    }
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &blockHeight);
    blockHeight = std::min(blockHeight, height);
    if (blockSize <= 0 || blockWidth == 0 || blockHeight == 0 ||
        uint64_t(blockSize) < uint64_t(blockWidth) * blockHeight * pixelBytes)
    {
        detail = "no usable strips or tiles";
        return false;
    }
    // a tile may claim more than its image, so its buffer has the pixels' bound too
    if (!FitsFile(in, double(blockSize), 1, 1, detail))
    {
        detail = "strips or tiles of " + std::to_string(blockSize) + " bytes, more than its " +
                 std::to_string(in.m_Size) + " bytes could hold";
        return false;
    }
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size_t(blockSize)]);
    if (!block)
    {
        detail = "out of memory";
        return false;
    }
    for (uint32_t y0 = 0; y0 < height; y0 += blockHeight)
        for (uint32_t x0 = 0; x0 < width; x0 += blockWidth)
        {
            const tmsize_t got =
                tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, x0, y0, 0, 0), block.get(), blockSize)
                      : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, y0, 0), block.get(), blockSize);
            const uint32_t rows = std::min(blockHeight, height - y0), columns = std::min(blockWidth, width - x0);
            // a strip may stop after its last row; a tile always has all of its rows
            if (got < 0 || uint64_t(got) < (uint64_t(rows - 1) * blockWidth + columns) * pixelBytes)
                return false;
            for (uint32_t r = 0; r < rows; ++r)
                ConvertRow(layout, block.get() + size_t(r) * blockWidth * pixelBytes, target(y0 + r) + size_t(x0) * 4,
                           columns);
        }
    return true;
}

bool ReadConverted(TIFF* tiff, XImagePixels& out, std::string& detail)
{
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tiff, message))
    {
        detail = message;
        return false;
    }
    uint32_t* raster = reinterpret_cast<uint32_t*>(out.m_Data.get()); // new[] aligns for any type
    if (!TIFFReadRGBAImageOriented(tiff, out.m_Width, out.m_Height, raster, ORIENTATION_BOTLEFT, 1))
        return false;
    for (size_t i = 0, n = size_t(out.m_Width) * out.m_Height; i < n; ++i)
    {
        const uint32_t p = raster[i];
        const unsigned char rgba[4] = {static_cast<unsigned char>(TIFFGetR(p)), static_cast<unsigned char>(TIFFGetG(p)),
                                       static_cast<unsigned char>(TIFFGetB(p)), static_cast<unsigned char>(TIFFGetA(p))};
        std::memcpy(out.m_Data.get() + 4 * i, rgba, 4);
    }
    return true;
}

bool Read(TIFF* tiff, const XImageInput& in, XImagePixels& out, std::string& detail)
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // the decoded strips or tiles hold every sample of the file at its depth
    if (!FitsFile(in, width, height, std::max(4.0, samples * bits / 8.0), detail) ||
        !AllocatePixels(out, width, height, detail))
        return false;
    XLayout layout;
    return DirectLayout(tiff, layout) ? ReadDirect(tiff, in, layout, out, detail) : ReadConverted(tiff, out, detail);
}
} // namespace

bool DecodeTiff(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    XTiffSource source;
    source.m_In = in;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
    {
        detail = "out of memory";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &source);
    // the same bound as for the pixels, for every buffer libtiff sizes from the file
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(16384.0 * double(in.m_Size)) + (16 << 20));
    // "m": no memory mapping, so every strip is copied out of the file's bytes
    TIFF* tiff = TIFFClientOpenExt("image", "rm", &source, OnRead, OnWrite, OnSeek, OnClose, OnSize, nullptr,
                                   nullptr, options);
    TIFFOpenOptionsFree(options);
    const bool decoded = tiff && Read(tiff, in, out, detail);
    if (tiff)
        TIFFClose(tiff);
    if (!decoded)
    {
        out = XImagePixels();
        if (detail.empty())
            detail = source.m_Message[0] ? source.m_Message : "unreadable";
    }
    return decoded;
}
