// Reading real sample scenes in history tests: a node's statements picked out of the text, and
// a probe shape connected to one node's output in a copy of the scene, so that the evaluator's
// result there can be held against what the file stores. The samples stay untouched.
#pragma once

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MLibrary.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The statements of one node: from its createNode to the next; empty when it is not there.
inline std::string NodeBlock(const std::string& text, const std::string& type, const std::string& name)
{
    const std::string head = "createNode " + type + " -n \"" + name + "\"";
    const size_t begin = text.find(head);
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find("\ncreateNode ", begin + head.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The indices of the node's .ics items of one kind ("f[3]" "f[7:9]"); -1 for "f[*]".
inline std::vector<int> Components(const std::string& block, const std::string& kind)
{
    const size_t at = block.find("\".ics\"");
    std::vector<int> out;
    if (at == std::string::npos)
        return out;
    const std::string list = block.substr(at, block.find(';', at) - at);
    const std::string open = "\"" + kind + "[";
    for (size_t p = list.find(open); p != std::string::npos; p = list.find(open, p + 1))
    {
        int a = 0, b = 0;
        const char* s = list.c_str() + p + open.size();
        if (*s == '*')
            out.push_back(-1);
        else if (std::sscanf(s, "%d:%d", &a, &b) == 2)
            for (int i = a; i <= b; ++i)
                out.push_back(i);
        else if (std::sscanf(s, "%d", &a) == 1)
            out.push_back(a);
    }
    return out;
}

// A fixture with a temporary folder for probed copies of sample scenes.
class XSampleSceneTest : public testing::Test
{
  protected:
    static void SetUpTestSuite() { MLibrary::initialize("history_sample_scene_tests"); }
    static void TearDownTestSuite() { MLibrary::cleanup(); }

    void SetUp() override
    {
        m_Dir = std::filesystem::temp_directory_path() / ("sample-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // Opens a copy of scene text with a probe shape fed by node.plug. False when the probe got no
    // geometry (warning then holds the line about it) or is missing.
    bool OpenProbe(const std::string& text, const std::string& nodePlug, MObject& probe, std::string* warning = nullptr)
    {
        const std::string path = (m_Dir / "probe.ma").string();
        std::ofstream(path, std::ios::binary) << text << "\ncreateNode transform -n \"probeT\";\n"
                                              << "createNode mesh -n \"probeShape\" -p \"probeT\";\n"
                                              << "connectAttr \"" << nodePlug << "\" \"probeShape.i\";\n";
        testing::internal::CaptureStderr();
        const MStatus status = MFileIO::open(MString(path.c_str()));
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(status) << path;
        std::string line;
        for (std::istringstream lines(printed); std::getline(lines, line);)
            if (line.find("probeShape") != std::string::npos)
            {
                if (warning)
                    *warning = line;
                return false;
            }
        probe = Mesh("probeShape");
        return !probe.isNull();
    }

    static MObject Mesh(const std::string& name)
    {
        for (MItDependencyNodes it(MFn::kMesh); !it.isDone(); it.next())
            if (std::string(MFnMesh(it.item()).name().asChar()) == name)
                return it.item();
        ADD_FAILURE() << "no mesh " << name;
        return MObject();
    }

    std::filesystem::path m_Dir;
};
