// A growable array of double.
#pragma once
#include <maya/XArray.h>

class MDoubleArray : public XArray<double>
{
public:
    using XArray<double>::XArray;
};
