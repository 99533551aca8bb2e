// polySplitVert: each listed vertex comes apart into one per face using it, the edges at it with
// it. No scene here shows which face keeps the vertex or how the copies are numbered (the one
// file with such nodes stops earlier), so the result is marked as numbered by a rule of ours:
// the lowest face keeps it, copies follow the list and the faces in order.
#include "maya/history/XOperations.h"

bool EvaluatePolySplitVert(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    std::vector<int> vertices;
    in.Components({"ics", "inputComponents"}, XComponentKind::kVertex, out.NumPoints(), vertices);
    if (!in.Ok())
        return false;
    const XMeshAdjacency adjacency(out);
    std::vector<char> listed(size_t(out.NumPoints()), 0);
    std::vector<int> cornerVertex(out.m_FaceVerts);
    const int V = out.NumPoints();
    std::vector<XVec3> added;
    for (int v : vertices)
    {
        if (listed[size_t(v)])
            continue;
        listed[size_t(v)] = 1;
        int count = 0;
        const int* faces = adjacency.VertexFaces(v, count);
        for (int i = 1; i < count; ++i)
        {
            if (faces[i] == faces[i - 1])
                return in.Fail("face " + std::to_string(faces[i]) + " uses vertex " + std::to_string(v) +
                                   " twice; splitting it is not evaluated",
                               "ics");
            for (int c = out.FaceBegin(faces[i]); c < out.FaceBegin(faces[i] + 1); ++c)
                if (out.m_FaceVerts[size_t(c)] == v)
                    cornerVertex[size_t(c)] = V + int(added.size());
            added.push_back(out.m_Points[size_t(v)]);
        }
    }
    if (added.empty())
        return true;

    // Corners' edges follow their vertices: an edge of new ends is a copy of the old one, its
    // direction and smoothness kept; edges no face uses any more go.
    out.m_Points.insert(out.m_Points.end(), added.begin(), added.end());
    for (int f = 0; f < out.NumFaces(); ++f)
        for (int c = out.FaceBegin(f), end = out.FaceBegin(f + 1); c < end; ++c)
        {
            const int next = c + 1 == end ? out.FaceBegin(f) : c + 1;
            const int a = cornerVertex[size_t(c)], b = cornerVertex[size_t(next)];
            if (a == out.m_FaceVerts[size_t(c)] && b == out.m_FaceVerts[size_t(next)])
                continue;
            const int code = out.m_FaceEdges[size_t(c)];
            const XPolyEdge old = out.m_Edges[size_t(code >= 0 ? code : -code - 1)];
            int e = out.FindEdge(a, b);
            if (e < 0)
            {
                e = out.NumEdges();
                out.m_Edges.push_back(code >= 0 ? XPolyEdge{a, b, old.m_Smooth} : XPolyEdge{b, a, old.m_Smooth});
            }
            out.m_FaceEdges[size_t(c)] = out.m_Edges[size_t(e)].m_From == a ? e : -e - 1;
        }
    out.m_FaceVerts.swap(cornerVertex);
    out.RemoveUnused(false);
    std::string reason;
    if (!CheckPolyMesh(out, reason))
        return in.Fail("the split leaves the mesh unsound (" + reason + ")", "ics");
    MarkNumberedBy(out, in.Name());
    return true;
}
