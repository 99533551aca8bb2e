// polySeparate: out[k] is the k-th shell of the input (faces joined through shared vertices),
// shells ordered by their first face; each keeps its faces, edges, vertices and UVs in the
// input's order.
#include "maya/history/XOperations.h"

#include <numeric>

namespace
{

int Root(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

} // namespace

bool EvaluatePolySeparate(XEvalContext& context, XPolyMesh& out)
{
    const int piece = context.OutputIndex();
    if (piece < 0)
        return context.Fail("is read through " + context.OutputPlug() + ", not one of its pieces out[k]");
    if (!context.Input("ip", out))
        return false;

    // Union the vertices of each face; a shell is then the faces of one root.
    std::vector<int> parent(size_t(out.NumPoints()));
    std::iota(parent.begin(), parent.end(), 0);
    for (int f = 0; f < out.NumFaces(); ++f)
        for (int c = out.FaceBegin(f) + 1; c < out.FaceBegin(f + 1); ++c)
        {
            const int a = Root(parent, out.m_FaceVerts[size_t(out.FaceBegin(f))]);
            const int b = Root(parent, out.m_FaceVerts[size_t(c)]);
            if (a != b)
                parent[size_t(std::max(a, b))] = std::min(a, b);
        }
    std::vector<int> shellOfRoot(parent.size(), -1);
    std::vector<char> remove(size_t(out.NumFaces()), 1);
    int shells = 0;
    for (int f = 0; f < out.NumFaces(); ++f)
    {
        int& shell = shellOfRoot[size_t(Root(parent, out.m_FaceVerts[size_t(out.FaceBegin(f))]))];
        if (shell < 0)
            shell = shells++;
        remove[size_t(f)] = shell != piece;
    }
    if (piece >= shells)
        return context.Fail("has " + std::to_string(shells) + " pieces, fewer than " + context.OutputPlug() +
                            " asks for");
    out.RemoveFaces(remove);
    out.RemoveUnused(true);
    for (int s = 0; s < int(out.m_UVSets.size()); ++s)
        out.RemoveUnusedUVs(s);
    return true;
}
