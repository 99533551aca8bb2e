// The corner pool: one bump-allocated chain of blocks and one free list per corner count, with
// no header per array. Under AddressSanitizer each array sits between poisoned gaps, so reads
// past a face's corners are caught as they were with one new[] per face.
#include "scene/CornerPool.h"
#include <cassert>
#include <cstring>
#include <new>
#include <sanitizer/asan_interface.h> // the poisoning macros are no-ops without ASan
#include "scene/Mesh.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORNER_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORNER_POOL_ASAN 1
#endif
#endif

namespace
{
#ifdef CORNER_POOL_ASAN
constexpr size_t kGap = 16;  // poisoned bytes before each array
constexpr size_t kAlign = 8; // ASan poisons whole 8-byte granules from their start
#else
constexpr size_t kGap = 0;
constexpr size_t kAlign = alignof(XPointIndex);
#endif
constexpr unsigned kMinCorners = 3; // SetSize never asks for fewer
constexpr size_t kFirstBlockArrays = 64;
constexpr size_t kMaxBlockBytes = size_t(1) << 20; // blocks double while smaller than this

struct XBlock
{
    XBlock* m_Next;
    size_t m_Bytes; // of the array area, which follows at kHeader
};
constexpr size_t kHeader = 16; // keeps the array area 16-byte aligned, as malloc gives it

char* Data(XBlock* block)
{
    return reinterpret_cast<char*>(block) + kHeader;
}

// Plain data, zero-initialised before any constructor runs: faces destroyed by static
// destructors still find their class.
struct XCornerClass
{
    XBlock* m_Blocks;    // newest first
    char* m_Bump;        // next unused array in the newest block
    char* m_End;         // end of the newest block's arrays
    char* m_Free;        // arrays given back, linked through their first bytes
    size_t m_Live;       // arrays handed out and not given back
    size_t m_BlockBytes; // size of the next block's array area
};

XCornerClass s_Classes[kMaxPooledCorners - kMinCorners + 1];

size_t ArrayBytes(unsigned k)
{
    return k * sizeof(XPointIndex);
}

size_t Stride(unsigned k)
{
    return kGap + (ArrayBytes(k) + kAlign - 1) / kAlign * kAlign;
}

void NewBlock(XCornerClass& c, unsigned k)
{
    if (c.m_BlockBytes == 0)
        c.m_BlockBytes = kFirstBlockArrays * Stride(k);
    const size_t bytes = c.m_BlockBytes;
    if (c.m_BlockBytes < kMaxBlockBytes)
        c.m_BlockBytes *= 2;
    // operator new fails as new[] did: the pool adds no failure path of its own.
    XBlock* block = static_cast<XBlock*>(::operator new(kHeader + bytes));
    block->m_Next = c.m_Blocks;
    block->m_Bytes = bytes;
    c.m_Blocks = block;
    c.m_Bump = Data(block);
    c.m_End = Data(block) + bytes / Stride(k) * Stride(k);
    ASAN_POISON_MEMORY_REGION(Data(block), bytes);
}

void ReleaseBlocks(XCornerClass& c)
{
    for (XBlock* block = c.m_Blocks; block;)
    {
        XBlock* next = block->m_Next;
        ASAN_UNPOISON_MEMORY_REGION(Data(block), block->m_Bytes);
        ::operator delete(block);
        block = next;
    }
    c = XCornerClass();
}
} // namespace

XPointIndex* AllocateCorners(unsigned k)
{
    assert(k >= kMinCorners);
    if (k > kMaxPooledCorners)
        return new XPointIndex[k]();
    XCornerClass& c = s_Classes[k - kMinCorners];
    char* p;
    if (c.m_Free)
    {
        p = c.m_Free;
        ASAN_UNPOISON_MEMORY_REGION(p, ArrayBytes(k));
        std::memcpy(&c.m_Free, p, sizeof(char*));
    }
    else
    {
        if (c.m_Bump == c.m_End)
            NewBlock(c, k);
        p = c.m_Bump + kGap;
        c.m_Bump += Stride(k);
        ASAN_UNPOISON_MEMORY_REGION(p, ArrayBytes(k));
    }
    ++c.m_Live;
    std::memset(p, 0, ArrayBytes(k));
    return reinterpret_cast<XPointIndex*>(p);
}

void FreeCorners(XPointIndex* corners, unsigned k)
{
    if (!corners)
        return;
    if (k > kMaxPooledCorners)
    {
        delete[] corners;
        return;
    }
    assert(k >= kMinCorners);
    XCornerClass& c = s_Classes[k - kMinCorners];
    assert(c.m_Live > 0);
    if (--c.m_Live == 0)
    {
        ReleaseBlocks(c);
        return;
    }
    char* p = reinterpret_cast<char*>(corners);
    std::memcpy(p, &c.m_Free, sizeof(char*));
    c.m_Free = p;
    ASAN_POISON_MEMORY_REGION(p, ArrayBytes(k));
}

size_t CornerPoolBlocks()
{
    size_t n = 0;
    for (const XCornerClass& c : s_Classes)
        for (const XBlock* block = c.m_Blocks; block; block = block->m_Next)
            ++n;
    return n;
}
