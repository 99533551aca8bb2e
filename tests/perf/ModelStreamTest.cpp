// XModel::Read gives the same model, result and echo on the fast stream as on a standard one,
// for a whole generated scene and for broken copies of it.
#include "bench/Floors.h"
#include "bench/SceneGen.h"
#include "common/FastStream.h"
#include "scene/Model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string Scene()
{
    std::ostringstream out;
    WriteScene(out, XGridScene(11600)); // two meshes, the second without texture coordinates
    return out.str();
}

struct XOutcome
{
    bool ok;
    std::string echo;
};

void ExpectSameModel(const std::string& text, const std::string& dir)
{
    const std::string path = dir + "/scene.txt";
    std::ofstream(path, std::ios::binary) << text;
    XModel reference;
    std::istringstream in(text);
    std::ostringstream referenceEcho;
    const bool referenceOk = reference.Read(in, referenceEcho);
    for (std::size_t chunk : {std::size_t(509), std::size_t(1) << 16}) // many chunk ends, and few
    {
        XModel fast;
        XFastInput fin(path.c_str(), chunk);
        std::ostringstream echo;
        EXPECT_EQ(fast.Read(fin, echo), referenceOk);
        EXPECT_EQ(echo.str(), referenceEcho.str());
        EXPECT_TRUE(SameMeshes(fast, reference));
    }
}

class ModelStream : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/modelstream-XXXXXX";
        m_Dir = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf " + m_Dir).c_str()); }
    std::string m_Dir;
};

TEST_F(ModelStream, GeneratedSceneReadsTheSame)
{
    const std::string text = Scene();
    ExpectSameModel(text, m_Dir);
    XModel model;
    std::ofstream(m_Dir + "/whole.txt", std::ios::binary) << text;
    XFastInput in((m_Dir + "/whole.txt").c_str());
    std::ostringstream echo;
    EXPECT_TRUE(model.Read(in, echo));
    EXPECT_EQ(model.m_Meshes.size(), 2u);
}

// Cut anywhere, or with one number broken the ways a stream reads differently from a parser:
// glued letters, a lone sign, a point alone, overflow, an exponent without digits.
TEST_F(ModelStream, BrokenScenesReadTheSame)
{
    const std::string text = Scene();
    for (std::size_t cut = 0; cut < text.size(); cut += text.size() / 41 + 1)
    {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        ExpectSameModel(text.substr(0, cut), m_Dir);
    }
    const struct
    {
        const char* find;
        const char* replace;
    } breaks[] = {{"VertexCount= 10201", "VertexCount= 10201x"}, {"FaceCount= 10000", "FaceCount= 99999999999"},
                  {"NormalCount= 10201", "NormalCount= -"},      {"Mat= 3", "Mat= -1"},
                  {"Mat= 4", "Mat= 4294967296"},                  {"\t\t0.01 0\n", "\t\t0.01 .\n"},
                  {"\t\t0.01 0\n", "\t\t0.01 1e\n"},              {"\t\t0.01 0\n", "\t\t0.01 1e39\n"},
                  {"\t\t0.01 0\n", "\t\t0.01abc 0\n"},            {"FACE 4", "FACE +"},
                  {"FACE 4", "FACE 2"}};
    for (const auto& b : breaks)
    {
        SCOPED_TRACE(b.replace);
        std::string broken = text;
        const std::size_t at = broken.find(b.find);
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, std::string(b.find).size(), b.replace);
        ExpectSameModel(broken, m_Dir);
    }
}
} // namespace
