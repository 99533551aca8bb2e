// polyNormal: the listed faces turn over. Each keeps its first corner and runs the other way,
// so vertex, edge and face numbers stay; UVs and locked normals follow their corners.
#include "maya/history/XOperations.h"

void ReverseFaces(XPolyMesh& mesh, const std::vector<int>& faces, bool userNormals)
{
    for (int f : faces)
    {
        const int begin = mesh.FaceBegin(f), n = mesh.FaceSize(f);
        // Corner k takes old corner (n - k) mod n; its edge is the old edge ending at it, reversed.
        auto turn = [&](auto& list) {
            for (int k = 1; k < n - k; ++k)
                std::swap(list[size_t(begin + k)], list[size_t(begin + n - k)]);
        };
        std::vector<int> edges(mesh.m_FaceEdges.begin() + begin, mesh.m_FaceEdges.begin() + begin + n);
        for (int k = 0; k < n; ++k)
            mesh.m_FaceEdges[size_t(begin + k)] = -edges[size_t((2 * n - 1 - k) % n)] - 1;
        turn(mesh.m_FaceVerts);
        for (XPolyUVSet& set : mesh.m_UVSets)
            turn(set.m_CornerUVs);
        if (!mesh.m_LockedNormals.empty())
        {
            turn(mesh.m_LockedNormals);
            if (userNormals)
                for (int c = begin; c < begin + n; ++c)
                    if (mesh.m_LockedNormals[size_t(c)][0] < kNormalUnset)
                        for (float& x : mesh.m_LockedNormals[size_t(c)])
                            x = -x;
        }
    }
}

bool EvaluatePolyNormal(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const long long mode = context.Count({"nm", "normalMode"}, 0, 0, 4);
    const bool userNormals = context.Flag({"unm", "userNormalMode"}, true);
    std::vector<int> faces;
    bool found = false;
    const XAttr ics{"ics", "inputComponents"};
    context.Components(ics, XComponentKind::kFace, out.NumFaces(), faces, &found);
    if (!context.Ok())
        return false;
    std::vector<std::string> items;
    context.Graph().Strings(context.Node(), "ics", items);
    if (!found && !items.empty())
        return context.Fail("inputComponents (ics) other than faces are not evaluated", "ics");
    if (!context.Has(ics))
        for (int f = 0; f < out.NumFaces(); ++f)
            faces.push_back(f);
    // Reverse-and-propagate over every face of a sound mesh is a plain reverse; the other
    // modes choose directions by rules not reproduced here.
    const bool every = int(faces.size()) == out.NumFaces();
    std::string why;
    if (mode == 4 && !(every && CheckPolyMesh(out, why)))
        return context.Fail("normalMode (nm) 4 on part of a mesh is not evaluated", "nm");
    if (mode != 0 && mode != 4)
        return context.Fail("normalMode (nm) " + std::to_string(mode) + " is not evaluated", "nm");
    ReverseFaces(out, faces, userNormals);
    return true;
}
