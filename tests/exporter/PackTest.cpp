// The texture pack written by sceneexport for scenes whose images the test draws itself:
// sizes, resizing and its warning, RGB against RGBA, unreadable images and the count limit.
#include "Run.h"

#include <gtest/gtest.h>

namespace
{
// The tests draw PNGs, write a scene of g_Head plus FileNode lines beside them, run sceneexport in
// that folder and check out.tex against the pack layout: a two-byte count, low byte first, then
// two header bytes and the pixels of each texture. PackImages runs one image per row of g_Images,
// while the Pack tests cover no texture, byte order, a missing image and the count limit. Scenes
// name their images by bare file name, so the exporter has to run inside the folder that holds
// them.
const std::string g_Head =
    "//Maya ASCII 2020 scene\nrequires maya \"2020\";\ncurrentUnit -l centimeter -a degree -t film;\n";

std::string FileNode(int k, const std::string& image)
{
    return "createNode file -n \"file" + std::to_string(k) + "\";\n\tsetAttr \".ftn\" -type \"string\" \"" +
           image + "\";\n";
}

// A uniform image, with one pixel's alpha changed when oddAlpha >= 0.
std::vector<unsigned char> Uniform(int width, int height, unsigned char alpha, int oddAlpha = -1)
{
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        rgba[i] = 10;
        rgba[i + 1] = 20;
        rgba[i + 2] = 30;
        rgba[i + 3] = alpha;
    }
    // oddAlpha counts pixels row by row: 5 in a 4 x 2 image is the second pixel of the second row,
    // and its alpha is byte 5 * 4 + 3 = 23. Flipping the top bit gives a different value whatever
    // alpha is: 255 becomes 127, 0 becomes 128.
    if (oddAlpha >= 0)
        rgba[size_t(oddAlpha) * 4 + 3] = alpha ^ 0x80;
    return rgba;
}

// Builds the string byte by byte rather than from a literal, so zero bytes are kept and values
// above 127, such as 0xFF, can be written as plain ints.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string text;
    for (int b : bytes)
        text.push_back(char(b));
    return text;
}

struct ImageCase
{
    const char* m_Name;
    int m_Width, m_Height;
    unsigned char m_Alpha;
    int m_OddAlpha; // pixel whose alpha differs, -1 for none
    int m_Header0, m_Header1;
    size_t m_StoredPixels; // width x height after resizing
    const char* m_Warning; // "" for none
};

void PrintTo(const ImageCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

// For 300 x 512 the stored size is 256 x 512, so the header is 8 + 16 * 9 = 0x98; a side that is
// already acceptable keeps its length. The 1 x 1 and 2048 rows show that being a power of 2 is not
// enough, and 1024 is still kept. The last two rows fix what makes an image RGBA: an alpha that
// varies between pixels, not one that merely differs from 255.
const ImageCase g_Images[] = {
    // first header byte: width exponent + 16 * height exponent; second: bytes per pixel - 1
    {"Side300Resized", 300, 512, 255, -1, 0x98, 0x02, 256 * 512,
     "Warning image not power of 2. Resizing to (256,512)\n"},
    {"Height3Resized", 512, 3, 255, -1, 0x89, 0x02, 512 * 256,
     "Warning image not power of 2. Resizing to (512,256)\n"},
    {"OnePixelResized", 1, 1, 255, -1, 0x88, 0x02, 256 * 256,
     "Warning image not power of 2. Resizing to (256,256)\n"},
    {"Side2048Resized", 2048, 2048, 255, -1, 0x88, 0x02, 256 * 256,
     "Warning image not power of 2. Resizing to (256,256)\n"},
    {"Side1024Kept", 1024, 1024, 255, -1, 0xAA, 0x02, 1024 * 1024, ""},
    {"AlphaZeroEverywhereIsRgb", 4, 2, 0, -1, 0x12, 0x02, 8, ""},
    {"OneDifferentAlphaIsRgba", 4, 2, 255, 5, 0x12, 0x03, 8, ""},
};

class PackImages : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P(PackImages, StoredSizeFormatAndWarning)
{
    const ImageCase& c = GetParam();
    XTempFolder folder;
    ASSERT_TRUE(WritePng(folder / "image.png", c.m_Width, c.m_Height,
                         Uniform(c.m_Width, c.m_Height, c.m_Alpha, c.m_OddAlpha)));
    WriteFile(folder / "scene.ma", g_Head + FileNode(1, "image.png"));
    XRun run = RunExporter({"scene.ma", "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    EXPECT_EQ(run.m_Stderr, c.m_Warning);

    std::string pack = ReadFile(folder / "out.tex");
    size_t bytesPerPixel = c.m_Header1 + 1;
    // Stops the test on a wrong size, because substr below throws when its start lies past the end
    // of a short pack.
    ASSERT_EQ(pack.size(), 2 + 2 + c.m_StoredPixels * bytesPerPixel);
    EXPECT_EQ(pack.substr(0, 4), Bytes({1, 0, c.m_Header0, c.m_Header1}));
    // a uniform colour stays itself through resampling
    EXPECT_EQ(pack.substr(4, 3), Bytes({10, 20, 30}));
    // The last pixel starts bytesPerPixel before the end; only its three colour bytes are
    // compared, so the same line serves RGB and RGBA.
    EXPECT_EQ(pack.substr(pack.size() - bytesPerPixel, 3), Bytes({10, 20, 30}));
}

INSTANTIATE_TEST_SUITE_P(Exporter, PackImages, ::testing::ValuesIn(g_Images),
                         [](const ::testing::TestParamInfo<ImageCase>& param)
                         { return std::string(param.param.m_Name); });

// The pack is written even when there is nothing to put in it, so a scene always comes with its
// .tex file.
TEST(Pack, SceneWithoutTexturesIsTheCountZero)
{
    XTempFolder folder;
    WriteFile(folder / "scene.ma", g_Head);
    XRun run = RunExporter({"scene.ma", "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    EXPECT_EQ(ReadFile(folder / "out.tex"), Bytes({0, 0}));
}

TEST(Pack, PixelBytesInOrderBottomRowFirstAlphaDroppedOrKept)
{
    // Top row first as drawn: the image source hands the bottom row first, and the pack
    // keeps its order.
    XTempFolder folder;
    ASSERT_TRUE(
        WritePng(folder / "rgb.png", 2, 2, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
    ASSERT_TRUE(WritePng(folder / "rgba.png", 2, 2, {1, 2, 3, 40, 4, 5, 6, 50, 7, 8, 9, 60, 10, 11, 12, 70}));
    WriteFile(folder / "scene.ma", g_Head + FileNode(1, "rgb.png") + FileNode(2, "rgba.png"));
    XRun run = RunExporter({"scene.ma", "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    // Each 2 x 2 image has header 0x11, exponent 1 for both sides. The bottom row, 7 to 12,
    // precedes the top row, 1 to 6. The first image has alpha 255 throughout and takes 12 bytes;
    // the second has varying alphas and takes 16.
    EXPECT_EQ(ReadFile(folder / "out.tex"),
              Bytes({2,    0,    0x11, 0x02, 7, 8,  9,  10, 11, 12, 1, 2, 3, 4,  5, 6, //
                     0x11, 0x03, 7,    8,    9, 60, 10, 11, 12, 70, 1, 2, 3, 40, 4, 5, 6, 50}));
}

TEST(Pack, UnreadableFirstImageKeepsTheSecondAtNumberTwo)
{
    XTempFolder folder;
    ASSERT_TRUE(WritePng(folder / "ok.png", 2, 2, Uniform(2, 2, 255)));
    // The material uses the second file node. Were the unreadable first one skipped instead of
    // given a placeholder entry, the textures would shift and tex= 2 would point past the end of
    // the pack.
    WriteFile(folder / "scene.ma",
              g_Head + FileNode(1, "nothere.png") + FileNode(2, "ok.png") +
                  "createNode lambert -n \"user\";\nconnectAttr \"file2.oc\" \"user.c\";\n");
    XRun run = RunExporter({"scene.ma", "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    // the unreadable entry is a 1 x 1 alpha image: zero header, one pixel byte
    EXPECT_EQ(ReadFile(folder / "out.tex"),
              Bytes({2, 0, 0, 0, 0xFF, 0x11, 0x02, 10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}));
    EXPECT_NE(ReadFile(folder / "out.scn")
                  .find("LAMBERT user\n\tambientColor 0 0 0 1 tex= 0\n\tcolor 0.6 0.6 0.6 1 tex= 2\n"),
              std::string::npos);
    // one line, from the image reader: node, path tried, reason
    EXPECT_EQ(run.m_Stderr, "scene.ma:4: file texture file1: nothere.png: not found\n");
}

// The count field has two bytes, so 65535 (0xFF 0xFF) is the largest number it can hold. Going
// over it is a warning and not a failure: the exit status stays 0.
TEST(Pack, MoreThan65535TexturesKeepsTheFirst65535AndSaysHowManyWereLeftOut)
{
    XTempFolder folder;
    ASSERT_TRUE(WritePng(folder / "t.png", 2, 2, Uniform(2, 2, 255)));
    std::string scene = g_Head;
    const int count = 65537;
    for (int k = 1; k <= count; ++k)
        scene += FileNode(k, "t.png");
    // The two materials sit on either side of the limit: file65535 is the last texture kept and
    // file65536 the first left out, which must fall back to 0, no texture, rather than to a number
    // the pack lacks.
    scene += "createNode lambert -n \"kept\";\nconnectAttr \"file65535.oc\" \"kept.c\";\n"
             "createNode lambert -n \"dropped\";\nconnectAttr \"file65536.oc\" \"dropped.c\";\n";
    WriteFile(folder / "scene.ma", scene);
    XRun run = RunExporter({"scene.ma", "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    EXPECT_EQ(run.m_Stderr, "Warning 2 file textures left out: a texture pack holds at most 65535\n");
    std::string pack = ReadFile(folder / "out.tex");
    // Every entry is 2 header bytes plus 2 * 2 * 3 = 12 pixel bytes, 917492 bytes in all with the
    // count.
    ASSERT_EQ(pack.size(), 2 + 65535 * (2 + 12));
    EXPECT_EQ(pack.substr(0, 4), Bytes({0xFF, 0xFF, 0x11, 0x02}));
    std::string text = ReadFile(folder / "out.scn");
    EXPECT_NE(text.find("LAMBERT kept\n\tambientColor 0 0 0 1 tex= 0\n\tcolor 0.6 0.6 0.6 1 tex= 65535\n"),
              std::string::npos);
    EXPECT_NE(text.find("LAMBERT dropped\n\tambientColor 0 0 0 1 tex= 0\n\tcolor 0.6 0.6 0.6 1 tex= 0\n"),
              std::string::npos);
}
} // namespace
