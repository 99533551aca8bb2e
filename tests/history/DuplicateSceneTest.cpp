// The sample scenes' meshes held twice, with history and saved without it: where the two have
// the same counts, every point, edge end, face corner and UV id must agree, since later nodes
// address them by index. Creators must agree everywhere, and extrudes, deletes of faces, unites,
// separates and split rings in their UV ids; for the rest the figures are printed per type of
// the node that made each aspect's numbering.
#include "tests/history/DuplicateMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>

namespace
{

const std::string kHistory = SAMPLES_DIR "/history";

TEST(DuplicateScenes, NumberingAgreesWithTheCopiesSavedWithoutHistory)
{
    namespace fs = std::filesystem;
    if (!fs::exists(kHistory))
        GTEST_SKIP() << "no samples in " << kHistory;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kHistory))
        if (entry.path().extension() == ".ma")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // agree, differ, differ where the result says its numbering is ours
    std::map<std::string, std::array<std::array<int, 3>, kDupAspects>> byType;
    const std::set<std::string> kUVsShown = {"polyExtrudeFace", "deleteComponent", "polyUnite",
                                             "polySeparate", "polySplitRing"};
    std::map<std::string, int> shownUVs;
    // Edge ends and face corners whose rule these copies showed: an extrude's copies of the
    // edges inside a piece come after the rising edges their ends lack; a ring's cut faces
    // start where the claws saved again show.
    const std::set<std::pair<std::string, int>> kShown = {
        {"polyExtrudeFace", kDupEdges}, {"polySplitRing", kDupEdges}, {"polySplitRing", kDupCorners}};
    std::map<std::pair<std::string, int>, int> shown;
    int pairs = 0, creators = 0;
    for (const fs::path& file : files)
    {
        XScene scene;
        std::string error;
        testing::internal::CaptureStderr();
        const bool read = XReadSceneFile(file.string(), scene, error);
        std::vector<XDuplicatePair> found;
        if (read)
            found = FindDuplicatePairs(scene);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read) << file << ": " << error;
        for (const XDuplicatePair& pair : found)
        {
            ++pairs;
            SCOPED_TRACE(file.filename().string() + " " + DagPath(*pair.m_Shape) + " against " +
                         DagPath(*pair.m_Copy));
            for (int k = 0; k < kDupAspects; ++k)
            {
                if (pair.m_Maker[k] < 0)
                    continue;
                const XNode& maker = *pair.m_Chain[size_t(pair.m_Maker[k])].m_Node;
                byType[maker.m_TypeName][size_t(k)][pair.m_Agrees[k] ? 0 : pair.m_Marked[k] ? 2 : 1]++;
                const XNodeEvaluator* row = FindNodeEvaluator(maker.m_TypeName);
                // Points also carry every later move; only topology and UVs are the creator's.
                if (row && row->m_Inputs.empty() && k != kDupPoints)
                {
                    creators += k == kDupCorners;
                    EXPECT_TRUE(pair.m_Agrees[k] || pair.m_Marked[k])
                        << DuplicateAspectName(k) << " made by " << maker.m_Name;
                }
                // UV ids of the operations whose rule these copies showed, where the copy is
                // the same shape and the result has UVs (a copy saved after mapping has UVs its
                // history lacks). Ids are made face by face in corner order, so where the same
                // node already made the faces' corners differ (an extrude's known fault, counted
                // in the table printed below) the ids cannot be held against the copy on their own.
                if (kShown.count({maker.m_TypeName, k}))
                {
                    ++shown[{maker.m_TypeName, k}];
                    EXPECT_TRUE(pair.m_Agrees[k] || pair.m_Marked[k])
                        << DuplicateAspectName(k) << " made by " << maker.m_Name;
                }
                const XPolyUVSet* set = CurrentSet(pair.m_Result);
                const bool cornersApart = pair.m_Maker[kDupCorners] == pair.m_Maker[k] &&
                                          !pair.m_Agrees[kDupCorners] && !pair.m_Agrees[k];
                if (kUVsShown.count(maker.m_TypeName) && k == kDupUVs && !pair.m_ByName &&
                    !set->m_UVs.empty() && !cornersApart)
                {
                    ++shownUVs[maker.m_TypeName];
                    EXPECT_TRUE(pair.m_Agrees[k] || pair.m_Marked[k]) << "UV ids made by " << maker.m_Name;
                }
            }
        }
    }
    std::printf("%d pairs, %d made by creators; by the type that made each aspect's numbering\n"
                "(agree/differ/differ where marked as ours):\n%-18s",
                pairs, creators, "type");
    for (int k = 0; k < kDupAspects; ++k)
        std::printf(" %14s", DuplicateAspectName(k));
    std::printf("\n");
    for (const auto& [type, counts] : byType)
    {
        std::printf("%-18s", type.c_str());
        for (const auto& c : counts)
            std::printf(
                " %14s",
                (std::to_string(c[0]) + "/" + std::to_string(c[1]) + "/" + std::to_string(c[2])).c_str());
        std::printf("\n");
    }
    // The Robot scenes alone hold dozens of cubes, spheres and cylinders saved both ways.
    EXPECT_GT(creators, 50);
    EXPECT_GT(shownUVs["polyExtrudeFace"], 10);
    EXPECT_GE(shownUVs["deleteComponent"], 8);
    EXPECT_GE(shownUVs["polyUnite"], 5);
    EXPECT_GE(shownUVs["polySplitRing"], 10);
    EXPECT_GE((shown[{"polyExtrudeFace", kDupEdges}]), 30);
    EXPECT_GE((shown[{"polySplitRing", kDupCorners}]), 10);
}

} // namespace
