// The exporter's writers, gathering their pieces and formatting numbers themselves, write the very
// bytes that the standard stream's own insertions write, also under a comma-decimal locale.
#include "bench/SceneGen.h"
#include "exporter/Export.h"
#include "exporter/Texture.h"

#include <maya/MFileIO.h>
#include <maya/MLibrary.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// sceneexport's own export, or the same records on a stream whose showbase flag (which changes
// no decimal text) sends every piece through the standard insertions.
std::string Export(const std::string& scene, const std::string& path, bool fast)
{
    if (fast)
    {
        std::string error;
        EXPECT_TRUE(ExportScene(scene, path, error)) << error;
    }
    else
    {
        EXPECT_TRUE(MStatus::kSuccess == MFileIO::open(MString(scene.c_str()), nullptr, true));
        ResetRegistries();
        EXPECT_TRUE(DoTextures((path + ".tex").c_str()));
        std::ofstream out(path);
        out.imbue(std::locale::classic());
        out.setf(std::ios_base::showbase);
        OutputRecords(out);
        out.close();
        EXPECT_TRUE(out);
    }
    return ReadText(path);
}

class WriterStream : public testing::Test
{
protected:
    static void SetUpTestSuite() { MLibrary::initialize("WriterStreamTest", false); }
    static void TearDownTestSuite() { MLibrary::cleanup(0); }
    void SetUp() override
    {
        char pattern[] = "/tmp/writerstream-XXXXXX";
        m_Dir = mkdtemp(pattern);
        m_Grid = m_Dir + "/grid.ma";
        std::ofstream out(m_Grid);
        WriteMa(out, XGridScene(11600)); // a mesh with texture coordinates, one without
    }
    void TearDown() override { std::system(("rm -rf " + m_Dir).c_str()); }
    std::string m_Dir, m_Grid;
};

TEST_F(WriterStream, SameBytesAsTheStandardInsertions)
{
    const std::string plain = Export(m_Grid, m_Dir + "/plain.txt", false);
    EXPECT_GT(plain.size(), 1000000u);
    EXPECT_TRUE(Export(m_Grid, m_Dir + "/fast.txt", true) == plain);
    for (const char* name : {"materials", "normals", "lights"})
    {
        SCOPED_TRACE(name);
        const std::string base = std::string(TEST_DATA_DIR) + "/exporter/" + name;
        EXPECT_EQ(Export(base + ".ma", m_Dir + "/fixture.txt", true), ReadText(base + ".scene"));
    }
}

TEST_F(WriterStream, CommaDecimalLocaleChangesNothing)
{
    const std::string plain = Export(m_Grid, m_Dir + "/plain.txt", false);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
    std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string fast = Export(m_Grid, m_Dir + "/fast.txt", true);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(fast == plain);
}
} // namespace
