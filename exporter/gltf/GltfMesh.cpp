// Welding a mesh's corners into glTF vertices, and cutting its polygons into triangles.
#include "exporter/gltf/GltfMesh.h"

#include "exporter/Name.h"
#include "exporter/Normal.h"

#include <maya/MFloatArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

namespace
{
// Newell's normal: sound for concave and slightly non-planar outlines.
XVec3 Newell(const std::vector<XVec3>& p)
{
    XVec3 sum = {0, 0, 0};
    for (size_t k = 0; k < p.size(); ++k)
    {
        const XVec3& a = p[k];
        const XVec3& b = p[(k + 1) % p.size()];
        sum.x += (a.y - b.y) * (a.z + b.z);
        sum.y += (a.z - b.z) * (a.x + b.x);
        sum.z += (a.x - b.x) * (a.y + b.y);
    }
    return sum;
}

double Cross2(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}
} // namespace

std::vector<uint32_t> Triangulate(const std::vector<double>& corners)
{
    const uint32_t n = uint32_t(corners.size() / 3);
    std::vector<uint32_t> out;
    if (n < 3)
        return out;
    std::vector<XVec3> p(n);
    for (uint32_t k = 0; k < n; ++k)
        p[k] = {corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]};
    XVec3 normal = Newell(p);
    if (n == 3 || !Normalise(normal))
    {
        for (uint32_t k = 1; k + 1 < n; ++k)
            out.insert(out.end(), {0, k, k + 1});
        return out;
    }
    // Project onto the plane of the largest normal component, the two axes ordered so that
    // the outline runs counter-clockwise there.
    int drop = std::fabs(normal.x) > std::fabs(normal.y)
                   ? (std::fabs(normal.x) > std::fabs(normal.z) ? 0 : 2)
                   : (std::fabs(normal.y) > std::fabs(normal.z) ? 1 : 2);
    double sign = drop == 0 ? normal.x : drop == 1 ? normal.y : normal.z;
    int ua = (drop + 1) % 3, va = (drop + 2) % 3;
    if (sign < 0)
        std::swap(ua, va);
    std::vector<double> u(n), v(n);
    for (uint32_t k = 0; k < n; ++k)
    {
        const double c[3] = {p[k].x, p[k].y, p[k].z};
        u[k] = c[ua];
        v[k] = c[va];
    }
    std::vector<uint32_t> left(n);
    for (uint32_t k = 0; k < n; ++k)
        left[k] = k;
    auto convex = [&](size_t i)
    {
        size_t m = left.size();
        uint32_t a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
        return Cross2(u[a], v[a], u[b], v[b], u[c], v[c]) > 0;
    };
    while (left.size() > 3)
    {
        size_t m = left.size(), ear = m;
        for (size_t i = 0; i < m && ear == m; ++i)
        {
            if (!convex(i))
                continue;
            uint32_t a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            bool empty = true;
            // only a reflex corner can lie inside a convex corner's triangle
            for (size_t j = 0; j < m && empty; ++j)
            {
                uint32_t q = left[j];
                if (q == a || q == b || q == c || convex(j))
                    continue;
                empty = !(Cross2(u[a], v[a], u[b], v[b], u[q], v[q]) >= 0 &&
                          Cross2(u[b], v[b], u[c], v[c], u[q], v[q]) >= 0 &&
                          Cross2(u[c], v[c], u[a], v[a], u[q], v[q]) >= 0);
            }
            if (empty)
                ear = i;
        }
        // a self-intersecting outline may have no ear: cut any corner and go on
        if (ear == m)
            ear = 0;
        out.insert(out.end(), {left[(ear + m - 1) % m], left[ear], left[(ear + 1) % m]});
        left.erase(left.begin() + long(ear));
    }
    out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

void BuildShape(const MFnMesh& mesh, XGltfShape& shape)
{
    const std::string name = SceneName(mesh.name());
    MPointArray points;
    mesh.getPoints(points, MSpace::kObject);
    MFloatVectorArray normals;
    mesh.getNormals(normals, MSpace::kObject);
    const unsigned V = points.length(), N = normals.length();

    // map1 becomes TEXCOORD_0, the other sets follow in their order; sets without UVs drop out
    MStringArray names;
    mesh.getUVSetNames(names);
    std::vector<MString> ordered;
    for (unsigned i = 0; i < names.length(); ++i)
        if (names[i] == "map1")
            ordered.insert(ordered.begin(), names[i]);
        else
            ordered.push_back(names[i]);
    std::vector<MString> sets;
    std::vector<MFloatArray> us, vs;
    for (const MString& set : ordered)
    {
        MFloatArray u, v;
        mesh.getUVs(u, v, &set);
        if (std::min(u.length(), v.length()) == 0)
            continue;
        sets.push_back(set);
        us.push_back(u);
        vs.push_back(v);
    }
    const size_t S = sets.size();
    shape.m_TexCoords.resize(S);

    // Object-space points in metres; a value beyond floats goes to the origin, as in the
    // scene file.
    std::vector<XVec3> where(V);
    unsigned replacedPoints = 0;
    for (unsigned i = 0; i < V; ++i)
    {
        XVec3 q = {points[i].x * g_MetresPerCentimetre, points[i].y * g_MetresPerCentimetre,
                   points[i].z * g_MetresPerCentimetre};
        if (!(std::fabs(q.x) <= FLT_MAX && std::fabs(q.y) <= FLT_MAX && std::fabs(q.z) <= FLT_MAX))
        {
            q = {0, 0, 0};
            ++replacedPoints;
        }
        where[i] = q;
    }
    std::vector<XVec3> unit(N);
    std::vector<bool> valid(N);
    for (unsigned i = 0; i < N; ++i)
    {
        unit[i] = {normals[i].x, normals[i].y, normals[i].z};
        valid[i] = Normalise(unit[i]);
    }

    // Welding: corners that agree in vertex, normal and every UV are one vertex. The glTF
    // vertices of one Maya vertex are chained; the chains are short.
    const size_t K = 2 + S; // vertex, normal key, UV number per set
    std::vector<int> keys;  // K per glTF vertex
    std::vector<uint32_t> firstOfVertex(V, UINT32_MAX), nextOfVertex;
    unsigned replacedNormals = 0, droppedPolygons = 0;
    const int polygonCount = std::max(mesh.numPolygons(), 0);
    shape.m_Triangles.resize(size_t(polygonCount));
    MIntArray vertexIds, normalIds;
    std::vector<XVec3> outline;
    std::vector<double> flat;
    std::vector<int> corner(K);
    std::vector<uint32_t> cornerVertex;
    for (int f = 0; f < polygonCount; ++f)
    {
        mesh.getPolygonVertices(f, vertexIds);
        mesh.getFaceNormalIds(f, normalIds);
        const unsigned n = vertexIds.length();
        bool inside = n >= 3;
        for (unsigned k = 0; k < n && inside; ++k)
            inside = vertexIds[k] >= 0 && unsigned(vertexIds[k]) < V;
        if (!inside)
        {
            // a polygon naming points the mesh does not have cannot be drawn as it was meant
            droppedPolygons += n >= 3;
            continue;
        }
        outline.resize(n);
        flat.resize(3 * n);
        for (unsigned k = 0; k < n; ++k)
        {
            outline[k] = where[unsigned(vertexIds[k])];
            flat[3 * k] = outline[k].x;
            flat[3 * k + 1] = outline[k].y;
            flat[3 * k + 2] = outline[k].z;
        }
        XVec3 face = Newell(outline);
        if (!Normalise(face))
            face = {0, 0, 1};
        cornerVertex.resize(n);
        for (unsigned k = 0; k < n; ++k)
        {
            // A normal number outside the list takes normal 0 and one that cannot be
            // normalised the unit normal of the first face using it, as in the scene file.
            // A mesh without normals gives each polygon its own (key -1 - f).
            int normal = k < normalIds.length() ? normalIds[k] : -1;
            if (normal < 0 || unsigned(normal) >= N)
                normal = N > 0 ? 0 : -1 - f;
            if (normal >= 0 && !valid[unsigned(normal)])
            {
                unit[unsigned(normal)] = face;
                valid[unsigned(normal)] = true;
                ++replacedNormals;
            }
            corner[0] = vertexIds[k];
            corner[1] = normal;
            for (size_t s = 0; s < S; ++s)
            {
                int uv = 0;
                // a corner without a UV in a set takes the set's first, as in the scene file
                if (!(MStatus::kSuccess == mesh.getPolygonUVid(f, int(k), uv, &sets[s]) && uv >= 0 &&
                      unsigned(uv) < std::min(us[s].length(), vs[s].length())))
                    uv = 0;
                corner[2 + s] = uv;
            }
            uint32_t found = firstOfVertex[unsigned(vertexIds[k])];
            while (found != UINT32_MAX &&
                   !std::equal(corner.begin(), corner.end(), keys.begin() + long(found * K)))
                found = nextOfVertex[found];
            if (found == UINT32_MAX)
            {
                found = uint32_t(nextOfVertex.size());
                nextOfVertex.push_back(firstOfVertex[unsigned(vertexIds[k])]);
                firstOfVertex[unsigned(vertexIds[k])] = found;
                keys.insert(keys.end(), corner.begin(), corner.end());
                const XVec3& q = outline[k];
                const XVec3& d = normal >= 0 ? unit[unsigned(normal)] : face;
                shape.m_Positions.insert(shape.m_Positions.end(), {float(q.x), float(q.y), float(q.z)});
                shape.m_Normals.insert(shape.m_Normals.end(), {float(d.x), float(d.y), float(d.z)});
                for (size_t s = 0; s < S; ++s)
                {
                    float u = us[s][unsigned(corner[2 + s])], v = vs[s][unsigned(corner[2 + s])];
                    // glTF's texture origin is the top left, Maya's the bottom left
                    shape.m_TexCoords[s].insert(
                        shape.m_TexCoords[s].end(),
                        {std::isfinite(u) ? u : 0.0f, std::isfinite(v) ? 1.0f - v : 1.0f});
                }
            }
            cornerVertex[k] = found;
        }
        std::vector<uint32_t>& triangles = shape.m_Triangles[size_t(f)];
        triangles = Triangulate(flat);
        for (uint32_t& t : triangles)
            t = cornerVertex[t];
    }

    if (replacedNormals > 0)
        std::cerr << "Warning mesh " << name << ": " << replacedNormals
                  << " normals could not be normalised; their faces' normals were written instead"
                  << std::endl;
    if (replacedPoints > 0)
        std::cerr << "Warning mesh " << name << ": " << replacedPoints
                  << " vertices beyond the range of floats were written as the origin" << std::endl;
    if (droppedPolygons > 0)
        std::cerr << "Warning mesh " << name << ": " << droppedPolygons
                  << " polygons naming vertices the mesh does not have were left out" << std::endl;
}
