// Referenced scenes as a Maya ASCII file describes them: its `file` statements, the names of a
// referenced file's nodes in their namespace, and the edits stored on a reference node.
#pragma once
#include <string>
#include <vector>

struct XStatement;
struct XToken;

// What one `file` statement says of a reference.
struct XFileReference
{
    bool m_Reference = false; // -r: the reference itself
    int m_Depth = 0;          // -rdi N: the load state saved for a reference N levels down
    bool m_Deferred = false;  // -dr 1
    std::string m_Namespace;  // -ns, without a leading ':'
    std::string m_Node;       // -rfn, the reference node
    std::string m_Type;       // -typ ("mayaAscii"), empty when not given
    std::string m_Path;       // as written
};
// False for a file statement that names no reference (-r nor -rdi).
bool XReadFileStatement(const XStatement& statement, XFileReference& out);

// A name as written in a file whose names live in namespace prefix ("a:b:"): every level of a
// DAG path gets it, names rooted with ':' keep the root.
std::string XQualifyName(const std::string& name, const std::string& prefix);

// One record of a reference node's edits.
struct XReferenceEdit
{
    enum Kind
    {
        kParent = 0,      // child, new parent, parent's flags
        kSetAttr = 2,     // node, attribute, the value as setAttr's text (" -type \"double3\" 1 2 3")
        kConnect = 3,     // source plug, destination plug, flags ("-na")
        kPlaceholder = 5, // reference node, plug, placeholder plug ("xRN.placeHolderList[1]"), flags
    };
    int m_Kind = kSetAttr;
    int m_Side = 0; // placeholders: 1 or 3 stand for a source, 2 or 4 for a destination
    std::vector<std::string> m_Strings;
};

// The values of setAttr ".ed" -type "dataReferenceEdits": the reference node's name, then
// groups of a name and a count of records. Records are kept in the stored order. False, with a
// reason, where the list stops being read (a kind of record not known, a broken list): the
// records before it are sound and kept.
bool XReadReferenceEdits(const std::vector<const XToken*>& values, std::string& owner,
                         std::vector<XReferenceEdit>& edits, std::string& problem);
