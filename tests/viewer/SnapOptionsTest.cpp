// scenesnap's command line and its PNG files, without any OpenGL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/Picture.h"
#include "viewer/SnapOptions.h"

namespace
{
// Puts a program name in front, because ParseSnapOptions takes its arguments as main does. The
// list is a copy, so the insertion leaves a caller's table row as it was.
bool Parse(std::vector<const char*> args, XSnapOptions& options, std::string& error)
{
    args.insert(args.begin(), "scenesnap");
    return ParseSnapOptions(int(args.size()), args.data(), options, error);
}

// Returns a new directory, or an empty string when mkdtemp fails. mkdtemp writes the chosen name
// over the X characters, so it needs a writable array and not a literal. The caller has to remove
// the directory.
std::string FreshDirectory()
{
    char name[] = "/tmp/viewer-test-XXXXXX";
    return mkdtemp(name) ? name : "";
}
} // namespace

TEST(SnapOptions, DefaultsAreTheViewersCamera)
{
    XSnapOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"a.txt", "a.png"}, options, error)) << error;
    EXPECT_EQ(options.m_Scene, "a.txt");
    EXPECT_EQ(options.m_Output, "a.png");
    EXPECT_EQ(options.m_Width, 640);
    EXPECT_EQ(options.m_Height, 480);
    EXPECT_EQ(options.m_Zoom, 15.0f);
    EXPECT_EQ(options.m_RotX, 0.0f);
    EXPECT_EQ(options.m_RotY, 0.001f);
    EXPECT_EQ(options.m_PanX, 0.0f);
    EXPECT_EQ(options.m_PanY, 0.0f);
    EXPECT_TRUE(options.m_Reference.empty());
    EXPECT_FALSE(options.m_ZoomOrPanGiven); // so a scene that does not fit starts framed
    EXPECT_FALSE(options.m_Fit);
    EXPECT_FALSE(options.m_PerFace);
}

// Flags and options may stand before, between and after the two file names; the first free
// argument is still the scene and the second the output.
TEST(SnapOptions, FramingAndThePerFacePath)
{
    XSnapOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--fit", "a.txt", "--rotx", "5", "a.png", "--per-face"}, options, error)) << error;
    EXPECT_TRUE(options.m_Fit);
    EXPECT_TRUE(options.m_PerFace);
    EXPECT_FALSE(options.m_ZoomOrPanGiven);
    EXPECT_EQ(options.m_RotX, 5.0f);
    for (const char* given : {"--zoom=15", "--pan=0,0"})
    {
        ASSERT_TRUE(Parse({"a.txt", "a.png", given}, options, error)) << error;
        EXPECT_TRUE(options.m_ZoomOrPanGiven) << given; // even the defaults' values, as given
    }
}

// The values -30.5 and -1.25,2 follow their option after a space, so a leading minus there must be
// read as part of the value and not as a new option. The numbers are exact in binary, which is why
// plain equality works for the floats.
TEST(SnapOptions, EveryOptionInBothSpellings)
{
    XSnapOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--size", "64x48", "--zoom=20", "a.txt", "--rotx", "-30.5", "--roty=1e1", "--pan",
                       "-1.25,2", "a.png", "--compare", "ref.png", "--threshold=2.5"},
                      options, error))
        << error;
    EXPECT_EQ(options.m_Width, 64);
    EXPECT_EQ(options.m_Height, 48);
    EXPECT_EQ(options.m_Zoom, 20.0f);
    EXPECT_EQ(options.m_RotX, -30.5f);
    EXPECT_EQ(options.m_RotY, 10.0f);
    EXPECT_EQ(options.m_PanX, -1.25f);
    EXPECT_EQ(options.m_PanY, 2.0f);
    EXPECT_EQ(options.m_Reference, "ref.png");
    EXPECT_EQ(options.m_Threshold, 2.5);
    EXPECT_EQ(options.m_Scene, "a.txt");
    EXPECT_EQ(options.m_Output, "a.png");
}

// Compares the whole message, so its wording and the quoted value are fixed here too. Some rows
// sit at a limit: 1e40 is beyond the largest float, about 3.4e38, and a threshold of 256 is more
// than two 8-bit channels can differ. The --fit conflict is tried in both orders, since it must
// not depend on which option comes first.
TEST(SnapOptions, BadCommandLinesNameTheirFault)
{
    struct
    {
        std::vector<const char*> m_Args;
        const char* m_Error;
    } const cases[] = {
        {{}, "missing SCENEFILE and OUT.png"},
        {{"a.txt"}, "missing OUT.png"},
        {{"a.txt", "a.png", "b.png"}, "unexpected argument \"b.png\""},
        {{"a.txt", "a.png", "--zoo", "3"}, "unknown option --zoo"},
        {{"a.txt", "a.png", "--zoom"}, "--zoom needs a value"},
        {{"a.txt", "a.png", "--zoom", "1,5"}, "bad value \"1,5\" for --zoom"}, // a comma-decimal habit
        {{"a.txt", "a.png", "--zoom", "nan"}, "bad value \"nan\" for --zoom"},
        {{"a.txt", "a.png", "--rotx", "1e40"}, "bad value \"1e40\" for --rotx"},
        {{"a.txt", "a.png", "--roty", ""}, "bad value \"\" for --roty"},
        {{"a.txt", "a.png", "--size", "0x10"}, "bad value \"0x10\" for --size"},
        {{"a.txt", "a.png", "--size", "640"}, "bad value \"640\" for --size"},
        {{"a.txt", "a.png", "--size", "8193x10"}, "bad value \"8193x10\" for --size"},
        {{"a.txt", "a.png", "--size", "64x48x2"}, "bad value \"64x48x2\" for --size"},
        {{"a.txt", "a.png", "--pan", "1"}, "bad value \"1\" for --pan"},
        {{"a.txt", "a.png", "--pan", "1,"}, "bad value \"1,\" for --pan"},
        {{"a.txt", "a.png", "--compare="}, "bad value \"\" for --compare"},
        {{"a.txt", "a.png", "--compare", "r.png", "--threshold", "-1"}, "bad value \"-1\" for --threshold"},
        {{"a.txt", "a.png", "--compare", "r.png", "--threshold", "256"}, "bad value \"256\" for --threshold"},
        {{"a.txt", "a.png", "--threshold", "1"}, "--threshold needs --compare"},
        {{"a.txt", "a.png", "--fit", "--zoom", "3"},
         "--fit chooses zoom and pan itself: drop --zoom and --pan"},
        {{"a.txt", "a.png", "--pan", "1,1", "--fit"},
         "--fit chooses zoom and pan itself: drop --zoom and --pan"},
        {{"a.txt", "a.png", "--fit=yes"}, "--fit takes no value"},
        {{"a.txt", "a.png", "--per-face=1"}, "--per-face takes no value"},
    };
    for (const auto& c : cases)
    {
        // The rows have no label, so the joined arguments identify the row in a failure message.
        std::string joined;
        for (const char* a : c.m_Args)
            joined += std::string(" ") + a;
        SCOPED_TRACE(joined);
        // New objects for each row, so that nothing a refused command line has already set reaches
        // the next one.
        XSnapOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.m_Args, options, error));
        EXPECT_EQ(error, c.m_Error);
    }
}

// OpenGL hands rows bottom first with alpha; a PNG holds them top first without.
TEST(Picture, FromGlFlipsRowsAndDropsAlpha)
{
    const unsigned char rgba[] = {1, 2,  3,  4,  5,  6,  7,  8, // bottom row
                                  9, 10, 11, 12, 13, 14, 15, 16};
    // The bytes are numbered in order, so the result shows where each came from: 9 to 15 now lead,
    // and the alpha bytes 4, 8, 12 and 16 are gone.
    XPicture picture = PictureFromGl(rgba, 2, 2);
    EXPECT_EQ(picture.m_Rgb, (std::vector<unsigned char>{9, 10, 11, 13, 14, 15, 1, 2, 3, 5, 6, 7}));
}

TEST(Picture, PngRoundTripAndDifference)
{
    std::string dir = FreshDirectory();
    ASSERT_FALSE(dir.empty());
    XPicture written;
    written.m_Width = 3;
    written.m_Height = 2;
    // 3 x 2 pixels of 3 channels make 18 bytes. A row is 9 bytes, not a multiple of 4, so any
    // padding between rows would shift the second one.
    written.m_Rgb = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 255, 254, 253};
    std::string name = dir + "/p.png";
    ASSERT_TRUE(WritePng(name.c_str(), written));
    XPicture read;
    ASSERT_TRUE(ReadPng(name.c_str(), read));
    EXPECT_EQ(read.m_Width, 3);
    EXPECT_EQ(read.m_Height, 2);
    EXPECT_EQ(read.m_Rgb, written.m_Rgb);
    EXPECT_EQ(MeanAbsoluteDifference(read, written), 0.0);

    // 18 channels; one off by 9 and one by 255 - 0: (9 + 255) / 18
    read.m_Rgb[4] += 9;
    read.m_Rgb[17] = 0;
    read.m_Rgb[15] = 255;
    // Index 4 went from 40 to 49 and index 17 from 253 to 0, while index 15 held 255 already. The
    // sum is 9 + 253 = 262 over 18 channels, about 14.56.
    EXPECT_DOUBLE_EQ(MeanAbsoluteDifference(read, written), (9.0 + 253.0) / 18.0);
    std::system(("rm -rf " + dir).c_str());
}

TEST(Picture, WriteAndReadFailuresAreReported)
{
    XPicture picture;
    picture.m_Width = picture.m_Height = 64;
    // The data matches the stated size, so the refusals below come from the file and not from the
    // picture.
    picture.m_Rgb.assign(64 * 64 * 3, 7);
    EXPECT_FALSE(WritePng("/nonexistent-folder/p.png", picture));
    EXPECT_FALSE(WritePng("/dev/full", picture)); // opens, then every write fails
    XPicture read;
    EXPECT_FALSE(ReadPng("/nonexistent-folder/p.png", read));
    // This file exists and can be opened, so the refusal has to come from its contents.
    EXPECT_FALSE(ReadPng(TEST_DATA_DIR "/viewer/corner.txt", read)); // not a picture
}
