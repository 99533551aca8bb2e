// Quad grid scenes in three formats; the numbers go through the stream's default formatting,
// as the exporter's do.
#include "bench/SceneGen.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
// Computes wavy grid meshes from formulas and writes them as scene records, OBJ or Maya ASCII.
// XGridScene splits the face count into meshes, and the Grid functions derive a point, normal,
// texture coordinate or material from indices alone, so no geometry is stored and the writers
// agree on it. Vertices are numbered row by row, vertex (i, j) being j * (Columns + 1) + i, and
// normals and texture coordinates follow the same order. A change of that order must reach the
// corner and edge arithmetic of the three writers too.
constexpr int Columns = 100; // quads along i
constexpr int MaChunk = 166; // elements per setAttr statement, as Maya writes big arrays
}

XGridScene::XGridScene(long faces) : m_Faces(faces)
{
    // The check disappears when NDEBUG is defined, and a remainder would then be dropped by the
    // divisions below, so the caller has to pass a multiple of Columns.
    assert(faces >= 0 && faces % Columns == 0);
}

int XGridScene::Meshes() const
{
    const long rows = m_Faces / Columns;
    // Rounds up, so a partly filled last mesh counts: 25000 faces are 250 rows and make 3 meshes.
    return int((rows + 99) / 100);
}

// Gives 100 for a full mesh and the remainder for the last one: with 250 rows, meshes 0 and 1 have
// 100 and mesh 2 has 50. The index must be below Meshes(); mesh 3 would give -50 here.
int XGridScene::Rows(int mesh) const
{
    const long rows = m_Faces / Columns - long(mesh) * 100;
    return int(rows < 100 ? rows : 100);
}

bool XGridScene::HasUvs(int mesh) const
{
    return mesh % 8 != 1;
}

// A wavy sheet, each mesh shifted along x; the values mix plain and exponent forms.
XGridPoint GridVertex(int mesh, int i, int j)
{
    const double s = 0.37;
    // The last term adds 0 to 10 millionths, which puts very small values among the heights where
    // the wave is close to zero.
    const double y = 0.25 * std::sin(i * 0.3 + mesh) * std::cos(j * 0.2) + 1e-6 * ((i * 7 + j * 3) % 11);
    // A mesh is 100 * 0.37 = 37 wide and the next one starts 40 further along x, so neighbours
    // stay 3 apart.
    return {(i - 50) * s + mesh * 40.0, y, (50 - j) * s}; // faces wind counter-clockwise seen from +y
}

// Takes the slopes of GridVertex's wave, leaving out its tiny last term, and scales the result to
// unit length. A change to the wave's constants there has to be repeated here.
void GridNormal(int mesh, int i, int j, float n[3])
{
    const double dx = 0.25 * 0.3 * std::cos(i * 0.3 + mesh) * std::cos(j * 0.2) / 0.37;
    const double dz = -0.25 * 0.2 * std::sin(i * 0.3 + mesh) * std::sin(j * 0.2) / 0.37;
    const double l = std::sqrt(dx * dx + 1 + dz * dz);
    n[0] = float(-dx / l);
    n[1] = float(1 / l);
    // Unlike x, this keeps its sign: dz is the slope along j, and z falls as j grows, so the two
    // negations cancel.
    n[2] = float(dz / l);
}

// Each mesh spans the whole 0 to 1 square, both ends included: with 50 rows, j = 25 gives 0.5. The
// row count must not be zero.
void GridUv(int, int i, int j, int rows, float uv[2])
{
    uv[0] = float(i) / Columns;
    uv[1] = float(j) / float(rows);
}

int GridMaterial(long face)
{
    return int(face % 5);
}

void WriteScene(std::ostream& out, const XGridScene& scene)
{
    // Runs on across meshes. As a row has 100 faces, a multiple of the 5 materials, the materials
    // still form stripes along i.
    long face = 0;
    for (int k = 0; k < scene.Meshes(); ++k)
    {
        const int rows = scene.Rows(k);
        // A full mesh has 101 * 101 = 10201 vertices and 10000 faces. Without texture coordinates
        // t is 0, which also drops the TexCoords section and the third index of the corners.
        const int v = (Columns + 1) * (rows + 1), f = Columns * rows, t = scene.HasUvs(k) ? v : 0;
        out << "MESH grid" << k << "Shape";
        out << "\n\tVertexCount= " << v << "\n\tNormalCount= " << v << "\n\tTexCoordCount= " << t
            << "\n\tFaceCount= " << f << "\n";
        out << "\n\tVertices\n";
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= Columns; ++i)
            {
                const XGridPoint p = GridVertex(k, i, j);
                out << "\t\t" << p.x << " " << p.y << " " << p.z << "\n";
            }
        out << "\n\tNormals\n";
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= Columns; ++i)
            {
                float n[3];
                GridNormal(k, i, j, n);
                out << "\t\t" << n[0] << " " << n[1] << " " << n[2] << "\n";
            }
        if (t > 0)
        {
            out << "\n\tTexCoords\n";
            for (int j = 0; j <= rows; ++j)
                for (int i = 0; i <= Columns; ++i)
                {
                    float uv[2];
                    GridUv(k, i, j, rows, uv);
                    out << "\t\t" << uv[0] << " " << uv[1] << "\n";
                }
        }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < Columns; ++i, ++face)
            {
                out << "\n\tFACE " << 4u << "\n\t\tMat= " << GridMaterial(face) << "\n";
                // Walks around the quad: i = 2, j = 1 gives 103, 104, 205, 204.
                const int corners[4] = {j * (Columns + 1) + i, j * (Columns + 1) + i + 1,
                                        (j + 1) * (Columns + 1) + i + 1, (j + 1) * (Columns + 1) + i};
                for (int c : corners)
                {
                    out << "\t\t" << c << " " << c;
                    if (t > 0)
                        out << " " << c;
                    out << "\n";
                }
            }
        out << "\n";
    }
    out << "\n";
}

void WriteObj(std::ostream& out, const XGridScene& scene)
{
    // Two counters are needed because meshes without texture coordinates advance only the first.
    // After a full mesh 0 both are 10202; after mesh 1, which has none, uvBase is still 10202.
    long base = 1, uvBase = 1; // OBJ indices are 1-based and global
    for (int k = 0; k < scene.Meshes(); ++k)
    {
        const int rows = scene.Rows(k);
        const int v = (Columns + 1) * (rows + 1);
        out << "o grid" << k << "\n";
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= Columns; ++i)
            {
                const XGridPoint p = GridVertex(k, i, j);
                out << "v " << p.x << " " << p.y << " " << p.z << "\n";
            }
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= Columns; ++i)
            {
                float n[3];
                GridNormal(k, i, j, n);
                out << "vn " << n[0] << " " << n[1] << " " << n[2] << "\n";
            }
        if (scene.HasUvs(k))
            for (int j = 0; j <= rows; ++j)
                for (int i = 0; i <= Columns; ++i)
                {
                    float uv[2];
                    GridUv(k, i, j, rows, uv);
                    out << "vt " << uv[0] << " " << uv[1] << "\n";
                }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < Columns; ++i)
            {
                const int corners[4] = {j * (Columns + 1) + i, j * (Columns + 1) + i + 1,
                                        (j + 1) * (Columns + 1) + i + 1, (j + 1) * (Columns + 1) + i};
                out << "f";
                for (int c : corners)
                {
                    if (scene.HasUvs(k))
                        out << " " << base + c << "/" << uvBase + c << "/" << base + c;
                    else
                        out << " " << base + c << "//" << base + c;
                }
                out << "\n";
            }
        base += v;
        if (scene.HasUvs(k))
            uvBase += v;
    }
}

// Edges of a grid: first the ones along i, (Columns) per vertex row, then the ones along j.
// A face's loop walks i forward, j forward, i backward, j backward; -(e+1) means edge e reversed.
void WriteMa(std::ostream& out, const XGridScene& scene)
{
    out << "//Maya ASCII 5.0 scene\n//Name: grid.ma\n//Codeset: UTF-8\n";
    out << "requires maya \"5.0\";\ncurrentUnit -l centimeter -a degree -t film;\n";
    out << "fileInfo \"application\" \"maya\";\n";
    for (int k = 0; k < scene.Meshes(); ++k)
    {
        const int rows = scene.Rows(k);
        const int v = (Columns + 1) * (rows + 1), f = Columns * rows;
        // A full mesh has 100 * 101 = 10100 edges along i and as many along j, 20200 in all.
        const int along = Columns * (rows + 1), edges = along + (Columns + 1) * rows;
        out << "createNode transform -n \"grid" << k << "\";\n";
        out << "createNode mesh -n \"grid" << k << "Shape\" -p \"grid" << k << "\";\n";
        out << "\tsetAttr -k off \".v\";\n";
        out << "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n";
        if (scene.HasUvs(k))
        {
            out << "\tsetAttr -s " << v << " \".uvst[0].uvsp\";\n";
            for (int a = 0; a < v; a += MaChunk)
            {
                // The ranges include both ends and the last may be short: 10201 elements end with
                // [10126:10200].
                const int b = std::min(v, a + MaChunk) - 1;
                out << "\tsetAttr \".uvst[0].uvsp[" << a << ":" << b << "]\" -type \"float2\"";
                for (int e = a; e <= b; ++e)
                {
                    float uv[2];
                    GridUv(k, e % (Columns + 1), e / (Columns + 1), rows, uv);
                    out << " " << uv[0] << " " << uv[1];
                }
                out << ";\n";
            }
        }
        out << "\tsetAttr \".cuvs\" -type \"string\" \"map1\";\n";
        out << "\tsetAttr -s " << v << " \".vt\";\n";
        for (int a = 0; a < v; a += MaChunk)
        {
            const int b = std::min(v, a + MaChunk) - 1;
            out << "\tsetAttr \".vt[" << a << ":" << b << "]\"";
            for (int e = a; e <= b; ++e)
            {
                const XGridPoint p = GridVertex(k, e % (Columns + 1), e / (Columns + 1));
                // Rounded to float before printing, while the other two writers print the doubles.
                out << " " << float(p.x) << " " << float(p.y) << " " << float(p.z);
            }
            out << ";\n";
        }
        out << "\tsetAttr -s " << edges << " \".ed\";\n";
        for (int a = 0; a < edges; a += MaChunk)
        {
            const int b = std::min(edges, a + MaChunk) - 1;
            out << "\tsetAttr \".ed[" << a << ":" << b << "]\"";
            for (int e = a; e <= b; ++e)
            {
                int from, to;
                if (e < along)
                {
                    // A row has one edge fewer than vertices, so the edge number is split by
                    // Columns and rebuilt with Columns + 1: edge 250 is in row 2 at column 50 and
                    // joins vertices 252 and 253.
                    from = (e / Columns) * (Columns + 1) + e % Columns;
                    to = from + 1;
                }
                else
                {
                    // Edges along j are numbered like their starting vertices, so the one at along
                    // + 5 joins 5 and 106.
                    from = e - along;
                    to = from + Columns + 1;
                }
                out << " " << from << " " << to << " 1";
            }
            out << ";\n";
        }
        out << "\tsetAttr -s " << f << " -ch " << 4 * f << " \".fc[0:" << f - 1 << "]\" -type \"polyFaces\"";
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < Columns; ++i)
            {
                const int bottom = j * Columns + i, top = (j + 1) * Columns + i;
                const int left = along + j * (Columns + 1) + i, right = left + 1;
                // In a full mesh, i = 2, j = 1 gives 102 10204 -203 -10204. The added 1 lets edge
                // 0 be reversed too, since 0 has no negative.
                out << "\n\t\tf 4 " << bottom << " " << right << " " << -(top + 1) << " " << -(left + 1);
                if (scene.HasUvs(k))
                {
                    const int c = j * (Columns + 1) + i;
                    out << "\n\t\tmu 0 4 " << c << " " << c + 1 << " " << c + Columns + 2 << " " << c + Columns + 1;
                }
            }
        out << ";\n";
    }
    // Written after the loop above has created the meshes, so each connection names an existing
    // shape.
    for (int k = 0; k < scene.Meshes(); ++k)
        out << "connectAttr \"grid" << k << "Shape.iog\" \":initialShadingGroup.dsm\" -na;\n";
    out << "// End of grid.ma\n";
}
