// The table of evaluated node types: one row per type.
#include "maya/history/XRegistry.h"

#include "maya/history/XOperations.h"

namespace
{
using K = XPlugKind;
using C = XCornerStarts;

const std::vector<XNodeEvaluator> g_Evaluators = {
    // creators
    {"polyCube", {}, EvaluatePolyCube},
    {"polyPlane", {}, EvaluatePolyPlane},
    {"polySphere", {}, EvaluatePolySphere},
    {"polyCylinder", {}, EvaluatePolyCylinder},
    {"polyCone", {}, EvaluatePolyCone},
    {"polyTorus", {}, EvaluatePolyTorus},
    {"polyPipe", {}, EvaluatePolyPipe},
    // shapes and pass-through steps
    {"mesh", {{"i", K::kMesh}}, EvaluateMeshShape, C::kKeep},
    {"polyTweak", {{"ip", K::kMesh}}, EvaluatePolyTweak, C::kKeep},
    {"tweak", {{"ip[0].ig", K::kMesh}}, EvaluateTweak, C::kKeep},
    {"groupParts", {{"ig", K::kMesh}}, EvaluateGroupParts, C::kKeep},
    {"polySoftEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySoftEdge, C::kKeep},
    {"transformGeometry", {{"ig", K::kMesh}}, EvaluateTransformGeometry, C::kKeep},
    // modelling operations
    {"polyExtrudeFace", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyExtrudeFace, C::kOwnRule},
    {"polyExtrudeEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyExtrudeEdge, C::kOwnRule},
    {"polyMergeVert", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMergeVert},
    {"polyNormal", {{"ip", K::kMesh}}, EvaluatePolyNormal, C::kKeep},
    // topology
    {"deleteComponent", {{"ig", K::kMesh}}, EvaluateDeleteComponent, C::kOwnRule},
    {"polyUnite", {{"ip", K::kMeshMulti}, {"im", K::kMatrixMulti}}, EvaluatePolyUnite},
    {"polySeparate", {{"ip", K::kMesh}}, EvaluatePolySeparate},
    // UVs
    {"polyTweakUV", {{"ip", K::kMesh}}, EvaluatePolyTweakUV, C::kKeep, true},
    {"polyMapDel", {{"ip", K::kMesh}}, EvaluatePolyMapDel},
    {"polyFlipUV", {{"ip", K::kMesh}}, EvaluatePolyFlipUV, C::kKeep},
    {"polyMapCut", {{"ip", K::kMesh}}, EvaluatePolyMapCut},
    {"polyPlanarProj", {{"ip", K::kMesh}, {"ix", K::kMatrix}}, EvaluatePolyPlanarProj},
    {"polyLayoutUV", {{"ip", K::kMesh}}, EvaluatePolyLayoutUV},
    {"polyMapSew", {{"ip", K::kMesh}}, EvaluatePolyMapSew},
    {"polyMapSewMove", {{"ip", K::kMesh}}, EvaluatePolyMapSewMove},
    {"polyMergeUV", {{"ip", K::kMesh}}, EvaluatePolyMergeUV},
    // modelling operations
    {"polySplit", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySplit},
    {"polySplitRing", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySplitRing},
    {"polyCloseBorder", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyCloseBorder},
    {"polyMirror", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMirror},
    {"polyAppend", {{"ip", K::kMesh}}, EvaluatePolyAppend},
    {"polySmoothFace", {{"ip", K::kMesh}}, EvaluatePolySmoothFace},
    {"polyAutoProj", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyAutoProj},
    {"polySmooth", {{"ip", K::kMesh}}, EvaluatePolySmoothFace},
    {"polyMoveVertex", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMoveVertex, C::kKeep},
    {"polyMoveEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMoveEdge, C::kKeep},
    {"polyMoveFace", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMoveFace, C::kKeep},
    {"polyCollapseEdge", {{"ip", K::kMesh}}, EvaluatePolyCollapseEdge},
    {"polyCollapseF", {{"ip", K::kMesh}}, EvaluatePolyCollapseFacet},
    {"polyPoke", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyPoke},
    {"polyCut", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyCut},
    {"polyExtrudeVertex", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyExtrudeVertex},
    {"polyWedgeFace", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyWedgeFace},
    // chip-offs, bevels and bridges
    {"polyChipOff", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyChipOff},
    {"polyBevel3", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyBevel3},
    {"polyBridgeEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyBridgeEdge},
    {"polySplitEdge", {{"ip", K::kMesh}}, EvaluatePolySplitEdge},
    {"polySewEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySewEdge},
    {"polySplitVert", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySplitVert},
    // triangles and quads, and the creators no scene here holds
    {"polyTriangulate", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyTriangulate},
    {"polyQuad", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyQuad},
    {"polyPrism", {}, EvaluatePolyPrism},
    // booleans and deformers
    {"polyBoolOp", {{"ip", K::kMeshMulti}, {"im", K::kMatrixMulti}}, EvaluatePolyBoolOp},
    {"polyCBoolOp", {{"ip", K::kMeshMulti}, {"im", K::kMatrixMulti}}, EvaluatePolyBoolOp},
    {"polyBoolean", {{"ip", K::kMeshMulti}, {"im", K::kMatrixMulti}}, EvaluatePolyBoolOp},
    {"cluster", {{"ip[0].ig", K::kMesh}, {"ma", K::kMatrix}}, EvaluateCluster, C::kKeep},
    {"softMod", {{"ip[0].ig", K::kMesh}, {"ma", K::kMatrix}}, EvaluateSoftMod, C::kKeep},
    // round projections, and the creators users' files hold but ours do not
    {"polyCylProj", {{"ip", K::kMesh}, {"ix", K::kMatrix}}, EvaluatePolyCylProj},
    {"polySphProj", {{"ip", K::kMesh}, {"ix", K::kMatrix}}, EvaluatePolySphProj},
    {"polyDisc", {}, EvaluatePolyDisc},
    {"polyHelix", {}, EvaluatePolyHelix},
    // edges deleted on their own
    {"polyDelEdge", {{"ip", K::kMesh}}, EvaluatePolyDelEdge},
    // the old bevel
    {"polyBevel", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyBevel},
    // offset edge loops and connected vertices
    {"polyDuplicateEdge", {{"ip", K::kMesh}}, EvaluatePolyDuplicateEdge},
    {"polyConnectComponents", {{"ip", K::kMesh}}, EvaluatePolyConnectComponents},
};
} // namespace

const XNodeEvaluator* FindNodeEvaluator(const std::string& type)
{
    for (const XNodeEvaluator& e : g_Evaluators)
        if (type == e.m_Type)
            return &e;
    return nullptr;
}

const std::vector<XNodeEvaluator>& NodeEvaluators()
{
    return g_Evaluators;
}
