// Bad texture packs: each row a whole file and whether the pack loads; every prefix of a valid
// pack; names that are not packs. No row may allocate more than its file could describe.
#include <gtest/gtest.h>
#include <string>
#include "scene/TextureFile.h"
#include "tests/catalogue/Catalogue.h"

namespace
{
// Three images, texture numbers 1 to 3: 2 x 2 RGBA, 4 x 2 RGB, 1 x 2 alpha.
std::string ValidPack()
{
    std::string pack("\x03\x00", 2);
    pack += std::string("\x11\x03", 2) + std::string(16, 'a');
    pack += std::string("\x12\x02", 2) + std::string(24, 'b');
    pack += std::string("\x10\x00", 2) + std::string(2, 'c');
    return pack;
}

struct PackRow
{
    const char* name;
    std::string bytes;
    bool loads;
    size_t images;
    const char* problem; // the first fault found, which the viewer prints; nullptr when it loads
};

std::string RowName(const testing::TestParamInfo<PackRow>& row)
{
    return row.param.name;
}

void PrintTo(const PackRow& row, std::ostream* os)
{
    *os << row.name;
}

const PackRow kPackRows[] = {
    {"EmptyFile", "", false, 0, "it is empty"},
    {"HalfACount", std::string("\x01", 1), false, 0, "it ends inside its image count"},
    {"NoImages", std::string("\x00\x00", 2), true, 0, nullptr},
    // 32768 x 32768 RGBA is 2^32 bytes: 0 in 32-bit arithmetic, so a wrapping reader would
    // read nothing and accept the image.
    {"FourGigabyteImage", std::string("\x01\x00\xFF\x03", 4), false, 0,
     "its image count 1 needs at least 3 more bytes; the file holds 2 more"},
    {"FourGigabyteImageAndSomeBytes", std::string("\x01\x00\xFF\x03", 4) + std::string(64, 'x'), false, 0,
     "image 1 of 1 (32768 x 32768, 4 bytes per pixel) needs 4294967296 pixel bytes; the file holds 64 more"},
    {"ThreeGigabyteImage", std::string("\x01\x00\xFF\x02", 4) + std::string(64, 'x'), false, 0,
     "image 1 of 1 (32768 x 32768, 3 bytes per pixel) needs 3221225472 pixel bytes; the file holds 64 more"},
    {"CountAboveImages", "\x04" + ValidPack().substr(1), false, 0, "image 4 of 4 ends inside its header"},
    {"CountOfAllOnes", std::string("\xFF\xFF", 2) + std::string(300, 'x'), false, 0,
     "its image count 65535 needs at least 196605 more bytes; the file holds 300 more"},
    {"HeaderCut", std::string("\x01\x00\x11", 3), false, 0,
     "its image count 1 needs at least 3 more bytes; the file holds 1 more"},
    {"PixelsCut", std::string("\x01\x00\x11\x03", 4) + std::string(15, 'p'), false, 0,
     "image 1 of 1 (2 x 2, 4 bytes per pixel) needs 16 pixel bytes; the file holds 15 more"},
    {"TwoBytePixels", std::string("\x01\x00\x11\x01", 4) + std::string(8, 'p'), true, 1, nullptr},
    {"ReservedBitsSet", std::string("\x01\x00\x00\xFC", 4) + "p", true, 1, nullptr},
    {"TrailingBytes", ValidPack() + "trailing", true, 3, nullptr},
};

class PackCatalogue : public testing::TestWithParam<PackRow>
{
};

TEST_P(PackCatalogue, LoadsOnlyWhatTheFileHolds)
{
    const PackRow& row = GetParam();
    const std::string path = WriteScratch("row.tex", row.bytes);
    XTextureFile pack;
    ResetLargestAllocation();
    EXPECT_EQ(pack.Load(path.c_str()), row.loads);
    EXPECT_LE(LargestAllocation(), AllocationBound(row.bytes.size()));
    EXPECT_EQ(pack.m_Damaged, !row.loads); // it opened: never called missing
    EXPECT_EQ(pack.m_Problem, row.problem ? row.problem : "");
    if (row.loads)
    {
        ASSERT_EQ(pack.Count(), row.images);
        for (const XTexture* t : pack.m_Textures)
            ASSERT_NE(t, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PackCatalogue, testing::ValuesIn(kPackRows),
                         RowName);

// A reader with a wrong size rule can pass single rows, since trailing bytes are ignored, and
// still accept a cut pack.
TEST(PackCatalogue, EveryTruncationIsRejected)
{
    const std::string whole = ValidPack();
    for (size_t n = 0; n < whole.size(); ++n)
    {
        SCOPED_TRACE("first " + std::to_string(n) + " bytes");
        XTextureFile pack;
        EXPECT_FALSE(pack.Load(WriteScratch("cut.tex", whole.substr(0, n)).c_str()));
    }
    XTextureFile pack;
    ASSERT_TRUE(pack.Load(WriteScratch("whole.tex", whole).c_str()));
    ASSERT_EQ(pack.Count(), 3u);
    EXPECT_EQ(pack.m_Textures[1]->m_Header.PixelBytes(), 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.m_Textures[1]->m_Pixels), 24),
              std::string(24, 'b'));
}

TEST(PackCatalogue, NamesThatAreNotPacks)
{
    XTextureFile missing;
    EXPECT_FALSE(missing.Load((ScratchDir() + "/no-such.tex").c_str()));
    EXPECT_TRUE(missing.m_Missing);
    EXPECT_FALSE(missing.m_Damaged);
    XTextureFile directory; // fopen succeeds on a directory; the first read fails
    EXPECT_FALSE(directory.Load(ScratchDir().c_str()));
    EXPECT_FALSE(directory.m_Missing);
    EXPECT_FALSE(directory.m_Damaged);
    EXPECT_EQ(directory.m_Problem, "Is a directory");
}
} // namespace
