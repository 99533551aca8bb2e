// polySplitRing: a loop of new edges across a closed ring of quads. Read off real scenes (rings
// on cubes and cylinders, each later ring's edge list and the extrude boxes downstream): the
// walk starts at the root edge into the quad that uses it forwards; the weight is measured from
// the root edge's first vertex, carried across each quad to the matching end of the next edge;
// the root edge is split first, then each further edge followed by the cut of the quad before
// it, and the quad that closes the ring is cut last. An open ring (one that ends at a border or
// a face other than a quad) is walked the same way from its end behind the root. Absolute
// weights (ab, split type 1) and several evenly spaced loops are not evaluated: no scene here
// sets the first or shows the numbering of the second.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{

const double kDegree = 3.14159265358979323846 / 180;

struct XRingStep
{
    int m_Edge;
    int m_Start; // the end the weight is measured from
    int m_Face;  // the quad towards the step before in the walk, or -1 for the root
};

// A quad of the ring cut from the new vertex of one step to that of another.
struct XRingCut
{
    int m_Face, m_From, m_To; // steps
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

// Walks the ring from the root into the quad that uses it forwards and on until the ring closes
// or ends. An open ring is then walked the same way from its end behind the root, as the edges
// later rings list show. Gives the edges in the order they are split and the quads in the order
// they are cut.
bool Walk(const XPolyMesh& mesh, const std::vector<int>& edges, int root, std::vector<XRingStep>& steps,
          std::vector<XRingCut>& cuts, std::string& reason)
{
    std::vector<char> listed(size_t(mesh.NumEdges()), 0), seen(size_t(mesh.NumEdges()), 0);
    for (int e : edges)
        listed[size_t(e)] = 1;
    std::vector<char> used(size_t(mesh.NumFaces()), 0);
    const XMeshAdjacency adjacency(mesh);
    // A quad on e whose opposite edge is listed; forwards only when asked.
    auto next = [&](int e, int start, bool forward, int& face) {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        face = -1;
        for (int pass = forward ? 0 : 1; pass < 2 && face < 0; ++pass)
            for (int i = 0; i < count; ++i)
            {
                const int f = around[i];
                if (used[size_t(f)] || mesh.FaceSize(f) != 4)
                    continue;
                const int k = EdgeCorner(mesh, f, e);
                if (pass == 0 && mesh.m_FaceEdges[size_t(mesh.FaceBegin(f) + k)] != e)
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
    // One way from the root: each step's quad is the one crossed to reach it. closed when the
    // walk comes back to the root.
    const XRingStep first{root, mesh.m_Edges[size_t(root)].m_From, -1};
    seen[size_t(root)] = 1;
    auto go = [&](bool forward, std::vector<XRingStep>& leg, bool& closed, int& closing) {
        closed = false;
        for (XRingStep at = first;;)
        {
            int f;
            next(at.m_Edge, at.m_Start, forward && at.m_Edge == root, f);
            if (f < 0)
                return true;
            used[size_t(f)] = 1;
            int opposite, oppositeStart;
            Across(mesh, f, at.m_Edge, at.m_Start, opposite, oppositeStart);
            if (opposite == root)
            {
                closing = f;
                closed = true;
                return true;
            }
            if (seen[size_t(opposite)])
            {
                reason = "the ring of quads crosses itself";
                return false;
            }
            seen[size_t(opposite)] = 1;
            at = {opposite, oppositeStart, f};
            leg.push_back(at);
        }
    };
    std::vector<XRingStep> ahead, behind;
    bool closed = false, again = false;
    int closing = -1;
    if (!go(true, ahead, closed, closing) || (!closed && !go(false, behind, again, closing)))
        return false;
    // Behind the root, each step's quad joins it to the step after it in the walk.
    for (size_t i = behind.size(); i-- > 0;)
    {
        steps.push_back(behind[i]);
        if (i + 1 < behind.size())
            cuts.push_back({behind[i + 1].m_Face, int(steps.size()) - 2, int(steps.size()) - 1});
    }
    steps.push_back(first);
    if (!behind.empty())
        cuts.push_back({behind[0].m_Face, int(steps.size()) - 2, int(steps.size()) - 1});
    for (const XRingStep& step : ahead)
    {
        steps.push_back(step);
        cuts.push_back({step.m_Face, int(steps.size()) - 2, int(steps.size()) - 1});
    }
    if (closed)
        cuts.push_back({closing, int(steps.size()) - 1, 0});
    if (steps.size() != edges.size())
    {
        reason = "the edges listed are not one ring of quads";
        return false;
    }
    return true;
}

// Splits every edge of the ring and cuts every quad of it in one pass over the corners, with the
// result of doing so one step at a time (the numbering above) and without a pass over the whole
// mesh per step.
void SplitAlongRing(XPolyMesh& mesh, const std::vector<XRingStep>& steps, const std::vector<XRingCut>& cuts,
                    double weight, double maxAngle)
{
    const int n = int(steps.size()), nc = int(cuts.size());
    const int e0 = mesh.NumEdges(), v0 = mesh.NumPoints(), f0 = mesh.NumFaces();
    // Appended edges: the root's tail; each later step's tail, then the cut that reached it; the
    // cut that closes the ring. Cut c made step c + 1, the closing one comes last.
    auto tail = [&](int k) { return e0 + (k == 0 ? 0 : 2 * k - 1); };
    auto cut = [&](int c) { return c + 1 < n ? e0 + 2 * (c + 1) : e0 + 2 * n - 1; };

    std::vector<int> stepOfEdge(size_t(e0), -1), cutOfFace(size_t(f0), -1);
    std::vector<double> along(static_cast<size_t>(n)); // from each edge's first vertex
    for (int k = 0; k < n; ++k)
    {
        const XRingStep& s = steps[size_t(k)];
        stepOfEdge[size_t(s.m_Edge)] = k;
        along[size_t(k)] = mesh.m_Edges[size_t(s.m_Edge)].m_From == s.m_Start ? weight : 1 - weight;
    }

    // New UVs step by step, one per distinct pair of ends: first for the face that runs along the
    // edge's own direction, then for the one against it. Where a ring crosses a seam that order
    // decides the ids, and it is the one every corner of the samples' copies saved without
    // history shows (5 meshes, 10 rings; faces ascending gets the seam's two ids swapped).
    const XMeshAdjacency adjacency(mesh);
    const size_t sets = mesh.m_UVSets.size();
    std::vector<std::map<int, int>> cornerUV(sets); // corner before the new one -> its UV
    for (int k = 0; k < n; ++k)
    {
        const int e = steps[size_t(k)].m_Edge;
        const double t = along[size_t(k)];
        std::vector<XSplitUVs> made(sets);
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        for (int i = 0; i < 2 * count; ++i)
        {
            const int f = faces[i % count], begin = mesh.FaceBegin(f), size = mesh.FaceSize(f);
            const bool forwards = i < count;
            if (i % count > 0 && faces[i % count - 1] == f)
                continue;
            for (int c = begin; c < begin + size; ++c)
            {
                const int fe = mesh.m_FaceEdges[size_t(c)];
                if (fe != (forwards ? e : -e - 1))
                    continue;
                const int next = c + 1 < begin + size ? c + 1 : begin;
                for (size_t s = 0; s < sets; ++s)
                {
                    XPolyUVSet& set = mesh.m_UVSets[s];
                    int u0 = set.m_CornerUVs[size_t(c)], u1 = set.m_CornerUVs[size_t(next)];
                    if (fe != e)
                        std::swap(u0, u1);
                    const int id = SplitUV(set, made[s], u0, u1, t);
                    cornerUV[s][c] = id;
                }
            }
        }
    }

    for (int c = 0; c < nc; ++c)
        cutOfFace[size_t(cuts[size_t(c)].m_Face)] = c;
    mesh.m_Edges.resize(size_t(e0 + n + nc));
    for (int k = 0; k < n; ++k)
    {
        XPolyEdge& e = mesh.m_Edges[size_t(steps[size_t(k)].m_Edge)];
        const XVec3 a = mesh.m_Points[size_t(e.m_From)], b = mesh.m_Points[size_t(e.m_To)];
        const double t = along[size_t(k)];
        mesh.m_Points.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t});
        mesh.m_Edges[size_t(tail(k))] = {v0 + k, e.m_To, e.m_Smooth};
        e.m_To = v0 + k;
    }
    for (int c = 0; c < nc; ++c)
        mesh.m_Edges[size_t(cut(c))] = {v0 + cuts[size_t(c)].m_From, v0 + cuts[size_t(c)].m_To, true};
    mesh.EdgesRewritten();

    // One pass over the faces: a new corner after each use of a ring edge, each ring quad cut.
    struct XPart
    {
        std::vector<int> verts, edges;
        std::vector<std::vector<int>> uvs;
        std::vector<std::array<float, 3>> normals;
    };
    const bool locked = !mesh.m_LockedNormals.empty();
    const std::array<float, 3> unset{kNormalUnset, 0, 0};
    std::vector<int> uv(sets);
    auto push = [&](XPart& to, int v, int e, const std::array<float, 3>& normal) {
        to.verts.push_back(v);
        to.edges.push_back(e);
        to.uvs.resize(sets);
        for (size_t s = 0; s < sets; ++s)
            to.uvs[s].push_back(uv[s]);
        if (locked)
            to.normals.push_back(normal);
    };
    auto append = [&](XPart& to, const XPart& from) {
        to.verts.insert(to.verts.end(), from.verts.begin(), from.verts.end());
        to.edges.insert(to.edges.end(), from.edges.begin(), from.edges.end());
        to.uvs.resize(sets);
        for (size_t s = 0; s < sets && s < from.uvs.size(); ++s)
            to.uvs[s].insert(to.uvs[s].end(), from.uvs[s].begin(), from.uvs[s].end());
        to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    };
    XPart all;
    std::vector<XPart> made(static_cast<size_t>(nc));
    std::vector<int> start{0};
    for (int f = 0; f < f0; ++f)
    {
        XPart piece;
        const int begin = mesh.FaceBegin(f), size = mesh.FaceSize(f);
        for (int c = begin; c < begin + size; ++c)
        {
            const int fe = mesh.m_FaceEdges[size_t(c)], e = fe >= 0 ? fe : -fe - 1;
            const int k = e < e0 ? stepOfEdge[size_t(e)] : -1;
            for (size_t s = 0; s < sets; ++s)
                uv[s] = mesh.m_UVSets[s].m_CornerUVs[size_t(c)];
            const std::array<float, 3> normal = locked ? mesh.m_LockedNormals[size_t(c)] : unset;
            if (k < 0)
            {
                push(piece, mesh.m_FaceVerts[size_t(c)], fe, normal);
                continue;
            }
            // Forward: from -> new on e, new -> to on the tail. Reversed: to -> new on the tail,
            // new -> from on e.
            push(piece, mesh.m_FaceVerts[size_t(c)], fe >= 0 ? e : -tail(k) - 1, normal);
            for (size_t s = 0; s < sets; ++s)
                uv[s] = cornerUV[s][c];
            push(piece, v0 + k, fe >= 0 ? tail(k) : -e - 1, unset);
        }
        const int k = cutOfFace[size_t(f)];
        if (k >= 0)
        {
            // b .. a stays here, a .. b goes to the end; the cut closes both.
            const int a = v0 + cuts[size_t(k)].m_From, b = v0 + cuts[size_t(k)].m_To, m = int(piece.verts.size());
            int ia = 0, ib = 0;
            for (int i = 0; i < m; ++i)
            {
                ia = piece.verts[size_t(i)] == a ? i : ia;
                ib = piece.verts[size_t(i)] == b ? i : ib;
            }
            // A part runs from corner lo round to hi, the corner its cut edge leaves from. It
            // starts at the face's first corner when it holds it, else at b, or at a when a lies
            // on the face's last edge: the claws saved again without history show the last case,
            // the extrude boxes and tweaks downstream of real rings the others.
            const int first = piece.verts[0];
            const int other = ia == m - 1 ? ia : ib;
            auto copy = [&](XPart& to, int lo, int hi, int closing) {
                const int length = (hi - lo + m) % m + 1;
                int head = other;
                for (int j = 0; j < length; ++j)
                    if (piece.verts[size_t((lo + j) % m)] == first)
                        head = (lo + j) % m;
                for (int j = 0; j < length; ++j)
                {
                    const int i = (lo + ((head - lo + m) % m + j) % length) % m;
                    for (size_t s = 0; s < sets; ++s)
                        uv[s] = piece.uvs[s][size_t(i)];
                    push(to, piece.verts[size_t(i)], i == hi ? closing : piece.edges[size_t(i)],
                         locked ? piece.normals[size_t(i)] : unset);
                }
            };
            XPart kept;
            copy(kept, ib, ia, cut(k));
            copy(made[size_t(k)], ia, ib, -cut(k) - 1);
            piece = std::move(kept);
        }
        append(all, piece);
        start.push_back(int(all.verts.size()));
    }
    for (const XPart& part : made)
    {
        append(all, part);
        start.push_back(int(all.verts.size()));
    }
    all.uvs.resize(sets);
    mesh.m_FaceStart.swap(start);
    mesh.m_FaceVerts.swap(all.verts);
    mesh.m_FaceEdges.swap(all.edges);
    for (size_t s = 0; s < sets; ++s)
        mesh.m_UVSets[s].m_CornerUVs.swap(all.uvs[s]);
    if (locked)
        mesh.m_LockedNormals.swap(all.normals);
    for (XFaceGroup& group : mesh.m_Groups)
    {
        const size_t before = group.m_Faces.size();
        for (size_t i = 0; i < before; ++i)
        {
            const int f = group.m_Faces[i];
            if (f < f0 && cutOfFace[size_t(f)] >= 0)
                group.m_Faces.push_back(f0 + cutOfFace[size_t(f)]);
        }
        std::sort(group.m_Faces.begin() + std::ptrdiff_t(before), group.m_Faces.end());
    }
    const double limit = std::cos(maxAngle) - 1e-12;
    for (int c = 0; c < nc; ++c)
    {
        const XVec3 p = FaceNormal(mesh, cuts[size_t(c)].m_Face), q = FaceNormal(mesh, f0 + c);
        mesh.m_Edges[size_t(cut(c))].m_Smooth = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] >= limit;
    }
}

} // namespace

bool EvaluatePolySplitRing(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    const long long type = in.Count({"stp", "splitType"}, 0, 0, 2);
    const long long divisions = in.Count({"div", "divisions"}, 1, 1);
    if (in.Ok() && (type == 1 || (type == 2 && divisions != 1)))
        return in.Fail("splitType (stp) " + std::to_string(type) + (type == 2 ? " with several divisions" : "") +
                           " is not evaluated",
                       "stp");
    if (in.Flag({"ab", "absoluteWeight"}, false))
        return in.Fail("absoluteWeight (ab) is not evaluated", "ab");
    if (in.Flag({"ief", "insertWithEdgeFlow"}, false) || in.Flag({"epc", "enableProfileCurve"}, false))
        return in.Fail("edge flow and profile curves are not evaluated");
    // Split type 2 spaces its loops evenly along the ring and ignores the weight: with one
    // division the loop runs through the middle, as the extrude after such a ring shows.
    const double weight = type == 2 ? 0.5 : in.Real({"wt", "weight"}, 0.5);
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
    std::vector<XRingCut> cuts;
    std::string reason;
    if (!Walk(out, edges, int(root), steps, cuts, reason))
        return in.Fail(reason, "ics");
    SplitAlongRing(out, steps, cuts, weight, maxAngle);
    return true;
}
