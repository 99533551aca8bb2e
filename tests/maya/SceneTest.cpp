// Scene queries: transforms, instances, shading groups, default nodes, iteration order,
// plugs and connections, lights and the type codes.
#include "MayaTestUtil.h"

#include "XScene.h"

#include <maya/MColor.h>
#include <maya/MFnBlinnShader.h>
#include <maya/MFnLambertShader.h>
#include <maya/MFnLight.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPhongShader.h>
#include <maya/MFnTransform.h>
#include <maya/MPlugArray.h>

#include <cmath>
#include <set>

namespace
{
// Makes one node x in a fresh scene and sends p through its matrix. The statements follow the
// createNode, so plugs that start with a dot belong to x until another node is created or
// selected. The matrix is the local one: a parent's transform does not enter the result. A failed
// open is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
MPoint Apply(const char* transformStatements, const MPoint& p, const char* type = "transform")
{
    XTempDir dir;
    const std::string body = std::string("createNode ") + type + " -n \"x\";\n" + transformStatements + "\n";
    EXPECT_TRUE(OpenText(dir, body).m_Opened);
    return p * MFnTransform(NodeNamed("x")).transformationMatrix();
}

// One row of the table below. To trace "order xyz" with (1, 2, 3): x gives (1, -3, 2), y then
// gives (2, -3, -1), and z gives (3, 2, -1). For "scale pivot", x = 2 lies 1 from the pivot, is
// scaled to 2 and lands at 3. The joint row divides by the parent's scale (2, 4, 1), so (1, 1, 1)
// becomes (0.5, 0.25, 1).
struct XTransformCase
{
    const char* m_Name;
    const char* m_Type;
    const char* m_Statements;
    MPoint m_In, m_Out; // worked out by hand from the composite formula, not by the code
};

// Rotations by 90 degrees: x takes (x, y, z) to (x, -z, y), y to (z, y, -x), z to (-y, x, z).
const XTransformCase g_TransformCases[] = {
    {"identity", "transform", "", {1, 2, 3}, {1, 2, 3}},
    {"translate", "transform", "setAttr \".t\" -type \"double3\" 1 2 3;", {1, 1, 1}, {2, 3, 4}},
    {"order xyz", "transform", "setAttr \".r\" -type \"double3\" 90 90 90;", {1, 2, 3}, {3, 2, -1}},
    {"order yzx", "transform", "setAttr \".r\" -type \"double3\" 90 90 90;\nsetAttr \".ro\" 1;", {1, 2, 3}, {-2, 1, 3}},
    {"order zxy", "transform", "setAttr \".r\" -type \"double3\" 90 90 90;\nsetAttr \".ro\" 2;", {1, 2, 3}, {1, -3, 2}},
    {"order xzy", "transform", "setAttr \".r\" -type \"double3\" 90 90 90;\nsetAttr \".ro\" 3;", {1, 2, 3}, {2, 1, -3}},
    {"order yxz", "transform", "setAttr \".r\" -type \"double3\" 90 90 90;\nsetAttr \".ro\" 4;", {1, 2, 3}, {-1, 3, 2}},
    {"order zyx", "transform", "setAttr \".r\" -type \"double3\" 90 90 90;\nsetAttr \".ro\" 5;", {1, 2, 3}, {3, -2, 1}},
    {"radians", "transform", "currentUnit -a radian;\nselect -ne x;\nsetAttr \".rz\" 1.5707963267948966;", {1, 0, 0},
     {0, 1, 0}},
    {"rotate pivot", "transform", "setAttr \".rp\" -type \"double3\" 1 0 0;\nsetAttr \".rz\" 90;\nsetAttr \".tz\" 5;",
     {2, 0, 0}, {1, 1, 5}},
    {"scale pivot", "transform", "setAttr \".sp\" -type \"double3\" 1 0 0;\nsetAttr \".s\" -type \"double3\" 2 1 1;",
     {2, 0, 0}, {3, 0, 0}},
    {"pivot translations", "transform", "setAttr \".rpt\" -type \"double3\" 0 1 0;\nsetAttr \".spt\" -type \"double3\" 0 0 2;",
     {0, 0, 0}, {0, 1, 2}},
    {"shear xy", "transform", "setAttr \".sh\" -type \"double3\" 1 0 0;", {0, 1, 0}, {1, 1, 0}},
    {"rotate axis before rotate", "transform",
     "setAttr \".ra\" -type \"double3\" 90 0 0;\nsetAttr \".r\" -type \"double3\" 0 0 90;", {1, 2, 3}, {3, 1, 2}},
    {"scale then rotate then translate", "transform",
     "setAttr \".s\" -type \"double3\" 2 2 2;\nsetAttr \".rz\" 90;\nsetAttr \".t\" -type \"double3\" 10 0 0;", {1, 0, 0},
     {10, 2, 0}},
    {"joint orient after rotate", "joint", "setAttr \".r\" -type \"double3\" 90 0 0;\nsetAttr \".jo\" -type \"double3\" 0 0 90;",
     {1, 2, 3}, {3, 1, 2}},
    {"joint undoes its parent joint's scale", "joint",
     "createNode joint -n \"p\";\nsetAttr \".s\" -type \"double3\" 2 4 1;\nparent \"x\" \"p\";\nconnectAttr \"p.s\" \"x.is\";",
     {1, 1, 1}, {0.5, 0.25, 1}},
    {"inches", "transform", "currentUnit -l inch;\nselect -ne x;\nsetAttr \".tx\" 1;", {0, 0, 0}, {2.54, 0, 0}},
};

class TransformTest : public testing::TestWithParam<XTransformCase>
{
};

TEST_P(TransformTest, MovesThePoint)
{
    const XTransformCase& c = GetParam();
    const MPoint out = Apply(c.m_Statements, c.m_In, c.m_Type);
    // The tolerance is needed because the sine and cosine of 90 degrees in radians are not exact
    // in floating point. The point is printed on failure.
    EXPECT_TRUE(out.isEquivalent(c.m_Out, 1e-9)) << out.x << " " << out.y << " " << out.z;
}

INSTANTIATE_TEST_SUITE_P(Table, TransformTest, testing::ValuesIn(g_TransformCases));

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// XTransformCase. Without it, a failing row would be shown as raw bytes rather than by its name.
void PrintTo(const XTransformCase& c, std::ostream* out) { *out << c.m_Name; }

// Joins the names with single spaces in array order, so one string comparison checks the number of
// groups, their names and their order. An empty array gives an empty string.
std::string ShaderNames(const MObjectArray& groups)
{
    std::string out;
    for (unsigned int i = 0; i < groups.length(); ++i)
        out += (i ? " " : "") + std::string(MFnDependencyNode(groups[i]).name().asChar());
    return out;
}

// Gives one number per face: a position in the array of groups returned with it, or -1 for a face
// that has no group.
std::string Indices(const MIntArray& indices)
{
    std::string out;
    for (unsigned int i = 0; i < indices.length(); ++i)
        out += (i ? " " : "") + std::to_string(indices[i]);
    return out;
}

// Long and short attribute names are mixed on purpose of coverage: both must lead to the same
// plugs. No mesh is connected yet; each test does that itself. The last node created is blueSG, so
// statements that set a mesh by a bare ".attr" must come before this text.
const char* const g_Shading = "createNode blinn -n \"red\";\ncreateNode shadingEngine -n \"redSG\";\n"
                              "createNode phong -n \"blue\";\ncreateNode shadingEngine -n \"blueSG\";\n"
                              "connectAttr \"red.oc\" \"redSG.ss\";\nconnectAttr \"blue.outColor\" \"blueSG.surfaceShader\";\n";
} // namespace

TEST(Scene, InstancesHaveTheirOwnTransformsAndShading)
{
    XTempDir dir;
    // The parent statement with -add puts the shape under b as well and keeps it under a, so one
    // mesh has two DAG paths. Each path names its own instance in the connections: |group|a|shape
    // is instance 0, |b|shape is instance 1.
    const std::string body = std::string("createNode transform -n \"group\";\n\tsetAttr \".t\" -type \"double3\" 10 0 0;\n"
                                         "createNode transform -n \"a\" -p \"group\";\n\tsetAttr \".ty\" 1;\n") +
                             CubeMesh("shape", "a") +
                             "createNode transform -n \"b\";\n\tsetAttr \".tz\" 5;\n"
                             "parent -s -nc -r -add \"|group|a|shape\" \"b\";\n" +
                             g_Shading +
                             "connectAttr \"|group|a|shape.iog\" \"redSG.dsm\" -na;\n"
                             "connectAttr \"|b|shape.instObjGroups\" \"blueSG.dsm\" -na;\n";
    ASSERT_TRUE(OpenText(dir, body).m_Opened);
    MFnMesh mesh(NodeNamed("shape"));
    ASSERT_EQ(mesh.parentCount(), 2u);
    EXPECT_EQ(MFnDependencyNode(mesh.parent(0)).name(), "a");
    EXPECT_EQ(MFnDependencyNode(mesh.parent(1)).name(), "b");
    EXPECT_TRUE(mesh.parent(2).isNull());
    // The exporter's world matrix: the local matrices up the first parents.
    auto world = [](MObject node) {
        MMatrix m;
        // With row vectors the nearest matrix applies first, so each parent is multiplied on the
        // right. For a this gives (0, 1, 0) and then adds the group's (10, 0, 0). The walk ends
        // when a node has no parent.
        for (; !node.isNull(); node = MFnDagNode(node).parent(0))
            m = m * MFnTransform(node).transformationMatrix();
        return m;
    };
    EXPECT_TRUE((MPoint() * world(mesh.parent(0))).isEquivalent(MPoint(10, 1, 0)));
    EXPECT_TRUE((MPoint() * world(mesh.parent(1))).isEquivalent(MPoint(0, 0, 5)));
    MObjectArray groups;
    MIntArray indices;
    mesh.getConnectedShaders(0, groups, indices);
    EXPECT_EQ(ShaderNames(groups), "redSG");
    EXPECT_EQ(Indices(indices), "0 0 0 0 0 0");
    // The indices are zeros again although the group differs: they count within the array returned
    // by this call, which holds just blueSG.
    mesh.getConnectedShaders(1, groups, indices);
    EXPECT_EQ(ShaderNames(groups), "blueSG");
    EXPECT_EQ(Indices(indices), "0 0 0 0 0 0");
    EXPECT_EQ(MFnDagNode(mesh.parent(0)).fullPathName(), "|group|a");
}

TEST(Scene, PerFaceShadingByObjectGroupsWithFacesInNone)
{
    XTempDir dir;
    // The leading 2 in the first component list counts the strings, not the faces: "f[0]" and
    // "f[4:5]" are three faces. Together the two groups leave faces 1 and 3 without a shader.
    // og[1] is connected first, so an order by connection would differ from the expected one.
    const std::string body = "createNode transform -n \"t\";\n" + CubeMesh("shape", "t") +
                             "\tsetAttr -s 2 \".iog[0].og\";\n"
                             "\tsetAttr \".iog[0].og[0].gcl\" -type \"componentList\" 2 \"f[0]\" \"f[4:5]\";\n"
                             "\tsetAttr \".iog[0].og[1].gcl\" -type \"componentList\" 1 \"f[2]\";\n" +
                             g_Shading +
                             "connectAttr \"shape.iog.og[1]\" \"redSG.dsm\" -na;\n"
                             "connectAttr \"shape.iog.og[0]\" \"blueSG.dsm\" -na;\n";
    ASSERT_TRUE(OpenText(dir, body).m_Opened);
    MObjectArray groups;
    MIntArray indices;
    MFnMesh(NodeNamed("shape")).getConnectedShaders(0, groups, indices);
    EXPECT_EQ(ShaderNames(groups), "blueSG redSG"); // by object group number
    // Group 0, blueSG, has faces 0, 4 and 5, and group 1, redSG, has face 2. Faces 1 and 3 are in
    // neither and stay at -1.
    EXPECT_EQ(Indices(indices), "0 -1 1 -1 0 0");
    MFnMesh(NodeNamed("shape")).getConnectedShaders(1, groups, indices); // no such instance
    EXPECT_EQ(Indices(indices), "-1 -1 -1 -1 -1 -1");
}

TEST(Scene, DefaultMaterialAndItsChanges)
{
    XTempDir dir;
    // select makes the existing lambert1 current, so the setAttr lines change the default material
    // and create nothing. ".itg" sets one child of the transparency and leaves its siblings alone.
    ASSERT_TRUE(OpenText(dir, "createNode transform -n \"t\";\n" + CubeMesh("shape", "t") +
                                  "select -ne :lambert1;\n\tsetAttr \".c\" -type \"float3\" 1 0 0;\n"
                                  "\tsetAttr \".itg\" 0.25;\n"
                                  "connectAttr \"shape.iog\" \":initialShadingGroup.dsm\" -na;\n")
                    .m_Opened);
    MObjectArray groups;
    MIntArray indices;
    MFnMesh(NodeNamed("shape")).getConnectedShaders(0, groups, indices);
    ASSERT_EQ(ShaderNames(groups), "initialShadingGroup");
    MPlugArray sources;
    MFnDependencyNode(groups[0]).findPlug("surfaceShader").connectedTo(sources, true, true);
    ASSERT_EQ(sources.length(), 1u);
    MFnLambertShader lambert(sources[0].node());
    EXPECT_EQ(lambert.name(), "lambert1");
    EXPECT_EQ(lambert.color(), MColor(1, 0, 0));
    // Starts at a value no transparency here has, so a call that reports success without writing
    // would be noticed. The second read must likewise replace 0.25 with 0.
    float g = -1.0f;
    EXPECT_EQ(lambert.findPlug("transparencyG").getValue(g), MS::kSuccess);
    EXPECT_EQ(g, 0.25f);
    EXPECT_EQ(lambert.findPlug("itr").getValue(g), MS::kSuccess); // the default of the other child
    EXPECT_EQ(g, 0.0f);
}

TEST(Scene, PlugsByLongAndShortNameWithDefaultsAndConnections)
{
    XTempDir dir;
    // Connections are written once by short name and once by long name, and are looked up below by
    // the other spelling as well. Just specularRollOff is set on red; its other numbers must come
    // from the defaults of the node type.
    ASSERT_TRUE(OpenText(dir, std::string(g_Shading) +
                                  "select -ne red;\n\tsetAttr \".sro\" 0.5;\n"
                                  "createNode file -n \"tex\";\n\tsetAttr \".ftn\" -type \"string\" \"a.png\";\n"
                                  "createNode checker -n \"check\";\n"
                                  "connectAttr \"tex.oc\" \"red.c\";\nconnectAttr \"check.outColor\" \"red.specularColor\";\n")
                    .m_Opened);
    MFnBlinnShader red(NodeNamed("red"));
    EXPECT_FLOAT_EQ(red.eccentricity(), 0.3f);
    EXPECT_FLOAT_EQ(red.specularRollOff(), 0.5f);
    MFnPhongShader blue(NodeNamed("blue"));
    EXPECT_FLOAT_EQ(blue.cosPower(), 20.0f);

    // color and specularColor are fed by textures, yet their children still read as the default
    // 0.5: getValue does not evaluate the connected node. Names come in long and short pairs that
    // must give the same value.
    const struct
    {
        const char* m_Plug;
        float m_Value;
    } values[] = {{"colorR", 0.5f},      {"cr", 0.5f},     {"ambientColorB", 0.0f}, {"acb", 0.0f},
                  {"specularColorG", 0.5f}, {"sg", 0.5f},  {"incandescenceR", 0.0f}, {"transparencyB", 0.0f},
                  {"eccentricity", 0.3f},  {"ec", 0.3f},   {"specularRollOff", 0.5f}, {"diffuse", 0.8f}};
    for (const auto& v : values)
    {
        SCOPED_TRACE(v.m_Plug);
        float value = -1.0f;
        MStatus status;
        const MPlug plug = red.findPlug(v.m_Plug, &status);
        ASSERT_EQ(status, MS::kSuccess);
        EXPECT_EQ(plug.getValue(value), MS::kSuccess);
        EXPECT_EQ(value, v.m_Value);
    }
    // The colours have R, G and B children but no A. An unknown name must give both a null plug
    // and a failing status, so that a caller may test either.
    for (const char* missing : {"colorA", "specularColorA", "transparencyA", "noSuchThing"})
    {
        MStatus status;
        EXPECT_TRUE(red.findPlug(missing, &status).isNull()) << missing;
        EXPECT_NE(status, MS::kSuccess) << missing;
    }
    float untouched = 7.0f;
    EXPECT_NE(red.findPlug("color").getValue(untouched), MS::kSuccess); // a compound has no single number
    EXPECT_EQ(untouched, 7.0f);

    // Connections both ways, by short or long name.
    MPlugArray plugs;
    // The first flag asks for plugs that feed this one, the second for plugs it feeds. With both
    // set, color still gives one result, since nothing reads from it.
    red.findPlug("color").connectedTo(plugs, true, true);
    ASSERT_EQ(plugs.length(), 1u);
    EXPECT_EQ(plugs[0].node().apiType(), MFn::kFileTexture);
    EXPECT_EQ(plugs[0].name(), "tex.oc");
    red.findPlug("sc").connectedTo(plugs, true, false);
    ASSERT_EQ(plugs.length(), 1u);
    EXPECT_EQ(plugs[0].node().apiType(), MFn::kChecker);
    MFnDependencyNode(NodeNamed("tex")).findPlug("outColor").connectedTo(plugs, false, true);
    ASSERT_EQ(plugs.length(), 1u);
    EXPECT_EQ(MFnDependencyNode(plugs[0].node()).name(), "red");
    // outColor has no incoming connection. plugs still held one entry from the call before, so
    // length 0 also shows that connectedTo clears the array it is given.
    MFnDependencyNode(NodeNamed("tex")).findPlug("outColor").connectedTo(plugs, true, false);
    EXPECT_EQ(plugs.length(), 0u);
    MString path;
    EXPECT_EQ(MFnDependencyNode(NodeNamed("tex")).findPlug("fileTextureName").getValue(path), MS::kSuccess);
    EXPECT_EQ(path, "a.png");
}

TEST(Scene, IterationOrderIsDefaultsThenFileOrder)
{
    XTempDir dir;
    // persp and layerManager exist already and are reused where they stand, though the file names
    // them again. madeOnDemand appears in no createNode: the connection to it brings it into
    // being.
    ASSERT_TRUE(OpenText(dir, "createNode transform -s -n \"persp\";\ncreateNode phong -n \"p\";\n"
                              "createNode lambert -n \"l\";\ncreateNode blinn -n \"b\";\n"
                              "createNode surfaceShader -n \"s\";\ncreateNode rampShader -n \"r\";\n"
                              "createNode phongE -n \"e\";\ncreateNode anisotropic -n \"a\";\n"
                              "connectAttr \"p.oc\" \":madeOnDemand.x\";\ncreateNode displayLayerManager -n \"layerManager\";\n")
                    .m_Opened);
    std::string lambertOrder;
    // The filter takes types derived from lambert too, in the same order as the full list, with
    // the default lambert1 in front. surfaceShader and rampShader are not among them, so s and r
    // are left out.
    for (MItDependencyNodes it(MFn::kLambert); !it.isDone(); it.next())
        lambertOrder += std::string(MFnDependencyNode(it.item()).name().asChar()) + " ";
    EXPECT_EQ(lambertOrder, "lambert1 p l b e a ");
    EXPECT_STREQ(NodeNamed("e").apiTypeStr(), "kPhongExplorer");
    EXPECT_STREQ(NodeNamed("p").apiTypeStr(), "kPhong");
    EXPECT_TRUE(NodeNamed("b").hasFn(MFn::kLambert));
    EXPECT_FALSE(NodeNamed("s").hasFn(MFn::kLambert));

    std::vector<std::string> all;
    // kInvalid as a filter means no filter: all nodes are visited.
    for (MItDependencyNodes it(MFn::kInvalid); !it.isDone(); it.next())
        all.push_back(MFnDependencyNode(it.item()).name().asChar());
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all.front(), "time1");
    // persp and layerManager keep their default places; the node made on demand comes last.
    EXPECT_EQ(std::count(all.begin(), all.end(), "persp"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "layerManager"), 1);
    EXPECT_LT(std::find(all.begin(), all.end(), "persp") - all.begin(), std::find(all.begin(), all.end(), "p") - all.begin());
    EXPECT_EQ(all.back(), "madeOnDemand");
    // sideShape is the last default node. The node after it must be p, since persp, though it
    // stands first in the file, was not appended a second time.
    const auto defaults = std::find(all.begin(), all.end(), "sideShape");
    EXPECT_EQ(*(defaults + 1), "p");
}

TEST(Scene, LightsTheirTypesAndDefaults)
{
    XTempDir dir;
    // The point light has its colour and intensity set and the others keep their defaults, so both
    // paths are tested below. Each light is a shape under its own transform.
    ASSERT_TRUE(OpenText(dir, "createNode transform -n \"l1\";\ncreateNode pointLight -n \"point\" -p \"l1\";\n"
                              "\tsetAttr -k off \".v\";\n\tsetAttr \".cl\" -type \"float3\" 1 0.5 0.25;\n\tsetAttr \".in\" 2;\n"
                              "createNode transform -n \"l2\";\ncreateNode directionalLight -n \"dir\" -p \"l2\";\n"
                              "createNode transform -n \"l3\";\ncreateNode spotLight -n \"spot\" -p \"l3\";\n"
                              "createNode transform -n \"l4\";\ncreateNode ambientLight -n \"amb\" -p \"l4\";\n"
                              "createNode transform -n \"l5\";\ncreateNode areaLight -n \"area\" -p \"l5\";\n"
                              "createNode transform -n \"l6\";\ncreateNode volumeLight -n \"vol\" -p \"l6\";\n")
                    .m_Opened);
    const struct
    {
        const char* m_Name;
        MFn::Type m_Type;
        const char* m_ApiName;
    } lights[] = {{"point", MFn::kPointLight, "kPointLight"},       {"dir", MFn::kDirectionalLight, "kDirectionalLight"},
                  {"spot", MFn::kSpotLight, "kSpotLight"},          {"amb", MFn::kAmbientLight, "kAmbientLight"},
                  {"area", MFn::kAreaLight, "kAreaLight"},          {"vol", MFn::kVolumeLight, "kVolumeLight"}};
    std::string visited;
    // No node has the type kLight itself; the filter matches the six types through their common
    // base, in file order.
    for (MItDependencyNodes it(MFn::kLight); !it.isDone(); it.next())
        visited += std::string(MFnDependencyNode(it.item()).name().asChar()) + " ";
    EXPECT_EQ(visited, "point dir spot amb area vol ");
    for (const auto& l : lights)
    {
        SCOPED_TRACE(l.m_Name);
        const MObject node = NodeNamed(l.m_Name);
        EXPECT_EQ(node.apiType(), l.m_Type);
        EXPECT_STREQ(node.apiTypeStr(), l.m_ApiName);
        EXPECT_TRUE(node.hasFn(MFn::kLight));
        EXPECT_FALSE(node.hasFn(MFn::kMesh));
    }
    MFnLight point(NodeNamed("point"));
    EXPECT_EQ(point.color(), MColor(1, 0.5f, 0.25f));
    EXPECT_EQ(point.intensity(), 2.0f);
    MFnLight dir2(NodeNamed("dir"));
    EXPECT_EQ(dir2.color(), MColor(1, 1, 1));
    EXPECT_EQ(dir2.intensity(), 1.0f);
    EXPECT_EQ(MFnDependencyNode(dir2.parent(0)).name(), "l2");
    // A null object has no function sets, and asking it must give false rather than fail.
    EXPECT_FALSE(MObject().hasFn(MFn::kLight));
}

TEST(Scene, TypeCodesAreFixedAndNoOtherCollides)
{
    // The enumerators are compared with plain numbers, so a value that shifts when the enumeration
    // is edited is caught here. Comparing the names with each other could not show that.
    EXPECT_EQ(MFn::kInvalid, 0);
    EXPECT_EQ(MFn::kMesh, 287);
    EXPECT_EQ(MFn::kLight, 293);
    EXPECT_EQ(MFn::kAmbientLight, 294);
    EXPECT_EQ(MFn::kAreaLight, 296);
    EXPECT_EQ(MFn::kDirectionalLight, 299);
    EXPECT_EQ(MFn::kPointLight, 300);
    EXPECT_EQ(MFn::kSpotLight, 301);
    EXPECT_EQ(MFn::kLambert, 353);
    EXPECT_EQ(MFn::kBlinn, 355);
    EXPECT_EQ(MFn::kPhong, 356);
    EXPECT_EQ(MFn::kFileTexture, 479);
    std::set<int> codes;
    std::set<std::string> names;
    // insert reports false when the value is already in the set, so a code or name used twice
    // fails at the second type that has it, and the message names that type.
    for (const XNodeType& type : XNodeTypes())
    {
        EXPECT_TRUE(codes.insert(type.m_Api).second) << type.m_Name;
        EXPECT_TRUE(names.insert(type.m_ApiName).second) << type.m_Name;
        EXPECT_NE(type.m_Api, MFn::kInvalid);
    }
    // A colour made without arguments is opaque black: its alpha is 1, not 0.
    EXPECT_EQ(MColor(), MColor(0, 0, 0, 1));
}

TEST(Scene, CleanupReturnsAndLeavesAnEmptyLibrary)
{
    XTempDir dir;
    ASSERT_TRUE(OpenText(dir, "createNode transform -n \"t\";\n").m_Opened);
    MLibrary::cleanup(0); // returns; the process goes on
    // initialize takes a pointer to non-const char, so the name needs a writable array; a string
    // literal would not convert.
    char name[] = "test";
    EXPECT_EQ(MLibrary::initialize(name, false), MS::kSuccess);
    // The node of the opened scene is gone after the restart, while the default nodes are there
    // again, as in a new scene.
    EXPECT_TRUE(NodeNamed("t").isNull());
    EXPECT_FALSE(NodeNamed("initialShadingGroup").isNull());
}

TEST(Scene, StatementsOnNamesPathsAndConnections)
{
    XTempDir dir;
    // Two shapes share a short name under different groups; plugs name them by DAG path.
    const std::string body = std::string("createNode transform -n \"g1\";\ncreateNode transform -n \"g2\";\n") +
                             "createNode transform -n \"pCube1\" -p \"g1\";\n" + CubeMesh("pCubeShape1", "|g1|pCube1") +
                             "createNode transform -n \"pCube1\" -p \"g2\";\n" + CubeMesh("pCubeShape1", "|g2|pCube1") +
                             "\taddAttr -ci true -sn \"gzid\" -ln \"GoZBrushID\" -dt \"string\";\n"
                             "\tsetAttr \".gzid\" -type \"string\" \"z\";\n"
                             "\tlockNode -l 1 ;\n\trename -uid \"D4E059E7-43AE-319F-9B3C-83ADCE736531\";\n" +
                             g_Shading +
                             "createNode lambert -n \"tmp:old\";\nrename \"tmp:old\" \"ns:green\";\n"
                             "relationship \"link\" \":lightLinker1\" \":initialShadingGroup.message\" \":defaultLightSet.message\";\n"
                             "connectAttr \"|g2|pCube1|pCubeShape1.iog\" \"redSG.dsm\" -na;\n"
                             "connectAttr \"|g1|pCube1|pCubeShape1.iog\" \"redSG.dsm\" -na;\n"
                             "connectAttr \"ns:green.oc\" \"blueSG.ss\" -f;\n"
                             "connectAttr \"red.oc\" \"blueSG.ss\";\n" // refused: taken, no -f
                             "connectAttr \"red.oc\" \"redSG.ds\";\ndisconnectAttr \"red.oc\" \"redSG.ds\";\n";
    const XOpenResult result = OpenText(dir, body);
    ASSERT_TRUE(result.m_Opened);
    // Exactly one line means that the other statements, among them lockNode, rename -uid and
    // relationship, were taken without a warning.
    ASSERT_EQ(result.m_Lines.size(), 1u);
    EXPECT_NE(result.m_Lines[0].find("connectAttr: blueSG.ss already has an incoming connection; ignored"),
              std::string::npos);
    std::vector<MObject> shapes;
    for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
        shapes.push_back(it.item());
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(MFnDagNode(shapes[0]).fullPathName(), "|g1|pCube1|pCubeShape1");
    EXPECT_EQ(MFnDagNode(shapes[1]).fullPathName(), "|g2|pCube1|pCubeShape1");
    // -na hands out dsm[0] to the second shape (connected first), dsm[1] to the first.
    MPlugArray plugs;
    // The file connects ".iog" with no index, which stands for instance 0, so the lookup by
    // "instObjGroups[0]" here and by "iog[0]" below must both find it.
    MFnDependencyNode(shapes[1]).findPlug("instObjGroups[0]").connectedTo(plugs, false, true);
    ASSERT_EQ(plugs.length(), 1u);
    EXPECT_EQ(plugs[0].name(), "redSG.dsm[0]");
    MFnDependencyNode(shapes[0]).findPlug("iog[0]").connectedTo(plugs, false, true);
    ASSERT_EQ(plugs.length(), 1u);
    EXPECT_EQ(plugs[0].name(), "redSG.dsm[1]");
    // addAttr's names reach the dynamic attribute.
    MString id;
    // The value was set through the short name gzid and is read through the long one, so both must
    // lead to a single attribute.
    EXPECT_EQ(MFnDependencyNode(shapes[1]).findPlug("GoZBrushID").getValue(id), MS::kSuccess);
    EXPECT_EQ(id, "z");
    // The renamed shader feeds blueSG by -f; the connection made and broken again left nothing.
    MFnDependencyNode(NodeNamed("blueSG")).findPlug("ss").connectedTo(plugs, true, false);
    ASSERT_EQ(plugs.length(), 1u);
    EXPECT_EQ(MFnDependencyNode(plugs[0].node()).name(), "ns:green");
    MFnDependencyNode(NodeNamed("redSG")).findPlug("displacementShader").connectedTo(plugs, true, true);
    EXPECT_EQ(plugs.length(), 0u);
    EXPECT_TRUE(NodeNamed("tmp:old").isNull());
}

// Opened through the API, a shape gives up its face records once its mesh is built, unless
// history further on still reads them: "orig" comes before the shape its tweak feeds.
TEST(Scene, FaceRecordsStayOnlyWhereHistoryReadsThem)
{
    XTempDir dir;
    // shaded has no history. orig is an intermediate shape read through orig.w by the tweak, whose
    // output feeds fed, and fed has no faces of its own in the file. orig therefore has to keep
    // its records after its own mesh is built.
    const std::string body = "createNode transform -n \"t\";\n" + CubeMesh("shaded", "t") +
                             CubeMesh("orig", "t") +
                             "\tsetAttr \".io\" yes;\n"
                             "createNode polyTweak -n \"tweak\";\n"
                             "createNode mesh -n \"fed\" -p \"t\";\n"
                             "connectAttr \"orig.w\" \"tweak.ip\";\n"
                             "connectAttr \"tweak.out\" \"fed.i\";\n"
                             "connectAttr \"shaded.iog\" \":initialShadingGroup.dsm\" -na;\n"
                             "connectAttr \"fed.iog\" \":initialShadingGroup.dsm\" -na;\n";
    const XOpenResult opened = OpenText(dir, body);
    ASSERT_TRUE(opened.m_Opened);
    EXPECT_TRUE(opened.m_Lines.empty()) << opened.m_Lines.front();
    const XScene& scene = XScene::Current();
    EXPECT_TRUE(scene.Find("shaded")->m_Faces.released());
    EXPECT_FALSE(scene.Find("orig")->m_Faces.released());
    // The records of shaded are released by now, so the six faces come from its built mesh. Those
    // of fed come from orig through the tweak, which needs the records that were kept.
    EXPECT_EQ(MFnMesh(NodeNamed("shaded")).numPolygons(), 6);
    EXPECT_EQ(MFnMesh(NodeNamed("fed")).numPolygons(), 6);
}
