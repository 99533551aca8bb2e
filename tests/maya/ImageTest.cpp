// Images of file texture nodes: the search for the file, decoding with the bottom row first,
// alpha, resampling, and the warnings for textures that cannot be read.
#include "MayaTestUtil.h"

#include <maya/MImage.h>

namespace
{
const std::string g_Scene = TEST_DATA_DIR "/maya/textures/scenes/textures.ma";

struct XPixel
{
    int r, g, b, a;
};

void ExpectPixel(const MImage& image, unsigned int x, unsigned int y, XPixel p)
{
    unsigned int w = 0, h = 0;
    image.getSize(w, h);
    ASSERT_LT(x, w);
    ASSERT_LT(y, h);
    const unsigned char* px = image.pixels() + 4 * (y * w + x);
    EXPECT_EQ(px[0], p.r) << x << "," << y;
    EXPECT_EQ(px[1], p.g) << x << "," << y;
    EXPECT_EQ(px[2], p.b) << x << "," << y;
    EXPECT_EQ(px[3], p.a) << x << "," << y;
}

class ImageTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(OpenFile(g_Scene).m_Opened); }

    // Reads the node's image, returning what it printed.
    XOpenResult Read(const char* node, MImage& image)
    {
        XOpenResult result;
        testing::internal::CaptureStderr();
        result.m_Opened = image.readFromTextureNode(NodeNamed(node)) == MS::kSuccess;
        result.m_Lines = SplitLines(testing::internal::GetCapturedStderr());
        return result;
    }
};
} // namespace

TEST_F(ImageTest, FoundByBaseNameBottomRowFirstWithAlpha)
{
    MImage image;
    const XOpenResult result = Read("byBaseName", image);
    ASSERT_TRUE(result.m_Opened);
    EXPECT_TRUE(result.m_Lines.empty());
    unsigned int w = 0, h = 0;
    ASSERT_EQ(image.getSize(w, h), MS::kSuccess);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 3u);
    // The file's last row comes first.
    ExpectPixel(image, 0, 0, {0, 0, 0, 128});
    ExpectPixel(image, 1, 0, {128, 128, 128, 0});
    ExpectPixel(image, 0, 1, {0, 0, 255, 255});
    ExpectPixel(image, 0, 2, {255, 0, 0, 255});
    ExpectPixel(image, 1, 2, {0, 255, 0, 255});
    image.release();
    EXPECT_EQ(image.pixels(), nullptr);
    EXPECT_NE(image.getSize(w, h), MS::kSuccess);
}

TEST_F(ImageTest, RelativeToTheSceneAndTargaGainsOpaqueAlpha)
{
    MImage image;
    ASSERT_TRUE(Read("relative", image).m_Opened);
    // The TGA stores its bottom row first already: (10 20 30) (40 50 60) stay row 0.
    ExpectPixel(image, 0, 0, {10, 20, 30, 255});
    ExpectPixel(image, 1, 0, {40, 50, 60, 255});
    ExpectPixel(image, 1, 1, {100, 110, 120, 255});
}

TEST_F(ImageTest, TexturesThatCannotBeReadFailWithOneLineNamingNodePathAndReason)
{
    // the path tried: as written when nothing was found, else the file found
    const std::string found = TEST_DATA_DIR "/maya/textures/scenes/";
    const struct
    {
        const char* m_Node;
        std::string m_Line;
    } cases[] = {{"missing", g_Scene + ":9: file texture missing: C:/nowhere/missing.png: not found"},
                 {"unnamed", g_Scene + ":11: file texture unnamed: no file name"},
                 {"empty", g_Scene + ":14: file texture empty: " + found + "empty.png: empty file"},
                 {"notes", g_Scene + ":16: file texture notes: " + found + "notes.png: unknown format"},
                 // a PNG signature before text: libpng names the chunk type it read, spaces escaped
                 {"broken", g_Scene + ":12: file texture broken: " + found +
                                "broken.png: damaged ([20]is[20]: invalid chunk type)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Node);
        MImage image;
        const XOpenResult result = Read(c.m_Node, image);
        EXPECT_FALSE(result.m_Opened);
        ASSERT_EQ(result.m_Lines.size(), 1u);
        EXPECT_EQ(result.m_Lines[0], c.m_Line);
        EXPECT_EQ(image.pixels(), nullptr);
    }
    MImage image;
    EXPECT_NE(image.readFromTextureNode(NodeNamed("lambert1")), MS::kSuccess); // not a file texture
}

TEST_F(ImageTest, ResizeResamplesToTheNewSize)
{
    MImage image;
    ASSERT_TRUE(Read("relative", image).m_Opened);
    ASSERT_EQ(image.resize(4, 8, false), MS::kSuccess);
    unsigned int w = 0, h = 0;
    image.getSize(w, h);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 8u);
    // The corners keep the colours of the corners they come from (clamped edges, blurred a little).
    const unsigned char* px = image.pixels();
    EXPECT_NEAR(px[0], 10, 12);
    EXPECT_NEAR(px[4 * (8 * 4 - 1)], 100, 12);
    EXPECT_EQ(px[3], 255);
    EXPECT_NE(image.resize(8, 8, true), MS::kSuccess); // keeping the aspect ratio is not offered
    EXPECT_NE(image.resize(0, 8, false), MS::kSuccess);
    image.getSize(w, h);
    EXPECT_EQ(w, 4u);
}

TEST(Image, CreateAndSetPixels)
{
    MImage image;
    ASSERT_EQ(image.create(3, 2), MS::kSuccess);
    ExpectPixel(image, 2, 1, {0, 0, 0, 255});
    unsigned char pixels[4 * 2 * 1] = {1, 2, 3, 4, 5, 6, 7, 8};
    image.setPixels(pixels, 2, 1);
    ExpectPixel(image, 1, 0, {5, 6, 7, 8});
    EXPECT_NE(image.create(0, 5), MS::kSuccess);
}
