// The texture pack's name, derived from the scene file's name the same way by both programs.
#pragma once
#include <string>

// The scene name without its last three characters, then "tex" ("room.dat" -> "room.tex",
// "room.scene" -> "room.sctex"). A name shorter than three characters gets ".tex" appended.
std::string TexturePackName(const std::string& sceneName);
