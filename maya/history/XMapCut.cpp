// polyMapCut: the UVs shared across the listed edges come apart, so that each side of a cut has
// UVs of its own. Every corner keeps its UV's value; only ids are added.
//
// Maya's numbering, read from the Robot scenes' duplicates (shapes saved without history
// beside the same mesh with it), which it gives at every corner of 17 cuts:
// - the cut vertices are taken in the order they are met walking the listed edges from the
//   last (highest) to the first, each edge's start before its end;
// - at each vertex the corners are taken round it, each to the corner across its outgoing
//   edge, starting at the corner that the vertex's highest edge enters (at a border vertex: at
//   the start of its fan); per UV, the first piece keeps it and each later piece gets a new
//   id, appended.
// Of their vertices, 117 inside a fan and 4 at a border were held against it one by one, and 5
// where the vertex already held two UVs and one of them came apart: none disagrees. Where a
// vertex holds more UVs, or two that both come apart, or does not close one fan, no file shows
// Maya's choice: the ids of the UVs parting there, old and new, are marked as in doubt (their
// count is sure, so every other id stays Maya's), unless nothing comes apart there. Room_AR.ma's
// shelf is such a cut, and the tweak after it moves only ids not in doubt.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace
{
// The corners at one vertex in Maya's order round it; false when they do not make one fan.
bool Rotation(const XPolyMesh& mesh, const std::vector<int>& corners, const std::vector<int>& previous,
              std::vector<int>& rotation)
{
    // the corner across each corner's outgoing edge, and back
    std::map<int, int> byIncoming, next, before;
    for (int c : corners)
        if (!byIncoming.emplace(EdgeOf(mesh.m_FaceEdges[size_t(previous[size_t(c)])]), c).second)
            return false; // an edge of three faces
    for (int c : corners)
    {
        auto it = byIncoming.find(EdgeOf(mesh.m_FaceEdges[size_t(c)]));
        if (it != byIncoming.end() && it->second != c)
            next[c] = it->second, before[it->second] = c;
    }
    int start = corners[0];
    bool closed = false;
    for (int c = start, steps = 0; next.count(c) && steps < int(corners.size()); ++steps)
        if ((c = next[c]) == start)
        {
            closed = true;
            break;
        }
    if (closed) // the corner that the vertex's highest edge enters
        start = std::prev(byIncoming.end())->second;
    else
        for (size_t steps = 0; before.count(start) && steps < corners.size(); ++steps)
            start = before[start];
    rotation.assign(1, start);
    for (int c = start; next.count(c) && next[c] != start && rotation.size() <= corners.size();)
        rotation.push_back(c = next[c]);
    return rotation.size() == corners.size();
}
} // namespace

bool CutUVs(XPolyMesh& mesh, int set, const std::vector<int>& edges, std::vector<int>* doubtful)
{
    std::vector<char> cut(size_t(mesh.NumEdges()), 0);
    for (int e : edges)
        cut[size_t(e)] = 1;
    std::vector<int> order;
    std::vector<char> met(size_t(mesh.NumPoints()), 0);
    for (size_t i = edges.size(); i-- > 0;)
        for (int v : {mesh.m_Edges[size_t(edges[i])].m_From, mesh.m_Edges[size_t(edges[i])].m_To})
            if (!met[size_t(v)])
                met[size_t(v)] = 1, order.push_back(v);
    std::vector<std::vector<int>> at(size_t(mesh.NumPoints()));
    std::vector<int> previous(size_t(mesh.NumCorners())), face(size_t(mesh.NumCorners()));
    for (int f = 0; f < mesh.NumFaces(); ++f)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            face[size_t(c)] = f;
            previous[size_t(c)] = c == mesh.FaceBegin(f) ? mesh.FaceBegin(f + 1) - 1 : c - 1;
            if (met[size_t(mesh.m_FaceVerts[size_t(c)])])
                at[size_t(mesh.m_FaceVerts[size_t(c)])].push_back(c);
        }

    XPolyUVSet& uvs = mesh.m_UVSets[size_t(set)];
    bool shown = true;
    std::vector<int> rotation, piece;
    for (int v : order)
    {
        const std::vector<int>& corners = at[size_t(v)];
        if (corners.size() < 2)
            continue;
        const bool fan = Rotation(mesh, corners, previous, rotation);
        if (!fan)
        {
            // Not one fan: each corner's piece by the corners beside it along uncut edges, in
            // corner order. Correct pieces, ids in an order of ours.
            rotation = corners;
        }
        // Pieces: corners of one UV joined across an uncut edge, each to the corner after it,
        // where the two faces share the UV at the edge's far end too: an edge whose far ends
        // differ is a seam already (BK_Book13.ma's polyMapCut2 parts a face from the UV it
        // shares across one, as the tweak after it shows).
        const size_t n = rotation.size();
        piece.resize(n);
        std::iota(piece.begin(), piece.end(), 0);
        std::multimap<int, size_t> byIncoming; // edge -> places of the corners it enters
        for (size_t k = 0; k < n; ++k)
            byIncoming.emplace(EdgeOf(mesh.m_FaceEdges[size_t(previous[size_t(rotation[k])])]), k);
        for (size_t k = 0; k < n; ++k)
        {
            const int c = rotation[k], e = EdgeOf(mesh.m_FaceEdges[size_t(c)]);
            if (cut[size_t(e)] || uvs.m_CornerUVs[size_t(c)] < 0)
                continue;
            const int far = uvs.m_CornerUVs[size_t(
                c + 1 == mesh.FaceBegin(face[size_t(c)] + 1) ? mesh.FaceBegin(face[size_t(c)]) : c + 1)];
            for (auto [it, end] = byIncoming.equal_range(e); it != end; ++it)
            {
                const int d = rotation[it->second];
                if (it->second != k && uvs.m_CornerUVs[size_t(d)] == uvs.m_CornerUVs[size_t(c)] &&
                    uvs.m_CornerUVs[size_t(previous[size_t(d)])] == far)
                    piece[size_t(Root(piece, int(it->second)))] = Root(piece, int(k));
            }
        }
        // Per UV: the first piece round the vertex keeps it, later ones get new ids in turn.
        std::map<int, int> keeper, made; // UV -> its keeping piece; piece -> its new id
        std::vector<int> parted;         // UVs given to more than one piece here
        int uvsHere = 0;
        for (size_t k = 0; k < n; ++k)
        {
            int& uv = uvs.m_CornerUVs[size_t(rotation[k])];
            if (uv < 0)
            {
                ++uvsHere; // a corner without a UV counts as one more
                continue;
            }
            const int p = Root(piece, int(k));
            auto kept = keeper.emplace(uv, p);
            uvsHere += kept.second;
            if (kept.first->second == p)
                continue;
            auto copy = made.emplace(p, int(uvs.m_UVs.size()));
            if (copy.second)
            {
                uvs.m_UVs.push_back(uvs.m_UVs[size_t(uv)]);
                parted.push_back(uv);
            }
            uv = copy.first->second;
        }
        // Where nothing comes apart no id is made, so no order is chosen. Elsewhere only the
        // ids of the UVs that part are in doubt: how many each makes is not.
        const size_t pieces = made.size();
        if (pieces > 0 && (!fan || uvsHere > 2 || (uvsHere == 2 && pieces > 1)))
        {
            shown = false;
            if (doubtful)
            {
                doubtful->insert(doubtful->end(), parted.begin(), parted.end());
                for (const auto& [p, id] : made)
                    doubtful->push_back(id);
            }
        }
    }
    if (doubtful)
    {
        std::sort(doubtful->begin(), doubtful->end());
        doubtful->erase(std::unique(doubtful->begin(), doubtful->end()), doubtful->end());
    }
    return shown;
}

bool EvaluatePolyMapCut(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int set = UVSetOf(context, out);
    std::vector<int> edges;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    if (!context.Ok())
        return false;
    std::vector<int> doubtful;
    XPolyUVSet& uvs = out.m_UVSets[size_t(set)];
    if (!CutUVs(out, set, edges, &doubtful) && uvs.m_IdsNumberedBy.empty())
    {
        uvs.m_DoubtfulIds = doubtful;
        uvs.m_DoubtfulIdsBy = context.Name();
    }
    return true;
}
