// The floors the benchmark measures against: a hand-written scene parser building the model's
// own arrays, a bare immediate-mode loop, a Maya ASCII tokenizer and a to_chars scene writer.
#pragma once

#include "scene/Model.h"

#include <vector>

// Reads the MESH records of a scene file in 1 MiB chunks with std::from_chars into `model`'s
// meshes, the same arrays XModel::Read builds; other records are skipped up to the next MESH.
bool FloorReadScene(const char* name, XModel& model);

// Every mesh array equal, bit for bit.
bool SameMeshes(const XModel& a, const XModel& b);

// Bytes of the model's mesh arrays, corner arrays included; the flat arrays for drawing are not.
long ModelBytes(const XModel& model);
// Bytes of the meshes' flat arrays for drawing (XModel::Prepare).
long DrawArrayBytes(const XModel& model);

// The model's meshes as flat arrays, drawn with the same immediate-mode calls as XMesh::gl.
class XFlatScene
{
public:
    explicit XFlatScene(const XModel& model);
    void Draw() const;

private:
    struct XFlatMesh
    {
        std::vector<float> m_Positions, m_Normals, m_Uvs; // 3, 3, 2 per element
        std::vector<unsigned> m_Corners;                  // vertex, normal, uv per corner
        std::vector<unsigned> m_Counts;                   // corners per face
    };
    std::vector<XFlatMesh> m_Meshes;
};

// Tokens of a Maya ASCII file (strings, words and numbers, ';'), counted; -1 on a read error.
long FloorTokenizeMa(const char* name);

// The model's meshes as MESH records written with std::to_chars into one buffer, written out
// in 1 MiB pieces.
bool FloorWriteScene(const XModel& model, const char* name);
