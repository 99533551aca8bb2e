// The search for files named by paths of the author's machine: a project keeps its own layout
// below some folder, so the written path's tails are tried below the scene and its ancestors.
#include "XFileSearch.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace
{
const int kLevels = 8;    // ancestors tried above the scene's folder
const size_t kParts = 64; // components of a written path looked at, from its end

bool IsFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsAbsolute(const std::string& path)
{
    return path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
}

// The written path's tails, longest first. Windows paths keep '\' or '/', and "Maya//assets"
// marks a project folder: every run of separators is one. A drive, "." and ".." are no folder
// of the project.
std::vector<std::string> Tails(const std::string& written)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < written.size())
    {
        size_t end = written.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = written.size();
        const std::string part = written.substr(start, end - start);
        const bool drive = parts.empty() && start == 0 && part.size() == 2 && part[1] == ':';
        if (!part.empty() && part != "." && part != ".." && !drive)
            parts.push_back(part);
        start = end + 1;
    }
    if (parts.size() > kParts)
        parts.erase(parts.begin(), parts.end() - static_cast<std::ptrdiff_t>(kParts));
    std::vector<std::string> tails;
    for (size_t first = 0; first < parts.size(); ++first)
    {
        std::string tail = parts[first];
        for (size_t k = first + 1; k < parts.size(); ++k)
            tail += "/" + parts[k];
        tails.push_back(tail);
    }
    return tails;
}

// Folders above folder that exist: no more than its real path has.
int Ancestors(const std::string& folder)
{
    char real[PATH_MAX];
    if (!realpath(folder.empty() ? "." : folder.c_str(), real))
        return 0;
    int depth = 0;
    for (const char* c = real; *c; ++c)
        depth += *c == '/' && c[1] != '\0';
    return depth < kLevels ? depth : kLevels;
}
// "scenes/../../../Maya/assets/chair.ma" as "../assets/chair.ma": warnings name the file.
std::string Shortest(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path shorter = path[0] == '/' ? std::filesystem::weakly_canonical(path, error)
                                                         : std::filesystem::relative(path, ".", error);
    return error || shorter.empty() ? path : shorter.string();
}
} // namespace

bool XFindByTails(const std::string& written, const std::string& folder, std::string& found)
{
    const std::vector<std::string> tails = Tails(written);
    if (tails.empty())
        return false;
    // A longer tail is the stronger match: "assets/chair.ma" two folders up beats a "chair.ma"
    // of the same name beside the scene.
    const int levels = Ancestors(folder);
    for (const std::string& tail : tails)
    {
        std::string base = folder;
        for (int level = 0; level <= levels; ++level, base += "../")
            if (IsFile(base + tail))
            {
                found = Shortest(base + tail);
                return true;
            }
    }
    return false;
}

bool XFindFile(const std::string& written, const std::string& folder, std::string& found)
{
    if (written.empty())
        return false;
    if (IsFile(written))
    {
        found = written;
        return true;
    }
    if (!IsAbsolute(written) && IsFile(folder + written))
    {
        found = folder + written;
        return true;
    }
    return XFindByTails(written, folder, found);
}
