// Fuzzes the whole exporter: a .ma scene in, a scene file and a texture pack out, in a scratch
// directory under TMPDIR. Whatever an export that succeeds writes must read back in the viewer's
// readers: every record (so no nan or inf in a number), the pack, and every texture number a
// material names. The same scene then goes out as a .glb, which must hold together: its JSON
// parses, every accessor lies inside its buffer view and the buffer, and every index names a
// vertex.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include "exporter/Export.h"
#include "exporter/gltf/Gltf.h"
#include <nlohmann/json.hpp>
#include "fuzz/Quiet.h"
#include "scene/Model.h"
#include "scene/TextureFile.h"

#include <maya/MLibrary.h>

static std::string s_Dir;

// Keeps what the export wrote beside the scratch directory, for the report.
static void Fail(const char* why)
{
    std::error_code ignored;
    for (const char* name : {"scene.dat", "scene.tex", "scene.glb"})
        std::filesystem::copy_file(s_Dir + "/" + name, s_Dir + "-failed-" + name,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    std::fprintf(stderr, "fuzz_export: %s (output kept as %s-failed-scene.dat)\n", why, s_Dir.c_str());
    __builtin_trap();
}

static uint32_t Word(const std::string& b, size_t at)
{
    return uint32_t((unsigned char)b[at]) | uint32_t((unsigned char)b[at + 1]) << 8 |
           uint32_t((unsigned char)b[at + 2]) << 16 | uint32_t((unsigned char)b[at + 3]) << 24;
}

// The .glb's structure, as far as a reader relies on it; the validator's tests check the rest.
static void CheckGlb(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (glb.size() < 20 || glb.compare(0, 4, "glTF") != 0 || Word(glb, 8) != glb.size() || Word(glb, 16) != 0x4E4F534A)
        Fail("the GLB header is wrong");
    size_t jsonLength = Word(glb, 12);
    if (jsonLength % 4 != 0 || 20 + jsonLength > glb.size())
        Fail("the GLB's JSON chunk does not fit");
    nlohmann::json json = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + long(jsonLength), nullptr, false);
    if (json.is_discarded())
        Fail("the GLB's JSON does not parse");
    std::string buffer;
    if (20 + jsonLength + 8 <= glb.size())
        buffer = glb.substr(20 + jsonLength + 8, Word(glb, 20 + jsonLength));
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& views = json.contains("bufferViews") ? json["bufferViews"] : none;
    const nlohmann::json& accessors = json.contains("accessors") ? json["accessors"] : none;
    for (const auto& view : views)
        if (view.value("byteOffset", size_t(0)) + view.value("byteLength", size_t(0)) > buffer.size())
            Fail("a buffer view goes past the buffer");
    for (const auto& accessor : accessors)
    {
        size_t view = accessor.value("bufferView", size_t(-1));
        int type = accessor.value("componentType", 0);
        size_t size = type == 5123 ? 2 : 4, components = 1;
        std::string kind = accessor.value("type", "");
        if (kind.size() == 4 && kind.compare(0, 3, "VEC") == 0)
            components = size_t(kind[3] - '0');
        if (view >= views.size() || accessor.value("count", size_t(0)) * size * components > views[view].value("byteLength", size_t(0)))
            Fail("an accessor goes past its buffer view");
    }
    if (!json.contains("meshes"))
        return;
    for (const auto& mesh : json["meshes"])
        for (const auto& primitive : mesh["primitives"])
        {
            const auto& positions = accessors[primitive["attributes"]["POSITION"].get<size_t>()];
            const auto& indices = accessors[primitive["indices"].get<size_t>()];
            const auto& view = views[indices["bufferView"].get<size_t>()];
            size_t at = view.value("byteOffset", size_t(0)), count = indices["count"];
            for (size_t i = 0; i < count; ++i)
            {
                size_t index = indices["componentType"] == 5123
                                   ? size_t((unsigned char)buffer[at + 2 * i]) | size_t((unsigned char)buffer[at + 2 * i + 1]) << 8
                                   : Word(buffer, at + 4 * i);
                if (index >= positions["count"].get<size_t>())
                    Fail("an index names no vertex");
            }
        }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceWarnings();
    MLibrary::initialize("fuzz_export", false);
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_export-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        Fail("no scratch directory");
    s_Dir = pattern;
    // the example's textures, by name beside the scene, so that exports decode and resize images
    std::error_code ignored;
    const std::string images = FUZZ_IMAGES;
    std::filesystem::copy_file(images + "/rgba-8x4.png", s_Dir + "/bricks.png", ignored);
    std::filesystem::copy_file(images + "/grey-3x5.png", s_Dir + "/glass.png", ignored);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_Dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input = s_Dir + "/scene.ma", output = s_Dir + "/scene.dat", pack = s_Dir + "/scene.tex";
    {
        std::ofstream in(input, std::ios::binary | std::ios::trunc);
        in.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::remove(output.c_str());
    std::remove(pack.c_str());
    // sceneexport's own export; it starts from empty registries
    std::string error;
    if (!ExportScene(input, output, error))
        return 0;

    XTextureFile textures;
    if (!textures.Load(pack.c_str()))
        Fail("the texture pack does not load");
    std::ifstream scene(output, std::ios::binary);
    std::ostream echo(nullptr);
    XModel model;
    if (!model.Read(scene, echo))
        Fail("the scene file does not read back");
    for (const XMaterial* m : model.m_Materials)
        for (const XMaterialChannel* c : {&m->m_Ambient, &m->m_Diffuse, &m->m_Specular, &m->m_Emission, &m->m_Transparency})
            if (c->m_Texture > textures.Count())
                Fail("a material names a texture the pack does not hold");

    std::string glb = s_Dir + "/scene.glb";
    std::remove(glb.c_str());
    if (!ExportGltf(input, glb, true, error))
        Fail("the scene file was written, the GLB not");
    CheckGlb(glb);
    return 0;
}
