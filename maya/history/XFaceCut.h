// Cutting one face in two along a new edge between two of its corners: the step polySplit and
// polySplitRing repeat, in the numbering Maya gives it.
#pragma once

#include "maya/history/XPolyMesh.h"

// Cuts face f along a new edge from its corner a to its corner b (vertex ids; not neighbours).
// The edge a -> b is appended; f keeps the part that runs from b to a in its corner order and
// the part from a to b becomes a new face at the end, in every group f is in. The new edge is
// soft when the two parts' normals differ by less than maxAngle (radians). Returns the new
// face, or -1 (nothing changed) when a or b is not a corner of f or they are neighbours.
int CutFace(XPolyMesh& mesh, int f, int a, int b, double maxAngle);
