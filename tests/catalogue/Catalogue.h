// Shared pieces of the bad-input catalogue: a scratch directory for the files a row needs and
// a watch on the largest single allocation a reader makes.
#pragma once
#include <cstddef>
#include <string>

// A fresh directory for this test process, removed at exit.
const std::string& ScratchDir();
// Writes bytes to ScratchDir()/name and returns the full path.
std::string WriteScratch(const std::string& name, const std::string& bytes);

// The largest single allocation request since the last ResetLargestAllocation.
void ResetLargestAllocation();
size_t LargestAllocation();

// The most a reader may ask for at once from an input of `inputBytes`: what the file could
// describe (a small multiple of its size) plus room for stream buffers.
inline size_t AllocationBound(size_t inputBytes)
{
    return 16 * inputBytes + (1u << 20);
}
