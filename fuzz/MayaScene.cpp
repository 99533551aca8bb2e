// Fuzzes the Maya ASCII reader through MFileIO::open, then makes every query the exporter
// makes (counts, points, normals, UVs, faces, shading groups, shaders, plugs, lights, parent
// chains) and checks that the answers agree with each other, as the writers rely on.
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <maya/MFileIO.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnLambertShader.h>
#include <maya/MFnLight.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPhongShader.h>
#include <maya/MFnTransform.h>
#include <maya/MIntArray.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MLibrary.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>

static void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

static volatile double g_Sink;

// First parents up to the root, as the world matrix is built; a cycle would never end.
static void WalkToRoot(MObject node)
{
    MMatrix world;
    for (int depth = 0; !node.isNull(); ++depth)
    {
        Check(depth < 1000000);
        MFnDagNode dag(node);
        world = world * dag.transformationMatrix();
        if (dag.parentCount() == 0)
            break;
        node = dag.parent(0);
    }
    g_Sink = world(3, 0);
}

static void QueryMesh(const MObject& node)
{
    MFnMesh mesh(node);
    mesh.isIntermediateObject();
    const int V = mesh.numVertices(), N = mesh.numNormals(), T = mesh.numUVs(), F = mesh.numPolygons();
    Check(V >= 0 && N >= 0 && T >= 0 && F >= 0);
    MPointArray points;
    mesh.getPoints(points, MSpace::kObject);
    Check(points.length() == unsigned(V));
    MFloatVectorArray normals;
    mesh.getNormals(normals, MSpace::kObject);
    Check(normals.length() == unsigned(N));
    MFloatArray u, v;
    mesh.getUVs(u, v);
    Check(u.length() == unsigned(T) && v.length() == unsigned(T));

    for (unsigned i = 0; i < mesh.parentCount(); ++i)
    {
        WalkToRoot(mesh.parent(i));
        MObjectArray groups;
        MIntArray positions;
        mesh.getConnectedShaders(i, groups, positions);
        Check(positions.length() <= unsigned(F)); // the writer gives unlisted polygons no material
        for (unsigned f = 0; f < positions.length(); ++f)
            Check(positions[f] >= -1 && positions[f] < int(groups.length()));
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
        Check(polygons < F);
        for (int k = 0; k < int(poly.polygonVertexCount()); ++k)
        {
            const int vertex = poly.vertexIndex(k), normal = poly.normalIndex(k);
            Check(vertex >= 0 && vertex < V && normal >= 0 && normal < N);
            int uv = -1;
            if (poly.getUVIndex(k, uv) == MS::kSuccess)
                Check(uv >= 0 && uv < T);
        }
    }
    Check(polygons == F);
}

static void QueryShader(const MObject& node)
{
    MFnLambertShader lambert(node);
    float sum = lambert.color().r + lambert.transparency().g + lambert.ambientColor().b +
                lambert.incandescence().a + lambert.diffuseCoeff();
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
        float value = 0;
        plug.getValue(value);
        sum += value;
    }
    g_Sink = sum;
}

static void QueryLight(const MObject& node)
{
    MFnLight light(node);
    g_Sink = light.color().r + light.intensity();
    for (unsigned i = 0; i < light.parentCount(); ++i)
        WalkToRoot(light.parent(i));
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::getenv("FUZZ_VERBOSE"))
        std::cerr.rdbuf(nullptr); // a warning per broken statement would drown the log
    MLibrary::initialize("fuzz_ma");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("scene.ma", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        __builtin_trap();
    if (!(MS::kSuccess == MFileIO::open(name.c_str(), nullptr, true)))
        return 0;
    for (MItDependencyNodes it(MFn::kInvalid); !it.isDone(); it.next())
    {
        const MObject node = it.item();
        MFnDependencyNode dn(node);
        dn.name();
        dn.typeName();
        node.apiTypeStr();
        if (node.apiType() == MFn::kMesh)
            QueryMesh(node);
        else if (node.hasFn(MFn::kLambert))
            QueryShader(node);
        else if (node.hasFn(MFn::kLight))
            QueryLight(node);
        else if (node.apiType() == MFn::kFileTexture)
            dn.findPlug("fileTextureName").asString();
    }
    return 0;
}
