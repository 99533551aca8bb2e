// polySplitRing: a loop of new edges across a closed ring of quads. Read off real scenes (rings
// on cubes and cylinders, each later ring's edge list and the extrude boxes downstream): the
// walk starts at the root edge into the quad that uses it forwards; the weight is measured from
// the root edge's first vertex, carried across each quad to the matching end of the next edge;
// the root edge is split first, then each further edge followed by the cut of the quad before
// it, and the quad that closes the ring is cut last. Open rings, absolute weights and the
// multi-loop split type are not evaluated: no scene here shows their numbering.
#include "maya/history/XFaceCut.h"
#include "maya/history/XOperations.h"

#include <cmath>

namespace
{

const double kDegree = 3.14159265358979323846 / 180;

struct XRingStep
{
    int m_Edge;
    int m_Start; // the end the weight is measured from
    int m_Face;  // the quad between this edge and the next, or -1 for the last
};

// Corner position of edge e in face f, or -1.
int EdgeCorner(const XPolyMesh& mesh, int f, int e)
{
    const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f);
    for (int k = 0; k < n; ++k)
    {
        const int fe = mesh.m_FaceEdges[size_t(begin + k)];
        if (fe == e || fe == -e - 1)
            return k;
    }
    return -1;
}

// The edge across quad f from e (e starting at start), and the start of that edge.
void Across(const XPolyMesh& mesh, int f, int e, int start, int& opposite, int& oppositeStart)
{
    const int begin = mesh.FaceBegin(f), k = EdgeCorner(mesh, f, e);
    const int fe = mesh.m_FaceEdges[size_t(begin + (k + 2) % 4)];
    opposite = fe >= 0 ? fe : -fe - 1;
    // Corners k, k+1 hold e; k+3 is joined to k by a side of the quad, k+2 to k+1.
    const int ck = mesh.m_FaceVerts[size_t(begin + k)];
    oppositeStart = mesh.m_FaceVerts[size_t(begin + (ck == start ? (k + 3) % 4 : (k + 2) % 4))];
}

bool Walk(const XPolyMesh& mesh, const std::vector<int>& edges, int root, std::vector<XRingStep>& steps,
          std::string& reason)
{
    std::vector<char> listed(size_t(mesh.NumEdges()), 0), seen(size_t(mesh.NumEdges()), 0);
    for (int e : edges)
        listed[size_t(e)] = 1;
    std::vector<char> used(size_t(mesh.NumFaces()), 0);
    const XMeshAdjacency adjacency(mesh);
    // A quad on e whose opposite edge is listed; on the first step the one using e forwards.
    auto next = [&](int e, int start, bool first, int& face) {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        face = -1;
        for (int pass = 0; pass < 2 && face < 0; ++pass)
            for (int i = 0; i < count; ++i)
            {
                const int f = around[i];
                if (used[size_t(f)] || mesh.FaceSize(f) != 4)
                    continue;
                const int k = EdgeCorner(mesh, f, e);
                if (first && pass == 0 && mesh.m_FaceEdges[size_t(mesh.FaceBegin(f) + k)] != e)
                    continue;
                int opposite, oppositeStart;
                Across(mesh, f, e, start, opposite, oppositeStart);
                if (listed[size_t(opposite)])
                {
                    face = f;
                    break;
                }
            }
    };
    int e = root, start = mesh.m_Edges[size_t(root)].m_From;
    seen[size_t(root)] = 1;
    for (;;)
    {
        int f;
        next(e, start, e == root && steps.empty(), f);
        if (f < 0)
        {
            reason = "the edges do not close a ring of quads (an open ring is not evaluated)";
            return false;
        }
        used[size_t(f)] = 1;
        steps.push_back({e, start, f});
        int opposite, oppositeStart;
        Across(mesh, f, e, start, opposite, oppositeStart);
        if (opposite == root)
            break;
        if (seen[size_t(opposite)])
        {
            reason = "the ring of quads crosses itself";
            return false;
        }
        seen[size_t(opposite)] = 1;
        e = opposite;
        start = oppositeStart;
    }
    if (steps.size() != edges.size())
    {
        reason = "the edges listed are not one ring of quads";
        return false;
    }
    return true;
}

} // namespace

bool EvaluatePolySplitRing(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    if (in.Has({"stp", "splitType"}))
        return in.Fail("splitType (stp) is not evaluated", "stp");
    if (in.Flag({"ab", "absoluteWeight"}, false))
        return in.Fail("absoluteWeight (ab) is not evaluated", "ab");
    if (in.Flag({"ief", "insertWithEdgeFlow"}, false) || in.Flag({"epc", "enableProfileCurve"}, false))
        return in.Fail("edge flow and profile curves are not evaluated");
    const double weight = in.Real({"wt", "weight"}, 0.5);
    const long long root = in.Count({"re", "rootEdge"}, -1, -1, kMaxHistoryElements);
    const double maxAngle = in.Real({"sma", "smoothingAngle", XUnit::kAngle}, 30 * kDegree);
    std::vector<int> edges;
    in.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    if (!in.Ok())
        return false;
    if (!(weight >= 0 && weight <= 1))
        return in.Fail("weight (wt) must lie from 0 to 1", "wt");
    if (edges.empty())
        return in.Fail("inputComponents (ics) names no edges", "ics");
    bool listed = false;
    for (int e : edges)
        listed |= e == root;
    if (!listed)
        return in.Fail("rootEdge (re) is not one of the edges listed", "re");
    // Each edge of the ring brings a vertex, two edges, a face and four corners.
    const long long n = (long long)edges.size();
    if (out.Elements() + 4 * n > kMaxHistoryElements)
        return in.Fail("the ring would pass the element limit");

    std::vector<XRingStep> steps;
    std::string reason;
    if (!Walk(out, edges, int(root), steps, reason))
        return in.Fail(reason, "ics");
    std::vector<int> made;
    for (size_t k = 0; k < steps.size(); ++k)
    {
        const XRingStep& s = steps[k];
        const bool fromStart = out.m_Edges[size_t(s.m_Edge)].m_From == s.m_Start;
        made.push_back(out.SplitEdge(s.m_Edge, fromStart ? weight : 1 - weight));
        if (k > 0 && CutFace(out, steps[k - 1].m_Face, made[k - 1], made[k], maxAngle) < 0)
            return in.Fail("a quad of the ring cannot be cut");
    }
    if (CutFace(out, steps.back().m_Face, made.back(), made.front(), maxAngle) < 0)
        return in.Fail("a quad of the ring cannot be cut");
    return true;
}
