// polyBoolOp, polyCBoolOp and polyBoolean: the meshes on ip[k], each put in world space by im[k],
// combined by union, difference or intersection in exact arithmetic (XBooleanKernel). No file
// shows how Maya numbers the result, so it is marked as numbered by this node. What each face
// carries keeps its geometric meaning: UVs interpolated over its source face, hard edges where
// the source's were (and along the cut), the source face's groups. The result is triangles.
#include "maya/history/XBooleanKernel.h"
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace
{

std::string FaultText(XBoolFault fault)
{
    switch (fault)
    {
    case XBoolFault::kNone:
        break;
    case XBoolFault::kNotClosed:
        return "is not a closed manifold mesh";
    case XBoolFault::kDegenerate:
        return "has a face of no area";
    case XBoolFault::kSelfIntersects:
        return "intersects itself";
    case XBoolFault::kInsideOut:
        return "is inside out (its faces point inwards)";
    case XBoolFault::kTooLarge:
        return "makes more than " + std::to_string(kMaxHistoryElements) + " triangles";
    case XBoolFault::kNotManifold:
        return "the result would not be manifold (the inputs touch along an edge or at a point)";
    case XBoolFault::kArithmetic:
        break;
    case XBoolFault::kTooFar:
        return "has a point farther than 1e100 from the origin";
    }
    return "the boolean arithmetic failed";
}

XVec3 Sub(const XVec3& a, const XVec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double Dot(const XVec3& a, const XVec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Weights of a, b and c for p in the plane of triangle abc (not degenerate: the kernel refuses
// faces of no area).
std::array<double, 3> Barycentric(const XVec3& p, const XVec3& a, const XVec3& b, const XVec3& c)
{
    const XVec3 u = Sub(b, a), v = Sub(c, a), w = Sub(p, a);
    const double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), wu = Dot(w, u), wv = Dot(w, v);
    const double d = uu * vv - uv * uv;
    if (!(d > 0))
        return {1, 0, 0};
    const double s = (vv * wu - uv * wv) / d, t = (uu * wv - uv * wu) / d;
    return {1 - s - t, s, t};
}

// The smoothness of the edge that faces f and g of mesh share; hard when they share none.
bool SharedEdgeSmooth(const XPolyMesh& mesh, int f, int g)
{
    for (int c = mesh.FaceBegin(f); c < mesh.FaceBegin(f + 1); ++c)
    {
        const int fe = mesh.m_FaceEdges[size_t(c)], e = fe >= 0 ? fe : -fe - 1;
        for (int d = mesh.FaceBegin(g); d < mesh.FaceBegin(g + 1); ++d)
        {
            const int ge = mesh.m_FaceEdges[size_t(d)];
            if ((ge >= 0 ? ge : -ge - 1) == e)
                return mesh.m_Edges[size_t(e)].m_Smooth;
        }
    }
    return false;
}

// The operations, one per input (the first unused): polyBoolean keeps a list of its own, the
// older nodes one operation for their two inputs.
bool ReadOperations(XEvalContext& context, size_t inputs, std::vector<XBoolOp>& ops)
{
    const bool stack = context.Type() == "polyBoolean";
    if (!stack)
    {
        if (inputs != 2)
            return context.Fail("takes exactly two input meshes; ip has " + std::to_string(inputs));
        const long long op = context.Count({"op", "operation"}, 1, 1, 3);
        ops = {XBoolOp::kUnion, XBoolOp(op)};
        return context.Ok();
    }
    ops.assign(inputs, XBoolOp::kUnion);
    const char* path = "op";
    const std::vector<double>* values = context.Graph().Numbers(context.Node(), path);
    if (!values)
        values = context.Graph().Numbers(context.Node(), path = "operation");
    if (!values)
        return true;
    if (values->size() != inputs)
        return context.Fail("operation (op) names " + std::to_string(values->size()) + " operations for " +
                                std::to_string(inputs) + " inputs",
                            path);
    for (size_t k = 1; k < inputs; ++k)
    {
        const double v = (*values)[k];
        if (!(v == 1 || v == 2 || v == 3))
            return context.Fail("operation (op) must be 1 (union), 2 (difference) or 3 (intersection)", path);
        ops[k] = XBoolOp(int(v));
    }
    return true;
}

} // namespace

bool EvaluatePolyBoolOp(XEvalContext& context, XPolyMesh& out)
{
    const std::vector<int> elements = context.Elements("ip");
    if (elements.size() < 2)
        return context.Fail("needs two input meshes (ip[0] and ip[1])");
    std::vector<XBoolOp> ops;
    if (!ReadOperations(context, elements.size(), ops))
        return false;

    std::vector<XPolyMesh> pieces(elements.size());
    std::vector<const XPolyMesh*> inputs;
    for (size_t k = 0; k < elements.size(); ++k)
    {
        XPolyMesh& piece = pieces[k];
        if (!context.Input("ip", elements[k], piece))
            return false;
        const std::string im = "im[" + std::to_string(elements[k]) + "]",
                          inputMat = "inputMat[" + std::to_string(elements[k]) + "]";
        const XMatrix4 m = context.Matrix({im.c_str(), inputMat.c_str()});
        if (!context.Ok())
            return false;
        for (XVec3& p : piece.m_Points)
            p = TransformPoint(p, m);
        // A mirroring matrix turns the faces inwards: the solid is the same, so turn them back.
        const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                           m[2] * (m[4] * m[9] - m[5] * m[8]);
        if (det < 0)
        {
            std::vector<int> all(size_t(piece.NumFaces()));
            for (int f = 0; f < piece.NumFaces(); ++f)
                all[size_t(f)] = f;
            ReverseFaces(piece, all, true);
        }
        inputs.push_back(&piece);
    }

    // The element limit bounds the triangles in and out: exact arithmetic costs far more than
    // any other operation per element.
    XBoolResult result;
    XBoolFault fault = XBoolFault::kNone;
    int faultInput = -1;
    if (!BooleanMeshes(inputs, ops, kMaxHistoryElements, result, fault, faultInput))
    {
        const std::string text = FaultText(fault);
        if (faultInput < 0)
            return context.Fail(text);
        return context.Fail("input ip[" + std::to_string(elements[size_t(faultInput)]) + "] " + text);
    }

    // UV sets meet by name, in the order the inputs first name them; piece k's set for each.
    for (const XPolyMesh& piece : pieces)
        for (const XPolyUVSet& set : piece.m_UVSets)
            if (out.FindUVSet(set.m_Name) < 0)
                out.AddUVSet(set.m_Name);
    std::vector<std::vector<int>> setOf(pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k)
        for (const XPolyUVSet& set : out.m_UVSets)
            setOf[k].push_back(pieces[k].FindUVSet(set.m_Name));

    out.m_Points = result.m_Points;
    // Corners at one point with the same UV share its id. Keyed on the UV rounded to 2^-30, so
    // that the same point interpolated over either side of a source edge meets itself.
    std::vector<std::map<std::tuple<int, long long, long long>, int>> made(out.m_UVSets.size());
    std::vector<std::vector<int>> uvs(out.m_UVSets.size(), std::vector<int>(3));
    for (size_t t = 0; t < result.m_Triangles.size(); ++t)
    {
        const std::array<int, 3>& tri = result.m_Triangles[t];
        const XBoolSourceTriangle& src = result.m_SourceTriangles[size_t(result.m_Source[t])];
        const XPolyMesh& piece = pieces[size_t(src.m_Input)];
        for (size_t s = 0; s < out.m_UVSets.size(); ++s)
        {
            const int from = setOf[size_t(src.m_Input)][s];
            int ids[3] = {-1, -1, -1};
            if (from >= 0)
                for (size_t j = 0; j < 3; ++j)
                    ids[j] = piece.m_UVSets[size_t(from)].m_CornerUVs[size_t(src.m_Corners[j])];
            for (size_t i = 0; i < 3; ++i)
            {
                uvs[s][i] = -1;
                if (ids[0] < 0 || ids[1] < 0 || ids[2] < 0)
                    continue;
                const XVec3& p = out.m_Points[size_t(tri[i])];
                const std::array<double, 3> w =
                    Barycentric(p, piece.m_Points[size_t(piece.m_FaceVerts[size_t(src.m_Corners[0])])],
                                piece.m_Points[size_t(piece.m_FaceVerts[size_t(src.m_Corners[1])])],
                                piece.m_Points[size_t(piece.m_FaceVerts[size_t(src.m_Corners[2])])]);
                XVec2 uv{0, 0};
                for (size_t j = 0; j < 3; ++j)
                    for (size_t a = 0; a < 2; ++a)
                        uv[a] += w[j] * piece.m_UVSets[size_t(from)].m_UVs[size_t(ids[j])][a];
                const auto key = std::make_tuple(tri[i], std::llround(std::ldexp(uv[0], 30)),
                                                 std::llround(std::ldexp(uv[1], 30)));
                auto [it, fresh] = made[s].emplace(key, int(out.m_UVSets[s].m_UVs.size()));
                if (fresh)
                    out.m_UVSets[s].m_UVs.push_back(uv);
                uvs[s][i] = it->second;
            }
        }
        if (out.AddFace({tri[0], tri[1], tri[2]}, true, uvs) < 0)
            return context.Fail(FaultText(XBoolFault::kArithmetic)); // a triangle the kernel would never make
    }

    // Hard along the cut and where the source's edges were hard; inside a source face smooth.
    const XMeshAdjacency adjacency(out);
    for (int e = 0; e < out.NumEdges(); ++e)
    {
        int count = 0;
        const int* around = adjacency.EdgeFaces(e, count);
        if (count != 2)
            continue;
        const XBoolSourceTriangle& a = result.m_SourceTriangles[size_t(result.m_Source[size_t(around[0])])];
        const XBoolSourceTriangle& b = result.m_SourceTriangles[size_t(result.m_Source[size_t(around[1])])];
        bool smooth = false;
        if (a.m_Input == b.m_Input)
            smooth = a.m_Face == b.m_Face || SharedEdgeSmooth(pieces[size_t(a.m_Input)], a.m_Face, b.m_Face);
        out.m_Edges[size_t(e)].m_Smooth = smooth;
    }

    // Each face joins its source face's groups; groups meet by id.
    for (size_t k = 0; k < pieces.size(); ++k)
        for (const XFaceGroup& g : pieces[k].m_Groups)
        {
            std::vector<char> member(size_t(pieces[k].NumFaces()), 0);
            for (int f : g.m_Faces)
                member[size_t(f)] = 1;
            XFaceGroup* into = &out.GroupNamed(g.m_Id);
            std::vector<int> faces = into->m_Faces;
            for (int t = 0; t < out.NumFaces(); ++t)
            {
                const XBoolSourceTriangle& src = result.m_SourceTriangles[size_t(result.m_Source[size_t(t)])];
                if (src.m_Input == int(k) && member[size_t(src.m_Face)])
                    faces.push_back(t);
            }
            std::sort(faces.begin(), faces.end());
            faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
            into->m_Faces = faces;
        }
    MarkNumberedBy(out, context.Name());
    return true;
}
