// The reference statements and edit records of Maya ASCII files (see maya/README.md for what
// the real files taught).
#include "XReferences.h"

#include "XTokenizer.h"

#include <cmath>

// Turns tokens and names from Maya ASCII statements into plain records for the caller. The
// functions share no state and can be called in any order: one sorts a statement's flags into an
// XFileReference, one puts a namespace on a name, one walks a flat value list into edits. Results
// go to output arguments that are reset first, so nothing from an earlier call survives. Failure
// is told by the return value, and the edit reader also gives a reason.
bool XReadFileStatement(const XStatement& s, XFileReference& out)
{
    out = XFileReference();
    const auto& t = s.m_Tokens;
    // Moves i onto the flag's value, so the loop cannot take that value for the path; flags of no
    // interest call it just for this. At the end of the statement it gives an empty text and
    // leaves i alone.
    auto argument = [&](size_t& i) -> std::string
    { return i + 1 < t.size() ? std::string(t[++i].m_Text) : ""; };
    for (size_t i = 1; i < t.size(); ++i)
    {
        if (t[i].m_Kind != XToken::kFlag)
        {
            // A string no flag has claimed is the path, and the last one wins.
            if (t[i].m_Kind == XToken::kString)
                out.m_Path = t[i].m_Text;
            continue;
        }
        const std::string_view f = t[i].m_Text;
        if (f == "-r" || f == "-reference")
            out.m_Reference = true;
        else if (f == "-rdi" || f == "-referenceDepthInfo")
        {
            double depth = 0;
            // Text that is no number, or one outside 1 to 1e6, counts as depth 1, and 2.7 becomes
            // 2. The depth is thus above 0 whenever the flag is given, which the return value
            // relies on.
            out.m_Depth =
                XParseNumber(argument(i), depth) && depth >= 1 && depth < 1e6 ? static_cast<int>(depth) : 1;
        }
        else if (f == "-dr" || f == "-deferReference")
        {
            const std::string v = argument(i);
            out.m_Deferred = v == "1" || v == "true" || v == "on" || v == "yes";
        }
        else if (f == "-ns" || f == "-namespace")
            out.m_Namespace = argument(i);
        else if (f == "-rfn" || f == "-referenceNode")
            out.m_Node = argument(i);
        else if (f == "-typ" || f == "-type")
            out.m_Type = argument(i);
        else if (f == "-op" || f == "-options" || f == "-rpr" || f == "-renamingPrefix" || f == "-ap" ||
                 f == "-activeProxy" || f == "-pmt" || f == "-prompt")
            argument(i);
    }
    while (!out.m_Namespace.empty() && out.m_Namespace[0] == ':')
        out.m_Namespace.erase(0, 1);
    return out.m_Reference || out.m_Depth > 0;
}

std::string XQualifyName(const std::string& name, const std::string& prefix)
{
    if (prefix.empty() || name.empty() || name[0] == ':')
        return name;
    if (name.find('|') == std::string::npos)
        return prefix + name;
    std::string out;
    size_t start = 0;
    while (true)
    {
        const size_t bar = name.find('|', start);
        const std::string part =
            name.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // The empty part before a leading '|' must stay empty: with prefix "ns:", "|a|:b" splits
        // into "", "a" and ":b" and becomes "|ns:a|:b".
        out += part.empty() || part[0] == ':' ? part : prefix + part;
        if (bar == std::string::npos)
            return out;
        out += '|';
        start = bar + 1;
    }
}

bool XReadReferenceEdits(const std::vector<const XToken*>& values, std::string& owner,
                         std::vector<XReferenceEdit>& edits, std::string& problem)
{
    owner.clear();
    edits.clear();
    size_t i = 0;
    auto isString = [&]() { return i < values.size() && values[i]->m_Kind == XToken::kString; };
    // Takes a whole number from 0 to the length of the list. A record uses at least one value, so
    // a larger count cannot be true, and the bound also keeps the cast to long in range.
    auto count = [&](long& n) -> bool
    {
        if (i >= values.size() || values[i]->m_Kind != XToken::kNumber)
            return false;
        const double v = values[i++]->m_Number;
        if (v < 0 || v != std::floor(v) || v > static_cast<double>(values.size()))
            return false;
        n = static_cast<long>(v);
        return true;
    };
    if (!isString())
    {
        problem = "no reference node named";
        return false;
    }
    owner = values[i++]->m_Text;
    while (i < values.size())
    {
        long records = 0;
        // The comma steps over the group's name, which is not kept, before its count is read.
        if (!isString() || (++i, !count(records)))
        {
            problem = "a broken list";
            return false;
        }
        for (long r = 0; r < records; ++r)
        {
            XReferenceEdit edit;
            long kind = -1;
            if (!count(kind))
            {
                problem = "a broken list";
                return false;
            }
            edit.m_Kind = static_cast<int>(kind);
            int strings = 0;
            if (kind == XReferenceEdit::kParent || kind == XReferenceEdit::kSetAttr ||
                kind == XReferenceEdit::kConnect)
                strings = 3;
            else if (kind == XReferenceEdit::kPlaceholder)
            {
                long side = 0;
                if (!count(side) || side < 1 || side > 4)
                {
                    problem = "a broken placeholder record";
                    return false;
                }
                edit.m_Side = static_cast<int>(side);
                strings = 4;
            }
            else
            {
                problem = "records of kind " + std::to_string(kind) + ", which are not read";
                return false;
            }
            for (int k = 0; k < strings; ++k, ++i)
            {
                if (!isString())
                {
                    problem = "a broken record of kind " + std::to_string(kind);
                    return false;
                }
                edit.m_Strings.push_back(values[i]->m_Text);
            }
            // Stored only once all its strings are read, so a failure leaves just complete records
            // in edits.
            edits.push_back(std::move(edit));
        }
    }
    return true;
}
