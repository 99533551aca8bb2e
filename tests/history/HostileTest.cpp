// Every evaluated node type over small odd meshes with hostile attribute values, connections
// missing and bad matrices: each case gives a sound mesh or one reason, never a crash, a hang or
// a huge allocation. The attributes tried are those the node asks for, so new types are covered.
#include "HistoryTestGraph.h"

#include "maya/history/XRegistry.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <unistd.h>

namespace
{

// Far beyond what a result within the element limit needs at once (2^21 points are 48 MB).
constexpr size_t kHugeAllocation = size_t(512) << 20;
// Seconds one case may take, sanitizers included.
constexpr unsigned kCaseSeconds = 20;

char g_Case[1024] = "setup"; // the running case, named when it aborts

[[noreturn]] void AbortCase(const char* what)
{
    // write(2) only: this may run inside the allocator or a signal handler.
    ssize_t n = write(2, what, strlen(what));
    n += write(2, g_Case, strlen(g_Case));
    n += write(2, "\n", 1);
    (void)n;
    std::abort();
}

void OnAlarm(int)
{
    AbortCase("hang (over the time allowed for one case) in ");
}

} // namespace

// The replacements stay out of line: inlined, the compiler sees free() meet new's pointers.
__attribute__((noinline)) void* operator new(size_t size)
{
    if (size > kHugeAllocation)
        AbortCase("huge allocation in ");
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    if (size > kHugeAllocation)
        AbortCase("huge allocation in ");
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept
{
    operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    operator delete(p);
}

namespace
{

// The test store, noting every attribute and plug the node under test asks for.
class XAskingGraph : public XTestGraph
{
  public:
    const void* m_Watched = nullptr;
    mutable std::set<std::string> m_Numbers, m_Strings, m_Arrays;

    const std::vector<double>* Numbers(Node n, const std::string& path) const override
    {
        if (n == m_Watched)
            m_Numbers.insert(path);
        return XTestGraph::Numbers(n, path);
    }
    bool Strings(Node n, const std::string& path, std::vector<std::string>& out) const override
    {
        if (n == m_Watched)
            m_Strings.insert(path);
        return XTestGraph::Strings(n, path, out);
    }
    void Offsets(Node n, const std::string& array, std::map<int, XVec3>& out) const override
    {
        if (n == m_Watched)
            m_Arrays.insert(array);
        XTestGraph::Offsets(n, array, out);
    }
};

struct XAsked
{
    std::set<std::string> m_Numbers, m_Strings, m_Arrays;
};

// One evaluation: the node's attributes, how its inputs are connected, which output is read.
struct XCase
{
    std::string m_Output = "output";
    std::map<std::string, std::vector<double>> m_Numbers;
    std::map<std::string, std::vector<std::string>> m_Strings;
    std::map<std::string, std::map<int, XVec3>> m_Arrays;
    bool m_MeshesConnected = true;
    std::vector<double> m_World; // connected matrix inputs get this world matrix; none when empty
    std::string m_Label;
};

struct XInput
{
    const char* m_Name;
    XPolyMesh m_Mesh;
};

XPolyMesh MeshOf(const std::vector<XVec3>& points, const std::vector<std::vector<int>>& faces)
{
    XPolyMesh mesh;
    mesh.m_Points = points;
    const int set = mesh.AddUVSet("map1");
    for (const XVec3& p : points)
        mesh.m_UVSets[size_t(set)].m_UVs.push_back({p[0], p[1] + p[2]});
    for (const std::vector<int>& face : faces)
        EXPECT_GE(mesh.AddFace(face, true, {face}), 0);
    return mesh;
}

std::vector<XInput> Inputs()
{
    std::vector<XInput> inputs;
    inputs.push_back(
        {"cube",
         MeshOf({{-1, -1, 1},
                 {1, -1, 1},
                 {-1, 1, 1},
                 {1, 1, 1},
                 {-1, 1, -1},
                 {1, 1, -1},
                 {-1, -1, -1},
                 {1, -1, -1}},
                {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 1, 0}, {1, 7, 5, 3}, {6, 0, 2, 4}})});
    inputs.push_back(
        {"open plane", MeshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, -1}, {1, 0, -1}, {2, 0, -1}},
                              {{0, 1, 4, 3}, {1, 2, 5, 4}})});
    // three quads on one edge, as Maya keeps them
    inputs.push_back(
        {"non-manifold edge",
         MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {1, -1, 0}, {0, 0, 1}, {1, 0, 1}},
                {{0, 1, 2, 3}, {1, 0, 4, 5}, {0, 1, 7, 6}})});
    inputs.push_back({"empty", XPolyMesh()});
    // a triangle with its corners on a line and a quad with two corners in one place
    inputs.push_back(
        {"zero-area faces", MeshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}},
                                   {{0, 1, 2}, {0, 1, 4, 3}, {1, 2, 5, 4}})});
    // finite, but their squares are not
    XPolyMesh far = inputs[0].m_Mesh;
    for (XVec3& p : far.m_Points)
        for (double& x : p)
            x *= 1e200;
    inputs.push_back({"far cube", far});
    return inputs;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<std::vector<double>> Matrices()
{
    return {std::vector<double>(16, kNaN),
            std::vector<double>(16, 1e300),
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}; // the last singular
}

std::vector<std::vector<double>> HostileNumbers()
{
    std::vector<std::vector<double>> rows = {{kNaN},   {kInf},          {-kInf},      {1e300},
                                             {-1e300}, {1e9},           {-1e9},       {-1},
                                             {0},      {2147483648.0},  {0.5},        {1e-300},
                                             {},       {1e9, 1e9, 1e9}, {kNaN, 0, 0}, {1e300, 1e300, 1e300}};
    // counts each under the element limit whose results are not: divisions and levels
    for (double count : {20.0, 100.0, 1000.0, 3000.0, 2097152.0})
        rows.push_back({count});
    for (const std::vector<double>& m : Matrices())
        rows.push_back(m);
    return rows;
}

const std::vector<std::vector<std::string>> kHostileLists = {
    {},
    {""},
    {"f["},
    {"f[-1]"},
    {"f[3:1]"},
    {"f[0:999999999]"},
    {"f[99]"},
    {"f[1e300]"},
    {"e[-5:2]"},
    {"e[999999]"},
    {"e[4:0]"},
    {"vtx[2147483647]"},
    {"vtx[0:4294967296]"},
    {"vtx[7:3]"},
    {"map[-1]"},
    {"map[0:999999999]"},
    {"vtxFace[0][99]"},
    {"vtxFace[-1][0]"},
    {"f[0]", "f[0]", "e[0]", "vtx[0]", "map[0]"},
    {"*"},
    {"map1"},
};

const std::vector<std::map<int, XVec3>> kHostileArrays = {
    {{-1, {1, 0, 0}}},   {{1 << 30, {1, 1, 1}}}, {{std::numeric_limits<int>::max(), {0, 1, 0}}},
    {{0, {kNaN, 0, 0}}}, {{1, {kInf, 0, 0}}},    {{0, {1e300, 1e300, 1e300}}},
};

const std::vector<std::vector<std::string>> kBaseLists = {{"f[*]"}, {"e[*]"},   {"vtx[*]"}, {"f[0]"},
                                                          {"e[1]"}, {"vtx[2]"}, {"map[*]"}};

// Settings some types need before they evaluate at all, so that hostile values reach past
// their first refusal. INT_MIN + e is how split and append descriptors name edge e.
struct XSeed
{
    const char* m_Type;
    const char* m_Label;
    std::map<std::string, std::vector<double>> m_Numbers;
    std::map<std::string, std::vector<std::string>> m_Strings;
    std::map<std::string, std::map<int, XVec3>> m_Arrays;
};

constexpr double kEdge = std::numeric_limits<int>::min();

const XSeed kSeeds[] = {
    {"polySplit",
     "a split across face 0",
     {{"m2015", {1}}},
     {},
     {{"e", {{0, {0.5, 0, 0}}, {1, {0.5, 0, 0}}}}, {"d", {{0, {kEdge + 0, 0, 0}}, {1, {kEdge + 2, 0, 0}}}}}},
    {"polySplit",
     "a split across face 1",
     {{"m2015", {1}}},
     {},
     {{"e", {{0, {0.25, 0, 0}}, {1, {0.75, 0, 0}}}},
      {"d", {{0, {kEdge + 1, 0, 0}}, {1, {kEdge + 5, 0, 0}}}}}},
    {"polySplitRing",
     "the cube's ring round faces 0 to 3",
     {{"wt", {0.25}}, {"re", {2}}},
     {{"ics", {"e[0]", "e[2]", "e[5]", "e[8]"}}},
     {}},
    {"polyMirror",
     "a cut mirror in world space",
     {{"cm", {1}}, {"mtt", {1}}, {"mt", {0.01}}, {"ws", {1}}},
     {{"ics", {"f[*]"}}},
     {}},
    {"polyMirror", "a mirror kept whole", {{"cm", {0}}, {"ws", {1}}, {"mm", {0}}}, {{"ics", {"f[*]"}}}, {}},
    {"polyPlanarProj", "in world space", {{"ws", {1}}}, {{"ics", {"f[*]"}}}, {}},
    {"polyCylProj", "in world space", {{"ws", {1}}, {"ps", {360, 1}}}, {{"ics", {"f[*]"}}}, {}},
    {"polySphProj", "in world space", {{"ws", {1}}, {"ps", {360, 180}}}, {{"ics", {"f[*]"}}}, {}},
    {"polyAppend",
     "a face on two border edges",
     {{"tx", {1}}},
     {},
     {{"d", {{0, {kEdge + 3, 0, 0}}, {1, {kEdge + 5, 0, 0}}}}}},
    {"polyAppend",
     "a face on a border edge and a new point",
     {{"tx", {1}}},
     {},
     {{"d", {{0, {kEdge + 0, 0, 0}}, {1, {0.5, 0, -2}}}}}},
    {"polyExtrudeVertex", "a raised ring", {{"w", {0.1}}, {"l", {0.2}}, {"d", {2}}}, {}, {}},
    {"polyWedgeFace", "a quarter turn about edge 0", {{"wa", {90}}, {"ed", {0}}, {"d", {2}}}, {}, {}},
    {"polyExtrudeEdge", "a fin raised along its faces' normal", {{"lt", {0, 0, 1}}}, {{"ics", {"e[0]"}}}, {}},
    {"polyConnectComponents", "two corners across a face", {}, {{"ics", {"vtx[0]", "vtx[4]"}}}, {}},
};

struct XOutcome
{
    bool m_Ok = false;
    std::string m_Reason;
};

XOutcome RunCase(const XNodeEvaluator& entry, const XInput& input, const XCase& c, XAsked& asked)
{
    snprintf(g_Case, sizeof g_Case, "%s over the %s mesh: %s", entry.m_Type, input.m_Name, c.m_Label.c_str());
    SCOPED_TRACE(g_Case);
    XAskingGraph g;
    XTestNode& source = g.Add("mesh", "sourceShape");
    source.m_HasData = true;
    source.m_Data = input.m_Mesh;
    XTestNode& other = g.Add("polyCube", "otherCube");
    XTestNode& placer = g.Add("transform", "placer");
    if (c.m_World.size() == 16)
        std::copy(c.m_World.begin(), c.m_World.end(), placer.m_World.begin());
    XTestNode& op = g.Add(entry.m_Type, "op1");
    g.m_Watched = &op;
    op.m_Numbers.insert(c.m_Numbers.begin(), c.m_Numbers.end());
    op.m_Strings.insert(c.m_Strings.begin(), c.m_Strings.end());
    op.m_Arrays.insert(c.m_Arrays.begin(), c.m_Arrays.end());
    for (const XInputPlug& plug : entry.m_Inputs)
    {
        const std::string name = plug.m_Plug;
        if (plug.m_Kind == XPlugKind::kMesh && c.m_MeshesConnected)
            g.Connect(source, op, name, "o");
        else if (plug.m_Kind == XPlugKind::kMeshMulti && c.m_MeshesConnected)
        {
            g.Connect(source, op, name + "[0]", "o");
            g.Connect(other, op, name + "[1]");
        }
        else if (plug.m_Kind == XPlugKind::kMatrix && !c.m_World.empty())
            g.Connect(placer, op, name, "wm[0]");
        else if (plug.m_Kind == XPlugKind::kMatrixMulti && !c.m_World.empty())
        {
            g.Connect(placer, op, name + "[0]", "wm[0]");
            g.Connect(placer, op, name + "[1]", "wm[0]");
        }
    }

    alarm(kCaseSeconds);
    XOutcome outcome;
    XHistoryEvaluator evaluator(g, nullptr);
    const XPolyMesh* out = evaluator.Output(&op, c.m_Output);
    alarm(0);

    asked.m_Numbers.insert(g.m_Numbers.begin(), g.m_Numbers.end());
    asked.m_Strings.insert(g.m_Strings.begin(), g.m_Strings.end());
    asked.m_Arrays.insert(g.m_Arrays.begin(), g.m_Arrays.end());
    outcome.m_Ok = out != nullptr;
    outcome.m_Reason = evaluator.Reason();
    if (!out)
    {
        EXPECT_FALSE(evaluator.FailedNode().empty());
        EXPECT_FALSE(evaluator.Reason().empty());
        EXPECT_EQ(evaluator.Reason().find('\n'), std::string::npos) << evaluator.Reason();
        return outcome;
    }
    std::string why;
    EXPECT_TRUE(CheckPolyMesh(*out, why, false)) << why;
    EXPECT_LE(out->Elements(), kMaxHistoryElements);
    for (const XVec3& p : out->m_Points)
        for (double x : p)
            if (!std::isfinite(x))
            {
                ADD_FAILURE() << "a point is not finite";
                return outcome;
            }
    for (const XPolyUVSet& set : out->m_UVSets)
        for (const XVec2& uv : set.m_UVs)
            if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]))
            {
                ADD_FAILURE() << "a UV of " << set.m_Name << " is not finite";
                return outcome;
            }
    for (const std::array<float, 3>& n : out->m_LockedNormals)
        if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]))
        {
            ADD_FAILURE() << "a locked normal is not finite";
            return outcome;
        }
    return outcome;
}

std::string Show(const std::vector<double>& values)
{
    std::string s = "{";
    for (size_t i = 0; i < values.size() && i < 3; ++i)
    {
        char number[32];
        snprintf(number, sizeof number, "%g", values[i]);
        s += (i ? " " : "") + std::string(number);
    }
    return s + (values.size() > 3 ? " ... " + std::to_string(values.size()) + " numbers}" : "}");
}

std::string Show(const std::vector<std::string>& items)
{
    std::string s = "{";
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? " " : "") + items[i];
    return s + "}";
}

} // namespace

void PrintTo(const XNodeEvaluator& entry, std::ostream* os)
{
    *os << entry.m_Type;
}

namespace
{

// Elements [0] and [1] of a multi stand for the rest: a node that reads 64 curve keys would
// otherwise give a thousand cases of the same code.
bool Representative(const std::string& path)
{
    for (size_t open = path.find('['); open != std::string::npos; open = path.find('[', open + 1))
        if (std::atoi(path.c_str() + open + 1) > 1)
            return false;
    return true;
}

class HostileValues : public testing::TestWithParam<XNodeEvaluator>
{
};

TEST_P(HostileValues, GiveASoundMeshOrOneReason)
{
    const XNodeEvaluator& entry = GetParam();
    signal(SIGALRM, OnAlarm);
    const std::vector<std::vector<double>> numbers = HostileNumbers();
    for (const XInput& input : Inputs())
    {
        // Find what the node asks for, and settings that evaluate, so the hostile values
        // below reach past the first check: each component kind in every list it reads.
        XAsked asked;
        std::vector<XCase> bases;
        for (const char* output : {"output", "out[0]"})
        {
            if (!bases.empty())
                break; // out[k] only for the nodes that give nothing else
            XCase plain;
            plain.m_Output = output;
            plain.m_Label = std::string("read through ") + output;
            std::vector<XCase> starts = {plain};
            for (const XSeed& seed : kSeeds)
                if (entry.m_Type == std::string(seed.m_Type))
                {
                    XCase c = plain;
                    c.m_Numbers = seed.m_Numbers;
                    c.m_Strings = seed.m_Strings;
                    c.m_Arrays = seed.m_Arrays;
                    c.m_Label += ", " + std::string(seed.m_Label);
                    starts.push_back(c);
                }
            for (const XCase& start : starts)
            {
                if (RunCase(entry, input, start, asked).m_Ok)
                    bases.push_back(start);
                for (const std::vector<std::string>& list : kBaseLists)
                {
                    XCase base = start;
                    for (const std::string& path : asked.m_Strings)
                        if (!start.m_Strings.count(path))
                            base.m_Strings[path] = list;
                    base.m_Label = start.m_Label + ", every list " + Show(list);
                    if (base.m_Strings != start.m_Strings && RunCase(entry, input, base, asked).m_Ok)
                        bases.push_back(base);
                }
            }
        }
        if (bases.empty())
            bases.push_back(XCase());

        for (const XCase& base : bases)
        {
            std::vector<XCase> cases;
            for (const std::string& path : asked.m_Numbers)
                if (Representative(path))
                    for (const std::vector<double>& values : numbers)
                    {
                        XCase c = base;
                        c.m_Numbers[path] = values;
                        c.m_Label = base.m_Label + ", " + path + " = " + Show(values);
                        cases.push_back(c);
                    }
            for (const std::string& path : asked.m_Strings)
                if (Representative(path))
                    for (const std::vector<std::string>& items : kHostileLists)
                    {
                        XCase c = base;
                        c.m_Strings[path] = items;
                        c.m_Label = base.m_Label + ", " + path + " = " + Show(items);
                        cases.push_back(c);
                    }
            for (const std::string& path : asked.m_Arrays)
                if (Representative(path))
                    for (size_t k = 0; k < kHostileArrays.size(); ++k)
                    {
                        XCase c = base;
                        c.m_Arrays[path] = kHostileArrays[k];
                        c.m_Label = base.m_Label + ", " + path + " = hostile offsets " + std::to_string(k);
                        cases.push_back(c);
                    }
            // every number at once: counts that pass one by one may not together
            for (double value : {1449.0, 5000.0, 1e5, 1e9, -1.0})
            {
                XCase c = base;
                for (const std::string& path : asked.m_Numbers)
                    c.m_Numbers[path] = {value};
                c.m_Label = base.m_Label + ", every number " + std::to_string(value);
                cases.push_back(c);
            }
            XCase unconnected = base;
            unconnected.m_MeshesConnected = false;
            unconnected.m_Label = base.m_Label + ", no mesh connected";
            cases.push_back(unconnected);
            for (const std::vector<double>& world : Matrices())
            {
                XCase c = base;
                c.m_World = world;
                c.m_Label = base.m_Label + ", matrices connected to a world matrix " + Show(world);
                cases.push_back(c);
            }
            for (const XCase& c : cases)
                RunCase(entry, input, c, asked);
        }
    }
    signal(SIGALRM, SIG_DFL);
}

std::string TypeName(const testing::TestParamInfo<XNodeEvaluator>& info)
{
    return info.param.m_Type;
}

INSTANTIATE_TEST_SUITE_P(EveryType, HostileValues, testing::ValuesIn(NodeEvaluators()), TypeName);

} // namespace
