// sceneexport: opens a Maya scene and writes its texture pack and its scene file.
#include "common/FileDialog.h"
#include "exporter/Export.h"
#include "exporter/gltf/Gltf.h"

#include <maya/MLibrary.h>

#include <iostream>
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

    MLibrary::initialize(argv[0], false);
    std::string error;
    // .gltf and .glb name glTF 2.0; any other name the scene file and its pack
    bool binary = false;
    const bool exported =
        IsGltfName(output, binary) ? ExportGltf(input, output, binary, error) : ExportScene(input, output, error);
    if (!exported)
        std::cerr << error << std::endl;
    MLibrary::cleanup(0);
    return exported ? 0 : 1;
}
