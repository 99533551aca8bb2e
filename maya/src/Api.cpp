// The API's scene-facing classes over the library's node store.
#include <maya/MFileIO.h>
#include <maya/MFnAmbientLight.h>
#include <maya/MFnAreaLight.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnDirectionalLight.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPhongShader.h>
#include <maya/MFnPointLight.h>
#include <maya/MFnSpotLight.h>
#include <maya/MFnTransform.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MLibrary.h>
#include <maya/MPlugArray.h>

#include "XMeshData.h"
#include "XReader.h"
#include "XScene.h"
#include "XTransform.h"
#include "maya/history/XComponents.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// Sets *status when given and returns value, so getters stay one line.
template <typename T> T Report(MStatus* status, bool ok, T value)
{
    // A caller that passes no status pointer can't tell a failure from a real value, so the value
    // handed in should already be the fallback when ok is false.
    if (status)
        *status = ok ? MS::kSuccess : MS::kFailure;
    return value;
}

// Stands in for the mesh of a null node or of one without geometry, so the getters run their
// normal loops and range checks on it instead of testing for null. It has static lifetime because
// MeshOf returns a reference to it.
const XMeshData g_EmptyMesh;

const XMeshData& MeshOf(const XNode* node)
{
    return node && node->m_Mesh ? *node->m_Mesh : g_EmptyMesh;
}

// The null check lets callers pass m_Object.node() straight through; a null node reads like an
// attribute without a value.
bool Numbers(const XNode* node, const char* attr, std::vector<double>& out)
{
    return node && node->numbers(attr, out);
}

// Exactly one number is required, so a compound such as a colour fails and yields the fallback
// instead of its first component.
float Float(const XNode* node, const char* attr, MStatus* status, float fallback)
{
    std::vector<double> v;
    const bool ok = Numbers(node, attr, v) && v.size() == 1;
    return Report(status, ok, ok ? static_cast<float>(v[0]) : fallback);
}

// Needs at least three numbers and ignores further ones. On failure the result is a default
// MColor.
MColor Color(const XNode* node, const char* attr, MStatus* status)
{
    std::vector<double> v;
    const bool ok = Numbers(node, attr, v) && v.size() >= 3;
    return Report(status, ok,
                  ok ? MColor(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])) : MColor());
}

// The fallback fills all three components, which lets scale fall back to (1, 1, 1) and the other
// transform values to zero.
MVector Vector(const XNode* node, const char* attr, MStatus* status, double fallback)
{
    std::vector<double> v;
    const bool ok = Numbers(node, attr, v) && v.size() >= 3;
    return Report(status, ok, ok ? MVector(v[0], v[1], v[2]) : MVector(fallback, fallback, fallback));
}

// Canonical path of a plug name on node ("instObjGroups[0].objectGroups[1]" -> "iog[0].og[1]");
// false when the node has no such attribute.
bool PlugPath(const XNode* node, const std::string& name, std::string& path)
{
    // Node and name are checked before path is cleared, so path keeps its old content on this
    // exit. On the later failures it may hold a partial result, so use it only when true is
    // returned.
    if (!node || name.empty())
        return false;
    path.clear();
    size_t start = 0;
    bool first = true;
    // The bound is inclusive so that a trailing dot still gives one more, empty, component, which
    // is refused below. After the last real component start becomes size + 1 and the loop ends.
    while (start <= name.size())
    {
        size_t dot = name.find('.', start);
        if (dot == std::string::npos)
            dot = name.size();
        const std::string component = name.substr(start, dot - start);
        // For "instObjGroups[0]" the bracket is at 13, so base is "instObjGroups" and index "[0]".
        // Without a bracket substr(0, npos) takes the whole component.
        const size_t bracket = component.find('[');
        const std::string base = component.substr(0, bracket);
        const std::string index = bracket == std::string::npos ? "" : component.substr(bracket);
        if (base.empty())
            return false;
        const std::string shortName = node->shortName(base);
        // Just the first component decides whether the attribute exists; later ones are shortened
        // and appended without a check of their own.
        if (first)
        {
            // Known to the type, made by addAttr, or present in the file's data.
            bool known = node->findAttr(base) || node->m_Dynamic.count(base);
            // A dynamic attribute may be named by either half of its entry: the key was looked up
            // above, the mapped name is compared here.
            for (const auto& d : node->m_Dynamic)
                known = known || d.second == base;
            // A plain prefix test would let "c" match "cr". The next character must therefore be
            // the end, '[' or '.', so "c" matches "c", "c[0]" and "c.x" only.
            auto startsWith = [&](const std::string& key) {
                return key.compare(0, shortName.size(), shortName) == 0 &&
                       (key.size() == shortName.size() || key[shortName.size()] == '[' || key[shortName.size()] == '.');
            };
            for (auto it = node->m_Attrs.begin(); !known && it != node->m_Attrs.end(); ++it)
                known = startsWith(it->first);
            for (auto it = node->m_Arrays.begin(); !known && it != node->m_Arrays.end(); ++it)
                known = startsWith(it->first);
            // An attribute may hold no value and still exist because something is connected to it,
            // so both ends of the node's connections count as evidence.
            for (const XConnection* c : XScene::Current().ConnectionsFrom(node))
                known = known || startsWith(c->m_SrcPath);
            for (const XConnection* c : XScene::Current().ConnectionsTo(node))
                known = known || startsWith(c->m_DstPath);
            if (!known)
                return false;
        }
        // The index is kept as text, so "[0]" or a range passes through unchanged. The example
        // above grows from "iog[0]" to "iog[0].og[1]".
        path += (first ? "" : ".") + shortName + index;
        first = false;
        start = dot + 1;
    }
    return true;
}

// Faces named by a componentList ("f[3]", "f[0:5]", "f[*]") set to value. A list reaching past
// the mesh is refused whole, with a warning, rather than cut to fit.
void MarkFaces(const XNode& mesh, const std::string& group, const XAttrValue* list, int value, std::vector<int>& faces)
{
    if (!list || faces.empty()) // a mesh without geometry has said so already
        return;
    std::vector<int> listed;
    std::string reason;
    // The face count is passed as the limit because the indices in listed are used below without
    // another check. Nothing is written to faces until the whole list has parsed, so a refused
    // list leaves earlier assignments intact.
    if (!ParseComponents(list->m_Strings, XComponentKind::kFace, static_cast<int>(faces.size()), listed, reason))
    {
        XScene& scene = XScene::Current();
        scene.Warn(scene.m_FileName + ":" + std::to_string(mesh.m_Line) + ": mesh " + XQuoteName(mesh.m_Name) + ": " +
                   group + ".gcl: " + reason + "; its faces keep their shader");
        return;
    }
    for (int f : listed)
        faces[f] = value;
}
} // namespace

MDGContext MDGContext::fsNormal;
const MObject MObject::kNullObj;

MFn::Type MObject::apiType() const { return m_Node ? m_Node->m_Type->m_Api : MFn::kInvalid; }
bool MObject::hasFn(MFn::Type type) const { return m_Node && m_Node->hasFn(type); }
const char* MObject::apiTypeStr() const { return m_Node ? m_Node->m_Type->m_ApiName : "kInvalid"; }

MStatus MLibrary::initialize(char* applicationName, bool viewLicense)
{
    // The cast selects the const char* overload; without it this function would call itself
    // without end.
    return initialize(static_cast<const char*>(applicationName), viewLicense);
}

// Both arguments are ignored. The call just starts from an empty scene, so calling it again
// discards whatever was open.
MStatus MLibrary::initialize(const char*, bool)
{
    XScene::Reset();
    return MS::kSuccess;
}

void MLibrary::cleanup(int) { XScene::Release(); }

MStatus MFileIO::open(const MString& fileName, const char*, bool)
{
    // The current scene is dropped before the new file is read, so a failed open doesn't bring it
    // back. The second reset, on failure, removes what the reader had already stored.
    XScene::Reset();
    // MStatus keeps only the pointer to its reason, so the text must outlive this call. A caller
    // that wants to keep the message past the next open has to copy it.
    static std::string s_Reason; // the last failure's, until the next open
    bool notOpened = false;
    if (!XReadSceneFile(fileName.asChar(), XScene::Current(), s_Reason, &notOpened, true))
    {
        XScene::Reset();
        // A file that couldn't be opened is reported as kNotFound, one that opened but failed to
        // read as kFailure.
        return MStatus(notOpened ? MS::kNotFound : MS::kFailure, s_Reason.c_str());
    }
    return MS::kSuccess;
}

MStatus MFileIO::newFile(bool)
{
    XScene::Reset();
    return MS::kSuccess;
}

MString MFileIO::currentFile() { return MString(XScene::Current().m_FileName); }

MItDependencyNodes::MItDependencyNodes(MFn::Type filter, MStatus* status)
{
    reset(filter);
    // Called for its effect on status alone; the 0 is a dummy value.
    Report(status, true, 0);
}

bool MItDependencyNodes::isDone(MStatus* status) const { return Report(status, true, m_Index >= m_Nodes.size()); }

MStatus MItDependencyNodes::next()
{
    // Stepping past the end is harmless: the index stays at the length and success is still
    // returned, so loops must end on isDone().
    if (m_Index < m_Nodes.size())
        ++m_Index;
    return MS::kSuccess;
}

// Past the end this gives a null object and a failure.
MObject MItDependencyNodes::item(MStatus* status) const
{
    const bool ok = m_Index < m_Nodes.size();
    return Report(status, ok, ok ? MObject(m_Nodes[m_Index]) : MObject());
}

MStatus MItDependencyNodes::reset() { return reset(m_Filter); }

MStatus MItDependencyNodes::reset(MFn::Type filter)
{
    // The matching nodes are collected here once, in the order of the scene's store. Nodes added
    // afterwards show up only after another reset, and the pointers are borrowed from the scene,
    // which must stay open during the walk. The filter is remembered for reset() without
    // arguments.
    m_Filter = filter;
    m_Index = 0;
    m_Nodes.clear();
    for (const auto& node : XScene::Current().m_Nodes)
        if (filter == MFn::kInvalid || node->hasFn(filter))
            m_Nodes.push_back(node.get());
    return MS::kSuccess;
}

// ---- plugs

MObject MPlug::node(MStatus* status) const { return Report(status, m_Node != nullptr, MObject(m_Node)); }

// A null plug has an empty name, not a lone dot.
MString MPlug::name() const { return m_Node ? MString(m_Node->m_Name + "." + m_Path) : MString(); }
MString MPlug::partialName() const { return MString(m_Path); }

// The basis of the other numeric overloads. A compound gives several numbers and fails here, and
// value is left untouched on failure. The context is ignored, so the result is the same for any
// context.
MStatus MPlug::getValue(double& value, MDGContext&) const
{
    std::vector<double> v;
    if (!Numbers(m_Node, m_Path.c_str(), v) || v.size() != 1)
        return MS::kFailure;
    value = v[0];
    return MS::kSuccess;
}

// v is a double, which selects the overload above; the same holds for int and bool. Value is
// written only on success, so a caller's default survives.
MStatus MPlug::getValue(float& value, MDGContext& context) const
{
    double v = 0.0;
    MStatus status = getValue(v, context);
    if (status)
        value = static_cast<float>(v);
    return status;
}

MStatus MPlug::getValue(int& value, MDGContext& context) const
{
    double v = 0.0;
    MStatus status = getValue(v, context);
    // Casting a double outside the range of int is undefined, so such values, and NaN, for which
    // both comparisons are false, become 0 while the status still says success. Inside the range
    // the fraction is cut: -2.7 gives -2, and 3000000000 gives 0.
    if (status)
        value = v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int>(v) : 0;
    return status;
}

MStatus MPlug::getValue(bool& value, MDGContext& context) const
{
    double v = 0.0;
    MStatus status = getValue(v, context);
    // Tests the double itself, so 0.5 is true although the int overload turns it into 0.
    if (status)
        value = v != 0.0;
    return status;
}

// Numbers aren't converted to text: a numeric attribute fails. From a list of strings only the
// first is returned.
MStatus MPlug::getValue(MString& value, MDGContext&) const
{
    const XAttrValue* v = m_Node ? m_Node->value(m_Path) : nullptr;
    if (!v || !v->m_IsString || v->m_Strings.empty())
        return MS::kFailure;
    value = MString(v->m_Strings[0]);
    return MS::kSuccess;
}

// The local starts at zero and getValue leaves it alone on failure, so a failed read returns 0.
// The as... readers below work the same way, with false and empty text as their zero. Any failure
// reaches the caller as plain kFailure.
float MPlug::asFloat(MDGContext& context, MStatus* status) const
{
    float v = 0.0f;
    MStatus s = getValue(v, context);
    return Report(status, s, v);
}

double MPlug::asDouble(MDGContext& context, MStatus* status) const
{
    double v = 0.0;
    MStatus s = getValue(v, context);
    return Report(status, s, v);
}

int MPlug::asInt(MDGContext& context, MStatus* status) const
{
    int v = 0;
    MStatus s = getValue(v, context);
    return Report(status, s, v);
}

bool MPlug::asBool(MDGContext& context, MStatus* status) const
{
    bool v = false;
    MStatus s = getValue(v, context);
    return Report(status, s, v);
}

MString MPlug::asString(MDGContext& context, MStatus* status) const
{
    MString v;
    MStatus s = getValue(v, context);
    return Report(status, s, v);
}

bool MPlug::connectedTo(MPlugArray& plugs, bool asDst, bool asSrc, MStatus* status) const
{
    // Cleared before the null check, so a failed call doesn't leave an earlier result in the
    // array.
    plugs.clear();
    if (!m_Node)
        return Report(status, false, false);
    // In the order the connections were made, as a scan of them all would give.
    std::vector<const XConnection*> found;
    const XScene& scene = XScene::Current();
    if (asSrc)
        for (const XConnection* c : scene.ConnectionsFrom(m_Node))
            if (c->m_SrcPath == m_Path)
                found.push_back(c);
    const XConnection* in = asDst ? scene.SourceOf(m_Node, m_Path) : nullptr;
    // A plug has at most one source here, so it's slotted into the destinations instead of sorting
    // everything. The order is by address, which matches the order of making only while
    // connections lie in memory in that order and found is already ascending.
    if (in)
        found.insert(std::upper_bound(found.begin(), found.end(), in, std::less<const XConnection*>()), in);
    // The incoming connection contributes its source end, the others their destination end.
    // Comparing with in tells the two apart, and in is null when asDst is false.
    for (const XConnection* c : found)
        plugs.append(c == in ? MPlug(c->m_Src, c->m_SrcPath) : MPlug(c->m_Dst, c->m_DstPath));
    // No connections is a success with a false result; only a null plug sets a failure.
    return Report(status, true, plugs.length() > 0);
}

// Counts both directions, but only connections made on this very plug, as connectedTo compares
// whole paths.
bool MPlug::isConnected(MStatus* status) const
{
    MPlugArray plugs;
    return Report(status, m_Node != nullptr, connectedTo(plugs, true, true));
}

bool MPlug::isArray(MStatus* status) const
{
    // A path ending in ']' names one element, so it's no array itself. Arrays holding data are
    // found in m_Arrays; the named ones count as arrays even when empty. "iog[0].og" passes by its
    // last three characters, "iog[0].og[1]" doesn't.
    const bool array = m_Node && !m_Path.empty() && m_Path.back() != ']' &&
                       (m_Node->m_Arrays.count(m_Path) || m_Path == "iog" || m_Path == "dsm" ||
                        (m_Path.size() > 3 && m_Path.compare(m_Path.size() - 3, 3, ".og") == 0));
    return Report(status, m_Node != nullptr, array);
}

bool MPlug::isCompound(MStatus* status) const
{
    // Decided by the type's attribute table, so an attribute that table doesn't know is reported
    // as not compound, with success.
    const XAttrInfo* info = m_Node ? m_Node->findAttr(m_Path) : nullptr;
    return Report(status, m_Node != nullptr, info && !info->m_Children.empty());
}

unsigned int MPlug::numElements(MStatus* status) const
{
    if (!m_Node)
        return Report(status, false, 0u);
    // m_Present counts the elements that are set, which may be fewer than the array's size when
    // indices have gaps. A plug without array data has 0 elements and succeeds.
    auto it = m_Node->m_Arrays.find(m_Path);
    return Report(status, true, it == m_Node->m_Arrays.end() ? 0u : static_cast<unsigned int>(it->second.m_Present));
}

MPlug MPlug::elementByLogicalIndex(unsigned int index, MStatus* status) const
{
    // Builds the path without looking for data, so any index succeeds on a non-null plug: 2 on
    // "iog" gives "iog[2]". Reading the element is what fails if it holds nothing.
    return Report(status, m_Node != nullptr, m_Node ? MPlug(m_Node, m_Path + "[" + std::to_string(index) + "]") : MPlug());
}

MPlug MPlug::elementByPhysicalIndex(unsigned int position, MStatus* status) const
{
    if (m_Node)
    {
        auto it = m_Node->m_Arrays.find(m_Path);
        if (it != m_Node->m_Arrays.end())
            for (size_t i = 0, seen = 0; i < it->second.size(); ++i)
                if (it->second.m_Set[i] && seen++ == position)
                    return Report(status, true, MPlug(m_Node, m_Path + "[" + std::to_string(i) + "]"));
    }
    return Report(status, false, MPlug());
}

unsigned int MPlug::logicalIndex(MStatus* status) const
{
    if (m_Path.empty() || m_Path.back() != ']')
        return Report(status, false, 0u);
    // The last bracket is taken, so "iog[0].og[12]" gives 12, the index within the innermost
    // array. strtoul stops by itself at the closing bracket.
    const size_t open = m_Path.rfind('[');
    return Report(status, true, static_cast<unsigned int>(std::strtoul(m_Path.c_str() + open + 1, nullptr, 10)));
}

unsigned int MPlug::numChildren(MStatus* status) const
{
    // A known attribute that is no compound succeeds with 0 children; one unknown to the type
    // fails.
    const XAttrInfo* info = m_Node ? m_Node->findAttr(m_Path) : nullptr;
    return Report(status, info != nullptr, info ? static_cast<unsigned int>(info->m_Children.size()) : 0u);
}

MPlug MPlug::child(unsigned int index, MStatus* status) const
{
    const XAttrInfo* info = m_Node ? m_Node->findAttr(m_Path) : nullptr;
    if (!info || index >= info->m_Children.size())
        return Report(status, false, MPlug());
    // The table's child entry becomes the whole path; it isn't appended to this plug's own path.
    return Report(status, true, MPlug(m_Node, info->m_Children[index]));
}

MPlug MPlug::parent(MStatus* status) const
{
    // Filled by the lookup with no use here; only the compound's table entry matters. A plug that
    // belongs to no compound gives a null plug and a failure.
    size_t index = 0;
    const XAttrInfo* info = m_Node ? m_Node->findCompoundOf(m_Path, index) : nullptr;
    return Report(status, info != nullptr, info ? MPlug(m_Node, info->m_Short) : MPlug());
}

// ---- function sets

bool MFnBase::hasObj(MFn::Type type) const { return m_Object.hasFn(type); }
// Here the given object is tested against this function set's type, while the overload above tests
// the attached object against a given type.
bool MFnBase::hasObj(const MObject& object) const { return object.hasFn(type()); }

MObject MFnBase::object(MStatus* status) const { return Report(status, !m_Object.isNull(), m_Object); }

MStatus MFnBase::setObject(const MObject& object)
{
    // An object of the wrong type detaches the function set instead of leaving the previous object
    // in place, so later getters see a null node and fail rather than answer for the old one.
    if (!object.hasFn(type()))
    {
        m_Object = MObject();
        return MS::kInvalidParameter;
    }
    m_Object = object;
    return MS::kSuccess;
}

// Defines the attaching constructor of a function set. The bases are default-constructed and the
// object is attached in the body, where type() already resolves to that of Class, so the check is
// against the class being built. A mismatch leaves it detached, which the caller learns only
// through status.
#define FN_CONSTRUCTOR(Class)                                                                                \
    Class::Class(const MObject& object, MStatus* status)                                                     \
    {                                                                                                        \
        MStatus s = setObject(object);                                                                       \
        if (status)                                                                                          \
            *status = s;                                                                                     \
    }
FN_CONSTRUCTOR(MFnDependencyNode)
FN_CONSTRUCTOR(MFnDagNode)
FN_CONSTRUCTOR(MFnTransform)
FN_CONSTRUCTOR(MFnMesh)
FN_CONSTRUCTOR(MFnLambertShader)
FN_CONSTRUCTOR(MFnReflectShader)
FN_CONSTRUCTOR(MFnBlinnShader)
FN_CONSTRUCTOR(MFnPhongShader)
FN_CONSTRUCTOR(MFnLight)
FN_CONSTRUCTOR(MFnAmbientLight)
FN_CONSTRUCTOR(MFnNonAmbientLight)
FN_CONSTRUCTOR(MFnNonExtendedLight)
FN_CONSTRUCTOR(MFnPointLight)
FN_CONSTRUCTOR(MFnDirectionalLight)
FN_CONSTRUCTOR(MFnAreaLight)
FN_CONSTRUCTOR(MFnSpotLight)

MString MFnDependencyNode::name(MStatus* status) const
{
    const XNode* n = m_Object.node();
    return Report(status, n != nullptr, n ? MString(n->m_Name) : MString());
}

MString MFnDependencyNode::typeName(MStatus* status) const
{
    const XNode* n = m_Object.node();
    return Report(status, n != nullptr, n ? MString(n->m_TypeName) : MString());
}

// The plug stores the canonical short path, so plugs found by the long and by the short name
// compare equal, and they match the paths stored in connections.
MPlug MFnDependencyNode::findPlug(const MString& attribute, MStatus* status) const
{
    std::string path;
    const bool ok = PlugPath(m_Object.node(), attribute.asChar(), path);
    return Report(status, ok, ok ? MPlug(m_Object.node(), path) : MPlug());
}

MPlug MFnDependencyNode::findPlug(const MString& attribute, bool, MStatus* status) const
{
    // The flag has no effect; both forms find the same plug.
    return findPlug(attribute, status);
}

bool MFnDependencyNode::hasAttribute(const MString& attribute, MStatus* status) const
{
    std::string path;
    // The status tells whether an object is attached; a missing attribute is a valid false answer,
    // not an error.
    return Report(status, !m_Object.isNull(), PlugPath(m_Object.node(), attribute.asChar(), path));
}

unsigned int MFnDagNode::parentCount(MStatus* status) const
{
    const XNode* n = m_Object.node();
    return Report(status, n != nullptr, n ? static_cast<unsigned int>(n->m_Parents.size()) : 0u);
}

MObject MFnDagNode::parent(unsigned int i, MStatus* status) const
{
    const XNode* n = m_Object.node();
    // An index past the last parent gives a null object and a failure, as does a detached function
    // set; child() below follows the same rule.
    const bool ok = n && i < n->m_Parents.size();
    return Report(status, ok, ok ? MObject(n->m_Parents[i]) : MObject());
}

unsigned int MFnDagNode::childCount(MStatus* status) const
{
    const XNode* n = m_Object.node();
    return Report(status, n != nullptr, n ? static_cast<unsigned int>(n->m_Children.size()) : 0u);
}

MObject MFnDagNode::child(unsigned int i, MStatus* status) const
{
    const XNode* n = m_Object.node();
    const bool ok = n && i < n->m_Children.size();
    return Report(status, ok, ok ? MObject(n->m_Children[i]) : MObject());
}

unsigned int MFnDagNode::instanceCount(bool, MStatus* status) const
{
    // Each direct parent is one instance, and a node without parents still counts once. Instancing
    // higher up in the hierarchy isn't multiplied in: a shape under one transform that itself has
    // two parents gives 1. The flag is ignored.
    const unsigned int parents = parentCount(status);
    return parents ? parents : (m_Object.isNull() ? 0u : 1u);
}

bool MFnDagNode::isInstanced(bool, MStatus* status) const { return parentCount(status) > 1; }

bool MFnDagNode::isIntermediateObject(MStatus* status) const
{
    const XNode* n = m_Object.node();
    return Report(status, n != nullptr, n && n->intermediate());
}

MString MFnDagNode::fullPathName(MStatus* status) const
{
    const XNode* n = m_Object.node();
    std::string path;
    // First parents only; the depth bound guards against a cycle that slipped in.
    for (int depth = 0; n && depth < 10000; n = n->m_Parents.empty() ? nullptr : n->m_Parents[0], ++depth)
        path = "|" + n->m_Name + path;
    return Report(status, !m_Object.isNull(), MString(path));
}

MMatrix MFnDagNode::transformationMatrix(MStatus* status) const
{
    const XNode* n = m_Object.node();
    if (!n)
        return Report(status, false, MMatrix());
    // Only transforms have a matrix of their own; other nodes, such as shapes, succeed with a
    // default matrix, so callers can multiply along a path without telling them apart.
    return Report(status, true, n->hasFn(MFn::kTransform) ? XLocalMatrix(*n) : MMatrix());
}

MVector MFnTransform::translation(MStatus* status) const { return Vector(m_Object.node(), "t", status, 0.0); }
MVector MFnTransform::rotation(MStatus* status) const { return Vector(m_Object.node(), "r", status, 0.0); }
// Scale falls back to 1, where the neighbours use 0, so that a failed read doesn't collapse
// geometry to a point.
MVector MFnTransform::scale(MStatus* status) const { return Vector(m_Object.node(), "s", status, 1.0); }
MVector MFnTransform::shear(MStatus* status) const { return Vector(m_Object.node(), "sh", status, 0.0); }

MFnTransform::RotationOrder MFnTransform::rotationOrder(MStatus* status) const
{
    std::vector<double> v;
    // The range is checked before the cast, so the enum never gets a value outside its six orders.
    // A missing or odd value gives kXYZ and a failure.
    const bool ok = Numbers(m_Object.node(), "ro", v) && v.size() == 1 && v[0] >= 0 && v[0] <= 5;
    return Report(status, ok, ok ? static_cast<RotationOrder>(static_cast<int>(v[0])) : kXYZ);
}

MPoint MFnTransform::rotatePivot(MStatus* status) const
{
    // A failed read leaves the zero vector, so the pivot falls back to the origin with w at 1.
    const MVector v = Vector(m_Object.node(), "rp", status, 0.0);
    return MPoint(v.x, v.y, v.z);
}

MPoint MFnTransform::scalePivot(MStatus* status) const
{
    const MVector v = Vector(m_Object.node(), "sp", status, 0.0);
    return MPoint(v.x, v.y, v.z);
}

// ---- meshes

int MFnMesh::numVertices(MStatus* status) const
{
    // Status depends on the handle alone: a mesh without geometry succeeds with 0. The other count
    // getters without a set name follow this rule.
    return Report(status, !m_Object.isNull(), MeshOf(m_Object.node()).numVertices());
}

int MFnMesh::numPolygons(MStatus* status) const
{
    return Report(status, !m_Object.isNull(), MeshOf(m_Object.node()).numPolygons());
}

int MFnMesh::numEdges(MStatus* status) const { return Report(status, !m_Object.isNull(), MeshOf(m_Object.node()).m_NumEdges); }

int MFnMesh::numFaceVertices(MStatus* status) const
{
    return Report(status, !m_Object.isNull(), static_cast<int>(MeshOf(m_Object.node()).m_CornerVertex.size()));
}

int MFnMesh::numNormals(MStatus* status) const
{
    return Report(status, !m_Object.isNull(), MeshOf(m_Object.node()).numNormals());
}

int MFnMesh::numUVs(MStatus* status) const
{
    // A null name asks for the current set. Having none isn't an error here, whereas the overload
    // taking a name fails when that set doesn't exist.
    const XUVSet* set = MeshOf(m_Object.node()).uvSet(nullptr);
    return Report(status, !m_Object.isNull(), set ? static_cast<int>(set->m_U.size()) : 0);
}

int MFnMesh::numUVs(const MString& uvSet, MStatus* status) const
{
    const std::string name = uvSet.asChar();
    const XUVSet* set = MeshOf(m_Object.node()).uvSet(&name);
    return Report(status, set != nullptr, set ? static_cast<int>(set->m_U.size()) : 0);
}

MStatus MFnMesh::getPoints(MPointArray& points, MSpace::Space) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    points.clear();
    points.setLength(mesh.numVertices());
    // Coordinates lie flat, x y z per vertex, so vertex 2 is read from 6, 7 and 8. The space
    // argument is ignored and the points come out in object space.
    for (int i = 0; i < mesh.numVertices(); ++i)
        points[i] = MPoint(mesh.m_Points[3 * i], mesh.m_Points[3 * i + 1], mesh.m_Points[3 * i + 2]);
    return m_Object.isNull() ? MS::kFailure : MS::kSuccess;
}

MStatus MFnMesh::getPoint(int vertex, MPoint& point, MSpace::Space) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    // A detached function set reads the empty mesh, so any index is refused here without a
    // separate null check. The caller's point stays untouched.
    if (vertex < 0 || vertex >= mesh.numVertices())
        return MS::kInvalidParameter;
    point = MPoint(mesh.m_Points[3 * vertex], mesh.m_Points[3 * vertex + 1], mesh.m_Points[3 * vertex + 2]);
    return MS::kSuccess;
}

MStatus MFnMesh::getNormals(MFloatVectorArray& normals, MSpace::Space) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    normals.clear();
    normals.setLength(mesh.numNormals());
    // Normals use the same flat layout as points but are counted separately. Corners refer to them
    // through their normal ids, so entry i belongs to no particular vertex.
    for (int i = 0; i < mesh.numNormals(); ++i)
        normals[i] = MFloatVector(mesh.m_Normals[3 * i], mesh.m_Normals[3 * i + 1], mesh.m_Normals[3 * i + 2]);
    return m_Object.isNull() ? MS::kFailure : MS::kSuccess;
}

MStatus MFnMesh::getUVs(MFloatArray& u, MFloatArray& v, const MString* uvSet) const
{
    u.clear();
    v.clear();
    std::string name = uvSet ? uvSet->asChar() : "";
    const XUVSet* set = MeshOf(m_Object.node()).uvSet(uvSet ? &name : nullptr);
    // Without a name, a mesh that has no current set is simply unmapped: success with empty
    // arrays. A set asked for by name must exist.
    if (!set)
        return m_Object.isNull() || uvSet ? MS::kFailure : MS::kSuccess;
    // the sets' U and V lists are built together, of one length
    u.setLength(static_cast<unsigned int>(set->m_U.size()));
    v.setLength(static_cast<unsigned int>(set->m_U.size()));
    for (size_t i = 0; i < set->m_U.size(); ++i)
    {
        u[static_cast<unsigned int>(i)] = set->m_U[i];
        v[static_cast<unsigned int>(i)] = set->m_V[i];
    }
    return MS::kSuccess;
}

MStatus MFnMesh::getUVSetNames(MStringArray& names) const
{
    names.clear();
    for (const XUVSet& set : MeshOf(m_Object.node()).m_UVSets)
        names.append(MString(set.m_Name));
    return m_Object.isNull() ? MS::kFailure : MS::kSuccess;
}

MString MFnMesh::currentUVSetName(MStatus* status) const
{
    const XUVSet* set = MeshOf(m_Object.node()).uvSet(nullptr);
    // Fails when there is no current set, which distinguishes that case from a set with an empty
    // name.
    return Report(status, set != nullptr, set ? MString(set->m_Name) : MString());
}

MStatus MFnMesh::getPolygonVertices(int polygon, MIntArray& vertices) const
{
    vertices.clear();
    const XMeshData& mesh = MeshOf(m_Object.node());
    if (polygon < 0 || polygon >= mesh.numPolygons())
        return MS::kInvalidParameter;
    // m_FaceStart holds one more entry than there are polygons, so polygon + 1 is readable for the
    // last one too. With offsets 0, 4, 7 polygon 1 has corners 4, 5 and 6, in face order.
    for (int c = mesh.m_FaceStart[polygon]; c < mesh.m_FaceStart[polygon + 1]; ++c)
        vertices.append(mesh.m_CornerVertex[c]);
    return MS::kSuccess;
}

int MFnMesh::polygonVertexCount(int polygon, MStatus* status) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    const bool ok = polygon >= 0 && polygon < mesh.numPolygons();
    return Report(status, ok, ok ? mesh.m_FaceStart[polygon + 1] - mesh.m_FaceStart[polygon] : 0);
}

MStatus MFnMesh::getFaceNormalIds(int polygon, MIntArray& normals) const
{
    normals.clear();
    const XMeshData& mesh = MeshOf(m_Object.node());
    if (polygon < 0 || polygon >= mesh.numPolygons())
        return MS::kInvalidParameter;
    // The normal ids are indexed by the same corner positions as the vertices, so entry i here
    // belongs to entry i of getPolygonVertices.
    for (int c = mesh.m_FaceStart[polygon]; c < mesh.m_FaceStart[polygon + 1]; ++c)
        normals.append(mesh.m_CornerNormal[c]);
    return MS::kSuccess;
}

MStatus MFnMesh::getPolygonUVid(int polygon, int corner, int& uvId, const MString* uvSet) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    std::string name = uvSet ? uvSet->asChar() : "";
    const XUVSet* set = mesh.uvSet(uvSet ? &name : nullptr);
    // The set and polygon are tested before m_FaceStart is read, as the corner limit depends on a
    // valid polygon. The corner number is local to the polygon: with the polygon starting at 4,
    // corner 2 is position 6.
    if (!set || polygon < 0 || polygon >= mesh.numPolygons() || corner < 0 ||
        corner >= mesh.m_FaceStart[polygon + 1] - mesh.m_FaceStart[polygon])
        return MS::kFailure;
    const int id = set->m_CornerUV[mesh.m_FaceStart[polygon] + corner];
    // A negative id marks a corner without a UV. It's reported as a failure and uvId keeps the
    // caller's value, so callers have to check the status.
    if (id < 0)
        return MS::kFailure;
    uvId = id;
    return MS::kSuccess;
}

namespace
{
// Per polygon its corner count, and corners[c] for every corner, polygon after polygon.
void PerCorner(const XMeshData& mesh, const std::vector<int>& corners, MIntArray& counts, MIntArray& list)
{
    const int polygons = mesh.numPolygons();
    counts.setLength(unsigned(polygons));
    for (int f = 0; f < polygons; ++f)
        counts[unsigned(f)] = mesh.m_FaceStart[f + 1] - mesh.m_FaceStart[f];
    // every corner's id, and 0 for those the mesh has none of
    const size_t given = std::min(corners.size(), mesh.m_CornerVertex.size());
    // Assigning replaces all earlier content, so the entries added by the following setLength are
    // fresh zeros and not leftovers. With 7 corners and 4 ids given the list ends in three zeros,
    // and its length still agrees with the corner list.
    list.assign(corners.data(), corners.data() + given);
    list.setLength(unsigned(mesh.m_CornerVertex.size()));
}
} // namespace

MStatus MFnMesh::getVertices(MIntArray& vertexCount, MIntArray& vertexList) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    // Both lists come from the same helper, so getVertices and getNormalIds return equal counts
    // and entry i of either list concerns the same corner.
    PerCorner(mesh, mesh.m_CornerVertex, vertexCount, vertexList);
    return m_Object.isNull() ? MS::kFailure : MS::kSuccess;
}

MStatus MFnMesh::getNormalIds(MIntArray& normalIdCounts, MIntArray& normals) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    PerCorner(mesh, mesh.m_CornerNormal, normalIdCounts, normals);
    return m_Object.isNull() ? MS::kFailure : MS::kSuccess;
}

MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const
{
    uvCounts.clear();
    uvIds.clear();
    const XMeshData& mesh = MeshOf(m_Object.node());
    const std::string name = uvSet ? uvSet->asChar() : "";
    const XUVSet* set = mesh.uvSet(uvSet ? &name : nullptr);
    // The same rule as in getUVs: a missing current set means no UVs, a missing named set is an
    // error.
    if (!set)
        return m_Object.isNull() || uvSet ? MS::kFailure : MS::kSuccess;
    const int polygons = mesh.numPolygons();
    uvCounts.setLength(unsigned(polygons));
    // Sized for the largest possible result and filled by index, which avoids growing the array
    // per corner; the unused tail is cut off at the end.
    uvIds.setLength(polygons > 0 ? unsigned(mesh.m_FaceStart[polygons]) : 0u); // every corner, at most
    unsigned listed = 0;
    for (int f = 0; f < polygons; ++f)
    {
        const int first = mesh.m_FaceStart[f], end = mesh.m_FaceStart[f + 1];
        // A polygon is listed whole or not at all. One whose corners reach past the set's list
        // counts as unmapped, and this test comes first so that the loop below stays within the
        // list.
        bool mapped = end <= int(set->m_CornerUV.size());
        for (int c = first; mapped && c < end; ++c)
            mapped = set->m_CornerUV[c] >= 0;
        // An unmapped polygon keeps its place with a count of 0. For offsets 0, 4, 7 and ids 0 1
        // -1 2 3 4 5 the counts are 0 and 3 and the ids 3 4 5, so a reader must advance through
        // the ids by these counts, not by the polygon sizes.
        uvCounts[unsigned(f)] = mapped ? end - first : 0;
        for (int c = first; mapped && c < end; ++c)
            uvIds[listed++] = set->m_CornerUV[c];
    }
    uvIds.setLength(listed);
    return MS::kSuccess;
}

MStatus MFnMesh::getConnectedShaders(unsigned int instance, MObjectArray& shaders, MIntArray& indices) const
{
    shaders.clear();
    indices.clear();
    const XNode* mesh = m_Object.node();
    if (!mesh)
        return MS::kFailure;
    // One entry per polygon, -1 until a shading group claims it; what is left at -1 has no shader.
    // The values are positions in shaders.
    std::vector<int> faces(MeshOf(mesh).numPolygons(), -1);
    const std::string whole = "iog[" + std::to_string(instance) + "]";
    const std::string groupPrefix = whole + ".og[";
    XNode* wholeGroup = nullptr;
    std::vector<std::pair<long, XNode*>> groups; // object group j -> shading group
    for (const XConnection* c : XScene::Current().ConnectionsFrom(mesh))
    {
        if (!c->m_Dst->hasFn(MFn::kShadingEngine))
            continue;
        // For instance 0, "iog[0]" assigns the whole shape and "iog[0].og[1]" one object group. A
        // path that goes on below the group, such as "iog[0].og[1].x[2]", has another dot and is
        // skipped. If several whole connections exist the last one counts.
        if (c->m_SrcPath == whole)
            wholeGroup = c->m_Dst;
        else if (c->m_SrcPath.compare(0, groupPrefix.size(), groupPrefix) == 0 && c->m_SrcPath.back() == ']' &&
                 c->m_SrcPath.find('.', groupPrefix.size()) == std::string::npos)
            groups.emplace_back(std::strtol(c->m_SrcPath.c_str() + groupPrefix.size(), nullptr, 10), c->m_Dst);
    }
    // Ordered by number, so group 10 follows group 2. Order matters because a later group
    // overwrites faces an earlier one claimed; the stable sort keeps connection order among equal
    // numbers.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const std::pair<long, XNode*>& a, const std::pair<long, XNode*>& b) { return a.first < b.first; });
    // Finds a shading group's place in shaders or appends it, so a group connected several times
    // is listed once and its faces share one index.
    auto position = [&](XNode* sg) {
        for (unsigned int i = 0; i < shaders.length(); ++i)
            if (shaders[i].node() == sg)
                return static_cast<int>(i);
        shaders.append(MObject(sg));
        return static_cast<int>(shaders.length() - 1);
    };
    // Applied before the groups so that they override it. With 6 faces, A on the whole shape and B
    // on a group with "f[0:1]", shaders is A, B and indices is 1 1 0 0 0 0.
    if (wholeGroup)
        std::fill(faces.begin(), faces.end(), position(wholeGroup));
    for (const auto& group : groups)
    {
        const std::string og = groupPrefix + std::to_string(group.first) + "]";
        const XAttrValue* list = mesh->value(og + ".gcl");
        // The shape's own list is used only while m_FacesNumberedByUs is false. Otherwise, or when
        // there is no list, the faces are looked up through the group's id below.
        if (list && !MeshOf(mesh).m_FacesNumberedByUs)
        {
            // position() runs before the list is parsed, so the shading group is added to shaders
            // even if the list is then refused and no face refers to it.
            MarkFaces(*mesh, og, list, position(group.second), faces);
            continue;
        }
        // A shape with history names its faces upstream, in the groupParts of the group's groupId.
        const XMeshData& data = MeshOf(mesh);
        if (const XConnection* c = XScene::Current().SourceOf(mesh, og + ".gid"))
        {
            // The lists are keyed by the name of the node connected to the group's "gid". A group
            // without an entry is passed over before position() is called, so its shader isn't
            // added on its account.
            auto faceList = data.m_HistoryGroups.find(c->m_Src->m_Name);
            if (faceList == data.m_HistoryGroups.end())
                continue;
            const int sg = position(group.second);
            for (int f : faceList->second)
                if (f >= 0 && f < static_cast<int>(faces.size()))
                    faces[f] = sg;
        }
    }
    indices.assign(faces.data(), faces.data() + faces.size());
    return MS::kSuccess;
}

MStatus MFnMesh::getArrays(XMeshArrays& arrays) const
{
    const XMeshData& mesh = MeshOf(m_Object.node());
    // Emptied first, because the UV spans are filled only when a current set exists; a reused
    // struct would otherwise keep pointers from an earlier mesh.
    arrays = {};
    // Each span borrows the mesh's own storage without a copy. A detached function set lends the
    // empty mesh's arrays and reports failure.
    arrays.m_Points = {mesh.m_Points.data(), mesh.m_Points.size()};
    arrays.m_Normals = {mesh.m_Normals.data(), mesh.m_Normals.size()};
    arrays.m_FaceStart = {mesh.m_FaceStart.data(), mesh.m_FaceStart.size()};
    arrays.m_CornerVertex = {mesh.m_CornerVertex.data(), mesh.m_CornerVertex.size()};
    arrays.m_CornerNormal = {mesh.m_CornerNormal.data(), mesh.m_CornerNormal.size()};
    if (const XUVSet* set = mesh.uvSet(nullptr))
    {
        arrays.m_U = {set->m_U.data(), set->m_U.size()};
        arrays.m_V = {set->m_V.data(), set->m_V.size()};
        arrays.m_CornerUV = {set->m_CornerUV.data(), set->m_CornerUV.size()};
    }
    return m_Object.isNull() ? MS::kFailure : MS::kSuccess;
}

// An object that is no mesh leaves m_Node null, so the iterator is done at once and a loop over it
// runs zero times even if the status is ignored.
MItMeshPolygon::MItMeshPolygon(const MObject& polyObject, MStatus* status)
    : m_Node(polyObject.hasFn(MFn::kMesh) ? polyObject.node() : nullptr)
{
    Report(status, m_Node != nullptr, 0);
}

bool MItMeshPolygon::isDone(MStatus* status) const
{
    return Report(status, true, m_Index >= MeshOf(m_Node).numPolygons());
}

MStatus MItMeshPolygon::next()
{
    // Stops at the polygon count, so extra calls don't move the index further and isDone() stays
    // true.
    if (m_Index < MeshOf(m_Node).numPolygons())
        ++m_Index;
    return MS::kSuccess;
}

MStatus MItMeshPolygon::reset()
{
    m_Index = 0;
    return MS::kSuccess;
}

unsigned int MItMeshPolygon::index(MStatus* status) const
{
    return Report(status, m_Node != nullptr, static_cast<unsigned int>(m_Index));
}

int MItMeshPolygon::count(MStatus* status) const { return Report(status, m_Node != nullptr, MeshOf(m_Node).numPolygons()); }

unsigned int MItMeshPolygon::polygonVertexCount(MStatus* status) const
{
    const XMeshData& mesh = MeshOf(m_Node);
    // m_Index is never negative, as it starts over at 0 and only rises, so the upper bound is
    // enough. After the last polygon this gives 0 and a failure.
    const bool ok = m_Index < mesh.numPolygons();
    return Report(status, ok, ok ? static_cast<unsigned int>(mesh.m_FaceStart[m_Index + 1] - mesh.m_FaceStart[m_Index]) : 0u);
}

namespace
{
// The corner's position in the mesh's corner arrays, or -1.
int Corner(const XMeshData& mesh, int polygon, int corner)
{
    // Shared by the corner getters so that they agree on what is valid. The polygon is tested
    // first because its corner count can't be read otherwise; an iterator that is done also ends
    // here with -1.
    if (polygon < 0 || polygon >= mesh.numPolygons() || corner < 0 ||
        corner >= mesh.m_FaceStart[polygon + 1] - mesh.m_FaceStart[polygon])
        return -1;
    return mesh.m_FaceStart[polygon] + corner;
}
} // namespace

int MItMeshPolygon::vertexIndex(int corner, MStatus* status) const
{
    const XMeshData& mesh = MeshOf(m_Node);
    const int c = Corner(mesh, m_Index, corner);
    // The array is read only when c is valid; -1 together with a failure marks a bad corner.
    return Report(status, c >= 0, c >= 0 ? mesh.m_CornerVertex[c] : -1);
}

int MItMeshPolygon::normalIndex(int corner, MStatus* status) const
{
    const XMeshData& mesh = MeshOf(m_Node);
    const int c = Corner(mesh, m_Index, corner);
    return Report(status, c >= 0, c >= 0 ? mesh.m_CornerNormal[c] : -1);
}

MStatus MItMeshPolygon::getUVIndex(int corner, int& uvId, const MString* uvSet) const
{
    const XMeshData& mesh = MeshOf(m_Node);
    std::string name = uvSet ? uvSet->asChar() : "";
    const XUVSet* set = mesh.uvSet(uvSet ? &name : nullptr);
    const int c = Corner(mesh, m_Index, corner);
    // The tests run left to right, so the list is read only with a set and a valid corner. An
    // unmapped corner fails like a bad one, and uvId is left as it was.
    if (!set || c < 0 || set->m_CornerUV[c] < 0)
        return MS::kFailure;
    uvId = set->m_CornerUV[c];
    return MS::kSuccess;
}

MStatus MItMeshPolygon::getVertices(MIntArray& vertices) const
{
    vertices.clear();
    const XMeshData& mesh = MeshOf(m_Node);
    // The output was already cleared, so after the last polygon the caller gets an empty array
    // along with the failure.
    if (m_Index >= mesh.numPolygons())
        return MS::kFailure;
    for (int c = mesh.m_FaceStart[m_Index]; c < mesh.m_FaceStart[m_Index + 1]; ++c)
        vertices.append(mesh.m_CornerVertex[c]);
    return MS::kSuccess;
}

bool MItMeshPolygon::hasUVs(MStatus* status) const
{
    const XMeshData& mesh = MeshOf(m_Node);
    const XUVSet* set = mesh.uvSet(nullptr);
    // No current set or no current polygon is a plain false, and a success as long as the iterator
    // has a mesh.
    if (!set || m_Index >= mesh.numPolygons())
        return Report(status, m_Node != nullptr, false);
    for (int c = mesh.m_FaceStart[m_Index]; c < mesh.m_FaceStart[m_Index + 1]; ++c)
        if (set->m_CornerUV[c] < 0)
            return Report(status, true, false);
    return Report(status, true, true);
}

// ---- shaders and lights

MColor MFnLambertShader::color(MStatus* status) const { return Color(m_Object.node(), "c", status); }
MColor MFnLambertShader::transparency(MStatus* status) const { return Color(m_Object.node(), "it", status); }
MColor MFnLambertShader::ambientColor(MStatus* status) const { return Color(m_Object.node(), "ambc", status); }
MColor MFnLambertShader::incandescence(MStatus* status) const { return Color(m_Object.node(), "ic", status); }
// The 0.8 is returned only with a failure status; a caller who ignores the status can't tell it
// from a stored 0.8.
float MFnLambertShader::diffuseCoeff(MStatus* status) const { return Float(m_Object.node(), "dc", status, 0.8f); }
float MFnLambertShader::translucenceCoeff(MStatus* status) const { return Float(m_Object.node(), "tc", status, 0.0f); }
MColor MFnReflectShader::specularColor(MStatus* status) const { return Color(m_Object.node(), "sc", status); }
float MFnReflectShader::reflectivity(MStatus* status) const { return Float(m_Object.node(), "rfl", status, 0.5f); }
MColor MFnReflectShader::reflectedColor(MStatus* status) const { return Color(m_Object.node(), "rc", status); }
float MFnBlinnShader::eccentricity(MStatus* status) const { return Float(m_Object.node(), "ec", status, 0.3f); }
float MFnBlinnShader::specularRollOff(MStatus* status) const { return Float(m_Object.node(), "sro", status, 0.7f); }
float MFnPhongShader::cosPower(MStatus* status) const { return Float(m_Object.node(), "cp", status, 20.0f); }
MColor MFnLight::color(MStatus* status) const { return Color(m_Object.node(), "cl", status); }
float MFnLight::intensity(MStatus* status) const { return Float(m_Object.node(), "in", status, 1.0f); }
float MFnAmbientLight::ambientShade(MStatus* status) const { return Float(m_Object.node(), "as", status, 0.45f); }

short MFnNonAmbientLight::decayRate(MStatus* status) const
{
    // The number is read as a float and cut to a whole one, so a failed read gives 0.
    return static_cast<short>(Float(m_Object.node(), "de", status, 0.0f));
}

// The value passes through float before it is widened, so these three angles and falloffs carry
// about seven significant digits despite the double return type.
double MFnSpotLight::coneAngle(MStatus* status) const { return Float(m_Object.node(), "ca", status, 0.698132f); }
double MFnSpotLight::penumbraAngle(MStatus* status) const { return Float(m_Object.node(), "pa", status, 0.0f); }
double MFnSpotLight::dropOff(MStatus* status) const { return Float(m_Object.node(), "dro", status, 0.0f); }
