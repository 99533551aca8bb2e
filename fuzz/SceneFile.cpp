// Fuzzes the scene file's record loop and the flat arrays built from it (no OpenGL) and checks
// that whatever it keeps can be drawn without an index leaving its mesh's arrays.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include "scene/Model.h"

static void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostream out(nullptr); // the echo and the message go nowhere
    XModel model;
    model.Read(in, out);
    model.Prepare();
    for (const XMesh* mesh : model.m_Meshes)
        for (const XFace& face : mesh->m_Faces)
        {
            Check(face.m_Points != nullptr && face.m_NumPoints >= 3);
            for (unsigned i = 0; i < face.m_NumPoints; ++i)
            {
                const XPointIndex& p = face.m_Points[i];
                Check(p.m_Vertex < mesh->m_Vertices.size() && p.m_Normal < mesh->m_Normals.size());
                Check(mesh->m_TexCoords.empty() || p.m_TexCoord < mesh->m_TexCoords.size());
            }
        }
    for (const XMesh* mesh : model.m_Meshes)
    {
        const size_t stride = mesh->m_TexCoords.empty() ? 6 : 8, corners = mesh->m_EdgeFlags.size();
        Check(mesh->m_ArrayMaterials == model.m_Materials.size() &&
              mesh->m_Corners.size() == corners * stride);
        for (const XBatch& b : mesh->m_Batches)
            Check(b.m_First >= 0 && b.m_Count >= 3 && size_t(b.m_First) + size_t(b.m_Count) <= corners &&
                  b.m_Material <= model.m_Materials.size());
    }
    return 0;
}
