// polyExtrudeFace and polyExtrudeEdge on the editable mesh, in Maya's numbering, and the box
// of an extrude's input components that Maya stores in the node (.cbn/.cbx).
#pragma once

#include "maya/history/XComponents.h"
#include "maya/history/XEvaluator.h"

#include <string>
#include <vector>

struct XExtrudeSettings
{
    bool m_KeepFacesTogether = true; // faces sharing an edge move as one piece
    XVec3 m_LocalTranslate{0, 0, 0}; // world units; z along the normal
    XVec3 m_LocalScale{1, 1, 1};     // about the piece's centre, in its own frame
    XVec3 m_Translate{0, 0, 0};      // world units
    double m_Offset = 0;             // world units, the outline moved inwards
    XMatrix4 m_World = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // object to world
    double m_SmoothingAngle = 30 * 3.14159265358979323846 / 180;       // radians; new edges below it are soft
    bool m_Sides = true; // false for a chip-off: the pieces come away with no side faces
};

// Extrudes the faces (sorted, unique, in range). Each face keeps its index and becomes the
// cap; a side quad is appended for each edge on a piece's outline. False with a reason, mesh
// unchanged, for what Maya's numbering is not known for here.
//
// Numbering, as the stored boxes and later tweaks of real scenes show it: every vertex of a
// piece gets a copy, appended in the order the piece's faces (ascending) first reach it along
// their edges, each edge giving its stored start before its end; the originals that only the
// piece used are then removed and later vertices move down. Then, corner by corner of the
// faces in order, each outline edge's side quad makes the rising edges it lacks and its cap
// edge (direction kept), each inner edge a copy for the cap; the inner originals go and later
// edges move down. Pieces are taken in turn, in the order of their lowest faces. A closed
// piece keeps its originals under a shell of its faces turned inwards, appended after the side
// quads; so does every face of an open mesh, its shell numbered before the side quads. ours
// (when given) tells whether some order of what was made is ours, not shown by any scene: the
// new edges and faces of interleaved pieces, a closed piece's shell. shellStartsOurs tells
// whether an open mesh got a shell (faces F .. 2F - 1 of the F it had), where each of its faces
// starts and the UV ids being ours and the rest Maya's.
bool ExtrudeFaces(XPolyMesh& mesh, const std::vector<int>& faces, const XExtrudeSettings& settings,
                  std::string& reason, bool* ours = nullptr, bool* shellStartsOurs = nullptr);

// With m_Sides off (a chip-off) the same copies are made, outline edges the rest of the mesh no
// longer uses go with the vertices only the pieces used, and no side quad is added.
//
// Extrudes border edges (sorted, unique, in range): a copy of each of their vertices, appended
// in the order the edges (ascending) reach them, start before end; then one quad per edge.
bool ExtrudeEdges(XPolyMesh& mesh, const std::vector<int>& edges, const XExtrudeSettings& settings,
                  std::string& reason);

// The world box of the listed components (vertices of faces or edges, or vertices) under world;
// false when the list is empty.
bool ComponentBox(const XPolyMesh& mesh, XComponentKind kind, const std::vector<int>& items,
                  const XMatrix4& world, XVec3& lo, XVec3& hi);

// Whether a computed box agrees with a stored one. Matching boxes in real scenes agree to a
// few millionths of their size, wrong numbering differs by a percent or more; the tolerance
// sits between, with room for single precision far from the origin.
bool BoxesAgree(const XVec3& lo, const XVec3& hi, const XVec3& storedLo, const XVec3& storedHi);

// The stored box of the extrude node behind context against its input mesh: false with a
// fault recorded when they disagree; true when they agree or the node stores none.
bool CheckStoredBox(XEvalContext& context, const XPolyMesh& input);
