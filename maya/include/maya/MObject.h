// A handle on a node of the open scene; null when it names none.
#pragma once
#include <maya/MFn.h>

class XNode;

class MObject
{
public:
    MObject() = default;
    explicit MObject(XNode* node) : m_Node(node) {}

    bool isNull() const { return m_Node == nullptr; }
    MFn::Type apiType() const;            // kInvalid for a null object
    bool hasFn(MFn::Type type) const;     // the node's type is this one or derives from it
    const char* apiTypeStr() const;       // "kMesh", "kPointLight", ...; "kInvalid" for null
    bool operator==(const MObject& other) const { return m_Node == other.m_Node; }
    bool operator!=(const MObject& other) const { return m_Node != other.m_Node; }

    XNode* node() const { return m_Node; } // the library's own node behind the handle

    static const MObject kNullObj;

private:
    XNode* m_Node = nullptr;
};
