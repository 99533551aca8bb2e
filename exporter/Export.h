// The whole export as sceneexport runs it: a Maya scene in, a scene file and its texture pack
// out, both or neither.
#pragma once
#include <fstream>
#include <string>

// Empties both registries and their counters, so that numbering starts again from 1.
void ResetRegistries();

// Every record of the open scene, in the program's order: the material records, then the mesh
// and light records in node order, then a final line break. The texture registry must be filled
// already (DoTextures).
void OutputRecords(std::ofstream& out);

// Opens the Maya scene `input` in the started library; false with one line in `error`. The
// glTF export opens its scenes so too.
bool OpenMayaScene(const std::string& input, std::string& error);

// Opens the Maya scene `input` in the started library and writes the scene file `output` and
// the texture pack beside it, with fresh registries. Both go to temporaries first and are put
// in place, the pack first, only once both are complete. False with one line in `error` (and
// the files that were there left as they were) when anything fails.
bool ExportScene(const std::string& input, const std::string& output, std::string& error);
