// polyTriangulate and polyQuad: faces cut into triangles, and pairs of triangles joined into
// quads. No scene here holds either node, so which face keeps the index and which new ones
// follow is a rule of ours, and the result is marked so.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>

namespace
{

// Largest face cut here: an ear costs a pass over the corners left, and a face folded the worst
// way makes each search long, so time grows with the cube of the corners.
constexpr int kMaxTriangulatedCorners = 1024;

// The corners of face f as 2D points in its own plane (Newell's normal; seen from outside,
// counter-clockwise stays counter-clockwise).
std::vector<XVec2> FacePlanePoints(const XPolyMesh& mesh, int f)
{
    const XVec3 n = FaceNormal(mesh, f);
    // Any vector off the normal gives the first axis.
    XVec3 u = std::fabs(n[0]) < 0.9 ? XVec3{1, 0, 0} : XVec3{0, 1, 0};
    const double d = u[0] * n[0] + u[1] * n[1] + u[2] * n[2];
    u = {u[0] - d * n[0], u[1] - d * n[1], u[2] - d * n[2]};
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    u = {u[0] / l, u[1] / l, u[2] / l};
    const XVec3 v{n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    std::vector<XVec2> out;
    for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
    {
        const XVec3& p = mesh.m_Points[size_t(mesh.m_FaceVerts[size_t(c)])];
        out.push_back({p[0] * u[0] + p[1] * u[1] + p[2] * u[2], p[0] * v[0] + p[1] * v[1] + p[2] * v[2]});
    }
    return out;
}

double Cross2(const XVec2& a, const XVec2& b, const XVec2& c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Ear clipping: triangles as triples of corner offsets into the face, in the order cut. False
// for a face with no ear (folded onto itself, or of no area).
bool CutIntoTriangles(const std::vector<XVec2>& p, std::vector<std::array<int, 3>>& out)
{
    std::vector<int> left(p.size());
    for (size_t k = 0; k < p.size(); ++k)
        left[k] = int(k);
    size_t from = 0; // the search goes on from the last ear
    while (left.size() > 3)
    {
        const size_t n = left.size();
        bool cut = false;
        for (size_t step = 0; step < n && !cut; ++step)
        {
            const size_t k = (from + step) % n;
            const int a = left[(k + n - 1) % n], b = left[k], c = left[(k + 1) % n];
            if (Cross2(p[size_t(a)], p[size_t(b)], p[size_t(c)]) <= 0)
                continue;
            bool inside = false;
            for (int q : left)
                if (q != a && q != b && q != c && Cross2(p[size_t(a)], p[size_t(b)], p[size_t(q)]) >= 0 &&
                    Cross2(p[size_t(b)], p[size_t(c)], p[size_t(q)]) >= 0 &&
                    Cross2(p[size_t(c)], p[size_t(a)], p[size_t(q)]) >= 0)
                    inside = true;
            if (inside)
                continue;
            out.push_back({a, b, c});
            left.erase(left.begin() + long(k));
            from = k;
            cut = true;
        }
        if (!cut)
            return false;
    }
    out.push_back({left[0], left[1], left[2]});
    return true;
}

} // namespace

bool EvaluatePolyTriangulate(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    if (!context.Ok())
        return false;
    const int F = out.NumFaces();
    std::vector<std::vector<std::array<int, 3>>> cuts(static_cast<size_t>(F));
    long long added = 0;
    for (int f : faces)
    {
        const int n = out.FaceSize(f);
        if (n == 3)
            continue;
        if (n > kMaxTriangulatedCorners)
            return context.Fail("face " + std::to_string(f) + " has " + std::to_string(n) +
                                " corners, more than " + std::to_string(kMaxTriangulatedCorners) +
                                " are not cut into triangles");
        if (!CutIntoTriangles(FacePlanePoints(out, f), cuts[size_t(f)]))
            return context.Fail("face " + std::to_string(f) + " cannot be cut into triangles");
        added += n - 3;
    }
    // Each cut adds a face and an edge; corners grow by two per added face.
    if (out.NumFaces() + added > kMaxHistoryElements || out.NumCorners() + 2 * added > kMaxHistoryElements)
        return context.Fail("the result would have more than " + std::to_string(kMaxHistoryElements) +
                            " elements");

    // Each face cut keeps its first triangle in its place; the others follow at the end, in order.
    const size_t sets = out.m_UVSets.size();
    std::vector<int> start{0}, verts;
    std::vector<std::vector<int>> uvs(sets);
    std::vector<std::array<float, 3>> normals;
    std::vector<int> sourceOf; // appended face -> face cut
    auto corner = [&](int c)
    {
        verts.push_back(out.m_FaceVerts[size_t(c)]);
        for (size_t s = 0; s < sets; ++s)
            uvs[s].push_back(out.m_UVSets[s].m_CornerUVs[size_t(c)]);
        if (!out.m_LockedNormals.empty())
            normals.push_back(out.m_LockedNormals[size_t(c)]);
    };
    for (int f = 0; f < F; ++f)
    {
        if (cuts[size_t(f)].empty())
            for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
                corner(c);
        else
            for (int k : cuts[size_t(f)][0])
                corner(out.FaceBegin(f) + k);
        start.push_back(int(verts.size()));
    }
    for (int f = 0; f < F; ++f)
        for (size_t t = 1; t < cuts[size_t(f)].size(); ++t)
        {
            for (int k : cuts[size_t(f)][t])
                corner(out.FaceBegin(f) + k);
            start.push_back(int(verts.size()));
            sourceOf.push_back(f);
        }
    out.m_FaceStart.swap(start);
    out.m_FaceVerts.swap(verts);
    for (size_t s = 0; s < sets; ++s)
        out.m_UVSets[s].m_CornerUVs.swap(uvs[s]);
    if (!out.m_LockedNormals.empty())
        out.m_LockedNormals.swap(normals);
    out.RebuildFaceEdges(true); // the cuts are soft
    for (XFaceGroup& group : out.m_Groups)
    {
        const std::vector<int> before = group.m_Faces;
        for (size_t k = 0; k < sourceOf.size(); ++k)
            if (std::binary_search(before.begin(), before.end(), sourceOf[k]))
                group.m_Faces.push_back(F + int(k));
    }
    if (added > 0)
        MarkNumberedBy(out, context.Name());
    return true;
}

bool EvaluatePolyQuad(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    const double angle = context.Real({"a", "angle", XUnit::kAngle}, 30 * 3.14159265358979323846 / 180);
    const bool groupBorder = context.Flag({"kgb", "keepGroupBorder"}, true);
    const bool textureBorder = context.Flag({"ktb", "keepTextureBorders"}, true);
    const bool hardEdges = context.Flag({"khe", "keepHardEdges"}, true);
    if (!context.Ok())
        return false;
    std::vector<char> listed(size_t(out.NumFaces()), 0);
    for (int f : faces)
        if (out.FaceSize(f) == 3)
            listed[size_t(f)] = 1;

    // Interior edges between two listed triangles that may go, flattest first.
    const XMeshAdjacency adjacency(out);
    auto inGroups = [&](int f)
    {
        std::vector<int> of;
        for (size_t g = 0; g < out.m_Groups.size(); ++g)
            if (std::binary_search(out.m_Groups[g].m_Faces.begin(), out.m_Groups[g].m_Faces.end(), f))
                of.push_back(int(g));
        return of;
    };
    // The UV ids face f gives the ends of edge e, in every set.
    auto endUVs = [&](int f, int e)
    {
        std::vector<int> ids;
        for (const XPolyUVSet& set : out.m_UVSets)
            for (int v : {out.m_Edges[size_t(e)].m_From, out.m_Edges[size_t(e)].m_To})
                for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
                    if (out.m_FaceVerts[size_t(c)] == v)
                        ids.push_back(set.m_CornerUVs[size_t(c)]);
        return ids;
    };
    struct XCandidate
    {
        double m_Angle;
        int m_Edge, m_A, m_B;
    };
    std::vector<XCandidate> candidates;
    for (int e = 0; e < out.NumEdges(); ++e)
    {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        if (count != 2 || around[0] == around[1] || !listed[size_t(around[0])] || !listed[size_t(around[1])])
            continue;
        const int a = around[0], b = around[1];
        if ((hardEdges && !out.m_Edges[size_t(e)].m_Smooth) || (groupBorder && inGroups(a) != inGroups(b)) ||
            (textureBorder && endUVs(a, e) != endUVs(b, e)))
            continue;
        const XVec3 na = FaceNormal(out, a), nb = FaceNormal(out, b);
        const double cosine = na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2];
        const double between = std::acos(std::max(-1.0, std::min(1.0, cosine)));
        if (between <= angle)
            candidates.push_back({between, e, a, b});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const XCandidate& x, const XCandidate& y) { return x.m_Angle < y.m_Angle; });
    std::vector<char> paired(size_t(out.NumFaces()), 0);
    std::vector<int> edges;
    for (const XCandidate& c : candidates)
        if (!paired[size_t(c.m_A)] && !paired[size_t(c.m_B)])
        {
            paired[size_t(c.m_A)] = paired[size_t(c.m_B)] = 1;
            edges.push_back(c.m_Edge);
        }
    if (edges.empty())
        return true;
    std::sort(edges.begin(), edges.end());
    std::string reason;
    if (!MergeAcrossEdges(out, edges, std::vector<char>(size_t(out.NumPoints()), 0), reason))
        return context.Fail(reason);
    MarkNumberedBy(out, context.Name());
    return true;
}
