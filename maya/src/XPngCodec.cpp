// PNG through libpng: palette, grey and bit depths below 8 expanded, 16-bit samples scaled to 8
// bits with rounding, transparency turned into alpha, gamma chunks ignored as before.
#include "XImageCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace
{
// All that the decoding needs after libpng's longjmp lives here, outside the frame that
// calls setjmp, whose own variables would be indeterminate after it.
struct XPngRead
{
    XImageInput m_In;
    size_t m_At = 0;
    XImagePixels* m_Out = nullptr;
    std::unique_ptr<png_bytep[]> m_Rows;
    std::string m_Detail;
    char m_Message[200] = "";
};

void OnError(png_structp png, png_const_charp message)
{
    XPngRead* read = static_cast<XPngRead*>(png_get_error_ptr(png));
    std::snprintf(read->m_Message, sizeof read->m_Message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {} // the file still decodes

void OnRead(png_structp png, png_bytep data, size_t length)
{
    XPngRead* read = static_cast<XPngRead*>(png_get_io_ptr(png));
    if (length > read->m_In.m_Size - read->m_At)
        png_error(png, "the file ends early");
    std::memcpy(data, read->m_In.m_Bytes + read->m_At, length);
    read->m_At += length;
}

bool Decode(png_structp png, png_infop info, XPngRead* read)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, read, OnRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!FitsFile(read->m_In, width, height, 4, read->m_Detail))
        return false;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER); // only where the file has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
    {
        read->m_Detail = "an unexpected pixel layout";
        return false;
    }
    read->m_Rows.reset(new (std::nothrow) png_bytep[height]);
    if (!read->m_Rows || !AllocatePixels(*read->m_Out, width, height, read->m_Detail))
        return false;
    // the file's top row first, the image's bottom row first
    for (png_uint_32 y = 0; y < height; ++y)
        read->m_Rows[y] = read->m_Out->m_Data.get() + size_t(height - 1 - y) * width * 4;
    png_read_image(png, read->m_Rows.get());
    return true;
}
} // namespace

bool DecodePng(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    XPngRead read;
    read.m_In = in;
    read.m_Out = &out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool decoded = info && Decode(png, info, &read);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
        detail = !read.m_Detail.empty() ? read.m_Detail : read.m_Message[0] ? read.m_Message : "out of memory";
    return decoded;
}
