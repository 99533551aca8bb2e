// The component-list parser: ranges checked against the mesh before anything is marked.
#include "maya/history/XComponents.h"

#include <algorithm>
#include <cstring>

namespace
{

// ComponentPrefix indexes this by the numeric value of XComponentKind, so the order here must
// follow the enum.
const char* const g_Prefixes[] = {"f", "e", "vtx", "map", "vtxFace"};

const char* KindName(XComponentKind kind)
{
    switch (kind)
    {
    case XComponentKind::kFace:
        return "faces";
    case XComponentKind::kEdge:
        return "edges";
    case XComponentKind::kVertex:
        return "vertices";
    case XComponentKind::kUV:
        return "UVs";
    default:
        return "elements";
    }
}

// One bracket's range "3", "0:5" or "*" at text[pos]; pos ends past the ']'. Numbers longer
// than twelve digits are refused before they are converted, so nothing overflows.
bool Range(const std::string& text, size_t& pos, int count, long long& a, long long& b, bool& beyond)
{
    // pos must stand on the '['. Because it ends past the ']', a second call with the same pos
    // reads the next bracket.
    if (pos >= text.size() || text[pos] != '[')
        return false;
    const size_t close = text.find(']', pos);
    if (close == std::string::npos)
        return false;
    const std::string body = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    beyond = false;
    // With a count of 0 this gives 0 and -1, an empty range that returns before the a > b refusal
    // below, so "*" is valid on a mesh with no such elements.
    if (body == "*")
    {
        a = 0;
        b = count - 1;
        return true;
    }
    auto number = [](const std::string& s, long long& v)
    {
        // Digits only: a sign, a blank or the empty half of "3:" fails here, so stoll never meets
        // text it would throw on.
        if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        v = std::stoll(s);
        return true;
    };
    // "3" gives a = b = 3 and "0:5" gives 0 and 5. In "1:2:3" the second half is "2:3", which
    // number refuses.
    const size_t colon = body.find(':');
    const bool ok = colon == std::string::npos
                        ? number(body, a) && (b = a, true)
                        : number(body.substr(0, colon), a) && number(body.substr(colon + 1), b);
    if (!ok || a > b)
        return false;
    // Since a <= b, testing b covers both ends: with a count of 6, "0:5" fits and "0:6" is beyond.
    // It still returns true so that the caller can word that failure differently from a malformed
    // range.
    beyond = b >= count;
    return true;
}

// The item's kind name, or empty for an item without a bracket.
std::string Prefix(const std::string& item)
{
    const size_t open = item.find('[');
    return open == std::string::npos ? std::string() : item.substr(0, open);
}

} // namespace

const char* ComponentPrefix(XComponentKind kind)
{
    return g_Prefixes[int(kind)];
}

// Items of other kinds are skipped, though they too must have the bracket form. Indices come out
// ascending and once each: "f[3]", "f[0:1]", "f[1]" give 0, 1, 3. out is filled only after every
// item has passed, so it is empty on failure.
bool ParseComponents(const std::vector<std::string>& items, XComponentKind kind, int count,
                     std::vector<int>& out, std::string& reason, bool* found)
{
    out.clear();
    if (found)
        *found = false;
    std::vector<std::pair<long long, long long>> ranges;
    for (const std::string& item : items)
    {
        const std::string prefix = Prefix(item);
        if (prefix.empty() || item.back() != ']')
        {
            reason = "component \"" + item + "\" is not of the form kind[range]";
            return false;
        }
        if (prefix != ComponentPrefix(kind))
            continue;
        // Set before the range is read, so a caller can tell "*" on an empty mesh from a list
        // without this kind.
        if (found)
            *found = true;
        size_t pos = prefix.size();
        long long a = 0, b = 0;
        bool beyond = false;
        // The pos test refuses a second bracket, as in "f[1][2]".
        if (!Range(item, pos, count, a, b, beyond) || pos != item.size())
        {
            reason = "component \"" + item + "\" has a bad range";
            return false;
        }
        if (beyond)
        {
            reason =
                "component \"" + item + "\" is beyond the " + std::to_string(count) + " " + KindName(kind);
            return false;
        }
        if (a <= b)
            ranges.push_back({a, b});
    }
    // Every range lies within count now, so the marks are bounded by the mesh itself.
    std::vector<char> marked(size_t(std::max(count, 0)), 0);
    for (const auto& [a, b] : ranges)
        std::fill(marked.begin() + a, marked.begin() + b + 1, 1);
    for (int i = 0; i < count; ++i)
        if (marked[size_t(i)])
            out.push_back(i);
    return true;
}

// The first bracket holds vertices, the second faces, and each item gives every pairing of the
// two. Pairs are checked against the counts only, not for whether the face uses the vertex. On
// failure out may hold pairs from earlier items.
bool ParseVertexFaces(const std::vector<std::string>& items, int vertices, int faces,
                      std::vector<std::pair<int, int>>& out, std::string& reason)
{
    out.clear();
    for (const std::string& item : items)
    {
        const std::string prefix = Prefix(item);
        if (prefix.empty() || item.back() != ']')
        {
            reason = "component \"" + item + "\" is not of the form kind[range]";
            return false;
        }
        if (prefix != "vtxFace")
            continue;
        size_t pos = prefix.size();
        long long v0 = 0, v1 = 0, f0 = 0, f1 = 0;
        bool beyondV = false, beyondF = false;
        if (!Range(item, pos, vertices, v0, v1, beyondV) || !Range(item, pos, faces, f0, f1, beyondF) ||
            pos != item.size())
        {
            reason = "component \"" + item + "\" has a bad range";
            return false;
        }
        // This must come before the product below: with both spans within int counts, it fits a
        // long long.
        if (beyondV || beyondF)
        {
            reason = "component \"" + item + "\" is beyond the " + std::to_string(vertices) +
                     " vertices or " + std::to_string(faces) + " faces";
            return false;
        }
        // vtxFace lists name a few corners each; a range of both counts stays within them.
        if ((v1 - v0 + 1) * (f1 - f0 + 1) > (long long)vertices + faces)
        {
            // With 8 vertices and 6 faces the limit is 14 per item: "[0:1][*]" makes 12 pairs and
            // passes, "[*][*]" makes 48.
            reason = "component \"" + item + "\" names more corners than the mesh has";
            return false;
        }
        for (long long v = v0; v <= v1; ++v)
            for (long long f = f0; f <= f1; ++f)
                out.push_back({int(v), int(f)});
    }
    // unique drops only neighbouring duplicates, hence the sort, by vertex and then face.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}
