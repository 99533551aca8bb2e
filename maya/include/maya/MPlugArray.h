// A growable array of MPlug.
#pragma once
#include <maya/XArray.h>
#include <maya/MPlug.h>

class MPlugArray : public XArray<MPlug>
{
public:
    using XArray<MPlug>::XArray;
};
