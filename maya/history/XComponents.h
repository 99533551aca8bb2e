// Component lists as Maya writes them in componentList attributes ("f[3]", "e[0:5]",
// "vtx[*]", "map[2]", "vtxFace[4][1:2]"): the one parser every reader of such lists uses.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class XComponentKind
{
    kFace,      // f
    kEdge,      // e
    kVertex,    // vtx
    kUV,        // map
    kVertexFace // vtxFace[vertex][face]
};

const char* ComponentPrefix(XComponentKind kind); // "f", "e", "vtx", "map", "vtxFace"

// Expands the items of one kind into sorted unique indices below count; items of other kinds
// are skipped, and found (when given) tells whether any item was of this kind. An item that is
// malformed or reaches past count is refused with a reason, never clamped. "f[*]" is every index.
bool ParseComponents(const std::vector<std::string>& items, XComponentKind kind, int count,
                     std::vector<int>& out, std::string& reason, bool* found = nullptr);

// vtxFace items as sorted unique (vertex, face) pairs, each index below its count.
bool ParseVertexFaces(const std::vector<std::string>& items, int vertices, int faces,
                      std::vector<std::pair<int, int>>& out, std::string& reason);
