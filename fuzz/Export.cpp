// Fuzzes the whole exporter: a .ma scene in, a scene file and a texture pack out, in a scratch
// directory under TMPDIR. Whatever an export that succeeds writes must read back in the viewer's
// readers: every record (so no nan or inf in a number), the pack, and every texture number a
// material names.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include "exporter/Export.h"
#include "fuzz/Quiet.h"
#include "scene/Model.h"
#include "scene/TextureFile.h"

#include <maya/MLibrary.h>

static std::string s_Dir;

// Keeps what the export wrote beside the scratch directory, for the report.
static void Fail(const char* why)
{
    std::error_code ignored;
    for (const char* name : {"scene.dat", "scene.tex"})
        std::filesystem::copy_file(s_Dir + "/" + name, s_Dir + "-failed-" + name,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    std::fprintf(stderr, "fuzz_export: %s (output kept as %s-failed-scene.dat)\n", why, s_Dir.c_str());
    __builtin_trap();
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
    return 0;
}
