// Reading the texture pack without OpenGL: header bytes, counts, trailing bytes, every
// truncation and the header that announces more than any file could hold.
#include <gtest/gtest.h>
#include <string>
#include "scene/TextureFile.h"
#include "TestFiles.h"

namespace
{

std::string Image(unsigned char first, unsigned char second, size_t pixelBytes, char fill = 'p')
{
    return std::string{char(first), char(second)} + std::string(pixelBytes, fill);
}

std::string Pack(unsigned count, const std::string& images)
{
    return std::string{char(count & 0xff), char(count >> 8)} + images;
}

bool LoadPack(XTextureFile& pack, const std::string& bytes)
{
    TempDir dir;
    const std::string path = dir.File("p.tex");
    WriteFile(path, bytes);
    return pack.Load(path.c_str());
}

TEST(PackRead, HeaderBytesGiveSizesAndFormats)
{
    struct Row
    {
        unsigned char first, second;
        size_t width, height, bytesPerPixel;
    };
    const Row rows[] = {
        {0x12, 0x02, 4, 2, 3},     // 4 x 2 RGB: 24 bytes
        {0x11, 0x03, 2, 2, 4},     // 2 x 2 RGBA: 16 bytes
        {0x78, 0x02, 256, 128, 3}, // 256 x 128 RGB
        {0x00, 0x00, 1, 1, 1},     // the exporter's entry for an unreadable image: one byte
        {0x01, 0x01, 2, 1, 2},     // two bytes per pixel
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << int(row.first) << " " << int(row.second));
        const size_t bytes = row.width * row.height * row.bytesPerPixel;
        XTextureFile pack;
        ASSERT_TRUE(LoadPack(pack, Pack(1, Image(row.first, row.second, bytes, 'q'))));
        ASSERT_EQ(pack.Count(), 1u);
        const XTexture& t = *pack.m_Textures[0];
        EXPECT_EQ(t.m_Header.Width(), row.width);
        EXPECT_EQ(t.m_Header.Height(), row.height);
        EXPECT_EQ(t.m_Header.BytesPerPixel(), row.bytesPerPixel);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.m_Pixels), bytes), std::string(bytes, 'q'));
    }
}

TEST(PackRead, CountZeroAndTrailingBytes)
{
    XTextureFile empty;
    EXPECT_TRUE(LoadPack(empty, Pack(0, "")));
    EXPECT_EQ(empty.Count(), 0u);

    XTextureFile trailing;
    EXPECT_TRUE(LoadPack(trailing, Pack(0, "junk")));
    EXPECT_TRUE(LoadPack(trailing, Pack(1, Image(0x11, 0x03, 16) + "more bytes")));
    EXPECT_EQ(trailing.Count(), 1u);
}

TEST(PackRead, ImagesFollowEachOtherInOrder)
{
    XTextureFile pack;
    ASSERT_TRUE(LoadPack(
        pack, Pack(3, Image(0x00, 0x00, 1, 'a') + Image(0x12, 0x02, 24, 'b') + Image(0x11, 0x03, 16, 'c'))));
    ASSERT_EQ(pack.Count(), 3u);
    EXPECT_EQ(pack.m_Textures[1]->m_Header.Width(), 4u); // texture number 2
    EXPECT_EQ(pack.m_Textures[1]->m_Pixels[23], 'b');
    EXPECT_EQ(pack.m_Textures[2]->m_Pixels[0], 'c');
}

// Every prefix is a damaged pack; the whole one loads. A wrong size rule passes a one-image
// pack (trailing bytes are ignored) but fails here.
TEST(PackRead, EveryTruncationIsRejected)
{
    const std::string whole = Pack(3, Image(0x12, 0x02, 24) + Image(0x00, 0x00, 1) + Image(0x11, 0x03, 16));
    for (size_t n = 0; n < whole.size(); ++n)
    {
        XTextureFile pack;
        EXPECT_FALSE(LoadPack(pack, whole.substr(0, n))) << "prefix of " << n << " bytes";
    }
    XTextureFile pack;
    EXPECT_TRUE(LoadPack(pack, whole));
}

TEST(PackRead, DamagedFields)
{
    struct Row
    {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        // exponents 15 and 15, four bytes per pixel: 2^32 bytes announced by a tiny file
        {"HugeHeader", Pack(1, Image(0xff, 0x03, 8))},
        {"CountAboveImages", Pack(2, Image(0x11, 0x03, 16))},
        {"CountBeyondFile", Pack(65535, Image(0x00, 0x00, 1))},
        {"FormatByteTooLarge", Pack(1, Image(0x12, 0x03, 24))}, // RGBA announces 32 bytes
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        XTextureFile pack;
        EXPECT_FALSE(LoadPack(pack, row.bytes));
    }
    XTextureFile none;
    EXPECT_FALSE(none.Load("/nonexistent/p.tex"));
}

} // namespace
