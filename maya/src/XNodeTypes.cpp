// The node types the library knows, with their API codes, and the attributes it reads with
// their long and short names, units and defaults (internal units: centimetres, radians).
#include "XScene.h"

#include <deque>
#include <unordered_map>

namespace
{
// Two static tables, one of node types and one of attributes per type, answer what a node is and
// which attributes it has. XFindNodeType turns a type name into a row of g_Types, falling back to
// a broader row for names it lacks. A row names its parent, so XNode's methods climb from m_Type
// through Lookup until the parent is null, which is the case for "node" alone. The attribute
// tables are keyed by the same names and searched along that climb, nearest type first. A parent
// must therefore be spelled as a row here, or the climb stops early and inherited codes and
// attributes vanish.
const std::vector<XNodeType> g_Types = {
    {"node", MFn::kDependencyNode, "kDependencyNode", nullptr, false},
    {"unknown", MFn::kUnknown, "kUnknown", "node", false},
    {"dagNode", MFn::kDagNode, "kDagNode", "node", true},
    {"unknownDag", MFn::kUnknownDag, "kUnknownDag", "dagNode", true},
    {"transform", MFn::kTransform, "kTransform", "dagNode", true},
    {"joint", MFn::kJoint, "kJoint", "transform", true},
    {"shape", MFn::kShape, "kShape", "dagNode", true},
    {"camera", MFn::kCamera, "kCamera", "shape", true},
    {"locator", MFn::kLocator, "kLocator", "shape", true},
    {"nurbsCurve", MFn::kNurbsCurve, "kNurbsCurve", "shape", true},
    {"nurbsSurface", MFn::kNurbsSurface, "kNurbsSurface", "shape", true},
    {"lattice", MFn::kLattice, "kLattice", "shape", true},
    {"baseLattice", MFn::kBaseLattice, "kBaseLattice", "shape", true},
    {"particle", MFn::kParticle, "kParticle", "shape", true},
    {"deformableShape", MFn::kDeformableShape, "kDeformableShape", "shape", true},
    {"mesh", MFn::kMesh, "kMesh", "deformableShape", true},
    {"light", MFn::kLight, "kLight", "shape", true},
    {"ambientLight", MFn::kAmbientLight, "kAmbientLight", "light", true},
    {"nonAmbientLightShapeNode", MFn::kNonAmbientLight, "kNonAmbientLight", "light", true},
    {"nonExtendedLightShapeNode", MFn::kNonExtendedLight, "kNonExtendedLight", "nonAmbientLightShapeNode", true},
    {"areaLight", MFn::kAreaLight, "kAreaLight", "nonExtendedLightShapeNode", true},
    {"directionalLight", MFn::kDirectionalLight, "kDirectionalLight", "nonExtendedLightShapeNode", true},
    {"pointLight", MFn::kPointLight, "kPointLight", "nonExtendedLightShapeNode", true},
    {"spotLight", MFn::kSpotLight, "kSpotLight", "nonExtendedLightShapeNode", true},
    {"volumeLight", MFn::kVolumeLight, "kVolumeLight", "pointLight", true},
    {"lambert", MFn::kLambert, "kLambert", "node", false},
    {"reflect", MFn::kReflect, "kReflect", "lambert", false},
    {"blinn", MFn::kBlinn, "kBlinn", "reflect", false},
    {"phong", MFn::kPhong, "kPhong", "reflect", false},
    {"phongE", MFn::kPhongExplorer, "kPhongExplorer", "reflect", false},
    {"anisotropic", MFn::kAnisotropy, "kAnisotropy", "reflect", false},
    {"hairTubeShader", MFn::kHairTubeShader, "kHairTubeShader", "reflect", false},
    {"oceanShader", MFn::kOceanShader, "kOceanShader", "lambert", false},
    {"surfaceShader", MFn::kSurfaceShader, "kSurfaceShader", "node", false},
    {"rampShader", MFn::kRampShader, "kRampShader", "node", false},
    {"layeredShader", MFn::kLayeredShader, "kLayeredShader", "node", false},
    {"useBackground", MFn::kUseBackground, "kUseBackground", "node", false},
    {"particleCloud", MFn::kParticleCloud, "kParticleCloud", "node", false},
    {"shaderGlow", MFn::kShaderGlow, "kShaderGlow", "node", false},
    {"texture2d", MFn::kTexture2d, "kTexture2d", "node", false},
    {"file", MFn::kFileTexture, "kFileTexture", "texture2d", false},
    {"checker", MFn::kChecker, "kChecker", "texture2d", false},
    {"ramp", MFn::kRamp, "kRamp", "texture2d", false},
    {"noise", MFn::kNoise, "kNoise", "texture2d", false},
    {"grid", MFn::kGrid, "kGrid", "texture2d", false},
    {"fractal", MFn::kFractal, "kFractal", "texture2d", false},
    {"cloth", MFn::kCloth, "kCloth", "texture2d", false},
    {"bulge", MFn::kBulge, "kBulge", "texture2d", false},
    {"texture3d", MFn::kTexture3d, "kTexture3d", "node", false},
    {"layeredTexture", MFn::kLayeredTexture, "kLayeredTexture", "node", false},
    {"envBall", MFn::kEnvBall, "kEnvBall", "node", false},
    {"place2dTexture", MFn::kPlace2dTexture, "kPlace2dTexture", "node", false},
    {"place3dTexture", MFn::kPlace3dTexture, "kPlace3dTexture", "node", false},
    {"bump2d", MFn::kBump, "kBump", "node", false},
    {"projection", MFn::kProjection, "kProjection", "node", false},
    {"objectSet", MFn::kSet, "kSet", "node", false},
    {"shadingEngine", MFn::kShadingEngine, "kShadingEngine", "objectSet", false},
    {"materialInfo", MFn::kMaterialInfo, "kMaterialInfo", "node", false},
    {"groupId", MFn::kGroupId, "kGroupId", "node", false},
    {"groupParts", MFn::kGroupParts, "kGroupParts", "node", false},
    {"lightLinker", MFn::kLightLink, "kLightLink", "node", false},
    {"displayLayer", MFn::kDisplayLayer, "kDisplayLayer", "node", false},
    {"displayLayerManager", MFn::kDisplayLayerManager, "kDisplayLayerManager", "node", false},
    {"renderLayer", MFn::kRenderLayer, "kRenderLayer", "node", false},
    {"renderLayerManager", MFn::kRenderLayerManager, "kRenderLayerManager", "node", false},
    {"script", MFn::kScript, "kScript", "node", false},
    {"reference", MFn::kReference, "kReference", "node", false},
    {"time", MFn::kTime, "kTime", "node", false},
    {"partition", MFn::kPartition, "kPartition", "node", false},
    {"renderGlobals", MFn::kRenderGlobals, "kRenderGlobals", "node", false},
    {"resolution", MFn::kResolution, "kResolution", "node", false},
    {"hyperLayout", MFn::kHyperLayout, "kHyperLayout", "node", false},
    {"nodeGraphEditorInfo", MFn::kNodeGraphEditorInfo, "kNodeGraphEditorInfo", "node", false},
    {"poseInterpolatorManager", MFn::kPoseInterpolatorManager, "kPoseInterpolatorManager", "node", false},
    {"shapeEditorManager", MFn::kShapeEditorManager, "kShapeEditorManager", "node", false},
    {"sequenceManager", MFn::kSequenceManager, "kSequenceManager", "node", false},
    {"list", MFn::kList, "kList", "node", false},
    {"animCurve", MFn::kAnimCurve, "kAnimCurve", "node", false},
    {"polyCube", MFn::kPolyCube, "kPolyCube", "node", false},
    {"polySphere", MFn::kPolySphere, "kPolySphere", "node", false},
    {"polyPlane", MFn::kPolyPlane, "kPolyPlane", "node", false},
    {"polyCylinder", MFn::kPolyCylinder, "kPolyCylinder", "node", false},
    {"polyCone", MFn::kPolyCone, "kPolyCone", "node", false},
    {"polyTorus", MFn::kPolyTorus, "kPolyTorus", "node", false},
    {"polyTweak", MFn::kPolyTweak, "kPolyTweak", "node", false},
    {"polySoftEdge", MFn::kPolySoftEdge, "kPolySoftEdge", "node", false},
    {"polyUnite", MFn::kPolyUnite, "kPolyUnite", "node", false},
    {"polyBoolOp", MFn::kPolyBoolOp, "kPolyBoolOp", "node", false},
    {"polyModifier", MFn::kPolyModifier, "kPolyModifier", "node", false},
    {"tweak", MFn::kTweak, "kTweak", "node", false},
    {"ffd", MFn::kFFD, "kFFD", "node", false},
    {"skinCluster", MFn::kSkinClusterFilter, "kSkinClusterFilter", "node", false},
    {"transformGeometry", MFn::kTransformGeometry, "kTransformGeometry", "node", false},
    {"blendShape", MFn::kBlendShape, "kBlendShape", "node", false},
    {"geometryFilter", MFn::kGeometryFilter, "kGeometryFilter", "node", false},
};

// File type names that share one of the entries above.
const std::unordered_map<std::string, std::string> g_Aliases = {
    {"defaultShaderList", "list"},     {"defaultTextureList", "list"},      {"lightList", "list"},
    {"defaultLightList", "list"},      {"renderGlobalsList", "list"},       {"postProcessList", "list"},
    {"defaultRenderUtilityList", "list"}, {"defaultRenderingList", "list"}, {"cluster", "geometryFilter"},
    {"softMod", "geometryFilter"},     {"nonLinear", "geometryFilter"},     {"wire", "geometryFilter"},
    {"sculpt", "geometryFilter"},      {"jiggle", "geometryFilter"},        {"deltaMush", "geometryFilter"},
    {"wrap", "geometryFilter"},
};

// Maps names to addresses inside g_Types. This holds because that vector is const and does not
// reallocate after construction; a copy of the rows would give the same type several addresses.
std::unordered_map<std::string, const XNodeType*> BuildIndex()
{
    std::unordered_map<std::string, const XNodeType*> index;
    // The loop variable has to be a reference: the address of a by-value copy would dangle after
    // its iteration. Two rows of one name would leave the later one in the index, while
    // XFindNodeTypeByApi scans the rows themselves.
    for (const XNodeType& type : g_Types)
        index[type.m_Name] = &type;
    return index;
}

// Gives access to the name index, built on first use and kept until the program ends.
const std::unordered_map<std::string, const XNodeType*>& Index()
{
    // The first call must come after g_Types is constructed. A call from a static initializer that
    // runs before that would read the table too early, and whatever index it produced would be
    // kept for good.
    static const auto index = BuildIndex();
    return index;
}

// Exact, case-sensitive match on a row's name, giving null when there is none. Aliases and
// prefixes are not tried here, so "cluster" gives null although XFindNodeType resolves it to the
// geometryFilter row.
const XNodeType* Lookup(const std::string& name)
{
    auto it = Index().find(name);
    return it == Index().end() ? nullptr : it->second;
}

// Attribute tables by the type that introduces them; a node sees those of its type chain.
using XAttrTable = std::unordered_map<std::string, std::vector<XAttrInfo>>;

// Adds a compound attribute as one row for the parent and one per child, so that both can be found
// by name. childLongs and defaults are indexed by the position of the child and must be at least
// as long as children. The unit is shared by the parent and its children.
void Compound(std::vector<XAttrInfo>& table, const char* shortName, const char* longName,
              std::vector<const char*> children, std::vector<const char*> childLongs, std::vector<double> defaults,
              XUnitKind unit = XUnitKind::kNone)
{
    // The parent's row keeps the children's short names in order, and findCompoundOf depends on
    // that order for its index. The lists are copied rather than moved because the loop below
    // still reads them.
    table.push_back({shortName, longName, unit, defaults, children});
    // A child gets a single default and an empty child list. For "s" with {1, 1, 1} the rows are s
    // with three defaults, then sx, sy and sz with {1}.
    for (size_t i = 0; i < children.size(); ++i)
        table.push_back({children[i], childLongs[i], unit, {defaults[i]}, {}});
}

// Adds a colour as a compound of three channels with the same default and no unit. The short names
// are passed in because they follow no single pattern (color has cr, incandescence has ir), while
// the long ones are derived by a suffix: "color" gives colorR, colorG and colorB.
void Color(std::vector<XAttrInfo>& table, const char* shortName, const char* longName, const char* r,
           const char* g, const char* b, double value)
{
    const std::string l = longName;
    // The rows keep bare character pointers, so the strings must stay where they are. A deque
    // leaves existing elements in place when it grows at the end; a vector would move them, and a
    // short string's characters can sit inside the string object itself, leaving earlier pointers
    // dangling.
    static std::deque<std::string> keep; // the children's long names live as long as the table
    keep.push_back(l + "R");
    const char* lr = keep.back().c_str();
    keep.push_back(l + "G");
    const char* lg = keep.back().c_str();
    keep.push_back(l + "B");
    const char* lb = keep.back().c_str();
    Compound(table, shortName, longName, {r, g, b}, {lr, lg, lb}, {value, value, value});
}

// Fills the tables type by type, each attribute under the type that introduces it, so that derived
// types get it through their chain. The same short name can mean different things on unrelated
// types: "ro" is rotateOrder on a transform, rotateUV on place2dTexture and renderableOnlySet on a
// shadingEngine. Within one table the names must stay distinct, since a search stops at the first
// match.
XAttrTable BuildAttrs()
{
    XAttrTable t;
    // References to a map's values survive later insertions, even when the unordered_map rehashes,
    // so this one and those below stay usable while further types are added.
    auto& node = t["node"];
    // The fields are short name, long name, unit, defaults and children. An empty defaults list
    // means that the table records no default, which differs from a recorded 0 such as that of
    // nodeState.
    node.push_back({"msg", "message", XUnitKind::kNone, {}, {}});
    node.push_back({"ihi", "isHistoricallyInteresting", XUnitKind::kNone, {1}, {}});
    node.push_back({"nds", "nodeState", XUnitKind::kNone, {0}, {}});

    auto& dag = t["dagNode"];
    dag.push_back({"v", "visibility", XUnitKind::kNone, {1}, {}});
    dag.push_back({"io", "intermediateObject", XUnitKind::kNone, {0}, {}});
    // The group attributes are separate rows without child lists, so findAttr finds each by name
    // but findCompoundOf reports no parent for them.
    dag.push_back({"iog", "instObjGroups", XUnitKind::kNone, {}, {}});
    dag.push_back({"og", "objectGroups", XUnitKind::kNone, {}, {}});
    dag.push_back({"gcl", "objectGrpCompList", XUnitKind::kNone, {}, {}});
    dag.push_back({"gid", "objectGroupId", XUnitKind::kNone, {}, {}});
    dag.push_back({"gco", "objectGrpColor", XUnitKind::kNone, {}, {}});
    dag.push_back({"wm", "worldMatrix", XUnitKind::kNone, {}, {}});
    dag.push_back({"pm", "parentMatrix", XUnitKind::kNone, {}, {}});

    auto& xf = t["transform"];
    // Translation and the pivots are lengths and rotations are angles, so their rows carry a unit;
    // scale and shear are plain factors and do not. Scale defaults to 1 and the others to 0, which
    // together leave a point unchanged.
    Compound(xf, "t", "translate", {"tx", "ty", "tz"}, {"translateX", "translateY", "translateZ"}, {0, 0, 0},
             XUnitKind::kLinear);
    Compound(xf, "r", "rotate", {"rx", "ry", "rz"}, {"rotateX", "rotateY", "rotateZ"}, {0, 0, 0}, XUnitKind::kAngle);
    Compound(xf, "s", "scale", {"sx", "sy", "sz"}, {"scaleX", "scaleY", "scaleZ"}, {1, 1, 1});
    Compound(xf, "sh", "shear", {"shxy", "shxz", "shyz"}, {"shearXY", "shearXZ", "shearYZ"}, {0, 0, 0});
    xf.push_back({"ro", "rotateOrder", XUnitKind::kNone, {0}, {}});
    Compound(xf, "rp", "rotatePivot", {"rpx", "rpy", "rpz"}, {"rotatePivotX", "rotatePivotY", "rotatePivotZ"},
             {0, 0, 0}, XUnitKind::kLinear);
    Compound(xf, "sp", "scalePivot", {"spx", "spy", "spz"}, {"scalePivotX", "scalePivotY", "scalePivotZ"}, {0, 0, 0},
             XUnitKind::kLinear);
    Compound(xf, "rpt", "rotatePivotTranslate", {"rptx", "rpty", "rptz"},
             {"rotatePivotTranslateX", "rotatePivotTranslateY", "rotatePivotTranslateZ"}, {0, 0, 0},
             XUnitKind::kLinear);
    Compound(xf, "spt", "scalePivotTranslate", {"sptx", "spty", "sptz"},
             {"scalePivotTranslateX", "scalePivotTranslateY", "scalePivotTranslateZ"}, {0, 0, 0},
             XUnitKind::kLinear);
    Compound(xf, "ra", "rotateAxis", {"rax", "ray", "raz"}, {"rotateAxisX", "rotateAxisY", "rotateAxisZ"},
             {0, 0, 0}, XUnitKind::kAngle);
    xf.push_back({"it", "inheritsTransform", XUnitKind::kNone, {1}, {}});
    xf.push_back({"m", "matrix", XUnitKind::kNone, {}, {}});

    // A joint's row has transform as its parent, so translate, rotate and the rest are found there
    // and are not repeated; this table holds what a joint adds.
    auto& joint = t["joint"];
    Compound(joint, "jo", "jointOrient", {"jox", "joy", "joz"}, {"jointOrientX", "jointOrientY", "jointOrientZ"},
             {0, 0, 0}, XUnitKind::kAngle);
    joint.push_back({"ssc", "segmentScaleCompensate", XUnitKind::kNone, {1}, {}});
    joint.push_back({"is", "inverseScale", XUnitKind::kNone, {}, {}});

    // Of these, vrts and pnts alone are marked as lengths. Visibility, intermediateObject and
    // instObjGroups come from dagNode, reached through deformableShape and shape, which have no
    // tables of their own.
    auto& mesh = t["mesh"];
    mesh.push_back({"i", "inMesh", XUnitKind::kNone, {}, {}});
    mesh.push_back({"o", "outMesh", XUnitKind::kNone, {}, {}});
    mesh.push_back({"w", "worldMesh", XUnitKind::kNone, {}, {}});
    mesh.push_back({"vt", "vrts", XUnitKind::kLinear, {}, {}});
    mesh.push_back({"pt", "pnts", XUnitKind::kLinear, {}, {}});
    mesh.push_back({"ed", "edge", XUnitKind::kNone, {}, {}});
    mesh.push_back({"fc", "face", XUnitKind::kNone, {}, {}});
    mesh.push_back({"n", "normals", XUnitKind::kNone, {}, {}});
    mesh.push_back({"uvst", "uvSet", XUnitKind::kNone, {}, {}});
    mesh.push_back({"uvsn", "uvSetName", XUnitKind::kNone, {}, {}});
    mesh.push_back({"uvsp", "uvSetPoints", XUnitKind::kNone, {}, {}});
    mesh.push_back({"cuvs", "currentUVSet", XUnitKind::kNone, {}, {}});

    // Seen by the types below lambert as well: blinn, phong, phongE, anisotropic and
    // hairTubeShader through reflect, and oceanShader directly. An attribute added here appears on
    // all of them.
    auto& lambert = t["lambert"];
    Color(lambert, "c", "color", "cr", "cg", "cb", 0.5);
    Color(lambert, "it", "transparency", "itr", "itg", "itb", 0.0);
    Color(lambert, "ambc", "ambientColor", "acr", "acg", "acb", 0.0);
    Color(lambert, "ic", "incandescence", "ir", "ig", "ib", 0.0);
    Color(lambert, "oc", "outColor", "ocr", "ocg", "ocb", 0.0);
    Color(lambert, "ot", "outTransparency", "otr", "otg", "otb", 0.0);
    lambert.push_back({"dc", "diffuse", XUnitKind::kNone, {0.8}, {}});
    lambert.push_back({"tc", "translucence", XUnitKind::kNone, {0.0}, {}});
    lambert.push_back({"tcf", "translucenceFocus", XUnitKind::kNone, {0.5}, {}});
    lambert.push_back({"n", "normalCamera", XUnitKind::kNone, {}, {}});

    auto& reflect = t["reflect"];
    Color(reflect, "sc", "specularColor", "sr", "sg", "sb", 0.5);
    Color(reflect, "rc", "reflectedColor", "rr", "rg", "rb", 0.0);
    reflect.push_back({"rfl", "reflectivity", XUnitKind::kNone, {0.5}, {}});

    // Indexing creates the type's table on first use and finds the same one afterwards, so
    // repeated t["blinn"] lines add to one list.
    t["blinn"].push_back({"ec", "eccentricity", XUnitKind::kNone, {0.3}, {}});
    t["blinn"].push_back({"sro", "specularRollOff", XUnitKind::kNone, {0.7}, {}});
    t["phong"].push_back({"cp", "cosinePower", XUnitKind::kNone, {20.0}, {}});
    t["phongE"].push_back({"rn", "roughness", XUnitKind::kNone, {0.5}, {}});
    t["phongE"].push_back({"hls", "highlightSize", XUnitKind::kNone, {0.5}, {}});
    Color(t["phongE"], "wn", "whiteness", "wnr", "wng", "wnb", 0.5);

    // These three have "node" as parent rather than lambert, so they would not find outColor
    // without a row of their own.
    for (const char* shader : {"surfaceShader", "rampShader", "layeredShader"})
        Color(t[shader], "oc", "outColor", "ocr", "ocg", "ocb", 0.0);

    auto& light = t["light"];
    Color(light, "cl", "color", "cr", "cg", "cb", 1.0);
    light.push_back({"in", "intensity", XUnitKind::kNone, {1.0}, {}});
    // ambientLight sits directly under light, so it has ambientShade but no decayRate. Area,
    // directional, point, spot and volume lights descend from nonAmbientLightShapeNode and do find
    // decayRate.
    t["ambientLight"].push_back({"as", "ambientShade", XUnitKind::kNone, {0.45}, {}});
    t["nonAmbientLightShapeNode"].push_back({"de", "decayRate", XUnitKind::kNone, {0}, {}});
    auto& spot = t["spotLight"];
    // Angle defaults are stored in radians, so a value known in degrees has to be converted before
    // it is entered here.
    spot.push_back({"ca", "coneAngle", XUnitKind::kAngle, {0.6981317007977318}, {}}); // 40 degrees
    spot.push_back({"pa", "penumbraAngle", XUnitKind::kAngle, {0.0}, {}});
    spot.push_back({"dro", "dropoff", XUnitKind::kNone, {0.0}, {}});

    // Shared by the types under texture2d, such as file, checker and ramp. texture3d and
    // layeredTexture have "node" as parent and do not see these rows.
    auto& tex = t["texture2d"];
    Color(tex, "oc", "outColor", "ocr", "ocg", "ocb", 0.0);
    Color(tex, "ot", "outTransparency", "otr", "otg", "otb", 0.0);
    tex.push_back({"oa", "outAlpha", XUnitKind::kNone, {0.0}, {}});
    auto& file = t["file"];
    file.push_back({"ftn", "fileTextureName", XUnitKind::kNone, {}, {}});
    file.push_back({"cs", "colorSpace", XUnitKind::kNone, {}, {}});
    // Here "v" is the second child of uvCoord, while on a DAG node it is visibility. The two do
    // not clash because file's chain runs through texture2d to node and does not pass dagNode.
    Compound(file, "uv", "uvCoord", {"u", "v"}, {"uCoord", "vCoord"}, {0, 0});
    auto& place = t["place2dTexture"];
    Compound(place, "o", "outUV", {"ou", "ov"}, {"outU", "outV"}, {0, 0});
    // Repeat and coverage default to 1 and the offsets and rotations to 0, so an untouched
    // placement leaves the coordinates as they are.
    Compound(place, "re", "repeatUV", {"reu", "rev"}, {"repeatU", "repeatV"}, {1, 1});
    Compound(place, "of", "offset", {"ofu", "ofv"}, {"offsetU", "offsetV"}, {0, 0});
    Compound(place, "c", "coverage", {"cu", "cv"}, {"coverageU", "coverageV"}, {1, 1});
    Compound(place, "tf", "translateFrame", {"tfu", "tfv"}, {"translateFrameU", "translateFrameV"}, {0, 0});
    place.push_back({"ro", "rotateUV", XUnitKind::kAngle, {0.0}, {}});
    place.push_back({"rf", "rotateFrame", XUnitKind::kAngle, {0.0}, {}});
    place.push_back({"mu", "mirrorU", XUnitKind::kNone, {0}, {}});
    place.push_back({"mv", "mirrorV", XUnitKind::kNone, {0}, {}});
    place.push_back({"s", "stagger", XUnitKind::kNone, {0}, {}});

    auto& set = t["objectSet"];
    set.push_back({"dsm", "dagSetMembers", XUnitKind::kNone, {}, {}});
    set.push_back({"gn", "groupNodes", XUnitKind::kNone, {}, {}});
    set.push_back({"mwc", "memberWireframeColor", XUnitKind::kNone, {}, {}});
    set.push_back({"pa", "partition", XUnitKind::kNone, {}, {}});
    // Adds to the objectSet rows, which a shadingEngine also finds through its parent, so
    // dagSetMembers and groupNodes work on it unchanged.
    auto& sg = t["shadingEngine"];
    sg.push_back({"ss", "surfaceShader", XUnitKind::kNone, {}, {}});
    sg.push_back({"ds", "displacementShader", XUnitKind::kNone, {}, {}});
    sg.push_back({"vs", "volumeShader", XUnitKind::kNone, {}, {}});
    sg.push_back({"ro", "renderableOnlySet", XUnitKind::kNone, {0}, {}});
    t["groupId"].push_back({"id", "groupId", XUnitKind::kNone, {0}, {}});
    return t;
}

// Gives access to the attribute tables, built on first use. They are const from then on, so the
// XAttrInfo pointers that XNode's methods return stay valid until the program ends.
const XAttrTable& Attrs()
{
    static const XAttrTable table = BuildAttrs();
    return table;
}
} // namespace

// Rows come in table order. The references and pointers from the lookups below point into this
// same vector, so rows can be compared by address.
const std::vector<XNodeType>& XNodeTypes() { return g_Types; }

// Gives a row for any name, going from the most exact match to the least. The caller's dag flag
// matters just for names that neither the table, the aliases nor the animCurve prefix settle; a
// known name keeps the row's own flag. The row returned may bear another name than the one asked
// for: "wire" gives the geometryFilter row.
const XNodeType& XFindNodeType(const std::string& name, bool dag)
{
    // Exact names must come first, or the prefix tests below would swallow rows of their own:
    // "polyCube" would end up as polyModifier.
    if (const XNodeType* type = Lookup(name))
        return *type;
    auto alias = g_Aliases.find(name);
    // The dereference relies on the alias targets being rows of g_Types, which "list" and
    // "geometryFilter" are. A new alias needs a target that exists there.
    if (alias != g_Aliases.end())
        return *Lookup(alias->second);
    // Catches the curve variants, such as "animCurveTL". compare clamps its length to the string,
    // so a name shorter than nine characters, or an empty one, simply does not match.
    if (name.compare(0, 9, "animCurve") == 0)
        return *Lookup("animCurve");
    // An unlisted name with this prefix, such as "polyExtrudeFace", counts as a modifier unless it
    // is a DAG node; a DAG node goes on to unknownDag, so that its chain includes dagNode.
    if (name.compare(0, 4, "poly") == 0 && !dag)
        return *Lookup("polyModifier");
    return *Lookup(dag ? "unknownDag" : "unknown");
}

// Scans in table order and gives the first row with this code, or null when no row has it. kBase
// and kNamedObject have no row and give null, although hasFn accepts both.
const XNodeType* XFindNodeTypeByApi(MFn::Type api)
{
    for (const XNodeType& type : g_Types)
        if (type.m_Api == api)
            return &type;
    return nullptr;
}

// Tests the node's own type and then its ancestors. A volumeLight answers true for kVolumeLight,
// kPointLight, kNonExtendedLight, kNonAmbientLight, kLight, kShape, kDagNode and kDependencyNode,
// but false for kSpotLight.
bool XNode::hasFn(MFn::Type api) const
{
    // These two codes apply to every node and have no row in g_Types, so the climb below could not
    // find them.
    if (api == MFn::kBase || api == MFn::kNamedObject)
        return true;
    for (const XNodeType* type = m_Type; type; type = type->m_Parent ? Lookup(type->m_Parent) : nullptr)
        if (type->m_Api == api)
            return true;
    return false;
}

// Accepts the short or the long name and searches from the node's own type upwards, so a row of a
// derived type hides one of the same name further up. For "color" on a blinn it passes the blinn
// and reflect tables and finds c in lambert's. Null means that no table on the chain has the name;
// dynamic attributes are not consulted.
const XAttrInfo* XNode::findAttr(const std::string& name) const
{
    for (const XNodeType* type = m_Type; type; type = type->m_Parent ? Lookup(type->m_Parent) : nullptr)
    {
        auto it = Attrs().find(type->m_Name);
        // Many types introduce nothing and have no table; continue still runs the loop's step to
        // the parent, so the search goes on.
        if (it == Attrs().end())
            continue;
        for (const XAttrInfo& info : it->second)
            if (name == info.m_Short || name == info.m_Long)
                return &info;
    }
    return nullptr;
}

// Finds the compound that holds a child, given the child's short name; a long name finds nothing,
// so it has to go through shortName first. On a joint, "translateY" becomes "ty", which is not
// among the joint's own compounds but is the second child of "t" in transform's table, giving that
// row and index 1. On null, index is left untouched.
const XAttrInfo* XNode::findCompoundOf(const std::string& child, size_t& index) const
{
    for (const XNodeType* type = m_Type; type; type = type->m_Parent ? Lookup(type->m_Parent) : nullptr)
    {
        auto it = Attrs().find(type->m_Name);
        if (it == Attrs().end())
            continue;
        for (const XAttrInfo& info : it->second)
            for (size_t k = 0; k < info.m_Children.size(); ++k)
                if (child == info.m_Children[k])
                {
                    index = k;
                    return &info;
                }
    }
    return nullptr;
}

// Brings a name to its short form. The tables are asked first, so they win over a dynamic
// attribute of the same name. A name found in neither comes back unchanged, so the result alone
// does not tell whether the attribute is known.
std::string XNode::shortName(const std::string& name) const
{
    if (const XAttrInfo* info = findAttr(name))
        return info->m_Short;
    auto it = m_Dynamic.find(name);
    return it == m_Dynamic.end() ? name : it->second;
}
