// historycheck on small scenes (its lines and exit statuses), the warning a mesh gets when a
// stored box disagrees, and real scenes whose extrude boxes and edge lists show the numbering
// (when the samples are present).
#include "XHistory.h"
#include "XMeshData.h"
#include "XReader.h"
#include "XScene.h"
#include "maya/check/XHistoryCheck.h"
#include "maya/history/XBevel.h"
#include "maya/history/XEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>

namespace
{

const std::string kData = TEST_DATA_DIR "/history/";
const std::string kSamples = SAMPLES_DIR "/history/";

struct CheckRun
{
    const char* m_Name;
    const char* m_File;
    int m_Status;
    const char* m_Out;
};

void PrintTo(const CheckRun& c, std::ostream* os)
{
    *os << c.m_Name;
}

// Boxes: the first cube sits 10 along z; its second extrude checks side face 6 of the first.
const CheckRun kRuns[] = {
    {"AllMatch", "extrude-match.ma", 0,
     "polyExtrudeFace1: match\n"
     "polyExtrudeFace2: match\n"
     "historycheck: 2 nodes, 2 match, 0 mismatch, 0 not evaluated\n"},
    {"MismatchAndBlocked", "extrude-check.ma", 1,
     "polyExtrudeFace1: match\n"
     "polyExtrudeFace2: match\n"
     "polyExtrudeFace3: mismatch (its input does not match the box it stored (input -0.5 0.5 -0.5 .. 0.5 0.5 "
     "0.5, stored -0.5 0.5 -0.5 .. 0.5 0.6 0.5))\n"
     "polyExtrudeFace4: not evaluated (polyExtrudeFace3: its input does not match the box it stored (input "
     "-0.5 0.5 -0.5 .. 0.5 0.5 0.5, stored -0.5 0.5 -0.5 .. 0.5 0.6 0.5))\n"
     "polyExtrudeFace5: not evaluated (polyReduce1: is not evaluated)\n"
     "historycheck: 5 nodes, 2 match, 1 mismatch, 2 not evaluated\n"},
    {"NoStoredChecks", "chain.ma", 0, "historycheck: 0 nodes, 0 match, 0 mismatch, 0 not evaluated\n"},
};

class HistoryCheck : public testing::TestWithParam<CheckRun>
{
};

TEST_P(HistoryCheck, LinesAndStatus)
{
    const CheckRun& c = GetParam();
    std::ostringstream out, err;
    testing::internal::CaptureStderr(); // the scene's own warnings about its meshes
    const int status = RunHistoryCheck(kData + c.m_File, out, err);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.m_Status);
    EXPECT_EQ(out.str(), c.m_Out);
    EXPECT_EQ(err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(History, HistoryCheck, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<CheckRun>& p) { return p.param.m_Name; });

TEST(HistoryCheckFile, UnreadIsOneLineAndStatusTwo)
{
    std::ostringstream out, err;
    const std::string path = kData + "no-such-scene.ma";
    EXPECT_EQ(RunHistoryCheck(path, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "historycheck: " + path + ": No such file or directory\n");
}

TEST(HistoryCheckFile, DisagreeingBoxLeavesTheMeshEmptyWithOneWarning)
{
    XScene scene;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(XReadSceneFile(kData + "extrude-check.ma", scene, error)) << error;
    testing::internal::GetCapturedStderr();
    int about = 0;
    for (const std::string& line : scene.m_Warnings)
        if (line.find("pCubeShape2") != std::string::npos)
        {
            ++about;
            EXPECT_NE(
                line.find("construction history (polyExtrudeFace3): its input does not match the box it "
                          "stored"),
                std::string::npos)
                << line;
        }
    EXPECT_EQ(about, 1);
    const XNode* shape = scene.Find("pCubeShape2");
    ASSERT_NE(shape, nullptr);
    const XNode* good = scene.Find("pCubeShape1");
    ASSERT_NE(good, nullptr);
    ASSERT_TRUE(good->m_Mesh);
    EXPECT_EQ(good->m_Mesh->numPolygons(), 14);
    EXPECT_TRUE(!shape->m_Mesh || shape->m_Mesh->numPolygons() == 0);
}

// A sample's own warnings about its meshes are not what these tests check.
bool ReadQuietly(const std::string& file, XScene& scene, std::string& error)
{
    testing::internal::CaptureStderr();
    const bool read = XReadSceneFile(file, scene, error);
    testing::internal::GetCapturedStderr();
    return read;
}

// Reads the sample at `path` under the samples folder, or skips the test when there are no samples.
void OpenSample(const std::string& path, XScene& scene)
{
    if (!std::filesystem::exists(kSamples + path))
        GTEST_SKIP() << "no samples at " << kSamples;
    std::string error;
    ASSERT_TRUE(ReadQuietly(kSamples + path, scene, error)) << error;
}

// The node of that name in scene; a failure and null when there is none.
const XNode* NodeNamed(const XScene& scene, const std::string& name)
{
    for (const std::unique_ptr<XNode>& n : scene.m_Nodes)
        if (n->m_Name == name)
            return n.get();
    ADD_FAILURE() << "no node " << name;
    return nullptr;
}

// Scenes from the samples whose extrude boxes match wherever their history is evaluated: cube
// chains with moved and scaled pieces whose centre vertex leaves, a sideways move, a cone, and edge
// extrudes moved by tweaks and merged; a mirror's record of its faces, on a whole sphere and on
// a head whose far half it cuts away; an extrude after a hole closed from part of its border;
// twenty edge extrudes after two faces appended against border edges they do not name; four
// extrudes after a delete of four vertices that are not winged, which leaves them. At
// least these many match; more once other operations are evaluated.
TEST(HistoryCheckFile, RealScenesMatchTheirStoredBoxes)
{
    const struct
    {
        const char* m_File;
        int m_Match;
    } scenes[] = {
        {"Ltgashby+Modeling-repo/BetterLammp.ma", 11},
        {"Ltgashby+Modeling-repo/Chair.ma", 22},
        {"Ltgashby+Modeling-repo/Pencil.ma", 5},
        {"mckaymanning+3DEssentianlsResources/Maya/scenes/Models/RedoGenericMesh.0001.ma", 14},
        {"mckaymanning+3DEssentianlsResources/Maya/scenes/Models/RedoGenericMesh.0002.ma", 27},
        {"mckaymanning+3DEssentianlsResources/Robots/Buff Robot.0004.ma", 1},
        {"mckaymanning+3DEssentianlsResources/Maya/scenes/Models/4ArmsTrial2.ma", 1},
        {"Rambolink94+DGM-1660/Boat.ma", 15},
        // Curved pieces pushed along their normals, and a cube's +X cap extruded whole.
        {"Rambolink94+DGM-1660/Hammer 2.ma", 36},
        {"Rambolink94+DGM-1660/Airplane.ma", 43},
        // Rings over extrudes of several faces, and extrudes of faces the rings cut.
        {"Rambolink94+DGM-1660/MayaProjects/Robot/Robot Body Refined.ma", 10},
        {"Rambolink94+DGM-1660/MayaProjects/Robot/Robot Finished.ma", 24},
        {"Rambolink94+DGM-1660/Hammer.ma", 9},
        {"Rambolink94+DGM-1660/Screwdriver.ma", 32},
    };
    if (!std::filesystem::exists(kSamples))
        GTEST_SKIP() << "no samples at " << kSamples;
    for (const auto& s : scenes)
    {
        SCOPED_TRACE(s.m_File);
        XScene scene;
        std::string error;
        const bool read = ReadQuietly(kSamples + s.m_File, scene, error);
        ASSERT_TRUE(read) << error;
        std::vector<XCheckLine> lines;
        CheckStoredHistory(scene, lines);
        int match = 0;
        for (const XCheckLine& line : lines)
        {
            EXPECT_NE(line.m_Verdict, XCheckVerdict::kMismatch) << line.m_Node << ": " << line.m_Detail;
            match += line.m_Verdict == XCheckVerdict::kMatch;
        }
        EXPECT_GE(match, s.m_Match);
    }
}

// The Robot's Ring extrudes its whole open disc, deletes faces 20..39 after two more
// extrudes, and extrudes again: the boxes after it match only when the disc's originals stay
// as a shell numbered before the side quads. Only the shell's starts are ours, so the tweak
// between the extrudes moves points by index, and the delete takes the mark with the shell.
TEST(HistoryCheckFile, WholeOpenMeshExtrudedKeepsAShell)
{
    XScene scene;
    OpenSample("Rambolink94+DGM-1660/MayaProjects/Robot/Robot Redo V5.ma", scene);
    if (IsSkipped() || HasFatalFailure())
        return;
    std::vector<XCheckLine> lines;
    CheckStoredHistory(scene, lines);
    for (const char* node :
         {"polyExtrudeFace21", "polyExtrudeFace22", "polyExtrudeFace23", "polyExtrudeEdge1"})
    {
        SCOPED_TRACE(node);
        auto line =
            std::find_if(lines.begin(), lines.end(), [&](const XCheckLine& l) { return l.m_Node == node; });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(line->m_Verdict, XCheckVerdict::kMatch) << line->m_Detail;
    }
    const std::unique_ptr<XHistoryGraph> graph = XMakeHistoryGraph(scene);
    XHistoryEvaluator evaluator(*graph, nullptr);
    const XPolyMesh* shelled = evaluator.Output(NodeNamed(scene, "polyExtrudeFace22"), "out");
    ASSERT_NE(shelled, nullptr) << evaluator.FailedNode() << ": " << evaluator.Reason();
    std::vector<int> shell(20);
    std::iota(shell.begin(), shell.end(), 20);
    EXPECT_EQ(shelled->m_NumberedBy, "");
    EXPECT_EQ(shelled->m_CornersNumberedBy, "polyExtrudeFace20");
    EXPECT_EQ(shelled->m_CornerStartFaces, shell);
    const XPolyMesh* open = evaluator.Output(NodeNamed(scene, "deleteComponent2"), "og");
    ASSERT_NE(open, nullptr) << evaluator.FailedNode() << ": " << evaluator.Reason();
    EXPECT_EQ(open->m_CornersNumberedBy, "");
    EXPECT_EQ(open->m_NumberedBy, "");
}

// RedoGenericMesh.0003 to .0005 mirror part of a mesh (f[830:1325] and f[2706:2715] of 2760
// faces), merging nothing: the shape's pt (.0003) and polyTweak38's tk (.0004, .0005) move only
// points before the copies, so they evaluate; .0004 and .0005 then stop at a split ring naming
// edges, which are all ours.
TEST(HistoryCheckFile, MirrorOfAPartKeepsTheOriginalsNumbers)
{
    const struct
    {
        const char* m_File;
        const char* m_Blocker; // the node the shape stops at, or null when it evaluates
    } scenes[] = {
        {"RedoGenericMesh.0003.ma", nullptr},
        {"RedoGenericMesh.0004.ma", "polySplitRing3"},
        {"RedoGenericMesh.0005.ma", "polySplitRing3"},
    };
    for (const auto& s : scenes)
    {
        SCOPED_TRACE(s.m_File);
        XScene scene;
        OpenSample(std::string("mckaymanning+3DEssentianlsResources/Maya/scenes/Models/") + s.m_File, scene);
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::unique_ptr<XHistoryGraph> graph = XMakeHistoryGraph(scene);
        XHistoryEvaluator evaluator(*graph, NodeNamed(scene, "polySurfaceShape3"));
        XPolyMesh mesh;
        const bool evaluated = evaluator.Evaluate(mesh);
        if (s.m_Blocker)
        {
            EXPECT_FALSE(evaluated);
            EXPECT_EQ(evaluator.FailedNode(), s.m_Blocker);
            EXPECT_NE(evaluator.Reason().find("polyMirror1 numbered them"), std::string::npos)
                << evaluator.Reason();
            const XPolyMesh* tweaked = evaluator.Output(NodeNamed(scene, "polyTweak38"), "out");
            ASSERT_NE(tweaked, nullptr) << evaluator.FailedNode() << ": " << evaluator.Reason();
            EXPECT_EQ(tweaked->m_TailNumberedBy, "polyMirror1");
            continue;
        }
        ASSERT_TRUE(evaluated) << evaluator.FailedNode() << ": " << evaluator.Reason();
        EXPECT_EQ(mesh.m_NumberedBy, "");
        EXPECT_EQ(mesh.m_TailNumberedBy, "polyMirror1");
        EXPECT_EQ(mesh.m_TailPoints, 2768);
        EXPECT_EQ(mesh.m_TailFaces, 2760);
        EXPECT_EQ(mesh.NumFaces(), 3266);
    }
}

// Livingroomwithrug.ma bevels eight edges of a flat frame extruded whole. With the frame's
// originals kept as a shell their numbers are the eight outline edges of the frame's top.
TEST(HistoryCheckFile, BevelAfterAWholeExtrudeNamesTheTopOutline)
{
    XScene scene;
    OpenSample("Ltgashby+Modeling-repo/FALL smemster/Unit4/Lab3/Livingroomwithrug.ma", scene);
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::unique_ptr<XHistoryGraph> graph = XMakeHistoryGraph(scene);
    XHistoryEvaluator evaluator(*graph, NodeNamed(scene, "polySurfaceShape8"));
    const XPolyMesh* frame = evaluator.Output(NodeNamed(scene, "polyExtrudeFace3"), "out");
    ASSERT_NE(frame, nullptr) << evaluator.FailedNode() << ": " << evaluator.Reason();
    ASSERT_EQ(frame->NumEdges(), 32);
    // Only where the shell's faces start is ours: the bevel may name edges.
    EXPECT_EQ(frame->m_CornersNumberedBy, "polyExtrudeFace3");
    EXPECT_EQ(frame->m_CornerStartFaces, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(frame->m_EdgesNumberedBy, "");
    double top = -1e300;
    for (const XVec3& p : frame->m_Points)
        top = std::max(top, p[1]);
    const XMeshAdjacency adjacency(*frame);
    for (int e : {14, 18, 21, 24, 26, 28, 30, 31})
    {
        SCOPED_TRACE(e);
        const XPolyEdge& edge = frame->m_Edges[size_t(e)];
        EXPECT_EQ(frame->m_Points[size_t(edge.m_From)][1], top);
        EXPECT_EQ(frame->m_Points[size_t(edge.m_To)][1], top);
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        ASSERT_EQ(count, 2);
        EXPECT_LT(faces[0], 4); // one of the four top faces, and a side beside it
        EXPECT_GE(faces[1], 8);
    }
    XPolyMesh bevelled; // frame is the evaluator's and goes with it
    ASSERT_TRUE(evaluator.Evaluate(bevelled)) << evaluator.FailedNode() << ": " << evaluator.Reason();
    EXPECT_EQ(bevelled.m_NumberedBy, "polyBevel1"); // a bevel of some edges numbers by a rule of ours
}

// livingroomHardwoodfloor.ma bevels every edge of a floor tile and deletes face 15; a copy of
// the tile saved without history holds Maya's result. Ours is the same: points, edges with
// their directions, faces from the same corner.
TEST(HistoryCheckFile, BevelledBoxAgreesWithItsCopySavedWithoutHistory)
{
    XScene scene;
    OpenSample("Ltgashby+Modeling-repo/FALL smemster/Unit 1/Living Room/livingroomHardwoodfloor.ma", scene);
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::unique_ptr<XHistoryGraph> graph = XMakeHistoryGraph(scene);
    const XNode* history = nullptr;
    XPolyMesh copy;
    for (const std::unique_ptr<XNode>& n : scene.m_Nodes)
    {
        if (n->m_Name != "TileShape7")
            continue;
        std::string plug, why;
        if (graph->Source(n.get(), "i", &plug))
        {
            history = history ? history : n.get();
        }
        else if (copy.NumFaces() == 0)
        {
            ASSERT_TRUE(graph->ShapeData(n.get(), copy, why)) << why;
        }
    }
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(copy.NumFaces(), 25);
    XHistoryEvaluator evaluator(*graph, history);
    XPolyMesh ours;
    ASSERT_TRUE(evaluator.Evaluate(ours)) << evaluator.FailedNode() << ": " << evaluator.Reason();
    ASSERT_EQ(ours.NumPoints(), copy.NumPoints());
    // Maya's width is a ten-thousandth narrower than half the shortest edge times the fraction
    // (0.0084629 against 0.0084638 in the world), as ours is; the rest agrees to the file's precision.
    for (int v = 0; v < ours.NumPoints(); ++v)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(ours.m_Points[size_t(v)][size_t(k)], copy.m_Points[size_t(v)][size_t(k)], 1e-6)
                << "vertex " << v;
    ASSERT_EQ(ours.NumEdges(), copy.NumEdges());
    for (int e = 0; e < ours.NumEdges(); ++e)
    {
        EXPECT_EQ(ours.m_Edges[size_t(e)].m_From, copy.m_Edges[size_t(e)].m_From) << "edge " << e;
        EXPECT_EQ(ours.m_Edges[size_t(e)].m_To, copy.m_Edges[size_t(e)].m_To) << "edge " << e;
    }
    EXPECT_EQ(ours.m_FaceStart, copy.m_FaceStart);
    EXPECT_EQ(ours.m_FaceVerts, copy.m_FaceVerts);
    EXPECT_EQ(ours.m_NumberedBy, "");
}

// RoomwithcouchWIP.ma rounds the top of a thin wall into an arch (polyBevel3, eight segments, a
// fraction of 1, merging on); RoomwithcouchWIP2.ma holds the wall saved without history, in the
// world. Its arch is our bevel of the wall's two top edges along its depth: a half circle as wide
// as the wall in sixteen equal steps, the slides of both ends of the top edge made one. (The file
// bevels other edge numbers, after a bevel of no width that is refused.)
TEST(HistoryCheckFile, ArchOfEightSegmentsAgreesWithItsSavedWall)
{
    XScene withHistory, saved;
    OpenSample("Ltgashby+Modeling-repo/FALL smemster/Unit 3/Challenge/RoomwithcouchWIP.ma", withHistory);
    if (IsSkipped() || HasFatalFailure())
        return;
    OpenSample("Ltgashby+Modeling-repo/FALL smemster/Unit 3/Challenge/RoomwithcouchWIP2.ma", saved);
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::unique_ptr<XHistoryGraph> graph = XMakeHistoryGraph(withHistory);
    const XNode* tweak = nullptr;
    for (const std::unique_ptr<XNode>& n : withHistory.m_Nodes)
        if (n->m_Name == "polyTweak2")
            tweak = n.get();
    ASSERT_NE(tweak, nullptr);
    XHistoryEvaluator evaluator(*graph, nullptr);
    const XPolyMesh* box = evaluator.Output(tweak, "out");
    ASSERT_NE(box, nullptr) << evaluator.Reason();
    XPolyMesh arch = *box;
    XBevelSettings s;
    s.m_Amount = 1;
    s.m_Segments = 8;
    s.m_MergeMeeting = true;
    s.m_Space = {2.6256108579441597,
                 0,
                 0,
                 0,
                 0,
                 4.8366134137809293,
                 0,
                 0,
                 0,
                 0,
                 1,
                 0,
                 0.98968054368472402,
                 2.42097368628936,
                 -3.4915370941162109,
                 1}; // the node's ix
    std::string why;
    ASSERT_TRUE(BevelEdges(arch, {arch.FindEdge(2, 4), arch.FindEdge(3, 5)}, s, why)) << why;
    ASSERT_TRUE(CheckPolyMesh(arch, why)) << why;

    const std::unique_ptr<XHistoryGraph> savedGraph = XMakeHistoryGraph(saved);
    XPolyMesh wall;
    for (const std::unique_ptr<XNode>& n : saved.m_Nodes)
    {
        if (n->m_Name == "ArchwaywallShape")
        {
            ASSERT_TRUE(savedGraph->ShapeData(n.get(), wall, why)) << why;
        }
    }
    // Above the wall's straight sides (y 3.5266) and inside its width nothing later moved (a
    // frame was extruded round it): 17 points of the profile at each face of the wall.
    auto archOf = [](std::vector<XVec3> points)
    {
        auto outside = [](const XVec3& p)
        { return p[1] < 3.5 || p[1] > 4.85 || p[0] < -0.33 || p[0] > 2.31; };
        points.erase(std::remove_if(points.begin(), points.end(), outside), points.end());
        std::sort(points.begin(), points.end());
        return points;
    };
    std::vector<XVec3> ours;
    for (const XVec3& p : arch.m_Points)
        ours.push_back(TransformPoint(p, s.m_Space));
    const std::vector<XVec3> a = archOf(ours), b = archOf(wall.m_Points);
    EXPECT_EQ(arch.NumPoints(), 38); // the four lower corners beside them
    ASSERT_EQ(a.size(), 34u);
    ASSERT_EQ(b.size(), 34u);
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a[i][size_t(k)], b[i][size_t(k)], 1e-5 * 4.84) << "point " << i; // the wall's height
    // One face of 8 + 8 quads per side of the top, and the faces across the wall: the two ends
    // with the arch's 17 points above the two lower corners, the bottom and the two sides.
    EXPECT_EQ(arch.NumFaces(), 16 + 5);
    EXPECT_EQ(arch.FaceSize(0), 19);
}

} // namespace
