// The checks a scene's construction history stores about itself: every node that records
// something of its input (an extrude's component box, a mirror's new faces) has that input evaluated and compared.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class XScene;

enum class XCheckVerdict
{
    kMatch,
    kMismatch,
    kNotEvaluated
};

struct XCheckLine
{
    std::string m_Node;
    XCheckVerdict m_Verdict = XCheckVerdict::kNotEvaluated;
    std::string m_Detail; // mismatch: what disagrees; not evaluated: the blocking node and why
};

// One line per checked node, in the scene's node order.
void CheckStoredHistory(const XScene& scene, std::vector<XCheckLine>& out);

// The whole historycheck run on one file: a line per node and the summary on out, a read
// failure on err. Returns the exit status: 0, 1 after a mismatch, 2 when the file is unread.
int RunHistoryCheck(const std::string& path, std::ostream& out, std::ostream& err);
