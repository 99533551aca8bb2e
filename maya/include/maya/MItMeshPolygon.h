// Visits the polygons of a mesh in polygon-number order, with the numbers of each corner.
#pragma once
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

class MItMeshPolygon
{
public:
    explicit MItMeshPolygon(const MObject& polyObject, MStatus* status = nullptr);

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    unsigned int index(MStatus* status = nullptr) const;
    int count(MStatus* status = nullptr) const;
    unsigned int polygonVertexCount(MStatus* status = nullptr) const;
    int vertexIndex(int corner, MStatus* status = nullptr) const; // -1 when out of range
    int normalIndex(int corner, MStatus* status = nullptr) const; // -1 when out of range
    // Fails, leaving uvId untouched, for a corner without a UV in the set.
    MStatus getUVIndex(int corner, int& uvId, const MString* uvSet = nullptr) const;
    MStatus getVertices(MIntArray& vertices) const;
    bool hasUVs(MStatus* status = nullptr) const;

private:
    XNode* m_Node = nullptr;
    int m_Index = 0;
};
