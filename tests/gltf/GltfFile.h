// Reading back what sceneexport wrote as glTF, with the JSON library: the document, its
// accessors, and every mesh instance's triangles in world space.
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

struct XGltfFile
{
    nlohmann::json m_Json;
    std::vector<unsigned char> m_Buffer; // buffer 0

    // A .gltf with its .bin beside it, or a .glb; false when it cannot be read.
    bool Load(const std::string& path);
    // An accessor's values, converted to double, in order.
    std::vector<double> Accessor(size_t index) const;
};

struct XWorldTriangle
{
    std::array<std::array<double, 3>, 3> m_Corners; // centimetres, world space
    std::string m_Mesh;                             // the mesh's name
    std::string m_Material;                         // empty for none
};

// Every triangle of every node's mesh, through the node's world matrix, in centimetres.
std::vector<XWorldTriangle> WorldTriangles(const XGltfFile& file);
// The world matrix of every node, column-major as glTF stores it; empty when not reached.
std::vector<std::array<double, 16>> WorldMatrices(const XGltfFile& file);
