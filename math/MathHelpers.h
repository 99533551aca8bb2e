// Closeness tests and interpolation shared by the math library's types. Internal linkage:
// every unit that includes this gets its own copy.
#pragma once

#include <cmath>

#include "math/Quaternion.h"
#include "math/Vector.h"

// True when a and b differ by more than 0.001 in x, y or z; w takes no part.
static inline bool DIFF(XVector& a, XVector& b)
{
    const XVector d = b - a; // single-precision differences
    return std::fabs(d.x) > 0.001f || std::fabs(d.y) > 0.001f || std::fabs(d.z) > 0.001f;
}

// True when a and b differ by more than 0.001 in any of the four components.
static inline bool DIFF(XQuaternion& a, XQuaternion& b)
{
    return std::fabs(b.x - a.x) > 0.001f || std::fabs(b.y - a.y) > 0.001f || std::fabs(b.z - a.z) > 0.001f ||
           std::fabs(b.w - a.w) > 0.001f;
}

// Only XQuaternion has these, and for it they are spherical; any other type fails to compile.
template <typename T> static inline T LERP(float, const T& a, const T&)
{
    static_assert(sizeof(T) == 0, "LERP is defined for XQuaternion only");
    return a;
}

template <typename T> static inline void LERP(T& out, float, const T& a, const T&)
{
    static_assert(sizeof(T) == 0, "LERP is defined for XQuaternion only");
    out = a;
}

template <> inline XQuaternion LERP<XQuaternion>(float t, const XQuaternion& a, const XQuaternion& b)
{
    return SLERP(a, b, t);
}

template <>
inline void LERP<XQuaternion>(XQuaternion& out, float t, const XQuaternion& a, const XQuaternion& b)
{
    out = SLERP(a, b, t);
}
