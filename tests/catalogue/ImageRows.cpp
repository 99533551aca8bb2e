// Bad texture images: each row a file (or a path that is no file) and whether MImage decodes
// it. A refusal is at most one line, and no row may allocate more than its file could hold
// once decompressed.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <maya/MImage.h>
#include "tests/catalogue/Catalogue.h"

namespace
{
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

std::string Png(int width, int height)
{
    std::string pixels(size_t(width) * height * 4, '\0');
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = char(i * 37);
    std::string png;
    stbi_write_png_to_func(Append, &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

// Baseline JPEGs written once by stb_image_write, whose encoder shifts negative values.
std::string Jpeg(const char* name)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/catalogue/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A Huffman table has at most 256 codes; these 16 counts add up to 16 * 255.
std::string LongHuffmanTable(std::string jpeg)
{
    const size_t dht = jpeg.find("\xFF\xC4");
    if (dht != std::string::npos && dht + 21 <= jpeg.size())
        jpeg.replace(dht + 5, 16, std::string(16, '\xFF'));
    return jpeg;
}

// Points every component of the frame (SOF0) or of each scan (SOS) at table 3, which the file
// never defines: a decoder that trusts the scan decodes with uninitialised tables.
std::string UndefinedTable(std::string jpeg, const char* marker)
{
    const bool frame = marker[1] == '\xC0';
    for (size_t at = jpeg.find(marker, 0, 2); at != std::string::npos && at + 10 < jpeg.size();
         at = jpeg.find(marker, at + 2, 2))
    {
        const size_t count = size_t(uint8_t(jpeg[at + (frame ? 9 : 4)]));
        for (size_t c = 0; c < count; ++c)
        {
            const size_t field = frame ? at + 12 + 3 * c : at + 6 + 2 * c;
            if (field < jpeg.size())
                jpeg[field] = frame ? '\x03' : '\x33';
        }
    }
    return jpeg;
}

uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes)
    {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::string BigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data)
{
    return BigEndian(uint32_t(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// A valid header, 8-bit RGBA, of any size, over a few bytes of stored (uncompressed) data.
std::string PngClaiming(uint32_t width, uint32_t height)
{
    const std::string ihdr = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string idat("\x78\x01\x01\x08\x00\xF7\xFF\0\0\0\0\0\0\0\0\x00\x08\x00\x01", 19);
    return std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

std::string LittleEndian(uint32_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char(v >> (8 * i));
    return s;
}

// An uncompressed 24-bit BMP header of any size over 64 bytes of pixels.
std::string Bmp(uint32_t width, uint32_t height)
{
    return "BM" + LittleEndian(54 + 64, 4) + LittleEndian(0, 4) + LittleEndian(54, 4) + LittleEndian(40, 4) +
           LittleEndian(width, 4) + LittleEndian(height, 4) + LittleEndian(1, 2) + LittleEndian(24, 2) +
           LittleEndian(0, 4) + LittleEndian(64, 4) + std::string(16, '\0') + std::string(64, '\x55');
}

// A fixture of tests/data/images, one small file per format (scripts/make-image-fixtures.sh).
std::string Image(const char* name)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/images/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets a tag of a little-endian TIFF's first directory, at the width of the tag's type.
std::string TiffTag(std::string tiff, uint16_t tag, uint32_t value)
{
    auto at = [&tiff](size_t i, int bytes) {
        uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k)
            v = v << 8 | uint8_t(tiff[i + size_t(k)]);
        return v;
    };
    const size_t ifd = at(4, 4);
    for (size_t entry = ifd + 2, end = entry + 12 * at(ifd, 2); entry + 12 <= end && end <= tiff.size(); entry += 12)
        if (at(entry, 2) == tag)
            tiff.replace(entry + 8, 4, LittleEndian(at(entry + 2, 2) == 3 ? std::min(value, 65535u) : value, 4));
    return tiff;
}

// Sets an EXR header's data window to (0, 0) - (maxX, maxY).
std::string ExrDataWindow(std::string exr, uint32_t maxX, uint32_t maxY)
{
    const std::string name("dataWindow\0box2i\0", 17);
    const size_t at = exr.find(name);
    if (at != std::string::npos && at + 17 + 4 + 16 <= exr.size())
        exr.replace(at + 17 + 4, 16, LittleEndian(0, 4) + LittleEndian(0, 4) + LittleEndian(maxX, 4) + LittleEndian(maxY, 4));
    return exr;
}

struct ImageRow
{
    const char* name;
    std::function<std::string()> path; // writes the row's file, if any
    bool decodes;
    unsigned width = 8, height = 4; // of a row that decodes
};

std::string RowName(const testing::TestParamInfo<ImageRow>& row)
{
    return row.param.name;
}

void PrintTo(const ImageRow& row, std::ostream* os)
{
    *os << row.name;
}

std::string Half(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

const ImageRow kImageRows[] = {
    {"ValidPng", [] { return WriteScratch("valid.png", Png(8, 4)); }, true},
    {"ValidJpeg", [] { return WriteScratch("valid.jpg", Jpeg("8x4.jpg")); }, true},
    {"MissingFile", [] { return ScratchDir() + "/no-such.png"; }, false},
    {"ZeroByteFile", [] { return WriteScratch("empty.png", ""); }, false},
    {"Directory", [] { return ScratchDir(); }, false},
    {"DirectoryNamedLikeAnImage",
     [] {
         const std::string path = ScratchDir() + "/folder.png";
         mkdir(path.c_str(), 0700);
         return path;
     },
     false},
    {"TruncatedPng", [] { return WriteScratch("cut.png", Half(Png(64, 64))); }, false},
    {"TruncatedJpeg", [] { return WriteScratch("cut.jpg", Half(Jpeg("64x64.jpg"))); }, false},
    {"JpegHuffmanTableTooLong", [] { return WriteScratch("huffman.jpg", LongHuffmanTable(Jpeg("8x4.jpg"))); }, false},
    {"JpegAfterFillBytesWithHuffmanTableTooLong",
     [] { return WriteScratch("fill.jpg", "\xFF\xFF\xFF" + LongHuffmanTable(Jpeg("8x4.jpg"))); }, false},
    {"JpegScanWithUndefinedHuffmanTables",
     [] { return WriteScratch("no-dht.jpg", UndefinedTable(Jpeg("8x4.jpg"), "\xFF\xDA")); }, false},
    {"JpegFrameWithUndefinedQuantisationTable",
     [] { return WriteScratch("no-dqt.jpg", UndefinedTable(Jpeg("8x4.jpg"), "\xFF\xC0")); }, false},
    // stray bytes between segments are skipped, as every decoder skips them
    {"JpegWithStrayBytesBeforeItsScan",
     [] {
         std::string jpeg = Jpeg("8x4.jpg");
         jpeg.insert(jpeg.find("\xFF\xDA"), "\x01\x02\x03");
         return WriteScratch("stray.jpg", jpeg);
     },
     true},
    {"PngClaiming100000Squared", [] { return WriteScratch("huge.png", PngClaiming(100000, 100000)); }, false},
    // 16384 x 16384 RGBA is a gigabyte: a decoder that sizes its buffers from the header
    // allocates it before it finds the data missing.
    {"PngClaimingAGigabyte", [] { return WriteScratch("gigabyte.png", PngClaiming(16384, 16384)); }, false},
    // rows stored top-down: the height is negative in the header
    {"TopDownBmpClaimingTwoGigabytes", [] { return WriteScratch("top-down.bmp", Bmp(6767962, uint32_t(-70))); }, false},
    {"BmpOfNoRows", [] { return WriteScratch("rows.bmp", Bmp(4, 0)); }, false},
    // a decoder that sizes its buffer from the chunk's length allocates 2 GB
    {"PngChunkLongerThanItsFile",
     [] {
         std::string png = Png(8, 4);
         const size_t idat = png.find("IDAT") - 4;
         png.replace(idat, 4, std::string("\x7E\x00\x00\x1B", 4));
         return WriteScratch("chunk.png", png);
     },
     false},
    {"PngClaimingZeroWidth", [] { return WriteScratch("zero.png", PngClaiming(0, 16)); }, false},
    // a decoder may copy an empty chunk into a buffer it has not yet allocated (null)
    {"PngWithAnEmptyFirstIdat",
     [] {
         std::string png = Png(8, 4);
         png.insert(png.find("IDAT") - 4, Chunk("IDAT", ""));
         return WriteScratch("empty-idat.png", png);
     },
     true},
    {"TextNamedPng", [] { return WriteScratch("text.png", "not an image at all\n"); }, false},

    // TIFF and TX
    {"ValidTiff", [] { return WriteScratch("valid.tif", Image("lzw.tif")); }, true, 4, 2},
    {"ValidTx", [] { return WriteScratch("valid.tx", Image("mip.tx")); }, true, 16, 8},
    {"TruncatedTiff", [] { return WriteScratch("cut.tif", Half(Image("lzw.tif"))); }, false},
    {"TiffHeaderAlone", [] { return WriteScratch("header.tif", std::string("II*\0\x08\0\0\0", 8)); }, false},
    {"TiffClaimingHugeSides",
     [] { return WriteScratch("huge.tif", TiffTag(TiffTag(Image("strip.tif"), 256, 100000), 257, 100000)); }, false},
    // a tile of 65536 x 65536 pixels at 8 bytes each is 32 GB, whatever the image's size
    {"TiffTileLargerThanAnyFile",
     [] { return WriteScratch("tile.tif", TiffTag(TiffTag(Image("tiled.tif"), 322, 65536), 323, 65536)); }, false},
    {"TiffStripOffsetsPastItsEnd",
     [] { return WriteScratch("offsets.tif", TiffTag(Image("strip.tif"), 273, 1u << 30)); }, false},
    // OpenEXR
    {"ValidExr", [] { return WriteScratch("valid.exr", Image("half-rgba.exr")); }, true, 4, 2},
    {"TruncatedExr", [] { return WriteScratch("cut.exr", Half(Image("half-rgba.exr"))); }, false},
    // an attribute whose stated size runs past the end of the file
    {"ExrAttributeLongerThanItsFile",
     [] {
         std::string exr = Image("half-rgb.exr");
         const size_t size = exr.find(std::string("chlist\0", 7)) + 7;
         exr.replace(size, 4, LittleEndian(0x48000000, 4));
         return WriteScratch("attribute.exr", exr);
     },
     false},
    // chroma is not read, and luminance alone would make a colour texture grey
    {"ExrLuminanceAndChroma", [] { return WriteScratch("chroma.exr", Image("chroma.exr")); }, false},
    {"ExrClaimingHugeSides", [] { return WriteScratch("huge.exr", ExrDataWindow(Image("half-rgb.exr"), 99999, 99999)); }, false},
    // 1 x 2^21 pixels fit the pixel bound; their 2^17 chunk offsets (16 lines each) do not fit the file
    {"ExrClaimingMoreChunksThanItsFile",
     [] { return WriteScratch("chunks.exr", ExrDataWindow(Image("half-rgb.exr"), 0, (1u << 21) - 1)); }, false},
    // the formats stb keeps
    {"ValidTga", [] { return WriteScratch("valid.tga", Image("rle.tga")); }, true, 4, 2},
    {"TruncatedTga", [] { return WriteScratch("cut.tga", Half(Image("rle.tga"))); }, false},
    {"TgaClaimingHugeSides",
     [] {
         std::string tga = Image("rle.tga");
         tga.replace(12, 4, "\xFF\xFF\xFF\xFF");
         return WriteScratch("huge.tga", tga);
     },
     false},
    {"ValidPsd", [] { return WriteScratch("valid.psd", Image("rgb.psd")); }, true, 4, 2},
    {"TruncatedPsd", [] { return WriteScratch("cut.psd", Half(Image("rgb.psd"))); }, false},
    {"ValidGif", [] { return WriteScratch("valid.gif", Image("palette.gif")); }, true, 4, 2},
    {"TruncatedGif", [] { return WriteScratch("cut.gif", Half(Image("palette.gif"))); }, false},
    {"TruncatedBmp", [] { return WriteScratch("cut.bmp", Half(Image("rgb.bmp"))); }, false},
    {"TruncatedProgressiveJpeg", [] { return WriteScratch("cut-progressive.jpg", Half(Image("progressive.jpg"))); }, false},
    {"Truncated16BitPng", [] { return WriteScratch("cut16.png", Half(Image("rgba16.png"))); }, false},
};

class ImageCatalogue : public testing::TestWithParam<ImageRow>
{
};

TEST_P(ImageCatalogue, DecodesOnlyRealImages)
{
    const ImageRow& row = GetParam();
    const std::string path = row.path();
    struct stat info = {};
    const size_t bytes = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? size_t(info.st_size) : 0;

    MImage image;
    testing::internal::CaptureStderr();
    ResetLargestAllocation();
    const bool decoded = MS::kSuccess == image.readFromFile(path.c_str());
    const size_t largest = LargestAllocation();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(decoded, row.decodes);
    // no format read expands more than GIF's LZW, about 11000 to 1
    EXPECT_LE(largest, 16384 * bytes + (size_t(16) << 20));
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
    unsigned width = 0, height = 0;
    image.getSize(width, height);
    if (row.decodes)
    {
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
        EXPECT_NE(image.pixels(), nullptr);
    }
    else
        EXPECT_EQ(image.pixels(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, ImageCatalogue, testing::ValuesIn(kImageRows), RowName);
} // namespace
