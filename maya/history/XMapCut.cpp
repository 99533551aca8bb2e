// polyMapCut: the UVs shared across the listed edges come apart, so that each side of a cut has
// UVs of its own. Every corner keeps its UV's value; only ids are added.
#include "maya/history/XOperations.h"

#include <map>
#include <numeric>

namespace
{
int EdgeOf(int signedEdge)
{
    return signedEdge >= 0 ? signedEdge : -signedEdge - 1;
}

int Root(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}
} // namespace

void CutUVs(XPolyMesh& mesh, int set, const std::vector<int>& edges)
{
    std::vector<char> cut(size_t(mesh.NumEdges()), 0);
    std::vector<char> touched(size_t(mesh.NumPoints()), 0);
    for (int e : edges)
    {
        cut[size_t(e)] = 1;
        touched[size_t(mesh.m_Edges[size_t(e)].m_From)] = touched[size_t(mesh.m_Edges[size_t(e)].m_To)] = 1;
    }
    // The corners at each touched vertex.
    std::vector<std::vector<int>> at(size_t(mesh.NumPoints()));
    for (int c = 0; c < mesh.NumCorners(); ++c)
        if (touched[size_t(mesh.m_FaceVerts[size_t(c)])])
            at[size_t(mesh.m_FaceVerts[size_t(c)])].push_back(c);
    std::vector<int> face(size_t(mesh.NumCorners()));
    for (int f = 0; f < mesh.NumFaces(); ++f)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            face[size_t(c)] = f;

    XPolyUVSet& uvs = mesh.m_UVSets[size_t(set)];
    for (size_t v = 0; v < at.size(); ++v)
    {
        const std::vector<int>& corners = at[v];
        if (corners.size() < 2)
            continue;
        // Corners of one UV meeting across an edge at v are one piece of that UV: before the
        // cut over every edge, after it over the uncut ones only.
        std::vector<int> before(corners.size()), after(corners.size());
        std::iota(before.begin(), before.end(), 0);
        std::iota(after.begin(), after.end(), 0);
        std::map<int, int> firstAtEdge; // edge -> first corner (position in corners) touching it
        for (size_t k = 0; k < corners.size(); ++k)
        {
            const int c = corners[k], f = face[size_t(c)];
            const int previous = c == mesh.FaceBegin(f) ? mesh.FaceBegin(f + 1) - 1 : c - 1;
            for (int e : {EdgeOf(mesh.m_FaceEdges[size_t(c)]), EdgeOf(mesh.m_FaceEdges[size_t(previous)])})
            {
                auto found = firstAtEdge.emplace(e, int(k));
                const int other = found.first->second;
                if (found.second || uvs.m_CornerUVs[size_t(c)] < 0 ||
                    uvs.m_CornerUVs[size_t(c)] != uvs.m_CornerUVs[size_t(corners[size_t(other)])])
                    continue;
                before[size_t(Root(before, int(k)))] = Root(before, other);
                if (!cut[size_t(e)])
                    after[size_t(Root(after, int(k)))] = Root(after, other);
            }
        }
        // The first piece of a UV keeps its id, the others get copies of it, appended.
        std::map<std::pair<int, int>, int> idOf; // (piece before, piece after) -> id
        std::map<int, int> firstAfter;           // piece before -> its first piece after
        for (size_t k = 0; k < corners.size(); ++k)
        {
            int& uv = uvs.m_CornerUVs[size_t(corners[k])];
            if (uv < 0)
                continue;
            const int b = Root(before, int(k)), a = Root(after, int(k));
            const int keeper = firstAfter.emplace(b, a).first->second;
            if (a == keeper)
                continue;
            auto made = idOf.emplace(std::make_pair(b, a), int(uvs.m_UVs.size()));
            if (made.second)
                uvs.m_UVs.push_back(uvs.m_UVs[size_t(uv)]);
            uv = made.first->second;
        }
    }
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
    const size_t before = out.m_UVSets[size_t(set)].m_UVs.size();
    CutUVs(out, set, edges);
    // Maya's order of the new ids is not shown by any file here: the values are exact, the ids
    // may not be addressed.
    if (out.m_UVSets[size_t(set)].m_UVs.size() != before)
        out.m_UVSets[size_t(set)].m_IdsNumberedBy = context.Name();
    return true;
}
