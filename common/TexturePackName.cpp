// The texture pack's name rule.
#include "common/TexturePackName.h"

std::string TexturePackName(const std::string& sceneName)
{
    // the rule works on the file's name, so that the pack never leaves the scene file's folder
    const size_t slash = sceneName.find_last_of('/');
    const size_t nameLength = slash == std::string::npos ? sceneName.size() : sceneName.size() - slash - 1;
    if (nameLength < 3)
        return sceneName + ".tex";
    return sceneName.substr(0, sceneName.size() - 3) + "tex";
}
