// MESH records: positions and normals carried into world space, faces naming their
// materials by the numbers of the material registry.
#include "exporter/Mesh.h"

#include "exporter/Material.h"
#include "exporter/Name.h"
#include "exporter/Normal.h"

#include "common/FastStream.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnTransform.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <locale>
#include <string>
#include <vector>

MMatrix BuildTransform(const MObject& node)
{
    // A loop, not a recursion, so that no hierarchy is too deep for the stack; the products
    // are taken from the root down, in the order a recursion would take them.
    std::vector<MMatrix> chain;
    MFnTransform transform(node);
    chain.push_back(transform.transformationMatrix());
    while (transform.parentCount() > 0)
    {
        transform.setObject(transform.parent(0));
        chain.push_back(transform.transformationMatrix());
    }
    MMatrix world = chain.back();
    for (size_t k = chain.size() - 1; k-- > 0;)
        world = chain[k] * world;
    return world;
}

namespace
{
// A list of ids per corner as the faces are written from it: the mesh's own list, lent by the
// API, when every id in it lies in [0, limit); else `own`, a copy that gives 0 for each id
// outside and for each corner past the list's end (a corner without a UV takes the first).
// An id outside its array would make the record unreadable; a consistent mesh has none.
const int* CheckedIds(XSpan<int> list, std::size_t corners, unsigned limit, std::vector<int>& own)
{
    if (list.size() >= corners)
    {
        bool outside = false;
        for (std::size_t c = 0; c < corners; ++c)
            outside |= unsigned(list[c]) >= limit;
        if (!outside)
            return list.data();
    }
    own.resize(corners);
    for (std::size_t c = 0; c < corners; ++c)
        own[c] = c < list.size() && unsigned(list[c]) < limit ? list[c] : 0;
    return own.data();
}

// The polygons a record holds and their corners' ids, every one checked once here so that
// writing them checks nothing. Without points or normals no face could be written at all.
class XCorners
{
  public:
    XCorners(const XMeshArrays& mesh, unsigned V, unsigned N, unsigned T) : m_Start(mesh.m_FaceStart.data())
    {
        // the polygons up to the first whose offsets fall or run past the corner list
        const XSpan<int>& start = mesh.m_FaceStart;
        if (V > 0 && N > 0 && start.size() >= 2 && start[0] == 0)
            while (m_Polygons + 1 < start.size() && start[m_Polygons + 1] >= start[m_Polygons] &&
                   std::size_t(start[m_Polygons + 1]) <= mesh.m_CornerVertex.size())
                ++m_Polygons;
        const std::size_t corners = m_Polygons > 0 ? std::size_t(start[m_Polygons]) : 0;
        m_Vertex = CheckedIds(mesh.m_CornerVertex, corners, V, m_OwnVertex);
        m_Normal = CheckedIds(mesh.m_CornerNormal, corners, N, m_OwnNormal);
        if (T > 0)
            m_UV = CheckedIds(mesh.m_CornerUV, corners, T, m_OwnUV);
    }

    unsigned Polygons() const { return unsigned(m_Polygons); }
    // Polygon f's corners are First(f) .. First(f + 1) - 1, for f up to Polygons().
    int First(unsigned f) const { return m_Start[f]; }
    const int* Vertices() const { return m_Vertex; }
    const int* Normals() const { return m_Normal; }
    const int* UVs() const { return m_UV; } // null without UVs

  private:
    const int* m_Start;
    std::size_t m_Polygons = 0;
    const int* m_Vertex = nullptr;
    const int* m_Normal = nullptr;
    const int* m_UV = nullptr;
    std::vector<int> m_OwnVertex, m_OwnNormal, m_OwnUV; // copies where a list was not sound
};

// Newell's normal of polygon f: sound for concave and slightly non-planar outlines.
XVec3 FaceNormal(const std::vector<XVec3>& points, const XCorners& corners, unsigned f)
{
    XVec3 sum = {0, 0, 0};
    const int first = corners.First(f), end = corners.First(f + 1);
    for (int c = first; c < end; ++c)
    {
        const XVec3& a = points[corners.Vertices()[c]];
        const XVec3& b = points[corners.Vertices()[c + 1 < end ? c + 1 : first]];
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
    }
    return sum;
}

// p * W as written: the viewer reads 32-bit floats, and a larger value would stop its loader.
// The sums are MPoint * MMatrix's, in its order, with w = 1 and the unused fourth left out.
XVec3 WorldPoint(const double* point, const MMatrix& world, bool& replaced)
{
    const double(*a)[4] = world.matrix;
    const double x = point[0], y = point[1], z = point[2];
    const XVec3 p = {x * a[0][0] + y * a[1][0] + z * a[2][0] + a[3][0],
                     x * a[0][1] + y * a[1][1] + z * a[2][1] + a[3][1],
                     x * a[0][2] + y * a[1][2] + z * a[2][2] + a[3][2]};
    replaced = !(std::fabs(p.x) <= FLT_MAX && std::fabs(p.y) <= FLT_MAX && std::fabs(p.z) <= FLT_MAX);
    return replaced ? XVec3{0, 0, 0} : p;
}

// The matrix that carries normals along with points under p * W: the inverse transpose of
// W's 3 x 3 part, which keeps them perpendicular under non-uniform scale. A singular part
// has no inverse; its cofactor matrix still maps the normals of the faces that keep an area.
void NormalMatrix(const MMatrix& w, double n[3][3])
{
    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = w(r, c);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            n[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]; // cofactor
        }
    double det = a[0][0] * n[0][0] + a[0][1] * n[0][1] + a[0][2] * n[0][2];
    // Dividing by the determinant turns the cofactors into the inverse transpose; its sign
    // matters under a mirroring transform, its size does not, as the result is normalised.
    if (det < 0)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                n[r][c] = -n[r][c];
}
} // namespace

void OutputMesh(std::ofstream& out, const MObject& node)
{
    MFnMesh mesh(node);
    if (mesh.isIntermediateObject())
        return;
    // A dialog may have changed the user's locale. Only a stream in another locale is
    // re-imbued: doing so after a write error would disable its file buffer.
    if (!ClassicNumbers(out.getloc()))
        out.imbue(std::locale::classic());

    std::string name = SceneName(mesh.name());
    // Read in place: copies of these arrays would cost a million faces some 90 MB.
    XMeshArrays arrays;
    mesh.getArrays(arrays);
    const double* points = arrays.m_Points.data();
    const float* normals = arrays.m_Normals.data();
    const float* us = arrays.m_U.data();
    const float* vs = arrays.m_V.data();
    unsigned V = unsigned(arrays.m_Points.size() / 3), N = unsigned(arrays.m_Normals.size() / 3);
    unsigned T = unsigned(std::min(arrays.m_U.size(), arrays.m_V.size()));

    const XCorners corners(arrays, V, N, T);
    const int* const vertexOf = corners.Vertices();
    const int* const normalOf = corners.Normals();
    const int* const uvOf = corners.UVs();

    // Every piece still goes into `out`, gathered into few writes to its buffer.
    XInserter put(out);
    unsigned replacedNormals = 0, replacedPoints = 0;
    for (unsigned i = 0; i < mesh.parentCount(); ++i)
    {
        put << "MESH " << name << "\n\tVertexCount= " << int(V) << "\n\tNormalCount= " << int(N)
            << "\n\tTexCoordCount= " << int(T) << "\n\tFaceCount= " << int(corners.Polygons()) << "\n";

        MMatrix world = BuildTransform(mesh.parent(i));
        put << "\n\tVertices\n";
        for (unsigned v = 0; v < V; ++v)
        {
            bool replaced = false;
            const XVec3 p = WorldPoint(points + 3 * std::size_t(v), world, replaced);
            replacedPoints += replaced;
            put.Row(p.x, p.y, p.z);
        }

        // Normals as written: single precision, so the array takes half the room.
        double m[3][3];
        NormalMatrix(world, m);
        struct XFloat3
        {
            float x, y, z;
        };
        std::vector<XFloat3> worldNormals(N);
        std::vector<char> valid(N); // not vector<bool>: read once per corner
        unsigned invalid = 0;
        for (unsigned n = 0; n < N; ++n)
        {
            const float* a = normals + 3 * std::size_t(n);
            XVec3 b = {a[0] * m[0][0] + a[1] * m[1][0] + a[2] * m[2][0],
                       a[0] * m[0][1] + a[1] * m[1][1] + a[2] * m[2][1],
                       a[0] * m[0][2] + a[1] * m[1][2] + a[2] * m[2][2]};
            valid[n] = Normalise(b);
            invalid += !valid[n];
            worldNormals[n] = {float(b.x), float(b.y), float(b.z)};
        }
        // A normal that cannot be normalised takes the unit normal of the first face that
        // uses it, or +z when that face has no area either.
        if (invalid > 0)
        {
            std::vector<XVec3> worldPoints(V);
            for (unsigned v = 0; v < V; ++v)
            {
                bool replaced = false;
                worldPoints[v] = WorldPoint(points + 3 * std::size_t(v), world, replaced);
            }
            for (unsigned f = 0; f < corners.Polygons(); ++f)
            {
                XVec3 face = {0, 0, 0};
                bool faceKnown = false;
                for (int c = corners.First(f); c < corners.First(f + 1); ++c)
                {
                    const int n = normalOf[c];
                    if (valid[n])
                        continue;
                    if (!faceKnown)
                    {
                        face = FaceNormal(worldPoints, corners, f);
                        if (!Normalise(face))
                            face = {0, 0, 1};
                        faceKnown = true;
                    }
                    worldNormals[n] = {float(face.x), float(face.y), float(face.z)};
                    valid[n] = true;
                    ++replacedNormals;
                }
            }
        }
        put << "\n\tNormals\n";
        for (unsigned n = 0; n < N; ++n)
        {
            if (!valid[n])
            {
                worldNormals[n] = {0, 0, 1}; // used by no face
                ++replacedNormals;
            }
            const XFloat3& b = worldNormals[n];
            put.Row(b.x, b.y, b.z);
        }

        if (T > 0)
        {
            put << "\n\tTexCoords\n";
            for (unsigned t = 0; t < T; ++t)
            {
                float u = std::isfinite(us[t]) ? us[t] : 0.0f, v = std::isfinite(vs[t]) ? vs[t] : 0.0f;
                put.Row(u, v);
            }
        }

        // the shader list: entry 0 for faces without a shading group, k + 1 for group k
        MObjectArray groups;
        MIntArray groupOfPolygon;
        mesh.getConnectedShaders(i, groups, groupOfPolygon);
        std::vector<int> materials(1, 0);
        for (unsigned g = 0; g < groups.length(); ++g)
        {
            int id = 0;
            MPlugArray connected;
            MFnDependencyNode(groups[g]).findPlug("surfaceShader").connectedTo(connected, true, true);
            if (connected.length() > 0)
                id = int(GetMaterialID(MFnDependencyNode(connected[0].node()).name()));
            materials.push_back(id);
        }

        for (unsigned f = 0; f < corners.Polygons(); ++f)
        {
            int material = 0;
            if (f < groupOfPolygon.length() && groupOfPolygon[f] >= 0 &&
                unsigned(groupOfPolygon[f]) + 1 < materials.size())
                material = materials[groupOfPolygon[f] + 1];
            // No flush per face: the file is renamed into place only once it is complete.
            const int first = corners.First(f), end = corners.First(f + 1);
            put << "\n\tFACE " << end - first << "\n\t\tMat= " << material << '\n';
            if (uvOf)
                for (int c = first; c < end; ++c)
                    put.Row(vertexOf[c], normalOf[c], uvOf[c]);
            else
                for (int c = first; c < end; ++c)
                    put.Row(vertexOf[c], normalOf[c]);
        }
        put << '\n';
    }
    put.Flush();

    if (replacedNormals > 0)
        std::cerr << "Warning mesh " << name << ": " << replacedNormals
                  << " normals could not be normalised; their faces' normals (or 0 0 1) were written instead"
                  << std::endl;
    if (replacedPoints > 0)
        std::cerr << "Warning mesh " << name << ": " << replacedPoints
                  << " vertices beyond the range of floats were written as the origin" << std::endl;
}
