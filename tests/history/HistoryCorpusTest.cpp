// The real scenes of ma-samples/history through the stand-in: for each, the meshes that get
// geometry, those left empty and the node types that stop them, printed; and every mesh whose
// history evaluates passes the invariant check. Skipped when the samples are absent.
#include "maya/history/XComponents.h"
#include "maya/history/XPolyMesh.h"
#include "maya/src/XHistory.h"
#include "maya/src/XScene.h"

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
        // "construction history (polyReduce) is not evaluated", the name quoted when it has a colon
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

// Opens a scene of the corpus quietly; false when it is not there.
bool OpenQuietly(const std::string& file)
{
    testing::internal::CaptureStderr();
    const bool opened = MFileIO::open(MString(file.c_str()), nullptr, true) == MS::kSuccess;
    testing::internal::GetCapturedStderr();
    return opened;
}

// Maya stores in every extrude the world box (.cbn, .cbx, in the file's unit) of the components
// it was given, as they were: the input evaluated here, put through .ix, must give it again.
TEST(HistoryCorpus, ExtrudeInputsMatchTheirStoredBoxes)
{
    const struct
    {
        const char* file;
        const char* node;
        const char* why;
    } rows[] = {
        {"Ltgashby+Modeling-repo/Starship/FunkyEnterpriseDONE.ma", "polyExtrudeEdge1",
         "faces deleted from a sphere"},
        {"Rambolink94+DGM-1660/MayaProjects/Robot/Robot Redo V2.ma", "polyExtrudeFace20",
         "forty faces deleted from a cylinder"},
        {"Ltgashby+Modeling-repo/Pencil.ma", "polyExtrudeFace1", "face 0 of a default cone, its base"},
        {"Ltgashby+Modeling-repo/Fish/FBCMapped.ma", "polyExtrudeFace6", "face 0 of a default cone, scaled"},
        {"Rambolink94+DGM-1660/Hammer 2.ma", "polyExtrudeEdge5",
         "a fin on an inner edge, then its cap edges moved out (lt.y) three times"},
        {"../references/playerslayer234+Essentials/DAGV1100and1200/Maya/scenes/3D Connections.ma", "polyExtrudeEdge2",
         "a ring of twenty edges on a sphere moved along its normals (lt.z)"},
    };
    MLibrary::initialize("history_corpus_tests");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.file) + " " + row.node + ": " + row.why);
        const std::string file = kHistory + "/" + row.file;
        if (!std::filesystem::exists(file))
            GTEST_SKIP() << "no samples in " << kHistory;
        ASSERT_TRUE(OpenQuietly(file));
        const XScene& scene = XScene::Current();
        const XNode* node = scene.Find(row.node);
        ASSERT_NE(node, nullptr);
        const XConnection* in = scene.SourceOf(node, "ip");
        ASSERT_NE(in, nullptr);
        XPolyMesh mesh;
        std::string why;
        ASSERT_TRUE(XEvaluateOutput(scene, *in->m_Src, in->m_SrcPath, nullptr, mesh, why)) << why;
        const XAttrValue *ics = node->value("ics"), *ix = node->value("ix");
        const XAttrValue *cbn = node->value("cbn"), *cbx = node->value("cbx");
        ASSERT_TRUE(ics && ix && cbn && cbx && ix->m_Numbers.size() == 16);
        std::vector<int> faces, edges, vertices;
        ASSERT_TRUE(ParseComponents(ics->m_Strings, XComponentKind::kFace, mesh.NumFaces(), faces, why))
            << why;
        ASSERT_TRUE(ParseComponents(ics->m_Strings, XComponentKind::kEdge, mesh.NumEdges(), edges, why))
            << why;
        for (int f : faces)
            vertices.insert(vertices.end(), mesh.m_FaceVerts.begin() + mesh.FaceBegin(f),
                            mesh.m_FaceVerts.begin() + mesh.FaceBegin(f + 1));
        for (int e : edges)
            vertices.insert(vertices.end(), {mesh.m_Edges[size_t(e)].m_From, mesh.m_Edges[size_t(e)].m_To});
        ASSERT_FALSE(vertices.empty());
        std::array<double, 16> m;
        std::copy(ix->m_Numbers.begin(), ix->m_Numbers.end(), m.begin());
        XVec3 low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
        for (int v : vertices)
        {
            const XVec3 p = TransformPoint(mesh.m_Points[size_t(v)], m);
            for (size_t k = 0; k < 3; ++k)
                low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
        }
        // Single-precision values, a box of some centimetres: 1e-3 of its size, at least 1e-3.
        double size = 0;
        for (size_t k = 0; k < 3; ++k)
            size = std::max(size, (cbx->m_Numbers[k] - cbn->m_Numbers[k]) * scene.m_LinearUnit);
        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(low[k], cbn->m_Numbers[k] * scene.m_LinearUnit, 1e-3 * std::max(1.0, size))
                << "axis " << k;
            EXPECT_NEAR(high[k], cbx->m_Numbers[k] * scene.m_LinearUnit, 1e-3 * std::max(1.0, size))
                << "axis " << k;
        }
    }
    MLibrary::cleanup();
}

// A groupParts right after a polySeparate piece lists every face of it, f[0:n-1]: the pieces'
// sizes in out[k] order, different from one another here, must be ours. In the second file
// each piece is an extract's (polyChipOff, then polySeparate's remShells).
TEST(HistoryCorpus, SeparatedPiecesAreTheSizesTheirGroupsList)
{
    const struct
    {
        const char* m_File;
        int m_Pieces;
    } files[] = {
        {"/Ltgashby+Modeling-repo/Starship/EnterpriseUVmappingwip2.ma", 11}, // 6 114 13 | 400 520 514 | ...
        {"/mckaymanning+3DEssentianlsResources/Maya/scenes/Models/GenericMesh_10.4_noUV.ma", 9}};
    for (const auto& entry : files)
    {
        const std::string file = kHistory + entry.m_File;
        SCOPED_TRACE(file);
        if (!std::filesystem::exists(file))
            GTEST_SKIP() << "no samples in " << kHistory;
        MLibrary::initialize("history_corpus_tests");
        ASSERT_TRUE(OpenQuietly(file));
        const XScene& scene = XScene::Current();
        int pieces = 0;
        for (const auto& owned : scene.m_Nodes)
            for (const XConnection* c : owned->m_TypeName == "polySeparate"
                                            ? scene.ConnectionsFrom(owned.get())
                                            : std::vector<const XConnection*>())
            {
                const XAttrValue* ic = c->m_Dst->m_TypeName == "groupParts" ? c->m_Dst->value("ic") : nullptr;
                if (!ic || ic->m_Strings.size() != 1 || ic->m_Strings[0].compare(0, 4, "f[0:") != 0)
                    continue;
                SCOPED_TRACE(owned->m_Name + "." + c->m_SrcPath);
                XPolyMesh piece;
                std::string why;
                ASSERT_TRUE(XEvaluateOutput(scene, *owned, c->m_SrcPath, nullptr, piece, why)) << why;
                EXPECT_EQ(piece.NumFaces(), std::stoi(ic->m_Strings[0].substr(4)) + 1);
                ++pieces;
            }
        EXPECT_EQ(pieces, entry.m_Pieces);
        MLibrary::cleanup();
    }
}

} // namespace

namespace
{

// Every bevel of the samples that evaluates stays inside its input's box and adds faces; every
// extract (polyChipOff, dup off, nothing moved) keeps each face's corners where they were.
TEST(HistoryCorpus, BevelsStayInsideAndExtractsKeepTheirFaces)
{
    if (!std::filesystem::is_directory(kHistory))
        GTEST_SKIP() << "no samples in " << kHistory;
    MLibrary::initialize("history_corpus_tests");
    int bevels = 0, extracts = 0;
    for (const std::string& file : Scenes())
    {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenQuietly(file));
        const XScene& scene = XScene::Current();
        for (const auto& owned : scene.m_Nodes)
        {
            const bool bevel = owned->m_TypeName == "polyBevel3", chip = owned->m_TypeName == "polyChipOff";
            const XConnection* in = bevel || chip ? scene.SourceOf(owned.get(), "ip") : nullptr;
            XPolyMesh before, after;
            std::string why;
            if (!in || !XEvaluateOutput(scene, *in->m_Src, in->m_SrcPath, nullptr, before, why) ||
                !XEvaluateOutput(scene, *owned, "out", nullptr, after, why))
                continue;
            SCOPED_TRACE(owned->m_Name);
            ASSERT_TRUE(CheckPolyMesh(after, why)) << why;
            if (bevel)
            {
                XVec3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
                for (const XVec3& p : before.m_Points)
                    for (int k = 0; k < 3; ++k)
                        lo[size_t(k)] = std::min(lo[size_t(k)], p[size_t(k)]),
                        hi[size_t(k)] = std::max(hi[size_t(k)], p[size_t(k)]);
                for (const XVec3& p : after.m_Points)
                    for (int k = 0; k < 3; ++k)
                    {
                        const double slack = 1e-9 * (1 + hi[size_t(k)] - lo[size_t(k)]);
                        EXPECT_GE(p[size_t(k)], lo[size_t(k)] - slack);
                        EXPECT_LE(p[size_t(k)], hi[size_t(k)] + slack);
                    }
                EXPECT_GT(after.NumFaces(), before.NumFaces());
                ++bevels;
            }
            else
            {
                const XAttrValue* dup = owned->value("dup");
                if (!dup || dup->m_Numbers.empty() || dup->m_Numbers[0] != 0 || owned->value("t") ||
                    owned->value("lt"))
                    continue;
                ASSERT_EQ(after.NumFaces(), before.NumFaces());
                for (int f = 0; f < before.NumFaces(); ++f)
                {
                    ASSERT_EQ(after.FaceSize(f), before.FaceSize(f)) << "face " << f;
                    for (int c = 0; c < before.FaceSize(f); ++c)
                        EXPECT_EQ(
                            after.m_Points[size_t(after.m_FaceVerts[size_t(after.FaceBegin(f) + c)])],
                            before.m_Points[size_t(before.m_FaceVerts[size_t(before.FaceBegin(f) + c)])])
                            << "face " << f << " corner " << c;
                }
                ++extracts;
            }
        }
    }
    std::printf("%d bevels and %d extracts checked\n", bevels, extracts);
    EXPECT_GT(bevels, 0);
    EXPECT_GT(extracts, 0);
    MLibrary::cleanup();
}

} // namespace
