// The texture pack's name, derived from the scene file's name the same way by both programs.
#pragma once
#include <string>

// The scene name without its last three characters, then "tex" ("room.dat" -> "room.tex",
// "room.scene" -> "room.sctex", "abc" -> "tex"). A file name (the part after the last '/')
// shorter than three characters gets ".tex" appended instead ("o/ab" -> "o/ab.tex").
std::string TexturePackName(const std::string& sceneName);
