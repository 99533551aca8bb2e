// The places where a file texture's image is looked for.
#include "XTextureFile.h"

#include "XFileSearch.h"

#include <sys/stat.h>

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to an image passes, while a folder of that name does
    // not.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> TextureFileCandidates(const std::string& written, const std::string& sceneFolder)
{
    std::vector<std::string> out = {written};
    // The one empty candidate returned here is turned down by IsRegularFile.
    if (written.empty())
        return out;
    const bool absolute =
        written[0] == '/' || written[0] == '\\' || (written.size() > 1 && written[1] == ':');
    // The parts are joined with no separator added, so a non-empty sceneFolder must end in one.
    const std::string folder = sceneFolder.empty() ? "./" : sceneFolder;
    if (!absolute)
        out.push_back(folder + written);
    // Windows paths keep '\' or lose it (a drive letter without separators), so cut at all three.
    const size_t cut = written.find_last_of("/\\:");
    const std::string base = cut == std::string::npos ? written : written.substr(cut + 1);
    if (base.empty())
        return out;
    // All four places in the scene's folder come before those one folder up: "C:\tex\wood.png"
    // with "/p/scenes/" gives "/p/scenes/wood.png" first and "/p/scenes/../textures/wood.png"
    // last. A bare relative name repeats the candidate already added beside the scene.
    for (const char* up : {"", "../"})
        for (const char* sub : {"", "sourceimages/", "images/", "textures/"})
            out.push_back(folder + up + sub + base);
    return out;
}

bool FindTextureFile(const std::string& written, const std::string& sceneFolder, std::string& found)
{
    for (const std::string& path : TextureFileCandidates(written, sceneFolder))
        if (IsRegularFile(path))
        {
            found = path;
            return true;
        }
    return XFindByTails(written, sceneFolder, found);
}
