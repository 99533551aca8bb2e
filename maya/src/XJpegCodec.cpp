// JPEG through libjpeg-turbo's TurboJPEG interface: grey and YCbCr as RGB, CMYK and YCCK
// (Adobe's inverted inks) multiplied out by their black as before.
#include "XImageCodec.h"

#include <turbojpeg.h>

namespace
{
unsigned char Blinn(unsigned x, unsigned y) // x * y / 255, rounded
{
    const unsigned t = x * y + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}
} // namespace

bool DecodeJpeg(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    tjhandle decoder = tjInitDecompress();
    if (!decoder)
    {
        detail = "out of memory";
        return false;
    }
    const unsigned long size = static_cast<unsigned long>(in.m_Size);
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    bool decoded = tjDecompressHeader3(decoder, in.m_Bytes, size, &width, &height, &subsampling, &colourSpace) == 0;
    if (!decoded)
        detail = tjGetErrorStr2(decoder);
    else if (!FitsFile(in, width, height, 4, detail) || !AllocatePixels(out, unsigned(width), unsigned(height), detail))
        decoded = false;
    else
    {
        const bool cmyk = colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK;
        // A warning (data cut short, a marker inside the data) means damage here: the library
        // would hand out grey blocks in its place. Progressive files are held to 500 scans,
        // against files made to cost minutes.
        const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
        decoded = tjDecompress2(decoder, in.m_Bytes, size, out.m_Data.get(), width, 0, height,
                                cmyk ? TJPF_CMYK : TJPF_RGBA, flags) == 0;
        if (!decoded)
            detail = tjGetErrorStr2(decoder);
        else if (cmyk)
            for (unsigned char *p = out.m_Data.get(), *end = p + size_t(width) * height * 4; p != end; p += 4)
            {
                const unsigned k = p[3];
                p[0] = Blinn(p[0], k);
                p[1] = Blinn(p[1], k);
                p[2] = Blinn(p[2], k);
                p[3] = 255;
            }
    }
    tjDestroy(decoder);
    if (!decoded)
        out = XImagePixels();
    return decoded;
}
