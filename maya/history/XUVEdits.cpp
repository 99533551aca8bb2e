// Nodes that edit one UV set and leave the geometry alone: polyTweakUV moves UVs by id,
// polyMapDel takes the UVs off faces.
#include "maya/history/XOperations.h"

namespace
{

// The set named by uvSetName (uvs), else the current one; -1 with a fault when it is missing.
int UVSetOf(XEvalContext& context, const XPolyMesh& mesh)
{
    const std::string name = context.String({"uvs", "uvSetName"}, "");
    if (name.empty())
    {
        if (mesh.m_CurrentUVSet < 0)
            context.Fail("edits UVs of a mesh that has no UV set");
        return mesh.m_CurrentUVSet;
    }
    const int set = mesh.FindUVSet(name);
    if (set < 0)
        context.Fail("names UV set " + name + ", which the mesh does not have", "uvs");
    return set;
}

} // namespace

bool EvaluatePolyTweakUV(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int set = UVSetOf(context, out);
    std::map<int, XVec3> offsets;
    context.Offsets({"uvtk", "uvTweak"}, offsets);
    if (!context.Ok())
        return false;
    // Ids past the set are ignored, as polyTweak's stale vertex ids are.
    std::vector<XVec2>& uvs = out.m_UVSets[size_t(set)].m_UVs;
    for (const auto& [id, offset] : offsets)
        if (id >= 0 && id < int(uvs.size()))
        {
            uvs[size_t(id)][0] += offset[0];
            uvs[size_t(id)][1] += offset[1];
        }
    return true;
}

bool EvaluatePolyMapDel(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const int set = UVSetOf(context, out);
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    if (!context.Ok())
        return false;
    std::vector<int>& corners = out.m_UVSets[size_t(set)].m_CornerUVs;
    for (int f : faces)
        for (int c = out.FaceBegin(f); c < out.FaceBegin(f + 1); ++c)
            corners[size_t(c)] = -1;
    // UVs no face uses any more go, the rest close up in order. No scene here shows that order
    // (none addresses UV ids after a polyMapDel that frees some); every corner keeps its UV
    // either way.
    out.RemoveUnusedUVs(set);
    return true;
}
