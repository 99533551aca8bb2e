// A glTF 2.0 document as it is built: its JSON, one binary buffer, the images, and the
// writing of it all as a .gltf with its .bin and images beside it, or as one .glb.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

using XJson = nlohmann::ordered_json;

enum class XGltfResult
{
    kWritten,
    kCannotOpen,  // a file could not be created (missing folder, a directory in the way)
    kCannotWrite, // writing, closing or renaming failed; nothing was replaced
};

class XGltfDocument
{
  public:
    XGltfDocument();

    XJson m_Json; // the root object; "asset" is set

    // Names extension in extensionsUsed, once.
    void UseExtension(const char* name);
    // Index of a new element of the root array key.
    size_t Append(const char* key, XJson element);
    // A new buffer view over a copy of data, 4-byte aligned in the buffer; target 0 = none.
    size_t AddBufferView(const void* data, size_t bytes, int target);
    // Tightly packed floats: components per element 1 to 4; min and max for positions.
    size_t AddFloatAccessor(const std::vector<float>& values, int components, bool bounds);
    size_t AddIndexAccessor(const std::vector<uint32_t>& indices, uint32_t vertexCount);
    // An image stored as it is: bytes of a PNG or JPEG file, name a hint for its file name.
    size_t AddImage(std::vector<unsigned char> bytes, const std::string& mimeType, const std::string& name);

    // Writes to output (.gltf or .glb by binary), once: the buffer is used up. Every file goes
    // to a temporary first and replaces its target only when all were written. failed names
    // the file that failed.
    XGltfResult Write(const std::string& output, bool binary, std::string& failed);

  private:
    struct XImage
    {
        size_t m_Index;
        std::vector<unsigned char> m_Bytes;
        std::string m_Extension; // ".png", ".jpg"
        std::string m_Name;
    };
    std::vector<unsigned char> m_Buffer;
    std::vector<XImage> m_Images;
};

// true when output names glTF: it ends in .gltf or .glb, in any case; binary for .glb.
bool IsGltfName(const std::string& output, bool& binary);
// The double whose shortest decimal is value's: 0.8f goes out as 0.8, not 0.800000011920929.
double Decimal(float value);
// text as one URI path segment: unreserved characters kept, every other byte %XX.
std::string UriEscape(const std::string& text);
