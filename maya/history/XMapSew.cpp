// polyMapSew and polyMapSewMove: the UVs on the two sides of each listed edge become one, so
// that the faces beside it share them. SewMove first moves the smaller piece onto the larger.
// polyMergeUV joins listed UVs of one vertex that lie within its distance of each other.
//
// The ids: the lower of each joined pair stays and the ids no corner uses any more go, the rest
// closing up in order. Fishbowlcastlewasda.ma's polyMapSew1 shows the count (2173 UVs into
// 2148, and the polyTweakUV after it moves ids 0..2147); BK_Book13.ma's polyMapSewMove1 the
// order (the tweak after it moves each piece by one similarity, to 4e-8, only with 48 and 38
// kept and 136, 137 closed up to 134, 135).
//
// Where the two sides already lie on each other, both nodes only join ids. Where they lie
// apart, the same book shows SewMove's move: the piece of fewer faces turns and shifts, without
// scaling, so that its side of the edge lies along the larger piece's with the middles together;
// each joined UV then sits halfway between its two. (Maya's turn there differs from the edges'
// angle by 6e-5 radians, which moves no UV by more than 1e-5; unexplained.) A move of pieces of
// one size, of a piece along more than one edge or against itself, and any plain sew of UVs
// apart, is not shown and is refused.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <unordered_map>

namespace
{
using XComplex = std::complex<double>;

// Two UVs lie on each other: within single precision of the larger coordinate.
bool Coincide(const XVec2& a, const XVec2& b)
{
    const double scale = std::max({1.0, std::fabs(a[0]), std::fabs(a[1]), std::fabs(b[0]), std::fabs(b[1])});
    return std::fabs(a[0] - b[0]) <= 1e-6 * scale && std::fabs(a[1] - b[1]) <= 1e-6 * scale;
}

XComplex At(const XPolyUVSet& set, int id)
{
    return {set.m_UVs[size_t(id)][0], set.m_UVs[size_t(id)][1]};
}

// One listed edge between two faces: each face's UV at each end of it (-1 none).
struct XSewnEdge
{
    int m_Edge;
    int m_Faces[2];
    int m_Ids[2][2]; // [face][end], end 0 at the edge's m_From
};

// The pieces of a set: faces joined where they share a UV id, so that moving a piece's UVs
// moves no other face's. Returns each face's piece; faces counts the faces of each.
std::vector<int> Pieces(const XPolyMesh& mesh, const XPolyUVSet& set, std::vector<int>& faces)
{
    std::vector<int> parent(size_t(mesh.NumFaces())), byUV(set.m_UVs.size(), -1);
    std::iota(parent.begin(), parent.end(), 0);
    for (int f = 0; f < mesh.NumFaces(); ++f)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            if (const int uv = set.m_CornerUVs[size_t(c)]; uv >= 0)
            {
                if (byUV[size_t(uv)] < 0)
                    byUV[size_t(uv)] = f;
                else
                    parent[size_t(Root(parent, f))] = Root(parent, byUV[size_t(uv)]);
            }
    std::vector<int> piece(size_t(mesh.NumFaces()));
    faces.assign(size_t(mesh.NumFaces()), 0);
    for (int f = 0; f < mesh.NumFaces(); ++f)
        ++faces[size_t(piece[size_t(f)] = Root(parent, f))];
    return piece;
}

// SewMove's moves of the pieces beside the edges whose UVs lie apart. False with a fault.
bool MovePieces(XEvalContext& context, const XPolyMesh& mesh, XPolyUVSet& set,
                const std::vector<XSewnEdge>& apart)
{
    std::vector<int> size;
    const std::vector<int> piece = Pieces(mesh, set, size);
    std::vector<int> moves(size.size(), 0); // per piece, the moves it takes part in
    for (const XSewnEdge& s : apart)
    {
        const int p0 = piece[size_t(s.m_Faces[0])], p1 = piece[size_t(s.m_Faces[1])];
        const std::string edge = "edge " + std::to_string(s.m_Edge);
        if (p0 == p1)
            return context.Fail("sews UVs of one piece that lie apart along " + edge +
                                ", which is not evaluated");
        if (size[size_t(p0)] == size[size_t(p1)])
            return context.Fail("sews two pieces of " + std::to_string(size[size_t(p0)]) + " faces along " +
                                edge + ": which one Maya moves is not evaluated");
        if (++moves[size_t(p0)] > 1 || ++moves[size_t(p1)] > 1)
            return context.Fail("moves a piece along more than one edge (" + edge +
                                "), which is not evaluated");
        const int moving = size[size_t(p0)] < size[size_t(p1)] ? 0 : 1, fixed = 1 - moving;
        const int* m = s.m_Ids[moving];
        const int* f = s.m_Ids[fixed];
        if (m[0] < 0 || m[1] < 0 || f[0] < 0 || f[1] < 0)
            return context.Fail("sews a side of " + edge + " that has no UVs, which is not evaluated");
        const XComplex along = At(set, m[1]) - At(set, m[0]), onto = At(set, f[1]) - At(set, f[0]);
        if (std::abs(along) == 0 || std::abs(onto) == 0)
            return context.Fail("sews " + edge +
                                ", whose UVs on one side lie on each other, which is not evaluated");
        const XComplex turn = (onto / std::abs(onto)) / (along / std::abs(along));
        const XComplex shift =
            (At(set, f[0]) + At(set, f[1])) / 2.0 - turn * (At(set, m[0]) + At(set, m[1])) / 2.0;
        std::vector<char> done(set.m_UVs.size(), 0);
        const int movingPiece = piece[size_t(s.m_Faces[moving])];
        for (int face = 0; face < mesh.NumFaces(); ++face)
            for (int c = mesh.FaceBegin(face);
                 piece[size_t(face)] == movingPiece && c < mesh.FaceBegin(face + 1); ++c)
                if (const int uv = set.m_CornerUVs[size_t(c)]; uv >= 0 && !done[size_t(uv)])
                {
                    done[size_t(uv)] = 1;
                    const XComplex to = turn * At(set, uv) + shift;
                    set.m_UVs[size_t(uv)] = {to.real(), to.imag()};
                }
        for (int end = 0; end < 2; ++end) // each joined UV halfway between its two
        {
            const XComplex middle = (At(set, m[end]) + At(set, f[end])) / 2.0;
            set.m_UVs[size_t(m[end])] = set.m_UVs[size_t(f[end])] = {middle.real(), middle.imag()};
        }
    }
    return true;
}

bool Sew(XEvalContext& context, XPolyMesh& out, bool move)
{
    if (!context.Input("ip", out))
        return false;
    const int setIndex = UVSetOf(context, out);
    std::vector<int> edges;
    bool listed = false;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges, &listed);
    std::map<int, XVec3> tweaks;
    context.Offsets({"uvtk", "uvTweak"}, tweaks);
    if (!context.Ok())
        return false;
    if (!listed)
        return context.Fail("lists no edges (inputComponents)");
    for (const auto& [id, offset] : tweaks)
        if (offset[0] != 0 || offset[1] != 0)
            return context.Fail("moves UVs of its own (uvTweak), which is not evaluated", "uvtk");

    XPolyUVSet& set = out.m_UVSets[size_t(setIndex)];
    const XMeshAdjacency adjacency(out);
    std::vector<XSewnEdge> sewn, apart;
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 2 || faces[0] == faces[1])
            continue; // a border edge has nothing to sew to
        XSewnEdge s{e, {faces[0], faces[1]}, {{-1, -1}, {-1, -1}}};
        for (int k = 0; k < 2; ++k)
            for (int c = out.FaceBegin(faces[k]); c < out.FaceBegin(faces[k] + 1); ++c)
            {
                const int v = out.m_FaceVerts[size_t(c)];
                if (v == out.m_Edges[size_t(e)].m_From)
                    s.m_Ids[k][0] = set.m_CornerUVs[size_t(c)];
                else if (v == out.m_Edges[size_t(e)].m_To)
                    s.m_Ids[k][1] = set.m_CornerUVs[size_t(c)];
            }
        bool together = true;
        for (int end = 0; end < 2; ++end)
        {
            const int a = s.m_Ids[0][end], b = s.m_Ids[1][end];
            if (a >= 0 && b >= 0 && a != b && !Coincide(set.m_UVs[size_t(a)], set.m_UVs[size_t(b)]))
            {
                if (!move)
                    return context.Fail("sews UVs " + std::to_string(a) + " and " + std::to_string(b) +
                                        ", which lie apart: where Maya puts them is not evaluated");
                together = false;
            }
        }
        (together ? sewn : apart).push_back(s);
    }
    if (!apart.empty() && !MovePieces(context, out, set, apart))
        return false;
    for (const XSewnEdge& s : sewn) // a moved piece may have left a side it lay on
        for (int end = 0; !apart.empty() && end < 2; ++end)
        {
            const int a = s.m_Ids[0][end], b = s.m_Ids[1][end];
            if (a >= 0 && b >= 0 && !Coincide(set.m_UVs[size_t(a)], set.m_UVs[size_t(b)]))
                return context.Fail("moves a piece off edge " + std::to_string(s.m_Edge) +
                                    ", which it also sews; not evaluated");
        }
    sewn.insert(sewn.end(), apart.begin(), apart.end());

    std::vector<int> parent(set.m_UVs.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const XSewnEdge& s : sewn)
        for (int end = 0; end < 2; ++end)
        {
            const int a = s.m_Ids[0][end], b = s.m_Ids[1][end];
            if (a < 0 || b < 0 || a == b)
                continue;
            const int ra = Root(parent, a), rb = Root(parent, b);
            parent[size_t(std::max(ra, rb))] = std::min(ra, rb);
        }
    // UVs no corner used before the sew: whether Maya closes up over them too is not shown.
    std::vector<char> used(set.m_UVs.size(), 0);
    for (int& uv : set.m_CornerUVs)
        if (uv >= 0)
            used[size_t(uv)] = 1, uv = Root(parent, uv);
    const bool gaps = std::find(used.begin(), used.end(), 0) != used.end();
    const size_t before = set.m_UVs.size();
    out.RemoveUnusedUVs(setIndex);
    XPolyUVSet& result = out.m_UVSets[size_t(setIndex)];
    if (gaps && result.m_UVs.size() != before && result.m_IdsNumberedBy.empty())
        result.m_IdsNumberedBy = context.Name();
    return true;
}
} // namespace

bool EvaluatePolyMapSew(XEvalContext& context, XPolyMesh& out)
{
    return Sew(context, out, false);
}

bool EvaluatePolyMapSewMove(XEvalContext& context, XPolyMesh& out)
{
    // The piece limit (lps, nf) refuses joins by the size of the smaller piece; not evaluated.
    const bool limit = context.Flag({"lps", "limitPieceSize"}, false);
    context.Count({"nf", "numberFaces"}, 10, 0);
    if (!context.Ok())
        return false;
    if (limit)
        return context.Fail("limits the pieces it joins (limitPieceSize), which is not evaluated", "lps");
    return Sew(context, out, true);
}

// Where the UVs it joins lie apart no file shows where Maya puts them, so it joins only UVs on
// each other and refuses the rest. Which id stays is shown for sews only: the set is marked
// when an id moves.
bool EvaluatePolyMergeUV(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int setIndex = UVSetOf(context, out);
    if (!context.Ok())
        return false;
    XPolyUVSet& set = out.m_UVSets[size_t(setIndex)];
    std::vector<int> listed;
    bool found = false;
    context.Components({"ics", "inputComponents"}, XComponentKind::kUV, int(set.m_UVs.size()), listed,
                       &found);
    const double distance = context.Real({"d", "distance"}, 10000); // the node's default
    if (!context.Ok())
        return false;
    if (!found)
        return context.Fail("lists no UVs (inputComponents)");
    if (distance < 0)
        return context.Fail("distance (d) must not be negative", "d");
    if (!set.m_IdsNumberedBy.empty() && listed.size() != set.m_UVs.size())
        return context.Fail("merges UVs by id, and " + set.m_IdsNumberedBy +
                            " numbered them by a rule not shown to be Maya's");

    std::vector<char> isListed(set.m_UVs.size(), 0);
    for (int uv : listed)
        isListed[size_t(uv)] = 1;
    // the listed UVs at each vertex, once each
    std::vector<std::vector<int>> at(size_t(out.NumPoints()));
    for (int c = 0; c < out.NumCorners(); ++c)
        if (const int uv = set.m_CornerUVs[size_t(c)]; uv >= 0 && isListed[size_t(uv)])
        {
            std::vector<int>& here = at[size_t(out.m_FaceVerts[size_t(c)])];
            if (std::find(here.begin(), here.end(), uv) == here.end())
                here.push_back(uv);
        }
    std::vector<int> parent(set.m_UVs.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const std::vector<int>& here : at)
    {
        // Joined UVs lie on each other, so every pair of UVs within distance is one UV held
        // twice: each UV is held against one of each such group, found through a grid whose
        // cells are no smaller than distance (and than single precision of the values).
        double scale = 1;
        for (int uv : here)
            scale =
                std::max({scale, std::fabs(set.m_UVs[size_t(uv)][0]), std::fabs(set.m_UVs[size_t(uv)][1])});
        const double cell = std::max(distance, 2e-6 * scale);
        std::unordered_map<long long, std::vector<int>> grid; // cell -> the first UV of each group in it
        const auto key = [](double x, double y) { return (long long)(x)*2654435761LL ^ (long long)(y); };
        for (int uv : here)
        {
            const XVec2& p = set.m_UVs[size_t(uv)];
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || std::fabs(p[0] / cell) > 1e15 ||
                std::fabs(p[1] / cell) > 1e15)
                return context.Fail("merges UV " + std::to_string(uv) +
                                    ", which lies beyond its distance's reach");
            const double gx = std::floor(p[0] / cell), gy = std::floor(p[1] / cell);
            int joined = -1;
            for (int dx = -1; dx <= 1 && joined < 0; ++dx)
                for (int dy = -1; dy <= 1 && joined < 0; ++dy)
                {
                    auto it = grid.find(key(gx + dx, gy + dy));
                    for (size_t k = 0; it != grid.end() && k < it->second.size() && joined < 0; ++k)
                    {
                        const int other = it->second[k];
                        const XVec2& q = set.m_UVs[size_t(other)];
                        if (std::hypot(p[0] - q[0], p[1] - q[1]) > distance && !Coincide(p, q))
                            continue;
                        if (!Coincide(p, q))
                            return context.Fail("merges UVs " + std::to_string(std::min(uv, other)) +
                                                " and " + std::to_string(std::max(uv, other)) +
                                                ", which lie apart: where Maya puts them is not evaluated");
                        joined = other;
                    }
                }
            if (joined < 0)
                grid[key(gx, gy)].push_back(uv);
            else
            {
                const int ra = Root(parent, uv), rb = Root(parent, joined);
                parent[size_t(std::max(ra, rb))] = std::min(ra, rb);
            }
        }
    }
    for (int& uv : set.m_CornerUVs)
        if (uv >= 0)
            uv = Root(parent, uv);
    XIndexMap uvMap;
    out.RemoveUnusedUVs(setIndex, &uvMap);
    for (size_t id = 0; id < uvMap.size(); ++id)
        if (uvMap[id] >= 0 && uvMap[id] != int(id))
        {
            out.m_UVSets[size_t(setIndex)].m_IdsNumberedBy = context.Name();
            break;
        }
    return true;
}
