// polySplit in its pre-2015 form: a path of points on edges (.d[i] names the edge, offset from
// the lowest int, .e[i] the place along it from its first vertex; 0 and 1 are its vertices),
// each pair of points in turn cutting the face they share. Every point inside an edge splits
// it first, in path order; then each cut appends its edge and face (see CutFace). Read off a
// real cone cut ten times and stored again with its history deleted, and four loops round a
// box (LightingandRendering.ma) whose later splits and appends name the edges the earlier ones
// made. Split points in the later form (.sps), points inside faces and subdivisions are not
// evaluated: no scene here shows their numbering.
#include "maya/history/XFaceCut.h"
#include "maya/history/XOperations.h"

#include <climits>
#include <cmath>
#include <unordered_map>

namespace
{

const double kDegree = 3.14159265358979323846 / 180;

// A face other than those listed that has both a and b as corners, or -1.
int SharedFace(const XPolyMesh& mesh, int a, int b)
{
    const XMeshAdjacency adjacency(mesh);
    int na = 0, nb = 0;
    const int* fa = adjacency.VertexFaces(a, na);
    const int* fb = adjacency.VertexFaces(b, nb);
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            if (fa[i] == fb[j])
                return fa[i];
    return -1;
}

} // namespace

bool EvaluatePolySplit(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    if (!in.Elements("sps").empty())
        return in.Fail("split points (sps) are not evaluated", "sps");
    if (in.Count({"dv", "subdivision"}, 1, 1) != 1)
        return in.Fail("subdivision (dv) other than 1 is not evaluated", "dv");
    // The one form seen: Maya 2015's behaviour, no vertices cleaned away, no edges detached.
    if (!in.Flag({"m2015", "maya2015"}, false))
        return in.Fail("the split of Maya versions before 2015 is not evaluated", "m2015");
    if (in.Flag({"c2v", "clean2Verts"}, false) || in.Flag({"de", "detachEdges"}, false) ||
        in.Flag({"ief", "insertWithEdgeFlow"}, false))
        return in.Fail("clean2Verts, detachEdges and insertWithEdgeFlow are not evaluated");
    const double maxAngle = in.Real({"sma", "smoothingAngle", XUnit::kAngle}, 0);
    std::map<int, XVec3> weights, descriptors;
    in.Offsets({"e", "edge"}, weights, XComponentKind::kEdge);
    in.Offsets({"d", "descriptor"}, descriptors, XComponentKind::kEdge); // names edges by index
    if (!in.Ok())
        return false;
    if (weights.size() != descriptors.size() || weights.empty())
        return in.Fail("edge (e) and descriptor (d) must give the same points", "d");
    // Every point may split an edge (a vertex, two edges), every cut adds an edge, a face and corners.
    const long long n = (long long)weights.size();
    if (n > kMaxHistoryElements || out.Elements() + 4 * n > kMaxHistoryElements)
        return in.Fail("the split would pass the element limit");

    struct XPoint
    {
        int m_Edge;
        double m_Weight;
    };
    std::vector<XPoint> points;
    int expected = 0;
    for (const auto& [index, w] : weights)
    {
        auto d = descriptors.find(index);
        if (index != expected++ || d == descriptors.end())
            return in.Fail("the split points are not numbered 0, 1, 2 ...", "d");
        const double code = d->second[0] - double(INT_MIN);
        if (!(code >= 0 && code < out.NumEdges()) || code != std::floor(code))
            return in.Fail("descriptor (d) names no edge of the mesh (points inside faces are not evaluated)", "d");
        if (!(w[0] >= 0 && w[0] <= 1))
            return in.Fail("edge (e) weights must lie from 0 to 1", "e");
        points.push_back({int(code), w[0]});
    }
    // A point written again (same edge, same place) is the vertex made for it before: a path
    // that closes on its first point, as every split of a loop round a box writes it.
    std::vector<int> again(points.size(), -1);
    std::unordered_map<int, int> inside; // edge -> the first point inside it
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (!(points[i].m_Weight > 0 && points[i].m_Weight < 1))
            continue;
        const auto [it, first] = inside.emplace(points[i].m_Edge, int(i));
        if (first)
            continue;
        if (points[i].m_Weight != points[size_t(it->second)].m_Weight)
            return in.Fail("two split points on one edge are not evaluated", "d");
        again[i] = it->second;
    }

    // Every point's vertex first (ends read off the edges as they were, then the splits in
    // turn), then the cuts between neighbours.
    std::vector<char> seams;
    std::vector<int> made(points.size(), -1);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const XPolyEdge& e = out.m_Edges[size_t(points[i].m_Edge)];
        if (points[i].m_Weight <= 0 || points[i].m_Weight >= 1)
            made[i] = points[i].m_Weight <= 0 ? e.m_From : e.m_To;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (made[i] < 0)
            made[i] = again[i] >= 0 ? made[size_t(again[i])] : out.SplitEdge(points[i].m_Edge, points[i].m_Weight, &seams);
    for (size_t i = 1; i < points.size(); ++i)
    {
        const int previous = made[i - 1], v = made[i];
        if (v == previous || out.FindEdge(previous, v) >= 0)
            return in.Fail("two split points in a row lie on one edge", "d");
        const int f = SharedFace(out, previous, v);
        if (f < 0 || CutFace(out, f, previous, v, maxAngle) < 0)
            return in.Fail("two split points in a row share no face", "d");
    }
    // An edge on a UV seam gets a new UV on each side, in an order no file shows.
    MarkUVIdsNumberedBy(out, seams, in.Name());
    return true;
}
