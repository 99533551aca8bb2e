// Function set of every node: its name, type and plugs.
#pragma once
#include <maya/MFnBase.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

class MFnDependencyNode : public MFnBase
{
public:
    MFnDependencyNode() = default;
    explicit MFnDependencyNode(const MObject& object, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kDependencyNode; }
    MString name(MStatus* status = nullptr) const;     // with its namespace, without DAG path
    MString typeName(MStatus* status = nullptr) const; // the file's node type ("mesh", "blinn")
    // By long or short name ("color", "c", "colorR", "cr", "iog[0].og[1]"); fails for an
    // attribute the node does not have ("colorA").
    MPlug findPlug(const MString& attribute, MStatus* status = nullptr) const;
    MPlug findPlug(const MString& attribute, bool wantNetworkedPlug, MStatus* status = nullptr) const;
    bool hasAttribute(const MString& attribute, MStatus* status = nullptr) const;
    bool isFromReferencedFile(MStatus* status = nullptr) const { return status ? (*status = MS::kSuccess, false) : false; }
};
