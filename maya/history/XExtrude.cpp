// polyExtrudeFace and polyExtrudeEdge, and the check of the component box they store. Pieces
// are moved in world space: the attributes' lengths are world lengths, and a mirrored object
// matrix turns the normals.
#include "maya/history/XExtrude.h"

#include "maya/history/XOperations.h"
#include "maya/history/XPassThrough.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace
{

XVec3 Add(const XVec3& a, const XVec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
XVec3 Sub(const XVec3& a, const XVec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
XVec3 Scale(const XVec3& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
double Dot(const XVec3& a, const XVec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
XVec3 Cross(const XVec3& a, const XVec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const XVec3& a)
{
    return std::sqrt(Dot(a, a));
}
XVec3 Unit(const XVec3& a)
{
    const double l = Length(a);
    return l > 0 ? Scale(a, 1 / l) : XVec3{0, 0, 0};
}
uint64_t Key(int a, int b)
{
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}
bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// A world normal of face f by Newell's method, unit length or zero.
XVec3 WorldNormal(const XPolyMesh& mesh, const std::vector<XVec3>& world, int f)
{
    XVec3 n{0, 0, 0};
    const int begin = mesh.FaceBegin(f), count = mesh.FaceSize(f);
    for (int k = 0; k < count; ++k)
    {
        const XVec3& a = world[size_t(mesh.m_FaceVerts[size_t(begin + k)])];
        const XVec3& b = world[size_t(mesh.m_FaceVerts[size_t(begin + (k + 1) % count)])];
        n = Add(n, Cross(a, b));
    }
    return Unit(n);
}

// Where one piece's vertices go: its frame (z the mean of its unit face normals, x along its
// first face's first edge, as a scene's sideways move shows), its centre (the mean of its
// vertices), and the moves. The move along the normal is each vertex's own (see Place).
class XPieceMove
{
  public:
    // False with a reason when the settings ask for a move whose meaning for this piece is
    // not settled by real scenes.
    bool Fit(const std::vector<XVec3>& points, const std::vector<XVec3>& faceNormals, const XVec3& firstEdge,
             const XExtrudeSettings& s, std::string& reason)
    {
        m_S = &s;
        XVec3 sum{0, 0, 0};
        for (const XVec3& n : faceNormals)
            sum = Add(sum, n);
        m_Z = Unit(sum);
        m_X = Unit(Sub(firstEdge, Scale(m_Z, Dot(firstEdge, m_Z))));
        m_Y = Cross(m_Z, m_X);
        m_Centre = {0, 0, 0};
        for (const XVec3& p : points)
            m_Centre = Add(m_Centre, p);
        m_Centre = Scale(m_Centre, 1.0 / double(points.size()));

        const XVec3& lt = s.m_LocalTranslate;
        const XVec3& ls = s.m_LocalScale;
        m_Moves = lt[0] != 0 || lt[1] != 0 || ls[0] != 1 || ls[1] != 1 || ls[2] != 1;
        if (!m_Moves)
            return true;
        if (Length(m_Z) == 0 || Length(m_X) == 0)
        {
            reason = "a piece without a normal has no frame to move it in";
            return false;
        }
        if (ls[0] != 1 || ls[1] != 1 || ls[2] != 1)
        {
            // The centre: mean and middle of the box agree on the symmetric pieces checked.
            XVec3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
            double size = 0;
            for (const XVec3& p : points)
            {
                const XVec3 d = Sub(p, m_Centre);
                const XVec3 q{Dot(d, m_X), Dot(d, m_Y), Dot(d, m_Z)};
                for (int k = 0; k < 3; ++k)
                    lo[k] = std::min(lo[k], q[k]), hi[k] = std::max(hi[k], q[k]);
            }
            for (int k = 0; k < 3; ++k)
                size = std::max(size, hi[k] - lo[k]);
            for (int k = 0; k < 3; ++k)
                if (!Near((lo[k] + hi[k]) / 2, 0, 1e-6 * size))
                {
                    reason = "localScale (ls) of a piece whose centre is not the middle of its box is not evaluated";
                    return false;
                }
        }
        return true;
    }

    // rise: the vertex's move along the normal, lt.z times the mean of the unit normals of its
    // piece's faces around it. Unnormalised, so a vertex where faces meet at an angle moves
    // less than lt.z: the boxes after bands of a cylinder's sides pushed out (Airplane V3.ma)
    // match only so, and a normal of the piece as a whole misses those after curved pieces.
    XVec3 Place(const XVec3& p, const XVec3& rise) const
    {
        // Without local moves the frame plays no part (a closed piece has none).
        if (!m_Moves)
            return Add(Add(p, rise), m_S->m_Translate);
        const XVec3 d = Sub(p, m_Centre);
        const XVec3& ls = m_S->m_LocalScale;
        XVec3 q = m_Centre;
        q = Add(q, Scale(m_X, Dot(d, m_X) * ls[0]));
        q = Add(q, Scale(m_Y, Dot(d, m_Y) * ls[1]));
        q = Add(q, Scale(m_Z, Dot(d, m_Z) * ls[2]));
        q = Add(q, Scale(m_X, m_S->m_LocalTranslate[0]));
        q = Add(q, Scale(m_Y, m_S->m_LocalTranslate[1]));
        return Add(Add(q, rise), m_S->m_Translate);
    }

  private:
    const XExtrudeSettings* m_S = nullptr;
    bool m_Moves = false; // local translate or scale away from rest
    XVec3 m_X{}, m_Y{}, m_Z{}, m_Centre{};
};

// Whether face f's corners and signed edges agree, as the copies rely on.
bool FaceSound(const XPolyMesh& mesh, int f)
{
    const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f);
    for (int k = 0; k < n; ++k)
    {
        const int code = mesh.m_FaceEdges[size_t(begin + k)], e = EdgeOf(code);
        if (e < 0 || e >= mesh.NumEdges())
            return false;
        const XPolyEdge& edge = mesh.m_Edges[size_t(e)];
        const int a = mesh.m_FaceVerts[size_t(begin + k)], b = mesh.m_FaceVerts[size_t(begin + (k + 1) % n)];
        if (code >= 0 ? (edge.m_From != a || edge.m_To != b) : (edge.m_From != b || edge.m_To != a))
            return false;
    }
    return true;
}

// Result counts for added elements, checked against the limit before anything is allocated.
bool WithinLimit(const XPolyMesh& mesh, long long points, long long edges, long long faces, long long corners,
                 std::string& reason)
{
    const long long most = std::max({mesh.NumPoints() + points, mesh.NumEdges() + edges,
                                     mesh.NumFaces() + faces, mesh.NumCorners() + corners});
    if (most <= kMaxHistoryElements)
        return true;
    reason = "the result would have " + std::to_string(most) + " elements, more than " +
             std::to_string(kMaxHistoryElements);
    return false;
}

bool WorldPoints(const XPolyMesh& mesh, const XMatrix4& world, std::vector<XVec3>& out, XMatrix4& inverse,
                 std::string& reason)
{
    inverse = world;
    if (!InvertMatrix(inverse))
    {
        reason = "its world matrix cannot be inverted";
        return false;
    }
    out.resize(mesh.m_Points.size());
    for (size_t v = 0; v < out.size(); ++v)
        out[v] = TransformPoint(mesh.m_Points[v], world);
    return true;
}

// The faces from first on, reordered so that their last count come first, the rest after them
// in order; groups follow their faces.
void MoveLastFacesTo(XPolyMesh& mesh, int first, int count)
{
    const int total = mesh.NumFaces(), split = total - count;
    std::vector<int> order; // new position -> old face
    for (int f = 0; f < first; ++f)
        order.push_back(f);
    for (int f = split; f < total; ++f)
        order.push_back(f);
    for (int f = first; f < split; ++f)
        order.push_back(f);
    std::vector<int> start{0}, verts, edges;
    std::vector<std::vector<int>> uvs(mesh.m_UVSets.size());
    std::vector<std::array<float, 3>> normals;
    std::vector<int> moved(order.size());
    for (size_t k = 0; k < order.size(); ++k)
    {
        const int f = order[k];
        moved[size_t(f)] = int(k);
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            verts.push_back(mesh.m_FaceVerts[size_t(c)]);
            edges.push_back(mesh.m_FaceEdges[size_t(c)]);
            for (size_t u = 0; u < uvs.size(); ++u)
                uvs[u].push_back(mesh.m_UVSets[u].m_CornerUVs[size_t(c)]);
            if (!mesh.m_LockedNormals.empty())
                normals.push_back(mesh.m_LockedNormals[size_t(c)]);
        }
        start.push_back(int(verts.size()));
    }
    mesh.m_FaceStart.swap(start);
    mesh.m_FaceVerts.swap(verts);
    mesh.m_FaceEdges.swap(edges);
    for (size_t u = 0; u < uvs.size(); ++u)
        mesh.m_UVSets[u].m_CornerUVs.swap(uvs[u]);
    if (!mesh.m_LockedNormals.empty())
        mesh.m_LockedNormals.swap(normals);
    for (XFaceGroup& group : mesh.m_Groups)
    {
        for (int& f : group.m_Faces)
            f = moved[size_t(f)];
        std::sort(group.m_Faces.begin(), group.m_Faces.end());
    }
}

// New edges (firstNew up to end) become soft when their two faces meet at less than the
// smoothing angle.
void SmoothNewEdges(XPolyMesh& mesh, int firstNew, int end, double angle)
{
    std::vector<int> edges(size_t(std::max(0, end - firstNew)));
    std::iota(edges.begin(), edges.end(), firstNew);
    SoftenByAngle(mesh, angle, &edges);
}

} // namespace

bool ExtrudeFaces(XPolyMesh& mesh, const std::vector<int>& faces, const XExtrudeSettings& s,
                  std::string& reason, bool* ours, bool* shellStartsOurs)
{
    if (ours)
        *ours = false;
    if (shellStartsOurs)
        *shellStartsOurs = false;
    if (faces.empty())
        return true;
    const int F = mesh.NumFaces(), V = mesh.NumPoints(), E = mesh.NumEdges();
    long long corners = 0;
    std::vector<char> selected(size_t(F), 0);
    for (int f : faces)
    {
        if (f < 0 || f >= F)
        {
            reason = "face " + std::to_string(f) + " is not in the mesh";
            return false;
        }
        if (!FaceSound(mesh, f))
        {
            reason = "face " + std::to_string(f) + " has edges that do not join its corners";
            return false;
        }
        selected[size_t(f)] = 1;
        corners += mesh.FaceSize(f);
    }
    // At most: a copy per corner, a cap edge and a rising edge per corner, a quad per corner.
    if (!WithinLimit(mesh, corners, 2 * corners, corners, 4 * corners, reason))
        return false;

    // Pieces: selected faces joined across shared edges (each face alone without kft).
    const XMeshAdjacency adjacency(mesh);
    std::vector<int> piece(size_t(F), -1);
    std::vector<int> parent(static_cast<size_t>(F));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int f) {
        while (parent[size_t(f)] != f)
            f = parent[size_t(f)] = parent[size_t(parent[size_t(f)])];
        return f;
    };
    for (int f : faces)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            const int e = EdgeOf(mesh.m_FaceEdges[size_t(c)]);
            int count = 0;
            const int* around = adjacency.EdgeFaces(e, count);
            if (count > 2 || (count == 2 && around[0] == around[1]))
            {
                reason = "edge " + std::to_string(e) + " does not join two faces";
                return false;
            }
            if (s.m_KeepFacesTogether)
                for (int k = 0; k < count; ++k)
                    if (selected[size_t(around[k])])
                        parent[size_t(root(around[k]))] = root(f);
        }
    int pieces = 0;
    std::vector<int> pieceOfRoot(size_t(F), -1);
    for (int f : faces)
    {
        int& p = pieceOfRoot[size_t(root(f))];
        if (p < 0)
            p = pieces++;
        piece[size_t(f)] = p;
    }
    // Pieces in turn, each its faces ascending: where pieces interleave, the copies follow
    // this order (the boxes after Airplane.ma's polyExtrudeFace14 and the Robot scenes'
    // polyExtrudeFace11 and 13 match only so); the new edges and side faces are taken in the
    // same order, which no scene shows.
    std::vector<int> order(faces);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return piece[size_t(a)] < piece[size_t(b)]; });
    if (ours)
        *ours = order != faces;

    std::vector<XVec3> world;
    XMatrix4 inverse;
    if (!WorldPoints(mesh, s.m_World, world, inverse, reason))
        return false;

    // Copies of every piece vertex, in the order the piece's edges reach them.
    std::unordered_map<uint64_t, int> copyOf; // (piece, vertex) -> copy
    std::vector<int> copySource;
    std::vector<int> copyPiece;
    for (int f : order)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            const XPolyEdge& e = mesh.m_Edges[size_t(EdgeOf(mesh.m_FaceEdges[size_t(c)]))];
            for (int v : {e.m_From, e.m_To})
                if (copyOf.emplace(Key(piece[size_t(f)], v), V + int(copySource.size())).second)
                {
                    copySource.push_back(v);
                    copyPiece.push_back(piece[size_t(f)]);
                }
        }
    auto copy = [&](int f, int v) { return copyOf.at(Key(piece[size_t(f)], v)); };

    // Outline corners: their edge has no other face of the same piece.
    auto outline = [&](int f, int c)
    {
        int count = 0;
        const int* around = adjacency.EdgeFaces(EdgeOf(mesh.m_FaceEdges[size_t(c)]), count);
        for (int k = 0; k < count; ++k)
            if (around[k] != f && piece[size_t(around[k])] == piece[size_t(f)])
                return false;
        return true;
    };

    // Place each piece's copies.
    std::vector<XVec3> placed(copySource.size());
    {
        std::vector<std::vector<XVec3>> points(static_cast<size_t>(pieces)), normals(static_cast<size_t>(pieces));
        std::vector<XVec3> firstEdge(static_cast<size_t>(pieces));
        std::vector<char> started(size_t(pieces), 0);
        for (size_t k = 0; k < copySource.size(); ++k)
            points[size_t(copyPiece[k])].push_back(world[size_t(copySource[k])]);
        for (int f : faces)
        {
            const int p = piece[size_t(f)];
            normals[size_t(p)].push_back(WorldNormal(mesh, world, f));
            if (!started[size_t(p)])
            {
                const int c = mesh.FaceBegin(f);
                firstEdge[size_t(p)] = Sub(world[size_t(mesh.m_FaceVerts[size_t(c + 1)])],
                                           world[size_t(mesh.m_FaceVerts[size_t(c)])]);
                started[size_t(p)] = 1;
            }
        }
        // Each copy's rise: the unit normals of its piece's faces at its vertex, summed here.
        std::vector<XVec3> rise(copySource.size(), XVec3{0, 0, 0});
        std::vector<int> around(copySource.size(), 0);
        if (s.m_LocalTranslate[2] != 0)
        {
            for (int f : faces)
            {
                const XVec3 n = WorldNormal(mesh, world, f);
                for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
                {
                    const size_t k = size_t(copy(f, mesh.m_FaceVerts[size_t(c)]) - V);
                    rise[k] = Add(rise[k], n);
                    ++around[k];
                }
            }
            for (size_t k = 0; k < rise.size(); ++k)
                if (around[k] > 0)
                    rise[k] = Scale(rise[k], s.m_LocalTranslate[2] / around[k]);
        }
        // Each outline copy's inset: along the bisector of the inward normals of its two outline
        // edges (each in its own face's plane), off / cos(a / 2) long, where a is the sharper of
        // the angles between the edges' lines. At a right or blunt corner that is the mitre,
        // which keeps the edges parallel; at a sharp one it is shorter. A trapezoid inset in
        // PropOne.ma matches the next box to eight digits so, at its sharp corners too.
        std::vector<XVec3> inset(copySource.size(), XVec3{0, 0, 0});
        if (s.m_Offset != 0)
        {
            std::vector<XVec3> in(copySource.size(), XVec3{0, 0, 0}), out(copySource.size(), XVec3{0, 0, 0});
            for (int f : faces)
            {
                const XVec3 n = WorldNormal(mesh, world, f);
                for (int c = mesh.FaceBegin(f), end = mesh.FaceBegin(f + 1); c < end; ++c)
                    if (outline(f, c))
                    {
                        const int a = mesh.m_FaceVerts[size_t(c)];
                        const int b = mesh.m_FaceVerts[size_t(c + 1 == end ? mesh.FaceBegin(f) : c + 1)];
                        const XVec3 inward = Unit(Cross(n, Sub(world[size_t(b)], world[size_t(a)])));
                        out[size_t(copy(f, a) - V)] = inward;
                        in[size_t(copy(f, b) - V)] = inward;
                    }
            }
            for (size_t k = 0; k < inset.size(); ++k)
            {
                const XVec3 bisector = Unit(Add(in[k], out[k]));
                const double halfCosine = std::sqrt((1 + std::fabs(Dot(in[k], out[k]))) / 2);
                inset[k] = Scale(bisector, s.m_Offset / halfCosine);
            }
        }
        std::vector<XPieceMove> moves(static_cast<size_t>(pieces));
        for (int p = 0; p < pieces; ++p)
            if (!moves[size_t(p)].Fit(points[size_t(p)], normals[size_t(p)], firstEdge[size_t(p)], s, reason))
                return false;
        // Without a move the copies are exactly their originals, not a round trip through the frame.
        const XVec3& lt = s.m_LocalTranslate;
        const XVec3& ls = s.m_LocalScale;
        const XVec3& t = s.m_Translate;
        const bool still =
            lt == XVec3{0, 0, 0} && ls == XVec3{1, 1, 1} && t == XVec3{0, 0, 0} && s.m_Offset == 0;
        for (size_t k = 0; k < copySource.size(); ++k)
        {
            placed[k] = still ? mesh.m_Points[size_t(copySource[k])]
                              : TransformPoint(moves[size_t(copyPiece[k])].Place(
                                                   Add(world[size_t(copySource[k])], inset[k]), rise[k]),
                                               inverse);
            for (double x : placed[k])
                if (!std::isfinite(x))
                {
                    reason = "the moves put a vertex at no finite place";
                    return false;
                }
        }
    }

    struct XSide
    {
        int m_From, m_To, m_Face;
        bool m_Inner; // an edge inside a piece: a copy for the cap, no side quad
    };
    std::vector<XSide> sides;
    std::vector<char> innerSeen(size_t(E), 0), open(size_t(pieces), 0);
    std::unordered_map<uint64_t, int> leaving; // (piece, vertex) -> outline corners starting there
    for (int f : order)
        for (int c = mesh.FaceBegin(f), end = mesh.FaceBegin(f + 1); c < end; ++c)
        {
            const int next = c + 1 == end ? mesh.FaceBegin(f) : c + 1;
            const XSide side{mesh.m_FaceVerts[size_t(c)], mesh.m_FaceVerts[size_t(next)], f, false};
            if (outline(f, c))
            {
                // An outline through a vertex twice would give its one copy four sides.
                if (++leaving[Key(piece[size_t(f)], side.m_From)] > 1 && s.m_Sides)
                {
                    reason = "the outline of a piece passes twice through vertex " + std::to_string(side.m_From) +
                             ", which is not evaluated";
                    return false;
                }
                open[size_t(piece[size_t(f)])] = 1;
                sides.push_back(side);
            }
            else if (!innerSeen[size_t(EdgeOf(mesh.m_FaceEdges[size_t(c)]))])
            {
                innerSeen[size_t(EdgeOf(mesh.m_FaceEdges[size_t(c)]))] = 1;
                sides.push_back({side.m_From, side.m_To, f, true});
            }
        }

    // A closed piece (a whole closed mesh) has no outline: its originals stay, under a shell
    // of their own faces, appended in order and turned inwards (a chip-off makes none).
    // Airplane V3.ma deletes faces 20..59 and 80..119 after extruding all 60 faces of a capped
    // cylinder, and its polyTweak31 then moves all 84 vertices. Every face of an open mesh
    // gets the shell too, numbered straight after the caps and before the side quads: the
    // Robot scenes extrude a whole disc, tweak vertices past a kept original, delete faces
    // 20..39 (the shell) and tweak the rest, and every box after matches only so.
    bool closed = false, anyClosed = false;
    for (int p = 0; p < pieces && s.m_Sides; ++p)
        anyClosed = anyClosed || !open[size_t(p)];
    const bool whole = s.m_Sides && int(faces.size()) == F;
    closed = anyClosed || whole;
    if (closed && !WithinLimit(mesh, corners, 3 * corners, corners + mesh.NumFaces(), 5 * corners, reason))
        return false;
    const std::vector<int> originalVerts = closed ? mesh.m_FaceVerts : std::vector<int>();

    // Caps: their corners move to the copies; their edges come with the side quads. A chip-off,
    // with no side quads, copies outline edges for its caps (direction kept) and moves inner
    // edges with their vertices.
    mesh.m_Points.insert(mesh.m_Points.end(), placed.begin(), placed.end());
    if (!s.m_Sides)
    {
        std::vector<char> innerDone(size_t(E), 0);
        for (int f : order)
            for (int c = mesh.FaceBegin(f), end = mesh.FaceBegin(f + 1); c < end; ++c)
            {
                const int code = mesh.m_FaceEdges[size_t(c)], e = EdgeOf(code);
                if (outline(f, c))
                {
                    const XPolyEdge old = mesh.m_Edges[size_t(e)];
                    mesh.m_Edges.push_back({copy(f, old.m_From), copy(f, old.m_To), old.m_Smooth});
                    const int added = mesh.NumEdges() - 1;
                    mesh.m_FaceEdges[size_t(c)] = code >= 0 ? added : -added - 1;
                }
                else if (!innerDone[size_t(e)])
                {
                    innerDone[size_t(e)] = 1;
                    XPolyEdge& inner = mesh.m_Edges[size_t(e)];
                    inner.m_From = copy(f, inner.m_From);
                    inner.m_To = copy(f, inner.m_To);
                }
            }
    }
    for (int f : faces)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            mesh.m_FaceVerts[size_t(c)] = copy(f, mesh.m_FaceVerts[size_t(c)]);
    mesh.EdgesRewritten();

    // Side quads, each in the groups of the face it rises from. Each makes the rising edges it
    // lacks (see below), then its cap edge in the direction of the edge it copies;
    // an edge inside a piece gets its copy in the same turn of the corners, after the rising
    // edges its ends on the outline lack, and the original goes. That is the numbering later
    // rings and extrudes address (a ring round a box extruded at both ends lists each
    // extrude's fifth and eighth new edges; a duplicate Maya saved after an extrude of two
    // faces holds the copy of the edge between them; Boat.ma's polySplitRing8 lists the rising
    // edge made before the copy, as do 25 Robot copies saved without history). Rising edges
    // run up from the base, the one at the base edge's start first, as cylinders extruded at
    // one end and saved without history show (Boat.ma).
    const int firstNewEdge = E;
    if (!s.m_Sides)
    {
        // The originals of outline edges on the mesh's border serve no face now.
        mesh.RemoveUnused(true);
        return true;
    }
    // UVs: the caps' corners on a piece's outline take new UVs, copies of their own made in
    // corner order, and each side quad runs from the old ids at its base to the new at its top;
    // corners inside a piece keep theirs. So a cylinder extruded at one end and saved without
    // history shows (Boat.ma).
    std::unordered_map<uint64_t, char> onOutline; // (piece, copy vertex)
    for (const XSide& side : sides)
        if (!side.m_Inner)
            for (int v : {side.m_From, side.m_To})
                onOutline[Key(piece[size_t(side.m_Face)], copy(side.m_Face, v))] = 1;
    std::vector<std::vector<int>> oldUVs(mesh.m_UVSets.size());
    for (size_t u = 0; u < mesh.m_UVSets.size(); ++u)
    {
        XPolyUVSet& set = mesh.m_UVSets[u];
        oldUVs[u] = set.m_CornerUVs;
        std::unordered_map<uint64_t, int> made; // (piece, old id) -> new id
        for (int f : faces)
            for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            {
                const int id = set.m_CornerUVs[size_t(c)];
                if (id < 0 || !onOutline.count(Key(piece[size_t(f)], mesh.m_FaceVerts[size_t(c)])))
                    continue;
                auto it = made.emplace(Key(piece[size_t(f)], id), int(set.m_UVs.size())).first;
                if (it->second == int(set.m_UVs.size()))
                    set.m_UVs.push_back(set.m_UVs[size_t(id)]);
                set.m_CornerUVs[size_t(c)] = it->second;
            }
    }
    auto cornerOf = [&](int f, int v)
    {
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            if (mesh.m_FaceVerts[size_t(c)] == v)
                return c;
        return -1;
    };
    for (const XSide& side : sides)
    {
        const int a = side.m_From, b = side.m_To;
        const int a2 = copy(side.m_Face, a), b2 = copy(side.m_Face, b);
        const int p = piece[size_t(side.m_Face)];
        const XPolyEdge base = mesh.m_Edges[size_t(mesh.FindEdge(a, b))];
        for (int v : {base.m_From, base.m_To})
            if ((!side.m_Inner || onOutline.count(Key(p, copy(side.m_Face, v)))) &&
                mesh.FindEdge(v, copy(side.m_Face, v)) < 0)
                mesh.m_Edges.push_back({v, copy(side.m_Face, v), true});
        if (side.m_Inner)
        {
            mesh.m_Edges.push_back(base.m_From == a ? XPolyEdge{a2, b2, base.m_Smooth} : XPolyEdge{b2, a2, base.m_Smooth});
            continue;
        }
        mesh.m_Edges.push_back(base.m_From == a ? XPolyEdge{a2, b2, base.m_Smooth} : XPolyEdge{b2, a2, base.m_Smooth});
        const int ca = cornerOf(side.m_Face, a2), cb = cornerOf(side.m_Face, b2);
        std::vector<std::vector<int>> uvs(ca >= 0 && cb >= 0 ? mesh.m_UVSets.size() : 0);
        for (size_t u = 0; u < uvs.size(); ++u)
        {
            const std::vector<int>& now = mesh.m_UVSets[u].m_CornerUVs;
            uvs[u] = {oldUVs[u][size_t(ca)], oldUVs[u][size_t(cb)], now[size_t(cb)], now[size_t(ca)]};
        }
        const int quad = mesh.AddFace({a, b, b2, a2}, true, uvs);
        if (quad < 0)
        {
            reason = "a side face would repeat a vertex";
            return false;
        }
        for (XFaceGroup& group : mesh.m_Groups)
            if (std::binary_search(group.m_Faces.begin(), group.m_Faces.end(), side.m_Face))
                group.m_Faces.push_back(quad);
    }
    for (int f : faces)
        for (int c = mesh.FaceBegin(f), end = mesh.FaceBegin(f + 1); c < end; ++c)
        {
            const int a = mesh.m_FaceVerts[size_t(c)];
            const int b = mesh.m_FaceVerts[size_t(c + 1 == end ? mesh.FaceBegin(f) : c + 1)];
            const int e = mesh.FindEdge(a, b);
            mesh.m_FaceEdges[size_t(c)] = mesh.m_Edges[size_t(e)].m_From == a ? e : -e - 1;
        }
    // The edges inside pieces, copied to the caps, are gone; later edges move down. Under the
    // shell of a whole mesh they stay where they are, as the shell's own: a bevel after a whole
    // frame of four faces extruded names the eight outline edges of its cap only so
    // (Livingroomwithrug.ma, polyBevel1 after polyExtrudeFace3).
    int firstNew = firstNewEdge;
    if (!whole && std::find(innerSeen.begin(), innerSeen.end(), 1) != innerSeen.end())
    {
        firstNew -= int(std::count(innerSeen.begin(), innerSeen.end(), 1));
        mesh.RemoveUnused(false);
    }

    const int shellEdges = mesh.NumEdges();
    for (int f : order)
    {
        if (!closed || (open[size_t(piece[size_t(f)])] && !whole))
            continue;
        // The first corner stays first; the rest run the other way.
        const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f);
        std::vector<int> verts;
        std::vector<std::vector<int>> uvs(mesh.m_UVSets.size());
        for (int k = 0; k < n; ++k)
        {
            const int c = begin + (n - k) % n;
            verts.push_back(originalVerts[size_t(c)]);
            for (size_t set = 0; set < uvs.size(); ++set)
                uvs[set].push_back(oldUVs[set][size_t(c)]);
        }
        const int shell = mesh.AddFace(verts, true, uvs);
        if (shell < 0)
        {
            reason = "a shell face would repeat a vertex";
            return false;
        }
        // Each shell edge is as hard as the cap edge above it.
        for (int k = 0; k < n; ++k)
        {
            const int a = verts[size_t(k)], b = verts[size_t((k + 1) % n)];
            const int below = mesh.FindEdge(a, b), above = mesh.FindEdge(copy(f, a), copy(f, b));
            if (below >= shellEdges && above >= 0)
                mesh.m_Edges[size_t(below)].m_Smooth = mesh.m_Edges[size_t(above)].m_Smooth;
        }
        for (XFaceGroup& group : mesh.m_Groups)
            if (std::binary_search(group.m_Faces.begin(), group.m_Faces.end(), f))
                group.m_Faces.push_back(shell);
    }
    if (anyClosed && ours)
        *ours = true;
    if (whole && !anyClosed)
    {
        // Where each shell face starts is ours. So are the UV ids: the shell takes the originals'
        // own, which the caps keep at their inner corners, on other vertices than the shell's.
        MoveLastFacesTo(mesh, F, F);
        if (shellStartsOurs)
            *shellStartsOurs = true;
    }

    // Originals only the pieces used are gone; later vertices move down.
    std::vector<char> used(mesh.m_Points.size(), 0), remove(mesh.m_Points.size(), 0);
    for (int v : mesh.m_FaceVerts)
        used[size_t(v)] = 1;
    for (const XPolyEdge& e : mesh.m_Edges)
        used[size_t(e.m_From)] = used[size_t(e.m_To)] = 1;
    bool any = false;
    for (int v : copySource)
        if (!used[size_t(v)])
        {
            remove[size_t(v)] = 1;
            any = true;
        }
    if (any)
        mesh.RemoveVertices(remove);
    SmoothNewEdges(mesh, firstNew, shellEdges, s.m_SmoothingAngle);
    return true;
}

bool ExtrudeEdges(XPolyMesh& mesh, const std::vector<int>& edges, const XExtrudeSettings& s, std::string& reason)
{
    if (edges.empty())
        return true;
    const int V = mesh.NumPoints(), E = mesh.NumEdges();
    const long long n = (long long)edges.size();
    // At most: two copies, three edges and one quad of four corners per edge.
    if (!WithinLimit(mesh, 2 * n, 3 * n, n, 4 * n, reason))
        return false;
    const XMeshAdjacency adjacency(mesh);
    // Each edge's faces: one on a border, two inside the mesh (where the quad stands as a fin).
    std::vector<std::array<int, 2>> facesOf(edges.size(), {-1, -1});
    for (size_t i = 0; i < edges.size(); ++i)
    {
        const int e = edges[i];
        if (e < 0 || e >= E)
        {
            reason = "edge " + std::to_string(e) + " is not in the mesh";
            return false;
        }
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        if (count < 1 || count > 2)
        {
            reason = "edge " + std::to_string(e) + (count ? " has more than two faces" : " has no face");
            return false;
        }
        for (int k = 0; k < count; ++k)
        {
            facesOf[i][size_t(k)] = around[k];
            if (!FaceSound(mesh, around[k]))
            {
                reason = "face " + std::to_string(around[k]) + " has edges that do not join its corners";
                return false;
            }
        }
    }

    std::vector<XVec3> world;
    XMatrix4 inverse;
    if (!WorldPoints(mesh, s.m_World, world, inverse, reason))
        return false;
    const XVec3& lt = s.m_LocalTranslate;
    const XVec3& ls = s.m_LocalScale;
    if (ls[0] != 1 || ls[1] != 1 || ls[2] != 1)
    {
        reason = "localScale (ls) of edges is not evaluated";
        return false;
    }

    // Joined edges share their copies (each edge alone without kft).
    std::unordered_map<uint64_t, int> copyOf;
    std::vector<int> copySource;
    for (size_t i = 0; i < edges.size(); ++i)
    {
        const XPolyEdge& e = mesh.m_Edges[size_t(edges[i])];
        for (int v : {e.m_From, e.m_To})
        {
            const int key = s.m_KeepFacesTogether ? 0 : int(i);
            if (copyOf.emplace(Key(key, v), V + int(copySource.size())).second)
                copySource.push_back(v);
        }
    }
    // The local move: for each edge, x along it against its (first) face's direction, z the mean
    // of its faces' unit normals made square to x, y = z x x (away from a border edge's face).
    // Hammer 2's fin (z) and the extrudes of its cap edges after it (y) show it for one edge,
    // each checked by the next one's box. Several edges move their copies along z alone, each
    // copy along the mean of its edges' z (a ring on 3D Connections' sphere, checked by the next
    // extrude's box); no scene moves along x, sideways off a fin, or several edges sideways.
    std::vector<XVec3> move(copySource.size(), s.m_Translate);
    if (lt[0] != 0 || lt[1] != 0 || lt[2] != 0)
    {
        const double reach = Length(lt) * 1e-9;
        if (std::fabs(lt[0]) > reach || (edges.size() > 1 && std::fabs(lt[1]) > reach) ||
            (facesOf[0][1] >= 0 && std::fabs(lt[1]) > reach))
        {
            reason = "localTranslate (lt) along the edge, or sideways off a fin or several edges, is not evaluated";
            return false;
        }
        std::vector<XVec3> along(copySource.size(), XVec3{0, 0, 0});
        for (size_t i = 0; i < edges.size(); ++i)
        {
            const int e = edges[i];
            int from = mesh.m_Edges[size_t(e)].m_From, to = mesh.m_Edges[size_t(e)].m_To;
            for (int c = mesh.FaceBegin(facesOf[i][0]); c < mesh.FaceBegin(facesOf[i][0] + 1); ++c)
                if (mesh.m_FaceEdges[size_t(c)] == e)
                    std::swap(from, to);
            const XVec3 x = Unit(Sub(world[size_t(to)], world[size_t(from)]));
            XVec3 z{0, 0, 0};
            for (int f : facesOf[i])
                if (f >= 0)
                    z = Add(z, WorldNormal(mesh, world, f));
            z = Unit(Sub(z, Scale(x, Dot(z, x))));
            if (z == XVec3{0, 0, 0} || x == XVec3{0, 0, 0})
            {
                reason = "edge " + std::to_string(e) + " has no direction to move along (its faces have no area)";
                return false;
            }
            const XVec3 step = Add(Scale(Cross(z, x), lt[1]), Scale(z, lt[2]));
            for (int v : {from, to})
            {
                XVec3& sum = along[size_t(copyOf.at(Key(s.m_KeepFacesTogether ? 0 : int(i), v)) - V)];
                sum = Add(sum, edges.size() == 1 ? step : z);
            }
        }
        for (size_t c = 0; c < move.size(); ++c)
        {
            const XVec3 step = edges.size() == 1 ? along[c] : Scale(Unit(along[c]), lt[2]);
            if (Length(step) < Length(lt) * 1e-6)
            {
                reason = "the edges' normals cancel at a vertex; it has no direction to move along";
                return false;
            }
            move[c] = Add(move[c], step);
        }
    }
    for (size_t c = 0; c < copySource.size(); ++c)
    {
        const XVec3 p = TransformPoint(Add(world[size_t(copySource[c])], move[c]), inverse);
        for (double x : p)
            if (!std::isfinite(x))
            {
                reason = "the moves put a vertex at no finite place";
                return false;
            }
        mesh.m_Points.push_back(p);
    }
    mesh.EdgesRewritten();
    for (size_t i = 0; i < edges.size(); ++i)
    {
        const int e = edges[i], key = s.m_KeepFacesTogether ? 0 : int(i);
        // The quad runs along the edge against its (first) face's direction.
        int a = mesh.m_Edges[size_t(e)].m_From, b = mesh.m_Edges[size_t(e)].m_To;
        for (int c = mesh.FaceBegin(facesOf[i][0]); c < mesh.FaceBegin(facesOf[i][0] + 1); ++c)
            if (mesh.m_FaceEdges[size_t(c)] == e)
                std::swap(a, b);
        {
            const int from = mesh.m_Edges[size_t(e)].m_From, to = mesh.m_Edges[size_t(e)].m_To;
            const int cf = copyOf.at(Key(key, from)), ct = copyOf.at(Key(key, to));
            if (mesh.FindEdge(from, cf) < 0)
                mesh.m_Edges.push_back({from, cf, true});
            if (mesh.FindEdge(to, ct) < 0)
                mesh.m_Edges.push_back({to, ct, true});
            mesh.m_Edges.push_back({cf, ct, true});
        }
        const int quad = mesh.AddFace({a, b, copyOf.at(Key(key, b)), copyOf.at(Key(key, a))}, true);
        if (quad < 0)
        {
            reason = "a new face would repeat a vertex";
            return false;
        }
        for (XFaceGroup& group : mesh.m_Groups)
            if (std::binary_search(group.m_Faces.begin(), group.m_Faces.end(), facesOf[i][0]))
                group.m_Faces.push_back(quad);
    }
    SmoothNewEdges(mesh, E, mesh.NumEdges(), s.m_SmoothingAngle);
    return true;
}

bool ComponentBox(const XPolyMesh& mesh, XComponentKind kind, const std::vector<int>& items, const XMatrix4& world,
                  XVec3& lo, XVec3& hi)
{
    lo = {1e300, 1e300, 1e300};
    hi = {-1e300, -1e300, -1e300};
    bool any = false;
    auto add = [&](int v) {
        const XVec3 p = TransformPoint(mesh.m_Points[size_t(v)], world);
        for (int k = 0; k < 3; ++k)
            lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
        any = true;
    };
    for (int i : items)
    {
        if (kind == XComponentKind::kFace)
            for (int c = mesh.FaceBegin(i); c < mesh.FaceBegin(i + 1); ++c)
                add(mesh.m_FaceVerts[size_t(c)]);
        else if (kind == XComponentKind::kEdge)
            add(mesh.m_Edges[size_t(i)].m_From), add(mesh.m_Edges[size_t(i)].m_To);
        else if (kind == XComponentKind::kVertex)
            add(i);
    }
    return any;
}

bool BoxesAgree(const XVec3& lo, const XVec3& hi, const XVec3& storedLo, const XVec3& storedHi)
{
    double size = 0, reach = 0;
    for (int k = 0; k < 3; ++k)
    {
        size = std::max(size, storedHi[k] - storedLo[k]);
        reach = std::max({reach, std::fabs(storedLo[k]), std::fabs(storedHi[k])});
    }
    // A ten-thousandth of the box, and single precision's steps where the box lies.
    const double tolerance = 1e-4 * size + 1e-6 * reach + 1e-9;
    for (int k = 0; k < 3; ++k)
        if (!Near(lo[k], storedLo[k], tolerance) || !Near(hi[k], storedHi[k], tolerance))
            return false;
    return true;
}

namespace
{

// The world matrix stored when the node was made. The live one (.mp) follows the object's later
// moves, which the stored box and the lengths do not.
XMatrix4 InputWorld(XEvalContext& context)
{
    return context.Matrix({"ix", "inputMatrix"});
}

// The attributes both extrudes share; false with a fault recorded.
bool ReadSettings(XEvalContext& context, XExtrudeSettings& s)
{
    s.m_KeepFacesTogether = context.Flag({"kft", "keepFacesTogether"}, true);
    s.m_LocalTranslate = context.Vector({"lt", "localTranslate", XUnit::kLinear}, {0, 0, 0});
    s.m_LocalScale = context.Vector({"ls", "localScale"}, {1, 1, 1});
    const XVec3 t = context.Vector({"t", "translate", XUnit::kLinear}, {0, 0, 0});
    const bool worldSpace = context.Flag({"ws", "worldSpace"}, false);
    s.m_World = InputWorld(context);
    s.m_Offset = context.Real({"off", "offset", XUnit::kLinear}, 0);
    s.m_SmoothingAngle = context.Real({"sma", "smoothingAngle", XUnit::kAngle}, s.m_SmoothingAngle);
    const long long divisions = context.Count({"d", "divisions"}, 1, 1, kMaxHistoryElements);
    if (!context.Ok())
        return false;
    // An object-space move is the same move seen through the matrix (w = 0: no translation).
    s.m_Translate = t;
    if (!worldSpace)
        for (int k = 0; k < 3; ++k)
            s.m_Translate[size_t(k)] = t[0] * s.m_World[size_t(k)] + t[1] * s.m_World[size_t(4 + k)] +
                                        t[2] * s.m_World[size_t(8 + k)];
    // No scene here shows the numbering of these; the operations support the first.
    if (!s.m_KeepFacesTogether)
        return context.Fail("keepFacesTogether (kft) off is not evaluated", "kft");
    // A connected profile curve (ipc) carries the faces along a curve, in d steps.
    if (context.HasInput("ipc"))
        return context.Fail("an extrude along a curve (inputProfile) is not evaluated", "ipc");
    if (divisions != 1)
        return context.Fail("divisions (d) other than 1 are not evaluated", "d");
    // The offset is shown on its own and beside a move; whether a scale goes before or after it is not.
    if (s.m_Offset != 0 && s.m_LocalScale != XVec3{1, 1, 1})
        return context.Fail("offset (off) with localScale (ls) is not evaluated", "off");
    // Settings whose effect no scene here shows are refused while set away from rest.
    return context.AtRest({{{"ro", "rotate"}, 0},
                           {{"s", "scale"}, 1},
                           {{"lr", "localRotate"}, 0},
                           {{"tk", "thickness"}, 0},
                           {{"tp", "taper"}, 1},
                           {{"twt", "twist"}, 0},
                           {{"lc", "localCenter"}, 0}});
}

bool Extrude(XEvalContext& context, XPolyMesh& out, XComponentKind kind)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> items;
    context.Components({"ics", "inputComponents"}, kind, kind == XComponentKind::kFace ? out.NumFaces() : out.NumEdges(),
                       items);
    XExtrudeSettings s;
    if (!context.Ok() || !ReadSettings(context, s) || !CheckStoredBox(context, out))
        return false;
    // Copies are numbered walking the extruded faces' corners from their starts; nothing else
    // an extrude makes reads a start (edges follow the edge list and each edge's direction).
    const std::vector<int>& starts = out.m_CornerStartFaces;
    const std::string startsBy = out.m_CornersNumberedBy;
    const bool fromOurStarts =
        kind == XComponentKind::kFace &&
        std::any_of(items.begin(), items.end(),
                    [&](int f) { return std::binary_search(starts.begin(), starts.end(), f); });
    const int faces = out.NumFaces();
    std::string reason;
    bool ours = false, shellStartsOurs = false;
    const bool ok = kind == XComponentKind::kFace
                        ? ExtrudeFaces(out, items, s, reason, &ours, &shellStartsOurs)
                        : ExtrudeEdges(out, items, s, reason);
    if (!ok)
        return context.Fail(reason);
    if (fromOurStarts)
        MarkNumberedBy(out, startsBy);
    if (ours)
        MarkNumberedBy(out, context.Name());
    if (shellStartsOurs && out.m_NumberedBy.empty())
    {
        // Every face was extruded, so none had a start of ours before.
        out.m_CornersNumberedBy = context.Name();
        out.m_CornerStartFaces.resize(size_t(faces));
        std::iota(out.m_CornerStartFaces.begin(), out.m_CornerStartFaces.end(), faces);
        for (XPolyUVSet& set : out.m_UVSets)
            if (set.m_IdsNumberedBy.empty())
                set.m_IdsNumberedBy = context.Name();
    }
    return true;
}

std::string Box(const XVec3& lo, const XVec3& hi)
{
    char text[160];
    std::snprintf(text, sizeof text, "%.6g %.6g %.6g .. %.6g %.6g %.6g", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    return text;
}

} // namespace

bool CheckStoredBox(XEvalContext& context, const XPolyMesh& input)
{
    const XAttr minAttr{"cbn", "compBoundingBoxMin", XUnit::kLinear};
    const XAttr maxAttr{"cbx", "compBoundingBoxMax", XUnit::kLinear};
    if (!context.Has(minAttr) || !context.Has(maxAttr))
        return true;
    const XVec3 storedLo = context.Vector(minAttr, {0, 0, 0});
    const XVec3 storedHi = context.Vector(maxAttr, {0, 0, 0});
    const XComponentKind kind = context.Type() == "polyExtrudeEdge" ? XComponentKind::kEdge : XComponentKind::kFace;
    std::vector<int> items;
    context.Components({"ics", "inputComponents"}, kind, kind == XComponentKind::kFace ? input.NumFaces() : input.NumEdges(),
                       items);
    const XMatrix4 world = InputWorld(context);
    if (!context.Ok())
        return false;
    XVec3 lo, hi;
    if (!ComponentBox(input, kind, items, world, lo, hi))
        return true;
    if (BoxesAgree(lo, hi, storedLo, storedHi))
        return true;
    // Both boxes in centimetres, as the mesh is.
    return context.Fail("its input does not match the box it stored (input " + Box(lo, hi) + ", stored " +
                            Box(storedLo, storedHi) + ")",
                        "cbn");
}

bool EvaluatePolyExtrudeFace(XEvalContext& context, XPolyMesh& out)
{
    return Extrude(context, out, XComponentKind::kFace);
}

bool EvaluatePolyExtrudeEdge(XEvalContext& context, XPolyMesh& out)
{
    return Extrude(context, out, XComponentKind::kEdge);
}

namespace
{

// part's elements appended after mesh's own: the same UV sets by index, groups by id.
void AppendMesh(XPolyMesh& mesh, const XPolyMesh& part)
{
    const int V = mesh.NumPoints(), E = mesh.NumEdges(), F = mesh.NumFaces();
    mesh.m_Points.insert(mesh.m_Points.end(), part.m_Points.begin(), part.m_Points.end());
    for (XPolyEdge e : part.m_Edges)
        mesh.m_Edges.push_back({e.m_From + V, e.m_To + V, e.m_Smooth});
    const int corners = mesh.NumCorners();
    for (int c = 0; c < part.NumCorners(); ++c)
    {
        mesh.m_FaceVerts.push_back(part.m_FaceVerts[size_t(c)] + V);
        const int code = part.m_FaceEdges[size_t(c)];
        mesh.m_FaceEdges.push_back(code >= 0 ? code + E : code - E);
    }
    for (int f = 1; f <= part.NumFaces(); ++f)
        mesh.m_FaceStart.push_back(corners + part.m_FaceStart[size_t(f)]);
    for (size_t s = 0; s < mesh.m_UVSets.size() && s < part.m_UVSets.size(); ++s)
    {
        XPolyUVSet& set = mesh.m_UVSets[s];
        const int first = int(set.m_UVs.size());
        set.m_UVs.insert(set.m_UVs.end(), part.m_UVSets[s].m_UVs.begin(), part.m_UVSets[s].m_UVs.end());
        for (int uv : part.m_UVSets[s].m_CornerUVs)
            set.m_CornerUVs.push_back(uv < 0 ? -1 : uv + first);
    }
    if (!mesh.m_LockedNormals.empty())
        mesh.m_LockedNormals.insert(mesh.m_LockedNormals.end(), part.m_LockedNormals.begin(),
                                    part.m_LockedNormals.end());
    for (size_t g = 0; g < mesh.m_Groups.size() && g < part.m_Groups.size(); ++g)
        for (int f : part.m_Groups[g].m_Faces)
            mesh.m_Groups[g].m_Faces.push_back(f + F);
    mesh.EdgesRewritten();
}

} // namespace

bool EvaluatePolyChipOff(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    const bool duplicate = context.Flag({"dup", "duplicate"}, true);
    XExtrudeSettings s;
    if (!context.Ok() || !ReadSettings(context, s))
        return false;
    s.m_Sides = false;
    std::string reason;
    if (!duplicate)
    {
        bool ours = false;
        if (!ExtrudeFaces(out, faces, s, reason, &ours))
            return context.Fail(reason);
        if (ours)
            MarkNumberedBy(out, context.Name());
        return true;
    }
    if (faces.empty())
        return true;

    // A duplicate: the faces copied into a mesh of their own, moved there, and appended.
    XPolyMesh part = out;
    std::vector<char> remove(size_t(out.NumFaces()), 1);
    for (int f : faces)
        remove[size_t(f)] = 0;
    part.RemoveFaces(remove);
    part.RemoveUnused(true);
    std::vector<int> all(size_t(part.NumFaces()));
    std::iota(all.begin(), all.end(), 0);
    if (!ExtrudeFaces(part, all, s, reason))
        return context.Fail(reason);
    AppendMesh(out, part);
    // No scene here shows where Maya numbers the copies.
    MarkNumberedBy(out, context.Name());
    return true;
}
