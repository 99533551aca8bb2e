// polyCollapseEdge and polyCollapseF (polyCollapseFacet): the points of each connected group of
// listed edges, or of listed faces, become one at their mean, and what is left with fewer than
// three corners goes. Which point keeps its index is not shown by any file: the lowest does,
// and the result is marked as numbered by us.
#include "maya/history/XOperations.h"

#include <numeric>

namespace
{

// Joins the points of each group (a point list), merges, and checks the result.
bool Collapse(XEvalContext& context, XPolyMesh& out, const std::vector<std::vector<int>>& groups)
{
    std::vector<int> parent(static_cast<size_t>(out.NumPoints()));
    std::iota(parent.begin(), parent.end(), 0);
    bool any = false;
    for (const std::vector<int>& group : groups)
        for (size_t i = 1; i < group.size(); ++i)
        {
            const int a = Root(parent, group[0]), b = Root(parent, group[i]);
            if (a != b)
                parent[size_t(std::max(a, b))] = std::min(a, b), any = true;
        }
    if (!any)
        return true;
    std::vector<int> target(parent.size());
    std::vector<XVec3> sum(parent.size(), XVec3{0, 0, 0});
    std::vector<int> count(parent.size(), 0);
    for (size_t v = 0; v < parent.size(); ++v)
    {
        target[v] = Root(parent, int(v));
        for (size_t k = 0; k < 3; ++k)
            sum[size_t(target[v])][k] += out.m_Points[v][k];
        ++count[size_t(target[v])];
    }
    for (size_t v = 0; v < parent.size(); ++v)
        if (count[v] > 1)
            for (size_t k = 0; k < 3; ++k)
                out.m_Points[v][k] = sum[v][k] / count[v];
    out.MergeVertices(target);
    std::string reason;
    if (!CheckPolyMesh(out, reason))
        return context.Fail("the collapse leaves the mesh unsound (" + reason + ")");
    MarkNumberedBy(out, context.Name());
    return true;
}

} // namespace

bool EvaluatePolyCollapseEdge(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> edges;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    if (!context.Ok())
        return false;
    std::vector<std::vector<int>> groups;
    for (int e : edges)
        groups.push_back({out.m_Edges[size_t(e)].m_From, out.m_Edges[size_t(e)].m_To});
    return Collapse(context, out, groups);
}

bool EvaluatePolyCollapseFacet(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    if (!context.Ok())
        return false;
    std::vector<std::vector<int>> groups;
    for (int f : faces)
        groups.emplace_back(out.m_FaceVerts.begin() + out.FaceBegin(f), out.m_FaceVerts.begin() + out.FaceBegin(f + 1));
    return Collapse(context, out, groups);
}
