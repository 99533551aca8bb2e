// Boolean operations on closed polygon meshes in exact arithmetic. The only unit that includes
// CGAL is XBooleanKernel.cpp: this header is standard library only.
#pragma once

#include "maya/history/XPolyMesh.h"

#include <array>
#include <string>
#include <vector>

enum class XBoolOp
{
    kUnion = 1,
    kDifference = 2,
    kIntersection = 3
};

// A triangle of an input's face, by the face's corners (indices into m_FaceVerts).
struct XBoolSourceTriangle
{
    int m_Input;
    int m_Face;
    std::array<int, 3> m_Corners;
};

struct XBoolResult
{
    std::vector<XVec3> m_Points;
    std::vector<std::array<int, 3>> m_Triangles; // counter-clockwise seen from outside
    std::vector<int> m_Source;                   // per triangle, an index into m_SourceTriangles
    std::vector<XBoolSourceTriangle> m_SourceTriangles;
};

// Why an input cannot take part (see BooleanMeshes).
// Farthest a point may lie from the origin on any axis: the library's normals square sums of
// coordinates in doubles, which overflow (and abort in GMP) well before 1e308.
constexpr double kMaxBooleanCoordinate = 1e100;

enum class XBoolFault
{
    kNone,
    kNotClosed,      // a border, an edge of three faces or a vertex pinched between two fans
    kDegenerate,     // a face of no area
    kSelfIntersects, // faces that cross each other
    kInsideOut,      // closed, but its faces point inwards
    kTooLarge,       // more triangles than maxTriangles
    kNotManifold,    // the result would have an edge or vertex shared by two solids
    kArithmetic,     // the library refused for a reason of its own
    kTooFar          // a point beyond kMaxBooleanCoordinate
};

// inputs[0] ops[1] inputs[1] ops[2] inputs[2] ..., left to right (ops[0] is unused); points in
// one common space. Each input is triangulated first; at most maxTriangles in all. False with
// the fault and the input it concerns (-1 for the result).
bool BooleanMeshes(const std::vector<const XPolyMesh*>& inputs, const std::vector<XBoolOp>& ops,
                   long long maxTriangles, XBoolResult& out, XBoolFault& fault, int& faultInput);
