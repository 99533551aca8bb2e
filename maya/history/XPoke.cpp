// polyPoke: a new point at the centre of each listed face, the face replaced by a fan of
// triangles around it. No file here shows where Maya puts the new triangles, so the first
// takes the face's index, the rest are appended, and the result is marked as numbered by us.
#include "maya/history/XOperations.h"

#include <algorithm>

// Takes the input mesh apart and builds a new one in its place, copying points, edges and UVs
// first so that their indices stay. Centres are appended next, then faces in two passes: one keeps
// the old face order, with the first triangle of a fan standing in for its poked face, and one
// appends the remaining triangles. The children lists record which new faces came from which old
// one, and locked normals and groups are carried over through them. Size and offsets are checked
// before the mesh is touched.
bool EvaluatePolyPoke(XEvalContext& context, XPolyMesh& out)
{
    if (!context.Input("ip", out))
        return false;
    std::vector<int> faces;
    context.Components({"ics", "inputComponents"}, XComponentKind::kFace, out.NumFaces(), faces);
    const XVec3 t = context.Vector({"t", "translate", XUnit::kLinear}, {0, 0, 0});
    const XVec3 lt = context.Vector({"lt", "localTranslate", XUnit::kLinear}, {0, 0, 0});
    if (!context.Ok())
        return false;
    // Zero offsets pass, so the centre computed below is the final position of the new point.
    if (t != XVec3{0, 0, 0} || lt != XVec3{0, 0, 0})
        return context.Fail("moves its new points (translate, localTranslate), which is not evaluated", "t");
    if (faces.empty())
        return true;
    // each face of n corners: a point, n triangles (3n corners) and n edges more
    long long corners = out.NumCorners(), points = out.NumPoints(), edges = out.NumEdges(), count = out.NumFaces();
    // A face of n corners becomes n triangles, so it adds 2n corners and n - 1 faces. A quad adds
    // 8 corners, 1 point, 4 edges and 3 faces.
    for (int f : faces)
        corners += 2LL * out.FaceSize(f), points += 1, edges += out.FaceSize(f), count += out.FaceSize(f) - 1;
    if (std::max({corners, points, edges, count}) > kMaxHistoryElements)
        return context.Fail("the poked mesh would pass the element limit");

    // The old mesh moves to in, and out starts empty, because AddFace can only append.
    XPolyMesh in = std::move(out);
    out = XPolyMesh();
    out.m_Points = in.m_Points;
    // With the old edges in place before the first AddFace, the outer sides of a fan find their
    // edge and keep its index and hardness; just the spokes are new.
    out.m_Edges = in.m_Edges;
    for (const XPolyUVSet& set : in.m_UVSets)
    {
        out.AddUVSet(set.m_Name);
        out.m_UVSets.back().m_UVs = set.m_UVs;
    }
    // Set after the loop, since AddUVSet makes the first set current.
    out.m_CurrentUVSet = in.m_CurrentUVSet;
    std::vector<char> poked(size_t(in.NumFaces()), 0);
    for (int f : faces)
        poked[size_t(f)] = 1;
    std::vector<int> centre(size_t(in.NumFaces()), -1);
    std::vector<std::vector<int>> centreUV(size_t(in.NumFaces()), std::vector<int>(in.m_UVSets.size(), -1));
    for (int f : faces)
    {
        const int n = in.FaceSize(f);
        XVec3 c{0, 0, 0};
        // The centre is the plain average of the corners, not weighted by area: (0,0), (4,0),
        // (4,2), (0,2) gives (2,1).
        for (int k = in.FaceBegin(f); k < in.FaceBegin(f + 1); ++k)
            for (size_t i = 0; i < 3; ++i)
                c[i] += in.m_Points[size_t(in.m_FaceVerts[size_t(k)])][i] / n;
        centre[size_t(f)] = out.NumPoints();
        out.m_Points.push_back(c);
        for (size_t s = 0; s < in.m_UVSets.size(); ++s)
        {
            XVec2 uv{0, 0};
            bool all = true;
            for (int k = in.FaceBegin(f); k < in.FaceBegin(f + 1); ++k)
            {
                const int id = in.m_UVSets[s].m_CornerUVs[size_t(k)];
                all = all && id >= 0;
                if (id >= 0)
                    uv[0] += in.m_UVSets[s].m_UVs[size_t(id)][0] / n, uv[1] += in.m_UVSets[s].m_UVs[size_t(id)][1] / n;
            }
            // If one corner has no UV in this set, the centre gets none either: its entry stays -1
            // and no UV is appended.
            if (all)
            {
                centreUV[size_t(f)][s] = int(out.m_UVSets[s].m_UVs.size());
                out.m_UVSets[s].m_UVs.push_back(uv);
            }
        }
    }
    std::vector<std::vector<int>> children(static_cast<size_t>(in.NumFaces()));
    // Triangle k of face f: corner k, corner k + 1, the centre.
    auto add = [&](int f, int k) {
        const int begin = in.FaceBegin(f), n = in.FaceSize(f);
        const int a = begin + k, b = begin + (k + 1) % n;
        std::vector<std::vector<int>> uvs(in.m_UVSets.size());
        for (size_t s = 0; s < uvs.size(); ++s)
            uvs[s] = {in.m_UVSets[s].m_CornerUVs[size_t(a)], in.m_UVSets[s].m_CornerUVs[size_t(b)], centreUV[size_t(f)][s]};
        // The index is noted before AddFace because NumFaces() is then the index the new face will
        // take.
        children[size_t(f)].push_back(out.NumFaces());
        return out.AddFace({in.m_FaceVerts[size_t(a)], in.m_FaceVerts[size_t(b)], centre[size_t(f)]}, true, uvs) >= 0;
    };
    bool ok = true;
    for (int f = 0; f < in.NumFaces(); ++f)
    {
        if (poked[size_t(f)])
        {
            // The call stands before && ok so that it runs even after a failure, here and in the
            // loops below.
            ok = add(f, 0) && ok;
            continue;
        }
        std::vector<int> verts(in.m_FaceVerts.begin() + in.FaceBegin(f), in.m_FaceVerts.begin() + in.FaceBegin(f + 1));
        std::vector<std::vector<int>> uvs;
        for (const XPolyUVSet& set : in.m_UVSets)
            uvs.emplace_back(set.m_CornerUVs.begin() + in.FaceBegin(f), set.m_CornerUVs.begin() + in.FaceBegin(f + 1));
        children[size_t(f)].push_back(out.NumFaces());
        ok = out.AddFace(verts, true, uvs) >= 0 && ok;
    }
    // Appended in the order the faces are listed. With 5 faces and quad 2 poked, its triangles are
    // 2, 5, 6 and 7.
    for (int f : faces)
        for (int k = 1; k < in.FaceSize(f); ++k)
            ok = add(f, k) && ok;
    if (!ok)
        return context.Fail("a face to poke repeats a point, which is not evaluated", "ics");
    // locked normals stay on the faces left alone; the fans' corners have none
    if (!in.m_LockedNormals.empty())
    {
        out.m_LockedNormals.assign(size_t(out.NumCorners()), {kNormalUnset, 0, 0});
        for (int f = 0; f < in.NumFaces(); ++f)
            if (!poked[size_t(f)])
                std::copy(in.m_LockedNormals.begin() + in.FaceBegin(f), in.m_LockedNormals.begin() + in.FaceBegin(f + 1),
                          out.m_LockedNormals.begin() + out.FaceBegin(children[size_t(f)][0]));
    }
    // Every triangle of a fan joins the groups its face was in.
    CarryGroups(in.m_Groups, children, out);
    MarkNumberedBy(out, context.Name());
    return true;
}
