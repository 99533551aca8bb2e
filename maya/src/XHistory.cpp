// The scene's node store as history evaluation sees it, and the evaluated mesh turned into the
// mesh data the API hands out (every UV set, normals from edge smoothness, face groups).
#include "XHistory.h"

#include "XMeshData.h"
#include "XScene.h"
#include "XTransform.h"
#include "maya/history/XEvaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// Graph nodes are opaque handles to the outside; here each one is an XNode pointer of the scene.
// The handle must not be null, as it is dereferenced at once.
const XNode& At(XHistoryGraph::Node node)
{
    return *static_cast<const XNode*>(node);
}

// Element k of "name[k]" when path is exactly that, else -1.
long ElementOf(const std::string& path, const std::string& prefix)
{
    // With the prefix "im[", "im[12]" gives 12, while "im[12].x" fails on its last character. The
    // length test asks for at least one character between the brackets.
    if (path.compare(0, prefix.size(), prefix) != 0 || path.size() < prefix.size() + 2 || path.back() != ']')
        return -1;
    char* end = nullptr;
    const long k = std::strtol(path.c_str() + prefix.size(), &end, 10);
    // The number must end exactly at the closing bracket, so a range such as "im[1:3]" is refused.
    // The upper bound lets callers cast the result to int.
    return end == path.c_str() + path.size() - 1 && k >= 0 && k < (1L << 30) ? k : -1;
}

// Answers the evaluator's questions straight from the scene's nodes, attributes and connections,
// without changing them. It keeps a reference, so the scene must outlive it.
class XSceneGraph : public XHistoryGraph
{
  public:
    explicit XSceneGraph(const XScene& scene) : m_Scene(scene)
    {
        // Copied once, so a later change of the scene's units does not reach this graph.
        m_LinearToCm = scene.m_LinearUnit;
        m_AngleToRadians = scene.m_AngleUnit;
    }

    std::string Type(Node node) const override { return At(node).m_TypeName; }
    std::string Name(Node node) const override { return At(node).m_Name; }

    // Looks for the most exact place first: the attribute's value, then a number array of that
    // name, then the node itself.
    int Line(Node node, const std::string& path) const override
    {
        const XNode& n = At(node);
        if (const XAttrValue* v = n.value(path))
            return v->m_Line;
        auto array = n.m_Arrays.find(path);
        if (array != n.m_Arrays.end())
            return array->second.m_Line;
        return n.m_Line;
    }

    // For a plug without a connection the result is null and sourcePlug is left untouched.
    Node Source(Node node, const std::string& plug, std::string* sourcePlug) const override
    {
        const XConnection* c = m_Scene.SourceOf(&At(node), plug);
        if (!c)
            return nullptr;
        if (sourcePlug)
            *sourcePlug = c->m_SrcPath;
        return c->m_Src;
    }

    int Consumers(Node node, const std::string& plug) const override
    {
        return static_cast<int>(m_Scene.CountFrom(&At(node), plug));
    }

    void Elements(Node node, const std::string& multi, std::vector<int>& out) const override
    {
        m_Scene.ConnectedElements(&At(node), multi, out);
        // Elements given a value (a matrix set on im[k]) count too.
        const std::string prefix = multi + "[";
        const XNode& n = At(node);
        // The attributes are ordered by name, so all with this prefix stand together and the walk
        // can stop at the first one without it.
        for (auto it = n.m_Attrs.lower_bound(prefix);
             it != n.m_Attrs.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        {
            const long k = ElementOf(it->first, prefix);
            if (k >= 0)
                out.push_back(static_cast<int>(k));
        }
        // Names order "im[10]" before "im[2]", and an element can be both connected and set, so
        // the list is sorted by number and stripped of duplicates.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    // Null stands for an absent attribute, a string and an empty list alike. The pointer leads
    // into the scene's own storage and is good only as long as that value is unchanged.
    const std::vector<double>* Numbers(Node node, const std::string& path) const override
    {
        const XAttrValue* v = At(node).value(path);
        return v && !v->m_IsString && !v->m_Numbers.empty() ? &v->m_Numbers : nullptr;
    }

    // out is emptied even when the answer is false.
    bool Strings(Node node, const std::string& path, std::vector<std::string>& out) const override
    {
        out.clear();
        const XAttrValue* v = At(node).value(path);
        if (!v || !v->m_IsString)
            return false;
        out = v->m_Strings;
        return true;
    }

    // Only elements that were actually set are reported, so a gap in the array is not mistaken for
    // a zero offset. Missing components become 0: (1, 2) of width 2 gives (1, 2, 0). Entries are
    // added to out, which is not cleared here.
    void Offsets(Node node, const std::string& array, std::map<int, XVec3>& out) const override
    {
        const XNode& n = At(node);
        auto it = n.m_Arrays.find(array);
        if (it == n.m_Arrays.end() || it->second.m_Width < 1 || it->second.m_Width > 3)
            return;
        const XNumberArray& values = it->second;
        const unsigned int width = values.m_Width;
        for (size_t i = 0; i < values.size(); ++i)
            if (values.m_Set[i])
            {
                const double* e = values.element(i);
                out[static_cast<int>(i)] = {e[0], width > 1 ? e[1] : 0.0, width > 2 ? e[2] : 0.0};
            }
    }

    bool WorldMatrix(Node node, const std::string& plug, XMatrix4& out) const override
    {
        // "pm" (parentMatrix) is the same walk without the node's own matrix.
        const bool parentOnly = plug == "pm" || plug.compare(0, 3, "pm[") == 0;
        // A bare "wm" or "pm" means instance 0 and "wm[2]" instance 2. Any other plug makes
        // ElementOf return -1 and is refused below.
        long instance = plug == "wm" || plug == "pm" ? 0 : ElementOf(plug, parentOnly ? "pm[" : "wm[");
        const XNode* n = &At(node);
        if (instance < 0 || !n->m_Type->m_Dag)
            return false;
        // Row vectors: the node's own matrix first, then each parent's outwards.
        MMatrix m = n->hasFn(MFn::kTransform) && !parentOnly ? XLocalMatrix(*n) : MMatrix();
        // The instance chooses among the node's own parents only; from there upwards the walk
        // follows each node's first parent.
        const XNode* parent =
            static_cast<size_t>(instance) < n->m_Parents.size() ? n->m_Parents[instance] : nullptr;
        // The depth limit ends the walk should the parents form a loop.
        for (int depth = 0; parent && depth < 10000; ++depth)
        {
            if (parent->hasFn(MFn::kTransform))
                m = m * XLocalMatrix(*parent);
            parent = parent->m_Parents.empty() ? nullptr : parent->m_Parents[0];
        }
        // Flattened row by row, which puts the translation at elements 12 to 14.
        for (unsigned r = 0; r < 4; ++r)
            for (unsigned c = 0; c < 4; ++c)
                out[r * 4 + c] = m(r, c);
        return true;
    }

    // Turns a shape's stored attributes into the mesh the evaluator works on. False with an empty
    // reason means the shape simply has no geometry, as opposed to data that could not be read.
    bool ShapeData(Node node, XPolyMesh& out, std::string& reason) const override
    {
        // The stand-in's own reader checks the data; the mesh is then taken from its arrays.
        const XNode& mesh = At(node);
        XMeshData data;
        std::vector<std::string> notes;
        // This check must come first: the code below reads the raw edge and face arrays by index
        // without testing them again.
        if (!XReadMeshAttributes(mesh, data, reason, notes, false))
        {
            // The match is on the reader's exact wording, so the two texts have to change
            // together.
            if (reason == "no geometry in the file")
                reason.clear();
            return false;
        }
        out = XPolyMesh();
        out.m_Points.resize(static_cast<size_t>(data.numVertices()));
        for (size_t v = 0; v < out.m_Points.size(); ++v)
            out.m_Points[v] = {data.m_Points[3 * v], data.m_Points[3 * v + 1], data.m_Points[3 * v + 2]};
        // Each edge is two vertex indices, with a third number as a flag where the array has width
        // 3. With width 2 the flag is false for every edge.
        const XNumberArray& ed = mesh.m_Arrays.at("ed");
        out.m_Edges.reserve(ed.size());
        for (size_t e = 0; e < ed.size(); ++e)
        {
            const double* v = ed.element(e);
            out.m_Edges.push_back(
                {static_cast<int>(v[0]), static_cast<int>(v[1]), ed.m_Width == 3 && v[2] != 0.0});
        }
        out.m_FaceStart = data.m_FaceStart;
        // The list of face starts keeps its leading 0 even for a mesh without faces.
        if (out.m_FaceStart.empty())
            out.m_FaceStart.push_back(0);
        out.m_FaceVerts = data.m_CornerVertex;
        out.m_FaceEdges.reserve(out.m_FaceVerts.size());
        for (int f = 0; f < data.numPolygons(); ++f)
        {
            // -k for edge k-1 reversed, the encoding the mesh uses too
            const XFaceRecord face = mesh.m_Faces[static_cast<size_t>(f)];
            // The signs are kept here; ToMeshData removes them when it needs plain edge indices.
            out.m_FaceEdges.insert(out.m_FaceEdges.end(), face.edges(), face.edges() + face.m_NumEdges);
        }
        for (const XUVSet& set : data.m_UVSets)
        {
            XPolyUVSet poly;
            poly.m_Name = set.m_Name;
            poly.m_UVs.resize(set.m_U.size());
            for (size_t i = 0; i < set.m_U.size(); ++i)
                poly.m_UVs[i] = {set.m_U[i], set.m_V[i]};
            poly.m_CornerUVs = set.m_CornerUV;
            out.m_UVSets.push_back(std::move(poly));
        }
        out.m_CurrentUVSet = data.m_CurrentUVSet;
        auto n = mesh.m_Arrays.find("n");
        if (n != mesh.m_Arrays.end() && n->second.m_Width == 3)
        {
            // One entry per face corner, all marked unset by their first component. A corner keeps
            // the mark if the array is too short, has no value there, or holds a huge number in x,
            // so only real normals count as locked.
            out.m_LockedNormals.assign(out.m_FaceVerts.size(), {kNormalUnset, 0, 0});
            for (size_t c = 0; c < n->second.size() && c < out.m_LockedNormals.size(); ++c)
                if (n->second.m_Set[c] && std::fabs(n->second.element(c)[0]) < 1e19)
                    for (size_t k = 0; k < 3; ++k)
                        out.m_LockedNormals[c][k] = static_cast<float>(n->second.element(c)[k]);
        }
        return true;
    }

    // Each name is stored at its own element index, so with only "uvst[2].uvsn" present the result
    // has three entries, the first two empty.
    void ShapeUVSets(Node node, std::vector<std::string>& names, std::string& current) const override
    {
        names.clear();
        current.clear();
        const XNode& n = At(node);
        const std::string prefix = "uvst[";
        for (auto it = n.m_Attrs.lower_bound(prefix);
             it != n.m_Attrs.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        {
            const std::string& path = it->first;
            const size_t close = path.find(']');
            // The rest of the path must be exactly "].uvsn"; other children of the same element
            // are passed over.
            if (close == std::string::npos || path.compare(close, std::string::npos, "].uvsn") != 0 ||
                it->second.m_Strings.empty())
                continue;
            const long k = ElementOf(path.substr(0, close + 1), prefix);
            // The list is sized by the index, so the limit keeps one huge index in a file from
            // demanding a huge list.
            if (k < 0 || k >= 1000)
                continue;
            if (names.size() <= static_cast<size_t>(k))
                names.resize(static_cast<size_t>(k) + 1);
            names[static_cast<size_t>(k)] = it->second.m_Strings[0];
        }
        if (const XAttrValue* cuvs = n.value("cuvs"))
            if (!cuvs->m_Strings.empty())
                current = cuvs->m_Strings[0];
    }

    void SetPaths(Node node, std::vector<std::string>& out) const override
    {
        const XNode& n = At(node);
        out.clear();
        for (const auto& attr : n.m_Attrs)
            out.push_back(attr.first);
        for (const auto& array : n.m_Arrays)
            out.push_back(array.first);
    }

    void ShapeTweaks(Node node, std::map<int, XVec3>& out) const override
    {
        // pt is a mesh attribute the reader knows: already in centimetres.
        out.clear();
        // Offsets only adds entries, hence the clearing before it.
        Offsets(node, "pt", out);
    }

  private:
    const XScene& m_Scene;
};

// Rebuilds data from scratch, so anything a caller wants to set on it must be set afterwards.
void ToMeshData(const XPolyMesh& poly, XMeshData& data)
{
    data = XMeshData();
    data.m_Points.reserve(3 * poly.m_Points.size());
    for (const XVec3& p : poly.m_Points)
        data.m_Points.insert(data.m_Points.end(), p.begin(), p.end());
    data.m_FaceStart = poly.m_FaceStart;
    data.m_CornerVertex = poly.m_FaceVerts;
    data.m_NumEdges = poly.NumEdges();
    for (const XPolyUVSet& source : poly.m_UVSets)
    {
        XUVSet set;
        set.m_Name = source.m_Name;
        set.m_U.reserve(source.m_UVs.size());
        set.m_V.reserve(source.m_UVs.size());
        for (const XVec2& uv : source.m_UVs)
        {
            set.m_U.push_back(static_cast<float>(uv[0]));
            set.m_V.push_back(static_cast<float>(uv[1]));
        }
        set.m_CornerUV = source.m_CornerUVs;
        data.m_UVSets.push_back(std::move(set));
    }
    data.m_CurrentUVSet = poly.m_CurrentUVSet;

    // Softness is stored per edge while normals are made per corner, so XComputeNormals gets both
    // this list and the edge of each corner.
    std::vector<unsigned char> soft;
    soft.reserve(poly.m_Edges.size());
    for (const XPolyEdge& e : poly.m_Edges)
        soft.push_back(e.m_Smooth ? 1 : 0);
    std::vector<int> cornerEdge;
    cornerEdge.reserve(poly.m_FaceEdges.size());
    // A reversed edge is stored as -k for edge k-1, so -1 gives edge 0 and -5 gives edge 4. Edge 0
    // reversed is thus distinct from edge 0.
    for (int e : poly.m_FaceEdges)
        cornerEdge.push_back(e >= 0 ? e : -e - 1);
    // Flattened to three floats per corner; it stays empty when the mesh has no locked normals.
    std::vector<float> locked;
    if (!poly.m_LockedNormals.empty())
        for (const auto& n : poly.m_LockedNormals)
            locked.insert(locked.end(), n.begin(), n.end());
    // Works on the points and faces already in data, so it has to follow the copying above.
    XComputeNormals(data, soft, cornerEdge, locked);
    // Groups are filed under their id; if two share one, the later replaces the earlier.
    for (const XFaceGroup& group : poly.m_Groups)
        data.m_HistoryGroups[group.m_Id] = group.m_Faces;
}

// A shape's own per-face shading lists are in Maya's numbering. On faces numbered by us they
// can stand only where history carries the same group (or the list names every face); the
// groups history carries then serve in their place (fromHistory). Lists that name only faces
// below a tail of ours stand as they are, unless another needs the history's groups.
bool ShadingListsApply(const XScene& scene, const XNode& mesh, const XPolyMesh& result, bool& fromHistory,
                       std::string& reason)
{
    fromHistory = !result.m_NumberedBy.empty();
    // No face was numbered by us, so every list keeps its meaning.
    if (!fromHistory && result.m_TailNumberedBy.empty())
        return true;
    bool uncarried = false;
    for (const auto& [path, value] : mesh.m_Attrs)
    {
        // Only component lists of object groups matter here, such as "iog[0].og[1].gcl".
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".gcl") != 0 ||
            path.find(".og[") == std::string::npos)
            continue;
        std::vector<int> faces;
        std::string why;
        if (!ParseComponents(value.m_Strings, XComponentKind::kFace, result.NumFaces(), faces, why) ||
            int(faces.size()) == result.NumFaces())
            continue; // a bad list has its own warning; a whole one needs no numbering
        // The group's id plug is the sibling of its list: "iog[0].og[1].gcl" leads to
        // "iog[0].og[1].gid". The list is carried if the node feeding that plug gave its name to a
        // group in the result.
        const XConnection* c = scene.SourceOf(&mesh, path.substr(0, path.size() - 4) + ".gid");
        const bool carried =
            c && std::any_of(result.m_Groups.begin(), result.m_Groups.end(),
                             [&](const XFaceGroup& g) { return g.m_Id == c->m_Src->m_Name; });
        // Only the last face is asked, which relies on the list being in ascending order and on
        // our numbering covering the end of the mesh. An empty list counts as ours.
        const bool ours = faces.empty() || !result.FaceNumberedBy(faces.back()).empty();
        // Both flags add up over all the lists. An uncarried list is harmless alone, but once any
        // list needs the history's groups, it has nothing to take its place and the mesh is
        // refused, whichever of the two came first.
        uncarried |= !carried;
        fromHistory |= ours;
        if (fromHistory && uncarried)
        {
            reason = "its faces are numbered by a rule not shown to be Maya's, and " +
                     XQuoteName(mesh.m_Name) + "'s " + path + " names faces by index";
            return false;
        }
    }
    return true;
}

std::string Reason(const XHistoryEvaluator& evaluator)
{
    // Phrases ("is not evaluated", "has no input geometry") follow the name, value faults a colon.
    const std::string& why = evaluator.Reason();
    // "has no input geometry" reads on after the closing bracket with a space, while any other
    // text is set off by a colon. A new phrase in the evaluator needs one of these two openings to
    // read well.
    const bool phrase = why.compare(0, 3, "is ") == 0 || why.compare(0, 4, "has ") == 0;
    return "construction history (" + XQuoteName(evaluator.FailedNode()) + ")" + (phrase ? " " : ": ") + why;
}
} // namespace

// Evaluates a single output plug of any node and hands back the evaluator's mesh as it is, without
// the shading check or the normals that XEvaluateHistory adds.
bool XEvaluateOutput(const XScene& scene, const XNode& node, const std::string& plug, const XNode* shape,
                     XPolyMesh& out, std::string& reason)
{
    XSceneGraph graph(scene);
    XHistoryEvaluator evaluator(graph, shape);
    if (!evaluator.Take(&node, plug, out))
    {
        reason = Reason(evaluator);
        return false;
    }
    return true;
}

// Evaluates the history feeding a mesh, checks that the shape's shading lists still fit the new
// faces, and only then converts the result. On failure data is untouched. line is set only when
// the evaluator itself fails and is 0 otherwise.
bool XEvaluateHistory(const XScene& scene, const XNode& mesh, XMeshData& data, std::string& reason, int& line)
{
    line = 0;
    XSceneGraph graph(scene);
    XHistoryEvaluator evaluator(graph, &mesh);
    XPolyMesh result;
    if (!evaluator.Evaluate(result))
    {
        reason = Reason(evaluator);
        line = evaluator.FailedLine();
        return false;
    }
    bool fromHistory = false;
    if (!ShadingListsApply(scene, mesh, result, fromHistory, reason))
    {
        // Names the rule that numbered the whole mesh or, failing that, the one that numbered its
        // tail. One of them is set, since the check refuses nothing otherwise.
        const std::string& by = result.m_NumberedBy.empty() ? result.m_TailNumberedBy : result.m_NumberedBy;
        reason = "construction history (" + XQuoteName(by) + "): " + reason;
        return false;
    }
    ToMeshData(result, data);
    // Must follow ToMeshData, which resets data. The flag is true when the groups in
    // m_HistoryGroups are to serve in place of the shape's own lists.
    data.m_FacesNumberedByUs = fromHistory;
    return true;
}

// The caller owns the graph, but it still refers to the scene, which must live at least as long.
std::unique_ptr<XHistoryGraph> XMakeHistoryGraph(const XScene& scene)
{
    return std::make_unique<XSceneGraph>(scene);
}
