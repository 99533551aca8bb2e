// polyDuplicateEdge (the offset edge loop): a closed loop of edges between quads gets a new loop
// on each side, through the middles of the edges that cross it. The node reference leaves
// open which side the offset is measured from and what an absolute split's distance is, so only
// the middle (offset 0.5) is evaluated, and an absolute or unset split type only where every
// crossing edge has one length (where both split types agree). Open loops, whose ends the
// deleteEdge and end offsets shape, are refused. No scene here holds one: the numbering is ours.
#include "maya/history/XFaceCut.h"
#include "maya/history/XOperations.h"

#include <algorithm>
#include <cmath>
#include <map>

bool EvaluatePolyDuplicateEdge(XEvalContext& in, XPolyMesh& out)
{
    if (!in.Input("ip", out))
        return false;
    std::vector<int> edges;
    in.Components({"ics", "inputComponents"}, XComponentKind::kEdge, out.NumEdges(), edges);
    const double offset = in.Real({"of", "offset"}, 0.5);
    const bool typeSet = in.Has({"stp", "splitType"});
    const long long type = in.Count({"stp", "splitType"}, 0, 0, 2);
    const double maxAngle = in.Real({"sma", "smoothingAngle", XUnit::kAngle}, 3.14159265358979323846);
    if (!in.Ok() || !in.AtRest({{{"ief", "insertWithEdgeFlow"}, 0},
                                {{"svo", "startVertexOffset"}, 0},
                                {{"evo", "endVertexOffset"}, 0}}))
        return false;
    if (offset != 0.5)
        return in.Fail(
            "offset (of) other than 0.5 is not evaluated (which side it is measured from is not documented)",
            "of");
    if (type == 2)
        return in.Fail("splitType (stp) 2 is not evaluated", "stp");
    if (edges.empty())
        return true;

    // The loop: each listed edge between two quads, each of its vertices on four edges, two of
    // them listed; each face beside it holds one listed edge.
    const XMeshAdjacency adjacency(out);
    std::vector<int> listedAt(size_t(out.NumPoints()), 0), edgesAt(size_t(out.NumPoints()), 0);
    std::vector<char> listed(size_t(out.NumEdges()), 0);
    for (const XPolyEdge& e : out.m_Edges)
        ++edgesAt[size_t(e.m_From)], ++edgesAt[size_t(e.m_To)];
    for (int e : edges)
    {
        listed[size_t(e)] = 1;
        ++listedAt[size_t(out.m_Edges[size_t(e)].m_From)], ++listedAt[size_t(out.m_Edges[size_t(e)].m_To)];
    }
    std::vector<int> sideFaces;
    for (int e : edges)
    {
        int count = 0;
        const int* faces = adjacency.EdgeFaces(e, count);
        if (count != 2 || out.FaceSize(faces[0]) != 4 || out.FaceSize(faces[1]) != 4)
            return in.Fail("edge " + std::to_string(e) + " does not lie between two quads", "ics");
        for (int v : {out.m_Edges[size_t(e)].m_From, out.m_Edges[size_t(e)].m_To})
        {
            if (listedAt[size_t(v)] == 1)
                return in.Fail("the edges end at vertex " + std::to_string(v) +
                                   "; an open loop (its ends) is not evaluated",
                               "ics");
            if (listedAt[size_t(v)] > 2 || edgesAt[size_t(v)] != 4)
                return in.Fail("vertex " + std::to_string(v) + " is not on four edges, two of them listed",
                               "ics");
        }
        sideFaces.insert(sideFaces.end(), faces, faces + 2);
    }
    std::sort(sideFaces.begin(), sideFaces.end());
    if (std::adjacent_find(sideFaces.begin(), sideFaces.end()) != sideFaces.end())
        return in.Fail("a face holds two of the edges", "ics");

    // Each side face's two crossing edges: its edges at the listed edge's ends, not listed.
    struct XSide
    {
        int m_Face, m_AtFrom, m_AtTo; // crossing edges at the corners the listed edge joins
    };
    std::vector<XSide> sides;
    std::map<int, int> crossingFrom; // crossing edge -> its vertex on the loop
    for (int f : sideFaces)
    {
        const int begin = out.FaceBegin(f);
        int k = 0;
        while (!listed[size_t(out.m_FaceEdges[size_t(begin + k)] < 0 ? -out.m_FaceEdges[size_t(begin + k)] - 1
                                                                     : out.m_FaceEdges[size_t(begin + k)])])
            ++k;
        // corners k -> k+1 run the listed edge; the crossing edges are k+1 -> k+2 and k+3 -> k.
        auto edgeAt = [&](int corner)
        {
            const int code = out.m_FaceEdges[size_t(begin + corner % 4)];
            return code < 0 ? -code - 1 : code;
        };
        const int after = edgeAt(k + 1), before = edgeAt(k + 3);
        for (auto [crossing, loopCorner] : {std::pair<int, int>{after, k + 1}, {before, k}})
        {
            const int v = out.m_FaceVerts[size_t(begin + loopCorner % 4)];
            const XPolyEdge& c = out.m_Edges[size_t(crossing)];
            if (listedAt[size_t(c.m_From == v ? c.m_To : c.m_From)] > 0)
                return in.Fail("edge " + std::to_string(crossing) + " joins two vertices of the loop", "ics");
            crossingFrom[crossing] = v;
        }
        sides.push_back({f, before, after});
    }

    // An absolute split keeps one distance from the loop; it is the middle only where every
    // crossing edge has one length.
    if (type == 0)
    {
        double shortest = 1e300, longest = 0;
        for (const auto& [crossing, v] : crossingFrom)
        {
            const XPolyEdge& c = out.m_Edges[size_t(crossing)];
            const XVec3 &p = out.m_Points[size_t(c.m_From)], &q = out.m_Points[size_t(c.m_To)];
            const double length = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                            (p[2] - q[2]) * (p[2] - q[2]));
            shortest = std::min(shortest, length), longest = std::max(longest, length);
        }
        if (longest - shortest > 1e-9 * longest)
            return in.Fail(std::string("splitType (stp) ") + (typeSet ? "0 (absolute)" : "unset") +
                               " over crossing edges of different lengths is not evaluated",
                           "stp");
    }

    // At most a vertex and two edges per crossing edge, and a face per side face.
    const long long added = 3LL * (long long)crossingFrom.size() + 2LL * (long long)sides.size();
    if (out.Elements() + added > kMaxHistoryElements)
        return in.Fail("the result would pass the element limit");
    std::map<int, int> middleOf; // crossing edge -> its new vertex
    for (const auto& [crossing, v] : crossingFrom)
        middleOf[crossing] = out.SplitEdge(crossing, 0.5);
    for (const XSide& side : sides)
        if (CutFace(out, side.m_Face, middleOf.at(side.m_AtFrom), middleOf.at(side.m_AtTo), maxAngle) < 0)
            return in.Fail("face " + std::to_string(side.m_Face) + " cannot be cut across");
    MarkNumberedBy(out, in.Name());
    return true;
}
