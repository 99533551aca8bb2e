// The recursive evaluator and the context its nodes read their attributes and inputs through.
#include "maya/history/XEvaluator.h"

#include "maya/history/XRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

double Factor(const XHistoryGraph& graph, XUnit unit)
{
    return unit == XUnit::kLinear ? graph.m_LinearToCm : unit == XUnit::kAngle ? graph.m_AngleToRadians : 1.0;
}

bool AllFinite(const XPolyMesh& mesh)
{
    for (const XVec3& p : mesh.m_Points)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return false;
    for (const XPolyUVSet& set : mesh.m_UVSets)
        for (const XVec2& uv : set.m_UVs)
            if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]))
                return false;
    for (const std::array<float, 3>& n : mesh.m_LockedNormals)
        if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]))
            return false;
    return true;
}

std::string Describe(const XAttr& attr)
{
    // Some nodes' files write the long name itself (polyDisc's sides).
    if (std::string(attr.m_Long) == attr.m_Short)
        return attr.m_Long;
    return std::string(attr.m_Long) + " (" + attr.m_Short + ")";
}

} // namespace

XEvalContext::XEvalContext(XHistoryEvaluator& evaluator, XHistoryGraph::Node node,
                           const std::string& outputPlug)
    : m_Evaluator(evaluator), m_Node(node), m_Name(evaluator.Graph().Name(node)),
      m_Type(evaluator.Graph().Type(node)), m_OutputPlug(outputPlug)
{
}

int XEvalContext::OutputIndex() const
{
    const size_t open = m_OutputPlug.rfind('[');
    if (open == std::string::npos || m_OutputPlug.back() != ']')
        return -1;
    char* end = nullptr;
    const long k = std::strtol(m_OutputPlug.c_str() + open + 1, &end, 10);
    return end && *end == ']' && k >= 0 && k < (1L << 30) ? int(k) : -1;
}

const XShapeInfo& XEvalContext::Shape() const
{
    return m_Evaluator.Shape();
}
const XHistoryGraph& XEvalContext::Graph() const
{
    return m_Evaluator.Graph();
}

const std::vector<double>* XEvalContext::Find(const XAttr& attr, std::string* path) const
{
    for (const char* name : {attr.m_Short, attr.m_Long, attr.m_Old})
        if (name)
            if (const std::vector<double>* v = Graph().Numbers(m_Node, name))
            {
                if (path)
                    *path = name;
                return v;
            }
    return nullptr;
}

bool XEvalContext::Has(const XAttr& attr) const
{
    std::vector<std::string> items;
    return Find(attr) || Graph().Strings(m_Node, attr.m_Short, items) ||
           Graph().Strings(m_Node, attr.m_Long, items);
}

bool XEvalContext::Fail(const std::string& reason, const char* path)
{
    if (!m_Reason.empty())
        return false;
    m_Reason = reason.empty() ? "is not evaluated" : reason;
    m_Line = path ? Graph().Line(m_Node, path) : 0;
    return false;
}

void XEvalContext::FailAttr(const XAttr& attr, const std::string& what)
{
    std::string path;
    Find(attr, &path);
    Fail(Describe(attr) + " " + what, path.empty() ? attr.m_Short : path.c_str());
}

double XEvalContext::Real(const XAttr& attr, double fallback)
{
    const std::vector<double>* v = Find(attr);
    if (!v || v->empty())
        return fallback;
    const double value = (*v)[0] * Factor(Graph(), attr.m_Unit);
    if (!std::isfinite(value))
    {
        FailAttr(attr, "must be a finite number");
        return fallback;
    }
    return value;
}

double XEvalContext::Positive(const XAttr& attr, double fallback)
{
    const std::vector<double>* v = Find(attr);
    if (!v || v->empty())
        return fallback;
    const double value = (*v)[0] * Factor(Graph(), attr.m_Unit);
    if (!(value > 0) || !std::isfinite(value))
    {
        FailAttr(attr, "must be a positive number");
        return fallback;
    }
    return value;
}

long long XEvalContext::Count(const XAttr& attr, long long fallback, long long minimum, long long maximum)
{
    const std::vector<double>* v = Find(attr);
    const double value = v && !v->empty() ? (*v)[0] : double(fallback);
    // Checked before any arithmetic, so a billion divisions cannot overflow a count.
    if (!(value >= double(minimum) && value <= double(maximum)) || value != std::floor(value))
    {
        FailAttr(attr,
                 "must be a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
        return minimum;
    }
    return (long long)value;
}

bool XEvalContext::Flag(const XAttr& attr, bool fallback)
{
    const std::vector<double>* v = Find(attr);
    if (!v || v->empty())
        return fallback;
    if (!std::isfinite((*v)[0]))
    {
        FailAttr(attr, "must be yes or no");
        return fallback;
    }
    return (*v)[0] != 0;
}

XVec3 XEvalContext::Vector(const XAttr& attr, const XVec3& fallback)
{
    const std::vector<double>* v = Find(attr);
    if (!v)
        return fallback;
    const double f = Factor(Graph(), attr.m_Unit);
    if (v->size() != 3)
    {
        FailAttr(attr, "must be three numbers");
        return fallback;
    }
    XVec3 out{(*v)[0] * f, (*v)[1] * f, (*v)[2] * f};
    for (double x : out)
        if (!std::isfinite(x))
        {
            FailAttr(attr, "must hold finite numbers");
            return fallback;
        }
    return out;
}

XVec2 XEvalContext::Pair(const XAttr& attr, const XVec2& fallback)
{
    const std::vector<double>* v = Find(attr);
    if (!v)
        return fallback;
    const double f = Factor(Graph(), attr.m_Unit);
    if (v->size() != 2)
    {
        FailAttr(attr, "must be two numbers");
        return fallback;
    }
    const XVec2 out{(*v)[0] * f, (*v)[1] * f};
    if (!std::isfinite(out[0]) || !std::isfinite(out[1]))
    {
        FailAttr(attr, "must hold finite numbers");
        return fallback;
    }
    return out;
}

XMatrix4 XEvalContext::Matrix(const XAttr& attr)
{
    XMatrix4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string sourcePlug;
    if (XHistoryGraph::Node source = Graph().Source(m_Node, attr.m_Short, &sourcePlug))
    {
        if (!Graph().WorldMatrix(source, sourcePlug, m))
            Fail(Describe(attr) + " is connected to something other than a world matrix");
    }
    else if (const std::vector<double>* v = Find(attr))
    {
        if (v->size() != 16)
        {
            FailAttr(attr, "must be a matrix of 16 numbers");
            return m;
        }
        std::copy(v->begin(), v->end(), m.begin());
        if (attr.m_Unit == XUnit::kMatrixLinear)
            for (int c = 0; c < 3; ++c)
                m[12 + c] *= Graph().m_LinearToCm;
    }
    for (double x : m)
        if (!std::isfinite(x))
        {
            FailAttr(attr, "must hold finite numbers");
            return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        }
    return m;
}

void XEvalContext::Offsets(const XAttr& attr, std::map<int, XVec3>& out, XComponentKind kind)
{
    out.clear();
    Graph().Offsets(m_Node, attr.m_Short, out);
    if (out.empty() && attr.m_Long)
        Graph().Offsets(m_Node, attr.m_Long, out);
    const double f = Factor(Graph(), attr.m_Unit);
    for (auto& entry : out)
        for (double& x : entry.second)
        {
            x *= f;
            if (!std::isfinite(x))
            {
                out.clear();
                Fail(Describe(attr) + " must hold finite numbers", attr.m_Short);
                return;
            }
        }
    for (const auto& entry : out)
        if (entry.second != XVec3{0, 0, 0} && !NumberedBy(kind, entry.first).empty())
            return FailNumbering(attr, "moves components by index", NumberedBy(kind, entry.first));
}

const std::string& XEvalContext::NumberedBy(XComponentKind kind) const
{
    if (kind == XComponentKind::kEdge && m_InputNumberedBy.empty())
        return m_InputEdgesNumberedBy;
    return m_InputNumberedBy;
}

const std::string& XEvalContext::NumberedBy(XComponentKind kind, int index) const
{
    const std::string& whole = NumberedBy(kind);
    if (!whole.empty() || kind == XComponentKind::kUV)
        return whole;
    if ((kind == XComponentKind::kVertex && index < m_InputTailPoints) ||
        (kind == XComponentKind::kFace && index < m_InputTailFaces))
        return whole;
    return m_InputTailNumberedBy; // its edges (and corners) are all ours
}

void XEvalContext::FailNumbering(const XAttr& attr, const char* what, const std::string& by)
{
    Fail(Describe(attr) + " " + what + ", and " + by + " numbered them by a rule not shown to be Maya's",
         attr.m_Short);
}

void XEvalContext::Components(const XAttr& attr, XComponentKind kind, int count, std::vector<int>& out,
                              bool* found)
{
    out.clear();
    if (found)
        *found = false;
    std::vector<std::string> items;
    const char* path = attr.m_Short;
    if (!Graph().Strings(m_Node, path, items) && attr.m_Long && Graph().Strings(m_Node, attr.m_Long, items))
        path = attr.m_Long;
    std::string reason;
    if (!ParseComponents(items, kind, count, out, reason, found))
        Fail(Describe(attr) + ": " + reason, path);
    else if (kind != XComponentKind::kUV && !out.empty() && int(out.size()) < count &&
             !NumberedBy(kind, out.back()).empty()) // UV ids carry their set's own mark
        FailNumbering(attr, "names components by index", NumberedBy(kind, out.back())); // out ascends
}

std::string XEvalContext::String(const XAttr& attr, const std::string& fallback)
{
    std::vector<std::string> items;
    if ((Graph().Strings(m_Node, attr.m_Short, items) ||
         (attr.m_Long && Graph().Strings(m_Node, attr.m_Long, items))) &&
        !items.empty())
        return items[0];
    return fallback;
}

bool XEvalContext::AtRest(std::initializer_list<XRestValue> rests)
{
    for (const XRestValue& rest : rests)
        if (const std::vector<double>* v = Find(rest.m_Attr))
            for (double x : *v)
                if (x != rest.m_Value)
                    return Fail(Describe(rest.m_Attr) + " is not evaluated", rest.m_Attr.m_Short);
    return Ok();
}

bool XEvalContext::HasInput(const char* plug) const
{
    return Graph().Source(m_Node, plug, nullptr) != nullptr;
}

bool XEvalContext::Input(const char* plug, XPolyMesh& out)
{
    std::string sourcePlug;
    XHistoryGraph::Node source = Graph().Source(m_Node, plug, &sourcePlug);
    if (!source)
        return Fail("has no input geometry");
    if (!m_Evaluator.Take(source, sourcePlug, out))
        return Fail("upstream"); // the evaluator keeps the upstream node's own fault
    const XNodeEvaluator* self = FindNodeEvaluator(m_Type);
    if (!self || !self->m_KeepsDoubtfulUVIds)
        for (XPolyUVSet& set : out.m_UVSets)
            MarkDoubtfulUVIdsWhole(set);
    AddInputData(out);
    if (m_InputNumberedBy.empty())
        m_InputNumberedBy = out.m_NumberedBy;
    if (m_InputEdgesNumberedBy.empty())
        m_InputEdgesNumberedBy = out.m_EdgesNumberedBy;
    if (m_InputCornersNumberedBy.empty())
        m_InputCornersNumberedBy = out.m_CornersNumberedBy;
    if (m_InputTailNumberedBy.empty() && !out.m_TailNumberedBy.empty())
    {
        m_InputTailNumberedBy = out.m_TailNumberedBy;
        m_InputTailPoints = out.m_TailPoints;
        m_InputTailFaces = out.m_TailFaces;
    }
    return true;
}

void XEvalContext::AddInputData(const XPolyMesh& data)
{
    m_InputElements += data.Elements();
    m_InputsFinite = m_InputsFinite && AllFinite(data);
}

std::vector<int> XEvalContext::Elements(const char* multi) const
{
    std::vector<int> out;
    Graph().Elements(m_Node, multi, out);
    return out;
}

bool XEvalContext::Input(const char* multi, int k, XPolyMesh& out)
{
    return Input((std::string(multi) + "[" + std::to_string(k) + "]").c_str(), out);
}

XHistoryEvaluator::XHistoryEvaluator(const XHistoryGraph& graph, XHistoryGraph::Node shape) : m_Graph(graph)
{
    m_Shape.m_Node = shape;
    if (!shape)
        return;
    m_Shape.m_Name = graph.Name(shape);
    graph.ShapeUVSets(shape, m_Shape.m_UVSetNames, m_Shape.m_CurrentUVSet);
    graph.ShapeTweaks(shape, m_Shape.m_Tweaks);
}

bool XHistoryEvaluator::Fail(const std::string& node, const std::string& reason, int line)
{
    if (m_FailedNode.empty())
    {
        m_FailedNode = node;
        m_Reason = reason;
        m_FailedLine = line;
    }
    return false;
}

bool XHistoryEvaluator::Run(XHistoryGraph::Node node, const std::string& plug, XPolyMesh& out)
{
    const Key key{node, plug};
    const std::string name = m_Graph.Name(node);
    if (m_Active.count(key) || int(m_Active.size()) >= kMaxHistoryDepth)
        return Fail(
            name,
            "is in a history loop or a chain of more than " + std::to_string(kMaxHistoryDepth) + " nodes", 0);
    const XNodeEvaluator* entry = FindNodeEvaluator(m_Graph.Type(node));
    if (!entry)
        return Fail(name, "is not evaluated", 0);
    m_Active.insert(key);
    out = XPolyMesh();
    XEvalContext context(*this, node, plug);
    const bool ok = entry->m_Evaluate(context, out) && context.Ok();
    m_Active.erase(key);
    if (ok && out.m_NumberedBy.empty() && !context.InputNumberedBy().empty())
        MarkNumberedBy(out, context.InputNumberedBy()); // whatever is built on our numbering is ours
    if (ok && out.m_EdgesNumberedBy.empty() && !context.InputEdgesNumberedBy().empty())
        out.m_EdgesNumberedBy = context.InputEdgesNumberedBy();
    // A node that may have walked corners from our starts, or one that should have kept their
    // mark and lost it, leaves a result wholly ours.
    const std::string& corners = context.InputCornersNumberedBy();
    const XCornerStarts rule = entry->m_CornerStarts;
    if (ok && !corners.empty() &&
        (rule == XCornerStarts::kRenumber ||
         (rule == XCornerStarts::kKeep && out.m_CornersNumberedBy.empty())))
        MarkNumberedBy(out, corners);
    // The same for a tail of ours: only what keeps every index may keep it.
    const std::string& tail = context.InputTailNumberedBy();
    if (ok && !tail.empty() &&
        (rule != XCornerStarts::kKeep || out.m_TailNumberedBy.empty() ||
         out.m_TailPoints != context.InputTailPoints() || out.m_TailFaces != context.InputTailFaces()))
        MarkNumberedBy(out, tail);
    if (!out.m_NumberedBy.empty())
    {
        out.m_CornersNumberedBy.clear(); // the whole mark says more
        out.m_CornerStartFaces.clear();
        out.m_TailNumberedBy.clear();
        out.m_TailPoints = out.m_TailFaces = 0;
    }
    if (!ok)
    {
        out = XPolyMesh();
        return Fail(name, context.Ok() ? "is not evaluated" : context.Reason(), context.Line());
    }
    if (out.Elements() > std::max(kMaxHistoryElements, context.InputElements()))
    {
        out = XPolyMesh();
        return Fail(name, "makes more than " + std::to_string(kMaxHistoryElements) + " elements", 0);
    }
    std::string reason;
    if (!CheckPolyMesh(out, reason, false))
    {
        out = XPolyMesh();
        return Fail(name, "makes a broken mesh (" + reason + ")", 0);
    }
    // Finite inputs can still overflow (points near 1e300, a matrix that scales them by as much).
    // Non-finite values in the file itself (a shape's data) are the reader's and the
    // operations' concern.
    if (context.InputsFinite() && !AllFinite(out))
    {
        out = XPolyMesh();
        return Fail(name, "makes points, UVs or normals that are not finite numbers", 0);
    }
    return true;
}

bool XHistoryEvaluator::Prepare(XHistoryGraph::Node node, const std::string& plug)
{
    // Walk up single mesh inputs without recursion, then evaluate from the far end: a chain of
    // a thousand nodes would otherwise nest a thousand calls. Each result is handed on to the
    // next node and freed, so at most two meshes of the chain are alive at once.
    std::vector<Key> chain;
    std::set<Key> seen;
    Key key{node, plug};
    while (!m_Done.count(key))
    {
        if (!seen.insert(key).second || int(chain.size()) >= kMaxHistoryDepth)
            return Fail(m_Graph.Name(key.first),
                        "is in a history loop or a chain of more than " + std::to_string(kMaxHistoryDepth) +
                            " nodes",
                        0);
        chain.push_back(key);
        const XNodeEvaluator* entry = FindNodeEvaluator(m_Graph.Type(key.first));
        // Shapes may hold data of their own and not read their input: they are left to recursion.
        if (!entry || std::string(entry->m_Type) == "mesh" || entry->m_Inputs.empty() ||
            entry->m_Inputs[0].m_Kind != XPlugKind::kMesh)
            break;
        // A deformer serves og[k] from ip[k], not from the ip[0] its row names: also left to recursion.
        const std::string& plugName = key.second;
        if (plugName.find('[') != std::string::npos && plugName.compare(plugName.find('['), 3, "[0]") != 0)
            break;
        std::string sourcePlug;
        XHistoryGraph::Node source = m_Graph.Source(key.first, entry->m_Inputs[0].m_Plug, &sourcePlug);
        if (!source)
            break;
        key = {source, sourcePlug};
    }
    for (size_t i = chain.size(); i-- > 1;)
        if (!Output(chain[i].first, chain[i].second))
            return false;
    return true;
}

const XPolyMesh* XHistoryEvaluator::Output(XHistoryGraph::Node node, const std::string& plug)
{
    const Key key{node, plug};
    auto found = m_Done.find(key);
    if (found != m_Done.end())
        return found->second.get();
    if (!Prepare(node, plug))
        return nullptr;
    auto mesh = std::make_unique<XPolyMesh>();
    if (!Run(node, plug, *mesh))
        return nullptr;
    return (m_Done[key] = std::move(mesh)).get();
}

bool XHistoryEvaluator::Take(XHistoryGraph::Node node, const std::string& plug, XPolyMesh& out)
{
    const Key key{node, plug};
    if (!m_Done.count(key) && !Prepare(node, plug))
        return false;
    const int consumers = m_Graph.Consumers(node, plug);
    auto found = m_Done.find(key);
    if (found == m_Done.end() && consumers <= 1)
        return Run(node, plug, out);
    const XPolyMesh* mesh = Output(node, plug);
    if (!mesh)
        return false;
    if (++m_Taken[key] >= consumers)
    {
        out = std::move(*m_Done[key]);
        m_Done.erase(key);
    }
    else
        out = *mesh;
    return true;
}

void ApplyShapeOwn(const std::vector<std::string>& names, const std::string& current,
                   const std::map<int, XVec3>& tweaks, XPolyMesh& mesh)
{
    for (const auto& [v, offset] : tweaks)
        if (v >= 0 && v < mesh.NumPoints())
            for (int k = 0; k < 3; ++k)
                mesh.m_Points[size_t(v)][size_t(k)] += offset[size_t(k)];
    for (size_t s = 0; s < names.size() && s < mesh.m_UVSets.size(); ++s)
        if (!names[s].empty())
            mesh.m_UVSets[s].m_Name = names[s];
    if (!current.empty())
    {
        const int s = mesh.FindUVSet(current);
        if (s >= 0)
            mesh.m_CurrentUVSet = s;
    }
}

bool XHistoryEvaluator::Evaluate(XPolyMesh& out)
{
    out = XPolyMesh();
    if (!m_Shape.m_Node)
        return Fail("", "has no shape to serve", 0);
    std::string sourcePlug;
    XHistoryGraph::Node source = m_Graph.Source(m_Shape.m_Node, "i", &sourcePlug);
    if (!source)
        return Fail(m_Shape.m_Name, "has no input mesh", 0);
    m_Active.insert({m_Shape.m_Node, "o"});
    const bool ok = Take(source, sourcePlug, out);
    m_Active.clear();
    if (!ok)
        return false;
    for (const auto& tweak : m_Shape.m_Tweaks)
        if (tweak.second != XVec3{0, 0, 0} && !out.PointNumberedBy(tweak.first).empty())
        {
            const std::string by = out.PointNumberedBy(tweak.first);
            out = XPolyMesh();
            return Fail(by,
                        "its vertices are numbered by a rule not shown to be Maya's, and " + m_Shape.m_Name +
                            "'s tweaks (pt) move them by index",
                        m_Graph.Line(m_Shape.m_Node, "pt"));
        }
    ApplyShapeOwn(m_Shape.m_UVSetNames, m_Shape.m_CurrentUVSet, m_Shape.m_Tweaks, out);
    return true;
}
