// Construction history for the scene's meshes: the evaluator XBuildMeshes calls for a mesh
// whose inMesh is connected.
#pragma once
#include <string>

class XNode;
class XScene;
struct XMeshData;

// Follows the chain from source (feeding a mesh's inMesh through sourcePlug) to a primitive
// creator or a shape with data. False with a reason naming the first node not evaluated:
// "construction history (polyExtrudeFace1) is not evaluated".
bool XEvaluateHistory(const XScene& scene, const XNode& source, const std::string& sourcePlug,
                      XMeshData& data, std::string& reason);
