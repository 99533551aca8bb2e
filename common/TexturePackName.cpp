// The texture pack's name rule.
#include "common/TexturePackName.h"

std::string TexturePackName(const std::string& sceneName)
{
    if (sceneName.size() < 3)
        return sceneName + ".tex";
    return sceneName.substr(0, sceneName.size() - 3) + "tex";
}
