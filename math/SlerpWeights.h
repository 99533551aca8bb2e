// The blend weights that both spherical interpolations share.
#pragma once

#include <cmath>

// c: the cosine of the angle between the two ends, already turned the shorter way round.
// k0 weighs the start, k1 the end; they stay linear when the angle's sine is 0.
inline void SlerpWeights(float c, float t, float& k0, float& k1)
{
    k0 = 1 - t;
    k1 = t;
    if (c > 1)
        c = 0.999999f;
    if (c < -1)
        c = -0.999999f;

    // Angle and its sine kept in single precision, the sines evaluated in double.
    const float theta = static_cast<float>(std::acos(static_cast<double>(c)));
    const float s = static_cast<float>(std::sin(static_cast<double>(theta)));
    if (s != 0)
    {
        k0 = static_cast<float>(std::sin((1.0 - t) * theta) / s);
        k1 = static_cast<float>(std::sin(static_cast<double>(t) * theta) / s);
    }
}
