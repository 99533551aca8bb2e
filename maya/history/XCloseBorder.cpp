// polyCloseBorder: a new face fills the border loop that the listed border edges lie on, the
// whole loop even where only some of its edges are listed, appended after the faces there are,
// with no UVs. Its corners run against the faces beside it, from the end of the lowest listed
// edge. Several loops at once are not evaluated: no scene here shows the order of their faces.
#include "maya/history/XOperations.h"

#include <algorithm>

bool EvaluatePolyCloseBorder(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    std::vector<int> listed;
    in.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), listed);
    if (!in.Ok())
        return false;

    // Each border edge of the mesh as a loop runs it: against its one face.
    const XMeshAdjacency adjacency(out);
    std::vector<int> next(size_t(out.NumPoints()), -1), from(size_t(out.NumPoints()), -1);
    std::vector<char> branch(size_t(out.NumPoints()), 0);
    for (int e = 0; e < out.NumEdges(); ++e)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 1)
            continue;
        const int f = faces[0], begin = out.FaceBegin(f), n = out.FaceSize(f);
        int a = -1, b = -1;
        for (int k = 0; k < n; ++k)
        {
            const int fe = out.m_FaceEdges[size_t(begin + k)];
            if (fe == e || fe == -e - 1)
            {
                a = out.m_FaceVerts[size_t(begin + k)];
                b = out.m_FaceVerts[size_t(begin + (k + 1) % n)];
            }
        }
        branch[size_t(b)] |= next[size_t(b)] >= 0;
        next[size_t(b)] = a;
        from[size_t(b)] = e;
    }

    // A listed border edge fills the whole hole it lies on, from its loop's lowest listed edge.
    std::vector<int> loop;
    std::vector<char> listedBorder(size_t(out.NumEdges()), 0);
    int e0 = -1;
    for (int e : listed)
    {
        int count = 0;
        adjacency.EdgeFaces(e, count);
        if (count != 1)
            continue;
        listedBorder[size_t(e)] = 1;
        if (e0 < 0)
            e0 = e;
    }
    if (e0 < 0)
        return true; // no border listed: nothing to close
    const XPolyEdge& first = out.m_Edges[size_t(e0)];
    const int start = from[size_t(first.m_From)] == e0 ? first.m_From : first.m_To;
    for (int v = start; loop.size() <= size_t(out.NumPoints());)
    {
        if (branch[size_t(v)])
            return in.Fail("a vertex starts two border edges (the loop is ambiguous)", "ics");
        loop.push_back(v);
        listedBorder[size_t(from[size_t(v)])] = 0;
        v = next[size_t(v)];
        if (v < 0)
            return in.Fail("the border edges listed do not close a loop", "ics");
        if (v == start)
            break;
    }
    for (char left : listedBorder)
        if (left)
            return in.Fail("closing several border loops is not evaluated", "ics");
    if (out.Elements() + (long long)loop.size() > kMaxHistoryElements)
        return in.Fail("the new face would pass the element limit");
    if (out.AddFace(loop, true) < 0)
        return in.Fail("the border loop meets a vertex twice", "ics");
    return true;
}
