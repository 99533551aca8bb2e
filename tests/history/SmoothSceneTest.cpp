// polySmoothFace in a real scene (when the samples are present): a table top and a chair seat
// smoothed four times, every face of a one-face piece and one face of a cube, then moved by
// tweaks on every point and extruded. The extrude boxes Maya stored and the tweaks, which
// move the whole piece rigidly and so tell each point where it was, check our numbering.
#include "maya/check/XHistoryCheck.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The float3 values of a node's multi (a mesh's "pt", a polyTweak's "tk"), by index.
std::map<int, XVec3> Float3s(const std::string& text, const std::string& node, const std::string& multi)
{
    std::map<int, XVec3> out;
    const size_t begin = text.find(node);
    const size_t end = text.find("\ncreateNode ", begin + 1);
    const std::string block = text.substr(begin, end - begin);
    const std::string head = "\"." + multi + "[";
    for (size_t at = block.find(head); at != std::string::npos; at = block.find(head, at + 1))
    {
        int first = 0, last = 0;
        if (std::sscanf(block.c_str() + at + head.size(), "%d:%d]", &first, &last) != 2)
            continue;
        const char* p = block.c_str() + block.find(']', at) + 2;
        if (std::string(p).compare(0, 15, " -type \"float3\"") == 0)
            p += 15;
        for (int v = first; v <= last; ++v)
            for (size_t k = 0; k < 3; ++k)
                out[v][k] = std::strtod(p, const_cast<char**>(&p));
    }
    return out;
}

// The table top: the top face of a cube chipped off and separated (corners 0 1 2 3, its edges
// starting with 3-0, as the points made on them show), smoothed four times whole, OpenSubdiv
// type. Its shape's pt then mirrors and moves the piece: affine in the points, so fitted on the
// four corners it must send each of the 289 points of the grid to its own tweak.
TEST(SmoothScene, WholeSmoothingNumbersThePointsAsTheTweaksShow)
{
    if (!std::filesystem::exists(kScene))
        GTEST_SKIP() << "no samples";
    std::ifstream in(kScene, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::map<int, XVec3> tweaks = Float3s(text.str(), "createNode mesh -n \"polySurfaceShape2\"", "pt");
    ASSERT_EQ(tweaks.size(), 321u);

    XTestGraph g;
    XTestNode& source = g.Add("mesh", "pieceShape");
    source.m_HasData = true;
    XPolyMesh& quad = source.m_Data;
    quad.m_Points = {{-0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5}};
    quad.m_Edges = {{3, 0, true}, {0, 1, true}, {1, 2, true}, {2, 3, true}};
    quad.AddFace({0, 1, 2, 3}, true);
    const XTestNode* last = &source;
    const char* lists[] = {"f[0]", "f[0:3]", "f[0:15]", "f[0:63]"};
    for (int i = 0; i < 4; ++i)
    {
        XTestNode& smooth = g.Add("polySmoothFace", "polySmoothFace" + std::to_string(i + 1));
        smooth.m_Strings["ics"] = {lists[i]};
        smooth.m_Numbers["sdt"] = {2};
        g.Connect(*last, smooth, "ip", i == 0 ? "o" : "output");
        last = &smooth;
    }
    XHistoryEvaluator evaluator(g, nullptr);
    const XPolyMesh* top = evaluator.Output(last, "output");
    ASSERT_TRUE(top) << evaluator.Reason();
    ASSERT_EQ(top->NumPoints(), 289);
    EXPECT_TRUE(top->m_NumberedBy.empty());

    // tweak_k = a x + b z + c from corners 0, 1 and 3 (the grid is flat, y = 0.5)
    for (size_t k = 0; k < 2; ++k)
    {
        const double t0 = tweaks.at(0)[k], t1 = tweaks.at(1)[k], t3 = tweaks.at(3)[k];
        const double a = t1 - t0, b = t0 - t3, c = t0 + 0.5 * a - 0.5 * b;
        for (int v = 0; v < 289; ++v)
        {
            const XVec3& p = top->m_Points[size_t(v)];
            // neighbours differ by 1/16 of a or b (0.125 in x; 7e-4 and 5e-4 in y)
            EXPECT_NEAR(tweaks.at(v)[k], a * p[0] + b * p[2] + c, 5e-5) << "point " << v << " axis " << k;
        }
    }
}

// The chair seat: cube face 1 smoothed four times on its own, its 309 points then tweaked by a
// mirror in x and a move; on the top (y = 0.5) a tweak's x is a x + c, so each of the 285 new
// points must sit in the column its tweak names.
TEST(SmoothScene, PartialSmoothingNumbersThePointsAsTheTweaksShow)
{
    if (!std::filesystem::exists(kScene))
        GTEST_SKIP() << "no samples";
    std::ifstream in(kScene, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::map<int, XVec3> tweaks = Float3s(text.str(), "createNode polyTweak -n \"polyTweak1\"", "tk");
    ASSERT_EQ(tweaks.size(), 309u);

    XTestGraph g;
    const XTestNode* last = &g.Add("polyCube", "polyCube3");
    const std::vector<std::vector<std::string>> lists = {
        {"f[1]"}, {"f[1]", "f[6:8]"}, {"f[1]", "f[6:20]"}, {"f[1]", "f[6:68]"}};
    for (size_t i = 0; i < lists.size(); ++i)
    {
        XTestNode& smooth = g.Add("polySmoothFace", "polySmoothFace" + std::to_string(i + 5));
        smooth.m_Strings["ics"] = lists[i];
        smooth.m_Numbers["sdt"] = {2};
        g.Connect(*last, smooth, "ip");
        last = &smooth;
    }
    XHistoryEvaluator evaluator(g, nullptr);
    const XPolyMesh* seat = evaluator.Output(last, "output");
    ASSERT_TRUE(seat) << evaluator.Reason();
    ASSERT_EQ(seat->NumPoints(), 293);
    // from the top's corners 2 (-0.5) and 3 (+0.5); columns differ by 0.125
    const double a = tweaks.at(3)[0] - tweaks.at(2)[0], c = (tweaks.at(3)[0] + tweaks.at(2)[0]) / 2;
    for (int v = 8; v < 293; ++v)
        EXPECT_NEAR(tweaks.at(v)[0], a * seat->m_Points[size_t(v)][0] + c, 1e-4) << "point " << v;
}

} // namespace
