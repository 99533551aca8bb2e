// The steps of a chain that keep its topology: tweaks, object groups, soft edges, a matrix.
#pragma once

#include "maya/history/XPolyMesh.h"

// polySoftEdge: an edge whose two faces meet at more than maxAngle (radians) between their
// normals becomes hard, otherwise soft. edges = null means every edge; border edges turn soft.
void SoftenByAngle(XPolyMesh& mesh, double maxAngle, const std::vector<int>* edges);

// groupParts: the listed faces join the object group named by groupId (merged when it exists).
void AddFaceGroup(XPolyMesh& mesh, const std::string& groupId, const std::vector<int>& faces);
