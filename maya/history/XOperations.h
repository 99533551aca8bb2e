// The evaluate functions of the node types in XRegistry.cpp's table, by the file that
// defines them. Only the registry includes this.
#pragma once

#include "maya/history/XRegistry.h"

// XCreatorBox.cpp
bool EvaluatePolyCube(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyPlane(XEvalContext& context, XPolyMesh& out);
// XCreatorSphere.cpp
bool EvaluatePolySphere(XEvalContext& context, XPolyMesh& out);
// XCreatorRound.cpp
bool EvaluatePolyCylinder(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyCone(XEvalContext& context, XPolyMesh& out);
// XCreatorTorus.cpp
bool EvaluatePolyTorus(XEvalContext& context, XPolyMesh& out);
// XPassThrough.cpp
bool EvaluateMeshShape(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyTweak(XEvalContext& context, XPolyMesh& out);
bool EvaluateTweak(XEvalContext& context, XPolyMesh& out);
bool EvaluateGroupParts(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolySoftEdge(XEvalContext& context, XPolyMesh& out);
bool EvaluateTransformGeometry(XEvalContext& context, XPolyMesh& out);
// XExtrude.cpp
bool EvaluatePolyExtrudeFace(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyExtrudeEdge(XEvalContext& context, XPolyMesh& out);
// XMergeVert.cpp
bool EvaluatePolyMergeVert(XEvalContext& context, XPolyMesh& out);
// Selected vertices within distance of each other in world space merge (exactly two always,
// with alwaysTwo); false with a reason, the mesh in no state to use, when the result is unsound.
bool MergeCloseVertices(XPolyMesh& mesh, const std::vector<int>& selected, const XMatrix4& world, double distance,
                        bool alwaysTwo, std::string& reason);
// XNormal.cpp
bool EvaluatePolyNormal(XEvalContext& context, XPolyMesh& out);
// The faces (in range) run the other way from their first corner; userNormals turns their
// locked normals too.
void ReverseFaces(XPolyMesh& mesh, const std::vector<int>& faces, bool userNormals);
// XSplit.cpp
bool EvaluatePolySplit(XEvalContext& context, XPolyMesh& out);
// XSplitRing.cpp
bool EvaluatePolySplitRing(XEvalContext& context, XPolyMesh& out);
// XCloseBorder.cpp
bool EvaluatePolyCloseBorder(XEvalContext& context, XPolyMesh& out);
// XCreatorPipe.cpp
bool EvaluatePolyPipe(XEvalContext& context, XPolyMesh& out);
// XDeleteComponent.cpp
bool EvaluateDeleteComponent(XEvalContext& context, XPolyMesh& out);
// Merges the faces on both sides of each edge (ascending, in range), each merged face in place
// of its lowest; the edges go, and so do the candidate vertices (by index) left without an edge,
// and the winged ones (by index; null for the candidates) left between just two. False with a
// reason, mesh in no state to use, where the faces merged have no one outline.
bool MergeAcrossEdges(XPolyMesh& mesh, const std::vector<int>& edges, std::vector<char> candidate,
                      std::string& reason, const std::vector<char>* winged = nullptr);
// XPolyUnite.cpp
bool EvaluatePolyUnite(XEvalContext& context, XPolyMesh& out);
// XPolySeparate.cpp
bool EvaluatePolySeparate(XEvalContext& context, XPolyMesh& out);
// XUVEdits.cpp
int UVSetOf(XEvalContext& context, const XPolyMesh& mesh); // uvSetName, else the current set
bool EvaluatePolyTweakUV(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyMapDel(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyFlipUV(XEvalContext& context, XPolyMesh& out);
// XMapCut.cpp
bool EvaluatePolyMapCut(XEvalContext& context, XPolyMesh& out);
// The UVs of set shared across the edges come apart at both ends of each; new ids are appended
// in Maya's order. False when the cut met a vertex whose numbering no file shows; doubtful, when
// given, then lists the ids in doubt there (the UVs that part and the ids made for them).
bool CutUVs(XPolyMesh& mesh, int set, const std::vector<int>& edges, std::vector<int>* doubtful = nullptr);
// XProjection.cpp
// Rows are the axes of a frame turned by r (radians) in Maya's XYZ order, row vectors:
// p * Rx * Ry * Rz.
std::array<XVec3, 3> RotationXYZ(const XVec3& r);
bool EvaluatePolyPlanarProj(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyAutoProj(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyCylProj(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolySphProj(XEvalContext& context, XPolyMesh& out);
// XUVLayout.cpp
bool EvaluatePolyLayoutUV(XEvalContext& context, XPolyMesh& out);
// The UV shells of the faces in set packed into the square by the node's layout attributes
// (l, sc, ps, se, fr, rbf); the set is marked when they moved.
bool LayOutShells(XEvalContext& context, XPolyMesh& out, int set, const std::vector<int>& faces);
// XMapSew.cpp
bool EvaluatePolyMapSew(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyMapSewMove(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyMergeUV(XEvalContext& context, XPolyMesh& out);
// XMirror.cpp
bool EvaluatePolyMirror(XEvalContext& context, XPolyMesh& out);
// XAppend.cpp
bool EvaluatePolyAppend(XEvalContext& context, XPolyMesh& out);
// XSmooth.cpp
bool EvaluatePolySmoothFace(XEvalContext& context, XPolyMesh& out);
// XMove.cpp
// The world matrix stored when the node was made (ix), else the live one (mp).
XMatrix4 StoredWorldMatrix(XEvalContext& context);
// Whether m's 3x3 part is a rotation, so that world-space lengths and angles are those of
// object space.
bool KeepsLengths(const XMatrix4& m);
bool EvaluatePolyMoveVertex(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyMoveEdge(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyMoveFace(XEvalContext& context, XPolyMesh& out);
// XCollapse.cpp
bool EvaluatePolyCollapseEdge(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyCollapseFacet(XEvalContext& context, XPolyMesh& out);
// XPoke.cpp
bool EvaluatePolyPoke(XEvalContext& context, XPolyMesh& out);
// XCut.cpp
bool EvaluatePolyCut(XEvalContext& context, XPolyMesh& out);
// XExtrude.cpp: chip-offs
bool EvaluatePolyChipOff(XEvalContext& context, XPolyMesh& out);
// XBevel.cpp
bool EvaluatePolyBevel3(XEvalContext& context, XPolyMesh& out);
// XBridge.cpp
bool EvaluatePolyBridgeEdge(XEvalContext& context, XPolyMesh& out);
// XSplitEdge.cpp
bool EvaluatePolySplitEdge(XEvalContext& context, XPolyMesh& out);
// Faces on either side of each listed edge (in range) stop sharing it; border edges are left.
// ours tells that the new numbering rests on a rule no scene here shows (branches, several
// chains, several new vertices at one). False with a reason, the mesh in no state to use, when
// the result is unsound.
bool SplitEdges(XPolyMesh& mesh, const std::vector<int>& edges, bool& ours, std::string& reason);
// XSewEdge.cpp
bool EvaluatePolySewEdge(XEvalContext& context, XPolyMesh& out);
// XSplitVert.cpp
bool EvaluatePolySplitVert(XEvalContext& context, XPolyMesh& out);
// XCreatorRound.cpp
bool EvaluatePolyPrism(XEvalContext& context, XPolyMesh& out);
// XTriangulate.cpp
bool EvaluatePolyTriangulate(XEvalContext& context, XPolyMesh& out);
bool EvaluatePolyQuad(XEvalContext& context, XPolyMesh& out);
// XBoolean.cpp (polyBoolOp, polyCBoolOp, polyBoolean)
bool EvaluatePolyBoolOp(XEvalContext& context, XPolyMesh& out);
// XDeformers.cpp
bool EvaluateCluster(XEvalContext& context, XPolyMesh& out);
bool EvaluateSoftMod(XEvalContext& context, XPolyMesh& out);
// XCreatorDisc.cpp
bool EvaluatePolyDisc(XEvalContext& context, XPolyMesh& out);
// XCreatorHelix.cpp
bool EvaluatePolyHelix(XEvalContext& context, XPolyMesh& out);
// XExtrudeVertex.cpp
bool EvaluatePolyExtrudeVertex(XEvalContext& context, XPolyMesh& out);
// XWedgeFace.cpp
bool EvaluatePolyWedgeFace(XEvalContext& context, XPolyMesh& out);
// XDeleteComponent.cpp: polyDelEdge
bool EvaluatePolyDelEdge(XEvalContext& context, XPolyMesh& out);
// XBevel.cpp: the old polyBevel
bool EvaluatePolyBevel(XEvalContext& context, XPolyMesh& out);
// XDuplicateEdge.cpp
bool EvaluatePolyDuplicateEdge(XEvalContext& context, XPolyMesh& out);
// XConnectComponents.cpp
bool EvaluatePolyConnectComponents(XEvalContext& context, XPolyMesh& out);
