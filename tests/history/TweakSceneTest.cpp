// Real scenes (when the samples are present) whose tweaks show where Maya numbered new points:
// a table top and a chair seat smoothed four times (every face of a one-face piece, one face of
// a cube) then tweaked on every point, which moves each piece rigidly and so tells each point
// where it was, and extruded, whose stored boxes check the faces; and a cone cut by polyCut
// whose new ring is pushed out radially point by point.
#include "maya/check/XHistoryCheck.h"
#include "tests/history/HistoryTestGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

const std::string kScene =
    SAMPLES_DIR "/references/playerslayer234+Essentials/DAGV1100and1200/Maya/scenes/Book_Shelf_Scene_LoganJacobson.ma";

TEST(TweakScene, ExtrudeBoxesAfterPartialSmoothingMatch)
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
TEST(TweakScene, WholeSmoothingNumbersThePointsAsTheTweaksShow)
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
TEST(TweakScene, PartialSmoothingNumbersThePointsAsTheTweaksShow)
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

// IndustrialFan: a cone (r 2.5, h 5) cut across by a level plane, its 20 new points 21..40 then
// pushed outwards by the shape's pt, each along its own direction from the axis.
TEST(TweakScene, CutRingPointsAreNumberedAsTheirTweaksShow)
{
    const std::string scene = SAMPLES_DIR "/IndustrialFan.ma";
    if (!std::filesystem::exists(scene))
        GTEST_SKIP() << "no samples";
    std::ifstream in(scene, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::map<int, XVec3> tweaks = Float3s(text.str(), "createNode mesh -n \"pConeShape1\"", "pt");
    ASSERT_EQ(tweaks.size(), 20u);

    XTestGraph g;
    XTestNode& cone = g.Add("polyCone", "polyCone1");
    cone.m_Numbers = {{"r", {2.5}}, {"h", {5}}};
    XTestNode& cut = g.Add("polyCut", "polyCut1");
    cut.m_Strings["ics"] = {"f[0:20]"};
    cut.m_Numbers["ix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 3.7321169314909564, 0, 1};
    cut.m_Numbers["pc"] = {-2.6687116564417179, 3.8343558282208599, -4.76837158203125e-07};
    cut.m_Numbers["ro"] = {-90, 0, 0};
    g.Connect(cone, cut, "ip");
    XHistoryEvaluator evaluator(g, nullptr);
    const XPolyMesh* m = evaluator.Output(&cut, "output");
    ASSERT_TRUE(m) << evaluator.Reason();
    ASSERT_EQ(m->NumPoints(), 41);
    for (int v = 21; v <= 40; ++v)
    {
        const XVec3& p = m->m_Points[size_t(v)];
        const XVec3& t = tweaks.at(v);
        EXPECT_NEAR(p[1], 3.8343558282208599 - 3.7321169314909564, 1e-9);
        // the tweak parallel to the point's way out from the axis (points are 18 degrees apart)
        EXPECT_NEAR(p[0] * t[2] - p[2] * t[0], 0, 1e-5) << "point " << v;
        EXPECT_GT(p[0] * t[0] + p[2] * t[2], 0) << "point " << v;
    }
}

} // namespace
