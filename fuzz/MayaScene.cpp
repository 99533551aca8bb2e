// Fuzzes the Maya ASCII reader through MFileIO::open, then makes every query the exporter
// makes and checks that the answers agree with each other, as the writers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <string>
#include <maya/MFileIO.h>
#include <maya/MLibrary.h>
#include "fuzz/MayaQueries.h"
#include "fuzz/MemoryFile.h"
#include "fuzz/Quiet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceWarnings();
    MLibrary::initialize("fuzz_ma");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = MemoryFile("scene.ma", data, size);
    if (!(MS::kSuccess == MFileIO::open(name, nullptr, true)))
        return 0;
    if (const char* why = maya_queries::QueryScene())
    {
        std::fprintf(stderr, "fuzz_ma: %s\n", why);
        __builtin_trap();
    }
    return 0;
}
