// The editable mesh's shared edits: each keeps UVs, locked normals, groups and smoothness in
// step with the faces, edges and vertices it changes.
#include "maya/history/XPolyMesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

namespace
{
// Keeps the items marked, in order; returns old -> new, -1 for an item dropped.
template <typename T> XIndexMap KeepMarked(std::vector<T>& items, const std::vector<char>& keep)
{
    // Compacts in place: w never passes i, so no item is overwritten before it is read. Keeping
    // {1, 0, 1, 1} gives the map {0, -1, 1, 2}.
    XIndexMap map(items.size(), -1);
    size_t w = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (keep[i])
        {
            map[i] = int(w);
            items[w++] = items[i];
        }
    items.resize(w);
    return map;
}
} // namespace

// The size of the longest list, not the sum of them.
long long XPolyMesh::Elements() const
{
    return std::max({(long long)m_Points.size(), (long long)m_Edges.size(), (long long)NumFaces(),
                     (long long)m_FaceVerts.size()});
}

int XPolyMesh::FindUVSet(const std::string& name) const
{
    for (size_t s = 0; s < m_UVSets.size(); ++s)
        if (m_UVSets[s].m_Name == name)
            return int(s);
    return -1;
}

// The corner list starts at full length with -1, no UV, because a set must have one entry per face
// corner even while nothing is mapped.
int XPolyMesh::AddUVSet(const std::string& name)
{
    XPolyUVSet set;
    set.m_Name = name;
    set.m_CornerUVs.assign(m_FaceVerts.size(), -1);
    m_UVSets.push_back(std::move(set));
    // A mesh with UV sets must have a current one, so the first set added takes that role.
    if (m_CurrentUVSet < 0)
        m_CurrentUVSet = 0;
    return int(m_UVSets.size()) - 1;
}

// The smaller index goes in the upper 32 bits, so both directions share a key: (7, 3) and (3, 7)
// both give 3 << 32 | 7. The casts through uint32_t keep a sign from spreading into the upper
// half.
uint64_t XPolyMesh::Key(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// Gives the UV at t between u0 and u1, made once per pair, so faces that share both UVs along an
// edge also share the new one. The pair is ordered, so callers must pass it in the edge's own
// direction. A corner without a UV gives -1 and makes nothing.
int SplitUV(XPolyUVSet& set, XSplitUVs& made, int u0, int u1, double t)
{
    if (u0 < 0 || u1 < 0)
        return -1;
    auto found = made.emplace(std::make_pair(u0, u1), int(set.m_UVs.size()));
    if (found.second)
    {
        // Copied, not referenced, because the push_back may move the list.
        const XVec2 p = set.m_UVs[size_t(u0)], q = set.m_UVs[size_t(u1)];
        set.m_UVs.push_back({p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t});
    }
    return found.first->second;
}

// Looks up the edge between two vertices in either direction through an index that is brought up
// to date on demand. A hit is checked against the edge itself, but a miss is taken as it is, so
// code that changes an edge's ends must fix or clear the index.
int XPolyMesh::FindEdge(int a, int b) const
{
    // Appended edges are indexed as they come; a shrunk list means another edit ran.
    if (m_Indexed > m_Edges.size())
    {
        m_EdgeIndex.clear();
        m_Indexed = 0;
    }
    // emplace leaves an existing key alone, so of two edges on the same pair the first is found.
    for (; m_Indexed < m_Edges.size(); ++m_Indexed)
        m_EdgeIndex.emplace(Key(m_Edges[m_Indexed].m_From, m_Edges[m_Indexed].m_To), int(m_Indexed));
    auto it = m_EdgeIndex.find(Key(a, b));
    if (it == m_EdgeIndex.end())
        return -1;
    // An edge rewritten in place since it was indexed no longer joins a and b.
    const XPolyEdge& e = m_Edges[size_t(it->second)];
    if (Key(e.m_From, e.m_To) != Key(a, b))
    {
        m_EdgeIndex.clear();
        m_Indexed = 0;
        // This repeats once at most: after the rebuild every entry matches its edge.
        return FindEdge(a, b);
    }
    return it->second;
}

// Everything is checked before the first write, so a return of -1 leaves the mesh unchanged.
// Without sides, edges are looked up by their ends; with sides, a -1 there asks for a new edge
// even where one already joins the two vertices. smooth applies to edges made here, and existing
// ones keep theirs.
int XPolyMesh::AddFace(const std::vector<int>& verts, bool smooth, const std::vector<std::vector<int>>& uvs,
                       const std::vector<int>* sides)
{
    const size_t n = verts.size();
    if (n < 3 || (sides && sides->size() != n))
        return -1;
    for (size_t k = 0; k < n; ++k)
    {
        if (verts[k] < 0 || verts[k] >= NumPoints())
            return -1;
        for (size_t j = 0; j < k; ++j)
            if (verts[j] == verts[k])
                return -1;
    }
    for (size_t s = 0; s < uvs.size() && s < m_UVSets.size(); ++s)
    {
        // An empty list leaves the face unmapped in that set, and lists beyond the mesh's sets are
        // ignored.
        if (uvs[s].empty())
            continue;
        if (uvs[s].size() != n)
            return -1;
        for (int uv : uvs[s])
            if (uv < -1 || uv >= int(m_UVSets[s].m_UVs.size()))
                return -1;
    }
    if (sides)
        for (size_t k = 0; k < n; ++k)
        {
            const int e = (*sides)[k];
            // A given edge must join the corner and the next one, in either direction.
            if (e < -1 || e >= NumEdges() ||
                (e >= 0 && Key(m_Edges[size_t(e)].m_From, m_Edges[size_t(e)].m_To) !=
                               Key(verts[k], verts[(k + 1) % n])))
                return -1;
        }
    for (size_t k = 0; k < n; ++k)
    {
        const int a = verts[k], b = verts[(k + 1) % n];
        int e = sides ? (*sides)[k] : FindEdge(a, b);
        if (e < 0)
        {
            e = NumEdges();
            m_Edges.push_back({a, b, smooth});
        }
        // A side is stored as e when it runs from the edge's m_From, else as -e - 1. The extra 1
        // keeps edge 0 apart in both directions: forward 0, reversed -1.
        m_FaceEdges.push_back(m_Edges[size_t(e)].m_From == a ? e : -e - 1);
        m_FaceVerts.push_back(a);
    }
    // Runs over all the mesh's sets, not just those passed in, since each corner list must grow
    // with the faces.
    for (size_t s = 0; s < m_UVSets.size(); ++s)
        for (size_t k = 0; k < n; ++k)
            m_UVSets[s].m_CornerUVs.push_back(s < uvs.size() && !uvs[s].empty() ? uvs[s][k] : -1);
    if (!m_LockedNormals.empty())
        m_LockedNormals.resize(m_FaceVerts.size(), {kNormalUnset, 0, 0});
    // m_FaceStart has one entry more than there are faces; the end of this face is the start of
    // the next.
    m_FaceStart.push_back(NumCorners());
    return NumFaces() - 1;
}

// Puts a vertex at t along edge e and returns it. e keeps its index as the half at m_From, and the
// other half is appended. Faces keep their number and order, so the groups need no change, but
// each face on the edge gains a corner, which is why the corner lists are rebuilt for the whole
// mesh.
int XPolyMesh::SplitEdge(int e, double t, std::vector<char>* seams)
{
    assert(e >= 0 && e < NumEdges());
    // A copy, because the old end is still needed after the edge is changed and the list may move.
    const XPolyEdge old = m_Edges[size_t(e)];
    const XVec3& a = m_Points[size_t(old.m_From)];
    const XVec3& b = m_Points[size_t(old.m_To)];
    const int v = NumPoints();
    m_Points.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t});
    const int tail = NumEdges();
    m_Edges[size_t(e)].m_To = v;
    m_Edges.push_back({v, old.m_To, old.m_Smooth});
    // e now joins other vertices: FindEdge would miss it under its new pair.
    if (size_t(e) < m_Indexed)
    {
        m_EdgeIndex.erase(Key(old.m_From, old.m_To));
        m_EdgeIndex.emplace(Key(old.m_From, v), e);
    }

    // Rebuild the corner lists with the new corner after each use of e.
    std::vector<int> start{0}, verts, edges;
    std::vector<std::vector<int>> uvs(m_UVSets.size());
    std::vector<std::array<float, 3>> normals;
    std::vector<XSplitUVs> made(m_UVSets.size()); // (uv at from, uv at to) -> new uv
    for (int f = 0; f < NumFaces(); ++f)
    {
        const int begin = FaceBegin(f), n = FaceSize(f);
        for (int k = 0; k < n; ++k)
        {
            const int c = begin + k, next = begin + (k + 1) % n;
            const int fe = m_FaceEdges[size_t(c)];
            verts.push_back(m_FaceVerts[size_t(c)]);
            for (size_t s = 0; s < m_UVSets.size(); ++s)
                uvs[s].push_back(m_UVSets[s].m_CornerUVs[size_t(c)]);
            if (!m_LockedNormals.empty())
                normals.push_back(m_LockedNormals[size_t(c)]);
            if (fe != e && fe != -e - 1)
            {
                edges.push_back(fe);
                continue;
            }
            // Forward: from -> v on e, v -> to on the tail. Reversed: to -> v on the tail, v -> from on e.
            const bool forward = fe == e;
            // With e = 4 and tail = 9, a side stored as 4 becomes 4, 9 and one stored as -5
            // becomes -10, -5.
            edges.push_back(forward ? e : -tail - 1);
            verts.push_back(v);
            edges.push_back(forward ? tail : -e - 1);
            for (size_t s = 0; s < m_UVSets.size(); ++s)
            {
                XPolyUVSet& set = m_UVSets[s];
                int u0 = set.m_CornerUVs[size_t(c)], u1 = set.m_CornerUVs[size_t(next)];
                // Turned to the edge's direction, so that the face on the other side asks SplitUV
                // for the same pair and the same t.
                if (!forward)
                    std::swap(u0, u1);
                const int id = SplitUV(set, made[s], u0, u1, t);
                uvs[s].push_back(id);
            }
            // The new corner has no locked normal, but needs an entry to keep the list in step.
            if (!m_LockedNormals.empty())
                normals.push_back({kNormalUnset, 0, 0});
        }
        start.push_back(int(verts.size()));
    }
    m_FaceStart.swap(start);
    m_FaceVerts.swap(verts);
    m_FaceEdges.swap(edges);
    for (size_t s = 0; s < m_UVSets.size(); ++s)
        m_UVSets[s].m_CornerUVs.swap(uvs[s]);
    if (!m_LockedNormals.empty())
        m_LockedNormals.swap(normals);
    if (seams)
    {
        seams->resize(m_UVSets.size(), 0);
        // More than one pair means that the faces on this edge use different UVs along it, a seam
        // in that set. Flags are set and not cleared, so one vector can gather the seams of
        // several splits.
        for (size_t s = 0; s < m_UVSets.size(); ++s)
            if (made[s].size() > 1)
                (*seams)[s] = 1;
    }
    return v;
}

// Closes up the corner lists in place, with the surviving faces in their old order. Edges and
// points stay even when no face uses them any more; RemoveUnused drops those.
void XPolyMesh::RemoveFaces(const std::vector<char>& remove, XIndexMap* faceMap)
{
    assert(int(remove.size()) == NumFaces());
    XIndexMap map(size_t(NumFaces()), -1);
    // The new starts go to a separate list because FaceBegin still reads the old ones during the
    // loop.
    std::vector<int> start{0};
    size_t w = 0;
    for (int f = 0; f < NumFaces(); ++f)
    {
        if (remove[size_t(f)])
            continue;
        map[size_t(f)] = int(start.size()) - 1;
        for (int c = FaceBegin(f); c < FaceBegin(f + 1); ++c, ++w)
        {
            m_FaceVerts[w] = m_FaceVerts[size_t(c)];
            m_FaceEdges[w] = m_FaceEdges[size_t(c)];
            for (XPolyUVSet& set : m_UVSets)
                set.m_CornerUVs[w] = set.m_CornerUVs[size_t(c)];
            if (!m_LockedNormals.empty())
                m_LockedNormals[w] = m_LockedNormals[size_t(c)];
        }
        start.push_back(int(w));
    }
    m_FaceStart.swap(start);
    m_FaceVerts.resize(w);
    m_FaceEdges.resize(w);
    for (XPolyUVSet& set : m_UVSets)
        set.m_CornerUVs.resize(w);
    if (!m_LockedNormals.empty())
        m_LockedNormals.resize(w);
    RenumberGroups(map);
    if (faceMap)
        faceMap->swap(map);
}

// A face goes as soon as one of its corners does. The steps run from faces to edges to points, so
// that nothing left refers to an item dropped in the next step.
void XPolyMesh::RemoveVertices(const std::vector<char>& remove, XIndexMap* vertexMap, XIndexMap* edgeMap,
                               XIndexMap* faceMap)
{
    assert(int(remove.size()) == NumPoints());
    std::vector<char> faces(size_t(NumFaces()), 0);
    for (int f = 0; f < NumFaces(); ++f)
        for (int c = FaceBegin(f); c < FaceBegin(f + 1); ++c)
            faces[size_t(f)] |= remove[size_t(m_FaceVerts[size_t(c)])];
    RemoveFaces(faces, faceMap);

    // Edges of a removed vertex go whether or not a face used them.
    std::vector<char> keepEdges(m_Edges.size()), keepPoints(m_Points.size());
    // An edge stays if both its ends stay, even when the faces beside it are gone.
    for (size_t e = 0; e < m_Edges.size(); ++e)
        keepEdges[e] = !remove[size_t(m_Edges[e].m_From)] && !remove[size_t(m_Edges[e].m_To)];
    XIndexMap edges = KeepMarked(m_Edges, keepEdges);
    RenumberFaceEdges(edges);
    for (size_t v = 0; v < m_Points.size(); ++v)
        keepPoints[v] = !remove[v];
    XIndexMap points = KeepMarked(m_Points, keepPoints);
    RenumberPoints(points);
    if (vertexMap)
        vertexMap->swap(points);
    if (edgeMap)
        edgeMap->swap(edges);
}

// Drops edges that no face side names and, when vertices is set, points that are then unused.
// Without it the function returns early and vertexMap is left as it was.
void XPolyMesh::RemoveUnused(bool vertices, XIndexMap* edgeMap, XIndexMap* vertexMap)
{
    std::vector<char> used(m_Edges.size(), 0);
    for (int fe : m_FaceEdges)
        used[size_t(fe >= 0 ? fe : -fe - 1)] = 1;
    XIndexMap edges = KeepMarked(m_Edges, used);
    RenumberFaceEdges(edges);
    if (edgeMap)
        edgeMap->swap(edges);
    if (!vertices)
        return;
    XIndexMap points;
    // Done after the edges, since an edge still in the list counts as a use of its two points.
    CompactPoints(points);
    if (vertexMap)
        vertexMap->swap(points);
}

// Faces that map to -1 or lie outside the map leave their group, and a group that loses all its
// faces stays with an empty list. With the map {0, -1, 1}, the group {1, 2} becomes {1}. The order
// is kept, so an ascending list stays ascending under a map that keeps the order of faces.
void XPolyMesh::RenumberGroups(const XIndexMap& faceMap)
{
    for (XFaceGroup& g : m_Groups)
    {
        std::vector<int> kept;
        for (int f : g.m_Faces)
            if (f >= 0 && f < int(faceMap.size()) && faceMap[size_t(f)] >= 0)
                kept.push_back(faceMap[size_t(f)]);
        g.m_Faces.swap(kept);
    }
    // m_CornerStartFaces holds face indices too, so it needs the same renumbering.
    std::vector<int> kept;
    for (int f : m_CornerStartFaces)
        if (f >= 0 && f < int(faceMap.size()) && faceMap[size_t(f)] >= 0)
            kept.push_back(faceMap[size_t(f)]);
    m_CornerStartFaces.swap(kept);
    if (m_CornerStartFaces.empty())
        m_CornersNumberedBy.clear(); // every face whose start was ours is gone
}

void XPolyMesh::CompactPoints(XIndexMap& points)
{
    std::vector<char> used(m_Points.size(), 0);
    for (int v : m_FaceVerts)
        used[size_t(v)] = 1;
    // Loose edges hold on to their points: dropping one would leave the edge with an end of -1.
    for (const XPolyEdge& e : m_Edges)
        used[size_t(e.m_From)] = used[size_t(e.m_To)] = 1;
    points = KeepMarked(m_Points, used);
    RenumberPoints(points);
}

// Renumbers the edge and keeps the direction. An edge that a face still uses must not be dropped
// by the map: a forward side would turn into -1, which reads as edge 0 reversed.
void XPolyMesh::RenumberFaceEdges(const XIndexMap& edges)
{
    for (int& fe : m_FaceEdges)
        fe = fe >= 0 ? edges[size_t(fe)] : -edges[size_t(-fe - 1)] - 1;
}

// A vertex that a corner or an edge still names must have a new index in the map, since the
// results are stored unchecked.
void XPolyMesh::RenumberPoints(const XIndexMap& points)
{
    for (int& v : m_FaceVerts)
        v = points[size_t(v)];
    for (XPolyEdge& e : m_Edges)
        e.m_From = points[size_t(e.m_From)], e.m_To = points[size_t(e.m_To)];
    // the index is keyed by vertex pairs, which have just been renumbered
    m_EdgeIndex.clear();
    m_Indexed = 0;
}

// The UVs that stay keep their order; compare RenumberUVsByUse, which also reorders them.
void XPolyMesh::RemoveUnusedUVs(int s, XIndexMap* uvMap)
{
    XPolyUVSet& set = m_UVSets[size_t(s)];
    std::vector<char> used(set.m_UVs.size(), 0);
    for (int uv : set.m_CornerUVs)
        if (uv >= 0)
            used[size_t(uv)] = 1;
    XIndexMap map = KeepMarked(set.m_UVs, used);
    for (int& uv : set.m_CornerUVs)
        if (uv >= 0)
            uv = map[size_t(uv)];
    if (uvMap)
        uvMap->swap(map);
}

// Numbers UVs in the order the corners first use them and returns how many were dropped. With 6
// UVs and corners {5, 2, 5, 0}, the corners become {0, 1, 0, 2}, the list holds old 5, 2 and 0,
// and the result is 3.
int XPolyMesh::RenumberUVsByUse(int s)
{
    XPolyUVSet& set = m_UVSets[size_t(s)];
    XIndexMap map(set.m_UVs.size(), -1);
    std::vector<XVec2> uvs;
    for (int& uv : set.m_CornerUVs)
        if (uv >= 0)
        {
            if (map[size_t(uv)] < 0)
            {
                map[size_t(uv)] = int(uvs.size());
                uvs.push_back(set.m_UVs[size_t(uv)]);
            }
            uv = map[size_t(uv)];
        }
    const int unused = int(set.m_UVs.size() - uvs.size());
    set.m_UVs.swap(uvs);
    return unused;
}

// Renames each vertex v to target[v]; a vertex that stays names itself. The names are applied once
// and chains are not followed: with 3 to 2 and 2 to 1, corners at 3 end at 2. No position changes,
// so merged corners land on the target's point.
void XPolyMesh::MergeVertices(const std::vector<int>& target, XIndexMap* vertexMap)
{
    assert(int(target.size()) == NumPoints());
    // Corners renamed; a corner equal to the one before it goes (and its UV with it), so the
    // first corner of each run stays.
    std::vector<int> start{0}, verts;
    std::vector<std::vector<int>> uvs(m_UVSets.size());
    std::vector<std::array<float, 3>> normals;
    std::vector<int> faceMap(size_t(NumFaces()), -1);
    std::vector<int> leaving; // per kept corner, the old corner whose edge leaves its run
    for (int f = 0; f < NumFaces(); ++f)
    {
        const size_t mark = verts.size();
        const int begin = FaceBegin(f), n = FaceSize(f);
        for (int k = 0; k < n; ++k)
        {
            const int c = begin + k;
            const int v = target[size_t(m_FaceVerts[size_t(c)])];
            const int previous = target[size_t(m_FaceVerts[size_t(begin + (k + n - 1) % n)])];
            // Compared with the corner before it, cyclically, so a run that crosses the end of the
            // face also keeps its true first corner.
            if (v == previous)
                continue;
            int last = k;
            while (last - k < n - 1 && target[size_t(m_FaceVerts[size_t(begin + (last + 1) % n)])] == v)
                ++last;
            // In a face 4, 5, 6, 7 with 5 renamed to 4, the run is corners 0 and 1. Corner 0
            // stays, but the side towards 6 belonged to corner 1, so 1 is noted. The modulo
            // handles a run that wraps: with 4 renamed to 7 instead, corner 3 stays and last = 4
            // becomes 0.
            leaving.push_back(begin + last % n);
            verts.push_back(v);
            for (size_t s = 0; s < m_UVSets.size(); ++s)
                uvs[s].push_back(m_UVSets[s].m_CornerUVs[size_t(c)]);
            if (!m_LockedNormals.empty())
                normals.push_back(m_LockedNormals[size_t(c)]);
        }
        // A face left with fewer than three corners goes, and the lists are cut back to where it
        // began. Its map entry stays -1.
        if (verts.size() - mark < 3)
        {
            verts.resize(mark);
            leaving.resize(mark);
            for (auto& u : uvs)
                u.resize(mark);
            if (!m_LockedNormals.empty())
                normals.resize(mark);
            continue;
        }
        faceMap[size_t(f)] = int(start.size()) - 1;
        start.push_back(int(verts.size()));
    }
    // Edges renamed; of the edges that the merge brings onto the same pair of ends the first
    // stays, in order, hard if either was. Two edges that joined the same ends before (a face
    // appended against a border) and whose ends stay are both kept.
    std::vector<XPolyEdge> edges;
    std::vector<char> moved;
    XIndexMap edgeMap(m_Edges.size(), -1);
    std::unordered_map<uint64_t, int> index;
    for (size_t i = 0; i < m_Edges.size(); ++i)
    {
        const XPolyEdge& e = m_Edges[i];
        const int a = target[size_t(e.m_From)], b = target[size_t(e.m_To)];
        // An edge inside a merged group has shrunk to a point; its map entry stays -1.
        if (a == b)
            continue;
        const char move = a != e.m_From || b != e.m_To;
        auto found = index.emplace(Key(a, b), int(edges.size()));
        // A second edge on the same pair is folded into the first if one of the two changed its
        // ends in this merge.
        if (!found.second && (move || moved[size_t(found.first->second)]))
        {
            edgeMap[i] = found.first->second;
            edges[size_t(edgeMap[i])].m_Smooth &= e.m_Smooth;
            continue;
        }
        edgeMap[i] = int(edges.size());
        edges.push_back({a, b, e.m_Smooth});
        moved.push_back(move);
    }
    // each kept corner takes the renamed edge that leaves its run
    std::vector<int> faceEdges(verts.size());
    for (size_t c = 0; c < verts.size(); ++c)
    {
        const int fe = m_FaceEdges[size_t(leaving[c])];
        const int e = edgeMap[size_t(fe >= 0 ? fe : -fe - 1)];
        assert(e >= 0);
        // The direction is worked out again, because the edge that survived may run the opposite
        // way to the one the face used before.
        faceEdges[c] = edges[size_t(e)].m_From == verts[c] ? e : -e - 1;
    }
    m_FaceStart.swap(start);
    m_FaceVerts.swap(verts);
    m_FaceEdges.swap(faceEdges);
    for (size_t s = 0; s < m_UVSets.size(); ++s)
        m_UVSets[s].m_CornerUVs.swap(uvs[s]);
    if (!m_LockedNormals.empty())
        m_LockedNormals.swap(normals);
    RenumberGroups(faceMap);
    m_Edges.swap(edges);
    // Cleared before anything can call FindEdge, because the indexed positions belong to the old
    // edge list.
    m_EdgeIndex.clear();
    m_Indexed = 0;
    // Edges that just the dropped faces used go here, as do those that were loose before.
    RemoveUnused(false);

    // Vertices no corner and no edge uses are the merged ones (and any loose before).
    XIndexMap points;
    CompactPoints(points);
    if (vertexMap)
    {
        vertexMap->assign(target.size(), -1);
        // A merged vertex gets the new index of its target, or -1 if nothing uses that target.
        for (size_t v = 0; v < target.size(); ++v)
            (*vertexMap)[v] = points[size_t(target[v])];
    }
}

// Works out the sides again from m_FaceStart and m_FaceVerts, which must be right already. Edges
// that exist are found and keep their index and smoothness, missing ones are appended with smooth,
// and edges that no face uses stay.
void XPolyMesh::RebuildFaceEdges(bool smooth)
{
    m_FaceEdges.resize(m_FaceVerts.size());
    for (int f = 0; f < NumFaces(); ++f)
    {
        const int begin = FaceBegin(f), n = FaceSize(f);
        for (int k = 0; k < n; ++k)
        {
            const int a = m_FaceVerts[size_t(begin + k)], b = m_FaceVerts[size_t(begin + (k + 1) % n)];
            int e = FindEdge(a, b);
            if (e < 0)
            {
                e = NumEdges();
                m_Edges.push_back({a, b, smooth});
            }
            m_FaceEdges[size_t(begin + k)] = m_Edges[size_t(e)].m_From == a ? e : -e - 1;
        }
    }
}

// Takes a snapshot of which faces lie around each edge and vertex. Later edits of the mesh are not
// followed, so it has to be built again after them.
XMeshAdjacency::XMeshAdjacency(const XPolyMesh& mesh)
{
    // Counting sort of (element, face) pairs: faces come out ascending.
    auto build = [&](size_t count, bool edges, std::vector<int>& start, std::vector<int>& faces)
    {
        start.assign(count + 1, 0);
        auto element = [&](size_t c)
        {
            const int fe = mesh.m_FaceEdges[c];
            return edges ? size_t(fe >= 0 ? fe : -fe - 1) : size_t(mesh.m_FaceVerts[c]);
        };
        // Counted one place up, so that the running sum turns counts into starts: counts 2, 1, 3
        // are stored as {0, 2, 1, 3} and become {0, 2, 3, 6}. Element i then owns the range from
        // start[i] to start[i + 1].
        for (size_t c = 0; c < mesh.m_FaceVerts.size(); ++c)
            ++start[element(c) + 1];
        for (size_t i = 0; i < count; ++i)
            start[i + 1] += start[i];
        // A corner has one vertex and one edge leaving it, so both face lists are as long as the
        // corner list.
        faces.resize(mesh.m_FaceVerts.size());
        // A separate copy moves forward as the faces are written, and start itself stays intact
        // for the lookups.
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int f = 0; f < mesh.NumFaces(); ++f)
            for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
                faces[size_t(fill[element(size_t(c))]++)] = f;
    };
    build(mesh.m_Edges.size(), true, m_EdgeStart, m_EdgeFaces);
    build(mesh.m_Points.size(), false, m_VertexStart, m_VertexFaces);
}

// The pointer leads into this object's own list and holds count faces; it is valid as long as the
// object is. A face that uses the edge twice is listed twice.
const int* XMeshAdjacency::EdgeFaces(int e, int& count) const
{
    count = m_EdgeStart[size_t(e) + 1] - m_EdgeStart[size_t(e)];
    return m_EdgeFaces.data() + m_EdgeStart[size_t(e)];
}

const int* XMeshAdjacency::VertexFaces(int v, int& count) const
{
    count = m_VertexStart[size_t(v) + 1] - m_VertexStart[size_t(v)];
    return m_VertexFaces.data() + m_VertexStart[size_t(v)];
}

// Stops at the first rule broken and gives it as the reason. The order matters, since later checks
// index with what earlier ones have proved. reason is left alone when the mesh passes.
bool CheckPolyMesh(const XPolyMesh& mesh, std::string& reason, bool manifold)
{
    auto fail = [&](const char* why)
    {
        reason = why;
        return false;
    };
    const size_t corners = mesh.m_FaceVerts.size();
    if (mesh.m_FaceStart.empty() || mesh.m_FaceStart[0] != 0 || size_t(mesh.m_FaceStart.back()) != corners ||
        mesh.m_FaceEdges.size() != corners)
        return fail("the face lists disagree in length");
    // Together with a first start of 0 and a last one equal to the corner count, this proves that
    // the starts ascend and that the corner ranges below stay inside the lists.
    for (int f = 0; f < mesh.NumFaces(); ++f)
        if (mesh.FaceSize(f) < 3)
            return fail("a face has fewer than three corners");
    const long long points = (long long)mesh.m_Points.size(), edges = (long long)mesh.m_Edges.size();
    for (const XPolyEdge& e : mesh.m_Edges)
        if (e.m_From < 0 || e.m_From >= points || e.m_To < 0 || e.m_To >= points)
            return fail("an edge names a vertex that does not exist");
    std::vector<unsigned char> uses(manifold ? size_t(edges) : 0, 0); // bit 0 forward, bit 1 reversed
    for (int f = 0; f < mesh.NumFaces(); ++f)
    {
        const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f);
        for (int k = 0; k < n; ++k)
        {
            const int fe = mesh.m_FaceEdges[size_t(begin + k)];
            // Widened before the sign changes, because the lowest int has no positive counterpart
            // in int.
            const long long index = fe >= 0 ? fe : -(long long)fe - 1;
            if (index >= edges)
                return fail("a face names an edge that does not exist");
            const XPolyEdge& edge = mesh.m_Edges[size_t(index)];
            const int from = fe >= 0 ? edge.m_From : edge.m_To, to = fe >= 0 ? edge.m_To : edge.m_From;
            // This also proves the corner's vertex index valid, as it equals an edge end that was
            // checked above.
            if (from != mesh.m_FaceVerts[size_t(begin + k)] ||
                to != mesh.m_FaceVerts[size_t(begin + (k + 1) % n)])
                return fail("a face's edges do not follow its corners");
            if (manifold)
            {
                const unsigned char bit = fe >= 0 ? 1 : 2;
                // Neighbours with the same orientation run along their shared edge in opposite
                // directions, so one use each way is the most a manifold edge can have. A third
                // face, or a flipped neighbour, repeats a direction.
                if (uses[size_t(index)] & bit)
                    return fail("an edge is used twice in one direction");
                uses[size_t(index)] |= bit;
            }
        }
    }
    for (const XPolyUVSet& set : mesh.m_UVSets)
    {
        if (set.m_CornerUVs.size() != corners)
            return fail("a UV set's corner list disagrees with the faces");
        for (int uv : set.m_CornerUVs)
            if (uv < -1 || (uv >= 0 && size_t(uv) >= set.m_UVs.size()))
                return fail("a face names a UV that does not exist");
    }
    // -1 is allowed just for a mesh without UV sets.
    if (mesh.m_CurrentUVSet < -1 || mesh.m_CurrentUVSet >= int(mesh.m_UVSets.size()) ||
        (mesh.m_CurrentUVSet < 0 && !mesh.m_UVSets.empty()))
        return fail("the current UV set does not exist");
    if (!mesh.m_LockedNormals.empty() && mesh.m_LockedNormals.size() != corners)
        return fail("the locked normals disagree with the faces");
    for (const XFaceGroup& g : mesh.m_Groups)
        for (int f : g.m_Faces)
            if (f < 0 || f >= mesh.NumFaces())
                return fail("an object group names a face that does not exist");
    const std::vector<int>& starts = mesh.m_CornerStartFaces;
    if (starts.empty() != mesh.m_CornersNumberedBy.empty() || !std::is_sorted(starts.begin(), starts.end()) ||
        std::adjacent_find(starts.begin(), starts.end()) != starts.end() ||
        (!starts.empty() && (starts.front() < 0 || starts.back() >= mesh.NumFaces())))
        return fail("the faces whose first corner is ours are not faces of the mesh");
    // A tail that starts at the very end is accepted: it covers no vertices or no faces.
    if (!mesh.m_TailNumberedBy.empty() && (mesh.m_TailPoints < 0 || mesh.m_TailPoints > mesh.NumPoints() ||
                                           mesh.m_TailFaces < 0 || mesh.m_TailFaces > mesh.NumFaces()))
        return fail("the vertices and faces numbered by us are not those of the mesh");
    return true;
}

// Sums over the sides by Newell's method, so a face that isn't flat gets an averaged normal and no
// single corner decides. A unit square in the xy plane, counter-clockwise, sums to (0, 0, 2),
// twice its area, and gives (0, 0, 1). A face without area gives the zero vector, not a division
// by zero.
XVec3 FaceNormal(const XPolyMesh& mesh, int f)
{
    XVec3 n{0, 0, 0};
    const int begin = mesh.FaceBegin(f), count = mesh.FaceSize(f);
    for (int k = 0; k < count; ++k)
    {
        const XVec3& a = mesh.m_Points[size_t(mesh.m_FaceVerts[size_t(begin + k)])];
        const XVec3& c = mesh.m_Points[size_t(mesh.m_FaceVerts[size_t(begin + (k + 1) % count)])];
        n = {n[0] + (a[1] - c[1]) * (a[2] + c[2]), n[1] + (a[2] - c[2]) * (a[0] + c[0]),
             n[2] + (a[0] - c[0]) * (a[1] + c[1])};
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return length > 0 ? XVec3{n[0] / length, n[1] / length, n[2] / length} : n;
}

// The point is a row vector multiplied from the left, so the translation sits in m[12] to m[14]. A
// w of 0 counts as 1 to avoid dividing by zero.
XVec3 TransformPoint(const XVec3& p, const std::array<double, 16>& m)
{
    double q[4];
    for (int c = 0; c < 4; ++c)
        q[c] = p[0] * m[size_t(c)] + p[1] * m[size_t(4 + c)] + p[2] * m[size_t(8 + c)] + m[size_t(12 + c)];
    const double w = q[3] != 0 ? q[3] : 1;
    return {q[0] / w, q[1] / w, q[2] / w};
}

// Gauss-Jordan elimination on the matrix with the identity beside it: as the left half becomes the
// identity, the right half becomes the inverse. m is written at the end, so it keeps its values
// when the function returns false.
bool InvertMatrix(std::array<double, 16>& m)
{
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            a[i][j] = j < 4 ? m[size_t(i * 4 + j)] : (j - 4 == i ? 1 : 0);
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        // The largest entry left in the column becomes the pivot, which avoids dividing by a zero
        // on the diagonal and limits rounding errors.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // Written as a negated >= so that a NaN pivot fails too; a plain < would let it through.
        if (!(std::fabs(a[pivot][c]) >= 1e-300))
            return false;
        for (int j = 0; j < 8; ++j)
            std::swap(a[c][j], a[pivot][j]);
        const double inv = 1 / a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] *= inv;
        // The column is cleared above and below the pivot, so no back substitution is needed.
        for (int r = 0; r < 4; ++r)
            if (r != c)
            {
                const double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[size_t(i * 4 + j)] = a[i][j + 4];
    return true;
}

// A mark on the whole mesh outranks the tail. Otherwise, with m_TailPoints = 8, vertices 0 to 7
// give an empty name and those from 8 on give the tail's. The empty string is static because a
// reference to it is returned.
const std::string& XPolyMesh::PointNumberedBy(int v) const
{
    static const std::string none;
    return !m_NumberedBy.empty() ? m_NumberedBy : v >= m_TailPoints ? m_TailNumberedBy : none;
}

const std::string& XPolyMesh::FaceNumberedBy(int f) const
{
    static const std::string none;
    return !m_NumberedBy.empty() ? m_NumberedBy : f >= m_TailFaces ? m_TailNumberedBy : none;
}

// The first node to mark the mesh stays named: a later one finds the field filled and leaves it.
// The same holds for each UV set by itself.
void MarkNumberedBy(XPolyMesh& mesh, const std::string& node)
{
    if (mesh.m_NumberedBy.empty())
        mesh.m_NumberedBy = node;
    for (XPolyUVSet& set : mesh.m_UVSets)
        if (set.m_IdsNumberedBy.empty())
            set.m_IdsNumberedBy = node;
}

// Turns a doubt about some ids into a mark on the whole set, unless the set has one already, and
// then forgets the list. The name must be read before the two fields are cleared.
void MarkDoubtfulUVIdsWhole(XPolyUVSet& set)
{
    if (!set.m_DoubtfulIds.empty() && set.m_IdsNumberedBy.empty())
        set.m_IdsNumberedBy = set.m_DoubtfulIdsBy;
    set.m_DoubtfulIds.clear();
    set.m_DoubtfulIdsBy.clear();
}

// sets holds a flag per UV set, by index. It may be shorter or longer than the mesh's list, and
// sets without a flag stay as they are.
void MarkUVIdsNumberedBy(XPolyMesh& mesh, const std::vector<char>& sets, const std::string& node)
{
    for (size_t s = 0; s < sets.size() && s < mesh.m_UVSets.size(); ++s)
        if (sets[s] && mesh.m_UVSets[s].m_IdsNumberedBy.empty())
            mesh.m_UVSets[s].m_IdsNumberedBy = node;
}

// Adds an empty group when the id is new. The reference leads into m_Groups, so adding another
// group may invalidate it.
XFaceGroup& XPolyMesh::GroupNamed(const std::string& id)
{
    for (XFaceGroup& group : m_Groups)
        if (group.m_Id == id)
            return group;
    m_Groups.push_back({id, {}});
    return m_Groups.back();
}

// children[f] lists the new faces that came from old face f and needs an entry for each face the
// groups name. A group whose faces have no children is still carried over, empty. Groups are
// appended without looking for the same id in out.
void CarryGroups(const std::vector<XFaceGroup>& groups, const std::vector<std::vector<int>>& children,
                 XPolyMesh& out)
{
    for (const XFaceGroup& group : groups)
    {
        XFaceGroup moved{group.m_Id, {}};
        for (int f : group.m_Faces)
            moved.m_Faces.insert(moved.m_Faces.end(), children[size_t(f)].begin(), children[size_t(f)].end());
        // Children of one face may lie far apart: faces 2 and 3 with children {2, 5, 6, 7} and {3}
        // arrive as 2, 5, 6, 7, 3.
        std::sort(moved.m_Faces.begin(), moved.m_Faces.end());
        out.m_Groups.push_back(std::move(moved));
    }
}
