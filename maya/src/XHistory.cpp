// The scene's node store as the history walk sees it, and the walk's result turned into the
// mesh data the API hands out (normals from edge smoothness, the map1 UVs, face groups).
#include "XHistory.h"

#include "XMeshData.h"
#include "XScene.h"
#include "maya/history/XHistoryChain.h"

namespace
{
const XNode& At(XHistoryGraph::Node node)
{
    return *static_cast<const XNode*>(node);
}

class XSceneGraph : public XHistoryGraph
{
  public:
    explicit XSceneGraph(const XScene& scene) : m_Scene(scene)
    {
        m_LinearToCm = scene.m_LinearUnit;
        m_AngleToRadians = scene.m_AngleUnit;
    }

    std::string Type(Node node) const override { return At(node).m_TypeName; }
    std::string Name(Node node) const override { return At(node).m_Name; }

    Node Input(Node node, const std::string& plug) const override
    {
        Node source = nullptr; // the last connection made wins
        for (const XConnection& c : m_Scene.m_Connections)
            if (c.m_Dst == node && c.m_DstPath == plug)
                source = c.m_Src;
        return source;
    }

    void Attrs(Node node, XHistoryAttrs& out) const override
    {
        for (const auto& attr : At(node).m_Attrs)
            if (!attr.second.m_IsString && !attr.second.m_Numbers.empty())
                out.Set(attr.first, attr.second.m_Numbers);
    }

    void Offsets(Node node, const std::string& array,
                 std::map<int, std::array<double, 3>>& out) const override
    {
        const XNode& n = At(node);
        auto it = n.m_Arrays.find(array);
        if (it == n.m_Arrays.end() || it->second.m_Width != 3)
            return;
        // The reader converts the attributes it knows (a mesh's pt); the rest are as written.
        const size_t dot = array.rfind('.');
        const XAttrInfo* info = n.findAttr(dot == std::string::npos ? array : array.substr(dot + 1));
        const double factor = info && info->m_Unit == XUnitKind::kLinear ? 1.0 : m_Scene.m_LinearUnit;
        const XNumberArray& values = it->second;
        for (size_t i = 0; i < values.size(); ++i)
            if (values.m_Set[i])
            {
                const double* e = values.element(i);
                out[static_cast<int>(i)] = {e[0] * factor, e[1] * factor, e[2] * factor};
            }
    }

    void Strings(Node node, const std::string& path, std::vector<std::string>& out) const override
    {
        if (const XAttrValue* value = At(node).value(path))
            out = value->m_Strings;
    }

    bool MeshData(Node node, XPolyData& out, std::string& reason) const override
    {
        // The stand-in's own reader checks the data; the walk then takes it from its arrays.
        const XNode& mesh = At(node);
        XMeshData data;
        std::vector<std::string> notes;
        if (!XReadMeshAttributes(mesh, data, reason, notes))
        {
            if (reason == "no geometry in the file")
                reason.clear();
            return false;
        }
        out = XPolyData();
        for (int v = 0; v < data.numVertices(); ++v)
            out.m_Points.push_back(
                {data.m_Points[3 * v], data.m_Points[3 * v + 1], data.m_Points[3 * v + 2]});
        const XNumberArray& ed = mesh.m_Arrays.at("ed");
        for (size_t e = 0; e < ed.size(); ++e)
        {
            const double* v = ed.element(e);
            out.m_Edges.push_back(
                {static_cast<int>(v[0]), static_cast<int>(v[1]), ed.m_Width == 3 && v[2] != 0.0});
        }
        const XUVSet* uvs = data.uvSet(nullptr);
        bool everyCorner = uvs != nullptr;
        for (int f = 0; f < data.numPolygons(); ++f)
        {
            out.m_FaceCounts.push_back(data.m_FaceStart[f + 1] - data.m_FaceStart[f]);
            const XFaceRecord face = mesh.m_Faces[f];
            // -k for edge k-1 reversed: the walk's own encoding
            out.m_FaceEdges.insert(out.m_FaceEdges.end(), face.edges(), face.edges() + face.m_NumEdges);
        }
        out.m_FaceVerts = data.m_CornerVertex;
        if (uvs)
        {
            for (size_t i = 0; i < uvs->m_U.size(); ++i)
                out.m_UVs.push_back({uvs->m_U[i], uvs->m_V[i]});
            for (int uv : uvs->m_CornerUV)
                everyCorner = everyCorner && uv >= 0;
            if (everyCorner)
                out.m_FaceUVs = uvs->m_CornerUV;
        }
        return true;
    }

  private:
    const XScene& m_Scene;
};

void ToMeshData(const XPolyData& poly, const XNode& mesh, XMeshData& data)
{
    data = XMeshData();
    for (const auto& p : poly.m_Points)
        data.m_Points.insert(data.m_Points.end(), p.begin(), p.end());
    data.m_FaceStart.push_back(0);
    for (int count : poly.m_FaceCounts)
        data.m_FaceStart.push_back(data.m_FaceStart.back() + count);
    data.m_CornerVertex = poly.m_FaceVerts;
    data.m_NumEdges = static_cast<int>(poly.m_Edges.size());

    // Creators make one set; it takes the name the shape gives its first set.
    XUVSet set;
    const XAttrValue* name = mesh.value("uvst[0].uvsn");
    set.m_Name = name && !name->m_Strings.empty() ? name->m_Strings[0] : "map1";
    for (const auto& uv : poly.m_UVs)
    {
        set.m_U.push_back(static_cast<float>(uv[0]));
        set.m_V.push_back(static_cast<float>(uv[1]));
    }
    set.m_CornerUV = poly.m_FaceUVs.empty() ? std::vector<int>(poly.m_FaceVerts.size(), -1) : poly.m_FaceUVs;
    data.m_UVSets.push_back(std::move(set));
    data.m_CurrentUVSet = 0;

    std::vector<unsigned char> soft;
    for (const XPolyEdge& e : poly.m_Edges)
        soft.push_back(e.m_Smooth ? 1 : 0);
    std::vector<int> cornerEdge;
    for (int e : poly.m_FaceEdges)
        cornerEdge.push_back(e >= 0 ? e : -e - 1);
    XComputeNormals(data, soft, cornerEdge, {});
    for (const XFaceGroup& group : poly.m_Groups)
        data.m_HistoryGroups[group.m_Id] = group.m_Faces;
}
} // namespace

bool XEvaluateHistory(const XScene& scene, const XNode& source, const std::string& sourcePlug,
                      XMeshData& data, std::string& reason)
{
    // The shape fed through sourcePlug: its own pt tweaks apply after the history.
    const XNode* mesh = nullptr;
    for (const XConnection& c : scene.m_Connections)
        if (c.m_Src == &source && c.m_SrcPath == sourcePlug && c.m_DstPath == "i" &&
            c.m_Dst->hasFn(MFn::kMesh))
        {
            mesh = c.m_Dst;
            break;
        }
    if (!mesh)
    {
        reason = "construction history (" + source.m_Name + ") is not evaluated";
        return false;
    }
    XSceneGraph graph(scene);
    XHistoryResult result = EvaluateMeshHistory(graph, mesh);
    if (!result.m_Ok)
    {
        // Phrases ("is not evaluated", "has no input geometry") follow the name, value faults a colon.
        const std::string& why = result.m_Reason;
        const bool phrase = why.compare(0, 3, "is ") == 0 || why.compare(0, 4, "has ") == 0;
        reason = "construction history (" + result.m_Node + ")" + (phrase ? " " : ": ") + why;
        return false;
    }
    ToMeshData(result.m_Data, *mesh, data);
    return true;
}
