// The table of evaluated node types: one row per type.
#include "maya/history/XRegistry.h"

#include "maya/history/XOperations.h"

namespace
{
using K = XPlugKind;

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
    {"mesh", {{"i", K::kMesh}}, EvaluateMeshShape},
    {"polyTweak", {{"ip", K::kMesh}}, EvaluatePolyTweak},
    {"tweak", {{"ip[0].ig", K::kMesh}}, EvaluateTweak},
    {"groupParts", {{"ig", K::kMesh}}, EvaluateGroupParts},
    {"polySoftEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySoftEdge},
    {"transformGeometry", {{"ig", K::kMesh}}, EvaluateTransformGeometry},
    // modelling operations
    {"polyExtrudeFace", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyExtrudeFace},
    {"polyExtrudeEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyExtrudeEdge},
    {"polyMergeVert", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMergeVert},
    {"polyNormal", {{"ip", K::kMesh}}, EvaluatePolyNormal},
    // topology
    {"deleteComponent", {{"ig", K::kMesh}}, EvaluateDeleteComponent},
    {"polyUnite", {{"ip", K::kMeshMulti}, {"im", K::kMatrixMulti}}, EvaluatePolyUnite},
    {"polySeparate", {{"ip", K::kMesh}}, EvaluatePolySeparate},
    // UVs
    {"polyTweakUV", {{"ip", K::kMesh}}, EvaluatePolyTweakUV},
    {"polyMapDel", {{"ip", K::kMesh}}, EvaluatePolyMapDel},
    {"polyFlipUV", {{"ip", K::kMesh}}, EvaluatePolyFlipUV},
    {"polyMapCut", {{"ip", K::kMesh}}, EvaluatePolyMapCut},
    {"polyPlanarProj", {{"ip", K::kMesh}, {"ix", K::kMatrix}}, EvaluatePolyPlanarProj},
    {"polyLayoutUV", {{"ip", K::kMesh}}, EvaluatePolyLayoutUV},
    {"polyMapSew", {{"ip", K::kMesh}}, EvaluatePolyMapSew},
    {"polyMapSewMove", {{"ip", K::kMesh}}, EvaluatePolyMapSewMove},
    // modelling operations
    {"polySplit", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySplit},
    {"polySplitRing", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolySplitRing},
    {"polyCloseBorder", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyCloseBorder},
    {"polyMirror", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMirror},
    {"polyAppend", {{"ip", K::kMesh}}, EvaluatePolyAppend},
    {"polySmoothFace", {{"ip", K::kMesh}}, EvaluatePolySmoothFace},
    {"polyAutoProj", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyAutoProj},
    {"polySmooth", {{"ip", K::kMesh}}, EvaluatePolySmoothFace},
    {"polyMoveVertex", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMoveVertex},
    {"polyMoveEdge", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMoveEdge},
    {"polyMoveFace", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyMoveFace},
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
    {"cluster", {{"ip[0].ig", K::kMesh}, {"ma", K::kMatrix}}, EvaluateCluster},
    {"softMod", {{"ip[0].ig", K::kMesh}, {"ma", K::kMatrix}}, EvaluateSoftMod},
    // round projections, and the creators users' files hold but ours do not
    {"polyCylProj", {{"ip", K::kMesh}, {"ix", K::kMatrix}}, EvaluatePolyCylProj},
    {"polySphProj", {{"ip", K::kMesh}, {"ix", K::kMatrix}}, EvaluatePolySphProj},
    {"polyDisc", {}, EvaluatePolyDisc},
    {"polyHelix", {}, EvaluatePolyHelix},
    // edges deleted on their own
    {"polyDelEdge", {{"ip", K::kMesh}}, EvaluatePolyDelEdge},
    // the old bevel
    {"polyBevel", {{"ip", K::kMesh}, {"mp", K::kMatrix}}, EvaluatePolyBevel},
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
