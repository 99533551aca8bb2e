// XVector's named operations: closest point on a segment, orthogonalisation, spherical
// interpolation. All of them build their results with w = 1 unless they return an argument.
#include "math/Vector.h"
#include "math/SlerpWeights.h"

XVector XVector::ClosestPointOnLine(const XVector& a, const XVector& b, const XVector& p) const
{
    const XVector c = p - a;
    XVector d = b - a;
    const float len = d.Length();
    d.Normalise();
    const float t = Dot(d, c); // distance of p's projection from a
    // Strict both ways: a projection landing exactly on an end takes the interior branch.
    if (t < 0)
        return a;
    if (t > len)
        return b;
    return a + d * t;
}

XVector XVector::Orthogonalise(const XVector& a, const XVector& b) const
{
    // The segment a..-a runs through the origin along a, so for |k| <= |a| this is b's projection.
    const XVector p = ClosestPointOnLine(a, -a, b);
    XVector r = b - p;
    r.Normalise();
    return r;
}

XVector SLERP(const XVector& a, const XVector& b, const float& t)
{
    if (a.x > b.x - 0.001f && a.x < b.x + 0.001f && a.y > b.y - 0.001f && a.y < b.y + 0.001f &&
        a.z > b.z - 0.001f && a.z < b.z + 0.001f)
        return a;

    // Three-component cosine: the flip, mix and normalisation below are all three-dimensional,
    // and w = 1 on both sides would add exactly one to a four-component sum.
    float c = Dot(a, b);
    XVector to = b;
    if (c < 0.001f)
    {
        to = -b;
        c = -c;
    }

    float k0, k1;
    SlerpWeights(c, t, k0, k1);

    XVector r = a * k0 + to * k1;
    r.Normalise();
    return r;
}
