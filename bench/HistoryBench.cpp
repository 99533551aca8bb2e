// historybench [MESHES...]: opens generated scenes of MESHES meshes built with history (a cube
// through a tweak and an object group, shaded) and prints the open time per mesh, so that
// doubling the meshes shows whether opening stays linear. Default 5000 10000 20000 40000.
#include "bench/BenchTiming.h"

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Measures how the time to open a scene grows with its number of meshes. For each size, main has a
// Maya ASCII file written to the temporary directory, opens it under a timer, counts the meshes
// that came out as cubes and removes the file. The writer makes two passes, the nodes first and
// then their connections, so a connection names nodes the file has already created. A failed write
// or open ends the run with status 1.
bool WriteHistoryScene(const std::string& path, long meshes)
{
    std::ofstream out(path);
    out << "//Maya ASCII 2017 scene\nrequires maya \"2017\";\ncurrentUnit -l centimeter -a degree -t film;\n";
    for (long i = 0; i < meshes; ++i)
    {
        const std::string n = std::to_string(i);
        // The meshes stand in rows of 100: mesh 250 gets x 50 and z 2.
        out << "createNode transform -n \"pCube" << n << "\";\n\tsetAttr \".t\" -type \"double3\" " << i % 100
            << " 0 " << i / 100 << " ;\n"
            << "createNode mesh -n \"pCubeShape" << n << "\" -p \"pCube" << n << "\";\n"
            << "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n"
            << "createNode polyCube -n \"polyCube" << n << "\";\n\tsetAttr \".cuv\" 4;\n"
            << "createNode polyTweak -n \"polyTweak" << n
            << "\";\n\tsetAttr \".tk[0]\" -type \"float3\" 0 0.1 0 ;\n"
            << "createNode groupId -n \"groupId" << n << "\";\n"
            << "createNode groupParts -n \"groupParts" << n << "\";\n"
            << "\tsetAttr \".ic\" -type \"componentList\" 1 \"f[*]\";\n";
    }
    for (long i = 0; i < meshes; ++i)
    {
        const std::string n = std::to_string(i);
        // One mesh's chain runs from the cube through the tweak and groupParts into the shape's
        // input. The groupId goes both to groupParts and to the shape's object group, so the two
        // name the same group.
        out << "connectAttr \"polyCube" << n << ".out\" \"polyTweak" << n << ".ip\";\n"
            << "connectAttr \"polyTweak" << n << ".out\" \"groupParts" << n << ".ig\";\n"
            << "connectAttr \"groupId" << n << ".id\" \"groupParts" << n << ".gi\";\n"
            << "connectAttr \"groupParts" << n << ".og\" \"pCubeShape" << n << ".i\";\n"
            << "connectAttr \"groupId" << n << ".id\" \"pCubeShape" << n << ".iog.og[0].gid\";\n"
            << "connectAttr \"pCubeShape" << n << ".iog.og[0]\" \":initialShadingGroup.dsm\" -na;\n"
            << "connectAttr \"groupId" << n << ".msg\" \":initialShadingGroup.gn\" -na;\n";
    }
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
    {
        long n = 0;
        if (std::from_chars(argv[i], argv[i] + std::strlen(argv[i]), n).ec != std::errc() || n <= 0)
        {
            std::fprintf(stderr, "usage: historybench [MESHES...]\n");
            return 2;
        }
        sizes.push_back(n);
    }
    if (sizes.empty())
        sizes = {5000, 10000, 20000, 40000};
    const std::string dir = std::filesystem::temp_directory_path() / "historybench";
    std::filesystem::create_directories(dir);
    MLibrary::initialize(argv[0]);
    std::printf("%10s %10s %12s %10s\n", "meshes", "open ms", "us per mesh", "with faces");
    for (long n : sizes)
    {
        const std::string path = dir + "/history" + std::to_string(n) + ".ma";
        if (!WriteHistoryScene(path, n))
        {
            std::fprintf(stderr, "historybench: could not write %s\n", path.c_str());
            return 1;
        }
        const double start = Now();
        // The last argument forces the open, so the scene left from the previous size is dropped
        // without a question about unsaved changes.
        if (!(MFileIO::open(MString(path.c_str()), nullptr, true) == MS::kSuccess))
        {
            std::fprintf(stderr, "historybench: could not open %s\n", path.c_str());
            return 1;
        }
        const double ms = Now() - start;
        long built = 0;
        // A cube has six faces, so a total below n shows that some meshes did not get their
        // geometry from the history. The count comes after ms is taken and adds nothing to it.
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
            built += MFnMesh(it.item()).numPolygons() == 6;
        // 500 ms for 5000 meshes prints as 100.0 us per mesh; linear opening keeps this column
        // level as the sizes grow.
        std::printf("%10ld %10.0f %12.1f %10ld\n", n, ms, 1000 * ms / double(n), built);
        std::filesystem::remove(path);
    }
    MLibrary::cleanup();
    return 0;
}
