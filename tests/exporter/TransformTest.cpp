// The world matrix of a DAG node, taken in-process: a hierarchy far deeper than any real
// scene must not exhaust the stack on the way to the root.
#include "exporter/Mesh.h"

#include <maya/MFileIO.h>
#include <maya/MFnDagNode.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MString.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace
{
const int g_Depth = 2000;

void* WorldOfLight(void* result)
{
    MItDependencyNodes it(MFn::kPointLight);
    MMatrix world = BuildTransform(MFnDagNode(it.item()).parent(0));
    *static_cast<double*>(result) = world(3, 0);
    return nullptr;
}

TEST(BuildTransform, ChainOfThousandsOfTransformsOnASmallStack)
{
    char folder[] = "/tmp/sceneexport-transform-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string scene = std::string(folder) + "/deep.ma";
    {
        // every transform moves its children by 1 along x
        std::ofstream out(scene);
        out << "//Maya ASCII 2020 scene\nrequires maya \"2020\";\n";
        for (int i = 0; i < g_Depth; ++i)
        {
            out << "createNode transform -n \"t" << i << "\"";
            if (i > 0)
                out << " -p \"t" << i - 1 << "\"";
            out << ";\n\tsetAttr \".t\" -type \"double3\" 1 0 0 ;\n";
        }
        out << "createNode pointLight -n \"light\" -p \"t" << g_Depth - 1 << "\";\n";
    }
    // The death test's child runs the walk on a thread with a 128 KiB stack: far less than
    // one stack frame per ancestor needs, far more than a loop over them.
    EXPECT_EXIT(
        {
            MLibrary::initialize("TransformTest", false);
            if (!(MStatus::kSuccess == MFileIO::open(MString(scene.c_str()), nullptr, true)))
                std::_Exit(2);
            pthread_attr_t attributes;
            pthread_attr_init(&attributes);
            pthread_attr_setstacksize(&attributes, 128 * 1024);
            pthread_t thread;
            double x = 0;
            if (pthread_create(&thread, &attributes, WorldOfLight, &x) != 0)
                std::_Exit(3);
            pthread_join(thread, nullptr);
            std::_Exit(x == g_Depth ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    std::remove(scene.c_str());
    rmdir(folder);
}
} // namespace
