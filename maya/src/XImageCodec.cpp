// Which decoder a texture file goes to, by its first bytes, and the bounds every decoder keeps.
#include "XImageCodec.h"

#include <cstring>
#include <new>

namespace
{
bool StartsWith(const XImageInput& in, const char* magic, size_t length)
{
    // The size test comes first so that memcmp never reads past the end of a file shorter than the
    // signature.
    return in.m_Size >= length && std::memcmp(in.m_Bytes, magic, length) == 0;
}
} // namespace

bool FitsFile(const XImageInput& in, double width, double height, double bytesPerPixel, std::string& detail)
{
    if (width <= 0 || height <= 0)
    {
        detail = "no pixels";
        return false;
    }
    // The product is formed in double, so two 32-bit sides cannot overflow it. A 100-byte file at
    // 4 bytes per pixel may claim 18,415,616 bytes: 2048 x 2048 (16,777,216) passes, 4096 x 4096
    // (67,108,864) is refused.
    if (bytesPerPixel * width * height <= 16384.0 * double(in.m_Size) + double(16 << 20))
        return true;
    detail = "claims " + std::to_string((unsigned long long)width) + " x " +
             std::to_string((unsigned long long)height) + " pixels, more than its " + std::to_string(in.m_Size) +
             " bytes could hold";
    return false;
}

bool AllocatePixels(XImagePixels& out, unsigned int width, unsigned int height, std::string& detail)
{
    // The cast widens the whole product to size_t before it is multiplied. The bytes start
    // uninitialised, so a decoder that reports success has to have written every pixel.
    out.m_Data.reset(new (std::nothrow) unsigned char[size_t(width) * height * 4]);
    if (!out.m_Data)
    {
        detail = "out of memory";
        return false;
    }
    out.m_Width = width;
    out.m_Height = height;
    return true;
}

XImageFault DecodeImage(const unsigned char* bytes, size_t size, XImagePixels& out, std::string& detail)
{
    out = XImagePixels();
    detail.clear();
    if (size == 0)
        return XImageFault::kEmpty;
    XImageInput in = {bytes, size};
    bool decoded = false;
    // JPEG allows fill bytes (FF) before any marker, its first (SOI, FF D8) included.
    size_t soi = 0;
    // For a file that begins FF FF D8, soi stops at 2 and the JPEG decoder is given the bytes from
    // index 1, which begin FF D8.
    while (soi < size && bytes[soi] == 0xFF)
        ++soi;
    if (StartsWith(in, "\x89PNG\r\n\x1A\n", 8))
        decoded = DecodePng(in, out, detail);
    else if (soi > 0 && soi < size && bytes[soi] == 0xD8)
        decoded = DecodeJpeg({bytes + soi - 1, size - soi + 1}, out, detail);
    else if (StartsWith(in, "II*\0", 4) || StartsWith(in, "MM\0*", 4) || StartsWith(in, "II+\0", 4) ||
             StartsWith(in, "MM\0+", 4)) // classic TIFF and BigTIFF; TX files are TIFF
        decoded = DecodeTiff(in, out, detail);
    else if (StartsWith(in, "\x76\x2F\x31\x01", 4))
        decoded = DecodeExr(in, out, detail);
    else if (StartsWith(in, "8BPS", 4))
        decoded = DecodePsd(in, out, detail);
    else if (IsStbImage(in))
        decoded = DecodeStb(in, out, detail);
    else
        return XImageFault::kUnknownFormat;
    if (decoded)
        return XImageFault::kNone;
    // A decoder can fail after it has allocated its pixels, so whatever it left in out is dropped
    // here.
    out = XImagePixels();
    if (detail.empty())
        detail = "undecodable";
    return XImageFault::kDamaged;
}
