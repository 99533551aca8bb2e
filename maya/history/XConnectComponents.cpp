// polyConnectComponents with vertices alone: each face that holds two of them, not joined by an
// edge, is cut between them (the node reference's rule for vertices). Where the cut goes when it
// starts at an edge or a face the reference does not say, so those are refused, as is a face
// holding three listed vertices (which pairs make the path is not said). No scene here shows
// the order of the new edges and faces: the result is marked.
#include "maya/history/XFaceCut.h"
#include "maya/history/XOperations.h"

#include <algorithm>

bool EvaluatePolyConnectComponents(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    std::vector<int> vertices;
    bool found = false;
    in.Components({"ics", "inputComponents"}, XComponentKind::kVertex, out.NumPoints(), vertices, &found);
    if (!in.Ok() || !in.AtRest({{{"ief", "insertWithEdgeFlow"}, 0}}))
        return false;
    std::vector<std::string> items;
    in.Graph().Strings(in.Node(), "ics", items);
    if (!found && !items.empty())
        return in.Fail("connecting edges or faces is not evaluated (where their cuts run is not documented)",
                       "ics");
    for (const std::string& item : items)
        if (item.compare(0, 4, "vtx[") != 0)
            return in.Fail(
                "connecting edges or faces is not evaluated (where their cuts run is not documented)", "ics");
    if (vertices.empty())
        return true;

    std::vector<char> listed(size_t(out.NumPoints()), 0);
    for (int v : vertices)
        listed[size_t(v)] = 1;
    std::vector<char> joined(size_t(out.NumPoints()), 0);
    struct XCut
    {
        int m_Face, m_A, m_B;
    };
    std::vector<XCut> cuts;
    for (int f = 0; f < out.NumFaces(); ++f)
    {
        std::vector<int> at; // corners holding listed vertices
        const int begin = out.FaceBegin(f), n = out.FaceSize(f);
        for (int k = 0; k < n; ++k)
            if (listed[size_t(out.m_FaceVerts[size_t(begin + k)])])
                at.push_back(k);
        if (at.size() < 2)
            continue;
        if (at.size() > 2)
            return in.Fail("face " + std::to_string(f) + " holds more than two of the vertices", "ics");
        const int gap = at[1] - at[0];
        if (gap == 1 || gap == n - 1)
            continue; // joined by an edge: nothing to connect in this face
        const int a = out.m_FaceVerts[size_t(begin + at[0])], b = out.m_FaceVerts[size_t(begin + at[1])];
        for (const XCut& c : cuts)
            if ((c.m_A == a && c.m_B == b) || (c.m_A == b && c.m_B == a))
                return in.Fail("vertices " + std::to_string(a) + " and " + std::to_string(b) +
                                   " share more than one face",
                               "ics");
        cuts.push_back({f, a, b});
        joined[size_t(a)] = joined[size_t(b)] = 1;
    }
    for (int v : vertices)
        if (!joined[size_t(v)])
            return in.Fail("vertex " + std::to_string(v) +
                               " shares no face with another listed vertex it could join",
                           "ics");
    // The node has no smoothing angle; a cut across one face is taken as soft.
    const double soft = 3.14159265358979323846;
    for (const XCut& c : cuts)
        if (CutFace(out, c.m_Face, c.m_A, c.m_B, soft) < 0)
            return in.Fail("face " + std::to_string(c.m_Face) + " cannot be cut");
    MarkNumberedBy(out, in.Name());
    return true;
}
