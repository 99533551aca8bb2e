// The writers' text under a comma-decimal locale, as a file dialog may leave the process:
// every number keeps its "." and the text matches the hand-written files byte for byte.
#include "exporter/Export.h"

#include <maya/MLibrary.h>

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <sstream>
#include <unistd.h>

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// sceneexport's export, in a process whose locale the user's dialog may have set.
std::string Export(const std::string& scene, const std::string& folder)
{
    std::string error;
    EXPECT_TRUE(ExportScene(scene, folder + "/out.scn", error)) << error;
    return ReadText(folder + "/out.scn");
}

TEST(Locale, WrittenNumbersKeepTheirPointUnderACommaDecimalLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    std::ostringstream probe;
    probe << 0.5;
    ASSERT_EQ(probe.str(), "0,5"); // the locale is in force for new streams

    char folder[] = "/tmp/sceneexport-locale-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    MLibrary::initialize("LocaleTest", false);
    for (const char* name : {"materials", "normals", "lights"})
    {
        SCOPED_TRACE(name);
        std::string base = std::string(TEST_DATA_DIR) + "/exporter/" + name;
        EXPECT_EQ(Export(base + ".ma", folder), ReadText(base + ".scene"));
    }
    MLibrary::cleanup(0);
    std::remove((std::string(folder) + "/out.scn").c_str());
    std::remove((std::string(folder) + "/out.tex").c_str());
    rmdir(folder);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}
} // namespace
