// JPEG through libjpeg-turbo: grey and YCbCr as RGB, CMYK and YCCK (Adobe's inverted inks)
// multiplied out by their black as before. A warning that data is missing or corrupt refuses
// the file, where the library would hand out grey blocks; stray bytes between segments do not.
#include "XImageCodec.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>

namespace
{
// Past this many scans a progressive file costs minutes and shows nothing more.
const int g_MaxScans = 500;

// All that the decoding needs after the error handler's longjmp lives here, outside the frame
// that calls setjmp, whose own variables would be indeterminate after it.
struct XJpegRead
{
    jpeg_decompress_struct m_Info;
    jpeg_error_mgr m_Errors;
    jpeg_progress_mgr m_Progress;
    std::jmp_buf m_Jump;
    XImageInput m_In;
    XImagePixels* m_Out = nullptr;
    std::string m_Detail;
    char m_Message[JMSG_LENGTH_MAX] = "";
};

XJpegRead& Of(j_common_ptr info)
{
    return *static_cast<XJpegRead*>(info->client_data);
}

[[noreturn]] void OnError(j_common_ptr info)
{
    XJpegRead& read = Of(info);
    (*info->err->format_message)(info, read.m_Message);
    std::longjmp(read.m_Jump, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    switch (info->err->msg_code)
    {
    case JWRN_EXTRANEOUS_DATA: // bytes before a marker, skipped as stb skipped them
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
        return;
    default:
        OnError(info);
    }
}

void OnProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > g_MaxScans)
    {
        std::snprintf(Of(info).m_Message, JMSG_LENGTH_MAX, "more than %d scans", g_MaxScans);
        std::longjmp(Of(info).m_Jump, 1);
    }
}

unsigned char Blinn(unsigned x, unsigned y) // x * y / 255, rounded
{
    const unsigned t = x * y + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

bool Decode(XJpegRead* read)
{
    j_decompress_ptr info = &read->m_Info;
    if (setjmp(read->m_Jump))
        return false;
    jpeg_create_decompress(info);
    read->m_Progress.progress_monitor = OnProgress;
    info->progress = &read->m_Progress;
    // the pixels' bound for the library's own buffers too (progressive files keep every
    // coefficient until the end)
    info->mem->max_memory_to_use = long(16384.0 * double(read->m_In.m_Size)) + (16 << 20);
    jpeg_mem_src(info, read->m_In.m_Bytes, static_cast<unsigned long>(read->m_In.m_Size));
    jpeg_read_header(info, TRUE);
    const JDIMENSION width = info->image_width, height = info->image_height;
    if (!FitsFile(read->m_In, width, height, 4, read->m_Detail))
        return false;
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    if (info->output_width != width || info->output_height != height || info->output_components != 4 ||
        !AllocatePixels(*read->m_Out, width, height, read->m_Detail))
    {
        if (read->m_Detail.empty())
            read->m_Detail = "an unexpected pixel layout";
        return false;
    }
    // the file's top row first, the image's bottom row first
    while (info->output_scanline < height)
    {
        JSAMPROW row = read->m_Out->m_Data.get() + size_t(height - 1 - info->output_scanline) * width * 4;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    if (cmyk)
        for (unsigned char *p = read->m_Out->m_Data.get(), *end = p + size_t(width) * height * 4; p != end; p += 4)
        {
            const unsigned k = p[3];
            p[0] = Blinn(p[0], k);
            p[1] = Blinn(p[1], k);
            p[2] = Blinn(p[2], k);
            p[3] = 255;
        }
    return true;
}
} // namespace

bool DecodeJpeg(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    std::unique_ptr<XJpegRead> read(new (std::nothrow) XJpegRead());
    if (!read)
    {
        detail = "out of memory";
        return false;
    }
    read->m_In = in;
    read->m_Out = &out;
    read->m_Info.err = jpeg_std_error(&read->m_Errors);
    read->m_Errors.error_exit = OnError;
    read->m_Errors.emit_message = OnMessage;
    read->m_Info.client_data = read.get(); // kept by jpeg_create_decompress
    const bool decoded = Decode(read.get());
    jpeg_destroy_decompress(&read->m_Info); // safe on a struct the library never set up
    if (!decoded)
    {
        out = XImagePixels();
        detail = !read->m_Detail.empty() ? read->m_Detail : read->m_Message[0] ? read->m_Message : "undecodable";
    }
    return decoded;
}
