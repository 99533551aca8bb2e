// A mesh's geometry as the API hands it out, and where it comes from: the shape's own data
// in the file, or the construction history feeding its inMesh.
#pragma once
#include <map>
#include <string>
#include <vector>

class XNode;
class XScene;

struct XUVSet
{
    std::string m_Name;
    std::vector<float> m_U, m_V;
    std::vector<int> m_CornerUV; // per corner, -1 for none
};

struct XMeshData
{
    std::vector<double> m_Points;     // x y z per vertex, centimetres
    std::vector<int> m_FaceStart;     // polygon f has corners m_FaceStart[f] .. m_FaceStart[f + 1] - 1
    std::vector<int> m_CornerVertex;
    std::vector<int> m_CornerNormal;
    std::vector<float> m_Normals;     // x y z per normal
    std::vector<XUVSet> m_UVSets;
    int m_CurrentUVSet = -1;          // -1: the mesh has no UV set
    int m_NumEdges = 0;
    std::map<std::string, std::vector<int>> m_HistoryGroups; // groupId name -> faces, from groupParts upstream
    // History numbered the faces by a rule of ours: the shape's own face lists, in Maya's
    // numbering, do not apply, and its groups come from m_HistoryGroups alone.
    bool m_FacesNumberedByUs = false;

    int numPolygons() const { return m_FaceStart.empty() ? 0 : static_cast<int>(m_FaceStart.size()) - 1; }
    int numVertices() const { return static_cast<int>(m_Points.size() / 3); }
    int numNormals() const { return static_cast<int>(m_Normals.size() / 3); }
    const XUVSet* uvSet(const std::string* name) const; // the current set for null
};

// Reads the mesh data that the file stores on the shape itself. False with a reason
// ("face 3 uses edge 40 of 12") when it is inconsistent; warnings that do not stop it go to
// notes ("2 holes dropped from face outlines"). Without normals, m_Normals and m_CornerNormal
// stay empty: history computes its own once its chain has run.
bool XReadMeshAttributes(const XNode& mesh, XMeshData& data, std::string& reason,
                         std::vector<std::string>& notes, bool normals = true);

// Computes the normals of data from its faces: corners of one vertex share a normal across
// soft edges. softEdge[e] tells whether edge e is soft; cornerEdge[c] is the edge leaving
// corner c; locked[c] (may be empty) holds a user normal per corner, or a value >= 1e19.
void XComputeNormals(XMeshData& data, const std::vector<unsigned char>& softEdge, const std::vector<int>& cornerEdge,
                     const std::vector<float>& locked);

// Fills every mesh of the scene with its data, warning once for each mesh that gets none.
// releaseFaces: a shape's face records are freed once its mesh is built and no history can
// read them (see XReadSceneFile's apiOnly).
void XBuildMeshes(XScene& scene, bool releaseFaces = false);
