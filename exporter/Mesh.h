// The mesh writer: one MESH record per instance of a polygon mesh, in world space, and the
// world matrix of a DAG node, which the light writer uses as well.
#pragma once
#include <fstream>

class MMatrix;
class MObject;

// The records of every instance of node; nothing for an intermediate object.
void OutputMesh(std::ofstream& out, const MObject& node);

// L(node) * L(first parent) * ... * L(root): with Maya's row vectors (p * M) it carries
// coordinates of node's children into world space.
MMatrix BuildTransform(const MObject& node);
