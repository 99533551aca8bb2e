// The point deformers cluster and softMod: each member point moves towards where the handle's
// change of matrix takes it, by its weight (weightList), the falloff (softMod) and the envelope.
// Points only: the numbering stays the input's.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>

namespace
{

XMatrix4 Multiply(const XMatrix4& a, const XMatrix4& b)
{
    XMatrix4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[size_t(r * 4 + c)] += a[size_t(r * 4 + k)] * b[size_t(k * 4 + c)];
    return m;
}

// The handle's change since binding, in world space. Relative mode ignores what lies above the
// handle: its own matrix (world matrix times the parent's inverse) stands for the world one.
bool HandleMatrix(XEvalContext& context, XMatrix4& out)
{
    XMatrix4 handle = context.Matrix({"ma", "matrix", XUnit::kMatrixLinear});
    const XMatrix4 bind = context.Matrix({"pm", "bindPreMatrix", XUnit::kMatrixLinear});
    const bool relative = context.Flag({"rel", "relative"}, false);
    if (!context.Ok())
        return false;
    if (relative)
    {
        std::string plug;
        XHistoryGraph::Node source = context.Graph().Source(context.Node(), "ma", &plug);
        XMatrix4 parent;
        if (source && context.Graph().WorldMatrix(source, "pm", parent))
        {
            if (!InvertMatrix(parent))
                return context.Fail("the handle's parent matrix cannot be inverted (relative mode)", "rel");
            handle = Multiply(handle, parent);
        }
    }
    out = Multiply(bind, handle);
    return true;
}

// The member points: the vertices the deformer set's groupParts lists, else all of them.
bool Members(XEvalContext& context, const char* plug, const XPolyMesh& mesh, std::vector<int>& out)
{
    out.clear();
    const XHistoryGraph& graph = context.Graph();
    XHistoryGraph::Node parts = graph.Source(context.Node(), plug, nullptr);
    std::vector<std::string> items;
    bool found = false;
    std::string reason;
    if (parts && graph.Type(parts) == "groupParts" && graph.Strings(parts, "ic", items) &&
        !ParseComponents(items, XComponentKind::kVertex, mesh.NumPoints(), out, reason, &found))
        return context.Fail("the deformer set (" + graph.Name(parts) + ".ic): " + reason);
    if (!found)
    {
        out.resize(size_t(mesh.NumPoints()));
        for (int v = 0; v < mesh.NumPoints(); ++v)
            out[size_t(v)] = v;
    }
    else if (int(out.size()) < mesh.NumPoints())
    {
        const std::string& by = out.empty() ? mesh.m_NumberedBy : mesh.PointNumberedBy(out.back());
        if (!by.empty())
            return context.Fail("the deformer set (" + graph.Name(parts) +
                                ".ic) names vertices by index, and " + by +
                                " numbered them by a rule not shown to be Maya's");
    }
    return true;
}

// softMod's falloffCurve at t (0 at the centre, 1 at the radius): its keys by position with
// their interpolation (0 none, 1 linear, 2 smooth, 3 spline, taken as smooth), else Maya's
// default smooth drop from 1 to 0.
double Falloff(const std::vector<std::array<double, 3>>& keys, double t)
{
    if (t >= 1)
        return 0;
    auto smooth = [](double s) { return s * s * (3 - 2 * s); };
    if (keys.empty())
        return 1 - smooth(t);
    if (t <= keys.front()[0])
        return keys.front()[1];
    for (size_t k = 0; k + 1 < keys.size(); ++k)
    {
        const std::array<double, 3>&a = keys[k], &b = keys[k + 1];
        if (t > b[0])
            continue;
        const double span = b[0] - a[0], s = span > 0 ? (t - a[0]) / span : 1;
        const int interp = int(a[2]);
        const double f = interp == 0 ? 0 : interp == 1 ? s : smooth(s);
        return a[1] + (b[1] - a[1]) * f;
    }
    return keys.back()[1];
}

// Moves each member point p (object space) by weight w: p + w (p G M G^-1 - p), G the shape's
// world matrix at binding (geomMatrix), M the handle's change. A deformer of several shapes
// serves og[k] from ip[k].ig with weights wl[k].w and matrix gm[k].
bool Deform(XEvalContext& context, XPolyMesh& out, bool softMod)
{
    const std::string g = std::to_string(std::max(0, context.OutputIndex()));
    const std::string input = "ip[" + g + "].ig", gm = "gm[" + g + "]", geomMatrix = "geomMatrix[" + g + "]",
                      wl = "wl[" + g + "].w", weightList = "weightList[" + g + "].weights";
    if (!context.Input(input.c_str(), out))
        return false;
    const double envelope = context.Real({"en", "envelope"}, 1);
    XMatrix4 geom = context.Matrix({gm.c_str(), geomMatrix.c_str(), XUnit::kMatrixLinear}), change;
    if (!context.Ok() || !HandleMatrix(context, change))
        return false;
    XMatrix4 inverse = geom;
    if (!InvertMatrix(inverse))
        return context.Fail("geomMatrix (" + gm + ") cannot be inverted", gm.c_str());
    const XMatrix4 m = Multiply(Multiply(geom, change), inverse);
    std::map<int, XVec3> weights;
    context.Offsets({wl.c_str(), weightList.c_str()}, weights); // x holds the weight
    std::vector<int> members;
    if (!context.Ok() || !Members(context, input.c_str(), out, members))
        return false;

    double radius = 0;
    XVec3 centre{0, 0, 0};
    std::vector<std::array<double, 3>> keys;
    if (softMod)
    {
        radius = context.Positive({"fr", "falloffRadius", XUnit::kLinear}, 5);
        centre = context.Vector({"fc", "falloffCenter", XUnit::kLinear}, {0, 0, 0});
        // Distance over the surface, or along fewer axes than all three, is not evaluated.
        const long long mode = context.Count({"fm", "falloffMode"}, 0, 0, 1);
        if (!context.Ok())
            return false;
        if (mode != 0)
            return context.Fail("falloffMode (fm) 1, distance over the surface, is not evaluated", "fm");
        for (const XAttr& axis :
             {XAttr{"fix", "falloffInX"}, XAttr{"fiy", "falloffInY"}, XAttr{"fiz", "falloffInZ"}})
        {
            const bool on = context.Flag(axis, true);
            if (!context.Ok())
                return false;
            if (!on)
                return context.Fail(std::string(axis.m_Long) + " (" + axis.m_Short +
                                        ") off, a falloff along fewer axes, is not evaluated",
                                    axis.m_Short);
        }
        for (int k = 0; k < 64; ++k) // Maya's curve editor makes a handful of keys
        {
            const std::string key = "fcr[" + std::to_string(k) + "]", at = key + ".fcrp", to = key + ".fcrfv",
                              how = key + ".fcri";
            const XAttr position{at.c_str(), at.c_str()}, value{to.c_str(), to.c_str()},
                interp{how.c_str(), how.c_str()};
            if (!context.Has(position) && !context.Has(value))
                continue;
            keys.push_back(
                {context.Real(position, 0), context.Real(value, 0), double(context.Count(interp, 2, 0, 3))});
        }
        if (!context.Ok())
            return false;
        std::sort(keys.begin(), keys.end());
    }

    for (int v : members)
    {
        auto found = weights.find(v);
        double w = envelope * (found == weights.end() ? 1 : found->second[0]);
        XVec3& p = out.m_Points[size_t(v)];
        if (softMod)
        {
            const XVec3 world = TransformPoint(p, geom);
            const double d = std::sqrt((world[0] - centre[0]) * (world[0] - centre[0]) +
                                       (world[1] - centre[1]) * (world[1] - centre[1]) +
                                       (world[2] - centre[2]) * (world[2] - centre[2]));
            w *= Falloff(keys, d / radius);
        }
        if (w == 0)
            continue;
        const XVec3 q = TransformPoint(p, m);
        for (size_t a = 0; a < 3; ++a)
            p[a] += w * (q[a] - p[a]);
    }
    return true;
}

} // namespace

bool EvaluateCluster(XEvalContext& context, XPolyMesh& out)
{
    return Deform(context, out, false);
}

bool EvaluateSoftMod(XEvalContext& context, XPolyMesh& out)
{
    return Deform(context, out, true);
}
