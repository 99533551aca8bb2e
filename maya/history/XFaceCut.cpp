// The face cut shared by the split operations. Which part keeps the face's index, and that the
// new edge and face are appended, was read off real scenes (a cone cut ten times by polySplit,
// stored again with its history deleted; rings cut by polySplitRing checked by extrude boxes).
#include "maya/history/XFaceCut.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{

// Replaces the corners of face f by those listed (positions within the old face).
void RewriteFace(XPolyMesh& mesh, int f, const std::vector<int>& keep)
{
    const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f), m = int(keep.size());
    auto rewrite = [&](auto& list) {
        using T = typename std::decay_t<decltype(list)>::value_type;
        std::vector<T> part;
        part.reserve(size_t(m));
        for (int k : keep)
            part.push_back(list[size_t(begin + k)]);
        list.erase(list.begin() + begin, list.begin() + begin + n);
        list.insert(list.begin() + begin, part.begin(), part.end());
    };
    rewrite(mesh.m_FaceVerts);
    rewrite(mesh.m_FaceEdges);
    for (XPolyUVSet& set : mesh.m_UVSets)
        rewrite(set.m_CornerUVs);
    if (!mesh.m_LockedNormals.empty())
        rewrite(mesh.m_LockedNormals);
    for (size_t g = size_t(f) + 1; g < mesh.m_FaceStart.size(); ++g)
        mesh.m_FaceStart[g] -= n - m;
}

} // namespace

int CutFace(XPolyMesh& mesh, int f, int a, int b, double maxAngle)
{
    const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f);
    int ia = -1, ib = -1;
    for (int k = 0; k < n; ++k)
    {
        const int v = mesh.m_FaceVerts[size_t(begin + k)];
        if (v == a)
            ia = k;
        if (v == b)
            ib = k;
    }
    if (ia < 0 || ib < 0 || ia == ib || (ia + 1) % n == ib || (ib + 1) % n == ia)
        return -1;
    // The parts b .. a and a .. b as corner positions, each from the face's first corner when it
    // holds it, else from its last (a, b): a cone cut ten times and saved again shows this for
    // all but two of its twenty cut faces.
    auto part = [&](int lo, int hi) {
        std::vector<int> p;
        for (int k = lo;; k = (k + 1) % n)
        {
            p.push_back(k);
            if (k == hi)
                break;
        }
        size_t head = p.size() - 1;
        for (size_t j = 0; j < p.size(); ++j)
            if (p[j] == 0)
                head = j;
        std::rotate(p.begin(), p.begin() + std::ptrdiff_t(head), p.end());
        return p;
    };
    const std::vector<int> kept = part(ib, ia), made = part(ia, ib);

    // A face that meets a vertex twice cannot be cut into two simple parts.
    for (int j = 0; j < n; ++j)
        for (int k = j + 1; k < n; ++k)
            if (mesh.m_FaceVerts[size_t(begin + j)] == mesh.m_FaceVerts[size_t(begin + k)])
                return -1;

    // The new face's corners are taken before f is rewritten.
    std::vector<int> verts;
    std::vector<std::vector<int>> uvs(mesh.m_UVSets.size());
    std::vector<std::array<float, 3>> normals;
    for (int k : made)
    {
        verts.push_back(mesh.m_FaceVerts[size_t(begin + k)]);
        for (size_t s = 0; s < mesh.m_UVSets.size(); ++s)
            uvs[s].push_back(mesh.m_UVSets[s].m_CornerUVs[size_t(begin + k)]);
        if (!mesh.m_LockedNormals.empty())
            normals.push_back(mesh.m_LockedNormals[size_t(begin + k)]);
    }
    // Both parts keep their corners' edges but for the one closing each across the cut: from a
    // in the part kept, from b in the new one.
    const int edge = mesh.NumEdges();
    mesh.m_Edges.push_back({a, b, true});
    std::vector<int> edges;
    for (int k : made)
        edges.push_back(k == ib ? -edge - 1 : mesh.m_FaceEdges[size_t(begin + k)]);
    RewriteFace(mesh, f, kept);
    for (size_t j = 0; j < kept.size(); ++j)
        if (kept[j] == ia)
            mesh.m_FaceEdges[size_t(begin) + j] = edge;
    const int g = mesh.NumFaces();
    mesh.m_FaceVerts.insert(mesh.m_FaceVerts.end(), verts.begin(), verts.end());
    mesh.m_FaceEdges.insert(mesh.m_FaceEdges.end(), edges.begin(), edges.end());
    for (size_t s = 0; s < mesh.m_UVSets.size(); ++s)
        mesh.m_UVSets[s].m_CornerUVs.insert(mesh.m_UVSets[s].m_CornerUVs.end(), uvs[s].begin(), uvs[s].end());
    if (!mesh.m_LockedNormals.empty())
        mesh.m_LockedNormals.insert(mesh.m_LockedNormals.end(), normals.begin(), normals.end());
    mesh.m_FaceStart.push_back(mesh.NumCorners());
    for (XFaceGroup& group : mesh.m_Groups)
        for (int member : group.m_Faces)
            if (member == f)
            {
                group.m_Faces.push_back(g); // g is the largest face, so the list stays ascending
                break;
            }
    const XVec3 p = FaceNormal(mesh, f), q = FaceNormal(mesh, g);
    const double cosine = p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
    mesh.m_Edges[size_t(edge)].m_Smooth = cosine >= std::cos(maxAngle) - 1e-12;
    return g;
}
