// sceneexport's glTF output: the structure of small scenes written out by hand from the
// mapping rules, round trips against the scene file, and outputs that cannot be written.
#include "../exporter/Run.h"
#include "GltfFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace
{
using nlohmann::json;
const std::string g_Data = std::string(TEST_DATA_DIR);

// An export into a fresh folder, the document read back.
struct XExport
{
    XTempFolder m_Folder;
    XRun m_Run;
    XGltfFile m_File;
    bool m_Loaded = false;
};

void Export(XExport& out, const std::string& input, const std::string& name = "out.gltf")
{
    out.m_Run = RunExporter({input, out.m_Folder / name}, out.m_Folder.Path());
    out.m_Loaded = out.m_File.Load(out.m_Folder / name);
}

std::vector<std::string> Names(const json& array)
{
    std::vector<std::string> names;
    for (const auto& element : array)
        names.push_back(element.value("name", ""));
    return names;
}

void ExpectNear(const json& actual, const std::vector<double>& expected, double tolerance = 1e-6)
{
    ASSERT_EQ(actual.size(), expected.size()) << actual;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i].get<double>(), expected[i], tolerance) << "element " << i << " of " << actual;
}

// The folder features.ma needs: the scene and its three images.
void WriteFeatureImages(const XTempFolder& folder)
{
    std::filesystem::copy_file(g_Data + "/gltf/features.ma", folder / "features.ma");
    ASSERT_TRUE(WritePng(folder / "color.png", 2, 2,
                         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    ASSERT_TRUE(WritePng(folder / "mask.png", 2, 2, {0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 128, 0, 0, 0, 255}));
    const unsigned char rgb[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    ASSERT_TRUE(stbi_write_tga((folder / "color.tga").c_str(), 2, 2, 3, rgb));
}

std::vector<unsigned char> Decode(const std::string& bytes, int& width, int& height)
{
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory((const unsigned char*)bytes.data(), int(bytes.size()),
                                                  &width, &height, &channels, 4);
    std::vector<unsigned char> out;
    if (pixels)
        out.assign(pixels, pixels + width * height * 4);
    stbi_image_free(pixels);
    return out;
}

TEST(GltfStructure, FeaturesFixture)
{
    XExport e;
    WriteFeatureImages(e.m_Folder);
    Export(e, "features.ma");
    ASSERT_TRUE(e.m_Loaded);
    EXPECT_EQ(e.m_Run.m_Status, 0);
    EXPECT_EQ(e.m_Run.m_Stderr,
              "features.ma:122: file texture missingFile: missing.png: not found\n"
              "Warning placement turned: only its repeat and offset are kept; rotation, coverage, frame, "
              "mirror and stagger are left out\n"
              "Warning light panelShape: kAreaLight has no glTF counterpart and was left out\n");
    const json& j = e.m_File.m_Json;

    // hidden is left out with its shape, panel has nothing left to show; the shear splits
    // sheared into a scale-and-rotation node and a rotation node holding the shape
    EXPECT_EQ(Names(j["nodes"]), (std::vector<std::string>{"sheared", "sheared_shear", "shearShape", "ell",
                                                           "tga", "veiled", "lostTri", "ghostTri", "spot"}));
    std::vector<std::array<double, 16>> world = WorldMatrices(e.m_File);
    // Maya's shear xy 0.5 with row vectors: x' = x + 0.5 y; glTF's column-major storage is
    // Maya's matrix read row by row; translation in metres
    std::vector<double> shear = {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(world[2][i], shear[i], 1e-12) << i;
    ExpectNear(j["nodes"][3]["matrix"], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1});

    // the L hexagon: six corners, four triangles, all wound as the polygon (+z), covering
    // its 3 square metres exactly
    const json& ell = j["meshes"][j["nodes"][3]["mesh"].get<size_t>()];
    ASSERT_EQ(ell["primitives"].size(), 1u);
    const json& attributes = ell["primitives"][0]["attributes"];
    std::vector<double> p = e.m_File.Accessor(attributes["POSITION"]);
    std::vector<double> t = e.m_File.Accessor(ell["primitives"][0]["indices"]);
    ASSERT_EQ(p.size(), 18u);
    ASSERT_EQ(t.size(), 12u);
    double area = 0;
    for (size_t k = 0; k < t.size(); k += 3)
    {
        const double* a = &p[3 * size_t(t[k])];
        const double* b = &p[3 * size_t(t[k + 1])];
        const double* c = &p[3 * size_t(t[k + 2])];
        double z = ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
        EXPECT_GT(z, 0) << "triangle " << k / 3;
        area += std::fabs(z);
    }
    EXPECT_NEAR(area, 3.0, 1e-6);
    ExpectNear(json(std::vector<double>(p.begin(), p.begin() + 3)), {1, 2, 0}); // vertex 0 in metres
    // map1 first, v flipped: UV (0.5, 1) of vertex 0 becomes (0.5, 0); the second set next
    std::vector<double> uv0 = e.m_File.Accessor(attributes["TEXCOORD_0"]),
                        uv1 = e.m_File.Accessor(attributes["TEXCOORD_1"]);
    ExpectNear(json(std::vector<double>(uv0.begin(), uv0.begin() + 2)), {0.5, 0});
    ExpectNear(json(std::vector<double>(uv1.begin(), uv1.begin() + 2)), {0.25, 0.25});
    EXPECT_FALSE(attributes.contains("TEXCOORD_2"));

    // materials in the order the faces first use them
    const json& m = j["materials"];
    EXPECT_EQ(Names(m), (std::vector<std::string>{"clear", "shiny", "matte", "veil", "lost", "ghost"}));
    ExpectNear(m[0]["pbrMetallicRoughness"]["baseColorFactor"], {0.4, 0.4, 0.4, 0.5}); // 0.5 x 0.8, 1 - 0.5
    EXPECT_EQ(m[0]["alphaMode"], "BLEND");
    ExpectNear(m[0]["emissiveFactor"], {0.2, 0.1, 0});
    EXPECT_EQ(m[0]["pbrMetallicRoughness"]["metallicFactor"], 0.0);
    EXPECT_EQ(m[0]["pbrMetallicRoughness"]["roughnessFactor"], 1.0);                           // Lambert
    EXPECT_NEAR(m[1]["pbrMetallicRoughness"]["roughnessFactor"].get<double>(), 1.0 / 3, 1e-6); // 81^-1/4
    EXPECT_EQ(m[2]["pbrMetallicRoughness"]["roughnessFactor"], 0.5);                           // sqrt(0.25)
    ExpectNear(m[1]["pbrMetallicRoughness"]["baseColorFactor"], {0.8, 0.8, 0.8, 1}); // textured: diffuse
    EXPECT_FALSE(m[1].contains("alphaMode"));
    // tiles repeats the TGA 2 x 3 times, offset by (0.25, 0.5) in Maya's UVs: with v from the
    // top, the offset is (0.25, 1 - 3 - 0.5)
    const json& placed =
        m[2]["pbrMetallicRoughness"]["baseColorTexture"]["extensions"]["KHR_texture_transform"];
    ExpectNear(placed["scale"], {2, 3});
    ExpectNear(placed["offset"], {0.25, -2.5});
    EXPECT_FALSE(m[3]["pbrMetallicRoughness"]["baseColorTexture"].contains("extensions"));
    EXPECT_EQ(j["extensionsUsed"], json({"KHR_texture_transform", "KHR_lights_punctual"}));
    // shiny's incandescence is the TGA that matte's colour is: one texture for both
    EXPECT_EQ(m[1]["emissiveTexture"]["index"], m[2]["pbrMetallicRoughness"]["baseColorTexture"]["index"]);
    ExpectNear(m[1]["emissiveFactor"], {1, 1, 1});
    EXPECT_EQ(m[3]["alphaMode"], "BLEND");
    ExpectNear(m[4]["pbrMetallicRoughness"]["baseColorFactor"], {0.25, 0.125, 0.5, 1}); // image missing
    EXPECT_FALSE(m[4]["pbrMetallicRoughness"].contains("baseColorTexture"));
    // a mesh without UVs cannot take a texture; clear had none anyway

    // images: the PNG as it is, the TGA as a PNG, colour and mask combined
    auto image = [&](size_t material)
    {
        size_t texture = m[material]["pbrMetallicRoughness"]["baseColorTexture"]["index"];
        return ReadFile(
            e.m_Folder /
            j["images"][j["textures"][texture]["source"].get<size_t>()]["uri"].get<std::string>());
    };
    EXPECT_EQ(image(1), ReadFile(e.m_Folder / "color.png"));
    int w = 0, h = 0;
    std::vector<unsigned char> tga = Decode(image(2), w, h);
    EXPECT_EQ(image(2).substr(1, 3), "PNG");
    EXPECT_EQ(tga, (std::vector<unsigned char>{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110,
                                               120, 255}));
    // outTransparency is connected, so the mask's alpha is the alpha
    EXPECT_EQ(Decode(image(3), w, h),
              (std::vector<unsigned char>{255, 0, 0, 0, 0, 255, 0, 64, 0, 0, 255, 128, 255, 255, 255, 255}));
    // ghost's colour image is missing (warned once, above): its transparency alone is a white
    // image with the mask's alpha, and the factor keeps the colour
    EXPECT_EQ(Decode(image(5), w, h), (std::vector<unsigned char>{255, 255, 255, 0, 255, 255, 255, 64, 255,
                                                                  255, 255, 128, 255, 255, 255, 255}));
    ExpectNear(m[5]["pbrMetallicRoughness"]["baseColorFactor"], {0.4, 0.4, 0.4, 1});
    EXPECT_EQ(m[5]["alphaMode"], "BLEND");
    EXPECT_EQ(j["images"].size(), 4u);

    // the spot: 60 degrees of cone and 10 of penumbra are 30 and 40 from the axis; it shines
    // down the node's -z, which the rotation of -90 about x turns to world -y
    const json& lights = j["extensions"]["KHR_lights_punctual"]["lights"];
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]["type"], "spot");
    EXPECT_NEAR(lights[0]["spot"]["innerConeAngle"].get<double>(), 30 * M_PI / 180, 1e-6);
    EXPECT_NEAR(lights[0]["spot"]["outerConeAngle"].get<double>(), 40 * M_PI / 180, 1e-6);
    EXPECT_EQ(j["nodes"][8]["extensions"]["KHR_lights_punctual"]["light"], 0);
    EXPECT_NEAR(-world[8][8], 0, 1e-12);
    EXPECT_NEAR(-world[8][9], -1, 1e-12);
    EXPECT_NEAR(-world[8][10], 0, 1e-12);
}

// The scene-file fixtures as glTF, from the rules: nodes are transforms with something to
// show, a mesh per shape with a primitive per shading group, materials in the order faces
// first use them, lights by type.
struct XStructureCase
{
    const char* m_Name;
    std::vector<std::string> m_Nodes;
    std::vector<std::string> m_Meshes; // name:primitives
    std::vector<std::string> m_Materials;
    std::vector<std::string> m_Lights;
    std::vector<double> m_FirstMatrix; // empty: none written (the identity)
    const char* m_Stderr;              // nullptr: not checked (the reader's own warnings)
};

void PrintTo(const XStructureCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

const XStructureCase g_Structures[] = {
    // shaders no face uses are not written
    {"materials", {}, {}, {}, {}, {}, ""},
    // the intermediate shape and the locator leave the quad's node with one mesh
    {"meshes",
     {"quad", "tri"},
     {"quadShape:1", "triShape:1"},
     {"lambert1", "phongE1"},
     {},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.01, 0.02, 0.03, 1},
     "Warning shader phongE1 (phongE) is not a Lambert, Blinn or Phong; its faces get a default material\n"},
    // names as the API hands them out: the reader has mended the white space
    {"names", {"tri", "lamp"}, {"tri_shape:1"}, {"glossy_red"}, {"point"}, {}, nullptr},
    {"normals",
     {"stretch", "flat", "line", "corner"},
     {"slopeShape:1", "flatShape:1", "lineShape:1", "cornerShape:1"},
     {},
     {},
     {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     "Warning mesh flatShape: 3 normals could not be normalised; their faces' normals were written instead\n"
     "Warning mesh lineShape: 3 normals could not be normalised; their faces' normals were written instead\n"
     "Warning mesh cornerShape: 1 normals could not be normalised; their faces' normals were written "
     "instead\n"},
    // a scale of 0 cannot be taken apart into scale and rotation: a tiny one stands for it
    {"flatten",
     {"squash"},
     {"slopeShape:1"},
     {},
     {},
     {1e-12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     ""},
    {"tiny",
     {"speck"},
     {"speckShape:1"},
     {},
     {},
     {1e-16, 0, 0, 0, 0, 1e-16, 0, 0, 0, 0, 1e-16, 0, 0, 0, 0, 1},
     ""},
    // a matrix beyond floats goes; the light's 1e38 m still fits
    {"huge",
     {"far", "away"},
     {"farShape:1"},
     {},
     {"point"},
     {},
     "Warning transform far: its matrix is not affine or goes beyond the range of floats; the identity was "
     "written instead\n"},
    {"partialuv", {"part"}, {"partShape:1"}, {}, {}, {}, ""},
    // the second A is renamed A1 by the reader, and no face uses it
    {"registry", {"four"}, {"fourShape:4"}, {"A", "B", "C", "red"}, {}, {}, nullptr},
};

class Structures : public ::testing::TestWithParam<XStructureCase>
{
};

TEST_P(Structures, MatchTheRules)
{
    const XStructureCase& c = GetParam();
    XExport e;
    Export(e, g_Data + "/exporter/" + c.m_Name + ".ma");
    ASSERT_TRUE(e.m_Loaded);
    EXPECT_EQ(e.m_Run.m_Status, 0);
    if (c.m_Stderr)
    {
        EXPECT_EQ(e.m_Run.m_Stderr, c.m_Stderr);
    }
    const json& j = e.m_File.m_Json;
    EXPECT_EQ(Names(j.value("nodes", json::array())), c.m_Nodes);
    std::vector<std::string> meshes;
    for (const auto& mesh : j.value("meshes", json::array()))
        meshes.push_back(mesh["name"].get<std::string>() + ":" + std::to_string(mesh["primitives"].size()));
    EXPECT_EQ(meshes, c.m_Meshes);
    EXPECT_EQ(Names(j.value("materials", json::array())), c.m_Materials);
    std::vector<std::string> lights;
    if (j.contains("extensions"))
        for (const auto& light : j["extensions"]["KHR_lights_punctual"]["lights"])
            lights.push_back(light["type"]);
    EXPECT_EQ(lights, c.m_Lights);
    if (!c.m_Nodes.empty())
    {
        if (c.m_FirstMatrix.empty())
            EXPECT_FALSE(j["nodes"][0].contains("matrix")) << j["nodes"][0];
        else
            ExpectNear(j["nodes"][0]["matrix"], c.m_FirstMatrix, 1e-20);
    }
}

INSTANTIATE_TEST_SUITE_P(Gltf, Structures, ::testing::ValuesIn(g_Structures),
                         [](const ::testing::TestParamInfo<XStructureCase>& param)
                         { return std::string(param.param.m_Name); });

TEST(GltfStructure, InstancesWithTheirOwnMaterialsGetAMeshEach)
{
    XExport e;
    Export(e, g_Data + "/exporter/instance.ma");
    ASSERT_TRUE(e.m_Loaded);
    EXPECT_EQ(e.m_Run.m_Stderr, "");
    const json& j = e.m_File.m_Json;
    EXPECT_EQ(Names(j["nodes"]), (std::vector<std::string>{"left", "right"}));
    ExpectNear(j["nodes"][0]["matrix"], {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.03, 0, 0, 1});
    ExpectNear(j["nodes"][1]["matrix"], {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.03, 0, 0, 1});
    // two meshes of the one shape, sharing its vertices, one primitive each
    EXPECT_EQ(Names(j["meshes"]), (std::vector<std::string>{"quadShape", "quadShape"}));
    EXPECT_EQ(j["meshes"][0]["primitives"][0]["attributes"], j["meshes"][1]["primitives"][0]["attributes"]);
    EXPECT_EQ(Names(j["materials"]), (std::vector<std::string>{"red", "blinn1"}));
    EXPECT_EQ(j["meshes"][j["nodes"][0]["mesh"].get<size_t>()]["primitives"][0]["material"], 0);
    EXPECT_EQ(j["meshes"][j["nodes"][1]["mesh"].get<size_t>()]["primitives"][0]["material"], 1);
    ExpectNear(j["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"], {0.8, 0, 0, 1});
    EXPECT_NEAR(j["materials"][1]["pbrMetallicRoughness"]["roughnessFactor"].get<double>(), std::sqrt(0.3),
                1e-6);
    // quad corners (1, 1, 0) cm: in metres, four vertices, two triangles
    std::vector<double> p = e.m_File.Accessor(j["meshes"][0]["primitives"][0]["attributes"]["POSITION"]);
    ASSERT_EQ(p.size(), 12u);
    ExpectNear(json(std::vector<double>(p.begin() + 6, p.begin() + 9)), {0.01, 0.01, 0});
    EXPECT_EQ(e.m_File.Accessor(j["meshes"][0]["primitives"][0]["indices"]).size(), 6u);
}

TEST(GltfStructure, PerFaceShadingGroupsArePrimitives)
{
    XExport e;
    Export(e, g_Data + "/exporter/perface.ma");
    ASSERT_TRUE(e.m_Loaded);
    const json& primitives = e.m_File.m_Json["meshes"][0]["primitives"];
    ASSERT_EQ(primitives.size(), 3u); // redSG, blinn1SG, and the face in none without material
    EXPECT_EQ(primitives[0]["material"], 0);
    EXPECT_EQ(primitives[1]["material"], 1);
    EXPECT_FALSE(primitives[2].contains("material"));
    for (const auto& primitive : primitives)
        EXPECT_EQ(e.m_File.Accessor(primitive["indices"]).size(), 6u); // one quad each
}

TEST(GltfStructure, LightsKeepColourIntensityAndPlace)
{
    XExport e;
    Export(e, g_Data + "/exporter/lights.ma", "out.glb");
    ASSERT_TRUE(e.m_Loaded);
    EXPECT_EQ(e.m_Run.m_Stderr,
              "Warning light fillShape: kAmbientLight has no glTF counterpart and was left out\n");
    EXPECT_EQ(FolderEntries(e.m_Folder.Path()), (std::vector<std::string>{"out.glb"}));
    const json& j = e.m_File.m_Json;
    EXPECT_EQ(Names(j["nodes"]), (std::vector<std::string>{"lights", "pointLight1", "tri", "sun"}));
    const json& lights = j["extensions"]["KHR_lights_punctual"]["lights"];
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]["type"], "point");
    ExpectNear(lights[0]["color"], {1, 0.5, 0.25});
    EXPECT_EQ(lights[0]["intensity"], 2.0);
    EXPECT_EQ(lights[1]["type"], "directional");
    // the point light at (11, 2, 3) cm in world space
    std::vector<std::array<double, 16>> world = WorldMatrices(e.m_File);
    EXPECT_NEAR(world[1][12], 0.11, 1e-12);
    EXPECT_NEAR(world[1][13], 0.02, 1e-12);
    EXPECT_NEAR(world[1][14], 0.03, 1e-12);
}

// --- round trips against the scene file -------------------------------------------------

struct XScenePoint
{
    std::string m_Key; // mesh and material
    double m_P[3];
};

std::string Token(std::string name)
{
    for (char& c : name)
        if (isspace((unsigned char)c))
            c = '_';
    return name.empty() ? "_" : name;
}

// Every face corner of the scene file's MESH records: mesh name, material name, position.
std::vector<XScenePoint> SceneCorners(const std::string& text, std::set<std::string>& materials)
{
    std::istringstream in(text);
    std::vector<std::string> tokens((std::istream_iterator<std::string>(in)),
                                    std::istream_iterator<std::string>());
    std::vector<std::string> names;
    std::vector<XScenePoint> out;
    for (size_t i = 0; i < tokens.size();)
    {
        const std::string& t = tokens[i];
        if (t == "PHONG" || t == "LAMBERT" || t == "BLINN")
        {
            names.push_back(tokens[i + 1]);
            materials.insert(tokens[i + 1]);
            i += 2;
        }
        else if (t == "MESH")
        {
            std::string mesh = tokens[i + 1];
            size_t V = std::stoul(tokens[i + 3]), N = std::stoul(tokens[i + 5]),
                   T = std::stoul(tokens[i + 7]), F = std::stoul(tokens[i + 9]);
            i += 11; // to the first vertex, past "Vertices"
            std::vector<double> points;
            for (size_t k = 0; k < 3 * V; ++k)
                points.push_back(std::stod(tokens[i++]));
            i += 1 + 3 * N + (T > 0 ? 1 + 2 * T : 0);
            for (size_t f = 0; f < F; ++f)
            {
                size_t n = std::stoul(tokens[i + 1]), m = std::stoul(tokens[i + 3]);
                i += 4;
                std::string material = m > 0 && m <= names.size() ? names[m - 1] : "";
                for (size_t k = 0; k<n; ++k, i += T> 0 ? 3 : 2)
                {
                    size_t v = std::stoul(tokens[i]);
                    out.push_back(
                        {mesh + "|" + material, {points[3 * v], points[3 * v + 1], points[3 * v + 2]}});
                }
            }
        }
        else
            ++i;
    }
    return out;
}

// Each point of a has one of b within six significant digits, under the same key.
void ExpectCovered(const std::vector<XScenePoint>& a, const std::vector<XScenePoint>& b, const char* what)
{
    std::map<std::string, std::vector<const XScenePoint*>> byKey;
    for (const XScenePoint& p : b)
        byKey[p.m_Key].push_back(&p);
    for (auto& entry : byKey)
        std::sort(entry.second.begin(), entry.second.end(),
                  [](const XScenePoint* l, const XScenePoint* r) { return l->m_P[0] < r->m_P[0]; });
    size_t missing = 0;
    for (const XScenePoint& p : a)
    {
        auto& list = byKey[p.m_Key];
        double tolerance =
            1e-5 * (1 + std::max({std::fabs(p.m_P[0]), std::fabs(p.m_P[1]), std::fabs(p.m_P[2])}));
        auto it = std::lower_bound(list.begin(), list.end(), p.m_P[0] - tolerance,
                                   [](const XScenePoint* l, double x) { return l->m_P[0] < x; });
        bool found = false;
        for (; it != list.end() && (*it)->m_P[0] <= p.m_P[0] + tolerance && !found; ++it)
            found = std::fabs((*it)->m_P[1] - p.m_P[1]) <= tolerance &&
                    std::fabs((*it)->m_P[2] - p.m_P[2]) <= tolerance;
        if (!found && ++missing <= 3)
            ADD_FAILURE() << what << ": " << p.m_Key << " (" << p.m_P[0] << ", " << p.m_P[1] << ", "
                          << p.m_P[2] << ")";
    }
    EXPECT_EQ(missing, 0u) << what;
}

// Both outputs of one scene: the glTF's world positions (in centimetres) and its faces'
// materials against the scene file's. A shader the scene file does not write is no material
// on both sides. The scene file writes hidden meshes too; those the glTF leaves out are
// returned in left (by name) when it is given.
void ExpectRoundTrip(const std::string& folder, const std::string& input,
                     std::set<std::string>* left = nullptr)
{
    XRun scene = RunExporter({input, folder + "/out.scn"}, folder);
    XRun gltf = RunExporter({input, folder + "/out.gltf"}, folder);
    ASSERT_EQ(scene.m_Status, 0) << scene.m_Stderr;
    ASSERT_EQ(gltf.m_Status, 0) << gltf.m_Stderr;
    std::set<std::string> materials;
    std::vector<XScenePoint> expected = SceneCorners(ReadFile(folder + "/out.scn"), materials);
    XGltfFile file;
    ASSERT_TRUE(file.Load(folder + "/out.gltf"));
    std::vector<XScenePoint> actual;
    for (const XWorldTriangle& t : WorldTriangles(file))
    {
        std::string material = materials.count(Token(t.m_Material)) ? Token(t.m_Material) : "";
        for (const auto& corner : t.m_Corners)
            actual.push_back({Token(t.m_Mesh) + "|" + material, {corner[0], corner[1], corner[2]}});
    }
    std::set<std::string> written, absent;
    for (const XScenePoint& p : actual)
        written.insert(p.m_Key.substr(0, p.m_Key.find('|')));
    std::vector<XScenePoint> shown;
    for (const XScenePoint& p : expected)
        if (written.count(p.m_Key.substr(0, p.m_Key.find('|'))))
            shown.push_back(p);
        else
            absent.insert(p.m_Key.substr(0, p.m_Key.find('|')));
    if (left)
        *left = absent;
    ExpectCovered(shown, actual, "scene file corner not in the glTF");
    ExpectCovered(actual, expected, "glTF corner not in the scene file");
}

TEST(GltfRoundTrip, EveryFixtureMatchesItsSceneFile)
{
    for (const auto& entry : std::filesystem::directory_iterator(g_Data + "/exporter"))
    {
        // huge's far transform goes beyond floats: the scene file writes its points at the
        // origin, the glTF the identity in its place; neither is the other's
        if (entry.path().extension() != ".ma" || entry.path().stem() == "huge")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        XTempFolder folder;
        std::set<std::string> left;
        ExpectRoundTrip(folder.Path(), entry.path().string(), &left);
        EXPECT_EQ(left, std::set<std::string>());
    }
}

TEST(GltfRoundTrip, FeaturesAndExampleMatchTheirSceneFiles)
{
    XTempFolder folder;
    WriteFeatureImages(folder);
    std::set<std::string> left;
    ExpectRoundTrip(folder.Path(), "features.ma", &left);
    EXPECT_EQ(left, std::set<std::string>{"hiddenShape"});
    std::filesystem::copy_file(EXAMPLES_DIR "/room.ma", folder / "room.ma");
    ExpectRoundTrip(folder.Path(), "room.ma", &left);
    EXPECT_EQ(left, std::set<std::string>());
}

TEST(GltfRoundTrip, EverySampleMatchesItsSceneFile)
{
    if (!std::filesystem::is_directory(SAMPLES_DIR))
        GTEST_SKIP() << "no sample scenes at " << SAMPLES_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(SAMPLES_DIR))
    {
        if (entry.path().extension() != ".ma")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        XTempFolder folder;
        ExpectRoundTrip(folder.Path(), entry.path().string());
    }
}

TEST(GltfRoundTrip, GlbHoldsTheSameDocumentAsGltf)
{
    XExport text, binary;
    WriteFeatureImages(text.m_Folder);
    WriteFeatureImages(binary.m_Folder);
    Export(text, "features.ma", "out.gltf");
    Export(binary, "features.ma", "out.glb");
    ASSERT_TRUE(text.m_Loaded && binary.m_Loaded);
    EXPECT_EQ(text.m_File.m_Json["nodes"], binary.m_File.m_Json["nodes"]);
    EXPECT_EQ(text.m_File.m_Json["materials"], binary.m_File.m_Json["materials"]);
    EXPECT_EQ(text.m_File.m_Json["meshes"], binary.m_File.m_Json["meshes"]);
    EXPECT_EQ(FolderEntries(binary.m_Folder.Path()),
              (std::vector<std::string>{"color.png", "color.tga", "features.ma", "mask.png", "out.glb"}));
    // the images lie in the one buffer, the PNG as it was
    const json& image = binary.m_File.m_Json["images"][0];
    const json& view = binary.m_File.m_Json["bufferViews"][image["bufferView"].get<size_t>()];
    std::string bytes(binary.m_File.m_Buffer.begin() + view["byteOffset"].get<long>(),
                      binary.m_File.m_Buffer.begin() + view["byteOffset"].get<long>() +
                          view["byteLength"].get<long>());
    EXPECT_EQ(bytes, ReadFile(binary.m_Folder / "color.png"));
    EXPECT_EQ(image["mimeType"], "image/png");
}

TEST(GltfImages, JpegIsStoredAsItIs)
{
    XTempFolder folder;
    WriteFile(
        folder / "photo.ma",
        "//Maya ASCII 2020 scene\nrequires maya \"2020\";\ncurrentUnit -l centimeter -a degree -t film;\n"
        "createNode transform -n \"tri\";\ncreateNode mesh -n \"triShape\" -p \"tri\";\n"
        "\tsetAttr \".uvst[0].uvsn\" -type \"string\" \"map1\";\n"
        "\tsetAttr -s 3 \".uvst[0].uvsp[0:2]\" -type \"float2\" 0 0 1 0 0 1;\n"
        "\tsetAttr \".cuvs\" -type \"string\" \"map1\";\n"
        "\tsetAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n\tsetAttr -s 3 \".ed[0:2]\" 0 1 0 1 2 0 2 0 0;\n"
        "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" f 3 0 1 2 mu 0 3 0 1 2;\n"
        "createNode lambert -n \"paper\";\ncreateNode shadingEngine -n \"paperSG\";\n"
        "createNode file -n \"photoFile\";\n\tsetAttr \".ftn\" -type \"string\" \"photo.jpg\";\n"
        "connectAttr \"photoFile.oc\" \"paper.c\";\nconnectAttr \"paper.oc\" \"paperSG.ss\";\n"
        "connectAttr \"triShape.iog\" \"paperSG.dsm\" -na;\n");
    const unsigned char rgb[4 * 4 * 3] = {200, 100, 50};
    ASSERT_TRUE(stbi_write_jpg((folder / "photo.jpg").c_str(), 4, 4, 3, rgb, 90));
    const std::string jpeg = ReadFile(folder / "photo.jpg");
    for (const char* name : {"out.gltf", "out.glb"})
    {
        SCOPED_TRACE(name);
        XRun run = RunExporter({"photo.ma", name}, folder.Path());
        EXPECT_EQ(run.m_Status, 0) << run.m_Stderr;
        XGltfFile file;
        ASSERT_TRUE(file.Load(folder / name));
        const json& image = file.m_Json["images"][0];
        if (image.contains("uri"))
        {
            EXPECT_EQ(image["uri"], "out_photoFile.jpg");
            EXPECT_EQ(ReadFile(folder / "out_photoFile.jpg"), jpeg);
        }
        else
        {
            EXPECT_EQ(image["mimeType"], "image/jpeg");
            const json& view = file.m_Json["bufferViews"][image["bufferView"].get<size_t>()];
            EXPECT_EQ(std::string(file.m_Buffer.begin() + view["byteOffset"].get<long>(),
                                  file.m_Buffer.begin() + view["byteOffset"].get<long>() +
                                      view["byteLength"].get<long>()),
                      jpeg);
        }
    }
}

// --- outputs that cannot be written -----------------------------------------------------

TEST(GltfOutput, TargetsThatCannotBeOpenedExit1AndLeaveNothing)
{
    for (const char* name : {"nofolder/out.gltf", "adir.gltf", "nofolder/out.glb", "adir.glb"})
    {
        SCOPED_TRACE(name);
        XTempFolder folder;
        mkdir((folder / "adir.gltf").c_str(), 0755);
        mkdir((folder / "adir.glb").c_str(), 0755);
        XRun run = RunExporter({g_Data + "/exporter/meshes.ma", folder / name}, folder.Path());
        EXPECT_EQ(run.m_Status, 1);
        EXPECT_EQ(run.m_Stderr, "Could not open output file " + (folder / name) + "\n");
        EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"adir.glb", "adir.gltf"}));
    }
}

TEST(GltfOutput, ScenesThatCannotBeOpenedOrWouldBeOverwrittenExit1)
{
    struct Row
    {
        const char* m_Input;
        const char* m_Output;
        const char* m_Stderr;
    } rows[] = {
        {"missing.ma", "out.glb", "Could not open file missing.ma: No such file or directory\n"},
        {"scene.gltf", "./scene.gltf",
         "Could not open output file ./scene.gltf: it would overwrite the Maya scene\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Input);
        XTempFolder folder;
        std::filesystem::copy_file(g_Data + "/exporter/meshes.ma", folder / "scene.gltf");
        XRun run = RunExporter({row.m_Input, row.m_Output}, folder.Path());
        EXPECT_EQ(run.m_Status, 1);
        EXPECT_EQ(run.m_Stderr, row.m_Stderr);
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"scene.gltf"});
        EXPECT_EQ(ReadFile(folder / "scene.gltf"), ReadFile(g_Data + "/exporter/meshes.ma"));
    }
}

TEST(GltfOutput, WriteErrorsExit1AndReplaceNothing)
{
    // a file size limit makes writes fail as on a full disk; every file is still a temporary
    for (const char* name : {"out.gltf", "out.glb"})
    {
        SCOPED_TRACE(name);
        XTempFolder folder;
        WriteFeatureImages(folder);
        WriteFile(folder / name, "old");
        XRun run = RunExporter({"features.ma", name}, folder.Path(), 1000);
        EXPECT_EQ(run.m_Status, 1);
        EXPECT_EQ(Lines(run.m_Stderr).back().rfind("Could not write output file ", 0), 0u) << run.m_Stderr;
        EXPECT_EQ(ReadFile(folder / name), "old");
        EXPECT_EQ(FolderEntries(folder.Path()),
                  (std::vector<std::string>{"color.png", "color.tga", "features.ma", "mask.png", name}));
    }
}

TEST(GltfOutput, OutputNamesChooseTheFormat)
{
    struct Row
    {
        const char* m_Name;
        std::vector<std::string> m_Files;
    } rows[] = {
        {"scene.gltf", {"scene.bin", "scene.gltf"}},
        {"SCENE.GLB", {"SCENE.GLB"}},
        {"scene.gltf.scn", {"scene.gltf.scn", "scene.gltf.tex"}}, // the scene file and pack, as before
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        XTempFolder folder;
        XRun run = RunExporter({g_Data + "/exporter/instance.ma", row.m_Name}, folder.Path());
        EXPECT_EQ(run.m_Status, 0) << run.m_Stderr;
        EXPECT_EQ(FolderEntries(folder.Path()), row.m_Files);
    }
}
} // namespace
