// polySplitEdge: faces on the two sides of each listed edge stop sharing it. Read off a real
// scene (a body and head split along the neck, then separated; a duplicate of the body Maya saved
// and the extrude boxes on the head): around each end of a split edge the faces fall into fans,
// joined across edges not split, and the fan holding the highest face keeps the vertex; of a
// split edge's two faces the higher keeps it. The new vertices follow the chain of split edges
// from the first one listed: from its first vertex forwards to the chain's end, then backwards
// from its first vertex.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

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

bool SplitEdges(XPolyMesh& mesh, const std::vector<int>& edges, bool& ours, std::string& reason)
{
    ours = false;
    const int V = mesh.NumPoints(), E = mesh.NumEdges();
    std::vector<char> split(size_t(E), 0);
    std::vector<int> order; // split edges, as listed
    const XMeshAdjacency adjacency(mesh);
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count == 1 || split[size_t(e)])
            continue; // a border already, or listed twice
        if (count != 2 || faces[0] == faces[1])
        {
            reason = "edge " + std::to_string(e) + " does not join two faces";
            return false;
        }
        split[size_t(e)] = 1;
        order.push_back(e);
    }
    if (order.empty())
        return true;
    std::vector<int> face(size_t(mesh.NumCorners()));
    for (int f = 0; f < mesh.NumFaces(); ++f)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            face[size_t(c)] = f;
    auto previous = [&](int c) {
        const int f = face[size_t(c)];
        return c == mesh.FaceBegin(f) ? mesh.FaceBegin(f + 1) - 1 : c - 1;
    };

    // Split edges at each vertex, and the vertices in the order the chains reach them.
    std::vector<std::vector<int>> splitAt(static_cast<size_t>(V));
    for (int e : order)
    {
        splitAt[size_t(mesh.m_Edges[size_t(e)].m_From)].push_back(e);
        splitAt[size_t(mesh.m_Edges[size_t(e)].m_To)].push_back(e);
    }
    std::vector<int> reached, walked;
    std::vector<char> edgeDone(size_t(E), 0), vertexDone(size_t(V), 0);
    auto reach = [&](int v) {
        if (!vertexDone[size_t(v)])
            reached.push_back(v);
        vertexDone[size_t(v)] = 1;
    };
    // From v along split edges not yet walked, while there is exactly one.
    auto follow = [&](int v) {
        for (;;)
        {
            int next = -1, count = 0;
            for (int e : splitAt[size_t(v)])
                if (!edgeDone[size_t(e)])
                {
                    next = next < 0 ? e : next;
                    ++count;
                }
            if (count == 0)
                return;
            if (count > 1)
                ours = true; // a branch: which way first, no scene here shows
            edgeDone[size_t(next)] = 1;
            walked.push_back(next);
            const XPolyEdge& edge = mesh.m_Edges[size_t(next)];
            v = edge.m_From == v ? edge.m_To : edge.m_From;
            reach(v);
        }
    };
    int chains = 0;
    for (int e : order)
        if (!edgeDone[size_t(e)])
        {
            ours |= ++chains > 1; // chains after the first: their order, no scene here shows
            edgeDone[size_t(e)] = 1;
            walked.push_back(e);
            const XPolyEdge& edge = mesh.m_Edges[size_t(e)];
            reach(edge.m_From);
            reach(edge.m_To);
            follow(edge.m_To);
            follow(edge.m_From);
        }

    // The fans at each reached vertex; all but the one holding the highest face get a new vertex.
    std::vector<int> cornerVertex(mesh.m_FaceVerts);
    std::vector<XVec3> added;
    std::vector<std::vector<int>> at(static_cast<size_t>(V));
    for (int c = 0; c < mesh.NumCorners(); ++c)
        if (vertexDone[size_t(mesh.m_FaceVerts[size_t(c)])])
            at[size_t(mesh.m_FaceVerts[size_t(c)])].push_back(c);
    for (int v : reached)
    {
        const std::vector<int>& corners = at[size_t(v)];
        std::vector<int> parent(corners.size());
        std::iota(parent.begin(), parent.end(), 0);
        std::unordered_map<int, int> seen; // edge -> first position in corners
        for (size_t k = 0; k < corners.size(); ++k)
        {
            const int c = corners[k];
            for (int e : {EdgeOf(mesh.m_FaceEdges[size_t(c)]), EdgeOf(mesh.m_FaceEdges[size_t(previous(c))])})
                if (!split[size_t(e)])
                {
                    auto found = seen.emplace(e, int(k));
                    if (!found.second)
                        parent[size_t(Root(parent, int(k)))] = Root(parent, found.first->second);
                }
        }
        // Corners ascend with their faces: the last is in the fan that keeps v.
        std::vector<int> fanVertex(corners.size(), -1);
        fanVertex[size_t(Root(parent, int(corners.size()) - 1))] = v;
        int made = 0;
        for (size_t k = 0; k < corners.size(); ++k)
        {
            int& given = fanVertex[size_t(Root(parent, int(k)))];
            if (given < 0)
            {
                given = V + int(added.size());
                added.push_back(mesh.m_Points[size_t(v)]);
                ++made;
            }
            cornerVertex[size_t(corners[k])] = given;
        }
        ours |= made > 1; // the order of several new vertices at one, no scene here shows
    }

    // Each edge follows the vertices of its faces' corners; the lower face of a split edge gets
    // a new one, appended in the order the chains walk them (the duplicate's edges show it).
    std::vector<int> made(size_t(E), -1);
    std::vector<XPolyEdge> newEdges = mesh.m_Edges;
    for (int e : walked)
    {
        made[size_t(e)] = int(newEdges.size());
        newEdges.push_back(mesh.m_Edges[size_t(e)]);
    }
    std::vector<int> faceEdges(mesh.m_FaceEdges);
    for (int c = 0; c < mesh.NumCorners(); ++c)
    {
        const int code = mesh.m_FaceEdges[size_t(c)], e = EdgeOf(code), f = face[size_t(c)];
        const int next = c + 1 == mesh.FaceBegin(f + 1) ? mesh.FaceBegin(f) : c + 1;
        int target = e;
        if (split[size_t(e)])
        {
            int count = 0;
            const int* faces = adjacency.EdgeFaces(e, count);
            target = f == faces[count - 1] ? e : made[size_t(e)];
        }
        const int a = cornerVertex[size_t(c)], b = cornerVertex[size_t(next)];
        newEdges[size_t(target)].m_From = code >= 0 ? a : b;
        newEdges[size_t(target)].m_To = code >= 0 ? b : a;
        faceEdges[size_t(c)] = code >= 0 ? target : -target - 1;
    }
    // An edge whose two ends stay shared would leave a slit between two edges of the same ends.
    for (int e : order)
    {
        const XPolyEdge& a = newEdges[size_t(e)];
        const XPolyEdge& b = newEdges[size_t(made[size_t(e)])];
        if (std::min(a.m_From, a.m_To) == std::min(b.m_From, b.m_To) &&
            std::max(a.m_From, a.m_To) == std::max(b.m_From, b.m_To))
        {
            reason = "edge " + std::to_string(e) + " keeps both its ends shared; such a slit is not evaluated";
            return false;
        }
    }
    mesh.m_Points.insert(mesh.m_Points.end(), added.begin(), added.end());
    mesh.m_Edges.swap(newEdges);
    mesh.m_FaceVerts.swap(cornerVertex);
    mesh.m_FaceEdges.swap(faceEdges);
    mesh.EdgesRewritten();
    return CheckPolyMesh(mesh, reason);
}

bool EvaluatePolySplitEdge(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    if (in.Count({"op", "operation"}, 1, 0, 1) == 0)
        return in.Fail("the non-manifold operation (op 0) is not evaluated", "op");
    std::vector<int> edges;
    in.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    if (!in.Ok())
        return false;
    bool ours = false;
    std::string reason;
    if (!SplitEdges(out, edges, ours, reason))
        return in.Fail(reason, "ics");
    if (ours)
        MarkNumberedBy(out, in.Name());
    return true;
}
