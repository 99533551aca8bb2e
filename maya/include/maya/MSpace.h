// Coordinate spaces of geometry queries; kObject (2) is the mesh's own space.
#pragma once

class MSpace
{
public:
    enum Space
    {
        kInvalid = 0,
        kTransform = 1,
        kPreTransform = 2,
        kPostTransform = 3,
        kWorld = 4,
        kObject = kPreTransform
    };
};
