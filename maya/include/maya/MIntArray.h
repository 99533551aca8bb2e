// A growable array of int.
#pragma once
#include <maya/XArray.h>

class MIntArray : public XArray<int>
{
public:
    using XArray<int>::XArray;
};
