// Fuzzes the image decoding behind MImage, every decoder (the seeds hold each format), then
// resizes to a power of two as the texture exporter does and touches every pixel of the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <maya/MImage.h>
#include <maya/MLibrary.h>
#include "fuzz/MemoryFile.h"
#include "fuzz/Quiet.h"

static volatile unsigned g_Sink;

static void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

static void TouchPixels(const MImage& image)
{
    unsigned width = 0, height = 0;
    image.getSize(width, height);
    const unsigned char* pixels = image.pixels();
    Check(pixels != nullptr || width * size_t(height) == 0);
    unsigned sum = 0;
    for (size_t i = 0, n = size_t(width) * height * 4; i < n; ++i)
        sum += pixels[i];
    g_Sink = sum;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceWarnings();
    MLibrary::initialize("fuzz_image");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = MemoryFile("image", data, size);
    MImage image;
    if (!(MS::kSuccess == image.readFromFile(name)))
        return 0;
    unsigned width = 0, height = 0;
    image.getSize(width, height);
    Check(width > 0 && height > 0);
    // Resampling a big image costs seconds under the sanitizers and reaches no other code.
    if (double(width) * height > 65536 || width > 2048 || height > 2048)
        return 0;
    TouchPixels(image);
    // the exporter's sizes: the power of two at or below each side, at most 1024
    unsigned w = 1, h = 1;
    while (w * 2 <= width && w < 1024)
        w *= 2;
    while (h * 2 <= height && h < 1024)
        h *= 2;
    if (MS::kSuccess == image.resize(int(w), int(h), false))
    {
        image.getSize(width, height);
        Check(width == w && height == h);
        TouchPixels(image);
    }
    return 0;
}
