// Maya's composite transform in the row-vector convention (p' = p * M).
#include "XTransform.h"

#include "XScene.h"

#include <cmath>

namespace
{
MMatrix Translation(double x, double y, double z)
{
    MMatrix m;
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

MMatrix RotX(double a)
{
    MMatrix m;
    const double c = std::cos(a), s = std::sin(a);
    m(1, 1) = c;
    m(1, 2) = s;
    m(2, 1) = -s;
    m(2, 2) = c;
    return m;
}

MMatrix RotY(double a)
{
    MMatrix m;
    const double c = std::cos(a), s = std::sin(a);
    m(0, 0) = c;
    m(0, 2) = -s;
    m(2, 0) = s;
    m(2, 2) = c;
    return m;
}

MMatrix RotZ(double a)
{
    MMatrix m;
    const double c = std::cos(a), s = std::sin(a);
    m(0, 0) = c;
    m(0, 1) = s;
    m(1, 0) = -s;
    m(1, 1) = c;
    return m;
}

void Vector3(const XNode& node, const char* attr, double out[3], double fallback)
{
    std::vector<double> v;
    out[0] = out[1] = out[2] = fallback;
    if (node.numbers(attr, v))
        for (size_t k = 0; k < 3 && k < v.size(); ++k)
            out[k] = v[k];
}
} // namespace

MMatrix XRotation(double rx, double ry, double rz, int order)
{
    const MMatrix x = RotX(rx), y = RotY(ry), z = RotZ(rz);
    switch (order)
    {
    case 1: return y * z * x; // yzx
    case 2: return z * x * y; // zxy
    case 3: return x * z * y; // xzy
    case 4: return y * x * z; // yxz
    case 5: return z * y * x; // zyx
    default: return x * y * z;
    }
}

MMatrix XLocalMatrix(const XNode& node)
{
    double t[3], r[3], s[3], sh[3], rp[3], sp[3], rpt[3], spt[3], ra[3], jo[3];
    Vector3(node, "t", t, 0.0);
    Vector3(node, "r", r, 0.0);
    Vector3(node, "s", s, 1.0);
    Vector3(node, "sh", sh, 0.0);
    Vector3(node, "rp", rp, 0.0);
    Vector3(node, "sp", sp, 0.0);
    Vector3(node, "rpt", rpt, 0.0);
    Vector3(node, "spt", spt, 0.0);
    Vector3(node, "ra", ra, 0.0);
    Vector3(node, "jo", jo, 0.0);
    std::vector<double> ro;
    const int order = node.numbers("ro", ro) && !ro.empty() && ro[0] >= 0 && ro[0] <= 5 ? static_cast<int>(ro[0]) : 0;

    MMatrix scale;
    scale(0, 0) = s[0];
    scale(1, 1) = s[1];
    scale(2, 2) = s[2];
    MMatrix shear;
    shear(1, 0) = sh[0]; // xy
    shear(2, 0) = sh[1]; // xz
    shear(2, 1) = sh[2]; // yz
    MMatrix m = Translation(-sp[0], -sp[1], -sp[2]) * scale * shear * Translation(sp[0], sp[1], sp[2]) *
                Translation(spt[0], spt[1], spt[2]) * Translation(-rp[0], -rp[1], -rp[2]) *
                XRotation(ra[0], ra[1], ra[2], 0) * XRotation(r[0], r[1], r[2], order);
    if (node.hasFn(MFn::kJoint))
    {
        m = m * XRotation(jo[0], jo[1], jo[2], 0);
        // A joint undoes its parent joint's scale through inverseScale, fed by that scale.
        std::vector<double> ssc;
        const bool compensate = !node.numbers("ssc", ssc) || ssc.empty() || ssc[0] != 0.0;
        const XConnection* c = compensate ? XScene::Current().SourceOf(&node, "is") : nullptr;
        if (c && c->m_SrcPath == "s")
        {
            double ps[3];
            Vector3(*c->m_Src, "s", ps, 1.0);
            MMatrix inverse;
            for (int k = 0; k < 3; ++k)
                inverse(k, k) = ps[k] != 0.0 ? 1.0 / ps[k] : 1.0;
            m = m * inverse;
        }
    }
    return m * Translation(rp[0], rp[1], rp[2]) * Translation(rpt[0], rpt[1], rpt[2]) * Translation(t[0], t[1], t[2]);
}
