// glTF files read back for the tests.
#include "GltfFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// A file that cannot be opened gives an empty vector, which Load then rejects because empty text
// does not parse as JSON.
std::vector<unsigned char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy every byte, where formatted extraction would skip white space
    // even in binary mode.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian whatever the host's byte order: bytes 2C 01 00 00 give 0x2C + 0x01 * 256 = 300.
// The caller makes sure that four bytes remain at the offset.
uint32_t Word(const std::vector<unsigned char>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

using XMatrix = std::array<double, 16>; // column-major

// The matrix product a * b: applied to a column vector, b acts first, so a parent goes on the
// left.
XMatrix Product(const XMatrix& a, const XMatrix& b)
{
    XMatrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return out;
}

// Fills in the node and everything below it, parents first. The vector must already have one entry
// per node: the recursion passes world[node] by reference, which a resize would leave dangling.
void Visit(const nlohmann::json& nodes, size_t node, const XMatrix& parent, std::vector<XMatrix>& world)
{
    XMatrix local = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (nodes[node].contains("matrix"))
        for (int i = 0; i < 16; ++i)
            local[size_t(i)] = nodes[node]["matrix"][size_t(i)].get<double>();
    world[node] = Product(parent, local);
    for (const auto& child : nodes[node].value("children", nlohmann::json::array()))
        Visit(nodes, child.get<size_t>(), world[node], world);
}
} // namespace

bool XGltfFile::Load(const std::string& path)
{
    std::vector<unsigned char> bytes = Bytes(path);
    if (bytes.size() >= 20 && std::memcmp(bytes.data(), "glTF", 4) == 0)
    {
        // A GLB starts with a 12-byte header; the first chunk's length is at 12, its type at 16
        // and its JSON at 20.
        size_t jsonLength = Word(bytes, 12);
        if (20 + jsonLength > bytes.size())
            return false;
        // With exceptions turned off, malformed JSON comes back as a discarded value, which the
        // return statement turns into false.
        m_Json =
            nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + long(jsonLength), nullptr, false);
        size_t bin = 20 + jsonLength;
        // The second chunk has its own 8 bytes of length and type before the data. Without that
        // chunk the buffer is left as it was.
        if (bin + 8 <= bytes.size())
            m_Buffer.assign(bytes.begin() + long(bin) + 8, bytes.begin() + long(bin + 8 + Word(bytes, bin)));
    }
    else
    {
        m_Json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (m_Json.contains("buffers"))
        {
            // Buffer URIs are relative to the document: /tmp/a/out.gltf gives /tmp/a/. Without a
            // slash, npos + 1 wraps to 0 and the folder is empty.
            std::string folder = path.substr(0, path.find_last_of('/') + 1);
            m_Buffer = Bytes(folder + m_Json["buffers"][0]["uri"].get<std::string>());
        }
    }
    return !m_Json.is_discarded();
}

std::vector<double> XGltfFile::Accessor(size_t index) const
{
    const auto& accessor = m_Json["accessors"][index];
    const auto& view = m_Json["bufferViews"][accessor["bufferView"].get<size_t>()];
    // The digit in the type's name is the component count: VEC3 gives 3.
    size_t components =
        std::string(accessor["type"]) == "SCALAR" ? 1 : std::string(accessor["type"])[3] - '0';
    // Counts single numbers, not elements: 4 VEC3 positions make 12. They are read tightly packed.
    size_t count = accessor["count"].get<size_t>() * components, at = view.value("byteOffset", size_t(0));
    int type = accessor["componentType"];
    std::vector<double> out;
    for (size_t i = 0; i < count; ++i)
        if (type == 5126)
        {
            float f;
            std::memcpy(&f, &m_Buffer[at + 4 * i], 4);
            out.push_back(f);
        }
        else if (type == 5125)
            out.push_back(Word(m_Buffer, at + 4 * i));
        else
            out.push_back(m_Buffer[at + 2 * i] | m_Buffer[at + 2 * i + 1] << 8);
    return out;
}

std::vector<std::array<double, 16>> WorldMatrices(const XGltfFile& file)
{
    const auto& nodes = file.m_Json.value("nodes", nlohmann::json::array());
    // Nodes that scene 0 does not reach keep sixteen zeros.
    std::vector<XMatrix> world(nodes.size());
    const XMatrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const auto& root : file.m_Json["scenes"][0].value("nodes", nlohmann::json::array()))
        Visit(nodes, root.get<size_t>(), identity, world);
    return world;
}

// A mesh used by two nodes yields its triangles twice, each time placed by that node's matrix.
std::vector<XWorldTriangle> WorldTriangles(const XGltfFile& file)
{
    std::vector<XWorldTriangle> out;
    std::vector<XMatrix> world = WorldMatrices(file);
    const auto& nodes = file.m_Json.value("nodes", nlohmann::json::array());
    for (size_t n = 0; n < nodes.size(); ++n)
    {
        if (!nodes[n].contains("mesh"))
            continue;
        const auto& mesh = file.m_Json["meshes"][nodes[n]["mesh"].get<size_t>()];
        for (const auto& primitive : mesh["primitives"])
        {
            std::vector<double> p = file.Accessor(primitive["attributes"]["POSITION"]);
            std::vector<double> indices = file.Accessor(primitive["indices"]);
            std::string material;
            if (primitive.contains("material"))
                material =
                    file.m_Json["materials"][primitive["material"].get<size_t>()]["name"].get<std::string>();
            // Adding to t instead of subtracting from the size keeps an empty index list from
            // wrapping around.
            for (size_t t = 0; t + 2 < indices.size(); t += 3)
            {
                XWorldTriangle triangle;
                triangle.m_Mesh = mesh["name"].get<std::string>();
                triangle.m_Material = material;
                for (size_t k = 0; k < 3; ++k)
                {
                    size_t v = size_t(indices[t + k]);
                    const XMatrix& m = world[n];
                    // The fourth column is the translation, and 100 turns metres into centimetres:
                    // x 0.01 under a translation of 0.02 gives 3.
                    for (int r = 0; r < 3; ++r)
                        triangle.m_Corners[k][size_t(r)] =
                            100 * (m[size_t(r)] * p[3 * v] + m[size_t(4 + r)] * p[3 * v + 1] +
                                   m[size_t(8 + r)] * p[3 * v + 2] + m[size_t(12 + r)]);
                }
                out.push_back(triangle);
            }
        }
    }
    return out;
}
