// A growable array of MFloatVector.
#pragma once
#include <maya/XArray.h>
#include <maya/MFloatVector.h>

class MFloatVectorArray : public XArray<MFloatVector>
{
public:
    using XArray<MFloatVector>::XArray;
};
