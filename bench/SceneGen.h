// Deterministic test scenes of quad grids: the same geometry as a scene file, a Wavefront OBJ
// and a Maya ASCII file, for the benchmarks and the stream tests.
#pragma once

#include <ostream>

// Meshes of 100 x h quads (h <= 100) until `faces` quads are made; faces is a multiple of 100.
// Meshes 1, 9, 17... have no texture coordinates.
struct XGridScene
{
    explicit XGridScene(long faces);
    int Meshes() const;
    int Rows(int mesh) const;            // quads across: h
    bool HasUvs(int mesh) const;
    long m_Faces;
};

// The scene file as the exporter writes it, with the stream's default number formatting.
void WriteScene(std::ostream& out, const XGridScene& scene);
void WriteObj(std::ostream& out, const XGridScene& scene);
void WriteMa(std::ostream& out, const XGridScene& scene);

// One mesh's data, as the writers above see it.
struct XGridPoint
{
    double x, y, z;
};
XGridPoint GridVertex(int mesh, int i, int j);
void GridNormal(int mesh, int i, int j, float n[3]);
void GridUv(int mesh, int i, int j, int rows, float uv[2]);
int GridMaterial(long face); // varies per face, 0 = none
