// The boolean of a real scene (the samples, when present): a sphere and a cube joined by
// polyCBoolOp. A probe shape on the boolean's output, in a copy of the scene, must span the box
// of the two transformed primitives; the scene's own shape, whose history deletes a face of the
// result by index, must get no geometry and say which two nodes stand in the way.
#include "tests/history/SampleScene.h"

#include <maya/MPointArray.h>

#include <algorithm>
#include <filesystem>

namespace
{

const std::string kScene = SAMPLES_DIR "/history/Ltgashby+Modeling-repo/Boolsdonet.ma";

class BooleanScene : public XSampleSceneTest
{
};

TEST_F(BooleanScene, UnionSpansBothSolidsAndLaterIndexedEditsRefuse)
{
    if (!std::filesystem::exists(kScene))
        GTEST_SKIP() << "no sample " << kScene;
    const std::string text = ReadText(kScene);

    MObject probe;
    std::string warning;
    ASSERT_TRUE(OpenProbe(text, "polyCBoolOp1.out", probe, &warning)) << warning;
    MFnMesh mesh(probe);
    EXPECT_GT(mesh.numPolygons(), 0);
    MPointArray points;
    mesh.getPoints(points);
    ASSERT_GT(points.length(), 0u);
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    for (unsigned i = 0; i < points.length(); ++i)
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(lo[a], points[i][a]);
            hi[a] = std::max(hi[a], points[i][a]);
        }
    // pSphere1: a unit polySphere (20 x 20, so its poles and equator reach the radius) scaled by
    // 2.43215 about (0, 4.35085, 0); pCube1: a unit cube scaled by 3.02650 about (0, 2.90451,
    // 2.06502). The union's box is the box of the two boxes.
    const double s = 2.4321519078516833, c = 3.0264992035144509 / 2;
    const double expectLo[3] = {-s, 2.9045113631514816 - c, -s};
    const double expectHi[3] = {s, 4.3508498578903048 + s, 2.0650155850174059 + c};
    for (int a = 0; a < 3; ++a)
    {
        EXPECT_NEAR(lo[a], expectLo[a], 1e-5) << "axis " << a;
        EXPECT_NEAR(hi[a], expectHi[a], 1e-5) << "axis " << a;
    }

    // The scene itself: deleteComponent1 removes f[369] of the boolean's result.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(MFileIO::open(MString(kScene.c_str())));
    const std::string printed = testing::internal::GetCapturedStderr();
    std::string line;
    for (std::istringstream lines(printed); std::getline(lines, line);)
        if (line.find("pSphere3Shape") != std::string::npos)
            break;
    EXPECT_NE(line.find("deleteComponent1"), std::string::npos) << printed;
    EXPECT_NE(line.find("polyCBoolOp1"), std::string::npos) << line;
    EXPECT_NE(line.find("no geometry"), std::string::npos) << line;
}

} // namespace
