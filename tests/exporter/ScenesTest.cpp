// Small Maya scenes exported by the real sceneexport, compared in full with the scene text
// written out by hand beside each of them.
#include "Run.h"

#include <gtest/gtest.h>

namespace
{
// Each row of g_Scenes names a fixture pair, NAME.ma and NAME.scene. The test exports the first
// into a temporary folder, requires exit status 0, and compares the text with the second and,
// where the row asks for it, standard error too. The texture pack only has to exist here. To add a
// case, put both files in the fixture folder and add a row whose name is unique and made of
// letters, digits and underscores, since it also names the test.
struct SceneCase
{
    const char* m_Name; // fixture: NAME.ma, expected text NAME.scene
    const char* m_Shows;
    const char* m_Stderr; // nullptr: not checked (the Maya library's own warnings)
};

void PrintTo(const SceneCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

// An empty m_Stderr demands silence, while nullptr leaves the output unchecked. In the registry
// row lambert1 holds number 1, so A and B get 2 and 3, the renamed A1 gets 4 and C gets 5; 0 is
// left for faces without a material.
const SceneCase g_Scenes[] = {
    {"materials",
     "Phong 7 lines, Lambert 5, Blinn 8 after lambert1; textures on color and specularColor; "
     "a procedural texture gives 0; phongE gets no record",
     nullptr},
    {"meshes",
     "translated quad with UVs; intermediate shape and locator write nothing; no UVs: two indices; "
     "an unsupported shader gives faces 0",
     ""},
    {"instance", "one shape under two transforms: two records with their own positions and materials", ""},
    {"perface", "per-face shading groups; a face in none gets 0", ""},
    {"normals",
     "normals stay perpendicular under non-uniform scale; zero normals become the face normal or +z",
     "Warning mesh flatShape: 3 normals could not be normalised; their faces' normals (or 0 0 1) were "
     "written instead\n"
     "Warning mesh lineShape: 3 normals could not be normalised; their faces' normals (or 0 0 1) were "
     "written "
     "instead\n"
     "Warning mesh cornerShape: 1 normals could not be normalised; their faces' normals (or 0 0 1) were "
     "written instead\n"},
    {"flatten", "a scale of 0 leaves finite normals: the limit of the inverse transpose", ""},
    {"tiny", "a normal carried by a very small matrix is still normalised, not replaced", ""},
    {"huge", "a position beyond the range of floats is written as 0, never as inf",
     "Warning mesh farShape: 1 vertices beyond the range of floats were written as the origin\n"
     "Warning light awayShape: a position beyond the range of floats was written as 0\n"},
    {"partialuv", "a corner without a UV in the current set gets texture coordinate 0", ""},
    // the reader warns about every mended name, with the fixture's own path
    {"names", "names holding white space are written as one token each; faces still find their material",
     nullptr},
    {"registry", "names A, B, A, C: the second A is renamed A1 with 4 and C gets 5; Red and red are two materials",
     TEST_DATA_DIR "/exporter/registry.ma:10: createNode: a node named A exists already; the new one is named A1\n"},
    {"hierarchy",
     "a parent's rotation and scale apply after the child's translation, to a mesh and a light; normals go by "
     "the inverse transpose; the current UV set is the second",
     ""},
    {"lights",
     "light under a translated group at 11 2 3, colour and intensity, records interleaved with meshes", ""},
};

class Scenes : public ::testing::TestWithParam<SceneCase>
{
};

TEST_P(Scenes, ExportedTextMatchesTheHandWrittenText)
{
    const SceneCase& c = GetParam();
    // Prints what the fixture is meant to show beside any failure below, as the name alone says
    // little.
    SCOPED_TRACE(c.m_Shows);
    XTempFolder folder;
    // The fixture is read where it lies and only the output goes to the temporary folder. Warnings
    // that quote the scene therefore carry its full path, which is why the registry row builds its
    // text from TEST_DATA_DIR.
    std::string input = std::string(TEST_DATA_DIR) + "/exporter/" + c.m_Name + ".ma";
    XRun run = RunExporter({input, folder / "out.scn"}, folder.Path());
    EXPECT_EQ(run.m_Status, 0) << run.m_Stderr;
    EXPECT_EQ(ReadFile(folder / "out.scn"),
              ReadFile(std::string(TEST_DATA_DIR) + "/exporter/" + c.m_Name + ".scene"));
    EXPECT_TRUE(Exists(folder / "out.tex"));
    // The check also keeps a null pointer from being compared with a std::string.
    if (c.m_Stderr)
    {
        EXPECT_EQ(run.m_Stderr, c.m_Stderr);
    }
}

INSTANTIATE_TEST_SUITE_P(Exporter, Scenes, ::testing::ValuesIn(g_Scenes),
                         [](const ::testing::TestParamInfo<SceneCase>& param)
                         { return std::string(param.param.m_Name); });

} // namespace
