// The real scenes of ma-samples/history through the stand-in: for each, the meshes that get
// geometry, those left empty and the node types that stop them, printed; and every mesh whose
// history evaluates passes the invariant check. Skipped when the samples are absent.
#include "maya/history/XPolyMesh.h"
#include "maya/src/XHistory.h"
#include "maya/src/XScene.h"

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace
{

const std::string kHistory = SAMPLES_DIR "/history";

std::vector<std::string> Scenes()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kHistory))
        if (entry.is_regular_file() && entry.path().extension() == ".ma")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(HistoryCorpus, CountsAndInvariants)
{
    if (!std::filesystem::is_directory(kHistory))
        GTEST_SKIP() << "no samples in " << kHistory;
    MLibrary::initialize("history_corpus_tests");
    std::map<std::string, int> allBlockers;
    int allWith = 0, allEmpty = 0, whole = 0, checked = 0;
    for (const std::string& file : Scenes())
    {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        const bool opened = MFileIO::open(MString(file.c_str()), nullptr, true) == MS::kSuccess;
        std::istringstream printed(testing::internal::GetCapturedStderr());
        ASSERT_TRUE(opened);
        const XScene& scene = XScene::Current();

        std::map<std::string, int> blockers;
        // "construction history (polyBevel3) is not evaluated", the name quoted when it has a colon
        const std::string head = "construction history (", tail = ") is not evaluated";
        for (std::string line; std::getline(printed, line);)
        {
            const size_t from = line.find(head), to = line.find(tail);
            if (from == std::string::npos || to == std::string::npos || to < from + head.size())
                continue;
            std::string name = line.substr(from + head.size(), to - from - head.size());
            if (name.size() > 1 && name.front() == '\'' && name.back() == '\'')
                name = name.substr(1, name.size() - 2);
            const XNode* node = scene.Find(name);
            ++blockers[node ? node->m_TypeName : "?"];
        }
        int with = 0, empty = 0;
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        {
            MFnMesh mesh(it.item());
            if (mesh.isIntermediateObject())
                continue;
            ++(mesh.numPolygons() > 0 ? with : empty);
        }
        // Every mesh whose history evaluates gives a sound mesh, hidden ones too.
        for (const auto& owned : scene.m_Nodes)
        {
            const XConnection* in = owned->hasFn(MFn::kMesh) ? scene.SourceOf(owned.get(), "i") : nullptr;
            XPolyMesh result;
            std::string why;
            if (!in || !XEvaluateOutput(scene, *in->m_Src, in->m_SrcPath, owned.get(), result, why))
                continue;
            EXPECT_TRUE(CheckPolyMesh(result, why, false)) << owned->m_Name << ": " << why;
            ++checked;
        }
        std::string line = std::filesystem::relative(file, kHistory).string() + ": " + std::to_string(with) +
                           " with geometry, " + std::to_string(empty) + " empty";
        const char* separator = "; stopped by ";
        for (const auto& [type, count] : blockers)
        {
            line += separator + type + " " + std::to_string(count);
            separator = ", ";
            allBlockers[type] += count;
        }
        std::printf("%s\n", line.c_str());
        allWith += with;
        allEmpty += empty;
        whole += empty == 0;
    }
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto& [type, count] : allBlockers)
        ranked.push_back({-count, type});
    std::sort(ranked.begin(), ranked.end());
    std::string line = "all: " + std::to_string(allWith) + " with geometry, " + std::to_string(allEmpty) +
                       " empty, " + std::to_string(whole) + " scenes whole, " + std::to_string(checked) +
                       " evaluated meshes checked; stopped by";
    for (const auto& [count, type] : ranked)
        line += " " + type + " " + std::to_string(-count);
    std::printf("%s\n", line.c_str());
    MLibrary::cleanup();
}

} // namespace
