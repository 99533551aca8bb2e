// Scenes assembled from referenced files, exported by the real sceneexport from inside a copy
// of the fixture project (so warnings name files as the project does) and compared in full
// with the records and the warnings written out by hand.
#include "Run.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Each row of g_Cases names one scene of the fixture project. The test copies the project to a
// temporary folder, exports the scene from the copy's root, then compares the scene text with the
// file in expected/ and standard error with the text in the row. The expected records are read
// from the source tree, so nothing a run writes can alter them.
const std::string g_Project = std::string(TEST_DATA_DIR) + "/maya/references";

// One scene to export. m_Scene also becomes the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ReferenceCase
{
    const char* m_Scene; // scenes/NAME.ma, records expected/NAME.scene
    const char* m_Shows;
    const char* m_Stderr;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out)
{
    *out << c.m_Scene;
}

// The warnings are compared whole, so their order counts as well as their wording. Paths inside
// the project appear relative to its root, while a reference that was not read is quoted with the
// path saved in the scene. In the loop case loopA.ma is read as a: and loopB.ma as a:b:, and the
// chain stops at a:b:aRN, which would open loopA.ma again.
const ReferenceCase g_Cases[] = {
    {"set",
     "robot.ma twice (robotA, robotB) and table.ma with a nested leg.ma, found by the tails of paths from "
     "another machine (assets/robot.ma, not the scenes/robot.ma beside the scene); the main file's meshes "
     "and "
     "shaders first, then each reference's; the shared default cameras and lambert1 once; robotA moved to x "
     "10 "
     "and reassigned to its rust, robotB reparented under the stage (z 5) and assigned the set's paint "
     "through "
     "a placeholder, the set's floor assigned robotA's steel the same way; table.ma in metres (a 2 cm board "
     "at "
     "z -10) moving its leg by 0.05 m; an edit and a placeholder on nodes robot.ma lacks",
     "assets/robot.ma:16: no node named robotA:shoulder\n"
     "assets/robot.ma:16: no node named robotB:shoulder\n"
     "scenes/set.ma:26: reference robotARN: 2 edits ignored, their nodes do not exist: |robotA:ghost and "
     "others\n"},
    {"missing",
     "a reference found nowhere: the scene's own mesh as it is, its assignment through the reference's "
     "placeholder left unresolved",
     "scenes/missing.ma:5: reference ghostRN: cannot find D:/nowhere/ghost.ma; its nodes are missing\n"},
    {"binary", "a .mb and an .fbx reference are not read",
     "scenes/binary.ma:6: reference robotRN: only Maya ASCII files are read, not mayaBinary: "
     "C:/Users/someone/MyGame/assets/robot.mb\n"
     "scenes/binary.ma:7: reference chairRN: only Maya ASCII files are read, not FBX: "
     "C:/Users/someone/MyGame/assets/chair.fbx\n"},
    {"loop", "loopA.ma and loopB.ma reference each other: each is read once (a:, a:b:)",
     "assets/loopB.ma:4: reference a:b:aRN: assets/loopA.ma is already being read: the references form a "
     "loop; "
     "not read again\n"},
    {"unloaded",
     "a reference saved unloaded (-dr 1 on its preload line) stays unloaded, its edits kept aside",
     "scenes/unloaded.ma:5: reference robotRN: saved unloaded; C:/Users/someone/MyGame/assets/robot.ma is "
     "not "
     "read\n"},
};

class References : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(References, ExportedRecordsAndWarningsMatchTheHandWrittenOnes)
{
    const ReferenceCase& c = GetParam();
    SCOPED_TRACE(c.m_Shows);
    // the project copied whole, so that nothing lands in the source tree
    XTempFolder folder;
    // The target folder exists already, so the project's contents land directly in it and scenes/
    // and assets/ sit at its top.
    std::filesystem::copy(g_Project, folder.Path(), std::filesystem::copy_options::recursive);
    // The scene is given as a relative path on purpose: an absolute one would bring the temporary
    // folder's random name into the warnings, and no fixed text could match them.
    XRun run = RunExporter({std::string("scenes/") + c.m_Scene + ".ma", "out.scn"}, folder.Path());
    // Holds for every row: a reference that is missing, unreadable, looping or unloaded costs a
    // warning, never the export.
    EXPECT_EQ(run.m_Status, 0) << run.m_Stderr;
    EXPECT_EQ(ReadFile(folder / "out.scn"), ReadFile(g_Project + "/expected/" + c.m_Scene + ".scene"));
    EXPECT_EQ(run.m_Stderr, c.m_Stderr);
}

INSTANTIATE_TEST_SUITE_P(Exporter, References, ::testing::ValuesIn(g_Cases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& param)
                         { return std::string(param.param.m_Scene); });
} // namespace
