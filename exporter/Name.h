// Node names as the scene file writes them: one token each.
#pragma once
#include <string>

class MString;

// name with every white-space character replaced by '_', and "_" for an empty name: the
// scene file's readers split at white space and take every token by its position.
std::string SceneName(const MString& name);
