// Construction history for the scene's meshes: the evaluation XBuildMeshes calls for a mesh
// whose inMesh is connected.
#pragma once
#include <memory>
#include <string>

class XHistoryGraph;
class XNode;
class XPolyMesh;
class XScene;
struct XMeshData;

// Evaluates what feeds mesh's inMesh, then the mesh's own pt tweaks, UV set names and current
// set. False with a reason naming the first node not evaluated ("construction history
// (polyExtrudeFace1) is not evaluated"); line is that of the attribute at fault, or 0 when the
// fault is not one attribute's.
bool XEvaluateHistory(const XScene& scene, const XNode& mesh, XMeshData& data, std::string& reason,
                      int& line);

// The mesh that node.plug gives ("polyTweak1" "out"), evaluated for shape (null: for no
// shape, so no shape's set names or tweaks apply). For tools that check a node's input
// against what the file stores. False with reason as XEvaluateHistory gives it.
bool XEvaluateOutput(const XScene& scene, const XNode& node, const std::string& plug, const XNode* shape,
                     XPolyMesh& out, std::string& reason);

// The scene's node store as history evaluation sees it, for tools that evaluate single nodes.
std::unique_ptr<XHistoryGraph> XMakeHistoryGraph(const XScene& scene);
