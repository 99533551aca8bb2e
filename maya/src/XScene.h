// The library's scene: nodes with their types, attributes and DAG parents, and the
// connections between their plugs.
#pragma once
#include <maya/MFn.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct XMeshData;

// A node type the library knows: its API code and name, and the type it derives from.
struct XNodeType
{
    const char* m_Name;    // as the file writes it ("mesh", "blinn")
    MFn::Type m_Api;
    const char* m_ApiName; // "kMesh"
    const char* m_Parent;  // the type it derives from, nullptr for the root
    bool m_Dag;
};

// Looks a file type name up; unknown names give the generic unknown type (DAG or not).
const XNodeType& XFindNodeType(const std::string& name, bool dag);
const XNodeType* XFindNodeTypeByApi(MFn::Type api);
const std::vector<XNodeType>& XNodeTypes();

enum class XUnitKind
{
    kNone,
    kLinear, // file unit to centimetres
    kAngle   // file unit to radians
};

// What the library knows of one attribute of a node type family.
struct XAttrInfo
{
    const char* m_Short;
    const char* m_Long;
    XUnitKind m_Unit;
    std::vector<double> m_Default;     // empty: no numeric default
    std::vector<const char*> m_Children; // short names of a numeric compound's children
};

// One attribute value as the file set it.
struct XAttrValue
{
    std::vector<double> m_Numbers;      // numbers and bools (1/0)
    std::vector<std::string> m_Strings; // string, stringArray and componentList items
    std::string m_Type;                 // the -type given, empty for plain numbers
    bool m_IsString = false;
    unsigned long m_Serial = 0;         // later values win over earlier ones of a compound
    int m_Line = 0;                     // of the setAttr that gave it
};

// Elements of a numeric multi (vt, ed, uvst[0].uvsp, pt), dense by index.
struct XNumberArray
{
    unsigned int m_Width = 0;       // numbers per element, fixed by the first element set
    std::vector<double> m_Values;   // m_Width per element
    std::vector<unsigned char> m_Set;
    size_t m_Present = 0;           // elements actually set
    int m_Line = 0;                 // of the last setAttr that set elements
    size_t size() const { return m_Set.size(); }
    const double* element(size_t i) const { return &m_Values[i * m_Width]; }
};

// One polygon record of a mesh's face list, a view into the list's store: its m_NumEdges
// signed edges (-k is edge k-1 reversed), then for each UV set named, by ascending set index,
// the set, the number of ids and the UV id per corner.
struct XFaceRecord
{
    const int* m_Data = nullptr;
    size_t m_Size = 0;
    int m_NumEdges = 0;
    int m_Holes = 0; // hole loops met (and dropped)
    bool m_Set = false;

    const int* edges() const { return m_Data; }
    // Position of the first UV set's entry; an entry at p holds m_Data[p + 1] ids from p + 2.
    size_t firstUVs() const { return static_cast<size_t>(m_NumEdges); }
    size_t nextUVs(size_t p) const { return p + 2 + static_cast<size_t>(m_Data[p + 1]); }
};

// A mesh's face records, every one's ints in one array: a million faces are common, and one
// allocation per face cost more than reading them.
class XFaceList
{
    struct XFace
    {
        size_t m_Offset = 0;
        unsigned m_Size = 0;
        int m_NumEdges = 0;
        int m_Holes = 0;
        bool m_Set = false;
    };

public:
    // Room for the records of one statement, kept by the reader from one statement to the next.
    class XStage
    {
        friend class XFaceList;
        std::vector<XFace> m_Faces;
        size_t m_Start = 0;
    };

    size_t size() const { return m_Faces.size(); }
    bool empty() const { return m_Faces.empty(); }
    XFaceRecord operator[](size_t f) const
    {
        const XFace& face = m_Faces[f];
        return {m_Data.data() + face.m_Offset, face.m_Size, face.m_NumEdges, face.m_Holes, face.m_Set};
    }
    bool isSet(size_t f) const { return m_Faces[f].m_Set; }

    // The records of one statement are staged, their ints at the end of the store: Begin starts
    // one, Append, EndEdges, AddHole and SetUVs fill it; Commit puts them in place from face
    // first on, Discard drops them (a broken statement changes nothing).
    void Begin(XStage& stage);
    void Reserve(size_t ints) { m_Data.reserve(ints); }
    void Append(int value) { m_Data.push_back(value); }
    void EndEdges(XStage& stage)
    {
        stage.m_Faces.back().m_NumEdges = static_cast<int>(m_Data.size() - stage.m_Faces.back().m_Offset);
    }
    void AddHole(XStage& stage) { ++stage.m_Faces.back().m_Holes; }
    // The ids of one set for the staged record, replacing the ones given before.
    void SetUVs(XStage& stage, int set, const int* ids, int count);
    // Whether the ids of this set would go after all the staged record holds: they can then
    // be appended as they are read.
    bool UVsGoLast(const XStage& stage, int set) const;
    static size_t Staged(const XStage& stage) { return stage.m_Faces.size(); }
    void Commit(XStage& stage, size_t first);
    void Discard(XStage& stage);
    // Frees the records once the mesh built from them is all that will be read: a million
    // faces hold some 60 MB here. Reading them after is a programmer error.
    void Release();
    bool released() const { return m_Released; }

  private:
    void Compact();

    std::vector<XFace> m_Faces;
    std::vector<int> m_Data;
    size_t m_Garbage = 0; // ints of records replaced since
    bool m_Released = false;
};

class XNode
{
public:
    std::string m_Name;       // with namespace, without DAG path
    std::string m_TypeName;   // as the file wrote it
    const XNodeType* m_Type = nullptr;
    int m_Line = 0;           // of its createNode, 0 for default nodes
    int m_File = 0;           // the file that made it: its place in the scene's m_Files
    bool m_Default = false;
    std::vector<XNode*> m_Parents; // instance i's parent is m_Parents[i]
    std::vector<XNode*> m_Children;

    std::map<std::string, XAttrValue> m_Attrs;   // by short-name path ("c", "iog[0].og[1].gcl")
    std::map<std::string, XNumberArray> m_Arrays; // by path without the last index ("vt")
    XFaceList m_Faces;                            // .fc elements
    std::map<std::string, std::string> m_Dynamic; // addAttr long -> short names
    std::unique_ptr<XMeshData> m_Mesh;            // built when the scene has been read

    bool hasFn(MFn::Type type) const;
    // The attribute known for this node's type by long or short name, or null.
    const XAttrInfo* findAttr(const std::string& name) const;
    // The numeric compound that has this child (short name), with the child's position.
    const XAttrInfo* findCompoundOf(const std::string& child, size_t& index) const;
    // The short form of one path component name ("translate" -> "t"); unknown names as given.
    std::string shortName(const std::string& name) const;
    // Numeric value of a plug path: as set, else through its compound parent, else the
    // default. False when the plug has none.
    bool numbers(const std::string& path, std::vector<double>& out) const;
    const XAttrValue* value(const std::string& path) const;
    bool intermediate() const;
};

// A node's name as messages give it: quoted when a namespace's colon would read as the
// message's own separator ("mesh 'CHAIR:legs': ...").
std::string XQuoteName(const std::string& name);

struct XConnection
{
    XNode* m_Src;
    std::string m_SrcPath; // canonical plug paths
    XNode* m_Dst;
    std::string m_DstPath;
};

// A file read into the scene: the opened one, or a file it references.
struct XSourceFile
{
    std::string m_Name;   // as found
    std::string m_Folder; // ending in '/', "" for the current folder
    double m_LinearUnit = 1.0;
    double m_AngleUnit = 3.14159265358979323846 / 180.0;
};

class XScene
{
public:
    XScene(); // the default nodes of every scene

    static XScene& Current();   // the open scene, created on first use
    static void Reset();        // a fresh scene with the default nodes
    static void Release();      // no scene at all

    XNode* Create(const std::string& type, const std::string& name, int line, bool isDefault = false);
    XNode* Find(const std::string& name, int* instance = nullptr) const; // name, ":name" or |a|b path
    bool AddParent(XNode* child, XNode* parent, std::string& error); // refuses cycles
    void RemoveParents(XNode* child);
    std::string UniqueName(const std::string& base) const;

    // A destination has one source: false (and nothing changed) when dst already has another
    // one, unless force replaces it.
    bool Connect(XNode* src, const std::string& srcPath, XNode* dst, const std::string& dstPath, bool force = false);
    void Disconnect(XNode* src, const std::string& srcPath, XNode* dst, const std::string& dstPath);
    unsigned int NextAvailable(XNode* dst, const std::string& dstMulti) const;

    // Indexed queries: none scans every connection.
    const XConnection* SourceOf(const XNode* dst, const std::string& dstPath) const; // null when unconnected
    size_t CountFrom(const XNode* src, const std::string& srcPath) const;
    // The connections leaving or entering a node, in the order they were made.
    std::vector<const XConnection*> ConnectionsFrom(const XNode* src) const;
    std::vector<const XConnection*> ConnectionsTo(const XNode* dst) const;
    // The elements k of dst.multi[k] that have an incoming connection, ascending.
    void ConnectedElements(const XNode* dst, const std::string& multi, std::vector<int>& out) const;

    void Warn(const std::string& message); // one line on standard error, kept for tests
    // "robot.ma:120", where the node was created; the file alone for default nodes.
    std::string Where(const XNode& node) const;
    const XSourceFile& FileOf(const XNode& node) const;

    std::vector<std::unique_ptr<XNode>> m_Nodes; // in iteration order
    std::multimap<std::string, XNode*> m_ByName;
    std::vector<XConnection> m_Connections;      // in the order they were made
    std::vector<std::string> m_Warnings;
    std::vector<XSourceFile> m_Files; // the opened file first, then referenced ones as read
    std::string m_FileName;   // as given to open
    std::string m_Folder;     // of the file, "" for the current folder
    unsigned long m_Serial = 0;
    double m_LinearUnit = 1.0;                     // the opened file's linear unit in centimetres
    double m_AngleUnit = 3.14159265358979323846 / 180.0; // the opened file's angle unit in radians

private:
    static std::unique_ptr<XScene> ms_Current;

    void IndexConnections();
    void Index(size_t i);
    // Destination plug -> position in m_Connections; source plug -> how many leave it; node ->
    // positions of its connections out and in; multi plug -> next free element.
    std::map<std::pair<const XNode*, std::string>, size_t> m_ByDestination;
    std::map<std::pair<const XNode*, std::string>, size_t> m_SourceCount;
    std::unordered_map<const XNode*, std::vector<size_t>> m_From, m_To;
    std::map<std::pair<const XNode*, std::string>, unsigned int> m_NextElement;
};
