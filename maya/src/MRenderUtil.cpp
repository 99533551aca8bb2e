// The image file of a file texture node, by the same search as MImage::readFromTextureNode.
#include <maya/MRenderUtil.h>

#include "XScene.h"
#include "XTextureFile.h"

MStatus MRenderUtil::exactFileTextureName(const MObject& fileNode, MString& texturePath)
{
    const XNode* node = fileNode.node();
    if (!node || !node->hasFn(MFn::kFileTexture))
        return MS::kInvalidParameter;
    const XAttrValue* name = node->value("ftn");
    if (!name || name->m_Strings.empty() || name->m_Strings[0].empty())
        return MS::kNotFound;
    std::string path;
    if (!FindTextureFile(name->m_Strings[0], XScene::Current().FileOf(*node).m_Folder, path))
        return MS::kNotFound;
    texturePath = MString(path);
    return MS::kSuccess;
}
