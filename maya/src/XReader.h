// Reads a Maya ASCII file into a scene: runs its statements against the node store.
#pragma once
#include <string>

class XScene;

// Fills scene (holding only the default nodes) from the file and the files it references,
// each in its namespace. False, with a one-line reason, when the file cannot be read or is no
// Maya ASCII file; everything inside the files that cannot be turned into data, a reference
// that cannot be read included, is warned about and skipped.
bool XReadSceneFile(const std::string& path, XScene& scene, std::string& error);
// The same over text in memory; name stands for the file in warnings, and references are
// looked for from the current folder.
bool XReadSceneText(const std::string& text, const std::string& name, XScene& scene, std::string& error);
