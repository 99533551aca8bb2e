// Rendering helpers; here only the file a file texture node reads its image from.
#pragma once
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

class MRenderUtil
{
public:
    // The path of the image file that fileNode (a file texture) reads, found where MImage
    // finds it; fails, leaving texturePath untouched, when no such file exists.
    static MStatus exactFileTextureName(const MObject& fileNode, MString& texturePath);
};
