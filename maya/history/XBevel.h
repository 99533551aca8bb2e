// polyBevel3's and polyBevel's chamfers on the editable mesh, by a construction of ours.
#pragma once

#include "maya/history/XEvaluator.h"

#include <string>
#include <vector>

struct XBevelSettings
{
    bool m_AsFraction = true; // m_Amount is a fraction of half the shortest edge a new vertex slides
                              // along (a ten-thousandth short, as Maya's)
    double m_Amount = 0.5;    // else a width in m_Space's units
    XMatrix4 m_Space = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // where widths are measured
    double m_SmoothingAngle = 30 * 3.14159265358979323846 / 180; // radians; new edges below it are soft
    long long m_Segments = 1;    // strips across each chamfer; above 1 they follow a round profile
    bool m_MergeMeeting = false; // slides from both ends of an edge that a fraction of 1 brings
                                 // together become one, at its middle
};

// Bevels the edges (sorted, unique, of a manifold mesh): each vertex of a bevelled edge slides
// the width along the unbevelled edges beside it (or along both bevelled edges of a corner
// between two), each edge becomes a chamfer face and each vertex of three or more a patch face.
// On a border the border keeps its vertices: a bevelled border edge becomes a strip. Faces keep
// their indices; chamfers follow in edge order, then patches in vertex order; new vertices are
// appended and the vertices left unused go. With more segments each chamfer is a strip of quads
// whose rows lie on a quarter ellipse from one end's slide to the other, tangent to both faces
// (a quarter circle where they meet square); a face at a bevelled edge's end takes the profile's
// points between its two slides. False with a reason, mesh unchanged, for what is not evaluated
// (a corner with two unbevelled edges in a row between bevelled ones; with more segments, a
// border, a corner of three bevelled edges, an end among more than three edges).
// ours (when given) tells whether the numbering is ours: it is Maya's only for every edge of a
// closed mesh whose vertices each end three (a bevelled box), and then the UV ids are still ours.
bool BevelEdges(XPolyMesh& mesh, const std::vector<int>& edges, const XBevelSettings& settings,
                std::string& reason, bool* ours = nullptr);
