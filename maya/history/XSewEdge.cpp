// polySewEdge: listed border edges that meet another listed border edge end to end, running the
// other way (their faces on the same side), become one edge, their vertices shared. Listed
// edges inside the mesh are passed over, as the node merges border edges only. No scene
// here shows which of two sewn vertices or edges keeps its index, so the result is marked as
// numbered by a rule of ours.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <numeric>

bool EvaluatePolySewEdge(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    const double tolerance = in.Real({"t", "tolerance", XUnit::kLinear}, 0);
    const bool world = in.Flag({"ws", "worldSpace"}, false);
    const XMatrix4 matrix = in.Matrix({"ix", "inputMatrix"}); // as the node was made
    std::vector<int> edges;
    in.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    if (!in.Ok())
        return false;
    if (!(tolerance >= 0))
        return in.Fail("tolerance (t) must not be negative", "t");

    // Each listed border edge from and to as its face runs it, in the space the tolerance is in.
    struct XSide
    {
        int m_From, m_To;
    };
    std::vector<XSide> sides;
    const XMeshAdjacency adjacency(out);
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 1)
            continue;
        const int f = faces[0];
        for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
            if (out.m_FaceEdges[size_t(c)] == e || out.m_FaceEdges[size_t(c)] == -e - 1)
            {
                const int next = c + 1 == out.FaceBegin(f + 1) ? out.FaceBegin(f) : c + 1;
                sides.push_back({out.m_FaceVerts[size_t(c)], out.m_FaceVerts[size_t(next)]});
            }
    }
    auto place = [&](int v) { return world ? TransformPoint(out.m_Points[size_t(v)], matrix) : out.m_Points[size_t(v)]; };
    auto near = [&](int a, int b) {
        const XVec3 p = place(a), q = place(b);
        double d2 = 0;
        for (int k = 0; k < 3; ++k)
            d2 += (p[size_t(k)] - q[size_t(k)]) * (p[size_t(k)] - q[size_t(k)]);
        return d2 <= tolerance * tolerance * (1 + 1e-12) + 1e-24;
    };
    // Pairs, each side with the first later one that meets it; sides sorted along x by their
    // ends, each meets only those within the tolerance along it.
    std::vector<std::pair<double, size_t>> byEnd;
    for (size_t j = 0; j < sides.size(); ++j)
        byEnd.push_back({place(sides[j].m_To)[0], j});
    std::sort(byEnd.begin(), byEnd.end());
    std::vector<int> parent(size_t(out.NumPoints()));
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<char> sewn(sides.size(), 0);
    bool any = false;
    for (size_t i = 0; i < sides.size(); ++i)
    {
        if (sewn[i])
            continue;
        const double x = place(sides[i].m_From)[0];
        size_t best = sides.size();
        for (auto it = std::lower_bound(byEnd.begin(), byEnd.end(), std::pair<double, size_t>{x - tolerance - 1e-12, 0});
             it != byEnd.end() && it->first <= x + tolerance + 1e-12; ++it)
        {
            const size_t j = it->second;
            if (j > i && j < best && !sewn[j] && near(sides[i].m_From, sides[j].m_To) && near(sides[i].m_To, sides[j].m_From))
                best = j;
        }
        if (best == sides.size())
            continue;
        sewn[i] = sewn[best] = 1;
        for (auto [a, b] : {std::pair<int, int>{sides[i].m_From, sides[best].m_To}, {sides[i].m_To, sides[best].m_From}})
        {
            a = Root(parent, a), b = Root(parent, b);
            if (a != b)
                parent[size_t(std::max(a, b))] = std::min(a, b);
        }
        any = true;
    }
    if (!any)
        return true;
    // Each group of shared vertices goes to its mean, kept by its lowest vertex.
    std::vector<int> target(parent.size()), count(parent.size(), 0);
    std::vector<XVec3> sum(parent.size(), XVec3{0, 0, 0});
    for (size_t v = 0; v < parent.size(); ++v)
    {
        target[v] = Root(parent, int(v));
        for (int k = 0; k < 3; ++k)
            sum[size_t(target[v])][size_t(k)] += out.m_Points[v][size_t(k)];
        ++count[size_t(target[v])];
    }
    for (size_t v = 0; v < parent.size(); ++v)
        if (count[v] > 1)
            for (int k = 0; k < 3; ++k)
                out.m_Points[v][size_t(k)] = sum[v][size_t(k)] / count[v];
    out.MergeVertices(target);
    std::string reason;
    if (!CheckPolyMesh(out, reason))
        return in.Fail("the sewing leaves the mesh unsound (" + reason + ")", "ics");
    MarkNumberedBy(out, in.Name());
    return true;
}
