// MESH records: positions and normals carried into world space, faces naming their
// materials by the numbers of the material registry.
#include "exporter/Mesh.h"

#include "exporter/Material.h"
#include "exporter/Name.h"
#include "exporter/Normal.h"

#include <maya/MFloatArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnTransform.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <locale>
#include "common/FastStream.h"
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
struct XCorner
{
    int m_Vertex;
    int m_Normal;
    int m_TexCoord;
};

struct XPolygon
{
    unsigned m_First; // into the corner list
    unsigned m_Count;
};

// Newell's normal of a polygon: sound for concave and slightly non-planar outlines.
XVec3 FaceNormal(const std::vector<XVec3>& points, const std::vector<XCorner>& corners,
                 const XPolygon& polygon)
{
    XVec3 sum = {0, 0, 0};
    for (unsigned k = 0; k < polygon.m_Count; ++k)
    {
        const XVec3& a = points[corners[polygon.m_First + k].m_Vertex];
        const XVec3& b = points[corners[polygon.m_First + (k + 1) % polygon.m_Count].m_Vertex];
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
    }
    return sum;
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
    MPointArray points;
    mesh.getPoints(points, MSpace::kObject);
    MFloatVectorArray normals;
    mesh.getNormals(normals, MSpace::kObject);
    MFloatArray us, vs;
    mesh.getUVs(us, vs);
    unsigned V = points.length(), N = normals.length();
    unsigned T = us.length() < vs.length() ? us.length() : vs.length();

    // The corners of every polygon. Indices outside the arrays would make the record
    // unreadable; they cannot come from a consistent mesh and are written as 0. Without
    // points or normals no face could be written at all.
    std::vector<XCorner> corners;
    std::vector<XPolygon> polygons;
    if (V > 0 && N > 0)
    {
        corners.reserve(unsigned(std::max(mesh.numFaceVertices(), 0)));
        polygons.reserve(unsigned(std::max(mesh.numPolygons(), 0)));
    }
    // The corners' vertex, normal and UV ids in one call each: a million faces are common.
    MIntArray vertexCounts, vertexList, normalCounts, normalList, uvCounts, uvIds;
    const int polygonCount = V > 0 && N > 0 ? mesh.numPolygons() : 0;
    if (polygonCount > 0)
    {
        mesh.getVertices(vertexCounts, vertexList);
        mesh.getNormalIds(normalCounts, normalList);
        if (T > 0)
            mesh.getAssignedUVs(uvCounts, uvIds);
    }
    const bool listed = int(vertexCounts.length()) == polygonCount && int(normalCounts.length()) == polygonCount;
    unsigned vertexAt = 0, normalAt = 0, uvAt = 0;
    for (int f = 0; f < polygonCount && listed; ++f)
    {
        const unsigned count = unsigned(std::max(vertexCounts[unsigned(f)], 0));
        const unsigned normalCount = unsigned(std::max(normalCounts[unsigned(f)], 0));
        const unsigned uvCount = unsigned(f) < uvCounts.length() ? unsigned(std::max(uvCounts[unsigned(f)], 0)) : 0;
        if (vertexAt + count > vertexList.length() || normalAt + normalCount > normalList.length() ||
            uvAt + uvCount > uvIds.length())
            break;
        XPolygon polygon = {unsigned(corners.size()), count};
        for (unsigned k = 0; k < count; ++k)
        {
            XCorner corner = {vertexList[vertexAt + k], k < normalCount ? normalList[normalAt + k] : -1, 0};
            // a corner without a UV in the current set takes the first one
            int uv = -1;
            if (uvCount == count)
                uv = uvIds[uvAt + k];
            else if (T > 0 && MStatus::kSuccess != mesh.getPolygonUVid(f, int(k), uv)) // some corners mapped
                uv = -1;
            if (uv >= 0 && unsigned(uv) < T)
                corner.m_TexCoord = uv;
            if (corner.m_Vertex < 0 || unsigned(corner.m_Vertex) >= V)
                corner.m_Vertex = 0;
            if (corner.m_Normal < 0 || unsigned(corner.m_Normal) >= N)
                corner.m_Normal = 0;
            corners.push_back(corner);
        }
        polygons.push_back(polygon);
        vertexAt += count;
        normalAt += normalCount;
        uvAt += uvCount;
    }

    // Every piece still goes into `out`, gathered into few writes to its buffer.
    XInserter put(out);
    unsigned replacedNormals = 0, replacedPoints = 0;
    for (unsigned i = 0; i < mesh.parentCount(); ++i)
    {
        put << "MESH " << name << "\n\tVertexCount= " << int(V) << "\n\tNormalCount= " << int(N)
            << "\n\tTexCoordCount= " << int(T) << "\n\tFaceCount= " << int(polygons.size()) << "\n";

        MMatrix world = BuildTransform(mesh.parent(i));
        std::vector<XVec3> worldPoints(V);
        put << "\n\tVertices\n";
        for (unsigned v = 0; v < V; ++v)
        {
            MPoint q = points[v] * world;
            XVec3 p = {q.x, q.y, q.z};
            // the viewer reads 32-bit floats: a larger value would stop its loader
            if (!(std::fabs(p.x) <= FLT_MAX && std::fabs(p.y) <= FLT_MAX && std::fabs(p.z) <= FLT_MAX))
            {
                p = {0, 0, 0};
                ++replacedPoints;
            }
            worldPoints[v] = p;
            put.Row(p.x, p.y, p.z);
        }

        // A normal that cannot be normalised takes the unit normal of the first face that
        // uses it, or +z when that face has no area either.
        double m[3][3];
        NormalMatrix(world, m);
        std::vector<XVec3> worldNormals(N);
        std::vector<char> valid(N); // not vector<bool>: read once per corner
        for (unsigned n = 0; n < N; ++n)
        {
            const MFloatVector& a = normals[n];
            XVec3 b = {a.x * m[0][0] + a.y * m[1][0] + a.z * m[2][0],
                       a.x * m[0][1] + a.y * m[1][1] + a.z * m[2][1],
                       a.x * m[0][2] + a.y * m[1][2] + a.z * m[2][2]};
            valid[n] = Normalise(b);
            worldNormals[n] = b;
        }
        for (const XPolygon& polygon : polygons)
        {
            XVec3 face = {0, 0, 0};
            bool faceKnown = false;
            for (unsigned k = 0; k < polygon.m_Count; ++k)
            {
                int n = corners[polygon.m_First + k].m_Normal;
                if (unsigned(n) >= N || valid[n])
                    continue;
                if (!faceKnown)
                {
                    face = FaceNormal(worldPoints, corners, polygon);
                    if (!Normalise(face))
                        face = {0, 0, 1};
                    faceKnown = true;
                }
                worldNormals[n] = face;
                valid[n] = true;
                ++replacedNormals;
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
            const XVec3& b = worldNormals[n];
            put.Row(float(b.x), float(b.y), float(b.z));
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

        for (unsigned f = 0; f < polygons.size(); ++f)
        {
            int material = 0;
            if (f < groupOfPolygon.length() && groupOfPolygon[f] >= 0 &&
                unsigned(groupOfPolygon[f]) + 1 < materials.size())
                material = materials[groupOfPolygon[f] + 1];
            const XPolygon& polygon = polygons[f];
            // No flush per face: the file is renamed into place only once it is complete.
            put << "\n\tFACE " << polygon.m_Count << "\n\t\tMat= " << material << '\n';
            for (unsigned k = 0; k < polygon.m_Count; ++k)
            {
                const XCorner& corner = corners[polygon.m_First + k];
                if (T > 0)
                    put.Row(corner.m_Vertex, corner.m_Normal, corner.m_TexCoord);
                else
                    put.Row(corner.m_Vertex, corner.m_Normal);
            }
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
