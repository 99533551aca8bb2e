// Every real scene of ../shared/ma-samples opens, and what the API reports matches figures
// counted from the files by another route (grep and awk over their statements, noted below).
#include "MayaTestUtil.h"

#include <maya/MFnLight.h>
#include <maya/MImage.h>

#include <sys/stat.h>

namespace
{
struct XMeshFigure
{
    const char* m_Name;
    int m_Vertices; // the file's setAttr -s N ".vt" (or the last .vt index + 1)
    int m_Polygons; // the last .fc range index + 1
};

struct XSample
{
    const char* m_File;
    // createNode count of the type in the file plus the default nodes of that type the file
    // does not create again (lambert1; initialShadingGroup and initialParticleSE; the four
    // default camera transforms).
    int m_Meshes, m_Transforms, m_Lamberts, m_Blinns, m_Phongs, m_FileTextures, m_ShadingEngines, m_Lights;
    // createNode mesh without .io yes, with .vt/.fc data and no .i connection, or whose .i chain holds
    // only a primitive creator and pass-through nodes
    int m_VisibleWithGeometry;
    std::vector<const char*> m_Warnings; // pieces of the lines printed while opening, in order
    std::vector<XMeshFigure> m_MeshFigures;
};

const std::vector<XSample>& Samples()
{
    static const std::vector<XSample> samples = {
        {"objects.ma", 2, 2 + 4, 0 + 1, 0, 0, 0, 0 + 2, 0, 2, {}, {{"meshShape", 8, 6}, {"pCubeShape1", 8, 6}}},
        {"concave-1X1.ma", 3, 9, 1 + 1, 0, 0, 0, 1 + 2, 0, 1, {}, {{"pCubeShape2", 8, 6}, {"pCubeShape3", 98, 104}}},
        {"turtle_model.ma", 10, 21, 0 + 1, 6, 0, 2, 7 + 2, 0, 7, {}, {{"f_legs_geo_Shape", 1881, 1848}, {"shell_geo_Shape", 382, 366}}},
        {"lamp_UV.ma", 2, 9, 0 + 1, 0, 0, 8, 2 + 2, 2, 2, {}, {{"polySurfaceShape1", 34, 32}, {"polySurface3Shape", 42, 50}}},
        {"RobotB.ma", 28, 34, 0 + 1, 3, 1, 0, 4 + 2, 0, 28, {}, {{"Chest_GeoShape", 2159, 1933}, {"Pelvis_GeoShape", 490, 428}}},
        {"IndustrialFan.ma", 4, 15, 0 + 1, 0, 0, 0, 0 + 2, 0, 1,
         {":179: mesh pCubeShape1: construction history (ffd1)", ":241: mesh pConeShape1: construction history (polyCut1)"},
         {{"pCubeShape1", 0, 0}, {"pCylinderShape1", 42, 60}}},
    };
    return samples;
}

int Count(MFn::Type type, bool exact)
{
    int n = 0;
    for (MItDependencyNodes it(exact ? MFn::kInvalid : type); !it.isDone(); it.next())
        n += !exact || it.item().apiType() == type;
    return n;
}

class CorpusTest : public testing::TestWithParam<XSample>
{
};

TEST_P(CorpusTest, FiguresMatchTheFile)
{
    const XSample& s = GetParam();
    const std::string path = std::string(SAMPLES_DIR) + "/" + s.m_File;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        GTEST_SKIP() << "no sample scenes at " << SAMPLES_DIR;
    const XOpenResult result = OpenFile(path);
    ASSERT_TRUE(result.m_Opened);
    ASSERT_EQ(result.m_Lines.size(), s.m_Warnings.size()) << (result.m_Lines.empty() ? "" : result.m_Lines[0]);
    for (size_t i = 0; i < s.m_Warnings.size(); ++i)
        EXPECT_NE(result.m_Lines[i].find(s.m_Warnings[i]), std::string::npos) << result.m_Lines[i];

    EXPECT_EQ(Count(MFn::kMesh, true), s.m_Meshes);
    EXPECT_EQ(Count(MFn::kTransform, true), s.m_Transforms);
    EXPECT_EQ(Count(MFn::kLambert, true), s.m_Lamberts);
    EXPECT_EQ(Count(MFn::kBlinn, true), s.m_Blinns);
    EXPECT_EQ(Count(MFn::kPhong, true), s.m_Phongs);
    EXPECT_EQ(Count(MFn::kFileTexture, true), s.m_FileTextures);
    EXPECT_EQ(Count(MFn::kShadingEngine, true), s.m_ShadingEngines);
    EXPECT_EQ(Count(MFn::kLight, false), s.m_Lights);

    int visible = 0;
    for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
    {
        MFnMesh mesh(it.item());
        visible += !mesh.isIntermediateObject() && mesh.numPolygons() > 0;
        Exercise(it.item());
    }
    EXPECT_EQ(visible, s.m_VisibleWithGeometry);
    for (const XMeshFigure& figure : s.m_MeshFigures)
    {
        SCOPED_TRACE(figure.m_Name);
        MFnMesh mesh(NodeNamed(figure.m_Name));
        EXPECT_EQ(mesh.numVertices(), figure.m_Vertices);
        EXPECT_EQ(mesh.numPolygons(), figure.m_Polygons);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, CorpusTest, testing::ValuesIn(Samples()));

void PrintTo(const XSample& s, std::ostream* out) { *out << s.m_File; }

bool HaveSamples()
{
    struct stat info;
    return stat(SAMPLES_DIR, &info) == 0;
}
} // namespace

TEST(Corpus, TurtleTextureFoundByBaseNameAndEmptyOneWarned)
{
    if (!HaveSamples())
        GTEST_SKIP() << "no sample scenes";
    ASSERT_TRUE(OpenFile(std::string(SAMPLES_DIR) + "/turtle_model.ma").m_Opened);
    MImage image;
    // file2's path is C:/Users/Clayton/.../UV_Grid.jpg; the JPEG lies beside the scene.
    ASSERT_EQ(image.readFromTextureNode(NodeNamed("file2")), MS::kSuccess);
    unsigned int w = 0, h = 0;
    image.getSize(w, h);
    EXPECT_EQ(w, 1000u);
    EXPECT_EQ(h, 1000u);
    testing::internal::CaptureStderr();
    EXPECT_NE(image.readFromTextureNode(NodeNamed("file1")), MS::kSuccess);
    EXPECT_EQ(SplitLines(testing::internal::GetCapturedStderr()).size(), 1u);
}

TEST(Corpus, IndustrialFanInstancesByDagPath)
{
    if (!HaveSamples())
        GTEST_SKIP() << "no sample scenes";
    ASSERT_TRUE(OpenFile(std::string(SAMPLES_DIR) + "/IndustrialFan.ma").m_Opened);
    // createNode -p plus five "parent -s -nc -r -add" lines.
    EXPECT_EQ(MFnMesh(NodeNamed("pCubeShape1")).parentCount(), 6u);
}

TEST(Corpus, LampLightsWithTheirValues)
{
    if (!HaveSamples())
        GTEST_SKIP() << "no sample scenes";
    ASSERT_TRUE(OpenFile(std::string(SAMPLES_DIR) + "/lamp_UV.ma").m_Opened);
    for (MItDependencyNodes it(MFn::kPointLight); !it.isDone(); it.next())
    {
        MFnLight light(it.item());
        EXPECT_FLOAT_EQ(light.intensity(), 2.5f);
        EXPECT_FLOAT_EQ(light.color().g, 0.81150001f);
        EXPECT_FLOAT_EQ(light.color().b, 0.3725f);
    }
}
