// polyPlanarProj on real scenes (the samples, when present): Maya fits the projection's window
// (.pc, .ps) to the box of the faces it maps, so the faces' new UVs span 0..1 in u and in v
// exactly when the frame, its axes and the points upstream are right. A user may widen one
// side afterwards (a square window), and several nodes may share one window fitted to all
// their faces at once: their UVs still stay inside the square. Projected from a camera, the
// same orthographic mapping holds. The UV ids of projections and cuts are held against the
// copies the Robot scenes keep with their history deleted, and those of a cut and a sew with a
// move against the tweak after them.
// A probe shape is connected to each projection in a copy of the scene in a temporary folder;
// the samples stay untouched.
#include "tests/history/SampleScene.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{

const std::string kHistory = SAMPLES_DIR "/history";
namespace fs = std::filesystem;

// The names of the nodes of one type, in file order.
std::vector<std::string> NodesOf(const std::string& text, const std::string& type)
{
    std::vector<std::string> out;
    const std::string head = "createNode " + type + " -n \"";
    for (size_t p = text.find(head); p != std::string::npos; p = text.find(head, p + 1))
    {
        const size_t begin = p + head.size();
        out.push_back(text.substr(begin, text.find('"', begin) - begin));
    }
    return out;
}

class ProjectionScene : public XSampleSceneTest
{
};

TEST_F(ProjectionScene, FittedWindowsMapTheirFacesOntoTheUnitSquare)
{
    if (!fs::exists(kHistory))
        GTEST_SKIP() << "no samples in " << kHistory;
    int checked = 0, blocked = 0, fitted = 0, square = 0;
    std::map<std::string, float> spans; // u span by "file node"
    for (const auto& entry : fs::recursive_directory_iterator(kHistory))
    {
        if (entry.path().extension() != ".ma")
            continue;
        const std::string text = ReadText(entry.path());
        for (const std::string& name : NodesOf(text, "polyPlanarProj"))
        {
            const std::string block = NodeBlock(text, "polyPlanarProj", name);
            // With an image window of its own, the window is not fitted.
            if (block.find("\".ic\"") != std::string::npos || block.find("\".is\"") != std::string::npos)
                continue;
            SCOPED_TRACE(entry.path().string() + " " + name);
            MObject probe;
            if (!OpenProbe(text, name + ".out", probe))
            {
                ++blocked;
                continue;
            }
            MFnMesh mesh(probe);
            std::vector<int> faces = Components(block, "f");
            if (faces == std::vector<int>{-1})
            {
                faces.clear();
                for (int f = 0; f < mesh.numPolygons(); ++f)
                    faces.push_back(f);
            }
            ASSERT_FALSE(faces.empty());
            const MString set = mesh.currentUVSetName();
            MFloatArray u, v;
            mesh.getUVs(u, v, &set);
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int f : faces)
            {
                ASSERT_LT(f, mesh.numPolygons());
                MIntArray loop;
                mesh.getPolygonVertices(f, loop);
                for (int c = 0; c < int(loop.length()); ++c)
                {
                    int id = -1;
                    ASSERT_TRUE(mesh.getPolygonUVid(f, c, id, &set));
                    const float uv[2] = {u[unsigned(id)], v[unsigned(id)]};
                    for (int k = 0; k < 2; ++k)
                        lo[k] = std::min(lo[k], uv[k]), hi[k] = std::max(hi[k], uv[k]);
                }
            }
            // Maya stores the window in doubles fitted to single-precision points; from a
            // camera, a few windows leave up to 0.6 % of the faces outside.
            const bool camera = block.find("\".per\" yes") != std::string::npos;
            const double inside = camera ? 6e-3 : 1e-4;
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_GT(lo[k], -inside) << (k ? "v" : "u");
                EXPECT_LT(hi[k], 1 + inside) << (k ? "v" : "u");
            }
            const float span[2] = {hi[0] - lo[0], hi[1] - lo[1]};
            const bool full = std::fabs(lo[0]) < 1e-4 && std::fabs(lo[1]) < 1e-4 && std::fabs(hi[0] - 1) < 1e-4 &&
                              std::fabs(hi[1] - 1) < 1e-4;
            // A square window (.ps the same both ways) fills one axis only, unless its faces are
            // square too: GenericMesh_10.4_noUV.ma keeps its extracted pieces' windows square.
            const size_t ps = block.find("\".ps\" -type \"double2\" ");
            double width = 0, height = -1;
            if (ps != std::string::npos)
                std::sscanf(block.c_str() + ps + 22, "%lf %lf", &width, &height);
            if (width == height && !full)
                ++square;
            else
                fitted += full;
            if (!camera)
            {
                // Widened or not, a window made here stays centred on its faces. Most fill one
                // axis; one widened by hand (HammerRemodelUVMAP.ma's polyPlanarProj4, 4.3 times
                // its faces) fills neither.
                EXPECT_NEAR(lo[0] + hi[0], 1, 1e-4) << "u";
                EXPECT_NEAR(lo[1] + hi[1], 1, 1e-4) << "v";
                EXPECT_LT(std::max(span[0], span[1]), 1 + 1e-4);
            }
            spans[entry.path().filename().string() + " " + name] = span[0];
            ++checked;
        }
    }
    std::printf(
        "%d projections checked (%d fill the square, %d square windows do not), %d blocked upstream\n",
        checked, fitted, square, blocked);
    // Most windows are left as fitted: at least three in four of the others fill the square.
    EXPECT_GE(4 * fitted, 3 * (checked - square));
    EXPECT_GT(fitted, 0);
    // HammerRemodel.ma fits a window 12.397939682006836 wide; HammerRemodelUVMAP.ma widens the
    // same projection to 20.613844973635906, so the same faces span the ratio of the two in u.
    const auto widened = spans.find("HammerRemodelUVMAP.ma polyPlanarProj1");
    if (widened != spans.end() && spans.count("HammerRemodel.ma polyPlanarProj1"))
    {
        EXPECT_NEAR(spans["HammerRemodel.ma polyPlanarProj1"], 1, 1e-4);
        EXPECT_NEAR(widened->second, 12.397939682006836 / 20.613844973635906, 1e-4);
    }
}

// Every corner's UV id: by face, in turn.
std::vector<std::vector<int>> CornerUVs(const MFnMesh& mesh)
{
    std::vector<std::vector<int>> out(size_t(mesh.numPolygons()));
    for (int f = 0; f < mesh.numPolygons(); ++f)
    {
        MIntArray loop;
        mesh.getPolygonVertices(f, loop);
        for (int c = 0; c < int(loop.length()); ++c)
        {
            int id = -1;
            mesh.getPolygonUVid(f, c, id);
            out[size_t(f)].push_back(id);
        }
    }
    return out;
}

TEST_F(ProjectionScene, ProjectionsAndCutsNumberUVsAsTheDuplicatesSavedWithoutHistory)
{
    // "Robot UV Complete.ma" keeps a copy of the left half (|LeftHalf1|) with its history
    // deleted. Each mesh below is projected, cut, then only moved, laid out (ids kept) and moved
    // again, so the copy's ids are those the cut made. Likewise the shoulder of "Robot Redo UV
    // Mapping V3.ma", projected four times over a deleted map, ids and values.
    const std::string dir = kHistory + "/Rambolink94+DGM-1660/MayaProjects/Robot/";
    if (!fs::exists(dir + "Robot UV Complete.ma"))
        GTEST_SKIP() << "no samples in " << kHistory;
    const struct
    {
        const char* file;
        const char* output; // node.plug the probe reads
        const char* copy;   // the shape saved without history
        bool values;        // its UV values too
    } rows[] = {
        {"Robot UV Complete.ma", "polyMapCut12.out",
         "|LeftHalf1|L_LegGroup|Foot_Claws|FootClaw_Front|FootClaw_FrontShape", false},
        {"Robot UV Complete.ma", "polyMapCut23.out",
         "|LeftHalf1|L_ArmGroup|Hand_Claws|HandClaw_Back|HandClaw_BackShape", false},
        {"Robot UV Complete.ma", "polyMapCut17.out", "|LeftHalf1|L_ArmGroup|L_Bicep|L_BicepShape", false},
        {"Robot UV Complete.ma", "polyMapCut9.out", "|LeftHalf1|L_LegGroup|L_Knee|L_KneeShape", false},
        {"Robot UV Complete.ma", "polyMapCut5.out", "|LeftHalf1|L_LegGroup|L_Hip|L_HipShape", false},
        {"Robot UV Complete.ma", "polyMapCut21.out", "|LeftHalf1|L_ArmGroup|L_Wrist|L_WristShape", false},
        {"Robot Redo UV Mapping V3.ma", "polyTweakUV14.out",
         "|LeftHalf1|L_ArmGroup|L_Shoulder|L_ShoulderShape", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.file) + " " + row.output);
        MObject probe;
        std::string warning;
        ASSERT_TRUE(OpenProbe(ReadText(dir + row.file), row.output, probe, &warning)) << warning;
        MFnMesh built(probe);
        const std::vector<std::vector<int>> ids = CornerUVs(built);
        MFloatArray u, v;
        built.getUVs(u, v);
        MObject saved;
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
            if (std::string(MFnMesh(it.item()).fullPathName().asChar()) == row.copy)
                saved = it.item();
        ASSERT_FALSE(saved.isNull()) << row.copy;
        MFnMesh copy(saved);
        ASSERT_EQ(copy.numUVs(), built.numUVs());
        const std::vector<std::vector<int>> truth = CornerUVs(copy);
        ASSERT_EQ(truth.size(), ids.size());
        for (size_t f = 0; f < ids.size(); ++f)
            ASSERT_EQ(ids[f], truth[f]) << "face " << f;
        if (!row.values)
            continue;
        MFloatArray cu, cv;
        copy.getUVs(cu, cv);
        for (unsigned i = 0; i < u.length(); ++i)
        {
            ASSERT_NEAR(u[i], cu[i], 1e-5) << "UV " << i;
            ASSERT_NEAR(v[i], cv[i], 1e-5) << "UV " << i;
        }
    }
}

TEST_F(ProjectionScene, ACutAndAMovingSewPlaceUVsAsTheTweakAfterThemShows)
{
    // BK_Book13.ma cuts e[9] and e[1] of a book, moves its pieces, sews e[9] again with a move,
    // then polyTweakUV3 moves all 136 UVs, each piece by one similarity (a layout). That fits
    // only with the cut's ids where Maya made them (e[1] parts a face from the UVs it shares
    // across a seam), the sew's survivors closed up in order, and the moved piece and the joined
    // UVs where Maya put them. Our turn of the moved piece differs from Maya's by 6e-5 radians:
    // 2.5e-6 after the tweak's scale; leaving the piece where it was misses by 0.14.
    const std::string path =
        SAMPLES_DIR "/references/playerslayer234+Essentials/DAGV1100and1200/Maya/assets/BK_Book13.ma";
    if (!fs::exists(path))
        GTEST_SKIP() << "no samples";
    const std::string text = ReadText(path);
    const std::string block = NodeBlock(text, "polyTweakUV", "polyTweakUV3");
    const size_t values = block.find("\"float2\"");
    ASSERT_NE(values, std::string::npos);
    std::vector<std::complex<double>> offsets;
    for (const char* p = block.c_str() + values + 8; *p && *p != ';';)
    {
        char* end = nullptr;
        const double du = std::strtod(p, &end), dv = std::strtod(end, &end);
        if (end == p)
            break;
        offsets.emplace_back(du, dv);
        p = end;
    }
    ASSERT_EQ(offsets.size(), 136u);

    MObject probe;
    std::string warning;
    ASSERT_TRUE(OpenProbe(text, "polyMapSewMove1.out", probe, &warning)) << warning;
    MFnMesh mesh(probe);
    ASSERT_EQ(mesh.numUVs(), 136);
    MFloatArray u, v;
    mesh.getUVs(u, v);
    // pieces: faces joined by a UV id they share
    const std::vector<std::vector<int>> ids = CornerUVs(mesh);
    std::vector<int> piece(136);
    for (int k = 0; k < 136; ++k)
        piece[size_t(k)] = k;
    const auto root = [&](int k)
    {
        while (piece[size_t(k)] != k)
            k = piece[size_t(k)] = piece[size_t(piece[size_t(k)])];
        return k;
    };
    for (const std::vector<int>& face : ids)
        for (int id : face)
            piece[size_t(root(id))] = root(face[0]);
    std::map<int, std::vector<int>> pieces;
    for (int k = 0; k < 136; ++k)
        pieces[root(k)].push_back(k);
    EXPECT_EQ(pieces.size(), 2u);
    for (const auto& [first, members] : pieces)
    {
        SCOPED_TRACE("the piece of UV " + std::to_string(first));
        // least squares q = a p + b over the piece, p where the sew left each UV, q the tweaked
        std::complex<double> pMean, qMean;
        for (int k : members)
        {
            const std::complex<double> p(u[unsigned(k)], v[unsigned(k)]);
            pMean += p, qMean += p + offsets[size_t(k)];
        }
        pMean /= double(members.size()), qMean /= double(members.size());
        std::complex<double> cross;
        double norm = 0;
        for (int k : members)
        {
            const std::complex<double> p = std::complex<double>(u[unsigned(k)], v[unsigned(k)]) - pMean;
            cross += (p + pMean + offsets[size_t(k)] - qMean) * std::conj(p), norm += std::norm(p);
        }
        const std::complex<double> a = cross / norm;
        for (int k : members)
        {
            const std::complex<double> p(u[unsigned(k)], v[unsigned(k)]);
            EXPECT_LT(std::abs(a * (p - pMean) + qMean - (p + offsets[size_t(k)])), 1e-5) << "UV " << k;
        }
    }
}

} // namespace
