// Fuzzes the texture pack reader. The pack is read by name, so each input goes through an
// in-memory file; every pixel byte of a loaded image is touched, as the upload would.
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include "scene/TextureFile.h"

static volatile unsigned g_Sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("pack", 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        __builtin_trap();
    XTextureFile pack;
    if (!pack.Load(name.c_str()))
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
