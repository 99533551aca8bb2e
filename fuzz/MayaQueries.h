// Every query the exporter makes of an open scene (counts, points, normals, UVs, faces,
// shading groups, shaders, plugs, lights, parent chains), with the agreements the writers
// rely on. Shared by the .ma fuzz target and the bad-input catalogue.
#pragma once
#include <maya/MFloatArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnLambertShader.h>
#include <maya/MFnLight.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPhongShader.h>
#include <maya/MIntArray.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>
#include <string>

namespace maya_queries
{
// Being volatile, a store here cannot be dropped by the optimiser, so the values summed or
// multiplied up for it have to be computed.
inline volatile double g_Sink;

// First parents up to the root, as the world matrix is built: a cycle would never end.
inline const char* WalkToRoot(MObject node)
{
    MMatrix world;
    for (int depth = 0; !node.isNull(); ++depth)
    {
        // The cap turns an endless chain into a reported failure: the node at depth 10000000 is
        // still processed, the next one returns the message.
        if (depth > 10000000)
            return "a chain of first parents does not end";
        MFnDagNode dag(node);
        // Maya multiplies row vectors, so each parent's matrix goes on the right of what its
        // descendants have built up.
        world = world * dag.transformationMatrix();
        if (dag.parentCount() == 0)
            break;
        node = dag.parent(0);
    }
    // Row 3 holds the translation; reading one element is enough to make the product count as
    // used.
    g_Sink = world(3, 0);
    return nullptr;
}

// Returns null when the mesh is consistent, else a string literal naming the first disagreement.
// The counts are settled first, since the later checks use them as bounds.
inline const char* QueryMesh(const MObject& node)
{
    MFnMesh mesh(node);
    mesh.isIntermediateObject();
    mesh.fullPathName();
    const int V = mesh.numVertices(), N = mesh.numNormals(), T = mesh.numUVs(), F = mesh.numPolygons();
    if (V < 0 || N < 0 || T < 0 || F < 0)
        return "a negative count";
    MPointArray points;
    mesh.getPoints(points, MSpace::kObject);
    MFloatVectorArray normals;
    mesh.getNormals(normals, MSpace::kObject);
    MFloatArray u, v;
    mesh.getUVs(u, v);
    // The casts to unsigned are sound only because negative counts have already returned.
    if (points.length() != unsigned(V) || normals.length() != unsigned(N) || u.length() != unsigned(T) ||
        v.length() != unsigned(T))
        return "an array whose length is not its count";

    // Each parent is one instance of the mesh, and shading is asked for per instance, with the
    // same number i.
    for (unsigned i = 0; i < mesh.parentCount(); ++i)
    {
        if (const char* why = WalkToRoot(mesh.parent(i)))
            return why;
        MObjectArray groups;
        MIntArray positions;
        mesh.getConnectedShaders(i, groups, positions);
        if (positions.length() > unsigned(F)) // the writer gives unlisted polygons no material
            return "more shading positions than polygons";
        // An entry indexes groups, and -1 means no group: with two groups -1, 0 and 1 pass and 2
        // fails. The cast to int keeps the comparison signed; as unsigned, -1 would become huge
        // and be rejected.
        for (unsigned f = 0; f < positions.length(); ++f)
            if (positions[f] < -1 || positions[f] >= int(groups.length()))
                return "a shading position outside the shading groups";
        for (unsigned g = 0; g < groups.length(); ++g)
        {
            MPlugArray shaders;
            MFnDependencyNode(groups[g]).findPlug("surfaceShader").connectedTo(shaders, true, true);
            for (unsigned s = 0; s < shaders.length(); ++s)
                MFnDependencyNode(shaders[s].node()).name();
        }
    }

    int polygons = 0;
    for (MItMeshPolygon poly(mesh.object()); !poly.isDone(); poly.next(), ++polygons)
    {
        // Tested before the polygon is read, so an iterator that never finishes also stops here:
        // with F = 2, a third visit returns.
        if (polygons >= F)
            return "more polygons visited than counted";
        for (int k = 0; k < int(poly.polygonVertexCount()); ++k)
        {
            const int vertex = poly.vertexIndex(k), normal = poly.normalIndex(k);
            if (vertex < 0 || vertex >= V || normal < 0 || normal >= N)
                return "a corner's vertex or normal outside the arrays";
            int uv = -1;
            // A corner may have no UV, so the index is judged only when the call succeeds. With T
            // = 0 any success is a disagreement.
            if (poly.getUVIndex(k, uv) == MS::kSuccess && (uv < 0 || uv >= T))
                return "a corner's UV outside the array";
        }
    }
    // A surplus has already returned inside the loop, so a mismatch here can only be a shortfall.
    return polygons == F ? nullptr : "fewer polygons visited than counted";
}

inline void QueryShader(const MObject& node)
{
    MFnLambertShader lambert(node);
    float sum = lambert.color().r + lambert.transparency().g + lambert.ambientColor().b +
                lambert.incandescence().a + lambert.diffuseCoeff();
    // apiType is the node's exact type, so the Phong and Blinn queries run only on nodes of those
    // types, while the Lambert ones above run on all.
    if (node.apiType() == MFn::kPhong)
        sum += MFnPhongShader(node).cosPower();
    if (node.apiType() == MFn::kBlinn)
        sum += MFnBlinnShader(node).eccentricity() + MFnBlinnShader(node).specularRollOff();
    for (const char* attribute : {"color", "transparency", "ambientColor", "incandescence", "specularColor"})
    {
        MPlug plug = lambert.findPlug(attribute);
        MPlugArray sources;
        plug.connectedTo(sources, true, true);
        for (unsigned s = 0; s < sources.length(); ++s)
            MFnDependencyNode(sources[s].node()).name();
        // Set to zero on every pass so that a getValue that writes nothing adds 0 rather than an
        // indeterminate value.
        float value = 0;
        plug.getValue(value);
        sum += value;
    }
    g_Sink = sum;
}

inline const char* QueryLight(const MObject& node)
{
    MFnLight light(node);
    g_Sink = light.color().r + light.intensity();
    for (unsigned i = 0; i < light.parentCount(); ++i)
        if (const char* why = WalkToRoot(light.parent(i)))
            return why;
    return nullptr;
}

// Null when every answer agrees, else what did not.
inline const char* QueryScene()
{
    // kInvalid as the filter means no filter: the iterator visits nodes of every type.
    for (MItDependencyNodes it(MFn::kInvalid); !it.isDone(); it.next())
    {
        const MObject node = it.item();
        MFnDependencyNode dn(node);
        // the writers put names into records as single tokens
        const std::string name = dn.name().asChar();
        if (name.empty() || name.find_first_of(" \t\n\v\f\r") != std::string::npos)
            return "a node name that is not one token";
        dn.typeName();
        node.apiTypeStr();
        const char* why = nullptr;
        if (node.apiType() == MFn::kMesh)
            why = QueryMesh(node);
        else if (node.hasFn(MFn::kLambert))
            QueryShader(node);
        else if (node.hasFn(MFn::kLight))
            why = QueryLight(node);
        else if (node.apiType() == MFn::kFileTexture)
            dn.findPlug("fileTextureName").asString();
        if (why)
            return why;
    }
    return nullptr;
}
} // namespace maya_queries
