// sceneexport's glTF 2.0 output: the open Maya scene as a .gltf with its buffer and images
// beside it, or as one .glb.
#pragma once
#include "exporter/gltf/GltfDocument.h"

#include <string>

// Writes the scene opened by MFileIO to output; binary for .glb. Warnings go to the standard
// error stream, one line each; on failure nothing was replaced and failed names the file.
XGltfResult WriteGltf(const std::string& output, bool binary, std::string& failed);

// The whole run for a glTF output, with the scene file's messages and exit statuses: the
// Maya library started with program, input opened, output written. The exit status.
int ExportGltf(const char* program, const std::string& input, const std::string& output, bool binary);
