// The walk up a mesh's history and the replay of its pass-through nodes, source first.
#include "maya/history/XHistoryChain.h"

#include <cmath>
#include <unordered_set>

namespace
{

// Each pass-through node's geometry input, by the short name Maya writes in connections.
const char* InputPlug(const std::string& type)
{
    if (type == "groupParts" || type == "transformGeometry")
        return "ig";
    if (type == "polyTweak" || type == "polySoftEdge")
        return "ip";
    if (type == "tweak")
        return "ip[0].ig";
    if (type == "mesh")
        return "i";
    return nullptr;
}

XHistoryResult Fail(const std::string& node, const std::string& reason)
{
    XHistoryResult r;
    r.m_Node = node;
    r.m_Reason = reason;
    return r;
}

void Offsets(const XHistoryGraph& graph, XHistoryGraph::Node node, const char* array, XPolyData& data)
{
    std::map<int, std::array<double, 3>> offsets;
    graph.Offsets(node, array, offsets);
    AddPointOffsets(data, offsets);
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool Invert(std::array<double, 16>& m)
{
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            a[i][j] = j < 4 ? m[i * 4 + j] : (j - 4 == i ? 1 : 0);
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-300)
            return false;
        for (int j = 0; j < 8; ++j)
            std::swap(a[c][j], a[pivot][j]);
        double inv = 1 / a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] *= inv;
        for (int r = 0; r < 4; ++r)
            if (r != c)
            {
                double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i * 4 + j] = a[i][j + 4];
    return true;
}

// Applies one pass-through node to the geometry coming from upstream.
bool Replay(const XHistoryGraph& graph, XHistoryGraph::Node node, XPolyData& data, std::string& reason)
{
    const std::string type = graph.Type(node);
    XHistoryAttrs attrs;
    graph.Attrs(node, attrs);
    if (type == "mesh")
    {
        Offsets(graph, node, "pt", data);
    }
    else if (type == "polyTweak")
    {
        Offsets(graph, node, "tk", data);
    }
    else if (type == "tweak")
    {
        Offsets(graph, node, "vl[0].vt", data);
    }
    else if (type == "groupParts")
    {
        std::vector<std::string> items;
        graph.Strings(node, "ic", items);
        std::vector<int> faces;
        if (!ParseComponents(items, "f", int(data.m_FaceCounts.size()), faces, reason))
            return false;
        // Deformer sets list vertices ("vtx[*]"): no object group of faces to keep.
        bool hasFaces = false;
        for (const std::string& item : items)
            hasFaces |= item.compare(0, 2, "f[") == 0;
        XHistoryGraph::Node id = graph.Input(node, "gi");
        if (hasFaces)
            AddFaceGroup(data, id ? graph.Name(id) : graph.Name(node), faces);
    }
    else if (type == "polySoftEdge")
    {
        const std::vector<double>* a = attrs.Find("a", "angle");
        double angle =
            a && !a->empty() ? (*a)[0] * graph.m_AngleToRadians : 30 * 3.14159265358979323846 / 180;
        if (!std::isfinite(angle))
        {
            reason = "angle (a) must be a finite number";
            return false;
        }
        std::vector<std::string> items;
        graph.Strings(node, "ics", items);
        if (items.empty())
        {
            SoftenByAngle(data, angle, nullptr);
        }
        else
        {
            std::vector<int> edges;
            if (!ParseComponents(items, "e", int(data.m_Edges.size()), edges, reason))
                return false;
            SoftenByAngle(data, angle, &edges);
        }
    }
    else if (type == "transformGeometry")
    {
        std::array<double, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        if (const std::vector<double>* txf = attrs.Find("txf", "transform"))
        {
            if (txf->size() != 16)
            {
                reason = "transform (txf) must be a matrix of 16 numbers";
                return false;
            }
            std::copy(txf->begin(), txf->end(), m.begin());
        }
        for (int c = 0; c < 3; ++c)
            m[12 + c] *= graph.m_LinearToCm;
        for (double v : m)
            if (!std::isfinite(v))
            {
                reason = "transform (txf) must hold finite numbers";
                return false;
            }
        const std::vector<double>* itf = attrs.Find("itf", "invertTransform");
        if (itf && !itf->empty() && (*itf)[0] != 0 && !Invert(m))
        {
            reason = "transform (txf) cannot be inverted";
            return false;
        }
        TransformPoints(data, m);
    }
    return true;
}

} // namespace

bool IsHistoryPassThrough(const std::string& nodeType)
{
    return nodeType != "mesh" && InputPlug(nodeType) != nullptr;
}

XHistoryResult EvaluateMeshHistory(const XHistoryGraph& graph, XHistoryGraph::Node mesh)
{
    // Walk up, keeping the nodes to replay; shapes in between without data pass their input on.
    std::vector<XHistoryGraph::Node> steps;
    std::unordered_set<XHistoryGraph::Node> seen{mesh};
    XHistoryGraph::Node node = graph.Input(mesh, "i");
    if (!node)
        return Fail(graph.Name(mesh), "has no input mesh");
    XHistoryResult result;
    for (;;)
    {
        if (!seen.insert(node).second || int(steps.size()) >= kMaxHistoryDepth)
            return Fail(graph.Name(node), "is in a history loop or a chain of more than " +
                                              std::to_string(kMaxHistoryDepth) + " nodes");
        const std::string type = graph.Type(node);
        if (IsPrimitiveCreator(type))
        {
            XHistoryAttrs attrs;
            graph.Attrs(node, attrs);
            std::string reason;
            if (!BuildPrimitive(type, attrs, graph.m_LinearToCm, graph.m_AngleToRadians, result.m_Data,
                                reason))
                return Fail(graph.Name(node), reason);
            break;
        }
        if (type == "mesh")
        {
            std::string reason;
            if (graph.MeshData(node, result.m_Data, reason))
            {
                if (!CheckPolyData(result.m_Data, reason))
                    return Fail(graph.Name(node), reason);
                break;
            }
            if (!reason.empty())
                return Fail(graph.Name(node), reason);
        }
        else if (!IsHistoryPassThrough(type))
        {
            return Fail(graph.Name(node), "is not evaluated");
        }
        steps.push_back(node);
        XHistoryGraph::Node up = graph.Input(node, InputPlug(type));
        if (!up)
            return Fail(graph.Name(node), type == "mesh" ? "has no geometry" : "has no input geometry");
        node = up;
    }
    std::string reason;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (!Replay(graph, *it, result.m_Data, reason))
            return Fail(graph.Name(*it), reason);
    Offsets(graph, mesh, "pt", result.m_Data);
    result.m_Ok = true;
    return result;
}
