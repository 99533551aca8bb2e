// The DAG as glTF nodes with their local matrices, one mesh per mesh shape (instances share
// it), one primitive per shading group, and the punctual lights.
#include "exporter/gltf/Gltf.h"

#include "exporter/Export.h"
#include "exporter/OutputFile.h"
#include "exporter/gltf/GltfMaterial.h"
#include "exporter/gltf/GltfMesh.h"

#include <maya/MColor.h>
#include <maya/MString.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnLight.h>
#include <maya/MFnMesh.h>
#include <maya/MFnSpotLight.h>
#include <maya/MFnTransform.h>
#include <maya/MIntArray.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MMatrix.h>
#include <maya/MObjectArray.h>
#include <maya/MObjectHandle.h>
#include <maya/MPlug.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unordered_map>

namespace
{
// Diamond-shaped instancing doubles the paths at every level; past this many nodes the rest
// of the hierarchy is left out.
const size_t g_MaxNodes = 1 << 17;
const double g_Pi = 3.14159265358979323846;

bool Visible(const MObject& node)
{
    bool visible = true;
    MStatus status;
    MPlug plug = MFnDagNode(node).findPlug("visibility", &status);
    if (status)
        plug.getValue(visible);
    return visible;
}

// Symmetric 3 x 3 eigen decomposition by Jacobi rotations: a = v diag(e) v^T, v's columns the
// eigenvectors.
void Eigen(double a[3][3], double v[3][3], double e[3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            v[r][c] = r == c;
    for (int sweep = 0; sweep < 50; ++sweep)
    {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off < 1e-300)
            break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q)
            {
                if (a[p][q] == 0)
                    continue;
                double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; ++k)
                {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k)
                {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k)
                {
                    double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    for (int k = 0; k < 3; ++k)
        e[k] = a[k][k];
}

// glTF stores column-major matrices for column vectors, which is Maya's row-vector matrix
// read row by row.
XJson MatrixJson(const double m[4][4])
{
    XJson out = XJson::array();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.push_back(m[r][c] == 0 ? 0.0 : m[r][c]); // no -0
    return out;
}

double Length(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// A scale of 0 makes a matrix that glTF tools cannot take apart into scale and rotation. Each
// zero row of the 3 x 3 part becomes perpendicular to the others, 1e-12 as long as the
// longest: the points stay where they were to far below print precision, and normals keep the
// limit of the inverse transpose.
void FillFlattened(double m[4][4])
{
    double longest = std::max({Length(m[0]), Length(m[1]), Length(m[2])});
    if (!(longest > 0))
        longest = 1;
    const double tiny = 1e-12 * longest;
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 0; r < 3; ++r)
        {
            if (Length(m[r]) > 0)
                continue;
            const double* a = m[(r + 1) % 3];
            const double* b = m[(r + 2) % 3];
            double d[3];
            Cross(a, b, d);
            if (!(Length(d) > 0))
            {
                // one known row at most: any direction perpendicular to it
                const double* known = Length(a) > 0 ? a : b;
                if (!(Length(known) > 0))
                {
                    m[r][r] = tiny; // nothing known: this row's own axis
                    continue;
                }
                if (pass == 0)
                    continue; // wait until a second row is filled, when there can be one
                double axis[3] = {0, 0, 0};
                int least = std::fabs(known[0]) <= std::fabs(known[1])
                                ? (std::fabs(known[0]) <= std::fabs(known[2]) ? 0 : 2)
                                : (std::fabs(known[1]) <= std::fabs(known[2]) ? 1 : 2);
                axis[least] = 1;
                Cross(known, axis, d);
            }
            double length = Length(d);
            for (int c = 0; c < 3; ++c)
                m[r][c] = d[c] / length * tiny;
        }
}

bool IsIdentity(const double m[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

struct XPendingNode
{
    XJson m_Json;
    long m_Parent; // -1 for a root
    bool m_Content;
};

struct XShape
{
    MObjectHandle m_Shape;
    XGltfShape m_Data;
    uint32_t m_VertexCount = 0;
    bool m_HasUVs = false;
    XJson m_Attributes; // accessors, made with the first mesh
    struct XVariant
    {
        std::vector<int> m_GroupOfPolygon;
        std::vector<int> m_Materials; // per shading group
        int m_Mesh;
    };
    std::vector<XVariant> m_Variants;
};

class XSceneWriter
{
  public:
    explicit XSceneWriter(XGltfDocument& document) : m_Document(document), m_Materials(document) {}
    void Walk();

  private:
    // The transform's node and its shapes; the node its child transforms go under.
    long Transform(const MObject& transform, long parent);
    // The transform's local matrix on node; a matrix that is not scale, rotation and
    // translation is split, and then the node children go under is returned.
    long Matrix(const MObject& transform, long node);
    int MeshOf(const MObject& shape, const MObject& parent);
    int LightOf(const MObject& light);

    XGltfDocument& m_Document;
    XGltfMaterials m_Materials;
    std::vector<XPendingNode> m_Nodes;
    std::vector<std::unique_ptr<XShape>> m_Shapes;
    std::unordered_multimap<unsigned, size_t> m_ShapeOf; // by hash code
    std::vector<std::pair<MObjectHandle, int>> m_Lights;
    bool m_Truncated = false;
};

long XSceneWriter::Matrix(const MObject& transform, long node)
{
    MFnTransform fn(transform);
    MMatrix local = fn.transformationMatrix();
    double m[4][4];
    local.get(m);
    // glTF tools read matrices as 32-bit floats
    bool fits = true;
    for (int c = 0; c < 3; ++c)
        m[3][c] *= g_MetresPerCentimetre;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            fits = fits && std::fabs(m[r][c]) <= FLT_MAX;
    if (!fits || m[0][3] != 0 || m[1][3] != 0 || m[2][3] != 0 || m[3][3] != 1)
    {
        std::cerr << "Warning transform " << fn.name().asChar()
                  << ": its matrix is not affine or goes beyond the range of floats; the identity was "
                     "written instead"
                  << std::endl;
        return node;
    }
    if (IsIdentity(m))
        return node;
    FillFlattened(m);

    // With row vectors, scale then rotation has mutually perpendicular rows; shear has not.
    bool trs = true;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
        {
            double dot = 0, li = 0, lj = 0;
            for (int k = 0; k < 3; ++k)
            {
                dot += m[i][k] * m[j][k];
                li += m[i][k] * m[i][k];
                lj += m[j][k] * m[j][k];
            }
            trs = trs && std::fabs(dot) <= 1e-9 * std::sqrt(li * lj);
        }
    if (trs)
    {
        m_Nodes[size_t(node)].m_Json["matrix"] = MatrixJson(m);
        return node;
    }
    // A = U S V^T (A the 3 x 3 part): the node keeps S V^T and the translation, a child node
    // takes the rotation U, and the transform's children go under the child.
    double ata[3][3], v[3][3], e[3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            ata[r][c] = 0;
            for (int k = 0; k < 3; ++k)
                ata[r][c] += m[k][r] * m[k][c];
        }
    Eigen(ata, v, e);
    double sigma[3];
    for (int k = 0; k < 3; ++k)
        sigma[k] = std::sqrt(std::max(e[k], 0.0));
    if (!(std::min({sigma[0], sigma[1], sigma[2]}) > 1e-12 * std::max({sigma[0], sigma[1], sigma[2]})))
    {
        // a sheared and flattened matrix: written as it is, which glTF tools may refuse
        std::cerr << "Warning transform " << fn.name().asChar()
                  << ": a sheared matrix without volume was written as it is" << std::endl;
        m_Nodes[size_t(node)].m_Json["matrix"] = MatrixJson(m);
        return node;
    }
    double outer[4][4] = {}, inner[4][4] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            outer[r][c] = sigma[r] * v[c][r]; // S V^T
            double u = 0;                     // U = A V S^-1
            for (int k = 0; k < 3; ++k)
                u += m[r][k] * v[k][c];
            inner[r][c] = u / sigma[c];
        }
    for (int c = 0; c < 3; ++c)
        outer[3][c] = m[3][c];
    outer[3][3] = inner[3][3] = 1;
    m_Nodes[size_t(node)].m_Json["matrix"] = MatrixJson(outer);
    XJson child = {{"name", std::string(fn.name().asChar()) + "_shear"}, {"matrix", MatrixJson(inner)}};
    m_Nodes.push_back({std::move(child), node, false});
    return long(m_Nodes.size() - 1);
}

int XSceneWriter::MeshOf(const MObject& shape, const MObject& parent)
{
    MObjectHandle handle(shape);
    XShape* entry = nullptr;
    auto range = m_ShapeOf.equal_range(handle.hashCode());
    for (auto it = range.first; it != range.second && !entry; ++it)
        if (m_Shapes[it->second]->m_Shape == handle)
            entry = m_Shapes[it->second].get();
    MFnMesh mesh(shape);
    if (!entry)
    {
        m_Shapes.push_back(std::make_unique<XShape>());
        entry = m_Shapes.back().get();
        entry->m_Shape = handle;
        m_ShapeOf.insert({handle.hashCode(), m_Shapes.size() - 1});
        BuildShape(mesh, entry->m_Data);
        entry->m_VertexCount = uint32_t(entry->m_Data.m_Positions.size() / 3);
        entry->m_HasUVs = !entry->m_Data.m_TexCoords.empty();
    }
    XGltfShape& data = entry->m_Data;
    if (entry->m_VertexCount == 0)
        return -1;

    // the instance whose parent this is gives the shading
    unsigned instance = 0;
    for (unsigned i = 0; i < mesh.parentCount(); ++i)
        if (mesh.parent(i) == parent)
        {
            instance = i;
            break;
        }
    MObjectArray groups;
    MIntArray groupOfPolygon;
    mesh.getConnectedShaders(instance, groups, groupOfPolygon);
    XShape::XVariant variant;
    const size_t F = data.m_Triangles.size();
    variant.m_GroupOfPolygon.assign(F, -1);
    for (size_t f = 0; f < F && f < groupOfPolygon.length(); ++f)
        if (groupOfPolygon[unsigned(f)] >= 0 && unsigned(groupOfPolygon[unsigned(f)]) < groups.length())
            variant.m_GroupOfPolygon[f] = groupOfPolygon[unsigned(f)];
    for (unsigned g = 0; g < groups.length(); ++g)
        variant.m_Materials.push_back(m_Materials.OfShadingGroup(groups[g], entry->m_HasUVs));
    // instances shaded alike share one mesh
    for (const XShape::XVariant& other : entry->m_Variants)
        if (other.m_GroupOfPolygon == variant.m_GroupOfPolygon && other.m_Materials == variant.m_Materials)
            return other.m_Mesh;

    if (entry->m_Attributes.is_null())
    {
        entry->m_Attributes["POSITION"] = m_Document.AddFloatAccessor(data.m_Positions, 3, true);
        entry->m_Attributes["NORMAL"] = m_Document.AddFloatAccessor(data.m_Normals, 3, false);
        for (size_t s = 0; s < data.m_TexCoords.size(); ++s)
            entry->m_Attributes["TEXCOORD_" + std::to_string(s)] =
                m_Document.AddFloatAccessor(data.m_TexCoords[s], 2, false);
        // the buffer holds them now; only the triangles serve the next instances
        data.m_Positions = {};
        data.m_Normals = {};
        data.m_TexCoords = {};
    }
    // one primitive per shading group, in the groups' order; faces in none come last
    std::vector<std::vector<uint32_t>> indices(groups.length() + 1);
    for (size_t f = 0; f < F; ++f)
    {
        const int group = variant.m_GroupOfPolygon[f];
        std::vector<uint32_t>& list = indices[group >= 0 ? size_t(group) : groups.length()];
        list.insert(list.end(), data.m_Triangles[f].begin(), data.m_Triangles[f].end());
    }
    XJson primitives = XJson::array();
    for (size_t g = 0; g < indices.size(); ++g)
    {
        if (indices[g].empty())
            continue;
        XJson primitive = {{"attributes", entry->m_Attributes},
                           {"indices", m_Document.AddIndexAccessor(indices[g], entry->m_VertexCount)}};
        if (g < groups.length() && variant.m_Materials[g] >= 0)
            primitive["material"] = variant.m_Materials[g];
        primitive["mode"] = 4; // triangles
        primitives.push_back(std::move(primitive));
    }
    if (primitives.empty())
        return -1;
    variant.m_Mesh =
        int(m_Document.Append("meshes", {{"name", mesh.name().asChar()}, {"primitives", primitives}}));
    entry->m_Variants.push_back(variant);
    return variant.m_Mesh;
}

int XSceneWriter::LightOf(const MObject& node)
{
    for (const auto& known : m_Lights)
        if (known.first == MObjectHandle(node))
            return known.second;
    m_Lights.push_back({node, -1});
    MFnLight light(node);
    XJson record = {{"name", light.name().asChar()}};
    switch (node.apiType())
    {
    case MFn::kPointLight:
        record["type"] = "point";
        break;
    case MFn::kDirectionalLight:
        record["type"] = "directional";
        break;
    case MFn::kSpotLight:
    {
        // Maya's cone is the full angle; the penumbra widens (or, negative, narrows) it
        MFnSpotLight spot(node);
        double half = spot.coneAngle() / 2, penumbra = spot.penumbraAngle();
        if (!std::isfinite(half))
            half = 20 * g_Pi / 180;
        if (!std::isfinite(penumbra))
            penumbra = 0;
        double outer = std::clamp(half + std::max(penumbra, 0.0), 0.0, g_Pi / 2);
        double inner = std::clamp(half + std::min(penumbra, 0.0), 0.0, outer);
        // glTF needs inner below outer; a hard edge is a very thin one
        if (!(inner < outer))
        {
            outer = std::max(outer, 1e-3);
            inner = outer - 1e-3;
        }
        record["type"] = "spot";
        record["spot"] = {{"innerConeAngle", inner}, {"outerConeAngle", outer}};
        break;
    }
    default:
        std::cerr << "Warning light " << light.name().asChar() << ": " << node.apiTypeStr()
                  << " has no glTF counterpart and was left out" << std::endl;
        return -1;
    }
    MColor color = light.color();
    float intensity = light.intensity();
    if (!std::isfinite(intensity) || intensity < 0)
        intensity = 0;
    // glTF colours end at 1: a brighter colour's excess goes into the intensity
    float rgb[3] = {std::isfinite(color.r) ? std::max(color.r, 0.0f) : 0,
                    std::isfinite(color.g) ? std::max(color.g, 0.0f) : 0,
                    std::isfinite(color.b) ? std::max(color.b, 0.0f) : 0};
    float largest = std::max({rgb[0], rgb[1], rgb[2]});
    if (largest > 1)
    {
        for (float& c : rgb)
            c /= largest;
        intensity *= largest;
    }
    record["color"] = {Decimal(rgb[0]), Decimal(rgb[1]), Decimal(rgb[2])};
    record["intensity"] = Decimal(std::isfinite(intensity) ? intensity : 0.0f);
    m_Document.UseExtension("KHR_lights_punctual");
    XJson& lights = m_Document.m_Json["extensions"]["KHR_lights_punctual"]["lights"];
    lights.push_back(std::move(record));
    m_Lights.back().second = int(lights.size() - 1);
    return m_Lights.back().second;
}

long XSceneWriter::Transform(const MObject& transform, long parent)
{
    MFnDagNode dag(transform);
    m_Nodes.push_back({{{"name", dag.name().asChar()}}, parent, false});
    const long node = long(m_Nodes.size() - 1);
    const long under = Matrix(transform, node);

    // the shapes below: one is held by the node itself, several by a node each
    std::vector<std::pair<std::string, XJson>> contents;
    for (unsigned i = 0; i < dag.childCount(); ++i)
    {
        MObject child = dag.child(i);
        if (child.hasFn(MFn::kTransform) || !Visible(child) || MFnDagNode(child).isIntermediateObject())
            continue;
        if (child.apiType() == MFn::kMesh)
        {
            int mesh = MeshOf(child, transform);
            if (mesh >= 0)
                contents.push_back({MFnDagNode(child).name().asChar(), {{"mesh", mesh}}});
        }
        else if (child.hasFn(MFn::kLight))
        {
            int light = LightOf(child);
            if (light >= 0)
                contents.push_back({MFnDagNode(child).name().asChar(),
                                    {{"extensions", {{"KHR_lights_punctual", {{"light", light}}}}}}});
        }
    }
    if (contents.size() == 1 && under == node)
    {
        m_Nodes[size_t(node)].m_Json.update(contents[0].second);
        m_Nodes[size_t(node)].m_Content = true;
    }
    else
        for (auto& content : contents)
        {
            XJson json = {{"name", content.first}};
            json.update(content.second);
            m_Nodes.push_back({std::move(json), under, true});
        }
    return under;
}

void XSceneWriter::Walk()
{
    // depth first from the roots, children in their order; an instanced transform is visited
    // once per path, as glTF nodes have one parent each
    std::vector<std::pair<MObject, long>> stack;
    for (MItDependencyNodes it(MFn::kTransform); !it.isDone(); it.next())
        if (MFnDagNode(it.item()).parentCount() == 0)
            stack.push_back({it.item(), -1});
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty())
    {
        auto [transform, parent] = stack.back();
        stack.pop_back();
        if (!Visible(transform))
            continue;
        if (m_Nodes.size() >= g_MaxNodes)
        {
            m_Truncated = true;
            break;
        }
        const long under = Transform(transform, parent);
        MFnDagNode dag(transform);
        const size_t mark = stack.size();
        for (unsigned i = 0; i < dag.childCount(); ++i)
        {
            MObject child = dag.child(i);
            if (child.hasFn(MFn::kTransform))
                stack.push_back({child, under});
        }
        std::reverse(stack.begin() + long(mark), stack.end());
    }
    if (m_Truncated)
        std::cerr << "Warning the hierarchy's instanced paths make more than " << g_MaxNodes
                  << " nodes; the rest was left out" << std::endl;

    // Nodes with nothing to show below them (cameras, empty groups) are left out; children
    // follow their parents in the list, so one backward pass finds them.
    std::vector<bool> keep(m_Nodes.size());
    for (size_t i = m_Nodes.size(); i-- > 0;)
    {
        keep[i] = keep[i] || m_Nodes[i].m_Content;
        if (keep[i] && m_Nodes[i].m_Parent >= 0)
            keep[size_t(m_Nodes[i].m_Parent)] = true;
    }
    std::vector<long> number(m_Nodes.size(), -1);
    XJson roots = XJson::array();
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (keep[i])
        {
            number[i] = long(m_Document.Append("nodes", std::move(m_Nodes[i].m_Json)));
            if (m_Nodes[i].m_Parent < 0)
                roots.push_back(number[i]);
            else
                m_Document.m_Json["nodes"][size_t(number[size_t(m_Nodes[i].m_Parent)])]["children"].push_back(
                    number[i]);
        }
    m_Document.m_Json["scene"] = 0;
    XJson scene = XJson::object();
    if (!roots.empty()) // a scene's node list may not be empty
        scene["nodes"] = roots;
    m_Document.m_Json["scenes"] = XJson::array({scene});
}
} // namespace

XGltfResult WriteGltf(const std::string& output, bool binary, std::string& failed)
{
    {
        // a target that cannot be written is found before the work, as for the scene file
        XOutputFile probe;
        if (!probe.Open(output))
        {
            failed = output;
            return XGltfResult::kCannotOpen;
        }
    }
    XGltfDocument document;
    XSceneWriter writer(document);
    writer.Walk();
    return document.Write(output, binary, failed);
}

bool ExportGltf(const std::string& input, const std::string& output, bool binary, std::string& error)
{
    std::error_code ignored;
    if (std::filesystem::equivalent(input, output, ignored))
    {
        error = "Could not open output file " + output + ": it would overwrite the Maya scene";
        return false;
    }
    if (!OpenMayaScene(input, error))
        return false;
    std::string failed;
    XGltfResult result = WriteGltf(output, binary, failed);
    if (result == XGltfResult::kCannotOpen)
        error = "Could not open output file " + failed;
    else if (result == XGltfResult::kCannotWrite)
        error = "Could not write output file " + failed;
    return result == XGltfResult::kWritten;
}
