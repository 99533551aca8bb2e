// Referenced scenes in the stand-in itself: the order in which the API lists their nodes, the
// search for files named by another machine's paths, the reading of reference edits, nesting
// limits, and file textures found by the same search.
#include "MayaTestUtil.h"

#include "XFileSearch.h"
#include "XReferences.h"
#include "XTokenizer.h"

#include <maya/MFnDagNode.h>
#include <maya/MFnTransform.h>
#include <maya/MImage.h>
#include <maya/MMatrix.h>

#include <climits>
#include <cmath>
#include <filesystem>

namespace
{
// Built from the compile-time TEST_DATA_DIR before any test runs. The first test opens its scene
// from here; tests that need other scenes write them into an XTempDir of their own.
const std::string g_Project = std::string(TEST_DATA_DIR) + "/maya/references";

// Resolves links and ".." so that two spellings of one file compare equal:
// proj/scenes/../assets/parts/leg.ma becomes proj/assets/parts/leg.ma. realpath gives null for a
// file that does not exist, and the path then comes back as it was passed.
std::string Real(const std::string& path)
{
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? real : path;
}

// Writes text to root/name, making its folders.
void Put(const std::string& root, const std::string& name, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
    // The temporary stream closes at the end of this statement, so the text is complete before a
    // caller opens the file. Binary mode keeps the line ends as they are given.
    std::ofstream(root + "/" + name, std::ios::binary) << text;
}

// A unit square: four vertices, edges 0-1, 1-2, 2-3 and 3-0, and one face that runs through edges
// 0 to 3. The plugs name no node, so this text must come straight after the createNode of the mesh
// it fills.
const char* const g_Quad = "\tsetAttr -s 4 \".vt[0:3]\"  0 0 0 1 0 0 1 1 0 0 1 0;\n"
                           "\tsetAttr -s 4 \".ed[0:3]\"  0 1 0 1 2 0 2 3 0 3 0 0;\n"
                           "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" f 4 0 1 2 3;\n";
} // namespace

// Maya reads a file whole before it loads its references (they are all written with -dr 1, and
// the file reaches their nodes only through placeholders), then loads each in turn, a reference
// inside one as soon as that one is read: the nodes come file by file, in that order.
TEST(References, NodesListedFileByFileMainFirstNestedAfterTheirParent)
{
    const XOpenResult result = OpenFile(g_Project + "/scenes/set.ma");
    ASSERT_TRUE(result.m_Opened);
    std::vector<std::string> names;
    // Stays true over the nodes the scene has before the file's own. It turns false at "stage",
    // the file's first node, and cannot turn back, so every later name is collected, a default
    // node listed too late among them.
    bool defaults = true;
    for (MItDependencyNodes it; !it.isDone(); it.next())
    {
        const std::string name = MFnDependencyNode(it.item()).name().asChar();
        defaults = defaults && name != "stage";
        if (!defaults)
            names.push_back(name);
    }
    const std::vector<std::string> expected = {"stage",
                                               "floorShape",
                                               "paint",
                                               "paintSG",
                                               "robotARN",
                                               "robotBRN",
                                               "tableRN",
                                               "robotA:robot",
                                               "robotA:bodyShape",
                                               "robotA:arm",
                                               "robotA:steel",
                                               "robotA:steelSG",
                                               "robotA:rust",
                                               "robotA:rustSG",
                                               "robotB:robot",
                                               "robotB:bodyShape",
                                               "robotB:arm",
                                               "robotB:steel",
                                               "robotB:steelSG",
                                               "robotB:rust",
                                               "robotB:rustSG",
                                               "table:board",
                                               "table:boardShape",
                                               "table:legRN",
                                               "table:leg:leg",
                                               "table:leg:legShape",
                                               "table:leg:wood",
                                               "table:leg:woodSG"};
    EXPECT_EQ(names, expected);
    // the referenced files' default cameras and shading group are the scene's own
    int persp = 0, lambert1 = 0;
    for (MItDependencyNodes it; !it.isDone(); it.next())
    {
        const std::string name = MFnDependencyNode(it.item()).name().asChar();
        // The search is for a part of the name, so a copy under a namespace, such as robotA:persp,
        // would be counted too and push the total above the scene's own two.
        persp += name.find("persp") != std::string::npos;
        lambert1 += name.find("lambert1") != std::string::npos;
    }
    EXPECT_EQ(persp, 2); // persp and perspShape
    EXPECT_EQ(lambert1, 1);
}

TEST(References, SearchAsWrittenBesideTheSceneThenLongestTailsUpToEightLevelsUp)
{
    XTempDir dir;
    const std::string root = Real(dir.path());
    for (const char* file : {"proj/assets/robot.ma", "proj/scenes/robot.ma", "proj/assets/parts/leg.ma",
                             "proj/scenes/own.ma", "top.ma", "l1/near.ma"})
        Put(root, file, "//Maya ASCII 2018 scene\n");
    const std::string scenes = root + "/proj/scenes/";
    std::string deep = root;
    // Makes root/l1/l2 and so on down to l9. Seen from l9, eight levels up is l1, which holds
    // near.ma, and nine levels up is root, which holds top.ma: one file on each side of the limit.
    for (int level = 1; level <= 9; ++level)
        deep += "/l" + std::to_string(level);
    std::filesystem::create_directories(deep);
    // robot.ma exists both in proj/assets and beside the scene in proj/scenes, so the third case
    // shows which rule wins. From C:/Users/me/proj/assets/robot.ma the tail "assets/robot.ma" fits
    // one folder up and the tail "robot.ma" fits at once; the longer one must be taken although it
    // lies further away. Each m_Folder ends in a slash.
    const struct
    {
        const char* m_Shows;
        std::string m_Written, m_Folder, m_Found; // m_Found empty: not found
    } cases[] = {
        {"as written", root + "/proj/assets/robot.ma", scenes, root + "/proj/assets/robot.ma"},
        {"relative to the scene", "../assets/parts/leg.ma", scenes, scenes + "../assets/parts/leg.ma"},
        {"a longer tail one folder up beats the base name beside the scene",
         "C:/Users/me/proj/assets/robot.ma", scenes, root + "/proj/assets/robot.ma"},
        {"backslashes", "C:\\Users\\me\\assets\\parts\\leg.ma", scenes, root + "/proj/assets/parts/leg.ma"},
        {"Maya's project marker //", "/Users/me/proj//assets/parts/leg.ma", scenes,
         root + "/proj/assets/parts/leg.ma"},
        {"the base name beside the scene", "D:/elsewhere/own.ma", scenes, root + "/proj/scenes/own.ma"},
        {"eight levels up", "E:/x/near.ma", deep + "/", root + "/l1/near.ma"},
        {"nine levels up is too far", "E:/x/top.ma", deep + "/", ""},
        {"nowhere", "C:/Users/me/proj/assets/chair.ma", scenes, ""},
        {"nothing written", "", scenes, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Shows);
        std::string found;
        EXPECT_EQ(XFindFile(c.m_Written, c.m_Folder, found), !c.m_Found.empty());
        if (!c.m_Found.empty())
        {
            // Both sides are resolved because a path found relative to the scene may still contain
            // "..". What found holds after a failed search is not checked.
            EXPECT_EQ(Real(found), Real(c.m_Found));
        }
    }
}

TEST(References, EditListsReadInTheirStoredOrderUpToWhatCannotBeRead)
{
    // A list is the owner's name, then groups of a name, a count and that many records, each led
    // by its kind. In the second case the first group has 0 records and the next has 2, of kinds 2
    // and 5. In the third, the record of kind 3 is kept and reading stops at kind 7. A list that
    // holds just a name is whole and empty.
    const struct
    {
        const char* m_Text; // the values of setAttr ".ed" -type "dataReferenceEdits"
        bool m_Whole;
        size_t m_Records;
        const char* m_Problem;
    } cases[] = {
        {"\"sharedReferenceNode\"", true, 0, ""},
        {"\"rigRN\" \"rigRN\" 0 \"rigRN\" 2 2 \"|rig:a\" \"translate\" \" -type \\\"double3\\\" 1 2 3\" "
         "5 3 \"rigRN\" \"|rig:a|rig:aShape.instObjGroups\" \"rigRN.placeHolderList[1]\" \"\"",
         true, 2, ""},
        {"\"rigRN\" \"rigRN\" 2 3 \"rig:a.msg\" \"rig:b.msg\" \"-na\" 7 \"rig:a\" \"x\" 0 \"|rig:b\" \"|g\" "
         "\"\"",
         false, 1, "records of kind 7, which are not read"},
        {"\"rigRN\" \"rigRN\" 3 2 \"|rig:a\" \"translate\"", false, 0, "a broken record of kind 2"},
        {"\"rigRN\" \"rigRN\" 1 5 9 \"rigRN\" \"rig:a.b\" \"rigRN.placeHolderList[1]\" \"\"", false, 0,
         "a broken placeholder record"},
        {"\"rigRN\" 4", false, 0, "a broken list"},
        {"3", false, 0, "no reference node named"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        XTokenizer tokenizer(std::string_view(c.m_Text));
        std::vector<XToken> tokens;
        XToken token;
        while (tokenizer.NextToken(token))
            tokens.push_back(token);
        // The pointers are taken in a second pass, once tokens has stopped growing: a push_back
        // may move its elements and would leave earlier pointers dangling.
        std::vector<const XToken*> values;
        for (const XToken& t : tokens)
            values.push_back(&t);
        std::string owner, problem;
        std::vector<XReferenceEdit> edits;
        EXPECT_EQ(XReadReferenceEdits(values, owner, edits, problem), c.m_Whole);
        EXPECT_EQ(edits.size(), c.m_Records);
        EXPECT_EQ(problem, c.m_Problem);
    }
}

TEST(References, NamesTakeTheirFilesNamespaceAtEveryLevel)
{
    // The prefix goes in front of each part of a DAG path, not just the first: "|grp|pCube1"
    // becomes "|a:b:grp|a:b:pCube1". A namespace already in the name stays inside the new one. A
    // leading colon means the root namespace and blocks the prefix, and an empty name stays empty.
    const struct
    {
        const char* m_Name;
        const char* m_Qualified;
    } cases[] = {{"pCube1", "a:b:pCube1"},
                 {"c:pCube1", "a:b:c:pCube1"},
                 {"|grp|pCube1", "|a:b:grp|a:b:pCube1"},
                 {"grp|pCube1", "a:b:grp|a:b:pCube1"},
                 {":initialShadingGroup", ":initialShadingGroup"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(XQualifyName(c.m_Name, "a:b:"), c.m_Qualified) << c.m_Name;
    EXPECT_EQ(XQualifyName("|grp|pCube1", ""), "|grp|pCube1");
}

TEST(References, NestingDeeperThan32IsRefusedWithOneWarning)
{
    XTempDir dir;
    // d0.ma references d1.ma ... d33.ma, each under namespace n; all are found beside each other.
    for (int i = 0; i <= 33; ++i)
    {
        // The loop writes 34 files, and d33.ma is among them, so its refusal can come from the
        // depth alone and not from a failed search. It holds no file statement, having nothing
        // further to reference.
        const std::string next = "d" + std::to_string(i + 1) + ".ma";
        Put(dir.path(), "d" + std::to_string(i) + ".ma",
            "//Maya ASCII 2018 scene\n" +
                (i < 33 ? "file -r -ns \"n\" -rfn \"nRN\" \"C:/x/" + next + "\";\n" : std::string()) +
                "createNode transform -n \"t\";\ncreateNode mesh -n \"quad\" -p \"t\";\n" + g_Quad);
    }
    const XOpenResult result = OpenFile(dir.path() + "/d0.ma");
    ASSERT_TRUE(result.m_Opened);
    ASSERT_EQ(result.m_Lines.size(), 1u);
    std::string node = "nRN";
    for (int i = 0; i < 32; ++i)
        node = "n:" + node;
    EXPECT_NE(result.m_Lines[0].find("d32.ma:2: reference " + node +
                                     ": references nest more than 32 deep; "
                                     "C:/x/d33.ma is not read"),
              std::string::npos)
        << result.m_Lines[0];
    int meshes = 0;
    // Each file that is read adds one mesh of one face, so 33 means that d0.ma to d32.ma were all
    // read whole and that the refused reference added nothing.
    for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        meshes += MFnMesh(it.item()).numPolygons() == 1;
    EXPECT_EQ(meshes, 33); // d0 to d32
}

TEST(References, TexturesFoundByTheTailsAndWarnedAboutInTheirOwnFile)
{
    XTempDir dir;
    const std::string root = Real(dir.path());
    std::filesystem::create_directories(root + "/proj/sourceimages/wood");
    // copy_file makes no folders, hence the call before it. The image is placed where the tail
    // "sourceimages/wood/deep.tga" leads from proj; nails.tga is never made, so its search must
    // fail.
    std::filesystem::copy_file(TEST_DATA_DIR "/maya/textures/scenes/beside.tga",
                               root + "/proj/sourceimages/wood/deep.tga");
    Put(root, "proj/assets/crate.ma",
        "//Maya ASCII 2018 scene\n"
        "createNode file -n \"planks\";\n"
        "\tsetAttr \".ftn\" -type \"string\" \"C:/Users/me/proj/sourceimages/wood/deep.tga\";\n"
        "createNode file -n \"nails\";\n"
        "\tsetAttr \".ftn\" -type \"string\" \"C:/Users/me/proj/sourceimages/wood/nails.tga\";\n");
    Put(root, "proj/scenes/yard.ma",
        "//Maya ASCII 2018 scene\nfile -r -ns \"crate\" -rfn \"crateRN\" "
        "\"C:/Users/me/proj/assets/crate.ma\";\n");
    ASSERT_TRUE(OpenFile(root + "/proj/scenes/yard.ma").m_Opened);
    MImage image;
    EXPECT_EQ(image.readFromTextureNode(NodeNamed("crate:planks")), MS::kSuccess);
    unsigned int w = 0, h = 0;
    image.getSize(w, h);
    EXPECT_EQ(w, 2u);
    testing::internal::CaptureStderr();
    EXPECT_NE(image.readFromTextureNode(NodeNamed("crate:nails")), MS::kSuccess);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              root + "/proj/assets/crate.ma:4: file texture crate:nails: "
                     "C:/Users/me/proj/sourceimages/wood/nails.tga: not found\n");
}

TEST(References, StatementsThatReadNothingWarnOnceEach)
{
    XTempDir dir;
    Put(dir.path(), "part.ma", std::string("//Maya ASCII 2018 scene\ncreateNode transform -n \"t\";\n"));
    const struct
    {
        const char* m_Statements;
        const char* m_Warning;
        int m_Parts; // nodes read from part.ma
    } cases[] = {
        {"file -r -ns \"p\" -rfn \"pRN\" \"C:/x/part.ma\";\nfile -r -ns \"p\" -rfn \"pRN1\" "
         "\"C:/x/part.ma\";",
         "scene.ma:3: reference pRN1: namespace p is taken by another reference; C:/x/part.ma is not read",
         1},
        {"file -r -rfn \"pRN\" \"C:/x/part.ma\";",
         "scene.ma:2: reference pRN: no namespace (-ns); C:/x/part.ma is not read", 0},
        {"file -r -ns \"p\" \"C:/x/part.ma\";",
         "scene.ma:2: reference to C:/x/part.ma: no reference node (-rfn); not read", 0},
        {"file -r -ns \"p\" -rfn \"pRN\" \"C:/x/part\";",
         "scene.ma:2: reference pRN: only Maya ASCII files are read, "
         "not this one: C:/x/part",
         0},
        {"file -r -ns \"p\" -dr 1 -rfn \"pRN\" \"C:/x/part.ma\";",
         "scene.ma:2: reference pRN: saved unloaded; C:/x/part.ma is not read", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Statements);
        const XOpenResult result = OpenText(dir, std::string(c.m_Statements) + "\n");
        ASSERT_TRUE(result.m_Opened);
        ASSERT_EQ(result.m_Lines.size(), 1u);
        EXPECT_NE(result.m_Lines[0].find(c.m_Warning), std::string::npos) << result.m_Lines[0];
        // The first case leaves a p:t behind and the next expects none, so this also checks that
        // opening a scene drops the nodes of the one before.
        EXPECT_EQ(NodeNamed("p:t").isNull(), c.m_Parts == 0);
    }
}

TEST(References, TheOpenedFilesStatementsReachReferencedNodesByTheirNames)
{
    XTempDir dir;
    Put(dir.path(), "part.ma",
        "//Maya ASCII 2018 scene\ncreateNode transform -n \"t\";\ncreateNode mesh -n \"quad\" -p \"t\";\n" +
            std::string(g_Quad));
    // The select makes p:t the current node, so ".t" sets its translation to (0, 0, 7). The full
    // plug name then replaces x alone, which gives (3, 0, 7). The connection to p:quad needs the
    // reference to have been read by then.
    const XOpenResult result = OpenText(
        dir, "file -r -ns \"p\" -rfn \"pRN\" \"C:/x/part.ma\";\n"
             "createNode transform -n \"grp\";\n"
             "createNode lambert -n \"red\";\ncreateNode shadingEngine -n \"redSG\";\n"
             "select -ne p:t;\n\tsetAttr \".t\" -type \"double3\" 0 0 7;\n"
             "setAttr \"p:t.tx\" 3;\n"
             "parent \"p:t\" \"grp\";\n"
             "connectAttr \"red.oc\" \"redSG.ss\";\nconnectAttr \"p:quad.iog\" \"redSG.dsm\" -na;\n");
    ASSERT_TRUE(result.m_Opened);
    EXPECT_TRUE(result.m_Lines.empty()) << result.m_Lines[0];
    MFnMesh mesh(NodeNamed("p:quad"));
    ASSERT_EQ(mesh.parentCount(), 1u);
    MFnDagNode t(mesh.parent(0));
    EXPECT_EQ(std::string(t.name().asChar()), "p:t");
    EXPECT_EQ(std::string(MFnDagNode(t.parent(0)).name().asChar()), "grp");
    const MMatrix m = MFnTransform(t.object()).transformationMatrix();
    // Points are row vectors here, so the translation is in row 3 of the matrix: x in column 0, z
    // in column 2.
    EXPECT_DOUBLE_EQ(m(3, 0), 3.0);
    EXPECT_DOUBLE_EQ(m(3, 2), 7.0);
    MObjectArray shaders;
    MIntArray indices;
    mesh.getConnectedShaders(0, shaders, indices);
    ASSERT_EQ(shaders.length(), 1u);
    EXPECT_EQ(std::string(MFnDependencyNode(shaders[0]).name().asChar()), "redSG");
}

TEST(References, TheOutermostSavedStateWinsAndHistoryKeepsItsFilesUnits)
{
    XTempDir dir;
    // box.ma in metres: a polyCube 0.02 wide is 2 cm; inner.ma is saved loaded inside box.ma
    // but unloaded by the opened scene.
    Put(dir.path(), "box.ma",
        "//Maya ASCII 2018 scene\n"
        "file -rdi 1 -ns \"in\" -rfn \"inRN\" \"C:/x/inner.ma\";\n"
        "file -r -ns \"in\" -dr 1 -rfn \"inRN\" \"C:/x/inner.ma\";\n"
        "currentUnit -l meter -a degree -t film;\n"
        "createNode transform -n \"t\";\ncreateNode mesh -n \"cube\" -p \"t\";\n"
        "createNode polyCube -n \"make\";\n\tsetAttr \".w\" 0.02;\n\tsetAttr \".h\" 0.02;\n\tsetAttr \".d\" "
        "0.02;\n"
        "connectAttr \"make.out\" \"cube.i\";\n");
    Put(dir.path(), "inner.ma", "//Maya ASCII 2018 scene\ncreateNode transform -n \"inside\";\n");
    const XOpenResult result =
        OpenText(dir, "file -rdi 1 -ns \"b\" -rfn \"bRN\" \"C:/x/box.ma\";\n"
                      "file -rdi 2 -ns \"in\" -dr 1 -rfn \"b:inRN\" \"C:/x/inner.ma\";\n"
                      "file -r -ns \"b\" -dr 1 -rfn \"bRN\" \"C:/x/box.ma\";\n");
    ASSERT_TRUE(result.m_Opened);
    ASSERT_EQ(result.m_Lines.size(), 1u);
    EXPECT_NE(result.m_Lines[0].find("box.ma:3: reference b:inRN: saved unloaded; C:/x/inner.ma is not read"),
              std::string::npos)
        << result.m_Lines[0];
    EXPECT_TRUE(NodeNamed("b:in:inside").isNull());
    MPointArray points;
    MFnMesh(NodeNamed("b:cube")).getPoints(points, MSpace::kObject);
    ASSERT_EQ(points.length(), 8u);
    // A cube 2 cm wide around the origin has its corners at x = 1 and x = -1. Read in centimetres,
    // the width 0.02 would put them at 0.01.
    for (unsigned int i = 0; i < points.length(); ++i)
        EXPECT_NEAR(std::fabs(points[i].x), 1.0, 1e-6) << i;
}

TEST(References, ANamespaceHoldsNothingThatWouldCutANameOrAPlug)
{
    XTempDir dir;
    Put(dir.path(), "part.ma", std::string("//Maya ASCII 2018 scene\ncreateNode transform -n \"t\";\n"));
    // The space, the dot and the bar each become an underscore. Left in, the dot would begin an
    // attribute and the bar a new path step. The setAttr uses the changed name, and the absence of
    // warnings shows that it reached the node.
    const XOpenResult result = OpenText(dir, "file -r -ns \"my part.v2|x\" -rfn \"pRN\" \"C:/x/part.ma\";\n"
                                             "setAttr \"my_part_v2_x:t.tx\" 4;\n");
    ASSERT_TRUE(result.m_Opened);
    EXPECT_TRUE(result.m_Lines.empty()) << result.m_Lines[0];
    EXPECT_FALSE(NodeNamed("my_part_v2_x:t").isNull());
}
