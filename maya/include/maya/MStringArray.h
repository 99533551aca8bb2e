// A growable array of MString.
#pragma once
#include <maya/XArray.h>
#include <maya/MString.h>

class MStringArray : public XArray<MString>
{
public:
    using XArray<MString>::XArray;
};
