// polyMirror: the listed faces are clipped at a world plane through the origin and what lies
// past it is cut away, then the rest of them are copied across it and appended, the copies'
// border vertices on the plane merged with their originals. The node's record of its new faces (fnf/lnf) is
// checked. Later tweaks' mirrored offsets show Maya numbering the copied points after the originals in their
// originals' order, and saved pieces show the copied faces' corners as made here. Across a merged seam,
// though, Maya's copies run 2 or 3 above these: it adds or keeps apart a few points where seam vertices lie a
// few microns past the plane, by a rule not found, so a mirror that merges anything is marked as numbered by
// us. The copies' edges and UV ids no file shows, nor the order of copies of a part of the faces: such a
// mirror, cutting and merging nothing, marks only what follows the originals.
#include "maya/history/XMirror.h"
#include "maya/history/XFaceCut.h"
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>

namespace
{

// The object-space reflection across world plane axis = 0: world, reflect, back.
bool ReflectionMatrix(const XMatrix4& world, int axis, XMatrix4& out)
{
    XMatrix4 inverse = world;
    if (!InvertMatrix(inverse))
        return false;
    XMatrix4 flipped = world;
    for (int r = 0; r < 4; ++r)
        flipped[size_t(r * 4 + axis)] = -flipped[size_t(r * 4 + axis)];
    // row vectors: p * world * flip * inverse
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += flipped[size_t(i * 4 + k)] * inverse[size_t(k * 4 + j)];
            out[size_t(i * 4 + j)] = s;
        }
    return true;
}

struct XMirrorPlane
{
    XMatrix4 m_World;   // object to world
    XMatrix4 m_Reflect; // object space across the plane
    int m_Axis;
    double m_Side;      // +1 keeps the positive side of the plane, -1 the negative
    double m_Threshold; // centimetres
};

// The plane and merge settings, with what is not evaluated refused.
bool ReadMirror(XEvalContext& in, XMirrorPlane& plane)
{
    plane.m_World = in.Matrix({"ix", "inputMatrix"});
    plane.m_Axis = int(in.Count({"a", "axis"}, 0, 0, 2));
    plane.m_Side = in.Count({"ad", "axisDirection"}, 1, 0, 1) == 1 ? 1 : -1;
    const long long mergeMode = in.Count({"mm", "mergeMode"}, 1, 0, 5);
    const long long thresholdType = in.Count({"mtt", "mergeThresholdType"}, 1, 0, 1);
    plane.m_Threshold = in.Real({"mt", "mergeThreshold", XUnit::kLinear}, 0.001);
    const bool cut = in.Flag({"cm", "cutMesh"}, false);
    const bool worldSpace = in.Flag({"ws", "worldSpace"}, true);
    if (!in.Ok())
        return false;
    // The older form places its plane by pivot and direction; no file here shows its result.
    for (const XAttr& other : {XAttr{"p", "pivot"}, XAttr{"d", "direction"}, XAttr{"ma", "mirrorAxis"},
                               XAttr{"pc", "mirrorPlaneCenter"}, XAttr{"mps", "mirrorPosition"}})
        if (in.Has(other))
            return in.Fail(std::string(other.m_Long) + " (" + other.m_Short + ") is not evaluated",
                           other.m_Short);
    if (!cut)
        return in.Fail("a mirror without cutMesh is not evaluated", "cm");
    if (!worldSpace)
        return in.Fail("a mirror in object space is not evaluated", "ws");
    if (mergeMode != 1)
        return in.Fail("mergeMode (mm) other than 1 (merge border vertices) is not evaluated", "mm");
    if (thresholdType != 1)
        return in.Fail("an automatic merge threshold (mtt 0) is not evaluated", "mtt");
    if (plane.m_Threshold < 0)
        return in.Fail("mergeThreshold (mt) must not be negative", "mt");
    if (!ReflectionMatrix(plane.m_World, plane.m_Axis, plane.m_Reflect))
        return in.Fail("inputMatrix (ix) is singular", "ix");
    return true;
}

// A point's signed distance past the plane, positive on the side kept.
double Along(const XMirrorPlane& plane, const XVec3& p)
{
    return plane.m_Side * TransformPoint(p, plane.m_World)[size_t(plane.m_Axis)];
}

// Half a micron of slack (scaled by the threshold) counts as on the plane.
double OnPlane(const XMirrorPlane& plane)
{
    return 1e-4 * (1 + plane.m_Threshold);
}

// A listed face across the plane is clipped there first: each of its edges that crosses gets a
// vertex on the plane, and the face is cut between its two; the part past the plane then goes
// with the rest. Where those vertices and faces come in is ours (the seam they lie on merges, so
// the result is marked). A face crossing more than twice is refused.
bool ClipAtPlane(XEvalContext& in, const XMirrorPlane& plane, XPolyMesh& mesh, std::vector<int>& faces,
                 bool& changed)
{
    const double slack = OnPlane(plane);
    auto side = [&](int v)
    {
        const double d = Along(plane, mesh.m_Points[size_t(v)]);
        return d > slack ? 1 : d < -slack ? -1 : 0;
    };
    std::vector<int> crossing;
    for (int f : faces)
    {
        bool near = false, far = false;
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            const int s = side(mesh.m_FaceVerts[size_t(c)]);
            near |= s > 0, far |= s < 0;
        }
        if (near && far)
            crossing.push_back(f);
    }
    if (crossing.empty())
        return true;
    changed = true;
    // At most a vertex and an edge per corner of the faces cut, and a face and an edge per face.
    long long corners = 0;
    for (int f : crossing)
        corners += mesh.FaceSize(f);
    if (mesh.Elements() + 2 * corners + 2 * (long long)crossing.size() > kMaxHistoryElements)
        return in.Fail("the clipped mesh would pass the element limit");
    // Split each crossing edge where it meets the plane (along it, in world space as in object
    // space, the matrix being affine).
    std::vector<int> crossingEdges;
    for (int f : crossing)
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
        {
            const int code = mesh.m_FaceEdges[size_t(c)];
            const int e = code < 0 ? -code - 1 : code;
            const XPolyEdge& edge = mesh.m_Edges[size_t(e)];
            if (side(edge.m_From) * side(edge.m_To) < 0)
                crossingEdges.push_back(e);
        }
    std::sort(crossingEdges.begin(), crossingEdges.end());
    crossingEdges.erase(std::unique(crossingEdges.begin(), crossingEdges.end()), crossingEdges.end());
    std::vector<char> onPlane(size_t(mesh.NumPoints()), 0);
    for (int v = 0; v < mesh.NumPoints(); ++v)
        onPlane[size_t(v)] = side(v) == 0;
    for (int e : crossingEdges)
    {
        const XPolyEdge edge = mesh.m_Edges[size_t(e)];
        const double a = Along(plane, mesh.m_Points[size_t(edge.m_From)]);
        const double b = Along(plane, mesh.m_Points[size_t(edge.m_To)]);
        const int v = mesh.SplitEdge(e, a / (a - b));
        XVec3& p = mesh.m_Points[size_t(v)];
        // onto the plane exactly, against rounding
        XVec3 w = TransformPoint(p, plane.m_World);
        w[size_t(plane.m_Axis)] = 0;
        XMatrix4 inverse = plane.m_World;
        if (InvertMatrix(inverse))
            p = TransformPoint(w, inverse);
        onPlane.push_back(1);
    }
    for (int f : crossing)
    {
        std::vector<int> on;
        for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
            if (onPlane[size_t(mesh.m_FaceVerts[size_t(c)])])
                on.push_back(mesh.m_FaceVerts[size_t(c)]);
        if (on.size() != 2)
            return in.Fail("face " + std::to_string(f) + " crosses the mirror plane more than once", "cm");
        const int made = CutFace(mesh, f, on[0], on[1], 3.14159265358979323846);
        if (made < 0)
            return in.Fail("face " + std::to_string(f) + " cannot be cut at the mirror plane", "cm");
        faces.push_back(made);
    }
    std::sort(faces.begin(), faces.end());
    return true;
}

// The listed faces wholly past the plane go, and the points and edges only they used, the rest
// keeping their order; faces not listed stay wherever they lie (RedoGenericMesh.0003 mirrors a
// piece across a mesh that spans the plane, and its record counts every face kept). changed
// tells whether any vertex or face was added or removed.
bool CutAway(XEvalContext& in, const XMirrorPlane& plane, XPolyMesh& mesh, std::vector<int>& faces,
             bool& changed)
{
    changed = false;
    if (!ClipAtPlane(in, plane, mesh, faces, changed))
        return false;
    const double slack = OnPlane(plane);
    std::vector<char> remove(size_t(mesh.NumFaces()), 0);
    bool any = false;
    for (int f : faces)
    {
        bool far = false;
        for (int k = 0; k < mesh.FaceSize(f); ++k)
            far |=
                Along(plane, mesh.m_Points[size_t(mesh.m_FaceVerts[size_t(mesh.FaceBegin(f) + k)])]) < -slack;
        remove[size_t(f)] = far;
        any |= far;
    }
    if (!any)
        return true;
    changed = true;
    XIndexMap faceMap;
    mesh.RemoveFaces(remove, &faceMap);
    mesh.RemoveUnused(true);
    std::vector<int> kept;
    for (int f : faces)
        if (faceMap[size_t(f)] >= 0)
            kept.push_back(faceMap[size_t(f)]);
    faces.swap(kept);
    return true;
}

// fnf and lnf, where the node records them, against the faces there are before the copies and
// the number of copies.
bool RecordAgrees(XEvalContext& in, int kept, int copies)
{
    const XAttr firstAttr{"fnf", "firstNewFace"}, lastAttr{"lnf", "lastNewFace"};
    const long long first = in.Count(firstAttr, kept, -1);
    const long long last = in.Count(lastAttr, (long long)kept + copies - 1, -1);
    if (!in.Ok())
        return false;
    if (first != kept || last != (long long)kept + copies - 1)
        return in.Fail("the faces it records making (" + std::to_string(first) + " to " +
                           std::to_string(last) + ") are not those made here (" + std::to_string(kept) +
                           " to " + std::to_string((long long)kept + copies - 1) + ")",
                       "fnf");
    return true;
}

} // namespace

bool CheckMirrorRecord(XEvalContext& context, const XPolyMesh& input)
{
    XMirrorPlane plane;
    if (!ReadMirror(context, plane))
        return false;
    XPolyMesh mesh = input;
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, mesh.NumFaces(), faces);
    bool changed = false;
    if (!context.Ok() || !CutAway(context, plane, mesh, faces, changed))
        return false;
    return RecordAgrees(context, mesh.NumFaces(), int(faces.size()));
}

bool EvaluatePolyMirror(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    XMirrorPlane plane;
    if (!ReadMirror(in, plane))
        return false;
    std::vector<int> faces;
    in.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    if (!in.Ok())
        return false;
    if (!out.m_LockedNormals.empty())
        return in.Fail("mirroring locked normals is not evaluated");
    bool changed = false;
    if (!CutAway(in, plane, out, faces, changed) || !RecordAgrees(in, out.NumFaces(), int(faces.size())))
        return false;
    const double threshold = plane.m_Threshold, onPlane = OnPlane(plane);
    std::vector<double> along(size_t(out.NumPoints()));
    for (int v = 0; v < out.NumPoints(); ++v)
        along[size_t(v)] = Along(plane, out.m_Points[size_t(v)]);
    const XMatrix4& reflect = plane.m_Reflect;

    // Border vertices within the threshold of the plane merge with their copies; one between
    // half the threshold and the threshold could go either way (vertex to copy, or to plane).
    const XMeshAdjacency adjacency(out);
    std::vector<char> used(size_t(out.NumPoints()), 0), seam(size_t(out.NumPoints()), 0);
    for (int f : faces)
        for (int k = 0; k < out.FaceSize(f); ++k)
            used[size_t(out.m_FaceVerts[size_t(out.FaceBegin(f) + k)])] = 1;
    for (int e = 0; e < out.NumEdges(); ++e)
    {
        int count = 0;
        adjacency.EdgeFaces(e, count);
        if (count != 1)
            continue;
        for (int v : {out.m_Edges[size_t(e)].m_From, out.m_Edges[size_t(e)].m_To})
        {
            const double d = along[size_t(v)];
            if (!used[size_t(v)] || d > threshold)
                continue;
            if (d > threshold / 2 && d > onPlane)
                return in.Fail(
                    "a border vertex lies where the merge threshold's meaning decides whether it merges",
                    "mt");
            seam[size_t(v)] = 1;
        }
    }

    // The copies: new vertices after the old, in the order of their originals.
    if (out.Elements() * 2 > kMaxHistoryElements)
        return in.Fail("the mirrored mesh would pass the element limit");
    std::vector<int> copy(size_t(out.NumPoints()), -1);
    const int points = out.NumPoints();
    for (int v = 0; v < points; ++v)
    {
        if (!used[size_t(v)])
            continue;
        if (seam[size_t(v)])
        {
            // onto the plane: the mean of the vertex and its copy
            XVec3& p = out.m_Points[size_t(v)];
            const XVec3 q = TransformPoint(p, reflect);
            p = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
            copy[size_t(v)] = v;
            continue;
        }
        copy[size_t(v)] = out.NumPoints();
        out.m_Points.push_back(TransformPoint(out.m_Points[size_t(v)], reflect));
    }

    // Each copied face runs the other way from its first corner; its UVs are copies too.
    const int firstNew = out.NumFaces();
    std::vector<std::vector<int>> uvCopy(out.m_UVSets.size());
    for (size_t s = 0; s < out.m_UVSets.size(); ++s)
        uvCopy[s].assign(out.m_UVSets[s].m_UVs.size(), -1);
    std::vector<std::vector<int>> groupsOf(static_cast<size_t>(firstNew));
    for (size_t g = 0; g < out.m_Groups.size(); ++g)
        for (int f : out.m_Groups[g].m_Faces)
            groupsOf[size_t(f)].push_back(int(g));
    for (int f : faces)
    {
        const int begin = out.FaceBegin(f), n = out.FaceSize(f);
        std::vector<int> verts(static_cast<size_t>(n));
        std::vector<std::vector<int>> uvs(out.m_UVSets.size(), std::vector<int>(size_t(n), -1));
        for (int k = 0; k < n; ++k)
        {
            const int from = begin + (n - k) % n;
            verts[size_t(k)] = copy[size_t(out.m_FaceVerts[size_t(from)])];
            for (size_t s = 0; s < out.m_UVSets.size(); ++s)
            {
                XPolyUVSet& set = out.m_UVSets[s];
                const int uv = set.m_CornerUVs[size_t(from)];
                if (uv < 0)
                    continue;
                if (uvCopy[s][size_t(uv)] < 0)
                {
                    uvCopy[s][size_t(uv)] = int(set.m_UVs.size());
                    set.m_UVs.push_back(set.m_UVs[size_t(uv)]);
                }
                uvs[s][size_t(k)] = uvCopy[s][size_t(uv)];
            }
        }
        const int edges = out.NumEdges();
        const int made = out.AddFace(verts, true, uvs);
        if (made < 0)
            return in.Fail("a mirrored face would meet a merged vertex twice", "mt");
        // New edges keep the smoothness of the edges they copy.
        for (int k = 0; k < n; ++k)
        {
            const int e = out.m_FaceEdges[size_t(out.FaceBegin(made) + k)];
            const int index = e >= 0 ? e : -e - 1;
            if (index < edges)
                continue;
            const int source = out.m_FaceEdges[size_t(begin + (n - k - 1 + n) % n)];
            out.m_Edges[size_t(index)].m_Smooth =
                out.m_Edges[size_t(source >= 0 ? source : -source - 1)].m_Smooth;
        }
        for (int g : groupsOf[size_t(f)])
            out.m_Groups[size_t(g)].m_Faces.push_back(made);
    }

    std::string reason;
    if (!CheckPolyMesh(out, reason))
        return in.Fail("the mirror leaves the mesh unsound (" + reason + ")");
    // Every file shows every face copied; the order of copies from a partial list none does, but
    // with nothing cut or merged the originals keep their numbers below them (RedoGenericMesh.0003
    // to .0005 tweak exactly the points before the copies).
    const bool merges = std::find(seam.begin(), seam.end(), 1) != seam.end();
    const bool partial = int(faces.size()) != firstNew;
    if (merges || (partial && changed))
    {
        MarkNumberedBy(out, in.Name());
        return true;
    }
    if (partial && out.m_NumberedBy.empty() && out.m_TailNumberedBy.empty())
    {
        out.m_TailNumberedBy = in.Name();
        out.m_TailPoints = points;
        out.m_TailFaces = firstNew;
    }
    if (out.m_EdgesNumberedBy.empty())
        out.m_EdgesNumberedBy = in.Name();
    for (XPolyUVSet& set : out.m_UVSets)
        if (set.m_IdsNumberedBy.empty())
            set.m_IdsNumberedBy = in.Name();
    return true;
}
