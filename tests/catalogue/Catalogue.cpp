// The catalogue's scratch directory and the allocation watch: every operator new of the test
// process goes through here, so a reader that sizes a buffer from a hostile count is caught
// even when the allocation itself would succeed.
#include "tests/catalogue/Catalogue.h"
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

static std::atomic<size_t> s_Largest{0};

static void Note(size_t size)
{
    size_t seen = s_Largest.load(std::memory_order_relaxed);
    while (size > seen && !s_Largest.compare_exchange_weak(seen, size, std::memory_order_relaxed))
    {
    }
}

void ResetLargestAllocation()
{
    s_Largest.store(0);
}

size_t LargestAllocation()
{
    return s_Largest.load();
}

static void* Allocate(size_t size)
{
    Note(size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

static void* AllocateAligned(size_t size, std::align_val_t align)
{
    Note(size);
    const size_t a = static_cast<size_t>(align);
    void* p = nullptr;
    if (posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, size ? size : 1) == 0)
        return p;
    throw std::bad_alloc();
}

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace
{
struct Scratch
{
    std::string path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "catalogue-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
} // namespace

const std::string& ScratchDir()
{
    static Scratch scratch;
    return scratch.path;
}

std::string WriteScratch(const std::string& name, const std::string& bytes)
{
    const std::string path = ScratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}
