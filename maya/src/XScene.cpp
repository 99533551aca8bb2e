// The node store: default nodes, lookup by name and DAG path, parents, connections.
#include "XScene.h"

#include "XMeshData.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

// Holds a scene's nodes, their parent links and connections, and answers questions about them.
// Polygon records are staged at the end of one shared int array, then Commit enters them in the
// face table or Discard cuts them off. The scene owns its nodes through m_Nodes; the name map,
// parent lists and connections hold plain pointers to them. Connections are indexed by their
// position in m_Connections, so Connect and Disconnect must keep the indexes in step with that
// list. Numeric reads weigh an attribute's own value against its compound's by serial number, then
// fall back on defaults.
void XFaceList::Begin(XStage& stage)
{
    // Where the statement's ints begin, which is the point Discard cuts back to.
    if (stage.m_Faces.empty())
        stage.m_Start = m_Data.size();
    XFace face;
    face.m_Offset = m_Data.size();
    face.m_Set = true;
    stage.m_Faces.push_back(face);
}

// Works on the last staged record only, since it takes everything up to the end of the store as
// that record's. EndEdges must have run, as m_NumEdges tells where the UV entries start. Entries
// stay in ascending set order: after 3 edges and set 0 with 3 ids, the next entry sits at 3 + 2 +
// 3 = 8, and set 1 goes there even if set 2 was there before.
void XFaceList::SetUVs(XStage& stage, int set, const int* ids, int count)
{
    const size_t base = stage.m_Faces.back().m_Offset;
    auto entry = [&](size_t p) { return m_Data.begin() + static_cast<std::ptrdiff_t>(base + p); };
    auto next = [&](size_t p) { return p + 2 + static_cast<size_t>(m_Data[base + p + 1]); };
    size_t p = static_cast<size_t>(stage.m_Faces.back().m_NumEdges);
    while (base + p < m_Data.size() && m_Data[base + p] < set)
        p = next(p);
    // After the erase, p is the place of whatever followed the old entry, so the new one goes in
    // at the same spot.
    if (base + p < m_Data.size() && m_Data[base + p] == set)
        m_Data.erase(entry(p), entry(next(p)));
    const int head[2] = {set, count};
    m_Data.insert(entry(p), head, head + 2);
    // The position is worked out afresh because the insert before it may have moved the store.
    m_Data.insert(entry(p + 2), ids, ids + count);
}

bool XFaceList::UVsGoLast(const XStage& stage, int set) const
{
    const size_t base = stage.m_Faces.back().m_Offset;
    size_t p = static_cast<size_t>(stage.m_Faces.back().m_NumEdges);
    while (base + p < m_Data.size())
    {
        // An equal set also says no: its old entry has to be replaced through SetUVs, not followed
        // by a second one.
        if (m_Data[base + p] >= set)
            return false;
        p += 2 + static_cast<size_t>(m_Data[base + p + 1]);
    }
    return true;
}

void XFaceList::Discard(XStage& stage)
{
    // m_Start means something only while records are staged; with none, cutting there could drop
    // committed ints.
    if (!stage.m_Faces.empty())
        m_Data.resize(stage.m_Start);
    stage.m_Faces.clear();
}

void XFaceList::Commit(XStage& stage, size_t first)
{
    // A record ends where the next begins, and the last at the end of the store: offsets 100 and
    // 107 in a store of 115 ints give sizes 7 and 8. Nothing else may be appended between staging
    // and this call.
    for (size_t k = 0; k < stage.m_Faces.size(); ++k)
        stage.m_Faces[k].m_Size = static_cast<unsigned>(
            (k + 1 < stage.m_Faces.size() ? stage.m_Faces[k + 1].m_Offset : m_Data.size()) - stage.m_Faces[k].m_Offset);
    // Slots below first that were never given stay empty, with size 0 and m_Set false.
    if (m_Faces.size() < first + stage.m_Faces.size())
        m_Faces.resize(first + stage.m_Faces.size());
    for (size_t k = 0; k < stage.m_Faces.size(); ++k)
    {
        // The replaced record's ints stay in the store and are only counted here; a new slot has
        // size 0 and adds nothing.
        m_Garbage += m_Faces[first + k].m_Size;
        m_Faces[first + k] = stage.m_Faces[k];
    }
    // Must come before Compact, which corrects the offsets in m_Faces but knows nothing of staged
    // ones.
    stage.m_Faces.clear();
    // Records set again leave their old ints behind: a file repeating them cannot grow the store
    // beyond twice what is live.
    if (m_Garbage > 65536 && m_Garbage > m_Data.size() / 2)
        Compact();
}

void XFaceList::Release()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<XFace>().swap(m_Faces);
    std::vector<int>().swap(m_Data);
    m_Garbage = 0;
    m_Released = true;
}

// Copies the live records into a new store in face order and points each face at its new place.
// Unset faces have size 0 and copy nothing. Pointers held in an XFaceRecord are invalid
// afterwards.
void XFaceList::Compact()
{
    std::vector<int> live;
    live.reserve(m_Data.size() - m_Garbage);
    for (XFace& face : m_Faces)
    {
        const size_t offset = live.size();
        live.insert(live.end(), m_Data.begin() + static_cast<std::ptrdiff_t>(face.m_Offset),
                    m_Data.begin() + static_cast<std::ptrdiff_t>(face.m_Offset + face.m_Size));
        face.m_Offset = offset;
    }
    m_Data.swap(live);
    m_Garbage = 0;
}

std::string XQuoteName(const std::string& name)
{
    return name.find(':') == std::string::npos ? name : "'" + name + "'";
}

std::unique_ptr<XScene> XScene::ms_Current;

XScene& XScene::Current()
{
    if (!ms_Current)
        ms_Current = std::make_unique<XScene>();
    return *ms_Current;
}

// The old scene goes with all its nodes, so no XNode pointer may be kept across this call.
void XScene::Reset() { ms_Current = std::make_unique<XScene>(); }
void XScene::Release() { ms_Current.reset(); }

namespace
{
// The nodes every Maya scene has before its file is read, in this creation order.
const char* const g_DefaultNodes[][2] = {
    {"time", "time1"},
    {"sequenceManager", "sequenceManager1"},
    {"partition", "renderPartition"},
    {"renderGlobalsList", "renderGlobalsList1"},
    {"defaultLightList", "defaultLightList1"},
    {"defaultShaderList", "defaultShaderList1"},
    {"postProcessList", "postProcessList1"},
    {"defaultRenderUtilityList", "defaultRenderUtilityList1"},
    {"defaultRenderingList", "defaultRenderingList1"},
    {"lightList", "lightList1"},
    {"defaultTextureList", "defaultTextureList1"},
    {"lambert", "lambert1"},
    {"particleCloud", "particleCloud1"},
    {"shadingEngine", "initialShadingGroup"},
    {"shadingEngine", "initialParticleSE"},
    {"materialInfo", "initialMaterialInfo"},
    {"shaderGlow", "shaderGlow1"},
    {"renderGlobals", "defaultRenderGlobals"},
    {"renderQuality", "defaultRenderQuality"},
    {"resolution", "defaultResolution"},
    {"objectSet", "defaultLightSet"},
    {"objectSet", "defaultObjectSet"},
    {"hardwareRenderGlobals", "defaultHardwareRenderGlobals"},
    {"hardwareRenderingGlobals", "hardwareRenderingGlobals"},
    {"partition", "characterPartition"},
    {"ikSystem", "ikSystem"},
    {"lightLinker", "lightLinker1"},
    {"displayLayerManager", "layerManager"},
    {"displayLayer", "defaultLayer"},
    {"renderLayerManager", "renderLayerManager"},
    {"renderLayer", "defaultRenderLayer"},
    {"transform", "persp"},
    {"camera", "perspShape"},
    {"transform", "top"},
    {"camera", "topShape"},
    {"transform", "front"},
    {"camera", "frontShape"},
    {"transform", "side"},
    {"camera", "sideShape"},
};

// Splits "a[3]" into the name and whether an index follows.
std::string BaseName(const std::string& component)
{
    // Cuts at the first '[', so it is meant for a single component: "a[0].b" would give just "a".
    const size_t bracket = component.find('[');
    return bracket == std::string::npos ? component : component.substr(0, bracket);
}
} // namespace

XScene::XScene()
{
    for (const auto& entry : g_DefaultNodes)
        Create(entry[0], entry[1], 0, true);
    // The default cameras sit under their transforms.
    for (const char* camera : {"persp", "top", "front", "side"})
    {
        std::string error;
        AddParent(Find(std::string(camera) + "Shape"), Find(camera), error);
    }
    XNode* lambert = Find("lambert1");
    XNode* sg = Find("initialShadingGroup");
    Connect(lambert, "oc", sg, "ss");
    Connect(Find("particleCloud1"), "oc", Find("initialParticleSE"), "vs");
}

// Names are not checked: a second node of the same name is stored beside the first, so a caller
// wanting a unique one asks UniqueName before. The node has no parent until AddParent. Its address
// stays good as m_Nodes grows, because the vector moves only the owning pointers.
XNode* XScene::Create(const std::string& type, const std::string& name, int line, bool isDefault)
{
    auto node = std::make_unique<XNode>();
    node->m_Name = name;
    node->m_TypeName = type;
    node->m_Type = &XFindNodeType(type, false);
    node->m_Line = line;
    node->m_Default = isDefault;
    XNode* raw = node.get();
    m_Nodes.push_back(std::move(node));
    m_ByName.emplace(name, raw);
    return raw;
}

// Gives the lowest free number from 1 up: with "a1" and "a3" present, "a" gives "a2". The name is
// not reserved, so asking twice without a Create between gives the same one.
std::string XScene::UniqueName(const std::string& base) const
{
    for (unsigned int i = 1;; ++i)
    {
        std::string name = base + std::to_string(i);
        if (m_ByName.find(name) == m_ByName.end())
            return name;
    }
}

// A plain name is looked up directly; where several nodes share it, the multimap does not promise
// which one comes back. A path is split at its bars and followed down through the children, and
// instance then tells which parent of the last node the path came through.
XNode* XScene::Find(const std::string& text, int* instance) const
{
    if (instance)
        *instance = 0;
    std::string name = text;
    // A leading ':' names the root namespace.
    if (!name.empty() && name[0] == ':')
        name.erase(0, 1);
    if (name.find('|') == std::string::npos)
    {
        auto it = m_ByName.find(name);
        return it == m_ByName.end() ? nullptr : it->second;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    const bool absolute = name[0] == '|';
    if (absolute)
        start = 1;
    // The <= lets a trailing bar produce an empty last part, so "a|" is refused like "a||b".
    while (start <= name.size())
    {
        size_t bar = name.find('|', start);
        if (bar == std::string::npos)
            bar = name.size();
        std::string part = name.substr(start, bar - start);
        if (!part.empty() && part[0] == ':')
            part.erase(0, 1);
        if (part.empty())
            return nullptr;
        parts.push_back(part);
        start = bar + 1;
    }
    // Every node of the first name is a candidate; under the world only for an absolute path.
    auto range = m_ByName.equal_range(parts[0]);
    for (auto it = range.first; it != range.second; ++it)
    {
        XNode* node = it->second;
        if (absolute && !node->m_Parents.empty())
            continue;
        XNode* parent = nullptr;
        size_t i = 1;
        for (; i < parts.size(); ++i)
        {
            XNode* next = nullptr;
            for (XNode* child : node->m_Children)
                if (child->m_Name == parts[i])
                {
                    next = child;
                    break;
                }
            if (!next)
                break;
            parent = node;
            node = next;
        }
        if (i < parts.size())
            continue;
        // For a node whose parents are A and then B, "B|node" gives instance 1. A path of one part
        // has no parent to look for and keeps 0.
        if (instance && parent)
            for (size_t k = 0; k < node->m_Parents.size(); ++k)
                if (node->m_Parents[k] == parent)
                {
                    *instance = static_cast<int>(k);
                    break;
                }
        return node;
    }
    return nullptr;
}

bool XScene::AddParent(XNode* child, XNode* parent, std::string& error)
{
    if (!child || !parent)
    {
        error = "missing node";
        return false;
    }
    // A parent's position in the list is the instance number, so the same parent twice would make
    // two instances no path could tell apart.
    for (XNode* p : child->m_Parents)
        if (p == parent)
        {
            error = child->m_Name + " is already under " + parent->m_Name;
            return false;
        }
    // Refuse when the parent is the child or lies below it. Visit each ancestor once; a child
    // without children (every node as it is created) has nothing below it.
    std::vector<XNode*> stack = {parent};
    std::unordered_set<XNode*> seen;
    while (!stack.empty())
    {
        XNode* n = stack.back();
        stack.pop_back();
        // Tested before the shortcut for childless nodes, so putting a node under itself is
        // refused even then.
        if (n == child)
        {
            error = "parenting " + child->m_Name + " under " + parent->m_Name + " would make a cycle";
            return false;
        }
        if (child->m_Children.empty() || !seen.insert(n).second)
            continue;
        for (XNode* p : n->m_Parents)
            stack.push_back(p);
    }
    // Both lists change together; path lookup goes down through the children and the cycle test
    // goes up through the parents.
    child->m_Parents.push_back(parent);
    parent->m_Children.push_back(child);
    return true;
}

// Leaves the node in the scene without a parent. One erase per parent is enough, as AddParent lets
// no pair in twice, and the remaining children keep their order.
void XScene::RemoveParents(XNode* child)
{
    for (XNode* parent : child->m_Parents)
        for (size_t i = 0; i < parent->m_Children.size(); ++i)
            if (parent->m_Children[i] == child)
            {
                parent->m_Children.erase(parent->m_Children.begin() + i);
                break;
            }
    child->m_Parents.clear();
}

// Must be called in ascending order of i, so that the lists in m_From and m_To keep the order in
// which connections were made.
void XScene::Index(size_t i)
{
    const XConnection& c = m_Connections[i];
    m_ByDestination[{c.m_Dst, c.m_DstPath}] = i;
    ++m_SourceCount[{c.m_Src, c.m_SrcPath}];
    m_From[c.m_Src].push_back(i);
    m_To[c.m_Dst].push_back(i);
}

// Only after a connection is removed, which files seldom do.
void XScene::IndexConnections()
{
    // An erase moves all later connections down by one, so stored positions are rebuilt from
    // nothing. m_NextElement is left out on purpose of these clears: it remembers the highest
    // element ever used, also after its connection is gone.
    m_ByDestination.clear();
    m_SourceCount.clear();
    m_From.clear();
    m_To.clear();
    for (size_t i = 0; i < m_Connections.size(); ++i)
        Index(i);
}

// The pointer leads into m_Connections and holds only until the next Connect or Disconnect, as do
// those of ConnectionsFrom and ConnectionsTo.
const XConnection* XScene::SourceOf(const XNode* dst, const std::string& dstPath) const
{
    auto it = m_ByDestination.find({dst, dstPath});
    return it == m_ByDestination.end() ? nullptr : &m_Connections[it->second];
}

size_t XScene::CountFrom(const XNode* src, const std::string& srcPath) const
{
    auto it = m_SourceCount.find({src, srcPath});
    return it == m_SourceCount.end() ? 0 : it->second;
}

std::vector<const XConnection*> XScene::ConnectionsFrom(const XNode* src) const
{
    std::vector<const XConnection*> out;
    auto it = m_From.find(src);
    if (it != m_From.end())
        for (size_t i : it->second)
            out.push_back(&m_Connections[i]);
    return out;
}

std::vector<const XConnection*> XScene::ConnectionsTo(const XNode* dst) const
{
    std::vector<const XConnection*> out;
    auto it = m_To.find(dst);
    if (it != m_To.end())
        for (size_t i : it->second)
            out.push_back(&m_Connections[i]);
    return out;
}

void XScene::ConnectedElements(const XNode* dst, const std::string& multi, std::vector<int>& out) const
{
    // Destinations sort by node, then path: "ip[0]", "ip[1]", "ip[10]" are neighbours.
    out.clear();
    const std::string prefix = multi + "[";
    for (auto it = m_ByDestination.lower_bound({dst, prefix});
         it != m_ByDestination.end() && it->first.first == dst && it->first.second.compare(0, prefix.size(), prefix) == 0;
         ++it)
    {
        const std::string& path = it->first.second;
        char* end = nullptr;
        const long k = std::strtol(path.c_str() + prefix.size(), &end, 10);
        // Only a path that ends with the index counts: "ip[3]" gives 3, while "ip[3].x" or an
        // index that is no number is passed over.
        if (end != path.c_str() + prefix.size() && *end == ']' && end[1] == '\0' && k >= 0 && k < (1L << 30))
            out.push_back(static_cast<int>(k));
    }
    // The map orders paths as text, which puts "ip[10]" before "ip[2]".
    std::sort(out.begin(), out.end());
}

// Making the same connection again succeeds without storing it twice. A different source for a
// taken destination is refused unless force is set, and then the old connection is removed first,
// so a destination never has two.
bool XScene::Connect(XNode* src, const std::string& srcPath, XNode* dst, const std::string& dstPath, bool force)
{
    if (!src || !dst)
        return false;
    auto existing = m_ByDestination.find({dst, dstPath});
    if (existing != m_ByDestination.end())
    {
        const XConnection& old = m_Connections[existing->second];
        if (old.m_Src == src && old.m_SrcPath == srcPath)
            return true;
        if (!force)
            return false;
        // From here on old and existing are no longer valid, as the list shifts and the index is
        // cleared.
        m_Connections.erase(m_Connections.begin() + existing->second);
        IndexConnections();
    }
    m_Connections.push_back({src, srcPath, dst, dstPath});
    Index(m_Connections.size() - 1);
    // Remember the element after the highest one used of a multi destination ("dsm[3]").
    const size_t open = !dstPath.empty() && dstPath.back() == ']' ? dstPath.rfind('[') : std::string::npos;
    if (open != std::string::npos) // "x]" has no element
    {
        // For "dsm[3]" the multi "dsm" gets 4 as its next element, and a later "dsm[1]" leaves it
        // at 4. For nested multis the last index counts, so "a[0].b[2]" is kept under "a[0].b".
        const unsigned long index = std::strtoul(dstPath.c_str() + open + 1, nullptr, 10);
        unsigned int& next = m_NextElement[{dst, dstPath.substr(0, open)}];
        // The upper bound keeps index + 1 within an unsigned int; strtoul gives its largest value
        // for a number too long to hold.
        if (index < 0xFFFFFFFFul && index + 1 > next)
            next = static_cast<unsigned int>(index + 1);
    }
    return true;
}

void XScene::Disconnect(XNode* src, const std::string& srcPath, XNode* dst, const std::string& dstPath)
{
    auto existing = m_ByDestination.find({dst, dstPath});
    if (existing == m_ByDestination.end())
        return;
    const XConnection& c = m_Connections[existing->second];
    // The destination may by now be fed by another source, and that connection must stay.
    if (c.m_Src != src || c.m_SrcPath != srcPath)
        return;
    m_Connections.erase(m_Connections.begin() + existing->second);
    IndexConnections();
}

// One past the highest element ever connected, 0 for a multi never used. Gaps are not filled and
// nothing is reserved, so the number changes only after a Connect.
unsigned int XScene::NextAvailable(XNode* dst, const std::string& dstMulti) const
{
    auto it = m_NextElement.find({dst, dstMulti});
    return it == m_NextElement.end() ? 0u : it->second;
}

void XScene::Warn(const std::string& text)
{
    // one line each, whatever the file's strings hold
    std::string message = text;
    for (char& c : message)
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f')
            c = ' ';
    std::cerr << message << std::endl;
    m_Warnings.push_back(message);
}

const XSourceFile& XScene::FileOf(const XNode& node) const
{
    static const XSourceFile none;
    const size_t file = static_cast<size_t>(node.m_File);
    // A file number out of range falls back on the opened file, and a scene without files on an
    // empty entry with default units. That entry is static so the returned reference outlives the
    // call.
    return file < m_Files.size() ? m_Files[file] : m_Files.empty() ? none : m_Files[0];
}

std::string XScene::Where(const XNode& node) const
{
    const std::string& name = m_Files.empty() ? m_FileName : FileOf(node).m_Name;
    return node.m_Line ? name + ":" + std::to_string(node.m_Line) : name;
}

const XAttrValue* XNode::value(const std::string& path) const
{
    auto it = m_Attrs.find(path);
    return it == m_Attrs.end() ? nullptr : &it->second;
}

// Tries in turn a stored array element, a compound put together from its parts, the newer of the
// plug's own value and its parent's, and the default. On false, out is left empty.
bool XNode::numbers(const std::string& path, std::vector<double>& out) const
{
    out.clear();
    // An element of a numeric multi: "covm[0]".
    if (!path.empty() && path.back() == ']')
    {
        // Arrays are stored without the last index: "uvst[0].uvsp[5]" looks up "uvst[0].uvsp" and
        // takes element 5. One out of range or never set falls through to the steps below.
        const size_t bracket = path.rfind('[');
        auto array = m_Arrays.find(path.substr(0, bracket));
        if (array != m_Arrays.end())
        {
            const unsigned long index = std::strtoul(path.c_str() + bracket + 1, nullptr, 10);
            if (index < array->second.size() && array->second.m_Set[index])
            {
                const double* e = array->second.element(index);
                out.assign(e, e + array->second.m_Width);
                return true;
            }
        }
    }
    const XAttrValue* own = value(path);
    const XAttrInfo* info = findAttr(BaseName(path.substr(path.rfind('.') == std::string::npos ? 0 : path.rfind('.') + 1)));
    // A numeric compound: its own value, with children set later written over it.
    if (info && !info->m_Children.empty() && path.back() != ']')
    {
        const std::string prefix = path.rfind('.') == std::string::npos ? "" : path.substr(0, path.rfind('.') + 1);
        const bool whole = own && !own->m_Numbers.empty();
        // Starts from the defaults, with 0 for children that have none, so the result has one
        // number per child even if fewer were set.
        std::vector<double> result = info->m_Default;
        result.resize(info->m_Children.size(), 0.0);
        for (size_t k = 0; whole && k < result.size() && k < own->m_Numbers.size(); ++k)
            result[k] = own->m_Numbers[k];
        bool any = whole;
        for (size_t k = 0; k < info->m_Children.size(); ++k)
        {
            const XAttrValue* child = value(prefix + info->m_Children[k]);
            // With the compound set to 1 2 3 at serial 5, a second child set to 9 at serial 8
            // gives 1 9 3; set at serial 4 it is older and the result stays 1 2 3.
            if (child && !child->m_Numbers.empty() && (!whole || child->m_Serial > own->m_Serial))
            {
                result[k] = child->m_Numbers[0];
                any = true;
            }
        }
        if (!any && info->m_Default.empty())
            return false;
        out = result;
        return true;
    }
    // A compound child may have been set through its parent, later or earlier.
    const size_t dot = path.rfind('.');
    const std::string prefix = dot == std::string::npos ? "" : path.substr(0, dot + 1);
    const std::string last = dot == std::string::npos ? path : path.substr(dot + 1);
    size_t childIndex = 0;
    const XAttrInfo* parentInfo = findCompoundOf(BaseName(last), childIndex);
    const XAttrValue* parentValue = parentInfo ? value(prefix + parentInfo->m_Short) : nullptr;
    // A parent value too short to reach this child says nothing about it.
    if (parentValue && parentValue->m_Numbers.size() <= childIndex)
        parentValue = nullptr;
    // The higher serial wins: a child set after its compound keeps its own number, one set before
    // takes its share of the compound's.
    if (own && !own->m_Numbers.empty() && (!parentValue || own->m_Serial > parentValue->m_Serial))
    {
        out = own->m_Numbers;
        return true;
    }
    if (parentValue)
    {
        out.assign(1, parentValue->m_Numbers[childIndex]);
        return true;
    }
    if (own && !own->m_Numbers.empty())
    {
        out = own->m_Numbers;
        return true;
    }
    // The default answers for the plain name only; an element such as "a[2]" that was never set
    // has no value.
    if (info && !info->m_Default.empty() && last.find('[') == std::string::npos)
    {
        out = info->m_Default;
        return true;
    }
    return false;
}

bool XNode::intermediate() const
{
    std::vector<double> v;
    return numbers("io", v) && !v.empty() && v[0] != 0.0;
}
