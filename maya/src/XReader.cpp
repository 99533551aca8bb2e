// The statements of a Maya ASCII file: createNode, setAttr in all its forms, connectAttr,
// parent, select -ne and the rest; unknown commands are skipped to their ';'. Referenced files
// are read by readers of their own into the same scene.
#include "XReader.h"

#include "XFileSearch.h"
#include "XMeshData.h"
#include "XReferences.h"
#include "XScene.h"
#include "XTokenizer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace
{
const double kPi = 3.14159265358979323846;
const int kMaxNesting = 32; // references inside references read, at most

// Shared by the readers of one open: the files being read, outermost first (a reference to one
// of them is a loop), and the load states saved for references.
struct XReadContext
{
    std::vector<std::string> m_Open;        // real paths
    int m_Depth = 0;                        // of the file being read; 0 the opened one
    std::map<std::string, bool> m_Deferred; // reference node -> saved unloaded
    std::set<std::string> m_Namespaces;     // of the references read ("a:b:")
};

struct XPlugRef
{
    XNode* m_Node = nullptr;
    std::string m_Path;  // canonical, short names
    std::string m_Base;  // without a trailing [index] or [a:b]
    long m_First = -1;   // trailing index or range; -1 when there is none
    long m_Last = -1;
};

class XReader
{
public:
    // prefix: the namespace of the file's names ("rig:"), "" for the opened file.
    XReader(XScene& scene, const std::string& name, XReadContext& context, int file, const std::string& prefix)
        : m_Scene(scene), m_Name(name), m_Context(context), m_File(file), m_Prefix(prefix),
          m_Folder(scene.m_Files[file].m_Folder)
    {
    }
    void Run(XTokenizer& tokenizer);

private:
    void Warn(int line, const std::string& message)
    {
        m_Scene.Warn(m_Name + ":" + std::to_string(line) + ": " + message);
    }
    void CreateNode(const XStatement& s);
    void SetAttr(const XStatement& s);
    void ConnectAttr(const XStatement& s, bool connect);
    void Parent(const XStatement& s);
    void Select(const XStatement& s);
    void Rename(const XStatement& s);
    void AddAttr(const XStatement& s);
    void CurrentUnit(const XStatement& s);
    void File(const XStatement& s);

    // References: read at their file statement; their edits and the connections made through
    // their placeholders once this file has been read, as Maya applies them when it loads them.
    void LoadReference(const XFileReference& ref, int line);
    void ReadReferenced(const std::string& found, const XFileReference& ref, const std::string& prefix,
                        const std::string& who, int line);
    void ReadEdits(const std::vector<const XToken*>& values, int line);
    void ApplyEdits();
    void ConnectPlaceholders();
    bool Placeholder(const std::string& plug, std::string* mapped = nullptr, int* side = nullptr);
    void RunEdit(const std::string& text, int line);

    std::string Q(const std::string& name) const { return XQualifyName(name, m_Prefix); }
    XNode* LookUp(const std::string& name, int* instance = nullptr); // no warning, nothing made
    XNode* FindNode(const std::string& name, int line, int* instance = nullptr);
    bool NameTaken(const std::string& name, bool dag, const XNode* parent) const;
    std::string NextFreeName(const std::string& name) const;
    void CheckFlags(const XStatement& s);
    bool ResolvePlug(const std::string& text, int line, XPlugRef& plug, bool allowRange);
    bool StoreFaces(XNode* node, const XPlugRef& plug, const XToken* values, size_t count, int line);
    bool StoreArray(XNode* node, const XPlugRef& plug, std::vector<double>& numbers, int line);
    double UnitFactor(const XNode& node, const std::string& path) const;

    XScene& m_Scene;
    std::string m_Name;
    XNode* m_Current = nullptr;
    double m_Linear = 1.0; // file unit to centimetres
    double m_Angle = kPi / 180.0;
    std::vector<int> m_Ids; // one face's UV ids, reused
    std::vector<XToken> m_Gathered; // a statement's values that do not lie in one run, reused
    std::vector<double> m_Numbers;  // one statement's array elements, reused
    XFaceList::XStage m_Stage; // one statement's face records, reused
    std::map<const XNode*, size_t> m_FacesPresent;
    // The element count the last size-only setAttr (setAttr -s 10201 ".vt") announced for its plug.
    // Maya writes it just before the elements: a new array takes room for them all at once.
    struct XSizeHint
    {
        const XNode* m_Node = nullptr;
        std::string m_Plug; // as written
        size_t m_Count = 0;
    } m_SizeHint;
    size_t m_TextSize = 0; // of the file, 0 when not known
    std::set<std::string> m_UnknownCommands;
    std::set<std::string> m_UnknownFlags; // "command -flag"
    int m_Renamed = 0; // createNode names found taken
    int m_RenamedLine = 0; // the last one's
    std::set<std::string> m_MissingNodes;

    XReadContext& m_Context;
    int m_File;                     // in the scene's m_Files
    std::string m_Prefix;           // namespace of the file's names
    std::string m_Folder;           // of the file
    std::set<std::string> m_Shared; // root names of shared nodes (createNode -s) in a referenced file
    std::set<std::string> m_Loaded; // reference nodes whose files were read
    struct XEdits
    {
        std::string m_Owner; // reference node, as written
        std::vector<XReferenceEdit> m_Edits;
        int m_Line;
    };
    std::vector<XEdits> m_Edits;
    struct XPlaceholder
    {
        std::string m_Plug; // as written in this file
        int m_Side;
    };
    std::map<std::pair<std::string, long>, XPlaceholder> m_Placeholders; // (reference node, element)
    struct XPendingConnection
    {
        std::string m_Src, m_Dst;
        bool m_NextAvailable, m_Force;
        int m_Line;
    };
    std::vector<XPendingConnection> m_PlaceholderConnections;
    bool m_Resolving = false; // placeholder connections being made
};

// A name as a statement of the reader's own takes it.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string NodeOf(const std::string& plug)
{
    return plug.substr(0, plug.find('.'));
}

// A face record's key ("f", "mu") as one number, since a million faces have several each;
// 0 for anything longer than two characters.
constexpr unsigned KeyCode(std::string_view key)
{
    return key.size() == 1   ? static_cast<unsigned char>(key[0])
           : key.size() == 2 ? static_cast<unsigned char>(key[0]) << 8 | static_cast<unsigned char>(key[1])
                             : 0;
}

bool IsValueToken(const XToken& t)
{
    return t.m_Kind == XToken::kNumber || t.m_Kind == XToken::kString || t.m_Kind == XToken::kWord;
}

// yes/no/on/off/true/false, 1/0 and any number.
bool NumberOf(const XToken& t, double& value)
{
    if (t.m_Kind == XToken::kNumber)
    {
        value = t.m_Number;
        return true;
    }
    if (t.m_Kind != XToken::kWord)
        return false;
    static const char* const yes[] = {"yes", "on", "true"};
    static const char* const no[] = {"no", "off", "false"};
    for (const char* w : yes)
        if (t.m_Text == w)
            return value = 1.0, true;
    for (const char* w : no)
        if (t.m_Text == w)
            return value = 0.0, true;
    return false;
}

// "name[3]" -> name, 3; "name[0:7]" -> name, 0, 7; "name" -> name, -1. False for a broken index.
bool SplitIndex(const std::string& component, std::string& name, long& first, long& last, std::string& index)
{
    first = last = -1;
    index.clear();
    const size_t open = component.find('[');
    if (open == std::string::npos)
    {
        name = component;
        return !name.empty();
    }
    if (component.back() != ']' || open == 0)
        return false;
    name = component.substr(0, open);
    const std::string inside = component.substr(open + 1, component.size() - open - 2);
    const size_t colon = inside.find(':');
    double a = 0.0, b = 0.0;
    if (colon == std::string::npos)
    {
        if (!XParseNumber(inside, a))
            return false;
        b = a;
    }
    else if (!XParseNumber(inside.substr(0, colon), a) || !XParseNumber(inside.substr(colon + 1), b))
        return false;
    // Indices are 32-bit in Maya; anything else is a broken file.
    if (a < 0 || b < a || b > 2147483647.0 || a != std::floor(a) || b != std::floor(b))
        return false;
    first = static_cast<long>(a);
    last = static_cast<long>(b);
    index = "[" + std::to_string(first) + (first == last ? "" : ":" + std::to_string(last)) + "]";
    return true;
}
} // namespace

// Maya names hold no white space or control characters, and every file written from the scene
// relies on a name being one token: such characters become '_'.
static std::string MendName(const std::string& name)
{
    std::string mended = name;
    for (char& c : mended)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7F')
            c = '_';
    return mended;
}

XNode* XReader::LookUp(const std::string& name, int* instance)
{
    const std::string qualified = Q(name);
    if (XNode* node = m_Scene.Find(qualified, instance))
        return node;
    // a node whose name was mended when it was made is still found by the name the file uses
    const std::string mended = MendName(qualified);
    if (mended != qualified)
        if (XNode* node = m_Scene.Find(mended, instance))
            return node;
    if (m_Shared.count(name))
        return m_Scene.Find(name, instance);
    return nullptr;
}

XNode* XReader::FindNode(const std::string& name, int line, int* instance)
{
    if (XNode* node = LookUp(name, instance))
        return node;
    // Default nodes the library does not make are made on first use, untyped.
    if (!name.empty() && name[0] == ':' && name.find('|') == std::string::npos && name.size() > 1)
    {
        XNode* node = m_Scene.Create("unknown", MendName(name.substr(1)), line, true);
        node->m_File = m_File;
        return node;
    }
    if (m_MissingNodes.insert(name).second)
        Warn(line, "no node named " + Q(name));
    return nullptr;
}

bool XReader::ResolvePlug(const std::string& text, int line, XPlugRef& plug, bool allowRange)
{
    plug = XPlugRef();
    // The node part ends at the first '.'; DAG paths and namespaces hold none.
    const size_t dot = text.find('.');
    if (dot == std::string::npos)
        return false;
    int instance = 0;
    if (dot == 0)
    {
        if (!m_Current)
        {
            Warn(line, "no current node for " + text);
            return false;
        }
        plug.m_Node = m_Current;
    }
    else if (!(plug.m_Node = FindNode(text.substr(0, dot), line, &instance)))
        return false;
    std::string rest = text.substr(dot + 1);
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= rest.size())
    {
        size_t next = rest.find('.', start);
        if (next == std::string::npos)
            next = rest.size();
        components.push_back(rest.substr(start, next - start));
        start = next + 1;
    }
    for (size_t i = 0; i < components.size(); ++i)
    {
        std::string name, index;
        long first, last;
        if (!SplitIndex(components[i], name, first, last, index))
        {
            Warn(line, "bad attribute " + text);
            return false;
        }
        if (first != last && (!allowRange || i + 1 != components.size()))
        {
            Warn(line, "a range is not allowed in " + text);
            return false;
        }
        name = plug.m_Node->shortName(name);
        // "shape.iog" means the instance that the node's path names, instance 0 by default.
        if (i == 0 && name == "iog" && index.empty() && plug.m_Node->m_Type->m_Dag)
            index = "[" + std::to_string(instance) + "]";
        if (i)
            plug.m_Path += ".";
        if (i + 1 == components.size())
        {
            plug.m_Base = plug.m_Path + name;
            plug.m_First = first;
            plug.m_Last = last;
        }
        plug.m_Path += name + index;
    }
    return true;
}

// Maya's rule: a dependency node's name is unique in the scene, a DAG node's among the
// children of its parent (the world for one without), so "|a|leg" and "|b|leg" both stand.
bool XReader::NameTaken(const std::string& name, bool dag, const XNode* parent) const
{
    auto range = m_Scene.m_ByName.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        const XNode* other = it->second;
        if (!dag || !other->m_Type->m_Dag)
            return true;
        if (parent ? std::find(other->m_Parents.begin(), other->m_Parents.end(), parent) != other->m_Parents.end()
                   : other->m_Parents.empty())
            return true;
    }
    return false;
}

// "leg" -> "leg1", "leg7" -> "leg8": the number at the end counts up to the first free name.
std::string XReader::NextFreeName(const std::string& name) const
{
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const std::string stem = name.substr(0, digits);
    unsigned long number = 0;
    if (digits < name.size() && name.size() - digits < 10)
        number = std::stoul(name.substr(digits));
    else if (digits < name.size())
        return m_Scene.UniqueName(name + "_"); // a number too long to count on
    for (;;)
    {
        const std::string candidate = stem + std::to_string(++number);
        if (m_Scene.m_ByName.find(candidate) == m_Scene.m_ByName.end())
            return candidate;
    }
}

void XReader::CreateNode(const XStatement& s)
{
    const auto& t = s.m_Tokens;
    if (t.size() < 2)
    {
        Warn(s.m_Line, "createNode without a type");
        return;
    }
    const std::string type = t[1].m_Text;
    std::string name, parentName;
    bool shared = false;
    for (size_t i = 2; i < t.size(); ++i)
    {
        if (t[i].m_Kind != XToken::kFlag)
            continue;
        const std::string& flag = t[i].m_Text;
        if ((flag == "-n" || flag == "-name") && i + 1 < t.size())
            name = t[++i].m_Text;
        else if ((flag == "-p" || flag == "-parent") && i + 1 < t.size())
            parentName = t[++i].m_Text;
        else if (flag == "-s" || flag == "-shared")
            shared = true;
    }
    if (MendName(name) != name)
    {
        name = MendName(name);
        Warn(s.m_Line, "createNode: a name with white space or control characters becomes " + name);
    }
    // A referenced file shares the scene's nodes of -s (the default cameras, lightLinker1) by
    // their root names; its other names live in its namespace.
    const bool rooted = shared && !m_Prefix.empty() && !name.empty();
    if (rooted)
        m_Shared.insert(name);
    else if (!name.empty())
        name = Q(name);
    // -s reuses a node of that name; files also write some default nodes (layerManager,
    // defaultRenderLayer) without -s, and those keep their default place as well.
    if (!name.empty())
        if (XNode* existing = m_Scene.Find(name))
            if (shared || (existing->m_Default && existing->m_TypeName == type))
            {
                m_Current = existing;
                return;
            }
    if (name.empty())
        name = m_Scene.UniqueName(m_Prefix + MendName(type)); // a node's own name is made from its type
    const XNodeType& nodeType = XFindNodeType(type, !parentName.empty());
    XNode* parent = parentName.empty() ? nullptr : FindNode(parentName, s.m_Line);
    if (NameTaken(name, nodeType.m_Dag, parent))
    {
        const std::string taken = name;
        name = NextFreeName(name);
        m_RenamedLine = s.m_Line;
        if (++m_Renamed <= 5)
            Warn(s.m_Line, "createNode: a node named " + taken + " exists already; the new one is named " + name);
    }
    XNode* node = m_Scene.Create(type, name, s.m_Line);
    node->m_File = m_File;
    node->m_Type = &nodeType;
    m_Current = node;
    if (!parentName.empty())
    {
        std::string error;
        if (parent && !m_Scene.AddParent(node, parent, error))
            Warn(s.m_Line, "createNode " + name + ": " + error);
    }
}

// What turns the file's values of the attribute at path into centimetres or radians.
double XReader::UnitFactor(const XNode& node, const std::string& path) const
{
    const size_t dot = path.rfind('.');
    const XAttrInfo* info = node.findAttr(dot == std::string::npos ? path : path.substr(dot + 1));
    return !info                                ? 1.0
           : info->m_Unit == XUnitKind::kLinear ? m_Linear
           : info->m_Unit == XUnitKind::kAngle  ? m_Angle
                                                : 1.0;
}

bool XReader::StoreArray(XNode* node, const XPlugRef& plug, std::vector<double>& numbers, int line)
{
    const long count = plug.m_Last - plug.m_First + 1;
    if (numbers.empty() || numbers.size() % count != 0)
    {
        Warn(line, "setAttr ." + plug.m_Path + ": " + std::to_string(numbers.size()) + " values for " +
                       std::to_string(count) + " elements; ignored");
        return false;
    }
    const unsigned int width = static_cast<unsigned int>(numbers.size() / count);
    XNumberArray& array = node->m_Arrays[plug.m_Base];
    if (array.m_Width == 0)
        array.m_Width = width;
    if (array.m_Width != width)
    {
        Warn(line, "setAttr ." + plug.m_Path + ": elements of " + std::to_string(width) + " values, earlier ones had " +
                       std::to_string(array.m_Width) + "; ignored");
        return false;
    }
    // Grow only from what is present: an index far beyond the elements set is refused, so a
    // stray index cannot make a huge allocation.
    const size_t limit = 2 * (array.m_Present + static_cast<size_t>(count)) + 65536;
    if (static_cast<size_t>(plug.m_Last) >= limit)
    {
        Warn(line, "setAttr ." + plug.m_Path + ": index " + std::to_string(plug.m_Last) +
                       " lies far beyond the elements present; ignored");
        return false;
    }
    const size_t end = static_cast<size_t>(plug.m_Last) + 1;
    const size_t first = static_cast<size_t>(plug.m_First);
    if (array.m_Values.empty() && node == m_SizeHint.m_Node && m_SizeHint.m_Plug == "." + plug.m_Base)
    {
        // each number takes two characters at least: a count beyond that is not believed
        const size_t elements = std::min(m_SizeHint.m_Count, m_TextSize / (2 * width));
        array.m_Values.reserve(elements * width);
        array.m_Set.reserve(elements);
    }
    if (first == array.size())
    {
        // the usual order: each chunk right after the one before
        array.m_Values.insert(array.m_Values.end(), numbers.begin(), numbers.end());
        array.m_Set.resize(end, 1);
        array.m_Present += static_cast<size_t>(count);
    }
    else
    {
        if (array.size() < end)
        {
            array.m_Values.resize(end * width, 0.0);
            array.m_Set.resize(end, 0);
        }
        std::copy(numbers.begin(), numbers.end(), array.m_Values.begin() + static_cast<std::ptrdiff_t>(first * width));
        size_t added = 0;
        for (size_t index = first; index < first + static_cast<size_t>(count); ++index)
        {
            added += !array.m_Set[index];
            array.m_Set[index] = 1;
        }
        array.m_Present += added;
    }
    array.m_Line = line;
    return true;
}

bool XReader::StoreFaces(XNode* node, const XPlugRef& plug, const XToken* values, size_t size, int line)
{
    const std::string where = "setAttr ." + plug.m_Path + ": ";
    XFaceList& faces = node->m_Faces;
    // Most meshes come in one statement: its records take at most one int per token.
    if (faces.empty() && XFaceList::Staged(m_Stage) == 0)
        faces.Reserve(size);
    std::vector<int>& ids = m_Ids;
    size_t i = 0;
    // Reads n integers after position i.
    auto ints = [&](long n, auto&& out) -> bool {
        if (n < 0 || static_cast<size_t>(n) > size - i)
            return false;
        for (long k = 0; k < n; ++k, ++i)
        {
            const XToken& t = values[i];
            // within range first, so that the cast is defined; NaN fails it
            if (t.m_Kind != XToken::kNumber || !(std::fabs(t.m_Number) <= 2e9) ||
                static_cast<double>(static_cast<long>(t.m_Number)) != t.m_Number)
                return false;
            out(static_cast<int>(t.m_Number));
        }
        return true;
    };
    auto none = [](int) {};
    auto toIds = [&](int v) { ids.push_back(v); };
    auto count = [&](long& n) -> bool {
        if (i >= size || values[i].m_Kind != XToken::kNumber)
            return false;
        const double v = values[i++].m_Number;
        if (!(v >= 0 && v <= 2e9) || static_cast<double>(static_cast<long>(v)) != v)
            return false;
        n = static_cast<long>(v);
        return true;
    };
    bool inHole = false;
    // The records are staged in the mesh's store and put in place only once all are read.
    auto fail = [&](const std::string& message) {
        faces.Discard(m_Stage);
        Warn(line, where + message);
        return false;
    };
    while (i < size)
    {
        const std::string_view key = values[i++].m_Text;
        long n = 0, set = 0;
        bool ok = true;
        const unsigned code = KeyCode(key);
        if (code == KeyCode("f"))
        {
            faces.Begin(m_Stage);
            inHole = false;
            ok = count(n) && n <= static_cast<long>(size - i) &&
                 ints(n, [&](int v) { faces.Append(v); });
            faces.EndEdges(m_Stage);
        }
        else if (XFaceList::Staged(m_Stage) == 0)
            ok = false;
        else if (code == KeyCode("h"))
        {
            faces.AddHole(m_Stage);
            inHole = true;
            ok = count(n) && ints(n, none);
        }
        else if (code == KeyCode("mu") || code == KeyCode("mc"))
        {
            ok = count(set) && count(n);
            const bool kept = code == KeyCode("mu") && !inHole;
            if (ok && kept && faces.UVsGoLast(m_Stage, static_cast<int>(set)))
            {
                // the usual order: appended as read (a broken record discards them all)
                faces.Append(static_cast<int>(set));
                faces.Append(static_cast<int>(n));
                ok = ints(n, [&](int v) { faces.Append(v); });
            }
            else
            {
                ids.clear();
                ok = ok && ints(n, toIds);
                if (ok && kept)
                    faces.SetUVs(m_Stage, static_cast<int>(set), ids.data(), static_cast<int>(ids.size()));
            }
        }
        else if (code == KeyCode("mf") || code == KeyCode("mh") || code == KeyCode("fc"))
        {
            ids.clear();
            ok = count(n) && ints(n, toIds);
            if (ok && code == KeyCode("mf") && !inHole)
                faces.SetUVs(m_Stage, 0, ids.data(), static_cast<int>(ids.size()));
        }
        else
            ok = false;
        if (!ok)
            return fail("broken face record near '" + std::string(key) + "'; ignored");
    }
    const size_t staged = XFaceList::Staged(m_Stage);
    const long first = plug.m_First < 0 ? 0 : plug.m_First;
    const long expected = plug.m_First < 0 ? static_cast<long>(staged) : plug.m_Last - plug.m_First + 1;
    if (static_cast<long>(staged) != expected)
        return fail(std::to_string(staged) + " faces for " + std::to_string(expected) + " elements; ignored");
    // Counted as they come: counting them again for each chunk would be quadratic.
    size_t& present = m_FacesPresent[node];
    if (static_cast<size_t>(first) + staged > 2 * (present + staged) + 65536)
        return fail("index lies far beyond the faces present; ignored");
    for (size_t k = 0; k < staged; ++k)
        present += first + k >= faces.size() || !faces.isSet(first + k);
    faces.Commit(m_Stage, static_cast<size_t>(first));
    return true;
}

void XReader::SetAttr(const XStatement& s)
{
    const auto& t = s.m_Tokens;
    std::string type, plugText;
    bool havePlug = false;
    size_t sizeHint = 0;
    // The values nearly always lie in one run after the plug and the flags, and are read in
    // place; values split by flags are gathered into a copy.
    const XToken* run = nullptr;
    size_t size = 0;
    bool gathered = false;
    for (size_t i = 1; i < t.size(); ++i)
    {
        const XToken& token = t[i];
        if (token.m_Kind == XToken::kFlag)
        {
            const std::string_view f = token.m_Text;
            if (f == "-type" || f == "-typ")
            {
                if (i + 1 < t.size())
                    type = t[++i].m_Text;
            }
            else if ((f == "-s" || f == "-size") && i + 1 < t.size())
            {
                const XToken& count = t[++i];
                const double n = count.m_Kind == XToken::kNumber ? count.m_Number : 0;
                sizeHint = n >= 1 && n < 1e15 ? static_cast<size_t>(n) : 0;
            }
            else if (f == "-k" || f == "-keyable" || f == "-l" || f == "-lock" || f == "-cb" ||
                     f == "-channelBox" || f == "-ch" || f == "-capacityHint" || f == "-ca" ||
                     f == "-caching")
                ++i; // metadata with one argument
            // -av, -c and the rest take none
            continue;
        }
        if (!havePlug && (token.m_Kind == XToken::kString || token.m_Kind == XToken::kWord))
        {
            plugText = token.m_Text;
            havePlug = true;
            continue;
        }
        if (!havePlug || !IsValueToken(token))
            continue;
        if (size == 0)
            run = &token;
        else if (!gathered && &token != run + size)
        {
            m_Gathered.assign(run, run + size);
            gathered = true;
        }
        if (gathered)
            m_Gathered.push_back(token);
        ++size;
        if (gathered)
            continue;
        // the rest of the run at once
        size_t next = i + 1;
        while (next < t.size() && IsValueToken(t[next]))
            ++next;
        size += next - i - 1;
        i = next - 1;
    }
    const XToken* const values = gathered ? m_Gathered.data() : run;
    if (!havePlug)
    {
        Warn(s.m_Line, "setAttr without an attribute");
        return;
    }
    if (size == 0)
    {
        // only flags: size hints, locks, keyable state
        if (sizeHint > 0)
            m_SizeHint = {m_Current, plugText, sizeHint};
        return;
    }
    XPlugRef plug;
    if (!ResolvePlug(plugText, s.m_Line, plug, true))
        return;
    XNode* node = plug.m_Node;

    // Chunks after the first .fc statement do not repeat -type "polyFaces".
    if (type == "polyFaces" || (type.empty() && plug.m_Base == "fc" && node->hasFn(MFn::kMesh)))
    {
        StoreFaces(node, plug, values, size, s.m_Line);
        return;
    }
    static const std::set<std::string> numeric = {
        "",        "short2", "short3", "long2", "long3", "float2", "float3", "double2", "double3",
        "double4", "matrix", "bool",   "short", "long",  "float",  "double", "byte",    "enum"};
    // Elements of a numeric multi (vt, ed, uvst[0].uvsp) are most of a large file's numbers:
    // they go straight to the array through one reused buffer. Words (yes, on) and matrices
    // take the general path below.
    if (plug.m_First >= 0 && type != "matrix" && numeric.count(type) &&
        std::all_of(values, values + size, [](const XToken& v) { return v.m_Kind == XToken::kNumber; }))
    {
        m_Numbers.resize(size);
        const double factor = UnitFactor(*node, plug.m_Base);
        for (size_t k = 0; k < size; ++k)
            m_Numbers[k] = factor != 1.0 ? values[k].m_Number * factor : values[k].m_Number;
        StoreArray(node, plug, m_Numbers, s.m_Line);
        return;
    }
    XAttrValue value;
    value.m_Type = type;
    auto numbersFrom = [&](size_t from) -> bool
    {
        value.m_Numbers.resize(size > from ? size - from : 0);
        double* out = value.m_Numbers.data();
        for (size_t k = from; k < size; ++k, ++out)
        {
            const XToken& token = values[k];
            if (token.m_Kind == XToken::kNumber)
                *out = token.m_Number;
            else if (!NumberOf(token, *out))
                return false;
        }
        return true;
    };
    static const std::set<std::string> counted = {"Int32Array", "int32Array", "doubleArray", "floatArray",
                                                  "pointArray", "vectorArray"};
    if (numeric.count(type))
    {
        if (type.empty() && size == 1 && values[0].m_Kind == XToken::kString)
        {
            value.m_IsString = true;
            value.m_Strings.push_back(values[0].m_Text);
        }
        else if (!numbersFrom(0))
        {
            if (type == "matrix")
                return; // the decomposed "xform" form is not read
            Warn(s.m_Line, "setAttr " + plugText + ": a value that is not a number; ignored");
            return;
        }
        if (type == "matrix" && value.m_Numbers.size() != 16)
        {
            Warn(s.m_Line, "setAttr " + plugText + ": a matrix needs 16 numbers; ignored");
            return;
        }
    }
    else if (type == "string")
    {
        value.m_IsString = true;
        value.m_Strings.push_back(values[0].m_Text);
    }
    else if (type == "stringArray" || type == "componentList")
    {
        value.m_IsString = true;
        for (size_t k = 1; k < size; ++k)
            value.m_Strings.push_back(values[k].m_Text);
    }
    else if (counted.count(type))
    {
        if (!numbersFrom(1))
        {
            Warn(s.m_Line, "setAttr " + plugText + ": a value that is not a number; ignored");
            return;
        }
    }
    else if (type == "dataReferenceEdits")
    {
        std::vector<const XToken*> edits(size);
        for (size_t k = 0; k < size; ++k)
            edits[k] = &values[k];
        ReadEdits(edits, s.m_Line);
        return;
    }
    else
        return; // structured data the library does not read (nurbsCurve, dataPolyComponent, ...)

    // To centimetres and radians.
    if (!value.m_Numbers.empty())
    {
        const double factor = UnitFactor(*node, plug.m_Base);
        if (factor != 1.0)
            for (double& v : value.m_Numbers)
                v *= factor;
    }
    if (plug.m_First >= 0 && !value.m_IsString && (type.empty() || numeric.count(type)))
    {
        StoreArray(node, plug, value.m_Numbers, s.m_Line);
        return;
    }
    if (plug.m_First != plug.m_Last)
    {
        Warn(s.m_Line, "setAttr " + plugText + ": a range of " + (type.empty() ? "values" : type) + " is not read");
        return;
    }
    value.m_Serial = ++m_Scene.m_Serial;
    value.m_Line = s.m_Line;
    node->m_Attrs[plug.m_Path] = std::move(value);
}

void XReader::ConnectAttr(const XStatement& s, bool connect)
{
    const auto& t = s.m_Tokens;
    std::vector<std::string> plugs;
    bool nextAvailable = false, force = false;
    for (size_t i = 1; i < t.size(); ++i)
    {
        if (t[i].m_Kind == XToken::kFlag)
        {
            const std::string& f = t[i].m_Text;
            if (f == "-na" || f == "-nextAvailable")
                nextAvailable = true;
            else if (f == "-f" || f == "-force")
                force = true;
            else if (f == "-l" || f == "-lock" || f == "-rd" || f == "-referenceDest")
                ++i;
            continue;
        }
        if (t[i].m_Kind == XToken::kString || t[i].m_Kind == XToken::kWord)
            plugs.push_back(t[i].m_Text);
    }
    const char* command = connect ? "connectAttr" : "disconnectAttr";
    if (plugs.size() != 2)
    {
        Warn(s.m_Line, std::string(command) + " needs two plugs");
        return;
    }
    // A connection to a referenced node goes through a placeholder of its reference node, which
    // the reference's edits map to the real plug.
    if (connect && !m_Resolving && (Placeholder(plugs[0]) || Placeholder(plugs[1])))
    {
        m_PlaceholderConnections.push_back({plugs[0], plugs[1], nextAvailable, force, s.m_Line});
        return;
    }
    XPlugRef src, dst;
    if (!ResolvePlug(plugs[0], s.m_Line, src, false) || !ResolvePlug(plugs[1], s.m_Line, dst, false))
        return;
    if (!connect)
    {
        m_Scene.Disconnect(src.m_Node, src.m_Path, dst.m_Node, dst.m_Path);
        return;
    }
    if (nextAvailable && dst.m_First < 0)
        dst.m_Path += "[" + std::to_string(m_Scene.NextAvailable(dst.m_Node, dst.m_Path)) + "]";
    if (!m_Scene.Connect(src.m_Node, src.m_Path, dst.m_Node, dst.m_Path, force))
        Warn(s.m_Line, "connectAttr: " + plugs[1] + " already has an incoming connection; ignored");
}

void XReader::Parent(const XStatement& s)
{
    const auto& t = s.m_Tokens;
    bool add = false, world = false;
    std::vector<std::string> names;
    for (size_t i = 1; i < t.size(); ++i)
    {
        if (t[i].m_Kind == XToken::kFlag)
        {
            add = add || t[i].m_Text == "-add" || t[i].m_Text == "-addObject";
            world = world || t[i].m_Text == "-w" || t[i].m_Text == "-world";
            continue;
        }
        if (t[i].m_Kind == XToken::kString || t[i].m_Kind == XToken::kWord)
            names.push_back(t[i].m_Text);
    }
    if (names.empty() || (!world && names.size() < 2))
    {
        Warn(s.m_Line, "parent needs a child and a parent");
        return;
    }
    XNode* parent = world ? nullptr : FindNode(names.back(), s.m_Line);
    if (!world)
        names.pop_back();
    if (!world && !parent)
        return;
    for (const std::string& name : names)
    {
        XNode* child = FindNode(name, s.m_Line);
        if (!child)
            continue;
        if (world)
        {
            m_Scene.RemoveParents(child);
            continue;
        }
        std::string error;
        if (add)
        {
            if (!m_Scene.AddParent(child, parent, error))
                Warn(s.m_Line, "parent: " + error + "; ignored");
            continue;
        }
        // Reparenting: keep the old parents when the new one is refused.
        std::vector<XNode*> old = child->m_Parents;
        m_Scene.RemoveParents(child);
        if (!m_Scene.AddParent(child, parent, error))
        {
            Warn(s.m_Line, "parent: " + error + "; ignored");
            for (XNode* p : old)
                m_Scene.AddParent(child, p, error);
        }
    }
}

void XReader::Select(const XStatement& s)
{
    bool noExpand = false;
    for (const XToken& token : s.m_Tokens)
        noExpand = noExpand || (token.m_Kind == XToken::kFlag && (token.m_Text == "-ne" || token.m_Text == "-noExpand"));
    if (!noExpand)
        return;
    for (size_t i = 1; i < s.m_Tokens.size(); ++i)
        if (s.m_Tokens[i].m_Kind == XToken::kString || s.m_Tokens[i].m_Kind == XToken::kWord)
        {
            if (XNode* node = FindNode(s.m_Tokens[i].m_Text, s.m_Line))
                m_Current = node;
            return;
        }
}

void XReader::Rename(const XStatement& s)
{
    std::vector<std::string> names;
    for (size_t i = 1; i < s.m_Tokens.size(); ++i)
    {
        if (s.m_Tokens[i].m_Kind == XToken::kFlag)
            return; // rename -uid: node identities are not kept
        names.push_back(s.m_Tokens[i].m_Text);
    }
    XNode* node = names.size() == 2 ? FindNode(names[0], s.m_Line) : names.size() == 1 ? m_Current : nullptr;
    if (!node)
        return;
    const std::string newName = MendName(Q(names.back()));
    if (newName.empty())
    {
        Warn(s.m_Line, "rename " + node->m_Name + " to an empty name skipped");
        return;
    }
    if (newName != Q(names.back()))
        Warn(s.m_Line, "rename: a name with white space or control characters becomes " + newName);
    for (auto it = m_Scene.m_ByName.begin(); it != m_Scene.m_ByName.end(); ++it)
        if (it->second == node)
        {
            m_Scene.m_ByName.erase(it);
            break;
        }
    node->m_Name = newName;
    m_Scene.m_ByName.emplace(newName, node);
}

void XReader::AddAttr(const XStatement& s)
{
    std::string longName, shortName;
    for (size_t i = 1; i + 1 < s.m_Tokens.size(); ++i)
    {
        const std::string& f = s.m_Tokens[i].m_Text;
        if (s.m_Tokens[i].m_Kind != XToken::kFlag)
            continue;
        if (f == "-ln" || f == "-longName")
            longName = s.m_Tokens[++i].m_Text;
        else if (f == "-sn" || f == "-shortName")
            shortName = s.m_Tokens[++i].m_Text;
    }
    if (m_Current && !longName.empty())
        m_Current->m_Dynamic[longName] = shortName.empty() ? longName : shortName;
}

void XReader::CurrentUnit(const XStatement& s)
{
    static const std::pair<const char*, double> linear[] = {
        {"mm", 0.1},         {"millimeter", 0.1}, {"cm", 1.0},        {"centimeter", 1.0}, {"m", 100.0},
        {"meter", 100.0},    {"km", 100000.0},    {"kilometer", 1e5}, {"in", 2.54},        {"inch", 2.54},
        {"ft", 30.48},       {"foot", 30.48},     {"yd", 91.44},      {"yard", 91.44},     {"mi", 160934.4},
        {"mile", 160934.4}};
    const auto& t = s.m_Tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i)
    {
        const std::string& f = t[i].m_Text;
        const std::string& unit = t[i + 1].m_Text;
        if (f == "-l" || f == "-linear")
        {
            bool found = false;
            for (const auto& entry : linear)
                if (unit == entry.first)
                {
                    m_Linear = m_Scene.m_Files[m_File].m_LinearUnit = entry.second;
                    found = true;
                }
            if (!found)
                Warn(s.m_Line, "unknown linear unit " + unit + "; centimetres assumed");
            ++i;
        }
        else if (f == "-a" || f == "-angle")
        {
            if (unit == "deg" || unit == "degree")
                m_Angle = m_Scene.m_Files[m_File].m_AngleUnit = kPi / 180.0;
            else if (unit == "rad" || unit == "radian")
                m_Angle = m_Scene.m_Files[m_File].m_AngleUnit = 1.0;
            else
                Warn(s.m_Line, "unknown angle unit " + unit + "; degrees assumed");
            ++i;
        }
    }
    // the opened file's units are the scene's
    if (m_File == 0)
    {
        m_Scene.m_LinearUnit = m_Scene.m_Files[0].m_LinearUnit;
        m_Scene.m_AngleUnit = m_Scene.m_Files[0].m_AngleUnit;
    }
}

void XReader::File(const XStatement& s)
{
    XFileReference ref;
    if (!XReadFileStatement(s, ref))
        return;
    if (ref.m_Depth > 0)
    {
        // The load state saved for a reference, this one's or one inside it; the outermost file
        // has the last word, and its lines are read first.
        m_Context.m_Deferred.emplace(Q(ref.m_Node), ref.m_Deferred);
        return;
    }
    LoadReference(ref, s.m_Line);
}

// A namespace becomes part of every name in the file: what no name may hold becomes '_', as
// '.' and '|', which would cut plugs and DAG paths.
static std::string NamespaceName(const std::string& ns)
{
    std::string name = MendName(ns);
    std::replace(name.begin(), name.end(), '.', '_');
    std::replace(name.begin(), name.end(), '|', '_');
    return name;
}

static std::string RealPath(const std::string& path)
{
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

void XReader::LoadReference(const XFileReference& ref, int line)
{
    const std::string node = Q(ref.m_Node);
    const std::string& path = ref.m_Path;
    const std::string who = ref.m_Node.empty() ? "reference to " + path + ": " : "reference " + node + ": ";
    // Maya writes every reference with -dr 1 and loads it after reading the file, as the preload
    // lines (-rdi) say; a file without them means its -dr.
    auto saved = m_Context.m_Deferred.find(node);
    if (saved != m_Context.m_Deferred.end() ? saved->second : ref.m_Deferred)
    {
        Warn(line, who + "saved unloaded; " + path + " is not read");
        return;
    }
    if (ref.m_Node.empty())
    {
        Warn(line, who + "no reference node (-rfn); not read");
        return;
    }
    if (ref.m_Namespace.empty())
    {
        Warn(line, who + "no namespace (-ns); " + path + " is not read");
        return;
    }
    const size_t dot = path.find_last_of("./\\");
    const std::string extension = dot == std::string::npos || path[dot] != '.' ? "" : path.substr(dot);
    if (ref.m_Type.empty() ? extension != ".ma" && extension != ".MA" : ref.m_Type != "mayaAscii")
    {
        Warn(line, who + "only Maya ASCII files are read, not " +
                       (ref.m_Type.empty() ? extension.empty() ? "this one" : extension : ref.m_Type) + ": " +
                       path);
        return;
    }
    if (m_Context.m_Depth >= kMaxNesting)
    {
        Warn(line, who + "references nest more than " + std::to_string(kMaxNesting) + " deep; " + path +
                       " is not read");
        return;
    }
    // Maya keeps namespaces unique; a second reference in one would mix its nodes with the first's.
    const std::string prefix = m_Prefix + NamespaceName(ref.m_Namespace) + ":";
    if (m_Context.m_Namespaces.count(prefix))
    {
        Warn(line, who + "namespace " + prefix.substr(0, prefix.size() - 1) + " is taken by another reference; " +
                       path + " is not read");
        return;
    }
    std::string found;
    if (!XFindFile(path, m_Folder, found))
    {
        Warn(line, who + "cannot find " + path + "; its nodes are missing");
        return;
    }
    ReadReferenced(found, ref, prefix, who, line);
}

void XReader::ReadReferenced(const std::string& found, const XFileReference& ref, const std::string& prefix,
                             const std::string& who, int line)
{
    const std::string real = RealPath(found);
    if (std::find(m_Context.m_Open.begin(), m_Context.m_Open.end(), real) != m_Context.m_Open.end())
    {
        Warn(line, who + found + " is already being read: the references form a loop; not read again");
        return;
    }
    std::ifstream in(found, std::ios::binary);
    struct stat info;
    const bool regular = stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    XTokenizer tokenizer(in, regular ? static_cast<size_t>(info.st_size) : 0);
    const std::string_view text = tokenizer.pending();
    const char* refusal = !in && text.empty() ? "cannot be read"
                          : text.compare(0, 4, "FOR4") == 0 || text.compare(0, 4, "FOR8") == 0
                              ? "is a Maya binary file"
                          : text.compare(0, 6, "//Maya") != 0 ? "is not a Maya ASCII file"
                                                              : nullptr;
    if (refusal)
    {
        Warn(line, who + found + " " + refusal + "; not read");
        return;
    }
    XSourceFile file;
    file.m_Name = found;
    const size_t slash = found.find_last_of('/');
    file.m_Folder = slash == std::string::npos ? "" : found.substr(0, slash + 1);
    m_Scene.m_Files.push_back(file);
    const int index = static_cast<int>(m_Scene.m_Files.size() - 1);
    m_Context.m_Namespaces.insert(prefix);
    m_Context.m_Open.push_back(real);
    ++m_Context.m_Depth;
    {
        XReader reader(m_Scene, found, m_Context, index, prefix);
        reader.Run(tokenizer);
    }
    --m_Context.m_Depth;
    m_Context.m_Open.pop_back();
    if (tokenizer.readFailed())
        Warn(line, who + found + " could not be read to its end");
    m_Loaded.insert(Q(ref.m_Node));
}

void XReader::ReadEdits(const std::vector<const XToken*>& values, int line)
{
    XEdits edits;
    edits.m_Line = line;
    std::string problem;
    if (!XReadReferenceEdits(values, edits.m_Owner, edits.m_Edits, problem))
        Warn(line, "reference edits of " +
                       (edits.m_Owner.empty() ? std::string("a reference") : Q(edits.m_Owner)) + ": " +
                       problem + "; the edits from there on are not applied");
    m_Edits.push_back(std::move(edits));
}

// One edit as the statement it stands for; only its first statement, whatever its text holds.
void XReader::RunEdit(const std::string& text, int line)
{
    XTokenizer tokenizer(text);
    XStatement s;
    if (!tokenizer.Next(s))
    {
        Warn(line, "a reference edit cannot be read (" +
                       (tokenizer.error().empty() ? "empty" : tokenizer.error()) + "); ignored");
        return;
    }
    s.m_Line = line;
    for (XToken& token : s.m_Tokens)
        token.m_Line = line;
    const std::string_view command = s.m_Tokens[0].m_Text;
    if (command == "setAttr")
        SetAttr(s);
    else if (command == "connectAttr")
        ConnectAttr(s, true);
    else if (command == "parent")
        Parent(s);
}

void XReader::ApplyEdits()
{
    for (const XEdits& edits : m_Edits)
    {
        const std::string owner = Q(edits.m_Owner);
        if (!m_Loaded.count(owner))
            continue; // kept by Maya until the reference is loaded
        size_t missing = 0;
        std::string first;
        for (const XReferenceEdit& edit : edits.m_Edits)
        {
            const std::vector<std::string>& a = edit.m_Strings;
            std::vector<std::string> nodes;
            std::string text;
            if (edit.m_Kind == XReferenceEdit::kSetAttr)
            {
                nodes = {a[0]};
                text = "setAttr " + Quote(a[0] + "." + a[1]) + " " + a[2] + ";";
            }
            else if (edit.m_Kind == XReferenceEdit::kConnect)
            {
                nodes = {NodeOf(a[0]), NodeOf(a[1])};
                text = "connectAttr " + Quote(a[0]) + " " + Quote(a[1]) + " " + a[2] + ";";
            }
            else if (edit.m_Kind == XReferenceEdit::kParent)
            {
                nodes = {a[0]};
                if (!a[1].empty())
                    nodes.push_back(a[1]);
                text = "parent " + a[2] +
                       (a[1].empty() ? " -w " + Quote(a[0]) : " " + Quote(a[0]) + " " + Quote(a[1])) + ";";
            }
            else
                nodes = {NodeOf(a[1])};
            auto absent = [&](const std::string& name)
            { return name.empty() || (name[0] != ':' && !LookUp(name)); };
            auto gone = std::find_if(nodes.begin(), nodes.end(), absent);
            if (gone != nodes.end())
            {
                if (!missing++)
                    first = Q(*gone);
                continue;
            }
            if (edit.m_Kind == XReferenceEdit::kPlaceholder)
            {
                // "xRN.placeHolderList[1]" stands for a[1] in this file's connections.
                const std::string& holder = a[2];
                const size_t open = holder.rfind('[');
                double index = -1;
                if (open != std::string::npos && holder.back() == ']' &&
                    XParseNumber(std::string_view(holder).substr(open + 1, holder.size() - open - 2),
                                 index) &&
                    index >= 0 && index < 2147483648.0 && index == std::floor(index))
                    m_Placeholders[{Q(NodeOf(holder)), static_cast<long>(index)}] = {a[1], edit.m_Side};
                continue;
            }
            RunEdit(text, edits.m_Line);
        }
        if (missing == 1)
            Warn(edits.m_Line, "reference " + owner + ": 1 edit ignored, its node does not exist: " + first);
        else if (missing)
            Warn(edits.m_Line, "reference " + owner + ": " + std::to_string(missing) +
                                   " edits ignored, their nodes do not exist: " + first + " and others");
    }
}

bool XReader::Placeholder(const std::string& plug, std::string* mapped, int* side)
{
    const size_t dot = plug.find('.');
    if (dot == std::string::npos)
        return false;
    const std::string attr = plug.substr(dot + 1);
    const size_t open = attr.find('[');
    if (open == std::string::npos || attr.back() != ']' ||
        (attr.compare(0, open, "phl") != 0 && attr.compare(0, open, "placeHolderList") != 0))
        return false;
    XNode* node = LookUp(plug.substr(0, dot));
    if (!node || node->m_TypeName != "reference")
        return false;
    if (!mapped)
        return true;
    double index = -1;
    if (!XParseNumber(std::string_view(attr).substr(open + 1, attr.size() - open - 2), index))
        return false;
    auto it = m_Placeholders.find({node->m_Name, static_cast<long>(index)});
    if (it == m_Placeholders.end())
        return false;
    *mapped = it->second.m_Plug;
    *side = it->second.m_Side;
    return true;
}

void XReader::ConnectPlaceholders()
{
    m_Resolving = true;
    for (const XPendingConnection& c : m_PlaceholderConnections)
    {
        std::string src = c.m_Src, dst = c.m_Dst, mapped;
        bool nextAvailable = c.m_NextAvailable;
        int side = 0;
        if (Placeholder(src, &mapped, &side))
            src = mapped;
        // Side 4 is a multi that takes the next free element (a shading group's dagSetMembers).
        if (Placeholder(dst, &mapped, &side))
        {
            dst = mapped;
            nextAvailable = nextAvailable || side == 4;
        }
        RunEdit("connectAttr " + Quote(src) + " " + Quote(dst) + (nextAvailable ? " -na" : "") +
                    (c.m_Force ? " -f" : "") + ";",
                c.m_Line);
    }
    m_Resolving = false;
}

// The flags of the commands read, short and long names; anything else is warned about once.
static const std::map<std::string_view, std::set<std::string_view>>& KnownFlags()
{
    static const std::map<std::string_view, std::set<std::string_view>> known = {
        {"createNode", {"-n", "-name", "-p", "-parent", "-s", "-shared", "-ss", "-skipSelect"}},
        {"setAttr", {"-type", "-typ", "-s", "-size", "-k", "-keyable", "-l", "-lock", "-cb", "-channelBox", "-ch",
                     "-capacityHint", "-ca", "-caching", "-av", "-alteredValue", "-c", "-clamp"}},
        {"connectAttr", {"-na", "-nextAvailable", "-f", "-force", "-l", "-lock", "-rd", "-referenceDest"}},
        {"disconnectAttr", {"-na", "-nextAvailable"}},
        {"parent", {"-a", "-absolute", "-add", "-addObject", "-nc", "-noConnections", "-nis", "-noInvScale", "-r",
                    "-relative", "-rm", "-removeObject", "-s", "-shape", "-w", "-world"}},
        {"select", {"-ne",  "-noExpand", "-r",   "-replace",   "-add", "-af",       "-addFirst",      "-all",
                    "-ado", "-allDagObjects", "-adn", "-allDependencyNodes", "-cl", "-clear", "-cc",
                    "-containerCentric", "-d", "-deselect", "-hi", "-hierarchy", "-sym", "-symmetry", "-sys",
                    "-symmetrySide", "-tgl", "-toggle", "-vis", "-visible"}},
        {"rename", {"-uid", "-uuid", "-is", "-ignoreShape"}},
        {"currentUnit", {"-l", "-linear", "-a", "-angle", "-t", "-time", "-f", "-fullName", "-ua",
                         "-updateAnimation"}},
        {"addAttr", {"-at",  "-attributeType", "-bt", "-binaryTag", "-ci", "-cachedInternally", "-ct", "-category",
                     "-dt",  "-dataType", "-dv", "-defaultValue", "-dcb", "-disconnectBehaviour", "-en", "-enumName",
                     "-fp",  "-fromPlugin", "-hxv", "-hasMaxValue", "-hnv", "-hasMinValue", "-hsx",
                     "-hasSoftMaxValue", "-hsn", "-hasSoftMinValue", "-h", "-hidden", "-im", "-indexMatters", "-is",
                     "-internalSet", "-k", "-keyable", "-ln", "-longName", "-max", "-maxValue", "-min", "-minValue",
                     "-m", "-multi", "-nn", "-niceName", "-nc", "-numberOfChildren", "-p", "-parent", "-pxy",
                     "-proxy", "-r", "-readable", "-sn", "-shortName", "-smx", "-softMaxValue", "-smn",
                     "-softMinValue", "-s", "-storable", "-uac", "-usedAsColor", "-uaf", "-usedAsFilename", "-uap",
                     "-usedAsProxy", "-ws", "-worldSpace", "-w", "-writable"}},
    };
    return known;
}

void XReader::CheckFlags(const XStatement& s)
{
    const std::string_view command = s.m_Tokens[0].m_Text;
    const auto known = KnownFlags().find(command);
    if (known == KnownFlags().end())
        return;
    for (const XToken& token : s.m_Tokens)
    {
        if (token.m_Kind != XToken::kFlag || known->second.count(token.m_Text))
            continue;
        const std::string flag = std::string(token.m_Text.substr(0, 40));
        if (!m_UnknownFlags.insert(std::string(command) + " " + flag).second)
            continue;
        // garbage can hold any number of them; a few lines say enough
        if (m_UnknownFlags.size() <= 5)
            Warn(s.m_Line, std::string(command) + ": unknown flag " + flag + " ignored");
        else if (m_UnknownFlags.size() == 6)
            Warn(s.m_Line, "more unknown flags ignored without a word");
    }
}

void XReader::Run(XTokenizer& tokenizer)
{
    m_TextSize = tokenizer.size();
    XStatement s;
    while (tokenizer.Next(s))
    {
        if (s.m_Tokens[0].m_Kind != XToken::kWord)
            continue;
        const std::string_view command = s.m_Tokens[0].m_Text;
        CheckFlags(s);
        if (command == "createNode")
            CreateNode(s);
        else if (command == "setAttr")
            SetAttr(s);
        else if (command == "connectAttr")
            ConnectAttr(s, true);
        else if (command == "disconnectAttr")
            ConnectAttr(s, false);
        else if (command == "parent")
            Parent(s);
        else if (command == "select")
            Select(s);
        else if (command == "rename")
            Rename(s);
        else if (command == "addAttr")
            AddAttr(s);
        else if (command == "currentUnit")
            CurrentUnit(s);
        else if (command == "file")
            File(s);
        else if (command == "requires" || command == "fileInfo" || command == "lockNode" ||
                 command == "relationship" || command == "dataStructure" || command == "workspace")
            continue;
        else if (m_UnknownCommands.insert(std::string(command)).second)
        {
            // Garbage makes a new "command" of every word; a few lines say enough.
            if (m_UnknownCommands.size() <= 5)
                Warn(s.m_Line, "unknown command " + std::string(command.substr(0, 40)) + " skipped");
            else if (m_UnknownCommands.size() == 6)
                Warn(s.m_Line, "more unknown commands skipped without a word");
        }
    }
    if (m_Renamed > 5)
        Warn(m_RenamedLine, std::to_string(m_Renamed - 5) + " more createNode names were taken; those nodes were renamed likewise");
    if (!tokenizer.error().empty())
        Warn(tokenizer.errorLine(), tokenizer.error() + "; the rest of the file is not read");
    ApplyEdits();
    ConnectPlaceholders();
}
namespace
{
// The statements only; the meshes are built after.
bool ReadStatements(XTokenizer& tokenizer, const std::string& name, XScene& scene, std::string& error)
{
    const std::string_view text = tokenizer.pending();
    if (text.empty())
    {
        error = "it is empty";
        return false;
    }
    if (text.compare(0, 4, "FOR4") == 0 || text.compare(0, 4, "FOR8") == 0)
    {
        error = "it is a Maya binary file; only Maya ASCII (.ma) files are read";
        return false;
    }
    if (text.compare(0, 6, "//Maya") != 0)
    {
        error = "it has no Maya ASCII header (a Maya ASCII file begins with //Maya)";
        return false;
    }
    scene.m_FileName = name;
    XSourceFile file;
    file.m_Name = name;
    file.m_Folder = scene.m_Folder;
    scene.m_Files.assign(1, file);
    XReadContext context;
    context.m_Open.push_back(RealPath(name));
    {
        XReader reader(scene, name, context, 0, "");
        reader.Run(tokenizer);
    }
    // Maya reads a file whole before it loads its references: their nodes come after the file's
    // own, each reference's before those of the next (one inside another right after it).
    std::stable_sort(scene.m_Nodes.begin(), scene.m_Nodes.end(),
                     [](const std::unique_ptr<XNode>& a, const std::unique_ptr<XNode>& b)
                     { return a->m_File < b->m_File; });
    return true;
}

std::string ReadError()
{
    return errno ? std::strerror(errno) : "a read error";
}
} // namespace

bool XReadSceneText(const std::string& text, const std::string& name, XScene& scene, std::string& error)
{
    XTokenizer tokenizer(text);
    if (!ReadStatements(tokenizer, name, scene, error))
        return false;
    XBuildMeshes(scene);
    return true;
}

bool XReadSceneFile(const std::string& path, XScene& scene, std::string& error, bool* notOpened, bool apiOnly)
{
    if (notOpened)
        *notOpened = true;
    // A folder opens as a stream and then fails to read; say what it is.
    struct stat info;
    const bool known = stat(path.c_str(), &info) == 0;
    if (known && S_ISDIR(info.st_mode))
    {
        error = std::strerror(EISDIR);
        return false;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = errno ? std::strerror(errno) : "it cannot be opened";
        return false;
    }
    if (notOpened)
        *notOpened = false;
    // Read in chunks as the statements are: the whole file is never held, and a file that grows
    // or shrinks meanwhile is read as far as it goes.
    const bool regular = known && S_ISREG(info.st_mode);
    XTokenizer tokenizer(in, regular ? static_cast<size_t>(info.st_size) : 0);
    if (tokenizer.readFailed())
    {
        error = ReadError();
        return false;
    }
    const size_t slash = path.find_last_of('/');
    scene.m_Folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    if (!ReadStatements(tokenizer, path, scene, error))
        return false;
    if (tokenizer.readFailed())
    {
        error = ReadError();
        return false;
    }
    XBuildMeshes(scene, apiOnly);
    return true;
}
