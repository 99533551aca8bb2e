// The material writer, PHONG, LAMBERT and BLINN records from Maya's shaders, and the
// material registry, which maps a shader's name to its material number.
#pragma once
#include <map>
#include <ostream>
#include <string>

class MFnDependencyNode;
class MString;

extern std::map<std::string, unsigned int> g_MaterialToID_Map;
extern unsigned int mat_id_gen; // the last material number handed out; never reset

unsigned int GetMaterialID(const MString& name); // 0 = not registered (or empty)

// Every Lambert, Blinn and Phong shader in iteration order; other Lambert-derived shaders
// get no record and no number.
void OutputMaterials(std::ostream& out);

// One colour line of shader: the attribute's R, G, B, A plugs and the number of a file
// texture connected to it. "color" is always written as a 0.6 grey, whatever the shader
// holds: the format's fixed diffuse, which the viewer multiplies a texture by.
bool OutputMaterialColor(std::ostream& out, MFnDependencyNode& shader, std::string attribute);
