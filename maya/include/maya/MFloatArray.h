// A growable array of float.
#pragma once
#include <maya/XArray.h>

class MFloatArray : public XArray<float>
{
public:
    using XArray<float>::XArray;
};
