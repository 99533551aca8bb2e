// One editable polygon mesh in Maya's numbering: what every history node reads and writes,
// and what a shape's own data is read into. Standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

using XVec3 = std::array<double, 3>;
using XVec2 = std::array<double, 2>;

struct XPolyEdge
{
    int m_From;
    int m_To;
    bool m_Smooth; // false = hard edge
};

struct XPolyUVSet
{
    std::string m_Name;
    std::vector<XVec2> m_UVs;
    std::vector<int> m_CornerUVs; // per face corner, -1 for none; always one per corner
    // The node that numbered these UV ids by a rule of ours rather than Maya's (a layout, a
    // projection whose order no file shows); empty while the ids are Maya's. The UVs are right
    // for every corner either way, but no later node may address them by id.
    std::string m_IdsNumberedBy;
    // Ids in doubt while m_IdsNumberedBy is empty, ascending: numbered by m_DoubtfulIdsBy by a
    // rule of ours, the rest Maya's (a cut that parts a UV in more ways than any file shows).
    // Only nodes that keep it see it (XNodeEvaluator::m_KeepsDoubtfulUVIds); any other gets it
    // as a mark of the whole set.
    std::vector<int> m_DoubtfulIds;
    std::string m_DoubtfulIdsBy;
};

struct XFaceGroup
{
    std::string m_Id;         // the groupId node that names the object group
    std::vector<int> m_Faces; // ascending, no repeats
};

// Old index -> new index, -1 for an element removed.
using XIndexMap = std::vector<int>;

// The edge a corner's signed edge names (e >= 0 forward, -e-1 reversed).
inline int EdgeOf(int signedEdge)
{
    return signedEdge >= 0 ? signedEdge : -signedEdge - 1;
}

// The root of i in a union-find forest over parent, halving the path on the way.
inline int Root(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// A locked normal's x at or above this marks a corner whose normal is not locked.
constexpr float kNormalUnset = 1e20f;

class XPolyMesh
{
  public:
    std::vector<XVec3> m_Points;     // object space, centimetres
    std::vector<XPolyEdge> m_Edges;  // in Maya's edge order
    std::vector<int> m_FaceStart{0}; // face f has corners m_FaceStart[f] .. m_FaceStart[f + 1] - 1
    std::vector<int> m_FaceVerts;    // per corner; counter-clockwise seen from outside
    std::vector<int> m_FaceEdges;    // per corner, the edge to the next corner: e >= 0 forward, -e-1 reversed
    std::vector<XPolyUVSet> m_UVSets;
    int m_CurrentUVSet = -1;                           // -1 only when there is no set
    std::vector<std::array<float, 3>> m_LockedNormals; // per corner, or empty for none locked
    std::vector<XFaceGroup> m_Groups;
    // The node that numbered the vertices, edges and faces by a rule of ours rather than Maya's
    // (a boolean, whose numbering no file can show); empty while they are Maya's. Such a mesh is
    // right as a shape, but nothing later may address its components by index.
    std::string m_NumberedBy;
    // As m_NumberedBy for the edges alone, where the points and faces are shown to be Maya's.
    std::string m_EdgesNumberedBy;
    // The node that chose where the faces of m_CornerStartFaces start (their first corner) by a
    // rule of ours, their corners' cycle and every vertex, edge and face number being Maya's
    // (the shell of a whole open mesh extruded). Addressing those by index is sound; whatever
    // walks those faces' corners from their start to number what it makes is not, and turns
    // this into m_NumberedBy. Empty, with no faces, while every start is Maya's.
    std::string m_CornersNumberedBy;
    std::vector<int> m_CornerStartFaces; // ascending; carried through every face removal
    // The node that numbered by a rule of ours only what it appended: the vertices from
    // m_TailPoints on and the faces from m_TailFaces on (a mirror's copies of some faces), and
    // every edge; the vertices and faces below keep Maya's numbers and may be addressed by index.
    // An operation that may renumber turns this into m_NumberedBy. Empty while there is no tail.
    std::string m_TailNumberedBy;
    int m_TailPoints = 0;
    int m_TailFaces = 0;

    int NumPoints() const { return int(m_Points.size()); }
    int NumEdges() const { return int(m_Edges.size()); }
    int NumFaces() const { return int(m_FaceStart.size()) - 1; }
    int NumCorners() const { return int(m_FaceVerts.size()); }
    int FaceBegin(int f) const { return m_FaceStart[f]; }
    int FaceSize(int f) const { return m_FaceStart[f + 1] - m_FaceStart[f]; }
    // The node whose rule of ours numbered vertex v / face f (m_NumberedBy, else the tail's),
    // else empty.
    const std::string& PointNumberedBy(int v) const;
    const std::string& FaceNumberedBy(int f) const;
    // Largest of the counts of points, edges, faces and corners: what the element limit bounds.
    long long Elements() const;

    // The set of that name, or -1.
    int FindUVSet(const std::string& name) const;
    // The face group of that groupId, added (with no faces) when there is none.
    XFaceGroup& GroupNamed(const std::string& id);
    // A new set with no UVs (every corner -1); returns its index. The first becomes current.
    int AddUVSet(const std::string& name);

    // The edge joining a and b in either direction, or -1. Uses an index kept while edges are
    // only appended; any other change to m_Edges rebuilds it on the next call.
    int FindEdge(int a, int b) const;

    // Appends a face over verts (at least three, in range, no vertex twice), finding its edges
    // or appending new ones with smoothness smooth. uvs holds, per set, a UV id per corner
    // (-1 none); sets beyond it get none. Returns the face, or -1 (nothing changed) when the
    // corners are bad. sides, when given, holds per corner the edge to the next corner, or -1
    // for a new one even where an edge already joins them (a face against a border edge it
    // does not share).
    int AddFace(const std::vector<int>& verts, bool smooth, const std::vector<std::vector<int>>& uvs = {},
                const std::vector<int>* sides = nullptr);

    // Puts a new vertex at t along edge e (0 at m_From): e now ends at it and a new edge,
    // appended, goes on to the old end. Every face along e gets a corner, and in each set a UV
    // between its neighbours' (one per distinct pair of ends). Returns the new vertex. seams,
    // when given, is sized to the sets and set in each where the edge's faces hold different
    // pairs (a seam), so that the edge got more than one new UV: no file shows Maya's order of
    // those, and the caller marks the set's ids.
    int SplitEdge(int e, double t, std::vector<char>* seams = nullptr);

    // Removes the faces marked (by face index), keeps the order of the rest; groups, UVs and
    // locked normals follow. Edges and vertices stay; see RemoveUnused.
    void RemoveFaces(const std::vector<char>& remove, XIndexMap* faceMap = nullptr);
    // Removes the vertices marked with every edge and face that uses one.
    void RemoveVertices(const std::vector<char>& remove, XIndexMap* vertexMap = nullptr,
                        XIndexMap* edgeMap = nullptr, XIndexMap* faceMap = nullptr);
    // Removes the edges no face uses, then (when vertices is set) the vertices no edge uses,
    // compacting both in order.
    void RemoveUnused(bool vertices, XIndexMap* edgeMap = nullptr, XIndexMap* vertexMap = nullptr);
    // Removes the UVs of a set that no corner uses, compacting the ids in order.
    void RemoveUnusedUVs(int set, XIndexMap* uvMap = nullptr);
    // Renumbers a set's UVs in the order the corners first use them, removing those none uses:
    // the ids of a mesh built afresh, face by face. Returns how many UVs were unused.
    int RenumberUVsByUse(int set);

    // Every vertex v becomes target[v] (target[target[v]] == target[v]); corners that come to
    // repeat the corner before them go, faces left with fewer than three corners go, edges that join
    // the same two vertices become the first of them, edges of one vertex go, and the vertices
    // no longer used are compacted away. vertexMap is old -> new.
    void MergeVertices(const std::vector<int>& target, XIndexMap* vertexMap = nullptr);

    // Recomputes every corner's signed edge from m_FaceVerts; edges missing are appended with
    // smoothness smooth. For edits that rewrite corners.
    void RebuildFaceEdges(bool smooth);

    // For edits that rewrite edges in place: FindEdge rebuilds its index on its next call.
    void EdgesRewritten() { m_EdgeIndex.clear(), m_Indexed = 0; }

  private:
    static uint64_t Key(int a, int b);
    // Removes the points no corner and no edge uses, renumbering the rest in order; points is
    // old -> new.
    void CompactPoints(XIndexMap& points);
    // Corners' signed edges / faces' and edges' vertices through old -> new maps that keep every
    // index in use.
    void RenumberFaceEdges(const XIndexMap& edges);
    void RenumberPoints(const XIndexMap& points);
    // Each group's faces, and m_CornerStartFaces, through faceMap (old -> new, -1 removed);
    // removed faces leave them.
    void RenumberGroups(const XIndexMap& faceMap);
    mutable std::unordered_map<uint64_t, int> m_EdgeIndex;
    mutable size_t m_Indexed = 0; // edges in m_EdgeIndex
};

// Every group of groups, its faces f replaced by children[f] (the faces made from f), into out.
void CarryGroups(const std::vector<XFaceGroup>& groups, const std::vector<std::vector<int>>& children,
                 XPolyMesh& out);

// Marks mesh as numbered by node (see m_NumberedBy), its UV sets' ids with it.
void MarkNumberedBy(XPolyMesh& mesh, const std::string& node);
// Turns a set's doubtful ids (XPolyUVSet::m_DoubtfulIds) into a mark of the whole set.
void MarkDoubtfulUVIdsWhole(XPolyUVSet& set);
// Marks the ids of each UV set flagged in sets (by set index) as numbered by node, where unmarked.
void MarkUVIdsNumberedBy(XPolyMesh& mesh, const std::vector<char>& sets, const std::string& node);

// UVs made along split edges, by the pair of UV ids at the edge's ends, so that faces sharing
// both ids share the new one too.
using XSplitUVs = std::map<std::pair<int, int>, int>;
// The UV at t from u0 to u1 in set, made once per pair; -1 when either end has none.
int SplitUV(XPolyUVSet& set, XSplitUVs& made, int u0, int u1, double t);

// Faces around edges and vertices, built when an operation asks for them.
class XMeshAdjacency
{
  public:
    explicit XMeshAdjacency(const XPolyMesh& mesh);
    // Faces using edge e / vertex v, ascending (a face twice only if it uses it twice).
    const int* EdgeFaces(int e, int& count) const;
    const int* VertexFaces(int v, int& count) const;

  private:
    std::vector<int> m_EdgeStart, m_EdgeFaces, m_VertexStart, m_VertexFaces;
};

// Every index in range, every face at least three corners with its edges joining them, each
// edge used at most once in each direction (manifold), UV and normal lists one per corner with
// ids in range, groups (and m_CornerStartFaces) inside the face count, the current set valid. A source
// shape's own data is checked with manifold false: Maya keeps edges of three faces.
bool CheckPolyMesh(const XPolyMesh& mesh, std::string& reason, bool manifold = true);

// Unit normal of face f by Newell's method (exact for planar loops, a fair average for
// others); zero for a degenerate face.
XVec3 FaceNormal(const XPolyMesh& mesh, int f);

// Points as row vectors times a row-major 4x4 matrix (translation in the last row), as Maya
// writes matrices; divided by w.
XVec3 TransformPoint(const XVec3& p, const std::array<double, 16>& m);
// Gauss-Jordan with partial pivoting; false (m unchanged) for a singular matrix.
bool InvertMatrix(std::array<double, 16>& m);
