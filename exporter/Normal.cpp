// The mesh writers' shared vector arithmetic.
#include "exporter/Normal.h"

#include <algorithm>
#include <cmath>

// Scales a vector to length 1 in place and leaves a rejected one unchanged: {3e200, 4e200, 0}
// becomes {0.75, 1, 0}, then {0.6, 0.8, 0}.
bool Normalise(XVec3& v)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return false;
    double largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    if (!(largest > 0))
        return false;
    XVec3 s = {v.x / largest, v.y / largest, v.z / largest};
    double length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    v = {s.x / length, s.y / length, s.z / length};
    return true;
}
