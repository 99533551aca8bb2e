// Hostile scenes through the whole exporter: each row a .ma file (and the texture files beside
// it), the warning lines expected, and what the written pair must hold when the viewer's
// readers take it back. An export that succeeds never writes what the viewer cannot read:
// no nan or inf, no texture number past the pack.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include "scene/Model.h"
#include "scene/TextureFile.h"
#include "tests/catalogue/Catalogue.h"

namespace
{
const std::string kHeader = "//Maya ASCII 2017 scene\nrequires maya \"2017\";\n";

std::string Triangle(const std::string& parent)
{
    return "createNode mesh -n \"s\" -p \"" + parent +
           "\";\n"
           "\tsetAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n"
           "\tsetAttr -s 3 \".ed[0:2]\" 0 1 0 1 2 0 2 0 0;\n"
           "\tsetAttr \".fc[0]\" -type \"polyFaces\" f 3 0 1 2;\n";
}

// Each transform moves its children by 0.001 along x: the mesh at the bottom sits at x = 100.
std::string Chain(int depth)
{
    std::string s = kHeader;
    for (int i = 0; i < depth; ++i)
    {
        s += "createNode transform -n \"n" + std::to_string(i) + "\"";
        if (i > 0)
            s += " -p \"n" + std::to_string(i - 1) + "\"";
        s += ";\n\tsetAttr \".t\" -type \"double3\" 0.001 0 0;\n";
    }
    return s + Triangle("n" + std::to_string(depth - 1));
}

std::string Scaled(const std::string& scale, const std::string& translate = "0 0 0")
{
    return kHeader + "createNode transform -n \"t\";\n\tsetAttr \".s\" -type \"double3\" " + scale +
           ";\n\tsetAttr \".t\" -type \"double3\" " + translate + ";\n" + Triangle("t");
}

std::string Half(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

std::string Fixture(const char* name)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/catalogue/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One lambert per texture path, its colour from a file node; the files are written beside the
// scene first.
std::string Textured()
{
    const std::string dir = ScratchDir() + "/textures";
    mkdir(dir.c_str(), 0700);
    mkdir((dir + "/folder.png").c_str(), 0700);
    std::ofstream(dir + "/empty.png");
    std::ofstream(dir + "/cut.jpg", std::ios::binary) << Half(Fixture("64x64.jpg"));
    std::ofstream(dir + "/good.jpg", std::ios::binary) << Fixture("8x4.jpg");
    std::string s = kHeader + "createNode transform -n \"t\";\n" + Triangle("t");
    int i = 0;
    for (const char* path : {"missing.png", "empty.png", "cut.jpg", "folder.png", "good.jpg"})
    {
        const std::string n = std::to_string(++i);
        s += "createNode lambert -n \"l" + n + "\";\ncreateNode file -n \"f" + n + "\";\n\tsetAttr \".ftn\" -type \"string\" \"" +
             dir + "/" + path + "\";\nconnectAttr \"f" + n + ".oc\" \"l" + n + ".c\";\n";
    }
    return s;
}

struct Export
{
    int status = -1;
    std::string err;
    bool readBack = false;
    XModel model;
    XTextureFile pack;
    bool packLoads = false;
};

void RunExporter(const std::string& scene, Export& e)
{
    const std::string in = WriteScratch("row.ma", scene), out = ScratchDir() + "/row.dat",
                      pack = ScratchDir() + "/row.tex", err = ScratchDir() + "/row.err";
    std::remove(out.c_str());
    std::remove(pack.c_str());
    const std::string command = std::string(SCENEEXPORT) + " '" + in + "' '" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::ifstream errors(err);
    e.err.assign(std::istreambuf_iterator<char>(errors), {});
    std::ifstream file(out, std::ios::binary);
    std::ostringstream echo;
    e.readBack = file && e.model.Read(file, echo);
    e.packLoads = e.pack.Load(pack.c_str());
}

struct ExportRow
{
    const char* name;
    std::function<std::string()> scene;
    int minLines, maxLines;
    std::function<void(const Export&)> check;
};

std::string RowName(const testing::TestParamInfo<ExportRow>& row)
{
    return row.param.name;
}

void PrintTo(const ExportRow& row, std::ostream* os)
{
    *os << row.name;
}

bool Finite(const XModel& model)
{
    for (const XMesh* mesh : model.m_Meshes)
    {
        for (const XVertex& v : mesh->m_Vertices)
            if (!std::isfinite(v.m_Position.x) || !std::isfinite(v.m_Position.y) || !std::isfinite(v.m_Position.z))
                return false;
        for (const XNormal& n : mesh->m_Normals)
            if (!std::isfinite(n.m_Direction.x) || !std::isfinite(n.m_Direction.y) || !std::isfinite(n.m_Direction.z))
                return false;
    }
    return true;
}

const ExportRow kExportRows[] = {
    // the world matrix is built through 10^5 parents: no recursion may overflow the stack
    {"ChainHundredThousandDeep", [] { return Chain(100000); }, 0, 0,
     [](const Export& e) {
         ASSERT_EQ(e.model.m_Meshes.size(), 1u);
         EXPECT_NEAR(e.model.m_Meshes[0]->m_Vertices[0].m_Position.x, 100.0f, 0.01f);
     }},
    // normals cannot be normalised under a zero scale
    {"ZeroScale", [] { return Scaled("0 0 0"); }, 1, 2, nullptr},
    {"PositionPastFloat", [] { return Scaled("1e30 1e30 1e30", "0 0 0"); }, 0, 2, nullptr},
    {"TranslationPastFloat", [] { return Scaled("1 1 1", "1e39 0 0"); }, 1, 2, nullptr},
    {"NanInAMatrix", [] { return Scaled("1e308 1e308 1e308", "-1e308 0 0"); }, 0, 2, nullptr},
    // One line for each texture that cannot be read, naming node, path and reason (a folder is
    // no file, so it is not found); every texture keeps its number.
    {"TexturesThatCannotBeRead", Textured, 4, 4,
     [](const Export& e) {
         EXPECT_TRUE(e.packLoads);
         EXPECT_EQ(e.pack.Count(), 5u);
         const std::string dir = ScratchDir() + "/textures/";
         for (const std::string& line : {": file texture f1: " + dir + "missing.png: not found\n",
                                        ": file texture f2: " + dir + "empty.png: empty file\n",
                                        ": file texture f3: " + dir + "cut.jpg: damaged (Premature end of JPEG file)\n",
                                        ": file texture f4: " + dir + "folder.png: not found\n"})
             EXPECT_NE(e.err.find(line), std::string::npos) << line << "in\n" << e.err;
     }},
};

class ExportCatalogue : public testing::TestWithParam<ExportRow>
{
};

TEST_P(ExportCatalogue, WritesOnlyWhatTheViewerReads)
{
    const ExportRow& row = GetParam();
    Export e;
    RunExporter(row.scene(), e);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_TRUE(e.readBack) << e.err;
    EXPECT_TRUE(e.packLoads);
    EXPECT_TRUE(Finite(e.model));
    for (const XMaterial* m : e.model.m_Materials)
        EXPECT_LE(m->m_Diffuse.m_Texture, e.pack.Count());
    const int lines = int(std::count(e.err.begin(), e.err.end(), '\n'));
    EXPECT_GE(lines, row.minLines) << e.err;
    EXPECT_LE(lines, row.maxLines) << e.err;
    if (row.check)
        row.check(e);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportCatalogue, testing::ValuesIn(kExportRows), RowName);
} // namespace
