// A handle that outlives changes to the scene, and a hash code of the node it names.
#pragma once
#include <maya/MObject.h>

#include <cstdint>

class MObjectHandle
{
public:
    MObjectHandle() = default;
    MObjectHandle(const MObject& object) : m_Object(object) {}

    MObject object() const { return m_Object; }
    bool isValid() const { return !m_Object.isNull(); }
    bool isAlive() const { return !m_Object.isNull(); }
    // Equal for handles of one node; two nodes may share a code.
    unsigned int hashCode() const
    {
        uintptr_t p = reinterpret_cast<uintptr_t>(m_Object.node());
        return static_cast<unsigned int>(p ^ (p >> 32));
    }
    bool operator==(const MObjectHandle& other) const { return m_Object == other.m_Object; }
    bool operator!=(const MObjectHandle& other) const { return m_Object != other.m_Object; }

private:
    MObject m_Object;
};
