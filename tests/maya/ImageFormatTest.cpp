// One small file per format and variant, all of one 4 x 2 picture: every decoder hands its
// pixels over with the bottom row first, as RGBA, 16-bit and float samples rounded to 8 bits.
// The fixtures come from scripts/make-image-fixtures.sh.
#include <maya/MImage.h>

#include "XImageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
struct XRgba
{
    int r, g, b, a;
};

// The picture, the bottom row (y = 0) first, as the script writes it at 16 bits. P at the end of
// the top row is (4626, 32960, 60700): rounding gives (18, 128, 236), cutting the low byte
// (18, 128, 237).
const XRgba g_Colour[2][4] = {{{255, 255, 255, 128}, {0, 0, 0, 255}, {128, 128, 128, 64}, {200, 100, 50, 255}},
                              {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {18, 128, 236, 255}}};
// Its red channel as grey.
const XRgba g_Grey[2][4] = {{{255, 255, 255, 128}, {0, 0, 0, 255}, {128, 128, 128, 64}, {200, 200, 200, 255}},
                            {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {18, 18, 18, 255}}};
// The EXR picture's red channel as luminance (Y), encoded as sRGB.
const XRgba g_ExrGrey[2][4] = {{{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {124, 124, 124, 255}},
                               {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {124, 124, 124, 255}}};
// The EXR picture's linear values encoded as sRGB: 0.2 is 124, 0.6 is 203, 0.002 is 7 (the
// linear segment), 0.75 is 225; -1, 2 and 4 clamp; alpha is linear, 0.25 is 64.
const XRgba g_Exr[2][4] = {{{255, 255, 255, 64}, {0, 0, 0, 255}, {0, 7, 225, 255}, {124, 124, 124, 0}},
                           {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {124, 203, 255, 255}}};

struct XFormatRow
{
    const char* m_Name;
    const char* m_File;
    const XRgba (*m_Picture)[4];
    bool m_Alpha;    // the picture's alpha; otherwise 255 everywhere
    int m_Scale;     // each picture pixel a block of this side (lossy JPEG, the TX levels)
    int m_Tolerance; // per channel, for JPEG
};

void PrintTo(const XFormatRow& row, std::ostream* os)
{
    *os << row.m_Name;
}

const XFormatRow g_Rows[] = {
    {"Png8Bit", "rgb8.png", g_Colour, false, 1, 0},
    {"Png16BitRounded", "rgba16.png", g_Colour, true, 1, 0},
    {"PngPalette", "palette.png", g_Colour, false, 1, 0},
    {"PngGreyAlpha", "grey-alpha.png", g_Grey, true, 1, 0},
    {"PngInterlaced", "interlaced.png", g_Colour, true, 1, 0},
    {"JpegBaseline", "baseline.jpg", g_Colour, false, 8, 12},
    {"JpegProgressive", "progressive.jpg", g_Colour, false, 8, 12},
    {"JpegCmyk", "cmyk.jpg", g_Colour, false, 8, 12},
    {"TiffStripOfOneRow", "strip.tif", g_Colour, false, 1, 0},
    {"TiffTiled16BitRounded", "tiled.tif", g_Colour, true, 1, 0},
    {"TiffLzw", "lzw.tif", g_Colour, true, 1, 0},
    {"TiffPaletteConverted", "palette.tif", g_Colour, false, 1, 0},
    {"TiffFloat", "float.tif", g_Colour, false, 1, 0},
    {"TiffHalfFloat", "half.tif", g_Colour, false, 1, 0},
    {"TxFirstOfAMipChain", "mip.tx", g_Colour, false, 4, 0},
    {"ExrHalf", "half-rgb.exr", g_Exr, false, 1, 0},
    {"ExrHalfAlpha", "half-rgba.exr", g_Exr, true, 1, 0},
    {"ExrFloat", "float-rgb.exr", g_Exr, false, 1, 0},
    {"ExrFloatAlpha", "float-rgba.exr", g_Exr, true, 1, 0},
    {"ExrLuminanceAsGrey", "grey.exr", g_ExrGrey, false, 1, 0},
    {"TgaRle", "rle.tga", g_Colour, true, 1, 0},
    {"Bmp", "rgb.bmp", g_Colour, false, 1, 0},
    {"Psd", "rgb.psd", g_Colour, false, 1, 0},
    {"GifPalette", "palette.gif", g_Colour, false, 1, 0},
};

class ImageFormat : public testing::TestWithParam<XFormatRow>
{
};

TEST_P(ImageFormat, ProbePixelsBottomRowFirstAndAlpha)
{
    const XFormatRow& row = GetParam();
    MImage image;
    ASSERT_EQ(image.readFromFile((std::string(TEST_DATA_DIR) + "/images/" + row.m_File).c_str()), MS::kSuccess);
    unsigned width = 0, height = 0;
    image.getSize(width, height);
    ASSERT_EQ(width, 4u * row.m_Scale);
    ASSERT_EQ(height, 2u * row.m_Scale);
    const unsigned char* pixels = image.pixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // the middle of the pixel's block, away from the lossy formats' blurred edges
            const size_t at = 4 * (size_t(y * row.m_Scale + row.m_Scale / 2) * width + x * row.m_Scale + row.m_Scale / 2);
            const XRgba& e = row.m_Picture[y][x];
            const int got[4] = {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
            const int want[4] = {e.r, e.g, e.b, row.m_Alpha ? e.a : 255};
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(got[c], want[c], row.m_Tolerance) << "pixel " << x << "," << y << " channel " << c;
        }
    // what the exporter asks of alpha: the same in every pixel, or not
    bool varies = false;
    for (size_t i = 1; i < size_t(width) * height; ++i)
        varies = varies || pixels[4 * i + 3] != pixels[3];
    EXPECT_EQ(varies, row.m_Alpha);
}

// Photoshop keeps partly transparent colours blended over white, and the blend is undone; a
// file not blended so (ImageMagick's) comes out clamped, not wrapped around.
TEST(ImageFormatPsd, WhiteMatteTakenOutAndClamped)
{
    MImage image;
    ASSERT_EQ(image.readFromFile(TEST_DATA_DIR "/images/rgba.psd"), MS::kSuccess);
    const unsigned char* p = image.pixels();
    // (0, 0): white at alpha 128 stays white; (2, 0): grey 128 at alpha 64 unblends to
    // 128 * 255 / 64 - 255 * (255 / 64 - 1), below 0
    const XRgba want[2] = {{255, 255, 255, 128}, {0, 0, 0, 64}};
    for (int i = 0; i < 2; ++i)
    {
        const unsigned char* px = p + 4 * (i == 0 ? 0 : 2);
        EXPECT_EQ(px[0], want[i].r);
        EXPECT_EQ(px[1], want[i].g);
        EXPECT_EQ(px[2], want[i].b);
        EXPECT_EQ(px[3], want[i].a);
    }
    EXPECT_EQ(p[4 * 7 + 0], 18); // an opaque pixel as stored (P, top right)
}

// A cut file is refused, or, where all that the image needs comes first (a TX's first level, a
// TGA without its footer), decodes to exactly the pixels of the whole file: never a torn image.
TEST_P(ImageFormat, EveryCutIsRefusedOrDecodesWhole)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/images/" + GetParam().m_File, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data());
    XImagePixels whole, cut;
    std::string detail;
    ASSERT_EQ(DecodeImage(bytes, file.size(), whole, detail), XImageFault::kNone) << detail;
    const size_t wholeBytes = size_t(whole.m_Width) * whole.m_Height * 4;
    for (size_t size = 0; size < file.size(); ++size)
    {
        const XImageFault fault = DecodeImage(bytes, size, cut, detail);
        if (fault != XImageFault::kNone)
        {
            EXPECT_EQ(cut.m_Data, nullptr);
            continue;
        }
        ASSERT_TRUE(cut.m_Width == whole.m_Width && cut.m_Height == whole.m_Height) << "cut at " << size;
        ASSERT_EQ(std::memcmp(cut.m_Data.get(), whole.m_Data.get(), wholeBytes), 0) << "cut at " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImageFormat, testing::ValuesIn(g_Rows),
                         [](const testing::TestParamInfo<XFormatRow>& row) { return std::string(row.param.m_Name); });
} // namespace
