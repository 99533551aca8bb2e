// The table of node types that history evaluation knows: for each, its input plugs and its
// evaluate function.
//
// Adding an operation: one .cpp per operation or small family under maya/history/, its
// evaluate function declared in XOperations.h, one row in the table of XRegistry.cpp, and the
// file in CMakeLists.txt. A row keeps the default m_CornerStarts unless the operation is shown
// not to read where faces start. Rows are written out by hand on purpose: a static library drops
// objects that nothing references, so operations registering themselves would vanish.
#pragma once

#include "maya/history/XEvaluator.h"

#include <string>
#include <vector>

enum class XPlugKind
{
    kMesh,       // one mesh input ("ip", "ig", "i")
    kMeshMulti,  // mesh inputs by element ("ip" for polyUnite.ip[k])
    kMatrix,     // a matrix input or value (".ix", ".mp")
    kMatrixMulti // matrices by element (".im[k]")
};

struct XInputPlug
{
    const char* m_Plug; // short name as connections write it
    XPlugKind m_Kind;
};

// Writes the node's result into out (which arrives empty); false after recording a fault in
// the context.
using XEvaluateFn = bool (*)(XEvalContext& context, XPolyMesh& out);

// What a node does with faces whose first corner is ours (XPolyMesh::m_CornersNumberedBy).
enum class XCornerStarts
{
    kRenumber, // what it makes may be numbered walking corners from a face's start: the whole
               // result is then ours (XPolyMesh::m_NumberedBy). Safe for any operation.
    kKeep,     // moves points or sets values, and keeps every face's corners as they were
    kOwnRule   // the evaluate function settles the marks itself
};

struct XNodeEvaluator
{
    const char* m_Type;               // as the file writes it
    std::vector<XInputPlug> m_Inputs; // the first mesh input is what a chain walks through
    XEvaluateFn m_Evaluate;
    XCornerStarts m_CornerStarts = XCornerStarts::kRenumber;
    // Reads and keeps a set's doubtful ids (XPolyUVSet::m_DoubtfulIds) instead of a whole mark.
    bool m_KeepsDoubtfulUVIds = false;
};

// The entry for a node type, or null when its type is not evaluated.
const XNodeEvaluator* FindNodeEvaluator(const std::string& type);
const std::vector<XNodeEvaluator>& NodeEvaluators();
