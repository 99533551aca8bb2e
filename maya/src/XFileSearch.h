// Finding a file whose path was written on another machine: referenced scenes and, as a last
// resort, file textures.
#pragma once
#include <string>

// folder is a scene's folder ending in '/', "" for the current one. The first regular file of:
// the path as written; the path relative to folder; then the written path's tails (the path
// without its drive, without its first component, ... down to the base name), longest first,
// each below folder and then below each of its ancestors, nearest first, up to eight up.
bool XFindFile(const std::string& written, const std::string& folder, std::string& found);
// The tails only.
bool XFindByTails(const std::string& written, const std::string& folder, std::string& found);
