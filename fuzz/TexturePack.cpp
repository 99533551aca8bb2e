// Fuzzes the texture pack reader. The pack is read by name, so each input goes through an
// in-memory file; every pixel byte of a loaded image is touched, as the upload would.
#include <cstddef>
#include <cstdint>
#include <string>
#include "scene/TextureFile.h"
#include "fuzz/MemoryFile.h"

static volatile unsigned g_Sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = MemoryFile("pack", data, size);
    XTextureFile pack;
    if (!pack.Load(name))
        return 0;
    unsigned sum = 0;
    for (const XTexture* t : pack.m_Textures)
    {
        if (!t || !t->m_Pixels)
            __builtin_trap();
        for (size_t i = 0, n = t->m_Header.PixelBytes(); i < n; ++i)
            sum += t->m_Pixels[i];
    }
    g_Sink = sum;
    return 0;
}
