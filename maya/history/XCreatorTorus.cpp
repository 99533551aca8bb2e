// polyTorus: rings of the tube from its bottom, going round the axis like a sphere's.
#include "maya/history/XCreatorKit.h"
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>

bool EvaluatePolyTorus(XEvalContext& in, XPolyMesh& out)
{
    double r = in.Positive({"r", "radius", XUnit::kLinear}, 1);
    double sr = in.Positive({"sr", "sectionRadius", XUnit::kLinear}, 0.5);
    double twist = in.Real({"tw", "twist", XUnit::kAngle}, 0);
    long long sa = in.Count({"sa", "subdivisionsAxis", XUnit::kNone, "sx"}, 20, 3);
    long long sh = in.Count({"sh", "subdivisionsHeight", XUnit::kNone, "sy"}, 20, 3);
    XVec3 axis = CreatorAxis(in);
    Limit(in, {sa * sh, 4 * sa * sh, (sa + 1) * (sh + 1)});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int na = int(sa), nh = int(sh);
    // Ring k of the tube starts at its bottom; rings go round the axis like a sphere's.
    for (int k = 0; k < nh; ++k)
    {
        double phi = -kPi / 2 + 2 * kPi * k / nh + twist;
        for (int i = 0; i < na; ++i)
        {
            double x, z;
            RingDir(i, na, x, z);
            double rho = r + sr * std::cos(phi);
            b.Point(rho * x, sr * std::sin(phi), rho * z);
        }
    }
    auto at = [&](int k, int i) { return (k % nh) * na + i % na; };
    for (int k = 0; k < nh; ++k)
        for (int i = 0; i < na; ++i)
            b.Edge(at(k, i), at(k, i + 1), true);
    for (int k = 0; k < nh; ++k)
        for (int i = 0; i < na; ++i)
            b.Edge(at(k, i), at(k + 1, i), true);
    for (int k = 0; k <= nh; ++k)
        for (int i = 0; i <= na; ++i)
            b.UV(double(i) / na, double(k) / nh);
    auto uv = [&](int k, int i) { return k * (na + 1) + i; };
    for (int k = 0; k < nh; ++k)
        for (int i = 0; i < na; ++i)
            b.Face({at(k, i), at(k, i + 1), at(k + 1, i + 1), at(k + 1, i)},
                   {uv(k, i), uv(k, i + 1), uv(k + 1, i + 1), uv(k + 1, i)});
    b.Finish(true);
    Orient(out, axis);
    return true;
}
