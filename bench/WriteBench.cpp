// Times OutputMesh over every mesh node of an open scene, the way sceneexport calls it, against
// the standard stream and a floor that formats into one buffer.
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

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace
{
// Times the exporter's mesh writer on an opened Maya scene against a plain buffer writer and
// against the same exporter code held to the standard stream path. BenchWriting opens the scene,
// writes it once and reads that file back, because the buffer writer works from the records and
// not from Maya. It then measures the three writers, prints their ratios and compares the files
// they left byte for byte. A failed open, write or read makes it return false before results are
// printed.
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

// A file that cannot be examined counts as 0 bytes.
long FileSize(const std::string& name)
{
    struct stat info;
    return stat(name.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    // With both ends given, files of different length compare unequal instead of being read past
    // the shorter one. A file that does not open also gives false.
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
    const std::string fast = dir + "/written.txt",
                      standard = dir + "/written-standard.txt", floor = dir + "/written-floor.txt";
    // Declared before the timings because the second one holds a reference to it; it is still
    // empty here and is filled by the block below.
    XModel records;
    // The ratios below pick entries by position: 0 is the exporter, 1 the floor and 2 the standard
    // path. Keep the indices in step when reordering.
    std::vector<XTiming> t = {
        {"OutputMesh into std::ofstream",
         [&] {
             std::ofstream out(fast);
             out.imbue(std::locale::classic());
             return WriteMeshes(out);
         },
         {}},
        {"floor: one buffer, write(2)", [&] { return FloorWriteScene(records, floor.c_str()); }, {}},
        // showbase changes no decimal output, but keeps every piece on the standard path: the
        // stream's sentry, its num_put and its filebuf, as a writer on the standard library has.
        {"OutputMesh, std::ofstream doing all",
         [&] {
             std::ofstream out(standard);
             out.imbue(std::locale::classic());
             out.setf(std::ios_base::showbase);
             return WriteMeshes(out);
         },
         {}},
    };
    {
        // This untimed pass must come before Measure: without it the floor would write an empty
        // model and look far too fast.
        std::ofstream out(fast);
        out.imbue(std::locale::classic());
        if (!WriteMeshes(out) || !FloorReadScene(fast.c_str(), records) || !FloorWriteScene(records, floor.c_str()))
            return false;
    }
    if (!Measure(t, runs))
        return false;
    PrintTimings(t, FileSize(fast));
    std::printf("    bytes: floor %s, std::ofstream doing all %s\n", SameFile(fast, floor) ? "identical" : "DIFFERENT",
                SameFile(fast, standard) ? "identical" : "DIFFERENT");
    const double ratio = Ratio(t[0], t[1]);
    PrintRatio("OutputMesh / floor", ratio, "<= 1.2", ratio <= 1.2);
    std::printf("    %-52s %6.2fx   (min %.1f against %.1f ms)\n", "the same in CPU time (user + system)",
                CpuRatio(t[0], t[1]), *std::min_element(t[0].cpuMs.begin(), t[0].cpuMs.end()),
                *std::min_element(t[1].cpuMs.begin(), t[1].cpuMs.end()));
    // The slower writer comes first here, so a larger number is better, the opposite of the ratio
    // against the floor.
    const double standardRatio = Ratio(t[2], t[0]);
    PrintRatio("std::ofstream doing all / OutputMesh (speed-up)", standardRatio, ">= 2", standardRatio >= 2);
    MLibrary::cleanup(0);
    return true;
}
