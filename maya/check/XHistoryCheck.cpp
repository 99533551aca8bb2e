// historycheck's work: find the nodes with stored checks, evaluate what feeds each through the
// history engine, and compare.
#include "maya/check/XHistoryCheck.h"

#include "XHistory.h"
#include "XMeshData.h"
#include "XReader.h"
#include "XScene.h"
#include "maya/history/XEvaluator.h"
#include "maya/history/XExtrude.h"
#include "maya/history/XMirror.h"

#include <memory>
#include <ostream>
#include <set>
#include <unordered_map>

namespace
{

// An extrude's box of its input components, or a mirror's record of the faces it made.
bool StoresCheck(const XHistoryGraph& graph, const XNode& node)
{
    // Both numbers must be present. A node with only one of them gets no line in the results at
    // all, not even as not evaluated.
    if (node.m_TypeName == "polyMirror")
        return graph.Numbers(&node, "fnf") && graph.Numbers(&node, "lnf");
    if (node.m_TypeName != "polyExtrudeFace" && node.m_TypeName != "polyExtrudeEdge")
        return false;
    return graph.Numbers(&node, "cbn") && graph.Numbers(&node, "cbx");
}

using XOutgoing = std::unordered_map<const XNode*, std::vector<const XConnection*>>;

// The first mesh shape downstream of node, breadth first: the shape its result serves.
const XNode* ServedShape(const XNode& node, const XOutgoing& outgoing)
{
    std::vector<const XNode*> queue{&node};
    std::set<const XNode*> seen{&node};
    // Walks by index because push_back may move the queue's storage. The seen set puts each node
    // in the queue once, so a cycle of connections still ends.
    for (size_t i = 0; i < queue.size(); ++i)
    {
        auto it = outgoing.find(queue[i]);
        if (it == outgoing.end())
            continue;
        for (const XConnection* c : it->second)
        {
            // Only a connection into the mesh's "i" counts. A mesh reached through another
            // attribute is queued and searched through like any other node.
            if (c->m_Dst->m_TypeName == "mesh" && c->m_DstPath == "i")
                return c->m_Dst;
            if (seen.insert(c->m_Dst).second)
                queue.push_back(c->m_Dst);
        }
    }
    return nullptr;
}

} // namespace

void CheckStoredHistory(const XScene& scene, std::vector<XCheckLine>& out)
{
    out.clear();
    const std::unique_ptr<XHistoryGraph> graph = XMakeHistoryGraph(scene);
    // Holds pointers into scene.m_Connections, so the scene must stay unchanged while this map is
    // in use. Each list keeps the scene's connection order, which settles ties in ServedShape.
    XOutgoing outgoing;
    for (const XConnection& c : scene.m_Connections)
        outgoing[c.m_Src].push_back(&c);
    // One evaluator per served shape keeps the results its nodes share; a failure starts afresh,
    // so that each node is told its own blocker.
    std::unordered_map<const XNode*, std::unique_ptr<XHistoryEvaluator>> evaluators;
    for (const std::unique_ptr<XNode>& owned : scene.m_Nodes)
    {
        const XNode& node = *owned;
        if (!StoresCheck(*graph, node))
            continue;
        // Only the branch that compares sets m_Verdict; the other two keep the value XCheckLine
        // starts with and explain themselves in m_Detail.
        XCheckLine line;
        line.m_Node = node.m_Name;
        const XNode* shape = ServedShape(node, outgoing);
        // A reference to the map's own slot, so the creation and the reset below change what the
        // next node with the same shape finds.
        std::unique_ptr<XHistoryEvaluator>& evaluator = evaluators[shape];
        if (!evaluator)
            evaluator = std::make_unique<XHistoryEvaluator>(*graph, shape ? shape : &node);
        std::string plug;
        XHistoryGraph::Node source = graph->Source(&node, "ip", &plug);
        // Evaluates what feeds the node, not the node itself: the stored record is then compared
        // with this input.
        const XPolyMesh* input = source ? evaluator->Output(source, plug) : nullptr;
        if (!source)
        {
            line.m_Detail = node.m_Name + " has no input geometry";
        }
        else if (!input)
        {
            // The text has to be taken before the reset, which destroys the evaluator it comes
            // from.
            line.m_Detail = evaluator->FailedNode() + ": " + evaluator->Reason();
            evaluator.reset();
        }
        else
        {
            XEvalContext context(*evaluator, &node, "output");
            // StoresCheck lets through only mirrors and the two extrudes, so whatever is not a
            // mirror here has a stored box.
            const bool agree = node.m_TypeName == "polyMirror" ? CheckMirrorRecord(context, *input)
                                                               : CheckStoredBox(context, *input);
            line.m_Verdict = agree ? XCheckVerdict::kMatch : XCheckVerdict::kMismatch;
            if (!agree)
                line.m_Detail = context.Reason();
        }
        out.push_back(line);
    }
}

// Returns 2 when the scene cannot be read, 1 on a mismatch or failed output, and 0 otherwise.
// Nodes that could not be evaluated do not change the result.
int RunHistoryCheck(const std::string& path, std::ostream& out, std::ostream& err)
{
    XScene scene;
    std::string error;
    if (!XReadSceneFile(path, scene, error))
    {
        err << "historycheck: " << path << ": " << error << "\n";
        return 2;
    }
    std::vector<XCheckLine> lines;
    CheckStoredHistory(scene, lines);
    // Indexed by the verdict's numeric value. The summary reads 0, 1 and 2 as match, mismatch and
    // not evaluated, so XCheckVerdict must keep that order, and a further verdict needs a larger
    // array.
    int counts[3] = {0, 0, 0};
    for (const XCheckLine& line : lines)
    {
        ++counts[int(line.m_Verdict)];
        out << line.m_Node << ": ";
        switch (line.m_Verdict)
        {
        case XCheckVerdict::kMatch:
            out << "match\n";
            break;
        case XCheckVerdict::kMismatch:
            out << "mismatch (" << line.m_Detail << ")\n";
            break;
        case XCheckVerdict::kNotEvaluated:
            out << "not evaluated (" << line.m_Detail << ")\n";
            break;
        }
    }
    out << "historycheck: " << lines.size() << " nodes, " << counts[0] << " match, " << counts[1] << " mismatch, "
        << counts[2] << " not evaluated\n";
    // Flushed before the stream is tested, so that an error writing buffered text, such as a full
    // disk, still reaches the return value.
    out.flush();
    return counts[1] > 0 || !out ? 1 : 0;
}
