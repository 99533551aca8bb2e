// Images of file texture nodes: finding the file, decoding it to RGBA with the bottom row
// first, resampling.
#include <maya/MImage.h>

#include "XScene.h"
#include "XTextureFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace
{
const char* s_Refusal = nullptr; // why the last readFromFile refused before decoding

// A regular file of less than 2 GiB, which is all the decoder can take, read whole.
bool ReadWhole(const char* path, std::vector<unsigned char>& bytes)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size >= 0x7FFFFFFF)
        return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}

// The decoder grows its buffer to each IDAT chunk's stated length before reading the chunk;
// no chunk of a PNG is longer than the rest of its file.
bool PngChunksFit(const std::vector<unsigned char>& p)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (p.size() < 8 || std::memcmp(p.data(), signature, 8) != 0)
        return true;
    for (size_t i = 8; i + 8 <= p.size();)
    {
        const size_t length = size_t(p[i]) << 24 | size_t(p[i + 1]) << 16 | size_t(p[i + 2]) << 8 | p[i + 3];
        if (length > p.size() - i - 8)
            return false;
        i += 12 + length; // length, type, data, CRC
    }
    return true;
}

// The stb_image in use trusts a JPEG's tables. It builds each Huffman table from its 16 code
// counts without checking that they add up to at most 256, and writes past the table when they
// do not; a scan that names a Huffman or quantisation table no segment defined decodes with
// uninitialised tables and indexes far outside them. The markers are walked as the decoder
// walks them (segments by their lengths, entropy-coded data byte by byte up to the next marker)
// and such files refused. Returns why, or null when the decoder may have the file.
const char* JpegRefusal(const std::vector<unsigned char>& p)
{
    // The decoder takes a file for a JPEG when fill bytes (FF) lead to its SOI marker.
    size_t soi = 0;
    while (soi < p.size() && p[soi] == 0xFF)
        ++soi;
    if (soi == 0 || soi == p.size() || p[soi] != 0xD8)
        return nullptr;
    auto at = [&p](size_t i) -> unsigned { return i < p.size() ? p[i] : 0; }; // past the end reads 0
    bool huffman[2][4] = {}; // [DC, AC][table] defined so far
    bool quant[4] = {};
    struct XComponent
    {
        unsigned m_Id, m_Quant;
    };
    std::vector<XComponent> components; // of the frame, once its SOF is read
    bool progressive = false;
    for (size_t i = soi + 1; i + 1 < p.size();)
    {
        const unsigned marker = p[i + 1];
        if (p[i] != 0xFF || marker == 0xFF)
        {
            ++i; // entropy-coded data, or fill bytes before a marker
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
        {
            i += 2; // a stuffed FF or a restart marker inside entropy-coded data
            continue;
        }
        if (marker == 0xD9)
            return nullptr;
        const size_t length = at(i + 2) << 8 | at(i + 3);
        const size_t end = i + 2 + length;
        if (marker == 0xC4)
            for (size_t table = i + 4; table < end && table < p.size();)
            {
                size_t codes = 0;
                for (size_t k = 1; k <= 16; ++k)
                    codes += at(table + k);
                if (codes > 256)
                    return "a Huffman table longer than JPEG allows";
                const unsigned kind = at(table) >> 4, id = at(table) & 15;
                if (kind <= 1 && id <= 3)
                    huffman[kind][id] = true;
                table += 17 + codes;
            }
        else if (marker == 0xDB)
            for (size_t table = i + 4; table < end && table < p.size();)
            {
                const unsigned precision = at(table) >> 4, id = at(table) & 15;
                if (precision <= 1 && id <= 3)
                    quant[id] = true;
                table += 1 + (precision ? 128 : 64);
            }
        else if (marker >= 0xC0 && marker <= 0xC2 && components.empty())
        {
            progressive = marker == 0xC2;
            for (size_t c = 0, n = at(i + 9); c < n; ++c)
                components.push_back({at(i + 10 + 3 * c), at(i + 12 + 3 * c)});
        }
        else if (marker == 0xDA)
        {
            const size_t n = at(i + 4);
            const unsigned start = at(i + 5 + 2 * n), refining = at(i + 7 + 2 * n) >> 4;
            for (size_t c = 0; c < n; ++c)
            {
                const unsigned id = at(i + 5 + 2 * c), dc = at(i + 6 + 2 * c) >> 4, ac = at(i + 6 + 2 * c) & 15;
                for (const XComponent& component : components)
                {
                    // Tables past 3 and unknown components the decoder refuses itself.
                    if (component.m_Id != id || component.m_Quant > 3 || dc > 3 || ac > 3)
                        continue;
                    // A progressive scan codes either the DC terms (refining them needs no
                    // table) or a band of AC terms.
                    const bool needsDc = progressive ? start == 0 && refining == 0 : true;
                    const bool needsAc = progressive ? start > 0 : true;
                    if (!quant[component.m_Quant] || (needsDc && !huffman[0][dc]) || (needsAc && !huffman[1][ac]))
                        return "a scan that uses a table the file does not define";
                }
            }
        }
        i = end;
    }
    return nullptr;
}
} // namespace

MImage::~MImage() { release(); }

void MImage::release()
{
    delete[] m_Pixels;
    m_Pixels = nullptr;
    m_Width = m_Height = 0;
}

MStatus MImage::create(unsigned int width, unsigned int height, unsigned int channels, MPixelType type)
{
    release();
    // Side limit keeps width * height * 4 far inside size_t and memory.
    if (width == 0 || height == 0 || width > 65536 || height > 65536 || channels != 4 || type != kByte)
        return MS::kInvalidParameter;
    m_Pixels = new unsigned char[static_cast<size_t>(width) * height * 4];
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    {
        m_Pixels[4 * i] = m_Pixels[4 * i + 1] = m_Pixels[4 * i + 2] = 0;
        m_Pixels[4 * i + 3] = 255;
    }
    m_Width = width;
    m_Height = height;
    return MS::kSuccess;
}

MStatus MImage::readFromFile(const MString& pathName)
{
    release();
    s_Refusal = nullptr;
    std::vector<unsigned char> file;
    if (!ReadWhole(pathName.asChar(), file))
        return MS::kFailure;
    const int bytes = static_cast<int>(file.size());
    if ((s_Refusal = JpegRefusal(file)))
        return MS::kFailure;
    if (!PngChunksFit(file))
    {
        s_Refusal = "a chunk longer than its file";
        return MS::kFailure;
    }
    int width = 0, height = 0, channels = 0;
    // A header may claim any size, and the decoder allocates what it claims before it finds
    // the data missing. No format read here expands more than GIF's LZW (about 11000 to 1).
    // A top-down BMP reports a negative height here.
    if (stbi_info_from_memory(file.data(), bytes, &width, &height, &channels) &&
        4.0 * std::fabs(double(width) * height) > 16384.0 * bytes + double(16 << 20))
    {
        s_Refusal = "larger than its file could hold";
        return MS::kFailure;
    }
    stbi_uc* data = stbi_load_from_memory(file.data(), bytes, &width, &height, &channels, 4);
    if (data && (width <= 0 || height <= 0)) // a BMP may say 0 rows and still decode
    {
        stbi_image_free(data);
        s_Refusal = "no pixels";
        return MS::kFailure;
    }
    if (!data)
        return MS::kFailure;
    m_Width = static_cast<unsigned int>(width);
    m_Height = static_cast<unsigned int>(height);
    const size_t row = static_cast<size_t>(width) * 4;
    m_Pixels = new unsigned char[row * height];
    // Files store the top row first; the API's images start at the bottom.
    for (int y = 0; y < height; ++y)
        std::memcpy(m_Pixels + row * y, data + row * (height - 1 - y), row);
    stbi_image_free(data);
    return MS::kSuccess;
}

MStatus MImage::readFromTextureNode(const MObject& fileTexture, MPixelType type)
{
    release();
    XScene& scene = XScene::Current();
    const XNode* node = fileTexture.node();
    if (!node || !node->hasFn(MFn::kFileTexture) || type != kByte)
        return MS::kInvalidParameter;
    const std::string where = scene.m_FileName + (node->m_Line ? ":" + std::to_string(node->m_Line) : "") +
                              ": file texture " + node->m_Name + ": ";
    const XAttrValue* name = node->value("ftn");
    if (!name || name->m_Strings.empty() || name->m_Strings[0].empty())
    {
        scene.Warn(where + "no file name");
        return MS::kFailure;
    }
    const std::string& written = name->m_Strings[0];
    for (const std::string& path : TextureFileCandidates(written, scene.m_Folder))
    {
        if (!IsRegularFile(path))
            continue;
        if (readFromFile(MString(path)))
            return MS::kSuccess;
        const char* reason = s_Refusal ? s_Refusal : stbi_failure_reason();
        scene.Warn(where + "cannot decode " + path + " (" + (reason ? reason : "unreadable") + ")");
        return MS::kFailure;
    }
    scene.Warn(where + "cannot find " + written);
    return MS::kFailure;
}

MStatus MImage::getSize(unsigned int& width, unsigned int& height) const
{
    width = m_Width;
    height = m_Height;
    return m_Pixels ? MS::kSuccess : MS::kFailure;
}

MStatus MImage::resize(int width, int height, bool preserveAspectRatio)
{
    if (!m_Pixels || preserveAspectRatio || width <= 0 || height <= 0 || width > 65536 || height > 65536)
        return MS::kFailure;
    unsigned char* out = new unsigned char[static_cast<size_t>(width) * height * 4];
    // Alpha is channel 3, so colours are weighted by it and transparent texels do not bleed.
    if (!stbir_resize_uint8_generic(m_Pixels, static_cast<int>(m_Width), static_cast<int>(m_Height), 0, out, width,
                                    height, 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                    STBIR_COLORSPACE_LINEAR, nullptr))
    {
        delete[] out;
        return MS::kFailure;
    }
    delete[] m_Pixels;
    m_Pixels = out;
    m_Width = static_cast<unsigned int>(width);
    m_Height = static_cast<unsigned int>(height);
    return MS::kSuccess;
}

unsigned char* MImage::pixels() const { return m_Pixels; }

void MImage::setPixels(unsigned char* pixels, unsigned int width, unsigned int height)
{
    if (create(width, height) && pixels)
        std::memcpy(m_Pixels, pixels, static_cast<size_t>(width) * height * 4);
}
