// polyBridgeEdge: two chains of border edges joined by rows of quads, straight between them.
// The one scene whose later extrude boxes could show Maya's order of the new faces and edges
// fails before its bridges, so the order is ours and the result is marked.
#include "maya/history/XOperations.h"
#include "maya/history/XPassThrough.h"

#include <algorithm>
#include <numeric>

namespace
{

// One side: its vertices from the start vertex on (the first again at the end for a loop).
struct XSide
{
    std::vector<int> m_Verts;
    bool m_Loop = false;
};

// The chain of edges holding start, walked from it; false with a reason.
bool Walk(const XPolyMesh& mesh, const std::vector<std::vector<int>>& edgesAt,
          const std::vector<char>& unlisted, int start, const char* name, XSide& side, std::string& reason)
{
    if (start < 0 || start >= mesh.NumPoints() || edgesAt[size_t(start)].empty())
    {
        reason = std::string(name) + " is not a vertex of the edges";
        return false;
    }
    std::vector<char> used(unlisted);
    side.m_Verts = {start};
    int v = start;
    for (;;)
    {
        int next = -1;
        for (int e : edgesAt[size_t(v)])
            if (!used[size_t(e)])
            {
                next = e;
                break;
            }
        if (next < 0)
            break;
        used[size_t(next)] = 1;
        const XPolyEdge& edge = mesh.m_Edges[size_t(next)];
        v = edge.m_From == v ? edge.m_To : edge.m_From;
        side.m_Verts.push_back(v);
    }
    side.m_Loop = side.m_Verts.size() > 2 && side.m_Verts.back() == start;
    // A chain walked from inside, rather than from an end, leaves edges behind.
    if (!side.m_Loop && edgesAt[size_t(start)].size() != 1)
    {
        reason = std::string(name) + " is not at an end of its chain";
        return false;
    }
    return true;
}

} // namespace

bool EvaluatePolyBridgeEdge(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> edges;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    const long long divisions = context.Count({"dv", "divisions"}, 1, 0);
    const long long start1 = context.Count({"sv1", "startVert1"}, -1, -1, out.NumPoints());
    const long long start2 = context.Count({"sv2", "startVert2"}, -1, -1, out.NumPoints());
    const double smoothing =
        context.Real({"sma", "smoothingAngle", XUnit::kAngle}, 30 * 3.14159265358979323846 / 180);
    if (!context.Ok())
        return false;
    // Shapes whose meaning no scene here shows are refused away from rest.
    if (!context.AtRest({{{"bo", "bridgeOffset"}, 0},
                         {{"ctp", "curveType"}, 0},
                         {{"tp", "taper"}, 1},
                         {{"twt", "twist"}, 0},
                         {{"rev", "reverse"}, 0},
                         {{"sd", "sourceDirection"}, 0},
                         {{"td", "targetDirection"}, 0}}))
        return false;
    if (edges.empty())
        return true;

    // Both sides: border edges in two chains of the same length.
    const XMeshAdjacency adjacency(out);
    std::vector<std::vector<int>> edgesAt(size_t(out.NumPoints()));
    std::vector<char> unlisted(size_t(out.NumEdges()), 1);
    std::vector<int> faceOf(size_t(out.NumEdges()), -1);
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 1)
            return context.Fail("edge " + std::to_string(e) + " is not on a border");
        faceOf[size_t(e)] = faces[0];
        unlisted[size_t(e)] = 0;
        for (int v : {out.m_Edges[size_t(e)].m_From, out.m_Edges[size_t(e)].m_To})
        {
            edgesAt[size_t(v)].push_back(e);
            if (edgesAt[size_t(v)].size() > 2)
                return context.Fail("vertex " + std::to_string(v) + " has more than two of the edges");
        }
    }
    XSide a, b;
    std::string reason;
    if (!Walk(out, edgesAt, unlisted, int(start1), "startVert1 (sv1)", a, reason) ||
        !Walk(out, edgesAt, unlisted, int(start2), "startVert2 (sv2)", b, reason))
        return context.Fail(reason, "sv1");
    const size_t n = a.m_Verts.size() - 1;
    if (n + b.m_Verts.size() - 1 != edges.size() || b.m_Verts.size() != a.m_Verts.size() ||
        a.m_Loop != b.m_Loop || std::find(b.m_Verts.begin(), b.m_Verts.end(), start1) != b.m_Verts.end())
        return context.Fail("the edges are not two chains of the same length, one from each start vertex");

    // Each quad runs against its sides' faces. A loop may be walked either way; an open chain's
    // way is fixed by its start, and two chains that disagree would twist the bridge.
    auto along = [&](const XSide& side, size_t i)
    {
        // Whether the face of the side's i-th edge runs from vertex i to vertex i + 1.
        const int v = side.m_Verts[i], w = side.m_Verts[i + 1];
        const int e = out.FindEdge(v, w), f = faceOf[size_t(e)];
        for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
            if (out.m_FaceVerts[size_t(c)] == v)
                return out.m_FaceVerts[size_t(c + 1 == out.FaceBegin(f + 1) ? out.FaceBegin(f) : c + 1)] == w;
        return false;
    };
    if (a.m_Loop && along(a, 0))
        std::reverse(a.m_Verts.begin(), a.m_Verts.end());
    if (b.m_Loop && !along(b, 0))
        std::reverse(b.m_Verts.begin(), b.m_Verts.end());
    const bool flip = along(a, 0);
    for (size_t i = 0; i < n; ++i)
        if (along(a, i) != flip || along(b, i) == flip)
            return context.Fail("the two chains run the same way round; the bridge would twist");

    // Rows of vertices from side a to side b, the inner ones new.
    const long long rows = divisions + 2;
    const long long inner = divisions * (long long)(n + (a.m_Loop ? 0 : 1));
    // Elements added: the inner vertices, a quad of four corners and two edges per cell.
    const long long cells = (divisions + 1) * (long long)n;
    const long long most = std::max({out.NumPoints() + inner, out.NumEdges() + 2 * cells + (long long)n + 1,
                                     out.NumFaces() + cells, out.NumCorners() + 4 * cells});
    if (most > kMaxHistoryElements)
        return context.Fail("the result would have " + std::to_string(most) + " elements, more than " +
                            std::to_string(kMaxHistoryElements));
    const size_t columns = a.m_Loop ? n : n + 1;
    std::vector<std::vector<int>> row(static_cast<size_t>(rows));
    row[0].assign(a.m_Verts.begin(), a.m_Verts.begin() + long(columns));
    row[size_t(rows - 1)].assign(b.m_Verts.begin(), b.m_Verts.begin() + long(columns));
    for (long long k = 1; k + 1 < rows; ++k)
        for (size_t i = 0; i < columns; ++i)
        {
            const XVec3& p = out.m_Points[size_t(a.m_Verts[i])];
            const XVec3& q = out.m_Points[size_t(b.m_Verts[i])];
            const double t = double(k) / double(rows - 1);
            row[size_t(k)].push_back(out.NumPoints());
            out.m_Points.push_back(
                {p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, p[2] + (q[2] - p[2]) * t});
        }

    // The edges across first, row by row, then the quads, row by row along the sides.
    const int firstNewEdge = out.NumEdges();
    for (long long k = 0; k + 1 < rows; ++k)
        for (size_t i = 0; i < columns; ++i)
        {
            const int p = row[size_t(k)][i], q = row[size_t(k + 1)][i];
            if (p == q)
                return context.Fail("the two chains meet at vertex " + std::to_string(p));
            if (out.FindEdge(p, q) < 0)
                out.m_Edges.push_back({p, q, true});
        }
    for (long long k = 0; k + 1 < rows; ++k)
        for (size_t i = 0; i < n; ++i)
        {
            const size_t j = (i + 1) % columns;
            const int p0 = row[size_t(k)][i], p1 = row[size_t(k)][j];
            const int q0 = row[size_t(k + 1)][i], q1 = row[size_t(k + 1)][j];
            const std::vector<int> quad =
                flip ? std::vector<int>{p0, q0, q1, p1} : std::vector<int>{p0, p1, q1, q0};
            const int face = out.AddFace(quad, true);
            if (face < 0)
                return context.Fail("a new face would repeat a vertex");
            const int side = faceOf[size_t(out.FindEdge(a.m_Verts[i], a.m_Verts[i + 1]))];
            for (XFaceGroup& group : out.m_Groups)
                if (std::binary_search(group.m_Faces.begin(), group.m_Faces.end(), side))
                    group.m_Faces.push_back(face);
        }
    std::vector<int> fresh(size_t(out.NumEdges() - firstNewEdge));
    std::iota(fresh.begin(), fresh.end(), firstNewEdge);
    SoftenByAngle(out, smoothing, &fresh);
    // A bridge over faces already there (chains joined by their own faces) is no surface.
    std::string why;
    if (!CheckPolyMesh(out, why))
        return context.Fail("the bridge would leave the mesh unsound (" + why + ")");
    MarkNumberedBy(out, context.Name());
    return true;
}
