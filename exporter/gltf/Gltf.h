// sceneexport's glTF 2.0 output: the open Maya scene as a .gltf with its buffer and images
// beside it, or as one .glb.
#pragma once
#include "exporter/gltf/GltfDocument.h"

#include <string>

// Writes the scene opened by MFileIO to output; binary for .glb. Warnings go to the standard
// error stream, one line each; on failure nothing was replaced and failed names the file.
XGltfResult WriteGltf(const std::string& output, bool binary, std::string& failed);

// The whole export to glTF, with the scene file's messages: input opened and output written,
// in a run of the Maya library that the caller started. False with the line to print in
// error, the scene file's lines ("Could not open file ...", "Could not write output file ...").
bool ExportGltf(const std::string& input, const std::string& output, bool binary, std::string& error);
