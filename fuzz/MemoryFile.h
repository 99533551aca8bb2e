// The readers open files by name, so each fuzz input is handed over as an in-memory file.
#pragma once
#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <string>

// The name under which the input can be opened; the same file is rewritten for every input.
inline const char* MemoryFile(const char* label, const uint8_t* data, size_t size)
{
    static const int fd = memfd_create(label, 0);
    static const std::string name = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        __builtin_trap();
    return name.c_str();
}
