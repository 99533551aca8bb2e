// polySmoothFace: Catmull-Clark subdivision of the listed faces, divisions times, numbered as a
// real scene's extrude boxes and its tweaks of whole smoothed pieces show. Every face: the old
// points, a point per edge in edge order, one per face; each face's children together in face
// order; the edges as the faces first reach them, turned (below). Some faces: old points, edges
// and faces keep their ids; each selected face adds its point and its edges' new points, its
// first child takes its place and the others are appended. Edges of the second form follow the
// edge split's rule; no file shows them, so they are marked as ours.
#include "maya/history/XOperations.h"

#include <algorithm>

namespace
{

struct XSmoothRules
{
    bool m_Whole = false;        // every face listed: the children of each face together
    bool m_KeepBorder = true;    // border points stay (else the border is smoothed as a curve)
    bool m_KeepHard = false;     // hard edges are creases
    bool m_SharpCorners = false; // a point on two border edges only stays
    double m_Continuity = 1;     // 0 = subdivide only, 1 = smooth fully
    bool m_PropagateHard = false; // the halves of a hard edge stay hard (else every new edge is soft)
};

XVec3 Lerp(const XVec3& a, const XVec3& b, double t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

void Add(XVec3& a, const XVec3& b, double w)
{
    for (size_t i = 0; i < 3; ++i)
        a[i] += b[i] * w;
}

// Counts after one level, to refuse before anything is built: each selected n-gon becomes n
// quads (4n corners) and gives one point, each refined edge a point and an edge more, and each
// unselected face a corner per refined edge of its own.
long long SmoothedElements(const XPolyMesh& mesh, const std::vector<char>& selected, const XMeshAdjacency& adjacency)
{
    long long faces = 0, corners = 0, points = mesh.NumPoints(), edges = mesh.NumEdges();
    for (int f = 0; f < mesh.NumFaces(); ++f)
    {
        const long long n = mesh.FaceSize(f);
        faces += selected[size_t(f)] ? n : 1;
        corners += selected[size_t(f)] ? 4 * n : n;
        if (selected[size_t(f)])
            points += 1, edges += n;
    }
    for (int e = 0; e < mesh.NumEdges(); ++e)
    {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        bool refined = false;
        for (int k = 0; k < count; ++k)
            refined = refined || selected[size_t(around[k])];
        if (!refined)
            continue;
        points += 1, edges += 1;
        for (int k = 0; k < count; ++k)
            corners += selected[size_t(around[k])] ? 0 : 1;
    }
    return std::max({faces, corners, points, edges});
}

// One level of smoothing of the selected faces; selected becomes the children's selection.
bool SmoothOnce(const XPolyMesh& in, std::vector<char>& selected, const XSmoothRules& rules, XPolyMesh& out)
{
    const XMeshAdjacency adjacency(in);
    const int nf = in.NumFaces(), ne = in.NumEdges(), nv = in.NumPoints();

    // face points
    std::vector<XVec3> facePoint(size_t(nf), XVec3{0, 0, 0});
    for (int f = 0; f < nf; ++f)
        if (selected[size_t(f)])
        {
            const int n = in.FaceSize(f);
            for (int c = in.FaceBegin(f); c < in.FaceBegin(f + 1); ++c)
                Add(facePoint[size_t(f)], in.m_Points[size_t(in.m_FaceVerts[size_t(c)])], 1.0 / n);
        }

    // edge points, and which edges are creases
    std::vector<char> refined(size_t(ne), 0), crease(size_t(ne), 0), border(size_t(ne), 0);
    std::vector<XVec3> edgePoint(size_t(ne), XVec3{0, 0, 0});
    for (int e = 0; e < ne; ++e)
    {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        int chosen = 0;
        for (int k = 0; k < count; ++k)
            chosen += selected[size_t(around[k])] ? 1 : 0;
        refined[size_t(e)] = chosen > 0;
        border[size_t(e)] = count == 1;
        const XPolyEdge& edge = in.m_Edges[size_t(e)];
        crease[size_t(e)] = count != 2 || chosen != 2 || (rules.m_KeepHard && !edge.m_Smooth);
        const XVec3 mid = Lerp(in.m_Points[size_t(edge.m_From)], in.m_Points[size_t(edge.m_To)], 0.5);
        edgePoint[size_t(e)] = mid;
        if (refined[size_t(e)] && !crease[size_t(e)])
        {
            XVec3 smooth = Lerp(mid, Lerp(facePoint[size_t(around[0])], facePoint[size_t(around[1])], 0.5), 0.5);
            edgePoint[size_t(e)] = Lerp(mid, smooth, rules.m_Continuity);
        }
    }

    // the old points: moved where every face around them is selected
    std::vector<std::vector<int>> vertexEdges(static_cast<size_t>(nv));
    for (int e = 0; e < ne; ++e)
    {
        vertexEdges[size_t(in.m_Edges[size_t(e)].m_From)].push_back(e);
        vertexEdges[size_t(in.m_Edges[size_t(e)].m_To)].push_back(e);
    }
    out = XPolyMesh();
    out.m_Points = in.m_Points;
    for (int v = 0; v < nv; ++v)
    {
        int count = 0;
        const int* around = adjacency.VertexFaces(v, count);
        bool all = count > 0;
        for (int k = 0; k < count; ++k)
            all = all && selected[size_t(around[k])];
        if (!all)
            continue; // on the selection's border, or untouched: it stays
        const std::vector<int>& edges = vertexEdges[size_t(v)];
        std::vector<int> creases;
        bool onBorder = false;
        for (int e : edges)
        {
            onBorder = onBorder || border[size_t(e)];
            if (crease[size_t(e)])
                creases.push_back(e);
        }
        const XVec3& p = in.m_Points[size_t(v)];
        XVec3 moved = p;
        if ((onBorder && rules.m_KeepBorder) || creases.size() > 2 ||
            (rules.m_SharpCorners && onBorder && edges.size() == 2))
            continue;
        if (creases.size() == 2)
        {
            moved = {0, 0, 0};
            Add(moved, p, 0.75);
            for (int e : creases)
            {
                const XPolyEdge& edge = in.m_Edges[size_t(e)];
                Add(moved, in.m_Points[size_t(edge.m_From == v ? edge.m_To : edge.m_From)], 0.125);
            }
        }
        else if (!onBorder && int(edges.size()) == count && count >= 3)
        {
            // (Q + 2R + (n - 3) P) / n: Q the faces' points, R the edges' midpoints, averaged
            const double n = count;
            moved = {0, 0, 0};
            for (int k = 0; k < count; ++k)
                Add(moved, facePoint[size_t(around[k])], 1 / (n * n));
            for (int e : edges)
            {
                const XPolyEdge& edge = in.m_Edges[size_t(e)];
                Add(moved, Lerp(in.m_Points[size_t(edge.m_From)], in.m_Points[size_t(edge.m_To)], 0.5), 2 / (n * n));
            }
            Add(moved, p, (n - 3) / n);
        }
        else
            continue; // a point joining faces in no single fan stays
        out.m_Points[size_t(v)] = Lerp(p, moved, rules.m_Continuity);
    }

    // new points: whole, those of the edges in edge order, then those of the faces; else per
    // selected face its point, then those of its edges not made yet
    std::vector<int> facePointId(size_t(nf), -1), edgePointId(size_t(ne), -1);
    auto makeEdge = [&](int e) {
        if (edgePointId[size_t(e)] < 0)
        {
            edgePointId[size_t(e)] = out.NumPoints();
            out.m_Points.push_back(edgePoint[size_t(e)]);
        }
    };
    for (int e = 0; e < ne && rules.m_Whole; ++e)
        makeEdge(e);
    for (int f = 0; f < nf; ++f)
        if (selected[size_t(f)])
        {
            facePointId[size_t(f)] = out.NumPoints();
            out.m_Points.push_back(facePoint[size_t(f)]);
            if (!rules.m_Whole)
                for (int c = in.FaceBegin(f); c < in.FaceBegin(f + 1); ++c)
                {
                    const int fe = in.m_FaceEdges[size_t(c)];
                    makeEdge(fe >= 0 ? fe : -fe - 1);
                }
        }
    for (int e = 0; e < ne; ++e)
        if (refined[size_t(e)])
            makeEdge(e);

    // edges, some faces: the old ones keep their ids, a refined one now ending at its point and
    // its second half appended in edge order; those inside the faces follow as the faces are
    // built. Whole: all as the faces first reach them, then turned (below).
    if (!rules.m_Whole)
        out.m_Edges = in.m_Edges;
    for (int e = 0; e < ne && !rules.m_Whole; ++e)
        if (refined[size_t(e)])
        {
            const bool smooth = in.m_Edges[size_t(e)].m_Smooth || !rules.m_PropagateHard;
            const XPolyEdge half{edgePointId[size_t(e)], in.m_Edges[size_t(e)].m_To, smooth};
            out.m_Edges[size_t(e)].m_To = edgePointId[size_t(e)];
            out.m_Edges[size_t(e)].m_Smooth = smooth;
            out.m_Edges.push_back(half);
        }
    out.EdgesRewritten();

    // UV sets: the same names and UVs; a face's new UV at its centre, an edge's halfway
    for (const XPolyUVSet& set : in.m_UVSets)
    {
        out.AddUVSet(set.m_Name);
        out.m_UVSets.back().m_UVs = set.m_UVs;
        out.m_UVSets.back().m_IdsNumberedBy = set.m_IdsNumberedBy;
    }
    out.m_CurrentUVSet = in.m_CurrentUVSet;
    const size_t sets = in.m_UVSets.size();
    std::vector<XSplitUVs> halfway(sets);

    // One face's corners: points, and per set UV ids.
    std::vector<int> verts;
    std::vector<std::vector<int>> uvs(sets);
    bool ok = true;
    auto emit = [&]() {
        ok = ok && out.AddFace(verts, true, uvs) >= 0;
        verts.clear();
        for (std::vector<int>& list : uvs)
            list.clear();
    };
    // Corner k of face f: its point, its edge's point (-1 unrefined), and per set its UV and
    // the UV halfway along its edge.
    struct XCorner
    {
        int m_Vert, m_EdgePoint;
    };
    auto corners = [&](int f, std::vector<XCorner>& list, std::vector<std::vector<int>>& cornerUVs,
                       std::vector<std::vector<int>>& edgeUVs) {
        const int begin = in.FaceBegin(f), n = in.FaceSize(f);
        list.clear();
        for (int k = 0; k < n; ++k)
        {
            const int fe = in.m_FaceEdges[size_t(begin + k)];
            list.push_back({in.m_FaceVerts[size_t(begin + k)], edgePointId[size_t(fe >= 0 ? fe : -fe - 1)]});
        }
        for (size_t s = 0; s < sets; ++s)
        {
            cornerUVs[s].assign(size_t(n), -1);
            edgeUVs[s].assign(size_t(n), -1);
            for (int k = 0; k < n; ++k)
                cornerUVs[s][size_t(k)] = in.m_UVSets[s].m_CornerUVs[size_t(begin + k)];
            for (int k = 0; k < n; ++k)
            {
                const int a = cornerUVs[s][size_t(k)], b = cornerUVs[s][size_t((k + 1) % n)];
                edgeUVs[s][size_t(k)] = SplitUV(out.m_UVSets[s], halfway[s], std::min(a, b), std::max(a, b), 0.5);
            }
        }
    };
    std::vector<XCorner> list;
    std::vector<std::vector<int>> cornerUVs(sets), edgeUVs(sets);
    std::vector<int> centreUV(sets);
    // Child j of selected face f: [v_j, m_j, c, m_j-1] from corner `first` of that list.
    auto child = [&](int f, int j, int n, bool whole) {
        const int prev = (j + n - 1) % n;
        const int quad[4] = {list[size_t(j)].m_Vert, list[size_t(j)].m_EdgePoint, facePointId[size_t(f)],
                             list[size_t(prev)].m_EdgePoint};
        // whole: corner i lies towards the parent's corner i; else the child starts on the edge before
        const int first = whole ? (4 - j % 4) % 4 : 3;
        for (int i = 0; i < 4; ++i)
        {
            const int k = (first + i) % 4;
            verts.push_back(quad[k]);
            for (size_t s = 0; s < sets; ++s)
            {
                const int ids[4] = {cornerUVs[s][size_t(j)], edgeUVs[s][size_t(j)], centreUV[s], edgeUVs[s][size_t(prev)]};
                uvs[s].push_back(ids[k]);
            }
        }
        emit();
    };
    auto centres = [&]() {
        for (size_t s = 0; s < sets; ++s)
        {
            XVec2 sum{0, 0};
            int uv = 0;
            for (int id : cornerUVs[s])
                if (id < 0)
                    uv = -1;
                else
                    sum[0] += out.m_UVSets[s].m_UVs[size_t(id)][0], sum[1] += out.m_UVSets[s].m_UVs[size_t(id)][1];
            if (uv == 0)
            {
                const double n = double(cornerUVs[s].size());
                uv = int(out.m_UVSets[s].m_UVs.size());
                out.m_UVSets[s].m_UVs.push_back({sum[0] / n, sum[1] / n});
            }
            centreUV[s] = uv;
        }
    };

    // faces, and what becomes of each old one (its children, for the groups)
    std::vector<std::vector<int>> children(static_cast<size_t>(nf));
    for (int f = 0; f < nf; ++f)
    {
        const int n = in.FaceSize(f);
        corners(f, list, cornerUVs, edgeUVs);
        if (!selected[size_t(f)])
        {
            // an unselected face takes the points of its refined edges as corners
            for (int k = 0; k < n; ++k)
            {
                verts.push_back(list[size_t(k)].m_Vert);
                for (size_t s = 0; s < sets; ++s)
                    uvs[s].push_back(cornerUVs[s][size_t(k)]);
                if (list[size_t(k)].m_EdgePoint >= 0)
                {
                    verts.push_back(list[size_t(k)].m_EdgePoint);
                    for (size_t s = 0; s < sets; ++s)
                        uvs[s].push_back(edgeUVs[s][size_t(k)]);
                }
            }
            children[size_t(f)].push_back(out.NumFaces());
            emit();
            continue;
        }
        centres();
        for (int j = 0; j < (rules.m_Whole ? n : 1); ++j)
        {
            children[size_t(f)].push_back(out.NumFaces());
            child(f, j, n, rules.m_Whole);
        }
    }
    if (!rules.m_Whole)
        for (int f = 0; f < nf; ++f)
            if (selected[size_t(f)])
            {
                const int n = in.FaceSize(f);
                corners(f, list, cornerUVs, edgeUVs);
                centres();
                for (int j = 1; j < n; ++j)
                {
                    children[size_t(f)].push_back(out.NumFaces());
                    child(f, j, n, false);
                }
            }

    // Whole: the edges as the faces first reach them, the last as many as there are faces
    // moved to the front, as the points made on them in a real scene's next levels show; the
    // halves of a hard edge stay hard when edge hardness propagates.
    if (rules.m_Whole && ok)
    {
        const int edges = out.NumEdges(), turn = std::min(out.NumFaces(), edges);
        std::rotate(out.m_Edges.begin(), out.m_Edges.end() - turn, out.m_Edges.end());
        for (int& fe : out.m_FaceEdges)
            fe = fe >= 0 ? (fe + turn) % edges : -((-fe - 1 + turn) % edges) - 1;
        out.EdgesRewritten();
        for (int e = 0; e < ne && rules.m_PropagateHard; ++e)
            if (!in.m_Edges[size_t(e)].m_Smooth)
                for (int end : {in.m_Edges[size_t(e)].m_From, in.m_Edges[size_t(e)].m_To})
                {
                    const int half = out.FindEdge(end, edgePointId[size_t(e)]);
                    if (half >= 0)
                        out.m_Edges[size_t(half)].m_Smooth = false;
                }
    }

    // locked normals stay on the old corners of faces left alone
    if (!in.m_LockedNormals.empty())
    {
        out.m_LockedNormals.assign(size_t(out.NumCorners()), {kNormalUnset, 0, 0});
        for (int f = 0; f < nf; ++f)
            if (!selected[size_t(f)])
            {
                int c = out.FaceBegin(children[size_t(f)][0]);
                for (int k = in.FaceBegin(f); k < in.FaceBegin(f + 1); ++k, ++c)
                {
                    out.m_LockedNormals[size_t(c)] = in.m_LockedNormals[size_t(k)];
                    const int fe = in.m_FaceEdges[size_t(k)];
                    if (edgePointId[size_t(fe >= 0 ? fe : -fe - 1)] >= 0)
                        ++c; // the corner of the edge's new point
                }
            }
    }
    std::vector<char> next(size_t(out.NumFaces()), 0);
    for (int f = 0; f < nf; ++f)
        if (selected[size_t(f)])
            for (int c : children[size_t(f)])
                next[size_t(c)] = 1;
    selected.swap(next);
    CarryGroups(in.m_Groups, children, out);
    out.m_NumberedBy = in.m_NumberedBy;
    return ok;
}

} // namespace

bool EvaluatePolySmoothFace(XEvalContext& context, XPolyMesh& out)
{
    // A rig's control driving the divisions (a connection into dv) is not followed.
    for (const char* plug : {"dv", "divisions"})
        if (context.Graph().Source(context.Node(), plug, nullptr))
            return context.Fail("takes its divisions (dv) from a connection, which is not evaluated", "dv");
    const long long divisions = context.Count({"dv", "divisions"}, 1, 0);
    const long long method = context.Count({"mth", "method"}, 0, 0, 1);
    const long long type = context.Count({"sdt", "subdivisionType"}, 0, 0, 2);
    const long long boundary = context.Count({"bnr", "boundaryRule"}, 1, 0, 2);
    XSmoothRules rules;
    rules.m_KeepBorder = context.Flag({"kb", "keepBorder"}, true);
    rules.m_KeepHard = context.Flag({"khe", "keepHardEdge"}, false);
    const bool keepSelectionBorder = context.Flag({"ksb", "keepSelectionBorder"}, true);
    rules.m_PropagateHard = context.Flag({"peh", "propagateEdgeHardness"}, false);
    const bool facesFirst = context.Flag({"ovf", "orderVerticesFromFacesFirst"}, false);
    rules.m_Continuity = context.Real({"c", "continuity"}, 1);
    if (!context.Input("ip", out))
        return false;
    std::vector<int> listed;
    bool found = false;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), listed, &found);
    if (!context.Ok())
        return false;
    if (rules.m_Continuity < 0 || rules.m_Continuity > 1)
        return context.Fail("continuity (c) must lie in 0..1", "c");
    if (method != 0)
        return context.Fail("smooths linearly (method 1), which is not evaluated", "mth");
    std::vector<char> selected(size_t(out.NumFaces()), found ? 0 : 1);
    for (int f : listed)
        selected[size_t(f)] = 1;
    rules.m_Whole = std::find(selected.begin(), selected.end(), 0) == selected.end();
    bool allQuads = true;
    for (int f = 0; f < out.NumFaces(); ++f)
        allQuads = allQuads && (!selected[size_t(f)] || out.FaceSize(f) == 4);
    if (!rules.m_Whole && !keepSelectionBorder)
        return context.Fail("moves the border of its faces (keepSelectionBorder off), which is not evaluated", "ksb");
    if (rules.m_Whole && type == 2)
    {
        // OpenSubdiv's boundary rule in place of keepBorder
        if (boundary == 0)
            return context.Fail("leaves borders uninterpolated (boundaryRule 0), which is not evaluated", "bnr");
        rules.m_KeepBorder = false;
        rules.m_SharpCorners = boundary == 1;
    }
    if (divisions == 0 || (listed.empty() && found))
        return true;

    // Each selected n-gon becomes n * 4^(d-1) quads, 4^d n corners: refused before building.
    long long corners = 0;
    for (int f = 0; f < out.NumFaces(); ++f)
        corners += selected[size_t(f)] ? out.FaceSize(f) : 0;
    if (corners == 0)
        return true; // no face to smooth: a million divisions of nothing would still take a while
    for (long long d = 0; d < divisions && corners <= kMaxHistoryElements; ++d)
        corners *= 4;
    if (corners > kMaxHistoryElements)
        return context.Fail("the smoothed mesh would pass the element limit", "dv");

    XPolyMesh level;
    for (long long d = 0; d < divisions; ++d)
    {
        if (SmoothedElements(out, selected, XMeshAdjacency(out)) > kMaxHistoryElements)
            return context.Fail("the smoothed mesh would pass the element limit", "dv");
        if (!SmoothOnce(out, selected, rules, level))
            return context.Fail("a face to smooth repeats a point, which is not evaluated", "ics");
        out = std::move(level);
    }
    for (XPolyUVSet& set : out.m_UVSets)
        if (set.m_IdsNumberedBy.empty())
            set.m_IdsNumberedBy = context.Name();
    // Shown by a real scene: OpenSubdiv smoothing of every face of quads, and smoothing some
    // faces. Maya's own smoothing of every face, faces of other sizes, the face points ordered
    // first (ovf) and the older polySmooth are numbered by the same rules, unconfirmed.
    if ((rules.m_Whole && (type != 2 || !allQuads || facesFirst)) || context.Type() == "polySmooth")
        MarkNumberedBy(out, context.Name());
    else if (!rules.m_Whole && out.m_EdgesNumberedBy.empty())
        out.m_EdgesNumberedBy = context.Name();
    return true;
}
