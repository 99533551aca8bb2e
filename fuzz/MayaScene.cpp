// Fuzzes the Maya ASCII reader through MFileIO::open, then makes every query the exporter
// makes and checks that the answers agree with each other, as the writers rely on.
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <string>
#include <maya/MFileIO.h>
#include <maya/MLibrary.h>
#include "fuzz/MayaQueries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::getenv("FUZZ_VERBOSE"))
        std::cerr.rdbuf(nullptr); // a warning per broken statement would drown the log
    MLibrary::initialize("fuzz_ma");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("scene.ma", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        __builtin_trap();
    if (!(MS::kSuccess == MFileIO::open(name.c_str(), nullptr, true)))
        return 0;
    if (const char* why = maya_queries::QueryScene())
    {
        std::fprintf(stderr, "fuzz_ma: %s\n", why);
        __builtin_trap();
    }
    return 0;
}
