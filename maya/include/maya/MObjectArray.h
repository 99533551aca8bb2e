// A growable array of MObject.
#pragma once
#include <maya/XArray.h>
#include <maya/MObject.h>

class MObjectArray : public XArray<MObject>
{
public:
    using XArray<MObject>::XArray;
};
