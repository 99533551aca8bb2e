// polySphere: rings from the south pole up, each starting one step past +X, then the poles.
#include "maya/history/XCreatorKit.h"
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>

bool EvaluatePolySphere(XEvalContext& in, XPolyMesh& out)
{
    double r = in.Positive({"r", "radius", XUnit::kLinear}, 1);
    long long sa = in.Count({"sa", "subdivisionsAxis", XUnit::kNone, "sx"}, 20, 3);
    long long sh = in.Count({"sh", "subdivisionsHeight", XUnit::kNone, "sy"}, 20, 2);
    long long cuv = in.Count({"cuv", "createUVs", XUnit::kNone, nullptr}, 2, 0);
    XVec3 axis = CreatorAxis(in);
    Limit(in, {sa * (sh - 1) + 2, 4 * sa * sh, 2 * sa * sh, (sa + 1) * (sh + 1) + 2 * sa});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int na = int(sa), rings = int(sh) - 1;
    for (int j = 0; j < rings; ++j)
    {
        double phi = kPi * (j + 1) / double(sh);
        for (int i = 0; i < na; ++i)
        {
            double x, z;
            RingDir(i, na, x, z);
            b.Point(r * std::sin(phi) * x, -r * std::cos(phi), r * std::sin(phi) * z);
        }
    }
    int south = b.Point(0, -r, 0), north = b.Point(0, r, 0);
    auto at = [&](int j, int i) { return j * na + i % na; };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j, i + 1), true);
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j + 1, i), true);
    for (int i = 0; i < na; ++i)
        b.Edge(south, at(0, i), true);
    for (int i = 0; i < na; ++i)
        b.Edge(at(rings - 1, i), north, true);

    // 2 (sawtooth) gives each pole triangle its own pole UV at the middle of its column;
    // 1 (pinched) puts it under the column's left edge.
    bool uvs = cuv != 0;
    int southUV = 0, northUV = 0;
    if (uvs)
    {
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i <= na; ++i)
                b.UV(double(i) / na, double(j + 1) / double(sh));
        double shift = cuv == 1 ? 0 : 0.5;
        southUV = b.UVCount();
        for (int i = 0; i < na; ++i)
            b.UV((i + shift) / na, 0);
        northUV = b.UVCount();
        for (int i = 0; i < na; ++i)
            b.UV((i + shift) / na, 1);
    }
    auto uv = [&](int j, int i) { return j * (na + 1) + i; };
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < na; ++i)
            b.Face({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)},
                   uvs ? std::vector<int>{uv(j, i), uv(j, i + 1), uv(j + 1, i + 1), uv(j + 1, i)}
                       : std::vector<int>());
    for (int i = 0; i < na; ++i)
        b.Face({at(0, i + 1), at(0, i), south},
               uvs ? std::vector<int>{uv(0, i + 1), uv(0, i), southUV + i} : std::vector<int>());
    for (int i = 0; i < na; ++i)
        b.Face({at(rings - 1, i), at(rings - 1, i + 1), north},
               uvs ? std::vector<int>{uv(rings - 1, i), uv(rings - 1, i + 1), northUV + i}
                   : std::vector<int>());
    b.Finish(true);
    Orient(out, axis);
    return true;
}
