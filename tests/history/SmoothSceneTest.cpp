// polySmoothFace in a real scene (when the samples are present): a chair seat smoothed four
// times on one face of a cube, its vertices then all moved by a polyTweak, its top smoothed
// again, and extruded twice; the extrude boxes Maya stored check our numbering of both runs.
#include "maya/check/XHistoryCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace
{

const std::string kScene =
    SAMPLES_DIR "/references/playerslayer234+Essentials/DAGV1100and1200/Maya/scenes/Book_Shelf_Scene_LoganJacobson.ma";

TEST(SmoothScene, ExtrudeBoxesAfterPartialSmoothingMatch)
{
    if (!std::filesystem::exists(kScene))
        GTEST_SKIP() << "no samples";
    std::ostringstream out, err;
    testing::internal::CaptureStderr(); // the scene's own warnings about other meshes
    RunHistoryCheck(kScene, out, err);
    testing::internal::GetCapturedStderr();
    const std::string lines = "\n" + out.str();
    // polyExtrudeFace3 follows four smooths of cube face 1; polyExtrudeFace4 follows a tweak of
    // all 309 points of that result and four smooths more of another face.
    EXPECT_NE(lines.find("\npolyExtrudeFace3: match\n"), std::string::npos) << out.str();
    EXPECT_NE(lines.find("\npolyExtrudeFace4: match\n"), std::string::npos) << out.str();
}

} // namespace
