// polyBevel3 and polyBevel: each listed edge becomes a chamfer face, or a strip of them round a
// profile, each vertex where three or more of them meet a patch face. Only a whole box's
// numbering is shown by a file; any other result is marked and exports only while nothing later
// addresses it by index.
#include "maya/history/XBevel.h"

#include "maya/history/XOperations.h"
#include "maya/history/XPassThrough.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace
{

XVec3 Sub(const XVec3& a, const XVec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Length(const XVec3& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}
// A new vertex: v slid by the bevel's width towards x1, and towards x2 too when x2 >= 0 (a
// corner between two bevelled edges, inside its face).
struct XSlide
{
    int m_V, m_X1, m_X2;
};
// Maya's fractional width is a ten-thousandth short of the fraction of half the edge: the
// bevelled tile of livingroomHardwoodfloor.ma (0.0084629 against 0.0084638, fraction 0.15) and
// RoomwithcouchWIP.ma's arch (1.312674 against 1.312805, fraction 1) agree to the file's digits.
constexpr double kFractionShrink = 1 - 1e-4;

// Every edge of a closed mesh whose vertices all end three edges, in Maya's numbering as a
// floor tile bevelled whole and saved again without history shows (livingroomHardwoodfloor.ma):
// vertex by vertex, its faces are walked from the one its highest edge leaves along, each face
// entered across its leaving edge taking a new vertex; the edge entered across, when new, gets
// its chamfer, whose four edges come in its corner order. The chamfers are followed by the
// original faces, corner for corner, and then one triangle per vertex. (At two of the tile's
// corners the highest edge and the edge to the highest neighbour differ; the first fits.)
// False with no reason where the mesh is not of that kind.
template <typename Slot>
bool BevelEveryEdge(const XPolyMesh& in, const std::vector<XVec3>& points, const XMatrix4& back, double width,
                    double smoothingAngle, const std::vector<int>& cornerFace,
                    const std::vector<int>& cornerIn, const std::vector<int>& leaving, Slot slot,
                    XPolyMesh& mesh, std::string& reason, bool* ours)
{
    const int V = in.NumPoints(), E = in.NumEdges();
    std::vector<std::vector<int>> edgesAt(static_cast<size_t>(V));
    for (int e = 0; e < E; ++e)
        for (int v : {in.m_Edges[size_t(e)].m_From, in.m_Edges[size_t(e)].m_To})
            edgesAt[size_t(v)].push_back(e);
    for (int v = 0; v < V; ++v)
        if (edgesAt[size_t(v)].size() != 3)
            return false;
    // Three new vertices per old one, four edges per old edge, a face per edge and per vertex
    // beside the old faces, and four corners per edge and three per vertex beside the old ones.
    const long long most = std::max(
        {3LL * V, 4LL * E, (long long)in.NumFaces() + E + V, (long long)in.NumCorners() + 4LL * E + 3LL * V});
    if (most > kMaxHistoryElements)
    {
        reason = "the result would have " + std::to_string(most) + " elements, more than " +
                 std::to_string(kMaxHistoryElements);
        return false;
    }
    // A border edge's outside side is a corner of no face (at or past the real corners).
    for (int e = 0; e < E; ++e)
        for (int side : {leaving[size_t(2 * e)], leaving[size_t(2 * e + 1)]})
            if (side < 0 || side >= in.NumCorners())
                return false;
    auto other = [&](int e, int v)
    {
        const XPolyEdge& edge = in.m_Edges[size_t(e)];
        return edge.m_From == v ? edge.m_To : edge.m_From;
    };
    // Each vertex's corners in the walk's order; the corner's new vertex is 3v + k.
    std::vector<int> walk(size_t(3 * V)), newVertex(in.m_FaceVerts.size(), -1);
    for (int v = 0; v < V; ++v)
    {
        int c = leaving[slot(edgesAt[size_t(v)].back(), v)];
        for (int k = 0; k < 3; ++k)
        {
            if (c < 0 || (k > 0 && c == walk[size_t(3 * v)]))
                return false;
            walk[size_t(3 * v + k)] = c;
            newVertex[size_t(c)] = 3 * v + k;
            c = leaving[slot(cornerIn[size_t(c)], v)];
        }
        if (c != walk[size_t(3 * v)])
            return false;
    }

    XPolyMesh out;
    auto unit = [&](int from, int to)
    {
        XVec3 d{0, 0, 0};
        double l = 0;
        for (int k = 0; k < 3; ++k)
        {
            d[size_t(k)] = points[size_t(to)][size_t(k)] - points[size_t(from)][size_t(k)];
            l += d[size_t(k)] * d[size_t(k)];
        }
        l = std::sqrt(l);
        for (double& x : d)
            x /= l;
        return d;
    };
    auto previous = [&](int c) { return other(cornerIn[size_t(c)], in.m_FaceVerts[size_t(c)]); };
    auto next = [&](int c)
    {
        const int f = cornerFace[size_t(c)];
        return in.m_FaceVerts[size_t(c + 1 == in.FaceBegin(f + 1) ? in.FaceBegin(f) : c + 1)];
    };
    for (int c : walk)
    {
        const int v = in.m_FaceVerts[size_t(c)];
        const XVec3 a = unit(v, previous(c)), b = unit(v, next(c));
        XVec3 p = points[size_t(v)];
        for (int k = 0; k < 3; ++k)
            p[size_t(k)] += (a[size_t(k)] + b[size_t(k)]) * width;
        out.m_Points.push_back(TransformPoint(p, back));
    }
    for (const XPolyUVSet& set : in.m_UVSets)
    {
        out.m_UVSets.push_back(set);
        out.m_UVSets.back().m_CornerUVs.clear();
    }
    out.m_CurrentUVSet = in.m_CurrentUVSet;
    // Faces come in ascending order, so each group's list stays ascending.
    for (const XFaceGroup& group : in.m_Groups)
        out.m_Groups.push_back({group.m_Id, {}});
    auto joinGroups = [&](int face, int like)
    {
        for (size_t g = 0; g < in.m_Groups.size(); ++g)
            if (std::binary_search(in.m_Groups[g].m_Faces.begin(), in.m_Groups[g].m_Faces.end(), like))
                out.m_Groups[g].m_Faces.push_back(face);
    };

    // Chamfers, as the walk enters their edges.
    std::vector<char> done(size_t(E), 0);
    for (int v = 0; v < V; ++v)
        for (int k = 0; k < 3; ++k)
        {
            const int c = walk[size_t(3 * v + k)], before = walk[size_t(3 * v + (k + 2) % 3)];
            const int e = EdgeOf(in.m_FaceEdges[size_t(c)]), w = other(e, v);
            if (done[size_t(e)])
                continue;
            done[size_t(e)] = 1;
            // At w, the corners in the same two faces.
            int wHere = -1, wPrev = -1;
            for (int j = 0; j < 3; ++j)
            {
                const int d = walk[size_t(3 * w + j)];
                if (cornerFace[size_t(d)] == cornerFace[size_t(c)])
                    wHere = d;
                if (cornerFace[size_t(d)] == cornerFace[size_t(before)])
                    wPrev = d;
            }
            if (wHere < 0 || wPrev < 0)
                return false;
            const int face = out.AddFace({newVertex[size_t(c)], newVertex[size_t(before)],
                                          newVertex[size_t(wPrev)], newVertex[size_t(wHere)]},
                                         true);
            if (face < 0)
                return false;
            joinGroups(face, cornerFace[size_t(c)]);
        }
    for (int e = 0; e < E; ++e)
        if (!done[size_t(e)])
            return false;

    // The original faces, their UVs slid as their corners were.
    for (int f = 0; f < in.NumFaces(); ++f)
    {
        std::vector<int> verts;
        std::vector<std::vector<int>> uvs(in.m_UVSets.size());
        for (int c = in.FaceBegin(f); c < in.FaceBegin(f + 1); ++c)
        {
            verts.push_back(newVertex[size_t(c)]);
            const int v = in.m_FaceVerts[size_t(c)];
            const int cp = c == in.FaceBegin(f) ? in.FaceBegin(f + 1) - 1 : c - 1;
            const int cn = c + 1 == in.FaceBegin(f + 1) ? in.FaceBegin(f) : c + 1;
            for (size_t s = 0; s < in.m_UVSets.size(); ++s)
            {
                const XPolyUVSet& set = in.m_UVSets[s];
                const int own = set.m_CornerUVs[size_t(c)], up = set.m_CornerUVs[size_t(cp)],
                          un = set.m_CornerUVs[size_t(cn)];
                if (own < 0 || up < 0 || un < 0)
                {
                    uvs[s].push_back(-1);
                    continue;
                }
                XVec2 uv = set.m_UVs[size_t(own)];
                for (const auto& [u, x] : {std::pair<int, int>{up, in.m_FaceVerts[size_t(cp)]},
                                           std::pair<int, int>{un, in.m_FaceVerts[size_t(cn)]}})
                {
                    double l = 0;
                    for (int k = 0; k < 3; ++k)
                        l += (points[size_t(x)][size_t(k)] - points[size_t(v)][size_t(k)]) *
                             (points[size_t(x)][size_t(k)] - points[size_t(v)][size_t(k)]);
                    const double t = width / std::sqrt(l);
                    for (int k = 0; k < 2; ++k)
                        uv[size_t(k)] +=
                            (set.m_UVs[size_t(u)][size_t(k)] - set.m_UVs[size_t(own)][size_t(k)]) * t;
                }
                out.m_UVSets[s].m_UVs.push_back(uv);
                uvs[s].push_back(int(out.m_UVSets[s].m_UVs.size()) - 1);
            }
        }
        const int face = out.AddFace(verts, true, uvs);
        if (face < 0)
            return false;
        joinGroups(face, f);
    }
    for (int v = 0; v < V; ++v)
    {
        const int face = out.AddFace({3 * v, 3 * v + 1, 3 * v + 2}, true);
        if (face < 0)
            return false;
        joinGroups(face, cornerFace[size_t(walk[size_t(3 * v)])]);
    }
    if (!in.m_LockedNormals.empty())
        out.m_LockedNormals.assign(size_t(out.NumCorners()), {kNormalUnset, 0, 0});
    SoftenByAngle(out, smoothingAngle, nullptr);
    std::string why;
    if (!CheckPolyMesh(out, why))
    {
        reason = "the bevel would leave the mesh unsound (" + why + ")";
        return false;
    }
    mesh = std::move(out);
    if (ours)
        *ours = false;
    return true;
}

} // namespace

bool BevelEdges(XPolyMesh& mesh, const std::vector<int>& edges, const XBevelSettings& settings,
                std::string& reason, bool* ours)
{
    if (edges.empty())
        return true;
    const XPolyMesh& in = mesh;
    XMatrix4 back = settings.m_Space;
    if (!InvertMatrix(back))
    {
        reason = "its world matrix cannot be inverted";
        return false;
    }
    std::vector<XVec3> points(in.m_Points.size());
    for (size_t v = 0; v < points.size(); ++v)
        points[v] = TransformPoint(in.m_Points[v], settings.m_Space);
    const int V = in.NumPoints(), E = in.NumEdges(), C = in.NumCorners();
    std::vector<char> bevelled(size_t(E), 0), touched(size_t(V), 0);
    for (int e : edges)
    {
        if (e < 0 || e >= E)
        {
            reason = "edge " + std::to_string(e) + " is not in the mesh";
            return false;
        }
        bevelled[size_t(e)] = 1;
        touched[size_t(in.m_Edges[size_t(e)].m_From)] = touched[size_t(in.m_Edges[size_t(e)].m_To)] = 1;
    }
    std::string why;
    if (!CheckPolyMesh(in, why))
    {
        reason = "its input is unsound (" + why + ")";
        return false;
    }

    // Corners by (edge, vertex): the one leaving v along e and the one arriving at v along e.
    std::vector<int> cornerFace(static_cast<size_t>(C)), prevCorner(static_cast<size_t>(C)),
        nextCorner(static_cast<size_t>(C));
    for (int f = 0; f < in.NumFaces(); ++f)
        for (int c = in.FaceBegin(f), end = in.FaceBegin(f + 1); c < end; ++c)
        {
            cornerFace[size_t(c)] = f;
            nextCorner[size_t(c)] = c + 1 == end ? in.FaceBegin(f) : c + 1;
            prevCorner[size_t(c)] = c == in.FaceBegin(f) ? end - 1 : c - 1;
        }
    std::vector<int> cornerVertex(in.m_FaceVerts), cornerIn(static_cast<size_t>(C)),
        cornerOut(static_cast<size_t>(C));
    std::vector<int> leaving(static_cast<size_t>(2 * E), -1),
        arriving(static_cast<size_t>(2 * E), -1); // [2e] at m_From
    auto slot = [&](int e, int v) { return size_t(2 * e + (in.m_Edges[size_t(e)].m_From == v ? 0 : 1)); };
    for (int c = 0; c < C; ++c)
    {
        cornerOut[size_t(c)] = EdgeOf(in.m_FaceEdges[size_t(c)]);
        cornerIn[size_t(c)] = EdgeOf(in.m_FaceEdges[size_t(prevCorner[size_t(c)])]);
        leaving[slot(cornerOut[size_t(c)], cornerVertex[size_t(c)])] = c;
        arriving[slot(cornerIn[size_t(c)], cornerVertex[size_t(c)])] = c;
    }
    // A touched vertex on the border gets one corner of no face, outside, between its two
    // border edges: its fan then closes like any other.
    std::vector<int> outsideIn(static_cast<size_t>(V), -1), outsideOut(static_cast<size_t>(V), -1);
    for (int e = 0; e < E; ++e)
        for (int end = 0; end < 2; ++end)
        {
            const int v = end == 0 ? in.m_Edges[size_t(e)].m_From : in.m_Edges[size_t(e)].m_To;
            if (!touched[size_t(v)])
                continue;
            for (int* side : {&outsideIn[size_t(v)], &outsideOut[size_t(v)]})
            {
                const std::vector<int>& present = side == &outsideIn[size_t(v)] ? arriving : leaving;
                if (present[size_t(2 * e + end)] >= 0)
                    continue;
                if (*side >= 0)
                {
                    reason = "vertex " + std::to_string(v) + " joins more than one stretch of border";
                    return false;
                }
                *side = e;
            }
        }
    for (int v = 0; v < V; ++v)
    {
        if ((outsideIn[size_t(v)] < 0) != (outsideOut[size_t(v)] < 0))
        {
            reason = "vertex " + std::to_string(v) + " joins more than one stretch of border";
            return false;
        }
        if (outsideIn[size_t(v)] < 0)
            continue;
        const int c = int(cornerVertex.size());
        cornerVertex.push_back(v);
        cornerIn.push_back(outsideIn[size_t(v)]);
        cornerOut.push_back(outsideOut[size_t(v)]);
        arriving[slot(outsideIn[size_t(v)], v)] = c;
        leaving[slot(outsideOut[size_t(v)], v)] = c;
    }
    const int C2 = int(cornerVertex.size()); // the real corners, then the outside ones
    auto outEdge = [&](int c) { return cornerOut[size_t(c)]; };
    auto inEdge = [&](int c) { return cornerIn[size_t(c)]; };
    auto vertexOf = [&](int c) { return cornerVertex[size_t(c)]; };
    // The corner at v across c's leaving edge.
    auto around = [&](int c) { return arriving[slot(outEdge(c), vertexOf(c))]; };
    std::vector<std::vector<int>> cornersAt(static_cast<size_t>(V));
    for (int c = 0; c < C2; ++c)
        if (touched[size_t(vertexOf(c))])
            cornersAt[size_t(vertexOf(c))].push_back(c);
    std::vector<int> count(size_t(V), 0);
    for (int e : edges)
        ++count[size_t(in.m_Edges[size_t(e)].m_From)], ++count[size_t(in.m_Edges[size_t(e)].m_To)];

    const long long n = settings.m_Segments;
    if (n < 1 || n > kMaxHistoryElements)
    {
        reason = "segments (sg) must lie between 1 and " + std::to_string(kMaxHistoryElements);
        return false;
    }

    // A whole box: every edge is slid along, so the shortest of them all bounds the width.
    if (ours)
        *ours = true;
    if (int(edges.size()) == E && n == 1)
    {
        double shortest = 1e300;
        for (const XPolyEdge& edge : in.m_Edges)
            shortest =
                std::min(shortest, Length(Sub(points[size_t(edge.m_To)], points[size_t(edge.m_From)])));
        const double width = settings.m_AsFraction ? settings.m_Amount * shortest / 2 : settings.m_Amount;
        std::string unsound;
        if (shortest > 0 && std::isfinite(shortest) && width > 0 && width < shortest / 2 &&
            BevelEveryEdge(in, points, back, settings.m_AsFraction ? width * kFractionShrink : width,
                           settings.m_SmoothingAngle, cornerFace, cornerIn, leaving, slot, mesh, unsound,
                           ours))
            return true;
        if (!unsound.empty())
        {
            reason = unsound;
            return false;
        }
    }

    // The profile's rows reach a bevelled edge's end only through a face of three corners, or
    // through the other bevelled edge of a corner between two.
    if (n > 1)
        for (int v = 0; v < V; ++v)
        {
            if (!touched[size_t(v)])
                continue;
            const char* what = outsideIn[size_t(v)] >= 0 ? "at a border"
                               : count[size_t(v)] >= 3   ? "where three or more bevelled edges meet"
                               : count[size_t(v)] == 1 && cornersAt[size_t(v)].size() != 3
                                   ? "at the end of a bevelled edge among more than three edges"
                                   : nullptr;
            if (what)
            {
                reason = std::string("segments (sg) above 1 ") + what + " are not evaluated (vertex " +
                         std::to_string(v) + ")";
                return false;
            }
        }

    // Sectors: a touched vertex's corners joined across its unbevelled edges.
    std::vector<int> parent(static_cast<size_t>(C2));
    std::iota(parent.begin(), parent.end(), 0);
    for (int c = 0; c < C2; ++c)
        if (touched[size_t(vertexOf(c))] && !bevelled[size_t(outEdge(c))])
            parent[size_t(Root(parent, around(c)))] = Root(parent, c);

    // Each corner's vertices in the result, in its face's order.
    std::vector<XSlide> slides;
    std::vector<std::vector<int>> image(static_cast<size_t>(C2));
    std::vector<int> sectorVertex(static_cast<size_t>(C2), -1);
    auto other = [&](int e, int v)
    {
        const XPolyEdge& edge = in.m_Edges[size_t(e)];
        return edge.m_From == v ? edge.m_To : edge.m_From;
    };
    auto add = [&](int v, int x1, int x2)
    {
        slides.push_back({v, x1, x2});
        return V + int(slides.size()) - 1;
    };
    std::vector<std::pair<int, int>> middles; // (corner, vertex): a face of three at an edge's end
    for (int v = 0; v < V; ++v)
    {
        const std::vector<int>& corners = cornersAt[size_t(v)];
        if (count[size_t(v)] == 1)
        {
            // The fan from the corner arriving along the bevelled edge round to the one leaving.
            int first = -1;
            for (int c : corners)
                if (bevelled[size_t(inEdge(c))])
                    first = c;
            if (first < 0)
            {
                reason = "the faces round vertex " + std::to_string(v) + " do not make one fan";
                return false;
            }
            std::vector<int> fan{first};
            while (fan.size() <= corners.size() && !bevelled[size_t(outEdge(fan.back()))])
                fan.push_back(around(fan.back()));
            const size_t m = fan.size();
            const bool outsideFirst = fan[0] >= C, outsideLast = fan[m - 1] >= C;
            if (m != corners.size() || m < (outsideFirst || outsideLast ? 2 : 3))
            {
                reason = "the faces round vertex " + std::to_string(v) + " do not make one fan";
                return false;
            }
            for (size_t k = 0; k < m; ++k)
                image[size_t(fan[k])] = {v};
            if (outsideFirst || outsideLast)
            {
                // A bevelled border edge: the border keeps v, the face beside the edge slides
                // along its other edge, and the face beyond that one takes the slide too.
                const int face = outsideFirst ? fan[m - 1] : fan[0];
                const int s = add(v, other(outsideFirst ? inEdge(face) : outEdge(face), v), -1);
                image[size_t(face)] = {s};
                if (m > 2)
                {
                    if (outsideFirst)
                        image[size_t(fan[m - 2])] = {v, s};
                    else
                        image[size_t(fan[1])] = {s, v};
                }
                continue;
            }
            const int s1 = add(v, other(outEdge(fan[0]), v), -1);
            const int s2 = add(v, other(inEdge(fan[m - 1]), v), -1);
            image[size_t(fan[0])] = {s1};
            image[size_t(fan[m - 1])] = {s2};
            if (m == 3)
                image[size_t(fan[1])] = {s1, s2}, middles.push_back({fan[1], v});
            else
                image[size_t(fan[1])] = {s1, v}, image[size_t(fan[m - 2])] = {v, s2};
        }
        else if (count[size_t(v)] >= 2)
            for (int c : corners)
            {
                int& s = sectorVertex[size_t(Root(parent, c))];
                if (s < 0)
                {
                    std::vector<int> sector;
                    for (int d : corners)
                        if (Root(parent, d) == Root(parent, c))
                            sector.push_back(d);
                    if (sector.size() > 2)
                    {
                        reason = "vertex " + std::to_string(v) +
                                 " has more than one unbevelled edge between two bevelled ones";
                        return false;
                    }
                    if (sector.size() == 1 && c >= C)
                        s = v; // outside, between two bevelled border edges: the border keeps its corner
                    else if (sector.size() == 1)
                        s = add(v, other(inEdge(c), v), other(outEdge(c), v));
                    else
                    {
                        // The two corners share one unbevelled edge: the new vertex slides along it.
                        const int a = sector[0], b = sector[1];
                        if (around(a) != b && around(b) != a)
                        {
                            reason = "the faces round vertex " + std::to_string(v) + " do not make one fan";
                            return false;
                        }
                        s = add(v, other(around(a) == b ? outEdge(a) : outEdge(b), v), -1);
                    }
                }
                image[size_t(c)] = {s};
            }
    }
    for (int c = 0; c < C2; ++c)
        if (image[size_t(c)].empty())
            image[size_t(c)] = {vertexOf(c)};

    // The width: a fraction of half the shortest edge a new vertex slides along, so that slides
    // from both ends of that edge reach at most its middle. Bevelled edges themselves do not
    // bound it: RoomwithcouchWIP.ma's arch is half its wall wide, though the bevelled edges are
    // the wall's thin depth.
    double shortest = 1e300;
    for (const XSlide& slide : slides)
        for (int x : {slide.m_X1, slide.m_X2})
            if (x >= 0)
                shortest = std::min(shortest, Length(Sub(points[size_t(x)], points[size_t(slide.m_V)])));
    const double width = settings.m_AsFraction ? settings.m_Amount * shortest / 2 : settings.m_Amount;
    if (!slides.empty() && !(shortest > 0 && std::isfinite(shortest)))
    {
        reason = "an edge at a bevelled vertex has no length";
        return false;
    }
    if (!slides.empty() && !(width > 0 && width <= shortest / 2 * (1 + 1e-12)))
    {
        reason =
            settings.m_AsFraction
                ? "fraction (f) must lie above 0 and at most 1"
                : "offset (o) must lie above 0 and at most half the shortest edge a new vertex slides along";
        return false;
    }
    // Slides along one edge from both its ends that a fraction of 1 brings to its middle:
    // (first, second) by slide. Shrunk, they stop short of it; mergeVertices makes them one there.
    std::vector<std::pair<int, int>> meeting;
    if (settings.m_MergeMeeting)
    {
        std::map<std::pair<int, int>, int> along; // (from, to) of a one-edge slide
        for (size_t i = 0; i < slides.size(); ++i)
            if (slides[i].m_X2 < 0)
                along.emplace(std::make_pair(slides[i].m_V, slides[i].m_X1), int(i));
        for (size_t i = 0; i < slides.size(); ++i)
        {
            const XSlide& sl = slides[i];
            if (sl.m_X2 >= 0)
                continue;
            const auto partner = along.find({sl.m_X1, sl.m_V});
            if (partner != along.end() && partner->second > int(i) &&
                Length(Sub(points[size_t(sl.m_X1)], points[size_t(sl.m_V)])) <= 2 * width * (1 + 1e-9))
                meeting.push_back({int(i), partner->second});
        }
    }
    if (!settings.m_AsFraction && !settings.m_MergeMeeting && !slides.empty() &&
        width >= shortest / 2 * (1 - 1e-12))
    {
        reason = "an offset (o) of half the shortest edge a new vertex slides along makes new vertices meet, "
                 "which is evaluated only with mergeVertices (mv) on";
        return false;
    }
    const double slid = settings.m_AsFraction ? width * kFractionShrink : width;

    // The result's counts before it is built: a corner's image holds at most two vertices, a
    // chamfer six corners and the patches two per bevelled edge; chamfers and patches are
    // fewer than two faces per edge. More segments add a profile's inner points at each end of
    // a bevelled edge and in each face of three there, and n - 1 quads per chamfer.
    const long long profiles = (long long)middles.size() + 2LL * (long long)edges.size();
    const long long most =
        std::max({(long long)V + (long long)slides.size() + (n - 1) * profiles,
                  (long long)in.NumFaces() + 2LL * E + (n - 1) * (long long)edges.size(),
                  (long long)C + 2LL * (long long)slides.size() + 8LL * (long long)edges.size() +
                      (n - 1) * ((long long)middles.size() + 4LL * (long long)edges.size())});
    if (most > kMaxHistoryElements)
    {
        reason = "the result would have " + std::to_string(most) + " elements, more than " +
                 std::to_string(kMaxHistoryElements);
        return false;
    }

    // Positions: each slide width long along its edges, in the given space, then back.
    XPolyMesh out;
    out.m_Points = in.m_Points;
    std::vector<XVec3> placed = points; // every result vertex so far, in the given space
    for (const XSlide& s : slides)
    {
        XVec3 p = points[size_t(s.m_V)];
        for (int x : {s.m_X1, s.m_X2})
            if (x >= 0)
            {
                const XVec3 d = Sub(points[size_t(x)], points[size_t(s.m_V)]);
                const double l = Length(d);
                for (int k = 0; k < 3; ++k)
                    p[size_t(k)] += d[size_t(k)] * slid / l;
            }
        placed.push_back(p);
        out.m_Points.push_back(TransformPoint(p, back));
    }
    const int firstProfile = out.NumPoints();

    // A profile's inner points from slide a to slide b round vertex v: the quarter ellipse
    // o + (a - o) cos t + (b - o) sin t about o = a + b - v, tangent at a to a - v's face and at b
    // to b - v's, at n equal steps of t. Made once for both directions.
    std::map<std::pair<int, int>, int> profileAt; // (a, b) -> its first inner point
    auto profile = [&](int v, int a, int b)
    {
        std::vector<int> inner;
        const auto reversed = profileAt.find({b, a});
        if (reversed != profileAt.end())
        {
            for (long long j = n - 2; j >= 0; --j)
                inner.push_back(reversed->second + int(j));
            return inner;
        }
        const auto known = profileAt.emplace(std::make_pair(a, b), out.NumPoints());
        for (long long j = 0; j < n - 1; ++j)
            inner.push_back(known.first->second + int(j));
        if (!known.second)
            return inner;
        const XVec3 pa = placed[size_t(a)], pb = placed[size_t(b)], pv = points[size_t(v)];
        for (long long j = 1; j < n; ++j)
        {
            const double t = 1.57079632679489661923 * double(j) / double(n);
            XVec3 p;
            for (int k = 0; k < 3; ++k)
            {
                const double o = pa[size_t(k)] + pb[size_t(k)] - pv[size_t(k)];
                p[size_t(k)] = o + (pa[size_t(k)] - o) * std::cos(t) + (pb[size_t(k)] - o) * std::sin(t);
            }
            placed.push_back(p);
            out.m_Points.push_back(TransformPoint(p, back));
        }
        return inner;
    };
    if (n > 1)
        for (const auto& [c, v] : middles)
        {
            const int a = image[size_t(c)].front(), b = image[size_t(c)].back();
            std::vector<int> row{a};
            for (int p : profile(v, a, b))
                row.push_back(p);
            row.push_back(b);
            image[size_t(c)] = row;
        }
    for (const XPolyUVSet& set : in.m_UVSets)
    {
        out.m_UVSets.push_back(set);
        out.m_UVSets.back().m_CornerUVs.clear();
    }
    out.m_CurrentUVSet = in.m_CurrentUVSet;
    out.m_Groups = in.m_Groups;

    // The faces, each keeping its index; a new corner's UV is slid as its vertex was.
    auto slideUV = [&](const XPolyUVSet& set, int c, int vertex, std::vector<XVec2>& uvs, size_t base)
    {
        const int own = set.m_CornerUVs[size_t(c)];
        if (vertex < V)
            return own;
        if (vertex >= firstProfile)
            return -2; // placed once the row's ends are
        if (own < 0)
            return -1;
        const XSlide& s = slides[size_t(vertex - V)];
        XVec2 uv = set.m_UVs[size_t(own)];
        for (int x : {s.m_X1, s.m_X2})
        {
            if (x < 0)
                continue;
            const int neighbour =
                vertexOf(prevCorner[size_t(c)]) == x ? prevCorner[size_t(c)] : nextCorner[size_t(c)];
            const int at = set.m_CornerUVs[size_t(neighbour)];
            if (at < 0 || vertexOf(neighbour) != x)
                return -1;
            const double t = slid / Length(Sub(points[size_t(x)], points[size_t(s.m_V)]));
            for (int k = 0; k < 2; ++k)
                uv[size_t(k)] += (set.m_UVs[size_t(at)][size_t(k)] - set.m_UVs[size_t(own)][size_t(k)]) * t;
        }
        uvs.push_back(uv);
        return int(base + uvs.size()) - 1;
    };
    std::vector<std::vector<XVec2>> newUVs(in.m_UVSets.size());
    std::vector<int> keptNormal; // per result corner, the input corner whose locked normal it keeps
    for (int f = 0; f < in.NumFaces(); ++f)
    {
        std::vector<int> verts;
        std::vector<std::vector<int>> uvs(in.m_UVSets.size());
        for (int c = in.FaceBegin(f); c < in.FaceBegin(f + 1); ++c)
        {
            for (int vertex : image[size_t(c)])
            {
                verts.push_back(vertex);
                keptNormal.push_back(vertex < V ? c : -1);
                for (size_t s = 0; s < in.m_UVSets.size(); ++s)
                    uvs[s].push_back(
                        slideUV(in.m_UVSets[s], c, vertex, newUVs[s], out.m_UVSets[s].m_UVs.size()));
            }
            // A profile's inner points in this face: their UVs on the same ellipse as their places.
            const size_t row = image[size_t(c)].size();
            if (row < 3 || image[size_t(c)][1] < firstProfile)
                continue;
            for (size_t s = 0; s < in.m_UVSets.size(); ++s)
            {
                const size_t base = out.m_UVSets[s].m_UVs.size(), at = uvs[s].size() - row;
                const int ua = uvs[s][at], ub = uvs[s][at + row - 1],
                          own = in.m_UVSets[s].m_CornerUVs[size_t(c)];
                auto uvOf = [&](int id) {
                    return size_t(id) < base ? out.m_UVSets[s].m_UVs[size_t(id)]
                                             : newUVs[s][size_t(id) - base];
                };
                for (size_t i = 1; i + 1 < row; ++i)
                {
                    if (ua < 0 || ub < 0 || own < 0)
                    {
                        uvs[s][at + i] = -1;
                        continue;
                    }
                    const XVec2 a = uvOf(ua), b = uvOf(ub), v = in.m_UVSets[s].m_UVs[size_t(own)];
                    const double t = 1.57079632679489661923 * double(i) / double(row - 1);
                    XVec2 uv;
                    for (int k = 0; k < 2; ++k)
                    {
                        const double o = a[size_t(k)] + b[size_t(k)] - v[size_t(k)];
                        uv[size_t(k)] =
                            o + (a[size_t(k)] - o) * std::cos(t) + (b[size_t(k)] - o) * std::sin(t);
                    }
                    newUVs[s].push_back(uv);
                    uvs[s][at + i] = int(base + newUVs[s].size()) - 1;
                }
            }
        }
        for (size_t s = 0; s < in.m_UVSets.size(); ++s)
        {
            out.m_UVSets[s].m_UVs.insert(out.m_UVSets[s].m_UVs.end(), newUVs[s].begin(), newUVs[s].end());
            newUVs[s].clear();
        }
        if (out.AddFace(verts, true, uvs) != f)
        {
            reason = "face " + std::to_string(f) + " would repeat a vertex";
            return false;
        }
    }

    // Chamfers in edge order, then a patch where three or more bevelled edges meet.
    auto join = [&](const std::vector<int>& verts, int groupFace)
    {
        const int face = out.AddFace(verts, true);
        if (face < 0)
            return false;
        keptNormal.insert(keptNormal.end(), verts.size(), -1);
        for (XFaceGroup& group : out.m_Groups)
            if (std::binary_search(group.m_Faces.begin(), group.m_Faces.end(), groupFace))
                group.m_Faces.push_back(face);
        return true;
    };
    for (int e : edges)
    {
        const int a = in.m_Edges[size_t(e)].m_From, b = in.m_Edges[size_t(e)].m_To;
        const int fa = leaving[slot(e, a)], fb = arriving[slot(e, b)];
        const int ga = arriving[slot(e, a)], gb = leaving[slot(e, b)];
        if (fa < 0 || fb < 0 || ga < 0 || gb < 0)
        {
            reason = "edge " + std::to_string(e) + " does not join two faces";
            return false;
        }
        // An end of one bevelled edge among more than three corners narrows to its vertex, unless
        // the border keeps that vertex already.
        auto narrows = [&](int v, int f, int g)
        {
            return count[size_t(v)] == 1 && cornersAt[size_t(v)].size() > 3 && image[size_t(f)].back() != v &&
                   image[size_t(g)].front() != v;
        };
        const int groupFace = cornerFace[size_t(fa < C ? fa : ga)];
        if (n > 1)
        {
            // Rows from face f's side to face g's, at both ends; a quad between each two.
            auto rowAt = [&](int v, int from, int to)
            {
                std::vector<int> row{from};
                for (int p : profile(v, from, to))
                    row.push_back(p);
                row.push_back(to);
                return row;
            };
            const std::vector<int> ra = rowAt(a, image[size_t(fa)].back(), image[size_t(ga)].front());
            const std::vector<int> rb = rowAt(b, image[size_t(fb)].front(), image[size_t(gb)].back());
            for (size_t k = 0; k + 1 < ra.size(); ++k)
                if (!join({ra[k], ra[k + 1], rb[k + 1], rb[k]}, groupFace))
                {
                    reason = "the chamfer of edge " + std::to_string(e) + " would repeat a vertex";
                    return false;
                }
            continue;
        }
        std::vector<int> verts{image[size_t(fa)].back()};
        if (narrows(a, fa, ga))
            verts.push_back(a);
        verts.push_back(image[size_t(ga)].front());
        verts.push_back(image[size_t(gb)].back());
        if (narrows(b, gb, fb))
            verts.push_back(b);
        verts.push_back(image[size_t(fb)].front());
        if (!join(verts, groupFace))
        {
            reason = "the chamfer of edge " + std::to_string(e) + " would repeat a vertex";
            return false;
        }
    }
    for (int v = 0; v < V; ++v)
    {
        if (count[size_t(v)] < 3)
            continue;
        // Round the vertex: each bevelled edge's arriving side leads to its leaving side.
        std::vector<std::pair<int, int>> links; // from, to
        for (int c : cornersAt[size_t(v)])
            if (bevelled[size_t(outEdge(c))])
                links.push_back({image[size_t(around(c))].front(), image[size_t(c)].back()});
        auto next = [&](int from)
        {
            for (const auto& link : links)
                if (link.first == from)
                    return link.second;
            return -1;
        };
        const int start = links.front().first;
        std::vector<int> patch{start};
        while (patch.size() <= links.size() && next(patch.back()) >= 0 && next(patch.back()) != start)
            patch.push_back(next(patch.back()));
        if (patch.size() != links.size() || next(patch.back()) != start ||
            !join(patch, cornerFace[size_t(cornersAt[size_t(v)][0])]))
        {
            reason = "the bevelled edges round vertex " + std::to_string(v) + " do not close a patch";
            return false;
        }
    }
    if (!in.m_LockedNormals.empty())
    {
        out.m_LockedNormals.assign(size_t(out.NumCorners()), {kNormalUnset, 0, 0});
        for (size_t c = 0; c < keptNormal.size() && c < out.m_LockedNormals.size(); ++c)
            if (keptNormal[c] >= 0)
                out.m_LockedNormals[c] = in.m_LockedNormals[size_t(keptNormal[c])];
    }

    // Edges along an input edge keep its smoothness; the rest are new.
    // -1 for an input vertex, the input edge a vertex slid along, -2 for one inside a face.
    auto along = [&](int p)
    {
        if (p < V)
            return -1;
        if (p >= firstProfile)
            return -2;
        const XSlide& s = slides[size_t(p - V)];
        return s.m_X2 < 0 ? in.FindEdge(s.m_V, s.m_X1) : -2;
    };
    std::vector<int> fresh; // edges of no input edge
    for (int e = 0; e < out.NumEdges(); ++e)
    {
        XPolyEdge& edge = out.m_Edges[size_t(e)];
        const int a = edge.m_From, b = edge.m_To, ea = along(a), eb = along(b);
        int source = -1;
        if (ea == -1 && eb == -1)
            source = in.FindEdge(a, b);
        else if (ea >= 0 && eb == -1 &&
                 (in.m_Edges[size_t(ea)].m_From == b || in.m_Edges[size_t(ea)].m_To == b))
            source = ea;
        else if (eb >= 0 && ea == -1 &&
                 (in.m_Edges[size_t(eb)].m_From == a || in.m_Edges[size_t(eb)].m_To == a))
            source = eb;
        else if (ea >= 0 && ea == eb)
            source = ea;
        if (source >= 0 && !bevelled[size_t(source)])
            edge.m_Smooth = in.m_Edges[size_t(source)].m_Smooth;
        else
            fresh.push_back(e);
    }
    SoftenByAngle(out, settings.m_SmoothingAngle, &fresh);
    if (!meeting.empty())
    {
        std::vector<int> target(size_t(out.NumPoints()));
        std::iota(target.begin(), target.end(), 0);
        for (const auto& [first, second] : meeting)
        {
            target[size_t(V + second)] = V + first;
            XVec3& kept = out.m_Points[size_t(V + first)];
            const XVec3& gone = out.m_Points[size_t(V + second)];
            for (int k = 0; k < 3; ++k)
                kept[size_t(k)] = (kept[size_t(k)] + gone[size_t(k)]) / 2;
        }
        out.MergeVertices(target);
    }
    out.RemoveUnused(true);
    if (!CheckPolyMesh(out, why))
    {
        reason = "the bevel would leave the mesh unsound (" + why + ")";
        return false;
    }
    mesh = std::move(out);
    return true;
}

bool EvaluatePolyBevel3(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> edges;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    XBevelSettings s;
    s.m_AsFraction = context.Flag({"oaf", "offsetAsFraction"}, false);
    s.m_Amount = s.m_AsFraction ? context.Real({"f", "fraction"}, 0.5)
                                : context.Real({"o", "offset", XUnit::kLinear}, 0.2);
    const bool worldSpace = context.Flag({"ws", "worldSpace"}, false);
    // The world matrix stored when the node was made, as the extrudes use it.
    const XMatrix4 world = context.Matrix({"ix", "inputMatrix"});
    s.m_SmoothingAngle = context.Real({"sa", "smoothingAngle", XUnit::kAngle}, s.m_SmoothingAngle);
    s.m_Segments = context.Count({"sg", "segments"}, 1, 1);
    const double depth = context.Real({"d", "depth"}, 1);
    s.m_MergeMeeting = context.Flag({"mv", "mergeVertices"}, false);
    const bool chamfer = context.Flag({"c", "chamfer"}, true);
    const bool byAngle = context.Flag({"fea", "filterEdgesByAngle"}, false);
    const bool hardOnly = context.Flag({"fhe", "filterHardEdges"}, false);
    if (!context.Ok())
        return false;
    if (s.m_AsFraction && !(s.m_Amount > 0 && s.m_Amount <= 1))
        return context.Fail("fraction (f) must lie above 0 and at most 1", "f");
    // Depth bends the profile's inner rows, which one segment does not have.
    if (s.m_Segments > 1 && depth != 1)
        return context.Fail("depth (d) other than 1 with segments (sg) above 1 is not evaluated", "d");
    if (!chamfer)
        return context.Fail("chamfer (c) off is not evaluated", "c");
    if (byAngle || hardOnly)
        return context.Fail("filtering the edges (fea, fhe) is not evaluated", byAngle ? "fea" : "fhe");
    if (worldSpace)
        s.m_Space = world;
    if (edges.empty())
        return true;
    std::string reason;
    bool ours = true;
    if (!BevelEdges(out, edges, s, reason, &ours))
        return context.Fail(reason);
    if (ours)
        MarkNumberedBy(out, context.Name());
    else
        for (XPolyUVSet& set : out.m_UVSets) // the chamfers' and patches' UVs are not Maya's
            if (set.m_IdsNumberedBy.empty())
                set.m_IdsNumberedBy = context.Name();
    return true;
}

// The old polyBevel, on the same construction where its documented attributes mean what
// polyBevel3's do: the edges, segments (autoFit's smooth roundness is our round profile), the
// world space, merging and the smoothing angle. Its offset is documented as the distance from
// the original edge to the middle of the new face; for an edge whose faces' normals are t apart
// the slides are then offset / sin(t / 2) long, one width for all only where every bevelled edge
// has the same angle. What the docs leave open is refused by name: the fraction (of what is not
// said), roundness with autoFit off, fillNgons, uvAssignment and maya2015. No file shows its
// numbering, even for a whole box.
bool EvaluatePolyBevel(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> edges;
    context.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    XBevelSettings s;
    s.m_AsFraction = false;
    const bool asFraction = context.Flag({"oaf", "offsetAsFraction"}, false);
    const double offset = context.Real({"o", "offset", XUnit::kLinear}, 0.2);
    const bool worldSpace = context.Flag({"ws", "worldSpace"}, false);
    const XMatrix4 world = context.Matrix({"ix", "inputMatrix"});
    s.m_SmoothingAngle = context.Real({"sa", "smoothingAngle", XUnit::kAngle}, s.m_SmoothingAngle);
    s.m_Segments = context.Count({"sg", "segments"}, 1, 1);
    s.m_MergeMeeting = context.Flag({"mv", "mergeVertices"}, false);
    const bool autoFit = context.Flag({"af", "autoFit"}, true);
    if (!context.Ok() ||
        !context.AtRest({{{"fn", "fillNgons"}, 0}, {{"ua", "uvAssignment"}, 0}, {{"m15", "maya2015"}, 0}}))
        return false;
    if (asFraction)
        return context.Fail(
            "offsetAsFraction (oaf) on is not evaluated: what its fraction is of is not documented", "oaf");
    if (!autoFit && s.m_Segments > 1)
        return context.Fail("roundness (r) with autoFit (af) off and segments (sg) above 1 is not evaluated",
                            "af");
    if (worldSpace)
        s.m_Space = world;
    if (edges.empty())
        return true;
    // Each bevelled edge's angle between its faces, in the space widths are measured in.
    XPolyMesh space = out;
    for (XVec3& p : space.m_Points)
        p = TransformPoint(p, s.m_Space);
    const XMeshAdjacency adjacency(space);
    double half = -1; // sin(a / 2), the same for every edge
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 2)
            return context.Fail("edge " + std::to_string(e) +
                                " does not join two faces: its offset is not evaluated");
        const XVec3 n0 = FaceNormal(space, faces[0]), n1 = FaceNormal(space, faces[1]);
        const double cosNormals = std::clamp(n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2], -1.0, 1.0);
        const double h = std::sin(std::acos(cosNormals) / 2);
        if (!(h > 1e-6) || (half >= 0 && std::fabs(h - half) > 1e-9))
            return context.Fail(
                "the offset (o) of edges whose faces meet at different angles is not evaluated");
        half = h;
    }
    s.m_Amount = offset / half;
    std::string reason;
    if (!BevelEdges(out, edges, s, reason))
        return context.Fail(reason);
    MarkNumberedBy(out, context.Name());
    return true;
}
