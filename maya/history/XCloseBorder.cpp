// polyCloseBorder: a new face fills a loop of border edges, appended after the faces there are,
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

    // Each border edge as the loop runs it: against its one face.
    const XMeshAdjacency adjacency(out);
    std::vector<int> next(size_t(out.NumPoints()), -1), from(size_t(out.NumPoints()), -1);
    std::vector<int> borders;
    for (int e : listed)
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
        if (next[size_t(b)] >= 0)
            return in.Fail("a vertex starts two border edges (the loop is ambiguous)", "ics");
        next[size_t(b)] = a;
        from[size_t(b)] = e;
        borders.push_back(e);
    }
    if (borders.empty())
        return true; // no border listed: nothing to close

    const int e0 = *std::min_element(borders.begin(), borders.end());
    const XPolyEdge& first = out.m_Edges[size_t(e0)];
    int start = from[size_t(first.m_From)] == e0 ? first.m_From : first.m_To;
    std::vector<int> loop;
    for (int v = start; loop.size() <= borders.size();)
    {
        loop.push_back(v);
        v = next[size_t(v)];
        if (v < 0)
            return in.Fail("the border edges listed do not close a loop", "ics");
        if (v == start)
            break;
    }
    if (loop.size() != borders.size())
        return in.Fail("closing several border loops is not evaluated", "ics");
    if (out.Elements() + (long long)loop.size() > kMaxHistoryElements)
        return in.Fail("the new face would pass the element limit");
    if (out.AddFace(loop, true) < 0)
        return in.Fail("the border loop meets a vertex twice", "ics");
    return true;
}
