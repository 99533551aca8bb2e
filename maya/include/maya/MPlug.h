// One attribute of one node (an element of a multi, a child of a compound): its value and
// its connections.
#pragma once
#include <maya/MDGContext.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <string>

class MPlugArray;

class MPlug
{
public:
    MPlug() = default;
    MPlug(XNode* node, const std::string& path) : m_Node(node), m_Path(path) {}

    bool isNull() const { return m_Node == nullptr; }
    MObject node(MStatus* status = nullptr) const;
    MString name() const;        // "node.attr[2].child", short attribute names
    MString partialName() const; // "attr[2].child"

    // Numbers read through a type of their own fail on compounds and on plugs without a value
    // or default; bool, int and float accept any numeric value.
    MStatus getValue(float& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(double& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(int& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(bool& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MString& value, MDGContext& context = MDGContext::fsNormal) const;
    float asFloat(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    double asDouble(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    int asInt(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    bool asBool(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MString asString(MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;

    // The plugs at the other end of this plug's connections: its source when asDst, the
    // destinations it feeds when asSrc, in the order the connections were made.
    bool connectedTo(MPlugArray& plugs, bool asDst, bool asSrc, MStatus* status = nullptr) const;
    bool isConnected(MStatus* status = nullptr) const;

    bool isArray(MStatus* status = nullptr) const;
    bool isCompound(MStatus* status = nullptr) const;
    unsigned int numElements(MStatus* status = nullptr) const; // elements that hold data
    MPlug elementByLogicalIndex(unsigned int index, MStatus* status = nullptr) const;
    MPlug elementByPhysicalIndex(unsigned int position, MStatus* status = nullptr) const;
    unsigned int logicalIndex(MStatus* status = nullptr) const;
    unsigned int numChildren(MStatus* status = nullptr) const;
    MPlug child(unsigned int index, MStatus* status = nullptr) const;
    MPlug parent(MStatus* status = nullptr) const;

    bool operator==(const MPlug& other) const { return m_Node == other.m_Node && m_Path == other.m_Path; }
    bool operator!=(const MPlug& other) const { return !(*this == other); }

    const std::string& path() const { return m_Path; } // the library's own attribute path

private:
    XNode* m_Node = nullptr;
    std::string m_Path; // short names with element indices: "iog[0].og[1]", "cr"
};
