// The light writer: one LIGHT record per light node, at the world position of its transform.
#pragma once
#include <fstream>

class MObject;

// node must be a light (its apiType one of the light shapes); intermediate objects write nothing.
void OutputLight(std::ofstream& out, MObject& node);
