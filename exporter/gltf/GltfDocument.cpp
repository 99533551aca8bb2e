// The document's JSON and buffer, and its files: .gltf, .bin and images, or one .glb.
#include "exporter/gltf/GltfDocument.h"

#include "exporter/OutputFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>

namespace
{
// Builds the document in memory and touches the disk only in Write. Accessor data is copied into
// one buffer through AddBufferView, and each record goes through Append, whose index lets other
// records refer to it. Images wait in a list of their own, because only Write knows whether they
// join the buffer or become files. Write completes the image and buffer records before it dumps
// the JSON, so everything must have been added by then.
const int g_ComponentFloat = 5126, g_ComponentUnsignedShort = 5123, g_ComponentUnsignedInt = 5125;
// Indexed directly by the number of components; the empty entry fills place 0.
const char* g_Types[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};

// Only text is lowered, so suffix must be given in lower case: "Scene.GLB" matches ".glb".
bool EndsWith(const std::string& text, const char* suffix)
{
    size_t n = strlen(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower((unsigned char)text[text.size() - n + i]) != suffix[i])
            return false;
    return true;
}

// A name fit for a file beside the output: letters, digits, '-' and '_' only.
std::string FileSafe(const std::string& name)
{
    std::string safe;
    for (char c : name)
        safe += isalnum((unsigned char)c) || c == '-' || c == '_' ? c : '_';
    return safe.empty() ? "image" : safe;
}

// One file of the output: written to its temporary, checked when closed.
struct XPart
{
    // The stream is declared after the file, so it is destroyed first: on an early return it
    // closes before m_File removes the temporary.
    std::string m_Target;
    XOutputFile m_File;
    std::ofstream m_Stream;
};
} // namespace

bool IsGltfName(const std::string& output, bool& binary)
{
    // Set even when the result is false, and is then false too.
    binary = EndsWith(output, ".glb");
    return binary || EndsWith(output, ".gltf");
}

double Decimal(float value)
{
    // One byte is held back from to_chars, which writes no terminator, for the zero that strtod
    // needs.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = 0;
    return std::strtod(text, nullptr); // "C" numbers: to_chars ignores the locale, strtod is given none
}

std::string UriEscape(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned char, so that a byte above 127 gives valid indices into hex: the UTF-8
    // bytes C3 A9 become %C3%A9.
    for (unsigned char c : text)
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += char(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    return out;
}

XGltfDocument::XGltfDocument()
{
    m_Json["asset"] = {{"version", "2.0"}, {"generator", "sceneexport"}};
}

void XGltfDocument::UseExtension(const char* name)
{
    // The first use creates the key as null, which has nothing to search and which push_back turns
    // into an array.
    XJson& used = m_Json["extensionsUsed"];
    if (std::find(used.begin(), used.end(), name) == used.end())
        used.push_back(name);
}

size_t XGltfDocument::Append(const char* key, XJson element)
{
    XJson& array = m_Json[key];
    array.push_back(std::move(element));
    return array.size() - 1;
}

size_t XGltfDocument::AddBufferView(const void* data, size_t bytes, int target)
{
    // Rounds up to a multiple of 4 before the offset is taken: a buffer of 5 bytes grows to 8, one
    // of 8 stays.
    m_Buffer.resize((m_Buffer.size() + 3) & ~size_t(3), 0);
    size_t offset = m_Buffer.size();
    m_Buffer.insert(m_Buffer.end(), (const unsigned char*)data, (const unsigned char*)data + bytes);
    XJson view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    if (target)
        view["target"] = target;
    return Append("bufferViews", std::move(view));
}

size_t XGltfDocument::AddFloatAccessor(const std::vector<float>& values, int components, bool bounds)
{
    // values holds whole elements one after another, so its size should be a multiple of
    // components.
    size_t count = values.size() / components;
    XJson accessor = {{"bufferView", AddBufferView(values.data(), values.size() * sizeof(float), 34962)},
                      {"componentType", g_ComponentFloat},
                      {"count", count},
                      {"type", g_Types[components]}};
    if (bounds && count > 0)
    {
        std::vector<float> low(values.begin(), values.begin() + components), high = low;
        for (size_t i = 0; i < values.size(); ++i)
        {
            // i % components picks the axis: {1, 5, 0, -2, 3, 4} with 3 components gives min {-2,
            // 3, 0} and max {1, 5, 4}.
            low[i % components] = std::min(low[i % components], values[i]);
            high[i % components] = std::max(high[i % components], values[i]);
        }
        // the declared bounds must be the stored floats exactly, so they go out as floats
        accessor["min"] = low;
        accessor["max"] = high;
    }
    return Append("accessors", std::move(accessor));
}

size_t XGltfDocument::AddIndexAccessor(const std::vector<uint32_t>& indices, uint32_t vertexCount)
{
    size_t view;
    int type;
    // 65535 is the primitive restart value of 16-bit indices, so it may not be one of them
    if (vertexCount <= 65535)
    {
        // Each index must be below vertexCount, or it would be cut to 16 bits here. With 65535
        // vertices the highest is 65534; one vertex more selects the 32-bit branch.
        std::vector<uint16_t> shorts(indices.begin(), indices.end());
        view = AddBufferView(shorts.data(), shorts.size() * 2, 34963);
        type = g_ComponentUnsignedShort;
    }
    else
    {
        view = AddBufferView(indices.data(), indices.size() * 4, 34963);
        type = g_ComponentUnsignedInt;
    }
    return Append(
        "accessors",
        {{"bufferView", view}, {"componentType", type}, {"count", indices.size()}, {"type", "SCALAR"}});
}

size_t XGltfDocument::AddImage(std::vector<unsigned char> bytes, const std::string& mimeType,
                               const std::string& name)
{
    size_t index = Append("images", {{"name", name}, {"mimeType", mimeType}});
    // The index ties these bytes to their JSON record, which Write completes with a bufferView or
    // a uri.
    m_Images.push_back({index, std::move(bytes), mimeType == "image/jpeg" ? ".jpg" : ".png", name});
    return index;
}

XGltfResult XGltfDocument::Write(const std::string& output, bool binary, std::string& failed)
{
    // the main file's place first: a target that cannot be written stops everything
    std::vector<std::unique_ptr<XPart>> parts;
    auto open = [&parts, &failed](const std::string& target) -> std::ofstream*
    {
        // Each part is allocated by itself, so the stream pointers handed out stay valid while the
        // vector grows. Returning from Write destroys the parts, which removes any temporary not
        // committed.
        parts.push_back(std::make_unique<XPart>());
        XPart& part = *parts.back();
        part.m_Target = target;
        if (part.m_File.Open(target))
            part.m_Stream.open(part.m_File.Path(), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!part.m_Stream.is_open())
        {
            failed = target;
            return nullptr;
        }
        return &part.m_Stream;
    };
    std::ofstream* main = open(output);
    if (!main)
        return XGltfResult::kCannotOpen;

    XJson& json = m_Json;
    const size_t slash = output.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
    // Cuts the extension by length alone, so output must already end in the one that binary
    // implies: "out/scene.gltf" gives folder "out/" and stem "scene".
    const std::string stem = output.substr(folder.size(), output.size() - folder.size() - (binary ? 4 : 5));
    std::vector<unsigned char>& buffer = m_Buffer; // the document is done with it after this
    if (binary)
    {
        // images go into the one buffer
        for (const XImage& image : m_Images)
        {
            buffer.resize((buffer.size() + 3) & ~size_t(3), 0);
            json["bufferViews"].push_back(
                {{"buffer", 0}, {"byteOffset", buffer.size()}, {"byteLength", image.m_Bytes.size()}});
            buffer.insert(buffer.end(), image.m_Bytes.begin(), image.m_Bytes.end());
            // The view just added is the last one, hence size - 1. The record keeps its mimeType,
            // which glTF requires for an image held in a buffer view.
            json["images"][image.m_Index]["bufferView"] = json["bufferViews"].size() - 1;
        }
    }
    else
    {
        std::set<std::string> taken;
        for (const XImage& image : m_Images)
        {
            // stem_name.png, made unique by a number
            std::string base = stem + "_" + FileSafe(image.m_Name), name = base + image.m_Extension;
            // insert fails while the name is taken: images "a.b" and "a_b" of scene.gltf become
            // scene_a_b.png and scene_a_b_2.png.
            for (int k = 2; !taken.insert(name).second; ++k)
                name = base + "_" + std::to_string(k) + image.m_Extension;
            json["images"][image.m_Index].erase("mimeType");
            json["images"][image.m_Index]["uri"] = UriEscape(name);
            std::ofstream* file = open(folder + name);
            if (!file)
                return XGltfResult::kCannotOpen;
            file->write((const char*)image.m_Bytes.data(), std::streamsize(image.m_Bytes.size()));
        }
    }
    // a buffer of no bytes is not allowed
    if (!buffer.empty())
    {
        // Holds the length before the GLB chunk is padded: 10 bytes are recorded as 10 although
        // the chunk has 12, a difference glTF allows.
        XJson record = {{"byteLength", buffer.size()}};
        if (!binary)
        {
            std::ofstream* file = open(folder + stem + ".bin");
            if (!file)
                return XGltfResult::kCannotOpen;
            file->write((const char*)buffer.data(), std::streamsize(buffer.size()));
            record["uri"] = UriEscape(stem + ".bin");
        }
        json["buffers"] = XJson::array({record});
    }

    // Dumped only now, as the steps above still changed the JSON. Names that are not valid UTF-8
    // get replacement characters instead of making dump throw.
    std::string text = json.dump(binary ? -1 : 1, ' ', false, XJson::error_handler_t::replace);
    if (binary)
    {
        // header, JSON chunk padded with spaces, BIN chunk padded with zeros; all little-endian
        text.resize((text.size() + 3) & ~size_t(3), ' ');
        buffer.resize((buffer.size() + 3) & ~size_t(3), 0);
        auto word = [main](uint32_t value)
        {
            // Shifts fix the byte order whatever the machine's own: 0x46546C67 goes out as 67 6C
            // 54 46.
            unsigned char bytes[4] = {(unsigned char)value, (unsigned char)(value >> 8),
                                      (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
            main->write((const char*)bytes, 4);
        };
        // 12 bytes of file header and 8 before each chunk: 100 bytes of JSON and a buffer of 12
        // make 12 + 8 + 100 + 8 + 12 = 140.
        size_t total = 12 + 8 + text.size() + (buffer.empty() ? 0 : 8 + buffer.size());
        if (total > UINT32_MAX) // GLB sizes are 32-bit
        {
            failed = output;
            return XGltfResult::kCannotWrite;
        }
        word(0x46546C67); // "glTF"
        word(2);
        word(uint32_t(total));
        word(uint32_t(text.size()));
        word(0x4E4F534A); // "JSON"
        main->write(text.data(), std::streamsize(text.size()));
        if (!buffer.empty())
        {
            word(uint32_t(buffer.size()));
            word(0x004E4942); // "BIN\0"
            main->write((const char*)buffer.data(), std::streamsize(buffer.size()));
        }
    }
    else
        *main << text << '\n';

    // close flushes, so a full disk may only show here
    for (auto& part : parts)
    {
        // The writes above are not checked one by one, because a stream that failed stays failed
        // through close. All parts are closed before the first rename.
        part->m_Stream.close();
        if (part->m_Stream.fail())
        {
            failed = part->m_Target;
            return XGltfResult::kCannotWrite;
        }
    }
    // the .gltf last, so that it never names a file not yet in place
    for (size_t i = parts.size(); i-- > 0;)
        if (!parts[i]->m_File.Commit())
        {
            failed = parts[i]->m_Target;
            return XGltfResult::kCannotWrite;
        }
    return XGltfResult::kWritten;
}
