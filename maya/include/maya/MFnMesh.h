// Function set of polygon mesh shapes: counts, points, normals, UVs and the shading groups
// of each instance.
#pragma once
#include <maya/MFloatArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MPointArray.h>
#include <maya/MSpace.h>
#include <maya/MStringArray.h>
#include <maya/XMeshArrays.h>

class MFnMesh : public MFnDagNode
{
public:
    MFnMesh() = default;
    explicit MFnMesh(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kMesh; }
    // A mesh whose geometry could not be read has no vertices, normals, UVs or polygons.
    int numVertices(MStatus* status = nullptr) const;
    int numPolygons(MStatus* status = nullptr) const;
    int numEdges(MStatus* status = nullptr) const;
    int numFaceVertices(MStatus* status = nullptr) const;
    // Normals are numbered per corner group: corners of one vertex that meet across soft
    // edges share a normal, hard edges and locked normals split it; numbers follow the first
    // corner that uses them, in polygon and corner order.
    int numNormals(MStatus* status = nullptr) const;
    int numUVs(MStatus* status = nullptr) const; // in the current UV set
    int numUVs(const MString& uvSet, MStatus* status = nullptr) const;

    // Every space gives object space; the writer applies the transforms itself.
    MStatus getPoints(MPointArray& points, MSpace::Space space = MSpace::kObject) const;
    MStatus getPoint(int vertex, MPoint& point, MSpace::Space space = MSpace::kObject) const;
    MStatus getNormals(MFloatVectorArray& normals, MSpace::Space space = MSpace::kObject) const;
    MStatus getUVs(MFloatArray& u, MFloatArray& v, const MString* uvSet = nullptr) const;
    MStatus getUVSetNames(MStringArray& names) const;
    MString currentUVSetName(MStatus* status = nullptr) const;
    MStatus getPolygonVertices(int polygon, MIntArray& vertices) const;
    int polygonVertexCount(int polygon, MStatus* status = nullptr) const;
    MStatus getFaceNormalIds(int polygon, MIntArray& normals) const;
    MStatus getPolygonUVid(int polygon, int corner, int& uvId, const MString* uvSet = nullptr) const;
    // The whole mesh in one call each: per polygon its corner count, and the corners' vertex
    // or normal ids polygon after polygon.
    MStatus getVertices(MIntArray& vertexCount, MIntArray& vertexList) const;
    MStatus getNormalIds(MIntArray& normalIdCounts, MIntArray& normals) const;
    // Per polygon the number of UVs it has in the set (its corner count when every corner has
    // one, else 0), and the ids of those polygons' corners polygon after polygon.
    MStatus getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet = nullptr) const;

    // The shading groups of instance i, and for every polygon the position of its group in
    // that array, -1 for a polygon in none.
    MStatus getConnectedShaders(unsigned int instance, MObjectArray& shaders, MIntArray& indices) const;

    // Not in Maya's API: the mesh's arrays in place (points, normals, corners and the current
    // UV set), for readers that would otherwise copy all of them.
    MStatus getArrays(XMeshArrays& arrays) const;
};
