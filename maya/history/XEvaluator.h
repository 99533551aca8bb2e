// The evaluation of construction history: what it asks of the node store (XHistoryGraph),
// what a node's evaluate function is handed (XEvalContext), and the evaluator that serves one
// mesh shape (XHistoryEvaluator), each node's output once. The table of node types is in XRegistry.h.
#pragma once

#include "maya/history/XComponents.h"
#include "maya/history/XPolyMesh.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using XMatrix4 = std::array<double, 16>; // row-major, row vectors: translation in the last row

// What evaluation asks of the scene. Nodes are the store's own handles; plugs are the short
// names Maya writes in connections ("ip", "ip[2]", "out[1]", "o").
class XHistoryGraph
{
  public:
    using Node = const void*;

    virtual ~XHistoryGraph() = default;
    virtual std::string Type(Node node) const = 0; // as the file writes it ("polyCube")
    virtual std::string Name(Node node) const = 0;
    // Line of the statement that set attribute path on node, else of its createNode; 0 unknown.
    virtual int Line(Node node, const std::string& path) const = 0;
    // The node whose output is connected into node.plug, and that output's plug; null when none.
    virtual Node Source(Node node, const std::string& plug, std::string* sourcePlug) const = 0;
    // How many destinations node.plug feeds (decides whether a result may be handed over).
    virtual int Consumers(Node node, const std::string& plug) const = 0;
    // Element indices k of node.multi[k] that have an incoming connection or a value, ascending.
    virtual void Elements(Node node, const std::string& multi, std::vector<int>& out) const = 0;
    // Numbers of an attribute as the file wrote them, by path; null when unset. (The reader
    // converts only the attributes its own tables know, a mesh's vt and pt among them, and no
    // history node's: XEvalContext converts those.)
    virtual const std::vector<double>* Numbers(Node node, const std::string& path) const = 0;
    // The items of a string, stringArray or componentList attribute; false when unset.
    virtual bool Strings(Node node, const std::string& path, std::vector<std::string>& out) const = 0;
    // A sparse numeric multi ("tk", "vl[0].vt", "uvtk", polySplit's "e") by element index, as
    // written; elements of fewer than three numbers are padded with zeros.
    virtual void Offsets(Node node, const std::string& array, std::map<int, XVec3>& out) const = 0;
    // The world matrix of the DAG node behind node.plug (a shape's "wm[0]"), or of its parent
    // for "pm[k]" (parentMatrix); false when unknown.
    virtual bool WorldMatrix(Node node, const std::string& plug, XMatrix4& out) const = 0;
    // A mesh shape's own geometry as the file holds it, its pt tweaks applied, every UV set
    // kept. False with an empty reason when it holds none, with a reason when it is broken.
    virtual bool ShapeData(Node node, XPolyMesh& out, std::string& reason) const = 0;
    // The UV set names a mesh shape gives by set index (empty where unnamed), and its current set.
    virtual void ShapeUVSets(Node node, std::vector<std::string>& names, std::string& current) const = 0;
    // A mesh shape's pt tweaks by vertex, in centimetres.
    virtual void ShapeTweaks(Node node, std::map<int, XVec3>& out) const = 0;
    // The paths of every attribute set on node, as written ("c", "uvtk[3]"), in any order.
    virtual void SetPaths(Node node, std::vector<std::string>& out) const = 0;

    double m_LinearToCm = 1;                                // file linear unit to centimetres
    double m_AngleToRadians = 3.14159265358979323846 / 180; // file angle unit to radians
};

// How an attribute's written numbers become the values an operation uses. Conversion happens
// in XEvalContext alone, as the value is read.
enum class XUnit
{
    kNone,        // as written: counts, flags, fractions, and lengths Maya stores in cm (.tk, .ix)
    kLinear,      // file linear unit to centimetres
    kAngle,       // file angle unit to radians
    kMatrixLinear // a 4x4 matrix whose translation row is in the file's linear unit
};

// One attribute as operations name it: short and long names (files write either), and its unit.
struct XAttr
{
    const char* m_Short;
    const char* m_Long;
    XUnit m_Unit = XUnit::kNone;
    const char* m_Old = nullptr; // a name of older Maya versions ("sx" for "sw")
};

// Largest number of vertices, edges, faces or face corners an operation may make; beyond it
// the node is refused before anything is allocated. A result may still be as large as its
// inputs (a scanned mesh through a polyTweak). A 724 x 724 plane fits.
constexpr long long kMaxHistoryElements = 1LL << 21;

// Longest chain followed; beyond it (or round a loop) evaluation stops with a reason.
constexpr int kMaxHistoryDepth = 1000;

// The shape being served: its UV set names, current set and pt tweaks are its own, not those
// of other shapes fed by the same creator.
struct XShapeInfo
{
    XHistoryGraph::Node m_Node = nullptr;
    std::string m_Name;
    std::vector<std::string> m_UVSetNames; // by set index, empty where the shape names none
    std::string m_CurrentUVSet;            // empty when the shape names none
    std::map<int, XVec3> m_Tweaks;         // pt by vertex, centimetres
};

class XHistoryEvaluator;

// What one node's evaluate function sees. Accessors record the first fault (with the line of
// the attribute's statement); an evaluate function returns false once one is recorded, or
// after Fail.
class XEvalContext
{
  public:
    XEvalContext(XHistoryEvaluator& evaluator, XHistoryGraph::Node node, const std::string& outputPlug);

    const std::string& Name() const { return m_Name; }
    const std::string& Type() const { return m_Type; }
    const std::string& OutputPlug() const { return m_OutputPlug; } // "out[2]", "output"
    int OutputIndex() const;                                       // 2 for "out[2]", -1 without one
    const XShapeInfo& Shape() const;
    const XHistoryGraph& Graph() const;
    XHistoryGraph::Node Node() const { return m_Node; }

    // Attribute values, units converted. A value set but unusable is a fault; an unset one
    // gives the fallback.
    bool Has(const XAttr& attr) const;
    double Real(const XAttr& attr, double fallback);     // finite
    double Positive(const XAttr& attr, double fallback); // finite and > 0
    long long Count(const XAttr& attr, long long fallback, long long minimum,
                    long long maximum = kMaxHistoryElements);
    bool Flag(const XAttr& attr, bool fallback);
    XVec3 Vector(const XAttr& attr, const XVec3& fallback); // three finite numbers
    XVec2 Pair(const XAttr& attr, const XVec2& fallback);   // two finite numbers
    // A matrix set on the node, or the world matrix of what is connected to it ("mp" from a
    // shape's "wm"); identity when neither. Finite numbers only.
    XMatrix4 Matrix(const XAttr& attr);
    // A sparse float3 multi (tweaks), finite numbers only, by index of kind. Non-zero offsets on
    // an input whose numbering of that kind is ours are a fault.
    void Offsets(const XAttr& attr, std::map<int, XVec3>& out, XComponentKind kind = XComponentKind::kVertex);
    // A componentList of one kind, checked against count (the input mesh's count of that kind).
    // found tells whether the list names that kind at all. A list naming less than all of an
    // input whose numbering is ours is a fault; UV ids are the UV set's own concern.
    void Components(const XAttr& attr, XComponentKind kind, int count, std::vector<int>& out,
                    bool* found = nullptr);
    // A string attribute's first item, or the fallback.
    std::string String(const XAttr& attr, const std::string& fallback);
    // Attributes whose effect no file shows: one set away from its rest value is a fault
    // ("twist (twt) is not evaluated"). False once a fault is recorded.
    struct XRestValue
    {
        XAttr m_Attr;
        double m_Value;
    };
    bool AtRest(std::initializer_list<XRestValue> rests);

    // Inputs, evaluated recursively. Input copies (or hands over, when this node is its only
    // consumer) the mesh connected into plug; false and a fault when nothing is connected or
    // the upstream node fails.
    bool Input(const char* plug, XPolyMesh& out);
    bool HasInput(const char* plug) const;
    // The connected or set elements k of a multi input ("ip" for ip[k]), ascending.
    std::vector<int> Elements(const char* multi) const;
    bool Input(const char* multi, int k, XPolyMesh& out);

    // Records a fault about this node (the line is the node's, or that of attribute path).
    bool Fail(const std::string& reason, const char* path = nullptr);
    bool Ok() const { return m_Reason.empty(); }
    const std::string& Reason() const { return m_Reason; }
    int Line() const { return m_Line; }
    long long InputElements() const { return m_InputElements; } // summed over the inputs taken
    // The first input taken whose numbering is ours (XPolyMesh::m_NumberedBy), else empty.
    const std::string& InputNumberedBy() const { return m_InputNumberedBy; }
    const std::string& InputEdgesNumberedBy() const { return m_InputEdgesNumberedBy; }
    // The first input taken where some faces' first corners are ours (m_CornersNumberedBy).
    const std::string& InputCornersNumberedBy() const { return m_InputCornersNumberedBy; }
    // Data read from the file counts as an input: a scanned mesh may pass the element limit.
    void AddInputData(const XPolyMesh& data);
    // Whether every input taken held only finite points, UVs and normals: a node given such
    // inputs must give such a result.
    bool InputsFinite() const { return m_InputsFinite; }

  private:
    const std::vector<double>* Find(const XAttr& attr, std::string* path = nullptr) const;
    void FailAttr(const XAttr& attr, const std::string& what);

    XHistoryEvaluator& m_Evaluator;
    XHistoryGraph::Node m_Node;
    // The node that numbered the input's components of kind by a rule of ours, else empty.
    const std::string& NumberedBy(XComponentKind kind) const;
    void FailNumbering(const XAttr& attr, const char* what, const std::string& by);

    std::string m_Name, m_Type, m_OutputPlug, m_Reason, m_InputNumberedBy, m_InputEdgesNumberedBy,
        m_InputCornersNumberedBy;
    int m_Line = 0;
    long long m_InputElements = 0;
    bool m_InputsFinite = true;
};

// A mesh shape's own touches on what it receives: its pt tweaks, then its UV set names by
// index and its current set (when it names one that the mesh has).
void ApplyShapeOwn(const std::vector<std::string>& names, const std::string& current,
                   const std::map<int, XVec3>& tweaks, XPolyMesh& mesh);

// Evaluates whatever feeds one mesh shape's inMesh, each (node, output plug) once.
class XHistoryEvaluator
{
  public:
    // shape may be null for evaluating single outputs (Output, Take) for no shape in particular.
    XHistoryEvaluator(const XHistoryGraph& graph, XHistoryGraph::Node shape);

    // The served shape's geometry: its history, then its own pt tweaks, its UV set names and
    // current set. False with the failing node, reason and line set.
    bool Evaluate(XPolyMesh& out);

    // The mesh node.plug gives; null with the failure recorded. The result stays owned here.
    const XPolyMesh* Output(XHistoryGraph::Node node, const std::string& plug);
    // As Output, but hands the result over when nothing else will ask for it.
    bool Take(XHistoryGraph::Node node, const std::string& plug, XPolyMesh& out);

    const XHistoryGraph& Graph() const { return m_Graph; }
    const XShapeInfo& Shape() const { return m_Shape; }

    const std::string& FailedNode() const { return m_FailedNode; } // the first node that failed
    const std::string& Reason() const { return m_Reason; }         // follows the node's name
    int FailedLine() const { return m_FailedLine; }

  private:
    friend class XEvalContext;
    using Key = std::pair<XHistoryGraph::Node, std::string>;

    bool Fail(const std::string& node, const std::string& reason, int line);
    bool Run(XHistoryGraph::Node node, const std::string& plug, XPolyMesh& out);
    bool Prepare(XHistoryGraph::Node node, const std::string& plug);

    const XHistoryGraph& m_Graph;
    XShapeInfo m_Shape;
    std::map<Key, std::unique_ptr<XPolyMesh>> m_Done;
    std::map<Key, int> m_Taken; // hand-overs so far, to keep results others still need
    std::set<Key> m_Active;     // on the path being evaluated: a repeat is a loop
    std::string m_FailedNode, m_Reason;
    int m_FailedLine = 0;
};
