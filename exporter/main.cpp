// sceneexport: opens a Maya scene and writes its texture pack and its scene file.
#include "common/FileDialog.h"
#include "common/TexturePackName.h"
#include "exporter/Light.h"
#include "exporter/Material.h"
#include "exporter/Mesh.h"
#include "exporter/OutputFile.h"
#include "exporter/Texture.h"

#include <maya/MFileIO.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <malloc.h>
#include <string>

int g_argc;
char** g_argv;

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    // One scene, then exit: memory freed between the reading and each mesh is kept for what
    // follows instead of going back to the kernel to be faulted in afresh (a quarter of the
    // page faults of a million-face scene).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);

    // settle the names: arguments first, a dialog for each one missing
    if (argc > 3)
    {
        std::cerr << "usage: sceneexport [maya-scene.ma [scene-file]]" << std::endl;
        return 2;
    }
    std::string input, output;
    char name[512] = {};
    if (argc >= 2)
        input = argv[1];
    else if (OpenFileDialog(name))
        input = name;
    else
        return 0;
    if (argc == 3)
        output = argv[2];
    else if (SaveFileDialog(name))
        output = name;
    else
        return 0;
    std::string packName = TexturePackName(output);
    // Either output in place of the Maya scene, or the pack in place of the scene file,
    // would destroy what the user has.
    std::error_code ignored;
    if (packName == output || std::filesystem::equivalent(input, output, ignored) ||
        std::filesystem::equivalent(input, packName, ignored))
    {
        std::cerr << "Could not open output file " << output << ": it would overwrite "
                  << (packName == output ? "its own texture pack " + packName : "the Maya scene")
                  << std::endl;
        return 1;
    }

    MLibrary::initialize(argv[0], false);
    if (!(MStatus::kSuccess == MFileIO::open(MString(input.c_str()), NULL, true)))
    {
        std::cerr << "Could not open file " << input << std::endl;
        MLibrary::cleanup(0);
        return 1;
    }

    // The scene file's place is taken first, so that an output that cannot be written leaves
    // no pack behind; its text is written after the pack, as the registries need.
    XOutputFile target;
    std::ofstream out;
    out.imbue(std::locale::classic()); // numbers with '.', whatever locale a dialog has set
    if (target.Open(output))
        out.open(target.Path(), std::ios::out | std::ios::trunc);
    if (!out.is_open())
    {
        std::cerr << "Could not open output file " << output << std::endl;
        MLibrary::cleanup(0);
        return 1;
    }

    int status = 0;
    if (!DoTextures(packName.c_str()))
    {
        std::cerr << "Could not write texture pack " << packName << std::endl;
        status = 1;
    }

    OutputMaterials(out);
    for (MItDependencyNodes it(MFn::kInvalid); !it.isDone(); it.next())
    {
        MObject node = it.item();
        switch (node.apiType())
        {
        case MFn::kMesh:
            OutputMesh(out, node);
            break;
        case MFn::kLight:
        case MFn::kAmbientLight:
        case MFn::kAreaLight:
        case MFn::kDirectionalLight:
        case MFn::kPointLight:
        case MFn::kSpotLight:
            OutputLight(out, node);
            break;
        default:
            break;
        }
    }
    out << "\n";
    // close flushes, so a full disk may only show here
    out.close();
    if (out.fail() || !target.Commit())
    {
        std::cerr << "Could not write output file " << output << std::endl;
        status = 1;
    }

    MLibrary::cleanup(0);
    return status;
}
