// Where the image of a file texture node lies: the search that both MImage and MRenderUtil use.
#pragma once
#include <string>
#include <vector>

// Where a texture path may be found, in the order to try: as written, beside the scene, then
// its base name in the scene's folder and the usual image folders beside it and one folder up.
std::vector<std::string> TextureFileCandidates(const std::string& written, const std::string& sceneFolder);
bool IsRegularFile(const std::string& path);
// The first candidate that is a file; failing all, the written path's tails below the scene's
// folder and its ancestors (XFindByTails). False when there is none.
bool FindTextureFile(const std::string& written, const std::string& sceneFolder, std::string& found);
