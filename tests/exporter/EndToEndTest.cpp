// Every sample Maya scene (those of references/ with the files they reference) and the bundled
// example, exported by sceneexport and read back by the viewer's own loader: the scene text and
// the pack must both load whole.
#include "Run.h"

#include "scene/Model.h"
#include "scene/TextureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// What the viewer's loader makes of an exported pair; the loader's echo goes to `echo`.
void ExpectViewerReadsBack(const std::string& scene, const std::string& pack, std::string& echo)
{
    std::string text = ReadFile(scene);
    ASSERT_FALSE(text.empty());
    for (const char* bad : {"nan", "inf"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;
    XModel model;
    std::istringstream in(text);
    std::ostringstream out;
    EXPECT_TRUE(model.Read(in, out));
    echo = out.str();
    EXPECT_EQ(echo.find("Could not"), std::string::npos) << echo;
    XTextureFile textures;
    EXPECT_TRUE(textures.Load(pack.c_str()));
}

TEST(EndToEnd, EverySampleSceneExportsAndReadsBack)
{
    if (!std::filesystem::is_directory(SAMPLES_DIR))
        GTEST_SKIP() << "no sample scenes at " << SAMPLES_DIR;
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SAMPLES_DIR))
    {
        if (entry.path().extension() != ".ma")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++scenes;
        XTempFolder folder;
        XRun run = RunExporter({entry.path().string(), folder / "out.scn"}, folder.Path());
        EXPECT_EQ(run.m_Status, 0) << run.m_Stderr;
        std::string echo;
        ExpectViewerReadsBack(folder / "out.scn", folder / "out.tex", echo);
    }
    EXPECT_GT(scenes, 0);
}

TEST(EndToEnd, EverySampleSceneWithReferencesExportsAndReadsBack)
{
    const std::string folder = std::string(SAMPLES_DIR) + "/references";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no sample scenes at " << folder;
    int scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.path().extension() != ".ma" ||
            ReadFile(entry.path().string()).find("\nfile -r ") == std::string::npos)
            continue;
        SCOPED_TRACE(entry.path().string());
        ++scenes;
        XTempFolder out;
        XRun run = RunExporter({entry.path().string(), out / "out.scn"}, out.Path());
        EXPECT_EQ(run.m_Status, 0) << run.m_Stderr;
        // every file these scenes reference lies in their project
        for (const std::string& line : Lines(run.m_Stderr))
        {
            const bool lost = line.find(": reference ") != std::string::npos &&
                              line.find("cannot find") != std::string::npos;
            EXPECT_FALSE(lost) << line;
        }
        std::string echo;
        ExpectViewerReadsBack(out / "out.scn", out / "out.tex", echo);
    }
    EXPECT_GT(scenes, 0);
}

TEST(EndToEnd, ExampleSceneExportsItsTexturesMaterialsMeshesAndLights)
{
    XTempFolder folder;
    std::filesystem::copy_file(EXAMPLES_DIR "/room.ma", folder / "room.ma");
    ASSERT_EQ(RunProgram(MAKE_EXAMPLE_TEXTURES, {folder.Path()}, folder.Path()).m_Status, 0);
    XRun run = RunExporter({"room.ma", "room.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    // bricks.png is 200 x 120; glass.png is 64 x 64 with alpha
    EXPECT_EQ(run.m_Stderr, "Warning image not power of 2. Resizing to (256,256)\n");
    std::string pack = ReadFile(folder / "room.tex");
    ASSERT_EQ(pack.size(), 2 + 2 + 256 * 256 * 3 + 2 + 64 * 64 * 4);
    EXPECT_EQ(pack.substr(0, 4), std::string("\x02\x00\x88\x02", 4));
    EXPECT_EQ(pack.substr(4 + 256 * 256 * 3, 2), std::string("\x66\x03", 2));

    std::string echo;
    ExpectViewerReadsBack(folder / "room.scn", folder / "room.tex", echo);
    // lambert1 first, then the file's shaders; four mesh records for three shapes
    EXPECT_EQ(echo, "LAMBERT\nLAMBERT\nPHONG\nBLINN\nLAMBERT\nMESH\nMESH\nMESH\nMESH\nLIGHT\nLIGHT\n");
    std::string text = ReadFile(folder / "room.scn");
    EXPECT_NE(
        text.find("LAMBERT floorMat\n\tambientColor 0.3 0.3 0.3 1 tex= 0\n\tcolor 0.6 0.6 0.6 1 tex= 1\n"),
        std::string::npos);
    EXPECT_NE(text.find("\tcolor 0.6 0.6 0.6 1 tex= 2\n"), std::string::npos);
}
} // namespace
