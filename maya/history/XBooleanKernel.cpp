// The CGAL side of the boolean operations: triangulation, the checks corefinement needs, and
// corefinement itself on an exact kernel. Kept alone so that only this unit pays CGAL's compile
// time; everything it hands back is standard library.
#include "maya/history/XBooleanKernel.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/manifoldness.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/shape_predicates.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <utility>

namespace
{

namespace PMP = CGAL::Polygon_mesh_processing;
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Face = Mesh::Face_index;
using Vertex = Mesh::Vertex_index;
using FaceTags = Mesh::Property_map<Face, int>;

// Per face: before triangulation the input's face, after it an index into the source triangles.
const char* const kTag = "f:source";
// Per vertex: the input's point.
const char* const kPoint = "v:point";

FaceTags Tags(const Mesh& mesh)
{
    return mesh.property_map<Face, int>(kTag).first;
}

// Triangles made from a face keep its tag.
struct XTriangulateVisitor : PMP::Triangulate_faces::Default_visitor<Mesh>
{
    FaceTags m_Tags;
    int m_Current = -1;
    void before_subface_creations(Face f) { m_Current = m_Tags[f]; }
    void after_subface_created(Face f) { m_Tags[f] = m_Current; }
};

// Pieces of a split triangle, and triangles copied into the result, keep its tag.
struct XTagVisitor : PMP::Corefinement::Default_visitor<Mesh>
{
    int m_Current = -1;
    void before_subface_creations(Face f, Mesh& mesh) { m_Current = Tags(mesh)[f]; }
    void after_subface_created(Face f, Mesh& mesh) { Tags(mesh)[f] = m_Current; }
    void after_face_copy(Face from, const Mesh& source, Face to, Mesh& target)
    {
        Tags(target)[to] = Tags(source)[from];
    }
};

// The input as a checked closed triangle mesh, each triangle tagged with its source triangle.
XBoolFault BuildInput(const XPolyMesh& in, int input, Mesh& mesh, std::vector<XBoolSourceTriangle>& sources)
{
    FaceTags tags = mesh.add_property_map<Face, int>(kTag, -1).first;
    auto points = mesh.add_property_map<Vertex, int>(kPoint, -1).first;
    for (int p = 0; p < in.NumPoints(); ++p)
    {
        const XVec3& q = in.m_Points[size_t(p)];
        for (double x : q)
            if (!(std::fabs(x) <= kMaxBooleanCoordinate))
                return XBoolFault::kTooFar;
        points[mesh.add_vertex(Kernel::Point_3(q[0], q[1], q[2]))] = p;
    }
    std::vector<Vertex> loop;
    for (int f = 0; f < in.NumFaces(); ++f)
    {
        loop.clear();
        for (int c = in.FaceBegin(f); c < in.FaceBegin(f + 1); ++c)
            loop.push_back(Vertex(Mesh::size_type(in.m_FaceVerts[size_t(c)])));
        const Face g = mesh.add_face(loop);
        if (g == Mesh::null_face())
            return XBoolFault::kNotClosed; // an edge of three faces, or one walked twice the same way
        tags[g] = f;
    }
    for (Vertex v : mesh.vertices())
        if (mesh.is_isolated(v))
            mesh.remove_vertex(v);
    mesh.collect_garbage();
    if (mesh.is_empty() || !CGAL::is_closed(mesh))
        return XBoolFault::kNotClosed;
    for (Vertex v : mesh.vertices())
        if (PMP::is_non_manifold_vertex(v, mesh))
            return XBoolFault::kNotClosed;

    XTriangulateVisitor visitor;
    visitor.m_Tags = tags;
    if (!PMP::triangulate_faces(mesh, CGAL::parameters::visitor(visitor)))
        return XBoolFault::kDegenerate;
    for (Face t : mesh.faces())
    {
        if (PMP::is_degenerate_triangle_face(t, mesh))
            return XBoolFault::kDegenerate;
        const int f = tags[t];
        XBoolSourceTriangle source{input, f, {-1, -1, -1}};
        int k = 0;
        for (Vertex v : CGAL::vertices_around_face(mesh.halfedge(t), mesh))
        {
            // A face names each vertex once (AddFace), so the corner is the one at that point.
            for (int c = in.FaceBegin(f); c < in.FaceBegin(f + 1); ++c)
                if (in.m_FaceVerts[size_t(c)] == points[v])
                    source.m_Corners[size_t(k)] = c;
            ++k;
        }
        tags[t] = int(sources.size());
        sources.push_back(source);
    }
    if (PMP::does_self_intersect(mesh))
        return XBoolFault::kSelfIntersects;
    // CGAL takes a shell turned inwards as bounding the outside; Maya's solids are what the
    // faces enclose, so the enclosed volume must be positive.
    double volume = 0;
    for (Face t : mesh.faces())
    {
        std::array<Kernel::Point_3, 3> p;
        int k = 0;
        for (Vertex v : CGAL::vertices_around_face(mesh.halfedge(t), mesh))
            p[size_t(k++)] = mesh.point(v);
        volume +=
            CGAL::to_double(CGAL::determinant(p[0] - CGAL::ORIGIN, p[1] - CGAL::ORIGIN, p[2] - CGAL::ORIGIN));
    }
    if (!(volume > 0) || !PMP::does_bound_a_volume(mesh))
        return XBoolFault::kInsideOut;
    return XBoolFault::kNone;
}

bool Run(const std::vector<const XPolyMesh*>& inputs, const std::vector<XBoolOp>& ops, long long maxTriangles,
         XBoolResult& out, XBoolFault& fault, int& faultInput)
{
    long long triangles = 0;
    for (size_t k = 0; k < inputs.size(); ++k)
    {
        const XPolyMesh& in = *inputs[k];
        for (int f = 0; f < in.NumFaces(); ++f)
            triangles += in.FaceSize(f) - 2; // what any triangulation of the face makes
        if (triangles > maxTriangles)
        {
            fault = XBoolFault::kTooLarge, faultInput = int(k);
            return false;
        }
    }
    std::vector<Mesh> meshes(inputs.size());
    for (size_t k = 0; k < inputs.size(); ++k)
    {
        fault = BuildInput(*inputs[k], int(k), meshes[k], out.m_SourceTriangles);
        if (fault != XBoolFault::kNone)
        {
            faultInput = int(k);
            return false;
        }
    }

    Mesh result = std::move(meshes[0]);
    for (size_t k = 1; k < meshes.size(); ++k)
    {
        Mesh next;
        next.add_property_map<Face, int>(kTag, -1);
        XTagVisitor visitor;
        const auto np = CGAL::parameters::visitor(visitor);
        bool ok = false;
        switch (ops[k])
        {
        case XBoolOp::kUnion:
            ok = PMP::corefine_and_compute_union(result, meshes[k], next, np);
            break;
        case XBoolOp::kDifference:
            ok = PMP::corefine_and_compute_difference(result, meshes[k], next, np);
            break;
        case XBoolOp::kIntersection:
            ok = PMP::corefine_and_compute_intersection(result, meshes[k], next, np);
            break;
        }
        if (!ok)
        {
            fault = XBoolFault::kNotManifold, faultInput = -1;
            return false;
        }
        if ((long long)next.number_of_faces() > maxTriangles)
        {
            fault = XBoolFault::kTooLarge, faultInput = -1;
            return false;
        }
        result = std::move(next);
    }

    result.collect_garbage(); // indices 0 .. n-1
    const FaceTags tags = Tags(result);
    out.m_Points.reserve(result.number_of_vertices());
    for (Vertex v : result.vertices())
    {
        const Kernel::Point_3& p = result.point(v);
        out.m_Points.push_back({CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z())});
    }
    for (Face t : result.faces())
    {
        std::array<int, 3> corners{};
        int k = 0;
        for (Vertex v : CGAL::vertices_around_face(result.halfedge(t), result))
            corners[size_t(k++)] = int(v.idx());
        out.m_Triangles.push_back(corners);
        out.m_Source.push_back(tags[t]);
    }
    fault = XBoolFault::kNone;
    return true;
}

} // namespace

bool BooleanMeshes(const std::vector<const XPolyMesh*>& inputs, const std::vector<XBoolOp>& ops,
                   long long maxTriangles, XBoolResult& out, XBoolFault& fault, int& faultInput)
{
    out = {};
    fault = XBoolFault::kArithmetic;
    faultInput = -1;
    if (inputs.empty() || ops.size() != inputs.size())
        return false;
    // CGAL reports a broken precondition by throwing; none may cross into code that never catches.
    try
    {
        if (Run(inputs, ops, maxTriangles, out, fault, faultInput))
            return true;
    }
    catch (...)
    {
        fault = XBoolFault::kArithmetic, faultInput = -1;
    }
    out = {};
    return false;
}
