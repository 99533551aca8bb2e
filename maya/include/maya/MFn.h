// The API's node type codes. The codes the exporter dispatches on are fixed (mesh 287, the
// light shapes 293-301, the three shaders 353-356, file texture 479); every other type has a
// code of its own that collides with none of them.
#pragma once

class MFn
{
public:
    enum Type
    {
        kInvalid = 0, // as an iterator filter: every node
        kBase = 1,
        kNamedObject = 2,
        kDependencyNode = 4,
        kUnknown = 5,        // a node type this library does not know (plug-in nodes and the like)
        kUnknownDag = 6,     // the same, created under a DAG parent
        kTime = 10,
        kPartition = 11,
        kSet = 12,           // objectSet
        kShadingEngine = 13, // a shading group: an objectSet of kind shading
        kMaterialInfo = 14,
        kGroupId = 15,
        kGroupParts = 16,
        kLightLink = 17,
        kDisplayLayer = 18,
        kDisplayLayerManager = 19,
        kRenderLayer = 20,
        kRenderLayerManager = 21,
        kScript = 22,
        kReference = 23,
        kList = 24,          // the default lists (defaultShaderList1, ...)
        kRenderGlobals = 25,
        kResolution = 26,
        kHyperLayout = 27,
        kNodeGraphEditorInfo = 28,
        kPoseInterpolatorManager = 29,
        kShapeEditorManager = 30,
        kSequenceManager = 31,
        kAnimCurve = 32,

        kDagNode = 100,
        kTransform = 101,
        kJoint = 102,
        kShape = 103,
        kCamera = 104,
        kLocator = 105,
        kNurbsCurve = 106,
        kNurbsSurface = 107,
        kLattice = 108,
        kBaseLattice = 109,
        kParticle = 110,
        kDeformableShape = 111,

        kPolyCube = 200,
        kPolySphere = 201,
        kPolyPlane = 202,
        kPolyCylinder = 203,
        kPolyCone = 204,
        kPolyTorus = 205,
        kPolyTweak = 206,
        kPolySoftEdge = 207,
        kPolyModifier = 208, // any other poly history node (extrude, split, bevel, ...)
        kTweak = 209,
        kFFD = 210,
        kSkinClusterFilter = 211,
        kTransformGeometry = 212,
        kBlendShape = 213,
        kPolyUnite = 214,
        kPolyBoolOp = 215,
        kGeometryFilter = 216, // any other deformer

        kMesh = 287,
        kLight = 293,         // every light shape has it
        kAmbientLight = 294,
        kNonAmbientLight = 295,
        kAreaLight = 296,
        kNonExtendedLight = 297,
        kVolumeLight = 298,
        kDirectionalLight = 299,
        kPointLight = 300,
        kSpotLight = 301,

        kLambert = 353,       // Lambert and every shader derived from it
        kReflect = 354,
        kBlinn = 355,
        kPhong = 356,
        kPhongExplorer = 357,
        kAnisotropy = 358,
        kOceanShader = 359,
        kHairTubeShader = 360,
        kSurfaceShader = 370,
        kRampShader = 371,
        kLayeredShader = 372,
        kUseBackground = 373,
        kParticleCloud = 374,
        kShaderGlow = 375,

        kTexture2d = 470,
        kPlace2dTexture = 471,
        kPlace3dTexture = 472,
        kChecker = 473,
        kRamp = 474,
        kNoise = 475,
        kBump = 476,
        kProjection = 477,
        kTexture3d = 478,
        kFileTexture = 479,
        kLayeredTexture = 480,
        kBulge = 481,
        kCloth = 482,
        kFractal = 483,
        kGrid = 484,
        kEnvBall = 485
    };
};
