// polyPipe: rings of vertices round the wall's cross-section: up the inner side from the bottom,
// out across the top cap, down the outer side, in across the bottom cap; each ring starts at +X
// and turns towards -Z. Read off a real scene: a pipe's faces 5 to 14 of each ring span x <= 0
// (the stored manipulator centre of an extrude of them), and a pipe Maya saved without history
// gives the ring order, the faces' corners, the row edges before the column edges and the UV grid
// (v from 1 at the first ring down to 0 where the last closes it). Round caps are not evaluated.
#include "maya/history/XCreatorKit.h"
#include "maya/history/XOperations.h"

#include <cmath>

bool EvaluatePolyPipe(XEvalContext& in, XPolyMesh& out)
{
    const double r = in.Positive({"r", "radius", XUnit::kLinear}, 1);
    const double h = in.Positive({"h", "height", XUnit::kLinear}, 2);
    const double t = in.Positive({"t", "thickness", XUnit::kLinear}, 0.5);
    const long long sa = in.Count({"sa", "subdivisionsAxis"}, 20, 3);
    const long long sh = in.Count({"sh", "subdivisionsHeight"}, 1, 1);
    const long long sc = in.Count({"sc", "subdivisionsCaps"}, 1, 1);
    const bool uvs = in.Flag({"cuv", "createUVs"}, true);
    if (in.Flag({"rcp", "roundCap"}, false))
        return in.Fail("roundCap (rcp) is not evaluated", "rcp");
    const XVec3 axis = CreatorAxis(in);
    if (in.Ok() && !(t < r))
        return in.Fail("thickness (t) must be less than the radius (r)", "t");
    const long long rings = 2 * (sh + sc);
    Limit(in, {rings * sa, 2 * rings * sa, 4 * rings * sa, (rings + 1) * (sa + 1)});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    const int na = int(sa), nh = int(sh), nc = int(sc), nr = int(rings);
    const double inner = r - t;
    // Ring k's place in the cross-section (radius, height), and whether it is one of its corners.
    auto section = [&](int k, double& radius, double& y) {
        if (k <= nh)
            radius = inner, y = -h / 2 + h * k / nh;
        else if (k < nh + nc)
            radius = inner + t * (k - nh) / nc, y = h / 2;
        else if (k <= 2 * nh + nc)
            radius = r, y = h / 2 - h * (k - nh - nc) / nh;
        else
            radius = r - t * (k - 2 * nh - nc) / nc, y = -h / 2;
    };
    for (int k = 0; k < nr; ++k)
    {
        double radius, y;
        section(k, radius, y);
        for (int i = 0; i < na; ++i)
        {
            const double a = 2 * kPi * i / na;
            b.Point(radius * std::cos(a), y, -radius * std::sin(a));
        }
    }
    auto at = [&](int k, int i) { return (k % nr) * na + i % na; };
    auto rim = [&](int k) { return k == 0 || k == nh || k == nh + nc || k == 2 * nh + nc; };
    for (int k = 0; k < nr; ++k)
        for (int i = 0; i < na; ++i)
            b.Edge(at(k, i), at(k, i + 1), !rim(k));
    for (int k = 0; k < nr; ++k)
        for (int i = 0; i < na; ++i)
            b.Edge(at(k, i), at(k + 1, i), true);
    if (uvs)
        for (int k = 0; k <= nr; ++k)
            for (int i = 0; i <= na; ++i)
                b.UV(double(i) / na, 1 - double(k) / nr);
    auto uv = [&](int k, int i) { return k * (na + 1) + i; };
    for (int k = 0; k < nr; ++k)
        for (int i = 0; i < na; ++i)
            b.Face({at(k, i + 1), at(k, i), at(k + 1, i), at(k + 1, i + 1)},
                   uvs ? std::vector<int>{uv(k, i + 1), uv(k, i), uv(k + 1, i), uv(k + 1, i + 1)} : std::vector<int>());
    b.Finish(true);
    Orient(out, axis);
    return true;
}
