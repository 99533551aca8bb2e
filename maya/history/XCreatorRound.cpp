// polyCylinder, polyCone and polyPrism: side rings from the bottom up, then the caps.
#include "maya/history/XCreatorKit.h"
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>

namespace
{

// The rings and caps of radius r and height h, sa around, sh rows, sc cap rings.
bool BuildRound(bool cone, double r, double h, long long sa, long long sh, long long sc, long long cuv,
                XEvalContext& in, XPolyMesh& out);

// Cylinder and cone share the side rings and the caps; a cone's top ring is its apex.
bool Round(bool cone, XEvalContext& in, XPolyMesh& out)
{
    double r = in.Positive({"r", "radius", XUnit::kLinear}, 1);
    double h = in.Positive({"h", "height", XUnit::kLinear}, 2);
    long long sa = in.Count({"sa", "subdivisionsAxis", XUnit::kNone, "sx"}, 20, 3);
    long long sh = in.Count({"sh", "subdivisionsHeight", XUnit::kNone, "sy"}, 1, 1);
    long long sc = in.Count({"sc", "subdivisionsCaps", XUnit::kNone, "sz"}, 0, 0);
    long long cuv = in.Count({"cuv", "createUVs", XUnit::kNone, nullptr}, 3, 0);
    return BuildRound(cone, r, h, sa, sh, sc, cuv, in, out);
}

bool BuildRound(bool cone, double r, double h, long long sa, long long sh, long long sc, long long cuv,
                XEvalContext& in, XPolyMesh& out)
{
    XVec3 axis = CreatorAxis(in);
    long long capRings = sc == 0 ? 0 : sc - 1; // inner rings of one cap, besides its centre
    Limit(in, {sa * (sh + 1 + 2 * capRings) + 2, 4 * sa * (sh + 2 * sc) + 2 * sa, 2 * sa * (sh + 2 + 2 * sc),
               (sa + 1) * (sh + 1) + sa * (2 + 2 * capRings + 1) + 2});
    if (!in.Ok())
        return false;

    XMeshBuilder b(out);
    int na = int(sa), nh = int(sh), nc = int(sc);
    int sideRings = cone ? nh : nh + 1;
    for (int j = 0; j < sideRings; ++j)
    {
        double scale = cone ? 1 - double(j) / nh : 1;
        for (int i = 0; i < na; ++i)
        {
            double x, z;
            RingDir(i, na, x, z);
            b.Point(r * scale * x, -h / 2 + h * j / nh, r * scale * z);
        }
    }
    int apex = cone ? b.Point(0, h / 2, 0) : -1;
    auto at = [&](int j, int i) { return j * na + i % na; };
    int capCount = cone ? 1 : 2;
    // Cap c (0 bottom, 1 top): its outer ring is a side ring, then inner rings, then the centre.
    std::vector<int> capBase(2, 0);
    for (int c = 0; c < capCount; ++c)
    {
        double y = c == 0 ? -h / 2 : h / 2;
        capBase[c] = out.NumPoints();
        for (int m = 1; m <= int(capRings); ++m)
            for (int i = 0; i < na; ++i)
            {
                double x, z;
                RingDir(i, na, x, z);
                double s = r * (1 - double(m) / nc);
                b.Point(s * x, y, s * z);
            }
    }
    int centre[2] = {-1, -1};
    if (nc > 0)
        for (int c = 0; c < capCount; ++c)
            centre[c] = b.Point(0, c == 0 ? -h / 2 : h / 2, 0);
    auto capRing = [&](int c, int m, int i) { // m = 0 is the side ring
        if (m == 0)
            return at(c == 0 ? 0 : nh, i);
        return capBase[c] + (m - 1) * na + i % na;
    };

    for (int j = 0; j < sideRings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j, i + 1), j != 0 && j != nh);
    for (int j = 0; j + 1 < sideRings; ++j)
        for (int i = 0; i < na; ++i)
            b.Edge(at(j, i), at(j + 1, i), true);
    if (cone)
        for (int i = 0; i < na; ++i)
            b.Edge(at(nh - 1, i), apex, true);
    if (nc == 1)
    {
        for (int i = 0; i < na; ++i)
            b.Edge(centre[0], at(0, i), true);
        if (!cone)
            for (int i = 0; i < na; ++i)
                b.Edge(at(nh, i), centre[1], true);
    }

    // UVs: the bottom cap's disc, the side, the top's disc (cylinder), then the centres.
    bool uvs = cuv != 0;
    const double discR = cone ? 0.25 : 0.15625;
    const double discV[2] = {cone ? 0.25 : 0.15625, 0.84375};
    std::vector<int> discUV[2];
    std::vector<int> sideUV;
    int apexUV = 0, centreUV[2] = {0, 0};
    auto disc = [&](int c)
    {
        for (int m = 0; m <= int(capRings); ++m)
            for (int i = 0; i < na; ++i)
            {
                double x, z, s = discR * (1 - double(m) / std::max(nc, 1));
                RingDir(i, na, x, z);
                discUV[c].push_back(b.UV(0.5 + s * x, discV[c] + s * z));
            }
    };
    if (uvs)
    {
        disc(0);
        for (int j = 0; j < sideRings; ++j)
            for (int i = 0; i <= na; ++i)
                sideUV.push_back(cone ? b.UV(double(i) / na, 0.5 + 0.5 * j / nh)
                                      : b.UV(0.375 + 0.25 * i / na, 0.3125 + 0.375 * j / nh));
        if (cone)
        {
            apexUV = b.UVCount();
            for (int i = 0; i < na; ++i)
                b.UV((i + 0.5) / na, 1);
        }
        else
        {
            disc(1);
        }
        if (nc > 0)
            for (int c = 0; c < capCount; ++c)
                centreUV[c] = b.UV(0.5, discV[c]);
    }
    // Without UVs these give 0 and uvList drops the lists they fill.
    auto suv = [&](int j, int i) { return uvs ? sideUV[j * (na + 1) + i] : 0; };
    // A cylinder's top disc is laid out as the bottom's but turned the other way round its
    // centre: ring vertex i takes the disc's UV na - 2 - i, as the Robot scenes' cylinders saved
    // without history show (cap subdivisions 1).
    auto duv = [&](int c, int m, int i)
    {
        if (!uvs)
            return 0;
        const int k = c == 1 && !cone && nc > 0 ? ((na - 2 - i) % na + na) % na : i % na;
        return discUV[c][m * na + k];
    };
    auto uvList = [&](std::vector<int> list) { return uvs ? list : std::vector<int>(); };

    // Bottom caps run against the ring so that they face -Y, top caps with it.
    auto caps = [&]
    {
        for (int c = 0; c < capCount; ++c)
        {
            bool top = c == 1;
            if (nc == 0)
            {
                std::vector<int> f, fu;
                for (int k = 0; k < na; ++k)
                {
                    // A cone's base starts at ring vertex 0: Pencil.ma's tweak after two
                    // extrudes of it fits no other start.
                    int i = top ? k : cone ? (na - k) % na : na - 1 - k;
                    f.push_back(capRing(c, 0, i));
                    fu.push_back(duv(c, 0, i));
                }
                b.Face(f, uvList(fu));
                continue;
            }
            for (int m = 0; m + 1 < nc; ++m)
                for (int i = 0; i < na; ++i)
                {
                    if (top)
                        b.Face(
                            {capRing(c, m, i), capRing(c, m, i + 1), capRing(c, m + 1, i + 1),
                             capRing(c, m + 1, i)},
                            uvList({duv(c, m, i), duv(c, m, i + 1), duv(c, m + 1, i + 1), duv(c, m + 1, i)}));
                    else
                        b.Face(
                            {capRing(c, m, i + 1), capRing(c, m, i), capRing(c, m + 1, i),
                             capRing(c, m + 1, i + 1)},
                            uvList({duv(c, m, i + 1), duv(c, m, i), duv(c, m + 1, i), duv(c, m + 1, i + 1)}));
                }
            int m = nc - 1;
            for (int i = 0; i < na; ++i)
            {
                if (top)
                    b.Face({capRing(c, m, i), capRing(c, m, i + 1), centre[c]},
                           uvList({duv(c, m, i), duv(c, m, i + 1), centreUV[c]}));
                else
                    b.Face({capRing(c, m, i + 1), capRing(c, m, i), centre[c]},
                           uvList({duv(c, m, i + 1), duv(c, m, i), centreUV[c]}));
            }
        }
    };
    // A cone without cap subdivisions has its base after the side quads and before the apex
    // triangles: face 0 of a default cone (the extrude boxes of Pencil.ma and the Fish scenes),
    // face 80 of one with five rows (a real cone cut by polySplit and saved again without history).
    // A cylinder's caps follow its sides.
    const bool capBeforeApex = cone && nc == 0;
    for (int j = 0; j + 1 < sideRings; ++j)
        for (int i = 0; i < na; ++i)
            b.Face({at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)},
                   uvList({suv(j, i), suv(j, i + 1), suv(j + 1, i + 1), suv(j + 1, i)}));
    if (capBeforeApex)
        caps();
    if (cone)
        for (int i = 0; i < na; ++i)
            b.Face({at(nh - 1, i), at(nh - 1, i + 1), apex},
                   uvList({suv(nh - 1, i), suv(nh - 1, i + 1), apexUV + i}));
    if (!capBeforeApex)
        caps();
    b.Finish(true);
    Orient(out, axis);
    // No file shows the UV ids of a cylinder's top disc with rings inside it.
    if (uvs && !cone && nc > 1 && !out.m_UVSets.empty())
        out.m_UVSets[0].m_IdsNumberedBy = in.Name();
    return true;
}

} // namespace

bool EvaluatePolyCylinder(XEvalContext& in, XPolyMesh& out)
{
    return Round(false, in, out);
}

bool EvaluatePolyCone(XEvalContext& in, XPolyMesh& out)
{
    return Round(true, in, out);
}

bool EvaluatePolyPrism(XEvalContext& in, XPolyMesh& out)
{
    // A prism is a cylinder of ns sides whose ring passes through the corners: side w is the
    // chord 2 r sin(pi / ns). Maya files name it a kind of cylinder (kPolyCylinder).
    const double l = in.Positive({"l", "length", XUnit::kLinear}, 2);
    const double w = in.Positive({"w", "sideLength", XUnit::kLinear}, 1);
    const long long ns = in.Count({"ns", "numberOfSides"}, 3, 3);
    const long long sh = in.Count({"sh", "subdivisionsHeight"}, 1, 1);
    const long long sc = in.Count({"sc", "subdivisionsCaps"}, 0, 0);
    const long long cuv = in.Count({"cuv", "createUVs"}, 2, 0);
    if (!in.Ok())
        return false;
    const double r = w / (2 * std::sin(kPi / double(ns)));
    if (!BuildRound(false, r, l, ns, sh, sc, cuv, in, out))
        return false;
    // No scene shows a prism: its numbering and UVs follow the cylinder's, by a rule of ours.
    MarkNumberedBy(out, in.Name());
    return true;
}
