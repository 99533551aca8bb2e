// A growable array of MVector.
#pragma once
#include <maya/XArray.h>
#include <maya/MVector.h>

class MVectorArray : public XArray<MVector>
{
public:
    using XArray<MVector>::XArray;
};
