// What a polyMirror node records of the faces it made (fnf, lnf), checked against its input.
#pragma once

#include "maya/history/XEvaluator.h"

// The mirror keeps its input's faces that are not cut away and appends a copy of each listed
// one kept: fnf must be the count kept, lnf the last copy. True when the node records neither;
// false with the fault recorded in context otherwise.
bool CheckMirrorRecord(XEvalContext& context, const XPolyMesh& input);
