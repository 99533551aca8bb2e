// Times OutputMesh over every mesh node of an open scene, the way sceneexport calls it.
#include "bench/WriteBench.h"

#include "bench/BenchTiming.h"
#include "bench/Floors.h"
#include "common/FastStream.h"
#include "exporter/Mesh.h"

#include <maya/MFileIO.h>
#include <maya/MFn.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>
#include <maya/MObject.h>
#include <maya/MString.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
bool WriteMeshes(std::ofstream& out)
{
    for (MItDependencyNodes it(MFn::kInvalid); !it.isDone(); it.next())
    {
        MObject node = it.item();
        if (node.apiType() == MFn::kMesh)
            OutputMesh(out, node);
    }
    out << "\n";
    out.close();
    return !out.fail();
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return x && y &&
           std::equal(std::istreambuf_iterator<char>(x), {}, std::istreambuf_iterator<char>(y), {});
}
} // namespace

bool BenchWriting(const std::string& ma, const std::string& dir, int runs)
{
    MLibrary::initialize("scenebench");
    const double start = Now();
    if (!(MFileIO::open(MString(ma.c_str()), nullptr, true) == MStatus::kSuccess))
    {
        std::fprintf(stderr, "scenebench: the Maya stand-in could not open %s\n", ma.c_str());
        return false;
    }
    std::printf("    (the Maya stand-in opened the .ma in %.1f ms)\n", Now() - start);
    const std::string fast = dir + "/written-fast.txt", plain = dir + "/written-plain.txt",
                      floor = dir + "/written-floor.txt";
    XModel records;
    std::vector<XTiming> t = {
        {"OutputMesh into XFastOutput",
         [&] {
             XFastOutput out(fast.c_str());
             return WriteMeshes(out);
         },
         {}},
        {"floor: to_chars writer, same records", [&] { return FloorWriteScene(records, floor.c_str()); }, {}},
        {"OutputMesh into std::ofstream",
         [&] {
             std::ofstream out(plain);
             out.imbue(std::locale::classic());
             return WriteMeshes(out);
         },
         {}},
    };
    {
        XFastOutput out(fast.c_str());
        if (!WriteMeshes(out) || !FloorReadScene(fast.c_str(), records) || !FloorWriteScene(records, floor.c_str()))
            return false;
    }
    std::vector<XTiming> slow(t.end() - 1, t.end());
    t.pop_back();
    if (!Measure(t, runs) || !Measure(slow, 1))
        return false;
    t.push_back(slow.front());
    PrintTimings(t, 0);
    std::printf("    bytes: fast %s the std::ofstream's, floor %s\n", SameFile(fast, plain) ? "identical to" : "DIFFERENT from",
                SameFile(fast, floor) ? "identical too" : "DIFFERENT");
    const double ratio = Ratio(t[0], t[1]);
    PrintRatio("OutputMesh (fast stream) / to_chars writer", ratio, "<= 1.3", ratio <= 1.3);
    std::printf("    %-52s %6.2fx\n", "std::ofstream / fast stream (speed-up)", Median(t[2].ms) / Median(t[0].ms));
    MLibrary::cleanup(0);
    return true;
}
