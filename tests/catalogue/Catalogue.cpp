// The catalogue's scratch directory and the allocation watch: every allocation of the test
// process is seen here, so a reader (or a library under it) that sizes a buffer from a hostile
// count is caught even when the allocation itself would succeed.
#include "tests/catalogue/Catalogue.h"
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cerrno>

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

// Under AddressSanitizer the allocator reports every allocation to a hook; otherwise the C
// library's allocation functions are replaced here and forward to its own.
#if defined(__SANITIZE_ADDRESS__)
#define CATALOGUE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CATALOGUE_ASAN 1
#endif
#endif

#ifdef CATALOGUE_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
static void OnMalloc(const volatile void*, size_t size)
{
    Note(size);
}
static void OnFree(const volatile void*) {}
static const int s_Hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#else
extern "C"
{
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size)
{
    Note(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    Note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size)
{
    Note(size);
    return __libc_realloc(p, size);
}
void* memalign(size_t align, size_t size)
{
    Note(size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size)
{
    return memalign(align, size);
}
int posix_memalign(void** p, size_t align, size_t size)
{
    *p = memalign(align, size);
    return *p || !size ? 0 : ENOMEM;
}
void free(void* p)
{
    __libc_free(p);
}
}
#endif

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
