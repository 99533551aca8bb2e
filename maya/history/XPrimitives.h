// Polygon data that Maya's primitive creators (polyCube, polyPlane, polySphere, polyCylinder,
// polyCone, polyTorus) build from their attributes, and the pass-through steps of a history
// chain (tweaks, soft edges by angle, a matrix, object groups). Standard library only.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct XPolyEdge
{
    int m_From;
    int m_To;
    bool m_Smooth; // false = hard edge
};

struct XFaceGroup
{
    std::string m_Id;         // the groupId node that names the object group
    std::vector<int> m_Faces; // ascending, no repeats
};

// One mesh as the file would hold it with history deleted.
struct XPolyData
{
    std::vector<std::array<double, 3>> m_Points; // object space, centimetres
    std::vector<XPolyEdge> m_Edges;              // in Maya's edge order
    std::vector<int> m_FaceCounts;               // corners per face
    std::vector<int> m_FaceVerts; // corner vertices, face after face; counter-clockwise seen from outside
    std::vector<int> m_FaceEdges; // per corner, the edge to the next corner: e >= 0 forward, -e-1 reversed
    std::vector<std::array<double, 2>> m_UVs; // the "map1" set
    std::vector<int> m_FaceUVs;               // per corner, or empty when there are no UVs
    std::vector<XFaceGroup> m_Groups;
};

// The values of one history node's attributes as the file gave them, by the name written.
class XHistoryAttrs
{
  public:
    void Set(const std::string& name, std::vector<double> values);
    // First of the names that is present; null when none is.
    const std::vector<double>* Find(const char* shortName, const char* longName,
                                    const char* oldName = nullptr) const;

  private:
    std::map<std::string, std::vector<double>> m_Values;
};

// Largest number of vertices, edges, faces or face corners a creator may make; beyond it the
// attributes are refused before anything is allocated. A 724 x 724 plane still fits, and the
// largest mesh allowed takes some hundred megabytes while it is built.
constexpr long long kMaxPrimitiveElements = 1LL << 21;

bool IsPrimitiveCreator(const std::string& nodeType);

// linearToCm and angleToRadians convert the file's units (1 and pi/180 for cm and degrees).
// On failure out is empty and reason says which attribute is wrong.
bool BuildPrimitive(const std::string& nodeType, const XHistoryAttrs& attrs, double linearToCm,
                    double angleToRadians, XPolyData& out, std::string& reason);

// polyTweak .tk / tweak .vl[0].vt: offsets by vertex index; indices past the mesh are ignored.
void AddPointOffsets(XPolyData& data, const std::map<int, std::array<double, 3>>& offsets);

// polySoftEdge: an edge whose two faces meet at more than maxAngle (radians) between their
// normals becomes hard, otherwise soft. edges = null means every edge; border edges turn soft.
void SoftenByAngle(XPolyData& data, double maxAngle, const std::vector<int>* edges);

// transformGeometry: points as row vectors times a row-major 4x4 matrix (translation in the
// last row), as Maya writes matrices.
void TransformPoints(XPolyData& data, const std::array<double, 16>& matrix);

// Expands componentList strings of one kind ("f", "e", "vtx") into sorted unique indices below
// count; strings of other kinds are skipped. "f[*]" is every index.
bool ParseComponents(const std::vector<std::string>& items, const std::string& kind, int count,
                     std::vector<int>& out, std::string& reason);

// groupParts: the listed faces join the object group named by groupId (merged when it exists).
void AddFaceGroup(XPolyData& data, const std::string& groupId, const std::vector<int>& faces);

// Every index in range, every face edge joining its two corners: true for creator output and
// what a source shape's data must satisfy before pass-through steps run on it.
bool CheckPolyData(const XPolyData& data, std::string& reason);
