// OpenEXR through the library's core, the part made for untrusted files: the first part's R, G,
// B and A (or Y alone as grey), each colour clamped to [0, 1] and encoded as sRGB at 8 bits, alpha
// clamped and kept linear. Samples are taken as stored, premultiplied as the format has them.
#include "XImageCodec.h"

#include <openexr.h>

#include <Imath/half.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// Every half value's 8-bit code: sRGB for colour, linear for alpha.
struct XHalfTables
{
    // Indexed by the raw 16 bits of a half, so converting a sample is one lookup with no
    // arithmetic per pixel.
    unsigned char m_Colour[65536], m_Alpha[65536];
    XHalfTables()
    {
        for (unsigned bits = 0; bits < 65536; ++bits)
        {
            half h;
            h.setBits(uint16_t(bits));
            // NaN is replaced first because clamp would let it through and its conversion to an
            // integer is undefined. Infinities and negative values need no such case, as clamp
            // takes them to 1 or 0.
            const float v = h.isNan() ? 0.0f : std::clamp(float(h), 0.0f, 1.0f);
            const float srgb = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
            // Adding 0.5 before the cast rounds to the nearest code. The half 0.5 becomes 188 as
            // colour, from an sRGB value of about 0.735, and 128 as alpha.
            m_Colour[bits] = static_cast<unsigned char>(srgb * 255.0f + 0.5f);
            m_Alpha[bits] = static_cast<unsigned char>(v * 255.0f + 0.5f);
        }
    }
};

// The library hands this back to the callbacks as their user pointer, so it has to live until
// exr_finish has returned.
struct XExrSource
{
    XImageInput m_In;
    std::string m_Message; // the library's first complaint
};

// The library's allocations during one decoding are held to the bound of the pixels; its
// allocator takes no context, and a decoding runs on one thread.
thread_local size_t t_AllocationLimit = 0;

// The limit is compared with each request on its own, not with a running total. It is 0 on a
// thread until DecodeExr sets it, and a null return tells the library that the allocation failed.
void* OnAllocate(size_t size)
{
    return size <= t_AllocationLimit ? std::malloc(size) : nullptr;
}

void OnFree(void* p) { std::free(p); }

// Serves reads from the bytes in memory. A read across the end is cut short: at offset 90 of 100
// bytes, a request for 4096 returns 10. Testing the offset first keeps the subtraction from
// wrapping round.
int64_t OnRead(exr_const_context_t context, void* user, void* buffer, uint64_t size, uint64_t offset,
               exr_stream_error_func_ptr_t)
{
    (void)context;
    const XImageInput& in = static_cast<XExrSource*>(user)->m_In;
    if (offset >= in.m_Size)
        return 0;
    const uint64_t n = std::min<uint64_t>(size, in.m_Size - offset);
    std::memcpy(buffer, in.m_Bytes + offset, n);
    return int64_t(n);
}

int64_t OnSize(exr_const_context_t, void* user) { return int64_t(static_cast<XExrSource*>(user)->m_In.m_Size); }

// Only the first message is kept, since later ones tend to be consequences of it.
void OnError(exr_const_context_t context, exr_result_t, const char* message)
{
    void* user = nullptr;
    if (exr_get_user_data(context, &user) == EXR_ERR_SUCCESS && user &&
        static_cast<XExrSource*>(user)->m_Message.empty())
        static_cast<XExrSource*>(user)->m_Message = message;
}

// Where each channel goes in a chunk's RGBA halves, -1 for channels not wanted.
int Slot(const char* name)
{
    // Y, at index 4, shares slot 0 with R. A file may hold both, so Chunk has to choose which of
    // them is decoded there.
    static const char* const s_Names[] = {"R", "G", "B", "A", "Y"};
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(name, s_Names[i]) == 0)
            return i == 4 ? 0 : i;
    return -1;
}

// Reads one image through an open context, reusing a single decoding pipeline for all its chunks.
// It owns the pipeline but not the context, source, output or detail, which must outlive it.
class XExrReader
{
public:
    XExrReader(exr_context_t context, const XExrSource& source, XImagePixels& out, std::string& detail)
        : m_Context(context), m_Source(source), m_Out(out), m_Detail(detail)
    {
    }
    // The pipeline is released through the context, so the reader has to be gone before exr_finish
    // is called.
    ~XExrReader() { exr_decoding_destroy(m_Context, &m_Decoder); }

    bool Read(const XImageInput& in);

private:
    bool Chunk(const exr_chunk_info_t& chunk, int x0, int y0);
    // The library's own first message is more specific than the text for the code, so it wins. The
    // constant false lets callers write return Fail(result).
    bool Fail(exr_result_t result)
    {
        m_Detail = !m_Source.m_Message.empty() ? m_Source.m_Message : exr_get_default_error_message(result);
        return false;
    }

    exr_context_t m_Context;
    const XExrSource& m_Source;
    XImagePixels& m_Out;
    std::string& m_Detail;
    exr_decode_pipeline_t m_Decoder = {};
    exr_attr_box2i_t m_Window = {};
    std::vector<uint16_t> m_Chunk; // RGBA halves of one chunk
    bool m_Grey = false;
};

bool XExrReader::Read(const XImageInput& in)
{
    exr_storage_t storage = EXR_STORAGE_SCANLINE;
    exr_result_t result = exr_get_storage(m_Context, 0, &storage);
    if (result == EXR_ERR_SUCCESS)
        result = exr_get_data_window(m_Context, 0, &m_Window);
    if (result != EXR_ERR_SUCCESS)
        return Fail(result);
    if (storage != EXR_STORAGE_SCANLINE && storage != EXR_STORAGE_TILED)
    {
        m_Detail = "deep data, no image";
        return false;
    }
    // The window is inclusive, so 0 to 1919 is 1920 pixels. The sums are done in double because
    // the difference of two extreme 32-bit bounds does not fit an int. The casts to unsigned come
    // only after FitsFile has accepted the size.
    const double width = double(m_Window.max.x) - m_Window.min.x + 1, height = double(m_Window.max.y) - m_Window.min.y + 1;
    if (!FitsFile(in, width, height, 4, m_Detail) || !AllocatePixels(m_Out, unsigned(width), unsigned(height), m_Detail))
        return false;
    const exr_attr_chlist_t* channels = nullptr;
    if ((result = exr_get_channels(m_Context, 0, &channels)) != EXR_ERR_SUCCESS)
        return Fail(result);
    bool colour = false, chroma = false;
    for (int c = 0; c < channels->num_channels; ++c)
    {
        const char* name = channels->entries[c].name.str;
        const int slot = Slot(name);
        // Alpha, slot 3, does not count: a file with nothing else has no picture to show.
        colour = colour || (slot >= 0 && slot != 3);
        m_Grey = m_Grey || std::strcmp(name, "Y") == 0;
        chroma = chroma || std::strcmp(name, "RY") == 0 || std::strcmp(name, "BY") == 0;
    }
    // Luminance with subsampled chroma would come out grey: better no texture than a wrong one.
    if (!colour || chroma)
    {
        m_Detail = chroma ? "luminance and chroma channels (RY, BY), which are not read" : "no R, G, B or Y channel";
        return false;
    }
    if (storage == EXR_STORAGE_SCANLINE)
    {
        int32_t lines = 0;
        // A count of 0 or less would keep the loop below from advancing.
        if ((result = exr_get_scanlines_per_chunk(m_Context, 0, &lines)) != EXR_ERR_SUCCESS || lines <= 0)
            return Fail(result);
        // y is 64 bits wide so that the last step past a window ending near the int limit cannot
        // overflow. A window from 0 to 99 with 16 lines a chunk is read at 0, 16 and so on up to
        // 96.
        for (int64_t y = m_Window.min.y; y <= m_Window.max.y; y += lines)
        {
            exr_chunk_info_t chunk;
            if ((result = exr_read_scanline_chunk_info(m_Context, 0, int(y), &chunk)) != EXR_ERR_SUCCESS)
                return Fail(result);
            if (!Chunk(chunk, m_Window.min.x, chunk.start_y))
                return false;
        }
        return true;
    }
    uint32_t tileWidth = 0, tileHeight = 0;
    exr_tile_level_mode_t levels;
    exr_tile_round_mode_t rounding;
    // A tile size of 0 would keep the loops below from ending.
    if ((result = exr_get_tile_descriptor(m_Context, 0, &tileWidth, &tileHeight, &levels, &rounding)) !=
            EXR_ERR_SUCCESS ||
        tileWidth == 0 || tileHeight == 0)
        return Fail(result);
    // the full-resolution level, (0, 0)
    for (uint64_t ty = 0; ty * tileHeight < uint64_t(height); ++ty)
        for (uint64_t tx = 0; tx * tileWidth < uint64_t(width); ++tx)
        {
            exr_chunk_info_t chunk;
            if ((result = exr_read_tile_chunk_info(m_Context, 0, int(tx), int(ty), 0, 0, &chunk)) != EXR_ERR_SUCCESS)
                return Fail(result);
            // The product stays below the image size, so it fits an int. With a window starting at
            // x = -10 and tiles 64 wide, tile 1 starts at 54.
            if (!Chunk(chunk, m_Window.min.x + int(tx * tileWidth), m_Window.min.y + int(ty * tileHeight)))
                return false;
        }
    return true;
}

// Decodes one chunk, whose top left pixel is (x0, y0) in the data window, into the image.
bool XExrReader::Chunk(const exr_chunk_info_t& chunk, int x0, int y0)
{
    // Built once, when the first chunk of any image is decoded, and shared from then on.
    static const XHalfTables s_Tables;
    // Positions are taken relative to the window, in 64 bits so the subtraction cannot overflow.
    // The test that follows is what keeps the copy at the end inside m_Out, which has no bounds
    // check of its own.
    const int64_t left = int64_t(x0) - m_Window.min.x, top = int64_t(y0) - m_Window.min.y;
    if (chunk.width <= 0 || chunk.height <= 0 || left < 0 || top < 0 || left + chunk.width > m_Out.m_Width ||
        top + chunk.height > m_Out.m_Height)
    {
        m_Detail = "a chunk outside its image";
        return false;
    }
    // The pipeline has no channel list until it is initialized for the first chunk; later chunks
    // only update it and keep its buffers.
    exr_result_t result = m_Decoder.channels ? exr_decoding_update(m_Context, 0, &chunk, &m_Decoder)
                                             : exr_decoding_initialize(m_Context, 0, &chunk, &m_Decoder);
    if (result != EXR_ERR_SUCCESS)
        return Fail(result);
    // colour 0 and alpha 1 where the file has no such channel
    const size_t pixels = size_t(chunk.width) * size_t(chunk.height);
    // Clearing for every chunk also removes the samples of the previous one, which would otherwise
    // show through where a channel is absent.
    m_Chunk.assign(pixels * 4, 0);
    for (size_t i = 0; i < pixels; ++i)
        m_Chunk[4 * i + 3] = 0x3C00;
    for (int c = 0; c < m_Decoder.channel_count; ++c)
    {
        exr_coding_channel_info_t& channel = m_Decoder.channels[c];
        const int slot = Slot(channel.channel_name);
        // In a grey file only Y and alpha are decoded; R would land in the same slot as Y.
        const bool wanted = slot >= 0 && (!m_Grey || slot == 3 || std::strcmp(channel.channel_name, "Y") == 0);
        // A subsampled channel has fewer samples than the chunk has pixels and would not fit the
        // fixed strides below. Channels that are not wanted may be subsampled.
        if (wanted && (channel.x_samples != 1 || channel.y_samples != 1))
        {
            m_Detail = "subsampled channels";
            return false;
        }
        // Set again for every chunk, as the buffer may have moved when it was resized. A null
        // pointer makes the library skip the channel.
        channel.decode_to_ptr = wanted ? reinterpret_cast<uint8_t*>(m_Chunk.data() + slot) : nullptr;
        // Strides are in bytes: four halves of 2 bytes make a pixel, so a chunk 64 pixels wide has
        // lines of 512 bytes. Asking for halves makes the library convert other sample types.
        channel.user_pixel_stride = 8;
        channel.user_line_stride = 8 * chunk.width;
        channel.user_data_type = EXR_PIXEL_HALF;
        channel.user_bytes_per_element = 2;
    }
    // The routines are chosen from the destinations, strides and types set above, so this has to
    // follow the loop.
    if ((result = exr_decoding_choose_default_routines(m_Context, 0, &m_Decoder)) != EXR_ERR_SUCCESS ||
        (result = exr_decoding_run(m_Context, 0, &m_Decoder)) != EXR_ERR_SUCCESS)
        return Fail(result);
    for (int r = 0; r < chunk.height; ++r)
    {
        // the file's top line first, the image's bottom row first
        unsigned char* to = m_Out.m_Data.get() + (size_t(m_Out.m_Height - 1 - (top + r)) * m_Out.m_Width + left) * 4;
        const uint16_t* from = m_Chunk.data() + size_t(r) * chunk.width * 4;
        for (int x = 0; x < chunk.width; ++x, to += 4, from += 4)
        {
            to[0] = s_Tables.m_Colour[from[0]];
            to[1] = s_Tables.m_Colour[m_Grey ? from[0] : from[1]];
            to[2] = s_Tables.m_Colour[m_Grey ? from[0] : from[2]];
            to[3] = s_Tables.m_Alpha[from[3]];
        }
    }
    return true;
}
} // namespace

// Opens the bytes as a context, lets XExrReader fill out, and closes the context on every path. On
// failure out is empty and detail says why; detail should come in empty, since a text already in
// it is kept.
bool DecodeExr(const XImageInput& in, XImagePixels& out, std::string& detail)
{
    XExrSource source;
    source.m_In = in;
    // Set before the context is opened, which already allocates. A file of 1000 bytes gets
    // 16,384,000 bytes plus 16 MiB.
    t_AllocationLimit = size_t(16384.0 * double(in.m_Size)) + (16 << 20);
    exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
    init.user_data = &source;
    init.read_fn = OnRead;
    init.size_fn = OnSize;
    init.error_handler_fn = OnError;
    init.alloc_fn = OnAllocate;
    init.free_fn = OnFree;
    exr_context_t context = nullptr;
    bool decoded = false;
    if (exr_start_read(&context, "image", &init) == EXR_ERR_SUCCESS)
    {
        // The inner block ends the reader's life before exr_finish below.
        XExrReader reader(context, source, out, detail);
        decoded = reader.Read(in);
    }
    exr_finish(&context);
    if (!decoded)
    {
        // Drops an image of which only some chunks were decoded.
        out = XImagePixels();
        if (detail.empty())
            detail = !source.m_Message.empty() ? source.m_Message : "undecodable";
    }
    return decoded;
}
