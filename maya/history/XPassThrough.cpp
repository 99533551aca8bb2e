// Shapes met upstream and the pass-through nodes: polyTweak, tweak, groupParts, polySoftEdge,
// transformGeometry. None changes the numbering.
#include "maya/history/XPassThrough.h"

#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace
{

// A vertex that the map doesn't name keeps its place; an index outside the mesh, negative or too
// high, is skipped, so the vector is never read past its end.
void AddOffsets(XPolyMesh& mesh, const std::map<int, XVec3>& offsets)
{
    // Indices past the mesh are ignored, as Maya does with stale tweaks.
    for (const auto& [v, offset] : offsets)
        if (v >= 0 && v < mesh.NumPoints())
            for (size_t k = 0; k < 3; ++k)
                mesh.m_Points[size_t(v)][k] += offset[k];
}

} // namespace

// Face normals are computed once up front and compared by dot product. The cosine falls as the
// angle grows, so an angle above maxAngle shows as a dot product below cos(maxAngle): with 30
// degrees the limit is about 0.866, and a cube's edge, with a dot product of 0, turns hard.
void SoftenByAngle(XPolyMesh& mesh, double maxAngle, const std::vector<int>* edges)
{
    std::vector<XVec3> normals;
    for (int f = 0; f < mesh.NumFaces(); ++f)
        normals.push_back(FaceNormal(mesh, f));
    const XMeshAdjacency adjacency(mesh);
    const double limit = std::cos(maxAngle);
    auto soften = [&](int e)
    {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        bool smooth = true;
        // With three or more faces on an edge every pair is compared, and one pair over the limit
        // makes it hard. A border edge has no pair, so smooth stays true.
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b)
            {
                const XVec3 &p = normals[size_t(around[a])], &q = normals[size_t(around[b])];
                // The 1e-12 keeps an edge exactly at the limit soft. For 90 degrees cos gives
                // about 6e-17 rather than 0, and a plain comparison would call a right angle
                // sharper than the limit.
                if (p[0] * q[0] + p[1] * q[1] + p[2] * q[2] < limit - 1e-12)
                    smooth = false;
            }
        mesh.m_Edges[size_t(e)].m_Smooth = smooth;
    };
    if (edges)
    {
        for (int e : *edges)
            if (e >= 0 && e < mesh.NumEdges())
                soften(e);
    }
    else
        for (int e = 0; e < mesh.NumEdges(); ++e)
            soften(e);
}

// The group's list is left ascending and without duplicates: {0, 2, 5} joined by {2, 3} becomes
// {0, 2, 3, 5}. An empty face list still creates the group.
void AddFaceGroup(XPolyMesh& mesh, const std::string& groupId, const std::vector<int>& faces)
{
    XFaceGroup* group = nullptr;
    for (XFaceGroup& g : mesh.m_Groups)
        if (g.m_Id == groupId)
            group = &g;
    if (!group)
    {
        mesh.m_Groups.push_back({groupId, {}});
        // Taken after the push_back, which may move the groups and leave an older pointer
        // dangling.
        group = &mesh.m_Groups.back();
    }
    group->m_Faces.insert(group->m_Faces.end(), faces.begin(), faces.end());
    std::sort(group->m_Faces.begin(), group->m_Faces.end());
    group->m_Faces.erase(std::unique(group->m_Faces.begin(), group->m_Faces.end()), group->m_Faces.end());
}

bool EvaluateMeshShape(XEvalContext& context, XPolyMesh& out)
{
    // A shape upstream (an ...Orig) gives the data the file holds; without any, its own input.
    const XHistoryGraph& graph = context.Graph();
    std::string reason;
    if (graph.ShapeData(context.Node(), out, reason))
    {
        context.AddInputData(out);
        return true;
    }
    // ShapeData gives false both for a shape that holds no data and for data it can't use; a
    // reason tells the second case, which must fail instead of falling through to the input.
    if (!reason.empty())
        return context.Fail(reason);
    if (!context.HasInput("i"))
        return context.Fail("has no geometry");
    if (!context.Input("i", out))
        return false;
    std::vector<std::string> names;
    std::string current;
    std::map<int, XVec3> tweaks;
    graph.ShapeUVSets(context.Node(), names, current);
    graph.ShapeTweaks(context.Node(), tweaks);
    // As at the shape served: a shape on the way (into a polyUnite) moves its points by index.
    if (!out.m_NumberedBy.empty())
        for (const auto& tweak : tweaks)
            if (tweak.second != XVec3{0, 0, 0})
                return context.Fail("tweaks (pt) move components by index, and " + out.m_NumberedBy +
                                        " numbered them by a rule not shown to be Maya's",
                                    "pt");
    ApplyShapeOwn(names, current, tweaks, out);
    return true;
}

bool EvaluatePolyTweak(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::map<int, XVec3> offsets;
    context.Offsets({"tk", "tweak"}, offsets); // centimetres whatever the file's unit
    AddOffsets(out, offsets);
    return true;
}

bool EvaluateTweak(XEvalContext& context, XPolyMesh& out)
{
    // A tweak of several shapes serves og[k] from ip[k].ig with the offsets vl[k].vt.
    const std::string k = std::to_string(std::max(0, context.OutputIndex()));
    // vt and vertex are named strings because the attribute takes their c_str() pointers, which
    // must stay valid until Offsets has read them.
    const std::string input = "ip[" + k + "].ig", vt = "vl[" + k + "].vt", vertex = "vlist[" + k + "].vertex";
    if (!context.Input(input.c_str(), out))
        return false;
    std::map<int, XVec3> offsets;
    // These offsets are read with kLinear, unlike those of polyTweak.
    context.Offsets({vt.c_str(), vertex.c_str(), XUnit::kLinear}, offsets);
    AddOffsets(out, offsets);
    return true;
}

bool EvaluateGroupParts(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ig", out))
        return false;
    std::vector<int> faces;
    bool found = false;
    // Right after a polySeparate piece Maya may keep the whole input's list, f[0:n-1] over more
    // faces than the piece has: it names every face of the piece.
    std::vector<std::string> items;
    XHistoryGraph::Node source = context.Graph().Source(context.Node(), "ig", nullptr);
    int last = -1;
    // For a piece of 6 faces, "f[0:23]" gives last = 23 and the list becomes 0 to 5. With "f[0:5]"
    // last is below the face count, so the ordinary reading below handles it.
    if (source && context.Graph().Type(source) == "polySeparate" && context.Graph().Strings(context.Node(), "ic", items) &&
        items.size() == 1 && std::sscanf(items[0].c_str(), "f[0:%d]", &last) == 1 && last >= out.NumFaces())
    {
        faces.resize(size_t(out.NumFaces()));
        std::iota(faces.begin(), faces.end(), 0);
        found = true;
    }
    else
        context.Components({"ic", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces, &found);
    if (!context.Ok())
        return false;
    // Deformer sets list vertices ("vtx[*]"): no object group of faces to keep.
    if (found)
    {
        // The group is named after the node wired into gi, or after this node when nothing is
        // connected there.
        XHistoryGraph::Node id = context.Graph().Source(context.Node(), "gi", nullptr);
        AddFaceGroup(out, id ? context.Graph().Name(id) : context.Name(), faces);
    }
    return true;
}

bool EvaluatePolySoftEdge(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    const double angle = context.Real({"a", "angle", XUnit::kAngle}, 30 * 3.14159265358979323846 / 180);
    if (!context.Ok())
        return false;
    const XAttr ics{"ics", "inputComponents"};
    // A missing ics means every edge, passed on as null. An ics that is present passes its own
    // list, even an empty one, and then edges outside it keep their smoothness.
    if (!context.Has(ics))
    {
        SoftenByAngle(out, angle, nullptr);
        return true;
    }
    std::vector<int> edges;
    context.Components(ics, XComponentKind::kEdge, out.NumEdges(), edges);
    if (!context.Ok())
        return false;
    SoftenByAngle(out, angle, &edges);
    return true;
}

bool EvaluateTransformGeometry(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ig", out))
        return false;
    XMatrix4 m = context.Matrix({"txf", "transform", XUnit::kMatrixLinear});
    // Ok is tested before inverting, so a matrix that couldn't be read is reported as that failure
    // and not as one without an inverse.
    if (context.Flag({"itf", "invertTransform"}, false) && context.Ok() && !InvertMatrix(m))
        return context.Fail("transform (txf) cannot be inverted", "txf");
    if (!context.Ok())
        return false;
    for (XVec3& p : out.m_Points)
        p = TransformPoint(p, m);
    return true;
}
