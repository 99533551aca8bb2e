// polyMapSew and polyMapSewMove: the UVs on the two sides of each listed edge become one, so
// that the faces beside it share them. SewMove first moves the smaller piece onto the larger.
//
// Where the two sides already lie on each other, both nodes only join ids and the values are
// exact. Where they lie apart, where Maya puts the joined UVs (and how SewMove moves a piece)
// is not shown by the files here, so such a sew is refused. The ids: the lower of each joined
// pair stays and the ids no corner uses any more go, the rest closing up in order. The count is
// shown (Fishbowlcastlewasda.ma's polyMapSew1 joins 2173 UVs into 2148, and the polyTweakUV
// after it moves ids 0..2147, all of them); the order is not, so the set is marked whenever an
// id moves.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
int Root(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// Two UVs lie on each other: within single precision of the larger coordinate.
bool Coincide(const XVec2& a, const XVec2& b)
{
    const double scale = std::max({1.0, std::fabs(a[0]), std::fabs(a[1]), std::fabs(b[0]), std::fabs(b[1])});
    return std::fabs(a[0] - b[0]) <= 1e-6 * scale && std::fabs(a[1] - b[1]) <= 1e-6 * scale;
}

bool Sew(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int setIndex = UVSetOf(context, out);
    std::vector<int> edges;
    bool listed = false;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges, &listed);
    std::map<int, XVec3> tweaks;
    context.Offsets({"uvtk", "uvTweak"}, tweaks);
    if (!context.Ok())
        return false;
    if (!listed)
        return context.Fail("lists no edges (inputComponents)");
    for (const auto& [id, offset] : tweaks)
        if (offset[0] != 0 || offset[1] != 0)
            return context.Fail("moves UVs of its own (uvTweak), which is not evaluated", "uvtk");

    XPolyUVSet& set = out.m_UVSets[size_t(setIndex)];
    const XMeshAdjacency adjacency(out);
    std::vector<int> parent(set.m_UVs.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 2 || faces[0] == faces[1])
            continue; // a border edge has nothing to sew to
        // Each face's UV at each end of e.
        int ids[2][2] = {{-1, -1}, {-1, -1}};
        for (int k = 0; k < 2; ++k)
            for (int c = out.FaceBegin(faces[k]); c < out.FaceBegin(faces[k] + 1); ++c)
            {
                const int v = out.m_FaceVerts[size_t(c)];
                if (v == out.m_Edges[size_t(e)].m_From)
                    ids[k][0] = set.m_CornerUVs[size_t(c)];
                else if (v == out.m_Edges[size_t(e)].m_To)
                    ids[k][1] = set.m_CornerUVs[size_t(c)];
            }
        for (int end = 0; end < 2; ++end)
        {
            const int a = ids[0][end], b = ids[1][end];
            if (a < 0 || b < 0 || a == b)
                continue;
            if (!Coincide(set.m_UVs[size_t(a)], set.m_UVs[size_t(b)]))
                return context.Fail("sews UVs " + std::to_string(a) + " and " + std::to_string(b) +
                                    ", which lie apart: where Maya puts them is not evaluated");
            const int ra = Root(parent, a), rb = Root(parent, b);
            parent[size_t(std::max(ra, rb))] = std::min(ra, rb);
        }
    }
    for (int& uv : set.m_CornerUVs)
        if (uv >= 0)
            uv = Root(parent, uv);
    XIndexMap uvMap;
    out.RemoveUnusedUVs(setIndex, &uvMap);
    for (size_t id = 0; id < uvMap.size(); ++id)
        if (uvMap[id] >= 0 && uvMap[id] != int(id))
        {
            out.m_UVSets[size_t(setIndex)].m_IdsNumberedBy = context.Name();
            break;
        }
    return true;
}
} // namespace

bool EvaluatePolyMapSew(XEvalContext& context, XPolyMesh& out)
{
    return Sew(context, out);
}

bool EvaluatePolyMapSewMove(XEvalContext& context, XPolyMesh& out)
{
    // The piece limit (lps, nf) only refuses joins; with every pair already in place, nothing
    // moves and each join is taken.
    const bool limit = context.Flag({"lps", "limitPieceSize"}, false);
    context.Count({"nf", "numberFaces"}, 10, 0);
    if (!context.Ok())
        return false;
    if (limit)
        return context.Fail("limits the pieces it joins (limitPieceSize), which is not evaluated", "lps");
    return Sew(context, out);
}
