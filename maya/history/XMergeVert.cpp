// polyMergeVert: selected vertices closer than the distance (in world space) become one, at
// their mean, under the lowest of their numbers; the rest move down.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{

// The sides (a face's run from one corner to the next) that more than one face runs the same
// way, as vertex pairs through map (identity when empty), sorted: none on a manifold mesh.
std::vector<std::pair<int, int>> FoldedSides(const XPolyMesh& mesh, const std::vector<int>& map)
{
    std::vector<std::pair<int, int>> sides;
    sides.reserve(mesh.m_FaceVerts.size());
    for (int f = 0; f < mesh.NumFaces(); ++f)
        for (int k = 0, n = mesh.FaceSize(f); k < n; ++k)
        {
            int a = mesh.m_FaceVerts[size_t(mesh.FaceBegin(f) + k)];
            int b = mesh.m_FaceVerts[size_t(mesh.FaceBegin(f) + (k + 1) % n)];
            if (!map.empty())
                a = map[size_t(a)], b = map[size_t(b)];
            sides.push_back({a, b});
        }
    std::sort(sides.begin(), sides.end());
    std::vector<std::pair<int, int>> folded;
    for (size_t i = 1; i < sides.size(); ++i)
        if (sides[i] == sides[i - 1] && (folded.empty() || folded.back() != sides[i]))
            folded.push_back(sides[i]);
    return folded;
}

} // namespace

bool MergeCloseVertices(XPolyMesh& mesh, const std::vector<int>& selected, const XMatrix4& world, double distance,
                        bool alwaysTwo, std::string& reason)
{
    std::vector<int> parent(static_cast<size_t>(mesh.NumPoints()));
    std::iota(parent.begin(), parent.end(), 0);
    auto join = [&](int a, int b) {
        a = Root(parent, a), b = Root(parent, b);
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
    };
    if (alwaysTwo && selected.size() == 2)
    {
        join(selected[0], selected[1]);
    }
    else
    {
        // Sorted along world x, each vertex meets only those within the distance along it.
        std::vector<std::pair<XVec3, int>> points;
        points.reserve(selected.size());
        for (int v : selected)
            points.push_back({TransformPoint(mesh.m_Points[size_t(v)], world), v});
        std::sort(points.begin(), points.end(),
                  [](const auto& a, const auto& b) { return a.first[0] < b.first[0]; });
        const double limit = distance * distance;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size() && points[j].first[0] - points[i].first[0] <= distance; ++j)
            {
                double d2 = 0;
                for (int k = 0; k < 3; ++k)
                    d2 += (points[j].first[size_t(k)] - points[i].first[size_t(k)]) *
                          (points[j].first[size_t(k)] - points[i].first[size_t(k)]);
                if (d2 <= limit)
                    join(points[i].second, points[j].second);
            }
    }
    // Each group goes to its mean, kept by its lowest vertex.
    std::vector<int> target(parent.size());
    std::vector<XVec3> sum(parent.size(), XVec3{0, 0, 0});
    std::vector<int> count(parent.size(), 0);
    bool any = false;
    for (size_t v = 0; v < parent.size(); ++v)
    {
        target[v] = Root(parent, int(v));
        any |= target[v] != int(v);
        for (int k = 0; k < 3; ++k)
            sum[size_t(target[v])][size_t(k)] += mesh.m_Points[v][size_t(k)];
        ++count[size_t(target[v])];
    }
    if (!any)
        return true;
    // Maya may add elements to keep a merge sound; which ones is not known, so a merge that
    // folds the mesh anywhere it was not folded is refused. One already folded (two pieces
    // welded where they overlap, a doubled sheet) may stay as folded as it came.
    std::vector<std::pair<int, int>> before = FoldedSides(mesh, {}); // named by the vertices kept
    for (auto& [a, b] : before)
        a = target[size_t(a)], b = target[size_t(b)];
    std::sort(before.begin(), before.end());
    for (size_t v = 0; v < parent.size(); ++v)
        if (count[v] > 1)
            for (int k = 0; k < 3; ++k)
                mesh.m_Points[v][size_t(k)] = sum[v][size_t(k)] / count[v];
    XIndexMap vertexMap;
    mesh.MergeVertices(target, &vertexMap);
    const char* unsound = "the merge leaves the mesh unsound (";
    if (!CheckPolyMesh(mesh, reason, before.empty()))
    {
        reason = unsound + reason + ")";
        return false;
    }
    if (before.empty())
        return true;
    std::vector<int> root(size_t(mesh.NumPoints()), -1); // new vertex -> the old one that kept it
    for (size_t v = 0; v < vertexMap.size(); ++v)
        if (vertexMap[v] >= 0 && target[v] == int(v))
            root[size_t(vertexMap[v])] = int(v);
    for (const std::pair<int, int>& side : FoldedSides(mesh, root))
        if (!std::binary_search(before.begin(), before.end(), side))
        {
            reason = std::string(unsound) + "an edge is used twice in one direction)";
            return false;
        }
    return true;
}

bool EvaluatePolyMergeVert(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> vertices;
    bool found = false;
    context.Components({"ics", "inputComponents"}, XComponentKind::kVertex, out.NumPoints(), vertices, &found);
    const double distance = context.Real({"d", "distance", XUnit::kLinear}, 0);
    const bool alwaysTwo = context.Flag({"am", "alwaysMergeTwoVertices"}, false);
    const XMatrix4 world = context.Matrix({"ix", "inputMatrix"});
    if (!context.Ok())
        return false;
    if (distance < 0)
        return context.Fail("distance (d) must not be negative", "d");
    std::vector<std::string> items;
    if (context.Graph().Strings(context.Node(), "mtc", items) && !items.empty() && !items[0].empty())
        return context.Fail("mergeToComponents (mtc) is not evaluated", "mtc");
    std::vector<std::string> all;
    context.Graph().Strings(context.Node(), "ics", all);
    if (!found && !all.empty())
        return context.Fail("inputComponents (ics) other than vertices are not evaluated", "ics");
    std::string reason;
    return MergeCloseVertices(out, vertices, world, distance, alwaysTwo, reason) || context.Fail(reason);
}
