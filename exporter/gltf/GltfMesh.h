// A polygon mesh shape as glTF vertex data: its corners welded into indexed vertices and its
// polygons cut into triangles, in the shape's own space and in metres.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class MFnMesh;

struct XGltfShape
{
    std::vector<float> m_Positions;                 // x y z per vertex, metres
    std::vector<float> m_Normals;                   // unit x y z per vertex
    std::vector<std::vector<float>> m_TexCoords;    // per UV set, map1 first: u v per vertex, v flipped
    std::vector<std::vector<uint32_t>> m_Triangles; // per polygon: 3 vertex indices per triangle
};

// Centimetres to metres, the unit of glTF. Points and translations are converted, rather
// than the scene put under a root node scaled by 0.01: every tool then shows each object at
// its own scale of 1 and its place in metres, and an object taken out of the hierarchy keeps
// its size. A uniform scale commutes with the rest of each matrix, so nothing else changes.
constexpr double g_MetresPerCentimetre = 0.01;

// The shape's vertex data; warnings (one line each) for what had to be mended or left out.
void BuildShape(const MFnMesh& mesh, XGltfShape& shape);

// Triangles of a simple polygon given by its corners (x y z each) in order, by ear clipping
// in its plane, so concave outlines hold; as corner positions 0 .. n-1, the polygon's own
// winding kept. A polygon without area is cut as a fan.
std::vector<uint32_t> Triangulate(const std::vector<double>& corners);
