// Function set of DAG nodes: parents (one per instance), children, intermediate flag and the
// node's own transformation matrix.
#pragma once
#include <maya/MFnDependencyNode.h>
#include <maya/MMatrix.h>

class MFnDagNode : public MFnDependencyNode
{
public:
    MFnDagNode() = default;
    explicit MFnDagNode(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kDagNode; }
    unsigned int parentCount(MStatus* status = nullptr) const; // 0 for a node under the world
    MObject parent(unsigned int i, MStatus* status = nullptr) const; // parent of instance i
    unsigned int childCount(MStatus* status = nullptr) const;
    MObject child(unsigned int i, MStatus* status = nullptr) const;
    unsigned int instanceCount(bool total, MStatus* status = nullptr) const;
    bool isInstanced(bool indirect = true, MStatus* status = nullptr) const;
    bool isIntermediateObject(MStatus* status = nullptr) const;
    MString fullPathName(MStatus* status = nullptr) const; // "|group1|pCube1", by first parents
    // Local matrix, in centimetres and radians: the composite transform of a transform or
    // joint node, the identity for any other DAG node.
    MMatrix transformationMatrix(MStatus* status = nullptr) const;
};
