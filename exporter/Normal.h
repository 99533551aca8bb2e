// The vector arithmetic both mesh writers share, so that the scene file and glTF normalise
// their normals by one rule.
#pragma once

struct XVec3
{
    double x, y, z;
};

// Unit length, or false when v has none (zero, nan or inf). Divided by its largest component
// first, so that the squares of a very short or very long vector neither vanish nor overflow.
bool Normalise(XVec3& v);
