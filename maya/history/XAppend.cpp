// polyAppend: a new face across the border edges its descriptors name, appended after the faces
// there are. Each named edge is used against the face beside it; consecutive edges that do not
// meet are joined by new edges, appended in the face's corner order, the closing one last. New
// points, holes and subdivided edges are not evaluated. The new face gets no UVs: its texture
// modes make UVs by a mapping no file here shows.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool EvaluatePolyAppend(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    std::map<int, XVec3> descriptors;
    in.Offsets({"d", "desc"}, descriptors);
    const long long subdivisions = in.Count({"s", "subdivision"}, 1, 0);
    in.Count({"tx", "texture"}, 0, 0, 2);
    if (!in.Ok())
        return false;
    if (subdivisions != 1)
        return in.Fail("subdivision (s) other than 1 is not evaluated", "s");
    if (in.Graph().Numbers(in.Node(), "v") || in.Graph().Numbers(in.Node(), "vertices"))
        return in.Fail("new points (v) are not evaluated", "v");
    if (descriptors.empty())
        return in.Fail("desc (d) names no edge", "d");

    // Each named edge as the new face runs it: against its one face.
    const XMeshAdjacency adjacency(out);
    std::vector<int> corners, named;
    int expected = 0;
    for (const auto& [index, value] : descriptors)
    {
        if (index != expected++)
            return in.Fail("the descriptors are not numbered 0, 1, 2 ...", "d");
        const double code = value[0] - double(INT_MIN);
        if (!(code >= 0 && code < out.NumEdges()) || code != std::floor(code))
            return in.Fail(
                "desc (d) holds something other than an edge of the mesh (new points and holes are not "
                "evaluated)",
                "d");
        const int e = int(code);
        named.push_back(e);
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 1)
            return in.Fail("desc (d) names edge " + std::to_string(e) + ", which is not on a border", "d");
        const int f = faces[0], begin = out.FaceBegin(f), n = out.FaceSize(f);
        for (int k = 0; k < n; ++k)
        {
            const int fe = out.m_FaceEdges[size_t(begin + k)];
            if (fe != e && fe != -e - 1)
                continue;
            // the face runs a -> b; the new one b -> a
            const int a = out.m_FaceVerts[size_t(begin + k)],
                      b = out.m_FaceVerts[size_t(begin + (k + 1) % n)];
            if (corners.empty() || corners.back() != b)
                corners.push_back(b);
            corners.push_back(a);
            break;
        }
    }
    if (corners.size() > 1 && corners.back() == corners.front())
        corners.pop_back();
    // Where named edges do not meet, Maya joins them with new edges, even where an edge not
    // named already joins the two points: that one stays a border beside the new face's own.
    std::vector<int> sides(corners.size(), -1);
    for (size_t k = 0; k < corners.size(); ++k)
        for (int e : named)
        {
            const XPolyEdge& edge = out.m_Edges[size_t(e)];
            const int a = corners[k], b = corners[(k + 1) % corners.size()];
            if ((edge.m_From == a && edge.m_To == b) || (edge.m_From == b && edge.m_To == a))
                sides[k] = e;
        }
    if (out.Elements() + (long long)corners.size() * 2 > kMaxHistoryElements)
        return in.Fail("the new face would pass the element limit");
    if (corners.size() < 3 || out.AddFace(corners, true, {}, &sides) < 0)
        return in.Fail("the edges named do not make a face (a vertex twice, or fewer than three)", "d");
    // A new edge that some face already runs the same way would make the mesh non-manifold.
    std::string reason;
    if (!CheckPolyMesh(out, reason))
        return in.Fail("the new face leaves the mesh unsound (" + reason + ")", "d");
    return true;
}
