// Faces' corner arrays: small ones from size classes carved out of large blocks, so a quad's
// 48 bytes cost 48 and not a 64-byte malloc chunk; the face's corner count finds the class.
#pragma once
#include <cstddef>

struct XPointIndex;

// Corner arrays of up to this many corners come from the pool; longer ones from new[].
constexpr unsigned kMaxPooledCorners = 16;

// An array of k zeroed corners, k >= 3. Single-threaded: the pool has no lock, and the scene is
// loaded and dropped on one thread.
XPointIndex* AllocateCorners(unsigned k);
// Gives back an array from AllocateCorners with the same k; null is ignored. A class whose last
// array comes back frees its blocks.
void FreeCorners(XPointIndex* corners, unsigned k);

// Blocks the pool holds now, over all classes (how tests see that blocks go back when empty).
size_t CornerPoolBlocks();
