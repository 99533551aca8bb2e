// Visits the nodes of the open scene: the default nodes first, in their fixed creation order,
// then the file's nodes in the order of their createNode statements.
#pragma once
#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <vector>

class MItDependencyNodes
{
public:
    // kInvalid (0) visits every node; any other filter the nodes that have that type
    // (kLambert: Lambert and every shader derived from it; kLight: every light shape).
    explicit MItDependencyNodes(MFn::Type filter = MFn::kInvalid, MStatus* status = nullptr);

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MObject item(MStatus* status = nullptr) const; // null when done
    MObject thisNode(MStatus* status = nullptr) const { return item(status); }
    MStatus reset();
    MStatus reset(MFn::Type filter);

private:
    std::vector<XNode*> m_Nodes; // taken when the iterator is made or reset
    unsigned int m_Index = 0;
    MFn::Type m_Filter = MFn::kInvalid;
};
