// A growable array of MPoint.
#pragma once
#include <maya/XArray.h>
#include <maya/MPoint.h>

class MPointArray : public XArray<MPoint>
{
public:
    using XArray<MPoint>::XArray;
};
