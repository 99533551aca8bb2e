// MESH records: counts checked against the input before allocating, corner indices checked
// while reading, so that drawing is a tight loop without checks.
#include "scene/Mesh.h"
#include <GL/gl.h>
#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include "common/FastStream.h" // Extract: `>>` that reads the fast stream in place
#include "scene/CornerPool.h"
#include "scene/Tokens.h"

bool ReadingUvs = true;

XFace::~XFace()
{
    FreeCorners(m_Points, m_NumPoints);
}

XFace::XFace(XFace&& other) noexcept
    : m_NumPoints(other.m_NumPoints), m_Points(other.m_Points), m_Material(other.m_Material)
{
    other.m_NumPoints = 0;
    other.m_Points = nullptr;
}

XFace& XFace::operator=(XFace&& other) noexcept
{
    if (this != &other)
    {
        FreeCorners(m_Points, m_NumPoints);
        m_NumPoints = other.m_NumPoints;
        m_Points = other.m_Points;
        m_Material = other.m_Material;
        other.m_NumPoints = 0;
        other.m_Points = nullptr;
    }
    return *this;
}

void XFace::SetSize(unsigned n)
{
    const unsigned k = n < 3 ? 3 : n;
    XPointIndex* points = AllocateCorners(k);
    if (m_Points)
    {
        std::memcpy(points, m_Points, sizeof(XPointIndex) * (m_NumPoints < k ? m_NumPoints : k));
        FreeCorners(m_Points, m_NumPoints);
    }
    m_NumPoints = k;
    m_Points = points;
}

std::istream& operator>>(std::istream& in, XTexCoord& uv)
{
    Extract(in, uv.u);
    return Extract(in, uv.v);
}

std::istream& operator>>(std::istream& in, XPointIndex& corner)
{
    Extract(in, corner.m_Vertex);
    Extract(in, corner.m_Normal);
    if (ReadingUvs)
        Extract(in, corner.m_TexCoord);
    return in;
}

// `left` bounds the corner count: every corner index is a token after a separator.
static std::istream& ReadFace(std::istream& in, XFace& face, std::streamoff left)
{
    int n = 0;
    Extract(SkipToken(in), n);
    if (!in)
        return in;
    const long long bytesPerCorner = ReadingUvs ? 6 : 4;
    if (n < 0 || bytesPerCorner * n > left)
        return Refuse(in);
    face.SetSize(unsigned(n));
    Extract(SkipToken(in), face.m_Material);
    for (int i = 0; i < n; ++i)
        in >> face.m_Points[i];
    // A face of fewer than three corners repeats its last corner, so every index drawn was read
    // and checked (or is 0 and checked).
    for (unsigned i = unsigned(n); i < face.m_NumPoints; ++i)
        face.m_Points[i] = n > 0 ? face.m_Points[n - 1] : XPointIndex();
    return in;
}

std::istream& operator>>(std::istream& in, XFace& face)
{
    return ReadFace(in, face, BytesLeft(in));
}

static std::istream& ReadXYZ(std::istream& in, XVector& v)
{
    Extract(in, v.x);
    Extract(in, v.y);
    return Extract(in, v.z);
}

std::istream& operator>>(std::istream& in, XMesh& mesh)
{
    int vertexCount = 0, normalCount = 0, texCoordCount = 0, faceCount = 0;
    SkipToken(in); // name
    SkipToken(in) >> vertexCount;
    SkipToken(in) >> normalCount;
    SkipToken(in) >> texCoordCount;
    SkipToken(in) >> faceCount;
    if (!in)
        return in;
    if (vertexCount < 0 || normalCount < 0 || texCoordCount < 0 || faceCount < 0)
        return Refuse(in);
    // Every token still to come needs a separator and a character: a vertex or normal at least
    // six bytes, a texture coordinate four, a face eight, a section label two.
    const std::streamoff left = BytesLeft(in);
    const long long needed = 2 * (2 + 3LL * vertexCount + 3LL * normalCount +
                                  (texCoordCount > 0 ? 1 + 2LL * texCoordCount : 0) + 4LL * faceCount);
    if (needed > left)
        return Refuse(in);

    mesh.m_Vertices.resize(size_t(vertexCount));
    mesh.m_Normals.resize(size_t(normalCount));
    mesh.m_TexCoords.resize(size_t(texCoordCount));
    mesh.m_Faces.resize(size_t(faceCount));

    SkipToken(in);
    for (XVertex& vertex : mesh.m_Vertices)
        ReadXYZ(in, vertex.m_Position);
    SkipToken(in);
    for (XNormal& normal : mesh.m_Normals)
        ReadXYZ(in, normal.m_Direction);
    ReadingUvs = !mesh.m_TexCoords.empty();
    if (ReadingUvs)
    {
        SkipToken(in);
        for (XTexCoord& uv : mesh.m_TexCoords)
            in >> uv;
    }
    if (!in)
        return in;

    const unsigned vertices = unsigned(vertexCount), normals = unsigned(normalCount),
                   texCoords = unsigned(texCoordCount);
    for (XFace& face : mesh.m_Faces)
    {
        if (!ReadFace(in, face, left))
            return in;
        for (const XPointIndex* p = face.m_Points; p != face.m_Points + face.m_NumPoints; ++p)
            if (p->m_Vertex >= vertices || p->m_Normal >= normals ||
                (ReadingUvs && p->m_TexCoord >= texCoords))
                return Refuse(in);
    }
    return in;
}

void XMesh::gl(XMaterialList& materials)
{
    const XTexCoord* uvs = m_TexCoords.data();
    const XNormal* normals = m_Normals.data();
    const XVertex* vertices = m_Vertices.data();
    const bool textured = !m_TexCoords.empty();
    for (auto it = m_Faces.begin(); it != m_Faces.end(); ++it)
    {
        assert(it->m_Points);
        if (it->m_Material != 0 && it->m_Material <= materials.size())
            materials[it->m_Material - 1]->gl();
        const XPointIndex* p = it->m_Points;
        const XPointIndex* const end = p + it->m_NumPoints;
        glBegin(GL_POLYGON);
        if (textured)
            for (; p != end; ++p)
            {
                const XTexCoord& uv = uvs[p->m_TexCoord];
                const XVector& n = normals[p->m_Normal].m_Direction;
                const XVector& v = vertices[p->m_Vertex].m_Position;
                glTexCoord2f(uv.u, uv.v);
                glNormal3f(n.x, n.y, n.z);
                glVertex3f(v.x, v.y, v.z);
            }
        else
            for (; p != end; ++p)
            {
                const XVector& n = normals[p->m_Normal].m_Direction;
                const XVector& v = vertices[p->m_Vertex].m_Position;
                glNormal3f(n.x, n.y, n.z);
                glVertex3f(v.x, v.y, v.z);
            }
        glEnd();
    }
}

namespace
{
// llvmpipe splits a polygon into the fan (i + 1, i + 2, 0); the same triangles with their
// corners in the same order rasterise to the same pixels, bit for bit, while GL_QUADS splits a
// quad along the other diagonal. A quad's diagonal is no edge of its own, so wireframe skips it.
const unsigned kTriangleOrder[] = {1, 2, 0};
const unsigned char kTriangleEdges[] = {1, 1, 1};
const unsigned kQuadOrder[] = {1, 2, 0, 2, 3, 0};
const unsigned char kQuadEdges[] = {1, 0, 1, 1, 1, 0};

unsigned FlatCorners(unsigned n)
{
    return n == 4 ? 6 : n; // every face has three corners or more
}
} // namespace

void XMesh::BuildArrays(size_t materialCount)
{
    m_Corners.clear();
    m_EdgeFlags.clear();
    m_Batches.clear();
    m_ArrayMaterials = size_t(-1);
    unsigned long long corners = 0;
    for (const XFace& face : m_Faces)
        corners += FlatCorners(face.m_NumPoints);
    if (corners > static_cast<unsigned long long>(INT_MAX))
        return; // glDrawArrays counts in GLint; gl() draws such a mesh
    const bool textured = !m_TexCoords.empty();
    const size_t stride = textured ? 8 : 6;
    m_Corners.resize(size_t(corners) * stride);
    m_EdgeFlags.resize(size_t(corners));

    unsigned runMaterial = 0; // the material the per-face path would have in force; 0 = whatever was
    int first = 0;
    float* out = m_Corners.data();
    unsigned char* flags = m_EdgeFlags.data();
    for (const XFace& face : m_Faces)
    {
        assert(face.m_Points);
        // A face naming no material, or one beyond the list, draws in the state of the face
        // before it, so it joins that face's run.
        const bool named = face.m_Material != 0 && face.m_Material <= materialCount;
        const bool runStarts = named && face.m_Material != runMaterial;
        if (runStarts)
            runMaterial = face.m_Material;
        const unsigned n = face.m_NumPoints;
        const unsigned mode = n <= 4 ? GL_TRIANGLES : GL_POLYGON;
        if (runStarts || mode == GL_POLYGON || m_Batches.empty() || m_Batches.back().m_Mode != GL_TRIANGLES)
            m_Batches.push_back({runStarts ? runMaterial : 0, mode, first, 0});

        const unsigned* order = n == 3 ? kTriangleOrder : n == 4 ? kQuadOrder : nullptr;
        const unsigned char* edges = n == 3 ? kTriangleEdges : n == 4 ? kQuadEdges : nullptr;
        const unsigned flat = FlatCorners(n);
        for (unsigned k = 0; k < flat; ++k)
        {
            const XPointIndex& p = face.m_Points[order ? order[k] : k];
            if (textured)
            {
                const XTexCoord& uv = m_TexCoords[p.m_TexCoord];
                *out++ = uv.u;
                *out++ = uv.v;
            }
            const XVector& normal = m_Normals[p.m_Normal].m_Direction;
            const XVector& v = m_Vertices[p.m_Vertex].m_Position;
            const float corner[6] = {normal.x, normal.y, normal.z, v.x, v.y, v.z};
            out = std::copy(corner, corner + 6, out);
            *flags++ = edges ? edges[k] : 1;
        }
        m_Batches.back().m_Count += int(flat);
        first += int(flat);
    }
    m_ArrayMaterials = materialCount;
}

void XMesh::glArrays(XMaterialList& materials)
{
    if (m_ArrayMaterials != materials.size())
    {
        gl(materials);
        return;
    }
    if (m_Faces.empty())
        return;
    const bool textured = !m_TexCoords.empty();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glInterleavedArrays(textured ? GL_T2F_N3F_V3F : GL_N3F_V3F, 0, m_Corners.data());
    // Edge flags matter only to polygons drawn as lines or points, and filled ones draw faster
    // without them.
    GLint polygonMode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL)
    {
        glEdgeFlagPointer(0, m_EdgeFlags.data()); // after glInterleavedArrays, which turns this array off
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
    }
    for (const XBatch& batch : m_Batches)
    {
        if (batch.m_Material != 0)
            materials[batch.m_Material - 1]->gl();
        glDrawArrays(batch.m_Mode, batch.m_First, batch.m_Count);
    }
    glPopClientAttrib();

    // The current values after glDrawArrays are undefined; leave those of the per-face path, its
    // last corner's, which a later mesh without texture coordinates is drawn with.
    const XFace& last = m_Faces.back();
    const XPointIndex& p = last.m_Points[last.m_NumPoints - 1];
    if (textured)
        glTexCoord2f(m_TexCoords[p.m_TexCoord].u, m_TexCoords[p.m_TexCoord].v);
    const XVector& normal = m_Normals[p.m_Normal].m_Direction;
    glNormal3f(normal.x, normal.y, normal.z);
}

size_t XMesh::ArrayBytes() const
{
    return m_Corners.capacity() * sizeof(float) + m_EdgeFlags.capacity() +
           m_Batches.capacity() * sizeof(XBatch);
}
