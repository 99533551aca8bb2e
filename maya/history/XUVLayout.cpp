// polyLayoutUV: moves the UV shells of faces apart inside the texture square. Maya's own
// packing cannot be derived from the files, so the layout is ours: the ids stay Maya's, the
// values do not, and the set is marked so no later node moves them by id.
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{

struct XShell
{
    std::vector<int> m_UVs; // ids, ascending
    double m_Low[2], m_High[2];
    double m_Place[2] = {0, 0}; // where m_Low goes before the final scale
};

// Twice the signed area of a face in UV space; negative when it is mapped mirrored.
double UVArea(const XPolyMesh& mesh, const XPolyUVSet& set, int f)
{
    double area = 0;
    const int begin = mesh.FaceBegin(f), end = mesh.FaceBegin(f + 1);
    for (int c = begin; c < end; ++c)
    {
        const int a = set.m_CornerUVs[size_t(c)], b = set.m_CornerUVs[size_t(c + 1 < end ? c + 1 : begin)];
        if (a < 0 || b < 0)
            return 0;
        area += set.m_UVs[size_t(a)][0] * set.m_UVs[size_t(b)][1] -
                set.m_UVs[size_t(b)][0] * set.m_UVs[size_t(a)][1];
    }
    return area;
}

} // namespace

bool EvaluatePolyLayoutUV(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int setIndex = UVSetOf(context, out);
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    if (!context.Has({"ics", "inputComponents"}))
    {
        faces.resize(size_t(out.NumFaces()));
        std::iota(faces.begin(), faces.end(), 0);
    }
    return context.Ok() && LayOutShells(context, out, setIndex, faces);
}

bool LayOutShells(XEvalContext& context, XPolyMesh& out, int setIndex, const std::vector<int>& faces)
{
    const long long separate = context.Count({"se", "separate"}, 0, 0, 2);
    const long long layout = context.Count({"l", "layout"}, 2, 0, 2); // none, along u, square
    const long long scale = context.Count({"sc", "scale"}, 1, 0, 2);  // none, uniform, stretch
    const double space = context.Real({"ps", "percentageSpace"}, 0);
    const bool flipReversed = context.Flag({"fr", "flipReversed"}, true);
    // Rotation for best fit (rbf) and the stacking method (lm) are Maya's packing heuristics,
    // not shown by any file: shells keep their orientation. denseLayout (dl) likewise.
    const long long rotate = context.Count({"rbf", "rotateForBestFit"}, 0, 0, 3);
    if (!context.Ok())
        return false;
    if (separate != 0)
        return context.Fail("cuts the UVs into pieces (separate), which is not evaluated", "se");
    if (space < 0 || space > 5) // the documented range, in percent of the texture
        return context.Fail("percentageSpace (ps) must lie in 0..5", "ps");
    XPolyUVSet& set = out.m_UVSets[size_t(setIndex)];
    const int numUVs = int(set.m_UVs.size());

    // shells: UV ids joined through the faces that use them
    std::vector<int> parent(static_cast<size_t>(numUVs));
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<char> listed(size_t(out.NumFaces()), 0), used(size_t(numUVs), 0);
    for (int f : faces)
    {
        listed[size_t(f)] = 1;
        int first = -1;
        for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
        {
            const int uv = set.m_CornerUVs[size_t(c)];
            if (uv < 0)
                continue;
            if (!std::isfinite(set.m_UVs[size_t(uv)][0]) || !std::isfinite(set.m_UVs[size_t(uv)][1]))
                return context.Fail("lays out UV " + std::to_string(uv) + ", which is not a finite number");
            used[size_t(uv)] = 1;
            if (first < 0)
                first = uv;
            else
                parent[size_t(Root(parent, uv))] = Root(parent, first);
        }
    }
    // Maya would cut a UV shared with a face left alone; where it cuts is not established.
    for (int f = 0; f < out.NumFaces(); ++f)
        for (int c = out.FaceBegin(f); !listed[size_t(f)] && c < out.FaceBegin(f + 1); ++c)
            if (set.m_CornerUVs[size_t(c)] >= 0 && used[size_t(set.m_CornerUVs[size_t(c)])])
                return context.Fail("would cut UVs its faces share with others, which is not evaluated");

    std::vector<int> shellOf(size_t(numUVs), -1);
    std::vector<XShell> shells;
    for (int uv = 0; uv < numUVs; ++uv)
    {
        if (!used[size_t(uv)])
            continue;
        int& shell = shellOf[size_t(Root(parent, uv))];
        if (shell < 0)
        {
            shell = int(shells.size());
            shells.push_back({{}, {1e300, 1e300}, {-1e300, -1e300}});
        }
        shellOf[size_t(uv)] = shell;
        shells[size_t(shell)].m_UVs.push_back(uv);
    }
    if (shells.empty())
        return true;

    // mirrored shells turned the right way round, about their own middle in u
    bool flipped = false;
    if (flipReversed)
    {
        std::vector<double> area(shells.size(), 0);
        for (int f : faces)
        {
            const int uv = set.m_CornerUVs[size_t(out.FaceBegin(f))];
            if (uv >= 0)
                area[size_t(shellOf[size_t(uv)])] += UVArea(out, set, f);
        }
        for (size_t s = 0; s < shells.size(); ++s)
            if (area[s] < 0)
            {
                double low = 1e300, high = -1e300;
                for (int uv : shells[s].m_UVs)
                    low = std::min(low, set.m_UVs[size_t(uv)][0]),
                    high = std::max(high, set.m_UVs[size_t(uv)][0]);
                for (int uv : shells[s].m_UVs)
                    set.m_UVs[size_t(uv)][0] = low + high - set.m_UVs[size_t(uv)][0];
                flipped = true;
            }
    }
    double area = 0, widest = 0;
    for (XShell& shell : shells)
    {
        for (int uv : shell.m_UVs)
            for (int k = 0; k < 2; ++k)
            {
                shell.m_Low[k] = std::min(shell.m_Low[k], set.m_UVs[size_t(uv)][size_t(k)]);
                shell.m_High[k] = std::max(shell.m_High[k], set.m_UVs[size_t(uv)][size_t(k)]);
            }
        area += (shell.m_High[0] - shell.m_Low[0]) * (shell.m_High[1] - shell.m_Low[1]);
        widest = std::max(widest, shell.m_High[0] - shell.m_Low[0]);
        shell.m_Place[0] = shell.m_Low[0], shell.m_Place[1] = shell.m_Low[1];
    }

    // Shelves by falling height, as wide as a square holding the shells would be. The margin is
    // taken of that square's side, so after a uniform fit it is about ps percent of the texture.
    const double side = std::max(std::sqrt(area), widest);
    const double margin = side * space / 100;
    if (layout == 1)
    {
        double u = 0;
        for (XShell& shell : shells)
        {
            shell.m_Place[0] = u, shell.m_Place[1] = 0;
            u += shell.m_High[0] - shell.m_Low[0] + margin;
        }
    }
    else if (layout == 2)
    {
        std::vector<size_t> order(shells.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(
            order.begin(), order.end(),
            [&](size_t a, size_t b)
            { return shells[a].m_High[1] - shells[a].m_Low[1] > shells[b].m_High[1] - shells[b].m_Low[1]; });
        double u = margin, v = margin, shelf = 0;
        for (size_t s : order)
        {
            XShell& shell = shells[s];
            const double w = shell.m_High[0] - shell.m_Low[0], h = shell.m_High[1] - shell.m_Low[1];
            if (u > margin && u + w + margin > side + 2 * margin)
                u = margin, v += shelf + margin, shelf = 0;
            shell.m_Place[0] = u, shell.m_Place[1] = v;
            u += w + margin;
            shelf = std::max(shelf, h);
        }
    }

    // the fit: the placed shells' box onto the unit square
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (const XShell& shell : shells)
        for (int k = 0; k < 2; ++k)
        {
            const double margins = layout == 2 ? margin : 0;
            low[k] = std::min(low[k], shell.m_Place[k] - margins);
            high[k] = std::max(high[k], shell.m_Place[k] + shell.m_High[k] - shell.m_Low[k] + margins);
        }
    double factor[2] = {1, 1}, origin[2] = {0, 0};
    if (scale != 0)
    {
        origin[0] = low[0], origin[1] = low[1];
        const double extent = std::max(high[0] - low[0], high[1] - low[1]);
        for (int k = 0; k < 2; ++k)
        {
            const double size = scale == 1 ? extent : high[k] - low[k];
            factor[k] = size > 0 ? 1 / size : 1; // a shell of zero size stays as it is
        }
    }
    for (const XShell& shell : shells)
        for (int uv : shell.m_UVs)
            for (size_t k = 0; k < 2; ++k)
            {
                double& value = set.m_UVs[size_t(uv)][k];
                value = (value - shell.m_Low[k] + shell.m_Place[k] - origin[k]) * factor[k];
            }
    // The ids are still Maya's; the values are ours, so Maya's later moves by id would land on
    // positions it never made.
    if (layout != 0 || scale != 0 || flipped || rotate != 0)
        set.m_IdsNumberedBy = context.Name();
    return true;
}
