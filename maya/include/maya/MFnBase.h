// The base of every function set: the object it is attached to.
#pragma once
#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

class MFnBase
{
public:
    MFnBase() = default;
    virtual ~MFnBase() = default;

    virtual MFn::Type type() const { return MFn::kBase; } // the type this set serves
    bool hasObj(MFn::Type type) const;
    bool hasObj(const MObject& object) const; // the object has this set's type
    MObject object(MStatus* status = nullptr) const;
    // Attaches the set; an object of another type leaves it detached and fails.
    MStatus setObject(const MObject& object);

protected:
    MObject m_Object;
};
