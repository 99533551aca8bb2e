// sceneexport's exit statuses and messages: the command line, scenes that cannot be opened,
// targets that cannot be written, and write errors found only when a file is closed.
#include "Run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string g_Scene = std::string(TEST_DATA_DIR) + "/exporter/meshes.ma";
const std::string g_Head =
    "//Maya ASCII 2020 scene\nrequires maya \"2020\";\ncurrentUnit -l centimeter -a degree -t film;\n";

TEST(CommandLine, ThreeOrMoreArgumentsPrintUsageAndExit2)
{
    for (std::vector<std::string> args :
         {std::vector<std::string>{"a.ma", "b.scn", "c"}, {"a", "b", "c", "d"}})
    {
        SCOPED_TRACE(args.size());
        XTempFolder folder;
        XRun run = RunExporter(args, folder.Path());
        EXPECT_EQ(run.m_Status, 2);
        ASSERT_EQ(Lines(run.m_Stderr).size(), 1u) << run.m_Stderr;
        EXPECT_EQ(run.m_Stderr.rfind("usage: sceneexport", 0), 0u) << run.m_Stderr;
        EXPECT_TRUE(FolderEntries(folder.Path()).empty());
    }
}

TEST(CommandLine, SceneThatCannotBeOpenedExits1AndWritesNothing)
{
    XTempFolder folder;
    WriteFile(folder / "text.ma", "not a Maya file\n");
    for (std::string input : {folder / "missing.ma", folder / "text.ma"})
    {
        SCOPED_TRACE(input);
        XRun run = RunExporter({input, "out.scn"}, folder.Path());
        EXPECT_EQ(run.m_Status, 1);
        EXPECT_EQ(Lines(run.m_Stderr).back(), "Could not open file " + input);
        EXPECT_FALSE(Exists(folder / "out.scn"));
        EXPECT_FALSE(Exists(folder / "out.tex"));
    }
}

TEST(CommandLine, TwoArgumentsWriteBothFilesSilently)
{
    XTempFolder folder;
    XRun run = RunExporter({g_Scene, "room.scene"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0);
    EXPECT_EQ(run.m_Stderr, "");
    // the pack's name cuts three characters, not the extension
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"room.scene", "room.sctex"}));
}

TEST(CommandLine, OutputThatCannotBeOpenedExits1)
{
    XTempFolder folder;
    mkdir((folder / "adir").c_str(), 0755);
    for (std::string output : {folder / "nofolder/out.scn", folder / "adir"})
    {
        SCOPED_TRACE(output);
        XRun run = RunExporter({g_Scene, output}, folder.Path());
        EXPECT_EQ(run.m_Status, 1);
        EXPECT_EQ(run.m_Stderr, "Could not open output file " + output + "\n");
    }
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"adir"}));
}

TEST(CommandLine, OutputsThatWouldOverwriteTheInputOrEachOtherAreRefused)
{
    struct Row
    {
        const char* m_Input;
        const char* m_Output;
        const char* m_Reason;
    } rows[] = {
        {"scene.ma", "scene.ma", "the Maya scene"},
        {"scene.ma", "./scene.ma", "the Maya scene"},
        {"room.tex", "room.txt", "the Maya scene"}, // the pack's name is the input's
        {"scene.ma", "out.tex", "its own texture pack out.tex"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.m_Input) + " " + row.m_Output);
        XTempFolder folder;
        std::string scene = ReadFile(g_Scene);
        WriteFile(folder / row.m_Input, scene);
        XRun run = RunExporter({row.m_Input, row.m_Output}, folder.Path());
        EXPECT_EQ(run.m_Status, 1);
        EXPECT_EQ(run.m_Stderr, std::string("Could not open output file ") + row.m_Output +
                                    ": it would overwrite " + row.m_Reason + "\n");
        EXPECT_EQ(ReadFile(folder / row.m_Input), scene);
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{row.m_Input});
    }
}

TEST(CommandLine, PackThatCannotBeCreatedStillWritesTheSceneAndExits1)
{
    XTempFolder folder;
    mkdir((folder / "out.tex").c_str(), 0755); // the pack's name is taken by a folder
    XRun run = RunExporter({g_Scene, "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 1);
    EXPECT_EQ(run.m_Stderr, "Could not write texture pack out.tex\n");
    EXPECT_EQ(ReadFile(folder / "out.scn"), ReadFile(std::string(TEST_DATA_DIR) + "/exporter/meshes.scene"));
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"out.scn", "out.tex"}));
}

// A file size limit makes writes fail the way a full disk does.
TEST(CommandLine, SceneWriteErrorKeepsTheOldFileAndExits1)
{
    XTempFolder folder;
    WriteFile(folder / "out.scn", "old scene\n");
    XRun run = RunExporter({g_Scene, "out.scn"}, folder.Path(), 300); // the scene text is longer
    EXPECT_EQ(run.m_Status, 1);
    EXPECT_EQ(run.m_Stderr, "Could not write output file out.scn\n");
    EXPECT_EQ(ReadFile(folder / "out.scn"), "old scene\n");
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"out.scn", "out.tex"})); // no temporary left
}

TEST(CommandLine, PackWriteErrorKeepsTheOldPackWritesTheSceneAndExits1)
{
    XTempFolder folder;
    std::vector<unsigned char> pixels(64 * 64 * 4, 200); // 12 KiB as RGB
    ASSERT_TRUE(WritePng(folder / "big.png", 64, 64, pixels));
    WriteFile(folder / "scene.ma",
              g_Head + "createNode file -n \"file1\";\n\tsetAttr \".ftn\" -type \"string\" \"big.png\";\n");
    WriteFile(folder / "out.tex", "old pack");
    XRun run = RunExporter({"scene.ma", "out.scn"}, folder.Path(), 4000);
    EXPECT_EQ(run.m_Status, 1);
    EXPECT_EQ(run.m_Stderr, "Could not write texture pack out.tex\n");
    EXPECT_EQ(ReadFile(folder / "out.tex"), "old pack");
    EXPECT_NE(ReadFile(folder / "out.scn").find("LAMBERT lambert1\n"), std::string::npos);
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"big.png", "out.scn", "out.tex", "scene.ma"}));
}

TEST(CommandLine, NewFilesGetTheUsualPermissionsReplacedOnesKeepTheirsLinksStay)
{
    XTempFolder folder;
    WriteFile(folder / "old.scn", "old\n");
    chmod((folder / "old.scn").c_str(), 0640);
    WriteFile(folder / "target.scn", "target\n");
    symlink("target.scn", (folder / "link.scn").c_str());
    for (const char* name : {"new.scn", "old.scn", "link.scn"})
        ASSERT_EQ(RunExporter({g_Scene, name}, folder.Path()).m_Status, 0) << name;

    mode_t mask = umask(0);
    umask(mask);
    struct stat info;
    ASSERT_EQ(stat((folder / "new.scn").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    ASSERT_EQ(stat((folder / "old.scn").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // the link still names its file, which now holds the scene
    ASSERT_EQ(lstat((folder / "link.scn").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFile(folder / "target.scn"),
              ReadFile(std::string(TEST_DATA_DIR) + "/exporter/meshes.scene"));
}
} // namespace
