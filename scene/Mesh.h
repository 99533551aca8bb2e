// The viewer's polygon meshes: the MESH record's readers, the meshes' immediate-mode drawing and
// the flat corner arrays drawn with glDrawArrays to the same pixels.
#pragma once
#include <cstddef>
#include <istream>
#include <vector>
#include "math/Vector.h"
#include "scene/Material.h"

struct XTexCoord
{
    float u = 0.0f, v = 0.0f;
};

struct XVertex
{
    XVector m_Position; // world space; w stays 1
};

struct XNormal
{
    XVector m_Direction; // world space; w stays 1
};

// One corner of a face: 0-based indices into its mesh's arrays (the file's order is vertex,
// normal, texture coordinate).
struct XPointIndex
{
    unsigned m_TexCoord = 0; // meaningful only when the mesh has texture coordinates
    unsigned m_Normal = 0;
    unsigned m_Vertex = 0;
};

class XFace
{
  public:
    XFace() = default;
    ~XFace();
    XFace(XFace&& other) noexcept;
    XFace& operator=(XFace&& other) noexcept;
    XFace(const XFace&) = delete;
    XFace& operator=(const XFace&) = delete;

    // Room for n corners, at least three; corners already held are kept, new ones are zero.
    void SetSize(unsigned n);

    unsigned m_NumPoints = 0;
    XPointIndex* m_Points = nullptr; // m_NumPoints corners in order around the face; owned (CornerPool.h)
    unsigned m_Material = 0;         // 1-based material number, 0 = none
};

// A stretch of a mesh's flat corners drawn by one glDrawArrays call.
struct XBatch
{
    unsigned m_Material; // 1-based material applied first: a run of faces starts here; 0 = none
    unsigned m_Mode;     // GL_TRIANGLES (triangles and quads) or GL_POLYGON (one larger face)
    int m_First;         // first corner
    int m_Count;         // corners
};

class XMesh
{
  public:
    // Draws each face as one polygon, applying its material first when the number names one.
    // The reference that the array path is held to.
    void gl(XMaterialList& materials);

    // Builds the flat corner arrays and the runs of faces that share a material, for a scene of
    // `materialCount` materials. No OpenGL; a mesh too large for GLint counts stays unbuilt.
    void BuildArrays(size_t materialCount);
    // The picture of gl(), pixel for pixel, from the flat arrays; falls back to gl() when the
    // arrays were not built for a list of this many materials.
    void glArrays(XMaterialList& materials);
    size_t ArrayBytes() const; // what the flat arrays and batches hold

    std::vector<XFace> m_Faces;
    std::vector<XTexCoord> m_TexCoords; // empty when the mesh has none
    std::vector<XNormal> m_Normals;
    std::vector<XVertex> m_Vertices;

    // Per flat corner: u, v (textured meshes only), the normal, the position; glInterleavedArrays'
    // GL_T2F_N3F_V3F or GL_N3F_V3F.
    std::vector<float> m_Corners;
    std::vector<unsigned char> m_EdgeFlags; // per flat corner: the edge it starts is the face's own
    std::vector<XBatch> m_Batches;
    size_t m_ArrayMaterials = size_t(-1); // the material count the runs were built for; -1 = unbuilt
};

// Whether corners carry a third (texture coordinate) index; set by each mesh before its faces.
extern bool ReadingUvs;

std::istream& operator>>(std::istream& in, XTexCoord& uv);
std::istream& operator>>(std::istream& in, XPointIndex& corner);
// A FACE sub-record. Read alone it cannot check its indices; the mesh's reader does.
std::istream& operator>>(std::istream& in, XFace& face);
// A MESH record body, everything after the keyword, into an empty mesh. Counts the input cannot
// hold and corner indices outside the mesh's arrays fail the stream.
std::istream& operator>>(std::istream& in, XMesh& mesh);
