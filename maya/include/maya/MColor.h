// A colour of four floats; a default-constructed one is (0, 0, 0, 1).
#pragma once

// Stores four floats inline and compares them exactly, so a colour holding a NaN is unequal to
// itself.
class MColor
{
public:
    MColor() = default;
    MColor(float rr, float gg, float bb, float aa = 1.0f) : r(rr), g(gg), b(bb), a(aa) {}

    // Index 3 and anything above it read alpha.
    float operator[](unsigned int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    bool operator==(const MColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const MColor& o) const { return !(*this == o); }

    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};
