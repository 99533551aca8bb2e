// Follows a mesh's construction history upstream to a creator or a shape with data, and
// replays the pass-through nodes in between (groupParts, polyTweak, tweak, polySoftEdge,
// transformGeometry). The node store is seen through XHistoryGraph, so the walk needs no
// particular scene representation.
#pragma once

#include "maya/history/XPrimitives.h"

#include <string>

// What the walk asks of the scene. Nodes are the store's own handles.
class XHistoryGraph
{
  public:
    using Node = const void*;

    virtual ~XHistoryGraph() = default;
    virtual std::string Type(Node node) const = 0; // as the file writes it ("polyCube")
    virtual std::string Name(Node node) const = 0;
    // The node whose output is connected into node.plug (short names: "ip", "ig",
    // "ip[0].ig", "gi"), or null.
    virtual Node Input(Node node, const std::string& plug) const = 0;
    // Numeric attributes set on the node, by the short name written, in the file's units
    // (scaled here by the factors below).
    virtual void Attrs(Node node, XHistoryAttrs& out) const = 0;
    // A sparse float3 multi ("tk", "vl[0].vt", "pt") by element index, in centimetres.
    virtual void Offsets(Node node, const std::string& array,
                         std::map<int, std::array<double, 3>>& out) const = 0;
    // The items of a string or componentList attribute ("ic", "ics"); empty when unset.
    virtual void Strings(Node node, const std::string& path, std::vector<std::string>& out) const = 0;
    // A mesh shape's own geometry from the file, its pt tweaks added. False with an empty
    // reason when it holds none, false with a reason when it is broken.
    virtual bool MeshData(Node node, XPolyData& out, std::string& reason) const = 0;

    double m_LinearToCm = 1;                                // file linear unit to centimetres
    double m_AngleToRadians = 3.14159265358979323846 / 180; // file angle unit to radians
};

struct XHistoryResult
{
    bool m_Ok = false;
    XPolyData m_Data;
    std::string m_Node;   // when not ok: the first node not evaluated, or the one refused
    std::string m_Reason; // when not ok: why, to follow the node's name in a warning
};

// Longest chain followed; beyond it (or round a loop) the walk stops with a reason.
constexpr int kMaxHistoryDepth = 1000;

bool IsHistoryPassThrough(const std::string& nodeType);

// The geometry of a mesh shape whose inMesh is connected: its history evaluated, then the
// shape's own pt tweaks. Unsupported nodes give m_Reason "is not evaluated".
XHistoryResult EvaluateMeshHistory(const XHistoryGraph& graph, XHistoryGraph::Node mesh);
