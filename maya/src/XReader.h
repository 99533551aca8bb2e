// Reads a Maya ASCII file into a scene: runs its statements against the node store.
#pragma once
#include <string>

class XScene;

// Fills scene (holding only the default nodes) from the file and the files it references,
// each in its namespace. False, with the reason in error ("No such file or directory", "it is
// empty"), when the file cannot be opened or read or is no Maya ASCII file; *notOpened tells
// the first case from the others. Everything inside the files that cannot be turned into data,
// a reference that cannot be read included, is warned about and skipped. apiOnly: the scene
// will be read through the API alone, which hands out the built meshes and never their face
// records, so those are freed as soon as nothing else can read them.
bool XReadSceneFile(const std::string& path, XScene& scene, std::string& error, bool* notOpened = nullptr,
                    bool apiOnly = false);
// The same over text in memory; name stands for the file in warnings, and references are
// looked for from the current folder.
bool XReadSceneText(const std::string& text, const std::string& name, XScene& scene, std::string& error);
