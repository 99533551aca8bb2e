// Nodes that edit one UV set and leave the geometry alone: polyTweakUV moves UVs by id,
// polyMapDel takes the UVs off faces, polyFlipUV mirrors the UVs of faces.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The set named by uvSetName (uvs), else the current one; -1 with a fault when it is missing.
int UVSetOf(XEvalContext& context, const XPolyMesh& mesh)
{
    const std::string name = context.String({"uvs", "uvSetName"}, "");
    if (name.empty())
    {
        if (mesh.m_CurrentUVSet < 0)
            context.Fail("edits UVs of a mesh that has no UV set");
        return mesh.m_CurrentUVSet;
    }
    const int set = mesh.FindUVSet(name);
    if (set < 0)
        context.Fail("names UV set " + name + ", which the mesh does not have", "uvs");
    return set;
}

namespace
{
// Every id of a set of count UVs moved by one offset (to single precision): the same move
// whatever the numbering, so it may follow ids numbered by a rule of ours.
bool MovesAllAlike(const std::map<int, XVec3>& offsets, size_t count)
{
    if (offsets.size() != count || offsets.begin()->first != 0 ||
        std::prev(offsets.end())->first != int(count) - 1)
        return false;
    const XVec3& first = offsets.begin()->second;
    for (const auto& [id, offset] : offsets)
        for (size_t k = 0; k < 2; ++k)
            if (std::fabs(offset[k] - first[k]) > 1e-6 * std::max(1.0, std::fabs(first[k])))
                return false;
    return true;
}
} // namespace

bool EvaluatePolyTweakUV(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int set = UVSetOf(context, out);
    std::map<int, XVec3> offsets;
    context.Offsets({"uvtk", "uvTweak"}, offsets);
    if (context.Ok() && !offsets.empty())
    {
        const XPolyUVSet& uvs = out.m_UVSets[size_t(set)];
        std::string by = uvs.m_IdsNumberedBy;
        for (const auto& [id, offset] : offsets) // a move of ids in doubt
            if (by.empty() && (offset[0] != 0 || offset[1] != 0) &&
                std::binary_search(uvs.m_DoubtfulIds.begin(), uvs.m_DoubtfulIds.end(), id))
                by = uvs.m_DoubtfulIdsBy;
        if (!by.empty() && !MovesAllAlike(offsets, uvs.m_UVs.size()))
            context.Fail("moves UVs by id, and " + by + " numbered them by a rule not shown to be Maya's");
    }
    if (!context.Ok())
        return false;
    // Ids past the set are ignored, as polyTweak's stale vertex ids are.
    std::vector<XVec2>& uvs = out.m_UVSets[size_t(set)].m_UVs;
    for (const auto& [id, offset] : offsets)
        if (id >= 0 && id < int(uvs.size()))
        {
            uvs[size_t(id)][0] += offset[0];
            uvs[size_t(id)][1] += offset[1];
        }
    return true;
}

bool EvaluatePolyMapDel(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int set = UVSetOf(context, out);
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    if (!context.Ok())
        return false;
    std::vector<int>& corners = out.m_UVSets[size_t(set)].m_CornerUVs;
    for (int f : faces)
        for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
            corners[size_t(c)] = -1;
    // UVs no face uses any more go, the rest close up in order. No scene here shows that order
    // (none addresses UV ids after a polyMapDel that moves some); every corner keeps its UV
    // either way, but later nodes may not address the ids once one has moved. Freeing only
    // the last ids, or all of them, moves none.
    XIndexMap uvMap;
    out.RemoveUnusedUVs(set, &uvMap);
    for (size_t id = 0; id < uvMap.size(); ++id)
        if (uvMap[id] >= 0 && uvMap[id] != int(id))
        {
            out.m_UVSets[size_t(set)].m_IdsNumberedBy = context.Name();
            break;
        }
    return true;
}

bool EvaluatePolyFlipUV(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int set = UVSetOf(context, out);
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    const long long axis = context.Count({"ft", "flipType"}, 0, 0, 1); // 0 mirrors u, 1 mirrors v
    const bool usePivot = context.Flag({"up", "usePivot"}, false);
    const bool local = context.Flag({"l", "local"}, true);
    const bool cut = context.Flag({"cut", "cutUV"}, true);
    const double pivotU = context.Real({"pu", "pivotU"}, 0), pivotV = context.Real({"pv", "pivotV"}, 0);
    if (!context.Ok())
        return false;
    XPolyUVSet& uvs = out.m_UVSets[size_t(set)];
    std::vector<char> flip(uvs.m_UVs.size(), 0), listed(size_t(out.NumFaces()), 0);
    for (int f : faces)
    {
        listed[size_t(f)] = 1;
        for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
            if (uvs.m_CornerUVs[size_t(c)] >= 0)
                flip[size_t(uvs.m_CornerUVs[size_t(c)])] = 1;
    }
    // A UV shared with a face left alone is cut: the flipped faces take a copy. Which side
    // keeps the id, and how many copies a UV shared round several pieces makes, no file shows,
    // so the ids are marked once anything is cut.
    if (cut)
    {
        std::vector<char> shared(uvs.m_UVs.size(), 0);
        for (int f = 0; f < out.NumFaces(); ++f)
            for (int c = out.FaceBegin(f); !listed[size_t(f)] && c < out.FaceBegin(f + 1); ++c)
                if (uvs.m_CornerUVs[size_t(c)] >= 0 && flip[size_t(uvs.m_CornerUVs[size_t(c)])])
                    shared[size_t(uvs.m_CornerUVs[size_t(c)])] = 1;
        std::vector<int> copy(uvs.m_UVs.size(), -1);
        for (int f : faces)
            for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
                if (int& uv = uvs.m_CornerUVs[size_t(c)]; uv >= 0 && shared[size_t(uv)])
                {
                    if (copy[size_t(uv)] < 0)
                    {
                        copy[size_t(uv)] = int(uvs.m_UVs.size());
                        uvs.m_UVs.push_back(uvs.m_UVs[size_t(uv)]);
                        flip.push_back(1);
                    }
                    flip[size_t(uv)] = 0;
                    uv = copy[size_t(uv)];
                }
        if (std::find(shared.begin(), shared.end(), 1) != shared.end() && uvs.m_IdsNumberedBy.empty())
            uvs.m_IdsNumberedBy = context.Name();
    }
    // The mirror line: the pivot, else the middle of the flipped UVs' box (local), else of 0..1.
    const size_t k = size_t(axis);
    double line = 0.5;
    if (usePivot)
        line = k == 0 ? pivotU : pivotV;
    else if (local)
    {
        double low = 1e300, high = -1e300;
        for (size_t i = 0; i < flip.size(); ++i)
            if (flip[i])
                low = std::min(low, uvs.m_UVs[i][k]), high = std::max(high, uvs.m_UVs[i][k]);
        line = low <= high ? (low + high) / 2 : 0.5;
    }
    for (size_t i = 0; i < flip.size(); ++i)
        if (flip[i])
            uvs.m_UVs[i][k] = 2 * line - uvs.m_UVs[i][k];
    return true;
}
