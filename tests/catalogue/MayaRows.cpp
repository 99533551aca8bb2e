// Bad Maya ASCII scenes: each row a whole file, whether it opens, how many warning lines it
// gives, and what the mesh holds afterwards. Every scene that opens must answer the exporter's
// queries consistently, and no row may allocate more than its file could describe.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>
#include <string>
#include <maya/MFileIO.h>
#include <maya/MFnDagNode.h>
#include <maya/MLibrary.h>
#include "fuzz/MayaQueries.h"
#include "tests/catalogue/Catalogue.h"

namespace
{
const std::string kHeader = "//Maya ASCII 2017 scene\nrequires maya \"2017\";\n";

// Bare plugs such as ".vt" belong to the node created last, so these fragments must directly
// follow the createNode of their mesh. Three numbers make one vertex: a range [0:2] needs nine,
// and [0:5] needs eighteen.
const std::string kVertices = "\tsetAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n";
// An edge is two vertex numbers and a third value, so these run 0-1, 1-2 and 2-0 and close a loop
// over the three vertices.
const std::string kEdges = "\tsetAttr -s 3 \".ed[0:2]\" 0 1 0 1 2 0 2 0 0;\n";
const std::string kUvs = "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n"
                         "\tsetAttr -s 3 \".uvst[0].uvsp[0:2]\" -type \"float2\" 0 0 1 0 0 1;\n";

// In "f 3 0 1 2" the 3 is the corner count and the rest are edge numbers, not vertices. A reversed
// edge e is written as -(e+1), so the -9 in one row means edge 8, past the three that exist. "f 3
// 0 2 1" uses valid edges but does not chain: edge 0 ends at vertex 1 while edge 2 starts at
// vertex 2.
std::string Face(const std::string& record)
{
    return "\tsetAttr \".fc[0]\" -type \"polyFaces\" " + record + ";\n";
}

// A transform t over a mesh shape s made of the given statements.
std::string Scene(const std::string& shape, const std::string& after = "")
{
    // The mesh is created last, just before shape, so that the bare plugs in shape land on it.
    // Statements that create other nodes belong in after.
    return kHeader + "createNode transform -n \"t\";\ncreateNode mesh -n \"s\" -p \"t\";\n" + shape + after;
}

std::string Triangle()
{
    return Scene(kVertices + kEdges + kUvs + Face("f 3 0 1 2 mu 0 3 0 1 2"));
}

// Builds transforms n0 to n(depth-1), each under the one before, with the mesh under the last. The
// depth must be at least 1, since n0 is always written and the mesh names n(depth-1) as its
// parent. A parent always stands before its child in the text.
std::string Chain(int depth)
{
    std::string s = kHeader + "createNode transform -n \"n0\";\n";
    for (int i = 1; i < depth; ++i)
        s += "createNode transform -n \"n" + std::to_string(i) + "\" -p \"n" + std::to_string(i - 1) + "\";\n";
    return s + "createNode mesh -n \"s\" -p \"n" + std::to_string(depth - 1) + "\";\n" + kVertices + kEdges +
           Face("f 3 0 1 2");
}

// The carriage returns reach the reader unchanged because WriteScratch opens its file in binary
// mode.
std::string Crlf(const std::string& text)
{
    std::string s;
    for (char c : text)
        s += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return s;
}

// Gives a null object when the scene has no mesh, which Vertices and Polygons turn into -1. With
// several meshes only the first one the iterator yields is looked at.
MObject FirstMesh()
{
    MItDependencyNodes it(MFn::kMesh);
    return it.isDone() ? MObject() : it.item();
}

// -1 when the scene holds no mesh
int Vertices()
{
    const MObject mesh = FirstMesh();
    return mesh.isNull() ? -1 : MFnMesh(mesh).numVertices();
}

int Polygons()
{
    const MObject mesh = FirstMesh();
    return mesh.isNull() ? -1 : MFnMesh(mesh).numPolygons();
}

// Compares the bare node name byte for byte over all nodes, without regard to parents. It tells
// that a name is present, not how many nodes carry it.
bool HasNode(const std::string& name)
{
    for (MItDependencyNodes it; !it.isDone(); it.next())
        if (name == MFnDependencyNode(it.item()).name().asChar())
            return true;
    return false;
}

// One scene and what must come of it. The line bounds are inclusive and count newlines on standard
// error; equal bounds demand an exact count, while 0 to 1 accepts silence or one warning.
struct MayaRow
{
    const char* name;
    // A function rather than a string, so the text is built only when its row runs; one row alone
    // makes a 100 MB string.
    std::function<std::string()> file;
    bool opens;
    int minLines, maxLines;      // warning lines on standard error
    // Runs only if the file opened, and may be null when the row expects nothing particular of the
    // mesh.
    std::function<void()> check; // what the open scene holds
    // Compared in order against the whole of standard error, so one extra line fails the row. The
    // default lets a row leave it out, in which case only the bounds apply.
    std::vector<std::string> lines = {}; // when given, every warning exactly, after "row.ma:"
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
std::string RowName(const testing::TestParamInfo<MayaRow>& row)
{
    return row.param.name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of MayaRow;
// without it a failure would print the row as raw bytes.
void PrintTo(const MayaRow& row, std::ostream* os)
{
    *os << row.name;
}

// In effect no upper limit, for input whose number of warnings is not fixed.
const int kMany = 1 << 30;

// A scene without a mesh counts as -1, so even Holds(0, 0) would tell an empty mesh from none at
// all.
void Holds(int vertices, int polygons)
{
    EXPECT_EQ(Vertices(), vertices);
    EXPECT_EQ(Polygons(), polygons);
}

const MayaRow kMayaRows[] = {
    {"ValidTriangle", Triangle, true, 0, 0, [] { Holds(3, 1); }},
    {"EmptyFile", [] { return std::string(); }, false, 0, 1, nullptr},
    {"NoMayaHeader", [] { return Triangle().substr(kHeader.size()); }, false, 0, 1, nullptr},
    {"BinaryGarbageAfterHeader",
     [] {
         std::string s = kHeader;
         // 251 is prime and does not divide 7919, so every 251 steps run through all the values 0
         // to 250 once, among them NUL, quotes, semicolons and line ends. The bytes are the same
         // on each run.
         for (int i = 0; i < 4096; ++i)
             s += char((i * 7919) % 251);
         return s;
     },
     true, 0, kMany, nullptr},
    // -s is a size hint; the values present decide.
    {"SizeHintBelowRange",
     [] { return Scene("\tsetAttr -s 2 \".vt[0:5]\" 0 0 0 1 0 0 0 1 0 1 1 0 2 2 0 3 3 0;\n" + kEdges + Face("f 3 0 1 2")); },
     true, 0, 0, [] { Holds(6, 1); }},
    {"HugeSizeHint",
     [] { return Scene("\tsetAttr -s 2000000000 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n" + kEdges + Face("f 3 0 1 2")); },
     true, 0, 0, [] { Holds(3, 1); }},
    {"RangeWithTooFewValues",
     [] { return Scene("\tsetAttr \".vt[0:5]\" 0 0 0 1 0 0 0 1 0;\n" + kEdges + Face("f 3 0 1 2")); }, true, 1, 2,
     nullptr}, // the statement, then the mesh it leaves without vertices
    {"ReversedRange",
     [] { return Scene("\tsetAttr \".vt[2:0]\" 0 0 0 1 0 0 0 1 0;\n" + kEdges + Face("f 3 0 1 2")); }, true, 1, 2,
     nullptr},
    {"RangePastABillion",
     [] { return Scene("\tsetAttr \".vt[0:1000000000]\" 0 0 0 1 0 0 0 1 0;\n" + kEdges + Face("f 3 0 1 2")); },
     true, 1, 2, nullptr},
    {"RangePastFourBillion",
     [] { return Scene("\tsetAttr \".vt[4294967294:4294967296]\" 0 0 0 1 0 0 0 1 0;\n" + kEdges + Face("f 3 0 1 2")); },
     true, 1, 2, nullptr},
    {"EdgeIndexOutOfRange", [] { return Scene(kVertices + kEdges + Face("f 3 0 1 7")); }, true, 1, 1, nullptr},
    {"NegativeEdgeIndexOutOfRange", [] { return Scene(kVertices + kEdges + Face("f 3 0 1 -9")); }, true, 1, 1,
     nullptr},
    {"EdgeVertexOutOfRange",
     [] { return Scene(kVertices + "\tsetAttr -s 3 \".ed[0:2]\" 0 1 0 1 9 0 9 0 0;\n" + Face("f 3 0 1 2")); },
     true, 1, 1, nullptr},
    {"UvIndexOutOfRange", [] { return Scene(kVertices + kEdges + kUvs + Face("f 3 0 1 2 mu 0 3 0 1 99")); },
     true, 1, 1, nullptr},
    {"FaceCornerCountAboveItsEdges", [] { return Scene(kVertices + kEdges + Face("f 4 0 1 2")); }, true, 1, 1,
     nullptr},
    {"FaceEdgesDoNotChain", [] { return Scene(kVertices + kEdges + Face("f 3 0 2 1")); }, true, 1, 1, nullptr},
    {"UnterminatedString", [] { return Triangle() + "createNode mesh -n \"m;\n"; }, true, 1, 1,
     [] { Holds(3, 1); }},
    {"UnterminatedParenthesis",
     [] { return Triangle() + "setAttr \".t\" -type \"double3\" (1 + 2 0 0;\ncreateNode mesh -n \"m\";\n"; }, true,
     1, 1, [] { Holds(3, 1); }},
    {"NoSemicolonAtTheEnd", [] { return Triangle() + "createNode transform -n \"last\""; }, true, 0, 1,
     [] { Holds(3, 1); }},
    {"ParentCycleByReparenting",
     [] {
         // b is already a child of a, so moving a under b would close a loop. The mesh hangs below
         // the pair, so a query that walks up its parents would not end if the loop were made.
         return kHeader + "createNode transform -n \"a\";\ncreateNode transform -n \"b\" -p \"a\";\n"
                          "parent \"a\" \"b\";\ncreateNode mesh -n \"s\" -p \"b\";\n" +
                kVertices + kEdges + Face("f 3 0 1 2");
     },
     true, 0, 1, nullptr},
    // a refused reparenting leaves the node under the parent it had
    {"ParentCycleKeepsTheOldParent",
     [] {
         // g stands above a so that the refusal can be told from a detachment: a must still have g
         // as its parent, not merely lack b.
         return kHeader + "createNode transform -n \"g\";\ncreateNode transform -n \"a\" -p \"g\";\n"
                          "createNode transform -n \"b\" -p \"a\";\nparent \"a\" \"b\";\n";
     },
     true, 1, 1,
     [] {
         for (MItDependencyNodes it; !it.isDone(); it.next())
             if (MFnDependencyNode(it.item()).name() == MString("a"))
             {
                 MFnDagNode a(it.item());
                 ASSERT_EQ(a.parentCount(), 1u);
                 EXPECT_STREQ(MFnDependencyNode(a.parent(0)).name().asChar(), "g");
             }
     },
     {"6: parent: parenting a under b would make a cycle; ignored"}},
    {"ParentCycleByInstancing",
     [] {
         // With -add a node gains a further parent and keeps the old one. The first statement
         // would put b under itself, the second a under its own child b.
         return kHeader + "createNode transform -n \"a\";\ncreateNode transform -n \"b\" -p \"a\";\n"
                          "parent -s -nc -r -add \"|a|b\" \"b\";\nparent -s -nc -r -add \"a\" \"b\";\n"
                          "createNode mesh -n \"s\" -p \"b\";\n" +
                kVertices + kEdges + Face("f 3 0 1 2");
     },
     true, 1, 2, nullptr},
    {"NodeThatParentsItself",
     [] {
         // Three ways to the same loop: -p naming the node being created, an added instance, and a
         // plain reparenting.
         return kHeader + "createNode transform -n \"c\" -p \"c\";\ncreateNode transform -n \"d\";\n"
                          "parent -s -nc -r -add \"d\" \"d\";\nparent \"d\" \"d\";\n";
     },
     true, 1, 3, nullptr},
    {"ChainHundredThousandDeep", [] { return Chain(100000); }, true, 0, 0, [] { Holds(3, 1); }},
    {"ConnectionsToMissingNodes",
     [] { return Triangle() + "connectAttr \"nobody.oc\" \"s.i\";\nconnectAttr \"s.iog\" \"missingSG.dsm\" -na;\n"; },
     true, 2, 2, [] { Holds(3, 1); }},
    {"Utf8AndLatin1Names",
     [] { return kHeader + "createNode transform -n \"caf\xC3\xA9\";\ncreateNode transform -n \"na\xEFve\";\n"; },
     true, 0, 0,
     [] {
         EXPECT_TRUE(HasNode("caf\xC3\xA9"));
         EXPECT_TRUE(HasNode("na\xEFve"));
     }},
    {"NamesWithWhiteSpace",
     [] {
         // The mesh asks for its parent as "two_words", the cleaned form of the name the transform
         // was given. The rename has a single argument and so acts on the current node, the
         // lambert with the empty name.
         return kHeader + "createNode transform -n \"two words\";\ncreateNode mesh -n \"line\nbreak\" -p \"two_words\";\n" +
                kVertices + kEdges + Face("f 3 0 1 2") + "createNode lambert -n \"\";\nrename \"tab\there\";\n";
     },
     true, 3, 3,
     [] {
         EXPECT_TRUE(HasNode("two_words"));
         EXPECT_TRUE(HasNode("line_break"));
         EXPECT_TRUE(HasNode("tab_here"));
     }},
    {"ConnectionToABracketWithoutElement",
     [] { return Triangle() + "createNode lambert -n \"l\";\nconnectAttr \"l.oc\" \"s.x]\";\n"; }, true, 0, 1,
     [] { Holds(3, 1); }},
    // a node without -n is named after its type, which may hold anything a string can
    {"TypeWithWhiteSpace", [] { return kHeader + "createNode \"odd\ntype\";\nconnectAttr \":a b.x\" \"odd_type1.y\";\n"; },
     true, 0, 1,
     [] {
         EXPECT_TRUE(HasNode("odd_type1"));
         EXPECT_TRUE(HasNode("a_b"));
     }},
    // a default node made on first use takes its name as one token; a warning quoting the
    // name stays one line
    {"DefaultNodeNameWithALineBreak",
     [] { return Triangle() + "connectAttr \"s.iog\" \":initial\nShadingGroup.dsm\" -na;\n"; }, true, 0, 1,
     [] { Holds(3, 1); }},
    {"CrlfLineEnds", [] { return Crlf(Triangle()); }, true, 0, 0, [] { Holds(3, 1); }},
    // an unknown flag is warned about once per command and file
    {"UnknownFlags",
     [] {
         return Triangle() + "setAttr -zork \"t.v\" yes;\nsetAttr -zork \"t.v\" no;\nconnectAttr -zork \"t.v\" \"s.v\";\n";
     },
     true, 2, 2, [] { Holds(3, 1); },
     {"10: setAttr: unknown flag -zork ignored", "12: connectAttr: unknown flag -zork ignored"}},
    {"ManyUnknownFlags",
     [] { return Triangle() + "setAttr -a -b -e -g -i -j -m -o \"t.v\" yes;\n"; }, true, 6, 6, nullptr,
     {"10: setAttr: unknown flag -a ignored", "10: setAttr: unknown flag -b ignored",
      "10: setAttr: unknown flag -e ignored", "10: setAttr: unknown flag -g ignored",
      "10: setAttr: unknown flag -i ignored", "10: more unknown flags ignored without a word"}},
    // A name that is taken, without -s, gives the new node the next free number, as Maya does;
    // a DAG node's name need only differ from its siblings'.
    {"CreateNodeOfATakenName",
     [] { return Triangle() + "createNode mesh -n \"s\" -p \"t\";\ncreateNode lambert -n \"m7\";\n"
                              "createNode lambert -n \"m7\";\ncreateNode lambert -n \"t\";\n"; },
     true, 4, 4,
     [] {
         EXPECT_TRUE(HasNode("s1"));
         EXPECT_TRUE(HasNode("m8"));
         EXPECT_TRUE(HasNode("t1"));
         Holds(3, 1); // the first s keeps its name and its mesh
     },
     {"10: createNode: a node named s exists already; the new one is named s1",
      "12: createNode: a node named m7 exists already; the new one is named m8",
      "13: createNode: a node named t exists already; the new one is named t1",
      "10: mesh s1: no geometry in the file; the mesh has no geometry"}},
    {"SameNameUnderTwoParents",
     [] {
         return kHeader + "createNode transform -n \"a\";\ncreateNode transform -n \"b\";\n"
                          "createNode transform -n \"leg\" -p \"a\";\ncreateNode transform -n \"leg\" -p \"b\";\n";
     },
     true, 0, 0, [] { EXPECT_FALSE(HasNode("leg1")); }},
    {"ThousandRepeatedCreateNodes",
     [] {
         std::string s = kHeader;
         for (int i = 0; i < 1000; ++i)
             s += "createNode lambert -n \"dup\";\n";
         return s;
     },
     true, 6, 6,
     [] {
         EXPECT_TRUE(HasNode("dup999"));
         EXPECT_FALSE(HasNode("dup1000"));
     },
     {"4: createNode: a node named dup exists already; the new one is named dup1",
      "5: createNode: a node named dup exists already; the new one is named dup2",
      "6: createNode: a node named dup exists already; the new one is named dup3",
      "7: createNode: a node named dup exists already; the new one is named dup4",
      "8: createNode: a node named dup exists already; the new one is named dup5",
      "1002: 994 more createNode names were taken; those nodes were renamed likewise"}},
    {"HundredMegabyteString",
     [] { return Triangle() + "fileInfo \"comment\" \"" + std::string(100 << 20, 'x') + "\";\n"; }, true, 0, 0,
     [] { Holds(3, 1); }},
};

class MayaCatalogue : public testing::TestWithParam<MayaRow>
{
};

// Each row is written to row.ma, opened, queried and then judged on its result, its largest
// allocation and its warnings. The expectations do not stop the test, and an ASSERT inside a row's
// check leaves only that lambda, so the cleanup at the end is still reached.
TEST_P(MayaCatalogue, OpensWhatCanBeRead)
{
    const MayaRow& row = GetParam();
    const std::string bytes = row.file();
    const std::string path = WriteScratch("row.ma", bytes);
    MLibrary::initialize("catalogue");
    testing::internal::CaptureStderr();
    // Reset after the scene text is built and written, and read again before the captured text is
    // fetched, so the test's own large strings do not count. What is measured is the opening and
    // the queries together.
    ResetLargestAllocation();
    const bool opened = MS::kSuccess == MFileIO::open(path.c_str(), nullptr, true);
    // A null answer means that the queries found nothing inconsistent; otherwise it is the text
    // shown with the failure. A scene that did not open is not queried.
    const char* why = opened ? maya_queries::QueryScene() : nullptr;
    const size_t largest = LargestAllocation();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(opened, row.opens) << err;
    EXPECT_EQ(why, nullptr) << why;
    // For a file of 500 bytes the bound is 16 * 500 + 1048576 = 1056576 bytes, so a buffer sized
    // from a hint of 2000000000 goes far past it.
    EXPECT_LE(largest, AllocationBound(bytes.size()));
    const int lines = int(std::count(err.begin(), err.end(), '\n'));
    EXPECT_GE(lines, row.minLines) << err;
    EXPECT_LE(lines, row.maxLines) << err;
    if (opened && row.check)
        row.check();
    if (!row.lines.empty())
    {
        std::vector<std::string> expected, found;
        // Warnings begin with the path that was opened, which lies in a scratch directory named
        // afresh for each process, so the rows give only the part from the line number on.
        for (const std::string& line : row.lines)
            expected.push_back(path + ":" + line);
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            found.push_back(line);
        EXPECT_EQ(found, expected);
    }
    // Comes last because the row's check still reads the open scene.
    MLibrary::cleanup(0);
}

INSTANTIATE_TEST_SUITE_P(Rows, MayaCatalogue, testing::ValuesIn(kMayaRows), RowName);
} // namespace
