// The table of node types that history evaluation knows: for each, its input plugs and its
// evaluate function.
//
// Adding an operation: one .cpp per operation or small family under maya/history/, its
// evaluate function declared in XOperations.h, one row in the table of XRegistry.cpp, and the
// file in CMakeLists.txt. Rows are written out by hand on purpose: a static library drops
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

struct XNodeEvaluator
{
    const char* m_Type;               // as the file writes it
    std::vector<XInputPlug> m_Inputs; // the first mesh input is what a chain walks through
    XEvaluateFn m_Evaluate;
    // Reads and keeps a set's doubtful ids (XPolyUVSet::m_DoubtfulIds) instead of a whole mark.
    bool m_KeepsDoubtfulUVIds = false;
};

// The entry for a node type, or null when its type is not evaluated.
const XNodeEvaluator* FindNodeEvaluator(const std::string& type);
const std::vector<XNodeEvaluator>& NodeEvaluators();
